// The text of a system error code: the system's message table and the program's own table beside
// it, in the order the caller asks.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "toolkit/win32/SystemErrorText.h"

namespace {

using tk::SystemErrorText;
using tk::SystemErrorTextOrder;

// A code with the customer bit set: the system has no text for it.
constexpr long kNoSystemText = 0x20001234;

const tk::SystemErrorName kNames[] = {
    {ERROR_FILE_NOT_FOUND, L"Named here"},
    {kNoSystemText, L"Only here"},
};

TEST(SystemErrorText, TheOrderSaysWhichTextWinsAndEachStandsInForTheOther) {
    const std::wstring system = SystemErrorText(ERROR_FILE_NOT_FOUND, nullptr, 0, SystemErrorTextOrder::SystemFirst);
    ASSERT_FALSE(system.empty());
    EXPECT_EQ(system.find_first_of(L"\r\n"), std::wstring::npos) << "the line break goes";
    EXPECT_NE(system.back(), L'.') << "so does the full stop";
    EXPECT_NE(system.back(), L' ');

    EXPECT_EQ(SystemErrorText(ERROR_FILE_NOT_FOUND, kNames, SystemErrorTextOrder::SystemFirst), system);
    EXPECT_EQ(SystemErrorText(ERROR_FILE_NOT_FOUND, kNames, SystemErrorTextOrder::TableFirst), L"Named here");
    for (SystemErrorTextOrder order : {SystemErrorTextOrder::SystemFirst, SystemErrorTextOrder::TableFirst}) {
        EXPECT_EQ(SystemErrorText(kNoSystemText, kNames, order), L"Only here");
        EXPECT_EQ(SystemErrorText(kNoSystemText + 1, kNames, order), L"");
    }
}

}  // namespace
