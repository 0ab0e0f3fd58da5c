#pragma once
// The rune button's and the kingdom benefit panel's object trees in placeholder art, with the
// numbers they are built from. The battle display's template builds two of each into its tree;
// the battle page can build a kingdom panel of its own the same way.

#include <glm/vec2.hpp>

#include <string>

#include "platform/engine/game_object.h"
#include "platform/render/particles.h"
#include "platform/tween/ease.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_types.h"
#include "ui/battle/hud_template_parts.h"
#include "ui/toolkit/builder.h"

namespace Quarrystone::Drovn::Game {

// A particle effect of the rune button's, in the colour the button gives it.
using RuneEffectLook = HudParts::EffectLook;

// Canvas units of a 1080 × 1920 screen, y up.
struct RuneButtonLook {
    float buttonSize = 160;
    float iconSize = 96;
    float markRadius = 100;   // from the button's centre to each level mark's
    float markSize = 28, markCentreSize = 16;
    int marks = 5;            // the most levels a rune shows
    float panelClosedWidth = 80, panelHeight = 150;
    float openDistance = 440;
    float manaSize = 64;      // the mana display under the button
    glm::vec2 timeoutBarSize{150, 18};
    float timeoutBarGap = 24;   // between the button's bottom and the bar
    float discShare = 0.8f, shineShare = 1.2f;   // of the button's size
    float manaBelowShare = 0.42f;                // the mana display's centre below the button's, of its size
    float manaGlowGrowth = 14;
    float costFontSize = 36;
    // The panel's text (inset from the panel's outer edge, beside the use button) and the name
    // over its top line.
    float textGap = 20;   // the panel's open reach past the button's edge, less this, is the text's
    float textInset = 10, textY = -18, textHeightInset = 60, textFontSize = 24;
    float useWidth = 110, useInset = 10, useHeight = 90, useFontSize = 30;
    float nameBelowTop = 6, nameHeight = 40, nameFontSize = 30;
    float arrowsGap = 24, arrowsSize = 28;
    RuneEffectLook backgroundEffect{true, 1.0f}, selectionEffect{false, 0.4f, 10}, timeoutEffect{true, 0.5f};
    RuneEffectLook entranceBurst{false, 0.6f, 12, 0.5f}, activationBurst{false, 0.8f, 20, 0.5f};
    Platform::Color localDisc{0.85f, 0.7f, 0.2f, 1};   // the scene's colour (the local button takes its rank's)
    Platform::Color opponentDisc{0.8f, 0.25f, 0.2f, 1};
    Platform::Color mark{0.08f, 0.08f, 0.1f, 1};
    Platform::Color markCentre{1.0f, 0.95f, 0.35f, 1};
    Platform::Color panel{0.1f, 0.1f, 0.16f, 0.92f};
    Platform::Color useColor{0.2f, 0.75f, 0.3f, 1};
    Platform::Color mana{0.55f, 0.2f, 0.9f, 1};
    Platform::Color manaMissing{0, 0, 0, 0.55f};
    Platform::Color manaGlow{0.75f, 0.5f, 1, 0.6f};
    Platform::Color shine{1, 1, 1, 0.35f};
    Platform::Color barBack{0.12f, 0.12f, 0.12f, 1};
    // Timings.
    float openTime = 0.2f, fadeTime = 0.15f, fadeDelay = 0.05f, autoRetractDelay = 4.0f;
    Platform::Ease openEase = Platform::Ease::OutCubic;
    float entranceDuration = 0.5f, entranceStartScale = 2.5f;
    float activateMoveOutDuration = 0.5f, activateScale = 1.6f, activateFade = 0.4f;
    float activatePunchScale = 0.3f, activatePunchDuration = 0.4f, activatePauseDuration = 0.15f;
    float activateMoveInDuration = 0.4f;
    float timeoutCycleDuration = 0.35f, timeoutFadeTarget = 0.35f;
};

struct KingdomBenefitLook {
    float iconSize = 110;
    float panelClosedWidth = 60, panelHeight = 120;
    float openDistance = 440;
    Platform::Color icon{0.35f, 0.75f, 0.85f, 1};
    Platform::Color panel{0.1f, 0.14f, 0.18f, 0.92f};
    float textGap = 20, textInset = 10, textHeightInset = 20, textFontSize = 26;
    float openTime = 0.2f, fadeTime = 0.15f, fadeDelay = 0.05f, autoRetractDelay = 4.0f;
    Platform::Ease openEase = Platform::Ease::OutCubic;
    float timeoutFadeCycleDuration = 0.35f, timeoutFadeTarget = 0.35f;
};

// A rune button (its rectangle buttonSize, its placement the holder's): the opponent's has no use
// button and no countdown arrows; its panel folds out to the right, or to the left with
// `opensLeft`. The holder gives it the place it flies to when its rune fires
// (activationMoveTarget).
Toolkit::Node RuneButton(std::string name, const RuneButtonLook& look, bool opponents, bool opensLeft);
// A kingdom benefit panel (its rectangle the icon's); the description folds out to the left, or
// to the right with `opensRight`.
Toolkit::Node KingdomBenefit(std::string name, const KingdomBenefitLook& look, bool opensRight);

// Where the battle display puts them (canvas units from the anchoring corner).
struct BattleRunePanelsLayout {
    glm::vec2 playerRuneAt{120, 1000};       // from the bottom left
    glm::vec2 opponentRuneAt{120, -330};     // from the top left
    glm::vec2 playerKingdomAt{-100, 1000};   // from the bottom right
    glm::vec2 opponentKingdomAt{-100, -330}; // from the top right
    glm::vec2 flightTargetAt{0, 150};        // from the screen's centre
    glm::vec2 flightTargetSize{10, 10};
};

}  // namespace Quarrystone::Drovn::Game
