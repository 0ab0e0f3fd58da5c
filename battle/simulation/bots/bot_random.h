#pragma once
// The computer opponents' own random generator. It is deliberately not the battle's
// RandomSystem: a bot's choices reach the battle only as the commands it sends, so its
// draws never move the battle's generator and never show in a frame hash. In the game it is
// seeded from the clock; tests and tools pass a seed to make a bot's choices repeatable.
//
// The mapping from the engine's words to ranges is written out here (no standard
// distribution) so that a seed gives the same draws with every standard library.

#include <cstdint>
#include <random>

namespace Quarrystone::Drovn::Game {

class BotRandom {
public:
    explicit BotRandom(uint32_t seed) noexcept : engine_(seed) {}

    // A seed from the wall clock and the steady clock, different for bots made in a row.
    static uint32_t ClockSeed() noexcept;
    // A second, unrelated seed derived from seed (for a bot's helper generators).
    static uint32_t DeriveSeed(uint32_t seed, uint32_t stream) noexcept;

    // Uniform in [0, maxExclusive); 0 when maxExclusive is 0 or 1.
    // ArgumentOutOfRangeException for a negative bound.
    int32_t Next(int32_t maxExclusive);
    // Uniform in [minInclusive, maxExclusive); minInclusive when the two are equal.
    // ArgumentOutOfRangeException when minInclusive is greater than maxExclusive.
    int32_t Next(int32_t minInclusive, int32_t maxExclusive);
    // Uniform in [0, 1).
    double NextDouble() noexcept;

private:
    // Uniform in [0, range) for 1 <= range <= 2^32.
    uint64_t Below(uint64_t range) noexcept;

    std::mt19937 engine_;
};

}  // namespace Quarrystone::Drovn::Game
