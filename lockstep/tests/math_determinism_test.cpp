// Golden values of the battle's exact arithmetic. These run in the sanitized debug build
// and in the optimised release build (label "determinism"): every build and device must
// compute the same bits. The expected values come from an independent Python
// re-implementation of the rules (math_golden_gen.py beside this file) and, for MT19937,
// from the published reference sequence.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "lockstep/math/fnv_incremental_hash.h"
#include "lockstep/math/random_system.h"
#include "lockstep/math/trig.h"
#include "lockstep/math/vector2_fixed.h"

using namespace Quarrystone::Lockstep::Math;
using H = FNVIncrementalHash;

TEST(MathDeterminism, Mt19937ReferenceSequence) {
    RandomSystem r;
    // 5489 is the seed a default-constructed std::mt19937 uses, so these draws can be set against
    // the standard library's generator below. The vector counts from 0: draws[999] is the 1000th
    // output.
    r.init_genrand(5489);
    std::vector<uint32_t> draws;
    for (int i = 0; i < 10000; ++i) draws.push_back(r.genrand_int32());
    EXPECT_EQ(draws[0], 3499211612u);
    EXPECT_EQ(draws[1], 581869302u);
    EXPECT_EQ(draws[2], 3890346734u);
    EXPECT_EQ(draws[999], 1341017984u);
    // The C++ standard's check value for mt19937: the 10000th output of the default seed.
    EXPECT_EQ(draws[9999], 4123659995u);
    std::mt19937 ref;
    // Skipping 9999 outputs makes the next call return the 10000th, the counterpart of
    // draws[9999].
    ref.discard(9999);
    EXPECT_EQ(ref(), 4123659995u);
}

TEST(MathDeterminism, Mt19937FoldedDraws) {
    RandomSystem r;
    r.init_genrand(20240601);
    uint64_t h = H::initialBasis;
    // Each result is the basis for the next fold, so one wrong or swapped draw changes the final
    // hash. The cast fixes the folded type as a signed 32-bit value.
    for (int i = 0; i < 10000; ++i) h = H::CalculateIncrementalHash(static_cast<int32_t>(r.genrand_int32()), h);
    EXPECT_EQ(h, 0xDDBF37DDC7739131ull);

    // Seeding from a key array runs a different initialisation from the single-number seed above,
    // so it gets a hash of its own, restarted from the initial basis.
    const uint32_t key[] = {0x123, 0x234, 0x345, 0x456};
    RandomSystem a;
    a.init_by_array(key, 4);
    h = H::initialBasis;
    for (int i = 0; i < 5000; ++i) h = H::CalculateIncrementalHash(static_cast<int32_t>(a.genrand_int32()), h);
    EXPECT_EQ(h, 0x5E0F82DC7205D816ull);
}

TEST(MathDeterminism, FnvFolds) {
    // The benchmark's 100-byte record: bytes (i * 37 + 11) mod 256.
    uint64_t h = H::initialBasis;
    for (int i = 0; i < 100; ++i) h = H::CalculateIncrementalHash(static_cast<uint8_t>((i * 37 + 11) % 256), h);
    EXPECT_EQ(h, 0xAAEE521C6595B2A1ull);

    h = H::initialBasis;
    for (int64_t i = 0; i < 256; ++i) {
        h = H::CalculateIncrementalHash(static_cast<uint8_t>(i), h);
        h = H::CalculateIncrementalHash((i & 1) != 0, h);
        // From i = 2 the product no longer fits: the constant is -1640531527 as int32_t, and twice
        // that is below the 32-bit minimum. A plain signed multiply would be undefined there.
        h = H::CalculateIncrementalHash(WrapMul32(static_cast<int32_t>(i), static_cast<int32_t>(0x9E3779B9u)), h);
        h = H::CalculateIncrementalHash(WrapMul(i, static_cast<int64_t>(0x9E3779B97F4A7C15ull)), h);
        h = H::CalculateIncrementalHash(Vector2Fixed(WrapMul(i, -123456789), WrapMul(i, 987654321)), h);
    }
    EXPECT_EQ(h, 0xD4F46D5E3450A9E6ull);
}

TEST(MathDeterminism, VectorArithmetic) {
    std::vector<Vector2Fixed> vs;
    uint64_t s = 0xD1B54A32D192ED03ull;
    auto next = [&s] {
        s = s * 6364136223846793005ull + 1442695040888963407ull;
        return s;
    };
    for (int i = 0; i < 2000; ++i) {
        // The shift keeps the top 31 bits, because the low bits of such a generator repeat
        // quickly. The remainder is 0 to 400000, so coordinates run from -200000 to 200000.
        // Drawing x and y in separate statements fixes their order; as two arguments of one call
        // they could be evaluated either way round.
        const int64_t x = static_cast<int64_t>((next() >> 33) % 400001) - 200000;
        const int64_t y = static_cast<int64_t>((next() >> 33) % 400001) - 200000;
        vs.emplace_back(x, y);
    }
    uint64_t h = H::initialBasis;
    for (size_t k = 0; k < vs.size(); ++k) {
        const Vector2Fixed a = vs[k];
        // 7 and 2000 share no factor, so every vector serves as b exactly once, and 6k + 3 is odd,
        // so no index pairs with itself. For example k = 0 takes entry 3 and k = 1999 takes entry
        // 1996.
        const Vector2Fixed b = vs[(k * 7 + 3) % vs.size()];
        h = H::CalculateIncrementalHash(a.LengthSquared(), h);
        h = H::CalculateIncrementalHash(a.Length(), h);
        h = H::CalculateIncrementalHash(a.Normalized(), h);
        h = H::CalculateIncrementalHash(a * b, h);
        h = H::CalculateIncrementalHash(Vector2Fixed::Distance(a, b), h);
        h = H::CalculateIncrementalHash(Vector2Fixed::Heading(a, b), h);
        h = H::CalculateIncrementalHash(Vector2Fixed::Angle(a, b), h);
        h = H::CalculateIncrementalHash(a * int64_t{1750}, h);
    }
    EXPECT_EQ(h, 0x4AF4A62E72AAB9C3ull);
}

TEST(MathDeterminism, TrigTables) {
    uint64_t h = H::initialBasis;
    for (int32_t d = -1000; d <= 1000; ++d) {
        h = H::CalculateIncrementalHash(Trig::Sin(d), h);
        h = H::CalculateIncrementalHash(Trig::Cos(d), h);
    }
    for (int64_t y = -50; y <= 50; ++y) {
        // The grid covers all four quadrants, both axes and the origin. The unequal factors mean
        // that |y| and |x| match only at (0, 0).
        for (int64_t x = -50; x <= 50; ++x) h = H::CalculateIncrementalHash(Trig::Atan2Deg(y * 1237, x * 911), h);
    }
    for (int32_t v : Trig::acosLUT) h = H::CalculateIncrementalHash(v, h);
    EXPECT_EQ(h, 0x0C3F52C61681D517ull);

    // Hashing the table alone narrows down a failure: if only the combined hash above differs,
    // look at Sin, Cos or Atan2Deg rather than at the table.
    uint64_t table = H::initialBasis;
    for (int32_t v : Trig::acosLUT) table = H::CalculateIncrementalHash(v, table);
    EXPECT_EQ(table, 0x1123BAE20615B2D5ull) << "the committed arccosine table changed";
}
