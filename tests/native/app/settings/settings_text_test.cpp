// Text settings as the settings file stores them and reads them back.
#include <gtest/gtest.h>

#include "app/SettingsFile.h"
#include "toolkit/IniFile.h"

namespace {

// Half of a UTF-16 pair pasted alone into a text setting has no UTF-8 form: it is saved as U+FFFD,
// and the rest of its line reads back as it was.
TEST(SettingsText, ALoneHalfOfAPairIsSavedAsAReplacementCharacter) {
    const std::wstring half(1, static_cast<wchar_t>(0xD83D)), other(1, static_cast<wchar_t>(0xDE00));
    TCorvaneSettings written;
    written.telescopeLabel = L"Café" + half;
    written.hostAddress = other + L"hôte";
    written.stellariumCommandLine = L"C:\\Zoë\\stellarium.exe " + half + L"--full-screen";
    written.wordOne = L"EQ" + other + L"MÖD";
    written.wordTwo = L"HEQ5 𝄞";
    tk::IniDocument doc;
    ASSERT_TRUE(BuildCorvaneSettingsDocument(written, doc));

    TCorvaneSettings read;
    ASSERT_TRUE(ParseCorvaneSettingsDocument(tk::IniDocument(doc.Bytes()), read));
    EXPECT_EQ(read.telescopeLabel, L"Café\uFFFD");
    EXPECT_EQ(read.hostAddress, L"\uFFFDhôte");
    EXPECT_EQ(read.stellariumCommandLine, L"C:\\Zoë\\stellarium.exe \uFFFD--full-screen");
    EXPECT_EQ(read.wordOne, L"EQ\uFFFDMÖD");
    EXPECT_EQ(read.wordTwo, L"HEQ5 𝄞");
}

}  // namespace
