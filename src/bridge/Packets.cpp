#include "bridge/Packets.h"

#include <cmath>

#include "toolkit/Exceptions.h"

namespace {

// Single-precision scale factors; each is a power of two times a short fraction, so the
// products with a 32-bit field are exact in double precision.
constexpr float kHoursPerRAUnit = 0x1.8p-28f;      // 24 / 2^32
constexpr float kDegreesPerDecUnit = 0x1.68p-24f;  // 180 / 2^31
constexpr float kDecDivisor = 90.0f;
constexpr float kDecUnitsPer90 = 1073741824.0f;  // 2^30
constexpr float kRADivisor = 12.0f;
constexpr float kRAUnitsPer12 = 2147483648.0f;  // 2^31
constexpr long double kFullCircleUnits = 4294967296.0L;  // 2^32

[[noreturn]] void RaiseRangeError() {
    throw ERangeError(L"Range check error");
}

uint64_t ReadLE(const std::string& bytes, size_t offset, size_t size) {
    uint64_t v = 0;
    for (size_t i = 0; i < size; ++i) v |= static_cast<uint64_t>(static_cast<unsigned char>(bytes[offset + i])) << (8 * i);
    return v;
}

void WriteLE(std::string& out, uint64_t v, size_t size) {
    for (size_t i = 0; i < size; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

}  // namespace

TPacketFromStellarium PacketFromStellariumBytes(const std::string& bytes) {
    if (bytes.size() < sizeof(TPacketFromStellarium)) RaiseRangeError();
    TPacketFromStellarium p;
    p.Length = static_cast<uint16_t>(ReadLE(bytes, 0, 2));
    p.PacketType = static_cast<uint16_t>(ReadLE(bytes, 2, 2));
    p.Time = static_cast<int64_t>(ReadLE(bytes, 4, 8));
    p.RA = static_cast<uint32_t>(ReadLE(bytes, 12, 4));
    p.Dec = static_cast<int32_t>(static_cast<uint32_t>(ReadLE(bytes, 16, 4)));
    return p;
}

std::string PacketToStellariumBytes(const TPacketToStellarium& packet) {
    std::string out;
    out.reserve(sizeof(TPacketToStellarium));
    WriteLE(out, packet.Length, 2);
    WriteLE(out, packet.PacketType, 2);
    WriteLE(out, static_cast<uint64_t>(packet.Time), 8);
    WriteLE(out, packet.RA, 4);
    WriteLE(out, static_cast<uint32_t>(packet.Dec), 4);
    WriteLE(out, packet.Status, 4);
    return out;
}

double PacketRAToHours(uint32_t RA) {
    return static_cast<double>(RA) * kHoursPerRAUnit;
}

double PacketDecToDegrees(int32_t Dec) {
    return static_cast<double>(Dec) * kDegreesPerDecUnit;
}

// The quotients are formed in extended precision and rounded to the nearest unit, ties to even.
TPacketToStellarium EncodePositionReport(double decDegrees, double raHours) {
    const long double dec = std::nearbyint(static_cast<long double>(decDegrees) / kDecDivisor * kDecUnitsPer90);
    if (!(dec >= -2147483648.0L && dec <= 2147483647.0L)) RaiseRangeError();

    const long double ra = std::nearbyint(static_cast<long double>(raHours) / kRADivisor * kRAUnitsPer12);
    if (!std::isfinite(ra)) RaiseRangeError();
    // Right ascension is an angle on a circle: 24 h is 0 h, and a driver's slightly negative
    // reading just after 0 h is just under 24 h. fmod is exact, so the unit count stays exact.
    long double wrapped = std::fmod(ra, kFullCircleUnits);
    if (wrapped < 0) wrapped += kFullCircleUnits;

    TPacketToStellarium p;
    p.Length = 24;
    p.PacketType = 0;
    p.Time = 0;
    p.RA = static_cast<uint32_t>(wrapped);
    p.Dec = static_cast<int32_t>(dec);
    p.Status = 0;
    return p;
}
