#pragma once
// A fixture that installs the kit's scripted operating system for Stellarium's process control and
// the driver-window search, with the recording platform and message dialog.
#include <gtest/gtest.h>

#include "common/Datamodule.h"
#include "stellarium_process/ProcessApi.h"
#include "support/FakeMsgDlg.h"
#include "support/FakePlatform.h"
#include "support/FakeProcessApi.h"
#include "support/Scoped.h"
#include "toolkit/Form.h"

namespace process_test {

using support::FakeProcessApi;

// Installs the fakes for one test and restores what was there before.
class ProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        Globals.uStellariumCommandLine.clear();
        Globals.uStellariumVersion.clear();
        Globals.uWordOne.clear();
        Globals.uWordTwo.clear();
        Globals.uHTMLfontColour = L"<font color=red>";
        Globals.uCurrentBackgroundColour = 0x000001;
        Globals.uCurrentFontColour = 0x0000FF;
        Globals.uCurrentPanelColour = 0;
        Globals.uCustomBackgroundColour = 0x112233;
        Globals.uCustomFontColour = 0x445566;
    }
    void TearDown() override { tk::Application::Instance().SetMainForm(nullptr); }

    FakeProcessApi api;
    support::FakePlatform platform;
    support::FakeMsgDlg messages;

private:
    support::ScopedProcessApi installApi_{api};
    support::ScopedPlatform installPlatform_{platform};
    support::ScopedMsgDlg installMessages_{messages};
};

}  // namespace process_test
