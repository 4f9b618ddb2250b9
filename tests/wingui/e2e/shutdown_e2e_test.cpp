// Ending the real Corvane.exe: "Force Shutdown" ends it without saving anything, and a confirmed
// close with a connected mount that is not parked asks about the park state first.
#include <gtest/gtest.h>

#include <string>

#include "CorvaneRun.h"

namespace {

using namespace e2e;

// Any path with attributes counts, whether it is a file or a folder.
bool Exists(const std::wstring& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Each test starts with the program running on three claimed free ports. CORVANE_SIM_LOG names a
// temporary file for the simulator's call log, and CORVANE_SIM_CHOOSE names the simulator to pick
// as the mount.
class ShutdownEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ports_.ClaimAny()) << "no three free ports for the program";
        stellariumFolder_.Prepare(WorkingStateSettings(ports_.Ports()));
        simLog_ = TempFileName(L"corvane-shutdown-sim");
        ASSERT_TRUE(program_.Start({{L"CORVANE_SIM_LOG", simLog_}, {L"CORVANE_SIM_CHOOSE", L"Corvane.SimTelescope"}}));
        main_ = WaitForMainWindow(program_, 30000);
        ASSERT_NE(main_, nullptr) << "no main window; the program shows " << DescribeTopLevel(program_.Pid());
    }
    void TearDown() override {
        program_.Kill();
        DeleteFileW(simLog_.c_str());
        stellariumFolder_.Remove();
    }
    // Waits for the message captioned caption and presses its button; returns the message's text.
    std::string Answer(const std::wstring& caption, const std::wstring& button) {
        const HWND message = WaitForTopLevel(program_.Pid(), caption, 15000);
        EXPECT_NE(message, nullptr) << "no message; the program shows " << DescribeTopLevel(program_.Pid());
        // An empty text makes the caller's find return npos, so its expectation fails without a
        // crash.
        if (!message) return "";
        // The text is read before the click, because the message is gone afterwards.
        const std::string text = DescribeContents(message);
        EXPECT_TRUE(Click(FindChildByText(message, button))) << text;
        EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(message); }, 5000));
        return text;
    }

    ClaimedPorts ports_;
    StellariumFolder stellariumFolder_;
    CorvaneProcess program_;
    std::wstring simLog_;
    HWND main_ = nullptr;
};

TEST_F(ShutdownEndToEnd, ForceShutdownEndsWithoutWritingTheSettings) {
    // ASSERT_TRUE requires the file Prepare wrote to exist. Deleting it first means that any
    // settings file found after the end was written by the program.
    ASSERT_TRUE(DeleteFileW(StellariumFolder::SettingsFile().c_str()));
    ASSERT_TRUE(RunMenuCommand(main_, mnuForceShutdown));
    Answer(L"Force Corvane to shutdown", L"&Yes");
    ASSERT_EQ(WaitForSingleObject(program_.Handle(), 15000), WAIT_OBJECT_0) << "the program did not end";
    EXPECT_FALSE(Exists(StellariumFolder::SettingsFile())) << "the forced end wrote Corvane.INI";
}

TEST_F(ShutdownEndToEnd, AConfirmedCloseAsksAboutAnUnparkedMountFirst) {
    ASSERT_TRUE(SelectAndConnectMount(main_)) << "the simulator could not be chosen and connected";
    ASSERT_TRUE(DeleteFileW(StellariumFolder::SettingsFile().c_str()));

    // Posting SC_CLOSE is the same request as the title bar's close button.
    PostMessageW(main_, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_NE(Answer(L"Shutdown Corvane", L"&No").find("not parked"), std::string::npos);
    // This gives the program time to end, in case No were not honoured.
    Sleep(300);
    EXPECT_TRUE(program_.Running()) << "No keeps the program running";
    EXPECT_FALSE(Exists(StellariumFolder::SettingsFile()));

    PostMessageW(main_, WM_SYSCOMMAND, SC_CLOSE, 0);
    // Yes to the park question leads to a second "Shutdown Corvane" message, which names Force
    // Shutdown; both must be answered Yes before the program ends.
    EXPECT_NE(Answer(L"Shutdown Corvane", L"&Yes").find("not parked"), std::string::npos);
    EXPECT_NE(Answer(L"Shutdown Corvane", L"&Yes").find("Force Shutdown"), std::string::npos);
    ASSERT_EQ(WaitForSingleObject(program_.Handle(), 15000), WAIT_OBJECT_0) << "the program did not end";
    EXPECT_TRUE(Exists(StellariumFolder::SettingsFile())) << "the confirmed close saves the settings";
    const std::string log = ReadWholeFile(simLog_);
    // The first AbortSlew must come before the last disconnect. If AbortSlew is absent, find gives
    // npos, which is never less than anything, so the check fails.
    EXPECT_LT(log.find("CALL AbortSlew"), log.rfind("PUT Connected false")) << log;
}

}  // namespace
