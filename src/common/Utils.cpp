/*
 * Looks up a standard folder's path through the platform layer and truncates a double to int.
 * Either raises ERangeError when its input lies outside what it can map.
 */
#include "common/Utils.h"

#include <cmath>
#include <limits>

#include "toolkit/Exceptions.h"
#include "toolkit/Platform.h"

std::wstring GetStandardFolder(TStandardFolder Folder) {
    static const int kCsidl[] = {38, 5, 46, 28, 35, 26};
    const int index = static_cast<int>(Folder);
    if (index < 0 || index >= static_cast<int>(sizeof kCsidl / sizeof kCsidl[0]))
        throw ERangeError(L"TStandardFolder range error");
    std::wstring path;
    if (!tk::GetPlatform().GetSpecialFolder(kCsidl[index], path)) return L"";
    // Only the text before the first zero is kept, so a terminator left in the returned path does
    // not become part of the name.
    const size_t zero = path.find(L'\0');
    if (zero != std::wstring::npos) path.resize(zero);
    if (!path.empty() && path.back() == L'\\') path.pop_back();
    return path;
}

int TruncToInt(double v) {
    const double t = std::trunc(v);
    // The comparison is negated so that NaN also fails it, since every comparison with NaN is
    // false.
    if (!(t >= std::numeric_limits<int>::min() && t <= std::numeric_limits<int>::max()))
        throw ERangeError(L"Range check error");
    return static_cast<int>(t);
}
