/*
 * Finds whom a healer should heal. The stat classes extend the priority target search with flags
 * for the healer's own team, and HealerSearchOf fetches that modifier or throws. Both finders ask
 * the spatial partition for the nearest ally by the same two radii and differ in the predicate
 * that says who may be healed: medics take wounded troops, mechanics take damaged ulmogs. A life
 * fraction below 1000 counts as wounded throughout.
 */
#include "battle/units/healing/healer_search.h"

#include "battle/base/game_constants.h"
#include "battle/units/battlefield_context.h"
#include "battle/units/components/unit_life.h"
#include "battle/units/fast_cast.h"
#include "battle/units/healing/mechanic_limiter_effect.h"
#include "battle/units/spawning/deliver_units_effect.h"
#include "battle/units/stats/stat_reader.h"
#include "battle/units/stats/unit_stats.h"
#include "battle/units/stats/unit_stats_modifier.h"
#include "battle/units/targeting/target_finders.h"
#include "battle/units/unit.h"
#include "lockstep/errors.h"
#include "lockstep/spatial/spatial_partition.h"
#include "rules/battle_ruleset.h"

namespace Quarrystone::Drovn::Game {

using Lockstep::SpatialSystem::ISpatialObject;

namespace {

// An index other than 0 or 1 gives no team bit at all.
int32_t OwnTeamBit(int32_t playerIndex) noexcept {
    return playerIndex == 0 ? ObjectFlags::Team1 : playerIndex == 1 ? ObjectFlags::Team2 : 0;
}

int64_t LifeFractionOf(const Unit& unit) {
    if (unit.unitLife == nullptr) throw InvalidOperationException("A unit a healer looks at has no life component.");
    return unit.unitLife->currentLifeFraction();
}

}  // namespace

HealerSearchStat::HealerSearchStat(const UnitRule& rule, const UnitStats& unitStats)
    : PriorityTargetSearchStat(rule, unitStats) {
    const StatReader stats(rule, unitStats.level);
    int32_t flags = (unitStats.playerIndex == 0 ? ObjectFlags::Team1 : ObjectFlags::Team2) | ObjectFlags::OnGround;
    if (stats.Flag("canAttackFlying")) flags |= ObjectFlags::InAir;
    // A rule that does not mention canAttackFoxhole counts as true, so units in foxholes are
    // included unless the rule says otherwise.
    if (stats.OptionalFlag("canAttackFoxhole", true)) flags |= ObjectFlags::Foxhole;
    allySearchFlags = flags;
}

HealerSearchStatModifier::HealerSearchStatModifier(const HealerSearchStat& stat) noexcept
    : PriorityTargetSearchStatModifier(stat), allySearchFlags(stat.allySearchFlags) {}

void HealerSearchStatModifier::SetTeam(int32_t newTeam) noexcept {
    PriorityTargetSearchStatModifier::SetTeam(newTeam);
    // The old team bits are cleared before the new one is set, which keeps the ground, air and
    // foxhole flags. Team1 with OnGround and InAir becomes Team2 with OnGround and InAir for
    // newTeam 1.
    allySearchFlags = (allySearchFlags & ~ObjectFlags::TeamMask) | OwnTeamBit(newTeam);
}

HealerSearchStatModifier& HealerSearchOf(const Unit& unit) {
    // FastCast answers null both for a missing search stat and for one of another class, so the
    // one check below covers a unit with the wrong target component too.
    auto* search = unit.unitStatsModifier ? FastCast<HealerSearchStatModifier>(unit.unitStatsModifier->targetSearchStat.get())
                                          : nullptr;
    if (search == nullptr) throw InvalidOperationException("The healer's target search is not a healer search.");
    return *search;
}

bool MedicFindNearestAlly::healObjectVerificationPredicate(ISpatialObject& object) {
    const Unit* unit = TargetKinds::AsUnit(&object);
    // Dead units, buildings and ulmogs are refused before the stat records are asked for, so the
    // exception below concerns living troops.
    if (unit == nullptr || !unit->Alive || TargetKinds::IsBuilding(*unit) || TargetKinds::IsUlmog(*unit)) return false;
    if (!unit->unitStatsModifier || !unit->unitStatsModifier->unitStats)
        throw InvalidOperationException("A unit a healer looks at has no stat records.");
    // Units with the medic's id are refused, so medics do not heal each other or themselves. A
    // troop at 999 qualifies, one at 1000 does not.
    return unit->unitStatsModifier->unitStats->unitId != kMedicUnitId && LifeFractionOf(*unit) < 1000;
}

// Tests for a wound and nothing else; being alive and of the right kind is left to
// healObjectVerificationPredicate. Objects that are no units answer false before the life lookup,
// which would throw for a unit without life.
bool MedicFindNearestAlly::isPriorityObject(ISpatialObject& object) {
    const Unit* unit = TargetKinds::AsUnit(&object);
    return unit != nullptr && LifeFractionOf(*unit) < 1000;
}

Unit* MedicFindNearestAlly::Find(Unit& unit, int32_t /*targetIndex*/) {
    HealerSearchStatModifier& search = HealerSearchOf(unit);
    if (unit.gameSimulationContext == nullptr || unit.gameSimulationContext->spatialPartition == nullptr)
        throw InvalidOperationException("A target search needs the battle's spatial partition.");
    // Whatever passes healObjectVerificationPredicate is wounded and so passes isPriorityObject as
    // well; for medics the priority test rules out no valid patient.
    return TargetKinds::AsUnit(unit.gameSimulationContext->spatialPartition->GetNearestObjectInRadiusPriority(
        unit.Position, search.targetSearchRadius, search.allyVerificationPredicate, &healObjectVerificationPredicate,
        search.prioritySearchRadius, &isPriorityObject));
}

bool MechanicFindNearestAlly::healObjectVerificationPredicate(const Unit& mechanic, ISpatialObject& object) {
    const Unit* unit = TargetKinds::AsUnit(&object);
    if (unit == nullptr || !unit->Alive || !TargetKinds::IsUlmog(*unit) || LifeFractionOf(*unit) >= 1000) return false;
    // An ulmog whose delivery is in the Returning state is refused; in any other delivery state it
    // can be repaired.
    if (const auto* delivery = unit->GetUnitEffect<DeliverUnitsEffect>();
        delivery != nullptr && delivery->currentDeliveryStatus() == DeliverUnitsEffect::DeliveryStatus::Returning)
        return false;
    const auto* limiter = unit->GetUnitEffect<MechanicLimiterEffect>();
    // A mechanic the limiter already contains is still accepted at full capacity. Without that
    // last test it would lose its own target at the next search. With places for two held by A and
    // B, A and B pass and C is refused.
    return limiter == nullptr || !limiter->AtMaxCapacity() || limiter->ContainsMechanic(mechanic);
}

bool MechanicFindNearestAlly::isPriorityObject(ISpatialObject& object) { return MedicFindNearestAlly::isPriorityObject(object); }

Unit* MechanicFindNearestAlly::Find(Unit& unit, int32_t /*targetIndex*/) {
    HealerSearchStatModifier& search = HealerSearchOf(unit);
    if (unit.gameSimulationContext == nullptr || unit.gameSimulationContext->spatialPartition == nullptr)
        throw InvalidOperationException("A target search needs the battle's spatial partition.");
    // The search passes just the object, so the lambda adds the mechanic that the limiter test
    // needs. It holds the unit by reference and must not outlive this call.
    auto valid = [&unit](ISpatialObject& object) { return healObjectVerificationPredicate(unit, object); };
    return TargetKinds::AsUnit(unit.gameSimulationContext->spatialPartition->GetNearestObjectInRadiusPriority(
        unit.Position, search.targetSearchRadius, search.allyVerificationPredicate, valid, search.prioritySearchRadius,
        &isPriorityObject));
}

}  // namespace Quarrystone::Drovn::Game
