// The shaped damage components on a real partition: lines and splash lines, the arc with its
// knockback, lines from several attack positions, and damage that scales with attack time.

#include <gtest/gtest.h>

#include <memory>

#include "battle/units/damage/damage_stat.h"
#include "battle/units/damage/shaped_damage.h"
#include "battle/units/stats/unit_stats_modifier.h"
#include "battle/units/tests/support/attack_fixture.h"
#include "lockstep/errors.h"
#include "lockstep/math/trig.h"

using namespace Quarrystone;
using namespace Quarrystone::Drovn::Game;
using namespace Quarrystone::Drovn::Game::AttackTesting;
using Quarrystone::Lockstep::Math::Trig;

namespace {

// Assembles attackers with a shaped damage component, puts enemies just inside and just outside
// the shape, applies one hit and reads the result from the life each enemy has left. Most tests
// follow the same order: spawn the component, make the fighters, run one battle frame, then call
// ApplyDamage directly instead of waiting for an attack to fire. Distances, speeds and factors are
// integers in thousandths and angles are in millidegrees. This constant is the life an enemy
// starts with, so the difference from it is the total damage taken over all earlier hits in that
// test.
constexpr int64_t kDamageShapedHealth = 1000000;

// Detects only that some damage arrived, and only for fighters made with the default health. Where
// the number of hits matters, the tests subtract the remaining life instead.
bool DamageShapedHit(const Fighter& fighter) { return fighter.life.currentLife() < kDamageShapedHealth; }

// A point-sized enemy at a whole-degree heading from the origin.
FighterSpec EnemyAtHeading(int32_t degrees, int64_t distance) {
    // Sine feeds X and cosine feeds Y, so heading 0 points along +Y and 90 along +X, the same way
    // a unit's Rotation is measured. The trig values are in thousandths, so the product is divided
    // last: heading 90 at 3000 gives 1000 * 3000 / 1000 = 3000 on X.
    return FighterSpec().Enemy().At(Trig::Sin(degrees) * distance / 1000, Trig::Cos(degrees) * distance / 1000);
}

// The width is the full width, so the line reaches 500 to each side of its axis and 4000 forward.
const RuleStats kLine{{"lineLength", {4000}}, {"lineWidth", {1000}}};

TEST(LineDamage, TheLineRunsFromTheAttackerAlongItsFacing) {
    AttackBattle battle;
    EffectLog log;
    auto& line = battle.Spawn<LineDamage>();
    // The component has to be spawned first because Make takes it by reference and ties it to the
    // attacker. The attacker stands at the origin with rotation 0, so its line covers X from -500
    // to 500 and Y from 0 to 4000.
    Fighter& attacker = battle.Make(FighterSpec().Damage(DamageRecord::Line).Stats(kLine), battle.Spawn<IdleAttack>(), line);
    line.SetDamageEffect(0, std::make_unique<RecordingDamageEffect>(log, "line"));
    Fighter& ahead = battle.Make(FighterSpec().Enemy().At(0, 3500));
    Fighter& behind = battle.Make(FighterSpec().Enemy().At(0, -500));
    Fighter& aside = battle.Make(FighterSpec().Enemy().At(2000, 2000));
    // The centre is 300 outside the half width of 500, but the radius of 400 brings the near edge
    // to X = 400. A test on centres alone would miss this unit.
    Fighter& edgeOn = battle.Make(FighterSpec().Enemy().At(800, 2000).Radius(400));  // its circle reaches in
    Fighter& target = battle.Make(FighterSpec().Enemy().At(-3000, 0));  // off the line, hit anyway
    battle.Frames(1);

    line.ApplyDamage(0, attacker.unit, &target.unit);
    EXPECT_TRUE(DamageShapedHit(ahead));
    EXPECT_FALSE(DamageShapedHit(behind));
    EXPECT_FALSE(DamageShapedHit(aside));
    EXPECT_TRUE(DamageShapedHit(edgeOn));
    EXPECT_EQ(kDamageShapedHealth - target.life.currentLife(), 1000);
    // One effect for each unit hit: ahead, edgeOn and the target that lies off the line.
    EXPECT_EQ(log.entries.size(), 3u);

    // Without a target only the line is hit; a target on the line is hit once.
    line.ApplyDamage(0, attacker.unit, nullptr);
    // Damage accumulates over the test: 1000 from the first call and 1000 from this one. The old
    // target stays at 1000 because nothing names it any more.
    EXPECT_EQ(kDamageShapedHealth - ahead.life.currentLife(), 2000);
    EXPECT_EQ(kDamageShapedHealth - target.life.currentLife(), 1000);
    line.ApplyDamage(0, attacker.unit, &ahead.unit);
    // 3000 and not 4000: being both the named target and a unit on the line still costs a single
    // hit.
    EXPECT_EQ(kDamageShapedHealth - ahead.life.currentLife(), 3000);

    // Turned to face +X, the same line now covers the unit aside's side of the field.
    attacker.unit.Rotation = 90000;
    // Made after the earlier hits so that its life reflects the turned line alone. The frame that
    // follows runs before the hit, as it did for the first group.
    Fighter& right = battle.Make(FighterSpec().Enemy().At(3000, 0));
    battle.Frames(1);
    line.ApplyDamage(0, attacker.unit, nullptr);
    EXPECT_TRUE(DamageShapedHit(right));
    // Still 3000, because the line has swung away from +Y and no longer passes over (0, 3500).
    EXPECT_EQ(kDamageShapedHealth - ahead.life.currentLife(), 3000);
}

TEST(LineDamage, TheSecondDamageStatCarriesTheLineToo) {
    AttackBattle battle;
    auto& line = battle.Spawn<LineDamage>();
    // This record needs the secondary values as well as the line. They are kept at 1 and the
    // secondary splash radius at 0, so what reaches the unit 3500 ahead is the line.
    Fighter& attacker = battle.Make(FighterSpec().Damage(DamageRecord::LineMulti).Stats(kLine).Stats(
                                        {{"secondaryDamage", {1}}, {"secondaryDamageVsBuilding", {1}},
                                         {"secondaryDamageVsUlmog", {1}}, {"secondarySplashRadius", {0}}}),
                                    battle.Spawn<IdleAttack>(), line);
    Fighter& ahead = battle.Make(FighterSpec().Enemy().At(0, 3500));
    battle.Frames(1);
    line.ApplyDamage(0, attacker.unit, nullptr);
    EXPECT_TRUE(DamageShapedHit(ahead));
}

TEST(LineDamage, ALineWithoutSizeCannotBeTested) {
    // The damage stat carries no line: length and width are 0, and testing a unit against
    // the empty rectangle divides by zero, which ends the battle in its bad state.
    AttackBattle battle;
    auto& line = battle.Spawn<LineDamage>();
    Fighter& attacker = battle.Make(FighterSpec(), battle.Spawn<IdleAttack>(), line);
    Fighter& target = battle.Make(FighterSpec().Enemy().At(0, 900));
    battle.Frames(1);
    // The named target does not avoid the failure, although it could be hit without any line.
    EXPECT_THROW(line.ApplyDamage(0, attacker.unit, &target.unit), DivideByZeroException);

    // The throw has ended the first battle, so the second case needs a battle of its own.
    AttackBattle thin;
    auto& thinLine = thin.Spawn<LineDamage>();
    // The later Stat call overrides the width from kLine and leaves the length at 4000, which
    // shows that one zero side is enough to fail.
    Fighter& thinAttacker = thin.Make(FighterSpec().Damage(DamageRecord::Line).Stats(kLine).Stat("lineWidth", 0),
                                      thin.Spawn<IdleAttack>(), thinLine);
    // No target is passed below, so this enemy is what gives the line a unit to be tested against.
    thin.Make(FighterSpec().Enemy().At(0, 900));
    thin.Frames(1);
    EXPECT_THROW(thinLine.ApplyDamage(0, thinAttacker.unit, nullptr), DivideByZeroException);
}

TEST(SplashLineDamage, TheLineRunsOnFromTheTargetButTurnsWithTheAttacker) {
    AttackBattle battle;
    auto& splash = battle.Spawn<SplashLineDamage>();
    Fighter& attacker = battle.Make(FighterSpec().Damage(DamageRecord::SplashLine).Stats(kLine),
                                    battle.Spawn<IdleAttack>(), splash);
    // With the attacker at the origin, the line starts here and covers Y from 10000 to 14000 and X
    // from -500 to 500. The four units below probe it: 13900 is inside, 14200 is past the end,
    // 9800 is before the start and X = 700 is beyond the half width.
    Fighter& target = battle.Make(FighterSpec().Enemy().At(0, 10000));
    Fighter& inside = battle.Make(FighterSpec().Enemy().At(400, 13900));
    Fighter& past = battle.Make(FighterSpec().Enemy().At(0, 14200));
    Fighter& before = battle.Make(FighterSpec().Enemy().At(0, 9800));
    Fighter& wide = battle.Make(FighterSpec().Enemy().At(700, 12000));
    battle.Frames(1);
    splash.ApplyDamage(0, attacker.unit, &target.unit);
    EXPECT_EQ(kDamageShapedHealth - target.life.currentLife(), 1000);  // once, although inside
    EXPECT_TRUE(DamageShapedHit(inside));
    EXPECT_FALSE(DamageShapedHit(past));
    EXPECT_FALSE(DamageShapedHit(before));
    EXPECT_FALSE(DamageShapedHit(wide));

    // A target off to +X: the line is placed beyond it along the bearing but keeps the
    // attacker's rotation (0), so it runs across the bearing. (All within the field's bounds,
    // |X| <= 10000, where the battle keeps its units.)
    Fighter& side = battle.Make(FighterSpec().Enemy().At(4000, -30000));
    // The line's centre lies half a length beyond the target, at (6000, -30000). Unturned, it
    // covers X from 5500 to 6500 and Y from -32000 to -28000, so this unit is inside by 200.
    Fighter& across = battle.Make(FighterSpec().Enemy().At(6000, -28200));
    // Inside only if the line followed the bearing, where it would cover X from 4000 to 8000. It
    // tells the two orientations apart.
    Fighter& along = battle.Make(FighterSpec().Enemy().At(7900, -30000));
    // Level with the new target, so that the bearing is exactly +X while the rotation stays 0.
    attacker.unit.Position = {-6000, -30000};
    battle.Frames(1);
    splash.ApplyDamage(0, attacker.unit, &side.unit);
    EXPECT_TRUE(DamageShapedHit(across));
    EXPECT_FALSE(DamageShapedHit(along));
    // The line is placed from the target, so unlike LineDamage this component cannot work without
    // one.
    EXPECT_THROW(splash.ApplyDamage(0, attacker.unit, nullptr), ArgumentNullException);
}

TEST(MultiSourceLineDamage, EachAttackPositionStartsItsOwnLine) {
    AttackBattle battle;
    auto& lines = battle.Spawn<MultiSourceLineDamage>();
    // The stat names count positions from 1 while ApplyDamage counts from 0: index 0 uses X1 and
    // Y1, index 1 uses X2 and Y2.
    Fighter& attacker = battle.Make(FighterSpec()
                                        .Attack(AttackRecord::Multiple)
                                        .Damage(DamageRecord::Line)
                                        .Stats(kLine)
                                        .Stats({{"numberOfAttacks", {2}},
                                                {"attackPositionOffsetsX1", {-2000}},
                                                {"attackPositionOffsetsY1", {0}},
                                                {"attackPositionOffsetsX2", {2000}},
                                                {"attackPositionOffsetsY2", {0}}}),
                                    battle.Spawn<IdleAttack>(), lines);
    // At 10000 it lies far beyond the 4000 long lines, so it is hit as the named target and
    // otherwise only gives them their direction.
    Fighter& target = battle.Make(FighterSpec().Enemy().At(2000, 10000));
    Fighter& right = battle.Make(FighterSpec().Enemy().At(2000, 3000));
    Fighter& left = battle.Make(FighterSpec().Enemy().At(-2000, 1000));
    battle.Frames(1);

    lines.ApplyDamage(1, attacker.unit, &target.unit);  // from (2000, 0) straight up
    EXPECT_TRUE(DamageShapedHit(target));
    EXPECT_TRUE(DamageShapedHit(right));
    EXPECT_FALSE(DamageShapedHit(left));

    // This line slants along (4000, 10000). The left unit, 1000 straight above the start, is about
    // 370 off its axis and so within the half width of 500. The right unit is about 2600 off and
    // keeps its single hit.
    lines.ApplyDamage(0, attacker.unit, &target.unit);  // from (-2000, 0) toward the target
    EXPECT_TRUE(DamageShapedHit(left));
    EXPECT_EQ(kDamageShapedHealth - right.life.currentLife(), 1000);

    // Two attack positions are configured, so 2 is the first index out of range.
    EXPECT_THROW(lines.ApplyDamage(2, attacker.unit, &target.unit), IndexOutOfRangeException);
    const int64_t before = target.life.currentLife();
    // The direction comes from the target, so without one there is no line to draw. The call
    // returns quietly here, where SplashLineDamage throws.
    lines.ApplyDamage(0, attacker.unit, nullptr);  // nothing at all without a target
    EXPECT_EQ(kDamageShapedHealth - left.life.currentLife(), 1000);
    EXPECT_EQ(target.life.currentLife(), before);
}

// A battle with one arc attacker at the origin, ready for enemies to be added. The pointers refer
// to objects spawned or made in the battle member, so they must not be used after it is gone.
struct Arc {
    AttackBattle battle;
    ArcSplashDamage* arc = nullptr;
    Fighter* attacker = nullptr;

    // The default for more is a working knockback of speed 4000 for 300. A test that wants none
    // has to pass an empty RuleStats explicitly. The arc value of 30000 is the reach to each side
    // of the facing, not the whole opening: facing 0 takes heading 25 and leaves out 35.
    explicit Arc(int64_t rotation, RuleStats more = {{"knockbackVelocity", {4000}}, {"knockbackDuration", {300}}}) {
        arc = &battle.Spawn<ArcSplashDamage>();
        attacker = &battle.Make(FighterSpec()
                                    .Facing(rotation)
                                    .Damage(DamageRecord::ArcSplash)
                                    .Stats({{"splashRadius", {5000}}, {"arcSplashMillidegrees", {30000}}})
                                    .Stats(more),
                                battle.Spawn<IdleAttack>(), *arc);
    }
};

TEST(ArcSplashDamage, TheSectorLimitsTheSplashNotTheTarget) {
    Arc arc(0);
    Fighter& inArc = arc.battle.Make(EnemyAtHeading(25, 3000));
    Fighter& outOfArc = arc.battle.Make(EnemyAtHeading(35, 3000));
    // At a right angle to the facing, so only its role as the target can get it hit.
    Fighter& target = arc.battle.Make(EnemyAtHeading(90, 3000));
    // Dead ahead, but 6000 is beyond the splash radius of 5000, so distance alone rules it out.
    Fighter& tooFar = arc.battle.Make(EnemyAtHeading(0, 6000));
    arc.battle.Frames(1);
    arc.arc->ApplyDamage(0, arc.attacker->unit, &target.unit);
    EXPECT_TRUE(DamageShapedHit(inArc));
    EXPECT_FALSE(DamageShapedHit(outOfArc));
    EXPECT_TRUE(DamageShapedHit(target));
    EXPECT_FALSE(DamageShapedHit(tooFar));

    // A target inside the sector is still hit only once.
    arc.arc->ApplyDamage(0, arc.attacker->unit, &inArc.unit);
    // One hit from the first splash and one from this call. Counting it both as target and as
    // splash would give 3000.
    EXPECT_EQ(kDamageShapedHealth - inArc.life.currentLife(), 2000);
}

TEST(ArcSplashDamage, TheSectorWrapsAcrossTheFullTurn) {
    // Facing 350 degrees, the sector runs from 320 through 0 to 20. Heading 5 is 15 degrees away
    // across the seam, though the plain difference of the two numbers is 345. Headings 25 and -45
    // are each 35 degrees away and fall outside.
    Arc arc(360000 - 10000);
    Fighter& frontLeft = arc.battle.Make(EnemyAtHeading(-20, 3000));
    Fighter& acrossTheSeam = arc.battle.Make(EnemyAtHeading(5, 3000));
    Fighter& tooFarRight = arc.battle.Make(EnemyAtHeading(25, 3000));
    Fighter& tooFarLeft = arc.battle.Make(EnemyAtHeading(-45, 3000));
    // Directly behind the sector, so that the call has its target without adding a unit to the
    // sector.
    Fighter& target = arc.battle.Make(EnemyAtHeading(180, 1000));
    arc.battle.Frames(1);
    arc.arc->ApplyDamage(0, arc.attacker->unit, &target.unit);
    EXPECT_TRUE(DamageShapedHit(frontLeft));
    EXPECT_TRUE(DamageShapedHit(acrossTheSeam));
    EXPECT_FALSE(DamageShapedHit(tooFarRight));
    EXPECT_FALSE(DamageShapedHit(tooFarLeft));
}

TEST(ArcSplashDamage, TroopsAreKnockedBackBuildingsAndUlmogsAreNot) {
    Arc arc(0);
    Fighter& troop = arc.battle.Make(FighterSpec().Enemy().At(0, 2000));
    Fighter& building = arc.battle.Make(FighterSpec().Enemy().At(300, 2000).Building());
    Fighter& ulmog = arc.battle.Make(FighterSpec().Enemy().At(-300, 2000).Ulmog());
    // At 45 degrees it is outside the sector and takes the hit as the target. The push it receives
    // shows that knockback goes with being hit, not with standing in the sector.
    Fighter& target = arc.battle.Make(FighterSpec().Enemy().At(3000, 3000));
    arc.battle.Frames(1);
    arc.arc->ApplyDamage(0, arc.attacker->unit, &target.unit);

    // Along the normalised offset from the attacker, at the knockback speed, for its duration.
    // The life normalises the direction it is given once more before scaling it.
    const auto push = [](Vector2Fixed offset) { return offset.Normalized().Normalized() * 4000; };
    EXPECT_EQ(troop.movement.pushes, (std::vector<StandingMovement::Push>{{300, push({0, 2000})}}));
    EXPECT_EQ(target.movement.pushes, (std::vector<StandingMovement::Push>{{300, push({3000, 3000})}}));
    // Checks the helper against a value known by hand: straight up, the whole speed of 4000 lands
    // on Y.
    EXPECT_EQ(push({0, 2000}), Vector2Fixed(0, 4000));
    EXPECT_TRUE(building.movement.pushes.empty());
    EXPECT_TRUE(ulmog.movement.pushes.empty());
    // Being exempt from the push does not reduce the damage: each kind still takes its full value.
    EXPECT_EQ(kDamageShapedHealth - building.life.currentLife(), 3000);
    EXPECT_EQ(kDamageShapedHealth - ulmog.life.currentLife(), 2000);
    EXPECT_EQ(kDamageShapedHealth - troop.life.currentLife(), 1000);
}

TEST(ArcSplashDamage, WithoutAUsableKnockbackNobodyIsPushed) {
    // The two ways to have no knockback: the stats are absent, or there is a speed but the
    // duration is 0. Each turn builds a new Arc, so no push can carry over from the one before.
    for (const RuleStats& more : {RuleStats{}, RuleStats{{"knockbackVelocity", {4000}}, {"knockbackDuration", {0}}}}) {
        Arc arc(0, more);
        Fighter& troop = arc.battle.Make(FighterSpec().Enemy().At(0, 2000));
        arc.battle.Frames(1);
        arc.arc->ApplyDamage(0, arc.attacker->unit, &troop.unit);
        EXPECT_TRUE(troop.movement.pushes.empty());
        EXPECT_EQ(kDamageShapedHealth - troop.life.currentLife(), 1000);
    }
}

TEST(ArcSplashDamage, TheRadiusIsFixedWhenTheUnitIsAssembled) {
    Arc arc(0);
    // Adds 1000 thousandths, which doubles the stat to 10000. The unit is already assembled by
    // then, so the component keeps its 5000 and the enemy at 8000 stays out of reach.
    arc.attacker->unit.unitStatsModifier->damageStat->splashRadius.AddMutiplier(1000);
    EXPECT_EQ(arc.arc->shapeRadius(), 5000);
    Fighter& beyond = arc.battle.Make(FighterSpec().Enemy().At(0, 8000));
    Fighter& target = arc.battle.Make(FighterSpec().Enemy().At(0, 1000));
    arc.battle.Frames(1);
    arc.arc->ApplyDamage(0, arc.attacker->unit, &target.unit);
    EXPECT_FALSE(DamageShapedHit(beyond));
}

// A battle with one attacker whose attack clock the test sets by hand. The damage per tick is 500
// thousandths, so each whole attack duration past the damage moment adds half of the base value.
struct Scaling {
    AttackBattle battle;
    ProbeAttack* attack = nullptr;
    ScalingDamage* damage = nullptr;
    Fighter* attacker = nullptr;

    explicit Scaling(RuleStats more = {}) {
        attack = &battle.Spawn<ProbeAttack>();
        damage = &battle.Spawn<ScalingDamage>();
        attacker = &battle.Make(FighterSpec()
                                    .Damage(DamageRecord::Scaling)
                                    .Stats({{"maxDamage", {2500}},
                                            {"maxDamageVsUlmog", {100000}},
                                            {"maxDamageVsBuilding", {4000}},
                                            {"damageMultiplierPerTick", {500}}})
                                    .Stats(more),
                                *attack, *damage);
    }
    // Sets the clock and then only calculates: no life changes, so the same target can be asked
    // again for any other time.
    int64_t At(int64_t elapsed, Fighter& target) {
        attack->SetCurrentAttackElapsedMilliseconds(elapsed);
        return ScalingDamage::CalculateDamageByTargetTypeWithModifier(attacker->unit, target.unit);
    }
};

TEST(ScalingDamage, GrowsWithEveryAttackDurationPastTheDamageMomentUpToItsCap) {
    Scaling scaling;
    Fighter& troop = scaling.battle.Make(FighterSpec().Enemy().At(0, 800));
    Fighter& building = scaling.battle.Make(FighterSpec().Enemy().At(0, 800).Building());
    // Carries both kinds, so the larger of the building value and the ulmog value applies, each
    // capped first.
    Fighter& both = scaling.battle.Make(FighterSpec().Enemy().At(0, 800).Building().Ulmog());
    struct Case {
        int64_t elapsed;
        int64_t troop;
        int64_t building;
        int64_t both;
    };
    // durationUntilDamage 500, attackDuration 1000; troop 1000 capped at 2500, building 3000
    // capped at 4000, ulmog 2000 uncapped.
    const Case cases[] = {
        {500, 1000, 3000, 3000},   // the damage moment: the base values
        {1499, 1000, 3000, 3000},  // not yet a whole duration
        {1500, 1500, 4000, 4000},  // x1.5, the building capped
        {2500, 2000, 4000, 4000},  // two durations on: twice the base
        {4500, 2500, 4000, 6000},  // capped; the ulmog value is the larger
        {0, 1000, 3000, 3000},     // -500 / 1000 truncates to no tick
        {-600, 500, 1500, 1500},   // a tick below the damage moment
    };
    for (const Case& c : cases) {
        EXPECT_EQ(scaling.At(c.elapsed, troop), c.troop) << c.elapsed;
        EXPECT_EQ(scaling.At(c.elapsed, building), c.building) << c.elapsed;
        EXPECT_EQ(scaling.At(c.elapsed, both), c.both) << c.elapsed;
    }
    // Then the attacker's damage-dealt multiplier.
    scaling.attacker->unit.AddDamageMultiplier(250);
    // 2000 * 1.25 = 2500 here, and 1500 * 1.25 = 1875 on the next line.
    EXPECT_EQ(scaling.At(2500, troop), 2500);
    EXPECT_EQ(scaling.At(1500, troop), 1875);
}

TEST(ScalingDamage, TheSplashTakesTheTargetsTheUnitMayAttack) {
    Scaling scaling({{"splashRadius", {2000}}});
    EffectLog log;
    scaling.damage->SetDamageEffect(0, std::make_unique<RecordingDamageEffect>(log, "scaled"));
    Fighter& target = scaling.battle.Make(FighterSpec().Enemy().At(0, 800));
    Fighter& ground = scaling.battle.Make(FighterSpec().Enemy().At(500, 800));
    // As near to the target as the ground unit, so only its flying sets it apart. The splash of
    // SimpleDamage does reach flying units.
    Fighter& bird = scaling.battle.Make(FighterSpec().Enemy().At(-500, 800).Flying());
    scaling.battle.Frames(1);
    // Two whole durations past the damage moment, so the base of 1000 doubles to 2000 for the
    // target and for the splash alike.
    scaling.attack->SetCurrentAttackElapsedMilliseconds(2500);
    scaling.damage->ApplyDamage(0, scaling.attacker->unit, &target.unit);
    EXPECT_EQ(kDamageShapedHealth - target.life.currentLife(), 2000);
    EXPECT_EQ(kDamageShapedHealth - ground.life.currentLife(), 2000);
    EXPECT_FALSE(DamageShapedHit(bird));
    EXPECT_EQ(log.entries.size(), 2u);
    // The attacker is recorded on a unit only while the hit is being dealt.
    EXPECT_EQ(target.unit.currentAttacker, nullptr);
}

TEST(ScalingDamage, WithoutAnAttackClockTheDamageIsTheBaseAndAZeroDurationFails) {
    AttackBattle battle;
    auto& damage = battle.Spawn<ScalingDamage>();
    const RuleStats scaling{{"maxDamage", {2500}}, {"maxDamageVsUlmog", {2500}}, {"maxDamageVsBuilding", {2500}},
                            {"damageMultiplierPerTick", {500}}, {"durationUntilDamage", {0}}};
    // IdleAttack stands in for an attack that offers no elapsed time, so no tick is added and the
    // base of 1000 comes out.
    Fighter& idle = battle.Make(FighterSpec().Damage(DamageRecord::Scaling).Stats(scaling), battle.Spawn<IdleAttack>(),
                                damage);
    Fighter& target = battle.Make(FighterSpec().Enemy().At(0, 800));
    EXPECT_EQ(ScalingDamage::CalculateDamageByTargetTypeWithModifier(idle.unit, target.unit), 1000);

    Fighter& broken = battle.Make(FighterSpec().Damage(DamageRecord::Scaling).Stats(scaling).Stat("attackDuration", 0),
                                  battle.Spawn<IdleAttack>(), damage);
    battle.Frames(1);
    // The division by the attack duration takes place even without an attack clock. It fails while
    // the amount is being worked out, before any life is taken, so the target stays at full
    // health.
    EXPECT_THROW(damage.ApplyDamage(0, broken.unit, &target.unit), DivideByZeroException);
    EXPECT_EQ(target.life.currentLife(), kDamageShapedHealth);
}

}  // namespace
