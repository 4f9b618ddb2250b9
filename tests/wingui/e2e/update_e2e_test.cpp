// "Update Stellarium Configuration..." in the real Corvane.exe against Stellarium 0.22.2's files:
// answered as a user would, it switches the telescope-control plug-in on in config.ini, writes
// the three telescopes into telescopes.json in the plug-in's own version, keeps a telescope of the
// user's own when told not to clear, saves Corvane.INI and listens on the ports again.
#include <gtest/gtest.h>

#include <string>

#include "CorvaneRun.h"

namespace {

using namespace e2e;

// The keys of the three commands; each port ends in its key's digit, as the update wants them.
constexpr int kSlewKey = 4, kSyncKey = 5, kCancelKey = 6;

// Paths are relative to Stellarium's folder and are joined by Path.
const wchar_t* const kConfigIni = L"config.ini";
const wchar_t* const kCorvaneIni = L"Corvane.INI";
const wchar_t* const kTelescopesJson = L"modules\\TelescopeControl\\telescopes.json";
const wchar_t* const kDeviceModelsJson = L"modules\\TelescopeControl\\device_models.json";

// config.ini as Stellarium 0.22.2 writes it at its first exit: the plug-in off, no [shortcuts].
const char* const kStellariumConfig =
    "[astro]\n"
    "flag_telescope_name                 = true\n"
    "flag_telescopes                     = true\n"
    "flag_stars                          = true\n"
    "\n"
    "[main]\n"
    "version                             = 0.22.2\n"
    "\n"
    "[plugins_load_at_startup]\n"
    "Oculars                             = false\n"
    "TelescopeControl                    = false\n"
    "\n"
    "[video]\n"
    "fullscreen                          = false\n";

// Each test starts with the program already running. Its ports end in 4, 5 and 6, and its folder
// holds a 0.22.2 config.ini, device models of version 0.4.1, and a user telescope in slot 7.
class UpdateEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        // ClaimEndingIn picks free ports whose last digit is the matching key. For example, 10004,
        // 10005 and 10006 fit keys 4, 5 and 6.
        ASSERT_TRUE(ports_.ClaimEndingIn(kSlewKey, kSyncKey, kCancelKey)) << "no three free ports for the program";
        const ProgramPorts ports = ports_.Ports();
        // Prepare writes its own settings; the Corvane.INI written below replaces them.
        stellariumFolder_.Prepare(WorkingStateSettings(ports));
        folder_ = StellariumFolder::Path();
        ASSERT_FALSE(folder_.empty());
        // CreateDirectoryW makes one level at a time, so the levels are created in order. Its
        // failure on a folder that already exists is harmless, so the results are ignored.
        CreateDirectoryW(folder_.c_str(), nullptr);
        CreateDirectoryW((folder_ + L"\\modules").c_str(), nullptr);
        CreateDirectoryW((folder_ + L"\\modules\\TelescopeControl").c_str(), nullptr);
        // Files already in the prefix are its owner's: they are put back afterwards.
        for (const wchar_t* f : {kConfigIni, kCorvaneIni, kTelescopesJson, kDeviceModelsJson})
            stellariumFolder_.Keep(f);
        // The files are written only after Keep has recorded the owner's copies.
        ASSERT_TRUE(WriteWholeFile(Path(kConfigIni), kStellariumConfig));
        // The version 0.4.1 here is the one the test later expects to find in telescopes.json.
        ASSERT_TRUE(WriteWholeFile(Path(kDeviceModelsJson), "{\n    \"version\": \"0.4.1\",\n    \"list\": {}\n}\n"));
        // The user's telescope sits in slot 7, outside the slots 4, 5 and 6 the update writes, so
        // it is still there only if answering No to the clearing question is honoured.
        ASSERT_TRUE(WriteWholeFile(Path(kTelescopesJson),
                                   "{\"version\": \"0.4.1\", \"7\": {\"name\": \"Guide scope\", \"connection\": "
                                   "\"virtual\", \"equinox\": \"J2000\", \"connect_at_startup\": false}}\n"));
        // A settings file with the conditions acknowledged and the start-up diagnostic off, so the
        // window opens in its working state; messages close by themselves after 3 seconds.
        ASSERT_TRUE(WriteWholeFile(Path(kCorvaneIni),
                                   "[Stellarium Ports and Keys]\r\n"
                                   "UseSlewPrimaryKey_Checked=1\r\n"
                                   "UseSyncPrimaryKey_Checked=1\r\n"
                                   "UseCancelPrimaryKey_Checked=1\r\n"
                                   "UseSlewAltKey_Checked=0\r\n"
                                   "UseSyncAltKey_Checked=0\r\n"
                                   "UseCancelAltKey_Checked=0\r\n" +
                                   PortSettings(ports) +
                                   "SlewPrimaryKey_Number=" + std::to_string(kSlewKey) + "\r\n"
                                   "SyncPrimaryKey_Number=" + std::to_string(kSyncKey) + "\r\n"
                                   "CancelPrimaryKey_Number=" + std::to_string(kCancelKey) + "\r\n"
                                   "[Menu ON-OFF Items]\r\n"
                                   "DisableInitialDiagnostics_Checked=1\r\n"
                                   "[Corvane On-Off Settings]\r\n"
                                   "DontShowThisMessageAgain_Checked=1\r\n"
                                   "[Message Dialog Timeout]\r\n"
                                   "Timer_Interval=3\r\n"
                                   "[Text Settings]\r\n"
                                   "Version=2016.12.26.351\r\n"
                                   "HostAddress=localhost\r\n"
                                   "TelescopeLabel=Refractor\r\n"
                                   "MountID=\r\n"));
        // The start with no extra environment variables comes last, once every file is in place.
        ASSERT_TRUE(program_.Start({}));
        main_ = WaitForMainWindow(program_, 30000);
        ASSERT_NE(main_, nullptr) << "no main window; the program shows " << DescribeTopLevel(program_.Pid());
    }
    void TearDown() override {
        program_.Kill();
        stellariumFolder_.Remove();
    }

    std::wstring Path(const std::wstring& relative) const { return folder_ + L"\\" + relative; }
    std::string Read(const std::wstring& relative) const { return ReadWholeFile(Path(relative)); }

    // On timeout this returns null after a failed expectation, leaving the caller to decide
    // whether to stop.
    HWND WaitForMessage(const std::wstring& caption) {
        const HWND message = WaitForTopLevel(program_.Pid(), caption, 10000);
        EXPECT_NE(message, nullptr) << "no message \"" << std::string(caption.begin(), caption.end())
                                    << "\"; the program shows " << DescribeTopLevel(program_.Pid());
        return message;
    }
    // A fatal failure inside this helper ends only the helper, not the calling test.
    void Press(HWND message, const std::wstring& button) {
        ASSERT_TRUE(Click(FindChildByText(message, button))) << DescribeContents(message);
        ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(message); }, 5000));
    }
    void Answer(const std::wstring& caption, const std::wstring& button) {
        const HWND message = WaitForMessage(caption);
        ASSERT_NE(message, nullptr);
        Press(message, button);
    }

    // Each of the three ports is checked alone, and all must be held.
    bool AllListening() const {
        const ProgramPorts p = ports_.Ports();
        return !PortsFree({p.slew}) && !PortsFree({p.sync}) && !PortsFree({p.cancel});
    }

    ClaimedPorts ports_;
    StellariumFolder stellariumFolder_;
    std::wstring folder_;
    CorvaneProcess program_;
    HWND main_ = nullptr;
};

// One value as Stellarium reads it: the text after "=" up to a comment, without blanks around.
std::string ConfigValue(const std::string& config, const std::string& section, const std::string& key) {
    std::string current, value = "<none>";
    size_t start = 0;
    while (start < config.size()) {
        // Splits on '\n'; a last line without a newline runs to the end of the text.
        size_t end = config.find('\n', start);
        if (end == std::string::npos) end = config.size();
        std::string line = config.substr(start, end - start);
        start = end + 1;
        // Drops the '\r' of CRLF files, so keys and section names compare equal either way.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line[0] == '[') {
            // The section name is the text between '[' and ']', so "[plugins_load_at_startup]"
            // gives "plugins_load_at_startup". Without a ']', find returns npos, and the substring
            // takes the rest of the line.
            current = line.substr(1, line.find(']') - 1);
            continue;
        }
        const size_t eq = line.find('=');
        // Lines before any header have an empty section and are skipped, unless an empty section
        // is asked for.
        if (current != section || eq == std::string::npos) continue;
        auto trim = [](std::string s) {
            // Cuts at the first '#' or ';' and then trims spaces and tabs. "TelescopeControl
            // = false" gives the key "TelescopeControl" and the value "false", and a line of
            // blanks gives "".
            s = s.substr(0, s.find_first_of("#;"));
            const size_t b = s.find_first_not_of(" \t"), e = s.find_last_not_of(" \t");
            return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
        };
        // Scanning goes on past a match, so a later duplicate key in the same section wins.
        if (trim(line.substr(0, eq)) == key) value = trim(line.substr(eq + 1));
    }
    return value;
}

TEST_F(UpdateEndToEnd, AnsweredAsAUserItConfiguresStellarium022AndSavesTheSettings) {
    // The ports must be listening before the update, so that listening again afterwards means
    // something.
    ASSERT_TRUE(WaitUntil([&] { return AllListening(); }, 10000)) << "the stored ports do not listen";
    ASSERT_TRUE(Click(FindChildByText(main_, L"Update Stellarium Configuration...")));

    Answer(L"Stellarium Version Check", L"&Yes");  // 0.22.2 is not among the tested versions
    // This is the second question. The third one, about clearing telescopes.json, is handled on
    // its own below.
    Answer(L"Configuration of Stellarium", L"&Yes");
    // The clearing question stays until answered, longer than the 3-second time-out.
    const HWND clearing = WaitForMessage(L"Configuration of Stellarium");
    ASSERT_NE(clearing, nullptr);
    // The 4.5 s wait is longer than the stored Timer_Interval of 3, so a question that closes by
    // itself would be gone by now.
    Sleep(4500);
    ASSERT_TRUE(IsWindowVisible(clearing)) << "the clearing question closed by itself";
    // No keeps the entries the update did not write, such as the Guide scope in slot 7.
    Press(clearing, L"&No");

    // The seeded file had no StellariumConfigPath line, so its appearance shows the update saved
    // Corvane.INI.
    ASSERT_TRUE(WaitUntil([&] { return Read(kCorvaneIni).find("StellariumConfigPath=") != std::string::npos; }, 15000))
        << "Corvane.INI was not saved; the program shows " << DescribeTopLevel(program_.Pid());
    // No window captioned "Restart of Stellarium Required" may be open once the update has saved.
    EXPECT_EQ(CountTopLevel(program_.Pid(), L"Restart of Stellarium Required"), 0);

    const std::string config = Read(kConfigIni);
    // The plug-in and Oculars must both read "true", and flag_telescopes must read "false".
    // flag_stars and the version keep the values written in SetUp.
    EXPECT_EQ(ConfigValue(config, "plugins_load_at_startup", "TelescopeControl"), "true") << config;
    EXPECT_EQ(ConfigValue(config, "plugins_load_at_startup", "Oculars"), "true") << config;
    EXPECT_EQ(ConfigValue(config, "astro", "flag_telescopes"), "false") << config;
    EXPECT_EQ(ConfigValue(config, "astro", "flag_stars"), "true") << config;
    EXPECT_EQ(ConfigValue(config, "main", "version"), "0.22.2") << config;

    const std::string json = Read(kTelescopesJson);
    EXPECT_NE(json.find("\"version\": \"0.4.1\""), std::string::npos) << json;
    EXPECT_NE(json.find("\"Guide scope\""), std::string::npos) << "the user's telescope was removed: " << json;
    const ProgramPorts ports = ports_.Ports();
    // Slots 4, 5 and 6 are each expected to carry a claimed port and the names Refractor, Sync and
    // Cancel. Refractor comes from the seeded TelescopeLabel.
    for (const std::string& slot :
         {std::string("\"4\": {"), std::string("\"5\": {"), std::string("\"6\": {"),
          "\"tcp_port\": " + std::to_string(ports.slew), "\"tcp_port\": " + std::to_string(ports.sync),
          "\"tcp_port\": " + std::to_string(ports.cancel), std::string("\"name\": \"Refractor\""),
          std::string("\"name\": \"Sync\""), std::string("\"name\": \"Cancel\"")})
        EXPECT_NE(json.find(slot), std::string::npos) << slot << " missing in " << json;

    const std::string settings = Read(kCorvaneIni);
    // The slew port is written back under PortNumberSlew.
    EXPECT_NE(settings.find("PortNumberSlew=" + std::to_string(ports.slew)), std::string::npos) << settings;
    // Allows up to 10 s for all three ports to be held again after the update.
    EXPECT_TRUE(WaitUntil([&] { return AllListening(); }, 10000)) << "the ports do not listen again after the update";
}

}  // namespace
