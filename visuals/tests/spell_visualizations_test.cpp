// The spell visuals on the headless engine: the factory's table and its null answers, the radius
// family's scale, turns, unit effects and removal, the bomb's descent at the match speed, the
// barrage's shells, sounds and aircraft, the strafing run's waves and the rolling carpet.

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <iostream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/game_master.h"
#include "app/player_model_coordinator.h"
#include "battle/simulation/game_simulation_context.h"
#include "battle/simulation/spells/artillery_barrage_card.h"
#include "battle/simulation/spells/carpet_bomb_card.h"
#include "battle/simulation/spells/propaganda_card.h"
#include "battle/simulation/spells/spell.h"
#include "battle/simulation/spells/spell_card_stats.h"
#include "battle/simulation/spells/strafing_run_card.h"
#include "battle/view/unit_visualizer.h"
#include "coordinators/game/game_coordinator.h"
#include "platform/backends/headless/headless_engine.h"
#include "presentation/headless/battle_interface.h"
#include "rules/battle_ruleset.h"
#include "visuals/audio_manager.h"
#include "visuals/effects/particle_modifiers.h"
#include "visuals/spells/moving_strike_visualizations.h"
#include "visuals/spells/radius_spell_visualizations.h"
#include "visuals/spells/spell_parts.h"
#include "visuals/spells/spell_templates.h"
#include "visuals/spells/spell_visualizer_factory.h"
#include "visuals/tests/support/loose_unit.h"
#include "visuals/units/engine_unit_visualizer.h"

namespace Quarrystone::Drovn::Game::Visuals {
namespace {

using SpellSoundKind = Platform::AudioRecord::Kind;
using Testing::LooseUnit;
// Length in seconds of the frames that Step runs. The tests count time in these frames: 20 frames
// make one second, and a delay of 0.5 s is 10 frames. Changing it breaks the frame counts written
// into the tests.
constexpr float SpellFrame = 0.05f;

// A coordinator that only holds a battle's rules, for the match speed.
class SpellRulesCoordinator final : public GameCoordinator {
protected:
    // The frame hooks are empty, so stepping the engine runs no battle logic from this coordinator
    // and its rules stay as the test set them.
    void OnFrame() override {}
    void OnLateFrame() override {}
};

// A battle camera that counts its shakes.
class SpellShakeCounter final : public DrovnCameraControl {
public:
    void RegisterGameplayUI(GameplayUI*) override {}
    void PlayShake(float duration, float speed, float magnitude) override {
        // Kept in call order with the values as received, so a test can check both how many shakes
        // came and whether their duration and speed were scaled.
        shakes.push_back({duration, speed, magnitude});
    }
    struct Shake {
        float duration, speed, magnitude;
    };
    std::vector<Shake> shakes;
};

// A unit's visual as the other visuals see it: a place, a radius and an effect point.
class SpellTargetUnit final : public Platform::Component, public NullUnitVisualizer, public IEngineUnitVisualizer {
public:
    // Reads effectPoint, so a test must set it before it gives the unit to a visualization that
    // hangs an effect on the unit.
    Platform::Transform& effectParentTransform() override { return effectPoint->transform(); }
    Platform::Transform& shakeTransform() override { return Component::transform(); }
    // The call is qualified with Component because a plain transform() in here would be a virtual
    // call back to this same function and recurse without end.
    Platform::Transform& transform() const noexcept override { return Component::transform(); }
    glm::quat visualizerRotation() const override { return Component::transform().Rotation(); }
    Platform::Renderer* unitTeamRenderer() override { return nullptr; }
    float unitRadius() const override { return radius; }
    float unitMilliManaCost() const override { return 0; }
    bool isUlmog() const override { return false; }
    Platform::GameObject& sceneObject() override { return object(); }
    void OnEffectVisualizerAdded(UnitEffectVisualizer&) override {}
    void OnEffectVisualizerRemoved(UnitEffectVisualizer&) override {}
    void HideUnit() override {}
    void UnhideUnit() override {}

    // In engine units. The unit effect test sets it per case, as the effect's scale is derived
    // from it.
    float radius = 0.5f;
    Platform::Ref<Platform::GameObject> effectPoint;
};

// Turns the forward axis +z by the rotation and takes the heading of the result: 0 faces +z, 90
// faces +x. The result lies between -180 and 180, so a half turn may read as either end, and
// callers must compare with SpellAngleOff or shift a negative value themselves.
float SpellYawDegrees(const Platform::Transform& t) {
    const glm::vec3 f = t.Rotation() * glm::vec3(0, 0, 1);
    return glm::degrees(std::atan2(f.x, f.z));
}

// The angle's distance from `expected`, in degrees, the short way round.
float SpellAngleOff(float degrees, float expected) {
    // fmod keeps the sign of its first operand, so both directions need folding. With -179.9
    // against 180 the difference is -359.9, which becomes 0.1 after adding 360, so the two count
    // as nearly the same heading.
    float d = std::fmod(degrees - expected, 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return std::fabs(d);
}

template <class Stat>
std::shared_ptr<Stat> SpellStatsOf(int32_t playerIndex) {
    // Fields other than the player index keep their defaults, and a test sets just those its case
    // depends on.
    auto stats = std::make_shared<Stat>();
    stats->playerIndex = playerIndex;
    return stats;
}

class SpellVisualsTest : public ::testing::Test {
protected:
    // The scene is built by a callback that runs inside Boot and fills camera and factory from
    // there. Both refs are therefore empty until Boot has returned, and the camera can be entered
    // as battle camera 0 only after it.
    SpellVisualsTest() {
        eng.scenes().Register(0, "Battle", [this](Platform::Scene& scene) {
            Platform::GameObject& audio = scene.CreateRoot("AudioManager");
            Platform::AudioSource& card = audio.AddChild("CardSource").Add<Platform::AudioSource>();
            AudioManager& manager = audio.Add<AudioManager>();
            // Card sounds play through this source. Wiring it here is what lets CardSounds find
            // the spells' one-shots in the recorder.
            manager.cardAudioSource = card;
            Platform::GameObject& cam = scene.CreateRoot("Camera0");
            camera = cam.Add<SpellShakeCounter>();
            Platform::GameObject& spells = scene.CreateRoot("SpellVisualizerFactory");
            // The template adds the factory component and its prefabs to the object, so it has to
            // run before the Find below.
            SpellVisualizerFactoryTemplate()(spells);
            factory = *spells.Find<SpellVisualizerFactory>();
        });
        eng.Boot(0);
        DrovnCameraControl::drovnCameras(eng.engine())[0] = *camera;
        Step(1);   // a frame has run: its time step is the frames' length
    }

    ~SpellVisualsTest() override {
        // The engine's log is printed for a failed test alone, which keeps passing runs quiet.
        if (HasFailure())
            for (const auto& line : eng.logs().Lines()) std::cerr << "log: " << line.text << "\n";
    }

    // A coordinator whose battle runs at `speed` per mille.
    void MatchSpeedOf(int32_t speed) {
        // The tests look this coordinator up again through GameCoordinator::instance. One that
        // calls this in a loop must destroy the coordinator and step a frame before its next
        // round, so that two match speeds never stand side by side.
        Platform::GameObject& root = eng.engine().CreateObject("Coordinator");
        SpellRulesCoordinator& coordinator = root.Add<SpellRulesCoordinator>();
        coordinator.gameSimulationContext = std::make_unique<GameSimulationContext>();
        auto rules = std::make_shared<SharedDataDefinitions::BattleRuleset>();
        rules->MatchRuleset = SharedDataDefinitions::MatchRuleset{};
        // Per mille: 1500 becomes a multiplier of 1.5.
        rules->MatchRuleset->GameSpeedMultiplier = speed;
        coordinator.gameSimulationContext->ruleset = rules;
    }

    // A visualization built from `prefab` at `position` (engine units), as the factory places one.
    template <class V>
    V& Make(const Platform::Prefab& prefab, glm::vec3 position = glm::vec3(0.0f)) {
        // This goes round CreateVisualizer, so no spell is attached to the copy. Tests of
        // visualizations that need their card, such as the strafing run, set that pointer
        // themselves.
        Platform::GameObject& copy = CopyAt(eng.engine(), prefab, position);
        V* v = copy.Find<V>();
        // An EXPECT because gtest's ASSERT macros return without a value and so need a function
        // that returns void.
        EXPECT_NE(v, nullptr);
        return *v;
    }

    void Step(int frames = 1) {
        eng.Step(frames, SpellFrame);
    }
    std::vector<std::string> CardSounds() {
        // Names of the one-shot clips in the order they were played since the test began. The list
        // is not reset between the cases of a loop, so a test with three cases expects the sounds
        // of all three together.
        return Platform::AudioSystem::Of(eng.engine()).recorder().Clips(SpellSoundKind::OneShot);
    }
    size_t Logged(Platform::LogLevel level, std::string_view text) const {
        size_t n = 0;
        // Counts lines of exactly this level that contain the text, over the whole test so far. A
        // test that expects 1 after two failing calls thereby checks that the message is not
        // repeated.
        for (const auto& line : eng.logs().Lines())
            if (line.level == level && line.text.find(text) != std::string::npos) ++n;
        return n;
    }

    // Declared before the refs: members are destroyed in reverse order, so the engine outlives the
    // refs that point into it.
    Platform::HeadlessEngine eng;
    Platform::Ref<SpellVisualizerFactory> factory;
    Platform::Ref<SpellShakeCounter> camera;
};

// ----- the factory -----

TEST_F(SpellVisualsTest, EveryCardOfTheTableGetsACopyOfItsClassAtTheSpellsPositionUnrotated) {
    struct Row {
        int32_t cardId;
        std::function<bool(SpellVisualization*)> isItsClass;
    };
    // The argument is a typed null pointer that is never followed; it only carries the class into
    // the lambda. The returned check uses dynamic_cast, so a class derived from the expected one
    // would pass as well.
    const auto is = [](auto* typed) {
        return [](SpellVisualization* v) { return dynamic_cast<decltype(typed)>(v) != nullptr; };
    };
    const auto marker = is(static_cast<SpawnMultiUnitsSpellVisualization*>(nullptr));
    const auto barrage = is(static_cast<ArtilleryBarrageVisualization*>(nullptr));
    const auto bomb = is(static_cast<BombSpellVisualization*>(nullptr));
    const auto radius = is(static_cast<RadiusSpellVisualization*>(nullptr));
    const auto strafing = is(static_cast<StrafingRunVisualization*>(nullptr));
    const auto carpet = is(static_cast<CarpetBombVisualization*>(nullptr));
    const std::vector<Row> rows{
        {67, marker},  {75, barrage}, {76, strafing},  {77, radius},  {78, marker},  {82, bomb},
        {83, barrage}, {89, marker},  {90, marker},    {96, radius},  {101, radius}, {102, radius},
        {105, bomb},   {106, carpet}, {107, radius},   {110, bomb},   {113, radius}, {116, barrage},
        {117, radius}, {119, radius}, {121, bomb},     {122, marker},
    };
    // The size check catches a card added to the factory but not here. As the 22 ids above are
    // distinct and each must yield a visualizer below, equal sizes mean that the two tables hold
    // the same cards.
    ASSERT_EQ(rows.size(), SpellVisualizerFactory::CardIds().size());
    for (const Row& row : rows) {
        SCOPED_TRACE("card " + std::to_string(row.cardId));
        Spell spell;
        // Spell positions are whole thousandths of an engine unit on the ground plane: x stays x
        // and y becomes the engine's z, so -2500 and 41000 turn into -2.5 and 41.
        spell.position = {-2500, 41000};
        // Taken before the call, because a new copy is appended to the scene's roots and this
        // count is then its index.
        const size_t roots = eng.scenes().Active().RootCount();
        ASSERT_NE(factory->CreateVisualizer(row.cardId, spell), nullptr);
        ASSERT_EQ(eng.scenes().Active().RootCount(), roots + 1);
        Platform::GameObject& copy = eng.scenes().Active().Root(roots);
        auto* v = copy.Find<SpellVisualization>();
        ASSERT_NE(v, nullptr);
        EXPECT_TRUE(row.isItsClass(v));
        EXPECT_FLOAT_EQ(copy.transform().Position().x, -2.5f);
        EXPECT_FLOAT_EQ(copy.transform().Position().z, 41.0f);
        // A unit quaternion with w of 1 is the identity, so this one value proves that the copy is
        // not rotated.
        EXPECT_FLOAT_EQ(copy.transform().Rotation().w, 1.0f);
        // The template itself, for the reticle: the same object each time, never in the scene.
        ISpellVisualizer* held = factory->GetSpellVisualizer(row.cardId);
        ASSERT_NE(held, nullptr);
        EXPECT_EQ(held, factory->GetSpellVisualizer(row.cardId));
        EXPECT_FALSE(dynamic_cast<SpellVisualization*>(held)->object().ActiveInHierarchy());
        // A warm-up copy at the origin.
        Platform::GameObject* dummy = factory->CreateDummyVisualizer(row.cardId);
        ASSERT_NE(dummy, nullptr);
        EXPECT_EQ(dummy->transform().Position(), glm::vec3(0.0f));
        EXPECT_NE(dummy->Find<SpellVisualization>(), nullptr);
    }
    // One handle per CreateVisualizer call. The reticle's templates and the warm-up copies made in
    // the same loop add none, or the count would exceed the rows.
    EXPECT_EQ(factory->HandleCount(), rows.size());
}

TEST_F(SpellVisualsTest, ACardOutsideTheTableIsLoggedAndDrawsNothingWhileTheReticleAsksTheNullVisualizer) {
    Spell spell;
    const size_t roots = eng.scenes().Active().RootCount();
    EXPECT_EQ(factory->CreateVisualizer(999, spell), nullptr);
    EXPECT_EQ(factory->CreateDummyVisualizer(999), nullptr);
    EXPECT_EQ(eng.scenes().Active().RootCount(), roots);
    // Two requests for card 999 have failed by now, one for a visualizer and one for a warm-up
    // copy, and together they leave a single line.
    EXPECT_EQ(Logged(Platform::LogLevel::Error, "no visualization for card id 999"), 1u);
    ISpellVisualizer* null = factory->GetSpellVisualizer(999);
    ASSERT_NE(null, nullptr);
    EXPECT_EQ(null->GetTargetReticleRadius(), 2000);
    // Another unknown id, even a negative one, gets the same shared object, so callers need no
    // null check before they ask for the reticle's radius.
    EXPECT_EQ(null, factory->GetSpellVisualizer(-5));

    // An empty template: logged, null, nothing left behind.
    factory->chargeVisualizer = nullptr;
    // Card 101 is drawn from chargeVisualizer. Clearing that template leaves the id in the table,
    // which is why the message differs from the one for an unknown card.
    EXPECT_EQ(factory->CreateVisualizer(101, spell), nullptr);
    EXPECT_EQ(Logged(Platform::LogLevel::Error, "an empty template for card id 101"), 1u);
    EXPECT_EQ(factory->CreateDummyVisualizer(101), nullptr);
}

TEST_F(SpellVisualsTest, TheStrafingRunLearnsItsSpellAndAnotherSpellLeavesItWithout) {
    StrafingRunCard run;
    Spell other;
    // The same card id is used with two kinds of spell: whether the visualization gets its card
    // depends on the type of the spell passed in, not on the id.
    ASSERT_NE(factory->CreateVisualizer(76, run), nullptr);
    ASSERT_NE(factory->CreateVisualizer(76, other), nullptr);
    // Roots are kept in order of creation, so the two copies are the last two.
    const size_t n = eng.scenes().Active().RootCount();
    auto* first = eng.scenes().Active().Root(n - 2).Find<StrafingRunVisualization>();
    auto* second = eng.scenes().Active().Root(n - 1).Find<StrafingRunVisualization>();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->strafingRunCard, &run);
    EXPECT_EQ(second->strafingRunCard, nullptr);

    // Without its card a wave draws nothing (logged once).
    auto stats = SpellStatsOf<StrafingRunCardStat>(0);
    // Duration and speed are set so that the missing card remains the reason why no wave appears.
    stats->waveDuration = 1000;
    stats->waveSpeed = 1000;
    second->InitializeFieldEffect(*stats, {});
    // The repeated call is deliberate: a message per wave would make the count below 2.
    second->InitializeFieldEffect(*stats, {});
    EXPECT_TRUE(second->fieldEffects.empty());
    EXPECT_EQ(Logged(Platform::LogLevel::Error, "no strafing run card"), 1u);
}

TEST_F(SpellVisualsTest, ASpellsCallsAfterItsVisualizationDestroyedItselfAreDropped) {
    Spell spell;
    spell.position = {0, 10000};
    // The factory returns a handle rather than the visualization itself. It stays valid after the
    // visualization has gone, so a spell may keep the pointer and call it late.
    ISpellVisualizer* handle = factory->CreateVisualizer(101, spell);
    ASSERT_NE(handle, nullptr);
    auto stats = SpellStatsOf<RadiusSpellCardStat>(0);
    stats->spellRadius = 2000;
    handle->InitializeFieldEffect(*stats, spell.position);
    handle->RemoveFieldEffectNow();
    Step(20);
    // Counted after a full second, when the visualization has already destroyed itself. A field
    // effect is a root object, so one made by the late calls would raise this number.
    const size_t roots = eng.scenes().Active().RootCount();
    // The visualization is gone; the spell's late calls do nothing and make nothing.
    handle->InitializeFieldEffect(*stats, spell.position);
    handle->RemoveFieldEffectNow();
    // With its visualization gone the handle still gives a usable radius, the same 2000 that the
    // null visualizer answers for an unknown card.
    EXPECT_EQ(handle->GetTargetReticleRadius(), 2000);
    EXPECT_EQ(eng.scenes().Active().RootCount(), roots);
}

// ----- the radius family -----

TEST_F(SpellVisualsTest, AFieldEffectIsScaledToTheSpellRadiusAndPlayerOnesIsTurnedHalfRound) {
    // The scale is the spell radius in engine units divided by the base radius: 3000 gives 3.0 /
    // 1.5 = 2.0, and 750 gives 0.75 / 1.0 = 0.75. The yaw depends on the player alone.
    struct Case {
        int32_t player;
        int32_t spellRadius;
        float baseRadius;
        float scale;
        float yaw;
    };
    for (const Case c :
         {Case{0, 3000, 1.5f, 2.0f, 0.0f}, Case{1, 3000, 1.5f, 2.0f, 180.0f}, Case{0, 750, 1.0f, 0.75f, 0.0f}}) {
        SCOPED_TRACE(c.player);
        auto& v = Make<RadiusSpellVisualization>(factory->chargeVisualizer);
        v.fieldEffectBaseRadius = c.baseRadius;
        auto stats = SpellStatsOf<RadiusSpellCardStat>(c.player);
        stats->spellRadius = c.spellRadius;
        v.InitializeFieldEffect(*stats, {4000, -6000});
        ASSERT_TRUE(v.fieldEffect);
        const Platform::Transform& t = v.fieldEffect->transform();
        // The field effect has no parent. Were it a child of the visualization, it would be
        // destroyed along with it and could not linger after removal.
        EXPECT_EQ(t.parent(), nullptr);
        EXPECT_FLOAT_EQ(t.localScale().x, c.scale);
        EXPECT_FLOAT_EQ(t.Position().x, 4.0f);
        EXPECT_FLOAT_EQ(t.Position().z, -6.0f);
        EXPECT_LT(SpellAngleOff(SpellYawDegrees(t), c.yaw), 0.01f);
    }
    // One sound per field effect, for the three cases of the loop together.
    EXPECT_EQ(CardSounds(), std::vector<std::string>(3, "SpellFieldEffect"));
}

TEST_F(SpellVisualsTest, SpawnStatsInARadiusVisualizationKeepScaleOneAndAreLoggedOnce) {
    RadiusSpellVisualization& v = Make<RadiusSpellVisualization>(factory->chargeVisualizer);
    // These stats carry no spell radius, so there is nothing to divide by the base radius and the
    // effect keeps its own size.
    SpawnUnitCardStat spawn;
    v.InitializeFieldEffect(spawn, {});
    ASSERT_TRUE(v.fieldEffect);
    EXPECT_FLOAT_EQ(v.fieldEffect->transform().localScale().x, 1.0f);
    v.RemoveFieldEffectNow();
    RadiusSpellVisualization& w = Make<RadiusSpellVisualization>(factory->chargeVisualizer);
    w.InitializeFieldEffect(spawn, {});
    // One call on the first visualization and two on this one tell the possible rules apart: a
    // warning per call would give 3 lines, one for the whole program 1, and one per visualization
    // 2.
    w.InitializeFieldEffect(spawn, {});
    EXPECT_EQ(Logged(Platform::LogLevel::Warning, "without a spell radius"), 2u);   // once per visualization
}

TEST_F(SpellVisualsTest, AUnitEffectIsSizedByTheUnitsRadiusCappedAboveButNotBelow) {
    // The uncapped scale is the unit's radius times 4/3: 0.3 gives 0.4 and 1.5 gives 2.0. A radius
    // of 3.0 would give 4.0 and is held at 2.5, while the small unit shows that no lower limit
    // applies.
    struct Case {
        float unitRadius;
        float scale;
    };
    for (const Case c : {Case{3.0f, 2.5f}, Case{0.3f, 0.4f}, Case{1.5f, 2.0f}}) {
        SCOPED_TRACE(c.unitRadius);
        Platform::GameObject& unitObject = eng.engine().CreateObject("Unit");
        unitObject.transform().SetPosition({2, 0, 3});
        SpellTargetUnit& visual = unitObject.Add<SpellTargetUnit>();
        visual.radius = c.unitRadius;
        Platform::GameObject& point = unitObject.AddChild("EffectPoint");
        // The effect point sits one unit above the unit's origin, so an effect hung on the unit
        // itself would not pass for one hung on the point.
        point.transform().SetLocalPosition({0, 1, 0});
        visual.effectPoint = point;
        LooseUnit loose;
        loose.unit.unitVisualizer = &visual;

        auto& v = Make<RadiusSpellVisualization>(factory->chargeVisualizer);
        // Replaces the prefab's own unit effect with particles of a known length, half a second,
        // so that the time of their disappearance can be counted in frames.
        v.unitEffectTemplate = [](Platform::GameObject& root) { root.Add<Platform::ParticleSystem>().duration = 0.5f; };
        v.InitializeUnitEffect(loose.unit);
        ASSERT_EQ(v.unitEffects.size(), 1u);
        Platform::GameObject& effect = *v.unitEffects.begin()->second;
        EXPECT_EQ(effect.transform().parent(), &point.transform());
        EXPECT_EQ(effect.transform().localPosition(), glm::vec3(0.0f));
        // The world scale is compared, not the local one, because the effect is now a child of the
        // unit and takes on its parents' scale.
        EXPECT_NEAR(effect.transform().LossyScale().x, c.scale, 1e-5f);

        // Removal stops the particles and lets them finish; the visualization, left empty, goes.
        Platform::Ref<Platform::GameObject> effectRef = effect;
        // Refs turn false once their object is destroyed, so they can be asked after the steps
        // below. The plain references v and effect must not be used once their objects are gone.
        Platform::Ref<Platform::GameObject> visualization = v.object();
        v.RemoveUnitEffectNow(loose.unit);
        EXPECT_TRUE(v.unitEffects.empty());
        EXPECT_FALSE(effect.Find<Platform::ParticleSystem>()->IsEmitting());
        Step(1);
        EXPECT_FALSE(visualization);
        EXPECT_TRUE(effectRef);
        // Twelve frames since the removal make 0.6 s, just past the particles' 0.5 s.
        Step(11);
        EXPECT_FALSE(effectRef);
        // Destruction takes hold with the next frame, so the step after it clears the unit away
        // before the following case builds its own.
        eng.engine().Destroy(unitObject);
        Step(1);
    }
}

TEST_F(SpellVisualsTest, RemovingAUnitEffectThatIsNotThereStillDestroysAnEmptyVisualization) {
    auto& v = Make<RadiusSpellVisualization>(factory->paratroopersVisualizer);
    Platform::Ref<Platform::GameObject> object = v.object();
    LooseUnit loose;
    // The visualization has neither a field effect nor unit effects. Whether it is empty is
    // checked on each removal, even when the unit was not listed, since otherwise it would stay in
    // the scene for good.
    v.RemoveUnitEffectNow(loose.unit);
    Step(1);
    EXPECT_FALSE(object);
}

TEST_F(SpellVisualsTest, AFieldEffectOutlivesItsVisualizationByItsDelay) {
    auto& v = Make<RadiusSpellVisualization>(factory->chargeVisualizer);
    v.fieldEffectDestroyDelay = 0.5f;
    auto stats = SpellStatsOf<RadiusSpellCardStat>(0);
    stats->spellRadius = 1000;
    v.InitializeFieldEffect(*stats, {});
    // Copied out of the visualization because v itself is gone after the first step.
    Platform::Ref<Platform::GameObject> effect = v.fieldEffect;
    Platform::Ref<Platform::GameObject> visualization = v.object();
    v.RemoveFieldEffectNow();
    Step(1);
    EXPECT_FALSE(visualization);
    EXPECT_TRUE(effect);
    // Eleven frames since the removal are 0.55 s, past the delay of 0.5 s.
    Step(10);
    EXPECT_FALSE(effect);
}

TEST_F(SpellVisualsTest, ABuildingEffectTakesItsSidesTemplateAndLeavesItsEndEffectForASecond) {
    Platform::GameObject& towerObject = eng.engine().CreateObject("Tower");
    towerObject.transform().SetPosition({3, 0, 30});
    SpellTargetUnit& visual = towerObject.Add<SpellTargetUnit>();
    // The tower serves as its own effect point, so its effects become its direct children and can
    // be counted and fetched by index below.
    visual.effectPoint = towerObject;
    LooseUnit tower(1);   // no coordinator: player 1 is drawn blue
    tower.unit.unitVisualizer = &visual;
    const auto named = [](std::string name) {
        // A template that merely names its object, so the name shows which of the four was chosen.
        // The string is captured by value because the template runs later, when the argument has
        // gone.
        return [name](Platform::GameObject& root) { root.SetName(name); };
    };
    Platform::GameObject& root = eng.engine().CreateObject("Building");
    BuildingRadiusSpellVisualization& v = root.Add<BuildingRadiusSpellVisualization>();
    v.towerEffectBlue = named("TowerBlue");
    v.towerEffectRed = named("TowerRed");
    v.towerEndEffectBlue = named("TowerEndBlue");
    v.towerEndEffectRed = named("TowerEndRed");
    v.InitializeBuildingEffect(tower.unit);
    ASSERT_EQ(v.unitEffects.size(), 1u);
    EXPECT_EQ(v.unitEffects[0]->name(), "TowerBlue");
    EXPECT_EQ(v.unitEffects[0]->transform().parent(), &towerObject.transform());
    EXPECT_TRUE(v.isTower);
    Platform::Ref<Platform::GameObject> effect = v.unitEffects[0];
    Platform::Ref<Platform::GameObject> visualization = root;
    // No unit is passed here, unlike RemoveUnitEffectNow, so the tower to leave the end effect on
    // has to be known from the initialization.
    v.RemoveBuildingEffect();
    Step(1);
    EXPECT_FALSE(effect);
    EXPECT_FALSE(visualization);
    // Exactly one child: the running effect is gone and the end effect has taken its place. It
    // hangs on the tower, so the visualization can go without taking it along.
    ASSERT_EQ(towerObject.transform().ChildCount(), 1u);
    Platform::Ref<Platform::GameObject> end = towerObject.transform().Child(0).object();
    EXPECT_EQ(end->name(), "TowerEndBlue");
    // With the step above this makes 22 frames, or 1.1 s, a little over the end effect's second.
    Step(21);
    EXPECT_FALSE(end);
}

// ----- the bomb -----

TEST_F(SpellVisualsTest, ABombAtOneAndAHalfTimesSpeedFallsForASecondAndItsParticlesLiveTwoPointSixSeven) {
    MatchSpeedOf(1500);
    auto& v = Make<BombSpellVisualization>(factory->fireBombVisualizer);
    auto stats = SpellStatsOf<BombCardStat>(0);
    stats->spellRadius = 2000;
    // The delay is in milliseconds at normal speed: 1500 ms is 1.5 s, and at 1.5 times the speed
    // the fall takes 1.0 s.
    stats->impactDelay = 1500;
    stats->effectDuration = 4000;
    v.InitializeFieldEffect(*stats, {0, 20000});
    EXPECT_FLOAT_EQ(v.gameSpeedMultiplier, 1.5f);
    ASSERT_TRUE(v.fieldEffect);
    BombDescentEffect* descent = v.fieldEffect->Find<BombDescentEffect>();
    ASSERT_NE(descent, nullptr);
    EXPECT_FLOAT_EQ(descent->bombFallDuration, 1.5f);   // the descent applies the speed itself
    // Read before the descent starts, while the numbers are still unscaled, so that the shake can
    // be compared with them after the impact.
    const float shakeDuration = descent->cameraShakeDuration, shakeSpeed = descent->cameraShakeSpeed;
    int modifiers = 0;
    ForEachInTree<ParticleLifetimeModifier>(*v.fieldEffect, [&](ParticleLifetimeModifier& m) {
        // The particles are scaled as soon as the field effect is set up, before a frame has run:
        // 4000 ms / 1.5 is about 2.67 s. The fall is scaled later, when the descent starts.
        EXPECT_NEAR(m.ps->startLifetime, 4.0f / 1.5f, 1e-5f);
        ++modifiers;
    });
    // Without this the check in the loop would pass unnoticed on a prefab that holds no lifetime
    // modifier.
    EXPECT_GT(modifiers, 0);

    Step(1);   // it starts
    EXPECT_FLOAT_EQ(descent->bombFallDuration, 1.0f);
    // 20 frames of 50 ms run out the second; the impact comes in the frame after.
    Step(19);
    EXPECT_FALSE(descent->impacted);
    EXPECT_TRUE(camera->shakes.empty());
    Step(2);
    EXPECT_TRUE(descent->impacted);
    EXPECT_NEAR(descent->bombTransform->transform().localPosition().y, 0.0f, 1e-5f);
    ASSERT_EQ(camera->shakes.size(), 1u);
    // The duration is divided by the match speed and the shake's speed multiplied by it, so a
    // faster match gets the same shake in less time.
    EXPECT_FLOAT_EQ(camera->shakes[0].duration, shakeDuration / 1.5f);
    EXPECT_FLOAT_EQ(camera->shakes[0].speed, shakeSpeed * 1.5f);
    EXPECT_FALSE(descent->bombMesh->Enabled());
    EXPECT_EQ(CardSounds(), (std::vector<std::string>{"SpellFieldEffect", "SpellImpact"}));
}

TEST_F(SpellVisualsTest, ABombShorterThanAFrameIsAtItsMarkAfterTheFirstFrameAndStrikesInTheNext) {
    auto& v = Make<BombSpellVisualization>(factory->fireBombVisualizer);
    auto stats = SpellStatsOf<BombCardStat>(0);
    stats->spellRadius = 1000;
    // 10 ms is a fifth of a frame. After one frame five times the fall would have passed, so the
    // bomb's place must be held at its mark instead of running on below the ground.
    stats->impactDelay = 10;
    v.InitializeFieldEffect(*stats, {});
    BombDescentEffect& descent = *v.fieldEffect->Find<BombDescentEffect>();
    Step(1);
    EXPECT_EQ(descent.bombTransform->transform().localPosition(), glm::vec3(0.0f));
    // Arrival and impact are separate steps: the bomb is seen at its mark for one frame before it
    // strikes, however short the fall is.
    EXPECT_FALSE(descent.impacted);
    Step(1);
    EXPECT_TRUE(descent.impacted);
}

TEST_F(SpellVisualsTest, ABombTurnedByTheCastPointsSideGetsItsOffsetTheWayThePlayerFaces) {
    // The side sets the base yaw: 180 for a negative x and 0 for a positive one. Player 0 with x
    // of -3 gets 180 less 10 to 20, so 160 to 170, and player 1 gets 180 plus 10 to 20, so 190 to
    // 200. On the other side the signs swap. A minimum of 0 means no offset at all, although the
    // maximum is still 10.
    struct Case {
        float x;
        int32_t player;
        float minOffset;
        float from, to;   // the yaw's range, degrees
    };
    for (const Case c : {Case{-3, 0, 10, 160, 170}, Case{4, 0, 10, 10, 20}, Case{-3, 1, 10, 190, 200},
                         Case{4, 1, 10, -20, -10}, Case{-3, 0, 0, 180, 180}, Case{4, 1, 0, 0, 0}}) {
        SCOPED_TRACE(std::to_string(c.x) + " player " + std::to_string(c.player) + " min " +
                     std::to_string(c.minOffset));
        auto& v = Make<BombSpellVisualization>(factory->fireBombVisualizer, {c.x, 0, 5});
        v.rotationBasedOnPositionX = true;
        v.rotationOffsetRange = {c.minOffset, c.minOffset + 10};
        auto stats = SpellStatsOf<BombCardStat>(c.player);
        stats->spellRadius = 1000;
        v.InitializeFieldEffect(*stats, {static_cast<int64_t>(c.x * 1000), 5000});
        float yaw = SpellYawDegrees(v.fieldEffect->transform());
        // The measured yaw ends at 180, so a heading of 190 reads as -170 and needs a full turn
        // added before it can be compared with the range.
        if (c.from > 180 && yaw < 0) yaw += 360;
        // An exact half turn may come out as -180 through rounding, hence the same shift for that
        // case.
        if (c.from == 180 && yaw < 0) yaw += 360;
        EXPECT_GE(yaw, c.from - 0.01f);
        EXPECT_LE(yaw, c.to + 0.01f);
    }
}

TEST_F(SpellVisualsTest, AMatchSpeedNotAboveZeroCountsAsNormalSpeed) {
    // Times are divided by the match speed, so 0 would give no finite duration and a negative
    // speed a negative one. Both fall back to 1.0, and 500 ms stays 0.5 s.
    for (const int32_t speed : {0, -500}) {
        SCOPED_TRACE(speed);
        MatchSpeedOf(speed);
        auto& v = Make<BombSpellVisualization>(factory->fireBombVisualizer);
        auto stats = SpellStatsOf<BombCardStat>(0);
        stats->spellRadius = 2000;
        stats->impactDelay = 500;
        stats->effectDuration = 3000;
        v.InitializeFieldEffect(*stats, {});
        EXPECT_FLOAT_EQ(v.gameSpeedMultiplier, 1.0f);
        BombDescentEffect& descent = *v.fieldEffect->Find<BombDescentEffect>();
        Step(1);
        EXPECT_FLOAT_EQ(descent.bombFallDuration, 0.5f);
        ForEachInTree<ParticleLifetimeModifier>(*v.fieldEffect, [](ParticleLifetimeModifier& m) {
            EXPECT_FLOAT_EQ(m.ps->startLifetime, 3.0f);
        });
        // Removed before the next round, so that MatchSpeedOf does not leave a second coordinator
        // beside this one.
        eng.engine().Destroy(GameCoordinator::instance(eng.engine())->object());
        Step(1);
    }
}

// ----- the barrage -----

TEST_F(SpellVisualsTest, FiveShellsWithAPlaneTurnItOnceAndSoundOnce) {
    auto& v = Make<ArtilleryBarrageVisualization>(factory->bombingRunVisualizer);
    ASSERT_TRUE(v.plane);
    auto stats = SpellStatsOf<ArtilleryBarrageCardStat>(1);
    stats->damageRadius = 1500;
    stats->durationUntilDamage = 800;
    stats->effectDuration = 2000;
    // A barrage calls once per shell on the same visualization, so whatever must happen once per
    // run has to be remembered between the calls.
    for (int i = 0; i < 5; ++i) v.InitializeFieldEffect(*stats, {i * 1000, 30000});
    ASSERT_EQ(v.fieldEffects.size(), 5u);
    for (const auto& shell : v.fieldEffects) {
        // The shells are sized by damageRadius, 1500 giving 1.5, as these stats stand in for a
        // spell radius with a damage radius.
        EXPECT_FLOAT_EQ(shell->transform().localScale().x, 1.5f);
        EXPECT_FLOAT_EQ(shell->Find<BombDescentEffect>()->bombFallDuration, 0.8f);
        EXPECT_LT(SpellAngleOff(SpellYawDegrees(shell->transform()), 180), 0.01f);
    }
    EXPECT_LT(SpellAngleOff(SpellYawDegrees(v.plane->transform()), 180), 0.01f);
    // With a plane the sound belongs to the whole run, so five shells give one entry.
    EXPECT_EQ(CardSounds(), std::vector<std::string>{"SpellFieldEffect"});

    // Every shell falls and strikes.
    Step(20);
    // The fall of 0.8 s takes 16 frames and the strike comes in a later one, so 20 frames are
    // enough. Each shell then shakes the camera on its own.
    for (const auto& shell : v.fieldEffects) EXPECT_TRUE(shell->Find<BombDescentEffect>()->impacted);
    EXPECT_EQ(camera->shakes.size(), 5u);
}

TEST_F(SpellVisualsTest, FiveShellsWithoutAPlaneSoundEachAndTheLoopStartsOnceAndIsLetGoAtRemoval) {
    auto& v = Make<ArtilleryBarrageVisualization>(factory->artilleryBarrageVisualizer);
    ASSERT_FALSE(v.plane);
    ASSERT_TRUE(v.loopingAudioSource);
    // Kept apart from v, since the loop is released at removal and outlives the visualization.
    Platform::Ref<Platform::AudioSource> loop = v.loopingAudioSource;
    auto stats = SpellStatsOf<ArtilleryBarrageCardStat>(0);
    stats->damageRadius = 1000;
    for (int i = 0; i < 5; ++i) v.InitializeFieldEffect(*stats, {0, i * 2000});
    EXPECT_EQ(CardSounds(), std::vector<std::string>(5, "SpellFieldEffect"));
    // The loop is started with Play and recorded under a kind of its own, so it does not appear
    // among the one-shots. A single entry after five shells shows that it is not restarted.
    EXPECT_EQ(Platform::AudioSystem::Of(eng.engine()).recorder().Clips(SpellSoundKind::Play),
              std::vector<std::string>{"SpellBarrageLoop"});
    EXPECT_TRUE(v.loopingAudioPlaying);
    // A copy of the list, as the visualization's own is gone after the removal.
    std::vector<Platform::Ref<Platform::GameObject>> shells = v.fieldEffects;
    v.RemoveFieldEffectNow();
    // The loop must leave its parent before the visualization is destroyed; as a child it would be
    // cut off at once instead of fading out.
    EXPECT_EQ(loop->transform().parent(), nullptr);
    Step(1);
    for (const auto& shell : shells) EXPECT_TRUE(shell);   // lingering
    EXPECT_TRUE(loop);                                     // fading out
    Step(60);   // a pause, then a fade over some 30 frames
    for (const auto& shell : shells) EXPECT_FALSE(shell);
    EXPECT_FALSE(loop);
}

// ----- the strafing run -----

TEST_F(SpellVisualsTest, AStrafingWaveCoversTheTruncatedDistanceInItsTimeAtTheMatchSpeed) {
    // The distance is 999 ms times 1001 per second over 1000, which is 999.999 and is cut to 999,
    // or 0.999 units. Half of it, 0.4995, lies on either side of the cast point. The match speed
    // shortens the time but not the distance: at 2000 the wave takes 0.999 / 2 = 0.4995 s.
    struct Case {
        int32_t speed;
        float seconds;
    };
    for (const Case c : {Case{1000, 0.999f}, Case{2000, 0.4995f}}) {
        SCOPED_TRACE(c.speed);
        MatchSpeedOf(c.speed);
        StrafingRunCard run;
        // The direction is in thousandths too, so 1000 is a full unit, here along the engine's z.
        run.moveVector = {0, 1000};
        auto& v = Make<StrafingRunVisualization>(factory->strafingRunVisualizer);
        v.strafingRunCard = &run;
        auto stats = SpellStatsOf<StrafingRunCardStat>(0);
        stats->waveDuration = 999;
        stats->waveSpeed = 1001;
        v.InitializeFieldEffect(*stats, {1000, 20000});
        EXPECT_NEAR(v.endPos.z - 20.0f, 0.4995f, 1e-5f);
        EXPECT_NEAR(20.0f - v.startPos.z, 0.4995f, 1e-5f);
        EXPECT_NEAR(v.waveDuration(), c.seconds, 1e-6f);
        ASSERT_EQ(v.fieldEffects.size(), 1u);
        Platform::Ref<Platform::GameObject> wave = v.fieldEffects[0];
        // The search has to reach inactive children, because the aircraft is switched off when the
        // wave is created.
        auto* animation = FindInDescendants<Platform::ClipAnimation>(*wave);
        ASSERT_NE(animation, nullptr);
        Platform::GameObject* aircraft = &animation->object();
        EXPECT_FALSE(aircraft->ActiveSelf());   // shown at the end
        // No frame has been stepped since the call, yet the wave is one frame along: the move does
        // its first slice inside InitializeFieldEffect, with the time step of the last frame. This
        // is why the fixture runs a frame before a test begins.
        EXPECT_NEAR(wave->transform().Position().z, v.startPos.z + 0.999f * SpellFrame / c.seconds, 1e-4f);
        // 0.999 / 0.05 rounds up to 20 slices, and 0.4995 / 0.05 to 10. The first was done in the
        // call, so frames - 1 steps use up the time. The wave is still listed then, and the frame
        // after shows the aircraft and clears the list.
        const int frames = static_cast<int>(std::ceil(c.seconds / SpellFrame));
        Step(frames - 1);
        EXPECT_TRUE(v.fieldEffects.size() == 1u);
        Step(1);
        EXPECT_NEAR(wave->transform().Position().z, v.endPos.z, 1e-5f);
        EXPECT_TRUE(aircraft->ActiveSelf());
        EXPECT_TRUE(v.fieldEffects.empty());
        eng.engine().Destroy(GameCoordinator::instance(eng.engine())->object());
        Step(1);
    }
}

TEST_F(SpellVisualsTest, ANewWaveStopsTheLastWavesMoveWhichStaysWhereItWas) {
    StrafingRunCard run;
    run.moveVector = {1000, 0};
    auto& v = Make<StrafingRunVisualization>(factory->strafingRunVisualizer);
    v.strafingRunCard = &run;
    auto stats = SpellStatsOf<StrafingRunCardStat>(0);
    stats->waveDuration = 2000;
    // 2000 ms at 4 units a second is 8 units, so the wave runs from -4 to 4 and is still under way
    // when the next one arrives.
    stats->waveSpeed = 4000;
    v.InitializeFieldEffect(*stats, {});
    Platform::Ref<Platform::GameObject> first = v.fieldEffects[0];
    Step(5);
    const glm::vec3 stoppedAt = first->transform().Position();
    // The second wave runs along the other axis, so any further movement of the first could not be
    // mistaken for its own.
    run.moveVector = {0, 1000};
    v.InitializeFieldEffect(*stats, {});
    ASSERT_TRUE(first);
    Step(3);
    // Compared exactly: a single extra slice of the old move would show.
    EXPECT_EQ(first->transform().Position(), stoppedAt);
    // The old wave has left the list but not the scene, where it waits out its linger without the
    // visualization moving it.
    ASSERT_EQ(v.fieldEffects.size(), 1u);
    EXPECT_NE(v.fieldEffects[0].get(), first.get());
    EXPECT_GT(v.fieldEffects[0]->transform().Position().z, -4.0f);
    Step(20);
    EXPECT_FALSE(first);   // it went after its linger
    // The visualization goes half a second after the linger of its last wave.
    Platform::Ref<Platform::GameObject> visualization = v.object();
    v.RemoveFieldEffectNow();
    // The wait in seconds is turned into frames, with one more because the division is cut to a
    // whole number.
    Step(static_cast<int>((v.fieldEffectDestroyDelay + 0.5f) / SpellFrame) + 1);
    EXPECT_FALSE(visualization);
}

// ----- the propaganda sweep (no card creates it: driven directly) -----

TEST_F(SpellVisualsTest, APropagandaSweepWearsItsPlayersMaterialAndShowsItsAircraftFromTheStart) {
    const auto red = std::make_shared<Platform::Material>("Unlit/Color");
    const auto blue = std::make_shared<Platform::Material>("Unlit/Color");
    Platform::GameObject& root = eng.engine().CreateObject("Propaganda");
    PropagandaVisualization& v = root.Add<PropagandaVisualization>();
    // The material is picked by the stats' playerId, which is 1 below and so means blue, not by
    // playerIndex, which is 0.
    v.fieldEffectMaterials = {red, blue};
    v.fieldEffectDestroyDelay = 0.25f;
    v.fieldEffectTemplate = [](Platform::GameObject& wave) {
        // Kept from starting by itself, so that finding it playing later proves that the
        // visualization started it.
        wave.Add<Platform::ParticleSystem>().playOnAwake = false;
        wave.Add<Platform::MeshRenderer>();
        // The children are fetched by index further down: leaflets 0, the plain mesh 1, the
        // aircraft 2. Keep this order when adding one.
        Platform::GameObject& leaflets = wave.AddChild("Leaflets");
        leaflets.Add<Platform::ParticleSystem>();
        leaflets.Add<Platform::MeshRenderer>();
        leaflets.Add<ParticleDelayModifier>();
        wave.AddChild("Plain").Add<Platform::MeshRenderer>();   // no particles: left alone
        wave.AddChild("Aircraft").Add<Platform::ClipAnimation>().AddClip("Drop", 1.0f);
    };
    PropagandaCard card;
    card.moveVector = {1000, 0};
    v.propagandaCard = &card;
    auto stats = SpellStatsOf<PropagandaCardStat>(0);
    stats->playerId = 1;
    stats->moveDuration = 2000;
    stats->moveSpeed = 5000;
    v.InitializeFieldEffect(*stats, {0, 10000});
    ASSERT_EQ(v.fieldEffects.size(), 1u);
    Platform::GameObject& wave = *v.fieldEffects[0];
    // 2000 ms at 5 units a second is 10 units, half of it on either side of the cast point's x of
    // 0.
    EXPECT_FLOAT_EQ(v.startPos.x, -5.0f);
    EXPECT_FLOAT_EQ(v.endPos.x, 5.0f);
    EXPECT_FLOAT_EQ(v.moveDuration(), 2.0f);
    EXPECT_EQ(wave.Find<Platform::MeshRenderer>()->sharedMaterial(), blue);
    Platform::GameObject& leaflets = wave.transform().Child(0).object();
    EXPECT_EQ(leaflets.Find<Platform::MeshRenderer>()->sharedMaterial(), blue);
    // The delay modifier holds the leaflets back for the length of the move, 2000 ms or 2.0 s.
    EXPECT_FLOAT_EQ(leaflets.Find<Platform::ParticleSystem>()->startDelay, 2.0f);
    EXPECT_EQ(wave.transform().Child(1).object().Find<Platform::MeshRenderer>()->sharedMaterial(), nullptr);
    Platform::GameObject& aircraft = wave.transform().Child(2).object();
    // Unlike the strafing run, whose aircraft appears when the wave ends, this one is visible and
    // playing from the first moment.
    EXPECT_TRUE(aircraft.ActiveSelf());
    EXPECT_TRUE(aircraft.Find<Platform::ClipAnimation>()->IsPlaying("Drop"));
    EXPECT_TRUE(wave.Find<Platform::ParticleSystem>()->IsPlaying());

    Platform::Ref<Platform::GameObject> waveRef = wave;
    // The move takes 40 frames; one more covers the frame in which the finished wave is taken off
    // the list.
    Step(41);
    EXPECT_TRUE(v.fieldEffects.empty());
    EXPECT_NEAR(waveRef->transform().Position().x, 5.0f, 1e-5f);
    // The delay of 0.25 s is five frames, and the sixth leaves room for rounding.
    Step(6);
    EXPECT_FALSE(waveRef);
}

// ----- the carpet -----

TEST_F(SpellVisualsTest, ACarpetShakesTheCamerasEveryHalfSecondAndItsSoundStartsHalfASecondIn) {
    auto& v = Make<CarpetBombVisualization>(factory->carpetBombVisualizer);
    // In order: duration, speed and magnitude, passed on to the cameras as they are.
    v.rollingCameraShake = {0.5f, 7.0f, 0.2f};
    CarpetBombCardStat stats;
    stats.playerIndex = 1;
    stats.moveVector = {0, -1000};
    stats.moveSpeed = 4000;
    v.InitializeFieldEffect(stats, {0, 30000});
    ASSERT_TRUE(v.fieldEffect);
    EXPECT_LT(SpellAngleOff(SpellYawDegrees(v.fieldEffect->transform()), 180), 0.01f);
    // The source is hung on the carpet, so its sound travels with the explosions instead of
    // staying at the cast point.
    EXPECT_EQ(v.fieldEffectAudioSource->transform().parent(), &v.fieldEffect->transform());
    EXPECT_FALSE(v.fieldEffectAudioSource->IsPlaying());
    Step(9);   // 0.45 s
    EXPECT_TRUE(camera->shakes.empty());
    EXPECT_FALSE(v.fieldEffectAudioSource->IsPlaying());
    Step(2);   // 0.5 s have run down (within a frame's rounding)
    ASSERT_EQ(camera->shakes.size(), 1u);
    EXPECT_FLOAT_EQ(camera->shakes[0].duration, 0.5f);
    EXPECT_FLOAT_EQ(camera->shakes[0].speed, 7.0f);
    EXPECT_FLOAT_EQ(camera->shakes[0].magnitude, 0.2f);
    EXPECT_TRUE(v.fieldEffectAudioSource->IsPlaying());
    Step(11);   // 1.1 s
    EXPECT_EQ(camera->shakes.size(), 2u);
    // 4 engine units a second toward the lower end, whatever the match speed.
    EXPECT_NEAR(v.fieldEffect->transform().Position().z, 30.0f - 4.0f * 22 * SpellFrame, 1e-3f);

    Platform::Ref<Platform::GameObject> carpet = v.fieldEffect;
    // The carpet and its visualization are watched separately, as the first stays behind for a
    // while after the second is gone.
    Platform::Ref<Platform::GameObject> visualization = v.object();
    v.RemoveFieldEffectNow();
    Step(1);
    EXPECT_FALSE(visualization);
    EXPECT_TRUE(carpet);
    Step(20);
    EXPECT_FALSE(carpet);
}

TEST_F(SpellVisualsTest, ACarpetRemovesItselfInTheFrameAfterTheBattlesInterfaceIsPutAway) {
    Platform::GameObject& master = eng.engine().CreateObject("GameMaster");
    PlayerModelCoordinator& pmc = master.Add<PlayerModelCoordinator>();
    master.Add<GameMaster>(pmc, true);
    Platform::GameObject& ui = eng.engine().CreateObject("GameplayUI");
    HeadlessGameplayUI& gameplay = ui.Add<HeadlessGameplayUI>();
    Platform::GameObject& inGame = ui.AddChild("InGame");
    gameplay.inGameDisabler = inGame;
    // This completes the chain from the game master through its player model coordinator to the
    // interface. The test before this one has no such chain and its carpet keeps rolling, so a
    // missing interface does not count as one put away.
    pmc.gameplayUI = gameplay;

    auto& v = Make<CarpetBombVisualization>(factory->carpetBombVisualizer);
    CarpetBombCardStat stats;
    stats.moveVector = {0, 1000};
    stats.moveSpeed = 1000;
    v.InitializeFieldEffect(stats, {});
    Platform::Ref<Platform::GameObject> visualization = v.object();
    Platform::Ref<Platform::GameObject> carpet = v.fieldEffect;
    Step(3);
    // While the interface is active the carpet runs on, so the removal below can be put down to
    // the switch alone.
    EXPECT_TRUE(visualization);
    // RemoveFieldEffectNow is not called in this test: the visualization notices the inactive
    // object by itself in its next frame and then removes itself, leaving the carpet to linger as
    // after an ordinary removal.
    inGame.SetActive(false);   // the end screen
    Step(1);
    EXPECT_FALSE(visualization);
    EXPECT_TRUE(carpet);   // it lingers
    Step(20);
    EXPECT_FALSE(carpet);
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game::Visuals
