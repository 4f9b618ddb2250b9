#pragma once
// The string rules of Stellarium's process control and the driver-window search, apart from the
// operating system: command-line parsing, process-name and window-title matching, and the
// candidates for Stellarium's default program file.
#include <functional>
#include <string>
#include <vector>

// Changes only the ASCII letters.
std::wstring AsciiUpperCase(const std::wstring& s);
std::wstring AsciiLowerCase(const std::wstring& s);
// Removes blanks and control characters (everything up to U+0020) from both ends.
std::wstring TrimBlanksAndControls(const std::wstring& s);

// The three parts of a Stellarium command line, all from the lower-cased line.
struct TStellariumCommand {
    std::wstring program;  // up to and including the first ".exe", else the whole trimmed line
    std::wstring params;   // what follows the program part, trimmed
    std::wstring folder;   // the program part up to and including its last "\" or ":"
};
TStellariumCommand ParseStellariumCommandLine(const std::wstring& commandLine);

// Whether a process-list entry is the wanted executable: its file name (after the last "\" or
// ":") or else its whole name equals the wanted name, both ASCII upper-cased.
bool ProcessNameMatches(const std::wstring& entryExeFile, const std::wstring& exeFileName);

// Stellarium's program file in the 64-bit, then the 32-bit program folder derived from the
// program-files folder; empty when neither exists.
std::wstring DefaultStellariumCmdLine(const std::wstring& programFilesFolder,
                                      const std::function<bool(const std::wstring&)>& fileExists);
// Stellarium's program file in a standard program folder (64-bit folder first), or empty.
std::wstring GetDefaultStellariumCmdLine();

// The longest title prefix the window search reads.
constexpr size_t kMaxTitleSearched = 254;
// Whether a window title matches the two words: both trimmed and ASCII upper-cased, at least one
// non-empty, and every non-empty one a substring of the title's first 254 characters, upper-cased.
bool TitleMatchesWords(const std::wstring& title, const std::wstring& wordOne, const std::wstring& wordTwo);
// Position of the first matching title in the list, or -1.
int FindMatchingTitle(const std::vector<std::wstring>& titles, const std::wstring& wordOne,
                      const std::wstring& wordTwo);
