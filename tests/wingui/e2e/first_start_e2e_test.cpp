// A user's first start of the real Corvane.exe beside Stellarium 0.22.2, with no settings file:
// the conditions are read to their end and acknowledged, "Update Stellarium Configuration..." is
// answered, Stellarium's files come out as the plug-in needs them, "Exit" confirmed saves the
// settings, and the next start uses them without the conditions.
#include <gtest/gtest.h>

#include <string>

#include "CorvaneRun.h"

namespace {

using namespace e2e;

// The settings' own defaults: each port ends in its key's digit.
constexpr int kSlewPort = kDefaultPorts.slew, kSyncPort = kDefaultPorts.sync, kCancelPort = kDefaultPorts.cancel;

const wchar_t* const kFiles[] = {L"config.ini", L"modules\\TelescopeControl\\telescopes.json",
                                 L"modules\\TelescopeControl\\device_models.json", L"AlternateKeysCodes.txt"};

bool Listening(int port) {
    return !PortsFree({port});
}

class FirstStartEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        stellariumFolder_.Prepare(nullptr);
        folder_ = StellariumFolder::Path();
        ASSERT_FALSE(folder_.empty());
        // Files already in the prefix are its owner's: they are put back afterwards.
        for (const wchar_t* f : kFiles) stellariumFolder_.Keep(f);
        DeleteFileW(Path(L"modules\\TelescopeControl\\telescopes.json").c_str());
        ASSERT_TRUE(WriteWholeFile(Path(L"config.ini"),
                                   "[main]\nversion                             = 0.22.2\n\n"
                                   "[plugins_load_at_startup]\nTelescopeControl                    = false\n"));
        ASSERT_TRUE(WriteWholeFile(Path(L"modules\\TelescopeControl\\device_models.json"),
                                   "{\n    \"version\": \"0.4.1\",\n    \"list\": {}\n}\n"));
        // Another run of these tests on this machine may be using the defaults: this one waits
        // for its turn.
        ASSERT_TRUE(ports_.ClaimDefaults(kDefaultPortsWaitMs))
            << "another program keeps listening on the ports 10001, 10003 or 10005";
    }
    void TearDown() override {
        program_.Kill();
        stellariumFolder_.Remove();
    }

    std::wstring Path(const std::wstring& relative) const { return folder_ + L"\\" + relative; }
    std::string Read(const std::wstring& relative) const { return ReadWholeFile(Path(relative)); }

    HWND Start() {
        EXPECT_TRUE(program_.Start({}));
        const HWND main = WaitForMainWindow(program_, 30000);
        EXPECT_NE(main, nullptr) << "no main window; the program shows " << DescribeTopLevel(program_.Pid());
        return main;
    }
    // Presses the button of the message captioned caption, if it comes within the wait.
    bool AnswerIfShown(const std::wstring& caption, const std::wstring& button, DWORD waitMs) {
        const HWND message = WaitForTopLevel(program_.Pid(), caption, waitMs);
        if (!message) return false;
        const bool clicked = Click(FindChildByText(message, button));
        WaitUntil([&] { return !IsWindowVisible(message); }, 5000);
        return clicked;
    }
    void Answer(const std::wstring& caption, const std::wstring& button) {
        EXPECT_TRUE(AnswerIfShown(caption, button, 15000))
            << "no message \"" << std::string(caption.begin(), caption.end()) << "\"; the program shows "
            << DescribeTopLevel(program_.Pid());
    }
    HWND ScrollBarOf(HWND main) {
        for (HWND h : Descendants(main))
            if (_wcsicmp(ClassOf(h).c_str(), L"ScrollBar") == 0 && IsWindowVisible(h)) return h;
        return nullptr;
    }

    ClaimedPorts ports_;
    StellariumFolder stellariumFolder_;
    std::wstring folder_;
    CorvaneProcess program_;
};

TEST_F(FirstStartEndToEnd, ConditionsThenUpdateThenExitThenTheSettingsAreUsed) {
    HWND main = Start();
    ASSERT_NE(main, nullptr);
    // The plug-in was off and telescopes.json is missing: both are said at start-up.
    AnswerIfShown(L"Restart Stellarium required", L"OK", 3000);
    AnswerIfShown(L"Configuration Diagnostic Report", L"OK", 3000);

    const HWND ack = FindChildByText(main, L"I have read and understand the conditions");
    ASSERT_NE(ack, nullptr) << "no conditions view: " << DescribeContents(main);
    EXPECT_FALSE(IsWindowEnabled(ack)) << "the button is usable before the text was read";
    EXPECT_FALSE(Listening(kSlewPort)) << "a port listens before the conditions are acknowledged";
    const HWND bar = ScrollBarOf(main);
    ASSERT_NE(bar, nullptr);
    SendMessageW(GetParent(bar), WM_VSCROLL, MAKEWPARAM(SB_BOTTOM, 0), reinterpret_cast<LPARAM>(bar));
    ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(ack) != FALSE; }, 5000)) << "scrolled to the end, still locked";
    ASSERT_TRUE(Click(FindChildByText(main, L"Don't show this message again")));
    ASSERT_TRUE(Click(ack));
    ASSERT_TRUE(WaitUntil([] { return Listening(kSlewPort) && Listening(kSyncPort) && Listening(kCancelPort); },
                          10000))
        << "the default ports do not listen after the acknowledgement";

    ASSERT_TRUE(Click(FindChildByText(main, L"Update Stellarium Configuration...")));
    Answer(L"Stellarium Version Check", L"&Yes");  // 0.22.2 is not among the tested versions
    Answer(L"Configuration of Stellarium", L"&Yes");
    Answer(L"Configuration of Stellarium", L"&Yes");  // clear telescopes.json of other entries
    ASSERT_TRUE(WaitUntil([&] { return !Read(L"Corvane.INI").empty(); }, 15000))
        << "the update did not save the settings; the program shows " << DescribeTopLevel(program_.Pid());

    const std::string config = Read(L"config.ini");
    EXPECT_NE(config.find("TelescopeControl= true"), std::string::npos) << "the plug-in is still off: " << config;
    EXPECT_EQ(config.find("TelescopeControl                    = false"), std::string::npos) << config;
    const std::string json = Read(L"modules\\TelescopeControl\\telescopes.json");
    for (const char* part : {"\"version\": \"0.4.1\"", "\"1\": {", "\"3\": {", "\"5\": {", "\"tcp_port\": 10001",
                             "\"tcp_port\": 10003", "\"tcp_port\": 10005"})
        EXPECT_NE(json.find(part), std::string::npos) << part << " missing in " << json;

    ASSERT_TRUE(RunMenuCommand(main, mnuExit));
    Answer(L"Shutdown Corvane", L"&Yes");
    ASSERT_EQ(WaitForSingleObject(program_.Handle(), 15000), WAIT_OBJECT_0) << "the program did not end";
    const std::string settings = Read(L"Corvane.INI");
    EXPECT_NE(settings.find("DontShowThisMessageAgain_Checked=1"), std::string::npos) << settings;
    program_.Kill();

    ASSERT_TRUE(WaitForFreePorts({kSlewPort, kSyncPort, kCancelPort}, 30000));
    main = Start();
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(WaitUntil([] { return Listening(kSlewPort) && Listening(kSyncPort) && Listening(kCancelPort); },
                          10000))
        << "the saved settings do not open the ports at the next start";
    const HWND ackAgain = FindChildByText(main, L"I have read and understand the conditions");
    EXPECT_TRUE(ackAgain == nullptr || !IsWindowVisible(ackAgain)) << "the conditions are shown again";
}

}  // namespace
