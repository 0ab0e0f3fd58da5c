#pragma once
// The season rune screen's description and its slot in the menu's kit, and the rune tile's: the
// screen on a 1080 × 1920 canvas of its own, in placeholder art; every number in RuneScreenLayout.
//
//   RuneSelectionUI
//     Panel
//       Content / Title Countdown Points PurchasedOps Help Close Battle(Icon) Return
//                 Columns / RankOne RankTwo RankThree Clan
//                   each: Back Title (Spacer) Runes(Rune<id> ...) Info Target
//                         Award(Frame/Holder/Image ChestFrame/Chest Glow Icon Amount Name Collect Collected)
//                         AwardPopupParent/AwardPopup
//                 Lock0 .. Lock3 UnlockEffect
//       RankInfo / Dimmer Window(Title Rows/ReachTier SpendRunePoints DonateCards UnlockRuneRank ReachRuneLevel JoinClan, Close)
//       RuneInfoUI
//       Help / HelpPanel(Text Close)
//       Fader
//
// A rune tile is named after its rune ("Rune5").

#include <glm/vec2.hpp>

#include "platform/engine/game_object.h"
#include "platform/ui/ui_types.h"
#include "presentation/collection.h"
#include "presentation/main_menu.h"
#include "ui/toolkit/builder.h"

namespace Quarrystone::Drovn::Game {

struct RuneScreenLayout {
    glm::vec2 reference{1080, 1920};
    int sortingOrder = 35;   // over the menu and the loading screen (30) a battle mode returns from
    Platform::Color dim{0, 0, 0, 0.7f}, panel{0.12f, 0.1f, 0.2f, 1}, text{1, 1, 1, 1}, accent{0.75f, 0.76f, 0.51f, 1};
    Platform::Color button{0.3f, 0.42f, 0.62f, 1}, battle{0.95f, 0.7f, 0.15f, 1}, battleIcon{0.85f, 0.2f, 0.15f, 1},
        close{0.7f, 0.25f, 0.2f, 1}, ret{0.45f, 0.45f, 0.5f, 1}, info{0.3f, 0.5f, 0.8f, 1};
    float titleFontSize = 56, fontSize = 36, smallFontSize = 26, tileFontSize = 22;
    glm::vec2 contentSize{1040, 1760};
    glm::vec2 titleAt{0, -70}, countdownAt{0, -140}, pointsAt{0, -200}, purchasedAt{0, -250};
    glm::vec2 helpAt{-440, -70}, closeAt{440, -70}, cornerButton{100, 100};
    glm::vec2 battleAt{90, 20}, battleSize{440, 160}, returnAt{-330, 35}, returnSize{240, 130};
    glm::vec2 seasonTitleSize{700, 80}, countdownSize{800, 56}, pointsSize{400, 56}, purchasedSize{800, 40};
    glm::vec2 battleLabelAt{50, 0}, battleLabelSize{280, 110};
    // A place at the anchor, and the size of a node that only places its children.
    glm::vec2 origin{0, 0}, point{0, 0};

    // The columns, left to right: rank one, two, three, then the clan's.
    glm::vec2 columnsAt{0, -260};
    float columnWidth = 250, columnHeight = 1280, columnStep = 258;
    Platform::Color columnBack{0.2f, 0.18f, 0.3f, 1};
    float columnTitleHeight = 70, runesHeight = 920, runeSpacing = 12, spacerHeight = 30;
    glm::vec2 runesAt{0, -80};
    glm::vec2 infoAt{-8, -8}, infoSize{56, 56};
    glm::vec2 awardAt{0, 10}, awardSize{230, 260}, collectSize{200, 60}, awardIconSize{50, 50}, popupSize{300, 180};
    Platform::Color frame{0.3f, 0.3f, 0.4f, 1}, glow{1, 0.9f, 0.3f, 0.5f}, collect{0.3f, 0.7f, 0.35f, 1},
        popup{0.18f, 0.2f, 0.3f, 1};
    glm::vec3 awardPulse{1.08f, 1.08f, 1};
    float awardPulseSeconds = 0.6f;
    glm::vec2 lockSize{120, 120};
    // Within an award: its art, amount, name and collect button; where an unlocked rank's rune flies.
    glm::vec2 awardArtAt{0, 40}, awardArtSize{120, 120}, amountAt{-50, -30}, amountSize{100, 40};
    glm::vec2 awardNameAt{0, 90}, awardNameSize{220, 40}, collectAt{0, 40}, unlockTargetAt{0, 120};
    Platform::Color lock{1, 1, 1, 0};

    // The rank info popup.
    glm::vec2 rankInfoSize{820, 1000}, rowSize{720, 96}, boxSize{70, 70}, tierIconSize{70, 70};
    float rowSpacing = 16;
    glm::vec2 rowsAt{0, -130}, rankTitleAt{0, -60};
    // A requirement row's right-hand labels, from the row's right edge.
    glm::vec2 progressAt{-80, 0}, tierLabelAt{-100, 0}, rankLabelAt{-220, 0}, levelsLabelAt{-330, 0};
    float progressWidth = 160, tierLabelWidth = 200, rankLabelWidth = 420, levelsLabelWidth = 300;
    float requirementGap = 40, requirementWidth = 400;   // the requirement's text, past its box
    Platform::Color rankInfoPanel{0.16f, 0.16f, 0.26f, 1};
    // The help page.
    glm::vec2 helpSize{820, 700}, helpTextAt{0, 80};

    // The rune tile.
    glm::vec2 tileSize{220, 220}, iconSize{100, 100}, blipSize{18, 18}, manaSize{44, 44};
    float blipRadius = 72, barHeight = 14, barInset = 10;   // the bar in from each side of the tile
    float descriptionHeight = 10;
    glm::vec2 tileRaise{0, 10}, tileNameAt{0, 24};   // the content above the tile's centre; the name above its bottom
    int blips = 6;   // at least the battle rules' rune levels
    Platform::Color tileFrame{1, 1, 1, 1}, icon{0.92f, 0.92f, 0.95f, 1}, blip{0.1f, 0.1f, 0.12f, 1}, blipCenter{1, 0.95f, 0.6f, 1},
        selected{1, 0.9f, 0.2f, 0.6f}, effect{1, 1, 1, 0.5f}, mana{0.25f, 0.45f, 0.95f, 1}, bar{0.1f, 0.1f, 0.12f, 1},
        fill{0.35f, 0.8f, 0.9f, 1};
};

// The rune tile: a RuneProgressEntry at its root.
Toolkit::Node RuneTileDescription(const RuneScreenLayout& layout = {});
// The screen; `runeInfoPopup` is the rune info popup's template (a RuneInfoUI at its root), none:
// the rune info popup's own (RuneInfoPopupTemplate).
Toolkit::Node RuneSelectionDescription(const RuneScreenLayout& layout = {}, Platform::Prefab runeInfoPopup = {});
ScreenTemplate RuneSelectionScreenTemplate(const RuneScreenLayout& layout = {}, Platform::Prefab runeInfoPopup = {});

}  // namespace Quarrystone::Drovn::Game
