/*
 * Gives effects one way to reach the components and stats of their unit. Required parts go through
 * Need, which throws when they are absent, while optional stat modifiers come back as null and
 * turn the change into a no-op. The speed changes come in pairs that adjust the stats in place, so
 * an effect must undo with the same value it applied.
 */
#include "battle/units/effects/effect_parts.h"

#include <string>

#include "battle/units/attacks/attack_stat.h"
#include "battle/units/components/unit_attack.h"
#include "battle/units/components/unit_life.h"
#include "battle/units/components/unit_movement.h"
#include "battle/units/damage/damage_dealing.h"
#include "battle/units/life/life_stat.h"
#include "battle/units/movement/movement_stat.h"
#include "battle/units/stats/unit_stats_modifier.h"
#include "battle/view/unit_effect_visualizer.h"
#include "battle/view/unit_visualizer.h"
#include "lockstep/errors.h"
#include "lockstep/math/wrapping.h"

namespace Quarrystone::Drovn::Game::Effects {

namespace {

// The text in what completes the message, as in "The unit has no home base."
template <class T>
T& Need(T* component, const char* what) {
    if (component == nullptr) throw InvalidOperationException(std::string("The unit has no ") + what + ".");
    return *component;
}

UnitStatsModifier* EffectPartsStatsOf(const Unit& unit) noexcept { return unit.unitStatsModifier.get(); }

// Applies one change to both the attack durations and the times until damage, so that the moment
// of the hit moves along with the attack. A null attack stat fails both casts, and nothing is
// changed.
template <class Change>
void ForEachAttackDuration(Unit& unit, Change&& change) {
    AttackStatModifier* attack = AttackStatsOf(unit);
    if (auto* multiple = dynamic_cast<MultipleAttackStatModifier*>(attack)) {
        for (DurationModifier& duration : multiple->attackDurations) change(duration);
        for (DurationModifier& duration : multiple->durationsUntilDamage) change(duration);
    } else if (auto* single = dynamic_cast<SingleAttackStatModifier*>(attack)) {
        change(single->attackDuration);
        change(single->durationUntilDamage);
    }
}

}  // namespace

IUnitLife& LifeOf(Unit& unit) { return Need(unit.unitLife, "life component"); }
IUnitMovement& MovementOf(Unit& unit) { return Need(unit.unitMovement, "movement component"); }
IUnitAttack& AttackOf(Unit& unit) { return Need(unit.unitAttack, "attack component"); }
Unit& HomeBaseOf(const Unit& unit) { return Need(unit.GetHomeBase(), "home base"); }

MovementStatModifier* MovementStatsOf(Unit& unit) {
    UnitStatsModifier* stats = EffectPartsStatsOf(unit);
    return stats == nullptr ? nullptr : stats->movementStat.get();
}

AttackStatModifier* AttackStatsOf(Unit& unit) {
    UnitStatsModifier* stats = EffectPartsStatsOf(unit);
    return stats == nullptr ? nullptr : stats->attackStat.get();
}

LifeStatModifier& LifeStatsOf(const Unit& unit) {
    UnitStatsModifier* stats = EffectPartsStatsOf(unit);
    // Missing modifiers and a missing life stat both arrive as null and raise the same exception.
    return Need(stats == nullptr ? nullptr : stats->lifeStat.get(), "life stats");
}

int32_t CurrentMovementSpeed(Unit& unit) { return Need(MovementStatsOf(unit), "movement stats").movementSpeed; }

void SpeedUpAttacks(Unit& unit, int64_t attackSpeedMultiplierIncrease) {
    ForEachAttackDuration(unit, [&](DurationModifier& duration) {
        duration.DecreaseDurationWithMultiplier(attackSpeedMultiplierIncrease);
    });
    // The visual is told even when the unit has no attack stat to change.
    if (unit.unitVisualizer != nullptr) unit.unitVisualizer->HandleAttackSpeedChange(attackSpeedMultiplierIncrease);
}

// Expects the multiplier that SpeedUpAttacks was given; nothing here remembers it.
void UndoSpeedUpAttacks(Unit& unit, int64_t attackSpeedMultiplierIncrease) {
    ForEachAttackDuration(unit, [&](DurationModifier& duration) {
        duration.IncreaseDurationWithMutiplier(attackSpeedMultiplierIncrease);
    });
    // The visual has one signed call for both directions, so undoing an increase of 300 sends
    // -300.
    if (unit.unitVisualizer != nullptr)
        unit.unitVisualizer->HandleAttackSpeedChange(Lockstep::Math::WrapNeg(attackSpeedMultiplierIncrease));
}

void AddMoveSpeedMultiplier(Unit& unit, int64_t multiplier) {
    if (MovementStatModifier* movement = MovementStatsOf(unit)) movement->movementSpeed.AddMutiplier(multiplier);
}

void SubtractMoveSpeedMultiplier(Unit& unit, int64_t multiplier) {
    if (MovementStatModifier* movement = MovementStatsOf(unit)) movement->movementSpeed.SubtractMultiplier(multiplier);
}

// Takes the pointer by reference so that the caller's field is cleared. A second call then does
// nothing, which fear and confusion rely on: they drop the visual when braking and again on
// removal.
void DropVisual(IUnitEffectVisualizer*& visualizer) {
    if (visualizer != nullptr) visualizer->RemoveEffect();
    visualizer = nullptr;
}

Lockstep::Math::Vector2Fixed StopPointTowardHome(Unit& unit) {
    const Unit& home = HomeBaseOf(unit);
    const int64_t heading = Lockstep::Math::Vector2Fixed::Heading(unit.Position, home.Position);
    // Integer division: a deceleration distance of 301 gives 150.
    const int64_t halfDeceleration = Need(MovementStatsOf(unit), "movement stats").decelerationDistance / 2;
    return unit.Position + Damage::Direction(heading) * halfDeceleration;
}

void RequirePositiveTick(int64_t tickDuration, const char* what) {
    if (tickDuration <= 0)
        throw InvalidOperationException(std::string("The tick duration of ") + what + " must be positive, not " +
                                        std::to_string(tickDuration) + ".");
}

}  // namespace Quarrystone::Drovn::Game::Effects
