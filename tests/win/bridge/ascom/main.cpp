#include <gtest/gtest.h>

// Test programs link with -municode, so the C runtime starts at wmain rather than gtest_main's main.
extern "C" int wmain(int argc, wchar_t** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
