#pragma once
// How the placeholder unit shader of our own draws a mesh's material: "_Color" tints it,
// "_DamageColor" is added over the texture (the damage flash; black adds nothing) and
// "_DissolveAmount" (1 whole, 0 gone) scales its opacity. A material without them is drawn
// tinted only. Internal to the SDL2 backend.

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace Quarrystone::Platform {

class Material;

struct UnitMaterialLook {
    glm::vec4 tint{1.0f};     // "_Color", its alpha scaled by the dissolve
    glm::vec3 flash{0.0f};    // "_DamageColor"'s colour, each channel in 0..1
    bool HasFlash() const noexcept { return flash.x > 0 || flash.y > 0 || flash.z > 0; }
};

// The look of a material (none: white, no flash). Values out of range or not finite are clamped
// or dropped.
UnitMaterialLook UnitMaterialLookOf(const Material* material) noexcept;

// A vertex's colour without a texture: tint × vertex colour with the flash added, within 0..1.
glm::vec4 UntexturedColor(const UnitMaterialLook& look, glm::vec4 vertexColor) noexcept;

}  // namespace Quarrystone::Platform
