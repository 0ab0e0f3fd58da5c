/*
 * Carries a unit effect's visual from attachment to its delayed destruction. The base Init finds
 * the unit's visualizer, tells it about the effect when meshes are to change, then scales and
 * parents this object and starts its particles. Derived Init methods first choose assets by side
 * or building kind, then call down to the base, which uses what they left in the shared fields.
 * The unit's visual may go first, so the raw unitV pointer is paired with unitObject_, tested
 * before later use.
 */
#include "visuals/units/unit_effect_visualizer.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>

#include "battle/units/life/life_stat.h"
#include "battle/units/stats/unit_stats.h"
#include "battle/units/stats/unit_stats_modifier.h"
#include "battle/units/unit.h"
#include "coordinators/game/game_coordinator.h"
#include "platform/render/material.h"
#include "visuals/units/engine_unit_visualizer.h"

namespace Quarrystone::Drovn::Game {

namespace {

const LifeStat* LifeOf(const Unit& unit) {
    if (!unit.unitStatsModifier || !unit.unitStatsModifier->unitStats) return nullptr;
    return unit.unitStatsModifier->unitStats->lifeStat.get();
}

bool IsBuildingUnit(const Unit& unit) {
    const LifeStat* life = LifeOf(unit);
    return life && life->isBuilding;
}

}  // namespace

int32_t UnitTeamSideOf(Platform::Engine& engine, int32_t playerIndex) {
    GameCoordinator* coordinator = GameCoordinator::instance(engine);
    // Only indexes 0 and 1 have an entry; 2 or -1 falls through to the default below and gives 1.
    // Either path yields 0 or 1, which callers use unchecked to index two-element arrays.
    if (coordinator && playerIndex >= 0 && playerIndex < 2)
        return coordinator->teamMaterialIndex[static_cast<size_t>(playerIndex)] != 0 ? 1 : 0;
    return playerIndex == 0 ? 0 : 1;
}

// ----- the base -----

float UnitEffectVisualizer::ScaleFor(float unitRadius) const noexcept {
    // With the default fields a radius of 1.5 gives 1.5, and a radius of 4 is cut to 2.5. A zero
    // base skips the division and takes maxScale. The upper bound is raised to minScale if it lies
    // below, because std::clamp requires ordered bounds.
    const float ratio = baseRadius != 0 ? unitRadius / baseRadius : maxScale;
    return std::clamp(ratio, minScale, std::max(minScale, maxScale));
}

bool UnitEffectVisualizer::UnitVisualAlive() const { return unitV != nullptr && static_cast<bool>(unitObject_); }

void UnitEffectVisualizer::AimShape(Platform::ParticleSystem& particles) const {
    if (!UnitVisualAlive() || particles.shape.shapeType != Platform::ParticleSystem::ShapeType::SkinnedMeshRenderer) return;
    Platform::Renderer* team = unitV->unitTeamRenderer();
    if (!team) return;
    if (auto* skinned = team->object().Find<Platform::SkinnedMeshRenderer>()) {
        particles.shape.skinnedMeshRenderer = *skinned;
    } else {
        // This changes the particle system's shape type for good, so a second call on the same
        // system returns at the shape test above.
        particles.shape.shapeType = Platform::ParticleSystem::ShapeType::Sphere;
        particles.shape.radius = unitV->unitRadius();
    }
}

void UnitEffectVisualizer::Init(Unit& unit) {
    unitV = dynamic_cast<IEngineUnitVisualizer*>(unit.unitVisualizer);
    if (unitV) unitObject_ = unitV->sceneObject();
    changeUnitVisualizer = (hideUnitMeshes || changeUnitColor || changeUnitMaterial) &&
                           (!IsBuildingUnit(unit) || affectBuildingMeshes);
    // The visualizer is handed this object itself, so colour and material must be final by now;
    // derived classes set theirs before calling here.
    if (unitV && changeUnitVisualizer) unitV->OnEffectVisualizerAdded(*this);

    if (Platform::ParticleSystem* own = object().Find<Platform::ParticleSystem>()) AimShape(*own);

    if (unitV && dynamic_cast<Platform::Component*>(unit.unitVisualizer)) {
        const float s = ScaleFor(unitV->unitRadius());
        Platform::Transform& own = transform();
        own.SetLocalScale(glm::vec3(s));
        // The scale is set before parenting, which keeps the world size, so the unit's own scale
        // does not multiply it. Position and rotation are reset afterwards, in the unit's space.
        own.SetParent(&unitV->sceneObject().transform(), true);
        own.SetLocalPosition(glm::vec3(0.0f));
        own.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        Platform::Transform& attach = unitV->effectParentTransform();
        for (const auto& part : parentToEffectTransform) {
            if (!part) continue;
            part->transform().SetPosition(attach.Position());
            part->transform().SetParent(&attach, true);
        }
    }
    for (const auto& particles : playOnAdd) {
        if (!particles) continue;
        AimShape(*particles);
        particles->Play();
    }
}

void UnitEffectVisualizer::TickEffect() {
    for (const auto& particles : playOnTick)
        if (particles) particles->Play();
}

void UnitEffectVisualizer::DetachAndGo(float delay) {
    // Off the unit first, so that destroying the unit's object during the delay does not take this
    // one along.
    transform().SetParent(nullptr, true);
    engine().Destroy(object(), delay);
    removed_ = true;
    SetEnabled(false);
}

void UnitEffectVisualizer::RemoveEffect() {
    if (removed_) return;
    if (UnitVisualAlive() && changeUnitVisualizer) unitV->OnEffectVisualizerRemoved(*this);
    for (const auto& particles : playOnRemove)
        if (particles) particles->Play();
    for (const auto& particles : stopOnRemove)
        if (particles) particles->Stop();
    // Back under this object, so that the parts go with it instead of staying on the unit.
    for (const auto& part : parentToEffectTransform)
        if (part) part->transform().SetParent(&transform(), true);
    DetachAndGo(destroyVisualDelay);
}

void UnitEffectVisualizer::VisitRefs(Platform::RefVisitor& visit) {
    visit(playOnAdd);
    visit(playOnRemove);
    visit(stopOnRemove);
    visit(playOnTick);
    visit(parentToEffectTransform);
    visit(unitObject_);
}

// ----- by side -----

void UnitEffectVisualizerTeamColor::Init(Unit& unit) {
    // Leaves before the base Init, so unitV stays null, nothing is attached or played, and
    // RemoveEffect later has no visualizer to notify.
    if (!allowOnBuildings && IsBuildingUnit(unit)) return;
    const int32_t side = UnitTeamSideOf(engine(), unit.playerIndex());
    if (changeUnitColor) meshColor = meshColors[static_cast<size_t>(side)];
    if (changeUnitMaterial) unitEffectMaterial = unitEffectMaterials[static_cast<size_t>(side)];
    const auto replace = [](auto& base, const auto& bySide) {
        // An empty side list keeps the template's common one.
        if (!bySide.empty()) base = bySide;
    };
    replace(playOnAdd, side == 1 ? playOnAdd_Blue : playOnAdd_Red);
    replace(playOnRemove, side == 1 ? playOnRemove_Blue : playOnRemove_Red);
    replace(stopOnRemove, side == 1 ? stopOnRemove_Blue : stopOnRemove_Red);
    replace(playOnTick, side == 1 ? playOnTick_Blue : playOnTick_Red);
    UnitEffectVisualizer::Init(unit);
}

void UnitEffectVisualizerTeamColor::VisitRefs(Platform::RefVisitor& visit) {
    UnitEffectVisualizer::VisitRefs(visit);
    for (auto* list : {&playOnAdd_Red, &playOnRemove_Red, &stopOnRemove_Red, &playOnTick_Red, &playOnAdd_Blue,
                       &playOnRemove_Blue, &stopOnRemove_Blue, &playOnTick_Blue})
        visit(*list);
}

// ----- auras -----

void UnitEffectVisualizerAura::SetEffectParameter(int64_t parameterValue) {
    // A base radius of nothing has no scale to give.
    if (!(auraBaseRadius > 0) && !(auraBaseRadius < 0)) return;
    Platform::Transform& own = transform();
    Platform::Transform* parent = own.parent();
    own.SetParent(nullptr, true);
    own.SetLocalScale(glm::vec3(1.0f));
    // Without a parent, local scale is world scale: 3500 on a base radius of 2 gives 3.5 / 2 =
    // 1.75. Parenting again then keeps that size.
    own.SetLocalScale(glm::vec3(1.0f) * (static_cast<float>(parameterValue) / 1000.0f / auraBaseRadius));
    own.SetParent(parent, true);
}

// ----- buildings -----

void UnitEffectVisualizerBuilding::Init(Unit& unit) {
    int32_t side = 0;
    if (IsBuildingUnit(unit)) {
        isBuilding = true;
        side = UnitTeamSideOf(engine(), unit.playerIndex());
        if (const LifeStat* life = LifeOf(unit)) {
            isTower = life->isTower;
            isCastle = life->isCastle;
        }
        UnitV = dynamic_cast<IEngineUnitVisualizer*>(unit.unitVisualizer);
    }
    // UnitV is set above only for buildings; for other units just the team colour Init below takes
    // effect.
    if (UnitV) {
        const size_t s = static_cast<size_t>(side);
        // A building that is neither castle nor tower uses the tower templates, shrunk by
        // nonKingdomTowerScale.
        const Platform::Prefab& effect = isCastle ? castleEffect[s] : towerEffect[s];
        unitEndEffectTemplate = isCastle ? castleEndEffect[s] : towerEndEffect[s];
        if (effect) {
            Platform::GameObject& copy = engine().Instantiate(effect);
            copy.transform().SetPosition(UnitV->transform().Position());
            unitEffect = copy;
            if (!isCastle) {
                copy.transform().SetParent(&UnitV->transform(), true);
                if (!isTower) copy.transform().SetLocalScale(glm::vec3(1.0f) * nonKingdomTowerScale);
            } else if (unit.unitStatsModifier && unit.unitStatsModifier->unitStats &&
                       unit.unitStatsModifier->unitStats->playerIndex == 1) {
                // The half turn is added to the template's own rotation, about the copy's own Y
                // axis.
                copy.transform().SetLocalRotation(copy.transform().localRotation() *
                                                  glm::angleAxis(glm::radians(180.0f), glm::vec3(0.0f, 1.0f, 0.0f)));
            }
        }
    }
    UnitEffectVisualizerTeamColor::Init(unit);
}

void UnitEffectVisualizerBuilding::RemoveEffect() {
    if (!isBuilding) {
        UnitEffectVisualizer::RemoveEffect();
        return;
    }
    if (removed_) return;
    if (unitEndEffectTemplate) {
        Platform::GameObject& end = engine().Instantiate(unitEndEffectTemplate);
        // Placement is read before unitEffect is destroyed below; if that copy is already gone,
        // this object's own place serves.
        const Platform::Transform& at = unitEffect ? unitEffect->transform() : transform();
        end.transform().SetPosition(at.Position());
        end.transform().SetRotation(at.Rotation());
        // Relative to the template's scale: 2 becomes 1.2 at the default 0.6, whereas Init sets
        // its copy's scale outright.
        if (!isCastle && !isTower) end.transform().SetLocalScale(end.transform().localScale() * nonKingdomTowerScale);
        engine().Destroy(end, 1.0f);
    }
    if (unitEffect) engine().Destroy(unitEffect);
    DetachAndGo(destroyVisualDelay);
}

void UnitEffectVisualizerBuilding::VisitRefs(Platform::RefVisitor& visit) {
    UnitEffectVisualizerTeamColor::VisitRefs(visit);
    visit(unitEffect);
}

}  // namespace Quarrystone::Drovn::Game
