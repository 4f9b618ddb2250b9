// The benchmark's memory floor: a window program of the same toolchain and build that shows one
// window and does nothing else. Unless started with --bare, it first loads the system libraries
// Corvane.exe loads and starts what the program starts of them (COM, Winsock, the common controls,
// a shell folder query): what any such program holds under this Wine before its own code counts.
// The libraries are loaded at run time so that --bare holds an empty window alone.
#include <winsock2.h>
#include <windows.h>
#include <commctrl.h>
#include <shlobj.h>

#include <cwchar>
#include <initializer_list>

namespace {

template <class F>
F Procedure(const wchar_t* library, const char* name) {
    HMODULE module = LoadLibraryW(library);
    return module ? reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
}

void StartSystemLibraries() {
    for (const wchar_t* library : {L"oleaut32.dll", L"comdlg32.dll", L"version.dll"}) LoadLibraryW(library);
    if (auto coInitializeEx = Procedure<HRESULT(WINAPI*)(void*, DWORD)>(L"ole32.dll", "CoInitializeEx"))
        coInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    if (auto wsaStartup = Procedure<int(WINAPI*)(WORD, WSADATA*)>(L"ws2_32.dll", "WSAStartup")) {
        WSADATA data;
        wsaStartup(MAKEWORD(2, 2), &data);
    }
    if (auto initCommonControlsEx =
            Procedure<BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*)>(L"comctl32.dll", "InitCommonControlsEx")) {
        INITCOMMONCONTROLSEX icc{sizeof icc, ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
        initCommonControlsEx(&icc);
    }
    if (auto shGetFolderPath =
            Procedure<HRESULT(WINAPI*)(HWND, int, HANDLE, DWORD, wchar_t*)>(L"shell32.dll", "SHGetFolderPathW")) {
        wchar_t path[MAX_PATH];
        shGetFolderPath(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, path);
    }
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int) {
    if (!std::wcsstr(commandLine, L"--bare")) StartSystemLibraries();
    WNDCLASSW wc{};
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = L"CorvaneFloorWindow";
    RegisterClassW(&wc);
    CreateWindowExW(0, wc.lpszClassName, L"Corvane floor", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CW_USEDEFAULT,
                    CW_USEDEFAULT, 640, 480, nullptr, nullptr, instance, nullptr);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return 0;
}
