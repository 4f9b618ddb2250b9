// The main window's port handlers on the Winsock engine, with Stellarium stood in for by real TCP
// clients on 127.0.0.1 and the mount by the scripted driver of the native tests.
#include <winsock2.h>
#include <windows.h>

#include "WinTcp.h"
#include "native/bridge/BridgeFakes.h"
#include "support/PortClaim.h"
#include "toolkit/win32/WinSockEngine.h"

namespace bridge_test {
namespace {

using namespace wintcp;

class BridgeOverTcp : public ::testing::Test, public BridgeOutside {
protected:
    void SetUp() override {
        WSADATA d;
        // WSAStartup must come before any socket is made here, and TearDown's WSACleanup balances
        // it. Its result is not checked.
        WSAStartup(MAKEWORD(2, 2), &d);
        Globals.uBeepEnabled = true;
        Globals.uHTMLfontColour = L"<font color=black>";

        form = std::make_unique<TformMain>();
        // Exceptions from window handlers are collected rather than allowed to escape the pump, so
        // each test can assert that none happened.
        tk::Application::Instance().onException = [this](tk::Control*, const std::exception& e) {
            exceptions.push_back(ExceptionMessage(e));
        };
        TformMain& f = *form;
        // The port edits take 10000 to 10100 only, and other runs of the tests may use some.
        ASSERT_TRUE(ports.ClaimAny()) << "no three free ports in 10000..10100";
        slewPort = ports.Ports().slew;
        syncPort = ports.Ports().sync;
        cancelPort = ports.Ports().cancel;
        // Each port goes both into its edit and into its listener, so the window's settings and
        // the open sockets agree.
        f.editPortSlew.SetValue(slewPort);
        f.editPortSync.SetValue(syncPort);
        f.editPortCancel.SetValue(cancelPort);
        f.ServerSocketSlew.SetPort(slewPort);
        f.ServerSocketSync.SetPort(syncPort);
        f.ServerSocketCancel.SetPort(cancelPort);
        f.cmbSlewPrimaryKey.SetText(L"1");
        // This must come after the three SetPort calls, or the listeners would open on whatever
        // ports they held before.
        f.Bridge.ActivateAllPorts();

        // The scripted driver is placed through the seam before the connect box is checked.
        // Connecting with kDriverId then reaches the fake mount rather than a real ASCOM driver.
        f.Bridge.TestSeam().AscomTelescope = std::make_unique<TAscomTelescope>(kDriverId, false);
        f.edtMountID.SetText(kDriverId);
        f.cbConnect.SetChecked(true);
        ASSERT_TRUE(mount.Bool(L"Connected"));
    }

    void TearDown() override {
        // The window and its sockets go before WSACleanup, so their sockets close while Winsock is
        // still started.
        form.reset();
        Globals.uBeepEnabled = false;
        WSACleanup();
    }

    // Matches a whole line of the scripted mount's journal exactly; a line that merely contains
    // the text does not count.
    bool Journalled(const std::wstring& line) const {
        return std::find(journal.begin(), journal.end(), line) != journal.end();
    }

    // Members are built in order and destroyed in reverse. The engine and its installation
    // therefore outlive the form and the claimed ports.
    tk::WinSockEngine engine;
    support::ScopedSocketEngine installEngine_{engine};
    std::unique_ptr<TformMain> form;
    std::vector<std::wstring> exceptions;
    support::ClaimedPorts ports;
    int slewPort = 0, syncPort = 0, cancelPort = 0;
};

TEST_F(BridgeOverTcp, AGotoSlewsTheMountAndThePositionComesBack) {
    TformMain& f = *form;
    Client c(slewPort);
    // "Ctrl 1" in the status text follows from the primary key set to "1" in SetUp.
    ASSERT_TRUE(PumpUntil([&] { return f.Bridge.IsStellariumConnected(); }));
    EXPECT_EQ(f.esbarServerSlew.Text(), L"Ctrl 1: Slew:   connected to localhost  Port: " + std::to_wstring(slewPort));

    c.Send(Goto(0x80000000u, 0x20000000));
    ASSERT_TRUE(PumpUntil([&] { return Journalled(L"CALL SlewToCoordinatesAsync 12 45"); }));
    // While a goto is under way Timer2 runs and Timer1 is off.
    EXPECT_TRUE(f.Timer2.Enabled());
    EXPECT_FALSE(f.Timer1.Enabled());

    // The position is set on the mount and Timer2 is ticked by hand, so the report goes out
    // without waiting for the timer.
    mount.props[L"RightAscension"] = 6.0;
    mount.props[L"Declination"] = -90.0;
    f.Timer2.Tick();
    const std::string report = c.ReceiveBytes(24);
    EXPECT_EQ(report, std::string("\x18\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x40\x00\x00\x00\xC0"
                                  "\x00\x00\x00\x00",
                                  24));
    EXPECT_TRUE(exceptions.empty());
}

TEST_F(BridgeOverTcp, AResetRestartsThePortAndTheNextClientIsServed) {
    TformMain& f = *form;
    // This client connects first and stays open across the other client's reset.
    Client other(slewPort);
    {
        Client leaving(slewPort);
        ASSERT_TRUE(PumpUntil([&] { return f.ServerSocketSlew.ActiveConnections() == 2; }));
        // An abortive close, so the server sees an error rather than an orderly disconnect.
        leaving.Reset();
    }
    // The recorded beep is the sign that the reset has been handled.
    ASSERT_TRUE(PumpUntil([&] { return !platform.beeps.empty() && platform.beeps.back() == 16; }));
    EXPECT_TRUE(exceptions.empty());
    EXPECT_TRUE(f.ServerSocketSlew.Active());
    EXPECT_EQ(f.esbarServerSlew.Text(), L"Socket: waiting for slew connection...");
    // Restarting the listener closes every connection on it, including this one.
    EXPECT_LE(other.Receive(), 0);  // dropped with the listener

    Client next(slewPort);
    ASSERT_TRUE(PumpUntil([&] { return f.Bridge.IsStellariumConnected(); }));
    // A Timer1 tick sends one report to the newly connected client.
    f.Timer1.Tick();
    EXPECT_EQ(next.ReceiveBytes(24).size(), 24u);
}

}  // namespace
}  // namespace bridge_test
