#pragma once
// The rune button's and the kingdom benefit panel's object trees in placeholder art, with the
// numbers they are built from. The battle display's template builds two of each into its tree;
// the battle page can build a kingdom panel of its own the same way.

#include <glm/vec2.hpp>

#include "platform/engine/game_object.h"
#include "platform/render/particles.h"
#include "platform/tween/ease.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_types.h"

namespace Quarrystone::Drovn::Game {

class BattleClock;
class GameplayHud;
class KingdomBenefitUI;
class RuneActivationUI;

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
    float openTime = 0.2f, fadeTime = 0.15f, fadeDelay = 0.05f, autoRetractDelay = 4.0f;
    Platform::Ease openEase = Platform::Ease::OutCubic;
    float timeoutFadeCycleDuration = 0.35f, timeoutFadeTarget = 0.35f;
};

// A rune button on `root` (which gets its rectangle of buttonSize): the opponent's has no use
// button and no countdown arrows; its panel folds out to the right, or to the left with
// `opensLeft`. It flies to `moveTarget` when its rune fires.
RuneActivationUI& BuildRuneButton(Platform::GameObject& root, const RuneButtonLook& look, bool opponents,
                                  bool opensLeft, Platform::RectTransform* moveTarget);
// A kingdom benefit panel on `root` (its rectangle the icon's); the description folds out to the
// left, or to the right with `opensRight`.
KingdomBenefitUI& BuildKingdomBenefit(Platform::GameObject& root, const KingdomBenefitLook& look, bool opensRight);

// Where the battle display puts them (canvas units from the anchoring corner).
struct BattleRunePanelsLayout {
    glm::vec2 playerRuneAt{120, 1000};       // from the bottom left
    glm::vec2 opponentRuneAt{120, -330};     // from the top left
    glm::vec2 playerKingdomAt{-100, 1000};   // from the bottom right
    glm::vec2 opponentKingdomAt{-100, -330}; // from the top right
    glm::vec2 flightTargetAt{0, 150};        // from the screen's centre
};

// Both rune buttons and both kingdom panels under `parent`, handed to the display and its clock.
// The panels start hidden: nothing in a battle initializes them.
void BuildBattleRunePanels(Platform::GameObject& parent, GameplayHud& hud, BattleClock& clock,
                           const BattleRunePanelsLayout& layout = {}, const RuneButtonLook& runeLook = {},
                           const KingdomBenefitLook& kingdomLook = {});

}  // namespace Quarrystone::Drovn::Game
