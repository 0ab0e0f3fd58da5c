#pragma once
// The tutorial driver's template: its overlay canvas over the menu and the battle display, with
// the click blocker, the darkened frame and its faux button, the selection frame, the label, the
// skip button and its leave confirmation, and the templates of the hand pointer and the arrow.
// Placeholder art; canvas units of a 1080 × 1920 portrait screen, y up.

#include <glm/vec2.hpp>

#include "platform/engine/game_object.h"
#include "platform/tween/ease.h"
#include "platform/ui/graphic.h"
#include "tutorial/tutorial_driver.h"

namespace Quarrystone::Drovn::Game {

struct TutorialLayout {
    glm::vec2 referenceResolution{1080, 1920};
    // Over the menu's screens (up to 26), the battle display (10), the loading screen (30) and the
    // battle transition (40, 41); under the menu's blocker (90), floating text (95) and popups (100).
    int sortingOrder = 85;

    Platform::Color clear{0, 0, 0, 0};
    Platform::Color dark{0, 0, 0, 0.7f};

    // The label's bubble.
    glm::vec2 labelSize{760, 180};
    Platform::Color labelColor{0.98f, 0.95f, 0.82f, 1};
    Platform::Color labelTextColor{0.12f, 0.1f, 0.08f, 1};
    float labelFontSize = 44;
    float labelPadding = 24;

    // The selection frame: four bars around its rectangle.
    float selectionBar = 10;
    Platform::Color selectionColor{1, 0.85f, 0.2f, 1};

    // The timer's border (shown by the battle scripts around the battle timer).
    glm::vec2 timerBorderAt{0, -60}, timerBorderSize{300, 110};

    // Anchors of the scripts' pointers: the spell's target on the field and the swipe starts.
    glm::vec2 castFireballAt{0, 200}, swipeArrowAt{0, -300}, swipeUpArrowAt{0, 300};
    glm::vec2 pointerAnchorSize{0, 0};   // points: the pointer takes only their places

    // The first battle's objective panel: the text and its icon under the top, one arrow at each
    // castle and tower of the field as the opening's camera frames them.
    glm::vec2 battleInfoAt{0, -260}, battleInfoSize{900, 200};
    Platform::Color battleInfoColor{0.1f, 0.12f, 0.16f, 0.85f};
    glm::vec2 battleInfoTextSize{700, 160};
    float battleInfoFontSize = 56;
    Platform::Color battleInfoTextColor{1, 1, 1, 1};
    glm::vec2 battleInfoIconAt{-380, 0}, battleInfoIconSize{110, 110};
    Platform::Color protectIconColor{0.3f, 0.6f, 1, 1}, destroyIconColor{1, 0.35f, 0.25f, 1};
    glm::vec2 objectiveArrowSize{80, 120};
    glm::vec2 playerCastleArrowAt{0, -420}, enemyCastleArrowAt{0, 420}, leftTowerArrowAt{-260, 0}, rightTowerArrowAt{260, 0};
    Platform::Color playerArrowColor{0.3f, 0.6f, 1, 1}, enemyArrowColor{1, 0.35f, 0.25f, 1};

    // The skip button (right, below the battle display's clock, medal target, input icon and the
    // opponent's kingdom benefit, left of the minimap strip) and the leave confirmation.
    glm::vec2 skipAt{-90, -430}, skipSize{200, 90};
    Platform::Color skipColor{0.3f, 0.3f, 0.35f, 0.9f};
    float skipFontSize = 40;
    glm::vec2 confirmSize{800, 460};
    Platform::Color confirmColor{0.16f, 0.18f, 0.24f, 1};
    glm::vec2 confirmButtonSize{300, 110};
    float confirmButtonY = 50, confirmButtonX = 180;
    Platform::Color confirmYesColor{0.75f, 0.25f, 0.2f, 1}, confirmNoColor{0.25f, 0.55f, 0.3f, 1};
    glm::vec2 confirmTitleAt{0, -70}, confirmTextAt{0, -170};   // from the box's top
    float confirmLineHeight = 80;
    float confirmFontSize = 44;

    // The hand pointer: placeholder hands, glow, ring and swipe arrows.
    glm::vec2 pointerSize{160, 160};
    glm::vec2 handSize{90, 130};
    // Above and right of the point shown: the targets (the troop buttons, the hand cards, the
    // menu's footer) sit on the screen's bottom edge, with their pivot at their bottom.
    glm::vec2 handUpPos{45, 85}, handDownPos{35, 70};
    Platform::Color handUpColor{1, 0.86f, 0.7f, 1}, handDownColor{0.95f, 0.78f, 0.6f, 1};
    Platform::Color glowColor{1, 1, 0.7f, 1};
    glm::vec2 ringSize{90, 90};
    Platform::Color ringColor{1, 1, 1, 1};
    glm::vec2 swipeArrowSize{60, 160};
    glm::vec2 swipeUpArrowOffset{0, 110}, swipeDownArrowOffset{0, -110};   // above and below the hand
    Platform::Color swipeArrowColor{1, 1, 1, 1};
    float handTouchDuration = 0.3f, swipeDistance = 220, swipeDuration = 0.6f, fadeInDuration = 0.5f;
    Platform::Ease ringScaleEase = Platform::Ease::OutQuad;

    // The temporary arrow.
    glm::vec2 arrowSize{70, 110};
    Platform::Color arrowColor{1, 0.85f, 0.2f, 1};

    // The step scripts: the two battles', the first tour (tutorial_first_tour.h) and the second
    // tour (tutorial_second_tour.h).
    TutorialDriver::StepScript firstMatchScript, firstMetagameScript, secondMatchScript, secondMetagameScript;
};

// The layout with the tutorial's step scripts.
TutorialLayout DefaultTutorialLayout();

Platform::Prefab TutorialTemplate(TutorialLayout layout = DefaultTutorialLayout());
Platform::Prefab UIPointerTemplate(const TutorialLayout& layout);

}  // namespace Quarrystone::Drovn::Game
