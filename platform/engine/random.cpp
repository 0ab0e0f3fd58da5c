/*
 * Expands one 64-bit seed into four state words and steps them to give 64-bit numbers, from which
 * the integer and float draws are scaled. Each Next changes the state, so the order of calls
 * decides the numbers; an integer range with max <= min takes no draw.
 */
#include "platform/engine/random.h"

namespace Quarrystone::Platform {
namespace {

uint64_t SplitMix(uint64_t& x) noexcept {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

uint64_t Rotl(uint64_t x, int k) noexcept { return (x << k) | (x >> (64 - k)); }

}  // namespace

// SplitMix steps the seed for each word, so the four differ even for seed 0; from an all-zero
// state Next would return 0 forever.
void Random::Seed(uint64_t seed) noexcept {
    for (auto& s : s_) s = SplitMix(seed);
}

uint64_t Random::Next() noexcept {
    const uint64_t result = Rotl(s_[1] * 5, 7) * 9;
    // Taken before s_[1] changes below.
    const uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 45);
    return result;
}

int32_t Random::Range(int32_t min, int32_t max) noexcept {
    if (max <= min) return min;
    // For min -5 and max 5 span is 10; a draw of 2^63 gives r = 5, so the result is 0.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    // Lemire's multiply-shift: unbiased enough for a span below 2^32 with 64 random bits.
    const uint64_t r = static_cast<uint64_t>((static_cast<unsigned __int128>(Next()) * span) >> 64);
    return static_cast<int32_t>(static_cast<int64_t>(min) + static_cast<int64_t>(r));
}

float Random::Value() noexcept {
    // 24 random bits over [0, 1], both ends included.
    return static_cast<float>(Next() >> 40) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float min, float max) noexcept { return min + (max - min) * Value(); }

}  // namespace Quarrystone::Platform
