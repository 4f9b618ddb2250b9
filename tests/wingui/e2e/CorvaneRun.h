#pragma once
// Driving the real Corvane.exe from another process, as a user and Stellarium would: start it
// with the simulator's settings in its environment, find its windows and click its controls,
// read its status lines, speak Stellarium's telescope protocol to its ports, and read the
// simulator's call log. Shared by the end-to-end tests and the benchmark (header only).
#include <winsock2.h>
#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/PortClaim.h"

namespace e2e {

// ---- clocks and paths ---------------------------------------------------------------------

// QueryPerformanceCounter in microseconds; the simulator stamps its log lines with the same clock.
inline long long NowMicroseconds() {
    LARGE_INTEGER count, frequency;
    QueryPerformanceCounter(&count);
    QueryPerformanceFrequency(&frequency);
    const long long f = frequency.QuadPart;
    return count.QuadPart / f * 1000000 + count.QuadPart % f * 1000000 / f;
}

inline bool WaitUntil(const std::function<bool()>& done, DWORD timeoutMs, DWORD pollMs = 20) {
    const ULONGLONG until = GetTickCount64() + timeoutMs;
    for (;;) {
        if (done()) return true;
        if (GetTickCount64() >= until) return false;
        Sleep(pollMs);
    }
}

inline std::wstring Widen(const std::string& s) {
    return std::wstring(s.begin(), s.end());
}

// CORVANE_BUILD_DIR as a Windows path (drive Z: is the Linux root under Wine).
inline std::wstring BuildDir() {
    const char* dir = std::getenv("CORVANE_BUILD_DIR");
    std::string path = dir ? dir : ".";
    if (!path.empty() && path[0] == '/') path = "Z:" + path;
    std::replace(path.begin(), path.end(), '/', '\\');
    return Widen(path);
}

inline std::wstring CorvaneExePath() {
    return BuildDir() + L"\\Corvane.exe";
}

// A fresh file name in the temporary folder (the file itself is not created).
inline std::wstring TempFileName(const std::wstring& stem) {
    static int counter = 0;
    wchar_t dir[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, dir);
    std::wstring name = std::wstring(dir) + stem + L"-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                        std::to_wstring(++counter) + L"-" + std::to_wstring(GetTickCount64()) + L".log";
    DeleteFileW(name.c_str());
    return name;
}

// ---- the program's process ----------------------------------------------------------------

using EnvVars = std::vector<std::pair<std::wstring, std::wstring>>;

// One run of Corvane.exe; ended with TerminateProcess when the object goes (the program has no
// way to close without questions).
class CorvaneProcess {
public:
    CorvaneProcess() = default;
    CorvaneProcess(const CorvaneProcess&) = delete;
    CorvaneProcess& operator=(const CorvaneProcess&) = delete;
    ~CorvaneProcess() { Kill(); }

    // Starts the program with this process's environment plus (or overriding) extra.
    bool Start(const EnvVars& extra) {
        std::vector<std::wstring> entries;
        if (wchar_t* block = GetEnvironmentStringsW()) {
            for (const wchar_t* p = block; *p; p += wcslen(p) + 1) {
                std::wstring e = p;
                bool overridden = false;
                for (const auto& kv : extra) overridden |= SameName(e, kv.first);
                if (!overridden) entries.push_back(e);
            }
            FreeEnvironmentStringsW(block);
        }
        for (const auto& kv : extra) entries.push_back(kv.first + L"=" + kv.second);
        std::wstring env;
        for (const auto& e : entries) env += e + L'\0';
        env += L'\0';

        STARTUPINFOW si{};
        si.cb = sizeof si;
        std::wstring cmd = L"\"" + CorvaneExePath() + L"\"";
        startedUs_ = NowMicroseconds();
        return CreateProcessW(nullptr, &cmd[0], nullptr, nullptr, FALSE, CREATE_UNICODE_ENVIRONMENT, &env[0],
                              BuildDir().c_str(), &si, &pi_) != 0;
    }

    HANDLE Handle() const { return pi_.hProcess; }
    DWORD Pid() const { return pi_.dwProcessId; }
    long long StartedUs() const { return startedUs_; }
    bool Running() const { return pi_.hProcess && WaitForSingleObject(pi_.hProcess, 0) == WAIT_TIMEOUT; }
    // The exit code, or -1 when it is still running after the time-out.
    long WaitForExit(DWORD timeoutMs) const {
        if (!pi_.hProcess || WaitForSingleObject(pi_.hProcess, timeoutMs) != WAIT_OBJECT_0) return -1;
        DWORD code = 0;
        GetExitCodeProcess(pi_.hProcess, &code);
        return static_cast<long>(code);
    }

    void Kill() {
        if (!pi_.hProcess) return;
        if (Running()) {
            TerminateProcess(pi_.hProcess, 1);
            WaitForSingleObject(pi_.hProcess, 10000);
        }
        CloseHandle(pi_.hThread);
        CloseHandle(pi_.hProcess);
        pi_ = {};
    }

private:
    static bool SameName(const std::wstring& entry, const std::wstring& name) {
        return entry.size() > name.size() && entry[name.size()] == L'=' &&
               _wcsnicmp(entry.c_str(), name.c_str(), name.size()) == 0;
    }

    PROCESS_INFORMATION pi_{};
    long long startedUs_ = 0;
};

// ---- windows ------------------------------------------------------------------------------

// A window's text asked of the window itself (an edit control of another process keeps its text
// to itself; GetWindowText would not see it).
inline std::wstring WindowText(HWND h) {
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(h, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 2000, &length)) return L"";
    std::wstring text(length + 1, L'\0');
    DWORD_PTR copied = 0;
    if (!SendMessageTimeoutW(h, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(&text[0]), SMTO_ABORTIFHUNG, 2000,
                             &copied))
        return L"";
    text.resize(std::min<size_t>(copied, length));
    return text;
}

inline std::wstring ClassOf(HWND h) {
    wchar_t name[64] = {};
    GetClassNameW(h, name, 64);
    return name;
}

struct TopLevelSearch {
    DWORD pid;
    const std::wstring* title;
    std::vector<HWND> found;
};

inline BOOL CALLBACK CollectTopLevel(HWND h, LPARAM lp) {
    auto* a = reinterpret_cast<TopLevelSearch*>(lp);
    DWORD owner = 0;
    GetWindowThreadProcessId(h, &owner);
    if (owner != a->pid || !IsWindowVisible(h)) return TRUE;
    wchar_t text[256] = {};
    GetWindowTextW(h, text, 256);
    if (*a->title == text) a->found.push_back(h);
    return TRUE;
}

// Visible top-level windows of a process with exactly this title.
inline std::vector<HWND> TopLevelWindows(DWORD pid, const std::wstring& title) {
    TopLevelSearch search{pid, &title, {}};
    EnumWindows(CollectTopLevel, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

inline BOOL CALLBACK CollectTitle(HWND h, LPARAM lp) {
    auto* a = reinterpret_cast<std::pair<DWORD, std::vector<std::wstring>>*>(lp);
    DWORD owner = 0;
    GetWindowThreadProcessId(h, &owner);
    if (owner != a->first) return TRUE;
    wchar_t text[256] = {};
    GetWindowTextW(h, text, 256);
    a->second.push_back(std::wstring(IsWindowVisible(h) ? L"visible " : L"hidden ") + L"\"" + text + L"\"");
    return TRUE;
}

// What a process shows, for failure messages.
inline std::string DescribeTopLevel(DWORD pid) {
    std::pair<DWORD, std::vector<std::wstring>> args{pid, {}};
    EnumWindows(CollectTitle, reinterpret_cast<LPARAM>(&args));
    std::string all;
    for (const std::wstring& t : args.second) all += std::string(t.begin(), t.end()) + "; ";
    return all.empty() ? "no top-level windows" : all;
}


inline int CountTopLevel(DWORD pid, const std::wstring& title) {
    return static_cast<int>(TopLevelWindows(pid, title).size());
}

inline void CloseTopLevel(DWORD pid, const std::wstring& title) {
    for (HWND h : TopLevelWindows(pid, title)) PostMessageW(h, WM_CLOSE, 0, 0);
}

inline HWND WaitForTopLevel(DWORD pid, const std::wstring& title, DWORD timeoutMs) {
    HWND found = nullptr;
    WaitUntil(
        [&] {
            auto all = TopLevelWindows(pid, title);
            found = all.empty() ? nullptr : all.front();
            return found != nullptr;
        },
        timeoutMs);
    return found;
}

// Every descendant window of parent, in the order Windows lists them.
inline BOOL CALLBACK CollectWindow(HWND h, LPARAM lp) {
    reinterpret_cast<std::vector<HWND>*>(lp)->push_back(h);
    return TRUE;
}

inline std::vector<HWND> Descendants(HWND parent) {
    std::vector<HWND> all;
    EnumChildWindows(parent, CollectWindow, reinterpret_cast<LPARAM>(&all));
    return all;
}

// The texts inside a window (a message box's message and buttons), for failure messages.
inline std::string DescribeContents(HWND h) {
    std::string all;
    if (!h) return all;
    for (HWND child : Descendants(h)) {
        const std::wstring t = WindowText(child);
        if (!t.empty()) all += "[" + std::string(t.begin(), t.end()) + "] ";
    }
    return all;
}

inline HWND FindChildByText(HWND parent, const std::wstring& text) {
    for (HWND h : Descendants(parent))
        if (WindowText(h) == text) return h;
    return nullptr;
}

// The texts of the status lines: the edit controls placed directly on the main window, top to
// bottom (slew, sync, cancel, scope, general information).
inline std::vector<std::wstring> StatusLines(HWND main) {
    std::vector<std::pair<LONG, HWND>> lines;
    for (HWND h : Descendants(main)) {
        if (GetParent(h) != main || _wcsicmp(ClassOf(h).c_str(), L"Edit") != 0) continue;
        RECT r;
        GetWindowRect(h, &r);
        lines.push_back({r.top, h});
    }
    std::sort(lines.begin(), lines.end());
    std::vector<std::wstring> texts;
    for (const auto& l : lines) texts.push_back(WindowText(l.second));
    return texts;
}

// The first status line whose text starts with prefix ("Scope:", "Socket:"), or "".
inline std::wstring StatusLineStartingWith(HWND main, const std::wstring& prefix) {
    for (const std::wstring& t : StatusLines(main))
        if (t.compare(0, prefix.size(), prefix) == 0) return t;
    return L"";
}

inline bool HasStatusLine(HWND main, const std::wstring& text) {
    const auto lines = StatusLines(main);
    return std::find(lines.begin(), lines.end(), text) != lines.end();
}

// A click as the user makes it, posted so that a modal box the click opens does not block us.
inline bool Click(HWND button) {
    return button && PostMessageW(button, BM_CLICK, 0, 0);
}

// The program's visible main window (caption "Corvane"), once it has one.
inline HWND WaitForMainWindow(const CorvaneProcess& program, DWORD timeoutMs) {
    HWND main = nullptr;
    WaitUntil(
        [&] {
            auto all = TopLevelWindows(program.Pid(), L"Corvane");
            main = all.empty() ? nullptr : all.front();
            return main != nullptr || !program.Running();
        },
        timeoutMs, 50);
    return main;
}

// Chooses the simulator with "Select mount" (the chooser answers CORVANE_SIM_CHOOSE) and
// connects it with "Connect"; true once the scope line says so.
inline bool SelectAndConnectMount(HWND main, DWORD timeoutMs = 15000) {
    if (!Click(FindChildByText(main, L"Select mount"))) return false;
    if (!WaitUntil([&] { return FindChildByText(main, L"Corvane.SimTelescope") != nullptr; }, timeoutMs)) return false;
    if (!Click(FindChildByText(main, L"Connect"))) return false;
    return WaitUntil([&] { return StatusLineStartingWith(main, L"Scope:") == L"Scope: connected"; }, timeoutMs);
}

// Where the program looks for Stellarium's user-data folder: %APPDATA%\Stellarium.
inline std::wstring StellariumUserFolder() {
    wchar_t appData[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, 0, appData))) return L"";
    return std::wstring(appData) + L"\\Stellarium";
}

// Wine keeps a window's menu to the process that made it, so another process can neither read
// nor open it. A menu command is posted instead, by the id the window binding gives the item:
// the items visible when the menu is first built are numbered from 100 in the order the menu tree
// lists them (these are the ids of a start straight into the working state).
enum MenuCommand : UINT { mnuExit = 100, SetPollRate1 = 102, mnuDeleteINIfiles = 106, mnuForceShutdown = 141 };

inline bool RunMenuCommand(HWND main, MenuCommand id) {
    return PostMessageW(main, WM_COMMAND, MAKEWPARAM(id, 0), 0) != 0;
}

// The version of the program under test, as its version resource gives it.
constexpr const wchar_t* kProgramVersion = L"2016.12.26.351";

// ---- the program's ports ------------------------------------------------------------------

using support::ClaimedPorts;
using support::kDefaultPorts;
using support::kDefaultPortsWaitMs;
using support::ProgramPorts;

// For a window built in the test process, whose sockets never touch the network: any ports do.
constexpr ProgramPorts kOfflinePorts{10000, 10002, 10003};

// The settings file's lines of the three ports, slew first, each with its line end.
inline std::vector<std::string> PortSettingLines(const ProgramPorts& ports) {
    return {"PortNumberSlew=" + std::to_string(ports.slew) + "\r\n",
            "PortNumberSync=" + std::to_string(ports.sync) + "\r\n",
            "PortNumberCancel=" + std::to_string(ports.cancel) + "\r\n"};
}

inline std::string PortSettings(const ProgramPorts& ports) {
    std::string all;
    for (const std::string& line : PortSettingLines(ports)) all += line;
    return all;
}

// Settings that start the program straight into its working state (conditions acknowledged for
// this version, no start-up diagnostic) on the given ports.
inline std::string WorkingStateSettings(const ProgramPorts& ports) {
    return "[Stellarium Ports and Keys]\r\n" + PortSettings(ports) +
           "SlewPrimaryKey_Number=8\r\n"
           "SyncPrimaryKey_Number=3\r\n"
           "CancelPrimaryKey_Number=5\r\n"
           "[Menu ON-OFF Items]\r\n"
           "DisableInitialDiagnostics_Checked=1\r\n"
           "[Corvane On-Off Settings]\r\n"
           "DontShowThisMessageAgain_Checked=1\r\n"
           "[Text Settings]\r\n"
           "Version=2016.12.26.351\r\n";
}

// Replaces the file with the bytes; false when it cannot be written.
inline bool WriteWholeFile(const std::wstring& path, const std::string& bytes) {
    HANDLE f = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    const bool ok = WriteFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                    written == bytes.size();
    CloseHandle(f);
    return ok;
}

inline std::string ReadWholeFile(const std::wstring& path);

// Stellarium's user-data folder as the program looks for it (%APPDATA%\Stellarium), with the
// demo's config.ini (from CORVANE_SOURCE_DIR) and a settings file. What the test found is put back
// afterwards: a folder it made is removed, an existing settings file is restored (or removed when
// there was none).
class StellariumFolder {
public:
    StellariumFolder() = default;
    StellariumFolder(const StellariumFolder&) = delete;
    StellariumFolder& operator=(const StellariumFolder&) = delete;
    ~StellariumFolder() { Remove(); }

    // %APPDATA%\Stellarium, or "" when the special folder is unknown.
    static std::wstring Path() { return StellariumUserFolder(); }
    static std::wstring SettingsFile() { return StellariumUserFolder() + L"\\Corvane.INI"; }

    // settings: the whole "Corvane.INI" to start with; nullptr for none (a first start).
    void Prepare(const std::string& settings) { Prepare(settings.c_str()); }
    void Prepare(const char* settings) {
        const std::wstring folder = StellariumUserFolder();
        if (folder.empty()) return;
        if (GetFileAttributesW(folder.c_str()) == INVALID_FILE_ATTRIBUTES) {
            CreateDirectoryW(folder.c_str(), nullptr);
            created_ = folder;
        }
        CreateDirectoryW((folder + L"\\modules").c_str(), nullptr);
        CreateDirectoryW((folder + L"\\modules\\TelescopeControl").c_str(), nullptr);
        const char* source = std::getenv("CORVANE_SOURCE_DIR");
        std::string config = std::string(source ? source : ".") + "/demo/config.ini";
        if (!config.empty() && config[0] == '/') config = "Z:" + config;
        std::replace(config.begin(), config.end(), '/', '\\');
        CopyFileW(Widen(config).c_str(), (folder + L"\\config.ini").c_str(), TRUE);
        if (!seeded_) {
            hadSettings_ = GetFileAttributesW(SettingsFile().c_str()) != INVALID_FILE_ATTRIBUTES;
            if (hadSettings_) oldSettings_ = ReadWholeFile(SettingsFile());
            seeded_ = true;
        }
        if (settings)
            WriteWholeFile(SettingsFile(), settings);
        else
            DeleteFileW(SettingsFile().c_str());
    }
    // A file of the folder (a path relative to it) that the test changes: put back as it was, or
    // removed when it was not there, by Remove().
    void Keep(const std::wstring& relative) {
        const std::wstring path = StellariumUserFolder() + L"\\" + relative;
        const bool existed = GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
        kept_.push_back({path, existed, existed ? ReadWholeFile(path) : std::string()});
    }
    void Remove() {
        for (auto it = kept_.rbegin(); it != kept_.rend(); ++it) {
            if (it->existed)
                WriteWholeFile(it->path, it->bytes);
            else
                DeleteFileW(it->path.c_str());
        }
        kept_.clear();
        if (seeded_) {
            if (hadSettings_)
                WriteWholeFile(SettingsFile(), oldSettings_);
            else
                DeleteFileW(SettingsFile().c_str());
            seeded_ = false;
        }
        if (created_.empty()) return;
        std::wstring from = created_ + L'\0';  // the list ends with a second null
        SHFILEOPSTRUCTW op{};
        op.wFunc = FO_DELETE;
        op.pFrom = from.c_str();
        op.fFlags = FOF_NO_UI;
        SHFileOperationW(&op);
        created_.clear();
    }

private:
    struct KeptFile {
        std::wstring path;
        bool existed;
        std::string bytes;
    };
    std::vector<KeptFile> kept_;
    std::wstring created_;
    bool seeded_ = false;
    bool hadSettings_ = false;
    std::string oldSettings_;
};

// ---- the simulator's call log ---------------------------------------------------------------

struct SimLogLine {
    long long us = -1;  // stamp (CORVANE_SIM_LOG_TIME=1), else -1
    std::string text;   // "CALL SlewToCoordinatesAsync 5.500000 20.000000", "GET Slewing", ...
};

inline std::string ReadWholeFile(const std::wstring& path) {
    HANDLE f = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f == INVALID_HANDLE_VALUE) return "";
    std::string data;
    char buf[65536];
    DWORD n = 0;
    while (ReadFile(f, buf, sizeof buf, &n, nullptr) && n > 0) data.append(buf, n);
    CloseHandle(f);
    return data;
}

// Whole lines only: a line still being written is left for the next read.
inline std::vector<SimLogLine> ParseSimLog(const std::string& data) {
    std::vector<SimLogLine> lines;
    size_t start = 0;
    for (size_t nl; (nl = data.find('\n', start)) != std::string::npos; start = nl + 1) {
        SimLogLine line;
        std::string text = data.substr(start, nl - start);
        if (!text.empty() && text[0] == '@') {
            size_t blank = text.find(' ');
            line.us = std::atoll(text.c_str() + 1);
            text = blank == std::string::npos ? "" : text.substr(blank + 1);
        }
        line.text = text;
        lines.push_back(line);
    }
    return lines;
}

inline std::vector<SimLogLine> ReadSimLog(const std::wstring& path) {
    return ParseSimLog(ReadWholeFile(path));
}

// Follows a log as it grows: each call returns the whole lines written since the last one.
class SimLogTail {
public:
    explicit SimLogTail(std::wstring path) : path_(std::move(path)) {}

    std::vector<SimLogLine> Next() {
        HANDLE f = CreateFileW(path_.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                               nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (f == INVALID_HANDLE_VALUE) return {};
        LARGE_INTEGER at;
        at.QuadPart = offset_;
        SetFilePointerEx(f, at, nullptr, FILE_BEGIN);
        char buf[65536];
        DWORD n = 0;
        while (ReadFile(f, buf, sizeof buf, &n, nullptr) && n > 0) {
            pending_.append(buf, n);
            offset_ += n;
        }
        CloseHandle(f);
        const size_t end = pending_.rfind('\n');
        if (end == std::string::npos) return {};
        std::vector<SimLogLine> lines = ParseSimLog(pending_.substr(0, end + 1));
        pending_.erase(0, end + 1);
        return lines;
    }

private:
    std::wstring path_;
    long long offset_ = 0;
    std::string pending_;
};

inline int CountLines(const std::vector<SimLogLine>& log, const std::string& prefix) {
    return static_cast<int>(std::count_if(log.begin(), log.end(), [&](const SimLogLine& l) {
        return l.text.compare(0, prefix.size(), prefix) == 0;
    }));
}

// The two arguments of a "CALL <method> <ra> <dec>" line, false when the line is another one.
inline bool CallArguments(const SimLogLine& line, const std::string& method, double& ra, double& dec) {
    const std::string head = "CALL " + method + " ";
    if (line.text.compare(0, head.size(), head) != 0) return false;
    return std::sscanf(line.text.c_str() + head.size(), "%lf %lf", &ra, &dec) == 2;
}

// ---- Stellarium's side of the telescope protocol -------------------------------------------

// True when nothing listens on any of these ports (as the program listens: on all interfaces).
inline bool PortsFree(const std::vector<int>& ports) {
    return std::all_of(ports.begin(), ports.end(), support::PortFree);
}

// A program of the test that has just been ended may hold its ports for a moment longer; one of
// another run cannot take them while the test holds their claim.
inline bool WaitForFreePorts(const std::vector<int>& ports, DWORD timeoutMs) {
    return WaitUntil([&] { return PortsFree(ports); }, timeoutMs, 100);
}

// The raw goto values for a position, as Stellarium encodes them.
inline uint32_t EncodeRa(double hours) {
    return static_cast<uint32_t>(static_cast<uint64_t>(std::llround(hours / 24.0 * 4294967296.0)) & 0xFFFFFFFFu);
}
inline int32_t EncodeDec(double degrees) {
    return static_cast<int32_t>(std::llround(degrees / 180.0 * 2147483648.0));
}
// What the program decodes from those raw values.
inline double DecodeRa(uint32_t raw) {
    return raw * 24.0 / 4294967296.0;
}
inline double DecodeDec(int32_t raw) {
    return raw * 180.0 / 2147483648.0;
}

inline std::string GotoPacket(double raHours, double decDegrees, int64_t time = 0) {
    unsigned char p[20] = {};
    const uint16_t length = 20, type = 0;
    const uint32_t ra = EncodeRa(raHours);
    const int32_t dec = EncodeDec(decDegrees);
    std::memcpy(p + 0, &length, 2);
    std::memcpy(p + 2, &type, 2);
    std::memcpy(p + 4, &time, 8);
    std::memcpy(p + 12, &ra, 4);
    std::memcpy(p + 16, &dec, 4);
    return std::string(reinterpret_cast<char*>(p), 20);
}

struct Report {
    long long us;  // when it arrived
    double ra;     // hours
    double dec;    // degrees
    bool wellFormed;
};

// One telescope connection of Stellarium's plug-in: sends gotos and collects the position
// reports that come back, each stamped on arrival.
class StellariumClient {
public:
    StellariumClient() { support::StartWinsockOnce(); }
    StellariumClient(const StellariumClient&) = delete;
    StellariumClient& operator=(const StellariumClient&) = delete;
    ~StellariumClient() { Close(); }

    // One attempt; false when nobody listens.
    bool TryConnect(int port) {
        Close();
        SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        if (s == INVALID_SOCKET) return false;
        const sockaddr_in a = support::Ipv4Address(INADDR_LOOPBACK, port);
        if (connect(s, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0) {
            closesocket(s);
            return false;
        }
        BOOL noDelay = TRUE;
        setsockopt(s, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&noDelay), sizeof noDelay);
        socket_ = s;
        reader_ = std::thread([this] { ReadReports(); });
        return true;
    }

    bool Connect(int port, DWORD timeoutMs = 10000) {
        return WaitUntil([&] { return TryConnect(port); }, timeoutMs, 50);
    }

    bool Send(const std::string& bytes) {
        return socket_ != INVALID_SOCKET &&
               send(socket_, bytes.data(), static_cast<int>(bytes.size()), 0) == static_cast<int>(bytes.size());
    }

    bool SendGoto(double raHours, double decDegrees) { return Send(GotoPacket(raHours, decDegrees)); }

    std::vector<Report> Reports() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return reports_;
    }
    size_t ReportCount() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return reports_.size();
    }

    void Close() {
        if (socket_ != INVALID_SOCKET) {
            shutdown(socket_, SD_BOTH);
            closesocket(socket_);
            socket_ = INVALID_SOCKET;
        }
        if (reader_.joinable()) reader_.join();
    }

private:
    void ReadReports() {
        std::string pending;
        char buf[4096];
        for (;;) {
            int n = recv(socket_, buf, sizeof buf, 0);
            if (n <= 0) return;
            const long long now = NowMicroseconds();
            pending.append(buf, static_cast<size_t>(n));
            while (pending.size() >= 24) {
                const unsigned char* p = reinterpret_cast<const unsigned char*>(pending.data());
                uint16_t length, type;
                int64_t time;
                uint32_t ra, status;
                int32_t dec;
                std::memcpy(&length, p, 2);
                std::memcpy(&type, p + 2, 2);
                std::memcpy(&time, p + 4, 8);
                std::memcpy(&ra, p + 12, 4);
                std::memcpy(&dec, p + 16, 4);
                std::memcpy(&status, p + 20, 4);
                std::lock_guard<std::mutex> lock(mutex_);
                reports_.push_back({now, DecodeRa(ra), DecodeDec(dec),
                                    length == 24 && type == 0 && time == 0 && status == 0});
                pending.erase(0, 24);
            }
        }
    }

    SOCKET socket_ = INVALID_SOCKET;
    std::thread reader_;
    mutable std::mutex mutex_;
    std::vector<Report> reports_;
};

// Starts the program once nothing listens on its ports any more and waits for its main window;
// "" when it shows one, else what stands in the way.
inline std::string StartToMainWindow(CorvaneProcess& program, const std::vector<int>& ports, HWND& main) {
    main = nullptr;
    if (!WaitForFreePorts(ports, 60000)) return "another program keeps listening on the program's ports";
    if (!program.Start({})) return "cannot start the program";
    main = WaitForMainWindow(program, 30000);
    return main ? "" : "no main window; the program shows " + DescribeTopLevel(program.Pid());
}

}  // namespace e2e
