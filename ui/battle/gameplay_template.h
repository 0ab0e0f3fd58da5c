#pragma once
// The battle display's template: the heads-up display's object tree in placeholder art, on an
// overlay canvas scaled to a 1080 × 1920 portrait screen.

#include <glm/vec2.hpp>

#include "platform/engine/game_object.h"
#include "platform/ui/ui_types.h"
#include "ui/battle/hud_template_parts.h"
#include "ui/battle/rune_templates.h"

namespace Quarrystone::Drovn::Game {

// Sizes, places and colours of the display, in canvas units (a 1080 × 1920 screen, y up).
struct GameplayLayout {
    glm::vec2 referenceResolution{1080, 1920};
    int sortingOrder = 10;

    float cardWidth = 220, cardHeight = 300;
    float cardSpacing = 260;
    float handBaseY = 200;           // the hand's bottom edge above the screen's
    float buttonSize = 170;
    float buttonSpacing = 200;
    float buttonBaseY = 20;
    float manaBarWidth = 700;        // the ten crystals, centred above the hand
    float manaBarBaseY = 740;        // above a staged card (raised by three quarters of its height)
    // A tap may travel this far between press and release (the default 0.025 px makes every tap
    // a drag).
    float maxTapDisplacement = 12;

    // The staged card's layer: its tint, the cancel button (right, level with the hand) and the
    // two activation texts.
    Platform::Color activationTint{0, 0, 0, 0.15f};
    glm::vec2 cancelAt{-20, 0}, cancelSize{140, 140};
    Platform::Color cancelColor{0.8f, 0.1f, 0.1f, 1};
    glm::vec2 activationTextAt{0, 300}, activationTextSize{800, 80};
    glm::vec2 inputIconAt{-90, -260}, inputIconSize{120, 120};

    // A card of the hand.
    Platform::Color cardColor{0.9f, 0.75f, 0.2f, 1};
    HudParts::LabelSpot cardCost{{0, 1}, {30, -30}, {60, 60}};
    // The title, shown while the card is staged, stands above the card: the face's own art carries
    // the name in its lower band.
    HudParts::LabelSpot cardTitle{{0.5f, 1}, {0, 35}, {260, 50}, 28};
    float cardGlowHeight = 12;
    Platform::Color manaGlowColor{0.3f, 0.5f, 1, 1};

    // A troop button.
    Platform::Color spawnColor{0.2f, 0.7f, 0.3f, 1};
    HudParts::LabelSpot spawnCost{{0, 1}, {25, -25}, {50, 50}};
    Platform::Color spawnDarken{0, 0, 0, 0.5f};
    float spawnGlowHeight = 10;
    Platform::Color spawnCooldown{0, 0, 0, 0.45f};
    Platform::Color successFlash{1, 1, 1, 0}, failFlash{1, 0.1f, 0.1f, 0};
    float flashAlpha = 0.8f;
    Platform::Color tutorialHighlight{1, 0.9f, 0.3f, 1};

    // The mana bar: its ten slots (a lit frame behind a filling crystal, each inset from its slot),
    // the full bar's shine and crystal, the count beside it and the low-mana warning above it.
    float manaBarHeight = 70;
    Platform::Color manaBarColor{0.08f, 0.08f, 0.12f, 1};
    glm::vec2 manaSlotInset{6, 60}, manaCrystalInset{22, 44};   // x: less than the slot; y: the height
    Platform::Color manaSlotColor{0.55f, 0.2f, 0.9f, 1}, manaCrystalColor{0.65f, 0.65f, 0.65f, 1};
    Platform::Color manaFullBarColor{0.6f, 0.3f, 1, 0.25f};
    glm::vec2 manaShineSize{30, 70};
    Platform::Color manaShineColor{1, 1, 1, 0.5f};
    glm::vec2 manaFullCrystalAt{40, 0}, manaFullCrystalSize{60, 60};
    Platform::Color manaFullCrystalColor{0.85f, 0.6f, 1, 1};
    Platform::Color lowManaBorderColor{1, 0.1f, 0.1f, 0.6f};
    glm::vec2 manaCountFromBar{-60, 35}, manaCountSize{100, 100};   // from the bar's left end and base
    Platform::Color manaCountColor{0.35f, 0.1f, 0.6f, 1};
    float manaCountFontSize = 56;
    float manaPopTweenSize = 0.2f;
    glm::vec2 speedBoostAt{0, 4}, speedBoostSize{60, 16};
    Platform::Color speedBoostColor{1, 0.85f, 0.2f, 1};
    float lowManaWarningAbove = 90;
    glm::vec2 lowManaWarningSize{600, 90};
    Platform::Color lowManaWarningColor{0.6f, 0.1f, 0.2f, 0.85f};

    // The opponent's header.
    HudParts::LabelSpot opponentName{{0.5f, 1}, {0, -60}, {600, 60}};
    HudParts::LabelSpot opponentClan{{0.5f, 1}, {0, -120}, {600, 50}, 32};
    HudParts::LabelSpot opponentLevel{{0, 1}, {60, -60}, {80, 60}};

    // Cancelling a drag: the band along the bottom and its marker in the middle of it.
    glm::vec2 dragCancelSize{1080, 0.18f * 1920};
    Platform::Color dragCancelColor{1, 0, 0, 0.1f};
    glm::vec2 cancelMarkerAt{0, 0.09f * 1920}, cancelMarkerSize{120, 120};
    Platform::Color cancelMarkerColor{1, 0, 0, 0.8f};

    // The medals' targets beside the opponent's header; the frame that flashes when the own castle
    // is hit.
    glm::vec2 blueMedalAt{-80, -160}, redMedalAt{80, -160}, medalTargetSize{60, 60};
    Platform::Color castleDamageColor{1, 0, 0, 0};
    Platform::Color medalBlue{0.3f, 0.55f, 1.0f, 1.0f}, medalRed{1.0f, 0.3f, 0.25f, 1.0f};

    glm::vec2 errorPanelSize{900, 300};
    Platform::Color errorPanelColor{0.2f, 0.2f, 0.2f, 0.9f};
    HudParts::LabelSpot errorMessage{{0.5f, 0.5f}, {0, 0}, {880, 280}, 32};
    HudParts::LabelSpot fps{{1, 1}, {-60, -30}, {100, 40}, 24};

    // The phase banners across the screen.
    glm::vec2 bannerAt{0, 350}, bannerSize{1080, 200};
    Platform::Color speedUpColor{0.15f, 0.3f, 0.7f, 0.85f}, overtimeColor{0.7f, 0.15f, 0.1f, 0.85f};
    HudParts::LabelSpot bannerPhase{{0.5f, 0.5f}, {0, 0}, {1000, 120}, 72};
    HudParts::LabelSpot bannerFirst{{0.5f, 0.5f}, {0, 0}, {1000, 120}, 64};

    // The clock at the top right and its time bar with the two phase markers.
    glm::vec2 timerAt{-20, -20}, timerSize{260, 120};
    Platform::Color timerColor{0, 0, 0, 0.45f};
    HudParts::LabelSpot clockText{{0.5f, 1}, {0, -40}, {260, 70}, 56};
    glm::vec2 timeBarAt{0, 15}, timeBarSize{230, 30};
    Platform::Color timeBarColor{0.15f, 0.15f, 0.15f, 1};
    Platform::Color timeBarFill{0.95f, 0.8f, 0.25f, 1.0f};   // the timer's own default bar colour
    glm::vec2 timeMarkerSize{8, 34};
    Platform::Color timeMarkerColor = Platform::Colors::White;

    // The opening gates, the glow behind "get ready" and the count-down.
    Platform::Color leftGateColor{0.35f, 0.25f, 0.15f, 1}, rightGateColor{0.3f, 0.21f, 0.12f, 1};
    glm::vec2 getReadyGlowSize{900, 260};
    Platform::Color getReadyGlowColor{1.0f, 0.9f, 0.4f, 1};   // the clock's own glow colour
    HudParts::LabelSpot getReady{{0.5f, 0.5f}, {0, 0}, {1000, 200}, 110};
    HudParts::LabelSpot countDown{{0.5f, 0.5f}, {0, 0}, {400, 300}, 200};

    // The rune buttons and kingdom panels: where they sit and how they look.
    BattleRunePanelsLayout runePanels;
    RuneButtonLook runeLook;
    KingdomBenefitLook kingdomLook;
};

Platform::Prefab GameplayTemplate(GameplayLayout layout = {});

}  // namespace Quarrystone::Drovn::Game
