#pragma once
// Text in the system's ANSI code page, the encoding Windows gives a settings file that has no
// byte-order mark. The Windows build asks the system; the native build stands in with
// Windows-1252, the code page such files are written in on Western systems.
#include <string>

#include "toolkit/Text.h"

namespace tk {

// Every byte gives a character: bytes the code page leaves undefined decode as the system decodes them.
std::wstring AnsiToWide(const std::string& bytes);
// false when some character has no exact form in the code page (a best-fit stand-in such as 'a'
// for 'ā' would change the text).
bool TryWideToAnsi(const std::wstring& text, std::string& bytes);

}  // namespace tk
