/*
 * Two unit visualizers that turn the simulation's per-mille life into visible damage.
 * DestructibleObjectUnitVisualizer takes its unit in Init and its scene object through
 * EstablishExistingVisualizerConnection, which stores the id and resolves it at once; a health
 * change needs both, while death needs the scene object alone. The effect parent and the rotation
 * come from the bound object, or from its own transform while unbound.
 * DestructionLevelsUnitVisualizer prepares its meshes in Init and picks the one to show on each
 * health change.
 */
#include "visuals/kingdom/destructible_unit_visualizers.h"

#include <string>

#include "battle/units/components/unit_life.h"
#include "battle/units/unit.h"
#include "coordinators/game/game_coordinator.h"
#include "presentation/battle_presentation.h"
#include "ui/toolkit/builder.h"
#include "visuals/destruction/destructible_object.h"
#include "visuals/kingdom/kingdom_asset_tracker.h"

namespace Quarrystone::Drovn::Game::Visuals {

void DestructibleObjectUnitVisualizer::Init(Unit& boundUnit) {
    unit = &boundUnit;
    const int32_t player = boundUnit.playerIndex();
    // Fallback without a coordinator, and for a player index outside 0 and 1, which must not reach
    // teamMaterialIndex.
    int32_t material = player == 0 ? 0 : 1;
    if (GameCoordinator* coordinator = GameCoordinator::instance(engine()); coordinator && player >= 0 && player < 2)
        material = coordinator->teamMaterialIndex[static_cast<size_t>(player)];
    // Qualified because the member TeamSide hides the function of the same name.
    TeamSide = Game::TeamSide(material);
}

void DestructibleObjectUnitVisualizer::EstablishExistingVisualizerConnection(int32_t objectNumber) {
    objectId = objectNumber;
    SetVisualizer();
}

void DestructibleObjectUnitVisualizer::SetVisualizer() {
    KingdomAssetTracker* tracker = KingdomAssetTracker::Current(engine());
    DestructibleObject* found = tracker ? tracker->DestructibleAt(objectId) : nullptr;
    // Both references are replaced on each call, so an id that resolves to nothing also drops an
    // earlier binding.
    visualizer = found ? Platform::Ref<DestructibleObject>(*found) : Platform::Ref<DestructibleObject>();
    effectTransform = {};
    if (!found) {
        // Without a battlefield there is nothing to bind to; with one, its scene lacks the object.
        if (tracker)
            engine().log().Error("DestructibleObjectUnitVisualizer: the battlefield has no destructible object " +
                                 std::to_string(objectId));
        return;
    }
    effectTransform = found->destructionEffectPositioner ? found->destructionEffectPositioner : Platform::Ref<Platform::GameObject>(found->object());
}

void DestructibleObjectUnitVisualizer::HandleHealthChange() {
    // Life comes per mille and DisplayDamage gets a fraction of one: 250 becomes 0.25.
    if (!visualizer || !unit || !unit->unitLife) return;
    visualizer->DisplayDamage(static_cast<float>(unit->unitLife->currentLifeFraction()) / 1000.0f);
}

void DestructibleObjectUnitVisualizer::HandleDeath() {
    if (visualizer) visualizer->DisplayDeath();
}

Platform::Transform& DestructibleObjectUnitVisualizer::effectParentTransform() {
    return effectTransform ? effectTransform->transform() : Component::transform();
}

glm::quat DestructibleObjectUnitVisualizer::visualizerRotation() const {
    return visualizer ? visualizer->transform().Rotation() : Component::transform().Rotation();
}

float DestructibleObjectUnitVisualizer::unitRadius() const {
    return unit ? static_cast<float>(unit->spRadius()) / 1000.0f : 0.0f;
}

void DestructionLevelsUnitVisualizer::Init(Unit& unit) {
    UnitVisualizer::Init(unit);
    if (destructionLevels.size() < 2) return;
    // The team renderer's own material, shared, so that the broken levels show its side colour
    // and whatever later colours it (the damage flash, the death fade).
    Platform::MaterialPtr side;
    if (teamRenderer && !teamRenderer->materials().empty()) side = teamRenderer->materials().front();
    // Starts at 1: level 0 keeps its own material and stays as the scene has it.
    for (size_t i = 1; i < destructionLevels.size(); ++i) {
        if (!destructionLevels[i]) continue;
        if (side) destructionLevels[i]->SetSharedMaterial(side);
        destructionLevels[i]->object().SetActive(false);
    }
}

// The first i that passes is the least broken level allowed. With n = 3, life 667 gives 2001 >
// 2000 and level 0, life 666 gives 1998 and falls to level 1, and life 1 gives 3 > 0 and level 2.
// Life 0 passes no test.
int32_t DestructionLevelsUnitVisualizer::LevelFor(int64_t lifePerMille, int32_t n, int32_t current) noexcept {
    // f > (n - 1 - i) / n, compared in integers: f * n > (n - 1 - i) * 1000.
    for (int32_t i = 0; i < n; ++i)
        if (lifePerMille * n > static_cast<int64_t>(n - 1 - i) * 1000) return i;
    return current;
}

void DestructionLevelsUnitVisualizer::HandleHealthChange() {
    if (!unit || !unit->unitLife || destructionLevels.empty()) return;
    currentDamageLevel = LevelFor(unit->unitLife->currentLifeFraction(), static_cast<int32_t>(destructionLevels.size()),
                                  currentDamageLevel);
    // Empty slots are skipped but still count as levels, so the thresholds do not shift.
    for (size_t i = 0; i < destructionLevels.size(); ++i)
        if (destructionLevels[i]) destructionLevels[i]->object().SetActive(static_cast<int32_t>(i) == currentDamageLevel);
}

Platform::Prefab DestructibleObjectUnitTemplate() {
    return Toolkit::PrefabOf(Toolkit::Node("DestructibleObjectUnit").With<DestructibleObjectUnitVisualizer>());
}

}  // namespace Quarrystone::Drovn::Game::Visuals
