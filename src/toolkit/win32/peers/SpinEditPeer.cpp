// The peer of a spin edit: the system's edit control with an up-down control beside it (the
// companion window, answered by the same peer). Typing is taken while it is a number within range;
// the arrows step the value.
#include <algorithm>
#include <climits>
#include <cwchar>

#include "toolkit/FaultCleanup.h"
#include "toolkit/win32/BindingInternal.h"

namespace tk::win::detail {

namespace {

constexpr int kUpDownWidth = 17;
// A spin edit's text margins: the system's margins for the font would leave a five-digit number
// in bold no room in the 45 pixels left of the arrows of a 62-pixel spin edit.
constexpr int kSpinEditMargin = 2;
// Posted to the edit with the step the arrows asked for (wParam), taken once their own handling is over.
constexpr UINT kStepMessage = WM_APP + 0x40;

class SpinEditPeer : public WinPeer {
public:
    explicit SpinEditPeer(SpinEdit& s) : WinPeer(s), spin(s) {}

    SpinEdit& spin;
    HWND updown = nullptr;
    bool stepping = false;  // a step of the arrows waits or runs

    const wchar_t* WindowClass() const override { return L"EDIT"; }
    void AddStyles(DWORD& style, DWORD& ex) const override {
        style |= ES_AUTOHSCROLL;
        ex |= WS_EX_CLIENTEDGE;
    }
    void Created(HWND parent) override {
        updown = CreateWindowExW(0, UPDOWN_CLASSW, L"", WS_CHILD | UDS_ARROWKEYS | UDS_NOTHOUSANDS, 0, 0, 0, 0, parent,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(gNextId++)), gInstance, nullptr);
        if (updown) {
            RegisterWindow(updown, this);
            SendMessageW(updown, UDM_SETBUDDY, reinterpret_cast<WPARAM>(hwnd), 0);
        }
    }
    HWND Companion() const override { return updown; }
    bool TakesText() const override { return true; }
    bool Focusable() const override { return true; }
    bool SelectsAllOnEntry() const override { return true; }
    std::wstring DisplayText() override { return spin.Text(); }

    void Detach() override {
        if (updown) {
            UnregisterWindow(updown);
            DestroyWindow(updown);
            updown = nullptr;
        }
        WinPeer::Detach();
    }

    void WindowGone(HWND) override {
        if (updown) UnregisterWindow(updown);
        updown = nullptr;
    }

    void ApplyBounds() override {
        if (!updown) {
            WinPeer::ApplyBounds();
            return;
        }
        int x = ctl.Left(), y = ctl.Top(), w = std::max(0, ctl.Width()), h = std::max(0, ctl.Height());
        int ew = std::max(0, w - kUpDownWidth);
        SetWindowPos(hwnd, nullptr, x, y, ew, h, SWP_NOZORDER | SWP_NOACTIVATE);
        SetWindowPos(updown, nullptr, x + ew, y, std::min(w, kUpDownWidth), h, SWP_NOZORDER | SWP_NOACTIVATE);
    }

    void FontSet() override {
        // A new font brings the system's margins back.
        SendMessageW(hwnd, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(kSpinEditMargin, kSpinEditMargin));
    }

    void ApplyKind() override {
        if (!updown) return;
        int lo = INT_MIN / 2, hi = INT_MAX / 2;
        if (spin.MaxValue() > spin.MinValue()) {
            lo = static_cast<int>(spin.MinValue());
            hi = static_cast<int>(spin.MaxValue());
        }
        SendMessageW(updown, UDM_SETRANGE32, static_cast<WPARAM>(lo), hi);
        SendMessageW(updown, UDM_SETPOS32, 0, static_cast<LPARAM>(spin.Value()));
    }

    void OnCommand(int code) override {
        if (code == EN_CHANGE) {
            // Typing is taken while it is a number within range; anything else waits for the
            // focus to leave, when it is clamped or put back.
            std::wstring t = WindowText(hwnd);
            wchar_t* end = nullptr;
            long v = std::wcstol(t.c_str(), &end, 10);
            bool ranged = spin.MaxValue() > spin.MinValue();
            if (!t.empty() && end && *end == 0 && (!ranged || (v >= spin.MinValue() && v <= spin.MaxValue()))) {
                userChange = true;
                RunEvent(&spin, [&] { spin.SetValue(static_cast<double>(v)); });
                userChange = false;
            }
        } else if (code == EN_KILLFOCUS) {
            Commit();
        }
    }

    // A step of the arrows (a click, its auto-repeat, an arrow key, a wheel notch). Its handler may
    // open a message; run inside the arrows' own handling of the click, the message would open
    // before they take the mouse and start repeating, and they would go on stepping under it, each
    // step another message. So the step is posted and taken after that handling, one at a time:
    // steps asked for while one is waiting or its handler runs are dropped.
    bool OnNotify(const NMHDR& nm, LPARAM lp, LRESULT& result) override {
        if (nm.hwndFrom != updown || nm.code != static_cast<UINT>(UDN_DELTAPOS)) return false;
        result = 1;  // the up-down keeps no position of its own
        if (!ctl.Enabled() || stepping) return true;
        stepping = true;
        const int step = reinterpret_cast<NMUPDOWN*>(lp)->iDelta;
        if (!PostMessageW(hwnd, kStepMessage, static_cast<WPARAM>(step), 0)) stepping = false;
        return true;
    }

    bool BeforeSystem(HWND, UINT msg, WPARAM& wp, LPARAM, LRESULT& result) override {
        if (msg != kStepMessage) return false;
        FaultCleanup done([this] { stepping = false; });
        const double v = spin.Value() + static_cast<int>(wp);
        if (ctl.Enabled()) RunEvent(&spin, [&] { spin.SetValue(v); });
        // The button was let go while the handler ran (under a message it opened): the arrows
        // never saw it and would repeat on their own.
        if (updown && GetCapture() == updown && GetKeyState(VK_LBUTTON) >= 0) ReleaseCapture();
        result = 0;
        return true;
    }

private:
    void Commit() {
        std::wstring t = WindowText(hwnd);
        wchar_t* end = nullptr;
        long v = std::wcstol(t.c_str(), &end, 10);
        bool number = !t.empty() && end && *end == 0;
        if (number) RunEvent(&spin, [&] { spin.SetValue(static_cast<double>(v)); });
        Apply();
        // Text that was wider than the edit while typing leaves it scrolled sideways; without the
        // focus the number shows from its first digit.
        if (hwnd && GetFocus() != hwnd) {
            SendMessageW(hwnd, EM_SETSEL, 0, 0);
            SendMessageW(hwnd, EM_SCROLLCARET, 0, 0);
        }
    }
};

}  // namespace

std::unique_ptr<WinPeer> MakeSpinEditPeer(SpinEdit& c) {
    return std::make_unique<SpinEditPeer>(c);
}

}  // namespace tk::win::detail
