/*
 * Builds the configuration diagnostic from the folder outward. A missing folder, config.ini or
 * telescope-control file each ends the report with one explanation. Only when all three exist are
 * the four checks run and their fragments joined. The checks arrive as callbacks in
 * TDiagnosticChecks, so this code holds no settings itself. The caller uses showBanner to decide
 * whether to reveal the update banner.
 */
#include "stellarium_config/DiagnosticReport.h"

#include "common/Datamodule.h"
#include "stellarium_config/TelescopesJson.h"
#include "toolkit/FileSys.h"

const std::wstring sDIAGNOSTIC_CAPTION = L"Configuration Diagnostic Report";
const std::wstring sDIAGNOSTIC_ALL_CLEAR = L"Configuration appears to be OK.";
const std::wstring sDIAGNOSTIC_STARTUP_ADVICE =
    L"Configuration may have issues.  <br>Try the 'Diagnostic' menu item to identify the issues. Many issues can be "
    L"fixed by using: <br>  - use the [Update Stellarium Configuration] button <br>  &/or <br> - start/stop "
    L"Stellarium and start/stop Corvane<br>or, in extreme cases, <br> - Options | Delete INI files <br> ";

namespace {

// An unset std::function tests false, so a missing check contributes an empty string instead of
// throwing std::bad_function_call.
std::wstring Run(const std::function<std::wstring(const std::wstring&)>& check, const std::wstring& name) {
    return check ? check(name) : std::wstring();
}

}  // namespace

TDiagnosticReport BuildDiagnosticReport(const std::wstring& folder, const TDiagnosticChecks& checks) {
    TDiagnosticReport r;
    // Without the folder there is nothing to update yet, so the banner would not help.
    if (!tk::fs::DirectoryExists(folder)) {
        // showBanner stays false on this path, unlike the two missing-file cases below.
        r.report = L"<br>Cannot find path: " + folder + L"<br>" +
                   L"Perhaps you have not run Stellarium at least once before starting Corvane?";
        return r;
    }
    const std::wstring configIni = tk::fs::JoinPath(folder, L"config.ini");
    if (!tk::fs::FileExists(configIni)) {
        r.report = L"<br>Cannot find Stellarium file: " + configIni +
                   L"<br> This is usually the case until you run and stop Stellarium at least " +
                   L"once especially after deleting the ini files";
        r.showBanner = true;
        return r;
    }
    // The path comes from TelescopeControlFileName, built from the folder and the JSON file name.
    const std::wstring telescopesJson = TelescopeControlFileName(folder, sTELESCOPES_JSON_FILENAME);
    if (!tk::fs::FileExists(telescopesJson)) {
        r.report = L"Cannot find Stellarium file: " + telescopesJson +
                   L"<br> This is usually the case until you use the [Update Stellarium Configuration] the first "
                   L"time.";
        r.showBanner = true;
        return r;
    }
    // One after the other: a check may show a message of its own, and the order of the operands
    // of a sum is not fixed.
    r.report = Run(checks.slew, folder);
    r.report += Run(checks.sync, folder);
    r.report += Run(checks.cancel, folder);
    // This check gets the full config.ini path, not the folder. Its plain sentence lacks a leading
    // break, so one is added only when the sentence is non-empty.
    const std::wstring sentence = Run(checks.configIni, configIni);
    if (!sentence.empty()) r.report += L"<br>" + sentence;
    // For example, if all four checks return empty strings, the report is empty, showBanner is
    // false, and the caller shows the all-clear text.
    r.showBanner = !r.report.empty();
    return r;
}
