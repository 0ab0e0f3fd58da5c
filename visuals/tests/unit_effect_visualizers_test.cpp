// The effect visuals of their own on the headless engine, on units outside any battle: the
// shield's scale by share of the allowance, petrify's shake along its whole seconds, the
// parachute's drop and landing, the portal's depth by height, the countdown's one effect per
// update, the foxhole removed mid-rise, the ice, the fortification and the building effect.

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "battle/base/game_constants.h"
#include "battle/units/effects/control_effects.h"
#include "battle/units/effects/death_immune_unit_effect.h"
#include "battle/units/effects/parachute_descend_effect.h"
#include "battle/units/life/life_stat.h"
#include "battle/units/spawning/spawner_effects.h"
#include "battle/units/stats/special_stats.h"
#include "battle/units/stats/unit_stats.h"
#include "battle/units/tests/support/inert_components.h"
#include "visuals/audio_manager.h"
#include "visuals/effects/effect_player.h"
#include "visuals/kingdom/kingdom_asset_tracker.h"
#include "visuals/tests/support/loose_unit.h"
#include "visuals/units/effects/unit_effect_templates.h"
#include "visuals/units/effects/unit_effect_visualizers.h"
#include "rules/battle_ruleset.h"
#include "visuals/units/unit_visualizer.h"
#include "visuals/units/unit_visualizer_templates.h"
#include "coordinators/game/game_coordinator.h"
#include "platform/backends/headless/headless_engine.h"
#include "platform/render/wind_zone.h"

namespace Quarrystone::Drovn::Game {
namespace {

using Testing::LooseUnit;

// Ten frames make a second, so the step counts below read as tenths of a second: Step(9) is 0.9 s.
constexpr float EffectVisualsFrame = 0.1f;

// Effects whose own start and end would reach for the battle's components: here only their
// remaining time counts.
class QuietParachute final : public ParachuteDescendEffect {
public:
    explicit QuietParachute(int64_t ms) : ParachuteDescendEffect(ms) {}
    void EffectAdded(Unit&) override {}
    void EffectRemoved(Unit&) override {}
};
class QuietStun final : public StunEffect {
public:
    // The id is passed through so that one class can stand for a petrify and for an unrelated stun
    // on the same unit.
    QuietStun(int64_t ms, UnitEffectId id) : StunEffect(ms, id) {}
    void EffectAdded(Unit&) override {}
    void EffectRemoved(Unit&) override {}
};

// Gives the unit's stats a life stat from a bare rule, then sets the three flags by hand. With
// castle and tower both false the unit is a plain troop building. The tests call it before Visual,
// so the flags are there when the visual and the effect are initialised.
void EffectVisualsBuildingLife(LooseUnit& loose, bool castle, bool tower) {
    SharedDataDefinitions::UnitRule rule;
    rule.Stats = SharedDataDefinitions::RuleStats{{"maxHealth", {100000}}, {"isBuilding", {1}}, {"isUlmog", {0}}};
    auto life = std::make_shared<LifeStat>(rule, *loose.unit.unitStatsModifier->unitStats, 0);
    life->isBuilding = true;
    life->isCastle = castle;
    life->isTower = tower;
    loose.unit.unitStatsModifier->unitStats->lifeStat = life;
}

class EffectVisualsLife final : public Testing::InertUnitLife {
public:
    // Life stands still, so in the shield test nothing but the totals handed to the visual
    // changes.
    int64_t currentLife() const override { return 1000; }
};

// The least rule a spawn stat is built from here. Its zero is a filler: each test writes its own
// spawnInMilliseconds into the stat afterwards.
SharedDataDefinitions::UnitRule EffectVisualsSpawnRule() {
    SharedDataDefinitions::UnitRule rule;
    rule.Stats = SharedDataDefinitions::RuleStats{{"spawnInMilliseconds", {0}}};
    return rule;
}

class EffectVisualsTest : public ::testing::Test {
protected:
    // The scene has to be registered before Boot asks for it by its index.
    EffectVisualsTest() {
        eng.scenes().Register(0, "Battle", [](Platform::Scene& scene) { scene.CreateRoot("AudioManager").Add<Visuals::AudioManager>(); });
        eng.Boot(0);
    }

    // Makes a visual and ties it to the unit in both directions. The unit is set alive before
    // Init, and the back pointer is what leads an effect to the model, so call this before Effect.
    // The portal test leaves it out once on purpose.
    UnitVisualizer& Visual(LooseUnit& loose) {
        UnitVisualizer& visual = *eng.engine().Instantiate(UnitVisualizerTemplate(5)).Find<UnitVisualizer>();
        loose.unit.Alive = true;
        visual.Init(loose.unit);
        loose.unit.unitVisualizer = &visual;
        return visual;
    }
    // Effects move this inner transform and not the visual's root, so the tests compare its local
    // position before and after.
    static Platform::Transform& Model(UnitVisualizer& v) { return v.shakeTransform(); }

    // The effect id's own template, made and started on the unit.
    template <class T>
    T& Effect(UnitEffectId id, Unit& unit) {
        // Init runs here and not in a later frame, so what an effect works out at its start can be
        // checked at once. It also means that a unit effect whose time or allowance the visual
        // reads must be on the unit before this call.
        T* effect = eng.engine().Instantiate(SpecificUnitEffectVisualizerTemplate(static_cast<int32_t>(id))).Find<T>();
        EXPECT_NE(effect, nullptr);
        effect->Init(unit);
        return *effect;
    }

    Platform::HeadlessEngine eng{{.frameSeconds = EffectVisualsFrame}};
};

// Compares each axis apart, so a failure shows which one is off.
void EffectVisualsExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// ----- death immunity -----

TEST_F(EffectVisualsTest, TheShieldShrinksWithTheShareOfTheAllowanceAndATotalAboveItChangesNothing) {
    LooseUnit loose(1);
    Visual(loose);
    EffectVisualsLife life;
    loose.unit.unitLife = &life;
    DeathImmuneUnitEffect immune;
    // An allowance of 1000 turns the totals below straight into shares: 250 is 0.25.
    immune.maxAbsorbedDamage = 1000;
    loose.unit.AddIntrinsicEffect(immune);
    auto& shield = Effect<DeathImmuneUnitEffectVisualizer>(UnitEffectId::DeathImmune, loose.unit);
    ASSERT_TRUE(shield.shieldEffect);
    EXPECT_EQ(shield.shieldEffect.get(), shield.shieldEffectBlue.get());   // player 1 outside a battle: blue
    // Taken from the component, so the expected scales follow the template's setting.
    const float min = shield.shieldMinScale;
    // The cases run in order on one shield, and the last leans on the one before: 1200 must leave
    // the scale that 1000 set. Below the allowance the scale goes in a straight line from 1 to
    // min; were min 0.6, a total of 250 would give 1 - 0.4 * 0.25 = 0.9.
    struct Case {
        int64_t total;
        float scale;
        float share;
    };
    // 1200 is above the allowance: the share reads 0 and the shield keeps the scale of 1000.
    for (const Case& c : {Case{250, 1 + (min - 1) * 0.25f, 0.25f}, Case{500, 1 + (min - 1) * 0.5f, 0.5f}, Case{1000, min, 1.0f},
                          Case{1200, min, 0.0f}}) {
        SCOPED_TRACE(c.total);
        shield.SetEffectParameter(c.total);
        EXPECT_NEAR(shield.shieldEffect->transform().localScale().x, c.scale, 1e-5f);
        EXPECT_FLOAT_EQ(shield.damageAbsorbedPercent, c.share);
        EXPECT_TRUE(shield.shieldEffect->IsPlaying());
    }
    // No allowance at all: the shield stays untouched.
    DeathImmuneUnitEffectVisualizer& none = Effect<DeathImmuneUnitEffectVisualizer>(UnitEffectId::DeathImmune, loose.unit);
    // Cleared after Init because the unit still carries the effect with its allowance of 1000. The
    // share would now be 0 divided by 0, and the scale must stay 1 and not turn into NaN.
    none.maxAbsorbedDamage = 0;
    none.SetEffectParameter(0);
    EXPECT_FLOAT_EQ(none.shieldEffect->transform().localScale().x, 1.0f);
}

// ----- petrify -----

TEST_F(EffectVisualsTest, PetrifyShakesAlongTheCurveForItsWholeSecondsThenAtFullStrength) {
    // The remaining milliseconds count in whole seconds, the rest dropped: 2500 gives 2, and 900
    // gives 0, which means no shake at all.
    struct Case {
        int64_t remaining;
        float duration;
    };
    for (const Case& c : {Case{2500, 2.0f}, Case{900, 0.0f}}) {
        SCOPED_TRACE(c.remaining);
        LooseUnit loose;
        UnitVisualizer& v = Visual(loose);
        // Read before the effect starts, as the shake moves the model away from it.
        const glm::vec3 home = Model(v).localPosition();
        QuietStun stun(c.remaining, UnitEffectId::Petrify);
        // Were its 9000 ms counted, the duration below would read 9 and not 2.
        QuietStun other(9000, UnitEffectId::Stun);   // not a petrify: ignored
        loose.unit.AddIntrinsicEffect(stun);
        loose.unit.AddIntrinsicEffect(other);
        auto& petrify = Effect<PetrifyUnitEffectVisualizer>(UnitEffectId::Petrify, loose.unit);
        EXPECT_FLOAT_EQ(petrify.shakeDuration, c.duration);
        const float max = petrify.maxShakeMagnitude;
        float largest = 0;
        // Thirty frames are 3 s, which leaves a full second past the 2 s curve to see the strength
        // hold.
        for (int frame = 1; frame <= 30; ++frame) {
            eng.Step();
            const float t = static_cast<float>(frame) * EffectVisualsFrame;
            largest = std::max(largest, glm::distance(Model(v).localPosition(), home));
            // Without a duration there is no curve to compare with; such a case is judged by the
            // largest distance after the loop.
            if (c.duration == 0) continue;
            // The straight curve: the share of the whole seconds, then full strength.
            const float expected = t <= c.duration + 1e-4f ? max * t / c.duration : max;
            // At frame 10, t is 1 s of 2 and half of max is expected; from frame 20 on it is max.
            ASSERT_NEAR(petrify.shakeMagnitude, expected, 1e-4f) << t;
            // The model's place within the shake is not predicted, so the test just holds it to
            // the current strength.
            ASSERT_LE(glm::distance(Model(v).localPosition(), home), petrify.shakeMagnitude + 1e-5f);
        }
        // The bound in the loop would also pass for a model that stood still, so a real shake must
        // have moved it at least once.
        if (c.duration == 0) { EXPECT_EQ(largest, 0.0f); }
        else EXPECT_GT(largest, 0.0f);
        // No frame runs before the check: removal itself has to put the model back, exactly.
        petrify.RemoveEffect();
        EXPECT_EQ(Model(v).localPosition(), home);
    }
}

// ----- parachute -----

TEST_F(EffectVisualsTest, TheParachuteFallsFromRandomHeightDriftingLeftAndLandsOnTime) {
    LooseUnit loose(0);
    UnitVisualizer& v = Visual(loose);
    const glm::vec3 ground = Model(v).localPosition();
    QuietParachute descent(2000);
    loose.unit.AddIntrinsicEffect(descent);
    eng.Step();   // a frame of 0.1 s behind: the fall's first step, taken at once, is one
    auto& chute = Effect<ParachuteEffectVisualizer>(UnitEffectId::Parachute, loose.unit);
    EXPECT_TRUE(chute.isParachute());
    EXPECT_FLOAT_EQ(chute.fallDuration, 2.0f);
    // Started in the air: up by the height, left by the drift (no kingdom, so no wind).
    const glm::vec3 air = chute.airPosition;
    // The height is drawn at random, so the test checks its range and takes the actual start from
    // airPosition.
    EXPECT_GE(air.y - ground.y, chute.fallHeightMin);
    EXPECT_LE(air.y - ground.y, chute.fallHeightMax);
    // Left is negative x, which swaps the bounds: the shortest drift gives the upper limit and the
    // longest the lower.
    EXPECT_LE(air.x - ground.x, -chute.driftDistMin);
    EXPECT_GE(air.x - ground.x, -chute.driftDistMax);
    EXPECT_FLOAT_EQ(air.z, ground.z);
    // Its first step runs at once; after 1 s it has come half way.
    eng.Step(9);
    // The step taken at the start and these nine make ten, 1 s of 2, so the model is midway
    // between air and ground.
    EffectVisualsExpectNear(Model(v).localPosition(), glm::mix(air, ground, 0.5f), 1e-3f);
    // This comes to 2.1 s, one frame past the fall, so rounding in the summed frame times cannot
    // leave the model just short of the ground.
    eng.Step(11);
    EXPECT_EQ(Model(v).localPosition(), ground);
    EXPECT_FALSE(chute.parachuteMesh->Enabled());
}

TEST_F(EffectVisualsTest, AParachuteEndedEarlySnapsToTheGroundAndStopsFalling) {
    LooseUnit loose(1);
    UnitVisualizer& v = Visual(loose);
    const glm::vec3 ground = Model(v).localPosition();
    QuietParachute descent(3000);
    loose.unit.AddIntrinsicEffect(descent);
    auto& chute = Effect<ParachuteEffectVisualizer>(UnitEffectId::Parachute, loose.unit);
    // With no coordinator about, player 1 gets the material of index 1.
    EXPECT_EQ(chute.parachuteMesh->sharedMaterial(), chute.parachuteMaterials[1]);
    eng.Step(5);
    // Half a second into a fall of three the model must still be well up, or the snap to the
    // ground below would prove nothing.
    ASSERT_GT(Model(v).localPosition().y, ground.y + 1.0f);
    // Kept from before the removal, so that the routine can still be asked about afterwards.
    const Platform::RoutineId fall = chute.fallRoutine;
    chute.RemoveEffect();
    EXPECT_EQ(Model(v).localPosition(), ground);
    EXPECT_FALSE(eng.engine().IsRoutineLive(fall));
    // A fall still running would lift the model off the ground again in these frames.
    eng.Step(5);
    EXPECT_EQ(Model(v).localPosition(), ground);
}

// A running battle's coordinator, nothing more: the effects read its kingdom's wind and its sides.
class EffectVisualsCoordinator final : public GameCoordinator {};

TEST_F(EffectVisualsTest, InAKingdomWithWindTheParachuteDriftsAgainstTheWindsForward) {
    auto& coordinator = eng.engine().CreateObject("GameCoordinator").Add<EffectVisualsCoordinator>();
    // Swapped from the plain order, so that a colour picked by player number and not by side would
    // show in the last check.
    coordinator.teamMaterialIndex = {1, 0};   // player 0 on the blue side
    Platform::GameObject& kingdom = eng.engine().CreateObject("Kingdom");
    auto& tracker = kingdom.Add<Visuals::KingdomAssetTracker>();
    Platform::GameObject& wind = kingdom.AddChild("WindZone");
    wind.transform().SetLocalRotation(glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)));   // blowing to -z
    tracker.windZone = wind.Add<Platform::WindZone>();
    // Set before the effect is made, since the drift direction and the start in the air are
    // already fixed when Effect returns.
    coordinator.kingdomAssetTracker = tracker;

    LooseUnit loose(0);
    UnitVisualizer& v = Visual(loose);
    const glm::vec3 ground = Model(v).localPosition();
    QuietParachute descent(1000);
    loose.unit.AddIntrinsicEffect(descent);
    auto& chute = Effect<ParachuteEffectVisualizer>(UnitEffectId::Parachute, loose.unit);
    // The wind's forward is -z after the half turn, so drifting against it is +z. Compared with a
    // tolerance, as a turn built from a float angle need not come out exact.
    EffectVisualsExpectNear(chute.driftDirection, {0, 0, 1});
    const glm::vec3 drift = chute.airPosition - ground;
    // The wind's direction replaces the drift to the left of the calm case; it is not added to it.
    EXPECT_NEAR(drift.x, 0.0f, 1e-4f);
    EXPECT_GE(drift.z, chute.driftDistMin - 1e-4f);
    EXPECT_LE(drift.z, chute.driftDistMax + 1e-4f);
    EXPECT_EQ(chute.parachuteMesh->sharedMaterial(), chute.parachuteMaterials[1]);
}

// ----- portal -----

TEST_F(EffectVisualsTest, APortalHoldsTheModelBelowByItsHeightRisesAtTheTickAndIsBackAtRemoval) {
    // The flag is the expected choice by the model's height, not something told to the unit: 3
    // takes the flying depth, 2 and 0 the ground depth.
    struct Case {
        float height;
        bool flying;
    };
    for (const Case& c : {Case{3.0f, true}, Case{2.0f, false}, Case{0.0f, false}}) {
        SCOPED_TRACE(c.height);
        LooseUnit loose;
        UnitVisualizer& v = Visual(loose);
        // Has to come before the effect, which picks its depth from this height as it starts.
        Model(v).SetLocalPosition({0.0f, c.height, 0.0f});
        auto& portal = Effect<PortalUnitEffectVisualizer>(UnitEffectId::PortalSpawn, loose.unit);
        const float depth = c.flying ? portal.riseDepthFlying : portal.riseDepthGround;
        EXPECT_FLOAT_EQ(portal.riseDepth, depth);
        // Frames alone must not start the rise; the model stays down until the tick.
        eng.Step(3);
        EXPECT_FLOAT_EQ(Model(v).localPosition().y, c.height - depth);
        // Without a rise time the rise is done in its first step.
        portal.TickEffect();
        EXPECT_FLOAT_EQ(Model(v).localPosition().y, c.height);
        // After a finished rise, removal must leave the height as it is and not add the depth a
        // second time.
        portal.RemoveEffect();
        EXPECT_FLOAT_EQ(Model(v).localPosition().y, c.height);
    }
    // A unit without a visual: nothing to move, nothing fails.
    LooseUnit bare;
    // The unit never went through Visual, so it has no model, yet tick, frame and removal must run
    // through and end as removed.
    auto& portal = Effect<PortalUnitEffectVisualizer>(UnitEffectId::PortalSpawn, bare.unit);
    portal.TickEffect();
    eng.Step();
    portal.RemoveEffect();
    EXPECT_TRUE(portal.removed());
}

// ----- countdown -----

class CountdownTest : public EffectVisualsTest {
protected:
    // Puts a countdown on the visual's own object with `count` effects for each colour. It must be
    // there before the spawn visual is made, which looks for it at its start.
    CountdownVisualizer& Countdown(UnitVisualizer& v, int count) {
        CountdownVisualizer& countdown = v.object().Add<CountdownVisualizer>();
        countdown.shakeTransform = Model(v).object();
        for (int side = 0; side < 2; ++side)
            for (int i = 0; i < count; ++i) {
                Platform::GameObject& o = v.object().AddChild("Countdown" + std::to_string(side) + std::to_string(i));
                auto& particles = o.Add<Platform::ParticleSystem>();
                // Off until played, and looping once it is, so that emitting means the countdown
                // started this effect and has not stopped it.
                particles.playOnAwake = false;
                particles.loop = true;
                auto& player = o.Add<Visuals::EffectPlayer>();
                player.particleSystems = {particles};
                (side == 0 ? countdown.countdownEffectsRed : countdown.countdownEffectsBlue).emplace_back(player);
            }
        return countdown;
    }
    // Each player made above holds a single particle system, so the first one speaks for it.
    static bool Playing(const Platform::Ref<Visuals::EffectPlayer>& player) {
        return player->particleSystems.front()->IsEmitting();
    }
};

TEST_F(CountdownTest, EffectsStartPastEachShareOnePerUpdateAndAllStopAtTheThreshold) {
    LooseUnit loose(1);
    UnitVisualizer& v = Visual(loose);
    CountdownVisualizer& countdown = Countdown(v, 3);
    UlmogUnitSpawnStat stat(EffectVisualsSpawnRule(), *loose.unit.unitStatsModifier->unitStats);
    // Ten seconds make the accumulated times easy to read as shares: 2500 is 0.25.
    stat.spawnInMilliseconds = 10000;
    SpawnUnitAndDieEffect spawn(stat);
    loose.unit.AddIntrinsicEffect(spawn);
    auto& visual = Effect<SpawnUnitAndDieVisualizer>(UnitEffectId::SpawnAndDie, loose.unit);
    ASSERT_EQ(visual.countDownEffect.get(), &countdown);
    ASSERT_EQ(countdown.countdownEffects.size(), 3u);
    // Player 1 outside a battle takes the blue set, and in its own order.
    EXPECT_EQ(countdown.countdownEffects[0].get(), countdown.countdownEffectsBlue[0].get());
    struct Step {
        int64_t accumulated;
        int played;
    };
    // 0.1, then a jump to 0.8: only one more per update.
    for (const Step& s : {Step{1000, 0}, Step{2500, 0}, Step{8000, 1}, Step{8000, 2}, Step{8000, 3}, Step{8500, 3}}) {
        SCOPED_TRACE(s.accumulated);
        // The repeated 8000 is the point: no time passes between those updates, yet each starts
        // one more effect until all three run. The update at 8500 then finds none left to start.
        visual.UpdateEffect(loose.unit, s.accumulated);
        eng.Step();
        EXPECT_EQ(countdown.effectsPlayed, s.played);
        // Effects start from index 0 upwards, and those already started must keep playing beside
        // the new one.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(Playing(countdown.countdownEffects[static_cast<size_t>(i)]), i < s.played) << i;
    }
    EXPECT_GT(countdown.shakeMagnitude, 0.0f);
    // 9000 of 10000 is a share of 0.9, where the countdown ends.
    visual.UpdateEffect(loose.unit, 9000);
    eng.Step();
    EXPECT_FALSE(countdown.countdownActive);
    for (const auto& player : countdown.countdownEffects) EXPECT_FALSE(Playing(player));
    // The shake goes on after the stop.
    EXPECT_GT(countdown.shakeMagnitude, 0.0f);
}

TEST_F(CountdownTest, ACountdownOfNoTimeIsOverAtItsFirstUpdate) {
    LooseUnit loose(0);
    UnitVisualizer& v = Visual(loose);
    CountdownVisualizer& countdown = Countdown(v, 2);
    UlmogUnitSpawnStat stat(EffectVisualsSpawnRule(), *loose.unit.unitStatsModifier->unitStats);
    // Zero would be the divisor of the share. The countdown must count as over at once, without
    // starting an effect.
    stat.spawnInMilliseconds = 0;
    SpawnUnitAndDieEffect spawn(stat);
    loose.unit.AddIntrinsicEffect(spawn);
    auto& visual = Effect<SpawnUnitAndDieVisualizer>(UnitEffectId::SpawnAndDie, loose.unit);
    visual.UpdateEffect(loose.unit, 0);
    EXPECT_FALSE(countdown.countdownActive);
    EXPECT_EQ(countdown.effectsPlayed, 0);
}

// ----- foxhole, ice -----

TEST_F(EffectVisualsTest, AFoxholeRemovedMidRiseStopsTheHoleWhereItIsSinksItAwayAndTheModelIsBackAtOnce) {
    // Battle positions are in thousandths, so this is the same spot as the 2 and 3 given to the
    // visual below.
    LooseUnit loose(0, {2000, 3000});
    UnitVisualizer& v = Visual(loose);
    v.transform().SetPosition({2.0f, 0.0f, 3.0f});   // where a battle would have put it
    eng.Step();
    const glm::vec3 home = Model(v).localPosition();
    auto& foxhole = Effect<FoxholeUnitEffectVisualizer>(UnitEffectId::Foxhole, loose.unit);
    // This ref outlives the hole and turns false once it is destroyed, which the end of the test
    // relies on.
    Platform::Ref<Platform::GameObject> hole = foxhole.foxholeTransform;
    // Out on its own under the effect's spot, from below.
    EXPECT_EQ(hole->parent(), nullptr);
    EXPECT_NEAR(hole->transform().Position().x, 2.0f, 1e-4f);
    EXPECT_NEAR(hole->transform().Position().z, 3.0f, 1e-4f);
    // One frame catches the hole between its two heights, so the removal comes in the middle of
    // the rise.
    eng.Step(1);
    const float midRise = hole->transform().Position().y;
    EXPECT_GT(midRise, foxhole.holeUndergroundY);
    EXPECT_LT(midRise, foxhole.holeStartY);
    EXPECT_LT(Model(v).localPosition().y, home.y);
    foxhole.RemoveEffect();
    EXPECT_EQ(Model(v).localPosition(), home);
    // Under the effect again, the hole shares its end and is not left alone in the scene.
    EXPECT_EQ(hole->parent(), &foxhole.object());
    // It waits its own delay where it stopped, then sinks and is gone.
    eng.Step(2);
    EXPECT_NEAR(hole->transform().Position().y, midRise, 1e-4f);
    // The delay held for at least 0.2 s; by 0.8 s after the removal the hole must be on its way
    // down.
    eng.Step(6);
    EXPECT_LT(hole->transform().Position().y, midRise);
    eng.Step(10);
    EXPECT_FALSE(hole);
    // The sinking hole must not pull the model along a second time.
    EXPECT_EQ(Model(v).localPosition(), home);
}

TEST_F(EffectVisualsTest, AFoxholeWhoseUnitVisualGoesFirstTakesItsHoleAlong) {
    LooseUnit loose;
    UnitVisualizer& v = Visual(loose);
    auto& foxhole = Effect<FoxholeUnitEffectVisualizer>(UnitEffectId::Foxhole, loose.unit);
    Platform::Ref<Platform::GameObject> hole = foxhole.foxholeTransform;
    eng.Step();
    // The hole stands at the top of the scene and not under the visual, so destroying the visual
    // does not reach it through its parents; the effect has to take it along.
    eng.engine().Destroy(v.object());
    eng.Step();
    EXPECT_FALSE(hole);
}

TEST_F(EffectVisualsTest, TheIceGrowsTurnedAtRandomAndGoesAtRemoval) {
    LooseUnit loose;
    Visual(loose);
    auto& frozen = Effect<FrozenUnitEffectVisualizer>(UnitEffectId::Frozen, loose.unit);
    Platform::GameObject& ice = *frozen.iceEffect;
    EXPECT_TRUE(ice.ActiveSelf());
    // A turn about up alone, between -35 and 10 degrees.
    const glm::quat turn = ice.transform().localRotation();
    // With x and z at zero the turn is about up, and its angle is twice atan2(y, w). For -35
    // degrees, y is about -0.301 and w 0.954, which gives -17.5, doubled to -35.
    EXPECT_NEAR(turn.x, 0.0f, 1e-6f);
    EXPECT_NEAR(turn.z, 0.0f, 1e-6f);
    const float yaw = glm::degrees(2.0f * std::atan2(turn.y, turn.w));
    EXPECT_GE(yaw, -35.01f);
    EXPECT_LE(yaw, 10.01f);
    // It starts smaller than full size, and half a second later has to be at exactly 1.
    EXPECT_LT(ice.transform().localScale().x, 1.0f);
    eng.Step(5);
    EXPECT_EQ(ice.transform().localScale(), glm::vec3(1.0f));
    frozen.RemoveEffect();
    // The ice is switched off at once, with no frame in between.
    EXPECT_FALSE(ice.ActiveSelf());
}

// ----- fortification, building -----

TEST_F(EffectVisualsTest, TheFortificationRisesFromItsDepthAndAtTheEndSinksAsFarThenTheVisualGoes) {
    LooseUnit loose(0, {0, -20000});
    EffectVisualsBuildingLife(loose, false, true);
    UnitVisualizer& v = Visual(loose);
    eng.Step();
    auto& reinforce = Effect<ReinforceUnitEffectVisualizer>(UnitEffectId::ReverseDamage, loose.unit);
    ASSERT_TRUE(reinforce.fortification);
    Platform::Transform& fort = reinforce.fortification->transform();
    EXPECT_EQ(fort.parent(), &reinforce.transform());
    // Placed at the visual, under the effect: it starts its depth below the ground and ends on it.
    const float depth = reinforce.fortificationSinkDepth;
    // Being in the top tenth of neither end would not do: one step of the rise may be gone, but
    // less than a tenth of the depth.
    EXPECT_LT(fort.Position().y, -0.9f * depth);   // its first step taken at once
    EXPECT_NEAR(fort.Position().z, v.transform().Position().z, 1e-4f);
    // Adding a half rounds to the nearest frame; a quotient of 9.9999 would otherwise be cut to 9.
    const int frames = static_cast<int>(reinforce.fortificationSinkDuration / EffectVisualsFrame + 0.5f);
    eng.Step(frames + 1);
    EXPECT_NEAR(fort.Position().y, 0.0f, 1e-4f);
    reinforce.RemoveEffect();
    // Removal just starts the sinking, and the visual has to last until that is over.
    EXPECT_FALSE(reinforce.removed());
    eng.Step(frames / 2);
    EXPECT_LT(fort.Position().y, 0.0f);
    EXPECT_GT(fort.Position().y, -depth);
    // With the half run before, this goes well past the sinking time, so the fortification is at
    // its full depth and the visual may go.
    eng.Step(frames);
    EXPECT_NEAR(fort.Position().y, -depth, 1e-4f);
    EXPECT_TRUE(reinforce.removed());
}

TEST_F(EffectVisualsTest, TheBuildingEffectSitsOnATroopBuildingAtSevenTenthsAndItsEndGoesAfterASecond) {
    LooseUnit loose(1);
    // Neither castle nor tower, and still the effect below takes the tower form, at its smaller
    // scale.
    EffectVisualsBuildingLife(loose, false, false);
    UnitVisualizer& v = Visual(loose);
    BuildingUnitEffectVisualizer& building =
        *eng.engine().Instantiate(BuildingUnitEffectVisualizerTemplate()).Find<BuildingUnitEffectVisualizer>();
    // The effect is hung on the unit's visual and not on this object, so the two need watching
    // apart: each must be gone after the removal.
    Platform::Ref<Platform::GameObject> own = building.object();
    building.InitializeBuildingEffect(loose.unit);
    ASSERT_TRUE(building.unitEffect);
    EXPECT_TRUE(building.isTower);
    EXPECT_EQ(building.unitEffect->parent(), &v.object());
    EXPECT_FLOAT_EQ(building.unitEffect->transform().localScale().x, 0.7f);
    // A second ref, taken before the removal, to tell afterwards that the object itself was
    // destroyed.
    Platform::Ref<Platform::GameObject> effect = building.unitEffect;
    building.RemoveBuildingEffect();
    eng.Step();
    EXPECT_FALSE(effect);
    EXPECT_FALSE(own);
    // The end effect under the visual, scaled the same, for one second.
    const auto ends = [&] {
        // Counts by name among the visual's direct children; blue is the colour of player 1 here.
        int count = 0;
        for (size_t i = 0; i < v.transform().ChildCount(); ++i)
            if (v.transform().Child(i).object().name() == "TowerEndBlue") ++count;
        return count;
    };
    EXPECT_EQ(ends(), 1);
    // With the frame already run this makes 1.2 s, past the end effect's one second.
    eng.Step(11);
    EXPECT_EQ(ends(), 0);
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game
