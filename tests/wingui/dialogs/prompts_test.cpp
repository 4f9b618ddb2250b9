// The prompts of the numeric input dialogs and of the command-line dialog as the screen shows
// them in the default colour scheme (white text on an almost black window), and the command
// line's edit entered at the opening and by Tab.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "dialogs/NumberEntryDialog.h"
#include "dialogs/win32/DialogsWin.h"
#include "stellarium_process/CommandLineDialog.h"
#include "toolkit/win32/WinBinding.h"
#include "wingui/dialogs/WhileOpen.h"

namespace {

// Tests that the prompts of the numeric input dialogs and the command-line dialog paint on the
// dialog's own background in the scheme's font colour, and that the command line's edit is entered
// without a selection. Look asks the label's parent for its static-control colours, repaints the
// label, samples its pixels and measures its text in its own font; ExpectReadable turns that into
// the checks. Each test hands WhileOpen the probes, which read the open dialog and press Cancel,
// then opens the modal dialog and checks what they recorded once it returns.
constexpr TColor kBackground = 1;  // the default scheme's
constexpr TColor kFont = clWhite;

using dialogs_test::WhileOpen;

// What the label paints: the colours its window asks of its parent, and how many of its pixels
// show the dialog's background.
struct LabelLook {
    // CLR_INVALID stays when the parent gives no brush or its colour cannot be read, so the colour
    // checks fail instead of passing on zero.
    COLORREF brush = CLR_INVALID, text = CLR_INVALID;
    // pixels counts sampled points, every second one in both directions: a 100 by 20 client area
    // gives 50 × 10 = 500.
    int pixels = 0, backgroundPixels = 0;
    int width = 0, textWidth = 0;
};

LabelLook Look(HWND label, COLORREF background) {
    LabelLook look;
    HDC mem = CreateCompatibleDC(nullptr);
    // The parent's handler sets the text colour on the memory DC it is given, which is why
    // GetTextColor reads that DC just below.
    auto brush = reinterpret_cast<HBRUSH>(
        SendMessageW(GetParent(label), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(mem), reinterpret_cast<LPARAM>(label)));
    LOGBRUSH lb{};
    if (brush && GetObjectW(brush, sizeof(lb), &lb)) look.brush = lb.lbColor;
    look.text = GetTextColor(mem);
    DeleteDC(mem);

    // RDW_UPDATENOW paints the label before the sampling, so GetPixel sees its current look.
    RedrawWindow(label, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    RECT r;
    GetClientRect(label, &r);
    look.width = r.right;
    HDC dc = GetDC(label);
    for (int y = 0; y < r.bottom; y += 2)
        for (int x = 0; x < r.right; x += 2) {
            ++look.pixels;
            if (GetPixel(dc, x, y) == background) ++look.backgroundPixels;
        }
    // With the label's own font selected, textWidth is the width the label needs; the DC's default
    // font would give another.
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(label, WM_GETFONT, 0, 0)));
    wchar_t text[256] = {};
    const int n = GetWindowTextW(label, text, 256);
    SIZE size{};
    GetTextExtentPoint32W(dc, text, n, &size);
    look.textWidth = size.cx;
    SelectObject(dc, old);
    ReleaseDC(label, dc);
    return look;
}

void ExpectReadable(const LabelLook& look, COLORREF background, const char* which) {
    EXPECT_EQ(look.brush, background) << which << ": the prompt is not on the dialog's colour";
    EXPECT_EQ(look.text, tk::win::ColorToRGB(kFont)) << which;
    // The text covers little of the box, so more than half of the samples must show the
    // background; a box filled in another colour falls below that.
    EXPECT_GT(look.backgroundPixels, look.pixels / 2) << which << ": the prompt's box shows another colour";
}

class Prompts : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        tk::win::InitBinding();
        InstallDialogsWindowLayer();
    }
    const COLORREF background_ = tk::win::ColorToRGB(kBackground);
};

TEST_F(Prompts, NumericInputPromptsShowOnTheDialogsColour) {
    LabelLook real, whole;
    WhileOpen(400, [&] {
        real = Look(tk::win::WindowHandle(frmJlGetInput->labPrompt), background_);
        frmJlGetInput->btnCancel.Click();
    });
    long double seconds = 0;
    // The probe presses Cancel, so the call returns 2.
    EXPECT_EQ(JlGetExtended(L"Enter poll interval in secs (0.5 - 2):", L"Telescope Poll Interval", 0.5L, 0.5L, 2.0L,
                            seconds, 1, kBackground, kBackground, kFont, 0xFFFFFF, 0),
              2);
    ExpectReadable(real, background_, "real");

    WhileOpen(400, [&] {
        whole = Look(tk::win::WindowHandle(frmJlGetInput->labPrompt), background_);
        frmJlGetInput->btnCancel.Click();
    });
    int timeout = 0;
    EXPECT_EQ(JlGetInteger(L"Message Timeout Interval", L"Message timeout interval in secs (3 - 100):", 3, 10, 100,
                           timeout, kBackground, kBackground, kFont, 0xFFFFFF, 0),
              2);
    ExpectReadable(whole, background_, "integer");
    EXPECT_GE(whole.width, whole.textWidth) << "the prompt is cut";
}

TEST_F(Prompts, CommandLinePromptIsReadableAndSizedToItsTextAndNeitherOpeningNorTabSelectsTheLine) {
    const std::wstring prompt = L"Enter command line used to run Stellarium. Or use [...] browse button to locate.:";
    LabelLook look;
    // The bounds start unequal so that an EM_GETSEL that never fills them fails the equality
    // checks.
    DWORD selFrom = 1, selTo = 0, openFrom = 1, openTo = 0;
    HWND focusAtOpen = nullptr, focusAfterTabs = nullptr, edit = nullptr;
    WhileOpen(400, [&] {
        TdlgGetStellariumCmdLine& d = *dlgGetStellariumCmdLine;
        look = Look(tk::win::WindowHandle(d.labDLGPrompt), background_);
        edit = tk::win::WindowHandle(d.edtResponse);
        focusAtOpen = GetFocus();
        SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&openFrom), reinterpret_cast<LPARAM>(&openTo));
        // Round the four stops (the edit, "...", Cancel, OK) back into the edit.
        SetFocus(edit);
        // An empty selection at 3 means any selection seen afterwards comes from entering the edit
        // by Tab.
        SendMessageW(edit, EM_SETSEL, 3, 3);
        for (int i = 0; i < 4; ++i) {
            PostMessageW(GetFocus(), WM_KEYDOWN, VK_TAB, 1);
            PostMessageW(GetFocus(), WM_KEYUP, VK_TAB, 0xC0000001);
        }
        // Posted keys are handled only when the dialog's loop runs again, so focus and selection
        // are read in a nested WhileOpen, not straight after the posts.
        WhileOpen(300, [&] {
            focusAfterTabs = GetFocus();
            SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&selFrom), reinterpret_cast<LPARAM>(&selTo));
            dlgGetStellariumCmdLine->btnCancel.Click();
        });
    });
    // Cancel leaves the line as given, so the dialog returns it unchanged.
    EXPECT_EQ(dlgCmdLine(kBackground, kFont, L"Command Line", prompt, L"c:\\stellarium\\stellarium.exe"),
              L"c:\\stellarium\\stellarium.exe");
    ExpectReadable(look, background_, "command line");
    // This prompt must fit its text exactly, not merely be at least as wide as the integer prompt
    // is.
    EXPECT_EQ(look.width, look.textWidth) << "the prompt is not sized to its text";
    EXPECT_EQ(focusAtOpen, edit);
    EXPECT_EQ(openFrom, openTo) << "the opening selected " << openFrom << " to " << openTo;
    ASSERT_EQ(focusAfterTabs, edit) << "Tab did not come round to the edit";
    EXPECT_EQ(selFrom, selTo) << "entering the edit by Tab selected " << selFrom << " to " << selTo;
}

}  // namespace
