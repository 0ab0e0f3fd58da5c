// FNVIncrementalHash: published FNV-1a values and the byte order of each
// overload.

#include "lockstep/math/fnv_incremental_hash.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>
#include <vector>

using namespace Quarrystone::Lockstep::Math;
using H = FNVIncrementalHash;

namespace {
// Builds the reference hash from the single-byte overload alone, so a wider overload is checked
// against plain byte steps. The list order is the fold order: {4, 3, 2, 1} folds 4 first. An empty
// list would return h unchanged.
uint64_t FoldBytes(std::initializer_list<uint8_t> bytes, uint64_t h = H::initialBasis) {
    for (uint8_t b : bytes) h = H::CalculateIncrementalHash(b, h);
    return h;
}
uint64_t FoldText(std::string_view s) {
    uint64_t h = H::initialBasis;
    // The cast picks the one-byte overload. A plain char would be promoted to int and fold four
    // bytes instead of one.
    for (char c : s) h = H::CalculateIncrementalHash(static_cast<uint8_t>(c), h);
    return h;
}
}  // namespace

TEST(FNVIncrementalHash, ConstantsAndPublishedValues) {
    EXPECT_EQ(H::initialBasis, 0xCBF29CE484222325ull);
    EXPECT_EQ(H::initialBasis, 14695981039346656037ull);
    EXPECT_EQ(H::magicPrime, 0x100000001B3ull);
    EXPECT_EQ(FoldText(""), 0xCBF29CE484222325ull);
    // One step is xor, then multiply: the low byte 0x25 of the basis xor 0x61 is 0x44, and 0x44 *
    // 0xB3 ends in 0x8C, the last byte here.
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
    // Width is part of the result: -1 folds four 0xFF bytes as int32_t but eight as int64_t, so
    // changing a field's type changes its hash.
    EXPECT_EQ(H::CalculateIncrementalHash(int64_t{-1}, H::initialBasis),
              FoldBytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(H::CalculateIncrementalHash(int64_t{0x0102030405060708}, H::initialBasis), FoldBytes({8, 7, 6, 5, 4, 3, 2, 1}));
}

// The high zero bytes of a value fold at once; every byte width, and values whose zeros lie
// below a set byte, must give the byte-by-byte hash.
TEST(FNVIncrementalHash, ValuesOfEveryByteWidthFoldAsTheirBytesOneByOne) {
    // Takes the low byte, then shifts right by eight. The fixed count keeps the high zero bytes:
    // 0x100 with count 4 gives 0, 1, 0, 0.
    const auto bytesOf = [](uint64_t bits, int count) {
        std::vector<uint8_t> bytes;
        for (int i = 0; i < count; ++i, bits >>= 8) bytes.push_back(static_cast<uint8_t>(bits & 0xFF));
        return bytes;
    };
    const auto oneByOne = [](const std::vector<uint8_t>& bytes, uint64_t h) {
        for (uint8_t b : bytes) h = H::CalculateIncrementalHash(b, h);
        return h;
    };
    // From a hash of 0 a zero byte leaves 0, since 0 xor 0 times the prime is 0, so that start
    // covers a case the basis does not.
    const uint64_t starts[] = {H::initialBasis, 0, 0xFFull, ~0ull};
    std::vector<uint64_t> values = {0, 1, 0x80, 0xFF, 0x100, 0x10000, 0x01000001, 0xFF000000, 0x0000FF0000000000,
                                    0x8000000000000000, ~0ull, 0xFFFFFFFF00000000};
    // Adds the values on both sides of a width change: bit 8 gives 0x100, which needs two bytes,
    // and 0xFF, which needs one.
    for (int bit = 0; bit < 64; ++bit) {
        values.push_back(1ull << bit);
        values.push_back((1ull << bit) - 1);
    }
    for (uint64_t start : starts) {
        for (uint64_t value : values) {
            // Keeps only the low 32 bits, so 0xFFFFFFFF00000000 tests the 32-bit overload with 0.
            const auto v32 = static_cast<int32_t>(static_cast<uint32_t>(value));
            EXPECT_EQ(H::CalculateIncrementalHash(v32, start), oneByOne(bytesOf(static_cast<uint32_t>(v32), 4), start))
                << std::hex << value << " from " << start;
            const auto v64 = static_cast<int64_t>(value);
            EXPECT_EQ(H::CalculateIncrementalHash(v64, start), oneByOne(bytesOf(value, 8), start))
                << std::hex << value << " from " << start;
        }
    }
    static_assert(H::CalculateIncrementalHash(int64_t{0}, H::initialBasis) ==
                  H::CalculateIncrementalHash(int32_t{0}, H::CalculateIncrementalHash(int32_t{0}, H::initialBasis)));
}

TEST(FNVIncrementalHash, Vector2FixedFoldsXThenY) {
    const Vector2Fixed v(-1500, 2500);
    // The inner call runs first, so X (-1500) is folded before Y (2500).
    const uint64_t expected = H::CalculateIncrementalHash(int64_t{2500}, H::CalculateIncrementalHash(int64_t{-1500}, H::initialBasis));
    EXPECT_EQ(H::CalculateIncrementalHash(v, H::initialBasis), expected);
    EXPECT_NE(H::CalculateIncrementalHash(Vector2Fixed(2500, -1500), H::initialBasis), expected);
    // Folding continues from the hash it is given.
    const uint64_t start = FoldText("x");
    EXPECT_EQ(H::CalculateIncrementalHash(v, start),
              H::CalculateIncrementalHash(int64_t{2500}, H::CalculateIncrementalHash(int64_t{-1500}, start)));
}
