// Edits that take a few right-aligned characters and lists the user can only pick from, as the
// window-geometry dialog uses them, on real windows under Wine.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "toolkit/Form.h"
#include "toolkit/win32/WinBinding.h"

namespace {

using tk::win::WindowHandle;

class LimitsForm : public tk::Form {
public:
    LimitsForm() : tk::Form(L"LimitsForm") {
        SetBounds(100, 100, 300, 200);
        digits.SetBounds(10, 10, 57, 21);
        digits.maxLength = 4;
        digits.alignRight = true;
        // Control characters below 0x20 (such as backspace) and digits pass; any other key is
        // refused, which is why the 'a' typed below never appears.
        digits.onKeyPress = [](wchar_t& key) { return key < 0x20 || (key >= L'0' && key <= L'9'); };
        plain.SetBounds(10, 40, 100, 21);
        list.SetBounds(10, 70, 108, 21);
        list.dropDownList = true;
        list.SetItems({L"maximized", L"640x480", L"custom"});
    }
    tk::Edit digits{L"digits", this};
    tk::Edit plain{L"plain", this};
    tk::ComboBox list{L"list", this};
};

TEST(EntryLimits, EditTakesAtMostItsLengthAndListOnlyPicks) {
    tk::win::InitBinding();
    LimitsForm f;
    // Windows are created only after the constructor has set every property, so the limit,
    // alignment and list style must already be in place when each control's window is made.
    tk::win::CreateFormWindows(f);
    f.Show();
    tk::win::ProcessMessages();

    HWND digits = WindowHandle(f.digits);
    EXPECT_TRUE(GetWindowLongW(digits, GWL_STYLE) & ES_RIGHT);
    EXPECT_FALSE(GetWindowLongW(WindowHandle(f.plain), GWL_STYLE) & ES_RIGHT);
    EXPECT_EQ(SendMessageW(digits, EM_GETLIMITTEXT, 0, 0), 4);
    // Of "12a345", 'a' is refused by onKeyPress, then "1234" fills the limit of 4, so the trailing
    // '5' is dropped.
    for (wchar_t c : std::wstring(L"12a345")) SendMessageW(digits, WM_CHAR, c, 0);
    tk::win::ProcessMessages();
    EXPECT_EQ(f.digits.Text(), L"1234");

    HWND list = WindowHandle(f.list);
    // The low two style bits pick the combo type, so masking with 3 tells a drop-down list from a
    // plain drop-down.
    EXPECT_EQ(GetWindowLongW(list, GWL_STYLE) & 3, CBS_DROPDOWNLIST);
    // Indexes count from zero, so 2 selects "custom".
    f.list.SetItemIndex(2);
    tk::win::ProcessMessages();
    EXPECT_EQ(SendMessageW(list, CB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(f.list.Text(), L"custom");
}

}  // namespace
