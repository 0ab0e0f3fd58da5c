// The unit visualizer on the headless engine, bound to units outside any battle: its defaults and
// side colours, the animation flags and the pause stack, the attack speed, the damage flash on
// real time, the looks of effect visualizers stacked, the endings (sinking, unspawning, the
// knockback's exact travel), the audio manager's spawn sounds, and the small template parts
// (blob shadow, resizer) and the effect visualizer base family.

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "app/game_master.h"
#include "app/player_model_coordinator.h"
#include "battle/base/game_constants.h"
#include "battle/simulation/game_simulation_context.h"
#include "battle/units/effects/death_immune_unit_effect.h"
#include "battle/units/life/life_stat.h"
#include "battle/units/tests/support/inert_components.h"
#include "battle/units/stats/unit_stats.h"
#include "visuals/audio_manager.h"
#include "visuals/tests/support/loose_unit.h"
#include "visuals/units/blob_shadow.h"
#include "visuals/units/resource_loading_unit_visualizer_factory.h"
#include "visuals/units/unit_audio.h"
#include "visuals/units/unit_effect_visualizer.h"
#include "visuals/units/unit_team_color.h"
#include "visuals/units/unit_visualizer.h"
#include "visuals/units/unit_visualizer_factory.h"
#include "visuals/units/unit_visualizer_templates.h"
#include "visuals/waterline_manager.h"
#include "coordinators/game/game_coordinator.h"
#include "platform/backends/headless/headless_engine.h"
#include "rules/battle_ruleset.h"

namespace Quarrystone::Drovn::Game {
namespace {

using Testing::LooseUnit;
using Visuals::HealthBarType;

// Black is both the flash colour a visual has without a factory and the value the tests expect
// once a flash is over.
constexpr glm::vec4 Black{0, 0, 0, 1};
constexpr glm::vec4 White{1, 1, 1, 1};

// A life stat for a loose unit: building or heaviest class, and its mana value.
void GiveLife(LooseUnit& loose, bool building, bool ulmog = false, int32_t mana = 0) {
    SharedDataDefinitions::UnitRule rule;
    rule.Stats = SharedDataDefinitions::RuleStats{
        {"maxHealth", {100000}}, {"isBuilding", {building ? 1 : 0}}, {"isUlmog", {ulmog ? 1 : 0}}};
    auto life = std::make_shared<LifeStat>(rule, *loose.unit.unitStatsModifier->unitStats, mana);
    // The flags are written to the stat as well as to the rule, so they hold whatever the
    // constructor takes from the rule. The tests call this before Make, so the stat is in place
    // when Init runs.
    life->isBuilding = building;
    life->isUlmog = ulmog;
    loose.unit.unitStatsModifier->unitStats->lifeStat = life;
}

class UnitVisualizerTest : public ::testing::Test {
protected:
    // The callback runs during Boot, so the audio manager exists before a test makes its first
    // visual.
    UnitVisualizerTest() {
        eng.scenes().Register(0, "Battle", [this](Platform::Scene& scene) {
            audio = scene.CreateRoot("AudioManager").Add<Visuals::AudioManager>();
        });
        eng.Boot(0);
    }

    // A unit of player with a visual made from the template of unit id 5 (or `prefab`).
    UnitVisualizer& Make(LooseUnit& loose, const Platform::Prefab& prefab = UnitVisualizerTemplate(5)) {
        // The prefab must put a UnitVisualizer on the object, because the result of Find is
        // dereferenced in the next step.
        Platform::GameObject& copy = eng.engine().Instantiate(prefab);
        UnitVisualizer& visual = *copy.Find<UnitVisualizer>();
        // The unit is alive before Init binds it. A test that needs a dead unit has to clear the
        // flag after Make, or it is set again here.
        loose.unit.Alive = true;
        visual.Init(loose.unit);
        // Effect visualizers are given only the unit in their Init, so this pointer is how they
        // reach the visual. Without it the effect tests would have nothing to attach to.
        loose.unit.unitVisualizer = &visual;
        return visual;
    }
    // The colour is read from the renderer's own material, not from the side's material that other
    // units share.
    static glm::vec4 Flash(UnitVisualizer& v) { return v.teamRenderer->material()->GetColor("_DamageColor"); }

    Platform::HeadlessEngine eng;
    Platform::Ref<Visuals::AudioManager> audio;
};

// ----- creation and sides -----

TEST_F(UnitVisualizerTest, InitTakesTheSideTheDefaultsAndTheFallbackColoursOutsideABattle) {
    for (int32_t player : {0, 1}) {
        LooseUnit loose(player, {1000, 2000}, 700);
        GiveLife(loose, false, false, 3000);
        // Headings are in thousandths of a degree, so 90000 is the quarter turn checked below.
        loose.unit.Rotation = 90000;
        UnitVisualizer& v = Make(loose);
        EXPECT_EQ(v.TeamSide, player);
        EXPECT_TRUE(v.useDamageColorFlash && v.randomizeAttackAnimation && v.randomizeAttackAudio && v.randomizeHitAudio);
        EXPECT_FLOAT_EQ(v.sinkDelay, 1.0f);
        EXPECT_FLOAT_EQ(v.sinkDuration, 1.5f);
        EXPECT_FLOAT_EQ(v.sinkSpeed, 2.0f);
        // Only the bounds are checked, because a plain unit may get a value anywhere from 0.5 to
        // 1.0. Tests that depend on death timing set the multiplier themselves after Make.
        EXPECT_GE(v.deathAnimMultiplier, 0.5f);
        EXPECT_LE(v.deathAnimMultiplier, 1.0f);
        EXPECT_TRUE(v.hasMoveSpeedParameter);
        // The radius is converted, 700 to 0.7, while the mana cost stays in thousandths as 3000.
        EXPECT_FLOAT_EQ(v.unitRadius(), 0.7f);
        EXPECT_FLOAT_EQ(v.unitMilliManaCost(), 3000.0f);
        // Without a factory: no flash colour, the grey death fade.
        EXPECT_EQ(v.damageColor, Black);
        EXPECT_EQ(v.deathColor, glm::vec4(0.25f, 0.25f, 0.25f, 0.6f));
        // The side's material is the base; the renderer draws its own copy of it.
        EXPECT_EQ(v.baseMaterial, v.object().Find<UnitTeamColor>()->teamMaterial[static_cast<size_t>(player)]);
        ASSERT_TRUE(v.teamRenderer->sharedMaterial());
        // A different pointer with the same name shows that the renderer holds a copy made from
        // the side's material and not some other material.
        EXPECT_NE(v.teamRenderer->sharedMaterial(), v.baseMaterial);
        EXPECT_EQ(v.teamRenderer->sharedMaterial()->name, v.baseMaterial->name);
        // Init is expected to append the visual to the manager's list, so the one just made is the
        // last entry.
        EXPECT_EQ(audio->units.back(), &v);
        // The heading as the local turn about the vertical.
        EXPECT_NEAR(glm::degrees(glm::angle(v.transform().localRotation())), 90.0f, 0.01f);
        // -1 keeps the side, a new owner takes its own.
        v.HandleTeamChange(-1);
        EXPECT_EQ(v.TeamSide, player);
        v.HandleTeamChange(1 - player);
        EXPECT_EQ(v.TeamSide, 1 - player);
        EXPECT_EQ(v.baseMaterial, v.object().Find<UnitTeamColor>()->teamMaterial[static_cast<size_t>(1 - player)]);
    }
}

// The placeholder model sizes itself at its first frame to the unit as the visual was made: the
// unit may be gone by then (it died, or the battle was left, in the frame the visual was made).
TEST_F(UnitVisualizerTest, ThePlaceholderModelFitsTheUnitAsMadeThoughTheUnitIsGoneByItsFirstFrame) {
    // The unit is held by pointer so that it can be destroyed while its visual lives on.
    auto loose = std::make_unique<LooseUnit>(0, Lockstep::Math::Vector2Fixed{}, 1500);
    UnitVisualizer& v = Make(*loose);
    const PlaceholderUnitModel* model = v.object().Find<PlaceholderUnitModel>();
    ASSERT_NE(model, nullptr);
    ASSERT_TRUE(model->body);
    // The unit goes before the first frame runs. A model that read its size from the unit in that
    // frame would use freed memory, so the size must come from what the visual kept when it was
    // made.
    loose.reset();
    eng.Step();
    // The body is as wide as the diameter: a radius of 1500 is 1.5, which doubled is 3.0.
    EXPECT_FLOAT_EQ(model->body->transform().localScale().x, 3.0f);
    EXPECT_FLOAT_EQ(v.madeRadius(), 1.5f);
}

TEST_F(UnitVisualizerTest, TheHeaviestAndBuildingsDieAtFullSpeed) {
    LooseUnit heavy, building;
    GiveLife(heavy, false, true);
    GiveLife(building, true);
    // The value must be exactly 1, where a plain unit would get one from the range 0.5 to 1.0.
    EXPECT_EQ(Make(heavy).deathAnimMultiplier, 1.0f);
    EXPECT_TRUE(heavy.unit.unitVisualizer && dynamic_cast<UnitVisualizer*>(heavy.unit.unitVisualizer)->isUlmog());
    EXPECT_EQ(Make(building).deathAnimMultiplier, 1.0f);
}

TEST_F(UnitVisualizerTest, TheFactoryColoursReachTheVisualBySide) {
    UnitVisualizerFactory& factory = eng.engine().CreateObject("Factory").Add<UnitVisualizerFactory>();
    (void)factory;
    // Without a coordinator no factory is looked up: the visual keeps the fallbacks.
    LooseUnit loose(1);
    EXPECT_FALSE(UnitVisualizer::BattleFactoryLook(eng.engine()).has_value());
    EXPECT_EQ(Make(loose).damageColor, Black);
}

// With the battle's factory, of either kind, each side's flash colour and the death colour.
class ColourCoordinator final : public GameCoordinator {};

TEST_F(UnitVisualizerTest, TheBattleFactorysColoursReachTheVisualBySideFromEitherKindOfFactory) {
    const std::array<glm::vec4, 2> flash{glm::vec4{1, 0, 0, 1}, glm::vec4{0, 0, 1, 1}};
    const glm::vec4 death{0.2f, 0.3f, 0.4f, 1};
    GameCoordinator& coordinator = eng.engine().CreateObject("GameCoordinator").Add<ColourCoordinator>();
    // The two factory kinds are separate classes that each hold the colours, so the lookup has to
    // recognise both.
    for (const bool resourceLoading : {false, true}) {
        SCOPED_TRACE(resourceLoading);
        Platform::GameObject& factoryObject = eng.engine().CreateObject("UnitVisualizerFactory");
        if (resourceLoading) {
            // No template names and an empty registry are enough here, since the visual is made
            // from a prefab directly and only the factory's colours are read.
            auto& factory = factoryObject.Add<ResourceLoadingUnitVisualizerFactory>(
                std::vector<std::string>{}, std::make_shared<UnitTemplateRegistry>());
            factory.damageColor = flash;
            factory.deathColor = death;
        } else {
            auto& factory = factoryObject.Add<UnitVisualizerFactory>();
            factory.damageColor = flash;
            factory.deathColor = death;
        }
        // The coordinator's reference decides which factory is asked. In the second round it is
        // pointed at the new object, although the first factory has not been destroyed.
        coordinator.unitVisualizerFactory = factoryObject;
        for (int32_t player : {0, 1}) {
            LooseUnit loose(player);
            const UnitVisualizer& v = Make(loose);
            // The colour follows the coordinator's material index for the player and not the
            // player number: index 0 takes the first colour, and any other index the second.
            EXPECT_EQ(v.damageColor, flash[static_cast<size_t>(coordinator.teamMaterialIndex[static_cast<size_t>(player)] != 0)]) << player;
            EXPECT_EQ(v.deathColor, death);
        }
    }
}

// ----- per-frame readings -----

TEST(UnitVisualizerReadings, TheMoveSpeedRatioLiesBetweenHalfAndFull) {
    struct Case {
        int32_t current, full;
        float ratio;
    };
    // The ratio is current over full speed, held between 0.5 and 1. So 300 of 1000 is 0.3 and is
    // raised to 0.5, 750 of 1000 stays 0.75, and 1500 of 1000 is cut to 1. A full speed of 0 gives
    // 0.5 without a division.
    for (const Case c : {Case{0, 0, 0.5f}, Case{300, 0, 0.5f}, Case{300, 1000, 0.5f}, Case{750, 1000, 0.75f},
                         Case{1500, 1000, 1.0f}, Case{1000, 1000, 1.0f}, Case{5, 1, 1.0f}})
        EXPECT_FLOAT_EQ(UnitVisualizer::MoveSpeedRatio(c.current, c.full), c.ratio) << c.current << " of " << c.full;
}

TEST(UnitVisualizerReadings, TheBarTypeAndTheDeathImmuneBar) {
    struct Case {
        int32_t id;
        bool building, ulmog, large;
        HealthBarType type;
    };
    // Being a building, an ulmog or large is each enough for the Ulmog bar. Ids 48 and 35 have no
    // bar by themselves, but the large flag is decided first: 48 with it set gets the Ulmog bar.
    for (const Case c : {Case{48, false, false, false, HealthBarType::None}, Case{35, false, false, false, HealthBarType::None},
                         Case{48, false, false, true, HealthBarType::Ulmog}, Case{1, true, false, false, HealthBarType::Ulmog},
                         Case{60, false, true, false, HealthBarType::Ulmog}, Case{5, false, false, false, HealthBarType::Warrior},
                         Case{5, false, false, true, HealthBarType::Ulmog}})
        EXPECT_EQ(UnitVisualizer::BarType(c.id, c.building, c.ulmog, c.large), c.type) << c.id;
    // The bar shows the share of the allowance that is left: 500 of 1000 absorbed leaves 0.5.
    // Absorbing 2500 of 1000 would come out negative and is held at 0.
    EXPECT_FLOAT_EQ(UnitVisualizer::ImmuneHealth(500, 1000), 0.5f);
    EXPECT_FLOAT_EQ(UnitVisualizer::ImmuneHealth(0, 1000), 1.0f);
    EXPECT_FLOAT_EQ(UnitVisualizer::ImmuneHealth(2500, 1000), 0.0f);
    // An allowance of nothing is used up, with no division.
    EXPECT_FLOAT_EQ(UnitVisualizer::ImmuneHealth(0, 0), 0.0f);
}

// Full health, and the current life the tests ask of it.
class FullLife final : public Testing::InertUnitLife {
public:
    int64_t currentLife() const override { return 100000; }
};

// A battle's coordinator with a context and no simulation: the visuals pull from it every frame.
class StillCoordinator final : public GameCoordinator {};

class FollowingTest : public UnitVisualizerTest {
protected:
    // This runs after the base fixture has booted the engine. The coordinator and its context must
    // exist before a visual is made, because a visual follows only the battle it was made in.
    FollowingTest() {
        coordinator = eng.engine().CreateObject("GameCoordinator").Add<StillCoordinator>();
        coordinator->gameSimulationContext = std::make_unique<GameSimulationContext>();
    }
    // The bar list belongs to the engine and not to one visual, so the tests read here what all
    // visuals registered during the last frame.
    static const Visuals::CameraHealthBars::Shared& Bars(Platform::HeadlessEngine& e) {
        return Visuals::CameraHealthBars::shared(e.engine());
    }
    // A unit of id `unitId` in play with full health.
    LooseUnit& InPlay(int32_t unitId, Lockstep::Math::Vector2Fixed at) {
        // Each unit is allocated separately, so the returned reference and the addresses held by
        // visuals and bars stay valid when the vector grows.
        units.push_back(std::make_unique<LooseUnit>(0, at, 500));
        LooseUnit& loose = *units.back();
        loose.unit.unitStatsModifier->unitStats->unitId = unitId;
        // One life object serves all units of the fixture, so they all read as full until an
        // effect changes the bar.
        loose.unit.unitLife = &life;
        // This flag is what counts as being in play for the health bar. Clearing it, as done for
        // one unit below, leaves that unit without a bar.
        loose.unit.doAvoidance = true;
        return loose;
    }
    Platform::Ref<StillCoordinator> coordinator;
    FullLife life;
    // Declared after life, so the units are destroyed first and do not outlive the object they
    // point to.
    std::vector<std::unique_ptr<LooseUnit>> units;
};

TEST_F(FollowingTest, EachFrameTheVisualFollowsItsUnitAndRegistersItsBarOnceInPlay) {
    LooseUnit& walker = InPlay(5, {1000, 2000});
    UnitVisualizer& v = Make(walker);
    // Both positions get the same value, so the expected point is the same whichever of them the
    // visual takes and however it blends them.
    walker.unit.Position = walker.unit.lastSimulationPosition = {4000, -3000};
    eng.Step();
    EXPECT_EQ(v.transform().Position(), glm::vec3(4.0f, 0.0f, -3.0f));
    ASSERT_EQ(Bars(eng).healthBarCount, 1);
    EXPECT_EQ(Bars(eng).healthBars[0].type, HealthBarType::Warrior);
    EXPECT_FLOAT_EQ(Bars(eng).healthBars[0].health, 1.0f);
    // Outside the field (not yet in play) no bar; a landmine never has one: the walker's alone.
    LooseUnit& outside = InPlay(5, {0, 9000});
    outside.unit.doAvoidance = false;
    Make(outside);
    Make(InPlay(48, {0, 0}));
    eng.Step();
    // After a second frame the count is still 1, so the list starts afresh each frame and the
    // walker's bar is not added to the previous one.
    ASSERT_EQ(Bars(eng).healthBarCount, 1);
    EXPECT_EQ(Bars(eng).healthBars[0].unit, &walker.unit);
    // Death-immune with half its allowance absorbed: half a bar in the other colour.
    DeathImmuneUnitEffect immune;
    // While the effect absorbs damage, the bar shows the allowance and not the life: 1 - 500 /
    // 1000 is 0.5, although currentLife still answers full health.
    immune.canAbsorbDamage = true;
    immune.maxAbsorbedDamage = 1000;
    immune.absorbedDamage = 500;
    walker.unit.AddIntrinsicEffect(immune);
    eng.Step();
    ASSERT_EQ(Bars(eng).healthBarCount, 1);
    EXPECT_FLOAT_EQ(Bars(eng).healthBars[0].health, 0.5f);
    EXPECT_TRUE(Bars(eng).healthBars[0].altColor);
    // Knocked back or dead, the model is no longer pulled.
    walker.unit.Alive = false;
    // The dead unit is moved to the origin so that a visual still following it would leave (4, 0,
    // -3).
    walker.unit.Position = {0, 0};
    eng.Step();
    EXPECT_EQ(v.transform().Position(), glm::vec3(4.0f, 0.0f, -3.0f));
}

TEST_F(FollowingTest, ABattleLeftBehindIsNoLongerRead) {
    LooseUnit& walker = InPlay(5, {1000, 2000});
    UnitVisualizer& v = Make(walker);
    // The assignment destroys the context the visual was made with and puts another in its place.
    // The unit itself still exists, so the change of context alone must end the following.
    coordinator->gameSimulationContext = std::make_unique<GameSimulationContext>();   // another battle
    eng.Step();
    EXPECT_FALSE(v.following());
    EXPECT_EQ(Bars(eng).healthBarCount, 0);
}

// ----- animation -----

TEST_F(UnitVisualizerTest, TenRunCallsStartTheRunOnceAndAnAttackLetsTheNextOneRestartIt) {
    LooseUnit loose;
    UnitVisualizer& v = Make(loose);
    Platform::Animator& animator = *v.modelAnimator;
    eng.Step();
    v.AnimateRun();
    // The trigger stays set until the next frame uses it to enter the Run state. From then on, a
    // set trigger can only come from a new call that got through.
    EXPECT_TRUE(animator.IsTriggerSet("Run"));
    eng.Step();
    EXPECT_EQ(animator.CurrentState().name, "Run");
    EXPECT_FALSE(animator.IsTriggerSet("Run"));
    // These nine calls with the one above make ten. The run is already marked as playing, so none
    // of them may set the trigger again, which would restart the clip.
    for (int i = 0; i < 9; ++i) {
        v.AnimateRun();
        EXPECT_FALSE(animator.IsTriggerSet("Run")) << i;
    }
    EXPECT_TRUE(v.isMoving);
    // An attack clears both playing flags. That is why the next AnimateRun sets the trigger again,
    // although the unit was already running.
    v.AnimateAttack(0, nullptr);
    EXPECT_TRUE(v.isAttacking);
    EXPECT_FALSE(v.playingRun || v.playingIdle);
    v.AnimateRun();
    EXPECT_TRUE(animator.IsTriggerSet("Run"));
}

TEST_F(UnitVisualizerTest, ThePauseStackNeedsAsManyUnpausesAndNeverGoesBelowNothing) {
    LooseUnit loose;
    UnitVisualizer& v = Make(loose);
    // A multiplier other than 1 shows that unpausing restores the unit's own speed and not a fixed
    // full speed.
    v.animSpeedMultiplier = 0.8f;
    v.PauseAnimation();
    v.PauseAnimation();
    v.UnpauseAnimation();
    // Two pauses less one unpause leave 1, and any count above 0 keeps the animator at speed 0.
    EXPECT_EQ(v.animPauseStack, 1);
    EXPECT_FLOAT_EQ(v.modelAnimator->speed, 0.0f);
    // Frozen: no attack, idle or run starts.
    v.AnimateIdle();
    v.AnimateAttack(0, nullptr);
    EXPECT_FALSE(v.playingIdle || v.isAttacking);
    v.UnpauseAnimation();
    EXPECT_EQ(v.animPauseStack, 0);
    EXPECT_FLOAT_EQ(v.modelAnimator->speed, 0.8f);
    // One unpause too many must stop at 0. If the count fell to -1, the next pause would bring it
    // only to 0 and the unit would keep moving.
    v.UnpauseAnimation();
    EXPECT_EQ(v.animPauseStack, 0);
    // A unit that ignores pauses is left alone.
    v.ignoreAnimPausing = true;
    v.PauseAnimation();
    EXPECT_EQ(v.animPauseStack, 0);
}

TEST_F(UnitVisualizerTest, AnAttackOnADeadUnitDoesNothing) {
    LooseUnit loose;
    UnitVisualizer& v = Make(loose);
    // Cleared after Make, which sets the unit alive.
    loose.unit.Alive = false;
    v.AnimateAttack(1, nullptr);
    EXPECT_FALSE(v.isAttacking);
}

TEST_F(UnitVisualizerTest, AttackSpeedChangesAddUpExactlyAndTakeTheRulesetsFactor) {
    LooseUnit loose;
    UnitVisualizer& v = Make(loose);
    // Changes come in thousandths and are added to the multiplier: 1.0 + 500 / 1000 is 1.5.
    v.HandleAttackSpeedChange(500);
    EXPECT_FLOAT_EQ(v.attackSpeedMultiplier, 1.5f);
    EXPECT_FLOAT_EQ(v.modelAnimator->GetFloat("AttackSpeed"), 1.5f);   // no ruleset: factor 1
    v.HandleAttackSpeedChange(-500);
    // This comparison is exact, so taking the same change back may leave no rounding rest behind.
    // Otherwise many buffs coming and going would make the speed drift.
    EXPECT_EQ(v.attackSpeedMultiplier, 1.0f);
    v.overrideGlobalAttackSpeedMod = true;
    // With the override set, the visual's own factor is applied in place of the ruleset's: 1.25 *
    // 2.0 is 2.5.
    v.attackAnimSpeedMod = 2.0f;
    v.SetAttackSpeed(1.25f);
    EXPECT_FLOAT_EQ(v.modelAnimator->GetFloat("AttackSpeed"), 2.5f);
}

// ----- looks -----

TEST_F(UnitVisualizerTest, TheFlashLastsAFifthOfASecondOfRealTimeFromEachHit) {
    LooseUnit loose;
    UnitVisualizer& v = Make(loose);
    v.damageColor = glm::vec4(1, 0, 0, 1);
    eng.time().SetScale(0.25f);   // real time, whatever the game's pace
    v.SetDamageColor();
    // Six frames are 0.1 s of real time but only 0.025 s at the game's quarter pace, so a flash
    // timed on game time would last four times as long.
    eng.Step(6, 1.0f / 60);   // 0.1 s
    EXPECT_EQ(Flash(v), v.damageColor);
    v.SetDamageColor();
    eng.Step(5, 1.0f / 60);
    // Eleven frames, about 0.18 s, have passed since the first hit, which is just short of the 0.2
    // s.
    EXPECT_EQ(Flash(v), v.damageColor);
    // The first hit's reset ends the second flash too, 0.2 s after the first hit.
    eng.Step(2, 1.0f / 60);
    // Thirteen frames are about 0.22 s after the first hit, but only about 0.12 s after the
    // second.
    EXPECT_EQ(Flash(v), Black);
    // Without the application controller a hit shows nothing.
    v.HandleDamage();
    // SetDamageColor, used above, colours the unit directly. HandleDamage is the path that first
    // asks for the controller.
    EXPECT_EQ(Flash(v), Black);
}

// A unit takes its own copy of its side's material as it is made, so that its first hit's
// flash in mid-battle copies nothing: it starts as its side's colours, and a flash colours it
// alone.
TEST_F(UnitVisualizerTest, AUnitOwnsACopyOfItsSidesMaterialFromTheStartAndItsFlashIsItsAlone) {
    // Both units belong to the same player and so start from one team material. If they shared it,
    // a flash on one would show on the other.
    LooseUnit first(1);
    LooseUnit second(1);
    UnitVisualizer& a = Make(first);
    UnitVisualizer& b = Make(second);
    const Platform::MaterialPtr team = a.object().Find<UnitTeamColor>()->teamMaterial[1];
    ASSERT_TRUE(team);
    // The shared material is read before the first call of material() in this test, so the copy
    // found here must have been made along with the visual.
    const Platform::MaterialPtr mine = a.teamRenderer->sharedMaterial();
    ASSERT_TRUE(mine);
    EXPECT_NE(mine, team);
    EXPECT_NE(mine, b.teamRenderer->sharedMaterial());
    EXPECT_EQ(a.teamRenderer->material(), mine.get());   // the copy made at the start, not another
    EXPECT_EQ(mine->shader(), team->shader());
    for (std::string_view property : {Platform::MaterialProperty::Color, Platform::MaterialProperty::TeamColor,
                                      Platform::MaterialProperty::DamageColor})
        EXPECT_EQ(mine->GetColor(property), team->GetColor(property)) << property;
    EXPECT_EQ(mine->GetTexture(Platform::MaterialProperty::MainTex), team->GetTexture(Platform::MaterialProperty::MainTex));

    const glm::vec4 unhit = team->GetColor(Platform::MaterialProperty::DamageColor);
    a.damageColor = glm::vec4(1, 0, 0, 1);
    // Guards the checks that follow: if the flash colour equalled the unhit colour, they would
    // pass even without a flash.
    ASSERT_NE(a.damageColor, unhit);
    a.SetDamageColor();
    EXPECT_EQ(Flash(a), a.damageColor);
    EXPECT_EQ(Flash(b), unhit);
    // The side's material must stay as it was, because every later unit of that side is copied
    // from it.
    EXPECT_EQ(team->GetColor(Platform::MaterialProperty::DamageColor), unhit);
}

TEST_F(UnitVisualizerTest, LookChangingEffectsStackTheLastDecidingAndTheLastRemovedRestoresTheSide) {
    LooseUnit loose(1);
    UnitVisualizer& v = Make(loose);
    const Platform::MaterialPtr team = v.object().Find<UnitTeamColor>()->teamMaterial[1];
    // The settings are filled in before Init, because Init is what applies the look to the unit's
    // visual. Each call makes its own effect object, so two can be active together.
    auto effect = [&](glm::vec4 color, bool pause, bool hide) -> UnitEffectVisualizer& {
        UnitEffectVisualizer& e = eng.engine().CreateObject("Effect").Add<UnitEffectVisualizer>();
        e.changeUnitColor = true;
        e.meshColor = color;
        e.pauseUnitAnimation = pause;
        e.hideUnitMeshes = hide;
        e.Init(loose.unit);
        return e;
    };
    const glm::vec4 a{0, 1, 0, 1}, b{0, 0, 1, 1};
    UnitEffectVisualizer& first = effect(a, true, false);
    UnitEffectVisualizer& second = effect(b, true, true);
    // The second effect was added last, so its colour wins. It is also the only one that hides the
    // meshes, the shadow meshes with them, while each effect adds one pause.
    EXPECT_EQ(v.teamRenderer->material()->color(), b);
    EXPECT_FALSE(v.teamRenderer->Enabled());
    ASSERT_FALSE(v.shadowMeshes.empty());
    EXPECT_FALSE(v.shadowMeshes.front()->Enabled());
    EXPECT_EQ(v.animPauseStack, 2);
    // Removing the top effect must bring back the look of the one below it and not the side's own
    // look: colour a again, the meshes visible, and the pause count down from 2 to 1.
    second.RemoveEffect();
    EXPECT_EQ(v.teamRenderer->material()->color(), a);
    EXPECT_TRUE(v.teamRenderer->Enabled());
    EXPECT_EQ(v.animPauseStack, 1);   // the other still freezes it
    first.RemoveEffect();
    // With no effect left, the side's look returns. Textures are compared and not material
    // pointers, since the renderer draws a copy of its own.
    EXPECT_EQ(v.teamRenderer->sharedMaterial()->GetTexture("_MainTex"), team->GetTexture("_MainTex"));
    EXPECT_EQ(v.teamRenderer->material()->color(), White);
    EXPECT_EQ(v.animPauseStack, 0);
}

TEST_F(UnitVisualizerTest, WithoutASideColourComponentTheLastEffectRestoresTheBaseMaterial) {
    auto base = std::make_shared<Platform::Material>("Custom/Unit");
    base->name = "base";
    // This template has a renderer and a visualizer but no UnitTeamColor, so there is no side
    // material to fall back on and the visual has to keep the one the renderer came with.
    const Platform::Prefab bare = [base](Platform::GameObject& root) {
        root.Add<Platform::MeshFilter>();
        Platform::MeshRenderer& r = root.Add<Platform::MeshRenderer>();
        r.SetSharedMaterial(base);
        root.Add<UnitVisualizer>().teamRenderer = r;
    };
    LooseUnit loose;
    UnitVisualizer& v = Make(loose, bare);
    UnitEffectVisualizer& e = eng.engine().CreateObject("Effect").Add<UnitEffectVisualizer>();
    e.changeUnitMaterial = true;
    // The effect's material has another shader, so the shader name tells which of the two is being
    // drawn.
    e.unitEffectMaterial = std::make_shared<Platform::Material>("Custom/Ice");
    e.Init(loose.unit);
    EXPECT_EQ(v.teamRenderer->material()->shader(), "Custom/Ice");
    e.RemoveEffect();
    // Both the shader and the name must match the material given to the template, which shows that
    // it came back and was not replaced by a default.
    EXPECT_EQ(v.teamRenderer->material()->shader(), "Custom/Unit");
    EXPECT_EQ(v.teamRenderer->material()->name, "base");
}

// ----- endings -----

TEST_F(UnitVisualizerTest, DeathFadesToTheDeathColourSinksAndGoes) {
    LooseUnit loose;
    UnitVisualizer& v = Make(loose);
    // Fixed after Init, because a slower death would stretch the delays that the frame counts
    // below rely on.
    v.deathAnimMultiplier = 1.0f;
    // The reference turns empty when the object is destroyed, so it can still be asked after v is
    // gone.
    Platform::Ref<Platform::GameObject> object(v.object());
    Platform::Ref<Platform::GameObject> model(*v.sinkTransform);
    const float y0 = model->transform().Position().y;
    v.HandleDeath();
    // The visual leaves the audio manager as soon as it dies, not when its object is destroyed
    // more than two seconds later.
    EXPECT_TRUE(audio->units.empty());
    EXPECT_EQ(v.teamRenderer->material()->shader(), "Custom/Unlit-Alpha");
    eng.Step(30, 1.0f / 60);   // 0.5 s: the fade is over
    EXPECT_EQ(v.teamRenderer->material()->color(), v.deathColor);
    // At 0.5 s the sink delay of 1 s is not yet over, so the height is unchanged.
    EXPECT_FLOAT_EQ(model->transform().Position().y, y0);   // not sinking yet
    eng.Step(45, 1.0f / 60);   // 1.25 s: a quarter second of sinking at 2 per second
    // 75 frames are 1.25 s, and 0.25 s past the delay at 2 per second gives 0.5. The tolerance of
    // 0.05 covers one frame of sinking, about 0.033.
    EXPECT_NEAR(model->transform().Position().y, y0 - 0.5f, 0.05f);
    EXPECT_EQ(v.teamRenderer->material()->GetColor("_RimColor"), glm::vec4(0.0f));
    eng.Step(60, 1.0f / 60);   // 2.25 s
    ASSERT_TRUE(object);
    // 135 frames are 2.25 s: 1.25 s of sinking at 2 per second is 2.5.
    EXPECT_NEAR(model->transform().Position().y, y0 - 2.5f, 0.05f);
    eng.Step(20, 1.0f / 60);   // the 1.5 s of sinking are over
    // 155 frames are about 2.58 s, past the end at 1 + 1.5 = 2.5 s.
    EXPECT_FALSE(object);
}

TEST_F(UnitVisualizerTest, WithoutASinkTransformTheVisualGoesRightAfterTheSinkDelay) {
    LooseUnit loose;
    UnitVisualizer& v = Make(loose);
    v.sinkTransform = {};
    v.deathAnimMultiplier = 0.5f;   // slower deaths sink later: 1 s / 0.5
    Platform::Ref<Platform::GameObject> object(v.object());
    v.HandleDeath();
    // 110 frames are about 1.83 s, still within the stretched delay of 2 s. The 12 frames after
    // them bring the total to about 2.03 s.
    eng.Step(110, 1.0f / 60);
    EXPECT_TRUE(object);
    eng.Step(12, 1.0f / 60);
    EXPECT_FALSE(object);
}

TEST_F(UnitVisualizerTest, UnspawningWithoutADissolveMaterialGoesInTheSameFrame) {
    LooseUnit loose;
    UnitVisualizer& v = Make(loose);
    Platform::Ref<Platform::GameObject> object(v.object());
    v.HandleUnspawn();
    EXPECT_TRUE(v.hideHealthBar);
    // Unspawning freezes the model through the same pause count that effects use, so the count
    // rises by one.
    EXPECT_EQ(v.animPauseStack, 1);
    eng.Step();
    EXPECT_FALSE(object);
}

TEST_F(UnitVisualizerTest, AKnockbackTravelsExactlyItsLengthWhateverTheFrameTimes) {
    LooseUnit loose;
    UnitVisualizer& v = Make(loose);
    const glm::vec3 start = v.transform().Position();
    // 300 ms at 2000 milli-units per second along +x.
    v.ApplyVisualizerKnockback({1000, 0}, 300, 2000);
    EXPECT_TRUE(v.inKnockback);
    // The frames add up to 0.417 s, more than the knockback's 0.3 s. After six frames 0.277 s have
    // passed, so only 0.023 s of the seventh frame's 0.04 s may still move the unit. Applying
    // whole frames would overshoot.
    for (float dt : {0.013f, 0.05f, 0.021f, 0.09f, 0.033f, 0.07f, 0.04f, 0.1f}) eng.Step(1, dt);
    EXPECT_FALSE(v.inKnockback);
    EXPECT_NEAR(glm::distance(v.transform().Position(), start + glm::vec3(0.6f, 0, 0)), 0.0f, 1e-5f);
    // A building is not knocked back.
    LooseUnit tower;
    GiveLife(tower, true);
    UnitVisualizer& b = Make(tower);
    b.ApplyVisualizerKnockback({1000, 0}, 300, 2000);
    EXPECT_FALSE(b.inKnockback);
}

// ----- sounds -----

TEST_F(UnitVisualizerTest, OneSpawnSoundPerClipAndPlayerAtATime) {
    LooseUnit a(0), b(0), c(1), d(2);
    Make(a);
    // Making the visual is what starts the spawn sound. The list holds clip names, and the name is
    // what later requests are compared with.
    EXPECT_EQ(audio->p1ActiveSpawnSounds, std::vector<std::string>{"SwordsmanSpawn"});
    UnitVisualizer& second = Make(b);
    EXPECT_EQ(audio->p1ActiveSpawnSounds.size(), 1u);   // already playing for player 0
    Make(c);
    EXPECT_EQ(audio->p2ActiveSpawnSounds, std::vector<std::string>{"SwordsmanSpawn"});
    const size_t before = audio->p1ActiveSpawnSounds.size() + audio->p2ActiveSpawnSounds.size();
    // There are lists for players 0 and 1 only, so a request for player 2 must change neither of
    // them.
    audio->PlaySpawnSound(second, 2);
    EXPECT_EQ(audio->p1ActiveSpawnSounds.size() + audio->p2ActiveSpawnSounds.size(), before);
    // Once the clip's length has passed the name is free again.
    eng.Step(30, 1.0f / 60);
    // The 30 frames are 0.5 s, and names are released as time passes, so the lists would still be
    // filled without these steps.
    EXPECT_TRUE(audio->p1ActiveSpawnSounds.empty());
    EXPECT_TRUE(audio->p2ActiveSpawnSounds.empty());
    (void)d;
}

// ----- the application's switches, audio groups and water -----

// The application controller, whose existence the damage flash and the audio groups ask for.
GameMaster& StartController(Platform::HeadlessEngine& eng) {
    Platform::GameObject& master = eng.engine().CreateObject("GameMaster");
    // GameMaster is given the coordinator as an argument, so that component is added to the same
    // object first.
    return master.Add<GameMaster>(master.Add<PlayerModelCoordinator>(), true);
}

TEST_F(UnitVisualizerTest, AHitFlashesOnlyWhileTheBattleInterfaceShows) {
    LooseUnit loose;
    UnitVisualizer& v = Make(loose);
    v.damageColor = glm::vec4(1, 0, 0, 1);
    v.useDamageColorFlash = true;
    GameMaster& master = StartController(eng);
    // The flash needs both conditions, the interface showing and the unit's own switch on, so each
    // of the last two cases turns off just one. The expected colour is copied here, which is why
    // damageColor is set before the table.
    const struct {
        bool hideGameUI, useFlash;
        glm::vec4 shown;
    } cases[] = {{false, true, v.damageColor}, {true, true, Black}, {false, false, Black}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.hideGameUI) + " " + std::to_string(c.useFlash));
        master.hideGameUI = c.hideGameUI;
        v.useDamageColorFlash = c.useFlash;
        v.HandleDamage();
        EXPECT_EQ(Flash(v), c.shown);
        // 15 frames are 0.25 s, longer than the 0.2 s of a flash, so each case starts from black.
        eng.Step(15, 1.0f / 60);   // past any flash
        EXPECT_EQ(Flash(v), Black);
    }
}

TEST_F(UnitVisualizerTest, EveryAudioGroupHoldsOneUnitWhichAloneSoundsItsClips) {
    auto clip = std::make_shared<Platform::AudioClip>();
    clip->name = "Hit";
    clip->length = 1;
    const std::vector<Platform::AudioClipPtr> clips{clip};
    LooseUnit a(0), b(0), c(1), d(2);
    UnitVisualizer& first = Make(a);
    UnitVisualizer& second = Make(b);
    UnitVisualizer& other = Make(c);
    UnitVisualizer& third = Make(d);
    // No group without the application controller.
    EXPECT_FALSE(audio->AddToAudioGroup(first, 0, clips));
    StartController(eng);
    const std::shared_ptr<AudioSourceGroup> one = audio->AddToAudioGroup(first, 0, clips);
    const std::shared_ptr<AudioSourceGroup> two = audio->AddToAudioGroup(second, 0, clips);
    const std::shared_ptr<AudioSourceGroup> three = audio->AddToAudioGroup(other, 1, clips);
    ASSERT_TRUE(one && two && three);
    EXPECT_NE(one, two) << "the same unit id of one player: a group each, the capacity is one";
    for (const auto& group : {one, two, three}) {
        EXPECT_TRUE(group->groupFull);
        EXPECT_EQ(group->sources.size(), 1u);
    }
    // A group holds one unit, so it is full as soon as it is made. All three are therefore in the
    // filled list, and neither player has a group waiting for members.
    EXPECT_EQ(audio->filledAudioGroups.size(), 3u);
    EXPECT_TRUE(audio->p1UnfilledAudioGroups.empty());
    EXPECT_TRUE(audio->p2UnfilledAudioGroups.empty());
    EXPECT_FALSE(audio->AddToAudioGroup(third, 2, clips)) << "no third player";
    // Only the group's first member sounds its clip; an index outside the clips plays nothing.
    ASSERT_TRUE(first.audioSource && second.audioSource);
    // The count is taken before the calls and compared afterwards, so sounds already playing on
    // this source do not matter.
    const size_t before = second.audioSource->OneShotsPlaying();
    one->PlaySound(second, 0);
    // There is one clip, at index 0, so 1 is the first index outside the list.
    one->PlaySound(first, 1);
    EXPECT_EQ(first.audioSource->OneShotsPlaying(), 0u);
    EXPECT_EQ(second.audioSource->OneShotsPlaying(), before);
    one->PlaySound(first, 0);
    EXPECT_EQ(first.audioSource->OneShotsPlaying(), 1u);
    // Leaving its group empties it: the group is dropped.
    first.audioGroup = one;
    // The removal is given only the unit, so the group it leaves is the one stored in its
    // audioGroup just above.
    audio->RemoveUnitFromAudioGroup(first);
    EXPECT_TRUE(one->sources.empty());
    // Only the emptied group goes from the filled list. Those of the other two units remain.
    EXPECT_EQ(audio->filledAudioGroups.size(), 2u);
}

TEST_F(UnitVisualizerTest, AUnitInTheWaterSplashesWhileItRunsAndStopsOutOfIt) {
    LooseUnit loose;
    UnitVisualizer& v = Make(loose);
    v.SplashToggle();   // no water on the field: nothing
    EXPECT_FALSE(v.splashEffects);
    Visuals::WaterlineManager& water = eng.engine().CreateObject("Waterline").Add<Visuals::WaterlineManager>();
    water.splashWaterline = 10;
    water.soldierSplashEffect = [](Platform::GameObject& root) { root.Add<Platform::ParticleSystem>(); };
    Platform::Transform& at = v.transform();
    // The unit's z is what is compared with the waterline: 5 is short of 10, so even a running
    // unit makes no splash.
    at.SetPosition({0, 0, 5});
    v.playingRun = true;
    v.SplashToggle();
    EXPECT_FALSE(v.splashEffects) << "short of the waterline: made only on first need";
    // At the waterline and beyond: made once, under the visual, playing while the unit runs.
    at.SetPosition({1, 0, 10});
    // The position is exactly at the waterline, z 10, which already counts as in the water.
    v.SplashToggle();
    ASSERT_TRUE(v.splashEffects);
    Platform::ParticleSystem* splash = v.splashEffects.get();
    // The splash hangs under the visual and so moves along with it.
    EXPECT_EQ(splash->object().parent(), &v.object());
    EXPECT_EQ(splash->transform().Position(), glm::vec3(1, 0, 10));
    EXPECT_TRUE(splash->IsPlaying());
    v.playingRun = false;
    v.SplashToggle();
    // Standing still in the water stops the splash but keeps the object, so the next run can start
    // it again.
    EXPECT_FALSE(splash->IsPlaying());
    v.playingRun = true;
    at.SetPosition({1, 0, 14});
    v.SplashToggle();
    // The same pointer shows that running again restarts the first splash. Making a new one at
    // each toggle would pile up objects under the visual.
    EXPECT_EQ(v.splashEffects.get(), splash) << "one splash per unit";
    EXPECT_TRUE(splash->IsPlaying());
    // Back on land: stopped, though the unit runs on.
    at.SetPosition({1, 0, 9});
    // At z 9 the unit is out of the water. The running flag is still set, so the position alone
    // has to stop the splash.
    v.SplashToggle();
    EXPECT_FALSE(splash->IsPlaying());
}

// ----- template parts -----

TEST_F(UnitVisualizerTest, TheResizerKeepsItsFirstTargetAndScale) {
    Platform::GameObject& part = eng.engine().CreateObject("Part");
    part.transform().SetLocalScale(glm::vec3(1.5f));
    UnitResizer& resizer = eng.engine().CreateObject("Resizer").Add<UnitResizer>();
    // The first call makes the resizer remember the part and its scale of 1.5. Later factors are
    // applied to that scale: 1.5 * 2 is 3.
    resizer.StartEnlargeVisualizer(part, 0.0f, 2.0f);
    EXPECT_EQ(part.transform().localScale(), glm::vec3(3.0f));   // 0 s: at once
    resizer.StartEnlargeVisualizer(part, 0.5f, 2.0f);
    // 40 frames are about 0.67 s, past the half second the enlarging takes.
    eng.Step(40, 1.0f / 60);
    EXPECT_EQ(part.transform().localScale(), glm::vec3(3.0f));   // twice the first scale, not four times
    // Shrinking takes no target: it works on the part remembered from the first call and returns
    // it to the remembered scale.
    resizer.ShrinkVisualizer(0.25f);
    eng.Step(8, 1.0f / 60);
    // After 8 frames, about 0.13 s of the 0.25 s, the part must still be on its way down and not
    // have jumped to its end size.
    EXPECT_GT(part.transform().localScale().x, 1.5f);
    eng.Step(10, 1.0f / 60);
    EXPECT_EQ(part.transform().localScale(), glm::vec3(1.5f));
}

TEST_F(UnitVisualizerTest, TheBlobShadowFollowsItsTargetsInLocalAndWorldSpace) {
    Platform::GameObject& root = eng.engine().CreateObject("Root");
    Platform::GameObject& model = root.AddChild("Model");
    Platform::GameObject& ground = root.AddChild("Ground");
    ground.transform().SetLocalPosition({0, 0.1f, 0});
    // The targets are set inside the prefab, so the shadow already has them while it is
    // instantiated and can work out its starting offset from them.
    const Platform::Prefab shadowPrefab = [&](Platform::GameObject& o) {
        BlobShadow& s = o.Add<BlobShadow>();
        s.horizontalTarget = model;
        s.verticalTarget = ground;
    };
    Platform::GameObject& shadow = eng.engine().Instantiate(shadowPrefab, &root.transform());
    BlobShadow& blob = *shadow.Find<BlobShadow>();
    // The sideways part of the offset comes from the model, which is at 0, and the height from the
    // ground, which is at 0.1.
    EXPECT_EQ(blob.startingOffset, glm::vec3(0, 0.1f, 0));
    model.transform().SetLocalPosition({2, 3, 4});
    eng.Step();
    // The shadow takes the model's x and z but not its height of 3, so it stays low when the model
    // leaves the ground.
    EXPECT_EQ(shadow.transform().localPosition(), glm::vec3(2, 0, 4));
    blob.useWorldSpace = true;
    root.transform().SetPosition({10, 0, 0});
    eng.Step();
    // In world space the moved root counts as well: its 10 plus the model's 2 gives 12, and the
    // height is the ground's 0.1.
    EXPECT_NEAR(glm::distance(shadow.transform().Position(), glm::vec3(12, 0.1f, 4)), 0.0f, 1e-5f);
}

// ----- the effect visualizer family -----

TEST_F(UnitVisualizerTest, AnEffectScalesToTheUnitWithinItsBoundsAndSitsAtTheVisualsOrigin) {
    struct Case {
        int64_t radius;
        float scale;
    };
    // The scale is the radius in units, held between 1 and 2.5: 500 is 0.5 and is raised to 1,
    // 1500 gives 1.5, and 4000 is 4 and is cut to 2.5.
    for (const Case c : {Case{500, 1.0f}, Case{1500, 1.5f}, Case{4000, 2.5f}}) {
        LooseUnit loose(0, {3000, 1000}, c.radius);
        UnitVisualizer& v = Make(loose);
        v.transform().SetPosition({3, 0, 1});
        UnitEffectVisualizer& e = *eng.engine().Instantiate(UnitEffectVisualizerTemplate(2)).Find<UnitEffectVisualizer>();
        e.Init(loose.unit);
        EXPECT_FLOAT_EQ(e.transform().localScale().x, c.scale) << c.radius;
        EXPECT_EQ(e.transform().parent(), &v.transform());
        EXPECT_EQ(e.transform().Position(), v.transform().Position());
        // Its particles take the sphere of the unit (the placeholder has no skinned mesh) and play.
        Platform::ParticleSystem& particles = *e.playOnAdd.front();
        EXPECT_EQ(particles.shape.shapeType, Platform::ParticleSystem::ShapeType::Sphere);
        // The particle sphere is not held to those bounds: for a radius of 4000 it is 4.0, while
        // the effect's scale stops at 2.5.
        EXPECT_FLOAT_EQ(particles.shape.radius, static_cast<float>(c.radius) / 1000.0f);
        EXPECT_TRUE(particles.IsPlaying());
        Platform::Ref<Platform::GameObject> object(e.object());
        e.RemoveEffect();
        // The effect leaves the visual at once and stops emitting, but its object stays for the
        // delay, so that particles already out can finish.
        EXPECT_EQ(e.transform().parent(), nullptr);
        EXPECT_FALSE(particles.IsEmitting());
        eng.Step(70, 1.0f / 60);   // destroyVisualDelay 1 s
        EXPECT_FALSE(object);
    }
}

TEST_F(UnitVisualizerTest, AnAurasWorldSizeFollowsItsRadiusWhateverTheUnitsScale) {
    LooseUnit loose;
    UnitVisualizer& v = Make(loose);
    v.transform().SetLocalScale(glm::vec3(2.0f));
    UnitEffectVisualizerAura& aura = eng.engine().CreateObject("Aura").Add<UnitEffectVisualizerAura>();
    aura.auraBaseRadius = 2.0f;
    aura.Init(loose.unit);
    // The world scale is the radius over the base radius: 5.0 / 2.0 is 2.5. Under a parent scaled
    // by 2 the local scale has to be 1.25, so setting 2.5 locally would show the aura twice too
    // large.
    aura.SetEffectParameter(5000);
    EXPECT_NEAR(aura.transform().LossyScale().x, 2.5f, 1e-5f);
    EXPECT_EQ(aura.transform().parent(), &v.transform());
}

TEST_F(UnitVisualizerTest, ASideEffectOnABuildingWithoutLeaveDoesNothingButStillGoes) {
    LooseUnit loose;
    GiveLife(loose, true);
    UnitVisualizer& v = Make(loose);
    Platform::GameObject& object = eng.engine().Instantiate(UnitEffectVisualizerTemplate(static_cast<int32_t>(UnitEffectId::Berserk)));
    UnitEffectVisualizerTeamColor& e = *object.Find<UnitEffectVisualizerTeamColor>();
    e.changeUnitColor = true;
    e.Init(loose.unit);
    EXPECT_EQ(e.transform().parent(), nullptr);
    EXPECT_FALSE(e.playOnAdd.front()->IsPlaying());
    // Although the effect is set to change the unit's colour, it must not enter the visual's list,
    // or it would take part in deciding the building's look.
    EXPECT_TRUE(v.unitEffectVisualizers.empty());
    Platform::Ref<Platform::GameObject> ref(object);
    // Init attached nothing, yet the effect's object still has to be destroyed by its removal, or
    // it would stay in the scene.
    e.RemoveEffect();
    eng.Step(70, 1.0f / 60);
    EXPECT_FALSE(ref);
}

TEST_F(UnitVisualizerTest, ABuildingEffectOnATroopBuildingIsShownAtSixTenths) {
    LooseUnit loose;
    GiveLife(loose, true);
    UnitVisualizer& v = Make(loose);
    Platform::GameObject& object = eng.engine().Instantiate(UnitEffectVisualizerTemplate(static_cast<int32_t>(UnitEffectId::DamageIncreaseBuilding)));
    UnitEffectVisualizerBuilding& e = *object.Find<UnitEffectVisualizerBuilding>();
    e.Init(loose.unit);
    ASSERT_TRUE(e.unitEffect);
    EXPECT_TRUE(e.isBuilding);
    EXPECT_EQ(e.unitEffect->transform().parent(), &v.transform());
    // The shrinking is applied to the child that shows the effect, which hangs under the unit's
    // visual.
    EXPECT_FLOAT_EQ(e.unitEffect->transform().localScale().x, 0.6f);
    // New root objects are added at the end, so the count before the removal is the index at which
    // the end effect will appear.
    const size_t roots = eng.scenes().Active().RootCount();
    e.RemoveEffect();
    // The end effect, at 0.6 too, for a second.
    const Platform::GameObject& end = eng.scenes().Active().Root(roots);
    EXPECT_FLOAT_EQ(end.transform().localScale().x, 0.6f);
}

TEST(UnitVisualizerTemplates, EveryUnitIdAndEveryEffectIdHasATemplate) {
    // The index is the unit id, and entry 0 is empty because ids start at 1.
    const std::vector<Platform::Prefab> units = UnitVisualizerTemplates(86);
    EXPECT_FALSE(units[0]);
    for (size_t id = 1; id < units.size(); ++id) EXPECT_TRUE(units[id]) << id;
    const std::vector<Platform::Prefab> effects = UnitEffectVisualizerTemplates();
    // The list must be as long as the factory's effect table, since the same effect ids index
    // both.
    ASSERT_EQ(effects.size(), UnitVisualizerFactory::UnitEffectIdCount);
    EXPECT_FALSE(effects[0]);
    Platform::HeadlessEngine eng;
    // Each template is also instantiated, because one that is set could still build an object
    // without an effect visualizer.
    for (size_t id = 1; id < effects.size(); ++id) {
        ASSERT_TRUE(effects[id]) << id;
        EXPECT_NE(eng.engine().Instantiate(effects[id]).Find<UnitEffectVisualizer>(), nullptr) << id;
    }
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game
