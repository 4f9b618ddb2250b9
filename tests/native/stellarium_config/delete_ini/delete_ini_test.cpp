// "Delete INI files": the refusals, the questions (which wait for the user) and what each answer
// deletes, the final message, the reduced menu, the flag that stops the settings being written
// back at close, and failures to delete.

#include <filesystem>
#include <fstream>
#include <map>

#include "app/Main.h"
#include "native/stellarium_process/ProcessFixture.h"
#include "stellarium_config/DeleteIniFiles.h"
#include "support/TempFolder.h"
#include "toolkit/Exceptions.h"

namespace process_test {
namespace {

// The first question, shown before any file-specific question at width 400; its exact text is
// checked in AsksAboutEachFileByItsFullName.
const std::wstring kGeneralQuestion =
    L"<font color=red>You should check the displayed file names before you agree to delete them. "
    L"If you delete the Stellarium config.ini file, you will have to reset options such as location. "
    L"After deletion, start and stop Stellarium at least once.  Continue?</font>";
// The final message when config.ini was deleted; "config.ini kept" shows the short one instead,
// and no final message appears when neither config.ini nor Corvane.INI was removed.
const std::wstring kLongRestart =
    L"<font color=red>Stop and restart Corvane.<br>Be prepared for a delayed startup of Stellarium as it recreates "
    L"the INI file. During that time, Stellarium may appear unresponsive.</font>";
const std::wstring kShortRestart = L"<font color=red>Stop and restart Corvane.</font>";

// Gives each test its own temporary folder and points the three INI paths in Globals at it, so
// deletions never touch real settings.
class DeleteIniTest : public ProcessTest {
protected:
    void SetUp() override {
        ProcessTest::SetUp();
        ASSERT_TRUE(temp_.Made());
        dir_ = temp_.Native();
        const std::wstring folder = Utf8ToWide(dir_);
        Globals.uPathFilenameStellariumConfigFileIni = folder + L"\\config.ini";
        Globals.uPathFileNameCvaneIni = folder + L"\\Corvane.INI";
        Globals.uPathFileNameCvaneIniOptions = folder + L"\\CorvaneOptions.ini";
        // The deleted flag is global and would otherwise carry a previous test's result into this
        // one.
        Globals.uCorvaneINIfileHasBeenDeleted = false;
        // The form is built once the globals point at this test's folder.
        form = std::make_unique<TformMain>();
    }
    void TearDown() override {
        // The form goes first, before the paths it may use are cleared and before the base fixture
        // tears down the fakes.
        form.reset();
        Globals.uPathFilenameStellariumConfigFileIni.clear();
        Globals.uPathFileNameCvaneIni.clear();
        Globals.uPathFileNameCvaneIniOptions.clear();
        Globals.uCorvaneINIfileHasBeenDeleted = false;
        ProcessTest::TearDown();
    }
    void Make(std::initializer_list<const char*> names) {
        // Only existence matters to Left, so each file gets the same small placeholder content.
        for (const char* n : names) std::ofstream(dir_ + "/" + n) << "[x]\n";
    }
    // The files still there, of config.ini, Corvane.INI and CorvaneOptions.ini.
    std::string Left() const {
        std::string left;
        for (const char* n : {"config.ini", "Corvane.INI", "CorvaneOptions.ini"})
            if (std::filesystem::exists(dir_ + "/" + n)) left += std::string(left.empty() ? "" : " ") + n;
        return left;
    }
    // The reduced menu is both the Options menu and the ASCOM group hidden; each test checks it is
    // shown only after a completed deletion.
    bool Reduced() const { return !form->mnuOptions.Visible() && !form->grpAscom.Visible(); }
    // One fake process whose path ends in the Stellarium executable is enough for the running
    // check to see Stellarium.
    void StellariumRuns() { api.processes = {{7, L"C:\\Program Files\\Stellarium\\STELLARIUM.EXE"}}; }

    std::unique_ptr<TformMain> form;
    support::TempFolder temp_{"corvane-deleteini"};
    std::string dir_;
};

// The refusal comes before any question: a single OK-only message, and all three files stay.
TEST_F(DeleteIniTest, RefusesWhileStellariumRunsAndDeletesNothing) {
    Make({"config.ini", "Corvane.INI", "CorvaneOptions.ini"});
    StellariumRuns();
    form->mnuDeleteINIfiles.Click();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].msg, L"<font color=red>Close down Stellarium first.</font>");
    EXPECT_EQ(messages.shown[0].caption, L"Stellarium must be stopped");
    EXPECT_EQ(messages.shown[0].width, 320);
    EXPECT_EQ(messages.shown[0].options, dlBUTTON_OK);
    EXPECT_EQ(Left(), "config.ini Corvane.INI CorvaneOptions.ini");
    EXPECT_FALSE(Reduced());
}

// An empty folder ends at one message, with no question asked.
TEST_F(DeleteIniTest, SaysSoWhenThereIsNothingToDelete) {
    form->mnuDeleteINIfiles.Click();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].msg, L"<font color=red>No .INI files found.</font>");
    EXPECT_EQ(messages.shown[0].caption, L"Ini File Deletion");
    EXPECT_EQ(messages.shown[0].width, 400);
}

TEST_F(DeleteIniTest, EachAnswerDeletesWhatItSaysAndTheQuestionsWaitForTheUser) {
    const struct {
        const char* name;
        std::initializer_list<const char*> present;
        // Queued in the order the questions appear; a case stops consuming answers once the code
        // stops asking.
        std::deque<int> answers;  // general, config.ini, Corvane.INI
        std::vector<std::wstring> captions;
        std::string left;
        std::wstring finalText;  // empty: no final message
        bool corvaneIniDeleted;
    } cases[] = {
        {"all yes", {"config.ini", "Corvane.INI", "CorvaneOptions.ini"}, {2, 2, 2},
         {L"Ini File Deletion", L"Stellarium Ini File Deletion", L"Corvane Ini File Deletion", L"Stellarium Stop/Start"},
         "", kLongRestart, true},
        {"general no", {"config.ini", "Corvane.INI", "CorvaneOptions.ini"}, {4}, {L"Ini File Deletion"},
         "config.ini Corvane.INI CorvaneOptions.ini", L"", false},
        {"general closed by its box", {"config.ini", "Corvane.INI"}, {0}, {L"Ini File Deletion"},
         "config.ini Corvane.INI", L"", false},
        {"config.ini kept", {"config.ini", "Corvane.INI", "CorvaneOptions.ini"}, {2, 4, 2},
         {L"Ini File Deletion", L"Stellarium Ini File Deletion", L"Corvane Ini File Deletion", L"Stellarium Stop/Start"},
         "config.ini", kShortRestart, true},
        {"Corvane.INI kept", {"config.ini", "Corvane.INI"}, {2, 2, 4},
         {L"Ini File Deletion", L"Stellarium Ini File Deletion", L"Corvane Ini File Deletion", L"Stellarium Stop/Start"},
         "Corvane.INI", kLongRestart, false},
        {"only the legacy file", {"CorvaneOptions.ini"}, {2}, {L"Ini File Deletion"}, "", L"", false},
    };
    // The folder and the form are rebuilt per case so one case's deletions and hidden menu cannot
    // leak into the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        Make(c.present);
        messages.shown.clear();
        messages.answers = c.answers;
        Globals.uCorvaneINIfileHasBeenDeleted = false;
        form = std::make_unique<TformMain>();

        form->mnuDeleteINIfiles.Click();

        EXPECT_EQ(messages.Captions(), c.captions);
        // Every answered question waits for the user (no timer) and offers yes and no; the final
        // message, past the queued answers, is not held to this.
        for (size_t i = 0; i < messages.shown.size() && i < c.answers.size(); ++i) {
            EXPECT_FALSE(messages.shown[i].useTimer) << i;
            EXPECT_EQ(messages.shown[i].options, dlBUTTON_YES | dlBUTTON_NO) << i;
        }
        EXPECT_EQ(Left(), c.left);
        const bool finalShown = !c.finalText.empty();
        if (finalShown) {
            EXPECT_EQ(messages.shown.back().msg, c.finalText);
        }
        // The menu is reduced exactly when the final restart message was shown.
        EXPECT_EQ(Reduced(), finalShown);
        // The flag follows Corvane.INI alone. It is set when config.ini is kept but Corvane.INI
        // goes, and stays clear when only config.ini goes.
        EXPECT_EQ(Globals.uCorvaneINIfileHasBeenDeleted, c.corvaneIniDeleted);
    }
}

TEST_F(DeleteIniTest, AsksAboutEachFileByItsFullName) {
    Make({"config.ini", "Corvane.INI"});
    // The queued yes answers the general question; every later question falls back to no, so all
    // three questions appear but nothing is deleted.
    messages.answer = dlBUTTON_NO;
    messages.answers = {dlBUTTON_YES};
    form->mnuDeleteINIfiles.Click();
    ASSERT_EQ(messages.shown.size(), 3u);
    EXPECT_EQ(messages.shown[0].msg, kGeneralQuestion);
    EXPECT_EQ(messages.shown[0].width, 400);
    // The config.ini question has a space after the break and the Corvane.INI question has none;
    // the texts are compared exactly.
    EXPECT_EQ(messages.shown[1].msg,
              L"<font color=red>Delete this file?<br> " + Globals.uPathFilenameStellariumConfigFileIni + L"</font>");
    EXPECT_EQ(messages.shown[1].width, 600);
    EXPECT_EQ(messages.shown[2].msg,
              L"<font color=red>Delete this file?<br>" + Globals.uPathFileNameCvaneIni + L"</font>");
    EXPECT_EQ(messages.shown[2].width, 600);
}

TEST_F(DeleteIniTest, StellariumStartedWhileTheQuestionsWereOpenStopsTheDeletion) {
    Make({"config.ini", "Corvane.INI"});
    messages.answer = dlBUTTON_YES;
    // The hook runs while a dialog is open, so Stellarium starts during the config.ini question.
    // The code checks again after that answer, shows the stop message, asks nothing about
    // Corvane.INI and deletes nothing.
    messages.whileOpen = [this](const MsgDlgRequest& r) {
        if (r.caption == L"Stellarium Ini File Deletion") StellariumRuns();
    };
    form->mnuDeleteINIfiles.Click();
    EXPECT_EQ(messages.Captions(), (std::vector<std::wstring>{L"Ini File Deletion", L"Stellarium Ini File Deletion",
                                                               L"Stellarium must be stopped"}));
    EXPECT_EQ(Left(), "config.ini Corvane.INI");
    EXPECT_FALSE(Reduced());
    EXPECT_FALSE(Globals.uCorvaneINIfileHasBeenDeleted);
}

// Calls DeleteIniFiles directly with fake operations. The first takes no argument and returns
// false, the second answers true for any path, and the third records the path and returns whether
// that file may be removed.
TEST_F(DeleteIniTest, AFileThatCannotBeDeletedIsReportedAndTheRestGoesOn) {
    const std::wstring a = L"C:\\S\\config.ini", b = L"C:\\S\\Corvane.INI", o = L"C:\\S\\CorvaneOptions.ini";
    const struct {
        const char* name;
        std::map<std::wstring, bool> removable;
        std::vector<std::wstring> captions;
        bool stellariumDeleted, corvaneDeleted;
    } cases[] = {
        {"none", {{a, false}, {b, false}, {o, false}},
         {L"Ini File Deletion", L"Stellarium Ini File Deletion", L"Stellarium config.ini deletion error",
          L"Corvane Ini File Deletion", L"Corvane .ini deletion error", L"CorvaneOptions .ini deletion error"},
         false, false},
        {"config.ini only", {{a, true}, {b, false}, {o, true}},
         {L"Ini File Deletion", L"Stellarium Ini File Deletion", L"Corvane Ini File Deletion",
          L"Corvane .ini deletion error", L"Stellarium Stop/Start"},
         true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages.shown.clear();
        messages.answer = dlBUTTON_YES;
        std::vector<std::wstring> removed;
        const TIniDeletionOps ops{[] { return false; }, [](const std::wstring&) { return true; },
                                  [&](const std::wstring& f) {
                                      removed.push_back(f);
                                      return c.removable.at(f);
                                  }};
        // The returned flags report which of the two main files were actually removed, whatever
        // the user answered.
        const TIniDeletion done = DeleteIniFiles(a, b, o, ops);
        EXPECT_EQ(messages.Captions(), c.captions);
        EXPECT_EQ(removed, (std::vector<std::wstring>{a, b, o}));
        EXPECT_EQ(done.stellariumINIdeleted, c.stellariumDeleted);
        EXPECT_EQ(done.corvaneINIdeleted, c.corvaneDeleted);
    }
    // The texts of the three failures.
    const auto& m = messages.shown;
    // After the loop the messages hold only the second case: five captions, with the Corvane.INI
    // failure at index 3.
    ASSERT_EQ(m.size(), 5u);
    EXPECT_EQ(m[3].msg, L"<font color=red>Failed to delete file: " + b +
                            L"<br>It may not exist if you have not run and exited Corvane at least once after deleting "
                            L"the .ini files</font>");
    EXPECT_EQ(m[3].width, 500);
    messages.shown.clear();
    // A third run where every removal fails gives the other two failure texts, at indices 2 and 5
    // of six messages.
    DeleteIniFiles(a, b, o, {[] { return false; }, [](const std::wstring&) { return true; },
                             [](const std::wstring&) { return false; }});
    ASSERT_EQ(messages.shown.size(), 6u);
    EXPECT_EQ(messages.shown[2].msg, L"<font color=red>Failed to delete file: " + a +
                                         L"<br>This would happen if Stellarium has not been started and stopped at "
                                         L"least once.</font>");
    // The config.ini failure uses width 320; the two Corvane failures use 500.
    EXPECT_EQ(messages.shown[2].width, 320);
    EXPECT_EQ(messages.shown[5].msg, L"<font color=red>Failed to delete file: " + o +
                                         L"<br>This is a legacy file that is not needed. If it still exists that "
                                         L"should not be problem. </font>");
    EXPECT_EQ(messages.shown[5].width, 500);
}

}  // namespace
}  // namespace process_test
