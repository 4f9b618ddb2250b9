// TIniFile and the file helpers on real files in a temporary folder, addressed with Windows-style
// backslash paths.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/TempFolder.h"
#include "toolkit/Exceptions.h"
#include "toolkit/FileSys.h"
#include "toolkit/IniFile.h"

namespace {

namespace fs = tk::fs;

// The fixture gives each test a fresh temporary folder, holding both its native path (root_) and
// its wide form (folder_), which backslash paths are built on.
class TempFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // Every test needs the folder, so setup stops at once if it could not be made.
        ASSERT_TRUE(temp_.Made());
        root_ = temp_.Native();
        folder_ = Utf8ToWide(root_);
    }
    // Clears any before-replace hook a test installed, so a hook that refuses replaces cannot leak
    // into later tests.
    void TearDown() override {
        fs::SetBeforeReplaceHook(nullptr);
    }
    // "<folder>\name", the form the program builds its file names in.
    std::wstring Path(const std::wstring& name) const { return folder_ + L"\\" + name; }
    // The ASSERT inside this void helper only returns from the helper, so a failed write is
    // reported but the calling test goes on.
    void Put(const std::wstring& name, const std::string& bytes) const {
        ASSERT_TRUE(fs::WriteFileReplace(Path(name), bytes));
    }
    std::string Get(const std::wstring& name) const {
        std::string bytes;
        EXPECT_TRUE(fs::ReadFileBytes(Path(name), bytes));
        return bytes;
    }
    // Lists the folder's file names, which tests use to check that no staging file was left
    // behind.
    std::vector<std::string> Entries() const {
        return temp_.Files();
    }

    support::TempFolder temp_{"corvane-ini"};
    std::string root_;
    std::wstring folder_;
};

using FileHelpers = TempFolder;
using IniFileOnDisk = TempFolder;

// Both '\\' and '/' split a path, and so does a drive's ':'. The split falls after the last
// delimiter, and the folder part keeps that delimiter: "/tmp/x\\y.ini" gives "/tmp/x\\" and
// "y.ini".
TEST(FilePathText, SplitsAtAnyDelimiter) {
    struct Case {
        const wchar_t* path;
        const wchar_t* folder;
        const wchar_t* name;
    } cases[] = {
        {L"C:\\Users\\me\\Config.ini", L"C:\\Users\\me\\", L"Config.ini"},
        {L"C:Config.ini", L"C:", L"Config.ini"},
        {L"/tmp/x\\y.ini", L"/tmp/x\\", L"y.ini"},
        {L"plain.ini", L"", L"plain.ini"},
        {L"C:\\dir\\", L"C:\\dir\\", L""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fs::ExtractFilePath(c.path), c.folder) << c.path;
        EXPECT_EQ(fs::ExtractFileName(c.path), c.name) << c.path;
    }
    // Only one trailing backslash is removed, so "C:\\a\\\\" keeps one.
    EXPECT_EQ(fs::ExcludeTrailingBackslash(L"C:\\a\\\\"), L"C:\\a\\");
    EXPECT_EQ(fs::ExcludeTrailingBackslash(L"C:\\a"), L"C:\\a");
    EXPECT_EQ(fs::IncludeTrailingBackslash(L"C:\\a"), L"C:\\a\\");
    EXPECT_EQ(fs::IncludeTrailingBackslash(L"C:\\a\\"), L"C:\\a\\");
    EXPECT_EQ(fs::ExtractFileDir(L"C:\\a\\Config.ini"), L"C:\\a");
    // JoinPath adds a backslash only when the folder lacks one, so both spellings give the same
    // result.
    for (const wchar_t* folder : {L"C:\\a", L"C:\\a\\"}) EXPECT_EQ(fs::JoinPath(folder, L"b.ini"), L"C:\\a\\b.ini");
}

TEST_F(FileHelpers, BackslashPathsReachTheNativeFolder) {
    // The folder is made through the native '/' path, and then reached through the program's
    // backslash form.
    ASSERT_EQ(mkdir((root_ + "/Stellarium").c_str(), 0755), 0);
    EXPECT_TRUE(fs::DirectoryExists(Path(L"Stellarium")));
    EXPECT_FALSE(fs::FileExists(Path(L"Stellarium")));
    Put(L"Stellarium\\config.ini", "[main]\n");
    EXPECT_TRUE(fs::FileExists(Path(L"Stellarium\\config.ini")));
    EXPECT_FALSE(fs::DirectoryExists(Path(L"Stellarium\\config.ini")));
    EXPECT_TRUE(std::filesystem::exists(root_ + "/Stellarium/config.ini"));
    // Removing a file that is already gone still reports success, so a second removal returns
    // true.
    EXPECT_TRUE(fs::RemoveFile(Path(L"Stellarium\\config.ini")));
    EXPECT_TRUE(fs::RemoveFile(Path(L"Stellarium\\config.ini")));
    EXPECT_FALSE(fs::FileExists(Path(L"Stellarium\\config.ini")));
    std::string bytes = "kept";
    // Reading a directory or a missing file fails and leaves the output string as it was.
    EXPECT_FALSE(fs::ReadFileBytes(Path(L"Stellarium"), bytes));
    EXPECT_FALSE(fs::ReadFileBytes(Path(L"none.ini"), bytes));
    EXPECT_EQ(bytes, "kept");
}

TEST_F(FileHelpers, ReplaceWritesWholeContentAndRefusesWhatWindowsRefuses) {
    // 3 << 20 is 3,145,728 bytes, far longer than "old", so the check shows the replace writes the
    // whole content and drops the old bytes.
    const std::string big(3 << 20, 'q');
    Put(L"a.ini", "old");
    Put(L"a.ini", big);
    EXPECT_EQ(Get(L"a.ini"), big);
    Put(L"empty.ini", "");
    EXPECT_EQ(Get(L"empty.ini"), "");

    // A missing folder, a directory with the target's name, and a read-only (0444) file must each
    // be refused.
    EXPECT_FALSE(fs::WriteFileReplace(Path(L"missing\\a.ini"), "x"));
    ASSERT_EQ(mkdir((root_ + "/dir.ini").c_str(), 0755), 0);
    EXPECT_FALSE(fs::WriteFileReplace(Path(L"dir.ini"), "x"));
    Put(L"ro.ini", "read only");
    ASSERT_EQ(chmod((root_ + "/ro.ini").c_str(), 0444), 0);
    EXPECT_FALSE(fs::WriteFileReplace(Path(L"ro.ini"), "x"));
    EXPECT_EQ(Get(L"ro.ini"), "read only");
    // The four entries are a.ini, empty.ini, dir.ini and ro.ini, so none of the refused writes
    // left a staging file.
    EXPECT_EQ(Entries().size(), 4u) << "no temporary file left behind";
}

// After a replace the file keeps its permission bits (0600 here) and does not take on the new
// file's default mode.
TEST_F(FileHelpers, ReplaceKeepsTheFileMode) {
    Put(L"m.ini", "a");
    ASSERT_EQ(chmod((root_ + "/m.ini").c_str(), 0600), 0);
    Put(L"m.ini", "b");
    struct stat st {};
    ASSERT_EQ(stat((root_ + "/m.ini").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// Section and key names are matched without regard to case.
TEST_F(IniFileOnDisk, TypedReadsFollowTheValueRules) {
    Put(L"Corvane.INI",
        "[Colour Settings]\r\n"
        "UseCustomColours_Checked=0\r\n"
        "CustomBackgroundColour=255\r\n"
        "Two=2\r\n"
        "Yes=yes\r\n"
        "Neg=-30\r\n"
        "Blank=\r\n"
        "Port=10001.0\r\n"
        "PortAbc=abc\r\n"
        "Quoted=\"12\"\r\n"
        "Host=  local host  \r\n");
    TIniFile ini(Path(L"Corvane.INI"));
    const std::wstring s = L"colour settings";
    // "0" is false and any other integer, such as 2, is true. "yes" is not a number, so it returns
    // the default either way.
    EXPECT_FALSE(ini.ReadBool(s, L"UseCustomColours_Checked", true));
    EXPECT_TRUE(ini.ReadBool(s, L"Two", false));
    EXPECT_FALSE(ini.ReadBool(s, L"Yes", false));
    EXPECT_TRUE(ini.ReadBool(s, L"Yes", true));
    EXPECT_TRUE(ini.ReadBool(s, L"Missing", true));
    EXPECT_EQ(ini.ReadInteger(s, L"CUSTOMBACKGROUNDCOLOUR", 0), 255);
    EXPECT_EQ(ini.ReadInteger(s, L"Neg", 0), -30);
    // A blank or non-integer value, such as "10001.0", gives the default. A quoted "12" reads as
    // 12, so the quotes are removed first.
    EXPECT_EQ(ini.ReadInteger(s, L"Blank", 7), 7);
    EXPECT_EQ(ini.ReadInteger(s, L"Port", 7), 7);
    EXPECT_EQ(ini.ReadInteger(s, L"Quoted", 7), 12);
    EXPECT_EQ(ini.ReadFloat(s, L"Port", 10003), 10001.0);
    EXPECT_EQ(ini.ReadFloat(s, L"PortAbc", 10003), 10003.0);
    EXPECT_EQ(ini.ReadFloat(s, L"Blank", 10005), 10005.0);
    EXPECT_EQ(ini.ReadFloat(s, L"Missing", 1.5), 1.5);
    // A key that is present but blank returns "", not the default, while a missing key returns the
    // default. Values are trimmed at both ends, and inner spaces are kept.
    EXPECT_EQ(ini.ReadString(s, L"Blank", L"dflt"), L"");
    EXPECT_EQ(ini.ReadString(s, L"Missing", L"dflt"), L"dflt");
    EXPECT_EQ(ini.ReadString(s, L"host", L""), L"local host");
    EXPECT_TRUE(ini.SectionExists(L"COLOUR SETTINGS"));
    EXPECT_TRUE(ini.ValueExists(s, L"blank"));
    EXPECT_FALSE(ini.ValueExists(s, L"Missing"));
    EXPECT_EQ(ini.ReadSections(), std::vector<std::wstring>{L"Colour Settings"});
    // All ten keys of the section are listed, the blank one included.
    EXPECT_EQ(ini.ReadSection(s).size(), 10u);
}

// With no file, reads give defaults and removals create nothing. The first write creates the file
// with CRLF endings.
TEST_F(IniFileOnDisk, MissingFileReadsDefaultsAndIsCreatedByTheFirstWrite) {
    TIniFile ini(Path(L"Corvane.INI"));
    EXPECT_EQ(ini.ReadInteger(L"Poll Timer Setting", L"Timer_Interval", 500), 500);
    EXPECT_FALSE(ini.SectionExists(L"Poll Timer Setting"));
    EXPECT_TRUE(ini.ReadSections().empty());
    ini.DeleteKey(L"a", L"b");
    ini.EraseSection(L"a");
    EXPECT_FALSE(fs::FileExists(ini.FileName())) << "removing from nothing creates nothing";

    ini.WriteBool(L"Menu ON-OFF Items", L"Beeps_Disabled", true);
    ini.WriteInteger(L"Colour Settings", L"CustomFontColour", -16777201);
    ini.WriteFloat(L"Stellarium Ports and Keys", L"PortNumberSlew", 10001.0);
    ini.WriteString(L"Text Settings", L"HostAddress", L"");
    // The section is found despite its differing case, so this key joins "[Menu ON-OFF Items]" and
    // no new section is made. New sections are added in first-write order, separated by a blank
    // line. True is written as 1, and 10001.0 as 10001.
    ini.WriteString(L"menu on-off items", L"AutoConnect_Checked", L"0");
    EXPECT_EQ(Get(L"Corvane.INI"),
              "[Menu ON-OFF Items]\r\nBeeps_Disabled=1\r\nAutoConnect_Checked=0\r\n\r\n"
              "[Colour Settings]\r\nCustomFontColour=-16777201\r\n\r\n"
              "[Stellarium Ports and Keys]\r\nPortNumberSlew=10001\r\n\r\n"
              "[Text Settings]\r\nHostAddress=\r\n");
    EXPECT_EQ(ini.ReadFloat(L"Stellarium Ports and Keys", L"PortNumberSlew", 0), 10001.0);
    EXPECT_EQ(ini.ReadInteger(L"Colour Settings", L"CustomFontColour", 0), -16777201);

    // Erasing a section also removes the blank line that followed it.
    ini.DeleteKey(L"MENU ON-OFF ITEMS", L"beeps_disabled");
    ini.EraseSection(L"colour settings");
    EXPECT_EQ(Get(L"Corvane.INI"),
              "[Menu ON-OFF Items]\r\nAutoConnect_Checked=0\r\n\r\n"
              "[Stellarium Ports and Keys]\r\nPortNumberSlew=10001\r\n\r\n"
              "[Text Settings]\r\nHostAddress=\r\n");
}

// The file has a UTF-8 mark, LF endings and no final newline, and every byte it keeps must stay as
// it was.
TEST_F(IniFileOnDisk, StellariumFileKeepsEveryUntouchedByte) {
    const std::string original =
        "\xEF\xBB\xBF[main]\n"
        "version = 0.15.1\n"
        "\n"
        "[localization]\n"
        "sky_locale = system\n"
        "app_locale = de\n"
        "title = \"Sternwarte M\xC3\xBCnchen \xE2\x80\x93 \xE6\x98\x9F\"\n"
        "\n"
        "[plugins_load_at_startup]\n"
        "TelescopeControl = false\n"
        "Satellites = true\n"
        "\n"
        "[video]\n"
        "fullscreen = true\n"
        "screen_w = 1920";
    Put(L"config.ini", original);
    TIniFile ini(Path(L"config.ini"));
    EXPECT_EQ(ini.ReadString(L"Localization", L"Title", L""), L"Sternwarte München – 星");
    // The leading space of the value is written after '=' ("TelescopeControl= true"), and a later
    // read trims it back to "true".
    ini.WriteString(L"plugins_load_at_startup", L"TelescopeControl", L" true");
    ini.WriteInteger(L"video", L"screen_h", 1080);

    std::string expected = original;
    // 24 is the length of "TelescopeControl = false". Because the file ends without a newline, the
    // appended key first gets an LF, following the file's own line ending, and its own LF after.
    expected.replace(expected.find("TelescopeControl = false"), 24, "TelescopeControl= true");
    expected += "\nscreen_h=1080\n";
    EXPECT_EQ(Get(L"config.ini"), expected);
    EXPECT_EQ(ini.ReadString(L"plugins_load_at_startup", L"telescopecontrol", L""), L"true");
    EXPECT_EQ(ini.ReadString(L"MAIN", L"version", L"Unknown"), L"0.15.1");
}

TEST_F(IniFileOnDisk, OlderProgramsFilesKeepTheirEncoding) {
    // Written by an older program through the system: code page 1252, and UTF-16LE.
    const std::string ansi = "[Text Settings]\r\nFolder=C:\\Users\\Jos\xE9\\Stellarium\r\nPort=1\r\n";
    // 22 bytes: the 2-byte mark plus the 10 units of "[a]\r\nk=é\r\n". The expected result below
    // is 26 bytes, the mark plus 12 units.
    const std::string utf16("\xFF\xFE[\0a\0]\0\r\0\n\0k\0=\0\xE9\0\r\0\n\0", 22);
    Put(L"ansi.ini", ansi);
    Put(L"utf16.ini", utf16);
    TIniFile a(Path(L"ansi.ini")), u(Path(L"utf16.ini"));

    EXPECT_EQ(a.ReadString(L"Text Settings", L"Folder", L""), L"C:\\Users\\José\\Stellarium");
    // Only the Port line is rewritten, so the cp1252 byte in Folder stays as it was.
    a.WriteInteger(L"Text Settings", L"Port", 2);
    EXPECT_EQ(Get(L"ansi.ini"), "[Text Settings]\r\nFolder=C:\\Users\\Jos\xE9\\Stellarium\r\nPort=2\r\n");

    EXPECT_EQ(u.ReadString(L"A", L"K", L""), L"é");
    EXPECT_EQ(u.ReadSections(), std::vector<std::wstring>{L"a"});
    u.WriteString(L"a", L"n", L"Zoë");
    u.DeleteKey(L"a", L"k");
    EXPECT_EQ(Get(L"utf16.ini"), std::string("\xFF\xFE[\0a\0]\0\r\0\n\0n\0=\0Z\0o\0\xEB\0\r\0\n\0", 26));
    EXPECT_EQ(u.ReadString(L"a", L"n", L""), L"Zoë");
}

// A write that cannot be done throws EIniFileException, whose message names the file.
TEST_F(IniFileOnDisk, WriteThatCannotBeDoneRaisesWithTheFileName) {
    const std::wstring missing = Path(L"NoFolder\\Corvane.INI");
    try {
        TIniFile(missing).WriteBool(L"Colour Settings", L"UseCustomColours_Checked", true);
        FAIL() << "no exception";
    } catch (const EIniFileException& e) {
        EXPECT_EQ(e.Message(), L"Unable to write to " + missing);
    }

    Put(L"ro.ini", "[a]\nk=1\n");
    ASSERT_EQ(chmod((root_ + "/ro.ini").c_str(), 0444), 0);
    TIniFile ro(Path(L"ro.ini"));
    EXPECT_THROW(ro.WriteString(L"a", L"k", L"2"), EIniFileException);
    EXPECT_THROW(ro.EraseSection(L"a"), EIniFileException);
    // DeleteKey raises nothing here, and the file still holds k=1 afterwards.
    EXPECT_NO_THROW(ro.DeleteKey(L"a", L"k"));
    // A value holding a line break is refused with the same exception.
    EXPECT_THROW(ro.WriteString(L"a", L"k", L"line\nbreak"), EIniFileException);
    EXPECT_EQ(Get(L"ro.ini"), "[a]\nk=1\n");

    TIniFile ok(Path(L"ok.ini"));
    // A value that would inject "[b]" on its own line is refused before any file is made.
    EXPECT_THROW(ok.WriteString(L"a", L"k", L"x\r\n[b]"), EIniFileException);
    EXPECT_FALSE(fs::FileExists(ok.FileName()));
}

TEST_F(IniFileOnDisk, InterruptedWriteLeavesTheOriginalIntact) {
    const std::string original = "[main]\r\nversion = 0.15.1\r\n\r\n[video]\r\nfullscreen = true\r\n";
    Put(L"config.ini", original);
    std::string staged;
    // The hook gets the staging file's path once its content is written, and returning false stops
    // the replace.
    fs::SetBeforeReplaceHook([&](const std::wstring& temp) {
        EXPECT_TRUE(fs::ReadFileBytes(temp, staged));
        return false;
    });
    TIniFile ini(Path(L"config.ini"));
    EXPECT_THROW(ini.WriteString(L"video", L"fullscreen", L"false"), EIniFileException);
    // The staged bytes show that the whole new document was written before the replace, and that
    // only the fullscreen line changed.
    EXPECT_EQ(staged, "[main]\r\nversion = 0.15.1\r\n\r\n[video]\r\nfullscreen=false\r\n")
        << "the new content was complete before the replace";
    EXPECT_EQ(Get(L"config.ini"), original);
    // Only config.ini remains, so the refused replace removed its staging file.
    EXPECT_EQ(Entries(), std::vector<std::string>{"config.ini"});

    // Once the hook is cleared, the same write succeeds and the file holds exactly the content
    // staged before.
    fs::SetBeforeReplaceHook(nullptr);
    ini.WriteString(L"video", L"fullscreen", L"false");
    EXPECT_EQ(Get(L"config.ini"), staged);
}

}  // namespace
