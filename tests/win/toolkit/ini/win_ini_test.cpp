// The Windows file layer, TIniFile and the special-folder lookup on a real Windows file system.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "app/Main.h"
#include "app/SettingsFile.h"
#include "common/Datamodule.h"
#include "common/Utils.h"
#include "stellarium_config/AlternateKeys.h"
#include "support/FakeMsgDlg.h"
#include "support/FakePlatform.h"
#include "support/TempFolder.h"
#include "toolkit/CodePage.h"
#include "toolkit/Exceptions.h"
#include "toolkit/FileSys.h"
#include "toolkit/IniFile.h"
#include "toolkit/win32/WinPlatform.h"

namespace {

namespace fs = tk::fs;

// Each test gets a fresh temporary folder with characters outside the ANSI code page in its name,
// so any call that converts through that code page would fail to find the folder.
class WinFolder : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(temp_.Made());
        folder_ = temp_.Path();
    }
    // The replace hook is process-wide, so it is cleared after every test to keep it from reaching
    // the next test.
    void TearDown() override { fs::SetBeforeReplaceHook(nullptr); }
    std::wstring Path(const std::wstring& name) const { return folder_ + L"\\" + name; }
    // Lists the folder's entries without "." and "..". Tests use it to prove that no temporary
    // file was left behind.
    std::vector<std::wstring> Entries() const {
        std::vector<std::wstring> names;
        WIN32_FIND_DATAW fd;
        HANDLE h = FindFirstFileW(Path(L"*").c_str(), &fd);
        // A failed search gives an empty list rather than an error.
        if (h == INVALID_HANDLE_VALUE) return names;
        do {
            std::wstring n = fd.cFileName;
            if (n != L"." && n != L"..") names.push_back(n);
        } while (FindNextFileW(h, &fd));
        FindClose(h);
        return names;
    }
    // A failed read is recorded as a test failure, but the function still returns whatever bytes
    // it has, possibly none.
    std::string Get(const std::wstring& name) const {
        std::string bytes;
        EXPECT_TRUE(fs::ReadFileBytes(Path(name), bytes));
        return bytes;
    }

    // A name outside the system code page shows that every call is a W call.
    support::TempFolder temp_{u8"Corvane ini Zoë 星"};
    std::wstring folder_;
};

using WinFileSys = WinFolder;
using WinIniFile = WinFolder;

TEST_F(WinFileSys, ReplaceCreatesReplacesAndLeavesNoTemporaryFile) {
    const std::wstring file = Path(L"Config.ini");
    EXPECT_TRUE(fs::DirectoryExists(folder_));
    EXPECT_FALSE(fs::FileExists(folder_));
    EXPECT_FALSE(fs::FileExists(file));
    ASSERT_TRUE(fs::WriteFileReplace(file, "first"));
    EXPECT_TRUE(fs::FileExists(file));
    EXPECT_FALSE(fs::DirectoryExists(file));
    // 2 << 20 is 2,097,152 bytes, so the replacement is checked with content of several megabytes,
    // not only a few bytes.
    const std::string big(2 << 20, 'z');
    ASSERT_TRUE(fs::WriteFileReplace(file, big));
    EXPECT_EQ(Get(L"Config.ini"), big);
    // The only entry is the target, so the staging file used by the replace was renamed or
    // removed.
    EXPECT_EQ(Entries(), std::vector<std::wstring>{L"Config.ini"});

    EXPECT_TRUE(fs::RemoveFile(file));
    // Removing a file that is already gone still reports success.
    EXPECT_TRUE(fs::RemoveFile(file));
    EXPECT_FALSE(fs::FileExists(file));
    std::string bytes = "kept";
    // A failed read, of a missing file or of a folder, must leave the output string as it was.
    EXPECT_FALSE(fs::ReadFileBytes(file, bytes));
    EXPECT_FALSE(fs::ReadFileBytes(folder_, bytes));
    EXPECT_EQ(bytes, "kept");
}

TEST_F(WinFileSys, RefusedWritesLeaveEverythingAsItWas) {
    // The parent folder does not exist, so the write is refused.
    EXPECT_FALSE(fs::WriteFileReplace(Path(L"NoFolder\\a.ini"), "x"));
    const std::wstring ro = Path(L"ro.ini");
    ASSERT_TRUE(fs::WriteFileReplace(ro, "read only"));
    // The read-only attribute makes the replace fail. The content and the folder listing below
    // must then be unchanged, with no staging file left over.
    ASSERT_TRUE(SetFileAttributesW(ro.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_FALSE(fs::WriteFileReplace(ro, "x"));
    EXPECT_EQ(Get(L"ro.ini"), "read only");
    EXPECT_EQ(Entries(), std::vector<std::wstring>{L"ro.ini"});
}

TEST_F(WinIniFile, InterruptedWriteLeavesTheOriginalIntact) {
    const std::string original = "[main]\r\nversion = 0.15.1\r\n";
    ASSERT_TRUE(fs::WriteFileReplace(Path(L"config.ini"), original));
    std::wstring tempFolder;
    std::string staged;
    // The hook gets the staging file's path after the new bytes are written and before they
    // replace the target. Returning false refuses the replace, which stands in for an interrupted
    // write, and the hook first captures the staged folder and bytes.
    fs::SetBeforeReplaceHook([&](const std::wstring& temp) {
        tempFolder = fs::ExtractFilePath(temp);
        EXPECT_TRUE(fs::ReadFileBytes(temp, staged));
        return false;
    });
    TIniFile ini(Path(L"config.ini"));
    try {
        // The refused replace must surface as an EIniFileException and not as a silent failure.
        ini.WriteString(L"Main", L"version", L"0.16.0");
        FAIL() << "no exception";
    } catch (const EIniFileException& e) {
        EXPECT_EQ(e.Message(), L"Unable to write to " + ini.FileName());
    }
    // Windows paths compare without regard to case. The staging file must sit beside the target,
    // in the same folder.
    EXPECT_EQ(_wcsicmp(tempFolder.c_str(), (folder_ + L"\\").c_str()), 0) << "temporary file in the target's folder";
    // The staged bytes keep the file's "[main]" casing and its CR LF endings. The edited line is
    // rewritten as key=value with no spaces around the '='.
    EXPECT_EQ(staged, "[main]\r\nversion=0.16.0\r\n");
    EXPECT_EQ(Get(L"config.ini"), original);
    EXPECT_EQ(Entries(), std::vector<std::wstring>{L"config.ini"});
}

TEST_F(WinIniFile, EditsKeepUntouchedBytesAndReadBack) {
    // The file has a UTF-8 byte-order mark, LF line endings and no final line ending, and each of
    // these must survive the edits.
    const std::string original =
        "\xEF\xBB\xBF[main]\n"
        "version = 0.15.1\n"
        "\n"
        "[plugins_load_at_startup]\n"
        "TelescopeControl = false\n"
        "\n"
        "[localization]\n"
        "title = Zo\xC3\xAB \xE6\x98\x9F";
    ASSERT_TRUE(fs::WriteFileReplace(Path(L"config.ini"), original));
    TIniFile ini(Path(L"config.ini"));
    // The section and key are matched without regard to case. The line keeps the file's key
    // spelling, and the value is written as given, leading space included.
    ini.WriteString(L"PLUGINS_LOAD_AT_STARTUP", L"telescopecontrol", L" true");
    ini.WriteFloat(L"telescopes", L"port", 10001.0);
    ini.WriteBool(L"localization", L"flag", false);

    std::string expected = original;
    // 24 is the length of "TelescopeControl = false", the line being replaced.
    expected.replace(expected.find("TelescopeControl = false"), 24, "TelescopeControl= true");
    // The unterminated last line first gets an LF, in the file's own ending. The new key is added
    // to the end of its section, and the new section follows a blank line. false is written as 0,
    // and 10001.0 is written as 10001.
    expected += "\nflag=0\n\n[telescopes]\nport=10001\n";
    EXPECT_EQ(Get(L"config.ini"), expected);
    // The UTF-8 bytes of the title decode back to the wide string.
    EXPECT_EQ(ini.ReadString(L"Localization", L"Title", L""), L"Zoë 星");
    EXPECT_EQ(ini.ReadFloat(L"telescopes", L"port", 0), 10001.0);
    EXPECT_FALSE(ini.ReadBool(L"localization", L"flag", true));
    EXPECT_EQ(ini.ReadString(L"main", L"VERSION", L"Unknown"), L"0.15.1");

    // A file whose folder does not exist only fails when written, and it fails with an exception.
    EXPECT_THROW(TIniFile(Path(L"NoFolder\\Corvane.INI")).WriteInteger(L"a", L"b", 1), EIniFileException);
}

// Reads through Windows' own profile functions, with "<missing>" as the default. The 256-character
// buffer truncates longer values.
std::wstring SystemRead(const std::wstring& file, const wchar_t* section, const wchar_t* key) {
    wchar_t buf[256] = {};
    GetPrivateProfileStringW(section, key, L"<missing>", buf, 256, file.c_str());
    return std::wstring(buf);
}

// Files the system's own profile functions wrote, as older programs did: in the ANSI code page, or
// in UTF-16LE when the file began with its byte-order mark. The system must read what we write.
TEST_F(WinIniFile, FilesTheSystemWroteKeepTheirEncodingBothWays) {
    const std::wstring ansiFile = Path(L"ansi.ini"), utf16File = Path(L"utf16.ini");
    const std::wstring folder = L"C:\\Users\\José\\Stellarium", zoe = L"Zoë €";
    std::string ansiFolder;
    // If the current ANSI code page cannot represent the folder name, the test cannot build its
    // expected bytes, so it stops and reports the code page.
    ASSERT_TRUE(tk::TryWideToAnsi(folder, ansiFolder)) << "ANSI code page " << GetACP();
    ASSERT_TRUE(WritePrivateProfileStringW(L"Text Settings", L"Folder", folder.c_str(), ansiFile.c_str()));
    ASSERT_TRUE(WritePrivateProfileStringW(L"Text Settings", L"Port", L"1", ansiFile.c_str()));
    // Finding the ANSI bytes shows that the system wrote the file in the ANSI code page.
    ASSERT_NE(Get(L"ansi.ini").find(ansiFolder), std::string::npos) << "the system wrote ANSI";

    TIniFile ansi(ansiFile);
    EXPECT_EQ(ansi.ReadString(L"Text Settings", L"Folder", L""), folder);
    ansi.WriteInteger(L"Text Settings", L"Port", 2);
    // Rewriting one key must leave the other lines' ANSI bytes as they were.
    EXPECT_NE(Get(L"ansi.ini").find(ansiFolder), std::string::npos) << "untouched line kept its bytes";
    ansi.WriteString(L"Text Settings", L"Folder", zoe);
    EXPECT_EQ(SystemRead(ansiFile, L"Text Settings", L"Folder"), zoe);
    EXPECT_EQ(SystemRead(ansiFile, L"Text Settings", L"Port"), L"2");

    // A file holding only the UTF-16LE byte-order mark makes the system write UTF-16LE.
    ASSERT_TRUE(fs::WriteFileReplace(utf16File, "\xFF\xFE"));
    ASSERT_TRUE(WritePrivateProfileStringW(L"a", L"k", L"Zoë 星", utf16File.c_str()));
    TIniFile utf16(utf16File);
    EXPECT_EQ(utf16.ReadString(L"A", L"K", L""), L"Zoë 星");
    // The single quotes and the character outside the Basic Multilingual Plane, stored as a
    // surrogate pair, test that the quoting and the encoding both round-trip.
    utf16.WriteString(L"a", L"n", L"'𝄞 Ω'");
    utf16.WriteString(L"b", L"m", L"1");
    EXPECT_EQ(SystemRead(utf16File, L"a", L"k"), L"Zoë 星");
    EXPECT_EQ(SystemRead(utf16File, L"a", L"n"), L"𝄞 Ω") << "single quotes removed as the system removes them";
    EXPECT_EQ(SystemRead(utf16File, L"b", L"m"), L"1");
    EXPECT_EQ(utf16.ReadString(L"a", L"n", L""), L"𝄞 Ω");
}

// Lines ended by CR alone, as some older editors save them, alone or among CR LF and LF: we read
// what the system's profile functions read, and our writes keep every other byte.
TEST_F(WinIniFile, LinesEndedByCrAloneReadAsTheSystemReadsThem) {
    // The three files end their lines with CR alone, with CR LF mixed with CR and no ending on the
    // last line, and with CR CR LF, LF and LF CR.
    const std::string files[] = {
        "[Text Settings]\rTelescopeLabel=Dobson\rHostAddress = 10.0.0.5\r\r[Poll Timer Setting]\rTimer_Interval=700\r",
        "[Text Settings]\r\nTelescopeLabel=Dobson\rHostAddress = 10.0.0.5\r\n[Poll Timer Setting]\rTimer_Interval=700",
        "[Text Settings]\r\r\nTelescopeLabel=Dobson\r\r\nHostAddress = 10.0.0.5\n\r"
        "[Poll Timer Setting]\n\rTimer_Interval=700",
    };
    const std::pair<const wchar_t*, const wchar_t*> keys[] = {{L"Text Settings", L"TelescopeLabel"},
                                                              {L"Text Settings", L"HostAddress"},
                                                              {L"Poll Timer Setting", L"Timer_Interval"},
                                                              {L"Text Settings", L"Port"},
                                                              {L"New", L"k"}};
    const std::wstring file = Path(L"Corvane.INI");
    for (const std::string& bytes : files) {
        SCOPED_TRACE(bytes);
        ASSERT_TRUE(fs::WriteFileReplace(file, bytes));
        TIniFile ini(file);
        for (const auto& k : keys)
            EXPECT_EQ(ini.ReadString(k.first, k.second, L"<missing>"), SystemRead(file, k.first, k.second));
        EXPECT_EQ(ini.ReadString(L"text settings", L"telescopelabel", L""), L"Dobson");
        EXPECT_EQ(ini.ReadInteger(L"Poll Timer Setting", L"Timer_Interval", 0), 700);

        ini.WriteString(L"Text Settings", L"TelescopeLabel", L"Newton");
        ini.WriteInteger(L"Text Settings", L"Port", 10001);
        ini.WriteString(L"New", L"k", L"v");
        EXPECT_EQ(SystemRead(file, L"Text Settings", L"TelescopeLabel"), L"Newton");
        EXPECT_EQ(SystemRead(file, L"Text Settings", L"HostAddress"), L"10.0.0.5");
        EXPECT_EQ(SystemRead(file, L"Text Settings", L"Port"), L"10001");
        EXPECT_EQ(SystemRead(file, L"Poll Timer Setting", L"Timer_Interval"), L"700");
        EXPECT_EQ(SystemRead(file, L"New", L"k"), L"v");
    }
    // This is the third file after its edits. Untouched lines keep their odd endings, Port goes
    // right after the HostAddress line's LF, and added lines end in CR LF. The unterminated last
    // line gets CR LF before the blank line and the new section.
    EXPECT_EQ(Get(L"Corvane.INI"),
              "[Text Settings]\r\r\nTelescopeLabel=Newton\r\r\nHostAddress = 10.0.0.5\n"
              "Port=10001\r\n\r[Poll Timer Setting]\n\rTimer_Interval=700\r\n\r\n[New]\r\nk=v\r\n");

    // In a file whose lines all end in CR alone, the added lines also end in CR alone.
    ASSERT_TRUE(fs::WriteFileReplace(file, files[0]));
    TIniFile ini(file);
    ini.WriteString(L"Text Settings", L"TelescopeLabel", L"Newton");
    ini.WriteInteger(L"Text Settings", L"Port", 10001);
    ini.WriteString(L"New", L"k", L"v");
    EXPECT_EQ(Get(L"Corvane.INI"),
              "[Text Settings]\rTelescopeLabel=Newton\rHostAddress = 10.0.0.5\rPort=10001\r\r"
              "[Poll Timer Setting]\rTimer_Interval=700\r\r[New]\rk=v\r");
}

// An ANSI editor's alternate-key file is read in the system's ANSI code page, line by line, as the
// INI files are: the Euro sign is a key code, not the control character 0x80.
TEST_F(WinIniFile, AnAnsiAlternateKeysFileReadsInTheSystemCodePage) {
    // Decodes the bytes as the system does in its ANSI code page. The count n includes the
    // terminating null, which is dropped, and a failed conversion gives an empty string.
    auto systemDecoded = [](const char* bytes) {
        wchar_t buf[64] = {};
        const int n = MultiByteToWideChar(CP_ACP, 0, bytes, -1, buf, 64);
        return std::wstring(buf, n > 0 ? static_cast<size_t>(n - 1) : 0);
    };
    const std::wstring file = Path(L"AlternateKeysCodes.txt");
    ASSERT_TRUE(fs::WriteFileReplace(file, "Euro sign=\x80\r\nDon\x92t=F8\r\nPav\xC3\xA9=F9\r\n"));
    TStringList list;
    // The loader must report that it read the file, with one entry for each of the three lines.
    ASSERT_EQ(LoadAltKeyOptions(list, file), TAltKeysLoad::Read);
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.ValueFromIndex(0), systemDecoded("\x80"));
    EXPECT_EQ(list.Names(1), systemDecoded("Don\x92t"));
    EXPECT_EQ(list.Names(2), L"Pav\u00e9") << "a UTF-8 line stays UTF-8";
    // Only on code page 1252 is the expected character of byte 0x80 known in advance.
    if (GetACP() == 1252) {
        EXPECT_EQ(list.ValueFromIndex(0), L"\u20ac");
    }
}

TEST(WinStandardFolder, RoamingApplicationDataWithoutTrailingBackslash) {
    std::wstring appData;
    {
        // The real platform is installed only for this inner scope, so the lookup below goes
        // through it.
        tk::WinPlatform platform;
        support::ScopedPlatform installPlatform{platform};
        appData = GetStandardFolder(TStandardFolder::sfApplicationData);
    }

    wchar_t env[MAX_PATH] = {};
    ASSERT_GT(GetEnvironmentVariableW(L"APPDATA", env, MAX_PATH), 0u);
    // The trailing backslash is stripped from APPDATA before the comparison, and paths compare
    // without regard to case.
    std::wstring expected = fs::ExcludeTrailingBackslash(env);
    EXPECT_EQ(_wcsicmp(appData.c_str(), expected.c_str()), 0) << WideToUtf8(appData);
    ASSERT_FALSE(appData.empty());
    EXPECT_NE(appData.back(), L'\\');
    EXPECT_TRUE(fs::DirectoryExists(appData));
}

// A settings file that another program holds locked at start cannot be read: the start uses the
// defaults and says so, and the saves of that run leave the file alone instead of writing the
// defaults over the user's settings.
TEST_F(WinIniFile, ASettingsFileLockedAtStartIsNotOverwrittenLater) {
    const std::string stored = "[Text Settings]\r\nTelescopeLabel=Dobson\r\nMountID=Celestron.Telescope\r\n";
    ASSERT_TRUE(fs::WriteFileReplace(Path(L"Corvane.INI"), stored));
    support::FakePlatform platform;
    support::ScopedPlatform installPlatform{platform};
    support::FakeMsgDlg messages;
    support::ScopedMsgDlg installMessages{messages};
    // These globals point the settings code at the temporary folder. They outlive the test, so
    // they are cleared at its end.
    Globals.uPathStellariumConfig = folder_;
    Globals.uPathFileNameCvaneIni = Path(L"Corvane.INI");
    {
        TformMain form;
        // A share mode of 0 opens the file exclusively, so the settings read that follows cannot
        // open it.
        HANDLE lock = CreateFileW(Globals.uPathFileNameCvaneIni.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(lock, INVALID_HANDLE_VALUE);
        ReadCorvaneSettingsFromINI(form);
        // The lock is gone before the save, so a write would now succeed. The check below shows
        // that the program declines to write on its own.
        CloseHandle(lock);
        EXPECT_NE(form.edtTelescopeLabel.Text(), L"Dobson");
        EXPECT_EQ(platform.shownMessages, std::vector<std::wstring>{L"cannot access Corvane ini"});

        form.WriteCorvaneSettingsToINI();
        EXPECT_EQ(Get(L"Corvane.INI"), stored) << "the defaults were written over the stored settings";
        EXPECT_EQ(platform.shownMessages.back(), L"cannot access Corvane Config ini");

        // Once read, the file is the program's again.
        ReadCorvaneSettingsFromINI(form);
        EXPECT_EQ(form.edtTelescopeLabel.Text(), L"Dobson");
        form.edtTelescopeLabel.SetText(L"Newton");
        form.WriteCorvaneSettingsToINI();
        EXPECT_NE(Get(L"Corvane.INI").find("TelescopeLabel=Newton"), std::string::npos);
    }
    Globals.uPathStellariumConfig.clear();
    Globals.uPathFileNameCvaneIni.clear();
}

}  // namespace

// Test programs link with -municode, so the C runtime starts at wmain rather than gtest_main's main.
extern "C" int wmain(int argc, wchar_t** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
