#pragma once
// Text in the system's ANSI code page, the encoding Windows gives a settings file that has no
// byte-order mark. The Windows build asks the system; the native build stands in with
// Windows-1252, the code page such files are written in on Western systems.
#include <string>

namespace tk {

// Strict UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF. Text in an 8-bit code page
// almost never passes, unless it is plain ASCII, which reads the same either way.
bool IsValidUtf8(const std::string& bytes);
// The text with U+FFFD in place of each half of a UTF-16 pair that stands alone: such a half is no
// character, and has no UTF-8 form.
std::wstring WithUnpairedSurrogatesReplaced(const std::wstring& text);
// Text of a file without a byte-order mark, as the system reads it: UTF-8 when the bytes are valid
// UTF-8, else the ANSI code page.
std::wstring Utf8OrAnsiToWide(const std::string& bytes);

// Every byte gives a character: bytes the code page leaves undefined decode as the system decodes them.
std::wstring AnsiToWide(const std::string& bytes);
// false when some character has no exact form in the code page (a best-fit stand-in such as 'a'
// for 'ā' would change the text).
bool TryWideToAnsi(const std::wstring& text, std::string& bytes);

}  // namespace tk
