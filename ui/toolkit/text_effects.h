#pragma once
// Effects on how interface graphics look: an eight-direction outline of a text, a vertical
// two-colour gradient filling a raw image, and the holder of the medal and mana-boost fly effects
// that the battle interface copies and animates.

#include <string_view>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/render/particles.h"
#include "platform/ui/graphic.h"
#include "platform/ui/mesh.h"

namespace Quarrystone::Drovn {

// An outline of a text laid as eight shadows of its triangles, one per compass direction, under
// the text's own (drawn last, on top): smoother than four copies. Its colour, distance (x, y) and
// use-graphic-alpha switch are the outline effect's. On a text whose material uses the shader
// named FancyTextShader the shadows' uv1 is (0, 0), so that the shader's effect leaves the outline.
class ImprovedOutline : public Platform::OutlineEffect {
public:
    static constexpr std::string_view FancyTextShader = "Text Effects/Fancy Text";
    static constexpr float Diagonal = 0.707f;   // the diagonal steps' share of the distance

    ImprovedOutline() = default;
    // A copy has a list of its own.
    ImprovedOutline(const ImprovedOutline& other) : Platform::OutlineEffect(other) {}

    // n vertices in, 9 × n out: the shadows moved by (−x·f, −y·f), (−x·f, +y·f), (+x·f, −y·f),
    // (+x·f, +y·f), (−x, 0), (+x, 0), (0, −y), (0, +y) in that order, then the text's own. Nothing
    // while the effect is not active.
    void ModifyMesh(std::vector<Platform::UiVertex>& triangles) override;

    // The list it works in, kept for its lifetime and reused by every rebuild.
    const std::vector<Platform::UiVertex>& Vertices() const noexcept { return m_Verts; }

private:
    std::vector<Platform::UiVertex> m_Verts;
};

}  // namespace Quarrystone::Drovn

namespace Quarrystone::Drovn::Game::View::UserInterface {

// Fills the raw image on its object with a vertical gradient at creation: a texture one pixel wide
// and two high, clamped and read bilinearly, bottomColor below and topColor above; the image's
// colour becomes white. Without a raw image nothing happens.
class GradientTopDown : public Platform::Component {
public:
    Platform::Color topColor = Platform::Colors::White;
    Platform::Color bottomColor = Platform::Colors::White;

    // The texture it made, null before creation or without a raw image.
    const Platform::TexturePtr& texture() const noexcept { return texture_; }

protected:
    void OnCreate() override;

private:
    Platform::TexturePtr texture_;
};

// The particle systems and the image of the medal and mana-boost fly effects, set in its template;
// the battle interface copies it and animates them. It does nothing of its own.
class MedalBunkerEffect : public Platform::Component {
public:
    Platform::Ref<Platform::ParticleSystem> primaryStartEffect;
    Platform::Ref<Platform::ParticleSystem> secondaryStartEffect;
    Platform::Ref<Platform::ParticleSystem> trailEffect;
    Platform::Ref<Platform::ParticleSystem> endEffect;
    Platform::Ref<Platform::Image> image;

protected:
    void VisitRefs(Platform::RefVisitor& visit) override {
        visit(primaryStartEffect);
        visit(secondaryStartEffect);
        visit(trailEffect);
        visit(endEffect);
        visit(image);
    }
};

}  // namespace Quarrystone::Drovn::Game::View::UserInterface
