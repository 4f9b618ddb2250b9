/*
 * Checks how variants convert to bool, double and text, which text fails to convert, and what
 * counts as assigned. It also checks that creating an automation object raises until a factory is
 * installed. Installing returns the factory installed before, so putting nullptr back restores the
 * starting state.
 */
#include <gtest/gtest.h>

#include "bridge/Ascom.h"
#include "bridge/Automation.h"
#include "support/FakeAutomation.h"
#include "toolkit/Exceptions.h"

namespace {

TEST(VariantConversion, ConvertsWhatAutomationConverts) {
    struct Case {
        TVariant in;
        bool asBool;
        double asDouble;
        std::wstring asString;
    };
    // True converts to -1.0 and any nonzero number to true. Numeric text is parsed, but its string
    // form is kept as written, spaces included.
    const Case cases[] = {
        {TVariant{}, false, 0.0, L""},
        {true, true, -1.0, L"True"},
        {false, false, 0.0, L"False"},
        {int32_t{-7}, true, -7.0, L"-7"},
        {int32_t{0}, false, 0.0, L"0"},
        {12.5, true, 12.5, L"12.5"},
        {std::wstring(L" 0 "), false, 0.0, L" 0 "},
        {std::wstring(L"-1e2"), true, -100.0, L"-1e2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(VariantToString(c.in));
        EXPECT_EQ(VariantToBool(c.in), c.asBool);
        EXPECT_DOUBLE_EQ(VariantToDouble(c.in), c.asDouble);
        EXPECT_EQ(VariantToString(c.in), c.asString);
    }
    EXPECT_TRUE(VariantToBool(std::wstring(L"TRUE")));
    EXPECT_FALSE(VariantToBool(std::wstring(L"false ")));
    // A third prints with fifteen significant digits.
    EXPECT_EQ(VariantToString(1.0 / 3.0), L"0.333333333333333");
}

TEST(VariantConversion, TextThatIsNoValueRaises) {
    // Empty text, words, a comma as decimal mark, trailing characters and a number too large for a
    // double all raise from both conversions.
    for (const wchar_t* text : {L"", L"yes", L"12,5", L"1.5x", L"1e999"}) {
        SCOPED_TRACE(WideToUtf8(text));
        EXPECT_THROW(VariantToDouble(std::wstring(text)), EVariantInvalidOpError);
        EXPECT_THROW(VariantToBool(std::wstring(text)), EVariantInvalidOpError);
    }
}

TEST(VariantConversion, OnlyTheEmptyVariantIsUnassigned) {
    EXPECT_FALSE(IsAssigned(TVariant{}));
    EXPECT_TRUE(IsAssigned(false));
    EXPECT_TRUE(IsAssigned(std::wstring()));
}

TEST(AutomationFactory, WithoutInstalledFactoryCreationRaisesAndInstallingRestores) {
    EXPECT_THROW(GetAutomationFactory()->CreateOleObject(L"DriverHelper.Chooser"), EOleSysError);
    support::FakeAutomation one;
    EXPECT_EQ(SetAutomationFactory(&one), nullptr);
    EXPECT_EQ(GetAutomationFactory(), &one);
    EXPECT_EQ(SetAutomationFactory(nullptr), &one);
    EXPECT_THROW(GetAutomationFactory()->CreateOleObject(L"x"), EOleSysError);
}

}  // namespace
