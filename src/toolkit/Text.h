#pragma once
// The small text rules the program shares: ASCII letter case, digits, blanks and trimming, and
// the conversions between UTF-8, UTF-16 and the program's wide strings. Each caller keeps its own
// policy on top of them: which blanks it trims, and what it makes of bytes that are no UTF-8.
#include <cstddef>
#include <cstdint>
#include <string>

// One code point below 0x110000 as UTF-8; a surrogate (unpaired in UTF-16) takes three bytes.
void AppendUtf8(std::string& out, uint32_t c);
// The two halves of a UTF-16 pair become one character; a half standing alone is written as the
// three bytes of its code point.
std::string WideToUtf8(const std::wstring& w);
// A byte that starts no complete sequence decodes as U+FFFD, and so does a whole sequence that is
// overlong, a surrogate or past U+10FFFF: nothing ever throws here.
std::wstring Utf8ToWide(const std::string& s);

// These change only the ASCII letters.
std::wstring AsciiUpperCase(const std::wstring& s);
std::wstring AsciiLowerCase(const std::wstring& s);
wchar_t LowCase(wchar_t ch);
// Removes blanks and control characters (everything up to U+0020) from both ends.
std::wstring TrimBlanksAndControls(const std::wstring& s);

namespace tk {

inline constexpr char kUtf8Bom[] = "\xEF\xBB\xBF";

constexpr bool IsAsciiDigit(wchar_t c) {
    return c >= L'0' && c <= L'9';
}
// Not empty, and nothing but the digits 0 to 9.
bool IsDigits(const std::wstring& s);
// A blank or a control character: everything up to U+0020.
constexpr bool IsBlankOrControl(wchar_t c) {
    return c <= L' ';
}
// The C0 and C1 control characters and DEL.
constexpr bool IsControlChar(wchar_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

// The text without the characters at either end for which isBlank holds.
template <class Text, class Blank>
Text TrimIf(const Text& s, Blank isBlank) {
    size_t b = 0, e = s.size();
    while (b < e && isBlank(s[b])) ++b;
    while (e > b && isBlank(s[e - 1])) --e;
    return s.substr(b, e - b);
}

// ---- UTF-16 -------------------------------------------------------------------------------

constexpr bool IsHighSurrogate(uint32_t u) {
    return u >= 0xD800 && u <= 0xDBFF;
}
constexpr bool IsLowSurrogate(uint32_t u) {
    return u >= 0xDC00 && u <= 0xDFFF;
}
constexpr bool IsSurrogate(uint32_t u) {
    return u >= 0xD800 && u <= 0xDFFF;
}
constexpr uint32_t JoinSurrogates(uint32_t high, uint32_t low) {
    return 0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00);
}
struct SurrogatePair {
    uint32_t high, low;
};
// For a code point from U+10000 to U+10FFFF.
constexpr SurrogatePair SplitSurrogates(uint32_t cp) {
    return {0xD800 + ((cp - 0x10000) >> 10), 0xDC00 + ((cp - 0x10000) & 0x3FF)};
}

// Wide strings are UTF-16 where wchar_t has 16 bits (Windows); elsewhere each wchar_t is a whole
// code point, and a surrogate in one is a half standing alone.
inline constexpr bool kWideIsUtf16 = sizeof(wchar_t) == 2;
// Whether s[i] and s[i + 1] are the two halves of one character.
bool IsSurrogatePairAt(const std::wstring& s, size_t i);
// The code point as one wide character, or as a pair where wide strings are UTF-16.
void AppendCodePoint(std::wstring& out, uint32_t cp);
// The text with U+FFFD in place of each half of a UTF-16 pair that stands alone: such a half is no
// character, and has no UTF-8 form.
std::wstring WithUnpairedSurrogatesReplaced(const std::wstring& text);

// ---- UTF-8 --------------------------------------------------------------------------------

// One sequence as read, before any policy on what is no character.
struct Utf8Char {
    uint32_t value = 0xFFFD;  // the code point the bits spell; U+FFFD when not formed
    size_t length = 1;        // the bytes it takes; 1 when not formed
    bool formed = false;      // a lead byte with all its continuation bytes
    bool overlong = false;    // more bytes than the value needs
    bool surrogate = false;   // a half of a UTF-16 pair, which UTF-8 may not hold
    bool beyond = false;      // past U+10FFFF
    bool Valid() const { return formed && !overlong && !surrogate && !beyond; }
};
// The sequence starting at s[at] (at < s.size()).
Utf8Char DecodeUtf8At(const std::string& s, size_t at);
// Strict UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF. Text in an 8-bit code page
// almost never passes, unless it is plain ASCII, which reads the same either way.
bool IsValidUtf8(const std::string& bytes);

}  // namespace tk
