#pragma once
// The tier list's description and its slot in the menu's kit, with the entry template each tier is
// made from, in placeholder art; every number in TierListLayout. The list sits over the pages
// (sorting order 24) and under the chest information popup that its chests open (26).
//
//   TierUI
//     Panel / BackgroundScroll/Viewport/Content/Stripes
//             Scroll/Viewport/Content / Tier17 … Tier0
//             Top / Title Close
//             PrestigeInfo/Panel/Dialogue (Text Close)
//     Spares (switched off: the next build's entries and tiles, made ahead)
//   an entry (TierN):
//     Background Battlefield (Banner/Shine Name) TierLabel PrestigeBanner/Label VictoryPoints/Label SeasonMarker
//     Cards (one tile per card, named after it)
//     Prestige / SeasonRewardBG PrestigeChest/Chest BattleChest/Chest BattleChestInfo Bonus0..2 (Quantity Chance) DropRate

#include <glm/vec2.hpp>

#include "platform/ui/ui_types.h"
#include "presentation/main_menu.h"
#include "ui/toolkit/builder.h"

namespace Quarrystone::Drovn::Game {

struct TierListLayout {
    glm::vec2 reference{1080, 1920};
    int sortingOrder = 24;
    Platform::Color background{0.08f, 0.1f, 0.16f, 1}, stripe{0.12f, 0.15f, 0.24f, 1}, panel{0.16f, 0.2f, 0.32f, 1},
        text{1, 1, 1, 1}, accent{0.95f, 0.7f, 0.15f, 1}, banner{0.35f, 0.55f, 0.4f, 1}, shine{1, 1, 1, 0.5f},
        prestige{0.22f, 0.16f, 0.3f, 1}, reward{0.4f, 0.3f, 0.55f, 1}, chestSlot{0.3f, 0.25f, 0.4f, 1}, bonus{0.85f, 0.85f, 0.9f, 1},
        close{0.7f, 0.25f, 0.2f, 1}, info{0.3f, 0.5f, 0.8f, 1}, track{0.1f, 0.1f, 0.12f, 1}, fill{0.95f, 0.7f, 0.15f, 1},
        dim{0, 0, 0, 0.6f}, clear{0, 0, 0, 0};
    float fontSize = 40, smallFontSize = 28, titleFontSize = 56;
    float topHeight = 160, entrySpacing = 24, stripeHeight = 300;
    // A tier scrolled to shows the lower part of the tier above it.
    float scrollOffset = 400;
    int stripes = 16;
    glm::vec2 closeAt{-70, 0}, closeSize{100, 100}, titleSize{600, 90};
    // An entry.
    glm::vec2 battlefieldAt{0, -40}, battlefieldSize{560, 260}, shineSize{60, 260};
    glm::vec2 labelAt{140, -60}, labelSize{260, 70}, pointsAt{-140, -60}, markerAt{-140, -130};
    glm::vec2 cardsAt{0, -330}, cardsSize{980, 520}, cell{180, 250}, cellSpacing{12, 12};
    int columns = 5;
    float prestigeHeight = 280, prestigeInset = 20;
    glm::vec2 chestSize{180, 180}, chestArtSize{160, 160};
    float prestigeChestX = 110, battleChestX = 320;
    glm::vec2 infoAt{400, 80}, infoSize{60, 60};
    float bonusX0 = 520, bonusStep = 120;
    glm::vec2 bonusSize{100, 140}, dropRateAt{-130, 0}, dropRateSize{200, 30};
    // A bonus card's quantity above its bottom and its chance below its top.
    glm::vec2 bonusQuantityAt{0, 20}, bonusChanceAt{0, -20};
    float bonusLineHeight = 36;
    // The battle chest's information dialogue.
    glm::vec2 dialogueSize{820, 520}, dialogueTextAt{0, 90}, dialogueTextSize{740, 240}, dialogueCloseAt{0, -170},
        dialogueCloseSize{300, 100};
};

Toolkit::Node TierEntryDescription(const TierListLayout& layout = {});
Toolkit::Node TierListDescription(const TierListLayout& layout = {});
ScreenTemplate TierListScreenTemplate(const TierListLayout& layout = {});

}  // namespace Quarrystone::Drovn::Game
