// The kingdom battlefield on the headless engine: the loader's choice of scene, its loading
// display and its unload; the castles' and towers' damage levels, debris, deaths and flashes; the
// minimap's blocks; and a trainer battle whose castles, towers and destructibles bind to the
// kingdom scene's objects.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "battle/base/game_constants.h"
#include "battle/simulation/game_simulation_context.h"
#include "battle/simulation/tests/support/battle_setup_support.h"
#include "battle/units/tests/support/inert_components.h"
#include "battle/units/unit.h"
#include "coordinators/game/tests/support/local_battle_fixture.h"
#include "platform/backends/headless/headless_engine.h"
#include "platform/physics/physics.h"
#include "platform/render/material.h"
#include "platform/render/particles.h"
#include "presentation/main_menu.h"
#include "visuals/battle_visuals.h"
#include "visuals/destruction/destructible_object.h"
#include "visuals/destruction/physics_debris.h"
#include "visuals/health/camera_health_bars.h"
#include "visuals/kingdom/destructible_unit_visualizers.h"
#include "visuals/kingdom/kingdom_asset_tracker.h"
#include "visuals/kingdom/kingdom_building_visualizers.h"
#include "visuals/kingdom/kingdom_loader.h"
#include "visuals/kingdom/kingdom_minimap.h"
#include "visuals/kingdom/kingdom_scenes.h"
#include "visuals/kingdom/kingdom_tower_collapse.h"
#include "visuals/kingdom/kingdom_unit_visualizers.h"
#include "visuals/tests/support/loose_unit.h"
#include "visuals/units/resource_loading_unit_visualizer_factory.h"
#include "visuals/units/unit_visualizer_factory.h"

namespace Quarrystone::Drovn::Game::Visuals {
namespace {

namespace SDD = SharedDataDefinitions;
using Platform::GameObject;

// The loading display as the loader drives it: every fraction shown and every gate call, with the
// unscaled time it came at.
class TimedLoadingUI final : public LoadingUI {
public:
    struct Shown {
        double at;
        float fraction;
    };
    void ShowInitialLoad(float) override {}
    void DisplayMyLoadingScreen() override {}
    void DisplayOpponent(const std::vector<SDD::PlayerProfile>&, int32_t) override {}
    // Fractions are kept in the order they were shown, so shown.front() is the start of the load
    // and shown.back() the last sign of it. The tests work out frame times from both.
    void ShowLoadPercent(float loadPercent) override { shown.push_back({engine().time().UnscaledNow(), loadPercent}); }
    void CloseUI() override {}
    // The time is noted when the routine is asked for, and the base class's routine is then handed
    // back, so the gates close just as they would without the recording.
    Platform::Routine GameGatesClosing() override {
        gatesClosing = engine().time().UnscaledNow();
        return LoadingUI::GameGatesClosing();
    }
    void EndGameGatesClosing() override {
        gatesEnded = engine().time().UnscaledNow();
        ++endCount;
        LoadingUI::EndGameGatesClosing();
    }

    std::vector<Shown> shown;
    // -1 stands for a gate call that has not come. The local battle tests compare gatesClosing
    // with it to show that the gates stayed out of the load.
    double gatesClosing = -1, gatesEnded = -1;
    int endCount = 0;

protected:
    // Registered under the base type, so code that looks up the LoadingUI instance gets this
    // recorder.
    void OnCreate() override { RegisterInstance<LoadingUI>(*this); }
};

// ----- the loader alone -----

class KingdomLoading : public ::testing::Test {
protected:
    // Each frame lasts 0.05 s, so the times in these tests are multiples of that. The loader and
    // the display live in scene 0, and the nine kingdoms take build indices 5 to 13, which is
    // where the 5 + kingdom sums below come from.
    KingdomLoading() : eng({.frameSeconds = 0.05f, .seed = 3}) {
        eng.scenes().Register(0, "Boot", [this](Platform::Scene& scene) {
            loader = scene.CreateRoot("KingdomLoader").Add<KingdomLoader>();
            loading = scene.CreateRoot("LoadingUI").Add<TimedLoadingUI>();
        });
        for (int32_t kingdom = 0; kingdom < 9; ++kingdom)
            eng.scenes().Register(5 + kingdom, "Kingdom" + std::to_string(kingdom), [this, kingdom](Platform::Scene& scene) {
                // The build index is noted while the scene is being built, so built shows which
                // kingdoms were loaded and also that no second one was.
                built.push_back(5 + kingdom);
                BuildKingdomScene(scene, kingdom, nullptr);
                // The tracker is looked up from the scene's first root, so BuildKingdomScene has
                // to keep it reachable from there.
                auto* tracker = scene.Root(0).Find<KingdomAssetTracker>();
                // This fog differs from the default (off, linear, density 0) in each field set
                // here. A test can therefore tell a scene's fog being applied from its being taken
                // back again.
                tracker->fog = true;
                tracker->fogMode = Platform::FogMode::Exponential;
                tracker->fogDensity = 0.25f;
            });
        eng.Boot(0);
        eng.Step();
    }
    Platform::Engine& engine() { return eng.engine(); }
    // The search starts at line number before, so a message logged by an earlier case of the same
    // test does not count. With before equal to the number of lines the answer is false.
    bool LoggedSince(size_t before, std::string_view fragment) const {
        const auto& lines = eng.logs().Lines();
        for (size_t i = before; i < lines.size(); ++i)
            if (lines[i].text.find(fragment) != std::string::npos) return true;
        return false;
    }

    // Starts a load for two profiles of these tiers and kingdoms; counts the callbacks.
    void Load(int32_t tier0, int32_t kingdom0, int32_t tier1, int32_t kingdom1) {
        // emplace makes a new profile in place of the last one, so nothing but the tier and
        // kingdom given here differs from a default profile, even when a test loads several times.
        context.playerProfiles[0].emplace();
        context.playerProfiles[0]->Tier = tier0;
        context.playerProfiles[0]->CurrentKingdom = kingdom0;
        context.playerProfiles[1].emplace();
        context.playerProfiles[1]->Tier = tier1;
        context.playerProfiles[1]->CurrentKingdom = kingdom1;
        // The time and the scene count are taken inside the callback, because a look after the
        // step could not show whether the kingdom scene was already in when the callback ran.
        loader->LoadKingdoms(context, [this] {
            ++calledBack;
            calledBackAt = engine().time().UnscaledNow();
            scenesAtCallback = engine().scenes().Count();
        });
    }

    Platform::HeadlessEngine eng;
    GameSimulationContext context;
    Platform::Ref<KingdomLoader> loader;
    Platform::Ref<TimedLoadingUI> loading;
    std::vector<int> built;
    // Load adds to this count and does not reset it. A test that loads more than once must set it
    // to 0 itself, or its StepUntil would end at once on the earlier callback.
    int calledBack = 0;
    double calledBackAt = -1;
    int scenesAtCallback = 0;
};

// The expected index is 5 plus the chosen profile's kingdom. With tiers 2 and 5 the second profile
// wins, and its kingdom 6 gives 11; with tiers 4 and 4 the first profile's kingdom 3 gives 8. The
// last three rows give kingdoms outside 0 to 8, among them -5, whose sum would be the boot scene's
// own index 0.
TEST_F(KingdomLoading, TheHigherTierChoosesTheKingdomTheFirstProfileOnATieAndOnlyKingdomScenesLoad) {
    const struct {
        const char* what;
        int32_t tier0, kingdom0, tier1, kingdom1;
        int expectedIndex;   // -1: nothing loaded
    } cases[] = {
        {"tie: the first profile's kingdom 3, index 8", 4, 3, 4, 6, 8},
        {"the second profile's higher tier", 2, 3, 5, 6, 11},
        {"kingdom 0 is index 5", 7, 0, 1, 8, 5},
        {"a kingdom number past the kingdoms", 3, 9, 1, 0, -1},
        {"a negative kingdom number (the boot scene at 5 - 5)", 3, -5, 1, 0, -1},
        {"a huge kingdom number", 3, 2147483600, 1, 0, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        built.clear();
        calledBack = 0;
        // A new loader for each case, so that kingdomsLoaded and firstKingdomScene below can come
        // from this case's load alone. It takes the place of the boot scene's loader in the member
        // that Load and the unload use.
        loader = engine().CreateObject("Loader").Add<KingdomLoader>();
        eng.Step();
        const size_t logBefore = eng.logs().Lines().size();
        Load(c.tier0, c.kingdom0, c.tier1, c.kingdom1);
        ASSERT_TRUE(eng.StepUntil([this] { return calledBack > 0; }, 50));
        // A kingdom without a scene still gives one callback and counts as loaded, with
        // firstKingdomScene left null. Code that runs after the load must therefore check that
        // pointer and not rely on kingdomsLoaded.
        EXPECT_EQ(calledBack, 1);
        EXPECT_TRUE(loader->kingdomsLoaded);
        EXPECT_FALSE(loader->loadingKingdoms);
        if (c.expectedIndex < 0) {
            EXPECT_TRUE(built.empty());
            EXPECT_EQ(loader->firstKingdomScene, nullptr);
            EXPECT_TRUE(LoggedSince(logBefore, "KingdomLoader: no battlefield scene for kingdom")) << c.kingdom0;
        } else {
            // The whole list is compared, so the other profile's kingdom being loaded as well
            // would fail here too.
            EXPECT_EQ(built, std::vector<int>{c.expectedIndex});
            ASSERT_NE(loader->firstKingdomScene, nullptr);
            EXPECT_EQ(loader->firstKingdomScene->BuildIndex(), c.expectedIndex);
            // The scene's fog is in force.
            const Platform::FogSettings& fog = Platform::RenderWorld::Of(engine()).fog();
            EXPECT_TRUE(fog.enabled);
            EXPECT_EQ(fog.mode, Platform::FogMode::Exponential);
            EXPECT_FLOAT_EQ(fog.density, 0.25f);
            // Gone again, for the next case.
            const Platform::RoutineId unloading = loader->UnloadKingdoms();
            // The unload needs frames to finish. Waiting for the pointer to clear keeps this
            // case's scene from still being there when the next case starts its load.
            ASSERT_TRUE(eng.StepUntil([&] { return !loader->firstKingdomScene; }, 50));
            (void)unloading;
        }
    }
}

// Both tiers are 1, so the first profile's kingdom 3 is chosen, which is scene 8. Its load is set
// to 8 frames, or 0.4 s, long enough for several fractions to be shown on the way.
TEST_F(KingdomLoading, TheDisplayRisesWithTheLoadAndALocalBattleClosesItAFrameAfterTheSceneIsIn) {
    eng.scenes().SetLoadFrames(8, 8);
    Load(1, 3, 1, 0);
    const double start = engine().time().UnscaledNow();
    ASSERT_TRUE(eng.StepUntil([this] { return calledBack > 0; }, 50));
    ASSERT_FALSE(loading->shown.empty());
    // Starting at 0.5 makes the first comparison check the lower bound as well. A fraction may
    // repeat from one frame to the next, but it may not fall.
    float last = 0.5f;
    for (const auto& shown : loading->shown) {
        EXPECT_GE(shown.fraction, last);
        EXPECT_LE(shown.fraction, 0.75f);
        last = shown.fraction;
    }
    EXPECT_FLOAT_EQ(loading->shown.front().fraction, 0.5f);
    // The last fraction has to be past 0.6, which shows that the display moved with the load. It
    // need not reach 0.75, as the load may finish between two updates.
    EXPECT_GT(loading->shown.back().fraction, 0.6f);
    // No gates: the display closes at once, a frame after the scene came in, and the callback
    // follows in the same frame.
    EXPECT_EQ(loading->gatesClosing, -1);
    EXPECT_EQ(loading->endCount, 1);
    // An exact comparison works here because both times are readings of the same clock within one
    // frame.
    EXPECT_DOUBLE_EQ(loading->gatesEnded, calledBackAt);
    // The last fraction comes one frame before the scene is built, hence the added 0.05. The
    // callback follows one frame after that, so it lies 0.1 s after the last fraction.
    const double loadedAt = loading->shown.back().at + 0.05;   // the frame the scene was built in
    EXPECT_NEAR(calledBackAt - loadedAt, 0.05, 1e-6);
    // About ten frames pass in all, roughly half a second. A display held to a minimum time, as in
    // a relay battle, would go far past this limit.
    EXPECT_LT(calledBackAt - start, 1.0);
    // The boot scene and the kingdom scene: the kingdom is in before the battle is told to go on.
    EXPECT_EQ(scenesAtCallback, 2);
}

// The load takes 10 frames and the unload is asked for after 2, so the request arrives while there
// is no scene to unload yet. It has to wait for the load and its callback and only then take the
// scene away.
TEST_F(KingdomLoading, LeavingMidLoadWaitsForTheLoadThenUnloadsAndRestoresTheDefaultFog) {
    eng.scenes().SetLoadFrames(8, 10);
    Load(1, 3, 1, 0);
    eng.Step(2);
    const Platform::RoutineId unloading = loader->UnloadKingdoms();
    bool unloadDoneBeforeCallback = false;
    // The order has to be checked on each step, since afterwards the scene is gone either way.
    // firstKingdomScene is also null before the load is done, so the end condition needs
    // calledBack > 0 as well; without it the loop would stop on the first step.
    ASSERT_TRUE(eng.StepUntil([&] {
        if (!loader->firstKingdomScene && loader->kingdomsLoaded && calledBack == 0) unloadDoneBeforeCallback = true;
        return calledBack > 0 && !loader->firstKingdomScene;
    }, 60));
    (void)unloading;
    EXPECT_FALSE(unloadDoneBeforeCallback);
    EXPECT_EQ(engine().scenes().Find(8), nullptr);
    const Platform::FogSettings& fog = Platform::RenderWorld::Of(engine()).fog();
    // The kingdom's fog was exponential with density 0.25, so these values show that the fog was
    // reset as a whole and not just switched off.
    EXPECT_FALSE(fog.enabled);
    EXPECT_EQ(fog.mode, Platform::FogMode::Linear);
    EXPECT_EQ(fog.color, glm::vec4(1, 1, 1, 1));
    EXPECT_EQ(fog.density, 0.0f);
    EXPECT_EQ(fog.startDistance, 0.0f);
    EXPECT_EQ(fog.endDistance, 1000.0f);
}

// The fog here is set by the test and not by a kingdom. 77 is neither the default end distance of
// 1000 nor a kingdom's value, so a reset by the unload would show. The three steps give such a
// reset time to happen.
TEST_F(KingdomLoading, UnloadingWhatWasNeverLoadedLeavesTheFogAlone) {
    Platform::FogSettings& fog = Platform::RenderWorld::Of(engine()).fog();
    fog.enabled = true;
    fog.endDistance = 77;
    loader->UnloadKingdoms();
    eng.Step(3);
    EXPECT_TRUE(fog.enabled);
    EXPECT_EQ(fog.endDistance, 77.0f);
    EXPECT_EQ(engine().scenes().Count(), 1);
}

// ----- the buildings alone -----

class Buildings : public ::testing::Test {
protected:
    Buildings() : eng({.frameSeconds = 0.05f, .seed = 5}) {
        Platform::PhysicsWorld::Of(engine()).groundHeight.reset();
        // The boot scene is empty, so the objects in these tests are the ones each test makes for
        // itself.
        eng.scenes().Register(0, "Boot", [](Platform::Scene&) {});
        eng.Boot(0);
    }
    Platform::Engine& engine() { return eng.engine(); }

    // A tower with levels of these thresholds, each level one renderer of its own.
    KingdomTowerVisualizer& Tower(std::vector<float> thresholds) {
        // The level thresholds serve as health thresholds too: DisplayDamage picks a level by
        // comparing the health with them. The tower is returned before Initialize, so that a test
        // can first add its debris, generators, colliders and flash meshes.
        GameObject& o = engine().CreateObject("Tower");
        std::vector<Platform::LodGroup::Level> levels;
        for (size_t i = 0; i < thresholds.size(); ++i) {
            GameObject& level = o.AddChild("Level" + std::to_string(i));
            levels.push_back({thresholds[i], {Platform::Ref<Platform::Renderer>(level.Add<Platform::MeshRenderer>())}});
        }
        auto& group = o.Add<Platform::LodGroup>();
        group.SetLevels(levels);
        auto& tower = o.Add<KingdomTowerVisualizer>();
        tower.lodGroup = group;
        return tower;
    }
    static Platform::Prefab Effect(const char* name) {
        // The prefab keeps the bare pointer, so the name must outlive it; the string literals
        // passed in these tests do. The root takes that name, which lets Children count how often
        // an effect was started.
        return [name](GameObject& root) {
            root.SetName(name);
            root.Add<Platform::ParticleSystem>().duration = 1.0f;
        };
    }
    static int Children(GameObject& o, const std::string& name) {
        int n = 0;
        // Each comparison adds 0 or 1. Direct children alone are looked at, so an effect placed
        // deeper in the object would not be counted.
        for (size_t i = 0; i < o.transform().ChildCount(); ++i) n += o.transform().Child(i).object().name() == name;
        return n;
    }

    Platform::HeadlessEngine eng;
};

// With thresholds 0.7, 0.4 and 0.1, a health of 0.55 lies below 0.7 alone and gives level 1, and
// 0.39 lies below two and gives level 2. A health of 0.05 lies below all three, but the last one
// is not counted, so the result stays 2, a valid index. A health equal to a threshold is not below
// it, so 0.7 gives 0.
TEST_F(Buildings, TheLevelCountsTheThresholdsAboveTheHealthAndNeverReadsTheLast) {
    const std::vector<Platform::LodGroup::Level> levels{{0.7f, {}}, {0.4f, {}}, {0.1f, {}}};
    const struct {
        float health;
        int level;
    } cases[] = {{1.0f, 0}, {0.8f, 0}, {0.7f, 0}, {0.55f, 1}, {0.4f, 1}, {0.39f, 2}, {0.05f, 2}, {0.0f, 2}};
    for (const auto& c : cases) EXPECT_EQ(KingdomBuildingVisualizer::LevelOf(levels, c.health), c.level) << c.health;
    // Without levels the answer is 0 and not -1.
    EXPECT_EQ(KingdomBuildingVisualizer::LevelOf({}, 0.0f), 0);
}

TEST_F(Buildings, HealingEndsTheDamageEffectRearmsTheGeneratorsAndEnablesTheColliders) {
    KingdomTowerVisualizer& tower = Tower({0.7f, 0.4f, 0.1f});
    GameObject& o = tower.object();
    // The templates are indexed by damage level. The null at 0 leaves the intact tower without an
    // effect, and the others have different names so that a test can see which level's effect was
    // started.
    tower.damageEffectTemplates = {nullptr, Effect("Smoke1"), Effect("Fire2")};
    GameObject& generatorObject = o.AddChild("Generator");
    auto& generator = generatorObject.Add<PhysicsDebrisGenerator>();
    // One generator lies above the level the tower is healed to and the other exactly at it, so
    // the two together show where the re-arming stops.
    generator.activationDamageLevel = 2;
    GameObject& lowObject = o.AddChild("LowGenerator");
    auto& low = lowObject.Add<PhysicsDebrisGenerator>();
    low.activationDamageLevel = 1;
    GameObject& colliderObject = o.AddChild("Collider");
    auto& collider = colliderObject.Add<Platform::SphereCollider>();
    colliderObject.Add<LODCollider>().maxLod = 1;
    eng.Step();
    tower.Initialize(0);
    ASSERT_EQ(tower.lods.size(), 3u);

    // 0.3 lies below 0.7 and 0.4, so the tower goes from level 0 to 2 in one call. The effect
    // shown is that of the level reached; level 1's Smoke1 is passed over, as the count of it
    // further down shows.
    tower.DisplayDamage(0.3f);
    EXPECT_EQ(tower.currentDamageLevel, 2);
    EXPECT_EQ(tower.lodGroup->ForcedLevel(), 2);
    EXPECT_FALSE(collider.Enabled());
    ASSERT_TRUE(tower.damageEffect);
    EXPECT_EQ(tower.damageEffect->name(), "Fire2");
    generator.mustBeReset = true;   // as a generator that has fired
    low.mustBeReset = true;

    // 0.5 lies below 0.7 alone, which is level 1. This is the step that makes the tower better
    // instead of worse.
    tower.DisplayDamage(0.5f);   // healed to level 1
    EXPECT_EQ(tower.currentDamageLevel, 1);
    EXPECT_EQ(tower.lodGroup->ForcedLevel(), 1);
    EXPECT_FALSE(tower.damageEffect);          // the level 2 effect ends, no new one
    EXPECT_FALSE(generator.mustBeReset);       // activation level 2 > 1: armed again
    EXPECT_TRUE(low.mustBeReset);              // activation level 1: not
    EXPECT_TRUE(collider.Enabled());           // maxLod 1 >= 1
    // Level 1 does have a template, so its absence shows that healing into a level does not start
    // that level's effect.
    EXPECT_EQ(Children(o, "Smoke1"), 0);
    // The same level again does nothing.
    tower.DisplayDamage(0.45f);
    // 0.45 is still level 1. If DisplayDamage did not stop at an unchanged level, each small loss
    // of health could start the effect anew.
    EXPECT_EQ(Children(o, "Smoke1"), 0);
}

// Four thresholds make levels 0 to 3. Initialize turns both -1 and 7 into 3 and leaves 2 as it is.
// Left at 7, a piece would wait for a level this tower cannot reach.
TEST_F(Buildings, DebrisLevelsOutsideTheLevelsActAtTheLastLevel) {
    KingdomTowerVisualizer& tower = Tower({0.75f, 0.5f, 0.25f, 0.0f});
    std::vector<PhysicsDebris*> pieces;
    for (int level : {-1, 7, 2}) {
        GameObject& piece = tower.object().AddChild("Piece");
        piece.Add<Platform::Rigidbody>();
        auto& debris = piece.Add<PhysicsDebris>();
        debris.activationDamageLevel = level;
        pieces.push_back(&debris);
    }
    GameObject& generatorObject = tower.object().AddChild("Generator");
    auto& generator = generatorObject.Add<PhysicsDebrisGenerator>();
    generator.activationDamageLevel = 7;
    eng.Step();
    // The pieces and the generator are children of the tower before this call, since their levels
    // are compared with the tower's fitted ones right after it.
    tower.Initialize(1);
    EXPECT_EQ(pieces[0]->activationDamageLevel, 3);
    EXPECT_EQ(pieces[1]->activationDamageLevel, 3);
    EXPECT_EQ(pieces[2]->activationDamageLevel, 2);
    EXPECT_EQ(generator.activationDamageLevel, 3);
    // 0.3 lies below 0.75 and 0.5, so the level is 2. The piece set to 2 goes, while the one moved
    // from -1 to 3 has to stay.
    tower.DisplayDamage(0.3f);   // level 2
    EXPECT_FALSE(pieces[0]->activated());
    EXPECT_TRUE(pieces[2]->activated());
    // 0.1 lies below 0.75, 0.5 and 0.25, which makes level 3, the last. Both pieces that were
    // moved there now come loose together.
    tower.DisplayDamage(0.1f);   // level 3
    EXPECT_TRUE(pieces[0]->activated());
    EXPECT_TRUE(pieces[1]->activated());
}

TEST_F(Buildings, ATowersDestructionShowsOnceAndEachFlashHasItsOwnReset) {
    KingdomTowerVisualizer& tower = Tower({0.7f, 0.4f, 0.0f});
    tower.destructionEffectTemplate = Effect("Destruction");
    GameObject& flag = tower.object().AddChild("Flag");
    tower.disableOnDestroy.emplace_back(flag);
    auto& mesh = tower.object().AddChild("Flash").Add<Platform::MeshRenderer>();
    mesh.SetSharedMaterial(std::make_shared<Platform::Material>());
    tower.flashMeshes.emplace_back(mesh);
    eng.Step();
    tower.Initialize(0);
    // Set after Initialize because Initialize chooses a flash colour itself, as the test of the
    // factories further down shows, and would replace one given earlier.
    tower.flashColor = {1, 1, 0, 1};

    tower.DisplayDeath();
    // A tower can be told of its death twice, by its own unit and by its castle. The second call
    // must not add another effect, which the count of one below checks.
    tower.DisplayDeath();
    EXPECT_TRUE(tower.hasDied);
    EXPECT_EQ(Children(tower.object(), "Destruction"), 1);
    EXPECT_FALSE(flag.ActiveSelf());
    EXPECT_EQ(tower.lodGroup->ForcedLevel(), 2);
    EXPECT_EQ(tower.currentDamageLevel, 0);   // the death forces the model, not the level

    const auto flash = [&] { return mesh.material()->GetColor(Platform::MaterialProperty::FlashColor); };
    tower.FlashColor(1.0f);
    EXPECT_EQ(flash(), glm::vec4(1, 1, 0, 1));
    eng.Step(10);   // 0.5 s: a second flash
    tower.FlashColor(1.0f);
    // The first flash is due to end after about 1 s and the second, begun at 0.5 s, at about 1.5
    // s. At 1.05 s the colour is already black again, so the second flash did not cancel or put
    // off the first one's reset but is cut short by it.
    eng.Step(11);   // 1.05 s after the first: its reset has come
    EXPECT_EQ(flash(), glm::vec4(0, 0, 0, 1));
    // The shared material is left alone.
    EXPECT_FALSE(mesh.sharedMaterials().empty());
}

// The tower's highlight is its side's flash colour from the battle's unit visualizer factory,
// whichever of the two kinds the scene has, and black without one.
class FlashCoordinator final : public GameCoordinator {};

// The two sides get different colours so that a mix-up of the player index shows. The object for
// Kind::None has neither factory component, and the tower must then fall back to opaque black.
TEST_F(Buildings, ATowersFlashColourIsItsSidesFromEitherKindOfFactory) {
    const std::array<glm::vec4, 2> colours{glm::vec4{1, 0, 0, 1}, glm::vec4{0, 0.5f, 1, 1}};
    GameCoordinator& coordinator = engine().CreateObject("GameCoordinator").Add<FlashCoordinator>();
    enum class Kind { Plain, ResourceLoading, None };
    for (const Kind kind : {Kind::Plain, Kind::ResourceLoading, Kind::None}) {
        SCOPED_TRACE(static_cast<int>(kind));
        GameObject& factory = engine().CreateObject("UnitVisualizerFactory");
        if (kind == Kind::Plain) factory.Add<UnitVisualizerFactory>().towerFlashColor = colours;
        if (kind == Kind::ResourceLoading)
            factory.Add<ResourceLoadingUnitVisualizerFactory>(std::vector<std::string>{}, std::make_shared<UnitTemplateRegistry>())
                .towerFlashColor = colours;
        // The coordinator holds the factory's object and not a component, so the tower has to find
        // out for itself which of the two kinds is on it. Each round puts a new object here in
        // place of the last.
        coordinator.unitVisualizerFactory = factory;
        for (int32_t player : {0, 1}) {
            // A new tower for each player, as the colour is picked up in Initialize and would not
            // follow a later change of factory.
            KingdomTowerVisualizer& tower = Tower({0.5f, 0.0f});
            eng.Step();
            tower.Initialize(player);
            EXPECT_EQ(tower.flashColor, kind == Kind::None ? glm::vec4(0, 0, 0, 1) : colours[static_cast<size_t>(player)]) << player;
        }
    }
}

// ----- the minimap -----

class Minimap : public Buildings {
protected:
    KingdomMinimapVisualizer& Display() {
        GameObject& o = engine().CreateObject("Minimap");
        auto& minimap = o.Add<KingdomMinimapVisualizer>();
        GameObject& south = o.AddChild("South");
        minimap.southMeshFilter = south.Add<Platform::MeshFilter>();
        minimap.southMeshRenderer = south.Add<Platform::MeshRenderer>();
        GameObject& north = o.AddChild("North");
        minimap.northMeshFilter = north.Add<Platform::MeshFilter>();
        minimap.northMeshRenderer = north.Add<Platform::MeshRenderer>();
        // Each side gets a material object of its own, so that comparing pointers is enough to
        // tell which side a renderer was given.
        for (size_t side = 0; side < 2; ++side) minimap.teamMinimapMaterials[side] = std::make_shared<Platform::Material>();
        return minimap;
    }
    // The extent of building k's quad in a mesh: x min, x max, z min, z max.
    static glm::vec4 Extent(const Platform::Mesh& mesh, size_t k) {
        // The minima start very high and the maxima very low, so the first vertex replaces them
        // all. The results are packed as x min, x max, z min, z max, so e.y and e.w are maxima and
        // not the y and w of a point.
        glm::vec4 e{1e9f, -1e9f, 1e9f, -1e9f};
        // Each building owns four vertices in a row: 0 to 3 the castle, 4 to 7 the back tower and
        // 8 to 11 the front tower. For k = 2 the loop covers 8 to 11.
        for (size_t i = 4 * k; i < 4 * k + 4; ++i) {
            e.x = std::min(e.x, mesh.vertices[i].x);
            e.y = std::max(e.y, mesh.vertices[i].x);
            e.z = std::min(e.z, mesh.vertices[i].z);
            e.w = std::max(e.w, mesh.vertices[i].z);
        }
        return e;
    }
    static glm::vec2 URange(const Platform::Mesh& mesh, size_t k) {
        glm::vec2 r{1e9f, -1e9f};
        for (size_t i = 4 * k; i < 4 * k + 4; ++i) r = {std::min(r.x, mesh.uv[i].x), std::max(r.y, mesh.uv[i].x)};
        return r;
    }
};

// The castle's block runs from z -70 to -59.5, a depth of 10.5. At 0.5 each mesh covers 5.25 of
// it, the south mesh up from -70 and the north mesh down from -59.5, so the two meet at -64.75.
TEST_F(Minimap, TheSouthCastleAtHalfHealthFillsHalfItsBlockFromEachEdge) {
    KingdomMinimapVisualizer& minimap = Display();
    // Given before InitializeForKingdom, so this also shows that the first build uses a fraction
    // that was already set and does not reset it.
    minimap.SetHealthFraction(0, 0.5f);
    minimap.InitializeForKingdom(true);
    const Platform::Mesh& south = *minimap.southMeshFilter->mesh;
    const Platform::Mesh& north = *minimap.northMeshFilter->mesh;
    const glm::vec4 s = Extent(south, 0), n = Extent(north, 0);
    EXPECT_FLOAT_EQ(s.x, -10.5f);
    EXPECT_FLOAT_EQ(s.y, 10.5f);
    EXPECT_FLOAT_EQ(s.z, -70.0f);
    EXPECT_FLOAT_EQ(s.w, -64.75f);
    EXPECT_FLOAT_EQ(n.z, -64.75f);
    EXPECT_FLOAT_EQ(n.w, -59.5f);
    // The castle's blocks share one texture, half each, so the u range is half the health
    // fraction: 0.5 to 0.5 + 0.5 * 0.5 = 0.75 for the south mesh, and 0 to 0.25 for the north
    // mesh.
    EXPECT_EQ(URange(south, 0), glm::vec2(0.5f, 0.75f));
    EXPECT_EQ(URange(north, 0), glm::vec2(0.0f, 0.25f));
    // Three quads of two triangles each, all cut along the line between their first and third
    // vertices. The exact list is compared, so writing the same triangles in another order fails
    // as well.
    EXPECT_EQ(south.triangles, (std::vector<int>{0, 1, 2, 0, 2, 3, 4, 5, 6, 6, 7, 4, 8, 9, 10, 10, 11, 8}));
    EXPECT_TRUE(south.IsValid());
    // Without a coordinator: red south, blue north.
    EXPECT_EQ(minimap.southMeshRenderer->sharedMaterial(), minimap.teamMinimapMaterials[0]);
    EXPECT_EQ(minimap.northMeshRenderer->sharedMaterial(), minimap.teamMinimapMaterials[1]);
    // The towers' blocks are centred on the towers, 9 units square, with the defaults 0.2 and 0.5.
    const glm::vec4 back = Extent(south, 1);
    EXPECT_FLOAT_EQ(back.x, -13.5f);
    EXPECT_FLOAT_EQ(back.y, -4.5f);
    EXPECT_FLOAT_EQ(back.z, -45.5f);
    // The back tower's default fraction 0.2 fills 1.8 of its 9 units, from -45.5 to -43.7.
    EXPECT_FLOAT_EQ(back.w, -45.5f + 0.2f * 9);
    // A tower's u range is the fraction itself and not half of it: the front tower's default 0.5
    // gives 0 to 0.5.
    EXPECT_EQ(URange(south, 2), glm::vec2(0.0f, 0.5f));
}

TEST_F(Minimap, TheNorthCastleLiesOnTheFieldSideAndFractionsRebuildOnceOnTheNextFrame) {
    KingdomMinimapVisualizer& minimap = Display();
    minimap.InitializeForKingdom(false);
    eng.Step();
    // The pointer is taken once and read again after each later step, so a rebuild has to refill
    // this same mesh and not put a new one in the filter.
    const Platform::MeshPtr south = minimap.southMeshFilter->mesh;
    const glm::vec4 castle = Extent(*south, 0);
    EXPECT_FLOAT_EQ(castle.z, 59.5f);
    // The castle starts with a fraction of 0.1, so 1.05 of the 10.5 units are filled and the quad
    // ends at 60.55.
    EXPECT_FLOAT_EQ(castle.w, 59.5f + 0.1f * 10.5f);
    // The north kingdom's castle uses the texture's right half in its north mesh.
    EXPECT_EQ(URange(*minimap.northMeshFilter->mesh, 0), glm::vec2(0.5f, 0.55f));

    const struct {
        int32_t k;
        float fraction;
        float zMin, zMax;   // of the south mesh's quad after the frame
    } cases[] = {
        {1, 0.0f, 36.5f, 36.5f},   // the back tower flat: zero area
        {1, 1.0f, 36.5f, 45.5f},   // full
        {2, 1.0f, 15.5f, 24.5f},
    };
    for (const auto& c : cases) {
        minimap.SetHealthFraction(c.k, c.fraction);
        // Setting a fraction just raises this flag, and the next frame does the rebuild and lowers
        // it. Several buildings changing in one frame therefore share one rebuild.
        EXPECT_TRUE(minimap.updateMesh);
        eng.Step();
        EXPECT_FALSE(minimap.updateMesh);
        const glm::vec4 e = Extent(*south, static_cast<size_t>(c.k));
        EXPECT_FLOAT_EQ(e.z, c.zMin) << c.k << " " << c.fraction;
        EXPECT_FLOAT_EQ(e.w, c.zMax) << c.k << " " << c.fraction;
    }
    // The same value again: no rebuild; an index outside the buildings: ignored.
    minimap.SetHealthFraction(2, 1.0f);
    // Valid indices are 0 to 2, so 3 and -1 test both ends. They must leave the flag down, just as
    // the unchanged value above does.
    minimap.SetHealthFraction(3, 0.5f);
    minimap.SetHealthFraction(-1, 0.5f);
    EXPECT_FALSE(minimap.updateMesh);
    // Both meshes full at 1: the north mesh's block too.
    const glm::vec4 northFront = Extent(*minimap.northMeshFilter->mesh, 2);
    EXPECT_FLOAT_EQ(northFront.z, 15.5f);
    EXPECT_FLOAT_EQ(northFront.w, 24.5f);
}

// The aspect is width divided by height, so a view seven times taller than wide has 1/7.
TEST_F(Minimap, TheAspectControlGivesItsCameraASevenTimesTallerView) {
    GameObject& o = engine().CreateObject("MinimapCamera");
    auto& camera = o.Add<Platform::Camera>();
    o.Add<MinimapCameraAspectControl>();
    eng.Step();
    EXPECT_TRUE(camera.HasAspectOverride());
    EXPECT_FLOAT_EQ(camera.Aspect(), 1.0f / 7.0f);
}

// ----- a trainer battle on a kingdom -----

class KingdomBattle : public Testing::LocalBattleTest {
protected:
    KingdomBattle() {
        // The hook is stored here and runs when the battle scene is put together, at which point
        // the coordinator exists and can be given its loader. A derived class can still clear it
        // after this constructor, as KingdomRun does.
        addVisuals = [this](Platform::Scene& scene, GameCoordinator& coordinator,
                            std::vector<Platform::Ref<DrovnCameraControl>>& rigs) {
            BattleVisuals visuals = AddBattleVisuals(scene, coordinator);
            rigs.assign(visuals.cameras.begin(), visuals.cameras.end());
            // The castles, towers and destructibles drawn by the kingdom's visuals.
            WithKingdomUnitVisuals({})(*coordinator.unitVisualizerFactory);
            Platform::GameObject& loaderObject = scene.CreateRoot("KingdomLoader");
            KingdomLoaderTemplate()(loaderObject);
            coordinator.kingdomLoader = *loaderObject.Find<KingdomLoader>();
            display = scene.CreateRoot("LoadingUI").Add<TimedLoadingUI>();
        };
        // The builder is copied into each scene's lambda and carries the plain pointer to the
        // host's rules, so the rules have to stay alive for as long as a kingdom scene may still
        // be built.
        const auto builder = KingdomSceneBuilder(host.rules.get());
        for (int32_t kingdom = 0; kingdom < 9; ++kingdom)
            eng.scenes().Register(5 + kingdom, "Kingdom" + std::to_string(kingdom),
                                  [builder, kingdom](Platform::Scene& scene) { builder(scene, kingdom); });
    }

    template <class T>
    std::vector<T*> All() {
        // All loaded scenes are searched, as the kingdom's objects are in another scene than the
        // battle's. Each root adds at most one match, so two components of the same kind under one
        // root would count as one.
        std::vector<T*> found;
        for (int s = 0; s < engine().scenes().Count(); ++s) {
            Platform::Scene& scene = engine().scenes().At(s);
            for (size_t i = 0; i < scene.RootCount(); ++i)
                if (T* t = scene.Root(i).Find<T>()) found.push_back(t);
        }
        return found;
    }

    Platform::Ref<TimedLoadingUI> display;
};

// A unit whose life fraction the test sets.
class ScriptedLife final : public Testing::InertUnitLife {
public:
    // The fraction is in thousandths, so a full 1000 gives a life of 100000 and the two values
    // stay in step whatever the test sets.
    int64_t currentLife() const override { return fraction * 100; }
    int64_t currentLifeFraction() const override { return fraction; }
    int64_t fraction = 1000;
};

// With three levels the limits are a third and two thirds of 1000: 667 is still whole, 666 is
// level 1, 334 is level 1 and 333 is level 2.
TEST(DestructionLevels, ThreeLevelsShowByThirdsAndHealthAtZeroKeepsTheLastShown) {
    Platform::HeadlessEngine eng;
    eng.scenes().Register(0, "Battle", [](Platform::Scene&) {});
    eng.Boot(0);
    Platform::GameObject& root = eng.engine().Instantiate([](Platform::GameObject& o) { o.SetName("Wall"); });
    auto& visual = root.Add<Visuals::DestructionLevelsUnitVisualizer>();
    visual.teamRenderer = root.AddChild("Model").Add<Platform::MeshRenderer>();
    visual.teamRenderer->SetSharedMaterial(std::make_shared<Platform::Material>("Custom/Unit"));
    for (int i = 0; i < 3; ++i)
        visual.destructionLevels.emplace_back(root.AddChild("Level" + std::to_string(i)).Add<Platform::MeshRenderer>());

    Testing::LooseUnit loose;
    ScriptedLife life;
    loose.unit.unitLife = &life;
    loose.unit.Alive = true;
    visual.Init(loose.unit);
    // The broken levels start hidden, in the team renderer's own material.
    EXPECT_TRUE(visual.destructionLevels[0]->object().ActiveSelf());
    for (int i = 1; i < 3; ++i) {
        EXPECT_FALSE(visual.destructionLevels[i]->object().ActiveSelf());
        EXPECT_EQ(visual.destructionLevels[i]->sharedMaterial(), visual.teamRenderer->materials().front());
    }

    struct Case {
        int64_t life;
        int32_t level;
    };
    // The cases run on one visualizer and their order matters. A life of 0 or less keeps the level
    // shown before it: after 1 that is level 2, but after 700 has brought back level 0 it is level
    // 0.
    for (const Case c : {Case{1000, 0}, Case{667, 0}, Case{666, 1}, Case{334, 1}, Case{333, 2}, Case{1, 2}, Case{0, 2},
                         Case{-5, 2}, Case{700, 0}, Case{0, 0}}) {
        life.fraction = c.life;
        visual.HandleHealthChange();
        EXPECT_EQ(visual.currentDamageLevel, c.level) << c.life;
        // Exactly one level's model may be active at a time, so each change has to hide the old
        // one as well as show the new one.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(visual.destructionLevels[i]->object().ActiveSelf(), i == c.level) << c.life << " level " << i;
    }
    // Exactly at a threshold the more broken level shows.
    EXPECT_EQ(Visuals::DestructionLevelsUnitVisualizer::LevelFor(501, 2, 1), 0);
    // The arguments are the life fraction, the number of levels and the level shown now. With two
    // levels the limit is 500, which itself counts as broken. With a single level there is nothing
    // to change to, so even 999 gives 0.
    EXPECT_EQ(Visuals::DestructionLevelsUnitVisualizer::LevelFor(500, 2, 0), 1);
    EXPECT_EQ(Visuals::DestructionLevelsUnitVisualizer::LevelFor(999, 1, 0), 0);
}

TEST_F(KingdomBattle, CastlesTowersAndDestructiblesBindToTheKingdomScenesObjects) {
    // The fight has to be set up before StartTrainer, which then starts the battle; each trainer
    // test here keeps this order.
    TrainerGameCoordinator::SetupTrainerFight(engine(), Testing::BundledProfiles()[0], 0);
    ASSERT_TRUE(StartTrainer());
    TrainerGameCoordinator& coordinator = *trainer;
    // The bundled profiles' kingdom 0: scene 5, its tracker the coordinator's.
    ASSERT_NE(engine().scenes().Find(5), nullptr);
    auto* tracker = dynamic_cast<KingdomAssetTracker*>(coordinator.kingdomAssetTracker.get());
    ASSERT_NE(tracker, nullptr);
    // A trainer battle is local: the display is closed once and the gates are left out, as in the
    // loader's own test above.
    EXPECT_EQ(display->endCount, 1);
    EXPECT_EQ(display->gatesClosing, -1);
    EXPECT_TRUE(Platform::RenderWorld::Of(engine()).fog().enabled);

    const auto castles = All<KingdomCastleUnitVisualizer>();
    const auto towers = All<KingdomTowerUnitVisualizer>();
    ASSERT_EQ(castles.size(), 2u);
    ASSERT_EQ(towers.size(), 4u);
    for (KingdomCastleUnitVisualizer* castle : castles) {
        const int32_t player = castle->unit->playerIndex();
        EXPECT_EQ(castle->visualizer.get(), tracker->castles[static_cast<size_t>(player)].get());
        // The side comes from teamMaterialIndex and not from the player index, so which colour a
        // player has is the coordinator's choice.
        EXPECT_EQ(castle->TeamSide, TeamSide(coordinator.teamMaterialIndex[static_cast<size_t>(player)]));
    }
    for (KingdomTowerUnitVisualizer* tower : towers) {
        const int32_t player = tower->unit->playerIndex();
        // Front or back is decided by comparing positions exactly, so a tower unit has to stand
        // precisely at one of the constants. Whatever is not at a front position is expected among
        // the back towers.
        const bool front = tower->unit->Position == GameConstants::redFrontTowerPosition ||
                           tower->unit->Position == GameConstants::blueFrontTowerPosition;
        const auto& expected = front ? tracker->frontTowers : tracker->backTowers;
        EXPECT_EQ(tower->visualizer.get(), expected[static_cast<size_t>(player)].get());
        // Each tower's side decoration is its owner's side.
        KingdomTowerVisualizer& building = *tower->visualizer;
        EXPECT_EQ(building.blueTowerEffect->ActiveSelf(), tower->TeamSide == 1);
        EXPECT_EQ(building.redTowerEffect->ActiveSelf(), tower->TeamSide == 0);
    }
    // The side colour of each building's level models is its owner's.
    for (int player = 0; player < 2; ++player) {
        const int32_t side = TeamSide(coordinator.teamMaterialIndex[static_cast<size_t>(player)]);
        auto* team = tracker->castles[static_cast<size_t>(player)]->object().FindInChildren<KingdomTeamColorMesh>();
        ASSERT_NE(team, nullptr);
        auto* renderer = team->object().Find<Platform::MeshRenderer>();
        // The material objects themselves are compared, so a copy with the same colour would not
        // pass.
        EXPECT_EQ(renderer->sharedMaterial(), side == 0 ? team->redMaterials.front() : team->blueMaterials.front());
    }
    // The bundled kingdom's destructibles 1 and 2 are bound.
    const auto destructibles = All<DestructibleObjectUnitVisualizer>();
    ASSERT_EQ(destructibles.size(), 2u);
    for (DestructibleObjectUnitVisualizer* d : destructibles) {
        // Comparing with the tracker alone would also pass if both sides were null, hence the
        // check on the next line.
        EXPECT_EQ(d->visualizer.get(), tracker->DestructibleAt(d->objectId));
        EXPECT_NE(d->visualizer.get(), nullptr) << d->objectId;
    }

    // Every building's health bar this frame; player 1's castle's 8 up and 10 toward the middle.
    eng.Step();
    const auto& bars = CameraHealthBars::shared(engine());
    int castleBars = 0, towerBars = 0;
    // The entries in use end at healthBarCount, so the loop stops there and not at the end of the
    // storage.
    for (int i = 0; i < bars.healthBarCount; ++i) {
        const HealthBar& bar = bars.healthBars[static_cast<size_t>(i)];
        if (bar.type == HealthBarType::Castle) {
            ++castleBars;
            const glm::vec3 castleAt = Vector2FixedEngineExtensions::ToVector3(bar.unit->Position);
            // The z offset changes sign with the player because the castles face each other across
            // the field: 10 toward the middle is +10 for player 0 and -10 for player 1.
            const glm::vec3 offset = bar.unit->playerIndex() == 1 ? glm::vec3(0, 8, -10) : glm::vec3(0, 8, 10);
            EXPECT_NEAR(glm::length(bar.pt - (castleAt + offset)), 0.0f, 1e-4f);
        }
        towerBars += bar.type == HealthBarType::Tower;
    }
    EXPECT_EQ(castleBars, 2);
    EXPECT_EQ(towerBars, 4);
    // The minimaps heard every building's full health.
    for (size_t p = 0; p < 2; ++p)
        for (float f : tracker->minimaps[p]->healthFractions) EXPECT_FLOAT_EQ(f, 1.0f);
}

// The castle's death reaches its player's two towers. The back tower must then show its
// destruction, while the front tower, already destroyed, must stay at one effect.
TEST_F(KingdomBattle, ACastlesDeathShowsItsTowersDestroyedAndATowerDestroyedBeforeIsNotShownAgain) {
    TrainerGameCoordinator::SetupTrainerFight(engine(), Testing::BundledProfiles()[0], 0);
    ASSERT_TRUE(StartTrainer());
    auto* tracker = dynamic_cast<KingdomAssetTracker*>(trainer->kingdomAssetTracker.get());
    ASSERT_NE(tracker, nullptr);
    KingdomTowerVisualizer& front = *tracker->frontTowers[0];
    KingdomTowerVisualizer& back = *tracker->backTowers[0];
    const auto destructions = [](KingdomBuildingVisualizer& b) {
        int n = 0;
        for (size_t i = 0; i < b.transform().ChildCount(); ++i) n += b.transform().Child(i).object().name() == "DestructionEffect";
        return n;
    };
    // Called on the building itself and not through a unit, so the tower's unit has had no part in
    // this and what the castle finds is the building's own hasDied.
    front.DisplayDeath();   // destroyed before the castle
    ASSERT_EQ(destructions(front), 1);
    KingdomCastleUnitVisualizer* castle = nullptr;
    for (auto* c : All<KingdomCastleUnitVisualizer>())
        if (c->unit->playerIndex() == 0) castle = c;
    ASSERT_NE(castle, nullptr);
    castle->HandleDeath();
    EXPECT_EQ(destructions(front), 1);
    EXPECT_EQ(destructions(back), 1);
    EXPECT_TRUE(back.hasDied);
    // The castle's own effect sits under its death effect positioner.
    KingdomCastleVisualizer& building = *tracker->castles[0];
    int castleEffects = 0;
    // The effects are counted under the positioner and not under the castle, so one attached
    // directly to the building would not be found here.
    for (size_t i = 0; i < building.deathEffectPositioner->transform().ChildCount(); ++i)
        castleEffects += building.deathEffectPositioner->transform().Child(i).object().name() == "DestructionEffect";
    EXPECT_EQ(castleEffects, 1);
    // The other player's towers stand.
    EXPECT_FALSE(tracker->backTowers[1]->hasDied);
}

// The steps act on four towers in turn, and after each one all four are checked, so a clip started
// on the wrong tower shows up as well. Losing health, even down to 0, must not start the clip; a
// unit's death must.
TEST_F(KingdomBattle, ATowersDestroyClipPlaysAtItsSpeedOnceAtItsDeathAndNeverForALevelChange) {
    TrainerGameCoordinator::SetupTrainerFight(engine(), Testing::BundledProfiles()[0], 0);
    ASSERT_TRUE(StartTrainer());
    auto* tracker = dynamic_cast<KingdomAssetTracker*>(trainer->kingdomAssetTracker.get());
    ASSERT_NE(tracker, nullptr);
    // Player 0's front and back towers, then player 1's.
    const std::array<KingdomTowerVisualizer*, 4> towers{tracker->frontTowers[0].get(), tracker->backTowers[0].get(),
                                                        tracker->frontTowers[1].get(), tracker->backTowers[1].get()};
    // Finds the unit visualizer bound to a building, so that a test can bring about a death the
    // way the battle does. The shared interface lets castles and towers be handled alike, and null
    // means that nothing is bound.
    const auto unitOf = [&](KingdomBuildingVisualizer* building) -> IUnitVisualizer* {
        for (auto* c : All<KingdomCastleUnitVisualizer>())
            if (c->visualizer.get() == building) return c;
        for (auto* t : All<KingdomTowerUnitVisualizer>())
            if (t->visualizer.get() == building) return t;
        return nullptr;
    };
    for (KingdomTowerVisualizer* tower : towers) {
        ASSERT_TRUE(tower->anim) << tower->object().name();
        ASSERT_NE((*tower->anim)["Destroy"], nullptr);
        ASSERT_NE(unitOf(tower), nullptr);
    }
    IUnitVisualizer* castle0 = unitOf(tracker->castles[0].get());
    ASSERT_NE(castle0, nullptr);
    // A missing collapse component or shell counts as not shown. The shell is expected to be
    // visible exactly as long as the clip plays, hence the same expected value for both below.
    const auto shellShown = [](KingdomTowerVisualizer* tower) {
        const auto* collapse = tower->object().Find<KingdomTowerCollapse>();
        return collapse && collapse->shell && collapse->shell->Find<Platform::Renderer>()->Enabled();
    };
    double clipStarted = -1, clipEnded = -1;

    // Each step starts from the state the last one left, so they cannot be reordered. The four
    // flags follow the order of towers and say whose clip should be running one frame after the
    // step.
    const struct Step {
        const char* what;
        std::function<void()> act;
        std::array<bool, 4> playing;
    } steps[] = {
        {"player 1's front tower falls through every level",
         [&] {
             for (float health : {0.5f, 0.2f, 0.0f}) towers[2]->DisplayDamage(health);
         },
         {false, false, false, false}},
        {"and is healed", [&] { towers[2]->DisplayDamage(0.9f); }, {false, false, false, false}},
        {"player 0's front tower unit dies",
         [&] {
             unitOf(towers[0])->HandleDeath();
             clipStarted = engine().time().Now();
         },
         {true, false, false, false}},
        {"its clip runs out",
         [&] {
             // The limit of 400 frames makes a clip that does not end fail the checks below
             // instead of hanging the test.
             for (int frames = 0; frames < 400 && towers[0]->anim->IsPlaying("Destroy"); ++frames) eng.Step();
             clipEnded = engine().time().Now();
         },
         {false, false, false, false}},
        {"player 0's castle dies: its back tower falls, its front tower not again", [&] { castle0->HandleDeath(); },
         {false, true, false, false}},
        {"the back tower's death again, mid-clip", [&] { unitOf(towers[1])->HandleDeath(); }, {false, true, false, false}},
    };
    for (const Step& step : steps) {
        step.act();
        // The checks come after one full frame, so a clip begun in the step has had an update and
        // one that is over has been stopped.
        eng.Step();
        for (size_t i = 0; i < towers.size(); ++i) {
            EXPECT_EQ(towers[i]->anim->IsPlaying("Destroy"), step.playing[i]) << step.what << ", tower " << i;
            EXPECT_EQ(shellShown(towers[i]), step.playing[i]) << step.what << ", tower " << i;
        }
    }
    // At the tower's animSpeed: a 1.2 s clip at 0.3 lasts 4 s.
    ASSERT_EQ(towers[0]->animSpeed, 0.3f);
    EXPECT_FLOAT_EQ((*towers[1]->anim)["Destroy"]->speed, 0.3f);
    // The 0.1 s of tolerance covers the end being noticed at a frame and not at the exact moment
    // the clip runs out.
    EXPECT_NEAR(clipEnded - clipStarted, KingdomSceneLook{}.towerCollapseSeconds / 0.3f, 0.1);
    // The back tower's second death kept its clip's time running.
    EXPECT_GT((*towers[1]->anim)["Destroy"]->time, 0.0f);
}

TEST_F(KingdomBattle, ATowerAtAnUnknownPlaceAndAnUnknownObjectIdStayUnboundAndSayWhy) {
    TrainerGameCoordinator::SetupTrainerFight(engine(), Testing::BundledProfiles()[0], 0);
    ASSERT_TRUE(StartTrainer());
    GameSimulationContext& context = *trainer->gameSimulationContext;
    Unit& castleUnit = *context.battlefield.castleUnits[0];   // not at a tower's place
    auto& stray = engine().CreateObject("StrayTower").Add<KingdomTowerUnitVisualizer>();
    // The castle's unit stands where no tower belongs, so the search for a building fails. The
    // visualizer is left unbound and the reason is logged.
    stray.Init(castleUnit);
    EXPECT_FALSE(stray.visualizer);
    EXPECT_TRUE(eng.logs().Contains("Tower visualizer created in unknown position, everything is bad!"));
    // The battle can still report health and death to an unbound visualizer, so these calls have
    // to pass without a building, and the target offset falls back to zero.
    stray.HandleHealthChange();
    stray.HandleDeath();
    EXPECT_EQ(stray.GetProjectileTargetOffset(), glm::vec3(0.0f));

    auto& loose = engine().CreateObject("LooseRock").Add<DestructibleObjectUnitVisualizer>();
    loose.Init(castleUnit);
    loose.EstablishExistingVisualizerConnection(99);
    EXPECT_FALSE(loose.visualizer);
    EXPECT_TRUE(eng.logs().Contains("DestructibleObjectUnitVisualizer: the battlefield has no destructible object 99"));
    loose.HandleHealthChange();
    loose.HandleDeath();
    EXPECT_FLOAT_EQ(loose.unitMilliManaCost(), -1.0f);

    // Attack stats of another kind than the multiple attacks' give no attack effects.
    GameObject& spare = engine().CreateObject("SpareCastle");
    auto& castle = spare.Add<KingdomCastleVisualizer>();
    // With a template in place, the empty list below can only be due to the kind of attack stats
    // and not to there being nothing to create.
    castle.attackEffectTemplate = [](GameObject& root) { root.Add<Platform::ParticleSystem>(); };
    ASSERT_FALSE(context.battlefield.destructibleObjects.empty());
    castle.SetupAttackEffects(*context.battlefield.destructibleObjects[0]);
    EXPECT_TRUE(castle.attackEffects.empty());
    // Index 0 lies outside the empty list and the target is null. The call has to return without
    // making a child.
    castle.DisplayAttack(0, nullptr);
    EXPECT_EQ(spare.transform().ChildCount(), 0u);
}

TEST_F(KingdomBattle, TowerAttackEffectsStopWhenTheirTargetLeavesRangeAndTheBuildingsShowTheirDamage) {
    TrainerGameCoordinator::SetupTrainerFight(engine(), Testing::BundledProfiles()[0], 0);
    ASSERT_TRUE(StartTrainer());
    TrainerGameCoordinator& coordinator = *trainer;
    GameSimulationContext& context = *coordinator.gameSimulationContext;
    const auto towers = All<KingdomTowerUnitVisualizer>();
    int started = 0, stoppedEarly = 0;
    // One flat table with four slots per tower: effect 1 of tower 2 is at 2 * 4 + 1 = 9. It holds
    // the state from the previous callback, so starts and stops can be seen as changes.
    std::vector<bool> wasPlaying(towers.size() * 4, false);
    // Far enough back for the first callback to send a unit at once, since 0 - (-100) is already
    // past 30.
    int32_t lastSent = -100;
    bool anyLevel = false;
    RunToEnd(coordinator, 9000, [&](int64_t) {
        const int32_t turn = context.simulationManager->LockStepTurnID();
        if (turn - lastSent >= 30) {
            // The number goes round 0 to 3 as the battle goes on: turn 30 gives 1, turn 95 gives 3
            // and turn 120 gives 0 again.
            coordinator.playerCommandForwarder->PlayerActionSpawnUnit(turn / 30 % 4);
            lastSent = turn;
        }
        for (size_t t = 0; t < towers.size(); ++t) {
            KingdomTowerVisualizer* building = towers[t]->visualizer.get();
            if (!building) continue;
            anyLevel = anyLevel || building->currentDamageLevel > 0;
            // The second limit keeps the index within the tower's four slots, so a fifth effect
            // would be left out and not counted in the next tower's place.
            for (size_t i = 0; i < building->attackEffects.size() && i < 4; ++i) {
                Platform::ParticleSystem* effect = building->attackEffects[i].get();
                const bool playing = effect && effect->IsPlaying();
                if (playing && !wasPlaying[t * 4 + i]) ++started;
                // A tower that has died is left out, as its effects may stop for that reason. What
                // is counted is an effect ending while the tower itself still stands.
                if (!playing && wasPlaying[t * 4 + i] && towers[t]->unit->Alive) ++stoppedEarly;
                // Stored after both comparisons, which need the earlier value; stored before them,
                // no change would be seen.
                wasPlaying[t * 4 + i] = playing;
            }
        }
    });
    EXPECT_GT(started, 0);
    EXPECT_GT(stoppedEarly, 0);   // their targets died or walked off
    EXPECT_TRUE(anyLevel);
}

// Presentation never feeds the simulation: the same trainer battle on its kingdom (the loader, the
// scene, the buildings' visuals) and without any hashes the same at every turn.
class KingdomRun final : public KingdomBattle {
public:
    // The base constructor has already set the hook by now, so the bare run takes it away again.
    // The kingdom scenes stay registered, but no loader is added to the battle to load one.
    explicit KingdomRun(bool onKingdom) {
        if (!onKingdom) addVisuals = {};
    }
    // gtest leaves TestBody pure virtual, so it needs a body before the test below can create this
    // class directly. Objects made that way are not run by gtest, so SetUp and TearDown are not
    // called for them.
    void TestBody() override {}
    // The battle was fought on a loaded kingdom scene.
    bool OnKingdom() const { return trainer && dynamic_cast<KingdomAssetTracker*>(trainer->kingdomAssetTracker.get()); }

    std::map<int32_t, uint64_t> Play(SDD::WinningPlayer& winner) {
        std::map<int32_t, uint64_t> hashByTurn;
        TrainerGameCoordinator::SetupTrainerFight(engine(), Testing::BundledProfiles()[0], 0);
        // A battle that does not start gives an empty map, which the size check in the test
        // catches before two empty maps could pass as equal.
        if (!StartTrainer()) return hashByTurn;
        TrainerGameCoordinator& coordinator = *trainer;
        GameSimulationContext& context = *coordinator.gameSimulationContext;
        int32_t lastSent = -100;
        RunToEnd(coordinator, 30000, [&](int64_t) {
            const int32_t turn = context.simulationManager->LockStepTurnID();
            // Should the callback come more than once in a turn, the later hash replaces the
            // earlier, so both runs keep the last one of each turn.
            hashByTurn[turn] = context.lockstepSimulation->frameHashValue();
            if (turn - lastSent >= 40) {
                // The command depends on the turn alone and not on time or on the visuals, so both
                // runs send the same units at the same turns. Otherwise their hashes would differ
                // for that reason.
                coordinator.playerCommandForwarder->PlayerActionSpawnUnit(turn / 40 % 4);
                lastSent = turn;
            }
        });
        EXPECT_TRUE(context.score.gameComplete);
        winner = context.score.winner;
        return hashByTurn;
    }
};

TEST(KingdomFrameHash, ATrainerBattleOnItsKingdomHashesAsOneWithout) {
    SDD::WinningPlayer bareWinner{}, kingdomWinner{};
    KingdomRun bare(false);
    const auto without = bare.Play(bareWinner);
    KingdomRun drawn(true);
    const auto with = drawn.Play(kingdomWinner);
    // These two checks give the comparison its meaning: if the second run had not been on a
    // kingdom, the hashes would agree without showing anything.
    EXPECT_FALSE(bare.OnKingdom());
    EXPECT_TRUE(drawn.OnKingdom());
    ASSERT_GT(without.size(), 100u);
    // Comparing the maps checks the turns as well as the hashes, so a battle that ended earlier or
    // skipped a turn fails here too.
    EXPECT_EQ(with, without);
    EXPECT_EQ(kingdomWinner, bareWinner);
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game::Visuals
