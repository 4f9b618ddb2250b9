// The first show: Stellarium's folder and files, the settings, the start-up diagnostic, the poll
// clamp, a new program version, and the conditions view or the working state.
#include <fstream>

#include "MainFormFixture.h"
#include "support/DialogsLayer.h"

namespace mainform_test {
namespace {

namespace fs = std::filesystem;

// As Stellarium writes it, with its telescope-control plug-in switched as given.
std::string ConfigIni(const char* telescopeControl) {
    // The value follows the padded equals sign on the plug-in line. The location name holds
    // non-ASCII UTF-8 bytes, which a later test looks for to check that the rest of the file
    // survives a rewrite.
    return std::string("[main]\n"
                       "version                                = 0.22.2\n"
                       "\n"
                       "[plugins_load_at_startup]\n"
                       "TelescopeControl                       = ") +
           telescopeControl +
           "\n"
           "\n"
           "[location_run_once]\n"
           "name                                   = Bogot\xC3\xA1\n";
}

// NoMenuKey does nothing; it is the function handed to ScopedMenuKeyPress for these tests.
void NoMenuKey() {}

class FirstShowTest : public MainFormTest {
protected:
    // The base SetUp runs first, so Globals is reset and the log folder is set before this fixture
    // adds its own folder.
    void SetUp() override {
        MainFormTest::SetUp();
        ASSERT_TRUE(temp_.Made());
        roaming_ = temp_.Native();
        // Every special folder the program asks for is this one.
        for (int csidl : {38, 5, 46, 28, 35, 26}) platform.specialFolders[csidl] = Utf8ToWide(roaming_);
        // This version matches the default that WriteSettings stores, so written settings do not
        // count as a new version.
        platform.version = L"2016.12.26.351";
        // The terminated flag is cleared so a termination in an earlier test does not carry into
        // this one.
        tk::Application::Instance().ResetTerminated();
    }
    void TearDown() override {
        tk::Application::Instance().ResetTerminated();
        MainFormTest::TearDown();
    }
    std::string Folder() const { return roaming_ + "/Stellarium"; }
    void MakeStellarium(bool withConfig = true, const char* telescopeControl = "true") {
        // The folder is made even without a config file, for the case where only config.ini is
        // missing.
        fs::create_directories(Folder());
        // Windows finds Stellarium's "config.ini" by the program's spelling; this file system would not.
        if (withConfig) Write(WideToUtf8(sCONFIG_FILENAME), ConfigIni(telescopeControl));
    }
    void Write(const std::string& name, const std::string& text) const {
        // Binary mode writes the text byte for byte, with no newline conversion.
        std::ofstream(Folder() + "/" + name, std::ios::binary) << text;
    }
    std::string Read(const std::string& name) const {
        std::ifstream in(Folder() + "/" + name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // A settings file that skips the conditions and the start-up diagnostic.
    void WriteSettings(const std::string& extra = "", const std::string& version = "2016.12.26.351") {
        // The version stored by default equals the platform's version; another value makes the
        // first show treat the program as new.
        Write("Corvane.INI", "[Corvane On-Off Settings]\nDontShowThisMessageAgain_Checked=1\n"
                             "[Menu ON-OFF Items]\nDisableInitialDiagnostics_Checked=1\n"
                             "[Text Settings]\nVersion=" + version + "\n" + extra);
    }
    TformMain& Show() {
        TformMain& f = Make();
        // FormShow runs the whole first show on the new form.
        f.FormShow();
        return f;
    }

private:
    support::TempFolder temp_{"corvane-firstshow"};
    std::string roaming_;
    support::ScopedMenuKeyPress press_{&NoMenuKey};
};

TEST_F(FirstShowTest, WithoutStellariumsFolderOrConfigIniOneMessageEndsTheProgramAndNothingIsCreated) {
    // The first pass has no folder at all, and the second has a folder without config.ini. Each
    // pass must end in one message and a terminated program.
    for (bool folderExists : {false, true}) {
        if (folderExists) MakeStellarium(false);
        messages.shown.clear();
        TformMain& f = Show();
        ASSERT_EQ(messages.shown.size(), 1u) << folderExists;
        EXPECT_EQ(messages.shown[0].caption, L"Config.ini path error");
        EXPECT_TRUE(tk::Application::Instance().Terminated());
        EXPECT_EQ(f.Tag(), 0);
        EXPECT_EQ(f.Bridge.TestSeam().AscomTelescope, nullptr) << "Initialize did not run";
        if (folderExists) {
            EXPECT_TRUE(fs::is_empty(Folder())) << "no file is written";
        } else {
            EXPECT_FALSE(fs::exists(Folder()));
        }
        // The form and the terminated flag are reset, so the second pass starts clean.
        form.reset();
        tk::Application::Instance().ResetTerminated();
    }
}

TEST_F(FirstShowTest, AFirstStartShowsTheConditionsAndSwitchesStellariumsPluginOn) {
    // The plug-in starts switched off; the first show switches it on, rewrites the config and asks
    // for Stellarium to be restarted.
    MakeStellarium(true, "false");
    TformMain& f = Show();
    EXPECT_FALSE(tk::Application::Instance().Terminated());
    EXPECT_EQ(f.Tag(), 1);
    EXPECT_EQ(Globals.uStellariumVersion, L"0.22.2");
    // The rewritten line reads "TelescopeControl= true", with the spacing that the program writes.
    EXPECT_NE(Read(WideToUtf8(sCONFIG_FILENAME)).find("TelescopeControl= true"), std::string::npos)
        << Read(WideToUtf8(sCONFIG_FILENAME));
    EXPECT_EQ(messages.shown.at(0).caption, L"Restart Stellarium required");
    EXPECT_TRUE(messages.shown.at(0).useTimer) << "the program goes on: the message closes by itself";
    EXPECT_NE(Read(WideToUtf8(sCONFIG_FILENAME)).find("Bogot\xC3\xA1"), std::string::npos) << "the rest of the file is kept";
    EXPECT_TRUE(f.Panel2.Visible()) << "the conditions view";
    EXPECT_FALSE(f.Panel1.Visible());
    EXPECT_FALSE(f.mnuOptions.Visible());
    EXPECT_EQ(f.Bridge.TestSeam().AscomTelescope, nullptr) << "Initialize waits for the acknowledgement";
    EXPECT_TRUE(sockets.opened.empty());
    EXPECT_EQ(Globals.uVersionStoredOnINI, L"2016.12.26.351") << "the version counts as shown";
    EXPECT_TRUE(f.rbJNOW.Checked());
    EXPECT_EQ(Globals.uCurrentBackgroundColour, clBlack);
    EXPECT_EQ(Globals.uCurrentFontColour, clRed);
    // No settings file exists yet, even though the version was recorded as shown.
    EXPECT_FALSE(fs::exists(Folder() + "/Corvane.INI")) << "settings are written only at a confirmed close";
}

TEST_F(FirstShowTest, SettingsWithTheConditionsAcknowledgedPutTheBridgeToWorkAtOnce) {
    MakeStellarium();
    // The stored slew port 10041 shows that the settings are read before the servers open.
    WriteSettings("[Stellarium Ports and Keys]\nPortNumberSlew=10041\n");
    TformMain& f = Show();
    EXPECT_TRUE(f.Panel1.Visible());
    EXPECT_FALSE(f.Panel2.Visible());
    EXPECT_NE(f.Bridge.TestSeam().AscomTelescope, nullptr) << "Initialize ran";
    EXPECT_NE(std::find(sockets.opened.begin(), sockets.opened.end(), L"ServerSocketSlew:10041"), sockets.opened.end());
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(FirstShowTest, ThePollIntervalIsClampedOnceToHalfASecondToTwoSeconds) {
    MakeStellarium();
    const struct {
        int stored, idle;
    } cases[] = {{100, 500}, {5000, 2000}, {500, 500}, {2000, 2000}, {1234, 1234}};
    for (const auto& c : cases) {
        WriteSettings("[Poll Timer Setting]\nTimer_Interval=" + std::to_string(c.stored) + "\n");
        TformMain& f = Show();
        EXPECT_EQ(f.Timer1.Interval(), c.idle) << c.stored;
        EXPECT_GE(f.Timer2.Interval(), 500) << c.stored;
        // The form is reset so each case reads its own settings on a fresh first show.
        form.reset();
    }
}

TEST_F(FirstShowTest, ANewProgramVersionResetsSomeOptionsAndShowsTheConditionsAgain) {
    MakeStellarium();
    // An older version and an empty version both count as new.
    for (const std::string& stored : {std::string("2015.1.1.100"), std::string()}) {
        // Custom colours are stored as off, so the checks below show that a new version turns them
        // back on with black and red.
        WriteSettings("[Colour Settings]\nUseCustomColours_Checked=0\n", stored);
        TformMain& f = Show();
        EXPECT_TRUE(f.Panel2.Visible()) << stored;
        EXPECT_FALSE(f.cbDontShowThisMessageAgain.Checked());
        EXPECT_TRUE(f.mnuUseCustomColours.Checked());
        EXPECT_EQ(Globals.uCurrentBackgroundColour, clBlack);
        EXPECT_EQ(Globals.uCurrentFontColour, clRed);
        EXPECT_EQ(Globals.uHTMLfontColour, L"<font color=red>");
        EXPECT_EQ(Globals.uVersionStoredOnINI, L"2016.12.26.351");
        form.reset();
    }
}

TEST_F(FirstShowTest, AStartUpFindingShowsOnlyTheAdviceAndTheBannerIsHiddenAgain) {
    MakeStellarium();
    // Without the entry that disables the start-up diagnostic, the diagnostic runs on this show.
    Write("Corvane.INI", "[Corvane On-Off Settings]\nDontShowThisMessageAgain_Checked=1\n"
                         "[Text Settings]\nVersion=2016.12.26.351\n");
    TformMain& f = Show();
    // Exactly one message is shown: the diagnostic's report, because telescopes.json is missing.
    ASSERT_EQ(messages.shown.size(), 1u) << "telescopes.json is missing";
    EXPECT_EQ(messages.shown[0].caption, L"Configuration Diagnostic Report");
    EXPECT_EQ(messages.shown[0].width, 500);
    EXPECT_NE(messages.shown[0].msg.find(L"Try the 'Diagnostic' menu item"), std::wstring::npos);
    EXPECT_FALSE(f.labUpdateStellariumNeeded.Visible());
    // The flag stays false after the start-up diagnostic has run, as checked here.
    EXPECT_FALSE(f.InitialDiagnosticHasBeenRun);
}

}  // namespace
}  // namespace mainform_test
