#pragma once
// Stand-ins for everything around the bridge (the mount driver, the message dialog, the platform's
// sounds and boxes, the window search) and a fixture with the main window built headless, a
// telescope object and the three ports listening. Every fake writes into one journal, so a test
// can check the order in which things reached the outside.
#include <gtest/gtest.h>

#include <algorithm>
#include <cwctype>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FakeSocketEngine.h"
#include "app/Datamodule.h"
#include "app/Main.h"
#include "bridge/Ascom.h"
#include "bridge/Automation.h"
#include "dialogs/uJlMsgHTML.h"
#include "stellarium_process/ProcessApi.h"
#include "toolkit/Exceptions.h"
#include "toolkit/Platform.h"

namespace bridge_test {

using Journal = std::vector<std::wstring>;

inline std::wstring Lower(std::wstring s) {
    for (wchar_t& c : s) c = static_cast<wchar_t>(std::towlower(c));
    return s;
}

// A mount driver: its state is plain fields; a slew starts slewing until the test ends it.
class FakeScope : public AutomationObject {
public:
    explicit FakeScope(Journal& journal) : journal_(journal) {}

    bool connected = false;
    bool refuseConnect = false;
    bool canSlewAsync = true;
    bool canSync = true;
    bool slewing = false;
    bool tracking = true;
    bool canSetTracking = true;
    double ra = 0, dec = 0;
    // Reads of these members fail with the driver's own error.
    std::vector<std::wstring> failingReads;

    TVariant Get(const std::wstring& name) override {
        journal_.push_back(L"GET " + name);
        const std::wstring n = Lower(name);
        if (std::find(failingReads.begin(), failingReads.end(), n) != failingReads.end())
            throw EOleException(L"Driver failed to read " + name);
        if (n == L"connected") return connected;
        if (n == L"canslewasync") return canSlewAsync;
        if (n == L"cansync") return canSync;
        if (n == L"slewing") return slewing;
        if (n == L"tracking") return tracking;
        if (n == L"cansettracking") return canSetTracking;
        if (n == L"atpark") return false;
        if (n == L"rightascension") return ra;
        if (n == L"declination") return dec;
        throw EOleSysError(L"Unknown name");
    }
    void Put(const std::wstring& name, const TVariant& value) override {
        journal_.push_back(L"PUT " + name);
        const std::wstring n = Lower(name);
        if (n == L"connected") {
            if (refuseConnect && VariantToBool(value)) throw EOleException(L"Mount refused to connect");
            connected = VariantToBool(value);
        } else if (n == L"tracking") {
            tracking = VariantToBool(value);
        }
    }
    TVariant Call(const std::wstring& name, const std::vector<TVariant>& args) override {
        std::wstring line = L"CALL " + name;
        for (const TVariant& a : args) line += L" " + std::to_wstring(VariantToDouble(a));
        journal_.push_back(line);
        const std::wstring n = Lower(name);
        if (n == L"slewtocoordinatesasync") {
            slewing = true;
        } else if (n == L"synctocoordinates") {
            ra = VariantToDouble(args.at(0));
            dec = VariantToDouble(args.at(1));
        } else if (n == L"abortslew") {
            slewing = false;
        }
        return {};
    }

private:
    Journal& journal_;
};

class FakeChooser : public AutomationObject {
public:
    std::wstring choice;
    TVariant Get(const std::wstring&) override { return {}; }
    void Put(const std::wstring&, const TVariant&) override {}
    TVariant Call(const std::wstring&, const std::vector<TVariant>&) override { return choice; }
};

// Knows one driver ProgID (always the same scripted mount) and the chooser.
class FakeFactory : public AutomationFactory {
public:
    FakeFactory(Journal& journal, std::wstring progId)
        : progId(std::move(progId)), scope(std::make_shared<FakeScope>(journal)),
          chooser(std::make_shared<FakeChooser>()) {}
    std::wstring progId;
    std::shared_ptr<FakeScope> scope;
    std::shared_ptr<FakeChooser> chooser;
    bool chooserMissing = false;

    std::shared_ptr<AutomationObject> CreateOleObject(const std::wstring& id) override {
        if (id == L"DriverHelper.Chooser") {
            if (chooserMissing) throw EOleSysError(L"Invalid class string");
            return chooser;
        }
        if (id == progId) return scope;
        throw EOleSysError(L"Invalid class string");
    }
};

class FakePlatform : public tk::Platform {
public:
    explicit FakePlatform(Journal& journal) : journal_(journal) {}
    std::vector<unsigned> beeps;
    std::vector<std::wstring> debugLines;
    std::vector<std::wstring> shownMessages;  // ShowMessage
    std::vector<std::wstring> sysBoxes;       // SysMessageBox
    // Runs while a ShowMessage box is open (the nested message loop's events).
    std::function<void()> whileShowMessage;

    void MessageBeep(unsigned type) override {
        beeps.push_back(type);
        journal_.push_back(L"BEEP " + std::to_wstring(type));
    }
    void DebugOutput(const std::wstring& text) override { debugLines.push_back(text); }
    int SysMessageBox(const std::wstring& text, const std::wstring& caption, unsigned) override {
        sysBoxes.push_back(caption + L": " + text);
        return 1;
    }
    void ShowMessage(const std::wstring& text) override {
        shownMessages.push_back(text);
        journal_.push_back(L"SHOWMESSAGE");
        if (whileShowMessage) whileShowMessage();
    }
    int MessageDlg(const std::wstring& text, tk::MsgDlgType, unsigned, unsigned) override {
        journal_.push_back(L"MESSAGEDLG " + text);
        return tk::mrOk;
    }
    tk::LocalTime Now() override { return {}; }
    std::wstring LocalHostName() override { return L"obs-pc"; }
    int ScreenWidth() override { return 1920; }
    int ScreenHeight() override { return 1080; }
    bool GetSpecialFolder(int, std::wstring&) override { return false; }
    void BringApplicationToFront() override {}
    std::wstring ProductVersion() override { return L"2016.12.26.351"; }
    std::wstring ProgramFolder() override { return L""; }

private:
    Journal& journal_;
};

// The message dialog: records each request and answers its default; a test may act while a
// message is open, as the nested message loop lets events through.
class FakeMessages : public MsgDlgBackend {
public:
    explicit FakeMessages(Journal& journal) : journal_(journal) {}
    std::vector<MsgDlgRequest> shown;
    std::function<void(const MsgDlgRequest&)> whileOpen;

    int Show(const MsgDlgRequest& r) override {
        shown.push_back(r);
        journal_.push_back(L"MSG " + r.caption);
        if (whileOpen) whileOpen(r);
        return r.defaultOption;
    }
    std::vector<std::wstring> Captions() const {
        std::vector<std::wstring> v;
        for (const MsgDlgRequest& r : shown) v.push_back(r.caption);
        return v;
    }

private:
    Journal& journal_;
};

// Top-level windows by title, for focusing Stellarium and minimising the driver's window.
class FakeProcesses : public ProcessApi {
public:
    explicit FakeProcesses(Journal& journal) : journal_(journal) {}
    std::vector<std::pair<std::uintptr_t, std::wstring>> windows;

    bool ProcessSnapshot(std::vector<TProcessEntry>&) override { return true; }
    int TerminateProcessById(std::uint32_t) override { return 0; }
    std::intptr_t ShellOpen(const std::wstring&, const std::wstring&, const std::wstring&, int) override { return 42; }
    std::uintptr_t FindTopWindowByTitle(const std::wstring& title) override {
        for (const auto& w : windows)
            if (w.second == title) return w.first;
        return 0;
    }
    void WalkTopLevelWindows(const std::function<bool(std::uintptr_t, const std::wstring&)>& visit) override {
        for (const auto& w : windows)
            if (!visit(w.first, w.second)) return;
    }
    void ShowWindowCmd(std::uintptr_t handle, int showCmd) override {
        journal_.push_back(L"SHOWWINDOW " + std::to_wstring(handle) + L" " + std::to_wstring(showCmd));
    }
    void BringToTop(std::uintptr_t handle) override { journal_.push_back(L"TOP " + std::to_wstring(handle)); }

private:
    Journal& journal_;
};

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

class BridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        oldPlatform_ = tk::SetPlatform(&platform);
        oldMessages_ = SetMsgDlgBackend(&messages);
        oldFactory_ = SetAutomationFactory(&factory);
        oldProcesses_ = SetProcessApi(&processes);
        uBeepEnabled = true;
        uHTMLfontColour = L"<font color=black>";
        uCurrentBackgroundColour = 0x123456;
        uCurrentFontColour = 0x0000FF;
        uStellariumVersion = L"0.15.1";
        uWordOne = L"fake";
        uWordTwo = L"";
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
        f().ActivateAllPorts();
        AscomTelescope = new TAscomTelescope(kDriverId, false);
        Clear();
    }

    void TearDown() override {
        form.reset();
        delete AscomTelescope;
        AscomTelescope = nullptr;
        uBeepEnabled = false;
        SetProcessApi(oldProcesses_);
        SetAutomationFactory(oldFactory_);
        SetMsgDlgBackend(oldMessages_);
        tk::SetPlatform(oldPlatform_);
    }

    TformMain& f() { return *form; }
    FakeScope& scope() { return *factory.scope; }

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
        ASSERT_TRUE(scope().connected);
        Clear();
    }

    // A Stellarium client on a port.
    std::shared_ptr<fakesock::FakeClient> Client(tk::ServerSocket& s, const std::wstring& address = L"127.0.0.1") {
        auto c = sockets.Accept(s, address);
        Clear();
        return c;
    }

    Journal journal;
    fakesock::FakeSocketEngine sockets;
    FakePlatform platform{journal};
    FakeMessages messages{journal};
    FakeFactory factory{journal, kDriverId};
    FakeProcesses processes{journal};
    std::unique_ptr<TformMain> form;

private:
    tk::Platform* oldPlatform_ = nullptr;
    MsgDlgBackend* oldMessages_ = nullptr;
    AutomationFactory* oldFactory_ = nullptr;
    ProcessApi* oldProcesses_ = nullptr;
};

}  // namespace bridge_test
