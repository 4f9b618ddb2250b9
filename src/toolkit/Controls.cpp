/*
 * Every setter stores its state and then calls Changed, which forwards to the peer when one is
 * bound. Most setters return early when nothing differs, so the peer is not told about no-op
 * updates. Event handlers run only after the state is in place. Parent and child links are kept by
 * the constructor and destructor, and timers bind at construction to a process-wide default peer.
 */
#include "toolkit/Controls.h"

#include "toolkit/Html.h"

#include "toolkit/Form.h"

#include <algorithm>
#include <cmath>
#include <cwctype>

namespace tk {

wchar_t AccessKey(const std::wstring& caption) {
    // The loop stops before the last character, so a trailing "&" marks nothing; "&&&x" skips the
    // pair and gives 'X'.
    for (size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != L'&') continue;
        if (caption[i + 1] == L'&') {
            ++i;
            continue;
        }
        return static_cast<wchar_t>(std::towupper(caption[i + 1]));
    }
    return 0;
}

Control::Control(ControlKind kind, std::wstring name, Control* parent)
    : kind_(kind), name_(std::move(name)), parent_(parent) {
    if (parent_) parent_->children_.push_back(this);
}

Control::~Control() {
    // The peer hears of destruction while the links are still intact.
    if (peer_) peer_->Destroyed(*this);
    // Children are orphaned, not deleted; clearing their parent_ keeps their own destructors away
    // from this vector.
    for (Control* c : children_) c->parent_ = nullptr;
    if (parent_) {
        auto& v = parent_->children_;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
    }
}

void Control::Changed() {
    if (peer_) peer_->StateChanged(*this);
}

void Control::SetCaption(const std::wstring& s) {
    if (caption_ == s) return;
    caption_ = s;
    Changed();
}

void Control::SetBounds(int left, int top, int width, int height) {
    if (left == left_ && top == top_ && width == width_ && height == height_) return;
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    Changed();
}

void Control::SetVisible(bool v) {
    if (visible_ == v) return;
    visible_ = v;
    Changed();
}

bool Control::Showing() const {
    for (const Control* c = this; c; c = c->parent_)
        if (!c->visible_) return false;
    return true;
}

void Control::SetEnabled(bool v) {
    if (enabled_ == v) return;
    enabled_ = v;
    Changed();
}

void Control::SetColor(TColor c) {
    // An equal colour still counts as a change while parentColor_ is set, because giving the
    // control a colour of its own ends the parent's.
    if (color_ == c && !parentColor_) return;
    color_ = c;
    parentColor_ = false;
    Changed();
}

void Control::SetFont(const TFont& f) {
    font_ = f;
    Changed();
}

void Control::SetFontColor(TColor c) {
    if (font_.color == c) return;
    font_.color = c;
    Changed();
}

void Control::SetFontBold(bool bold) {
    if (font_.bold == bold) return;
    font_.bold = bold;
    Changed();
}

void Control::SetParentColor(bool v) {
    if (parentColor_ == v) return;
    parentColor_ = v;
    Changed();
}

void Control::SetParentFont(bool v) {
    if (parentFont_ == v) return;
    parentFont_ = v;
    Changed();
}

void Control::SetAlign(TAlign a) {
    align_ = a;
    Changed();
}

void Control::BringToFront() {
    if (parent_) {
        auto& v = parent_->children_;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
        v.push_back(this);
    }
    Changed();
}

void Control::SetTabStop(bool v) {
    tabStop_ = v;
    Changed();
}

void Control::SetHint(const std::wstring& h) {
    hint_ = h;
    Changed();
}

void Button::Click() {
    if (!Enabled()) return;
    if (modalResult != 0) {
        // Only a Form at the root receives the result, and onClick still runs afterwards.
        Control* top = this;
        while (top->Parent()) top = top->Parent();
        if (top->Kind() == ControlKind::Form) static_cast<Form*>(top)->SetModalResult(modalResult);
    }
    if (onClick) onClick();
}

void Edit::SetText(const std::wstring& s) {
    if (s == Text()) return;
    SetCaption(s);
    // A selection beyond the new text would be out of range; the window's caret is not moved.
    const int size = static_cast<int>(s.size());
    // For example, selection 3,2 on "hello" then the text "hi" gives start min(3,2)=2 and length
    // min(2,0)=0.
    selStart_ = std::min(selStart_, size);
    selLength_ = std::min(selLength_, size - selStart_);
    if (onChange) onChange();
}

void Edit::SetSel(int start, int length) {
    const int size = static_cast<int>(Text().size());
    // The length is clamped against what remains after the start: on "abc", SetSel(5,2) gives 3,0.
    selStart_ = std::clamp(start, 0, size);
    selLength_ = std::clamp(length, 0, size - selStart_);
    // The count rises even when the selection is unchanged.
    ++selChanges_;
    Changed();
}

void Edit::SetReadOnly(bool v) {
    readOnly_ = v;
    Changed();
}

void SpinEdit::SetValue(double v) {
    // Default 0,0 means no range; equal nonzero bounds pin every value to that bound; max below
    // min leaves the value unclamped.
    if (max_ > min_ || (max_ == min_ && max_ != 0)) v = std::clamp(v, min_, max_);
    if (v == value_) return;
    value_ = v;
    // The caption shows the truncated value: 3.7 shows "3", -2.5 shows "-2".
    SetCaption(Text());
    Changed();
    if (onChange) onChange();
}

void SpinEdit::SetRange(double lo, double hi) {
    min_ = lo;
    max_ = hi;
    Changed();
}

std::wstring SpinEdit::Text() const {
    return std::to_wstring(static_cast<long long>(std::trunc(value_)));
}

void ComboBox::SetItems(std::vector<std::wstring> items) {
    items_ = std::move(items);
    // An index still inside the new list is kept.
    if (itemIndex_ >= static_cast<int>(items_.size())) itemIndex_ = -1;
    Changed();
}

void ComboBox::AddItem(const std::wstring& s) {
    items_.push_back(s);
    Changed();
}

void ComboBox::ClearItems() {
    items_.clear();
    itemIndex_ = -1;
    Changed();
}

void ComboBox::SetItemIndex(int i) {
    if (i < 0 || i >= static_cast<int>(items_.size())) {
        itemIndex_ = -1;
        SetCaption(L"");
    } else {
        itemIndex_ = i;
        SetCaption(items_[static_cast<size_t>(i)]);
    }
    Changed();
}

void ComboBox::SetText(const std::wstring& s) {
    auto it = std::find(items_.begin(), items_.end(), s);
    // With duplicate items, the first match wins.
    itemIndex_ = it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
    SetCaption(s);
    Changed();
}

void ComboBox::UserSelect(int index) {
    SetItemIndex(index);
    if (onChange) onChange();
}

void ComboBox::UserType(const std::wstring& s) {
    SetText(s);
    if (onChange) onChange();
}

void CheckBox::SetChecked(bool v) {
    if (checked_ == v) return;
    checked_ = v;
    Changed();
    if (onClick) onClick();
}

void RadioButton::SetChecked(bool v) {
    if (checked_ == v) return;
    checked_ = v;
    // Siblings are cleared directly, so their onClick does not run; they are only repainted.
    if (v && Parent()) {
        for (Control* c : Parent()->Children()) {
            if (c != this && c->Kind() == ControlKind::RadioButton) {
                auto* rb = static_cast<RadioButton*>(c);
                if (rb->checked_) {
                    rb->checked_ = false;
                    rb->Invalidate();
                }
            }
        }
    }
    Changed();
    // Unchecking runs no handler.
    if (v && onClick) onClick();
}

void ScrollBar::SetPosition(int p) {
    // When max is below min, the upper bound becomes min: min 10, max 5 pins the position to 10.
    p = std::clamp(p, min_, std::max(min_, max_));
    if (p == position_) return;
    position_ = p;
    Changed();
    if (onChange) onChange();
}

void ScrollBar::SetMax(int m) {
    max_ = m;
    // Moving a bound adjusts the position without running onChange.
    if (position_ > max_) position_ = std::max(min_, max_);
    Changed();
}

void ScrollBar::SetMin(int m) {
    min_ = m;
    if (position_ < min_) position_ = min_;
    Changed();
}

void HtmlView::LoadFromString(const std::wstring& html) {
    html_ = html;
    scroll_ = 0;
    SetCaption(HtmlToPlainText(html));
    Changed();
}

void HtmlView::ScrollTo(int y) {
    // Negative offsets become 0; no upper bound is applied here.
    scroll_ = std::max(0, y);
    Changed();
}

namespace {
Timer::Peer* gDefaultTimerPeer = nullptr;
}

// Calling Changed at construction lets the peer learn of the timer at once.
Timer::Timer(std::wstring name) : name_(std::move(name)), peer_(gDefaultTimerPeer) {
    Changed();
}

Timer::~Timer() {
    if (peer_) peer_->TimerDestroyed(*this);
}

void Timer::SetDefaultPeer(Peer* p) {
    gDefaultTimerPeer = p;
}

void Timer::Changed() {
    if (peer_) peer_->TimerChanged(*this);
}

void Timer::SetEnabled(bool e) {
    if (enabled_ == e) return;
    enabled_ = e;
    Changed();
}

void Timer::SetInterval(int ms) {
    if (interval_ == ms) return;
    interval_ = ms;
    Changed();
}

void Timer::Tick() {
    // Ticks arriving while the timer is disabled are dropped.
    if (enabled_ && onTimer) onTimer();
}

}  // namespace tk
