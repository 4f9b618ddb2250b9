// An exception that leaves a handler of the real Corvane.exe: with the slew port already taken,
// listening on it fails while the program starts, and the application-wide handler writes the
// exception log into Stellarium's user-data folder and asks whether to shut down. Answering No
// keeps the program running. A mount whose every position read fails raises on every poll tick:
// each is logged, but only one question is ever open.
#include <gtest/gtest.h>

#include <algorithm>

#include "CorvaneRun.h"

namespace {

using namespace e2e;

// Cuts each wide character down to a char; meant for ASCII messages.
std::string Narrow(const std::wstring& s) {
    return std::string(s.begin(), s.end());
}

// A listener on all interfaces, as the program itself would open the port.
class TakenPort {
public:
    // Holds the socket from ListenOn, or INVALID_SOCKET when the port could not be taken;
    // Listening reports which.
    explicit TakenPort(int port) : socket_(support::ListenOn(port, true)) {}
    // Not copyable, so the socket is closed exactly once, in the destructor.
    TakenPort(const TakenPort&) = delete;
    TakenPort& operator=(const TakenPort&) = delete;
    ~TakenPort() {
        if (socket_ != INVALID_SOCKET) closesocket(socket_);
    }

    bool Listening() const { return socket_ != INVALID_SOCKET; }

private:
    SOCKET socket_;
};

// Search state that EnumWindows passes to FindDialog through its LPARAM.
struct DialogSearch {
    DWORD pid;
    HWND found;
};

// Skips windows of other processes, hidden windows, and any class other than #32770, the system
// dialog class. It returns FALSE on the first match to stop the enumeration.
BOOL CALLBACK FindDialog(HWND h, LPARAM lp) {
    auto* s = reinterpret_cast<DialogSearch*>(lp);
    DWORD owner = 0;
    GetWindowThreadProcessId(h, &owner);
    if (owner != s->pid || !IsWindowVisible(h) || ClassOf(h) != L"#32770") return TRUE;
    s->found = h;
    return FALSE;
}

// A visible system dialog (a message box) of the process, or null.
HWND OpenDialog(DWORD pid) {
    // found stays null when no window matches.
    DialogSearch s{pid, nullptr};
    EnumWindows(FindDialog, reinterpret_cast<LPARAM>(&s));
    return s.found;
}

// The visible system dialogs of the process with this title.
std::vector<HWND> OpenDialogs(DWORD pid, const std::wstring& title) {
    std::vector<HWND> dialogs;
    // Keeps only the #32770 windows among the process's top-level windows with this title.
    for (HWND h : TopLevelWindows(pid, title))
        if (ClassOf(h) == L"#32770") dialogs.push_back(h);
    return dialogs;
}

// Tries the caption with an accelerator mark first, "&No" for "No", then the plain caption.
HWND DialogButton(HWND dialog, const std::wstring& caption) {
    HWND b = FindChildByText(dialog, L"&" + caption);
    return b ? b : FindChildByText(dialog, caption);
}

// Returns the first descendant whose text starts with prefix. The empty result means none was
// found, and callers test for it.
std::wstring ChildTextStartingWith(HWND parent, const std::wstring& prefix) {
    for (HWND h : Descendants(parent)) {
        const std::wstring t = WindowText(h);
        if (t.compare(0, prefix.size(), prefix) == 0) return t;
    }
    return L"";
}

// The line of text that follows marker, without its line end.
std::wstring RestOfLine(const std::wstring& text, const std::wstring& marker) {
    // For "Error message: X\r\nmore" and marker "Error message: " the result is "X". With no
    // marker it returns empty; with no line end it returns the whole remainder.
    const size_t at = text.find(marker);
    if (at == std::wstring::npos) return L"";
    std::wstring rest = text.substr(at + marker.size());
    rest = rest.substr(0, rest.find(L'\n'));
    if (!rest.empty() && rest.back() == L'\r') rest.pop_back();
    return rest;
}

// Formats the time as YYYYMMDD-HHMM; the 32-character buffer is ample for that.
std::wstring Stamp(const SYSTEMTIME& t) {
    wchar_t text[32];
    swprintf(text, 32, L"%04u%02u%02u-%02u%02u", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute);
    return text;
}

// The log names for every local minute from `from` to `to`: the program takes its clock once,
// somewhere in between.
std::vector<std::wstring> LogNamesBetween(const std::wstring& folder, const SYSTEMTIME& from, const SYSTEMTIME& to) {
    // Converts both times to FILETIME counts of 100 ns ticks, so minutes can be stepped through as
    // integers.
    FILETIME f, t;
    SystemTimeToFileTime(&from, &f);
    SystemTimeToFileTime(&to, &t);
    ULARGE_INTEGER at{}, end{};
    at.LowPart = f.dwLowDateTime;
    at.HighPart = f.dwHighDateTime;
    end.LowPart = t.dwLowDateTime;
    end.HighPart = t.dwHighDateTime;
    // One minute is 600,000,000 ticks of 100 ns.
    const ULONGLONG minute = 60ULL * 10000000ULL;
    // Rounds the start down to its whole minute. From 12:04:10 to 12:05:30 the loop visits 12:04
    // and 12:05, then stops at 12:06, giving two names.
    at.QuadPart -= at.QuadPart % minute;
    std::vector<std::wstring> names;
    for (; at.QuadPart <= end.QuadPart; at.QuadPart += minute) {
        FILETIME ft{at.LowPart, at.HighPart};
        SYSTEMTIME st;
        FileTimeToSystemTime(&ft, &st);
        names.push_back(folder + L"\\Cvane_debug" + Stamp(st) + L".txt");
    }
    return names;
}

// Splits the data at each LF and drops the CR in front of it. allCrLf is cleared by any bare LF,
// or by text after the last LF. Empty data gives no lines and leaves allCrLf true.
std::vector<std::string> CrLfLines(const std::string& data, bool& allCrLf) {
    std::vector<std::string> lines;
    allCrLf = true;
    size_t start = 0;
    for (size_t nl; (nl = data.find('\n', start)) != std::string::npos; start = nl + 1) {
        // nl > start: an empty line has no character before its LF, so it can only carry a CR if
        // one is present at nl - 1.
        const bool cr = nl > start && data[nl - 1] == '\r';
        allCrLf &= cr;
        lines.push_back(data.substr(start, nl - start - (cr ? 1 : 0)));
    }
    if (start < data.size()) {
        allCrLf = false;
        lines.push_back(data.substr(start));
    }
    return lines;
}

// Unlike the other suite, each test claims its own ports and settings folder, and gives them up
// when it ends.
class CorvaneExceptionEndToEnd : public ::testing::Test {
protected:
    // Kills the program before deleting the log and the folder it wrote to.
    void TearDown() override {
        program_.Kill();
        if (!logName_.empty()) DeleteFileW(logName_.c_str());
        stellariumFolder_.Remove();
    }

    // Claims the program's ports and writes the settings that give them to it.
    void Prepare() {
        // Fatal inside the helper; callers wrap Prepare in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(ports_.ClaimAny()) << "no three free ports for the program";
        stellariumFolder_.Prepare(WorkingStateSettings(ports_.Ports()));
    }

    ClaimedPorts ports_;
    StellariumFolder stellariumFolder_;
    CorvaneProcess program_;
    std::wstring logName_;
};

TEST_F(CorvaneExceptionEndToEnd, ASocketErrorAtStartIsLoggedWithItsStackAndNoKeepsTheProgramRunning) {
    ASSERT_NO_FATAL_FAILURE(Prepare());
    const std::wstring folder = StellariumUserFolder();
    // The exception log goes into this folder, so the folder must exist.
    ASSERT_NE(GetFileAttributesW(folder.c_str()), INVALID_FILE_ATTRIBUTES) << "no Stellarium user-data folder";
    // Taking the slew port before the start makes the program's bind fail.
    TakenPort slewPort(ports_.Ports().slew);
    ASSERT_TRUE(slewPort.Listening()) << "cannot take port " << ports_.Ports().slew;

    // before and after bracket the moment the program names its log.
    SYSTEMTIME before, after;
    GetLocalTime(&before);
    ASSERT_TRUE(program_.Start({}));
    HWND question = nullptr;
    // Polls every 50 ms for up to 30 s, and stops early if the program ends. The result is
    // ignored; the assertion below reports the failure.
    WaitUntil(
        [&] {
            question = OpenDialog(program_.Pid());
            return question != nullptr || !program_.Running();
        },
        30000, 50);
    GetLocalTime(&after);
    ASSERT_NE(question, nullptr) << "no question; the program " << (program_.Running() ? "runs" : "has ended")
                                 << " and shows " << DescribeTopLevel(program_.Pid());

    EXPECT_EQ(WindowText(question), L"Error");
    std::wstring text;
    // The dialog's text may arrive after the window appears, so this waits for it.
    ASSERT_TRUE(WaitUntil([&] { return !(text = ChildTextStartingWith(question, L"Error message: ")).empty(); }, 5000))
        << DescribeContents(question);
    const std::wstring message = L"Windows socket error: Address already in use (10048), on API 'bind'";
    EXPECT_EQ(RestOfLine(text, L"Error message: "), message) << Narrow(text);
    const std::wstring closing = L"Continue with shutdown of Corvane?";
    // The question's text must end with the shutdown prompt.
    EXPECT_TRUE(text.size() >= closing.size() && text.compare(text.size() - closing.size(), closing.size(), closing) == 0)
        << Narrow(text);

    // The log path is taken from the note in the question's text.
    logName_ = RestOfLine(text, L"Note: The error log file can be found at ");
    // The name must match one of the minutes between the program's start and the question.
    const std::vector<std::wstring> expectedNames = LogNamesBetween(folder, before, after);
    EXPECT_NE(std::find(expectedNames.begin(), expectedNames.end(), logName_), expectedNames.end())
        << "log named " << Narrow(logName_) << ", expected " << Narrow(expectedNames.front());
    bool allCrLf = false;
    const std::vector<std::string> log = CrLfLines(ReadWholeFile(logName_), allCrLf);
    ASSERT_GE(log.size(), 2u) << "the log " << Narrow(logName_) << " lacks its exception line or its stack";
    // The first line is the exception's class name followed by its message.
    EXPECT_EQ(log[0], "ESocketError: " + Narrow(message));
    // Every later line is a stack frame that starts with "[".
    for (size_t i = 1; i < log.size(); ++i) EXPECT_EQ(log[i].compare(0, 1, "["), 0) << "frame line: " << log[i];
    EXPECT_TRUE(allCrLf) << "lines end with carriage return and line feed";
    // The stack is the one of the raise, innermost frame first, not the one of the handler.
    auto frameOf = [&](const std::string& procedure) {
        return std::find_if(log.begin() + 1, log.end(),
                            [&](const std::string& l) { return l.find(procedure) != std::string::npos; }) -
               log.begin();
    };
    // The innermost frame comes first, so the opening frame must come before Initialize. A missing
    // opening frame also fails this check.
    const long opening = frameOf("WinSockEngine::Open("), initializing = frameOf("TformMain::Initialize(");
    EXPECT_LT(opening, initializing) << "no frame of the port's opening inside Initialize";
    EXPECT_LT(initializing, static_cast<long>(log.size())) << "no frame of Initialize";

    HWND no = DialogButton(question, L"No");
    ASSERT_TRUE(no && DialogButton(question, L"Yes")) << DescribeContents(question);
    ASSERT_TRUE(Click(no));
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(question); }, 5000)) << "the question stays open";

    HWND main = WaitForMainWindow(program_, 10000);
    ASSERT_NE(main, nullptr) << "no main window after No; the program " << (program_.Running() ? "runs" : "has ended")
                             << " and shows " << DescribeTopLevel(program_.Pid());
    // Two seconds for a late shutdown or a second message to show.
    Sleep(2000);
    EXPECT_TRUE(program_.Running()) << "the program ended after No";
    EXPECT_TRUE(IsWindowVisible(main)) << "the main window went away after No";
    const HWND other = OpenDialog(program_.Pid());
    EXPECT_EQ(other, nullptr) << "a message after No: " << DescribeContents(other);
}

TEST_F(CorvaneExceptionEndToEnd, AMountThatFailsEveryPositionReadAsksOneQuestionAtATime) {
    ASSERT_NO_FATAL_FAILURE(Prepare());
    const std::wstring folder = StellariumUserFolder();
    const std::wstring simLog = TempFileName(L"corvane-failing-reads");
    // Deletes the simulator log when the test's scope ends, even after a failed ASSERT. The
    // reference stays valid because simLog is declared before this object.
    struct RemoveSimLog {
        const std::wstring& path;
        ~RemoveSimLog() { DeleteFileW(path.c_str()); }
    } removeSimLog{simLog};
    SYSTEMTIME before, after;
    GetLocalTime(&before);
    // The simulator fails every position read.
    ASSERT_TRUE(program_.Start({{L"CORVANE_SIM_LOG", simLog},
                                {L"CORVANE_SIM_CHOOSE", L"Corvane.SimTelescope"},
                                {L"CORVANE_SIM_FAIL_POSITION", L"1"}}));
    HWND main = WaitForMainWindow(program_, 30000);
    ASSERT_NE(main, nullptr) << DescribeTopLevel(program_.Pid());
    ASSERT_TRUE(WaitUntil([&] { return HasStatusLine(main, L"Socket: Listening for slew..."); }, 10000));
    ASSERT_TRUE(SelectAndConnectMount(main)) << "the simulator could not be chosen and connected";

    // With Stellarium connected, every poll tick reads the position, and every read fails.
    StellariumClient stellarium;
    // Connecting Stellarium starts the position reads on every tick.
    ASSERT_TRUE(stellarium.Connect(ports_.Ports().slew));
    // The 10 s of failing reads are counted from here.
    const ULONGLONG failingSince = GetTickCount64();
    std::vector<HWND> questions;
    // Waits up to 10 s for the first "Error" question to open.
    ASSERT_TRUE(WaitUntil([&] { return !(questions = OpenDialogs(program_.Pid(), L"Error")).empty(); }, 10000))
        << "no question; the program shows " << DescribeTopLevel(program_.Pid());
    const HWND question = questions.front();
    EXPECT_EQ(RestOfLine(ChildTextStartingWith(question, L"Error message: "), L"Error message: "),
              L"Simulated mount cannot read its position")
        << DescribeContents(question);
    // Declination reads so far; the count must grow while the question is open.
    const int readsBefore = CountLines(ReadSimLog(simLog), "GET Declination");
    // Sleeps whatever remains of the 10 s. The min stops the subtraction from going below zero
    // when more than 10 s have already passed.
    Sleep(static_cast<DWORD>(10000 - std::min<ULONGLONG>(10000, GetTickCount64() - failingSince)));

    // At least ten more reads over about 10 s of ticks.
    EXPECT_GE(CountLines(ReadSimLog(simLog), "GET Declination"), readsBefore + 10)
        << "the poll ticks go on reading while the question is open";
    // Still exactly one "Error" question open.
    EXPECT_EQ(OpenDialogs(program_.Pid(), L"Error").size(), 1u)
        << "after 10 s of failing reads: " << DescribeTopLevel(program_.Pid());
    EXPECT_TRUE(IsWindow(question)) << "the first question stays the one open";
    // The program still answers on its ports: a goto reaches the mount.
    ASSERT_TRUE(stellarium.SendGoto(4.0, 30.0));
    // The goto must reach the mount while the question is still open.
    EXPECT_TRUE(WaitUntil([&] { return CountLines(ReadSimLog(simLog), "CALL SlewToCoordinatesAsync") == 1; }, 5000))
        << "the goto did not reach the mount while the question was open";

    // No: the program goes on, and the next failing tick asks again, once.
    ASSERT_TRUE(Click(DialogButton(question, L"No"))) << DescribeContents(question);
    // No must close the question before the program asks again.
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(question); }, 5000)) << "the question stays open";
    HWND next = nullptr;
    // Waits for the next question, or stops early if the program ends; the check below tells the
    // two apart.
    ASSERT_TRUE(WaitUntil(
        [&] {
            questions = OpenDialogs(program_.Pid(), L"Error");
            next = questions.empty() ? nullptr : questions.front();
            return next != nullptr || !program_.Running();
        },
        10000))
        << "no question after No; the program shows " << DescribeTopLevel(program_.Pid());
    ASSERT_TRUE(program_.Running()) << "the program ended after No";
    EXPECT_TRUE(IsWindowVisible(main));
    // 1.5 s for a second question to appear if one were going to.
    Sleep(1500);
    EXPECT_EQ(OpenDialogs(program_.Pid(), L"Error").size(), 1u) << DescribeTopLevel(program_.Pid());

    // Yes: the closing note, and the program ends once it is acknowledged.
    ASSERT_TRUE(Click(DialogButton(next, L"Yes"))) << DescribeContents(next);
    HWND note = nullptr;
    ASSERT_TRUE(WaitUntil(
        [&] {
            // The closing note is a dialog titled "Corvane".
            const std::vector<HWND> notes = OpenDialogs(program_.Pid(), L"Corvane");
            note = notes.empty() ? nullptr : notes.front();
            return note != nullptr;
        },
        5000))
        << "no closing note; the program shows " << DescribeTopLevel(program_.Pid());
    // The note's text starts with the error message and contains the shutdown notice.
    EXPECT_NE(ChildTextStartingWith(note, L"Simulated mount cannot read its position").find(L"Corvane will now shutdown."),
              std::wstring::npos)
        << DescribeContents(note);
    EXPECT_TRUE(OpenDialogs(program_.Pid(), L"Error").empty()) << "a question beside the closing note";
    ASSERT_TRUE(Click(DialogButton(note, L"OK"))) << DescribeContents(note);
    // After OK on the note, the process must end within 10 s.
    EXPECT_EQ(WaitForSingleObject(program_.Handle(), 10000), WAIT_OBJECT_0) << "the program runs on after Yes";

    GetLocalTime(&after);
    // Deletes a log file for every minute the test ran. DeleteFileW simply fails on names that do
    // not exist.
    for (const std::wstring& name : LogNamesBetween(folder, before, after)) DeleteFileW(name.c_str());
}

}  // namespace
