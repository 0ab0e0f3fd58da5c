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
// still runs, and the handle then ignores the spell's calls.
//
// Visualizations of the kinds laid on a circle (the plain radius one, the falling bomb, the marker
// of a spell that places units), the artillery barrage and bombing run, the strafing run and the
// bombing carpet are kept for reuse: PrepareVisualizer makes two ready copies per deck that holds
// the card at the battle's set-up (a card no deck named gets its first at its first cast), each
// with as many field effects as its cast lays at once (one; a barrage's eight shells; a strafing
// run's two waves), under the inactive "Ready" child. A cast takes a free one and puts back every
// setting and state a new copy has (placements, particle systems emptied, the bomb's descent,
// sources and clips stopped with their settings, enabled flags; its components start again as new
// ones); where it would be destroyed it goes back (after a timed end, in the frame the destruction
// would come), and each field effect after its linger. A cast that finds no copy free, or a copy
// that needs one more field effect at once, makes one more, which stays: a card keeps as many as
// were alive at once. Each ready copy has one handle, reopened at each cast; the spell's calls
// after its visualization ended are dropped (a spell makes none after its last
// RemoveFieldEffectNow). A copy's own sound object (the carpet's, the barrage's loop), let go into
// the scene to fade out, comes back under its place in the copy where its clean-up would destroy
// it, after the flush; the copy is free again once it is back. A kind whose visualization may end
// before its spell's last call (the carpet, when the battle's interface is put away) keeps its
// copy for that spell until the call has come, so that a late call never reaches a later cast; a
// spell taken out of the battle without it leaves its copy unused, and a later cast makes one
// more. Other kinds are copied at each cast and destroyed, one handle per cast.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/engine.h"
#include "presentation/battle_presentation.h"
#include "visuals/audio_clean_up.h"
#include "visuals/spells/spell_visualization.h"

namespace Quarrystone::Drovn::Game::Visuals {

class SpellVisualizerFactory final : public Platform::Component,
                                     public Game::SpellVisualizerFactory,
                                     public SpellVisualizationKeeper,
                                     public AudioCleanUpKeeper {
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

    // Two ready copies of the card's visualization more, when its kind is kept for reuse.
    void PrepareVisualizer(int32_t cardId) override;

    // The handles that exist: one per ready copy, one per cast of a kind that is not reused.
    size_t HandleCount() const noexcept { return handles_.size() + ready_.size(); }
    // The casts answered so far (CreateVisualizer calls that gave a visualization).
    size_t CastCount() const noexcept { return casts_; }
    // The ready copies of the card's visualization, in use or not.
    size_t ReadyCount(int32_t cardId) const noexcept;

    // ----- SpellVisualizationKeeper -----
    void VisualizationEnded(SpellVisualization& visualization, float delay) override;
    Platform::GameObject* TakeFieldEffect(SpellVisualization& visualization, glm::vec3 at) override;
    bool FieldEffectEnds(SpellVisualization& visualization, Platform::GameObject& effect, float delay) override;

    // ----- AudioCleanUpKeeper: a ready copy's sound object, faded out after its cast -----
    void SoundFaded(AudioCleanUp& cleanUp) override;

protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

private:
    class Handle;
    struct Ready;
    struct ReadyPump final : Platform::IFramePump {
        SpellVisualizerFactory* factory = nullptr;
        void Pump() override;
    };
    struct Built {
        const Platform::Prefab* prefab = nullptr;
        Platform::Ref<SpellVisualization> visualization;
    };

    // The card's template field, or null outside the table.
    Platform::Prefab* TemplateOf(int32_t cardId);
    // The template built once under the inactive "Templates" child, or null.
    SpellVisualization* BuiltTemplate(Platform::Prefab& prefab);

    // The inactive child the ready copies wait under, made at first need; null once going.
    Platform::GameObject* ReadyHolder();
    // A new ready copy of the card's template, or null when its kind is not kept for reuse.
    Ready* MakeReady(int32_t cardId, const Platform::Prefab& prefab);
    // One more field effect of the ready copy's kind, kept with it; null when it cannot be reused.
    struct ReadyEffect;
    ReadyEffect* MakeEffect(Ready& ready);
    ReadyEffect& AdoptEffect(Ready& ready, Platform::GameObject& effect);
    Ready* ReadyOf(const SpellVisualization& visualization);
    // Field effects whose linger has run out go back (after the flush, before the drawing).
    void ReturnDueEffects();
    void PutBack(Platform::GameObject& object);
    // A ready copy's sound object back under the part of the copy it came from.
    void PutSoundBack(Ready& ready, Platform::GameObject& sound);
    // A ready copy out into the scene at `at`, unrotated, starting again as a new one.
    void PutOut(Platform::GameObject& object, glm::vec3 at);

    std::vector<std::unique_ptr<Handle>> handles_;
    std::vector<Built> built_;
    Platform::Ref<Platform::GameObject> templates_;
    std::vector<std::unique_ptr<Ready>> ready_;
    std::vector<int32_t> neverReady_;   // cards whose kind is built anew at each cast
    Platform::Ref<Platform::GameObject> readyHolder_;
    ReadyPump pump_;
    bool pumping_ = false;
    size_t casts_ = 0;
};

}  // namespace Quarrystone::Drovn::Game::Visuals
