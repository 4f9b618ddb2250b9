// Special folders, the Stellarium folder and the early colour read at data-module creation, with a
// fake platform whose roaming application-data folder is a temporary folder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/Datamodule.h"
#include "common/Utils.h"
#include "support/FakePlatform.h"
#include "support/TempFolder.h"
#include "toolkit/Exceptions.h"
#include "toolkit/FileSys.h"

namespace {

// The shell's CSIDL number for the roaming application-data folder, which the fixture points at
// the temporary folder.
constexpr int CSIDL_APPDATA = 26;

// Each test gets a fresh temporary folder as roaming application data, and globals primed with
// recognisable values so it can tell which ones creation overwrote.
class DatamoduleTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(temp_.Made());
        root_ = temp_.Native();
        // The system gives the folder with a trailing backslash in this fake, as some lookups do.
        platform_.specialFolders[CSIDL_APPDATA] = Utf8ToWide(root_) + L"\\";
        Globals.uCurrentBackgroundColour = 77;
        Globals.uCustomBackgroundColour = 66;
        Globals.uFormHeight = Globals.uFormWidth = Globals.uFormLeft = Globals.uFormTop = -1;
    }
    void TearDown() override { temp_.Clear(); }
    std::wstring StellariumFolder() const { return Utf8ToWide(root_) + L"\\Stellarium"; }
    // mkdir must succeed, so the folder can be made only once per SetUp.
    void MakeStellariumFolder() const { ASSERT_EQ(mkdir((root_ + "/Stellarium").c_str(), 0755), 0); }
    void PutSettings(const std::string& bytes) const {
        MakeStellariumFolder();
        ASSERT_TRUE(tk::fs::WriteFileReplace(StellariumFolder() + L"\\Corvane.INI", bytes));
    }

    support::TempFolder temp_{"corvane-dm"};
    std::string root_;
    support::FakePlatform platform_;
    // Members are destroyed in reverse order, so installPlatform_ ends before platform_ does.
    support::ScopedPlatform installPlatform_{platform_};
};

// The six folders are asked for by CSIDL in enum order. One trailing backslash is dropped, a
// doubled one loses just one, text after an embedded NUL is cut off, and a number the fake does
// not know gives an empty string. The values 6 and -1 lie outside the enum and throw ERangeError.
TEST_F(DatamoduleTest, StandardFoldersByCsidl) {
    const TStandardFolder all[] = {TStandardFolder::sfProgramFiles,    TStandardFolder::sfUserDocuments,
                                   TStandardFolder::sfCommonDocuments, TStandardFolder::sfUserAppData,
                                   TStandardFolder::sfCommonAppData,   TStandardFolder::sfApplicationData};
    platform_.specialFolders = {{38, L"C:\\Program Files\\"},
                                {5, L"C:\\Docs\\\\"},
                                {28, std::wstring(L"C:\\Local\\\0junk", 14)},
                                {26, L"C:\\Roaming"}};
    std::vector<std::wstring> got;
    for (auto f : all) got.push_back(GetStandardFolder(f));
    EXPECT_EQ(platform_.specialFoldersAsked, (std::vector<int>{38, 5, 46, 28, 35, 26}));
    EXPECT_EQ(got, (std::vector<std::wstring>{L"C:\\Program Files", L"C:\\Docs\\", L"", L"C:\\Local", L"",
                                              L"C:\\Roaming"}));

    try {
        GetStandardFolder(static_cast<TStandardFolder>(6));
        FAIL() << "no exception";
    } catch (const ERangeError& e) {
        EXPECT_EQ(e.Message(), L"TStandardFolder range error");
    }
    EXPECT_THROW(GetStandardFolder(static_cast<TStandardFolder>(-1)), ERangeError);
}

// The folder is named only once it exists. When the appdata lookup fails, the result is empty
// rather than a bare \Stellarium.
TEST_F(DatamoduleTest, StellariumFolderOnlyWhenItExists) {
    EXPECT_EQ(Datamodule::FindStellariumUserFolder(), L"");
    EXPECT_EQ(Datamodule::EarlyCorvaneIniName(), L"");
    MakeStellariumFolder();
    EXPECT_EQ(Datamodule::FindStellariumUserFolder(), StellariumFolder());
    EXPECT_EQ(Datamodule::EarlyCorvaneIniName(), StellariumFolder() + L"\\Corvane.INI");

    platform_.specialFolders.clear();
    EXPECT_EQ(Datamodule::FindStellariumUserFolder(), L"") << "a failed lookup never names \\Stellarium";
    EXPECT_EQ(Datamodule::EarlyCorvaneIniName(), L"");
}

// Creation reads the colour choice from Corvane.INI, matching section and key names in any case. A
// switch of 0 gives current colour 1, while a switch of 1 or a non-numeric one uses the custom
// colour. A missing section or a non-numeric colour gives 0 for both, and with no file the custom
// colour keeps its primed 66. The form is set to 500 by 500 at 0,0 in every case.
TEST_F(DatamoduleTest, CreationReadsTheColourChoiceEarly) {
    struct Case {
        const char* name;
        const char* settings;  // nullptr: no settings file
        TColor current;
        TColor custom;
    } cases[] = {
        {"no settings file", nullptr, 0, 66},
        {"default scheme", "[Colour Settings]\r\nUseCustomColours_Checked=0\r\nCustomBackgroundColour=255\r\n", 1, 255},
        {"custom red", "[Colour Settings]\r\nUseCustomColours_Checked=1\r\nCustomBackgroundColour=255\r\n", 255, 255},
        {"section missing", "[Text Settings]\r\nVersion=1\r\n", 0, 0},
        {"switch not a number, keys in another case",
         "[colour settings]\r\nusecustomcolours_checked=yes\r\ncustombackgroundcolour=8421504\r\n", 8421504, 8421504},
        {"colour not a number", "[Colour Settings]\r\nCustomBackgroundColour=red\r\n", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // TearDown then SetUp gives each case an empty temporary folder and freshly primed
        // globals.
        TearDown();
        SetUp();
        if (c.settings)
            PutSettings(c.settings);
        else
            MakeStellariumFolder();
        TdmDatamodule dm;
        EXPECT_EQ(Globals.uCurrentBackgroundColour, c.current);
        EXPECT_EQ(Globals.uCustomBackgroundColour, c.custom);
        EXPECT_EQ(Globals.uFormHeight, 500);
        EXPECT_EQ(Globals.uFormWidth, 500);
        EXPECT_EQ(Globals.uFormLeft, 0);
        EXPECT_EQ(Globals.uFormTop, 0);
    }
}

// Without even the Stellarium folder, the current colour is black (0) and the custom colour is
// left at 66.
TEST_F(DatamoduleTest, CreationWithoutStellariumFolderUsesBlack) {
    TdmDatamodule dm;
    EXPECT_EQ(Globals.uCurrentBackgroundColour, 0);
    EXPECT_EQ(Globals.uCustomBackgroundColour, 66);
    EXPECT_EQ(Globals.uFormHeight, 500);
}

}  // namespace
