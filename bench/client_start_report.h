#pragma once
// What bench_client_start's child reports at its first frame, through a pipe on its file 3.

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
};

inline int64_t ClientStartNanoseconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

}  // namespace Drovn::Bench
