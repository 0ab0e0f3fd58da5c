#pragma once
// Two kits that set things on fire, both lifting the protection that capture points give the
// units on them for the moment of each hit.
//
//   Special "FlameTank"     a tank (TankProjectileAttack) whose launch sprays a rectangle of
//                           flame toward its target: everything in it is hit and set burning,
//                           and the ground there keeps burning (GroundFireFrameHandler),
//                           renewing the burns of whatever stands in it. Its rule needs a line
//                           damage stat (the flame's length and width) and a prioritized target
//                           finder, which it makes prefer units that are not burning yet.
//   Special "Flamethrower"  a troop whose hits splash in an arc in front of it, set their
//                           victims burning and knock troops back (when its rule gives a
//                           knockback stat with a duration above 0). Its rule needs an
//                           arc-splash damage stat.

#include <cstdint>

#include "battle/units/components/unit_damage.h"
#include "battle/units/damage/simple_damage.h"
#include "battle/units/kits/tank_attacks.h"
#include "battle/units/stats/stat_keys.h"
#include "battle/units/stats/ulmog_stat.h"
#include "battle/units/targeting/search_shapes.h"
#include "battle/units/targeting/target_search_stat.h"
#include "lockstep/math/vector2_fixed.h"
#include "lockstep/simulation/lockstep_frame_handler.h"

namespace Quarrystone::Drovn::SharedDataDefinitions {
struct UnitRule;
}

namespace Quarrystone::Drovn::Game {

class BattlefieldContext;
struct UnitStats;

// "Flamethrower"; every key is required. Milliseconds and milli-health per tick.
class FlamethrowerStat : public UlmogStat {
public:
    FlamethrowerStat(const SharedDataDefinitions::UnitRule& rule, const UnitStats& unitStats);

    int64_t burnEffectDuration = 0;
    int64_t burnTickDuration = 0;
    int64_t burnDamagePerTick = 0;
    int64_t burnDamagePerTickVsUlmogs = 0;
    int64_t burnDamagePerTickVsBuildings = 0;
};

// "FlameTank"; every key is required.
class FlameTankStat : public UlmogStat {
public:
    FlameTankStat(const SharedDataDefinitions::UnitRule& rule, const UnitStats& unitStats);

    // How long the ground keeps burning after a spray.
    int64_t groundFireDuration = 0;
    int64_t burnEffectDuration = 0;
    int64_t burnTickDuration = 0;
    int64_t burnDamagePerTick = 0;
    int64_t burnDamagePerTickVsUlmogs = 0;
    int64_t burnDamagePerTickVsBuildings = 0;
};

inline constexpr auto kFlamethrowerStatKeys = StatKeys(
    StatKey::Required("burnEffectDuration", &FlamethrowerStat::burnEffectDuration),
    StatKey::Required("burnTickDuration", &FlamethrowerStat::burnTickDuration),
    StatKey::Required("burnDamagePerTick", &FlamethrowerStat::burnDamagePerTick),
    StatKey::Required("burnDamagePerTickVsUlmogs", &FlamethrowerStat::burnDamagePerTickVsUlmogs),
    StatKey::Required("burnDamagePerTickVsBuildings", &FlamethrowerStat::burnDamagePerTickVsBuildings));

inline constexpr auto kFlameTankStatKeys = StatKeys(
    StatKey::Required("groundFireDuration", &FlameTankStat::groundFireDuration),
    StatKey::Required("burnEffectDuration", &FlameTankStat::burnEffectDuration),
    StatKey::Required("burnTickDuration", &FlameTankStat::burnTickDuration),
    StatKey::Required("burnDamagePerTick", &FlameTankStat::burnDamagePerTick),
    StatKey::Required("burnDamagePerTickVsUlmogs", &FlameTankStat::burnDamagePerTickVsUlmogs),
    StatKey::Required("burnDamagePerTickVsBuildings", &FlameTankStat::burnDamagePerTickVsBuildings));

class FlameTankAttack final : public TankProjectileAttack {
public:
    using Vector2Fixed = Lockstep::Math::Vector2Fixed;

    // The projectile attack's, then the flame tank's record.
    void Initialize(Unit& unit) override;

    const FlameTankStat* flameTankStat = nullptr;
    // The last spray, for the presentation.
    Vector2Fixed lastAttackCenterPoint = Vector2Fixed::Zero;
    int64_t lastAttackLength = 0;
    int64_t lastAttackWidth = 0;
    int64_t lastAttackHeading = 0;

protected:
    // A spray and its ground fire toward a live target; otherwise the next target or a new
    // search, and the vehicle may turn again.
    void AttackLaunched(Unit& unit) override;
};

// The flame tank's damage: the target and everything else in the rectangle the tank sets
// before each spray are hit once each and set burning.
class FlameTankDamage final : public IUnitDamage {
public:
    using Vector2Fixed = Lockstep::Math::Vector2Fixed;

    void Initialize(Unit&) override {}
    // Keeps one effect whatever the index.
    void SetDamageEffect(int32_t damageIndex, BattleOwned<IDamageEffect> damageEffect) override;
    void SetRectangleSearchParameters(Vector2Fixed centerPoint, int64_t length, int64_t width, int64_t heading);
    // Any index; needs a target (ArgumentNullException without one).
    void ApplyDamage(int32_t damageIndex, Unit& unit, Unit* toUnit) override;

    IDamageEffect* damageEffect() const noexcept { return damageEffect_.get(); }
    const RectangleSearch& rectangleSearch() const noexcept { return rectangleSearch_; }

private:
    BattleOwned<IDamageEffect> damageEffect_;
    RectangleSearch rectangleSearch_;
};

// The ground a spray set on fire. At every frame end (the spray's own frame first) it renews
// the burns of the live units in its rectangle, then burns down by one frame; it leaves the
// loop once its time has run out, so a fire of D ms burns at ceil(D / 50) frame ends (once
// for D <= 0). A battle object: spawn it in the battle context. It keeps no reference to its
// tank.
class GroundFireFrameHandler final : public Lockstep::Simulation::ILockstepFrameHandler {
public:
    using Vector2Fixed = Lockstep::Math::Vector2Fixed;

    // Takes the source's battle and predicates, sets the rectangle and registers the fire.
    void Initialize(Unit& sourceUnit, Vector2Fixed position, int64_t length, int64_t width, int64_t heading);

    void FrameBegin() override {}
    void FrameEnd() override;

    int64_t durationRemaining = 0;
    int64_t burnEffectDuration = 0;
    int64_t burnTickDuration = 0;
    int64_t burnDamagePerTick = 0;
    int64_t burnDamagePerTickVsBuilding = 0;
    int64_t burnDamagePerTickVsUlmog = 0;
    BattlefieldContext* gameSimulationContext = nullptr;
    SearchFlagPredicate validTargetPredicate{kNoFlags};
    SearchFlagPredicate splashTargetPredicate{kNoFlags};
    RectangleSearch rectangleSearch;

private:
    static constexpr int32_t kNoFlags = 0;
};

// The flamethrower's damage: the target, then every unit within the splash radius whose
// heading from the attacker is within arcSplashMillidegrees of its facing, each hit and set
// burning, troops knocked back.
class FlamethrowerDamage final : public IUnitDamage, public CircleDamageShape {
public:
    // The circle's radius is the unit's splash radius now.
    void Initialize(Unit& unit) override;
    void SetDamageEffect(int32_t damageIndex, BattleOwned<IDamageEffect> damageEffect) override;
    // Needs a target (ArgumentNullException without one).
    void ApplyDamage(int32_t damageIndex, Unit& unit, Unit* toUnit) override;

    IDamageEffect* damageEffect() const noexcept { return damageEffect_.get(); }

private:
    void Hit(Unit& unit, Unit& other) const;

    BattleOwned<IDamageEffect> damageEffect_;
};

}  // namespace Quarrystone::Drovn::Game
