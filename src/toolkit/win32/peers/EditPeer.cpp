// The peer of an edit and of a status line: the system's edit control, its text, read-only state
// and selection written to it, and the user's typing fed back through Edit::SetText.
#include "toolkit/win32/BindingInternal.h"

namespace tk::win::detail {

namespace {

class EditPeer : public WinPeer {
public:
    explicit EditPeer(Edit& e) : WinPeer(e), edit(e) {}

    Edit& edit;
    unsigned appliedSelChanges = 0;  // the Edit::SelChanges() whose selection the window has

    const wchar_t* WindowClass() const override { return L"EDIT"; }
    void AddStyles(DWORD& style, DWORD& ex) const override {
        style |= ES_AUTOHSCROLL;
        if (edit.alignRight) style |= ES_RIGHT;
        ex |= WS_EX_CLIENTEDGE;
    }
    void Created(HWND) override {
        if (edit.maxLength > 0) SendMessageW(hwnd, EM_LIMITTEXT, static_cast<WPARAM>(edit.maxLength), 0);
    }
    bool TakesText() const override { return true; }
    bool Focusable() const override { return true; }
    bool SelectsAllOnEntry() const override { return edit.autoSelect; }

    void ApplyKind() override {
        bool ro = edit.ReadOnly();
        if (ro != ((GetWindowLongW(hwnd, GWL_STYLE) & ES_READONLY) != 0)) SendMessageW(hwnd, EM_SETREADONLY, ro, 0);
        if (edit.SelChanges() != appliedSelChanges) {
            appliedSelChanges = edit.SelChanges();
            if (!userChange) SendMessageW(hwnd, EM_SETSEL, edit.SelStart(), edit.SelStart() + edit.SelLength());
        }
    }

    void OnCommand(int code) override {
        if (code != EN_CHANGE) return;
        std::wstring t = WindowText(hwnd);
        userChange = true;
        RunEvent(&edit, [&] { edit.SetText(t); });
        userChange = false;
    }

    bool BeforeSystem(HWND h, UINT msg, WPARAM& wp, LPARAM, LRESULT& result) override {
        // onKeyPress runs for what is typed into an edit, never into a status line.
        if (msg != WM_CHAR || edit.Kind() != ControlKind::Edit || !edit.onKeyPress) return false;
        // The handler sees the selection the user made (Ctrl+C asks for it).
        DWORD selFrom = 0, selTo = 0;
        SendMessageW(h, EM_GETSEL, reinterpret_cast<WPARAM>(&selFrom), reinterpret_cast<LPARAM>(&selTo));
        userChange = true;
        edit.SetSel(static_cast<int>(selFrom), static_cast<int>(selTo) - static_cast<int>(selFrom));
        userChange = false;
        wchar_t key = static_cast<wchar_t>(wp);
        bool keep = true;
        RunEvent(&edit, [&] { keep = edit.onKeyPress(key); });
        if (!keep || key == 0) {
            result = 0;
            return true;
        }
        wp = key;
        return false;
    }
};

}  // namespace

std::unique_ptr<WinPeer> MakeEditPeer(Edit& c) {
    return std::make_unique<EditPeer>(c);
}

}  // namespace tk::win::detail
