// The log file: its name, its first line, its frame lines, and which stack it takes.
#include "ExclogFakes.h"
#include "toolkit/FileSys.h"

namespace exclog_test {
namespace {

// Each test in this fixture starts and ends with no raise frames recorded and with Stellarium's
// folder pointed at a temporary folder, so every log file is written there and read back from
// there.
class LogTest : public ::testing::Test {
protected:
    // Frames are cleared first because a log whose exception has no stack of its own takes the
    // last one raised, which could otherwise come from an earlier test.
    void SetUp() override {
        exclog::ClearRaisedFrames();
        Globals.uPathStellariumConfig = folder.Path();
    }
    // The folder path is emptied so a later test does not write into this test's temporary folder
    // after that folder is gone.
    void TearDown() override {
        Globals.uPathStellariumConfig.clear();
        exclog::ClearRaisedFrames();
    }
    // LogException fills in the name of the file it wrote, and the whole file is returned so a
    // test can compare the first line and every frame line at once.
    std::string Log(const std::exception& e, bool withStack = true) {
        std::wstring name;
        LogException(e, name, withStack);
        return ReadFile(name);
    }

    support::FakePlatform platform;
    TableSymboliser symbols;
    TempFolder folder;

private:
    // The installers are declared after platform and symbols, so they are built after them and
    // destroyed before them; what they install outlives its installation.
    support::ScopedPlatform installPlatform_{AtLogTime(platform)};
    ScopedSymboliser installSymbols_{symbols};
};

// The name is the folder, one backslash, Cvane_debug, the date as YYYYMMDD, a dash, and the time
// as HHMM. Seconds are dropped, so 09:05:59 gives 0905.
TEST(LogFileName, FolderThenStampOfTheMinute) {
    struct Case {
        std::wstring folder;
        tk::LocalTime time;
        std::wstring expected;
    } cases[] = {
        {L"C:\\Users\\obs\\AppData\\Roaming\\Stellarium", {2016, 12, 6, 9, 5, 59},
         L"C:\\Users\\obs\\AppData\\Roaming\\Stellarium\\Cvane_debug20161206-0905.txt"},
        {L"C:\\Stellarium", {2017, 1, 31, 23, 59, 0}, L"C:\\Stellarium\\Cvane_debug20170131-2359.txt"},
        // Before the first show has found Stellarium's folder: the root of the current drive.
        {L"", {2016, 12, 26, 0, 0, 0}, L"\\Cvane_debug20161226-0000.txt"},
        // A folder given with its backslash still gets one separator.
        {L"C:\\Stellarium\\", {2016, 12, 26, 14, 30, 0}, L"C:\\Stellarium\\Cvane_debug20161226-1430.txt"},
    };
    for (const Case& c : cases) EXPECT_EQ(exclog::LogFileName(c.folder, c.time), c.expected);
}

TEST_F(LogTest, FirstLineIsClassNameColonMessage) {
    struct Case {
        std::function<void()> raise;
        std::string expected;
    } cases[] = {
        {[] { throw ERangeError(L"Range check error"); }, "ERangeError: Range check error\r\n"},
        {[] { throw EOleException(L"Driver says no"); }, "EOleException: Driver says no\r\n"},
        {[] { throw std::runtime_error("plain failure"); }, "Exception: plain failure\r\n"},
        // Written as UTF-8.
        {[] { throw EConvertError(L"'12\u00B0' is not a valid angle"); },
         "EConvertError: '12\xC2\xB0' is not a valid angle\r\n"},
    };
    // Each case is caught as a std::exception, so the name on the first line comes from the log
    // code and not from the static type at the throw.
    for (const Case& c : cases) {
        try {
            c.raise();
        } catch (const std::exception& e) {
            // No frames are recorded in this test, so the file holds line one only.
            EXPECT_EQ(Log(e), c.expected);
        }
    }
}

// Per the expected name, the fake platform's clock reads 2016-12-26 21:07 here.
TEST_F(LogTest, NamedByTheMinuteAndOverwrittenWithinIt) {
    std::wstring first, second;
    LogException(ERangeError(L"first"), first, true);
    // Seconds at 59 stay inside minute 07, so the second log gets the same name as the first.
    platform.now.second = 59;
    LogException(EConvertError(L"second"), second, true);

    EXPECT_EQ(first, folder.Path() + L"\\Cvane_debug20161226-2107.txt");
    EXPECT_EQ(second, first);
    EXPECT_EQ(folder.Files(), std::vector<std::string>{"Cvane_debug20161226-2107.txt"});
    // The file holds only the second exception: a log in the same minute replaces the earlier file
    // and does not append to it.
    EXPECT_EQ(ReadFile(second), "EConvertError: second\r\n");

    // Minute 08 gives a new name, so a second file appears beside the first.
    platform.now.minute = 8;
    LogException(ERangeError(L"third"), second, true);
    EXPECT_EQ(folder.Files().size(), 2u);
}

TEST_F(LogTest, OneLinePerFrameInnermostFirst) {
    symbols.table[Address(0x401719)] = {L"MainBridge", L"TformMain::Timer1Timer()", 0x3C, L"", 0, 0};
    // The line in the output is 460, and the "+ 5" after the file name is 460 minus 455.
    symbols.table[Address(0x402000)] = {L"Main", L"TformMain::FormShow()", 0x1F0, L"Main.cpp", 460, 455};
    const ERangeError e(L"Range check error");
    // The third address is not in the table, so its line is the bracketed address alone.
    const void* frames[] = {Address(0x401719), Address(0x402000), Address(0x7B6293E0)};
    // The three frames are recorded against the address of e, which is how Log(e) finds them.
    exclog::RecordRaise(&e, frames, 3);

    EXPECT_EQ(Log(e), "ERangeError: Range check error\r\n" + Bracketed(0x401719) +
                          " MainBridge.TformMain::Timer1Timer() + $3C\r\n" + Bracketed(0x402000) +
                          " Main.TformMain::FormShow() (Line 460, \"Main.cpp\" + 5) + $1F0\r\n" +
                          Bracketed(0x7B6293E0) + "\r\n");
    EXPECT_EQ(Log(e, false), "ERangeError: Range check error\r\n");
}

// Stacks are recorded per exception object: handled gets the two frames in a, and later gets the
// one frame in b.
TEST_F(LogTest, TakesTheStackOfItsOwnExceptionNotOfALaterRaise) {
    const ERangeError handled(L"handled");
    const EConvertError later(L"raised and caught on the way");
    const EConvertError unknown(L"never recorded");
    const void* a[] = {Address(0x1111), Address(0x1112)};
    const void* b[] = {Address(0x2222)};
    exclog::RecordRaise(&handled, a, 2);
    exclog::RecordRaise(&later, b, 1);

    // The log of handled shows the frames of a even though later was raised after it.
    EXPECT_EQ(Log(handled), "ERangeError: handled\r\n" + Bracketed(0x1111) + "\r\n" + Bracketed(0x1112) + "\r\n");
    // Without a stack of its own, the last one raised is the best there is.
    EXPECT_EQ(Log(unknown), "EConvertError: never recorded\r\n" + Bracketed(0x2222) + "\r\n");
    // GetCallstack gives the frames of the last raise as wide strings with the same bracketed text
    // as the log.
    std::vector<std::wstring> lines;
    GetCallstack(lines);
    EXPECT_EQ(lines, std::vector<std::wstring>{Utf8ToWide(Bracketed(0x2222))});
}

TEST_F(LogTest, NoStackRecordedGivesLineOneOnly) {
    EXPECT_EQ(Log(ERangeError(L"alone")), "ERangeError: alone\r\n");
    // The vector starts non-empty to show that GetCallstack clears it when nothing has been
    // recorded.
    std::vector<std::wstring> lines{L"stale"};
    GetCallstack(lines);
    EXPECT_TRUE(lines.empty());
}

// A folder that does not exist: LogException does not throw, still reports the name it tried,
// writes no file, and sends exactly one debug line naming that file.
TEST_F(LogTest, AnUnwritableLogIsGivenUpQuietly) {
    Globals.uPathStellariumConfig = folder.Path() + L"\\no such folder";
    std::wstring name;
    EXPECT_NO_THROW(LogException(ERangeError(L"lost"), name, true));
    EXPECT_EQ(name, folder.Path() + L"\\no such folder\\Cvane_debug20161226-2107.txt");
    EXPECT_FALSE(tk::fs::FileExists(name));
    EXPECT_EQ(platform.debugLines, std::vector<std::wstring>{L"LogException: could not write " + name});
}

}  // namespace
}  // namespace exclog_test
