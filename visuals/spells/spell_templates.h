#pragma once
// Scene data of our own for the spell visualizations: a placeholder template for every card id of
// the spell visualizer factory's table, drawn with flat shapes and particle clouds (a disc on the
// ground at the spell's radius, a bomb that falls onto its mark, shells, a strafing aircraft and
// its streak, a rolling carpet), and the card sounds as placeholder tones.

#include <glm/vec4.hpp>

#include <string>
#include <vector>

#include "platform/engine/game_object.h"

namespace Quarrystone::Drovn::Game::Visuals {

struct SpellVisualsLook {
    glm::vec4 fieldColor{1.0f, 0.75f, 0.2f, 1.0f};    // the disc of an area spell
    glm::vec4 markerColor{0.6f, 0.6f, 0.65f, 1.0f};   // the marker of a spell that places units
    glm::vec4 bombColor{0.15f, 0.15f, 0.15f, 1.0f};
    glm::vec4 impactColor{1.0f, 0.45f, 0.1f, 1.0f};
    glm::vec4 streakColor{1.0f, 0.95f, 0.6f, 1.0f};
    glm::vec4 carpetColor{0.9f, 0.3f, 0.1f, 1.0f};
    float discHeight = 0.05f;     // above the ground, engine units
    float bombDropHeight = 12.0f; // where a bomb starts, above its mark (before the radius scale)
    float carpetHalfWidth = 10.0f;
    float carpetDepth = 2.0f;
    float fieldEffectDestroyDelay = 0.5f;
    float shakeDuration = 0.3f, shakeSpeed = 20.0f, shakeMagnitude = 0.3f;
    // The card sounds (placeholder tones): the field effect's, an impact's, the barrage's loop.
    std::string fieldSound = "SpellFieldEffect";
    std::string impactSound = "SpellImpact";
    std::string loopSound = "SpellBarrageLoop";
    std::string carpetSound = "SpellCarpetBomb";
    float soundSeconds = 0.4f;
};

// The names of the card sounds the templates play (for the audio manager's lists).
std::vector<std::string> SpellSoundNames(const SpellVisualsLook& look = {});

// Root "SpellVisualizerFactory": the factory with a template for every card id of its table and
// the null visualizer (a reticle of 2 engine units, nothing drawn).
Platform::Prefab SpellVisualizerFactoryTemplate(const SpellVisualsLook& look = {});

// The parts, for the tests: a flat disc of radius 1 lying on the ground, in `color`.
void AddGroundDisc(Platform::GameObject& root, glm::vec4 color, float height);

}  // namespace Quarrystone::Drovn::Game::Visuals
