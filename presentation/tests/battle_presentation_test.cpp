// The battle presentation's seams for the battle display: a highlight ring's tint by index and a
// castle hit reported to the displays registered with the battle cameras.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/backends/headless/headless_engine.h"
#include "platform/render/lines.h"
#include "platform/render/material.h"
#include "presentation/battle_interface.h"
#include "presentation/battle_presentation.h"

namespace Quarrystone::Drovn::Game {
namespace {

// Gives the object a line renderer with a new material of its own, so that tinting one ring cannot
// show up on another through a common material. The object owns the renderer; the returned
// reference is good only as long as the object lives.
Platform::LineRenderer& Ring(Platform::GameObject& object, glm::vec4 color) {
    Platform::LineRenderer& ring = object.Add<Platform::LineRenderer>();
    ring.SetSharedMaterial(std::make_shared<Platform::Material>("Unlit/Color"));
    ring.sharedMaterial()->SetColor(color);
    return ring;
}

TEST(CapturePointHighlight, SetColorTintsEveryRingBelowKeepingItsAlpha) {
    Platform::HeadlessEngine eng;
    Platform::GameObject& root = eng.engine().CreateObject("Highlight");
    Platform::LineRenderer& outer = Ring(root, {1, 1, 1, 0.5f});
    Platform::LineRenderer& inner = Ring(root.AddChild("Inner"), {1, 1, 1, 1});
    // Taken before SetColor runs, so the test still holds the original material if the renderer
    // switches to another one.
    const Platform::MaterialPtr shared = outer.sharedMaterial();
    CapturePointHighlight& highlight = root.Add<CapturePointHighlight>();
    // Two colours make 0 and 1 the valid indexes. The second has alpha 0.2, unlike either ring's
    // 0.5 or 1, so a tint that copied the alpha as well would fail the checks below.
    highlight.colors = {{1, 0, 0, 1}, {0, 0, 1, 0.2f}};
    highlight.SetColor(1);
    EXPECT_EQ(highlight.colorIndex, 1);
    // Red, green and blue come from colors[1], the alpha from the ring itself: (0, 0, 1) with 0.5
    // here and with 1 on the child's ring.
    EXPECT_EQ(outer.material()->color(), glm::vec4(0, 0, 1, 0.5f));
    EXPECT_EQ(inner.material()->color(), glm::vec4(0, 0, 1, 1));
    EXPECT_EQ(shared->color(), glm::vec4(1, 1, 1, 0.5f));   // the template's material stays
    highlight.SetColor(2);   // no such colour: refused, nothing changes
    EXPECT_EQ(highlight.colorIndex, 1);
    EXPECT_EQ(outer.material()->color(), glm::vec4(0, 0, 1, 0.5f));
    // A negative index is refused like one past the end, and the last accepted index stays.
    highlight.SetColor(-1);
    EXPECT_EQ(highlight.colorIndex, 1);
}

// A display that does nothing except note castle hits, in the order they arrive, so comparing the
// whole list checks both their number and their order.
class RecordingDisplay final : public GameplayUI {
public:
    void InitializeGameUI(ICommandForwarder*, DrovnCameraControl*, GameSimulationContext*) override {}
    // The co_return makes this a coroutine that finishes without doing any work; with an empty
    // body the function would return no Routine.
    Platform::Routine InitializeMenuUI(PlayerModelCoordinator*, Camera*) override { co_return; }
    void EnableSurrenderButton() override {}
    void DisableSurrenderButton() override {}
    void OnContextRemoved() override {}
    void ResetUI() override {}
    float StartGameGates() override { return 0; }
    void RemoveGameGates() override {}
    void UpdateManaUI() override {}
    void ShowEmote(bool, int32_t) override {}
    void EndGame(GameSimulationContext*, bool, float, const SharedDataDefinitions::PlayerBattleRewardPayload*) override {}
    void CastleDamaged(int32_t damagedPlayerId) override { hits.push_back(damagedPlayerId); }
    std::vector<int32_t> hits;
};

class Control final : public DrovnCameraControl {
public:
    void RegisterGameplayUI(GameplayUI* ui) override {
        // A null display clears the reference, so the camera then counts as having none.
        gameplayUI = ui ? Platform::Ref<GameplayUI>(*ui) : Platform::Ref<GameplayUI>();
    }
};

TEST(ReportCastleDamaged, EveryRegisteredDisplayHearsAHitOnce) {
    Platform::HeadlessEngine eng;
    Platform::Engine& engine = eng.engine();
    ReportCastleDamaged(engine, 0);   // no cameras: nobody to tell
    RecordingDisplay& first = engine.CreateObject("First").Add<RecordingDisplay>();
    RecordingDisplay& second = engine.CreateObject("Second").Add<RecordingDisplay>();
    Control& a = engine.CreateObject("Camera0").Add<Control>();
    Control& b = engine.CreateObject("Camera1").Add<Control>();
    // The camera list belongs to the engine, and the report finds the displays through it. The
    // displays can therefore be swapped below without touching the list.
    DrovnCameraControl::drovnCameras(engine) = {Platform::Ref<DrovnCameraControl>(a), Platform::Ref<DrovnCameraControl>(b)};
    // One display on both cameras hears each hit once.
    a.RegisterGameplayUI(&first);
    // Both cameras now lead to the same display, so a report that simply walked the cameras would
    // record {1, 1} instead of {1}.
    b.RegisterGameplayUI(&first);
    ReportCastleDamaged(engine, 1);
    EXPECT_EQ(first.hits, std::vector<int32_t>{1});
    // Two displays (a local game on one device) each hear it.
    b.RegisterGameplayUI(&second);
    // The first display is still on camera a and adds 0 to its list; the second was not registered
    // at the earlier hit, so it holds only this one.
    ReportCastleDamaged(engine, 0);
    EXPECT_EQ(first.hits, (std::vector<int32_t>{1, 0}));
    EXPECT_EQ(second.hits, std::vector<int32_t>{0});
    // A camera whose display has gone is passed over.
    engine.Destroy(second.object());
    // Runs the engine once after the destroy request, before the next report. Camera b stays in
    // the list with its reference to the destroyed display, and `second` must not be used from
    // here on, which is why only the first display is checked.
    eng.Step(1);
    ReportCastleDamaged(engine, 1);
    EXPECT_EQ(first.hits, (std::vector<int32_t>{1, 0, 1}));
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game
