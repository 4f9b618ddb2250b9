// The settings file with the real Corvane.exe: a "Corvane.INI" in Stellarium's folder decides the
// ports the program listens on and what its edits show, and a confirmed close stores them again.
#include <gtest/gtest.h>

#include <string>

#include "CorvaneRun.h"

namespace {

using namespace e2e;

// Ports none of the other end-to-end tests use.
constexpr int kSlewPort = 10061, kSyncPort = 10062, kCancelPort = 10063;

bool Listening(int port) {
    return !PortsFree({port});
}

class CorvaneSettingsEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        stellariumFolder_.Prepare();
        iniName_ = StellariumUserFolder() + L"\\Corvane.INI";
        // A settings file already in the prefix is the prefix owner's: put it back afterwards.
        hadIni_ = GetFileAttributesW(iniName_.c_str()) != INVALID_FILE_ATTRIBUTES;
        if (hadIni_) oldIni_ = ReadWholeFile(iniName_);
    }
    void TearDown() override {
        program_.Kill();
        if (hadIni_)
            WriteWholeFile(iniName_, oldIni_);
        else
            DeleteFileW(iniName_.c_str());
        stellariumFolder_.Remove();
    }

    StellariumFolder stellariumFolder_;
    CorvaneProcess program_;
    std::wstring iniName_;
    bool hadIni_ = false;
    std::string oldIni_;
};

TEST_F(CorvaneSettingsEndToEnd, StoredPortsAndTextsAreUsedAndStoredAgainAtClose) {
    ASSERT_TRUE(WriteWholeFile(iniName_,
                               "[Stellarium Ports and Keys]\r\n"
                               "PortNumberSlew=10061\r\n"
                               "PortNumberSync=10062\r\n"
                               "PortNumberCancel=10063\r\n"
                               "AddedByHand=1\r\n"
                               "[Text Settings]\r\n"
                               "HostAddress=127.0.0.1\r\n"
                               "TelescopeLabel=Refractor\r\n"
                               "MountID=\r\n"
                               "[Message Dialog Timeout]\r\n"
                               "Timer_Interval=3\r\n"))
        << "cannot seed the settings file";
    ASSERT_TRUE(WaitForFreePorts({kSlewPort, kSyncPort, kCancelPort}, 60000))
        << "another program keeps listening on the ports 10061, 10062 or 10063";

    ASSERT_TRUE(program_.Start({}));
    HWND main = WaitForMainWindow(program_, 30000);
    ASSERT_NE(main, nullptr) << "no main window; the program shows " << DescribeTopLevel(program_.Pid());
    EXPECT_TRUE(WaitUntil([] { return Listening(kSlewPort) && Listening(kSyncPort) && Listening(kCancelPort); },
                          10000))
        << "the stored ports do not listen";
    for (const wchar_t* text : {L"10061", L"10062", L"10063", L"Refractor", L"127.0.0.1"})
        EXPECT_NE(FindChildByText(main, text), nullptr) << "no control shows " << std::string(text, text + wcslen(text));

    // The close asks for confirmation; the question answers Yes by itself after the stored 3 s.
    PostMessageW(main, WM_CLOSE, 0, 0);
    const HWND question = WaitForTopLevel(program_.Pid(), L"Shutdown Corvane", 10000);
    ASSERT_NE(question, nullptr) << "no shut-down question; the program shows " << DescribeTopLevel(program_.Pid());
    Click(FindChildByText(question, L"&Yes"));
    ASSERT_EQ(WaitForSingleObject(program_.Handle(), 20000), WAIT_OBJECT_0) << "the program did not end";

    const std::string ini = ReadWholeFile(iniName_);
    for (const char* line : {"[Stellarium Ports and Keys]\r\nInfo=Value 1 means yes or true, Value 0 means no or false\r\n",
                             "PortNumberSlew=10061\r\n", "PortNumberSync=10062\r\n", "PortNumberCancel=10063\r\n",
                             "HostAddress=127.0.0.1\r\n", "TelescopeLabel=Refractor\r\n",
                             "[Message Dialog Timeout]\r\nTimer_Interval=3\r\n"})
        EXPECT_NE(ini.find(line), std::string::npos) << "missing: " << line << "\nin:\n" << ini;
    EXPECT_EQ(ini.find("AddedByHand"), std::string::npos) << "the file is written whole";
}

}  // namespace
