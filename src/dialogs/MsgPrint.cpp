#include "dialogs/MsgPrint.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "toolkit/Platform.h"

namespace dialogs {
namespace {

TMessagePrinter gPrinter;

// A channel's share of the light it gives, as sRGB defines it.
double Linear(int channel) {
    const double c = channel / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double RelativeLuminance(TColor color) {
    const int r = color & 0xFF, g = (color >> 8) & 0xFF, b = (color >> 16) & 0xFF;
    return 0.2126 * Linear(r) + 0.7152 * Linear(g) + 0.0722 * Linear(b);
}

int MmToPixels(int mm, int dpi) {
    return static_cast<int>((static_cast<long long>(mm) * dpi * 10 + 127) / 254);
}

// One printed page: the laid-out lines [first, end) and the document's y that lies at the top of
// the page's body.
struct PrintedPage {
    std::size_t first = 0, end = 0;
    int top = 0;
};

// Splits the lines into pages whose body is pageHeight high, only ever between two lines. A line
// taller than a page is printed on a page of its own (what does not fit is cut off at its
// bottom). A document without lines gives one empty page.
std::vector<PrintedPage> PaginateLines(const std::vector<tk::HtmlLine>& lines, int pageHeight) {
    std::vector<PrintedPage> pages;
    std::size_t next = 0;
    while (next < lines.size()) {
        PrintedPage page{next, next + 1, lines[next].top};
        while (page.end < lines.size() && lines[page.end].top + lines[page.end].height - page.top <= pageHeight)
            ++page.end;
        pages.push_back(page);
        next = page.end;
    }
    if (pages.empty()) pages.push_back(PrintedPage{});
    return pages;
}

}  // namespace

TColor PrintColor(TColor color) {
    if (color < 0) return clBlack;
    const double contrastToWhite = 1.05 / (RelativeLuminance(color) + 0.05);
    return contrastToWhite < 3.0 ? clBlack : color;
}

TRect PageBody(const PaperMetrics& p) {
    const TRect whole{0, 0, p.printableWidth, p.printableHeight};
    const int mx = MmToPixels(kPrintMarginMm, p.dpiX), my = MmToPixels(kPrintMarginMm, p.dpiY);
    const TRect body{std::max(0, mx - p.offsetX), std::max(0, my - p.offsetY),
                     std::min(p.printableWidth, p.paperWidth - mx - p.offsetX),
                     std::min(p.printableHeight, p.paperHeight - my - p.offsetY)};
    // Margins that leave less than half the paper's width or height for the text are not kept.
    if (body.width() < p.paperWidth / 2 || body.height() < p.paperHeight / 2) return whole;
    return body;
}

bool PrintHtml(const std::wstring& html, const tk::HtmlViewFont& font, const TRect& body,
               tk::HtmlMeasurer& measurer, PageSink& sink) {
    const tk::HtmlLayout layout = tk::LayoutHtml(tk::ParseHtml(html, clBlack), body.width(), font, measurer);
    for (const PrintedPage& page : PaginateLines(layout.lines, body.height())) {
        if (!sink.StartPage()) return false;
        for (std::size_t i = page.first; i < page.end; ++i)
            for (const tk::HtmlPlacedRun& run : layout.lines[i].runs)
                sink.Text(run.x, run.top - page.top, run, PrintColor(run.color));
        if (!sink.EndPage()) return false;
    }
    return true;
}

TMessagePrinter SetMessagePrinter(TMessagePrinter printer) {
    TMessagePrinter old = std::move(gPrinter);
    gPrinter = std::move(printer);
    return old;
}

void PrintMessage(tk::Form& owner, const tk::HtmlView& message, const std::wstring& documentName) {
    if (!gPrinter) return;
    const std::wstring why = gPrinter(owner, message, documentName);
    if (!why.empty())
        tk::GetPlatform().MessageDlg(L"Printing failed: " + why, tk::MsgDlgType::Error, tk::mbOK, tk::mbOK);
}

}  // namespace dialogs
