// The unit kits that change how a unit attacks, on real frames: the AT gunner's one grenade and
// its capture-point switch, the half-track firing on the move while its delivery is out, and
// the sniper's choice of the toughest troop in range.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "battle/units/capture_points/capture_point_unit_effect.h"
#include "battle/units/components/unit_damage.h"
#include "battle/units/kits/at_gunner.h"
#include "battle/units/kits/half_track.h"
#include "battle/units/kits/sniper.h"
#include "battle/units/projectile_factory.h"
#include "battle/units/projectiles/projectile.h"
#include "battle/units/projectiles/projectile_stat.h"
#include "battle/units/stats/unit_stats.h"
#include "battle/units/stats/unit_stats_modifier.h"
#include "battle/units/tests/support/attack_fixture.h"
#include "battle/view/projectile_visualizer_factory.h"
#include "lockstep/errors.h"
#include "rules/battle_ruleset.h"

using namespace Quarrystone;
using namespace Quarrystone::Drovn::Game;
using namespace Quarrystone::Drovn::Game::AttackTesting;

namespace {

// Every projectile fired, as it leaves.
class RecordingProjectiles final : public IProjectileVisualizerFactory {
public:
    // A copy of the projectile's values at launch, so the log stays valid after the projectile or
    // its target is gone. Equality covers all four fields, which lets a test compare a whole
    // sequence of shots at once.
    struct Shot {
        int32_t damageIndex;
        int64_t velocity;
        Unit* target;
        bool tracking;
        friend bool operator==(const Shot&, const Shot&) = default;
    };
    // Recording rides on the request for a visualizer, and null is returned because nothing needs
    // to be drawn.
    IProjectileVisualizer* CreateVisualizer(int32_t, Projectile& projectile) override {
        shots.push_back({projectile.damageIndex(), projectile.velocity(), projectile.targetUnit(),
                         projectile.trackTargetUnit()});
        return nullptr;
    }
    std::vector<Shot> shots;
};

// The ground the kit tests share: a battle, a log of the hits and a log of the projectiles. The
// derived arenas add their attack and fighter as members, which are set up after this constructor
// has run and can rely on both logs.
struct KitAttacksArena {
    AttackBattle battle;
    DamageLog* damage = nullptr;
    RecordingProjectiles projectiles;

    KitAttacksArena() {
        damage = &battle.Spawn<DamageLog>();
        battle.context.services.projectileVisualizerFactory = &projectiles;
    }
    Fighter& Attacker(const FighterSpec& spec, IUnitAttack& attack) { return battle.Make(spec, attack, *damage); }
    // Runs frames until done() holds; the number of frames run, or -1.
    template <class Done>
    int32_t RunUntil(Done done, int32_t limit = 300) {
        // The condition is checked after each frame and not before the first, so one that already
        // holds still costs a frame and returns 1.
        for (int32_t i = 1; i <= limit; ++i) {
            battle.Frames(1);
            if (done()) return i;
        }
        return -1;
    }
    // Far more than the largest health used here, 900000, so one call is enough.
    void Kill(Fighter& fighter) { fighter.life.TakeDamage(fighter.unit, 100000000); }
};

// ---- AT gunner ----------------------------------------------------------------------------

constexpr int32_t kRifleVelocity = 10000;
// Differs from the rifle's velocity, so a recorded shot shows which weapon fired it.
constexpr int32_t kGrenadeVelocity = 25000;

// Two attack records: the rifle reaches 5000 and hits 500 ms into a 1000 ms attack, the grenade
// reaches 4000 and hits 1000 ms into a 2000 ms one. The keys ending in 2 belong to the grenade,
// whose projectile velocity comes from its own stat.
FighterSpec ATGunner() {
    return FighterSpec()
        .Attack(AttackRecord::Multiple)
        .Stats({{"numberOfAttacks", {2}},
                {"attackRange", {5000}},
                {"attackRange2", {4000}},
                {"attackDuration", {1000}},
                {"durationUntilDamage", {500}},
                {"attackDuration2", {2000}},
                {"durationUntilDamage2", {1000}},
                {"grenadeProjectileVelocity", {kGrenadeVelocity}}})
        .Special<ATGunnerStat>();
}

struct ATGunnerArena : KitAttacksArena {
    // Declared before the gunner because Attacker takes it as an argument and members are set up
    // in this order.
    ATGunnerAttack& attack = battle.Spawn<ATGunnerAttack>();
    Fighter& gunner = Attacker(ATGunner(), attack);

    ATGunnerArena() { GiveProjectiles(gunner.unit, {{"projectileVelocity", {kRifleVelocity}}}); }
    // Frames until one more projectile leaves, counted from now, or -1 if none does within the
    // limit. Calling it right after a shot gives the gap between two shots.
    int32_t NextShot() {
        const std::size_t before = projectiles.shots.size();
        return RunUntil([&] { return projectiles.shots.size() > before; });
    }
};

TEST(ATGunnerAttack, RifleAtTroopsTheGrenadeAtTheFirstUlmogThenRifleAgain) {
    ATGunnerArena arena;
    Fighter& troop = arena.battle.Make(FighterSpec().Enemy().At(0, 3000));
    Fighter& ulmog = arena.battle.Make(FighterSpec().Enemy().At(0, 3500).Ulmog());
    arena.gunner.finder.target = &troop.unit;

    // Rifle: 10 frames to the damage moment (its start frame counted), 20 per attack.
    arena.NextShot();
    EXPECT_EQ(arena.NextShot(), 20);
    EXPECT_TRUE(arena.attack.hasGrenade);

    // The new target is in place before the old one dies, so the next search finds the ulmog.
    arena.gunner.finder.target = &ulmog.unit;
    arena.Kill(troop);
    // The number of frames is not checked here, because the gunner is changing target and weapon.
    arena.NextShot();
    EXPECT_FALSE(arena.attack.hasGrenade);
    EXPECT_TRUE(arena.attack.UseHeavyProjectile());
    // The grenade's attack lasts its own 2000 ms; the next shot is a rifle shot again.
    EXPECT_EQ(arena.NextShot(), 40 - 20 + 10);
    EXPECT_FALSE(arena.attack.UseHeavyProjectile());

    const std::vector<RecordingProjectiles::Shot> expected{
        {0, kRifleVelocity, &troop.unit, true},
        {0, kRifleVelocity, &troop.unit, true},
        {1, kGrenadeVelocity, &ulmog.unit, true},
        {0, kRifleVelocity, &ulmog.unit, true},
    };
    // The last entry is a rifle shot at the ulmog: with the grenade gone, the gunner fights ulmogs
    // with the rifle too.
    EXPECT_EQ(arena.projectiles.shots, expected);
}

TEST(ATGunnerAttack, TheGrenadeWaitsForAnUlmogWithinTheGrenadeRange) {
    ATGunnerArena arena;
    // Within the rifle's 5000 but beyond the grenade's 4000: the gunner holds its fire.
    Fighter& ulmog = arena.battle.Make(FighterSpec().Enemy().At(0, 4500).Ulmog());
    arena.gunner.finder.target = &ulmog.unit;
    // 60 frames are 3000 ms, time for three rifle attacks, so an empty log shows that the rifle
    // does not step in for the grenade.
    arena.battle.Frames(60);
    EXPECT_TRUE(arena.projectiles.shots.empty());
    EXPECT_EQ(arena.attack.activeAttackType, ATGunnerAttack::ActiveAttackType::Grenade);
    EXPECT_EQ(arena.attack.currentAttackPhase(), AttackPhase::ApproachingTarget);
}

TEST(ATGunnerAttack, AnInterruptedGrenadeAttackKeepsTheGrenade) {
    ATGunnerArena arena;
    Fighter& ulmog = arena.battle.Make(FighterSpec().Enemy().At(0, 3000).Ulmog());
    arena.gunner.finder.target = &ulmog.unit;
    // Stops in the wind-up, after the attack has begun and before the grenade leaves, which is
    // where an early loss of the grenade would show.
    arena.RunUntil([&] { return arena.attack.currentAttackPhase() == AttackPhase::StartingAttack; });
    arena.attack.InterruptAttacks(arena.gunner.unit);
    EXPECT_TRUE(arena.attack.hasGrenade);
    // A positive count means that a shot was fired at all, since RunUntil answers -1 otherwise.
    EXPECT_EQ(arena.NextShot() > 0, true);
    ASSERT_EQ(arena.projectiles.shots.size(), 1u);
    EXPECT_EQ(arena.projectiles.shots[0].damageIndex, 1);
}

TEST(ATGunnerAttack, HoldsCapturePointsOnlyOnceTheGrenadeIsGone) {
    ATGunnerArena arena;
    auto& capturePoint = arena.battle.Spawn<CapturePointUnitEffect>();
    arena.gunner.unit.AddIntrinsicEffect(capturePoint);
    Fighter& ulmog = arena.battle.Make(FighterSpec().Enemy().At(0, 3000).Ulmog());
    arena.gunner.finder.target = &ulmog.unit;

    arena.battle.Frames(1);
    EXPECT_FALSE(capturePoint.active);
    arena.NextShot();
    EXPECT_FALSE(arena.attack.hasGrenade);
    // The switch is read one frame after the grenade has left, giving the attack a frame to update
    // the effect.
    arena.battle.Frames(1);
    EXPECT_TRUE(capturePoint.active);
}

TEST(ATGunnerAttack, WithoutTheAttackRecordOfTheGrenadeTheRuleIsRefused) {
    KitAttacksArena arena;
    auto& attack = arena.battle.Spawn<ATGunnerAttack>();
    // The grenade's stats are still listed, but with one attack there is no second record to read.
    // The fighter can be made; the exception comes out of the frames, once an ulmog calls for the
    // grenade.
    const FighterSpec oneAttack = ATGunner().Stat("numberOfAttacks", 1);
    Fighter& gunner = arena.Attacker(oneAttack, attack);
    GiveProjectiles(gunner.unit, {{"projectileVelocity", {kRifleVelocity}}});
    Fighter& ulmog = arena.battle.Make(FighterSpec().Enemy().At(0, 3000).Ulmog());
    gunner.finder.target = &ulmog.unit;
    EXPECT_THROW(arena.battle.Frames(3), IndexOutOfRangeException);
}

TEST(ATGunnerAttack, NeedsItsRecord) {
    KitAttacksArena arena;
    auto& attack = arena.battle.Spawn<ATGunnerAttack>();
    // The spec has no ATGunnerStat, and making the fighter already throws, before a frame runs.
    EXPECT_THROW(arena.Attacker(FighterSpec().Attack(AttackRecord::Multiple).Stat("numberOfAttacks", 2), attack),
                 InvalidOperationException);
}

// ---- Half-track ---------------------------------------------------------------------------

class ScriptedDelivery final : public ITroopDelivery {
public:
    DeliveryStatus currentDeliveryStatus() const override { return status; }
    // Public so that a test can move the delivery to another stage at will; it starts out
    // traveling.
    DeliveryStatus status = DeliveryStatus::Traveling;
};

struct HalfTrackArena : KitAttacksArena {
    HalfTrackAttack& attack = battle.Spawn<HalfTrackAttack>();
    Fighter& halfTrack = Attacker(FighterSpec().Stat("attackRange", 1000), attack);
    ScriptedDelivery delivery;

    HalfTrackArena() {
        // The attack gets a plain pointer to a member of this arena. A test can therefore see
        // whether the attack keeps it or sets it to null.
        attack.deliveryEffect = &delivery;
        // The movement refuses to stop, so an attack that starts in this state was started on the
        // move.
        halfTrack.movement.stopAnswer = false;
        battle.Frames(1);
    }
};

TEST(HalfTrackAttack, OutOnADeliveryItNeitherTurnsNorStopsAndFiresOnTheMove) {
    // Both stages count as being out, and each gets an arena of its own so that hits and stops
    // start from zero.
    for (DeliveryStatus status : {DeliveryStatus::Traveling, DeliveryStatus::InProgress}) {
        HalfTrackArena arena;
        arena.delivery.status = status;
        Fighter& near = arena.battle.Make(FighterSpec().Enemy().At(0, 800));
        // A frame passes before the target is handed over, so that the new enemy is in play.
        arena.battle.Frames(1);
        arena.attack.TargetFound(arena.halfTrack.unit, 0, &near.unit);
        arena.battle.Frames(1);
        EXPECT_TRUE(arena.halfTrack.movement.approached.empty());
        // Not one stop was asked for, yet the attack begins: the half-track does not wait for the
        // movement here.
        EXPECT_EQ(arena.halfTrack.movement.stops, 0);
        EXPECT_EQ(arena.attack.currentAttackPhase(), AttackPhase::StartingAttack);
        EXPECT_EQ(arena.attack.deliveryEffect, &arena.delivery);
        arena.battle.Frames(10);
        ASSERT_EQ(arena.damage->hits.size(), 1u);
        EXPECT_EQ(arena.damage->hits[0].to, &near.unit);
    }
}

TEST(HalfTrackAttack, OutOnADeliveryATargetOutOfRangeIsNotApproached) {
    HalfTrackArena arena;
    Fighter& far = arena.battle.Make(FighterSpec().Enemy().At(0, 5000));
    arena.halfTrack.finder.target = &far.unit;
    arena.battle.Frames(1);
    // The target at 5000 is far beyond the range of 1000. It is kept and the phase stays at
    // approaching, but the movement gets no order to go there.
    arena.attack.OptionalTargetFound(arena.halfTrack.unit, 0, &far.unit);
    arena.battle.Frames(20);
    EXPECT_TRUE(arena.halfTrack.movement.approached.empty());
    EXPECT_EQ(arena.attack.currentAttackPhase(), AttackPhase::ApproachingTarget);
    EXPECT_EQ(arena.attack.currentTarget(), &far.unit);
}

TEST(HalfTrackAttack, ReturningItDropsTheDeliveryAndFightsAsAMeleeUnit) {
    HalfTrackArena arena;
    arena.delivery.status = DeliveryStatus::Returning;
    Fighter& far = arena.battle.Make(FighterSpec().Enemy().At(0, 5000));
    arena.battle.Frames(1);
    arena.attack.TargetFound(arena.halfTrack.unit, 0, &far.unit);
    // The pointer is dropped during TargetFound itself, and the same call already sends the unit
    // toward its target.
    EXPECT_EQ(arena.attack.deliveryEffect, nullptr);
    ASSERT_FALSE(arena.halfTrack.movement.approached.empty());
    EXPECT_EQ(arena.halfTrack.movement.approached.back(), &far.unit);

    // In range it waits for the movement to stop before it strikes.
    Fighter& near = arena.battle.Make(FighterSpec().Enemy().At(0, 800));
    // With the far target dead, the search is free to bring in the near one.
    arena.Kill(far);
    arena.halfTrack.finder.target = &near.unit;
    arena.battle.Frames(10);
    EXPECT_EQ(arena.attack.currentAttackPhase(), AttackPhase::ApproachingTarget);
    // The attack did ask for a stop and was refused, so it is the movement that holds it back.
    // Once the answer turns to true, a single frame is enough to start the attack.
    EXPECT_GT(arena.halfTrack.movement.stops, 0);
    arena.halfTrack.movement.stopAnswer = true;
    arena.battle.Frames(1);
    EXPECT_EQ(arena.attack.currentAttackPhase(), AttackPhase::StartingAttack);
}

TEST(HalfTrackAttack, AUnitThatDoesNotAvoidApproachesWhateverItsDelivery) {
    HalfTrackArena arena;
    Fighter& far = arena.battle.Make(FighterSpec().Enemy().At(0, 5000));
    arena.battle.Frames(1);
    // The delivery is still traveling, which would hold the unit back with avoidance on. Turned
    // off, the approach goes through and the delivery pointer is kept.
    arena.halfTrack.unit.doAvoidance = false;
    arena.attack.TryToApproachTarget(arena.halfTrack.unit, &far.unit);
    ASSERT_EQ(arena.halfTrack.movement.approached.size(), 1u);
    EXPECT_EQ(arena.attack.deliveryEffect, &arena.delivery);
}

TEST(HalfTrackAttack, IgnoresNewTargetsWhileAttacking) {
    HalfTrackArena arena;
    Fighter& near = arena.battle.Make(FighterSpec().Enemy().At(0, 800));
    // About 943 away and so within the range of 1000, which means it is turned down because an
    // attack is running and not because of its distance.
    Fighter& other = arena.battle.Make(FighterSpec().Enemy().At(500, 800));
    arena.battle.Frames(1);
    arena.attack.TargetFound(arena.halfTrack.unit, 0, &near.unit);
    arena.battle.Frames(1);
    ASSERT_EQ(arena.attack.currentAttackPhase(), AttackPhase::StartingAttack);
    arena.attack.TargetFound(arena.halfTrack.unit, 0, &other.unit);
    EXPECT_EQ(arena.attack.currentTarget(), &near.unit);
}

// ---- Sniper -------------------------------------------------------------------------------

FighterSpec Sniper() {
    return FighterSpec()
        .Stats({{"attackRange", {6000}}, {"retreatStopDistance", {2000}}, {"capturePointDefenseMin", {300}}})
        .Special<SniperStat>();
}

struct SniperArena : KitAttacksArena {
    SniperAttack& attack = battle.Spawn<SniperAttack>();
    Fighter& sniper = Attacker(Sniper(), attack);

    SniperArena() { GiveProjectiles(sniper.unit, {{"projectileVelocity", {kRifleVelocity}}}); }
    // Runs a frame first so that units just made can be found, then asks for the choice directly.
    // The proposed unit is the one to beat and comes back if no other is better.
    Unit* Choose(Fighter& proposed) {
        battle.Frames(1);
        return attack.FindHighestMaxHealthInfantryUnit(sniper.unit, proposed.unit);
    }
};

TEST(SniperAttack, ChoosesTheTroopWithTheLargestMaximumHealthInRange) {
    SniperArena arena;
    Fighter& weak = arena.battle.Make(FighterSpec().Enemy().At(0, 3000).Health(100000));
    // About 4123 away, inside the range of 6000. The building, the ulmog, the distant enemy and
    // the ally all have more health, so each would win if its filter were missing.
    Fighter& tough = arena.battle.Make(FighterSpec().Enemy().At(1000, 4000).Health(300000));
    arena.battle.Make(FighterSpec().Enemy().At(0, 2000).Health(900000).Building());
    arena.battle.Make(FighterSpec().Enemy().At(-1000, 2000).Health(900000).Ulmog());
    arena.battle.Make(FighterSpec().Enemy().At(0, 9000).Health(800000));  // out of range
    arena.battle.Make(FighterSpec().At(500, 1000).Health(800000));        // an ally
    EXPECT_EQ(arena.Choose(weak), &tough.unit);

    // The base answer goes through the same choice.
    arena.attack.TargetFound(arena.sniper.unit, 0, &weak.unit);
    EXPECT_EQ(arena.attack.currentTarget(), &tough.unit);
    // Without a proposed target there is nothing to compare, and the current target is cleared.
    arena.attack.OptionalTargetFound(arena.sniper.unit, 0, nullptr);
    EXPECT_EQ(arena.attack.currentTarget(), nullptr);
}

TEST(SniperAttack, AmongEqualsTheProposedTargetStays) {
    SniperArena arena;
    Fighter& first = arena.battle.Make(FighterSpec().Enemy().At(0, 3000).Health(200000));
    Fighter& second = arena.battle.Make(FighterSpec().Enemy().At(1000, 3000).Health(200000));
    // Asked both ways round, so neither the order of creation nor the shorter distance can decide
    // a tie.
    EXPECT_EQ(arena.Choose(second), &second.unit);
    EXPECT_EQ(arena.Choose(first), &first.unit);
}

TEST(SniperAttack, AProposedUlmogStaysUnlessATroopHasMoreMaximumHealth) {
    struct Case {
        int64_t troopHealth;
        bool troopChosen;
    };
    // Equal health at 500000 keeps the ulmog, so a troop needs strictly more. A proposed ulmog can
    // stay, though one that was not proposed is passed over.
    for (const Case& c : {Case{400000, false}, Case{500000, false}, Case{600000, true}}) {
        SniperArena arena;
        Fighter& ulmog = arena.battle.Make(FighterSpec().Enemy().At(0, 3000).Health(500000).Ulmog());
        Fighter& troop = arena.battle.Make(FighterSpec().Enemy().At(1000, 4000).Health(c.troopHealth));
        EXPECT_EQ(arena.Choose(ulmog), c.troopChosen ? &troop.unit : &ulmog.unit) << c.troopHealth;
    }
}

TEST(SniperAttack, AlwaysStopsToShootAndKeepsShootingWithNoEnemyClose) {
    SniperArena arena;
    Fighter& target = arena.battle.Make(FighterSpec().Enemy().At(0, 5000));
    arena.sniper.finder.target = &target.unit;
    // The target is in range at 5000 but the movement will not stop, so no shot may leave. Once it
    // does stop, 60 frames bring three shots.
    arena.sniper.movement.stopAnswer = false;
    arena.battle.Frames(20);
    EXPECT_TRUE(arena.projectiles.shots.empty());
    arena.sniper.movement.stopAnswer = true;
    arena.battle.Frames(60);
    EXPECT_EQ(arena.projectiles.shots.size(), 3u);
}

TEST(SniperAttack, HoldingACapturePointItNeverFallsBack) {
    SniperArena arena;
    auto& capturePoint = arena.battle.Spawn<CapturePointUnitEffect>();
    arena.sniper.unit.AddIntrinsicEffect(capturePoint);
    // The enemy at 1500 is closer than the retreatStopDistance of 2000. Holding the point, the
    // sniper still fires three times in 60 frames, as many as with its enemy far off.
    capturePoint.occupyingPoint = true;
    Fighter& close = arena.battle.Make(FighterSpec().Enemy().At(0, 1500));
    arena.sniper.finder.target = &close.unit;
    arena.battle.Frames(60);
    EXPECT_EQ(arena.projectiles.shots.size(), 3u);
}

TEST(SniperAttack, NeedsItsRecord) {
    KitAttacksArena arena;
    auto& attack = arena.battle.Spawn<SniperAttack>();
    // A spec without SniperStat is refused as the fighter is made.
    EXPECT_THROW(arena.Attacker(FighterSpec(), attack), InvalidOperationException);
}

}  // namespace
