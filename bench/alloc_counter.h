#pragma once
// Counts heap allocations made by the whole process, so that a benchmark can show
// that its hot path allocates nothing per frame.

#include <cstdint>

namespace Drovn::Bench {

// Allocations made since the process started.
uint64_t AllocationCount() noexcept;

// While on, and where the environment's DROVN_ALLOC_TRACE names a file, each counted allocation
// writes its size and call stack to that file (bench/alloc_stacks.py groups them by stack):
// how a benchmark's allocations per frame are found.
void TraceAllocations(bool on) noexcept;

// Counts the allocations made while it is alive.
class AllocationScope {
public:
    AllocationScope() noexcept : start_(AllocationCount()) {}
    uint64_t Count() const noexcept { return AllocationCount() - start_; }

private:
    uint64_t start_;
};

}  // namespace Drovn::Bench
