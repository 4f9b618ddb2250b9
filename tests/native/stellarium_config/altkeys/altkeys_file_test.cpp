// The alternate-key code file: defaults written only where no file is, comments dropped, every
// other line kept in its place, an unreadable file reported and left alone.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "common/Datamodule.h"
#include "stellarium_config/AlternateKeys.h"
#include "support/FakeMsgDlg.h"
#include "support/TempFolder.h"
#include "toolkit/Exceptions.h"
#include "toolkit/FileSys.h"

namespace {

std::vector<std::wstring> Lines(const TStringList& list) {
    std::vector<std::wstring> v;
    for (int i = 0; i < list.Count(); ++i) v.push_back(list.Strings(i));
    return v;
}

// A file as Notepad saves it "Unicode" (UTF-16, little-endian) or big-endian: byte-order mark, then
// the code units.
std::string Utf16File(const std::u16string& text, bool bigEndian) {
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char16_t u : text) {
        const char high = static_cast<char>(u >> 8), low = static_cast<char>(u & 0xFF);
        bytes += bigEndian ? std::string{high, low} : std::string{low, high};
    }
    return bytes;
}

const std::vector<std::wstring> kDefaultEntries = {L"Num Enter=Enter", L"+ key=+",   L"Zero key=0",
                                                   L"F8 key=F8",       L"F9 key=F9", L"Unshifted ~=`"};

class AltKeysFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(temp_.Made());
        root_ = temp_.Native();
        file_ = Utf8ToWide(root_) + L"\\AlternateKeysCodes.txt";
    }
    void Put(const std::string& bytes) { ASSERT_TRUE(tk::fs::WriteFileReplace(file_, bytes)); }
    std::string Read() const {
        std::string bytes;
        EXPECT_TRUE(tk::fs::ReadFileBytes(file_, bytes));
        return bytes;
    }

    support::TempFolder temp_{"corvane-altkeys"};
    std::string root_;
    std::wstring file_;
    TStringList list_;
    support::FakeMsgDlg messages_;
    support::ScopedMsgDlg installMessages_{messages_};
};

TEST_F(AltKeysFileTest, MissingFileGetsTheNineteenDefaultLines) {
    list_.Add(L"old=entry");
    EXPECT_EQ(LoadAltKeyOptions(list_, file_), TAltKeysLoad::DefaultsWritten);
    EXPECT_EQ(Lines(list_), kDefaultEntries);

    const std::string bytes = Read();
    std::string expected;
    for (const std::wstring& l : DefaultAltKeysLines()) expected += WideToUtf8(l) + "\r\n";
    EXPECT_EQ(bytes, expected);
    ASSERT_EQ(DefaultAltKeysLines().size(), 19u);
    EXPECT_EQ(DefaultAltKeysLines()[10], L":: ");
    EXPECT_EQ(DefaultAltKeysLines()[18], std::wstring(L"Unshifted ~=") + wchar_t(96));

    // Read back on the next start, the written file gives the same entries.
    TStringList again;
    EXPECT_EQ(LoadAltKeyOptions(again, file_), TAltKeysLoad::Read);
    EXPECT_EQ(Lines(again), kDefaultEntries);
    EXPECT_TRUE(messages_.shown.empty());
}

TEST_F(AltKeysFileTest, NoFolderOrNoNameGivesTheDefaultsWithoutAFile) {
    for (const std::wstring& name : {std::wstring(), Utf8ToWide(root_) + L"\\missing\\AlternateKeysCodes.txt"}) {
        TStringList list;
        EXPECT_EQ(LoadAltKeyOptions(list, name), TAltKeysLoad::DefaultsOnly);
        EXPECT_EQ(Lines(list), kDefaultEntries);
    }
    EXPECT_FALSE(std::filesystem::exists(root_ + "/missing"));
    EXPECT_TRUE(messages_.shown.empty());
}

// The settings store the chosen entry by its position: every line that is not a comment keeps its
// place, also one whose code the update will refuse.
TEST_F(AltKeysFileTest, EveryLineButTheCommentsKeepsItsPlace) {
    struct Case {
        const char* line;
        bool kept;
    };
    const std::vector<Case> cases = {
        {":: a comment", false},
        {"F10 key=F10", true},
        {"Pad 5=Num+5 :: a remark after the entry", false},  // "::" anywhere removes the whole line
        {"comment:: in the middle", false},
        {"Hash=#", true},
        {"Blank in code=Shift+ F1", true},
        {"Two=equals=sign", true},                           // the code is all after the first "="
        {"Empty code=", true},
        {"no equals sign", true},
        {"", true},
        {"=Home", true},                                     // an entry with an empty description
        {"Unshifted ~=`", true},
    };
    std::string bytes;
    std::vector<std::wstring> expected;
    for (const Case& c : cases) {
        bytes += std::string(c.line) + "\r\n";
        if (c.kept) expected.push_back(Utf8ToWide(c.line));
    }
    Put(bytes);
    EXPECT_EQ(LoadAltKeyOptions(list_, file_), TAltKeysLoad::Read);
    EXPECT_EQ(Lines(list_), expected);
    EXPECT_EQ(list_.Names(3), L"Two");
    EXPECT_EQ(list_.ValueFromIndex(3), L"equals=sign");
    EXPECT_EQ(list_.Names(5), L"");
    EXPECT_EQ(list_.ValueFromIndex(5), L"") << "a line without '=' has no code";
    EXPECT_EQ(list_.Names(7), L"");
    EXPECT_EQ(list_.ValueFromIndex(7), L"Home");
    EXPECT_EQ(Read(), bytes) << "a file that exists is never rewritten";

    // The entry chosen is found by its place: the blank line has no code although "=Home" has an
    // empty description too.
    std::wstring code = L"stale";
    ASSERT_TRUE(AltKeyCodeAt(&list_, 6, code));
    EXPECT_EQ(code, L"");
    ASSERT_TRUE(AltKeyCodeAt(&list_, 7, code));
    EXPECT_EQ(code, L"Home");
    EXPECT_FALSE(AltKeyCodeAt(&list_, 9, code)) << "past the end";
    EXPECT_FALSE(AltKeyCodeAt(&list_, -1, code)) << "nothing chosen";
    EXPECT_FALSE(AltKeyCodeAt(nullptr, 0, code));
}

TEST_F(AltKeysFileTest, LineBreaksAndEncodings) {
    struct Case {
        std::string bytes;
        std::vector<std::wstring> lines;
    };
    const std::vector<Case> cases = {
        {"A=1\nB=2\rC=3\r\nD=4", {L"A=1", L"B=2", L"C=3", L"D=4"}},
        {"A=1\r\n\r\nB=2\r\n", {L"A=1", L"", L"B=2"}},
        {"", {}},
        {"\xEF\xBB\xBFPav\xC3\xA9=F7\r\n", {L"Pav\u00e9=F7"}},  // UTF-8 with its mark
        // An ANSI editor's file is in the ANSI code page (Windows-1252 in the native build), line
        // by line as the INI files are read: 0x80-0x9F are letters and signs, not control codes.
        {"Pav\xE9=F7\r\n", {L"Pav\u00e9=F7"}},
        {"Euro sign=\x80\r\nDon\x92t=F8\r\n", {L"Euro sign=\u20ac", L"Don\u2019t=F8"}},
        {"Pav\xC3\xA9=F7\r\nPav\xE9=F8\r\n\xC3\xA9=F9", {L"Pav\u00e9=F7", L"Pav\u00e9=F8", L"\u00e9=F9"}},
        // UTF-16 with its byte-order mark, as the settings file is read.
        {Utf16File(u":: mine\r\nPav\u00e9=F7\r\n\r\nEuro=\u20ac\r\nStar \U0001F31F=F9\r\n", false),
         {L"Pav\u00e9=F7", L"", L"Euro=\u20ac", L"Star \U0001F31F=F9"}},
        {Utf16File(u"Num Enter=Enter\nPav\u00e9=F7", true), {L"Num Enter=Enter", L"Pav\u00e9=F7"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        Put(c.bytes);
        TStringList list;
        EXPECT_EQ(LoadAltKeyOptions(list, file_), TAltKeysLoad::Read);
        EXPECT_EQ(Lines(list), c.lines);
    }
}

// A socket in the file system is a file that exists and cannot be opened, also for the super-user.
TEST_F(AltKeysFileTest, UnreadableFileIsReportedAndLeftAlone) {
    const std::string path = root_ + "/AlternateKeysCodes.txt";
    // A socket's address holds about 100 bytes of path, less than the folder's path may be: the
    // socket is named through a short path to the folder that this process holds open.
    const int folder = open(root_.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(folder, 0);
    const std::string shortPath = "/proc/self/fd/" + std::to_string(folder) + "/AlternateKeysCodes.txt";
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(shortPath.size(), sizeof address.sun_path);
    std::memcpy(address.sun_path, shortPath.c_str(), shortPath.size() + 1);
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0) << std::strerror(errno);
    close(folder);

    Globals.uHTMLfontColour = L"<Font Color=Black>";
    LoadStrWithCommentsRemoved(list_, file_);
    close(fd);

    EXPECT_EQ(Lines(list_), kDefaultEntries) << "the defaults serve for this run";
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISSOCK(st.st_mode)) << "the file was not replaced";
    ASSERT_EQ(messages_.shown.size(), 1u);
    const MsgDlgRequest& m = messages_.shown[0];
    EXPECT_EQ(m.caption, L"Alternate Keys management");
    EXPECT_NE(m.msg.find(file_), std::wstring::npos) << "the message names the file";
    EXPECT_EQ(m.msg.rfind(L"<Font Color=Black>", 0), 0u);
    EXPECT_EQ(m.options, dlBUTTON_OK);
    EXPECT_EQ(m.htmlBackground, clWhite) << "start-up colours: the settings are not read yet";

    // A readable file shows nothing.
    std::filesystem::remove(path);
    Put("A=1\r\n");
    LoadStrWithCommentsRemoved(list_, file_);
    EXPECT_EQ(Lines(list_), std::vector<std::wstring>{L"A=1"});
    EXPECT_EQ(messages_.shown.size(), 1u);
}

TEST(KeyGroupsLayout, ArithmeticOfTheTwoModes) {
    // The window's designed groups: ports 143 wide at 10, primary keys 146 wide at 158, alternate
    // keys 212 wide at 309.
    const TKeyGroupsLayout form{10, 143, 158, 146, 309, 212, true};
    struct Row {
        const char* what;
        TKeyGroupsLayout layout;
        int ports, primary, alt;
        bool altVisible;
        int groupWidth;
    };
    const TKeyGroupsLayout stellarium = StellariumManagedLayout(form);
    const Row rows[] = {
        {"program manages", CorvaneManagedLayout(form), 10, 158, 309, true, 561},
        {"Stellarium manages", stellarium, 50, 198, 309, false, 404},
        {"and back", CorvaneManagedLayout(stellarium), 10, 158, 309, true, 561},
        {"program manages, from anywhere", CorvaneManagedLayout({77, 143, 3, 146, 0, 212, false}), 10, 158, 309, true,
         561},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(r.layout.portsLeft, r.ports);
        EXPECT_EQ(r.layout.primaryLeft, r.primary);
        EXPECT_EQ(r.layout.altLeft, r.alt);
        EXPECT_EQ(r.layout.altVisible, r.altVisible);
        EXPECT_EQ(MainGroupBoxWidth(r.layout), r.groupWidth);
    }
    // The Stellarium layout moves the ports on from where they stand.
    EXPECT_EQ(StellariumManagedLayout(stellarium).portsLeft, 90);
}

}  // namespace
