/*
 * Supplies what the spell visualizations have in common: placing and ending their scene objects,
 * reading the match speed, and small helpers for turning, particle timing and sound. Field effects
 * and the visualization itself go first to the keeper, when one is set, and otherwise are copied
 * from their template and destroyed through the engine. The two paths must stay alike in timing,
 * since a visualization does not know which one it is on.
 */
#include "visuals/spells/spell_visualization.h"

#include <glm/gtc/quaternion.hpp>

#include <cmath>

#include "battle/simulation/game_simulation_context.h"
#include "coordinators/game/game_coordinator.h"
#include "rules/battle_ruleset.h"
#include "visuals/audio_manager.h"
#include "visuals/effects/particle_modifiers.h"
#include "visuals/spells/spell_parts.h"

namespace Quarrystone::Drovn::Game::Visuals {

int64_t SpellVisualization::GetTargetReticleRadius() {
    const float milli = targetReticleRadius * 1000.0f;
    // Converting a NaN or infinity to an integer is undefined, so these give 0; a radius of 2.5
    // gives 2500.
    if (!std::isfinite(milli)) return 0;
    return static_cast<int64_t>(milli);
}

void SpellVisualization::VisitRefs(Platform::RefVisitor& visit) {
    visit(keeper);
}

SpellVisualizationKeeper* SpellVisualization::Keeper() const {
    // The keeper interface is not itself a component, hence the cross-cast; null selects the
    // copy-and-destroy path.
    return dynamic_cast<SpellVisualizationKeeper*>(keeper.get());
}

Platform::GameObject& SpellVisualization::CopyFieldEffect(const Platform::Prefab& prefab, glm::vec3 at) {
    if (SpellVisualizationKeeper* k = Keeper())
        if (Platform::GameObject* ready = k->TakeFieldEffect(*this, at)) return *ready;
    return CopyAt(engine(), prefab, at);
}

void SpellVisualization::EndFieldEffect(Platform::GameObject& effect, float delay) {
    SpellVisualizationKeeper* k = Keeper();
    // False means the effect came from CopyAt, so it is destroyed here; a kept one must not be, or
    // its next cast would lack it.
    if (k && k->FieldEffectEnds(*this, effect, delay)) return;
    engine().Destroy(effect, delay);
}

void SpellVisualization::EndVisualization(float delay) {
    if (SpellVisualizationKeeper* k = Keeper()) {
        k->VisualizationEnded(*this, delay);
        // The keeper has taken over the ending, even for a copy it must destroy itself.
        return;
    }
    engine().Destroy(object(), delay);
}

namespace {

const SharedDataDefinitions::MatchRuleset* SpellMatchRules(Platform::Engine& engine) {
    GameCoordinator* coordinator = GameCoordinator::instance(engine);
    if (!coordinator || !coordinator->gameSimulationContext) return nullptr;
    const auto& ruleset = coordinator->gameSimulationContext->ruleset;
    if (!ruleset || !ruleset->MatchRuleset) return nullptr;
    return &*ruleset->MatchRuleset;
}

}  // namespace

bool MatchSpeedAvailable(Platform::Engine& engine) { return SpellMatchRules(engine) != nullptr; }

float MatchSpeed(Platform::Engine& engine) {
    const SharedDataDefinitions::MatchRuleset* match = SpellMatchRules(engine);
    if (!match || match->GameSpeedMultiplier <= 0) return 1.0f;
    // The multiplier is in thousandths: 1500 gives 1.5, so a span of 3 simulated seconds is drawn
    // in 2.
    return static_cast<float>(match->GameSpeedMultiplier) / 1000.0f;
}

void TurnAboutUp(Platform::Transform& transform, float degrees) {
    // Multiplying on the right turns about the object's own axis even when it is tilted; the
    // reverse order would use the parent's.
    transform.SetLocalRotation(transform.localRotation() * glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)));
}

void SetParticleTimes(Platform::GameObject& effect, float seconds, bool startDelay) {
    ForEachInTree<ParticleLifetimeModifier>(effect,
                                            [&](ParticleLifetimeModifier& m) { m.SetParticleLifetime(seconds, false); });
    ForEachInTree<ParticleDurationModifier>(effect,
                                            [&](ParticleDurationModifier& m) { m.SetParticleDuration(seconds, false); });
    if (startDelay)
        ForEachInTree<ParticleDelayModifier>(effect,
                                             [&](ParticleDelayModifier& m) { m.SetParticleStartDelay(seconds, false); });
}

void PlayCardAudio(Platform::Engine& engine, const Platform::AudioClipPtr& clip) {
    if (!clip) return;
    if (AudioManager* audio = AudioManager::instance(engine)) audio->PlayCardAudio(clip);
}

Platform::GameObject& CopyAt(Platform::Engine& engine, const Platform::Prefab& prefab, glm::vec3 position) {
    Platform::GameObject& copy = engine.Instantiate(prefab);
    copy.transform().SetPosition(position);
    // Replaces any rotation the template's root carries; glm takes w first, so this is the
    // identity.
    copy.transform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    return copy;
}

}  // namespace Quarrystone::Drovn::Game::Visuals
