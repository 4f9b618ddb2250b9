// The INI rules on bytes in memory: reading, editing in place, and files that are not well formed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/IniFile.h"

namespace {

using tk::IniDocument;

// A string literal with the NUL bytes inside it.
template <size_t N>
std::string Raw(const char (&s)[N]) {
    // N counts the literal's closing NUL, so N - 1 keeps every byte, embedded NULs included, which
    // a const char* constructor would cut at the first NUL.
    return std::string(s, N - 1);
}

std::wstring Find(const IniDocument& d, const std::wstring& section, const std::wstring& key) {
    std::wstring v;
    // A marker for absent keys lets one string comparison tell a missing key from an empty value.
    return d.FindValue(section, key, v) ? v : L"<missing>";
}

TEST(IniValues, IntegerText) {
    // The minimum is written as -2147483647 - 1 because the literal 2147483648 does not fit in
    // int.
    struct Case {
        const wchar_t* text;
        bool ok;
        int value;
    } cases[] = {
        {L"0", true, 0},          {L"255", true, 255},          {L"-30", true, -30},
        {L"+7", true, 7},         {L"2147483647", true, 2147483647}, {L"-2147483648", true, -2147483647 - 1},
        {L"2147483648", false, 0}, {L"99999999999999999999", false, 0}, {L"", false, 0},
        {L"-", false, 0},         {L"12a", false, 0},          {L"yes", false, 0},
        {L"true", false, 0},      {L"1.0", false, 0},          {L"0x10", false, 0},
        {L" 5", false, 0},
    };
    for (const auto& c : cases) {
        // v starts at a fixed value, so failures show the output is untouched. The accepted form
        // is an optional sign then decimal digits within 32-bit int range, with no blanks, hex or
        // words.
        int v = -12345;
        EXPECT_EQ(tk::TryParseIniInteger(c.text, v), c.ok) << c.text;
        EXPECT_EQ(v, c.ok ? c.value : -12345) << "value left alone on failure: " << c.text;
    }
}

TEST(IniValues, RealText) {
    struct Case {
        const wchar_t* text;
        bool ok;
        double value;
    } cases[] = {
        {L"10001", true, 10001},  {L"10001.0", true, 10001}, {L"10001.", true, 10001}, {L".5", true, 0.5},
        {L"-0.25", true, -0.25},  {L"+3", true, 3},          {L"1.5e3", true, 1500},   {L"2E-2", true, 0.02},
        {L"", false, 0},          {L"abc", false, 0},        {L".", false, 0},         {L"1e", false, 0},
        {L"1,5", false, 0},       {L"inf", false, 0},        {L"nan", false, 0},       {L"1e999", false, 0},
        {L"10001 ", false, 0},    {L"0x1p3", false, 0},
    };
    for (const auto& c : cases) {
        // Accepted: a sign, a leading or trailing point, and exponents. Refused: commas, trailing
        // blanks, hex floats, infinity, NaN, and overflow such as 1e999.
        double v = -1;
        EXPECT_EQ(tk::TryParseIniReal(c.text, v), c.ok) << c.text;
        EXPECT_DOUBLE_EQ(v, c.ok ? c.value : -1) << "value left alone on failure: " << c.text;
    }
}

TEST(IniValues, RealWrittenAsShortestTextAndReadBack) {
    EXPECT_EQ(tk::FormatIniReal(10001.0), L"10001");
    EXPECT_EQ(tk::FormatIniReal(0.1), L"0.1");
    EXPECT_EQ(tk::FormatIniReal(-2.5), L"-2.5");
    for (double d : {10005.0, 0.1, 1.0 / 3.0, -1e-7, 123456789.125}) {
        double back = 0;
        ASSERT_TRUE(tk::TryParseIniReal(tk::FormatIniReal(d), back)) << d;
        // This checks exact equality, so formatting must keep enough digits for 1/3 to read back
        // unchanged while 10001.0 still prints with no fraction.
        EXPECT_EQ(back, d);
    }
}

TEST(IniDocumentRead, PrivateProfileLookupRules) {
    // Section and key names compare without case and without outer blanks, and values are trimmed.
    // One matching pair of quotes is stripped, while a lone or mismatched quote stays. Lines
    // without '=' or starting with ';' hold no value, and keys above any section belong to none.
    const IniDocument d(
        "top=before any section\n"
        "[main]\n"
        "version = 0.15.1\n"
        "  Indented\t=\t  padded value  \n"
        "quoted = \"  keeps inner blanks  \"\n"
        "half = \"open only\n"
        "twoquotes = \"\"\n"
        "single = ' C:\\Program Files\\ '\n"
        "mismatched = 'a\"\n"
        "onequote = '\n"
        "nested = \"'x'\"\n"
        "empty =\n"
        "novalue\n"
        "; commented = 1\n"
        "dup = first\n"
        "DUP = second\n"
        "[ Spaced Name ]\n"
        "k=v\n"
        "[MAIN]\n"
        "later = unreachable\n");
    struct Case {
        const wchar_t* section;
        const wchar_t* key;
        const wchar_t* expected;
    } cases[] = {
        {L"Main", L"VERSION", L"0.15.1"},
        {L"main", L"indented", L"padded value"},
        {L" main ", L" version ", L"0.15.1"},
        {L"main", L"quoted", L"  keeps inner blanks  "},
        {L"main", L"half", L"\"open only"},
        {L"main", L"twoquotes", L""},
        {L"main", L"single", L" C:\\Program Files\\ "},
        {L"main", L"mismatched", L"'a\""},
        {L"main", L"onequote", L"'"},
        {L"main", L"nested", L"'x'"},
        {L"main", L"empty", L""},
        {L"main", L"novalue", L"<missing>"},
        {L"main", L"; commented", L"<missing>"},
        {L"main", L"commented", L"<missing>"},
        {L"main", L"dup", L"first"},
        {L"main", L"later", L"<missing>"},
        {L"main", L"top", L"<missing>"},
        {L"spaced name", L"K", L"v"},
        {L"absent", L"version", L"<missing>"},
    };
    // Only the first section named main and the first matching key count: "dup" reads "first", and
    // "later" under the second [MAIN] is never reached.
    for (const auto& c : cases) EXPECT_EQ(Find(d, c.section, c.key), c.expected) << c.section << "/" << c.key;

    // Each section appears once, in its first spelling, with outer blanks trimmed.
    EXPECT_EQ(d.Sections(), (std::vector<std::wstring>{L"main", L"Spaced Name"}));
    // Keys keeps file order and spelling, includes "novalue" although it has no '=', and leaves
    // out the comment and the second MAIN's keys.
    EXPECT_EQ(d.Keys(L"MAIN"), (std::vector<std::wstring>{L"version", L"Indented", L"quoted", L"half", L"twoquotes",
                                                          L"single", L"mismatched", L"onequote", L"nested", L"empty",
                                                          L"novalue", L"dup"}));
    EXPECT_TRUE(d.Keys(L"absent").empty());
}

// Lines end at CR LF, LF or a CR alone, as the system's profile functions read them (some older
// editors save CR alone): such a file is not one long line.
TEST(IniDocumentRead, ACrAloneEndsALine) {
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"CR alone throughout", "[Text Settings]\rTelescopeLabel=Dobson\rHostAddress = 10.0.0.5\r\r[Poll]\rms=700\r"},
        {"CR alone, no final line end",
         "[Text Settings]\rTelescopeLabel=Dobson\rHostAddress = 10.0.0.5\r[Poll]\rms=700"},
        {"CR alone inside CR LF lines",
         "[Text Settings]\r\nTelescopeLabel=Dobson\rHostAddress = 10.0.0.5\r\n[Poll]\rms=700\r\n"},
        {"LF CR", "[Text Settings]\n\rTelescopeLabel=Dobson\n\rHostAddress = 10.0.0.5\n\r[Poll]\n\rms=700\n\r"},
        {"CR CR LF", "[Text Settings]\r\r\nTelescopeLabel=Dobson\r\r\nHostAddress = 10.0.0.5\r\r\n[Poll]\r\r\nms=700"},
        {"UTF-16, CR alone",
         Raw("\xFF\xFE[\0T\0e\0x\0t\0 \0S\0e\0t\0t\0i\0n\0g\0s\0]\0\r\0T\0e\0l\0e\0s\0c\0o\0p\0e\0L\0a\0b\0e\0l\0=\0"
             "D\0o\0b\0s\0o\0n\0\r\0H\0o\0s\0t\0A\0d\0d\0r\0e\0s\0s\0=\0\x31\0\x30\0.\0\x30\0.\0\x30\0.\0\x35\0\r\0"
             "[\0P\0o\0l\0l\0]\0\r\0m\0s\0=\0\x37\0\x30\0\x30\0\r\0")},
    };
    // Every byte form must give the same three values and two sections, and Bytes must return the
    // input unchanged, since reading never rewrites anything; the UTF-16 case is read in text
    // units, not bytes.
    for (const auto& c : cases) {
        const IniDocument d(c.bytes);
        EXPECT_EQ(Find(d, L"text settings", L"TelescopeLabel"), L"Dobson") << c.name;
        EXPECT_EQ(Find(d, L"Text Settings", L"HostAddress"), L"10.0.0.5") << c.name;
        EXPECT_EQ(Find(d, L"Poll", L"ms"), L"700") << c.name;
        EXPECT_EQ(d.Sections(), (std::vector<std::wstring>{L"Text Settings", L"Poll"})) << c.name;
        EXPECT_EQ(d.Bytes(), c.bytes) << c.name;
    }
}

// Case folding goes letter for letter beyond ASCII, so Ä, Ö and Cyrillic names match in either
// case.
TEST(IniDocumentRead, NamesCompareWithoutCaseBeyondAscii) {
    const IniDocument d("[Größe]\nÄnderung=ja\n[ОКНО]\nширина=800\n");
    EXPECT_EQ(Find(d, L"GRÖSSE", L"änderung"), L"<missing>");  // ß has no one-letter capital
    EXPECT_EQ(Find(d, L"größe", L"äNDERUNG"), L"ja");
    EXPECT_EQ(Find(d, L"окно", L"ШИРИНА"), L"800");
}

// One edit on a document, and the exact bytes expected afterwards.
struct EditCase {
    const char* name;
    std::string before;
    // A plain function pointer, so each edit is one of the helpers below, which also checks its
    // own return value.
    void (*edit)(IniDocument&);
    std::string after;
};

void SetSwitch(IniDocument& d) {
    // The key matches without case, so the file's spelling TelescopeControl stays, and the leading
    // blank of the value is written as given.
    EXPECT_TRUE(d.SetValue(L"plugins_load_at_startup", L"telescopecontrol", L" true"));
}
void SetNewKey(IniDocument& d) {
    // "Main" matches [main] without case; a new line is written as key=value with no blanks.
    EXPECT_TRUE(d.SetValue(L"Main", L"new_key", L"1024"));
}
void SetNewSection(IniDocument& d) {
    // None of the documents edited with this has a shortcuts section, so the write appends one.
    EXPECT_TRUE(d.SetValue(L"shortcuts", L"actionMove", L"Ctrl+1"));
}
void DeleteVersion(IniDocument& d) {
    EXPECT_TRUE(d.DeleteKey(L"MAIN", L"Version"));
}
void EraseMain(IniDocument& d) {
    EXPECT_TRUE(d.EraseSection(L"MAIN"));
}

TEST(IniDocumentEdit, ChangesOnlyWhatTheWriteNames) {
    // A changed key rewrites only its own line, as its old spelling, '=' and the value. A new key
    // goes after the section's last key line, above any comments or blanks that follow. A new
    // section is appended after one blank line unless the file already ends with one. As these
    // cases expect, new lines take the first line end containing LF, CR alone when there is no LF,
    // and CR LF in an empty file. A missing final line end is added before appending but not when
    // only the last line changes.
    const EditCase cases[] = {
        {"existing key: its line only, other spacing untouched",
         "[main]\nversion = 0.15.1\n\n[plugins_load_at_startup]\nTelescopeControl = false\nSolarSystem = true\n",
         SetSwitch,
         "[main]\nversion = 0.15.1\n\n[plugins_load_at_startup]\nTelescopeControl= true\nSolarSystem = true\n"},
        {"new key after the section's last key, before its blank lines",
         "[main]\nversion = 0.15.1\n; note\n\n\n[video]\nfullscreen = true\n", SetNewKey,
         "[main]\nversion = 0.15.1\nnew_key=1024\n; note\n\n\n[video]\nfullscreen = true\n"},
        {"new key in an empty section goes under its header", "[Main]\n\n[video]\n", SetNewKey,
         "[Main]\nnew_key=1024\n\n[video]\n"},
        {"new key in the last section of a file without final line end", "[main]\r\nversion = 0.15.1", SetNewKey,
         "[main]\r\nversion = 0.15.1\r\nnew_key=1024\r\n"},
        {"new section at the end after a blank line, CRLF kept", "[main]\r\nversion = 0.15.1\r\n", SetNewSection,
         "[main]\r\nversion = 0.15.1\r\n\r\n[shortcuts]\r\nactionMove=Ctrl+1\r\n"},
        {"new section after existing trailing blank line", "[main]\nversion = 1\n\n", SetNewSection,
         "[main]\nversion = 1\n\n[shortcuts]\nactionMove=Ctrl+1\n"},
        {"new section in a file without final line end", "[main]\nversion = 1", SetNewSection,
         "[main]\nversion = 1\n\n[shortcuts]\nactionMove=Ctrl+1\n"},
        {"new section in an empty document uses CRLF", "", SetNewSection, "[shortcuts]\r\nactionMove=Ctrl+1\r\n"},
        {"mixed line ends: the first one decides new lines, old ones stay",
         "[main]\r\nversion = 1\nother = 2\r\n", SetNewKey, "[main]\r\nversion = 1\nother = 2\r\nnew_key=1024\r\n"},
        {"CR alone: changed line keeps it", "[plugins_load_at_startup]\rTelescopeControl = false\rOculars = 1\r",
         SetSwitch, "[plugins_load_at_startup]\rTelescopeControl= true\rOculars = 1\r"},
        {"CR alone: new key ends in CR", "[main]\rversion = 1\r\r[video]\rfullscreen = true", SetNewKey,
         "[main]\rversion = 1\rnew_key=1024\r\r[video]\rfullscreen = true"},
        {"CR alone: new section ends in CR", "[main]\rversion = 1", SetNewSection,
         "[main]\rversion = 1\r\r[shortcuts]\ractionMove=Ctrl+1\r"},
        {"CR alone in a file with LF: new lines follow the LF", "[main]\rversion = 1\r\n", SetNewKey,
         "[main]\rversion = 1\r\nnew_key=1024\r\n"},
        {"byte-order mark kept", "\xEF\xBB\xBF[main]\nversion = 1\n", SetNewKey,
         "\xEF\xBB\xBF[main]\nversion = 1\nnew_key=1024\n"},
        {"changed last line without line end stays without one", "[plugins_load_at_startup]\nTelescopeControl = 0",
         SetSwitch, "[plugins_load_at_startup]\nTelescopeControl= true"},
        {"duplicate key: the first is written", "[plugins_load_at_startup]\ntelescopecontrol=a\nTELESCOPECONTROL=b\n",
         SetSwitch, "[plugins_load_at_startup]\ntelescopecontrol= true\nTELESCOPECONTROL=b\n"},
        {"duplicate section: the first gets the new key", "[main]\nversion = 1\n[MAIN]\nx=1\n", SetNewKey,
         "[main]\nversion = 1\nnew_key=1024\n[MAIN]\nx=1\n"},
        {"delete removes every line of the key in the section read",
         "[main]\nversion=1\nx=2\nVERSION=3\n[b]\nversion=4\n",
         DeleteVersion, "[main]\nx=2\n[b]\nversion=4\n"},
        {"erase removes header, keys and comments of every such section",
         "[a]\nk=1\n\n[main]\nversion=1\n; c\n\n[b]\nk=2\n[Main]\nx=1\n", EraseMain, "[a]\nk=1\n\n[b]\nk=2\n"},
    };
    for (const auto& c : cases) {
        IniDocument d(c.before);
        c.edit(d);
        EXPECT_EQ(d.Bytes(), c.after) << c.name;
    }
}

// CR then LF reads as one line end, so a line ending in CR alone must never come to stand before
// an empty line ending in LF: the two would read back as one line. Every line an edit leaves
// alone keeps its bytes and its end.
TEST(IniDocumentEdit, MixedLineEndsKeepTheirLinesApart) {
    // In the first case the blank line before the new section is written as CR LF rather than LF,
    // so the preceding "\r" and a bare "\n" cannot read as one line end.
    const EditCase cases[] = {
        {"new section after a last line ending in CR alone", "[main]\nversion = 1\r", SetNewSection,
         "[main]\nversion = 1\r\r\n[shortcuts]\nactionMove=Ctrl+1\n"},
        {"deleted key between a line ending in CR alone and an empty line",
         "[main]\ra=1\rversion=2\n\n[video]\r", DeleteVersion, "[main]\ra=1\r\r\n\n[video]\r"},
        {"erased section after a line ending in CR alone", "[a]\rx=1\r[main]\nversion=1\n\n[video]\r", EraseMain,
         "[a]\rx=1\r[video]\r"},
    };
    // When a key is deleted, an empty CR LF line takes its place, because "a=1\r" followed
    // straight by the blank "\n" would read as one line; the erase case needs none, as the next
    // line starts with '['.
    for (const auto& c : cases) {
        IniDocument d(c.before);
        c.edit(d);
        EXPECT_EQ(d.Bytes(), c.after) << c.name;
    }
}

TEST(IniDocumentEdit, WrittenValueReadsBackAsWritten) {
    IniDocument d("[main]\nversion = 1\n");
    ASSERT_TRUE(d.SetValue(L"Main", L"path", L"C:\\Users\\Zoë\\AppData"));
    ASSERT_TRUE(d.SetValue(L"Main", L"size", L""));
    EXPECT_EQ(Find(d, L"main", L"path"), L"C:\\Users\\Zoë\\AppData");
    EXPECT_EQ(Find(d, L"main", L"size"), L"");
    // The value is stored as UTF-8 in these bytes, and an empty value still writes "size=".
    EXPECT_EQ(d.Bytes(), "[main]\nversion = 1\npath=C:\\Users\\Zo\xC3\xAB\\AppData\nsize=\n");
}

TEST(IniDocumentEdit, TextThatWouldBreakTheFileIsRefused) {
    const std::string original = "[main]\nversion = 1\n";
    struct Case {
        const wchar_t* section;
        const wchar_t* key;
        std::wstring value;
    } cases[] = {
        {L"main", L"k", L"a\nb=1"},  {L"main", L"k", L"a\r[evil]"}, {L"main", L"k", std::wstring(L"a\0b", 3)},
        {L"ma]in", L"k", L"v"},      {L"main", L"a=b", L"v"},       {L"main", L";k", L"v"},
        {L"main", L"[k", L"v"},      {L"", L"k", L"v"},             {L"main", L"  ", L"v"},
        {L"a\nb", L"k", L"v"},
    };
    // Line-end or NUL characters anywhere, ']' in a section, '=' in a key, a key starting with ';'
    // or '[', and an empty or blank name are all refused, and the bytes stay as they were.
    for (const auto& c : cases) {
        IniDocument d(original);
        EXPECT_FALSE(d.SetValue(c.section, c.key, c.value)) << c.section << "/" << c.key;
        EXPECT_EQ(d.Bytes(), original);
    }
}

TEST(IniDocumentEdit, NothingToRemoveChangesNothing) {
    IniDocument d("[main]\nversion=1\n");
    // Failed removals report false and change no byte.
    EXPECT_FALSE(d.DeleteKey(L"main", L"other"));
    EXPECT_FALSE(d.DeleteKey(L"absent", L"version"));
    EXPECT_FALSE(d.EraseSection(L"absent"));
    EXPECT_EQ(d.Bytes(), "[main]\nversion=1\n");
}

TEST(IniDocumentBadFiles, ReadAndEditWithoutHarmToOtherBytes) {
    // 1 << 20 is 1,048,576 bytes, a value far longer than any normal line.
    const std::string longValue(1 << 20, 'x');
    const std::string cases[] = {
        Raw("[main]\nk=a\0b\n[x\0y]\nz=1\n"),
        "[main]\nk=\xFF\xFE\x80 bad \xC3\n\xE2\x82[\nver=1\n",
        "[main]\nlong=" + longValue + "\n",
        "\r\r\n\n\r[main\n=\n]\n[]\n==\n[main]]\nk\n",
        "\xEF\xBB\xBF",
        "\xEF\xBB",
        std::string(1000, '['),
        std::string(1000, '\n'),
    };
    for (const auto& bytes : cases) {
        IniDocument d(bytes);
        // Loading must keep each malformed input byte for byte: NULs, invalid UTF-8, stray
        // brackets, a whole or cut byte-order mark, and runs of '[' or line ends.
        EXPECT_EQ(d.Bytes(), bytes);
        std::wstring v;
        // Return values are ignored here, since these calls only have to complete on malformed
        // input.
        d.FindValue(L"main", L"k", v);
        d.Sections();
        d.Keys(L"main");
        ASSERT_TRUE(d.SetValue(L"added", L"key", L"value"));
        const std::string edited = d.Bytes();
        // A zero from compare over the first bytes.size() bytes shows the write only appended to
        // the input.
        EXPECT_EQ(edited.compare(0, bytes.size(), bytes), 0) << "prefix changed";
        // The appended section must also read back from a fresh document built on the edited
        // bytes.
        EXPECT_EQ(Find(IniDocument(edited), L"added", L"key"), L"value");
    }
}

TEST(IniDocumentBadFiles, ValuesWithNulAndLongValuesReadAsText) {
    const IniDocument d(Raw("[main]\nnul=a\0b\nlong=") + std::string(100000, 'z') + "\n");
    // The NUL stays inside the value instead of ending it, so the wide result has three
    // characters.
    EXPECT_EQ(Find(d, L"main", L"nul"), std::wstring(L"a\0b", 3));
    EXPECT_EQ(Find(d, L"main", L"long").size(), 100000u);
}

}  // namespace
