#pragma once
// drovn-client: the phone client, run headless on the engine's virtual clock or in a window on
// the SDL2 backend in real time.
//
//     drovn-client [--window] [--data DIR] [--seed N] [--autoplay] [--realtime] [--server URL [--store URL]]
//
// Offline (no --server) it starts on the bundled local rules with demo player 1, enters a
// trainer fight as the battle page does, plays it to its end, leaves it through the end screen
// and prints one JSON object: winner, reason, frames, destructionPoints, finalHash (the frame
// hash at the end, unsigned decimal) and wallMs. Online (--server names the API base, ending in
// "/api/") it logs in at the server and plays a ranked battle through the relay the server names;
// a battle that cannot be entered is tried again after 0.25 s, 0.5 s ... and eleven failures in a
// row end the run. Ctrl-C (or SIGTERM) quits through the application's quit path and prints what
// the run has, with the reason "Interrupted" (exit 0). Exit codes: 0 after a battle, 1 when a
// native alert ends the run (its title and text go to the error stream) or no battle could be
// entered, 2 for bad arguments (a seed that is not a number from 0 to 2^64-1, an empty --data).
//
// A development build (the CMake option DROVN_DEVELOPMENT, on in the debug presets) has the debug
// keys in every scene (U hides the battle interface; keypad plus writes a screenshot to
// <data>/Screenshots, keypad minus flips the clean view; F1 shows the debug options panel with the
// player and match ids) and --mock-battle, which plays the trainer battle through the mock battle
// interface (Q W E R spawn, 1 2 3 select a card and a click on the field plays it, D cycles the
// first card).
//
// With --window the same run happens in a portrait window paced to the application's frame
// rate: the alerts are drawn and wait for a click, the end screen stays until its close button is
// pressed (with --autoplay the run leaves through it at once, as headless), a battle left through
// the trainer's exit menu ends the run with reason "Left" and no winner, and closing the window
// quits through the application's quit path and prints what the run has (reason "Closed", exit 0);
// a display that goes away quits the same way with a message and exit 1. Without a display (DISPLAY and
// WAYLAND_DISPLAY unset while SDL_VIDEODRIVER names no driver, or SDL cannot open a window) it
// exits 2 with one line naming the headless form. SDL_VIDEODRIVER=dummy runs the window on SDL's
// dummy driver: everything is drawn, nothing is shown (tests, machines without a display).
//
// The main program is a thin wrapper around RunClientTool, so that tests drive the very same
// code in-process.

#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "server/server_paths.h"

namespace Quarrystone::Platform {
class SdlEngine;
class HeadlessEngine;
}

namespace Quarrystone::Drovn::Game {
struct ClientKit;   // app/client_kit.h
}

namespace Quarrystone::Drovn::Tools {

inline constexpr int kClientExitRun = 0;
inline constexpr int kClientExitAlert = 1;
inline constexpr int kClientExitBadArguments = 2;

struct ClientOptions {
    // The application's data folder (preferences, secrets, caches).
    std::filesystem::path dataDir;
    uint64_t seed = 1;
    bool autoplay = false;
    bool realtime = false;
    // Online when set: the API base and the file store.
    std::optional<std::string> server;
    std::optional<std::string> store;
    // The server the offline client would reach if it made a request (tests point it at their
    // own fake server to see that it makes none).
    std::optional<Game::ServerSettings> offlineServer;
    // The bundled data folder (rules); found as drovn-replay finds it (BundledDataDirectory) when
    // empty.
    std::filesystem::path bundledData;
    // Tests that stop a run part-way: frames after which it is given up (exit 1). A run of the
    // program has none: it ends with its battle, an alert or the window's close, and what it waits
    // for (the server, the relay) has limits of its own in real time.
    std::optional<int64_t> frameLimit{};
    // In a window on the SDL2 backend, in real time (--window).
    bool window = false;
    // The window's size in pixels.
    int windowWidth = 540;
    int windowHeight = 960;
    // Window runs of tests and benchmarks: frames of this many seconds, drawn and presented
    // without waiting; 0 runs on the real clock at the application's frame rate.
    float windowFrameSeconds = 0.0f;
    // Window runs: called after every frame that drew (tests read pixels back or push the
    // window system's events there).
    std::function<void(Platform::SdlEngine&)> afterWindowFrame{};
    // Headless runs of benchmarks: called after every frame.
    std::function<void(Platform::HeadlessEngine&)> afterHeadlessFrame{};
    // Development builds (--mock-battle): the trainer battle is played through the mock battle
    // interface over the battle display, from the keyboard and the mouse.
    bool mockBattle = false;
};

// args[0] is the program name. Never throws; every failure becomes a message and an exit code.
int RunClientTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
// One run with parsed options.
int RunClient(const ClientOptions& options, std::ostream& out, std::ostream& err);

// The kit a run builds its scenes from: its screens, the battle display and the battle's visuals
// (tests build the client's menu scene from it on either backend).
Game::ClientKit ClientKitWithVisuals(const ClientOptions& options);

// The default data folder: $XDG_DATA_HOME/drovn, else ~/.local/share/drovn; empty when neither
// variable is set.
std::filesystem::path DefaultClientDataDirectory();

}  // namespace Quarrystone::Drovn::Tools
