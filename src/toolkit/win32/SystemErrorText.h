#pragma once
// The text of a system error code, as the system's message table gives it, with the program's own
// table of texts beside it for the codes Wine has no text for (Winsock, COM).
#include <cstddef>
#include <string>

namespace tk {

struct SystemErrorName {
    long code;
    const wchar_t* text;
};

// Which text wins when both the system and the table have one.
enum class SystemErrorTextOrder { SystemFirst, TableFirst };

// The system's text (FormatMessageW) without the full stop and line break it ends with, or the
// table's, in the given order; empty when neither has one.
std::wstring SystemErrorText(long code, const SystemErrorName* table, std::size_t count, SystemErrorTextOrder order);

template <std::size_t N>
std::wstring SystemErrorText(long code, const SystemErrorName (&table)[N], SystemErrorTextOrder order) {
    return SystemErrorText(code, table, N, order);
}

}  // namespace tk
