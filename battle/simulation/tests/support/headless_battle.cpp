/*
 * Runs a battle turn by turn with no interface. RunTurn gives the manager an empty command, then
 * lets it simulate one turn's frames; after each frame the players think, and their forwarders
 * append actions to that same shared command. The frame observer runs last and updates the running
 * counts, and RunTurn copies the hashes of newly confirmed turns. When the battle completes, goes
 * bad or reaches the cap, Finish reads the outcome once and further calls run nothing. The order
 * in which observers are added is the order in which they act, so changing it changes the battles.
 */
#include "battle/simulation/tests/support/headless_battle.h"

#include <algorithm>
#include <exception>

#include "battle/simulation/bots/bot.h"
#include "battle/simulation/bots/bot_smarty_pants.h"
#include "battle/simulation/card_factory.h"
#include "battle/simulation/command_forwarder.h"
#include "battle/simulation/deck_dealer.h"
#include "battle/base/game_constants.h"
#include "battle/simulation/game_simulation_manager.h"
#include "battle/simulation/mana_manager.h"
#include "battle/simulation/rune_factory.h"
#include "battle/simulation/turn_commands.h"
#include "battle/units/unit.h"
#include "battle/units/unit_factory.h"
#include "battle/units/unit_tracker.h"

namespace Quarrystone::Drovn::Game::Testing {

using Lockstep::Math::Vector2Fixed;

// No default case, so a compiler can warn when a new BattleEnd has no name; "?" covers a value
// outside the enum.
const char* BattleEndName(BattleEnd end) noexcept {
    switch (end) {
        case BattleEnd::NotEnded: return "not ended";
        case BattleEnd::BadState: return "bad state";
        case BattleEnd::DestructionPoints: return "destruction points";
        case BattleEnd::TimeLimit: return "time limit";
        case BattleEnd::Overtime: return "overtime";
    }
    return "?";
}

// Puts the player's actions into the command of the turn being run.
class HeadlessBattle::TurnForwarder final : public CommandForwarder {
public:
    TurnForwarder(HeadlessBattle& battle, int32_t playerIndex)
        : CommandForwarder(battle.context(), playerIndex), battle_(&battle) {}

private:
    // RunTurn has already passed this command to the manager, so appending here is all the sending
    // there is. It needs currentCommand_ to be set, which the constructor and RunTurn both see to.
    void SendAction(const SharedDataDefinitions::GameAction& action) override {
        battle_->currentCommand_->gameActions.push_back(action);
        ++battle_->result_.actionsSent[static_cast<std::size_t>(commandPlayerId())];
        if (action.actionType == SharedDataDefinitions::ActionType::PlayCard)
            battle_->result_.cardsSent[static_cast<std::size_t>(commandPlayerId())].push_back(action.actionNumber);
    }

    HeadlessBattle* battle_;
};

class HeadlessBattle::ScriptedPlayer final : public IBot {
public:
    // The period is raised to at least 1 because Think divides by it.
    ScriptedPlayer(GameSimulationContext& context, ICommandForwarder& forwarder, int32_t turnsBetweenPlays)
        : context_(&context), forwarder_(&forwarder), turnsBetweenPlays_(std::max(turnsBetweenPlays, 1)) {}

    // Makes at most one play per call. The tests run from cheap to specific: game running, first
    // frame of a turn, this player's turn in the period, mana for the next card.
    void Think() override {
        GameSimulationContext& c = *context_;
        if (!c.score.gameRunning) return;
        const int64_t frame = c.lockstepSimulation->SimulationFrame();
        const int64_t framesPerTurn = GameConstants::RelayGameFramesPerLockstepTurn;
        if (frame % framesPerTurn != 1) return;
        const int64_t turn = frame / framesPerTurn;
        const int32_t player = forwarder_->commandPlayerId();
        // With a period of 4, player 0 acts on turns 0, 4, 8 and player 1, offset 1 * 4 / 2 = 2,
        // on turns 2, 6, 10. With a period of 1 both offsets are 0 and both act every turn.
        if (turn % turnsBetweenPlays_ != (player * turnsBetweenPlays_ / 2) % turnsBetweenPlays_) return;

        // The seven cards in turn, each once its mana is there.
        const int64_t mana =
            c.battleServices.manaManager->playerMana[player] - c.battleServices.manaManager->playerSpentMana[player];
        // Choices 0 to 2 are hand slots and 3 to 6 are troop slots 0 to 3, so choice 5 spawns the
        // troop in slot 2.
        const bool handCard = nextChoice_ < kHandSlots;
        const int32_t slot = handCard ? nextChoice_ : nextChoice_ - kHandSlots;
        const int32_t cardId = handCard ? c.battleServices.deckDealer->GetCardInSlot(player, slot)
                                        : c.battleServices.deckDealer->GetUnitInSlot(player, slot);
        // Returning before nextChoice_ moves on makes the script wait for this card, even if a
        // later one is cheaper. It asks again a whole period later, not on the next frame.
        if (c.battleServices.cardFactory->GetCardManaCost(cardId, player) > mana) return;
        if (handCard) {
            const int64_t side = player == 0 ? -1 : 1;
            // plays_ counts troop spawns too. As a round has seven plays, an odd number, each hand
            // slot changes lane from round to round: slot 0 goes to -5000 at play 0 and to +5000
            // at play 7.
            const int64_t lane = plays_ % 2 == 0 ? -5000 : 5000;
            forwarder_->PlayerActionPlayCard(slot, Vector2Fixed(lane, side * 46000));
        } else {
            forwarder_->PlayerActionSpawnUnit(slot);
        }
        ++plays_;
        nextChoice_ = (nextChoice_ + 1) % kChoices;
    }
    void EmoteReceived(int32_t, int32_t) override {}

private:
    static constexpr int32_t kHandSlots = 3;
    static constexpr int32_t kChoices = kHandSlots + 4;

    GameSimulationContext* context_;
    ICommandForwarder* forwarder_;
    int32_t turnsBetweenPlays_;
    int32_t nextChoice_ = 0;
    int32_t plays_ = 0;
};

// Activates the player's rune once: after the frame it was given, as soon as the mana not
// booked for other actions pays for it.
class HeadlessBattle::RunePlayer final : public IBot {
public:
    RunePlayer(GameSimulationContext& context, ICommandForwarder& forwarder, int64_t frame)
        : context_(&context), forwarder_(&forwarder), frame_(frame) {}

    // Checked after every frame, not once a turn like the script, so the rune goes out on the
    // first frame that can pay for it.
    void Think() override {
        GameSimulationContext& c = *context_;
        if (sent_ || !c.score.gameRunning || c.lockstepSimulation->SimulationFrame() < frame_) return;
        const int32_t player = forwarder_->commandPlayerId();
        const auto* rule = c.battleServices.runeFactory->GetRuneRule(player);
        const int64_t mana =
            c.battleServices.manaManager->playerMana[player] - c.battleServices.manaManager->playerSpentMana[player];
        // Without a rune rule there is no cost to wait for, and the action is sent at once.
        if (rule != nullptr && rule->ManaCost > mana) return;
        forwarder_->PlayerActionPlayRune();
        // Set on sending, whatever becomes of the action, so there is no second try.
        sent_ = true;
    }
    void EmoteReceived(int32_t, int32_t) override {}

private:
    GameSimulationContext* context_;
    ICommandForwarder* forwarder_;
    int64_t frame_;
    bool sent_ = false;
};

// Looks at the battle after both players have thought.
class HeadlessBattle::FrameObserver final : public IBot {
public:
    explicit FrameObserver(HeadlessBattle& battle) : battle_(&battle) {}
    void Think() override { battle_->Observe(); }
    void EmoteReceived(int32_t, int32_t) override {}

private:
    HeadlessBattle* battle_;
};

namespace {
// Room reserved, not a limit: a ninth action in a turn is still kept, at the price of an
// allocation.
constexpr std::size_t kTurnActionsRoom = 8;
}  // namespace

// Builds the battle but does not start it; the first RunTurn does. The event handler and the
// spawned helpers keep a pointer to this object, so it must stay at its address.
HeadlessBattle::HeadlessBattle(HeadlessBattleOptions options) : options_(std::move(options)) {
    battle_ = std::make_unique<BuiltBattle>(BuiltBattleOptions{
        .seed = options_.seed, .editRuleset = options_.editRuleset, .editProfiles = options_.editProfiles});
    GameSimulationContext& c = context();
    // Gives the forwarders a command to write to from the start; RunTurn replaces it before the
    // first frame runs.
    currentCommand_ = turnCommands_.Take();
    currentCommand_->gameActions.reserve(kTurnActionsRoom);
    // The castles, towers and obstacles are there already.
    result_.unitsCreated =
        c.services.unitTracker->activePlayerUnitCount[0] + c.services.unitTracker->activePlayerUnitCount[1];
    // Subscribed after the count above, so units that already stand are counted once and later
    // spawns add to them.
    c.services.unitFactory->OnUnitSpawned.Subscribe([this](Unit&) { ++result_.unitsCreated; });
    // The starting counts that Observe compares the first frame with.
    redTowers_ = c.score.towerCounts[0];
    blueTowers_ = c.score.towerCounts[1];

    // After every frame player 0 thinks, then player 1, then the observer.
    for (int32_t player = 0; player < 2; ++player) {
        // An idle player gets a forwarder as well, because its rune player may need one.
        TurnForwarder& forwarder = c.Spawn<TurnForwarder>(*this, player);
        forwarders_[static_cast<std::size_t>(player)] = &forwarder;
        IBot* bot = nullptr;
        switch (options_.players[static_cast<std::size_t>(player)]) {
            case HeadlessPlayer::SmartyPants:
                bot = &c.Spawn<BotSmartyPants>(c, forwarder, options_.botSeeds[static_cast<std::size_t>(player)]);
                break;
            case HeadlessPlayer::Scripted:
                bot = &c.Spawn<ScriptedPlayer>(c, forwarder, options_.scriptTurnsBetweenPlays);
                break;
            case HeadlessPlayer::Idle: break;
        }
        // Added before the player's rune player, so within a frame the card play is decided first
        // and the rune second.
        if (bot != nullptr) c.lockstepSimulation->AddPostFrameObserver(*bot);
        if (const int64_t runeFrame = options_.runeFrames[static_cast<std::size_t>(player)]; runeFrame > 0)
            c.lockstepSimulation->AddPostFrameObserver(c.Spawn<RunePlayer>(c, forwarder, runeFrame));
    }
    c.lockstepSimulation->AddPostFrameObserver(c.Spawn<FrameObserver>(*this));
    // Room for every turn up to the cap, so that recording a turn allocates nothing.
    const auto turns = static_cast<std::size_t>(std::max(options_.maxTurns, 0)) + 1;
    result_.turnHashes.reserve(turns);
    // A player sends a card play in a turn at most every few turns: one a turn is room enough.
    for (auto& cards : result_.cardsSent) cards.reserve(turns);
    // Every tower and castle of both sides, and room for towers a battle adds.
    result_.buildingsLost.reserve(16);
    battle_->messenger.confirmations.reserve(turns);
    battle_->messenger.notifications.reserve(turns);
}

HeadlessBattle::~HeadlessBattle() = default;

// Keeps the figures that can't be read from the final state: the peak of live units and the frame
// each tower fell in.
void HeadlessBattle::Observe() {
    const GameSimulationContext& c = context();
    const int32_t live =
        c.services.unitTracker->activePlayerUnitCount[0] + c.services.unitTracker->activePlayerUnitCount[1];
    result_.peakLiveUnits = std::max(result_.peakLiveUnits, live);
    const int64_t frame = c.lockstepSimulation->SimulationFrame();
    // One entry for each tower missing since the last frame: a count going from 2 to 0 adds two
    // losses with the same frame. A count that rose adds none.
    for (int32_t lost = c.score.towerCounts[0]; lost < redTowers_; ++lost)
        result_.buildingsLost.push_back({0, false, frame});
    for (int32_t lost = c.score.towerCounts[1]; lost < blueTowers_; ++lost)
        result_.buildingsLost.push_back({1, false, frame});
    // Follows the count upwards too, so a tower added during the battle is reported when it is
    // lost.
    redTowers_ = c.score.towerCounts[0];
    blueTowers_ = c.score.towerCounts[1];
    // Called last, so the callback sees this frame's losses and peak in result(). The turn's hash
    // is not there yet; it is copied after all the turn's frames.
    if (onFrameEnd) onFrameEnd(*this);
}

bool HeadlessBattle::RunTurn() {
    if (finished_) return false;
    GameSimulationContext& c = context();
    // Starting here and not in the constructor leaves the caller time to set onFrameEnd or change
    // the context before the first frame.
    if (!started_) {
        started_ = true;
        c.StartGame();
    }
    auto& manager = static_cast<GameSimulationManager&>(*c.simulationManager);
    // An earlier turn's command again once the manager has let go of it, with room for a
    // busy turn's actions, so that a turn allocates nothing.
    currentCommand_.reset();
    currentCommand_ = turnCommands_.Take();
    currentCommand_->gameActions.reserve(kTurnActionsRoom);
    // Must come before the frames run: the command is registered for the coming turn while still
    // empty, and the players fill it during those frames.
    manager.OtherPlayerSentCommand(currentCommand_, 1, manager.LockStepTurnID() + 1);
    try {
        // Exactly one turn's worth of time: the frames in a turn times the length of a frame.
        manager.ProcessElapsedTime(GameConstants::RelayGameFramesPerLockstepTurn * GameConstants::GameFrameTurnLength);
    } catch (const std::exception&) {
        // The manager has latched its bad state with the message.
    }
    // Only the turns confirmed since the last call: copying the whole list every turn would
    // make the harness, not the game, the cost of a long battle.
    const auto& confirmations = battle_->messenger.confirmations;
    // The number of hashes already copied is the place to go on from: with 5 copied and 6
    // confirmed, only index 5 is added.
    for (std::size_t i = result_.turnHashes.size(); i < confirmations.size(); ++i)
        result_.turnHashes.push_back(confirmations[i].simulationHashValue);
    // The cap counts confirmed turns, not calls, and is checked after the turn, so even a cap of 0
    // runs one. The turn that ends the battle returns false although it ran.
    if (manager.badStateDetected() || battle_->battlesCompleted > 0 ||
        static_cast<int32_t>(result_.turnHashes.size()) >= options_.maxTurns) {
        Finish();
        return false;
    }
    return true;
}

// Goes on from wherever earlier RunTurn calls stopped; on a finished battle it returns the same
// result again.
const HeadlessBattleResult& HeadlessBattle::Run() {
    while (RunTurn()) {
    }
    return result_;
}

void HeadlessBattle::Finish() {
    finished_ = true;
    GameSimulationContext& c = context();
    auto& manager = static_cast<GameSimulationManager&>(*c.simulationManager);
    HeadlessBattleResult& r = result_;
    r.turns = static_cast<int32_t>(r.turnHashes.size());
    r.frames = c.lockstepSimulation->SimulationFrame();
    r.completed = battle_->battlesCompleted > 0;
    r.reason = c.score.gameCompletedReason;
    r.winner = c.score.winner;
    r.destructionPoints = c.score.playerDestructionPoints;
    // Derived, not counted: 40 units created with 25 still listed gives 15 dead.
    r.unitsDied = r.unitsCreated - c.services.unitTracker->activePlayerUnitCount[0] -
                  c.services.unitTracker->activePlayerUnitCount[1];
    // Castles are looked at only here, so their losses follow all tower losses in the list and
    // carry the battle's last frame.
    for (int32_t player = 0; player < 2; ++player) {
        const Unit* castle = player == 0 ? c.battlefield.castleUnits[0] : c.battlefield.castleUnits[1];
        if (castle != nullptr && !castle->Alive) r.buildingsLost.push_back({player, true, r.frames});
    }
    // The order decides the label. A bad state wins even over a completed battle, and three
    // destruction points win over the clock. What remains is split by time, and a battle ending
    // exactly on the limit counts as TimeLimit.
    if (manager.badStateDetected()) {
        r.end = BattleEnd::BadState;
        r.badStateMessage = manager.badStateMessage();
    } else if (!r.completed) {
        r.end = BattleEnd::NotEnded;
    } else if (std::max(r.destructionPoints[0], r.destructionPoints[1]) >= 3) {
        r.end = BattleEnd::DestructionPoints;
    } else if (r.frames * GameConstants::GameFrameTurnLength <= c.Match().TimeLimit) {
        r.end = BattleEnd::TimeLimit;
    } else {
        r.end = BattleEnd::Overtime;
    }
}

}  // namespace Quarrystone::Drovn::Game::Testing
