#pragma once
// Finding the units an area spell affects: a circle or an axis-aligned rectangle over the
// spatial partition, filtered by the spell's stats, first on each object's flag word and then
// on the unit itself.
//
// The targets are produced lazily, one at a time, in the partition's order, while the caller
// walks them, so a unit that an earlier hit of the same walk kills (through an explosion, say)
// is already left out. Each spell keeps its own handler; a query reconfigures the handler's
// shape, so a handler serves one walk at a time. The partition holds this frame's objects from
// the update phase on.

#include <cstdint>
#include <iterator>

#include "lockstep/math/vector2_fixed.h"
#include "lockstep/spatial/overlap_shape.h"
#include "lockstep/spatial/spatial_partition.h"

namespace Quarrystone::Drovn::Game {

class CardStat;
class GameSimulationContext;
class ISpellTargetFilter;
class RadiusSpellCardStat;
class RectSpellCardStat;
class Unit;

// The units of one query, walked with a range-for. It refers to the handler's shape and to the
// stats, which must outlive the walk.
class SpellTargets {
public:
    class iterator {
    public:
        using value_type = Unit*;
        using difference_type = std::ptrdiff_t;

        iterator() = default;
        Unit* operator*() const noexcept { return current_; }
        iterator& operator++() {
            Advance();
            return *this;
        }
        void operator++(int) { Advance(); }
        friend bool operator==(const iterator& it, std::default_sentinel_t) noexcept { return it.current_ == nullptr; }

    private:
        friend class SpellTargets;
        explicit iterator(const SpellTargets& targets) : targets_(&targets) { Advance(); }
        void Advance();

        const SpellTargets* targets_ = nullptr;
        Lockstep::SpatialSystem::OverlapWalk walk_{};
        Unit* current_ = nullptr;
    };

    SpellTargets(const Lockstep::SpatialSystem::SpatialPartition& partition,
                 const Lockstep::SpatialSystem::IOverlapShape& shape, const ISpellTargetFilter& filter) noexcept
        : partition_(&partition), shape_(&shape), filter_(&filter) {}

    // Each begin() starts a new walk.
    iterator begin() const { return iterator(*this); }
    std::default_sentinel_t end() const noexcept { return {}; }

private:
    const Lockstep::SpatialSystem::SpatialPartition* partition_;
    const Lockstep::SpatialSystem::IOverlapShape* shape_;
    const ISpellTargetFilter* filter_;
};

class ISpellTargeting {
public:
    virtual ~ISpellTargeting() = default;
    // The units that a spell centred on origin affects under cardStats. ArgumentException when
    // the stats are not of the handler's shape; InvalidOperationException when the battle has
    // no spatial partition.
    virtual SpellTargets GetInitialTargets(GameSimulationContext& context, Lockstep::Math::Vector2Fixed origin,
                                           const CardStat& cardStats) = 0;
};

class RadiusSpellTargetingHandler final : public ISpellTargeting {
public:
    // The circle of the stats' spellRadius.
    SpellTargets GetInitialTargets(GameSimulationContext& context, Lockstep::Math::Vector2Fixed origin,
                                   const CardStat& cardStats) override;
    // The same circle with another radius.
    SpellTargets GetTargetsOverrideRadius(GameSimulationContext& context, Lockstep::Math::Vector2Fixed origin,
                                          int64_t radius, const CardStat& cardStats);

    Lockstep::SpatialSystem::OverlapCircle shape;
};

class RectSpellTargetingHandler final : public ISpellTargeting {
public:
    // The stats' rectangle centred on origin.
    SpellTargets GetInitialTargets(GameSimulationContext& context, Lockstep::Math::Vector2Fixed origin,
                                   const CardStat& cardStats) override;

    Lockstep::SpatialSystem::OverlapRect shape;
};

}  // namespace Quarrystone::Drovn::Game
