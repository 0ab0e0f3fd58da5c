#pragma once
// What every spell visualization shares: a scene component that is the spell's ISpellVisualizer,
// and the rules the visualizations follow alike. A spell's field effects are scene objects of
// their own, without a parent, each ended by its own timed destruction (or, for a copy kept for
// reuse, its timed return to its keeper), so that ending a visualization never cuts one short. Effects are authored for player 0: player 1's are turned
// half round about their vertical axis. Durations that must last as long as a span of simulation
// time are divided by the match speed.

#include <glm/vec3.hpp>

#include <cstdint>

#include "battle/view/spell_visualizer.h"
#include "platform/audio/audio.h"
#include "platform/engine/engine.h"
#include "presentation/battle_presentation.h"

namespace Quarrystone::Drovn::Game::Visuals {

class SpellVisualization;

// Takes back a visualization kept for reuse, and its field effect, where they would otherwise be
// destroyed (the spell visualizer factory's ready copies).
class SpellVisualizationKeeper {
public:
    // The visualization ends `delay` game seconds from now, as a destruction with that delay would
    // (its spell's calls are dropped from then on).
    virtual void VisualizationEnded(SpellVisualization& visualization, float delay) = 0;
    // A free field effect of the visualization's kept copy placed as a new copy at `at`, or null
    // (the visualization then copies its template).
    virtual Platform::GameObject* TakeFieldEffect(SpellVisualization& visualization, glm::vec3 at) = 0;
    // The field effect ends `delay` game seconds from now, as a destruction with that delay would;
    // false when it is not one the keeper gave out (the caller destroys it).
    virtual bool FieldEffectEnds(SpellVisualization& visualization, Platform::GameObject& effect, float delay) = 0;

protected:
    ~SpellVisualizationKeeper() = default;
};

class SpellVisualization : public Platform::Component, public ISpellVisualizer {
public:
    // The battle interface's aiming reticle, engine units (reported in milli-units).
    float targetReticleRadius = 2.0f;

    int64_t GetTargetReticleRadius() override;

    // ----- reuse: set by the factory on a copy it keeps -----
    // A component that is a SpellVisualizationKeeper; unset, the visualization and its effects are
    // destroyed when they end.
    Platform::Ref<Platform::Component> keeper;
    // Back to the state of a new copy of its template, before its first call (the factory restores
    // the settings it recorded; this clears what the calls leave behind).
    virtual void ClearForReuse() {}
    // The template of the field effect a kept copy holds ready with it, or null for none.
    virtual const Platform::Prefab* ReadyFieldEffectTemplate() const { return nullptr; }
    // How many of its field effects a cast has on the field at once, made ready with a kept copy.
    virtual int ReadyFieldEffectCount() const { return 1; }
    // A kept copy goes back to its keeper where it would be destroyed: what its destruction does
    // to the effects it leaves, it does now.
    virtual void BeforeReturn() {}
    // True when the visualization may end before its spell's last call (RemoveFieldEffectNow):
    // a kept copy then waits for that call before it serves another cast.
    virtual bool MayEndBeforeItsSpell() const { return false; }
    // On a kept copy under its keeper, inactive, with its ready field effect (or null): moves its
    // parts once as a cast would and back, so that the lists they join have room before a cast.
    virtual void WarmForReuse(Platform::GameObject* /*fieldEffect*/) {}

protected:
    SpellVisualization() = default;
    SpellVisualization(const SpellVisualization&) = default;
    void VisitRefs(Platform::RefVisitor& visit) override;

    // A field effect from `prefab` as a root at `at`, unrotated: the ready one when it is free.
    Platform::GameObject& CopyFieldEffect(const Platform::Prefab& prefab, glm::vec3 at);
    // Ends a field effect `delay` game seconds from now.
    void EndFieldEffect(Platform::GameObject& effect, float delay);
    // Ends the visualization (its object goes) `delay` game seconds from now.
    void EndVisualization(float delay = 0.0f);

private:
    SpellVisualizationKeeper* Keeper() const;
};

// The match speed: the running battle's GameSpeedMultiplier / 1000, or 1 without a coordinator,
// a context or its rules. A speed not above 0 counts as 1 (it would stretch every visual without
// end).
float MatchSpeed(Platform::Engine& engine);
// Whether the match speed can be read (a battle runs with its rules).
bool MatchSpeedAvailable(Platform::Engine& engine);

// Turns the object by `degrees` about its own vertical axis.
void TurnAboutUp(Platform::Transform& transform, float degrees);

// Every particle lifetime and duration modifier on the object or below it gets `seconds` (without
// playing); with `startDelay`, every start delay modifier too.
void SetParticleTimes(Platform::GameObject& effect, float seconds, bool startDelay = false);

// The card sound through the audio manager, when there is one and a clip.
void PlayCardAudio(Platform::Engine& engine, const Platform::AudioClipPtr& clip);

// A copy of `prefab` as a root of the scene at `position`, unrotated.
Platform::GameObject& CopyAt(Platform::Engine& engine, const Platform::Prefab& prefab, glm::vec3 position);

}  // namespace Quarrystone::Drovn::Game::Visuals
