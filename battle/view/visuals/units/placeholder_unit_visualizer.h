#pragma once
// The unit visual of our own placeholder art, until the unit visualizers proper: a flat square in
// the colour of the unit's side, as wide as the unit (at least minimumSize), lying just above the
// ground and following the unit's interpolated position and heading every rendered frame, where
// it also registers the unit's health bar once the unit is in play. It goes
// at the unit's death or unspawn; a copy bound to no unit (a warm-up dummy) stays where it is.

#include <glm/vec4.hpp>

#include <array>
#include <cstdint>

#include "battle/view/unit_attack_visualizer.h"
#include "battle/view/unit_visualizer.h"
#include "battle/view/visuals/units/engine_unit_visualizer.h"
#include "platform/engine/engine.h"
#include "platform/render/material.h"

namespace Quarrystone::Drovn::Game {

class GameSimulationContext;

// Scene data of the placeholder.
struct PlaceholderUnitLook {
    // By team side: 0 red, 1 blue.
    std::array<glm::vec4, 2> sideColors{glm::vec4{0.85f, 0.12f, 0.12f, 1.0f}, glm::vec4{0.12f, 0.35f, 0.95f, 1.0f}};
    float minimumSize = 1.0f;   // engine units
    float height = 0.05f;       // above the ground
};

class PlaceholderUnitVisualizer final : public Platform::Component,
                                        public IUnitVisualizer,
                                        public IUnitAttackVisualizer,
                                        public IUnitMovementVisualizer,
                                        public IProjectileUnitVisualizer,
                                        public IEngineUnitVisualizer {
public:
    // body: the child carrying the square's renderer; sideMaterials by team side.
    PlaceholderUnitVisualizer(Platform::GameObject& body, std::array<Platform::MaterialPtr, 2> sideMaterials,
                              float minimumSize);

    // ----- IUnitVisualizer -----
    void Init(Unit& unit) override;
    void HandleAttackSpeedChange(int64_t) override {}
    void HandleDeath() override { Remove(); }
    void HandleUnspawn() override { Remove(); }
    void HandleDamage() override {}
    void HandleHealthChange() override {}
    // The new owner's side; -1 leaves the side as it is.
    void HandleTeamChange(int32_t newTeamIndex) override;
    void HandleForcedMovement(int64_t) override {}
    void SetAnimationMode(int32_t) override {}
    void EstablishExistingVisualizerConnection(int32_t) override {}

    // ----- IUnitAttackVisualizer, IUnitMovementVisualizer -----
    void AttackStarted(int32_t, IUnitVisualizer*) override {}
    void AttackHitTarget(int32_t, IUnitVisualizer*) override {}
    void AttackInterrupted(int32_t) override {}
    void AnimateIdle() override {}
    void AnimateRun() override {}
    void ApplyVisualizerKnockback(Lockstep::Math::Vector2Fixed, int32_t, int32_t) override {}

    // ----- IProjectileUnitVisualizer -----
    glm::vec3 GetProjectileOffset(int32_t) override { return glm::vec3(0.0f); }
    glm::vec3 GetProjectileTargetOffset() override { return glm::vec3(0.0f); }

    // ----- IEngineUnitVisualizer -----
    Platform::Transform& effectParentTransform() override { return Component::transform(); }
    Platform::Transform& shakeTransform() override;
    Platform::Transform& transform() const noexcept override { return Component::transform(); }
    glm::quat visualizerRotation() const override { return Component::transform().Rotation(); }
    Platform::Renderer* unitTeamRenderer() override;
    float unitRadius() const override { return radius_; }
    // The placeholder knows neither; the unit visualizers proper do.
    float unitMilliManaCost() const override { return 0.0f; }
    bool isUlmog() const override { return false; }
    Platform::GameObject& sceneObject() override { return object(); }
    void OnEffectVisualizerAdded(UnitEffectVisualizer&) override {}
    void OnEffectVisualizerRemoved(UnitEffectVisualizer&) override {}
    void HideUnit() override;
    void UnhideUnit() override;

    // The side shown (0 red, 1 blue); -1 before Init.
    int32_t side() const noexcept { return side_; }
    // Bound to a unit that is still in play.
    bool following() const noexcept { return unit_ != nullptr; }

protected:
    void OnFrame() override;

private:
    void Follow();
    void RegisterHealthBar();
    void ShowSide(int32_t playerIndex);
    void Remove();

    Platform::Ref<Platform::GameObject> body_;
    std::array<Platform::MaterialPtr, 2> sideMaterials_;
    float minimumSize_;
    Unit* unit_ = nullptr;
    // The battle the unit belongs to: the unit is read only while its coordinator still runs it.
    const GameSimulationContext* context_ = nullptr;
    float radius_ = 0.0f;
    int32_t side_ = -1;
};

// The placeholder's template: the root with its visualizer and the child "Body" with the square.
Platform::Prefab PlaceholderUnitTemplate(const PlaceholderUnitLook& look = {});

}  // namespace Quarrystone::Drovn::Game
