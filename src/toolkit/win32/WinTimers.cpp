// tk::Timer on SetTimer of a hidden message-only window.
#include <windows.h>

#include <unordered_map>

#include "toolkit/Controls.h"
#include "toolkit/win32/BindingInternal.h"
#include "toolkit/win32/WinBinding.h"

namespace tk::win {
namespace {

constexpr wchar_t kTimerClass[] = L"CorvaneTimers";

class TimerBinding : public Timer::Peer {
public:
    HWND window = nullptr;

    void Bind(Timer& t) {
        if (!ids_.count(&t)) ids_[&t] = nextId_++;
        timers_[ids_[&t]] = &t;
        t.SetPeer(this);
        TimerChanged(t);
    }

    void Unbind(Timer& t) {
        auto it = ids_.find(&t);
        if (it == ids_.end()) return;
        if (window) KillTimer(window, it->second);
        timers_.erase(it->second);
        ids_.erase(it);
        if (t.GetPeer() == this) t.SetPeer(nullptr);
    }

    void TimerChanged(Timer& t) override {
        auto it = ids_.find(&t);
        if (it == ids_.end()) {
            // A timer made while this peer is the default binds itself here on construction.
            Bind(t);
            return;
        }
        if (!window) return;
        KillTimer(window, it->second);
        if (t.Enabled() && t.Interval() > 0) SetTimer(window, it->second, static_cast<UINT>(t.Interval()), nullptr);
    }

    void TimerDestroyed(Timer& t) override { Unbind(t); }

    void StartAll() {
        for (auto& [t, id] : ids_) TimerChanged(*t);
    }

    void Tick(UINT_PTR id) {
        auto it = timers_.find(id);
        if (it == timers_.end()) return;  // stopped or gone; a tick may still have been queued
        Timer* t = it->second;
        detail::RunEvent(nullptr, [t] { t->Tick(); });
    }

private:
    // Ids are never reused, so a tick queued for a timer that is gone finds nothing.
    std::unordered_map<Timer*, UINT_PTR> ids_;
    std::unordered_map<UINT_PTR, Timer*> timers_;
    UINT_PTR nextId_ = 1;
};

TimerBinding gTimers;

LRESULT TimerMessage(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_TIMER) {
        gTimers.Tick(wp);
        return 0;
    }
    return DefWindowProcW(h, msg, wp, lp);
}

LRESULT CALLBACK TimerWndProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    return GuardedWindowProc(&TimerMessage, h, msg, wp, lp);
}

}  // namespace

namespace detail {

void InitTimers(HINSTANCE inst) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.hInstance = inst;
    wc.lpfnWndProc = &TimerWndProc;
    wc.lpszClassName = kTimerClass;
    RegisterClassExW(&wc);
    gTimers.window = CreateWindowExW(0, kTimerClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, inst, nullptr);
    Timer::SetDefaultPeer(&gTimers);
    gTimers.StartAll();
}

}  // namespace detail

void RegisterTimer(Timer& t) {
    InitBinding();
    gTimers.Bind(t);
}

void UnregisterTimer(Timer& t) {
    gTimers.Unbind(t);
}

}  // namespace tk::win
