/*
 * Sweeps a damage rectangle along the field in three states: wait, move and hit, then linger.
 * Initialize works out the sweep and total times once from the stats, and SimulationUpdate
 * compares them with the accumulated spell time. The centre and the tick counter advance by
 * elapsed time while Running, so the frame that switches to Running moves nothing.
 * DamageUnitsInRect holds no state of its own and works on the targets and centre it is given.
 */
#include "battle/simulation/spells/carpet_bomb_card.h"

#include <utility>

#include "battle/simulation/game_simulation_context.h"
#include "battle/units/components/unit_life.h"
#include "battle/units/life/life_stat.h"
#include "battle/units/stats/stat_reader.h"
#include "battle/units/stats/unit_stats_modifier.h"
#include "battle/units/unit.h"
#include "battle/view/spell_visualizer.h"
#include "lockstep/math/wrapping.h"
#include "rules/battle_ruleset.h"

namespace Quarrystone::Drovn::Game {

using Lockstep::Math::WrapAdd;

namespace {

// The back edge of each side on the centre line, where the sweep starts.
constexpr Vector2Fixed kPlayer0BackEdge{0, -65000};
constexpr Vector2Fixed kPlayer1BackEdge{0, 65000};

}  // namespace

void CarpetBombCardStat::Initialize(const SharedDataDefinitions::CardRule& rule, int32_t player, int32_t level) {
    RectSpellCardStat::Initialize(rule, player, level);
    // Derived from the player and not from the rule, so it has no stat key. Any player other than
    // 0 counts as the far side, as in the choice of back edge.
    moveVector = player == 0 ? Vector2Fixed::Up : Vector2Fixed::Down;
    ReadStats(*this, StatReader(rule.Stats, level), kCarpetBombCardStatKeys);
}

void CarpetBombCard::Initialize(GameSimulationContext& context, int32_t playerIndex, Vector2Fixed,
                                std::shared_ptr<const CardStat> stats) {
    stats_ = RequireSpellStats<CarpetBombCardStat>(stats, "CarpetBombCardStat");
    // Replaces the played position, which is why that parameter is left unnamed.
    const Vector2Fixed start = playerIndex == 0 ? kPlayer0BackEdge : kPlayer1BackEdge;
    Spell::Initialize(context, playerIndex, start, std::move(stats));
    CreateVisualizer(stats_->spellId);

    // Multiplying by 1000 before the division keeps the result in milliseconds without losing the
    // fraction early. A moveSpeed of 20000 gives 130000000 / 20000 = 6500.
    moveDuration = Lockstep::Math::Div(Lockstep::Math::WrapMul(sweepLength, 1000), stats_->moveSpeed);
    // With that 6500, an impactDelay of 1000 and an effectDuration of 500, the total is 8000.
    totalDuration = WrapAdd(WrapAdd(moveDuration, stats_->impactDelay), stats_->effectDuration);
    centerPoint = start;
}

void CarpetBombCard::CardStart() {
    state = SpellState::Starting;
    if (visualization != nullptr) visualization->InitializeFieldEffect(*stats_, position);
}

void CarpetBombCard::SimulationUpdate(int64_t elapsedMilliseconds) {
    const CarpetBombCardStat& stats = *stats_;
    const int64_t t = accumulatedMilliseconds;

    switch (state) {
        case SpellState::Starting:
            // The sweep begins moving in the next frame.
            if (t >= stats.impactDelay) state = SpellState::Running;
            break;
        case SpellState::Running:
            // The centre moves before the tick test, so a hit in this frame uses the new place.
            centerPoint = centerPoint + (stats.moveVector * stats.moveSpeed) * elapsedMilliseconds;
            accumulatedTickMilliseconds = WrapAdd(accumulatedTickMilliseconds, elapsedMilliseconds);
            // At most one hit falls in a frame, and the surplus carries over. With a tick of 300
            // and frames of 200, the counter goes 200, then 400 with a hit leaving 100, then 300
            // with a hit leaving 0.
            if (accumulatedTickMilliseconds >= stats.damageTickDuration) {
                DamageUnitsInRect(targetingHandler.GetInitialTargets(*gameSimulationContext, centerPoint, stats), stats,
                                  centerPoint);
                accumulatedTickMilliseconds = Lockstep::Math::WrapSub(accumulatedTickMilliseconds, stats.damageTickDuration);
            }
            // Tested after the movement and the tick, so the last frame of the sweep can still
            // hit. The visual goes now, while the card itself stays until totalDuration.
            if (t >= WrapAdd(moveDuration, stats.impactDelay)) {
                if (visualization != nullptr) visualization->RemoveFieldEffectNow();
                state = SpellState::Stopping;
            }
            break;
        case SpellState::Stopping:
            if (t >= totalDuration) DestroyCard();
            break;
    }
}

void CarpetBombCard::DamageUnitsInRect(const SpellTargets& hits, const CarpetBombCardStat& carpetBombStats,
                                       Vector2Fixed damagePos) {
    // No list of units hit is kept: a unit still under the rectangle at the next tick is damaged
    // again.
    for (Unit* unit : hits) {
        const int64_t amount = DamageForUnitClass(*unit, carpetBombStats.damage, carpetBombStats.damageVsUlmog,
                                                  carpetBombStats.damageVsBuilding);
        if (unit->unitLife == nullptr)
            throw InvalidOperationException("Unit " + std::to_string(unit->GetUnitNumber()) + " has no life.");
        const LifeStatModifier& life = *unit->unitStatsModifier->lifeStat;
        if (life.isUlmog || life.isBuilding) {
            unit->unitLife->TakeDamage(*unit, amount);
        } else {
            // The push follows the unit's side of the centre, not the direction of travel, so a
            // unit the centre has already passed is pushed back behind it.
            const Vector2Fixed away = damagePos.Y < unit->Position.Y ? Vector2Fixed::Up : Vector2Fixed::Down;
            unit->unitLife->TakeDamageAndKnockback(*unit, amount, away, carpetBombStats.knockbackSpeed,
                                                   carpetBombStats.knockbackDuration);
        }
    }
}

}  // namespace Quarrystone::Drovn::Game
