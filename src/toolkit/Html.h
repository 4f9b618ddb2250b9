#pragma once
// The HTML view's document model: a parser for the small subset of HTML the program's messages
// use (text, <font color size>, <b>, <br>, a few entities), word-wrapping layout against an
// abstract measurer, and the document's plain text. Painting lives in win32/HtmlPaintWin.
#include <string>
#include <vector>

#include "toolkit/Types.h"

namespace tk {

// The character a "&nbsp;" becomes: laid out like a blank, but never collapsed or broken at.
constexpr wchar_t kNbsp = 0x00A0;

// HTML's seven font sizes; 3 is the view's default size.
constexpr int kHtmlMinSize = 1;
constexpr int kHtmlDefaultSize = 3;
constexpr int kHtmlMaxSize = 7;

struct HtmlStyle {
    bool bold = false;
    TColor color = clBlack;
    int size = kHtmlDefaultSize;
    bool operator==(const HtmlStyle& o) const { return bold == o.bold && color == o.color && size == o.size; }
    bool operator!=(const HtmlStyle& o) const { return !(*this == o); }
};

// One piece of a parsed document: a run of text in one style, or a line break (whose style gives
// the height of the line it ends when that line is empty).
struct HtmlItem {
    enum class Kind { Text, Break };
    Kind kind = Kind::Text;
    std::wstring text;
    HtmlStyle style;
};

// Text runs with whitespace already collapsed as HTML does: runs of blanks, tabs and newlines
// are one blank, and none is kept at the start of a line. Blanks before a break are kept here
// and dropped by the layout and the plain text.
using HtmlDocument = std::vector<HtmlItem>;

// Parses the HTML subset. Never fails: unknown tags are ignored, closing tags without a matching
// opening tag change nothing, and unreadable attribute values keep the enclosing value.
HtmlDocument ParseHtml(const std::wstring& html, TColor defaultColor = clBlack);

// Reads a colour as a font tag's color attribute gives it: a colour name or "#RRGGBB" (any case).
// Returns false when the value is not one of those.
bool ParseHtmlColor(const std::wstring& value, TColor& color);

// The document's text without markup: entities decoded, whitespace collapsed, a non-breaking
// blank as an ordinary blank and every line break as "\r\n".
std::wstring HtmlToPlainText(const std::wstring& html);

// Text put into an HTML message that must show as itself: its "&", "<" and ">" become entities.
std::wstring HtmlText(const std::wstring& text);

// ---- layout ------------------------------------------------------------------------------

struct HtmlFontSpec {
    std::wstring family;
    int height = 16;  // character height in pixels
    bool bold = false;
    bool operator==(const HtmlFontSpec& o) const {
        return height == o.height && bold == o.bold && family == o.family;
    }
    bool operator!=(const HtmlFontSpec& o) const { return !(*this == o); }
    bool operator<(const HtmlFontSpec& o) const {
        if (height != o.height) return height < o.height;
        if (bold != o.bold) return bold < o.bold;
        return family < o.family;
    }
};

class HtmlMeasurer {
public:
    virtual ~HtmlMeasurer() = default;
    virtual int TextWidth(const std::wstring& text, const HtmlFontSpec& font) = 0;
    virtual int LineHeight(const HtmlFontSpec& font) = 0;
    // Pixels from the top of a line of this font to its baseline; runs of different sizes on one
    // line share a baseline.
    virtual int Ascent(const HtmlFontSpec& font) { return LineHeight(font) * 4 / 5; }
};

// The view's default font; HTML size 3 is this height, the other sizes scale with it.
struct HtmlViewFont {
    std::wstring family = L"Times New Roman";
    int height = 16;
};

// Blank space kept around the document on every side, included in its height.
constexpr int kHtmlMargin = 8;

// The pixel height of an HTML font size (clamped to 1..7) for a view whose size 3 is baseHeight.
int HtmlSizeToPixels(int size, int baseHeight);

HtmlFontSpec HtmlFontFor(const HtmlStyle& style, const HtmlViewFont& font);

struct HtmlPlacedRun {
    int x = 0;    // left edge in document pixels
    int top = 0;  // top of the run's own font box, so that all runs of a line share a baseline
    int width = 0;
    std::wstring text;
    HtmlFontSpec font;
    TColor color = clBlack;
};

struct HtmlLine {
    int top = 0;
    int height = 0;
    int baseline = 0;  // from the document's top
    std::vector<HtmlPlacedRun> runs;
};

struct HtmlLayout {
    std::vector<HtmlLine> lines;
    int height = 0;  // the whole document, margins included
};

// Lays the document out in a view of the given width: words wrap at blanks, a word wider than a
// line breaks between characters, and every line holds at least one character.
HtmlLayout LayoutHtml(const HtmlDocument& doc, int width, const HtmlViewFont& font, HtmlMeasurer& measurer);

}  // namespace tk
