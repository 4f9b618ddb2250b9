// The owner-drawn menu bar of a form: an HMENU tree built from tk::MainMenu, each item painted by
// its onDrawItem handler on a GDI canvas.
#include <windows.h>

#include <algorithm>
#include <cwctype>
#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "toolkit/win32/BindingInternal.h"
#include "toolkit/win32/GdiCanvas.h"
#include "toolkit/win32/WinBinding.h"

namespace tk::win {
namespace {

// A private message that MenuDestroyed posts to the form. HandleMenuMessage rebuilds the bar when
// it arrives, unless a menu is open.
constexpr UINT kRebuildMessage = WM_APP + 0x101;
// Command ids count up from here. They are never reused within one binding, because ids_ keeps an
// item's id across rebuilds and nextId_ only grows.
constexpr UINT kFirstMenuId = 100;

// Stays set for a menu object that is gone, so the form does not attach it again.
std::unordered_set<const MainMenu*> gDeadMenus;

// True for a direct child of the root menu, which is an entry on the bar itself. The root has no
// parent, and a popup item's parent has one.
bool IsBarItem(const MenuItem& item) {
    return item.Parent() && !item.Parent()->Parent();
}

// Ties one form window to its MainMenu. As the menu's peer it builds the HMENU tree, keeps the
// item/id maps that commands, drawing and menu keys use, and reacts to change and destroy notices.
class MenuBinding : public MenuItem::Peer {
public:
    MenuBinding(HWND h, MainMenu& m) : hwnd(h), menu(&m) {}
    // Unhooks itself from the menu so that no notice reaches a freed binding, then frees the
    // background brush it created.
    ~MenuBinding() override {
        if (menu) menu->SetPeer(nullptr);
        if (brush) DeleteObject(brush);
    }

    HWND hwnd;
    MainMenu* menu;
    HMENU bar = nullptr;
    // Set between WM_ENTERMENULOOP and WM_EXITMENULOOP. While it is set, rebuilds wait, so an open
    // menu is not destroyed under the user.
    bool inMenuLoop = false;
    bool rebuildPending = false;

    // Snapshots and byId_ are refilled by AddItems, but ids_ is kept so each item keeps its
    // command id. The new menu is set on the window before the old one is destroyed, so the window
    // never refers to a destroyed menu.
    void Build() {
        rebuildPending = false;
        if (!menu) return;
        snaps_.clear();
        byId_.clear();
        HMENU fresh = CreateMenu();
        AddItems(fresh, *menu);
        HMENU old = bar;
        ::SetMenu(hwnd, fresh);
        bar = fresh;
        if (old) DestroyMenu(old);
        // Puts back the field's starting value so that ApplyBackground gives the new bar, which
        // has no brush yet, its brush whenever the colour differs from that value.
        applied_ = static_cast<TColor>(-2);
        ApplyBackground();
        DrawMenuBar(hwnd);
    }

    void Rebuild() {
        if (inMenuLoop)
            rebuildPending = true;
        else
            Build();
    }

    void MenuChanged(MenuItem& item) override {
        if (&item == menu) {
            // A refresh of the whole menu (new colours) repaints the bar even when its background
            // brush stayed the same, so the items take a new text colour at once.
            ApplyBackground();
            DrawMenuBar(hwnd);
            return;
        }
        // A changed caption or visibility alters the bar's layout, so it needs a rebuild. So does
        // an item with no snapshot, such as one added since the last build. Checked and enabled
        // changes are patched in place below.
        auto it = snaps_.find(&item);
        if (it == snaps_.end() || it->second.caption != item.Caption() || it->second.visible != item.Visible()) {
            Rebuild();
            return;
        }
        it->second = Snap{item.Caption(), item.Visible(), item.Checked(), item.Enabled()};
        auto id = ids_.find(&item);
        if (id == ids_.end() || !bar) return;
        MENUITEMINFOW mii{};
        mii.cbSize = sizeof(mii);
        mii.fMask = MIIM_STATE;
        mii.fState = StateOf(item);
        // FALSE looks the entry up by command id, which also finds it inside submenus. Only bar
        // entries need an explicit repaint here.
        SetMenuItemInfoW(bar, id->second, FALSE, &mii);
        if (IsBarItem(item)) DrawMenuBar(hwnd);
    }

    // Losing the root drops the whole bar and marks the menu dead so that AttachMenu skips the
    // stale pointer. For any other item, its entry's data is cleared first, so Measure, Draw and
    // MenuChar see null rather than a freed item until the posted rebuild replaces the bar.
    void MenuDestroyed(MenuItem& item) override {
        if (&item == menu) {
            gDeadMenus.insert(menu);
            menu = nullptr;
            ::SetMenu(hwnd, nullptr);
            if (bar) DestroyMenu(bar);
            bar = nullptr;
            return;
        }
        auto id = ids_.find(&item);
        if (id != ids_.end()) {
            if (bar) {
                MENUITEMINFOW mii{};
                mii.cbSize = sizeof(mii);
                mii.fMask = MIIM_DATA;
                mii.dwItemData = 0;
                SetMenuItemInfoW(bar, id->second, FALSE, &mii);
            }
            byId_.erase(id->second);
            ids_.erase(id);
        }
        snaps_.erase(&item);
        if (!rebuildPending) {
            rebuildPending = true;
            PostMessageW(hwnd, kRebuildMessage, 0, 0);
        }
    }

    // Fills the bar right of its last item with the background. The system does so itself from
    // the menu's background brush, but not every implementation of it (Wine leaves that part in
    // the menu colour), so the bar is completed after each frame paint.
    void PaintRemainder() {
        if (!bar || !brush) return;
        MENUBARINFO mbi{};
        mbi.cbSize = sizeof(mbi);
        if (!GetMenuBarInfo(hwnd, OBJID_MENU, 0, &mbi)) return;
        // rcBar and item rectangles are in screen coordinates. The fill starts at the last item's
        // right edge only when that item overlaps the bar vertically; otherwise the whole bar
        // rectangle is filled.
        RECT fill = mbi.rcBar;
        int n = GetMenuItemCount(bar);
        RECT last{};
        if (n > 0 && GetMenuItemRect(hwnd, bar, static_cast<UINT>(n - 1), &last) && last.top < fill.bottom &&
            last.bottom > fill.top)
            fill.left = last.right;
        if (fill.left >= fill.right) return;
        RECT win;
        GetWindowRect(hwnd, &win);
        // A window DC has its origin at the window's top-left corner. For example, a window at
        // (100, 50) with the fill from x 300 to 700 at y 80 paints x 200 to 600 at y 30.
        OffsetRect(&fill, -win.left, -win.top);
        HDC dc = GetWindowDC(hwnd);
        FillRect(dc, &fill, brush);
        ReleaseDC(hwnd, dc);
    }

    HBRUSH Brush() const { return brush; }

    // Maps a WM_COMMAND id back to its item. Returns null for an id that no visible entry of the
    // current bar carries.
    MenuItem* ItemOfId(UINT id) const {
        auto it = byId_.find(id);
        return it == byId_.end() ? nullptr : it->second;
    }

private:
    struct Snap {
        std::wstring caption;
        bool visible, checked, enabled;
    };

    static UINT StateOf(const MenuItem& item) {
        return (item.Checked() ? MFS_CHECKED : 0u) | (item.Enabled() ? 0u : MFS_DISABLED);
    }

    // Records hidden items too. A hidden item that is later shown then counts as a visibility
    // change and triggers a rebuild.
    void Record(MenuItem& item) {
        snaps_[&item] = Snap{item.Caption(), item.Visible(), item.Checked(), item.Enabled()};
        for (MenuItem* c : item.Items()) Record(*c);
    }

    void AddItems(HMENU m, MenuItem& parent) {
        for (MenuItem* child : parent.Items()) {
            Record(*child);
            if (!child->Visible()) continue;
            MENUITEMINFOW mii{};
            mii.cbSize = sizeof(mii);
            std::wstring text = child->Caption();
            // Separators are plain system separators: they are not owner-drawn and have no id or
            // item data, so MenuChar skips them.
            if (child->IsSeparator()) {
                mii.fMask = MIIM_FTYPE;
                mii.fType = MFT_SEPARATOR;
            } else {
                if (!ids_.count(child)) ids_[child] = nextId_++;
                UINT id = ids_[child];
                byId_[id] = child;
                mii.fMask = MIIM_FTYPE | MIIM_ID | MIIM_DATA | MIIM_STATE | MIIM_STRING;
                mii.fType = MFT_OWNERDRAW;
                mii.wID = id;
                mii.dwItemData = reinterpret_cast<ULONG_PTR>(child);
                mii.fState = StateOf(*child);
                mii.dwTypeData = text.data();
                mii.cch = static_cast<UINT>(text.size());
                if (!child->Items().empty()) {
                    mii.fMask |= MIIM_SUBMENU;
                    mii.hSubMenu = CreatePopupMenu();
                    AddItems(mii.hSubMenu, *child);
                }
            }
            InsertMenuItemW(m, static_cast<UINT>(GetMenuItemCount(m)), TRUE, &mii);
        }
    }

    // True when the bar's background changed.
    bool ApplyBackground() {
        if (!bar || !menu) return false;
        TColor c = menu->BackgroundColor();
        if (c == applied_) return false;
        applied_ = c;
        HBRUSH old = brush;
        // clNone gives a null brush, which returns the menu to the system background. The old
        // brush is deleted only after the bar no longer refers to it.
        brush = c == clNone ? nullptr : CreateSolidBrush(ColorToRGB(c));
        MENUINFO mi{};
        mi.cbSize = sizeof(mi);
        mi.fMask = MIM_BACKGROUND;
        mi.hbrBack = brush;
        SetMenuInfo(bar, &mi);
        if (old) DeleteObject(old);
        return true;
    }

    std::unordered_map<MenuItem*, UINT> ids_;
    std::unordered_map<UINT, MenuItem*> byId_;
    std::unordered_map<MenuItem*, Snap> snaps_;
    UINT nextId_ = kFirstMenuId;
    HBRUSH brush = nullptr;
    TColor applied_ = static_cast<TColor>(-2);
};

std::unordered_map<HWND, std::unique_ptr<MenuBinding>> gMenus;

MenuBinding* BindingOf(HWND h) {
    auto it = gMenus.find(h);
    return it == gMenus.end() ? nullptr : it->second.get();
}

// Sizes one owner-drawn entry. A null item, left behind by MenuDestroyed, gets a small
// placeholder. Popup captions are padded with blanks to reserve the check column. A bar caption
// measuring 40 by 15 px gets width 52 and a height equal to the larger of 19 and the bar height.
void Measure(HWND h, MEASUREITEMSTRUCT& mis) {
    auto* item = reinterpret_cast<MenuItem*>(mis.itemData);
    const int barHeight = GetSystemMetrics(SM_CYMENU) - 1;
    if (!item) {
        mis.itemWidth = 8;
        mis.itemHeight = static_cast<UINT>(barHeight);
        return;
    }
    const bool bar = IsBarItem(*item);
    std::wstring text = bar ? item->Caption() : L"         " + item->Caption();
    HDC dc = GetDC(h);
    // Measured bold: a highlighted item is drawn bold and must not be cut.
    LOGFONTW lf{};
    GetObjectW(MenuFont(), sizeof(lf), &lf);
    lf.lfWeight = FW_BOLD;
    HFONT bold = CreateFontIndirectW(&lf);
    HGDIOBJ old = SelectObject(dc, bold);
    RECT r{0, 0, 0, 0};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_CALCRECT | DT_SINGLELINE);
    SelectObject(dc, old);
    DeleteObject(bold);
    ReleaseDC(h, dc);
    if (bar) {
        mis.itemWidth = static_cast<UINT>(r.right + 12);
        mis.itemHeight = static_cast<UINT>(std::max<int>(r.bottom + 4, barHeight));
    } else {
        mis.itemWidth = static_cast<UINT>(r.right + 16);
        mis.itemHeight = static_cast<UINT>(std::max<int>(r.bottom + 8, 20));
    }
}

// An onDrawItem handler, run through detail::RunEvent, does all the painting. Without one, the
// default look highlights the selected entry, greys a disabled one, centres bar captions and
// indents popup captions past the 20 px check column.
void Draw(const DRAWITEMSTRUCT& dis, HBRUSH barBrush) {
    auto* item = reinterpret_cast<MenuItem*>(dis.itemData);
    if (!item) return;
    // A bar item lies on the bar's background, as the system paints it where it honours the
    // menu's background brush; a painter that leaves an edge unpainted then shows that colour.
    if (barBrush && IsBarItem(*item)) FillRect(dis.hDC, &dis.rcItem, barBrush);
    GdiCanvas canvas(dis.hDC, MenuFont());
    TRect r{dis.rcItem.left, dis.rcItem.top, dis.rcItem.right, dis.rcItem.bottom};
    const bool selected = (dis.itemState & ODS_SELECTED) != 0;
    if (item->onDrawItem) {
        detail::RunEvent(nullptr, [&] { item->onDrawItem(canvas, r, selected); });
        return;
    }
    const bool enabled = item->Enabled();
    canvas.FillRect(r, static_cast<TColor>(0xFF000000 | (selected ? COLOR_HIGHLIGHT : COLOR_MENU)));
    canvas.SetFontColor(static_cast<TColor>(
        0xFF000000 | (!enabled ? COLOR_GRAYTEXT : selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT)));
    TRect t = r;
    t.left += IsBarItem(*item) ? 0 : 20;
    canvas.DrawTextRect(item->Caption(), t,
                        (IsBarItem(*item) ? DT_CENTER_ : 0u) | DT_VCENTER_ | DT_SINGLELINE_);
    if (item->Checked()) canvas.DrawMenuCheck(TRect{r.left, r.top, r.left + 20, r.bottom});
}

// Compares the typed character, upper-cased, with each entry's access key. The first enabled match
// is executed; entries without item data are skipped; with no match the key is ignored.
LRESULT MenuChar(HMENU m, wchar_t ch) {
    wchar_t want = static_cast<wchar_t>(std::towupper(ch));
    int n = GetMenuItemCount(m);
    for (int i = 0; i < n; ++i) {
        MENUITEMINFOW mii{};
        mii.cbSize = sizeof(mii);
        mii.fMask = MIIM_DATA;
        if (!GetMenuItemInfoW(m, static_cast<UINT>(i), TRUE, &mii) || !mii.dwItemData) continue;
        auto* item = reinterpret_cast<MenuItem*>(mii.dwItemData);
        if (item->Enabled() && AccessKey(item->Caption()) == want) return MAKELRESULT(i, MNC_EXECUTE);
    }
    return MAKELRESULT(0, MNC_IGNORE);
}

}  // namespace

namespace detail {

// A binding of another menu on the same window is replaced, and a menu marked dead is never
// attached again.
void AttachMenu(Form& form, HWND hwnd) {
    MainMenu* m = form.Menu();
    if (!m || gDeadMenus.count(m)) return;
    auto& slot = gMenus[hwnd];
    if (slot && slot->menu != m) slot.reset();
    if (!slot) slot = std::make_unique<MenuBinding>(hwnd, *m);
    m->SetPeer(slot.get());
    slot->Build();
}

// The window may already be gone here, so SetMenu is called only on a live one. The bar is
// destroyed here because the binding's destructor does not destroy it.
void DetachMenu(HWND hwnd) {
    auto it = gMenus.find(hwnd);
    if (it == gMenus.end()) return;
    if (IsWindow(hwnd)) ::SetMenu(hwnd, nullptr);
    if (it->second->bar) DestroyMenu(it->second->bar);
    gMenus.erase(it);
}

HMENU AttachedMenu(HWND hwnd) {
    MenuBinding* b = BindingOf(hwnd);
    return b ? b->bar : nullptr;
}

const MainMenu* AttachedMainMenu(HWND hwnd) {
    MenuBinding* b = BindingOf(hwnd);
    return b ? b->menu : nullptr;
}

// Returns true when the message is handled and result is set. The menu-loop notices return false,
// so default handling still runs after the flag changes.
bool HandleMenuMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
    MenuBinding* b = BindingOf(hwnd);
    if (!b) return false;
    switch (msg) {
        case WM_MEASUREITEM: {
            auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lp);
            if (mis->CtlType != ODT_MENU) return false;
            Measure(hwnd, *mis);
            result = TRUE;
            return true;
        }
        case WM_DRAWITEM: {
            auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lp);
            if (dis->CtlType != ODT_MENU) return false;
            Draw(*dis, b->Brush());
            result = TRUE;
            return true;
        }
        case WM_COMMAND: {
            // A nonzero lParam means a control notification, and a nonzero high word means an
            // accelerator or control code. Only plain menu commands are taken.
            if (lp != 0 || HIWORD(wp) != 0) return false;
            MenuItem* item = b->ItemOfId(LOWORD(wp));
            if (!item) return false;
            RunEvent(nullptr, [item] { item->Click(); });
            result = 0;
            return true;
        }
        case WM_MENUCHAR:
            result = MenuChar(reinterpret_cast<HMENU>(lp), static_cast<wchar_t>(LOWORD(wp)));
            return true;
        case WM_ENTERMENULOOP:
            b->inMenuLoop = true;
            return false;
        case WM_EXITMENULOOP:
            b->inMenuLoop = false;
            if (b->rebuildPending) b->Build();
            return false;
        case WM_NCPAINT:
        case WM_NCACTIVATE:
            result = DefWindowProcW(hwnd, msg, wp, lp);
            b->PaintRemainder();
            return true;
        case kRebuildMessage:
            // A rebuild posted while a menu was open is left to WM_EXITMENULOOP. If that has
            // already rebuilt, the flag is clear and nothing runs twice.
            if (b->rebuildPending && !b->inMenuLoop) b->Build();
            result = 0;
            return true;
    }
    return false;
}

}  // namespace detail

}  // namespace tk::win
