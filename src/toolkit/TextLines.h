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

// A line ending in CR alone followed by an empty line ending in LF reads back as one line ending in
// CR LF. An edit that would bring two such lines together keeps them apart with CR LF, which joins
// with neither: as the end of a new line, or as an empty line where lines were removed.
bool LinesWouldJoin(const std::string& end, const std::string& nextText, const std::string& nextEnd);

// The end of a new line of `text` put at `at` in `lines` (of a type with `text` and `end`): the
// file's `usual` one, unless that would join it to a neighbour.
template <class Line>
std::string EndOfNewLine(const std::vector<Line>& lines, size_t at, const std::string& text, const std::string& usual) {
    const bool joins = (at > 0 && LinesWouldJoin(lines[at - 1].end, text, usual)) ||
                       (at < lines.size() && LinesWouldJoin(usual, lines[at].text, lines[at].end));
    return joins ? "\r\n" : usual;
}

// After lines before `at` were removed: whether the lines now on either side of it would read back
// as one, so that an empty line ending in CR LF must stand between them.
template <class Line>
bool LinesJoinAt(const std::vector<Line>& lines, size_t at) {
    return at > 0 && at < lines.size() && LinesWouldJoin(lines[at - 1].end, lines[at].text, lines[at].end);
}

}  // namespace tk
