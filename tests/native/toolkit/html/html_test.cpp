/*
 * Tests the toolkit's small HTML subset in three stages. Markup is parsed into styled text and
 * break items, converted to plain text, and laid out at a given width into lines of positioned
 * runs. FakeMeasurer has fixed-width metrics, so every expected x, width and height can be worked
 * out by hand from the font height. A random tag-soup test checks that layout and plain-text
 * conversion keep the same visible characters, and that lines stack without gaps.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "toolkit/Html.h"

namespace {

using tk::HtmlItem;
using tk::HtmlStyle;

// A fixed-width font: every character is half the font height wide (one more when bold); a line
// is the height plus 4, its baseline at the height.
class FakeMeasurer : public tk::HtmlMeasurer {
public:
    // With height 16 this gives 8 px per normal character and 9 px per bold one, so 10 characters
    // of room is 80 px.
    static int CharWidth(const tk::HtmlFontSpec& f) { return f.height / 2 + (f.bold ? 1 : 0); }
    int TextWidth(const std::wstring& text, const tk::HtmlFontSpec& f) override {
        return static_cast<int>(text.size()) * CharWidth(f);
    }
    // A 16 px font therefore gives lines of 20 px, the kLine used below.
    int LineHeight(const tk::HtmlFontSpec& f) override { return f.height + 4; }
    // Ascent equals the height, so a run's top plus its font height lands on the baseline, which
    // MixedSizesShareABaseline relies on.
    int Ascent(const tk::HtmlFontSpec& f) override { return f.height; }
};

const tk::HtmlViewFont kFont{L"Times New Roman", 16};  // size 3: 8 px per character, 20 px per line
// Equals FakeMeasurer's LineHeight for kFont: 16 + 4.
constexpr int kLine = 20;
// Layout widths below add this, so the room inside the margins is an exact multiple of 8 px.
constexpr int kMargins = 2 * tk::kHtmlMargin;

// The update banner exactly as the main window loads it.
const std::wstring kBanner =
    L"<b><FONT color=\"#0000\" size=1 >Configuration settings need to be sent to Stellarium, click<br></FONT>"
    L"&nbsp;<FONT color=\"#FF0000\">\"Update Stellarium Configuration\"<br></FONT>"
    L"<FONT color=\"#000000\" size=1>button and restart Stellarium if currently running.</FONT></b>";

// Drops Break items, so tests can index the styled text pieces directly.
std::vector<HtmlItem> TextItems(const tk::HtmlDocument& doc) {
    std::vector<HtmlItem> out;
    for (const auto& i : doc)
        if (i.kind == HtmlItem::Kind::Text) out.push_back(i);
    return out;
}

// Builds the expected style for equality checks; fields not set here keep HtmlStyle's own
// defaults.
HtmlStyle Style(bool bold, TColor color, int size) {
    HtmlStyle s;
    s.bold = bold;
    s.color = color;
    s.size = size;
    return s;
}

// Each call parses and lays out with a fresh measurer and kFont, so no state carries between
// calls.
tk::HtmlLayout Layout(const std::wstring& html, int width) {
    FakeMeasurer m;
    return tk::LayoutHtml(tk::ParseHtml(html), width, kFont, m);
}

// Joins each line's run texts, so wrapping is compared as one string per line no matter where
// style changes split the runs.
std::vector<std::wstring> LineTexts(const tk::HtmlLayout& layout) {
    std::vector<std::wstring> out;
    for (const auto& line : layout.lines) {
        std::wstring t;
        for (const auto& r : line.runs) t += r.text;
        out.push_back(t);
    }
    return out;
}

// Keeps only visible characters, because layout and plain-text conversion may treat blanks and
// line ends differently while both must keep every other character.
std::wstring NonBlank(const std::wstring& s) {
    std::wstring out;
    for (wchar_t c : s)
        if (c != L' ' && c != tk::kNbsp && c != L'\r' && c != L'\n') out += c;
    return out;
}

// ---- parsing ---------------------------------------------------------------------------------

TEST(HtmlParse, ProgramMessagesGivePlainText) {
    struct Case {
        std::wstring html, plain;
    } cases[] = {
        {kBanner,
         L"Configuration settings need to be sent to Stellarium, click\r\n \"Update Stellarium Configuration\"\r\n"
         L"button and restart Stellarium if currently running."},
        {L"<Font Color=Black>Corvane will now shutdown. <br><br> It is essential that you make sure that your mount is "
         L"not tracking or slewing.<br><br>In unusual circumstances, Corvane may not shutdown. In that case, use  "
         L"\"Options | Force Shutdown\"  menu item<br />Continue?</font>",
         L"Corvane will now shutdown.\r\n\r\nIt is essential that you make sure that your mount is not tracking or "
         L"slewing.\r\n\r\nIn unusual circumstances, Corvane may not shutdown. In that case, use \"Options | Force "
         L"Shutdown\" menu item\r\nContinue?"},
        // "</br>" closes nothing and breaks nothing; the bold run goes on to the end.
        {L"<font color=red> - try deleting the ini files and repeating the above steps. <br>Continue anyway <b>(not "
         L"recommended)</br>?</font>",
         L"- try deleting the ini files and repeating the above steps.\r\nContinue anyway (not recommended)?"},
        // Non-breaking blanks with and without their ';' never collapse; a lone '&' is text.
        {L"<font color=white>version &nbsp;&nbsp;&nbsp;0.14.3, 0.15.1&nbsp;&nbsp;&nbsp;(and later). See the menu "
         L"item <br> &nbsp&nbsp&nbsp&nbsp Options | Delete INI files<br>Config.ini & telescopes.json &/or "
         L"&amp; &lt;b&gt; &quot;x&quot;</font>",
         L"version    0.14.3, 0.15.1   (and later). See the menu item\r\n     Options | Delete INI files\r\n"
         L"Config.ini & telescopes.json &/or & <b> \"x\""},
        {L"<Font Color=Black>Configuration may have issues.  <br>Try the 'Diagnostic' menu item. Many issues can be "
         L"fixed by using: <br>  - use the [Update Stellarium Configuration] button <br>  &/or <br> - start/stop "
         L"Stellarium<br>or, in extreme cases, <br> - Options | Delete INI files <br> </font>",
         L"Configuration may have issues.\r\nTry the 'Diagnostic' menu item. Many issues can be fixed by using:\r\n"
         L"- use the [Update Stellarium Configuration] button\r\n&/or\r\n- start/stop Stellarium\r\nor, in extreme "
         L"cases,\r\n- Options | Delete INI files\r\n"},
        {L"<font color=red>Value must be between 3 and 100 inclusive.</font>",
         L"Value must be between 3 and 100 inclusive."},
        {L"", L""},
        {L"a\t\r\n  b <p>c</p> <!-- hidden <b> --> d<unknown attr=\"x>y\">e 1 < 2 &#65;&#x42;&#169;",
         L"a b c de 1 < 2 AB\u00A9"},
        {L"cut off<font color=red", L"cut off"},
    };
    // Breaks become CR LF, runs of ordinary blanks collapse to one and are trimmed at line ends,
    // non-breaking blanks are kept, entities are decoded, a lone '&' stays text, and an unclosed
    // final tag is dropped.
    for (const auto& c : cases) EXPECT_EQ(tk::HtmlToPlainText(c.html), c.plain) << std::string(c.html.begin(), c.html.end());
}

TEST(HtmlParse, BannerStyles) {
    const TColor kDefault = 0x123456;  // an unreadable colour ("#0000") keeps this one
    auto items = TextItems(tk::ParseHtml(kBanner, kDefault));
    ASSERT_EQ(items.size(), 4u);
    // The first FONT has a colour that fails to parse and size=1; the enclosing b makes every item
    // bold.
    EXPECT_EQ(items[0].style, Style(true, kDefault, 1));
    EXPECT_EQ(items[1].text, std::wstring(1, tk::kNbsp));
    // The &nbsp; lies outside every FONT, so it is back at size 3 and the default colour.
    EXPECT_EQ(items[1].style, Style(true, kDefault, 3));
    EXPECT_EQ(items[2].text, L"\"Update Stellarium Configuration\"");
    // clRed equals 0x0000FF here, matching the reversed byte order shown by the Colors cases.
    EXPECT_EQ(items[2].style, Style(true, clRed, 3));
    EXPECT_EQ(items[3].style, Style(true, clBlack, 1));
}

TEST(HtmlParse, Colors) {
    // "#RRGGBB" is stored with its bytes reversed, so "#123456" becomes 0x563412. Only exactly six
    // hex digits after '#' parse, with surrounding blanks allowed, and colour names match without
    // case.
    struct Case {
        const wchar_t* value;
        bool ok;
        TColor color;
    } cases[] = {
        {L"black", true, 0x000000},   {L"Red", true, 0x0000FF},     {L"WHITE", true, 0xFFFFFF},
        {L"blue", true, 0xFF0000},    {L"green", true, 0x008000},   {L"yellow", true, 0x00FFFF},
        {L"navy", true, 0x800000},    {L"aqua", true, 0xFFFF00},    {L"maroon", true, 0x000080},
        {L"gray", true, 0x808080},    {L"silver", true, 0xC0C0C0},  {L"lime", true, 0x00FF00},
        {L"fuchsia", true, 0xFF00FF}, {L"purple", true, 0x800080},  {L"teal", true, 0x808000},
        {L"olive", true, 0x008080},   {L"#FF0000", true, 0x0000FF}, {L"#00ff80", true, 0x80FF00},
        {L" #123456 ", true, 0x563412}, {L"#0000", false, 0},       {L"#GG0000", false, 0},
        {L"#1234567", false, 0},      {L"", false, 0},              {L"reddish", false, 0},
        {L"FF0000", false, 0},
    };
    for (const auto& c : cases) {
        // got starts at a fixed value, so every failing case also shows that ParseHtmlColor leaves
        // its output alone.
        TColor got = 0x777777;
        EXPECT_EQ(tk::ParseHtmlColor(c.value, got), c.ok) << c.value;
        EXPECT_EQ(got, c.ok ? c.color : 0x777777) << c.value;
    }
}

TEST(HtmlParse, FontAttributesAndStack) {
    // Attribute and tag names in any case; values quoted, single-quoted or bare; sizes clamped.
    auto items = TextItems(tk::ParseHtml(
        L"<FONT COLOR='blue' SIZE=\"5\">a<font size=+1>b<font size=-9>c<font size=12 color=bogus>d</Font>e"
        L"</fONT>f</font>g</font>h</font></font></b>i<b><b>j</b>k</b>l<font size=x>m"));
    // Relative sizes count from 3, not from the enclosing size: +1 gives 4, -9 clamps to 1, and 12
    // clamps to 7. A bad colour keeps blue. Each close pops one level, and surplus closes and a
    // stray </b> do nothing. Nested b tags need as many closes. A bad size is ignored.
    // Neighbouring text with an equal style merges into one item, as in "hi" and "lm".
    std::vector<std::pair<std::wstring, HtmlStyle>> expected = {
        {L"a", Style(false, clBlue, 5)}, {L"b", Style(false, clBlue, 4)}, {L"c", Style(false, clBlue, 1)},
        {L"d", Style(false, clBlue, 7)}, {L"e", Style(false, clBlue, 1)}, {L"f", Style(false, clBlue, 4)},
        {L"g", Style(false, clBlue, 5)}, {L"hi", Style(false, clBlack, 3)}, {L"jk", Style(true, clBlack, 3)},
        {L"lm", Style(false, clBlack, 3)},
    };
    ASSERT_EQ(items.size(), expected.size());
    for (size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i].text, expected[i].first) << i;
        EXPECT_EQ(items[i].style, expected[i].second) << i;
    }
}

TEST(HtmlParse, BreakForms) {
    auto doc = tk::ParseHtml(L"a<br>b<BR>c<br/>d<br />e<Br\n/>f</br>g</BR>h");
    std::wstring shape;
    for (const auto& i : doc) shape += i.kind == HtmlItem::Kind::Break ? L"|" : i.text;
    // Opening forms break whether or not they carry a slash or blanks or a newline inside; "</br>"
    // and "</BR>" add nothing.
    EXPECT_EQ(shape, L"a|b|c|d|e|fgh");
}

// ---- layout --------------------------------------------------------------------------------

TEST(HtmlLayout, EmptyAndBlankDocumentsHoldOnlyMargins) {
    // Text that is blank or only tags yields no lines, so the height is just the two margins.
    for (const wchar_t* html : {L"", L"   \n\t ", L"<font color=red></font>", L"<b></b>"}) {
        auto l = Layout(html, 300);
        EXPECT_TRUE(l.lines.empty()) << html;
        EXPECT_EQ(l.height, kMargins) << html;
    }
}

TEST(HtmlLayout, BreaksMakeLinesButATrailingOneDoesNot) {
    struct Case {
        const wchar_t* html;
        int lines;
    } cases[] = {{L"a", 1}, {L"a<br>", 1}, {L"a<br> </font>", 1}, {L"a<br><br>", 2}, {L"<br>", 1},
                 {L"a<br>b", 2}, {L"a<br><br>b", 3}, {L"a</br>b", 1}};
    for (const auto& c : cases) {
        auto l = Layout(c.html, 300);
        EXPECT_EQ(static_cast<int>(l.lines.size()), c.lines) << c.html;
        // A break ends the line before it even when that line is empty, while blanks or closing
        // tags after the last break open no new line: "<br>" alone gives 1 line and "a<br><br>"
        // gives 2.
        EXPECT_EQ(l.height, kMargins + c.lines * kLine) << c.html;
    }
}

TEST(HtmlLayout, EmptyLineTakesTheHeightOfItsBreaksFont) {
    auto l = Layout(L"a<br><font size=7><br></font>b", 300);
    ASSERT_EQ(l.lines.size(), 3u);
    // The middle line holds no text, so its height comes from the size-7 font in force at its
    // break, plus the measurer's 4.
    EXPECT_EQ(l.lines[1].height, tk::HtmlSizeToPixels(7, 16) + 4);
}

TEST(HtmlLayout, WrapsAtBlanks) {
    // 10 characters of room: "aaa bbb" (7) fits, " ccc" would make 11.
    auto l = Layout(L"aaa   bbb ccc<b> dd</b>", kMargins + 80);
    // The three blanks after "aaa" collapse to one, and the blank where the line wraps is dropped.
    EXPECT_EQ(LineTexts(l), (std::vector<std::wstring>{L"aaa bbb", L"ccc dd"}));
    EXPECT_EQ(l.height, kMargins + 2 * kLine);
    EXPECT_EQ(l.lines[0].runs[0].x, tk::kHtmlMargin);
    EXPECT_EQ(l.lines[1].top, tk::kHtmlMargin + kLine);
    // The blank before "dd" is bold as well: one bold run right after "ccc".
    ASSERT_EQ(l.lines[1].runs.size(), 2u);
    EXPECT_EQ(l.lines[1].runs[1].text, L" dd");
    // "ccc" takes 3 × 8 = 24 px, so the bold run starts 24 px after the left margin.
    EXPECT_EQ(l.lines[1].runs[1].x, tk::kHtmlMargin + 3 * 8);
    EXPECT_TRUE(l.lines[1].runs[1].font.bold);
}

TEST(HtmlLayout, NonBreakingBlankKeepsWordsTogether) {
    auto l = Layout(L"aaaaa bb&nbsp;cc", kMargins + 80);
    // The non-breaking blank makes "bb cc" one 5-character word; "aaaaa bb cc" would need 11
    // characters, so the line wraps before "bb".
    EXPECT_EQ(LineTexts(l), (std::vector<std::wstring>{L"aaaaa", L"bb\u00A0cc"}));
}

TEST(HtmlLayout, LongWordBreaksBetweenCharacters) {
    // A word of 25 characters in 10 characters of room, after a short word.
    auto l = Layout(L"ab " + std::wstring(25, L'x') + L" cd", kMargins + 80);
    // The long word starts a new line and is cut every 10 characters; its last 5 leave room for "
    // cd", making 8.
    EXPECT_EQ(LineTexts(l), (std::vector<std::wstring>{L"ab", L"xxxxxxxxxx", L"xxxxxxxxxx", L"xxxxx cd"}));
    // A word changing style in the middle breaks the same way (bold characters are 9 px).
    l = Layout(L"xxxxxx<b>yyyyyy</b>", kMargins + 80);
    // Six normal x take 48 px and three bold y take 27 more, 75 px in all; a fourth y would reach
    // 84, past 80.
    EXPECT_EQ(LineTexts(l), (std::vector<std::wstring>{L"xxxxxxyyy", L"yyy"}));
}

TEST(HtmlLayout, NoRoomStillPutsOneCharacterPerLine) {
    // These widths leave zero, negative or less than one character of room.
    for (int width : {-50, 0, 1, kMargins, kMargins + 3}) {
        auto l = Layout(L"ab c", width);
        // Each line still takes exactly one character, and the blank between b and c disappears at
        // the wrap.
        EXPECT_EQ(LineTexts(l), (std::vector<std::wstring>{L"a", L"b", L"c"})) << width;
    }
}

TEST(HtmlLayout, MixedSizesShareABaseline) {
    auto l = Layout(L"<font size=1>small</font> <font size=7>BIG</font> <font size=3>mid</font>", 1000);
    ASSERT_EQ(l.lines.size(), 1u);
    const auto& line = l.lines[0];
    const int big = tk::HtmlSizeToPixels(7, 16);
    // The line is as tall as its largest font plus the measurer's 4.
    EXPECT_EQ(line.height, big + 4);
    // Each run's top plus its ascent, which is its font height here, must meet the shared
    // baseline.
    for (const auto& r : line.runs) EXPECT_EQ(r.top + r.font.height, line.baseline) << std::string(r.text.begin(), r.text.end());
}

TEST(HtmlLayout, SizesScaleWithTheDefaultHeight) {
    // Size 3 maps to the default height itself, the seven sizes grow strictly, sizes outside 1..7
    // clamp, and even a 1 px default keeps size 1 at 1 px or more.
    EXPECT_EQ(tk::HtmlSizeToPixels(3, 16), 16);
    EXPECT_EQ(tk::HtmlSizeToPixels(3, 20), 20);
    for (int base : {8, 16, 30})
        for (int s = 1; s < 7; ++s) EXPECT_LT(tk::HtmlSizeToPixels(s, base), tk::HtmlSizeToPixels(s + 1, base));
    EXPECT_EQ(tk::HtmlSizeToPixels(0, 16), tk::HtmlSizeToPixels(1, 16));
    EXPECT_EQ(tk::HtmlSizeToPixels(99, 16), tk::HtmlSizeToPixels(7, 16));
    EXPECT_GE(tk::HtmlSizeToPixels(1, 1), 1);
}

TEST(HtmlLayout, MoreTextOrLessWidthNeedsMoreHeight) {
    const std::wstring sentence = L"It is essential that you make sure that your mount is not tracking or slewing. ";
    int last = 0;
    // n runs 1, 2, 4, 8, and each doubling of the text must give a strictly taller layout at width
    // 455.
    for (int n = 1; n <= 8; n *= 2) {
        std::wstring html = L"<Font Color=Black>";
        for (int i = 0; i < n; ++i) html += sentence;
        int h = Layout(html + L"</font>", 455).height;
        EXPECT_GT(h, last) << n;
        last = h;
    }
    int wide = Layout(kBanner, 1000).height, narrow = Layout(kBanner, 200).height;
    EXPECT_GT(narrow, wide);
    // The banner at any width keeps its two forced breaks: three lines at least.
    EXPECT_GE(wide, kMargins + 3 * (tk::HtmlSizeToPixels(1, 16) + 4));
}

// ---- robustness ------------------------------------------------------------------------------

TEST(HtmlFuzz, TagSoupNeverCrashesAndKeepsEveryCharacter) {
    const std::vector<std::wstring> pieces = {
        L"<",   L">",     L"</",     L"/>",   L"font", L"FONT", L" color=", L"size=", L"\"", L"'", L"#",
        L"ff",  L"00",    L"red",    L"br",   L"b",    L"=",    L" ",       L"\n",    L"\t", L"&", L"&nbsp",
        L";",   L"&#",    L"x",      L"99",   L"<!--", L"-->",  L"!",       L"?",     L"+",  L"-", L"word",
        L"\u00E9", L"\U0001F600", std::wstring(1, L'\0'), L"\x7f",
    };
    // A fixed seed makes every round reproducible, so a reported round number can be run again.
    std::mt19937 rng(20161226);
    for (int round = 0; round < 400; ++round) {
        std::wstring html;
        // The first 300 rounds use up to 59 pieces and the last 100 up to 1499, for long
        // documents.
        const int len = static_cast<int>(rng() % (round < 300 ? 60 : 1500));
        for (int i = 0; i < len; ++i) html += pieces[rng() % pieces.size()];
        // Widths run from -20 to 379, so negative and zero room are included.
        const int width = static_cast<int>(rng() % 400) - 20;
        const std::wstring plain = tk::HtmlToPlainText(html);
        auto layout = Layout(html, width);
        std::wstring laid;
        int y = tk::kHtmlMargin;
        for (const auto& line : layout.lines) {
            // Lines must stack from the top margin with no gap or overlap.
            EXPECT_EQ(line.top, y);
            y += line.height;
            for (const auto& r : line.runs) {
                laid += r.text;
                EXPECT_FALSE(r.text.empty());
                // A run may overhang only when it is one character alone on its line.
                if (r.x + r.width > std::max(width - tk::kHtmlMargin, tk::kHtmlMargin + 1)) {
                    // Two units are allowed because a piece above U+FFFF can take two wchar_t
                    // where wchar_t is 16 bits.
                    EXPECT_TRUE(line.runs.size() == 1 && r.text.size() <= 2) << round;
                }
            }
        }
        // The total height is every line plus the bottom margin.
        EXPECT_EQ(layout.height, y + tk::kHtmlMargin);
        // Visible characters must come out of layout in the same order as from plain-text
        // conversion, so layout neither loses nor adds any.
        ASSERT_EQ(NonBlank(laid), NonBlank(plain)) << "round " << round;
    }
}

}  // namespace
