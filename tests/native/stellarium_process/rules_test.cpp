// The string rules: command-line parsing, process-name and title matching, default program file.
#include <gtest/gtest.h>

#include <set>

#include "stellarium_process/ProcessRules.h"

namespace {

// One parse expectation: the input line and the program, parameters and folder the parser must
// give.
struct CommandLineCase {
    const wchar_t* line;
    const wchar_t* program;
    const wchar_t* params;
    const wchar_t* folder;
};

TEST(ParseStellariumCommandLine, SplitsProgramParametersAndFolder) {
    // The program runs through the first ".exe" of the lower-cased line, even inside a folder
    // name, as "c:\my.exe" shows. The parameters are the rest, trimmed of blanks and control
    // characters. The folder is the program up to its last backslash or drive colon, or empty for
    // a bare name. Without ".exe" the whole trimmed line is the program.
    const CommandLineCase cases[] = {
        // a full path, a blank and two mixed-case parameters
        {L"C:\\Program Files\\Stellarium\\Stellarium.exe --Full-Screen No",
         L"c:\\program files\\stellarium\\stellarium.exe", L"--full-screen no", L"c:\\program files\\stellarium\\"},
        // a bare upper-case file name
        {L"STELLARIUM.EXE", L"stellarium.exe", L"", L""},
        // no ".exe": the whole trimmed line is the program
        {L"  D:\\Apps\\Stellarium\\Run-It --x \t", L"d:\\apps\\stellarium\\run-it --x", L"", L"d:\\apps\\stellarium\\"},
        // a folder holding ".exe" cuts the program there
        {L"C:\\My.Exe.Files\\Stellarium\\stellarium.exe -x", L"c:\\my.exe", L".files\\stellarium\\stellarium.exe -x",
         L"c:\\"},
        // control characters around the parameters
        {L"c:\\s\\stellarium.exe\t--a b\r\n", L"c:\\s\\stellarium.exe", L"--a b", L"c:\\s\\"},
        // a drive without a backslash
        {L"C:stellarium.exe", L"c:stellarium.exe", L"", L"c:"},
        // only ASCII letters change
        {L"C:\\Ätna\\Stellarium.EXE ÄÖ", L"c:\\Ätna\\stellarium.exe", L"ÄÖ", L"c:\\Ätna\\"},
        {L"", L"", L"", L""},
        {L"   ", L"", L"", L""},
    };
    for (const CommandLineCase& c : cases) {
        const TStellariumCommand cmd = ParseStellariumCommandLine(c.line);
        EXPECT_EQ(cmd.program, c.program) << c.line;
        EXPECT_EQ(cmd.params, c.params) << c.line;
        EXPECT_EQ(cmd.folder, c.folder) << c.line;
    }
}

// The whole entry, or its part after the last backslash or drive colon, must equal the wanted name
// ignoring ASCII case. The dotted capital İ fails because only ASCII letters fold, and
// "xstellarium.exe" fails because a suffix alone is not enough.
TEST(ProcessNameMatches, FileNamePartOrWholeNameWithoutRegardToAsciiCase) {
    const struct {
        const wchar_t* entry;
        const wchar_t* wanted;
        bool matches;
    } cases[] = {
        {L"stellarium.exe", L"stellarium.exe", true},
        {L"Stellarium.EXE", L"stellarium.exe", true},
        {L"stellarium.exe", L"STELLARIUM.EXE", true},
        {L"C:\\Program Files\\Stellarium\\stellarium.exe", L"stellarium.exe", true},
        {L"C:stellarium.exe", L"stellarium.exe", true},
        {L"c:\\s\\stellarium.exe", L"C:\\S\\STELLARIUM.EXE", true},
        {L"stellarium.exe.bak", L"stellarium.exe", false},
        {L"xstellarium.exe", L"stellarium.exe", false},
        {L"stellarium", L"stellarium.exe", false},
        {L"STELLARİUM.EXE", L"stellarium.exe", false},
        {L"", L"stellarium.exe", false},
    };
    for (const auto& c : cases) EXPECT_EQ(ProcessNameMatches(c.entry, c.wanted), c.matches) << c.entry << L" / " << c.wanted;
}

class DefaultCmdLine : public ::testing::Test {
protected:
    // probes is cleared first, then records in order each path the rule asks about. The answer
    // comes from the existing set, so each call's probe order can be checked on its own.
    std::wstring Run(const std::wstring& programFiles) {
        probes.clear();
        return DefaultStellariumCmdLine(programFiles, [this](const std::wstring& path) {
            probes.push_back(path);
            return existing.count(path) > 0;
        });
    }
    std::set<std::wstring> existing;
    std::vector<std::wstring> probes;
};

const std::wstring k64 = L"C:\\Program Files\\Stellarium\\Stellarium.exe";
const std::wstring k32 = L"C:\\Program Files (x86)\\Stellarium\\Stellarium.exe";

// Candidates are probed in order and the first that exists is returned, ending the probing. With
// both present only k64 is probed, and with neither the result is empty.
TEST_F(DefaultCmdLine, ThirtyTwoBitProgramOnSixtyFourBitWindowsTriesTheSixtyFourBitFolderFirst) {
    existing = {k64, k32};
    EXPECT_EQ(Run(L"C:\\Program Files (x86)"), k64);
    EXPECT_EQ(probes, std::vector<std::wstring>{k64});

    existing = {k32};
    EXPECT_EQ(Run(L"C:\\Program Files (x86)"), k32);
    EXPECT_EQ(probes, (std::vector<std::wstring>{k64, k32}));

    existing.clear();
    EXPECT_EQ(Run(L"C:\\Program Files (x86)"), L"");
}

TEST_F(DefaultCmdLine, ThirtyTwoBitWindowsAddsTheX86FolderAsSecondCandidate) {
    existing = {k64};
    EXPECT_EQ(Run(L"C:\\Program Files"), k64);

    existing = {k32};
    EXPECT_EQ(Run(L"C:\\Program Files"), k32);
    EXPECT_EQ(probes, (std::vector<std::wstring>{k64, k32}));

    existing.clear();
    EXPECT_EQ(Run(L"D:\\"), L"");
    EXPECT_EQ(probes, (std::vector<std::wstring>{L"D:\\Stellarium\\Stellarium.exe",
                                                 L"D:\\ (x86)\\Stellarium\\Stellarium.exe"}));
}

// Each word is trimmed and empty words are skipped. Every remaining word must be a substring of
// the title ignoring ASCII case, and with no word left nothing matches. Non-ASCII letters compare
// exactly, so "é" finds "Café" but not "CAFÉ". Inner blanks stay part of the word.
TEST(TitleMatchesWords, EveryNonEmptyTrimmedWordIsAnAsciiCaseFreeSubstring) {
    const struct {
        const wchar_t* one;
        const wchar_t* two;
        const wchar_t* title;
        bool matches;
    } cases[] = {
        {L"  acme ", L"", L"Acme Telescope Driver", true},
        {L"  acme ", L"", L"PACMED", true},
        {L"", L"acme", L"PACMED", true},
        {L"TELESCOPE", L"DRIVER", L"Driver for Telescope", true},
        {L"acme", L"med", L"PACMED", true},  // words may overlap
        {L"acme", L"zeta", L"Acme Telescope Driver", false},
        {L"", L"", L"Acme Telescope Driver", false},
        {L"   ", L"\t", L"Acme Telescope Driver", false},
        {L"", L"", L"", false},
        {L"acme", L"", L"", false},
        {L"é", L"", L"Café", true},
        {L"é", L"", L"CAFÉ", false},
        {L"É", L"", L"café", false},
        {L"driver window", L"", L"Setup Driver Window", true},  // a blank inside a word stays
    };
    for (const auto& c : cases)
        EXPECT_EQ(TitleMatchesWords(c.title, c.one, c.two), c.matches)
            << L"<" << c.one << L"> <" << c.two << L"> in <" << c.title << L">";
}

// 250 x's plus "ACME" ends at character 254 and is found. With 251 x's the E is character 255,
// outside the searched part, while "acm" still fits.
TEST(TitleMatchesWords, OnlyTheFirst254CharactersOfATitleAreSearched) {
    const std::wstring fits = std::wstring(250, L'x') + L"ACME";    // ends at character 254
    const std::wstring cut = std::wstring(251, L'x') + L"ACME";     // its E is character 255
    EXPECT_TRUE(TitleMatchesWords(fits, L"acme", L""));
    EXPECT_FALSE(TitleMatchesWords(cut, L"acme", L""));
    EXPECT_TRUE(TitleMatchesWords(cut, L"acm", L""));
}

// The result is the index of the first matching title in list order, or -1 when none matches,
// including for an empty list.
TEST(FindMatchingTitle, GivesTheFirstMatchInTheList) {
    const std::vector<std::wstring> titles = {L"Notepad", L"Acme Driver (2)", L"Acme Driver (1)"};
    EXPECT_EQ(FindMatchingTitle(titles, L"driver", L"acme"), 1);
    EXPECT_EQ(FindMatchingTitle(titles, L"(1)", L""), 2);
    EXPECT_EQ(FindMatchingTitle(titles, L"zeta", L""), -1);
    EXPECT_EQ(FindMatchingTitle({}, L"acme", L""), -1);
}

}  // namespace
