// The radioman kit in a real battle: the air support chosen by the target's class with the
// radioman's own numbers, its cooldown, the castle's strike point, the pistol and the
// secondary search it repeats every frame, and a target too small to scatter around.

#include <gtest/gtest.h>

#include <cstdlib>

#include "battle/simulation/spells/artillery_barrage_card.h"
#include "battle/simulation/spells/strafing_run_card.h"
#include "battle/simulation/tests/support/kit_battle.h"
#include "battle/units/components/unit_life.h"
#include "battle/units/kits/radioman_attack.h"
#include "battle/units/projectile_factory.h"
#include "battle/units/target_search_limiter.h"
#include "lockstep/math/int_extensions.h"

namespace Quarrystone::Drovn::Game::Testing {
namespace {

using Lockstep::Math::Vector2Fixed;
using RadiomanType = RadiomanAttack::ActiveAttackType;

// The reference cast throws std::bad_cast if the unit carries another kind of attack, so a wrong
// unit id ends the test here and never hands back a null.
RadiomanAttack& RadiomanOf(Unit& unit) { return dynamic_cast<RadiomanAttack&>(*unit.unitAttack); }

std::vector<Spell*> Spells(const KitBattle& battle) { return battle.Simulants<Spell>(); }

enum class KitRadiomanExpected { BombingRun, Artillery, Strafing };

// The name becomes the last part of the generated test name, so it must be unique among the cases
// and hold only letters, digits and underscores.
struct SupportCase {
    const char* name;
    int32_t targetId;
    KitRadiomanExpected spell;
};

class KitRadiomanSupport : public testing::TestWithParam<SupportCase> {};

TEST_P(KitRadiomanSupport, TheTargetsClassChoosesTheSpellWithTheRadiomansNumbers) {
    const SupportCase& c = GetParam();
    KitBattle battle;
    Unit& radioman = battle.Spawn(0, kRadiomanUnitId, {0, -9000});
    // The target stands 7000 straight ahead of the radioman and shares its X of 0, so an X in the
    // strike point other than 0 can only come from the scatter.
    battle.Spawn(1, c.targetId, {0, -2000});
    RadiomanAttack& attack = RadiomanOf(radioman);

    // The first air support needs no wait: it starts once the target is found and the unit stands.
    battle.FramesUntil([&] { return attack.currentAttackPhase() == AttackPhase::StartingAttack; }, 20);
    ASSERT_EQ(attack.activeAttackType(), RadiomanType::AirSupport);
    EXPECT_LE(battle.frame(), 4);
    // The cooldown is already at its full 9000 ms here, before a spell exists: it is charged when
    // the attack starts, not when the spell lands.
    EXPECT_EQ(attack.airSupportCooldownRemaining(), 9000);
    EXPECT_LE(Lockstep::Math::IntExtensions::Abs(attack.nextAirStrikePosition().X), 250);

    battle.FramesUntil([&] { return !Spells(battle).empty(); }, 40);
    const std::vector<Spell*> spells = Spells(battle);
    // Must be an ASSERT, because spells[0] is read right below and an empty list would be read out
    // of bounds.
    ASSERT_EQ(spells.size(), 1u);
    EXPECT_EQ(spells[0]->ownerIndex(), 0);
    // The strike point is settled at the start of the attack and the spell takes it over
    // unchanged, so the two must match exactly.
    EXPECT_EQ(spells[0]->position, attack.nextAirStrikePosition());
    switch (c.spell) {
        case KitRadiomanExpected::BombingRun: {
            const auto& stats = dynamic_cast<const ArtilleryBarrageCardStat&>(*spells[0]->cardStats);
            ASSERT_NE(dynamic_cast<ArtilleryBarrageCard*>(spells[0]), nullptr);
            EXPECT_EQ(stats.spellId, 75);
            EXPECT_EQ(stats.numberOfShots, 5);
            EXPECT_EQ(stats.runDistance, 8000);
            break;
        }
        case KitRadiomanExpected::Artillery: {
            const auto& stats = dynamic_cast<const ArtilleryBarrageCardStat&>(*spells[0]->cardStats);
            ASSERT_NE(dynamic_cast<ArtilleryBarrageCard*>(spells[0]), nullptr);
            // Artillery and bombing run use the same card and stat classes, so the casts can't
            // tell them apart. The spell id and the numbers do that.
            EXPECT_EQ(stats.spellId, 83);
            EXPECT_EQ(stats.numberOfShots, 4);
            EXPECT_EQ(stats.spellRadius, 2500);
            break;
        }
        case KitRadiomanExpected::Strafing: {
            ASSERT_NE(dynamic_cast<StrafingRunCard*>(spells[0]), nullptr);
            const auto& stats = dynamic_cast<const StrafingRunCardStat&>(*spells[0]->cardStats);
            EXPECT_EQ(stats.spellId, 76);
            EXPECT_EQ(stats.numberOfWaves, 2);
            break;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, KitRadiomanSupport,
                         testing::Values(SupportCase{"Building", kStillBuildingId, KitRadiomanExpected::BombingRun},
                                         SupportCase{"BuildingUlmog", kStillBuildingUlmogId, KitRadiomanExpected::BombingRun},
                                         SupportCase{"Ulmog", kStillUlmogId, KitRadiomanExpected::Artillery},
                                         SupportCase{"Troop", kStillTroopId, KitRadiomanExpected::Strafing}),
                         [](const testing::TestParamInfo<SupportCase>& info) { return std::string(info.param.name); });

// Two enemies are in play: a building 7000 ahead for the air support and a troop about 2700 away
// for the pistol. Both attacks share one phase and one attack type, so the loop has to sort them
// out frame by frame.
TEST(KitRadioman, AirSupportsComeACooldownApartAndThePistolFiresMeanwhile) {
    KitBattle battle;
    Unit& radioman = battle.Spawn(0, kRadiomanUnitId, {0, -9000});
    battle.Spawn(1, kStillBuildingId, {0, -2000});
    Unit& troop = battle.Spawn(1, kStillTroopId, {2500, -8000});
    RadiomanAttack& attack = RadiomanOf(radioman);

    std::vector<int64_t> supportStarts;
    int64_t lastCooldown = 0;
    int32_t pistolShots = 0;
    // 500 frames of 50 ms are 25000 ms, room for at least two starts that lie 9000 ms apart.
    for (int32_t i = 0; i < 500; ++i) {
        battle.Frames(1);
        // Between starts the remaining cooldown only falls, so a rise against the frame before
        // marks a new air support. The first one shows as a step up from the initial 0.
        if (attack.airSupportCooldownRemaining() > lastCooldown) supportStarts.push_back(battle.frame());
        lastCooldown = attack.airSupportCooldownRemaining();
        // A shot stays in its starting phase for several frames. Asking for exactly 50 ms elapsed
        // picks one of them, so each shot counts once.
        if (attack.currentAttackPhase() == AttackPhase::StartingAttack && attack.activeAttackType() == RadiomanType::Pistol &&
            attack.currentAttackElapsedMilliseconds() == 50)
            ++pistolShots;
    }
    ASSERT_GE(supportStarts.size(), 2u);
    // The start frames are turned into milliseconds: 9000 ms at 50 ms a frame means at least 180
    // frames between two starts.
    for (std::size_t i = 1; i < supportStarts.size(); ++i) EXPECT_GE((supportStarts[i] - supportStarts[i - 1]) * 50, 9000);
    EXPECT_EQ(attack.secondaryTarget(), &troop);
    EXPECT_GT(pistolShots, 5);
    // The pistol never shot at the air-support target: only the troop lost health.
    EXPECT_LT(troop.unitLife->currentLife(), 1000000);
}

TEST(KitRadioman, OnACastleTheStrikeLandsNearTheSideFacingTheCentreLine) {
    KitBattle battle;
    Unit& castle = *battle.context.battlefield.castleUnits[1];
    const int64_t radius = castle.RadiusFixed;
    // Places the radioman 6000 short of the castle's edge, on its low-Y side. That is the side the
    // strike is expected to lean towards.
    Unit& radioman = battle.Spawn(0, kRadiomanUnitId, {0, castle.Position.Y - radius - 6000});
    RadiomanAttack& attack = RadiomanOf(radioman);
    battle.FramesUntil([&] { return attack.currentAttackPhase() == AttackPhase::StartingAttack; }, 40);
    ASSERT_EQ(attack.currentTarget(), &castle);
    // The aim lies halfway from the castle's centre to its edge. With a radius of 4000 it would be
    // 2000 below the centre, and the strike could land up to 1000 away from it.
    const Vector2Fixed aim{castle.Position.X, castle.Position.Y - radius / 2};
    const Vector2Fixed off = attack.nextAirStrikePosition() - aim;
    // Compares squared distances, which needs no square root. The 2 added leaves a little room for
    // rounding in the fixed-point offset.
    EXPECT_LE(off.X * off.X + off.Y * off.Y, (radius / 4) * (radius / 4) + 2);
}

TEST(KitRadioman, WithoutAnEnemyInPistolRangeItAsksEveryFrameAndStandsStill) {
    KitBattle battle;
    Unit& radioman = battle.Spawn(0, kRadiomanUnitId, {0, -9000});
    battle.Spawn(1, kStillBuildingId, {0, -2000});
    RadiomanAttack& attack = RadiomanOf(radioman);
    // Waits until the first air support is over: its spell is out, the cooldown runs and the unit
    // is approaching again. From then on only the pistol is left to look for a target.
    battle.FramesUntil([&] { return attack.currentAttackPhase() == AttackPhase::ApproachingTarget &&
                                    attack.airSupportCooldownRemaining() > 0 && !Spells(battle).empty(); },
                       100);
    const Vector2Fixed standing = radioman.Position;
    // Watch the queue after the radioman's update, before the limiter serves it.
    int32_t framesAsked = 0;
    battle.EveryFrameAfterUpdates([&] {
        const TargetSearchLimiter& limiter = *battle.context.services.targetSearchLimiter;
        for (std::size_t i = 0; i < limiter.RequiredSearchesWaiting(); ++i)
            if (limiter.RequiredSearchAt(i) == PendingTargetSearch{&radioman, 1}) {
                ++framesAsked;
                return;
            }
    });
    // The wait above and these 40 frames make at most 140 frames, or 7000 ms. That is less than
    // the 9000 ms cooldown, so no second air support can break into the watch.
    battle.Frames(40);
    EXPECT_EQ(framesAsked, 40);
    EXPECT_EQ(attack.secondaryTarget(), nullptr);
    EXPECT_EQ(radioman.Position, standing);
}

TEST(KitRadioman, ATargetTooSmallToScatterAroundEndsTheBattleInItsBadState) {
    KitBattle battle([](SharedDataDefinitions::BattleRuleset& rules) {
        // The radius is changed through the constructor's callback, so the rule is in place before
        // the troop is spawned.
        SetStat(RuleOf(rules, kStillTroopId), "radius", 1);
    });
    battle.Spawn(0, kRadiomanUnitId, {0, -9000});
    battle.Spawn(1, kStillTroopId, {0, -2000});
    // Ten frames are enough, since the first air support starts within four. The exception comes
    // out of the frame that picks the strike point and isn't swallowed by the loop.
    EXPECT_THROW(battle.Frames(10), DivideByZeroException);
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game::Testing
