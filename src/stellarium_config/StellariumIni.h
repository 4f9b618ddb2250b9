#pragma once
// Stellarium's config.ini as Stellarium 0.22 reads it, and edits that reach what it reads.
//
// Stellarium does not read the file with the Windows profile rules that the program keeps for
// its own settings file, but with a parser of its own: it reads the file up to its first NUL byte
// and no further (a crash can leave a tail of zeros); a '\n' or a '\r' ends a line; on each line
// everything from the first '#' or ';' on is a comment and the rest loses its surrounding blanks;
// what is left is a section header "[name]" or a key line "key = value", and anything else is
// ignored, as is a key line whose value is empty. Every key is known by its section's name, '/'
// and its own name; a key above the first header by its own name alone, so that the line
// "plugins_load_at_startup/TelescopeControl = true" there is the switch of
// [plugins_load_at_startup]. Names match with regard to letter case, a section that appears again
// goes on with more keys of the same section, and the last line of a key wins.
//
// Whatever the program decides from this file (is the plug-in on, which version wrote it, does it
// hold what the update writes) it decides from what Stellarium will read, and what it writes it
// writes where Stellarium will read it. Every byte that an edit does not rewrite stays as it was:
// the file holds all of Stellarium's other settings, in UTF-8 and in Stellarium's own layout. The
// bytes from a NUL on stay too, after everything an edit adds: Stellarium drops them itself when it
// next rewrites the file, and until then they are there for whoever wants them back.
#include <functional>
#include <string>
#include <vector>

namespace stellarium_config {

class StellariumIni {
public:
    StellariumIni() = default;
    explicit StellariumIni(const std::string& bytes);

    std::string Bytes() const;

    // The value Stellarium reads for the key (from the section's lines or from a "section/key" line
    // above the first header); false when it reads none.
    bool Read(const std::wstring& section, const std::wstring& key, std::wstring& value) const;
    bool Holds(const std::wstring& section, const std::wstring& key) const;
    // Stellarium reads at least one key of the section.
    bool HoldsAnyKey(const std::wstring& section) const;

    // Every line of the key in the section (also one whose value Stellarium ignores) gets the
    // value (a "section/key" line above the first header stays: the section's line comes later and
    // wins); without such a line, the key is added after the last key of the section's first
    // header, or with a new section at the end of the file. false, and nothing changed, when the
    // names or the value cannot stand on one line as given (a line break, '#' or ';', a blank
    // name, '=' in the key), or when Stellarium would read the line as something else (the key
    // "[a" with the value "b]" is a section header to it).
    bool Write(const std::wstring& section, const std::wstring& key, const std::wstring& value);
    // Removes every line of the key in the section and every "section/key" line of it above the
    // first header, also one whose value Stellarium ignores; true when a line went.
    bool Remove(const std::wstring& section, const std::wstring& key);
    // Removes every header of the section with the lines up to the next header, and every
    // "section/..." line above the first header; true when a line went.
    bool RemoveSection(const std::wstring& section);

private:
    enum class Kind { Blank, Comment, Section, Key, Other };
    struct Line {
        std::string text;  // without its line end
        std::string end;   // "\r\n", "\n", "\r", or empty for a last line without one
        Kind kind = Kind::Blank;
        std::wstring name;   // of the section or the key
        std::wstring value;  // of a key line; empty: Stellarium ignores the line
    };

    // A key as Stellarium knows it: "section/key", and the value of its line.
    struct Entry {
        std::wstring name;
        const std::wstring* value;
    };

    static Line ParseLine(std::string text, std::string end);
    // Every key line Stellarium reads, in file order.
    std::vector<Entry> Entries() const;
    // Indexes of the lines of the key in every part of the section, in file order.
    std::vector<size_t> KeyLines(const std::wstring& section, const std::wstring& key) const;
    // Indexes of the key lines above the first header whose names pass `named`, also of those whose
    // value Stellarium ignores.
    std::vector<size_t> TopLevelLines(const std::function<bool(const std::wstring&)>& named) const;
    size_t FirstHeader(const std::wstring& section) const;
    void EndLastLine();
    // A new line, its end chosen so that it reads back as a line of its own.
    void InsertLine(size_t at, const std::string& text);
    // After a removal at `at`: an empty line there when the lines on either side would read back as one.
    void KeepApart(size_t at);
    // Removes the lines at the indexes, given in file order, each with KeepApart.
    void RemoveLines(const std::vector<size_t>& lines);

    std::string bom_;
    std::vector<Line> lines_;
    std::string unread_;  // from the first NUL on
    std::string newline_ = "\r\n";
};

}  // namespace stellarium_config
