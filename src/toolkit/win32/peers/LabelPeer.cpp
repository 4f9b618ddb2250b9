// The peer of a label: the system's static control; its access letter leads to the tab stop that
// follows it.
#include "toolkit/win32/BindingInternal.h"

namespace tk::win::detail {

namespace {

class LabelPeer : public WinPeer {
public:
    explicit LabelPeer(Label& l) : WinPeer(l), label(l) {}
    Label& label;
    const wchar_t* WindowClass() const override { return L"STATIC"; }
    void AddStyles(DWORD& style, DWORD&) const override {
        style |= label.alignCenter ? SS_CENTER : label.alignRight ? SS_RIGHT : SS_LEFT;
    }
    bool IsAccessTarget() const override { return true; }
};

}  // namespace

std::unique_ptr<WinPeer> MakeLabelPeer(Label& c) {
    return std::make_unique<LabelPeer>(c);
}

}  // namespace tk::win::detail
