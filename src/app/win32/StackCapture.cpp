// The stack of every C++ throw, taken before the runtime starts to unwind. The program links with
// -Wl,--wrap=__cxa_throw, which sends every throw (the standard library's included) through
// __wrap___cxa_throw. That reference is also what pulls this file into a program: anything linked
// with the wrap has exception tracking switched on from before main until after it returns.
#include <typeinfo>

#include "app/win32/ExceptionTracking.h"

extern "C" {

[[noreturn]] void __real___cxa_throw(void* object, std::type_info* type, void (*destructor)(void*));

[[noreturn]] void __wrap___cxa_throw(void* object, std::type_info* type, void (*destructor)(void*)) {
    RecordThrowStack(object, 1);
    __real___cxa_throw(object, type, destructor);
}
}

namespace {

struct TExceptionTrackingSwitch {
    TExceptionTrackingSwitch() { StartExceptionTracking(); }
    ~TExceptionTrackingSwitch() { StopExceptionTracking(); }
};

TExceptionTrackingSwitch gExceptionTracking;

}  // namespace
