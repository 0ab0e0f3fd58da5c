#pragma once
// How big a text is, for layouts and for the hits on rich-text links: the one measure that the
// interface and its renderer share. The window's backend measures with the fonts it draws with;
// headless, every font has the fixed metrics below, so that tests size and hit texts the same on
// every machine.
//
//   ITextMetrics& m = UiSystem::Of(engine).textMetrics();
//   glm::vec2 size = MeasureText(m, "", 24, false, "Gold: 1,234");        // one line
//   glm::vec2 wrapped = MeasureText(m, "", 24, false, longText, 300);     // broken at 300 units
//
// Sizes are in pixels of the font size asked (a canvas unit is a pixel at scale 1).

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/ui/ui_types.h"

namespace Quarrystone::Platform {

class RichText;

class ITextMetrics {
public:
    virtual ~ITextMetrics() = default;
    // The width of one line (no line breaks in it) in a font (by name; empty: the default face)
    // at a pixel size.
    virtual float LineWidth(std::string_view font, int pixels, bool bold, std::string_view line) = 0;
    // The height of one line of the font at that size.
    virtual float LineHeight(std::string_view font, int pixels, bool bold) = 0;
};

// Headless metrics: each character (each UTF-8 code point) is 0.5 × the size wide, 0.55 × in
// bold; a line is 1.25 × the size high, whatever the font.
class FixedTextMetrics final : public ITextMetrics {
public:
    static constexpr float Advance = 0.5f;
    static constexpr float BoldAdvance = 0.55f;
    static constexpr float Line = 1.25f;

    float LineWidth(std::string_view font, int pixels, bool bold, std::string_view line) override;
    float LineHeight(std::string_view font, int pixels, bool bold) override;
};

// Widths of lines already measured, for metrics whose measure is dear (a font's shaping): layouts
// ask the same lines every frame. A fixed table of slots, each chosen by a hash of the font, size,
// weight and line and holding them whole, so that a hit is exact and nothing ever comes from the
// heap after it is made; a line whose font and text exceed a slot's room is not kept.
class LineWidthCache {
public:
    static constexpr size_t Slots = 2048;
    static constexpr size_t Room = 120;   // bytes of font name and line a slot holds

    LineWidthCache();
    // The width kept for the line, or null.
    const float* Find(std::string_view font, int pixels, bool bold, std::string_view line) const noexcept;
    void Keep(std::string_view font, int pixels, bool bold, std::string_view line, float width) noexcept;
    void Clear() noexcept;

private:
    struct Slot {
        uint64_t hash = 0;
        float width = 0;
        int pixels = 0;
        uint8_t fontBytes = 0, lineBytes = 0;
        bool bold = false, used = false;
        char bytes[Room];
    };
    static uint64_t Hash(std::string_view font, int pixels, bool bold, std::string_view line) noexcept;
    std::vector<Slot> slots_;
};

// The number of code points in a UTF-8 text (stray continuation bytes count as none).
size_t CodePointCount(std::string_view text) noexcept;

// The size of a text: its lines broken at line breaks and, when wrapWidth > 0, between words at
// that width (a word longer than the width stands on its own line).
glm::vec2 MeasureText(ITextMetrics& metrics, std::string_view font, int pixels, bool bold, std::string_view text,
                      float wrapWidth = 0.0f);

// One stretch of a rich text as it is drawn: a run's text up to a line break (or a sprite glyph),
// with its box in pixels from the element's upper-left corner (y downwards).
struct RichTextPiece {
    uint32_t run = 0;          // index into Runs()
    std::string_view text;     // a view into the run's text (empty for a sprite)
    int pixels = 0;            // the font size it is drawn at
    float x = 0, y = 0, width = 0, height = 0;
};

// Lays out a rich text's runs as its renderer draws them, at `scale` screen pixels per element
// unit: runs flow left to right on lines broken at line breaks, a line as high as its highest
// piece. Writes the pieces (reusing the vector's room) and sets every link's boxes in the
// element's own space.
void LayoutRichText(RichText& text, ITextMetrics& metrics, float scale, std::vector<RichTextPiece>& pieces);

}  // namespace Quarrystone::Platform
