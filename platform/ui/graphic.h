#pragma once
// What an interface element shows: images, raw images, plain text and rich text. Each keeps its
// state plain (a sprite or texture by name, colours, fills, texts) for a renderer to read; nothing
// here draws.
//
// A graphic with raycastTarget takes pointer hits inside its rectangle when it, its object and its
// canvas are active and enabled, its canvas's object carries a GraphicRaycaster, the groups above
// it block raycasts and no mask above it clips the point. Its drawn alpha (UiDrawItem) is its
// colour's alpha × the groups' alpha × rendererAlpha; an invisible graphic still takes hits.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/structure_version.h"
#include "platform/render/texture.h"
#include "platform/ui/mesh.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_metrics.h"
#include "platform/ui/ui_types.h"

namespace Quarrystone::Platform {

// Materials of interface graphics that the painter knows by name.
namespace UiMaterials {
// The graphic in shades of grey: each pixel of its sprite (or its colour) by its luminance.
inline constexpr std::string_view Grayscale = "UI/Grayscale";
}  // namespace UiMaterials

class Graphic : public Component {
public:
    // Which of the graphics below it is, for a renderer that draws each kind its own way without
    // asking the type of every item of every frame.
    enum class Kind : uint8_t { Other, Image, RawImage, Text, RichText };

    Color color = Colors::White;
    bool raycastTarget = true;
    std::string material;       // by name; empty: the default
    float rendererAlpha = 1.0f; // the drawn alpha on top of the colour's (a toggle's check mark fades by it)

    void SetColor(Color c) noexcept { color = c; }
    // Keeps the colour, changes its alpha.
    void SetAlpha(float a) noexcept { color.a = a; }
    RectTransform* rectTransform() const { return object().Find<RectTransform>(); }

    // Asks for the mesh to be built anew before it is next drawn (see mesh.h).
    void SetVerticesDirty() noexcept { verticesDirty_ = true; }

    Kind kind() const noexcept { return kind_; }

protected:
    Graphic() = default;
    explicit Graphic(Kind kind) noexcept : kind_(kind) {}
    bool verticesDirty_ = true;

private:
    Kind kind_ = Kind::Other;
};

class Image : public Graphic {
public:
    // No per-frame hook: the frame's walks pass it by.
    using FrameHooks = FrameHooksOf<Image, FrameHook::None>;
    Image() : Graphic(Kind::Image) {}
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
    // Fill origins: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top; radial 0 bottom, 1 right,
    // 2 top, 3 left (Radial90: 0 bottom left, 1 top left, 2 top right, 3 bottom right).

    std::string sprite;   // by name; empty: none (a plain rectangle in the colour)
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    float fillAmount() const noexcept { return fillAmount_; }
    void SetFillAmount(float amount) noexcept;   // clamped to 0..1

private:
    float fillAmount_ = 1.0f;
};

// A texture shown through a UV rectangle; moving the rectangle scrolls the texture.
class RawImage : public Graphic {
public:
    // No per-frame hook: the frame's walks pass it by.
    using FrameHooks = FrameHooksOf<RawImage, FrameHook::None>;
    RawImage() : Graphic(Kind::RawImage) {}
    std::string texture;
    // A texture made at run time, drawn in place of the named one while it is set.
    TexturePtr runtimeTexture;
    Rect uvRect{0, 0, 1, 1};
};

// Plain text: shown exactly as set; markup is never interpreted.
class Text : public Graphic {
public:
    // No per-frame hook: the frame's walks pass it by.
    using FrameHooks = FrameHooksOf<Text, FrameHook::None>;
    Text() : Graphic(Kind::Text) {}
    std::string font;
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;

    const std::string& text() const noexcept { return text_; }
    void SetText(std::string_view text) { text_ = std::string(text); }

    // Whether a component on the object changes the text's mesh (the painter then draws the mesh).
    bool HasMeshModifiers() const;
    // The text's triangles in its own space (see mesh.h), measured with `metrics` at
    // `pixelsPerUnit` screen pixels per element unit: one quad (two triangles, lower-left, upper-left,
    // upper-right, then upper-right, lower-right, lower-left) over the text's block, its lines broken
    // at line breaks and at the rectangle's width as MeasureText breaks them and placed in the
    // rectangle at the alignment, with uv0 over the whole of the block's drawn image and the text's
    // colour; then every mesh modifier on the object has changed it. An empty text has no
    // triangles. Rebuilt only when what it shows has changed or SetVerticesDirty asked for it, so a
    // steady text takes nothing from the heap.
    const std::vector<UiVertex>& Mesh(ITextMetrics& metrics, float pixelsPerUnit = 1.0f);

private:
    void BuildMesh(ITextMetrics& metrics, float pixelsPerUnit, Rect rect);
    StructureCached<bool> modifiers_;   // whether a mesh modifier is on the object
    std::string text_;
    std::vector<UiVertex> mesh_;
    struct MeshKey {
        std::string text, font;
        int fontSize = 0;
        TextAnchor alignment = TextAnchor::UpperLeft;
        Color color{0.0f};
        Rect rect{};
        float pixelsPerUnit = 0;
        const ITextMetrics* metrics = nullptr;
    } meshKey_;
};

// Text with markup. Tags read: <color=#RRGGBB>, <color=#RRGGBBAA> or <color=name> ... </color>,
// <size=N> or <size=N%> (a share of fontSize) ... </size>, <b>, <i>, <u>, <s> and their ends, <link="id"> ... </link>, and
// <sprite="name" index=N> (drawn as one glyph). Anything else between "<" and ">" is text.
class RichText : public Graphic {
public:
    // No per-frame hook: the frame's walks pass it by.
    using FrameHooks = FrameHooksOf<RichText, FrameHook::None>;
    RichText() : Graphic(Kind::RichText) {}
    struct Run {             // a stretch of plain text with one style
        std::string text;
        Color color;
        float size;
        bool bold = false, italic = false, underline = false, strike = false;
        int link = -1;       // index into links, or -1
        std::string sprite;  // a sprite glyph: its name (text empty)
        int spriteIndex = 0;
    };
    struct Link {
        std::string id;
        std::string text;
        // The link's boxes in the element's own space, set by whatever lays the glyphs out (the
        // renderer); empty until then.
        std::vector<Rect> boxes;
    };

    std::string font;
    float fontSize = 36.0f;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;   // off: shown as plain text

    const std::string& text() const noexcept { return text_; }
    void SetText(std::string_view text);
    // The text without its markup (each sprite as U+FFFC).
    std::string PlainText() const;
    const std::vector<Run>& Runs() const noexcept { return runs_; }
    std::vector<Link>& Links() noexcept { return links_; }
    const std::vector<Link>& Links() const noexcept { return links_; }

    // The index of the link whose boxes hold the screen point, or -1.
    int FindIntersectingLink(glm::vec2 screen) const;

    // Reads markup into runs and links: one walk over the text, whatever it holds. Runs without a
    // colour or size tag take `color` and `size` (SetText passes the graphic's, as they are then).
    static void ParseMarkup(std::string_view text, Color color, float size, std::vector<Run>& runs,
                            std::vector<Link>& links);

private:
    void Parse();
    std::string text_;
    std::vector<Run> runs_;
    std::vector<Link> links_;
};

}  // namespace Quarrystone::Platform
