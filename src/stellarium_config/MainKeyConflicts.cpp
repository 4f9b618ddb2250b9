// The three conflict checks of the port and key settings: two used commands may share neither a
// port, nor a primary key, nor an alternate key.
#include <string>

#include "common/Datamodule.h"
#include "stellarium_config/ConfigPanel.h"

namespace {

// One of the three settings of every row: the text compared, its "Use" box and its message line.
struct TSetting {
    std::wstring (*value)(TCommandRow& row);
    tk::CheckBox& (*use)(TCommandRow& row);
    const wchar_t* TCommandDescription::*line;
};

// Builds the conflict message from the values as they are, then unchecks the "Use" boxes of every
// pair of used commands that share a value.
std::wstring CheckForConflicts(const std::wstring& heading, const std::wstring& subHeading, TMainControls& W,
                               const TSetting& setting) {
    std::wstring values[3];
    tk::CheckBox* boxes[3];
    std::wstring msg = Globals.uHTMLfontColour + heading + subHeading;
    for (size_t i = 0; i < 3; ++i) {
        values[i] = setting.value(W.Commands[i]);
        boxes[i] = &setting.use(W.Commands[i]);
        if (boxes[i]->Checked()) msg += Describe(W.Commands[i].command).*setting.line + values[i] + L"<br>";
    }
    msg += L"</font>";

    bool conflict = false;
    const size_t pairs[3][2] = {{0, 1}, {0, 2}, {1, 2}};
    for (const auto& p : pairs) {
        tk::CheckBox& first = *boxes[p[0]];
        tk::CheckBox& second = *boxes[p[1]];
        if (values[p[0]] == values[p[1]] && first.Checked() && second.Checked()) {
            first.SetChecked(false);
            second.SetChecked(false);
            conflict = true;
        }
    }
    return conflict ? msg : std::wstring();
}

const TSetting kPort{[](TCommandRow& row) { return row.editPort.Text(); },
                     [](TCommandRow& row) -> tk::CheckBox& { return row.cbUsePrimaryKey; },
                     &TCommandDescription::portLine};
const TSetting kPrimaryKey{[](TCommandRow& row) { return row.cmbPrimaryKey.Text(); },
                           [](TCommandRow& row) -> tk::CheckBox& { return row.cbUsePrimaryKey; },
                           &TCommandDescription::primaryKeyLine};
const TSetting kAltKey{[](TCommandRow& row) { return row.cmbAltKey.Text(); },
                       [](TCommandRow& row) -> tk::CheckBox& { return row.cbUseAltKey; },
                       &TCommandDescription::altKeyLine};

}  // namespace

std::wstring TConfigPanel::CheckPortsAndUncheckUseIfAConflict() {
    return CheckForConflicts(L"Each port must have a unique number. <br>", L"Currently you have set:  <br>", W, kPort);
}

std::wstring TConfigPanel::CheckPrimaryKeysAndUncheckUseIfAConflict() {
    return CheckForConflicts(L"Each primary key must have a unique number. <br>", L"Currently you have set: <br>", W,
                             kPrimaryKey);
}

std::wstring TConfigPanel::CheckAlternateKeysAndUncheckUseIfAConflict() {
    return CheckForConflicts(L"Each Alternate key must have a unique number. <br>", L"Currently you have set: <br>",
                             W, kAltKey);
}
