/*
 * Tests HTML measuring, layout height and painting against GDI memory device contexts. The
 * MemoryDc fixture opens a screen-compatible memory DC in SetUp and deletes it in TearDown. Tests
 * that check pixels first call MakeSurface, which selects a 32-bit DIB into that DC.
 * PixelsOtherThan then counts, straight from the DIB's bits, the pixels in a band of rows that
 * differ from a colour. HtmlDocumentHeight gives the laid-out height for a width, and the paint
 * tests use it to split the surface into text rows and pure background rows.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "toolkit/win32/HtmlPaintWin.h"

namespace {

class MemoryDc : public ::testing::Test {
protected:
    void SetUp() override {
        // Until MakeSurface runs, this DC holds only its default tiny bitmap, which is enough for
        // the tests that only measure.
        dc = CreateCompatibleDC(nullptr);
        ASSERT_NE(dc, nullptr);
    }
    void TearDown() override {
        // A bitmap still selected into a DC cannot be deleted, so the old bitmap is put back
        // first.
        if (bitmap) {
            SelectObject(dc, oldBitmap);
            DeleteObject(bitmap);
        }
        DeleteDC(dc);
    }
    // A 32-bit top-down surface whose pixels the test can read.
    void MakeSurface(int w, int h) {
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
        bi.bmiHeader.biWidth = w;
        // A negative height makes the DIB top-down, so row y of the surface starts at bits[y *
        // width], as PixelsOtherThan indexes it.
        bi.bmiHeader.biHeight = -h;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        bi.bmiHeader.biCompression = BI_RGB;
        bitmap = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits), nullptr, 0);
        ASSERT_NE(bitmap, nullptr);
        oldBitmap = SelectObject(dc, bitmap);
        width = w;
        height = h;
    }
    // Pixels in rows [top, bottom) that are not the given colour ($00BBGGRR).
    int PixelsOtherThan(COLORREF c, int top, int bottom) const {
        // Pending GDI drawing may not have reached the DIB bits yet, and GdiFlush forces it out
        // before they are read.
        GdiFlush();
        // 32-bit DIB pixels hold red in bits 16-23 and blue in bits 0-7, the reverse of a
        // COLORREF; for example, COLORREF red 0x0000FF is compared as 0xFF0000, and the 0xFFFFFF
        // mask below ignores the top byte.
        const DWORD want = (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < width; ++x)
                if ((bits[y * width + x] & 0xFFFFFF) != want) ++n;
        return n;
    }

    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ oldBitmap = nullptr;
    DWORD* bits = nullptr;
    int width = 0, height = 0;
};

TEST_F(MemoryDc, MeasurerGivesPositiveSizesThatGrowWithTheFont) {
    tk::GdiHtmlMeasurer m(dc);
    tk::HtmlFontSpec small{L"Times New Roman", 10, false}, big{L"Times New Roman", 32, true};
    for (const auto& f : {small, big}) {
        EXPECT_GT(m.TextWidth(L"Update Stellarium Configuration", f), 0);
        EXPECT_GT(m.LineHeight(f), 0);
        EXPECT_GT(m.Ascent(f), 0);
        EXPECT_LE(m.Ascent(f), m.LineHeight(f));
        // An empty string must measure exactly zero, not a minimum glyph width.
        EXPECT_EQ(m.TextWidth(L"", f), 0);
    }
    EXPECT_GT(m.TextWidth(L"abcdefgh", small), m.TextWidth(L"abcd", small));
    EXPECT_GT(m.TextWidth(L"abcd", big), m.TextWidth(L"abcd", small));
    EXPECT_GT(m.LineHeight(big), m.LineHeight(small));
}

TEST_F(MemoryDc, LongerTextNeedsMoreHeightAtANarrowWidth) {
    tk::HtmlView view(L"msg", nullptr);
    const std::wstring sentence = L"It is essential that you make sure that your mount is not tracking or slewing. ";
    view.LoadFromString(L"<Font Color=Black>" + sentence + L"</font>");
    // At 150 pixels the sentence must wrap onto more lines than at 1000, so its height is greater.
    const int oneWide = HtmlDocumentHeight(dc, view, 1000), oneNarrow = HtmlDocumentHeight(dc, view, 150);
    view.LoadFromString(L"<Font Color=Black>" + sentence + sentence + sentence + L"</font>");
    const int threeNarrow = HtmlDocumentHeight(dc, view, 150);
    EXPECT_GT(oneWide, 2 * tk::kHtmlMargin);
    EXPECT_GT(oneNarrow, oneWide);
    EXPECT_GT(threeNarrow, oneNarrow);

    view.LoadFromString(L"");
    // An empty document is only the margin above and below.
    EXPECT_EQ(HtmlDocumentHeight(dc, view, 150), 2 * tk::kHtmlMargin);
}

TEST_F(MemoryDc, PaintFillsTheBackgroundAndDrawsTextWhereTheScrollPutsIt) {
    MakeSurface(300, 200);
    tk::HtmlView view(L"msg", nullptr);
    // 0x00FF00 is green whether read as a COLORREF or as a DIB pixel, because green is the middle
    // byte either way.
    view.defaultBackground = 0x00FF00;
    view.LoadFromString(L"<font color=red><b>Corvane</b> will now shutdown.<br><br>Continue?</font>");
    const int docHeight = HtmlDocumentHeight(dc, view, 300);
    // All rows from docHeight to 200 must then be below the text, so they can only show
    // background.
    ASSERT_LT(docHeight, 200);
    const RECT client{0, 0, 300, 200};

    HtmlPaint(dc, client, view);
    EXPECT_GT(PixelsOtherThan(0x00FF00, 0, docHeight), 0);
    EXPECT_EQ(PixelsOtherThan(0x00FF00, docHeight, 200), 0);

    // Scrolled past its end, the view stops where the text ends: a text shorter than the view stays
    // at its top, and the last line of a taller one stands at the view's bottom.
    view.ScrollTo(docHeight);
    HtmlPaint(dc, client, view);
    EXPECT_GT(PixelsOtherThan(0x00FF00, 0, docHeight), 0);
    EXPECT_EQ(PixelsOtherThan(0x00FF00, docHeight, 200), 0);
    // A 24-row client is shorter than the document, so scrolling far past the end must bring the
    // last line into these rows.
    const RECT low{0, 0, 300, 24};
    view.ScrollTo(docHeight + 100);
    HtmlPaint(dc, low, view);
    EXPECT_GT(PixelsOtherThan(0x00FF00, 0, 24), 0) << "the last line is out of view";

    // A client rectangle inside the surface: nothing is painted outside it.
    view.ScrollTo(0);
    view.defaultBackground = clWhite;
    RECT inner{0, 100, 300, 150};
    // Painting the whole surface black first makes any pixel HtmlPaint touches outside inner show
    // up as not black.
    HBRUSH black = CreateSolidBrush(0);
    FillRect(dc, &client, black);
    DeleteObject(black);
    HtmlPaint(dc, inner, view);
    EXPECT_EQ(PixelsOtherThan(0x000000, 0, 100), 0);
    EXPECT_EQ(PixelsOtherThan(0x000000, 150, 200), 0);
    // Inside inner the background is white, so non-white pixels there are the red text.
    EXPECT_GT(PixelsOtherThan(0xFFFFFF, 100, 150), 0);
}

}  // namespace
