/*
 * Puts a capture point's armour between a hit and the infantry unit holding that point. Both
 * damage entries test the unit first, let PassDamageToCapturePoint take the point's share, and
 * give the base class whatever is left.
 */
#include "battle/units/life/infantry_life_handler.h"

#include <algorithm>

#include "battle/units/capture_points/capture_point_unit_effect.h"
#include "battle/units/unit.h"
#include "lockstep/errors.h"
#include "lockstep/math/wrapping.h"

namespace Quarrystone::Drovn::Game {

void InfantryLifeHandler::TakeDamage(Unit& target, int64_t damage) {
    // Tested here as well as in the base class, since otherwise a hit that the unit ignores would
    // still use up the point's armour.
    if (!TakesDamage(target)) return;
    damage = PassDamageToCapturePoint(target, damage);
    if (damage >= 1) LifeHandler::TakeDamage(target, damage);
}

void InfantryLifeHandler::TakeDamageAndKnockback(Unit& target, int64_t damage, Vector2Fixed knockbackDirection,
                                                 int32_t knockbackSpeed, int32_t knockbackDuration) {
    if (!TakesDamage(target)) return;
    damage = PassDamageToCapturePoint(target, damage);
    // When nothing is left of the hit the base class is not called, so the unit is not pushed
    // either.
    if (damage >= 1)
        LifeHandler::TakeDamageAndKnockback(target, damage, knockbackDirection, knockbackSpeed, knockbackDuration);
}

int64_t InfantryLifeHandler::PassDamageToCapturePoint(Unit& target, int64_t damage) {
    if (capPointEffect == nullptr) {
        capPointEffect = target.GetUnitEffect<CapturePointUnitEffect>();
        if (capPointEffect == nullptr) return damage;
    }
    if (!capPointEffect->occupyingPoint) return damage;

    Unit* point = capPointEffect->currentTargetPoint;
    if (point == nullptr || point->unitLife == nullptr)
        throw InvalidOperationException("The unit holds a capture point that has no life.");
    const int64_t pointArmor = point->unitLife->currentArmor();
    if (pointArmor <= 0) return damage;

    // A hit of 500 at multiplier 1200 counts as 600 here. Against 400 armour the point gets 400
    // and 100 is left, which the base class then scales to 120. Against 1000 armour the point gets
    // 600 and the rest is -100, which the callers drop.
    const int64_t passed =
        std::min(Lockstep::Math::WrapMul(damage, currentDamageTakenMultiplier) / 1000, pointArmor);
    point->unitLife->TakeDamage(*point, passed);
    return Lockstep::Math::WrapSub(damage, passed);
}

}  // namespace Quarrystone::Drovn::Game
