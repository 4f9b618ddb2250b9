// The diagnostic report's fragments: the first missing item ends it, the checks' findings follow
// each other, and the banner goes up for findings in Stellarium's files only.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DiagnosticFixture.h"
#include "stellarium_config/DiagnosticReport.h"

namespace diagnostic_test {
namespace {

// Checks that record what they were given and answer fixed findings.
struct RecordingChecks {
    // Each check appends its name and the path it received, in call order; the answers are fixed
    // strings set by the test.
    std::vector<std::wstring> calls;
    std::wstring slew, sync, cancel, configIni;

    TDiagnosticChecks Checks() {
        TDiagnosticChecks c;
        c.slew = [this](const std::wstring& f) { return Note(L"slew " + f, slew); };
        c.sync = [this](const std::wstring& f) { return Note(L"sync " + f, sync); };
        c.cancel = [this](const std::wstring& f) { return Note(L"cancel " + f, cancel); };
        c.configIni = [this](const std::wstring& f) { return Note(L"ini " + f, configIni); };
        return c;
    }

private:
    std::wstring Note(const std::wstring& call, const std::wstring& answer) {
        calls.push_back(call);
        return answer;
    }
};

// A missing folder stops before any check runs and reports no banner. An empty path yields the
// same text with nothing between "path: " and the "<br>".
TEST(DiagnosticReport, MissingFolderEndsTheReportAndLeavesTheBanner) {
    StellariumFolder folder;
    RecordingChecks checks;
    const std::wstring missing = folder.Path() + L"\\Stellarium";
    const TDiagnosticReport r = BuildDiagnosticReport(missing, checks.Checks());
    EXPECT_EQ(r.report, L"<br>Cannot find path: " + missing +
                            L"<br>Perhaps you have not run Stellarium at least once before starting Corvane?");
    EXPECT_FALSE(r.showBanner);
    EXPECT_TRUE(checks.calls.empty());
    EXPECT_EQ(BuildDiagnosticReport(L"", checks.Checks()).report,
              L"<br>Cannot find path: <br>Perhaps you have not run Stellarium at least once before starting Corvane?");
}

// The first missing file ends the report with its own fragment; only that of telescopes.json
// starts without a line break.
TEST(DiagnosticReport, MissingFileEndsTheReportAndShowsTheBanner) {
    // One pass lacks config.ini, the other lacks telescopes.json. Either way no check runs and the
    // banner goes up. The config.ini fragment starts with "<br>" while the telescopes.json
    // fragment does not.
    for (bool configIniMissing : {true, false}) {
        StellariumFolder folder;
        if (configIniMissing)
            folder.WriteTelescopesJson();
        else
            folder.WriteConfigIni(kConfigIniAsWritten);
        const std::wstring expected =
            configIniMissing
                ? L"<br>Cannot find Stellarium file: " + folder.Path() +
                      L"\\config.ini<br> This is usually the case until you run and stop Stellarium at least "
                      L"once especially after deleting the ini files"
                : L"Cannot find Stellarium file: " + folder.Path() +
                      L"\\modules\\TelescopeControl\\telescopes.json<br> This is usually the case until you use "
                      L"the [Update Stellarium Configuration] the first time.";
        RecordingChecks checks;
        const TDiagnosticReport r = BuildDiagnosticReport(folder.Path(), checks.Checks());
        EXPECT_EQ(r.report, expected);
        EXPECT_TRUE(r.showBanner);
        EXPECT_TRUE(checks.calls.empty());
    }
}

// Fragments join in the order slew, sync, cancel, then config.ini, whose sentence gains a leading
// "<br>". The telescope checks receive the folder, while the ini check receives the full
// config.ini path.
TEST(DiagnosticReport, FindingsInOrderWithTheConfigIniSentenceOnItsOwnLine) {
    StellariumFolder folder;
    folder.WriteConfigIni(kConfigIniAsWritten);
    folder.WriteTelescopesJson();
    RecordingChecks checks;
    checks.slew = L"<br>slew port differs";
    checks.cancel = L"<br>cancel name differs<br>cancel port differs";
    checks.configIni = L"Slew Alternate key not properly configured.";
    TDiagnosticReport r = BuildDiagnosticReport(folder.Path(), checks.Checks());
    EXPECT_EQ(r.report,
              L"<br>slew port differs<br>cancel name differs<br>cancel port differs"
              L"<br>Slew Alternate key not properly configured.");
    EXPECT_TRUE(r.showBanner);
    EXPECT_EQ(checks.calls, (std::vector<std::wstring>{L"slew " + folder.Path(), L"sync " + folder.Path(),
                                                        L"cancel " + folder.Path(),
                                                        L"ini " + folder.Path() + L"\\config.ini"}));

    // With only the config.ini sentence left, it alone forms the report, still behind "<br>".
    checks.slew = checks.cancel = L"";
    r = BuildDiagnosticReport(folder.Path(), checks.Checks());
    EXPECT_EQ(r.report, L"<br>Slew Alternate key not properly configured.");

    checks.configIni = L"";
    checks.sync = L"<br>sync port differs";
    // A finding from a telescope check alone also raises the banner.
    r = BuildDiagnosticReport(folder.Path(), checks.Checks());
    EXPECT_EQ(r.report, L"<br>sync port differs");
    EXPECT_TRUE(r.showBanner);
}

// Clean answers give an empty report and no banner, yet all four checks still run.
TEST(DiagnosticReport, CleanFilesGiveAnEmptyReport) {
    StellariumFolder folder;
    folder.WriteConfigIni(kConfigIniAsWritten);
    folder.WriteTelescopesJson();
    RecordingChecks checks;
    const TDiagnosticReport r = BuildDiagnosticReport(folder.Path(), checks.Checks());
    EXPECT_EQ(r.report, L"");
    EXPECT_FALSE(r.showBanner);
    EXPECT_EQ(checks.calls.size(), 4u);
    // A default set of checks, with no callables filled in, also gives an empty report rather than
    // failing.
    EXPECT_EQ(BuildDiagnosticReport(folder.Path(), TDiagnosticChecks{}).report, L"");
}

}  // namespace
}  // namespace diagnostic_test
