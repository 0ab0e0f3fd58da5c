#pragma once
// The development scenes that drovn-devscenes opens, by name: one line each in scenes.cpp.
//
//   {.name = "cone", .summary = "A cone query over the test partition", .setup = &Game::SetUpConeScene},
//
// A scene's setup registers its build indices with the engine before the boot: index 0 is the
// scene opened (booted at once); a scene that loads others (additively, say) registers those too.
// The program then boots index 0, in a window of the entry's size or headless.

#include <span>
#include <string_view>

#include "platform/engine/engine.h"

namespace Quarrystone::Drovn::Tools {

using DevSceneSetup = void (*)(Platform::Engine& engine);

struct DevScene {
    std::string_view name;      // on the command line
    std::string_view summary;   // one line of --list
    DevSceneSetup setup = nullptr;
    int width = 960;            // the window's size in pixels
    int height = 640;
};

// Every scene, in the registry's order.
std::span<const DevScene> DevScenes();
// The scene of that name; null when there is none.
const DevScene* FindDevScene(std::string_view name);

}  // namespace Quarrystone::Drovn::Tools
