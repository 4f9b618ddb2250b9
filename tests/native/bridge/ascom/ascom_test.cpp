/*
 * Tests TAscomTelescope against a fake automation factory whose classes are built per ProgID, and
 * each create, property read or write, call and release is written to a shared journal. The
 * fixture registers a plain simulated mount, one that ignores writes to Connected, two that throw
 * different exception types on connect, and a chooser whose answer and failure are read from
 * fixture fields when the chooser is created. GuardedOps lists the operations that check Connected
 * first. Tests run them with no driver, with a driver reporting itself disconnected and with a
 * connected one, comparing the journal slice after a mark. Later tests cover replacing, releasing
 * and destroying the driver, the refusal message and the chooser.
 */
#include <gtest/gtest.h>

#include <functional>

#include "bridge/Ascom.h"
#include "support/FakeAutomation.h"
#include "support/FakePlatform.h"

namespace {

using Lines = std::vector<std::wstring>;

// Each created object gets a fresh table: disconnected, able to slew, sync and set tracking,
// unparked, at RA 5.5 and Dec -20.25, which the connected test reads back.
void MountProps(support::FakeAutomationObject& o) {
    o.props = {{L"Connected", false},       {L"CanSlewAsync", true},       {L"CanSync", true},
               {L"CanSetTracking", true},   {L"Slewing", false},           {L"atPark", false},
               {L"Tracking", false},        {L"RightAscension", 5.5},      {L"Declination", -20.25}};
}

class AscomTelescopeTest : public ::testing::Test {
protected:
    AscomTelescopeTest() {
        factory.classes[L"Sim.Scope"] = MountProps;
        // Accepts Connected := true but keeps reporting false.
        factory.classes[L"Sim.Stuck"] = [](support::FakeAutomationObject& o) {
            MountProps(o);
            // The write is accepted but ignored, so GET Connected stays false; this reaches the
            // not-connected branch while a driver is held.
            o.readOnly.insert(L"Connected");
        };
        factory.classes[L"Sim.Refuse"] = [](support::FakeAutomationObject& o) {
            MountProps(o);
            // EOleException stands for the driver's own refusal message, while Sim.Broken's
            // EOleSysError must propagate instead of being shown.
            o.failOn[L"PUT Connected true"] = [] { throw EOleException(L"Mount refused: cable unplugged"); };
        };
        factory.classes[L"Sim.Broken"] = [](support::FakeAutomationObject& o) {
            MountProps(o);
            o.failOn[L"PUT Connected true"] = [] { throw EOleSysError(L"Unknown name (0x80020006)"); };
        };
        // Capturing this makes each new chooser read chosen and chooserFails at creation, so tests
        // set them before calling ChooseTelescopeDialog.
        factory.classes[L"DriverHelper.Chooser"] = [this](support::FakeAutomationObject& o) {
            o.props[L"DeviceType"] = std::wstring();
            o.results[L"Choose"] = chosen;
            if (chooserFails) o.failOn[L"CALL Choose"] = [] { throw EOleException(L"Chooser broke"); };
        };
    }

    // The mark is journal->size() taken before an operation, so the slice holds only that
    // operation's lines.
    Lines Since(size_t mark) const { return Lines(journal->begin() + static_cast<long>(mark), journal->end()); }

    support::JournalPtr journal = std::make_shared<support::Journal>();
    support::FakeAutomation factory{journal};
    support::FakePlatform platform;
    std::wstring chosen;
    bool chooserFails = false;

private:
    support::ScopedAutomation installFactory_{factory};
    support::ScopedPlatform installPlatform_{platform};
};

// Every guarded operation, with what it answers when the driver reports itself not connected.
struct GuardedOp {
    const char* name;
    std::function<TVariant(TAscomTelescope&)> run;
    // An empty TVariant stands for void operations, so one equality check covers getters and
    // setters alike.
    TVariant whenNotConnected;
};

const std::vector<GuardedOp>& GuardedOps() {
    static const std::vector<GuardedOp> ops = {
        {"Declination", [](TAscomTelescope& t) { return TVariant{t.GetDeclination()}; }, 0.0},
        {"RightAscension", [](TAscomTelescope& t) { return TVariant{t.GetRightAscension()}; }, 0.0},
        {"TrackingEnabled", [](TAscomTelescope& t) { return TVariant{t.GetTrackingEnabled()}; }, false},
        {"SetTrackingEnabled", [](TAscomTelescope& t) { t.SetTrackingEnabled(true); return TVariant{}; }, TVariant{}},
        {"CanSlewAsync", [](TAscomTelescope& t) { return TVariant{t.CanSlewAsync()}; }, false},
        {"CanSync", [](TAscomTelescope& t) { return TVariant{t.CanSync()}; }, false},
        {"SlewTo", [](TAscomTelescope& t) { return TVariant{t.SlewTo(12.5, 45.0)}; }, false},
        {"SyncTo", [](TAscomTelescope& t) { return TVariant{t.SyncTo(1.25, -5.0)}; }, false},
        {"IsSlewing", [](TAscomTelescope& t) { return TVariant{t.IsSlewing()}; }, false},
        {"AbortSlew", [](TAscomTelescope& t) { t.AbortSlew(); return TVariant{}; }, TVariant{}},
        {"UnPark", [](TAscomTelescope& t) { t.UnPark(); return TVariant{}; }, TVariant{}},
        {"AtPark", [](TAscomTelescope& t) { return TVariant{t.AtPark()}; }, false},
    };
    return ops;
}

TEST_F(AscomTelescopeTest, WithoutDriverConnectedReadsFalseSilentlyAndGuardedOperationsRaise) {
    // Passing false creates no driver object, which the empty journal at the end confirms.
    TAscomTelescope t(L"Sim.Scope", false);
    EXPECT_FALSE(t.GetConnected());
    for (const auto& op : GuardedOps()) {
        SCOPED_TRACE(op.name);
        // GetConnected reads false quietly, but every guarded operation throws
        // EVariantInvalidOpError without touching the factory.
        EXPECT_THROW(op.run(t), EVariantInvalidOpError);
    }
    EXPECT_TRUE(journal->empty());
}

TEST_F(AscomTelescopeTest, DriverReportingNotConnectedGivesDefaultsAndIsAskedNothingElse) {
    TAscomTelescope t(L"Sim.Stuck", true);
    ASSERT_TRUE(t.HasDriver());
    for (const auto& op : GuardedOps()) {
        SCOPED_TRACE(op.name);
        size_t mark = journal->size();
        EXPECT_EQ(op.run(t), op.whenNotConnected);
        // The wrapper asks only for Connected and, seeing false, returns the default without any
        // further driver call.
        EXPECT_EQ(Since(mark), Lines{L"GET Connected"});
    }
}

TEST_F(AscomTelescopeTest, ConnectedDriverIsCalledByMemberNameWithArgumentsInOrder) {
    TAscomTelescope t(L"Sim.Scope", true);
    // The connecting constructor creates the object and writes Connected true in that order.
    EXPECT_EQ(*journal, (Lines{L"CREATE Sim.Scope", L"PUT Connected true"}));
    EXPECT_TRUE(t.GetConnected());

    const std::map<std::string, std::pair<Lines, TVariant>> expected = {
        {"Declination", {{L"GET Declination"}, -20.25}},
        {"RightAscension", {{L"GET RightAscension"}, 5.5}},
        {"TrackingEnabled", {{L"GET Tracking"}, false}},
        {"SetTrackingEnabled", {{L"GET CanSetTracking", L"PUT Tracking true"}, TVariant{}}},
        {"CanSlewAsync", {{L"GET CanSlewAsync"}, true}},
        {"CanSync", {{L"GET CanSync"}, true}},
        {"SlewTo", {{L"CALL SlewToCoordinatesAsync 12.5 45"}, true}},
        {"SyncTo", {{L"CALL SyncToCoordinates 1.25 -5"}, true}},
        {"IsSlewing", {{L"GET Slewing"}, false}},
        {"AbortSlew", {{L"CALL AbortSlew"}, TVariant{}}},
        {"UnPark", {{L"CALL unpark"}, TVariant{}}},
        {"AtPark", {{L"GET atPark"}, false}},
    };
    for (const auto& op : GuardedOps()) {
        SCOPED_TRACE(op.name);
        const auto& want = expected.at(op.name);
        // Every guarded call first reads Connected, so each expected slice starts with that line.
        Lines lines{L"GET Connected"};
        lines.insert(lines.end(), want.first.begin(), want.first.end());
        size_t mark = journal->size();
        EXPECT_EQ(op.run(t), want.second);
        EXPECT_EQ(Since(mark), lines);
    }
}

TEST_F(AscomTelescopeTest, TrackingIsNotWrittenWhenTheDriverCannotSetIt) {
    factory.classes[L"Sim.Scope"] = [](support::FakeAutomationObject& o) {
        MountProps(o);
        o.props[L"CanSetTracking"] = false;
    };
    TAscomTelescope t(L"Sim.Scope", true);
    size_t mark = journal->size();
    t.SetTrackingEnabled(true);
    // With CanSetTracking false, no PUT follows, so Tracking keeps its initial false.
    EXPECT_EQ(Since(mark), (Lines{L"GET Connected", L"GET CanSetTracking"}));
    EXPECT_FALSE(t.GetTrackingEnabled());
}

TEST_F(AscomTelescopeTest, ConnectingAgainReplacesTheDriverObjectAndDisconnectingReleasesIt) {
    TAscomTelescope t(L"Sim.Scope", true);
    std::weak_ptr<support::FakeAutomationObject> first = factory.last;
    size_t mark = journal->size();
    // Connecting an already connected telescope disconnects and releases the old object before
    // creating a new one; the expired weak_ptr proves the old one was freed.
    t.SetConnected(true);
    EXPECT_EQ(Since(mark), (Lines{L"PUT Connected false", L"RELEASE Sim.Scope", L"CREATE Sim.Scope", L"PUT Connected true"}));
    EXPECT_TRUE(first.expired());
    EXPECT_TRUE(t.GetConnected());

    mark = journal->size();
    t.SetConnected(false);
    EXPECT_EQ(Since(mark), (Lines{L"PUT Connected false", L"RELEASE Sim.Scope"}));
    EXPECT_FALSE(t.HasDriver());
    EXPECT_FALSE(t.GetConnected());
    // The ProgID survives the release, so a later connect can reuse it.
    EXPECT_EQ(t.TelescopeID(), L"Sim.Scope");
}

TEST_F(AscomTelescopeTest, DestructionDisconnectsAndReleasesEvenWhenTheDriverFailsToDisconnect) {
    {
        TAscomTelescope t(L"Sim.Scope", true);
        journal->clear();
    }
    // Leaving the scope runs the destructor, which disconnects and then releases.
    EXPECT_EQ(*journal, (Lines{L"PUT Connected false", L"RELEASE Sim.Scope"}));

    factory.classes[L"Sim.Scope"] = [](support::FakeAutomationObject& o) {
        MountProps(o);
        o.failOn[L"PUT Connected false"] = [] { throw EOleException(L"Mount busy"); };
    };
    TAscomTelescope t(L"Sim.Scope", true);
    journal->clear();
    // The failure reaches the caller, but the broken driver is gone so a new connect can follow.
    EXPECT_THROW(t.SetConnected(false), EOleException);
    EXPECT_FALSE(t.HasDriver());
    // Release is still logged last even though the disconnect threw.
    EXPECT_EQ(journal->back(), L"RELEASE Sim.Scope");

    auto doomed = std::make_unique<TAscomTelescope>(L"Sim.Scope", true);
    journal->clear();
    // The destructor swallows the same failure rather than letting it escape.
    EXPECT_NO_THROW(doomed.reset());
    EXPECT_EQ(journal->back(), L"RELEASE Sim.Scope");
}

TEST_F(AscomTelescopeTest, RefusedConnectShowsTheDriversMessageAndReleasesIt) {
    TAscomTelescope t(L"Sim.Refuse", false);
    // A refusal is not thrown: the driver's text is shown, then the object is disconnected and
    // released, keeping the ID.
    EXPECT_NO_THROW(t.SetConnected(true));
    EXPECT_EQ(platform.shownMessages, Lines{L"Mount refused: cable unplugged"});
    EXPECT_EQ(*journal, (Lines{L"CREATE Sim.Refuse", L"PUT Connected true", L"PUT Connected false", L"RELEASE Sim.Refuse"}));
    EXPECT_FALSE(t.HasDriver());
    EXPECT_FALSE(t.GetConnected());
    EXPECT_EQ(t.TelescopeID(), L"Sim.Refuse");
}

TEST_F(AscomTelescopeTest, DriverConnectedFromTheRefusalMessagesLoopIsKept) {
    TAscomTelescope t(L"Sim.Refuse", false);
    // Runs once inside the refusal message, connecting another driver; the outer handling must not
    // release that newer driver.
    platform.whileShowMessage = [&] {
        platform.whileShowMessage = nullptr;
        t.ConnectToScopeDriver(L"Sim.Scope");
    };
    t.ConnectToScopeDriver(L"Sim.Refuse");
    EXPECT_EQ(t.TelescopeID(), L"Sim.Scope");
    EXPECT_TRUE(t.GetConnected());
}

TEST_F(AscomTelescopeTest, OtherConnectFailuresPropagate) {
    TAscomTelescope t(L"", false);
    // No class is registered under this ID, so creation throws EOleSysError, yet the ID is still
    // recorded.
    EXPECT_THROW(t.ConnectToScopeDriver(L"No.Such.Driver"), EOleSysError);
    EXPECT_FALSE(t.HasDriver());
    EXPECT_EQ(t.TelescopeID(), L"No.Such.Driver");

    // Catching EOleException first turns a misrouted driver message into a failure; only
    // EOleSysError passes.
    try {
        t.ConnectToScopeDriver(L"Sim.Broken");
        ADD_FAILURE() << "no error";
    } catch (const EOleException&) {
        ADD_FAILURE() << "treated as the driver's own message";
    } catch (const EOleSysError&) {
    }
    // Only the connect failed: the object stays held, reporting itself not connected.
    EXPECT_TRUE(t.HasDriver());
    EXPECT_FALSE(t.GetConnected());
    EXPECT_TRUE(platform.shownMessages.empty());
}

TEST_F(AscomTelescopeTest, ConstructorWhoseConnectFailsLetsGoOfTheDriver) {
    // Release is logged last, so the failed constructor does not keep the object.
    EXPECT_THROW(TAscomTelescope(L"Sim.Broken", true), EOleSysError);
    EXPECT_EQ(journal->back(), L"RELEASE Sim.Broken");
}

TEST_F(AscomTelescopeTest, EmptyProgIdConnectsNothing) {
    // An empty ProgID skips creation entirely: no journal lines and no message for either call.
    TAscomTelescope t(L"", true);
    t.SetConnected(true);
    t.ConnectToScopeDriver(L"");
    EXPECT_FALSE(t.GetConnected());
    EXPECT_TRUE(journal->empty());
    EXPECT_TRUE(platform.shownMessages.empty());
}

TEST_F(AscomTelescopeTest, ChooserAsksForATelescopeAndConnectsOnlyWhenAsked) {
    chosen = L"Sim.Scope";
    TAscomTelescope t(L"Old.Driver", false);
    // With false, the chooser only changes the ID: create, DeviceType Telescope, Choose, release,
    // and no driver is created.
    t.ChooseTelescopeDialog(false);
    EXPECT_EQ(*journal, (Lines{L"CREATE DriverHelper.Chooser", L"PUT DeviceType Telescope", L"CALL Choose",
                               L"RELEASE DriverHelper.Chooser"}));
    EXPECT_EQ(t.TelescopeID(), L"Sim.Scope");
    EXPECT_FALSE(t.HasDriver());
    EXPECT_TRUE(platform.dialogs.empty());

    journal->clear();
    t.ChooseTelescopeDialog(true);
    // The journal was cleared at 611, so Since(4) skips the four chooser lines and leaves only the
    // connect.
    EXPECT_EQ(Since(4), (Lines{L"CREATE Sim.Scope", L"PUT Connected true"}));
    EXPECT_TRUE(t.GetConnected());
}

TEST_F(AscomTelescopeTest, CancellingTheChooserForgetsAndReleasesTheDriver) {
    TAscomTelescope t(L"Sim.Scope", true);
    journal->clear();
    // chosen is still empty, so the chooser returns no choice: a warning dialog, the ID cleared,
    // and the held driver disconnected and released after the four chooser lines.
    t.ChooseTelescopeDialog(false);
    EXPECT_EQ(t.TelescopeID(), L"");
    ASSERT_EQ(platform.dialogs.size(), 1u);
    EXPECT_EQ(platform.dialogs[0].text, L"No telescope selected!");
    EXPECT_EQ(platform.dialogs[0].type, tk::MsgDlgType::Warning);
    EXPECT_EQ(platform.dialogs[0].buttons, tk::mbOK);
    EXPECT_EQ(Since(4), (Lines{L"PUT Connected false", L"RELEASE Sim.Scope"}));
    EXPECT_FALSE(t.HasDriver());
}

TEST_F(AscomTelescopeTest, ChooserFailuresPropagateAfterReleasingTheChooser) {
    chooserFails = true;
    TAscomTelescope t(L"Keep.Driver", false);
    EXPECT_THROW(t.ChooseTelescopeDialog(false), EOleException);
    EXPECT_EQ(journal->back(), L"RELEASE DriverHelper.Chooser");
    // A failed chooser leaves the earlier ID in place.
    EXPECT_EQ(t.TelescopeID(), L"Keep.Driver");

    factory.classes.erase(L"DriverHelper.Chooser");
    // With the chooser class removed, creation itself fails, so the error propagates before any
    // dialog.
    EXPECT_THROW(t.ChooseTelescopeDialog(false), EOleSysError);
    EXPECT_TRUE(platform.dialogs.empty());
}

}  // namespace
