// The peers of a panel and of a tool bar: windows of the binding's own classes that paint their
// background; a panel lays out its aligned children, a tool bar tells when the mouse comes in.
#include "toolkit/win32/BindingInternal.h"

namespace tk::win::detail {

namespace {

class PanelPeer : public WinPeer {
public:
    using WinPeer::WinPeer;
    const wchar_t* WindowClass() const override { return kPanelClass; }
    bool OwnClass() const override { return true; }
    void AddStyles(DWORD& style, DWORD& ex) const override {
        style |= WS_CLIPCHILDREN;
        ex |= WS_EX_CONTROLPARENT;
    }
    bool LaysOutChildren() const override { return true; }
};

class ToolBarPeer : public WinPeer {
public:
    explicit ToolBarPeer(ToolBar& t) : WinPeer(t), bar(t) {}
    ToolBar& bar;
    const wchar_t* WindowClass() const override { return kToolBarClass; }
    bool OwnClass() const override { return true; }

    bool KindMessage(HWND h, UINT msg, WPARAM, LPARAM, LRESULT& result) override {
        if (msg != WM_MOUSEMOVE || tracking) return false;
        tracking = true;
        TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE, h, 0};
        TrackMouseEvent(&tme);
        if (bar.onMouseEnter) RunEvent(&bar, bar.onMouseEnter);
        result = 0;
        return true;
    }
};

}  // namespace

std::unique_ptr<WinPeer> MakePanelPeer(Panel& c) {
    return std::make_unique<PanelPeer>(c);
}

std::unique_ptr<WinPeer> MakeToolBarPeer(ToolBar& c) {
    return std::make_unique<ToolBarPeer>(c);
}

}  // namespace tk::win::detail
