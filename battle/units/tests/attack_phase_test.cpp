// The shared attack phase machine on real frames: searches through the battle's limiter,
// approach, start, damage moment and end on the record's timings, and what interrupts it.

#include <gtest/gtest.h>

#include "battle/units/attacks/attack_stat.h"
#include "battle/units/damage/simple_damage.h"
#include "battle/units/stats/unit_stats_modifier.h"
#include "battle/units/tests/support/attack_fixture.h"
#include "lockstep/errors.h"

using namespace Quarrystone;
using namespace Quarrystone::Drovn::Game;
using namespace Quarrystone::Drovn::Game::AttackTesting;

namespace {

using Event = ProbeAttack::Event;

struct Duel {
    AttackBattle battle;
    ProbeAttack* attack = nullptr;
    Fighter* attacker = nullptr;
    Fighter* target = nullptr;

    // An attacker at the origin and an enemy troop 600 away (in range 1000); the finder
    // answers with the enemy.
    explicit Duel(RuleStats stats = {}, bool copyAttackWithoutStopping = false, Vector2Fixed targetAt = {0, 600}) {
        attack = &battle.Spawn<ProbeAttack>(copyAttackWithoutStopping);
        attacker = &battle.Make(FighterSpec().Stats(stats), *attack, battle.Spawn<SimpleDamage>());
        target = &battle.Make(FighterSpec().Enemy().At(targetAt.X, targetAt.Y));
        attacker->finder.target = &target->unit;
    }

    SingleAttackStatModifier& Stats() {
        return dynamic_cast<SingleAttackStatModifier&>(*attacker->unit.unitStatsModifier->attackStat);
    }
    // Runs frames until the attack has noted count events (at most limit frames).
    void RunUntilEvents(size_t count, int32_t limit = 200) {
        for (int32_t i = 0; i < limit && attack->events.size() < count; ++i) battle.Frames(1);
    }
    int64_t FrameOf(size_t event) const { return attack->events.at(event).frame; }
};

TEST(AttackPhase, SearchesThenApproachesTheTargetFoundAtTheFrameEnd) {
    Duel duel;
    duel.battle.Frames(1);
    // The first step asked for a target; the limiter answered it at the end of that frame.
    EXPECT_EQ(duel.attacker->finder.searchedIndices, (std::vector<int32_t>{0}));
    EXPECT_EQ(duel.attack->currentAttackPhase(), AttackPhase::ApproachingTarget);
    EXPECT_EQ(duel.attack->currentTarget(), &duel.target->unit);
    EXPECT_EQ(duel.attacker->movement.approached, (std::vector<Unit*>{&duel.target->unit}));
    EXPECT_TRUE(duel.attack->events.empty());

    duel.battle.Frames(1);
    EXPECT_EQ(duel.attack->currentAttackPhase(), AttackPhase::StartingAttack);
    EXPECT_EQ(duel.attack->currentAttackElapsedMilliseconds(), 50);  // the start frame counts
    EXPECT_EQ(duel.attacker->movement.stops, 1);
}

TEST(AttackPhase, FiveHundredAndOneThousandLandAtNineFinishAtNineteenAndRestartAtTwenty) {
    Duel duel;
    duel.RunUntilEvents(5);
    ASSERT_GE(duel.attack->events.size(), 5u);
    const int64_t start = duel.FrameOf(0);
    EXPECT_EQ(duel.attack->events[0], (Event{"started", start}));
    EXPECT_EQ(duel.attack->events[1], (Event{"launched", start + 9}));
    EXPECT_EQ(duel.attack->events[2], (Event{"finished", start + 19}));
    EXPECT_EQ(duel.attack->events[3], (Event{"started", start + 20}));
    EXPECT_EQ(duel.attack->events[4], (Event{"launched", start + 29}));
    // One hit per attack, at the damage moment.
    EXPECT_EQ(duel.target->life.currentLife(), 1000000 - 2 * 1000);
}

TEST(AttackPhase, DamageMomentAndEndByTheRecordTimings) {
    struct Case {
        int32_t durationUntilDamage;
        int32_t attackDuration;
        int64_t launchedAfter;
        int64_t finishedAfter;
    };
    const Case cases[] = {
        {50, 1000, 1, 19},   // never in the start frame
        {0, 0, 1, 2},        // the end comes the frame after the damage moment
        {500, 500, 9, 10},
        {500, 400, 9, 10},
        {520, 1000, 10, 19},
        {500, 1010, 9, 20},
    };
    for (const Case& c : cases) {
        Duel duel({{"durationUntilDamage", {c.durationUntilDamage}}, {"attackDuration", {c.attackDuration}}});
        duel.RunUntilEvents(3);
        ASSERT_EQ(duel.attack->events.size(), 3u) << c.durationUntilDamage << "/" << c.attackDuration;
        EXPECT_EQ(duel.FrameOf(1) - duel.FrameOf(0), c.launchedAfter) << c.durationUntilDamage << "/" << c.attackDuration;
        EXPECT_EQ(duel.FrameOf(2) - duel.FrameOf(0), c.finishedAfter) << c.durationUntilDamage << "/" << c.attackDuration;
    }
}

TEST(AttackPhase, DurationsAreReadAtEveryComparison) {
    Duel duel;
    duel.RunUntilEvents(1);
    const int64_t start = duel.FrameOf(0);
    // Haste in the middle of the attack: the damage moment moves from 500 to 250.
    duel.Stats().durationUntilDamage.DecreaseDurationWithMultiplier(1000);
    duel.Stats().attackDuration.DecreaseDurationWithMultiplier(1000);
    duel.RunUntilEvents(3);
    EXPECT_EQ(duel.attack->events[1], (Event{"launched", start + 4}));
    EXPECT_EQ(duel.attack->events[2], (Event{"finished", start + 9}));
}

TEST(AttackPhase, TheFirstAttackDelayCountsItsFramesAndNothingElse) {
    Duel duel({{"firstAttackDelayDuration", {400}}});
    duel.battle.Frames(1);  // search answered: approaching from the next frame on
    ASSERT_EQ(duel.attack->currentAttackPhase(), AttackPhase::ApproachingTarget);
    const int64_t firstApproach = duel.battle.frame() + 1;
    // 400 ms in 50 ms frames: eight frames count the delay, the last of them completing it,
    // and none of them tests the range or stops the unit.
    duel.battle.Frames(8);
    EXPECT_TRUE(duel.attack->firstAttackDelayComplete);
    EXPECT_EQ(duel.attacker->movement.stops, 0);
    EXPECT_TRUE(duel.attack->events.empty());
    duel.battle.Frames(1);
    ASSERT_EQ(duel.attack->events.size(), 1u);
    EXPECT_EQ(duel.attack->events[0], (Event{"started", firstApproach + 8}));

    // Later attacks follow one another without a delay.
    duel.RunUntilEvents(4);
    EXPECT_EQ(duel.FrameOf(3) - duel.FrameOf(0), 20);
}

TEST(AttackPhase, AStartedAttackFinishesOnItsOldTarget) {
    Duel duel;
    Fighter& other = duel.battle.Make(FighterSpec().Enemy().At(0, 700));
    duel.RunUntilEvents(1);
    ASSERT_EQ(duel.attack->currentAttackPhase(), AttackPhase::StartingAttack);

    // A required answer is dropped; an optional one is dropped too but clears the pending flag.
    duel.attack->TargetFound(duel.attacker->unit, 0, &other.unit);
    duel.attack->optionalTargetSearchScheduled = true;
    duel.attack->OptionalTargetFound(duel.attacker->unit, 0, &other.unit);
    EXPECT_FALSE(duel.attack->optionalTargetSearchScheduled);
    EXPECT_EQ(duel.attack->currentTarget(), &duel.target->unit);
    EXPECT_EQ(duel.attack->currentAttackPhase(), AttackPhase::StartingAttack);

    // The target dies before the damage moment: the attack still lands (on nobody alive), and
    // the next approach asks for a new target.
    duel.target->life.TakeUnresistableDamage(duel.target->unit, 10000000);
    ASSERT_FALSE(duel.target->unit.Alive);
    duel.attacker->finder.target = &other.unit;
    duel.RunUntilEvents(3);
    EXPECT_EQ(duel.attack->events[1].hook, "launched");
    EXPECT_EQ(duel.attack->events[2].hook, "finished");
    EXPECT_EQ(other.life.currentLife(), 1000000);
    duel.battle.Frames(1);  // approaching a dead target: a required search, answered at the end
    EXPECT_EQ(duel.attacker->finder.searchedIndices.size(), 2u);
    EXPECT_EQ(duel.attack->currentTarget(), &other.unit);
}

TEST(AttackPhase, AnImmobilizedUnitDoesNotSearch) {
    Duel duel;
    duel.attacker->movement.state = MovementState::Immobilized;
    duel.battle.Frames(5);
    EXPECT_TRUE(duel.attacker->finder.searchedIndices.empty());
    EXPECT_EQ(duel.attack->currentAttackPhase(), AttackPhase::StartTargetSearch);
    duel.attacker->movement.state = MovementState::Idle;
    duel.battle.Frames(1);
    EXPECT_EQ(duel.attacker->finder.searchedIndices.size(), 1u);
}

TEST(AttackPhase, AnUnstoppedUnitWaitsUnlessItMayAttackWhileMoving) {
    {
        Duel duel;
        duel.attacker->movement.stopAnswer = false;
        duel.battle.Frames(6);
        EXPECT_TRUE(duel.attack->events.empty());
        EXPECT_EQ(duel.attacker->movement.stops, 5);  // asked again every frame
        duel.attacker->movement.stopAnswer = true;
        duel.battle.Frames(1);
        EXPECT_EQ(duel.attack->events.size(), 1u);
    }
    {
        Duel duel({{"attackWithoutStopping", {1}}}, /*copyAttackWithoutStopping=*/true);
        duel.attacker->movement.stopAnswer = false;
        duel.battle.Frames(2);
        ASSERT_EQ(duel.attack->events.size(), 1u);
        EXPECT_EQ(duel.attacker->movement.stops, 1);  // still asked
    }
}

TEST(AttackPhase, AnOutOfRangeTargetKeepsOneOptionalSearchPending) {
    Duel duel({}, false, /*targetAt=*/{0, 5000});
    duel.battle.Frames(1);
    ASSERT_EQ(duel.attack->currentAttackPhase(), AttackPhase::ApproachingTarget);
    // The optional search is answered with nobody: the target being approached is dropped.
    duel.attacker->finder.target = nullptr;
    duel.battle.Frames(1);
    EXPECT_EQ(duel.attacker->finder.searchedIndices.size(), 2u);
    EXPECT_EQ(duel.attack->currentTarget(), nullptr);
    EXPECT_FALSE(duel.attack->optionalTargetSearchScheduled);

    // Without answers (a busy limiter) only one optional search is ever queued.
    Duel busy({}, false, {0, 5000});
    busy.battle.Frames(1);
    for (int i = 0; i < 3; ++i) busy.attack->Attack(busy.attacker->unit, 50);
    EXPECT_TRUE(busy.attack->optionalTargetSearchScheduled);
    busy.battle.Frames(1);
    EXPECT_EQ(busy.attacker->finder.searchedIndices.size(), 2u);
}

TEST(AttackPhase, InterruptionsStartOverWithASearch) {
    Duel duel;
    duel.RunUntilEvents(1);
    duel.attack->InterruptAttacks(duel.attacker->unit);
    ASSERT_EQ(duel.attack->events.size(), 2u);
    EXPECT_EQ(duel.attack->events[1].hook, "interrupted");
    EXPECT_EQ(duel.attack->currentAttackPhase(), AttackPhase::StartTargetSearch);
    EXPECT_EQ(duel.attack->currentTarget(), &duel.target->unit);  // kept
    EXPECT_EQ(duel.attack->currentAttackElapsedMilliseconds(), 50);

    // Outside an attack nothing is interrupted; suspension also forgets the optional search.
    duel.attack->optionalTargetSearchScheduled = true;
    duel.attack->OnAttackSuspended(duel.attacker->unit);
    EXPECT_EQ(duel.attack->events.size(), 2u);
    EXPECT_FALSE(duel.attack->optionalTargetSearchScheduled);
    duel.attack->OnAttackResumed(duel.attacker->unit);
    EXPECT_EQ(duel.attack->currentAttackPhase(), AttackPhase::StartTargetSearch);

    // The next attack measures its time afresh.
    duel.RunUntilEvents(4);
    EXPECT_EQ(duel.attack->events[2].hook, "started");
    EXPECT_EQ(duel.attack->events[3], (Event{"launched", duel.FrameOf(2) + 9}));
}

TEST(AttackPhase, ATargetOutsideTheVerificationFlagsIsNeverInRange) {
    // A flying enemy beside the unit, which cannot attack flying units.
    AttackBattle battle;
    auto& attack = battle.Spawn<ProbeAttack>();
    Fighter& attacker = battle.Make(FighterSpec(), attack, battle.Spawn<SimpleDamage>());
    Fighter& bird = battle.Make(FighterSpec().Enemy().At(0, 300).Flying());
    attacker.finder.target = &bird.unit;
    battle.Frames(5);
    EXPECT_TRUE(attack.events.empty());
    EXPECT_EQ(attack.currentAttackPhase(), AttackPhase::ApproachingTarget);
}

TEST(AttackPhase, AnAttackNeedsASingleAttackStat) {
    AttackBattle battle;
    auto& attack = battle.Spawn<ProbeAttack>();
    Fighter& attacker = battle.Make(FighterSpec().Attack(AttackRecord::None), attack, battle.Spawn<SimpleDamage>());
    attacker.finder.target = &battle.Make(FighterSpec().Enemy().At(0, 600)).unit;
    EXPECT_THROW(battle.Frames(3), InvalidOperationException);
}

}  // namespace
