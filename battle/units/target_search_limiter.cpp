/*
 * Answers queued target searches at the end of a frame, required ones first and optional ones with
 * the budget left over. The queues are rings filled by the Schedule methods; FrameEnd pops an
 * entry, asks the unit's finder for a target and hands the result, even a null one, to the unit's
 * attack.
 */
#include "battle/units/target_search_limiter.h"

#include "battle/base/game_constants.h"
#include "battle/units/battlefield_context.h"
#include "battle/units/components/find_target.h"
#include "battle/units/components/unit_attack.h"
#include "battle/units/unit.h"
#include "lockstep/errors.h"

namespace Quarrystone::Drovn::Game {

namespace {

IFindTarget& FinderOf(Unit& unit) {
    if (unit.unitTarget == nullptr) [[unlikely]]
        ThrowInvalidOperation("A unit searching for a target has no target finder.");
    return *unit.unitTarget;
}

IUnitAttack& TargetSearchLimiterAttackOf(Unit& unit) {
    if (unit.unitAttack == nullptr) [[unlikely]]
        ThrowInvalidOperation("A unit searching for a target has no attack.");
    return *unit.unitAttack;
}

}  // namespace

void TargetSearchLimiter::SearchQueue::Grow() {
    // Unroll the ring into a buffer twice the size (still a power of two).
    std::vector<PendingTargetSearch> grown(buffer_.empty() ? initialCapacity : buffer_.size() * 2);
    // The ring is full here and may start mid-buffer. With head_ 3 and 256 entries, slot 3 moves
    // to 0 and slot 0 to 253, so the order holds.
    for (std::size_t i = 0; i < count_; ++i) grown[i] = buffer_[(head_ + i) & (buffer_.size() - 1)];
    buffer_.swap(grown);
    head_ = 0;
}

// Does not check for an empty ring, where count_ would wrap around; callers test empty() first.
PendingTargetSearch TargetSearchLimiter::SearchQueue::pop() noexcept {
    const PendingTargetSearch entry = buffer_[head_];
    head_ = (head_ + 1) & (buffer_.size() - 1);
    --count_;
    return entry;
}

PendingTargetSearch TargetSearchLimiter::SearchQueue::at(std::size_t index) const {
    if (index >= count_) throw ArgumentOutOfRangeException("index");
    return buffer_[(head_ + index) & (buffer_.size() - 1)];
}

void TargetSearchLimiter::Initialize(BattlefieldContext& gameSimulationContext) {
    if (gameSimulationContext.lockstepSimulation == nullptr)
        throw InvalidOperationException("The target search limiter needs the battle's simulation.");
    gameSimulationContext.lockstepSimulation->AddFrameHandler(*this);
}

void TargetSearchLimiter::FrameEnd() {
    int32_t count = 0;
    while (count < GameConstants::targetSearchesPerFrame && !unitsWithoutTargets.empty()) {
        const PendingTargetSearch search = unitsWithoutTargets.pop();
        Unit& unit = *search.sourceUnit;
        // Alive is read through the stored pointer, so even a dead unit's object must exist until
        // its entry is popped.
        if (!unit.Alive) continue;
        Unit* target = FinderOf(unit).Find(unit, search.targetIndex);
        TargetSearchLimiterAttackOf(unit).TargetFound(unit, search.targetIndex, target);
        ++count;
    }
    // count carries on from the first loop: with limits of 40 and 50 in all, 12 required answers
    // leave room for 38 optional ones. A required search queued during this loop waits for the
    // next frame.
    while (count < GameConstants::targetSearchesPerFrame + GameConstants::optionalTargetSearchesPerFrame &&
            !optionalTargetSearchingUnits.empty()) {
        const PendingTargetSearch search = optionalTargetSearchingUnits.pop();
        Unit& unit = *search.sourceUnit;
        if (!unit.Alive) continue;
        Unit* target = FinderOf(unit).Find(unit, search.targetIndex);
        TargetSearchLimiterAttackOf(unit).OptionalTargetFound(unit, search.targetIndex, target);
        ++count;
    }
}

}  // namespace Quarrystone::Drovn::Game
