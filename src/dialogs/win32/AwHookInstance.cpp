/*
 * Keeps a pool of hook stubs in executable pages. MakeHookInstance pops a free stub and stores the
 * bound method in it; when none is free, it first allocates a page and threads every stub of that
 * page onto the free list. FreeHookInstance pushes a stub back, and pages are never released. A
 * called stub reaches StdHookProc through its page's shared code, which copies the method, runs it
 * inside RunSystemCallback and returns its Result.
 */
#include "dialogs/win32/AwHookInstance.h"

#include <cstddef>
#include <cstring>

#include "toolkit/win32/WinBinding.h"

namespace {

TInstanceBlock* InstBlockList = nullptr;
THookInstance* InstFreeList = nullptr;

const uint8_t BlockCode[2] = {0x59, 0xE9};
constexpr size_t kPageSize = 4096;

}  // namespace

int32_t CalcJmpOffset(const void* Src, const void* Dest) {
    // The offset is measured from the end of the 5-byte instruction: Src 0x1000 and Dest 0x1100
    // give 0x1100 - 0x1005 = 0xFB.
    return static_cast<int32_t>(reinterpret_cast<uintptr_t>(Dest) - (reinterpret_cast<uintptr_t>(Src) + 5));
}

LRESULT __fastcall StdHookProc(THookMethod* method, int, int nCode, WPARAM wParam, LPARAM lParam) {
    // Copied first: the method may release its own stub, whose method field then links the free list.
    THookMethod m = *method;
    THookMessage msg{nCode, static_cast<uint32_t>(wParam), static_cast<int32_t>(lParam), 0};
    // The hook runs inside the system's modal loop of a common dialog: a fault must be taken here.
    tk::win::RunSystemCallback(nullptr, [&] { m.Code(m.Data, msg); });
    return msg.Result;
}

HOOKPROC MakeHookInstance(THookMethod Method) {
    if (!InstFreeList) {
        void* mem = VirtualAlloc(nullptr, kPageSize, MEM_COMMIT, PAGE_EXECUTE_READWRITE);
        if (!mem) return nullptr;
        auto* block = static_cast<TInstanceBlock*>(mem);
        block->Next = InstBlockList;
        std::memcpy(block->Code, BlockCode, sizeof(BlockCode));
        block->HookProcPtr =
            CalcJmpOffset(reinterpret_cast<uint8_t*>(block) + 5, reinterpret_cast<const void*>(&StdHookProc));
        for (THookInstance& inst : block->Instances) {
            inst.Code = 0xE8;
            // Every stub targets its page's shared code, so one jump per page reaches StdHookProc.
            inst.Offset = CalcJmpOffset(&inst, block->Code);
            inst.Next = InstFreeList;
            InstFreeList = &inst;
        }
        InstBlockList = block;
        // The instruction cache is flushed after the code bytes are written and before any stub
        // can run.
        FlushInstructionCache(GetCurrentProcess(), block, kPageSize);
    }
    THookInstance* inst = InstFreeList;
    InstFreeList = inst->Next;
    inst->Method = Method;
    return reinterpret_cast<HOOKPROC>(inst);
}

void FreeHookInstance(HOOKPROC HookInstance) {
    if (!HookInstance) return;
    auto* inst = reinterpret_cast<THookInstance*>(HookInstance);
    // The free link shares storage with the method through the union, so freeing a stub overwrites
    // its bound method.
    inst->Next = InstFreeList;
    InstFreeList = inst;
}

const TInstanceBlock* HookInstanceBlocks() {
    return InstBlockList;
}
