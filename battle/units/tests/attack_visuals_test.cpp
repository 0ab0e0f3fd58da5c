// What the attacks and projectiles tell the presentation: the start, hit and interrupted
// visuals with their attack index and the target's visual, the projectile's launch, hit and
// departure, and that none of it changes the battle.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/units/attacks/attack_stat.h"
#include "battle/units/attacks/continuous_attack.h"
#include "battle/units/attacks/melee_and_ranged_attack.h"
#include "battle/units/attacks/melee_attack.h"
#include "battle/units/attacks/multiple_attack.h"
#include "battle/units/attacks/projectile_attack.h"
#include "battle/units/components/unit_damage.h"
#include "battle/units/damage/simple_damage.h"
#include "battle/units/projectile_factory.h"
#include "battle/units/projectiles/projectile.h"
#include "battle/units/projectiles/projectile_stat.h"
#include "battle/units/projectiles/projectile_visualizer.h"
#include "battle/units/stats/unit_stats.h"
#include "battle/units/stats/unit_stats_modifier.h"
#include "battle/units/tests/support/attack_fixture.h"
#include "battle/view/projectile_visualizer_factory.h"
#include "battle/view/unit_attack_visualizer.h"
#include "battle/view/unit_visualizer.h"
#include "rules/battle_ruleset.h"

using namespace Quarrystone;
using namespace Quarrystone::Drovn::Game;
using namespace Quarrystone::Drovn::Game::AttackTesting;

namespace {

// ---- Doubles ----------------------------------------------------------------------------

// A unit visual without attack visuals.
class PlainVisualizer : public NullUnitVisualizer {};

// One noted call. The defaulted comparison takes all four fields, so an expected entry must match
// the frame exactly and the other unit's visual by address, not by content.
struct AttackVisualsSeen {
    std::string call;
    int32_t index;
    IUnitVisualizer* other;
    int64_t frame;
    friend bool operator==(const AttackVisualsSeen&, const AttackVisualsSeen&) = default;
};

// Lets a failed comparison print the call, index, visual address and frame instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const AttackVisualsSeen& seen) {
    return out << seen.call << "(" << seen.index << ", " << seen.other << ") @" << seen.frame;
}

// Writes down every attack visual with the frame it came in.
class FightingVisualizer final : public PlainVisualizer, public IUnitAttackVisualizer {
public:
    // The loop is only borrowed for its frame number, so it must outlive the visualizer.
    explicit FightingVisualizer(const Lockstep::Simulation::LockstepSimulation& loop) : loop_(loop) {}

    void AttackStarted(int32_t attackIndex, IUnitVisualizer* otherUnit) override {
        seen.push_back({"Started", attackIndex, otherUnit, loop_.SimulationFrame()});
    }
    void AttackHitTarget(int32_t attackIndex, IUnitVisualizer* otherUnit) override {
        seen.push_back({"HitTarget", attackIndex, otherUnit, loop_.SimulationFrame()});
    }
    // An interruption names no target, so null is stored and expected entries for it carry
    // nullptr.
    void AttackInterrupted(int32_t attackIndex) override {
        seen.push_back({"Interrupted", attackIndex, nullptr, loop_.SimulationFrame()});
    }

    int32_t Count(const std::string& call) const {
        int32_t count = 0;
        for (const AttackVisualsSeen& s : seen) count += s.call == call ? 1 : 0;
        return count;
    }

    std::vector<AttackVisualsSeen> seen;

private:
    const Lockstep::Simulation::LockstepSimulation& loop_;
};

// Keeps the calls in order as text with their frame, such as Launched@12, so one vector comparison
// checks the order, the number and the timing of the calls together.
class RecordingShot final : public IProjectileVisualizer {
public:
    explicit RecordingShot(const Lockstep::Simulation::LockstepSimulation& loop) : loop_(loop) {}
    void ProjectileLaunched() override { Note("Launched"); }
    void ApplyHitEffect() override { Note("Hit"); }
    void DestroyVisualizer() override { Note("Destroyed"); }

    std::vector<std::string> calls;

private:
    void Note(const char* call) { calls.push_back(std::string(call) + "@" + std::to_string(loop_.SimulationFrame())); }
    const Lockstep::Simulation::LockstepSimulation& loop_;
};

// A new RecordingShot per projectile, or null when told to answer none.
class RecordingShotFactory final : public IProjectileVisualizerFactory {
public:
    explicit RecordingShotFactory(const Lockstep::Simulation::LockstepSimulation& loop) : loop_(loop) {}

    // The request is noted before the null answer is decided, so a projectile left without a
    // visual still appears in the lists. The factory keeps ownership of each shot and hands out a
    // plain pointer; holding the shots by unique_ptr keeps those pointers valid when the vector
    // grows.
    IProjectileVisualizer* CreateVisualizer(int32_t unitIdentifier, Projectile& projectile) override {
        unitIdentifiers.push_back(unitIdentifier);
        projectiles.push_back(&projectile);
        // The projectile is complete when its visual is asked for.
        aimedWhenAsked.push_back(projectile.Alive() && projectile.targetUnit() != nullptr);
        if (answerNull) return nullptr;
        shots.push_back(std::make_unique<RecordingShot>(loop_));
        return shots.back().get();
    }

    bool answerNull = false;
    std::vector<int32_t> unitIdentifiers;
    std::vector<Projectile*> projectiles;
    std::vector<bool> aimedWhenAsked;
    std::vector<std::unique_ptr<RecordingShot>> shots;

private:
    const Lockstep::Simulation::LockstepSimulation& loop_;
};

// Notes hits without taking any life, so a target survives as many attacks as a test needs unless
// onHit does something to it.
class RecordingDamage final : public IUnitDamage {
public:
    void Initialize(Unit&) override {}
    void SetDamageEffect(int32_t, BattleOwned<IDamageEffect>) override {}
    // An entry is the damage index and the frame, so index 0 in frame 3 reads 0@3. The note is
    // made before onHit runs, so a hit that kills its target is on the list too.
    void ApplyDamage(int32_t damageIndex, Unit& unit, Unit* toUnit) override {
        hits.push_back(std::to_string(damageIndex) + "@" +
                       std::to_string(unit.gameSimulationContext->lockstepSimulation->SimulationFrame()));
        if (onHit) onHit(toUnit);
    }
    std::vector<std::string> hits;
    std::function<void(Unit*)> onHit;
};

Drovn::SharedDataDefinitions::UnitRule AttackVisualsRuleWith(RuleStats stats) {
    Drovn::SharedDataDefinitions::UnitRule rule;
    rule.Stats = std::move(stats);
    return rule;
}

// Swaps the unit's attack record for a continuous one. It reads the unit's existing stats, so it
// can run only after Make has built the unit, and it must run before the first frame so that the
// attack never sees the old record. The record and its modifier are both replaced, because leaving
// either would make the two disagree.
void AttackVisualsGiveContinuousStat(Unit& unit) {
    const auto rule = AttackVisualsRuleWith({{"attackRange", {1000}},
                                {"attackDuration", {500}},
                                {"durationUntilDamage", {500}},
                                {"attackBreakRange", {2000}}});
    auto record = std::make_shared<ContinuousAttackStat>(rule, *unit.unitStatsModifier->unitStats);
    unit.unitStatsModifier->unitStats->attackStat = record;
    unit.unitStatsModifier->attackStat = std::make_shared<ContinuousAttackStatModifier>(*record);
}

// Bundles a battle with the damage recorder and the ways to draw units and shots. A fighter gets a
// recorder only through a Draw call, which has to come before the frames whose visuals are to be
// seen.
struct AttackVisualsArena {
    AttackBattle battle;
    RecordingDamage* damage = nullptr;

    AttackVisualsArena() { damage = &battle.Spawn<RecordingDamage>(); }
    FightingVisualizer& Draw(Fighter& fighter) {
        auto& visualizer = battle.Spawn<FightingVisualizer>(battle.loop);
        fighter.unit.unitVisualizer = &visualizer;
        return visualizer;
    }
    PlainVisualizer& DrawPlain(Fighter& fighter) {
        auto& visualizer = battle.Spawn<PlainVisualizer>();
        fighter.unit.unitVisualizer = &visualizer;
        return visualizer;
    }
    // Installs the factory in the battle's services, so it applies to projectiles spawned
    // afterwards. Tests that leave this call out run without recorded shots.
    RecordingShotFactory& DrawShots() {
        auto& factory = battle.Spawn<RecordingShotFactory>(battle.loop);
        battle.context.services.projectileVisualizerFactory = &factory;
        return factory;
    }
    // Runs a frame first and tests afterwards, so a condition that already holds still costs one
    // frame. The result is the number of the frame after which the condition was first true, or -1
    // when the limit runs out; callers check for a result above 0 to catch that.
    template <class Done>
    int64_t RunUntil(Done done, int32_t limit = 200) {
        for (int32_t i = 0; i < limit; ++i) {
            battle.Frames(1);
            if (done()) return battle.frame();
        }
        return -1;
    }
};

// ---- Single-target attacks ----------------------------------------------------------------

TEST(AttackVisuals, SingleTargetAttacksShowTheStartThenTheHitWithIndexZeroAndTheTargetsVisual) {
    // The attack is made inside its own arena and equip runs after Make, since it changes stats
    // that exist only on a finished unit. The melee attack needs nothing beyond the default
    // record.
    struct Case {
        const char* name;
        std::function<BaseAttack&(AttackVisualsArena&)> make;
        std::function<void(Unit&)> equip;
        // Start visuals within 30 frames of the first start: the continuous attack shows one
        // per engagement, the others one per attack.
        int32_t startsIn30Frames;
    };
    // With 1000 ms attacks in 50 ms frames, a new attack starts 20 frames after the last. The 30
    // frames watched therefore hold the starts at 0 and 20, which gives 2, while the continuous
    // attack stays in its one engagement and gives 1.
    const std::vector<Case> cases = {
        {"melee", [](AttackVisualsArena& a) -> BaseAttack& { return a.battle.Spawn<MeleeAttack>(); }, [](Unit&) {}, 2},
        {"continuous", [](AttackVisualsArena& a) -> BaseAttack& { return a.battle.Spawn<ContinuousAttack>(); },
         [](Unit& u) { AttackVisualsGiveContinuousStat(u); }, 1},
        {"projectile", [](AttackVisualsArena& a) -> BaseAttack& { return a.battle.Spawn<ProjectileAttack>(); },
         [](Unit& u) { GiveProjectiles(u); }, 2},
        {"non-tracking", [](AttackVisualsArena& a) -> BaseAttack& { return a.battle.Spawn<NonTrackingProjectileAttack>(); },
         [](Unit& u) { GiveProjectiles(u); }, 2},
    };
    for (const Case& c : cases) {
        for (const bool targetDrawn : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (targetDrawn ? ", target drawn" : ", target undrawn"));
            AttackVisualsArena arena;
            BaseAttack& attack = c.make(arena);
            Fighter& attacker = arena.battle.Make(FighterSpec(), attack, *arena.damage);
            c.equip(attacker.unit);
            Fighter& enemy = arena.battle.Make(FighterSpec().Enemy().At(0, 600));
            attacker.finder.target = &enemy.unit;
            FightingVisualizer& visuals = arena.Draw(attacker);
            // An undrawn target must still produce the start and hit visuals, only with a null in
            // place of its visual. Both runs share the checks below through this pointer.
            IUnitVisualizer* targetVisual = targetDrawn ? &arena.DrawPlain(enemy) : nullptr;

            const int64_t start =
                arena.RunUntil([&] { return attack.currentAttackPhase() == AttackPhase::StartingAttack; });
            ASSERT_GT(start, 0);
            arena.battle.Frames(30);
            ASSERT_GE(visuals.seen.size(), 2u);
            // 500 ms to the damage moment: the hit visual comes nine frames after the start.
            EXPECT_EQ(visuals.seen[0], (AttackVisualsSeen{"Started", 0, targetVisual, start}));
            // The start frame already counts 50 ms, so nine more frames reach 500: 50 + 9 * 50.
            EXPECT_EQ(visuals.seen[1], (AttackVisualsSeen{"HitTarget", 0, targetVisual, start + 9}));
            EXPECT_EQ(visuals.Count("Started"), c.startsIn30Frames);
            EXPECT_EQ(visuals.Count("Interrupted"), 0);
        }
    }
}

TEST(AttackVisuals, ABlowThatKillsShowsTheHitWithoutATargetVisual) {
    AttackVisualsArena arena;
    auto& attack = arena.battle.Spawn<MeleeAttack>();
    Fighter& attacker = arena.battle.Make(FighterSpec(), attack, *arena.damage);
    Fighter& enemy = arena.battle.Make(FighterSpec().Enemy().At(0, 600));
    attacker.finder.target = &enemy.unit;
    FightingVisualizer& visuals = arena.Draw(attacker);
    IUnitVisualizer* targetVisual = &arena.DrawPlain(enemy);
    // The recorder takes no life itself, so the death is forced from within the hit. That puts it
    // between the blow and the hit visual, which is the order this test is about.
    arena.damage->onHit = [](Unit* to) { to->unitDeath->HandleDeath(*to); };
    const int64_t start = arena.RunUntil([&] { return attack.currentAttackPhase() == AttackPhase::StartingAttack; });
    // Ten frames cover the hit at start + 9 and stop short of the next start at start + 20, so
    // exactly two visuals are expected.
    arena.battle.Frames(10);
    ASSERT_EQ(visuals.seen.size(), 2u);
    EXPECT_EQ(visuals.seen[0], (AttackVisualsSeen{"Started", 0, targetVisual, start}));
    // The target's visual is gone with its death, before the hit is shown.
    EXPECT_EQ(visuals.seen[1], (AttackVisualsSeen{"HitTarget", 0, nullptr, start + 9}));
}

TEST(AttackVisuals, InterruptionIsShownOnlyWhileAnAttackRuns) {
    struct Case {
        const char* name;
        AttackPhase phase;
        bool suspend;
        int32_t interruptions;
    };
    // Each case runs to the end of the first frame that shows the wanted phase and then
    // interrupts. Nothing is shown while approaching, since no attack has started; after the
    // damage moment the attack still counts as running until it ends, so FinishingAttack gives one
    // interruption.
    for (const Case& c : {Case{"approaching", AttackPhase::ApproachingTarget, false, 0},
                          Case{"starting", AttackPhase::StartingAttack, false, 1},
                          Case{"finishing", AttackPhase::FinishingAttack, false, 1},
                          Case{"suspended while finishing", AttackPhase::FinishingAttack, true, 1}}) {
        SCOPED_TRACE(c.name);
        AttackVisualsArena arena;
        auto& attack = arena.battle.Spawn<ProjectileAttack>();
        Fighter& attacker = arena.battle.Make(FighterSpec(), attack, *arena.damage);
        GiveProjectiles(attacker.unit);
        Fighter& enemy = arena.battle.Make(FighterSpec().Enemy().At(0, 600));
        attacker.finder.target = &enemy.unit;
        FightingVisualizer& visuals = arena.Draw(attacker);
        ASSERT_GT(arena.RunUntil([&] { return attack.currentAttackPhase() == c.phase; }), 0);
        // Start and hit visuals may already be on the list, depending on the phase reached, so
        // only the growth from here on is compared.
        const size_t before = visuals.seen.size();
        if (c.suspend)
            attack.OnAttackSuspended(attacker.unit);
        else
            attack.InterruptAttacks(attacker.unit);
        EXPECT_EQ(attack.currentAttackPhase(), AttackPhase::StartTargetSearch);
        ASSERT_EQ(visuals.seen.size(), before + static_cast<size_t>(c.interruptions));
        if (c.interruptions == 1) {
            // The call comes between frames, so it is noted under the number of the last frame
            // run.
            EXPECT_EQ(visuals.seen.back(), (AttackVisualsSeen{"Interrupted", 0, nullptr, arena.battle.frame()}));
        }
    }
}

// ---- Units with several guns -----------------------------------------------------------------

RuleStats AttackVisualsTwoGuns() {
    // The guns stand 1000 to either side of the unit and share one range and timing, because no
    // numbered durations or ranges are given. For an enemy at (3500, 0) the first gun is 4500 away
    // and the second 2500, against a range of 3000. For one at (0, 2000) both are about 2236 away.
    return {{"numberOfAttacks", {2}},
            {"attackRange", {3000}},
            {"attackDuration", {1000}},
            {"durationUntilDamage", {300}},
            {"attackPositionOffsetsX1", {-1000}},
            {"attackPositionOffsetsY1", {0}},
            {"attackPositionOffsetsX2", {1000}},
            {"attackPositionOffsetsY2", {0}},
            {"multiAttackOneTarget", {1}}};
}

TEST(AttackVisuals, EachGunShowsItsStartAndInterruptionWithItsOwnIndexAndNoHit) {
    struct Case {
        const char* name;
        bool ranged;
        int64_t targetX;
        std::vector<int32_t> gunsInRange;
    };
    // From (3500, 0) only gun 1 (at +1000) is within its 3000.
    for (const Case& c : {Case{"line, both guns", false, 0, {0, 1}}, Case{"line, gun 1 only", false, 3500, {1}},
                          Case{"ranged, both guns", true, 0, {0, 1}}, Case{"ranged, gun 1 only", true, 3500, {1}}}) {
        SCOPED_TRACE(c.name);
        AttackVisualsArena arena;
        // The two branches have different classes, so one is cast to the shared base to give the
        // conditional a common type. Without it the expression would not compile.
        MultipleAttacksBase& attack = c.ranged ? static_cast<MultipleAttacksBase&>(arena.battle.Spawn<MultipleRangedAttacks>())
                                               : arena.battle.Spawn<MultipleLineAttacks>();
        Fighter& tower =
            arena.battle.Make(FighterSpec().Attack(AttackRecord::Multiple).Stats(AttackVisualsTwoGuns()), attack, *arena.damage);
        if (c.ranged) GiveProjectiles(tower.unit);
        Fighter& enemy = arena.battle.Make(FighterSpec().Enemy().At(c.targetX, c.targetX == 0 ? 2000 : 0));
        tower.finder.target = &enemy.unit;
        FightingVisualizer& visuals = arena.Draw(tower);
        IUnitVisualizer* targetVisual = &arena.DrawPlain(enemy);

        // Waiting for the last gun in range is enough, because the guns are expected to start in
        // the same frame and in index order. Waiting for gun 0 would never end in the cases where
        // it is out of range.
        const int32_t last = c.gunsInRange.back();
        const int64_t start =
            arena.RunUntil([&] { return attack.GetAttackPhase(last) == AttackPhase::StartingAttack; });
        std::vector<AttackVisualsSeen> expected;
        for (int32_t gun : c.gunsInRange) expected.push_back({"Started", gun, targetVisual, start});
        EXPECT_EQ(visuals.seen, expected);

        // Past the damage moment (300 ms), into FinishingAttack: each gun has struck or fired,
        // and still nothing is shown but the starts.
        arena.battle.Frames(8);
        // A line attack reports its hits at the damage moment, but a ranged one only launches then
        // and its damage comes on arrival. Shots are therefore counted where they are spawned. At
        // 300 ms the moment falls on start + 5, inside the eight frames.
        const size_t struck =
            c.ranged ? static_cast<size_t>(arena.battle.context.services.projectileFactory->spawnedProjectiles())
                     : arena.damage->hits.size();
        EXPECT_EQ(struck, c.gunsInRange.size());
        EXPECT_EQ(visuals.seen, expected);

        attack.InterruptAttacks(tower.unit);
        // Only guns with a running attack add an entry. In the cases with one gun in range, gun 0
        // was still without an attack and shows nothing, yet it too must be back at the search
        // afterwards.
        for (int32_t gun : c.gunsInRange) expected.push_back({"Interrupted", gun, nullptr, arena.battle.frame()});
        EXPECT_EQ(visuals.seen, expected);
        EXPECT_EQ(attack.GetAttackPhase(0), AttackPhase::StartTargetSearch);
        EXPECT_EQ(attack.GetAttackPhase(1), AttackPhase::StartTargetSearch);
    }
}

// ---- Melee and ranged ---------------------------------------------------------------------

RuleStats AttackVisualsMeleeAndRangedStats() {
    // The second numbered entry has its own range 800 and timing 600 and 200. The first has no
    // numbered keys and takes the plain 4000, 1000 and 500. In the tests below the blow follows
    // the second entry and the shot the first.
    return {{"numberOfAttacks", {2}},     {"attackRange", {4000}},       {"attackDuration", {1000}},
            {"durationUntilDamage", {500}}, {"attackRange2", {800}},     {"attackDuration2", {600}},
            {"durationUntilDamage2", {200}}};
}

// The members are initialized in the order they are declared, whatever the constructor's list
// says. The arena has to come first because it owns the battle, attack before unit because Make
// takes it, and visuals and targetVisual after the fighters they draw. Moving a member would bind
// a reference to something not yet made.
struct MixedDuel {
    AttackVisualsArena arena;
    MeleeAndRangedAttack& attack;
    Fighter& unit;
    Fighter& enemy;
    FightingVisualizer& visuals;
    IUnitVisualizer* targetVisual;

    MixedDuel(int64_t distance, bool building)
        : attack(arena.battle.Spawn<MeleeAndRangedAttack>()),
          unit(arena.battle.Make(FighterSpec().Attack(AttackRecord::Multiple).Stats(AttackVisualsMeleeAndRangedStats()), attack,
                                 *arena.damage)),
          enemy(arena.battle.Make(building ? FighterSpec().Enemy().At(0, distance).Building()
                                           : FighterSpec().Enemy().At(0, distance))),
          visuals(arena.Draw(unit)),
          targetVisual(&arena.DrawPlain(enemy)) {
        GiveProjectiles(unit.unit);
        unit.finder.target = &enemy.unit;
    }
    int64_t RunUntil(AttackPhase phase) {
        return arena.RunUntil([&] { return attack.currentAttackPhase() == phase; });
    }
};

TEST(AttackVisuals, MeleeAndRangedShowsTheBlowAsOneAndTheShotAsZero) {
    struct Case {
        int64_t distance;
        int32_t index;
        int64_t untilHitFrames;
        int64_t shots;
    };
    // At 600 the target is inside 800, so the blow is used: 200 ms is reached three frames after
    // the start, 50 + 3 * 50, and no projectile appears. At 2000 only the 4000 range reaches, so a
    // shot leaves at 500 ms, nine frames after the start.
    for (const Case& c : {Case{600, 1, 3, 0}, Case{2000, 0, 9, 1}}) {
        SCOPED_TRACE(c.distance);
        MixedDuel duel(c.distance, false);
        const int64_t start = duel.RunUntil(AttackPhase::StartingAttack);
        // The first frame that ends in FinishingAttack is the frame of the damage moment, so its
        // number serves as the expected frame of the hit visual.
        const int64_t hit = duel.RunUntil(AttackPhase::FinishingAttack);
        EXPECT_EQ(hit - start, c.untilHitFrames);
        EXPECT_EQ(duel.visuals.seen, (std::vector<AttackVisualsSeen>{{"Started", c.index, duel.targetVisual, start},
                                                        {"HitTarget", c.index, duel.targetVisual, hit}}));
        EXPECT_EQ(duel.arena.battle.context.services.projectileFactory->spawnedProjectiles(), c.shots);
    }
}

TEST(AttackVisuals, MeleeAndRangedInterruptionIsOneOnABuildingAndZeroOnATroop) {
    struct Case {
        int64_t distance;
        bool building;
        int32_t index;
    };
    // The index follows the kind of target and not the distance. A troop at 600 is struck with
    // start index 1, as the test above shows, but its interruption carries 0, so the two indexes
    // of one attack need not match.
    for (const Case& c : {Case{600, false, 0}, Case{2000, false, 0}, Case{600, true, 1}, Case{2000, true, 1}}) {
        SCOPED_TRACE(std::to_string(c.distance) + (c.building ? " building" : " troop"));
        MixedDuel duel(c.distance, c.building);
        ASSERT_GT(duel.RunUntil(AttackPhase::StartingAttack), 0);
        duel.attack.InterruptAttacks(duel.unit.unit);
        ASSERT_EQ(duel.visuals.seen.size(), 2u);
        EXPECT_EQ(duel.visuals.seen[1], (AttackVisualsSeen{"Interrupted", c.index, nullptr, duel.arena.battle.frame()}));
    }
}

// ---- Projectiles ------------------------------------------------------------------------------

TEST(ProjectileVisuals, AShotIsToldAtLaunchThenHitAndDestroyedOnArrival) {
    AttackVisualsArena arena;
    RecordingShotFactory& shots = arena.DrawShots();
    auto& attack = arena.battle.Spawn<ProjectileAttack>();
    // The range is raised to 5000 so that the enemy at 3000 can be shot from where the archer
    // stands, leaving a flight long enough to tell launch from arrival. The identifier 7 is what
    // the factory must be given.
    Fighter& archer = arena.battle.Make(FighterSpec().Id(7).Stat("attackRange", 5000), attack, *arena.damage);
    GiveProjectiles(archer.unit);
    Fighter& enemy = arena.battle.Make(FighterSpec().Enemy().At(0, 3000));
    archer.finder.target = &enemy.unit;
    FightingVisualizer& visuals = arena.Draw(archer);

    // The factory is asked in the frame the shot leaves, so its first request marks the launch.
    const int64_t launch = arena.RunUntil([&] { return !shots.projectiles.empty(); });
    ASSERT_GT(launch, 0);
    ASSERT_EQ(shots.shots.size(), 1u);
    EXPECT_EQ(shots.unitIdentifiers, (std::vector<int32_t>{7}));
    EXPECT_EQ(shots.aimedWhenAsked, (std::vector<bool>{true}));
    EXPECT_EQ(shots.projectiles[0]->projectileVisualizer, shots.shots[0].get());
    EXPECT_EQ(shots.shots[0]->calls, (std::vector<std::string>{"Launched@" + std::to_string(launch)}));
    // The attack's hit visual goes with the shot, not with its arrival.
    EXPECT_EQ(visuals.seen.back().call, "HitTarget");
    EXPECT_EQ(visuals.seen.back().frame, launch);

    // 3000 at 500 a frame: the shot joins the next frame and arrives in its sixth flight step.
    const int64_t arrival = arena.RunUntil([&] { return !arena.damage->hits.empty(); });
    ASSERT_EQ(arrival, launch + 6);
    EXPECT_EQ(arena.damage->hits, (std::vector<std::string>{"0@" + std::to_string(arrival)}));
    const std::string at = "@" + std::to_string(arrival);
    // The hit effect comes before the visual is destroyed, both in the arrival frame. Reversed,
    // the effect would be asked of a visual already told to go.
    EXPECT_EQ(shots.shots[0]->calls,
              (std::vector<std::string>{"Launched@" + std::to_string(launch), "Hit" + at, "Destroyed" + at}));
    // More frames after the arrival must add no calls, so the visual is not told of its end twice.
    arena.battle.Frames(3);
    EXPECT_FALSE(shots.projectiles[0]->Alive());
    EXPECT_EQ(shots.shots[0]->calls.size(), 3u);
}

TEST(ProjectileVisuals, WithoutAVisualTheShotStillFliesAndHits) {
    for (const bool factoryAnswersNull : {false, true}) {
        SCOPED_TRACE(factoryAnswersNull ? "factory answers null" : "no factory");
        AttackVisualsArena arena;
        if (factoryAnswersNull) arena.DrawShots().answerNull = true;
        // IdleAttack and the direct spawn below keep the attack machine out of it: the only
        // projectile is the one this test makes.
        Fighter& archer = arena.battle.Make(FighterSpec(), arena.battle.Spawn<IdleAttack>(), *arena.damage);
        Fighter& enemy = arena.battle.Make(FighterSpec().Enemy().At(0, 1000));
        arena.battle.Frames(1);
        Projectile& shot = arena.battle.context.services.projectileFactory->SpawnProjectile(
            0, archer.unit, enemy.unit, 10000, archer.unit.Position);
        EXPECT_EQ(shot.projectileVisualizer, nullptr);
        arena.battle.Frames(3);
        // Spawned after frame 1, the shot covers the 1000 to the enemy in two steps of 500, in
        // frames 2 and 3, and so hits in frame 3.
        EXPECT_EQ(arena.damage->hits, (std::vector<std::string>{"0@3"}));
        arena.battle.Frames(1);
        EXPECT_FALSE(shot.Alive());
    }
}

// ---- The battle does not see any of it ----------------------------------------------------------

enum class Drawing { None, WithoutAttackVisuals, Everything };

// An archer and a knight fight to a death, with an interruption on the way; the frame hashes.
std::vector<uint64_t> DuelHashes(Drawing drawing) {
    AttackVisualsArena arena;
    // The factory goes in before any frame runs, so even the first shot is drawn.
    if (drawing == Drawing::Everything) arena.DrawShots();
    // Real damage is used instead of the recorder, so the hashes cover falling life and a death
    // and not only movement and timing.
    auto& damage = arena.battle.Spawn<SimpleDamage>();
    auto& shooting = arena.battle.Spawn<ProjectileAttack>();
    auto& striking = arena.battle.Spawn<MeleeAttack>();
    Fighter& archer = arena.battle.Make(FighterSpec().Health(6000), shooting, damage);
    GiveProjectiles(archer.unit);
    Fighter& knight = arena.battle.Make(FighterSpec().Enemy().At(0, 900).Health(4000), striking, damage);
    archer.finder.target = &knight.unit;
    knight.finder.target = &archer.unit;
    std::vector<FightingVisualizer*> drawn;
    for (Fighter* fighter : {&archer, &knight}) {
        // With None neither branch runs and both units keep whatever the fixture gave them. That
        // run is the baseline for the other two.
        if (drawing == Drawing::WithoutAttackVisuals) arena.DrawPlain(*fighter);
        if (drawing == Drawing::Everything) drawn.push_back(&arena.Draw(*fighter));
    }

    std::vector<uint64_t> hashes;
    for (int32_t frame = 0; frame < 120; ++frame) {
        // Both attacks start in frame 2, land in frame 11 and would end in frame 21. After 15
        // frames they are still finishing, so each is interrupted exactly once, as the counts at
        // the end require. An interruption before the start or between attacks would show nothing.
        if (frame == 15) {
            shooting.InterruptAttacks(archer.unit);
            striking.InterruptAttacks(knight.unit);
        }
        arena.battle.Frames(1);
        // The hash is kept for every frame, not just the last, so a difference that later evens
        // out is still found and its first frame can be read from the index.
        hashes.push_back(arena.battle.loop.frameHashValue());
    }
    // EXPECT rather than ASSERT, because a fatal assertion returns without a value and cannot be
    // used in a function that returns one. The death has to happen, or the hashes would not cover
    // it.
    EXPECT_FALSE(knight.unit.Alive);
    // The list is filled only when everything is drawn, so the other two runs skip this. At least
    // two starts means the attack began again after its interruption.
    for (FightingVisualizer* visuals : drawn) {
        EXPECT_GE(visuals->Count("Started"), 2);
        EXPECT_EQ(visuals->Count("Interrupted"), 1);
    }
    return hashes;
}

TEST(AttackVisuals, DrawingOrNotLeavesEveryFrameHashAsItIs) {
    // Each call builds a fresh battle, so equal hashes also rely on the same setup giving the same
    // frames twice.
    const std::vector<uint64_t> undrawn = DuelHashes(Drawing::None);
    EXPECT_EQ(DuelHashes(Drawing::WithoutAttackVisuals), undrawn);
    EXPECT_EQ(DuelHashes(Drawing::Everything), undrawn);
}

}  // namespace
