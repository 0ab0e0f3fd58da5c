#pragma once
// The unit visualizer of a destructible unit of the battlefield (scenery with hit points, capture
// points among them): it finds its scene object by the object id the battle rules give it, in the
// kingdom's asset tracker, and forwards health changes and death to it. An object id that names
// no scene object leaves it unbound (logged): its health changes and death show nothing.

#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <vector>

#include "battle/view/unit_visualizer.h"
#include "platform/engine/engine.h"
#include "platform/render/material.h"
#include "visuals/units/engine_unit_visualizer.h"
#include "visuals/units/unit_visualizer.h"

namespace Quarrystone::Drovn::Game::Visuals {

class DestructibleObject;

class DestructibleObjectUnitVisualizer final : public Platform::Component,
                                               public IUnitVisualizer,
                                               public IEngineUnitVisualizer {
public:
    int32_t objectId = -1;
    Unit* unit = nullptr;
    int32_t TeamSide = 0;
    Platform::Ref<DestructibleObject> visualizer;
    Platform::Ref<Platform::GameObject> effectTransform;

    // ----- IUnitVisualizer -----
    void Init(Unit& unit) override;
    void HandleAttackSpeedChange(int64_t) override {}
    void HandleDeath() override;
    void HandleUnspawn() override {}
    void HandleDamage() override {}
    void HandleHealthChange() override;
    void HandleTeamChange(int32_t) override {}
    void HandleForcedMovement(int64_t) override {}
    void SetAnimationMode(int32_t) override {}
    void EstablishExistingVisualizerConnection(int32_t objectNumber) override;

    // Binds to the tracker's object of objectId.
    void SetVisualizer();

    // ----- IEngineUnitVisualizer -----
    Platform::Transform& effectParentTransform() override;
    Platform::Transform& shakeTransform() override { return Component::transform(); }
    Platform::Transform& transform() const noexcept override { return Component::transform(); }
    glm::quat visualizerRotation() const override;
    Platform::Renderer* unitTeamRenderer() override { return nullptr; }
    float unitRadius() const override;
    float unitMilliManaCost() const override { return -1.0f; }
    bool isUlmog() const override { return false; }
    Platform::GameObject& sceneObject() override { return object(); }
    void OnEffectVisualizerAdded(UnitEffectVisualizer&) override {}
    void OnEffectVisualizerRemoved(UnitEffectVisualizer&) override {}
    void HideUnit() override {}
    void UnhideUnit() override {}

protected:
    void VisitRefs(Platform::RefVisitor& visit) override {
        visit(visualizer);
        visit(effectTransform);
    }
};

// The template the unit visualizer factory copies for destructible units.
Platform::Prefab DestructibleObjectUnitTemplate();


// A unit visualizer whose model gives way to more broken meshes as the unit's health falls:
// destructionLevels holds level 0 (whole) first and the most broken last. With n levels, health
// above (n - 1) / n shows level 0, above (n - 2) / n level 1, and so on, above 0 the last; at 0 the
// shown level stays. The broken levels wear the side colour of the team renderer.
class DestructionLevelsUnitVisualizer final : public UnitVisualizer {
public:
    std::vector<Platform::Ref<Platform::MeshRenderer>> destructionLevels;
    int32_t currentDamageLevel = 0;

    void Init(Unit& unit) override;
    void HandleHealthChange() override;

    // The level health f (per mille) shows with n levels, or `current` when f is 0 or less.
    static int32_t LevelFor(int64_t lifePerMille, int32_t n, int32_t current) noexcept;

protected:
    void VisitRefs(Platform::RefVisitor& visit) override {
        UnitVisualizer::VisitRefs(visit);
        visit(destructionLevels);
    }
};

}  // namespace Quarrystone::Drovn::Game::Visuals
