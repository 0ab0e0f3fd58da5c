#pragma once
// The battle scene's spell visualizer factory: a template per spell card id, set on the scene.
// A spell's visualization is a copy of its card's template placed at the spell's engine position
// without rotation; the strafing run's also learns its spell. The battle interface reads a card's
// template itself for its aiming reticle, and the relay coordinator warms copies while a battle
// loads.
//
// The card ids come from the server's rules. An id outside the table, or one whose template is
// empty or makes no visualization, is logged and answered with null: the spell then runs without
// a visual on this device only, rather than failing its initialisation.
//
// What the simulation keeps is a handle of the factory's, not the visualization: a visualization
// may destroy itself (the carpet bomb, when the battle's interface is put away) while its spell
// still runs, and the handle then ignores the spell's calls. Handles live as long as the factory,
// one per spell cast in the scene's battle.

#include <cstdint>
#include <memory>
#include <vector>

#include "battle/view/visuals/spells/spell_visualization.h"
#include "platform/engine/engine.h"
#include "presentation/battle_presentation.h"

namespace Quarrystone::Drovn::Game::Visuals {

class SpellVisualizerFactory final : public Platform::Component, public Game::SpellVisualizerFactory {
public:
    SpellVisualizerFactory();
    SpellVisualizerFactory(const SpellVisualizerFactory&) = delete;
    ~SpellVisualizerFactory() override;

    // ----- set on the scene: a template per card id -----
    Platform::Prefab landminesVisualizer;           // 67, a SpawnMultiUnitsSpellVisualization
    Platform::Prefab bombingRunVisualizer;          // 75, an ArtilleryBarrageVisualization
    Platform::Prefab strafingRunVisualizer;         // 76, a StrafingRunVisualization
    Platform::Prefab paratroopersVisualizer;        // 77, a RadiusSpellVisualization (spawn stats: no scaled effect)
    Platform::Prefab barbedWireVisualizer;          // 78, a SpawnMultiUnitsSpellVisualization
    Platform::Prefab fireBombVisualizer;            // 82, a BombSpellVisualization
    Platform::Prefab artilleryBarrageVisualizer;    // 83, an ArtilleryBarrageVisualization
    Platform::Prefab tankTrapsVisualizer;           // 89, a SpawnMultiUnitsSpellVisualization
    Platform::Prefab antiArmorMinesVisualizer;      // 90, a SpawnMultiUnitsSpellVisualization
    Platform::Prefab radioTowerVisualizer;          // 96, a RadiusSpellVisualization
    Platform::Prefab chargeVisualizer;              // 101, a RadiusSpellVisualization
    Platform::Prefab fortifyVisualizer;             // 102, a RadiusSpellVisualization
    Platform::Prefab rocketStrikeVisualizer;        // 105, a BombSpellVisualization
    Platform::Prefab carpetBombVisualizer;          // 106, a CarpetBombVisualization
    Platform::Prefab lastStandVisualizer;           // 107, a RadiusSpellVisualization
    Platform::Prefab diveBombVisualizer;            // 110, a BombSpellVisualization
    Platform::Prefab bunkerRocketsVisualizer;       // 113, a RadiusSpellVisualization
    Platform::Prefab whitePhosphorousVisualizer;    // 116, an ArtilleryBarrageVisualization
    Platform::Prefab foxholeVisualizer;             // 117, a RadiusSpellVisualization
    Platform::Prefab watchTowerVisualizer;          // 119, a RadiusSpellVisualization
    Platform::Prefab bunkerBusterVisualizer;        // 121, a BombSpellVisualization
    Platform::Prefab dragonsTeethVisualizer;        // 122, a SpawnMultiUnitsSpellVisualization
    Platform::Prefab nullVisualizer;                // any other id, for GetSpellVisualizer only

    // The card ids of the table, in order.
    static const std::vector<int32_t>& CardIds();

    // A copy of the card's template at the spell's position (a handle to it), or null (logged).
    ISpellVisualizer* CreateVisualizer(int32_t cardId, Spell& spell) override;
    // The template itself (not a copy): the card's, the null visualizer's for any other id; null
    // only when that template is empty or makes no visualization.
    ISpellVisualizer* GetSpellVisualizer(int32_t cardId) override;
    // A copy of the card's template at the origin, not initialised; null outside the table (the
    // null visualizer is never copied) or for an empty template.
    Platform::GameObject* CreateDummyVisualizer(int32_t cardId) override;

    // The handles handed out so far (one per CreateVisualizer that answered).
    size_t HandleCount() const noexcept { return handles_.size(); }

private:
    class Handle;
    struct Built {
        const Platform::Prefab* prefab = nullptr;
        Platform::Ref<SpellVisualization> visualization;
    };

    // The card's template field, or null outside the table.
    Platform::Prefab* TemplateOf(int32_t cardId);
    // The template built once under the inactive "Templates" child, or null.
    SpellVisualization* BuiltTemplate(Platform::Prefab& prefab);

    std::vector<std::unique_ptr<Handle>> handles_;
    std::vector<Built> built_;
    Platform::Ref<Platform::GameObject> templates_;
};

}  // namespace Quarrystone::Drovn::Game::Visuals
