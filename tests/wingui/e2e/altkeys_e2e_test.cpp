// The alternate-key code file with the real Corvane.exe: a missing file is written with the
// defaults, a user's file is read and left as it is, and the three alternate-key lists show the
// descriptions.
#include <gtest/gtest.h>

#include "CorvaneRun.h"

namespace {

using namespace e2e;

// The items of a combo box of another process.
std::vector<std::wstring> ComboItems(HWND combo) {
    std::vector<std::wstring> items;
    DWORD_PTR count = 0;
    if (!SendMessageTimeoutW(combo, CB_GETCOUNT, 0, 0, SMTO_ABORTIFHUNG, 2000, &count)) return items;
    for (WPARAM i = 0; i < count; ++i) {
        DWORD_PTR length = 0;
        SendMessageTimeoutW(combo, CB_GETLBTEXTLEN, i, 0, SMTO_ABORTIFHUNG, 2000, &length);
        std::wstring text(length + 1, L'\0');
        SendMessageTimeoutW(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(&text[0]), SMTO_ABORTIFHUNG, 2000,
                            &length);
        text.resize(length);
        items.push_back(text);
    }
    return items;
}

// How many combo boxes of the window hold exactly these items.
int CombosHolding(HWND main, const std::vector<std::wstring>& items) {
    int n = 0;
    for (HWND h : Descendants(main))
        if (_wcsicmp(ClassOf(h).c_str(), L"ComboBox") == 0 && ComboItems(h) == items) ++n;
    return n;
}

class AltKeysEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ports_.ClaimAny()) << "no three free ports for the program";
        folder_.Prepare(WorkingStateSettings(ports_.Ports()));
        file_ = StellariumUserFolder() + L"\\AlternateKeysCodes.txt";
        // A code file of the prefix's own is put back afterwards.
        hadFile_ = GetFileAttributesW(file_.c_str()) != INVALID_FILE_ATTRIBUTES;
        original_ = ReadWholeFile(file_);
        DeleteFileW(file_.c_str());
    }
    void TearDown() override {
        program_.Kill();
        DeleteFileW(file_.c_str());
        if (hadFile_) WriteWholeFile(file_, original_);
    }
    void Start() {
        ASSERT_TRUE(program_.Start({}));
        main_ = WaitForMainWindow(program_, 30000);
        ASSERT_NE(main_, nullptr) << "no main window; the program shows " << DescribeTopLevel(program_.Pid());
    }

    ClaimedPorts ports_;
    StellariumFolder folder_;
    CorvaneProcess program_;
    std::wstring file_;
    std::string original_;
    bool hadFile_ = false;
    HWND main_ = nullptr;
};

TEST_F(AltKeysEndToEnd, AMissingFileIsWrittenWithTheDefaultsThatTheListsShow) {
    ASSERT_NO_FATAL_FAILURE(Start());
    const std::vector<std::wstring> defaults = {L"Num Enter", L"+ key", L"Zero key", L"F8 key", L"F9 key",
                                                L"Unshifted ~"};
    EXPECT_TRUE(WaitUntil([&] { return CombosHolding(main_, defaults) == 3; }, 10000))
        << "the three alternate-key lists show the six default descriptions";

    const std::string bytes = ReadWholeFile(file_);
    EXPECT_EQ(bytes.rfind(":: Information:\r\n:: Comments in this file are preceeded with ::\r\n", 0), 0u) << bytes;
    EXPECT_NE(bytes.find("\r\n:: \r\n"), std::string::npos);
    const std::string tail = "\r\nF9 key=F9\r\nUnshifted ~=`\r\n";
    ASSERT_GT(bytes.size(), tail.size());
    EXPECT_EQ(bytes.substr(bytes.size() - tail.size()), tail);
}

TEST_F(AltKeysEndToEnd, AUsersFileFillsTheListsAndStaysAsItIs) {
    const std::string mine = "Pad Enter=Enter\r\n\r\nCut=Ctrl+;\r\n:: my note\r\nPad plus=+\r\n";
    ASSERT_TRUE(WriteWholeFile(file_, mine));
    ASSERT_NO_FATAL_FAILURE(Start());
    EXPECT_TRUE(WaitUntil([&] { return CombosHolding(main_, {L"Pad Enter", L"", L"Cut", L"Pad plus"}) == 3; }, 10000))
        << "the comment goes; every other line keeps its place, also a blank one and a code the update refuses";
    EXPECT_EQ(ReadWholeFile(file_), mine);
}

// Another program holds the file open without sharing it: the program says so and keeps the
// defaults for the run, and the file is never replaced.
TEST_F(AltKeysEndToEnd, ALockedFileIsReportedAndLeftAlone) {
    const std::string mine = "Pad Enter=Enter\r\n";
    ASSERT_TRUE(WriteWholeFile(file_, mine));
    // Closed also when the test stops early, or the folder could not be removed afterwards.
    struct Lock {
        HANDLE h;
        ~Lock() {
            if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
        }
    } lock{CreateFileW(file_.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)};
    ASSERT_NE(lock.h, INVALID_HANDLE_VALUE);
    ASSERT_TRUE(program_.Start({}));
    HWND message = WaitForTopLevel(program_.Pid(), L"Alternate Keys management", 30000);
    ASSERT_NE(message, nullptr) << "no message; the program shows " << DescribeTopLevel(program_.Pid());
    // The message closes by itself after its time-out and the start-up goes on.
    main_ = WaitForMainWindow(program_, 30000);
    ASSERT_NE(main_, nullptr) << DescribeTopLevel(program_.Pid());
    EXPECT_TRUE(WaitUntil([&] { return CombosHolding(main_, {L"Num Enter", L"+ key", L"Zero key", L"F8 key",
                                                             L"F9 key", L"Unshifted ~"}) == 3; },
                          10000));
    CloseHandle(lock.h);
    lock.h = INVALID_HANDLE_VALUE;
    EXPECT_EQ(ReadWholeFile(file_), mine);
}

}  // namespace
