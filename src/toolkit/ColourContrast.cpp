/*
 * Luminance is computed per colour through the sRGB curve, and the ratio compares the lighter
 * against the darker. BlackOrWhiteOn keeps whichever of black or white scores the higher ratio,
 * with white winning a tie.
 */
#include "toolkit/ColourContrast.h"

#include <algorithm>
#include <cmath>

namespace tk {
namespace {

// A channel's share of the light it gives, as sRGB defines it.
double Linear(int channel) {
    const double c = channel / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double RelativeLuminance(TColor color) {
    // Red is the low byte and blue is bits 16 to 23, following the $00BBGGRR layout.
    const int r = color & 0xFF, g = (color >> 8) & 0xFF, b = (color >> 16) & 0xFF;
    return 0.2126 * Linear(r) + 0.7152 * Linear(g) + 0.0722 * Linear(b);
}

}  // namespace

double ContrastRatio(TColor a, TColor b) {
    const double la = RelativeLuminance(a), lb = RelativeLuminance(b);
    // The 0.05 added to both keeps black finite: white on black gives 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TColor BlackOrWhiteOn(TColor background) {
    return ContrastRatio(clBlack, background) > ContrastRatio(clWhite, background) ? clBlack : clWhite;
}

}  // namespace tk
