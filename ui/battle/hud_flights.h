#pragma once
// The flights of the battle display's heads-up display: a medal from a fallen tower to the side
// that scored it and mana-boost sparks from a pickup to the owner's mana bar or name. Both are
// interface elements copied under the display's main rectangle, placed over the battlefield point
// they start from, and destroyed after their end effect. The flights and the castle damage flash
// are a part of the display's root beside the hub (GameplayHud), whose binding they read.
//
// Flight coordinates: the canvas's world points relative to the main rectangle's centre, in
// flight units of FlightUnit canvas units (about a fifth of a portrait screen's width), so that a
// medal's duration of |Δy| / 5 seconds and its path's thresholds read in units of that size.

#include <glm/vec4.hpp>

#include <glm/vec3.hpp>

#include <cstdint>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ref.h"
#include "platform/tween/tween.h"
#include "platform/render/particles.h"
#include "platform/ui/graphic.h"
#include "ui/battle/hud_template_parts.h"
#include "ui/toolkit/text_effects.h"

namespace Quarrystone::Drovn::Game {

inline constexpr float FlightUnit = 100.0f;

// The medal's parts are the interface toolkit's holder (its image and particle effects).
using MedalBunkerEffect = View::UserInterface::MedalBunkerEffect;

// The placeholder flights' sizes, colour and effects.
struct FlightLook {
    glm::vec2 medalSize{70, 70}, manaBoostSize{36, 36};
    Platform::Color manaBoost{0.3f, 0.95f, 1.0f, 1.0f};
    HudParts::EffectLook start{false, 0.3f, 6, 0.5f, 20}, trail{true, 1.0f, 0, 0.5f, 20};
};

class GameplayHud;

class HudFlights final : public Platform::Component {
public:
    void ShowMedalEffect(glm::vec3 worldPosition, bool isBlue);
    void ShowManaBoostEffect(glm::vec3 worldPosition, const Platform::Ref<Platform::RectTransform>& boostTarget);
    // After secondsDelay of game time the object becomes its parent's last child (drawn on top).
    Platform::Routine BringObjectToTop(Platform::Ref<Platform::GameObject> target, float secondsDelay);
    // The frame flashes when the local side's castle is hit.
    void CastleDamaged(int32_t damagedPlayerId);

    Platform::Ref<GameplayHud> hub;

    Platform::Prefab manaBoostSmall, medalBlueEffect, medalRedEffect;
    Platform::Ref<Platform::RectTransform> blueMedalTarget, redMedalTarget;
    Platform::Ref<Platform::Image> castleDamageFrame;
    float castleDamageTweenDuration = 0.2f;
    float castleDamageTweenAlpha = 0.5f;
    Platform::Tween castleDamageTween;
    bool scheduleTweenRestart = false;
};

// Placeholder templates: a medal of a side's colour, a small cyan spark.
Platform::Prefab MedalEffectTemplate(glm::vec4 color, FlightLook look = {});
Platform::Prefab ManaBoostEffectTemplate(FlightLook look = {});

}  // namespace Quarrystone::Drovn::Game
