#pragma once
// The colour schemes that tests put the program in, each through the main window's Options
// commands as a user does: the default, the black-and-red preset, and stored custom schemes of a
// light and of a dark text colour on white.
#include <functional>
#include <vector>

#include "app/Main.h"
#include "common/Datamodule.h"

namespace support {

struct ColourScheme {
    const char* name;  // fit for a file name
    std::function<void(TformMain&)> apply;
};

// A stored custom scheme of the text colour on white, applied by "Use Custom Colours".
inline void UseCustomColoursOnWhite(TformMain& f, TColor font) {
    Globals.uCustomPanelColour = clWhite;
    Globals.uCustomBackgroundColour = clWhite;
    Globals.uCustomFontColour = font;
    f.mnuUseCustomColoursClick();
}

inline std::vector<ColourScheme> ColourSchemes() {
    return {
        {"default", [](TformMain& f) { f.mnuUseDefaultColoursClick(); }},
        {"black_and_red", [](TformMain& f) { f.mnuSetCustomColoursToBlackAndRedClick(); }},
        {"yellow_on_white", [](TformMain& f) { UseCustomColoursOnWhite(f, 0x00FFFF); }},
        {"black_on_white", [](TformMain& f) { UseCustomColoursOnWhite(f, clBlack); }},
    };
}

}  // namespace support
