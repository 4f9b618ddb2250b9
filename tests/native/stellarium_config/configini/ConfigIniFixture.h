#pragma once
// The main window built headless beside a Stellarium user-data folder of the test's own, holding
// a config.ini shaped as Stellarium writes it, with the plain message boxes recorded.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "common/Datamodule.h"
#include "common/MainHooks.h"
#include "native/app/mainform/MainFormFixture.h"
#include "support/FakePlatform.h"
#include "support/TempFolder.h"
#include "toolkit/Exceptions.h"
#include "toolkit/FileSys.h"

namespace configini_test {

// Stellarium's own layout: "key<padding> = value", UTF-8, a location name beyond ASCII, and the
// comments a user left when editing by hand.
inline const std::string kStellariumConfig =
    "[astro]\n"
    "flag_star_twinkle                      = true\n"
    "flag_telescope_name                    = true\n"
    "flag_telescopes                        = true\n"
    "\n"
    "[init_location]\n"
    "# the roof opens to the south\n"
    "landscape_name                         = guereins\n"
    "location                               = Zo\xC3\xAB's Sternwarte, \xC3\x8Ele-de-France\n"
    "\n"
    "[main]\n"
    "version                                = 0.22.2\n"
    "\n"
    "[plugins_load_at_startup]\n"
    "; kept off for the club night\n"
    "Oculars                                = false\n"
    "TelescopeControl                       = false\n"
    "\n"
    "[telescopes]\n"
    "1                                      = 0\n"
    "1_ocular_1                             = 2\n"
    "\n"
    "[video]\n"
    "fullscreen                             = false\n"
    "screen_h                               = 900\n"
    "screen_number                          = 0\n"
    "screen_w                               = 1400\n"
    "screen_x                               = 0\n"
    "screen_y                               = 0\n";

class ConfigIniTest : public mainform_test::MainFormTest {
protected:
    void SetUp() override {
        MainFormTest::SetUp();
        ASSERT_TRUE(temp_.Made());
        root_ = temp_.Native();
        configFile = Utf8ToWide(root_) + L"\\config.ini";
        Globals.uPathFilenameStellariumConfigFileIni = configFile;
        Globals.uStellariumCustom_WinSize = L"Maximized";
        Globals.uWindowSizeIndex = 0;
        Globals.uStellariumCustom_screen = 0;
        Globals.uStellariumCustom_x = 0;
        Globals.uStellariumCustom_y = 0;
        Globals.uStellariumCustom_w = 800;
        Globals.uStellariumCustom_h = 600;
    }
    void TearDown() override {
        tk::fs::SetBeforeReplaceHook(nullptr);
        MainFormTest::TearDown();
    }

    void Put(const std::string& bytes) const { ASSERT_TRUE(tk::fs::WriteFileReplace(configFile, bytes)); }
    std::string Get() const {
        std::string bytes;
        EXPECT_TRUE(tk::fs::ReadFileBytes(configFile, bytes));
        return bytes;
    }
    void MakeReadOnly() const { ASSERT_EQ(chmod((root_ + "/config.ini").c_str(), 0444), 0); }

    // The main window with the primary keys 1, 3 and 5, the alternate keys managed by Corvane,
    // each alternate list offering the given "description=code" pairs with the first chosen.
    TformMain& MakeWindow(std::initializer_list<std::wstring> altKeys = {L"Num Enter=Enter", L"Num Plus=+"}) {
        form.reset();  // the old window frees the alternate-key list when it goes
        TformMain& f = Make();
        for (const auto& pair : altKeys) f.Config.TestSeam().AltKeyOptions->Add(pair);
        std::vector<std::wstring> descriptions;
        for (int i = 0; i < f.Config.TestSeam().AltKeyOptions->Count(); ++i)
            descriptions.push_back(f.Config.TestSeam().AltKeyOptions->Names(i));
        for (tk::ComboBox* c : {&f.cmbSlewAltKey, &f.cmbSyncAltKey, &f.cmbCancelAltKey}) {
            c->SetItems(descriptions);
            c->SetItemIndex(0);
        }
        f.cmbSlewPrimaryKey.SetText(L"1");
        f.cmbSyncPrimaryKey.SetText(L"3");
        f.cmbCancelPrimaryKey.SetText(L"5");
        f.mnuAltKeysManagedByStellarium.SetChecked(false);
        f.mnuAltKeysManagedByCorvane.SetChecked(true);
        f.mnuUseDefaultSolarHourKeys.SetChecked(true);
        f.mnuUseSolarHourKeysTo258.SetChecked(false);
        messages.shown.clear();
        return f;
    }

    support::FakePlatform plain;
    std::wstring configFile;
    support::TempFolder temp_{"corvane-configini"};
    std::string root_;

private:
    support::ScopedPlatform installPlain_{plain};
};

}  // namespace configini_test
