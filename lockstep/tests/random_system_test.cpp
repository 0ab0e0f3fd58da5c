// RandomSystem: MT19937 against the published reference (std::mt19937 is the
// same generator, and mt19937ar.out gives init_by_array's outputs), the peek_state cycle,
// and every derived draw checked against its formula on a twin generator.

#include "lockstep/math/random_system.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <type_traits>

using namespace Quarrystone;
using namespace Quarrystone::Lockstep::Math;

// Since a generator can't be copied, two in the same state come from seeding both alike, as Twins
// does below.
static_assert(!std::is_copy_constructible_v<RandomSystem>);
static_assert(!std::is_copy_assignable_v<RandomSystem>);

TEST(RandomSystem, ConstantsAndFreshState) {
    EXPECT_EQ(RandomSystem::N, 624);
    EXPECT_EQ(RandomSystem::M, 397);
    EXPECT_EQ(RandomSystem::MATRIX_A, 0x9908B0DFu);
    EXPECT_EQ(RandomSystem::UPPER_MASK, 0x80000000u);
    EXPECT_EQ(RandomSystem::LOWER_MASK, 0x7FFFFFFFu);
    RandomSystem r;
    // 625 is N + 1 and marks a generator that was never seeded; 624, or N, means that the next
    // draw has to produce a new block of words first.
    EXPECT_EQ(r.peek_state(), 625u);
}

TEST(RandomSystem, Seed5489GivesTheReferenceSequence) {
    RandomSystem r;
    r.init_genrand(5489);
    EXPECT_EQ(r.genrand_int32(), 3499211612u);
    EXPECT_EQ(r.genrand_int32(), 581869302u);
    EXPECT_EQ(r.genrand_int32(), 3890346734u);
    EXPECT_EQ(r.genrand_int32(), 3586334585u);
    EXPECT_EQ(r.genrand_int32(), 545404204u);
}

TEST(RandomSystem, UnseededDrawsSeedWith5489) {
    RandomSystem unseeded, seeded;
    seeded.init_genrand(5489);
    // 2000 draws pass three block ends, at 624, 1248 and 1872, so the automatic seeding must
    // happen once and not return with a later block.
    for (int i = 0; i < 2000; ++i) ASSERT_EQ(unseeded.genrand_int32(), seeded.genrand_int32()) << i;
}

TEST(RandomSystem, MatchesStdMt19937ForManySeeds) {
    for (uint32_t seed : {0u, 1u, 42u, 5489u, 19650218u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu}) {
        RandomSystem r;
        r.init_genrand(seed);
        std::mt19937 ref(seed);
        // 3 * 624 + 5 draws use up three whole blocks and read five words of a fourth, so
        // regeneration is compared as well as seeding.
        for (int i = 0; i < 3 * 624 + 5; ++i) ASSERT_EQ(r.genrand_int32(), ref()) << "seed " << seed << " draw " << i;
    }
}

TEST(RandomSystem, ReseedingStartsOver) {
    RandomSystem r;
    r.init_genrand(7);
    const uint32_t first = r.genrand_int32();
    // These draws run beyond the first block of 624, so the state words have been replaced by the
    // time the second seeding has to restore them.
    for (int i = 0; i < 1000; ++i) r.genrand_int32();
    r.init_genrand(7);
    EXPECT_EQ(r.peek_state(), 624u);
    EXPECT_EQ(r.genrand_int32(), first);
}

TEST(RandomSystem, InitByArrayMatchesTheReferenceOutput) {
    // mt19937ar.c's main(): init_by_array({0x123, 0x234, 0x345, 0x456}, 4).
    const std::array<uint32_t, 4> key = {0x123, 0x234, 0x345, 0x456};
    RandomSystem r;
    r.init_by_array(key, 4);
    const uint32_t expected[] = {1067595299u, 955945823u,  477289528u, 4107218783u, 4228976476u,
                                 3344332714u, 3355579695u, 227628506u, 810200273u,  2591290167u};
    for (uint32_t e : expected) EXPECT_EQ(r.genrand_int32(), e);
    EXPECT_EQ(r.peek_state(), 10u);

    RandomSystem s;
    s.init_by_array(key);  // key length taken from the span
    EXPECT_EQ(s.genrand_int32(), 1067595299u);
}

TEST(RandomSystem, InitByArrayReadingPastTheKeyFails) {
    const std::array<uint32_t, 2> key = {1, 2};
    RandomSystem r;
    // Two words with a stated length of 3 would read key[2], so the length is checked against the
    // real span.
    EXPECT_THROW(r.init_by_array(key, 3), IndexOutOfRangeException);
    // A length of 0 is no way out: the first word is still read, and an empty span has none.
    EXPECT_THROW(r.init_by_array(std::span<const uint32_t>(), 0), IndexOutOfRangeException);
    // A shorter key length than the array is fine; only the first words are read.
    RandomSystem a, b;
    const std::array<uint32_t, 1> one = {1};
    a.init_by_array(key, 1);
    b.init_by_array(one, 1);
    EXPECT_EQ(a.genrand_int32(), b.genrand_int32());
}

TEST(RandomSystem, PeekStateCycle) {
    RandomSystem r;
    EXPECT_EQ(r.peek_state(), 625u);
    r.init_genrand(12345);
    EXPECT_EQ(r.peek_state(), 624u);
    r.genrand_int32();
    EXPECT_EQ(r.peek_state(), 1u);
    // With the draw above this makes 624, which uses up the block and brings the position back to
    // 624, the same value as right after seeding.
    for (int i = 1; i < 624; ++i) r.genrand_int32();
    EXPECT_EQ(r.peek_state(), 624u);
    r.genrand_int32();  // the 625th draw regenerates
    EXPECT_EQ(r.peek_state(), 1u);

    RandomSystem unseeded;
    unseeded.genrand_int32();
    EXPECT_EQ(unseeded.peek_state(), 1u);
}

namespace {
// Two generators with the same seed: one makes the derived draw, the other the raw
// genrand_int32() the formula is applied to.
struct Twins {
    // Both must use up the same number of raw draws in a test; one extra draw on either side would
    // shift every later comparison.
    RandomSystem a, b;
    explicit Twins(uint32_t seed) {
        a.init_genrand(seed);
        b.init_genrand(seed);
    }
};
}  // namespace

TEST(RandomSystem, Int31AndRealsFollowTheirFormulas) {
    Twins t(99);
    for (int i = 0; i < 500; ++i) {
        // The shift drops the lowest bit and leaves 31, so the result is never negative.
        ASSERT_EQ(t.a.genrand_int31(), static_cast<int32_t>(t.b.genrand_int32() >> 1));
        // Dividing by 2^32 - 1 lets the largest draw reach exactly 1.0. Dividing by 2^32, as the
        // next line does, stays below 1, and the added 0.5 in the one after also keeps the result
        // above 0.
        ASSERT_EQ(t.a.genrand_real1(), t.b.genrand_int32() * (1.0 / 4294967295.0));
        ASSERT_EQ(t.a.genrand_real2(), t.b.genrand_int32() * (1.0 / 4294967296.0));
        ASSERT_EQ(t.a.genrand_real3(), (static_cast<double>(t.b.genrand_int32()) + 0.5) * (1.0 / 4294967296.0));
        // The first draw gives the upper 27 bits and the second the lower 26; hi * 2^26 + lo is a
        // 53-bit number, which a double holds exactly. Swapping the two draws would change the
        // result.
        const uint32_t hi = t.b.genrand_int32() >> 5;
        const uint32_t lo = t.b.genrand_int32() >> 6;
        ASSERT_EQ(t.a.genrand_res53(), (hi * 67108864.0 + lo) * (1.0 / 9007199254740992.0));
        // Equal positions show that each formula used as many raw draws as the generator did, two
        // of them for genrand_res53.
        ASSERT_EQ(t.a.peek_state(), t.b.peek_state());
    }
    RandomSystem r;
    r.init_genrand(5);
    for (int i = 0; i < 2000; ++i) {
        const double a = r.genrand_real1(), b = r.genrand_real2(), c = r.genrand_real3(), d = r.genrand_res53();
        ASSERT_TRUE(a >= 0.0 && a <= 1.0);
        ASSERT_TRUE(b >= 0.0 && b < 1.0);
        ASSERT_TRUE(c > 0.0 && c < 1.0);
        ASSERT_TRUE(d >= 0.0 && d < 1.0);
    }
}

// The position goes from 1 to 3, so one call shifts all later draws by two.
TEST(RandomSystem, Res53MakesTwoDraws) {
    RandomSystem r;
    r.init_genrand(1);
    r.genrand_int32();
    EXPECT_EQ(r.peek_state(), 1u);
    r.genrand_res53();
    EXPECT_EQ(r.peek_state(), 3u);
}

TEST(RandomSystem, IntegerDrawsUseTheUnsignedRemainder) {
    Twins t(2024);
    for (int i = 0; i < 500; ++i) {
        // The remainder is taken before the cast. Casting first would turn draws of 2^31 and above
        // negative, and with them the results.
        ASSERT_EQ(t.a.genrand_intToN(7), static_cast<int32_t>(t.b.genrand_int32() % 7u));
        // The interval includes both ends: 3 - -3 + 1 gives 7 values, and the remainders 0 to 6
        // map to -3 to 3.
        ASSERT_EQ(t.a.genrand_intOnInterval(-3, 3), -3 + static_cast<int32_t>(t.b.genrand_int32() % 7u));
        // A negative n is taken as unsigned: the remainder by 2^32 - 5.
        ASSERT_EQ(t.a.genrand_intToN(-5), static_cast<int32_t>(t.b.genrand_int32() % 4294967291u));
    }
    RandomSystem r;
    r.init_genrand(3);
    for (int i = 0; i < 1000; ++i) {
        const uint32_t before = r.peek_state();
        ASSERT_EQ(r.genrand_intToN(1), 0);
        // The result for n = 1 is fixed, yet a draw is still used up. Returning 0 early would
        // shift every later number in the sequence.
        ASSERT_NE(r.peek_state(), before);  // still advances
        ASSERT_EQ(r.genrand_intOnInterval(5, 5), 5);
        const int32_t v = r.genrand_intOnInterval(-3, 3);
        ASSERT_TRUE(v >= -3 && v <= 3);
        const int32_t n = r.genrand_intToN(10);
        ASSERT_TRUE(n >= 0 && n < 10);
    }
    EXPECT_THROW(r.genrand_intToN(0), DivideByZeroException);
    // The whole 32-bit range: b - a + 1 wraps to 0.
    EXPECT_THROW(r.genrand_intOnInterval(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()),
                 DivideByZeroException);
}

TEST(RandomSystem, RoundToIntRandomly) {
    Twins t(77);
    for (int i = 0; i < 500; ++i) {
        // The random part is added before the integer division: 7 + 0 gives 3 and 7 + 1 gives 4,
        // so 3.5 goes either way equally often.
        ASSERT_EQ(t.a.RoundToIntRandomly(7, 2), (7 + static_cast<int32_t>(t.b.genrand_int32() % 2u)) / 2);
        // The sum lies between -7 and -4, and division truncates toward zero, so the result here
        // is -1 for every draw.
        ASSERT_EQ(t.a.RoundToIntRandomly(-7, 4), (-7 + static_cast<int32_t>(t.b.genrand_int32() % 4u)) / 4);
        {
            const float q = 7.5f / 2.0f;
            // The fraction is narrowed to float before the addition; adding in double could
            // truncate to another integer near a whole number.
            const float f = static_cast<float>(t.b.genrand_real2());
            ASSERT_EQ(t.a.RoundToIntRandomly(7.5f, 2), static_cast<int32_t>(q + f));
        }
        {
            const float f = static_cast<float>(t.b.genrand_real2());
            ASSERT_EQ(t.a.RoundToIntRandomly(2.25f), static_cast<int32_t>(f + 2.25f));
        }
    }
    RandomSystem r;
    r.init_genrand(8);
    int ups = 0;
    for (int i = 0; i < 4000; ++i) {
        const int32_t v = r.RoundToIntRandomly(7, 2);
        ASSERT_TRUE(v == 3 || v == 4);
        ups += v == 4;
        // An exact quotient never moves: 6 plus 0, 1 or 2, divided by 3, is 2 each time.
        ASSERT_EQ(r.RoundToIntRandomly(6, 3), 2);
        const int32_t f = r.RoundToIntRandomly(2.5f);
        ASSERT_TRUE(f == 2 || f == 3);
    }
    // About 2000 of 4000 are expected, with a standard deviation near 32, so the bounds are wide.
    // The fixed seed makes the count the same on every run.
    EXPECT_GT(ups, 1700);
    EXPECT_LT(ups, 2300);
    EXPECT_THROW(r.RoundToIntRandomly(5, 0), DivideByZeroException);
    // Out of range floats become INT32_MIN instead of undefined behaviour.
    EXPECT_EQ(r.RoundToIntRandomly(3e9f), std::numeric_limits<int32_t>::min());
    // NaN stays NaN through the division and the addition, and takes the same fallback value as a
    // number that is too large.
    EXPECT_EQ(r.RoundToIntRandomly(std::nanf(""), 3), std::numeric_limits<int32_t>::min());
}

TEST(RandomSystem, FloatInRange) {
    Twins t(31337);
    for (int i = 0; i < 500; ++i) {
        const float span = 2.5f - -1.25f;
        // The same formula as genrand_real1, whose range includes 1, so the upper bound itself can
        // be returned. The product and sum are kept in double and narrowed once at the end.
        const double unit = t.b.genrand_int32() * (1.0 / 4294967295.0);
        ASSERT_EQ(t.a.genrand_floatInRange(-1.25f, 2.5f), static_cast<float>(unit * span + -1.25f));
    }
    RandomSystem r;
    r.init_genrand(4);
    for (int i = 0; i < 2000; ++i) {
        const float v = r.genrand_floatInRange(10.0f, 20.0f);
        ASSERT_TRUE(v >= 10.0f && v <= 20.0f) << v;
    }
}

TEST(RandomSystem, TwoDieRandom) {
    Twins t(555);
    for (int i = 0; i < 500; ++i) {
        const int32_t first = 1 + static_cast<int32_t>(t.b.genrand_int32() % 6u);   // [2/2, 12/2]
        const int32_t second = 1 + static_cast<int32_t>(t.b.genrand_int32() % 6u);  // [1 + 0, 6 + 0]
        ASSERT_EQ(t.a.genrand_TwoDieRandom(2, 12), first + second);
        // Odd bounds: [3/2, 9/2] = [1, 4] and [1 + 1, 4 + 1] = [2, 5].
        const int32_t f2 = 1 + static_cast<int32_t>(t.b.genrand_int32() % 4u);
        // Halving 3 and 9 loses 1 in total from each bound; the second die gets it back, so the
        // sum runs from 1 + 2 = 3 to 4 + 5 = 9.
        const int32_t s2 = 2 + static_cast<int32_t>(t.b.genrand_int32() % 4u);
        ASSERT_EQ(t.a.genrand_TwoDieRandom(3, 9), f2 + s2);
    }
    RandomSystem r;
    r.init_genrand(6);
    // Thirteen places let a sum index its own counter directly; places 0 and 1 stay unused.
    std::array<int, 13> counts{};
    for (int i = 0; i < 36000; ++i) {
        const int32_t v = r.genrand_TwoDieRandom(2, 12);
        ASSERT_TRUE(v >= 2 && v <= 12);
        ++counts[static_cast<size_t>(v)];
        ASSERT_EQ(r.genrand_TwoDieRandom(0, 0), 0);
    }
    // Triangular: 7 is the most frequent, about 6000 of 36000; 2 and 12 about 1000.
    for (int v = 2; v <= 12; ++v) EXPECT_LE(counts[static_cast<size_t>(v)], counts[7]);
    // Six of the 36 equally likely pairs add up to 7 and one each to 2 and 12, hence 6000 and
    // 1000. The tolerances are more than five standard deviations wide.
    EXPECT_NEAR(counts[7], 6000, 400);
    EXPECT_NEAR(counts[2], 1000, 200);
    EXPECT_NEAR(counts[12], 1000, 200);
}
