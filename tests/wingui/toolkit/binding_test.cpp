// The Windows binding of the control layer under Wine: real windows mirror the control objects,
// the user's changes come back through the same setters, modal loops, timers, the owner-drawn
// menu bar.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/Exceptions.h"
#include "toolkit/Form.h"
#include "toolkit/Platform.h"
#include "toolkit/win32/WinBinding.h"
#include "wingui/Keyboard.h"
#include "wingui/Screen.h"

namespace {

using tk::win::WindowHandle;
using wingui::Above;

// Reads at most 511 characters; the zeroed buffer gives an empty string if the call fails.
std::wstring TextOf(HWND h) {
    wchar_t buf[512] = {};
    GetWindowTextW(h, buf, 512);
    return buf;
}

// Like TextOf, for the window's class name, up to 127 characters.
std::wstring ClassOf(HWND h) {
    wchar_t buf[128] = {};
    GetClassNameW(h, buf, 128);
    return buf;
}

// Pumps messages for about ms milliseconds.
void PumpFor(int ms) {
    // end may wrap past the DWORD range; the signed difference in the loop test stays correct
    // across the wrap, so for any positive ms the loop runs at least once and stops once the tick
    // count passes end.
    DWORD end = GetTickCount() + static_cast<DWORD>(ms);
    while (static_cast<int>(end - GetTickCount()) > 0) {
        tk::win::ProcessMessages();
        // Sleeping keeps the pump from spinning while nothing is queued.
        Sleep(5);
    }
}

// Runs f from a one-shot timer tick (inside whatever loop is running then).
class Later {
public:
    // The first tick of the timer runs f once; a Later declared before ShowModal therefore fires
    // inside that modal loop and must stay alive until the tick.
    Later(int ms, std::function<void()> f) : fn_(std::move(f)) {
        timer_.SetInterval(ms);
        // Disabling before fn_ keeps a nested loop opened by fn_ from delivering the tick again.
        timer_.onTimer = [this] {
            timer_.SetEnabled(false);
            fn_();
        };
    }

private:
    // Declared before timer_, so timer_ goes first on destruction and no tick reaches a destroyed
    // fn_.
    std::function<void()> fn_;
    tk::Timer timer_{L"Later"};
};

// One control of each kind.
struct AllKinds : tk::Form {
    // Controls nest as form, panel, group, so most bounds below are relative to the group; the
    // edit's 80,16 is checked against the group's client area in the first test.
    AllKinds() : tk::Form(L"AllKinds") {
        SetCaption(L"All kinds");
        SetBounds(100, 100, 500, 400);
        toolbar.SetBounds(0, 0, 500, 10);
        panel.SetBounds(0, 10, 480, 300);
        group.SetCaption(L"Group ");
        group.SetBounds(5, 5, 400, 250);
        label.SetCaption(L"Host: ");
        label.alignRight = true;
        label.SetBounds(10, 20, 60, 13);
        edit.SetText(L"localhost");
        edit.SetBounds(80, 16, 100, 21);
        readOnly.SetText(L"id");
        readOnly.SetReadOnly(true);
        // Not a tab stop, so Tab from edit skips it and lands on spin.
        readOnly.SetTabStop(false);
        readOnly.SetBounds(190, 16, 100, 21);
        // Range and start value used by the spin test: setting 20000 there is stored as 10100.
        spin.SetRange(10000, 10100);
        spin.SetValue(10002);
        spin.SetBounds(80, 45, 62, 21);
        combo.SetItems({L"1", L"2", L"3"});
        combo.SetText(L"2");
        combo.dropDownWidth = 125;
        combo.SetBounds(150, 45, 60, 21);
        check.SetCaption(L"Use");
        check.SetBounds(220, 45, 75, 17);
        radioA.SetCaption(L"Use J2000");
        radioA.SetBounds(10, 75, 96, 17);
        radioB.SetCaption(L"Use JNOW");
        radioB.SetBounds(120, 75, 96, 17);
        scroll.SetBounds(370, 20, 17, 200);
        scroll.SetMax(1000);
        // One line step of the scroll bar; a single SB_LINEDOWN from 0 gives 10.
        scroll.smallChange = 10;
        button.SetCaption(L"Select mount");
        button.SetBounds(10, 100, 99, 24);
        gradient.SetCaption(L"OK");
        gradient.SetBounds(120, 100, 75, 25);
        html.LoadFromString(L"<b>Hello</b><br>world");
        html.SetBounds(10, 130, 300, 60);
        status.SetText(L"esbarScope");
        status.SetBounds(0, 320, 480, 22);
    }
    // Member order is construction order, which the Tab test takes as the tab order: edit,
    // readOnly, spin, combo.
    tk::ToolBar toolbar{L"toolbar", this};
    tk::Panel panel{L"panel", this};
    tk::GroupBox group{L"group", &panel};
    tk::Label label{L"label", &group};
    tk::Edit edit{L"edit", &group};
    tk::Edit readOnly{L"readOnly", &group};
    tk::SpinEdit spin{L"spin", &group};
    tk::ComboBox combo{L"combo", &group};
    tk::CheckBox check{L"check", &group};
    tk::RadioButton radioA{L"radioA", &group};
    tk::RadioButton radioB{L"radioB", &group};
    tk::ScrollBar scroll{L"scroll", &group};
    tk::Button button{L"button", &group};
    tk::GradientButton gradient{L"gradient", &group};
    tk::HtmlView html{L"html", &group};
    tk::StatusLine status{L"status", this};
};

class Binding : public ::testing::Test {
protected:
    // InitBinding runs before every test; onException is cleared before and after so a handler
    // that captured a finished test's locals by reference is never called.
    void SetUp() override {
        tk::win::InitBinding();
        tk::Application::Instance().onException = nullptr;
    }
    void TearDown() override { tk::Application::Instance().onException = nullptr; }
};

TEST_F(Binding, EveryControlIsAWindowShowingItsCaption) {
    AllKinds f;
    // Windows are made before Show, and the form's stays hidden until then.
    tk::win::CreateFormWindows(f);
    EXPECT_FALSE(f.Visible()) << "a form's window starts hidden";
    f.Show();
    tk::win::ProcessMessages();

    struct Case {
        tk::Control* c;
        const wchar_t* cls;
        std::wstring text;
    };
    // Expected window class and text for each control; the html view's text is checked loosely
    // after the loop.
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
        // Narrows each wide character of the name to char, for the failure trace only.
        SCOPED_TRACE(testing::Message() << std::string(c.c->Name().begin(), c.c->Name().end()));
        HWND h = WindowHandle(*c.c);
        ASSERT_TRUE(h);
        // The handle maps back to the same control object, so the binding keeps the link both
        // ways.
        EXPECT_EQ(tk::win::ControlFromHandle(h), c.c);
        // Class names are compared without case, as Windows matches them.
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
    // The low two bits of a combo style select its kind; CBS_DROPDOWN there means an editable
    // drop-down.
    EXPECT_EQ(GetWindowLongW(WindowHandle(f.combo), GWL_STYLE) & 3, CBS_DROPDOWN);
    EXPECT_EQ(SendMessageW(WindowHandle(f.combo), CB_GETDROPPEDWIDTH, 0, 0), 125);
    EXPECT_EQ(SendMessageW(WindowHandle(f.combo), CB_GETCOUNT, 0, 0), 3);
    // The type bits of a button style; owner-drawn is how the gradient button paints itself.
    EXPECT_EQ(GetWindowLongW(WindowHandle(f.gradient), GWL_STYLE) & 0xF, BS_OWNERDRAW);

    // Outer bounds of the form are the layout's numbers; the client size follows the window.
    RECT r;
    // SetBounds(100, 100, 500, 400) set the outer rectangle, frame and caption included.
    GetWindowRect(WindowHandle(f), &r);
    EXPECT_EQ(r.left, 100);
    EXPECT_EQ(r.top, 100);
    EXPECT_EQ(r.right - r.left, 500);
    EXPECT_EQ(r.bottom - r.top, 400);
    RECT c;
    // The client rectangle starts at 0,0, so its right and bottom are the client width and height.
    GetClientRect(WindowHandle(f), &c);
    EXPECT_EQ(f.ClientWidth(), c.right);
    EXPECT_EQ(f.ClientHeight(), c.bottom);
    // Child bounds are relative to the parent control.
    GetWindowRect(WindowHandle(f.edit), &r);
    // Treats the RECT as two POINTs and maps them from the screen into the group's client area,
    // where the edit must sit at 80,16 as set.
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

    // Setting the check from code runs onClick once and checks the window.
    f.check.SetChecked(true);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(SendMessageW(h, BM_GETCHECK, 0, 0), BST_CHECKED);

    // BM_CLICK on the window toggles it back; onClick runs once more, to 2, and the model follows
    // to unchecked.
    SendMessageW(h, BM_CLICK, 0, 0);
    tk::win::ProcessMessages();
    EXPECT_EQ(clicks, 2);
    EXPECT_FALSE(f.check.Checked());
    EXPECT_EQ(SendMessageW(h, BM_GETCHECK, 0, 0), BST_UNCHECKED);

    // Radio buttons: one checked per parent, in the model and on screen.
    f.radioA.SetChecked(true);
    // Both radio buttons share the group as parent, so clicking B clears A in the model and in its
    // window.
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
    // CB_SETCURSEL sends no notification, so the test sends the CBN_SELCHANGE a user's pick would
    // send to the parent; item 2 is "3".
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
    // WM_VSCROLL goes to the parent with the bar's handle in lParam; position 0 plus smallChange
    // 10 gives 10, and the window's own position matches.
    EXPECT_EQ(f.scroll.Position(), 10);
    EXPECT_EQ(scrolls, 1);
    EXPECT_EQ(GetScrollPos(WindowHandle(f.scroll), SB_CTL), 10);

    // Plain and gradient buttons.
    SendMessageW(WindowHandle(f.button), BM_CLICK, 0, 0);
    f.gradient.onClick = [&] { clicks += 10; };
    SendMessageW(WindowHandle(f.gradient), BM_CLICK, 0, 0);
    // The plain button adds 1 and the gradient one 10, so 11 means each handler ran exactly once.
    EXPECT_EQ(clicks, 11);
    // A disabled button does nothing.
    f.button.SetEnabled(false);
    // Click() from code is ignored while the button is disabled.
    f.button.Click();
    EXPECT_EQ(clicks, 11);
}

TEST_F(Binding, EditKeyPressSeesTheUsersSelectionAndTheEditDoesClipboardKeys) {
    AllKinds f;
    tk::win::CreateFormWindows(f);
    f.Show();
    HWND h = WindowHandle(f.edit);
    std::wstring seen;
    // The handler receives the key by reference and its result decides whether the edit gets the
    // key: false drops it, as for 'x' and for character 1.
    f.edit.onKeyPress = [&](wchar_t& key) {
        // SelText is read while the key is being handled, so it is the selection the user made.
        seen = f.edit.SelText();
        if (key == 1) {
            f.edit.SelectAll();
            return false;
        }
        return key != L'x';
    };
    auto type = [h](wchar_t key) { SendMessageW(h, WM_CHAR, key, 0); };
    f.edit.SetText(L"stellarium");
    // Selects characters 2 to 4 of "stellarium", which is "ell".
    SendMessageW(h, EM_SETSEL, 2, 5);
    type(L'x');  // dropped
    EXPECT_EQ(seen, L"ell");
    EXPECT_EQ(f.edit.Text(), L"stellarium");

    type(1);  // Ctrl+A: the handler selects all from code
    DWORD from = 99, to = 99;
    // EM_GETSEL writes start and end through the pointers; 0 and 10 cover the whole ten-character
    // text.
    SendMessageW(h, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
    EXPECT_EQ(from, 0u);
    EXPECT_EQ(to, 10u);

    // Ctrl+C, Ctrl+V and Ctrl+X go on to the edit, which copies, pastes and cuts.
    type(3);
    EXPECT_EQ(seen, L"stellarium");
    // Caret at the end, so the paste that follows appends: "stellarium" twice.
    SendMessageW(h, EM_SETSEL, 10, 10);
    type(22);
    EXPECT_EQ(f.edit.Text(), L"stellariumstellarium");
    // Selects the first copy so the cut removes it and leaves the caret at 0.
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

    // 20000 is above the maximum and is stored as 10100; the window shows it and onChange runs
    // once.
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
    // 99999 is out of range, so typing leaves the value at 10050 until the focus leaves.
    EXPECT_EQ(f.spin.Value(), 10050);
    // The EN_KILLFOCUS the edit would send on losing the focus, sent to its parent by hand; it
    // clamps 99999 to 10100 and rewrites the text.
    SendMessageW(GetParent(h), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(h), EN_KILLFOCUS), reinterpret_cast<LPARAM>(h));
    EXPECT_EQ(f.spin.Value(), 10100);
    EXPECT_EQ(TextOf(h), L"10100");
    // Text that is no number is put back.
    SetWindowTextW(h, L"abc");
    SendMessageW(GetParent(h), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(h), EN_KILLFOCUS), reinterpret_cast<LPARAM>(h));
    // Text that is no number gives way to the last value, 10100.
    EXPECT_EQ(TextOf(h), L"10100");

    // The up-down arrows step by one within the range.
    NMUPDOWN nm{};
    HWND ud = nullptr;
    // The up-down control is a sibling of the edit under the same parent; the walk keeps the last
    // window of that class.
    for (HWND w = GetWindow(GetParent(h), GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
        if (_wcsicmp(ClassOf(w).c_str(), UPDOWN_CLASSW) == 0) ud = w;
    ASSERT_TRUE(ud);
    EXPECT_EQ(reinterpret_cast<HWND>(SendMessageW(ud, UDM_GETBUDDY, 0, 0)), h);
    nm.hdr.hwndFrom = ud;
    nm.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(ud));
    nm.hdr.code = UDN_DELTAPOS;
    nm.iDelta = -1;
    // A hand-built UDN_DELTAPOS as the arrows would send; a delta of -1 from 10100 gives 10099.
    SendMessageW(GetParent(ud), WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm));
    EXPECT_EQ(f.spin.Value(), 10099);
    nm.iDelta = 5;
    SendMessageW(GetParent(ud), WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm));
    // From 10099 a delta of 5 cannot pass the maximum, so the value ends at 10100.
    EXPECT_EQ(f.spin.Value(), 10100);
    EXPECT_EQ(TextOf(h), L"10100");
}

TEST_F(Binding, ColoursAndFontsFollowTheControlState) {
    AllKinds f;
    tk::win::CreateFormWindows(f);
    f.Show();
    // The label takes the group's colour and font below, so the label case expects 0x000001 and
    // 0xFFFFFF.
    f.group.SetColor(0x000001);
    f.edit.SetColor(0x102030);
    // Fields as the checks read them: face, size 11 (height -11), bold, and the font colour
    // 0x0000FF that WM_CTLCOLOREDIT puts on the DC.
    f.edit.SetFont(tk::TFont{L"Courier New", 11, true, 0x0000FF});
    f.label.SetParentColor(true);
    f.label.SetParentFont(true);
    f.group.SetFontColor(0xFFFFFF);

    // A memory DC stands in for the control's DC; the colour message sets its background and text
    // colours and returns the brush.
    HDC dc = CreateCompatibleDC(nullptr);
    struct Case {
        tk::Control* c;
        UINT msg;
        COLORREF bg, fg;
    };
    // The read-only edit has no colours of its own and, as read-only edits do, asks with
    // WM_CTLCOLORSTATIC, so it gets the window colour and text colour 0.
    const std::vector<Case> cases = {
        {&f.edit, WM_CTLCOLOREDIT, 0x102030, 0x0000FF},
        {&f.label, WM_CTLCOLORSTATIC, 0x000001, 0xFFFFFF},  // takes the group's colours
        {&f.readOnly, WM_CTLCOLORSTATIC, GetSysColor(COLOR_WINDOW), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::string(c.c->Name().begin(), c.c->Name().end()));
        HWND h = WindowHandle(*c.c);
        // Sent to the parent, which answers colour messages for its children.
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
    // A negative lfHeight gives the character height, so size 11 maps to -11.
    EXPECT_EQ(lf.lfHeight, -11);
    EXPECT_EQ(lf.lfWeight, FW_BOLD);
}

// The colour of a pixel inside the button's border, after it was painted.
COLORREF ButtonPixel(HWND h) {
    // Invalidating and UpdateWindow make the paint happen before the read; (4,4) lies inside the
    // button's border.
    InvalidateRect(h, nullptr, TRUE);
    UpdateWindow(h);
    HDC dc = GetDC(h);
    COLORREF c = GetPixel(dc, 4, 4);
    ReleaseDC(h, dc);
    return c;
}

TEST_F(Binding, GradientButtonShowsTheColoursOfItsState) {
    AllKinds f;
    // With no caption, the pixel at 4,4 shows only the fill.
    f.gradient.SetCaption(L"");
    // With from and to equal the gradient is one colour, so any pixel inside gives that state's
    // colour.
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
    // GetPixel reads what is on screen, so the form is brought to the front first.
    SetForegroundWindow(WindowHandle(f));
    tk::win::ProcessMessages();
    HWND h = WindowHandle(f.gradient);
    EXPECT_EQ(ButtonPixel(h), 0x0000C0u);
    // A mouse move over the button makes it hot.
    SendMessageW(h, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(ButtonPixel(h), 0x00C000u);
    // BM_SETSTATE TRUE shows it pressed; it is released before the mouse leaves so the normal
    // colour returns rather than the hot or pressed one.
    SendMessageW(h, BM_SETSTATE, TRUE, 0);
    EXPECT_EQ(ButtonPixel(h), 0xC00000u);
    SendMessageW(h, BM_SETSTATE, FALSE, 0);
    SendMessageW(h, WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(ButtonPixel(h), 0x0000C0u);
    // Disabling repaints in the disabled colour.
    f.gradient.SetEnabled(false);
    EXPECT_EQ(ButtonPixel(h), 0x808080u);
}

// Dialog-bordered form: OK is the default with mrOk, Cancel the cancel button with mrCancel; the
// modal and Enter/Esc tests depend on these four settings.
struct Dialog : tk::Form {
    Dialog() : tk::Form(L"Dialog") {
        SetCaption(L"Dialog");
        SetBorderStyle(tk::TBorderStyle::Dialog);
        SetBounds(200, 200, 300, 150);
        edit.SetBounds(10, 10, 100, 21);
        ok.SetCaption(L"OK");
        ok.modalResult = tk::mrOk;
        ok.isDefault = true;
        ok.SetBounds(10, 50, 75, 25);
        cancel.SetCaption(L"Cancel");
        cancel.isCancel = true;
        cancel.modalResult = tk::mrCancel;
        cancel.SetBounds(100, 50, 75, 25);
    }
    tk::Edit edit{L"edit", this};
    tk::Button ok{L"ok", this};
    tk::Button cancel{L"cancel", this};
};

TEST_F(Binding, ModalFormEndsOnModalResultAndOnTheCloseBox) {
    AllKinds owner;
    tk::win::CreateFormWindows(owner);
    owner.Show();
    Dialog d;
    bool ownerDisabledMeanwhile = false;
    int shows = 0;
    d.onShow = [&] { ++shows; };

    // A button with a modal result ends the loop; the timer ticks inside the modal loop.
    Later click(30, [&] {
        // Read inside the modal loop, where the owner must be disabled.
        ownerDisabledMeanwhile = !IsWindowEnabled(WindowHandle(owner));
        // Sent, not posted, so the click sets the modal result within this tick.
        SendMessageW(WindowHandle(d.ok), BM_CLICK, 0, 0);
    });
    EXPECT_EQ(d.ShowModal(), tk::mrOk);
    EXPECT_TRUE(ownerDisabledMeanwhile);
    EXPECT_TRUE(IsWindowEnabled(WindowHandle(owner)));
    EXPECT_FALSE(IsWindowVisible(WindowHandle(d)));
    EXPECT_FALSE(d.Visible());
    // onShow runs once per ShowModal; it reaches 2 after the second run.
    EXPECT_EQ(shows, 1);

    // The close box asks onClose; a refusal keeps the dialog, the next close ends it with mrCancel.
    int closes = 0;
    // The first close is refused with None; the second leaves the action as is and the loop ends
    // with mrCancel.
    d.onClose = [&](tk::TCloseAction& a) {
        if (++closes == 1) a = tk::TCloseAction::None;
    };
    tk::Timer closer(L"closer");
    closer.SetInterval(30);
    // Posts WM_CLOSE every 30 ms until two closes were seen, so each close goes through the modal
    // loop's queue.
    closer.onTimer = [&] {
        if (closes >= 2) return;
        PostMessageW(WindowHandle(d), WM_CLOSE, 0, 0);
    };
    EXPECT_EQ(d.ShowModal(), tk::mrCancel);
    // Stops ticks that would post WM_CLOSE after the loop ended.
    closer.SetEnabled(false);
    EXPECT_EQ(closes, 2);
    EXPECT_EQ(shows, 2);
}

// A hook procedure has no user data, so it records into this global.
std::vector<HWND> gActivated;

// Each activating WM_ACTIVATE (anything but WA_INACTIVE) delivered on the thread appends its
// window; every call goes on down the chain.
LRESULT CALLBACK RecordActivation(int code, WPARAM wp, LPARAM lp) {
    const auto* m = reinterpret_cast<const CWPSTRUCT*>(lp);
    if (code == HC_ACTION && m->message == WM_ACTIVATE && LOWORD(m->wParam) != WA_INACTIVE) gActivated.push_back(m->hwnd);
    return CallNextHookEx(nullptr, code, wp, lp);
}

TEST_F(Binding, ANestedModalFormGivesActivationBackToTheFormBelow) {
    AllKinds owner;
    // Made the main form for this test only; cleared after outer's loop.
    tk::Application::Instance().SetMainForm(&owner);
    tk::win::CreateFormWindows(owner);
    owner.Show();
    Dialog outer, inner;
    inner.SetCaption(L"Inner");
    inner.SetBounds(250, 250, 300, 150);
    // Outer puts the focus on its edit each time it shows, which the focus check expects.
    outer.onShow = [&] { outer.SetFocus(&outer.edit); };
    HWND foreground = nullptr, active = nullptr, focus = nullptr;
    bool innerOnTop = false, outerAboveOwner = false;
    std::vector<HWND> activatedWhileClosing;
    // Runs in outer's modal loop; close, a local here, ticks in inner's loop and lives until
    // inner.ShowModal returns.
    Later open(30, [&] {
        Later close(30, [&] {
            innerOnTop = GetForegroundWindow() == WindowHandle(inner) && Above(WindowHandle(inner), WindowHandle(outer));
            // Cleared right before the click so only activations from closing inner remain.
            gActivated.clear();
            SendMessageW(WindowHandle(inner.ok), BM_CLICK, 0, 0);
        });
        // Hooks this thread's window procedures for as long as inner is up.
        HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROC, RecordActivation, nullptr, GetCurrentThreadId());
        inner.ShowModal();
        UnhookWindowsHookEx(hook);
        // Copied before anything else here could activate a window.
        activatedWhileClosing = gActivated;
        foreground = GetForegroundWindow();
        active = GetActiveWindow();
        focus = GetFocus();
        outerAboveOwner = Above(WindowHandle(outer), WindowHandle(owner));
        // Ends outer's loop from inside it, so outer.ShowModal returns mrOk.
        outer.SetModalResult(tk::mrOk);
    });
    EXPECT_EQ(outer.ShowModal(), tk::mrOk);
    tk::Application::Instance().SetMainForm(nullptr);
    EXPECT_TRUE(innerOnTop);
    EXPECT_EQ(foreground, WindowHandle(outer));
    EXPECT_EQ(active, WindowHandle(outer));
    EXPECT_EQ(focus, WindowHandle(outer.edit));
    EXPECT_TRUE(outerAboveOwner);
    // Exactly one activation, outer's; the owner is not activated in between.
    EXPECT_EQ(activatedWhileClosing, std::vector<HWND>{WindowHandle(outer)}) << "no other window is activated on the way";
}

TEST_F(Binding, EnterPressesTheDefaultButtonAndEscTheCancelButton) {
    Dialog d;
    int oks = 0, cancels = 0;
    d.ok.onClick = [&] { ++oks; };
    d.cancel.onClick = [&] { ++cancels; };
    // Posted to the focused edit, so Enter in a child must reach the default button.
    Later enter(30, [&] { PostMessageW(WindowHandle(d.edit), WM_KEYDOWN, VK_RETURN, 0); });
    EXPECT_EQ(d.ShowModal(), tk::mrOk);
    EXPECT_EQ(oks, 1);
    // The same dialog runs modal again and Esc ends it through the cancel button.
    Later esc(30, [&] { PostMessageW(WindowHandle(d.edit), WM_KEYDOWN, VK_ESCAPE, 0); });
    EXPECT_EQ(d.ShowModal(), tk::mrCancel);
    EXPECT_EQ(cancels, 1);
}

// A form whose captions mark access letters, as a dialog of the program would.
struct Lettered : tk::Form {
    // The & marks each access letter; off is disabled and j2000 starts checked.
    Lettered() : tk::Form(L"Lettered") {
        SetCaption(L"Lettered");
        SetBounds(150, 150, 400, 260);
        hostLabel.SetCaption(L"&Host:");
        hostLabel.SetBounds(10, 12, 40, 16);
        host.SetText(L"localhost");
        host.SetBounds(60, 10, 120, 21);
        use.SetCaption(L"&Use");
        use.SetBounds(10, 40, 80, 17);
        frame.SetCaption(L"&Frame");
        frame.SetBounds(10, 65, 200, 60);
        j2000.SetCaption(L"J&2000");
        j2000.SetBounds(10, 20, 80, 17);
        j2000.SetChecked(true);
        jnow.SetCaption(L"J&NOW");
        jnow.SetBounds(100, 20, 80, 17);
        apply.SetCaption(L"&Apply");
        apply.SetBounds(10, 140, 75, 25);
        off.SetCaption(L"&Off");
        off.SetBounds(100, 140, 75, 25);
        off.SetEnabled(false);
    }
    tk::Label hostLabel{L"hostLabel", this};
    tk::Edit host{L"host", this};
    tk::CheckBox use{L"use", this};
    tk::GroupBox frame{L"frame", this};
    tk::RadioButton j2000{L"j2000", &frame};
    tk::RadioButton jnow{L"jnow", &frame};
    tk::Button apply{L"apply", this};
    tk::Button off{L"off", this};
};

TEST_F(Binding, AccessLettersAnswerAsInTheSystemsDialogs) {
    Lettered f;
    tk::win::CreateFormWindows(f);
    f.Show();
    int applies = 0, offs = 0;
    f.apply.onClick = [&] { ++applies; };
    f.off.onClick = [&] { ++offs; };
    // Cases share one form and run in order: case 2 checks use, case 3 moves the choice to jnow,
    // so case 5 expects jnow as the checked radio button.
    const struct {
        const char* what;
        tk::Control* focus;
        std::initializer_list<WORD> press;
        std::function<void()> check;
    } cases[] = {
        {"a letter alone in an edit is text", &f.host, {'U'},
         [&] {
             EXPECT_NE(f.host.Text().find(L'u'), std::wstring::npos);
             EXPECT_FALSE(f.use.Checked());
         }},
        {"Alt+letter clicks a check box", &f.host, {VK_MENU, 'U'},
         [&] {
             EXPECT_TRUE(f.use.Checked());
             EXPECT_EQ(GetFocus(), WindowHandle(f.use));
         }},
        {"a letter alone on a check box clicks a radio button", &f.use, {'N'},
         [&] {
             EXPECT_TRUE(f.jnow.Checked());
             EXPECT_FALSE(f.j2000.Checked());
             EXPECT_EQ(GetFocus(), WindowHandle(f.jnow));
         }},
        {"a label leads to the edit after it", &f.use, {VK_MENU, 'H'},
         [&] { EXPECT_EQ(GetFocus(), WindowHandle(f.host)); }},
        {"a group box leads to its checked radio button", &f.host, {VK_MENU, 'F'},
         [&] { EXPECT_EQ(GetFocus(), WindowHandle(f.jnow)); }},
        {"Alt+letter presses a button", &f.host, {VK_MENU, 'A'}, [&] { EXPECT_EQ(applies, 1); }},
        {"a disabled button does not answer", &f.use, {VK_MENU, 'O'},
         [&] {
             EXPECT_EQ(offs, 0);
             EXPECT_EQ(GetFocus(), WindowHandle(f.use));
         }},
    };
    // Sets the focus, lets it settle for 30 ms, presses the keys, lets 100 ms of messages run,
    // then checks.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        f.SetFocus(c.focus);
        PumpFor(30);
        wingui::PressKeys(c.press);
        PumpFor(100);
        c.check();
    }
}

TEST_F(Binding, TabFollowsTheCreationOrderOfTabStops) {
    AllKinds f;
    tk::win::CreateFormWindows(f);
    f.Show();
    f.SetFocus(&f.edit);
    EXPECT_EQ(GetFocus(), WindowHandle(f.edit));
    EXPECT_EQ(f.ActiveControl(), &f.edit);
    // The read-only edit is no tab stop: Tab goes on to the spin edit.
    PostMessageW(WindowHandle(f.edit), WM_KEYDOWN, VK_TAB, 0);
    tk::win::ProcessMessages();
    EXPECT_EQ(GetFocus(), WindowHandle(f.spin));
    EXPECT_EQ(f.ActiveControl(), &f.spin);
    PostMessageW(WindowHandle(f.spin), WM_KEYDOWN, VK_TAB, 0);
    tk::win::ProcessMessages();
    // The combo is a drop-down, whose own child edit takes the focus, so the focused window's
    // parent is the combo.
    EXPECT_EQ(tk::win::ControlFromHandle(GetParent(GetFocus())), &f.combo);
}

TEST_F(Binding, AnExceptionInAHandlerReachesTheApplicationHandler) {
    AllKinds f;
    tk::win::CreateFormWindows(f);
    f.Show();
    std::vector<std::wstring> seen;
    tk::Control* sender = nullptr;
    // Receives the sender and the exception for each one a handler throws; the fixture clears it
    // afterwards.
    tk::Application::Instance().onException = [&](tk::Control* s, const std::exception& e) {
        sender = s;
        seen.push_back(ExceptionClassName(e) + L": " + ExceptionMessage(e));
    };
    int clicks = 0;
    f.button.onClick = [&] {
        // Throws on the first click only, so the second click shows the program goes on.
        if (++clicks == 1) throw EConvertError(L"'x' is not a valid integer value");
    };
    // The exception leaves onClick inside the window procedure; the binding hands it to
    // onException with the button as sender, and SendMessageW returns normally.
    SendMessageW(WindowHandle(f.button), BM_CLICK, 0, 0);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], L"EConvertError: 'x' is not a valid integer value");
    EXPECT_EQ(sender, &f.button);
    // The program goes on: the next click runs normally; an EAbort is silent.
    SendMessageW(WindowHandle(f.button), BM_CLICK, 0, 0);
    EXPECT_EQ(clicks, 2);
    f.button.onClick = [] { throw EAbort(L""); };
    SendMessageW(WindowHandle(f.button), BM_CLICK, 0, 0);
    // The EAbort did not reach onException: seen still holds one entry.
    EXPECT_EQ(seen.size(), 1u);

    // Timer ticks go the same way.
    tk::Timer t(L"t");
    t.SetInterval(10);
    t.onTimer = [&] {
        // Disabled before throwing so only one tick reports; 150 ms of pumping leaves room for the
        // 10 ms tick.
        t.SetEnabled(false);
        throw ERangeError(L"tick");
    };
    PumpFor(150);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1], L"ERangeError: tick");
}

TEST_F(Binding, TimersFollowEnabledAndIntervalAndStopWhenGone) {
    int ticks = 0;
    // The new timer ticks with no SetEnabled(true) call; an interval is all it needs here.
    auto t = std::make_unique<tk::Timer>(L"t");
    t->SetInterval(20);
    t->onTimer = [&] { ++ticks; };
    PumpFor(200);
    // At 20 ms, 200 ms allows about ten ticks; the check asks only for more than two.
    EXPECT_GT(ticks, 2);
    t->SetEnabled(false);
    int stopped = ticks;
    PumpFor(100);
    EXPECT_EQ(ticks, stopped);
    t->SetInterval(10);
    EXPECT_EQ(ticks, stopped) << "an interval change does not start a disabled timer";
    t->SetEnabled(true);
    PumpFor(100);
    EXPECT_GT(ticks, stopped);
    // A tick queued for a timer that is gone finds nothing.
    Sleep(50);
    t.reset();
    PumpFor(50);
    // The test passes by reaching here.
    SUCCEED();
}

TEST_F(Binding, AlignedControlsFollowTheClientArea) {
    tk::Form f(L"aligned");
    f.SetBounds(50, 50, 400, 300);
    // Panels are created in the order top, b1, b2, client; client is last, which the z-order check
    // relies on.
    tk::Panel top(L"top", &f), bottom1(L"b1", &f), bottom2(L"b2", &f), client(L"client", &f);
    top.SetBounds(0, 0, 10, 10);
    bottom1.SetBounds(0, 200, 10, 22);
    bottom2.SetBounds(0, 250, 10, 22);
    // Top and bottom alignment keep each panel's own height: top 10 high, both bottoms 22.
    top.SetAlign(tk::TAlign::Top);
    bottom1.SetAlign(tk::TAlign::Bottom);
    bottom2.SetAlign(tk::TAlign::Bottom);
    client.SetAlign(tk::TAlign::Client);
    int resizes = 0;
    f.onResize = [&] { ++resizes; };
    tk::win::CreateFormWindows(f);
    f.Show();
    const int w = f.ClientWidth(), h = f.ClientHeight();
    EXPECT_EQ(top.Width(), w);
    // b2 started lower (250 against 200), so it takes the bottom edge at h-22 and b1 sits above it
    // at h-44.
    EXPECT_EQ(bottom2.Top(), h - 22) << "the lower one stays lowest";
    EXPECT_EQ(bottom1.Top(), h - 44);
    EXPECT_EQ(client.Top(), 10);
    // client fills from below top to above b1, from 10 to h-44, so its height is h-54.
    EXPECT_EQ(client.Height(), h - 54);
    EXPECT_EQ(client.Width(), w);

    // Widening the form by 100 widens the client area by 100, since the frame does not change.
    f.SetWidth(500);
    tk::win::ProcessMessages();
    EXPECT_EQ(f.ClientWidth(), w + 100);
    EXPECT_EQ(client.Width(), w + 100);
    RECT r;
    GetClientRect(WindowHandle(client), &r);
    EXPECT_EQ(r.right, w + 100);
    EXPECT_GT(resizes, 0);
    // A hidden bottom control gives its room to the client.
    bottom1.Hide();
    // With b1 gone the client reaches down to b2: h-22-10 = h-32.
    EXPECT_EQ(client.Height(), h - 32);

    // Later controls lie above earlier ones; BringToFront puts one on top.
    EXPECT_EQ(GetWindow(WindowHandle(f), GW_CHILD), WindowHandle(client));
    // GW_CHILD returns the top of the z-order; client, created last, is there until top is brought
    // forward.
    top.BringToFront();
    EXPECT_EQ(GetWindow(WindowHandle(f), GW_CHILD), WindowHandle(top));
}

TEST_F(Binding, ToolBarAndHtmlViewTakeTheMouseAsTheirSettingsSay) {
    AllKinds f;
    std::wstring lines;
    // Forty lines make the content taller than the view's 60 pixels so it can scroll.
    for (int i = 0; i < 40; ++i) lines += L"line<br>";
    f.html.LoadFromString(lines);
    tk::win::CreateFormWindows(f);
    f.Show();
    int enters = 0;
    f.toolbar.onMouseEnter = [&] { ++enters; };
    HWND tb = WindowHandle(f.toolbar);
    // Two moves inside the toolbar count as one entry.
    SendMessageW(tb, WM_MOUSEMOVE, 0, MAKELPARAM(3, 3));
    SendMessageW(tb, WM_MOUSEMOVE, 0, MAKELPARAM(4, 3));
    EXPECT_EQ(enters, 1);
    // After WM_MOUSELEAVE the next move is a new entry.
    SendMessageW(tb, WM_MOUSELEAVE, 0, 0);
    SendMessageW(tb, WM_MOUSEMOVE, 0, MAKELPARAM(3, 3));
    EXPECT_EQ(enters, 2);

    HWND hv = WindowHandle(f.html);
    // A negative wheel delta scrolls down, away from offset 0.
    SendMessageW(hv, WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), 0);
    EXPECT_GT(f.html.ScrollOffset(), 0);
    SendMessageW(hv, WM_KEYDOWN, VK_HOME, 0);
    EXPECT_EQ(f.html.ScrollOffset(), 0);
    // With acceptsInput off neither the wheel nor End moves the view from 0.
    f.html.acceptsInput = false;
    SendMessageW(hv, WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), 0);
    SendMessageW(hv, WM_KEYDOWN, VK_END, 0);
    EXPECT_EQ(f.html.ScrollOffset(), 0);
}

TEST_F(Binding, FormMessagesReachTheFormsHooks) {
    tk::Form f(L"hooks");
    f.SetBounds(50, 50, 400, 300);
    std::vector<std::string> seen;
    int hit = -1;
    // The hook gets the hit-test code from WM_NCLBUTTONDOWN's wParam.
    f.messages.onNcLButtonDown = [&](int h) { hit = h; };
    // The limits the hook writes end up in MINMAXINFO's track sizes, checked here for the minimum
    // width and maximum height.
    f.messages.onGetMinMaxInfo = [&](int& minW, int& minH, int& maxW, int& maxH) {
        minW = 520;
        minH = 660;
        maxW = 700;
        maxH = 840;
    };
    f.messages.onEnterSizeMove = [&] { seen.push_back("enter"); };
    f.messages.onExitSizeMove = [&] { seen.push_back("exit"); };
    f.messages.onMove = [&] { seen.push_back("move"); };
    int paints = 0;
    f.onPaint = [&] { ++paints; };
    tk::win::CreateFormWindows(f);
    f.Show();
    HWND h = WindowHandle(f);

    MINMAXINFO mm{};
    // mm starts zeroed; the form's handler writes the hook's numbers into it.
    SendMessageW(h, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mm));
    EXPECT_EQ(mm.ptMinTrackSize.x, 520);
    EXPECT_EQ(mm.ptMaxTrackSize.y, 840);
    SendMessageW(h, WM_NCLBUTTONDOWN, HTBORDER, 0);
    EXPECT_EQ(hit, HTBORDER);

    seen.clear();
    // The begin and end of a move loop are sent by hand around a SetWindowPos move, which sends
    // WM_MOVE; at least enter, one move and exit are expected, with enter first and exit last.
    SendMessageW(h, WM_ENTERSIZEMOVE, 0, 0);
    SetWindowPos(h, nullptr, 80, 90, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageW(h, WM_EXITSIZEMOVE, 0, 0);
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen.front(), "enter");
    EXPECT_EQ(seen.back(), "exit");
    // The model's position follows the window's move to 80,90.
    EXPECT_EQ(f.Left(), 80);
    EXPECT_EQ(f.Top(), 90);

    // Show has painted already, so the count starts over; one invalidate and UpdateWindow give
    // exactly one onPaint.
    paints = 0;
    InvalidateRect(h, nullptr, TRUE);
    UpdateWindow(h);
    EXPECT_EQ(paints, 1);
}

// ---- menu ---------------------------------------------------------------------------------------

struct MenuForm : tk::Form {
    // The menu is attached before windows are made; every item except sep gets a painter that
    // records its name and fills its rectangle.
    MenuForm() : tk::Form(L"MenuForm") {
        SetCaption(L"Menu");
        SetBounds(100, 100, 600, 300);
        SetMenu(&menu);
        for (tk::MenuItem* m : {&exitItem, &options, &optA, &optB, &hidden, &blank})
            m->onDrawItem = [this, m](tk::Canvas& c, const TRect& r, bool) {
                drawn.push_back(m->Name());
                c.FillRect(r, 0x00FF00);
            };
        // Hidden from the start, so the bar holds exit, options and blank.
        hidden.SetVisible(false);
    }
    tk::MainMenu menu{L"menu"};
    tk::MenuItem exitItem{L"exit", L"E&xit", &menu};
    tk::MenuItem options{L"options", L"Options", &menu};
    // "&&" is stored as written and stands for a literal ampersand in the caption.
    tk::MenuItem optA{L"optA", L"Display Ini Path && File Names", &options};
    // A "-" caption becomes a separator, which is not owner-drawn.
    tk::MenuItem sep{L"sep", L"-", &options};
    tk::MenuItem optB{L"optB", L"Use Bright Bold Text", &options};
    tk::MenuItem hidden{L"hidden", L"Hidden", &menu};
    // A one-space caption still makes an item, and it is painted.
    tk::MenuItem blank{L"blank", L" ", &menu};
    // Names in the order the painters ran; an item drawn twice appears twice.
    std::vector<std::wstring> drawn;
};

TEST_F(Binding, MenuBarIsOwnerDrawnAndFollowsTheItems) {
    MenuForm f;
    tk::win::CreateFormWindows(f);
    f.Show();
    HMENU bar = tk::win::MenuHandle(f);
    ASSERT_TRUE(bar);
    EXPECT_EQ(GetMenu(WindowHandle(f)), bar);
    // exit, options and blank; hidden is skipped.
    EXPECT_EQ(GetMenuItemCount(bar), 3) << "the hidden item is left out";
    EXPECT_EQ(GetMenuState(bar, 0, MF_BYPOSITION) & MF_OWNERDRAW, static_cast<UINT>(MF_OWNERDRAW));
    HMENU sub = GetSubMenu(bar, 1);
    ASSERT_TRUE(sub);
    // optA, sep and optB, with sep at position 1.
    EXPECT_EQ(GetMenuItemCount(sub), 3);
    EXPECT_EQ(GetMenuState(sub, 1, MF_BYPOSITION) & MF_SEPARATOR, static_cast<UINT>(MF_SEPARATOR));
    EXPECT_EQ(GetMenuState(sub, 1, MF_BYPOSITION) & MF_OWNERDRAW, 0u);

    // Painting the bar asks each item's painter.
    DrawMenuBar(WindowHandle(f));
    // The menu bar lies in the frame, so RDW_FRAME is needed to repaint it; the owner-drawn items
    // then call their painters.
    RedrawWindow(WindowHandle(f), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    tk::win::ProcessMessages();
    // Tells whether the name appears in drawn at all.
    auto drawnOnce = [&](const wchar_t* n) { return std::find(f.drawn.begin(), f.drawn.end(), n) != f.drawn.end(); };
    EXPECT_TRUE(drawnOnce(L"exit"));
    EXPECT_TRUE(drawnOnce(L"options"));
    EXPECT_TRUE(drawnOnce(L"blank"));
    EXPECT_FALSE(drawnOnce(L"hidden"));

    // The menu command clicks the item.
    int exits = 0;
    f.exitItem.onClick = [&] { ++exits; };
    // Position 0 is exit; WM_COMMAND with its ID runs its onClick.
    SendMessageW(WindowHandle(f), WM_COMMAND, MAKEWPARAM(GetMenuItemID(bar, 0), 0), 0);
    EXPECT_EQ(exits, 1);

    // Check marks from code change the item's state; visibility rebuilds the bar.
    f.optB.SetChecked(true);
    // The handle is fetched again each time since visibility changes rebuild the bar; position 2
    // of the Options submenu is optB.
    EXPECT_TRUE(GetMenuState(GetSubMenu(tk::win::MenuHandle(f), 1), 2, MF_BYPOSITION) & MF_CHECKED);
    // Showing hidden gives 4 items; hiding options then gives 3.
    f.hidden.SetVisible(true);
    EXPECT_EQ(GetMenuItemCount(tk::win::MenuHandle(f)), 4);
    f.options.SetVisible(false);
    EXPECT_EQ(GetMenuItemCount(tk::win::MenuHandle(f)), 3);
    // Captions are kept for the system (screen readers): "&&" stays as stored.
    wchar_t text[64] = {};
    GetMenuStringW(tk::win::MenuHandle(f), 0, text, 64, MF_BYPOSITION);
    // Position 0 is exit, whose caption keeps its &.
    EXPECT_STREQ(text, L"E&xit");
}

TEST_F(Binding, MenuBarBackgroundFillsTheBarRightOfTheLastItem) {
    MenuForm f;
    for (tk::MenuItem* m : {&f.exitItem, &f.options, &f.blank}) m->onDrawItem = nullptr;
    tk::win::CreateFormWindows(f);
    f.Show();
    const TColor colour = 0x563412;
    // Sets the brush the menu uses as its background, read back through MENUINFO.
    tk::win::SetMenuBarBackground(f, colour);
    HWND h = WindowHandle(f);
    MENUINFO mi{};
    mi.cbSize = sizeof(mi);
    mi.fMask = MIM_BACKGROUND;
    ASSERT_TRUE(GetMenuInfo(tk::win::MenuHandle(f), &mi));
    ASSERT_TRUE(mi.hbrBack);
    LOGBRUSH lb{};
    GetObjectW(mi.hbrBack, sizeof(lb), &lb);
    EXPECT_EQ(lb.lbColor, static_cast<COLORREF>(colour));

    SetForegroundWindow(h);
    // The bar lies in the frame, so RDW_FRAME repaints it; the pump lets painting finish before
    // the pixel is read.
    RedrawWindow(h, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
    PumpFor(100);
    RECT last;
    int n = GetMenuItemCount(tk::win::MenuHandle(f));
    ASSERT_TRUE(GetMenuItemRect(h, tk::win::MenuHandle(f), static_cast<UINT>(n - 1), &last));
    RECT wr;
    GetWindowRect(h, &wr);
    HDC dc = GetWindowDC(h);
    // GetMenuItemRect gives screen coordinates while GetWindowDC draws from the window's top-left
    // corner, so the window's origin is subtracted; the point lies 40 pixels right of the last
    // item, halfway down it.
    const int y = (last.top + last.bottom) / 2 - wr.top;
    const int x = last.right + 40 - wr.left;
    // The point must fall within the window, or the read says nothing about the bar.
    ASSERT_LT(x, wr.right - wr.left);
    COLORREF pixel = GetPixel(dc, x, y);
    ReleaseDC(h, dc);
    EXPECT_EQ(pixel, static_cast<COLORREF>(colour)) << std::hex << pixel;

    // Setting the same colour again (the main window does so on every paint) changes nothing.
    tk::win::SetMenuBarBackground(f, colour);
    GetMenuInfo(tk::win::MenuHandle(f), &mi);
    LOGBRUSH again{};
    GetObjectW(mi.hbrBack, sizeof(again), &again);
    EXPECT_EQ(again.lbColor, static_cast<COLORREF>(colour));
}

TEST_F(Binding, HourglassCursorWhileTheApplicationSaysSo) {
    AllKinds f;
    tk::win::CreateFormWindows(f);
    f.Show();
    HWND h = WindowHandle(f.panel);
    // While the application shows the hourglass, WM_SETCURSOR over a client area is answered TRUE
    // with the wait cursor set.
    tk::Application::Instance().SetCursor(tk::Application::Cursor::HourGlass);
    EXPECT_EQ(SendMessageW(h, WM_SETCURSOR, reinterpret_cast<WPARAM>(h), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)), TRUE);
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_WAIT));
    tk::Application::Instance().SetCursor(tk::Application::Cursor::Default);
    // Back at Default the binding answers FALSE.
    EXPECT_EQ(SendMessageW(h, WM_SETCURSOR, reinterpret_cast<WPARAM>(h), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)), FALSE);
}

TEST_F(Binding, DestroyingControlsDestroysTheirWindows) {
    auto f = std::make_unique<AllKinds>();
    tk::win::CreateFormWindows(*f);
    f->Show();
    HWND form = WindowHandle(*f), edit = WindowHandle(f->edit);
    // Added after the form's windows exist, so it has none yet.
    auto extra = std::make_unique<tk::Button>(L"extra", &f->panel);
    EXPECT_FALSE(WindowHandle(*extra)) << "a control added later has no window until the form's are made again";
    // A second CreateFormWindows makes only the missing windows; the form keeps its handle.
    tk::win::CreateFormWindows(*f);
    EXPECT_TRUE(WindowHandle(*extra));
    EXPECT_EQ(WindowHandle(*f), form);
    // Destroys the form's window together with its children's.
    tk::win::DestroyFormWindows(*f);
    EXPECT_FALSE(IsWindow(form));
    EXPECT_FALSE(IsWindow(edit));
    tk::win::CreateFormWindows(*f);
    HWND button = WindowHandle(*extra);
    ASSERT_TRUE(button);
    // Destroying a control object destroys its window.
    extra.reset();
    EXPECT_FALSE(IsWindow(button));
    // Handles are taken afresh because the windows were made again; dropping the form destroys
    // them all.
    edit = WindowHandle(f->edit);
    form = WindowHandle(*f);
    f.reset();
    EXPECT_FALSE(IsWindow(edit));
    EXPECT_FALSE(IsWindow(form));
}

}  // namespace

// A combo box's text is shown in its own colours once the focus has moved on: the selection made
// when the focus came in does not stay painted.
TEST_F(Binding, ComboTextIsNotShownSelectedAfterTheFocusLeaves) {
    struct ComboForm : tk::Form {
        ComboForm() : tk::Form(L"ComboForm") {
            SetCaption(L"Combo");
            SetBounds(100, 100, 200, 120);
            edit.SetBounds(10, 10, 60, 21);
            // Black background and font colour 0x0000FF; any pixel with notable green or blue is
            // neither, which is what the scan counts as other.
            combo.SetColor(clBlack);
            combo.SetFontColor(0x0000FF);
            combo.SetItems({L"1", L"8", L"9"});
            combo.SetText(L"8");
            combo.SetBounds(10, 40, 33, 21);
        }
        tk::Edit edit{L"edit", this};
        tk::ComboBox combo{L"combo", this};
    } f;
    tk::win::CreateFormWindows(f);
    f.Show();
    // The form must be in front for the focus changes and for GetPixel to read what is shown.
    SetForegroundWindow(WindowHandle(f));
    // The focus enters the combo, which selects its text, then moves on to the edit.
    SetFocus(WindowHandle(f.combo));
    tk::win::ProcessMessages();
    SetFocus(WindowHandle(f.edit));
    tk::win::ProcessMessages();

    COMBOBOXINFO ci{};
    ci.cbSize = sizeof(ci);
    ASSERT_TRUE(GetComboBoxInfo(WindowHandle(f.combo), &ci));
    // The combo's child edit, where the text is painted.
    HWND h = ci.hwndItem;
    // Forces a repaint now, in the state after the focus left.
    InvalidateRect(h, nullptr, TRUE);
    UpdateWindow(h);
    RECT r;
    GetClientRect(h, &r);
    HDC dc = GetDC(h);
    int glyph = 0, other = 0;
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) {
            // Black, red or the shades between them where the strokes are smoothed.
            COLORREF c = GetPixel(dc, x, y);
            // Green or blue above 0x40 counts as other; failing that, red above 0x80 counts as a
            // glyph pixel; darker pixels are background or smoothing.
            if (GetGValue(c) > 0x40 || GetBValue(c) > 0x40) ++other;
            else if (GetRValue(c) > 0x80) ++glyph;
        }
    }
    ReleaseDC(h, dc);
    EXPECT_GT(glyph, 0) << "the digit in the font colour";
    EXPECT_EQ(other, 0) << "pixels in neither the control's colour nor its font colour";
}
