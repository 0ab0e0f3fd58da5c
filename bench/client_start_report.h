#pragma once
// What bench_client_start's child reports at its first frame (a window run: once the main menu is
// drawn), through a pipe on its file 3.

#include <cstdint>
#include <ctime>

namespace Drovn::Bench {

inline constexpr int kFirstFrameReportFd = 3;

// The times on the system's monotonic clock, in nanoseconds.
struct FirstFrameReport {
    int64_t mainAt = 0;
    int64_t firstFrameAt = 0;
    int64_t cpuNanoseconds = 0;   // the process's, user and system, by the first frame
    int64_t libraries = 0;        // shared libraries mapped by then
    // A window run: the end of the frame that first presented and of the first frame that
    // presented the main menu, the start's loading bar gone (0: none). A window's frame waits for
    // its beat before it runs, so that its end is its present.
    int64_t firstPresentAt = 0;
    int64_t menuDrawnAt = 0;
};

inline int64_t ClientStartNanoseconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

}  // namespace Drovn::Bench
