#pragma once
// The deck building page's description and its slot in the menu's kit: the page on a 1080 × 1920
// canvas of its own (the top bar with the deck buttons, average mana, sort, dust and trainer
// buttons; the two tab buttons; the scroll view holding the spell and warrior tabs; the two
// information popups) and the card tile every list is made of, in placeholder art; every number in
// DeckPageLayout.
//
//   DeckBuildingUI
//     Background
//     Scroll / Viewport / Content / SpellPage UnitPage
//         each: DeckTitle Deck Count Universal Library (SelectionPopup, FlyParent) NotFoundLabel NotFound
//               ComingSoonLabel ComingSoon
//     Top / Decks (Highlight Deck1 Deck2 Deck3 FlashContainer) AverageMana Sort Dust DustInfo Crafting
//           UniversalInfo Trainer
//     Tabs / SpellShadow SpellTab UnitShadow UnitTab
//     DustInfoPopup UniversalInfoPopup
//
// A library, not-found or coming-soon tile is named after its card (the card-name table's entry).

#include <glm/vec2.hpp>

#include "platform/engine/game_object.h"
#include "platform/ui/ui_types.h"
#include "presentation/main_menu.h"
#include "ui/toolkit/builder.h"

namespace Quarrystone::Drovn::Game {

struct DeckPageLayout {
    glm::vec2 reference{1080, 1920};
    int sortingOrder = 12;   // as the battle page: over the battle display, under the overlays
    // Under the header bar and the strip its notices slide into (which takes presses).
    float headerHeight = 170, footerHeight = 200;
    float topHeight = 300, tabsHeight = 110;
    Platform::Color background{0.13f, 0.17f, 0.26f, 1}, panel{0.09f, 0.11f, 0.17f, 0.95f}, text{1, 1, 1, 1},
        dim{0, 0, 0, 0.6f}, button{0.3f, 0.42f, 0.62f, 1}, accent{0.95f, 0.7f, 0.15f, 1}, close{0.7f, 0.25f, 0.2f, 1};
    float fontSize = 36, smallFontSize = 28, tileFontSize = 24;

    // The deck buttons and their highlight.
    glm::vec2 deckButtonSize{120, 96};
    float deckButtonX0 = -420, deckButtonStep = 140, deckButtonsY = 80;
    glm::vec2 highlightSize{136, 112};
    Platform::Color highlight{1, 0.85f, 0.3f, 1}, flash{1, 1, 1, 0};
    glm::vec2 pipSize{18, 18};
    // The other controls of the top bar.
    glm::vec2 averageAt{-40, 80}, averageSize{200, 80};
    glm::vec2 sortAt{330, 80}, sortSize{300, 90};
    glm::vec2 dustAt{-300, -60}, dustSize{240, 80}, dustInfoAt{-130, -60}, craftingAt{0, -60};
    glm::vec2 universalInfoAt{200, -60}, trainerAt{400, -60}, smallButtonSize{150, 80};
    // The tab buttons.
    glm::vec2 tabSize{520, 100};
    float tabX = 270, shadowDrop = 8;
    Platform::Color shadow{0, 0, 0, 0.5f}, spellTab{0.35f, 0.3f, 0.65f, 1}, unitTab{0.55f, 0.35f, 0.25f, 1};

    // The tabs' lists.
    glm::vec2 cell{230, 320}, spacing{24, 24};
    // Within a card tile, from its bottom edge (the coming-soon texts from their box's edges).
    glm::vec2 nameAt{0, 92}, levelAt{0, 58}, progressAt{0, 22}, releasedAt{0, -22}, releasedCountdownAt{0, 22};
    // The info popups' dialogue.
    glm::vec2 dialogueSize{800, 560}, dialogueTextAt{0, 120}, dialogueTextSize{720, 200};
    glm::vec2 dialogueUnlockAt{0, -10}, dialogueUnlockSize{720, 80}, dialogueCloseAt{0, -190}, dialogueCloseSize{300, 100};
    glm::vec2 point{0, 0};   // the size of a node that only places what flies from it
    int columns = 4;
    float listPadding = 20, headingHeight = 70;
    glm::vec2 counterSize{150, 110};
    // The heaviest rarity has no universal card: its counter, which reads -1, stays hidden.
    size_t universalCountersShown = 4;
    float selectionPositionY = 0;   // the use state shows the deck row at the top
    // The selection popup hangs from its bottom edge, which the tab puts 200 below its card's
    // bottom edge: it stays within the 250 the library keeps free under its last row while it is
    // open, clear of the heading below.
    glm::vec2 popupSize{300, 190}, popupButtonSize{240, 64};
    glm::vec2 popupPivot{0.5f, 0};
    Platform::Color popup{0.18f, 0.2f, 0.3f, 1}, use{0.3f, 0.7f, 0.35f, 1}, info{0.3f, 0.5f, 0.8f, 1},
        upgrade{0.95f, 0.7f, 0.15f, 1};

    // The card tile.
    Platform::Color tileBorder{0.85f, 0.85f, 0.9f, 1}, tileInner{0.2f, 0.22f, 0.3f, 1}, tileShadow{0, 0, 0, 0.45f},
        glow{1, 0.9f, 0.2f, 1}, mana{0.25f, 0.45f, 0.95f, 1}, bar{0.1f, 0.1f, 0.12f, 1}, fill{0.35f, 0.8f, 0.4f, 1},
        upgradeGlow{0.4f, 1, 0.4f, 0.35f}, sweep{1, 1, 1, 0.5f}, cardBack{0.45f, 0.3f, 0.2f, 1}, comingSoon{0.1f, 0.1f, 0.1f, 0.85f};
    float artHeight = 190, manaSize = 56, raritySize = 36, glowInset = 8;
};

// The card tile: a DeckBuildingCardUI at its root. withButton: the tile takes presses.
Toolkit::Node CardTileDescription(const DeckPageLayout& layout = {}, bool withButton = true);
Toolkit::Node DeckBuildingDescription(const DeckPageLayout& layout = {});
ScreenTemplate DeckBuildingScreen(const DeckPageLayout& layout = {});

}  // namespace Quarrystone::Drovn::Game
