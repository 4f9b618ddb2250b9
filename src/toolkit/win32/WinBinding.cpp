// The Windows binding's registry of peers (one per control, by control and by window), the window
// procedures of the binding's own classes and of the subclassed system controls, and the public
// functions of WinBinding.h. What each kind of control does is in its peer (peers/); layout, the
// keyboard, the modal loop and the message loop have files of their own.
#include "toolkit/win32/WinBinding.h"

#include <commctrl.h>

#include <algorithm>
#include <cwchar>
#include <map>
#include <memory>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "toolkit/Exceptions.h"
#include "toolkit/Html.h"
#include "toolkit/Platform.h"
#include "toolkit/win32/BindingInternal.h"
#include "toolkit/win32/HtmlPaintWin.h"
#include "toolkit/win32/WinPlatform.h"

namespace tk::win {

namespace detail {

// These class names are registered by RegisterClasses; the application class is only the hidden
// owner window, and the others all use BoundWndProc.
constexpr wchar_t kAppClass[] = L"CorvaneApplication";
const wchar_t kFormClass[] = L"CorvaneForm";
const wchar_t kPanelClass[] = L"CorvanePanel";
const wchar_t kGroupClass[] = L"CorvaneGroupBox";
const wchar_t kToolBarClass[] = L"CorvaneToolBar";
const wchar_t kHtmlClass[] = L"CorvaneHtmlView";

// Also serves as the "already initialised" mark that makes repeated InitBinding calls return at
// once.
HINSTANCE gInstance = nullptr;
HWND gAppWindow = nullptr;
// RunMessageLoop stops when this is set; CreateFormWindows clears it when the main form gets a
// fresh window.
bool gMainFormGone = false;
// Set by the cursor-change hook; while it is true, WM_SETCURSOR in any bound or subclassed window
// shows the hourglass.
bool gWait = false;
void (*gPaintProbe)(const Control&) = nullptr;
int gNextId = 1000;
int gNextOrder = 0;

namespace {
// gPeers owns the peers, keyed by control; gByHandle only points at them, by window. After
// WM_NCDESTROY a peer stays in gPeers with no window and no gByHandle entry.
std::unordered_map<const Control*, std::unique_ptr<WinPeer>> gPeers;
std::unordered_map<HWND, WinPeer*> gByHandle;
}  // namespace

LRESULT CALLBACK BoundWndProc(HWND h, UINT msg, WPARAM wp, LPARAM lp);

// ---- colours, fonts, brushes ------------------------------------------------------------------

HFONT FontFor(const TFont& f) {
    // One font per name, height and bold, created on first use and kept for the program's life;
    // colour is not part of the key because it is set on the DC.
    static std::map<std::tuple<std::wstring, int, bool>, HFONT> cache;
    auto key = std::make_tuple(f.name, f.height, f.bold);
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    LOGFONTW lf{};
    // A negative height asks for that character height rather than the cell height.
    lf.lfHeight = -f.height;
    lf.lfWeight = f.bold ? FW_BOLD : FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfQuality = DEFAULT_QUALITY;
    // Copies at most LF_FACESIZE-1 characters into the zeroed struct, so a longer name is cut but
    // stays terminated.
    wcsncpy(lf.lfFaceName, f.name.c_str(), LF_FACESIZE - 1);
    HFONT h = CreateFontIndirectW(&lf);
    cache.emplace(key, h);
    return h;
}

HBRUSH BrushFor(COLORREF c) {
    // Brushes are kept for the program's life, so the brush returned for a WM_CTLCOLOR message
    // stays valid after the message is answered.
    static std::map<COLORREF, HBRUSH> cache;
    auto it = cache.find(c);
    if (it != cache.end()) return it->second;
    HBRUSH b = CreateSolidBrush(c);
    cache.emplace(c, b);
    return b;
}

// Climbs while ParentFont is set: for a control and a panel that both use their parent's font,
// inside a form, the form's font is used. The climb stops at the root even if ParentFont is set
// there.
const TFont& EffectiveFont(const Control& c) {
    const Control* p = &c;
    while (p->ParentFont() && p->Parent()) p = p->Parent();
    return p->Font();
}

std::wstring WindowText(HWND h) {
    int n = GetWindowTextLengthW(h);
    // One extra character for the terminator; the string is then cut to the count actually copied,
    // which is 0 on failure.
    std::wstring s(static_cast<size_t>(n) + 1, L'\0');
    int got = GetWindowTextW(h, s.data(), n + 1);
    s.resize(static_cast<size_t>(std::max(0, got)));
    return s;
}

// Null when the root of the control tree is not a Form.
Form* FormOf(Control& c) {
    Control* p = &c;
    while (p->Parent()) p = p->Parent();
    return dynamic_cast<Form*>(p);
}

void WakeLoop() {
    // A null window posts to the thread's queue, so a waiting GetMessageW returns and its loop
    // checks its end condition again.
    PostMessageW(nullptr, WM_NULL, 0, 0);
}

WinPeer* PeerOf(HWND h) {
    auto it = gByHandle.find(h);
    return it == gByHandle.end() ? nullptr : it->second;
}

WinPeer* PeerOf(const Control& c) {
    auto it = gPeers.find(&c);
    return it == gPeers.end() ? nullptr : it->second.get();
}

// The control a child window belongs to: itself, the edit inside a combo box, or an up-down.
WinPeer* PeerOfChild(HWND h) {
    // Tries the window, its parent and its grandparent, so the edit inside a combo box, or an
    // up-down, maps to the control that owns it.
    for (int i = 0; h && i < 3; ++i, h = GetParent(h))
        if (WinPeer* p = PeerOf(h)) return p;
    return nullptr;
}

void RegisterWindow(HWND h, WinPeer* p) {
    gByHandle[h] = p;
}

void UnregisterWindow(HWND h) {
    gByHandle.erase(h);
}

void ForgetPeer(const Control& c) {
    gPeers.erase(&c);
}

// ---- creation ---------------------------------------------------------------------------------

void CreateTree(Control& c, HWND parent) {
    // A peer is made once and reused, and a window is made only when it is missing, so a repeated
    // call only fills in what is new; parents are created before their children.
    auto& slot = gPeers[&c];
    if (!slot) slot = MakePeer(c);
    WinPeer* p = slot.get();
    if (!p->hwnd) p->Create(parent);
    c.SetPeer(p);
    for (Control* child : c.Children()) CreateTree(*child, p->hwnd);
}

// ---- notifications from child controls ---------------------------------------------------------

bool HandleChildMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
    switch (msg) {
        case WM_COMMAND: {
            // A zero lParam is a menu or accelerator command, not a child control.
            if (!lp) return false;
            WinPeer* p = PeerOf(reinterpret_cast<HWND>(lp));
            if (!p) return false;
            p->Command(HIWORD(wp));
            result = 0;
            return true;
        }
        case WM_NOTIFY: {
            auto* nm = reinterpret_cast<NMHDR*>(lp);
            WinPeer* p = PeerOf(nm->hwndFrom);
            return p && p->OnNotify(*nm, lp, result);
        }
        case WM_HSCROLL:
        case WM_VSCROLL: {
            if (!lp) return false;
            WinPeer* p = PeerOf(reinterpret_cast<HWND>(lp));
            if (!p) return false;
            p->OnScroll(LOWORD(wp));
            result = 0;
            return true;
        }
        case WM_DRAWITEM: {
            auto* di = reinterpret_cast<DRAWITEMSTRUCT*>(lp);
            // Only owner-drawn buttons are handled; TRUE tells the system the item is drawn.
            if (di->CtlType != ODT_BUTTON) return false;
            WinPeer* p = PeerOf(di->hwndItem);
            if (!p || !p->OnDrawItem(*di)) return false;
            result = TRUE;
            return true;
        }
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORSCROLLBAR: {
            // PeerOfChild lets the edit part of a combo box take the combo's colours.
            WinPeer* p = PeerOfChild(reinterpret_cast<HWND>(lp));
            if (!p) return false;
            HDC dc = reinterpret_cast<HDC>(wp);
            COLORREF bg = ColorToRGB(p->BackColor());
            SetTextColor(dc, ColorToRGB(EffectiveFont(p->ctl).color));
            SetBkColor(dc, bg);
            result = reinterpret_cast<LRESULT>(BrushFor(bg));
            return true;
        }
    }
    return false;
}

// ---- the window procedures -------------------------------------------------------------------

namespace {

// Windows of the binding's own classes (forms, panels, group boxes, tool bars, HTML views).
LRESULT BoundMessage(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    LRESULT result = 0;
    // Checked before the peer lookup, so the hourglass also covers windows that have no peer.
    if (HandleWaitCursor(msg, result)) return result;
    WinPeer* p = PeerOf(h);
    if (!p) return DefWindowProcW(h, msg, wp, lp);
    if (msg == WM_NCDESTROY) {
        // Destroyed by the system (with its parent's window) while the control lives on.
        gByHandle.erase(h);
        p->hwnd = nullptr;
        p->WindowGone(h);
        return DefWindowProcW(h, msg, wp, lp);
    }
    return p->WindowMessage(h, msg, wp, lp);
}

// The system's controls, subclassed.
LRESULT SubclassMessage(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    WinPeer* p = PeerOf(h);
    if (!p || !p->oldProc) return DefWindowProcW(h, msg, wp, lp);
    // Copied first because WM_NCDESTROY clears p->oldProc, while the call at the end still needs
    // it.
    WNDPROC old = p->oldProc;
    LRESULT result = 0;
    if (HandleWaitCursor(msg, result)) return result;
    switch (msg) {
        case WM_SETFOCUS:
            // The form learns which control has the focus; break still lets the system handle the
            // message.
            if (Form* f = FormOf(p->ctl)) f->SetFocus(&p->ctl);
            break;
        case WM_NCDESTROY:
            // Destroyed with its parent's window while the control lives on.
            gByHandle.erase(h);
            p->WindowGone(h);
            // Puts the original procedure back before the system's own WM_NCDESTROY handling runs.
            SetWindowLongPtrW(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(old));
            p->hwnd = nullptr;
            p->oldProc = nullptr;
            break;
        default:
            // The peer looks at the message first; true means it answered and the system procedure
            // is skipped.
            if (p->BeforeSystem(h, msg, wp, lp, result)) return result;
            break;
    }
    return CallWindowProcW(old, h, msg, wp, lp);
}

}  // namespace

// Every message of the binding's windows is handled under a guard of its own (see
// GuardedWindowProc), so a fault while handling or painting one is reported at that level and
// never jumps back past a modal loop that a handler further out is running.
LRESULT CALLBACK BoundWndProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    return GuardedWindowProc(&BoundMessage, h, msg, wp, lp);
}

LRESULT CALLBACK SubclassProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    return GuardedWindowProc(&SubclassMessage, h, msg, wp, lp);
}

LRESULT CALLBACK AppWndProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    return DefWindowProcW(h, msg, wp, lp);
}

void RegisterClasses() {
    // One struct is reused for all classes: the arrow cursor set here holds for each class, only
    // the form class gets the icon, and the last four also repaint fully when resized.
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.hInstance = gInstance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpfnWndProc = &AppWndProc;
    wc.lpszClassName = kAppClass;
    RegisterClassExW(&wc);
    wc.lpfnWndProc = &BoundWndProc;
    wc.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
    wc.lpszClassName = kFormClass;
    RegisterClassExW(&wc);
    wc.hIcon = nullptr;
    wc.style = CS_HREDRAW | CS_VREDRAW;
    for (const wchar_t* name : {kPanelClass, kGroupClass, kToolBarClass, kHtmlClass}) {
        wc.lpszClassName = name;
        RegisterClassExW(&wc);
    }
}

// ---- shared helpers ----------------------------------------------------------------------------

void RunEvent(Control* sender, const std::function<void()>& handler) {
    // An empty handler does nothing; exceptions are written to debug output and not thrown on, so
    // none leaves this function.
    if (!handler) return;
    try {
        Application::Instance().RunHandler(sender, handler);
    } catch (const std::exception& e) {
        GetPlatform().DebugOutput(ExceptionClassName(e) + L": " + ExceptionMessage(e));
    } catch (...) {
        GetPlatform().DebugOutput(L"Exception: unknown exception in an event handler");
    }
}

bool HandleWaitCursor(UINT msg, LRESULT& result) {
    // Only WM_SETCURSOR while the wait cursor is on; TRUE tells the system the cursor is set.
    if (msg != WM_SETCURSOR || !gWait) return false;
    ::SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    result = TRUE;
    return true;
}

}  // namespace detail

// ---- public functions --------------------------------------------------------------------------

using namespace detail;

namespace {
WinPlatform gPlatform;
}  // namespace

void RunSystemCallback(Control* sender, const std::function<void()>& body) {
    detail::RunEvent(sender, body);
}

LRESULT GuardedWindowProc(LRESULT (*body)(HWND, UINT, WPARAM, LPARAM), HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    LRESULT result = 0;
    // If body throws, result keeps 0, which is the answer for a failed message.
    detail::RunEvent(ControlFromHandle(h), [&] { result = body(h, msg, wp, lp); });
    return result;
}

void SetPaintProbeForTests(void (*probe)(const Control&)) {
    gPaintProbe = probe;
}

COLORREF ColorToRGB(TColor c) {
    // clNone maps to the window colour; negative values are system colours whose low byte is the
    // index; any other value keeps its low 24 bits as the RGB value.
    if (c == clNone) return GetSysColor(COLOR_WINDOW);
    if (c < 0) return GetSysColor(c & 0xFF);
    return static_cast<COLORREF>(c) & 0xFFFFFF;
}

void InitBinding() {
    // gInstance set means the binding is already up.
    if (gInstance) return;
    gInstance = GetModuleHandleW(nullptr);
    INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_STANDARD_CLASSES | ICC_UPDOWN_CLASS | ICC_BAR_CLASSES | ICC_WIN95_CLASSES};
    InitCommonControlsEx(&icc);
    RegisterClasses();
    Application& app = Application::Instance();
    gAppWindow = CreateWindowExW(WS_EX_TOOLWINDOW, kAppClass, app.Title().c_str(), WS_POPUP, 0, 0, 0, 0, nullptr,
                                 nullptr, gInstance, nullptr);
    app.runner = &FormRunner();
    // When SetPlatform hands back an earlier platform, that platform is installed again, so
    // gPlatform stays only when none was set before.
    if (Platform* previous = SetPlatform(&gPlatform)) SetPlatform(previous);
    // Sets the cursor at once and records the state for later WM_SETCURSOR messages.
    app.onCursorChange = [](Application::Cursor c) {
        gWait = c == Application::Cursor::HourGlass;
        ::SetCursor(LoadCursorW(nullptr, gWait ? IDC_WAIT : IDC_ARROW));
    };
    detail::InitTimers(gInstance);
}

HWND ApplicationHandle() {
    // Writes the title only when it differs from the window text.
    if (gAppWindow && WindowText(gAppWindow) != Application::Instance().Title())
        SetWindowTextW(gAppWindow, Application::Instance().Title().c_str());
    return gAppWindow;
}

void CreateFormWindows(Form& form) {
    InitBinding();
    ApplicationHandle();
    WinPeer* fp = PeerOf(form);
    // Fresh means the form has no window yet.
    const bool fresh = !fp || !fp->hwnd;
    if (fresh && form.Visible()) {
        // The window starts hidden; the model says so before any peer listens.
        ControlPeer* old = form.Peer();
        form.SetPeer(nullptr);
        form.SetVisible(false);
        form.SetPeer(old);
    }
    // A new main-form window lets RunMessageLoop run again.
    if (fresh && &form == Application::Instance().MainForm()) gMainFormGone = false;
    // Also makes the windows of controls added since the form's windows were made.
    CreateTree(form, nullptr);
    // Breadth-first list of the form and all its descendants; an index is used because push_back
    // can invalidate iterators.
    std::vector<Control*> all{&form};
    for (size_t i = 0; i < all.size(); ++i)
        for (Control* c : all[i]->Children()) all.push_back(c);
    WinPeer* p = PeerOf(form);
    // When the form's window could not be made, nothing further is done.
    if (!p->hwnd) return;
    if (fresh) {
        p->syncing = true;
        RECT c;
        GetClientRect(p->hwnd, &c);
        // GetClientRect's left and top are 0, so right and bottom are the client width and height,
        // e.g. 400x300 becomes SetClientSize(400, 300).
        form.SetClientSize(c.right, c.bottom);
        p->syncing = false;
    }
    // Every peer applies its state first, then the form is laid out, then each container that lays
    // out its own children, parents before children.
    for (Control* c2 : all)
        if (WinPeer* cp = PeerOf(*c2)) cp->Apply();
    LayoutChildren(form);
    for (Control* c2 : all)
        if (WinPeer* cp = PeerOf(*c2); cp && cp->LaysOutChildren()) LayoutChildren(*c2);
}

void DestroyFormWindows(Form& form) {
    std::vector<Control*> all{&form};
    for (size_t i = 0; i < all.size(); ++i)
        for (Control* c : all[i]->Children()) all.push_back(c);
    // Reverse breadth-first order: the deepest controls go first and the form last; each peer is
    // detached, unlinked from its control, then destroyed by the erase.
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        WinPeer* p = PeerOf(**it);
        if (!p) continue;
        p->Detach();
        (*it)->SetPeer(nullptr);
        gPeers.erase(*it);
    }
}

HWND WindowHandle(const Control& c) {
    WinPeer* p = PeerOf(c);
    return p ? p->hwnd : nullptr;
}

Control* ControlFromHandle(HWND h) {
    WinPeer* p = PeerOf(h);
    return p ? &p->ctl : nullptr;
}

HMENU MenuHandle(const Form& form) {
    HWND h = WindowHandle(form);
    return h ? detail::AttachedMenu(h) : nullptr;
}

void SetMenuBarBackground(Form& form, TColor color) {
    if (form.Menu()) form.Menu()->SetBackgroundColor(color);
}

int HtmlViewDocumentHeight(const HtmlView& view, int width) {
    // Measured with the screen's DC, which is released before returning.
    HDC dc = GetDC(nullptr);
    int h = HtmlDocumentHeight(dc, view, width);
    ReleaseDC(nullptr, dc);
    return h;
}

}  // namespace tk::win
