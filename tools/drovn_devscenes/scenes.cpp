/*
 * Keeps the fixed table that ties each scene name to its setup function, and serves it whole or
 * one entry at a time.
 */
#include "tools/drovn_devscenes/scenes.h"

#include <array>

#include "debugtools/sim_scenes/sim_scenes.h"

namespace Quarrystone::Drovn::Tools {
namespace {

// One line per scene; a new scene goes at the end.
const std::array kDevScenes = {
    DevScene{.name = "avoidance", .summary = "Avoiders steering round obstacles in the test partition", .setup = &Game::SetUpAvoidanceScene},
    DevScene{.name = "cone", .summary = "A cone query over the test partition", .setup = &Game::SetUpConeScene},
    DevScene{.name = "rectangle", .summary = "A rectangle query over the test partition", .setup = &Game::SetUpRectangleScene},
    DevScene{.name = "facing", .summary = "A point turning and moving towards a target in fixed point", .setup = &Game::SetUpFacingScene},
};

}  // namespace

// The span views the static table, so it and pointers to its entries stay valid while the program
// runs.
std::span<const DevScene> DevScenes() { return kDevScenes; }

// Compares names exactly, case included; the pointer returned leads into the table and is not the
// caller's to free.
const DevScene* FindDevScene(std::string_view name) {
    for (const DevScene& scene : kDevScenes)
        if (scene.name == name) return &scene;
    return nullptr;
}

}  // namespace Quarrystone::Drovn::Tools
