#pragma once
// The program's main window built in the test process as the program builds it, with a platform
// that answers questions and sockets that never touch the network.
#include <windows.h>

#include <string>
#include <vector>

#include "app/Main.h"
#include "app/win32/Startup.h"
#include "support/FakeSocketEngine.h"
#include "support/VersionedWinPlatform.h"
#include "toolkit/ServerSocket.h"

namespace mainwindowtest {

// The program file's version; a question of the exception handler is answered No at once, so no
// box can stop the test.
class TestPlatform : public support::VersionedWinPlatform {
public:
    int MessageDlg(const std::wstring& text, tk::MsgDlgType, unsigned, unsigned) override {
        questions.push_back(text);
        return tk::mrNo;
    }
    std::vector<std::wstring> questions;
};

// The Windows layers with `platform` and quiet sockets for its lifetime; Create makes and shows
// the main window, which goes with the layers.
class InProcessMain {
public:
    explicit InProcessMain(TestPlatform& platform) {
        InstallWindowsLayers();
        windowsPlatform_ = tk::SetPlatform(&platform);
        // Listening without the network: other programs on this machine may hold the default ports.
        sockets_.listenersHoldPorts = false;
        windowsSockets_ = tk::SetSocketEngine(&sockets_);
    }
    ~InProcessMain() {
        DestroyMainWindow();
        UninstallWindowsLayers();
        tk::SetSocketEngine(windowsSockets_);
        tk::SetPlatform(windowsPlatform_);
    }
    InProcessMain(const InProcessMain&) = delete;
    InProcessMain& operator=(const InProcessMain&) = delete;

    TformMain* Create() { return CreateMainWindow(); }

private:
    support::FakeSocketEngine sockets_;
    tk::Platform* windowsPlatform_ = nullptr;
    tk::SocketEngine* windowsSockets_ = nullptr;
};

}  // namespace mainwindowtest
