// The child that bench_client_start starts: drovn-client's headless offline run of the trainer
// battle, which stamps the clock as main begins and at the end of its first frame, writes both to
// its file 3 (with its CPU time and the shared libraries mapped by then) and quits. It is linked
// as drovn-client is, with the same libraries and link options and without the benchmark library,
// so that its start costs what the client's does.

#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "bench/client_start_report.h"
#include "platform/backends/headless/headless_engine.h"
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

}  // namespace

int main(int argc, char** argv) {
    const int64_t mainAt = Drovn::Bench::ClientStartNanoseconds(CLOCK_MONOTONIC);
    if (argc != 2) return 2;
    Tools::ClientOptions options;
    options.dataDir = argv[1];
    options.bundledData = fs::path(DROVN_SOURCE_DIR) / "data";
    options.seed = 7;
    options.autoplay = true;
    bool reported = false;
    options.afterHeadlessFrame = [&](Quarrystone::Platform::HeadlessEngine& engine) {
        if (reported) return;
        reported = true;
        Drovn::Bench::FirstFrameReport report{.mainAt = mainAt,
                                       .firstFrameAt = Drovn::Bench::ClientStartNanoseconds(CLOCK_MONOTONIC),
                                       .cpuNanoseconds = Drovn::Bench::ClientStartNanoseconds(CLOCK_PROCESS_CPUTIME_ID)};
        report.libraries = StartChildMappedLibraries();
        if (write(Drovn::Bench::kFirstFrameReportFd, &report, sizeof report) != static_cast<ssize_t>(sizeof report)) reported = false;
        engine.application().Quit();
    };
    std::ostringstream out;
    std::ostringstream err;
    Tools::RunClient(options, out, err);
    return reported ? 0 : 1;
}
