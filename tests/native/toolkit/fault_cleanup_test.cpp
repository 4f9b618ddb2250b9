// Clean-ups that a recovery from a processor fault runs for the frames it skips.
#include <gtest/gtest.h>

#include <string>

#include "toolkit/FaultCleanup.h"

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

}  // namespace
