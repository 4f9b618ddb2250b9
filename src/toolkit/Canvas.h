#pragma once
// A drawing surface, as the owner-drawn menu hands it to an item's painter. The window binding
// implements it with GDI; tests record what is drawn.
#include <string>

#include "toolkit/Types.h"

namespace tk {

// DrawTextW flags used by the painters (same values as the system's).
constexpr unsigned DT_CENTER_ = 0x0001;
constexpr unsigned DT_VCENTER_ = 0x0004;
constexpr unsigned DT_SINGLELINE_ = 0x0020;
constexpr unsigned DT_NOCLIP_ = 0x0100;

class Canvas {
public:
    virtual ~Canvas() = default;
    virtual void FillRect(const TRect& r, TColor color) = 0;
    virtual void FrameRect(const TRect& r, TColor color) = 0;
    virtual void SetFontBold(bool bold) = 0;
    virtual void SetFontColor(TColor color) = 0;
    virtual void DrawTextRect(const std::wstring& text, const TRect& r, unsigned flags) = 0;
    virtual int TextHeight(const std::wstring& text) = 0;
    // The system's menu check mark inside r.
    virtual void DrawMenuCheck(const TRect& r) = 0;
};

}  // namespace tk
