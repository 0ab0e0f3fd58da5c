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
// Each is built with the screen builder, the stand-ins' references bound as the tree is built;
// the main menu's tree is also given as a node, for a user that adds to it.

#include "platform/engine/game_object.h"
#include "ui/toolkit/builder.h"

namespace Quarrystone::Drovn::Game {

// Screens of the menu a kit brings in place of their stand-ins (an empty one: the stand-in).
struct MenuScreenTemplates {
    Platform::Prefab battleScreen;    // child "BattleScreenUI": a BattleScreenUI at its root
    Platform::Prefab runeSelection;   // child "RuneSelectionUI": a RuneSelectionUI at its root
};

Toolkit::Node HeadlessMainMenuTree(bool infoPopupStandIn = true, const MenuScreenTemplates& screens = {});
Platform::Prefab HeadlessMainMenuTemplate(bool infoPopupStandIn = true);
Platform::Prefab HeadlessGameplayTemplate();
Platform::Prefab HeadlessTutorialTemplate();
Platform::Prefab HeadlessPresentationServices();

}  // namespace Quarrystone::Drovn::Game
