#pragma once
// The crafting screen's description and its slot in the menu's kit: a popup over the card info
// panel (sorting order 67: over the panel, 65, under the player level-up screen, 70, and the chest
// popup that presents a crafted card, 75), in placeholder art; every number in CraftingLayout.
//
//   CraftingUI
//     Panel / Fade
//             Foreground / Title Close
//                          Tabs / DustShadow DustTab UniversalShadow UniversalTab
//                          DustPage / NormalBG HeroicBG Card TotalDust DustPer GoldPer
//                                     NormalCraftBG CappedCraftBG CraftSlider CraftDown CraftUp GoldCost DustCost
//                                     CraftCount Craft
//                                     DustPerCard SalvageSlider SalvageDown SalvageUp DustQuantity SalvageCount Salvage
//                          UniversalPage / Card TotalUniversal Universal0..2 (Inner Rarity) UniversalSlider
//                                          UniversalDown UniversalUp UniversalCost UniversalCount UniversalCraft
//             Effects / TopCornerCard SalvageCard (… DissolveMask DissolveColor) DustIcon (Count)
//                       UniversalAnimCard (… Flip (Border Inner Back))

#include <glm/vec2.hpp>

#include "platform/ui/ui_types.h"
#include "presentation/main_menu.h"
#include "ui/toolkit/builder.h"

namespace Quarrystone::Drovn::Game {

struct CraftingLayout {
    glm::vec2 reference{1080, 1920};
    int sortingOrder = 67;
    Platform::Color dim{0, 0, 0, 1}, body{0.2f, 0.22f, 0.34f, 1}, text{1, 1, 1, 1}, accent{0.95f, 0.7f, 0.15f, 1},
        panel{0.14f, 0.16f, 0.25f, 1}, heroicPanel{0.3f, 0.18f, 0.32f, 1}, capped{0.35f, 0.2f, 0.2f, 1},
        tab{0.3f, 0.42f, 0.62f, 1}, shadow{0, 0, 0, 0.5f}, track{0.1f, 0.1f, 0.12f, 1}, fill{0.55f, 0.4f, 0.8f, 1},
        handle{0.95f, 0.95f, 1, 1}, button{0.3f, 0.7f, 0.35f, 1}, salvage{0.8f, 0.45f, 0.2f, 1}, close{0.7f, 0.25f, 0.2f, 1},
        backdrop{0.03f, 0.03f, 0.08f, 0.85f}, dust{0.65f, 0.45f, 0.95f, 1}, universalCard{0.85f, 0.85f, 0.9f, 1},
        universalInner{0.2f, 0.22f, 0.3f, 1}, cardBack{0.45f, 0.3f, 0.2f, 1}, clear{1, 1, 1, 0};
    float fontSize = 40, smallFontSize = 30, titleFontSize = 52;

    glm::vec2 foregroundSize{960, 1128};
    glm::vec2 titleAt{0, -20}, titleSize{820, 80}, closeAt{-55, -55}, closeSize{80, 80};
    // The tabs and the pages across the screen, from its top.
    glm::vec2 tabsAt{0, -110}, tabsSize{0, 90}, pageAt{0, -200}, dustPageSize{0, 925}, universalPageSize{0, 420};
    glm::vec2 tabShadowAt{0, -8};   // a tab's shadow, below the tab
    // Each tab takes half the row; the universal tab's own offsets are the screen's. Inside a page
    // a control's position is its centre's, from the page's upper-left corner.
    glm::vec2 cardAt{150, -180};
    // The dust page.
    glm::vec2 totalDustAt{560, -60}, perAt{560, -150}, goldPerAt{560, -230}, infoSize{420, 60};
    glm::vec2 craftBGAt{480, -460}, craftBGSize{900, 230};
    glm::vec2 craftSliderAt{480, -440}, sliderSize{560, 50}, handleSize{50, 70}, stepSize{80, 80};
    float stepX = 360;
    glm::vec2 goldCostAt{280, -520}, dustCostAt{480, -520}, craftCountAt{680, -520}, valueSize{190, 60};
    glm::vec2 craftButtonAt{480, -610}, actionSize{300, 90};
    glm::vec2 dustPerCardAt{480, -675}, salvageSliderAt{480, -735}, dustQuantityAt{380, -795}, salvageCountAt{620, -795};
    glm::vec2 salvageButtonAt{480, -870};
    // The universal page.
    glm::vec2 totalUniversalAt{600, -40}, universalAt{400, -130}, universalSize{100, 140};
    float universalStep = 130;
    glm::vec2 universalRarityAt{0, 14}, universalRaritySize{24, 24};   // from a universal card's bottom
    glm::vec2 universalSliderAt{600, -260}, universalSliderSize{320, 44};
    float universalStepX = 220;
    glm::vec2 universalCostAt{500, -320}, universalCountAt{700, -320}, universalButtonAt{600, -380}, universalButtonSize{260, 70};
    // The effects.
    glm::vec2 topCornerAt{-160, -380}, salvageCardAt{0, 120}, dustIconAt{0, 0}, dustIconSize{160, 160};
};

Toolkit::Node CraftingDescription(const CraftingLayout& layout = {});
ScreenTemplate CraftingScreenTemplate(const CraftingLayout& layout = {});

}  // namespace Quarrystone::Drovn::Game
