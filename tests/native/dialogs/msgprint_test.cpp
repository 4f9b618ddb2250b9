/*
 * Tests the HTML message printer: PrintHtml lays out a message with a measurer that has fixed text
 * sizes and draws it into a page sink that records each page. The tests then check which texts
 * fall on which page, where each line sits on its page, whether a refused page stops the printing,
 * which colours reach the paper, and the page body that PageBody carves out of the paper. Print is
 * the shared path: it builds a body pageHeight pixels high at (100,100), runs PrintHtml, and
 * checks that no page was left open.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/MsgPrint.h"

namespace {

using dialogs::PaperMetrics;
using dialogs::PrintColor;
using dialogs::PrintHtml;

// Every character 10 pixels wide; a line 5/4 of its font high.
class FixedMeasurer : public tk::HtmlMeasurer {
public:
    // Each character is 10 pixels wide whatever the font, so "Hello " measures 60 pixels.
    int TextWidth(const std::wstring& text, const tk::HtmlFontSpec&) override {
        return static_cast<int>(text.size()) * 10;
    }
    // Integer arithmetic: a 16-pixel font gives 20-pixel lines and a 48-pixel font gives 60-pixel
    // lines.
    int LineHeight(const tk::HtmlFontSpec& font) override { return font.height * 5 / 4; }
};

// Records the pages a printing draws: each page's texts where they lie on the page's body.
class RecordingPages : public dialogs::PageSink {
public:
    // One drawn run, with its y relative to the page body. Its height is worked out again with the
    // measurer's 5/4 rule, so a test can find where the line's bottom falls.
    struct Drawn {
        int x, y, height;
        std::wstring text;
        TColor color;
    };
    std::vector<std::vector<Drawn>> pages;
    bool open = false;
    int refuseStartOfPage = 0;  // 1-based; 0: every page is taken

    bool StartPage() override {
        // A second StartPage before EndPage would mean nested pages.
        EXPECT_FALSE(open) << "a page started inside another";
        // pages.size() + 1 is the number of the page being started, so a value of 2 refuses the
        // second page. The refused page is never appended, which leaves only the pages that were
        // taken.
        if (static_cast<int>(pages.size()) + 1 == refuseStartOfPage) return false;
        pages.emplace_back();
        open = true;
        return true;
    }
    void Text(int x, int y, const tk::HtmlPlacedRun& run, TColor color) override {
        EXPECT_TRUE(open) << "text drawn outside a page";
        // A text drawn before any page has been started fails the expectation above, but it is not
        // stored, because back() on an empty vector would be undefined.
        if (!pages.empty()) pages.back().push_back({x, y, run.font.height * 5 / 4, run.text, color});
    }
    bool EndPage() override {
        EXPECT_TRUE(open);
        open = false;
        return true;
    }

    // The texts of every page in order, one string per page.
    std::vector<std::wstring> PageTexts() const {
        std::vector<std::wstring> out;
        for (const auto& page : pages) {
            std::wstring s;
            // A '|' goes before each text except while the string is still empty, so the runs
            // "Hello " and "world" join as "Hello |world".
            for (const Drawn& t : page) s += (s.empty() ? L"" : L"|") + t.text;
            out.push_back(s);
        }
        return out;
    }
};

const tk::HtmlViewFont kFont{L"Times New Roman", 16};  // size 3 is 16 pixels: 20-pixel lines

// Each line ends in its own <br>, so Lines(3) is "Line1<br>Line2<br>Line3<br>".
std::wstring Lines(int count) {
    std::wstring html;
    for (int i = 1; i <= count; ++i) html += L"Line" + std::to_wstring(i) + L"<br>";
    return html;
}

// ok is optional and receives PrintHtml's result. The body is 800 pixels wide and pageHeight
// pixels high.
RecordingPages Print(const std::wstring& html, int pageHeight, int refuseStartOfPage = 0, bool* ok = nullptr) {
    FixedMeasurer measurer;
    RecordingPages pages;
    pages.refuseStartOfPage = refuseStartOfPage;
    const bool printed = PrintHtml(html, kFont, TRect{100, 100, 900, 100 + pageHeight}, measurer, pages);
    if (ok) *ok = printed;
    // This also holds after a refused page: every page that was started must have been ended.
    EXPECT_FALSE(pages.open) << "a page left open";
    return pages;
}

TEST(MsgPrint, PagesSplitBetweenLinesAndKeepEveryLineOnce) {
    const struct {
        const char* what;
        std::wstring html;
        int pageHeight;
        std::vector<std::wstring> pages;
    } cases[] = {
        {"a short message is one page", L"Hello <b>world</b>", 1000, {L"Hello |world"}},
        {"an empty message is one empty page", L"", 1000, {L""}},
        // 20-pixel lines on 150-pixel pages: seven lines a page, the rest on the last.
        {"a long message",
         Lines(16),
         150,
         {L"Line1|Line2|Line3|Line4|Line5|Line6|Line7", L"Line8|Line9|Line10|Line11|Line12|Line13|Line14",
          L"Line15|Line16"}},
        {"lines exactly filling a page", Lines(4), 80, {L"Line1|Line2|Line3|Line4"}},
        // Size 7 is 48 pixels: a 60-pixel line on 50-pixel pages has a page of its own.
        {"a line taller than a page",
         L"one<br><font size=7>Big</font><br>two<br>three",
         50,
         {L"one", L"Big", L"two|three"}},
        {"a message starting with a line taller than a page", L"<font size=7>Big</font>", 10, {L"Big"}},
    };
    // With 20-pixel lines on 150-pixel pages, seven lines take 140 pixels and an eighth would end
    // at 160, so it moves to the next page. Four lines on an 80-pixel page end exactly at 80 and
    // stay on one page.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const RecordingPages printed = Print(c.html, c.pageHeight);
        EXPECT_EQ(printed.PageTexts(), c.pages);
        for (size_t p = 0; p < printed.pages.size(); ++p) {
            for (const auto& t : printed.pages[p]) {
                EXPECT_GE(t.y, 0) << "page " << p + 1;
                // Only a line taller than the page runs past its bottom, and then it is alone.
                if (printed.pages[p].size() > 1 || t.height <= c.pageHeight) {
                    // A 60-pixel line on a 50-pixel page may pass the bottom only when it is the
                    // page's single text.
                    EXPECT_LE(t.y + t.height, c.pageHeight) << "a line cut by the end of page " << p + 1;
                }
            }
        }
    }
}

TEST(MsgPrint, TheFirstLineOfEveryPageStartsAtItsTop) {
    const RecordingPages printed = Print(Lines(16), 150);
    ASSERT_EQ(printed.pages.size(), 3u);
    for (const auto& page : printed.pages) {
        ASSERT_FALSE(page.empty());
        // Both the page breaks and the first page must restart y at the body's top, with x at the
        // toolkit's left margin.
        EXPECT_EQ(page.front().y, 0);
        EXPECT_EQ(page.front().x, tk::kHtmlMargin);
    }
}

TEST(MsgPrint, ARefusedPageEndsThePrinting) {
    bool ok = true;
    // Page 2 is refused: PrintHtml reports failure, and only page 1 was ever recorded.
    const RecordingPages printed = Print(Lines(16), 150, 2, &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(printed.pages.size(), 1u) << "nothing is drawn after the refused page";
}

TEST(MsgPrint, LightTextPrintsBlackOtherColoursAsTheyAre) {
    const struct {
        const char* name;
        TColor color, printed;
    } cases[] = {
        {"white", clWhite, clBlack},      {"silver", 0xC0C0C0, clBlack}, {"yellow", 0x00FFFF, clBlack},
        {"aqua", clAqua, clBlack},        {"lime", 0x00FF00, clBlack},   {"orange #FF8000", 0x0080FF, clBlack},
        {"black", clBlack, clBlack},      {"red", clRed, clRed},         {"navy", clNavy, clNavy},
        {"green", 0x008000, 0x008000},    {"gray", clGray, clGray},      {"maroon", clMaroon, clMaroon},
        {"blue", clBlue, clBlue},         {"system colour", clBtnFace, clBlack},
    };
    // The TColor values are written as 0x00BBGGRR, so 0x0080FF is orange #FF8000. White, silver,
    // yellow, aqua, lime, orange and the system colour all print black, while red, navy, green,
    // gray, maroon and blue stay unchanged.
    for (const auto& c : cases) EXPECT_EQ(PrintColor(c.color), c.printed) << c.name;

    // As the dark schemes write their messages: white text with a red word.
    const RecordingPages printed = Print(L"<font color=white>Mount <font color=red>not</font> parked</font>", 1000);
    ASSERT_EQ(printed.pages.size(), 1u);
    std::vector<std::pair<std::wstring, TColor>> texts;
    for (const auto& t : printed.pages[0]) texts.emplace_back(t.text, t.color);
    const std::vector<std::pair<std::wstring, TColor>> expected{
        {L"Mount ", clBlack}, {L"not", clRed}, {L" parked", clBlack}};
    EXPECT_EQ(texts, expected);
}

TEST(MsgPrint, PageBodyKeepsTwoCentimetresOfPaperInsideThePrintableArea) {
    // A4 at 300 dpi is 2480 by 3508 pixels; 2 cm are 236 pixels.
    const struct {
        const char* what;
        PaperMetrics paper;
        TRect body;
    } cases[] = {
        {"printable to the paper's edge", {300, 300, 2480, 3508, 0, 0, 2480, 3508}, {236, 236, 2244, 3272}},
        {"a 50-pixel unprintable edge", {300, 300, 2480, 3508, 50, 50, 2380, 3408}, {186, 186, 2194, 3222}},
        {"an unprintable edge wider than the margin", {300, 300, 2480, 3508, 300, 300, 1880, 2908},
         {0, 0, 1880, 2908}},
        {"different resolutions across and down", {600, 300, 4960, 3508, 0, 0, 4960, 3508}, {472, 236, 4488, 3272}},
        {"paper too small for the margins", {300, 300, 500, 500, 0, 0, 500, 500}, {0, 0, 500, 500}},
    };
    // At 300 dpi, 2 cm is 236 pixels. With a 50-pixel unprintable edge, the body starts at 236 -
    // 50 = 186 from the printable corner and ends at 3508 - 236 - 50 = 3222. An edge wider than
    // the margin, or paper too small for it, clamps the body to the printable area. At 600 dpi
    // across, the side margin doubles to 472.
    for (const auto& c : cases) EXPECT_EQ(dialogs::PageBody(c.paper), c.body) << c.what;
}

}  // namespace
