// How soon drovn-client's process is at work: the dynamic loader's share of a start (the shared
// libraries the program maps and binds before main) and the client's own.
//
// BM_Help: `drovn-client --help`, from exec to exit; the iteration time is the wall time, with
// the CPU time of the process (user and system) and the median wall time as counters.
//
// BM_MenuDrawn: the player's window (bench_client_start_child --window) from exec to the end of
// the frame that first presented the main menu, in a reused data folder.
//
// BM_FirstFrame/fresh and /reused: a headless offline run of the trainer battle, from exec to the
// end of its first frame, in a new data folder each time or in one that earlier runs filled. It is
// the run of bench_client_start_child, which is linked as drovn-client is: it stamps the clock as
// main begins and after the first frame, reports on its file 3, then quits.
// Counters: the median time to the first frame, the mean time to main (the loader, the static
// constructors), the CPU time by the first frame, and the shared libraries mapped then (from
// /proc/self/maps).

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bench/client_start_report.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Drovn::Bench::FirstFrameReport;
using Drovn::Bench::kFirstFrameReportFd;

int64_t Nanoseconds(clockid_t clock) { return Drovn::Bench::ClientStartNanoseconds(clock); }

struct Child {
    pid_t pid = -1;
    int64_t spawnedAt = 0;
};

// Starts `arguments` with its output dropped and, when `pipe` is given, the pipe's writing end as
// its file kFirstFrameReportFd (and its reading end closed).
Child Spawn(const std::vector<std::string>& arguments, const int* pipe = nullptr) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    if (pipe) {
        if (pipe[0] != kFirstFrameReportFd) posix_spawn_file_actions_addclose(&actions, pipe[0]);
        if (pipe[1] != kFirstFrameReportFd) posix_spawn_file_actions_adddup2(&actions, pipe[1], kFirstFrameReportFd);
    }
    std::vector<char*> argv;
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    Child child;
    child.spawnedAt = Nanoseconds(CLOCK_MONOTONIC);
    if (posix_spawn(&child.pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) child.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return child;
}

// Waits for the child; its CPU time (user and system) in nanoseconds, -1 when it failed.
int64_t Reap(const Child& child) {
    int status = 0;
    rusage usage{};
    if (wait4(child.pid, &status, 0, &usage) != child.pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    auto ns = [](const timeval& t) { return static_cast<int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_usec * 1'000; };
    return ns(usage.ru_utime) + ns(usage.ru_stime);
}

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

void BM_Help(benchmark::State& state) {
    int64_t cpu = 0;
    std::vector<double> walls;
    for (auto _ : state) {
        const Child child = Spawn({DROVN_CLIENT_PROGRAM, "--help"});
        const int64_t used = Reap(child);
        const int64_t wall = Nanoseconds(CLOCK_MONOTONIC) - child.spawnedAt;
        if (used < 0) {
            state.SkipWithError("drovn-client --help failed");
            return;
        }
        cpu += used;
        walls.push_back(static_cast<double>(wall) * 1e-6);
        state.SetIterationTime(static_cast<double>(wall) * 1e-9);
    }
    state.counters["cpuMs"] = static_cast<double>(cpu) * 1e-6 / static_cast<double>(state.iterations());
    state.counters["medianMs"] = Median(walls);
}
BENCHMARK(BM_Help)->UseManualTime()->Iterations(50)->Unit(benchmark::kMillisecond);

// One run to its first frame; false when it did not report one.
bool RunToFirstFrame(const fs::path& data, FirstFrameReport& report, int64_t& spawnedAt, bool window = false) {
    // Above the standard files and kFirstFrameReportFd, so that the child's dup2 never meets an end.
    int made[2];
    if (pipe(made) != 0) return false;
    int ends[2] = {fcntl(made[0], F_DUPFD, 10), fcntl(made[1], F_DUPFD, 10)};
    close(made[0]);
    close(made[1]);
    std::vector<std::string> arguments{DROVN_CLIENT_START_CHILD, data.string()};
    if (window) arguments.emplace_back("--window");
    const Child child = Spawn(arguments, ends);
    close(ends[1]);
    spawnedAt = child.spawnedAt;
    const bool read = child.pid > 0 && ::read(ends[0], &report, sizeof report) == static_cast<ssize_t>(sizeof report);
    close(ends[0]);
    return child.pid > 0 && Reap(child) >= 0 && read;
}

void BM_FirstFrame(benchmark::State& state) {
    const bool fresh = state.range(0) == 0;
    std::random_device entropy;
    const fs::path root = fs::temp_directory_path() / ("drovn-bench-start-" + std::to_string(entropy()));
    int runs = 0;
    auto folder = [&] { return fresh ? root / std::to_string(runs) : root / "reused"; };
    FirstFrameReport report;
    int64_t spawnedAt = 0;
    if (!fresh && !RunToFirstFrame(folder(), report, spawnedAt)) state.SkipWithError("the first run failed");
    double toMain = 0;
    double cpu = 0;
    std::vector<double> firstFrames;
    for (auto _ : state) {
        if (!RunToFirstFrame(folder(), report, spawnedAt)) {
            state.SkipWithError("the run reported no first frame");
            break;
        }
        ++runs;
        toMain += static_cast<double>(report.mainAt - spawnedAt) * 1e-6;
        cpu += static_cast<double>(report.cpuNanoseconds) * 1e-6;
        firstFrames.push_back(static_cast<double>(report.firstFrameAt - spawnedAt) * 1e-6);
        state.SetIterationTime(static_cast<double>(report.firstFrameAt - spawnedAt) * 1e-9);
    }
    std::error_code ignored;
    fs::remove_all(root, ignored);
    if (runs == 0) return;
    state.counters["toMainMs"] = toMain / runs;
    state.counters["cpuMs"] = cpu / runs;
    state.counters["libraries"] = static_cast<double>(report.libraries);
    state.counters["medianMs"] = Median(firstFrames);
    state.SetLabel(fresh ? "fresh data folder" : "reused data folder");
}
BENCHMARK(BM_FirstFrame)->Arg(0)->Arg(1)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

// The player's window from exec to the end of the frame that first presented the main menu (the
// start's splash gone), in a data folder that an earlier run filled: the iteration time; the
// median, the time to the first present and the CPU time by the menu as counters. Needs a display
// (DISPLAY, or SDL_VIDEODRIVER naming a driver).
void BM_MenuDrawn(benchmark::State& state) {
    std::random_device entropy;
    const fs::path data = fs::temp_directory_path() / ("drovn-bench-start-menu-" + std::to_string(entropy()));
    FirstFrameReport report;
    int64_t spawnedAt = 0;
    if (!RunToFirstFrame(data, report, spawnedAt, true)) state.SkipWithError("the first run drew no menu (no display?)");
    double cpu = 0, firstPresent = 0;
    std::vector<double> menus;
    for (auto _ : state) {
        if (!RunToFirstFrame(data, report, spawnedAt, true)) {
            state.SkipWithError("the run drew no menu");
            break;
        }
        cpu += static_cast<double>(report.cpuNanoseconds) * 1e-6;
        firstPresent += static_cast<double>(report.firstPresentAt - spawnedAt) * 1e-6;
        menus.push_back(static_cast<double>(report.menuDrawnAt - spawnedAt) * 1e-6);
        state.SetIterationTime(static_cast<double>(report.menuDrawnAt - spawnedAt) * 1e-9);
    }
    std::error_code ignored;
    fs::remove_all(data, ignored);
    if (menus.empty()) return;
    const double runs = static_cast<double>(menus.size());
    state.counters["cpuMs"] = cpu / runs;
    state.counters["firstPresentMs"] = firstPresent / runs;
    state.counters["medianMs"] = Median(menus);
}
BENCHMARK(BM_MenuDrawn)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
