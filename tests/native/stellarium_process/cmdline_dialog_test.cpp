// The dialog "Command Line": its layout, the key filter (every character a path or a command
// line may hold passes, control characters beep), Ctrl+A/C/V/X, the OK checks and their
// messages, browsing, Cancel, and how the menu item stores the result.

#include <filesystem>
#include <fstream>
#include <memory>

#include "ProcessFixture.h"
#include "app/Main.h"
#include "common/MainHooks.h"
#include "stellarium_process/CommandLineDialog.h"
#include "stellarium_process/ProcessRules.h"
#include "support/FakeFormRunner.h"
#include "support/TempFolder.h"
#include "toolkit/Exceptions.h"

namespace process_test {
namespace {

// The prompt passed to dlgCmdLine; the dialog's label must show it unchanged.
const std::wstring kPrompt = L"Enter command line used to run Stellarium. Or use [...] browse button to locate.:";

class CmdLineDialogTest : public ProcessTest {
protected:
    // SetUp creates three stellarium.exe files of two bytes each. One sits in a plain folder, one
    // under a path with spaces and parentheses, and one under a path with a non-ASCII letter, an
    // apostrophe, an ampersand and a plus.
    void SetUp() override {
        ProcessTest::SetUp();
        // ASSERT stops the test when the temporary folder could not be made.
        ASSERT_TRUE(temp_.Made());
        dir_ = temp_.Native();
        base = Utf8ToWide(dir_);
        for (const char* exe : {"/Stellarium_0.22/stellarium.exe", "/Program Files (x86)/Stellarium/stellarium.exe",
                                "/Zoë's & Co+/stellarium.exe"}) {
            const std::filesystem::path p = dir_ + exe;
            std::filesystem::create_directories(p.parent_path());
            std::ofstream(p) << "MZ";
        }
    }
    void TearDown() override {
        // Hooks set by a test, such as executeOpenDialog, are reset so they cannot reach the next
        // test.
        MainWindowHooks() = TMainWindowHooks{};
        ProcessTest::TearDown();
    }
    // Runs the dialog with one scripted action on the shown dialog; returns what it returns.
    std::wstring Run(const std::wstring& defaultResp, std::function<void(TdlgGetStellariumCmdLine&)> action) {
        // The runner calls the action with the shown form as a tk::Form, so it is cast back to the
        // dialog type.
        runner.action = [action](tk::Form& f) { action(static_cast<TdlgGetStellariumCmdLine&>(f)); };
        // The two colours are the background and font colours that HasItsSizeControlsAndColours
        // expects to see on the dialog.
        return dlgCmdLine(0x000001, 0x0000FF, L"Command Line", kPrompt, defaultResp);
    }

    std::wstring base;  // a folder holding three Stellarium program files
    support::FakeFormRunner runner;

private:
    support::TempFolder temp_{"corvane-cmdline"};
    std::string dir_;
    support::ScopedFormRunner installRunner_{runner};
};

TEST_F(CmdLineDialogTest, HasItsSizeControlsAndColours) {
    std::wstring caption, prompt, text;
    Run(L"old line", [&](TdlgGetStellariumCmdLine& d) {
        EXPECT_EQ(d.ClientWidth(), 458);
        EXPECT_EQ(d.ClientHeight(), 206);
        EXPECT_FALSE(d.BorderIcons().systemMenu);
        const struct {
            const tk::Control& c;
            int left, top, width, height;
            const wchar_t* caption;
        } controls[] = {
            {d.edtResponse, 9, 75, 371, 22, L"old line"},
            {d.btnBrowse, 386, 73, 39, 26, L"..."},
            {d.btnCancel, 143, 132, 81, 26, L"&Cancel"},
            {d.btnOK, 246, 132, 80, 26, L"OK"},
        };
        for (const auto& e : controls) {
            EXPECT_EQ(e.c.Left(), e.left) << e.c.Name();
            EXPECT_EQ(e.c.Top(), e.top) << e.c.Name();
            EXPECT_EQ(e.c.Width(), e.width) << e.c.Name();
            EXPECT_EQ(e.c.Height(), e.height) << e.c.Name();
            EXPECT_EQ(e.c.Caption(), e.caption) << e.c.Name();
            EXPECT_EQ(e.c.Font().name, L"Arial") << e.c.Name();
        }
        EXPECT_EQ(d.labDLGPrompt.Left(), 9);
        EXPECT_EQ(d.labDLGPrompt.Top(), 49);
        EXPECT_TRUE(d.btnOK.isDefault);
        EXPECT_FALSE(d.btnCancel.isCancel);  // Escape does not close the dialog
        // The dialog in the background colour, the edit inverted.
        EXPECT_EQ(d.Color(), 0x000001);
        for (const tk::GradientButton* b : {&d.btnBrowse, &d.btnCancel, &d.btnOK}) {
            EXPECT_EQ(b->normal.fromColor, 0x000001) << b->Name();
            EXPECT_EQ(b->Font().color, 0x0000FF) << b->Name();
        }
        // The edit swaps the colours: its background takes the font colour and its text takes the
        // background colour.
        EXPECT_EQ(d.edtResponse.Color(), 0x0000FF);
        EXPECT_EQ(d.edtResponse.Font().color, 0x000001);
        EXPECT_EQ(d.labDLGPrompt.Font().color, 0x0000FF);
        EXPECT_EQ(runner.focused, &d.edtResponse);
        caption = d.Caption();
        prompt = d.labDLGPrompt.Caption();
        d.btnCancel.Click();
    });
    EXPECT_EQ(caption, L"Command Line");
    EXPECT_EQ(prompt, kPrompt);
    // Once the dialog has closed, the global dialog pointer is null again.
    EXPECT_EQ(dlgGetStellariumCmdLine, nullptr);
}

// kept is what edtResponseKeyPress returns. Backspace (8), Ctrl+X (24) and Ctrl+V (22) pass, as do
// a lone high surrogate and a no-break space. Enter, Escape, Tab, Ctrl+Z, DEL, C1 controls and NUL
// beep.
TEST_F(CmdLineDialogTest, KeyFilterPassesWhatPathsHoldAndBeepsAtControlCharacters) {
    const struct {
        wchar_t key;
        bool kept;
    } cases[] = {
        {L'_', true},    {L'&', true},     {L'\'', true},   {L'+', true},    {L'=', true},   {L'"', true},
        {L'(', true},    {L')', true},     {L' ', true},    {L'a', true},    {L'\\', true},  {L'%', true},
        {0x00E9, true},  {0x0416, true},   {0xD83D, true},  {0x00A0, true},  {8, true},      {24, true},
        {22, true},      {13, false},      {27, false},     {9, false},      {26, false},    {0x7F, false},
        {0x85, false},   {0x9F, false},    {0, false},
    };
    for (const auto& c : cases) {
        TdlgGetStellariumCmdLine d;
        d.edtResponse.SetText(L"abc");
        platform.beeps.clear();
        wchar_t key = c.key;
        EXPECT_EQ(d.edtResponseKeyPress(key), c.kept) << int(c.key);
        // The filter never rewrites the key or the text, in either direction.
        EXPECT_EQ(key, c.key) << int(c.key);
        EXPECT_EQ(platform.beeps, c.kept ? std::vector<unsigned>{} : std::vector<unsigned>{0}) << int(c.key);
        EXPECT_EQ(d.edtResponse.Text(), L"abc") << int(c.key);
    }
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(CmdLineDialogTest, CtrlASelectsAllAndCtrlCReportsWhetherThereIsASelection) {
    TdlgGetStellariumCmdLine d;
    d.edtResponse.SetText(L"c:\\stellarium.exe");
    wchar_t key = 3;
    // Key 3 is Ctrl+C; with nothing selected the handler returns false and shows the first
    // message.
    EXPECT_FALSE(d.edtResponseKeyPress(key));  // nothing selected: nothing for the edit to copy

    // Key 1 is Ctrl+A; it selects the whole text, returns false and shows no message.
    key = 1;
    EXPECT_FALSE(d.edtResponseKeyPress(key));
    EXPECT_EQ(d.edtResponse.SelStart(), 0);
    EXPECT_EQ(d.edtResponse.SelText(), L"c:\\stellarium.exe");

    key = 3;
    EXPECT_TRUE(d.edtResponseKeyPress(key));  // the edit copies the selection
    // Only the two Ctrl+C presses show messages: first the one for no selection, then the one for
    // copied text.
    ASSERT_EQ(messages.shown.size(), 2u);
    const std::wstring texts[] = {L"<font color=red>No text selected to copy to clipboard.</font>",
                                  L"<font color=red>Selected text copied to clipboard.</font>"};
    for (int i = 0; i < 2; ++i) {
        const MsgDlgRequest& m = messages.shown[i];
        EXPECT_EQ(m.msg, texts[i]);
        EXPECT_EQ(m.caption, L"Command Line Setting");
        EXPECT_EQ(m.width, 600);
        EXPECT_EQ(m.options, dlBUTTON_OK);
        EXPECT_TRUE(m.useTimer);
        EXPECT_EQ(m.frmBackground, 0x000001);
        EXPECT_EQ(m.btnFont, 0x0000FF);
    }
    EXPECT_TRUE(platform.beeps.empty());
}

TEST_F(CmdLineDialogTest, OkRecordsAnExistingProgramOrSaysWhyNotAndKeepsTheText) {
    const std::wstring stellarium022 = base + L"\\Stellarium_0.22\\stellarium.exe";
    const std::wstring x86 = base + L"\\Program Files (x86)\\Stellarium\\stellarium.exe";
    const std::wstring quirky = base + L"\\Zoë's & Co+\\stellarium.exe";
    const struct {
        std::wstring typed;
        std::wstring message;  // between the font tags
        bool recorded;
        bool beep;
    } cases[] = {
        {L"  \t ", L"Enter the command line or click browse [...] button.", false, false},
        {L"", L"Enter the command line or click browse [...] button.", false, false},
        {stellarium022, stellarium022 + L"<br><br> successfully recorded.", true, false},
        {L" " + x86 + L" --screenshot-dir C:\\Shots ",
         x86 + L" --screenshot-dir C:\\Shots<br><br> successfully recorded.", true, false},
        {quirky + L" --x=<y>", base + L"\\Zoë's &amp; Co+\\stellarium.exe --x=&lt;y&gt;<br><br> successfully recorded.",
         true, false},
        {base + L"\\Stellarium_0.22\\stellarium.EXE", base + L"\\Stellarium_0.22\\stellarium.EXE<br><br> is not an '.exe' executable file.",
         false, false},
        {base + L"\\Stellarium\\stellarium.exe -x", base + L"\\Stellarium\\stellarium.exe<br><br> does not exist.", false,
         true},
        {stellarium022 + L"\t--x",
         stellarium022 + L"\t--x<br><br> holds a control character (a tab or a line break, for example). Remove it and "
                         L"press OK again.",
         false, false},
    };
    for (const auto& c : cases) {
        messages.shown.clear();
        platform.beeps.clear();
        std::wstring textAfterOk;
        int resultAfterOk = -1;
        const std::wstring result = Run(L"old", [&](TdlgGetStellariumCmdLine& d) {
            d.edtResponse.SetText(c.typed);
            d.btnOK.Click();
            textAfterOk = d.edtResponse.Text();
            resultAfterOk = d.ModalResult();
            EXPECT_EQ(runner.focused, &d.btnOK);
            // A refusal leaves the dialog open, so Cancel is needed to close it.
            if (!c.recorded) d.btnCancel.Click();
        });
        ASSERT_EQ(messages.shown.size(), 1u) << c.typed;
        EXPECT_EQ(messages.shown[0].msg, L"<font color=red>" + c.message + L"</font>") << c.typed;
        EXPECT_EQ(messages.shown[0].caption, L"Command Line Setting");
        EXPECT_EQ(messages.shown[0].width, 600);
        // Only the success closes by itself; a rejection waits to be read.
        EXPECT_EQ(messages.shown[0].useTimer, c.recorded) << c.typed;
        EXPECT_EQ(platform.beeps, c.beep ? std::vector<unsigned>{0} : std::vector<unsigned>{}) << c.typed;
        EXPECT_EQ(textAfterOk, c.typed) << "OK never changes the text";
        // ModalResult is mrOk only for an accepted line; 0 keeps the dialog open.
        EXPECT_EQ(resultAfterOk, c.recorded ? tk::mrOk : 0) << c.typed;
        // The accepted line comes back trimmed; otherwise the default line "old" is returned.
        EXPECT_EQ(result, c.recorded ? TrimBlanksAndControls(c.typed) : L"old") << c.typed;
    }
}

TEST_F(CmdLineDialogTest, BrowseStartsInDriveCAndReplacesTheWholeLine) {
    std::vector<std::wstring> asked;
    std::wstring pick = base + L"\\Stellarium_0.22\\stellarium.exe";
    MainWindowHooks().executeOpenDialog = [&](const std::wstring& filter, const std::wstring&,
                                              const std::wstring& initialDir, std::wstring& fileName) {
        // Each browse records its filter and start folder. The filter is empty, so each entry
        // starts with "|".
        asked.push_back(filter + L"|" + initialDir);
        if (pick.empty()) return false;
        fileName = pick;
        return true;
    };
    std::wstring afterCancelledBrowse;
    const std::wstring result = Run(L"c:\\old\\stellarium.exe --x", [&](TdlgGetStellariumCmdLine& d) {
        d.btnBrowse.Click();
        // An empty pick makes the hook return false, as a cancelled open dialog would.
        pick.clear();
        d.edtResponse.SetText(L"typed");
        d.btnBrowse.Click();
        afterCancelledBrowse = d.edtResponse.Text();
        d.edtResponse.SetText(base + L"\\Stellarium_0.22\\stellarium.exe");
        d.btnOK.Click();
    });
    EXPECT_EQ(asked, (std::vector<std::wstring>{L"|c:\\", L"|c:\\"}));
    // A cancelled browse leaves what was typed.
    EXPECT_EQ(afterCancelledBrowse, L"typed");
    EXPECT_EQ(result, base + L"\\Stellarium_0.22\\stellarium.exe");
}

TEST_F(CmdLineDialogTest, TheMenuItemStoresTheAcceptedLineAndKeepsTheOldOneOnCancel) {
    TformMain form;
    tk::Application::Instance().SetMainForm(&form);
    form.SetBounds(100, 50, 550, 670);
    form.SetColor(0x00AA00);
    form.edtMountID.SetFontColor(0x0000BB);
    Globals.uStellariumCommandLine = L"c:\\old\\stellarium.exe";
    const std::wstring accepted = base + L"\\Stellarium_0.22\\stellarium.exe --full-screen no";
    int left = -1, top = -1, width = 0, height = 0;
    TColor background = 0, edit = 0;
    std::wstring shownText;
    runner.action = [&](tk::Form& f) {
        auto& d = static_cast<TdlgGetStellariumCmdLine&>(f);
        left = d.Left();
        top = d.Top();
        width = d.Width();
        height = d.Height();
        background = d.Color();
        edit = d.edtResponse.Color();
        shownText = d.edtResponse.Text();
        d.edtResponse.SetText(accepted);
        d.btnCancel.Click();
    };
    form.menuStellariumCommandLine.Click();
    EXPECT_EQ(Globals.uStellariumCommandLine, L"c:\\old\\stellarium.exe");
    EXPECT_EQ(shownText, L"c:\\old\\stellarium.exe");
    // The dialog is centred on the main form: its left is 100 + 275 minus half its width.
    EXPECT_EQ(left, 100 + 550 / 2 - width / 2);
    EXPECT_EQ(top, 50 + 670 / 2 - height / 2);
    // The dialog takes the main form's colour, and its edit takes edtMountID's font colour.
    EXPECT_EQ(background, 0x00AA00);
    EXPECT_EQ(edit, 0x0000BB);

    runner.action = [&](tk::Form& f) {
        auto& d = static_cast<TdlgGetStellariumCmdLine&>(f);
        d.edtResponse.SetText(L"  " + accepted);
        d.btnOK.Click();
    };
    form.menuStellariumCommandLine.Click();
    EXPECT_EQ(Globals.uStellariumCommandLine, accepted);

    // Kept on the screen when the main window stands near its lower right corner.
    form.SetBounds(1800, 1000, 550, 670);
    runner.action = [&](tk::Form& f) {
        left = f.Left();
        top = f.Top();
        f.Close();
    };
    form.menuStellariumCommandLine.Click();
    // Centring would pass the screen's right and bottom edges, so the dialog is moved until those
    // edges sit at 1920 and 1080.
    EXPECT_EQ(left, 1920 - width);
    EXPECT_EQ(top, 1080 - height);
    EXPECT_EQ(Globals.uStellariumCommandLine, accepted) << "closing the dialog otherwise than by OK keeps the line";

    // A refused line left behind by closing the window keeps the stored one too.
    runner.action = [&](tk::Form& f) {
        auto& d = static_cast<TdlgGetStellariumCmdLine&>(f);
        d.edtResponse.SetText(L"c:\\no-such-folder\\stellarium.exe");
        d.btnOK.Click();
        f.Close();
    };
    form.menuStellariumCommandLine.Click();
    // A line refused by OK is never stored, even when the window is then closed.
    EXPECT_EQ(Globals.uStellariumCommandLine, accepted);
}

}  // namespace
}  // namespace process_test
