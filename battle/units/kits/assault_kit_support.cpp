/*
 * Fetches for the kits what they need from a unit, such as its battle, random generator, movement
 * or life, and throws InvalidOperationException when a required part is missing, so callers can
 * use the returned reference without a null check. The capture-point bonus is the exception: a
 * missing effect counts as 0. AngleOff stands apart as plain arithmetic on angles in thousandths
 * of a degree.
 */
#include "battle/units/kits/assault_kit_support.h"

#include "battle/units/attacks/attack_stat.h"
#include "battle/units/battlefield_context.h"
#include "battle/units/capture_points/capture_point_unit_effect.h"
#include "battle/units/components/unit_movement.h"
#include "lockstep/math/random_system.h"
#include "lockstep/math/wrapping.h"

namespace Quarrystone::Drovn::Game::AssaultKits {

namespace {

constexpr int64_t kFullTurn = 360000;
constexpr int64_t kHalfTurn = 180000;

}  // namespace

int64_t AngleOff(int64_t rotation, int64_t heading) noexcept {
    // The remainder keeps the sign of the heading, so a negative one is moved up by a full turn:
    // -90000 becomes 270000.
    int64_t h = heading % kFullTurn;
    if (h < 0) h += kFullTurn;
    int64_t d = Lockstep::Math::WrapSub(rotation, h);
    if (d < 0) d = Lockstep::Math::WrapNeg(d);
    // Past half a turn the other way round is shorter: 350000 against 10000 differs by 340000,
    // which gives 20000.
    if (d > kHalfTurn) d = kFullTurn - d;
    return d;
}

int32_t CapturePointProtection(const Unit& unit) {
    const auto* effect = unit.GetUnitEffect<CapturePointUnitEffect>();
    return effect != nullptr ? effect->currentDamageBonus : 0;
}

const MultipleAttackStatModifier& MultipleAttackStats(const Unit& unit) {
    // A missing modifier, a missing stat and a stat of another class all come out as null and end
    // in the same exception.
    const auto* stats = unit.unitStatsModifier
                            ? dynamic_cast<const MultipleAttackStatModifier*>(unit.unitStatsModifier->attackStat.get())
                            : nullptr;
    if (stats == nullptr) throw InvalidOperationException("The attacking unit has no multiple-attack stat.");
    return *stats;
}

BattlefieldContext& BattleOf(const Unit& unit) {
    if (unit.gameSimulationContext == nullptr) throw InvalidOperationException("The unit is in no battle.");
    return *unit.gameSimulationContext;
}

Lockstep::Math::RandomSystem& RandomOf(const Unit& unit) {
    BattlefieldContext& battle = BattleOf(unit);
    if (!battle.services.randomSystem) throw InvalidOperationException("The unit's battle has no random generator.");
    return *battle.services.randomSystem;
}

IUnitMovement& MovementOf(const Unit& unit) {
    if (unit.unitMovement == nullptr) throw InvalidOperationException("The attacking unit has no movement component.");
    return *unit.unitMovement;
}

IUnitLife& LifeOf(Unit& unit) {
    if (unit.unitLife == nullptr) throw InvalidOperationException("The unit hit has no life component.");
    return *unit.unitLife;
}

}  // namespace Quarrystone::Drovn::Game::AssaultKits
