/*
 * Plays a stored battle again by simulating it from the log's seed, profiles and turns, seen from
 * either player's side. SetupReplay stores the log per engine; the start then finds the ruleset
 * the log names, loading it if the host's differs, and InitializeGame builds the context and the
 * playback. While the battle runs, FeedTurns gives the manager the log's turns and hands out
 * connection events and emotes, and FrameSimulated ends it past the log's last frame. The class is
 * its own network messenger, hash contributor and frame observer. A start that fails goes through
 * Unavailable, which leaves the replay.
 */
#include "coordinators/game/replay_game_coordinator.h"

#include <exception>
#include <string>
#include <utility>

#include "battle/coordinators/replay_turns.h"
#include "battle/simulation/battle_setup.h"
#include "battle/simulation/game_simulation_context.h"
#include "battle/simulation/game_simulation_manager.h"
#include "battle/simulation/merged_command_queue.h"
#include "battle/simulation/turn_commands.h"
#include "coordinators/game/local_battle_host.h"
#include "coordinators/game/local_battles.h"
#include "lockstep/errors.h"
#include "platform/ui/ui_types.h"

namespace Quarrystone::Drovn::Game {

using SharedDataDefinitions::BattleLog;
using SharedDataDefinitions::BattleRuleset;
using SharedDataDefinitions::PlayerBattleRewardPayload;
using SharedDataDefinitions::PlayerConnectionEvent;
using SharedDataDefinitions::WinningPlayer;

namespace {
std::string TrueFalse(bool value) { return value ? "True" : "False"; }
}  // namespace

void ReplayGameCoordinator::SetupReplay(Platform::Engine& engine, BattleLog battleLog, int32_t playerViewpoint) {
    // Shared state hangs on the engine, not on a coordinator, so the log can be chosen before a
    // coordinator exists; a new call replaces the log and outdates pointers handed out by
    // storedLog and playerProfiles.
    Shared& state = shared(engine);
    state.battleLog = std::move(battleLog);
    // Any other number would index past the two sides.
    state.viewpointPlayerIndex = playerViewpoint == 1 ? 1 : 0;
}

const std::vector<SharedDataDefinitions::PlayerProfile>* ReplayGameCoordinator::playerProfiles(Platform::Engine& engine) {
    const Shared& state = shared(engine);
    if (!state.battleLog || !state.battleLog->header || !state.battleLog->header->players) return nullptr;
    return &*state.battleLog->header->players;
}

const BattleLog* ReplayGameCoordinator::storedLog() const {
    const Shared& state = shared(engine());
    return state.battleLog ? &*state.battleLog : nullptr;
}

std::string ReplayGameCoordinator::MatchGUID() const {
    const BattleLog* battle = storedLog();
    return battle && battle->header && battle->header->matchGUID ? *battle->header->matchGUID : std::string();
}

int32_t ReplayGameCoordinator::localPlayerIndex() const { return shared(engine()).viewpointPlayerIndex; }

// ----- the start -----

void ReplayGameCoordinator::OnStart() { StartRoutine(StartAfterAFrame()); }

Platform::Routine ReplayGameCoordinator::StartAfterAFrame() {
    co_await Platform::NextFrame();
    // From here the two indices can part: the shared one keeps the starting viewpoint, while
    // ChangeViewpointPlayer moves the current one.
    currentViewpointPlayerIndex = shared(engine()).viewpointPlayerIndex;
    ILocalBattleHost* host = LocalBattleHost(engine());
    replayRuleset = host ? host->BattleRules() : nullptr;
    const BattleLog* battle = storedLog();
    if (battle == nullptr) {
        Unavailable("There is no battle log to replay.");
        co_return;
    }
    // The simulation repeats the stored battle only under the rules it was fought with. If the
    // host holds version A and the log names A, the battle starts at once; if the log names B, B
    // is requested and the start goes on in StartAfterRulesLoaded.
    if (!replayRuleset || replayRuleset->RulesetVersion != battle->rulesetId) {
        if (host == nullptr || !battle->rulesetId) {
            Unavailable("The battle log names no ruleset that can be had.");
            co_return;
        }
        Platform::Ref<ReplayGameCoordinator> self(*this);
        host->LoadBattleRuleset(*battle->rulesetId, [self](std::optional<BattleRuleset> ruleset) {
            if (self) self->StartAfterRulesLoaded(std::move(ruleset));
        });
        co_return;
    }
    StartBattle();
}

void ReplayGameCoordinator::StartAfterRulesLoaded(std::optional<BattleRuleset> ruleset) {
    const BattleLog* battle = storedLog();
    // The stored log is looked up anew, since the pointer taken before the request may have gone
    // stale by now.
    if (!ruleset || battle == nullptr) return Unavailable("The server has no battle ruleset for the log.");
    try {
        ruleset->FillOutRuleStats();
    } catch (const std::exception& error) {
        return Unavailable(std::string("The log's battle ruleset cannot be used: ") + error.what());
    }
    replayRuleset = std::make_shared<BattleRuleset>(std::move(*ruleset));
    if (battle->rulesetId == replayRuleset->RulesetVersion) {
        StartBattle();
        return;
    }
    Unavailable("The server's battle ruleset is of another version than the log's.");
}

void ReplayGameCoordinator::Unavailable(const std::string& why) {
    Platform::Engine& eng = engine();
    eng.log().Warning(why);
    ILocalBattleHost* host = LocalBattleHost(eng);
    if (IGameCoordinatorHost* controller = Host(eng))
        if (MainMenuUI* menu = controller->MainMenu())
            menu->ShowFloatingText(host ? host->LocalizedText("ReplayUnavailable") : std::string("ReplayUnavailable"),
                                   Platform::Colors::White);
    LeaveBattle();
}

void ReplayGameCoordinator::StartBattle() {
    if (built_) return;
    // Set before the build, so a failed one is not tried again and later calls do nothing.
    built_ = true;
    InitializeGame();
}

void ReplayGameCoordinator::InitializeGame() {
    const BattleLog& battle = *storedLog();
    const int32_t viewpoint = shared(engine()).viewpointPlayerIndex;
    p0DisconnectedAtLeastOnce = p1DisconnectedAtLeastOnce = false;
    player0IsDisconnected = player1IsDisconnected = false;
    teamMaterialIndex = {0, 0};
    // The watched side gets 1 and the other 0: viewpoint 1 gives {0, 1}. The index is in range
    // because SetupReplay stores only 0 or 1.
    teamMaterialIndex[static_cast<size_t>(viewpoint)] = 1;

    try {
        // Any turn numbers: the playback places them as the replay checker does.
        SharedDataDefinitions::ValidateBattleLog(battle, SharedDataDefinitions::BattleLogTurnOrder::AsListed);
        BattleSetup setup = LocalBattles::SceneSetup(*this);
        setup.ruleset = replayRuleset;
        // Validation has to come first: the header and both profiles are read from here on without
        // a test.
        setup.boostedCard = battle.header->boostedCard;
        setup.playerProfiles = {(*battle.header->players)[0], (*battle.header->players)[1]};
        setup.networkMessenger = this;
        setup.playerCount = 2;
        // The simulation's own index stays 0 whichever side is watched; the viewpoint goes only to
        // the team materials, the forwarder and the cameras, so it does not enter the set-up.
        setup.playerIndex = 0;
        setup.randomSeed = battle.gameSeed;
        setup.matchHashContribution = this;
        gameSimulationContext = SetUpBattle(std::move(setup));
        playback.emplace(battle);
        gameSimulationContext->lockstepSimulation->AddPostFrameObserver(*this);
    } catch (const std::exception& error) {
        // A context built before the failure is dropped first, so that LeaveBattle, reached
        // through Unavailable, does not find a half-prepared battle.
        gameSimulationContext.reset();
        return Unavailable(std::string("The battle log cannot be replayed: ") + error.what());
    }
    GameSimulationContext& context = *gameSimulationContext;
    // Nothing adds to it during a replay.
    context.commandQueue = &context.Spawn<MergedCommandQueue>();
    playerCommandForwarder = &context.Spawn<NullCommandForwarder>(context, viewpoint);
    for (const auto& camera : sceneCameraControls)
        if (camera) camera->AssignPlayerIndex(viewpoint);
    BindInterfaces(false);
    LoadKingdoms();
    if (ILocalBattleHost* host = LocalBattleHost(engine())) host->SetHideHealthBars(false);
}

void ReplayGameCoordinator::BindInterfaces(bool detachFirst) {
    IGameCoordinatorHost* controller = Host(engine());
    GameplayUI* gameplay = controller ? controller->PlayerGameplayUI() : nullptr;
    if (gameplay == nullptr || !gameSimulationContext || playerCommandForwarder == nullptr) return;
    ILocalBattleHost* host = LocalBattleHost(engine());
    for (const auto& camera : sceneCameraControls) {
        if (!camera || !camera->object().ActiveInHierarchy()) continue;
        // On a change of viewpoint the interface is still tied to the earlier binding, which is
        // released before the new one is made.
        if (detachFirst) gameplay->OnContextRemoved();
        LocalBattles::BindGameplayUI(*this, *gameplay, *camera, *playerCommandForwarder, *gameSimulationContext,
                                     controller->MainMenu(), host ? host->PlayerRecord() : nullptr);
    }
}

void ReplayGameCoordinator::KingdomsLoaded() {
    try {
        GameCoordinator::KingdomsLoaded();
    } catch (const std::exception& error) {
        // A battlefield the rules cannot build (a hostile log's profiles).
        return Unavailable(std::string("The battle log's battlefield cannot be built: ") + error.what());
    }
    if (!gameSimulationContext) return;
    StartRoutine(RunGates());
    if (ReplayControlUI* controls = ReplayControlUI::instance(engine())) controls->ActivateReplayControls();
    if (IGameCoordinatorHost* controller = Host(engine()))
        if (GameplayUI* ui = controller->PlayerGameplayUI()) ui->DisableSurrenderButton();
}

Platform::Routine ReplayGameCoordinator::RunGates() {
    GameplayUI* gameplay = LocalBattles::AsGameplayUI(gameUI);
    if (gameplay != nullptr) {
        gameplay->StartGameGates();
        gameplay->UpdateManaUI();
    }
    // Real time: a paused replay still opens its gates.
    co_await Platform::WaitRealSeconds(GateSeconds);
    // The replay may have been left during the wait, and the interface may have changed, so both
    // are looked up again.
    if (!gameSimulationContext) co_return;
    if ((gameplay = LocalBattles::AsGameplayUI(gameUI)) != nullptr) gameplay->RemoveGameGates();
    // The base version opens the battle; the override above returns at once because built_ is set.
    GameCoordinator::StartBattle();
}

// ----- the turns -----

void ReplayGameCoordinator::OnFrame() {
    // The turns come first: the manager then runs all the frames the time allows.
    if (GameSimulationContext* context = gameSimulationContext.get(); context && context->score.gameRunning) FeedTurns(*context);
    try {
        GameCoordinator::OnFrame();
    } catch (const std::exception& error) {
        LocalBattles::FrameFailed(*this, error);
    }
    // Frames just run may have moved the manager on to further turns, so their events are handed
    // out in this same frame rather than the next. The running state is tested again, as the
    // battle may have ended meanwhile.
    if (GameSimulationContext* context = gameSimulationContext.get(); context && context->score.gameRunning) FeedTurns(*context);
}

void ReplayGameCoordinator::FrameSimulated() {
    // Right after the frame past the log's last: at any speed the battle ends in the frame the
    // stored battle did, with the reason its header names. The frame's hash is taken already.
    GameSimulationContext* context = gameSimulationContext.get();
    const BattleLog* battle = storedLog();
    // A battle the simulation has already ended keeps its own reason, since the log's is used only
    // while the game still runs.
    if (context == nullptr || !context->score.gameRunning || !playback || battle == nullptr ||
        !playback->PastLastFrame(context->lockstepSimulation->SimulationFrame()))
        return;
    context->EndGameSimulation(battle->header ? battle->header->completionReason
                                              : SharedDataDefinitions::BattleCompletedReason::GameComplete);
}

void ReplayGameCoordinator::FeedTurns(GameSimulationContext& context) {
    auto* manager = dynamic_cast<GameSimulationManager*>(context.simulationManager);
    if (manager == nullptr || !playback) return;
    playback->Supply(*manager);
    playback->HandEventsThrough(
        manager->LockStepTurnID(),
        [this](const PlayerConnectionEvent& event) {
            HandleConnectionEvent(event);
            return true;
        },
        [this, &context](const SharedDataDefinitions::PlayerEmoteEvent& emote) {
            context.ShowPlayerEmote(emote.playerIndex, emote.emoteIndex);
            // Showing it may have left the replay.
            return gameSimulationContext != nullptr;
        });
}

// Tracks two flags per player: the current state, and whether a disconnect ever came. A reconnect
// is announced only after an earlier disconnect, so a connect event at the very start of the log
// changes no banner. Both players' flags are kept whoever is watched, because
// ChangeViewpointPlayer rebuilds the banner from them.
void ReplayGameCoordinator::HandleConnectionEvent(const PlayerConnectionEvent& event) {
    engine().log().Info("Player event: player index " + std::to_string(event.playerIndex) + ", disconnected " +
                        TrueFalse(event.disconnect));
    PlayerConnectNotificationUI* banner = PlayerConnectNotificationUI::instance(engine());
    const int32_t watched = currentViewpointPlayerIndex;
    if (event.playerIndex == 0) {
        if (event.disconnect) {
            player0IsDisconnected = p0DisconnectedAtLeastOnce = true;
            if (banner && watched == 1) banner->OnOpponentDisconnect();
        } else {
            player0IsDisconnected = false;
            if (banner && watched == 1 && p0DisconnectedAtLeastOnce) banner->OnOpponentReconnect();
        }
    } else if (event.playerIndex == 1) {
        if (event.disconnect) {
            player1IsDisconnected = p1DisconnectedAtLeastOnce = true;
            if (banner && watched == 0) banner->OnOpponentDisconnect();
        } else {
            player1IsDisconnected = false;
            if (banner && watched == 0 && p1DisconnectedAtLeastOnce) banner->OnOpponentReconnect();
        }
    }
}

// ----- the end, emotes, the viewpoint and leaving -----

GameplayUI* ReplayGameCoordinator::InterfaceOf(int32_t cameraIndex) const {
    if (cameraIndex < 0 || static_cast<size_t>(cameraIndex) >= sceneCameraControls.size()) return nullptr;
    const auto& camera = sceneCameraControls[static_cast<size_t>(cameraIndex)];
    return camera ? camera->gameplayUI.get() : nullptr;
}

void ReplayGameCoordinator::OnBattleCompleted() {
    GameCoordinator::OnBattleCompleted();
    GameSimulationContext* context = gameSimulationContext.get();
    if (context == nullptr) return;
    PlayerBattleRewardPayload payload;
    // Only the watched player's destruction points are filled in; a replay awards nothing, so the
    // other fields keep their defaults.
    payload.DestructionPoints = context->score.playerDestructionPoints[static_cast<size_t>(currentViewpointPlayerIndex)];
    DisplayBattleCompleted(*context, payload);
}

void ReplayGameCoordinator::DisplayBattleCompleted(GameSimulationContext& context,
                                                   const PlayerBattleRewardPayload& rewardPayload) {
    const bool won = (currentViewpointPlayerIndex == 0 && context.score.winner == WinningPlayer::Player0) ||
                     (currentViewpointPlayerIndex == 1 && context.score.winner == WinningPlayer::Player1);
    const double seconds = static_cast<double>(context.lockstepSimulation->SimulationFrame()) /
                           context.lockstepSimulation->SimulationFramesPerSecond();
    if (GameplayUI* ui = InterfaceOf(shared(engine()).viewpointPlayerIndex))
        ui->EndGame(&context, won, static_cast<float>(seconds), &rewardPayload);
}

void ReplayGameCoordinator::OnShowPlayerEmote(int32_t playerIndex, int32_t emoteIndex) {
    GameCoordinator::OnShowPlayerEmote(playerIndex, emoteIndex);
    // The first argument tells the watched player's own emote from the opponent's: with player 1
    // in view, an emote by player 1 passes true.
    if (GameplayUI* ui = InterfaceOf(currentViewpointPlayerIndex))
        ui->ShowEmote(playerIndex == currentViewpointPlayerIndex, emoteIndex);
}

bool ReplayGameCoordinator::ViewpointOpponentIsDisconnected() const noexcept {
    return (currentViewpointPlayerIndex == 0 && p1DisconnectedAtLeastOnce && player1IsDisconnected) ||
           (currentViewpointPlayerIndex == 1 && p0DisconnectedAtLeastOnce && player0IsDisconnected);
}

void ReplayGameCoordinator::ChangeViewpointPlayer() {
    const int32_t from = currentViewpointPlayerIndex;
    const int32_t to = 1 - from;
    // The interface of the side being left is registered with the other side's control, from which
    // InterfaceOf reads once the index has changed.
    if (static_cast<size_t>(to) < sceneCameraControls.size() && sceneCameraControls[static_cast<size_t>(to)])
        sceneCameraControls[static_cast<size_t>(to)]->RegisterGameplayUI(InterfaceOf(from));
    currentViewpointPlayerIndex = to;
    if (playerCommandForwarder != nullptr) playerCommandForwarder->ChangePlayerIndex(to);
    for (const auto& camera : sceneCameraControls)
        if (camera) camera->AssignPlayerIndex(to);
    BindInterfaces(true);
    if (PlayerConnectNotificationUI* banner = PlayerConnectNotificationUI::instance(engine())) {
        // The banner spoke of the old opponent. If player 1 has dropped out while player 0 is
        // watched, a switch to player 1 clears the text, and it stays clear as long as player 0 is
        // connected.
        banner->ClearText();
        if (ViewpointOpponentIsDisconnected()) banner->OnOpponentDisconnect();
    }
}

void ReplayGameCoordinator::LeaveBattle() {
    Platform::Engine& eng = engine();
    // Takes back what InitializeGame and KingdomsLoaded changed outside the battle: health bars,
    // replay controls and the surrender button. Unavailable can bring control here before any of
    // that was set, so each step stands on its own and tests its object.
    if (ILocalBattleHost* host = LocalBattleHost(eng)) host->SetHideHealthBars(true);
    if (ReplayControlUI* controls = ReplayControlUI::instance(eng)) controls->DisableReplayControls();
    if (IGameCoordinatorHost* controller = Host(eng))
        if (GameplayUI* ui = controller->PlayerGameplayUI()) ui->EnableSurrenderButton();
    // Cleared before the base class leaves, so that a later change of viewpoint does not reach a
    // forwarder of the ended battle.
    playerCommandForwarder = nullptr;
    GameCoordinator::LeaveBattle();
}

uint64_t ReplayGameCoordinator::ContributeToHash(uint64_t hashValue) {
    const BattleLog* battle = storedLog();
    if (battle == nullptr || !battle->header) return hashValue;
    // Folds in the identity from the log's header, so the hashes of the replay depend on the
    // stored match's bracket and GUID; without a header the value passes through unchanged.
    return FoldMatchIdentity(battle->header->matchBracket, battle->header->matchGUID, hashValue);
}

}  // namespace Quarrystone::Drovn::Game
