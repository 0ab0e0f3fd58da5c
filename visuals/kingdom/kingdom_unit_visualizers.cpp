/*
 * Ties the battle's castle and tower units to buildings that already stand in the scene. Init
 * stores the unit, works out its side and lets Bind look the building up in the asset tracker; the
 * unit's events are then passed on to that building, and its life also goes to the minimap and the
 * health bars. A unit that finds no building stays usable: building() is then null, and calls do
 * nothing or fall back to a zero offset or the unit's own transform.
 */
#include "visuals/kingdom/kingdom_unit_visualizers.h"

#include <string>

#include "battle/base/game_constants.h"
#include "battle/simulation/game_simulation_context.h"
#include "battle/units/components/unit_life.h"
#include "battle/units/effects/stat_effects.h"
#include "battle/units/unit.h"
#include "battle/view/unit_effect_visualizer.h"
#include "coordinators/game/game_coordinator.h"
#include "presentation/battle_interface.h"
#include "ui/toolkit/builder.h"
#include "visuals/health/camera_health_bars.h"
#include "visuals/kingdom/kingdom_asset_tracker.h"
#include "visuals/kingdom/kingdom_building_visualizers.h"
#include "visuals/kingdom/kingdom_minimap.h"

namespace Quarrystone::Drovn::Game::Visuals {

namespace {

// The simulation counts in thousandths and the visuals in fractions: 340 becomes 0.34.
float PerMilleFraction(int64_t perMille) { return static_cast<float>(perMille) / 1000.0f; }

}  // namespace

// ---- shared --------------------------------------------------------------------------------

void KingdomBuildingUnitVisualizer::Init(Unit& boundUnit) {
    unit = &boundUnit;
    GameCoordinator* coordinator = GameCoordinator::instance(engine());
    // Remembers which battle the unit belongs to, for LiveUnit to compare with later.
    context_ = coordinator ? coordinator->gameSimulationContext.get() : nullptr;
    const int32_t player = boundUnit.playerIndex();
    // This default stands when there is no coordinator or the player index is outside 0 and 1, so
    // the material table is never indexed out of range.
    int32_t material = player == 0 ? 0 : 1;
    if (coordinator && player >= 0 && player < 2) material = coordinator->teamMaterialIndex[static_cast<size_t>(player)];
    TeamSide = Game::TeamSide(material);
    // Bind needs the unit set above and comes before the minimap feed, because a tower learns its
    // minimap index there and a negative index feeds nothing.
    Bind();
    FeedMinimap();
}

// Gives the unit only while the coordinator still holds the context seen in Init. Once the battle
// is gone or replaced the stored pointer may dangle, so the contexts are compared without touching
// the unit.
Unit* KingdomBuildingUnitVisualizer::LiveUnit() const {
    if (!unit) return nullptr;
    GameCoordinator* coordinator = GameCoordinator::instance(engine());
    if (!coordinator || !coordinator->gameSimulationContext || coordinator->gameSimulationContext.get() != context_) return nullptr;
    return unit;
}

void KingdomBuildingUnitVisualizer::HandleDeath() {
    if (KingdomBuildingVisualizer* b = building()) b->DisplayDeath();
}

// Only a reverse damage effect with a visualizer reacts here; the building's damage level is set
// from HandleHealthChange.
void KingdomBuildingUnitVisualizer::HandleDamage() {
    if (!unit) return;
    if (auto* reverse = unit->GetUnitEffect<ReverseDamageEffect>(); reverse && reverse->visualizer) reverse->visualizer->TickEffect();
}

void KingdomBuildingUnitVisualizer::HandleHealthChange() {
    if (!unit || !unit->unitLife) return;
    if (KingdomBuildingVisualizer* b = building()) b->DisplayDamage(PerMilleFraction(unit->unitLife->currentLifeFraction()));
    FeedMinimap();
}

// Init calls this too, so the block starts from the unit's current life and does not wait for the
// first change.
void KingdomBuildingUnitVisualizer::FeedMinimap() {
    const int index = MinimapIndex();
    if (!unit || !unit->unitLife || index < 0) return;
    const int32_t player = unit->playerIndex();
    KingdomAssetTracker* tracker = KingdomAssetTracker::Current(engine());
    if (!tracker || player < 0 || player > 1) return;
    if (KingdomMinimapVisualizer* minimap = tracker->minimaps[static_cast<size_t>(player)].get())
        minimap->SetHealthFraction(index, PerMilleFraction(unit->unitLife->currentLifeFraction()));
}

// The flag is ignored: either way the building just stops its attack effects.
void KingdomBuildingUnitVisualizer::PlayCelebration(bool) {
    if (KingdomBuildingVisualizer* b = building()) b->StopAttackEffects();
}

void KingdomBuildingUnitVisualizer::AttackStarted(int32_t attackIndex, IUnitVisualizer* otherUnit) {
    KingdomBuildingVisualizer* b = building();
    if (!b || !unit) return;
    // The effects are set up at the first attack; if the list is still empty afterwards, the next
    // attack tries again.
    if (b->attackEffects.empty()) b->SetupAttackEffects(*unit);
    b->DisplayAttack(attackIndex, otherUnit);
}

glm::vec3 KingdomBuildingUnitVisualizer::GetProjectileOffset(int32_t damageIndex) {
    KingdomBuildingVisualizer* b = building();
    return b ? b->GetProjectileOffset(damageIndex) : glm::vec3(0.0f);
}

glm::vec3 KingdomBuildingUnitVisualizer::GetProjectileTargetOffset() {
    KingdomBuildingVisualizer* b = building();
    return b ? b->GetProjectileTargetOffset() : glm::vec3(0.0f);
}

// Effects hang on the building's projectile target where it has one, otherwise on this object.
Platform::Transform& KingdomBuildingUnitVisualizer::effectParentTransform() {
    KingdomBuildingVisualizer* b = building();
    if (b && b->projectileTargetTransform) return b->projectileTargetTransform->transform();
    return Component::transform();
}

glm::quat KingdomBuildingUnitVisualizer::visualizerRotation() const {
    KingdomBuildingVisualizer* b = building();
    return b ? b->transform().Rotation() : Component::transform().Rotation();
}

// The radius is in thousandths as well, so 1500 becomes 1.5; without a unit it is 0.
float KingdomBuildingUnitVisualizer::unitRadius() const { return unit ? static_cast<float>(unit->spRadius()) / 1000.0f : 0.0f; }

// Runs the checks that RegisterHealthBar relies on: its overrides use unit and unitLife without
// testing them.
void KingdomBuildingUnitVisualizer::OnFrame() {
    Unit* live = LiveUnit();
    if (!live || !live->Alive || !live->unitLife) return;
    RegisterHealthBar();
}

// ---- the castle ----------------------------------------------------------------------------

void KingdomCastleUnitVisualizer::Bind() {
    // Without a tracker the castle stays unbound, as an unknown tower does.
    KingdomAssetTracker* tracker = KingdomAssetTracker::Current(engine());
    const int32_t player = unit->playerIndex();
    if (tracker && player >= 0 && player < 2) visualizer = tracker->castles[static_cast<size_t>(player)];
}

KingdomBuildingVisualizer* KingdomCastleUnitVisualizer::building() const { return visualizer.get(); }

// Only the towers' buildings are told to fall here; their units are not touched. A tower that fell
// earlier gets DisplayDeath again, so that call has to bear repeating.
void KingdomCastleUnitVisualizer::HandleDeath() {
    if (visualizer) visualizer->DisplayDeath();
    // The castle falls with its towers.
    KingdomAssetTracker* tracker = KingdomAssetTracker::Current(engine());
    const int32_t player = unit ? unit->playerIndex() : -1;
    if (!tracker || player < 0 || player > 1) return;
    if (KingdomTowerVisualizer* back = tracker->backTowers[static_cast<size_t>(player)].get()) back->DisplayDeath();
    if (KingdomTowerVisualizer* front = tracker->frontTowers[static_cast<size_t>(player)].get()) front->DisplayDeath();
}

void KingdomCastleUnitVisualizer::HandleDamage() {
    // The cast gives null when there is no interface or it is of another kind, and the notice is
    // then skipped; the shared damage handling below runs regardless.
    if (unit)
        if (GameCoordinator* coordinator = GameCoordinator::instance(engine()))
            if (auto* ui = dynamic_cast<GameplayUI*>(coordinator->gameUI)) ui->CastleDamaged(unit->playerIndex());
    KingdomBuildingUnitVisualizer::HandleDamage();
}

void KingdomCastleUnitVisualizer::RegisterHealthBar() {
    const int32_t player = unit->playerIndex();
    // The castle's bar is shifted by an offset of its owner's; an index outside 0 and 1 gets none.
    const glm::vec3 offset = player >= 0 && player < 2 ? healthBarOffset[static_cast<size_t>(player)] : glm::vec3(0.0f);
    CameraHealthBars::AddHealthBar(engine(), Component::transform().Position() + offset, PerMilleFraction(unit->unitLife->currentLifeFraction()),
                                   TeamSide, HealthBarType::Castle, PerMilleFraction(unit->unitLife->currentArmorFraction()), unit, false);
}

// ---- the tower -----------------------------------------------------------------------------

void KingdomTowerUnitVisualizer::Bind() {
    KingdomAssetTracker* tracker = KingdomAssetTracker::Current(engine());
    const Lockstep::Math::Vector2Fixed at = unit->Position;
    struct Place {
        Lockstep::Math::Vector2Fixed position;
        bool front;
        size_t player;
    };
    // The building is chosen by where the tower stands, so the player in this table, not the
    // unit's own index, picks the tracker's slot.
    static constexpr Place places[] = {{GameConstants::redFrontTowerPosition, true, 0},
                                       {GameConstants::redBackTowerPosition, false, 0},
                                       {GameConstants::blueFrontTowerPosition, true, 1},
                                       {GameConstants::blueBackTowerPosition, false, 1}};
    for (const Place& place : places) {
        // The match is exact, with no tolerance: a tower slightly off its place matches none and
        // ends at the error below.
        if (!(place.position == at)) continue;
        // Back is 1 and front is 2, set even without a tracker.
        minimapIndex_ = place.front ? 2 : 1;
        if (tracker) visualizer = place.front ? tracker->frontTowers[place.player] : tracker->backTowers[place.player];
        return;
    }
    // Reached only when no place matched: the tower stays without a building and the battle goes
    // on.
    const std::string message = "Tower visualizer created in unknown position, everything is bad!";
    // Through the battle's own log, as the simulation's messages go.
    if (Lockstep::Simulation::ILog* log = context_ ? context_->log : nullptr)
        log->LogError(message);
    else
        engine().log().Error(message);
}

KingdomBuildingVisualizer* KingdomTowerUnitVisualizer::building() const { return visualizer.get(); }

void KingdomTowerUnitVisualizer::RegisterHealthBar() {
    CameraHealthBars::AddHealthBar(engine(), Component::transform().Position(), PerMilleFraction(unit->unitLife->currentLifeFraction()), TeamSide,
                                   HealthBarType::Tower, PerMilleFraction(unit->unitLife->currentArmorFraction()), unit, false);
}

// ---- templates -----------------------------------------------------------------------------

Platform::Prefab KingdomCastleUnitTemplate() {
    // The template carries just the component and no model, since the visible building belongs to
    // the scene and is found in Bind.
    return Toolkit::PrefabOf(Toolkit::Node("KingdomCastleUnit").With<KingdomCastleUnitVisualizer>());
}

Platform::Prefab KingdomTowerUnitTemplate() {
    return Toolkit::PrefabOf(Toolkit::Node("KingdomTowerUnit").With<KingdomTowerUnitVisualizer>());
}

}  // namespace Quarrystone::Drovn::Game::Visuals
