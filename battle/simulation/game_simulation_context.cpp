/*
 * Keeps the battle's score and passes battle events on to the services that act on them. Destroyed
 * towers and castles turn into destruction points for the opponent, and EndGameSimulation compares
 * those points to name a winner, which GetCompletionInfo then copies out. Mana calls are forwarded
 * to the mana manager, and the random generator's state is fed into the frame hash. Some services
 * are optional and are skipped when absent, while others throw InvalidOperationException, so check
 * which applies before calling a method during set-up.
 */
#include "battle/simulation/game_simulation_context.h"

#include <algorithm>
#include <string>

#include "battle/simulation/card_factory.h"
#include "battle/simulation/deck_dealer.h"
#include "battle/base/game_constants.h"
#include "battle/simulation/game_action_executor.h"
#include "battle/simulation/game_time_frame_handler.h"
#include "battle/simulation/kingdom_bonus_frame_handler.h"
#include "battle/simulation/mana_manager.h"
#include "battle/simulation/rune_factory.h"
#include "battle/units/projectile_factory.h"
#include "battle/units/target_search_limiter.h"
#include "battle/units/unit_bounds.h"
#include "battle/units/unit_factory.h"
#include "battle/units/unit_tracker.h"
#include "lockstep/errors.h"
#include "lockstep/math/fnv_incremental_hash.h"
#include "lockstep/math/wrapping.h"
#include "rules/battle_ruleset.h"

namespace Quarrystone::Drovn::Game {

using SharedDataDefinitions::BattleCompletedReason;
using SharedDataDefinitions::WinningPlayer;

namespace {

// Upper limit of a player's points, reached at once when the opposing castle falls.
constexpr int32_t kMaximumDestructionPoints = 3;

// The range is tested before the conversion, because -1 as a size_t would become a huge array
// index.
std::size_t ContextPlayerSlot(int32_t playerIndex) {
    if (playerIndex != 0 && playerIndex != 1)
        throw ArgumentOutOfRangeException("Player index " + std::to_string(playerIndex) + " is neither 0 nor 1.");
    return static_cast<std::size_t>(playerIndex);
}

// Maps 0 to 1 and 1 to 0. The subtraction is unsigned, so it relies on the range check to keep it
// from wrapping.
std::size_t OpponentSlot(int32_t playerIndex) { return 1 - ContextPlayerSlot(playerIndex); }

}  // namespace

// Devices whose generators have drawn differently get different states here, so the frame hash
// shows the mismatch even before a draw affects a unit. The state must only be read: advancing it
// would change every later draw. The cast to int64_t keeps all 64 bits.
uint64_t GameSimulationContext::FrameHashAddition::ContributeToHash(uint64_t hashValue) {
    if (!context->services.randomSystem) throw InvalidOperationException("The battle context has no random generator.");
    const uint64_t state = context->services.randomSystem->peek_state();
    return Lockstep::Math::FNVIncrementalHash::CalculateIncrementalHash(static_cast<int64_t>(state), hashValue);
}

GameSimulationContext::GameSimulationContext() = default;

GameSimulationContext::~GameSimulationContext() {
    // The battle objects go before the services they were given.
    DestroyBattleObjects();
}

// Without a game time handler this does nothing, so units can spawn before that handler exists.
void GameSimulationContext::UnitSpawned(Unit& unit) {
    if (battleServices.gameTimeFrameHandler) battleServices.gameTimeFrameHandler->SetSpawnedUnitSpeed(unit);
}

// The one null check shared by the four forwarding methods below.
ManaManager& GameSimulationContext::Mana() const {
    if (!battleServices.manaManager) throw InvalidOperationException("The battle has no mana manager.");
    return *battleServices.manaManager;
}

void GameSimulationContext::ManaTowerAdded(int32_t playerIndex) { Mana().ManaTowerAdded(playerIndex); }

void GameSimulationContext::ManaTowerRemoved(int32_t playerIndex) { Mana().ManaTowerRemoved(playerIndex); }

void GameSimulationContext::AddMana(int32_t playerIndex, int32_t manaAmount) { Mana().AddMana(playerIndex, manaAmount); }

void GameSimulationContext::AddManaBoost(int32_t playerIndex, Lockstep::Math::Vector2Fixed worldPosition) {
    Mana().AddManaBoost(playerIndex, worldPosition);
}

// playerIndex is the player who lost the tower. The opponent gains a point, and the loser receives
// mana picked from the ruleset by the number of towers left after the loss. Going from 2 towers to
// 1 gives entry 1, and losing the last gives entry 0.
void GameSimulationContext::TowerDestroyed(int32_t playerIndex) {
    int32_t& opponentPoints = score.playerDestructionPoints[OpponentSlot(playerIndex)];
    // The cap keeps 3 points at 3, so towers that fall after a castle add nothing.
    opponentPoints = std::min(kMaximumDestructionPoints, Lockstep::Math::WrapAdd32(opponentPoints, 1));

    int32_t& towersLeft = score.towerCounts[ContextPlayerSlot(playerIndex)];
    towersLeft = Lockstep::Math::WrapSub32(towersLeft, 1);

    const auto& manaBoosts = Match().TowerDestroyedManaBoost;
    if (!manaBoosts) throw InvalidOperationException("The match ruleset has no TowerDestroyedManaBoost.");
    // The negative test must come first, since the cast would turn -1 into a large unsigned
    // number.
    if (towersLeft < 0 || static_cast<std::size_t>(towersLeft) >= manaBoosts->size())
        throw IndexOutOfRangeException("Index was outside the bounds of the array.");
    if (!battleServices.manaManager) throw InvalidOperationException("The battle context has no mana manager.");
    battleServices.manaManager->AddMana(playerIndex, (*manaBoosts)[static_cast<std::size_t>(towersLeft)]);
}

// Sets the points instead of adding to them, so towers destroyed earlier do not matter.
void GameSimulationContext::CastleDestroyed(int32_t playerIndex) {
    score.playerDestructionPoints[OpponentSlot(playerIndex)] = kMaximumDestructionPoints;
}

void GameSimulationContext::StartGame() {
    // Set before PlayersAreReady, so anything that call starts finds the battle running.
    score.gameRunning = true;
    if (simulationManager == nullptr) throw InvalidOperationException("The battle context has no simulation manager.");
    simulationManager->PlayersAreReady();
}

// Only GameComplete compares the points: 3 against 1 makes Player0 the winner and equal points are
// a draw. Any other reason gives a draw, whatever the points are.
void GameSimulationContext::EndGameSimulation(BattleCompletedReason reason) {
    WinningPlayer outcome = WinningPlayer::Draw;
    if (reason == BattleCompletedReason::GameComplete) {
        if (score.playerDestructionPoints[0] > score.playerDestructionPoints[1])
            outcome = WinningPlayer::Player0;
        else if (score.playerDestructionPoints[0] < score.playerDestructionPoints[1])
            outcome = WinningPlayer::Player1;
    }
    score.gameCompletedReason = reason;
    score.winner = outcome;
    score.gameRunning = false;
    score.gameComplete = true;
    // Unlike StartGame, ending a battle works without a simulation manager.
    if (simulationManager != nullptr) simulationManager->PauseGame();
    // Raised last, so listeners read the final winner, reason and flags.
    OnBattleCompleted.Invoke();
}

void GameSimulationContext::ShowPlayerEmote(int32_t playerIndex, int32_t emoteIndex) {
    OnShowPlayerEmote.Invoke(playerIndex, emoteIndex);
}

// The card is compared first, so the player index and profile are only examined for the boosted
// card; for other cards a bad index returns false instead of throwing. The minimum level is
// inclusive: with a minimum of 5, level 5 gets the boost and level 4 does not.
bool GameSimulationContext::IsCardBoosted(int32_t playerIndex, int32_t cardId) const {
    if (cardId != boostedCard) return false;
    const auto& profile = playerProfiles[ContextPlayerSlot(playerIndex)];
    if (!profile) throw InvalidOperationException("Player " + std::to_string(playerIndex) + " has no profile.");
    return profile->DisplayLevel() >= Match().CardOfTheDayMinPlayerDisplayLevel;
}

// A base level of 9 with a boost of 1 gives 10. No upper limit is applied here.
int32_t GameSimulationContext::GetCardBoostedLevel(int32_t playerIndex, int32_t cardId, int32_t baseCardLevel) const {
    if (!IsCardBoosted(playerIndex, cardId)) return baseCardLevel;
    return Lockstep::Math::WrapAdd32(baseCardLevel, Match().CardOfTheDayLevelBoost);
}

// The result holds copies, so later score changes do not reach it. Winner and reason are final
// only once EndGameSimulation has run. Without a rune factory, playerUsedRune keeps its initial
// value.
CompletionInfo GameSimulationContext::GetCompletionInfo() const {
    CompletionInfo info;
    info.completedReason = score.gameCompletedReason;
    info.winner = score.winner;
    info.playerDestructionPoints.assign(score.playerDestructionPoints.begin(), score.playerDestructionPoints.end());
    if (battleServices.runeFactory)
        info.playerUsedRune.assign(battleServices.runeFactory->runePlayed.begin(),
                                   battleServices.runeFactory->runePlayed.end());
    return info;
}

// Derived from the frame count and not from a clock, so it measures simulated time. With a turn
// length of 50, frame 1200 gives 60000 ms. Zero without a simulation.
std::chrono::milliseconds GameSimulationContext::GameTimeSpan() const {
    if (lockstepSimulation == nullptr) return std::chrono::milliseconds::zero();
    return std::chrono::milliseconds(Lockstep::Math::WrapMul(lockstepSimulation->SimulationFrame(), GameConstants::GameFrameTurnLength));
}

// Copies the outcome, the running flags and the tower counts. Destruction points and surrender
// fields keep this context's own values, and no event is raised.
void GameSimulationContext::CopyStateFromRealContext(const GameSimulationContext& realContext) {
    score.winner = realContext.score.winner;
    score.gameCompletedReason = realContext.score.gameCompletedReason;
    score.gameComplete = realContext.score.gameComplete;
    score.gameRunning = realContext.score.gameRunning;
    score.towerCounts[1] = realContext.score.towerCounts[1];
    score.towerCounts[0] = realContext.score.towerCounts[0];
}

void GameSimulationContext::CreateKingdomBonusHandler(int32_t) {}

}  // namespace Quarrystone::Drovn::Game
