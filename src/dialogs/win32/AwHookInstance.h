#pragma once
// Small executable stubs that let the system call an object's method as a plain hook procedure
// (code, wParam, lParam). The stubs live in pages of x86 code taken from the system and never
// given back; freed stubs are reused.
#include <windows.h>

#include <cstdint>

struct THookMessage {
    int32_t nCode;
    uint32_t wParam;
    int32_t lParam;
    int32_t Result;  // what the hook procedure returns; 0 unless the method sets it
};

// A method bound to its object: a plain function that takes the object, and the object.
using THookMethodCode = void (*)(void* object, THookMessage& message);
struct THookMethod {
    THookMethodCode Code;
    void* Data;
};

// Binds obj->*M as a THookMethod.
template <class T, void (T::*M)(THookMessage&)>
THookMethod HookMethodOf(T* obj) {
    return THookMethod{[](void* o, THookMessage& m) { (static_cast<T*>(o)->*M)(m); }, obj};
}

#pragma pack(push, 1)
struct THookInstance {
    uint8_t Code;    // $E8: call the page's prologue
    int32_t Offset;  // (page + 4) - (stub + 5)
    union {
        THookMethod Method;
        THookInstance* Next;  // while free
    };
};

constexpr int InstanceCount = 313;  // highest stub index of a page

struct TInstanceBlock {
    TInstanceBlock* Next;  // the page allocated before this one
    uint8_t Code[2];       // $59 $E9: pop ecx, jmp StdHookProc
    int32_t HookProcPtr;   // StdHookProc - (page + 10)
    THookInstance Instances[InstanceCount + 1];
};
#pragma pack(pop)

static_assert(sizeof(void*) == 4, "the stubs are 32-bit x86 code");
static_assert(sizeof(THookInstance) == 13, "a stub is 13 bytes");
static_assert(sizeof(TInstanceBlock) == 4092, "a page holds 314 stubs");

// The displacement of a 5-byte call or jump placed at Src to Dest.
int32_t CalcJmpOffset(const void* Src, const void* Dest);

// A stub that, called as a hook procedure, calls Method with a THookMessage and returns its
// Result; nullptr when the system refuses a new page.
HOOKPROC MakeHookInstance(THookMethod Method);
// Returns a stub to the pool; nullptr is ignored.
void FreeHookInstance(HOOKPROC HookInstance);

// Reached through the page prologue with the stub's method in ECX and the system's three
// arguments on the stack, which it removes as a stdcall procedure does.
LRESULT __fastcall StdHookProc(THookMethod* method, int unusedEdx, int nCode, WPARAM wParam, LPARAM lParam);

// The pool, newest page first (for tests).
const TInstanceBlock* HookInstanceBlocks();
