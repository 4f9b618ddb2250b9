#pragma once
// Acting on a modal dialog from inside its own loop: a thread timer's callback, dispatched by
// that very loop.
#include <windows.h>

#include <functional>
#include <utility>

namespace dialogs_test {

inline std::function<void()>& PendingWhileOpen() {
    static std::function<void()> act;
    return act;
}

inline void CALLBACK WhileOpenProc(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    auto act = std::move(PendingWhileOpen());
    PendingWhileOpen() = nullptr;
    if (act) act();
}

// Runs act about afterMs from now, inside whatever loop runs then (the dialog opened next).
inline void WhileOpen(UINT afterMs, std::function<void()> act) {
    PendingWhileOpen() = std::move(act);
    SetTimer(nullptr, 0, afterMs, WhileOpenProc);
}

}  // namespace dialogs_test
