#pragma once
// The simulant of one played spell card. The card implementation creates one object of the
// right spell class per play (owned by the battle context) and calls its Initialize at the end
// of the action's frame; the spell joins the simulation at the next frame, starts its effect
// (CardStart) in that first frame and then runs its update every frame until it removes
// itself.
//
// Time: accumulatedMilliseconds is the simulated time before the current frame, 0 during the
// first frame; every post-update adds the frame's 50 ms. A spell that lasts effectDuration
// therefore updates with times 0, 50, ..., effectDuration and leaves in the frame that sees
// effectDuration: 21 frames for 1000 ms, one frame for 0.
//
// A spell adds nothing to the frame hash itself; its effects reach it through the units, the
// deck dealer and the random generator. Presentation is optional: without a visualizer every
// call on it is skipped.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "battle/simulation/card_stat.h"
#include "lockstep/errors.h"
#include "lockstep/math/vector2_fixed.h"
#include "lockstep/simulation/lockstep_simulant.h"
#include "lockstep/simulation/lockstep_simulation_interface.h"

namespace Quarrystone::Drovn::Game {

class GameSimulationContext;
class ISpellVisualizer;

class Spell : public Lockstep::Simulation::ILockstepSimulant {
public:
    using Vector2Fixed = Lockstep::Math::Vector2Fixed;

    Spell() = default;
    Spell(const Spell&) = delete;
    Spell& operator=(const Spell&) = delete;
    ~Spell() override = default;

    // Keeps the context, the stats and the position, queues the spell for the next frame and
    // sets the owner. Derived spells call it first, then create their visualizer
    // (CreateVisualizer) and do their own set-up. InvalidOperationException when the context has
    // no loop.
    virtual void Initialize(GameSimulationContext& gameSimulationContext, int32_t playerIndex, Vector2Fixed position,
                            std::shared_ptr<const CardStat> cardStats);
    // Keeps the context and queues the spell, for a spell made without Initialize.
    void AddToSimulation(GameSimulationContext& simulationContext);
    // Asks the loop to take the spell out at the end of the current frame.
    void DestroyCard();

    int32_t ownerIndex() const noexcept { return ownerIndex_; }
    void SetOwnerIndex(int32_t playerIndex) noexcept { ownerIndex_ = playerIndex; }

    // The effect's start, in the spell's first frame.
    virtual void CardStart() {}

    // CardStart while no time has passed yet.
    void SimulationPreUpdate(int64_t elapsedMilliseconds) override;
    void SimulationUpdate(int64_t /*elapsedMilliseconds*/) override {}
    // Counts the frame's time.
    void SimulationPostUpdate(int64_t elapsedMilliseconds) override;
    // Spells keep no references to other simulants.
    void CleanupReferences(const std::vector<Lockstep::Simulation::ILockstepSimulant*>& /*others*/) override {}
    // Drops the visualizer.
    void RemovedFromSimulation() override { visualization = nullptr; }

    GameSimulationContext* gameSimulationContext = nullptr;
    // The owner's stats of the card, shared with the card factory and read only.
    std::shared_ptr<const CardStat> cardStats;
    int64_t accumulatedMilliseconds = 0;
    // Where the card was played, after the card factory's placement rules.
    Vector2Fixed position;
    // Owned by the presentation; null when nothing is drawn.
    ISpellVisualizer* visualization = nullptr;

protected:
    // visualization = the context's spell visualizer factory's visual of spellId for this
    // spell (null without a factory).
    void CreateVisualizer(int32_t spellId);
    // The loop of the context; InvalidOperationException without one.
    Lockstep::Simulation::ILockstepSimulation& Simulation() const;

private:
    int32_t ownerIndex_ = 0;
};

// The stats a spell class needs, taken from the shared record; ArgumentException naming the
// class when the record is missing or of another kind.
template <class Stat>
std::shared_ptr<const Stat> RequireSpellStats(const std::shared_ptr<const CardStat>& cardStats, const char* statName) {
    auto stats = std::dynamic_pointer_cast<const Stat>(cardStats);
    if (!stats) throw ArgumentException(std::string("The spell needs a ") + statName + ".");
    return stats;
}

}  // namespace Quarrystone::Drovn::Game
