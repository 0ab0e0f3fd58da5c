/*
 * Paces a peer-to-peer lockstep game: elapsed time is turned into simulation frames, and the first
 * frame of a turn runs only once the turn number could advance. ProcessElapsedTime leads through
 * GameFrameTurn to LockstepTurn, which advances the turn, sends the local command and then
 * processes what the players sent two turns earlier. Network input comes in by the OtherPlayer
 * calls and lands in two trackers, one for commands and one for confirmations, which shift
 * together with the turn number. Timings travel inside the commands and feed the averages behind
 * the frame rate. InitializeSimulationManager has to come first, then PlayersAreReady.
 */
#include "lockstep/simulation/simulation_manager.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <limits>
#include <utility>

#include "lockstep/errors.h"
#include "lockstep/math/wrapping.h"
#include "lockstep/simulation/lockstep_simulation.h"

namespace Quarrystone::Lockstep::Simulation {

using Math::WrapAdd;
using Math::WrapAdd32;
using Math::WrapMul32;
using Math::WrapSub32;

namespace {

// The special cases at the start of a game count from this number: at it nothing is awaited, at +
// 1 there is no earlier turn to check, and from + 3 on there are commands to process.
constexpr int32_t kFirstTurn = LockstepSimulation::FirstLockStepTurnID;

// A steady clock is never set back, so the span between two readings cannot be negative. Its zero
// point has no meaning; only differences are used.
int64_t SteadyMilliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// The negative case matters because callers cast the index to size_t afterwards.
bool IsPlayer(int32_t player, int32_t numberOfPlayers) noexcept { return player >= 0 && player < numberOfPlayers; }

}  // namespace

// ---- Stopwatch ----------------------------------------------------------------------------

void Stopwatch::Start() {
    // A second Start keeps the first starting time, so a span under way is not cut short.
    if (running_) return;
    // elapsed_ stays untouched: GameFrameTurn relies on this to add its frame to the time
    // ProcessCommands measured just before.
    startedAt_ = clock_();
    running_ = true;
}

void Stopwatch::Stop() {
    if (!running_) return;
    elapsed_ = WrapAdd(elapsed_, clock_() - startedAt_);
    running_ = false;
}

// Also drops a running span. startedAt_ may stay stale, since it is read only while running_ is
// set and Start writes it first.
void Stopwatch::Reset() noexcept {
    elapsed_ = 0;
    running_ = false;
}

int64_t Stopwatch::ElapsedMilliseconds() const {
    // Reading does not stop the watch, so a turn whose confirmations are still arriving can be
    // timed as well.
    return running_ ? WrapAdd(elapsed_, clock_() - startedAt_) : elapsed_;
}

// ---- RollingAverage -----------------------------------------------------------------------

RollingAverage::RollingAverage(int32_t numofPlayers, int32_t initValue)
    : currentValues_(static_cast<size_t>(std::max(numofPlayers, 0)), initValue),
      playerAverages_(static_cast<size_t>(std::max(numofPlayers, 0)), initValue) {}

void RollingAverage::Add(int32_t newValue, int32_t playerID) {
    if (!IsPlayer(playerID, static_cast<int32_t>(playerAverages_.size())))
        throw ArgumentOutOfRangeException("playerID " + std::to_string(playerID) + " is not a player");
    int32_t& average = playerAverages_[static_cast<size_t>(playerID)];
    // Rises count at once and falls slowly: from an average of 200, a value of 300 gives 300,
    // while 100 gives (100 + 9 * 200) / 10 = 190.
    if (newValue > average) {
        average = newValue;
    } else {
        average = Math::Div32(WrapAdd32(newValue, WrapMul32(9, average)), 10);
    }
    currentValues_[static_cast<size_t>(playerID)] = newValue;
}

int32_t RollingAverage::GetMax() const noexcept {
    int32_t max = std::numeric_limits<int32_t>::min();
    for (const int32_t average : playerAverages_) max = std::max(max, average);
    return max;
}

// ---- SimpleCommandQueue -------------------------------------------------------------------

std::shared_ptr<LockstepCommand> SimpleCommandQueue::GetCommandForFrame(ILockstepSimulation&) {
    return commands_.Take();
}

// ---- LockstepPendingCommands --------------------------------------------------------------

LockstepPendingCommands::LockstepPendingCommands(SimulationManager& simulationManager, int32_t numberOfPlayers)
    : simulationManager_(simulationManager), numberOfPlayers_(numberOfPlayers) {
    // A null pointer marks a player whose command has not arrived. counts_ holds the number of
    // non-null entries of each slot, and the two must change together.
    for (Slots& slots : slots_) slots.resize(static_cast<size_t>(numberOfPlayers));
}

// The caller passes the turn number that matches the last NextTurn, because slots are chosen by
// distance from it. A peer can be one turn ahead but not two: it cannot leave turn current + 1
// without this side's command for that turn.
void LockstepPendingCommands::AddCommand(std::shared_ptr<LockstepCommand> command, int32_t playerID,
                                         int32_t currentLockStepTurn, int32_t commandLockStepTurn) {
    // BadState records the problem and returns, so each rejecting branch has to leave by itself,
    // here before playerID is used as an index.
    if (!IsPlayer(playerID, numberOfPlayers_)) {
        simulationManager_.BadState("Received a command from unknown player " + std::to_string(playerID) +
                                    " for turn " + std::to_string(commandLockStepTurn));
        return;
    }
    if (command == nullptr) {
        simulationManager_.BadState("Received an empty command for player " + std::to_string(playerID) +
                                    " for turn " + std::to_string(commandLockStepTurn));
        return;
    }
    // Slot 3 (next-next-next) for turn current + 1, slot 2 for the current turn, slot 1 for
    // current - 1; the message numbers those three in that order.
    int32_t slot;
    const char* duplicate;
    if (commandLockStepTurn == WrapAdd32(currentLockStepTurn, 1)) {
        slot = 3;
        duplicate = "(1) Received multiple commands for player ";
    } else if (commandLockStepTurn == currentLockStepTurn) {
        slot = 2;
        duplicate = "(2) Received multiple commands for player ";
    } else if (commandLockStepTurn == WrapSub32(currentLockStepTurn, 1)) {
        slot = 1;
        duplicate = "(3) Received multiple commands for player ";
    } else {
        simulationManager_.BadState("Unexpected lockstepID recieved: " + std::to_string(commandLockStepTurn));
        return;
    }
    std::shared_ptr<LockstepCommand>& held = slots_[slot][static_cast<size_t>(playerID)];
    // Only an empty slot raises the count. Counting a duplicate would let the count reach
    // numberOfPlayers_ while another player's command is still missing.
    if (held != nullptr) {
        simulationManager_.BadState(duplicate + std::to_string(playerID) + " for turn " +
                                    std::to_string(commandLockStepTurn));
    } else {
        counts_[slot] = WrapAdd32(counts_[slot], 1);
    }
    held = std::move(command);
}

// Moves each command one turn nearer: one stored in slot 2 at turn 5 is in slot 1 at turn 6 and in
// slot 0, due for processing, at turn 7.
void LockstepPendingCommands::NextTurn() {
    // The vector of the finished turn is recycled as the new slot 3; filling it with null gives up
    // this object's hold on the old commands.
    Slots emptied = std::move(slots_[0]);
    std::fill(emptied.begin(), emptied.end(), nullptr);
    emptied.resize(static_cast<size_t>(numberOfPlayers_));
    // The order must ascend, so that each slot has been moved down before its neighbour is moved
    // into it.
    for (int i = 0; i < 3; ++i) {
        slots_[i] = std::move(slots_[i + 1]);
        counts_[i] = counts_[i + 1];
    }
    slots_[3] = std::move(emptied);
    counts_[3] = 0;
}

// Leaving turn T takes the commands of T (slot 2) and of T - 1 (slot 1) from all players. The move
// turns slot 1 into slot 0, which is processed right after, so a gap there cannot be filled later.
bool LockstepPendingCommands::ReadyForNextTurn(int32_t currentLockStepTurn) const {
    if (counts_[2] == numberOfPlayers_) {
        // Slot 1 stands for the first turn here. SendPendingCommand runs only after an advance and
        // so sends nothing for that turn; waiting for it would never end.
        if (currentLockStepTurn == kFirstTurn + 1) return true;
        if (counts_[1] == numberOfPlayers_) return true;
    }
    return currentLockStepTurn == kFirstTurn;
}

// Mirrors ReadyForNextTurn and gives nullopt exactly when that returns true. Gaps in the current
// turn are reported before those of the turn before it.
std::optional<std::vector<int32_t>> LockstepPendingCommands::WhosNotReady(int32_t currentLockStepTurn) const {
    if (currentLockStepTurn == kFirstTurn) return std::nullopt;
    if (counts_[2] != numberOfPlayers_) return WhosNotReady(slots_[2], counts_[2]);
    if (currentLockStepTurn != kFirstTurn + 1) return WhosNotReady(slots_[1], counts_[1]);
    return std::nullopt;
}

std::optional<std::vector<int32_t>> LockstepPendingCommands::WhosNotReady(const Slots& commands,
                                                                          int32_t count) const {
    if (count >= numberOfPlayers_) return std::nullopt;
    // The position in the vector is the player number: with three players and only player 1
    // present, the result is 0 and 2.
    std::vector<int32_t> missing;
    for (size_t player = 0; player < commands.size(); ++player) {
        if (commands[player] == nullptr) missing.push_back(static_cast<int32_t>(player));
    }
    return missing;
}

// ---- LockstepConfirmedCommands ------------------------------------------------------------

LockstepConfirmedCommands::LockstepConfirmedCommands(SimulationManager& simulationManager, int32_t numberOfPlayers,
                                                     const MillisecondClock& clock)
    : simulationManager_(simulationManager),
      numberOfPlayers_(numberOfPlayers),
      confirmedCurrent_(static_cast<size_t>(numberOfPlayers), false),
      confirmedPrior_(static_cast<size_t>(numberOfPlayers), false),
      currentSW_(clock),
      priorSW_(clock) {}

// Confirmations may trail by one turn, because leaving turn T needs only those of T - 1. At turn
// 7, both 7 and 6 are accepted.
void LockstepConfirmedCommands::ConfirmCommand(int32_t confirmingPlayerID, int32_t currentLockStepTurn,
                                               int32_t confirmedCommandLockStepTurn) {
    const bool known = IsPlayer(confirmingPlayerID, numberOfPlayers_);
    // Flags, count and stopwatch must belong to the same turn, so the three pointers are set
    // together.
    std::vector<bool>* confirmed = nullptr;
    int32_t* count = nullptr;
    Stopwatch* stopwatch = nullptr;
    if (known && confirmedCommandLockStepTurn == currentLockStepTurn) {
        confirmed = &confirmedCurrent_;
        count = &confirmedCurrentCount_;
        stopwatch = &currentSW_;
    } else if (known && confirmedCommandLockStepTurn == WrapSub32(currentLockStepTurn, 1)) {
        confirmed = &confirmedPrior_;
        count = &confirmedPriorCount_;
        stopwatch = &priorSW_;
    } else {
        simulationManager_.BadState("Unexpected lockstepID Confirmed : " + std::to_string(confirmedCommandLockStepTurn) +
                                    " from player: " + std::to_string(confirmingPlayerID));
        return;
    }
    const size_t player = static_cast<size_t>(confirmingPlayerID);
    // Keeps the count equal to the number of set flags. Otherwise a repeat from one player could
    // stand in for a silent one and stop the stopwatch early.
    if ((*confirmed)[player]) return;
    (*confirmed)[player] = true;
    *count = WrapAdd32(*count, 1);
    // The last player to confirm ends the measurement, so it reflects the slowest peer and not an
    // average.
    if (*count == numberOfPlayers_) stopwatch->Stop();
}

// The old previous flags are cleared and then swapped in as the empty set for the new turn, so
// both vectors keep their storage.
void LockstepConfirmedCommands::NextTurn() {
    ResetArray(confirmedPrior_);
    std::swap(confirmedCurrent_, confirmedPrior_);
    confirmedPriorCount_ = confirmedCurrentCount_;
    confirmedCurrentCount_ = 0;
    // A stopwatch still running carries on as priorSW_ until the last late confirmation stops it.
    // Only the one that comes back as currentSW_ is reset, ready for StartTimer.
    std::swap(currentSW_, priorSW_);
    currentSW_.Reset();
}

bool LockstepConfirmedCommands::ReadyForNextTurn(int32_t currentLockStepTurn) const {
    if (confirmedPriorCount_ == numberOfPlayers_) return true;
    // Nothing was sent in the turn before this one, so the turn's own confirmations are awaited
    // instead. At the next turn they are the previous ones and already complete.
    if (currentLockStepTurn == kFirstTurn + 1) return confirmedCurrentCount_ == numberOfPlayers_;
    return currentLockStepTurn == kFirstTurn;
}

// Gives nullopt exactly when ReadyForNextTurn returns true, and otherwise the players that hold
// the turn up.
std::optional<std::vector<int32_t>> LockstepConfirmedCommands::WhosNotConfirmed(int32_t currentLockStepTurn) const {
    if (currentLockStepTurn == kFirstTurn || confirmedPriorCount_ == numberOfPlayers_) return std::nullopt;
    if (currentLockStepTurn == kFirstTurn + 1) return WhosNotConfirmed(confirmedCurrent_, confirmedCurrentCount_);
    return WhosNotConfirmed(confirmedPrior_, confirmedPriorCount_);
}

std::optional<std::vector<int32_t>> LockstepConfirmedCommands::WhosNotConfirmed(const std::vector<bool>& confirmed,
                                                                                int32_t confirmedCount) const {
    if (confirmedCount >= numberOfPlayers_) return std::nullopt;
    std::vector<int32_t> missing;
    for (size_t player = 0; player < confirmed.size(); ++player) {
        if (!confirmed[player]) missing.push_back(static_cast<int32_t>(player));
    }
    return missing;
}

void LockstepConfirmedCommands::ResetArray(std::vector<bool>& confirmed) {
    std::fill(confirmed.begin(), confirmed.end(), false);
}

// ---- SimulationManager --------------------------------------------------------------------

SimulationManager::SimulationManager() : SimulationManager(SteadyMilliseconds) {}

// gameTurnSW_ copies clock_, so clock_ must stay declared before it in the class; members are
// initialised in declaration order.
SimulationManager::SimulationManager(MillisecondClock clock) : clock_(std::move(clock)), gameTurnSW_(clock_) {}

SimulationManager::~SimulationManager() = default;

// With averages of 200 and 20 the turn starts at 401 ms, which holds 20 frames and 1 ms over.
// Frames then become 21 ms and the turn 420 ms, with 2 turns and 40 frames per second.
SimulationManager::FrameRate SimulationManager::ComputeFrameRate(int32_t networkMax, int32_t runtimeMax) noexcept {
    constexpr int64_t kLongest = std::numeric_limits<int32_t>::max();
    FrameRate rate{};
    // A frame takes at least 1 ms, so no division below is by zero; the turn is computed in
    // 64 bits and held to the 32-bit range.
    const int64_t frame = std::max(runtimeMax, 1);
    // The lower bound guarantees at least one frame per turn, also when networkMax is zero or
    // negative.
    int64_t turn = std::clamp(2 * static_cast<int64_t>(networkMax) + 1, frame, kLongest);
    const int64_t frames = turn / frame;
    int64_t frameLength = frame;
    if (turn % frame != 0) {
        // The leftover is absorbed by frames 1 ms longer. This still fits 32 bits: a remainder
        // means that frame is smaller than turn, which is at most kLongest.
        frameLength = frame + 1;
        turn = std::min(frames * frameLength, kLongest);
    }
    rate.GameFrameTurnLength = static_cast<int32_t>(frameLength);
    rate.LockstepTurnLength = static_cast<int32_t>(turn);
    rate.GameFramesPerLockstepTurn = static_cast<int32_t>(frames);
    // Turns longer than a second would divide to 0, hence the floor of 1.
    rate.LockstepsPerSecond = std::max(1000 / rate.LockstepTurnLength, 1);
    rate.GameFramesPerSecond = WrapMul32(rate.GameFramesPerLockstepTurn, rate.LockstepsPerSecond);
    return rate;
}

void SimulationManager::InitializeSimulationManager(SimulationManagerParameters parameters,
                                                    SimulationContext& simulationContext, int32_t numberOfPlayers,
                                                    int32_t localPlayerIndex) {
    // Both checks come before the first assignment, so a rejected call leaves the manager as it
    // was.
    if (simulationContext.lockstepSimulation == nullptr)
        throw ArgumentException("The simulation context has no lockstep simulation.");
    if (numberOfPlayers < 1 || !IsPlayer(localPlayerIndex, numberOfPlayers))
        throw ArgumentException("The local player " + std::to_string(localPlayerIndex) + " is not one of " +
                                std::to_string(numberOfPlayers) + " players.");

    initialLockStepTurnLength_ = LockstepTurnLength_ = parameters.LockstepTurnLength;
    initialGameFrameTurnLength_ = GameFrameTurnLength_ = parameters.GameFrameTurnLength;
    GameFramesPerLockstepTurn_ = parameters.GameFramesPerLockstepTurn;
    LockstepsPerSecond_ = parameters.LockstepsPerSecond;
    GameFramesPerSecond_ = parameters.GameFramesPerSecond;
    adjustFrameRate_ = parameters.adjustFrameRate;
    numberOfPlayers_ = numberOfPlayers;
    localPlayerIndex_ = localPlayerIndex;
    // Only the address is kept, so the context has to outlive its use here. Loop() below throws
    // until this is set.
    simulationContext_ = &simulationContext;
    Loop().SetSimulationFramesPerSecond(GameFramesPerSecond_);
    Loop().SetNumberOfPlayers(numberOfPlayers);
    pendingCommands_ = std::make_unique<LockstepPendingCommands>(*this, numberOfPlayers);
    confirmedCommands_ = std::make_unique<LockstepConfirmedCommands>(*this, numberOfPlayers, clock_);
    gameTurnSW_ = Stopwatch(clock_);
    currentGameFrameRuntime_ = 0;
    // The starting lengths stand in for measurements until ProcessCommands adds the first real
    // ones, so an adapting frame rate has values to work from on the first turn.
    networkAverage_ = std::make_unique<RollingAverage>(numberOfPlayers, initialLockStepTurnLength_);
    runtimeAverage_ = std::make_unique<RollingAverage>(numberOfPlayers, initialGameFrameTurnLength_);
}

ILockstepSimulation& SimulationManager::Loop() const {
    if (simulationContext_ == nullptr || simulationContext_->lockstepSimulation == nullptr)
        throw InvalidOperationException("The simulation manager has not been initialised.");
    return *simulationContext_->lockstepSimulation;
}

// Answers with the first turn before initialisation, where Loop() would throw.
int32_t SimulationManager::LockStepTurnID() const {
    if (simulationContext_ == nullptr || simulationContext_->lockstepSimulation == nullptr) return kFirstTurn;
    return simulationContext_->lockstepSimulation->LockStepTurnID();
}

int64_t SimulationManager::priorElapsedMilliseconds() const {
    return confirmedCommands_ ? confirmedCommands_->GetPriorTime() : 0;
}

void SimulationManager::ProcessElapsedTime(int64_t elapsedMilliseconds) {
    // Time passed in before the players are ready or after a bad state is dropped, not saved up.
    if (!runSimulation_ || badStateDetected_) return;
    AccumulatedTime_ = WrapAdd(AccumulatedTime_, elapsedMilliseconds);
    try {
        // Time beyond two frames waits for later calls: 70 ms at 20 ms per frame runs two frames
        // and leaves 30. The flag is tested again because a hash mismatch sets it without
        // throwing.
        for (int frame = 0; frame < 2 && !badStateDetected_ && AccumulatedTime_ >= GameFrameTurnLength_; ++frame) {
            GameFrameTurn(elapsedMilliseconds);
            // The length is read after the frame, so if a new turn has just changed it, the new
            // length is deducted.
            AccumulatedTime_ = Math::WrapSub(AccumulatedTime_, GameFrameTurnLength_);
        }
    } catch (const std::exception& e) {
        BadState(e.what());
        // A bare throw passes on the original exception with its own type.
        throw;
    } catch (...) {
        BadState("Unknown error.");
        throw;
    }
}

void SimulationManager::GameFrameTurn(int64_t elapsedMilliseconds) {
    // Frame 0 is the turn boundary. If the turn cannot advance, GameFrame_ stays 0 and the next
    // due frame tries again.
    if (GameFrame_ == 0 && !LockstepTurn()) return;

    gameTurnSW_.Start();
    // LockstepTurn may have just changed the rate, so it is handed over before the frame runs.
    Loop().SetSimulationFramesPerSecond(GameFramesPerSecond_);
    Loop().SimulateOneFrame();
    GameFrame_ = WrapAdd32(GameFrame_, 1);
    // With a count of 1 or less, each frame is a turn boundary.
    if (GameFrame_ >= GameFramesPerLockstepTurn_) GameFrame_ = 0;
    gameTurnSW_.Stop();

    // On the first frame of a turn the stopwatch also holds the time spent in ProcessCommands. The
    // largest sum since the last send is what goes out with the next command.
    const int64_t runtime = WrapAdd(gameTurnSW_.ElapsedMilliseconds(), elapsedMilliseconds);
    currentGameFrameRuntime_ = std::max(currentGameFrameRuntime_, runtime);
    gameTurnSW_.Reset();
}

bool SimulationManager::LockstepTurn() {
    const bool advanced = NextTurn();
    if (advanced) {
        // Sending comes before processing, so the hash describes the state before this turn's
        // commands change it. Peers must keep the same order for their hashes to match.
        SendPendingCommand();
        // The first commands are sent at the first turn + 1 and reach slot 0 two turns later.
        // Before that the slot is empty and ProcessCommands would throw.
        if (LockStepTurnID() >= kFirstTurn + 3) ProcessCommands();
    }
    if (adjustFrameRate_) UpdateFrameRate();
    return advanced;
}

bool SimulationManager::NextTurn() {
    const int32_t turn = LockStepTurnID();
    // The pause is tested only here, so the frames of a turn already begun still finish. Both
    // trackers are asked before anything changes.
    if (paused_ || !confirmedCommands_->ReadyForNextTurn(turn) || !pendingCommands_->ReadyForNextTurn(turn))
        return false;
    // The turn number and both trackers have to move as one, since incoming commands and
    // confirmations are sorted by their distance from this number.
    Loop().SetLockStepTurnID(WrapAdd32(turn, 1));
    confirmedCommands_->NextTurn();
    pendingCommands_->NextTurn();
    return true;
}

void SimulationManager::SendPendingCommand() {
    if (simulationContext_->commandQueue == nullptr)
        throw InvalidOperationException("The simulation context has no command queue.");
    if (simulationContext_->networkMessenger == nullptr)
        throw InvalidOperationException("The simulation context has no network messenger.");
    const int32_t turn = LockStepTurnID();

    std::shared_ptr<LockstepCommand> command = simulationContext_->commandQueue->GetCommandForFrame(Loop());
    if (command == nullptr) throw InvalidOperationException("The command queue gave no command.");
    // Players' hashes are compared two turns later, when this command is processed.
    command->simulationHashValue = Loop().frameHashValue();
    // At the first sending turn no stopwatch has run yet, so the starting length goes out in place
    // of a measured 0.
    if (turn > kFirstTurn + 1) {
        const int64_t prior = confirmedCommands_->GetPriorTime();
        if (prior > std::numeric_limits<int32_t>::max() || prior < std::numeric_limits<int32_t>::min())
            throw OverflowException("Value was either too large or too small for an Int32.");
        command->NetworkAverage = static_cast<int32_t>(prior);
    } else {
        command->NetworkAverage = initialLockStepTurnLength_;
    }
    if (currentGameFrameRuntime_ > std::numeric_limits<int32_t>::max() ||
        currentGameFrameRuntime_ < std::numeric_limits<int32_t>::min())
        throw OverflowException("Value was either too large or too small for an Int32.");
    command->RuntimeAverage = static_cast<int32_t>(currentGameFrameRuntime_);
    // Starts a new maximum for the frames up to the next send.
    currentGameFrameRuntime_ = 0;

    pendingCommands_->AddCommand(command, localPlayerIndex_, turn, turn);
    // The timer must start before the local confirmation: with a single player that confirmation
    // is also the last one and stops it at once.
    confirmedCommands_->StartTimer();
    confirmedCommands_->ConfirmCommand(localPlayerIndex_, turn, turn);
    // The message goes out last, so an answer that arrives during this call finds the command
    // stored and the timer running.
    simulationContext_->networkMessenger->AskPlayersToConfirmCommand(turn, command);
}

void SimulationManager::ProcessCommands() {
    gameTurnSW_.Start();
    const auto& commands = pendingCommands_->CurrentCommands();
    // All entries are checked before the first is processed, so a missing command cannot leave the
    // turn half applied.
    for (const auto& command : commands) {
        if (command == nullptr) throw InvalidOperationException("A command of the turn is missing.");
    }
    const uint64_t hash0 = commands[0]->simulationHashValue;
    for (size_t player = 1; player < commands.size(); ++player) {
        const uint64_t hash = commands[player]->simulationHashValue;
        // BadState does not throw, so the comparison goes on and the commands below still run.
        // With several mismatches the last message stays.
        if (hash != hash0)
            BadState("Simulation Hash Out Of Sync! Player 0: hash=" + std::to_string(hash0) + " Player" +
                     std::to_string(player) + ": hash=" + std::to_string(hash));
    }

    // The starting player rotates so that nobody always goes first: three players run as 0 1 2,
    // then 1 2 0, then 2 0 1. The order affects the simulation and must be the same on each peer.
    int32_t player = playerIDToProcessFirst_;
    for (int32_t i = 0; i < numberOfPlayers_; ++i) {
        // A command may hold on to itself or to others; keep it alive through its turn.
        const std::shared_ptr<LockstepCommand> command = commands[static_cast<size_t>(player)];
        command->Process(*simulationContext_);
        // The averages use the numbers carried by the commands, the local player's included, and
        // not local clocks.
        runtimeAverage_->Add(command->RuntimeAverage, player);
        networkAverage_->Add(command->NetworkAverage, player);
        player = player + 1 == numberOfPlayers_ ? 0 : player + 1;
    }
    playerIDToProcessFirst_ = playerIDToProcessFirst_ + 1 == numberOfPlayers_ ? 0 : playerIDToProcessFirst_ + 1;
    gameTurnSW_.Stop();
}

// The slowest player sets the pace. Peers that processed the same commands from the same starting
// values arrive at the same pacing. Runs only at frame 0, so the frame count never changes within
// a turn.
void SimulationManager::UpdateFrameRate() {
    const FrameRate rate = ComputeFrameRate(networkAverage_->GetMax(), runtimeAverage_->GetMax());
    LockstepTurnLength_ = rate.LockstepTurnLength;
    GameFrameTurnLength_ = rate.GameFrameTurnLength;
    GameFramesPerLockstepTurn_ = rate.GameFramesPerLockstepTurn;
    LockstepsPerSecond_ = rate.LockstepsPerSecond;
    GameFramesPerSecond_ = rate.GameFramesPerSecond;
}

void SimulationManager::OtherPlayerSentCommand(std::shared_ptr<LockstepCommand> command, int32_t otherPlayerIndex,
                                               int32_t lockStepTurn) {
    if (!pendingCommands_) throw InvalidOperationException("The simulation manager has not been initialised.");
    // The command is sorted against this side's turn number at the time of arrival, not the
    // sender's.
    pendingCommands_->AddCommand(std::move(command), otherPlayerIndex, LockStepTurnID(), lockStepTurn);
    if (simulationContext_->networkMessenger == nullptr)
        throw InvalidOperationException("The simulation context has no network messenger.");
    simulationContext_->networkMessenger->NotifyPlayersOfConfirmation(lockStepTurn);
}

void SimulationManager::OtherPlayerConfirmedCommand(int32_t otherPlayerIndex, int32_t lockStepTurn) {
    if (!confirmedCommands_) throw InvalidOperationException("The simulation manager has not been initialised.");
    // An early confirmation is not kept: a turn beyond the current one is a bad state, as this
    // side has sent nothing for it yet.
    confirmedCommands_->ConfirmCommand(otherPlayerIndex, LockStepTurnID(), lockStepTurn);
}

// Later messages replace earlier ones, while the flag stays set. The context is tested because
// this can be called before initialisation.
void SimulationManager::BadState(const std::string& errorMessage) {
    badStateMessage_ = errorMessage;
    badStateDetected_ = true;
    if (simulationContext_ != nullptr && simulationContext_->log != nullptr)
        simulationContext_->log->LogError("Bad State: " + errorMessage);
}

}  // namespace Quarrystone::Lockstep::Simulation
