#pragma once
// The card info panel's description and its slot in the menu's kit, with the card level-up screen
// beside the panel in the same slot (the panel opens it; a sorting order over the header bar, under
// the player level-up screen). Placeholder art; every number in CardInfoLayout.
//
//   InfoPanelUI
//     Panel / Fade
//             Foreground / TitleBanner (Title) Level Rarity Type Card (ArtBG Art Ulmog RarityBG RaritySprite Mana/Cost)
//                          Description XP (Bar/Fill Arrow Text) Stats/Viewport/Content (one row per stat)
//                          Video (Preview) Buttons (Use Upgrade (Coin Cost) Reward/Text Craft) Close
//             WarriorStats / Container / Left (Title Slot0..Slot4) Right
//     CardLevelUp / Screen / Dark Window (Name Card (Border Face Ulmog Rarity Brightness) Level Bar (Fill Qty)
//                                        Rows/Row0..Row3 (Revealer Icon Title Value Upgrade))
//
// A stat row: Background Icon Title Value Upgrade Flash WarriorStats.

#include <glm/vec2.hpp>

#include "platform/ui/ui_types.h"
#include "presentation/main_menu.h"
#include "ui/toolkit/builder.h"

namespace Quarrystone::Drovn::Game {

struct CardInfoLayout {
    glm::vec2 reference{1080, 1920};
    int sortingOrder = 65;   // over the header bar (60), under the player level-up screen (70)
    Platform::Color dim{0, 0, 0, 1}, body{0.16f, 0.19f, 0.28f, 1}, banner{0.3f, 0.35f, 0.5f, 1}, text{1, 1, 1, 1},
        accent{0.95f, 0.7f, 0.15f, 1}, mana{0.25f, 0.45f, 0.95f, 1}, bar{0.1f, 0.1f, 0.12f, 1}, fill{0.35f, 0.8f, 0.4f, 1},
        use{0.3f, 0.7f, 0.35f, 1}, upgrade{0.95f, 0.7f, 0.15f, 1}, craft{0.55f, 0.4f, 0.8f, 1}, close{0.7f, 0.25f, 0.2f, 1},
        row{0.22f, 0.26f, 0.38f, 1}, flash{1, 1, 1, 0.35f}, popup{0.12f, 0.14f, 0.22f, 0.98f}, art{1, 1, 1, 1};
    float fontSize = 40, smallFontSize = 30, titleFontSize = 56;

    glm::vec2 foregroundSize{980, 1560};
    glm::vec2 bannerAt{0, 700}, bannerSize{900, 110};
    glm::vec2 cardAt{-250, 420}, cardSize{340, 440}, artSize{300, 300}, manaSize{70, 70};
    glm::vec2 levelAt{200, 560}, rarityAt{200, 480}, typeAt{200, 400}, infoSize{460, 70};
    glm::vec2 descriptionAt{200, 280}, descriptionSize{500, 150};
    glm::vec2 xpAt{0, 140}, xpSize{800, 60};
    glm::vec2 statsAt{0, -260}, statsSize{900, 700};
    glm::vec2 rowSize{880, 96};
    float rowSpacing = 10, iconSize = 70;
    glm::vec2 videoAt{0, -560}, videoSize{320, 180};
    glm::vec2 buttonsAt{0, -680}, buttonSize{280, 120};
    float useX = -310, upgradeX = 0, craftX = 310, rewardY = 100;
    glm::vec2 closeAt{440, 730}, closeSize{100, 100};
    glm::vec2 warriorSize{520, 640};
    float warriorX = -250;
    int warriorSlots = 5;
    float warriorRowsTop = -130, warriorRowGap = 8;   // the warrior's stat rows, from its panel's top
    // A stat row's flash down its left edge and its warrior stats button.
    glm::vec2 flashSize{60, 0}, statsButtonAt{-40, 0}, statsButtonSize{64, 64};

    // The card level-up screen.
    Platform::Color levelUpDim{0.02f, 0.03f, 0.08f, 0.94f}, window{0.15f, 0.18f, 0.27f, 1}, flashColour{1, 1, 1, 1};
    glm::vec2 windowSize{920, 1500};
    glm::vec2 nameAt{0, 640}, nameSize{800, 90};
    glm::vec2 levelCardAt{0, 300}, levelCardSize{380, 500};
    glm::vec2 levelAtWindow{0, -10}, levelSize{600, 80};
    glm::vec2 qtyBarAt{0, -100}, qtyBarSize{600, 60};
    glm::vec2 rowsAt{0, -420}, levelRowSize{820, 100};
    float levelRowSpacing = 16;
    int levelRowCount = 4;
};

Toolkit::Node InfoStatRowDescription(const CardInfoLayout& layout = {});
Toolkit::Node InfoPanelDescription(const CardInfoLayout& layout = {});
ScreenTemplate InfoPanelScreenTemplate(const CardInfoLayout& layout = {});

}  // namespace Quarrystone::Drovn::Game
