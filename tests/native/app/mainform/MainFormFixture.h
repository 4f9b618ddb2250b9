#pragma once
// A fixture that builds the main window headless with the program-wide variables reset, over the
// kit's platform, sockets and message dialog, and which menu painter drew an item.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/Main.h"
#include "bridge/Ascom.h"
#include "common/Datamodule.h"
#include "common/MainHooks.h"
#include "dialogs/MessageDialog.h"
#include "support/FakeMsgDlg.h"
#include "support/FakePlatform.h"
#include "support/FakeSocketEngine.h"
#include "support/ProgramWide.h"
#include "support/RecordingCanvas.h"
#include "support/TempFolder.h"
#include "toolkit/Exceptions.h"
#include "toolkit/Platform.h"

namespace mainform_test {

using support::FakeMsgDlg;
using support::FakePlatform;
using support::FakeSocketEngine;
using support::RecordingCanvas;

// Which of the three menu painters drew an item.
enum class Painter { None, Bar, List, Filler };

inline Painter PainterOf(const tk::MenuItem& item, const TformMain& form, RecordingCanvas* out = nullptr) {
    if (!item.onDrawItem) return Painter::None;
    RecordingCanvas canvas;
    item.onDrawItem(canvas, TRect{100, 0, 160, 20}, false);
    if (out) *out = canvas;
    if (canvas.texts.empty())
        return canvas.fills.size() == 1 && canvas.fills[0].first.right == form.Width() + 150 ? Painter::Filler
                                                                                               : Painter::None;
    const auto& t = canvas.texts[0];
    if (t.flags == 0x125 && t.text == item.Caption()) return Painter::Bar;
    if (t.flags == 0x124 && t.text == L"         " + item.Caption()) return Painter::List;
    return Painter::None;
}

class MainFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        Globals = TProgramWide{};
        // An exception that reaches the application-wide handler writes its log into Stellarium's
        // folder: keep it inside a folder of the test's own.
        Globals.uPathStellariumConfig = logDir_.Path();
        platform.hostName = L"obs-pc";
        // Tests here swap engines under open listeners (a close that fails).
        sockets.listenersHoldPorts = false;
    }
    void TearDown() override {
        form.reset();
        MainWindowHooks() = TMainWindowHooks{};
    }
    TformMain& Make() {
        form = std::make_unique<TformMain>();
        return *form;
    }

    FakePlatform platform;
    FakeSocketEngine sockets;
    FakeMsgDlg messages;
    std::unique_ptr<TformMain> form;

private:
    // An exception's log goes here.
    support::TempFolder logDir_{"corvane-mainform"};
    // Constructed before SetUp and destroyed after TearDown: the test leaves these as it found them.
    support::ScopedProgramWideVariables programWide_;
    support::ScopedPlatform installPlatform_{platform};
    support::ScopedSocketEngine installSockets_{sockets};
    support::ScopedMsgDlg installMessages_{messages};
};

}  // namespace mainform_test
