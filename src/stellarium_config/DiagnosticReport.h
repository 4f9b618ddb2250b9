#pragma once
// The configuration diagnostic: whether Stellarium's user-data folder, its config.ini and its
// telescopes.json exist, and what the checks of those files find. The report is HTML made of
// fragments; it is empty when nothing was found.
#include <functional>
#include <string>

extern const std::wstring sDIAGNOSTIC_CAPTION;
// What the "Diagnostic" menu shows when the report is empty.
extern const std::wstring sDIAGNOSTIC_ALL_CLEAR;
// What the start-up run shows in place of a report with findings: where to look and what helps.
extern const std::wstring sDIAGNOSTIC_STARTUP_ADVICE;

// The checks of Stellarium's files. Each runs only once the files it reads were found; one that
// is not set finds nothing.
struct TDiagnosticChecks {
    // telescopes.json's slew, sync and cancel entries against the main window's settings, given
    // Stellarium's folder: empty, or fragments that each begin with "<br>".
    std::function<std::wstring(const std::wstring& folder)> slew, sync, cancel;
    // config.ini, given its full name, against the main window's settings: empty, or one plain
    // sentence.
    std::function<std::wstring(const std::wstring& configIni)> configIni;
};

struct TDiagnosticReport {
    std::wstring report;
    // Whether the update banner is to be shown; otherwise it keeps its state.
    bool showBanner = false;
};

// `folder` is Stellarium's user-data folder as the program holds it.
TDiagnosticReport BuildDiagnosticReport(const std::wstring& folder, const TDiagnosticChecks& checks);
