// The placed buildings' visuals on the headless engine, made from their own templates: the rise
// out of the ground and the destroyed model by side; the machine-gun nest's sandbags, aim and
// stops; the pill box's slits on the real multiple-line attack and its stats (the range checked
// after a quarter of a second, a target exactly at the range still fired at) and its rules set-up
// errors.

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <memory>
#include <string>
#include <vector>

#include "battle/units/attacks/attack_stat.h"
#include "battle/units/attacks/multiple_attack.h"
#include "battle/units/tests/support/inert_components.h"
#include "platform/backends/headless/headless_engine.h"
#include "rules/battle_ruleset.h"
#include "visuals/audio_clean_up.h"
#include "visuals/audio_manager.h"
#include "visuals/tests/support/audio_scene_test.h"
#include "visuals/tests/support/loose_unit.h"
#include "visuals/units/unit_visualizer_templates.h"
#include "visuals/units/vehicles/building_unit_visualizers.h"

namespace Quarrystone::Drovn::Game {
namespace {

constexpr int32_t BuildingIdOutpost = 61, BuildingIdNest = 55, BuildingIdPillBox = 76;

struct BuildingPlaced {
    explicit BuildingPlaced(int32_t player, Lockstep::Math::Vector2Fixed at = {}) : loose(player, at, 1500) {
        loose.unit.unitAttack = &attack;
        loose.unit.Alive = true;
    }
    Testing::LooseUnit loose;
    Testing::TargetSetAttack attack;
};

class BuildingVisualizers : public Testing::AudioSceneTest {
protected:
    // The template's visual before Init, so that a test may change its scene data first.
    template <class V>
    V& Copy(int32_t unitId, glm::vec3 at = glm::vec3(0.0f)) {
        Platform::GameObject& copy = eng.engine().Instantiate(UnitVisualizerTemplate(unitId));
        copy.transform().SetPosition(at);
        return *copy.Find<V>();
    }
    template <class V>
    V& Place(BuildingPlaced& b, int32_t unitId, glm::vec3 at = glm::vec3(0.0f)) {
        V& v = Copy<V>(unitId, at);
        v.Init(b.loose.unit);
        b.loose.unit.unitVisualizer = &v;
        eng.Step();
        return v;
    }
};

// ----- the rise and the ruin -----

TEST_F(BuildingVisualizers, ABuildingRisesFromItsOffsetAlongItsCurveOverItsDurationOrStandsAtOnce) {
    struct Case {
        float duration, offset;
    };
    for (const Case c : {Case{0.0f, 2.0f}, Case{1.5f, 2.0f}, Case{-1.0f, 2.0f}}) {
        BuildingPlaced b(0);
        auto& v = Copy<BuildingUnitVisualizer>(BuildingIdOutpost);
        v.spawnRiseDuration = c.duration;
        v.spawnRiseOffset = c.offset;
        v.spawnRiseCurve = Platform::AnimationCurve::Linear();
        Platform::Transform& model = v.sinkTransform->transform();
        const glm::vec3 end = model.localPosition();
        v.Init(b.loose.unit);
        if (c.duration <= 0) {
            EXPECT_EQ(model.localPosition(), end) << c.duration;
            eng.Step(5);
            EXPECT_EQ(model.localPosition(), end) << c.duration;
            continue;
        }
        // The first step runs at Init, with the frame's time (0.05 s of the 1.5).
        EXPECT_NEAR(model.localPosition().y, end.y - c.offset * (1.0f - 0.05f / c.duration), 1e-5f);
        // Along the straight curve: at 0.75 s, half way.
        eng.Step(14);
        EXPECT_NEAR(model.localPosition().y, end.y - c.offset * 0.5f, 1e-4f);
        EXPECT_EQ(model.localPosition().x, end.x);
        eng.Step(14);
        EXPECT_GT(end.y - model.localPosition().y, 0.0f);
        eng.Step();   // 1.5 s
        EXPECT_NEAR(model.localPosition().y, end.y, 1e-5f);
        eng.Step(5);
        EXPECT_EQ(model.localPosition(), end);
    }
}

TEST_F(BuildingVisualizers, ADestroyedBuildingShowsItsSidesRuinAndSinks) {
    for (int32_t player : {0, 1}) {
        BuildingPlaced b(player);
        auto& v = Place<BuildingUnitVisualizer>(b, BuildingIdOutpost);
        ASSERT_TRUE(v.destroyedMesh);
        EXPECT_FALSE(v.destroyedMesh->object().ActiveSelf());
        EXPECT_EQ(v.destroyedMesh->sharedMaterial(), v.destroyedMaterials[static_cast<size_t>(player)]);
        eng.Step(30);   // risen
        Platform::Ref<Platform::GameObject> object(v.object());
        b.loose.unit.Alive = false;
        v.HandleDeath();
        EXPECT_TRUE(v.destroyedMesh->object().ActiveSelf());
        EXPECT_FALSE(v.teamRenderer->object().ActiveSelf());
        eng.Step(60);
        EXPECT_FALSE(object);
    }
}

// ----- the machine-gun nest -----

class NestFixture : public BuildingVisualizers {
protected:
    NestFixture() : nestUnit(0), enemy(1, {3000, 4000}) {
        nest = &Place<MachineGunNestUnitVisualizer>(nestUnit, BuildingIdNest);
        Platform::GameObject& o = eng.engine().CreateObject("Enemy");
        o.transform().SetPosition({30.0f, 0.0f, 40.0f});   // the visual lags; the gun aims at the simulation
        enemyVisual = &o.Add<UnitVisualizer>();
        enemyVisual->Init(enemy.loose.unit);
        enemy.loose.unit.unitVisualizer = enemyVisual;
    }
    void Fire() {
        nestUnit.attack.target = &enemy.loose.unit;
        nest->AttackStarted(0, enemyVisual);
    }
    Platform::AudioSource& Gun() { return *nest->object().Find<Visuals::AudioCleanUp>()->loopingSource; }

    BuildingPlaced nestUnit, enemy;
    MachineGunNestUnitVisualizer* nest = nullptr;
    UnitVisualizer* enemyVisual = nullptr;
};

TEST_F(NestFixture, TheSandbagsStayOnTheGroundWhileTheNestRisesAndSinkWithItAtDeath) {
    ASSERT_TRUE(nest->sandBags);
    Platform::Transform& bags = nest->sandBags->transform();
    EXPECT_EQ(bags.parent(), nullptr);
    const glm::vec3 ground = bags.Position();
    eng.Step(30);
    EXPECT_EQ(bags.Position(), ground);
    EXPECT_GT(nest->sinkTransform->transform().Position().y, ground.y - 0.01f);
    nestUnit.loose.unit.Alive = false;
    nest->HandleDeath();
    EXPECT_EQ(bags.parent(), &nest->sinkTransform->transform());
    Platform::Ref<Platform::GameObject> bagsObject(*nest->sandBags);
    eng.Step(30);
    EXPECT_LT(bags.Position().y, ground.y - 0.5f);
    eng.Step(40);
    EXPECT_FALSE(bagsObject);
}

TEST_F(NestFixture, TheGunTurnsTowardTheTargetsSimulationPositionAndFiresUntilItDies) {
    eng.Step(30);
    Fire();
    EXPECT_TRUE(nest->attackEffect->IsEmitting());
    Platform::AudioSource& gun = Gun();
    EXPECT_TRUE(gun.IsPlaying());
    EXPECT_EQ(gun.clip, nest->machinegunAudioClip);
    eng.Step();
    // The root turns about the vertical only; the muzzle looks straight at (3, 0, 4).
    const glm::vec3 rootForward = nest->attackEffectRoot->transform().Rotation() * glm::vec3(0, 0, 1);
    EXPECT_NEAR(rootForward.y, 0.0f, 1e-5f);
    EXPECT_NEAR(std::atan2(rootForward.x, rootForward.z), std::atan2(3.0f, 4.0f), 1e-4f);
    const glm::vec3 muzzle = nest->attackEffectMuzzle->transform().Position();
    const glm::vec3 aim = nest->attackEffectMuzzle->transform().Rotation() * glm::vec3(0, 0, 1);
    EXPECT_NEAR(glm::dot(aim, glm::normalize(glm::vec3(3, 0, 4) - muzzle)), 1.0f, 1e-5f);

    // A second start while it fires does not restart the sound.
    eng.Step(3);
    const float into = gun.Time();
    Fire();
    EXPECT_EQ(gun.Time(), into);
    // The target dies: stopped at the next frame.
    enemy.loose.unit.Alive = false;
    eng.Step();
    EXPECT_FALSE(nest->attackEffect->IsEmitting());
    EXPECT_FALSE(gun.IsPlaying());
}

TEST_F(NestFixture, AnInterruptionAnOwnerChangeAndTheBattlesEndStopTheGun) {
    struct Case {
        const char* what;
        void (*stop)(MachineGunNestUnitVisualizer&);
    };
    for (const Case c : {Case{"interrupted", [](MachineGunNestUnitVisualizer& n) { n.AttackInterrupted(0); }},
                         Case{"owner change", [](MachineGunNestUnitVisualizer& n) { n.HandleTeamChange(1); }},
                         Case{"celebration", [](MachineGunNestUnitVisualizer& n) { n.PlayCelebration(true); }}}) {
        Fire();
        ASSERT_TRUE(nest->attackEffect->IsEmitting()) << c.what;
        c.stop(*nest);
        EXPECT_FALSE(nest->attackEffect->IsEmitting()) << c.what;
        EXPECT_FALSE(Gun().IsPlaying()) << c.what;
        eng.Step();
    }
}

// ----- the pill box -----

class PillBoxFixture : public BuildingVisualizers {
protected:
    // The pill box at the origin with two slits, 1 unit left and right, range 6000.
    void Arm(BuildingPlaced& b) {
        SharedDataDefinitions::UnitRule rule;
        rule.Stats = SharedDataDefinitions::RuleStats{
            {"numberOfAttacks", {2}},         {"attackRange", {6000}},          {"attackDuration", {1000}},
            {"durationUntilDamage", {300}},   {"attackPositionOffsetsX1", {-1000}}, {"attackPositionOffsetsY1", {0}},
            {"attackPositionOffsetsX2", {1000}}, {"attackPositionOffsetsY2", {0}}, {"multiAttackOneTarget", {0}}};
        stat = std::make_unique<MultipleAttackStat>(rule, *b.loose.unit.unitStatsModifier->unitStats);
        b.loose.unit.unitStatsModifier->attackStat = std::make_shared<MultipleAttackStatModifier>(*stat);
        b.loose.unit.unitAttack = &attack;
        attack.Initialize(b.loose.unit);
    }
    // An enemy whose visual stands where its unit is.
    UnitVisualizer& Enemy(BuildingPlaced& e) {
        Platform::GameObject& o = eng.engine().CreateObject("Enemy");
        o.transform().SetPosition(glm::vec3(static_cast<float>(e.loose.unit.Position.X) / 1000, 0,
                                            static_cast<float>(e.loose.unit.Position.Y) / 1000));
        auto& v = o.Add<UnitVisualizer>();
        v.Init(e.loose.unit);
        e.loose.unit.unitVisualizer = &v;
        return v;
    }
    std::unique_ptr<MultipleAttackStat> stat;
    MultipleLineAttacks attack;
};

TEST_F(PillBoxFixture, EachSlitFiresAtItsOwnTargetAndStopsAQuarterSecondAfterItsTargetLeftTheRange) {
    BuildingPlaced box(0);
    Arm(box);
    auto& v = Place<PillBoxUnitVisualizer>(box, BuildingIdPillBox);
    eng.Step(30);
    EXPECT_TRUE(v.attackVisuals.empty()) << "made on the first attack";

    BuildingPlaced near(1, {0, 5000}), atRange(1, {-6000, 0}), leaving(1, {0, 4000});
    UnitVisualizer& nearVisual = Enemy(near);
    UnitVisualizer& atRangeVisual = Enemy(atRange);
    (void)atRangeVisual;
    UnitVisualizer& leavingVisual = Enemy(leaving);
    attack.TargetFound(box.loose.unit, 0, &leaving.loose.unit);
    attack.TargetFound(box.loose.unit, 1, &near.loose.unit);
    v.AttackStarted(0, &leavingVisual);
    v.AttackStarted(1, &nearVisual);
    ASSERT_EQ(v.attackVisuals.size(), 2u);
    ASSERT_EQ(v.attackAudioSources.size(), 2u);
    // The slits at their offsets, at the launch point's height, each with its looping source.
    const float height = v.projectileLaunchTransform->transform().Position().y;
    EXPECT_EQ(v.attackVisuals[0]->transform().Position(), glm::vec3(-1.0f, height, 0.0f));
    EXPECT_EQ(v.attackVisuals[1]->transform().Position(), glm::vec3(1.0f, height, 0.0f));
    EXPECT_EQ(v.attackVisuals[0]->object().parent(), &v.object());
    for (const auto& source : v.attackAudioSources) {
        EXPECT_TRUE(source->IsPlaying() && source->loop);
        EXPECT_GE(source->pitch, 0.9f);
        EXPECT_LE(source->pitch, 1.1f);
        EXPECT_EQ(source->outputGroup, v.object().Find<Visuals::AudioCleanUp>()->loopingOutput);
    }
    EXPECT_EQ(v.object().Find<Visuals::AudioCleanUp>()->extraSources.size(), 2u);
    // Turned toward its target at its own height.
    const glm::vec3 forward = v.attackVisuals[1]->transform().Rotation() * glm::vec3(0, 0, 1);
    EXPECT_NEAR(glm::dot(forward, glm::normalize(glm::vec3(-1, 0, 5))), 1.0f, 1e-5f);

    // Slit 0's target walks out of range at once: it fires on for its first 0.25 s.
    leaving.loose.unit.Position = {0, 7000};
    eng.Step(4);   // 0.2 s
    EXPECT_TRUE(v.attackVisuals[0]->IsEmitting());
    eng.Step(3);   // the check sees the slit's time of the frame before
    EXPECT_FALSE(v.attackVisuals[0]->IsEmitting());
    EXPECT_FALSE(v.attackAudioSources[0]->IsPlaying());
    EXPECT_TRUE(v.attackVisuals[1]->IsEmitting());

    // A target exactly at the range keeps the slit firing (and so does one less than a whole
    // milli-unit beyond it: the length is the whole square root); one farther does not.
    attack.TargetFound(box.loose.unit, 0, &atRange.loose.unit);
    v.AttackStarted(0, &atRangeVisual);
    eng.Step(10);
    EXPECT_TRUE(v.attackVisuals[0]->IsEmitting());
    atRange.loose.unit.Position = {-6000, 100};   // 6000.8
    eng.Step();
    EXPECT_TRUE(v.attackVisuals[0]->IsEmitting());
    atRange.loose.unit.Position = {-6100, 0};
    eng.Step();
    EXPECT_FALSE(v.attackVisuals[0]->IsEmitting());
    // Its target dying stops the other.
    near.loose.unit.Alive = false;
    eng.Step();
    EXPECT_FALSE(v.attackVisuals[1]->IsEmitting());

    // An attack index beyond the slits changes nothing; the battle's end stops every slit.
    v.AttackStarted(5, &nearVisual);
    v.AttackStarted(1, &nearVisual);
    near.loose.unit.Alive = true;
    EXPECT_TRUE(v.attackVisuals[1]->IsEmitting());
    v.PlayCelebration(false);
    EXPECT_FALSE(v.attackVisuals[1]->IsEmitting());
    EXPECT_FALSE(v.attackAudioSources[1]->IsPlaying());
}

TEST(PillBoxRange, TheRangeCheckIsInclusiveAndFarOffsetsAreOutOfRange) {
    struct Case {
        Lockstep::Math::Vector2Fixed offset;
        int64_t range;
        bool within;
    };
    // The simulation's length is the whole square root: 5000.8 is 5000, within a range of 5000.
    for (const Case c : {Case{{3000, 4000}, 5000, true}, Case{{3000, 4001}, 5000, true}, Case{{3000, 4010}, 5000, false},
                         Case{{0, 0}, 0, true}, Case{{-6000, 0}, 6000, true}, Case{{0, -6100}, 6000, false},
                         Case{{INT64_MIN, INT64_MIN}, INT64_MAX, false}, Case{{int64_t{1} << 40, 0}, INT32_MAX, false}})
        EXPECT_EQ(PillBoxUnitVisualizer::WithinRange(c.offset, c.range), c.within) << c.offset.X << ", " << c.offset.Y;
}

TEST_F(PillBoxFixture, APillBoxWithOtherStatsOrAnotherAttackIsASetUpErrorLoggedOnceWithoutSlits) {
    struct Case {
        bool multipleStats, multipleAttack;
        const char* logged;
    };
    for (const Case c : {Case{false, true, "are not multiple-attack stats"}, Case{true, false, "is not a multiple-line attack"}}) {
        const size_t before = Logged(c.logged);
        for (int i = 0; i < 3; ++i) {
            BuildingPlaced box(0), enemy(1, {0, 3000});
            if (c.multipleStats) Arm(box);
            if (!c.multipleAttack) box.loose.unit.unitAttack = &box.attack;
            box.attack.target = &enemy.loose.unit;
            auto& v = Place<PillBoxUnitVisualizer>(box, BuildingIdPillBox);
            UnitVisualizer& target = Enemy(enemy);
            v.AttackStarted(0, &target);
            v.AttackStarted(1, &target);
            eng.Step(10);
            EXPECT_TRUE(v.attackVisuals.empty());
            EXPECT_TRUE(v.slitsMade);
        }
        EXPECT_EQ(Logged(c.logged), before + 1) << c.logged;
    }
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game
