/*
 * Gives the war hero four ways to act, namely machine gun, flamethrower, grenade and a power-up
 * that raises its own damage, and lets it hold capture points for a limited time. Each frame
 * Attack runs the timers and then the phases; Approach chooses the attack type, and that type's
 * index then selects the range, the visuals and the damage. Machine gun and flamethrower go
 * through the damage component, where WarHeroDamage tells them apart by index, while grenades and
 * power-ups are carried out by WarHeroAttack itself. Both classes need Initialize before use,
 * since it fetches their records and sets the timers and the splash radius.
 */
#include "battle/units/kits/war_hero.h"

#include "battle/base/game_constants.h"
#include "battle/units/attacks/attack_stat.h"
#include "battle/units/attacks/attack_visuals.h"
#include "battle/units/battlefield_context.h"
#include "battle/units/capture_points/capture_point_unit_effect.h"
#include "battle/units/components/unit_movement.h"
#include "battle/units/damage/damage_dealing.h"
#include "battle/units/kits/kit_support.h"
#include "battle/units/movement/movement_variants.h"
#include "battle/units/stats/stat_reader.h"
#include "battle/units/stats/unit_stats.h"
#include "battle/units/stats/unit_stats_modifier.h"
#include "battle/units/unit.h"
#include "lockstep/errors.h"
#include "lockstep/math/wrapping.h"
#include "rules/battle_ruleset.h"

namespace Quarrystone::Drovn::Game {

using Lockstep::Math::Vector2Fixed;
using Lockstep::Math::WrapAdd;
using Lockstep::Math::WrapSub;

namespace {

bool WarHeroAttacking(AttackPhase phase) noexcept {
    return phase == AttackPhase::StartingAttack || phase == AttackPhase::FinishingAttack;
}

// Only a foxhole files a unit on the foxhole layer, from the moment the unit enters it until
// it leaves; the foxhole's own effect belongs to the spells.
bool WarHeroInFoxhole(const Unit& unit) noexcept { return (unit.gameUnitObjectFlags & ObjectFlags::Foxhole) != 0; }

bool HoldsCapturePoint(const Unit& unit) {
    const auto* capture = unit.GetUnitEffect<CapturePointUnitEffect>();
    return capture != nullptr && capture->occupyingPoint;
}

}  // namespace

WarHeroStat::WarHeroStat(const SharedDataDefinitions::UnitRule& rule, const UnitStats& unitStats)
    : GrenadierStat(rule, unitStats) {
    // The base constructor has already read the grenadier's keys; this adds only the war hero's
    // own.
    ReadStats(*this, StatReader(rule, unitStats.level), kWarHeroStatKeys);
}

WarHeroDamageStat::WarHeroDamageStat(const UnitRule& rule, const UnitStats& unitStats)
    : ExtraSplashDamageStat(rule, unitStats) {
    ReadStats(*this, StatReader(rule, unitStats.level), kWarHeroDamageStatKeys);
}

WarHeroDamageStatModifier::WarHeroDamageStatModifier(const WarHeroDamageStat& stat) noexcept
    : ExtraSplashDamageStatModifier(stat) {
    // Uses the same key list as the stat record, so a key added there is both read and carried
    // into the modifier.
    ModifyStats(*this, stat, kWarHeroDamageStatKeys);
}

// ---- WarHeroDamage ----------------------------------------------------------------------

void WarHeroDamage::Initialize(Unit& unit) {
    warHeroDamageStatModifier = &Damage::DamageStatsAs<WarHeroDamageStatModifier>(unit);
    // The component is itself the search shape for the flamethrower. Only its centre is moved
    // later, so the radius stays as set here.
    SetShapeRadius(warHeroDamageStatModifier->extraSplashRadius);
}

void WarHeroDamage::SetDamageEffect(int32_t /*damageIndex*/, BattleOwned<IDamageEffect> damageEffect) {
    // There is a single slot whatever the index: a second call replaces the first effect. Only
    // Burn applies it.
    damageEffect_ = std::move(damageEffect);
}

void WarHeroDamage::ApplyDamage(int32_t damageIndex, Unit& unit, Unit* toUnit) {
    if (warHeroDamageStatModifier == nullptr) throw InvalidOperationException("The war hero's damage was never set up.");
    // Any index other than the flamethrower's ends up at the machine gun. The flamethrower insists
    // on a target, while the machine gun also fires along its line without one.
    if (damageIndex == static_cast<int32_t>(WarHeroAttack::ActiveAttackType::FlameThrower))
        FlameThrower(unit, Damage::Required(toUnit));
    else
        MachineGun(unit, toUnit);
}

void WarHeroDamage::MachineGun(Unit& unit, Unit* toUnit) {
    // Read before any damage is dealt, so the line keeps the direction the hero had when the shot
    // left.
    const int64_t rotation = unit.Rotation;
    if (toUnit != nullptr) SimpleDamage::ApplyDamageBasedOnTargetType(unit, *toUnit);

    const int64_t length = warHeroDamageStatModifier->lineLength;
    const int64_t width = warHeroDamageStatModifier->lineWidth;
    // The rectangle is placed by its centre, so it is pushed forward by half its length to begin
    // at the hero: a length of 6000 puts the centre 3000 ahead and covers 0 to 6000.
    const Vector2Fixed center = unit.Position + Damage::Direction(rotation) * (length / 2);
    rectangleSearch_.SetParameters(center, length, width, rotation);
    // No burn and no lifting of capture-point protection along the line.
    Damage::ForEachUnitIn(unit, rectangleSearch_, Damage::SplashTargetsOf(unit), toUnit,
                          [&](Unit& other) { SimpleDamage::ApplyDamageBasedOnTargetType(unit, other); });
}

void WarHeroDamage::Burn(Unit& unit, Unit& other) const {
    // Protection is lifted only around the damage itself; the effect is applied after that call
    // has returned.
    Kits::WithoutCapturePointProtection(other, [&] { ExtraSplashDamage::ApplyDamageBasedOnTargetType(unit, other); });
    Damage::ApplyEffect(damageEffect_.get(), unit, other);
}

void WarHeroDamage::FlameThrower(Unit& unit, Unit& toUnit) {
    // The target is burned first, without any test of angle or distance; those apply only to the
    // others.
    Burn(unit, toUnit);

    SetCenterPoint(unit.Position);
    const int64_t arc = static_cast<int32_t>(warHeroDamageStatModifier->arcSplashMillidegrees);
    Damage::ForEachUnitIn(unit, *this, Damage::SplashTargetsOf(unit), &toUnit, [&](Unit& other) {
        const int64_t heading = Vector2Fixed::Heading(unit.Position, other.Position);
        // The arc is measured to each side of the hero's facing, so 30000 gives a cone 60 degrees
        // wide. A unit exactly on the edge is burned.
        if (Kits::AngleOff(unit.Rotation, heading) > arc) return;
        Burn(unit, other);
    });
}

// ---- WarHeroAttack ----------------------------------------------------------------------

void WarHeroAttack::Initialize(Unit& unit) {
    warHeroStat_ = &Kits::RequiredSpecialRecord<WarHeroStat>(unit, "war hero record");
    // Starts full, so the first power-up has to wait out a whole cooldown.
    powerUpCooldownRemaining_ = warHeroStat_->powerUpCoodownDuration;
    capPointHoldRemaining_ = warHeroStat_->capPointHoldDuration;
}

void WarHeroAttack::Attack(Unit& unit, int64_t elapsedMilliseconds) {
    powerUpCooldownRemaining_ = WrapSub(powerUpCooldownRemaining_, elapsedMilliseconds);
    // Looked up each frame until the unit has the effect, then the pointer is kept.
    if (capPointEffect == nullptr) capPointEffect = unit.GetUnitEffect<CapturePointUnitEffect>();

    // The hold runs down only in position on a point, and never ends in the middle of an attack.
    if (capPointEffect != nullptr && capPointEffect->active && capPointEffect->occupyingPoint &&
        capPointEffect->inPosition) {
        // If the time runs out during an attack, it goes on below 0 and the point is given up in
        // the first later frame that is outside an attack, unless a new start has refilled it.
        capPointHoldRemaining_ = WrapSub(capPointHoldRemaining_, elapsedMilliseconds);
        if (!WarHeroAttacking(currentAttackPhase()) && capPointHoldRemaining_ <= 0) {
            capPointEffect->Deactivate(unit);
            // Without this, Approach could activate the effect again at once. AttackStarted lifts
            // the block.
            capPointCanActivate_ = false;
        }
    }

    // Comes last so that the phases see the cooldown and the capture-point state of this frame.
    RunPhases(unit, elapsedMilliseconds);
}

// Each rule overrides the ones before it: a power-up that is due comes first.
void WarHeroAttack::ChooseAttackType(const Unit& target) {
    // An ulmog that holds a capture point first selects the flamethrower and then the grenade, so
    // it gets the grenade.
    activeAttackType_ = ActiveAttackType::MachineGun;
    if (Damage::IsBuilding(target)) activeAttackType_ = ActiveAttackType::FlameThrower;
    if (HoldsCapturePoint(target)) activeAttackType_ = ActiveAttackType::FlameThrower;
    if (Damage::IsUlmog(target)) activeAttackType_ = ActiveAttackType::Grenade;
    // The limit is tested before the step is added, so the total can pass it: with a step of 20
    // and a limit of 50, a total of 40 still allows one more and ends at 60.
    if (currentPowerUpMultiplier_ < warHeroStat_->powerUpMaxMultiplier && powerUpCooldownRemaining_ <= 0)
        activeAttackType_ = ActiveAttackType::PowerUp;
}

void WarHeroAttack::Approach(Unit& unit, int64_t elapsedMilliseconds) {
    const MultipleAttackStatModifier& stats = Kits::MultipleAttackStatsOf(unit);
    const int32_t firstAttackDelay = stats.firstAttackDelayDuration;
    if (firstAttackDelay >= 1 && !firstAttackDelayComplete) {
        firstAttackElapsedMilliseconds = WrapAdd(firstAttackElapsedMilliseconds, elapsedMilliseconds);
        // The frame that completes the delay returns as well. With a delay of 250 and frames of
        // 100 ms, the third frame completes it and the fourth is the first to go further. A delay
        // of 0 skips this block.
        if (firstAttackElapsedMilliseconds >= firstAttackDelay) firstAttackDelayComplete = true;
        return;
    }

    Unit* target = currentTarget();
    if (!Kits::Alive(target)) {
        ScheduleTargetSearch(unit, 0);
        SetCurrentAttackPhase(AttackPhase::WaitingForTarget);
        return;
    }

    // Walking onto a point: the hero reaches it before it attacks.
    if (capPointEffect != nullptr && capPointEffect->active && !capPointEffect->inPosition) {
        const auto* infantry = dynamic_cast<const InfantryWalkMovement*>(unit.unitMovement);
        if (infantry != nullptr && infantry->approachingCapturePoint()) return;
    }

    // Has to come before the range test, because Index() picks the range of the chosen type. The
    // choice is made anew in each approach frame, so it can change as the cooldown runs out.
    ChooseAttackType(*target);

    // A power-up acts on the hero itself, so it starts at any distance, though a living target is
    // still needed to get this far.
    if (activeAttackType_ == ActiveAttackType::PowerUp ||
        TargetInRange(unit, *target, Kits::EntryOf(stats.attackRanges, Index()))) {
        // If the hero can't stop yet, nothing has been started and the next frame tries again.
        if (!Kits::MovementOf(unit).Stop(unit) && !attackWithoutStopping) return;
        AttackStarted(unit);
        SetCurrentAttackElapsedMilliseconds(elapsedMilliseconds);
        SetCurrentAttackPhase(AttackPhase::StartingAttack);
        return;
    }

    // Reached only when the target is out of range for the chosen type. The hero then turns to its
    // capture point, if it has one and is allowed to, and looks for another target.
    if (capPointEffect != nullptr && capPointCanActivate_ && !WarHeroInFoxhole(unit)) capPointEffect->Activate();
    if (!optionalTargetSearchScheduled) {
        optionalTargetSearchScheduled = true;
        ScheduleOptionalTargetSearch(unit, 0);
    }
}

void WarHeroAttack::AttackStarted(Unit& unit) {
    // A real attack refills the hold time and, if the effect is inactive, allows it to be
    // activated again. A power-up does neither, so it can't prolong the hold.
    if (capPointEffect != nullptr && activeAttackType_ != ActiveAttackType::PowerUp) {
        if (!capPointEffect->active) capPointCanActivate_ = true;
        capPointHoldRemaining_ = warHeroStat_->capPointHoldDuration;
    }
    AttackVisuals::Started(unit, Index(), currentTarget());
}

void WarHeroAttack::AttackLaunched(Unit& unit) {
    Unit* target = currentTarget();
    switch (activeAttackType_) {
        case ActiveAttackType::MachineGun:
        case ActiveAttackType::FlameThrower:
            if (unit.unitDamage == nullptr) throw InvalidOperationException("The war hero has no damage component.");
            unit.unitDamage->ApplyDamage(Index(), unit, target);
            break;
        case ActiveAttackType::Grenade:
            if (target == nullptr) throw InvalidOperationException("The war hero threw a grenade without a target.");
            // Computed once and stored, since the choice involves the random source and a second
            // call could give another point.
            lastGrenadePos_ = GrenadeAimPoint(unit, *target, warHeroStat_->grenadeOffsetRadius, Kits::RandomOf(unit));
            Kits::ContextOf(unit).Spawn<GrenadeFrameHandler>().Initialize(unit, lastGrenadePos_);
            break;
        case ActiveAttackType::PowerUp:
            PowerUp(unit);
            break;
    }
    AttackVisuals::HitTarget(unit, Index(), target);
}

void WarHeroAttack::PowerUp(Unit& unit) {
    if (warHeroStat_ == nullptr) throw InvalidOperationException("The war hero has no war hero record.");
    // The hero's own total serves only the limit test; the unit is given just the new step, not
    // the total. The cooldown restarts here at the launch, so a power-up interrupted before it
    // remains due.
    currentPowerUpMultiplier_ = WrapAdd(currentPowerUpMultiplier_, warHeroStat_->powerUpMultiplier);
    ++currentStarCount_;
    powerUpCooldownRemaining_ = warHeroStat_->powerUpCoodownDuration;
    unit.AddDamageMultiplier(warHeroStat_->powerUpMultiplier);
}

// Only the visual is ended. Cooldown, hold time and multiplier keep their values.
void WarHeroAttack::AttackInterrupted(Unit& unit) { AttackVisuals::Interrupted(unit, Index()); }

}  // namespace Quarrystone::Drovn::Game
