/*
 * Boots a trainer battle or a replay on a headless engine and gives the tests the means to step it
 * and read back what it did. The battle host writes its calls as text into the engine's call log,
 * which the tests then search. The constructor prepares rules, host pointers and two scene
 * builders; the builders run only at boot, so hooks and settings changed before StartTrainer or
 * StartReplay still take effect. A separate path fetches a battle log through a fake server on an
 * engine of its own, apart from the fixture's.
 */
#include "coordinators/game/tests/support/local_battle_fixture.h"

#include <chrono>
#include <thread>
#include <utility>

#include "battle/simulation/game_simulation_context.h"
#include "battle/simulation/tests/support/battle_setup_support.h"
#include "coordinators/game/engine_game_log.h"
#include "platform/backends/headless/testing/run_until.h"
#include "presentation/headless/battle_interface.h"
#include "presentation/headless/battle_presentation.h"
#include "presentation/headless/call_log.h"
#include "presentation/headless/main_menu.h"
#include "presentation/headless/tutorial.h"
#include "server/replay_requests.h"
#include "server/web_api_request.h"

namespace Quarrystone::Drovn::Game::Testing {

namespace SDD = SharedDataDefinitions;

TestBattleHost::TestBattleHost(Platform::Engine& engine) : engine_(engine) {}

void TestBattleHost::GoBackToMenuScene() { CallLog::Of(engine_).Add("GameMaster.GoBackToMenuScene()"); }

void TestBattleHost::SetHideHealthBars(bool hide) {
    CallLog::Of(engine_).Add(std::string("GameMaster.hideHealthBars = ") + (hide ? "true" : "false"));
}

// Answers nothing by itself: the callback is kept until the test calls pendingRuleset with a
// ruleset or with none, so the coordinator can be observed while it waits. A second request
// replaces the first callback.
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

// Turn numbers go in as given, neither sorted nor merged, so {2, 2} makes two entries numbered 2.
// An empty argument leaves a list that is present but has no entries.
SDD::BattleLog LogWithTurns(const std::vector<std::pair<int32_t, std::vector<SDD::GameAction>>>& turns, uint32_t seed) {
    SDD::BattleLog log;
    log.header.emplace();
    log.header->matchBracket = "bracket";
    log.header->matchGUID = "6f9619ff-8b86-d011-b42d-00c04fc964ff";
    const auto profiles = BundledProfiles();
    log.header->players = std::vector<SDD::PlayerProfile>{profiles[0], profiles[1]};
    log.rulesetId = BundledRuleset()->RulesetVersion;
    log.gameSeed = seed;
    // Far beyond the few thousand frames the tests run, so a battle ends by its own actions unless
    // a test lowers this.
    log.lastSimulationFrame = 100000;
    log.lockstepFrameActions.emplace();
    for (const auto& [turn, actions] : turns) log.lockstepFrameActions->push_back({turn, actions});
    return log;
}

SDD::GameAction SurrenderOf(int32_t player) {
    SDD::GameAction action;
    action.playerId = player;
    action.actionType = SDD::ActionType::Surrender;
    // Gives the two sides different ids: 2 for player 0, 3 for player 1.
    action.actionId = 2 + player;
    return action;
}

namespace {

class RecordingNotice final : public IReplayNotice {
public:
    // The text is copied, since a string_view need not outlive the call.
    void ShowFloatingText(std::string_view text) override { texts.emplace_back(text); }
    std::vector<std::string> texts;
};

// The controller as the server calls see it: out of battle, every text its key.
class QuietCallHost final : public IServerCallHost {
public:
    bool IsInABattle() const override { return false; }
    void TryARestart() override { ADD_FAILURE() << "a replay fetch restarted the application"; }
    void ShowNativeAlert(std::string_view, std::string_view, std::string_view, std::function<void()>) override {}
    std::string LocalizedText(std::string_view) const override { return {}; }
    void RetryClanConnectInSeconds(int) override {}
    void StartQueuedRequest() override {}
    void EndQueuedRequest() override {}
};

// Lets the engine's frame loop drive the HTTP client. It holds a reference, so it has to be
// removed from the engine before the client goes away.
class ClientPump final : public Platform::IFramePump {
public:
    explicit ClientPump(Platform::HttpClient& client) : client_(client) {}
    void Pump() override { client_.Pump(); }

private:
    Platform::HttpClient& client_;
};

}  // namespace

// Returns with log unset when no battle log came back; the caller then looks at floatingTexts for
// the reason. Engine, server and client are local to the call, so successive fetches share none of
// them.
FetchedLog FetchLogFromServer(const std::string& matchGUID, const std::string& body) {
    Platform::HeadlessEngine fetching;
    fetching.scenes().Register(0, "Boot", [](Platform::Scene&) {});
    fetching.Boot(0);
    FakeGameServer server;
    // The path has to match the client's request exactly, version included, for the body to be
    // served.
    server.Standing("getbattlelogwithversion/" + matchGUID + "/1.15.76", Answer::Text(body));
    Platform::HttpClient http{fetching.log()};
    ClientPump pump{http};
    fetching.engine().AddPump(Platform::FramePhase::Net, pump);
    EXPECT_TRUE(WebAPIRequest::ConfigureServer(fetching.engine(), server.Settings()));
    QuietCallHost host;
    WebAPIRequest::Services(fetching.engine()).http = &http;
    WebAPIRequest::Services(fetching.engine()).host = &host;
    RecordingNotice notice;
    ReplayNotice(fetching.engine()) = &notice;

    FetchedLog fetched;
    bool answered = false;
    auto request = std::make_shared<FetchBattleLog>(fetching.engine());
    // The callback writes to locals by reference, which holds because the wait below finishes
    // within this function. Either the log or a floating text ends that wait, so a refused log
    // doesn't use up the whole frame limit.
    request->Send(matchGUID, [&](SDD::BattleLog log) {
        fetched.log = std::move(log);
        answered = true;
    });
    // The caller reads what came back (or that nothing did).
    (void)Platform::Testing::RunUntil(fetching, [&] { return answered || !notice.texts.empty(); });
    fetched.floatingTexts = notice.texts;
    fetched.requests = server.Requests();
    // The pump comes out first, so that no frame can drive a client that has been shut down.
    fetching.engine().RemovePump(pump);
    http.Shutdown();
    // The client and the host are declared after the engine and so are destroyed before it;
    // clearing the services leaves no pointers to them.
    WebAPIRequest::Services(fetching.engine()) = {};
    return fetched;
}

// The deck positions changed here, spell 2 and troop 0 of the second profile, have to stay the
// same as those the fixture's constructor copies its rules from.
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

// A step of 0.05 s is one simulation frame at normal speed (20 per second), so frame limits in
// tests convert directly: 200 steps are 10 s.
LocalBattleTest::LocalBattleTest() : eng({.frameSeconds = 0.05f, .seed = 7}) {
    host.rules = BundledRuleset();
    // The spell the second tutorial's script plays, as a copy of the card it replaces.
    const int32_t replaced = (*BundledProfiles()[1].ActiveDeck->SpellCards)[2].CardId;
    // Taken as a value, not a reference, because the push_back below may move the list's elements.
    // The bundled rules must contain the card, as the lookup isn't checked.
    SDD::CardRule tutorialSpell = *host.rules->GetCardRule(replaced);
    tutorialSpell.CardId = TutorialSpell;
    host.rules->Cards->push_back(std::move(tutorialSpell));
    // And the troop whose life the second tutorial halves (unit 55), as a copy of the first troop.
    const int32_t troop = (*BundledProfiles()[1].ActiveDeck->TroopCards)[0].CardId;
    SDD::CardRule tutorialTroop = *host.rules->GetCardRule(troop);
    SDD::UnitRule tutorialUnit = *host.rules->GetUnitRule(tutorialTroop.SpawnsUnit);
    tutorialTroop.CardId = TutorialTroopCard;
    // Sets the unit's new id and points the card at it in one go. This has to follow the unit
    // lookup, which needs the card's old SpawnsUnit.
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
        // A test may boot a scene several times; without this, cameras of the previous scene would
        // stay in the list.
        cameras.clear();
        if (addVisuals) {
            // The hook fills the camera list itself, so cameraCount has no effect here.
            addVisuals(scene, coordinator, cameras);
            return;
        }
        for (int i = 0; i < cameraCount; ++i)
            cameras.emplace_back(scene.CreateRoot("Camera" + std::to_string(i)).Add<HeadlessDrovnCameraControl>());
    };
    // The builder holds its own copy of common, which is local to this constructor, and reads
    // cameraCount at boot, so a derived fixture can still set it in its constructor.
    eng.scenes().Register(TrainerScene, "TrainerBattle", [this, common](Platform::Scene& scene) {
        TrainerGameCoordinator& made = scene.CreateRoot("GameCoordinator").Add<TrainerGameCoordinator>();
        common(scene, made);
        // Has to come after common, which fills the list.
        made.sceneCameraControls = cameras;
        if (addControls) addControls(scene);
        else scene.CreateRoot("TrainerControls").Add<HeadlessTrainerControlUI>();
        if (withTutorialUI) scene.CreateRoot("TutorialUI").Add<HeadlessTutorialUI>();
        trainer = made;
    });
    eng.scenes().Register(ReplayScene, "Replay", [this, common](Platform::Scene& scene) {
        ReplayGameCoordinator& made = scene.CreateRoot("GameCoordinator").Add<ReplayGameCoordinator>();
        common(scene, made);
        made.sceneCameraControls = cameras;
        if (addControls) {
            addControls(scene);
        } else {
            scene.CreateRoot("ReplayControls").Add<HeadlessReplayControlUI>();
            scene.CreateRoot("ConnectionBanner").Add<HeadlessPlayerConnectNotificationUI>();
        }
        replay = made;
    });
}

// Clears both host pointers while the engine and the host still exist, since the host is a member
// of this fixture.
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

// The trainer fight must have been set up before. False means that the scene made no coordinator
// or that the battle wasn't running within 200 steps.
bool LocalBattleTest::StartTrainer() {
    eng.Boot(TrainerScene);
    if (!trainer) return false;
    return eng.StepUntil(
        [this] { return trainer && trainer->gameSimulationContext && trainer->gameSimulationContext->score.gameRunning; },
        200);
}

void LocalBattleTest::StartReplay(SDD::BattleLog log, int32_t viewpoint, int frames) {
    // Comes before the boot because the boot creates the coordinator that plays this log.
    ReplayGameCoordinator::SetupReplay(engine(), std::move(log), viewpoint);
    eng.Boot(ReplayScene);
    eng.Step(frames);
}

// Returns true once the battle is complete, false if the coordinator or its context disappears or
// maxFrames runs out.
bool LocalBattleTest::RunToEnd(GameCoordinator& coordinator, int maxFrames,
                               const std::function<void(int64_t frame)>& everyFrame) {
    Platform::Ref<GameCoordinator> watched(coordinator);
    for (int i = 0; i < maxFrames; ++i) {
        if (!watched || !watched->gameSimulationContext) return false;
        if (watched->gameSimulationContext->score.gameComplete) return true;
        // Called before the step, so a command given here is in place when that step runs. The
        // number is the simulation's, not the loop's: it repeats while the battle is paused and
        // can skip values at higher speed, so a test for one exact frame suits normal speed.
        if (everyFrame) everyFrame(watched->gameSimulationContext->lockstepSimulation->SimulationFrame());
        eng.Step();
    }
    // Catches a battle completed by the very last step: with maxFrames 1, the loop ends before it
    // could look again.
    return watched && watched->gameSimulationContext && watched->gameSimulationContext->score.gameComplete;
}

}  // namespace Quarrystone::Drovn::Game::Testing
