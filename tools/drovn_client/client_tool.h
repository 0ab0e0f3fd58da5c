#pragma once
// drovn-client: the phone client, run headless on the engine's virtual clock or in a window on
// the SDL2 backend in real time.
//
//     drovn-client [--window] [--data DIR] [--seed N] [--autoplay] [--realtime] [--server URL [--store URL]]
//
// Offline (no --server) it starts on the bundled local rules with demo player 1, enters a
// trainer fight as the battle page does, plays it to its end, leaves it through the end screen
// and prints one JSON object: winner, reason, frames, destructionPoints, finalHash (the frame
// hash at the end, unsigned decimal) and wallMs. Online it logs in at the server and plays a
// ranked battle through the relay the server names. Exit codes: 0 after a battle, 1 when a
// native alert ends the run (its title and text go to the error stream) or the battle does not
// end, 2 for bad arguments.
//
// With --window the same run happens in a portrait window paced to the application's frame
// rate: the alerts are drawn and wait for a click, the end screen stays until its close button is
// pressed (with --autoplay the run leaves through it at once, as headless), a battle left through
// the trainer's exit menu ends the run with reason "Left" and no winner, and closing the window
// quits through the application's quit path and prints what the run has (exit 0). Without a display (DISPLAY and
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
    // Frames after which a run that has not ended is given up (exit 1).
    int64_t frameLimit = 200'000;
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
};

// args[0] is the program name. Never throws; every failure becomes a message and an exit code.
int RunClientTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
// One run with parsed options.
int RunClient(const ClientOptions& options, std::ostream& out, std::ostream& err);

// The default data folder: $XDG_DATA_HOME/drovn, else ~/.local/share/drovn; empty when neither
// variable is set.
std::filesystem::path DefaultClientDataDirectory();

}  // namespace Quarrystone::Drovn::Tools
