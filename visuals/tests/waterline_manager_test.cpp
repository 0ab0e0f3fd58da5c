// The battlefield's water lines: the latest manager is the instance, and none means no water.

#include <gtest/gtest.h>

#include "platform/backends/headless/headless_engine.h"
#include "visuals/waterline_manager.h"

namespace Quarrystone::Drovn::Game::Visuals {
namespace {

// Adds and destroys components in a headless engine and reads the per-engine instance lookup as
// they come and go, so the order of the steps matters.
TEST(Waterline, TheLatestManagerIsTheInstanceAndAnUnloadedOneIsNoWater) {
    Platform::HeadlessEngine eng;
    EXPECT_EQ(WaterlineManager::instance(eng.engine()), nullptr);
    Platform::GameObject& first = eng.engine().CreateObject("Water1");
    first.Add<WaterlineManager>();
    auto& second = eng.engine().CreateObject("Water2").Add<WaterlineManager>();
    second.splashWaterline = 12.5f;
    EXPECT_EQ(WaterlineManager::instance(eng.engine()), &second);
    eng.engine().Destroy(second.object());
    eng.Step();
    // Water1 still exists here, yet the lookup gives null: losing the latest manager does not
    // bring back an earlier one.
    EXPECT_EQ(WaterlineManager::instance(eng.engine()), nullptr);

    auto& ground = eng.engine().CreateObject("Ground").Add<NoMansLandVisualizer>();
    EXPECT_EQ(NoMansLandVisualizer::instance(eng.engine()), &ground);
    // Either side must accept a null blend; the test asks only that both calls return.
    ground.SetRedSideBlend(nullptr);
    ground.SetBlueSideBlend(nullptr);
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game::Visuals
