// The Windows binding under Wine, at the level of whole windows: exceptions out of handlers,
// timers, aligned controls, the mouse on tool bars and HTML views, the form's own messages, the
// owner-drawn menu bar, the hourglass cursor, destroying windows, and a combo box's text.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "BindingFixture.h"
#include "toolkit/Exceptions.h"

namespace {

using bindingtest::AllKinds;
using bindingtest::Binding;
using bindingtest::PumpFor;
using tk::win::WindowHandle;

TEST_F(Binding, AnExceptionInAHandlerReachesTheApplicationHandler) {
    AllKinds f;
    tk::win::CreateFormWindows(f);
    f.Show();
    std::vector<std::wstring> seen;
    tk::Control* sender = nullptr;
    tk::Application::Instance().onException = [&](tk::Control* s, const std::exception& e) {
        sender = s;
        seen.push_back(ExceptionClassName(e) + L": " + ExceptionMessage(e));
    };
    int clicks = 0;
    f.button.onClick = [&] {
        // Only the first click throws, so the second click shows that the binding keeps
        // dispatching after an exception has been handed to the application handler.
        if (++clicks == 1) throw EConvertError(L"'x' is not a valid integer value");
    };
    SendMessageW(WindowHandle(f.button), BM_CLICK, 0, 0);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], L"EConvertError: 'x' is not a valid integer value");
    // The sender passed to onException is the control whose handler threw, here the button that
    // got BM_CLICK.
    EXPECT_EQ(sender, &f.button);
    // The program goes on: the next click runs normally; an EAbort is silent.
    SendMessageW(WindowHandle(f.button), BM_CLICK, 0, 0);
    EXPECT_EQ(clicks, 2);
    // An EAbort thrown from a handler does not reach onException: seen still holds its single
    // entry after this click.
    f.button.onClick = [] { throw EAbort(L""); };
    SendMessageW(WindowHandle(f.button), BM_CLICK, 0, 0);
    EXPECT_EQ(seen.size(), 1u);

    // Timer ticks go the same way.
    tk::Timer t(L"t");
    t.SetInterval(10);
    t.onTimer = [&] {
        // The handler turns its own timer off before throwing, so the 150 ms pump records only one
        // ERangeError and seen grows from one entry to two.
        t.SetEnabled(false);
        throw ERangeError(L"tick");
    };
    PumpFor(150);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1], L"ERangeError: tick");
}

TEST_F(Binding, TimersFollowEnabledAndIntervalAndStopWhenGone) {
    int ticks = 0;
    // The test expects the new timer to tick without a call to SetEnabled(true), once it has an
    // interval and a handler.
    auto t = std::make_unique<tk::Timer>(L"t");
    t->SetInterval(20);
    t->onTimer = [&] { ++ticks; };
    PumpFor(200);
    // A 20 ms interval over 200 ms could give about ten ticks; asking for more than two leaves
    // room for slow scheduling.
    EXPECT_GT(ticks, 2);
    t->SetEnabled(false);
    int stopped = ticks;
    PumpFor(100);
    EXPECT_EQ(ticks, stopped);
    t->SetInterval(10);
    // No messages are pumped between SetInterval and this check, so it only shows that the
    // interval change does not run the handler directly; the pump after SetEnabled(true) shows
    // ticking resume.
    EXPECT_EQ(ticks, stopped) << "an interval change does not start a disabled timer";
    t->SetEnabled(true);
    PumpFor(100);
    EXPECT_GT(ticks, stopped);
    // A tick queued for a timer that is gone finds nothing.
    Sleep(50);
    t.reset();
    PumpFor(50);
    SUCCEED();
}

TEST_F(Binding, AlignedControlsFollowTheClientArea) {
    tk::Form f(L"aligned");
    f.SetBounds(50, 50, 400, 300);
    tk::Panel top(L"top", &f), bottom1(L"b1", &f), bottom2(L"b2", &f), client(L"client", &f);
    top.SetBounds(0, 0, 10, 10);
    bottom1.SetBounds(0, 200, 10, 22);
    bottom2.SetBounds(0, 250, 10, 22);
    // Top takes the upper 10 pixels, the two bottom panels stack upward from the bottom edge, and
    // client takes what remains.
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
    // bottom2 started lower (Top 250 against 200), so it sits against the bottom edge with bottom1
    // above it: bottom2 at h-22, bottom1 at h-44.
    EXPECT_EQ(bottom2.Top(), h - 22) << "the lower one stays lowest";
    EXPECT_EQ(bottom1.Top(), h - 44);
    EXPECT_EQ(client.Top(), 10);
    // Worked: top uses 10 pixels and the bottom panels 22+22, so client starts at 10 and gets
    // h-10-44 = h-54.
    EXPECT_EQ(client.Height(), h - 54);
    EXPECT_EQ(client.Width(), w);

    f.SetWidth(500);
    tk::win::ProcessMessages();
    // Widening the outer bounds by 100 widens the client area by the same 100, since the border
    // widths stay the same.
    EXPECT_EQ(f.ClientWidth(), w + 100);
    EXPECT_EQ(client.Width(), w + 100);
    RECT r;
    // Reads the native child window's size too, so the realignment is seen on the HWND and not
    // only in the toolkit's Width.
    GetClientRect(WindowHandle(client), &r);
    EXPECT_EQ(r.right, w + 100);
    EXPECT_GT(resizes, 0);
    // A hidden bottom control gives its room to the client.
    bottom1.Hide();
    // Hiding bottom1 frees its 22 pixels without any pumping: h-54+22 = h-32.
    EXPECT_EQ(client.Height(), h - 32);

    // Later controls lie above earlier ones; BringToFront puts one on top.
    EXPECT_EQ(GetWindow(WindowHandle(f), GW_CHILD), WindowHandle(client));
    top.BringToFront();
    EXPECT_EQ(GetWindow(WindowHandle(f), GW_CHILD), WindowHandle(top));
}

TEST_F(Binding, ToolBarAndHtmlViewTakeTheMouseAsTheirSettingsSay) {
    AllKinds f;
    std::wstring lines;
    // Forty lines make the content taller than the view, so a wheel notch has room to scroll.
    for (int i = 0; i < 40; ++i) lines += L"line<br>";
    f.html.LoadFromString(lines);
    tk::win::CreateFormWindows(f);
    f.Show();
    int enters = 0;
    f.toolbar.onMouseEnter = [&] { ++enters; };
    HWND tb = WindowHandle(f.toolbar);
    // Two moves inside the tool bar give one enter: only the move that follows no earlier one, or
    // a leave, counts.
    SendMessageW(tb, WM_MOUSEMOVE, 0, MAKELPARAM(3, 3));
    SendMessageW(tb, WM_MOUSEMOVE, 0, MAKELPARAM(4, 3));
    EXPECT_EQ(enters, 1);
    // After WM_MOUSELEAVE the next move counts as a fresh entry, bringing enters to 2.
    SendMessageW(tb, WM_MOUSELEAVE, 0, 0);
    SendMessageW(tb, WM_MOUSEMOVE, 0, MAKELPARAM(3, 3));
    EXPECT_EQ(enters, 2);

    HWND hv = WindowHandle(f.html);
    // A negative wheel delta of one notch scrolls the content down, so the offset becomes
    // positive; VK_HOME then brings it back to 0.
    SendMessageW(hv, WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), 0);
    EXPECT_GT(f.html.ScrollOffset(), 0);
    SendMessageW(hv, WM_KEYDOWN, VK_HOME, 0);
    EXPECT_EQ(f.html.ScrollOffset(), 0);
    // With acceptsInput false, both the wheel and VK_END are ignored and the offset stays 0.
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
    f.messages.onNcLButtonDown = [&](int h) { hit = h; };
    // The hook writes the four limits into its references; the binding copies them into
    // MINMAXINFO, checked below through the minimum width and maximum height.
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
    SendMessageW(h, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mm));
    EXPECT_EQ(mm.ptMinTrackSize.x, 520);
    EXPECT_EQ(mm.ptMaxTrackSize.y, 840);
    SendMessageW(h, WM_NCLBUTTONDOWN, HTBORDER, 0);
    EXPECT_EQ(hit, HTBORDER);

    seen.clear();
    SendMessageW(h, WM_ENTERSIZEMOVE, 0, 0);
    // The move between enter and exit must produce at least one onMove, hence at least three
    // entries with enter first and exit last.
    SetWindowPos(h, nullptr, 80, 90, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageW(h, WM_EXITSIZEMOVE, 0, 0);
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen.front(), "enter");
    EXPECT_EQ(seen.back(), "exit");
    // Left and Top are read back after the native move, so the form's bounds follow SetWindowPos.
    EXPECT_EQ(f.Left(), 80);
    EXPECT_EQ(f.Top(), 90);

    paints = 0;
    // Invalidating the whole client area and calling UpdateWindow sends one WM_PAINT directly,
    // giving exactly one onPaint.
    InvalidateRect(h, nullptr, TRUE);
    UpdateWindow(h);
    EXPECT_EQ(paints, 1);
}

// ---- menu ---------------------------------------------------------------------------------------

struct MenuForm : tk::Form {
    MenuForm() : tk::Form(L"MenuForm") {
        SetCaption(L"Menu");
        SetBounds(100, 100, 600, 300);
        SetMenu(&menu);
        // Every item but sep gets a painter that records the item's name and fills its rectangle
        // green; sep stays a plain separator without owner drawing.
        for (tk::MenuItem* m : {&exitItem, &options, &optA, &optB, &hidden, &blank})
            m->onDrawItem = [this, m](tk::Canvas& c, const TRect& r, bool) {
                drawn.push_back(m->Name());
                c.FillRect(r, 0x00FF00);
            };
        // With hidden invisible from the start, the bar holds three items until it is shown.
        hidden.SetVisible(false);
    }
    tk::MainMenu menu{L"menu"};
    tk::MenuItem exitItem{L"exit", L"E&xit", &menu};
    tk::MenuItem options{L"options", L"Options", &menu};
    tk::MenuItem optA{L"optA", L"Display Ini Path && File Names", &options};
    tk::MenuItem sep{L"sep", L"-", &options};
    tk::MenuItem optB{L"optB", L"Use Bright Bold Text", &options};
    tk::MenuItem hidden{L"hidden", L"Hidden", &menu};
    // A caption of one space still makes an item on the bar, which the test expects to be painted.
    tk::MenuItem blank{L"blank", L" ", &menu};
    std::vector<std::wstring> drawn;
};

TEST_F(Binding, MenuBarIsOwnerDrawnAndFollowsTheItems) {
    MenuForm f;
    tk::win::CreateFormWindows(f);
    f.Show();
    HMENU bar = tk::win::MenuHandle(f);
    ASSERT_TRUE(bar);
    EXPECT_EQ(GetMenu(WindowHandle(f)), bar);
    // Worked: the bar holds exit, options and blank; hidden is skipped, so the count is 3.
    EXPECT_EQ(GetMenuItemCount(bar), 3) << "the hidden item is left out";
    EXPECT_EQ(GetMenuState(bar, 0, MF_BYPOSITION) & MF_OWNERDRAW, static_cast<UINT>(MF_OWNERDRAW));
    HMENU sub = GetSubMenu(bar, 1);
    ASSERT_TRUE(sub);
    // The options submenu holds optA, sep and optB; sep at position 1 has MF_SEPARATOR but not
    // MF_OWNERDRAW.
    EXPECT_EQ(GetMenuItemCount(sub), 3);
    EXPECT_EQ(GetMenuState(sub, 1, MF_BYPOSITION) & MF_SEPARATOR, static_cast<UINT>(MF_SEPARATOR));
    EXPECT_EQ(GetMenuState(sub, 1, MF_BYPOSITION) & MF_OWNERDRAW, 0u);

    // Painting the bar asks each item's painter.
    DrawMenuBar(WindowHandle(f));
    // Redrawing the frame with RDW_UPDATENOW paints the non-client menu bar, which asks each
    // owner-drawn item to draw; the pump delivers anything still queued.
    RedrawWindow(WindowHandle(f), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    tk::win::ProcessMessages();
    // Despite its name, the lambda only checks that the name appears at least once; repaints may
    // record a name more than once.
    auto drawnOnce = [&](const wchar_t* n) { return std::find(f.drawn.begin(), f.drawn.end(), n) != f.drawn.end(); };
    EXPECT_TRUE(drawnOnce(L"exit"));
    EXPECT_TRUE(drawnOnce(L"options"));
    EXPECT_TRUE(drawnOnce(L"blank"));
    EXPECT_FALSE(drawnOnce(L"hidden"));

    // The menu command clicks the item.
    int exits = 0;
    f.exitItem.onClick = [&] { ++exits; };
    // The command id is read from the native bar's first item, so this checks that the id given to
    // that item leads back to exitItem.
    SendMessageW(WindowHandle(f), WM_COMMAND, MAKEWPARAM(GetMenuItemID(bar, 0), 0), 0);
    EXPECT_EQ(exits, 1);

    // Check marks from code change the item's state; visibility rebuilds the bar.
    f.optB.SetChecked(true);
    // The handle is looked up anew rather than reusing bar, so the check holds whether or not a
    // change replaces the menu; optB sits at position 2 of the submenu.
    EXPECT_TRUE(GetMenuState(GetSubMenu(tk::win::MenuHandle(f), 1), 2, MF_BYPOSITION) & MF_CHECKED);
    f.hidden.SetVisible(true);
    // Worked: with hidden shown the bar is exit, options, hidden, blank, so 4; hiding options
    // brings it back to 3.
    EXPECT_EQ(GetMenuItemCount(tk::win::MenuHandle(f)), 4);
    f.options.SetVisible(false);
    EXPECT_EQ(GetMenuItemCount(tk::win::MenuHandle(f)), 3);
    // Captions are kept for the system (screen readers): "&&" stays as stored.
    wchar_t text[64] = {};
    // Position 0 is exit; the system gets its stored caption with the accelerator ampersand
    // intact.
    GetMenuStringW(tk::win::MenuHandle(f), 0, text, 64, MF_BYPOSITION);
    EXPECT_STREQ(text, L"E&xit");
}

TEST_F(Binding, MenuBarBackgroundFillsTheBarRightOfTheLastItem) {
    MenuForm f;
    // Clearing the painters of the visible items keeps the green fill from covering the bar, so
    // the bar's own background can be checked.
    for (tk::MenuItem* m : {&f.exitItem, &f.options, &f.blank}) m->onDrawItem = nullptr;
    tk::win::CreateFormWindows(f);
    f.Show();
    const TColor colour = 0x563412;
    tk::win::SetMenuBarBackground(f, colour);
    HWND h = WindowHandle(f);
    MENUINFO mi{};
    mi.cbSize = sizeof(mi);
    mi.fMask = MIM_BACKGROUND;
    ASSERT_TRUE(GetMenuInfo(tk::win::MenuHandle(f), &mi));
    ASSERT_TRUE(mi.hbrBack);
    LOGBRUSH lb{};
    GetObjectW(mi.hbrBack, sizeof(lb), &lb);
    // TColor is compared with COLORREF as is, so the colour is expected to reach the brush
    // unchanged.
    EXPECT_EQ(lb.lbColor, static_cast<COLORREF>(colour));

    // Bringing the window forward keeps other windows from covering the pixel read back from its
    // window DC.
    SetForegroundWindow(h);
    RedrawWindow(h, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
    PumpFor(100);
    RECT last;
    int n = GetMenuItemCount(tk::win::MenuHandle(f));
    ASSERT_TRUE(GetMenuItemRect(h, tk::win::MenuHandle(f), static_cast<UINT>(n - 1), &last));
    RECT wr;
    GetWindowRect(h, &wr);
    HDC dc = GetWindowDC(h);
    // GetMenuItemRect gives screen coordinates; subtracting the window rectangle's origin turns
    // them into window-DC coordinates, 40 pixels right of the last item in the empty part of the
    // bar.
    const int y = (last.top + last.bottom) / 2 - wr.top;
    const int x = last.right + 40 - wr.left;
    // Makes sure the sample point still lies inside the window before GetPixel reads it.
    ASSERT_LT(x, wr.right - wr.left);
    COLORREF pixel = GetPixel(dc, x, y);
    ReleaseDC(h, dc);
    EXPECT_EQ(pixel, static_cast<COLORREF>(colour)) << std::hex << pixel;

    // Setting the same colour again (the main window does so on every paint) changes nothing.
    tk::win::SetMenuBarBackground(f, colour);
    // mi keeps its cbSize and MIM_BACKGROUND mask from the first query, so it can be reused here.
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
    tk::Application::Instance().SetCursor(tk::Application::Cursor::HourGlass);
    // WM_SETCURSOR over the client area returns TRUE while the hourglass is on, and the current
    // cursor is the shared system wait cursor.
    EXPECT_EQ(SendMessageW(h, WM_SETCURSOR, reinterpret_cast<WPARAM>(h), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)), TRUE);
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_WAIT));
    tk::Application::Instance().SetCursor(tk::Application::Cursor::Default);
    // Once the default cursor is back, the same message returns FALSE.
    EXPECT_EQ(SendMessageW(h, WM_SETCURSOR, reinterpret_cast<WPARAM>(h), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)), FALSE);
}

TEST_F(Binding, DestroyingControlsDestroysTheirWindows) {
    auto f = std::make_unique<AllKinds>();
    tk::win::CreateFormWindows(*f);
    f->Show();
    HWND form = WindowHandle(*f), edit = WindowHandle(f->edit);
    auto extra = std::make_unique<tk::Button>(L"extra", &f->panel);
    // A control added after the windows exist gets its HWND only from a second CreateFormWindows,
    // which keeps the form's existing HWND.
    EXPECT_FALSE(WindowHandle(*extra)) << "a control added later has no window until the form's are made again";
    tk::win::CreateFormWindows(*f);
    EXPECT_TRUE(WindowHandle(*extra));
    EXPECT_EQ(WindowHandle(*f), form);
    // DestroyFormWindows removes the form window and its children's windows while the toolkit
    // objects live on, so they can be created again.
    tk::win::DestroyFormWindows(*f);
    EXPECT_FALSE(IsWindow(form));
    EXPECT_FALSE(IsWindow(edit));
    tk::win::CreateFormWindows(*f);
    HWND button = WindowHandle(*extra);
    ASSERT_TRUE(button);
    // Destroying the toolkit button destroys its native window too.
    extra.reset();
    EXPECT_FALSE(IsWindow(button));
    // Handles are read again after recreation, since the earlier ones belong to destroyed windows.
    edit = WindowHandle(f->edit);
    form = WindowHandle(*f);
    // Destroying the form object destroys its own window and those of its children.
    f.reset();
    EXPECT_FALSE(IsWindow(edit));
    EXPECT_FALSE(IsWindow(form));
}

}  // namespace

// A combo box's text is shown in its own colours once the focus has moved on: the selection made
// when the focus came in does not stay painted.
TEST_F(Binding, ComboTextIsNotShownSelectedAfterTheFocusLeaves) {
    // An edit to take the focus away, and a 33-pixel combo with black background and red text
    // holding the item "8".
    struct ComboForm : tk::Form {
        ComboForm() : tk::Form(L"ComboForm") {
            SetCaption(L"Combo");
            SetBounds(100, 100, 200, 120);
            edit.SetBounds(10, 10, 60, 21);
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
    SetForegroundWindow(WindowHandle(f));
    // Focus goes into the combo and then to the edit, with messages processed after each step so
    // the combo's focus gain and loss are both handled before painting.
    SetFocus(WindowHandle(f.combo));
    tk::win::ProcessMessages();
    SetFocus(WindowHandle(f.edit));
    tk::win::ProcessMessages();

    COMBOBOXINFO ci{};
    ci.cbSize = sizeof(ci);
    ASSERT_TRUE(GetComboBoxInfo(WindowHandle(f.combo), &ci));
    // hwndItem is the combo's inner edit, where the text is painted.
    HWND h = ci.hwndItem;
    // The inner edit is repainted synchronously so the pixels read reflect the state after the
    // focus left.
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
            // A pixel with green or blue above 0x40 is neither black nor red, such as a selection
            // highlight; one with low green and blue but red above 0x80 counts as part of the red
            // digit.
            if (GetGValue(c) > 0x40 || GetBValue(c) > 0x40) ++other;
            else if (GetRValue(c) > 0x80) ++glyph;
        }
    }
    ReleaseDC(h, dc);
    EXPECT_GT(glyph, 0) << "the digit in the font colour";
    EXPECT_EQ(other, 0) << "pixels in neither the control's colour nor its font colour";
}
