// Modal windows of the real Corvane.exe as a user meets them: a window opened from the
// "Command Line" dialog (its messages, the file browser) gives the keyboard back to the dialog
// when it closes, and the dialog stays above the main window it belongs to.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "CorvaneRun.h"
#include "wingui/Keyboard.h"
#include "wingui/Screen.h"

namespace {

using namespace e2e;
using wingui::PressKeys;
using wingui::Above;

constexpr UINT kCommandLineMenuItem = 104;  // "Modify Stellarium Command Line..."

std::string Narrow(const std::wstring& s) {
    return std::string(s.begin(), s.end());
}

// The program's active window and keyboard focus (its GUI thread is the one of its main window).
GUITHREADINFO Keyboard(HWND main) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(GetWindowThreadProcessId(main, nullptr), &info);
    return info;
}

HWND EditOf(HWND dialog) {
    for (HWND h : Descendants(dialog))
        if (_wcsicmp(ClassOf(h).c_str(), L"Edit") == 0) return h;
    return nullptr;
}

class CorvaneModalEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ports_.ClaimAny()) << "no three free ports for the program";
        stellariumFolder_.Prepare(WorkingStateSettings(ports_.Ports()));
        ASSERT_EQ(StartToMainWindow(program_, ports_.Ports().All(), main_), "");
    }
    void TearDown() override {
        program_.Kill();
        stellariumFolder_.Remove();
    }

    HWND OpenCommandLineDialog() {
        PostMessageW(main_, WM_COMMAND, MAKEWPARAM(kCommandLineMenuItem, 0), 0);
        return WaitForTopLevel(program_.Pid(), L"Command Line", 10000);
    }

    ClaimedPorts ports_;
    StellariumFolder stellariumFolder_;
    CorvaneProcess program_;
    HWND main_ = nullptr;
};

TEST_F(CorvaneModalEndToEnd, CommandLineDialogGetsTheKeyboardBackWhenAWindowOpenedFromItCloses) {
    HWND dialog = OpenCommandLineDialog();
    ASSERT_NE(dialog, nullptr) << DescribeTopLevel(program_.Pid());
    HWND edit = EditOf(dialog);
    ASSERT_NE(edit, nullptr);

    struct Case {
        const char* what;
        std::function<void()> open;  // opens the nested window
        const wchar_t* title;        // its caption
        std::function<void(HWND)> close;
    };
    const auto clickOk = [](HWND message) { Click(FindChildByText(message, L"OK")); };
    // The dialog opens with the keyboard in its line: Ctrl+C there comes first.
    const Case cases[] = {
        {"Ctrl+C in the line", [] { PressKeys({VK_CONTROL, 'C'}); }, L"Command Line Setting", clickOk},
        {"OK with an empty line",
         [&] {
             SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
             Click(FindChildByText(dialog, L"OK"));
         },
         L"Command Line Setting", clickOk},
        {"the file browser", [&] { Click(FindChildByText(dialog, L"...")); }, L"Open",
         [](HWND open) { PostMessageW(open, WM_COMMAND, IDCANCEL, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.open();
        HWND nested = WaitForTopLevel(program_.Pid(), c.title, 10000);
        ASSERT_NE(nested, nullptr) << DescribeTopLevel(program_.Pid());
        EXPECT_TRUE(WaitUntil([&] { return GetForegroundWindow() == nested; }, 5000));
        EXPECT_TRUE(Above(nested, dialog));
        c.close(nested);
        ASSERT_TRUE(WaitUntil([&] { return !IsWindow(nested) || !IsWindowVisible(nested); }, 10000));
        // The program takes the focus back a moment after the system made the dialog active.
        WaitUntil([&] { return GetAncestor(Keyboard(main_).hwndFocus, GA_ROOT) == dialog; }, 2000);

        const GUITHREADINFO keyboard = Keyboard(main_);
        EXPECT_EQ(GetForegroundWindow(), dialog) << "in front: " << Narrow(WindowText(GetForegroundWindow()));
        EXPECT_EQ(keyboard.hwndActive, dialog) << "active: " << Narrow(WindowText(keyboard.hwndActive));
        EXPECT_EQ(GetAncestor(keyboard.hwndFocus, GA_ROOT), dialog) << "the keyboard stays in the dialog";
        EXPECT_TRUE(IsWindowEnabled(dialog));
        EXPECT_FALSE(IsWindowEnabled(main_));
        EXPECT_TRUE(Above(dialog, main_)) << "the dialog stays above the main window";
        if (&c == &cases[1]) {
            wingui::SaveScreenshot(dialog, "cmdline_after_message.bmp");
            wingui::SaveScreenshot(main_, "cmdline_after_message_over_main.bmp");
        }
    }
    PostMessageW(dialog, WM_CLOSE, 0, 0);
}

// "&Cancel" answers Alt+C; the letter alone is typed into the line that has the keyboard.
TEST_F(CorvaneModalEndToEnd, CommandLineDialogTakesAltCAndTypesTheLetterAlone) {
    HWND dialog = OpenCommandLineDialog();
    ASSERT_NE(dialog, nullptr) << DescribeTopLevel(program_.Pid());
    HWND edit = EditOf(dialog);
    ASSERT_NE(edit, nullptr);
    SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
    ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == dialog; }, 5000));

    PressKeys({'C'});
    EXPECT_TRUE(WaitUntil([&] { return WindowText(edit) == L"c"; }, 5000)) << Narrow(WindowText(edit));
    EXPECT_TRUE(IsWindowVisible(dialog));

    PressKeys({VK_MENU, 'C'});
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); }, 5000))
        << "Alt+C leaves the dialog open";
    EXPECT_TRUE(WaitUntil([&] { return GetForegroundWindow() == main_ && IsWindowEnabled(main_); }, 5000));
}

}  // namespace
