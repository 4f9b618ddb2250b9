#include "toolkit/win32/WinBinding.h"

#include <commctrl.h>

#include <algorithm>
#include <climits>
#include <cwchar>
#include <cwctype>
#include <map>
#include <memory>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "toolkit/Exceptions.h"
#include "toolkit/FaultCleanup.h"
#include "toolkit/Html.h"
#include "toolkit/Platform.h"
#include "toolkit/win32/BindingInternal.h"
#include "toolkit/win32/HtmlPaintWin.h"
#include "toolkit/win32/WinPlatform.h"

namespace tk::win {

namespace detail {

constexpr wchar_t kAppClass[] = L"CorvaneApplication";
constexpr wchar_t kFormClass[] = L"CorvaneForm";
constexpr wchar_t kPanelClass[] = L"CorvanePanel";
constexpr wchar_t kGroupClass[] = L"CorvaneGroupBox";
constexpr wchar_t kToolBarClass[] = L"CorvaneToolBar";
constexpr wchar_t kHtmlClass[] = L"CorvaneHtmlView";

constexpr int kUpDownWidth = 17;
// A spin edit's text margins: the system's margins for the font would leave a five-digit number
// in bold no room in the 45 pixels left of the arrows of a 62-pixel spin edit.
constexpr int kSpinEditMargin = 2;
constexpr int kComboListHeight = 200;
constexpr int kHtmlWheelStep = 48;
constexpr int kHtmlLineStep = 16;

HINSTANCE gInstance = nullptr;
HWND gAppWindow = nullptr;
bool gMainFormGone = false;
bool gWait = false;
void (*gPaintProbe)(const Control&) = nullptr;
int gNextId = 1000;
int gNextOrder = 0;

namespace {
std::unordered_map<const Control*, std::unique_ptr<WinPeer>> gPeers;
std::unordered_map<HWND, WinPeer*> gByHandle;
}  // namespace

LRESULT CALLBACK BoundWndProc(HWND h, UINT msg, WPARAM wp, LPARAM lp);
LRESULT CALLBACK SubclassProc(HWND h, UINT msg, WPARAM wp, LPARAM lp);

// ---- colours, fonts, brushes ------------------------------------------------------------------

HFONT FontFor(const TFont& f) {
    static std::map<std::tuple<std::wstring, int, bool>, HFONT> cache;
    auto key = std::make_tuple(f.name, f.height, f.bold);
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    LOGFONTW lf{};
    lf.lfHeight = -f.height;
    lf.lfWeight = f.bold ? FW_BOLD : FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfQuality = DEFAULT_QUALITY;
    wcsncpy(lf.lfFaceName, f.name.c_str(), LF_FACESIZE - 1);
    HFONT h = CreateFontIndirectW(&lf);
    cache.emplace(key, h);
    return h;
}

HBRUSH BrushFor(COLORREF c) {
    static std::map<COLORREF, HBRUSH> cache;
    auto it = cache.find(c);
    if (it != cache.end()) return it->second;
    HBRUSH b = CreateSolidBrush(c);
    cache.emplace(c, b);
    return b;
}

bool IsEditLike(ControlKind k) {
    return k == ControlKind::Edit || k == ControlKind::StatusLine || k == ControlKind::SpinEdit ||
           k == ControlKind::ComboBox;
}

TColor EffectiveColor(const Control& c) {
    const Control* p = &c;
    while (p->ParentColor() && p->Parent()) p = p->Parent();
    TColor col = p->Color();
    if (col == clBtnFace && IsEditLike(c.Kind()) && p == &c) return static_cast<TColor>(0xFF000000 | COLOR_WINDOW);
    return col;
}

const TFont& EffectiveFont(const Control& c) {
    const Control* p = &c;
    while (p->ParentFont() && p->Parent()) p = p->Parent();
    return p->Font();
}

std::wstring WindowText(HWND h) {
    int n = GetWindowTextLengthW(h);
    std::wstring s(static_cast<size_t>(n) + 1, L'\0');
    int got = GetWindowTextW(h, s.data(), n + 1);
    s.resize(static_cast<size_t>(std::max(0, got)));
    return s;
}

Form* FormOf(Control& c) {
    Control* p = &c;
    while (p->Parent()) p = p->Parent();
    return p->Kind() == ControlKind::Form ? static_cast<Form*>(p) : nullptr;
}

bool Focusable(const Control& c) {
    switch (c.Kind()) {
        case ControlKind::Edit:
        case ControlKind::StatusLine:
        case ControlKind::SpinEdit:
        case ControlKind::ComboBox:
        case ControlKind::CheckBox:
        case ControlKind::RadioButton:
        case ControlKind::ScrollBar:
        case ControlKind::Button:
        case ControlKind::GradientButton:
            return true;
        case ControlKind::HtmlView:
            return static_cast<const HtmlView&>(c).acceptsInput;
        default:
            return false;
    }
}

// A button with a glyph draws itself (the system's push button draws either a picture or a caption).
DWORD PushButtonStyle(const Button& b) {
    if (b.glyph != TButtonGlyph::None) return BS_OWNERDRAW;
    return b.isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
}

// Edits whose text is selected when the focus comes in by Tab.
bool SelectsAllOnEntry(const Control& c) {
    switch (c.Kind()) {
        case ControlKind::Edit:
        case ControlKind::StatusLine:
            return static_cast<const Edit&>(c).autoSelect;
        case ControlKind::SpinEdit:
            return true;
        default:
            return false;
    }
}


void WakeLoop() {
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
    for (int i = 0; h && i < 3; ++i, h = GetParent(h))
        if (WinPeer* p = PeerOf(h)) return p;
    return nullptr;
}

// ---- window styles ----------------------------------------------------------------------------

void FormStyles(const Form& f, DWORD& style, DWORD& ex) {
    TBorderIcons icons = f.BorderIcons();
    style = WS_CLIPCHILDREN;
    ex = WS_EX_CONTROLPARENT;
    if (f.BorderStyle() == TBorderStyle::None) {
        style |= WS_POPUP;
    } else {
        style |= WS_OVERLAPPED | WS_CAPTION;
        if (icons.systemMenu) {
            style |= WS_SYSMENU;
            if (icons.minimize && f.BorderStyle() != TBorderStyle::ToolWindow) style |= WS_MINIMIZEBOX;
            if (icons.maximize && f.BorderStyle() != TBorderStyle::ToolWindow) style |= WS_MAXIMIZEBOX;
        }
        switch (f.BorderStyle()) {
            case TBorderStyle::Sizeable: style |= WS_THICKFRAME; break;
            case TBorderStyle::Dialog: style |= DS_MODALFRAME; ex |= WS_EX_DLGMODALFRAME; break;
            case TBorderStyle::ToolWindow: ex |= WS_EX_TOOLWINDOW; break;
            case TBorderStyle::None: break;
        }
    }
    if (f.Topmost()) ex |= WS_EX_TOPMOST;
    if (Application::Instance().MainForm() == &f) ex |= WS_EX_APPWINDOW;
}

constexpr DWORD kFormStyleMask = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME |
                                 DS_MODALFRAME;
constexpr DWORD kFormExMask = WS_EX_DLGMODALFRAME | WS_EX_TOOLWINDOW | WS_EX_APPWINDOW;

// ---- creation ---------------------------------------------------------------------------------

void CreateTree(Control& c, HWND parent) {
    auto& slot = gPeers[&c];
    if (!slot) slot = std::make_unique<WinPeer>(c);
    WinPeer* p = slot.get();
    if (!p->hwnd) p->Create(parent);
    c.SetPeer(p);
    for (Control* child : c.Children()) CreateTree(*child, p->hwnd);
}

void WinPeer::Create(HWND parent) {
    const ControlKind k = ctl.Kind();
    if (k == ControlKind::Form) {
        Form& f = static_cast<Form&>(ctl);
        DWORD style, ex;
        FormStyles(f, style, ex);
        HWND owner = gAppWindow;
        Form* main = Application::Instance().MainForm();
        if (main && main != &f) {
            if (WinPeer* mp = PeerOf(*main); mp && mp->hwnd) owner = mp->hwnd;
        }
        hwnd = CreateWindowExW(ex, kFormClass, ctl.Caption().c_str(), style, ctl.Left(), ctl.Top(), ctl.Width(),
                               ctl.Height(), owner, nullptr, gInstance, nullptr);
        gByHandle[hwnd] = this;
        return;
    }
    const wchar_t* cls = nullptr;
    DWORD style = WS_CHILD | WS_CLIPSIBLINGS;
    DWORD ex = 0;
    switch (k) {
        case ControlKind::Panel: cls = kPanelClass; style |= WS_CLIPCHILDREN; ex |= WS_EX_CONTROLPARENT; break;
        case ControlKind::GroupBox: cls = kGroupClass; style |= WS_CLIPCHILDREN; ex |= WS_EX_CONTROLPARENT; break;
        case ControlKind::ToolBar: cls = kToolBarClass; break;
        case ControlKind::HtmlView: cls = kHtmlClass; break;
        case ControlKind::Label:
            cls = L"STATIC";
            {
                const auto& label = static_cast<const Label&>(ctl);
                style |= label.alignCenter ? SS_CENTER : label.alignRight ? SS_RIGHT : SS_LEFT;
            }
            break;
        case ControlKind::Edit:
        case ControlKind::StatusLine:
        case ControlKind::SpinEdit:
            cls = L"EDIT";
            style |= ES_AUTOHSCROLL;
            if (k != ControlKind::SpinEdit && static_cast<const Edit&>(ctl).alignRight) style |= ES_RIGHT;
            ex |= WS_EX_CLIENTEDGE;
            break;
        case ControlKind::ComboBox:
            cls = L"COMBOBOX";
            style |= (static_cast<const ComboBox&>(ctl).dropDownList ? CBS_DROPDOWNLIST : CBS_DROPDOWN) |
                     CBS_AUTOHSCROLL | WS_VSCROLL;
            break;
        case ControlKind::CheckBox: cls = L"BUTTON"; style |= BS_CHECKBOX; break;
        case ControlKind::RadioButton: cls = L"BUTTON"; style |= BS_RADIOBUTTON; break;
        case ControlKind::ScrollBar:
            cls = L"SCROLLBAR";
            style |= ctl.Height() >= ctl.Width() ? SBS_VERT : SBS_HORZ;
            break;
        case ControlKind::Button:
            cls = L"BUTTON";
            style |= PushButtonStyle(static_cast<const Button&>(ctl));
            break;
        case ControlKind::GradientButton: cls = L"BUTTON"; style |= BS_OWNERDRAW; break;
        case ControlKind::Form: break;
    }
    const int id = gNextId++;
    hwnd = CreateWindowExW(ex, cls, L"", style, 0, 0, 0, 0, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                           gInstance, nullptr);
    if (!hwnd) return;
    gByHandle[hwnd] = this;
    if (cls != kPanelClass && cls != kGroupClass && cls != kToolBarClass && cls != kHtmlClass) {
        oldProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&SubclassProc)));
    }
    if ((k == ControlKind::Edit || k == ControlKind::StatusLine) && static_cast<const Edit&>(ctl).maxLength > 0)
        SendMessageW(hwnd, EM_LIMITTEXT, static_cast<WPARAM>(static_cast<const Edit&>(ctl).maxLength), 0);
    if (k == ControlKind::SpinEdit) {
        updown = CreateWindowExW(0, UPDOWN_CLASSW, L"", WS_CHILD | UDS_ARROWKEYS | UDS_NOTHOUSANDS, 0, 0, 0, 0, parent,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(gNextId++)), gInstance, nullptr);
        if (updown) {
            gByHandle[updown] = this;
            SendMessageW(updown, UDM_SETBUDDY, reinterpret_cast<WPARAM>(hwnd), 0);
        }
    }
    // Later controls lie above earlier ones, as the program's layouts expect (a frame behind its
    // radio buttons); the tab order does not follow the z-order but the creation order.
    SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    if (updown) SetWindowPos(updown, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void WinPeer::Detach() {
    if (updown) {
        gByHandle.erase(updown);
        DestroyWindow(updown);
        updown = nullptr;
    }
    if (hwnd) {
        gByHandle.erase(hwnd);
        if (oldProc) SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(oldProc));
        oldProc = nullptr;
        HWND h = hwnd;
        hwnd = nullptr;
        if (ctl.Kind() == ControlKind::Form) detail::DetachMenu(h);
        if (tooltip) DestroyWindow(tooltip);
        tooltip = nullptr;
        DestroyWindow(h);
        if (&ctl == Application::Instance().MainForm()) {
            gMainFormGone = true;
            WakeLoop();
        }
    }
}

void WinPeer::Destroyed(Control& c) {
    Detach();
    c.SetPeer(nullptr);
    gPeers.erase(&c);  // deletes this
}

// ---- state to window --------------------------------------------------------------------------

void WinPeer::ApplyBounds() {
    if (ctl.Kind() == ControlKind::Form) return;
    int x = ctl.Left(), y = ctl.Top(), w = std::max(0, ctl.Width()), h = std::max(0, ctl.Height());
    if (ctl.Kind() == ControlKind::SpinEdit && updown) {
        int ew = std::max(0, w - kUpDownWidth);
        SetWindowPos(hwnd, nullptr, x, y, ew, h, SWP_NOZORDER | SWP_NOACTIVATE);
        SetWindowPos(updown, nullptr, x + ew, y, std::min(w, kUpDownWidth), h, SWP_NOZORDER | SWP_NOACTIVATE);
        return;
    }
    if (ctl.Kind() == ControlKind::ComboBox) {
        RECT r;
        GetWindowRect(hwnd, &r);
        POINT pt{r.left, r.top};
        ScreenToClient(GetParent(hwnd), &pt);
        if (pt.x != x || pt.y != y || r.right - r.left != w)
            SetWindowPos(hwnd, nullptr, x, y, w, h + kComboListHeight, SWP_NOZORDER | SWP_NOACTIVATE);
        return;
    }
    RECT r;
    GetWindowRect(hwnd, &r);
    MapWindowPoints(nullptr, GetParent(hwnd), reinterpret_cast<POINT*>(&r), 2);
    if (r.left != x || r.top != y || r.right - r.left != w || r.bottom - r.top != h)
        SetWindowPos(hwnd, nullptr, x, y, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
}

void WinPeer::ApplyHint() {
    if (ctl.Hint() == hint) return;
    hint = ctl.Hint();
    Form* f = FormOf(ctl);
    WinPeer* fp = f ? PeerOf(*f) : nullptr;
    if (!fp || !fp->hwnd) return;
    if (!fp->tooltip) {
        fp->tooltip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                                      CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, fp->hwnd, nullptr,
                                      gInstance, nullptr);
        if (!fp->tooltip) return;
        SendMessageW(fp->tooltip, TTM_SETMAXTIPWIDTH, 0, 400);
        SendMessageW(fp->tooltip, TTM_SETDELAYTIME, TTDT_AUTOPOP, 15000);
    }
    TOOLINFOW ti{};
    ti.cbSize = TTTOOLINFOW_V2_SIZE;
    ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    ti.hwnd = fp->hwnd;
    ti.uId = reinterpret_cast<UINT_PTR>(hwnd);
    SendMessageW(fp->tooltip, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
    if (hint.empty()) return;
    std::wstring text = hint;
    ti.lpszText = text.data();
    SendMessageW(fp->tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
}

void ApplyTreeColours(Control& c) {
    for (Control* child : c.Children())
        if (child->ParentColor() || child->ParentFont()) child->Invalidate();
}

void WinPeer::Apply() {
    if (!hwnd) return;
    if (ctl.Kind() == ControlKind::Form) {
        ApplyForm();
        return;
    }
    syncing = true;
    const ControlKind k = ctl.Kind();

    // Text: what the user sees is what a screen reader reads.
    std::wstring text = ctl.Caption();
    if (k == ControlKind::SpinEdit) text = static_cast<SpinEdit&>(ctl).Text();
    if (k == ControlKind::HtmlView) {
        auto& hv = static_cast<HtmlView&>(ctl);
        if (!htmlValid || hv.Html() != html) {
            html = hv.Html();
            plainText = HtmlToPlainText(html);
            htmlValid = true;
        }
        text = plainText;
    }
    if (!userChange && k != ControlKind::ComboBox && WindowText(hwnd) != text) SetWindowTextW(hwnd, text.c_str());

    ApplyBounds();

    // Font and colours.
    HFONT f = FontFor(EffectiveFont(ctl));
    COLORREF bg = ColorToRGB(EffectiveColor(ctl));
    COLORREF fg = ColorToRGB(EffectiveFont(ctl).color);
    bool restyled = false;
    if (f != font) {
        font = f;
        SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(f), FALSE);
        // A new font brings the system's margins back.
        if (k == ControlKind::SpinEdit)
            SendMessageW(hwnd, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(kSpinEditMargin, kSpinEditMargin));
        restyled = true;
    }
    if (bg != color || fg != fontColor) {
        color = bg;
        fontColor = fg;
        restyled = true;
    }

    switch (k) {
        case ControlKind::Edit:
        case ControlKind::StatusLine: {
            auto& e = static_cast<Edit&>(ctl);
            bool ro = e.ReadOnly();
            if (ro != ((GetWindowLongW(hwnd, GWL_STYLE) & ES_READONLY) != 0)) SendMessageW(hwnd, EM_SETREADONLY, ro, 0);
            if (e.SelChanges() != appliedSelChanges) {
                appliedSelChanges = e.SelChanges();
                if (!userChange) SendMessageW(hwnd, EM_SETSEL, e.SelStart(), e.SelStart() + e.SelLength());
            }
            break;
        }
        case ControlKind::SpinEdit:
            if (updown) {
                auto& se = static_cast<SpinEdit&>(ctl);
                int lo = INT_MIN / 2, hi = INT_MAX / 2;
                if (se.MaxValue() > se.MinValue()) {
                    lo = static_cast<int>(se.MinValue());
                    hi = static_cast<int>(se.MaxValue());
                }
                SendMessageW(updown, UDM_SETRANGE32, static_cast<WPARAM>(lo), hi);
                SendMessageW(updown, UDM_SETPOS32, 0, static_cast<LPARAM>(se.Value()));
            }
            break;
        case ControlKind::CheckBox:
        case ControlKind::RadioButton: {
            WPARAM want = static_cast<CheckBox&>(ctl).Checked() ? BST_CHECKED : BST_UNCHECKED;
            if (static_cast<WPARAM>(SendMessageW(hwnd, BM_GETCHECK, 0, 0)) != want) SendMessageW(hwnd, BM_SETCHECK, want, 0);
            break;
        }
        case ControlKind::ComboBox: {
            auto& cb = static_cast<ComboBox&>(ctl);
            if (!itemsValid || items != cb.Items()) {
                items = cb.Items();
                itemsValid = true;
                SendMessageW(hwnd, CB_RESETCONTENT, 0, 0);
                for (const auto& s : items) SendMessageW(hwnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s.c_str()));
            }
            if (cb.dropDownWidth > 0) SendMessageW(hwnd, CB_SETDROPPEDWIDTH, static_cast<WPARAM>(cb.dropDownWidth), 0);
            if (!userChange) {
                if (static_cast<int>(SendMessageW(hwnd, CB_GETCURSEL, 0, 0)) != cb.ItemIndex())
                    SendMessageW(hwnd, CB_SETCURSEL, static_cast<WPARAM>(cb.ItemIndex()), 0);
                if (WindowText(hwnd) != cb.Text()) SetWindowTextW(hwnd, cb.Text().c_str());
            }
            break;
        }
        case ControlKind::ScrollBar: {
            auto& sb = static_cast<ScrollBar&>(ctl);
            SCROLLINFO si{};
            si.cbSize = sizeof(si);
            si.fMask = SIF_RANGE | SIF_POS | SIF_DISABLENOSCROLL;
            si.nMin = sb.Min();
            si.nMax = sb.Max();
            si.nPos = sb.Position();
            SetScrollInfo(hwnd, SB_CTL, &si, TRUE);
            break;
        }
        case ControlKind::Button: {
            DWORD want = PushButtonStyle(static_cast<Button&>(ctl));
            if ((GetWindowLongW(hwnd, GWL_STYLE) & 0x0F) != want) SendMessageW(hwnd, BM_SETSTYLE, want, TRUE);
            break;
        }
        default: break;
    }

    // Tab stop bit (the binding's own Tab handling reads the control, screen readers the bit).
    LONG style = GetWindowLongW(hwnd, GWL_STYLE);
    LONG wantTab = ctl.TabStop() && Focusable(ctl) ? WS_TABSTOP : 0;
    if ((style & WS_TABSTOP) != wantTab) SetWindowLongW(hwnd, GWL_STYLE, (style & ~WS_TABSTOP) | wantTab);

    if (IsWindowEnabled(hwnd) != static_cast<BOOL>(ctl.Enabled())) {
        EnableWindow(hwnd, ctl.Enabled());
        if (updown) EnableWindow(updown, ctl.Enabled());
    }
    bool vis = ctl.Visible();
    if (static_cast<bool>(GetWindowLongW(hwnd, GWL_STYLE) & WS_VISIBLE) != vis) {
        ShowWindow(hwnd, vis ? SW_SHOWNA : SW_HIDE);
        if (updown) ShowWindow(updown, vis ? SW_SHOWNA : SW_HIDE);
    }
    ApplyHint();
    syncing = false;

    // Z-order: BringToFront moved the control to the end of its parent's children.
    Control* parent = ctl.Parent();
    if (parent && !parent->Children().empty() && parent->Children().back() == &ctl) {
        HWND above = GetWindow(hwnd, GW_HWNDPREV);
        if (above && above != updown && PeerOf(above) && PeerOf(above) != this)
            SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    if (restyled || k == ControlKind::HtmlView || k == ControlKind::GroupBox || k == ControlKind::GradientButton)
        InvalidateRect(hwnd, nullptr, TRUE);
    if (restyled) ApplyTreeColours(ctl);
    // Alignment: the parent lays out its aligned children again when one of them changes.
    if (parent && (ctl.Align() != align || (ctl.Align() != TAlign::None && visible != vis))) {
        align = ctl.Align();
        visible = vis;
        LayoutChildren(*parent);
    }
    visible = vis;
}

void WinPeer::ApplyForm() {
    Form& f = static_cast<Form&>(ctl);
    syncing = true;
    if (WindowText(hwnd) != f.Caption()) SetWindowTextW(hwnd, f.Caption().c_str());

    DWORD style, ex;
    FormStyles(f, style, ex);
    DWORD curStyle = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE));
    DWORD curEx = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_EXSTYLE));
    bool frameChanged = false;
    if ((curStyle & kFormStyleMask) != (style & kFormStyleMask)) {
        SetWindowLongW(hwnd, GWL_STYLE, static_cast<LONG>((curStyle & ~kFormStyleMask) | (style & kFormStyleMask)));
        frameChanged = true;
    }
    if ((curEx & kFormExMask) != (ex & kFormExMask)) {
        SetWindowLongW(hwnd, GWL_EXSTYLE, static_cast<LONG>((curEx & ~kFormExMask) | (ex & kFormExMask)));
        frameChanged = true;
    }
    if (frameChanged)
        SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    if (static_cast<bool>(curEx & WS_EX_TOPMOST) != f.Topmost())
        SetWindowPos(hwnd, f.Topmost() ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);

    if (!IsIconic(hwnd) && !IsZoomed(hwnd)) {
        RECT r;
        GetWindowRect(hwnd, &r);
        if (r.left != f.Left() || r.top != f.Top() || r.right - r.left != f.Width() || r.bottom - r.top != f.Height())
            SetWindowPos(hwnd, nullptr, f.Left(), f.Top(), f.Width(), f.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (detail::AttachedMainMenu(hwnd) != f.Menu()) {
        if (f.Menu())
            detail::AttachMenu(f, hwnd);
        else
            detail::DetachMenu(hwnd);
    }
    COLORREF bg = ColorToRGB(EffectiveColor(f));
    HFONT fnt = FontFor(EffectiveFont(f));
    COLORREF fg = ColorToRGB(f.Font().color);
    if (bg != color || fnt != font || fg != fontColor) {
        color = bg;
        font = fnt;
        fontColor = fg;
        InvalidateRect(hwnd, nullptr, TRUE);
        ApplyTreeColours(f);
    }
    if (IsWindowEnabled(hwnd) != static_cast<BOOL>(f.Enabled())) EnableWindow(hwnd, f.Enabled());
    syncing = false;

    const bool vis = f.Visible();
    const bool winVis = IsWindowVisible(hwnd) != FALSE;
    if (vis && !winVis && !inShow) {
        // onShow runs before the window appears, as the program's start-up expects.
        inShow = true;
        RunEvent(&f, [&f] { f.DoShow(); });
        inShow = false;
        if (!hwnd || !f.Visible()) return;
        ShowWindow(hwnd, SW_SHOW);
        SetForegroundWindow(hwnd);
        FocusFirst(f);
    } else if (!vis && winVis) {
        ShowWindow(hwnd, SW_HIDE);
    }
}


// ---- notifications from child controls ---------------------------------------------------------

void SpinEditCommit(WinPeer& p) {
    auto& se = static_cast<SpinEdit&>(p.ctl);
    std::wstring t = WindowText(p.hwnd);
    wchar_t* end = nullptr;
    long v = std::wcstol(t.c_str(), &end, 10);
    bool number = !t.empty() && end && *end == 0;
    if (number) RunEvent(&se, [&] { se.SetValue(static_cast<double>(v)); });
    p.Apply();
    // Text that was wider than the edit while typing leaves it scrolled sideways; without the
    // focus the number shows from its first digit.
    if (p.hwnd && GetFocus() != p.hwnd) {
        SendMessageW(p.hwnd, EM_SETSEL, 0, 0);
        SendMessageW(p.hwnd, EM_SCROLLCARET, 0, 0);
    }
}

void OnCommand(WinPeer& p, int code) {
    if (p.syncing) return;
    Control& c = p.ctl;
    switch (c.Kind()) {
        case ControlKind::Button:
        case ControlKind::GradientButton:
            if (code == BN_CLICKED) ClickButton(static_cast<Button&>(c));
            break;
        case ControlKind::CheckBox:
            if (code == BN_CLICKED) {
                auto& cb = static_cast<CheckBox&>(c);
                RunEvent(&cb, [&cb] { cb.SetChecked(!cb.Checked()); });
            }
            break;
        case ControlKind::RadioButton:
            if (code == BN_CLICKED) {
                auto& rb = static_cast<RadioButton&>(c);
                RunEvent(&rb, [&rb] { rb.SetChecked(true); });
            }
            break;
        case ControlKind::Edit:
        case ControlKind::StatusLine:
            if (code == EN_CHANGE) {
                auto& e = static_cast<Edit&>(c);
                std::wstring t = WindowText(p.hwnd);
                p.userChange = true;
                RunEvent(&e, [&] { e.SetText(t); });
                p.userChange = false;
            }
            break;
        case ControlKind::SpinEdit:
            if (code == EN_CHANGE) {
                // Typing is taken while it is a number within range; anything else waits for the
                // focus to leave, when it is clamped or put back.
                auto& se = static_cast<SpinEdit&>(c);
                std::wstring t = WindowText(p.hwnd);
                wchar_t* end = nullptr;
                long v = std::wcstol(t.c_str(), &end, 10);
                bool ranged = se.MaxValue() > se.MinValue();
                if (!t.empty() && end && *end == 0 && (!ranged || (v >= se.MinValue() && v <= se.MaxValue()))) {
                    p.userChange = true;
                    RunEvent(&se, [&] { se.SetValue(static_cast<double>(v)); });
                    p.userChange = false;
                }
            } else if (code == EN_KILLFOCUS) {
                SpinEditCommit(p);
            }
            break;
        case ControlKind::ComboBox: {
            auto& cb = static_cast<ComboBox&>(c);
            if (code == CBN_SELCHANGE) {
                int i = static_cast<int>(SendMessageW(p.hwnd, CB_GETCURSEL, 0, 0));
                p.userChange = true;
                RunEvent(&cb, [&] { cb.UserSelect(i); });
                p.userChange = false;
            } else if (code == CBN_EDITCHANGE) {
                std::wstring t = WindowText(p.hwnd);
                p.userChange = true;
                RunEvent(&cb, [&] { cb.UserType(t); });
                p.userChange = false;
            } else if (code == CBN_KILLFOCUS) {
                // The combo box's edit keeps its selection visible (it is made with ES_NOHIDESEL), so
                // the text selected when the focus came in would stay painted as selected.
                COMBOBOXINFO ci{};
                ci.cbSize = sizeof(ci);
                if (GetComboBoxInfo(p.hwnd, &ci) && ci.hwndItem) SendMessageW(ci.hwndItem, EM_SETSEL, static_cast<WPARAM>(-1), 0);
            }
            break;
        }
        default: break;
    }
}

void OnScroll(WinPeer& p, int code) {
    if (p.ctl.Kind() != ControlKind::ScrollBar) return;
    auto& sb = static_cast<ScrollBar&>(p.ctl);
    int pos = sb.Position();
    switch (code) {
        case SB_LINEUP: pos -= sb.smallChange; break;
        case SB_LINEDOWN: pos += sb.smallChange; break;
        case SB_PAGEUP: pos -= sb.largeChange; break;
        case SB_PAGEDOWN: pos += sb.largeChange; break;
        case SB_TOP: pos = sb.Min(); break;
        case SB_BOTTOM: pos = sb.Max(); break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: {
            SCROLLINFO si{};
            si.cbSize = sizeof(si);
            si.fMask = SIF_TRACKPOS;
            GetScrollInfo(p.hwnd, SB_CTL, &si);
            pos = si.nTrackPos;
            break;
        }
        default: return;
    }
    RunEvent(&sb, [&] { sb.SetPosition(pos); });
}

void DrawPrinter(HDC dc, int x, int y, COLORREF c) {
    HBRUSH b = BrushFor(c);
    RECT paper{x + 4, y, x + 12, y + 5};
    FrameRect(dc, &paper, b);
    RECT body{x, y + 5, x + 16, y + 12};
    FillRect(dc, &body, b);
    RECT out{x + 4, y + 12, x + 12, y + 16};
    FrameRect(dc, &out, b);
}

void Gradient(HDC dc, const RECT& r, COLORREF from, COLORREF to) {
    int h = std::max(1L, r.bottom - r.top);
    for (int y = 0; y < h; ++y) {
        auto mix = [&](int a, int b) { return a + (b - a) * y / std::max(1, h - 1); };
        COLORREF c = RGB(mix(GetRValue(from), GetRValue(to)), mix(GetGValue(from), GetGValue(to)),
                         mix(GetBValue(from), GetBValue(to)));
        RECT line{r.left, r.top + y, r.right, r.top + y + 1};
        FillRect(dc, &line, BrushFor(c));
    }
}

constexpr int kGlyphSize = 16;
constexpr int kGlyphGap = 4;

void DrawGlyph(HDC dc, TButtonGlyph glyph, int x, int y, bool enabled) {
    if (glyph != TButtonGlyph::OK) return;
    HPEN pen = CreatePen(PS_SOLID, 3, enabled ? RGB(0, 128, 0) : GetSysColor(COLOR_GRAYTEXT));
    HGDIOBJ old = SelectObject(dc, pen);
    const POINT tick[] = {{x + 2, y + 8}, {x + 6, y + 12}, {x + 13, y + 3}};
    Polyline(dc, tick, 3);
    SelectObject(dc, old);
    DeleteObject(pen);
}

// A push button as the system draws one, with its glyph and caption centred together.
void DrawGlyphButton(WinPeer& p, const DRAWITEMSTRUCT& di) {
    auto& b = static_cast<Button&>(p.ctl);
    if (gPaintProbe) gPaintProbe(b);
    const bool enabled = b.Enabled() && !(di.itemState & ODS_DISABLED);
    const bool pushed = (di.itemState & ODS_SELECTED) != 0;
    RECT r = di.rcItem;
    if (b.isDefault && enabled) {
        FrameRect(di.hDC, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        InflateRect(&r, -1, -1);
    }
    DrawFrameControl(di.hDC, &r, DFC_BUTTON, DFCS_BUTTONPUSH | (pushed ? DFCS_PUSHED : 0) | (enabled ? 0 : DFCS_INACTIVE));

    HGDIOBJ oldFont = SelectObject(di.hDC, FontFor(EffectiveFont(b)));
    const std::wstring& cap = b.Caption();
    SIZE text{};
    GetTextExtentPoint32W(di.hDC, cap.c_str(), static_cast<int>(cap.size()), &text);
    const int shift = pushed ? 1 : 0;
    int x = r.left + std::max<int>(0, (r.right - r.left - kGlyphSize - kGlyphGap - static_cast<int>(text.cx)) / 2) + shift;
    DrawGlyph(di.hDC, b.glyph, x, (r.top + r.bottom - kGlyphSize) / 2 + shift, enabled);
    x += kGlyphSize + kGlyphGap;
    const int y = (r.top + r.bottom - static_cast<int>(text.cy)) / 2 + shift;
    SetBkMode(di.hDC, TRANSPARENT);
    SetTextColor(di.hDC, GetSysColor(COLOR_BTNTEXT));
    DrawStateW(di.hDC, nullptr, nullptr, reinterpret_cast<LPARAM>(cap.c_str()), static_cast<WPARAM>(cap.size()), x, y,
               0, 0, DST_TEXT | (enabled ? DSS_NORMAL : DSS_DISABLED));
    SelectObject(di.hDC, oldFont);
    if (di.itemState & ODS_FOCUS) {
        RECT fr = r;
        InflateRect(&fr, -3, -3);
        DrawFocusRect(di.hDC, &fr);
    }
}

void DrawGradientButton(WinPeer& p, const DRAWITEMSTRUCT& di) {
    auto& gb = static_cast<GradientButton&>(p.ctl);
    if (gPaintProbe) gPaintProbe(gb);
    const GradientButton::State* st = &gb.normal;
    if (!gb.Enabled() || (di.itemState & ODS_DISABLED))
        st = &gb.disabled;
    else if (di.itemState & ODS_SELECTED)
        st = &gb.down;
    else if (p.hot)
        st = &gb.hot;
    RECT r = di.rcItem;
    COLORREF from = ColorToRGB(st->fromColor), to = ColorToRGB(st->toColor);
    if (st->balanceReversed) std::swap(from, to);
    Gradient(di.hDC, r, from, to);
    HPEN hi = CreatePen(PS_SOLID, 1, ColorToRGB(st->borderHighlight));
    HPEN sh = CreatePen(PS_SOLID, 1, ColorToRGB(st->borderShadow));
    HGDIOBJ old = SelectObject(di.hDC, hi);
    MoveToEx(di.hDC, r.left, r.bottom - 1, nullptr);
    LineTo(di.hDC, r.left, r.top);
    LineTo(di.hDC, r.right - 1, r.top);
    SelectObject(di.hDC, sh);
    LineTo(di.hDC, r.right - 1, r.bottom - 1);
    LineTo(di.hDC, r.left, r.bottom - 1);
    SelectObject(di.hDC, old);
    DeleteObject(hi);
    DeleteObject(sh);

    RECT text = r;
    const TFont& f = EffectiveFont(gb);
    COLORREF fg = ColorToRGB(f.color);
    if (gb.showPrinterIcon) {
        DrawPrinter(di.hDC, r.left + 4, r.top + (r.bottom - r.top - 16) / 2, fg);
        text.left += 22;
    }
    HGDIOBJ oldFont = SelectObject(di.hDC, FontFor(f));
    SetBkMode(di.hDC, TRANSPARENT);
    SetTextColor(di.hDC, fg);
    std::wstring cap = gb.Caption();
    DrawTextW(di.hDC, cap.c_str(), static_cast<int>(cap.size()), &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    SelectObject(di.hDC, oldFont);
    if (di.itemState & ODS_FOCUS) {
        RECT fr = r;
        InflateRect(&fr, -3, -3);
        DrawFocusRect(di.hDC, &fr);
    }
}

// Messages a container receives about its child controls. True when handled.
bool HandleChildMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
    switch (msg) {
        case WM_COMMAND: {
            if (!lp) return false;
            WinPeer* p = PeerOf(reinterpret_cast<HWND>(lp));
            if (!p) return false;
            OnCommand(*p, HIWORD(wp));
            result = 0;
            return true;
        }
        case WM_NOTIFY: {
            auto* nm = reinterpret_cast<NMHDR*>(lp);
            WinPeer* p = PeerOf(nm->hwndFrom);
            if (!p || nm->hwndFrom != p->updown || nm->code != static_cast<UINT>(UDN_DELTAPOS)) return false;
            auto* ud = reinterpret_cast<NMUPDOWN*>(lp);
            auto& se = static_cast<SpinEdit&>(p->ctl);
            double v = se.Value() + ud->iDelta;
            if (p->ctl.Enabled()) RunEvent(&se, [&] { se.SetValue(v); });
            result = 1;  // the up-down keeps no position of its own
            return true;
        }
        case WM_HSCROLL:
        case WM_VSCROLL: {
            if (!lp) return false;
            WinPeer* p = PeerOf(reinterpret_cast<HWND>(lp));
            if (!p) return false;
            OnScroll(*p, LOWORD(wp));
            result = 0;
            return true;
        }
        case WM_DRAWITEM: {
            auto* di = reinterpret_cast<DRAWITEMSTRUCT*>(lp);
            if (di->CtlType != ODT_BUTTON) return false;
            WinPeer* p = PeerOf(di->hwndItem);
            if (!p) return false;
            if (p->ctl.Kind() == ControlKind::GradientButton)
                DrawGradientButton(*p, *di);
            else if (p->ctl.Kind() == ControlKind::Button)
                DrawGlyphButton(*p, *di);
            else
                return false;
            result = TRUE;
            return true;
        }
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORSCROLLBAR: {
            WinPeer* p = PeerOfChild(reinterpret_cast<HWND>(lp));
            if (!p) return false;
            HDC dc = reinterpret_cast<HDC>(wp);
            COLORREF bg = ColorToRGB(EffectiveColor(p->ctl));
            SetTextColor(dc, ColorToRGB(EffectiveFont(p->ctl).color));
            SetBkColor(dc, bg);
            result = reinterpret_cast<LRESULT>(BrushFor(bg));
            return true;
        }
    }
    return false;
}

// ---- painting of the binding's own window classes --------------------------------------------

void PaintBackground(WinPeer& p, HDC dc) {
    RECT r;
    GetClientRect(p.hwnd, &r);
    FillRect(dc, &r, BrushFor(ColorToRGB(EffectiveColor(p.ctl))));
}

void PaintGroupBox(WinPeer& p, HDC dc) {
    if (gPaintProbe) gPaintProbe(p.ctl);
    RECT r;
    GetClientRect(p.hwnd, &r);
    FillRect(dc, &r, BrushFor(ColorToRGB(EffectiveColor(p.ctl))));
    const TFont& f = EffectiveFont(p.ctl);
    HGDIOBJ old = SelectObject(dc, FontFor(f));
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    RECT frame = r;
    frame.top += tm.tmHeight / 2;
    DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
    const std::wstring& cap = p.ctl.Caption();
    if (!cap.empty()) {
        RECT tr{8, 0, r.right - 8, tm.tmHeight};
        DrawTextW(dc, cap.c_str(), static_cast<int>(cap.size()), &tr, DT_SINGLELINE | DT_CALCRECT);
        RECT back{tr.left - 1, tr.top, tr.right + 1, tr.bottom};
        FillRect(dc, &back, BrushFor(ColorToRGB(EffectiveColor(p.ctl))));
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, ColorToRGB(f.color));
        DrawTextW(dc, cap.c_str(), static_cast<int>(cap.size()), &tr, DT_SINGLELINE);
    }
    SelectObject(dc, old);
}

void PaintHtml(WinPeer& p, HDC dc) {
    RECT r;
    GetClientRect(p.hwnd, &r);
    int w = r.right, h = r.bottom;
    if (w <= 0 || h <= 0) return;
    HDC mem = CreateCompatibleDC(dc);
    HBITMAP bmp = CreateCompatibleBitmap(dc, w, h);
    HGDIOBJ old = SelectObject(mem, bmp);
    FaultCleanup release([&] {
        SelectObject(mem, old);
        DeleteObject(bmp);
        DeleteDC(mem);
    });
    auto& hv = static_cast<HtmlView&>(p.ctl);
    if (gPaintProbe) gPaintProbe(hv);
    HtmlPaint(mem, r, hv);
    if (hv.borderWhenFocused && GetFocus() == p.hwnd) FrameRect(mem, &r, BrushFor(RGB(0, 0, 0)));
    BitBlt(dc, 0, 0, w, h, mem, 0, 0, SRCCOPY);
}

void HtmlScrollBy(WinPeer& p, int dy) {
    auto& hv = static_cast<HtmlView&>(p.ctl);
    RECT r;
    GetClientRect(p.hwnd, &r);
    int maxOffset = std::max<int>(0, HtmlViewDocumentHeight(hv, r.right) - r.bottom);
    int y = std::clamp(hv.ScrollOffset() + dy, 0, maxOffset);
    if (y != hv.ScrollOffset()) RunEvent(&hv, [&] { hv.ScrollTo(y); });
}

// ---- the form's own messages ------------------------------------------------------------------

void SyncFormBounds(WinPeer& p) {
    Form& f = static_cast<Form&>(p.ctl);
    RECT c;
    GetClientRect(p.hwnd, &c);
    if (!IsIconic(p.hwnd)) f.SetClientSize(c.right, c.bottom);
    if (IsIconic(p.hwnd) || IsZoomed(p.hwnd)) return;
    RECT r;
    GetWindowRect(p.hwnd, &r);
    p.syncing = true;
    f.SetBounds(r.left, r.top, r.right - r.left, r.bottom - r.top);
    p.syncing = false;
}

LRESULT FormMessage(WinPeer& p, HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    Form& f = static_cast<Form&>(p.ctl);
    LRESULT result = 0;
    if (detail::HandleMenuMessage(h, msg, wp, lp, result)) return result;
    if (HandleChildMessage(msg, wp, lp, result)) return result;
    switch (msg) {
        case WM_CLOSE:
            RunEvent(&f, [&f] { DoClose(f); });
            return 0;
        case WM_ERASEBKGND:
            PaintBackground(p, reinterpret_cast<HDC>(wp));
            return 1;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            BeginPaint(h, &ps);
            EndPaint(h, &ps);
            if (f.onPaint) RunEvent(&f, f.onPaint);
            return 0;
        }
        case WM_SIZE:
            if (wp != SIZE_MINIMIZED) {
                SyncFormBounds(p);
                LayoutChildren(f);
                if (f.onResize) RunEvent(&f, f.onResize);
            }
            return 0;
        case WM_MOVE:
            SyncFormBounds(p);
            if (f.messages.onMove) RunEvent(&f, f.messages.onMove);
            return 0;
        case WM_NCLBUTTONDOWN: {
            if (f.messages.onNcLButtonDown) {
                int hit = static_cast<int>(wp);
                RunEvent(&f, [&] { f.messages.onNcLButtonDown(hit); });
            }
            break;
        }
        case WM_GETMINMAXINFO: {
            if (f.messages.onGetMinMaxInfo) {
                auto* mm = reinterpret_cast<MINMAXINFO*>(lp);
                int minW = mm->ptMinTrackSize.x, minH = mm->ptMinTrackSize.y;
                int maxW = mm->ptMaxTrackSize.x, maxH = mm->ptMaxTrackSize.y;
                RunEvent(&f, [&] { f.messages.onGetMinMaxInfo(minW, minH, maxW, maxH); });
                mm->ptMinTrackSize = POINT{minW, minH};
                mm->ptMaxTrackSize = POINT{maxW, maxH};
                return 0;
            }
            break;
        }
        case WM_ENTERSIZEMOVE:
            if (f.messages.onEnterSizeMove) RunEvent(&f, f.messages.onEnterSizeMove);
            return 0;
        case WM_EXITSIZEMOVE:
            SyncFormBounds(p);
            if (f.messages.onExitSizeMove) RunEvent(&f, f.messages.onExitSizeMove);
            return 0;
        case WM_ACTIVATE:
            if (LOWORD(wp) == WA_INACTIVE) {
                HWND focus = GetFocus();
                if (focus && IsChild(h, focus)) p.savedFocus = focus;
            } else if (!HIWORD(wp)) {
                if (p.savedFocus && IsWindow(p.savedFocus) && IsChild(h, p.savedFocus) && IsWindowVisible(p.savedFocus)) {
                    SetFocus(p.savedFocus);
                    return 0;
                }
            }
            break;
    }
    return DefWindowProcW(h, msg, wp, lp);
}

LRESULT BoundMessage(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    LRESULT result = 0;
    if (detail::HandleWaitCursor(msg, result)) return result;
    WinPeer* p = PeerOf(h);
    if (!p) return DefWindowProcW(h, msg, wp, lp);
    if (msg == WM_NCDESTROY) {
        // Destroyed by the system (with its parent's window) while the control lives on.
        gByHandle.erase(h);
        p->hwnd = nullptr;
        if (p->ctl.Kind() == ControlKind::Form) {
            detail::DetachMenu(h);
            p->tooltip = nullptr;  // owned by the form's window, gone with it
            if (&p->ctl == Application::Instance().MainForm()) {
                gMainFormGone = true;
                WakeLoop();
            }
        }
        return DefWindowProcW(h, msg, wp, lp);
    }
    if (p->ctl.Kind() == ControlKind::Form) return FormMessage(*p, h, msg, wp, lp);
    if (HandleChildMessage(msg, wp, lp, result)) return result;
    const ControlKind k = p->ctl.Kind();
    switch (msg) {
        case WM_ERASEBKGND:
            // The HTML view and the group box paint their whole client area in WM_PAINT.
            if (k != ControlKind::HtmlView && k != ControlKind::GroupBox) PaintBackground(*p, reinterpret_cast<HDC>(wp));
            return 1;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(h, &ps);
            FaultCleanup endPaint([&] { EndPaint(h, &ps); });
            if (k == ControlKind::HtmlView) PaintHtml(*p, dc);
            if (k == ControlKind::GroupBox) PaintGroupBox(*p, dc);
            return 0;
        }
        case WM_SIZE:
            if (k == ControlKind::Panel || k == ControlKind::GroupBox) LayoutChildren(p->ctl);
            return 0;
        case WM_MOUSEMOVE:
            if (k == ControlKind::ToolBar && !p->tracking) {
                p->tracking = true;
                TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE, h, 0};
                TrackMouseEvent(&tme);
                auto& tb = static_cast<ToolBar&>(p->ctl);
                if (tb.onMouseEnter) RunEvent(&tb, tb.onMouseEnter);
                return 0;
            }
            break;
        case WM_MOUSELEAVE:
            p->tracking = false;
            return 0;
        case WM_LBUTTONDOWN:
            if (k == ControlKind::HtmlView && static_cast<HtmlView&>(p->ctl).acceptsInput) SetFocus(h);
            return 0;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            if (k == ControlKind::HtmlView) InvalidateRect(h, nullptr, FALSE);
            if (msg == WM_SETFOCUS)
                if (Form* f = FormOf(p->ctl)) f->SetFocus(&p->ctl);
            return 0;
        case WM_GETDLGCODE:
            return k == ControlKind::HtmlView ? DLGC_WANTARROWS : 0;
        case WM_MOUSEWHEEL:
            if (k == ControlKind::HtmlView) {
                if (static_cast<HtmlView&>(p->ctl).acceptsInput)
                    HtmlScrollBy(*p, -GET_WHEEL_DELTA_WPARAM(wp) * kHtmlWheelStep / WHEEL_DELTA);
                return 0;
            }
            break;
        case WM_KEYDOWN:
            if (k == ControlKind::HtmlView && static_cast<HtmlView&>(p->ctl).acceptsInput) {
                RECT r;
                GetClientRect(h, &r);
                switch (wp) {
                    case VK_UP: HtmlScrollBy(*p, -kHtmlLineStep); break;
                    case VK_DOWN: HtmlScrollBy(*p, kHtmlLineStep); break;
                    case VK_PRIOR: HtmlScrollBy(*p, -r.bottom); break;
                    case VK_NEXT: HtmlScrollBy(*p, r.bottom); break;
                    case VK_HOME: HtmlScrollBy(*p, INT_MIN / 2); break;
                    case VK_END: HtmlScrollBy(*p, INT_MAX / 2); break;
                }
                return 0;
            }
            break;
    }
    return DefWindowProcW(h, msg, wp, lp);
}

LRESULT SubclassMessage(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    WinPeer* p = PeerOf(h);
    if (!p || !p->oldProc) return DefWindowProcW(h, msg, wp, lp);
    WNDPROC old = p->oldProc;
    LRESULT result = 0;
    if (detail::HandleWaitCursor(msg, result)) return result;
    switch (msg) {
        case WM_SETFOCUS:
            if (Form* f = FormOf(p->ctl)) f->SetFocus(&p->ctl);
            break;
        case WM_CHAR:
            if (p->ctl.Kind() == ControlKind::Edit) {
                auto& e = static_cast<Edit&>(p->ctl);
                if (e.onKeyPress) {
                    // The handler sees the selection the user made (Ctrl+C asks for it).
                    DWORD selFrom = 0, selTo = 0;
                    SendMessageW(h, EM_GETSEL, reinterpret_cast<WPARAM>(&selFrom), reinterpret_cast<LPARAM>(&selTo));
                    p->userChange = true;
                    e.SetSel(static_cast<int>(selFrom), static_cast<int>(selTo) - static_cast<int>(selFrom));
                    p->userChange = false;
                    wchar_t key = static_cast<wchar_t>(wp);
                    bool keep = true;
                    RunEvent(&e, [&] { keep = e.onKeyPress(key); });
                    if (!keep || key == 0) return 0;
                    wp = key;
                }
            }
            break;
        case WM_MOUSEMOVE:
            if (p->ctl.Kind() == ControlKind::GradientButton && !p->tracking) {
                p->tracking = true;
                p->hot = true;
                TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE, h, 0};
                TrackMouseEvent(&tme);
                InvalidateRect(h, nullptr, FALSE);
            }
            break;
        case WM_MOUSELEAVE:
            if (p->ctl.Kind() == ControlKind::GradientButton) {
                p->tracking = false;
                p->hot = false;
                InvalidateRect(h, nullptr, FALSE);
            }
            break;
        case WM_NCDESTROY:
            // Destroyed with its parent's window while the control lives on.
            gByHandle.erase(h);
            if (p->updown) gByHandle.erase(p->updown);
            SetWindowLongPtrW(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(old));
            p->hwnd = nullptr;
            p->updown = nullptr;
            p->oldProc = nullptr;
            break;
    }
    return CallWindowProcW(old, h, msg, wp, lp);
}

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
    detail::RunEvent(ControlFromHandle(h), [&] { result = body(h, msg, wp, lp); });
    return result;
}

void SetPaintProbeForTests(void (*probe)(const Control&)) {
    gPaintProbe = probe;
}

COLORREF ColorToRGB(TColor c) {
    if (c == clNone) return GetSysColor(COLOR_WINDOW);
    if (c < 0) return GetSysColor(c & 0xFF);
    return static_cast<COLORREF>(c) & 0xFFFFFF;
}

void InitBinding() {
    if (gInstance) return;
    gInstance = GetModuleHandleW(nullptr);
    INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_STANDARD_CLASSES | ICC_UPDOWN_CLASS | ICC_BAR_CLASSES | ICC_WIN95_CLASSES};
    InitCommonControlsEx(&icc);
    RegisterClasses();
    Application& app = Application::Instance();
    gAppWindow = CreateWindowExW(WS_EX_TOOLWINDOW, kAppClass, app.Title().c_str(), WS_POPUP, 0, 0, 0, 0, nullptr,
                                 nullptr, gInstance, nullptr);
    app.runner = &FormRunner();
    if (Platform* previous = SetPlatform(&gPlatform)) SetPlatform(previous);
    app.onCursorChange = [](Application::Cursor c) {
        gWait = c == Application::Cursor::HourGlass;
        ::SetCursor(LoadCursorW(nullptr, gWait ? IDC_WAIT : IDC_ARROW));
    };
    detail::InitTimers(gInstance);
}

HWND ApplicationHandle() {
    if (gAppWindow && WindowText(gAppWindow) != Application::Instance().Title())
        SetWindowTextW(gAppWindow, Application::Instance().Title().c_str());
    return gAppWindow;
}

void CreateFormWindows(Form& form) {
    InitBinding();
    ApplicationHandle();
    WinPeer* fp = PeerOf(form);
    const bool fresh = !fp || !fp->hwnd;
    if (fresh && form.Visible()) {
        // The window starts hidden; the model says so before any peer listens.
        ControlPeer* old = form.Peer();
        form.SetPeer(nullptr);
        form.SetVisible(false);
        form.SetPeer(old);
    }
    if (fresh && &form == Application::Instance().MainForm()) gMainFormGone = false;
    // Also makes the windows of controls added since the form's windows were made.
    CreateTree(form, nullptr);
    std::vector<Control*> all{&form};
    for (size_t i = 0; i < all.size(); ++i)
        for (Control* c : all[i]->Children()) all.push_back(c);
    WinPeer* p = PeerOf(form);
    if (!p->hwnd) return;
    if (fresh) {
        p->syncing = true;
        RECT c;
        GetClientRect(p->hwnd, &c);
        form.SetClientSize(c.right, c.bottom);
        p->syncing = false;
    }
    for (Control* c2 : all)
        if (WinPeer* cp = PeerOf(*c2)) cp->Apply();
    LayoutChildren(form);
    for (Control* c2 : all)
        if (c2->Kind() == ControlKind::Panel || c2->Kind() == ControlKind::GroupBox) LayoutChildren(*c2);
}

void DestroyFormWindows(Form& form) {
    std::vector<Control*> all{&form};
    for (size_t i = 0; i < all.size(); ++i)
        for (Control* c : all[i]->Children()) all.push_back(c);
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
    HDC dc = GetDC(nullptr);
    int h = HtmlDocumentHeight(dc, view, width);
    ReleaseDC(nullptr, dc);
    return h;
}

}  // namespace tk::win
