// "Corvane.INI": what the writer puts in the file, what the reader makes of it (every key, the
// read rules, bad values), the handlers the reader runs through the controls, and the legacy
// options file. Files are real, in the test's own Stellarium folder.
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <functional>
#include <optional>

#include "app/ExceptionLog.h"
#include "app/SettingsFile.h"
#include "native/app/mainform/MainFormFixture.h"
#include "support/FakeProcessApi.h"
#include "toolkit/FileSys.h"

namespace settings_test {
namespace {

using mainform_test::MainFormTest;

// A test name from a case's description.
struct {
    // Templated on the parameter-info type, so this one object names the cases of all three
    // parameterised suites below. Each character that is not a letter or digit becomes '_',
    // because test names may hold only those; "position -1 is as set by user" becomes
    // "position__1_is_as_set_by_user".
    template <class Info>
    std::string operator()(const Info& info) const {
        std::string n = info.param.name;
        // The cast to unsigned char keeps std::isalnum defined for bytes above 127, such as those
        // of UTF-8 text in a description.
        for (char& c : n)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return n;
    }
} CaseName;

// Four items, so stored indices 0 to 3 name an entry. Index 2 is "Ctrl+F5", which the
// alternate-key test reads back as text. Indices 3 and 1 are the ones the round trip stores.
const std::vector<std::wstring> kAltKeyNames = {L"Alt+1", L"Alt+2", L"Ctrl+F5", L"Shift+F9"};

// Runs every test against a recording platform that collects the messages shown. The settings and
// legacy options file names are pointed into the test's Stellarium folder.
class SettingsFileTest : public MainFormTest {
protected:
    void SetUp() override {
        // The base set-up comes first. The file names below are built from
        // Globals.uPathStellariumConfig, and FileNamesInStellariumsFolder shows they come out
        // empty while that folder is empty.
        MainFormTest::SetUp();
        // The recording platform is given the same host name as the base fixture's platform.
        recording.hostName = platform.hostName;
        Globals.uPathFileNameCvaneIni = GetCorvaneIniName();
        Globals.uPathFileNameCvaneIniOptions = GetCorvaneIniOptionsName();
    }
    void TearDown() override {
        // The window is destroyed first, while the file names and the recording platform are still
        // in place. The names are then cleared so that no later test inherits them.
        form.reset();
        Globals.uPathFileNameCvaneIni.clear();
        Globals.uPathFileNameCvaneIniOptions.clear();
        MainFormTest::TearDown();
    }

    // A main window whose alternate-key lists hold items, as start-up fills them before the read.
    TformMain& MakeWithAltKeys() {
        TformMain& f = Make();
        // The reader stores the alternate keys as item indices, so the lists need items before a
        // read; an empty list would leave any stored index without an entry.
        for (tk::ComboBox* c : {&f.cmbSlewAltKey, &f.cmbSyncAltKey, &f.cmbCancelAltKey}) c->SetItems(kAltKeyNames);
        return f;
    }

    std::string FileBytes() const {
        // A file that does not exist reads as empty bytes, because the result of ReadFileBytes is
        // ignored. Tests that must tell the two apart check FileExists instead.
        std::string bytes;
        tk::fs::ReadFileBytes(Globals.uPathFileNameCvaneIni, bytes);
        return bytes;
    }
    void PutFile(const std::string& bytes) const {
        ASSERT_TRUE(tk::fs::WriteFileReplace(Globals.uPathFileNameCvaneIni, bytes));
    }
    // A file that holds only these lines of one section each: "[Section]\nkey=value\n...".
    TformMain& ReadFile(const std::string& bytes) {
        // The file is written before the window is made and before the read, so the reader sees
        // exactly these bytes. Bare "\n" endings are used on purpose, unlike the writer's "\r\n".
        PutFile(bytes);
        TformMain& f = MakeWithAltKeys();
        ReadCorvaneSettingsFromINI(f);
        return f;
    }
    static std::string Bytes(const TCorvaneSettings& s) {
        // Settings are serialised through the same document builder the writer uses. Comparing two
        // results then compares every key without depending on how the bytes are laid out.
        tk::IniDocument doc;
        // Building can fail, as with a label that holds a line break, so the result is checked
        // rather than assumed.
        EXPECT_TRUE(BuildCorvaneSettingsDocument(s, doc));
        return doc.Bytes();
    }

    // Collects every message the code under test shows, in order; most tests expect it to stay
    // empty.
    support::FakePlatform recording;

private:
    // This member is declared after recording, so it is built after it and torn down before it.
    // The recording therefore outlives its installation.
    support::ScopedPlatform installRecording_{recording};
};

// Every live setting away from its default and from the window's initial state.
void SetEveryLiveSetting(TformMain& f) {
    // Alternate-key management moves from Stellarium to the program, the opposite of the default
    // seen in NoFileGivesEveryDefault.
    f.mnuAltKeysManagedByStellarium.SetChecked(false);
    f.mnuAltKeysManagedByCorvane.SetChecked(true);
    f.mnuAutoMinimizeCvaneWindowOnConnect.SetChecked(true);
    f.mnuEnableMinimizeCvaneWindowOptions.SetChecked(true);
    f.mnuLowerRight.SetChecked(true);
    // The arguments are left, top, width, height: the read-back expects uFormLeft 321, uFormTop
    // 123, uFormWidth 640 and uFormHeight 777.
    f.SetBounds(321, 123, 640, 777);
    f.cbUseSlewPrimaryKey.SetChecked(false);
    f.cbUseSyncAltKey.SetChecked(true);
    f.cbUseCancelAltKey.SetChecked(false);
    f.editPortSlew.SetValue(10042);
    f.editPortSync.SetValue(10043);
    f.editPortCancel.SetValue(10099);
    f.cmbSlewPrimaryKey.SetText(L"7");
    f.cmbSyncPrimaryKey.SetText(L"2");
    f.cmbCancelPrimaryKey.SetText(L"9");
    f.cmbSlewAltKey.SetItemIndex(3);
    // Index -1 means no selection; it must also survive the round trip.
    f.cmbSyncAltKey.SetItemIndex(-1);
    f.cmbCancelAltKey.SetItemIndex(1);
    f.mnuUseDefaultSolarHourKeys.SetChecked(false);
    f.mnuMinimizeMountDriverWindowonConnect.SetChecked(true);
    Globals.uWordOne = L"EQMOD";
    Globals.uWordTwo = L"HEQ5";
    f.mnuUseCustomColours.SetChecked(false);
    Globals.uCustomPanelColour = 0x00AA00;
    Globals.uCustomBackgroundColour = 0x102030;
    Globals.uCustomFontColour = 0xFFFFFF;
    f.mnuAutoStartStellarium.SetChecked(true);
    f.mnuAutoCloseStellarium.SetChecked(true);
    f.mnuAutoConnecttoMount.SetChecked(true);
    f.mnuBrightBoldText.SetChecked(false);
    f.mnuHideUpdateMessage.SetChecked(true);
    f.mnuDisableInitialDiagnostics.SetChecked(true);
    f.mnuDisableCurrentlySlewingMessage.SetChecked(true);
    f.mnuDisableSlewBeeps.SetChecked(true);
    Globals.uStellariumCustom_WinSize = L"1024 x 768";
    Globals.uWindowSizeIndex = 4;
    Globals.uStellariumCustom_screen = 1;
    Globals.uStellariumCustom_x = 20;
    Globals.uStellariumCustom_y = 30;
    Globals.uStellariumCustom_w = 1024;
    Globals.uStellariumCustom_h = 768;
    f.cbDontShowThisMessageAgain.SetChecked(true);
    f.rbJ2000.SetChecked(true);
    f.Timer1.SetInterval(1500);
    Globals.uMsgDlgTimeout = 42000;
    Globals.uVersionStoredOnINI = L"2016.12.26.351";
    Globals.uStellariumCommandLine = L"C:\\Stellarium\\stellarium.exe --screenshot-dir C:\\shots";
    f.edtHost.SetText(L"192.168.1.20");
    // The accented letter checks that non-ASCII text survives the wide-to-bytes trip through the
    // file.
    f.edtTelescopeLabel.SetText(L"Télescope Nord");
    f.edtMountID.SetText(L"EQMOD.Telescope");
}

// The expected bytes come from the gathered settings before the write, and the file must equal
// them exactly. A fresh window then reads that file, and its gathered settings must give the same
// bytes, so a key the reader skips shows up as a difference.
TEST_F(SettingsFileTest, EveryKeyReadsBackAsWritten) {
    TformMain& a = MakeWithAltKeys();
    SetEveryLiveSetting(a);
    const std::string written = Bytes(GatherCorvaneSettings(a));
    WriteCorvaneSettingsToINI(a);
    ASSERT_EQ(FileBytes(), written);
    // Reading must happen into a new window; otherwise a's controls would still hold the values
    // and hide a key the reader skips.
    form.reset();

    TformMain& b = MakeWithAltKeys();
    ReadCorvaneSettingsFromINI(b);
    EXPECT_TRUE(recording.shownMessages.empty());
    EXPECT_EQ(Bytes(GatherCorvaneSettings(b)), written) << "a key the reader left out shows up here";

    // What the reader derives besides the controls themselves.
    EXPECT_FALSE(Globals.uBeepEnabled);
    // With custom colours off and bright bold text off, the read picks background 1 and white
    // text. NoFileGivesEveryDefault, where bright bold text keeps its default, expects 0 and 255
    // instead.
    EXPECT_EQ(Globals.uCurrentBackgroundColour, 1) << "the default scheme's background";
    EXPECT_EQ(Globals.uCurrentFontColour, clWhite);
    EXPECT_TRUE(b.mnuAltKeysManagedByCorvane.Checked());
    // Exactly one of the two solar-hour menu items ends up checked.
    EXPECT_FALSE(b.mnuUseSolarHourKeysTo258.Checked() == b.mnuUseDefaultSolarHourKeys.Checked());
    EXPECT_TRUE(b.mnuUseDefaultColours.Checked());
    EXPECT_FALSE(b.rbJNOW.Checked());
    EXPECT_TRUE(b.rbJ2000.Checked());
    // The stored 1500 ms poll is at least the 500 ms floor, so Timer2 takes it unchanged but is
    // left disabled.
    EXPECT_EQ(b.Timer2.Interval(), 1500);
    EXPECT_FALSE(b.Timer2.Enabled());
    // 42000 ms is written as 42 seconds and read back multiplied by 1000.
    EXPECT_EQ(Globals.uMsgDlgTimeout, 42000);
    EXPECT_EQ((std::vector<int>{Globals.uFormLeft, Globals.uFormTop, Globals.uFormWidth, Globals.uFormHeight}),
              (std::vector<int>{321, 123, 640, 777}));
}

// A fresh window with a few values set by hand is written over a file that already holds a
// hand-added key and a foreign section. Neither survives, so the writer replaces the whole file
// rather than merging. Lines end in CRLF, a blank line follows each section but the last, and the
// config folder is the final key.
TEST_F(SettingsFileTest, AWriteHoldsExactlyTheTenSectionsInOrder) {
    TformMain& f = Make();
    f.SetBounds(100, 50, 550, 670);
    Globals.uCustomPanelColour = clRed;
    Globals.uCustomFontColour = clRed;
    Globals.uMsgDlgTimeout = 5999;
    Globals.uStellariumCustom_WinSize = L"Maximized";
    Globals.uStellariumCustom_w = 800;
    Globals.uStellariumCustom_h = 600;
    Globals.uStellariumCommandLine = L"C:\\Program Files\\Stellarium\\stellarium.exe";
    f.mnuUseCustomColours.SetChecked(true);
    f.mnuBrightBoldText.SetChecked(true);
    f.rbJNOW.SetChecked(true);
    f.edtTelescopeLabel.SetText(L"Scope");
    // This pre-existing content must be absent from the expected text below.
    PutFile("[Corvane Form Settings]\r\nAddedByHand=1\r\n[Elsewhere]\r\nx=y\r\n");

    WriteCorvaneSettingsToINI(f);

    // The last key stores Globals.uPathStellariumConfig as UTF-8, so the expected text takes it
    // from the same place.
    const std::string folder = WideToUtf8(Globals.uPathStellariumConfig);
    // The unread window's own control values appear here, such as PortNumberSlew=10000, rather
    // than the reader's defaults (10001 in the value cases). The 5999 ms time-out is written as
    // whole seconds, truncated to 5.
    const std::string expected =
        "[Corvane Form Settings]\r\n"
        "Auto_MinimizeCvaneWindow=0\r\n"
        "Enable_CvaneMinimize_Options=0\r\n"
        "Minimized_Position=3\r\n"
        "Form_Left=100\r\n"
        "Form_Top=50\r\n"
        "Form_Height=670\r\n"
        "Form_Width=550\r\n"
        "\r\n"
        "[Stellarium Ports and Keys]\r\n"
        "Info=Value 1 means yes or true, Value 0 means no or false\r\n"
        "UseSlewPrimaryKey_Checked=1\r\n"
        "UseSyncPrimaryKey_Checked=1\r\n"
        "UseCancelPrimaryKey_Checked=1\r\n"
        "UseSlewAltKey_Checked=1\r\n"
        "UseSyncAltKey_Checked=1\r\n"
        "UseCancelAltKey_Checked=1\r\n"
        "PortNumberSlew=10000\r\n"
        "PortNumberSync=10002\r\n"
        "PortNumberCancel=10003\r\n"
        "SlewPrimaryKey_Number=8\r\n"
        "SyncPrimaryKey_Number=3\r\n"
        "CancelPrimaryKey_Number=5\r\n"
        "SlewAltKey_Index=-1\r\n"
        "SyncAltKey_Index=-1\r\n"
        "CancelAltKey_Index=-1\r\n"
        "Alt_Keys_Managed_By_Stellarium=0\r\n"
        "Use_DefaultKeysForSolarHours=0\r\n"
        "\r\n"
        "[Minimize Driver Options]\r\n"
        "EnableAutoMinimizeDriverWindow=0\r\n"
        "WordOne=\r\n"
        "WordTwo=\r\n"
        "\r\n"
        "[Colour Settings]\r\n"
        "UseCustomColours_Checked=1\r\n"
        "CustomPanelColour=255\r\n"
        "CustomBackgroundColour=0\r\n"
        "CustomFontColour=255\r\n"
        "\r\n"
        "[Menu ON-OFF Items]\r\n"
        "Info=Value 1 means yes or true, Value 0 means no or false\r\n"
        "AutoStartStellarium_Checked=0\r\n"
        "AutoCloseStellarium_Checked=0\r\n"
        "AutoConnect_Checked=0\r\n"
        "BrightText_Checked=1\r\n"
        "HideUpdateMessage_Checked=0\r\n"
        "DisableInitialDiagnostics_Checked=0\r\n"
        "DisableCurrentlySlewingMessage_Checked=0\r\n"
        "Beeps_Disabled=0\r\n"
        "\r\n"
        "[Stellarium Screen]\r\n"
        "ScreenSizeText=Maximized\r\n"
        "ScreenSizeIndex=0\r\n"
        "Screen_Number=0\r\n"
        "Screen_x=0\r\n"
        "Screen_y=0\r\n"
        "Screen_w=800\r\n"
        "Screen_h=600\r\n"
        "\r\n"
        "[Corvane On-Off Settings]\r\n"
        "DontShowThisMessageAgain_Checked=0\r\n"
        "JNOW_Checked=1\r\n"
        "\r\n"
        "[Poll Timer Setting]\r\n"
        "Timer_Interval=500\r\n"
        "\r\n"
        "[Message Dialog Timeout]\r\n"
        "Timer_Interval=5\r\n"
        "\r\n"
        "[Text Settings]\r\n"
        "Version=\r\n"
        "StellariumCommandLine=C:\\Program Files\\Stellarium\\stellarium.exe\r\n"
        "HostAddress=localhost\r\n"
        "TelescopeLabel=Scope\r\n"
        "MountID=\r\n"
        "StellariumConfigPath=" +
        folder + "\r\n";
    EXPECT_EQ(FileBytes(), expected);
    EXPECT_TRUE(recording.shownMessages.empty());
}

// A window minimised to MINIMIZED_HEIGHT and narrower than MIN_WIDTH is resized by the writer
// itself to 810 high and MIN_WIDTH wide, and the file holds those sizes (520 wide). The position
// 1390, 0 is written unchanged.
TEST_F(SettingsFileTest, AReducedOrNarrowWindowIsWrittenAtAUsableSize) {
    TformMain& f = Make();
    f.SetBounds(1390, 0, 500, MINIMIZED_HEIGHT);
    WriteCorvaneSettingsToINI(f);
    EXPECT_EQ(f.Height(), 810);
    EXPECT_EQ(f.Width(), MIN_WIDTH);
    const std::string bytes = FileBytes();
    for (const char* line : {"Form_Left=1390\r\n", "Form_Top=0\r\n", "Form_Height=810\r\n", "Form_Width=520\r\n"})
        EXPECT_NE(bytes.find(line), std::string::npos) << line;
}

// One way to make a write fail. The name becomes the test name, and arrange runs on the window and
// the settings file name before the write. The captureless lambdas in the table convert to this
// function pointer.
struct WriteFailure {
    const char* name;
    void (*arrange)(TformMain& f, const std::wstring& file);
};

// Three failures: the replace step refused, a read-only file, and a label that cannot be built
// into the document.
const WriteFailure kWriteFailures[] = {
    {"interrupted before the replace",
     [](TformMain&, const std::wstring&) { tk::fs::SetBeforeReplaceHook([](const std::wstring&) { return false; }); }},
    {"read-only file",
     [](TformMain&, const std::wstring& file) {
         ASSERT_EQ(chmod(WideToUtf8(tk::fs::NativePath(file)).c_str(), 0444), 0);
     }},
    {"a label that cannot be one line", [](TformMain& f, const std::wstring&) { f.edtTelescopeLabel.SetText(L"a\nb"); }},
};

class WriteFailureTest : public SettingsFileTest, public ::testing::WithParamInterface<WriteFailure> {
protected:
    void TearDown() override {
        // The hook is global to the file layer, so it is cleared before the base teardown to keep
        // it from failing later tests.
        tk::fs::SetBeforeReplaceHook(nullptr);
        SettingsFileTest::TearDown();
    }
};

// In every case the old bytes must stay exactly as they were and exactly one message is shown. The
// writer's wording ("Config ini") differs from the reader's ("cannot access Corvane ini").
TEST_P(WriteFailureTest, KeepsTheOldFileAndSaysSo) {
    const std::string old = "[Text Settings]\r\nTelescopeLabel=Kept\r\nMountID=Kept.Telescope\r\n";
    PutFile(old);
    TformMain& f = Make();
    GetParam().arrange(f, Globals.uPathFileNameCvaneIni);
    WriteCorvaneSettingsToINI(f);
    EXPECT_EQ(FileBytes(), old);
    EXPECT_EQ(recording.shownMessages, std::vector<std::wstring>{L"cannot access Corvane Config ini"});
}

INSTANTIATE_TEST_SUITE_P(Failures, WriteFailureTest, ::testing::ValuesIn(kWriteFailures),
                         CaseName);

TEST_F(SettingsFileTest, AWriteWithoutTheFolderSaysSo) {
    // The file name points under a subfolder that does not exist, so the write cannot create the
    // file.
    Globals.uPathFileNameCvaneIni = Globals.uPathStellariumConfig + L"\\missing\\Corvane.INI";
    WriteCorvaneSettingsToINI(Make());
    EXPECT_EQ(recording.shownMessages, std::vector<std::wstring>{L"cannot access Corvane Config ini"});
}

// Reading with no file present gives the default settings and shows no message. The defaults'
// config path and command line come from Globals, because the command line is whatever start-up
// found.
TEST_F(SettingsFileTest, NoFileGivesEveryDefault) {
    TformMain& f = MakeWithAltKeys();
    ReadCorvaneSettingsFromINI(f);
    EXPECT_TRUE(recording.shownMessages.empty());
    EXPECT_EQ(Bytes(GatherCorvaneSettings(f)),
              [] {
                  TCorvaneSettings d;
                  d.stellariumConfigPath = Globals.uPathStellariumConfig;
                  d.stellariumCommandLine = Globals.uStellariumCommandLine;  // the default one, where found
                  return Bytes(d);
              }());
    // With the default management by Stellarium, the three alternate-key use boxes read "Don't
    // Use".
    for (tk::CheckBox* c : {&f.cbUseSlewAltKey, &f.cbUseSyncAltKey, &f.cbUseCancelAltKey})
        EXPECT_EQ(c->Caption(), L"Don't Use") << "alternate keys are managed by Stellarium by default";
    EXPECT_EQ(Globals.uCurrentBackgroundColour, 0);
    EXPECT_EQ(Globals.uCurrentFontColour, 255);
    EXPECT_TRUE(Globals.uBeepEnabled);
    // The default message time-out is 5000 ms, as also seen when a bad stored value is replaced.
    EXPECT_EQ(Globals.uMsgDlgTimeout, 5000);
    // The sockets' ports change only because the reader runs the port edits' change handlers, not
    // merely by setting the edits' values.
    EXPECT_EQ(f.ServerSocketSlew.Port(), 10001) << "the port edits' handlers ran";
    EXPECT_EQ(f.ServerSocketSync.Port(), 10003);
    EXPECT_EQ(f.ServerSocketCancel.Port(), 10005);
}

// One key of a file, and what the reader makes of it.
struct ValueCase {
    const char* name;
    std::string file;
    std::function<void(const TformMain&)> check;
};

// Out-of-range positions (0, 6, -1) fall back to "as set by user". Sizes and places are clamped:
// height 40 becomes 660, width 100 becomes 520, 5000 becomes 1400 and 420, negatives become 0.
// Booleans treat any non-zero number as true and non-numbers as the default. Ports must be whole
// numbers, so "10020.0" and "1.0004e4" (10004) are accepted while "10050.5" falls back. A 1 s
// time-out is raised to 3000 ms.
const ValueCase kValueCases[] = {
    {"position 0 is as set by user", "[Corvane Form Settings]\nMinimized_Position=0\n",
     [](const TformMain& f) { EXPECT_TRUE(f.mnuAsSetByUser.Checked()); }},
    {"position 6 is as set by user", "[Corvane Form Settings]\nMinimized_Position=6\n",
     [](const TformMain& f) { EXPECT_TRUE(f.mnuAsSetByUser.Checked()); }},
    {"position -1 is as set by user", "[Corvane Form Settings]\nMinimized_Position=-1\n",
     [](const TformMain& f) {
         EXPECT_TRUE(f.mnuAsSetByUser.Checked());
         EXPECT_FALSE(f.mnuUpperRight.Checked());
     }},
    {"position 2 is lower left", "[Corvane Form Settings]\nMinimized_Position=2\n",
     [](const TformMain& f) {
         EXPECT_TRUE(f.mnuLowerLeft.Checked());
         EXPECT_FALSE(f.mnuAsSetByUser.Checked());
     }},
    {"height 40 reads as the minimum", "[Corvane Form Settings]\nForm_Height=40\nForm_Width=100\n",
     [](const TformMain& f) {
         EXPECT_EQ(f.Height(), 660);
         EXPECT_EQ(f.Width(), 520);
     }},
    {"left beyond the screen", "[Corvane Form Settings]\nForm_Left=5000\nForm_Top=5000\n",
     [](const TformMain& f) {
         EXPECT_EQ(f.Left(), 1400);
         EXPECT_EQ(f.Top(), 420);
     }},
    {"negative place", "[Corvane Form Settings]\nForm_Left=-30\nForm_Top=-1\n",
     [](const TformMain& f) {
         EXPECT_EQ(Globals.uFormLeft, 0);
         EXPECT_EQ(f.Top(), 0);
     }},
    {"feature on: system menu alone", "[Corvane Form Settings]\nEnable_CvaneMinimize_Options=1\n",
     [](const TformMain& f) {
         EXPECT_TRUE(f.BorderIcons().systemMenu);
         EXPECT_FALSE(f.BorderIcons().minimize);
     }},
    {"feature off: system menu and minimise box", "[Corvane Form Settings]\nEnable_CvaneMinimize_Options=0\n",
     [](const TformMain& f) {
         EXPECT_TRUE(f.BorderIcons().systemMenu);
         EXPECT_TRUE(f.BorderIcons().minimize);
         EXPECT_FALSE(f.BorderIcons().maximize);
     }},
    {"message time-out 1 s", "[Message Dialog Timeout]\nTimer_Interval=1\n",
     [](const TformMain&) { EXPECT_EQ(Globals.uMsgDlgTimeout, 3000); }},
    {"message time-out 150 s", "[Message Dialog Timeout]\nTimer_Interval=150\n",
     [](const TformMain&) { EXPECT_EQ(Globals.uMsgDlgTimeout, 150000); }},
    {"blank host", "[Text Settings]\nHostAddress=   \n",
     [](const TformMain& f) { EXPECT_EQ(f.edtHost.Text(), L"localhost"); }},
    {"empty label stays empty", "[Text Settings]\nTelescopeLabel=\n",
     [](const TformMain& f) { EXPECT_EQ(f.edtTelescopeLabel.Text(), L""); }},
    {"boolean yes reads as the default", "[Menu ON-OFF Items]\nBrightText_Checked=yes\nAutoConnect_Checked=true\n",
     [](const TformMain& f) {
         EXPECT_TRUE(f.mnuBrightBoldText.Checked());
         EXPECT_FALSE(f.mnuAutoConnecttoMount.Checked());
     }},
    {"boolean 2 reads as true", "[Menu ON-OFF Items]\nBeeps_Disabled=2\n",
     [](const TformMain& f) {
         EXPECT_TRUE(f.mnuDisableSlewBeeps.Checked());
         EXPECT_FALSE(Globals.uBeepEnabled);
     }},
    {"ports with a zero fraction or no number",
     "[Stellarium Ports and Keys]\nPortNumberSlew=abc\nPortNumberSync=10020.0\n",
     [](const TformMain& f) {
         EXPECT_EQ(f.editPortSlew.Value(), 10001);
         EXPECT_EQ(f.editPortSync.Value(), 10020);
     }},
    {"ports with a fraction are no ports",
     "[Stellarium Ports and Keys]\nPortNumberSlew=10050.5\nPortNumberSync=10020.25\nPortNumberCancel=1.0004e4\n",
     [](const TformMain& f) {
         EXPECT_EQ(f.editPortSlew.Value(), 10001);
         EXPECT_EQ(f.editPortSync.Value(), 10003);
         EXPECT_EQ(f.editPortCancel.Value(), 10004);
         EXPECT_EQ(f.ServerSocketSlew.Port(), 10001);
     }},
    {"Stellarium window bounds", "[Stellarium Screen]\nScreen_x=-5\nScreen_y=-6\nScreen_w=100\nScreen_h=479\n",
     [](const TformMain&) {
         EXPECT_EQ((std::vector<int>{Globals.uStellariumCustom_x, Globals.uStellariumCustom_y,
                                     Globals.uStellariumCustom_w, Globals.uStellariumCustom_h}),
                   (std::vector<int>{0, 0, 600, 480}));
     }},
    {"hidden update banner", "[Menu ON-OFF Items]\nHideUpdateMessage_Checked=1\n",
     [](const TformMain& f) { EXPECT_FALSE(f.labUpdateStellariumNeeded.Visible()); }},
    {"shown update banner", "[Menu ON-OFF Items]\nHideUpdateMessage_Checked=0\n",
     [](const TformMain& f) { EXPECT_TRUE(f.labUpdateStellariumNeeded.Visible()); }},
    {"lines ended by CR alone", "[Poll Timer Setting]\rTimer_Interval=700\r[Text Settings]\rTelescopeLabel=Dobson\r",
     [](const TformMain& f) {
         EXPECT_EQ(f.Timer1.Interval(), 700);
         EXPECT_EQ(f.edtTelescopeLabel.Text(), L"Dobson");
     }},
    {"JNOW 0 leaves J2000 as it was", "[Corvane On-Off Settings]\nJNOW_Checked=0\n",
     [](const TformMain& f) {
         EXPECT_FALSE(f.rbJNOW.Checked());
         EXPECT_TRUE(f.rbJ2000.Checked());
     }},
};

class ValueTest : public SettingsFileTest, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(ValueTest, ReadsByTheRules) {
    const TformMain& f = ReadFile(GetParam().file);
    GetParam().check(f);
    EXPECT_TRUE(recording.shownMessages.empty());
}

INSTANTIATE_TEST_SUITE_P(Keys, ValueTest, ::testing::ValuesIn(kValueCases), CaseName);

// The keys stored after a bad value, as the user saved them.
const std::string kLaterKeys =
    "[Text Settings]\nStellariumCommandLine=D:\\Astro\\stellarium.exe\nHostAddress=10.0.0.5\n"
    "TelescopeLabel=Dobson\nMountID=Celestron.Telescope\n";

// A bad pair of poll and time-out values and what follows from them. message says whether the
// reader reports the problem; timer1 and msgTimeout are the values expected after the read.
struct BadValue {
    const char* name;
    std::string poll, timeout;  // section 8 and 9 values
    bool message;
    int timer1, msgTimeout;
};

// 3000000 s is 3 000 000 000 ms, beyond INT_MAX (2 147 483 647), and so is 2147484 s (2 147 484
// 000 ms); both fall back to 5000. A negative poll falls back to 500 and is reported. Text that is
// not a number falls back silently.
const BadValue kBadValues[] = {
    {"negative poll interval", "-5", "7", true, 500, 7000},
    {"time-out overflowing in milliseconds", "700", "3000000", true, 700, 5000},
    {"both", "-1", "2147484", true, 500, 5000},
    {"no numbers", "abc", "x7", false, 500, 5000},
};

class BadValueTest : public SettingsFileTest, public ::testing::WithParamInterface<BadValue> {};

// The text keys stored after the bad sections must still be read, so a bad value does not end the
// read.
TEST_P(BadValueTest, GetsItsDefaultAndTheLaterKeysAreStillRead) {
    const BadValue& c = GetParam();
    const TformMain& f = ReadFile("[Poll Timer Setting]\nTimer_Interval=" + c.poll +
                                  "\n[Message Dialog Timeout]\nTimer_Interval=" + c.timeout + "\n" + kLaterKeys);
    EXPECT_EQ(f.Timer1.Interval(), c.timer1);
    EXPECT_EQ(Globals.uMsgDlgTimeout, c.msgTimeout);
    EXPECT_EQ(Globals.uStellariumCommandLine, L"D:\\Astro\\stellarium.exe");
    EXPECT_EQ(f.edtHost.Text(), L"10.0.0.5");
    EXPECT_EQ(f.edtTelescopeLabel.Text(), L"Dobson");
    EXPECT_EQ(f.edtMountID.Text(), L"Celestron.Telescope");
    if (c.message)
        EXPECT_EQ(recording.shownMessages, std::vector<std::wstring>{L"cannot access Corvane ini"});
    else
        EXPECT_TRUE(recording.shownMessages.empty());
}

INSTANTIATE_TEST_SUITE_P(Values, BadValueTest, ::testing::ValuesIn(kBadValues), CaseName);

// The slew timer Timer2 takes the stored poll interval but never less than 500 ms, and stays
// disabled; Timer1 keeps the stored value as is. Stored 100 gives Timer1 100 and Timer2 500;
// stored 3000 gives 3000 for both.
TEST_F(SettingsFileTest, TheSlewPollTimerNeverGetsLessThanHalfASecond) {
    const struct {
        int stored, timer1, timer2;
    } cases[] = {{0, 0, 500}, {100, 100, 500}, {500, 500, 500}, {3000, 3000, 3000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // ReadFile makes a new window for each case, so the previous one is dropped first.
        form.reset();
        TformMain& f = ReadFile("[Poll Timer Setting]\nTimer_Interval=" + std::to_string(c.stored) + "\n");
        EXPECT_EQ(f.Timer1.Interval(), c.timer1) << "start-up clamps the idle poll later";
        EXPECT_EQ(f.Timer2.Interval(), c.timer2);
        EXPECT_FALSE(f.Timer2.Enabled());
    }
}

// The stored "use" values run the boxes' click handlers: the unchecked cancel box reads "Don't
// Use". Because Stellarium manages the alternate keys, all three alternate boxes are unchecked
// even though the file stores 1. The ports run their edit handlers, so the equal slew and sync
// ports still reach the sockets at read time.
TEST_F(SettingsFileTest, TheReaderRunsTheHandlersOfUseBoxesAndPorts) {
    TformMain& f = ReadFile(
        "[Stellarium Ports and Keys]\n"
        "UseSlewPrimaryKey_Checked=1\nUseSyncPrimaryKey_Checked=1\nUseCancelPrimaryKey_Checked=0\n"
        "UseSlewAltKey_Checked=1\nUseSyncAltKey_Checked=1\nUseCancelAltKey_Checked=1\n"
        "PortNumberSlew=10010\nPortNumberSync=10010\nPortNumberCancel=10020\n"
        "Alt_Keys_Managed_By_Stellarium=1\n");
    EXPECT_EQ(f.cbUseCancelPrimaryKey.Caption(), L"Don't Use");
    for (tk::CheckBox* c : {&f.cbUseSlewAltKey, &f.cbUseSyncAltKey, &f.cbUseCancelAltKey}) {
        EXPECT_FALSE(c->Checked()) << "Stellarium manages the alternate keys";
        EXPECT_EQ(c->Caption(), L"Don't Use");
    }
    EXPECT_EQ(f.ServerSocketSlew.Port(), 10010);
    EXPECT_EQ(f.ServerSocketSync.Port(), 10010);
    EXPECT_EQ(f.ServerSocketCancel.Port(), 10020);

    // The stored ports conflict: start-up turns both commands off, the unused one stays closed.
    sockets.opened.clear();
    f.Initialize();
    EXPECT_EQ(f.cbUseSlewPrimaryKey.Caption(), L"Don't Use");
    EXPECT_EQ(f.cbUseSyncPrimaryKey.Caption(), L"Don't Use");
    // Initialize finds the shared port 10010 and turns both commands off, and the cancel command
    // is unused, so no socket is opened and nothing is said.
    EXPECT_TRUE(sockets.opened.empty());
    EXPECT_TRUE(recording.shownMessages.empty());
}

// When the program manages the alternate keys, the stored use boxes are kept as saved. Index 2
// selects "Ctrl+F5" from kAltKeyNames.
TEST_F(SettingsFileTest, AltKeyUseBoxesSurviveWhenTheProgramManagesTheKeys) {
    TformMain& f = ReadFile(
        "[Stellarium Ports and Keys]\nUseSlewAltKey_Checked=0\nUseSyncAltKey_Checked=1\nUseCancelAltKey_Checked=1\n"
        "SyncAltKey_Index=2\nAlt_Keys_Managed_By_Stellarium=0\n");
    EXPECT_EQ(f.cbUseSlewAltKey.Caption(), L"Don't Use");
    EXPECT_TRUE(f.cbUseSyncAltKey.Checked());
    EXPECT_TRUE(f.cbUseCancelAltKey.Checked());
    EXPECT_EQ(f.cmbSyncAltKey.Text(), L"Ctrl+F5");
    EXPECT_TRUE(f.mnuAltKeysManagedByCorvane.Checked());
}

// The slew port's handler throws. The sync port's handler still runs, the later text keys are
// still read, and a single message is shown.
TEST_F(SettingsFileTest, AFailingHandlerCostsOnlyItsOwnKey) {
    PutFile("[Stellarium Ports and Keys]\nPortNumberSlew=10030\nPortNumberSync=10031\n" + kLaterKeys);
    TformMain& f = MakeWithAltKeys();
    f.editPortSlew.onChange = [] { throw Exception(L"socket refused"); };
    ReadCorvaneSettingsFromINI(f);
    EXPECT_EQ(f.ServerSocketSync.Port(), 10031);
    EXPECT_EQ(f.edtTelescopeLabel.Text(), L"Dobson");
    EXPECT_EQ(f.edtMountID.Text(), L"Celestron.Telescope");
    EXPECT_EQ(recording.shownMessages, std::vector<std::wstring>{L"cannot access Corvane ini"});
}

TEST_F(SettingsFileTest, AnUnreadableFileGivesTheDefaultsAndSaysSo) {
    // Permission bits do not stop root from reading, so the test cannot make the file unreadable
    // then.
    if (geteuid() == 0) GTEST_SKIP() << "root reads anyway";
    PutFile("[Text Settings]\nTelescopeLabel=Hidden\n");
    ASSERT_EQ(chmod(WideToUtf8(tk::fs::NativePath(Globals.uPathFileNameCvaneIni)).c_str(), 0), 0);
    TformMain& f = MakeWithAltKeys();
    ReadCorvaneSettingsFromINI(f);
    // The read failed, so the label keeps the window's initial "Scope".
    EXPECT_EQ(f.edtTelescopeLabel.Text(), L"Scope");
    EXPECT_EQ(recording.shownMessages, std::vector<std::wstring>{L"cannot access Corvane ini"});

    // The defaults are not written over the stored settings; a window that reads the file again
    // may save it.
    ASSERT_EQ(chmod(WideToUtf8(tk::fs::NativePath(Globals.uPathFileNameCvaneIni)).c_str(), 0644), 0);
    // This window's read failed, so its write leaves the stored file as it was instead of saving
    // defaults over it.
    WriteCorvaneSettingsToINI(f);
    EXPECT_EQ(FileBytes(), "[Text Settings]\nTelescopeLabel=Hidden\n");
    form.reset();
    // A new window that reads the file successfully may then save a change.
    TformMain& g = MakeWithAltKeys();
    ReadCorvaneSettingsFromINI(g);
    EXPECT_EQ(g.edtTelescopeLabel.Text(), L"Hidden");
    g.edtTelescopeLabel.SetText(L"Shown");
    WriteCorvaneSettingsToINI(g);
    EXPECT_NE(FileBytes().find("TelescopeLabel=Shown"), std::string::npos);
}

// Writing the options removes the legacy options file. A second call, with no file left, shows no
// message.
TEST_F(SettingsFileTest, TheLegacyOptionsFileIsRemoved) {
    ASSERT_TRUE(tk::fs::WriteFileReplace(Globals.uPathFileNameCvaneIniOptions, "[Old]\r\n"));
    TformMain& f = Make();
    WriteCorvaneOptionsToINI(f.MainMenu1);
    EXPECT_FALSE(tk::fs::FileExists(Globals.uPathFileNameCvaneIniOptions));
    WriteCorvaneOptionsToINI(f.MainMenu1);  // and nothing is said when there is none
    EXPECT_TRUE(recording.shownMessages.empty());
}

// Closing writes the current settings and removes the legacy options file. With an empty settings
// file name there is nothing to write, and nothing is shown.
TEST_F(SettingsFileTest, TheCloseCleanupStoresTheSettingsAndRemovesTheLegacyFile) {
    ASSERT_TRUE(tk::fs::WriteFileReplace(Globals.uPathFileNameCvaneIniOptions, "[Old]\r\n"));
    TformMain& f = Make();
    f.edtTelescopeLabel.SetText(L"Newton");
    f.ClosedownCleanup();
    EXPECT_NE(FileBytes().find("TelescopeLabel=Newton\r\n"), std::string::npos);
    EXPECT_FALSE(tk::fs::FileExists(Globals.uPathFileNameCvaneIniOptions));

    // Without Stellarium's folder start-up named no file: nothing to write and nothing to say.
    Globals.uPathFileNameCvaneIni.clear();
    f.ClosedownCleanup();
    EXPECT_TRUE(recording.shownMessages.empty());
}

// The confirmed close, from the close request on: the questions answered by the script, the
// processes of the system scripted.
class ConfirmedCloseTest : public SettingsFileTest {
protected:
    // The action starts as Free; the close handler sets None to refuse the close. Any other result
    // counts as closed.
    bool CloseRequest() {
        tk::TCloseAction action = tk::TCloseAction::Free;
        form->FormClose(action);
        return action != tk::TCloseAction::None;
    }
    // Scripts three processes. Expecting 10 and 12 but not 11 checks that the name match ignores
    // case and spares other programs. The fake is installed only for this one request.
    std::vector<std::uint32_t> StellariumStopped() {
        support::FakeProcessApi api;
        api.processes = {{10, L"stellarium.exe"}, {11, L"notepad.exe"}, {12, L"STELLARIUM.EXE"}};
        support::ScopedProcessApi install{api};
        closed = CloseRequest();
        return api.terminated;
    }

    // Scripted answers to the close questions; the installer below is declared after it for the
    // same construction order as in the base fixture.
    support::FakeMsgDlg questions;
    bool closed = false;

private:
    support::ScopedMsgDlg installQuestions_{questions};
};

TEST_F(ConfirmedCloseTest, StopsStellariumOnlyWhenAutoCloseIsOn) {
    const std::vector<std::uint32_t> none, both = {10, 12};
    for (bool autoClose : {false, true}) {
        SCOPED_TRACE(autoClose);
        TformMain& f = Make();
        f.mnuAutoCloseStellarium.SetChecked(autoClose);
        // The first request is answered No. The second, past the one scripted answer, is expected
        // to close.
        questions.answers = {dlBUTTON_NO};
        EXPECT_EQ(StellariumStopped(), none) << "a close answered No stops nothing";
        EXPECT_FALSE(closed);
        // A refused close writes no settings file.
        EXPECT_FALSE(tk::fs::FileExists(Globals.uPathFileNameCvaneIni));

        EXPECT_EQ(StellariumStopped(), autoClose ? both : none);
        EXPECT_TRUE(closed);
        EXPECT_NE(FileBytes().find(autoClose ? "AutoCloseStellarium_Checked=1" : "AutoCloseStellarium_Checked=0"),
                  std::string::npos);
        // The file is removed so the next iteration's no-file check starts clean.
        tk::fs::RemoveFile(Globals.uPathFileNameCvaneIni);
    }
}

// Closing the ports and the conflict checks come before the save: one of them failing is logged
// and the close goes on, so the user's settings are still saved and Stellarium still stopped.
TEST_F(ConfirmedCloseTest, AFailingEarlyCleanupStepStillSavesTheSettings) {
    // A socket engine whose Close throws, standing for a port that will not close.
    class FailingClose : public support::FakeSocketEngine {
    public:
        void Close(tk::ServerSocket&) override { throw ESocketError(L"close refused"); }
    };
    const struct {
        const char* name;
        bool socketCloseFails, conflictFails;
        // The first line of the exception log must equal this. In "both", that line is the
        // handler's failure.
        const char* logged;  // the last failure's line in the exception log
    } cases[] = {{"closing the ports", true, false, "ESocketError: close refused\r\n"},
                 {"a conflict check", false, true, "Exception: handler failed\r\n"},
                 {"both", true, true, "Exception: handler failed\r\n"}};
    // The log file name comes from the config folder and the platform's current time, taken once
    // for all cases.
    const std::wstring log = exclog::LogFileName(Globals.uPathStellariumConfig, tk::GetPlatform().Now());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TformMain& f = Make();
        f.mnuAutoCloseStellarium.SetChecked(true);
        f.edtTelescopeLabel.SetText(L"Newton");
        // An active socket gives the close step a port to close.
        f.ServerSocketSlew.SetActive(true);
        if (c.conflictFails) {
            // Equal slew and sync ports make the close run a conflict check, which reaches the
            // slew box's throwing click handler.
            f.editPortSync.SetValue(f.editPortSlew.Value());
            f.cbUseSlewPrimaryKey.onClick = [] { throw Exception(L"handler failed"); };
        }
        FailingClose failing;
        // The failing engine is installed only in the cases that need it, and it is uninstalled
        // before the window goes.
        std::optional<support::ScopedSocketEngine> installFailing;
        if (c.socketCloseFails) installFailing.emplace(failing);

        // Whatever failed early, Stellarium is stopped, the settings are saved and nothing is
        // shown; the failure only reaches the log.
        EXPECT_EQ(StellariumStopped(), (std::vector<std::uint32_t>{10, 12}));
        EXPECT_TRUE(closed);
        EXPECT_NE(FileBytes().find("TelescopeLabel=Newton\r\n"), std::string::npos);
        EXPECT_TRUE(recording.shownMessages.empty());
        std::string logged;
        EXPECT_TRUE(tk::fs::ReadFileBytes(log, logged));
        EXPECT_EQ(logged.substr(0, logged.find('\n') + 1), c.logged);

        // The engine, window, settings file and log are all removed, so each case reads only its
        // own log line.
        installFailing.reset();
        form.reset();
        tk::fs::RemoveFile(Globals.uPathFileNameCvaneIni);
        tk::fs::RemoveFile(log);
    }
}

// The three file names join the folder with a backslash, and a trailing backslash is not doubled.
// An empty folder gives empty names, which the close cleanup treats as nothing to write.
TEST_F(SettingsFileTest, FileNamesInStellariumsFolder) {
    Globals.uPathStellariumConfig = L"C:\\Users\\u\\AppData\\Roaming\\Stellarium";
    EXPECT_EQ(GetCorvaneIniName(), Globals.uPathStellariumConfig + L"\\Corvane.INI");
    EXPECT_EQ(GetCorvaneIniOptionsName(), Globals.uPathStellariumConfig + L"\\CorvaneOptions.ini");
    EXPECT_EQ(GetCorvaneIniAltKeysName(), Globals.uPathStellariumConfig + L"\\AlternateKeysCodes.txt");
    Globals.uPathStellariumConfig += L"\\";
    EXPECT_EQ(GetCorvaneIniName(), L"C:\\Users\\u\\AppData\\Roaming\\Stellarium\\Corvane.INI");
    Globals.uPathStellariumConfig.clear();
    EXPECT_EQ(GetCorvaneIniName(), L"");
    EXPECT_EQ(GetCorvaneIniOptionsName(), L"");
    EXPECT_EQ(GetCorvaneIniAltKeysName(), L"");
}

}  // namespace
}  // namespace settings_test
