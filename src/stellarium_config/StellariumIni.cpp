/*
 * Keeps Stellarium's config.ini as its own lines, each with its exact bytes and line end and
 * parsed once into a kind, a name and a value the way Stellarium reads them. The byte-order mark
 * and everything from the first NUL on are kept apart, and Bytes puts them back around the lines,
 * so lines that no edit touched come back byte for byte. The readers (Read, Holds, HoldsAnyKey) go
 * through Entries, which gives every read key its "section/key" name in file order. The editors
 * (Write, Remove, RemoveSection) find lines by index with KeyLines, TopLevelLines and FirstHeader,
 * then change lines_ through InsertLine, EndLastLine and KeepApart so that neighbouring lines stay
 * separate lines.
 */
#include "stellarium_config/StellariumIni.h"

#include "toolkit/Exceptions.h"
#include "toolkit/Text.h"
#include "toolkit/TextLines.h"

namespace stellarium_config {
namespace {

// The blanks that are trimmed from the ends of names and values; '\r' and '\n' are not among them.
bool IsBlank(wchar_t c) {
    return c == L' ' || c == L'\t' || c == L'\v' || c == L'\f';
}

std::wstring Trimmed(const std::wstring& s) {
    return tk::TrimIf(s, IsBlank);
}

// The explicit length of 5 makes the NUL inside the literal one of the searched characters;
// without it the set would end at that NUL. A line break, a NUL or a comment sign in a name or
// value would cut the line short or end the file's read part.
bool Storable(const std::wstring& text) {
    return text.find_first_of(std::wstring(L"\r\n\0#;", 5)) == std::wstring::npos;
}

}  // namespace

// The bytes before the first NUL are parsed into lines and the rest is kept unparsed in unread_.
// newline_ keeps its "\r\n" default unless some line has an ending, which then becomes the ending
// of every line the edits add.
StellariumIni::StellariumIni(const std::string& bytes) {
    // Without a NUL, substr(0, npos) takes all the bytes and unread_ stays empty.
    const size_t nul = bytes.find('\0');
    const std::string read = bytes.substr(0, nul);
    if (nul != std::string::npos) unread_ = bytes.substr(nul);
    // Stellarium decodes the file as UTF-8, which drops a byte-order mark.
    size_t pos = read.compare(0, 3, tk::kUtf8Bom) == 0 ? 3 : 0;
    // Holds either the three mark bytes or nothing; Bytes writes it back first, exactly as read.
    bom_ = read.substr(0, pos);
    bool newlineSeen = false;
    for (tk::TextLine& l : tk::SplitLines(read, pos)) {
        // Only the first line with an ending sets newline_, so a file with mixed endings gets new
        // lines ending like its earliest line.
        if (!newlineSeen && !l.end.empty()) {
            newline_ = l.end;
            newlineSeen = true;
        }
        lines_.push_back(ParseLine(std::move(l.text), std::move(l.end)));
    }
}

// Stored bytes stay as given; only the wide copy is examined. Examples: "  Speed = 5 ; fast" is a
// Key named "Speed" with value "5"; "[a] # x" is the Section "a"; "; note" is a Comment; "= 5" and
// "[]" are Other; a line of blanks stays Blank.
StellariumIni::Line StellariumIni::ParseLine(std::string text, std::string end) {
    Line line;
    line.text = std::move(text);
    line.end = std::move(end);
    const std::wstring whole = Utf8ToWide(line.text);
    // A line of only blanks keeps the default kind Blank, so it is not counted as a comment.
    if (Trimmed(whole).empty()) return line;
    const std::wstring s = Trimmed(whole.substr(0, whole.find_first_of(L"#;")));
    if (s.empty()) {
        line.kind = Kind::Comment;
        return line;
    }
    // Needs more than two characters, so "[]" with no name inside falls through and ends as Other.
    if (s.size() > 2 && s.front() == L'[' && s.back() == L']') {
        line.kind = Kind::Section;
        line.name = s.substr(1, s.size() - 2);
        return line;
    }
    const size_t eq = s.find(L'=');
    // An '=' in the first place would give a key with no name, so such a line is Other.
    if (eq == std::wstring::npos || eq == 0) {
        line.kind = Kind::Other;
        return line;
    }
    line.kind = Kind::Key;
    line.name = Trimmed(s.substr(0, eq));
    // The value may be empty, as in "key =". The line still counts as a Key, so edits find it, but
    // Entries skips it.
    line.value = Trimmed(s.substr(eq + 1));
    return line;
}

std::string StellariumIni::Bytes() const {
    std::string out = bom_;
    for (const Line& l : lines_) out += l.text + l.end;
    return out + unread_;
}

// inSection is set anew at every header, so when a section appears twice, the lines of both parts
// are found. Lines above the first header are never in a section.
std::vector<size_t> StellariumIni::KeyLines(const std::wstring& section, const std::wstring& key) const {
    std::vector<size_t> found;
    // Keys above the first header belong to no section.
    bool inSection = false;
    for (size_t i = 0; i < lines_.size(); ++i) {
        const Line& l = lines_[i];
        if (l.kind == Kind::Section)
            inSection = l.name == section;
        else if (inSection && l.kind == Kind::Key && l.name == key)
            found.push_back(i);
    }
    return found;
}

// The loop ends at the first header. The value is not checked, so empty-valued lines are found
// too.
std::vector<size_t> StellariumIni::TopLevelLines(const std::function<bool(const std::wstring&)>& named) const {
    std::vector<size_t> found;
    for (size_t i = 0; i < lines_.size() && lines_[i].kind != Kind::Section; ++i)
        if (lines_[i].kind == Kind::Key && named(lines_[i].name)) found.push_back(i);
    return found;
}

// Erasing from the highest index down leaves the lower indexes still pointing at their lines, so
// the indexes must come in ascending order.
void StellariumIni::RemoveLines(const std::vector<size_t>& lines) {
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
        lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(*it));
        KeepApart(*it);
    }
}

// Each value pointer points into lines_, so it holds only until lines_ next changes.
std::vector<StellariumIni::Entry> StellariumIni::Entries() const {
    std::vector<Entry> entries;
    // Above the first header a key stands alone, so a key "section/key" there is that section's.
    std::wstring prefix;
    for (const Line& l : lines_) {
        if (l.kind == Kind::Section)
            prefix = l.name + L"/";
        else if (l.kind == Kind::Key && !l.value.empty())
            entries.push_back({prefix + l.name, &l.value});
    }
    return entries;
}

// Every entry is scanned and each match overwrites value, so the last matching line wins, as it
// does for Stellarium. value is left untouched when nothing matches.
bool StellariumIni::Read(const std::wstring& section, const std::wstring& key, std::wstring& value) const {
    const std::wstring name = section + L"/" + key;
    bool found = false;
    for (const Entry& e : Entries()) {
        if (e.name != name) continue;
        value = *e.value;
        found = true;
    }
    return found;
}

bool StellariumIni::Holds(const std::wstring& section, const std::wstring& key) const {
    std::wstring value;
    return Read(section, key, value);
}

// Works on Entries, so a section whose only key lines have empty values counts as holding no key.
bool StellariumIni::HoldsAnyKey(const std::wstring& section) const {
    const std::wstring prefix = section + L"/";
    for (const Entry& e : Entries())
        if (e.name.compare(0, prefix.size(), prefix) == 0) return true;
    return false;
}

size_t StellariumIni::FirstHeader(const std::wstring& section) const {
    for (size_t i = 0; i < lines_.size(); ++i)
        if (lines_[i].kind == Kind::Section && lines_[i].name == section) return i;
    return std::string::npos;
}

// Without this, a line added at the end would continue the last line when that line has no ending.
void StellariumIni::EndLastLine() {
    if (!lines_.empty() && lines_.back().end.empty()) lines_.back().end = newline_;
}

void StellariumIni::InsertLine(size_t at, const std::string& text) {
    const std::string end = tk::EndOfNewLine(lines_, at, text, newline_);
    // The new line is parsed at once, so later lookups in the same edit see its kind and name.
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), ParseLine(text, end));
}

void StellariumIni::KeepApart(size_t at) {
    if (tk::LinesJoinAt(lines_, at)) InsertLine(at, "");
}

// Names with blanks at either end are refused because Stellarium would strip them and then read a
// different name.
bool StellariumIni::Write(const std::wstring& section, const std::wstring& key, const std::wstring& value) {
    if (section.empty() || key.empty() || Trimmed(section) != section || Trimmed(key) != key ||
        key.find(L'=') != std::wstring::npos || !Storable(section) || !Storable(key) || !Storable(value))
        return false;
    // Written as "key=value" with no blanks around '='.
    const std::string text = WideToUtf8(key) + "=" + WideToUtf8(value);
    const std::string headerText = "[" + WideToUtf8(section) + "]";
    // What Stellarium would read back from the lines: a key "[a" with the value "b]" would make a
    // header, and text without a UTF-8 form would come back as other characters.
    const Line keyLine = ParseLine(text, ""), headerLine = ParseLine(headerText, "");
    // The value is compared with its trimmed form because Stellarium strips blanks: the value " 5
    // " passes and reads back as "5".
    if (keyLine.kind != Kind::Key || keyLine.name != key || keyLine.value != Trimmed(value) ||
        headerLine.kind != Kind::Section || headerLine.name != section)
        return false;
    const std::vector<size_t> found = KeyLines(section, key);
    // Each existing line, including one with an empty value, is replaced in place and keeps its
    // own line end.
    for (size_t i : found) lines_[i] = ParseLine(text, lines_[i].end);
    if (!found.empty()) return true;

    const size_t header = FirstHeader(section);
    // Unknown section: a blank line, then the header and the key, are appended at the end. The
    // blank line is left out when the file is empty or already ends with a blank line.
    if (header == std::string::npos) {
        EndLastLine();
        if (!lines_.empty() && lines_.back().kind != Kind::Blank) InsertLine(lines_.size(), "");
        InsertLine(lines_.size(), headerText);
        InsertLine(lines_.size(), text);
        return true;
    }
    // After the last line that says something, before the blank lines and comments that lead to
    // the next section.
    size_t at = header + 1;
    for (size_t i = header + 1; i < lines_.size() && lines_[i].kind != Kind::Section; ++i)
        if (lines_[i].kind == Kind::Key || lines_[i].kind == Kind::Other) at = i + 1;
    // Only when the key becomes the last line can the line before it still be missing its ending.
    if (at == lines_.size()) EndLastLine();
    InsertLine(at, text);
    return true;
}

bool StellariumIni::Remove(const std::wstring& section, const std::wstring& key) {
    const std::wstring name = section + L"/" + key;
    // The lines above the first header come before every line of a section: in file order still.
    std::vector<size_t> found = TopLevelLines([&](const std::wstring& n) { return n == name; });
    const std::vector<size_t> inSection = KeyLines(section, key);
    found.insert(found.end(), inSection.begin(), inSection.end());
    RemoveLines(found);
    // true when at least one line went, including lines whose value Stellarium ignored.
    return !found.empty();
}

// The lines above the first header go first. Then the first remaining header is looked up again
// after each cut, because erasing shifts every index after it; a later part of the same section is
// found on a later pass.
bool StellariumIni::RemoveSection(const std::wstring& section) {
    const std::wstring prefix = section + L"/";
    const std::vector<size_t> topLevel =
        TopLevelLines([&](const std::wstring& n) { return n.compare(0, prefix.size(), prefix) == 0; });
    RemoveLines(topLevel);
    bool removed = !topLevel.empty();
    for (size_t h = FirstHeader(section); h != std::string::npos; h = FirstHeader(section)) {
        size_t end = h + 1;
        while (end < lines_.size() && lines_[end].kind != Kind::Section) ++end;
        // Removes the header and the lines up to, but not including, the next header, so comments
        // just above the next section go with it.
        lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(h), lines_.begin() + static_cast<std::ptrdiff_t>(end));
        KeepApart(h);
        removed = true;
    }
    return removed;
}

}  // namespace stellarium_config
