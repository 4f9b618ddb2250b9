/*
 * Splits bytes into lines that keep their endings, and detects a CR line before an empty LF line,
 * which would read back as one.
 */
#include "toolkit/TextLines.h"

namespace tk {

std::vector<TextLine> SplitLines(const std::string& bytes, size_t from) {
    std::vector<TextLine> lines;
    size_t pos = from;
    while (pos < bytes.size()) {
        const size_t brk = bytes.find_first_of("\r\n", pos);
        if (brk == std::string::npos) {
            lines.push_back({bytes.substr(pos), ""});
            break;
        }
        // A CR as the last byte fails the compare and ends its line alone.
        const size_t endLength = bytes.compare(brk, 2, "\r\n") == 0 ? 2 : 1;
        lines.push_back({bytes.substr(pos, brk - pos), bytes.substr(brk, endLength)});
        pos = brk + endLength;
    }
    return lines;
}

bool LinesWouldJoin(const std::string& end, const std::string& nextText, const std::string& nextEnd) {
    return end == "\r" && nextText.empty() && nextEnd == "\n";
}

}  // namespace tk
