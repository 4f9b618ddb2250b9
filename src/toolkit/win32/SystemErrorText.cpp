/*
 * Finds the text for an error code in two places: the system's message table through
 * FormatMessageW, and a code-to-text table the caller passes. The caller's order picks which one
 * is tried first, and the other is asked only when the first gives nothing.
 */
#include "toolkit/win32/SystemErrorText.h"

#include <windows.h>

#include <cwctype>

namespace tk {
namespace {

std::wstring MessageTableText(long code) {
    wchar_t* buf = nullptr;
    // The system allocates buf for the text, hence the LocalFree; n counts characters without the
    // terminator, and is 0 on failure.
    DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                             nullptr, static_cast<DWORD>(code), 0, reinterpret_cast<LPWSTR>(&buf), 0, nullptr);
    std::wstring text = n && buf ? std::wstring(buf, n) : std::wstring();
    if (buf) LocalFree(buf);
    // The system's texts end with a full stop and a line break; the error text goes on after them.
    while (!text.empty() && (std::iswspace(text.back()) || text.back() == L'.')) text.pop_back();
    return text;
}

// Linear scan where the first entry with the code wins; an empty string comes back when no entry
// matches or count is 0.
std::wstring TableText(long code, const SystemErrorName* table, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        if (table[i].code == code) return table[i].text;
    return L"";
}

}  // namespace

std::wstring SystemErrorText(long code, const SystemErrorName* table, std::size_t count, SystemErrorTextOrder order) {
    const bool systemFirst = order == SystemErrorTextOrder::SystemFirst;
    std::wstring text = systemFirst ? MessageTableText(code) : TableText(code, table, count);
    // The second source is asked only when the first gave an empty text.
    if (text.empty()) text = systemFirst ? TableText(code, table, count) : MessageTableText(code);
    return text;
}

}  // namespace tk
