/*
 * Measures text and breaks it into lines. Measure decodes UTF-8 into code points, BreakLines
 * splits those by summing their advances, and the widest line and the line count give the block's
 * size. All widths come from Metrics(), which prefers the engine's installed metrics and falls
 * back to the approximation. Line ranges index the decoded text, not the UTF-8 bytes.
 */
#include "engine/ui/font.h"

#include <algorithm>

#include "engine/core/engine.h"
namespace pe {

namespace {
// The approximation is stateless: one serves every run without installed metrics.
ApproximateFontMetrics& Approximation() {
    static ApproximateFontMetrics m;
    return m;
}

bool IsWide(char32_t cp) {
    return (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF) ||
           (cp >= 0xAC00 && cp <= 0xD7A3) || (cp >= 0xF900 && cp <= 0xFAFF) ||
           (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFF60) ||
           (cp >= 0xFFE0 && cp <= 0xFFE6) || (cp >= 0x20000 && cp <= 0x3FFFD);
}
// Places where a line may end: at a space or tab, or beside a wide character, since such text has
// no spaces between words.
bool IsBreakable(char32_t cp) {
    return cp == U' ' || cp == U'\t' || IsWide(cp);
}
}  // namespace

float ApproximateFontMetrics::Advance(char32_t cp, float size, bool bold) {
    float em;
    if (cp == U'\n' || cp == U'\r')
        em = 0;
    else if (cp == U' ' || cp == U'\t')
        em = 0.3f;
    else if (IsWide(cp))
        em = 1.0f;
    else if ((cp >= U'A' && cp <= U'Z') || (cp >= U'0' && cp <= U'9'))
        em = 0.6f;
    else
        em = 0.5f;
    return em * size * (bold ? 1.05f : 1.0f);
}

namespace fonts {

FontMetrics& Metrics() {
    if (Engine::Exists())
        if (FontMetrics* m = Engine::Get().fontMetrics()) return *m;
    return Approximation();
}

std::u32string DecodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte's high bits give the sequence length; 0 marks a byte that cannot start
        // one, such as a stray continuation byte.
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + len > s.size()) {
            out.push_back(0xFFFD);
            // Only one byte is skipped, so decoding resumes at the very next byte and a valid
            // character there is not lost.
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload bits. E4 B8 AD: E4 gives 4, B8 makes it 0x138, AD
        // makes it 0x4E2D.
        char32_t cp = len == 1 ? c : c & (0x7F >> len);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            const unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Surrogates and values above U+10FFFF are not characters, even when their bytes are well
        // formed.
        if (!ok || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += len;
    }
    return out;
}

std::vector<Line> BreakLines(const std::u32string& text, float size, bool bold, float maxWidth) {
    FontMetrics& m = Metrics();
    std::vector<Line> lines;
    Line cur;
    size_t lastBreak = std::u32string::npos;  // index after which the line may break
    float widthAtBreak = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char32_t cp = text[i];
        if (cp == U'\n') {
            cur.end = i;
            lines.push_back(cur);
            // The newline belongs to neither line. One at the very end of the text leaves an empty
            // last line, which counts towards the height.
            cur = Line{i + 1, i + 1, 0};
            lastBreak = std::u32string::npos;
            continue;
        }
        const float adv = m.Advance(cp, size, bold);
        // A line takes at least one character however narrow maxWidth is, so the loop always moves
        // on. A space never forces a break; it hangs over the edge and is trimmed below.
        if (maxWidth > 0 && cur.width + adv > maxWidth && i > cur.begin && cp != U' ') {
            if (IsWide(cp)) {
                cur.end = i;
                lines.push_back(cur);
                cur = Line{i, i, 0};
            } else if (lastBreak != std::u32string::npos && lastBreak > cur.begin) {
                // Goes back to the last break and carries the unfinished word over. "ab cd" at
                // size 10 with the approximate widths and maxWidth 20: d would reach 23, so "ab"
                // ends with width 10 and the new line starts at c with width 5.
                const size_t next = lastBreak;
                Line done{cur.begin, next, widthAtBreak};
                lines.push_back(done);
                size_t start = next;
                while (start < text.size() && text[start] == U' ') ++start;
                float w = 0;
                for (size_t k = start; k < i; ++k) w += m.Advance(text[k], size, bold);
                cur = Line{start, start, w};
            } else {
                // A single word wider than the line is cut before this character.
                cur.end = i;
                lines.push_back(cur);
                cur = Line{i, i, 0};
            }
            // The old break lies before the new line's start and must not be used again.
            lastBreak = std::u32string::npos;
        }
        if (IsBreakable(cp)) {
            // A break before a space (dropping it) or after a wide character.
            lastBreak = cp == U' ' || cp == U'\t' ? i : i + 1;
            widthAtBreak = cp == U' ' || cp == U'\t' ? cur.width : cur.width + adv;
        }
        cur.width += adv;
    }
    cur.end = text.size();
    lines.push_back(cur);
    // Trailing spaces do not count towards a line's width.
    for (auto& l : lines) {
        size_t e = l.end;
        while (e > l.begin && (text[e - 1] == U' ' || text[e - 1] == U'\t')) {
            --e;
            // Takes off exactly what was added for this character; the line's range still includes
            // it.
            l.width -= m.Advance(text[e], size, bold);
        }
        l.width = std::max(0.0f, l.width);
    }
    return lines;
}

Vec2 Measure(std::string_view utf8, float size, bool bold, float maxWidth) {
    // BreakLines gives one line even for empty text, which would otherwise measure one line high.
    if (utf8.empty()) return {0, 0};
    const auto text = DecodeUtf8(utf8);
    const auto lines = BreakLines(text, size, bold, maxWidth);
    float w = 0;
    for (auto& l : lines) w = std::max(w, l.width);
    return {w, Metrics().LineHeight(size) * static_cast<float>(lines.size())};
}

}  // namespace fonts
}  // namespace pe
