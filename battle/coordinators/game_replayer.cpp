/*
 * Runs a whole battle without presentation, either from recorded turns or between two bots, and
 * keeps its outcome and frame hashes. Both entry points take the same path: SetUpContext builds
 * the battle, RunGame steps it until it ends, and RecordOutcome copies the result out. In a bot
 * game each forwarder turns a bot's choice into an action in one shared CommandGenerator, whose
 * collected command is handed to the manager whenever it waits for a turn. The context holds
 * pointers back into the replayer, so it has to be released before the generator and the visuals.
 */
#include "battle/coordinators/game_replayer.h"

#include <fmt/format.h>

#include <exception>
#include <fstream>
#include <utility>

#include "battle/simulation/battle_setup.h"
#include "battle/simulation/bots/bot_random.h"
#include "battle/simulation/bots/bot_smarty_pants.h"
#include "battle/simulation/card_factory.h"
#include "battle/simulation/deck_dealer.h"
#include "battle/simulation/game_simulation_manager.h"
#include "battle/simulation/mana_manager.h"
#include "battle/simulation/rune_factory.h"
#include "lockstep/errors.h"
#include "lockstep/math/wrapping.h"
#include "rules/rune_rules.h"

namespace Quarrystone::Drovn::Game {

using SharedDataDefinitions::ActionType;
using SharedDataDefinitions::BattleCompletedReason;
using SharedDataDefinitions::BattleLog;
using SharedDataDefinitions::BattleRuleset;
using SharedDataDefinitions::GameAction;
using SharedDataDefinitions::LockstepFrameActions;
using Vector2Fixed = Lockstep::Math::Vector2Fixed;

namespace {

// One pass of the run loop: a single 50 ms frame of simulated time.
constexpr int64_t kPassMilliseconds = 50;

// Turns an empty service pointer into an exception that names the service, where a plain
// dereference would be undefined behaviour. The returned reference is borrowed, and ownership
// stays with the battle context.
template <class T>
T& Require(const std::unique_ptr<T>& service, const char* name) {
    if (!service) throw InvalidOperationException(std::string("The battle context has no ") + name + ".");
    return *service;
}

}  // namespace

std::string GameReplayer::RealTimeLimitMessage(std::chrono::milliseconds limit) {
    // Dividing by 1000.0 keeps fractions, so 250 ms becomes 0.25. Only a limit of exactly 1000 ms
    // takes the singular word.
    return fmt::format("Replay ran for {} {}", static_cast<double>(limit.count()) / 1000.0,
                       limit == std::chrono::seconds(1) ? "second" : "seconds");
}

// ---- CommandGenerator ---------------------------------------------------------------------

std::shared_ptr<ComboCommand> GameReplayer::CommandGenerator::GetCommandForFrame() {
    // The move leaves currentCommand null, so the next line must refill it before another action
    // is added. Actions that arrive from then on belong to the following turn.
    std::shared_ptr<ComboCommand> taken = std::move(currentCommand);
    currentCommand = std::make_shared<ComboCommand>();
    if (log != nullptr && context != nullptr && context->lockstepSimulation != nullptr) {
        // The entry gets its own copy of the actions, because the command itself goes on to the
        // manager. Turns without actions are recorded too, which keeps the spacing between actions
        // intact when the log is replayed.
        LockstepFrameActions entry;
        entry.lockstepFrameNumber = context->lockstepSimulation->LockStepTurnID();
        entry.frameActions = taken->gameActions;
        if (!log->lockstepFrameActions) log->lockstepFrameActions.emplace();
        log->lockstepFrameActions->push_back(std::move(entry));
    }
    return taken;
}

// ---- CommandForwarder ---------------------------------------------------------------------

int32_t GameReplayer::CommandForwarder::GetNextActionId() {
    // The step comes before the return, so the first id handed out is 2 and not the initial 0.
    actionId = Lockstep::Math::WrapAdd32(actionId, 2);
    return actionId;
}

// A troop travels as an ordinary PlayCard action. It differs from a played card only in the slot
// lookup and in carrying a zero position.
void GameReplayer::CommandForwarder::PlayerActionSpawnUnit(int32_t unitIndex) {
    GameSimulationContext& context = *gameSimulationContext;
    const int32_t cardId =
        Require(context.battleServices.deckDealer, "deck dealer").GetUnitInSlot(commandPlayerId_, unitIndex);
    const int32_t cost =
        Require(context.battleServices.cardFactory, "card factory").GetCardManaCost(cardId, commandPlayerId_);
    Send(ActionType::PlayCard, cardId, Vector2Fixed::Zero, cost);
}

// The slot is resolved to a card id now, when the bot decides, so the action stays tied to that
// card even if the slot's content changes before the action's target frame.
void GameReplayer::CommandForwarder::PlayerActionPlayCard(int32_t cardIndex, Vector2Fixed gameSpace) {
    GameSimulationContext& context = *gameSimulationContext;
    const int32_t cardId =
        Require(context.battleServices.deckDealer, "deck dealer").GetCardInSlot(commandPlayerId_, cardIndex);
    const int32_t cost =
        Require(context.battleServices.cardFactory, "card factory").GetCardManaCost(cardId, commandPlayerId_);
    Send(ActionType::PlayCard, cardId, gameSpace, cost);
}

void GameReplayer::CommandForwarder::PlayerActionPlayRune() {
    // A deck whose rune has no rule books nothing; the action goes out all the same.
    const SharedDataDefinitions::RuneRule* rule =
        Require(gameSimulationContext->battleServices.runeFactory, "rune factory").GetRuneRule(commandPlayerId_);
    // An empty cost differs from a cost of 0: with no value Send skips the mana booking entirely,
    // while a rule that costs 0 still books 0.
    Send(ActionType::PlayRune, 0, Vector2Fixed::Zero,
         rule != nullptr ? std::optional<int32_t>(rule->ManaCost) : std::nullopt);
}

void GameReplayer::CommandForwarder::PlayerActionSurrender() {
    if (!gameSimulationContext->score.gameRunning) return;
    Send(ActionType::Surrender, 0, Vector2Fixed::Zero, std::nullopt);
}

// Queues one action for the current turn and, if it has a cost, books that mana as pending. The
// booking carries the same action id as the queued action, so the two can be matched.
void GameReplayer::CommandForwarder::Send(ActionType type, int32_t actionNumber, Vector2Fixed position,
                                          std::optional<int32_t> manaCost) {
    GameSimulationContext& context = *gameSimulationContext;
    if (context.lockstepSimulation == nullptr) throw InvalidOperationException("The battle has no lockstep simulation.");
    GameAction action;
    action.playerId = commandPlayerId_;
    action.actionPositionX = position.X;
    action.actionPositionY = position.Y;
    // The action is aimed ahead of the frame in which it was chosen: at frame 100 with an offset
    // of 20 it targets frame 120. The sum is then narrowed to the 32 bits the action stores.
    action.targetSimulationFrame =
        static_cast<int32_t>(Lockstep::Math::WrapAdd(context.lockstepSimulation->SimulationFrame(),
                                                     context.gameActionFrameOffset));
    action.actionId = GetNextActionId();
    action.actionType = type;
    action.actionNumber = actionNumber;
    commandGenerator->AddPlayerCommand(action);
    if (manaCost)
        Require(context.battleServices.manaManager, "mana manager")
            .RecordPendingSpentMana(commandPlayerId_, *manaCost, action.actionId);
}

// ---- GameReplayer -------------------------------------------------------------------------

GameReplayer::GameReplayer() = default;

// Members are destroyed in reverse order of declaration, which would end the visuals and the
// generator before the context. The explicit reset turns that order round.
GameReplayer::~GameReplayer() {
    // The battle's objects refer to the visuals and the generator: the battle ends first.
    gameSimulationContext.reset();
}

bool GameReplayer::ReplayGame(BattleLog battleLog, std::shared_ptr<BattleRuleset> ruleSet, bool writeHashLogFile,
                              ErrorAction logErrorAction) {
    // The callback is stored before the version check because LogError reports a mismatch through
    // it. A refused replay has thus already replaced the callback and the log, while the context
    // of an earlier run stays in place.
    LogErrorAction = std::move(logErrorAction);
    log = std::move(battleLog);
    if (!ruleSet) throw ArgumentNullException("The replay needs a battle ruleset.");
    // Both versions are optional, and two absent ones compare equal, so a log without a version
    // runs with a ruleset without one.
    if (ruleSet->RulesetVersion != log.rulesetId) {
        LogError(fmt::format("Log file asked for battle ruleset version {0}, but provided ruleset version is {1}",
                             log.rulesetId.value_or(""), ruleSet->RulesetVersion.value_or("")));
        return false;
    }

    SetUpContext(ruleSet);
    // The recorded turns are handed to the manager as it gets to them rather than all queued
    // up front: the same turns in the same order, but a log naming a turn far ahead costs no
    // memory for the empty turns before it. The replay scene plays its log the same way.
    ReplayPlayback playback(log);
    // Built without a log or context, this generator records nothing, so the replayed log doesn't
    // grow while empty turns are supplied.
    CommandGenerator emptyTurns;
    RunGame(Manager(), emptyTurns, &playback);
    RecordOutcome();

    if (writeHashLogFile) WriteHashLogFile(hashLogDirectory);
    return true;
}

void GameReplayer::PlayBotVsBotGame(BattleLog battleLog, std::shared_ptr<BattleRuleset> ruleSet,
                                    ErrorAction logErrorAction, std::optional<std::array<uint32_t, 2>> botSeeds) {
    LogErrorAction = std::move(logErrorAction);
    log = std::move(battleLog);
    if (!ruleSet) throw ArgumentNullException("The bot game needs a battle ruleset.");
    // Unlike a replay, a new game adopts the version of the given ruleset, so the finished
    // recording passes ReplayGame's version check with that same ruleset.
    if (ruleSet->RulesetVersion != log.rulesetId) log.rulesetId = ruleSet->RulesetVersion;

    SetUpContext(ruleSet);
    GameSimulationContext& context = *gameSimulationContext;
    // The generator must exist before the forwarders, which keep a pointer to it. It writes into
    // the log member directly, so the recording needs no copying afterwards.
    commandGenerator_ = std::make_unique<CommandGenerator>(&log, &context);
    for (int32_t player = 0; player < 2; ++player) {
        // Both forwarders feed the same generator, so one command per turn carries the actions of
        // both players.
        auto& forwarder = context.Spawn<CommandForwarder>(context, *commandGenerator_, player);
        const uint32_t seed = botSeeds ? (*botSeeds)[static_cast<size_t>(player)] : BotRandom::ClockSeed();
        auto& bot = context.Spawn<BotSmartyPants>(context, forwarder, seed);
        // Player 0's bot thinks first after every frame.
        context.lockstepSimulation->AddPostFrameObserver(bot);
    }
    RunGame(Manager(), *commandGenerator_, nullptr);
    RecordOutcome();
    StoreOutcomeInLog();
}

void GameReplayer::StoreOutcomeInLog() {
    // As a device stores the log of a battle it played, so that a replay of the recording ends
    // where and as the battle did.
    log.lastSimulationFrame = gameSimulationContext->lockstepSimulation->SimulationFrame();
    // SetUpContext has already rejected a log without a header, so the dereference holds here.
    // RecordOutcome must have run first, since completionInfo is its result.
    SharedDataDefinitions::BattleHeader& header = *log.header;
    header.completionReason = completionInfo.completedReason;
    header.winningPlayer = completionInfo.winner;
    header.playerDestructionPoints = completionInfo.playerDestructionPoints;
    header.playerUsedRune = completionInfo.playerUsedRune;
}

void GameReplayer::SetUpContext(const std::shared_ptr<BattleRuleset>& ruleSet) {
    // The old battle goes first because it still points at the generator and the visuals released
    // on the next two lines.
    gameSimulationContext.reset();
    commandGenerator_.reset();
    visualizers_.clear();
    battleComplete = false;

    if (!log.header || !log.header->players || log.header->players->size() != 2)
        throw ArgumentException("The battle log's header does not hold the profiles of two players.");

    BattleSetup setup;
    setup.ruleset = ruleSet;
    setup.boostedCard = log.header->boostedCard;
    setup.playerProfiles = {(*log.header->players)[0], (*log.header->players)[1]};
    setup.log = this;
    setup.networkMessenger = this;
    setup.unitVisualizerFactory = this;
    setup.projectileVisualizerFactory = this;
    setup.spellVisualizerFactory = this;
    setup.randomSeed = log.gameSeed;
    // The callback only raises a flag. RunGame reads it after the pass, so the battle isn't torn
    // down from inside its own frame.
    setup.battleCompleted = [this] { battleComplete = true; };
    setup.showPlayerEmote = [](int32_t, int32_t) {};
    setup.matchHashContribution = this;
    try {
        gameSimulationContext = SetUpBattle(std::move(setup));
    } catch (...) {
        // A half-built battle is of no use to anyone: its visuals go with it.
        visualizers_.clear();
        // Rethrows the original exception, so the caller sees the set-up's own error type.
        // gameSimulationContext stays null, and the hash getters then answer as they do before a
        // first run.
        throw;
    }
}

// Steps the battle in fixed slices of simulated time with no waiting between passes. Each pass
// supplies turns, advances the manager, handles failures and then fills a turn the manager is
// blocked on.
void GameReplayer::RunGame(GameSimulationManager& simulationManager, CommandGenerator& commandGenerator,
                           ReplayPlayback* recordedTurns) {
    GameSimulationContext& context = *gameSimulationContext;
    context.StartGame();
    battleComplete = false;
    // A steady clock keeps changes to the system time from shortening or stretching the limit.
    const auto started = std::chrono::steady_clock::now();

    while (context.score.gameRunning) {
        // Recorded turns go in before time advances, so the manager finds them when it reaches
        // their frames.
        if (recordedTurns != nullptr) recordedTurns->Supply(simulationManager);

        try {
            simulationManager.ProcessElapsedTime(kPassMilliseconds);
        } catch (const std::exception& error) {
            // The manager has latched its bad state with the message; only a failure outside
            // its frames would not have.
            if (!simulationManager.badStateDetected()) simulationManager.BadState(error.what());
        } catch (...) {
            if (!simulationManager.badStateDetected()) simulationManager.BadState("Unknown error.");
        }

        // Nobody is present to resume a paused battle, so without this a pause would hold the run
        // until the time limit.
        if (simulationManager.paused()) simulationManager.UnPauseGame();
        if (simulationManager.badStateDetected()) {
            LogError("Replay detected bad state");
            // The battle may already have ended during the failing pass. The check keeps an
            // outcome that is already settled from being ended a second time.
            if (context.score.gameRunning) context.EndGameSimulation(BattleCompletedReason::BadState);
        }
        // Leaving before the next command is fetched keeps a turn that would never be played out
        // of a bot game's recording.
        if (battleComplete) break;
        if (simulationManager.blockedOnLockstep())
            simulationManager.OtherPlayerSentCommand(commandGenerator.GetCommandForFrame(), 0, 0);
        // The limit is checked once per pass, so it can't interrupt a pass in progress, and a run
        // that takes exactly the limit is still allowed.
        if (std::chrono::steady_clock::now() - started > realTimeLimit) {
            LogError(RealTimeLimitMessage(realTimeLimit));
            context.EndGameSimulation(BattleCompletedReason::BadState);
        }
    }
}

void GameReplayer::RecordOutcome() {
    const GameSimulationContext& context = *gameSimulationContext;
    // Truncated to 32 bits, as the record keeps it.
    lastSimulationFrame = static_cast<int32_t>(context.lockstepSimulation->SimulationFrame());
    // Kept as a member, so the outcome can be read without going through the context.
    completionInfo = context.GetCompletionInfo();
}

// A missing context and a manager of another type both end up as a null pointer here, so one check
// covers them.
GameSimulationManager& GameReplayer::Manager() const {
    auto* manager = gameSimulationContext ? dynamic_cast<GameSimulationManager*>(gameSimulationContext->simulationManager)
                                          : nullptr;
    if (manager == nullptr) throw InvalidOperationException("The replay's battle has no two-player simulation manager.");
    return *manager;
}

const std::vector<uint64_t>& GameReplayer::simulationFrameHashes() const {
    // A function-local static gives the returned reference something lasting to refer to when
    // there is no battle. Don't hold the reference across runs, since each new run replaces the
    // battle behind it.
    static const std::vector<uint64_t> none;
    if (!gameSimulationContext) return none;
    return Manager().simulationFrameHashes();
}

// Returns 0 when there is no battle to ask, unlike Manager, which throws.
uint64_t GameReplayer::finalFrameHash() const {
    if (!gameSimulationContext || gameSimulationContext->lockstepSimulation == nullptr) return 0;
    return gameSimulationContext->lockstepSimulation->frameHashValue();
}

std::filesystem::path GameReplayer::WriteHashLogFile(const std::filesystem::path& directory) const {
    // The name is built from the parsed GUID (hexadecimal digits and hyphens only), so nothing
    // in the log can steer the file elsewhere.
    const std::filesystem::path path =
        directory / HashLogFileName(log.header ? log.header->matchGUID : std::optional<std::string>());
    const std::string text = HashLogText(simulationFrameHashes());
    // Binary mode writes the text byte for byte, without line-ending translation, so files from
    // different platforms can be compared directly.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Closing flushes buffered data, so the check after it catches a failed open, write or flush
    // alike.
    out.close();
    if (!out) throw Exception("Cannot write the hash log file " + path.string());
    return path;
}

// Adding to the end of a deque never moves existing elements, so pointers handed out earlier stay
// valid. A vector would invalidate them when it grows.
IUnitVisualizer* GameReplayer::CreateVisualizer(int32_t, Unit&, int32_t) { return &visualizers_.emplace_back(); }

IUnitEffectVisualizer* GameReplayer::CreateEffectVisualizer(int32_t, Unit&) { return &visualizers_.emplace_back(); }

ISpellVisualizer* GameReplayer::CreateVisualizer(int32_t, Spell&) { return &visualizers_.emplace_back(); }

IProjectileVisualizer* GameReplayer::CreateVisualizer(int32_t, Projectile&) { return &visualizers_.emplace_back(); }

void GameReplayer::LogError(const std::string& errorMessage) {
    // Calling an empty std::function throws, so a run without a callback drops its messages here.
    if (LogErrorAction) LogErrorAction(errorMessage);
}

uint64_t GameReplayer::ContributeToHash(uint64_t hashValue) {
    // Without a header there is no match identity to fold in, and the hash passes through
    // unchanged.
    if (!log.header) return hashValue;
    return FoldMatchIdentity(log.header->matchBracket, log.header->matchGUID, hashValue);
}

}  // namespace Quarrystone::Drovn::Game
