// Centred common dialogs: the stub pool that binds an object's method to a hook procedure, the
// centring arithmetic, and the colour and file-open dialogs opening centred over the main window.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <vector>

#include "dialogs/win32/AwDialogs.h"
#include "dialogs/win32/AwHookInstance.h"
#include "toolkit/Form.h"
#include "toolkit/win32/ColorDialog.h"
#include "toolkit/win32/WinBinding.h"
#include "wingui/dialogs/OpenDialogs.h"

namespace {

// Counts the pages of the stub pool by following Next from the head that HookInstanceBlocks
// returns; tests compare counts to see whether a run added a page.
int PageCount() {
    int n = 0;
    for (const TInstanceBlock* b = HookInstanceBlocks(); b; b = b->Next) ++n;
    return n;
}

// Sets a result that folds all three arguments into one number, nCode * 1000 + wParam + lParam, so
// the value a stub returns shows each argument arrived; (3, 20, 1) gives 3000 + 20 + 1 = 3021.
struct Recorder {
    std::vector<THookMessage> seen;
    void Hook(THookMessage& m) {
        seen.push_back(m);
        m.Result = m.nCode * 1000 + static_cast<int32_t>(m.wParam) + m.lParam;
    }
};

TEST(HookInstance, AStubCallsTheBoundMethodAndReturnsItsResult) {
    Recorder r;
    HOOKPROC stub = MakeHookInstance(HookMethodOf<Recorder, &Recorder::Hook>(&r));
    ASSERT_TRUE(stub);
    EXPECT_EQ(stub(3, 20, 1), 3021);
    // The cast to int32_t turns 0xFFFFFFFF into -1, so the expected result is -1000 + -1 + -7 =
    // -1008.
    EXPECT_EQ(stub(-1, 0xFFFFFFFFu, -7), -1000 - 1 - 7);
    ASSERT_EQ(r.seen.size(), 2u);
    EXPECT_EQ(r.seen[0].nCode, 3);
    EXPECT_EQ(r.seen[0].wParam, 20u);
    EXPECT_EQ(r.seen[0].lParam, 1);
    EXPECT_EQ(r.seen[0].Result, 0) << "the method starts from a result of 0";

    // Called by the system as a real hook: the stdcall frame must come out balanced.
    int calls = 0;
    // Passes each message on and counts it; hook is filled in after SetWindowsHookExW returns,
    // before any message is sent to the test window.
    struct Counter {
        int* calls;
        HHOOK hook;
        void Hook(THookMessage& m) {
            ++*calls;
            m.Result = static_cast<int32_t>(CallNextHookEx(hook, m.nCode, m.wParam, m.lParam));
        }
    } counter{&calls, nullptr};
    HOOKPROC hs = MakeHookInstance(HookMethodOf<Counter, &Counter::Hook>(&counter));
    counter.hook = SetWindowsHookExW(WH_CALLWNDPROCRET, hs, nullptr, GetCurrentThreadId());
    ASSERT_TRUE(counter.hook);
    HWND w = CreateWindowExW(0, L"STATIC", L"x", 0, 0, 0, 10, 10, HWND_MESSAGE, nullptr, nullptr, nullptr);
    // The hook is already installed while the window is created, so those messages are counted
    // too; that is why the check is at least 50 rather than exactly 50.
    for (int i = 0; i < 50; ++i) SendMessageW(w, WM_NULL, 0, 0);
    UnhookWindowsHookEx(counter.hook);
    DestroyWindow(w);
    EXPECT_GE(calls, 50);
    FreeHookInstance(hs);
    FreeHookInstance(stub);
    // Releasing a null stub is part of the test and must return without effect.
    FreeHookInstance(nullptr);
}

TEST(HookInstance, PagesAreLaidOutAsStubsOfThirteenBytes) {
    // The offset is measured from the end of a five-byte instruction: 0x2000 - 0x1000 - 5 = 0xFFB,
    // and 0x1000 - 0x2000 - 5 = -0x1005.
    EXPECT_EQ(CalcJmpOffset(reinterpret_cast<void*>(0x1000), reinterpret_cast<void*>(0x2000)), 0xFFB);
    EXPECT_EQ(CalcJmpOffset(reinterpret_cast<void*>(0x2000), reinterpret_cast<void*>(0x1000)), -0x1005);

    // Take stubs until a new page comes: the stub that made it is the page's last one.
    Recorder r;
    const TInstanceBlock* before = HookInstanceBlocks();
    std::vector<HOOKPROC> taken;
    while (HookInstanceBlocks() == before) taken.push_back(MakeHookInstance(HookMethodOf<Recorder, &Recorder::Hook>(&r)));
    const TInstanceBlock* page = HookInstanceBlocks();
    EXPECT_EQ(page->Next, before);
    // A fresh page hands out its last slot, Instances[InstanceCount], first.
    EXPECT_EQ(reinterpret_cast<const void*>(taken.back()), &page->Instances[InstanceCount]);
    const auto* bytes = reinterpret_cast<const uint8_t*>(page);
    // Bytes 4 and 5 begin the code shared by every stub on the page; HookProcPtr is the jump
    // offset from byte 5 to StdHookProc.
    EXPECT_EQ(bytes[4], 0x59);
    EXPECT_EQ(bytes[5], 0xE9);
    EXPECT_EQ(page->HookProcPtr, CalcJmpOffset(bytes + 5, reinterpret_cast<const void*>(&StdHookProc)));
    // Each stub's Offset targets byte 4 of its page, and stubs of 13 bytes start at byte 10, so
    // Instances[1] starts at byte 23.
    for (int i : {0, 1, InstanceCount}) {
        const THookInstance& s = page->Instances[i];
        EXPECT_EQ(s.Code, 0xE8);
        EXPECT_EQ(s.Offset, CalcJmpOffset(&s, bytes + 4));
        EXPECT_EQ(reinterpret_cast<const uint8_t*>(&s) - bytes, 10 + 13 * i);
    }
    for (HOOKPROC h : taken) FreeHookInstance(h);
}

TEST(HookInstance, ReleasedStubsAreReusedAndPagesAreKept) {
    Recorder r;
    auto method = HookMethodOf<Recorder, &Recorder::Hook>(&r);
    HOOKPROC a = MakeHookInstance(method);
    // The count is taken after the first stub exists, so it already includes any page that stub
    // needed.
    const int pages = PageCount();
    FreeHookInstance(a);
    HOOKPROC b = MakeHookInstance(method);
    EXPECT_EQ(a, b) << "a second run takes the stub the first one released";
    EXPECT_EQ(PageCount(), pages);
    FreeHookInstance(b);

    // 315 stubs at once need more than one page; released, the pages stay and serve again.
    std::vector<HOOKPROC> many;
    for (int i = 0; i < 315; ++i) many.push_back(MakeHookInstance(method));
    std::set<HOOKPROC> distinct(many.begin(), many.end());
    EXPECT_EQ(distinct.size(), 315u);
    std::set<uintptr_t> blocks;
    // Each stub is matched to the page whose 4096 bytes contain its address; at least two distinct
    // pages must turn up.
    for (HOOKPROC h : many) {
        for (const TInstanceBlock* p = HookInstanceBlocks(); p; p = p->Next) {
            auto base = reinterpret_cast<uintptr_t>(p);
            if (reinterpret_cast<uintptr_t>(h) >= base && reinterpret_cast<uintptr_t>(h) < base + 4096) blocks.insert(base);
        }
    }
    EXPECT_GE(blocks.size(), 2u);
    const int grown = PageCount();
    EXPECT_GE(grown, 2);
    // Releasing stubs keeps their pages, and the second round of 315 reuses the freed slots, so
    // the page count stays where the first round left it.
    for (HOOKPROC h : many) FreeHookInstance(h);
    EXPECT_EQ(PageCount(), grown);
    for (auto& h : many) h = MakeHookInstance(method);
    EXPECT_EQ(PageCount(), grown);
    for (HOOKPROC h : many) FreeHookInstance(h);
}

// The result is the centre of stay minus half of center's size, then kept inside work. For
// "inside": the centre is (400, 300) and the size is 200 by 100, giving (300, 250). For "partly
// off the right edge": 2100 - 100 = 2000 is cut to 1920 - 200 = 1720. "Larger than the work area"
// ends at (0, 0), so the left and top edges win over the right and bottom ones.
TEST(CenterWindow, CentresInsideTheWorkArea) {
    struct Case {
        const char* what;
        RECT stay, center, work;
        int x, y;
    };
    const RECT screen{0, 0, 1920, 1040};
    // Halving uses integer division: 201 / 2 = 100, so 550 - 100 = 450, and 101 / 2 = 50, so 550 -
    // 50 = 500. With the task bar, 100 - 150 = -50 is raised to the work area's left edge, 60.
    const std::vector<Case> cases = {
        {"inside", {100, 100, 700, 500}, {0, 0, 200, 100}, screen, 300, 250},
        {"partly off the right edge", {1800, 100, 2400, 500}, {0, 0, 200, 100}, screen, 1720, 250},
        {"partly off the bottom", {100, 900, 700, 1300}, {0, 0, 200, 300}, screen, 300, 740},
        {"off the left and top", {-300, -200, 100, 100}, {0, 0, 200, 100}, screen, 0, 0},
        {"larger than the work area", {100, 100, 700, 500}, {0, 0, 3000, 2000}, screen, 0, 0},
        {"halving drops the fraction toward zero", {500, 500, 600, 600}, {0, 0, 201, 101}, screen, 450, 500},
        {"work area beside a task bar", {0, 100, 200, 500}, {0, 0, 300, 100}, {60, 0, 1920, 1040}, 60, 250},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TPoint p = AwDialogs::CenteredPosition(c.stay, c.center, c.work);
        EXPECT_EQ(p.x, c.x);
        EXPECT_EQ(p.y, c.y);
    }
}

TEST(CenterWindow, MovesTheRealWindowWithoutResizingIt) {
    tk::win::InitBinding();
    HWND stay = CreateWindowExW(0, L"STATIC", L"stay", WS_POPUP | WS_VISIBLE, 0, 0, 600, 400, nullptr, nullptr,
                                nullptr, nullptr);
    HWND moved = CreateWindowExW(0, L"STATIC", L"moved", WS_POPUP | WS_VISIBLE, 5, 5, 300, 200, nullptr, nullptr,
                                 nullptr, nullptr);
    MONITORINFO mi{};
    mi.cbSize = sizeof(mi);
    ASSERT_TRUE(GetMonitorInfoW(MonitorFromWindow(stay, MONITOR_DEFAULTTONEAREST), &mi));
    const RECT work = mi.rcWork;
    // Partly off the right edge of the screen.
    SetWindowPos(stay, nullptr, work.right - 300, 100, 600, 400, SWP_NOZORDER | SWP_NOACTIVATE);
    // stay's centre x is work.right, so the 300-wide window would start at work.right - 150; it is
    // pulled back to work.right - 300. Its top is 100 + 200 - 100 = 200, and only its position
    // changes.
    AwDialogs::CenterWindow(stay, moved);
    RECT r;
    GetWindowRect(moved, &r);
    EXPECT_EQ(r.right, work.right);
    EXPECT_EQ(r.top, 200);
    EXPECT_EQ(r.right - r.left, 300);
    EXPECT_EQ(r.bottom - r.top, 200);
    DestroyWindow(moved);
    DestroyWindow(stay);
}

// Runs f once from a timer tick inside whatever modal loop runs then.
struct Later {
    // onTimer switches the timer off before calling fn, so fn runs once even when it runs a modal
    // loop that dispatches further ticks. The lambda captures this, so a Later must outlive the
    // loop it waits for, as the stack object in RunColourDialog does.
    Later(int ms, std::function<void()> f) : fn(std::move(f)) {
        timer.SetInterval(ms);
        timer.onTimer = [this] {
            timer.SetEnabled(false);
            fn();
        };
    }
    std::function<void()> fn;
    tk::Timer timer{L"Later"};
};

// The defaults fail every check below, so a record the timer never filled in cannot pass: its
// width is 0, it is not topmost, and the main window counts as enabled.
struct SeenDialog {
    RECT rect{};
    bool topmost = false;
    bool mainEnabled = true;
};

// Opens the colour dialog centred (over the top window), records it and answers with `answer`.
bool RunColourDialog(tk::win::TColorDialog& dlg, HWND mainWindow, int answer, SeenDialog& seen) {
    // Runs 150 ms into the dialog's own loop. ASSERT_TRUE there leaves only the lambda, and the
    // posted WM_COMMAND with IDOK or IDCANCEL closes the dialog as that button would.
    Later later(150, [&] {
        HWND h = dlg.Handle();
        ASSERT_TRUE(h);
        GetWindowRect(h, &seen.rect);
        seen.topmost = (GetWindowLongW(h, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
        seen.mainEnabled = IsWindowEnabled(mainWindow) != FALSE;
        PostMessageW(h, WM_COMMAND, static_cast<WPARAM>(answer), 0);
    });
    // A null window argument centres the dialog over the window GetTopWindow returns, which the
    // next test checks is the main form.
    return AwDialogs::ExecuteCentered(dlg, nullptr, false);
}

TEST(ColorDialog, OpensCentredOverTheMainWindowInsideTheWorkArea) {
    tk::win::InitBinding();
    tk::Form main(L"main");
    main.SetCaption(L"Main");
    main.SetBounds(200, 150, 600, 500);
    tk::Application::Instance().SetMainForm(&main);
    tk::win::CreateFormWindows(main);
    main.Show();
    tk::win::ProcessMessages();
    HWND mw = tk::win::WindowHandle(main);
    EXPECT_EQ(AwDialogs::GetTopWindow(), mw);

    tk::win::TColorDialog dlg;
    dlg.Color = 0x123456;
    // This is taken before the first run, which may add the pool's first page.
    const int pages = PageCount();
    SeenDialog seen;
    EXPECT_FALSE(RunColourDialog(dlg, mw, IDCANCEL, seen));
    EXPECT_EQ(dlg.Color, 0x123456) << "a cancelled dialog changes nothing";
    const int w = seen.rect.right - seen.rect.left, h = seen.rect.bottom - seen.rect.top;
    ASSERT_GT(w, 0);
    EXPECT_GT(w, h) << "the custom-colour part is expanded";
    // These checks are the centring arithmetic over the main form's bounds (200, 150, 600, 500);
    // for example, a dialog 400 wide gives a left edge of 200 + 100 = 300.
    EXPECT_EQ(seen.rect.left, 200 + (600 - w) / 2);
    EXPECT_EQ(seen.rect.top, 150 + (500 - h) / 2);
    EXPECT_TRUE(seen.topmost);
    EXPECT_FALSE(seen.mainEnabled) << "the program's windows wait while the dialog is open";
    // Once the dialog returns, the main window takes input again and the dialog object has
    // released its window handle.
    EXPECT_TRUE(IsWindowEnabled(mw));
    EXPECT_FALSE(dlg.Handle());

    // Partly off the right edge: the dialog stops at the work area's edge. The confirmed colour
    // is the one it opened with; no new stub page was needed for the second run.
    MONITORINFO mi{};
    mi.cbSize = sizeof(mi);
    GetMonitorInfoW(MonitorFromWindow(mw, MONITOR_DEFAULTTONEAREST), &mi);
    // With only 200 pixels of the main window left inside the work area, the centred dialog would
    // cross the right edge.
    main.SetLeft(mi.rcWork.right - 200);
    EXPECT_TRUE(RunColourDialog(dlg, mw, IDOK, seen));
    EXPECT_EQ(seen.rect.right, mi.rcWork.right);
    EXPECT_EQ(dlg.Color, 0x123456);
    // std::max covers the case with no page before the first run: that run then adds exactly one,
    // and the second run reuses it.
    EXPECT_EQ(PageCount(), std::max(pages, 1));

    // The main form is taken off the application so no later test reaches this stack object after
    // it is gone.
    tk::Application::Instance().SetMainForm(nullptr);
}

// Where the file-open dialog is when it shows: as the browse buttons open it, over the main window.
TEST(OpenDialog, OpensCentredOverTheMainWindowInsideTheWorkArea) {
    tk::win::InitBinding();
    tk::Form main(L"main");
    main.SetCaption(L"Main");
    tk::Application::Instance().SetMainForm(&main);
    tk::win::CreateFormWindows(main);
    main.Show();
    HWND mw = tk::win::WindowHandle(main);
    MONITORINFO mi{};
    mi.cbSize = sizeof(mi);
    GetMonitorInfoW(MonitorFromWindow(mw, MONITOR_DEFAULTTONEAREST), &mi);
    const RECT work = mi.rcWork;

    struct Case {
        const char* what;
        int left, top;  // of the 900 by 700 main window, from the work area's top-left or right edge
    } cases[] = {{"inside", 150, 100}, {"partly off the right edge", -300, 60}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A negative offset is measured from the right edge; -300 places the 900-wide window 600
        // pixels past work.right.
        const int left = c.left >= 0 ? work.left + c.left : work.right + c.left;
        main.SetBounds(left, work.top + c.top, 900, 700);
        tk::win::ProcessMessages();
        RECT seen{};
        HWND shown = nullptr;
        // WhenOpen takes the first visible window of this thread other than the main one. If none
        // shows within 10 s, the loop is ended, shown stays null and the ASSERT below stops the
        // case.
        dialogtest::WhenOpen(mw, [&](const std::vector<HWND>& open) {
            shown = open.front();
            GetWindowRect(shown, &seen);
            PostMessageW(shown, WM_COMMAND, IDCANCEL, 0);
        });
        tk::win::TOpenDialog dlg;
        dlg.Filter = L"INI files (*.ini)|*.ini";
        EXPECT_FALSE(AwDialogs::ExecuteCentered(dlg, nullptr, false));
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(dlg.Handle(), nullptr);
        const int w = seen.right - seen.left, h = seen.bottom - seen.top;
        ASSERT_GT(w, 0);
        ASSERT_LT(w, 900) << "the dialog is narrower than the main window in this test";
        ASSERT_LT(h, 700);
        // The expected spot is centred over the main window and cut only at the work area's right
        // edge; the top needs no cut because the window sits 60 or 100 pixels below the work
        // area's top.
        const int x = left + (900 - w) / 2, y = work.top + c.top + (700 - h) / 2;
        EXPECT_EQ(seen.left, std::min<int>(x, work.right - w));
        EXPECT_EQ(seen.top, y);
        EXPECT_TRUE(IsWindowEnabled(mw));
    }
    tk::Application::Instance().SetMainForm(nullptr);
}

}  // namespace
