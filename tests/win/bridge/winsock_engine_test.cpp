// The Winsock engine against real TCP clients on 127.0.0.1. The engine's notifications arrive as
// messages on its message-only window; the tests pump this thread's queue while they wait.
#include <winsock2.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "support/FakeSocketEngine.h"
#include "toolkit/Exceptions.h"
#include "toolkit/Form.h"
#include "toolkit/ServerSocket.h"
#include "toolkit/win32/WinSockEngine.h"
#include "WinTcp.h"

namespace {

using namespace wintcp;

// Gives a listening ServerSocket whose handlers record accepts, received bytes, disconnects,
// errors and raised exceptions into the fields below.
class WinSockEngineTest : public ::testing::Test {
protected:
    // The kind and the code as the handler received them, before clearErrors may zero the code.
    struct ErrorSeen {
        tk::TErrorEvent kind;
        int code;
    };

    void SetUp() override {
        WSADATA d;
        WSAStartup(MAKEWORD(2, 2), &d);
        port = FreePort();
        server.SetPort(port);
        server.onAccept = [this](tk::ClientSocket& c) { addresses.push_back(c.RemoteAddress()); };
        server.onClientRead = [this](tk::ClientSocket& c) {
            ++reads;
            // Takes exactly the pending byte count. A non-positive result from ReceiveBuf appends
            // nothing.
            std::string buf(static_cast<size_t>(c.ReceiveLength()), '\0');
            int n = c.ReceiveBuf(buf.data(), static_cast<int>(buf.size()));
            received.append(buf.data(), n > 0 ? static_cast<size_t>(n) : 0u);
        };
        server.onClientDisconnect = [this](tk::ClientSocket&) { ++disconnects; };
        // The code is passed by reference. Leaving it non-zero makes the error reach the
        // application handler as an exception; setting it to 0 suppresses that.
        server.onClientError = [this](tk::ClientSocket&, tk::TErrorEvent kind, int& code) {
            errors.push_back({kind, code});
            if (clearErrors) code = 0;
        };
        tk::Application::Instance().onException = [this](tk::Control*, const std::exception& e) {
            exceptions.push_back(ExceptionMessage(e));
        };
        server.Open();
    }

    void TearDown() override {
        // The handler captures this fixture, so it is cleared before the fixture goes away.
        server.Close();
        tk::Application::Instance().onException = nullptr;
        WSACleanup();
    }

    // The accept count runs over the whole test, so callers pass cumulative totals.
    bool AcceptedCount(size_t n) {
        return PumpUntil([&] { return addresses.size() >= n; });
    }

    tk::WinSockEngine engine;
    // Declared before server, so the engine is installed before the listener is built and removed
    // only after it is destroyed.
    support::ScopedSocketEngine installEngine_{engine};
    tk::ServerSocket server{L"ServerSocketTest"};
    int port = 0;
    std::vector<std::wstring> addresses;
    std::string received;
    int reads = 0;
    int disconnects = 0;
    std::vector<ErrorSeen> errors;
    bool clearErrors = false;
    std::vector<std::wstring> exceptions;
};

TEST_F(WinSockEngineTest, AcceptsReadsExactBytesAndReportsTheDisconnect) {
    Client c(port);
    ASSERT_TRUE(c.connected());
    ASSERT_TRUE(AcceptedCount(1));
    EXPECT_EQ(addresses[0], L"127.0.0.1");
    EXPECT_EQ(server.ActiveConnections(), 1);

    // The length is given explicitly so the embedded zero bytes are kept in the string.
    const std::string packet("\x14\x00\x00\x00\xff\x01\x02\x03\x04\x05\x06\x07\x00\x00\x00\x80\x00\x00\x00\x20", 20);
    c.Send(packet);
    // TCP may split the packet over several reads, so the wait is for the total size.
    ASSERT_TRUE(PumpUntil([&] { return received.size() >= packet.size(); }));
    EXPECT_EQ(received, packet);

    c.Close();
    ASSERT_TRUE(PumpUntil([&] { return disconnects == 1; }));
    EXPECT_EQ(server.ActiveConnections(), 0);
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(exceptions.empty());
}

TEST_F(WinSockEngineTest, ConnectionsAreListedInAcceptOrder) {
    // With no read handler the bytes stay queued, and ReceiveLength reports them per connection.
    server.onClientRead = nullptr;  // leave the data waiting on each connection
    std::vector<std::unique_ptr<Client>> clients;
    for (char tag : std::string("abc")) {
        clients.push_back(std::make_unique<Client>(port));
        // Each client is accepted before the next connects, so creation order equals accept order.
        ASSERT_TRUE(AcceptedCount(clients.size()));
        clients.back()->Send(std::string(1, tag));
    }
    ASSERT_EQ(server.ActiveConnections(), 3);
    for (int i = 0; i < 3; ++i) {
        tk::ClientSocket& conn = server.Connections(i);
        ASSERT_TRUE(PumpUntil([&] { return conn.ReceiveLength() == 1; }));
        char got = 0;
        EXPECT_EQ(conn.ReceiveBuf(&got, 1), 1);
        EXPECT_EQ(got, "abc"[i]);
    }
    // An index past the last connection throws rather than returning a socket.
    EXPECT_THROW(server.Connections(3), ESocketError);
}

TEST_F(WinSockEngineTest, ResetIsADisconnectErrorAndDropsTheConnection) {
    {
        Client c(port);
        ASSERT_TRUE(AcceptedCount(1));
        c.Reset();
    }
    ASSERT_TRUE(PumpUntil([&] { return !errors.empty(); }));
    EXPECT_EQ(errors[0].kind, tk::TErrorEvent::eeDisconnect);
    EXPECT_NE(errors[0].code, 0);
    // The code was left set: it reaches the application-wide handler as an exception.
    ASSERT_EQ(exceptions.size(), 1u);
    EXPECT_EQ(exceptions[0], L"Asynchronous socket error " + std::to_wstring(errors[0].code));
    // A reset is reported only as an error. The disconnect handler does not run, yet the
    // connection is still removed.
    EXPECT_EQ(disconnects, 0);
    EXPECT_EQ(server.ActiveConnections(), 0);

    Client next(port);
    ASSERT_TRUE(AcceptedCount(2));
    next.Send("still working");
    EXPECT_TRUE(PumpUntil([&] { return received == "still working"; }));
}

TEST_F(WinSockEngineTest, ClearedErrorRaisesNothing) {
    clearErrors = true;
    Client c(port);
    ASSERT_TRUE(AcceptedCount(1));
    c.Reset();
    ASSERT_TRUE(PumpUntil([&] { return !errors.empty(); }));
    // Gives any queued exception time to surface before checking that none did.
    PumpFor(50);
    EXPECT_TRUE(exceptions.empty());
    EXPECT_EQ(server.ActiveConnections(), 0);
}

TEST_F(WinSockEngineTest, PortInUseRaisesTheWindowsSocketError) {
    tk::ServerSocket second(L"second");
    second.SetPort(port);
    try {
        second.Open();
        FAIL() << "a second listener on the same port was opened";
    } catch (const ESocketError& e) {
        const std::wstring& m = e.Message();
        EXPECT_EQ(m.rfind(L"Windows socket error: ", 0), 0u);
        // 10048 is Winsock's WSAEADDRINUSE, raised by bind.
        EXPECT_NE(m.find(L" (10048), on API 'bind'"), std::wstring::npos);
    }
    EXPECT_FALSE(second.Active());

    // The failed second listener leaves the first one accepting.
    Client c(port);
    EXPECT_TRUE(AcceptedCount(1));
}

TEST_F(WinSockEngineTest, FloodAndGarbageOfEveryLengthLeaveTheEngineWorking) {
    const size_t floodSize = 1 << 20;
    std::string flood(floodSize, '\0');
    // A fixed seed makes the random bytes the same on every run.
    std::mt19937 rng(42);
    for (char& ch : flood) ch = static_cast<char>(rng());
    {
        Client c(port);
        ASSERT_TRUE(AcceptedCount(1));
        // Sending 1 MiB can block until the server reads. The server reads only while this thread
        // pumps messages, so the sends happen on another thread.
        std::thread sender([&] {
            c.Send(flood);
            c.Close();
        });
        bool done = PumpUntil([&] { return disconnects == 1; }, 30000);
        sender.join();
        ASSERT_TRUE(done);
        EXPECT_EQ(received.size(), floodSize);
        EXPECT_TRUE(received == flood);
    }

    // received is not cleared, so the expected size keeps growing from the flood's total.
    size_t expected = received.size();
    for (int len = 0; len <= 64; ++len) {
        Client c(port);
        // One flood client plus len earlier garbage clients plus this one. For len 0 the count is
        // 2.
        ASSERT_TRUE(AcceptedCount(2 + static_cast<size_t>(len)));
        std::string garbage(static_cast<size_t>(len), '\0');
        for (char& ch : garbage) ch = static_cast<char>(rng());
        c.Send(garbage);
        expected += garbage.size();
        ASSERT_TRUE(PumpUntil([&] { return received.size() == expected; }));
        // Every other client leaves mid-packet with a reset instead of an orderly close.
        if (len % 2) {
            c.Reset();
        } else {
            c.Close();
        }
        // Each client's end counts once, either as a disconnect (close) or as an error (reset).
        // The wait is for exactly one more.
        int ends = disconnects + static_cast<int>(errors.size());
        ASSERT_TRUE(PumpUntil([&] { return disconnects + static_cast<int>(errors.size()) == ends + 1; }));
    }
    EXPECT_EQ(server.ActiveConnections(), 0);

    received.clear();
    Client last(port);
    // One flood client, 65 garbage clients for lengths 0 to 64, and this one make 67.
    ASSERT_TRUE(AcceptedCount(67));
    last.Send("ok");
    EXPECT_TRUE(PumpUntil([&] { return received == "ok"; }));
}

TEST_F(WinSockEngineTest, AClientThatNeverReadsDoesNotBlockSends) {
    Client c(port);
    ASSERT_TRUE(AcceptedCount(1));
    tk::ClientSocket& conn = server.Connections(0);
    // Fill the connection's buffers in large pieces; reports of 24 bytes would take long to.
    const std::string chunk(1 << 16, 'x');
    bool wouldBlock = false;
    for (int i = 0; i < 2000 && !wouldBlock; ++i)
        wouldBlock = conn.SendBuf(chunk.data(), static_cast<int>(chunk.size())) == 0;
    ASSERT_TRUE(wouldBlock) << "the send buffer never filled";
    // Bytes after the first are zero-initialized.
    const char report[24] = {24};
    // A full buffer gives 0 again, with no error and without dropping the connection.
    EXPECT_EQ(conn.SendBuf(report, sizeof(report)), 0);
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(conn.Connected());
    EXPECT_EQ(server.ActiveConnections(), 1);
}

TEST_F(WinSockEngineTest, SendToAResetConnectionFiresTheErrorDropsItAndRaises) {
    Client c(port);
    ASSERT_TRUE(AcceptedCount(1));
    tk::ClientSocket& conn = server.Connections(0);
    c.Reset();
    // Sleep does not pump messages, so the close notification is not handled before the sends.
    Sleep(100);  // the reset arrives; its close notification stays queued, unhandled

    const char report[24] = {24};
    bool raised = false;
    // The first sends after the reset may still succeed locally, so up to ten are tried before the
    // error shows.
    for (int i = 0; i < 10 && !raised; ++i) {
        try {
            conn.SendBuf(report, sizeof(report));
        } catch (const ESocketError& e) {
            raised = true;
            EXPECT_NE(e.Message().find(L"on API 'send'"), std::wstring::npos);
        }
    }
    ASSERT_TRUE(raised);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].kind, tk::TErrorEvent::eeSend);
    // The send error both fires the error handler and counts a disconnect as the connection is
    // dropped.
    EXPECT_EQ(disconnects, 1);
    EXPECT_EQ(server.ActiveConnections(), 0);

    // The close notification still queued for the dropped connection is ignored.
    PumpFor(200);
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(disconnects, 1);
    EXPECT_TRUE(exceptions.empty());
}

TEST_F(WinSockEngineTest, ClosingTheListenerDropsClientsWithoutEventsAndItReopensOnTheSamePort) {
    Client a(port), b(port);
    ASSERT_TRUE(AcceptedCount(2));
    a.Send("unread");
    // Gives the unread bytes time to arrive before the listener closes.
    Sleep(50);
    server.Close();
    PumpFor(200);
    EXPECT_EQ(disconnects, 0);
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(exceptions.empty());
    // Each client sees its connection closed; Receive gives 0 or a negative result.
    EXPECT_LE(a.Receive(), 0);
    EXPECT_LE(b.Receive(), 0);

    server.Open();
    Client c(port);
    // The count is cumulative: the two earlier clients plus this one.
    ASSERT_TRUE(AcceptedCount(3));
    c.Send("again");
    EXPECT_TRUE(PumpUntil([&] { return received == "again"; }));
}

TEST_F(WinSockEngineTest, AnExceptionInAHandlerReachesTheApplicationHandlerAndEventsGoOn) {
    // The throwing accept handler still leaves the connection open; the later read handler
    // receives its data.
    server.onAccept = [](tk::ClientSocket&) { throw EInvalidOperation(L"accept handler failed"); };
    Client c(port);
    ASSERT_TRUE(PumpUntil([&] { return !exceptions.empty(); }));
    EXPECT_EQ(exceptions[0], L"accept handler failed");
    c.Send("xyz");
    EXPECT_TRUE(PumpUntil([&] { return received == "xyz"; }));
}

}  // namespace
