#include "toolkit/CodePage.h"

// The ANSI code page of the native build: Windows-1252.
#ifndef _WIN32

namespace tk {
namespace {

// 0x80-0x9F; the rest of the code page is Latin-1. The five bytes Windows-1252 leaves undefined
// decode to the control character of the same number, as the system decodes them.
const wchar_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

}  // namespace

std::wstring AnsiToWide(const std::string& bytes) {
    std::wstring out;
    out.reserve(bytes.size());
    for (char ch : bytes) {
        unsigned char b = static_cast<unsigned char>(ch);
        out += (b >= 0x80 && b < 0xA0) ? kHigh[b - 0x80] : static_cast<wchar_t>(b);
    }
    return out;
}

bool TryWideToAnsi(const std::wstring& text, std::string& bytes) {
    std::string out;
    out.reserve(text.size());
    for (wchar_t c : text) {
        unsigned u = static_cast<unsigned>(c);
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            out += static_cast<char>(u);
            continue;
        }
        unsigned i = 0;
        while (i < 32 && static_cast<unsigned>(kHigh[i]) != u) ++i;
        if (i == 32) return false;
        out += static_cast<char>(0x80 + i);
    }
    bytes = std::move(out);
    return true;
}

}  // namespace tk

#endif
