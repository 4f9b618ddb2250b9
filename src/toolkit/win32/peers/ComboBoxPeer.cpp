// The peer of a combo box: the system's combo box, its items, position and text written to it, the
// user's choice and typing fed back through ComboBox::UserSelect and UserType.
#include <algorithm>

#include "toolkit/win32/BindingInternal.h"

namespace tk::win::detail {

namespace {

constexpr int kComboListHeight = 200;

class ComboBoxPeer : public WinPeer {
public:
    explicit ComboBoxPeer(ComboBox& c) : WinPeer(c), combo(c) {}

    ComboBox& combo;
    std::vector<std::wstring> items;  // what was last written to the list
    bool itemsValid = false;

    const wchar_t* WindowClass() const override { return L"COMBOBOX"; }
    void AddStyles(DWORD& style, DWORD&) const override {
        style |= (combo.dropDownList ? CBS_DROPDOWNLIST : CBS_DROPDOWN) | CBS_AUTOHSCROLL | WS_VSCROLL;
    }
    bool ShowsCaption() const override { return false; }
    bool TakesText() const override { return true; }
    bool Focusable() const override { return true; }
    bool DroppedDown() const override { return SendMessageW(hwnd, CB_GETDROPPEDSTATE, 0, 0) != 0; }

    void ApplyBounds() override {
        int x = ctl.Left(), y = ctl.Top(), w = std::max(0, ctl.Width()), h = std::max(0, ctl.Height());
        RECT r;
        GetWindowRect(hwnd, &r);
        POINT pt{r.left, r.top};
        ScreenToClient(GetParent(hwnd), &pt);
        if (pt.x != x || pt.y != y || r.right - r.left != w)
            SetWindowPos(hwnd, nullptr, x, y, w, h + kComboListHeight, SWP_NOZORDER | SWP_NOACTIVATE);
    }

    void ApplyKind() override {
        if (!itemsValid || items != combo.Items()) {
            items = combo.Items();
            itemsValid = true;
            SendMessageW(hwnd, CB_RESETCONTENT, 0, 0);
            for (const auto& s : items) SendMessageW(hwnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s.c_str()));
        }
        if (combo.dropDownWidth > 0) SendMessageW(hwnd, CB_SETDROPPEDWIDTH, static_cast<WPARAM>(combo.dropDownWidth), 0);
        if (!userChange) {
            if (static_cast<int>(SendMessageW(hwnd, CB_GETCURSEL, 0, 0)) != combo.ItemIndex())
                SendMessageW(hwnd, CB_SETCURSEL, static_cast<WPARAM>(combo.ItemIndex()), 0);
            if (WindowText(hwnd) != combo.Text()) SetWindowTextW(hwnd, combo.Text().c_str());
        }
    }

    void OnCommand(int code) override {
        if (code == CBN_SELCHANGE) {
            int i = static_cast<int>(SendMessageW(hwnd, CB_GETCURSEL, 0, 0));
            userChange = true;
            RunEvent(&combo, [&] { combo.UserSelect(i); });
            userChange = false;
        } else if (code == CBN_EDITCHANGE) {
            std::wstring t = WindowText(hwnd);
            userChange = true;
            RunEvent(&combo, [&] { combo.UserType(t); });
            userChange = false;
        } else if (code == CBN_KILLFOCUS) {
            // The combo box's edit keeps its selection visible (it is made with ES_NOHIDESEL), so
            // the text selected when the focus came in would stay painted as selected.
            COMBOBOXINFO ci{};
            ci.cbSize = sizeof(ci);
            if (GetComboBoxInfo(hwnd, &ci) && ci.hwndItem) SendMessageW(ci.hwndItem, EM_SETSEL, static_cast<WPARAM>(-1), 0);
        }
    }
};

}  // namespace

std::unique_ptr<WinPeer> MakeComboBoxPeer(ComboBox& c) {
    return std::make_unique<ComboBoxPeer>(c);
}

}  // namespace tk::win::detail
