#pragma once
// The visual of a unit effect (stun, burning, haste, aura, death immunity …): made from the
// effect id's template by the unit visualizer factory, sized to the unit and attached at its
// visualizer's origin, it plays its particles when the effect starts, ticks and ends, may hide,
// tint or re-material the unit and freeze its animation while it lasts, and when the effect ends
// detaches itself and goes once its particles have had time to finish.
//
// UnitEffectVisualizerTeamColor takes its colours, materials and particles from the unit's side;
// UnitEffectVisualizerAura is sized by the aura's radius; UnitEffectVisualizerBuilding shows a
// castle, tower or building variant. The effect-specific visuals build on these.

#include <glm/vec4.hpp>

#include <array>
#include <cstdint>
#include <vector>

#include "battle/view/unit_effect_visualizer.h"
#include "platform/engine/engine.h"
#include "platform/render/material.h"
#include "platform/render/particles.h"

namespace Quarrystone::Drovn::Game {

class IEngineUnitVisualizer;

class UnitEffectVisualizer : public Platform::Component, public IUnitEffectVisualizer {
public:
    // ----- set on the template -----
    bool hideUnitMeshes = false;
    bool pauseUnitAnimation = false;
    bool changeUnitColor = false;
    glm::vec4 meshColor{1.0f};
    bool changeUnitMaterial = false;
    bool useUnitTexture = false;
    bool affectBuildingMeshes = false;
    Platform::MaterialPtr unitEffectMaterial;
    float baseRadius = 1.0f;
    float minScale = 1.0f, maxScale = 2.5f;
    std::vector<Platform::Ref<Platform::ParticleSystem>> playOnAdd, playOnRemove, stopOnRemove, playOnTick;
    std::vector<Platform::Ref<Platform::GameObject>> parentToEffectTransform;
    float destroyVisualDelay = 0.0f;

    // ----- state -----
    IEngineUnitVisualizer* unitV = nullptr;
    bool changeUnitVisualizer = false;

    void Init(Unit& unit) override;
    void RemoveEffect() override;
    void UpdateEffect(Unit&, int64_t) override {}
    void TickEffect() override;
    void SetEffectParameter(int64_t) override {}

    // A parachute descent (its visual says so): the unit falls, without bar or shadows.
    virtual bool isParachute() const noexcept { return false; }
    // RemoveEffect has run.
    bool removed() const noexcept { return removed_; }

    // The scale of the effect on a unit of this radius: radius / baseRadius within the bounds.
    float ScaleFor(float unitRadius) const noexcept;

protected:
    void VisitRefs(Platform::RefVisitor& visit) override;

    // Emits from the team renderer's skinned mesh when the shape asks for one, else from a
    // sphere of the unit's radius; unchanged without a unit visual or team renderer.
    void AimShape(Platform::ParticleSystem& particles) const;
    // Detaches the object and destroys it after `delay`; this component stops at once.
    void DetachAndGo(float delay);
    // The unit's visual still exists (its object is not gone).
    bool UnitVisualAlive() const;

    bool removed_ = false;
    Platform::Ref<Platform::GameObject> unitObject_;   // the unit visual's object, to test before use
};

class UnitEffectVisualizerTeamColor : public UnitEffectVisualizer {
public:
    // ----- set on the template; by side (0 red, 1 blue) -----
    std::array<glm::vec4, 2> meshColors{glm::vec4(1.0f), glm::vec4(1.0f)};
    std::array<Platform::MaterialPtr, 2> unitEffectMaterials{};
    std::vector<Platform::Ref<Platform::ParticleSystem>> playOnAdd_Red, playOnRemove_Red, stopOnRemove_Red, playOnTick_Red;
    std::vector<Platform::Ref<Platform::ParticleSystem>> playOnAdd_Blue, playOnRemove_Blue, stopOnRemove_Blue,
        playOnTick_Blue;
    bool allowOnBuildings = false;

    void Init(Unit& unit) override;

protected:
    void VisitRefs(Platform::RefVisitor& visit) override;
};

class UnitEffectVisualizerAura : public UnitEffectVisualizerTeamColor {
public:
    float auraBaseRadius = 1.0f;   // engine units at which the object has scale 1

    // The aura's radius in milli-units: the object's world size follows it whatever the unit's scale.
    void SetEffectParameter(int64_t parameterValue) override;
};

class UnitEffectVisualizerBuilding : public UnitEffectVisualizerTeamColor {
public:
    // ----- set on the template; by side -----
    std::array<Platform::Prefab, 2> towerEffect{}, towerEndEffect{}, castleEffect{}, castleEndEffect{};
    float nonKingdomTowerScale = 0.6f;

    // ----- state -----
    bool isBuilding = false, isTower = false, isCastle = false;
    IEngineUnitVisualizer* UnitV = nullptr;
    Platform::Ref<Platform::GameObject> unitEffect;
    Platform::Prefab unitEndEffectTemplate;

    void Init(Unit& unit) override;
    void RemoveEffect() override;

protected:
    void VisitRefs(Platform::RefVisitor& visit) override;
};

// The team side of a player index: the coordinator's material index (0 red, else blue); without
// a coordinator player 0 is red and every other blue.
int32_t UnitTeamSideOf(Platform::Engine& engine, int32_t playerIndex);

}  // namespace Quarrystone::Drovn::Game
