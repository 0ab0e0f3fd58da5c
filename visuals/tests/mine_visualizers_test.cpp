// The landmine and the barbed wire on the headless engine, bound to loose units in a trainer's
// sides (player 0 the viewer on side 1, player 1 the opponent on side 0): who sees a mine when,
// its dissolve and shadow, its layers in offline mode, the triggered mine's warning and its
// endings; the wire's random size and turn and its rise after the delay.

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <memory>
#include <string>
#include <vector>

#include "app/game_master.h"
#include "app/player_model_coordinator.h"
#include "battle/simulation/game_simulation_context.h"
#include "coordinators/game/game_coordinator.h"
#include "platform/backends/headless/headless_engine.h"
#include "visuals/audio_manager.h"
#include "visuals/audio_template.h"
#include "visuals/kingdom/kingdom_scenes.h"
#include "visuals/tests/support/loose_unit.h"
#include "visuals/units/mines/barbed_wire_unit_visualizer.h"
#include "visuals/units/mines/landmine_unit_visualizer.h"
#include "visuals/units/mines/mine_templates.h"
#include "visuals/units/unit_visualizer_templates.h"

namespace Quarrystone::Drovn::Game {
namespace {


constexpr float MineFrame = 1.0f / 60.0f;
constexpr int32_t MineViewer = 0, MineOpponent = 1;

class MineCoordinator final : public GameCoordinator {};

class MineTest : public ::testing::Test {
protected:
    MineTest() {
        eng.scenes().Register(0, "Battle", [](Platform::Scene& scene) {
            Visuals::AudioManagerTemplate()(scene.CreateRoot("AudioManager"));
        });
        eng.Boot(0);
        coordinator = eng.engine().CreateObject("GameCoordinator").Add<MineCoordinator>();
        coordinator->gameSimulationContext = std::make_unique<GameSimulationContext>();
        coordinator->teamMaterialIndex = {1, 0};   // a trainer's: the local player 0 on side 1
        eng.Step();
    }
    void GoOffline() {
        Platform::GameObject& master = eng.engine().CreateObject("GameMaster");
        master.Add<GameMaster>(master.Add<PlayerModelCoordinator>(), true);
    }
    template <class V = LandmineUnitVisualizer>
    V& Make(int32_t player, int32_t unitId = LandmineUnitId) {
        units.push_back(std::make_unique<Testing::LooseUnit>(player, Lockstep::Math::Vector2Fixed{2000, -5000}, 500));
        Testing::LooseUnit& loose = *units.back();
        loose.unit.unitStatsModifier->unitStats->unitId = unitId;
        loose.unit.Alive = true;
        V& visual = *eng.engine().Instantiate(UnitVisualizerTemplate(unitId)).Find<V>();
        visual.Init(loose.unit);
        loose.unit.unitVisualizer = &visual;
        return visual;
    }
    void Seconds(float s) { eng.Step(static_cast<int>(std::lround(s / MineFrame))); }

    static float Dissolve(LandmineUnitVisualizer& v) { return v.teamRenderer->material()->GetFloat("_DissolveAmount"); }
    static glm::vec4 ShadowLook(LandmineUnitVisualizer& v) { return v.shadow->material()->GetColor("_Color"); }
    static bool Drawn(LandmineUnitVisualizer& v) {
        return v.teamRenderer->Enabled() && v.teamRenderer->object().ActiveInHierarchy() && v.teamRenderer->object().layer() == 0;
    }
    static bool ShadowDrawn(LandmineUnitVisualizer& v) {
        return v.shadow->Enabled() && v.shadow->object().ActiveInHierarchy() && v.shadow->object().layer() == 0;
    }
    size_t Warnings(const std::string& clip) {
        size_t n = 0;
        for (const std::string& played : Platform::AudioSystem::Of(eng.engine()).recorder().Clips(Platform::AudioRecord::Kind::OneShot))
            n += played == clip;
        return n;
    }
    size_t Warnings(const LandmineUnitVisualizer& v) { return Warnings(v.triggeredAudioClip->name); }

    Platform::HeadlessEngine eng;
    Platform::Ref<MineCoordinator> coordinator;
    std::vector<std::unique_ptr<Testing::LooseUnit>> units;
};

TEST_F(MineTest, TheMineAndTheWireIdsHaveTheirOwnVisualsAndOtherIdsTheCommonOne) {
    for (const int32_t id : {LandmineUnitId, AntiTankMineUnitId}) {
        Platform::GameObject& made = eng.engine().Instantiate(UnitVisualizerTemplate(id));
        EXPECT_NE(made.Find<LandmineUnitVisualizer>(), nullptr) << id;
    }
    EXPECT_NE(eng.engine().Instantiate(UnitVisualizerTemplate(BarbedWireUnitId)).Find<BarbedWireUnitVisualizer>(), nullptr);
    Platform::GameObject& other = eng.engine().Instantiate(UnitVisualizerTemplate(5));
    EXPECT_EQ(other.Find<LandmineUnitVisualizer>(), nullptr);
    EXPECT_EQ(other.Find<BarbedWireUnitVisualizer>(), nullptr);
    EXPECT_FALSE(MineUnitVisualizerTemplate(5));
}

TEST_F(MineTest, OnlineTheViewersMineStaysPlainThroughHitsAndTheOpponentsShowsForItsShowTimeThenHides) {
    LandmineUnitVisualizer& own = Make(MineViewer);
    LandmineUnitVisualizer& theirs = Make(MineOpponent);
    ASSERT_EQ(own.TeamSide, 1);
    ASSERT_EQ(theirs.TeamSide, 0);
    EXPECT_TRUE(own.hideHealthBar && theirs.hideHealthBar);
    const glm::vec4 shadow = theirs.shadowColor;
    ASSERT_GT(shadow.a, 0.0f);

    // Half the show time: the opponent's mine half dissolved with its shadow, the viewer's whole.
    Seconds(theirs.spawnShowTime / 2);
    EXPECT_NEAR(Dissolve(theirs), 0.5f, 0.02f);
    EXPECT_NEAR(ShadowLook(theirs).a, shadow.a / 2, 0.02f);
    EXPECT_TRUE(Drawn(theirs));
    EXPECT_FLOAT_EQ(Dissolve(own), 1.0f);

    // The show time over: hidden, and whole again for the next showing.
    Seconds(theirs.spawnShowTime / 2 + 0.1f);
    EXPECT_FALSE(Drawn(theirs));
    EXPECT_FALSE(ShadowDrawn(theirs));
    EXPECT_FLOAT_EQ(Dissolve(theirs), 1.0f);
    EXPECT_EQ(ShadowLook(theirs), shadow);

    // Hits: the viewer's mine neither flashes nor changes; the opponent's shows for the damage
    // show time, and a second hit within it starts the showing over.
    own.HandleDamage();
    theirs.HandleDamage();
    EXPECT_EQ(own.teamRenderer->material()->GetColor("_DamageColor"), glm::vec4(0, 0, 0, 1));
    EXPECT_EQ(theirs.teamRenderer->material()->GetColor("_DamageColor"), glm::vec4(0, 0, 0, 1));
    EXPECT_TRUE(Drawn(theirs) && ShadowDrawn(theirs));
    Seconds(theirs.damageShowTime * 0.75f);
    EXPECT_NEAR(Dissolve(theirs), 0.25f, 0.02f);
    theirs.HandleDamage();
    Seconds(theirs.damageShowTime * 0.75f);
    EXPECT_TRUE(Drawn(theirs));
    EXPECT_NEAR(Dissolve(theirs), 0.25f, 0.02f);
    Seconds(theirs.damageShowTime * 0.25f + 0.1f);
    EXPECT_FALSE(Drawn(theirs));

    Seconds(5.0f);
    EXPECT_TRUE(Drawn(own) && ShadowDrawn(own));
    EXPECT_FLOAT_EQ(Dissolve(own), 1.0f);
}

TEST_F(MineTest, OfflineEveryMineIsShownAndHidingOnlyMovesItToItsSidesMinimapLayer) {
    GoOffline();
    struct Case {
        int32_t player;
        int layer;   // where its hidden model and shadow go: the minimap of its own player's view
    };
    for (const Case c : {Case{MineViewer, Visuals::MinimapSouthLayer}, Case{MineOpponent, Visuals::MinimapNorthLayer}}) {
        LandmineUnitVisualizer& mine = Make(c.player);
        Seconds(mine.spawnShowTime / 2);
        EXPECT_TRUE(Drawn(mine) && ShadowDrawn(mine)) << c.player;
        EXPECT_LT(Dissolve(mine), 0.6f) << c.player;
        Seconds(mine.spawnShowTime / 2 + 0.1f);
        // Still enabled and active: only out of the battle cameras' layers.
        EXPECT_TRUE(mine.teamRenderer->Enabled() && mine.shadow->object().ActiveInHierarchy()) << c.player;
        EXPECT_EQ(mine.teamRenderer->object().layer(), c.layer) << c.player;
        EXPECT_EQ(mine.shadow->object().layer(), c.layer) << c.player;
        // A hit shows even the viewer's own mine offline.
        mine.HandleDamage();
        EXPECT_EQ(mine.teamRenderer->object().layer(), 0) << c.player;
        Seconds(mine.damageShowTime / 2);
        EXPECT_NEAR(Dissolve(mine), 0.5f, 0.02f) << c.player;
    }
    // The names and the sides: "MinimapPlayer2" is side 1's player's view, whoever that is.
    EXPECT_EQ(LandmineUnitVisualizer::LayerOf(eng.engine(), "MinimapPlayer2"), Visuals::MinimapSouthLayer);
    EXPECT_EQ(LandmineUnitVisualizer::LayerOf(eng.engine(), "MinimapPlayer1"), Visuals::MinimapNorthLayer);
    coordinator->teamMaterialIndex = {0, 1};
    EXPECT_EQ(LandmineUnitVisualizer::LayerOf(eng.engine(), "MinimapPlayer2"), Visuals::MinimapNorthLayer);
    EXPECT_EQ(LandmineUnitVisualizer::LayerOf(eng.engine(), "Default"), 0);
    EXPECT_EQ(LandmineUnitVisualizer::LayerOf(eng.engine(), "Minimap"), -1);
}

TEST_F(MineTest, ATriggeredMineShowsWholeThroughHitsAndWarnsEveryLoopUntilTheBattleEnds) {
    LandmineUnitVisualizer& mine = Make(MineOpponent);
    Seconds(mine.spawnShowTime + 0.1f);
    ASSERT_FALSE(Drawn(mine));

    mine.SetAnimationMode(0);   // any mode triggers
    EXPECT_TRUE(mine.activated);
    EXPECT_TRUE(Drawn(mine) && ShadowDrawn(mine));
    ASSERT_TRUE(mine.triggeredEffect);
    EXPECT_EQ(mine.triggeredEffect.get(), mine.triggeredEffects[0].get());   // its side's
    EXPECT_TRUE(mine.triggeredEffect->IsEmitting());
    eng.Step();
    EXPECT_EQ(Warnings(mine), 1u);

    // A hit, or a showing, no longer shows and hides it.
    mine.HandleDamage();
    mine.ShowUnit(0.5f);
    const float loop = mine.triggeredAudioLoopDuration;
    Seconds(4 * loop + 0.5f * loop);
    EXPECT_TRUE(Drawn(mine));
    EXPECT_FLOAT_EQ(Dissolve(mine), 1.0f);
    EXPECT_EQ(Warnings(mine), 5u);   // at 0, 1, 2, 3 and 4 loops

    // The battle's end: the effect stops and so does the warning, at its next turn.
    mine.PlayCelebration(true);
    EXPECT_FALSE(mine.triggeredEffect->IsEmitting());
    Seconds(4 * loop);
    EXPECT_EQ(Warnings(mine), 5u);
}

TEST_F(MineTest, ATriggeredMineThatDiesFallsSilentHiddenAndIsGoneAfterSinking) {
    LandmineUnitVisualizer& mine = Make(MineViewer, AntiTankMineUnitId);
    mine.SetAnimationMode(1);
    eng.Step();
    ASSERT_EQ(Warnings(mine), 1u);
    // Triggered twice: still one warning a loop.
    mine.SetAnimationMode(1);
    Seconds(mine.triggeredAudioLoopDuration * 2.5f);
    ASSERT_EQ(Warnings(mine), 4u);   // the first, the second call's at once, and two loops of it
    const std::string warning = mine.triggeredAudioClip->name;
    Platform::Ref<Platform::GameObject> object(mine.object());
    Platform::Ref<Platform::ParticleSystem> effect = mine.triggeredEffect;
    mine.deathAnimMultiplier = 1.0f;
    mine.HandleDeath();
    EXPECT_FALSE(mine.teamRenderer->Enabled());
    EXPECT_FALSE(mine.shadow->object().ActiveSelf());
    EXPECT_FALSE(effect->IsEmitting());
    Seconds(mine.sinkDelay + mine.sinkDuration + 0.2f);
    EXPECT_FALSE(object);
    EXPECT_EQ(Warnings(warning), 4u);   // none after the death
}

// ----- the wire -----

TEST_F(MineTest, EachWireHasItsOwnSizeAndTurnWithinTheirRangesAndRisesOnlyAfterItsDelay) {
    std::vector<Platform::Ref<BarbedWireUnitVisualizer>> wires;
    float smallest = 10, largest = 0;
    for (int i = 0; i < 24; ++i) {
        BarbedWireUnitVisualizer& wire = Make<BarbedWireUnitVisualizer>(i % 2, BarbedWireUnitId);
        const Platform::Transform& sink = wire.sinkTransform->transform();
        const glm::vec3 scale = sink.localScale();
        EXPECT_EQ(scale.x, scale.y);
        EXPECT_EQ(scale.x, scale.z);
        EXPECT_GE(scale.x, wire.scaleRange.x);
        EXPECT_LE(scale.x, wire.scaleRange.y);
        smallest = std::min(smallest, scale.x);
        largest = std::max(largest, scale.x);
        // Turned about the vertical only, by at most randomRotationMax.
        const glm::quat turn = sink.localRotation();
        EXPECT_NEAR(glm::distance(turn * glm::vec3(0, 1, 0), glm::vec3(0, 1, 0)), 0.0f, 1e-5f);
        EXPECT_LE(glm::degrees(glm::angle(turn)), wire.randomRotationMax + 0.01f);
        EXPECT_EQ(sink.localPosition(), glm::vec3(0.0f, wire.spawnOffsetY, 0.0f));
        wires.emplace_back(wire);
    }
    EXPECT_GT(largest - smallest, 0.1f);   // drawn at random, not one size

    BarbedWireUnitVisualizer& wire = *wires.front();
    const auto height = [&] { return wire.sinkTransform->transform().localPosition().y; };
    ASSERT_LT(wire.spawnOffsetY, 0.0f);
    Seconds(wire.spawnRiseDelay - 0.05f);
    EXPECT_FLOAT_EQ(height(), wire.spawnOffsetY);
    Seconds(0.05f + wire.spawnRiseDuration / 2);
    EXPECT_NEAR(height(), wire.spawnOffsetY / 2, 0.05f);
    Seconds(wire.spawnRiseDuration / 2 + 0.1f);
    EXPECT_EQ(wire.sinkTransform->transform().localPosition(), wire.sinkTransformPosition);
    EXPECT_TRUE(wire.spawnSequenceStarted);
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game
