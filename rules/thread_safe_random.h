#pragma once
// The one general-purpose random generator of the rules code (shop offers, reward sorting and
// the like), seeded from the clock when first used. It is not the battle's RandomSystem: nothing
// that must come out the same on two devices may draw from it. Draws may come from any thread.

#include <cstdint>
#include <mutex>
#include <random>

namespace Quarrystone::Drovn::SharedDataDefinitions {

class ThreadSafeRandom {
public:
    class Generator {
    public:
        explicit Generator(uint64_t seed) : engine_(seed) {}
        // A value in [minInclusive, maxExclusive); minInclusive when the two are equal. Throws
        // ArgumentOutOfRangeException when minInclusive is greater than maxExclusive.
        int32_t Next(int32_t minInclusive, int32_t maxExclusive);
        // A value in [0, maxExclusive); throws ArgumentOutOfRangeException for a negative bound.
        int32_t Next(int32_t maxExclusive) { return Next(0, maxExclusive); }

    private:
        std::mutex mutex_;
        std::mt19937_64 engine_;
    };

    static Generator& GetRandom();
};

}  // namespace Quarrystone::Drovn::SharedDataDefinitions
