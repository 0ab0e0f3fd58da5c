/*
 * Turns a ClientKit into scene builders registered by build index and fills the battle entries
 * that prepare a fight or replay before its scene is loaded. RegisterClientScenes moves the kit
 * into one shared constant object, which the registered builders hold, so a scene can be built
 * again on a later load. Each builder creates its named roots through AddKitRoot and then points
 * the scene's coordinator at what the templates added. Online, the boot scene's controller starts
 * without an interface factory; the menu scene builds the factory and a second controller, whose
 * GameMaster::OnCreate passes it on.
 */
#include "app/client_scenes.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "app/battle_entry.h"
#include "app/game_master.h"
#include "app/local_player_model.h"
#include "app/local_rules_loader.h"
#include "app/network_issue_display.h"
#include "app/relay_battle_host.h"
#include "app/splash.h"
#include "app/ui_factory.h"
#include "coordinators/game/battle_relay_game_coordinator.h"
#include "coordinators/game/engine_game_log.h"
#include "coordinators/game/local_battle_host.h"
#include "coordinators/game/replay_game_coordinator.h"
#include "coordinators/game/trainer_game_coordinator.h"
#include "presentation/battle_presentation.h"

namespace Quarrystone::Drovn::Game {
namespace {

namespace SDD = SharedDataDefinitions;

}  // namespace

// Callers may rely on the returned panel existing: it comes either from the template's own
// NetworkIssueDisplay or from the bare objects made below.
Platform::GameObject& AddSplashAndOverlay(Platform::Scene& scene, const Platform::Prefab& makeOverlay) {
    Platform::GameObject& splash = scene.CreateRoot("Splash");
    Platform::GameObject& canvas = splash.AddChild("Canvas");
    splash.Add<SplashLoadingUI>(canvas);
    Platform::GameObject& panel = splash.AddChild("Panel");
    splash.Add<SplashAnimation>(panel);
    Platform::GameObject& overlay = scene.CreateRoot("NetworkIssueDisplay");
    if (makeOverlay) {
        makeOverlay(overlay);
        // The template has to run before this lookup, because it is what adds the component. A
        // display lacking either panel counts as missing, since the function has to return the
        // waiting panel by reference.
        const NetworkIssueDisplay* display = overlay.Find<NetworkIssueDisplay>();
        if (display && display->disabler && display->waitingDisabler) return *display->waitingDisabler;
        throw std::logic_error("The kit's network-issue overlay template adds no NetworkIssueDisplay with both panels");
    }
    Platform::GameObject& issue = overlay.AddChild("Issue");
    Platform::GameObject& waiting = overlay.AddChild("Waiting");
    // Both panels are switched off before the display receives them, so the bare overlay starts
    // hidden.
    issue.SetActive(false);
    waiting.SetActive(false);
    overlay.Add<NetworkIssueDisplay>(issue, waiting);
    return waiting;
}

namespace {

using Kit = std::shared_ptr<const ClientKit>;

// A root of the scene built by the kit's template; null when the kit leaves the thing out.
Platform::GameObject* AddKitRoot(Platform::Scene& scene, std::string name, const Platform::Prefab& make) {
    // Tested before the root is created, so a thing the kit leaves out leaves no empty object in
    // the scene.
    if (!make) return nullptr;
    Platform::GameObject& root = scene.CreateRoot(std::move(name));
    make(root);
    return &root;
}

// The sound hub lives from the first scene that makes it to the end of the run: a later scene
// (the menu after a restart) finds it there and makes none.
void AddAudioManager(Platform::Engine& engine, Platform::Scene& scene, const ClientKit& kit) {
    if (AudioManager::instance(engine)) return;
    if (Platform::GameObject* audio = AddKitRoot(scene, "AudioManager", kit.audioManager)) engine.KeepAcrossLoads(*audio);
}

// The debug tools, as the sound hub: made once, kept to the end of the run.
struct KitDebugToolsMade {
    // Becomes true only when a root was really made. With an empty template it stays false, and
    // each later menu scene asks again without effect.
    bool made = false;
};
void AddDebugTools(Platform::Engine& engine, Platform::Scene& scene, const ClientKit& kit) {
    // A reference into the engine's statics, not a copy: the assignment below has to outlast this
    // scene for the next one to see it.
    bool& made = engine.Statics<KitDebugToolsMade>().made;
    if (made) return;
    if (Platform::GameObject* tools = AddKitRoot(scene, "DebugTools", kit.debugTools)) {
        engine.KeepAcrossLoads(*tools);
        made = true;
    }
}

// Shared by the offline boot scene and the online menu scene. The audio and debug roots may
// already live from an earlier scene and are then skipped; the six roots after them belong to this
// scene and are made on each load.
void AddMenuServices(Platform::Engine& engine, Platform::Scene& scene, const ClientKit& kit) {
    AddAudioManager(engine, scene, kit);
    AddDebugTools(engine, scene, kit);
    AddKitRoot(scene, "LoginUI", kit.loginUI);
    AddKitRoot(scene, "SpriteManager", kit.spriteManager);
    AddKitRoot(scene, "LoadingUI", kit.loadingUI);
    AddKitRoot(scene, "BattleTransitionUI", kit.battleTransition);
    AddKitRoot(scene, "InfoPopupUI", kit.infoPopup);
    AddKitRoot(scene, "BackButtonProcessor", kit.backButtons);
}

// The factory sits on a root of its own rather than on the controller's. When the menu's second
// GameMaster destroys its object, the factory it has just handed over is therefore untouched.
Platform::Ref<UIFactory> AddFactory(Platform::Scene& scene, const ClientKit& kit) {
    return scene.CreateRoot("UIFactory").Add<UIFactory>(MainMenuTemplate(kit.mainMenuUI, kit.menuScreens),
                                                          kit.gameplayUI, kit.tutorialUI);
}

// What every battle scene holds beside its coordinator: the battle's log, the battlefield
// tracker, the camera controls of both sides, the visualizer factories and the battlefield.
template <typename Coordinator>
Coordinator& AddBattle(Platform::Scene& scene, const ClientKit& kit) {
    // The coordinator comes first because the steps below write their results into its references.
    Coordinator& coordinator = scene.CreateRoot("GameCoordinator").Add<Coordinator>();
    Platform::GameObject& logObject = scene.CreateRoot("GameLog");
    logObject.Add<EngineGameLog>();
    coordinator.logObject = logObject;
    coordinator.kingdomAssetTracker = scene.CreateRoot("KingdomAssetTracker").Add<KingdomAssetTracker>();
    // The side number names the root, so side 1 becomes "Camera1". With both slots filled, the
    // controls are appended in player order.
    for (size_t side = 0; side < kit.cameraControls.size(); ++side) {
        Platform::GameObject* camera = AddKitRoot(scene, "Camera" + std::to_string(side), kit.cameraControls[side]);
        if (!camera) continue;
        // A template without the expected component is logged and passed over; the scene is still
        // built, with one camera control fewer.
        if (DrovnCameraControl* control = camera->Find<DrovnCameraControl>())
            coordinator.sceneCameraControls.emplace_back(*control);
        else
            coordinator.engine().log().Error("The kit's camera control template adds no DrovnCameraControl");
    }
    // These three references take the root object itself, not a component looked up on it. When
    // the template is empty the reference is simply left as it was.
    if (Platform::GameObject* units = AddKitRoot(scene, "UnitVisualizerFactory", kit.unitVisualizers))
        coordinator.unitVisualizerFactory = *units;
    if (Platform::GameObject* projectiles = AddKitRoot(scene, "ProjectileVisualizerFactory", kit.projectileVisualizers))
        coordinator.projectileVisualizerFactory = *projectiles;
    if (Platform::GameObject* spells = AddKitRoot(scene, "SpellVisualizerFactory", kit.spellVisualizers))
        coordinator.spellVisualizerFactory = *spells;
    AddKitRoot(scene, "Battlefield", kit.battlefield);
    AddKitRoot(scene, "GameInputManager", kit.gameInputManager);
    if (Platform::GameObject* loader = AddKitRoot(scene, "KingdomLoader", kit.kingdomLoader)) {
        // Unlike the visualizer roots, the loader is handed over as a component, so it has to be
        // found on the root first. If it is absent, the reference stays unset and the error is
        // logged.
        if (KingdomLoader* found = loader->Find<KingdomLoader>())
            coordinator.kingdomLoader = *found;
        else
            coordinator.engine().log().Error("The kit's kingdom loader template adds no KingdomLoader");
    }
    return coordinator;
}

}  // namespace

// Fills the trainer, tutorial and replay slots only; the relay slots are filled by
// WireRelayBattleEntries. Calling it again replaces the slots with equal ones.
void WireLocalBattleEntries(Platform::Engine& engine) {
    BattleEntryPoints& entries = BattleEntryPoints::Of(engine);
    // The lambdas keep a plain pointer to the engine. The entries themselves live in that engine's
    // statics, so both belong together.
    Platform::Engine* eng = &engine;
    entries.setupTrainerFight = [eng](SDD::PlayerProfile player, int32_t trainerIndex) {
        // A fight that cannot be set up loads no opponent: its coordinator then goes back to the menu.
        try {
            TrainerGameCoordinator::SetupTrainerFight(*eng, std::move(player), trainerIndex);
        } catch (const std::exception& error) {
            eng->log().Error(std::string("The trainer fight cannot be set up: ") + error.what());
            // Clearing the profiles also drops those of an earlier fight, which would otherwise
            // still be there when the trainer scene's coordinator looks for an opponent.
            TrainerGameCoordinator::shared(*eng).trainerPlayerProfiles = {};
        }
    };
    entries.setupTutorialFight = [eng](SDD::PlayerProfile player, int32_t tutorialIndex) {
        try {
            TrainerGameCoordinator::SetupTutorialFight(*eng, std::move(player), tutorialIndex);
        } catch (const std::exception& error) {
            eng->log().Error(std::string("The tutorial fight cannot be set up: ") + error.what());
            TrainerGameCoordinator::shared(*eng).trainerPlayerProfiles = {};
        }
    };
    entries.trainerPlayerProfiles = [eng] {
        std::vector<SDD::PlayerProfile> profiles;
        // Unset profiles are skipped, so the list can be shorter than the number of sides, down to
        // empty after a failed set-up.
        for (const auto& profile : TrainerGameCoordinator::playerProfiles(*eng))
            if (profile) profiles.push_back(*profile);
        return profiles;
    };
    entries.setupReplay = [eng](SDD::BattleLog battleLog, int32_t viewpointPlayerIndex) {
        ReplayGameCoordinator::SetupReplay(*eng, std::move(battleLog), viewpointPlayerIndex);
    };
    entries.replayPlayerProfiles = [eng] {
        // The pointer is null when there are no profiles to give; the caller then gets an empty
        // list, the same answer an unfilled slot stands for.
        const std::vector<SDD::PlayerProfile>* profiles = ReplayGameCoordinator::playerProfiles(*eng);
        return profiles ? *profiles : std::vector<SDD::PlayerProfile>{};
    };
}

namespace {

// The kingdom scenes, at build index 5 + kingdom number, for every kingdom there is.
void RegisterKingdomScenes(Platform::Engine& engine, const Kit& kit) {
    if (!kit->kingdomScene) return;
    Platform::Scenes& scenes = engine.scenes();
    // MAX is the exclusive end of the range. Kingdom 3, for example, is registered at 5 + 3 = 8
    // under the name "Kingdom3".
    for (int32_t kingdom = 0; kingdom < static_cast<int32_t>(SDD::KingdomId::MAX); ++kingdom)
        scenes.Register(KingdomSceneIndexBase + kingdom, "Kingdom" + std::to_string(kingdom),
                        [kit, kingdom](Platform::Scene& scene) { kit->kingdomScene(scene, kingdom); });
}

// The battle scenes 2 to 4, the kingdom scenes and the battle entries.
void RegisterKitBattleScenes(Platform::Engine& engine, const Kit& kit) {
    // Each builder captures the shared pointer by value, which keeps the kit alive after
    // registration has returned and for every later load of that scene.
    Platform::Scenes& scenes = engine.scenes();
    scenes.Register(RelayBattleSceneIndex, "BattleRelay",
                    [kit](Platform::Scene& scene) {
                        AddBattle<BattleRelayGameCoordinator>(scene, *kit);
                        AddKitRoot(scene, "RelayStatus", kit->relayStatus);
                        AddKitRoot(scene, "ConnectionBanner", kit->connectionBanner);
                    });
    scenes.Register(TrainerSceneIndex, "TrainerBattle", [kit](Platform::Scene& scene) {
        AddBattle<TrainerGameCoordinator>(scene, *kit);
        AddKitRoot(scene, "TrainerControls", kit->trainerControls);
        AddKitRoot(scene, "MockGameplayUI", kit->mockGameplayUI);
    });
    scenes.Register(ReplaySceneIndex, "Replay", [kit](Platform::Scene& scene) {
        AddBattle<ReplayGameCoordinator>(scene, *kit);
        AddKitRoot(scene, "ReplayControls", kit->replayControls);
        AddKitRoot(scene, "ConnectionBanner", kit->connectionBanner);
    });
    RegisterKingdomScenes(engine, kit);
    WireLocalBattleEntries(engine);
    WireRelayBattleEntries(engine);
}

}  // namespace

void RegisterClientScenes(Platform::Engine& engine, const ClientSceneOptions& options, ClientKit clientKit) {
    Platform::Scenes& scenes = engine.scenes();
    // The kit is moved once and then only shared as a constant, so no builder can change a
    // template under another.
    const Kit kit = std::make_shared<const ClientKit>(std::move(clientKit));
    if (options.offline) {
        // The options are captured by copy: the builder runs when the scene is loaded, when the
        // caller's object may be gone.
        scenes.Register(BootSceneIndex, "Boot", [eng = &engine, options, kit](Platform::Scene& scene) {
            AddSplashAndOverlay(scene, kit->networkIssueDisplay);
            AddMenuServices(*eng, scene, *kit);
            // GameMaster::OfflineStart finds this loader through LocalRulesLoader::instance;
            // without it an offline start logs an error and gets no rules.
            auto& local = scene.CreateRoot("LocalRules").Add<LocalRulesLoader>();
            local.localMetaRulesJson = options.localMetaRulesJson;
            local.localBattleRulesJson = options.localBattleRulesJson;
            local.localChallengeRulesJson = options.localChallengeRulesJson;
            Platform::GameObject& root = scene.CreateRoot("GameMaster");
            auto& provider = root.Add<DemoPlayerModelProvider>();
            auto& coordinator = root.Add<LocalPlayerModelCoordinator>();
            coordinator.playerId = options.playerId;
            coordinator.playerModelProvider = provider;
            // Set before the controller is added, because GameMaster::OnCreate may read the
            // coordinator's uiFactory to pass it to a controller that is already live.
            coordinator.uiFactory = AddFactory(scene, *kit);
            root.Add<GameMaster>(coordinator, true);
        });
    } else {
        // Audio and debug tools are made here and kept across loads, so AddMenuServices finds them
        // present when the menu scene follows.
        scenes.Register(BootSceneIndex, "Boot", [eng = &engine, kit](Platform::Scene& scene) {
            AddSplashAndOverlay(scene, kit->networkIssueDisplay);
            AddAudioManager(*eng, scene, *kit);
            AddDebugTools(*eng, scene, *kit);
            Platform::GameObject& root = scene.CreateRoot("GameMaster");
            root.Add<GameMaster>(root.Add<PlayerModelCoordinator>(), false);
        });
        scenes.Register(MenuSceneIndex, "Menu", [eng = &engine, kit](Platform::Scene& scene) {
            AddMenuServices(*eng, scene, *kit);
            Platform::GameObject& root = scene.CreateRoot("GameMaster");
            auto& coordinator = root.Add<PlayerModelCoordinator>();
            coordinator.uiFactory = AddFactory(scene, *kit);
            // While the boot scene's controller lives, this one only delivers the factory and then
            // destroys its own object, together with the coordinator beside it.
            root.Add<GameMaster>(coordinator, false);
        });
    }
    RegisterKitBattleScenes(engine, kit);
}

// Scenes 0 and 1 are left to the caller; the kit's menu members, such as the login screen, go
// unused on this path.
void RegisterBattleScenes(Platform::Engine& engine, ClientKit kit) {
    RegisterKitBattleScenes(engine, std::make_shared<const ClientKit>(std::move(kit)));
}

}  // namespace Quarrystone::Drovn::Game
