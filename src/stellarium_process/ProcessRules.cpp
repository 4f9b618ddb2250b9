/*
 * Holds the string rules of process control, apart from the operating system. The rules split a
 * command line into program, parameters and folder, compare process names and window titles
 * without regard to ASCII case, and derive Stellarium's default program path. Any file check is
 * passed in as a function, so the rules run without a real file system.
 */
#include "stellarium_process/ProcessRules.h"

namespace {

const std::wstring kX86Suffix = L" (x86)";
const std::wstring kStellariumExe = L"Stellarium\\Stellarium.exe";

// Adds one backslash only when the folder does not already end in one, so "C:\Program Files\" does
// not become "...\\Stellarium".
std::wstring WithBackslash(const std::wstring& folder) {
    if (!folder.empty() && folder.back() == L'\\') return folder;
    return folder + L'\\';
}

}  // namespace

TStellariumCommand ParseStellariumCommandLine(const std::wstring& commandLine) {
    const std::wstring line = AsciiLowerCase(commandLine);
    TStellariumCommand cmd;
    const size_t exe = line.find(L".exe");
    // Worked example: "C:\Stellarium\stellarium.exe --startup-script s.ssc" is lower-cased, ".exe"
    // is found at 24, and the program becomes "c:\stellarium\stellarium.exe" (28 characters).
    cmd.program = exe == std::wstring::npos ? TrimBlanksAndControls(line) : line.substr(0, exe + 4);

    const size_t delimiter = cmd.program.find_last_of(L"\\:");
    // In the example the last "\" is at 13, so the folder is "c:\stellarium\"; a bare
    // "stellarium.exe" has no delimiter and leaves the folder empty.
    if (delimiter != std::wstring::npos) cmd.folder = cmd.program.substr(0, delimiter + 1);

    const size_t at = line.find(cmd.program);
    // The parameters are whatever follows the program's first occurrence, trimmed:
    // "--startup-script s.ssc" in the example. They stay lower-cased like the rest of the line.
    if (at != std::wstring::npos) cmd.params = TrimBlanksAndControls(line.substr(at + cmd.program.size()));
    return cmd;
}

bool ProcessNameMatches(const std::wstring& entryExeFile, const std::wstring& exeFileName) {
    const std::wstring wanted = AsciiUpperCase(exeFileName);
    const size_t delimiter = entryExeFile.find_last_of(L"\\:");
    const std::wstring fileName = delimiter == std::wstring::npos ? entryExeFile : entryExeFile.substr(delimiter + 1);
    // The whole-name comparison also lets a wanted name that carries a path match an entry with
    // the same path.
    return AsciiUpperCase(fileName) == wanted || AsciiUpperCase(entryExeFile) == wanted;
}

std::wstring DefaultStellariumCmdLine(const std::wstring& programFilesFolder,
                                      const std::function<bool(const std::wstring&)>& fileExists) {
    std::wstring folder32, folder64;
    // Either form of the folder yields both: "C:\Program Files (x86)" gives the 64-bit "C:\Program
    // Files", and "C:\Program Files" gives the 32-bit "C:\Program Files (x86)". Anything after the
    // suffix is dropped from the 64-bit folder.
    const size_t x86 = programFilesFolder.find(kX86Suffix);
    if (x86 != std::wstring::npos) {
        folder32 = programFilesFolder;
        folder64 = programFilesFolder.substr(0, x86);
    } else {
        folder64 = programFilesFolder;
        folder32 = programFilesFolder + kX86Suffix;
    }
    for (const std::wstring* folder : {&folder64, &folder32}) {
        const std::wstring candidate = WithBackslash(*folder) + kStellariumExe;
        if (fileExists(candidate)) return candidate;
    }
    return L"";
}

bool TitleMatchesWords(const std::wstring& title, const std::wstring& wordOne, const std::wstring& wordTwo) {
    const std::wstring one = AsciiUpperCase(TrimBlanksAndControls(wordOne));
    const std::wstring two = AsciiUpperCase(TrimBlanksAndControls(wordTwo));
    // Two blank words would otherwise match every window, so they match none.
    if (one.empty() && two.empty()) return false;
    const std::wstring searched = AsciiUpperCase(title.substr(0, kMaxTitleSearched));
    if (!one.empty() && searched.find(one) == std::wstring::npos) return false;
    if (!two.empty() && searched.find(two) == std::wstring::npos) return false;
    return true;
}

int FindMatchingTitle(const std::vector<std::wstring>& titles, const std::wstring& wordOne,
                      const std::wstring& wordTwo) {
    // The list order decides when several titles match, and only the first one's index is
    // returned.
    for (size_t i = 0; i < titles.size(); ++i)
        if (TitleMatchesWords(titles[i], wordOne, wordTwo)) return static_cast<int>(i);
    return -1;
}
