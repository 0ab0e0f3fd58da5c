#pragma once
// RandomSystem: the battle's only random generator, the MT19937 32-bit
// reference Mersenne Twister, seeded once per battle. Its position in the state
// (peek_state) is folded into every frame hash. Not copyable: a copy would be a second
// generator drifting apart from the battle's one.

#include <array>
#include <cstdint>
#include <span>

#include "lockstep/math/wrapping.h"

namespace Quarrystone::Lockstep::Math {

class RandomSystem {
public:
    static constexpr int32_t N = 624;
    static constexpr int32_t M = 397;
    static constexpr uint32_t MATRIX_A = 0x9908B0DFu;
    static constexpr uint32_t UPPER_MASK = 0x80000000u;
    static constexpr uint32_t LOWER_MASK = 0x7FFFFFFFu;

    // Unseeded: mti = N + 1; the first draw seeds with 5489.
    RandomSystem() noexcept = default;
    RandomSystem(const RandomSystem&) = delete;
    RandomSystem& operator=(const RandomSystem&) = delete;

    // Seeds a fresh state from s; mti = 624.
    void init_genrand(uint32_t s) noexcept;
    // The reference seeding by an array. Reads init_key[0 .. key_length-1] (at least
    // init_key[0]); IndexOutOfRangeException if that runs past the array.
    void init_by_array(std::span<const uint32_t> init_key, int32_t key_length);
    void init_by_array(std::span<const uint32_t> init_key) {
        init_by_array(init_key, static_cast<int32_t>(init_key.size()));
    }

    // Next 32-bit output.
    uint32_t genrand_int32() noexcept {
        if (mti >= N) Regenerate();
        uint32_t y = mt[static_cast<size_t>(mti++)];
        y ^= (y >> 11);
        y ^= (y << 7) & 0x9D2C5680u;
        y ^= (y << 15) & 0xEFC60000u;
        y ^= (y >> 18);
        return y;
    }

    // mti as unsigned, without drawing: 625 unseeded, 624 used up, else the next index.
    uint32_t peek_state() const noexcept { return static_cast<uint32_t>(mti); }

    // genrand_int32() >> 1.
    int32_t genrand_int31() noexcept { return static_cast<int32_t>(genrand_int32() >> 1); }
    // [0, 1]
    double genrand_real1() noexcept { return genrand_int32() * (1.0 / 4294967295.0); }
    // [0, 1)
    double genrand_real2() noexcept { return genrand_int32() * (1.0 / 4294967296.0); }
    // (0, 1)
    double genrand_real3() noexcept { return (static_cast<double>(genrand_int32()) + 0.5) * (1.0 / 4294967296.0); }
    // [0, 1) with 53-bit resolution; two draws, a then b.
    double genrand_res53() noexcept;

    // genrand_int32() % (uint)n: in [0, n) for n > 0. DivideByZeroException for n = 0.
    int32_t genrand_intToN(int32_t n);
    // a + genrand_int32() % (uint)(b - a + 1): in [a, b] for a <= b.
    int32_t genrand_intOnInterval(int32_t a, int32_t b);
    // (value + genrand_int32() % (uint)divisor) / divisor, signed 32-bit truncating.
    int32_t RoundToIntRandomly(int32_t value, int32_t divisor);
    // (int)(value / divisor + (float)genrand_real2()), single precision.
    int32_t RoundToIntRandomly(float value, int32_t divisor) noexcept;
    // (int)((float)genrand_real2() + value), single precision.
    int32_t RoundToIntRandomly(float value) noexcept;
    // (float)(genrand_int32() * (1/4294967295) * (double)(b - a) + a): in [a, b].
    float genrand_floatInRange(float a, float b) noexcept;
    // Sum of a draw in [min/2, max/2] and one in [min/2 + (min & 1), max/2 + (max & 1)].
    int32_t genrand_TwoDieRandom(int32_t min, int32_t max);

private:
    // Step 1 of the draw: seeds with 5489 when never seeded, then regenerates all words.
    void Regenerate() noexcept;
    static int32_t Remainder(uint32_t value, int32_t divisor);

    std::array<uint32_t, N> mt{};
    int32_t mti = N + 1;
    static constexpr std::array<uint32_t, 2> mag01 = {0u, MATRIX_A};
};

}  // namespace Quarrystone::Lockstep::Math
