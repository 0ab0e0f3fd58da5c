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

namespace {
// The byte-by-byte fold of the low `count` bytes of bits, least significant first.
uint64_t ReferenceFold(uint64_t bits, int count, uint64_t h) {
    for (int i = 0; i < count; ++i, bits >>= 8) h = (h ^ (bits & 0xFFu)) * H::magicPrime;
    return h;
}
}  // namespace

// The zero bytes above a value's highest set byte fold together: every width of value, with
// zero bytes between set ones, at either end and none at all, from several running hashes
// (one whose low byte is 0, so that the first fold's xor changes nothing).
TEST(FNVIncrementalHash, SmallValuesFoldAsEveryByteOneByOne) {
    const uint64_t starts[] = {H::initialBasis, 0, 0xFFFFFFFFFFFFFF00ull, 0x0123456789ABCDEFull};
    const uint64_t values[] = {0,
                               1,
                               0x80,
                               0xFF,
                               0x100,
                               0x1000001,
                               0xFFFF,
                               0x10000,
                               0x7FFFFFFF,
                               0x80000000,
                               0xFFFFFFFF,
                               0x100000000ull,
                               0x00FF00000000FF00ull,
                               0x0100000000000000ull,
                               0x7FFFFFFFFFFFFFFFull,
                               0x8000000000000000ull,
                               0xFFFFFFFFFFFFFFFFull,
                               static_cast<uint64_t>(int64_t{-1500})};
    for (const uint64_t start : starts) {
        for (const uint64_t value : values) {
            SCOPED_TRACE(testing::Message() << std::hex << "start " << start << " value " << value);
            EXPECT_EQ(H::CalculateIncrementalHash(static_cast<int64_t>(value), start), ReferenceFold(value, 8, start));
            const auto low = static_cast<uint32_t>(value);
            EXPECT_EQ(H::CalculateIncrementalHash(static_cast<int32_t>(low), start), ReferenceFold(low, 4, start));
        }
        // Every value with one set byte at each place, and each prefix of set bytes.
        for (int place = 0; place < 8; ++place) {
            const uint64_t one = uint64_t{0x5A} << (8 * place);
            const uint64_t prefix = place == 7 ? ~uint64_t{0} : (uint64_t{1} << (8 * (place + 1))) - 1;
            EXPECT_EQ(H::CalculateIncrementalHash(static_cast<int64_t>(one), start), ReferenceFold(one, 8, start));
            EXPECT_EQ(H::CalculateIncrementalHash(static_cast<int64_t>(prefix), start), ReferenceFold(prefix, 8, start));
        }
    }
    static_assert(H::CalculateIncrementalHash(int64_t{0}, H::initialBasis) ==
                  H::CalculateIncrementalHash(uint8_t{0}, H::CalculateIncrementalHash(uint8_t{0},
                  H::CalculateIncrementalHash(int32_t{0}, H::CalculateIncrementalHash(uint8_t{0},
                  H::CalculateIncrementalHash(uint8_t{0}, H::initialBasis))))));
}
