#pragma once
// The data module's program-wide variables, taken when a scope begins and put back when it ends,
// so that what one test reads or sets cannot decide the outcome of the next one.
#include <tuple>

#include "app/Datamodule.h"

namespace support {

inline auto ProgramWideVariables() {
    return std::tie(uPathStellariumConfig, uPathFilenameStellariumConfigFileIni, uPathFileNameCvaneIni,
                    uPathFileNameCvaneIniOptions, uPathFilenameAltKeysTxt, uStellariumVersion, uActualVersion,
                    uVersionStoredOnINI, uStellariumCommandLine, uWordOne, uWordTwo, uMsgDlgTimeout, uBeepEnabled,
                    uCustomPanelColour, uCustomBackgroundColour, uCustomFontColour, uCurrentBackgroundColour,
                    uCurrentFontColour, uCurrentPanelColour, uHTMLfontColour, uCorvaneINIfileHasBeenDeleted,
                    uFormLeft, uFormTop, uFormHeight, uFormWidth, uFormIsMinimized, uStellariumCustom_WinSize,
                    uWindowSizeIndex, uStellariumCustom_screen, uStellariumCustom_x, uStellariumCustom_y,
                    uStellariumCustom_w, uStellariumCustom_h);
}

template <class... T>
std::tuple<T...> CopyOf(const std::tuple<T&...>& variables) {
    return variables;
}

class ScopedProgramWideVariables {
public:
    ScopedProgramWideVariables() : saved_(CopyOf(ProgramWideVariables())) {}
    ~ScopedProgramWideVariables() { ProgramWideVariables() = saved_; }
    ScopedProgramWideVariables(const ScopedProgramWideVariables&) = delete;
    ScopedProgramWideVariables& operator=(const ScopedProgramWideVariables&) = delete;

private:
    decltype(CopyOf(ProgramWideVariables())) saved_;
};

}  // namespace support
