#pragma once
// The battle page's template (a BattlePage on its root, on a 1080 × 1920 canvas of its own, in
// placeholder art) and the rune selection screen's placeholder (a panel with a battle button).

#include <functional>
#include <string>

#include "platform/engine/game_object.h"
#include "platform/ui/layout.h"
#include "platform/ui/ui_types.h"
#include "presentation/main_menu.h"
#include "ui/toolkit/builder.h"

namespace Quarrystone::Drovn::Game {

struct BattlePageLayout {
    // Over the battle display (10), whose playfield takes hits over the whole screen, and under
    // the victory reward overlay (20): the menu is switched off during battles.
    int sortingOrder = 12;
    glm::vec2 bodySize{0, 1742};   // as wide as the screen, over the 178 high footer (1080 / 6.07)
    // Bands across the body from its top: the player's block, the banners under it.
    float playerInfoHeight = 690, playerInfoInset = 30;
    float bannerHeight = 170;
    float avatarSize = 180, nameFontSize = 56, smallFontSize = 40;
    glm::vec2 clanAt{-140, 120}, clanSize{70, 70}, clanIconSize{50, 50};   // the player's clan badge
    // From the top of the 1742 high body: the popup openers' row at 180 (below the header bar and
    // its notice strip), the player's block to 690, the banner band to 860, the kingdom 877 to
    // 1147, the champion row 1170 to 1260, the chest row 1265 to 1465, the battle button's row from
    // 1492. On screens over 1920 pixels the kingdom and the battle button grow by 1.1 about their
    // pivots and still clear their neighbours.
    glm::vec2 kingdomAt{0, -141}, kingdomSize{900, 270};
    float kingdomNameFontSize = 60, kingdomButtonSize = 110, kingdomButtonY = -30;
    glm::vec2 kingdomBonusAt{-270, 70};   // the kingdom benefit panel's icon, clear of the arrows
    float kingdomBonusSize = 120;
    glm::vec2 battleButtonAt{0, 50}, battleButtonSize{520, 200};
    float battleFontSize = 72;
    float chestSlotSize = 200, chestSlotSpacing = 250, chestRowY = -494, slotFontSize = 30;
    glm::vec2 championAt{0, -344}, championSize{900, 90}, gaugeAt{-60, 0}, gaugeSize{520, 36}, countdownSize{220, 36};
    float crownSize = 60;
    glm::vec2 freeChestAt{430, 160};
    float freeChestSize = 100;
    glm::vec2 warningSize{800, 520};
    glm::vec2 newsButtonAt{400, 20}, newsButtonSize{180, 80}, newsBadgeAt{80, 30};
    float newsBadgeSize = 30;
    // The openers' row from the top: the own profile left, the leaderboard and the options (with
    // its badge) right.
    glm::vec2 profileButtonAt{-400, -180}, profileButtonSize{170, 110};
    glm::vec2 leaderboardAt{260, -180}, leaderboardSize{110, 110};
    glm::vec2 optionsButtonAt{400, -180}, optionsBadgeAt{40, 40};
    float optionsButtonSize = 110, optionsBadgeSize = 40;
    // The card-of-the-day tile and the rune button, left and right of the battle button.
    glm::vec2 cotdAt{-390, 50}, cotdSize{150, 200}, runeButtonAt{390, 75}, runeButtonSize{150, 150};
    Platform::Padding cotdArtInsets{10, 10, 10, 40};
    glm::vec2 cotdRarityAt{50, -75}, cotdRaritySize{40, 40}, cotdBonusAt{-20, -75}, cotdBonusSize{100, 40};
    Platform::Color cotdBorder{0.85f, 0.7f, 0.35f, 1}, cotdArt{0.35f, 0.5f, 0.85f, 1}, cotdPlaceholder{0.3f, 0.3f, 0.35f, 1},
        runeButton{0.45f, 0.3f, 0.75f, 1};
    Platform::Color background{0.16f, 0.2f, 0.3f, 1}, panel{0.1f, 0.12f, 0.18f, 0.9f},
        banner{0.35f, 0.25f, 0.45f, 1}, kingdom{0.55f, 0.4f, 0.25f, 1}, battle{0.95f, 0.7f, 0.15f, 1},
        battleIcon{0.85f, 0.2f, 0.15f, 1}, chestSlot{0.25f, 0.3f, 0.4f, 1}, text{1, 1, 1, 1},
        dim{0, 0, 0, 0.6f}, confirm{0.3f, 0.7f, 0.35f, 1}, close{0.7f, 0.25f, 0.2f, 1},
        shield{0.3f, 0.55f, 0.95f, 1}, gaugeBack{0.05f, 0.06f, 0.1f, 1}, gaugeFill{0.95f, 0.55f, 0.15f, 1},
        news{0.25f, 0.45f, 0.75f, 1}, badge{0.9f, 0.15f, 0.1f, 1}, leaderboard{0.85f, 0.65f, 0.2f, 1};
    // The tier line's button (the tier list), clear over the line, left of the news button.
    glm::vec2 tierButtonAt{150, 20}, tierButtonSize{280, 60};
};

// One chest slot's description by its name and index: a ChestUnlockUI on its root, its chestParent
// and chestUI bound, without placement or graphic on the root (the page places the slot, gives it
// its background and button and binds it to BattleScreenUI::chests).
using ChestSlotDescription = std::function<Toolkit::Node(std::string name, int slot)>;

// Built on the root the menu makes for its battle screen. `kingdomBenefit` is the template of the
// kingdom benefit panel the page shows on its kingdom banner (a KingdomBenefitDisplay at its root;
// none: no panel). `chestSlot` describes the chest slots, the shop's as the kit hands it in (none: the
// page has no chest slots).
Platform::Prefab BattlePageTemplate(BattlePageLayout layout = {}, Platform::Prefab kingdomBenefit = {},
                                    ChestSlotDescription chestSlot = {});

}  // namespace Quarrystone::Drovn::Game
