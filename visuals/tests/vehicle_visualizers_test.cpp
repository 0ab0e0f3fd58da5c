// The vehicle visuals on the headless engine, made from their own templates and bound to units
// outside any battle: the engine sound and treads, the tracks left behind in the water, a carrier
// leaving alive or destroyed, the tank's turret (aim, hold, return, frozen) and its
// "AttackDirection", the crushing of small scenery (on at the wreck of a tank that died driving),
// the turret blown off, the super-heavy tank's launch points, the half-track's gun and the flame
// tank's ground fire with its rules set-up errors.

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <memory>
#include <string>
#include <vector>

#include "battle/units/kits/flame_kits.h"
#include "battle/units/tests/support/inert_components.h"
#include "platform/backends/headless/headless_engine.h"
#include "platform/render/lines.h"
#include "rules/battle_ruleset.h"
#include "visuals/audio_clean_up.h"
#include "visuals/audio_manager.h"
#include "visuals/destruction/destructible_object.h"
#include "visuals/destruction/destruction_manager.h"
#include "visuals/tests/support/audio_scene_test.h"
#include "visuals/tests/support/loose_unit.h"
#include "visuals/units/unit_visualizer_templates.h"
#include "visuals/units/vehicles/vehicle_templates.h"
#include "visuals/units/vehicles/vehicle_unit_visualizers.h"
#include "visuals/waterline_manager.h"

namespace Quarrystone::Drovn::Game {
namespace {

// Drives vehicle visuals by hand: a test builds a VehicleDriven, has Make bind a visual to its
// unit, then calls handlers such as AttackStarted, AnimateRun or HandleDeath directly and steps
// the engine between checks. The visual reads life, attack and the Alive flag through the unit, so
// a test changes those before the handler or frame that should see them. One step is 0.05 s, so
// Step(40) is 2 s. Simulation positions are in thousandths of a world unit: {10000, 0} stands for
// x = 10. Derived fixtures add a tank with its target, breakable scenery, or a flame attack.
constexpr int32_t VehicleIdMediumTank = 52, VehicleIdSuperHeavyTank = 77, VehicleIdFlameTank = 79, VehicleIdHalfTrack = 63,
                  VehicleIdTroopTransport = 60;

// A life whose fraction the test sets.
class VehicleTestLife final : public Testing::InertUnitLife {
public:
    int64_t currentLife() const override { return fraction; }
    int64_t currentLifeFraction() const override { return fraction; }
    // One number serves as both life and fraction, so a test sets a single field. The cases below
    // use 350 for a vehicle with life left, and 0 or less for a destroyed one.
    int64_t fraction = 1000;
};

// A unit with its life and attack, and the visual of its template.
struct VehicleDriven {
    // The unit keeps raw pointers to this object's own life and attack, so a VehicleDriven has to
    // stay where it was built: a copy's unit would still point into the original.
    explicit VehicleDriven(int32_t player, Lockstep::Math::Vector2Fixed at = {}) : loose(player, at, 1200) {
        loose.unit.unitLife = &life;
        loose.unit.unitAttack = &attack;
        loose.unit.Alive = true;
    }
    Testing::LooseUnit loose;
    VehicleTestLife life;
    Testing::TargetSetAttack attack;
    // Filled in by Make; null until then.
    UnitVisualizer* visual = nullptr;
};

class VehicleVisualizers : public Testing::AudioSceneTest {
protected:
    // V picks the type the caller gets back, and Make checks that the template really carries it.
    // The id only selects the prefab; binding is left to the overload below.
    template <class V = VehicleUnitVisualizer>
    V& Make(VehicleDriven& d, int32_t unitId, glm::vec3 at = glm::vec3(0.0f)) {
        return Make<V>(d, UnitVisualizerTemplate(unitId), at);
    }
    template <class V = VehicleUnitVisualizer>
    V& Make(VehicleDriven& d, const Platform::Prefab& prefab, glm::vec3 at = glm::vec3(0.0f)) {
        // The world position is set apart from the unit's simulation position, so a test that
        // needs both to agree passes both, such as {0, 10000} for the unit and {0, 0, 10} here.
        Platform::GameObject& copy = eng.engine().Instantiate(prefab);
        copy.transform().SetPosition(at);
        V* visual = copy.Find<V>();
        EXPECT_NE(visual, nullptr) << copy.name();
        // The unit's life and attack were set by VehicleDriven's constructor, so they are in place
        // by the time Init binds the visual. A test that swaps the attack or stat does so before
        // calling Make.
        visual->Init(d.loose.unit);
        d.loose.unit.unitVisualizer = visual;
        d.visual = visual;
        eng.Step();   // the clean-up makes its looping source
        return *visual;
    }
    // True only if the list has effects and every one of them exists and emits. An empty list
    // gives false, so a template without effects can't pass as playing; a false result, though,
    // only means that at least one is not emitting.
    static bool Playing(const std::vector<Platform::Ref<Platform::ParticleSystem>>& effects) {
        for (const auto& e : effects)
            if (!e || !e->IsEmitting()) return false;
        return !effects.empty();
    }
};

// ----- the templates -----

TEST_F(VehicleVisualizers, EachVehicleAndPlacedBuildingOfTheRulesHasItsOwnKindOfVisual) {
    using K = VehicleTemplateKind;
    struct Case {
        int32_t id;
        K kind;
    };
    // Several ids share a kind: 52, 56, 68 and 72 are plain tanks. Id 5 has no vehicle template,
    // yet its copy must still carry some UnitVisualizer.
    for (const Case c : {Case{52, K::Tank}, Case{56, K::Tank}, Case{68, K::Tank}, Case{72, K::Tank},
                         Case{77, K::SuperHeavyTank}, Case{63, K::HalfTrack}, Case{79, K::FlameTank}, Case{60, K::Vehicle},
                         Case{55, K::MachineGunNest}, Case{76, K::PillBox}, Case{61, K::Building}, Case{5, K::None}}) {
        EXPECT_EQ(VehicleTemplateKindOf(c.id), c.kind) << c.id;
        Platform::GameObject& copy = eng.engine().Instantiate(UnitVisualizerTemplate(c.id));
        EXPECT_NE(copy.Find<UnitVisualizer>(), nullptr) << c.id;
        EXPECT_EQ(copy.Find<VehicleUnitVisualizer>() != nullptr,
                  c.kind == K::Vehicle || c.kind == K::Tank || c.kind == K::SuperHeavyTank || c.kind == K::HalfTrack ||
                      c.kind == K::FlameTank)
            << c.id;
        // The super-heavy tank, the half-track and the flame tank also count as tanks here, while
        // the plain vehicle (60) does not. Code that looks for a TankUnitVisualizer therefore
        // finds them too.
        EXPECT_EQ(copy.Find<TankUnitVisualizer>() != nullptr,
                  c.kind == K::Tank || c.kind == K::SuperHeavyTank || c.kind == K::HalfTrack || c.kind == K::FlameTank)
            << c.id;
        eng.engine().Destroy(copy);
    }
    eng.Step();
}

// ----- engine sound and treads -----

TEST_F(VehicleVisualizers, TheEngineIsSilentUntilTheFirstDriveAndChangesClipOnlyWithTheState) {
    VehicleDriven d(0);
    auto& v = Make(d, VehicleIdTroopTransport);
    const Visuals::AudioCleanUp* cleanUp = v.object().Find<Visuals::AudioCleanUp>();
    // The engine sound plays through the looping source that the clean-up owns, which exists only
    // after the frame Make has stepped.
    ASSERT_TRUE(cleanUp && cleanUp->loopingSource);
    Platform::AudioSource& engineSound = *cleanUp->loopingSource;

    // Idle while it never drove: no sound, no dust.
    v.AnimateIdle();
    eng.Step();
    EXPECT_FALSE(engineSound.IsPlaying());
    EXPECT_FALSE(Playing(v.moveEffects));
    EXPECT_TRUE(v.engineIdling);

    struct Step {
        bool run;
        const Platform::AudioClipPtr* clip;
        bool restarted;   // the clip starts over
    };
    // The rows run on one vehicle in order, so what each expects depends on the row before: a
    // repeated state must leave the clip running, a changed one must start the other clip.
    for (const Step s : {Step{true, &v.engineRunAudioClip, true}, Step{true, &v.engineRunAudioClip, false},
                         Step{false, &v.engineIdleAudioClip, true}, Step{false, &v.engineIdleAudioClip, false},
                         Step{true, &v.engineRunAudioClip, true}}) {
        // Lets 0.2 s of sound play first. Without it the play time would be zero anyway, and a
        // clip left running could not be told from one started over.
        eng.Step(4);
        const float before = engineSound.Time();
        if (s.run) v.AnimateRun();
        else v.AnimateIdle();
        EXPECT_TRUE(engineSound.IsPlaying());
        EXPECT_EQ(engineSound.clip, *s.clip);
        // No frame runs between the call and this check, so a time of exactly zero means the clip
        // was just restarted.
        EXPECT_EQ(engineSound.Time() == 0.0f, s.restarted) << "run " << s.run << " at " << before;
        EXPECT_EQ(v.engineIdling, !s.run);
        EXPECT_EQ(Playing(v.moveEffects), s.run);
    }
    EXPECT_EQ(v.engineAudioSource.get(), &engineSound);

    // The battle's end stops it; after death nothing starts it again.
    v.PlayCelebration(true);
    EXPECT_FALSE(engineSound.IsPlaying());
    d.life.fraction = 0;
    d.loose.unit.Alive = false;
    v.HandleDeath();
    v.AnimateIdle();
    EXPECT_FALSE(engineSound.IsPlaying());
    // The last row of the table drove, which left this false; the AnimateIdle after death must not
    // turn it true. A wreck's crushing depends on this state, as the tank tests show.
    EXPECT_FALSE(v.engineIdling);   // keeps the last state
}

TEST_F(VehicleVisualizers, InTheWaterTheTreadsStopAndTheMarksStayBehindToFadeWhileEmptyTrailsWaitOnLand) {
    Visuals::WaterlineManager& water = eng.engine().CreateObject("Water").Add<Visuals::WaterlineManager>();
    // The line is a z value: below, z = 4 still counts as land and z = 5.5 as water.
    water.tankTreadsWaterline = 5.0f;
    VehicleDriven d(1);
    auto& v = Make(d, VehicleIdMediumTank);
    v.AnimateRun();
    ASSERT_EQ(v.trackTrails.size(), 2u);
    // Nine frames, 0.5 apart from z = 0 to z = 4, lay down enough marks to follow while staying
    // short of the line.
    for (int i = 0; i <= 8; ++i) {
        v.transform().SetPosition({0.0f, 0.0f, 0.5f * static_cast<float>(i)});
        eng.Step();
    }
    EXPECT_TRUE(Playing(v.moveEffects));
    // Copied before the crossing because the visual then puts new trails into trackTrails, and
    // these handles are the only way left to reach the old ones.
    std::vector<Platform::Ref<Platform::TrailRenderer>> old = v.trackTrails;
    for (const auto& trail : old) EXPECT_GE(trail->PositionCount(), 5);
    const glm::vec3 firstMark = old[0]->GetPosition(0);

    v.transform().SetPosition({0.0f, 0.0f, 5.5f});   // past the line
    eng.Step();
    EXPECT_FALSE(v.moveEffects[0]->IsEmitting());
    // The replacement takes over the old trail's name, parent and place on the hull, but waits
    // disabled and empty. Had the old one stayed on the hull, it would have gone on drawing marks
    // in the water.
    for (size_t i = 0; i < 2; ++i) {
        Platform::TrailRenderer& fresh = *v.trackTrails[i];
        EXPECT_NE(&fresh, old[i].get());
        EXPECT_FALSE(fresh.Enabled());
        EXPECT_EQ(fresh.PositionCount(), 0);
        EXPECT_EQ(fresh.object().name(), old[i]->object().name());
        EXPECT_EQ(fresh.object().parent(), &v.object());
        EXPECT_EQ(fresh.transform().localPosition(), glm::vec3(i == 0 ? -0.4f : 0.4f, 0.02f, -0.3f));
        // The old trail lies where it was, with its marks, and goes by itself.
        EXPECT_EQ(old[i]->object().parent(), nullptr);
        EXPECT_TRUE(old[i]->autodestruct);
    }
    // Detaching must not move the trail's object in the world or lose its points: the oldest mark
    // is exactly where it was.
    EXPECT_EQ(old[0]->GetPosition(0), firstMark);
    // Driving on in the water leaves no new marks anywhere.
    v.transform().SetPosition({0.0f, 0.0f, 8.0f});
    eng.Step();
    EXPECT_EQ(v.trackTrails[0]->PositionCount(), 0);

    eng.Step(70);   // 3.5 s: the marks have faded
    // The handles turn false once the trail objects are destroyed, so this shows that they removed
    // themselves.
    EXPECT_FALSE(old[0]);
    EXPECT_FALSE(old[1]);

    // Back on land with the engine running: the treads play and the new trails start empty.
    v.transform().SetPosition({0.0f, 0.0f, 3.0f});
    eng.Step(2);
    EXPECT_TRUE(Playing(v.moveEffects));
    for (const auto& trail : v.trackTrails) {
        EXPECT_TRUE(trail->Enabled());
        // A single point at the tank's present place. A trail that had kept its last position from
        // before the water would draw a streak from there to here.
        EXPECT_EQ(trail->PositionCount(), 1);
        // The trail sits 0.3 behind the hull's centre, so a tank at z = 3 starts its mark at z =
        // 2.7.
        EXPECT_EQ(trail->GetPosition(0).z, 3.0f - 0.3f);
    }
}

TEST_F(VehicleVisualizers, ACarrierLeavingWithLifeGoesAtOnceAndADestroyedOneLeavesItsWreck) {
    eng.engine().CreateObject("Listener").Add<Visuals::AudioListenerSingleton>();
    Platform::AudioRecorder& heard = Platform::AudioSystem::Of(eng.engine()).recorder();
    const auto deathSounds = [&] {
        size_t n = 0;
        // The recorder keeps clips from earlier cases too, so callers compare this count with one
        // taken before the death.
        for (const std::string& clip : heard.Clips()) n += clip == "TroopTransportDeath";
        return n;
    };
    struct Case {
        int64_t fraction;
        bool wreck;
    };
    // Alive is false in all three cases; the life left decides. With 350 the carrier leaves
    // without a wreck or death sound, while 0 and a negative value both mean destroyed.
    for (const Case c : {Case{350, false}, Case{0, true}, Case{-20, true}}) {
        VehicleDriven d(0);
        auto& v = Make(d, VehicleIdTroopTransport);
        v.hasDeathAnimation = false;
        // Taken before the death, since the object may be gone after the next frame. In the case
        // without a wreck, v must not be used again once that frame has run.
        Platform::Ref<Platform::GameObject> object(v.object());
        const size_t soundsBefore = deathSounds();
        d.life.fraction = c.fraction;
        d.loose.unit.Alive = false;
        v.HandleDeath();
        EXPECT_TRUE(v.ended());
        eng.Step();
        EXPECT_EQ(deathSounds(), soundsBefore + (c.wreck ? 1 : 0)) << c.fraction;
        if (!c.wreck) {
            EXPECT_FALSE(object) << c.fraction;
            continue;
        }
        // The wreck swaps models: the destroyed one is shown, the live body is switched off and
        // the crew is hidden, so the two never show together.
        EXPECT_TRUE(v.destroyedModel->ActiveSelf());
        EXPECT_FALSE(v.teamRenderer->object().ActiveSelf());
        for (const auto& crew : v.soldierMeshes) EXPECT_FALSE(crew->Enabled());
        // After 11 frames (0.55 s) the wreck is still there; after 91 (4.55 s) it has to be gone.
        eng.Step(10);
        EXPECT_TRUE(object) << "the wreck sinks first";
        eng.Step(80);
        EXPECT_FALSE(object);
    }
}

TEST_F(VehicleVisualizers, TheCrewWearsItsSidesMaterial) {
    // The player number is the index into soldierMaterials, so 0 and 1 each need an entry there.
    for (int32_t player : {0, 1}) {
        VehicleDriven d(player);
        auto& v = Make(d, VehicleIdHalfTrack);
        ASSERT_EQ(v.soldierMeshes.size(), 5u);
        for (const auto& crew : v.soldierMeshes)
            EXPECT_EQ(crew->sharedMaterial(), v.soldierMaterials[static_cast<size_t>(player)]) << player;
    }
}

// ----- the tank's turret -----

class TankTurret : public VehicleVisualizers {
protected:
    // The target stands at x = 10, on the right of a hull facing z, so a correct aim is a yaw of
    // 90 degrees.
    TankTurret() : tankUnit(0), targetUnit(1, {10000, 0}) {
        tank = &Make<TankUnitVisualizer>(tankUnit, VehicleIdMediumTank);
        target = &Make(targetUnit, VehicleIdMediumTank, {10.0f, 0.0f, 0.0f});
    }
    float Yaw() const { return tank->TurretYaw(); }
    // Gives the target both to the attack and to the handler, then allows enough frames for the
    // turn to finish. On a stunned or dead tank the same calls must move nothing.
    void Aim() {
        tankUnit.attack.target = &targetUnit.loose.unit;
        tank->AttackStarted(0, target);
        eng.Step(40);   // 2 s at 4 per second
    }
    VehicleDriven tankUnit, targetUnit;
    TankUnitVisualizer* tank = nullptr;
    UnitVisualizer* target = nullptr;
};

TEST_F(TankTurret, TheTurretAimsHoldsItsDirectionAfterAShotAndThenTurnsBackToTheFront) {
    ASSERT_NEAR(Yaw(), 0.0f, 1e-3f);
    Aim();
    EXPECT_NEAR(Yaw(), 90.0f, 0.5f);   // the target lies to the hull's right
    tank->AttackHitTarget(0, target);
    // The hit, not the start of the attack, begins the hold: it fills the cooldown, ends the
    // aiming and writes the animator's direction, here 90 / 360 = 0.25.
    EXPECT_FLOAT_EQ(tank->turretResetCooldown, tank->turretResetTime);
    EXPECT_FALSE(tank->aimAtTarget);
    EXPECT_NEAR(tank->modelAnimator->GetFloat("AttackDirection"), 0.25f, 0.002f);

    // The target gone: held for turretResetTime (2 s), then back to the front.
    tankUnit.attack.target = nullptr;
    // 1.8 s is still inside the 2 s hold. The next 40 frames bring the total to 3.8 s, which
    // leaves about 1.8 s for the turn back.
    eng.Step(36);   // 1.8 s
    EXPECT_NEAR(Yaw(), 90.0f, 0.5f);
    eng.Step(40);
    // Yaw runs from 0 to 360, so a turret just left of the front reads about 359.6. This folds it
    // to 0.4, the distance from the front either way.
    EXPECT_LT(Yaw() > 180.0f ? 360.0f - Yaw() : Yaw(), 1.0f);
    // The turret only ever turns about the vertical.
    const glm::vec3 up = tank->turretTransform->transform().localRotation() * glm::vec3(0, 1, 0);
    EXPECT_NEAR(up.y, 1.0f, 1e-4f);
}

TEST_F(TankTurret, AStunnedOrDeadTanksTurretDoesNotMove) {
    struct Case {
        const char* what;
        bool paused;
        bool dead;
    };
    for (const Case c : {Case{"stunned", true, false}, Case{"dead", false, true}}) {
        // A pause count above zero holds the turret just as death does; the second case leaves the
        // count at zero so that each cause is tested alone.
        tank->animPauseStack = c.paused ? 1 : 0;
        tankUnit.loose.unit.Alive = !c.dead;
        const glm::quat before = tank->turretTransform->transform().localRotation();
        Aim();
        // A quaternion and its negative are the same rotation, so the absolute dot product is
        // compared: 1 means the turret has not turned.
        EXPECT_NEAR(glm::abs(glm::dot(tank->turretTransform->transform().localRotation(), before)), 1.0f, 1e-6f) << c.what;
        // Whatever turned the turret meanwhile, the frame puts it back.
        tank->turretTransform->transform().SetLocalRotation(glm::angleAxis(1.0f, glm::vec3(0, 1, 0)));
        eng.Step();
        EXPECT_NEAR(glm::abs(glm::dot(tank->turretTransform->transform().localRotation(), before)), 1.0f, 1e-6f) << c.what;
        // No frame runs between this reset and the next case's settings, so the aim left over from
        // this case gets no chance to turn the turret.
        tank->animPauseStack = 0;
        tankUnit.loose.unit.Alive = true;
    }
}

TEST_F(TankTurret, AttackDirectionIsTheTurretsYawAsAFractionOfTheTurnAtTheHit) {
    struct Case {
        float yaw;
        float direction;
    };
    // The fraction is yaw / 360, so it stays below 1 for yaws under a full turn: 359.9 gives about
    // 0.9997.
    for (const Case c : {Case{0, 0}, Case{90, 0.25f}, Case{180, 0.5f}, Case{270, 0.75f}, Case{359.9f, 359.9f / 360}})
        EXPECT_FLOAT_EQ(TankUnitVisualizer::AttackDirection(c.yaw), c.direction) << c.yaw;
    // A target on the hull's left: 270 degrees, 0.75.
    target->transform().SetPosition({-10.0f, 0.0f, 0.0f});
    Aim();
    tank->AttackHitTarget(0, target);
    EXPECT_NEAR(tank->modelAnimator->GetFloat("AttackDirection"), 0.75f, 0.002f);
    // An interruption stops the aim: the turret holds nothing and turns back to the front.
    tank->AttackStarted(0, target);
    tank->AttackInterrupted(0);
    EXPECT_FALSE(tank->aimAtTarget);
    // The target reference is dropped along with the flag, so no later frame can go on aiming at
    // it.
    EXPECT_FALSE(tank->currentAimTarget);
}

// ----- crushing and the wreck -----

class TankWreck : public VehicleVisualizers {
protected:
    // Runs before any tank or fence is made, so these tests have no ground height in the physics
    // world and a destruction manager already in the scene.
    TankWreck() {
        Platform::PhysicsWorld::Of(eng.engine()).groundHeight.reset();
        eng.engine().CreateObject("DestructionManager").Add<Visuals::DestructionManager>();
    }
    // A fence the tank's capsule reaches at `at`.
    Visuals::DestructibleObject& Fence(glm::vec3 at) {
        Platform::GameObject& o = eng.engine().CreateObject("Fence");
        o.transform().SetPosition(at);
        std::vector<Platform::LodGroup::Level> levels{{0.5f, {}}, {0.1f, {}}};
        o.Add<Platform::LodGroup>().SetLevels(levels);
        auto& fence = o.Add<Visuals::DestructibleObject>();
        fence.isSmallDestructible = true;
        fence.radius = 500;
        eng.Step();
        return fence;
    }
};

TEST_F(TankWreck, ADrivingTankCrushesSmallSceneryAndItsWreckGoesOnCrushingWhileAnIdleOneDoesNot) {
    VehicleDriven d(0);
    auto& tank = Make<TankUnitVisualizer>(d, VehicleIdMediumTank);
    EXPECT_FLOAT_EQ(tank.destructibleHitRadius, 0.6f);
    ASSERT_TRUE(tank.destructiblePoint0 && tank.destructiblePoint1);
    // The capsule's end spheres lie along the hull: 2.4 long, 0.6 thick.
    EXPECT_EQ(tank.destructiblePoint0->transform().localPosition(), glm::vec3(0.0f, 0.6f, 0.6f));
    EXPECT_EQ(tank.destructiblePoint1->transform().localPosition(), glm::vec3(0.0f, 0.6f, -0.6f));

    Visuals::DestructibleObject& ahead = Fence({0.0f, 0.0f, 1.0f});
    // Half a second spans two of the 0.25 s checks, so the fence survives because the tank idles
    // and not because no check was due.
    eng.Step(10);
    EXPECT_EQ(ahead.currentDamageLevel, 1) << "an idle tank crushes nothing";
    tank.AnimateRun();
    eng.Step(6);   // 0.3 s: one check at 0.25 s
    EXPECT_EQ(ahead.currentDamageLevel, 0);

    // Dies driving: the wreck crushes on where it lies.
    d.life.fraction = 0;
    d.loose.unit.Alive = false;
    // Rules out the random blow-off, so the wreck keeps its turret.
    tank.turretDestChance = 0;
    tank.HandleDeath();
    // The wreck goes on crushing because death keeps the driving state, so AnimateRun has to come
    // before HandleDeath here.
    EXPECT_FALSE(tank.engineIdling);
    Visuals::DestructibleObject& beside = Fence({0.0f, 0.0f, 1.0f});
    eng.Step(6);
    EXPECT_EQ(beside.currentDamageLevel, 0);
}

TEST_F(TankWreck, TheWreckTurretTakesTheTurretsYawAndIsBlownOffOnlyByChance) {
    struct Case {
        float chance;
        bool blownOff;
    };
    for (const Case c : {Case{0.0f, false}, Case{1.0f, true}}) {
        // Whether the turret flies off is drawn at random. Chance 0 is tried ten times so that a
        // rare wrong result has more chances to show; chance 1 needs one try.
        for (int i = 0; i < (c.blownOff ? 1 : 10); ++i) {
            VehicleDriven d(0);
            auto& tank = Make<TankUnitVisualizer>(d, VehicleIdMediumTank);
            tank.turretTransform->transform().SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
            // The visual also remembers the turret's rotation, so both are set to the same 90
            // degrees and agree whichever is read at death.
            tank.previousTurretRotation = tank.turretTransform->transform().localRotation();
            tank.turretDestChance = c.chance;
            // Noted before the death, because a turret blown off is moved under the debris body
            // and its first parent can't be looked up afterwards.
            Platform::Transform* wreckParent = tank.destroyedTurret->transform().parent();
            d.life.fraction = 0;
            d.loose.unit.Alive = false;
            tank.HandleDeath();
            EXPECT_FALSE(tank.object().Find<Platform::Rigidbody>()->Enabled());
            // Its local z is vertical: the yaw is a turn about that axis, and the barrel lies
            // where the live turret pointed.
            // In the hull's frame (the death turns the hull at random).
            const glm::vec3 barrel = glm::inverse(tank.transform().Rotation()) *
                glm::normalize(glm::vec3(tank.destroyedTurret->transform().Child(0).LocalToWorld() * glm::vec4(0, 0, 1, 0)));
            // A yaw of 90 degrees takes forward (0, 0, 1) to (1, 0, 0). The vector has length one,
            // so x near 1 is enough to fix its direction.
            EXPECT_NEAR(barrel.x, 1.0f, 1e-4f);
            if (!c.blownOff) {
                EXPECT_EQ(tank.destroyedTurret->transform().parent(), wreckParent);
                EXPECT_FALSE(tank.turretDebris);
                continue;
            }
            ASSERT_TRUE(tank.turretDebris);
            Platform::Rigidbody& body = *tank.turretDebris;
            // The debris body carries the turret as its child, so physics moves the parent and the
            // turret's own yaw within it stays as set.
            EXPECT_EQ(tank.destroyedTurret->transform().parent(), &body.transform());
            EXPECT_FLOAT_EQ(body.mass, 0.2f);
            EXPECT_FLOAT_EQ(body.drag, 0.0f);
            EXPECT_FLOAT_EQ(body.angularDrag, 0.03f);
            EXPECT_TRUE(!body.isKinematic && body.useGravity && body.detectCollisions);
            EXPECT_TRUE(tank.turretDestSmoke->IsEmitting());
            Platform::Ref<Platform::GameObject> turret(*tank.destroyedTurret);
            eng.Step(100);   // its lifetime, then its sinking
            EXPECT_FALSE(turret);
        }
    }
}

TEST_F(VehicleVisualizers, TheSuperHeavyTankFiresEachAttackFromItsOwnLaunchPoint) {
    VehicleDriven d(0), other(1, {0, 10000});
    auto& tank = Make<SuperHeavyTankUnitVisualizer>(d, VehicleIdSuperHeavyTank);
    UnitVisualizer& target = Make(other, VehicleIdMediumTank, {0, 0, 10});
    ASSERT_EQ(tank.projectileLaunchTransforms.size(), 2u);
    // Starts with index 1 so that a visual which never switched from its first launch point would
    // fail at once.
    for (int32_t index : {1, 0, 1}) {
        tank.AttackStarted(index, &target);
        EXPECT_EQ(tank.projectileLaunchTransform.get(), tank.projectileLaunchTransforms[static_cast<size_t>(index)].get());
        EXPECT_TRUE(tank.aimAtTarget);
    }
    // An index beyond the launch points keeps the last one.
    tank.AttackStarted(7, &target);
    EXPECT_EQ(tank.projectileLaunchTransform.get(), tank.projectileLaunchTransforms[1].get());
    // The offset is a difference of world positions, not a local position on the hull. For an
    // unknown index it comes from the launch point chosen last.
    EXPECT_EQ(tank.GetProjectileOffset(7),
              tank.projectileLaunchTransforms[1]->transform().Position() - tank.transform().Position());
}

// ----- the half-track's gun -----

TEST_F(VehicleVisualizers, TheHalfTracksGunFiresUntilItsTargetIsGoneAndAnInterruptionDoesNotStopIt) {
    VehicleDriven d(0), other(1, {0, 10000});
    auto& track = Make<HalfTrackUnitVisualizer>(d, VehicleIdHalfTrack);
    UnitVisualizer& target = Make(other, VehicleIdMediumTank, {0, 0, 10});
    d.attack.target = &other.loose.unit;
    track.AttackStarted(0, &target);
    ASSERT_TRUE(track.machinegunAudioSource);
    // The gun's source is read only after the first AttackStarted. It loops, since the fire lasts
    // as long as the target does and has no fixed length.
    Platform::AudioSource& gun = *track.machinegunAudioSource;
    EXPECT_TRUE(track.attackEffect->IsEmitting());
    EXPECT_TRUE(gun.IsPlaying() && gun.loop);
    // The pitch has a range, not a fixed value, so it can be checked only against its limits.
    EXPECT_GE(gun.pitch, 0.9f);
    EXPECT_LE(gun.pitch, 1.1f);
    EXPECT_EQ(gun.clip, track.machinegunAudioClip);
    EXPECT_EQ(gun.outputGroup, "SFX");
    EXPECT_EQ(gun.spatialBlend, track.audioSource->spatialBlend);
    // Its own source, handed to the clean-up; not the engine's.
    EXPECT_NE(&gun, track.object().Find<Visuals::AudioCleanUp>()->loopingSource.get());
    ASSERT_EQ(track.object().Find<Visuals::AudioCleanUp>()->extraSources.size(), 1u);
    EXPECT_EQ(track.object().Find<Visuals::AudioCleanUp>()->extraSources[0].get(), &gun);

    track.AttackInterrupted(0);
    // Three frames let a wrong stop show itself and also move the sound on by 0.15 s, so the check
    // below can tell a restart from a sound still running.
    eng.Step(3);
    EXPECT_TRUE(track.attackEffect->IsEmitting());
    // A second start while it fires does not restart the sound.
    const float into = gun.Time();
    track.AttackStarted(0, &target);
    EXPECT_EQ(gun.Time(), into);
    // The target dies: stopped at the next frame.
    other.loose.unit.Alive = false;
    eng.Step();
    EXPECT_FALSE(track.attackEffect->IsEmitting());
    EXPECT_FALSE(gun.IsPlaying());
}

// ----- the flame tank -----

class FlameTankFire : public VehicleVisualizers {
protected:
    // The flame tank's own attack and stat on the unit.
    void Arm(VehicleDriven& d, int32_t groundFire) {
        SharedDataDefinitions::UnitRule rule;
        rule.Stats = SharedDataDefinitions::RuleStats{{"groundFireDuration", {groundFire}}, {"burnEffectDuration", {1000}},
                                                      {"burnTickDuration", {250}},         {"burnDamagePerTick", {10}},
                                                      {"burnDamagePerTickVsUlmogs", {10}}, {"burnDamagePerTickVsBuildings", {10}}};
        d.loose.unit.unitStatsModifier->unitStats->ulmogStat =
            std::make_shared<FlameTankStat>(rule, *d.loose.unit.unitStatsModifier->unitStats);
        d.loose.unit.unitAttack = &flames;
    }
    // Looks through the active scene's roots and keeps the last match; null means that no fire was
    // found.
    FlameTankGroundFireVisualizer* LastFire() {
        Platform::Scene& scene = eng.engine().scenes().Active();
        FlameTankGroundFireVisualizer* found = nullptr;
        for (size_t i = 0; i < scene.RootCount(); ++i)
            if (auto* f = scene.Root(i).Find<FlameTankGroundFireVisualizer>()) found = f;
        return found;
    }
    FlameTankAttack flames;
};

TEST_F(FlameTankFire, AFlameSixThousandLongAndTwoThousandWideBurnsA2By6PatchThatStopsAfterItsDuration) {
    VehicleDriven d(0), other(1, {0, 10000});
    Arm(d, 3000);
    auto& tank = Make<FlameTankUnitVisualizer>(d, VehicleIdFlameTank);
    UnitVisualizer& target = Make(other, VehicleIdMediumTank, {0, 0, 10});
    EXPECT_EQ(tank.groundFireDuration, 3000);
    // The patch is built from these fields of the attack, so they must be written before
    // AttackHitTarget. They lie far from the target at z = 10, which shows that the target's
    // position isn't used.
    flames.lastAttackCenterPoint = {4000, -7000};
    flames.lastAttackHeading = 30000;
    flames.lastAttackLength = 6000;
    flames.lastAttackWidth = 2000;
    tank.AttackHitTarget(0, &target);
    FlameTankGroundFireVisualizer* fire = LastFire();
    ASSERT_NE(fire, nullptr);
    EXPECT_EQ(fire->object().parent(), nullptr) << "the patch lives on its own";
    EXPECT_EQ(fire->transform().Position(), glm::vec3(4.0f, 0.0f, -7.0f));
    const glm::vec3 along = fire->transform().Rotation() * glm::vec3(0, 0, 1);
    // The heading is in thousandths of a degree, from the z axis towards x, so 30000 is 30 degrees
    // and the arctangent takes x first.
    EXPECT_NEAR(glm::degrees(std::atan2(along.x, along.z)), 30.0f, 1e-3f);
    // Width goes on x and length on z, both divided by 1000: 2000 and 6000 become 2 and 6. The
    // scorched ground multiplies them by its own factors.
    EXPECT_EQ(fire->fireEffect->shape.scale, glm::vec3(2.0f, 0.1f, 6.0f));
    EXPECT_EQ(fire->scorchedGroundEffect->shape.scale, glm::vec3(2.0f * fire->scorchedWidth, 0.1f, 6.0f * fire->scorchedLength));
    // The rule's duration is in milliseconds: 3000 gives 3 s.
    EXPECT_FLOAT_EQ(fire->scorchedGroundEffect->startLifetime, 3.0f);
    EXPECT_TRUE(fire->fireEffect->IsEmitting() && fire->scorchedGroundEffect->IsEmitting());

    Platform::Ref<Platform::GameObject> patch(fire->object());
    // Held apart from the patch, so that the effect can still be checked after the frames below
    // without going through an object that may be gone.
    Platform::Ref<Platform::ParticleSystem> flamesShown(*fire->fireEffect);
    eng.Step(58);   // 2.9 s
    EXPECT_TRUE(flamesShown->IsEmitting());
    // The total is now 3.1 s, just past the 3 s duration: the flames stop emitting, but the patch
    // stays so that those in the air can die out. At 4.2 s it is past 3 + 1 s and gone.
    eng.Step(4);
    EXPECT_FALSE(flamesShown->IsEmitting());
    EXPECT_TRUE(patch);
    eng.Step(22);   // the flames' duration (1 s) later
    EXPECT_FALSE(patch);
}

TEST_F(FlameTankFire, AFlameTankWithAnotherAttackOrStatIsASetUpErrorLoggedOnceAndBurnsNothing) {
    struct Case {
        bool flameAttack, flameStat;
        const char* logged;
    };
    // Each case breaks one of the two things the visual needs and leaves the other right, so each
    // message can come only from its own cause.
    for (const Case c : {Case{false, true, "FlameTankUnitVisualizer: the attack of unit"}, Case{true, false, "heavy-class stat of unit"}}) {
        const size_t before = Logged(c.logged);
        for (int i = 0; i < 3; ++i) {
            VehicleDriven d(0), other(1, {0, 10000});
            // Arm comes first because it also sets the flame attack, which the lines below then
            // replace in the case that wants the wrong one.
            if (c.flameStat) Arm(d, 3000);
            if (c.flameAttack) d.loose.unit.unitAttack = &flames;
            else d.loose.unit.unitAttack = &d.attack;
            auto& tank = Make<FlameTankUnitVisualizer>(d, VehicleIdFlameTank);
            UnitVisualizer& target = Make(other, VehicleIdMediumTank, {0, 0, 10});
            tank.AttackHitTarget(0, &target);
            EXPECT_EQ(LastFire(), nullptr);
            // With either part wrong the visual stays unready, and a hit then makes no patch
            // instead of reading flame values that aren't there.
            EXPECT_FALSE(tank.groundFireReady);
        }
        // Three tanks hit the same error but add a single line, so the message is held back across
        // instances and not just within one visual.
        EXPECT_EQ(Logged(c.logged), before + 1) << c.logged;
    }
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game
