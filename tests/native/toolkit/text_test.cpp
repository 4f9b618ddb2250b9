// The shared text rules: UTF-8 sequences and what each reader makes of bad ones, UTF-16 halves,
// ASCII case, digits, blanks and trimming.
#include <gtest/gtest.h>

#include <string>

#include "toolkit/Text.h"

namespace {

std::wstring Units(std::initializer_list<uint32_t> units) {
    std::wstring s;
    for (uint32_t u : units) s += static_cast<wchar_t>(u);
    return s;
}

TEST(Utf8Sequence, ReportsTheValueItsLengthAndWhatIsWrongWithIt) {
    struct Case {
        const char* bytes;
        uint32_t value;
        size_t length;
        bool formed, overlong, surrogate, beyond;
    };
    const Case cases[] = {
        {"A", 0x41, 1, true, false, false, false},
        {"\xC3\xA9", 0xE9, 2, true, false, false, false},
        {"\xE2\x82\xAC", 0x20AC, 3, true, false, false, false},
        {"\xEF\xBF\xBD", 0xFFFD, 3, true, false, false, false},
        {"\xF0\x9F\x98\x80", 0x1F600, 4, true, false, false, false},
        {"\xF4\x8F\xBF\xBF", 0x10FFFF, 4, true, false, false, false},
        // overlong forms of NUL, DEL, U+07FF and U+FFFF
        {"\xC0\x80", 0, 2, true, true, false, false},
        {"\xC1\xBF", 0x7F, 2, true, true, false, false},
        {"\xE0\x9F\xBF", 0x7FF, 3, true, true, false, false},
        {"\xF0\x8F\xBF\xBF", 0xFFFF, 4, true, true, false, false},
        // both halves of a pair on their own, and the first code points past U+10FFFF
        {"\xED\xA0\x80", 0xD800, 3, true, false, true, false},
        {"\xED\xBF\xBF", 0xDFFF, 3, true, false, true, false},
        {"\xF4\x90\x80\x80", 0x110000, 4, true, false, false, true},
        {"\xF7\xBF\xBF\xBF", 0x1FFFFF, 4, true, false, false, true},
        // no sequence: a continuation byte, a cut-off or broken sequence, a lead byte UTF-8 never uses
        {"\x80", 0xFFFD, 1, false, false, false, false},
        {"\xC3", 0xFFFD, 1, false, false, false, false},
        {"\xE2\x82", 0xFFFD, 1, false, false, false, false},
        {"\xE2\x28\xA1", 0xFFFD, 1, false, false, false, false},
        {"\xF0\x9F\x98", 0xFFFD, 1, false, false, false, false},
        {"\xF8\x88\x80\x80\x80", 0xFFFD, 1, false, false, false, false},
        {"\xFF", 0xFFFD, 1, false, false, false, false},
    };
    for (const Case& c : cases) {
        const tk::Utf8Char r = tk::DecodeUtf8At(c.bytes, 0);
        SCOPED_TRACE(::testing::PrintToString(std::string(c.bytes)));
        EXPECT_EQ(r.value, c.value);
        EXPECT_EQ(r.length, c.length);
        EXPECT_EQ(r.formed, c.formed);
        EXPECT_EQ(r.overlong, c.overlong);
        EXPECT_EQ(r.surrogate, c.surrogate);
        EXPECT_EQ(r.beyond, c.beyond);
        EXPECT_EQ(r.Valid(), c.formed && !c.overlong && !c.surrogate && !c.beyond);
    }
    // A sequence is read where it starts, not from the start of the text.
    EXPECT_EQ(tk::DecodeUtf8At("a\xC3\xA9", 1).value, 0xE9u);
    EXPECT_FALSE(tk::DecodeUtf8At("a\xC3\xA9", 2).formed);
}

// The wide reader puts one U+FFFD for a bad but whole sequence and one per byte of a broken one;
// the strict test refuses both.
TEST(Utf8Text, DecodesWithReplacementsWhereTheStrictTestRefuses) {
    struct Case {
        const char* bytes;
        std::wstring wide;
        bool valid;
    };
    const Case cases[] = {
        {"", L"", true},
        {"a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", L"a\u00E9\u20AC\U0001F600", true},
        {"\xC0\x80x", L"\uFFFDx", false},
        {"\xF0\x8F\xBF\xBF", L"\uFFFD", false},
        {"\xED\xA0\x80", L"\uFFFD", false},
        {"\xF4\x90\x80\x80", L"\uFFFD", false},
        {"\xE2\x82", L"\uFFFD\uFFFD", false},
        {"\xE2\x28\xA1", L"\uFFFD(\uFFFD", false},
        {"Jos\xE9", L"Jos\uFFFD", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::string(c.bytes)));
        EXPECT_EQ(Utf8ToWide(c.bytes), c.wide);
        EXPECT_EQ(tk::IsValidUtf8(c.bytes), c.valid);
        if (c.valid) {
            EXPECT_EQ(WideToUtf8(c.wide), c.bytes);
        }
    }
    // The byte-order mark is U+FEFF in UTF-8.
    EXPECT_EQ(Utf8ToWide(tk::kUtf8Bom), L"\uFEFF");
}

TEST(Utf8Text, EncodesEachLengthAtItsLimitsAndALoneHalfAsItsCodePoint) {
    const std::pair<uint32_t, const char*> cases[] = {
        {0x7F, "\x7F"},           {0x80, "\xC2\x80"},         {0x7FF, "\xDF\xBF"},
        {0x800, "\xE0\xA0\x80"},   {0xFFFF, "\xEF\xBF\xBF"},     {0x10000, "\xF0\x90\x80\x80"},
        {0x10FFFF, "\xF4\x8F\xBF\xBF"}, {0xD800, "\xED\xA0\x80"},
    };
    for (const auto& [cp, bytes] : cases) {
        std::string out = "x";
        AppendUtf8(out, cp);
        EXPECT_EQ(out, "x" + std::string(bytes)) << std::hex << cp;
    }
    EXPECT_EQ(WideToUtf8(L"\U0001F600"), "\xF0\x9F\x98\x80");
    EXPECT_EQ(WideToUtf8(Units({0xDC00, 'a', 0xD800})), "\xED\xB0\x80" "a" "\xED\xA0\x80");
}

TEST(Utf16, HalvesJoinAndSplitAndOnlyWholePairsStay) {
    const struct {
        uint32_t cp, high, low;
    } pairs[] = {{0x10000, 0xD800, 0xDC00}, {0x1F600, 0xD83D, 0xDE00}, {0x10FFFF, 0xDBFF, 0xDFFF}};
    for (const auto& p : pairs) {
        EXPECT_EQ(tk::JoinSurrogates(p.high, p.low), p.cp);
        EXPECT_EQ(tk::SplitSurrogates(p.cp).high, p.high);
        EXPECT_EQ(tk::SplitSurrogates(p.cp).low, p.low);
        EXPECT_TRUE(tk::IsHighSurrogate(p.high) && tk::IsLowSurrogate(p.low));
        EXPECT_FALSE(tk::IsLowSurrogate(p.high) || tk::IsHighSurrogate(p.low));
    }
    for (uint32_t u : {0xD7FFu, 0xE000u, 0xFFFDu, 0x10000u}) EXPECT_FALSE(tk::IsSurrogate(u)) << std::hex << u;

    std::wstring out;
    tk::AppendCodePoint(out, 0x1F600);
    tk::AppendCodePoint(out, 0xE9);
    EXPECT_EQ(out, L"\U0001F600\u00E9");

    // A pair is two halves in a row, high first, and exists only where wide strings are UTF-16.
    const std::wstring s = Units({0xD83D, 0xDE00, 0xDE00, 0xD83D, 'a', 0xD83D});
    EXPECT_EQ(tk::IsSurrogatePairAt(s, 0), tk::kWideIsUtf16);
    for (size_t i = 1; i < s.size(); ++i) EXPECT_FALSE(tk::IsSurrogatePairAt(s, i)) << i;
    const std::wstring first = tk::kWideIsUtf16 ? Units({0xD83D, 0xDE00}) : Units({0xFFFD, 0xFFFD});
    EXPECT_EQ(tk::WithUnpairedSurrogatesReplaced(s), first + Units({0xFFFD, 0xFFFD, 'a', 0xFFFD}));
}

TEST(AsciiText, CaseDigitsAndBlanksTouchOnlyAscii) {
    EXPECT_EQ(AsciiUpperCase(L"az@[`{AZ 09 \u00E9\u00DF\u0131"), L"AZ@[`{AZ 09 \u00E9\u00DF\u0131");
    EXPECT_EQ(AsciiLowerCase(L"AZ@[`{az 09 \u00C9\u0130"), L"az@[`{az 09 \u00C9\u0130");
    EXPECT_EQ(LowCase(L'Q'), L'q');
    EXPECT_EQ(LowCase(L'\u00C9'), L'\u00C9');

    const std::pair<const wchar_t*, bool> digits[] = {
        {L"0", true},  {L"0123456789", true}, {L"", false},     {L"12a", false},
        {L" 1", false}, {L"1 ", false},       {L"-1", false},   {L"\u0663", false},  // Arabic-Indic three
        {L"\uFF11", false},                                                        // full-width one
    };
    for (const auto& [text, all] : digits) EXPECT_EQ(tk::IsDigits(text), all) << text;
    EXPECT_FALSE(tk::IsAsciiDigit(L'/') || tk::IsAsciiDigit(L':'));

    for (wchar_t c : {L'\0', L'\t', L'\x1F', L' '}) EXPECT_TRUE(tk::IsBlankOrControl(c)) << int(c);
    for (wchar_t c : {L'!', L'\x7F', L'\u00A0'}) EXPECT_FALSE(tk::IsBlankOrControl(c)) << int(c);
    for (wchar_t c : {L'\0', L'\x1F', L'\x7F', L'\x80', L'\x9F'}) EXPECT_TRUE(tk::IsControlChar(c)) << int(c);
    for (wchar_t c : {L' ', L'~', L'\u00A0', L'\u2028'}) EXPECT_FALSE(tk::IsControlChar(c)) << int(c);
}

TEST(Trim, TakesOnlyTheChosenBlanksFromBothEnds) {
    EXPECT_EQ(TrimBlanksAndControls(L"\x01 \t a b\r\n\x1F "), L"a b");
    EXPECT_EQ(TrimBlanksAndControls(L"\u00A0a\x7F"), L"\u00A0a\x7F");
    EXPECT_EQ(TrimBlanksAndControls(L" \t\r\n"), L"");

    auto spaceOrTab = [](wchar_t c) { return c == L' ' || c == L'\t'; };
    EXPECT_EQ(tk::TrimIf(std::wstring(L"\t a\tb \r"), spaceOrTab), L"a\tb \r");
    EXPECT_EQ(tk::TrimIf(std::wstring(L" \t "), spaceOrTab), L"");
    EXPECT_EQ(tk::TrimIf(std::wstring(L"x"), spaceOrTab), L"x");
    // Bytes trim the same way, so that a line is trimmed before it is decoded.
    EXPECT_EQ(tk::TrimIf(std::string(" \xC3\xA9 "), [](char c) { return c == ' '; }), "\xC3\xA9");
}

}  // namespace
