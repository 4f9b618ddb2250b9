#pragma once
// Splitting a text file into lines as the system's readers split it: CR LF, LF or a CR alone ends a
// line (some older editors save CR alone), and a break at the very end opens no further line. Each
// line keeps its own ending, so a file can be written back byte for byte.
#include <string>
#include <vector>

namespace tk {

struct TextLine {
    std::string text;  // without its ending
    std::string end;   // "\r\n", "\n", "\r", or empty for a last line without one
};

// The lines of bytes from `from` on.
std::vector<TextLine> SplitLines(const std::string& bytes, size_t from = 0);

}  // namespace tk
