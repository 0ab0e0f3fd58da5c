/*
 * Drives the waves as a small state machine. Initialize picks the base angle and works out half
 * the travel, CardStart loads the wave counter, and each SimulationUpdate then takes one of three
 * paths by the time since the wave began: fly and hit, wait, or turn to the next wave. AimWave
 * sets direction and starting point for the first wave and the later ones alike. The generator
 * belongs to the battle's services, so the number and order of draws here must stay fixed.
 */
#include "battle/simulation/spells/strafing_run_card.h"

#include <algorithm>
#include <utility>

#include "battle/simulation/game_simulation_context.h"
#include "battle/units/components/unit_life.h"
#include "battle/units/stats/stat_reader.h"
#include "battle/units/unit.h"
#include "battle/view/spell_visualizer.h"
#include "lockstep/math/random_system.h"
#include "lockstep/math/trig.h"
#include "lockstep/math/wrapping.h"
#include "rules/battle_ruleset.h"

namespace Quarrystone::Drovn::Game {

using Lockstep::Math::Trig;
using Lockstep::Math::WrapAdd;
using Lockstep::Math::WrapAdd32;
using Lockstep::Math::WrapMul32;
using Lockstep::Math::WrapSub32;

namespace {

constexpr int32_t kPlayer0AttackAngle = 90000;
constexpr int32_t kPlayer1AttackAngle = 270000;
constexpr int32_t kLargestFirstOffset = 180;

// One step back into 0..360 (360 itself stays); a wider swing stays outside.
int32_t BringIntoRange(int32_t angle) {
    // With the first offset at most 180, one step is enough: 270 + 180 = 450 becomes 90, and 90 -
    // 180 = -90 becomes 270.
    if (angle > 360) return angle - 360;
    if (angle < 0) return angle + 360;
    return angle;
}

// Called only where a draw is due, so a card with both offsets at 0 runs without a generator.
Lockstep::Math::RandomSystem& StrafingRandomOf(GameSimulationContext& context) {
    if (!context.services.randomSystem) throw InvalidOperationException("The battle has no random generator.");
    return *context.services.randomSystem;
}

}  // namespace

void StrafingRunCardStat::Initialize(const SharedDataDefinitions::CardRule& rule, int32_t player, int32_t level) {
    RadiusSpellCardStat::Initialize(rule, player, level);
    ReadStats(*this, StatReader(rule.Stats, level), kStrafingRunCardStatKeys);
    // Not in the key table, because it depends on the player and not on the rule; any player but 0
    // gets 270000.
    attackAngle = player == 0 ? kPlayer0AttackAngle : kPlayer1AttackAngle;
}

void StrafingRunCard::Initialize(GameSimulationContext& context, int32_t playerIndex, Vector2Fixed playedPosition,
                                 std::shared_ptr<const CardStat> stats) {
    // Must come before the std::move below, which gives the pointer away.
    stats_ = RequireSpellStats<StrafingRunCardStat>(stats, "StrafingRunCardStat");
    Spell::Initialize(context, playerIndex, playedPosition, std::move(stats));
    CreateVisualizer(stats_->spellId);

    int32_t offset = 0;
    if (stats_->maxAngleOffset >= 1) {
        // The draw is shifted down by maxAngleOffset to lie around zero: with 20 the range is 40,
        // and a draw of 5 gives -15, so player 0 starts at 75 degrees and player 1 at 255.
        const int32_t range = 2 * std::min(stats_->maxAngleOffset, kLargestFirstOffset);
        offset = WrapSub32(StrafingRandomOf(context).genrand_intToN(range), stats_->maxAngleOffset);
    }
    attackAngle = BringIntoRange(WrapAdd32(offset, stats_->attackAngle / 1000));

    // Milliseconds times milli-units per second, over 1000 and halved: 2000 ms at 10000 gives
    // 10000. It must be set before AimWave, which reads it.
    halfTotalMoveDist = WrapMul32(stats_->waveDuration, stats_->waveSpeed) / 2000;
    AimWave(attackAngle);
}

void StrafingRunCard::CardStart() {
    wavesRemaining = stats_->numberOfWaves;
    if (visualization != nullptr) visualization->InitializeFieldEffect(*stats_, position);
}

void StrafingRunCard::SimulationUpdate(int64_t elapsedMilliseconds) {
    const StrafingRunCardStat& stats = *stats_;
    const int64_t t = accumulatedMilliseconds;

    // With a duration of 1000 and a spacing of 500, the wave flies up to and including t = 1000,
    // rests until 1500 and turns there. The turning frame neither moves nor hits.
    if (t >= WrapAdd32(stats.waveDuration, stats.waveSpacingDuration)) {
        // The wave and its pause are over: the next wave flies from a new angle.
        accumulatedMilliseconds = 0;
        accumulatedTickMilliseconds = 0;
        wavesRemaining = WrapSub32(wavesRemaining, 1);

        const int32_t range = WrapMul32(2, stats.secondaryAngleOffset);
        const int32_t draw = range != 0 ? StrafingRandomOf(*gameSimulationContext).genrand_intToN(range) : 0;
        // Starts from attackAngle and not from the last wave's angle, so deviations do not add up:
        // base 75, offset 10 and a draw of 3 give 68.
        AimWave(BringIntoRange(WrapSub32(WrapAdd32(attackAngle, draw), stats.secondaryAngleOffset)));

        if (wavesRemaining > 0 && visualization != nullptr) visualization->InitializeFieldEffect(stats, position);
    } else if (t <= stats.waveDuration) {
        centerPoint = centerPoint + (moveVector * stats.waveSpeed) * elapsedMilliseconds;
        accumulatedTickMilliseconds = WrapAdd(accumulatedTickMilliseconds, elapsedMilliseconds);
        if (accumulatedTickMilliseconds >= stats.waveTickDuration) {
            DamageUnitsInRadius(targetingHandler.GetInitialTargets(*gameSimulationContext, centerPoint, stats),
                                stats.damage, stats.ulmogDamage, stats.damageVsBuilding);
            // Keeps the remainder: with a tick of 120 and frames of 50 the hit comes at 150 and 30
            // carries over. An update hits once at most.
            accumulatedTickMilliseconds = Lockstep::Math::WrapSub(accumulatedTickMilliseconds, stats.waveTickDuration);
        }
    }

    // Tested on every update, so a card that starts with no waves ends in its first one.
    if (wavesRemaining < 1) {
        if (visualization != nullptr) visualization->RemoveFieldEffectNow();
        DestroyCard();
    }
}

void StrafingRunCard::DamageUnitsInRadius(const SpellTargets& hits, int32_t damage, int32_t damageVsUlmog,
                                          int32_t damageVsBuilding) {
    for (Unit* unit : hits) {
        const int64_t amount = DamageForUnitClass(*unit, damage, damageVsUlmog, damageVsBuilding);
        // Throwing here leaves the units earlier in the list already damaged.
        if (unit->unitLife == nullptr)
            throw InvalidOperationException("Unit " + std::to_string(unit->GetUnitNumber()) + " has no life.");
        unit->unitLife->TakeDamage(*unit, amount);
    }
}

void StrafingRunCard::AimWave(int32_t angle) {
    moveVector = Vector2Fixed(Trig::Cos(angle), Trig::Sin(angle));
    centerPoint = position + (-moveVector) * halfTotalMoveDist;
}

}  // namespace Quarrystone::Drovn::Game
