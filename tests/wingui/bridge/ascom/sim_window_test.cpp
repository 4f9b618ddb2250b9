// The simulator's driver window, which later tests minimise as a real driver's window.
#include <windows.h>
#include <objbase.h>

#include <gtest/gtest.h>

#include "bridge/Ascom.h"
#include "bridge/win32/ComAutomation.h"

namespace {

const wchar_t kTitle[] = L"Corvane Simulator Telescope Driver";

// Each test gets its own COM apartment with the automation layer installed, and TearDown clears
// the window request from the environment so a later test starts without it.
class SimWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
        InstallComAutomation();
    }
    void TearDown() override {
        SetEnvironmentVariableW(L"CORVANE_SIM_WINDOW", nullptr);
        UninstallComAutomation();
        CoUninitialize();
    }
};

// The window is found by its title alone: without the environment variable none shows, even while
// a driver object made with true exists; with it set, the window exists only between
// SetConnected(true) and SetConnected(false).
TEST_F(SimWindowTest, DriverWindowIsShownWhileConnectedWhenAskedFor) {
    {
        TAscomTelescope t(L"Corvane.SimTelescope", true);
        EXPECT_EQ(FindWindowW(nullptr, kTitle), nullptr);
    }
    SetEnvironmentVariableW(L"CORVANE_SIM_WINDOW", L"1");
    TAscomTelescope t(L"Corvane.SimTelescope", false);
    EXPECT_EQ(FindWindowW(nullptr, kTitle), nullptr);
    t.SetConnected(true);
    HWND w = FindWindowW(nullptr, kTitle);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(IsWindowVisible(w));
    t.SetConnected(false);
    EXPECT_EQ(FindWindowW(nullptr, kTitle), nullptr);
}

}  // namespace
