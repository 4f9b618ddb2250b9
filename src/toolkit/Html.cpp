/*
 * Parses a small subset of HTML (br, b, font with color and size, comments, character references)
 * into a flat list of styled text items and breaks, and lays that list out as lines of positioned
 * runs. ParseHtml scans the text: ReadTag and ReadEntity consume markup and references, and
 * DocumentBuilder collapses white space and tracks the bold depth and the font stack. LayoutHtml
 * cuts text items into words at blanks. LineBuilder places those words, wraps them, breaks words
 * too wide for a line and derives line heights from the measurer, caching metrics per font.
 * HtmlToPlainText reuses the parse to produce plain text.
 */
#include "toolkit/Html.h"

#include <algorithm>
#include <map>
#include <string_view>
#include <utility>

#include "toolkit/Text.h"

namespace tk {

namespace {

// Only these five count as HTML white space; other control characters are dropped later by
// DocumentBuilder::Char.
bool IsHtmlSpace(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\n' || c == L'\r' || c == L'\f'; }
bool IsAsciiAlpha(wchar_t c) { return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z'); }

std::wstring TrimSpaces(const std::wstring& s) {
    return TrimIf(s, IsHtmlSpace);
}

// Accepts a hex digit in either case and gives its value, or -1 for any other character.
int HexValue(wchar_t c) {
    if (IsAsciiDigit(c)) return c - L'0';
    c = LowCase(c);
    if (c >= L'a' && c <= L'f') return c - L'a' + 10;
    return -1;
}

// Red goes in the low byte and blue in the third: Rgb(0xFF, 0, 0) is 0x0000FF.
constexpr TColor Rgb(int r, int g, int b) { return static_cast<TColor>(r | (g << 8) | (b << 16)); }

struct NamedColor {
    const wchar_t* name;
    TColor color;
};

const NamedColor kColorNames[] = {
    {L"black", Rgb(0x00, 0x00, 0x00)},   {L"silver", Rgb(0xC0, 0xC0, 0xC0)}, {L"gray", Rgb(0x80, 0x80, 0x80)},
    {L"grey", Rgb(0x80, 0x80, 0x80)},    {L"white", Rgb(0xFF, 0xFF, 0xFF)},  {L"maroon", Rgb(0x80, 0x00, 0x00)},
    {L"red", Rgb(0xFF, 0x00, 0x00)},     {L"purple", Rgb(0x80, 0x00, 0x80)}, {L"fuchsia", Rgb(0xFF, 0x00, 0xFF)},
    {L"green", Rgb(0x00, 0x80, 0x00)},   {L"lime", Rgb(0x00, 0xFF, 0x00)},   {L"olive", Rgb(0x80, 0x80, 0x00)},
    {L"yellow", Rgb(0xFF, 0xFF, 0x00)},  {L"navy", Rgb(0x00, 0x00, 0x80)},   {L"blue", Rgb(0x00, 0x00, 0xFF)},
    {L"teal", Rgb(0x00, 0x80, 0x80)},    {L"aqua", Rgb(0x00, 0xFF, 0xFF)},
};

// A font size attribute: 1..7, or +n / -n relative to the default size 3; clamped to 1..7.
bool ParseHtmlSize(const std::wstring& value, int& size) {
    // Example: "+2" gives kHtmlDefaultSize + 2 before clamping. A value with no digit right after
    // the optional sign, such as "+" or "x", is rejected and leaves size unchanged.
    std::wstring v = TrimSpaces(value);
    size_t i = 0;
    int sign = 0;
    if (i < v.size() && (v[i] == L'+' || v[i] == L'-')) sign = v[i++] == L'+' ? 1 : -1;
    if (i >= v.size() || !IsAsciiDigit(v[i])) return false;
    int n = 0;
    while (i < v.size() && IsAsciiDigit(v[i])) n = std::min(n * 10 + (v[i++] - L'0'), 1000);
    int s = sign == 0 ? n : kHtmlDefaultSize + sign * n;
    size = std::clamp(s, kHtmlMinSize, kHtmlMaxSize);
    return true;
}

struct Tag {
    std::wstring name;  // lower case
    bool closing = false;
    std::vector<std::pair<std::wstring, std::wstring>> attributes;  // names in lower case
};

enum class TagRead { NotATag, Ignored, Read };

// Reads the markup that starts at s[pos] == '<'. A '<' that does not start a tag is text; a
// comment, a declaration or a tag cut off by the end of the text is consumed and ignored.
TagRead ReadTag(const std::wstring& s, size_t& pos, Tag& tag) {
    const size_t n = s.size();
    size_t p = pos + 1;
    // A comment runs to the next "-->"; without one, the rest of the text is consumed.
    if (p < n && s[p] == L'!' && s.compare(p, 3, L"!--") == 0) {
        size_t end = s.find(L"-->", p + 3);
        pos = end == std::wstring::npos ? n : end + 3;
        return TagRead::Ignored;
    }
    bool closing = false;
    if (p < n && s[p] == L'/') {
        closing = true;
        ++p;
    }
    if (p >= n || !IsAsciiAlpha(s[p])) {
        // A '<' followed by anything other than a letter, '/', '!' or '?' is plain text, as in "a
        // < b". "<!", "<?" and a "</" not followed by a letter are skipped up to the next '>'.
        if (!closing && (p >= n || (s[p] != L'!' && s[p] != L'?'))) return TagRead::NotATag;
        size_t end = s.find(L'>', p);
        pos = end == std::wstring::npos ? n : end + 1;
        return TagRead::Ignored;
    }
    // tag is an in/out argument, so it is reset first to keep a previous tag's attributes from
    // leaking in.
    tag = Tag{};
    tag.closing = closing;
    while (p < n && !IsHtmlSpace(s[p]) && s[p] != L'/' && s[p] != L'>') tag.name += LowCase(s[p++]);
    for (;;) {
        while (p < n && (IsHtmlSpace(s[p]) || s[p] == L'/')) ++p;
        if (p >= n) {
            pos = n;
            return TagRead::Ignored;
        }
        if (s[p] == L'>') {
            pos = p + 1;
            return TagRead::Read;
        }
        std::wstring name;
        // At least one character is taken, so even a leading '=' becomes a name and the loop
        // always moves forward.
        do {
            name += LowCase(s[p++]);
        } while (p < n && !IsHtmlSpace(s[p]) && s[p] != L'/' && s[p] != L'>' && s[p] != L'=');
        while (p < n && IsHtmlSpace(s[p])) ++p;
        std::wstring value;
        if (p < n && s[p] == L'=') {
            ++p;
            while (p < n && IsHtmlSpace(s[p])) ++p;
            // A quoted value may hold blanks and '>'. An unclosed quote makes the tag ignored and
            // consumes the rest of the text.
            if (p < n && (s[p] == L'"' || s[p] == L'\'')) {
                const wchar_t quote = s[p++];
                size_t end = s.find(quote, p);
                if (end == std::wstring::npos) {
                    pos = n;
                    return TagRead::Ignored;
                }
                value = s.substr(p, end - p);
                p = end + 1;
            } else {
                while (p < n && !IsHtmlSpace(s[p]) && s[p] != L'>') value += s[p++];
            }
        }
        // An attribute without '=' gets an empty value. Duplicates are kept in order, so for font
        // the later one wins.
        tag.attributes.emplace_back(std::move(name), std::move(value));
    }
}

// A reference to no character (NUL, a half of a UTF-16 pair, past U+10FFFF) reads as U+FFFD.
void AppendReferencedChar(std::wstring& out, unsigned long cp) {
    // Example: "&#0;" and "&#xD800;" both give U+FFFD.
    if (cp == 0 || cp > 0x10FFFF || IsSurrogate(static_cast<uint32_t>(cp))) cp = 0xFFFD;
    AppendCodePoint(out, static_cast<uint32_t>(cp));
}

// Decodes the character reference at s[pos] == '&' into out and moves pos past it. The named
// references the messages use are also read without their ';' ("&nbsp&nbsp"), as browsers do.
// Returns false when the '&' is an ordinary character ("&/or").
bool ReadEntity(const std::wstring& s, size_t& pos, std::wstring& out) {
    const size_t n = s.size();
    size_t p = pos + 1;
    if (p < n && s[p] == L'#') {
        ++p;
        bool hex = p < n && (s[p] == L'x' || s[p] == L'X');
        if (hex) ++p;
        size_t start = p;
        unsigned long cp = 0;
        while (p < n && (hex ? HexValue(s[p]) >= 0 : IsAsciiDigit(s[p]))) {
            // The cap keeps the number from overflowing while still lying past U+10FFFF, so it
            // becomes U+FFFD.
            cp = std::min<unsigned long>(cp * (hex ? 16 : 10) + (hex ? HexValue(s[p]) : s[p] - L'0'), 0x110000);
            ++p;
        }
        // "&#;" and "&#x;" are not references; the '&' stays as text.
        if (p == start) return false;
        if (p < n && s[p] == L';') ++p;
        AppendReferencedChar(out, cp);
        pos = p;
        return true;
    }
    // Names are matched as prefixes in this order, so "&ampx" reads as '&' followed by "x".
    static const std::pair<const wchar_t*, wchar_t> kNamed[] = {
        {L"nbsp", kNbsp}, {L"amp", L'&'}, {L"lt", L'<'}, {L"gt", L'>'}, {L"quot", L'"'}, {L"apos", L'\''},
    };
    for (const auto& [name, ch] : kNamed) {
        std::wstring_view nm(name);
        if (s.compare(p, nm.size(), nm.data(), nm.size()) == 0) {
            p += nm.size();
            if (p < n && s[p] == L';') ++p;
            out += ch;
            pos = p;
            return true;
        }
    }
    return false;
}

class DocumentBuilder {
public:
    explicit DocumentBuilder(TColor defaultColor) { font_.color = defaultColor; }

    // A run of blanks gives one ' ', and blanks at the start of the document or of a line are
    // dropped.
    void Char(wchar_t c) {
        if (IsHtmlSpace(c)) {
            if (atLineStart_ || lastWasSpace_) return;
            Append(L' ');
            lastWasSpace_ = true;
            return;
        }
        // Other control characters are dropped. kNbsp is not white space, so repeated ones
        // survive.
        if (c < 0x20 || c == 0x7F) return;
        Append(c);
        lastWasSpace_ = false;
        atLineStart_ = false;
    }

    void OnTag(const Tag& tag) {
        // Tags other than br, b and font are ignored, and their text is kept.
        if (tag.name == L"br") {
            // "</br>" is a sloppy closing tag, not a line break.
            if (!tag.closing) Break();
        } else if (tag.name == L"b") {
            if (!tag.closing) {
                ++boldDepth_;
            } else if (boldDepth_ > 0) {
                --boldDepth_;
            }
        } else if (tag.name == L"font") {
            if (tag.closing) {
                if (!fontStack_.empty()) {
                    font_ = fontStack_.back();
                    fontStack_.pop_back();
                }
                return;
            }
            // The style is saved before the attributes apply, so the closing tag restores it. A
            // bad color or size leaves that part unchanged.
            fontStack_.push_back(font_);
            for (const auto& [name, value] : tag.attributes) {
                if (name == L"color") {
                    ParseHtmlColor(value, font_.color);
                } else if (name == L"size") {
                    ParseHtmlSize(value, font_.size);
                }
            }
        }
    }

    HtmlDocument Take() { return std::move(doc_); }

private:
    HtmlStyle Current() const {
        HtmlStyle st = font_;
        st.bold = boldDepth_ > 0;
        return st;
    }

    void Append(wchar_t c) {
        HtmlStyle st = Current();
        // Adjacent characters of one style join into a single Text item; a style change or a break
        // starts a new one.
        if (doc_.empty() || doc_.back().kind != HtmlItem::Kind::Text || doc_.back().style != st) {
            doc_.push_back(HtmlItem{HtmlItem::Kind::Text, {}, st});
        }
        doc_.back().text += c;
    }

    void Break() {
        // The break carries the current style so that an empty line can take its font's height
        // during layout.
        doc_.push_back(HtmlItem{HtmlItem::Kind::Break, {}, Current()});
        atLineStart_ = true;
        lastWasSpace_ = false;
    }

    HtmlDocument doc_;
    HtmlStyle font_;
    std::vector<HtmlStyle> fontStack_;
    int boldDepth_ = 0;
    bool atLineStart_ = true;
    bool lastWasSpace_ = false;
};

}  // namespace

// Accepts only "#" with exactly six hex digits, or a name from kColorNames; on failure color is
// left untouched. Example: "#FF8000" gives Rgb(255, 128, 0).
bool ParseHtmlColor(const std::wstring& value, TColor& color) {
    std::wstring v = AsciiLowerCase(TrimSpaces(value));
    if (!v.empty() && v[0] == L'#') {
        if (v.size() != 7) return false;
        int digits[6];
        for (int i = 0; i < 6; ++i) {
            digits[i] = HexValue(v[i + 1]);
            if (digits[i] < 0) return false;
        }
        color = Rgb(digits[0] * 16 + digits[1], digits[2] * 16 + digits[3], digits[4] * 16 + digits[5]);
        return true;
    }
    for (const auto& nc : kColorNames) {
        if (v == nc.name) {
            color = nc.color;
            return true;
        }
    }
    return false;
}

// Example: "a&lt;<b>b</b>" gives a plain Text item "a<" followed by a bold Text item "b".
HtmlDocument ParseHtml(const std::wstring& html, TColor defaultColor) {
    DocumentBuilder b(defaultColor);
    const size_t n = html.size();
    size_t pos = 0;
    std::wstring decoded;
    while (pos < n) {
        const wchar_t c = html[pos];
        if (c == L'<') {
            Tag tag;
            size_t p = pos;
            TagRead r = ReadTag(html, p, tag);
            if (r != TagRead::NotATag) {
                if (r == TagRead::Read) b.OnTag(tag);
                pos = p;
                continue;
            }
        } else if (c == L'&') {
            decoded.clear();
            if (ReadEntity(html, pos, decoded)) {
                // Decoded characters pass through Char like literal text, so "&#32;" collapses
                // with neighbouring blanks and "&#10;" becomes a blank, not a break.
                for (wchar_t d : decoded) b.Char(d);
                continue;
            }
        }
        // Also reached when '<' or '&' starts no markup; the character then stays literal.
        b.Char(c);
        ++pos;
    }
    return b.Take();
}

std::wstring HtmlText(const std::wstring& text) {
    std::wstring out;
    for (wchar_t c : text) {
        if (c == L'&')
            out += L"&amp;";
        else if (c == L'<')
            out += L"&lt;";
        else if (c == L'>')
            out += L"&gt;";
        else
            out += c;
    }
    return out;
}

std::wstring HtmlToPlainText(const std::wstring& html) {
    std::wstring out;
    auto trimTrailingBlanks = [&out] {
        while (!out.empty() && out.back() == L' ') out.pop_back();
    };
    for (const HtmlItem& item : ParseHtml(html)) {
        if (item.kind == HtmlItem::Kind::Break) {
            // Trailing blanks are removed before each line end. Non-breaking spaces survive this
            // trimming and become spaces only at the very end.
            trimTrailingBlanks();
            out += L"\r\n";
        } else {
            out += item.text;
        }
    }
    trimTrailingBlanks();
    std::replace(out.begin(), out.end(), kNbsp, L' ');
    return out;
}

// ---- layout ------------------------------------------------------------------------------

int HtmlSizeToPixels(int size, int baseHeight) {
    // The usual browser steps for sizes 1..7 at a 16-pixel default.
    static const int kSteps[] = {10, 13, 16, 18, 24, 32, 48};
    const int s = std::clamp(size, kHtmlMinSize, kHtmlMaxSize);
    // The +8 rounds to the nearest pixel. Example: size 7 at baseHeight 13 gives (48*13+8)/16 =
    // 39.
    const int px = (kSteps[s - 1] * baseHeight + 8) / 16;
    return std::max(px, 1);
}

HtmlFontSpec HtmlFontFor(const HtmlStyle& style, const HtmlViewFont& font) {
    return HtmlFontSpec{font.family, HtmlSizeToPixels(style.size, font.height), style.bold};
}

namespace {

struct Piece {
    std::wstring text;
    HtmlStyle style;
};

class LineBuilder {
public:
    LineBuilder(int width, const HtmlViewFont& font, HtmlMeasurer& m) : font_(font), m_(m) {
        left_ = kHtmlMargin;
        // A width smaller than two margins still leaves a line at least one pixel wide.
        right_ = std::max(width - kHtmlMargin, left_ + 1);
        x_ = left_;
        y_ = kHtmlMargin;
    }

    // A blank between words; one at the start of a line takes no room.
    void Space(const HtmlStyle& st) {
        // A blank at the start of a line is ignored. Only the style of the last blank before a
        // word is kept.
        if (line_.runs.empty()) return;
        pendingSpace_ = st;
        hasPendingSpace_ = true;
    }

    void Word(const std::vector<Piece>& word) {
        if (word.empty()) return;
        int wordWidth = 0;
        for (const Piece& p : word) wordWidth += Width(p.text, p.style);
        bool withSpace = hasPendingSpace_ && !line_.runs.empty();
        hasPendingSpace_ = false;
        const int spaceWidth = withSpace ? Width(L" ", pendingSpace_) : 0;
        // A word that does not fit together with its space moves to a new line without the space;
        // the first word on a line always stays.
        if (!line_.runs.empty() && x_ + spaceWidth + wordWidth > right_) {
            EndLine(nullptr);
            withSpace = false;
        }
        if (withSpace) Place(L" ", pendingSpace_, spaceWidth);
        // A word is broken between characters only when it is wider than a whole empty line.
        if (line_.runs.empty() && wordWidth > right_ - left_) {
            for (const Piece& p : word) PlaceBroken(p);
        } else {
            for (const Piece& p : word) Place(p.text, p.style, Width(p.text, p.style));
        }
    }

    void Break(const HtmlStyle& st) { EndLine(&st); }

    HtmlLayout Finish() {
        if (!line_.runs.empty()) EndLine(nullptr);
        layout_.height = y_ + kHtmlMargin;
        return std::move(layout_);
    }

private:
    struct FontMetrics {
        int height;
        int ascent;
    };

    const FontMetrics& Metrics(const HtmlFontSpec& f) {
        auto it = metrics_.find(f);
        if (it == metrics_.end()) {
            // Negative measurer values are clamped: the height is at least 0 and the ascent lies
            // in 0..height, so the descent is never negative.
            int h = std::max(m_.LineHeight(f), 0);
            int a = std::clamp(m_.Ascent(f), 0, h);
            it = metrics_.emplace(f, FontMetrics{h, a}).first;
        }
        return it->second;
    }

    int Width(const std::wstring& text, const HtmlStyle& st) {
        return std::max(m_.TextWidth(text, HtmlFontFor(st, font_)), 0);
    }

    void Place(const std::wstring& text, const HtmlStyle& st, int width) {
        HtmlFontSpec f = HtmlFontFor(st, font_);
        if (!line_.runs.empty()) {
            HtmlPlacedRun& last = line_.runs.back();
            // A piece with the same font and color that starts where the last run ends is merged
            // into that run, so a space and the word after it form one run.
            if (last.font == f && last.color == st.color && last.x + last.width == x_) {
                last.text += text;
                last.width += width;
                x_ += width;
                return;
            }
        }
        // top stays 0 here and is set when the line ends.
        line_.runs.push_back(HtmlPlacedRun{x_, 0, width, text, f, st.color});
        x_ += width;
    }

    // Places a piece of a word too wide for any line, breaking it between characters. Prefixes
    // are probed with growing lengths first, so a huge word costs about its own length to place.
    void PlaceBroken(const Piece& piece) {
        const std::wstring& text = piece.text;
        size_t start = 0;
        while (start < text.size()) {
            const size_t left = text.size() - start;
            const int room = right_ - x_;
            size_t lo = 0, hi = left;  // the longest fitting prefix of the rest is in [lo, hi]
            // Example: 10 characters of which the first 5 fit: probes 1, 2 and 4 fit and 8 does
            // not, so lo=4, hi=7, and the binary search then settles on 5.
            for (size_t probe = 1;; probe *= 2) {
                const size_t k = std::min(probe, left);
                if (Width(text.substr(start, k), piece.style) > room) {
                    hi = k - 1;
                    break;
                }
                lo = k;
                if (k == left) break;
            }
            while (lo < hi) {
                const size_t mid = (lo + hi + 1) / 2;
                if (Width(text.substr(start, mid), piece.style) <= room) {
                    lo = mid;
                } else {
                    hi = mid - 1;
                }
            }
            size_t take = lo;
            // Backs off one character so a UTF-16 pair is never split across lines.
            if (take > 0 && take < left && kWideIsUtf16 && IsHighSurrogate(text[start + take - 1])) --take;
            // When nothing fits and the line has runs, a new line starts and the piece is retried.
            // On an empty line one character (or one pair) is taken anyway, so the loop always
            // advances.
            if (take == 0) {
                if (!line_.runs.empty()) {
                    EndLine(nullptr);
                    continue;
                }
                take = (left >= 2 && IsSurrogatePairAt(text, start)) ? 2 : 1;
            }
            std::wstring head = text.substr(start, take);
            Place(head, piece.style, Width(head, piece.style));
            start += take;
            // Every part except the last ends its line; the rest of the piece continues on the
            // next line.
            if (start < text.size()) EndLine(nullptr);
        }
    }

    // An empty line ended by a break takes the height of the break's font.
    void EndLine(const HtmlStyle* breakStyle) {
        int ascent = 0, descent = 0;
        if (line_.runs.empty()) {
            // An empty line gets the height of the break's font, or of the default style when no
            // break style is given.
            const FontMetrics& fm = Metrics(HtmlFontFor(breakStyle ? *breakStyle : HtmlStyle{}, font_));
            ascent = fm.ascent;
            descent = fm.height - fm.ascent;
        }
        for (const HtmlPlacedRun& r : line_.runs) {
            const FontMetrics& fm = Metrics(r.font);
            ascent = std::max(ascent, fm.ascent);
            descent = std::max(descent, fm.height - fm.ascent);
        }
        line_.top = y_;
        line_.height = ascent + descent;
        line_.baseline = y_ + ascent;
        // Runs share one baseline, so a run with a smaller ascent starts lower on the line.
        for (HtmlPlacedRun& r : line_.runs) r.top = line_.baseline - Metrics(r.font).ascent;
        y_ += line_.height;
        layout_.lines.push_back(std::move(line_));
        line_ = HtmlLine{};
        x_ = left_;
        // A pending space is dropped, so a new line never begins with a blank.
        hasPendingSpace_ = false;
    }

    const HtmlViewFont& font_;
    HtmlMeasurer& m_;
    std::map<HtmlFontSpec, FontMetrics> metrics_;
    int left_, right_, x_, y_;
    HtmlLine line_;
    HtmlLayout layout_;
    HtmlStyle pendingSpace_;
    bool hasPendingSpace_ = false;
};

}  // namespace

HtmlLayout LayoutHtml(const HtmlDocument& doc, int width, const HtmlViewFont& font, HtmlMeasurer& measurer) {
    LineBuilder lines(width, font, measurer);
    std::vector<Piece> word;
    // A word may span several pieces of different styles; they are placed as one unit so the whole
    // word wraps together.
    auto flushWord = [&] {
        lines.Word(word);
        word.clear();
    };
    for (const HtmlItem& item : doc) {
        if (item.kind == HtmlItem::Kind::Break) {
            flushWord();
            lines.Break(item.style);
            continue;
        }
        size_t i = 0;
        const std::wstring& t = item.text;
        while (i < t.size()) {
            // Only ' ' splits words, so a kNbsp stays inside its word and never wraps there.
            if (t[i] == L' ') {
                flushWord();
                lines.Space(item.style);
                ++i;
                continue;
            }
            size_t j = t.find(L' ', i);
            if (j == std::wstring::npos) j = t.size();
            word.push_back(Piece{t.substr(i, j - i), item.style});
            i = j;
        }
    }
    // Places the last word, which has no following blank or break to flush it.
    flushWord();
    return lines.Finish();
}

}  // namespace tk
