// Air-dropped troops (the parachute descent and the landing) and castle spawns with a seek
// point.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/base/game_constants.h"
#include "battle/units/attacks/no_attack.h"
#include "battle/units/effects/parachute_descend_effect.h"
#include "battle/units/tests/support/factory_fixture.h"

namespace Quarrystone::Drovn::Game {
namespace {

using namespace FactoryTesting;
using Lockstep::Unit::SeekBehaviors;
using UnitTesting::CountingEffect;
using UnitTesting::RecordingEffectVisualizer;
using UnitTesting::ScriptedAttack;

// A troop without an entering-play delay, as the air-dropping cards field them.
constexpr int32_t kParatrooperId = 20;

class AirDropTest : public ::testing::Test {
protected:
    AirDropTest() {
        RuleStats paratrooper = BaseStats(500, 100000);
        paratrooper["turnSpeed"] = {90000};
        battle.AddRule(kParatrooperId, *battle.Rule(kTroopId).Components, paratrooper);
        battle.factory.AddUnitStat(kParatrooperId, 0, 0, 0);
        battle.factory.AddUnitStat(kParatrooperId, 1, 0, 0);
        battle.factory.AddUnitStat(kTroopId, 0, 0, 0);
        battle.PlaceTowers();
    }

    std::vector<RecordingEffectVisualizer*> ParachuteVisuals() const {
        std::vector<RecordingEffectVisualizer*> found;
        for (const auto& visual : battle.units.visualizers.effects)
            if (visual->effectIdentifier == static_cast<int32_t>(UnitEffectId::Parachute)) found.push_back(visual.get());
        return found;
    }

    FactoryTestBattle battle;
    UnitFactory& factory = battle.factory;
};

TEST_F(AirDropTest, ADescentOf2000MillisecondsLandsInTheFortiethUpdate) {
    Unit& unit = factory.AirDropUnitOnField(0, kParatrooperId, {3000, -30000}, 2000);
    auto* parachute = unit.GetAlwaysUpdateEffect<ParachuteDescendEffect>();
    ASSERT_NE(parachute, nullptr);
    ASSERT_NE(parachute->parachuteDescendAttack, nullptr);
    auto* ownAttack = dynamic_cast<ScriptedAttack*>(unit.unitAttack);
    // The unit's own attack is covered by the stand-in from the start.
    EXPECT_EQ(ownAttack, nullptr);
    EXPECT_NE(dynamic_cast<NoAttack*>(unit.unitAttack), nullptr);
    CountingEffect& effect = battle.units.Spawn<CountingEffect>();
    unit.AddIntrinsicEffect(effect);

    for (int32_t frame = 1; frame < 40; ++frame) {
        battle.Frames(1);
        SCOPED_TRACE("frame " + std::to_string(frame));
        ASSERT_FALSE(unit.Alive);
        // Team bits only: no ordinary search of any layer finds it, and it avoids only wisps.
        ASSERT_EQ(unit.gameUnitObjectFlags, ObjectFlags::Team1);
        ASSERT_EQ(unit.avoidanceSearchFlags, ObjectFlags::WispPhase);
        ASSERT_EQ(unit.unitAttack, parachute->parachuteDescendAttack);
        ASSERT_EQ(effect.updates, 0);
        ASSERT_EQ(unit.GetAlwaysUpdateEffects().size(), 1u);
    }
    EXPECT_EQ(parachute->millisecondsTillEffectExpires, 50);

    battle.Frames(1);
    EXPECT_TRUE(unit.Alive);
    EXPECT_TRUE(unit.GetAlwaysUpdateEffects().empty());
    EXPECT_EQ(unit.gameUnitObjectFlags, ObjectFlags::Team1 | ObjectFlags::OnGround);
    EXPECT_EQ(unit.avoidanceSearchFlags, ObjectFlags::OnGround);
    ownAttack = dynamic_cast<ScriptedAttack*>(unit.unitAttack);
    ASSERT_NE(ownAttack, nullptr);

    // In play from the next frame: its attack and its effects run again.
    battle.Frames(2);
    EXPECT_GT(ownAttack->attacks, 0);
    EXPECT_GT(effect.updates, 0);
}

TEST_F(AirDropTest, TheDescentStopsTheUnitAndShowsTheParachute) {
    // Moving and seeking when it is made; the descent halts it.
    factory.OnUnitSpawned.Subscribe([](Unit& unit) {
        dynamic_cast<UnitTesting::ScriptedMovement&>(*unit.unitMovement).state = MovementState::FollowingAttackOrders;
        unit.SetSeekPoint({0, 0}, 100);
    });
    Unit& unit = factory.AirDropUnitOnField(1, kParatrooperId, {-2000, 30000}, 500);
    EXPECT_EQ(dynamic_cast<UnitTesting::ScriptedMovement&>(*unit.unitMovement).state, MovementState::Idle);
    EXPECT_EQ(unit.SeekBehavior, SeekBehaviors::None);
    auto* ownAttack = dynamic_cast<ScriptedAttack*>(unit.unitAttack);
    ASSERT_EQ(ownAttack, nullptr);
    ParachuteDescendEffect& parachute = *unit.GetAlwaysUpdateEffect<ParachuteDescendEffect>();
    EXPECT_EQ(unit.gameUnitObjectFlags, ObjectFlags::Team2);

    const std::vector<RecordingEffectVisualizer*> visuals = ParachuteVisuals();
    ASSERT_EQ(visuals.size(), 1u);
    EXPECT_EQ(parachute.visualizer, visuals[0]);
    EXPECT_EQ(visuals[0]->calls, (std::vector<std::string>{"Init"}));

    // Something steers it while it floats; the landing lets go of that.
    unit.SetSeekPoint({0, 0}, 100);
    battle.Frames(10);
    EXPECT_TRUE(unit.Alive);
    EXPECT_EQ(unit.SeekBehavior, SeekBehaviors::None);
    EXPECT_EQ(visuals[0]->calls, (std::vector<std::string>{"Init", "RemoveEffect"}));
    EXPECT_EQ(unit.gameUnitObjectFlags, ObjectFlags::Team2 | ObjectFlags::OnGround);
}

TEST_F(AirDropTest, TheLandingRestoresTheOriginalAttackWithItsState) {
    Unit& grounded = factory.SpawnUnitOnField(0, factory.GetUnitStats(kParatrooperId, 0), {-6000, -30000});
    auto& groundedAttack = dynamic_cast<ScriptedAttack&>(*grounded.unitAttack);

    Unit& unit = factory.AirDropUnitOnField(0, kParatrooperId, {6000, -30000}, 1000);
    ParachuteDescendEffect& parachute = *unit.GetAlwaysUpdateEffect<ParachuteDescendEffect>();
    battle.Frames(1);
    // Another effect covers the attack during the descent, and lets go after the landing.
    NoAttack& later = battle.units.Spawn<NoAttack>();
    unit.OverwriteAttackVerb(later);
    battle.Frames(19);

    ASSERT_TRUE(unit.Alive);
    EXPECT_EQ(unit.unitAttack, &later);
    unit.RevertAttackVerb(later);
    auto* ownAttack = dynamic_cast<ScriptedAttack*>(unit.unitAttack);
    ASSERT_NE(ownAttack, nullptr);
    EXPECT_NE(ownAttack, &groundedAttack);
    // Interrupted once, when the descent began; created and initialised like any other unit.
    EXPECT_EQ(ownAttack->interruptions, 1);
    EXPECT_EQ(groundedAttack.interruptions, 0);
    EXPECT_EQ(ownAttack->initialized, groundedAttack.initialized);
    EXPECT_EQ(parachute.parachuteDescendAttack, nullptr);
    // Nothing else is left on the stack: reverting the own attack now has nothing to go back to.
    EXPECT_THROW(unit.RevertAttackVerb(*ownAttack), InvalidOperationException);
}

TEST_F(AirDropTest, ADropIsPlacedAsAFieldSpawnByRecord) {
    struct Case {
        int32_t player;
        Vector2Fixed requested;
        bool byId;
        int64_t rotation;
    };
    const std::vector<Case> cases{
        {0, {30000, -5000}, true, 0},
        {1, {-30000, 5000}, true, 180000},
        {1, {1000, 20000}, false, 45000},
        {0, {0, 10000}, false, 270000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.player);
        factory.AddUnitStat(kParatrooperId, c.player, 0, 0);
        const auto& stats = factory.GetUnitStats(kParatrooperId, c.player);
        const Vector2Fixed expected =
            factory.NudgeSpawnPosition(factory.RestrictSpawnPositionFullField(c.player, c.requested));
        Unit& unit = c.byId ? factory.AirDropUnitOnField(c.player, kParatrooperId, c.requested, 1000)
                            : factory.AirDropUnitOnField(c.player, stats, c.requested, c.rotation, 1000);
        EXPECT_EQ(unit.Position, expected);
        EXPECT_EQ(unit.Rotation, c.rotation);
        EXPECT_EQ(unit.playerIndex(), c.player);
        EXPECT_EQ(unit.GetAlwaysUpdateEffect<ParachuteDescendEffect>()->millisecondsTillEffectExpires, 1000);
    }
    EXPECT_THROW(factory.AirDropUnitOnField(0, 999, {0, -30000}, 1000), InvalidOperationException);
}

TEST_F(AirDropTest, TheEndOfAnEnteringPlayDelayDropsADescentUnlanded) {
    // The troop enters play after 1000 ms; ending that delay empties the always-update
    // effects without telling them, so a longer descent never lands and the stand-in stays.
    Unit& unit = factory.AirDropUnitOnField(0, kTroopId, {3000, -30000}, 2000);
    EXPECT_EQ(unit.enteringPlayMillisecondsRemaining, 1000);
    ParachuteDescendEffect& parachute = *unit.GetAlwaysUpdateEffect<ParachuteDescendEffect>();
    battle.Frames(20);

    EXPECT_TRUE(unit.Alive);
    EXPECT_TRUE(unit.GetAlwaysUpdateEffects().empty());
    EXPECT_EQ(unit.gameUnitObjectFlags, ObjectFlags::Team1 | ObjectFlags::OnGround);
    EXPECT_EQ(unit.unitAttack, parachute.parachuteDescendAttack);
    EXPECT_EQ(ParachuteVisuals().at(0)->calls, (std::vector<std::string>{"Init"}));
}

TEST_F(AirDropTest, CastleSpawnsWithASeekPointAreCastleSpawns) {
    FactoryTestBattle plain;
    const auto& stats = factory.GetUnitStats(kTroopId, 0);

    std::vector<Vector2Fixed> expected;
    for (int32_t i = 0; i < 4; ++i) expected.push_back(plain.factory.GetNextUnitSpawnPosition(0, 2));

    std::vector<Unit*> spawned;
    factory.OnUnitSpawned.Subscribe([&spawned](Unit& unit) { spawned.push_back(&unit); });
    factory.SpawnUnitsAtCastleWithSeekPoint(0, stats, 3, 2, {0, 40000});
    // The pattern's counter goes on from where the seek-point spawn left it.
    factory.SpawnUnitsAtCastle(0, stats, 1, 2);

    ASSERT_EQ(spawned.size(), 4u);
    for (std::size_t i = 0; i < spawned.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(spawned[i]->Position, expected[i]);
        EXPECT_EQ(spawned[i]->Rotation, 0);
        EXPECT_EQ(spawned[i]->enteringPlayMillisecondsRemaining, 0);
        EXPECT_TRUE(spawned[i]->Alive);
        EXPECT_EQ(spawned[i]->SeekBehavior, SeekBehaviors::None);
    }
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game
