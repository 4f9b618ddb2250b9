// The ANSI code page of the Windows build: the system's own.
#include <windows.h>

#include <string>

#include "toolkit/CodePage.h"

namespace tk {

std::wstring AnsiToWide(const std::string& bytes) {
    if (bytes.empty()) return std::wstring();
    const int n = static_cast<int>(bytes.size());
    int len = MultiByteToWideChar(CP_ACP, 0, bytes.data(), n, nullptr, 0);
    std::wstring out(static_cast<size_t>(len > 0 ? len : 0), L'\0');
    if (len > 0) MultiByteToWideChar(CP_ACP, 0, bytes.data(), n, &out[0], len);
    return out;
}

bool TryWideToAnsi(const std::wstring& text, std::string& bytes) {
    if (text.empty()) {
        bytes.clear();
        return true;
    }
    // A system whose ANSI code page is UTF-8 refuses the best-fit flag and the default-character
    // report; any text has an exact form there.
    const bool utf8 = GetACP() == CP_UTF8;
    const DWORD flags = utf8 ? 0 : WC_NO_BEST_FIT_CHARS;
    BOOL usedDefault = FALSE;
    BOOL* report = utf8 ? nullptr : &usedDefault;
    const int n = static_cast<int>(text.size());
    int len = WideCharToMultiByte(CP_ACP, flags, text.data(), n, nullptr, 0, nullptr, report);
    if (len <= 0 || usedDefault) return false;
    std::string out(static_cast<size_t>(len), '\0');
    if (WideCharToMultiByte(CP_ACP, flags, text.data(), n, &out[0], len, nullptr, report) != len || usedDefault)
        return false;
    // The flag keeps out best-fit stand-ins, but not every code page maps back one to one.
    if (AnsiToWide(out) != text) return false;
    bytes = std::move(out);
    return true;
}

}  // namespace tk
