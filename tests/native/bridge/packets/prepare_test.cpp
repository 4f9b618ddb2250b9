/*
 * Checks how goto reads are decoded against a fake ASCOM telescope, and how position reports are
 * sent. DecodeGotoPacket accepts only a 20-byte read with packet type 0. Before decoding it makes
 * sure the mount tracks: it writes Tracking only when tracking is off and can be set, and
 * otherwise shows a dialog and clears the ok flag; a driver error goes to a system message box
 * instead. The fixture installs fake platform, dialog and automation services and sets the global
 * colours the dialogs use, restoring them afterwards.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/Main.h"
#include "bridge/Ascom.h"
#include "bridge/Automation.h"
#include "bridge/MainPackets.h"
#include "bridge/Packets.h"
#include "common/Datamodule.h"
#include "dialogs/MessageDialog.h"
#include "support/FakeAutomation.h"
#include "support/FakeMsgDlg.h"
#include "support/FakePlatform.h"
#include "toolkit/Exceptions.h"

namespace {

// Any member access that names Tracking, read or write.
bool TouchedTracking(const support::Journal& log) {
    // A plain substring search over every journal entry.
    for (const auto& entry : log)
        if (entry.find(L"Tracking") != std::wstring::npos) return true;
    return false;
}

// Builds a goto packet field by field, low byte first: length, type, a fixed time value, right
// ascension, then declination as its two's-complement bits.
std::string GotoPacket(uint16_t type, uint32_t ra, int32_t dec, uint16_t length = 20) {
    std::string s;
    auto put = [&s](uint64_t v, int n) {
        for (int i = 0; i < n; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    put(length, 2);
    put(type, 2);
    put(0x0123456789ABCDEFULL, 8);
    put(ra, 4);
    put(static_cast<uint32_t>(dec), 4);
    return s;
}

// The sentinel values show whether the decoder wrote an output, and ok starts true so that a
// rejection must clear it.
struct Decoded {
    std::string sDec = "untouched", sRA = "untouched";
    double fDec = -1, fRA = -1;
    bool ok = true;
};

class PreparePacketTest : public ::testing::Test {
protected:
    // The global colours are saved and replaced so the dialog checks can tell which colours were
    // used, and TearDown puts them back.
    void SetUp() override {
        oldFontTag = Globals.uHTMLfontColour;
        oldBackground = Globals.uCurrentBackgroundColour;
        oldFont = Globals.uCurrentFontColour;
        Globals.uHTMLfontColour = L"<font color=red>";
        Globals.uCurrentBackgroundColour = 0x123456;
        Globals.uCurrentFontColour = 0x0000FF;
        // A mount driver with the properties tracking needs.
        driver_.props = {{L"Connected", true}, {L"Tracking", false}, {L"CanSetTracking", true}};
        // The same name is registered with the factory through driver_, and its log is cleared
        // afterwards so calls made during construction do not count.
        scope = std::make_unique<TAscomTelescope>(L"Fake.Telescope", true);
        driver().log.clear();
    }
    void TearDown() override {
        // The telescope is released while the fakes and the installed services still exist.
        scope.reset();
        Globals.uHTMLfontColour = oldFontTag;
        Globals.uCurrentBackgroundColour = oldBackground;
        Globals.uCurrentFontColour = oldFont;
    }
    support::FakeAutomationObject& driver() { return driver_; }
    Decoded Decode(const std::string& data) {
        Decoded d;
        DecodeGotoPacket(scope.get(), data, d.sDec, d.sRA, d.fDec, d.fRA, d.ok);
        return d;
    }

    support::FakePlatform platform;
    support::FakeMsgDlg messages;
    support::FakeAutomation factory;
    std::unique_ptr<TAscomTelescope> scope;

private:
    // Members are built in declaration order, so factory, declared earlier, already exists when
    // driver_ is taken from it.
    support::FakeAutomationObject& driver_ = factory.Add(L"Fake.Telescope");
    support::ScopedPlatform installPlatform_{platform};
    support::ScopedMsgDlg installMessages_{messages};
    support::ScopedAutomation installFactory_{factory};
    std::wstring oldFontTag;
    TColor oldBackground = 0, oldFont = 0;
};

struct DecodeCase {
    uint32_t ra;
    int32_t dec;
    double hours;
    double degrees;
    const char* raText;
    const char* decText;
};

TEST_F(PreparePacketTest, DecodesGotoPackets) {
    // 0x80000000 is 12 hours and 0x20000000 is 45 degrees. Dec -1 is -180/2^31 degrees, about
    // -8.4e-8, which prints as -00 degrees, and 0x7FFFFFFF prints as 180 after rounding.
    const DecodeCase cases[] = {
        {0x80000000u, 0x20000000, 12.0, 45.0, "12:00:00", "45\xB0" "00:00"},
        {0xFFFFFFFFu, 0, 23.999999994412065, 0.0, "23:59:59", "00\xB0" "00:00"},
        {0x12345678u, -0x20000000, 1.7066666632890701, -45.0, "01:42:23", "-45\xB0" "00:00"},
        {0, -1, 0.0, -8.381903171539307e-08, "00:00:00", "-00\xB0" "00:00"},
        {0, 0x7FFFFFFF, 0.0, 179.99999991618097, "00:00:00", "180\xB0" "00:00"},
        {0, INT32_MIN, 0.0, -180.0, "00:00:00", "-180\xB0" "00:00"},
        {0x40000000u, 0x40000000, 6.0, 90.0, "06:00:00", "90\xB0" "00:00"},
    };
    for (const auto& c : cases) {
        const Decoded d = Decode(GotoPacket(0, c.ra, c.dec));
        EXPECT_TRUE(d.ok) << std::hex << c.ra << " " << c.dec;
        EXPECT_EQ(d.fRA, c.hours) << std::hex << c.ra;
        EXPECT_EQ(d.fDec, c.degrees) << std::hex << c.dec;
        EXPECT_EQ(d.sRA, c.raText);
        EXPECT_EQ(d.sDec, c.decText);
    }
    // The Length field is not examined.
    EXPECT_TRUE(Decode(GotoPacket(0, 0, 0, 0xFFFF)).ok);
    // Accepted packets produce no debug line, box or dialog.
    EXPECT_TRUE(platform.debugLines.empty());
    EXPECT_TRUE(platform.boxes.empty());
    EXPECT_TRUE(messages.shown.empty());
}

// Empty, short, one-byte-long and doubled reads each log only Unexpected packet size, and the
// driver log stays empty.
TEST_F(PreparePacketTest, RejectsReadsOfAnyOtherSizeWithoutTouchingTheMount) {
    const std::string good = GotoPacket(0, 0x80000000u, 0x20000000);
    const std::string reads[] = {"", good.substr(0, 19), good + "x", good + good};
    for (const auto& data : reads) {
        platform.debugLines.clear();
        const Decoded d = Decode(data);
        EXPECT_FALSE(d.ok) << data.size();
        EXPECT_EQ(platform.debugLines, std::vector<std::wstring>{L"Unexpected packet size"}) << data.size();
    }
    EXPECT_TRUE(driver().log.empty());
    EXPECT_TRUE(messages.shown.empty());
}

// Type 1 is turned away before the Tracking property is read or written.
TEST_F(PreparePacketTest, RejectsUnknownPacketTypesBeforeTracking) {
    const Decoded d = Decode(GotoPacket(1, 0x80000000u, 0x20000000));
    EXPECT_FALSE(d.ok);
    EXPECT_EQ(platform.debugLines, std::vector<std::wstring>{L"Unknown packet type"});
    EXPECT_FALSE(TouchedTracking(driver().log));
    EXPECT_TRUE(platform.boxes.empty());
}

struct TrackingCase {
    bool trackingBefore;
    bool canSetTracking;
    bool expectWrite;
    bool expectOK;
};

TEST_F(PreparePacketTest, SwitchesTrackingOnOrTellsTheUserItCannot) {
    const TrackingCase cases[] = {
        {true, true, false, true},    // already tracking: left alone
        {false, true, true, true},    // switched on, then decoded
        {false, false, false, false}, // refused: nothing decoded
    };
    for (const auto& c : cases) {
        driver().props[L"Tracking"] = c.trackingBefore;
        driver().props[L"CanSetTracking"] = c.canSetTracking;
        driver().log.clear();
        messages.shown.clear();
        const Decoded d = Decode(GotoPacket(0, 0x80000000u, 0x20000000));
        bool wrote = false;
        // rfind at position 0 is a prefix test.
        for (const auto& entry : driver().log) wrote = wrote || entry.rfind(L"PUT Tracking ", 0) == 0;
        EXPECT_EQ(wrote, c.expectWrite) << c.trackingBefore << c.canSetTracking;
        EXPECT_EQ(d.ok, c.expectOK) << c.trackingBefore << c.canSetTracking;
        EXPECT_EQ(messages.shown.size(), c.expectOK ? 0u : 1u);
        if (!c.expectOK) {
            EXPECT_EQ(d.sRA, "untouched");
        }
    }
    // Only the refused case shows a dialog, so exactly one is left here, and its fields show the
    // fixture's colours in use.
    ASSERT_EQ(messages.shown.size(), 1u);
    const MsgDlgRequest& m = messages.shown[0];
    EXPECT_EQ(m.msg, L"<font color=red>Unable to enable tracking on the telescope. <br>"
                     L"Slewing cannot be performed if the telescope is parked <br>"
                     L"and/or the sidereal drive is disabled.</font>");
    EXPECT_EQ(m.caption, L"Scope Control Error");
    EXPECT_EQ(m.width, 400);
    EXPECT_EQ(m.options, dlBUTTON_OK);
    EXPECT_EQ(m.defaultOption, dlBUTTON_OK);
    EXPECT_TRUE(m.useTimer);
    EXPECT_EQ(m.frmBackground, 0x123456);
    EXPECT_EQ(m.htmlBackground, 0x123456);
    EXPECT_EQ(m.secondary, 0x123456);
    EXPECT_EQ(m.btnFont, 0x0000FF);
    EXPECT_TRUE(platform.boxes.empty());
}

// A failing write to Tracking is reported in a platform message box rather than the HTML dialog,
// and the packet is rejected.
TEST_F(PreparePacketTest, DriverErrorWhileSwitchingTrackingShowsTheSystemBox) {
    driver().Fail(L"PUT Tracking", EOleException(L"Mount is parked"));
    const Decoded d = Decode(GotoPacket(0, 0x80000000u, 0x20000000));
    EXPECT_FALSE(d.ok);
    ASSERT_EQ(platform.boxes.size(), 1u);
    EXPECT_EQ(platform.boxes[0].text, L"ASCOM telescope driver error.\r\nError Message: Mount is parked");
    EXPECT_EQ(platform.boxes[0].caption, L"Scope Control Error");
    EXPECT_EQ(platform.boxes[0].flags, 0x00051030u);
    EXPECT_TRUE(messages.shown.empty());

    // Without any telescope object the error is reported the same way instead of crashing.
    platform.boxes.clear();
    bool ok = true;
    std::string sDec, sRA;
    double fDec = 0, fRA = 0;
    // A null telescope takes the same error path.
    DecodeGotoPacket(nullptr, GotoPacket(0, 0, 0), sDec, sRA, fDec, fRA, ok);
    EXPECT_FALSE(ok);
    ASSERT_EQ(platform.boxes.size(), 1u);
    EXPECT_EQ(platform.boxes[0].text.rfind(L"ASCOM telescope driver error.\r\nError Message: ", 0), 0u);
}

// Random reads of every length up to 64 bytes: only 20-byte goto packets are ever accepted.
TEST_F(PreparePacketTest, FuzzedReadsAreRejectedUnlessTwentyByteGotos) {
    // Tracking is preset on, so accepted packets need no write.
    driver().props[L"Tracking"] = true;
    std::mt19937 rng(351);
    int accepted = 0;
    for (size_t length = 0; length <= 64; ++length) {
        for (int round = 0; round < 200; ++round) {
            std::string data(length, '\0');
            for (auto& ch : data) ch = static_cast<char>(rng() & 0xFF);
            // Other reads count as gotos only if their random type bytes happen to be zero, so
            // isGoto is worked out from the data itself.
            if (length == 20 && round % 2 == 0) data[2] = data[3] = '\0';  // half of them gotos
            const bool isGoto = length == 20 && data[2] == '\0' && data[3] == '\0';
            const Decoded d = Decode(data);
            ASSERT_EQ(d.ok, isGoto) << "length " << length << " round " << round;
            if (d.ok) {
                ++accepted;
                const TPacketFromStellarium p = PacketFromStellariumBytes(data);
                ASSERT_EQ(d.fRA, PacketRAToHours(p.RA));
                ASSERT_EQ(d.fDec, PacketDecToDegrees(p.Dec));
                ASSERT_FALSE(d.sRA.empty());
                ASSERT_FALSE(d.sDec.empty());
            }
        }
    }
    // The 100 forced rounds alone reach this count.
    EXPECT_GE(accepted, 100);
    EXPECT_TRUE(platform.boxes.empty());
}

// Keeps each buffer passed to SendBuf and returns answer, so any return value can be tried.
class RecordingSocket : public tk::ClientSocket {
public:
    std::vector<std::string> sends;
    int answer = 0;
    int ReceiveLength() override { return 0; }
    int ReceiveBuf(void*, int) override { return 0; }
    int SendBuf(const void* buf, int count) override {
        sends.emplace_back(static_cast<const char*>(buf), static_cast<size_t>(count));
        return answer;
    }
    std::wstring RemoteAddress() override { return L"127.0.0.1"; }
    bool Connected() const override { return true; }
};

TEST(SendPacket, PutsTheWholeReportInOneCallAndIgnoresTheCount) {
    const TPacketToStellarium report = EncodePositionReport(45.0, 12.0);
    // A full count, zero, an error and a short count all give one call with the full 24 bytes, and
    // no retry.
    for (int answer : {24, 0, -1, 7}) {
        RecordingSocket socket;
        socket.answer = answer;
        SendPacket(socket, report);
        ASSERT_EQ(socket.sends.size(), 1u) << answer;
        EXPECT_EQ(socket.sends[0], PacketToStellariumBytes(report));
        EXPECT_EQ(socket.sends[0].size(), 24u);
    }
}

}  // namespace
