#pragma once
// The templates of the three interface trees built of headless stand-ins, for the interface
// factory until the screens exist, and the presentation services of the menu scene.
//
//   main menu:    root HeadlessMainMenuUI; children carrying the battle page (with its replay
//                 list), the chest popup, the unlock popup, crafting, the deck builder with its
//                 two tabs, the info panel, tiers, rune selection (with its popup handler and
//                 rune info popup), challenges, the clan page (hub with its replay popup,
//                 browser, information), the victory reward screen, and the screens with a
//                 single instance: loading, login, news, options, games-service buttons,
//                 leaderboard (with its popup handler), header animations, card release,
//                 account chooser, not-enough-gems, shop, information popup (the stand-in,
//                 unless the kit brings the toolkit's own), a server button with its limiter,
//                 the sprite manager.
//   battle:       root HeadlessGameplayUI; children with its in-game object (inactive, holding
//                 the battlefield's click surface), the connection banner, the replay and the
//                 trainer controls.
//   tutorial:     root HeadlessTutorialUI with its click blocker (inactive).
//   services:     the audio manager and the battlefield loader.
//
// Each is built with the screen builder, the stand-ins' references bound as the tree is built; the
// main menu is its root and its screens' slots (presentation/main_menu.h), which a kit fills
// with the real screens where it has them.

#include <string>
#include <vector>

#include "platform/engine/game_object.h"
#include "presentation/main_menu.h"
#include "ui/toolkit/builder.h"

namespace Quarrystone::Drovn::Game {

// The main menu's root without its screens (the HeadlessMainMenuUI, the server button, the sprite
// manager), and a stand-in in every slot of its screens (the information popup's left empty when
// the kit brings the toolkit's own).
Toolkit::Node HeadlessMainMenuRoot();
MenuScreens HeadlessMenuScreens(bool infoPopupStandIn = true);
// The two assembled (MainMenuTemplate); or the root with the screens given.
Platform::Prefab HeadlessMainMenuTemplate(bool infoPopupStandIn = true);
Platform::Prefab HeadlessMainMenuTemplate(MenuScreens screens);
Platform::Prefab HeadlessGameplayTemplate();
Platform::Prefab HeadlessTutorialTemplate();
Platform::Prefab HeadlessPresentationServices();
// The names the sprite registry's card faces show, one for every card id of the name table: the
// card's localized name, or its name where the texts have none.
std::vector<std::string> CardFaceNames(Platform::Engine& engine);

}  // namespace Quarrystone::Drovn::Game
