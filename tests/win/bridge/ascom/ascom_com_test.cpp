// The telescope client over real COM, against the simulator DLL registered in the test prefix.
#include <windows.h>
#include <objbase.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "bridge/Ascom.h"
#include "bridge/win32/ComAutomation.h"
#include "support/FakePlatform.h"
#include "support/TempFolder.h"
#include "toolkit/Exceptions.h"

namespace {

// The simulator settings these tests set; SetUp clears each of them so a value set by one test
// cannot carry into the next.
const wchar_t* const kSimVars[] = {L"CORVANE_SIM_SLEW_MS",       L"CORVANE_SIM_RA",     L"CORVANE_SIM_DEC",
                                   L"CORVANE_SIM_CANSETTRACKING", L"CORVANE_SIM_PARKED", L"CORVANE_SIM_CANSLEWASYNC",
                                   L"CORVANE_SIM_CANSYNC",        L"CORVANE_SIM_CHOOSE", L"CORVANE_SIM_WINDOW"};

class AscomComTest : public ::testing::Test {
protected:
    void SetUp() override {
        // TearDown undoes these steps in reverse: the log variable, then automation, then COM on
        // this thread.
        ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
        InstallComAutomation();
        for (const wchar_t* name : kSimVars) SetEnvironmentVariableW(name, nullptr);
        // A 600 ms slew by default, long enough for the slew test to sample positions on the way.
        SetEnvironmentVariableW(L"CORVANE_SIM_SLEW_MS", L"600");
        ASSERT_TRUE(logFolder_.Made());
        logPath_ = logFolder_.Path() + L"\\sim.log";
        // The simulator writes each property get, put and method call as one line to this file,
        // which the tests compare exactly.
        SetEnvironmentVariableW(L"CORVANE_SIM_LOG", logPath_.c_str());
    }

    void TearDown() override {
        SetEnvironmentVariableW(L"CORVANE_SIM_LOG", nullptr);
        DeleteFileW(logPath_.c_str());
        UninstallComAutomation();
        CoUninitialize();
    }

    // Reads the whole log as UTF-8 and splits on LF; a missing file gives no lines, and a last
    // line without LF is left out.
    std::vector<std::wstring> LogLines() const {
        std::vector<std::wstring> lines;
        FILE* f = _wfopen(logPath_.c_str(), L"rb");
        if (!f) return lines;
        std::string all;
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, f)) > 0) all.append(buf, n);
        fclose(f);
        size_t start = 0;
        for (size_t nl; (nl = all.find('\n', start)) != std::string::npos; start = nl + 1)
            lines.push_back(Utf8ToWide(all.substr(start, nl - start)));
        return lines;
    }

    // Matches a whole line, not part of one.
    bool Logged(const std::wstring& line) const {
        auto lines = LogLines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    support::FakePlatform platform;
    support::TempFolder logFolder_{"corvane-sim"};
    std::wstring logPath_;

private:
    // Declared after platform, so it is built after it and destroyed before it, and the fake is
    // never installed while dead.
    support::ScopedPlatform installPlatform_{platform};
};

TEST_F(AscomComTest, ChooserPicksTheDriverThatThenConnectsAndDisconnects) {
    SetEnvironmentVariableW(L"CORVANE_SIM_CHOOSE", L"Corvane.SimTelescope");
    TAscomTelescope t(L"", false);
    // With CORVANE_SIM_CHOOSE set, the chooser comes back with that ProgID, and choosing alone
    // does not create a driver.
    t.ChooseTelescopeDialog(false);
    EXPECT_EQ(t.TelescopeID(), L"Corvane.SimTelescope");
    EXPECT_FALSE(t.HasDriver());

    t.SetConnected(true);
    EXPECT_TRUE(t.GetConnected());
    EXPECT_TRUE(t.CanSlewAsync());
    EXPECT_TRUE(t.CanSync());
    t.SetConnected(false);
    EXPECT_FALSE(t.HasDriver());
    EXPECT_FALSE(t.GetConnected());

    // Each capability query is preceded by a GET Connected, so the client checks the connection
    // before asking anything else.
    EXPECT_EQ(LogLines(), (std::vector<std::wstring>{
                              L"PUT DeviceType Telescope", L"CALL Choose", L"PUT Connected true", L"GET Connected",
                              L"GET Connected", L"GET CanSlewAsync", L"GET Connected", L"GET CanSync",
                              L"PUT Connected false"}));
    EXPECT_TRUE(platform.dialogs.empty());
}

TEST_F(AscomComTest, CancelledChooserShowsNoTelescopeSelected) {
    // CORVANE_SIM_CHOOSE is unset here, so the chooser is cancelled; the selection is cleared and
    // the connected driver is told to disconnect.
    TAscomTelescope t(L"Corvane.SimTelescope", true);
    t.ChooseTelescopeDialog(false);
    EXPECT_EQ(t.TelescopeID(), L"");
    ASSERT_EQ(platform.dialogs.size(), 1u);
    EXPECT_EQ(platform.dialogs[0].text, L"No telescope selected!");
    EXPECT_FALSE(t.HasDriver());
    EXPECT_TRUE(Logged(L"PUT Connected false"));
}

TEST_F(AscomComTest, SlewTakesTimeAndArrivesAtTheTarget) {
    SetEnvironmentVariableW(L"CORVANE_SIM_RA", L"3");
    SetEnvironmentVariableW(L"CORVANE_SIM_DEC", L"10");
    TAscomTelescope t(L"Corvane.SimTelescope", true);
    EXPECT_DOUBLE_EQ(t.GetRightAscension(), 3.0);
    EXPECT_DOUBLE_EQ(t.GetDeclination(), 10.0);

    ASSERT_TRUE(t.SlewTo(12.0, 45.0));
    EXPECT_TRUE(t.IsSlewing());
    bool sawMidway = false;
    // Bounds the wait at ten seconds in case the slew never ends.
    const DWORD deadline = GetTickCount() + 10000;
    while (t.IsSlewing() && GetTickCount() < deadline) {
        double ra = t.GetRightAscension(), dec = t.GetDeclination();
        if (ra > 3.0 && ra < 12.0 && dec > 10.0 && dec < 45.0) sawMidway = true;
        Sleep(20);
    }
    EXPECT_FALSE(t.IsSlewing());
    EXPECT_TRUE(sawMidway);
    EXPECT_DOUBLE_EQ(t.GetRightAscension(), 12.0);
    EXPECT_DOUBLE_EQ(t.GetDeclination(), 45.0);
    EXPECT_TRUE(Logged(L"CALL SlewToCoordinatesAsync 12.000000 45.000000"));
}

TEST_F(AscomComTest, SyncAbortTrackingAndPark) {
    SetEnvironmentVariableW(L"CORVANE_SIM_PARKED", L"1");
    // A five-second slew, so aborting after 300 ms finds the mount between the two positions.
    SetEnvironmentVariableW(L"CORVANE_SIM_SLEW_MS", L"5000");
    TAscomTelescope t(L"Corvane.SimTelescope", true);

    EXPECT_TRUE(t.AtPark());
    // A try block rather than EXPECT_THROW so that the driver's message text can be checked.
    try {
        t.SlewTo(1.0, 2.0);
        ADD_FAILURE() << "a parked mount slewed";
    } catch (const EOleException& e) {
        EXPECT_EQ(e.Message(), L"Simulated mount is parked");
    }
    t.UnPark();
    EXPECT_FALSE(t.AtPark());
    EXPECT_TRUE(Logged(L"GET AtPark"));
    EXPECT_TRUE(Logged(L"CALL Unpark"));

    ASSERT_TRUE(t.SyncTo(6.0, -30.0));
    EXPECT_DOUBLE_EQ(t.GetRightAscension(), 6.0);
    EXPECT_DOUBLE_EQ(t.GetDeclination(), -30.0);

    ASSERT_TRUE(t.SlewTo(18.0, 30.0));
    Sleep(300);
    t.AbortSlew();
    EXPECT_FALSE(t.IsSlewing());
    const double ra = t.GetRightAscension(), dec = t.GetDeclination();
    EXPECT_GT(ra, 6.0);
    EXPECT_LT(ra, 18.0);
    EXPECT_GT(dec, -30.0);
    EXPECT_LT(dec, 30.0);
    // After the abort the position must stop changing, so an exact comparison 100 ms later holds.
    Sleep(100);
    EXPECT_EQ(t.GetRightAscension(), ra);

    EXPECT_FALSE(t.GetTrackingEnabled());
    t.SetTrackingEnabled(true);
    EXPECT_TRUE(t.GetTrackingEnabled());
}

TEST_F(AscomComTest, TrackingIsLeftAloneOnAMountThatCannotSetIt) {
    // With CanSetTracking false, SetTrackingEnabled does nothing: no throw and no Put reaches the
    // simulator.
    SetEnvironmentVariableW(L"CORVANE_SIM_CANSETTRACKING", L"0");
    TAscomTelescope t(L"Corvane.SimTelescope", true);
    EXPECT_NO_THROW(t.SetTrackingEnabled(true));
    EXPECT_FALSE(t.GetTrackingEnabled());
    EXPECT_FALSE(Logged(L"PUT Tracking true"));
}

TEST_F(AscomComTest, RefusedConnectShowsTheDriversMessage) {
    // This ProgID refuses to connect; its message is shown to the user through the platform
    // instead of escaping as an exception.
    TAscomTelescope t(L"Corvane.SimTelescopeRefuse", false);
    EXPECT_NO_THROW(t.SetConnected(true));
    EXPECT_EQ(platform.shownMessages, std::vector<std::wstring>{L"Simulated mount refused to connect"});
    EXPECT_FALSE(t.HasDriver());
    EXPECT_FALSE(t.GetConnected());
}

// Messages from the mount itself arrive as EOleException; failures that COM reports, such as an
// unregistered ProgID or an unknown member, must arrive as EOleSysError instead.
TEST_F(AscomComTest, AutomationFailuresWithoutADriverMessageAreSystemErrors) {
    TAscomTelescope t(L"", false);
    try {
        t.ConnectToScopeDriver(L"Corvane.NoSuchTelescope");
        ADD_FAILURE() << "unregistered ProgID connected";
    } catch (const EOleException& e) {
        ADD_FAILURE() << "reported as a driver message: " << e.what();
    } catch (const EOleSysError& e) {
        EXPECT_FALSE(e.Message().empty());
    }
    EXPECT_FALSE(t.HasDriver());

    auto scope = GetAutomationFactory()->CreateOleObject(L"Corvane.SimTelescope");
    try {
        scope->Get(L"NoSuchMember");
        ADD_FAILURE() << "unknown member answered";
    } catch (const EOleException& e) {
        ADD_FAILURE() << "reported as a driver message: " << e.what();
    } catch (const EOleSysError& e) {
        EXPECT_EQ(e.Message(), L"Unknown name (0x80020006)");
    }
    // Members are found without regard to letter case; errors of the mount carry its message.
    EXPECT_EQ(VariantToBool(scope->Get(L"cONNECTED")), false);
    EXPECT_THROW(scope->Call(L"abortslew", {}), EOleException);
}

TEST_F(AscomComTest, BooleansGoAsVariantTrueOrFalseAndCoordinatesAsDoublesByReference) {
    auto scope = GetAutomationFactory()->CreateOleObject(L"Corvane.SimTelescope");
    scope->Put(L"Connected", false);
    // ArgumentTypes reports the variant type of the last arguments in hex: 000B is VT_BOOL, with 0
    // for false and -1 for VARIANT_TRUE, and 4005 is a double passed by reference.
    EXPECT_EQ(VariantToString(scope->Get(L"ArgumentTypes")), L"000B:0");
    scope->Put(L"Connected", true);
    EXPECT_EQ(VariantToString(scope->Get(L"ArgumentTypes")), L"000B:-1");
    scope->Call(L"SyncToCoordinates", {7.5, -12.25});
    EXPECT_EQ(VariantToString(scope->Get(L"ArgumentTypes")), L"4005 4005");
    EXPECT_TRUE(Logged(L"CALL SyncToCoordinates 7.500000 -12.250000"));
    EXPECT_DOUBLE_EQ(VariantToDouble(scope->Get(L"Declination")), -12.25);
}

TEST_F(AscomComTest, GuardWithoutDriverRaisesInvalidVariantOperation) {
    TAscomTelescope t(L"Corvane.SimTelescope", false);
    // Without a driver the connection reads as false, while other calls raise
    // EVariantInvalidOpError and nothing reaches the simulator.
    EXPECT_FALSE(t.GetConnected());
    EXPECT_THROW(t.AtPark(), EVariantInvalidOpError);
    EXPECT_THROW(t.AbortSlew(), EVariantInvalidOpError);
    EXPECT_TRUE(LogLines().empty());
}

TEST(ComErrorText, NamesTheCodesWineLeavesWithoutText) {
    // ComErrorText gives a name followed by the code in hex; a code it does not know falls back to
    // "Automation error".
    EXPECT_EQ(ComErrorText(CO_E_CLASSSTRING), L"Invalid class string (0x800401F3)");
    EXPECT_EQ(ComErrorText(REGDB_E_CLASSNOTREG), L"Class not registered (0x80040154)");
    EXPECT_EQ(ComErrorText(DISP_E_UNKNOWNNAME), L"Unknown name (0x80020006)");
    EXPECT_EQ(ComErrorText(static_cast<long>(0x80041234)), L"Automation error (0x80041234)");
}

}  // namespace
