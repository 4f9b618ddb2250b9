#include "app/win32/ExceptionTracking.h"

#include <cxxabi.h>
#include <unwind.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "toolkit/FaultCleanup.h"
#include "toolkit/Form.h"

// The fault guard works on the frame-based structured exception handling of 32-bit Windows
// (the handler chain at fs:0).
static_assert(sizeof(void*) == 4, "32-bit Windows only");

namespace {

// ---- stacks ---------------------------------------------------------------------------------

struct TFrameTrace {
    size_t skip;
    size_t count;
    const void* frames[exclog::kMaxFrames];
};

_Unwind_Reason_Code AddFrame(_Unwind_Context* context, void* data) {
    TFrameTrace& t = *static_cast<TFrameTrace*>(data);
    int beforeInstruction = 0;
    uintptr_t ip = _Unwind_GetIPInfo(context, &beforeInstruction);
    if (ip == 0) return _URC_END_OF_STACK;
    if (t.skip > 0) {
        --t.skip;
        return _URC_NO_REASON;
    }
    // A return address points after its call; one byte back lies inside the calling procedure,
    // also when the call was the procedure's last instruction.
    if (!beforeInstruction) --ip;
    t.frames[t.count++] = reinterpret_cast<const void*>(ip);
    return t.count < exclog::kMaxFrames ? _URC_NO_REASON : _URC_END_OF_STACK;
}

void StackLimits(uintptr_t& low, uintptr_t& high) {
    asm volatile("movl %%fs:4, %0" : "=r"(high));
    asm volatile("movl %%fs:8, %0" : "=r"(low));
}

// The faulting instruction, then the return addresses of the frame-pointer chain. Used where the
// unwinder cannot start (a context handed over by the system) or stops early (a fault in code
// without unwind information).
size_t FramesFromChain(uintptr_t eip, uintptr_t ebp, const void** out) {
    size_t n = 0;
    out[n++] = reinterpret_cast<const void*>(eip);
    uintptr_t low = 0, high = 0;
    StackLimits(low, high);
    uintptr_t fp = ebp;
    while (n < exclog::kMaxFrames && fp >= low && fp + 8 <= high && (fp & 3) == 0) {
        const auto* frame = reinterpret_cast<const uintptr_t*>(fp);
        if (frame[1] == 0) break;
        out[n++] = reinterpret_cast<const void*>(frame[1] - 1);
        if (frame[0] <= fp) break;
        fp = frame[0];
    }
    return n;
}

// ---- the fault guard ------------------------------------------------------------------------

struct TFaultGuard {
    EXCEPTION_REGISTRATION_RECORD record;  // first: the system hands its address to GuardHandler
    void* resume[5];                       // __builtin_setjmp buffer
    TFaultGuard* outer;
    const tk::FaultCleanup* cleanupMark;  // the clean-ups pending when the guard was armed
    bool recovering;
    DWORD code;
    ULONG_PTR access;
    ULONG_PTR target;
    const void* address;
    DWORD eip, ebp;
    TFrameTrace trace;
};

thread_local TFaultGuard* tInnermostGuard = nullptr;

EXCEPTION_REGISTRATION_RECORD* HandlerChain() {
    EXCEPTION_REGISTRATION_RECORD* r;
    asm volatile("movl %%fs:0, %0" : "=r"(r));
    return r;
}

void SetHandlerChain(EXCEPTION_REGISTRATION_RECORD* r) {
    asm volatile("movl %0, %%fs:0" : : "r"(r) : "memory");
}

void Disarm(TFaultGuard& guard) {
    SetHandlerChain(guard.record.Next);
    tInnermostGuard = guard.outer;
}

}  // namespace

// Resumes the faulting thread outside the system's exception dispatch: the trampoline pushes the
// faulting address (plus one, as a return address would be) so that the stack reads as if the
// faulting instruction had called CorvaneResumeAfterFault, which lets the unwinder follow it.
extern "C" void CorvaneFaultTrampoline();
asm(".text\n"
    ".globl _CorvaneFaultTrampoline\n"
    "_CorvaneFaultTrampoline:\n"
    "\tpushl %eax\n"
    "\tjmp _CorvaneResumeAfterFault\n");

extern "C" [[noreturn]] __attribute__((used)) void CorvaneResumeAfterFault() {
    TFaultGuard* guard = tInnermostGuard;
    guard->trace.skip = 1;
    guard->trace.count = 0;
    _Unwind_Backtrace(&AddFrame, &guard->trace);
    if (guard->trace.count <= 1) guard->trace.count = FramesFromChain(guard->eip, guard->ebp, guard->trace.frames);
    // The frames about to be skipped still hold their clean-ups' objects: run them here, while
    // the stack above is intact, so that a modal loop or a dialog they held is put right.
    tk::RunFaultCleanupsAbove(guard->cleanupMark);
    // System frames between the guard and the fault run their termination handlers and leave the
    // handler chain.
    RtlUnwind(&guard->record, nullptr, nullptr, nullptr);
    __builtin_longjmp(guard->resume, 1);
}

namespace {

// Registered on the thread's handler chain rather than as a vectored handler, which would run
// first: system code between the guard and the fault that probes memory under a structured
// handler of its own (IsBadReadPtr and the like) keeps its faults.
EXCEPTION_DISPOSITION NTAPI GuardHandler(EXCEPTION_RECORD* record, PVOID frame, CONTEXT* context, PVOID) {
    if (record->ExceptionFlags & (EXCEPTION_UNWINDING | EXCEPTION_EXIT_UNWIND)) return ExceptionContinueSearch;
    if (record->ExceptionCode != EXCEPTION_ACCESS_VIOLATION && record->ExceptionCode != EXCEPTION_INT_DIVIDE_BY_ZERO)
        return ExceptionContinueSearch;
    auto* guard = static_cast<TFaultGuard*>(frame);
    // A fault while recovering from one is beyond repair.
    if (guard != tInnermostGuard || guard->recovering) return ExceptionContinueSearch;
    guard->recovering = true;
    guard->code = record->ExceptionCode;
    guard->address = record->ExceptionAddress;
    guard->access = record->NumberParameters >= 2 ? record->ExceptionInformation[0] : 0;
    guard->target = record->NumberParameters >= 2 ? record->ExceptionInformation[1] : 0;
    guard->eip = context->Eip;
    guard->ebp = context->Ebp;
    context->Eax = context->Eip + 1;
    context->Eip = reinterpret_cast<DWORD>(&CorvaneFaultTrampoline);
    return ExceptionContinueExecution;
}

// true: the handler returned; false: it faulted and the guard's fault fields are filled.
__attribute__((noinline)) bool ArmAndCall(const std::function<void()>& handler, TFaultGuard& guard) {
    guard.outer = tInnermostGuard;
    guard.cleanupMark = tk::InnermostFaultCleanup();
    guard.record.Next = HandlerChain();
    guard.record.Handler = &GuardHandler;
    tInnermostGuard = &guard;
    SetHandlerChain(&guard.record);
    if (__builtin_setjmp(guard.resume)) {
        Disarm(*tInnermostGuard);
        return false;
    }
    handler();
    Disarm(guard);
    return true;
}

std::wstring Hex8(uintptr_t v) {
    wchar_t buf[16];
    swprintf(buf, 16, L"%08X", static_cast<unsigned>(v));
    return buf;
}

std::wstring ModuleNameOf(const void* address) {
    HMODULE module = nullptr;
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            static_cast<LPCWSTR>(address), &module))
        return L"";
    wchar_t path[MAX_PATH];
    const DWORD n = GetModuleFileNameW(module, path, MAX_PATH);
    const std::wstring full(path, n);
    return full.substr(full.find_last_of(L"\\/") + 1);
}

std::wstring AccessViolationMessage(const void* address, ULONG_PTR access, ULONG_PTR target) {
    std::wstring text = L"Access violation at address " + Hex8(reinterpret_cast<uintptr_t>(address));
    const std::wstring module = ModuleNameOf(address);
    if (!module.empty()) text += L" in module '" + module + L"'";
    const wchar_t* kind = access == 1 ? L"Write" : access == 8 ? L"Execute" : L"Read";
    return text + L". " + kind + L" of address " + Hex8(target);
}

// Raises e with the given stack recorded for it instead of the stack of this raise.
template <class E>
[[noreturn]] void RaiseWithFrames(const E& e, const TFrameTrace& trace) {
    try {
        throw e;
    } catch (const Exception& raised) {
        exclog::RecordRaise(&raised, trace.frames, trace.count);
        throw;
    }
}

[[noreturn]] void RaiseFault(const TFaultGuard& g) {
    if (g.code == EXCEPTION_INT_DIVIDE_BY_ZERO) RaiseWithFrames(EDivByZero(L"Division by zero"), g.trace);
    RaiseWithFrames(EAccessViolation(AccessViolationMessage(g.address, g.access, g.target)), g.trace);
}

// ---- symbols of the program file ------------------------------------------------------------

uint16_t U16(const uint8_t* p) {
    uint16_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

uint32_t U32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

std::string BoundedString(const uint8_t* p, size_t max) {
    size_t n = 0;
    while (n < max && p[n]) ++n;
    return std::string(reinterpret_cast<const char*>(p), n);
}

std::wstring UnitOf(const std::string& sourceFile) {
    std::string name = sourceFile.substr(sourceFile.find_last_of("/\\") + 1);
    const size_t dot = name.find_last_of('.');
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    return Utf8ToWide(name);
}

std::wstring ProcedureName(const std::string& symbol) {
    // 32-bit Windows decorates every C-level name with a leading underscore.
    std::string name = !symbol.empty() && symbol[0] == '_' ? symbol.substr(1) : symbol;
    int status = 0;
    if (char* plain = abi::__cxa_demangle(name.c_str(), nullptr, nullptr, &status)) {
        name = plain;
        std::free(plain);
    }
    return Utf8ToWide(name);
}

class CoffSymboliser : public exclog::Symboliser {
public:
    bool Resolve(const void* address, exclog::TCodeLocation& where) override {
        if (!loaded_) Load();
        const uintptr_t a = reinterpret_cast<uintptr_t>(address);
        if (symbols_.empty() || a < base_ || a - base_ >= imageSize_) return false;
        const uint32_t rva = static_cast<uint32_t>(a - base_);
        auto it = std::upper_bound(symbols_.begin(), symbols_.end(), rva,
                                   [](uint32_t r, const TSymbol& s) { return r < s.rva; });
        if (it == symbols_.begin()) return false;
        --it;
        where.procedureName = ProcedureName(it->name);
        where.procedureOffset = rva - it->rva;
        where.unitName = units_[it->unit];
        return true;
    }

private:
    struct TSymbol {
        uint32_t rva;
        uint32_t unit;
        std::string name;
    };

    void Load() {
        loaded_ = true;
        HMODULE module = GetModuleHandleW(nullptr);
        base_ = reinterpret_cast<uintptr_t>(module);
        const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(module);
        const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base_ + dos->e_lfanew);
        imageSize_ = nt->OptionalHeader.SizeOfImage;

        std::vector<wchar_t> path(32768);
        const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n == 0 || n >= path.size()) return;
        HANDLE file = CreateFileW(path.data(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, 0, nullptr);
        if (file == INVALID_HANDLE_VALUE) return;
        LARGE_INTEGER size{};
        HANDLE mapping = GetFileSizeEx(file, &size) && size.QuadPart > 0
                             ? CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, nullptr)
                             : nullptr;
        if (mapping) {
            if (const void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0)) {
                Parse(static_cast<const uint8_t*>(view), static_cast<size_t>(size.QuadPart));
                UnmapViewOfFile(view);
            }
            CloseHandle(mapping);
        }
        CloseHandle(file);
        std::stable_sort(symbols_.begin(), symbols_.end(),
                         [](const TSymbol& a, const TSymbol& b) { return a.rva < b.rva; });
    }

    void Parse(const uint8_t* image, size_t size) {
        constexpr size_t kSymbolSize = 18, kSectionSize = 40;
        constexpr uint8_t kClassExternal = 2, kClassStatic = 3, kClassFile = 103;
        if (size < 0x40) return;
        const size_t pe = U32(image + 0x3C);
        if (pe > size - 24 || std::memcmp(image + pe, "PE\0\0", 4) != 0) return;
        const uint8_t* header = image + pe + 4;
        const size_t sectionCount = U16(header + 2);
        const size_t symbolTable = U32(header + 8);
        const size_t symbolCount = U32(header + 12);
        const size_t sections = pe + 24 + U16(header + 16);
        if (symbolTable == 0 || sections + sectionCount * kSectionSize > size) return;
        if (symbolTable > size || symbolCount > (size - symbolTable) / kSymbolSize) return;
        const size_t strings = symbolTable + symbolCount * kSymbolSize;
        const size_t stringsSize = strings + 4 <= size ? std::min<size_t>(U32(image + strings), size - strings) : 0;

        units_.assign(1, L"");
        uint32_t unit = 0;
        for (size_t i = 0; i < symbolCount; ++i) {
            const uint8_t* s = image + symbolTable + i * kSymbolSize;
            const size_t aux = s[17];
            const uint8_t storage = s[16];
            if (storage == kClassFile) {
                // The name fills the auxiliary records, or a long one sits in the string table.
                const size_t auxBytes = std::min(aux, symbolCount - i - 1) * kSymbolSize;
                const uint8_t* a = s + kSymbolSize;
                std::string file;
                if (auxBytes >= 8 && U32(a) == 0) {
                    const size_t offset = U32(a + 4);
                    if (offset < stringsSize) file = BoundedString(image + strings + offset, stringsSize - offset);
                } else {
                    file = BoundedString(a, auxBytes);
                }
                units_.push_back(UnitOf(file));
                unit = static_cast<uint32_t>(units_.size() - 1);
            } else {
                const int section = static_cast<int16_t>(U16(s + 12));
                const bool function = (U16(s + 14) >> 4) == 2;
                if (section > 0 && static_cast<size_t>(section) <= sectionCount &&
                    (storage == kClassExternal || (storage == kClassStatic && function))) {
                    const uint8_t* sec = image + sections + (section - 1) * kSectionSize;
                    if (U32(sec + 36) & (IMAGE_SCN_CNT_CODE | IMAGE_SCN_MEM_EXECUTE)) {
                        std::string name;
                        if (U32(s) == 0) {
                            const size_t offset = U32(s + 4);
                            if (offset < stringsSize) name = BoundedString(image + strings + offset, stringsSize - offset);
                        } else {
                            name = BoundedString(s, 8);
                        }
                        if (!name.empty() && name[0] != '.')
                            symbols_.push_back({U32(sec + 12) + U32(s + 8), unit, std::move(name)});
                    }
                }
            }
            i += aux;
        }
    }

    bool loaded_ = false;
    uintptr_t base_ = 0;
    size_t imageSize_ = 0;
    std::vector<TSymbol> symbols_;
    std::vector<std::wstring> units_;
};

// ---- switching tracking on and off ----------------------------------------------------------

bool gTracking = false;
LPTOP_LEVEL_EXCEPTION_FILTER gPreviousFilter = nullptr;
exclog::Symboliser* gPreviousSymboliser = nullptr;

LONG WINAPI UnhandledFilter(EXCEPTION_POINTERS* info) {
    static LONG busy = 0;
    if (InterlockedExchange(&busy, 1) == 0) {
        LogUnhandledException(*info);
        InterlockedExchange(&busy, 0);
    }
    return gPreviousFilter ? gPreviousFilter(info) : EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace

void StartExceptionTracking() {
    if (gTracking) return;
    gTracking = true;
    tk::Application::Instance().handlerGuard = &RunGuarded;
    gPreviousSymboliser = exclog::SetSymboliser(&ProgramSymboliser());
    gPreviousFilter = SetUnhandledExceptionFilter(&UnhandledFilter);
}

void StopExceptionTracking() {
    if (!gTracking) return;
    gTracking = false;
    SetUnhandledExceptionFilter(gPreviousFilter);
    exclog::SetSymboliser(gPreviousSymboliser);
    tk::Application::Instance().handlerGuard = nullptr;
}

__attribute__((noinline)) void RecordThrowStack(const void* exceptionObject, size_t skip) noexcept {
    TFrameTrace trace;
    trace.skip = skip + 1;
    trace.count = 0;
    _Unwind_Backtrace(&AddFrame, &trace);
    exclog::RecordRaise(exceptionObject, trace.frames, trace.count);
}

void RunGuarded(const std::function<void()>& handler) {
    TFaultGuard guard{};
    bool completed = false;
    try {
        completed = ArmAndCall(handler, guard);
    } catch (...) {
        Disarm(guard);
        throw;
    }
    if (!completed) RaiseFault(guard);
}

void LogUnhandledException(const EXCEPTION_POINTERS& info) {
    try {
        const EXCEPTION_RECORD& r = *info.ExceptionRecord;
        TFrameTrace trace{};
        trace.count = FramesFromChain(info.ContextRecord->Eip, info.ContextRecord->Ebp, trace.frames);
        std::wstring logFileName;
        auto log = [&](const Exception& e) {
            exclog::RecordRaise(&e, trace.frames, trace.count);
            LogException(e, logFileName, true);
        };
        if (r.ExceptionCode == EXCEPTION_ACCESS_VIOLATION && r.NumberParameters >= 2)
            log(EAccessViolation(
                AccessViolationMessage(r.ExceptionAddress, r.ExceptionInformation[0], r.ExceptionInformation[1])));
        else if (r.ExceptionCode == EXCEPTION_INT_DIVIDE_BY_ZERO)
            log(EDivByZero(L"Division by zero"));
        else
            log(EExternalException(L"External exception " + Hex8(r.ExceptionCode)));
    } catch (...) {
        // The process is going down already; a log that cannot be made changes nothing.
    }
}

exclog::Symboliser& ProgramSymboliser() {
    static CoffSymboliser symboliser;
    return symboliser;
}
