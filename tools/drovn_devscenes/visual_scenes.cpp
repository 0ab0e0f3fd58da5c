/*
 * Sets up the scenes that need the battle's visuals, handing the shared test scene builders what
 * they show: kingdom scenes and mesh lookup for one, named unit models for the other.
 */
#include "tools/drovn_devscenes/visual_scenes.h"

#include <array>
#include <string>
#include <vector>

#include "debugtools/graphics_test/graphics_test_scene.h"
#include "debugtools/unit_tools/unit_tool_scenes.h"
#include "rules/names.h"
#include "rules/shared_enums.h"
#include "visuals/kingdom/kingdom_asset_tracker.h"
#include "visuals/kingdom/kingdom_scenes.h"
#include "visuals/units/unit_visualizer_templates.h"

namespace Quarrystone::Drovn::Tools {

namespace {
// The battle's unit models the unit rows choose from: a few infantry and beasts.
constexpr std::array<int32_t, 4> kDevSceneUnitIds{5, 7, 11, 15};
}  // namespace

void SetUpKingdomGraphicsScene(Platform::Engine& engine) {
    Game::GraphicsTestSetup setup;
    setup.kingdomScene = Game::Visuals::KingdomSceneBuilder();
    // The number of kingdoms is taken from the enum's MAX value, so it follows the enum.
    setup.kingdoms = static_cast<int32_t>(SharedDataDefinitions::KingdomId::MAX);
    // Gives null both for a root without a tracker and for a tracker whose static meshes are not
    // set.
    setup.staticMeshesOf = [](Platform::GameObject& root) -> Platform::GameObject* {
        auto* tracker = root.Find<Game::Visuals::KingdomAssetTracker>();
        return tracker ? tracker->staticMeshes.get() : nullptr;
    };
    Game::SetUpGraphicsTestScenes(engine, setup);
}

void SetUpUnitRowsScene(Platform::Engine& engine) {
    // The model list is built inside the callback, afresh each time the scene is built, so it can
    // be moved into the builder.
    engine.scenes().Register(0, "UnitTest", [](Platform::Scene& scene) {
        std::vector<Game::DevUnitModel> models;
        // Each id is used directly as an index into UnitNames, so an id added to the list must lie
        // within that table.
        for (int32_t id : kDevSceneUnitIds)
            models.push_back({std::string(SharedDataDefinitions::Names::UnitNames[static_cast<size_t>(id)]), Game::UnitVisualizerTemplate(id)});
        Game::BuildUnitTestScene(scene, std::move(models));
    });
}

}  // namespace Quarrystone::Drovn::Tools
