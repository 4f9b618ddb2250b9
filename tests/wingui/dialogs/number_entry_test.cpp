// The number-entry dialogs as the user types into them: keys through the system's input queue, a
// click of the real mouse, the separators of the user's locale.
#include <windows.h>

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "common/Datamodule.h"
#include "dialogs/MessageDialog.h"
#include "dialogs/NumberEntryDialog.h"
#include "dialogs/win32/DialogsWin.h"
#include "support/Scoped.h"
#include "toolkit/win32/WinBinding.h"
#include "toolkit/win32/WinPlatform.h"
#include "wingui/Keyboard.h"
#include "wingui/Screen.h"
#include "wingui/dialogs/WhileOpen.h"

namespace {

using dialogs_test::WhileOpen;
using wingui::PressKeys;

// The selection of an edit window, and whether it covers the whole text.
struct Selection {
    DWORD from = 0, to = 0;
    int length = -1;
    bool focused = false;
    bool All() const { return focused && length > 0 && from == 0 && to == static_cast<DWORD>(length); }
    bool Caret() const { return focused && from == to; }
};

Selection SelectionOf(const tk::Edit& entry) {
    HWND h = tk::win::WindowHandle(entry);
    Selection s;
    SendMessageW(h, EM_GETSEL, reinterpret_cast<WPARAM>(&s.from), reinterpret_cast<LPARAM>(&s.to));
    s.length = GetWindowTextLengthW(h);
    s.focused = GetFocus() == h;
    return s;
}

// A dialog that a failing test leaves waiting is ended: a value message by Continue, the number
// dialog then by Cancel.
void CALLBACK GiveUp(HWND, UINT, UINT_PTR, DWORD) {
    if (frmJlMsgHTML)
        frmJlMsgHTML->btnContinue.Click();
    else if (frmJlGetInput)
        frmJlGetInput->btnCancel.Click();
}

// Runs one call of a number dialog that gives up after a few seconds.
template <class Call>
int Ask(const Call& call) {
    const UINT_PTR rescue = SetTimer(nullptr, 0, 4000, &GiveUp);
    const int result = call();
    KillTimer(nullptr, rescue);
    return result;
}

class NumberEntry : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        tk::win::InitBinding();
        InstallDialogsWindowLayer();
    }
    void SetUp() override { Globals.uMsgDlgTimeout = 100000; }  // only the test answers
    void TearDown() override {
        Globals.uMsgDlgTimeout = savedTimeout_;
        EXPECT_EQ(frmJlGetInput, nullptr);
        EXPECT_EQ(frmJlMsgHTML, nullptr);
    }
    const int savedTimeout_ = Globals.uMsgDlgTimeout;
};

int AskTimeout(int& value) {
    return Ask([&value] {
        return JlGetInteger(L"Message Timeout Interval", L"Message timeout interval in secs (3 - 100):", 3, 5, 100,
                            value, clBlack, clBlack, clWhite, 0xFFFFFF, 0);
    });
}

TEST_F(NumberEntry, TheValueIsSelectedWhenTheEntryGetsTheFocusOtherThanByTheMouse) {
    // Opened: the whole number is selected, so what is typed replaces it.
    Selection atOpen;
    WhileOpen(300, [&] {
        atOpen = SelectionOf(frmJlGetInput->intResponse);
        wingui::SaveScreenshot(tk::win::WindowHandle(*frmJlGetInput), "number_entry_open.bmp");
        PressKeys({'9'});
        WhileOpen(200, [] { PressKeys({VK_RETURN}); });
    });
    int value = 0;
    EXPECT_EQ(AskTimeout(value), 1);
    EXPECT_TRUE(atOpen.All()) << "at the opening " << atOpen.from << " to " << atOpen.to << " of " << atOpen.length;
    EXPECT_EQ(value, 9) << "typing 9 over the 5 shown";

    // Refused: after the value message the focus is back in the entry with the value selected.
    Selection afterRefusal;
    WhileOpen(300, [&] {
        PressKeys({'0'});
        WhileOpen(200, [&] {
            PressKeys({VK_RETURN});
            WhileOpen(300, [&] {
                if (frmJlMsgHTML) frmJlMsgHTML->btnContinue.Click();
                WhileOpen(300, [&] {
                    afterRefusal = SelectionOf(frmJlGetInput->intResponse);
                    PressKeys({'7'});
                    WhileOpen(200, [] { PressKeys({VK_RETURN}); });
                });
            });
        });
    });
    EXPECT_EQ(AskTimeout(value), 1);
    EXPECT_TRUE(afterRefusal.All()) << "after the refusal " << afterRefusal.from << " to " << afterRefusal.to
                                    << " of " << afterRefusal.length;
    EXPECT_EQ(value, 7);

    // A click of the mouse into the real entry puts the caret where it was clicked.
    Selection afterClick;
    WhileOpen(300, [&] {
        HWND entry = tk::win::WindowHandle(frmJlGetInput->realResponse);
        RECT r;
        GetWindowRect(entry, &r);
        SetCursorPos(r.right - 4, (r.top + r.bottom) / 2);
        mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
        mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
        WhileOpen(300, [&] {
            afterClick = SelectionOf(frmJlGetInput->realResponse);
            frmJlGetInput->btnCancel.Click();
        });
    });
    long double seconds = 0;
    EXPECT_EQ(Ask([&seconds] {
                  return JlGetExtended(L"Enter poll interval in secs (0.5 - 2):", L"Telescope Poll Interval", 0.5L,
                                       1.5L, 2.0L, seconds, 1, clBlack, clBlack, clWhite, 0xFFFFFF, 0);
              }),
              2);
    EXPECT_TRUE(afterClick.Caret()) << "after a click " << afterClick.from << " to " << afterClick.to;
}

// The user's number separators set in the locale for a scope. Afterwards the locale's own ones
// are set again, not the ones found: a run stopped inside the scope must not leave its separators
// to the next.
class UserSeparators {
public:
    UserSeparators(const wchar_t* decimal, const wchar_t* thousands) {
        SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, decimal);
        SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND, thousands);
    }
    ~UserSeparators() {
        for (LCTYPE what : {LOCALE_SDECIMAL, LOCALE_STHOUSAND}) {
            wchar_t own[8] = {};
            if (GetLocaleInfoW(LOCALE_USER_DEFAULT, what | LOCALE_NOUSEROVERRIDE, own, 8) > 0)
                SetLocaleInfoW(LOCALE_USER_DEFAULT, what, own);
        }
    }
    UserSeparators(const UserSeparators&) = delete;
    UserSeparators& operator=(const UserSeparators&) = delete;
};

// What the real entry makes of keys typed over its value (entered from OK by Shift+Tab), then OK;
// the dialog's picture before OK goes to the file `shot` when one is named.
long double TypedIntoTheRealEntry(std::initializer_list<WORD> keys, long double lo, long double hi,
                                  std::wstring& shownAtOpen, const char* shot = nullptr) {
    WhileOpen(300, [&shownAtOpen, keys, shot] {
        shownAtOpen = frmJlGetInput->realResponse.Text();
        PressKeys({VK_SHIFT, VK_TAB});
        for (WORD key : keys) PressKeys({key});
        WhileOpen(300, [shot] {
            if (shot) wingui::SaveScreenshot(tk::win::WindowHandle(*frmJlGetInput), shot);
            PressKeys({VK_RETURN});
        });
    });
    long double value = -1;
    const int result = Ask([&] {
        return JlGetExtended(L"Number:", L"Number", lo, 1.5L, hi, value, 1, clBlack, clBlack, clWhite, 0xFFFFFF, 0);
    });
    return result == 1 ? value : -1;
}

TEST_F(NumberEntry, TheRealEntryUsesTheSeparatorsOfTheUsersLocale) {
    tk::WinPlatform windows;
    support::ScopedInstall<tk::Platform, &tk::SetPlatform> use(windows);
    std::wstring shown;
    {
        UserSeparators comma(L",", L".");
        EXPECT_EQ(TypedIntoTheRealEntry({'0', VK_OEM_COMMA, '5'}, 0.5L, 2.0L, shown, "real_entry_comma.bmp"), 0.5L)
            << "0,5";
        EXPECT_EQ(shown, L"1,5");
        EXPECT_EQ(TypedIntoTheRealEntry({'1', VK_OEM_PERIOD, '0', '0', '0'}, 0, 5000, shown), 1000) << "1.000";
    }
    UserSeparators point(L".", L",");
    EXPECT_EQ(TypedIntoTheRealEntry({'0', VK_OEM_PERIOD, '5'}, 0.5L, 2.0L, shown), 0.5L) << "0.5";
    EXPECT_EQ(shown, L"1.5");
    EXPECT_EQ(TypedIntoTheRealEntry({'1', VK_OEM_COMMA, '0', '0', '0'}, 0, 5000, shown), 1000) << "1,000";
}

}  // namespace
