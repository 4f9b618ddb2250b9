/*
 * Checks the binary packets of the planetarium link: the 20-byte goto read and the 24-byte
 * position report sent back, all fields little-endian. Positions map onto full 32-bit ranges: 2^32
 * right-ascension units per 24 hours and 2^31 declination units per 180 degrees, rounded to
 * nearest with ties to even. Right ascension wraps modulo 24 hours, while declination outside the
 * int32 range and non-finite values raise ERangeError. A decoded goto encodes back to the same
 * fields.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

#include "bridge/Packets.h"
#include "toolkit/Exceptions.h"

// The records are packed, so their fields are compared as values (+p.Field): the assertion
// macros bind references, and a reference to a misaligned field is undefined behaviour.
namespace {

// Each value is cut to its low byte.
std::string Bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) s += static_cast<char>(v);
    return s;
}

// The time bytes 01 to 07 and 88 read as 0x8807060504030201, a negative int64, and the Dec bytes
// 00 00 00 E0 read as -0x20000000. A 19-byte read raises.
TEST(PacketCodec, ReadsGotoFieldsLittleEndian) {
    const std::string wire = Bytes({0x14, 0x00, 0x00, 0x00, 1, 2, 3, 4, 5, 6, 7, 0x88, 0x78, 0x56, 0x34, 0x12,
                                    0x00, 0x00, 0x00, 0xE0});
    const TPacketFromStellarium p = PacketFromStellariumBytes(wire);
    EXPECT_EQ(+p.Length, 20);
    EXPECT_EQ(+p.PacketType, 0);
    EXPECT_EQ(+p.Time, static_cast<int64_t>(0x8807060504030201ULL));
    EXPECT_EQ(+p.RA, 0x12345678u);
    EXPECT_EQ(+p.Dec, -0x20000000);
    EXPECT_THROW(PacketFromStellariumBytes(wire.substr(0, 19)), ERangeError);
}

TEST(PacketCodec, ReportIsTwentyFourBytesLowByteFirst) {
    // -45 degrees is -2^29 units, written 00 00 00 E0 low byte first, and the right ascension
    // round-trips; time and the trailing status are zero.
    const TPacketToStellarium p = EncodePositionReport(-45.0, PacketRAToHours(0x12345678));
    const std::string expected = Bytes({0x18, 0x00, 0x00, 0x00, 0, 0, 0, 0, 0, 0, 0, 0, 0x78, 0x56, 0x34, 0x12,
                                        0x00, 0x00, 0x00, 0xE0, 0, 0, 0, 0});
    EXPECT_EQ(PacketToStellariumBytes(p), expected);
}

struct EncodeCase {
    double decDegrees;
    double raHours;
    int32_t dec;
    uint32_t ra;
};

TEST(PacketCodec, EncodesPositionRoundingTiesToEvenAndWrappingRightAscension) {
    // These equal 180*2^-31 degrees and 24*2^-32 hours.
    const double unitDec = 90 * std::ldexp(1.0, -30);  // one declination unit in degrees
    const double unitRA = 12 * std::ldexp(1.0, -31);   // one right-ascension unit in hours
    // 90 degrees is 2^30 units and 12 hours 2^31. A right ascension that rounds to 2^32 units
    // wraps to 0, and -unitRA gives 2^32-1.
    const EncodeCase cases[] = {
        {90.0, 12.0, 1073741824, 2147483648u},
        {-90.0, 0.0, -1073741824, 0},
        {0.0, 6.0, 0, 1073741824},
        {0.5 * unitDec, 0.5 * unitRA, 0, 0},  // half a unit: ties to even
        {1.5 * unitDec, 1.5 * unitRA, 2, 2},
        {2.5 * unitDec, 2.5 * unitRA, 2, 2},
        {-1.5 * unitDec, 0.0, -2, 0},
        {179.99999991618097, 0.0, 2147483647, 0},
        {-180.0, 0.0, INT32_MIN, 0},
        // Right ascension is reported modulo 24 hours.
        {0.0, 24.0, 0, 0},
        {0.0, 23.999999999, 0, 0},                  // rounds to a full circle
        {0.0, 24 - 0.5 * unitRA, 0, 0},             // 2^32 - 0.5 ties to the even 2^32
        {0.0, 24 - 1.5 * unitRA, 0, 4294967294u},
        {0.0, 24 - unitRA, 0, 4294967295u},
        {0.0, -1e-10, 0, 0},                        // rounds to zero units
        {0.0, -unitRA, 0, 4294967295u},             // just under 24 h
        {0.0, -1e-8, 0, 4294967294u},
        {0.0, -12.0, 0, 2147483648u},
        {0.0, 36.0, 0, 2147483648u},
        {0.0, 47.999999999, 0, 0},
    };
    for (const auto& c : cases) {
        const TPacketToStellarium p = EncodePositionReport(c.decDegrees, c.raHours);
        EXPECT_EQ(+p.Dec, c.dec) << "dec " << c.decDegrees;
        EXPECT_EQ(+p.RA, c.ra) << "ra " << c.raHours;
        EXPECT_EQ(+p.Length, 24);
        EXPECT_EQ(+p.PacketType, 0);
        EXPECT_EQ(+p.Time, 0);
        EXPECT_EQ(+p.Status, 0u);
    }
}

TEST(PacketCodec, OutOfRangeDeclinationAndNonFiniteValuesRaise) {
    const double unitDec = 90 * std::ldexp(1.0, -30);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // 180 degrees would be 2^31 units, one past INT32_MAX, and 180 less half a unit ties to that
    // even value; -180 less 0.6 units rounds below INT32_MIN.
    const double badDec[] = {180.0, 180 - 0.5 * unitDec, -180 - 0.6 * unitDec, 1e300, nan, inf, -inf};
    for (double d : badDec) EXPECT_THROW(EncodePositionReport(d, 0.0), ERangeError) << d;
    const double badRA[] = {nan, inf, -inf};
    for (double r : badRA) EXPECT_THROW(EncodePositionReport(0.0, r), ERangeError) << r;
    // Every finite right ascension a driver could report is encoded.
    for (double r = -24.0; r < 48.0; r += 0.37) EXPECT_NO_THROW(EncodePositionReport(0.0, r)) << r;
}

// Decoding is exact, so a decoded goto encodes back to the very same fields.
TEST(PacketCodec, DecodedFieldsEncodeBackUnchanged) {
    // Seeded so the random pairs are the same on every run.
    std::mt19937 rng(20161226);
    // Zero, one and the ends of each range are checked before the random values.
    const uint32_t fixedRA[] = {0, 1, 0x80000000u, 0xFFFFFFFFu};
    const int32_t fixedDec[] = {0, -1, 1, INT32_MIN, INT32_MAX};
    for (uint32_t ra : fixedRA) {
        for (int32_t dec : fixedDec) {
            const TPacketToStellarium p = EncodePositionReport(PacketDecToDegrees(dec), PacketRAToHours(ra));
            EXPECT_EQ(+p.RA, ra);
            EXPECT_EQ(+p.Dec, dec);
        }
    }
    for (int i = 0; i < 20000; ++i) {
        const uint32_t ra = rng();
        const int32_t dec = static_cast<int32_t>(rng());
        const TPacketToStellarium p = EncodePositionReport(PacketDecToDegrees(dec), PacketRAToHours(ra));
        ASSERT_EQ(+p.RA, ra);
        ASSERT_EQ(+p.Dec, dec);
        // Decoding is exact scaling by a power of two: ra*24/2^32 hours and dec*180/2^31 degrees.
        ASSERT_EQ(PacketRAToHours(ra), std::ldexp(static_cast<double>(ra) * 24, -32));
        ASSERT_EQ(PacketDecToDegrees(dec), std::ldexp(static_cast<double>(dec) * 180, -31));
    }
}

}  // namespace
