// The unit's own operations: layers, team change, damage dealt, replaced components, death and
// unsummon bookkeeping, castles as default targets.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <vector>

#include "battle/base/game_constants.h"
#include "battle/units/navigation_blocker.h"
#include "battle/units/damage/damage_stat.h"
#include "battle/units/facing/simple_facing.h"
#include "battle/units/stats/spatial_stat.h"
#include "battle/units/targeting/target_search_stat.h"
#include "battle/units/tests/support/unit_test_battle.h"
#include "lockstep/errors.h"

using namespace Quarrystone;
using namespace Quarrystone::Drovn::Game;
using namespace Quarrystone::Drovn::Game::UnitTesting;
using Quarrystone::Lockstep::Math::Vector2Fixed;

namespace {

// Calls a unit's own operations one by one and checks every object they are expected to touch: the
// unit's flag words, the tracker's lists, the stat records, the test components and the
// visualizer. Layer moves and team changes rewrite flag words, with the spatial record as the
// source for the default layer. Replaced components form a stack on the unit, and death runs from
// the life component through the unit to the attacker, the tracker and the visualizer. The last
// tests turn to navigation blockers, whose footprint is read by the partition and copied into an
// avoidance agent.
TEST(UnitLayers, EachLayerSetsTheFlagWordsFromTeamBitsOrTheSpatialStats) {
    struct Case {
        const char* name;
        // A pointer to member lets each row name its move, so one loop body serves all of them.
        void (Unit::*move)();
        int32_t objectFlags;
        int32_t avoidanceFlags;
    };
    // A vehicle of player 1: spatial flags Team2 | OnGround | InAir, avoiding both layers;
    // before each move the unit stands in the foxhole layer.
    constexpr int32_t both = ObjectFlags::OnGround | ObjectFlags::InAir;
    // Some moves write only one of the words. "in air" changes the object layer but keeps avoiding
    // Foxhole, while "flying" changes both. "no team" strips the team bit and leaves the layer,
    // and "default" takes both words back from the spatial record.
    const std::vector<Case> cases = {
        {"wisp", &Unit::MoveToWispLayer, ObjectFlags::Team2, ObjectFlags::WispPhase},
        {"foxhole", &Unit::MoveToFoxholeLayer, ObjectFlags::Team2 | ObjectFlags::Foxhole, ObjectFlags::Foxhole},
        {"in air", &Unit::MoveToInAirLayer, ObjectFlags::Team2 | ObjectFlags::InAir, ObjectFlags::Foxhole},
        {"flying", &Unit::MoveToFlying, ObjectFlags::Team2 | ObjectFlags::InAir, ObjectFlags::InAir},
        {"ground", &Unit::MoveToGround, ObjectFlags::Team2 | ObjectFlags::OnGround, ObjectFlags::OnGround},
        {"no team", &Unit::RemoveTeamFlags, ObjectFlags::Foxhole, ObjectFlags::Foxhole},
        {"all layers", &Unit::MoveToAllLayers, ObjectFlags::Team2 | ObjectFlags::LayerMask, ObjectFlags::Foxhole},
        {"default", &Unit::MoveToDefaultLayer, ObjectFlags::Team2 | both, both},
    };
    for (const Case& c : cases) {
        UnitTestBattle battle;
        TestUnit& t = battle.Make({.player = 1, .flying = false});
        // Make it a vehicle by hand: ground and air.
        t.unit.unitStatsModifier->spatialStat->unitObjectFlags.SetFlags(ObjectFlags::InAir);
        // Both words of the record need the extra bit, because the default move restores the
        // object layer and the avoided layers separately.
        t.unit.unitStatsModifier->spatialStat->avoidanceSearchFlags.SetFlags(ObjectFlags::InAir);
        // Starting from the foxhole makes untouched words visible: a Foxhole bit left in the
        // avoidance word means that the move did not write it.
        t.unit.MoveToFoxholeLayer();
        (t.unit.*c.move)();
        EXPECT_EQ(t.unit.gameUnitObjectFlags, c.objectFlags) << c.name;
        EXPECT_EQ(t.unit.avoidanceSearchFlags, c.avoidanceFlags) << c.name;
    }
}

TEST(UnitTeamChange, MovesTheUnitBetweenTheTrackersListsAndInterruptsItsAttacks) {
    UnitTestBattle battle;
    TestUnit& a = battle.Make({.player = 0});
    // An ulmog is used for the move so that both pairs of counts have to follow it.
    TestUnit& b = battle.Make({.player = 0, .isUlmog = true});
    TestUnit& c = battle.Make({.player = 1});
    UnitTracker& tracker = *battle.context.services.unitTracker;

    b.unit.ChangeUnitTeam(1);
    EXPECT_EQ(b.unit.playerIndex(), 1);
    EXPECT_EQ(b.unit.gameUnitObjectFlags, ObjectFlags::Team2 | ObjectFlags::OnGround);
    // The counts start at {2, 1}, and moving b turns them into {1, 2}.
    EXPECT_EQ(tracker.activePlayerUnitCount, (std::array<int32_t, 2>{1, 2}));
    EXPECT_EQ(tracker.activePlayerUlmogCount, (std::array<int32_t, 2>{0, 1}));
    EXPECT_EQ(tracker.activePlayerUnits[0], (std::vector<Unit*>{&a.unit}));
    // The moved unit goes to the end of its new list, behind c, although it was created earlier.
    // List order therefore reflects joining, not unit numbers.
    EXPECT_EQ(tracker.activePlayerUnits[1], (std::vector<Unit*>{&c.unit, &b.unit}));
    // The attack is broken off once, since a target chosen under the old team may now be a friend.
    EXPECT_EQ(b.attack.interruptions, 1);
    // The searched team flips along with the unit: now that it belongs to player 1, it looks for
    // Team1.
    EXPECT_EQ(b.unit.unitStatsModifier->targetSearchStat->targetSearchFlags & ObjectFlags::TeamMask, ObjectFlags::Team1);
    EXPECT_EQ(b.visualizer->calls.back(), "HandleTeamChange 1");
    // The records keep the player they were generated for.
    EXPECT_EQ(b.unit.unitStatsModifier->unitStats->playerIndex, 0);

    // Dying afterwards leaves player 1's counts.
    b.life.TakeDamage(b.unit, 1000000);
    // The count drops from {1, 2} to {1, 1}. The tracker must go by the unit's current player
    // here, because the record still says 0 and would take the unit from the wrong side.
    EXPECT_EQ(tracker.activePlayerUnitCount, (std::array<int32_t, 2>{1, 1}));
    EXPECT_EQ(tracker.activePlayerUlmogCount, (std::array<int32_t, 2>{0, 0}));

    // A round trip must leave no trace: the old team bit is back and the unit is listed exactly
    // once.
    a.unit.ChangeUnitTeam(1);
    a.unit.ChangeUnitTeam(0);
    EXPECT_EQ(a.unit.gameUnitObjectFlags, ObjectFlags::Team1 | ObjectFlags::OnGround);
    EXPECT_EQ(tracker.activePlayerUnits[0], (std::vector<Unit*>{&a.unit}));

    // Nobody's: without team bits and untracked.
    c.unit.ChangeUnitTeam(2);
    // Player 2 has no team bit, so both the unit's own team bits and the ones it searches for end
    // up empty. The unit leaves player 1's list without being entered in another.
    EXPECT_EQ(c.unit.gameUnitObjectFlags, ObjectFlags::OnGround);
    EXPECT_EQ(c.unit.unitStatsModifier->targetSearchStat->targetSearchFlags & ObjectFlags::TeamMask, 0);
    EXPECT_EQ(tracker.activePlayerUnitCount, (std::array<int32_t, 2>{1, 0}));
    EXPECT_TRUE(tracker.activePlayerUnits[1].empty());
}

TEST(UnitDamageDealt, TheMultiplierScalesDamageUnlessItIsExactlyOne) {
    UnitTestBattle battle;
    TestUnit& t = battle.Make({});
    EXPECT_EQ(t.unit.AdjustDamageDealt(7), 7);
    // The multiplier is held in thousandths, with 1000 meaning one. At that value the damage is
    // returned unmultiplied, as the largest int64_t times 1000 would overflow.
    EXPECT_EQ(t.unit.AdjustDamageDealt(std::numeric_limits<int64_t>::max()), std::numeric_limits<int64_t>::max());
    t.unit.AddDamageMultiplier(500);
    // The multiplier is now 1000 + 500 = 1500, and 7 * 1500 / 1000 = 10.5, cut to 10.
    EXPECT_EQ(t.unit.AdjustDamageDealt(7), 10);
    EXPECT_EQ(t.unit.AdjustDamageDealt(-7), -10);  // truncated toward zero
    EXPECT_DOUBLE_EQ(t.unit.currentDmgMultDisplay(), 1.5);
    // Taking off the same amount returns to exactly 1000, so the unmultiplied path applies again.
    t.unit.SubtractDamageMultiplier(500);
    EXPECT_EQ(t.unit.currentDamageDealtMultiplier, 1000);
}

TEST(UnitDamageDealt, TypeSpecificMultipliersPickTheDamageStatByType) {
    UnitTestBattle battle;
    TestUnit& t = battle.Make({});
    // A unit may have no damage record at all, and the call must then pass without effect.
    t.unit.AddTypeSpecificDamageMultiplier(500, 1);  // no damage stats: nothing to change
    // The first three values are the general damage, the damage against buildings and the damage
    // against ulmogs.
    t.unit.unitStatsModifier->damageStat = std::make_shared<DamageStatModifier>(DamageStat(1000, 2000, 3000, 0));
    const DamageStatModifier& damage = *t.unit.unitStatsModifier->damageStat;

    // Type 1 selects buildings, 2000 * 1.5 = 3000, and type 2 ulmogs, 3000 * 1.1 = 3300. The other
    // types tried, 0 and 7, fall to the general damage.
    t.unit.AddTypeSpecificDamageMultiplier(500, 1);
    t.unit.AddTypeSpecificDamageMultiplier(100, 2);
    t.unit.AddTypeSpecificDamageMultiplier(200, 0);
    t.unit.AddTypeSpecificDamageMultiplier(300, 7);
    EXPECT_EQ(static_cast<int64_t>(damage.damageVsBuilding), 3000);
    EXPECT_EQ(static_cast<int64_t>(damage.damageVsUlmog), 3300);
    // Bonuses on one stat are summed before scaling: 200 + 300 = 500 gives 1000 * 1.5 = 1500,
    // where compounding them would give 1560.
    EXPECT_EQ(static_cast<int64_t>(damage.damage), 1500);
    t.unit.SubtractTypeSpecificDamageMultiplier(500, 1);
    t.unit.SubtractTypeSpecificDamageMultiplier(100, 2);
    t.unit.SubtractTypeSpecificDamageMultiplier(200, 0);
    // Type -1 takes back what type 7 added, since both fall through to the general damage.
    t.unit.SubtractTypeSpecificDamageMultiplier(300, -1);
    EXPECT_EQ(static_cast<int64_t>(damage.damageVsBuilding), 2000);
    EXPECT_EQ(static_cast<int64_t>(damage.damageVsUlmog), 3000);
    EXPECT_EQ(static_cast<int64_t>(damage.damage), 1000);
}

TEST(UnitVerbs, RevertingTheCurrentObjectRestoresTheOneBelowAndAnOlderOneLeavesTheStack) {
    UnitTestBattle battle;
    TestUnit& t = battle.Make({});
    IUnitAttack* original = t.unit.unitAttack;
    auto& fear = battle.Spawn<ScriptedAttack>();
    auto& confusion = battle.Spawn<ScriptedAttack>();

    t.unit.OverwriteAttackVerb(fear);
    // The stack now holds the original, then fear, then confusion, with confusion in charge.
    t.unit.OverwriteAttackVerb(confusion);
    t.unit.RevertAttackVerb(fear);  // not on top: taken off the stack, confusion stays
    EXPECT_EQ(t.unit.unitAttack, &confusion);
    t.unit.RevertAttackVerb(confusion);
    // Fear has already left the stack, so the revert goes straight to the original and does not
    // revive it.
    EXPECT_EQ(t.unit.unitAttack, original);
    // The original was never an overwrite, so it cannot be reverted. The unit would otherwise be
    // left without an attack.
    EXPECT_THROW(t.unit.RevertAttackVerb(*original), InvalidOperationException);

    auto& pushedAround = battle.Spawn<ScriptedMovement>();
    IUnitMovement* walking = t.unit.unitMovement;
    t.unit.OverwriteMovementVerb(pushedAround);
    EXPECT_EQ(t.unit.unitMovement, &pushedAround);
    t.unit.RevertMovementVerb(pushedAround);
    EXPECT_EQ(t.unit.unitMovement, walking);

    NoFacing still;
    IUnitFacing* facing = t.unit.unitFacing;
    // The unit is given a reference to a local object, so it has to be reverted before that object
    // goes out of scope.
    t.unit.OverwriteFacingVerb(still);
    t.unit.RevertFacingVerb(still);
    EXPECT_EQ(t.unit.unitFacing, facing);
}

TEST(UnitDeath, CreditsTheAttackerReleasesTheBlockerAndTellsTheVisualizerLast) {
    // Both settings are run, because the blocker must leave with the unit in one case and outlive
    // it in the other.
    for (const bool destroyBlocker : {true, false}) {
        UnitTestBattle battle;
        TestUnit& killer = battle.Make({.player = 1});
        TestUnit& victim = battle.Make({.player = 0});
        auto& blocker = battle.Spawn<NavigationBlocker>();
        blocker.Initialize(battle.context, victim.unit.Position, 600);
        victim.unit.navigationBlocker = &blocker;
        victim.unit.destroyNavBlockerOnDeath = destroyBlocker;
        // The damage call names no source, so the credit comes from this pointer and it must be
        // set before the blow.
        victim.unit.currentAttacker = &killer.unit;
        // The recorder is bound before the death, since the unit clears its own visualizer pointer
        // while dying.
        RecordingUnitVisualizer& picture = *victim.visualizer;

        victim.life.TakeDamage(victim.unit, 1000000);
        EXPECT_EQ(killer.attack.killed, (std::vector<Unit*>{&victim.unit}));
        // The health change has to come first: after HandleDeath the unit no longer has a
        // visualizer to tell.
        EXPECT_EQ(picture.calls, (std::vector<std::string>{"HandleHealthChange", "HandleDeath"}));
        EXPECT_EQ(victim.unit.unitVisualizer, nullptr);
        EXPECT_EQ(battle.context.services.unitTracker->activePlayerUnitCount[0], 0);
        // The loop's list is searched after one more frame, which gives a pending removal time to
        // be carried out.
        battle.Frames(1);
        const bool blocking = std::find(battle.loop.begin(), battle.loop.end(), &blocker) != battle.loop.end();
        EXPECT_EQ(blocking, !destroyBlocker);
    }
}

TEST(UnitDeath, UnsummonCreditsNobodyAndRunsNoDeathComponent) {
    UnitTestBattle battle;
    TestUnit& killer = battle.Make({.player = 1});
    // A tower is used because its death would show in the score, so an unchanged count proves that
    // the death component was passed over.
    TestUnit& victim = battle.Make({.player = 0, .isTower = true});
    victim.unit.currentAttacker = &killer.unit;
    // One frame lets the units join the loop; otherwise the final search could succeed merely
    // because the tower was never in it.
    battle.Frames(1);
    victim.unit.HandleUnsummon();
    EXPECT_FALSE(victim.unit.Alive);
    EXPECT_TRUE(killer.attack.killed.empty());
    EXPECT_EQ(battle.context.score.towerCounts[0], 2);  // no tower reported
    battle.Frames(1);
    // An unsummoned tower leaves the simulation, unlike a destroyed one, which stays in it.
    EXPECT_TRUE(std::find(battle.loop.begin(), battle.loop.end(), &victim.unit) == battle.loop.end());
}

TEST(UnitTargets, TheEnemyCastleIsTheDefaultTargetAndTheOwnOneTheHomeBase) {
    UnitTestBattle battle;
    TestUnit& red = battle.MakeCastle(0);
    TestUnit& blue = battle.MakeCastle(1);
    TestUnit& redTroop = battle.Make({.player = 0});
    TestUnit& blueTroop = battle.Make({.player = 1});
    // The same two castles serve both sides with their roles swapped, so a lookup that ignored the
    // asking unit's player would fail for one of the troops.
    EXPECT_EQ(redTroop.unit.GetDefaultTarget(), &blue.unit);
    EXPECT_EQ(redTroop.unit.GetHomeBase(), &red.unit);
    EXPECT_EQ(blueTroop.unit.GetDefaultTarget(), &red.unit);
    EXPECT_EQ(blueTroop.unit.GetHomeBase(), &blue.unit);

    redTroop.unit.SetSeekOther(&blueTroop.unit, 100);
    EXPECT_EQ(redTroop.unit.GetCurrentSeekTarget(), &blueTroop.unit);
    // Seeking a point replaces seeking a unit. The old target must be cleared, or the unit would
    // go on following it.
    redTroop.unit.SetSeekPoint({5, 6}, 100);
    EXPECT_EQ(redTroop.unit.GetCurrentSeekTarget(), nullptr);
    EXPECT_EQ(redTroop.unit.GetSeekPoint(), (Vector2Fixed{5, 6}));
}

}  // namespace

// The partition reads a blocker's footprint directly; it follows the blocker as it is placed,
// moved and resized, and its flag word through the blocker's own accessor.
TEST(UnitBlocker, ItsFootprintIsReadAsItStands) {
    NavigationBlocker blocker;
    // This is a reference to the same blocker through the interface, so the reads below see later
    // changes without being fetched again.
    const Lockstep::SpatialSystem::ISpatialObject& object = blocker;
    blocker.SetSpPosition({1200, -3400});
    blocker.SetSpRadius(650);
    EXPECT_EQ(object.spPositionDirect(), (Vector2Fixed{1200, -3400}));
    EXPECT_EQ(object.spRadiusDirect(), 650);
    // A second placement with other values catches a direct read that kept its first answer.
    blocker.SetSpPosition({-5, 7});
    blocker.SetSpRadius(1);
    EXPECT_EQ(object.spPositionDirect(), object.spPosition());
    EXPECT_EQ(object.spRadiusDirect(), object.spRadius());
    EXPECT_EQ(object.spFlags(), object.objectFlags());
}

// A blocker sets its immobile agent again only when the agent no longer holds what the setting
// gives (its place and radius, no speed, no priority): whatever word of the agent differs, from
// a move, a resize or a write by anyone else, the next frame's pre-update puts it back.
TEST(UnitBlocker, ItsAgentHoldsItsFootprintAndNoSpeedAfterEveryPreUpdate) {
    using Lockstep::Avoidance::AvoidanceAgent;
    // The change receives both the blocker and its agent, so a row can disturb either side of the
    // copy.
    struct Case {
        const char* what;
        std::function<void(NavigationBlocker&, AvoidanceAgent&)> change;
    };
    // Apart from "nothing", each row disturbs a single thing. A check that compared only place and
    // radius would pass the moved and resized rows yet leave a foreign speed or priority standing.
    const Case cases[] = {
        {"nothing", [](NavigationBlocker&, AvoidanceAgent&) {}},
        {"moved", [](NavigationBlocker& b, AvoidanceAgent&) { b.SetSpPosition({-4000, 2500}); }},
        {"resized", [](NavigationBlocker& b, AvoidanceAgent&) { b.SetSpRadius(1700); }},
        {"agent place", [](NavigationBlocker&, AvoidanceAgent& a) { a.position_ = {1, 1}; }},
        {"agent radius", [](NavigationBlocker&, AvoidanceAgent& a) { a.radiusFixed = 3; }},
        {"agent velocity", [](NavigationBlocker&, AvoidanceAgent& a) { a.velocity_ = {0, 5}; }},
        {"agent preferred velocity", [](NavigationBlocker&, AvoidanceAgent& a) { a.prefVelocity_ = {-7, 0}; }},
        {"agent speed", [](NavigationBlocker&, AvoidanceAgent& a) { a.maxSpeedFixed = 900; }},
        {"agent priority", [](NavigationBlocker&, AvoidanceAgent& a) { a.priority = 2; }},
        {"agent mobile", [](NavigationBlocker&, AvoidanceAgent& a) { a.immobile = false; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UnitTestBattle battle;
        auto& blocker = battle.Spawn<NavigationBlocker>();
        blocker.Initialize(battle.context, {3000, -8000}, 2500);
        // Two frames settle the blocker first, so the change hits an agent that has already been
        // set and not one still waiting for its first setting.
        battle.Frames(2);
        AvoidanceAgent& agent = *blocker.spAvoidanceAgent();
        c.change(blocker, agent);
        // A single frame must be enough to repair the agent.
        battle.Frames(1);
        // The agent is compared with the blocker as it stands now. In the "moved" row it must
        // follow to {-4000, 2500}, while in the "agent place" row it must return to {3000, -8000}.
        EXPECT_EQ(agent.position_, blocker.spPosition());
        EXPECT_EQ(agent.radiusFixed, blocker.spRadius());
        EXPECT_EQ(agent.velocity_, Vector2Fixed::Zero);
        EXPECT_EQ(agent.prefVelocity_, Vector2Fixed::Zero);
        EXPECT_EQ(agent.maxSpeedFixed, 0);
        EXPECT_EQ(agent.priority, 0);
        EXPECT_TRUE(agent.immobile);
    }
}
