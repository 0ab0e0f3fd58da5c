// The child that bench_client_start starts: drovn-client's headless offline run of the trainer
// battle, which stamps the clock as main begins and at the end of its first frame, writes both to
// its file 3 (with its CPU time and the shared libraries mapped by then) and quits. With
// `--window` it is the player's window instead, on the real clock at its frame rate: it stamps the
// end of the first frame that presented and of the first that presented the main menu with the
// start's loading bar gone, and reports then. It is linked as drovn-client is, with the same libraries
// and link options and without the benchmark library, so that its start costs what the client's
// does.

#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "app/game_master.h"
#include "app/player_model_coordinator.h"
#include "app/splash.h"
#include "bench/client_start_report.h"
#include "platform/backends/headless/headless_engine.h"
#include "platform/backends/sdl2/sdl_engine.h"
#include "presentation/main_menu.h"
#include "tools/drovn_client/client_tool.h"

namespace {

namespace fs = std::filesystem;
using namespace Quarrystone::Drovn;

int64_t StartChildMappedLibraries() {
    std::ifstream maps("/proc/self/maps");
    std::set<std::string> paths;
    for (std::string line; std::getline(maps, line);) {
        const size_t slash = line.find('/');
        if (slash != std::string::npos && line.find(".so", slash) != std::string::npos) paths.insert(line.substr(slash));
    }
    return static_cast<int64_t>(paths.size());
}

// The main menu is on the screen: built, active, and the loading bar gone from over it (the logo's
// panel draws nothing).
bool MenuShown(Quarrystone::Platform::Engine& engine) {
    Game::GameMaster* master = Game::GameMaster::instance(engine);
    Game::PlayerModelCoordinator* pmc = master ? master->pmc.get() : nullptr;
    Game::MainMenuUI* menu = pmc ? pmc->mainMenu.get() : nullptr;
    if (!menu || !menu->object().ActiveInHierarchy()) return false;
    const Game::SplashLoadingUI* loading = Game::SplashLoadingUI::instance(engine);
    return !(loading && loading->Visible());
}

bool Send(Drovn::Bench::FirstFrameReport report) {
    report.cpuNanoseconds = Drovn::Bench::ClientStartNanoseconds(CLOCK_PROCESS_CPUTIME_ID);
    report.libraries = StartChildMappedLibraries();
    return write(Drovn::Bench::kFirstFrameReportFd, &report, sizeof report) == static_cast<ssize_t>(sizeof report);
}

}  // namespace

int main(int argc, char** argv) {
    const int64_t mainAt = Drovn::Bench::ClientStartNanoseconds(CLOCK_MONOTONIC);
    const bool window = argc == 3 && std::string(argv[2]) == "--window";
    if (argc != 2 && !window) return 2;
    Tools::ClientOptions options;
    options.dataDir = argv[1];
    options.bundledData = fs::path(DROVN_SOURCE_DIR) / "data";
    options.seed = 7;
    options.autoplay = !window;
    options.window = window;
    bool reported = false;
    Drovn::Bench::FirstFrameReport report{.mainAt = mainAt};
    options.afterHeadlessFrame = [&](Quarrystone::Platform::HeadlessEngine& engine) {
        if (reported) return;
        report.firstFrameAt = Drovn::Bench::ClientStartNanoseconds(CLOCK_MONOTONIC);
        reported = Send(report);
        engine.application().Quit();
    };
    options.afterWindowFrame = [&](Quarrystone::Platform::SdlEngine& engine) {
        if (reported) return;
        const int64_t now = Drovn::Bench::ClientStartNanoseconds(CLOCK_MONOTONIC);
        if (report.firstFrameAt == 0) report.firstFrameAt = now;
        if (engine.FramesDrawn() == 0) return;
        if (report.firstPresentAt == 0) report.firstPresentAt = now;
        if (!MenuShown(engine.engine())) return;
        report.menuDrawnAt = now;
        reported = Send(report);
        engine.application().Quit();
    };
    std::ostringstream out;
    std::ostringstream err;
    Tools::RunClient(options, out, err);
    return reported ? 0 : 1;
}
