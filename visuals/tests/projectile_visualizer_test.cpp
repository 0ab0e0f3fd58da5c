// A shot's visual on the headless engine, the battle standing still while the test moves the
// projectile: the straight flight's height blend, the arc, a shot without a target unit, the hit
// (ground effect, hit effect, end of flight), a shot dropped without a hit, piercing, the sound
// playing out detached and taken back at reuse, and the spiral companion.

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "battle/units/damage/damage_stat.h"
#include "platform/backends/headless/headless_engine.h"
#include "rules/battle_ruleset.h"
#include "visuals/effects/particle_modifiers.h"
#include "visuals/projectiles/placed_effects.h"
#include "visuals/tests/support/shot_scene.h"

namespace Quarrystone::Drovn::Game {
namespace {

using Testing::ShotScene;
using Testing::ShotUnit;

constexpr float Frame = 0.1f;

class ShotTest : public ::testing::Test {
protected:
    explicit ShotTest(ProjectileLooks looks = {}) {
        eng.scenes().Register(0, "Battle", [this, looks](Platform::Scene& scene) { shots.Build(scene, looks); });
        eng.Boot(0);
        shots.StartBattle();
    }
    // The shot at fraction f of the way from `from` to `to` (simulation positions).
    static void MoveTo(Projectile& shot, Lockstep::Math::Vector2Fixed from, Lockstep::Math::Vector2Fixed to, double f) {
        shot.Position = {from.X + static_cast<int64_t>(static_cast<double>(to.X - from.X) * f),
                         from.Y + static_cast<int64_t>(static_cast<double>(to.Y - from.Y) * f)};
        shot.lastSimulationPosition = shot.Position;
    }
    size_t RootsNamed(std::string_view name) {
        size_t n = 0;
        Platform::Scene& scene = eng.engine().scenes().Active();
        for (size_t i = 0; i < scene.RootCount(); ++i) n += scene.Root(i).name() == name && !scene.Root(i).IsDestroyed();
        return n;
    }

    size_t ActiveRootsNamed(std::string_view name) {
        size_t n = 0;
        Platform::Scene& scene = eng.engine().scenes().Active();
        for (size_t i = 0; i < scene.RootCount(); ++i)
            n += scene.Root(i).name() == name && !scene.Root(i).IsDestroyed() && scene.Root(i).ActiveSelf();
        return n;
    }

    Platform::HeadlessEngine eng{{.frameSeconds = Frame}};
    ShotScene shots;
};

// A rifle shot launched 2 units up at a target aimed at 1 unit up descends linearly with the flown
// fraction; the picture keeps to the projectile's ground track.
TEST_F(ShotTest, AStraightShotDescendsFromTheLaunchHeightToTheAimHeight) {
    for (const bool ignoreY : {false, true}) {
        SCOPED_TRACE(ignoreY);
        ShotUnit& rifle = shots.AddUnit(49, 0, {3000, 0});
        ShotUnit& target = shots.AddUnit(49, 1, {3000, 10000});
        rifle.SetOffsets({0, 2, 0}, {0, 0, 0});
        target.SetOffsets({0, 0, 0}, {0, 1, 0});
        shots.factory->bulletSmallProjectile = [ignoreY, base = ProjectileTemplate(ProjectileLooks{}.bulletSmall)](Platform::GameObject& root) {
            base(root);
            root.Find<ProjectileVisualizer>()->ignoreTargetOffsetY = ignoreY;
        };
        shots.factory->availablePoolP0.clear();
        shots.factory->unavailablePoolP0.clear();
        Projectile& shot = shots.Fire(rifle, target);
        ProjectileVisualizer& visual = ShotScene::VisualOf(shot);
        const float end = ignoreY ? 0.0f : 1.0f;
        for (const double f : {0.0, 0.25, 0.5, 1.0}) {
            SCOPED_TRACE(f);
            MoveTo(shot, rifle.unit.Position, target.unit.Position, f);
            eng.Step(1);
            const glm::vec3 p = visual.transform().Position();
            EXPECT_NEAR(p.y, 2.0f + (end - 2.0f) * static_cast<float>(f), 1e-4f);
            EXPECT_NEAR(p.x, 3.0f, 1e-5f);
            EXPECT_NEAR(p.z, 10.0f * static_cast<float>(f), 1e-4f);
        }
    }
}

// A tower shot at a target 10 units away, arcHeight 0.5 and a linear curve: half way it stands
// 2.5 units above the launch and aim points' mean height (the apex control point 5 units up).
TEST_F(ShotTest, AnArcShotReachesAQuarterOfItsApexHeightAboveTheMiddleHalfWay) {
    ProjectileLooks looks;
    ASSERT_TRUE(looks.redKingdomTower.isParabolic);
    ShotUnit& tower = shots.AddUnit(20, 0, {0, 0});
    ShotUnit& target = shots.AddUnit(49, 1, {0, 10000});
    Projectile& shot = shots.Fire(tower, target);
    ProjectileVisualizer& visual = ShotScene::VisualOf(shot);
    visual.arcHeight = 0.5f;
    const struct {
        double f;
        float y, z;
    } path[] = {{0.0, 0.0f, 0.0f}, {0.5, 2.5f, 5.0f}, {0.25, 1.875f, 2.5f}, {1.0, 0.0f, 10.0f}};
    for (const auto& step : path) {
        SCOPED_TRACE(step.f);
        MoveTo(shot, tower.unit.Position, target.unit.Position, step.f);
        eng.Step(1);
        EXPECT_NEAR(visual.transform().Position().y, step.y, 1e-4f);
        EXPECT_NEAR(visual.transform().Position().z, step.z, 1e-4f);
    }
}

// A shot whose start is its target (no flight at all) counts as arrived; a shot that does not
// track its target flies to its point.
TEST_F(ShotTest, AShotOfNoLengthHasArrivedAndAnUntrackedShotFliesToItsPoint) {
    ShotUnit& gun = shots.AddUnit(49, 0, {0, 0});
    ShotUnit& here = shots.AddUnit(49, 1, {0, 0});
    gun.SetOffsets({0, 2, 0}, {0, 0, 0});
    here.SetOffsets({0, 0, 0}, {0, 1, 0});
    Projectile& point = shots.Fire(gun, here);
    eng.Step(1);
    const glm::vec3 p = ShotScene::VisualOf(point).transform().Position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    EXPECT_NEAR(p.y, 1.0f, 1e-5f);   // at the aim point

    ShotUnit& rifle = shots.AddUnit(49, 0, {0, 0});
    ShotUnit& far = shots.AddUnit(49, 1, {0, 8000});
    rifle.SetOffsets({0, 2, 0}, {0, 0, 0});
    Projectile& untracked = shots.Fire(rifle, far, 10000, false);
    far.unit.Position = far.unit.lastSimulationPosition = {0, 40000};   // the target walks on: no matter
    MoveTo(untracked, {0, 0}, untracked.targetPosition(), 0.5);
    eng.Step(1);
    EXPECT_NEAR(ShotScene::VisualOf(untracked).transform().Position().y, 1.0f, 1e-4f);
}

// At the hit: the ground effect at the hit point at height 0.33, gone after its time; the hit
// effect; the end of the flight hides the picture, stops the glow and asks for the sound. Then
// DestroyVisualizer deactivates it destroyDelay later and the pool has it back.
TEST_F(ShotTest, AHitLeavesItsGroundEffectPlaysItsEffectsAndTheVisualGoesBackToItsPool) {
    ShotUnit& tank = shots.AddUnit(52, 0, {1000, 0});
    ShotUnit& target = shots.AddUnit(49, 1, {1000, 6000});
    Projectile& shot = shots.Fire(tank, target);
    ProjectileVisualizer& visual = ShotScene::VisualOf(shot);
    MoveTo(shot, tank.unit.Position, target.unit.Position, 1.0);
    eng.Step(1);
    EXPECT_TRUE(visual.mainEffect->IsPlaying());
    visual.ApplyHitEffect();
    visual.DestroyVisualizer();
    EXPECT_TRUE(visual.hitEffect->IsPlaying());
    EXPECT_FALSE(visual.mainEffect->IsEmitting());
    EXPECT_FALSE(visual.deactivateOnExplode[0]->ActiveSelf());
    ASSERT_EQ(shots.audio->audioRequests().size(), 1u);
    EXPECT_EQ(shots.audio->audioRequests()[0].Clip->name, "ShellExplode");
    Platform::Scene& scene = eng.engine().scenes().Active();
    const Platform::GameObject* placed = nullptr;
    for (size_t i = 0; i < scene.RootCount(); ++i)
        if (scene.Root(i).name() == "PlacedSmoke") placed = &scene.Root(i);
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->transform().Position(), glm::vec3(1.0f, 0.33f, 6.0f));

    ASSERT_FLOAT_EQ(visual.destroyDelay, 0.5f);
    eng.Step(4);
    EXPECT_TRUE(visual.object().ActiveSelf());
    eng.Step(2);
    EXPECT_FALSE(visual.object().ActiveSelf());
    EXPECT_EQ(shots.factory->availablePoolP0.at(52).size(), 32u);
    EXPECT_EQ(visual.transform().Position(), glm::vec3(1.0f, 0.0f, 6.0f));   // where it hit
    // The smoke lasts its two seconds and its particles' cycle, then waits to be used again.
    eng.Step(static_cast<int>(3.0f / Frame) + 2);
    EXPECT_EQ(ActiveRootsNamed("PlacedSmoke"), 0u);

    // Used again, the picture and the glow are back.
    Projectile& again = shots.Fire(tank, target);
    ProjectileVisualizer& reused = ShotScene::VisualOf(again);
    EXPECT_TRUE(reused.deactivateOnExplode[0]->ActiveSelf());
    EXPECT_TRUE(reused.mainEffect->IsEmitting());
}

// A shell's ground smoke that has ended is the next landing's: from the landing on it lives frame
// for frame as a copy made new for it beside it (the same placement, particles, play and end),
// and the kept copies grow only to the most that were out at once.
TEST_F(ShotTest, AGroundSmokeUsedAgainLivesFrameForFrameAsANewCopy) {
    ShotUnit& tank = shots.AddUnit(52, 0, {1000, 0});
    ShotUnit& target = shots.AddUnit(49, 1, {1000, 6000});
    const auto land = [&](Lockstep::Math::Vector2Fixed at) -> ProjectileVisualizer& {
        Projectile& shot = shots.Fire(tank, target);
        ProjectileVisualizer& visual = ShotScene::VisualOf(shot);
        MoveTo(shot, tank.unit.Position, at, 1.0);
        eng.Step(1);
        visual.ApplyHitEffect();
        visual.DestroyVisualizer();
        return visual;
    };
    ProjectileVisualizer& first = land({1000, 6000});
    ASSERT_TRUE(first.placedEffects);
    PlacedEffects& kept = *first.placedEffects;
    land({2000, 5000});   // two out at once
    EXPECT_EQ(kept.CopyCount(), 2u);
    eng.Step(static_cast<int>(3.0f / Frame) + 2);
    ASSERT_EQ(ActiveRootsNamed("PlacedSmoke"), 0u);

    // The next landing takes a kept copy; a new copy of the template is put out beside it the same way.
    ProjectileVisualizer& again = land({3000, 4000});
    EXPECT_EQ(kept.CopyCount(), 2u);
    Platform::Scene& scene = eng.engine().scenes().Active();
    Platform::GameObject* reused = nullptr;
    for (size_t i = 0; i < scene.RootCount(); ++i)
        if (scene.Root(i).name() == "PlacedSmoke" && scene.Root(i).ActiveSelf()) reused = &scene.Root(i);
    ASSERT_NE(reused, nullptr);
    Platform::GameObject& fresh = eng.engine().Instantiate(again.placedParticleSystem);
    fresh.transform().SetPosition(reused->transform().Position());
    fresh.Find<Visuals::ParticleStopAfterDelay>()->SetStopDelay(again.placedParticleSystemDuration);
    const Platform::ParticleSystem& freshSmoke = *fresh.Find<Platform::ParticleSystem>();
    eng.engine().Destroy(fresh, again.placedParticleSystemDuration + freshSmoke.duration);
    const Platform::Ref<Platform::GameObject> freshRef(fresh);
    const Platform::ParticleSystem& reusedSmoke = *reused->Find<Platform::ParticleSystem>();
    EXPECT_EQ(reused->transform().Position(), glm::vec3(3.0f, 0.33f, 4.0f));
    int frames = 0, most = 0;
    for (; freshRef && frames < 100; ++frames) {
        SCOPED_TRACE(frames);
        ASSERT_TRUE(reused->ActiveSelf());
        EXPECT_EQ(reusedSmoke.ParticleCount(), freshSmoke.ParticleCount());
        EXPECT_EQ(reusedSmoke.IsPlaying(), freshSmoke.IsPlaying());
        EXPECT_EQ(reusedSmoke.IsEmitting(), freshSmoke.IsEmitting());
        most = std::max(most, reusedSmoke.ParticleCount());
        eng.Step(1);
    }
    EXPECT_FALSE(freshRef);
    EXPECT_FALSE(reused->ActiveSelf()) << "ends in the frame the new copy is destroyed";
    EXPECT_GT(most, 0);
    EXPECT_GT(frames, static_cast<int>(2.0f / Frame));
}

// A tracking shot the simulation drops (its target gone): no hit effect, no sound, it stays where it
// was and deactivates after destroyDelay.
TEST_F(ShotTest, AShotDroppedWithoutAHitStaysAndDeactivatesQuietly) {
    ShotUnit& rifle = shots.AddUnit(49, 0, {0, 0});
    ShotUnit& target = shots.AddUnit(49, 1, {0, 10000});
    Projectile& shot = shots.Fire(rifle, target);
    ProjectileVisualizer& visual = ShotScene::VisualOf(shot);
    MoveTo(shot, rifle.unit.Position, target.unit.Position, 0.4);
    eng.Step(1);
    const glm::vec3 at = visual.transform().Position();
    visual.DestroyVisualizer();
    ASSERT_FLOAT_EQ(visual.destroyDelay, 0.5f);
    eng.Step(4);
    EXPECT_TRUE(visual.object().ActiveSelf());
    EXPECT_EQ(visual.transform().Position(), at);
    EXPECT_FALSE(visual.hitEffect->IsPlaying());
    EXPECT_TRUE(shots.audio->audioRequests().empty());
    eng.Step(2);
    EXPECT_FALSE(visual.object().ActiveSelf());
    EXPECT_TRUE(shots.factory->unavailablePoolP0.at(49).empty());
}

// Line damage of 6 units at 12 units a second: the main effect is pushed 6 units on along the
// visual's forward over 0.5 s while the visual stands at the hit point; the end of the flight
// follows the push, and the visual goes destroyDelay + 0.5 s after the hit.
TEST_F(ShotTest, APiercingShotPushesItsMainEffectOnByTheLineLength) {
    ShotUnit& flame = shots.AddUnit(49, 0, {0, 0});
    ShotUnit& target = shots.AddUnit(49, 1, {0, 6000});
    SharedDataDefinitions::UnitRule rule;
    rule.Stats = SharedDataDefinitions::RuleStats{{"damage", {1}},     {"damageVsBuilding", {1}}, {"damageVsUlmog", {1}},
                                                  {"splashRadius", {0}}, {"lineLength", {6000}},   {"lineWidth", {1000}}};
    const SplashLineDamageStat line(rule, *flame.unit.unitStatsModifier->unitStats);
    flame.unit.unitStatsModifier->damageStat = std::make_shared<SplashLineDamageStatModifier>(line);

    Projectile& shot = shots.Fire(flame, target, 12000);
    ProjectileVisualizer& visual = ShotScene::VisualOf(shot);
    EXPECT_FLOAT_EQ(visual.pierceDuration, 0.5f);
    EXPECT_EQ(visual.pierceDestination, glm::vec3(0, 0, 6));
    MoveTo(shot, flame.unit.Position, target.unit.Position, 1.0);
    eng.Step(1);
    visual.ApplyHitEffect();
    visual.DestroyVisualizer();
    EXPECT_TRUE(visual.piercing());
    EXPECT_TRUE(visual.audioSource->object().parent());
    EXPECT_TRUE(shots.audio->audioRequests().empty());   // the end of the flight waits for the push
    float last = visual.mainEffect->transform().localPosition().z;
    EXPECT_NEAR(last, 6.0f * Frame / 0.5f, 1e-4f);   // its first step at once
    for (int frame = 1; frame < 5; ++frame) {
        eng.Step(1);
        const float z = visual.mainEffect->transform().localPosition().z;
        EXPECT_NEAR(z, 6.0f * static_cast<float>(frame + 1) * Frame / 0.5f, 1e-3f);
        last = z;
    }
    EXPECT_NEAR(last, 6.0f, 1e-3f);
    EXPECT_EQ(visual.transform().Position(), glm::vec3(0, 0, 6));
    eng.Step(2);
    EXPECT_FALSE(visual.piercing());
    EXPECT_FALSE(visual.mainEffect->IsEmitting());
    EXPECT_FALSE(visual.deactivateOnExplode[0]->ActiveSelf());

    // destroyDelay (0.5) + the push (0.5) after the hit: 10 frames.
    eng.Step(2);
    EXPECT_TRUE(visual.object().ActiveSelf());
    eng.Step(3);
    EXPECT_FALSE(visual.object().ActiveSelf());
    EXPECT_EQ(visual.mainEffect->transform().localPosition(), glm::vec3(0.0f));
}

// A visual whose end-of-flight sound outlasts its delay lets the sound play on detached and gets
// it back when the wait is over, or at once when it is used again meanwhile.
class DetachedSoundTest : public ShotTest {
protected:
    static ProjectileLooks Quick() {
        ProjectileLooks looks;
        looks.tank.destroyDelay = 0.25f;   // shorter than the 0.4 s sound
        return looks;
    }
    DetachedSoundTest() : ShotTest(Quick()) {}
};

TEST_F(DetachedSoundTest, TheSoundPlaysOutDetachedAndReuseTakesItBack) {
    ShotUnit& tank = shots.AddUnit(52, 0, {0, 0});
    ShotUnit& target = shots.AddUnit(49, 1, {0, 6000});
    std::vector<Projectile*> fired;
    for (int i = 0; i < 32; ++i) fired.push_back(&shots.Fire(tank, target));
    ProjectileVisualizer& first = ShotScene::VisualOf(*fired[0]);
    Platform::GameObject& audio = first.audioSource->object();
    first.ApplyHitEffect();
    first.DestroyVisualizer();
    eng.Step(1);   // the sound starts at the end of this frame
    EXPECT_GT(first.audioSource->OneShotsPlaying(), 0u);
    eng.Step(2);
    EXPECT_FALSE(first.object().ActiveSelf());
    EXPECT_EQ(audio.parent(), nullptr);   // playing on by itself
    EXPECT_GT(first.audioSource->OneShotsPlaying(), 0u);

    // The pool's only available visual is this one: the next shot takes it, and the sound with it.
    Projectile& again = shots.Fire(tank, target);
    ASSERT_EQ(&ShotScene::VisualOf(again), &first);
    EXPECT_EQ(audio.parent(), &first.object());
    EXPECT_EQ(audio.transform().localPosition(), glm::vec3(0.0f));

    // Left alone, the sound comes back by itself once it has played.
    first.ApplyHitEffect();
    first.DestroyVisualizer();
    eng.Step(3);
    EXPECT_EQ(audio.parent(), nullptr);
    eng.Step(3);
    EXPECT_EQ(audio.parent(), &first.object());
}

// The spiral companion circles the flight line at the curve's radius and turns along its motion.
TEST_F(ShotTest, TheSpiralCompanionCirclesAtTheRadiusOfTheRemainingDistance) {
    ShotUnit& rocket = shots.AddUnit(50, 0, {0, 0});
    ShotUnit& target = shots.AddUnit(49, 1, {0, 10000});
    Projectile& shot = shots.Fire(rocket, target);
    ProjectileVisualizer& visual = ShotScene::VisualOf(shot);
    Platform::GameObject& spiral = visual.object().AddChild("Spiral");
    Platform::GameObject& nose = spiral.AddChild("Nose");
    auto& companion = spiral.Add<AnimCurveProjectileVisualizer>();
    companion.projectileVisualizer = visual;
    companion.maxDistanceFromCenter = 0.5f;
    companion.spinRate = 3.0f;
    companion.forwardFacingTransform = nose;
    eng.Step(1);   // it starts: 10 units to go
    EXPECT_NEAR(companion.startingDistance, 10.0f, 1e-4f);
    for (const double f : {0.2, 0.6}) {
        MoveTo(shot, rocket.unit.Position, target.unit.Position, f);
        eng.Step(1);
        const glm::vec3 local = spiral.transform().localPosition();
        // The linear curve of the remaining fraction: 0.5 × (1 - f), measured before the move.
        EXPECT_GT(glm::length(local), 0.0f);
        EXPECT_LE(glm::length(local), 0.5f + 1e-5f);
        EXPECT_NEAR(local.z, 0.0f, 1e-6f);
    }
    EXPECT_GT(companion.timePassed, 0.0f);
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game
