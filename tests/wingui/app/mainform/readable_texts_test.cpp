// What the user reads in the main window, measured on its real windows built in this process as
// the program builds them: the port edits, the conditions text as it is moved and at its end, and
// the full window brought back from the reduced strip.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/Main.h"
#include "common/Datamodule.h"
#include "toolkit/win32/WinBinding.h"
#include "wingui/Keyboard.h"
#include "wingui/Screen.h"
#include "wingui/app/mainform/MainWindowFixture.h"
#include "wingui/e2e/CorvaneRun.h"

namespace {

using mainwindowtest::ClickAt;
using mainwindowtest::ClickTitleBar;
using mainwindowtest::Pump;

// Settings with the program's default ports; the conditions are shown when acknowledged is false.
std::string Settings(bool acknowledged) {
    return std::string("[Stellarium Ports and Keys]\r\nPortNumberSlew=10001\r\nPortNumberSync=10003\r\n"
                       "PortNumberCancel=10005\r\nSlewPrimaryKey_Number=1\r\nSyncPrimaryKey_Number=3\r\n"
                       "CancelPrimaryKey_Number=5\r\n[Menu ON-OFF Items]\r\nDisableInitialDiagnostics_Checked=1\r\n"
                       "[Colour Settings]\r\nUseCustomColours_Checked=0\r\n"
                       "[Corvane On-Off Settings]\r\nDontShowThisMessageAgain_Checked=") +
           (acknowledged ? "1" : "0") + "\r\n[Text Settings]\r\nVersion=2016.12.26.351\r\n";
}

class MainWindowTexts : public mainwindowtest::MainWindowFixture {
protected:
    void Start(bool acknowledged) { StartWith(Settings(acknowledged)); }
};

// ---- port edits ---------------------------------------------------------------------------

// Widths of texts in the edit's font.
class EditTextMeasure {
public:
    explicit EditTextMeasure(HWND edit) : edit_(edit), dc_(GetDC(edit)) {
        old_ = SelectObject(dc_, reinterpret_cast<HFONT>(SendMessageW(edit, WM_GETFONT, 0, 0)));
    }
    ~EditTextMeasure() {
        SelectObject(dc_, old_);
        ReleaseDC(edit_, dc_);
    }
    EditTextMeasure(const EditTextMeasure&) = delete;
    EditTextMeasure& operator=(const EditTextMeasure&) = delete;
    int Width(const std::wstring& text) {
        SIZE size{};
        GetTextExtentPoint32W(dc_, text.c_str(), static_cast<int>(text.size()), &size);
        return size.cx;
    }

private:
    HWND edit_;
    HDC dc_;
    HGDIOBJ old_;
};

// The widest text of a port, 1 to 65535, in the edit's font.
std::wstring WidestPort(HWND edit) {
    EditTextMeasure measure(edit);
    std::wstring widest;
    int most = -1;
    for (int port = 1; port <= 65535; ++port) {
        const std::wstring text = std::to_wstring(port);
        const int w = measure.Width(text);
        if (w > most) {
            most = w;
            widest = text;
        }
    }
    return widest;
}

RECT FormatRect(HWND edit) {
    RECT r{};
    SendMessageW(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&r));
    return r;
}

// The index of the character at the left edge of the edit's text area.
int FirstVisibleChar(HWND edit) {
    const RECT r = FormatRect(edit);
    const LRESULT at = SendMessageW(edit, EM_CHARFROMPOS, 0, MAKELPARAM(r.left + 1, (r.top + r.bottom) / 2));
    return LOWORD(at);
}

// What a user sees of the edit's text: whole and from its first character.
void ExpectWholeTextShown(HWND edit, const std::string& where) {
    const std::wstring text = e2e::WindowText(edit);
    const RECT r = FormatRect(edit);
    EXPECT_LE(EditTextMeasure(edit).Width(text), r.right - r.left)
        << where << ": \"" << std::string(text.begin(), text.end()) << "\" is wider than the text area";
    EXPECT_EQ(SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 0) << where << ": scrolled sideways";
    EXPECT_EQ(FirstVisibleChar(edit), 0) << where << ": the first digit is out of view";
}

TEST_F(MainWindowTexts, PortEditsShowEveryPortWholeFromItsFirstDigit) {
    Start(true);
    tk::SpinEdit* ports[] = {&f_->editPortSlew, &f_->editPortSync, &f_->editPortCancel};
    for (bool bold : {false, true}) {
        if (bold)
            f_->BrightBoldText();
        else
            f_->DimUnBoldText();
        Pump(50);
        for (int i = 0; i < 3; ++i) {
            tk::SpinEdit* port = ports[i];
            const std::string where = std::string(bold ? "bold " : "normal ") +
                                      std::string(port->Name().begin(), port->Name().end());
            HWND edit = tk::win::WindowHandle(*port);
            ASSERT_NE(edit, nullptr);
            // The layout's 62 pixels hold the edit and its arrows.
            HWND arrows = mainwindowtest::ArrowsOf(edit);
            ASSERT_NE(arrows, nullptr) << where;
            RECT re, ra;
            GetWindowRect(edit, &re);
            GetWindowRect(arrows, &ra);
            EXPECT_EQ(ra.right - re.left, 62) << where;

            ExpectWholeTextShown(edit, where + " as loaded");
            // The widest port there is, typed digit by digit; then a port of the range typed with
            // one digit too many, which scrolls the text while the focus is in the edit, and that
            // digit taken back: the port stays when the focus leaves.
            const std::wstring widest = WidestPort(edit);
            const std::wstring kept = std::to_wstring(10080 + i * 2 + (bold ? 1 : 0));
            SetFocus(edit);
            SendMessageW(edit, EM_SETSEL, 0, -1);
            for (wchar_t c : widest) SendMessageW(edit, WM_CHAR, c, 0);
            EXPECT_EQ(e2e::WindowText(edit), widest) << where;
            ExpectWholeTextShown(edit, where + " while typing " + std::string(widest.begin(), widest.end()));
            SendMessageW(edit, EM_SETSEL, 0, -1);
            for (wchar_t c : kept + L"9\b") SendMessageW(edit, WM_CHAR, c, 0);
            EXPECT_EQ(e2e::WindowText(edit), kept) << where;
            SetFocus(tk::win::WindowHandle(f_->edtTelescopeLabel));
            Pump(20);
            EXPECT_EQ(port->Text(), kept) << where;
            ExpectWholeTextShown(edit, where + " after the edit");
        }
    }
}

// ---- conditions text ----------------------------------------------------------------------

// The pixels of a window's client area as the screen shows them (0x00RRGGBB), row by row.
struct Pixels {
    int width = 0, height = 0;
    std::vector<DWORD> rgb;
    DWORD At(int x, int y) const { return rgb[static_cast<size_t>(y) * width + x]; }
};

Pixels Capture(HWND h) {
    UpdateWindow(h);
    RECT r;
    GetClientRect(h, &r);
    Pixels p;
    p.width = r.right;
    p.height = r.bottom;
    p.rgb.resize(static_cast<size_t>(p.width) * p.height);
    HDC dc = GetDC(h);
    HDC mem = CreateCompatibleDC(dc);
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = p.width;
    bi.bmiHeader.biHeight = -p.height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bmp = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(mem, bmp);
    BitBlt(mem, 0, 0, p.width, p.height, dc, 0, 0, SRCCOPY);
    GdiFlush();
    const DWORD* src = static_cast<const DWORD*>(bits);
    for (size_t i = 0; i < p.rgb.size(); ++i) p.rgb[i] = src[i] & 0xFFFFFF;
    SelectObject(mem, old);
    DeleteObject(bmp);
    DeleteDC(mem);
    ReleaseDC(h, dc);
    return p;
}

// Rows from..to (excluded) of the picture that hold anything but the background.
int RowsWithInk(const Pixels& p, int from, int to, DWORD background) {
    int rows = 0;
    for (int y = std::max(0, from); y < std::min(p.height, to); ++y)
        for (int x = 0; x < p.width; ++x)
            if (p.At(x, y) != background) {
                ++rows;
                break;
            }
    return rows;
}

DWORD ScreenRgb(TColor c) {
    const COLORREF ref = tk::win::ColorToRGB(c);
    return (static_cast<DWORD>(GetRValue(ref)) << 16) | (static_cast<DWORD>(GetGValue(ref)) << 8) | GetBValue(ref);
}

// Enter as the user presses it, wherever the keyboard is.
void PressEnter(HWND main) {
    HWND target = GetFocus() ? GetFocus() : main;
    PostMessageW(target, WM_KEYDOWN, VK_RETURN, 1);
    PostMessageW(target, WM_KEYUP, VK_RETURN, 0xC0000001);
    Pump(100);
}

TEST_F(MainWindowTexts, ConditionsStayReadableAtTheirEndWhereEnterPressesTheButton) {
    Start(false);
    ASSERT_TRUE(f_->Panel2.Visible()) << "no conditions view";
    HWND view = tk::win::WindowHandle(f_->HtmlCredit2);
    HWND bar = tk::win::WindowHandle(f_->ScrollBar1);
    HWND ack = tk::win::WindowHandle(f_->btnAckOpeningMsg);
    ASSERT_TRUE(view && bar && ack);
    const DWORD background = ScreenRgb(f_->HtmlCredit2.defaultBackground);

    PressEnter(main_);
    EXPECT_TRUE(f_->Panel2.Visible()) << "Enter before the end of the text left the conditions";
    EXPECT_FALSE(IsWindowEnabled(ack));

    SendMessageW(GetParent(bar), WM_VSCROLL, MAKEWPARAM(SB_BOTTOM, 0), reinterpret_cast<LPARAM>(bar));
    Pump(100);
    EXPECT_EQ(f_->ScrollBar1.Position(), f_->ScrollBar1.Max());
    EXPECT_TRUE(IsWindowEnabled(ack)) << "the end of the text unlocks the button";
    // The last lines of the text stand at the bottom of the view; the view is full of text.
    const Pixels shown = Capture(view);
    EXPECT_GT(RowsWithInk(shown, shown.height - 40, shown.height, background), 5)
        << "the last lines are not at the bottom of the view";
    EXPECT_GT(RowsWithInk(shown, 0, shown.height, background), shown.height / 3) << "the view is (nearly) empty";

    // The button shows its OK glyph: a green tick left of the caption.
    const Pixels button = Capture(ack);
    int green = 0;
    for (DWORD c : button.rgb)
        if (((c >> 8) & 0xFF) > 100 && ((c >> 16) & 0xFF) < 60 && (c & 0xFF) < 60) ++green;
    EXPECT_GT(green, 10) << "no OK glyph on the button";

    PressEnter(main_);
    EXPECT_FALSE(f_->Panel2.Visible()) << "Enter at the end of the text did not press the button";
    EXPECT_TRUE(f_->Panel1.Visible());
}

// One notch of the wheel, turned towards the user, with the mouse at a point of the screen.
void WheelDownAt(int x, int y) {
    SetCursorPos(x, y);
    Pump(50);
    mouse_event(MOUSEEVENTF_WHEEL, 0, 0, static_cast<DWORD>(-WHEEL_DELTA), 0);
    Pump(200);
}

TEST_F(MainWindowTexts, ConditionsMoveByAViewOrAFewLinesFromTheScrollBarOnly) {
    Start(false);
    ASSERT_TRUE(f_->Panel2.Visible()) << "no conditions view";
    HWND view = tk::win::WindowHandle(f_->HtmlCredit2);
    HWND bar = tk::win::WindowHandle(f_->ScrollBar1);
    ASSERT_TRUE(view && bar);
    SetForegroundWindow(main_);
    Pump(100);
    RECT rb, rv;
    GetWindowRect(bar, &rb);
    GetWindowRect(view, &rv);
    const int viewHeight = rv.bottom - rv.top, arrow = rb.right - rb.left;
    const int x = (rb.left + rb.right) / 2;
    tk::ScrollBar& bar1 = f_->ScrollBar1;
    const auto expectStep = [&](int from, int least, int most, const char* what) {
        const int moved = bar1.Position() - from;
        EXPECT_GE(moved, least) << what;
        EXPECT_LE(moved, most) << what;
        EXPECT_EQ(f_->HtmlCredit2.ScrollOffset(), bar1.Position()) << what << ": the text follows the bar";
    };
    // A few lines: more than one line of the text, less than a quarter of the view.
    const int fewLeast = 2 * 12, fewMost = viewHeight / 4;

    int from = bar1.Position();
    ClickAt(x, rb.bottom - arrow - 4);
    Pump(200);
    expectStep(from, viewHeight * 3 / 4, viewHeight, "a click in the track below the thumb");
    from = bar1.Position();
    ClickAt(x, rb.bottom - arrow / 2);
    Pump(200);
    expectStep(from, fewLeast, fewMost, "a click on the down arrow");
    from = bar1.Position();
    WheelDownAt(x, (rb.top + rb.bottom) / 2);
    expectStep(from, fewLeast, fewMost, "a wheel notch over the scroll bar");
    // Where the system gives the wheel to the window with the keyboard (here the window itself).
    from = bar1.Position();
    PostMessageW(main_, WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), MAKELPARAM(x, (rb.top + rb.bottom) / 2));
    Pump(100);
    expectStep(from, fewLeast, fewMost, "a wheel notch over the scroll bar, given to the window");
    from = bar1.Position();
    SetFocus(bar);
    wingui::PressKeys({VK_NEXT});
    Pump(200);
    expectStep(from, viewHeight * 3 / 4, viewHeight, "Page Down");
    wingui::SaveScreenshot(main_, "conditions_after_page_down.bmp");

    // The text view itself takes no wheel (not even given to the scroll bar with the keyboard) and
    // no keys.
    from = bar1.Position();
    WheelDownAt((rv.left + rv.right) / 2, (rv.top + rv.bottom) / 2);
    PostMessageW(bar, WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA),
                 MAKELPARAM((rv.left + rv.right) / 2, (rv.top + rv.bottom) / 2));
    PostMessageW(view, WM_KEYDOWN, VK_NEXT, 1);
    Pump(100);
    EXPECT_EQ(bar1.Position(), from);
    EXPECT_EQ(f_->HtmlCredit2.ScrollOffset(), from);

    // The button unlocks only at the end of the range.
    SetFocus(bar);
    for (int i = 0; i < 20 && bar1.Position() < bar1.Max(); ++i) {
        EXPECT_FALSE(f_->btnAckOpeningMsg.Enabled()) << "unlocked at " << bar1.Position() << " of " << bar1.Max();
        wingui::PressKeys({VK_NEXT});
        Pump(100);
    }
    EXPECT_EQ(bar1.Position(), bar1.Max());
    EXPECT_TRUE(f_->btnAckOpeningMsg.Enabled());
}

// ---- the full window back from the reduced strip -----------------------------------------

TEST_F(MainWindowTexts, TheRestoredWindowLiesOnThePrimaryScreen) {
    Start(true);
    RECT work{};
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
    f_->mnuEnableMinimizeCvaneWindowOptions.Click();
    struct Case {
        const char* name;
        tk::MenuItem* place;
    } cases[] = {{"Upper Right", &f_->mnuUpperRight}, {"Lower Right", &f_->mnuLowerRight},
                 {"Lower Left", &f_->mnuLowerLeft}};
    for (const Case& c : cases) {
        if (!c.place->Checked()) c.place->Click();
        // The widest and highest full window the size limits allow.
        f_->SetBounds(300, 100, 700, 840);
        Pump(200);
        ClickTitleBar(main_);
        RECT r;
        GetWindowRect(main_, &r);
        ASSERT_EQ(r.bottom - r.top, 40) << c.name << ": not reduced";
        ClickTitleBar(main_);
        GetWindowRect(main_, &r);
        EXPECT_EQ(r.right - r.left, 700) << c.name;
        EXPECT_EQ(r.bottom - r.top, 840) << c.name;
        EXPECT_TRUE(r.left >= work.left && r.top >= work.top && r.right <= work.right && r.bottom <= work.bottom)
            << c.name << ": restored at " << r.left << "," << r.top << " to " << r.right << "," << r.bottom
            << ", the work area ends at " << work.right << "," << work.bottom;
        EXPECT_EQ(Globals.uFormLeft, r.left) << c.name << ": a later restore would go back off the screen";
        EXPECT_EQ(Globals.uFormTop, r.top) << c.name;
    }
}

}  // namespace
