#pragma once
// The main window built headless over a Stellarium folder of the test's own (config.ini as
// Stellarium 0.22 writes it, the plug-in's device_models.json), with scripted messages, platform
// and process list, for "Update Stellarium Configuration...".
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/Main.h"
#include "common/Datamodule.h"
#include "common/MainHooks.h"
#include "native/app/mainform/MainFormFixture.h"
#include "native/stellarium_config/diagnostic/DiagnosticFixture.h"
#include "support/FakeMsgDlg.h"
#include "support/FakePlatform.h"
#include "support/FakeProcessApi.h"
#include "support/FakeSocketEngine.h"
#include "support/Scoped.h"
#include "toolkit/FileSys.h"

namespace update_test {

// config.ini as Stellarium 0.22.2 writes it at its first exit: the plug-in switched off, no
// [shortcuts] section.
inline std::string ConfigIniOfStellarium(const std::string& version) {
    return "[astro]\n"
           "flag_telescope_name                 = true\n"
           "flag_telescopes                     = true\n"
           "\n"
           "[main]\n" +
           (version.empty() ? std::string() : "version                             = " + version + "\n") +
           "\n"
           "[plugins_load_at_startup]\n"
           "Oculars                             = false\n"
           "TelescopeControl                    = false\n";
}

inline const char* const kDeviceModels = "{\n    \"version\": \"0.4.1\",\n    \"list\": {}\n}\n";
inline const char* const kTelescopesJson = "modules/TelescopeControl/telescopes.json";

// Public: the cases' tables arrange the fixture through lambdas.
class UpdateTest : public ::testing::Test {
public:
    void SetUp() override {
        Globals = TProgramWide{};
        Globals.uHTMLfontColour = L"<font color=red>";
        Globals.uCurrentBackgroundColour = 0x000001;
        Globals.uCurrentFontColour = 0x000002;
        // Cases of one test share the folder: each starts from an empty one.
        folder.Clear();
        // Linux names are case-sensitive: the program asks for "Config.ini".
        folder.Write("Config.ini", ConfigIniOfStellarium("0.15.1"));
        folder.Write("modules/TelescopeControl/device_models.json", kDeviceModels);
        Globals.uPathStellariumConfig = folder.Path();
        Globals.uPathFilenameStellariumConfigFileIni = ConfigFile();
        Globals.uPathFileNameCvaneIni = folder.Path() + L"\\Corvane.INI";
        Globals.uPathFileNameCvaneIniOptions = folder.Path() + L"\\CorvaneOptions.ini";
        form = std::make_unique<TformMain>();
        // As a settings file leaves the window: ports and keys of the settings defaults, the
        // alternate keys not used.
        const double ports[3] = {10001, 10003, 10005};
        const wchar_t* keys[3] = {L"1", L"3", L"5"};
        tk::SpinEdit* edits[3] = {&form->editPortSlew, &form->editPortSync, &form->editPortCancel};
        tk::ComboBox* lists[3] = {&form->cmbSlewPrimaryKey, &form->cmbSyncPrimaryKey, &form->cmbCancelPrimaryKey};
        for (int i = 0; i < 3; ++i) {
            edits[i]->SetValue(ports[i]);
            lists[i]->SetText(keys[i]);
        }
        for (tk::CheckBox* b : {&form->cbUseSlewAltKey, &form->cbUseSyncAltKey, &form->cbUseCancelAltKey})
            b->SetChecked(false);
        form->edtHost.SetText(L"localhost");
        form->edtTelescopeLabel.SetText(L"Scope");
        form->labUpdateStellariumNeeded.SetVisible(true);
        messages.shown.clear();
        sockets.opened.clear();
    }
    void TearDown() override {
        form.reset();
        MainWindowHooks() = TMainWindowHooks{};
        Globals.uPathStellariumConfig.clear();
        Globals.uPathFilenameStellariumConfigFileIni.clear();
        Globals.uPathFileNameCvaneIni.clear();
        Globals.uPathFileNameCvaneIniOptions.clear();
    }

    std::wstring ConfigFile() const { return folder.Path() + L"\\Config.ini"; }
    std::string Read(const std::string& relative) const {
        std::string bytes;
        tk::fs::ReadFileBytes(folder.Path() + L"/" + Utf8ToWide(relative), bytes);
        return bytes;
    }
    bool Exists(const std::string& relative) const {
        return tk::fs::FileExists(folder.Path() + L"/" + Utf8ToWide(relative));
    }
    void MakeReadOnly(const std::string& relative) const {
        ::chmod(WideToUtf8(folder.Path() + L"/" + Utf8ToWide(relative)).c_str(), 0444);
    }
    nlohmann::json TelescopesJson() const {
        nlohmann::json j;
        EXPECT_EQ(LoadJsonObject(folder.Path() + L"/" + Utf8ToWide(kTelescopesJson), j), TJsonLoad::Loaded);
        return j;
    }
    void Click() { form->btnSetupStellarium.onClick(); }
    bool Banner() const { return form->labUpdateStellariumNeeded.Visible(); }
    bool SettingsSaved() const { return Exists("Corvane.INI"); }

    diagnostic_test::StellariumFolder folder;
    support::FakePlatform platform;
    support::FakeMsgDlg messages;
    support::FakeProcessApi processes;
    support::FakeSocketEngine sockets;
    std::unique_ptr<TformMain> form;

private:
    support::ScopedPlatform installPlatform_{platform};
    support::ScopedMsgDlg installMessages_{messages};
    support::ScopedProcessApi installProcesses_{processes};
    support::ScopedSocketEngine installSockets_{sockets};
};

}  // namespace update_test
