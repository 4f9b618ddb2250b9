/*
 * Checks toolkit controls without showing any window. It covers which changes made from code run
 * the user handlers, how a caption yields its access key, how radio buttons under one parent
 * exclude each other, when a label takes its parent's colour, and how an edit keeps its selection
 * inside its text. Each test builds its controls on the stack, under a panel or with no parent,
 * and reads their state back through getters.
 */
#include <gtest/gtest.h>

#include "toolkit/Controls.h"

namespace {

TEST(Controls, SettingCheckBoxFromCodeRunsClickOnlyOnChange) {
    tk::Panel p(L"p", nullptr);
    tk::CheckBox cb(L"cb", &p);
    int clicks = 0;
    cb.onClick = [&] { ++clicks; };
    // Only the first and third calls change the state, so the handler runs twice; setting true
    // again does nothing.
    cb.SetChecked(true);
    cb.SetChecked(true);
    cb.SetChecked(false);
    EXPECT_EQ(clicks, 2);
}

TEST(Controls, AccessKeyIsTheLetterAfterASingleAmpersand) {
    const struct {
        const wchar_t* caption;
        wchar_t key;
    } cases[] = {
        {L"&Yes", L'Y'},          {L"E&xit", L'X'},       {L"J&2000", L'2'},
        {L"Black && Red", 0},     {L"A && &B", L'B'},     {L"&&&Cancel", L'C'},
        {L"OK", 0},               {L"Trailing &", 0},     {L"", 0},
    };
    // In "&&&Cancel" the "&&" is a literal ampersand and "&C" gives 'C'; in "Trailing &" no letter
    // follows the ampersand, so the result is 0.
    for (const auto& c : cases) EXPECT_EQ(tk::AccessKey(c.caption), c.key) << c.caption;
}

TEST(Controls, RadioButtonUnchecksSiblings) {
    tk::Panel p(L"p", nullptr);
    tk::RadioButton a(L"a", &p), b(L"b", &p);
    a.SetChecked(true);
    // Both buttons share panel p, so checking b clears a.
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
    // Setting the text to an item's text moves the index to that item, here "1" to 0, still
    // without running onChange.
    EXPECT_EQ(c.ItemIndex(), 0);
    // UserSelect is the only call here that runs onChange, and it also copies the chosen item into
    // Text.
    c.UserSelect(1);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(c.Text(), L"2");
}

TEST(Controls, ALabelShowsItsParentsColourUntilGivenItsOwn) {
    tk::Panel p(L"p", nullptr);
    tk::Label label(L"label", &p);
    tk::Edit edit(L"edit", &p);
    EXPECT_TRUE(label.ParentColor());
    EXPECT_FALSE(edit.ParentColor());
    // Also a colour equal to the one it had before it followed its parent.
    label.SetColor(label.Color());
    EXPECT_FALSE(label.ParentColor());
}

TEST(Controls, EditSelectionStaysWithinTheText) {
    tk::Panel p(L"p", nullptr);
    tk::Edit e(L"e", &p);
    e.SetText(L"stellarium");
    const struct {
        int start, length, wantStart, wantLength;
    } cases[] = {{2, 3, 2, 3}, {-4, 3, 0, 3}, {8, 9, 8, 2}, {20, 1, 10, 0}, {3, -1, 3, 0}};
    for (const auto& c : cases) {
        e.SetSel(c.start, c.length);
        EXPECT_EQ(e.SelStart(), c.wantStart) << c.start << "," << c.length;
        EXPECT_EQ(e.SelLength(), c.wantLength) << c.start << "," << c.length;
    }
    e.SelectAll();
    EXPECT_EQ(e.SelText(), L"stellarium");
    // The counter is read before shortening the text, so the check below can show it did not move.
    const unsigned changes = e.SelChanges();
    // A shorter text cuts the selection without counting as a selection made from code.
    e.SetText(L"stell");
    EXPECT_EQ(e.SelText(), L"stell");
    EXPECT_EQ(e.SelChanges(), changes);
}

}  // namespace
