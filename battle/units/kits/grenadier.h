#pragma once
// The grenadier fires rifle shots and, after a random number of them, lobs a grenade. A grenade
// is no projectile but a frame handler: it flies for its travel time, lands (and may frighten
// the troops where it lands), and explodes once its fuse, counted from the throw, has burnt
// down, damaging every unit in its blast circle. The war hero throws the same grenades.
//
// The grenadier's rule needs a multiple-attack stat (entry 0 the rifle shot, entry 1 the throw,
// each with its range and timing), a multi-damage stat (the grenade deals the secondary damage
// in the secondary splash radius, the rifle the damage component's entry 0 through its shell)
// and a projectile stat; missing pieces fail at the first step that needs them.
//
// Random draws, in simulation order: the rifle-shot count at Initialize and at every grenade
// choice (one draw in [min, max]); at a throw with a scatter radius above 0 the scatter radius
// and then its angle; at a landing one draw per troop in the blast circle.

#include <cstdint>

#include "battle/units/kits/assault_phase_attack.h"
#include "battle/units/damage/simple_damage.h"
#include "battle/units/stats/stat_keys.h"
#include "battle/units/stats/ulmog_stat.h"
#include "battle/units/targeting/target_search_stat.h"
#include "lockstep/math/vector2_fixed.h"
#include "lockstep/simulation/lockstep_frame_handler.h"

namespace Quarrystone::Drovn::SharedDataDefinitions {
struct UnitRule;
}

namespace Quarrystone::Lockstep::Math {
class RandomSystem;
}

namespace Quarrystone::Drovn::Game {

class BattlefieldContext;
struct UnitStats;

// "Grenadier"; every key is required. The war hero's record derives from it.
class GrenadierStat : public UlmogStat {
public:
    GrenadierStat(const SharedDataDefinitions::UnitRule& rule, const UnitStats& unitStats);

    // Milli-units; 0 or less: no scatter.
    int64_t grenadeOffsetRadius = 0;
    // Per mille, for each troop in the blast circle at the landing.
    int64_t grenadeChanceToFear = 0;
    int64_t grenadeFearDuration = 0;
    // Milliseconds from the throw to the landing and to the explosion.
    int64_t grenadeTravelDuration = 0;
    int64_t grenadeFuseDuration = 0;
    // Rifle shots before a grenade, drawn in [min, max].
    int32_t grenadeMinRifleShots = 0;
    int32_t grenadeMaxRifleShots = 0;
};

inline constexpr auto kGrenadierStatKeys = StatKeys(
    StatKey::Required("grenadeOffsetRadius", &GrenadierStat::grenadeOffsetRadius),
    StatKey::Required("grenadeChanceToFear", &GrenadierStat::grenadeChanceToFear),
    StatKey::Required("grenadeFearDuration", &GrenadierStat::grenadeFearDuration),
    StatKey::Required("grenadeTravelDuration", &GrenadierStat::grenadeTravelDuration),
    StatKey::Required("grenadeFuseDuration", &GrenadierStat::grenadeFuseDuration),
    StatKey::Required("grenadeMinRifleShots", &GrenadierStat::grenadeMinRifleShots),
    StatKey::Required("grenadeMaxRifleShots", &GrenadierStat::grenadeMaxRifleShots));

// Where a grenade aimed at target from thrower comes down: the point of the target's edge that
// faces the thrower, scattered within offsetRadius (a radius draw, then an angle draw) when
// that is above 0.
Lockstep::Math::Vector2Fixed GrenadeAimPoint(const Unit& thrower, const Unit& target, int64_t offsetRadius,
                                             Lockstep::Math::RandomSystem& random);

// One grenade in flight; its circle is the blast circle. A battle object (spawn it in the
// battle context); Initialize registers it with the loop, its explosion removes it again. It
// keeps no reference to its thrower.
class GrenadeFrameHandler final : public CircleDamageShape, public Lockstep::Simulation::ILockstepFrameHandler {
public:
    // Copies the thrower's grenade record, predicates and secondary damage (through its
    // damage-dealt multiplier now) and registers the grenade, aimed at position.
    void Initialize(Unit& sourceUnit, Vector2Fixed position);

    void FrameBegin() override {}
    // One frame of travel and fuse: the landing once the travel time has run out, the
    // explosion once the fuse has.
    void FrameEnd() override;
    // Frightens the live troops in the blast circle by chance (no buildings or ulmogs).
    void Land();
    // Damages every live unit in the blast circle, then leaves the loop.
    void Explode();

    BattlefieldContext* gameSimulationContext = nullptr;
    SearchFlagPredicate validTargetPredicate{kNoFlags};
    SearchFlagPredicate splashTargetPredicate{kNoFlags};
    bool travelComplete = false;
    int64_t travelDurationRemaining = 0;
    int64_t fuseDurationRemaining = 0;
    int64_t chanceToFear = 0;
    int64_t fearDuration = 0;
    int64_t damage = 0;
    int64_t damageVsBuilding = 0;
    int64_t damageVsUlmog = 0;

private:
    static constexpr int32_t kNoFlags = 0;
};

class GrenadierAttack final : public AssaultPhaseAttack {
public:
    using Vector2Fixed = Lockstep::Math::Vector2Fixed;
    enum class ActiveAttackType : int32_t { Rifle = 0, Grenade = 1 };

    // Takes the grenade record and draws the first rifle-shot count.
    void Initialize(Unit& unit) override;
    void Attack(Unit& unit, int64_t elapsedMilliseconds) override;
    void KilledEnemy(Unit&, Unit&) override {}
    void UnitDied(Unit&, Unit&) override {}
    void HandleHealthChange(Unit&) override {}

    // A new count of rifle shots before the next grenade.
    void ResetShotsUntilGrenade(Unit& unit);

    const GrenadierStat* grenadierStat() const noexcept { return grenadierStat_; }
    Vector2Fixed lastGrenadePos() const noexcept { return lastGrenadePos_; }
    ActiveAttackType activeAttackType() const noexcept { return activeAttackType_; }
    int32_t shotsSinceLastGrenade() const noexcept { return shotsSinceLastGrenade_; }
    int32_t shotsUntilNextGrenade() const noexcept { return shotsUntilNextGrenade_; }

protected:
    void AttackStarted(Unit& unit) override;
    void AttackLaunched(Unit& unit) override;
    void AttackFinished(Unit& unit) override;
    void AttackInterrupted(Unit& unit) override;

private:
    void Approach(Unit& unit, int64_t elapsedMilliseconds) override;
    int32_t Index() const noexcept override { return static_cast<int32_t>(activeAttackType_); }

    const GrenadierStat* grenadierStat_ = nullptr;
    Vector2Fixed lastGrenadePos_ = Vector2Fixed::Zero;
    ActiveAttackType activeAttackType_ = ActiveAttackType::Rifle;
    int32_t shotsSinceLastGrenade_ = 0;
    int32_t shotsUntilNextGrenade_ = 0;
};

}  // namespace Quarrystone::Drovn::Game
