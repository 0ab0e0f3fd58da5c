/*
 * Plans a barrage once and then plays it back against the spell's clock. Initialize checks and
 * keeps the typed stats, CardStart fixes the position, firing time and landing time of each shell,
 * and SimulationUpdate compares those times with accumulatedMilliseconds to fire shells, deal
 * damage and finally remove the spell. White phosphorus runs the same steps first and adds a burn
 * window per shell, matched to the shell by index. It holds back the removal through waitToRemove
 * until the last window has closed.
 */
#include "battle/simulation/spells/artillery_barrage_card.h"

#include <string>
#include <utility>

#include "battle/simulation/game_simulation_context.h"
#include "battle/simulation/spells/spell_unit_effects.h"
#include "battle/units/components/unit_life.h"
#include "battle/units/life/life_stat.h"
#include "battle/units/stats/stat_reader.h"
#include "battle/units/stats/unit_stats_modifier.h"
#include "battle/units/unit.h"
#include "battle/view/spell_visualizer.h"
#include "lockstep/errors.h"
#include "lockstep/math/random_system.h"
#include "lockstep/math/trig.h"
#include "lockstep/math/wrapping.h"
#include "rules/battle_ruleset.h"

namespace Quarrystone::Drovn::Game {

using Lockstep::Math::Trig;
using Lockstep::Math::WrapAdd;
using Lockstep::Math::WrapAdd32;
using Lockstep::Math::WrapMul;
using Lockstep::Math::WrapMul32;
using Lockstep::Math::WrapSub32;

namespace {

// Shell positions decide who is hit, so a missing generator is an error here and not a reason to
// fall back on another source of chance.
Lockstep::Math::RandomSystem& BarrageRandomOf(GameSimulationContext& context) {
    if (!context.services.randomSystem) throw InvalidOperationException("The battle has no random generator.");
    return *context.services.randomSystem;
}

IUnitLife& UnitLifeOf(Unit& unit) {
    if (unit.unitLife == nullptr)
        throw InvalidOperationException("Unit " + std::to_string(unit.GetUnitNumber()) + " has no life.");
    return *unit.unitLife;
}

// (r * cos a / 1000, r * sin a / 1000) in 32 bits.
Vector2Fixed Polar(int32_t r, int32_t a) {
    // Multiplying before dividing keeps short distances: r = 5 with a cosine of 866 gives 4330 /
    // 1000 = 4, while dividing first would give 0.
    return {WrapMul32(r, Trig::Cos(a)) / 1000, WrapMul32(r, Trig::Sin(a)) / 1000};
}

}  // namespace

void ArtilleryBarrageCardStat::Initialize(const SharedDataDefinitions::CardRule& rule, int32_t player, int32_t level) {
    RadiusSpellCardStat::Initialize(rule, player, level);
    ReadStats(*this, StatReader(rule.Stats, level), kArtilleryBarrageCardStatKeys);
}

// Both layers read the same rule at the same level; this one adds only the burn values to what the
// barrage has already read.
void WhitePhosphorousCardStat::Initialize(const SharedDataDefinitions::CardRule& rule, int32_t player, int32_t level) {
    ArtilleryBarrageCardStat::Initialize(rule, player, level);
    ReadStats(*this, StatReader(rule.Stats, level), kWhitePhosphorousCardStatKeys);
}

void ArtilleryBarrageCard::Initialize(GameSimulationContext& context, int32_t playerIndex, Vector2Fixed playedPosition,
                                      std::shared_ptr<const CardStat> cardStats) {
    // Must come before cardStats is moved into the base call, which leaves the pointer empty. It
    // also rejects the wrong kind of stats before the spell is set up.
    stats_ = RequireSpellStats<ArtilleryBarrageCardStat>(cardStats, "ArtilleryBarrageCardStat");
    Spell::Initialize(context, playerIndex, playedPosition, std::move(cardStats));
    shots = BattleList<ArtilleryShot>(BattleAllocator<ArtilleryShot>(context.memory()));
    CreateVisualizer(stats_->spellId);
}

void ArtilleryBarrageCard::CardStart() {
    const ArtilleryBarrageCardStat& stats = *stats_;
    // Checked before the cast below, where a negative count would become a huge unsigned size.
    if (stats.numberOfShots < 0)
        throw OverflowException("A barrage cannot fire " + std::to_string(stats.numberOfShots) + " shells.");
    Lockstep::Math::RandomSystem& random = BarrageRandomOf(*gameSimulationContext);
    shots.assign(static_cast<std::size_t>(stats.numberOfShots), ArtilleryShot{});

    int32_t theta = 0;
    // Shifts the draw so that the tilt can go either way: with maxAngleOffset 10, a draw of 13
    // gives 3 degrees and a draw of 4 gives -6.
    if (stats.maxAngleOffset >= 1)
        theta = WrapSub32(random.genrand_intToN(WrapMul32(2, stats.maxAngleOffset)), stats.maxAngleOffset);
    // Player 0 and the other player run in opposite directions along Y: a tilt of 3 becomes 93 for
    // player 0 and -87 for the other.
    if (stats.runOnYAxis) theta = ownerIndex() == 0 ? WrapAdd32(theta, 90) : WrapSub32(theta, 90);

    const bool run = stats.runDistance >= 1 && stats.numberOfShots >= 2;
    const int32_t step = run ? stats.runDistance / stats.numberOfShots - 1 : 0;
    for (int32_t i = 0; i < stats.numberOfShots; ++i) {
        ArtilleryShot& shot = shots[static_cast<std::size_t>(i)];
        shot.startTime = WrapMul(static_cast<int64_t>(i), stats.durationUntilNextShot);
        shot.damageTime = WrapAdd(shot.startTime, stats.durationUntilDamage);

        Vector2Fixed runOffset;
        int32_t scatterLimit = stats.spellRadius;
        if (run) {
            // Signed distance along the run, measured from the played point. For a runDistance of
            // 6000 and four shells, step is 1499 and w takes the values -3000, -1501, -2 and 1497.
            const int32_t w = WrapSub32(WrapMul32(i, step), stats.runDistance / 2);
            runOffset = Polar(w, theta);
            // Mirrors the run on the negative side. Played at X = -5000 without tilt, a first w of
            // -3000 becomes an offset of +3000, so the first shell is aimed at X = -2000 and the
            // later ones move outward.
            if (position.X < 0 && !stats.runOnYAxis) runOffset = -runOffset;
            scatterLimit = stats.maxPosOffset;
        }
        // The two draws are separate statements because C++ does not fix the order in which
        // function arguments are evaluated; inside one Polar call, distance and angle could swap
        // their draws.
        const int32_t r = random.genrand_intToN(scatterLimit);
        const int32_t a = random.genrand_intToN(360);
        shot.position = position + runOffset + Polar(r, a);
    }
    shotsRemaining = stats.numberOfShots;
}

void ArtilleryBarrageCard::SimulationUpdate(int64_t) {
    const ArtilleryBarrageCardStat& stats = *stats_;
    const int64_t t = accumulatedMilliseconds;
    for (std::size_t i = 0; i < shots.size(); ++i) {
        ArtilleryShot& shot = shots[i];
        // The flags make each shell fire once and land once, however many frames pass its times.
        // Several shells can fire or land in the same frame, in index order.
        if (!shot.hasBeenFired && t >= shot.startTime) {
            shot.hasBeenFired = true;
            if (visualization != nullptr) visualization->InitializeFieldEffect(stats, shot.position);
        } else if (!shot.hasDoneDamage && t >= shot.damageTime) {
            shot.hasDoneDamage = true;
            // Targets are looked up at the moment of landing, around the shell and with
            // damageRadius in place of the spell's own radius, so units that moved during the
            // flight count by where they are now.
            DamageUnitsInRadius(
                targetingHandler.GetTargetsOverrideRadius(*gameSimulationContext, shot.position, stats.damageRadius, stats),
                stats.damage, stats.ulmogDamage, stats.damageVsBuilding, stats);
            shotsRemaining = WrapSub32(shotsRemaining, 1);
        }
    }
    // A barrage with zero shells meets this condition in its first update.
    if (shotsRemaining < 1 && !waitToRemove) {
        if (visualization != nullptr) visualization->RemoveFieldEffectNow();
        DestroyCard();
    }
}

void ArtilleryBarrageCard::DamageUnitsInRadius(const SpellTargets& hits, int32_t damage, int32_t damageVsUlmog,
                                               int32_t damageVsBuilding, const ArtilleryBarrageCardStat& stats) {
    for (Unit* unit : hits) {
        const int64_t amount = DamageForUnitClass(*unit, damage, damageVsUlmog, damageVsBuilding);
        IUnitLife& life = UnitLifeOf(*unit);
        if (unit->unitStatsModifier->lifeStat->isUlmog) {
            life.TakeDamage(*unit, amount);
        } else {
            const Vector2Fixed direction = (unit->Position - position).Normalized();
            life.TakeDamageAndKnockback(*unit, amount, direction, stats.knockbackSpeed, stats.knockbackDuration);
        }
    }
}

void WhitePhosphorousCard::Initialize(GameSimulationContext& context, int32_t playerIndex, Vector2Fixed playedPosition,
                                      std::shared_ptr<const CardStat> cardStats) {
    wpStats_ = RequireSpellStats<WhitePhosphorousCardStat>(cardStats, "WhitePhosphorousCardStat");
    ArtilleryBarrageCard::Initialize(context, playerIndex, playedPosition, std::move(cardStats));
    burningPositions = BattleList<Vector2Fixed>(BattleAllocator<Vector2Fixed>(context.memory()));
    burningDamageEndTimes = BattleList<int64_t>(BattleAllocator<int64_t>(context.memory()));
    // Without this the base update would destroy the spell at the last landing, before that
    // shell's ground had burned.
    waitToRemove = true;
}

void WhitePhosphorousCard::CardStart() {
    // The base call has to come first, since the burn lists are built from the shells it plans.
    ArtilleryBarrageCard::CardStart();
    burningPositions.clear();
    burningDamageEndTimes.clear();
    burningPositions.reserve(shots.size());
    burningDamageEndTimes.reserve(shots.size());
    for (const ArtilleryShot& shot : shots) {
        burningPositions.push_back(shot.position);
        // A shell landing at 1600 ms with an effectDuration of 5000 burns the ground until 6600
        // ms.
        burningDamageEndTimes.push_back(WrapAdd(shot.damageTime, wpStats_->effectDuration));
    }
}

void WhitePhosphorousCard::SimulationUpdate(int64_t elapsedMilliseconds) {
    ArtilleryBarrageCard::SimulationUpdate(elapsedMilliseconds);
    const WhitePhosphorousCardStat& stats = *wpStats_;
    const int64_t t = accumulatedMilliseconds;
    for (std::size_t i = 0; i < shots.size(); ++i) {
        // The window goes by spell time and includes both ends. Targets are looked up anew each
        // frame, so units that walk in later are set alight too.
        if (shots[i].damageTime <= t && t <= burningDamageEndTimes[i])
            IgniteUnitsInRadius(targetingHandler.GetTargetsOverrideRadius(*gameSimulationContext, burningPositions[i],
                                                                          stats.damageRadius, stats),
                                stats);
    }
    // A barrage without shells has no last end time to wait for.
    if (burningDamageEndTimes.empty())
        throw IndexOutOfRangeException("A white phosphorus barrage without shells has no burn to end.");
    // The last shell has the latest end as long as durationUntilNextShot is not negative. The base
    // update has already run in this frame, so its removal check sees the cleared flag only in the
    // next one.
    if (t >= burningDamageEndTimes.back()) waitToRemove = false;
}

void WhitePhosphorousCard::IgniteUnitsInRadius(const SpellTargets& hits, const WhitePhosphorousCardStat& wpStats) {
    for (Unit* unit : hits) {
        if (!unit->Alive) continue;
        const auto damagePerTick = BurnDamageForUnitClass(*unit, wpStats.burnDamagePerTick,
                                                          wpStats.burnDamagePerTickVsUlmogs,
                                                          wpStats.burnDamagePerTickVsBuildings);
        // No value means that this unit gets no burn at all.
        if (!damagePerTick) continue;
        // burnEffectDuration is how long the unit burns, while effectDuration, used in CardStart,
        // is how long the ground does. A unit can therefore go on burning after it has left the
        // area.
        IgniteUnit(*gameSimulationContext, *unit,
                   BurnSpec{.effectDuration = wpStats.burnEffectDuration,
                            .tickDuration = wpStats.burnTickDuration,
                            .damagePerTick = *damagePerTick,
                            .canCausePanic = wpStats.burnCausesPanic,
                            .panicOnlyWhenFatal = wpStats.panicOnlyWhenFatal,
                            .refreshPanic = true});
    }
}

}  // namespace Quarrystone::Drovn::Game
