// "Delete INI files" in the real Corvane.exe: answered Yes it removes Stellarium's config.ini,
// Corvane.INI and the legacy CorvaneOptions.ini, leaves the reduced menu, and the confirmed close
// does not write Corvane.INI again; while a process named stellarium.exe runs it refuses and
// deletes nothing.
#include <gtest/gtest.h>

#include <string>

#include "CorvaneRun.h"
#include "support/TempFolder.h"

namespace {

using namespace e2e;

const wchar_t* const kFiles[] = {L"config.ini", L"Corvane.INI", L"CorvaneOptions.ini"};

bool Exists(const std::wstring& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// A program file named stellarium.exe that only waits (the test build's CvSleeper.exe, copied).
class FakeStellarium {
public:
    ~FakeStellarium() { Stop(); }
    bool Start() {
        folder_ = temp_.Path();
        exe_ = folder_ + L"\\stellarium.exe";
        if (!CopyFileW((BuildDir() + L"\\CvSleeper.exe").c_str(), exe_.c_str(), FALSE)) return false;
        STARTUPINFOW si{};
        si.cb = sizeof si;
        std::wstring cmd = L"\"" + exe_ + L"\"";
        return CreateProcessW(nullptr, &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, folder_.c_str(), &si, &pi_) != 0;
    }
    void Stop() {
        if (pi_.hProcess) {
            TerminateProcess(pi_.hProcess, 0);
            WaitForSingleObject(pi_.hProcess, 10000);
            CloseHandle(pi_.hThread);
            CloseHandle(pi_.hProcess);
            pi_ = {};
        }
        if (!exe_.empty()) DeleteFileW(exe_.c_str());
    }

private:
    support::TempFolder temp_{"corvane-fake-stellarium"};
    std::wstring folder_, exe_;
    PROCESS_INFORMATION pi_{};
};

class DeleteIniEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ports_.ClaimAny()) << "no three free ports for the program";
        stellariumFolder_.Prepare(WorkingStateSettings(ports_.Ports()));
        folder_ = StellariumFolder::Path();
        ASSERT_TRUE(Exists(folder_ + L"\\config.ini")) << "no Stellarium config.ini";
        // A folder this test did not make keeps its config.ini afterwards.
        ASSERT_TRUE(CopyFileW((folder_ + L"\\config.ini").c_str(), (folder_ + L"\\config.ini.keep").c_str(), FALSE));
        // Corvane.INI is there, and the legacy options file as well.
        ASSERT_TRUE(WriteWholeFile(folder_ + L"\\CorvaneOptions.ini", "[Text Settings]\r\n"));
        ASSERT_TRUE(program_.Start({}));
        main_ = WaitForMainWindow(program_, 30000);
        ASSERT_NE(main_, nullptr) << "no main window; the program shows " << DescribeTopLevel(program_.Pid());
    }
    void TearDown() override {
        program_.Kill();
        for (const wchar_t* f : {L"Corvane.INI", L"CorvaneOptions.ini"}) DeleteFileW((folder_ + L"\\" + f).c_str());
        MoveFileExW((folder_ + L"\\config.ini.keep").c_str(), (folder_ + L"\\config.ini").c_str(),
                    MOVEFILE_REPLACE_EXISTING);
        stellariumFolder_.Remove();
    }

    std::string Remaining() const {
        std::string left;
        for (const wchar_t* f : kFiles)
            if (Exists(folder_ + L"\\" + f)) left += (left.empty() ? "" : " ") + std::string(f, f + wcslen(f));
        return left;
    }
    bool RunMenuCommand(MenuCommand id) { return e2e::RunMenuCommand(main_, id); }
    // The reduced window hides the mount group and the Stellarium groups (with their buttons).
    bool Reduced() const {
        return !IsWindowVisible(FindChildByText(main_, L"Select mount")) &&
               !IsWindowVisible(FindChildByText(main_, L"Start Stellarium"));
    }
    // Waits for the message captioned caption and presses its button.
    void Answer(const std::wstring& caption, const std::wstring& button) {
        const HWND message = WaitForTopLevel(program_.Pid(), caption, 10000);
        ASSERT_NE(message, nullptr) << "no message \"" << std::string(caption.begin(), caption.end())
                                    << "\"; the program shows " << DescribeTopLevel(program_.Pid());
        ASSERT_TRUE(Click(FindChildByText(message, button))) << DescribeContents(message);
        ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(message); }, 5000));
    }

    ClaimedPorts ports_;
    StellariumFolder stellariumFolder_;
    std::wstring folder_;
    CorvaneProcess program_;
    HWND main_ = nullptr;
};

TEST_F(DeleteIniEndToEnd, AnsweredYesItDeletesTheFilesReducesTheMenuAndTheCloseWritesNothing) {
    ASSERT_FALSE(Reduced());
    ASSERT_TRUE(RunMenuCommand(mnuDeleteINIfiles));
    Answer(L"Ini File Deletion", L"&Yes");
    Answer(L"Stellarium Ini File Deletion", L"&Yes");
    Answer(L"Corvane Ini File Deletion", L"&Yes");
    Answer(L"Stellarium Stop/Start", L"OK");
    EXPECT_EQ(Remaining(), "");
    EXPECT_TRUE(Reduced()) << "the mount and Stellarium groups are still shown";

    ASSERT_TRUE(RunMenuCommand(mnuExit));
    Answer(L"Shutdown Corvane", L"&Yes");
    ASSERT_EQ(WaitForSingleObject(program_.Handle(), 15000), WAIT_OBJECT_0) << "the program did not end";
    EXPECT_FALSE(Exists(folder_ + L"\\Corvane.INI")) << "the close wrote Corvane.INI again";
}

TEST_F(DeleteIniEndToEnd, WhileStellariumRunsItRefusesAndDeletesNothing) {
    FakeStellarium stellarium;
    ASSERT_TRUE(stellarium.Start()) << "cannot start a copy of CvSleeper.exe as stellarium.exe";
    ASSERT_TRUE(RunMenuCommand(mnuDeleteINIfiles));
    Answer(L"Stellarium must be stopped", L"OK");
    EXPECT_EQ(CountTopLevel(program_.Pid(), L"Ini File Deletion"), 0);
    EXPECT_EQ(Remaining(), "config.ini Corvane.INI CorvaneOptions.ini");
    EXPECT_FALSE(Reduced());
    stellarium.Stop();
}

}  // namespace
