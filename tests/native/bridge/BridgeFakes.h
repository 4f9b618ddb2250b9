#pragma once
// Stand-ins for everything around the bridge (the mount driver, the message dialog, the platform's
// sounds and boxes, the window search) and a fixture with the main window built headless, a
// telescope object and the three ports listening. Every fake writes into one journal, so a test
// can check the order in which things reached the outside.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Main.h"
#include "bridge/Ascom.h"
#include "bridge/Automation.h"
#include "common/Datamodule.h"
#include "stellarium_process/ProcessApi.h"
#include "support/FakeAutomation.h"
#include "support/FakeMsgDlg.h"
#include "support/FakePlatform.h"
#include "support/FakeProcessApi.h"
#include "support/FakeSocketEngine.h"
#include "support/Scoped.h"
#include "toolkit/Exceptions.h"

namespace bridge_test {

using support::Journal;

// The status line of a command whose port is closed.
inline const wchar_t* const kDisabled[3] = {L"Slew control disabled (NOT listening for slew)",
                                            L"Sync control disabled (NOT listening for sync) ",
                                            L"Cancel control disabled (NOT listening for cancel)"};

// A mount driver whose state is its property table: a slew starts slewing until the test ends it,
// a sync moves it, an abort stops it.
inline support::FakeAutomationObject& ScriptMount(support::FakeAutomationObject& mount) {
    mount.props = {{L"Connected", false},    {L"CanSlewAsync", true},  {L"CanSync", true},
                   {L"Slewing", false},      {L"Tracking", true},      {L"CanSetTracking", true},
                   {L"AtPark", false},       {L"RightAscension", 0.0}, {L"Declination", 0.0}};
    using Args = std::vector<TVariant>;
    mount.methods[L"SlewToCoordinatesAsync"] = [](support::FakeAutomationObject& m, const Args&) {
        m.props[L"Slewing"] = true;
        return TVariant{};
    };
    mount.methods[L"SyncToCoordinates"] = [](support::FakeAutomationObject& m, const Args& args) {
        m.props[L"RightAscension"] = VariantToDouble(args.at(0));
        m.props[L"Declination"] = VariantToDouble(args.at(1));
        return TVariant{};
    };
    mount.methods[L"AbortSlew"] = [](support::FakeAutomationObject& m, const Args&) {
        m.props[L"Slewing"] = false;
        return TVariant{};
    };
    return mount;
}

constexpr const wchar_t* kDriverId = L"Fake.Telescope";
constexpr std::uintptr_t kStellariumWindow = 100;
constexpr std::uintptr_t kDriverWindow = 200;

// A 20-byte goto packet.
inline std::string Goto(uint32_t ra, int32_t dec, uint16_t type = 0) {
    std::string p(20, '\0');
    p[0] = 20;
    p[2] = static_cast<char>(type & 0xFF);
    p[3] = static_cast<char>(type >> 8);
    for (int i = 0; i < 4; ++i) {
        p[12 + i] = static_cast<char>((ra >> (8 * i)) & 0xFF);
        p[16 + i] = static_cast<char>((static_cast<uint32_t>(dec) >> (8 * i)) & 0xFF);
    }
    return p;
}

// Everything outside the bridge but the sockets: the platform, the message dialog, the mount
// driver and its chooser, and the window search, all writing into one journal and installed for
// the lifetime of this object.
struct BridgeOutside {
    BridgeOutside() {
        platform.hostName = L"obs-pc";
        chooser.results[L"Choose"] = std::wstring();
    }

    support::JournalPtr sharedJournal = std::make_shared<Journal>();
    Journal& journal = *sharedJournal;
    support::FakePlatform platform{sharedJournal};
    support::FakeMsgDlg messages{sharedJournal};
    support::FakeAutomation factory{sharedJournal};
    // The mount keeps its state across connects; the chooser answers "no choice" until told otherwise.
    support::FakeAutomationObject& mount = ScriptMount(factory.Add(kDriverId));
    support::FakeAutomationObject& chooser = factory.Add(L"DriverHelper.Chooser");
    // Top-level windows by title, for focusing Stellarium and minimising the driver's window.
    support::FakeProcessApi processes{sharedJournal};

private:
    support::ScopedPlatform installPlatform_{platform};
    support::ScopedMsgDlg installMessages_{messages};
    support::ScopedAutomation installFactory_{factory};
    support::ScopedProcessApi installProcesses_{processes};
};

class BridgeTest : public ::testing::Test, public BridgeOutside {
protected:
    void SetUp() override {
        Globals.uBeepEnabled = true;
        Globals.uHTMLfontColour = L"<font color=black>";
        Globals.uCurrentBackgroundColour = 0x123456;
        Globals.uCurrentFontColour = 0x0000FF;
        Globals.uStellariumVersion = L"0.15.1";
        Globals.uWordOne = L"fake";
        Globals.uWordTwo = L"";
        processes.windows = {{kStellariumWindow, L"Stellarium 0.15.1"}, {kDriverWindow, L"Fake Telescope Driver"}};

        form = std::make_unique<TformMain>();
        // Exceptions that leave an event handler reach the test instead of the program's handler.
        tk::Application::Instance().onException = nullptr;
        f().edtMountID.SetText(kDriverId);
        f().editPortSlew.SetValue(10001);
        f().editPortSync.SetValue(10003);
        f().editPortCancel.SetValue(10005);
        f().cmbSlewPrimaryKey.SetText(L"1");
        f().cmbSyncPrimaryKey.SetText(L"3");
        f().cmbCancelPrimaryKey.SetText(L"5");
        f().Bridge.ActivateAllPorts();
        f().Bridge.TestSeam().AscomTelescope = std::make_unique<TAscomTelescope>(kDriverId, false);
        Clear();
    }

    void TearDown() override {
        form.reset();
        Globals.uBeepEnabled = false;
    }

    TformMain& f() { return *form; }
    support::FakeAutomationObject& scope() { return mount; }

    void Clear() {
        journal.clear();
        platform.beeps.clear();
        platform.debugLines.clear();
        platform.shownMessages.clear();
        messages.shown.clear();
    }

    // Connects the mount as the user does, then forgets what that showed.
    void ConnectMount() {
        f().cbConnect.SetChecked(true);
        ASSERT_TRUE(scope().Bool(L"Connected"));
        Clear();
    }

    // A Stellarium client on a port.
    std::shared_ptr<support::FakeClient> Client(tk::ServerSocket& s, const std::wstring& address = L"127.0.0.1") {
        auto c = sockets.Accept(s, address);
        Clear();
        return c;
    }

    support::FakeSocketEngine sockets;

private:
    support::ScopedSocketEngine installSockets_{sockets};

protected:
    std::unique_ptr<TformMain> form;
};

}  // namespace bridge_test
