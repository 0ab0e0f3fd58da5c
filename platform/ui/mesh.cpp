/*
 * Turns a text into a quad of two triangles and keeps that mesh until something it was built from
 * changes. Mesh compares its inputs with the key of the last build, calls BuildMesh to fill the
 * list, then lets the modifiers on the object rewrite it in place. The outline setters store their
 * value and then mark the graphic dirty, which is how a changed effect reaches the next mesh.
 */
#include "platform/ui/mesh.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/ui/graphic.h"

namespace Quarrystone::Platform {

namespace {

uint8_t ToByte(float v) noexcept {
    // Written as a negated test because NaN fails every comparison; lround is thus given only
    // values between 0 and 255. 0.5 gives 127.5, which rounds away from zero to 128.
    if (!(v > 0.0f)) return 0;   // NaN too
    if (v >= 1.0f) return 255;
    return static_cast<uint8_t>(std::lround(v * 255.0f));
}

float Clamp(float v, float limit) noexcept {
    // std::clamp would hand a NaN straight through, and it would end up in vertex positions.
    if (!(v == v)) return 0.0f;
    return std::clamp(v, -limit, limit);
}

}  // namespace

Color32 ToColor32(Color c) noexcept { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

Color ToColor(Color32 c) noexcept {
    return {static_cast<float>(c.r) / 255.0f, static_cast<float>(c.g) / 255.0f, static_cast<float>(c.b) / 255.0f,
            static_cast<float>(c.a) / 255.0f};
}

Graphic* BaseMeshEffect::graphic() const { return object().Find<Graphic>(); }

void BaseMeshEffect::SetGraphicDirty() const {
    if (Graphic* g = graphic()) g->SetVerticesDirty();
}

void OutlineEffect::SetEffectColor(Color c) {
    effectColor_ = c;
    SetGraphicDirty();
}

void OutlineEffect::SetEffectDistance(glm::vec2 d) {
    effectDistance_ = {Clamp(d.x, MaxEffectDistance), Clamp(d.y, MaxEffectDistance)};
    SetGraphicDirty();
}

void OutlineEffect::SetUseGraphicAlpha(bool on) {
    useGraphicAlpha_ = on;
    SetGraphicDirty();
}

void OutlineEffect::ApplyShadow(std::vector<UiVertex>& verts, Color32 color, size_t start, size_t end, float x,
                                float y) const {
    // An end past the list means up to its last vertex. With 6 vertices, start 0 and end 6, the
    // list grows to 12: 0 to 5 become the shadow, 6 to 11 the untouched copy.
    end = std::min(end, verts.size());
    if (start >= end) return;
    verts.reserve(verts.size() + (end - start));   // no reallocation below: the references stay good
    for (size_t i = start; i < end; ++i) {
        verts.push_back(verts[i]);
        UiVertex& v = verts[i];
        v.position.x += x;
        v.position.y += y;
        Color32 c = color;
        // Multiplied as int, since the product does not fit a byte: 128 * 128 / 255 gives 64, the
        // fraction dropped. It reads v.color, so it has to come before the colour is overwritten.
        if (useGraphicAlpha_) c.a = static_cast<uint8_t>((static_cast<int>(c.a) * static_cast<int>(v.color.a)) / 255);
        v.color = c;
    }
}

// ---- the text's mesh -------------------------------------------------------------------------

bool Text::HasMeshModifiers() const {
    // Counts a modifier whether or not it is enabled, just as Mesh hands the list to each one it
    // finds.
    return modifiers_.Get([this] {
        for (size_t i = 0; i < object().ComponentCount(); ++i)
            if (dynamic_cast<IMeshModifier*>(&object().ComponentAt(i))) return true;
        return false;
    });
}

const std::vector<UiVertex>& Text::Mesh(ITextMetrics& metrics, float pixelsPerUnit) {
    // Zero, negative and NaN scales become 1, because BuildMesh divides by this value.
    if (!(pixelsPerUnit > 0.0f)) pixelsPerUnit = 1.0f;
    const RectTransform* r = rectTransform();
    const Rect rect = r ? r->rect() : Rect{};
    MeshKey& k = meshKey_;
    const bool same = !verticesDirty_ && k.metrics == &metrics && k.pixelsPerUnit == pixelsPerUnit && k.rect == rect &&
                      k.fontSize == fontSize && k.alignment == alignment && k.color == color && k.font == font &&
                      k.text == text_;
    if (same) return mesh_;
    // Cleared before the modifiers run, so that a mark set during the rebuild is still there for
    // the next call.
    verticesDirty_ = false;
    k.metrics = &metrics;
    k.pixelsPerUnit = pixelsPerUnit;
    k.rect = rect;
    k.fontSize = fontSize;
    k.alignment = alignment;
    k.color = color;
    k.font = font;
    k.text = text_;
    BuildMesh(metrics, pixelsPerUnit, rect);
    for (size_t i = 0; i < object().ComponentCount(); ++i)
        if (auto* modifier = dynamic_cast<IMeshModifier*>(&object().ComponentAt(i))) {
            try {
                modifier->ModifyMesh(mesh_);
            } catch (const std::exception& e) {
                // A modifier that throws leaves the list as it stood at that moment, and the ones
                // after it still run on it.
                engine().log().Error("Exception in a mesh modifier of " + object().name() + ": " + e.what());
            }
        }
    return mesh_;
}

void Text::BuildMesh(ITextMetrics& metrics, float pixelsPerUnit, Rect rect) {
    mesh_.clear();
    if (text_.empty()) return;
    const int pixels = static_cast<int>(std::lround(static_cast<float>(fontSize) * pixelsPerUnit));
    // Measured in pixels, then brought back to units. At 1.5 pixels per unit, font size 20
    // measures as 30 and a width of 100 as 150; a result of 90 by 45 pixels becomes 60 by 30
    // units.
    const glm::vec2 size = MeasureText(metrics, font, pixels, false, text_, rect.width * pixelsPerUnit) / pixelsPerUnit;
    if (!(size.x > 0.0f) || !(size.y > 0.0f)) return;
    const int a = static_cast<int>(alignment);
    // The alignment's number is read as row * 3 + column: 4 gives 0.5 on both axes, so a text 60
    // wide in a rectangle 100 wide starts 20 in. A text larger than the rectangle makes the
    // difference negative and overhangs by the same shares.
    const float fx = static_cast<float>(a % 3) / 2.0f, fy = static_cast<float>(a / 3) / 2.0f;   // 0 left/upper .. 1 right/lower
    const float x0 = rect.x + (rect.width - size.x) * fx;
    const float y1 = rect.y + rect.height - (rect.height - size.y) * fy;
    const float x1 = x0 + size.x, y0 = y1 - size.y;
    const Color32 c = ToColor32(color);
    const auto vertex = [&](float x, float y, float u, float v) {
        UiVertex out;
        out.position = {x, y, 0.0f};
        out.color = c;
        out.uv0 = {u, v};
        return out;
    };
    const UiVertex ll = vertex(x0, y0, 0, 0), ul = vertex(x0, y1, 0, 1), ur = vertex(x1, y1, 1, 1), lr = vertex(x1, y0, 1, 0);
    mesh_.insert(mesh_.end(), {ll, ul, ur, ur, lr, ll});
}

}  // namespace Quarrystone::Platform
