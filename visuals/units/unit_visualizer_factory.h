#pragma once
// The battle scene's unit visualizer factory: a scene component holding a template per unit id
// and per unit effect id. A unit's visual is a copy of its id's template placed at the unit's
// engine position without rotation and bound to the unit (Init); an effect's visual the same at
// its unit's position. It also holds the colours and the material that the unit and building
// visuals take from it (the damage flash per side, the death fade, the towers' flash, the
// unspawn dissolve).
//
// Ids come from the server's battle rules. A unit id outside the table or whose slot is empty,
// and an effect id outside its table, are logged with the id and answered with null, which the
// simulation takes as "nothing drawn"; an empty effect slot (an effect without a visual) is
// answered with null quietly, as is an effect on a unit that has no visual.

#include <glm/vec4.hpp>

#include <array>
#include <cstdint>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/render/material.h"
#include "visuals/units/unit_visual_pool.h"
#include "presentation/battle_presentation.h"

namespace Quarrystone::Drovn::Game {

class UnitVisualizerFactory final : public Platform::Component, public IDummyUnitVisualizerFactory, public IUnitVisualKeeper {
public:
    // The effect ids from None (0) to DamageIncreaseBuilding (41).
    static constexpr size_t UnitEffectIdCount = 42;

    UnitVisualizerFactory();
    UnitVisualizerFactory(const UnitVisualizerFactory&) = delete;
    ~UnitVisualizerFactory() override;

    IUnitVisualizer* CreateVisualizer(int32_t unitIdentifier, Unit& unit, int32_t playerIndex) override;
    IUnitEffectVisualizer* CreateEffectVisualizer(int32_t effectIdentifier, Unit& unit) override;
    // The templates are held directly: the projectile pools are made before the first unit is
    // (see ProjectileVisualizerFactory::InitializePoolsOf), and the unit's ready copies when its
    // kind is kept for reuse (UnitVisualPool).
    void LoadUnitResources(int32_t unitIdentifier) override;
    // A kept visual at its end (UnitVisualPool::TakeBack).
    bool TakeBack(UnitVisualizer& visualizer) override;
    bool PlayEffect(UnitVisualizer& visualizer, const Platform::Prefab& prefab, glm::vec3 at, glm::quat rotation) override;
    const UnitVisualPool& pool() const noexcept { return pool_; }
    // A copy of the unit id's template at the origin, not bound to any unit; null for a bad id.
    Platform::GameObject* CreateDummyVisualizer(int32_t unitIdentifier) override;

    // ----- set in the scene -----
    glm::vec4 deathColor{0.1f, 0.1f, 0.1f, 1.0f};
    std::array<glm::vec4, 2> damageColor{glm::vec4{1.0f, 0.3f, 0.3f, 1.0f}, glm::vec4{1.0f, 0.3f, 0.3f, 1.0f}};
    std::array<glm::vec4, 2> towerFlashColor{glm::vec4{1.0f, 1.0f, 1.0f, 1.0f}, glm::vec4{1.0f, 1.0f, 1.0f, 1.0f}};
    Platform::MaterialPtr unspawnMaterial;
    // By unit id; an empty template: the id has no visual.
    std::vector<Platform::Prefab> unitVisualizers;
    // By UnitEffectId; an empty template: the effect has no visual.
    std::vector<Platform::Prefab> unitEffectVisualizers;

protected:
    void OnEnabled() override { pool_.Start(); }
    void OnDisabled() override { pool_.Stop(); }
    void OnDestroyed() override { pool_.OwnerGoing(); }

private:
    UnitVisualPool pool_{*this};
    // The template of unitIdentifier, logged and null when there is none.
    const Platform::Prefab* UnitTemplate(int32_t unitIdentifier, const char* operation);
    // A copy placed at the engine position, unrotated.
    Platform::GameObject& Copy(const Platform::Prefab& prefab, glm::vec3 position);
};

}  // namespace Quarrystone::Drovn::Game
