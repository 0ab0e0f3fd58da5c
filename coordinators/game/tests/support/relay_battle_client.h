/*
 * Plays one side of a relay battle by implementing the host interfaces itself and registering its
 * own address with the engine. What the coordinator and the requests ask for is answered from
 * plain fields that a test sets, and much of what they tell their hosts is appended to `calls` for
 * the test to read back. Enter hands over the relay token and then boots the scene, whose
 * registered builder creates the coordinator. Step advances the frames, and each frame's Net phase
 * pumps the HTTP client. AnswerBattleCalls prepares the server's profile replies beforehand, and
 * Breathe belongs between rounds of stepping and polling.
 */
#pragma once
// One headless client of a relay battle: its own engine (class-wide state lives per engine, so
// two clients share one process), the real libcurl client against the fake game server, a
// secret store in a temporary folder, and recording stand-ins for what the relay coordinator
// reaches of the application controller. The coordinator lives in the relay battle scene
// (build index 2), built without a battlefield loader or visualizer factories.
//
//     FakeGameServer server;  TestRelay relay;
//     RelayBattleClient alice(server, "alice", "T0");
//     alice.Enter(relay.Token("G"));
//     while (...) { alice.Step(); relay.Poll(); }

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "battle/simulation/tests/support/battle_setup_support.h"
#include "coordinators/game/battle_relay_game_coordinator.h"
#include "coordinators/game/engine_game_log.h"
#include "platform/backends/headless/headless_engine.h"
#include "platform/net/http_client.h"
#include "platform/prefs/secret_store.h"
#include "presentation/headless/battle_interface.h"
#include "presentation/headless/battle_presentation.h"
#include "presentation/headless/call_log.h"
#include "presentation/headless/headless_templates.h"
#include "rules/json/record.h"
#include "server/battle_requests.h"
#include "server/session_requests.h"
#include "server/tests/support/fake_game_server.h"
#include "server/tests/support/test_files.h"
#include "server/web_api_request.h"

namespace Quarrystone::Drovn::Game::Testing {

// The engine's registries, its pump list and the scene builder hold this object's address, so it
// has to stay where it was constructed for as long as its engine runs.
class RelayBattleClient final : public IRelayBattleHost,
                                public IGameCoordinatorHost,
                                public IServerCallHost,
                                public ISessionHost,
                                public IBattleRequestsHost,
                                public Platform::IFramePump {
public:
    static constexpr int RelayBattleScene = 2;

    // The default of 0.05 makes a frame 50 ms, so 20 steps are one second of engine time.
    // `profileId` is used for the folder's name and again for the player record, which is why it
    // isn't moved from.
    RelayBattleClient(FakeGameServer& server, std::string profileId, std::string sessionToken, float frameSeconds = 0.05f)
        : eng({.frameSeconds = frameSeconds}),
          folder("relay-battle-" + profileId),
          secrets(folder.path() / "secrets", eng.log()),
          http(eng.log()),
          token(std::move(sessionToken)) {
        ruleset = BundledRuleset();
        ruleset->RulesetVersion = "V";
        player.PublicProfileID = profileId;
        // Engages the optional with default statistics, so code that reads the player's Stats
        // finds a value.
        player.Stats.emplace();
        // The builder is only stored here and runs when Enter boots the scene. A test can
        // therefore still change `withCamera` and `addToScene` after construction, but not after
        // Enter.
        eng.scenes().Register(RelayBattleScene, "BattleRelay", [this](Platform::Scene& scene) {
            Platform::GameObject& logObject = scene.CreateRoot("GameLog");
            logObject.Add<EngineGameLog>();
            if (withCamera) {
                Platform::GameObject& ui = scene.CreateRoot("GameplayUI");
                gameplay = ui.Add<HeadlessGameplayUI>();
            }
            // The log object and the display are created before the coordinator, and its fields
            // are filled inside the builder, ahead of the extra step in Enter in which it starts.
            BattleRelayGameCoordinator& made = scene.CreateRoot("GameCoordinator").Add<BattleRelayGameCoordinator>();
            made.logObject = logObject;
            if (withCamera) {
                // One camera control per side, pushed in side order, so index 0 is Camera0 and
                // index 1 is Camera1.
                for (int side = 0; side < 2; ++side) {
                    Platform::GameObject& cameraObject = scene.CreateRoot("Camera" + std::to_string(side));
                    made.sceneCameraControls.emplace_back(cameraObject.Add<HeadlessDrovnCameraControl>());
                }
            }
            // Set before `addToScene` runs, so that the hook can already reach the coordinator
            // through this client as well as through its argument.
            coordinator = made;
            if (addToScene) addToScene(scene, made);
        });
        eng.engine().AddPump(Platform::FramePhase::Net, *this);
        WebAPIRequest::ConfigureServer(eng.engine(), server.Settings());
        // Services holds plain pointers to this client's members. The destructor has to clear them
        // before `http` and `secrets` are destroyed.
        WebAPIRequest::Services(eng.engine()) = {.http = &http, .host = this, .secrets = &secrets};
        Session(eng.engine()).host = this;
        BattleRequests(eng.engine()).host = this;
        BattleRelayGameCoordinator::RelayHost(eng.engine()) = this;
        GameCoordinator::Host(eng.engine()) = this;
    }

    // The order matters: the pump goes first so that no frame calls into the HTTP client any more,
    // then the client shuts down, then the services that point to it are emptied. The engine is
    // the first member and so is destroyed last, at a time when `http` and `secrets` no longer
    // exist.
    ~RelayBattleClient() override {
        eng.engine().RemovePump(*this);
        http.Shutdown();
        WebAPIRequest::Services(eng.engine()) = {};
    }

    // The join reply's token, then the relay battle scene.
    void Enter(const std::string& relayToken, bool cancelable = true, int32_t interval = 15) {
        SharedDataDefinitions::BattleTokenPayload payload;
        payload.battleToken = relayToken;
        payload.isCancelable = cancelable;
        payload.increaseRangeRequestInterval = interval;
        // Has to come before Boot: the token is kept per engine, not in a coordinator, because no
        // coordinator exists until the scene is built.
        BattleRelayGameCoordinator::RelayTokenReceived(eng.engine(), payload);
        eng.Boot(RelayBattleScene);
        eng.Step();   // the coordinator starts
    }

    void Step(int frames = 1) { eng.Step(frames); }
    // Gives null until Enter has built the scene. `state()` reads through the same reference, so
    // both are for use after Enter only.
    BattleRelayGameCoordinator* operator->() const { return coordinator.get(); }
    BattleRelayGameCoordinator::CoordinatorState state() const { return coordinator->state; }
    // Compares at position 0 only, so a prefix gathers calls whatever their arguments:
    // Count("AddG") counts both "AddGoldDiff 5" and "AddGemDiff 2", while Count("Diff") gives 0.
    int Count(std::string_view prefix) const {
        return static_cast<int>(std::count_if(calls.begin(), calls.end(),
                                              [&](const std::string& c) { return c.rfind(prefix, 0) == 0; }));
    }
    // The stand-ins' calls (the presentation's call log) that begin with `prefix`.
    std::vector<std::string> StandInCalls(std::string_view prefix) { return CallLog::Of(eng.engine()).LinesStartingWith(prefix); }
    // Unlike Count, this matches the fragment anywhere in the line, and it searches the engine's
    // log instead of `calls`.
    std::vector<std::string> LogLines(std::string_view fragment) const {
        std::vector<std::string> out;
        for (const auto& line : eng.logs().Lines())
            if (line.text.find(fragment) != std::string::npos) out.push_back(line.text);
        return out;
    }

    // ----- IRelayBattleHost -----
    const SharedDataDefinitions::BattleRuleset* CurrentBattleRuleset() const override { return ruleset.get(); }
    const SharedDataDefinitions::Player* CurrentPlayer() const override { return &player; }
    int32_t SelectedRuneId() const override { return 7; }
    bool IsReJoiningBattle() const override { return rejoining; }
    bool LatestBattleRequestIsChallenge() const override { return challenge; }
    // Sets the same flag that InFriendlyBattle returns and SetInFriendlyBattle writes. Only this
    // way of setting it leaves a line in `calls`.
    void MarkFriendlyBattle() override { friendly = true; calls.push_back("MarkFriendlyBattle"); }
    void SetHideHealthBars(bool hide) override { calls.push_back(std::string("SetHideHealthBars ") + (hide ? "true" : "false")); }
    bool NetworkIssueVisible() const override { return overlayVisible; }
    // Records changes of visibility, not requests: Show, Show, Hide leaves one "ShowNetworkIssue"
    // and one "HideNetworkIssue". A test that presets `overlayVisible` to true gets no line for
    // the first Show.
    void ShowNetworkIssue() override {
        if (!overlayVisible) calls.push_back("ShowNetworkIssue");
        overlayVisible = true;
    }
    void HideNetworkIssue() override {
        if (overlayVisible) calls.push_back("HideNetworkIssue");
        overlayVisible = false;
    }
    void AddAllCards() override { calls.push_back("AddAllCards"); }
    void GameWonThisSession() override { calls.push_back("GameWonThisSession"); }
    void ReportPlayedBattlesMilestone(std::string_view name) override { calls.push_back("Milestone " + std::string(name)); }
    bool ClanChestRunning() const override { return clanChestRunning; }
    void SendUpdateScoreMessage() override { calls.push_back("SendUpdateScoreMessage"); }

    // ----- IGameCoordinatorHost -----
    GameplayUI* PlayerGameplayUI() override { return display ? display.get() : gameplay.get(); }
    MainMenuUI* MainMenu() override { return nullptr; }
    void GoBackToMenuScene() override { calls.push_back("GoBackToMenuScene"); }

    // ----- IServerCallHost -----
    bool IsInABattle() const override {
        // Requests may ask before Enter has built the scene; without a coordinator there is no
        // battle.
        if (!coordinator) return false;
        const auto s = coordinator->state;
        // Relies on the declaration order of CoordinatorState: both ends count as in battle, and
        // so does whatever is declared between them. Moving an enumerator changes this answer.
        return s >= BattleRelayGameCoordinator::CoordinatorState::PreparingForBattle &&
               s <= BattleRelayGameCoordinator::CoordinatorState::HandlingBattleResults;
    }
    void TryARestart() override { calls.push_back("TryARestart"); }
    void ShowNativeAlert(std::string_view, std::string_view text, std::string_view, std::function<void()>) override {
        // Keeps only the text. The callback is dropped without being called, so nothing that waits
        // for the alert to be dismissed goes on.
        calls.push_back("Alert " + std::string(text));
    }
    std::string LocalizedText(std::string_view) const override { return {}; }
    void RetryClanConnectInSeconds(int) override {}
    void StartQueuedRequest() override {}
    void EndQueuedRequest() override {}

    // ----- ISessionHost -----
    std::string SessionToken() const override { return token; }
    std::string ChallengesHash() const override { return {}; }
    void GotServerPing(const SharedDataDefinitions::ServerPingPayload&) override {}
    // The received player is destroyed when the call returns; `player` keeps what the test put
    // there.
    void RefreshRemotePlayer(std::unique_ptr<SharedDataDefinitions::Player>) override { calls.push_back("RefreshRemotePlayer"); }
    int32_t PlayerLevel() const override { return 0; }
    void ActionQueueProcessed(SharedDataDefinitions::ProcessActionQueuePayload, int32_t, bool, int32_t) override {}

    // ----- IBattleRequestsHost -----
    bool InFriendlyBattle() const override { return friendly; }
    void SetInFriendlyBattle(bool value) override { friendly = value; }
    const SharedDataDefinitions::Clan* PlayerClan() const override { return nullptr; }
    // The amount is signed and becomes part of the line, so a loss of 5 reads "AddGoldDiff -5".
    void AddGoldDiff(int32_t gold) override { calls.push_back("AddGoldDiff " + std::to_string(gold)); }
    void AddGemDiff(int32_t gems) override { calls.push_back("AddGemDiff " + std::to_string(gems)); }
    void SendFriendlyBattleReplay(const std::string&, const std::vector<SharedDataDefinitions::PlayerProfile>&) override {}
    void TierChangeAnimationPending(int32_t) override {}
    void ReportAchievements(std::vector<SharedDataDefinitions::AchievementReportPayload>) override {
        // One line per call, however many achievements the call carries.
        calls.push_back("ReportAchievements");
    }

    // ----- the HTTP pump -----
    void Pump() override { http.Pump(); }

    // Declaration order is construction order: `secrets` needs the folder's path and the engine's
    // log, and `http` needs that log too. Destruction runs the other way, so the engine outlives
    // them all.
    Platform::HeadlessEngine eng;
    TempFolder folder;
    Platform::SecretStore secrets;
    Platform::HttpClient http;
    std::string token;
    std::shared_ptr<SharedDataDefinitions::BattleRuleset> ruleset;
    SharedDataDefinitions::Player player;
    // The overrides return these flags at the moment they are asked, so changing one in mid-battle
    // takes effect at the next call. `withCamera` differs: it is read once, while the scene is
    // built.
    bool rejoining = false;
    bool challenge = false;
    bool friendly = false;
    bool overlayVisible = false;
    bool clanChestRunning = false;
    bool withCamera = true;
    // What a test adds to the relay battle scene beside the coordinator (a battlefield loader, a
    // loading display, visualizer factories).
    std::function<void(Platform::Scene&, BattleRelayGameCoordinator&)> addToScene;
    // Shared by the host interfaces, so the order of the lines is the order of the calls across
    // all of them.
    std::vector<std::string> calls;
    Platform::Ref<BattleRelayGameCoordinator> coordinator;
    // Stays empty when `withCamera` is false; PlayerGameplayUI then returns null unless the test
    // supplied `display`.
    Platform::Ref<HeadlessGameplayUI> gameplay;
    // A display of the test's own in place of the stand-in (set before the battle is prepared).
    Platform::Ref<GameplayUI> display;
};

// The fake game server's answers for a relay battle between the bundled profiles.
inline void AnswerBattleCalls(FakeGameServer& server, const std::vector<std::string>& profileIds) {
    // Pairs ids and bundled profiles by position: with {"alice", "bob"}, alice gets the first
    // profile and bob the second. The profiles are served unchanged, so the id in the path isn't
    // written into them, and ids beyond the bundled profiles get no answer.
    const auto profiles = BundledProfiles();
    for (size_t i = 0; i < profileIds.size() && i < profiles.size(); ++i)
        server.Standing("getbattleprofile/" + profileIds[i], Answer::Text(Json::WriteJson(profiles[i])));
}

// Sleeps a little between rounds so that the loopback sockets and libcurl get real time.
inline void Breathe() { std::this_thread::sleep_for(std::chrono::microseconds(200)); }

}  // namespace Quarrystone::Drovn::Game::Testing
