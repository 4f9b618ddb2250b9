/*
 * Reads an INI file's bytes into a list of Line records, one per line, each classified as blank,
 * comment, section header, key or junk, with its trimmed and case-folded name and its value.
 * Lookups find the first header whose folded name matches, then scan up to the next header. Edits
 * replace, insert or erase whole Line records and leave every other line's bytes and ending as
 * they were. Bytes() joins each line's text and ending and encodes the result again for UTF-16
 * files. TIniFile builds a fresh document from the file on every call; writes load with
 * LoadForEdit, edit, and replace the whole file through Store.
 */
#include "toolkit/IniFile.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "toolkit/CodePage.h"
#include "toolkit/Exceptions.h"
#include "toolkit/FileSys.h"
#include "toolkit/Text.h"
#include "toolkit/TextLines.h"

namespace tk {
namespace {

// Compared with a file's first two bytes; the constructor then tells the two byte orders apart by
// the first byte alone.
const char kUtf16LeBom[] = "\xFF\xFE";
const char kUtf16BeBom[] = "\xFE\xFF";

// True for an empty string; RewrittenKeyLine relies on all-ASCII text reading the same as ANSI or
// as UTF-8.
bool IsAscii(const std::string& s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// The code units after the byte-order mark as text the line parser reads; an odd last byte is no
// code unit and is handed back apart.
std::string Utf16ToText(const std::string& bytes, bool bigEndian, std::string& oddByte) {
    // Joins two bytes into one code unit: bytes 0x41 0x00 give 0x0041 little-endian and 0x4100
    // big-endian.
    auto unit = [&](size_t i) {
        const unsigned a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
        return bigEndian ? (a << 8 | b) : (b << 8 | a);
    };
    std::string out;
    // Starts at 2 to skip the byte-order mark, which the caller has already checked.
    size_t i = 2;
    // Runs only while a whole two-byte unit remains, so on exit i is either bytes.size() or the
    // index of a single leftover byte.
    for (; i + 1 < bytes.size(); i += 2) {
        uint32_t c = unit(i);
        // A high half is joined only when a whole next unit exists and is a low half; otherwise
        // each half goes to AppendUtf8 by its own value, giving the 3-byte form the Line text
        // comment describes.
        if (IsHighSurrogate(c) && i + 3 < bytes.size()) {
            const uint32_t lo = unit(i + 2);
            if (IsLowSurrogate(lo)) {
                c = JoinSurrogates(c, lo);
                i += 2;
            }
        }
        AppendUtf8(out, c);
    }
    // Empty for an even length; for a 5-byte file (mark, one unit, one byte) the loop ends at i =
    // 4, and that last byte is kept.
    oddByte = bytes.substr(i);
    return out;
}

std::string TextToUtf16(const std::string& s, bool bigEndian) {
    std::string out;
    auto put = [&](uint32_t u) {
        const char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
        out += bigEndian ? hi : lo;
        out += bigEndian ? lo : hi;
    };
    for (size_t i = 0; i < s.size();) {
        const Utf8Char d = DecodeUtf8At(s, i);
        // An overlong form keeps its value, and so does a surrogate: that is how a half standing alone
        // in the file, read as the three bytes of its code point, goes back as it was.
        const uint32_t c = d.formed && !d.beyond ? d.value : 0xFFFD;
        // Values above the 16-bit range go out as a surrogate pair: 0x1F600 becomes D83D DE00.
        if (c >= 0x10000) {
            const SurrogatePair pair = SplitSurrogates(c);
            put(pair.high);
            put(pair.low);
        } else {
            // Values below 0x10000 go out as one unit, including a lone surrogate that was read
            // in, and 0xFFFD for a malformed sequence.
            put(c);
        }
        i += d.length;
    }
    return out;
}

// The blanks the profile functions trim, in bytes and in text alike.
bool IsProfileBlank(wchar_t c) {
    // No '\n' is among these, so trimming never reaches past the line it works on.
    return c == L' ' || c == L'\t' || c == L'\r' || c == L'\v' || c == L'\f';
}

// Takes the half-open byte range [begin, end), so end must not be less than begin; bytes of 0x80
// and above never match a blank.
std::string TrimBytes(const std::string& s, size_t begin, size_t end) {
    return TrimIf(s.substr(begin, end - begin), IsProfileBlank);
}

std::wstring TrimText(const std::wstring& s) {
    return TrimIf(s, IsProfileBlank);
}

// A name that recurs in another case is listed once, as first written.
void AddFirstSpelling(const std::wstring& name, const std::wstring& folded, std::vector<std::wstring>& names,
                      std::vector<std::wstring>& seen) {
    // Searches seen, which holds the folded forms in step with names; so "Key" then "KEY" lists
    // only "Key".
    for (const auto& f : seen)
        if (f == folded) return;
    seen.push_back(folded);
    names.push_back(name);
}

// Upper case for the scripts that names in settings files are written in; the system compares
// without regard to case in the same way.
wchar_t FoldChar(wchar_t c) {
    unsigned u = static_cast<unsigned>(c);
    if (u < 0x80) return (u >= 'a' && u <= 'z') ? static_cast<wchar_t>(u - 0x20) : c;
    // Latin-1 small letters 0xE0 to 0xFE map 0x20 lower; 0xF7 is skipped because it is the
    // division sign, not a letter.
    if (u >= 0xE0 && u <= 0xFE && u != 0xF7) return static_cast<wchar_t>(u - 0x20);
    if (u == 0xFF) return static_cast<wchar_t>(0x178);
    // In these Latin Extended-A ranges the capital is even and the small letter odd, so clearing
    // bit 0 folds: 0x101 gives 0x100.
    if ((u >= 0x100 && u <= 0x12F) || (u >= 0x132 && u <= 0x137) || (u >= 0x14A && u <= 0x177))
        return static_cast<wchar_t>(u & ~1u);
    // Here the pairs start on an odd code: an odd value is the capital and stays, an even one
    // drops by 1, so 0x13A gives 0x139.
    if ((u >= 0x139 && u <= 0x148) || (u >= 0x179 && u <= 0x17E))
        return (u & 1u) ? c : static_cast<wchar_t>(u - 1);
    // Final sigma is checked first: the range rule below would turn it into 0x3A2 rather than
    // capital sigma 0x3A3.
    if (u == 0x3C2) return static_cast<wchar_t>(0x3A3);
    if (u >= 0x3B1 && u <= 0x3C9) return static_cast<wchar_t>(u - 0x20);
    if (u >= 0x430 && u <= 0x44F) return static_cast<wchar_t>(u - 0x20);
    // Cyrillic 0x450 to 0x45F fold 0x50 lower, onto 0x400 to 0x40F.
    if (u >= 0x450 && u <= 0x45F) return static_cast<wchar_t>(u - 0x50);
    return c;
}

std::wstring Fold(const std::wstring& s) {
    // Trims before folding, so " key " and "KEY" compare equal.
    std::wstring out = TrimText(s);
    for (auto& c : out) c = FoldChar(c);
    return out;
}

bool HasLineBreakOrNul(const std::wstring& s) {
    // The explicit length 3 keeps the NUL in the set; a plain literal would stop at it.
    return s.find_first_of(std::wstring(L"\r\n\0", 3)) != std::wstring::npos;
}

// GetPrivateProfileString drops one pair of surrounding double or single quotes.
std::wstring Unquoted(const std::wstring& v) {
    // At least two characters with matching ends: "\"x\"" gives x, while a lone "\"" or "'x\""
    // stays as it is.
    return v.size() >= 2 && (v.front() == L'"' || v.front() == L'\'') && v.back() == v.front()
               ? v.substr(1, v.size() - 2)
               : v;
}

// A line's text: UTF-8, or the ANSI code page where its bytes are no UTF-8.
std::wstring DecodeLine(bool ansi, const std::string& bytes) {
    return ansi ? AnsiToWide(bytes) : Utf8ToWide(bytes);
}

}  // namespace

// An empty text or a sign alone fails, and so does any blank, sign or character other than a digit
// after the first position.
bool TryParseIniInteger(const std::wstring& text, int& value) {
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) negative = text[i++] == L'-';
    if (i == text.size()) return false;
    long long v = 0;
    for (; i < text.size(); ++i) {
        if (!IsAsciiDigit(text[i])) return false;
        v = v * 10 + (text[i] - L'0');
        // Stops as soon as the magnitude passes 2^31, so the long long cannot overflow; 2147483648
        // itself is allowed here only so that "-2147483648" can reach INT_MIN.
        if (v > 2147483648LL) return false;
    }
    if (negative) v = -v;
    // A positive 2147483648 fails at this point, after the sign has been applied.
    if (v > std::numeric_limits<int>::max()) return false;
    value = static_cast<int>(v);
    return true;
}

// Copies the accepted characters into narrow ASCII for std::from_chars, which ignores the locale
// and does not take a leading '+', so the '+' is dropped.
bool TryParseIniReal(const std::wstring& text, double& value) {
    std::string ascii;
    size_t i = 0;
    const size_t n = text.size();
    if (i < n && (text[i] == L'+' || text[i] == L'-')) {
        if (text[i] == L'-') ascii += '-';
        ++i;
    }
    size_t digits = 0;
    for (; i < n && IsAsciiDigit(text[i]); ++i, ++digits) ascii += static_cast<char>(text[i]);
    if (i < n && text[i] == L'.') {
        ascii += '.';
        for (++i; i < n && IsAsciiDigit(text[i]); ++i, ++digits) ascii += static_cast<char>(text[i]);
    }
    // Counts digits on both sides of the point, so ".5" and "5." pass but "." and "-" do not.
    if (digits == 0) return false;
    if (i < n && (text[i] == L'e' || text[i] == L'E')) {
        ascii += 'e';
        ++i;
        if (i < n && (text[i] == L'+' || text[i] == L'-')) ascii += static_cast<char>(text[i++]);
        size_t expDigits = 0;
        for (; i < n && IsAsciiDigit(text[i]); ++i, ++expDigits) ascii += static_cast<char>(text[i]);
        // An exponent marker must be followed by at least one digit: "1e" fails.
        if (expDigits == 0) return false;
    }
    if (i != n) return false;
    double v = 0;
    auto r = std::from_chars(ascii.data(), ascii.data() + ascii.size(), v);
    // A value out of double's range makes from_chars report an error, and any non-finite result is
    // refused as well.
    if (r.ec != std::errc() || r.ptr != ascii.data() + ascii.size() || !std::isfinite(v)) return false;
    value = v;
    return true;
}

std::wstring FormatIniReal(double value) {
    char buf[64];
    // to_chars without a format gives the shortest text that reads back as the same double; 64
    // bytes hold any such text.
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    return std::wstring(buf, r.ptr);
}

// ---- IniDocument ----------------------------------------------------------------------------

IniDocument::IniDocument(const std::string& raw) {
    std::string utf16Text;
    const std::string* source = &raw;
    size_t pos = 0;
    // A raw string shorter than two bytes compares unequal and is read as UTF-8 text.
    if (raw.compare(0, 2, kUtf16LeBom) == 0 || raw.compare(0, 2, kUtf16BeBom) == 0) {
        encoding_ = raw[0] == kUtf16BeBom[0] ? Encoding::Utf16Be : Encoding::Utf16Le;
        utf16Text = Utf16ToText(raw, encoding_ == Encoding::Utf16Be, oddByte_);
        source = &utf16Text;
    } else if (raw.compare(0, 3, kUtf8Bom) == 0) {
        // Only the UTF-8 mark is kept in bom_; Bytes() writes the UTF-16 marks back from
        // encoding_.
        bom_ = kUtf8Bom;
        pos = 3;
    }
    // For UTF-16 files pos stays 0, because Utf16ToText has already dropped the mark.
    const std::string& bytes = *source;
    // New lines follow the first LF; a file without one has its lines ended by CR alone.
    const size_t firstLf = bytes.find('\n', pos);
    if (firstLf != std::string::npos)
        newline_ = (firstLf > pos && bytes[firstLf - 1] == '\r') ? "\r\n" : "\n";
    else if (bytes.find('\r', pos) != std::string::npos)
        newline_ = "\r";
    // A line ends as the system's profile functions end it; each line keeps its own ending.
    for (TextLine& l : SplitLines(bytes, pos)) lines_.push_back(ParseLine(std::move(l.text), std::move(l.end)));
}

IniDocument::Line IniDocument::ParseLine(std::string text, std::string end) const {
    Line line;
    line.text = std::move(text);
    line.end = std::move(end);
    // Only files without a UTF-16 mark can hold ANSI lines, and only lines that are not valid
    // UTF-8 are marked ansi.
    line.ansi = encoding_ == Encoding::Utf8 && !IsValidUtf8(line.text);
    auto decode = [&line](const std::string& bytes) { return DecodeLine(line.ansi, bytes); };
    const std::string& s = line.text;
    size_t b = 0;
    while (b < s.size() && IsProfileBlank(s[b])) ++b;
    if (b == s.size()) {
        line.kind = Kind::Blank;
        return line;
    }
    // Leading blanks were skipped first, so an indented ';' still starts a comment.
    if (s[b] == ';') {
        line.kind = Kind::Comment;
        return line;
    }
    if (s[b] == '[') {
        size_t close = s.find(']', b + 1);
        // A '[' with no ']' falls through to key parsing, so "[abc" becomes a key named "[abc";
        // anything after ']' is ignored.
        if (close != std::string::npos) {
            line.kind = Kind::Section;
            line.nameBytes = TrimBytes(s, b + 1, close);
            line.name = decode(line.nameBytes);
            line.folded = Fold(line.name);
            return line;
        }
    }
    // The first '=' splits the line, so a value may contain further '='; a line like "=x" has an
    // empty name and becomes Junk.
    size_t eq = s.find('=', b);
    line.nameBytes = TrimBytes(s, b, eq == std::string::npos ? s.size() : eq);
    if (line.nameBytes.empty()) {
        line.kind = Kind::Junk;
        return line;
    }
    line.kind = Kind::Key;
    line.name = decode(line.nameBytes);
    line.folded = Fold(line.name);
    // A key with no '=' keeps hasValue false, which FindValue treats as having no value.
    if (eq != std::string::npos) {
        line.hasValue = true;
        line.value = decode(TrimBytes(s, eq + 1, s.size()));
    }
    return line;
}

std::string IniDocument::Bytes() const {
    std::string text;
    for (const auto& l : lines_) {
        text += l.text;
        text += l.end;
    }
    switch (encoding_) {
    case Encoding::Utf16Le: return kUtf16LeBom + TextToUtf16(text, false) + oddByte_;
    case Encoding::Utf16Be: return kUtf16BeBom + TextToUtf16(text, true) + oddByte_;
    // Also covers files without a mark, where bom_ is empty.
    case Encoding::Utf8: break;
    }
    return bom_ + text;
}

std::vector<std::wstring> IniDocument::LineTexts() const {
    std::vector<std::wstring> texts;
    for (const Line& l : lines_) texts.push_back(DecodeLine(l.ansi, l.text));
    return texts;
}

// Returns the first matching header; later headers with the same folded name are never used for
// reading.
size_t IniDocument::FindSection(const std::wstring& folded) const {
    for (size_t i = 0; i < lines_.size(); ++i)
        if (lines_[i].kind == Kind::Section && lines_[i].folded == folded) return i;
    return std::string::npos;
}

// Returns the index of the next header, or lines_.size() when the section runs to the end of the
// file.
size_t IniDocument::SectionEnd(size_t header) const {
    size_t i = header + 1;
    while (i < lines_.size() && lines_[i].kind != Kind::Section) ++i;
    return i;
}

bool IniDocument::FindValue(const std::wstring& section, const std::wstring& key, std::wstring& value) const {
    size_t h = FindSection(Fold(section));
    if (h == std::string::npos) return false;
    const std::wstring k = Fold(key);
    for (size_t i = h + 1, end = SectionEnd(h); i < end; ++i) {
        const Line& l = lines_[i];
        if (l.kind != Kind::Key || l.folded != k) continue;
        // The first matching key decides: if its line has no '=', a later duplicate that has a
        // value is not reached.
        if (!l.hasValue) return false;
        value = Unquoted(l.value);
        return true;
    }
    return false;
}

std::vector<std::wstring> IniDocument::Sections() const {
    std::vector<std::wstring> names, seen;
    for (const auto& l : lines_)
        if (l.kind == Kind::Section) AddFirstSpelling(l.name, l.folded, names, seen);
    return names;
}

std::vector<std::wstring> IniDocument::Keys(const std::wstring& section) const {
    std::vector<std::wstring> names, seen;
    size_t h = FindSection(Fold(section));
    if (h == std::string::npos) return names;
    for (size_t i = h + 1, end = SectionEnd(h); i < end; ++i) {
        const Line& l = lines_[i];
        if (l.kind == Kind::Key) AddFirstSpelling(l.name, l.folded, names, seen);
    }
    return names;
}

bool IniDocument::KeyExists(const std::wstring& section, const std::wstring& key) const {
    const std::wstring k = Fold(key);
    // Folds each listed name again; this is the same as comparing the folded names Keys has
    // already deduplicated.
    for (const auto& name : Keys(section))
        if (Fold(name) == k) return true;
    return false;
}

void IniDocument::EnsureLastLineEnded() {
    // Gives an unterminated last line the document's newline, so that a line appended after it
    // stays a line of its own.
    if (!lines_.empty() && lines_.back().end.empty()) lines_.back().end = newline_;
}

void IniDocument::InsertLine(size_t at, const std::string& text) {
    const std::string end = EndOfNewLine(lines_, at, text, newline_);
    // ParseLine classifies the new text with the document's encoding, just as it does for lines
    // read from the file.
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), ParseLine(text, end));
}

void IniDocument::KeepApart(size_t at) {
    if (LinesJoinAt(lines_, at)) InsertLine(at, "");
}

bool IniDocument::IsStorable(const std::wstring& section, const std::wstring& key, const std::wstring& value) {
    const std::wstring sec = TrimText(section), name = TrimText(key);
    // Only names are trimmed before checking; '=' in the value is allowed because ParseLine splits
    // at the first '='.
    return !(sec.empty() || name.empty() || HasLineBreakOrNul(sec) || HasLineBreakOrNul(name) ||
             HasLineBreakOrNul(value) || sec.find(L']') != std::wstring::npos ||
             name.find(L'=') != std::wstring::npos || name.front() == L';' || name.front() == L'[');
}

bool IniDocument::SetValue(const std::wstring& section, const std::wstring& key, const std::wstring& text) {
    if (!IsStorable(section, key, text)) return false;
    // The rest of the line must read back as written, which a half with no UTF-8 form would spoil.
    const std::wstring value = WithUnpairedSurrogatesReplaced(text);
    const std::wstring sec = TrimText(section), name = TrimText(key);
    const std::string valueBytes = WideToUtf8(value);
    const std::wstring k = Fold(name);

    size_t h = FindSection(Fold(sec));
    if (h == std::string::npos) {
        EnsureLastLineEnded();
        // Adds a separating blank line only when the file is not empty and its last line is not
        // already blank.
        if (!lines_.empty() && lines_.back().kind != Kind::Blank) InsertLine(lines_.size(), "");
        InsertLine(lines_.size(), "[" + WideToUtf8(sec) + "]");
        InsertLine(lines_.size(), WideToUtf8(name) + "=" + valueBytes);
        return true;
    }
    // Only Key and Junk lines move insertAt, so trailing blanks and comments stay below the new
    // key: header 0, key 1, blank 2, comment 3 gives 2.
    size_t insertAt = h + 1;
    for (size_t i = h + 1, end = SectionEnd(h); i < end; ++i) {
        Line& l = lines_[i];
        if (l.kind != Kind::Key && l.kind != Kind::Junk) continue;
        insertAt = i + 1;
        if (l.kind == Kind::Key && l.folded == k) {
            // Only the first matching key is rewritten, and it keeps its own line ending; later
            // duplicates stay untouched and are never read.
            l = ParseLine(RewrittenKeyLine(l, value), l.end);
            return true;
        }
    }
    // Inserting at the end of the file first gives the last line an ending.
    if (insertAt == lines_.size()) EnsureLastLineEnded();
    InsertLine(insertAt, WideToUtf8(name) + "=" + valueBytes);
    return true;
}

std::string IniDocument::RewrittenKeyLine(const Line& line, const std::wstring& value) const {
    // A UTF-8 line keeps its name bytes exactly as written and gets the new value in UTF-8.
    if (!line.ansi) return line.nameBytes + "=" + WideToUtf8(value);
    // The line stays in the code page of the program that wrote it, as long as it reads back as
    // written: ANSI bytes that form valid UTF-8 (such as "Ã©") would read as other characters.
    std::string ansiValue;
    // Fails when the value has no exact form in the ANSI code page.
    if (TryWideToAnsi(value, ansiValue)) {
        std::string text = line.nameBytes + "=" + ansiValue;
        // ASCII text reads the same either way; any other text must fail UTF-8 validation so that
        // it will read back as ANSI.
        if (IsAscii(text) || !IsValidUtf8(text)) return text;
    }
    // Otherwise the whole line, name included, is written in UTF-8, with the name taken from its
    // decoded text.
    return WideToUtf8(line.name) + "=" + WideToUtf8(value);
}

bool IniDocument::DeleteKey(const std::wstring& section, const std::wstring& key) {
    size_t h = FindSection(Fold(section));
    if (h == std::string::npos) return false;
    const std::wstring k = Fold(key);
    bool removed = false;
    // SectionEnd is computed again on each pass because erasing shifts the lines; after an erase i
    // is not advanced, and a blank line inserted by KeepApart is passed by the else branch.
    for (size_t i = h + 1; i < SectionEnd(h);) {
        if (lines_[i].kind == Kind::Key && lines_[i].folded == k) {
            lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(i));
            KeepApart(i);
            removed = true;
        } else {
            ++i;
        }
    }
    return removed;
}

bool IniDocument::EraseSection(const std::wstring& section) {
    const std::wstring f = Fold(section);
    bool removed = false;
    // Searches again from the top after each erase, so every header of that name is removed
    // together with the lines up to the next header.
    for (size_t h = FindSection(f); h != std::string::npos; h = FindSection(f)) {
        lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(h),
                     lines_.begin() + static_cast<std::ptrdiff_t>(SectionEnd(h)));
        KeepApart(h);
        removed = true;
    }
    return removed;
}

// ---- TIniFile -------------------------------------------------------------------------------

TIniFile::TIniFile(std::wstring FileName) : fileName_(std::move(FileName)) {}

IniDocument TIniFile::Load() const {
    std::string bytes;
    // A missing or unreadable file gives an empty document, so every read falls back to its
    // default.
    if (!fs::ReadFileBytes(fileName_, bytes)) return IniDocument();
    return IniDocument(bytes);
}

IniDocument TIniFile::LoadForEdit() const {
    std::string bytes;
    if (fs::ReadFileBytes(fileName_, bytes)) return IniDocument(bytes);
    // Throws only when the file exists but cannot be read; a missing file gives an empty document,
    // and the first write creates the file.
    if (fs::FileExists(fileName_)) WriteFailed();
    return IniDocument();
}

void TIniFile::Store(const IniDocument& doc) const {
    if (!fs::WriteFileReplace(fileName_, doc.Bytes())) WriteFailed();
}

void TIniFile::WriteFailed() const {
    throw EIniFileException(L"Unable to write to " + fileName_);
}

std::wstring TIniFile::ReadString(const std::wstring& Section, const std::wstring& Ident,
                                  const std::wstring& Default) const {
    std::wstring value;
    return Load().FindValue(Section, Ident, value) ? value : Default;
}

int TIniFile::ReadInteger(const std::wstring& Section, const std::wstring& Ident, int Default) const {
    int value = 0;
    // Reads with an empty default, which never parses, so a missing key yields Default.
    return TryParseIniInteger(ReadString(Section, Ident, L""), value) ? value : Default;
}

bool TIniFile::ReadBool(const std::wstring& Section, const std::wstring& Ident, bool Default) const {
    // Default goes in as 1 or 0, so "2" reads true, "0" false, and "abc" gives Default.
    return ReadInteger(Section, Ident, Default ? 1 : 0) != 0;
}

double TIniFile::ReadFloat(const std::wstring& Section, const std::wstring& Ident, double Default) const {
    double value = 0;
    return TryParseIniReal(ReadString(Section, Ident, L""), value) ? value : Default;
}

void TIniFile::WriteString(const std::wstring& Section, const std::wstring& Ident, const std::wstring& Value) {
    IniDocument doc = LoadForEdit();
    // Throws before anything is written when SetValue refuses the text, leaving the file
    // unchanged.
    if (!doc.SetValue(Section, Ident, Value)) WriteFailed();
    Store(doc);
}

void TIniFile::WriteInteger(const std::wstring& Section, const std::wstring& Ident, int Value) {
    WriteString(Section, Ident, std::to_wstring(Value));
}

void TIniFile::WriteBool(const std::wstring& Section, const std::wstring& Ident, bool Value) {
    WriteString(Section, Ident, Value ? L"1" : L"0");
}

void TIniFile::WriteFloat(const std::wstring& Section, const std::wstring& Ident, double Value) {
    WriteString(Section, Ident, FormatIniReal(Value));
}

void TIniFile::DeleteKey(const std::wstring& Section, const std::wstring& Ident) {
    std::string bytes;
    // Reads the file directly rather than through LoadForEdit, writes only when a line was
    // removed, and ignores the result of that write.
    if (!fs::ReadFileBytes(fileName_, bytes)) return;
    IniDocument doc(bytes);
    if (doc.DeleteKey(Section, Ident)) fs::WriteFileReplace(fileName_, doc.Bytes());
}

void TIniFile::EraseSection(const std::wstring& Section) {
    IniDocument doc = LoadForEdit();
    // Writes only when a line was actually removed.
    if (doc.EraseSection(Section)) Store(doc);
}

bool TIniFile::SectionExists(const std::wstring& Section) const {
    // Goes by ReadSection, so a section whose lines are only comments or blanks counts as missing.
    return !ReadSection(Section).empty();
}

bool TIniFile::ValueExists(const std::wstring& Section, const std::wstring& Ident) const {
    return Load().KeyExists(Section, Ident);
}

std::vector<std::wstring> TIniFile::ReadSection(const std::wstring& Section) const {
    return Load().Keys(Section);
}

std::vector<std::wstring> TIniFile::ReadSections() const {
    return Load().Sections();
}

}  // namespace tk
