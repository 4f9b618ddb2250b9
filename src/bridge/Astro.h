#pragma once
// Right ascension and declination as sexagesimal text. The texts are 8-bit strings in the ANSI
// code page (1252), so the degree sign is the single byte 0xB0.
//
// Right ascension is handled in arc-seconds of 15 degrees per hour: 54000 arc-seconds an hour,
// 900 a minute of time, 15 a second of time. Values that do not fit the result types raise
// ERangeError.
#include <cstdint>
#include <string>

struct TDegArcminArcsec {
    int32_t Degrees = 0;  // carries the sign of the angle, truncated toward zero
    int32_t ArcMinutes = 0;  // of the angle's absolute value
    int32_t ArcSeconds = 0;  // of the angle's absolute value
};

struct THourMinSec {
    uint16_t Hours = 0;
    uint16_t Minutes = 0;
    uint16_t Seconds = 0;
};

enum TCoordinateFormat : int { cfShort = 0, cfLong = 1 };

constexpr int ARCSECS_PER_DEGREE = 3600;
constexpr int ARCSECS_PER_HOUR = 54000;

// Rounded to whole arc-seconds (ties to even); a negative angle always keeps its minus sign, so
// -0.0001 degrees is "-00°00:00". cfLong "DD°MM:SS", cfShort "DD°MM" (minutes rounded).
std::string DegreesToString(double Degrees, TCoordinateFormat CoordFormat);
// Truncated to whole seconds of time. cfLong "HH:MM:SS", cfShort "HH:MM.T" (tenths of a minute).
std::string HoursToString(double Hours, TCoordinateFormat CoordFormat);
std::string DMSToString(const TDegArcminArcsec& Angle, TCoordinateFormat CoordFormat);
std::string HMSToString(const THourMinSec& Value, TCoordinateFormat CoordFormat);
TDegArcminArcsec ArcsecsToDMS(double Arcsecs);
// Negative inputs of one second of time (15 arc-seconds) or more in size raise ERangeError.
THourMinSec ArcsecsToHMS(double Arcsecs);
double DegreesToArcsecs(double Degrees);
double HoursToArcsecs(double Hours);
