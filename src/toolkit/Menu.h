#pragma once
// Owner-drawn menu items. Every item is painted by its onDrawItem handler; setting a check mark
// from code runs nothing.
#include <functional>
#include <string>
#include <vector>

#include "toolkit/Canvas.h"

namespace tk {

class MenuItem {
public:
    explicit MenuItem(std::wstring name, std::wstring caption = L"", MenuItem* parent = nullptr);
    ~MenuItem();
    MenuItem(const MenuItem&) = delete;
    MenuItem& operator=(const MenuItem&) = delete;

    const std::wstring& Name() const { return name_; }
    MenuItem* Parent() const { return parent_; }
    const std::vector<MenuItem*>& Items() const { return items_; }
    bool IsSeparator() const { return caption_ == L"-"; }

    const std::wstring& Caption() const { return caption_; }
    void SetCaption(const std::wstring& c);
    bool Checked() const { return checked_; }
    void SetChecked(bool v);
    bool Visible() const { return visible_; }
    void SetVisible(bool v);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool v);

    // Runs the click as the user's choice does.
    void Click();

    std::function<void()> onClick;
    std::function<void(Canvas& canvas, const TRect& rect, bool selected)> onDrawItem;

    class Peer {
    public:
        virtual ~Peer() = default;
        virtual void MenuChanged(MenuItem& item) = 0;
        virtual void MenuDestroyed(MenuItem&) {}
    };
    void SetPeer(Peer* p) { peer_ = p; }

protected:
    void Changed();

private:
    std::wstring name_;
    std::wstring caption_;
    MenuItem* parent_;
    std::vector<MenuItem*> items_;
    bool checked_ = false;
    bool visible_ = true;
    bool enabled_ = true;
    Peer* peer_ = nullptr;
    MenuItem* Root();
};

// The menu bar: its items are the top-level items.
class MainMenu : public MenuItem {
public:
    explicit MainMenu(std::wstring name) : MenuItem(std::move(name)) {}
    // Repaints every item (after a change of colours).
    void Refresh();
    // Background of the whole menu bar, the part right of the last item included (clNone: the
    // system's). Applied again each time it is set.
    TColor BackgroundColor() const { return background_; }
    void SetBackgroundColor(TColor c);

private:
    TColor background_ = clNone;
};

}  // namespace tk
