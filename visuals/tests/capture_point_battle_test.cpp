// A capture point in a simulated battle, drawn by the real unit visualizer factory on the headless
// engine: an infantry troop walks over and takes a slot (the point turns to its side, the slot
// marker shows it, its own bar goes), dies (the point turns neutral, the slot empties), and every
// frame hashes as in the same battle without the visuals.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "battle/base/game_constants.h"
#include "battle/simulation/tests/capture_point_test_battle.h"
#include "battle/units/capture_points/capture_point_effect.h"
#include "battle/units/capture_points/capture_point_unit_effect.h"
#include "platform/backends/headless/headless_engine.h"
#include "visuals/audio_manager.h"
#include "visuals/capture/capture_point_visuals.h"
#include "visuals/units/unit_visualizer.h"
#include "visuals/units/unit_visualizer_factory.h"
#include "visuals/units/unit_visualizer_templates.h"

namespace Quarrystone::Drovn::Game {
namespace {

using CaptureTesting::CaptureBattle;

constexpr int32_t CaptureTroopId = 10;   // the capture battle's unit ids
constexpr int32_t CapturePointId = 90;

struct CaptureRun {
    std::vector<uint64_t> hashes;   // after every frame
    int32_t occupiedAt = -1;        // the frame the troop took its slot
    int32_t neutralAgainAt = -1;    // the frame the point was nobody's again
};

// What the drawn run saw of the visuals, checked as it went.
struct CaptureSeen {
    bool panelMade = false;
    bool redWhileHeld = false;
    bool markerShowedTroop = false;
    bool troopBarHidden = false;
    bool neutralAfter = false;
    bool markerEmptyAfter = false;
};

CaptureRun PlayCapture(Platform::HeadlessEngine* eng, CaptureSeen* seen) {
    CaptureBattle battle;
    Platform::Ref<UnitVisualizerFactory> factory;
    if (eng) {
        factory = eng->engine().CreateObject("UnitVisualizerFactory").Add<UnitVisualizerFactory>();
        factory->unitVisualizers = UnitVisualizerTemplates(CapturePointId + 1);
        factory->unitEffectVisualizers = UnitEffectVisualizerTemplates();
        battle.context().services.unitVisualizerFactory = factory.get();
    }
    Unit& point = battle.MakeCapturePoint({.position = {0, -4000}});
    CapturePointEffect& effect = CapturePointOf(point);
    CaptureTesting::TroopParts& troop = battle.MakeTroop({.player = 0, .position = {0, -12000}});
    CapturePointEffectVisualizer* panel = nullptr;
    if (eng) {
        panel = dynamic_cast<CapturePointEffectVisualizer*>(effect.visualizer);
        seen->panelMade = panel != nullptr;
        if (!panel) return {};
    }

    CaptureRun run;
    const auto frame = [&](int32_t i) {
        battle.Frames(1);
        if (eng) eng->Step();
        run.hashes.push_back(battle.battle.loop.frameHashValue());
        if (run.occupiedAt < 0 && effect.HasOccupant(troop.unit)) run.occupiedAt = i;
        if (!eng || !panel) return;
        const auto* troopVisual = dynamic_cast<UnitVisualizer*>(troop.unit.unitVisualizer);
        if (troop.capture->occupyingPoint) {
            seen->redWhileHeld = panel->flagMesh->sharedMaterial() == panel->flagMaterials[0];
            for (const auto& marker : panel->occupantMarkers)
                if (marker->fill->fillAmount() > 0.99f && marker->fill->color == marker->teamColors[0]) seen->markerShowedTroop = true;
            seen->troopBarHidden = troopVisual && troopVisual->hideHealthBar;
        }
    };
    int32_t i = 0;
    for (; i < 300 && run.occupiedAt < 0; ++i) frame(i);
    for (int32_t settle = 0; settle < 60; ++settle, ++i) frame(i);
    // The troop falls: the point is nobody's again.
    troop.unit.unitLife->TakeUnresistableDamage(troop.unit, 1000000000);
    for (int32_t after = 0; after < 60; ++after, ++i) {
        frame(i);
        if (run.neutralAgainAt < 0 && effect.teamIndex == CapturePointEffect::kNoTeam) run.neutralAgainAt = i;
    }
    if (eng && panel) {
        seen->neutralAfter = panel->flagMesh->sharedMaterial() == panel->flagMaterials[2];
        seen->markerEmptyAfter = true;
        for (const auto& marker : panel->occupantMarkers)
            if (marker->fill->fillAmount() > 0.0f || marker->iconColor->Enabled()) seen->markerEmptyAfter = false;
    }
    return run;
}

TEST(CapturePointBattleTest, ThePointsVisualsFollowItsHolderAndTheBattleHashesAsWithoutThem) {
    const CaptureRun bare = PlayCapture(nullptr, nullptr);
    ASSERT_GT(bare.occupiedAt, 0);
    ASSERT_GT(bare.neutralAgainAt, 0);

    Platform::HeadlessEngine eng{{.frameSeconds = 0.05f}};
    eng.scenes().Register(0, "Battle", [](Platform::Scene& scene) { scene.CreateRoot("AudioManager").Add<Visuals::AudioManager>(); });
    eng.Boot(0);
    CaptureSeen seen;
    const CaptureRun drawn = PlayCapture(&eng, &seen);
    ASSERT_TRUE(seen.panelMade);
    EXPECT_TRUE(seen.redWhileHeld);
    EXPECT_TRUE(seen.markerShowedTroop);
    EXPECT_TRUE(seen.troopBarHidden);
    EXPECT_TRUE(seen.neutralAfter);
    EXPECT_TRUE(seen.markerEmptyAfter);

    EXPECT_EQ(drawn.occupiedAt, bare.occupiedAt);
    EXPECT_EQ(drawn.neutralAgainAt, bare.neutralAgainAt);
    ASSERT_EQ(drawn.hashes.size(), bare.hashes.size());
    for (size_t f = 0; f < bare.hashes.size(); ++f) ASSERT_EQ(drawn.hashes[f], bare.hashes[f]) << "frame " << f;
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game
