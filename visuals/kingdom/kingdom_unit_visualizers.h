#pragma once
// The unit visualizers of the castle and tower units: what the unit visualizer factory makes when
// the simulation creates a castle or a tower. Each finds its building in the kingdom's asset
// tracker (the castle by its player, a tower by its exact position), forwards the simulation's
// events to it, reports the building's health bar every rendered frame while the unit lives and
// feeds the minimap its health. Without a tracker, or for a tower at an unknown position, the
// visualizer stays unbound and shows nothing.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <cstdint>

#include "battle/view/unit_attack_visualizer.h"
#include "battle/view/unit_visualizer.h"
#include "platform/engine/engine.h"
#include "visuals/units/engine_unit_visualizer.h"

namespace Quarrystone::Drovn::Game {
class GameSimulationContext;
}

namespace Quarrystone::Drovn::Game::Visuals {

class KingdomBuildingVisualizer;
class KingdomCastleVisualizer;
class KingdomTowerVisualizer;

// What the castle and the tower share.
class KingdomBuildingUnitVisualizer : public Platform::Component,
                                      public IUnitVisualizer,
                                      public IUnitAttackVisualizer,
                                      public IProjectileUnitVisualizer,
                                      public IEngineUnitVisualizer {
public:
    Unit* unit = nullptr;
    int32_t TeamSide = 0;

    // ----- IUnitVisualizer -----
    void Init(Unit& unit) override;
    void HandleAttackSpeedChange(int64_t) override {}
    void HandleDeath() override;
    void HandleUnspawn() override {}
    // The reverse-damage effect's tick (and, for a castle, the battle display's damage flash).
    void HandleDamage() override;
    void HandleHealthChange() override;
    void HandleTeamChange(int32_t) override {}
    void HandleForcedMovement(int64_t) override {}
    void SetAnimationMode(int32_t) override {}
    void EstablishExistingVisualizerConnection(int32_t) override {}
    void PlayCelebration(bool winner) override;

    // ----- IUnitAttackVisualizer -----
    void AttackStarted(int32_t attackIndex, IUnitVisualizer* otherUnit) override;
    void AttackHitTarget(int32_t, IUnitVisualizer*) override {}
    void AttackInterrupted(int32_t) override {}

    // ----- IProjectileUnitVisualizer -----
    glm::vec3 GetProjectileOffset(int32_t damageIndex) override;
    glm::vec3 GetProjectileTargetOffset() override;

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

    // The bound building, or null.
    virtual KingdomBuildingVisualizer* building() const = 0;

protected:
    void OnFrame() override;
    // Binds to the tracker's building; TeamSide is set before.
    virtual void Bind() = 0;
    virtual void RegisterHealthBar() = 0;
    // The minimap's building number (0 castle, 1 back tower, 2 front tower); -1: none.
    virtual int MinimapIndex() const = 0;
    // The unit, while the battle that made it still runs.
    Unit* LiveUnit() const;
    void FeedMinimap();

    const GameSimulationContext* context_ = nullptr;
};

class KingdomCastleUnitVisualizer final : public KingdomBuildingUnitVisualizer {
public:
    Platform::Ref<KingdomCastleVisualizer> visualizer;
    // By player index: 8 up and 10 toward the middle of the field.
    std::array<glm::vec3, 2> healthBarOffset{glm::vec3(0, 8, 10), glm::vec3(0, 8, -10)};

    // The castle's, then its player's back and front towers' (each shown once).
    void HandleDeath() override;
    void HandleDamage() override;
    KingdomBuildingVisualizer* building() const override;

protected:
    void Bind() override;
    void RegisterHealthBar() override;
    int MinimapIndex() const override { return 0; }
};

class KingdomTowerUnitVisualizer final : public KingdomBuildingUnitVisualizer {
public:
    Platform::Ref<KingdomTowerVisualizer> visualizer;
    KingdomBuildingVisualizer* building() const override;

protected:
    void Bind() override;
    void RegisterHealthBar() override;
    int MinimapIndex() const override { return minimapIndex_; }

private:
    int minimapIndex_ = -1;
};

// The templates the unit visualizer factory copies for castle and tower units.
Platform::Prefab KingdomCastleUnitTemplate();
Platform::Prefab KingdomTowerUnitTemplate();

}  // namespace Quarrystone::Drovn::Game::Visuals
