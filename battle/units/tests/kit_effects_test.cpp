// The unit kits that add an effect, on real frames: the watch tower pushing its owner's play
// zone, and the shotgunner's stun breaking off a running attack.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "battle/simulation/game_simulation_context.h"
#include "battle/units/damage/simple_damage.h"
#include "battle/units/effects/control_effects.h"
#include "battle/units/kits/watch_tower.h"
#include "battle/units/stats/unit_stats_modifier.h"
#include "battle/units/tests/support/attack_fixture.h"

using namespace Quarrystone;
using namespace Quarrystone::Drovn::Game;
using namespace Quarrystone::Drovn::Game::AttackTesting;

namespace {

// ---- Watch tower --------------------------------------------------------------------------

constexpr int64_t kStartLine = 45000;
// The push goes toward the middle of the field: 6000 takes player 0's line from -45000 to -39000
// and player 1's from 45000 to 39000.
constexpr int64_t kExtension = 6000;

struct WatchTowerArena {
    AttackBattle battle;

    WatchTowerArena() { battle.context.SetPlayZoneBonusExtension(kExtension); }

    // Player 0's tower stands on the negative side and player 1's on the positive one, like their
    // start lines. Adding the effect does not push yet; a frame has to run first.
    Fighter& Tower(int32_t player, int64_t x = 0) {
        Fighter& tower = battle.Make(FighterSpec().Player(player).At(x, player == 0 ? -30000 : 30000).Building());
        tower.unit.AddIntrinsicEffect(battle.Spawn<WatchTowerEffect>());
        return tower;
    }
    std::array<int64_t, 2> Targets() const { return battle.context.playZones.targetPlayZones; }
    // Dereferences without a check, so call it only while the tower still carries the effect.
    static WatchTowerEffect& EffectOf(Fighter& tower) { return *tower.unit.GetUnitEffect<WatchTowerEffect>(); }
};

constexpr std::array<int64_t, 2> kPlain{-kStartLine, kStartLine};
constexpr std::array<int64_t, 2> kRedPushed{-kStartLine + kExtension, kStartLine};
constexpr std::array<int64_t, 2> kBluePushed{-kStartLine, kStartLine - kExtension};

TEST(WatchTowerEffect, PushesItsOwnersZoneFromItsFirstUpdate) {
    for (int32_t player : {0, 1}) {
        WatchTowerArena arena;
        Fighter& tower = arena.Tower(player);
        EXPECT_FALSE(WatchTowerArena::EffectOf(tower).watchTowerActive);
        EXPECT_EQ(arena.Targets(), kPlain);
        arena.battle.Frames(1);
        EXPECT_TRUE(WatchTowerArena::EffectOf(tower).watchTowerActive);
        EXPECT_EQ(arena.Targets(), player == 0 ? kRedPushed : kBluePushed);
        // This counts towers, not distance: one tower gives 1 while the target line moves by 6000.
        EXPECT_EQ(arena.battle.context.playZones.playZoneExtensions[static_cast<std::size_t>(player)], 1);
    }
}

TEST(WatchTowerEffect, TwoTowersOfOnePlayerPushOnceAndTheLastOneWithdrawsThePush) {
    WatchTowerArena arena;
    Fighter& first = arena.Tower(0, -5000);
    Fighter& second = arena.Tower(0, 5000);
    arena.battle.Frames(1);
    EXPECT_EQ(arena.Targets(), kRedPushed);
    EXPECT_EQ(arena.battle.context.playZones.playZoneExtensions[0], 2);

    // The second tower still counts, so taking away the first one's effect must leave the line
    // where it is.
    first.unit.RemoveEffect(WatchTowerArena::EffectOf(first));
    EXPECT_EQ(arena.Targets(), kRedPushed);
    // A tower that dies withdraws its push with its effects.
    second.life.TakeDamage(second.unit, 100000000);
    // No frame runs after the fatal hit, so the push has to be withdrawn within TakeDamage itself.
    EXPECT_EQ(arena.Targets(), kPlain);
    EXPECT_EQ(arena.battle.context.playZones.playZoneExtensions[0], 0);
}

TEST(WatchTowerEffect, ChangingSidesMovesThePushInOneUpdate) {
    WatchTowerArena arena;
    Fighter& tower = arena.Tower(0);
    arena.battle.Frames(1);
    tower.unit.ChangeUnitTeam(1);
    // Changing the team alone moves nothing; the effect notices the new owner at its next update,
    // which takes the push from one side and gives it to the other.
    EXPECT_EQ(arena.Targets(), kRedPushed);
    arena.battle.Frames(1);
    EXPECT_EQ(arena.Targets(), kBluePushed);
    EXPECT_EQ(WatchTowerArena::EffectOf(tower).currentPlayerIndex, 1);
    EXPECT_EQ(arena.battle.context.playZones.playZoneExtensions, (std::array<int64_t, 2>{0, 1}));
}

TEST(WatchTowerEffect, ATowerOfNeitherPlayerPushesNobodyUntilItPassesToOne) {
    WatchTowerArena arena;
    Fighter& tower = arena.Tower(0);
    // Owned by nobody, as the battlefield's neutral objects are.
    tower.unit.unitStatsModifier->playerIndex = 2;
    arena.battle.Frames(3);
    // Active does not mean pushing: the effect has started, but index 2 has no entry in the
    // two-player arrays.
    EXPECT_TRUE(WatchTowerArena::EffectOf(tower).watchTowerActive);
    EXPECT_EQ(arena.Targets(), kPlain);
    EXPECT_EQ(arena.battle.context.playZones.playZoneExtensions, (std::array<int64_t, 2>{0, 0}));
    tower.unit.unitStatsModifier->playerIndex = 0;
    arena.battle.Frames(1);
    EXPECT_EQ(arena.Targets(), kRedPushed);
}

TEST(WatchTowerEffect, ADeadTowerThatNeverStartedChangesNothing) {
    WatchTowerArena arena;
    Fighter& tower = arena.Tower(0);
    WatchTowerEffect& effect = WatchTowerArena::EffectOf(tower);
    // Alive is cleared directly because death by damage would remove the effect, and the test
    // needs it in place to call its hooks by hand.
    tower.unit.Alive = false;
    EXPECT_TRUE(effect.UpdateEffect(tower.unit, 50));
    EXPECT_FALSE(effect.watchTowerActive);
    // Nothing was pushed, so removal must not subtract: an unconditional decrement would leave -1
    // for player 0.
    effect.EffectRemoved(tower.unit);
    EXPECT_EQ(arena.battle.context.playZones.playZoneExtensions, (std::array<int64_t, 2>{0, 0}));
    EXPECT_EQ(arena.Targets(), kPlain);
}

// ---- Shotgun stun -------------------------------------------------------------------------

TEST(ShotgunStunEffect, BreaksOffARunningAttackAndStopsTheUnitAtBothEnds) {
    AttackBattle battle;
    ProbeAttack& attack = battle.Spawn<ProbeAttack>();
    Fighter& troop = battle.Make(FighterSpec(), attack, battle.Spawn<NoDamage>());
    Fighter& enemy = battle.Make(FighterSpec().Enemy().At(0, 800));
    troop.finder.target = &enemy.unit;
    // At most 40 frames are tried, so an attack that never starts ends in the assertion below
    // instead of an endless loop.
    for (int32_t i = 0; i < 40 && attack.currentAttackPhase() != AttackPhase::StartingAttack; ++i) battle.Frames(1);
    ASSERT_EQ(attack.currentAttackPhase(), AttackPhase::StartingAttack);
    // Stops made before the stun are counted out, which leaves one for its start and one for its
    // end.
    const int32_t stopsBefore = troop.movement.stops;

    auto& stun = battle.Spawn<ShotgunStunEffect>(800);
    troop.unit.AddEffect(stun);
    EXPECT_EQ(attack.events.back().hook, "interrupted");
    EXPECT_EQ(troop.unit.unitAttack, stun.stunAttack);
    EXPECT_EQ(troop.movement.stops, stopsBefore + 1);

    // 800 ms: removed at the 16th update, with the unit's own attack back.
    battle.Frames(15);
    // Fifteen updates of 50 ms make 750 of the 800 ms, so the stun attack is still in place here.
    const std::size_t eventsWhileStunned = attack.events.size();
    EXPECT_EQ(troop.unit.unitAttack, stun.stunAttack);
    battle.Frames(1);
    EXPECT_EQ(troop.unit.unitAttack, &attack);
    EXPECT_EQ(troop.movement.stops, stopsBefore + 2);
    // The frame that gives the attack back does not yet call any of its hooks; the 40 frames below
    // show that it runs again.
    EXPECT_EQ(attack.events.size(), eventsWhileStunned);
    battle.Frames(40);
    EXPECT_GT(attack.events.size(), eventsWhileStunned);
}

}  // namespace
