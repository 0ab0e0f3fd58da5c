/*
 * Keeps both players' milli-mana balances and, beside them, a display ledger of costs whose
 * actions have not run yet. Initialize loads the rates and registers with the loop, whose frames
 * then top up the balances; SpendMana, AddMana and AddMilliMana change them in between, and
 * additions stop at the cap. RecordPendingSpentMana and ActionExecuted work as a pair keyed by
 * action id: the second takes back what the first added to the pending sum. Spending, adding and
 * booking tolerate an invalid player index, while the other calls that take one throw.
 */
#include "battle/simulation/mana_manager.h"

#include <algorithm>
#include <string>

#include "battle/base/game_constants.h"
#include "battle/simulation/game_simulation_context.h"
#include "lockstep/errors.h"
#include "lockstep/math/fnv_incremental_hash.h"
#include "lockstep/math/wrapping.h"
#include "rules/battle_ruleset.h"

namespace Quarrystone::Drovn::Game {

using Lockstep::Math::WrapAdd;
using Lockstep::Math::WrapAdd32;
using Lockstep::Math::WrapMul;
using Lockstep::Math::WrapMul32;
using Lockstep::Math::WrapSub;
using Lockstep::Math::WrapSub32;

namespace {

constexpr int32_t kMilliPerMana = 1000;
// The regeneration always assumes 50 ms frames, whatever rate the loop runs at.
constexpr int64_t kManaFrameMilliseconds = 50;

// The slot of a player index the caller expects to be 0 or 1.
std::size_t ManaSlot(int32_t playerIndex) {
    if (playerIndex != 0 && playerIndex != 1) throw IndexOutOfRangeException("Index was outside the bounds of the array.");
    return static_cast<std::size_t>(playerIndex);
}

bool ManaIsPlayer(int32_t playerIndex) { return playerIndex == 0 || playerIndex == 1; }

int64_t Capped(int64_t milliMana) { return std::min(GameConstants::maximumMilliMana, milliMana); }

// The first booking whose id is not below actionId. Ids are sent in ascending order, so a
// new booking goes at the end.
template <class Bookings>
auto BookingAtOrAfter(Bookings& bookings, int32_t actionId) {
    // A binary search, so it depends on the ascending order that RecordPendingSpentMana keeps by
    // inserting at the position returned here.
    return std::lower_bound(bookings.begin(), bookings.end(), actionId,
                            [](const auto& booking, int32_t id) { return booking.first < id; });
}

// amount per second over one frame, truncated.
int64_t PerFrame(int64_t amountPerSecond) { return WrapMul(amountPerSecond, kManaFrameMilliseconds) / 1000; }

}  // namespace

int64_t ManaManager::MicroConverter::operator[](int32_t index) const {
    return (*milliValues_)[ManaSlot(index)] / kMilliPerMana;
}

// The two whole-mana views hold pointers to this object's own arrays, so they follow every change
// without being refreshed.
ManaManager::ManaManager() : playerMana(currentPlayerMilliMana), playerSpentMana(playerPendingSpentMana) {
    for (auto& pending : playerPendingActions) pending.reserve(kPendingActionsRoom);
}

void ManaManager::Initialize(GameSimulationContext& context) {
    gameSimulationContext = &context;
    const SharedDataDefinitions::MatchRuleset& match = context.Match();
    milliManaPerSecond = match.MilliManaPerSecond;
    startingMilliMana = match.StartingMillimana;
    manaTowerMillimanaPerSecond = match.ManaTowerMillimanaPerSecond;

    pendingManaBoosts = {};
    playerPendingSpentMana = {0, 0};
    currentPlayerMilliMana = {startingMilliMana, startingMilliMana};
    for (auto& pending : playerPendingActions) pending.clear();
    currentPlayerActiveManaTowers = {0, 0};

    // Registration comes last, so the loop's first call finds the rates and starting balances in
    // place.
    AddToSimulation(context);
}

void ManaManager::AddToSimulation(Lockstep::Simulation::SimulationContext& simulationContext) {
    if (simulationContext.lockstepSimulation == nullptr)
        throw InvalidOperationException("The battle context has no lockstep simulation.");
    // Remembered so that RemoveFromSimulation unregisters from the same loop, and so that a second
    // removal does nothing.
    simulation_ = simulationContext.lockstepSimulation;
    simulation_->AddFrameHandler(*this);
    simulation_->AddHashContributor(*this);
}

void ManaManager::RemoveFromSimulation() {
    if (simulation_ == nullptr) return;
    simulation_->RemoveFrameHandler(*this);
    simulation_->RemoveHashContributor(*this);
    simulation_ = nullptr;
}

void ManaManager::FrameBegin() {
    for (std::size_t player = 0; player < currentPlayerMilliMana.size(); ++player) {
        int64_t& mana = currentPlayerMilliMana[player];
        // The fraction lost in PerFrame is not carried over: 357 milli-mana per second gives 17850
        // / 1000 = 17 a frame, so 340 over 20 frames.
        mana = Capped(WrapAdd(mana, PerFrame(milliManaPerSecond)));
        // The tower rate is truncated separately from the base rate: two rates of 357 add 17 + 17
        // = 34, where their sum of 714 would give 35. Merging the two steps would change the
        // balances and with them the frame hash.
        if (currentPlayerActiveManaTowers[player] >= 1)
            mana = Capped(WrapAdd(mana, PerFrame(manaTowerMillimanaPerSecond)));
    }
    // The request is carried out here, so positions added between the request and this frame are
    // dropped as well.
    if (clearPendingManaBoosts) {
        for (auto& boosts : pendingManaBoosts) boosts.clear();
        clearPendingManaBoosts = false;
    }
}

uint64_t ManaManager::ContributeToHash(uint64_t hash) {
    using Lockstep::Math::FNVIncrementalHash;
    // The first result seeds the second call, so the order of the players is part of the hash and
    // must be the same on every device.
    hash = FNVIncrementalHash::CalculateIncrementalHash(currentPlayerMilliMana[0], hash);
    return FNVIncrementalHash::CalculateIncrementalHash(currentPlayerMilliMana[1], hash);
}

bool ManaManager::SpendMana(int32_t playerIndex, int32_t manaAmount) {
    if (!ManaIsPlayer(playerIndex)) return false;
    int64_t& mana = currentPlayerMilliMana[static_cast<std::size_t>(playerIndex)];
    const int64_t cost = WrapMul32(manaAmount, kMilliPerMana);
    // The whole cost is compared before anything is taken: with 2999 milli-mana, a cost of 3 mana
    // (3000) is refused and the balance stays at 2999.
    if (mana < cost) return false;
    mana = WrapSub(mana, cost);
    return true;
}

bool ManaManager::AddMana(int32_t playerIndex, int32_t manaAmount) {
    return AddMilliMana(playerIndex, WrapMul32(manaAmount, kMilliPerMana));
}

bool ManaManager::AddMilliMana(int32_t playerIndex, int32_t milliManaAmount) {
    if (!ManaIsPlayer(playerIndex)) return false;
    int64_t& mana = currentPlayerMilliMana[static_cast<std::size_t>(playerIndex)];
    mana = Capped(WrapAdd(mana, milliManaAmount));
    return true;
}

void ManaManager::RecordPendingSpentMana(int32_t playerIndex, int32_t manaAmount, int32_t actionId) {
    if (!ManaIsPlayer(playerIndex)) return;
    const auto slot = static_cast<std::size_t>(playerIndex);
    auto& pending = playerPendingActions[slot];
    // One search serves both purposes: it finds a duplicate id, or else the place that keeps the
    // list sorted. With ids 4 and 7 booked, id 5 lands in front of 7.
    const auto at = BookingAtOrAfter(pending, actionId);
    if (at != pending.end() && at->first == actionId)
        throw ArgumentException("Action " + std::to_string(actionId) + " of player " + std::to_string(playerIndex) +
                                " is already booked.");
    pending.emplace(at, actionId, manaAmount);
    playerPendingSpentMana[slot] = WrapAdd(playerPendingSpentMana[slot], WrapMul32(manaAmount, kMilliPerMana));
}

void ManaManager::ActionExecuted(int32_t playerIndex, int32_t actionId) {
    const std::size_t slot = ManaSlot(playerIndex);
    auto& pending = playerPendingActions[slot];
    const auto booked = BookingAtOrAfter(pending, actionId);
    // An action that was never booked here, or whose booking was already cleared, leaves the
    // pending sum alone.
    if (booked == pending.end() || booked->first != actionId) return;
    // Subtracts the same wrapped product that booking added, so the sum returns exactly to its
    // earlier value. The cost has to be read before the erase invalidates the iterator.
    playerPendingSpentMana[slot] = WrapSub(playerPendingSpentMana[slot], WrapMul32(booked->second, kMilliPerMana));
    pending.erase(booked);
}

// Sum and lists are emptied together, because the sum must equal the cost of the remaining
// bookings. An ActionExecuted arriving later for a cleared id then finds nothing to subtract.
void ManaManager::ClearPendingSpentMana() {
    playerPendingSpentMana = {0, 0};
    for (auto& pending : playerPendingActions) pending.clear();
}

float ManaManager::GetPlayerManaFloat(int32_t playerIndex) const {
    return static_cast<float>(currentPlayerMilliMana[ManaSlot(playerIndex)]) / 1000.0f;
}

float ManaManager::GetPlayerSpentManaFloat(int32_t playerIndex) const {
    return static_cast<float>(playerPendingSpentMana[ManaSlot(playerIndex)]) / 1000.0f;
}

void ManaManager::ManaTowerAdded(int32_t playerIndex) {
    int32_t& towers = currentPlayerActiveManaTowers[ManaSlot(playerIndex)];
    towers = WrapAdd32(towers, 1);
}

// Each call must match an earlier ManaTowerAdded. From 0 the count would drop to -1, and the next
// tower would only bring it back to 0, which gives no tower rate.
void ManaManager::ManaTowerRemoved(int32_t playerIndex) {
    int32_t& towers = currentPlayerActiveManaTowers[ManaSlot(playerIndex)];
    towers = WrapSub32(towers, 1);
}

int32_t ManaManager::GetActiveManaTowerCount(int32_t playerIndex) const {
    return currentPlayerActiveManaTowers[ManaSlot(playerIndex)];
}

void ManaManager::AddManaBoost(int32_t playerIndex, Lockstep::Math::Vector2Fixed worldPos) {
    pendingManaBoosts[ManaSlot(playerIndex)].push_back(worldPos);
}

bool ManaManager::ManaBoostsArePending() const {
    return !pendingManaBoosts[0].empty() || !pendingManaBoosts[1].empty();
}

const std::vector<Lockstep::Math::Vector2Fixed>& ManaManager::GetPendingManaBoosts(int32_t playerIndex) const {
    return pendingManaBoosts[ManaSlot(playerIndex)];
}

}  // namespace Quarrystone::Drovn::Game
