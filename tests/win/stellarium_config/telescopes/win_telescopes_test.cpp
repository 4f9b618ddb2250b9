// telescopes.json on a real Windows file system: the plug-in folders created one level at a time,
// the replace of an existing file, a file another program holds locked, and the deepest file the
// program writes back.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "native/stellarium_config/telescopes/TelescopesFixture.h"
#include "stellarium_config/TelescopesJson.h"
#include "support/TempFolder.h"
#include "toolkit/Exceptions.h"
#include "toolkit/FileSys.h"

namespace {

using nlohmann::json;

class WinStellariumFolder : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(temp_.Made());
        folder_ = temp_.Path();
    }
    void TearDown() override { tk::fs::SetBeforeReplaceHook(nullptr); }
    std::wstring File() const { return TelescopeControlFileName(folder_, L"telescopes.json"); }
    std::string Bytes() const {
        std::string bytes;
        tk::fs::ReadFileBytes(File(), bytes);
        return bytes;
    }

    // A user name outside the system code page puts such letters in Stellarium's folder.
    support::TempFolder temp_{u8"Corvane Stellarium Zo\u00eb"};
    std::wstring folder_;
};

TEST_F(WinStellariumFolder, WritesCreatesFoldersAndReplacesWhole) {
    json js = {{"version", "0.4.1"}};
    PutTelescopeEntry(js, L"8", TTelescopeEntry{L"localhost", 10001, true, L"Lunette C\u00e9leste"});
    ASSERT_TRUE(WriteTelescopesJson(folder_ + L"\\", js));
    json read;
    ASSERT_EQ(LoadJsonObject(File(), read), TJsonLoad::Loaded);
    EXPECT_EQ(read, js);

    const std::string old = Bytes();
    tk::fs::SetBeforeReplaceHook([](const std::wstring&) { return false; });
    EXPECT_FALSE(WriteTelescopesJson(folder_, json{{"version", "0.5"}}));
    EXPECT_EQ(Bytes(), old);
    tk::fs::SetBeforeReplaceHook(nullptr);

    js["version"] = "0.5";
    ASSERT_TRUE(WriteTelescopesJson(folder_, js));
    EXPECT_EQ(json::parse(Bytes()), js);
}

TEST_F(WinStellariumFolder, AFileHeldLockedIsUnreadableNotMissing) {
    ASSERT_TRUE(WriteTelescopesJson(folder_, json{{"1", {{"name", "mine"}}}}));
    HANDLE h = CreateFileW(File().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    json read;
    EXPECT_EQ(LoadJsonObject(File(), read), TJsonLoad::Unreadable);
    EXPECT_EQ(CheckTelescopeEntry(TCommand::Slew, File(), L"1", 10001, false),
              L"<br>Stellarium has not been configured for slew.");
    CloseHandle(h);
    EXPECT_EQ(LoadJsonObject(File(), read), TJsonLoad::Loaded);
}

// A file nested as deep as the reader takes is written back whole: the copy and the write recurse
// that deep on the program's own stack. One level more is refused as the file is read.
TEST_F(WinStellariumFolder, AFileNestedToTheLimitIsWrittenBack) {
    ASSERT_TRUE(WriteTelescopesJson(folder_, json::object()));
    ASSERT_TRUE(tk::fs::WriteFileReplace(File(), telescopes_test::NestedTelescopesJson(kMaxJsonNesting)));
    json read;
    ASSERT_EQ(LoadJsonObject(File(), read), TJsonLoad::Loaded);
    ASSERT_TRUE(WriteTelescopesJson(folder_, read));
    json again;
    ASSERT_EQ(LoadJsonObject(File(), again), TJsonLoad::Loaded);
    EXPECT_EQ(again, read);

    ASSERT_TRUE(tk::fs::WriteFileReplace(File(), telescopes_test::NestedTelescopesJson(kMaxJsonNesting + 1)));
    EXPECT_EQ(LoadJsonObject(File(), read), TJsonLoad::TooDeep);
}

// With 16-bit characters a character beyond U+FFFF is a pair, which the label and host may hold;
// half of a pair alone is refused before anything is written, as it has no UTF-8 form.
TEST(WinTelescopeSettings, HalfOfACharacterPairIsRefusedAndAWholePairIsNot) {
    const std::wstring telescope = L"\U0001F52D";
    ASSERT_EQ(telescope.size(), 2u);
    EXPECT_EQ(TelescopeLabelError(L"Scope " + telescope), L"");
    json js = json::object();
    PutTelescopeEntry(js, L"1", TTelescopeEntry{L"localhost", 10001, false, L"Scope " + telescope});
    EXPECT_NE(TelescopesJsonText(js).find("\"Scope \\ud83d\\udd2d\""), std::string::npos);

    const std::wstring high = telescope.substr(0, 1), low = telescope.substr(1);
    for (const std::wstring& half : {high, low, low + high}) {
        EXPECT_NE(TelescopeLabelError(L"Scope " + half).find(L"invalid character"), std::wstring::npos);
        EXPECT_NE(TelescopeHostError(L"obs" + half).find(L"invalid character"), std::wstring::npos);
    }
}

}  // namespace
