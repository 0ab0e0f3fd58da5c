/*
 * Opens one development scene by name and runs it for a number of frames, in an SDL window or on
 * the headless engine. RunDevScenesTool turns the arguments into options, and RunDevScenes finds
 * the scene and picks the engine. Both ways go through OpenDevScene, so a scene is set up and
 * booted alike in each. A frame count left unset means 60 frames headless and no limit in the
 * window. Bad arguments, an unknown scene and a window that can't be opened share one exit code,
 * with the reason written to err.
 */
#include "tools/drovn_devscenes/devscenes_tool.h"

#include <CLI/CLI.hpp>

#include <cstdlib>
#include <memory>
#include <stdexcept>

#include "platform/backends/headless/headless_engine.h"
#include "platform/backends/sdl2/sdl_engine.h"

namespace Quarrystone::Drovn::Tools {
namespace {

constexpr int64_t kDevScenesHeadlessFrames = 60;

std::string DevSceneNames() {
    std::string names;
    for (const DevScene& scene : DevScenes()) {
        if (!names.empty()) names += ", ";
        names += scene.name;
    }
    return names;
}

// A variable that is set but empty counts as unset, so DISPLAY="" is no display.
bool DevScenesEnvSet(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

int RunDevScenesWindow(const DevScene& scene, const DevScenesOptions& options, std::ostream& err) {
    // As the client: a window only on a display the environment names, unless SDL_VIDEODRIVER
    // names a driver by hand (dummy, x11 ...).
    if (!DevScenesEnvSet("SDL_VIDEODRIVER") && !DevScenesEnvSet("DISPLAY") && !DevScenesEnvSet("WAYLAND_DISPLAY")) {
        err << "drovn-devscenes: no display (DISPLAY and WAYLAND_DISPLAY are unset); run it with --headless\n";
        return kDevScenesExitBadArguments;
    }
    // With both displays named the list is "x11,wayland", with one it is that one alone, and with
    // only SDL_VIDEODRIVER set it stays empty.
    std::string drivers = DevScenesEnvSet("DISPLAY") ? "x11" : "";
    if (DevScenesEnvSet("WAYLAND_DISPLAY")) drivers += drivers.empty() ? "wayland" : ",wayland";
    // Declared outside the try so that it lives on after it. Only the window's construction is
    // guarded: an exception from the scene itself is not reported as a missing window.
    std::unique_ptr<Platform::SdlEngine> window;
    try {
        window = std::make_unique<Platform::SdlEngine>(Platform::SdlConfig{.title = "Drovn development scene: " + std::string(scene.name),
                                                                           .width = scene.width,
                                                                           .height = scene.height,
                                                                           .audio = false,
                                                                           .seed = options.seed,
                                                                           .echoLog = true,
                                                                           .videoDrivers = drivers});
    } catch (const std::runtime_error& e) {
        err << "drovn-devscenes: no window (" << e.what() << "); run it with --headless\n";
        return kDevScenesExitBadArguments;
    }
    OpenDevScene(window->engine(), scene);
    // Without a frame count only RunFrame returning false ends the loop. A count of 0 boots the
    // scene and runs no frame.
    for (int64_t frame = 0; !options.frames || frame < *options.frames; ++frame)
        if (!window->RunFrame()) break;
    return kDevScenesExitRun;
}

}  // namespace

void OpenDevScene(Platform::Engine& engine, const DevScene& scene) {
    // The setup comes before Boot, so what it puts into the engine is there when the engine boots.
    scene.setup(engine);
    engine.Boot(0);
}

int RunDevScenes(const DevScenesOptions& options, std::ostream& out, std::ostream& err) {
    const DevScene* scene = FindDevScene(options.scene);
    if (!scene) {
        err << "drovn-devscenes: no scene \"" << options.scene << "\"; the scenes are " << DevSceneNames() << "\n";
        return kDevScenesExitBadArguments;
    }
    if (!options.headless) return RunDevScenesWindow(*scene, options, err);
    Platform::HeadlessEngine engine({.seed = options.seed, .screenWidth = scene->width, .screenHeight = scene->height});
    OpenDevScene(engine.engine(), *scene);
    const int64_t frames = options.frames.value_or(kDevScenesHeadlessFrames);
    // The cast loses nothing for a count from the command line, which is held to 2^24 at most. A
    // caller that fills the options itself must stay within int.
    engine.Step(static_cast<int>(frames));
    out << scene->name << ": " << frames << " frames\n";
    return kDevScenesExitRun;
}

int RunDevScenesTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    CLI::App app{"Opens one development scene, in a window or headless.", "drovn-devscenes"};
    DevScenesOptions options;
    bool list = false;
    int64_t frames = 0;
    app.add_option("scene", options.scene, "The scene to open (--list names them).");
    app.add_flag("--list", list, "Print the scenes and their summaries.");
    app.add_flag("--headless", options.headless, "Run the scene headless on the virtual clock.");
    CLI::Option* framesOption =
        app.add_option("--frames", frames, "Frames to run (headless: 60 by default; the window: until it is closed).")
            ->check(CLI::Range(int64_t{0}, int64_t{1} << 24));
    app.add_option("--seed", options.seed, "Seed of the engine's random generator.");
    try {
        // CLI11 takes a vector of arguments last first. The program's name, first in args, ends up
        // at the back and is dropped: {"drovn-devscenes", "a", "--headless"} becomes
        // {"--headless", "a"}.
        std::vector<std::string> reversed(args.rbegin(), args.rend());
        if (!reversed.empty()) reversed.pop_back();
        app.parse(reversed);
    } catch (const CLI::ParseError& e) {
        // --help arrives here too: CLI11 throws for it, and exit prints the help and returns 0.
        // Its other codes are folded into the tool's single one for bad arguments.
        const int code = app.exit(e, out, err);
        return code == 0 ? kDevScenesExitRun : kDevScenesExitBadArguments;
    }
    // Answered before the scene is looked at, so --list needs no scene and wins over one that is
    // given.
    if (list) {
        for (const DevScene& scene : DevScenes()) out << scene.name << "  " << scene.summary << "\n";
        return kDevScenesExitRun;
    }
    if (options.scene.empty()) {
        err << "drovn-devscenes: name a scene (" << DevSceneNames() << ") or give --list\n";
        return kDevScenesExitBadArguments;
    }
    // The count tells "not given" from a given 0; the plain integer holds 0 in both cases.
    if (framesOption->count() > 0) options.frames = frames;
    return RunDevScenes(options, out, err);
}

}  // namespace Quarrystone::Drovn::Tools
