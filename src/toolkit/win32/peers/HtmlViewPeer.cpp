// The peer of an HTML view: a window of the binding's own class that paints the document through
// a memory bitmap, keeps its plain text as the window text (what a screen reader reads) and, when
// it takes input, scrolls by wheel and keys.
#include <algorithm>
#include <climits>

#include "toolkit/FaultCleanup.h"
#include "toolkit/Html.h"
#include "toolkit/win32/BindingInternal.h"
#include "toolkit/win32/HtmlPaintWin.h"
#include "toolkit/win32/WinBinding.h"

namespace tk::win::detail {

namespace {

// One notch of the wheel (a delta of WHEEL_DELTA) scrolls this many pixels; a high-resolution
// wheel's half notch of 60 scrolls 24.
constexpr int kHtmlWheelStep = 48;
// Pixels scrolled by each Up or Down arrow key.
constexpr int kHtmlLineStep = 16;

class HtmlViewPeer : public WinPeer {
public:
    explicit HtmlViewPeer(HtmlView& v) : WinPeer(v), view(v) {}

    HtmlView& view;
    // Together with htmlValid this caches the plain text so HtmlToPlainText runs only when the
    // view's markup has changed since the last call.
    std::wstring html, plainText;  // the document last shown and its text
    bool htmlValid = false;

    const wchar_t* WindowClass() const override { return kHtmlClass; }
    bool OwnClass() const override { return true; }
    bool Focusable() const override { return view.acceptsInput; }
    bool RepaintsOnApply() const override { return true; }
    bool ErasesBackground() const override { return false; }

    // Every Apply asks for the window text; the conversion is redone only on the first call or
    // when view.Html() no longer equals the cached markup.
    std::wstring DisplayText() override {
        if (!htmlValid || view.Html() != html) {
            html = view.Html();
            plainText = HtmlToPlainText(html);
            htmlValid = true;
        }
        return plainText;
    }

    // The document is drawn into an off-screen bitmap and copied with one BitBlt, so the view
    // never shows a half-drawn frame; a zero-sized client area returns before any GDI object is
    // made.
    void Paint(HDC dc) override {
        RECT r;
        GetClientRect(hwnd, &r);
        int w = r.right, h = r.bottom;
        if (w <= 0 || h <= 0) return;
        HDC mem = CreateCompatibleDC(dc);
        HBITMAP bmp = CreateCompatibleBitmap(dc, w, h);
        HGDIOBJ old = SelectObject(mem, bmp);
        // The old bitmap is selected back into the memory DC before the bitmap is deleted, since a
        // bitmap still selected into a DC cannot be deleted.
        FaultCleanup release([&] {
            SelectObject(mem, old);
            DeleteObject(bmp);
            DeleteDC(mem);
        });
        if (gPaintProbe) gPaintProbe(view);
        HtmlPaint(mem, r, view);
        // The focus frame is drawn over the painted document; the invalidation on WM_SETFOCUS and
        // WM_KILLFOCUS below makes it appear and disappear.
        if (view.borderWhenFocused && GetFocus() == hwnd) FrameRect(mem, &r, BrushFor(RGB(0, 0, 0)));
        BitBlt(dc, 0, 0, w, h, mem, 0, 0, SRCCOPY);
    }

    // Returning true ends the message here with result; returning false lets
    // WinPeer::WindowMessage go on to its common handling, which for WM_SETFOCUS tells the form
    // which control has the focus.
    bool KindMessage(HWND h, UINT msg, WPARAM wp, LPARAM, LRESULT& result) override {
        switch (msg) {
            case WM_LBUTTONDOWN:
                if (view.acceptsInput) SetFocus(h);
                return false;
            case WM_SETFOCUS:
            case WM_KILLFOCUS:
                InvalidateRect(h, nullptr, FALSE);
                return false;
            case WM_GETDLGCODE:
                // Asks the dialog manager to pass the arrow keys to the view instead of using them
                // to move the focus.
                result = DLGC_WANTARROWS;
                return true;
            case WM_MOUSEWHEEL:
                // A notch away from the user gives delta 120, so dy is -120*48/120 = -48 and the
                // view scrolls up; the wheel is consumed even when the view takes no input.
                if (view.acceptsInput) ScrollBy(-GET_WHEEL_DELTA_WPARAM(wp) * kHtmlWheelStep / WHEEL_DELTA);
                result = 0;
                return true;
            case WM_KEYDOWN: {
                if (!view.acceptsInput) return false;
                RECT r;
                GetClientRect(h, &r);
                switch (wp) {
                    case VK_UP: ScrollBy(-kHtmlLineStep); break;
                    case VK_DOWN: ScrollBy(kHtmlLineStep); break;
                    // Page Up and Page Down move by the client height.
                    case VK_PRIOR: ScrollBy(-r.bottom); break;
                    case VK_NEXT: ScrollBy(r.bottom); break;
                    // Half of the int range leaves room to add the current offset without
                    // overflow; the clamp in ScrollBy then turns it into 0 or the last offset.
                    case VK_HOME: ScrollBy(INT_MIN / 2); break;
                    case VK_END: ScrollBy(INT_MAX / 2); break;
                }
                result = 0;
                return true;
            }
        }
        return false;
    }

private:
    // The last offset is the document height laid out at the client width less the client height,
    // never below 0: a 1000-pixel document in a 300-pixel view gives 700, so 680 plus 48 stops at
    // 700. The event runs only when the offset really changes.
    void ScrollBy(int dy) {
        RECT r;
        GetClientRect(hwnd, &r);
        int maxOffset = std::max<int>(0, HtmlViewDocumentHeight(view, r.right) - r.bottom);
        int y = std::clamp(view.ScrollOffset() + dy, 0, maxOffset);
        if (y != view.ScrollOffset()) RunEvent(&view, [&] { view.ScrollTo(y); });
    }
};

}  // namespace

std::unique_ptr<WinPeer> MakeHtmlViewPeer(HtmlView& c) {
    return std::make_unique<HtmlViewPeer>(c);
}

}  // namespace tk::win::detail
