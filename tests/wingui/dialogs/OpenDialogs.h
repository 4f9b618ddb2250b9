#pragma once
// Finding the dialogs a test opened, whoever made them (the toolkit or the system's common
// dialogs), and acting on them from inside whatever modal loop runs.
#include <windows.h>

#include <functional>
#include <utility>
#include <vector>

namespace dialogtest {

struct Search {
    HWND except;
    std::vector<HWND> found;
};

inline BOOL CALLBACK CollectVisible(HWND h, LPARAM lp) {
    auto* s = reinterpret_cast<Search*>(lp);
    if (h != s->except && IsWindowVisible(h)) s->found.push_back(h);
    return TRUE;
}

// The visible top-level windows of this thread besides `except` (the main window).
inline std::vector<HWND> OpenDialogs(HWND except) {
    Search s{except, {}};
    EnumThreadWindows(GetCurrentThreadId(), &CollectVisible, reinterpret_cast<LPARAM>(&s));
    return s.found;
}

struct Pending {
    HWND except = nullptr;
    std::function<void(const std::vector<HWND>&)> act;
    int ticksLeft = 0;
};

inline Pending& ThePending() {
    static Pending p;
    return p;
}

inline void CALLBACK PendingTick(HWND, UINT, UINT_PTR id, DWORD) {
    Pending& p = ThePending();
    const std::vector<HWND> open = OpenDialogs(p.except);
    if (open.empty() && --p.ticksLeft > 0) return;
    KillTimer(nullptr, id);
    auto act = std::move(p.act);
    p.act = nullptr;
    // Nothing opened: the loop that waits for it is ended rather than left to hang the test.
    if (open.empty())
        PostQuitMessage(0);
    else if (act)
        act(open);
}

// Calls act with the open dialogs, from a timer tick of the loop that runs once any is open.
// After 10 s without one, the running loop is ended (WM_QUIT) and act is not called.
inline void WhenOpen(HWND except, std::function<void(const std::vector<HWND>&)> act) {
    Pending& p = ThePending();
    p.except = except;
    p.act = std::move(act);
    p.ticksLeft = 200;
    SetTimer(nullptr, 0, 50, &PendingTick);
}

}  // namespace dialogtest
