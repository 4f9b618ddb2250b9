/*
 * Checks the text forms of angles and times and the arcsecond splitting behind them.
 * DegreesToString rounds to whole arcseconds in cfLong, ties to even, or to arcminutes in cfShort.
 * It writes a minus for any value below zero, even one that rounds to zero, while HoursToString
 * truncates instead of rounding. An hour counts as 54000 arcseconds, a minute of time as 900 and a
 * second of time as 15. Values whose fields would overflow raise ERangeError.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "bridge/Astro.h"
#include "toolkit/Exceptions.h"

namespace {

// The degree sign is the single byte 0xB0 of code page 1252.
#define DEG "\xB0"

struct AngleTextCase {
    double degrees;
    TCoordinateFormat format;
    const char* text;
};

TEST(Astro, DegreesToStringRoundsToWholeArcsecondsAndKeepsTheSign) {
    // 179.99999991618097 is the largest declination a packet can carry, and it rounds up to 180
    // degrees.
    const AngleTextCase cases[] = {
        {45.0, cfLong, "45" DEG "00:00"},
        {-45.0, cfLong, "-45" DEG "00:00"},
        {0.0, cfLong, "00" DEG "00:00"},
        {-0.0, cfLong, "00" DEG "00:00"},
        {-1e-7, cfLong, "-00" DEG "00:00"},         // rounds to zero yet is negative
        {-0.5, cfLong, "-00" DEG "30:00"},          // no sign in the degrees field
        {-(1 + 1.0 / 60 + 1.0 / 3600), cfLong, "-01" DEG "01:01"},
        {0.03125, cfLong, "00" DEG "01:52"},        // 112.5" ties to even
        {0.09375, cfLong, "00" DEG "05:38"},        // 337.5" ties to even
        {179.99999991618097, cfLong, "180" DEG "00:00"},
        {-180.0, cfLong, "-180" DEG "00:00"},
        {5.0 + 7.0 / 60 + 30.0 / 3600, cfShort, "05" DEG "07"},   // 30" rounds down
        {5.0 + 7.0 / 60 + 31.0 / 3600, cfShort, "05" DEG "08"},   // 31" rounds up
        {5.0 + 59.0 / 60 + 59.0 / 3600, cfShort, "05" DEG "60"},  // no carry into the degrees
        {-0.25, cfShort, "-00" DEG "15"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DegreesToString(c.degrees, c.format), c.text) << c.degrees << " format " << c.format;
    }
}

struct HoursTextCase {
    double hours;
    TCoordinateFormat format;
    const char* text;
};

// A value just under 24 hours gives 23:59:59, which shows truncation. cfShort writes the minutes
// with one truncated decimal: 23 seconds is 0.38 minutes, shown as 42.3.
TEST(Astro, HoursToStringTruncatesToWholeSecondsOfTime) {
    const HoursTextCase cases[] = {
        {12.0, cfLong, "12:00:00"},
        {23.999999994412065, cfLong, "23:59:59"},  // not rounded up to 24:00:00
        {1.7066666632890701, cfLong, "01:42:23"},
        {1.7066666632890701, cfShort, "01:42.3"},
        {1.0 + 42.0 / 60 + 59.9 / 3600, cfShort, "01:42.9"},
        {-14.9 / 54000, cfLong, "00:00:00"},  // under a second of time below zero
        {0.0, cfShort, "00:00.0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HoursToString(c.hours, c.format), c.text) << c.hours << " format " << c.format;
    }
}

// -3661.9 arcseconds splits into 1 degree, 1 arcminute and 1 whole arcsecond, with the minus
// carried on the degrees only; -59.9 leaves 0 degrees and 59 positive arcseconds.
// 23*54000+59*900+59*15+14.99 is 14.99 arcseconds short of 24 hours, under one second of time, and
// truncates to 23:59:59.
TEST(Astro, SplitsArcsecondsWithTheSignOnTheDegreesOnly) {
    const TDegArcminArcsec a = ArcsecsToDMS(-3661.9);
    EXPECT_EQ(a.Degrees, -1);
    EXPECT_EQ(a.ArcMinutes, 1);
    EXPECT_EQ(a.ArcSeconds, 1);
    EXPECT_EQ(DMSToString(a, cfLong), "-01" DEG "01:01");

    const TDegArcminArcsec b = ArcsecsToDMS(-59.9);
    EXPECT_EQ(b.Degrees, 0);
    EXPECT_EQ(b.ArcSeconds, 59);

    const THourMinSec h = ArcsecsToHMS(23 * 54000.0 + 59 * 900 + 59 * 15 + 14.99);
    EXPECT_EQ(h.Hours, 23);
    EXPECT_EQ(h.Minutes, 59);
    EXPECT_EQ(h.Seconds, 59);
    EXPECT_EQ(HMSToString(h, cfShort), "23:59.9");
}

// Degrees must fit a 32-bit int, so the limit is 2147483647 degrees plus 3599 arcseconds. Hours go
// up to 65535. -14.99 arcseconds still truncates to zero, while -15, a full second of time below
// zero, raises.
TEST(Astro, ValuesThatDoNotFitRaiseRangeErrors) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const double maxDegreesArcsecs = 2147483647.0 * 3600;

    EXPECT_NO_THROW(ArcsecsToDMS(maxDegreesArcsecs + 3599));
    EXPECT_NO_THROW(ArcsecsToDMS(-2147483648.0 * 3600 - 3599));
    EXPECT_NO_THROW(ArcsecsToHMS(65535 * 54000.0));
    EXPECT_NO_THROW(ArcsecsToHMS(-14.99));

    const double badDMS[] = {maxDegreesArcsecs + 3600, -2147483649.0 * 3600, nan, inf, -inf, 1e300};
    for (double v : badDMS) EXPECT_THROW(ArcsecsToDMS(v), ERangeError) << v;
    const double badHMS[] = {-15.0, -54000.0, 65536 * 54000.0, nan, inf, 1e300};
    for (double v : badHMS) EXPECT_THROW(ArcsecsToHMS(v), ERangeError) << v;

    // -1/3600 hours is -15 arcseconds, one second of time below zero.
    EXPECT_THROW(HoursToString(-1.0 / 3600, cfLong), ERangeError);
    EXPECT_THROW(DegreesToString(nan, cfLong), ERangeError);
    EXPECT_THROW(DegreesToString(1e12, cfShort), ERangeError);
}

}  // namespace
