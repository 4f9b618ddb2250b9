#pragma once
// Control objects: each keeps its own state and raises its events whether or not a real window
// exists. A window binding (the "peer") mirrors the state onto a real window and feeds the user's
// changes back through the same setters, so a change from code and a change by the user run the
// same handler. Setting a check box, radio button, spin edit or edit from code runs its handler
// exactly as the user's change does; setting a combo box's text or position, or a menu item's
// check mark, runs nothing.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/Types.h"

namespace tk {

class Control;

// Implemented by the window binding; told about every state change of its control.
class ControlPeer {
public:
    virtual ~ControlPeer() = default;
    virtual void StateChanged(Control& c) = 0;
    virtual void Destroyed(Control& c) = 0;
};

enum class ControlKind {
    Form,
    Panel,
    GroupBox,
    Label,
    Edit,
    StatusLine,  // read-only single-line edit
    SpinEdit,
    ComboBox,
    CheckBox,
    RadioButton,
    ScrollBar,
    Button,
    GradientButton,
    HtmlView,
    ToolBar,
};

struct TFont {
    std::wstring name = L"MS Sans Serif";
    int height = 10;  // pixels
    bool bold = false;
    TColor color = clBlack;
};

// Top and Bottom take the full width at the parent's top or bottom edge (keeping their height,
// stacked in the order of their tops); Client fills what is left.
enum class TAlign { None, Client, Top, Bottom };

class Control {
public:
    Control(ControlKind kind, std::wstring name, Control* parent);
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    ControlKind Kind() const { return kind_; }
    const std::wstring& Name() const { return name_; }
    Control* Parent() const { return parent_; }
    const std::vector<Control*>& Children() const { return children_; }

    // Window text: the caption of buttons, boxes, labels and forms, the text of edits.
    const std::wstring& Caption() const { return caption_; }
    void SetCaption(const std::wstring& s);

    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    void SetLeft(int v) { SetBounds(v, top_, width_, height_); }
    void SetTop(int v) { SetBounds(left_, v, width_, height_); }
    void SetWidth(int v) { SetBounds(left_, top_, v, height_); }
    void SetHeight(int v) { SetBounds(left_, top_, width_, v); }
    virtual void SetBounds(int left, int top, int width, int height);

    bool Visible() const { return visible_; }
    void SetVisible(bool v);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    // Visible and every parent visible.
    bool Showing() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool v);

    TColor Color() const { return color_; }
    void SetColor(TColor c);
    const TFont& Font() const { return font_; }
    void SetFont(const TFont& f);
    void SetFontColor(TColor c);
    void SetFontBold(bool bold);
    // The window shows the parent's colour (font) instead of the own one. Setting a colour of
    // the control's own ends the parent's.
    bool ParentColor() const { return parentColor_; }
    void SetParentColor(bool v);
    bool ParentFont() const { return parentFont_; }
    void SetParentFont(bool v);

    TAlign Align() const { return align_; }
    void SetAlign(TAlign a);
    void BringToFront();

    bool TabStop() const { return tabStop_; }
    void SetTabStop(bool v);
    const std::wstring& Hint() const { return hint_; }
    void SetHint(const std::wstring& h);

    int Tag() const { return tag_; }
    void SetTag(int t) { tag_ = t; }

    ControlPeer* Peer() const { return peer_; }
    void SetPeer(ControlPeer* p) { peer_ = p; }

    // Asks the peer to repaint.
    void Invalidate() { Changed(); }

protected:
    void Changed();

private:
    ControlKind kind_;
    std::wstring name_;
    Control* parent_;
    std::vector<Control*> children_;
    std::wstring caption_;
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    bool visible_ = true;
    bool enabled_ = true;
    TColor color_ = clBtnFace;
    TFont font_;
    bool parentColor_ = false;
    bool parentFont_ = false;
    TAlign align_ = TAlign::None;
    bool tabStop_ = true;
    std::wstring hint_;
    int tag_ = 0;
    ControlPeer* peer_ = nullptr;
};

// The access letter that a "&" marks in a caption, upper-cased ("E&xit" -> 'X'; "&&" shows a
// plain ampersand and marks nothing); 0 when there is none.
wchar_t AccessKey(const std::wstring& caption);

class Panel : public Control {
public:
    Panel(std::wstring name, Control* parent) : Control(ControlKind::Panel, std::move(name), parent) {}
};

class GroupBox : public Control {
public:
    GroupBox(std::wstring name, Control* parent) : Control(ControlKind::GroupBox, std::move(name), parent) {}
};

class ToolBar : public Control {
public:
    ToolBar(std::wstring name, Control* parent) : Control(ControlKind::ToolBar, std::move(name), parent) {}
    std::function<void()> onMouseEnter;
};

// A label shows its parent's colour behind its text until it is given a colour of its own.
class Label : public Control {
public:
    Label(std::wstring name, Control* parent) : Control(ControlKind::Label, std::move(name), parent) {
        SetParentColor(true);
    }
    bool alignRight = false;
    bool alignCenter = false;  // text centred in the label's width
};

// A picture left of a button's caption: OK is a green tick.
enum class TButtonGlyph { None, OK };

class Button : public Control {
public:
    Button(std::wstring name, Control* parent, ControlKind kind = ControlKind::Button)
        : Control(kind, std::move(name), parent) {}
    std::function<void()> onClick;
    bool isDefault = false;  // Enter presses it
    bool isCancel = false;   // Esc presses it
    // What the click does to a modal form it sits on (0: nothing).
    int modalResult = 0;
    // Set before the window exists.
    TButtonGlyph glyph = TButtonGlyph::None;
    // Runs the click as the user's press does.
    void Click();
};

// Button with one colour gradient per state (normal, hot, down, disabled).
class GradientButton : public Button {
public:
    GradientButton(std::wstring name, Control* parent) : Button(std::move(name), parent, ControlKind::GradientButton) {}
    struct State {
        TColor fromColor = clBtnFace;
        TColor toColor = clBtnFace;
        bool balanceReversed = false;
        TColor borderHighlight = clNavy;
        TColor borderShadow = clNavy;
    };
    State normal, hot, down, disabled;
    bool showPrinterIcon = false;
};

class Edit : public Control {
public:
    Edit(std::wstring name, Control* parent, ControlKind kind = ControlKind::Edit)
        : Control(kind, std::move(name), parent) {}
    const std::wstring& Text() const { return Caption(); }
    // Runs onChange when the text changes, from code or from the user.
    void SetText(const std::wstring& s);
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool v);
    std::function<void()> onChange;
    // Return false to drop the typed character.
    std::function<bool(wchar_t& key)> onKeyPress;
    bool alignRight = false;
    // The whole text is selected when the focus comes in other than by a click of the mouse: by
    // Tab, an access letter, the program (the form's opening included).
    bool autoSelect = true;
    // Most characters the user can enter (0: the system's limit); set before the window exists.
    int maxLength = 0;

    // The selection, in characters. The window layer reads the window's own selection into it
    // before onKeyPress runs; SetSel shows a selection made from code.
    int SelStart() const { return selStart_; }
    int SelLength() const { return selLength_; }
    void SetSel(int start, int length);  // clamped to the text
    void SelectAll() { SetSel(0, static_cast<int>(Text().size())); }
    std::wstring SelText() const { return Text().substr(selStart_, selLength_); }
    // Counts the SetSel calls, so that the window layer applies a selection only once.
    unsigned SelChanges() const { return selChanges_; }

private:
    bool readOnly_ = false;
    int selStart_ = 0, selLength_ = 0;
    unsigned selChanges_ = 0;
};

// A read-only single-line edit used as a status line.
class StatusLine : public Edit {
public:
    StatusLine(std::wstring name, Control* parent) : Edit(std::move(name), parent, ControlKind::StatusLine) {
        SetReadOnly(true);
    }
};

class SpinEdit : public Control {
public:
    SpinEdit(std::wstring name, Control* parent) : Control(ControlKind::SpinEdit, std::move(name), parent) {}
    double Value() const { return value_; }
    // Clamped to [MinValue, MaxValue] when a range is set; runs onChange when the value changes.
    void SetValue(double v);
    double MinValue() const { return min_; }
    double MaxValue() const { return max_; }
    void SetRange(double lo, double hi);
    // The text shown: the value as a whole number.
    std::wstring Text() const;
    std::function<void()> onChange;

private:
    double value_ = 0;
    double min_ = 0, max_ = 0;
};

class ComboBox : public Control {
public:
    ComboBox(std::wstring name, Control* parent) : Control(ControlKind::ComboBox, std::move(name), parent) {}
    const std::vector<std::wstring>& Items() const { return items_; }
    void SetItems(std::vector<std::wstring> items);
    void AddItem(const std::wstring& s);
    void ClearItems();
    int ItemIndex() const { return itemIndex_; }
    // From code: no handler runs. An index outside the items selects nothing (-1) and empties the text.
    void SetItemIndex(int i);
    const std::wstring& Text() const { return Caption(); }
    // From code: no handler runs; selects the item with that exact text, if any.
    void SetText(const std::wstring& s);
    // The user picked an item or typed: state changes, then onChange runs.
    void UserSelect(int index);
    void UserType(const std::wstring& s);
    int dropDownWidth = 0;
    // Set before the window exists: the user can only pick an item, not type.
    bool dropDownList = false;
    std::function<void()> onChange;

private:
    std::vector<std::wstring> items_;
    int itemIndex_ = -1;
};

class CheckBox : public Control {
public:
    CheckBox(std::wstring name, Control* parent, ControlKind kind = ControlKind::CheckBox)
        : Control(kind, std::move(name), parent) {}
    bool Checked() const { return checked_; }
    // Runs onClick when the state changes, from code or from the user.
    virtual void SetChecked(bool v);
    std::function<void()> onClick;

protected:
    bool checked_ = false;
};

// Checking a radio button unchecks the other radio buttons of the same parent.
class RadioButton : public CheckBox {
public:
    RadioButton(std::wstring name, Control* parent) : CheckBox(std::move(name), parent, ControlKind::RadioButton) {}
    void SetChecked(bool v) override;
};

class ScrollBar : public Control {
public:
    ScrollBar(std::wstring name, Control* parent) : Control(ControlKind::ScrollBar, std::move(name), parent) {}
    int Position() const { return position_; }
    // Clamped to [Min, Max]; runs onChange when the position changes.
    void SetPosition(int p);
    int Min() const { return min_; }
    int Max() const { return max_; }
    void SetMax(int m);
    void SetMin(int m);
    int smallChange = 1;
    int largeChange = 1;
    std::function<void()> onChange;

private:
    int position_ = 0, min_ = 0, max_ = 100;
};

class HtmlView : public Control {
public:
    HtmlView(std::wstring name, Control* parent) : Control(ControlKind::HtmlView, std::move(name), parent) {}
    const std::wstring& Html() const { return html_; }
    // Loads an HTML text; the window text becomes its plain text.
    void LoadFromString(const std::wstring& html);
    // Pixels from the top of the document.
    int ScrollOffset() const { return scroll_; }
    void ScrollTo(int y);
    TColor defaultBackground = clWhite;
    std::wstring defaultFontName = L"Times New Roman";
    int defaultFontHeight = 16;
    bool borderWhenFocused = false;
    bool acceptsInput = true;  // keys and mouse wheel

private:
    std::wstring html_;
    int scroll_ = 0;
};

class Timer {
public:
    // Binds itself to the default peer when one is set (the window binding).
    explicit Timer(std::wstring name);
    ~Timer();
    const std::wstring& Name() const { return name_; }
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool e);
    int Interval() const { return interval_; }
    void SetInterval(int ms);
    std::function<void()> onTimer;
    // One tick, as the window system delivers it (only when enabled).
    void Tick();

    class Peer {
    public:
        virtual ~Peer() = default;
        virtual void TimerChanged(Timer& t) = 0;
        virtual void TimerDestroyed(Timer&) {}
    };
    void SetPeer(Peer* p) { peer_ = p; }
    Peer* GetPeer() const { return peer_; }
    // The peer every timer constructed from now on binds to (nullptr: none).
    static void SetDefaultPeer(Peer* p);

private:
    void Changed();
    std::wstring name_;
    bool enabled_ = true;
    int interval_ = 1000;
    Peer* peer_ = nullptr;
};

}  // namespace tk
