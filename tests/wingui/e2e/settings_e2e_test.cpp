// The settings file with the real Corvane.exe: a "Corvane.INI" in Stellarium's folder decides the
// ports the program listens on and what its edits show, and a confirmed close stores them again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CorvaneRun.h"

namespace {

using namespace e2e;

// True when the port cannot be claimed, which here means the program holds it; PortsFree is given
// a list of one so each port is judged on its own.
bool Listening(int port) {
    return !PortsFree({port});
}

// The decimal text an edit shows for a port, for example 10001 becomes L"10001", so
// FindChildByText can look for it.
std::wstring Text(int port) {
    return std::to_wstring(port);
}

// The fixture has no SetUp: the test claims its ports first, because the seeded settings file is
// built from them. TearDown kills the program before removing the folder, so the program no longer
// runs when its files go.
class CorvaneSettingsEndToEnd : public ::testing::Test {
protected:
    void TearDown() override {
        program_.Kill();
        stellariumFolder_.Remove();
    }

    ClaimedPorts ports_;
    StellariumFolder stellariumFolder_;
    CorvaneProcess program_;
    // The full path of the settings file in Stellarium's folder; it is read once before the start
    // and again after the close.
    std::wstring iniName_ = StellariumFolder::SettingsFile();
};

TEST_F(CorvaneSettingsEndToEnd, StoredPortsAndTextsAreUsedAndStoredAgainAtClose) {
    ASSERT_TRUE(ports_.ClaimAny()) << "no three free ports for the program";
    const ProgramPorts ports = ports_.Ports();
    // AddedByHand is a key the program is not expected to write back. If it is missing after the
    // close, the file was rewritten whole rather than edited in place. The diagnostic off and the
    // conditions acknowledged let the window open straight into its working state.
    stellariumFolder_.Prepare(
        "[Stellarium Ports and Keys]\r\n" + PortSettings(ports) +
        "AddedByHand=1\r\n"
        "[Menu ON-OFF Items]\r\n"
        "DisableInitialDiagnostics_Checked=1\r\n"
        "[Corvane On-Off Settings]\r\n"
        "DontShowThisMessageAgain_Checked=1\r\n"
        "[Text Settings]\r\n"
        "Version=2016.12.26.351\r\n"
        "HostAddress=127.0.0.1\r\n"
        "TelescopeLabel=Refractor\r\n"
        "MountID=\r\n"
        "[Message Dialog Timeout]\r\n"
        "Timer_Interval=3\r\n");
    // Checks that the seeding took before starting, so a later failure is not blamed on the
    // program.
    ASSERT_NE(ReadWholeFile(iniName_).find("Refractor"), std::string::npos) << "cannot seed the settings file";

    ASSERT_TRUE(program_.Start({}));
    HWND main = WaitForMainWindow(program_, 30000);
    ASSERT_NE(main, nullptr) << "no main window; the program shows " << DescribeTopLevel(program_.Pid());
    EXPECT_TRUE(WaitUntil([&] { return Listening(ports.slew) && Listening(ports.sync) && Listening(ports.cancel); },
                          10000))
        << "the stored ports do not listen";
    for (const std::wstring& text : {Text(ports.slew), Text(ports.sync), Text(ports.cancel), std::wstring(L"Refractor"),
                                     std::wstring(L"127.0.0.1")})
        EXPECT_NE(FindChildByText(main, text), nullptr) << "no control shows " << std::string(text.begin(), text.end());

    // The close asks for confirmation; the question answers Yes by itself after the stored 3 s.
    PostMessageW(main, WM_CLOSE, 0, 0);
    const HWND question = WaitForTopLevel(program_.Pid(), L"Shutdown Corvane", 10000);
    ASSERT_NE(question, nullptr) << "no shut-down question; the program shows " << DescribeTopLevel(program_.Pid());
    // Pressing Yes at once rather than waiting out the 3-second timer; the click's result is not
    // checked, since the timer answers Yes anyway.
    Click(FindChildByText(question, L"&Yes"));
    ASSERT_EQ(WaitForSingleObject(program_.Handle(), 20000), WAIT_OBJECT_0) << "the program did not end";

    const std::string ini = ReadWholeFile(iniName_);
    // The expected port lines are joined by the section header with its Info line right after it,
    // the two texts, and the timeout section. Each is a block of whole lines with CRLF endings,
    // matched as a substring.
    std::vector<std::string> lines = PortSettingLines(ports);
    lines.insert(lines.end(),
                 {"[Stellarium Ports and Keys]\r\nInfo=Value 1 means yes or true, Value 0 means no or false\r\n",
                  "HostAddress=127.0.0.1\r\n", "TelescopeLabel=Refractor\r\n",
                  "[Message Dialog Timeout]\r\nTimer_Interval=3\r\n"});
    for (const std::string& line : lines)
        EXPECT_NE(ini.find(line), std::string::npos) << "missing: " << line << "\nin:\n" << ini;
    EXPECT_EQ(ini.find("AddedByHand"), std::string::npos) << "the file is written whole";
}

}  // namespace
