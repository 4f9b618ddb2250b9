// Layout of aligned controls: Top and Bottom stacked at the parent's edges, Client filling the rest.
#include <algorithm>
#include <vector>

#include "toolkit/win32/BindingInternal.h"

namespace tk::win::detail {

namespace {
// Set while a layout runs, so any call reached from inside it returns at once; the flag is shared
// by the whole file, so during that time it also blocks laying out a different parent.
bool gInLayout = false;
}  // namespace

void LayoutChildren(Control& parent) {
    if (gInLayout) return;
    gInLayout = true;
    int w = parent.Width(), h = parent.Height();
    // A form's Width and Height are its outer bounds, so its aligned children are placed in the
    // client area instead.
    if (auto* form = dynamic_cast<Form*>(&parent)) {
        w = form->ClientWidth();
        h = form->ClientHeight();
    }
    std::vector<Control*> tops, bottoms, clients;
    for (Control* c : parent.Children()) {
        if (!c->Visible()) continue;
        if (c->Align() == TAlign::Top) tops.push_back(c);
        if (c->Align() == TAlign::Bottom) bottoms.push_back(c);
        if (c->Align() == TAlign::Client) clients.push_back(c);
    }
    // Sorting by Top, stable for equal values, keeps the stacking order the controls' positions
    // already show.
    auto byTop = [](Control* a, Control* b) { return a->Top() < b->Top(); };
    std::stable_sort(tops.begin(), tops.end(), byTop);
    std::stable_sort(bottoms.begin(), bottoms.end(), byTop);
    int top = 0, bottom = h;
    for (Control* c : tops) {
        c->SetBounds(0, top, w, c->Height());
        top += c->Height();
    }
    // Bottoms are placed from the last one upward, so the one with the greatest Top ends at the
    // edge: with h=300, heights 20 (Top 10) and 30 (Top 50) land at 270 and 250.
    for (auto it = bottoms.rbegin(); it != bottoms.rend(); ++it) {
        bottom -= (*it)->Height();
        (*it)->SetBounds(0, bottom, w, (*it)->Height());
    }
    // Every Client control gets the same remaining rectangle; with top=200 and bottom=150 the
    // height is clamped to 0.
    for (Control* c : clients) c->SetBounds(0, top, w, std::max(0, bottom - top));
    gInLayout = false;
}

}  // namespace tk::win::detail
