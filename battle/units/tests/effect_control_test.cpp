// Stun, fear, confusion and knockback on units of the bundled battle: the phases of fear and
// confusion frame by frame, how stuns are laid again and leave, who the damage effects pass
// over, and the draws confusion takes from the battle's generator.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "battle/base/game_constants.h"
#include "battle/units/attacks/no_attack.h"
#include "battle/units/components/unit_attack.h"
#include "battle/units/components/unit_movement.h"
#include "battle/units/damage/damage_stat.h"
#include "battle/units/effects/control_effects.h"
#include "battle/units/facing/simple_facing.h"
#include "battle/units/stats/unit_stats.h"
#include "battle/units/stats/unit_stats_modifier.h"
#include "battle/units/tests/support/effect_battle.h"
#include "lockstep/math/random_system.h"

using namespace Quarrystone;
using namespace Quarrystone::Drovn::Game;
using namespace Quarrystone::Drovn::Game::EffectTesting;

namespace {

// Lays control effects on a troop already in play and checks, at exact frame counts, which attack,
// facing, movement state and seek target it has. Effects come either straight from the battle's
// Make and AddEffect or through a damage effect's ApplyDamageEffect, which takes the attacker
// first and the target second. Times are in milliseconds and a frame uses up 50 of them, so 3000
// lasts sixty frames. Several tests keep the unit's own attack or facing pointer from before the
// effect, to show that the very same object comes back afterwards.
constexpr int32_t kEffectControlTroop = 900;
constexpr int32_t kEffectControlBunker = 901;
constexpr int32_t kUlmog = 902;
// A building that could be pushed, were it not a building.
constexpr int32_t kWalkingBunker = 903;

std::vector<UnitRule> EffectControlRules() {
    return {Troop({.unitId = kEffectControlTroop}), Troop({.unitId = kEffectControlBunker, .stats = {{"isBuilding", 1}}, .move = "None"}),
            Troop({.unitId = kUlmog, .stats = {{"isUlmog", 1}}, .move = "Vehicle"}),
            Troop({.unitId = kWalkingBunker, .stats = {{"isBuilding", 1}}})};
}

// A troop in play in the middle of the field, the enemy far away.
struct EffectControlField {
    // Declared before the troop because members are initialised in this order and the troop is
    // spawned from the battle. The frame in the constructor then brings the troop into play, since
    // AddEffect drops an effect on a unit that is not.
    EffectBattle battle{EffectControlRules()};
    Unit& troop = battle.Spawn(0, kEffectControlTroop, {0, -10000});
    EffectControlField() { battle.Frames(1); }
};

// Draws taken from the generator since its state was before (fewer than a block of 624).
uint32_t Draws(uint32_t before, const Lockstep::Math::RandomSystem& random) {
    // A position past 623 means the block is used up, so the next draw starts a new one from 0.
    // Counting from 0 gives 1 after that draw.
    if (before > 623) before = 0;
    // Adding 624 before the remainder covers a wrap into the next block: from 620 to 2 is (2 + 624
    // - 620) % 624 = 6 draws.
    return (random.peek_state() + 624 - before) % 624;
}

// Looks at the visuals of all units in the battle; one that was told RemoveEffect last is no
// longer shown.
bool EffectControlHasVisual(EffectBattle& battle, UnitEffectId id) {
    for (const auto& visual : battle.units.visualizers.effects)
        if (visual->effectIdentifier == static_cast<int32_t>(id) && visual->calls.back() != "RemoveEffect") return true;
    return false;
}

TEST(FearEffect, RunsHomeFortyFramesBrakesTwentyAndLeavesAtTheSixtieth) {
    EffectControlField field;
    IUnitAttack* own = field.troop.unitAttack;
    auto& fear = field.battle.Make<FearEffect>(3000);
    field.troop.AddEffect(fear);
    ASSERT_NE(field.troop.unitAttack, own);
    EXPECT_NE(dynamic_cast<NoAttack*>(field.troop.unitAttack), nullptr);
    EXPECT_TRUE(field.troop.unitAttack->retreating());
    // Home is the castle of the troop's own side, player 0.
    EXPECT_EQ(field.troop.GetCurrentSeekTarget(), field.battle.context.battlefield.castleUnits[0]);
    EXPECT_TRUE(EffectControlHasVisual(field.battle, UnitEffectId::Fear));

    struct Phase {
        int32_t frames;
        bool stopping;
        bool visual;
        bool attached;
    };
    // The frames add up from row to row: 40, 59, 60. At 40 the time left is exactly 1000 ms and
    // the troop still runs; the last 1000 ms are the stop phase, in which the visual is gone but
    // the effect is still attached.
    for (const Phase phase : {Phase{40, false, true, true}, Phase{19, true, false, true}, Phase{1, true, false, false}}) {
        field.battle.Frames(phase.frames);
        EXPECT_EQ(fear.stopping, phase.stopping) << phase.frames;
        EXPECT_EQ(EffectControlHasVisual(field.battle, UnitEffectId::Fear), phase.visual) << phase.frames;
        EXPECT_EQ(field.troop.GetUnitEffect<FearEffect>() != nullptr, phase.attached) << phase.frames;
    }
    EXPECT_EQ(field.troop.unitAttack, own);
    // The effect can still be read after it has left the unit, because the unit's list does not
    // own it.
    EXPECT_EQ(fear.millisecondsTillEffectExpires, 0);
}

TEST(FearEffect, MoreTimeInTheStopPhaseRunsHomeAgainWithItsVisual) {
    EffectControlField field;
    auto& fear = field.battle.Make<FearEffect>(1500);
    field.troop.AddEffect(fear);
    // Twelve frames use 600 of the 1500 ms. The 900 left lie inside the stop phase, which covers
    // the last 1000.
    field.battle.Frames(12);
    ASSERT_TRUE(fear.stopping);
    ASSERT_FALSE(EffectControlHasVisual(field.battle, UnitEffectId::Fear));
    fear.millisecondsTillEffectExpires = 2000;  // the refresh pattern raises the time
    // The phase is worked out anew from the time left at each update: 1950 ms is above the limit,
    // so the troop runs again and the visual is shown a second time.
    field.battle.Frames(1);
    EXPECT_FALSE(fear.stopping);
    EXPECT_TRUE(EffectControlHasVisual(field.battle, UnitEffectId::Fear));
    EXPECT_EQ(field.troop.GetCurrentSeekTarget(), field.battle.context.battlefield.castleUnits[0]);
}

TEST(StunEffect, TheUnitStaysImmobilizedUntilItsLastStunLeaves) {
    EffectControlField field;
    auto& first = field.battle.Make<StunEffect>(400);
    auto& second = field.battle.Make<SpellStunEffect>(800);
    field.troop.AddEffect(first);
    field.troop.AddEffect(second);
    field.battle.Frames(1);
    EXPECT_EQ(field.troop.unitMovement->MovementState(), MovementState::Immobilized);
    // Both stuns are listed, since SpellStunEffect is found as a StunEffect too, and the lookup
    // returns the one added first.
    EXPECT_EQ(field.troop.GetUnitEffect<StunEffect>(), &first);
    // The first stun lasts 8 frames and the second 16. After 9 frames in all, the unit must still
    // be held by the second; a stun that freed the unit on leaving without looking for others
    // would fail here.
    field.battle.Frames(8);  // the first has left
    EXPECT_EQ(field.troop.GetUnitEffects<StunEffect>().size(), 1u);
    EXPECT_EQ(field.troop.unitMovement->MovementState(), MovementState::Immobilized);
    field.battle.Frames(8);
    EXPECT_TRUE(field.troop.GetUnitEffects<StunEffect>().empty());
    field.battle.Frames(1);
    EXPECT_NE(field.troop.unitMovement->MovementState(), MovementState::Immobilized);
}

TEST(StunDamageEffect, RenewsTheShotgunStunToTheNewTimeAndPassesOverBuildingsAndUlmogs) {
    EffectControlField field;
    Unit& bunker = field.battle.Spawn(1, kEffectControlBunker, {3000, -10000});
    Unit& ulmog = field.battle.Spawn(1, kUlmog, {-3000, -10000});
    field.battle.Frames(1);
    // Read before the hit, because the stun swaps out both the attack and the facing.
    IUnitAttack* own = field.troop.unitAttack;
    IUnitFacing* ownFacing = field.troop.unitFacing;

    StunDamageEffect hit(800);
    hit.ApplyDamageEffect(bunker, field.troop);
    auto* stun = field.troop.GetUnitEffect<ShotgunStunEffect>();
    ASSERT_NE(stun, nullptr);
    EXPECT_NE(dynamic_cast<NoFacing*>(field.troop.unitFacing), nullptr);
    EXPECT_TRUE(EffectControlHasVisual(field.battle, UnitEffectId::Stun));
    StunDamageEffect shorter(500);
    // The new time replaces the old one even when it is shorter: 800 becomes 500, and no second
    // stun is added.
    shorter.ApplyDamageEffect(bunker, field.troop);
    EXPECT_EQ(field.troop.GetUnitEffects<ShotgunStunEffect>().size(), 1u);
    EXPECT_EQ(stun->millisecondsTillEffectExpires, 500);

    for (Unit* spared : {&bunker, &ulmog}) {
        hit.ApplyDamageEffect(field.troop, *spared);
        EXPECT_EQ(spared->GetUnitEffect<ShotgunStunEffect>(), nullptr);
    }
    // Ten frames use up the renewed 500 ms; the 800 of the first hit would have taken sixteen. The
    // attack and facing given back are the troop's own ones, not the stand-still ones of the stun.
    field.battle.Frames(10);
    EXPECT_EQ(field.troop.GetUnitEffect<ShotgunStunEffect>(), nullptr);
    EXPECT_EQ(field.troop.unitAttack, own);
    EXPECT_EQ(field.troop.unitFacing, ownFacing);
}

TEST(FrozenDamageEffect, LaysAFrozenStunOrSetsTheOneThereAndTellsTheVisual) {
    EffectControlField field;
    FrozenDamageEffect frost(1000);
    frost.ApplyDamageEffect(field.troop, field.troop);
    auto* stun = field.troop.GetUnitEffect<StunEffect>();
    ASSERT_NE(stun, nullptr);
    // The frozen stun is a StunEffect told apart by its effect id, which also picks the visual.
    EXPECT_EQ(stun->effectId, UnitEffectId::Frozen);
    EXPECT_TRUE(EffectControlHasVisual(field.battle, UnitEffectId::Frozen));
    FrozenDamageEffect(300).ApplyDamageEffect(field.troop, field.troop);
    // As with the shotgun stun, the later hit sets the time outright, so 1000 drops to 300. The
    // visual is told of both durations, once each.
    EXPECT_EQ(stun->millisecondsTillEffectExpires, 300);
    auto* visual = dynamic_cast<UnitTesting::RecordingUnitVisualizer*>(field.troop.unitVisualizer);
    ASSERT_NE(visual, nullptr);
    EXPECT_EQ(visual->Count("HandleForcedMovement 1000"), 1);
    EXPECT_EQ(visual->Count("HandleForcedMovement 300"), 1);
}

TEST(ConfusionUnitEffect, DrawsTwiceWhenAddedAndTwiceEverySecondWithoutAVisualForNone) {
    EffectControlField field;
    Lockstep::Math::RandomSystem& random = *field.battle.context.services.randomSystem;
    // Taken before the effect is added, since adding it already draws. The count has to be exact:
    // the battle shares this generator, so one draw more or less would shift the results of all
    // later draws.
    const uint32_t before = random.peek_state();
    auto& confusion = field.battle.Make<ConfusionUnitEffect>(3000, UnitEffectId::None);
    field.troop.AddEffect(confusion);
    EXPECT_EQ(Draws(before, random), 2u);
    const Vector2Fixed point = field.troop.GetSeekPoint();
    // The seek point lies within these bounds, with the upper ones excluded.
    EXPECT_TRUE(point.X >= -10000 && point.X < 10000 && point.Y >= -80000 && point.Y < 80000);
    EXPECT_TRUE(field.troop.unitAttack->retreating());

    field.battle.Frames(19);
    EXPECT_EQ(Draws(before, random), 2u);
    field.battle.Frames(1);
    EXPECT_EQ(Draws(before, random), 4u);
    field.battle.Frames(40);  // removed at its 60th update, drawing in its stop phase too
    // Two draws on adding and two at each of the updates 20, 40 and 60 make 2 + 3 * 2 = 8.
    EXPECT_EQ(Draws(before, random), 8u);
    EXPECT_EQ(field.troop.GetUnitEffect<ConfusionUnitEffect>(), nullptr);
    EXPECT_FALSE(EffectControlHasVisual(field.battle, UnitEffectId::Confusion));
    EXPECT_FALSE(field.troop.unitAttack->retreating());
}

TEST(KnockbackDamage, PushesTroopsAwayAtTheAttackersVelocityAndNeverWithoutAKnockbackStat) {
    EffectControlField field;
    Unit& attacker = field.battle.Spawn(1, kEffectControlTroop, {0, -12000});
    field.battle.Frames(1);
    KnockbackDamage knockback;
    knockback.ApplyDamageEffect(attacker, field.troop);
    // With no knockback stat on the attacker the call leaves the target's movement alone.
    EXPECT_NE(field.troop.unitMovement->DesiredMovementState(), MovementState::ForcedMovement);

    attacker.unitStatsModifier->unitStats->knockbackStat = std::make_shared<KnockbackStat>(6000, 400);
    knockback.ApplyDamageEffect(attacker, field.troop);
    // The desired state changes within the call itself, before a frame runs; the position follows
    // only over the next frames.
    EXPECT_EQ(field.troop.unitMovement->DesiredMovementState(), MovementState::ForcedMovement);
    const int64_t y = field.troop.Position.Y;
    field.battle.Frames(4);
    EXPECT_GT(field.troop.Position.Y, y);  // away from the attacker below it
}

TEST(KnockbackTowardsUnitDamage, PullsTroopsAndUlmogsTowardItsUnitButNoBuilding) {
    EffectControlField field;
    Unit& attacker = field.battle.Spawn(1, kEffectControlTroop, {0, -14000});
    Unit& ulmog = field.battle.Spawn(0, kUlmog, {4000, -10000});
    Unit& bunker = field.battle.Spawn(0, kWalkingBunker, {-4000, -10000});
    field.battle.Frames(1);
    attacker.unitStatsModifier->unitStats->knockbackStat = std::make_shared<KnockbackStat>(6000, 400);
    KnockbackTowardsUnitDamage pull(attacker);
    // All three targets can move and get the same pull from the same attacker, so being a building
    // is what spares the bunker.
    for (Unit* target : {&field.troop, &ulmog, &bunker}) pull.ApplyDamageEffect(attacker, *target);
    EXPECT_EQ(field.troop.unitMovement->DesiredMovementState(), MovementState::ForcedMovement);
    EXPECT_EQ(ulmog.unitMovement->DesiredMovementState(), MovementState::ForcedMovement);
    EXPECT_NE(bunker.unitMovement->DesiredMovementState(), MovementState::ForcedMovement);
    const int64_t y = field.troop.Position.Y;
    field.battle.Frames(4);
    EXPECT_LT(field.troop.Position.Y, y);  // toward the attacker below it
}

}  // namespace
