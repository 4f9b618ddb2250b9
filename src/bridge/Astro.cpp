#include "bridge/Astro.h"

#include <cmath>
#include <cstdio>

#include "toolkit/Exceptions.h"

namespace {

[[noreturn]] void RaiseRangeError() {
    throw ERangeError(L"Range check error");
}

// The whole-number part of x (toward zero). NaN, infinities and values beyond the 64-bit range
// cannot be truncated and raise.
int64_t TruncToInt64(double x) {
    if (!std::isfinite(x) || std::fabs(x) >= 0x1p63) RaiseRangeError();
    return static_cast<int64_t>(x);
}

int32_t CheckedInt32(int64_t v) {
    if (v < INT32_MIN || v > INT32_MAX) RaiseRangeError();
    return static_cast<int32_t>(v);
}

uint16_t CheckedWord(int64_t v) {
    if (v < 0 || v > 65535) RaiseRangeError();
    return static_cast<uint16_t>(v);
}

// "%2.2d" writes at least two digits with the minus sign ahead of them (-5 -> "-05"), exactly
// as the C library does, so snprintf gives the texts directly.
template <typename... Args>
std::string Format(const char* format, Args... args) {
    char buffer[96];
    const int n = std::snprintf(buffer, sizeof buffer, format, args...);
    return std::string(buffer, n < 0 ? 0 : static_cast<size_t>(n));
}

}  // namespace

double DegreesToArcsecs(double Degrees) {
    return static_cast<double>(static_cast<long double>(Degrees) * ARCSECS_PER_DEGREE);
}

double HoursToArcsecs(double Hours) {
    return static_cast<double>(static_cast<long double>(Hours) * ARCSECS_PER_HOUR);
}

// Truncating the arc-seconds first and then dividing in integers gives the same degrees as
// truncating the real quotient, without any rounding of the quotient.
TDegArcminArcsec ArcsecsToDMS(double Arcsecs) {
    const int64_t whole = TruncToInt64(Arcsecs);
    TDegArcminArcsec r;
    r.Degrees = CheckedInt32(whole / ARCSECS_PER_DEGREE);
    const int64_t rest = (whole < 0 ? -whole : whole) % ARCSECS_PER_DEGREE;
    r.ArcMinutes = static_cast<int32_t>(rest / 60);
    r.ArcSeconds = static_cast<int32_t>(rest % 60);
    return r;
}

// The remainders keep the sign of the arc-seconds, so a negative input of a whole second of time
// or more gives a negative field, which does not fit and raises.
THourMinSec ArcsecsToHMS(double Arcsecs) {
    const int64_t whole = TruncToInt64(Arcsecs);
    const int64_t rest = whole % ARCSECS_PER_HOUR;
    THourMinSec r;
    r.Hours = CheckedWord(whole / ARCSECS_PER_HOUR);
    r.Minutes = CheckedWord(rest / 900);
    r.Seconds = CheckedWord((rest % 900) / 15);
    return r;
}

std::string DMSToString(const TDegArcminArcsec& Angle, TCoordinateFormat CoordFormat) {
    if (CoordFormat == cfLong)
        return Format("%2.2d" "\xB0" "%2.2d:%2.2d", Angle.Degrees, Angle.ArcMinutes, Angle.ArcSeconds);
    // 30 seconds round down, 31 and more up; no carry into the degrees, so 60 minutes can show.
    const int32_t minutes = CheckedInt32(static_cast<int64_t>(Angle.ArcMinutes) +
                                         static_cast<int64_t>(std::nearbyint(Angle.ArcSeconds / 60.0)));
    return Format("%2.2d" "\xB0" "%2.2d", Angle.Degrees, minutes);
}

std::string HMSToString(const THourMinSec& Value, TCoordinateFormat CoordFormat) {
    if (CoordFormat == cfLong) return Format("%2.2d:%2.2d:%2.2d", Value.Hours, Value.Minutes, Value.Seconds);
    return Format("%2.2d:%2.2d.%1.1d", Value.Hours, Value.Minutes, Value.Seconds / 6);
}

std::string DegreesToString(double Degrees, TCoordinateFormat CoordFormat) {
    const double arcsecs = std::nearbyint(DegreesToArcsecs(Degrees));
    std::string s = DMSToString(ArcsecsToDMS(arcsecs), CoordFormat);
    // An angle between -1 and 0 degrees has no sign in its degrees field.
    if (Degrees < 0 && (s.empty() || s[0] != '-')) s.insert(0, 1, '-');
    return s;
}

std::string HoursToString(double Hours, TCoordinateFormat CoordFormat) {
    return HMSToString(ArcsecsToHMS(HoursToArcsecs(Hours)), CoordFormat);
}
