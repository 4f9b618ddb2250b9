#include <gtest/gtest.h>

#include "toolkit/Controls.h"

namespace {

TEST(Controls, SettingCheckBoxFromCodeRunsClickOnlyOnChange) {
    tk::Panel p(L"p", nullptr);
    tk::CheckBox cb(L"cb", &p);
    int clicks = 0;
    cb.onClick = [&] { ++clicks; };
    cb.SetChecked(true);
    cb.SetChecked(true);
    cb.SetChecked(false);
    EXPECT_EQ(clicks, 2);
}

TEST(Controls, RadioButtonUnchecksSiblings) {
    tk::Panel p(L"p", nullptr);
    tk::RadioButton a(L"a", &p), b(L"b", &p);
    a.SetChecked(true);
    b.SetChecked(true);
    EXPECT_FALSE(a.Checked());
    EXPECT_TRUE(b.Checked());
}

TEST(Controls, ComboFromCodeRunsNoHandler) {
    tk::ComboBox c(L"c", nullptr);
    int changes = 0;
    c.onChange = [&] { ++changes; };
    c.SetItems({L"1", L"2"});
    c.SetItemIndex(1);
    c.SetText(L"1");
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(c.ItemIndex(), 0);
    c.UserSelect(1);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(c.Text(), L"2");
}

}  // namespace
