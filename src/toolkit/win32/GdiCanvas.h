#pragma once
// tk::Canvas over a GDI device context, as an owner-drawn menu item receives it.
#include <windows.h>

#include "toolkit/Canvas.h"

namespace tk::win {

class GdiCanvas : public Canvas {
public:
    // Draws on dc with the given font (the menu font when nullptr); the DC's state is restored
    // when the canvas goes.
    GdiCanvas(HDC dc, HFONT baseFont);
    ~GdiCanvas() override;
    GdiCanvas(const GdiCanvas&) = delete;
    GdiCanvas& operator=(const GdiCanvas&) = delete;

    void FillRect(const TRect& r, TColor color) override;
    void FrameRect(const TRect& r, TColor color) override;
    void SetFontBold(bool bold) override;
    void SetFontColor(TColor color) override;
    void DrawTextRect(const std::wstring& text, const TRect& r, unsigned flags) override;
    int TextHeight(const std::wstring& text) override;
    void DrawMenuCheck(const TRect& r) override;

    HDC Dc() const { return dc_; }

private:
    void SelectFont();
    HDC dc_;
    int saved_;
    LOGFONTW base_{};
    bool bold_ = false;
    HFONT font_ = nullptr;
};

// The system's menu font (non-client metrics), created once.
HFONT MenuFont();

}  // namespace tk::win
