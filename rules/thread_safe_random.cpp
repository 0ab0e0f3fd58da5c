/*
 * Draws bounded random integers from one shared generator, holding a lock for each draw so that
 * threads don't disturb the engine's state.
 */
#include "rules/thread_safe_random.h"

#include <chrono>
#include <string>

#include "lockstep/errors.h"

namespace Quarrystone::Drovn::SharedDataDefinitions {

int32_t ThreadSafeRandom::Generator::Next(int32_t minInclusive, int32_t maxExclusive) {
    if (minInclusive > maxExclusive) {
        throw ArgumentOutOfRangeException("ThreadSafeRandom: the lower bound " + std::to_string(minInclusive) +
                                          " is greater than the upper bound " + std::to_string(maxExclusive));
    }
    // Returns without drawing, so an empty range leaves the sequence where it was.
    if (minInclusive == maxExclusive) return minInclusive;
    // The distribution includes its upper bound, hence the minus one: Next(0, 3) gives 0, 1 or 2.
    std::uniform_int_distribution<int64_t> range(minInclusive, static_cast<int64_t>(maxExclusive) - 1);
    std::lock_guard lock(mutex_);
    return static_cast<int32_t>(range(engine_));
}

ThreadSafeRandom::Generator& ThreadSafeRandom::GetRandom() {
    // Built once, on the first call, even if several threads arrive together.
    static Generator global(static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()) ^
                            static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    return global;
}

}  // namespace Quarrystone::Drovn::SharedDataDefinitions
