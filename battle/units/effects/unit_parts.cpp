/*
 * Turns a unit's nullable component pointers into references, so that effects can use them without
 * null checks of their own. Factory and Random go through Battle first, so a unit without a battle
 * fails there, before the service is looked at. StandInForAttack and ReturnToTheFight are a pair:
 * the attack answered by the first is the pointer the second takes off the stack.
 */
#include "battle/units/effects/unit_parts.h"

#include "battle/units/attacks/no_attack.h"
#include "battle/units/battlefield_context.h"
#include "battle/units/capture_points/capture_point_unit_effect.h"
#include "battle/units/components/unit_attack.h"
#include "battle/units/components/unit_death.h"
#include "battle/units/components/unit_life.h"
#include "battle/units/components/unit_movement.h"
#include "battle/units/movement/movement_stat.h"
#include "battle/units/stats/unit_stats_modifier.h"
#include "battle/units/unit.h"
#include "battle/units/unit_factory.h"
#include "lockstep/errors.h"

namespace Quarrystone::Drovn::Game::UnitParts {

namespace {

// The text in what completes the message: Movement on a unit without one throws "The unit has no
// movement component."
template <class T>
T& Present(T* part, const char* what) {
    if (part == nullptr) throw InvalidOperationException(std::string("The unit has no ") + what + ".");
    return *part;
}

}  // namespace

BattlefieldContext& Battle(const Unit& unit) { return Present(unit.gameSimulationContext, "battle context"); }
IUnitAttack& Attack(const Unit& unit) { return Present(unit.unitAttack, "attack component"); }
IUnitMovement& Movement(const Unit& unit) { return Present(unit.unitMovement, "movement component"); }
IUnitLife& Life(const Unit& unit) { return Present(unit.unitLife, "life component"); }
UnitFactory& Factory(const Unit& unit) { return Present(Battle(unit).services.unitFactory.get(), "unit factory"); }

Lockstep::Math::RandomSystem& Random(const Unit& unit) {
    return Present(Battle(unit).services.randomSystem.get(), "random generator in its battle");
}

int32_t MovementSpeed(const Unit& unit) {
    // A unit without any stats modifier and one whose modifier lacks a movement stat both give
    // null here, so both end in the same exception.
    const MovementStatModifier* movement = unit.unitStatsModifier ? unit.unitStatsModifier->movementStat.get() : nullptr;
    return Present(movement, "movement stats").movementSpeed;
}

void Die(Unit& unit) { Present(unit.unitDeath, "death component").HandleDeath(unit); }

IUnitAttack& StandInForAttack(Unit& unit) {
    // Interrupting before the overwrite reaches the attack in place until then, not the NoAttack.
    Attack(unit).InterruptAttacks(unit);
    NoAttack& standIn = Battle(unit).Spawn<NoAttack>();
    unit.OverwriteAttackVerb(standIn);
    return standIn;
}

void ReturnToTheFight(Unit& unit, IUnitAttack*& standIn) {
    unit.MoveToDefaultLayer();
    unit.StopSeeking();
    Movement(unit).SetOverrideDeceleration(false);
    if (standIn != nullptr) {
        unit.RevertAttackVerb(*standIn);
        standIn = nullptr;
    }
}

void DeactivateCaptureDuty(Unit& unit) {
    if (auto* duty = unit.GetUnitEffect<CapturePointUnitEffect>()) duty->Deactivate(unit);
}

void ReactivateCaptureDuty(Unit& unit) {
    if (auto* duty = unit.GetUnitEffect<CapturePointUnitEffect>()) duty->Activate();
}

}  // namespace Quarrystone::Drovn::Game::UnitParts
