// Files that are not UTF-8: lines an older program wrote in the ANSI code page (Windows-1252 in the
// native build) and UTF-16 files. Each must read as the system reads it and keep its encoding.
#include <gtest/gtest.h>

#include <string>

#include "toolkit/CodePage.h"
#include "toolkit/IniFile.h"

namespace {

using tk::IniDocument;

// Returns the found value, or the marker "<missing>" when FindValue reports false, so a failed
// lookup shows up as a mismatch instead of an empty string that could equal an expected blank
// value.
std::wstring Find(const IniDocument& d, const std::wstring& section, const std::wstring& key) {
    std::wstring v;
    return d.FindValue(section, key, v) ? v : L"<missing>";
}

// The bytes of a UTF-16 file: byte-order mark, then the code units as given (unpaired surrogates too).
std::string Utf16(const std::u16string& units, bool bigEndian = false) {
    // The two mark bytes follow the byte order, FF FE for little-endian and FE FF for big-endian,
    // and each unit is then split the same way, so u'é' (0xE9) becomes E9 00 little-endian and 00
    // E9 big-endian.
    std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char16_t u : units) {
        const char lo = static_cast<char>(u & 0xFF), hi = static_cast<char>(u >> 8);
        out += bigEndian ? hi : lo;
        out += bigEndian ? lo : hi;
    }
    return out;
}

// All 256 byte values must decode to one wide character each and encode back to the same bytes,
// while characters with no single cp1252 byte must be refused.
TEST(AnsiCodePage, EveryByteDecodesAndEncodesBack) {
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    const std::wstring text = tk::AnsiToWide(all);
    ASSERT_EQ(text.size(), 256u);
    EXPECT_EQ(text[0xE9], L'é');
    EXPECT_EQ(text[0x80], L'€');
    EXPECT_EQ(text[0x9F], L'Ÿ');
    EXPECT_EQ(text[0x81], L'\x81') << "undefined bytes decode as the system decodes them";
    std::string back = "untouched";
    // The output starts as "untouched", so a success has to overwrite it and a failure must be
    // seen to leave it alone.
    ASSERT_TRUE(tk::TryWideToAnsi(text, back));
    EXPECT_EQ(back, all);
    // U+0080 is refused even though byte 0x80 exists, because that byte decodes to € instead.
    // "a\x9F" shows that one unencodable character fails the whole string. The failure message
    // prints the first unit, which for that case is 'a'.
    for (const wchar_t* refused : {L"星", L"ā", L"\x80", L"a\x9F"}) {
        back = "untouched";
        EXPECT_FALSE(tk::TryWideToAnsi(refused, back)) << static_cast<unsigned>(refused[0]);
        EXPECT_EQ(back, "untouched");
    }
}

// Each line is decoded on its own: valid UTF-8 is read as UTF-8, and anything else is read as
// cp1252. So C3 A9 followed by a lone E9 reads as "Ã© é". Lookups also match names whose case
// differs, including Ö against ö.
TEST(IniEncodingRead, EachLineReadsInItsOwnEncoding) {
    struct Case {
        const char* why;
        std::string bytes;
        const wchar_t* section;
        const wchar_t* key;
        const wchar_t* expected;
    } cases[] = {
        {"cp1252 value", "[main]\npath=C:\\Users\\Jos\xE9\\AppData\n", L"main", L"path", L"C:\\Users\\José\\AppData"},
        {"cp1252 beyond Latin-1", "[main]\nprice = \x80 5 \x96 \x93quoted\x94\n", L"main", L"price",
         L"€ 5 – “quoted”"},
        {"cp1252 names", "[Gr\xF6\xDF" "e]\n\xC4nderung=ja\n", L"GRÖßE", L"änderung", L"ja"},
        {"UTF-8 line beside cp1252 lines", "[main]\na=Zo\xEB\nb=Zo\xC3\xAB\n", L"main", L"b", L"Zoë"},
        {"cp1252 line beside UTF-8 lines", "[main]\na=Zo\xEB\nb=Zo\xC3\xAB\n", L"main", L"a", L"Zoë"},
        {"one invalid byte makes the whole line cp1252", "[main]\nk=\xC3\xA9 \xE9\n", L"main", L"k", L"Ã© é"},
        {"after a UTF-8 byte-order mark", "\xEF\xBB\xBF[main]\nk=Jos\xE9\n", L"main", L"k", L"José"},
        {"undefined cp1252 byte", "[main]\nk=a\x81z\n", L"main", L"k", L"a\x81z"},
        {"UTF-16LE", Utf16(u"[main]\r\npath = 'C:\\Users\\Zoë 星 𝄞'\r\n"), L"MAIN", L"Path", L"C:\\Users\\Zoë 星 𝄞"},
        {"UTF-16BE", Utf16(u"[main]\nk=Zoë\n", true), L"main", L"k", L"Zoë"},
    };
    // Each case parses its own document, and the case's reason is printed on failure.
    for (const auto& c : cases) EXPECT_EQ(Find(IniDocument(c.bytes), c.section, c.key), c.expected) << c.why;

    // Sections keep their stored spelling ("B"), Keys(L"b") still finds that section, and the line
    // "y" with no '=' counts as a key.
    const IniDocument d(Utf16(u"[a]\r\nx=1\r\n[B]\r\ny\r\n"));
    EXPECT_EQ(d.Sections(), (std::vector<std::wstring>{L"a", L"B"}));
    EXPECT_EQ(d.Keys(L"b"), std::vector<std::wstring>{L"y"});
}

// One value written, the exact bytes expected afterwards, and the value reading back as written.
TEST(IniEncodingEdit, RewrittenLinesKeepOneEncodingAndOtherBytesStay) {
    // Each case parses the bytes, sets one key under "Main", which is spelled differently from the
    // stored "main", and expects exact bytes. A rewritten line loses the spaces around '='. A
    // cp1252 line stays cp1252 only if the new value has a cp1252 form that would not read back as
    // UTF-8. New lines are written UTF-8, or UTF-16 in a UTF-16 file.
    struct Case {
        const char* why;
        std::string before;
        const wchar_t* key;
        const wchar_t* value;
        std::string after;
    } cases[] = {
        {"another key: the cp1252 line keeps its bytes", "[main]\r\npath=C:\\Jos\xE9\r\nversion=1\r\n", L"version",
         L"2", "[main]\r\npath=C:\\Jos\xE9\r\nversion=2\r\n"},
        {"new key in a cp1252 file: a UTF-8 line", "[main]\npath=C:\\Jos\xE9\n", L"title", L"Zoë",
         "[main]\npath=C:\\Jos\xE9\ntitle=Zo\xC3\xAB\n"},
        {"cp1252 line, value with a cp1252 form: stays cp1252", "[main]\npath = C:\\Jos\xE9\n", L"path",
         L"C:\\Zoë €", "[main]\npath=C:\\Zo\xEB \x80\n"},
        {"cp1252 name, plain value: stays cp1252", "[main]\nr\xE9pertoire=a\xE9\n", L"Répertoire", L"b",
         "[main]\nr\xE9pertoire=b\n"},
        {"cp1252 line, value without a cp1252 form: whole line UTF-8", "[main]\nr\xE9pertoire=a\xE9\n",
         L"répertoire", L"星", "[main]\nr\xC3\xA9pertoire=\xE6\x98\x9F\n"},
        {"cp1252 bytes that would read as UTF-8: whole line UTF-8", "[main]\nk=\xE9\n", L"k", L"Ã©",
         "[main]\nk=\xC3\x83\xC2\xA9\n"},
        {"UTF-8 line stays UTF-8 for a cp1252-only value", "[main]\nk=Zo\xC3\xAB\n", L"k", L"Jos\xE9",
         "[main]\nk=Jos\xC3\xA9\n"},
        {"UTF-16LE: other code units stay, unpaired surrogates too",
         Utf16(u"[main]\r\nodd=\xD800x\xDC00\r\nk=1\r\n[other]\r\n𝄞=\xDBFF"), L"k", L"Zoë 星 𝄞",
         Utf16(u"[main]\r\nodd=\xD800x\xDC00\r\nk=Zoë 星 𝄞\r\n[other]\r\n𝄞=\xDBFF")},
        {"UTF-16LE: new key", Utf16(u"[main]\r\nk=1"), L"new", L"2", Utf16(u"[main]\r\nk=1\r\nnew=2\r\n")},
        {"UTF-16LE: odd last byte stays last", Utf16(u"[main]\nk=1\n") + "\x41", L"k", L"22",
         Utf16(u"[main]\nk=22\n") + "\x41"},
        {"UTF-16LE: mark only", Utf16(u""), L"k", L"v", Utf16(u"[Main]\r\nk=v\r\n")},
        {"UTF-16BE", Utf16(u"[main]\nk=1\n", true), L"k", L"é", Utf16(u"[main]\nk=é\n", true)},
    };
    for (const auto& c : cases) {
        IniDocument d(c.before);
        // Parsing and then serialising with no change must give back the input bytes exactly, so
        // any later difference comes from SetValue alone.
        EXPECT_EQ(d.Bytes(), c.before) << "unchanged document: " << c.why;
        // In the mark-only case no section exists yet, so SetValue creates one spelled as passed,
        // "[Main]", with CRLF endings.
        ASSERT_TRUE(d.SetValue(L"Main", c.key, c.value)) << c.why;
        EXPECT_EQ(d.Bytes(), c.after) << c.why;
        // Re-parsing the written bytes checks that the chosen encoding decodes to the value as
        // written.
        EXPECT_EQ(Find(IniDocument(d.Bytes()), L"main", c.key), c.value) << "reads back: " << c.why;
    }
}

// A lone half of a UTF-16 pair has no UTF-8 form: U+FFFD takes its place, so that the rest of the
// line reads back as written.
TEST(IniEncodingEdit, ALoneHalfOfAPairIsWrittenAsAReplacementCharacter) {
    // A lone low half, 0xDC00, with no high half before it.
    const std::wstring half(1, static_cast<wchar_t>(0xDC00));
    struct Case {
        const char* why;
        std::string before;
        const wchar_t* key;
        std::string after;
    } cases[] = {
        {"UTF-8 file, new key", "[main]\n", L"k", "[main]\nk=Caf\xC3\xA9\xEF\xBF\xBD 𝄞\n"},
        {"cp1252 line rewritten in UTF-8", "[main]\nr\xE9pertoire=a\n", L"répertoire",
         "[main]\nr\xC3\xA9pertoire=Caf\xC3\xA9\xEF\xBF\xBD 𝄞\n"},
        {"UTF-16 file", Utf16(u"[main]\r\n"), L"k", Utf16(u"[main]\r\nk=Café\xFFFD 𝄞\r\n")},
    };
    for (const auto& c : cases) {
        IniDocument d(c.before);
        // Only the lone half becomes U+FFFD: EF BF BD in UTF-8 and the unit FFFD in UTF-16. 𝄞
        // stays whole in either encoding.
        ASSERT_TRUE(d.SetValue(L"main", c.key, L"Café" + half + L" 𝄞")) << c.why;
        EXPECT_EQ(d.Bytes(), c.after) << c.why;
        EXPECT_EQ(Find(IniDocument(d.Bytes()), L"main", c.key), L"Café\uFFFD 𝄞") << c.why;
    }
}

// Deleting a key and a whole section from a UTF-16LE file must leave UTF-16LE bytes. Erasing "[a]"
// also drops its line "k=1", while the other section's "k" line is kept.
TEST(IniEncodingEdit, RemovalsInUtf16KeepTheEncoding) {
    IniDocument d(Utf16(u"[a]\r\nk=1\r\n[main]\r\nk=é\r\nx=2\r\n[b]\r\nz=3\r\n"));
    ASSERT_TRUE(d.DeleteKey(L"main", L"k"));
    ASSERT_TRUE(d.EraseSection(L"a"));
    EXPECT_EQ(d.Bytes(), Utf16(u"[main]\r\nx=2\r\n[b]\r\nz=3\r\n"));
}

}  // namespace
