// telescopes.json as plain functions: the version entry, the slot builder, strict reading, the
// atomic write, the refusals of values Stellarium cannot use, and the diagnostic's findings.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "native/stellarium_config/telescopes/TelescopesFixture.h"
#include "stellarium_config/TelescopesJson.h"

namespace {

using nlohmann::json;
using telescopes_test::FixtureBytes;
using telescopes_test::StellariumFolder;

TEST(JsonVersionEntry, WrittenFromStellarium013OnAndRemovedBelow) {
    struct Case {
        const wchar_t* stellarium;
        bool written;
    } cases[] = {
        {L"0.12.4", false}, {L"0.12", false}, {L"0.1", false},      {L"0.13", true},    {L"0.13.0", true},
        {L"0.9.0", true},   {L"1.0", true},   {L"Unknown", true},   {L"", true},  // empty counts as "Unknown"
        {L"0.22.2", true},
    };
    for (const Case& c : cases) {
        // The document starts with an older version and a foreign slot. The entry is replaced or
        // removed while slot 1 stays.
        json js = {{"version", "0.3.0"}, {"1", {{"name", "mine"}}}};
        SetJsonVersionEntry(js, "0.4.1", c.stellarium);
        // value() gives "" when the member is absent, so "" here means the entry was removed.
        EXPECT_EQ(js.value("version", ""), c.written ? "0.4.1" : "") << WideToUtf8(c.stellarium);
        EXPECT_EQ(js["1"]["name"], "mine");
    }
}

// For each case, the old slot's rts2_refresh and name must be dropped and exactly the seven
// expected members written.
TEST(TelescopeEntry, HoldsExactlyTheSevenMembers) {
    struct Case {
        const wchar_t* host;
        double port;
        bool jnow;
        const char* connection;
        long long tcpPort;
        const char* equinox;
    } cases[] = {
        {L"localhost", 10001, true, "local", 10001, "JNow"},
        {L"LocalHost", 10002.9, false, "local", 10002, "J2000"},  // pasted with capitals
        {L"192.168.1.20", 10100, false, "remote", 10100, "J2000"},
        {L"localhost.", 10003, true, "remote", 10003, "JNow"},
    };
    for (const Case& c : cases) {
        json js = {{"8", {{"rts2_refresh", 1}, {"name", "old"}}}};
        PutTelescopeEntry(js, L"8", TTelescopeEntry{c.host, c.port, c.jnow, L"Telescope"});
        const json expected = {{"host_name", WideToUtf8(c.host)}, {"tcp_port", c.tcpPort},
                               {"connection", c.connection},      {"equinox", c.equinox},
                               {"delay", 500000},                 {"name", "Telescope"},
                               {"connect_at_startup", true}};
        EXPECT_EQ(js["8"], expected) << WideToUtf8(c.host);
        // The port must be a JSON integer, not a float such as 10002.0.
        EXPECT_TRUE(js["8"]["tcp_port"].is_number_integer());
    }
}

TEST(TelescopeEntry, LabelIsAlwaysAJsonStringAndAccentsAreEscaped) {
    // Labels that look like numbers, literals, arrays, objects or quoted text must still come back
    // as the same JSON string.
    const wchar_t* labels[] = {L"My scope", L"123", L"\"quoted\"", L"[1,2]", L"{x}", L"true", L"null", L"T\u00e9lescope",
                               L"\U0001F52D"};
    for (const wchar_t* label : labels) {
        json js = json::object();
        PutTelescopeEntry(js, L"1", TTelescopeEntry{L"localhost", 10001, false, label});
        const std::string text = TelescopesJsonText(js);
        // Every output byte is ASCII, and the round trip through Utf8ToWide restores the exact
        // label, including the character outside the basic plane.
        for (unsigned char ch : text) ASSERT_LT(ch, 0x80) << text;
        const json back = json::parse(text);
        ASSERT_TRUE(back["1"]["name"].is_string()) << text;
        EXPECT_EQ(Utf8ToWide(back["1"]["name"].get<std::string>()), label);
    }
    json js = json::object();
    PutTelescopeEntry(js, L"1", TTelescopeEntry{L"localhost", 10001, false, L"T\u00e9lescope"});
    EXPECT_NE(TelescopesJsonText(js).find("\"T\\u00e9lescope\""), std::string::npos);
}

TEST(SettingsRefusal, LabelHostAndKeyStellariumCannotUse) {
    struct Case {
        const wchar_t* value;
        bool refused;
    };
    // Labels are refused when blank or only spaces, when they hold ':' anywhere, when they hold a
    // control character (tab, newline, 0x7f), or when they hold a lone surrogate half at either
    // end. Accents and digits pass.
    const Case labels[] = {{L"Telescope", false}, {L"My scope 2", false}, {L"T\u00e9lescope", false}, {L"123", false},
                           {L"", true},           {L"   ", true},        {L"a:b", true},            {L":", true},
                           {L"a\tb", true},       {L"a\nb", true},       {L"a\x7f", true},
                           {L"Scope\xD800", true}, {L"\xDFFF" L"Scope", true}};
    for (const Case& c : labels) EXPECT_EQ(!TelescopeLabelError(c.value).empty(), c.refused) << WideToUtf8(c.value);

    // Case in a host is allowed. Any space (even leading), any ':' (so "::1" is refused), a tab or
    // a lone surrogate makes it refused.
    const Case hosts[] = {{L"localhost", false}, {L"LocalHost", false}, {L"192.168.1.20", false},
                          {L"obs-pc.lan", false}, {L"", true},          {L" ", true},
                          {L"local host", true}, {L" localhost", true}, {L"localhost:10001", true},
                          {L"::1", true},        {L"a\tb", true},         {L"obs-pc\xDBFF", true}};
    for (const Case& c : hosts) EXPECT_EQ(!TelescopeHostError(c.value).empty(), c.refused) << WideToUtf8(c.value);

    // A key is exactly one ASCII digit 1–9. "0", "10", a leading space, an empty key and the
    // full-width digit one are refused.
    const Case keys[] = {{L"1", false}, {L"9", false}, {L"0", true},  {L"10", true},
                         {L"", true},   {L"a", true},  {L" 1", true}, {L"\uff11", true}};
    for (const Case& c : keys) EXPECT_EQ(!TelescopeKeyError(L"Slew", c.value).empty(), c.refused) << WideToUtf8(c.value);
    // The message names the command that was passed in, here Sync.
    EXPECT_NE(TelescopeKeyError(L"Sync", L"0").find(L"Sync"), std::wstring::npos);
}

TEST(JsonReading, StrictAndTellsMissingFromUnreadable) {
    StellariumFolder dir;
    json value;
    // With no file, the result is Missing, which is kept apart from Unreadable (the directory case
    // at the end).
    EXPECT_EQ(LoadJsonObject(dir.PluginPath("telescopes.json"), value), TJsonLoad::Missing);

    struct Case {
        std::string text;
        TJsonLoad result;
    } cases[] = {
        {"{}", TJsonLoad::Loaded},
        {telescopes_test::NestedTelescopesJson(kMaxJsonNesting), TJsonLoad::Loaded},
        {telescopes_test::NestedTelescopesJson(kMaxJsonNesting + 1), TJsonLoad::TooDeep},
        {"[" + telescopes_test::NestedTelescopesJson(kMaxJsonNesting) + "]", TJsonLoad::TooDeep},
        {telescopes_test::NestedTelescopesJson(60000), TJsonLoad::TooDeep},
        {"\xEF\xBB\xBF{\"version\": \"0.4.1\"}", TJsonLoad::Loaded},
        {"", TJsonLoad::NotJson},
        {"{\"1\": {\"name\": \"x\"}", TJsonLoad::NotJson},  // cut short
        {"{'1': {}}", TJsonLoad::NotJson},
        {"{\"1\": {}} // note", TJsonLoad::NotJson},
        {"{\"name\": \"\\ud83d\"}", TJsonLoad::NotJson},  // lone surrogate
        {"[{\"name\": \"x\"}]", TJsonLoad::NotObject},
        {"\"text\"", TJsonLoad::NotObject},
    };
    for (const Case& c : cases) {
        dir.PutPluginFile("telescopes.json", c.text);
        EXPECT_EQ(LoadJsonObject(dir.PluginPath("telescopes.json"), value), c.result) << c.text.substr(0, 80);
    }

    std::filesystem::remove(dir.PluginDir() + "/telescopes.json");
    // A directory at the file's path cannot be read, which gives Unreadable.
    std::filesystem::create_directory(dir.PluginDir() + "/telescopes.json");
    EXPECT_EQ(LoadJsonObject(dir.PluginPath("telescopes.json"), value), TJsonLoad::Unreadable);
}

TEST(DeviceModelsVersion, ReadFromThePluginFolder) {
    StellariumFolder dir;
    // With no device_models.json the version is "", the same as for any file below that lacks a
    // readable string version.
    EXPECT_EQ(ReadDeviceModelsVersion(dir.folder), "");
    dir.PutPluginFile("device_models.json", FixtureBytes("device_models.json"));
    EXPECT_EQ(ReadDeviceModelsVersion(dir.folder), "0.4.1");
    // A trailing backslash on the folder still finds the same file.
    EXPECT_EQ(ReadDeviceModelsVersion(dir.folder + L"\\"), "0.4.1");
    // These give "": no version, a numeric version (41), a cut-short object and text that is not
    // JSON.
    for (const char* text : {"{\"list\": {}}", "{\"version\": 41}", "{\"version\": \"0.4.1\"", "not json"}) {
        dir.PutPluginFile("device_models.json", text);
        EXPECT_EQ(ReadDeviceModelsVersion(dir.folder), "") << text;
    }
}

TEST(TelescopesJsonWrite, CreatesThePluginFoldersAndWritesStrictAscii) {
    StellariumFolder dir;
    json js = {{"version", "0.4.1"}};
    PutTelescopeEntry(js, L"8", TTelescopeEntry{L"localhost", 10001, true, L"Lunette C\u00e9leste"});
    // The fresh folder has no plug-in folders, yet the write succeeds.
    ASSERT_TRUE(WriteTelescopesJson(dir.folder, js));
    const std::string bytes = dir.PluginFile("telescopes.json");
    for (unsigned char ch : bytes) ASSERT_LT(ch, 0x80);
    EXPECT_EQ(json::parse(bytes), js);
    // Only telescopes.json is in the plug-in folder afterwards: no temporary file is left.
    EXPECT_EQ(dir.PluginDirEntries(), std::vector<std::string>{"telescopes.json"});
}

TEST(TelescopesJsonWrite, InterruptedBeforeTheReplaceLeavesTheOldFile) {
    StellariumFolder dir;
    dir.PutFixtures();
    const std::string old = dir.PluginFile("telescopes.json");
    std::string tempSeen;
    // The hook gets the temporary file's path just before the replace. It keeps a copy of the
    // temporary file's contents, then refuses.
    tk::fs::SetBeforeReplaceHook([&](const std::wstring& temp) {
        std::string partial;
        tk::fs::ReadFileBytes(temp, partial);
        tempSeen = partial;
        return false;
    });
    json js = {{"version", "0.4.1"}};
    EXPECT_FALSE(WriteTelescopesJson(dir.folder, js));
    EXPECT_EQ(json::parse(tempSeen), js);  // the whole new text was in the temporary file
    // After the refusal the old file is untouched and the temporary file is gone from the folder.
    EXPECT_EQ(dir.PluginFile("telescopes.json"), old);
    EXPECT_EQ(dir.PluginDirEntries(), (std::vector<std::string>{"device_models.json", "telescopes.json"}));
}

TEST(TelescopesJsonWrite, AStellariumFolderThatIsGoneIsNotCreated) {
    StellariumFolder dir;
    // Only folders under an existing Stellarium folder are created. A missing one gives false and
    // is not made.
    EXPECT_FALSE(WriteTelescopesJson(dir.folder + L"\\missing", json::object()));
    EXPECT_FALSE(std::filesystem::exists(WideToUtf8(tk::fs::NativePath(dir.folder + L"\\missing"))));
}

// ---- the diagnostic's findings ----

class EntryCheck : public ::testing::Test {
protected:
    // The given text is written as telescopes.json and then checked for the command's slot key,
    // port and equinox.
    std::wstring Check(TCommand command, const std::string& file, const std::wstring& key, double port,
                       bool jnow) {
        dir.PutPluginFile("telescopes.json", file);
        return CheckTelescopeEntry(command, dir.PluginPath("telescopes.json"), key, port, jnow);
    }
    StellariumFolder dir;
};

TEST_F(EntryCheck, MissingSlotGivesFindingsInOrder) {
    // The findings come in a fixed order: start-up, equinox (only for slew), host, connection,
    // name (only for sync and cancel), then ports. A missing host shows as an empty name between
    // two spaces.
    EXPECT_EQ(Check(TCommand::Slew, R"({"1": {"name": "x"}})", L"8", 10001, false),
              L"<br> Telescope (Slew): 8 is not setup for connect at start up"
              L"<br> Telescope (Slew): PrimaryKey 8 Equinox in Stellarium config.ini does not match Corvane. "
              L"Use the [Update Stellarium Configuration] button."
              L"<br> Telescope (Slew): PrimaryKey 8 host name is:  not 'localhost'. is that correct?"
              L"<br> Telescope (Slew): PrimaryKey 8 connection must be set to remote if host not 'localhost'"
              L"<br> Telescope (Slew): PrimaryKey 8 has a mismatch of TCP ports ");
    EXPECT_EQ(Check(TCommand::Sync, "{}", L"3", 10003, false),
              L"<br> Telescope (Sync): 3 is not setup for connect at start up"
              L"<br> Telescope (Sync): PrimaryKey 3 host name is:  not 'localhost'. is that correct?"
              L"<br> Telescope (Sync): PrimaryKey 3 connection must be set to remote if host not 'localhost'"
              L"<br> Telescope (Sync): 3 appears to be setup for '' not 'Sync'"
              L"<br> Telescope (Sync): 3 has a mismatch of TCP ports ");
}

TEST_F(EntryCheck, NamesPortsAndHosts) {
    // Builds a file holding only slot 8 with the seven members, so each case varies one thing.
    auto slot = [](const char* name, const char* host, const char* connection, int port, const char* equinox) {
        return json{{"8", {{"name", name},
                           {"host_name", host},
                           {"connection", connection},
                           {"tcp_port", port},
                           {"equinox", equinox},
                           {"delay", 500000},
                           {"connect_at_startup", true}}}}
            .dump();
    };
    const std::wstring slewKey = L"<br> Telescope (Slew): PrimaryKey 8";
    struct Case {
        TCommand command;
        std::string file;
        bool jnow;
        std::wstring expected;
    } cases[] = {
        {TCommand::Slew, slot("Telescope", "localhost", "local", 10001, "JNow"), true, L""},
        {TCommand::Slew, slot("Telescope", "localhost", "local", 10001, "JNow"), false,
         slewKey + L" Equinox in Stellarium config.ini does not match Corvane. Use the [Update Stellarium "
                   L"Configuration] button."},
        {TCommand::Sync, slot("sync", "localhost", "local", 10001, "J2000"), true, L""},
        {TCommand::Cancel, slot("CANCEL", "localhost", "local", 10001, "J2000"), true, L""},
        {TCommand::Slew, slot("Cancel", "localhost", "local", 10001, "J2000"), false,
         slewKey + L" appears to be setup for 'cancel' not 'slew'"},
        {TCommand::Slew, slot("Sync", "localhost", "local", 10001, "J2000"), false,
         slewKey + L" appears to be setup for 'sync' not 'slew'"},
        {TCommand::Cancel, slot("Telescope", "localhost", "local", 10001, "J2000"), false,
         L"<br> Telescope (Cancel): 8 appears to be setup for 'Telescope' not 'Cancel'"},
        {TCommand::Cancel, slot("Cancel", "localhost", "local", 10005, "J2000"), false,
         L"<br> Telescope (Cancel): 8 has a mismatch of TCP ports "},
        // A host pasted with capitals: the slot says local, the check wants it remote.
        {TCommand::Sync, slot("Sync", "LocalHost", "local", 10001, "J2000"), false,
         L"<br> Telescope (Sync): PrimaryKey 8 host name is: LocalHost not 'localhost'. is that correct?"
         L"<br> Telescope (Sync): PrimaryKey 8 connection must be set to remote if host not 'localhost'"},
        {TCommand::Slew, slot("Telescope", "localhost", "remote", 10001, "J2000"), false,
         slewKey + L" connection must be set to local if host is 'localhost'"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Check(c.command, c.file, L"8", 10001, c.jnow), c.expected) << c.file;
}

TEST_F(EntryCheck, UnreadableFileIsNotConfigured) {
    // With no file, a cut-short file or a top-level array, there is a single finding that names
    // the command in lower case.
    EXPECT_EQ(CheckTelescopeEntry(TCommand::Slew, dir.PluginPath("telescopes.json"), L"1", 10001, false),
              L"<br>Stellarium has not been configured for slew.");
    EXPECT_EQ(Check(TCommand::Sync, "{\"3\": ", L"3", 10003, false),
              L"<br>Stellarium has not been configured for sync.");
    EXPECT_EQ(Check(TCommand::Cancel, "[]", L"5", 10005, false),
              L"<br>Stellarium has not been configured for cancel.");
}

}  // namespace
