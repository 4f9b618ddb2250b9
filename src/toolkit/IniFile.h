#pragma once
// INI files read and written with the semantics of the Windows private-profile functions, but
// edited in place: only the line of the key being written changes, and every other byte of the
// file stays as it was. Stellarium writes its settings in UTF-8, and a round trip through the
// system code page would corrupt the settings the program does not touch.
//
// Rules: section and key names are compared without regard to case; names and values lose their
// surrounding blanks; a value read loses one pair of surrounding double or single quotes; lines
// starting with ';' are comments; when a section or a key appears twice, the first one is used. A
// line holding only a name (no '=') lists that key but gives it no value.
//
// Encodings: a file that starts with the UTF-16 byte-order mark (FF FE, or FE FF) is UTF-16 in
// that byte order throughout, and is written back so. Any other file is read line by line: a line
// that is valid UTF-8 is UTF-8, any other line is in the system's ANSI code page, as Windows reads
// a file without a byte-order mark and as older programs wrote it. Each line stays in one
// encoding: a rewritten ANSI line stays ANSI when the new text has an exact ANSI form that cannot
// read as UTF-8, and is otherwise written whole (its name too) in UTF-8; new lines are UTF-8.
#include <string>
#include <vector>

namespace tk {

// A decimal integer with an optional sign that fits in 32 bits.
bool TryParseIniInteger(const std::wstring& text, int& value);
// A decimal number ("10001", "-0.5", "1.5e3"), independent of the user's locale.
bool TryParseIniReal(const std::wstring& text, double& value);
// The shortest decimal text that reads back as the same value: 10001.0 gives "10001".
std::wstring FormatIniReal(double value);

// The bytes of one INI file, parsed, edited and written back in memory. Editing keeps the file's
// line endings (CR LF, LF or CR alone, line by line; new lines end as the first LF does, or in CR
// where no line ends in LF, or in CR LF where another end would join them to a neighbour; see
// TextLines.h), its byte-order mark and its UTF-16 encoding; a new key goes after the last key of
// its section (before the blank lines that end it), a new section at the end of the file after a
// blank line.
class IniDocument {
public:
    IniDocument() = default;
    explicit IniDocument(const std::string& bytes);

    std::string Bytes() const;
    // Every line's text as read (UTF-16, UTF-8 or the ANSI code page, as above), without its
    // ending: the file as a plain list of lines, for other text files the program reads.
    std::vector<std::wstring> LineTexts() const;

    // false when the section or the key is missing, or when the key's line has no '='.
    bool FindValue(const std::wstring& section, const std::wstring& key, std::wstring& value) const;
    // Section names in file order, each once.
    std::vector<std::wstring> Sections() const;
    // Key names of the section in file order, each once (also those without a value).
    std::vector<std::wstring> Keys(const std::wstring& section) const;
    // Listed in its section, also with an empty value or none.
    bool KeyExists(const std::wstring& section, const std::wstring& key) const;

    // false, and nothing changed, when the text cannot be stored as one line: an empty name, a
    // line break or NUL anywhere, ']' in the section name, '=' in the key name or a key name that
    // would read as a comment or a section. Half of a UTF-16 pair standing alone in the value is
    // no character and is written as U+FFFD.
    bool SetValue(const std::wstring& section, const std::wstring& key, const std::wstring& value);
    // Removes every line of the key in the section used for reading; true when a line went.
    bool DeleteKey(const std::wstring& section, const std::wstring& key);

    // Removes every section of that name with all its lines; true when a line went.
    bool EraseSection(const std::wstring& section);

private:
    enum class Kind { Blank, Comment, Section, Key, Junk };
    enum class Encoding { Utf8, Utf16Le, Utf16Be };
    struct Line {
        // Without its line ending. In a UTF-16 file, UTF-8 that also carries unpaired surrogates
        // (as 3-byte sequences), so that the file's code units come back exactly.
        std::string text;
        std::string end;  // "\r\n", "\n", "\r", or empty for a last line without one
        Kind kind = Kind::Blank;
        bool ansi = false;  // text (and nameBytes) in the ANSI code page
        std::wstring name;    // section or key name as written, trimmed
        std::wstring folded;  // name for comparisons
        std::string nameBytes;
        bool hasValue = false;
        std::wstring value;  // trimmed
    };

    Line ParseLine(std::string text, std::string end) const;
    // The line of an existing key with a new value, in one encoding.
    std::string RewrittenKeyLine(const Line& line, const std::wstring& value) const;
    static bool IsStorable(const std::wstring& section, const std::wstring& key, const std::wstring& value);
    // Index of the first header of the section, or npos.
    size_t FindSection(const std::wstring& folded) const;
    size_t SectionEnd(size_t header) const;
    void EnsureLastLineEnded();
    // A new line, its end chosen so that it reads back as a line of its own.
    void InsertLine(size_t at, const std::string& text);
    // After a removal at `at`: an empty line there when the lines on either side would read back as one.
    void KeepApart(size_t at);

    Encoding encoding_ = Encoding::Utf8;
    std::string bom_;
    // A UTF-16 file of odd length: its last byte, which is no code unit, written back after the rest.
    std::string oddByte_;
    std::vector<Line> lines_;
    std::string newline_ = "\r\n";
};

// An INI file opened by name; every call reads the file and every write replaces it at once
// (through a temporary file in the same folder). A missing or unreadable file reads as empty.
// A write that cannot be done raises EIniFileException "Unable to write to <file name>".
class TIniFile {
public:
    explicit TIniFile(std::wstring FileName);

    const std::wstring& FileName() const { return fileName_; }

    // Missing key: Default. Present with an empty value: empty.
    std::wstring ReadString(const std::wstring& Section, const std::wstring& Ident, const std::wstring& Default) const;
    // Not a decimal integer: Default.
    int ReadInteger(const std::wstring& Section, const std::wstring& Ident, int Default) const;
    // Read as an integer: 0 false, any other integer true, anything else Default.
    bool ReadBool(const std::wstring& Section, const std::wstring& Ident, bool Default) const;
    // Missing, empty or not a number: Default.
    double ReadFloat(const std::wstring& Section, const std::wstring& Ident, double Default) const;

    void WriteString(const std::wstring& Section, const std::wstring& Ident, const std::wstring& Value);
    void WriteInteger(const std::wstring& Section, const std::wstring& Ident, int Value);
    // "1" or "0".
    void WriteBool(const std::wstring& Section, const std::wstring& Ident, bool Value);
    void WriteFloat(const std::wstring& Section, const std::wstring& Ident, double Value);

    // A deletion that fails goes unnoticed.
    void DeleteKey(const std::wstring& Section, const std::wstring& Ident);
    void EraseSection(const std::wstring& Section);

    // A section exists when it lists at least one key.
    bool SectionExists(const std::wstring& Section) const;
    // Listed in its section, also with an empty value or none.
    bool ValueExists(const std::wstring& Section, const std::wstring& Ident) const;
    std::vector<std::wstring> ReadSection(const std::wstring& Section) const;
    std::vector<std::wstring> ReadSections() const;

private:
    IniDocument Load() const;
    // For edits: raises when an existing file cannot be read, as writing would lose its content.
    IniDocument LoadForEdit() const;
    void Store(const IniDocument& doc) const;
    [[noreturn]] void WriteFailed() const;

    std::wstring fileName_;
};

}  // namespace tk

using tk::TIniFile;
