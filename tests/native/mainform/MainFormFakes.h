/*
 * Fakes for the main-window tests. They include a platform with fixed answers and a settable
 * screen size, host name, version and special folder. A socket engine logs each open as
 * "name:port", and a message backend records every request and answers its default. A canvas
 * records menu painting, and PainterOf uses it to tell which menu painter drew an item.
 * MainFormTest resets the program-wide variables and installs these fakes in SetUp, then builds
 * the form only when Make is called. TearDown destroys the form before it puts back the previous
 * platform, socket engine and message backend.
 */
#pragma once

#include <stdlib.h>

#include <filesystem>
// Stand-ins for the window system, the socket layer and the message dialog, and a fixture that
// builds the main window headless with the program-wide variables reset.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/Datamodule.h"
#include "app/Main.h"
#include "app/MainHooks.h"
#include "bridge/Ascom.h"
#include "dialogs/uJlMsgHTML.h"
#include "support/ProgramWide.h"
#include "toolkit/Canvas.h"
#include "toolkit/Exceptions.h"
#include "toolkit/Platform.h"
#include "toolkit/ServerSocket.h"

namespace mainform_test {

class FakePlatform : public tk::Platform {
public:
    // Defaults for ScreenWidth and ScreenHeight, which a test can change before building the form.
    int screenWidth = 1920, screenHeight = 1080;
    std::wstring hostName = L"obs-pc";
    std::wstring version = L"2016.12.26.351";
    // When set, ProductVersion throws instead of returning version.
    bool versionFails = false;

    void MessageBeep(unsigned) override {}
    void DebugOutput(const std::wstring&) override {}
    int SysMessageBox(const std::wstring&, const std::wstring&, unsigned) override { return 1; }
    void ShowMessage(const std::wstring&) override {}
    // Every message dialog is answered mrOk without being recorded.
    int MessageDlg(const std::wstring&, tk::MsgDlgType, unsigned, unsigned) override { return tk::mrOk; }
    tk::LocalTime Now() override { return {}; }
    std::wstring LocalHostName() override { return hostName; }
    int ScreenWidth() override { return screenWidth; }
    int ScreenHeight() override { return screenHeight; }
    // Every special folder is this one (none when empty).
    std::wstring specialFolder;
    // The folder id is ignored: each special folder resolves to specialFolder, and lookups fail
    // while it is empty.
    bool GetSpecialFolder(int, std::wstring& path) override {
        if (specialFolder.empty()) return false;
        path = specialFolder;
        return true;
    }
    void BringApplicationToFront() override {}
    std::wstring ProductVersion() override {
        if (versionFails) throw Exception(L"No version information");
        return version;
    }
    std::wstring ProgramFolder() override { return L""; }
};

// Listening sockets that open and close without a network.
class FakeSocketEngine : public tk::SocketEngine {
public:
    std::vector<std::wstring> opened;  // "name:port" per open
    // Only the opening is recorded. Close is a no-op, and there are never any connections.
    void Open(tk::ServerSocket& s) override { opened.push_back(s.Name() + L":" + std::to_wstring(s.Port())); }
    void Close(tk::ServerSocket&) override {}
    int ConnectionCount(const tk::ServerSocket&) const override { return 0; }
    tk::ClientSocket* Connection(const tk::ServerSocket&, int) const override { return nullptr; }
};

// Records every message asked for and answers its default.
class RecordingMessages : public MsgDlgBackend {
public:
    std::vector<MsgDlgRequest> shown;
    int Show(const MsgDlgRequest& r) override {
        shown.push_back(r);
        // Returning the request's own default lets the code under test carry on as though the user
        // accepted the preselected option.
        return r.defaultOption;
    }
};

// Records what a menu painter draws.
class RecordingCanvas : public tk::Canvas {
public:
    struct Text {
        std::wstring text;
        TRect rect;
        unsigned flags;
    };
    std::vector<std::pair<TRect, TColor>> fills;
    std::vector<Text> texts;
    std::vector<TColor> fontColors;
    int frames = 0;
    int checks = 0;

    void FillRect(const TRect& r, TColor c) override { fills.push_back({r, c}); }
    void FrameRect(const TRect&, TColor) override { ++frames; }
    void SetFontBold(bool) override {}
    void SetFontColor(TColor c) override { fontColors.push_back(c); }
    void DrawTextRect(const std::wstring& t, const TRect& r, unsigned flags) override { texts.push_back({t, r, flags}); }
    // A fixed height, so painters that centre text on it give predictable rectangles.
    int TextHeight(const std::wstring&) override { return 13; }
    void DrawMenuCheck(const TRect&) override { ++checks; }
};

// Which of the three menu painters drew an item.
enum class Painter { None, Bar, List, Filler };

// The item is drawn into a 60 by 20 rectangle at x 100, with false as the last argument. No
// handler means None. With no text drawn, the item counts as Filler only if it made exactly one
// fill whose right edge is the form's width plus 150. Otherwise the first text decides: flags
// 0x125 with the bare caption is Bar, and flags 0x124 with the caption after nine spaces is List.
inline Painter PainterOf(const tk::MenuItem& item, const TformMain& form, RecordingCanvas* out = nullptr) {
    if (!item.onDrawItem) return Painter::None;
    RecordingCanvas canvas;
    item.onDrawItem(canvas, TRect{100, 0, 160, 20}, false);
    // Copies the recording out, so a test can inspect the fills and texts after classifying.
    if (out) *out = canvas;
    if (canvas.texts.empty())
        return canvas.fills.size() == 1 && canvas.fills[0].first.right == form.Width() + 150 ? Painter::Filler
                                                                                               : Painter::None;
    const auto& t = canvas.texts[0];
    if (t.flags == 0x125 && t.text == item.Caption()) return Painter::Bar;
    if (t.flags == 0x124 && t.text == L"         " + item.Caption()) return Painter::List;
    return Painter::None;
}

// Zeroes the colours, clears the version and config path, zeroes the saved bounds and clears both
// flags. The HTML font colour goes back to the black tag, so each test starts from the same
// program-wide state.
inline void ResetProgramWideVariables() {
    Globals.uCustomPanelColour = 0;
    Globals.uCustomBackgroundColour = 0;
    Globals.uCustomFontColour = 0;
    Globals.uCurrentBackgroundColour = 0;
    Globals.uCurrentFontColour = 0;
    Globals.uHTMLfontColour = L"<Font Color=Black>";
    Globals.uActualVersion.clear();
    Globals.uPathStellariumConfig.clear();
    Globals.uFormLeft = Globals.uFormTop = 0;
    Globals.uFormHeight = Globals.uFormWidth = 0;
    Globals.uFormIsMinimized = false;
    Globals.uCorvaneINIfileHasBeenDeleted = false;
}

class MainFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProgramWideVariables();
        // An exception that reaches the application-wide handler writes its log into Stellarium's
        // folder: keep it inside a folder of the test's own.
        char dir[] = "/tmp/corvane-mainform-XXXXXX";
        // If mkdtemp fails, logDir_ stays empty, the config path stays cleared, and TearDown
        // removes nothing.
        if (mkdtemp(dir)) {
            logDir_ = dir;
            Globals.uPathStellariumConfig = Utf8ToWide(logDir_);
        }
        // Each setter returns the previous instance, which is kept so TearDown can put it back.
        oldPlatform_ = tk::SetPlatform(&platform);
        oldEngine_ = tk::SetSocketEngine(&sockets);
        oldMessages_ = SetMsgDlgBackend(&messages);
    }
    void TearDown() override {
        // The form is destroyed first, while the fakes and hooks are still installed.
        form.reset();
        MainWindowHooks() = TMainWindowHooks{};
        SetMsgDlgBackend(oldMessages_);
        tk::SetSocketEngine(oldEngine_);
        tk::SetPlatform(oldPlatform_);
        if (!logDir_.empty()) std::filesystem::remove_all(logDir_);
    }
    // Calling Make again replaces and destroys the previous form.
    TformMain& Make() {
        form = std::make_unique<TformMain>();
        return *form;
    }

    FakePlatform platform;
    FakeSocketEngine sockets;
    RecordingMessages messages;
    std::unique_ptr<TformMain> form;

private:
    // Constructed before SetUp and destroyed after TearDown: the test leaves these as it found them.
    support::ScopedProgramWideVariables programWide_;
    tk::Platform* oldPlatform_ = nullptr;
    tk::SocketEngine* oldEngine_ = nullptr;
    MsgDlgBackend* oldMessages_ = nullptr;

private:
    std::string logDir_;
};

}  // namespace mainform_test
