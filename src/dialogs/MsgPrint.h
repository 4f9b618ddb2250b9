#pragma once
// Printing a message: its HTML laid out again for the page, split into pages between lines and
// drawn on a printer's pages in colours that show on white paper. The window layer installs the
// printer that runs the system's printer set-up dialog and prints on the chosen printer
// (src/dialogs/win32/MsgPrintWin.h); tests install their own.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "toolkit/Controls.h"
#include "toolkit/Form.h"
#include "toolkit/Html.h"
#include "toolkit/Types.h"

namespace dialogs {

// The colour a message's text is printed in. Text with less contrast to white paper than 3:1 (the
// least that large text needs to stay readable) would all but vanish there, as the white or light
// text of the dark colour schemes does: it is printed black. System colours print black too.
TColor PrintColor(TColor color);

// What a printer's page offers, in its device pixels: the resolution, the paper and the corner of
// the printable area on it, and the printable area's size.
struct PaperMetrics {
    int dpiX = 0, dpiY = 0;
    int paperWidth = 0, paperHeight = 0;
    int offsetX = 0, offsetY = 0;
    int printableWidth = 0, printableHeight = 0;
};

// Blank paper kept on every side of the printed text.
constexpr int kPrintMarginMm = 20;

// Where the text goes on a page, in the printable area's coordinates: the paper less 2 cm on every
// side, and never beyond the printable area. A paper too small for those margins is printed on
// whole.
TRect PageBody(const PaperMetrics& paper);

// The pages of a printer as the printing of a message draws on them.
class PageSink {
public:
    virtual ~PageSink() = default;
    // False when the printer refuses the page.
    virtual bool StartPage() = 0;
    // A run of text whose top-left corner is (x, y) from the top-left corner of the page's body.
    virtual void Text(int x, int y, const tk::HtmlPlacedRun& run, TColor color) = 0;
    virtual bool EndPage() = 0;
};

// Lays the HTML out at the body's width in the given fonts and draws it page by page, with no
// background; text outside any font tag is black. False as soon as the printer refuses a page.
bool PrintHtml(const std::wstring& html, const tk::HtmlViewFont& font, const TRect& body,
               tk::HtmlMeasurer& measurer, PageSink& sink);

// What the message dialog's Print button prints with.
struct TMessagePrinter {
    // The printer set-up dialog, owned by the dialog's window, then the message printed on the
    // chosen printer as a document of the given name. Answers "" when it printed or the user
    // cancelled the set-up dialog, else why printing failed.
    std::function<std::wstring(tk::Form& owner, const tk::HtmlView& message, const std::wstring& documentName)>
        print;
    // Drops the printer the set-up dialog keeps from its last run: its next run opens on the
    // system's default printer.
    std::function<void()> forgetPrinter;
};
// Installs the printer (one without print: Print prints nothing); returns the previous one.
TMessagePrinter SetMessagePrinter(TMessagePrinter printer);

// Prints the message with the installed printer. A failure, also an exception raised by the
// printer, is told at once in the system's error box, "Printing failed: " and why (the
// exception's message), and then the program goes on. A printer that failed in any way, also by
// a fault the recovery takes past this call, is forgotten: it may be gone while the system still
// lists it, and the next Print starts from the system's default printer.
void PrintMessage(tk::Form& owner, const tk::HtmlView& message, const std::wstring& documentName);

}  // namespace dialogs
