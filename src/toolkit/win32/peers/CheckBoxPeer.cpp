// The peers of a check box and of a radio button: the system's button in its check-box or radio
// style, the check mark written to it, a click fed back through SetChecked. Radio buttons give one
// tab stop per group.
#include "toolkit/win32/BindingInternal.h"

namespace tk::win::detail {

namespace {

class CheckBoxPeer : public WinPeer {
public:
    explicit CheckBoxPeer(CheckBox& c) : WinPeer(c), box(c) {}
    CheckBox& box;

    const wchar_t* WindowClass() const override { return L"BUTTON"; }
    void AddStyles(DWORD& style, DWORD&) const override { style |= BS_CHECKBOX; }
    bool Focusable() const override { return true; }
    bool IsAccessTarget() const override { return true; }
    bool ClicksOnAccessKey() const override { return true; }

    void ApplyKind() override {
        WPARAM want = box.Checked() ? BST_CHECKED : BST_UNCHECKED;
        if (static_cast<WPARAM>(SendMessageW(hwnd, BM_GETCHECK, 0, 0)) != want) SendMessageW(hwnd, BM_SETCHECK, want, 0);
    }

    void OnCommand(int code) override {
        if (code == BN_CLICKED) RunEvent(&box, [this] { box.SetChecked(!box.Checked()); });
    }
};

class RadioButtonPeer : public CheckBoxPeer {
public:
    explicit RadioButtonPeer(RadioButton& r) : CheckBoxPeer(r), radio(r) {}
    RadioButton& radio;

    void AddStyles(DWORD& style, DWORD&) const override { style |= BS_RADIOBUTTON; }

    // One stop per group of radio buttons: the checked one, or the first when none is checked.
    bool IsStopIn(const Control& parent) const override {
        if (radio.Checked()) return true;
        const Control* first = nullptr;
        for (const Control* s : parent.Children()) {
            auto* rb = dynamic_cast<const RadioButton*>(s);
            if (!rb || !rb->Visible()) continue;
            if (rb->Checked()) return false;
            if (!first) first = s;
        }
        return first == &radio;
    }

    void OnCommand(int code) override {
        if (code == BN_CLICKED) RunEvent(&radio, [this] { radio.SetChecked(true); });
    }
};

}  // namespace

std::unique_ptr<WinPeer> MakeCheckBoxPeer(CheckBox& c) {
    return std::make_unique<CheckBoxPeer>(c);
}

std::unique_ptr<WinPeer> MakeRadioButtonPeer(RadioButton& c) {
    return std::make_unique<RadioButtonPeer>(c);
}

}  // namespace tk::win::detail
