#pragma once
// What a text is drawn as: a list of triangles, three interface vertices each, that the components
// on its object may change before it is drawn.
//
// A text's mesh is rebuilt when what it shows changes (its text, font, size, alignment, colour,
// rectangle or the pixels it is drawn at) or after SetVerticesDirty; each rebuild hands the fresh
// triangles to every IMeshModifier component on the text's object, in component order, and the
// painter draws what they leave. A modifier that is not active leaves the list as it is (it decides
// that itself), and calls the graphic's SetVerticesDirty when it is enabled, disabled or changed so
// that the text is rebuilt without it or with it.

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/engine/game_object.h"
#include "platform/ui/ui_types.h"

namespace Quarrystone::Platform {

class Graphic;

// A colour of four bytes.
struct Color32 {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    friend bool operator==(const Color32&, const Color32&) = default;
};
// Each channel clamped to 0..1 and rounded to the nearest byte.
Color32 ToColor32(Color c) noexcept;
Color ToColor(Color32 c) noexcept;

struct UiVertex {
    glm::vec3 position{0.0f};                 // in the element's own space
    glm::vec3 normal{0.0f, 0.0f, -1.0f};
    glm::vec4 tangent{1.0f, 0.0f, 0.0f, -1.0f};
    Color32 color{255, 255, 255, 255};
    // uv0 is where the vertex reads the text's drawn image (0..1, v up from the bottom); the others
    // carry what a material's effect reads.
    glm::vec2 uv0{0.0f}, uv1{0.0f}, uv2{0.0f}, uv3{0.0f};
};

class IMeshModifier {
public:
    virtual ~IMeshModifier() = default;
    // Changes the text's triangle list (three vertices a triangle) in place.
    virtual void ModifyMesh(std::vector<UiVertex>& triangles) = 0;
};

// A modifier component of the graphic on its object: active while enabled on an active object,
// and the graphic rebuilt whenever that changes.
class BaseMeshEffect : public Component, public IMeshModifier {
public:
    // The graphic on the same object, null when there is none.
    Graphic* graphic() const;
    bool IsActive() const noexcept { return IsActiveAndEnabled(); }

protected:
    void OnEnabled() override { SetGraphicDirty(); }
    void OnDisabled() override { SetGraphicDirty(); }
    void SetGraphicDirty() const;
};

// The outline effect of the interface: an effect colour, an effect distance (x, y) and whether the
// graphic's own alpha scales the effect's; derived effects lay shadows of the mesh with ApplyShadow.
class OutlineEffect : public BaseMeshEffect {
public:
    static constexpr float MaxEffectDistance = 600.0f;

    Color effectColor() const noexcept { return effectColor_; }
    void SetEffectColor(Color c);
    // (1, −1) unless set; each coordinate kept within ±600.
    glm::vec2 effectDistance() const noexcept { return effectDistance_; }
    void SetEffectDistance(glm::vec2 d);
    bool useGraphicAlpha() const noexcept { return useGraphicAlpha_; }
    void SetUseGraphicAlpha(bool on);

    // The shadow step: for each index i from start up to end − 1, appends a copy of vertex i to the
    // list, then moves vertex i by (x, y) and gives it `color`, whose alpha, with use-graphic-alpha
    // on, is multiplied by vertex i's own alpha and divided by 255 (whole numbers). The range thus
    // becomes a shadow and a fresh copy of it ends the list. It grows the list in place.
    void ApplyShadow(std::vector<UiVertex>& verts, Color32 color, size_t start, size_t end, float x, float y) const;

private:
    Color effectColor_{0.0f, 0.0f, 0.0f, 0.5f};
    glm::vec2 effectDistance_{1.0f, -1.0f};
    bool useGraphicAlpha_ = true;
};

}  // namespace Quarrystone::Platform
