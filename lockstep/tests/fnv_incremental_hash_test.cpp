// FNVIncrementalHash: published FNV-1a values and the byte order of each
// overload.

#include "lockstep/math/fnv_incremental_hash.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>

using namespace Quarrystone::Lockstep::Math;
using H = FNVIncrementalHash;

namespace {
uint64_t FoldBytes(std::initializer_list<uint8_t> bytes, uint64_t h = H::initialBasis) {
    for (uint8_t b : bytes) h = H::CalculateIncrementalHash(b, h);
    return h;
}
uint64_t FoldText(std::string_view s) {
    uint64_t h = H::initialBasis;
    for (char c : s) h = H::CalculateIncrementalHash(static_cast<uint8_t>(c), h);
    return h;
}
}  // namespace

TEST(FNVIncrementalHash, ConstantsAndPublishedValues) {
    EXPECT_EQ(H::initialBasis, 0xCBF29CE484222325ull);
    EXPECT_EQ(H::initialBasis, 14695981039346656037ull);
    EXPECT_EQ(H::magicPrime, 0x100000001B3ull);
    EXPECT_EQ(FoldText(""), 0xCBF29CE484222325ull);
    EXPECT_EQ(FoldText("a"), 0xAF63DC4C8601EC8Cull);
    EXPECT_EQ(FoldText("foobar"), 0x85944171F73967E8ull);
    static_assert(H::CalculateIncrementalHash(uint8_t{0x61}, H::initialBasis) == 0xAF63DC4C8601EC8Cull);
}

TEST(FNVIncrementalHash, OverloadsFoldTheirBytesLeastSignificantFirst) {
    EXPECT_EQ(H::CalculateIncrementalHash(true, H::initialBasis), FoldBytes({1}));
    EXPECT_EQ(H::CalculateIncrementalHash(false, H::initialBasis), FoldBytes({0}));
    EXPECT_EQ(H::CalculateIncrementalHash(int32_t{1}, H::initialBasis), FoldBytes({1, 0, 0, 0}));
    EXPECT_EQ(H::CalculateIncrementalHash(int32_t{0x01020304}, H::initialBasis), FoldBytes({4, 3, 2, 1}));
    EXPECT_EQ(H::CalculateIncrementalHash(int32_t{-1}, H::initialBasis), FoldBytes({0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(H::CalculateIncrementalHash(int64_t{-1}, H::initialBasis),
              FoldBytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(H::CalculateIncrementalHash(int64_t{0x0102030405060708}, H::initialBasis), FoldBytes({8, 7, 6, 5, 4, 3, 2, 1}));
}

TEST(FNVIncrementalHash, Vector2FixedFoldsXThenY) {
    const Vector2Fixed v(-1500, 2500);
    const uint64_t expected = H::CalculateIncrementalHash(int64_t{2500}, H::CalculateIncrementalHash(int64_t{-1500}, H::initialBasis));
    EXPECT_EQ(H::CalculateIncrementalHash(v, H::initialBasis), expected);
    EXPECT_NE(H::CalculateIncrementalHash(Vector2Fixed(2500, -1500), H::initialBasis), expected);
    // Folding continues from the hash it is given.
    const uint64_t start = FoldText("x");
    EXPECT_EQ(H::CalculateIncrementalHash(v, start),
              H::CalculateIncrementalHash(int64_t{2500}, H::CalculateIncrementalHash(int64_t{-1500}, start)));
}
