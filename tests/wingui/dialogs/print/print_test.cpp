// Printing a message for real: the message dialog's Print button, the system's printer set-up
// dialog, and Wine printing through CUPS into a PostScript queue whose jobs are read back as PDF.
// with-cups.sh runs this program against a CUPS scheduler of its own: first with the queue, then
// (the PrintWithoutPrinter tests) with none.
#include <windows.h>
#include <winspool.h>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "common/Datamodule.h"
#include "app/win32/ExceptionTracking.h"
#include "dialogs/MessageDialog.h"
#include "dialogs/win32/DialogsWin.h"
#include "toolkit/Exceptions.h"
#include "toolkit/win32/WinBinding.h"
#include "wingui/Faulting.h"
#include "wingui/Screen.h"
#include "wingui/dialogs/WhileOpen.h"
#include "wingui/dialogs/print/CupsMachine.h"

namespace {

using namespace printtest;
using dialogs_test::WhileOpen;
using wingui::SaveScreenshot;

HWND MessageWindow() {
    return frmJlMsgHTML ? tk::win::WindowHandle(*frmJlMsgHTML) : nullptr;
}

struct OwnedSearch {
    HWND owner;
    bool printerSetup;
    HWND found;
};

BOOL CALLBACK FindOwned(HWND h, LPARAM lp) {
    auto* s = reinterpret_cast<OwnedSearch*>(lp);
    wchar_t cls[16] = {};
    GetClassNameW(h, cls, 16);
    if (!IsWindowVisible(h) || GetWindow(h, GW_OWNER) != s->owner || std::wstring(cls) != L"#32770" ||
        (FindWindowExW(h, nullptr, L"ComboBox", nullptr) != nullptr) != s->printerSetup)
        return TRUE;
    s->found = h;
    return FALSE;
}

// A visible dialog of the system's that the open message owns: the printer set-up dialog (it
// lists the printers in a drop-down) or a message box.
HWND OwnedByMessage(bool printerSetup) {
    OwnedSearch s{MessageWindow(), printerSetup, nullptr};
    if (s.owner) EnumThreadWindows(GetCurrentThreadId(), &FindOwned, reinterpret_cast<LPARAM>(&s));
    return s.found;
}

// A window the test waits for, from the timer ticks of whichever loop runs then.
struct Watch {
    std::function<HWND()> find;
    std::function<void(HWND)> act;
    int ticksLeft = 400;  // 20 s
};

std::map<UINT_PTR, Watch>& Watches() {
    static std::map<UINT_PTR, Watch> watches;
    return watches;
}

void CALLBACK WatchTick(HWND, UINT, UINT_PTR id, DWORD) {
    auto it = Watches().find(id);
    const HWND found = it == Watches().end() ? nullptr : it->second.find();
    if (it != Watches().end() && !found && --it->second.ticksLeft > 0) return;
    KillTimer(nullptr, id);
    if (it == Watches().end()) return;
    auto act = std::move(it->second.act);
    Watches().erase(it);
    if (found) act(found);
}

// Calls act with the window that find() gives, once it gives one; after 20 s without one, act is
// not called.
void WhenWindow(std::function<HWND()> find, std::function<void(HWND)> act) {
    Watches()[SetTimer(nullptr, 0, 50, &WatchTick)] = Watch{std::move(find), std::move(act)};
}

// Ends the watches still pending, so that none acts in a later test.
void StopWatching() {
    for (const auto& w : Watches()) KillTimer(nullptr, w.first);
    Watches().clear();
}

BOOL CALLBACK KeepLongestText(HWND h, LPARAM lp) {
    wchar_t text[512] = {};
    GetWindowTextW(h, text, 512);
    auto* longest = reinterpret_cast<std::wstring*>(lp);
    if (wcslen(text) > longest->size()) *longest = text;
    return TRUE;
}

// A message box's text: the longest text of its controls.
std::wstring BoxText(HWND box) {
    std::wstring longest;
    EnumChildWindows(box, &KeepLongestText, reinterpret_cast<LPARAM>(&longest));
    return longest;
}

BOOL CALLBACK CancelSystemDialog(HWND h, LPARAM) {
    wchar_t cls[16] = {};
    GetClassNameW(h, cls, 16);
    if (IsWindowVisible(h) && std::wstring(cls) == L"#32770") PostMessageW(h, WM_COMMAND, IDCANCEL, 0);
    return TRUE;
}

// A print that does not come to its end within 40 s is ended from outside, so that the test fails
// instead of waiting: every system dialog is cancelled and the message closed.
void CALLBACK Rescue(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    ADD_FAILURE() << "the print did not end by itself";
    EnumThreadWindows(GetCurrentThreadId(), &CancelSystemDialog, 0);
    if (HWND message = MessageWindow()) PostMessageW(message, WM_CLOSE, 0, 0);
}

// What a press of Print showed.
struct PrintRun {
    int answer = -1;
    HWND message = nullptr, setup = nullptr;
    RECT messageRect{}, setupRect{};
    std::vector<std::wstring> errorBoxes;  // the texts of the error boxes over the message
};

// Shows the message with the Print button, presses Print and answers the printer set-up dialog
// with `answer` after running `beforeAnswer`; an error box that comes up over the message is read
// and closed with OK. `shots` names the screenshots ("" for none).
PrintRun PressPrint(const std::wstring& html, const std::wstring& caption, int answer,
                    std::function<void()> beforeAnswer = nullptr, const std::string& shots = "") {
    PrintRun run;
    WhileOpen(300, [&] {
        run.message = MessageWindow();
        GetWindowRect(run.message, &run.messageRect);
        if (!shots.empty()) SaveScreenshot(run.message, (shots + "_message.bmp").c_str());
        WhenWindow([] { return OwnedByMessage(true); },
                   [&](HWND setup) {
                       run.setup = setup;
                       GetWindowRect(setup, &run.setupRect);
                       if (!shots.empty()) SaveScreenshot(setup, (shots + "_setup.bmp").c_str());
                       if (beforeAnswer) beforeAnswer();
                       PostMessageW(setup, WM_COMMAND, static_cast<WPARAM>(answer), 0);
                   });
        WhenWindow([] { return OwnedByMessage(false); },
                   [&](HWND box) {
                       run.errorBoxes.push_back(BoxText(box));
                       if (!shots.empty()) SaveScreenshot(box, (shots + "_error.bmp").c_str());
                       PostMessageW(box, WM_COMMAND, IDOK, 0);
                   });
        PostMessageW(tk::win::WindowHandle(frmJlMsgHTML->btnPrint), BM_CLICK, 0, 0);
    });
    const UINT_PTR rescue = SetTimer(nullptr, 0, 40000, &Rescue);
    run.answer = JlMsgHTML(html, caption, 500, dlBUTTON_OK | dlSHOW_PRINT_ICON | dlNO_BEEP, dlBUTTON_OK, 0x202020,
                           clBlack, 0x606060, clWhite);
    KillTimer(nullptr, rescue);
    StopWatching();
    return run;
}

// The error boxes' texts, for a failure's report.
std::string Boxes(const PrintRun& run) {
    std::string texts;
    for (const std::wstring& box : run.errorBoxes) texts += std::string(box.begin(), box.end()) + "\n";
    return texts;
}

// After a print, failed or not: no message is left open and the next one shows and answers.
void ExpectTheProgramGoesOn() {
    EXPECT_EQ(frmJlMsgHTML, nullptr);
    WhileOpen(300, [] { PostMessageW(tk::win::WindowHandle(frmJlMsgHTML->btnOK), BM_CLICK, 0, 0); });
    EXPECT_EQ(MsgInformationNoTimer(L"Next message", L"Next", 400), dlBUTTON_OK);
}

// The pages of pdftotext's output, each as its non-empty lines with their blanks trimmed.
std::vector<std::vector<std::string>> Pages(const std::string& text) {
    std::vector<std::vector<std::string>> pages;
    std::istringstream in(text);
    for (std::string page; std::getline(in, page, '\f');) {
        std::vector<std::string> lines;
        std::istringstream pageIn(page);
        for (std::string line; std::getline(pageIn, line);) {
            const size_t b = line.find_first_not_of(' '), e = line.find_last_not_of(' ');
            if (b != std::string::npos) lines.push_back(line.substr(b, e - b + 1));
        }
        pages.push_back(lines);
    }
    while (!pages.empty() && pages.back().empty()) pages.pop_back();
    return pages;
}

class PrintSuite : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        tk::win::InitBinding();
        InstallDialogsWindowLayer();
    }
    void SetUp() override {
        ASSERT_FALSE(Queue().empty()) << "run through with-cups.sh, which gives the tests a CUPS of their own";
        Globals.uMsgDlgTimeout = 100000;  // no time-out: the test answers
    }
    void TearDown() override { Globals.uMsgDlgTimeout = savedTimeout; }
    int savedTimeout = Globals.uMsgDlgTimeout;
};

using CupsPrint = PrintSuite;

TEST_F(CupsPrint, WineListsTheQueue) {
    DWORD needed = 0, count = 0;
    EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 2, nullptr, 0, &needed, &count);
    std::vector<BYTE> buffer(needed);
    ASSERT_TRUE(EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 2, buffer.data(), needed, &needed, &count));
    const auto* printers = reinterpret_cast<const PRINTER_INFO_2W*>(buffer.data());
    std::vector<std::wstring> names;
    for (DWORD i = 0; i < count; ++i) names.push_back(printers[i].pPrinterName);
    const std::string queue = Queue();
    EXPECT_EQ(names, std::vector<std::wstring>{std::wstring(queue.begin(), queue.end())});
}

// The dark schemes' message: white text on black, with a bold and a red word. On paper it is dark
// text on white, with no background.
TEST_F(CupsPrint, AShortMessagePrintsOnOnePageDarkOnWhite) {
    const int lastJob = LastJobId();
    const PrintRun run = PressPrint(
        L"<font color=white>The mount is <b>parked</b> at home.<br>Stellarium is <font color=red>not</font> "
        L"running.</font>",
        L"Mount state", IDOK, nullptr, "print");
    EXPECT_EQ(run.answer, 0) << "Print sets no answer";
    EXPECT_TRUE(run.errorBoxes.empty()) << Boxes(run);
    ASSERT_NE(run.setup, nullptr) << "no printer set-up dialog over the message";
    // Centred over the message, as the colour and file-open dialogs are over the main window.
    const int w = run.setupRect.right - run.setupRect.left, h = run.setupRect.bottom - run.setupRect.top;
    EXPECT_EQ(run.setupRect.left,
              std::max<int>(0, run.messageRect.left + (run.messageRect.right - run.messageRect.left - w) / 2));
    EXPECT_EQ(run.setupRect.top,
              std::max<int>(0, run.messageRect.top + (run.messageRect.bottom - run.messageRect.top - h) / 2));
    ExpectTheProgramGoesOn();

    const Printed printed = WaitForPrint(lastJob);
    ASSERT_TRUE(printed.failure.empty()) << printed.failure;
    const std::string& pdf = printed.pdf;
    EXPECT_EQ(PdfInfo(pdf, "Pages"), "1");
    EXPECT_EQ(printed.title, "Mount state") << "the document is named after the message's caption";
    const std::vector<std::vector<std::string>> pages = Pages(PdfText(pdf));
    const std::vector<std::vector<std::string>> expected{
        {"The mount is parked at home.", "Stellarium is not running."}};
    EXPECT_EQ(pages, expected);
    const double dark = DarkShare(pdf, 1);
    EXPECT_GT(dark, 0.0005) << "the white text does not show on paper";
    EXPECT_LT(dark, 0.05) << "a background was printed";
}

// 120 lines: as many pages as they need, split between lines, each line once and in order.
TEST_F(CupsPrint, ALongMessagePrintsOnAsManyPagesAsItNeeds) {
    constexpr int kLines = 120;
    std::wstring html = L"<font color=black>";
    for (int i = 1; i <= kLines; ++i) html += L"Line " + std::to_wstring(i) + L" of the long message<br>";
    html += L"</font>";
    const int lastJob = LastJobId();
    const PrintRun run = PressPrint(html, L"Long message", IDOK);
    EXPECT_EQ(run.answer, 0);
    EXPECT_TRUE(run.errorBoxes.empty()) << Boxes(run);
    const Printed printed = WaitForPrint(lastJob);
    ASSERT_TRUE(printed.failure.empty()) << printed.failure;
    const std::string& pdf = printed.pdf;

    const std::vector<std::vector<std::string>> pages = Pages(PdfText(pdf));
    std::vector<std::string> lines;
    for (const auto& page : pages) lines.insert(lines.end(), page.begin(), page.end());
    std::vector<std::string> expected;
    for (int i = 1; i <= kLines; ++i) expected.push_back("Line " + std::to_string(i) + " of the long message");
    EXPECT_EQ(lines, expected) << "a line lost, repeated or out of order";
    ASSERT_GE(pages.size(), 2u);
    // Every page but the last is full. A 16-pixel screen font is 1/6 inch high: with 2 cm margins an
    // A4 page holds a little over 50 such lines.
    const size_t perPage = pages[0].size();
    EXPECT_GE(perPage, 40u);
    EXPECT_LE(perPage, 60u);
    for (size_t p = 0; p + 1 < pages.size(); ++p) EXPECT_EQ(pages[p].size(), perPage) << "page " << p + 1;
    EXPECT_EQ(pages.size(), (kLines + perPage - 1) / perPage);
    EXPECT_EQ(PdfInfo(pdf, "Pages"), std::to_string(pages.size()));
}

TEST_F(CupsPrint, CancelPrintsNothing) {
    const int lastJob = LastJobId();
    const PrintRun run = PressPrint(L"<font color=black>Not to be printed</font>", L"Cancelled", IDCANCEL);
    EXPECT_NE(run.setup, nullptr);
    EXPECT_EQ(run.answer, 0);
    EXPECT_TRUE(run.errorBoxes.empty());
    // Wine hands a document to CUPS when it ends: by now there would be a job.
    EXPECT_EQ(LastJobId(), lastJob);
    ExpectTheProgramGoesOn();
}

// The queue goes while the set-up dialog is open: the job is refused, the error box says so over
// the message, and the program goes on.
TEST_F(CupsPrint, ARemovedQueueIsReportedAndTheProgramGoesOn) {
    bool removed = false;
    const PrintRun run = PressPrint(L"<font color=black>Printed to a queue that is gone</font>", L"Gone", IDOK,
                                    [&] { removed = RemoveQueue(); }, "print_removed");
    EXPECT_TRUE(removed);
    EXPECT_EQ(run.answer, 0);
    const std::string queue = Queue();
    EXPECT_EQ(run.errorBoxes, std::vector<std::wstring>{L"Printing failed: the printer \"" +
                                                         std::wstring(queue.begin(), queue.end()) +
                                                         L"\" refused the job."});
    ExpectTheProgramGoesOn();
    EXPECT_TRUE(AddQueue());
}

std::wstring Wide(const std::string& s) {
    return std::wstring(s.begin(), s.end());
}

// A second printer for the time of a test: a CUPS queue and Wine's printer on it, the system's
// default while the test wants. Wine reads CUPS's queues only when a program starts, so the test
// adds Wine's printer itself, as the first queue's twin; it goes with the object.
class SecondPrinter {
public:
    explicit SecondPrinter(const std::string& name) : name_(Wide(name)), queue_(name) {
        if (!AddQueue(queue_)) return;
        const std::wstring first = Wide(Queue());
        HANDLE h = nullptr;
        if (!OpenPrinterW(const_cast<wchar_t*>(first.c_str()), &h, nullptr)) return;
        DWORD needed = 0;
        GetPrinterW(h, 2, nullptr, 0, &needed);
        std::vector<BYTE> buffer(needed);
        const bool read = needed && GetPrinterW(h, 2, buffer.data(), needed, &needed);
        ClosePrinter(h);
        if (!read) return;
        PRINTER_INFO_2W info = *reinterpret_cast<const PRINTER_INFO_2W*>(buffer.data());
        std::wstring port = L"CUPS:" + name_;
        info.pPrinterName = name_.data();
        info.pPortName = port.data();
        info.pShareName = nullptr;
        info.pDevMode = nullptr;
        info.pSecurityDescriptor = nullptr;
        info.Status = 0;
        info.cJobs = 0;
        if (HANDLE added = AddPrinterW(nullptr, 2, reinterpret_cast<BYTE*>(&info))) {
            ClosePrinter(added);
            made_ = true;
        }
    }
    ~SecondPrinter() {
        SetDefaultPrinterW(Wide(Queue()).c_str());
        HANDLE h = nullptr;
        if (OpenPrinterW(name_.data(), &h, nullptr)) {
            DeletePrinter(h);
            ClosePrinter(h);
        }
        RemoveQueue(queue_);
    }
    SecondPrinter(const SecondPrinter&) = delete;
    SecondPrinter& operator=(const SecondPrinter&) = delete;

    bool Made() const { return made_; }

private:
    std::wstring name_;
    std::string queue_;
    bool made_ = false;
};

// Chooses the printer in the open set-up dialog as a user does in its drop-down; false when no
// drop-down lists it.
bool ChoosePrinter(HWND setup, const std::wstring& name) {
    for (HWND combo = FindWindowExW(setup, nullptr, L"ComboBox", nullptr); combo;
         combo = FindWindowExW(setup, combo, L"ComboBox", nullptr)) {
        const LRESULT at = SendMessageW(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                        reinterpret_cast<LPARAM>(name.c_str()));
        if (at == CB_ERR) continue;
        SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
        SendMessageW(setup, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(combo), CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(combo));
        return true;
    }
    return false;
}

// The printer chosen at the first Print goes (its queue is removed; Wine still lists it until the
// program starts again): Print reports the failure, and the next Print opens on the system's
// default printer and prints there, instead of failing on the kept printer for the rest of the run.
TEST_F(CupsPrint, APrinterRemovedAfterAPrintGivesWayToTheDefaultPrinter) {
    const std::string other = "CorvaneOther";
    SecondPrinter second(other);
    ASSERT_TRUE(second.Made());
    int lastJob = LastJobId();
    bool chosen = false;
    PrintRun run = PressPrint(L"<font color=black>On the printer that goes</font>", L"First", IDOK,
                              [&] { chosen = ChoosePrinter(OwnedByMessage(true), Wide(other)); });
    ASSERT_TRUE(chosen) << "the set-up dialog does not list the second printer";
    EXPECT_TRUE(run.errorBoxes.empty()) << Boxes(run);
    const Printed first = WaitForPrint(lastJob);
    ASSERT_TRUE(first.failure.empty()) << "the first print did not come out: " << first.failure;

    ASSERT_TRUE(RemoveQueue(other));
    run = PressPrint(L"<font color=black>On the printer that is gone</font>", L"Gone", IDOK);
    EXPECT_EQ(run.errorBoxes,
              std::vector<std::wstring>{L"Printing failed: the printer \"" + Wide(other) + L"\" refused the job."});

    lastJob = LastJobId();
    run = PressPrint(L"<font color=black>On the default printer</font>", L"Default", IDOK, nullptr, "print_default");
    EXPECT_NE(run.setup, nullptr);
    EXPECT_TRUE(run.errorBoxes.empty()) << "Print still fails on the printer that is gone: " << Boxes(run);
    const Printed printed = WaitForPrint(lastJob);
    ASSERT_TRUE(printed.failure.empty()) << "nothing came out of the default printer: " << printed.failure;
    EXPECT_EQ(printed.title, "Default");
    ExpectTheProgramGoesOn();
}

// A fault inside the set-up dialog's loop, in a window the binding does not guard: as for the other
// common dialogs, the recovery takes it back to the handler that opened the dialog (Print's click),
// leaving no dialog behind and every window enabled; the message stays open and still answers, and
// Print works again.
TEST_F(CupsPrint, AFaultWhileTheSetUpDialogIsOpenLeavesTheProgramUsable) {
    StartExceptionTracking();
    tk::Form main(L"printMain");
    main.SetBounds(100, 100, 300, 200);
    tk::win::CreateFormWindows(main);
    main.Show();
    const HWND faulting = wingui::MakeFaultingWindow();
    ASSERT_NE(faulting, nullptr);
    std::vector<std::wstring> caught;
    tk::Application::Instance().onException = [&](tk::Control*, const std::exception& e) {
        caught.push_back(ExceptionClassName(e));
    };
    const int lastJob = LastJobId();
    HWND setup = nullptr;
    bool messageUsable = false;
    WhileOpen(300, [&] {
        WhenWindow([] { return OwnedByMessage(true); },
                   [&](HWND h) {
                       setup = h;
                       PostMessageW(faulting, WM_APP, 0, 0);
                   });
        WhenWindow([&] { return setup && !IsWindow(setup) ? MessageWindow() : nullptr; },
                   [&](HWND message) {
                       messageUsable = IsWindowVisible(message) && IsWindowEnabled(message);
                       PostMessageW(tk::win::WindowHandle(frmJlMsgHTML->btnOK), BM_CLICK, 0, 0);
                   });
        PostMessageW(tk::win::WindowHandle(frmJlMsgHTML->btnPrint), BM_CLICK, 0, 0);
    });
    const UINT_PTR rescue = SetTimer(nullptr, 0, 40000, &Rescue);
    const int answer = JlMsgHTML(L"<font color=black>Faulting</font>", L"Fault", 400,
                                 dlBUTTON_OK | dlSHOW_PRINT_ICON | dlNO_BEEP, dlBUTTON_OK, clWhite, clWhite, clWhite,
                                 clBlack);
    KillTimer(nullptr, rescue);
    StopWatching();
    tk::Application::Instance().onException = nullptr;
    DestroyWindow(faulting);

    EXPECT_EQ(caught, std::vector<std::wstring>{L"EAccessViolation"});
    ASSERT_NE(setup, nullptr) << "the set-up dialog did not show";
    EXPECT_TRUE(messageUsable) << "the message is not left open and enabled after the fault";
    EXPECT_EQ(answer, dlBUTTON_OK);
    EXPECT_TRUE(IsWindowEnabled(tk::win::WindowHandle(main)));
    EXPECT_EQ(LastJobId(), lastJob);
    EXPECT_NE(PressPrint(L"<font color=black>Again</font>", L"Again", IDCANCEL).setup, nullptr)
        << "Print does not open the set-up dialog again";
    ExpectTheProgramGoesOn();
    tk::win::DestroyFormWindows(main);
    StopExceptionTracking();
}

// Run by with-cups.sh in a program started when CUPS had no queue: Wine then lists no printer.
using PrintWithoutPrinter = PrintSuite;

TEST_F(PrintWithoutPrinter, NoPrinterIsReportedAndTheProgramGoesOn) {
    const PrintRun run = PressPrint(L"<font color=black>No printer for this</font>", L"No printer", IDOK, nullptr,
                                    "print_none");
    EXPECT_EQ(run.setup, nullptr) << "the set-up dialog shows with no printer to set up";
    EXPECT_EQ(run.answer, 0);
    ASSERT_EQ(run.errorBoxes.size(), 1u) << "no error box over the message";
    EXPECT_EQ(run.errorBoxes[0], L"Printing failed: no printer is installed.");
    ExpectTheProgramGoesOn();
}

}  // namespace
