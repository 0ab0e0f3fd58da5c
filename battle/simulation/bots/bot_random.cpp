/*
 * Turns the engine's 32-bit words into bounded integers and fractions, and mixes clocks or other
 * seeds into new seeds. The integer draws go through Below, which redraws words that would favour
 * low results, unless the range holds at most one value.
 */
#include "battle/simulation/bots/bot_random.h"

#include <atomic>
#include <chrono>
#include <string>

#include "lockstep/errors.h"

namespace Quarrystone::Drovn::Game {

uint32_t BotRandom::ClockSeed() noexcept {
    static std::atomic<uint32_t> counter{0};
    const auto wall = static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    const auto steady = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    // The counter sits in the upper half and is folded down in the next line, so calls that read
    // equal clock ticks still mix different inputs.
    const uint64_t mixed = wall ^ (steady << 1) ^ (static_cast<uint64_t>(counter.fetch_add(1)) << 32);
    return DeriveSeed(static_cast<uint32_t>(mixed ^ (mixed >> 32)), 0);
}

uint32_t BotRandom::DeriveSeed(uint32_t seed, uint32_t stream) noexcept {
    // splitmix64 finaliser: neighbouring seeds and streams give unrelated results.
    uint64_t z = (static_cast<uint64_t>(seed) << 32 | stream) + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return static_cast<uint32_t>(z ^ (z >> 32));
}

// A range of 0 would divide by zero; Next passes 2 or more. For 2500 the limit is 4294965000, and
// the 2296 words from there up are redrawn.
uint64_t BotRandom::Below(uint64_t range) noexcept {
    // Rejection keeps every value equally likely.
    const uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % range);
    uint64_t word = engine_();
    while (word >= limit) word = engine_();
    return word % range;
}

int32_t BotRandom::Next(int32_t maxExclusive) {
    if (maxExclusive < 0) {
        throw ArgumentOutOfRangeException("BotRandom: the bound " + std::to_string(maxExclusive) + " is negative");
    }
    return Next(0, maxExclusive);
}

int32_t BotRandom::Next(int32_t minInclusive, int32_t maxExclusive) {
    if (minInclusive > maxExclusive) {
        throw ArgumentOutOfRangeException("BotRandom: the lower bound " + std::to_string(minInclusive) +
                                          " is greater than the upper bound " + std::to_string(maxExclusive));
    }
    // Widened first, since INT32_MIN to INT32_MAX spans 4294967295.
    const uint64_t range = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // No word is drawn here, so such a call leaves the later draws of a seed unchanged.
    if (range <= 1) return minInclusive;
    return static_cast<int32_t>(minInclusive + static_cast<int64_t>(Below(range)));
}

double BotRandom::NextDouble() noexcept { return static_cast<double>(engine_()) * (1.0 / 4294967296.0); }

}  // namespace Quarrystone::Drovn::Game
