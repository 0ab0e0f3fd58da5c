#pragma once
// The battle page's template (a BattlePage on its root, on a 1080 × 1920 canvas of its own, in
// placeholder art) and the rune selection screen's placeholder (a panel with a battle button).

#include "platform/engine/game_object.h"
#include "platform/ui/ui_types.h"

namespace Quarrystone::Drovn::Game {

struct BattlePageLayout {
    // Over the battle display (10), whose playfield takes hits over the whole screen, and under
    // the victory reward overlay (20): the menu is switched off during battles.
    int sortingOrder = 12;
    float footerHeight = 178;                                   // 1080 / 6.07
    float playerInfoHeight = 690, playerInfoInset = 30;
    float avatarSize = 180, nameFontSize = 56, smallFontSize = 40;
    float bannerHeight = 170;
    glm::vec2 kingdomAt{0, 60}, kingdomSize{900, 420};
    float kingdomNameFontSize = 60, kingdomButtonSize = 110;
    glm::vec2 kingdomBonusAt{-330, 130};   // the kingdom benefit panel's icon, on the banner
    float kingdomBonusSize = 120;
    glm::vec2 battleButtonAt{0, 230}, battleButtonSize{520, 200};
    float battleFontSize = 72;
    float chestSlotSize = 220, chestSlotSpacing = 250, chestRowY = -380;
    glm::vec2 warningSize{800, 520};
    Platform::Color background{0.16f, 0.2f, 0.3f, 1}, panel{0.1f, 0.12f, 0.18f, 0.9f},
        banner{0.35f, 0.25f, 0.45f, 1}, kingdom{0.55f, 0.4f, 0.25f, 1}, battle{0.95f, 0.7f, 0.15f, 1},
        battleIcon{0.85f, 0.2f, 0.15f, 1}, chestSlot{0.25f, 0.3f, 0.4f, 1}, text{1, 1, 1, 1},
        dim{0, 0, 0, 0.6f}, confirm{0.3f, 0.7f, 0.35f, 1}, close{0.7f, 0.25f, 0.2f, 1};
};

// Built on the root the menu makes for its battle screen. `kingdomBenefit` is the template of the
// kingdom benefit panel the page shows on its kingdom banner (a KingdomBenefitDisplay at its root;
// none: no panel).
Platform::Prefab BattlePageTemplate(BattlePageLayout layout = {}, Platform::Prefab kingdomBenefit = {});

struct RuneSelectionLayout {
    int sortingOrder = 25;
    glm::vec2 panelSize{900, 900}, buttonAt{0, -300}, buttonSize{480, 180}, closeAt{380, 380};
    float titleFontSize = 64, closeSize = 110;
    Platform::Color dim{0, 0, 0, 0.7f}, panel{0.2f, 0.15f, 0.3f, 1}, battle{0.95f, 0.7f, 0.15f, 1},
        battleIcon{0.85f, 0.2f, 0.15f, 1}, close{0.7f, 0.25f, 0.2f, 1}, text{1, 1, 1, 1};
};

// A RuneSelectionPlaceholder on its root: no runes yet, only the panel, its battle button and a
// close button.
Platform::Prefab RuneSelectionPlaceholderTemplate(RuneSelectionLayout layout = {});

}  // namespace Quarrystone::Drovn::Game
