#pragma once
// Each player's mana in milli-mana (1000 = one mana), capped at
// GameConstants::maximumMilliMana. Mana regenerates at the beginning of every 50 ms frame
// from the match rules, faster while the player holds an active mana tower, and is folded
// into every frame hash (player 0, then player 1). The manager is the battle's first hash
// contributor, so its mana comes first in every frame's contribution.
//
// Besides the simulated mana it keeps, for display only, the mana of the actions this
// device has sent and that have not run yet, booked by action id, so that the interface
// can show their cost as already spent. That bookkeeping never reaches the hash.
//
// Whole-mana amounts are scaled to milli-mana in 32-bit wrapping arithmetic, as the
// 32-bit parameters are; only the regeneration runs in 64 bits.
//
// One per battle, created and owned by the battle context; main thread only.

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "lockstep/math/vector2_fixed.h"
#include "lockstep/simulation/hash_contributor.h"
#include "lockstep/simulation/lockstep_frame_handler.h"
#include "lockstep/simulation/lockstep_simulation_interface.h"
#include "lockstep/simulation/simulation_context.h"

namespace Quarrystone::Drovn::Game {

class GameSimulationContext;

class ManaManager final : public Lockstep::Simulation::ILockstepFrameHandler,
                          public Lockstep::Simulation::IHashContributor {
public:
    // A whole-mana view of a pair of milli-mana values: [i] = value[i] / 1000, truncated.
    class MicroConverter {
    public:
        explicit MicroConverter(const std::array<int64_t, 2>& milliValues) : milliValues_(&milliValues) {}
        // IndexOutOfRangeException unless index is 0 or 1.
        int64_t operator[](int32_t index) const;

    private:
        const std::array<int64_t, 2>* milliValues_;
    };

    ManaManager();
    ManaManager(const ManaManager&) = delete;
    ManaManager& operator=(const ManaManager&) = delete;

    // Reads the three rates from the match rules, gives both players the starting mana,
    // clears the pending spends, the towers and the boosts, and registers the manager
    // with the context's loop (frame handler, then hash contributor).
    // InvalidOperationException when the context has no loop or no match rules.
    void Initialize(GameSimulationContext& gameSimulationContext);
    // Registers with the context's loop: frame handler, then hash contributor.
    // InvalidOperationException when the context has no loop.
    void AddToSimulation(Lockstep::Simulation::SimulationContext& simulationContext);
    // Undoes AddToSimulation; nothing when not registered.
    void RemoveFromSimulation();

    // Regeneration of player 0, then player 1; then the boost lists are emptied if that was
    // asked for.
    void FrameBegin() override;
    void FrameEnd() override {}
    // Player 0's milli-mana, then player 1's, eight bytes each.
    uint64_t ContributeToHash(uint64_t hash) override;

    // Takes manaAmount whole mana. False, changing nothing, for a player other than 0 and
    // 1 or when the player holds less than manaAmount x 1000 milli-mana.
    bool SpendMana(int32_t playerIndex, int32_t manaAmount);
    // Adds manaAmount whole mana, capped at the maximum. False, changing nothing, for a
    // player index other than 0 and 1.
    bool AddMana(int32_t playerIndex, int32_t manaAmount);
    // As AddMana, in milli-mana.
    bool AddMilliMana(int32_t playerIndex, int32_t milliManaAmount);

    // Books the cost of an action this device has sent. Ignored for a player other than 0
    // and 1; ArgumentException, changing nothing, when the id is already booked for the
    // player.
    void RecordPendingSpentMana(int32_t playerIndex, int32_t manaAmount, int32_t actionId);
    // Releases the booking of actionId, if the player has one; otherwise nothing.
    // IndexOutOfRangeException unless playerIndex is 0 or 1.
    void ActionExecuted(int32_t playerIndex, int32_t actionId);
    void ClearPendingSpentMana();

    // For the interface; IndexOutOfRangeException unless playerIndex is 0 or 1.
    float GetPlayerManaFloat(int32_t playerIndex) const;
    float GetPlayerSpentManaFloat(int32_t playerIndex) const;

    // Any number of towers gives the tower rate once. IndexOutOfRangeException unless
    // playerIndex is 0 or 1.
    void ManaTowerAdded(int32_t playerIndex);
    void ManaTowerRemoved(int32_t playerIndex);
    int32_t GetActiveManaTowerCount(int32_t playerIndex) const;

    // World positions at which the interface shows a mana gain; no effect on the mana.
    // IndexOutOfRangeException unless playerIndex is 0 or 1.
    void AddManaBoost(int32_t playerIndex, Lockstep::Math::Vector2Fixed worldPos);
    bool ManaBoostsArePending() const;
    const std::vector<Lockstep::Math::Vector2Fixed>& GetPendingManaBoosts(int32_t playerIndex) const;
    // The lists keep their positions until the next frame begins.
    void ClearPendingManaBoosts() { clearPendingManaBoosts = true; }

    GameSimulationContext* simulationContext() const noexcept { return gameSimulationContext; }

    int64_t milliManaPerSecond = 0;
    int64_t startingMilliMana = 0;
    int64_t manaTowerMillimanaPerSecond = 0;
    std::array<std::vector<Lockstep::Math::Vector2Fixed>, 2> pendingManaBoosts;
    bool clearPendingManaBoosts = false;
    // Index = player, 0..10000.
    std::array<int64_t, 2> currentPlayerMilliMana{0, 0};
    std::array<int32_t, 2> currentPlayerActiveManaTowers{0, 0};
    GameSimulationContext* gameSimulationContext = nullptr;
    // Milli-mana of this device's sent actions that have not run yet.
    std::array<int64_t, 2> playerPendingSpentMana{0, 0};
    // Whole-mana views of currentPlayerMilliMana and playerPendingSpentMana.
    MicroConverter playerMana;
    MicroConverter playerSpentMana;
    // Index = player: (action id, cost in whole mana) by ascending id. A device has few
    // actions in flight, each booked when sent and released when run: flat lists with room
    // for kPendingActionsRoom of them, so that booking one allocates nothing.
    static constexpr std::size_t kPendingActionsRoom = 32;
    std::array<std::vector<std::pair<int32_t, int32_t>>, 2> playerPendingActions;

private:
    Lockstep::Simulation::ILockstepSimulation* simulation_ = nullptr;
};

}  // namespace Quarrystone::Drovn::Game
