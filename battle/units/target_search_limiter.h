#pragma once
// Spreads the units' target searches over the frames: each frame answers at most a
// fixed number of them.
// One per battle, created and owned by the battle context.
//
// Units never scan the battlefield on their own: their attack queues a search here, and at
// the end of the frame, after every unit has updated, the limiter runs queued searches through
// each unit's target finder and hands the answers to its attack. A frame answers at most 40
// required searches and 50 in all; optional searches (a better target while approaching one
// out of range) get what the required ones leave of the 50. Whatever is left waits, in order,
// for the next frame. An entry whose unit has died meanwhile is dropped without using budget.
// The same unit may stand in a queue more than once; its attack keeps at most one optional
// search pending.
//
// Queue order decides which searches run in a busy frame, so both devices of a battle serve
// them identically. The queues keep their storage: a battle allocates only should they ever
// grow past the longest they have been (256 entries at first).

#include <cstddef>
#include <cstdint>
#include <vector>

#include "lockstep/simulation/lockstep_frame_handler.h"

namespace Quarrystone::Drovn::Game {

class BattlefieldContext;
class Unit;

// One queued search: the unit and which of its attacks it is for (0 for single-attack units).
struct PendingTargetSearch {
    Unit* sourceUnit = nullptr;
    int32_t targetIndex = 0;
    friend bool operator==(const PendingTargetSearch&, const PendingTargetSearch&) = default;
};

class TargetSearchLimiter final : public Lockstep::Simulation::ILockstepFrameHandler {
public:
    TargetSearchLimiter() = default;
    TargetSearchLimiter(const TargetSearchLimiter&) = delete;
    TargetSearchLimiter& operator=(const TargetSearchLimiter&) = delete;

    // Registers the limiter as a frame handler of the battle's loop.
    // InvalidOperationException when the context has no loop.
    void Initialize(BattlefieldContext& gameSimulationContext);

    // A required search: the unit has no usable target. Answered by IUnitAttack::TargetFound.
    // Inline, as the queue's push: the attacks queue 65 k searches a battle.
    void ScheduleTargetSearch(Unit& searchingUnit, int32_t targetIndex) {
        unitsWithoutTargets.push({&searchingUnit, targetIndex});
    }
    // An optional search: answered by IUnitAttack::OptionalTargetFound, after the frame's
    // required searches.
    void ScheduleOptionalTargetSearch(Unit& searchingUnit, int32_t targetIndex) {
        optionalTargetSearchingUnits.push({&searchingUnit, targetIndex});
    }

    void FrameBegin() override {}
    // Serves the queues within the frame's budget. Searches queued by an answer are served in
    // the same pass while the budget lasts. A unit without finder or attack is an
    // InvalidOperationException (its entry is used up).
    void FrameEnd() override;

    // Waiting searches, for inspection.
    std::size_t RequiredSearchesWaiting() const noexcept { return unitsWithoutTargets.size(); }
    std::size_t OptionalSearchesWaiting() const noexcept { return optionalTargetSearchingUnits.size(); }
    // The waiting entries in queue order (index 0 is served next).
    PendingTargetSearch RequiredSearchAt(std::size_t index) const { return unitsWithoutTargets.at(index); }
    PendingTargetSearch OptionalSearchAt(std::size_t index) const { return optionalTargetSearchingUnits.at(index); }

private:
    // A first-in first-out ring over one buffer that only grows. It starts with room for more
    // searches than a battle's units usually ask for at once. Its size is a power of two, so an
    // index wraps by a mask (every push and pop wraps one).
    class SearchQueue {
    public:
        static constexpr std::size_t initialCapacity = 256;
        static_assert((initialCapacity & (initialCapacity - 1)) == 0, "the ring wraps by a mask");

        SearchQueue() : buffer_(initialCapacity) {}
        bool empty() const noexcept { return count_ == 0; }
        std::size_t size() const noexcept { return count_; }
        void push(PendingTargetSearch entry) {
            if (count_ == buffer_.size()) [[unlikely]]
                Grow();
            buffer_[(head_ + count_) & (buffer_.size() - 1)] = entry;
            ++count_;
        }
        PendingTargetSearch pop() noexcept;
        PendingTargetSearch at(std::size_t index) const;

    private:
        // Out of line: a push only rarely grows the ring.
        [[gnu::cold]] [[gnu::noinline]] void Grow();

        std::vector<PendingTargetSearch> buffer_;
        std::size_t head_ = 0;
        std::size_t count_ = 0;
    };

    SearchQueue unitsWithoutTargets;
    SearchQueue optionalTargetSearchingUnits;
};

}  // namespace Quarrystone::Drovn::Game
