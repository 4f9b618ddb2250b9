/*
 * Converts between UTF-8 bytes and wide strings, using UTF-16 pairs where wchar_t has 16 bits, and
 * adds ASCII case, digit and trim helpers. Decoding goes through DecodeUtf8At, which reports each
 * sequence's flaws; Utf8ToWide and IsValidUtf8 then apply their own policy to them.
 */
#include "toolkit/Text.h"

void AppendUtf8(std::string& out, uint32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        // Two bytes: U+00E9 gives 0xC3 (0xC0 | 3) and 0xA9 (0x80 | 0x29).
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string WideToUtf8(const std::wstring& w) {
    std::string out;
    out.reserve(w.size());
    for (size_t i = 0; i < w.size(); ++i) {
        uint32_t c = static_cast<uint32_t>(w[i]);
        if (tk::IsSurrogatePairAt(w, i)) {
            // A pair such as 0xD83D 0xDE00 joins to 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, and
            // the low half is skipped.
            c = tk::JoinSurrogates(c, static_cast<uint32_t>(w[i + 1]));
            ++i;
        }
        AppendUtf8(out, c);
    }
    return out;
}

std::wstring Utf8ToWide(const std::string& s) {
    std::wstring out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const tk::Utf8Char c = tk::DecodeUtf8At(s, i);
        tk::AppendCodePoint(out, c.Valid() ? c.value : 0xFFFD);
        // A sequence that is not formed advances one byte; a formed but invalid one skips all its
        // bytes behind its single U+FFFD.
        i += c.length;
    }
    return out;
}

std::wstring AsciiUpperCase(const std::wstring& s) {
    std::wstring r = s;
    for (wchar_t& c : r)
        if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - L'a' + L'A');
    return r;
}

std::wstring AsciiLowerCase(const std::wstring& s) {
    std::wstring r = s;
    for (wchar_t& c : r) c = LowCase(c);
    return r;
}

wchar_t LowCase(wchar_t ch) {
    return ch >= L'A' && ch <= L'Z' ? static_cast<wchar_t>(ch - L'A' + L'a') : ch;
}

std::wstring TrimBlanksAndControls(const std::wstring& s) {
    return tk::TrimIf(s, tk::IsBlankOrControl);
}

namespace tk {

bool IsDigits(const std::wstring& s) {
    if (s.empty()) return false;
    for (wchar_t c : s)
        if (!IsAsciiDigit(c)) return false;
    return true;
}

bool IsSurrogatePairAt(const std::wstring& s, size_t i) {
    // Where wide characters are 32 bits, no position ever holds a pair.
    return kWideIsUtf16 && i + 1 < s.size() && IsHighSurrogate(static_cast<uint32_t>(s[i])) &&
           IsLowSurrogate(static_cast<uint32_t>(s[i + 1]));
}

void AppendCodePoint(std::wstring& out, uint32_t cp) {
    if (kWideIsUtf16 && cp > 0xFFFF) {
        // 0x1F600 splits into 0xD83D and 0xDE00.
        const SurrogatePair pair = SplitSurrogates(cp);
        out += static_cast<wchar_t>(pair.high);
        out += static_cast<wchar_t>(pair.low);
    } else {
        out += static_cast<wchar_t>(cp);
    }
}

std::wstring WithUnpairedSurrogatesReplaced(const std::wstring& text) {
    std::wstring out = text;
    for (size_t i = 0; i < out.size(); ++i) {
        if (!IsSurrogate(static_cast<uint32_t>(out[i]))) continue;
        if (IsSurrogatePairAt(out, i))
            ++i;
        else
            out[i] = static_cast<wchar_t>(0xFFFD);
    }
    return out;
}

Utf8Char DecodeUtf8At(const std::string& s, size_t at) {
    // The least value each length may carry, indexed by length; with 0 at index 1 a single byte is
    // never overlong, while C0 80 decodes to 0, below 0x80, and is overlong.
    static const uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    Utf8Char r;
    const unsigned char b = static_cast<unsigned char>(s[at]);
    size_t len = 1;
    uint32_t c = b;
    if (b >= 0x80) {
        if ((b & 0xE0) == 0xC0) len = 2, c = b & 0x1Fu;
        else if ((b & 0xF0) == 0xE0) len = 3, c = b & 0x0Fu;
        else if ((b & 0xF8) == 0xF0) len = 4, c = b & 0x07u;
        else return r;
        if (s.size() - at < len) return r;
        for (size_t k = 1; k < len; ++k) {
            const unsigned char t = static_cast<unsigned char>(s[at + k]);
            // Only the lead byte is then consumed (length 1), so the following bytes are decoded
            // afresh.
            if ((t & 0xC0) != 0x80) return r;
            c = (c << 6) | (t & 0x3Fu);
        }
    }
    r.value = c;
    r.length = len;
    r.formed = true;
    r.overlong = c < kLeast[len];
    r.surrogate = IsSurrogate(c);
    r.beyond = c > 0x10FFFF;
    return r;
}

bool IsValidUtf8(const std::string& s) {
    for (size_t i = 0; i < s.size();) {
        const Utf8Char c = DecodeUtf8At(s, i);
        if (!c.Valid()) return false;
        i += c.length;
    }
    return true;
}

}  // namespace tk
