// Spells on real units in a battle built from the bundled rules: foxholes, fear, last stand,
// the unit-placing spells, the capture point cards and the bunker rockets.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "battle/base/game_constants.h"
#include "battle/simulation/game_simulation_context.h"
#include "battle/simulation/spells/artillery_barrage_card.h"
#include "battle/simulation/spells/bomb_cards.h"
#include "battle/simulation/spells/capture_point_cards.h"
#include "battle/simulation/spells/foxhole_card.h"
#include "battle/simulation/spells/rocket_strike_card.h"
#include "battle/simulation/spells/spawn_multi_units_card.h"
#include "battle/simulation/spells/spell_targeting.h"
#include "battle/simulation/spells/unit_effect_spells.h"
#include "battle/simulation/tests/support/battle_setup_support.h"
#include "battle/simulation/tests/support/card_test_support.h"
#include "battle/units/capture_points/capture_point_effect.h"
#include "battle/units/components/unit_life.h"
#include "battle/units/effects/control_effects.h"
#include "battle/units/attacks/attack_stat.h"
#include "battle/units/effects/death_immune_unit_effect.h"
#include "battle/units/effects/life_effects.h"
#include "battle/units/effects/lifecycle_effects.h"
#include "battle/units/effects/stat_effects.h"
#include "battle/units/stats/unit_stats_modifier.h"
#include "battle/units/effects/parachute_descend_effect.h"
#include "battle/units/movement/movement_variants.h"
#include "battle/units/stats/unit_stats.h"
#include "battle/units/stats/unit_stats_modifier.h"
#include "battle/units/unit.h"
#include "battle/units/unit_factory.h"
#include "battle/units/unit_tracker.h"
#include "lockstep/errors.h"
#include "rules/battle_ruleset.h"

namespace Quarrystone::Drovn::Game {
namespace {

using Lockstep::Math::Vector2Fixed;
using SharedDataDefinitions::BattleRuleset;
using SharedDataDefinitions::DestructibleRule;
using Testing::BuiltBattle;
using Testing::MakeCardRule;
using ::testing::IsEmpty;
using ::testing::SizeIs;

using Stats = Testing::CardStats;
using Testing::WithStats;


// A circle of 3000 on the caster's own units, lasting a second.
Stats AllyCircle(const Stats& overrides = {}) {
    // Tables are merged left to right, the later value winning. FoxholeStats, EnemyCircle and
    // FireBomb all wrap this one, so a test's own entry beats every default below it:
    // canTargetEnemies is 0 here, becomes 1 in EnemyCircle, and could be changed once more by the
    // caller.
    return WithStats({{"effectDuration", 1000}, {"spellRadius", 3000}, {"canTargetBuildings", 1}, {"canTargetTroops", 1},
                 {"canTargetUlmogs", 1}, {"canTargetAllies", 1}, {"canTargetEnemies", 0},
                 {"affectsFlyingUnits", 0}},
                overrides);
}

// Two capture points, one on each half, on the destructible object of the bundled rules.
void AddCapturePoints(BattleRuleset& ruleset) {
    // Runs as the editRuleset hook of the fixture's battle options. All thirteen entries of a stat
    // hold the same value, so whichever entry the battle reads, the number is the same.
    for (auto& unit : *ruleset.Units) {
        if (unit.UnitId != ruleset.MatchRuleset->DestructibleObject) continue;
        unit.Components->Special = "Destructible";
        auto& stats = *unit.Stats;
        stats["capturePointMaxOccupants"] = std::vector<int32_t>(13, 3);
        stats["capturePointDefenseMin"] = std::vector<int32_t>(13, 200);
        stats["capturePointDefenseMax"] = std::vector<int32_t>(13, 800);
        stats["rangeIncreaseMultiplier"] = std::vector<int32_t>(13, 150);
        stats["capturePointMaxHealth"] = std::vector<int32_t>(13, 1000000);
    }
    // Both points go into the first kingdom only, at the same X and with mirrored Y.
    // CapturePointCardTest knows the one at Y -20000 as redPoint and the one at Y 20000 as
    // bluePoint.
    auto& destructibles = *(*ruleset.Kingdoms)[0].Destructibles;
    destructibles.push_back(DestructibleRule{.objectId = 7, .positionX = 20000, .positionY = -20000, .radius = 1500,
                                             .blockUnits = true, .isCapturePoint = true});
    destructibles.push_back(DestructibleRule{.objectId = 8, .positionX = 20000, .positionY = 20000, .radius = 1500,
                                             .blockUnits = true, .isCapturePoint = true});
}

// Each test gets its own fixture object and so its own battle, started from the fixed seed 11.
// Tests queue work on the context, then call Frames to let the simulation carry it out before they
// look at the results.
class SpellUnitsTest : public ::testing::Test {
protected:
    explicit SpellUnitsTest(Testing::BuiltBattleOptions options = {.seed = 11, .editRuleset = AddCapturePoints})
        : battle(std::move(options)) {}

    GameSimulationContext& Context() { return battle.context; }
    UnitFactory& Units() { return *Context().services.unitFactory; }
    // One frame is 50 milliseconds of battle time, which is how the frame counts in the tests are
    // worked out: Frames(20) is one second.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Context().lockstepSimulation->SimulateOneFrame();
    }
    // A rifleman of the player's, in play after a frame.
    Unit& Troop(int32_t player, Vector2Fixed position) {
        // The paratrooper test counts player 0's units of this same id 10, so a troop placed there
        // for player 0 would be counted too.
        Unit& unit = Units().SpawnUnitOnFieldUnrestricted(player, 10, position);
        return unit;
    }
    // Builds a new record for the cast, fills it from a card rule and hands it to the spell. The
    // record must be initialized first because the spell is given it in its own Initialize.
    // Nothing is simulated here: callers run a frame before checking what the spell did.
    template <class SpellClass, class Record>
    SpellClass& Cast(int32_t cardId, int32_t player, Vector2Fixed position, const Stats& stats) {
        auto record = std::make_shared<Record>();
        record->Initialize(MakeCardRule(cardId, stats), player, 0);
        auto& spell = Context().Spawn<SpellClass>();
        spell.Initialize(Context(), player, position, record);
        return spell;
    }

    BuiltBattle battle;
};

// ---- Foxhole ----------------------------------------------------------------------------

Stats FoxholeStats(const Stats& overrides = {}) {
    return AllyCircle(WithStats({{"damageTakenMultiplierDecrease", 500}, {"damageTakenByUlmogsMultiplierDecrease", 600},
                            {"damageTakenByBuildingsMultiplierDecrease", 700}},
                           overrides));
}

TEST_F(SpellUnitsTest, AUnitInAFoxholeStandsStillOnTheFoxholeLayerTakesLessDamageAndComesOutAfterItsTime) {
    Unit& troop = Troop(0, {0, -20000});
    Frames(2);
    ASSERT_TRUE(troop.Alive);
    // Both values are read before the cast. The test ends by checking that the unit has exactly
    // this movement object and this multiplier again, so the effect has to put them back and not
    // merely drop its own.
    IUnitMovement* ownMovement = troop.unitMovement;
    const int64_t damageTaken = troop.unitLife->currentDamageMultiplier();

    Cast<FoxholeCard, FoxholeCardStat>(117, 0, {0, -20000}, FoxholeStats());
    Frames(1);
    auto* foxhole = troop.GetUnitEffect<FoxholeUnitEffect>();
    ASSERT_NE(foxhole, nullptr);
    // The unit now points at a movement that is a member of the effect itself, so the pointer must
    // be put back before the effect goes away.
    EXPECT_EQ(troop.unitMovement, &foxhole->foxholeMovement);
    EXPECT_NE(troop.gameUnitObjectFlags & ObjectFlags::Foxhole, 0);
    // The foxhole bit takes the place of the ground bit; the unit isn't on both layers at once.
    EXPECT_EQ(troop.gameUnitObjectFlags & ObjectFlags::OnGround, 0);
    EXPECT_NE(troop.unitLife->currentDamageMultiplier(), damageTaken);

    // What finds a unit in a foxhole: circles unless they say otherwise, never rectangles.
    Frames(1);
    RadiusSpellTargetingHandler circle;
    RectSpellTargetingHandler rect;
    // Counts matches instead of stopping at the first, so a handler that listed the same unit
    // twice would give 2 and fail the checks for 1.
    const auto countFound = [&](auto& handler, const CardStat& stats) {
        int found = 0;
        for (Unit* unit : handler.GetInitialTargets(Context(), {0, -20000}, stats)) found += unit == &troop;
        return found;
    };
    RadiusSpellCardStat reaching, notReaching;
    reaching.Initialize(MakeCardRule(83, AllyCircle()), 0, 0);
    notReaching.Initialize(MakeCardRule(83, AllyCircle({{"affectsFoxholeUnits", 0}})), 0, 0);
    RectSpellCardStat rectangle;
    rectangle.Initialize(MakeCardRule(106, AllyCircle({{"rectWidth", 4000}, {"rectHeight", 3000}})), 0, 0);
    // The radius around a rectangle is half its diagonal: half sides of 2000 and 1500 give the
    // square root of 4000000 + 2250000, which is 2500.
    EXPECT_EQ(rectangle.shapeRadius, 2500);
    EXPECT_EQ(countFound(circle, reaching), 1);
    EXPECT_EQ(countFound(circle, notReaching), 0);
    // This record leaves affectsFoxholeUnits unset just as the first circle does, and the unit
    // stands at the centre, so it's the rectangular search that passes it over, not the stat or
    // the distance.
    EXPECT_EQ(countFound(rect, rectangle), 0);

    // Two frames have run since the cast, so this makes 22, or 1100 milliseconds against a
    // duration of 1000.
    Frames(20);  // the effect's second is up
    EXPECT_EQ(troop.GetUnitEffect<FoxholeUnitEffect>(), nullptr);
    EXPECT_EQ(troop.unitMovement, ownMovement);
    EXPECT_EQ(troop.gameUnitObjectFlags & ObjectFlags::Foxhole, 0);
    EXPECT_EQ(troop.unitLife->currentDamageMultiplier(), damageTaken);
}

TEST_F(SpellUnitsTest, ASecondFoxholeResetsTheTimeAndAFrightenedUnitLosesItsFear) {
    Unit& troop = Troop(0, {0, -20000});
    Frames(2);
    // The fear is given 5000 milliseconds, far more than the frames run here, so its absence after
    // one frame can't come from running out.
    troop.AddEffect(Context().Spawn<FearEffect>(5000));
    Cast<FoxholeCard, FoxholeCardStat>(117, 0, {0, -20000}, FoxholeStats({{"effectDuration", 3000}}));
    Frames(1);
    EXPECT_EQ(troop.GetUnitEffect<FearEffect>(), nullptr);
    // The second foxhole is shorter on purpose. About 2950 of the first 3000 milliseconds are
    // left, so a rule that kept the longer time would leave far more than 400 on the effect.
    Cast<FoxholeCard, FoxholeCardStat>(117, 0, {0, -20000}, FoxholeStats({{"effectDuration", 400}}));
    Frames(1);
    ASSERT_THAT(troop.GetUnitEffects<FoxholeUnitEffect>(), SizeIs(1));
    EXPECT_LE(troop.GetUnitEffect<FoxholeUnitEffect>()->millisecondsTillEffectExpires, 400);
    // Some 500 milliseconds have now passed since the first cast. Its own duration would still be
    // running, so the missing effect shows that the second time replaced it.
    Frames(8);
    EXPECT_EQ(troop.GetUnitEffect<FoxholeUnitEffect>(), nullptr);
}

// ---- Fear and last stand ------------------------------------------------------------------

TEST_F(SpellUnitsTest, TheRocketStrikeFrightensTroopsInItsFearCircleAndNeverShortensAFear) {
    // The strike lands at X 0 with a fear radius of 4000: these troops stand 0, 1500 and 9000 away
    // from it, two inside the circle and one clearly outside.
    Unit& nearTroop = Troop(1, {0, 20000});
    Unit& longAfraid = Troop(1, {1500, 20000});
    Unit& farTroop = Troop(1, {9000, 20000});
    Frames(2);
    longAfraid.AddEffect(Context().Spawn<FearEffect>(9000));
    // Damage of 1 and no knockback leave the troops alive and in place to be examined, and an
    // impact delay of 0 brings the hit into the very next frame.
    Cast<RocketStrikeCard, RocketStrikeCardStat>(
        105, 0, {0, 20000},
        WithStats(AllyCircle({{"canTargetAllies", 0}, {"canTargetEnemies", 1}}),
             {{"damage", 1}, {"damageVsUlmog", 1}, {"damageVsBuilding", 1}, {"impactDelay", 0},
              {"knockbackDuration", 0}, {"knockbackSpeed", 0}, {"fearEffectDuration", 2000},
              {"fearEffectRadius", 4000}}));
    Frames(1);
    ASSERT_NE(nearTroop.GetUnitEffect<FearEffect>(), nullptr);
    EXPECT_GT(nearTroop.GetUnitEffect<FearEffect>()->millisecondsTillEffectExpires, 1900);
    // One frame takes the 9000 down to about 8950. Had the strike written its own 2000 over it,
    // the value would be far below 8000.
    EXPECT_GT(longAfraid.GetUnitEffect<FearEffect>()->millisecondsTillEffectExpires, 8000);
    EXPECT_EQ(farTroop.GetUnitEffect<FearEffect>(), nullptr);
}

TEST_F(SpellUnitsTest, LastStandProtectsTheUnitsInItsCircleInTheFirstFrameOnly) {
    Unit& inside = Troop(0, {0, -20000});
    Frames(2);
    Cast<LastStandCard, LastStandCardStat>(107, 0, {0, -20000}, AllyCircle({{"maxAbsorbedDamage", 50000}}));
    Frames(1);
    // Placed 500 from the centre of a circle of 3000, while the spell's second is still running.
    // Neither distance nor time rules this unit out; it simply wasn't there in the first frame.
    Unit& late = Troop(0, {500, -20000});
    Frames(3);
    auto* immune = inside.GetUnitEffect<DeathImmuneUnitEffect>();
    ASSERT_NE(immune, nullptr);
    EXPECT_EQ(immune->maxAbsorbedDamage, 50000);
    EXPECT_EQ(late.GetUnitEffect<DeathImmuneUnitEffect>(), nullptr);
    // Four frames, or 200 milliseconds, have passed since the cast, so the effect is still on. The
    // blow is far above the 50000 of maxAbsorbedDamage and the unit must survive it all the same.
    inside.unitLife->TakeDamage(inside, 100000000);
    Frames(1);
    EXPECT_TRUE(inside.Alive);
}

// ---- Burning ----------------------------------------------------------------------------

Stats EnemyCircle(const Stats& overrides = {}) {
    return AllyCircle(WithStats({{"canTargetAllies", 0}, {"canTargetEnemies", 1}}, overrides));
}

Stats FireBomb(const Stats& overrides = {}) {
    // The impact damage of 1 keeps a troop alive long enough to be seen burning. With
    // burnDamagePerTickVsBuildings at 0, the phosphorus test expects a tower in the fire to get no
    // burning effect at all.
    return EnemyCircle(WithStats({{"damage", 1}, {"damageVsUlmog", 1}, {"damageVsBuilding", 1}, {"impactDelay", 0},
                             {"knockbackDuration", 0}, {"knockbackSpeed", 0}, {"burnEffectDuration", 900},
                             {"burnTickDuration", 300}, {"burnDamagePerTick", 50}, {"burnDamagePerTickVsUlmogs", 40},
                             {"burnDamagePerTickVsBuildings", 0}},
                            overrides));
}

TEST_F(SpellUnitsTest, TheFireBombSetsItsCircleAlightAfterItsImpactAndNeverWeakensAStrongerBurn) {
    Unit& troop = Troop(1, {0, 20000});
    Unit& burningHot = Troop(1, {1000, 20000});
    Frames(2);
    Cast<FireBombCard, FireBombCardStat>(82, 0, {0, 20000}, FireBomb());
    Frames(1);  // the impact
    EXPECT_EQ(troop.GetUnitEffect<BurningUnitEffect>(), nullptr);
    // The hotter burn goes on between the impact frame and the frame that lays the fire, so the
    // bomb meets it already there. It is 500 every 100 milliseconds against the bomb's 50 every
    // 300.
    auto& hot = Context().Spawn<BurningUnitEffect>();
    hot.millisecondsTillEffectExpires = 5000;
    hot.tickDuration = 100;
    hot.damagePerTick = 500;
    burningHot.AddEffect(hot);
    Frames(1);
    auto* burn = troop.GetUnitEffect<BurningUnitEffect>();
    ASSERT_NE(burn, nullptr);
    EXPECT_EQ(burn->tickDuration, 300);
    EXPECT_EQ(burn->damagePerTick, 50);
    EXPECT_FALSE(burn->canCausePanic);
    // One effect with its old numbers means the weaker burn was neither added beside the stronger
    // one nor mixed into it. The remaining time falls only by the frame just run, from 5000 to
    // about 4950.
    EXPECT_THAT(burningHot.GetUnitEffects<BurningUnitEffect>(), SizeIs(1));
    EXPECT_EQ(hot.damagePerTick, 500);
    EXPECT_GT(hot.millisecondsTillEffectExpires, 4800);
    EXPECT_EQ(hot.tickDuration, 100);
}

TEST_F(SpellUnitsTest, WhitePhosphorusKeepsTopingUpTheBurnOfAUnitInItsFireAndSparesBuildings) {
    Unit& troop = Troop(1, {0, 20000});
    Unit* tower = Context().battlefield.foreTowerUnits[1];
    ASSERT_NE(tower, nullptr);
    Frames(2);
    // These entries pass through FireBomb, EnemyCircle and AllyCircle as overrides, so spellRadius
    // ends up 1 and not 3000. The zero delays let the single shell fire and land within two
    // frames.
    const Stats shells{{"damageRadius", 2000}, {"durationUntilDamage", 0}, {"durationUntilNextShot", 0},
                       {"numberOfShots", 1}, {"runDistance", 0}, {"maxAngleOffset", 0}, {"maxPosOffset", 1},
                       {"effectDuration", 1000}, {"spellRadius", 1}, {"burnCausesPanic", 1}, {"panicOnlyWhenFatal", 1}};
    Cast<WhitePhosphorousCard, WhitePhosphorousCardStat>(116, 0, {0, 20000}, FireBomb(shells));
    Cast<WhitePhosphorousCard, WhitePhosphorousCardStat>(116, 0, tower->Position, FireBomb(shells));
    Frames(2);  // fired, then landed and burning
    auto* burn = troop.GetUnitEffect<BurningUnitEffect>();
    ASSERT_NE(burn, nullptr);
    EXPECT_TRUE(burn->canCausePanic);
    EXPECT_TRUE(burn->panicOnlyWhenFatal);
    const int64_t topped = burn->millisecondsTillEffectExpires;
    // A full burn is 900 milliseconds, and 850 is that less one frame.
    EXPECT_GE(topped, 850);
    // Each frame's countdown is made good by the fire, so the time left stays exactly equal.
    // Without that, ten frames would take 500 milliseconds off. Together with the two before, 12
    // frames have run by the end, still inside the 1000 milliseconds of the fire.
    for (int i = 0; i < 10; ++i) {
        Frames(1);
        EXPECT_EQ(burn->millisecondsTillEffectExpires, topped) << i;
    }
    EXPECT_EQ(tower->GetUnitEffect<BurningUnitEffect>(), nullptr);
}

// ---- Haste ------------------------------------------------------------------------------

TEST_F(SpellUnitsTest, ChargeHastesTheUnitsInItsCircleAtOnceAndNoneThatComeLater) {
    Unit& inside = Troop(0, {0, -20000});
    Frames(2);
    const Stats charge = AllyCircle({{"attackSpeedMultiplierIncrease", 300}, {"moveSpeedMultiplierIncrease", 400},
                                     {"effectDuration", 1000}});
    auto& spell = Cast<HasteCard, HasteCardStat>(101, 0, {0, -20000}, charge);  // gone after its first frame
    Frames(1);
    EXPECT_EQ(spell.accumulatedMilliseconds, 50);
    auto* haste = inside.GetUnitEffect<HasteSpellEffect>();
    ASSERT_NE(haste, nullptr);
    EXPECT_EQ(haste->attackSpeedMultiplierIncrease, 300);
    EXPECT_EQ(haste->moveSpeedMultiplierIncrease, 400);
    // Stands inside the circle and within the first second, yet gets nothing, because the spell
    // itself is over; only the effect it left on the first unit goes on.
    Unit& late = Troop(0, {500, -20000});
    Frames(3);
    EXPECT_EQ(late.GetUnitEffect<HasteSpellEffect>(), nullptr);
}

// ---- Bunker rockets ---------------------------------------------------------------------

TEST_F(SpellUnitsTest, BunkerRocketsArmTheForeTowerWhenBothAreInReachAndNothingAwayFromThem) {
    Unit* fore = Context().battlefield.foreTowerUnits[0];
    Unit* back = Context().battlefield.backTowerUnits[0];
    ASSERT_NE(fore, nullptr);
    ASSERT_NE(back, nullptr);
    // Built by hand because Cast leaves no step between filling the record and starting the spell
    // in which unitId could be set.
    auto record = std::make_shared<SpawnUnitRadiusCardStat>();
    record->Initialize(MakeCardRule(113, AllyCircle({{"spellRadius", 100000}, {"effectDuration", 2000}})), 0, 0);
    record->unitId = 78;
    Units().MarkUnitRequired(78);
    std::vector<Unit*> spawned;
    const auto subscription = Units().OnUnitSpawned.Subscribe([&](Unit& unit) { spawned.push_back(&unit); });
    // The midpoint is equally far from both towers and the radius of 100000 covers both, so
    // picking the fore tower is a matter of rule and not of which one is nearer.
    const Vector2Fixed between{(fore->Position.X + back->Position.X) / 2, (fore->Position.Y + back->Position.Y) / 2};
    Context().Spawn<BunkerRocketsCard>().Initialize(Context(), 0, between, record);
    Frames(1);
    ASSERT_EQ(spawned.size(), 1u);
    Unit& rocket = *spawned.back();
    EXPECT_EQ(rocket.Position, fore->Position);
    // The cast gives null if the unit carries a different kind of attack stat, so the assertion
    // checks the type before the two mirrored offsets are read.
    auto* attack = dynamic_cast<MultipleAttackStatModifier*>(rocket.unitStatsModifier->attackStat.get());
    ASSERT_NE(attack, nullptr);
    EXPECT_EQ(attack->attackPositionOffsets.at(0).GetValueX(), 1200);
    EXPECT_EQ(attack->attackPositionOffsets.at(1).GetValueX(), -1200);
    auto* effect = fore->GetUnitEffect<BunkerRocketsEffect>();
    ASSERT_NE(effect, nullptr);
    // The tower's effect keeps a pointer to the rocket unit. That link is how the unit comes to
    // its end when the effect runs out, since damage can't end it.
    EXPECT_EQ(effect->rocketUnit, &rocket);
    rocket.unitLife->TakeDamage(rocket, 100000000);
    Frames(1);
    EXPECT_TRUE(rocket.Alive);  // immune to damage
    // The effect lasts 2000 milliseconds, or 40 frames. With the two already run this makes 47,
    // enough for it to expire and for the rocket unit to follow.
    Frames(45);
    EXPECT_FALSE(rocket.Alive);  // the tower's effect ended it

    // A circle of 1000 around the middle reaches no tower, so the count must stay at the one unit
    // from the first cast.
    auto away = std::make_shared<SpawnUnitRadiusCardStat>();
    away->Initialize(MakeCardRule(113, AllyCircle({{"spellRadius", 1000}})), 0, 0);
    away->unitId = 78;
    Context().Spawn<BunkerRocketsCard>().Initialize(Context(), 0, {0, 0}, away);
    Frames(1);
    EXPECT_EQ(spawned.size(), 1u);
    // The callback holds a reference to the local vector, which dies with this function while the
    // fixture's battle lives on, so it has to be taken off first.
    Units().OnUnitSpawned.Unsubscribe(subscription);
}

// ---- Unit-placing spells ------------------------------------------------------------------

Stats Paratroopers(const Stats& overrides = {}) {
    // A spawn time of 0 puts the whole group on the field in the first frame, so one simulated
    // frame is enough to count it.
    return WithStats({{"spawnInMilliseconds", 0}, {"unitsPerSpawn", 6}, {"spellRadius", 2000}, {"spawnPattern", 10},
                 {"spawnPositionOffset", 0}, {"spawnedUnitLevel", 1}, {"noAvoidanceForMilliseconds", 4000}},
                overrides);
}

// Units without a stats modifier are passed over, as their id can't be read. The result keeps the
// tracker's order, which the paratrooper test relies on when it compares descent times one by one.
std::vector<Unit*> UnitsOfId(GameSimulationContext& context, int32_t unitId, int32_t player) {
    std::vector<Unit*> found;
    for (Unit* unit : context.services.unitTracker->activePlayerUnits[static_cast<size_t>(player)])
        if (unit->unitStatsModifier && unit->unitStatsModifier->unitStats->unitId == unitId) found.push_back(unit);
    return found;
}

TEST_F(SpellUnitsTest, ParatroopersLandOneAfterAnotherAroundAPointNoFurtherThan53000FromTheMiddle) {
    auto record = std::make_shared<SpawnMultiUnitsCardStat>();
    record->Initialize(MakeCardRule(77, Paratroopers()), 0, 0);
    record->unitId = 10;
    auto& spell = Context().Spawn<SpawnMultiUnitsCard>();
    // Y -60000 lies beyond the limit, so the spell pulls its centre back to -53000, and the units
    // must then come down around that point, not the one asked for.
    spell.Initialize(Context(), 0, {0, -60000}, record);
    std::vector<int64_t> descents;
    Frames(1);
    EXPECT_EQ(spell.position, Vector2Fixed(0, -53000));
    const auto spawned = UnitsOfId(Context(), 10, 0);
    ASSERT_THAT(spawned, SizeIs(6));
    for (Unit* unit : spawned) {
        auto* descent = unit->GetAlwaysUpdateEffect<ParachuteDescendEffect>();
        ASSERT_NE(descent, nullptr);
        descents.push_back(descent->millisecondsTillEffectExpires);
        EXPECT_NEAR(unit->Position.Y, -53000, 1000) << unit->Position.ToString();
    }
    // All six appear in the same frame and are spread out by their descent alone: unit i takes
    // 4000 + 250 * i milliseconds, so the last, i = 5, takes 5250. The first still shows its full
    // 4000, so the spawning frame takes nothing off.
    EXPECT_EQ(descents, (std::vector<int64_t>{4000, 4250, 4500, 4750, 5000, 5250}));
}

TEST_F(SpellUnitsTest, AGroupRepeatsItsPatternAHedgeSpawnsAtLeastEight) {
    struct Case {
        const char* name;
        int32_t pattern;
        int32_t units;
        size_t spawned;
    };
    // Pattern 1 is used over again until three units stand. Pattern 7 raises a count of 3 to 8 but
    // leaves 12 alone, so 8 is a lower bound and not a fixed size.
    for (const Case& c : std::vector<Case>{{"one point, three units", 1, 3, 3}, {"a hedge of three", 7, 3, 8},
                                           {"a hedge of twelve", 7, 12, 12}}) {
        SCOPED_TRACE(c.name);
        // Every case has a battle of its own, because units left from the case before would be
        // counted again.
        BuiltBattle fresh({.seed = 3});
        auto record = std::make_shared<SpawnMultiUnitsCardStat>();
        record->Initialize(MakeCardRule(122, Paratroopers({{"spawnPattern", c.pattern}, {"unitsPerSpawn", c.units}}),
                                        3),
                           0, 0);
        // Dragon's teeth: a static unit of the bundled rules.
        record->unitId = 84;
        fresh.context.services.unitFactory->MarkUnitRequired(84);
        auto& spell = fresh.context.Spawn<SpawnMultiUnitsCard>();
        spell.Initialize(fresh.context, 0, {0, -20000}, record);
        fresh.context.lockstepSimulation->SimulateOneFrame();
        EXPECT_THAT(UnitsOfId(fresh.context, 84, 0), SizeIs(c.spawned));
    }
}

TEST_F(SpellUnitsTest, NoUnitsPerSpawnIsADivisionByZero) {
    auto record = std::make_shared<SpawnMultiUnitsCardStat>();
    record->Initialize(MakeCardRule(77, Paratroopers({{"unitsPerSpawn", 0}})), 0, 0);
    // The exception comes out of Initialize, before any frame is run. Plain integer division by
    // zero is undefined in C++ and throws nothing, so this relies on an explicit check in the code
    // being called.
    EXPECT_THROW(Context().Spawn<SpawnMultiUnitsCard>().Initialize(Context(), 0, {}, record), DivideByZeroException);
}

// ---- Capture point cards -------------------------------------------------------------------

class CapturePointCardTest : public SpellUnitsTest {
protected:
    // A constructor can't use the ASSERT macros, since they return from the function. EXPECT
    // records a wrong count, and at() throws instead of reading past the end.
    CapturePointCardTest() {
        const auto& points = Context().battlefield.capturePoints;
        EXPECT_THAT(points, SizeIs(2));
        redPoint = points.at(0);
        bluePoint = points.at(1);
    }
    // Without occupants a point falls back to nobody at its next update: the holders are set
    // again before each spell's first frame.
    void Hold(int32_t redHolder = 0, int32_t blueHolder = 0) {
        // Writes the holder straight into each point's effect in place of moving troops there. The
        // defaults give both points to player 0.
        redPoint->GetAlwaysUpdateEffect<CapturePointEffect>()->teamIndex = redHolder;
        bluePoint->GetAlwaysUpdateEffect<CapturePointEffect>()->teamIndex = blueHolder;
    }
    SpawnOnCapturePointCard& Build(Vector2Fixed position, int32_t radius = 3000, int32_t player = 0) {
        // Every build starts with both points held by player 0. The spell picks its point only in
        // its first frame, so a test that wants other holders calls Hold again after Build and
        // before Frames.
        Hold();
        auto record = std::make_shared<SpawnUnitRadiusCardStat>();
        record->Initialize(MakeCardRule(119, AllyCircle({{"spellRadius", radius}}), 4), player, 0);
        record->unitId = 82;
        Units().MarkUnitRequired(82);
        auto& spell = Context().Spawn<SpawnOnCapturePointCard>();
        spell.Initialize(Context(), player, position, record);
        return spell;
    }

    Unit* redPoint = nullptr;
    Unit* bluePoint = nullptr;
};

TEST_F(CapturePointCardTest, AWatchTowerRisesBesideTheLastHeldPointInReachAndReplacesTheOneBefore) {
    // Each point is 20000 away from this centre, inside the radius of 25000.
    Build({20000, 0}, 25000);  // both points in reach: the later one (greater Y) wins
    Frames(1);
    Unit* first = bluePoint->GetAlwaysUpdateEffect<CapturePointEffect>()->enhancementUnit;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(redPoint->GetAlwaysUpdateEffect<CapturePointEffect>()->enhancementUnit, nullptr);
    // The 1500 is the radius AddCapturePoints gives the points. X comes to 17300 here, and to
    // 22700 on the other side for the red point below.
    EXPECT_EQ(first->Position, Vector2Fixed(20000 - 1500 - 1200, 20000));  // above 0: the -X side

    // With the default radius of 3000 only the red point is in reach, as the blue one is 40000
    // away.
    Build({20000, -20000});
    Frames(1);
    Unit* below = redPoint->GetAlwaysUpdateEffect<CapturePointEffect>()->enhancementUnit;
    ASSERT_NE(below, nullptr);
    EXPECT_EQ(below->Position, Vector2Fixed(20000 + 1500 + 1200, -20000));  // at or below 0: the +X side

    Build({20000, 20000});
    Frames(2);
    EXPECT_FALSE(first->Alive);
    EXPECT_NE(bluePoint->GetAlwaysUpdateEffect<CapturePointEffect>()->enhancementUnit, first);
}

TEST_F(CapturePointCardTest, WithoutAHeldPointInReachTheTowerGoesToTheCastle) {
    Build({20000, -20000});
    // Overrides what Build has just set. The red point, the only one in reach, now belongs to the
    // other player, and the blue one is held but too far away, which leaves the castle.
    Hold(1, 0);
    Frames(1);
    Unit* atCastle = Context().baseEnhancementUnits[0];
    ASSERT_NE(atCastle, nullptr);
    EXPECT_EQ(atCastle->Position, GameConstants::redCastleEnhancementPosition);
    EXPECT_EQ(redPoint->GetAlwaysUpdateEffect<CapturePointEffect>()->enhancementUnit, nullptr);
    // Far from both points, so this tower goes to the castle as well and must push out the one
    // already there.
    Build({-20000, -40000});
    Frames(2);
    EXPECT_FALSE(atCastle->Alive);
    EXPECT_NE(Context().baseEnhancementUnits[0], atCastle);
}

TEST_F(CapturePointCardTest, FortifyHealsAndArmoursAHeldPointAndDoesNothingElsewhere) {
    Frames(2);
    // Takes off everything above 400000, through the call that resistance doesn't reduce, so the
    // life left is exact and there is room to heal.
    redPoint->unitLife->TakeUnresistableDamage(*redPoint, redPoint->unitLife->currentLife() - 400000);
    const int64_t damaged = redPoint->unitLife->currentLife();
    ASSERT_EQ(damaged, 400000);
    const Stats fortify = AllyCircle({{"armorPercentAdd", 40}, {"healMultiplier", 250}});
    Hold();
    Cast<FortifyCapturePointCard, FortifyCapturePointCardStat>(102, 1, {20000, -20000}, fortify);  // not blue's
    Frames(1);
    EXPECT_EQ(redPoint->unitLife->currentLife(), damaged);
    Hold();
    Cast<FortifyCapturePointCard, FortifyCapturePointCardStat>(102, 0, {20000, -20000}, fortify);
    Frames(1);
    const int64_t maxHealth = redPoint->unitStatsModifier->lifeStat->maxHealth.Value();
    // healMultiplier counts in thousandths of maximum health, so 250 is a quarter. With a maximum
    // of 1000000, the life would go from 400000 to 650000.
    EXPECT_EQ(redPoint->unitLife->currentLife(), damaged + maxHealth / 4);
    EXPECT_GT(redPoint->unitLife->currentArmor(), 0);
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game
