// Clean-ups that a recovery from a processor fault runs for the frames it skips, and the
// toolkit's guards that put state back through them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/FakeFormRunner.h"
#include "toolkit/FaultCleanup.h"
#include "toolkit/Form.h"

namespace {

TEST(FaultCleanup, ARecoveryRunsTheCleanupsAboveItsMarkInnermostFirstAndOnlyOnce) {
    std::string ran;
    {
        tk::FaultCleanup outer([&] { ran += "outer "; });
        const tk::FaultCleanup* mark = tk::InnermostFaultCleanup();
        {
            tk::FaultCleanup middle([&] { ran += "middle "; });
            tk::FaultCleanup inner([&] { ran += "inner "; });
            tk::FaultCleanup raising([&] {
                ran += "raising ";
                throw std::runtime_error("dropped");
            });
            tk::RunFaultCleanupsAbove(mark);
            EXPECT_EQ(ran, "raising inner middle ");
            EXPECT_EQ(tk::InnermostFaultCleanup(), mark);
        }
        EXPECT_EQ(ran, "raising inner middle ") << "a clean-up the recovery ran does not run again";
    }
    EXPECT_EQ(ran, "raising inner middle outer ");
    EXPECT_EQ(tk::InnermostFaultCleanup(), nullptr);
}

TEST(FaultCleanup, RunsWhenItsScopeEndsAlsoByAnException) {
    int ran = 0;
    try {
        tk::FaultCleanup c([&] { ++ran; });
        throw std::runtime_error("leaving");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(tk::InnermostFaultCleanup(), nullptr);
}

struct TDialogForTest : tk::Form {
    TDialogForTest() : tk::Form(L"dialogForTest") {}
};
TDialogForTest* gDialogForTest = nullptr;

// Each guard is left by a recovery from inside its scope, as a fault in a modal loop leaves it:
// its state is back at once, and nothing runs a second time when the scope itself ends later.
TEST(FaultCleanup, TheToolkitsGuardsPutTheirStateBackInARecovery) {
    support::HeadlessWindowLayer layer;
    std::vector<tk::Application::Cursor> cursors;
    tk::Application::Instance().onCursorChange = [&](tk::Application::Cursor c) { cursors.push_back(c); };
    tk::Form modal(L"modalForTest");
    const tk::FaultCleanup* mark = tk::InnermostFaultCleanup();
    {
        tk::WaitCursor wait;
        tk::DialogForCall<TDialogForTest> dialog(gDialogForTest);
        bool modalInside = false, modalAfter = true;
        layer.runner.action = [&](tk::Form& f) {
            modalInside = f.IsModal();
            tk::RunFaultCleanupsAbove(mark);
            modalAfter = f.IsModal();
        };
        modal.ShowModal();
        EXPECT_TRUE(modalInside);
        EXPECT_FALSE(modalAfter) << "the modal flag stays raised";
        EXPECT_EQ(gDialogForTest, nullptr) << "the dialog outlives the recovery";
        EXPECT_EQ(cursors, (std::vector<tk::Application::Cursor>{tk::Application::Cursor::HourGlass,
                                                                 tk::Application::Cursor::Default}));
    }
    EXPECT_EQ(cursors.size(), 2u);
    EXPECT_EQ(tk::InnermostFaultCleanup(), mark);
    tk::Application::Instance().onCursorChange = nullptr;
}

}  // namespace
