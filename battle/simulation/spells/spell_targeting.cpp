/*
 * Finds the units under a spell's circle or rectangle. A handler checks the kind of stats, sets up
 * its shape and returns a SpellTargets made of pointers; no search has happened by then. The
 * partition is walked only when the caller's loop creates and advances the iterator, which applies
 * the stats' flag test and then their unit test.
 */
#include "battle/simulation/spells/spell_targeting.h"

#include <string>

#include "battle/simulation/game_simulation_context.h"
#include "battle/simulation/spells/spell_card_stats.h"
#include "battle/units/unit.h"
#include "battle/units/fast_cast.h"
#include "lockstep/errors.h"

namespace Quarrystone::Drovn::Game {

namespace {

const Lockstep::SpatialSystem::SpatialPartition& PartitionOf(const GameSimulationContext& context) {
    if (context.spatialPartition == nullptr) throw InvalidOperationException("The battle has no spatial partition.");
    return *context.spatialPartition;
}

template <class Stat>
const Stat& StatsAs(const CardStat& cardStats, const char* name) {
    // Goes by the object's real type, so records derived from the wanted one pass too: a
    // BombCardStat is accepted as a RadiusSpellCardStat.
    const auto* stats = dynamic_cast<const Stat*>(&cardStats);
    if (stats == nullptr) throw ArgumentException(std::string("The card's stats are not a ") + name + ".");
    return *stats;
}

// The flag test of one walk, handed to the partition by reference for each step.
struct FlagTest {
    const ISpellTargetFilter* filter;
    bool operator()(int32_t objectFlags) const { return filter->FlagValidityCheck(objectFlags); }
};

}  // namespace

void SpellTargets::iterator::Advance() {
    const FlagTest flagTest{targets_->filter_};
    // One call may consume several objects: if the walk yields a non-unit, a refused unit and an
    // allowed unit, it stops at the third. The place is kept in walk_, so the next call goes on
    // from there.
    for (;;) {
        Lockstep::SpatialSystem::ISpatialObject* object =
            walk_.Next(*targets_->partition_, *targets_->shape_, Lockstep::Simulation::FunctionRef<bool(int32_t)>(flagTest));
        if (object == nullptr) {
            // A null current_ is what the comparison with end() looks for, so this ends the
            // range-for.
            current_ = nullptr;
            return;
        }
        auto* unit = FastCast<Unit>(object);
        if (unit != nullptr && targets_->filter_->UnitValidityCheck(*unit)) {
            current_ = unit;
            return;
        }
    }
}

SpellTargets RadiusSpellTargetingHandler::GetInitialTargets(GameSimulationContext& context,
                                                            Lockstep::Math::Vector2Fixed origin,
                                                            const CardStat& cardStats) {
    const auto& stats = StatsAs<RadiusSpellCardStat>(cardStats, "RadiusSpellCardStat");
    // Going through the override keeps the centre rule and the filter identical for both queries.
    return GetTargetsOverrideRadius(context, origin, stats.spellRadius, stats);
}

SpellTargets RadiusSpellTargetingHandler::GetTargetsOverrideRadius(GameSimulationContext& context,
                                                                   Lockstep::Math::Vector2Fixed origin, int64_t radius,
                                                                   const CardStat& cardStats) {
    const auto& stats = StatsAs<RadiusSpellCardStat>(cardStats, "RadiusSpellCardStat");
    const auto& partition = PartitionOf(context);
    // The shape is touched only after both lookups that can throw, so a failed query leaves its
    // earlier settings intact.
    shape.SetCenterPoint(origin);
    shape.SetShapeRadius(radius);
    shape.SetRequireCenterOverlap(stats.requireUnitCenter);
    return SpellTargets(partition, shape, stats);
}

SpellTargets RectSpellTargetingHandler::GetInitialTargets(GameSimulationContext& context,
                                                          Lockstep::Math::Vector2Fixed origin,
                                                          const CardStat& cardStats) {
    const auto& stats = StatsAs<RectSpellCardStat>(cardStats, "RectSpellCardStat");
    const auto& partition = PartitionOf(context);
    shape.SetCenterPoint(origin);
    shape.SetHeight(stats.height);
    shape.SetWidth(stats.width);
    // Worked out from the same width and height when the stats were initialized; it has to change
    // together with them.
    shape.SetShapeRadius(stats.shapeRadius);
    return SpellTargets(partition, shape, stats);
}

}  // namespace Quarrystone::Drovn::Game
