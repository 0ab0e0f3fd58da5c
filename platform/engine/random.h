#pragma once
// The engine's general random generator, for whatever outside the battle needs chance (the seeds
// of local battles, for instance). The battle never draws from it. Seeded by the backend: a fixed
// seed in tests, the device's entropy otherwise. xoshiro256**, the same numbers on every compiler.

#include <cstdint>

namespace Quarrystone::Platform {

class Random {
public:
    explicit Random(uint64_t seed) noexcept { Seed(seed); }
    void Seed(uint64_t seed) noexcept;

    uint64_t Next() noexcept;
    // An integer in [min, max); min when max <= min.
    int32_t Range(int32_t min, int32_t max) noexcept;
    // A float in [min, max].
    float Range(float min, float max) noexcept;
    // A float in [0, 1].
    float Value() noexcept;

private:
    uint64_t s_[4];
};

}  // namespace Quarrystone::Platform
