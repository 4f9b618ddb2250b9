// The driver-window search, minimise and show, and bringing Stellarium's window forward, on real
// top-level windows that the test creates.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "app/Main.h"
#include "common/Datamodule.h"
#include "stellarium_process/DriverWindow.h"
#include "stellarium_process/ProcessPanel.h"
#include "stellarium_process/win32/ProcessApiWin.h"
#include "support/FakeProcessApi.h"

namespace {

// One window class for all test windows, registered once per process.
const wchar_t kClass[] = L"CorvaneProcessTestWindow";

void RegisterTestClass() {
    static bool registered = false;
    if (registered) return;
    WNDCLASSW wc{};
    // DefWindowProcW alone: the windows only have to exist, show and take a title.
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = kClass;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    // The flag is set only when registration succeeds, so a failed registration is tried again on
    // the next call.
    registered = RegisterClassW(&wc) != 0;
}

// The window as a whole, of which the process part's focus asks nothing.
struct UnusedShell final : TMainShell {
    // Every override does nothing or returns a fixed value: ShowCompleted gives false and
    // WindowColor black.
    void ShowUpdateBanner() override {}
    void PositionMinimizedForm() override {}
    void ForceExit() override {}
    void WriteCorvaneSettingsToINI() override {}
    void WriteCorvaneOptionsToINI() override {}
    void Initialize() override {}
    void ListenOnUsedPorts() override {}
    void InvalidateWindow() override {}
    bool ShowCompleted() override { return false; }
    TColor WindowColor() override { return clBlack; }
    void SetWindowWidth(int) override {}
};

// Handles only the messages queued now and returns at once, unlike a timed pump.
void Pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

// A real top-level window of the test class at 100,100, 400 by 300 pixels, shown normal and
// destroyed with the object.
class TopWindow {
public:
    explicit TopWindow(const std::wstring& title) {
        RegisterTestClass();
        h = CreateWindowExW(0, kClass, title.c_str(), WS_OVERLAPPEDWINDOW, 100, 100, 400, 300, nullptr, nullptr,
                            GetModuleHandleW(nullptr), nullptr);
        ShowWindow(h, SW_SHOWNORMAL);
        Pump();
    }
    ~TopWindow() {
        if (h) DestroyWindow(h);
        Pump();
    }
    HWND h = nullptr;
};

// The integer form in which FindWindowExtd and TestSeam().H give a window.
std::uintptr_t Handle(HWND h) {
    return reinterpret_cast<std::uintptr_t>(h);
}

class DriverWindowGuiTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A token of this run keeps the words from matching any other window on the display.
        token_ = L"Qz" + std::to_wstring(GetCurrentProcessId());
    }
    std::wstring token_;

private:
    // api_ is declared first, so it is constructed before installApi_ takes it and destroyed after
    // it.
    WinProcessApi api_;
    support::ScopedProcessApi installApi_{api_};
};

TEST_F(DriverWindowGuiTest, FindsMinimisesAndShowsAWindowByTwoWordsOfItsTitle) {
    TopWindow driver(L"ACME " + token_ + L" Telescope Driver");
    ASSERT_TRUE(driver.h);

    // Words match regardless of case and of the spaces around them: " driver " and "acme Qz1234"
    // both match "ACME Qz1234 Telescope Driver"; a word that is not in the title gives 0.
    EXPECT_EQ(FindWindowExtd(L" driver ", L"acme " + token_), Handle(driver.h));
    EXPECT_EQ(FindWindowExtd(L"driver", L"zz" + token_), 0u);

    ASSERT_TRUE(utlMinimizeWindow(token_, L"telescope"));
    Pump();
    EXPECT_TRUE(IsIconic(driver.h));

    ASSERT_TRUE(utlShowWindow(token_, L"telescope"));
    Pump();
    EXPECT_FALSE(IsIconic(driver.h));
    EXPECT_TRUE(IsWindowVisible(driver.h));

    // Blank words find no window, so minimising reports false.
    EXPECT_FALSE(utlMinimizeWindow(L"", L"  "));
}

TEST_F(DriverWindowGuiTest, SearchesHiddenWindowsAndOnlyTheFirst254CharactersOfATitle) {
    TopWindow hidden(token_ + L" hidden driver");
    ShowWindow(hidden.h, SW_HIDE);
    // The search also finds a window that is hidden.
    EXPECT_EQ(FindWindowExtd(token_, L"HIDDEN"), Handle(hidden.h));

    // The token and the x's fill exactly 250 characters, so "ENDS" takes characters 251 to 254;
    // with token "Qz1234" that is 244 x's. The 9 characters of " and more" lie past 254, giving a
    // length of 263 and no match.
    const std::wstring prefix(250 - token_.size(), L'x');
    TopWindow longTitle(token_ + prefix + L"ENDS" + L" and more");
    ASSERT_EQ(GetWindowTextLengthW(longTitle.h), static_cast<int>(254 + 9));
    EXPECT_EQ(FindWindowExtd(token_, L"ends"), Handle(longTitle.h));
    EXPECT_EQ(FindWindowExtd(token_, L"and more"), 0u);
}

TEST_F(DriverWindowGuiTest, GiveStellariumFocusRestoresTheWindowOfTheReadVersion) {
    // The version is set before the window is made, so its title "Stellarium 0." plus the token is
    // what GiveStellariumFocus looks for.
    Globals.uStellariumVersion = L"0." + token_;
    TopWindow stellarium(L"Stellarium " + Globals.uStellariumVersion);
    // Minimised first, so that the restore can be seen.
    ShowWindow(stellarium.h, SW_MINIMIZE);
    Pump();
    ASSERT_TRUE(IsIconic(stellarium.h));

    // The process part alone, over controls of a window that is never shown.
    tk::Form window(L"formMain");
    // The panel works only over these controls and the shell; the form is never shown.
    TMainControls controls(window);
    UnusedShell shell;
    TProcessPanel process(controls, shell);
    process.GiveStellariumFocus();
    Pump();
    EXPECT_EQ(process.TestSeam().H, Handle(stellarium.h));
    EXPECT_FALSE(IsIconic(stellarium.h));
    EXPECT_FALSE(IsZoomed(stellarium.h));
    EXPECT_TRUE(IsWindowVisible(stellarium.h));

    // With the version "Unknown", no window is taken and the stored handle is 0.
    Globals.uStellariumVersion = L"Unknown";
    process.GiveStellariumFocus();
    EXPECT_EQ(process.TestSeam().H, 0u);
}

}  // namespace
