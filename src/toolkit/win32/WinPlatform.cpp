#include "toolkit/win32/WinPlatform.h"

#include <windows.h>
#include <shlobj.h>
#include <winsock2.h>

#include <cwchar>

#include "toolkit/Exceptions.h"
#include "toolkit/Form.h"
#include "toolkit/win32/WinBinding.h"

namespace tk {
namespace {

// Message boxes belong to the active window of the program, or to the main window when none of
// the program's windows is active, so they stay above it and disable it while they are open.
HWND OwnerWindow() {
    if (HWND h = GetActiveWindow()) return h;
    Form* main = Application::Instance().MainForm();
    HWND h = main ? win::WindowHandle(*main) : nullptr;
    return h && IsWindowVisible(h) ? h : nullptr;
}

HWND MainWindow() {
    Form* main = Application::Instance().MainForm();
    if (!main) return nullptr;
    if (HWND h = win::WindowHandle(*main)) return h;
    return FindWindowW(nullptr, main->Caption().c_str());
}

}  // namespace

void WinPlatform::MessageBeep(unsigned type) {
    ::MessageBeep(type);
}

void WinPlatform::DebugOutput(const std::wstring& text) {
    ::OutputDebugStringW(text.c_str());
}

int WinPlatform::SysMessageBox(const std::wstring& text, const std::wstring& caption, unsigned flags) {
    return ::MessageBoxW(OwnerWindow(), text.c_str(), caption.c_str(), flags);
}

void WinPlatform::ShowMessage(const std::wstring& text) {
    ::MessageBoxW(OwnerWindow(), text.c_str(), Application::Instance().Title().c_str(), MB_OK);
}

int WinPlatform::MessageDlg(const std::wstring& text, MsgDlgType type, unsigned buttons, unsigned defaultButton) {
    UINT flags = 0;
    std::wstring caption;
    switch (type) {
        case MsgDlgType::Warning: flags |= MB_ICONWARNING; caption = L"Warning"; break;
        case MsgDlgType::Error: flags |= MB_ICONERROR; caption = L"Error"; break;
        case MsgDlgType::Information: flags |= MB_ICONINFORMATION; caption = L"Information"; break;
        case MsgDlgType::Confirmation: flags |= MB_ICONQUESTION; caption = L"Confirm"; break;
    }
    if ((buttons & (mbYes | mbNo)) == (mbYes | mbNo)) {
        flags |= MB_YESNO;
        if (defaultButton == mbNo) flags |= MB_DEFBUTTON2;
    } else {
        flags |= MB_OK;
    }
    int r = ::MessageBoxW(OwnerWindow(), text.c_str(), caption.c_str(), flags);
    switch (r) {
        case IDYES: return mrYes;
        case IDNO: return mrNo;
        case IDCANCEL: return mrCancel;
        default: return mrOk;
    }
}

LocalTime WinPlatform::Now() {
    SYSTEMTIME st;
    GetLocalTime(&st);
    return {st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond};
}

std::wstring WinPlatform::LocalHostName() {
    char name[256] = {};
    WSADATA wsa;
    bool started = WSAStartup(MAKEWORD(2, 2), &wsa) == 0;
    std::wstring result;
    if (gethostname(name, sizeof(name)) == 0) {
        for (const char* p = name; *p; ++p) result += static_cast<wchar_t>(static_cast<unsigned char>(*p));
    }
    if (started) WSACleanup();
    return result;
}

namespace {

// The first character of a locale's setting; 0 when it is empty or cannot be read.
wchar_t LocaleChar(LCTYPE what) {
    wchar_t buf[8] = {};
    return GetLocaleInfoW(LOCALE_USER_DEFAULT, what, buf, 8) > 0 ? buf[0] : L'\0';
}

}  // namespace

NumberFormat WinPlatform::UserNumberFormat() {
    NumberFormat f;
    if (const wchar_t d = LocaleChar(LOCALE_SDECIMAL)) f.decimalSeparator = d;
    f.thousandSeparator = LocaleChar(LOCALE_STHOUSAND);
    if (f.thousandSeparator == f.decimalSeparator) f.thousandSeparator = L'\0';
    return f;
}

int WinPlatform::ScreenWidth() {
    return GetSystemMetrics(SM_CXSCREEN);
}

int WinPlatform::ScreenHeight() {
    return GetSystemMetrics(SM_CYSCREEN);
}

TRect WinPlatform::WorkAreaOf(const TRect& window) {
    const RECT r{window.left, window.top, window.right, window.bottom};
    MONITORINFO mi{};
    mi.cbSize = sizeof mi;
    RECT work{0, 0, ScreenWidth(), ScreenHeight()};
    if (GetMonitorInfoW(MonitorFromRect(&r, MONITOR_DEFAULTTONEAREST), &mi))
        work = mi.rcWork;
    else
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    return TRect{work.left, work.top, work.right, work.bottom};
}

bool WinPlatform::GetSpecialFolder(int csidl, std::wstring& path) {
    wchar_t buf[MAX_PATH] = {};
    HRESULT hr = SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, buf);
    if (FAILED(hr)) return false;
    path = buf;
    return true;
}

void WinPlatform::BringApplicationToFront() {
    HWND h = MainWindow();
    if (!h) return;
    if (IsIconic(h)) ShowWindow(h, SW_RESTORE);
    // While a modal window runs, the main window is disabled and cannot take the keyboard: the
    // window that has it keeps it (the modal window, or a system dialog over it), else the last
    // one of the main window's that had it comes forward. Activating the main window instead
    // would make it the window a modal window opened next gives the keyboard back to.
    HWND front = h;
    if (!IsWindowEnabled(h)) {
        auto usable = [](HWND w) { return w && IsWindowVisible(w) && IsWindowEnabled(w); };
        if (HWND active = GetActiveWindow(); usable(active))
            front = active;
        else if (HWND popup = GetLastActivePopup(h); usable(popup))
            front = popup;
    }
    SetForegroundWindow(front);
    BringWindowToTop(front);
}

std::wstring WinPlatform::ProductVersion() {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    DWORD handle = 0;
    DWORD size = GetFileVersionInfoSizeW(path, &handle);
    if (size == 0) throw Exception(L"No version information in " + std::wstring(path));
    std::string data(size, '\0');
    VS_FIXEDFILEINFO* info = nullptr;
    UINT len = 0;
    if (!GetFileVersionInfoW(path, 0, size, data.data()) ||
        !VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&info), &len) || !info)
        throw Exception(L"No version information in " + std::wstring(path));
    wchar_t buf[64];
    swprintf(buf, 64, L"%u.%u.%u.%u", HIWORD(info->dwProductVersionMS), LOWORD(info->dwProductVersionMS),
             HIWORD(info->dwProductVersionLS), LOWORD(info->dwProductVersionLS));
    return buf;
}

std::wstring WinPlatform::ProgramFolder() {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring p = path;
    size_t i = p.find_last_of(L"\\/:");
    return i == std::wstring::npos ? std::wstring() : p.substr(0, i + 1);
}

}  // namespace tk
