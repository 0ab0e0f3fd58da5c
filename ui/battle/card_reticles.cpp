#include "ui/battle/card_reticles.h"

#include <memory>

#include "platform/render/lines.h"

namespace Quarrystone::Drovn::Game {

namespace {

Platform::LineRenderer& Polyline(Platform::GameObject& object, std::vector<glm::vec3> points, glm::vec4 color,
                                 float width, bool loop = false) {
    Platform::LineRenderer& line = object.Add<Platform::LineRenderer>();
    line.useWorldSpace = false;
    line.loop = loop;
    line.startWidth = line.endWidth = width;
    line.SetPositions(points);
    auto material = std::make_shared<Platform::Material>("Unlit/Color");
    material->SetColor(color);
    material->renderQueue = 2500;
    line.SetMaterials({material});
    line.castShadows = false;
    return line;
}

// A one-off burst of `count` particles at the start of a `duration` s system.
Platform::ParticleSystem& AddBurst(Platform::GameObject& object, float duration, float lifetime, float size,
                                   glm::vec4 color, int count) {
    Platform::ParticleSystem& particles = object.Add<Platform::ParticleSystem>();
    particles.loop = false;
    particles.duration = duration;
    particles.startLifetime = lifetime;
    particles.startSize = size;
    particles.startColor = color;
    particles.rateOverTime = 0.0f;
    particles.bursts = {{0.0f, count}};
    return particles;
}

}  // namespace

void CardDragWarning::HideArrows() {
    for (const auto& renderer : arrows)
        if (renderer) renderer->SetEnabled(false);
}

void CardDragWarning::ShowArrows() {
    for (const auto& renderer : arrows)
        if (renderer) renderer->SetEnabled(true);
}

Platform::Prefab CardDragReticleTemplate(glm::vec4 color) {
    return [color](Platform::GameObject& root) {
        CardDragReticle& reticle = root.Add<CardDragReticle>();
        Platform::GameObject& ring = root.AddChild("MainReticle");
        AddGroundRing(ring, 1.0f, color, 0.15f);
        Platform::ParticleSystem& particles = AddBurst(ring, 0.5f, 0.4f, 0.6f, color, 8);
        reticle.mainReticle = ring;
        reticle.mainReticleParticles = particles;
        Platform::GameObject& arrow = root.AddChild("Arrow");
        Polyline(arrow, {{-0.3f, 0.0f, 1.2f}, {0.0f, 0.0f, 1.6f}, {0.3f, 0.0f, 1.2f}}, color, 0.12f);
        arrow.SetActive(false);
        reticle.arrow = arrow;
    };
}

Platform::Prefab CardDragWarningTemplate(PlacementLook look) {
    return [look](Platform::GameObject& root) {
        CardDragWarning& warning = root.Add<CardDragWarning>();
        AddGroundRing(root, 1.0f, look.warning, 0.15f);
        Platform::GameObject& cross = root.AddChild("Cross");
        Polyline(cross, {{-0.6f, 0.0f, -0.6f}, {0.6f, 0.0f, 0.6f}}, look.warning, 0.15f);
        Polyline(cross.AddChild("Other"), {{-0.6f, 0.0f, 0.6f}, {0.6f, 0.0f, -0.6f}}, look.warning, 0.15f);
        for (int i = 0; i < 2; ++i) {
            Platform::GameObject& arrow = root.AddChild("Arrow" + std::to_string(i));
            const float z = 1.3f + 0.5f * static_cast<float>(i);
            warning.arrows.emplace_back(
                Polyline(arrow, {{-0.3f, 0.0f, z}, {0.0f, 0.0f, z + 0.4f}, {0.3f, 0.0f, z}}, look.warning, 0.12f));
        }
    };
}

Platform::Prefab SpellWindupTemplate(glm::vec4 color) {
    return [color](Platform::GameObject& root) {
        AddGroundRing(root, 1.0f, color, 0.2f);
        AddBurst(root, 1.0f, 0.6f, 0.8f, color, 12);
    };
}

}  // namespace Quarrystone::Drovn::Game
