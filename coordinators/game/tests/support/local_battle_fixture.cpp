#include "coordinators/game/tests/support/local_battle_fixture.h"

#include <utility>

#include "battle/simulation/game_simulation_context.h"
#include "battle/simulation/tests/support/battle_setup_support.h"
#include "coordinators/game/engine_game_log.h"
#include "presentation/battle_presentation.h"
#include "presentation/call_log.h"

namespace Quarrystone::Drovn::Game::Testing {

namespace SDD = SharedDataDefinitions;

TestBattleHost::TestBattleHost(Platform::Engine& engine) : engine_(engine) {}

void TestBattleHost::GoBackToMenuScene() { CallLog::Of(engine_).Add("GameMaster.GoBackToMenuScene()"); }

void TestBattleHost::SetHideHealthBars(bool hide) {
    CallLog::Of(engine_).Add(std::string("GameMaster.hideHealthBars = ") + (hide ? "true" : "false"));
}

void TestBattleHost::LoadBattleRuleset(const std::string& rulesetVersion,
                                       std::function<void(std::optional<SDD::BattleRuleset>)> loaded) {
    CallLog::Of(engine_).Add("GameMaster.LoadBattleRuleset(\"" + rulesetVersion + "\")");
    pendingVersion = rulesetVersion;
    pendingRuleset = std::move(loaded);
}

void TestBattleHost::UpdateTutorial(SDD::Tutorial current, int32_t completedActions) {
    CallLog::Of(engine_).Add("GameMaster.UpdateTutorial(" + std::to_string(static_cast<int32_t>(current)) + ", " +
                             std::to_string(completedActions) + ")");
}

SDD::MetaRuleset TestMetaRules() {
    SDD::MetaRuleset meta;
    const auto profiles = BundledProfiles();
    meta.TrainerProfiles = std::vector<SDD::PlayerProfile>{profiles[1]};
    // The second tutorial's opponent always has the spell 83 at hand: its deck holds it (the
    // fixture's rules make it a copy of the card it replaces).
    SDD::PlayerProfile second = profiles[1];
    (*second.ActiveDeck->SpellCards)[2].CardId = TutorialSpell;
    (*second.ActiveDeck->TroopCards)[0].CardId = TutorialTroopCard;
    meta.TutorialProfiles = std::vector<SDD::PlayerProfile>{profiles[1], second};
    meta.TierRules = std::vector<int32_t>{0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100};
    meta.TierLossThreshold = 0;
    return meta;
}

LocalBattleTest::LocalBattleTest() : eng({.frameSeconds = 0.05f, .seed = 7}) {
    host.rules = BundledRuleset();
    // The spell the second tutorial's script plays, as a copy of the card it replaces.
    const int32_t replaced = (*BundledProfiles()[1].ActiveDeck->SpellCards)[2].CardId;
    SDD::CardRule tutorialSpell = *host.rules->GetCardRule(replaced);
    tutorialSpell.CardId = TutorialSpell;
    host.rules->Cards->push_back(std::move(tutorialSpell));
    // And the troop whose life the second tutorial halves (unit 55), as a copy of the first troop.
    const int32_t troop = (*BundledProfiles()[1].ActiveDeck->TroopCards)[0].CardId;
    SDD::CardRule tutorialTroop = *host.rules->GetCardRule(troop);
    SDD::UnitRule tutorialUnit = *host.rules->GetUnitRule(tutorialTroop.SpawnsUnit);
    tutorialTroop.CardId = TutorialTroopCard;
    tutorialTroop.SpawnsUnit = tutorialUnit.UnitId = TutorialUnit;
    host.rules->Cards->push_back(std::move(tutorialTroop));
    host.rules->Units->push_back(std::move(tutorialUnit));
    host.meta = TestMetaRules();
    host.player.emplace();
    GameCoordinator::Host(engine()) = &host;
    LocalBattleHost(engine()) = &host;

    // What every battle scene here holds besides its coordinator.
    auto common = [this](Platform::Scene& scene, GameCoordinator& coordinator) {
        Platform::GameObject& logObject = scene.CreateRoot("GameLog");
        logObject.Add<EngineGameLog>();
        coordinator.logObject = logObject;
        coordinator.kingdomAssetTracker = scene.CreateRoot("KingdomAssetTracker").Add<KingdomAssetTracker>();
        HeadlessMainMenuUI& menu = scene.CreateRoot("MainMenu").Add<HeadlessMainMenuUI>();
        menu.victoryRewardUI = scene.CreateRoot("VictoryReward").Add<HeadlessVictoryRewardUI>();
        host.menu = menu;
        host.gameplay = scene.CreateRoot("GameplayUI").Add<HeadlessGameplayUI>();
        cameras.clear();
        for (int i = 0; i < cameraCount; ++i)
            cameras.emplace_back(scene.CreateRoot("Camera" + std::to_string(i)).Add<HeadlessDrovnCameraControl>());
    };
    eng.scenes().Register(TrainerScene, "TrainerBattle", [this, common](Platform::Scene& scene) {
        TrainerGameCoordinator& made = scene.CreateRoot("GameCoordinator").Add<TrainerGameCoordinator>();
        common(scene, made);
        made.sceneCameraControls = cameras;
        scene.CreateRoot("TrainerControls").Add<HeadlessTrainerControlUI>();
        if (withTutorialUI) scene.CreateRoot("TutorialUI").Add<HeadlessTutorialUI>();
        trainer = made;
    });
    eng.scenes().Register(ReplayScene, "Replay", [this, common](Platform::Scene& scene) {
        ReplayGameCoordinator& made = scene.CreateRoot("GameCoordinator").Add<ReplayGameCoordinator>();
        common(scene, made);
        made.sceneCameraControls = cameras;
        scene.CreateRoot("ReplayControls").Add<HeadlessReplayControlUI>();
        scene.CreateRoot("ConnectionBanner").Add<HeadlessPlayerConnectNotificationUI>();
        replay = made;
    });
}

LocalBattleTest::~LocalBattleTest() {
    GameCoordinator::Host(engine()) = nullptr;
    LocalBattleHost(engine()) = nullptr;
}

std::vector<std::string> LocalBattleTest::Calls(std::string_view prefix) const {
    return CallLog::Of(const_cast<Platform::HeadlessEngine&>(eng).engine()).LinesStartingWith(prefix);
}

size_t LocalBattleTest::Count(std::string_view line) const {
    return CallLog::Of(const_cast<Platform::HeadlessEngine&>(eng).engine()).Count(line);
}

bool LocalBattleTest::StartTrainer() {
    eng.Boot(TrainerScene);
    if (!trainer) return false;
    return eng.StepUntil(
        [this] { return trainer && trainer->gameSimulationContext && trainer->gameSimulationContext->gameRunning; },
        200);
}

void LocalBattleTest::StartReplay(SDD::BattleLog log, int32_t viewpoint, int frames) {
    ReplayGameCoordinator::SetupReplay(engine(), std::move(log), viewpoint);
    eng.Boot(ReplayScene);
    eng.Step(frames);
}

bool LocalBattleTest::RunToEnd(GameCoordinator& coordinator, int maxFrames,
                               const std::function<void(int64_t frame)>& everyFrame) {
    Platform::Ref<GameCoordinator> watched(coordinator);
    for (int i = 0; i < maxFrames; ++i) {
        if (!watched || !watched->gameSimulationContext) return false;
        if (watched->gameSimulationContext->gameComplete) return true;
        if (everyFrame) everyFrame(watched->gameSimulationContext->lockstepSimulation->SimulationFrame());
        eng.Step();
    }
    return watched && watched->gameSimulationContext && watched->gameSimulationContext->gameComplete;
}

}  // namespace Quarrystone::Drovn::Game::Testing
