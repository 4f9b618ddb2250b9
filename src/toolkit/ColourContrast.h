#pragma once
// How well one colour reads on another: the contrast of their relative luminance, as sRGB defines
// luminance and as readability guidelines for text measure it.
#include "toolkit/Types.h"

namespace tk {

// From 1 (the same luminance) to 21 (black and white), whichever of the two is the lighter. Both
// colours are plain $00BBGGRR values, not system colours.
double ContrastRatio(TColor a, TColor b);

// The least contrast at which large text stays readable; less than that and it all but vanishes.
constexpr double kReadableContrast = 3.0;

inline bool ReadableOn(TColor text, TColor background) {
    return ContrastRatio(text, background) >= kReadableContrast;
}

// Black or white, whichever contrasts more with the background: at least 4.5 to 1 on any colour.
TColor BlackOrWhiteOn(TColor background);

}  // namespace tk
