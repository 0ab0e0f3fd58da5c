#include "tools/drovn_devscenes/scenes.h"

#include <array>

#include "debugtools/sim_scenes/sim_scenes.h"
#include "debugtools/unit_tools/unit_tool_scenes.h"
#include "tools/drovn_devscenes/visual_scenes.h"

namespace Quarrystone::Drovn::Tools {
namespace {

// One line per scene; a new scene goes at the end.
const std::array kDevScenes = {
    DevScene{.name = "avoidance", .summary = "Avoiders steering round obstacles in the test partition", .setup = &Game::SetUpAvoidanceScene},
    DevScene{.name = "cone", .summary = "A cone query over the test partition", .setup = &Game::SetUpConeScene},
    DevScene{.name = "rectangle", .summary = "A rectangle query over the test partition", .setup = &Game::SetUpRectangleScene},
    DevScene{.name = "facing", .summary = "A point turning and moving towards a target in fixed point", .setup = &Game::SetUpFacingScene},
    DevScene{.name = "kingdom-graphics", .summary = "Two kingdoms face to face with unit groups, spells and the frame rate", .setup = &SetUpKingdomGraphicsScene, .width = 1280, .height = 720},
    DevScene{.name = "unit-rows", .summary = "Rows of copies of a unit model with the frame time and rate", .setup = &SetUpUnitRowsScene, .width = 1280, .height = 720},
    DevScene{.name = "brute", .summary = "A unit model driven from the keyboard (W A S D, Space)", .setup = &Game::SetUpBruteTestScene},
    DevScene{.name = "splat-painter", .summary = "A terrain mesh set up for painting its splat map, and restored", .setup = &Game::SetUpSplatPainterScene},
};

}  // namespace

std::span<const DevScene> DevScenes() { return kDevScenes; }

const DevScene* FindDevScene(std::string_view name) {
    for (const DevScene& scene : kDevScenes)
        if (scene.name == name) return &scene;
    return nullptr;
}

}  // namespace Quarrystone::Drovn::Tools
