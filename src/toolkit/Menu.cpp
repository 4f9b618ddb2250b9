/*
 * Menu items form a tree through raw parent pointers: the constructor appends an item to its
 * parent's list, and the destructor unlinks it and leaves its children parentless. Each change or
 * destruction is reported to the item's own peer and to its root's peer, so one peer on the bar
 * hears of every item.
 */
#include "toolkit/Menu.h"

#include <algorithm>

namespace tk {

MenuItem::MenuItem(std::wstring name, std::wstring caption, MenuItem* parent)
    : name_(std::move(name)), caption_(std::move(caption)), parent_(parent) {
    if (parent_) parent_->items_.push_back(this);
}

MenuItem::~MenuItem() {
    // Found before the item leaves its parent, so the root's peer still hears of it.
    MenuItem* root = Root();
    if (peer_) peer_->MenuDestroyed(*this);
    if (root != this && root->peer_) root->peer_->MenuDestroyed(*this);
    for (MenuItem* c : items_) c->parent_ = nullptr;
    if (parent_) {
        auto& v = parent_->items_;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
    }
}

MenuItem* MenuItem::Root() {
    MenuItem* m = this;
    while (m->parent_) m = m->parent_;
    return m;
}

void MenuItem::Changed() {
    MenuItem* root = Root();
    if (peer_) peer_->MenuChanged(*this);
    if (root != this && root->peer_) root->peer_->MenuChanged(*this);
}

void MenuItem::SetCaption(const std::wstring& c) {
    // An unchanged value notifies no peer.
    if (caption_ == c) return;
    caption_ = c;
    Changed();
}

void MenuItem::SetChecked(bool v) {
    if (checked_ == v) return;
    checked_ = v;
    Changed();
}

void MenuItem::SetVisible(bool v) {
    if (visible_ == v) return;
    visible_ = v;
    Changed();
}

void MenuItem::SetEnabled(bool v) {
    if (enabled_ == v) return;
    enabled_ = v;
    Changed();
}

void MenuItem::Click() {
    if (!enabled_ || !visible_) return;
    if (onClick) onClick();
}

void MainMenu::Refresh() {
    Changed();
}

void MainMenu::SetBackgroundColor(TColor c) {
    background_ = c;
    Changed();
}

}  // namespace tk
