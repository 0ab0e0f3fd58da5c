#pragma once
// drovn-devscenes: opens one development scene (scenes.h) in a window on the SDL2 backend, or
// runs it headless.
//
//     drovn-devscenes <scene> [--headless] [--frames N] [--seed N]
//     drovn-devscenes --list
//
// In the window the scene runs in real time until the window is closed (with --frames, for that
// many frames). Headless it runs --frames frames (60 by default) of 1/60 s on the engine's virtual
// clock and prints "<scene>: <frames> frames". --list prints each scene's name and summary. Exit
// codes: 0 after a run, 2 for bad arguments (an unknown scene, which the error names with the
// scenes there are) or no window to open (no display: the message names --headless). Built only
// in development builds (DROVN_DEVELOPMENT); never part of the client.
//
// The main program is a thin wrapper around RunDevScenes, so that tests drive the same code.

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "tools/drovn_devscenes/scenes.h"

namespace Quarrystone::Drovn::Tools {

inline constexpr int kDevScenesExitRun = 0;
inline constexpr int kDevScenesExitBadArguments = 2;

struct DevScenesOptions {
    std::string scene;
    bool headless = false;
    std::optional<int64_t> frames{};   // headless: 60 when unset
    uint64_t seed = 1;
};

// Registers the scene's build indices with the engine and boots index 0.
void OpenDevScene(Platform::Engine& engine, const DevScene& scene);

// One run; what it prints goes to out, its errors to err; the exit code.
int RunDevScenes(const DevScenesOptions& options, std::ostream& out, std::ostream& err);
// The command line (args[0] the program's name).
int RunDevScenesTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace Quarrystone::Drovn::Tools
