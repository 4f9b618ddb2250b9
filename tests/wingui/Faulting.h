#pragma once
// Processor faults on demand (header only), for tests of how the program comes out of them.
#include <windows.h>

namespace wingui {

inline volatile int* gNowhere = nullptr;

// An access violation: a write through a null pointer.
__attribute__((noinline)) inline void WriteThroughNull() {
    *gNowhere = 1;
}

// A window of code the binding does not own: it faults on WM_APP.
inline LRESULT CALLBACK FaultingWndProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_APP) WriteThroughNull();
    return DefWindowProcW(h, msg, wp, lp);
}

inline HWND MakeFaultingWindow() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = &FaultingWndProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"CorvaneFaultingWindow";
    RegisterClassW(&wc);
    return CreateWindowW(L"CorvaneFaultingWindow", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
}

}  // namespace wingui
