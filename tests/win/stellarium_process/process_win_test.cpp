// Process search, termination and the shell start on the real system, with a small sleeping
// program of the test build (CvSleeper.exe, beside this test program) as the process to find.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/Main.h"
#include "common/Datamodule.h"
#include "common/Utils.h"
#include "dialogs/MessageDialog.h"
#include "stellarium_process/ProcessRules.h"
#include "stellarium_process/ProcessesByName.h"
#include "stellarium_process/win32/ProcessApiWin.h"
#include "support/FakeMsgDlg.h"
#include "support/FakePlatform.h"
#include "support/FakeProcessApi.h"
#include "toolkit/win32/WinPlatform.h"

namespace {

std::wstring OwnPath() {
    wchar_t path[MAX_PATH];
    const DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
    return std::wstring(path, n);
}

std::wstring OwnFolder() {
    const std::wstring path = OwnPath();
    return path.substr(0, path.find_last_of(L'\\') + 1);
}

// Alternates the letter case: "win_stellarium_process.exe" -> "WiN_StElLaRiUm_pRoCeSs.eXe".
std::wstring MixedCase(const std::wstring& s) {
    std::wstring r = s;
    for (size_t i = 0; i < r.size(); ++i) r[i] = i % 2 ? towlower(r[i]) : towupper(r[i]);
    return r;
}

bool WaitUntilGone(const std::wstring& exeName) {
    for (int i = 0; i < 100; ++i) {
        if (!processExists(exeName)) return true;
        Sleep(100);
    }
    return false;
}

class ProcessWinTest : public ::testing::Test {
protected:
    void TearDown() override {
        // A failed test must not leave its sleepers behind.
        for (HANDLE h : children_) {
            TerminateProcess(h, 9);
            CloseHandle(h);
        }
    }
    HANDLE StartSleeper() {
        std::wstring cmd = L"\"" + OwnFolder() + L"CvSleeper.exe\"";
        STARTUPINFOW si{};
        si.cb = sizeof si;
        PROCESS_INFORMATION pi{};
        if (!CreateProcessW(nullptr, &cmd[0], nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, &si, &pi))
            return nullptr;
        CloseHandle(pi.hThread);
        children_.push_back(pi.hProcess);
        return pi.hProcess;
    }

private:
    WinProcessApi api_;
    support::ScopedProcessApi installApi_{api_};
    std::vector<HANDLE> children_;
};

TEST_F(ProcessWinTest, FindsItsOwnProgramInAnyLetterCaseAndNotAMadeUpOne) {
    const std::wstring own = OwnPath().substr(OwnPath().find_last_of(L'\\') + 1);
    std::wstring upper = own;
    for (wchar_t& c : upper) c = towupper(c);
    for (const std::wstring& name : {own, MixedCase(own), upper})
        EXPECT_TRUE(processExists(name)) << name;
    EXPECT_FALSE(processExists(L"cv-no-such-program-4711.exe"));
    EXPECT_EQ(StopProcess(L"cv-no-such-program-4711.exe"), 0);
}

TEST_F(ProcessWinTest, StopProcessTerminatesEveryMatchingProcessWithExitCodeZero) {
    ASSERT_TRUE(WaitUntilGone(L"CvSleeper.exe")) << "a sleeper of an earlier run is still there";
    HANDLE first = StartSleeper();
    HANDLE second = StartSleeper();
    ASSERT_TRUE(first && second) << "CvSleeper.exe missing beside the test program";
    EXPECT_TRUE(processExists(L"cvsleeper.EXE"));

    EXPECT_NE(StopProcess(L"CVSLEEPER.exe"), 0);
    for (HANDLE h : {first, second}) {
        ASSERT_EQ(WaitForSingleObject(h, 10000), WAIT_OBJECT_0);
        DWORD code = 1;
        GetExitCodeProcess(h, &code);
        EXPECT_EQ(code, 0u);
    }
    EXPECT_TRUE(WaitUntilGone(L"CvSleeper.exe"));
    EXPECT_EQ(StopProcess(L"CvSleeper.exe"), 0);
}

TEST_F(ProcessWinTest, RunStellariumStartsTheCommandLineThroughTheShell) {
    support::FakeMsgDlg messages;
    messages.answer = 0;
    support::ScopedMsgDlg installMessages{messages};
    ASSERT_TRUE(WaitUntilGone(L"CvSleeper.exe"));
    {
        TformMain form;
        // Lower-cased by the parser; the file system does not mind.
        Globals.uStellariumCommandLine = OwnFolder() + L"CvSleeper.EXE  --Some Parameter";
        form.Process.RunStellarium();
        EXPECT_EQ(messages.shown.size(), 0u);
        bool started = false;
        for (int i = 0; i < 100 && !started; ++i, Sleep(100)) started = processExists(L"cvsleeper.exe");
        EXPECT_TRUE(started);
        EXPECT_NE(StopProcess(L"cvsleeper.exe"), 0);
        EXPECT_TRUE(WaitUntilGone(L"CvSleeper.exe"));

        Globals.uStellariumCommandLine = OwnFolder() + L"cv-no-such-program-4711.exe";
        form.Process.RunStellarium();
        EXPECT_EQ(messages.shown.size(), 1u);
    }
}

TEST(DefaultStellariumCmdLineWin, FindsStellariumInTheProgramFilesFolderOfThisSystem) {
    tk::WinPlatform platform;
    support::ScopedPlatform install{platform};
    const std::wstring programFiles = GetStandardFolder(TStandardFolder::sfProgramFiles);
    ASSERT_FALSE(programFiles.empty());
    const std::wstring folder = programFiles + L"\\Stellarium";
    const std::wstring exe = folder + L"\\Stellarium.exe";
    ASSERT_EQ(GetFileAttributesW(exe.c_str()), INVALID_FILE_ATTRIBUTES) << "the test prefix has no Stellarium";
    EXPECT_EQ(GetDefaultStellariumCmdLine(), L"");

    CreateDirectoryW(folder.c_str(), nullptr);
    HANDLE f = CreateFileW(exe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(f, INVALID_HANDLE_VALUE);
    CloseHandle(f);
    EXPECT_EQ(GetDefaultStellariumCmdLine(), exe);
    DeleteFileW(exe.c_str());
    RemoveDirectoryW(folder.c_str());
}

// Runs "Manual..." with the shell given and returns the messages it showed. The system's own idea
// of the program's folder; the rest recorded (this test program has no version resource for the
// window's creation to read).
std::vector<MsgDlgRequest> RunManual(ProcessApi& shell) {
    support::ScopedProcessApi installShell{shell};
    support::FakePlatform platform;
    platform.programFolder = tk::WinPlatform().ProgramFolder();
    support::ScopedPlatform install{platform};
    support::FakeMsgDlg messages;
    support::ScopedMsgDlg installMessages{messages};
    {
        TformMain form;
        form.menuManualClick();
    }
    return messages.shown;
}

// "Manual..." finds the user guide that the build puts beside the program (and beside this test).
TEST(ManualWin, OpensTheUserGuideBesideTheProgramThroughTheShell) {
    struct RecordingShell : WinProcessApi {
        std::vector<std::wstring> opened;
        std::intptr_t ShellOpen(const std::wstring& file, const std::wstring&, const std::wstring&, int) override {
            opened.push_back(file);
            return 42;
        }
    } shell;
    EXPECT_TRUE(RunManual(shell).empty());
    ASSERT_EQ(shell.opened.size(), 1u);
    EXPECT_EQ(shell.opened[0], OwnFolder() + L"corvane_user_guide.pdf");
}

// For its lifetime, PDF files are of a type that no program opens (Wine's own prefix opens them
// with its browser launcher); the type they had comes back after.
class NoProgramForPdfFiles {
public:
    NoProgramForPdfFiles() {
        wchar_t value[256] = {};
        LONG size = sizeof value;
        had_ = RegQueryValueW(HKEY_CLASSES_ROOT, L".pdf", value, &size) == ERROR_SUCCESS;
        if (had_) old_ = value;
        set_ = Set(L"Corvane.TestDocumentWithoutProgram");
    }
    ~NoProgramForPdfFiles() {
        if (had_)
            Set(old_);
        else
            RegDeleteKeyW(HKEY_CLASSES_ROOT, L".pdf");
    }
    NoProgramForPdfFiles(const NoProgramForPdfFiles&) = delete;
    NoProgramForPdfFiles& operator=(const NoProgramForPdfFiles&) = delete;
    bool Made() const { return set_; }

private:
    static bool Set(const std::wstring& type) {
        return RegSetValueW(HKEY_CLASSES_ROOT, L".pdf", REG_SZ, type.c_str(),
                            static_cast<DWORD>(type.size() * sizeof(wchar_t))) == ERROR_SUCCESS;
    }
    bool had_ = false, set_ = false;
    std::wstring old_;
};

// The real shell with no program for PDF files: "Manual..." says that the guide could not be
// opened and where it is.
TEST(ManualWin, SaysWhereTheGuideIsWhenTheShellCannotOpenIt) {
    NoProgramForPdfFiles noProgram;
    ASSERT_TRUE(noProgram.Made());
    WinProcessApi shell;
    const std::vector<MsgDlgRequest> shown = RunManual(shell);
    ASSERT_EQ(shown.size(), 1u) << "the shell's failure went unreported";
    EXPECT_EQ(shown[0].caption, L"Manual Error");
    EXPECT_NE(shown[0].msg.find(OwnFolder() + L"corvane_user_guide.pdf"), std::wstring::npos)
        << "the message does not say where the guide is";
}

}  // namespace
