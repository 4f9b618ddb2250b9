#include "dialogs/win32/MsgPrintWin.h"

#include <windows.h>
#include <cderr.h>
#include <commdlg.h>

#include <cstdio>
#include <string>

#include "dialogs/MsgPrint.h"
#include "dialogs/win32/AwDialogs.h"
#include "toolkit/FaultCleanup.h"
#include "toolkit/Form.h"
#include "toolkit/win32/ColorDialog.h"
#include "toolkit/win32/HtmlPaintWin.h"
#include "toolkit/win32/WinBinding.h"

namespace {

// The pages of a printer's device context; the body's corner is where the text starts.
class PrinterPages : public dialogs::PageSink {
public:
    PrinterPages(HDC dc, const TRect& body) : dc_(dc), body_(body) {}

    bool StartPage() override {
        ++started;
        if (::StartPage(dc_) <= 0) return false;
        // Text only: no background behind it.
        SetBkMode(dc_, TRANSPARENT);
        SetTextAlign(dc_, TA_LEFT | TA_TOP | TA_NOUPDATECP);
        return true;
    }
    void Text(int x, int y, const tk::HtmlPlacedRun& run, TColor color) override {
        SelectObject(dc_, tk::GdiHtmlMeasurer::FontOf(run.font));
        SetTextColor(dc_, tk::win::ColorToRGB(color));
        TextOutW(dc_, body_.left + x, body_.top + y, run.text.c_str(), static_cast<int>(run.text.size()));
    }
    bool EndPage() override { return ::EndPage(dc_) > 0; }

    int started = 0;

private:
    HDC dc_;
    TRect body_;
};

dialogs::PaperMetrics PaperOf(HDC dc) {
    return dialogs::PaperMetrics{GetDeviceCaps(dc, LOGPIXELSX),     GetDeviceCaps(dc, LOGPIXELSY),
                                 GetDeviceCaps(dc, PHYSICALWIDTH),  GetDeviceCaps(dc, PHYSICALHEIGHT),
                                 GetDeviceCaps(dc, PHYSICALOFFSETX), GetDeviceCaps(dc, PHYSICALOFFSETY),
                                 GetDeviceCaps(dc, HORZRES),        GetDeviceCaps(dc, VERTRES)};
}

int ScreenDpiY() {
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : 96;
}

std::wstring Quoted(const std::wstring& printer) {
    return L"the printer \"" + printer + L"\"";
}

// Why the set-up dialog gave no printer, when the user did not just cancel it.
std::wstring SetupFailure(DWORD error) {
    if (error == PDERR_NODEFAULTPRN || error == PDERR_NODEVICES) return L"no printer is installed.";
    wchar_t code[16];
    std::swprintf(code, 16, L"%04lX", static_cast<unsigned long>(error));
    return L"the printer set-up dialog could not be opened (error " + std::wstring(code) + L").";
}

// Prints the message on the device context as the document documentName; "" or why it failed.
std::wstring PrintOn(HDC dc, const std::wstring& printer, const tk::HtmlView& message,
                     const std::wstring& documentName) {
    DOCINFOW doc{};
    doc.cbSize = sizeof(doc);
    doc.lpszDocName = documentName.c_str();
    if (StartDocW(dc, &doc) <= 0) return Quoted(printer) + L" refused the job.";
    bool open = true;
    // A fault while the pages are drawn must not leave the job open on the printer.
    tk::FaultCleanup abort([&] {
        if (open) AbortDoc(dc);
    });
    // The view's fonts are sized in screen pixels; on paper the text keeps its size in inches.
    const tk::HtmlViewFont font{message.defaultFontName,
                                MulDiv(message.defaultFontHeight, GetDeviceCaps(dc, LOGPIXELSY), ScreenDpiY())};
    const TRect body = dialogs::PageBody(PaperOf(dc));
    tk::GdiHtmlMeasurer measurer(dc);
    PrinterPages pages(dc, body);
    if (!dialogs::PrintHtml(message.Html(), font, body, measurer, pages))
        return Quoted(printer) + L" refused page " + std::to_wstring(pages.started) + L".";
    open = false;
    if (EndDoc(dc) <= 0) return Quoted(printer) + L" refused the job.";
    return L"";
}

// One set-up dialog for the whole run: it opens with the printer and settings chosen last.
tk::win::TPrinterSetupDialog& PrinterSetupDialog() {
    static tk::win::TPrinterSetupDialog dialog;
    return dialog;
}

std::wstring PrintMessageOnPrinter(tk::Form& owner, const tk::HtmlView& message, const std::wstring& documentName) {
    tk::win::TPrinterSetupDialog& PrinterSetupDialog1 = PrinterSetupDialog();
    HWND window = tk::win::WindowHandle(owner);
    PrinterSetupDialog1.Owner = window;
    if (!AwDialogs::ExecuteCentered(PrinterSetupDialog1, window, false))
        return PrinterSetupDialog1.Error == 0 ? L"" : SetupFailure(PrinterSetupDialog1.Error);

    tk::WaitCursor wait;
    const std::wstring printer = PrinterSetupDialog1.Device();
    HDC dc = PrinterSetupDialog1.CreatePrinterDC();
    if (!dc) return Quoted(printer) + L" could not be opened.";
    tk::FaultCleanup release([dc] { DeleteDC(dc); });
    return PrintOn(dc, printer, message, documentName);
}

}  // namespace

void InstallMessagePrinter() {
    // A printer that failed may be gone while the system still lists it (Wine lists a removed CUPS
    // queue until the program starts again): PrintMessage has it forgotten.
    dialogs::SetMessagePrinter({&PrintMessageOnPrinter, [] { PrinterSetupDialog().Forget(); }});
}
