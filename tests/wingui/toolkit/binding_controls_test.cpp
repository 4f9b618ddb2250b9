// The Windows binding of the control layer under Wine: real windows mirror the control objects,
// and the user's changes to captions, check boxes, edits, spin edits, lists and scroll bars come
// back through the same setters; colours, fonts and the gradient button's states reach the screen.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BindingFixture.h"

namespace {

using bindingtest::AllKinds;
using bindingtest::Binding;
using bindingtest::PumpFor;
using tk::win::WindowHandle;

std::wstring TextOf(HWND h) {
    wchar_t buf[512] = {};
    GetWindowTextW(h, buf, 512);
    return buf;
}

std::wstring ClassOf(HWND h) {
    wchar_t buf[128] = {};
    GetClassNameW(h, buf, 128);
    return buf;
}

TEST_F(Binding, EveryControlIsAWindowShowingItsCaption) {
    AllKinds f;
    tk::win::CreateFormWindows(f);
    EXPECT_FALSE(f.Visible()) << "a form's window starts hidden";
    f.Show();
    tk::win::ProcessMessages();

    struct Case {
        tk::Control* c;
        const wchar_t* cls;
        std::wstring text;
    };
    const std::vector<Case> cases = {
        {&f, L"CorvaneForm", L"All kinds"},         {&f.toolbar, L"CorvaneToolBar", L""},
        {&f.group, L"CorvaneGroupBox", L"Group "},  {&f.label, L"Static", L"Host: "},
        {&f.edit, L"Edit", L"localhost"},           {&f.readOnly, L"Edit", L"id"},
        {&f.spin, L"Edit", L"10002"},               {&f.combo, L"ComboBox", L"2"},
        {&f.check, L"Button", L"Use"},              {&f.radioA, L"Button", L"Use J2000"},
        {&f.scroll, L"ScrollBar", L""},             {&f.button, L"Button", L"Select mount"},
        {&f.gradient, L"Button", L"OK"},            {&f.html, L"CorvaneHtmlView", L"Hello\r\nworld"},
        {&f.status, L"Edit", L"esbarScope"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::string(c.c->Name().begin(), c.c->Name().end()));
        HWND h = WindowHandle(*c.c);
        ASSERT_TRUE(h);
        EXPECT_EQ(tk::win::ControlFromHandle(h), c.c);
        EXPECT_EQ(_wcsicmp(ClassOf(h).c_str(), c.cls), 0) << std::string(ClassOf(h).begin(), ClassOf(h).end());
        if (c.c != &f.html) {
            EXPECT_EQ(TextOf(h), c.text);
        }
        EXPECT_TRUE(IsWindowVisible(h));
    }
    // The HTML view's window text is what it shows, without tags.
    std::wstring plain = TextOf(WindowHandle(f.html));
    EXPECT_NE(plain.find(L"Hello"), std::wstring::npos);
    EXPECT_NE(plain.find(L"world"), std::wstring::npos);
    EXPECT_EQ(plain.find(L"<b>"), std::wstring::npos);

    EXPECT_TRUE(GetWindowLongW(WindowHandle(f.label), GWL_STYLE) & SS_RIGHT);
    EXPECT_TRUE(GetWindowLongW(WindowHandle(f.readOnly), GWL_STYLE) & ES_READONLY);
    EXPECT_EQ(GetWindowLongW(WindowHandle(f.combo), GWL_STYLE) & 3, CBS_DROPDOWN);
    EXPECT_EQ(SendMessageW(WindowHandle(f.combo), CB_GETDROPPEDWIDTH, 0, 0), 125);
    EXPECT_EQ(SendMessageW(WindowHandle(f.combo), CB_GETCOUNT, 0, 0), 3);
    EXPECT_EQ(GetWindowLongW(WindowHandle(f.gradient), GWL_STYLE) & 0xF, BS_OWNERDRAW);

    // Outer bounds of the form are the layout's numbers; the client size follows the window.
    RECT r;
    GetWindowRect(WindowHandle(f), &r);
    EXPECT_EQ(r.left, 100);
    EXPECT_EQ(r.top, 100);
    EXPECT_EQ(r.right - r.left, 500);
    EXPECT_EQ(r.bottom - r.top, 400);
    RECT c;
    GetClientRect(WindowHandle(f), &c);
    EXPECT_EQ(f.ClientWidth(), c.right);
    EXPECT_EQ(f.ClientHeight(), c.bottom);
    // Child bounds are relative to the parent control.
    GetWindowRect(WindowHandle(f.edit), &r);
    MapWindowPoints(nullptr, WindowHandle(f.group), reinterpret_cast<POINT*>(&r), 2);
    EXPECT_EQ(r.left, 80);
    EXPECT_EQ(r.top, 16);

    // State set from code reaches the window.
    f.button.SetCaption(L"Other");
    f.check.SetEnabled(false);
    f.label.Hide();
    EXPECT_EQ(TextOf(WindowHandle(f.button)), L"Other");
    EXPECT_FALSE(IsWindowEnabled(WindowHandle(f.check)));
    EXPECT_FALSE(IsWindowVisible(WindowHandle(f.label)));
    f.SetCaption(L"Renamed");
    EXPECT_EQ(TextOf(WindowHandle(f)), L"Renamed");
}

TEST_F(Binding, CheckBoxFromCodeAndFromTheWindowRunsItsHandlerOnceEach) {
    AllKinds f;
    tk::win::CreateFormWindows(f);
    f.Show();
    int clicks = 0;
    f.check.onClick = [&] { ++clicks; };
    HWND h = WindowHandle(f.check);

    f.check.SetChecked(true);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(SendMessageW(h, BM_GETCHECK, 0, 0), BST_CHECKED);

    SendMessageW(h, BM_CLICK, 0, 0);
    tk::win::ProcessMessages();
    EXPECT_EQ(clicks, 2);
    EXPECT_FALSE(f.check.Checked());
    EXPECT_EQ(SendMessageW(h, BM_GETCHECK, 0, 0), BST_UNCHECKED);

    // Radio buttons: one checked per parent, in the model and on screen.
    f.radioA.SetChecked(true);
    SendMessageW(WindowHandle(f.radioB), BM_CLICK, 0, 0);
    EXPECT_TRUE(f.radioB.Checked());
    EXPECT_FALSE(f.radioA.Checked());
    EXPECT_EQ(SendMessageW(WindowHandle(f.radioA), BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(SendMessageW(WindowHandle(f.radioB), BM_GETCHECK, 0, 0), BST_CHECKED);
}

TEST_F(Binding, UserChangesComeBackThroughTheSettersWithoutEchoes) {
    AllKinds f;
    tk::win::CreateFormWindows(f);
    f.Show();
    int editChanges = 0, comboChanges = 0, scrolls = 0, clicks = 0;
    f.edit.onChange = [&] { ++editChanges; };
    f.combo.onChange = [&] { ++comboChanges; };
    f.scroll.onChange = [&] { ++scrolls; };
    f.button.onClick = [&] { ++clicks; };

    // Typing in the edit.
    SetWindowTextW(WindowHandle(f.edit), L"mars");
    EXPECT_EQ(f.edit.Text(), L"mars");
    EXPECT_EQ(editChanges, 1);
    // From code: the window follows and the handler runs once, not again for the window's echo.
    f.edit.SetText(L"venus");
    EXPECT_EQ(TextOf(WindowHandle(f.edit)), L"venus");
    EXPECT_EQ(editChanges, 2);

    // Picking an item of the list.
    HWND combo = WindowHandle(f.combo);
    SendMessageW(combo, CB_SETCURSEL, 2, 0);
    SendMessageW(GetParent(combo), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(combo), CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(combo));
    EXPECT_EQ(f.combo.ItemIndex(), 2);
    EXPECT_EQ(f.combo.Text(), L"3");
    EXPECT_EQ(comboChanges, 1);
    // From code: no handler, the window shows the item.
    f.combo.SetItemIndex(0);
    EXPECT_EQ(comboChanges, 1);
    EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 0);
    EXPECT_EQ(TextOf(combo), L"1");

    // The scroll bar's arrow.
    SendMessageW(GetParent(WindowHandle(f.scroll)), WM_VSCROLL, SB_LINEDOWN,
                 reinterpret_cast<LPARAM>(WindowHandle(f.scroll)));
    EXPECT_EQ(f.scroll.Position(), 10);
    EXPECT_EQ(scrolls, 1);
    EXPECT_EQ(GetScrollPos(WindowHandle(f.scroll), SB_CTL), 10);

    // Plain and gradient buttons.
    SendMessageW(WindowHandle(f.button), BM_CLICK, 0, 0);
    f.gradient.onClick = [&] { clicks += 10; };
    SendMessageW(WindowHandle(f.gradient), BM_CLICK, 0, 0);
    EXPECT_EQ(clicks, 11);
    // A disabled button does nothing.
    f.button.SetEnabled(false);
    f.button.Click();
    EXPECT_EQ(clicks, 11);
}

TEST_F(Binding, EditKeyPressSeesTheUsersSelectionAndTheEditDoesClipboardKeys) {
    AllKinds f;
    tk::win::CreateFormWindows(f);
    f.Show();
    HWND h = WindowHandle(f.edit);
    std::wstring seen;
    f.edit.onKeyPress = [&](wchar_t& key) {
        seen = f.edit.SelText();
        if (key == 1) {
            f.edit.SelectAll();
            return false;
        }
        return key != L'x';
    };
    auto type = [h](wchar_t key) { SendMessageW(h, WM_CHAR, key, 0); };
    f.edit.SetText(L"stellarium");
    SendMessageW(h, EM_SETSEL, 2, 5);
    type(L'x');  // dropped
    EXPECT_EQ(seen, L"ell");
    EXPECT_EQ(f.edit.Text(), L"stellarium");

    type(1);  // Ctrl+A: the handler selects all from code
    DWORD from = 99, to = 99;
    SendMessageW(h, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
    EXPECT_EQ(from, 0u);
    EXPECT_EQ(to, 10u);

    // Ctrl+C, Ctrl+V and Ctrl+X go on to the edit, which copies, pastes and cuts.
    type(3);
    EXPECT_EQ(seen, L"stellarium");
    SendMessageW(h, EM_SETSEL, 10, 10);
    type(22);
    EXPECT_EQ(f.edit.Text(), L"stellariumstellarium");
    SendMessageW(h, EM_SETSEL, 0, 10);
    type(24);
    EXPECT_EQ(f.edit.Text(), L"stellarium");
    type(L'_');  // replaces nothing: the caret stands at the start after the cut
    EXPECT_EQ(f.edit.Text(), L"_stellarium");
}

TEST_F(Binding, SpinEditClampsTypedAndArrowedValues) {
    AllKinds f;
    tk::win::CreateFormWindows(f);
    f.Show();
    int changes = 0;
    f.spin.onChange = [&] { ++changes; };
    HWND h = WindowHandle(f.spin);

    f.spin.SetValue(20000);
    EXPECT_EQ(f.spin.Value(), 10100);
    EXPECT_EQ(TextOf(h), L"10100");
    EXPECT_EQ(changes, 1);

    // A number within the range is taken while typing.
    SetWindowTextW(h, L"10050");
    EXPECT_EQ(f.spin.Value(), 10050);
    EXPECT_EQ(changes, 2);
    // Out of range, then the focus leaves: clamped, and the window shows the clamped value.
    SetWindowTextW(h, L"99999");
    EXPECT_EQ(f.spin.Value(), 10050);
    SendMessageW(GetParent(h), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(h), EN_KILLFOCUS), reinterpret_cast<LPARAM>(h));
    EXPECT_EQ(f.spin.Value(), 10100);
    EXPECT_EQ(TextOf(h), L"10100");
    // Text that is no number is put back.
    SetWindowTextW(h, L"abc");
    SendMessageW(GetParent(h), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(h), EN_KILLFOCUS), reinterpret_cast<LPARAM>(h));
    EXPECT_EQ(TextOf(h), L"10100");

    // The up-down arrows step by one within the range, once the loop takes the step.
    NMUPDOWN nm{};
    HWND ud = nullptr;
    for (HWND w = GetWindow(GetParent(h), GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
        if (_wcsicmp(ClassOf(w).c_str(), UPDOWN_CLASSW) == 0) ud = w;
    ASSERT_TRUE(ud);
    EXPECT_EQ(reinterpret_cast<HWND>(SendMessageW(ud, UDM_GETBUDDY, 0, 0)), h);
    nm.hdr.hwndFrom = ud;
    nm.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(ud));
    nm.hdr.code = UDN_DELTAPOS;
    nm.iDelta = -1;
    SendMessageW(GetParent(ud), WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm));
    PumpFor(50);
    EXPECT_EQ(f.spin.Value(), 10099);
    nm.iDelta = 5;
    SendMessageW(GetParent(ud), WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm));
    PumpFor(50);
    EXPECT_EQ(f.spin.Value(), 10100);
    EXPECT_EQ(TextOf(h), L"10100");
}

TEST_F(Binding, ColoursAndFontsFollowTheControlState) {
    AllKinds f;
    tk::win::CreateFormWindows(f);
    f.Show();
    f.group.SetColor(0x000001);
    f.edit.SetColor(0x102030);
    f.edit.SetFont(tk::TFont{L"Courier New", 11, true, 0x0000FF});
    f.label.SetParentColor(true);
    f.label.SetParentFont(true);
    f.group.SetFontColor(0xFFFFFF);

    HDC dc = CreateCompatibleDC(nullptr);
    struct Case {
        tk::Control* c;
        UINT msg;
        COLORREF bg, fg;
    };
    const std::vector<Case> cases = {
        {&f.edit, WM_CTLCOLOREDIT, 0x102030, 0x0000FF},
        {&f.label, WM_CTLCOLORSTATIC, 0x000001, 0xFFFFFF},  // takes the group's colours
        {&f.readOnly, WM_CTLCOLORSTATIC, GetSysColor(COLOR_WINDOW), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::string(c.c->Name().begin(), c.c->Name().end()));
        HWND h = WindowHandle(*c.c);
        auto brush = reinterpret_cast<HBRUSH>(SendMessageW(GetParent(h), c.msg, reinterpret_cast<WPARAM>(dc),
                                                           reinterpret_cast<LPARAM>(h)));
        ASSERT_TRUE(brush);
        LOGBRUSH lb{};
        GetObjectW(brush, sizeof(lb), &lb);
        EXPECT_EQ(lb.lbColor, c.bg);
        EXPECT_EQ(GetBkColor(dc), c.bg);
        EXPECT_EQ(GetTextColor(dc), c.fg);
    }
    DeleteDC(dc);

    LOGFONTW lf{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(WindowHandle(f.edit), WM_GETFONT, 0, 0)), sizeof(lf), &lf);
    EXPECT_STREQ(lf.lfFaceName, L"Courier New");
    EXPECT_EQ(lf.lfHeight, -11);
    EXPECT_EQ(lf.lfWeight, FW_BOLD);
}

// The colour of a pixel inside the button's border, after it was painted.
COLORREF ButtonPixel(HWND h) {
    InvalidateRect(h, nullptr, TRUE);
    UpdateWindow(h);
    HDC dc = GetDC(h);
    COLORREF c = GetPixel(dc, 4, 4);
    ReleaseDC(h, dc);
    return c;
}

TEST_F(Binding, GradientButtonShowsTheColoursOfItsState) {
    AllKinds f;
    f.gradient.SetCaption(L"");
    auto solid = [](TColor c) {
        tk::GradientButton::State s;
        s.fromColor = s.toColor = c;
        return s;
    };
    f.gradient.normal = solid(0x0000C0);
    f.gradient.hot = solid(0x00C000);
    f.gradient.down = solid(0xC00000);
    f.gradient.disabled = solid(0x808080);
    tk::win::CreateFormWindows(f);
    f.Show();
    SetForegroundWindow(WindowHandle(f));
    tk::win::ProcessMessages();
    HWND h = WindowHandle(f.gradient);
    EXPECT_EQ(ButtonPixel(h), 0x0000C0u);
    SendMessageW(h, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(ButtonPixel(h), 0x00C000u);
    SendMessageW(h, BM_SETSTATE, TRUE, 0);
    EXPECT_EQ(ButtonPixel(h), 0xC00000u);
    SendMessageW(h, BM_SETSTATE, FALSE, 0);
    SendMessageW(h, WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(ButtonPixel(h), 0x0000C0u);
    f.gradient.SetEnabled(false);
    EXPECT_EQ(ButtonPixel(h), 0x808080u);
}

}  // namespace
