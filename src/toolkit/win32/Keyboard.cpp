// Focus and the keyboard inside a form: Tab and Shift+Tab through the tab stops in creation order,
// Enter and Esc to the default and cancel buttons, access letters.
#include <algorithm>
#include <cwctype>
#include <vector>

#include "toolkit/win32/BindingInternal.h"

namespace tk::win::detail {

namespace {

// The shown and enabled controls with a window, inside c, for which keep(peer, parent) holds.
template <class Keep>
void CollectPeers(Control& c, const Keep& keep, std::vector<WinPeer*>& out) {
    for (Control* child : c.Children()) {
        if (!child->Visible() || !child->Enabled()) continue;
        if (WinPeer* p = PeerOf(*child); p && p->hwnd && keep(*p, c)) out.push_back(p);
        CollectPeers(*child, keep, out);
    }
}

// The same for a whole form, in tab order.
template <class Keep>
std::vector<WinPeer*> PeersInTabOrder(Form& f, const Keep& keep) {
    std::vector<WinPeer*> v;
    CollectPeers(f, keep, v);
    std::stable_sort(v.begin(), v.end(), [](WinPeer* a, WinPeer* b) { return a->order < b->order; });
    return v;
}

std::vector<WinPeer*> TabStops(Form& f) {
    return PeersInTabOrder(
        f, [](WinPeer& p, Control& parent) { return p.ctl.TabStop() && p.Focusable() && p.IsStopIn(parent); });
}

}  // namespace

void FocusEntered(WinPeer& p) {
    SetFocus(p.hwnd);
    if (p.SelectsAllOnEntry() && GetFocus() == p.hwnd) SendMessageW(p.hwnd, EM_SETSEL, 0, -1);
}

void FocusFirst(Form& f) {
    WinPeer* fp = PeerOf(f);
    if (!fp || !fp->hwnd) return;
    if (Control* a = f.ActiveControl()) {
        if (WinPeer* p = PeerOf(*a); p && p->hwnd && IsWindowVisible(p->hwnd) && IsWindowEnabled(p->hwnd)) {
            FocusEntered(*p);
            return;
        }
    }
    auto stops = TabStops(f);
    if (!stops.empty()) FocusEntered(*stops.front());
}

namespace {

bool ComboDropped(HWND focus) {
    WinPeer* p = PeerOfChild(focus);
    return p && p->DroppedDown();
}

Button* FindButton(Control& c, bool wantDefault) {
    for (Control* child : c.Children()) {
        if (auto* b = dynamic_cast<Button*>(child))
            if ((wantDefault ? b->isDefault : b->isCancel) && b->Showing() && b->Enabled()) return b;
        if (Button* b = FindButton(*child, wantDefault)) return b;
    }
    return nullptr;
}

}  // namespace

void ClickButton(Button& b) {
    RunEvent(&b, [&b] { b.Click(); });
}

namespace {

// An access letter typed in a form, as the system's dialogs take it: the first control, from the
// focused one on in tab order and round, whose caption marks the letter answers it. A button is
// pressed, a check box or radio button clicked (as by the mouse); a label or group box gives the
// focus to the tab stop that follows it. True when a control answered.
bool PressAccessKey(Form& f, wchar_t key, HWND focus) {
    const wchar_t want = static_cast<wchar_t>(std::towupper(key));
    // The controls a caption's access letter can lead to.
    std::vector<WinPeer*> targets = PeersInTabOrder(f, [](WinPeer& p, Control&) { return p.IsAccessTarget(); });
    WinPeer* cur = PeerOfChild(focus);
    auto from = std::find(targets.begin(), targets.end(), cur);
    std::rotate(targets.begin(), from == targets.end() ? targets.begin() : from, targets.end());
    for (WinPeer* t : targets) {
        if (AccessKey(t->ctl.Caption()) != want) continue;
        if (t->ClicksOnAccessKey()) {
            SendMessageW(t->hwnd, BM_CLICK, 0, 0);
            return true;
        }
        auto stops = TabStops(f);
        auto next = std::find_if(stops.begin(), stops.end(), [t](WinPeer* s) { return s->order > t->order; });
        if (next == stops.end()) next = stops.begin();
        if (next != stops.end()) FocusEntered(**next);
        return true;
    }
    return false;
}

// A control that takes typed characters itself: there a letter alone is text, not an access key.
bool TakesCharacters(HWND focus) {
    WinPeer* p = PeerOfChild(focus);
    return p && p->TakesText();
}

}  // namespace

// Tab, Enter, Esc and access letters (Alt+letter, or the letter alone where the focused control
// takes no text) inside a form; true when the key was used.
bool PreTranslate(const MSG& m) {
    if (!m.hwnd) return false;
    const bool accessKey = m.message == WM_SYSCHAR || m.message == WM_CHAR;
    if (accessKey ? m.wParam < 0x20 : m.message != WM_KEYDOWN) return false;
    if (!accessKey && m.wParam != VK_TAB && m.wParam != VK_RETURN && m.wParam != VK_ESCAPE) return false;
    HWND focus = GetFocus();
    // Typed into a control that takes text (a combo box, dropped or not, is one): nothing to look up.
    if (m.message == WM_CHAR && TakesCharacters(focus)) return false;
    WinPeer* fp = PeerOf(GetAncestor(m.hwnd, GA_ROOT));
    Form* form = fp ? fp->AsForm() : nullptr;
    if (!form) return false;
    Form& f = *form;
    if (ComboDropped(focus)) return false;
    if (accessKey) return PressAccessKey(f, static_cast<wchar_t>(m.wParam), focus);
    switch (m.wParam) {
        case VK_TAB: {
            if (GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_MENU) < 0) return false;
            auto stops = TabStops(f);
            if (stops.empty()) return true;
            WinPeer* cur = PeerOfChild(focus);
            auto it = std::find(stops.begin(), stops.end(), cur);
            bool back = GetKeyState(VK_SHIFT) < 0;
            size_t n = stops.size(), i;
            if (it == stops.end())
                i = back ? n - 1 : 0;
            else
                i = back ? (static_cast<size_t>(it - stops.begin()) + n - 1) % n : (static_cast<size_t>(it - stops.begin()) + 1) % n;
            FocusEntered(*stops[i]);
            return true;
        }
        case VK_RETURN: {
            WinPeer* cur = PeerOfChild(focus);
            if (Button* b = cur ? cur->AsButton() : nullptr) {
                ClickButton(*b);
                return true;
            }
            if (Button* b = FindButton(f, true)) {
                ClickButton(*b);
                return true;
            }
            return false;
        }
        case VK_ESCAPE:
            if (Button* b = FindButton(f, false)) {
                ClickButton(*b);
                return true;
            }
            return false;
    }
    return false;
}

}  // namespace tk::win::detail
