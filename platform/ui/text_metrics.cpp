/*
 * Measures text and places its lines, for sizing layouts and for hit boxes on links. MeasureText
 * and LayoutRichText do the line breaking and ask an ITextMetrics for widths and heights, so both
 * follow whatever font source is passed in. FixedTextMetrics answers from the code point count
 * alone, while LineWidthCache is a separate table that a costlier metrics can consult before it
 * measures. MeasureText keeps no state; LayoutRichText writes into the caller's vector and into
 * the text's links.
 */
#include "platform/ui/text_metrics.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace Quarrystone::Platform {

size_t CodePointCount(std::string_view text) noexcept {
    size_t n = 0;
    // Continuation bytes have the form 10xxxxxx, so counting the other bytes counts characters:
    // "é" is C3 A9, and only C3 is counted.
    for (const char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

// Four characters at size 24 are 4 × 24 × 0.5 = 48 wide, or 52.8 in bold. A negative size measures
// as 0.
float FixedTextMetrics::LineWidth(std::string_view, int pixels, bool bold, std::string_view line) {
    return static_cast<float>(CodePointCount(line)) * static_cast<float>(std::max(pixels, 0)) * (bold ? BoldAdvance : Advance);
}

float FixedTextMetrics::LineHeight(std::string_view, int pixels, bool) {
    return static_cast<float>(std::max(pixels, 0)) * Line;
}

// The result is the widest line by the number of lines times the line height. An empty text still
// counts as one line, and a trailing line break adds an empty one.
glm::vec2 MeasureText(ITextMetrics& metrics, std::string_view font, int pixels, bool bold, std::string_view text,
                      float wrapWidth) {
    const float lineHeight = metrics.LineHeight(font, pixels, bold);
    float width = 0;
    int lines = 0;
    for (std::string_view rest = text;;) {
        const size_t cut = rest.find('\n');
        std::string_view line = rest.substr(0, cut);
        ++lines;
        if (wrapWidth > 0 && metrics.LineWidth(font, pixels, bold, line) > wrapWidth) {
            // Greedy: as many words as fit, the break at the last blank.
            while (!line.empty()) {
                size_t end = line.size();
                size_t fit = 0;
                // Tries ever longer prefixes that end at a blank. With fixed metrics at size 10
                // and a wrap width of 30, "ab cd" is 25 wide and fits, "ab cd efg" is 45 and does
                // not, so the break comes after "cd".
                for (size_t blank = line.find(' '); ; blank = line.find(' ', blank + 1)) {
                    const size_t at = blank == std::string_view::npos ? end : blank;
                    // The test on fit lets the first word through unmeasured; without it a word
                    // wider than wrapWidth would leave nothing to cut off.
                    if (fit > 0 && metrics.LineWidth(font, pixels, bold, line.substr(0, at)) > wrapWidth) break;
                    fit = at;
                    if (blank == std::string_view::npos) break;
                }
                if (fit == 0) fit = end;
                width = std::max(width, metrics.LineWidth(font, pixels, bold, line.substr(0, fit)));
                line.remove_prefix(fit);
                while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
                // Blanks at the break are dropped first, so a line that ends in blanks adds no
                // empty line.
                if (!line.empty()) ++lines;
            }
        } else {
            width = std::max(width, metrics.LineWidth(font, pixels, bold, line));
        }
        if (cut == std::string_view::npos) break;
        rest.remove_prefix(cut + 1);
    }
    return {width, lineHeight * static_cast<float>(lines)};
}

// The pieces hold views into the runs' text, so they must not outlive a change to the runs.
void LayoutRichText(RichText& text, ITextMetrics& metrics, float scale, std::vector<RichTextPiece>& pieces) {
    pieces.clear();
    auto& links = text.Links();
    // Cleared before the early return below, so a text without a rectangle or a positive scale has
    // no stale boxes.
    for (auto& link : links) link.boxes.clear();
    float x = 0, y = 0, lineHeight = 0;
    const auto& runs = text.Runs();
    for (size_t r = 0; r < runs.size(); ++r) {
        const RichText::Run& run = runs[r];
        const int pixels = static_cast<int>(std::lround(run.size * scale));
        if (!run.sprite.empty()) {
            const float side = static_cast<float>(pixels);
            // A sprite is a square as high as the font size. It carries no text, and the link pass
            // skips pieces without text.
            pieces.push_back({static_cast<uint32_t>(r), {}, pixels, x, y, side, side});
            x += side;
            lineHeight = std::max(lineHeight, side);
            continue;
        }
        std::string_view rest = run.text;
        while (true) {
            const size_t cut = rest.find('\n');
            const std::string_view piece = rest.substr(0, cut);
            if (!piece.empty()) {
                const float w = metrics.LineWidth(text.font, pixels, run.bold, piece);
                const float h = metrics.LineHeight(text.font, pixels, run.bold);
                pieces.push_back({static_cast<uint32_t>(r), piece, pixels, x, y, w, h});
                x += w;
                lineHeight = std::max(lineHeight, h);
            }
            if (cut == std::string_view::npos) break;
            rest.remove_prefix(cut + 1);
            x = 0;
            // A line without pieces has no height of its own and takes the run's pixel size. In
            // "a\n\nb" at size 20 with fixed metrics, "b" starts at 25 + 20 = 45.
            y += lineHeight > 0 ? lineHeight : static_cast<float>(pixels);
            lineHeight = 0;
        }
    }
    const RectTransform* rect = text.rectTransform();
    if (!rect || !(scale > 0)) return;
    const Rect local = rect->rect();
    for (const RichTextPiece& p : pieces) {
        const int link = runs[p.run].link;
        if (link < 0 || static_cast<size_t>(link) >= links.size() || p.text.empty()) continue;
        // From pixels below the upper-left corner back to the element's space (y up).
        const float left = local.x + p.x / scale, top = local.y + local.height - p.y / scale;
        // The box's y is its lower edge. With local y -50, height 100 and scale 2, a piece at y 20
        // and 40 high has its top at 40 and its box from 20 to 40.
        links[static_cast<size_t>(link)].boxes.push_back({left, top - p.height / scale, p.width / scale, p.height / scale});
    }
}

LineWidthCache::LineWidthCache() : slots_(Slots) {}

uint64_t LineWidthCache::Hash(std::string_view font, int pixels, bool bold, std::string_view line) noexcept {
    // FNV-1a over the font, a separator, the line, then the size and weight.
    uint64_t h = 14695981039346656037ull;
    const auto mix = [&h](unsigned char c) { h = (h ^ c) * 1099511628211ull; };
    for (const char c : font) mix(static_cast<unsigned char>(c));
    // The separator keeps font "ab" with line "c" apart from font "a" with line "bc".
    mix(0);
    for (const char c : line) mix(static_cast<unsigned char>(c));
    for (int i = 0; i < 4; ++i) mix(static_cast<unsigned char>(static_cast<uint32_t>(pixels) >> (8 * i)));
    mix(bold ? 1 : 0);
    return h;
}

// The pointer leads into the slot, so a later Keep that lands there changes the value behind it.
const float* LineWidthCache::Find(std::string_view font, int pixels, bool bold, std::string_view line) const noexcept {
    if (font.size() + line.size() > Room) return nullptr;
    const uint64_t h = Hash(font, pixels, bold, line);
    const Slot& s = slots_[h % Slots];
    // Different keys can share a slot or even a hash, so the stored fields and bytes decide.
    if (!s.used || s.hash != h || s.pixels != pixels || s.bold != bold || s.fontBytes != font.size() ||
        s.lineBytes != line.size() || font.compare(0, font.size(), s.bytes, s.fontBytes) != 0 ||
        line.compare(0, line.size(), s.bytes + s.fontBytes, s.lineBytes) != 0)
        return nullptr;
    return &s.width;
}

// A key has one possible slot, and a newcomer overwrites what was there, so there is no search or
// eviction.
void LineWidthCache::Keep(std::string_view font, int pixels, bool bold, std::string_view line, float width) noexcept {
    if (font.size() + line.size() > Room) return;
    const uint64_t h = Hash(font, pixels, bold, line);
    Slot& s = slots_[h % Slots];
    s.hash = h;
    s.width = width;
    s.pixels = pixels;
    s.bold = bold;
    // Room is 120, so both lengths fit in a byte.
    s.fontBytes = static_cast<uint8_t>(font.size());
    s.lineBytes = static_cast<uint8_t>(line.size());
    font.copy(s.bytes, font.size());
    line.copy(s.bytes + font.size(), line.size());
    s.used = true;
}

void LineWidthCache::Clear() noexcept {
    for (Slot& s : slots_) s.used = false;
}

}  // namespace Quarrystone::Platform
