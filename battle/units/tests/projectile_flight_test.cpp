// Projectiles on real frames: flight speed, arrival at the target's rim or the aim point, the
// splash of non-tracking shots, shots at dead targets, the scatter draws and the hash fold.

#include <gtest/gtest.h>

#include <memory>
#include <tuple>
#include <vector>

#include "battle/units/components/unit_damage.h"
#include "battle/units/projectile_factory.h"
#include "battle/units/projectiles/projectile.h"
#include "battle/units/projectiles/projectile_stat.h"
#include "battle/units/stats/unit_stats.h"
#include "battle/units/stats/unit_stats_modifier.h"
#include "battle/units/tests/support/attack_fixture.h"
#include "lockstep/math/fnv_incremental_hash.h"
#include "lockstep/math/random_system.h"
#include "rules/battle_ruleset.h"

using namespace Quarrystone;
using namespace Quarrystone::Drovn::Game;
using namespace Quarrystone::Drovn::Game::AttackTesting;
using Quarrystone::Lockstep::Math::FNVIncrementalHash;

namespace {

// Fires projectiles from a source at the origin and follows them through real battle frames until
// they hit, land or stay in flight. Each hit is written to a shared damage log, which the tests
// read beside the shot's position. A tracking shot follows its target and hits that unit, while a
// non-tracking one flies to a point fixed when it is fired and harms only what its splash reaches.
// Scatter takes numbers from the battle's random system, so the number and order of draws are part
// of the result, and the last tests compare hashes.
struct Range {
    AttackBattle battle;
    DamageLog* damage = nullptr;
    Fighter* source = nullptr;

    // The damage log must exist before the source is made, because the source is built with it.
    // Giving the source its projectile rule comes last, since it needs the finished unit.
    explicit Range(RuleStats projectile = {{"projectileVelocity", {10000}}}) {
        damage = &battle.Spawn<DamageLog>();
        source = &battle.Make(FighterSpec(), battle.Spawn<IdleAttack>(), *damage);
        GiveProjectiles(source->unit, std::move(projectile));
    }
    // Velocity and scatter radius are taken from these arguments, not from the source's rule: a
    // shot fired with velocity 0 stands still although the rule says 10000. The splash radius does
    // come from the rule.
    Projectile& Fire(Fighter& target, bool tracking, int64_t offsetRadius = 0, int64_t velocity = 10000) {
        return battle.context.services.projectileFactory->SpawnProjectile(
            0, source->unit, target.unit, velocity, source->unit.Position, tracking, offsetRadius);
    }
};

TEST(ProjectileStatRecord, ReadsTheVelocityAndDefaultsTheRest) {
    Drovn::SharedDataDefinitions::UnitRule rule;
    rule.Stats = RuleStats{{"projectileVelocity", {8000, 9000}}};
    const ProjectileStat stat(rule, UnitStats(1, 0, 1));
    // The rule lists two values and these unit stats select the second one.
    EXPECT_EQ(stat.projectileVelocity, 9000);
    EXPECT_EQ(stat.projectileSplashRadius, 0);
    EXPECT_EQ(stat.projectileOffsetRadius, 0);
    EXPECT_EQ(stat.maxProjectilesPerFrame, 5);

    rule.Stats = RuleStats{{"projectileSplashRadius", {100}}};
    // The velocity is the one required value: a rule with only a splash radius throws, while the
    // other three fields fall back to their defaults.
    EXPECT_ANY_THROW(ProjectileStat(rule, UnitStats(1, 0, 0)));
}

TEST(ProjectileFlight, MovesFiveHundredPerFrameAtVelocityTenThousand) {
    Range range;
    Fighter& target = range.battle.Make(FighterSpec().Enemy().At(0, 10000));
    range.battle.Frames(1);
    Projectile& shot = range.Fire(target, true);
    EXPECT_TRUE(shot.Alive());
    range.battle.Frames(1);
    EXPECT_EQ(shot.Position, Vector2Fixed(0, 500));
    // This holds the position before the latest step, here the point of firing.
    EXPECT_EQ(shot.lastSimulationPosition, Vector2Fixed(0, 0));
    range.battle.Frames(3);
    EXPECT_EQ(shot.Position, Vector2Fixed(0, 2000));
    EXPECT_TRUE(range.damage->hits.empty());
}

TEST(ProjectileFlight, TrackingShotEndsAtTheRimOfAMovingTargetAndHitsIt) {
    Range range;
    Fighter& target = range.battle.Make(FighterSpec().Enemy().At(0, 2000).Radius(500));
    range.battle.Frames(1);
    Projectile& shot = range.Fire(target, true);
    range.battle.Frames(1);  // 500 along
    // Moving the target between frames shows that the remaining way is measured afresh in each
    // step.
    target.unit.Position = {0, 1600};
    range.battle.Frames(1);  // 1000 along: sqrt(1100^2 - 500^2) is still beyond the step
    EXPECT_EQ(shot.Position, Vector2Fixed(0, 1000));
    EXPECT_TRUE(range.damage->hits.empty());
    range.battle.Frames(1);  // arrives sqrt(600^2 - 500^2) = 331 further on
    ASSERT_EQ(range.damage->hits.size(), 1u);
    EXPECT_EQ(range.damage->hits[0].to, &target.unit);
    EXPECT_EQ(range.damage->hits[0].index, 0);
    // The way left is the square root computed above, not the plain gap of 600 - 500 = 100, so the
    // shot ends at 1000 + 331.
    EXPECT_EQ(shot.Position, Vector2Fixed(0, 1331));
    range.battle.Frames(1);
    // The hit is logged in the frame of arrival; this further frame shows that the shot is then
    // gone and does not hit twice.
    EXPECT_FALSE(shot.Alive());
    EXPECT_EQ(range.damage->hits.size(), 1u);
}

TEST(ProjectileFlight, ArrivesInItsFirstStepWhenSpawnedOnItsTarget) {
    Range range;
    Fighter& target = range.battle.Make(FighterSpec().Enemy().At(0, 300).Radius(500));
    range.battle.Frames(1);
    // The distance of 300 is less than the radius of 500, so nothing is left to fly and even a
    // step of 0 arrives.
    range.Fire(target, true, 0, 0);  // velocity 0, but within the target's radius
    range.battle.Frames(1);
    EXPECT_EQ(range.damage->hits.size(), 1u);
}

TEST(ProjectileFlight, VelocityZeroNeverArrivesFromAfar) {
    Range range;
    Fighter& target = range.battle.Make(FighterSpec().Enemy().At(0, 3000));
    range.battle.Frames(1);
    Projectile& shot = range.Fire(target, true, 0, 0);
    range.battle.Frames(20);
    EXPECT_TRUE(shot.Alive());
    // With a step of 0 the shot neither moves nor expires during these 20 frames.
    EXPECT_EQ(shot.Position, Vector2Fixed(0, 0));
    EXPECT_TRUE(range.damage->hits.empty());
}

TEST(ProjectileFlight, TrackingShotStillHitsATargetThatDiedInFlight) {
    Range range;
    Fighter& target = range.battle.Make(FighterSpec().Enemy().At(0, 1500).Health(100));
    range.battle.Frames(1);
    range.Fire(target, true);
    range.battle.Frames(1);
    target.life.TakeDamage(target.unit, 1000);
    ASSERT_FALSE(target.unit.Alive);
    // The shot has flown 500 of the 1500, and three more frames are enough for the rest.
    range.battle.Frames(3);
    ASSERT_EQ(range.damage->hits.size(), 1u);
    EXPECT_EQ(range.damage->hits[0].to, &target.unit);
}

TEST(ProjectileFlight, NonTrackingShotAimsAtTheNearEdgeAndSplashesThere) {
    Range range({{"projectileVelocity", {10000}}, {"projectileSplashRadius", {600}}});
    Fighter& target = range.battle.Make(FighterSpec().Enemy().At(0, 2000).Radius(400));
    Fighter& near = range.battle.Make(FighterSpec().Enemy().At(500, 1600));
    Fighter& far = range.battle.Make(FighterSpec().Enemy().At(0, 3000));
    Fighter& friendly = range.battle.Make(FighterSpec().At(0, 1700));
    range.battle.Frames(1);
    Projectile& shot = range.Fire(target, false);
    // The aim is the edge facing the source, 2000 - 400 = 1600, and it is fixed when the shot is
    // fired.
    EXPECT_EQ(shot.targetPosition(), Vector2Fixed(0, 1600));
    target.unit.Position = {0, 5000};  // the aim stays where it was fixed
    // Three steps reach 1500 and the fourth covers the last 100.
    range.battle.Frames(4);
    ASSERT_EQ(shot.Position, Vector2Fixed(0, 1600));
    std::vector<Unit*> hit;
    for (const auto& h : range.damage->hits) hit.push_back(h.to);
    // From (0, 1600) with a radius of 600, near is 500 away and is hit, while far is 1400 away.
    // The friendly unit is only 100 away but is spared as one of the source's own side, and the
    // original target has moved out to 3400.
    EXPECT_EQ(hit, (std::vector<Unit*>{&near.unit}));
    static_cast<void>(far);
    static_cast<void>(friendly);
}

TEST(ProjectileFlight, NonTrackingShotWithoutSplashRadiusDamagesNobody) {
    Range range;
    Fighter& target = range.battle.Make(FighterSpec().Enemy().At(0, 800));
    range.battle.Frames(1);
    Projectile& shot = range.Fire(target, false);
    // The shot reaches its aim and ends, but without a splash radius even the target standing
    // there takes no damage.
    range.battle.Frames(3);
    EXPECT_FALSE(shot.Alive());
    EXPECT_TRUE(range.damage->hits.empty());
}

TEST(ProjectileFlight, ScatterDrawsTwoNumbersForEveryShotThatHasAnOffset) {
    Range range;
    Fighter& target = range.battle.Make(FighterSpec().Enemy().At(0, 5000));
    range.battle.Frames(1);
    // A second generator with the same seed as the battle's repeats its draws. The radius must be
    // drawn before the angle, or the two sequences would give different offsets.
    Lockstep::Math::RandomSystem expected;
    expected.init_genrand(1);
    const int32_t r = expected.genrand_intToN(300);
    const int32_t a = expected.genrand_intToN(360);

    range.Fire(target, false, 0);  // no offset: no draw
    Projectile& shot = range.Fire(target, false, 300);
    EXPECT_EQ(shot.targetPosition(),
              Vector2Fixed(0, 5000) + Vector2Fixed(r * Lockstep::Math::Trig::Cos(a) / 1000,
                                                   r * Lockstep::Math::Trig::Sin(a) / 1000));
    range.Fire(target, true, 300);  // a tracking shot draws too
    expected.genrand_intToN(300);
    expected.genrand_intToN(360);
    // Comparing the next raw number shows that both generators have made the same number of draws:
    // none for the first shot and two for each of the others.
    EXPECT_EQ(range.battle.context.services.randomSystem->genrand_int32(), expected.genrand_int32());
}

TEST(ProjectileHash, FoldsAliveAsOneByteThenXThenY) {
    Range range;
    Fighter& target = range.battle.Make(FighterSpec().Enemy().At(0, 10000));
    range.battle.Frames(1);
    Projectile& shot = range.Fire(target, true);
    range.battle.Frames(1);
    // Each result is the starting value for the next fold, so the order matters, and so does the
    // width: the flag goes in as one byte, the coordinates as 64-bit numbers. The 77 is just a
    // starting hash.
    uint64_t expected = FNVIncrementalHash::CalculateIncrementalHash(uint8_t{1}, 77);
    expected = FNVIncrementalHash::CalculateIncrementalHash(int64_t{0}, expected);
    expected = FNVIncrementalHash::CalculateIncrementalHash(int64_t{500}, expected);
    EXPECT_EQ(shot.ContributeToHash(77), expected);
}

TEST(ProjectileHash, SameShotsInTwoBattlesGiveTheSameFrameHashes) {
    auto run = [] {
        Range range({{"projectileVelocity", {7000}}, {"projectileSplashRadius", {500}}});
        Fighter& a = range.battle.Make(FighterSpec().Enemy().At(300, 4000).Radius(300));
        Fighter& b = range.battle.Make(FighterSpec().Enemy().At(-900, 2500).Radius(200));
        range.battle.Frames(1);
        std::vector<uint64_t> hashes;
        for (int32_t frame = 0; frame < 30; ++frame) {
            // A shot is fired every third frame, ten in all. Among those frames the even ones are
            // also multiples of six, so a gets the five tracking shots and b the five that splash.
            // All have an offset, so the random draws affect the hashes too.
            if (frame % 3 == 0) range.Fire(frame % 2 == 0 ? a : b, frame % 6 == 0, 400, 7000);
            b.unit.Position = b.unit.Position + Vector2Fixed(30, 0);
            range.battle.Frames(1);
            hashes.push_back(range.battle.loop.frameHashValue());
        }
        return std::make_tuple(hashes, range.damage->hits.size());
    };
    const auto first = run();
    EXPECT_EQ(first, run());
    // Two runs without a single hit would also compare equal, so at least one hit is required.
    EXPECT_GT(std::get<1>(first), 0u);
}

}  // namespace
