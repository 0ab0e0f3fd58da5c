/*
 * Shows a unit as a flat coloured square that is placed anew each frame from the coordinator's
 * interpolated position and rotation. Init binds the unit and remembers which simulation context
 * it belongs to; from then on OnFrame moves the square and registers the health bar. The unit
 * pointer is not owned, so it is dropped as soon as that context is no longer the running one, or
 * on death or unspawn. After that the frame work does nothing until Init is called again. The
 * template at the end builds the square's mesh and the two side materials once and shares them
 * among its copies.
 */
#include "battle/view/visuals/units/placeholder_unit_visualizer.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <memory>

#include "battle/units/components/unit_life.h"
#include "battle/units/stats/unit_stats.h"
#include "battle/units/stats/unit_stats_modifier.h"
#include "battle/units/unit.h"
#include "battle/view/visuals/health/camera_health_bars.h"
#include "coordinators/game/game_coordinator.h"

namespace Quarrystone::Drovn::Game {

PlaceholderUnitVisualizer::PlaceholderUnitVisualizer(Platform::GameObject& body,
                                                     std::array<Platform::MaterialPtr, 2> sideMaterials,
                                                     float minimumSize)
    : body_(body), sideMaterials_(std::move(sideMaterials)), minimumSize_(minimumSize) {}

void PlaceholderUnitVisualizer::Init(Unit& unit) {
    unit_ = &unit;
    GameCoordinator* coordinator = GameCoordinator::instance(engine());
    // Has to be set before Follow runs below, which compares it with the running context and
    // unbinds the unit if they differ. With no coordinator it is null, and Follow unbinds the unit
    // at once.
    context_ = coordinator ? coordinator->gameSimulationContext.get() : nullptr;
    // RadiusFixed counts thousandths of an engine unit: 750 gives a radius of 0.75 and so a square
    // 1.5 wide. With a minimumSize of 1.0, a value of 300 would give 0.6 and is raised to 1.0.
    radius_ = static_cast<float>(unit.RadiusFixed) / 1000.0f;
    if (body_) {
        const float size = std::max(2.0f * radius_, minimumSize_);
        body_->transform().SetLocalScale({size, 1.0f, size});
    }
    ShowSide(unit.playerIndex());
    Follow();
}

void PlaceholderUnitVisualizer::HandleTeamChange(int32_t newTeamIndex) {
    if (newTeamIndex < 0) return;
    ShowSide(newTeamIndex);
}

void PlaceholderUnitVisualizer::ShowSide(int32_t playerIndex) {
    // Without a coordinator the sides are the default ones: player 0 red, player 1 blue.
    int32_t material = playerIndex == 0 ? 0 : 1;
    // The range test guards the array index. A playerIndex outside 0 and 1 skips the lookup and
    // keeps material 1.
    if (GameCoordinator* coordinator = GameCoordinator::instance(engine()); coordinator && playerIndex >= 0 && playerIndex < 2)
        material = coordinator->teamMaterialIndex[static_cast<size_t>(playerIndex)];
    side_ = TeamSide(material);
    if (Platform::Renderer* renderer = unitTeamRenderer()) renderer->SetSharedMaterial(sideMaterials_[static_cast<size_t>(side_)]);
}

void PlaceholderUnitVisualizer::OnFrame() {
    // Goes first because it clears unit_ once the battle is gone; RegisterHealthBar then returns
    // before it touches the unit.
    Follow();
    RegisterHealthBar();
}

void PlaceholderUnitVisualizer::RegisterHealthBar() {
    // Once in play, its bar for this frame: none for the bramble (35) and the landmine (48).
    if (!unit_ || !unit_->doAvoidance || !unit_->unitLife) return;
    // Without stats the id falls back to 0, which gets the Warrior bar. The life and armour
    // fractions below are in thousandths, so 250 becomes 0.25.
    const int32_t unitId = unit_->unitStatsModifier && unit_->unitStatsModifier->unitStats ? unit_->unitStatsModifier->unitStats->unitId : 0;
    const auto type = unitId == 35 || unitId == 48 ? Visuals::HealthBarType::None : Visuals::HealthBarType::Warrior;
    Visuals::CameraHealthBars::AddHealthBar(engine(), Component::transform().Position(),
                                            static_cast<float>(unit_->unitLife->currentLifeFraction()) / 1000.0f, side_, type,
                                            static_cast<float>(unit_->unitLife->currentArmorFraction()) / 1000.0f, unit_, false);
}

void PlaceholderUnitVisualizer::Follow() {
    if (!unit_) return;
    GameCoordinator* coordinator = GameCoordinator::instance(engine());
    // The unit lives as long as the battle that its coordinator runs; once the battle is left its
    // units are gone, and the visual stays where it was until its scene goes.
    if (!coordinator || !coordinator->gameSimulationContext || coordinator->gameSimulationContext.get() != context_) {
        // Only the contexts are compared, so the unit itself is not read on this path. Clearing
        // the pointer makes the unbinding last, even if another battle starts later.
        unit_ = nullptr;
        return;
    }
    Platform::Transform& own = Component::transform();
    own.SetPosition(coordinator->GetInterpolatedUnitPosition(*unit_));
    own.SetRotation(glm::angleAxis(glm::radians(coordinator->GetInterpolatedUnitRotation(*unit_)), glm::vec3(0, 1, 0)));
}

void PlaceholderUnitVisualizer::Remove() {
    // Cleared before the object is destroyed, so that a frame still to come would not read the
    // unit.
    unit_ = nullptr;
    engine().Destroy(object());
}

Platform::Transform& PlaceholderUnitVisualizer::shakeTransform() {
    return body_ ? body_->transform() : Component::transform();
}

Platform::Renderer* PlaceholderUnitVisualizer::unitTeamRenderer() {
    return body_ ? body_->Find<Platform::Renderer>() : nullptr;
}

void PlaceholderUnitVisualizer::HideUnit() {
    // Only the body child is switched off; the root, which carries this component, is left active.
    if (body_) body_->SetActive(false);
}

void PlaceholderUnitVisualizer::UnhideUnit() {
    if (body_) body_->SetActive(true);
}

Platform::Prefab PlaceholderUnitTemplate(const PlaceholderUnitLook& look) {
    auto mesh = std::make_shared<Platform::Mesh>();
    mesh->name = "placeholder unit";
    // The height is part of the vertices, and Init scales y by 1, so the square lies equally high
    // at every width.
    const float h = look.height;
    mesh->vertices = {{-0.5f, h, -0.5f}, {-0.5f, h, 0.5f}, {0.5f, h, 0.5f}, {0.5f, h, -0.5f}};
    mesh->uv = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    // Two triangles sharing the diagonal from corner 0 to corner 2.
    mesh->triangles = {0, 1, 2, 0, 2, 3};
    std::array<Platform::MaterialPtr, 2> materials;
    for (size_t side = 0; side < 2; ++side) {
        materials[side] = std::make_shared<Platform::Material>("Unlit/Color");
        materials[side]->name = side == 0 ? "placeholder unit red" : "placeholder unit blue";
        materials[side]->SetColor(look.sideColors[side]);
    }
    const float minimumSize = look.minimumSize;
    return [mesh, materials, minimumSize](Platform::GameObject& root) {
        root.SetName("PlaceholderUnit");
        Platform::GameObject& body = root.AddChild("Body");
        body.Add<Platform::MeshFilter>().mesh = mesh;
        // A copy shows blue until Init calls ShowSide; one that is never bound stays blue.
        body.Add<Platform::MeshRenderer>().SetSharedMaterial(materials[1]);
        root.Add<PlaceholderUnitVisualizer>(body, materials, minimumSize);
    };
}

}  // namespace Quarrystone::Drovn::Game
