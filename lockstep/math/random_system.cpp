/*
 * Implements MT19937 seeding, block regeneration and the derived draws that turn raw 32-bit words
 * into ranges, randomly rounded integers and floats. The draws share one state array and the index
 * mti, so each draw moves the sequence on for all later ones. Seeding leaves mti at N, which makes
 * the next genrand_int32() call Regenerate before it reads a word. The number and order of draws
 * per method are therefore part of the result.
 */
#include "lockstep/math/random_system.h"

#include "lockstep/errors.h"
#include "lockstep/math/float_conversion.h"

namespace Quarrystone::Lockstep::Math {

void RandomSystem::init_genrand(uint32_t s) noexcept {
    mt.fill(0);
    mt[0] = s;
    // The member mti is the loop counter, so it ends at N and the first draw regenerates.
    for (mti = 1; mti < N; ++mti) {
        const uint32_t prev = mt[static_cast<size_t>(mti - 1)];
        mt[static_cast<size_t>(mti)] = 1812433253u * (prev ^ (prev >> 30)) + static_cast<uint32_t>(mti);
    }
}

void RandomSystem::init_by_array(std::span<const uint32_t> init_key, int32_t key_length) {
    init_genrand(19650218u);
    int32_t i = 1;
    int32_t j = 0;
    for (int32_t k = (N > key_length ? N : key_length); k != 0; --k) {
        // An empty key throws here, after init_genrand has already replaced the state.
        if (j < 0 || static_cast<size_t>(j) >= init_key.size())
            throw IndexOutOfRangeException("Index was outside the bounds of the array.");
        const uint32_t prev = mt[static_cast<size_t>(i - 1)];
        mt[static_cast<size_t>(i)] = (mt[static_cast<size_t>(i)] ^ ((prev ^ (prev >> 30)) * 1664525u)) +
                                     init_key[static_cast<size_t>(j)] + static_cast<uint32_t>(j);
        ++i;
        ++j;
        if (i >= N) {
            // Word 0 takes the last word because the next step at i = 1 reads mt[i - 1].
            mt[0] = mt[N - 1];
            i = 1;
        }
        if (j >= key_length) j = 0;
    }
    for (int32_t k = N - 1; k != 0; --k) {
        const uint32_t prev = mt[static_cast<size_t>(i - 1)];
        mt[static_cast<size_t>(i)] =
            (mt[static_cast<size_t>(i)] ^ ((prev ^ (prev >> 30)) * 1566083941u)) - static_cast<uint32_t>(i);
        ++i;
        if (i >= N) {
            mt[0] = mt[N - 1];
            i = 1;
        }
    }
    // A set top bit guarantees that the state is not all zero, which would only ever yield zeros.
    mt[0] = 0x80000000u;
}

void RandomSystem::Regenerate() noexcept {
    if (mti == N + 1) init_genrand(5489u);
    int32_t kk = 0;
    for (; kk < N - M; ++kk) {
        const uint32_t y = (mt[kk] & UPPER_MASK) | (mt[kk + 1] & LOWER_MASK);
        mt[kk] = mt[kk + M] ^ (y >> 1) ^ mag01[y & 1u];
    }
    for (; kk < N - 1; ++kk) {
        const uint32_t y = (mt[kk] & UPPER_MASK) | (mt[kk + 1] & LOWER_MASK);
        // M - N is negative: at kk = 227 this reads mt[0], already renewed in this pass, so the
        // update must run in ascending order.
        mt[kk] = mt[kk + (M - N)] ^ (y >> 1) ^ mag01[y & 1u];
    }
    const uint32_t y = (mt[N - 1] & UPPER_MASK) | (mt[0] & LOWER_MASK);
    mt[N - 1] = mt[M - 1] ^ (y >> 1) ^ mag01[y & 1u];
    mti = 0;
}

double RandomSystem::genrand_res53() noexcept {
    // Two statements fix the draw order; a supplies the high 27 bits and b the low 26.
    const uint32_t a = genrand_int32() >> 5;
    const uint32_t b = genrand_int32() >> 6;
    return (a * 67108864.0 + b) * (1.0 / 9007199254740992.0);
}

int32_t RandomSystem::Remainder(uint32_t value, int32_t divisor) {
    const uint32_t d = static_cast<uint32_t>(divisor);
    if (d == 0) throw DivideByZeroException("Attempted to divide by zero.");
    return static_cast<int32_t>(value % d);
}

int32_t RandomSystem::genrand_intToN(int32_t n) { return Remainder(genrand_int32(), n); }

int32_t RandomSystem::genrand_intOnInterval(int32_t a, int32_t b) {
    // The full 32-bit interval wraps span to 0, so Remainder throws.
    const int32_t span = WrapAdd32(WrapSub32(b, a), 1);
    return WrapAdd32(a, Remainder(genrand_int32(), span));
}

int32_t RandomSystem::RoundToIntRandomly(int32_t value, int32_t divisor) {
    // For 7 / 4, r is 0 to 3: 7 gives 1, while 8, 9 and 10 give 2, so the result is 2 about three
    // times in four.
    const int32_t r = Remainder(genrand_int32(), divisor);
    return Div32(WrapAdd32(value, r), divisor);
}

int32_t RandomSystem::RoundToIntRandomly(float value, int32_t divisor) noexcept {
    const float quotient = value / static_cast<float>(divisor);
    const float fraction = static_cast<float>(genrand_real2());
    return TruncateToInt32(quotient + fraction);
}

int32_t RandomSystem::RoundToIntRandomly(float value) noexcept {
    const float fraction = static_cast<float>(genrand_real2());
    return TruncateToInt32(fraction + value);
}

float RandomSystem::genrand_floatInRange(float a, float b) noexcept {
    const float span = b - a;
    const double unit = genrand_int32() * (1.0 / 4294967295.0);
    return static_cast<float>(unit * static_cast<double>(span) + static_cast<double>(a));
}

int32_t RandomSystem::genrand_TwoDieRandom(int32_t min, int32_t max) {
    // Bounds 3 and 7 give draws in [1, 3] and [2, 4], so the sum covers 3 to 7 and favours the
    // middle.
    const int32_t first = genrand_intOnInterval(min / 2, max / 2);
    const int32_t second = genrand_intOnInterval(min / 2 + (min & 1), max / 2 + (max & 1));
    return WrapAdd32(first, second);
}

}  // namespace Quarrystone::Lockstep::Math
