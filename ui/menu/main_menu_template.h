#pragma once
// The main menu's root (the kit's mainMenuUI): on a 1080 × 1920 canvas of its own, the page view
// (a clipping viewport whose content holds the five pages side by side, each page on a canvas of
// its own), the footer with its five buttons and their badges, the callouts over the footer, a
// blocker, and the floating text's template; its numbers in MainMenuLayout.
//
//   MainMenuUI (MainMenu)
//     Pages (the view) / Viewport / Container / ShopPage DeckPage BattlePage ClanPage ChallengesPage
//     Footer / ShopButton DeckButton BattleButton ClanButton ChallengesButton
//              each: Highlight, Icon, Name, Pill / Label
//     ShopCallout, ClanCallout, ChallengeCallout, GenericBlocker
//
// The menu's screens come from the kit's slots (MenuScreens, presentation/main_menu.h), which the
// assembly builds as children of this root; as it is made the menu moves the five page screens
// (the slots shop, deckBuilding, battleScreen, clan, challenges) into their pages, stretched over
// them. A page whose slot is empty stays a plain panel in its colour with its title.

#include <array>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/engine/game_object.h"
#include "platform/ui/ui_types.h"
#include "ui/toolkit/builder.h"

namespace Quarrystone::Drovn::Game {

struct MainMenuLayout {
    glm::vec2 reference{1080, 1920};
    int sortingOrder = 0;
    std::array<std::string, 5> pageNames{"ShopPage", "DeckPage", "BattlePage", "ClanPage", "ChallengesPage"};
    std::array<std::string, 5> pageTitles{"Shop", "Deck", "Battle", "Clan", "Challenges"};
    std::array<Platform::Color, 5> pageColors{Platform::Color{0.75f, 0.55f, 0.15f, 1}, Platform::Color{0.2f, 0.45f, 0.75f, 1},
                                              Platform::Color{0.3f, 0.6f, 0.3f, 1}, Platform::Color{0.6f, 0.25f, 0.55f, 1},
                                              Platform::Color{0.7f, 0.3f, 0.25f, 1}};
    glm::vec2 titleAt{0, 700}, titleSize{800, 120};
    float titleFontSize = 72;

    glm::vec2 footerSize{0, 200};   // across the bottom
    Platform::Color footerColor{0.12f, 0.1f, 0.09f, 1};
    std::array<std::string, 5> buttonNames{"ShopButton", "DeckButton", "BattleButton", "ClanButton", "ChallengesButton"};
    glm::vec2 buttonSize{200, 180};
    Platform::Color buttonColor{0.3f, 0.26f, 0.22f, 1};
    Platform::Color highlightColor{1, 1, 1, 0};   // faded in when selected
    glm::vec2 iconAt{0, 20}, iconSize{100, 100};
    std::array<Platform::Color, 5> iconColors{Platform::Color{0.95f, 0.8f, 0.3f, 1}, Platform::Color{0.5f, 0.7f, 0.95f, 1},
                                              Platform::Color{0.6f, 0.9f, 0.5f, 1}, Platform::Color{0.85f, 0.5f, 0.8f, 1},
                                              Platform::Color{0.95f, 0.55f, 0.45f, 1}};
    glm::vec2 nameAt{0, 8}, nameSize{200, 40};
    float nameFontSize = 28;
    glm::vec2 pillAt{-8, -8}, pillSize{56, 56};
    Platform::Color pillColor{0.85f, 0.1f, 0.1f, 1};
    float pillFontSize = 32;

    glm::vec2 calloutSize{170, 70};
    float calloutY = 240;                       // above the footer
    std::array<float, 3> calloutX{110, 756, 972};   // shop, clan, challenges
    Platform::Color calloutColor{0.95f, 0.75f, 0.1f, 1}, calloutTextColor{0.15f, 0.1f, 0.05f, 1};
    float calloutFontSize = 30;
    Platform::Color blockerColor{0, 0, 0, 0.3f};
    int blockerSortingOrder = 90;

    // The floating text: how far it rises (units of the menu's canvas) and in how many seconds,
    // which is also the least real time between two of them.
    float floatingTextHeight = 250;
    float floatingTextSeconds = 1.5f;
    glm::vec2 floatingTextSize{900, 80};
    float floatingTextFontSize = 36;
    int floatingTextSortingOrder = 95;
};

Toolkit::Node MainMenuTree(const MainMenuLayout& layout = {});
Platform::Prefab MainMenuRoot(const MainMenuLayout& layout = {});

}  // namespace Quarrystone::Drovn::Game
