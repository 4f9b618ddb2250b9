#pragma once
// The wire records of Stellarium's telescope-control protocol: 20-byte goto packets arrive on the
// slew and sync ports, 24-byte position reports go back to the slew port's first client. Both
// are little-endian with their fields packed.
//
// Right ascension: the full unsigned 32-bit range is 24 hours. Declination: signed, 2^31 units are
// 180 degrees (so +-2^30 is +-90 degrees).
#include <cstdint>
#include <string>

#pragma pack(push, 1)
struct TPacketFromStellarium {
    uint16_t Length = 0;      // not examined: the received byte count is tested instead
    uint16_t PacketType = 0;  // 0 = goto; anything else is rejected
    int64_t Time = 0;         // not examined
    uint32_t RA = 0;
    int32_t Dec = 0;
};

struct TPacketToStellarium {
    uint16_t Length = 24;
    uint16_t PacketType = 0;
    int64_t Time = 0;
    uint32_t RA = 0;
    int32_t Dec = 0;
    uint32_t Status = 0;
};
#pragma pack(pop)

static_assert(sizeof(TPacketFromStellarium) == 20, "goto packets are 20 bytes on the wire");
static_assert(sizeof(TPacketToStellarium) == 24, "position reports are 24 bytes on the wire");

// Reads a goto packet from the first 20 bytes of bytes; raises ERangeError when there are fewer.
TPacketFromStellarium PacketFromStellariumBytes(const std::string& bytes);
// The 24 bytes of a report in field order, each field low byte first.
std::string PacketToStellariumBytes(const TPacketToStellarium& packet);

// Exact conversions of the goto packet's fields.
double PacketRAToHours(uint32_t RA);
double PacketDecToDegrees(int32_t Dec);

// The report for the mount's position. The declination is converted (and checked) first: outside
// -180 .. +180 degrees (exclusive at the top) it raises ERangeError. Right ascension wraps modulo
// 24 hours, so 24.0 h and anything that rounds to a full circle report as 0, and a slightly
// negative value as just under 24 h; only NaN and infinities raise ERangeError.
TPacketToStellarium EncodePositionReport(double decDegrees, double raHours);
