// The concrete attacks on real frames: melee, continuous, none, the projectile attacks, the
// multiple (line and ranged, with bursts) and the melee-and-ranged attack.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "battle/units/attacks/attack_stat.h"
#include "battle/units/attacks/continuous_attack.h"
#include "battle/units/attacks/melee_and_ranged_attack.h"
#include "battle/units/attacks/melee_attack.h"
#include "battle/units/attacks/multiple_attack.h"
#include "battle/units/attacks/no_attack.h"
#include "battle/units/attacks/projectile_attack.h"
#include "battle/units/components/unit_damage.h"
#include "battle/units/projectile_factory.h"
#include "battle/units/projectiles/projectile.h"
#include "battle/units/projectiles/projectile_stat.h"
#include "battle/units/stats/unit_stats.h"
#include "battle/units/stats/unit_stats_modifier.h"
#include "battle/units/targeting/target_search_stat.h"
#include "battle/units/tests/support/attack_fixture.h"
#include "rules/battle_ruleset.h"

using namespace Quarrystone;
using namespace Quarrystone::Drovn::Game;
using namespace Quarrystone::Drovn::Game::AttackTesting;

namespace {

// Only Stats is filled in and the rule's other fields keep their defaults, so a record built from
// it can draw on nothing but the keys a test passes.
Drovn::SharedDataDefinitions::UnitRule AttackConcreteRuleWith(RuleStats stats) {
    Drovn::SharedDataDefinitions::UnitRule rule;
    rule.Stats = std::move(stats);
    return rule;
}

// Replaces the unit's attack records by a continuous one read from stats.
void AttackConcreteGiveContinuousStat(Unit& unit, RuleStats stats) {
    const auto rule = AttackConcreteRuleWith(std::move(stats));
    auto record = std::make_shared<ContinuousAttackStat>(rule, *unit.unitStatsModifier->unitStats);
    // The record and its modifier are exchanged together. A modifier of the old kind beside the
    // new record would leave the attack with figures that don't belong to the continuous attack
    // under test.
    unit.unitStatsModifier->unitStats->attackStat = record;
    unit.unitStatsModifier->attackStat = std::make_shared<ContinuousAttackStatModifier>(*record);
}

// One battle with one damage log for all attackers made through it. The tests read hits from
// damage and launches from Projectiles(), and they express times as differences between values of
// battle.frame().
struct AttackConcreteArena {
    AttackBattle battle;
    DamageLog* damage = nullptr;

    // The log has to exist before the first call of Attacker, which dereferences the pointer. The
    // battle is the member declared first, so it is already built here.
    AttackConcreteArena() { damage = &battle.Spawn<DamageLog>(); }
    Fighter& Attacker(const FighterSpec& spec, IUnitAttack& attack) { return battle.Make(spec, attack, *damage); }
    Fighter& Enemy(int64_t x, int64_t y) { return battle.Make(FighterSpec().Enemy().At(x, y)); }
    // The frame numbers after each of count frames at which phase() first equals phase.
    template <class Phase>
    int64_t RunUntil(Phase phase, int32_t limit = 200) {
        // The frame runs before the condition is asked. A condition that is true already at the
        // call is therefore noticed one frame later, and two calls in a row can't return the same
        // frame number.
        for (int32_t i = 0; i < limit; ++i) {
            battle.Frames(1);
            if (phase()) return battle.frame();
        }
        // Running out of frames is not a test failure in itself. Callers that ignore the result
        // carry on with the battle limit frames further on, and their later expectations have to
        // notice it.
        return -1;
    }
    // A running total of launches, not the number of shots in flight. Tests that want the shots of
    // one frame take the difference of two readings.
    int64_t Projectiles() const { return battle.context.services.projectileFactory->spawnedProjectiles(); }
};

// ---- Melee ------------------------------------------------------------------------------

TEST(MeleeAttack, StrikesTheTargetAtTheDamageMomentOfEveryAttack) {
    AttackConcreteArena arena;
    auto& attack = arena.battle.Spawn<MeleeAttack>();
    Fighter& knight = arena.Attacker(FighterSpec(), attack);
    Fighter& enemy = arena.Enemy(0, 600);
    knight.finder.target = &enemy.unit;
    const int64_t start = arena.RunUntil([&] { return attack.currentAttackPhase() == AttackPhase::StartingAttack; });
    // A frame is 50 ms and the starting frame counts as the first, so 500 ms are full after ten
    // frames, in F+9. Thirty frames end just after the second hit in F+29; a third would come in
    // F+49.
    arena.battle.Frames(30);
    // 500 ms to the damage, 1000 ms in all: hits in F+9 and, after the next start in F+20, F+29.
    ASSERT_GE(arena.damage->hits.size(), 2u);
    EXPECT_EQ(arena.damage->hits[0].frame - start, 9);
    EXPECT_EQ(arena.damage->hits[1].frame - start, 29);
    EXPECT_EQ(arena.damage->hits[0].to, &enemy.unit);
    EXPECT_EQ(arena.damage->hits[0].index, 0);
}

TEST(MeleeAttack, WaitsForTheUnitToStopEvenWhenTheRecordSaysAttackWhileMoving) {
    AttackConcreteArena arena;
    auto& attack = arena.battle.Spawn<MeleeAttack>();
    Fighter& knight = arena.Attacker(FighterSpec().Stat("attackWithoutStopping", 1), attack);
    Fighter& enemy = arena.Enemy(0, 600);
    knight.finder.target = &enemy.unit;
    // While the movement refuses to stop, the attack can't leave its approach. The count of stops
    // below shows that it keeps asking instead of asking once, with some room for frames spent
    // before the first request.
    knight.movement.stopAnswer = false;
    arena.battle.Frames(10);
    EXPECT_EQ(attack.currentAttackPhase(), AttackPhase::ApproachingTarget);
    EXPECT_GT(knight.movement.stops, 5);
    knight.movement.stopAnswer = true;
    arena.battle.Frames(1);
    // One frame after the unit can stand still the attack starts, so the refusals cost no extra
    // waiting time.
    EXPECT_EQ(attack.currentAttackPhase(), AttackPhase::StartingAttack);
}

// ---- Continuous ---------------------------------------------------------------------------

struct Flamer {
    // The order of these members matters: attack is spawned in arena's battle by its initializer,
    // and unit and enemy are then made from both. Moving arena or attack down would use them
    // before they are constructed.
    AttackConcreteArena arena;
    ContinuousAttack& attack = arena.battle.Spawn<ContinuousAttack>();
    Fighter& unit;
    Fighter& enemy;

    Flamer()
        : unit(arena.Attacker(FighterSpec(), attack)), enemy(arena.Enemy(0, 600)) {
        // The fighter is made with the fixture's ordinary record, so the continuous one must be in
        // place before the first frame runs. The enemy at 600 is within the attack range of 1000,
        // and the break range of 1500 leaves a band in which a running engagement goes on.
        AttackConcreteGiveContinuousStat(unit.unit, {{"attackRange", {1000}},
                                       {"attackDuration", {500}},
                                       {"durationUntilDamage", {300}},
                                       {"attackBreakRange", {1500}}});
        unit.finder.target = &enemy.unit;
    }
};

TEST(ContinuousAttack, FirstHitAfterTheDelayThenOneEveryInterval) {
    Flamer f;
    const int64_t start =
        f.arena.RunUntil([&] { return f.attack.currentAttackPhase() == AttackPhase::StartingAttack; });
    f.arena.battle.Frames(30);
    std::vector<int64_t> offsets;
    for (int64_t frame : f.arena.damage->Frames()) offsets.push_back(frame - start);
    // The delay of 300 ms is six frames with the starting one included, hence F+5. After that 500
    // ms are ten frames, giving F+15 and F+25; the next hit, in F+35, lies outside the 30 frames.
    EXPECT_EQ(offsets, (std::vector<int64_t>{5, 15, 25}));
    // The phase stays at FinishingAttack between hits. A continuous attack does not return to the
    // approach after a hit, unlike the attacks that start anew for each one.
    EXPECT_EQ(f.attack.currentAttackPhase(), AttackPhase::FinishingAttack);
}

TEST(ContinuousAttack, TargetBeyondTheBreakRangeEndsTheEngagementWithAnOptionalSearch) {
    Flamer f;
    f.arena.RunUntil([&] { return !f.arena.damage->hits.empty(); });
    ASSERT_EQ(f.attack.currentAttackPhase(), AttackPhase::FinishingAttack);
    // Taken after the first hit, so that the search that found the enemy is not counted and the
    // difference below belongs to the end of the engagement.
    const size_t searches = f.unit.finder.searchedIndices.size();
    f.enemy.unit.Position = {0, 1800};  // beyond 1500
    f.arena.battle.Frames(1);
    EXPECT_EQ(f.attack.currentAttackPhase(), AttackPhase::ApproachingTarget);
    EXPECT_EQ(f.unit.finder.searchedIndices.size(), searches + 1);
    // The elapsed time is cleared with the engagement, so none of the time already spent on this
    // target is carried over into the next one.
    EXPECT_EQ(f.attack.currentTickElapsedMilliseconds(), 0);
}

TEST(ContinuousAttack, TargetBetweenAttackAndBreakRangeKeepsBeingHit) {
    Flamer f;
    f.arena.RunUntil([&] { return !f.arena.damage->hits.empty(); });
    f.enemy.unit.Position = {0, 1400};  // out of attack range, within the break range
    f.arena.battle.Frames(20);
    // The first hit was in F+5 and 20 more frames reach F+25, which adds the hits of F+15 and
    // F+25. A distance of 1400 would be too far to begin an attack but doesn't interrupt one.
    EXPECT_EQ(f.arena.damage->hits.size(), 3u);
    EXPECT_EQ(f.attack.currentAttackPhase(), AttackPhase::FinishingAttack);
}

TEST(ContinuousAttack, DeadTargetOrAMovingUnitEndsWithARequiredSearch) {
    // Both ways of ending share the expectations; the streamed value tells them apart in a failure
    // message, true for the dead target and false for the unit that can't stand still.
    for (bool kill : {true, false}) {
        Flamer f;
        f.arena.RunUntil([&] { return !f.arena.damage->hits.empty(); });
        if (kill)
            f.enemy.life.TakeDamage(f.enemy.unit, 10000000);
        else
            f.unit.movement.stopAnswer = false;
        // The finder is emptied before the frame runs, so the null target below shows that the
        // attack took over the answer of a new search and did not keep its old enemy.
        f.unit.finder.target = nullptr;
        f.arena.battle.Frames(1);
        EXPECT_EQ(f.attack.currentAttackPhase(), AttackPhase::ApproachingTarget) << kill;
        EXPECT_EQ(f.attack.currentTarget(), nullptr) << kill;  // the required search answered none
    }
}

// ---- None ---------------------------------------------------------------------------------

TEST(NoAttack, AlwaysReportsANonFightingUnit) {
    AttackConcreteArena arena;
    auto& attack = arena.battle.Spawn<NoAttack>();
    Fighter& idle = arena.Attacker(FighterSpec(), attack);
    Fighter& enemy = arena.Enemy(0, 600);
    idle.finder.target = &enemy.unit;
    // The target is handed over directly as well as offered by the finder, so both ways of getting
    // one are covered, and neither may leave a trace in the phase, the target or the damage log.
    attack.TargetFound(idle.unit, 0, &enemy.unit);
    arena.battle.Frames(30);
    attack.InterruptAttacks(idle.unit);
    EXPECT_EQ(attack.currentAttackPhase(), AttackPhase::ApproachingTarget);
    EXPECT_EQ(attack.currentTarget(), nullptr);
    EXPECT_TRUE(idle.finder.searchedIndices.empty());
    EXPECT_TRUE(arena.damage->hits.empty());
    // The retreating state is the one thing this attack does keep, although it never fights.
    attack.SetRetreating(true);
    EXPECT_TRUE(attack.retreating());
}

// ---- Projectile attacks -------------------------------------------------------------------

TEST(ProjectileAttack, FiresATrackingShotAtTheDamageMomentThatHitsLater) {
    AttackConcreteArena arena;
    auto& attack = arena.battle.Spawn<ProjectileAttack>();
    Fighter& archer = arena.Attacker(FighterSpec().Stat("attackRange", 5000), attack);
    GiveProjectiles(archer.unit, {{"projectileVelocity", {10000}}});
    Fighter& enemy = arena.Enemy(0, 3000);
    archer.finder.target = &enemy.unit;
    const int64_t start = arena.RunUntil([&] { return attack.currentAttackPhase() == AttackPhase::StartingAttack; });
    const int64_t launch = arena.RunUntil([&] { return arena.Projectiles() == 1; });
    // The shot leaves at the same moment at which a melee attack would strike: 500 ms, the
    // starting frame included, is F+9. The damage itself waits for the flight, so the log must
    // still be empty here.
    EXPECT_EQ(launch - start, 9);
    EXPECT_TRUE(arena.damage->hits.empty());
    arena.battle.Frames(6);  // 3000 at 500 a frame
    ASSERT_EQ(arena.damage->hits.size(), 1u);
    EXPECT_EQ(arena.damage->hits[0].frame - launch, 6);
}

TEST(ProjectileAttack, CopiesAttackWithoutStoppingFromTheRecord) {
    AttackConcreteArena arena;
    auto& attack = arena.battle.Spawn<ProjectileAttack>();
    Fighter& archer = arena.Attacker(FighterSpec().Stat("attackWithoutStopping", 1), attack);
    GiveProjectiles(archer.unit, {{"projectileVelocity", {10000}}});
    Fighter& enemy = arena.Enemy(0, 600);
    archer.finder.target = &enemy.unit;
    // The same refusal that holds a melee attack in its approach. Here the record's
    // attackWithoutStopping is honoured, so the attack starts although the unit never stops.
    archer.movement.stopAnswer = false;
    arena.battle.Frames(2);
    EXPECT_EQ(attack.currentAttackPhase(), AttackPhase::StartingAttack);
}

TEST(ProjectileAttack, NonTrackingShotScattersWithTheOffsetRadius) {
    for (int32_t offset : {0, 400}) {
        AttackConcreteArena arena;
        auto& attack = arena.battle.Spawn<NonTrackingProjectileAttack>();
        Fighter& mortar = arena.Attacker(FighterSpec().Stat("attackRange", 5000), attack);
        GiveProjectiles(mortar.unit, {{"projectileVelocity", {10000}}, {"projectileOffsetRadius", {offset}}});
        Fighter& enemy = arena.battle.Make(FighterSpec().Enemy().At(0, 3000).Radius(500));
        mortar.finder.target = &enemy.unit;
        // The generator's state is compared instead of the impact point. Without an offset radius
        // the launch must draw no number, since an extra draw would shift all later random results
        // of a lockstep battle. Nothing else in this battle may draw between the two readings, or
        // the case of 0 fails.
        const auto before = arena.battle.context.services.randomSystem->peek_state();
        arena.RunUntil([&] { return arena.Projectiles() == 1; });
        const auto after = arena.battle.context.services.randomSystem->peek_state();
        if (offset == 0) {
            EXPECT_EQ(before, after);
        } else {
            EXPECT_NE(before, after);
        }
    }
}

TEST(ProjectileAttack, MinimumRangeDropsATargetThatCameTooClose) {
    AttackConcreteArena arena;
    auto& attack = arena.battle.Spawn<MinRangeProjectileAttack>();
    Fighter& howitzer = arena.Attacker(FighterSpec().Stat("attackRange", 8000).Stat("firstAttackDelayDuration", 400), attack);
    GiveProjectiles(howitzer.unit, {{"projectileVelocity", {10000}}});
    // A priority-minimum search record with a minimum radius of 2000.
    const auto rule = AttackConcreteRuleWith({{"targetSearchRadius", {10000}}, {"prioritySearchRadius", {10000}},
                                {"minimumSearchRadius", {2000}}, {"canAttackFlying", {0}}});
    // The two radii and canAttackFlying are required by the constructor, while minimumSearchRadius
    // would fall back to 0, and then no target could be too near.
    auto search = std::make_shared<PriorityMinimumSearchStat>(rule, *howitzer.unit.unitStatsModifier->unitStats);
    // Only the modifier is exchanged, and the unit's own search record stays as it was. The
    // minimum range under test therefore has to be read through the modifier.
    howitzer.unit.unitStatsModifier->targetSearchStat = std::make_shared<PriorityMinimumSearchStatModifier>(*search);
    // Inside the minimum radius of 2000 but well within the attack range of 8000, so only the
    // minimum can rule this enemy out.
    Fighter& enemy = arena.Enemy(0, 1500);
    howitzer.finder.target = &enemy.unit;
    arena.battle.Frames(2);  // searched, then dropped during the first-attack delay
    EXPECT_EQ(attack.currentAttackPhase(), AttackPhase::ApproachingTarget);
    EXPECT_EQ(howitzer.finder.searchedIndices.size(), 2u);
    enemy.unit.Position = {0, 4000};
    // The delay of 400 ms is eight frames and the 500 ms to the damage are ten more, so 25 frames
    // are enough for one shot even if no delay had run yet.
    arena.battle.Frames(25);  // the rest of the delay, then the first shot
    EXPECT_GE(arena.Projectiles(), 1);
}

// ---- Multiple attacks ---------------------------------------------------------------------

RuleStats AttackConcreteTwoGuns(int32_t untilDamage, int32_t duration) {
    // The keys count guns from 1, the attack counts them from 0: X1 and Y1 place gun 0 at -1000,
    // X2 and Y2 place gun 1 at 1000, both relative to the unit.
    return {{"numberOfAttacks", {2}},           {"attackRange", {3000}},
            {"attackDuration", {duration}},     {"durationUntilDamage", {untilDamage}},
            {"attackPositionOffsetsX1", {-1000}}, {"attackPositionOffsetsY1", {0}},
            {"attackPositionOffsetsX2", {1000}},  {"attackPositionOffsetsY2", {0}},
            {"multiAttackOneTarget", {0}}};
}

TEST(MultipleLineAttacks, SingleShotTimingPerAttacker) {
    AttackConcreteArena arena;
    auto& attack = arena.battle.Spawn<MultipleLineAttacks>();
    Fighter& tower = arena.Attacker(FighterSpec().Attack(AttackRecord::Multiple).Stats(AttackConcreteTwoGuns(300, 1000)), attack);
    Fighter& enemy = arena.Enemy(0, 2000);
    tower.finder.target = &enemy.unit;
    const int64_t start = arena.RunUntil([&] { return attack.GetAttackPhase(0) == AttackPhase::StartingAttack; });
    // The phase and target of the attack as a whole stay at their idle values, because each gun
    // has its own. Code that asks the common accessors about such a unit sees no fight.
    EXPECT_EQ(attack.currentAttackPhase(), AttackPhase::ApproachingTarget);
    EXPECT_EQ(attack.currentTarget(), nullptr);
    EXPECT_EQ(attack.GetCurrentAttackTarget(1), &enemy.unit);
    const int64_t back = arena.RunUntil([&] { return attack.GetAttackPhase(0) == AttackPhase::ApproachingTarget; });
    const int64_t again = arena.RunUntil([&] { return attack.GetAttackPhase(0) == AttackPhase::StartingAttack; });
    arena.battle.Frames(1);
    // Both guns hit each time, with their own damage entries.
    EXPECT_EQ(arena.damage->Indices(), (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(arena.damage->hits[0].frame - start, 5);
    // 1000 ms are twenty frames with the starting one included, so the gun is back in its approach
    // in F+19 and starts again in F+20. The next hits would come in F+25, after the last frame run
    // here.
    EXPECT_EQ(back - start, 19);
    EXPECT_EQ(again - start, 20);
}

TEST(MultipleLineAttacks, RangeIsMeasuredFromEachGun) {
    AttackConcreteArena arena;
    auto& attack = arena.battle.Spawn<MultipleLineAttacks>();
    Fighter& tower = arena.Attacker(FighterSpec().Attack(AttackRecord::Multiple).Stats(AttackConcreteTwoGuns(300, 1000)), attack);
    Fighter& enemy = arena.Enemy(3500, 0);  // 4500 from gun 0, 2500 from gun 1
    tower.finder.target = &enemy.unit;
    arena.battle.Frames(10);
    // Measured from the unit's centre the enemy would be 3500 away and out of the range of 3000
    // for both guns, so the hit of gun 1 proves that its own position is used.
    EXPECT_EQ(arena.damage->Indices(), (std::vector<int32_t>{1}));
    EXPECT_EQ(attack.GetAttackPhase(0), AttackPhase::ApproachingTarget);  // searching again and again
}

TEST(MultipleLineAttacks, GunsRefuseATargetAnotherGunHolds) {
    AttackConcreteArena arena;
    auto& attack = arena.battle.Spawn<MultipleLineAttacks>();
    Fighter& tower = arena.Attacker(FighterSpec().Attack(AttackRecord::Multiple).Stats(AttackConcreteTwoGuns(300, 1000)), attack);
    Fighter& enemy = arena.Enemy(0, 2000);
    Fighter& other = arena.Enemy(0, 2500);
    EXPECT_TRUE(attack.VerifyTargetObject(enemy.unit));
    // Gun 1 receives the enemy without a search or a frame in between. From then on the check
    // refuses it, while an enemy that no gun holds still passes.
    attack.TargetFound(tower.unit, 1, &enemy.unit);
    EXPECT_FALSE(attack.VerifyTargetObject(enemy.unit));
    EXPECT_TRUE(attack.VerifyTargetObject(other.unit));
}

TEST(MultipleLineAttacks, ImmobilizedUnitAdvancesNoLaterAttacker) {
    AttackConcreteArena arena;
    auto& attack = arena.battle.Spawn<MultipleLineAttacks>();
    Fighter& tower = arena.Attacker(FighterSpec().Attack(AttackRecord::Multiple).Stats(AttackConcreteTwoGuns(300, 1000)), attack);
    Fighter& enemy = arena.Enemy(0, 2000);
    tower.finder.target = &enemy.unit;
    arena.battle.Frames(3);
    ASSERT_EQ(attack.GetAttackPhase(1), AttackPhase::StartingAttack);
    attack.InterruptAttacks(tower.unit);
    attack.TargetFound(tower.unit, 1, &enemy.unit);  // gun 1 approaching, gun 0 must search first
    tower.movement.state = MovementState::Immobilized;
    arena.battle.Frames(5);
    EXPECT_EQ(attack.GetAttackPhase(0), AttackPhase::StartTargetSearch);
    // Gun 1 has a target about 2236 away, within its range of 3000, and would have started if it
    // had been advanced. Its unchanged phase shows that the immobilized unit's stalled gun 0 holds
    // up the guns after it.
    EXPECT_EQ(attack.GetAttackPhase(1), AttackPhase::ApproachingTarget);
}

TEST(MultipleRangedAttacks, BurstFiresOneShotPerIntervalOfTheBurstClock) {
    AttackConcreteArena arena;
    auto& attack = arena.battle.Spawn<MultipleRangedAttacks>();
    RuleStats one = {{"numberOfAttacks", {1}}, {"attackRange", {5000}}, {"attackDuration", {50}},
                     {"durationUntilDamage", {0}}};
    Fighter& gunner = arena.Attacker(FighterSpec().Attack(AttackRecord::Multiple).Stats(one), attack);
    GiveProjectiles(gunner.unit, {{"projectileVelocity", {10000}}});
    Fighter& enemy = arena.Enemy(0, 4000);
    gunner.finder.target = &enemy.unit;
    const int64_t start = arena.RunUntil([&] { return attack.GetAttackPhase(0) == AttackPhase::StartingAttack; });
    std::vector<int64_t> shots;
    for (int32_t i = 0; i < 4; ++i) {
        // Read anew before each frame, so that the list holds the shots of single frames and shows
        // the pauses between them.
        const int64_t before = arena.Projectiles();
        arena.battle.Frames(1);
        shots.push_back(arena.Projectiles() - before);
    }
    // F+1 fires (clock 50), F+2 starts again, F+3 fires (clock 100).
    EXPECT_EQ(shots, (std::vector<int64_t>{1, 0, 1, 0}));
    // Rules out the -1 of a start that never came, in which case the shot list would describe the
    // wrong frames.
    EXPECT_GT(start, 0);
}

TEST(MultipleRangedAttacks, BurstBacklogBeyondTheLimitIsDroppedInWholeIntervals) {
    AttackConcreteArena arena;
    auto& attack = arena.battle.Spawn<MultipleRangedAttacks>();
    RuleStats one = {{"numberOfAttacks", {1}}, {"attackRange", {5000}}, {"attackDuration", {10}},
                     {"durationUntilDamage", {0}}};
    Fighter& gunner = arena.Attacker(FighterSpec().Attack(AttackRecord::Multiple).Stats(one), attack);
    GiveProjectiles(gunner.unit, {{"projectileVelocity", {10000}}, {"maxProjectilesPerFrame", {3}}});
    Fighter& enemy = arena.Enemy(0, 4000);
    gunner.finder.target = &enemy.unit;
    arena.RunUntil([&] { return attack.GetAttackPhase(0) == AttackPhase::StartingAttack; });
    arena.battle.Frames(1);  // clock 50: five shots due, three leave, two dropped
    EXPECT_EQ(arena.Projectiles(), 3);
    // Two frames, because the first of them only starts the attack again and the second fires. The
    // limit of three applies afresh to this volley.
    arena.battle.Frames(2);  // clock 100: five more due, three leave
    EXPECT_EQ(arena.Projectiles(), 6);
}

TEST(MultipleRangedAttacks, LateBurstShotsLeaveAdvancedAlongTheirPath) {
    AttackConcreteArena arena;
    auto& attack = arena.battle.Spawn<MultipleRangedAttacks>();
    RuleStats one = {{"numberOfAttacks", {1}}, {"attackRange", {5000}}, {"attackDuration", {20}},
                     {"durationUntilDamage", {0}}};
    Fighter& gunner = arena.Attacker(FighterSpec().Attack(AttackRecord::Multiple).Stats(one), attack);
    GiveProjectiles(gunner.unit, {{"projectileVelocity", {10000}}});
    Fighter& enemy = arena.Enemy(0, 4000);
    gunner.finder.target = &enemy.unit;
    arena.RunUntil([&] { return attack.GetAttackPhase(0) == AttackPhase::StartingAttack; });
    arena.battle.Frames(1);  // clock 50: shots due at 20 (30 late) and 40 (10 late)
    ASSERT_EQ(arena.Projectiles(), 2);
    arena.battle.Frames(1);  // they join and fly 500
    std::vector<int64_t> ys;
    // Process visits the other simulants of the battle too, so the cast picks out the shots. They
    // are part of the loop only after the extra frame above.
    arena.battle.loop.Process([&](Lockstep::Simulation::ILockstepSimulant& simulant) {
        if (auto* shot = dynamic_cast<Projectile*>(&simulant)) ys.push_back(shot->Position.Y);
    });
    // At 10000 a second the shot that is 30 ms late starts 300 ahead and the one that is 10 ms
    // late 100 ahead. The frame's flight of 500 brings them to 800 and 600, the earlier shot
    // first.
    EXPECT_EQ(ys, (std::vector<int64_t>{800, 600}));
}

TEST(MultipleRangedAttacks, SingleShotFiresFromTheUnitNotTheGun) {
    AttackConcreteArena arena;
    auto& attack = arena.battle.Spawn<MultipleRangedAttacks>();
    Fighter& gunner = arena.Attacker(FighterSpec().Attack(AttackRecord::Multiple).Stats(AttackConcreteTwoGuns(300, 1000)), attack);
    GiveProjectiles(gunner.unit, {{"projectileVelocity", {10000}}});
    Fighter& enemy = arena.Enemy(0, 2000);
    gunner.finder.target = &enemy.unit;
    arena.RunUntil([&] { return arena.Projectiles() == 2; });
    arena.battle.Frames(1);
    std::vector<Vector2Fixed> at;
    arena.battle.loop.Process([&](Lockstep::Simulation::ILockstepSimulant& simulant) {
        // The position before the latest step is read, because the current one already includes a
        // frame of flight. After one frame that is the launch point, which would be -1000 and 1000
        // in X if the guns' offsets counted.
        if (auto* shot = dynamic_cast<Projectile*>(&simulant)) at.push_back(shot->lastSimulationPosition);
    });
    EXPECT_EQ(at, (std::vector<Vector2Fixed>{{0, 0}, {0, 0}}));
}

// ---- Melee and ranged ---------------------------------------------------------------------

RuleStats AttackConcreteMeleeAndRangedStats() {
    // The unnumbered keys describe the shot, up to 4000 with 500 ms to the damage; the keys ending
    // in 2 describe the blow, up to 800 with 200 ms.
    return {{"numberOfAttacks", {2}},     {"attackRange", {4000}},       {"attackDuration", {1000}},
            {"durationUntilDamage", {500}}, {"attackRange2", {800}},     {"attackDuration2", {600}},
            {"durationUntilDamage2", {200}}};
}

TEST(MeleeAndRangedAttack, DistanceAtTheStartChoosesTheKindAndItsTiming) {
    struct Case {
        int64_t distance;
        MeleeAndRangedAttack::ActiveAttackType kind;
        int64_t untilHitFrames;
    };
    // A target at 2000 is beyond the melee range of 800, so the shot is chosen and its 500 ms end
    // in F+9. At 600 the blow is chosen, and its 200 ms, four frames with the starting one, end in
    // F+3.
    for (const Case& c : {Case{2000, MeleeAndRangedAttack::ActiveAttackType::Ranged, 9},
                          Case{600, MeleeAndRangedAttack::ActiveAttackType::Melee, 3}}) {
        AttackConcreteArena arena;
        auto& attack = arena.battle.Spawn<MeleeAndRangedAttack>();
        Fighter& unit = arena.Attacker(FighterSpec().Attack(AttackRecord::Multiple).Stats(AttackConcreteMeleeAndRangedStats()), attack);
        GiveProjectiles(unit.unit, {{"projectileVelocity", {10000}}});
        Fighter& enemy = arena.Enemy(0, c.distance);
        unit.finder.target = &enemy.unit;
        const int64_t start = arena.RunUntil([&] { return attack.currentAttackPhase() == AttackPhase::StartingAttack; });
        EXPECT_EQ(attack.activeAttackType(), c.kind);
        const int64_t hit = arena.RunUntil([&] { return attack.currentAttackPhase() == AttackPhase::FinishingAttack; });
        EXPECT_EQ(hit - start, c.untilHitFrames) << c.distance;
        if (c.kind == MeleeAndRangedAttack::ActiveAttackType::Melee) {
            // The blow uses damage entry 1, the second attack of the record, even though it is the
            // only attack made in this case.
            EXPECT_EQ(arena.damage->Indices(), (std::vector<int32_t>{1}));
            EXPECT_EQ(arena.Projectiles(), 0);
        } else {
            // The shot has only just left and needs about four frames for 2000, so its damage
            // can't be in the log yet.
            EXPECT_TRUE(arena.damage->hits.empty());
            EXPECT_EQ(arena.Projectiles(), 1);
        }
    }
}

TEST(MeleeAndRangedAttack, AShotStartedFarStaysAShotWhenTheTargetClosesIn) {
    AttackConcreteArena arena;
    auto& attack = arena.battle.Spawn<MeleeAndRangedAttack>();
    Fighter& unit = arena.Attacker(FighterSpec().Attack(AttackRecord::Multiple).Stats(AttackConcreteMeleeAndRangedStats()), attack);
    GiveProjectiles(unit.unit, {{"projectileVelocity", {10000}}});
    Fighter& enemy = arena.Enemy(0, 2000);
    unit.finder.target = &enemy.unit;
    arena.RunUntil([&] { return attack.currentAttackPhase() == AttackPhase::StartingAttack; });
    // The target moves within melee range after the start but before the damage moment, so the
    // attack under way must finish as the kind it began with.
    enemy.unit.Position = {0, 500};
    arena.RunUntil([&] { return attack.currentAttackPhase() == AttackPhase::ApproachingTarget; });
    arena.RunUntil([&] { return attack.currentAttackPhase() == AttackPhase::StartingAttack; });
    EXPECT_EQ(arena.Projectiles(), 1);
    // The single launch shows that the first attack still fired. The kind is chosen again at the
    // next start, where the distance of 500 now gives the blow.
    EXPECT_EQ(attack.activeAttackType(), MeleeAndRangedAttack::ActiveAttackType::Melee);
}

TEST(MeleeAndRangedAttack, RecordWithFewerThanTwoAttacksIsARuleError) {
    AttackConcreteArena arena;
    auto& attack = arena.battle.Spawn<MeleeAndRangedAttack>();
    RuleStats one = AttackConcreteMeleeAndRangedStats();
    one["numberOfAttacks"] = {1};
    Fighter& unit = arena.Attacker(FighterSpec().Attack(AttackRecord::Multiple).Stats(one), attack);
    Fighter& enemy = arena.Enemy(0, 600);
    unit.finder.target = &enemy.unit;
    // This frame has to pass without an exception. The error is expected from the direct call
    // below, which passes 50 ms, the length of one frame.
    arena.battle.Frames(1);
    EXPECT_ANY_THROW(attack.Attack(unit.unit, 50));
}

}  // namespace
