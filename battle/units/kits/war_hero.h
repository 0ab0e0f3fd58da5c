#pragma once
// The war hero: a troop with four attacks, chosen before each attack by its target.
//
//   MachineGun   0  the line in front of it (lineLength by lineWidth along its rotation)
//   Grenade      1  against ulmogs: a grenade of the grenadier kit, with the secondary damage
//   FlameThrower 2  against buildings and capture-point holders: the extra-splash damage on
//                   the target and an arc in front, lifting capture-point protection, burning
//   PowerUp      3  whenever one is due (before any other choice, with any live target, in
//                   range or not): a star that adds powerUpMultiplier to the hero's damage for
//                   its life, on a cooldown, while the stars' sum is below the maximum
//
// It takes capture points as infantry does, but only for a while after each attack: once it
// has stood in position on a point for capPointHoldDuration without starting an attack (other
// than a power-up) it steps off, and takes no point again until its next attack start. A hero
// in a foxhole never goes back to capture points on its own.
//
// Assembly (Special "WarHero"): the rule's damage record is read again as a WarHeroDamageStat
// (damage, secondary and extra-splash values, the line and the arc) and the unit gets its
// modifier, a WarHeroDamage with a burn as damage effect 0, and a WarHeroAttack. The rule's
// attack must build a multiple-attack stat with four entries (ranges and timings by attack
// type).

#include <cstdint>
#include <memory>

#include "battle/units/kits/assault_phase_attack.h"
#include "battle/units/components/unit_damage.h"
#include "battle/units/damage/damage_stat.h"
#include "battle/units/damage/simple_damage.h"
#include "battle/units/kits/grenadier.h"
#include "battle/units/stats/stat_keys.h"
#include "battle/units/targeting/search_shapes.h"
#include "lockstep/math/vector2_fixed.h"

namespace Quarrystone::Drovn::SharedDataDefinitions {
struct UnitRule;
}

namespace Quarrystone::Drovn::Game {

class CapturePointUnitEffect;
struct UnitStats;

// "WarHero": the grenade keys and these, every one required.
class WarHeroStat : public GrenadierStat {
public:
    WarHeroStat(const SharedDataDefinitions::UnitRule& rule, const UnitStats& unitStats);

    int64_t burnEffectDuration = 0;
    int64_t burnTickDuration = 0;
    int64_t burnDamagePerTick = 0;
    int64_t burnDamagePerTickVsUlmogs = 0;
    int64_t burnDamagePerTickVsBuildings = 0;
    // Per mille added by one power-up, and the sum below which power-ups are taken.
    int64_t powerUpMultiplier = 0;
    int64_t powerUpCoodownDuration = 0;
    int64_t powerUpMaxMultiplier = 0;
    // Milliseconds on a capture point after the last attack start.
    int64_t capPointHoldDuration = 0;
};

inline constexpr auto kWarHeroStatKeys = StatKeys(
    StatKey::Required("burnEffectDuration", &WarHeroStat::burnEffectDuration),
    StatKey::Required("burnTickDuration", &WarHeroStat::burnTickDuration),
    StatKey::Required("burnDamagePerTick", &WarHeroStat::burnDamagePerTick),
    StatKey::Required("burnDamagePerTickVsUlmogs", &WarHeroStat::burnDamagePerTickVsUlmogs),
    StatKey::Required("burnDamagePerTickVsBuildings", &WarHeroStat::burnDamagePerTickVsBuildings),
    StatKey::Required("powerUpMultiplier", &WarHeroStat::powerUpMultiplier),
    StatKey::Required("powerUpCoodownDuration", &WarHeroStat::powerUpCoodownDuration),
    StatKey::Required("powerUpMaxMultiplier", &WarHeroStat::powerUpMaxMultiplier),
    StatKey::Required("capPointHoldDuration", &WarHeroStat::capPointHoldDuration));

class WarHeroDamageStatModifier;

// The war hero's damage record: the extra-splash record and its line and arc, all required.
class WarHeroDamageStat : public ExtraSplashDamageStat {
public:
    WarHeroDamageStat(const UnitRule& rule, const UnitStats& unitStats);

    // Milli-units: the machine gun's line.
    int64_t lineLength = 0;
    int64_t lineWidth = 0;
    // Millidegrees either side of the facing: the flamethrower's arc.
    int32_t arcSplashMillidegrees = 0;
};

class WarHeroDamageStatModifier : public ExtraSplashDamageStatModifier {
public:
    explicit WarHeroDamageStatModifier(const WarHeroDamageStat& stat) noexcept;

    LongModifier lineLength{0};
    LongModifier lineWidth{0};
    IntModifier arcSplashMillidegrees{0};
};

inline constexpr auto kWarHeroDamageStatKeys = StatKeys(
    StatKey::Required("lineLength", &WarHeroDamageStat::lineLength, &WarHeroDamageStatModifier::lineLength),
    StatKey::Required("lineWidth", &WarHeroDamageStat::lineWidth, &WarHeroDamageStatModifier::lineWidth),
    StatKey::Required("arcSplashMillidegrees", &WarHeroDamageStat::arcSplashMillidegrees,
                      &WarHeroDamageStatModifier::arcSplashMillidegrees));

// Damage index 2 is the flamethrower, every other index the machine gun.
class WarHeroDamage final : public IUnitDamage, public CircleDamageShape {
public:
    // The circle's radius is the unit's extra-splash radius now.
    void Initialize(Unit& unit) override;
    // Keeps one effect whatever the index: the flamethrower's burn.
    void SetDamageEffect(int32_t damageIndex, BattleOwned<IDamageEffect> damageEffect) override;
    // The flamethrower needs a target (ArgumentNullException); the machine gun hits the target,
    // when there is one, and the line.
    void ApplyDamage(int32_t damageIndex, Unit& unit, Unit* toUnit) override;

    IDamageEffect* damageEffect() const noexcept { return damageEffect_.get(); }
    const RectangleSearch& rectangleSearch() const noexcept { return rectangleSearch_; }

private:
    void MachineGun(Unit& unit, Unit* toUnit);
    void FlameThrower(Unit& unit, Unit& toUnit);
    void Burn(Unit& unit, Unit& other) const;

    BattleOwned<IDamageEffect> damageEffect_;
    const WarHeroDamageStatModifier* warHeroDamageStatModifier = nullptr;
    RectangleSearch rectangleSearch_;
};

class WarHeroAttack final : public AssaultPhaseAttack {
public:
    using Vector2Fixed = Lockstep::Math::Vector2Fixed;

    enum class ActiveAttackType : int32_t { MachineGun = 0, Grenade = 1, FlameThrower = 2, PowerUp = 3 };

    // Takes the war hero's record and starts the cooldown and hold timers.
    void Initialize(Unit& unit) override;
    void Attack(Unit& unit, int64_t elapsedMilliseconds) override;
    void KilledEnemy(Unit&, Unit&) override {}
    void UnitDied(Unit&, Unit&) override {}
    void HandleHealthChange(Unit&) override {}

    // One more star: the multiplier for the hero's life, and the cooldown starts again.
    void PowerUp(Unit& unit);

    const WarHeroStat* warHeroStat() const noexcept { return warHeroStat_; }
    Vector2Fixed lastGrenadePos() const noexcept { return lastGrenadePos_; }
    int32_t currentStarCount() const noexcept { return currentStarCount_; }
    ActiveAttackType activeAttackType() const noexcept { return activeAttackType_; }
    int64_t powerUpCooldownRemaining() const noexcept { return powerUpCooldownRemaining_; }
    int64_t currentPowerUpMultiplier() const noexcept { return currentPowerUpMultiplier_; }
    int64_t capPointHoldRemaining() const noexcept { return capPointHoldRemaining_; }
    bool capPointCanActivate() const noexcept { return capPointCanActivate_; }

protected:
    void AttackStarted(Unit& unit) override;
    void AttackLaunched(Unit& unit) override;
    void AttackFinished(Unit&) override {}
    void AttackInterrupted(Unit& unit) override;

private:
    void Approach(Unit& unit, int64_t elapsedMilliseconds) override;
    void ChooseAttackType(const Unit& target);
    int32_t Index() const noexcept override { return static_cast<int32_t>(activeAttackType_); }

    const WarHeroStat* warHeroStat_ = nullptr;
    Vector2Fixed lastGrenadePos_ = Vector2Fixed::Zero;
    int32_t currentStarCount_ = 0;
    ActiveAttackType activeAttackType_ = ActiveAttackType::MachineGun;
    // May go below 0.
    int64_t powerUpCooldownRemaining_ = 0;
    int64_t currentPowerUpMultiplier_ = 0;
    // Looked up until found.
    CapturePointUnitEffect* capPointEffect = nullptr;
    int64_t capPointHoldRemaining_ = 0;
    bool capPointCanActivate_ = false;
};

}  // namespace Quarrystone::Drovn::Game
