#include "app/Main.h"
#include "app/Utils.h"
#include "toolkit/Exceptions.h"

TColor InvertColor(TColor Color) {
    if (Color < 0) throw ERangeError(L"Range check error");
    const int red = Color & 0xFF;
    const int green = (Color >> 8) & 0xFF;
    const int blue = (Color >> 16) & 0xFF;
    return red + green + blue <= 384 ? clWhite : clBlack;
}

std::wstring SetHTMLFontColourStr(TColor pColor) {
    if (pColor == clBlack) return L"<font color=black>";
    if (pColor == clRed) return L"<font color=red>";
    return L"<font color=white>";
}
