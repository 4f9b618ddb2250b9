#pragma once
// A canvas that keeps what a painter draws: every call as one line of text in `ops`, in order,
// and beside it the fills, texts, font colours, frames and menu checks for tests that look at one
// kind of call.
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/Canvas.h"
#include "toolkit/Exceptions.h"

namespace support {

class RecordingCanvas : public tk::Canvas {
public:
    struct Text {
        std::wstring text;
        TRect rect;
        unsigned flags;
    };
    std::vector<std::string> ops;
    std::vector<std::pair<TRect, TColor>> fills;
    std::vector<Text> texts;
    std::vector<TColor> fontColors;
    int frames = 0;
    int checks = 0;
    int textHeight = 13;

    static std::string R(const TRect& r) {
        std::ostringstream s;
        s << r.left << ',' << r.top << ',' << r.right << ',' << r.bottom;
        return s.str();
    }
    static std::string C(TColor c) {
        std::ostringstream s;
        s << std::hex << c;
        return s.str();
    }
    void FillRect(const TRect& r, TColor color) override {
        ops.push_back("fill " + R(r) + " " + C(color));
        fills.push_back({r, color});
    }
    void FrameRect(const TRect& r, TColor color) override {
        ops.push_back("frame " + R(r) + " " + C(color));
        ++frames;
    }
    void SetFontBold(bool bold) override { ops.push_back(bold ? "bold" : "normal"); }
    void SetFontColor(TColor color) override {
        ops.push_back("color " + C(color));
        fontColors.push_back(color);
    }
    void DrawTextRect(const std::wstring& text, const TRect& r, unsigned flags) override {
        std::ostringstream s;
        s << "text [" << WideToUtf8(text) << "] " << R(r) << " " << std::hex << flags;
        ops.push_back(s.str());
        texts.push_back({text, r, flags});
    }
    int TextHeight(const std::wstring& text) override {
        ops.push_back("height " + WideToUtf8(text));
        return textHeight;
    }
    void DrawMenuCheck(const TRect& r) override {
        ops.push_back("check " + R(r));
        ++checks;
    }
};

}  // namespace support
