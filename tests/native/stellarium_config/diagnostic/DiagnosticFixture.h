#pragma once
// A Stellarium user-data folder of the test's own, and the main window built headless over it
// with the recording platform and the scripted message dialog.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/Main.h"
#include "common/Datamodule.h"
#include "common/MainHooks.h"
#include "native/app/mainform/MainFormFixture.h"
#include "stellarium_config/TelescopesJson.h"
#include "support/FakeMsgDlg.h"
#include "support/FakePlatform.h"
#include "support/FakeSocketEngine.h"
#include "support/TempFolder.h"
#include "toolkit/Exceptions.h"
#include "toolkit/Form.h"

namespace diagnostic_test {

// config.ini as Stellarium writes it after an update with the slew alternate key F8 on Ctrl+1
// and the default solar-hour keys.
inline const std::string kConfigIniAsWritten =
    "[astro]\n"
    "flag_telescope_name                 = false\n"
    "flag_telescopes                     = false\n"
    "\n"
    "[main]\n"
    "version                             = 0.22.2\n"
    "\n"
    "[plugins_load_at_startup]\n"
    "Oculars                             = true\n"
    "TelescopeControl                    = true\n"
    "\n"
    "[shortcuts]\n"
    "actionMove_Telescope_To_Selection_1 = Ctrl+1 F8\n";

// Stellarium's user-data folder, a temporary folder of the test's own.
class StellariumFolder : public support::TempFolder {
public:
    StellariumFolder() : TempFolder("corvane-diagnostic") {}
    void WriteConfigIni(const std::string& bytes) const { Write("config.ini", bytes); }
    void WriteTelescopesJson() const { Write("modules/TelescopeControl/telescopes.json", "{\"version\": \"0.4.1\"}\n"); }
};

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        Globals = TProgramWide{};
        Globals.uHTMLfontColour = L"<font color=red>";
        Globals.uPathStellariumConfig = folder.Path();
        form = std::make_unique<TformMain>();
        // As the update leaves the window: slew on Ctrl+1 with F8, default solar-hour keys.
        form->cmbSlewPrimaryKey.SetText(L"1");
        form->cmbSlewAltKey.SetItems({L"Num Enter", L"F8 key"});
        form->cmbSlewAltKey.SetItemIndex(1);
        form->Config.TestSeam().AltKeyOptions->Add(L"Num Enter=Enter");
        form->Config.TestSeam().AltKeyOptions->Add(L"F8 key=F8");
        form->mnuUseDefaultSolarHourKeys.SetChecked(true);
    }
    void TearDown() override {
        form.reset();
        Globals.uPathStellariumConfig.clear();
    }
    bool Banner() const { return form->labUpdateStellariumNeeded.Visible(); }
    // telescopes.json as the update writes it from the window's settings: its checks find nothing.
    void WriteMatchingTelescopesJson() {
        form->edtHost.SetText(L"localhost");
        form->edtTelescopeLabel.SetText(L"Scope");
        nlohmann::json js = nlohmann::json::object();
        SetJsonVersionEntry(js, "0.4.1", L"0.15.1");
        form->Config.CreateJSONSlewSettings(js);
        form->Config.CreateJSONSynchSettings(js);
        form->Config.CreateJSONCancelSettings(js);
        ASSERT_TRUE(WriteTelescopesJson(folder.Path(), js));
        form->labUpdateStellariumNeeded.SetVisible(false);
    }
    std::wstring Wrapped(const std::wstring& text) const { return Globals.uHTMLfontColour + text + L"</font>"; }

    StellariumFolder folder;
    support::FakePlatform platform;
    support::FakeMsgDlg messages;
    std::unique_ptr<TformMain> form;

private:
    support::ScopedPlatform installPlatform_{platform};
    support::ScopedMsgDlg installMessages_{messages};
    support::FakeSocketEngine sockets_;
    support::ScopedSocketEngine installSockets_{sockets_};
};

}  // namespace diagnostic_test
