#include "dialogs/MsgPrint.h"

#include <algorithm>
#include <utility>

#include "toolkit/ColourContrast.h"
#include "toolkit/Exceptions.h"
#include "toolkit/FaultCleanup.h"
#include "toolkit/Platform.h"

namespace dialogs {
namespace {

TMessagePrinter gPrinter;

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
    return color < 0 || !tk::ReadableOn(color, clWhite) ? clBlack : color;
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
    const TMessagePrinter printer = gPrinter;
    if (!printer.print) return;
    // Printing has failed until the printer answers otherwise: a fault inside it, whose recovery
    // leaves this frame without returning here, forgets the printer too.
    bool failed = true;
    tk::FaultCleanup forget([&] {
        if (failed && printer.forgetPrinter) printer.forgetPrinter();
    });
    std::wstring why;
    // An error raised inside the printing is one more way for it to fail: told as the others are,
    // so that the message dialog still closes after its Print.
    try {
        why = printer.print(owner, message, documentName);
    } catch (const std::exception& e) {
        why = ExceptionMessage(e);
        if (why.empty()) why = ExceptionClassName(e);
    } catch (...) {
        why = L"an unknown error.";
    }
    failed = !why.empty();
    if (failed)
        tk::GetPlatform().MessageDlg(L"Printing failed: " + why, tk::MsgDlgType::Error, tk::mbOK, tk::mbOK);
}

}  // namespace dialogs
