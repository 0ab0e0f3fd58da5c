/*
 * Builds and runs a battle against a computer opponent in two stages that meet in engine-wide
 * state. The static set-up calls write both profiles and the kind of bot there; later the scene's
 * coordinator reads them, opens a battle log, builds the simulation and starts the gates once the
 * kingdoms are loaded. From then on the frame step takes the commands of both sides from one
 * merged queue, logs them and hands them to the simulation manager turn by turn. The bot, the
 * forwarders and the queue belong to the simulation context, so the raw pointers to them have to
 * be cleared whenever that context goes.
 */
#include "coordinators/game/trainer_game_coordinator.h"

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

#include "battle/coordinators/replay_turns.h"
#include "battle/simulation/bots/bot_smarty_pants.h"
#include "battle/simulation/bots/tutorial_bot.h"
#include "battle/simulation/game_simulation_context.h"
#include "coordinators/game/local_battle_host.h"
#include "coordinators/game/local_battles.h"
#include "lockstep/errors.h"
#include "presentation/tutorial.h"
#include "rules/player_progress.h"

namespace Quarrystone::Drovn::Game {

using SharedDataDefinitions::BattleCompletedReason;
using SharedDataDefinitions::BattleHeader;
using SharedDataDefinitions::BattleLog;
using SharedDataDefinitions::LockstepFrameActions;
using SharedDataDefinitions::PlayerBattleRewardPayload;
using SharedDataDefinitions::PlayerProfile;
using SharedDataDefinitions::PublicCard;
using SharedDataDefinitions::Tutorial;
using SharedDataDefinitions::WinningPlayer;

namespace {

constexpr int32_t kHighestCardLevel = 19;
constexpr int32_t kHighestPlayerLevel = 19;
// The level offset of the opponent by the player's tier (capped at 8): no offset at any tier.
constexpr std::array<int32_t, 9> kTrainerLevelOffsetByTier{};

// Covers a missing host and a host without rules with the same exception, so callers use the
// result without a null test. The reference points at the host's own rules: callers copy a profile
// out before they change it.
const SharedDataDefinitions::MetaRuleset& RequireMetaRules(Platform::Engine& engine) {
    ILocalBattleHost* host = LocalBattleHost(engine);
    const SharedDataDefinitions::MetaRuleset* rules = host ? host->MetaRules() : nullptr;
    if (rules == nullptr) throw InvalidOperationException("There are no meta rules to set up a computer opponent from.");
    return *rules;
}

// A missing list, a negative index and an index past the end all raise the same exception. With
// two profiles, 0 and 1 are accepted and 2 throws. The text in what only goes into the message.
const PlayerProfile& ProfileAt(const std::optional<std::vector<PlayerProfile>>& profiles, int32_t index,
                               const char* what) {
    if (!profiles || index < 0 || static_cast<size_t>(index) >= profiles->size())
        throw ArgumentOutOfRangeException(std::string("The meta rules have no ") + what + " " + std::to_string(index) + ".");
    return (*profiles)[static_cast<size_t>(index)];
}

// Each of the opponent's cards paired by position with the player's gets a level one below or
// equal to the player's card, within 0 ... 19; cards beyond the shorter list keep theirs.
void FitLevels(Platform::Random& random, int32_t levelOffset, const std::optional<std::vector<PublicCard>>& players,
               std::optional<std::vector<PublicCard>>& opponents) {
    // If either side has no card list the opponent's cards stay as they are, and no random number
    // is drawn for them.
    if (!players || !opponents) return;
    const size_t count = std::min(players->size(), opponents->size());
    for (size_t i = 0; i < count; ++i) {
        // The upper bound is not drawn, so r is 0 or 1. With offset 0 and a player's card of level
        // 7 the opponent's gets 6 or 7. At level 0 a draw of 0 gives -1, which the clamp lifts to
        // 0. The sum is taken in 64 bits so that extreme levels cannot overflow before the clamp.
        const int32_t r = random.Range(0, 2);
        const int64_t level = int64_t{levelOffset} + (*players)[i].Level + r - 1;
        (*opponents)[i].Level = static_cast<int32_t>(std::clamp<int64_t>(level, 0, kHighestCardLevel));
    }
}

}  // namespace

// ----- the set-up before the scene loads -----

void TrainerGameCoordinator::SetupTrainerFight(Platform::Engine& engine, PlayerProfile playerProfile,
                                               int32_t trainerIndex) {
    const SharedDataDefinitions::MetaRuleset& meta = RequireMetaRules(engine);
    // This is a copy: the levels, points and tier changed below must not alter the profile in the
    // meta rules, which the next fight starts from again. Both lookups can throw, and they do so
    // before the shared state is touched.
    PlayerProfile opponent = ProfileAt(meta.TrainerProfiles, trainerIndex, "trainer profile");

    // The clan's emblem goes into the by-value copy of the player's profile, so the caller's own
    // is unchanged. Without a host or a clan the emblem already in the profile stays.
    if (ILocalBattleHost* host = LocalBattleHost(engine))
        if (const SharedDataDefinitions::Clan* clan = host->PlayerClan()) {
            playerProfile.ClanIcon = clan->Icon;
            playerProfile.ClanBorder = clan->Border;
            playerProfile.ClanBackground = clan->Background;
        }

    // Keeps the index inside the table's nine entries: tier 12 reads slot 8 and tier -1 reads slot
    // 0.
    const int32_t tierSlot = std::clamp<int32_t>(playerProfile.Tier, 0, 8);
    const int32_t levelOffset = kTrainerLevelOffsetByTier[static_cast<size_t>(tierSlot)];
    Platform::Random& random = engine.random();
    // Both decks are needed to pair cards. If one is missing, the opponent fights with the card
    // levels of its own profile.
    if (playerProfile.ActiveDeck && opponent.ActiveDeck) {
        FitLevels(random, levelOffset, playerProfile.ActiveDeck->SpellCards, opponent.ActiveDeck->SpellCards);
        FitLevels(random, levelOffset, playerProfile.ActiveDeck->TroopCards, opponent.ActiveDeck->TroopCards);
    }
    // r runs from 0 to 28. A player with 1000 points meets an opponent with 985 to 1013; with 5
    // points and a draw of 0 the result would be -10 and becomes 0.
    const int32_t r = random.Range(0, 29);
    opponent.VictoryPoints = static_cast<int32_t>(std::max<int64_t>(0, int64_t{playerProfile.VictoryPoints} + r - 15));
    // Has to follow the new victory points, since the tier is worked out from them and not from
    // those the profile came with.
    opponent.Tier = SharedDataDefinitions::PlayerProgress::CalculateTier(meta, opponent.VictoryPoints, opponent.Tier);
    // The level follows the player's and is held within 0 to 19, so a player of level 25 would
    // meet an opponent of level 19.
    opponent.Level =
        static_cast<int32_t>(std::clamp<int64_t>(int64_t{levelOffset} + playerProfile.Level, 0, kHighestPlayerLevel));

    Shared& state = shared(engine);
    // Stored last because both profiles are moved from here: every read of playerProfile and
    // opponent has to come before this line.
    state.trainerPlayerProfiles = {std::move(playerProfile), std::move(opponent)};
    state.botAI = TrainerBotAI::DefaultAI;
}

// Unlike the trainer set-up this stores both profiles without fitting levels, points or tier. A
// bad index or missing rules throw before the shared state is written, so an earlier set-up would
// stay in place.
void TrainerGameCoordinator::SetupTutorialFight(Platform::Engine& engine, PlayerProfile playerProfile,
                                                int32_t tutorialIndex) {
    const SharedDataDefinitions::MetaRuleset& meta = RequireMetaRules(engine);
    PlayerProfile opponent = ProfileAt(meta.TutorialProfiles, tutorialIndex, "tutorial profile");
    Shared& state = shared(engine);
    state.trainerPlayerProfiles = {std::move(playerProfile), std::move(opponent)};
    state.botAI = tutorialIndex == 0 ? TrainerBotAI::TutorialFirstMatch : TrainerBotAI::TutorialSecondMatch;
}

// ----- in the scene -----

void TrainerGameCoordinator::OnStart() { StartRoutine(StartAfterAFrame()); }

Platform::Routine TrainerGameCoordinator::StartAfterAFrame() {
    co_await Platform::NextFrame();
    StartBattle();
}

void TrainerGameCoordinator::StartBattle() {
    // The battle itself starts at the end of the gates (the inherited StartBattle); this builds it.
    if (started_) return;
    // Nothing in this class sets the flag back, so one coordinator builds at most one battle. It
    // is set before the work below, so a set-up that fails is not tried again either.
    started_ = true;
    ILocalBattleHost* host = LocalBattleHost(engine());
    // With no host or no card of the day the boosted card is 0, and that value goes both into the
    // log header and into the battle.
    const int32_t boostedCard = host ? host->CardOfTheDay().value_or(0) : 0;
    // Drawn once and used for the log and the simulation alike: recorded commands only reproduce
    // the battle together with the seed it ran on.
    gameSeed = LocalBattles::DrawSeed(engine());

    battleLog = BattleLog();
    // The header is optional and has to exist before its fields are written. It must also be there
    // before InitializeGame, which puts the players into it and registers this object as a
    // contributor to the match hash.
    battleLog.header.emplace();
    battleLog.header->matchBracket = "trainer";
    battleLog.header->matchGUID = "";
    battleLog.header->boostedCard = boostedCard;
    battleLog.gameSeed = gameSeed;
    // Without rules the log keeps its default ruleset id. InitializeGame then finds no ruleset
    // either and leaves the battle.
    if (host)
        if (auto rules = host->BattleRules()) battleLog.rulesetId = rules->RulesetVersion;
    battleLog.lockstepFrameActions.emplace();
    battleLogTurns_.Prepare(battleLog);

    InitializeGame(replayNetworkMessenger, gameSeed, boostedCard);
}

void TrainerGameCoordinator::InitializeGame(Lockstep::Simulation::INetworkMessenger& networkMessenger,
                                            uint32_t randomSeed, int32_t boostedCard) {
    Platform::Engine& eng = engine();
    ILocalBattleHost* host = LocalBattleHost(eng);
    IGameCoordinatorHost* controller = Host(eng);
    if (networkMessenger.localPlayerIndex() == 0) teamMaterialIndex = {1, 0};

    const Shared& state = shared(eng);
    battleLog.header->players = std::vector<PlayerProfile>();
    // Empty slots are skipped, so a position in the log matches the player's slot only when both
    // profiles are set.
    for (const auto& profile : state.trainerPlayerProfiles)
        if (profile) battleLog.header->players->push_back(*profile);

    BattleSetup setup = LocalBattles::SceneSetup(*this);
    // Only a trainer battle has a scripted opponent that switches them.
    setup.capturePointVisuals = CapturePointVisuals();
    setup.ruleset = host ? host->BattleRules() : nullptr;
    setup.boostedCard = boostedCard;
    setup.playerProfiles = state.trainerPlayerProfiles;
    setup.networkMessenger = &networkMessenger;
    setup.playerCount = 2;
    setup.playerIndex = 0;
    setup.randomSeed = randomSeed;
    // Hands the battle ContributeToHash below, which folds the log header's bracket and GUID into
    // the hash.
    setup.matchHashContribution = this;
    // The tutorial's opponent deals both hands from the decks a tutorial player holds, which may
    // still have empty spell places.
    if (state.botAI != TrainerBotAI::DefaultAI) setup.decks = BattleDecks::Tutorial;
    try {
        // Thrown inside the try on purpose: missing rules take the same way out as profiles the
        // battle cannot be built from.
        if (!setup.ruleset) throw InvalidOperationException("There is no battle ruleset to set up the battle from.");
        gameSimulationContext = SetUpBattle(std::move(setup));
        GameSimulationContext& context = *gameSimulationContext;
        // The order matters from here: the queue comes first because both forwarders write into
        // it, then the forwarders, then the bot, which sends its commands through the opponent's
        // forwarder.
        mergedQueue_ = &context.Spawn<MergedCommandQueue>();
        context.commandQueue = mergedQueue_;
        playerCommandForwarder = &context.Spawn<LocalCommandForwarder>(context, 0, *mergedQueue_);
        opponentCommandForwarder = &context.Spawn<LocalCommandForwarder>(context, 1, *mergedQueue_);
        tutorialUI = Platform::Ref<TutorialUI>();
        if (TutorialUI* tutorial = TutorialUI::instance(eng)) tutorialUI = *tutorial;

        // Drawn before the branch, so either kind of bot takes exactly one number from the
        // engine's general generator.
        const auto botSeed = static_cast<uint32_t>(eng.random().Next());
        if (state.botAI == TrainerBotAI::DefaultAI) {
            bot = &context.Spawn<BotSmartyPants>(context, *opponentCommandForwarder, botSeed);
        } else {
            // The tutorial bot rigs both decks and the battle's rules as it is made.
            const int32_t tutorialIndex = state.botAI == TrainerBotAI::TutorialFirstMatch ? 0 : 1;
            bot = &context.Spawn<TutorialBot>(context, *opponentCommandForwarder, tutorialIndex, botSeed);
        }
        // The bot thinks after every simulated frame.
        context.lockstepSimulation->AddPostFrameObserver(*bot);
    } catch (const std::exception& error) {
        // Rules or profiles the battle cannot be built from: back to the menu.
        eng.log().Error(std::string("The trainer battle cannot be set up: ") + error.what());
        // The context may be half built. It goes first and takes the spawned objects with it, then
        // the pointers to them are cleared, so that LeaveBattle finds neither.
        gameSimulationContext.reset();
        bot = nullptr;
        playerCommandForwarder = opponentCommandForwarder = nullptr;
        mergedQueue_ = nullptr;
        LeaveBattle();
        // Everything below dereferences the context and the player's forwarder, which no longer
        // exist on this path.
        return;
    }

    GameSimulationContext& context = *gameSimulationContext;
    GameplayUI* gameplay = controller ? controller->PlayerGameplayUI() : nullptr;
    MainMenuUI* menu = controller ? controller->MainMenu() : nullptr;
    for (const auto& camera : sceneCameraControls) {
        if (!camera) continue;
        camera->AssignPlayerIndex(networkMessenger.localPlayerIndex());
        // An inactive camera still learns the player's index but gets no gameplay UI bound to it.
        if (camera->object().ActiveInHierarchy() && gameplay != nullptr)
            LocalBattles::BindGameplayUI(*this, *gameplay, *camera, *playerCommandForwarder, context, menu,
                                         host ? host->PlayerRecord() : nullptr);
    }
    if (tutorialUI) tutorialUI->transform().SetAsLastSibling();
    LoadKingdoms();
    if (host) host->SetHideHealthBars(false);
}

void TrainerGameCoordinator::OnFrame() {
    // The inherited frame step runs first and a failure in it goes to FrameFailed. Either may end
    // the battle, so the context, the manager and the queue are looked up and tested only
    // afterwards.
    try {
        GameCoordinator::OnFrame();
    } catch (const std::exception& error) {
        LocalBattles::FrameFailed(*this, error);
    }
    GameSimulationContext* context = gameSimulationContext.get();
    if (context == nullptr || context->simulationManager == nullptr || mergedQueue_ == nullptr) return;
    Lockstep::Simulation::ISimulationManager& manager = *context->simulationManager;
    // Lets one command through per turn. With the counter at 5 and the manager in turn 5 a command
    // is sent and the counter becomes 6; further frames of turn 5 return here until the manager
    // reaches turn 6.
    if (lastLockstepCommandSent != manager.LockStepTurnID()) return;
    ++lastLockstepCommandSent;
    // The cast is not checked at run time: the queue has to deliver a ComboCommand, and never
    // null, since the next line dereferences it.
    auto command = std::static_pointer_cast<ComboCommand>(mergedQueue_->GetCommandForFrame(*context->lockstepSimulation));
    // Has to come before the send, which moves the command away. A turn without actions is left
    // out of the log but still goes to the manager.
    if (!command->gameActions.empty()) battleLogTurns_.Append(battleLog, manager.LockStepTurnID(), command->gameActions);
    manager.OtherPlayerSentCommand(std::move(command), 0, 0);
}

void TrainerGameCoordinator::KingdomsLoaded() {
    GameCoordinator::KingdomsLoaded();
    // After a failed set-up there is no context, and then no gates run and no battle starts.
    if (gameSimulationContext) StartRoutine(RunGates());
}

Platform::Routine TrainerGameCoordinator::RunGates() {
    GameplayUI* gameplay = LocalBattles::AsGameplayUI(gameUI);
    const bool trainerFight = shared(engine()).botAI == TrainerBotAI::DefaultAI;
    if (trainerFight) {
        if (gameplay != nullptr) {
            gameplay->StartGameGates();
            gameplay->UpdateManaUI();
        }
        co_await Platform::WaitRealSeconds(GateSeconds);
    }
    // Looked up again because the coroutine may have been suspended for the whole gate time, and
    // the pointer taken before the wait need not be valid any more.
    gameplay = LocalBattles::AsGameplayUI(gameUI);
    if (gameplay != nullptr) gameplay->RemoveGameGates();
    // Only a battle without the tutorial bot gets the trainer controls and loses the surrender
    // button. LeaveBattle undoes both.
    if (GetTutorialBot() == nullptr) {
        if (TrainerControlUI* controls = TrainerControlUI::instance(engine())) controls->ActivateTrainerControls();
        if (IGameCoordinatorHost* controller = Host(engine()))
            if (GameplayUI* ui = controller->PlayerGameplayUI()) ui->DisableSurrenderButton();
    }
    // The call names the base class on purpose: this class's own StartBattle would return at once
    // because started_ is already set.
    GameCoordinator::StartBattle();
}

void TrainerGameCoordinator::OnBattleCompleted() {
    GameCoordinator::OnBattleCompleted();
    GameSimulationContext* context = gameSimulationContext.get();
    if (context == nullptr) return;
    PlayerBattleRewardPayload payload;
    // Slot 0 is the player and slot 1 the opponent, so this is the player's own score.
    payload.DestructionPoints = context->score.playerDestructionPoints[0];
    DisplayBattleCompleted(*context, payload);

    Platform::Engine& eng = engine();
    ILocalBattleHost* host = LocalBattleHost(eng);
    TutorialUI::Shared& tutorial = TutorialUI::shared(eng);
    const bool won = context->score.winner == WinningPlayer::Player0;
    // Only tutorial battles change the tutorial's progress. A win is reported to the host if there
    // is one, and noted for the tutorial UI in any case; a loss resets the UI's state for that
    // match so that it can be played again.
    switch (shared(eng).botAI) {
        case TrainerBotAI::TutorialSecondMatch:
            if (won) {
                if (host) host->UpdateTutorial(Tutorial::TutorialSecondMetagame, 42);
                tutorial.activeTutorial = Tutorial::TutorialSecondMetagame;
            } else {
                tutorial.lostSecondTutorial = true;
                if (tutorialUI) tutorialUI->ResetSecondMatchState();
            }
            break;
        case TrainerBotAI::TutorialFirstMatch:
            if (won) {
                if (host) host->UpdateTutorial(Tutorial::TutorialFirstMetagame, 10);
                tutorial.activeTutorial = Tutorial::TutorialFirstMetagame;
            } else if (tutorialUI) {
                tutorialUI->ResetFirstMatchState();
            }
            break;
        case TrainerBotAI::DefaultAI:
            break;
    }
}

void TrainerGameCoordinator::DisplayBattleCompleted(GameSimulationContext& context,
                                                    const PlayerBattleRewardPayload& rewardPayload) {
    const int32_t local = replayNetworkMessenger.localPlayerIndex();
    // Any winner other than the local player's own side counts as not won, so a battle without a
    // winner is shown like a loss.
    const bool won = (local == 0 && context.score.winner == WinningPlayer::Player0) ||
                     (local == 1 && context.score.winner == WinningPlayer::Player1);
    // The cast makes this a floating-point division: 1805 frames at 10 per second give 180.5 s,
    // where whole numbers would give 180.
    const double seconds = static_cast<double>(context.lockstepSimulation->SimulationFrame()) /
                           context.lockstepSimulation->SimulationFramesPerSecond();
    const int32_t camera = playerCommandForwarder ? playerCommandForwarder->commandPlayerId() : 0;
    // The forwarder's player id doubles as the index into the scene's cameras. An index outside
    // the list or an empty slot means there is no UI to show the end screen on.
    if (camera < 0 || static_cast<size_t>(camera) >= sceneCameraControls.size() || !sceneCameraControls[camera]) return;
    if (GameplayUI* ui = sceneCameraControls[camera]->gameplayUI.get())
        ui->EndGame(&context, won, static_cast<float>(seconds), &rewardPayload);
}

void TrainerGameCoordinator::OnShowPlayerEmote(int32_t playerIndex, int32_t emoteIndex) {
    GameCoordinator::OnShowPlayerEmote(playerIndex, emoteIndex);
    // The bot is told of every emote, its own included. The UI step below is for the opponent's
    // emotes only, as the local player's return before it.
    if (bot != nullptr) bot->EmoteReceived(playerIndex, emoteIndex);
    if (playerIndex == replayNetworkMessenger.localPlayerIndex() || playerCommandForwarder == nullptr) return;
    const int32_t camera = playerCommandForwarder->commandPlayerId();
    if (camera < 0 || static_cast<size_t>(camera) >= sceneCameraControls.size() || !sceneCameraControls[camera]) return;
    if (GameplayUI* ui = sceneCameraControls[camera]->gameplayUI.get()) ui->ShowEmote(playerIndex == camera, emoteIndex);
}

// Also runs after a failed set-up, when the context is already gone, so it looks up each UI and
// host anew and accepts that any of them is missing.
void TrainerGameCoordinator::LeaveBattle() {
    Platform::Engine& eng = engine();
    if (ILocalBattleHost* host = LocalBattleHost(eng)) host->SetHideHealthBars(true);
    if (TrainerControlUI* controls = TrainerControlUI::instance(eng)) controls->DisableTrainerControls();
    if (IGameCoordinatorHost* controller = Host(eng))
        if (GameplayUI* ui = controller->PlayerGameplayUI()) ui->EnableSurrenderButton();
    // The battle's objects (bot, forwarders, queue) go with its context.
    bot = nullptr;
    playerCommandForwarder = opponentCommandForwarder = nullptr;
    // OnFrame tests this pointer after the inherited frame step, so leaving the battle during that
    // step ends the frame there and sends no further command.
    mergedQueue_ = nullptr;
    GameCoordinator::LeaveBattle();
}

uint64_t TrainerGameCoordinator::ContributeToHash(uint64_t hashValue) {
    // Without a header there is no match identity to fold in, and the hash passes through
    // unchanged.
    if (!battleLog.header) return hashValue;
    return FoldMatchIdentity(battleLog.header->matchBracket, battleLog.header->matchGUID, hashValue);
}

// Gives null for the trainer bot and also when there is no bot, so a null result alone does not
// prove that a trainer fight is running.
TutorialBot* TrainerGameCoordinator::GetTutorialBot() const { return dynamic_cast<TutorialBot*>(bot); }

}  // namespace Quarrystone::Drovn::Game
