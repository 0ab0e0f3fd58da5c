// Damage-increase auras of units assembled by the registry ("AmmoDrop", "ArmorPiercing") on the
// bundled battle: when they scan, whom they find, what they grant and how they take it back,
// including the rule that leaving one aura takes back the matching bonuses of every aura.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "battle/base/game_constants.h"
#include "battle/units/damage/damage_stat.h"
#include "battle/units/effects/aura_effects.h"
#include "battle/units/effects/stat_effects.h"
#include "battle/units/movement/movement_stat.h"
#include "battle/units/stats/unit_stats_modifier.h"
#include "battle/units/tests/support/effect_battle.h"

using namespace Quarrystone;
using namespace Quarrystone::Drovn::Game;
using namespace Quarrystone::Drovn::Game::EffectTesting;

namespace {

// Places aura owners and plain soldiers at chosen distances in a bundled battle, runs it by
// frames, and counts the bonus effects on the soldiers and the numbers those bonuses change. A
// frame is 50 ms, so an aura tick of 500 falls due after ten frames, and a position written by a
// test is noticed at the next scan. The rules describe the units, the field spawns them, and the
// helpers count bonuses and look for visuals still shown. The haste test instead makes its aura
// itself and attaches it to a plain soldier.
constexpr int32_t kSoldier = 900;
constexpr int32_t kAmmoDrop = 901;
constexpr int32_t kLingeringAmmoDrop = 902;
constexpr int32_t kArmorPiercing = 903;
constexpr int32_t kAlliesOnly = 904;

// The duration is how many milliseconds a bonus stays on after its soldier has left. Multipliers
// are in thousandths: an increase of 500 turns 1000 damage into 1500.
std::vector<std::pair<std::string, int32_t>> AuraStats(int32_t duration, bool enemies) {
    // Against this radius of 4000, the tests put units 2000 or 3000 away to be inside and 6000 or
    // more away to be outside, well clear of the edge.
    return {{"auraEffectRadius", 4000},       {"auraTickDuration", 500},   {"auraCanTargetBuildings", 0},
            {"auraCanTargetTroops", 1},       {"auraCanTargetUlmogs", 1},  {"auraCanTargetAllies", 1},
            {"auraCanTargetEnemies", enemies}, {"damageMultiplierIncrease", 500},
            {"damageTakenMultiplierDecrease", 200}, {"damageIncreaseEffectDuration", duration},
            {"rangeIncreaseMultiplier", 250}};
}

std::vector<UnitRule> EffectAuraRules() {
    return {
        Troop({.unitId = kSoldier, .move = "None"}),
        Troop({.unitId = kAmmoDrop, .stats = AuraStats(0, true), .move = "None", .special = "AmmoDrop"}),
        Troop({.unitId = kLingeringAmmoDrop, .stats = AuraStats(1000, true), .move = "None", .special = "AmmoDrop"}),
        Troop({.unitId = kArmorPiercing, .stats = AuraStats(0, true), .move = "None", .special = "ArmorPiercing"}),
        Troop({.unitId = kAlliesOnly, .stats = AuraStats(0, false), .move = "None", .special = "AmmoDrop"}),
    };
}

struct EffectAuraField {
    EffectBattle battle{EffectAuraRules()};
    EffectAuraField() { battle.Frames(1); }
    // Far from the castles, so that nobody comes to fight.
    Unit& Add(int32_t unitId, int32_t player, Vector2Fixed position) { return battle.Spawn(player, unitId, position); }
};

// Counts effects, not strength: a soldier inside two auras holds two separate bonuses.
std::size_t Bonuses(const Unit& unit) { return unit.GetUnitEffects<DamageIncreaseFromAuraEffect>().size(); }

// Searches the visuals of the whole battle, not of one unit. A visual whose last recorded call is
// RemoveEffect counts as gone.
bool EffectAuraHasVisual(EffectBattle& battle, UnitEffectId id) {
    for (const auto& visual : battle.units.visualizers.effects)
        if (visual->effectIdentifier == static_cast<int32_t>(id) && visual->calls.back() != "RemoveEffect") return true;
    return false;
}

TEST(DamageIncreaseAura, ScansAtTheTenthFrameThenEveryTenthAndGrantsWhoWalksIn) {
    EffectAuraField field;
    Unit& owner = field.Add(kAmmoDrop, 0, {0, -10000});
    Unit& near = field.Add(kSoldier, 0, {2000, -10000});
    Unit& far = field.Add(kSoldier, 0, {8000, -10000});
    field.battle.Frames(9);  // the owner joins, in play, and updates its aura from the first frame
    EXPECT_EQ(Bonuses(near), 0u);
    field.battle.Frames(1);
    EXPECT_EQ(Bonuses(near), 1u);
    EXPECT_EQ(near.AdjustDamageDealt(1000), 1500);
    EXPECT_EQ(Bonuses(owner), 0u);  // never its own target
    EXPECT_EQ(Bonuses(far), 0u);

    // Moved right after the scan of frame 10, the soldier stands inside for nine frames without a
    // bonus, until the scan of frame 20.
    far.Position = {-2000, -10000};  // walks in
    field.battle.Frames(9);
    EXPECT_EQ(Bonuses(far), 0u);
    field.battle.Frames(1);
    EXPECT_EQ(Bonuses(far), 1u);

    near.Position = {9000, -10000};  // walks out: with no linger time the bonus goes at the scan
    field.battle.Frames(10);
    EXPECT_EQ(Bonuses(near), 0u);
    EXPECT_EQ(near.AdjustDamageDealt(1000), 1000);
}

TEST(DamageIncreaseAura, LeavingOneOfTwoAurasStartsEveryMatchingBonusLingering) {
    EffectAuraField field;
    Unit& first = field.Add(kLingeringAmmoDrop, 0, {-3000, -10000});
    Unit& second = field.Add(kLingeringAmmoDrop, 0, {3000, -10000});
    Unit& soldier = field.Add(kSoldier, 0, {0, -10000});
    (void)first;
    (void)second;
    field.battle.Frames(11);
    ASSERT_EQ(Bonuses(soldier), 2u);
    // The two increases add up: 1000 + 500 + 500 = 2000. Compounding them would give 2250.
    EXPECT_EQ(soldier.AdjustDamageDealt(1000), 2000);

    soldier.Position = {5000, -10000};  // still inside the second, out of the first
    // These are frames 12 to 21, so the scan of frame 20 finds the soldier 8000 from the first
    // owner and 2000 from the second.
    field.battle.Frames(10);
    const auto bonuses = soldier.GetUnitEffects<DamageIncreaseFromAuraEffect>();
    ASSERT_EQ(bonuses.size(), 2u);
    // The bonus of the second aura is cut to the linger time too, although the soldier still
    // stands inside that aura.
    for (const auto* bonus : bonuses) EXPECT_LE(bonus->millisecondsTillEffectExpires, 1000);
    field.battle.Frames(20);  // both have lingered out; the second aura does not grant again
    EXPECT_EQ(Bonuses(soldier), 0u);
    EXPECT_EQ(soldier.AdjustDamageDealt(1000), 1000);

    soldier.Position = {9000, -10000};  // out of both
    // A scan has to see the soldier outside before a return counts as walking in. At 9000 he is
    // 6000 from the second owner, and the scan of frame 50 falls within these ten frames.
    field.battle.Frames(10);
    soldier.Position = {5000, -10000};  // back into the second
    field.battle.Frames(10);
    EXPECT_EQ(Bonuses(soldier), 1u);
}

TEST(DamageIncreaseAura, AlliesOnlyFindsNoEnemiesAndNobodyInAFoxhole) {
    EffectAuraField field;
    Unit& owner = field.Add(kAlliesOnly, 0, {0, -10000});
    Unit& ally = field.Add(kSoldier, 0, {2000, -10000});
    Unit& sheltered = field.Add(kSoldier, 0, {-2000, -10000});
    // Only 3000 from the owner and so within the radius: what keeps the bonus off is its side, not
    // its distance.
    Unit& enemy = field.Add(kSoldier, 1, {0, -7000});
    (void)owner;
    field.battle.Frames(1);
    // The layer changes before the scan of frame 10, so the scan meets a unit that is in range but
    // in a foxhole.
    sheltered.MoveToFoxholeLayer();
    field.battle.Frames(10);
    EXPECT_EQ(Bonuses(ally), 1u);
    EXPECT_EQ(Bonuses(sheltered), 0u);
    EXPECT_EQ(Bonuses(enemy), 0u);
}

TEST(DamageIncreaseAura, ArmorPiercingRaisesOnlyTheDamageAgainstUlmogs) {
    EffectAuraField field;
    Unit& owner = field.Add(kArmorPiercing, 0, {0, -10000});
    Unit& soldier = field.Add(kSoldier, 0, {2000, -10000});
    (void)owner;
    field.battle.Frames(11);
    ASSERT_EQ(Bonuses(soldier), 1u);
    const DamageStatModifier& damage = *soldier.unitStatsModifier->damageStat;
    // 27000 is 18000 raised by 500 thousandths, while the two stats below keep their plain values.
    EXPECT_EQ(damage.damageVsUlmog, 27000);
    EXPECT_EQ(damage.damage, 18000);
    EXPECT_EQ(damage.damageVsBuilding, 12000);
    // This bonus sits in the stat against Ulmogs and not in the general multiplier, so 1000 passes
    // through unchanged.
    EXPECT_EQ(soldier.AdjustDamageDealt(1000), 1000);
    EXPECT_TRUE(EffectAuraHasVisual(field.battle, UnitEffectId::DamageIncreaseVehicle));
    EXPECT_TRUE(EffectAuraHasVisual(field.battle, UnitEffectId::DamageIncreaseAura));
}

TEST(DamageIncreaseAura, TheOwnersDeathTakesBackOrLetsLingerWhatItGranted) {
    struct Case {
        int32_t owner;
        int32_t framesTillGone;
    };
    // With 0 the bonus must be gone right after the death, before another frame runs. With 20 it
    // lasts out its linger time of 1000 ms at 50 ms a frame.
    for (const Case c : {Case{kAmmoDrop, 0}, Case{kLingeringAmmoDrop, 20}}) {
        EffectAuraField field;
        Unit& owner = field.Add(c.owner, 0, {0, -10000});
        Unit& soldier = field.Add(kSoldier, 0, {2000, -10000});
        field.battle.Frames(11);
        ASSERT_EQ(Bonuses(soldier), 1u);
        owner.unitLife->TakeUnresistableDamage(owner, 100000000);
        ASSERT_FALSE(owner.Alive);
        EXPECT_FALSE(EffectAuraHasVisual(field.battle, UnitEffectId::DamageIncreaseAura));
        if (c.framesTillGone > 0) {
            EXPECT_EQ(Bonuses(soldier), 1u);
            field.battle.Frames(c.framesTillGone);
        }
        EXPECT_EQ(Bonuses(soldier), 0u) << c.owner;
        EXPECT_EQ(soldier.AdjustDamageDealt(1000), 1000) << c.owner;
        // The protection has to go as well as the extra damage: 1000 is the neutral multiplier for
        // damage taken.
        EXPECT_EQ(soldier.unitLife->currentDamageMultiplier(), 1000) << c.owner;
    }
}

TEST(HasteAura, GrantsAHasteWhileInsideAndTakesItBackOnLeaving) {
    EffectAuraField field;
    Unit& owner = field.Add(kSoldier, 0, {0, -10000});
    Unit& soldier = field.Add(kSoldier, 0, {2000, -10000});
    auto& aura = field.battle.Make<HasteAuraEffect>();
    aura.tickDuration = 100;
    aura.effectRadius = 4000;
    aura.attackSpeedMultiplierIncrease = 500;
    aura.moveSpeedMultiplierIncrease = 250;
    // An intrinsic effect attaches at once, even to a unit not yet in play, where AddEffect would
    // drop it. No frame has run since this owner was spawned.
    owner.AddIntrinsicEffect(aura);
    // Two frames make up the tick of 100 ms, so the first scan falls in the second frame.
    field.battle.Frames(2);
    ASSERT_EQ(soldier.GetUnitEffects<HasteFromAuraEffect>().size(), 1u);
    ASSERT_EQ(owner.GetUnitEffects<HasteFromAuraEffect>().size(), 0u);
    // 3200 raised by 250 thousandths is 4000. Once the haste is gone the speed must be back at
    // exactly 3200.
    EXPECT_EQ(soldier.unitStatsModifier->movementStat->movementSpeed, 4000);
    soldier.Position = {9000, -10000};
    field.battle.Frames(2);
    EXPECT_TRUE(soldier.GetUnitEffects<HasteFromAuraEffect>().empty());
    EXPECT_EQ(soldier.unitStatsModifier->movementStat->movementSpeed, 3200);
}

}  // namespace
