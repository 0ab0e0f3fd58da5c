#pragma once
// The kit: every screen, overlay and visual the client's scenes hold, as the program hands them to
// the scene assembly (RegisterClientScenes, app/client_scenes.h). The assembly names no concrete
// screen and no stand-in; it creates a root object of the scene, names it, runs the kit's template
// on it and wires the interface it finds there to the scene's coordinators. The same kit runs on
// both backends.
//
// Each member is a template (Platform::Prefab: adds the thing's components and children to the
// root it is given, in the order their hooks should run). A member left empty is left out of the
// scenes, except the interface factory's three templates, which every client needs.
//
// A screen of the main menu has its slot in menuScreens (MenuScreens, presentation/main_menu.h):
// the kit builders fill every slot with its stand-in (app/headless/headless_client_kit.cpp), a
// program's kit puts the real screen's template in the slots it has
// (kit.menuScreens.shop = ShopScreen();), and the assembly builds the menu from its root and
// whatever each slot holds, the real screen or the stand-in, and hands the menu its interface.
// No screen patches another's tree.
//
// To hand in a new thing: one member below, in the block of the scene that holds it, with a
// comment naming its root object and the interface the assembly finds on it; one line in
// app/client_scenes.cpp where that scene is built (AddKitRoot); one line in each kit builder
// (today app/headless/headless_client_kit.cpp). A new screen of the main menu: one slot in
// MenuScreens and its line in MainMenuTemplate (presentation/main_menu.cpp), its stand-in in
// HeadlessMenuScreens.

#include <array>
#include <cstdint>
#include <functional>

#include "platform/engine/game_object.h"
#include "platform/engine/scenes.h"
#include "presentation/main_menu.h"

namespace Quarrystone::Drovn::Game {

struct ClientKit {
    // ----- the interface factory (UIFactory) of the menu scene: built once, on first request -----
    Platform::Prefab mainMenuUI;   // the menu's root: a MainMenuUI (an IGameUI) at it, without its screens
    MenuScreens menuScreens;       // the main menu's screens, each in its slot, built under or beside the root
    Platform::Prefab gameplayUI;   // a GameplayUI at its root; serves every battle
    Platform::Prefab tutorialUI;   // a TutorialUI at its root

    // ----- the boot scene: kept across every later load -----
    // Root "NetworkIssueDisplay": the NetworkIssueDisplay (NetworkIssueDisplay::instance) with its
    // two panels bound and hidden, over every scene. Left empty, the overlay's panels are bare
    // objects with nothing to show.
    Platform::Prefab networkIssueDisplay;

    // ----- the menu scene (offline, the boot scene): roots of their own -----
    Platform::Prefab loginUI;         // root "LoginUI": the LoginUI (LoginUI::instance)
    Platform::Prefab spriteManager;   // root "SpriteManager": the SpriteManager (SpriteManager::instance)
    Platform::Prefab loadingUI;       // root "LoadingUI": the pre-battle LoadingUI (LoadingUI::instance)
    // Root "BattleTransitionUI": the BattleTransitionUI (BattleTransitionUI::instance), the flight
    // from the battle button into the loading screen and the black fades around battles.
    Platform::Prefab battleTransition;
    Platform::Prefab infoPopup;       // root "InfoPopupUI": the InfoPopupUI (InfoPopupUI::instance), over the screens
    Platform::Prefab backButtons;     // root "BackButtonProcessor": the back key to the back stack's top action
    // Root "AudioManager": the AudioManager (AudioManager::instance) with its named clips, kept
    // across loads; made only where no manager lives yet (the boot scene, or a menu scene that
    // comes before any).
    Platform::Prefab audioManager;

    // ----- every battle scene (relay, trainer and tutorial, replay) -----
    // Roots "Camera0" and "Camera1": the DrovnCameraControl of the view of player 0 and of player
    // 1, which the scene's coordinator drives (it switches on the one of the local player).
    std::array<Platform::Prefab, 2> cameraControls;
    // Root "Battlefield": what the battle is drawn on until the battlefield scenes are loaded.
    Platform::Prefab battlefield;
    // Root "KingdomLoader": the KingdomLoader (GameCoordinator::kingdomLoader) that loads the
    // battle's kingdom scene; left empty, battles go without battlefield scenes.
    Platform::Prefab kingdomLoader;
    // Roots the coordinator's factory references point at (GameCoordinator::unitVisualizerFactory
    // and the others): left empty, the battle runs without visuals.
    Platform::Prefab unitVisualizers;         // root "UnitVisualizerFactory": an IUnitVisualizerFactory
    Platform::Prefab projectileVisualizers;   // root "ProjectileVisualizerFactory": an IProjectileVisualizerFactory
    Platform::Prefab spellVisualizers;        // root "SpellVisualizerFactory": an ISpellVisualizerFactory
    // Root "GameInputManager": the keys and game controllers as the battle's named inputs.
    Platform::Prefab gameInputManager;

    // ----- the relay battle scene -----
    Platform::Prefab relayStatus;   // root "RelayStatus": the connection status line over its panel

    // ----- the battlefield (kingdom) scenes -----
    // Fills the scene of a kingdom (KingdomId 0 to 8) at build index 5 + its number, registered
    // beside the battle scenes; a KingdomAssetTracker at one of its roots. Left empty: none.
    std::function<void(Platform::Scene&, int32_t kingdom)> kingdomScene;

    // ----- the trainer and tutorial battle scene -----
    Platform::Prefab trainerControls;   // root "TrainerControls": the TrainerControlUI

    // ----- the replay scene -----
    Platform::Prefab replayControls;     // root "ReplayControls": the ReplayControlUI

    // ----- the relay battle and replay scenes -----
    Platform::Prefab connectionBanner;   // root "ConnectionBanner": the PlayerConnectNotificationUI

    // ----- development builds only (debugtools/) -----
    // Root "DebugTools": the debug keys and the debug panel's options, made with the first menu
    // scene and kept across loads.
    Platform::Prefab debugTools;
    // Root "MockGameplayUI" of the trainer battle scene: the bare battle interface played from the
    // keyboard over the trainer battle, which binds itself to the battle once it is set up.
    Platform::Prefab mockGameplayUI;
};

}  // namespace Quarrystone::Drovn::Game
