/*
 * Checks tuples (hashing, equality, ordering and printing) and the sequence helpers Zip and
 * ChainedEnumerable. Tuples are built through Create::Create, which deduces the item types, and
 * are checked against hand-worked hashes, signs and strings. The sequence tests walk a finished
 * sequence and compare what it yields, in some cases twice over the same object, because a second
 * pass has to start from the beginning again. Source vectors are declared ahead of the sequences
 * built on them and so outlive them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "lockstep/collections/enumerable.h"
#include "lockstep/collections/tuple.h"
#include "lockstep/errors.h"
#include "lockstep/math/vector2_fixed.h"
#include "lockstep/math/vector2_int.h"

using namespace Quarrystone;
using namespace Quarrystone::Lockstep::Collections;
using ::testing::ElementsAre;

namespace {

using Create = Tuple<>;

// Hashes fold left to right as h * 31 + next, starting from the first item's own hash: (3, 4)
// gives 3 * 31 + 4 = 97. A 64-bit item is first reduced to its low half xor its high half, so 1000
// stays 1000 but -1000 becomes 999, and 1000 * 31 + 999 = 31999.
TEST(TupleTest, HashesFollowTheChainRule) {
    struct Case {
        const char* name;
        int32_t hash;
        int32_t expected;
    };
    const Case cases[] = {
        {"two 32-bit integers", Create::Create(int32_t{3}, int32_t{4}).GetHashCode(), 97},
        {"two 64-bit integers", Create::Create(int64_t{1000}, int64_t{-1000}).GetHashCode(), 31999},
        {"one item", Create::Create(int32_t{8}).GetHashCode(), 8},
        {"an empty reference hashes to 0", Create::Create(std::shared_ptr<int32_t>(), int32_t{5}).GetHashCode(), 5},
        // Vector2Int and Vector2Fixed hash as the two-item tuple of their components.
        {"Vector2Int", Create::Create(int32_t{-7}, int32_t{12}).GetHashCode(),
         Lockstep::Math::Vector2Int(-7, 12).GetHashCode()},
        {"Vector2Fixed", Create::Create(int64_t{1} << 40, int64_t{-3}).GetHashCode(),
         Lockstep::Math::Vector2Fixed(int64_t{1} << 40, -3).GetHashCode()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.hash, c.expected);
    }

    // Wrapping: large items overflow 32 bits without undefined behaviour.
    const auto big = Create::Create(int32_t{INT32_MAX}, int32_t{INT32_MAX}, int32_t{1});
    // The expected value is worked out in uint32_t, where overflow is defined to wrap; the same
    // sum in int32_t would be undefined behaviour in the test itself.
    EXPECT_EQ(big.GetHashCode(), static_cast<int32_t>((uint32_t{INT32_MAX} * 31u + uint32_t{INT32_MAX}) * 31u + 1u));
}

TEST(TupleTest, EightItemsKeepARestTuple) {
    const auto eight = Create::Create(1, 2, 3, 4, 5, 6, 7, 8);
    EXPECT_EQ(eight.Rest().Item1(), 8);
    // The eighth item lives in a nested one-item tuple, which is why it prints inside its own
    // brackets.
    EXPECT_EQ(eight.ToString(), "(1, 2, 3, 4, 5, 6, 7, (8))");
    // The seed is the hash of item 1. The loop folds in items 2 to 7, and its last step adds the
    // rest tuple's hash as if it were one more plain item.
    uint32_t h = 1;
    for (uint32_t i = 2; i <= 8; ++i) h = h * 31 + i;  // wrapping; the rest's hash is 8
    EXPECT_EQ(eight.GetHashCode(), static_cast<int32_t>(h));
    EXPECT_TRUE(eight.Equals(Create::Create(1, 2, 3, 4, 5, 6, 7, 8)));
    // These two differ only inside the rest tuple, so Equals has to look into it.
    EXPECT_FALSE(eight.Equals(Create::Create(1, 2, 3, 4, 5, 6, 7, 9)));
}

TEST(TupleTest, ComparisonAndEquality) {
    const auto one = std::make_shared<int32_t>(1);
    const auto two = std::make_shared<int32_t>(2);
    using Pair = Tuple<std::shared_ptr<int32_t>, std::shared_ptr<int32_t>>;
    const Pair withEmpty(one, nullptr);
    // Holds its own allocation of 1 instead of sharing one, so the results below depend on the
    // pointed-to values and not on the addresses.
    const Pair full(std::make_shared<int32_t>(1), two);
    // The first items tie at 1, so the second items decide, and an empty pointer sorts before a
    // value.
    EXPECT_LT(withEmpty.CompareTo(full), 0);
    EXPECT_GT(full.CompareTo(withEmpty), 0);
    EXPECT_FALSE(withEmpty.Equals(full));
    EXPECT_TRUE(full.Equals(Pair(std::make_shared<int32_t>(1), std::make_shared<int32_t>(2))));
    EXPECT_EQ(withEmpty.ToString(), "(1, )");

    const auto a = Create::Create(1, 2);
    // The cast gives the null a concrete tuple type. A missing tuple sorts first, with a result of
    // exactly 1.
    EXPECT_EQ(a.CompareTo(static_cast<const Tuple<int, int>*>(nullptr)), 1);
    EXPECT_EQ(a.CompareTo(Create::Create(1, 2)), 0);
    EXPECT_LT(a.CompareTo(Create::Create(1, 3)), 0);
    // The first unequal item settles the order: 1 is above 0, so 2 against 9 no longer matters.
    EXPECT_GT(a.CompareTo(Create::Create(0, 9)), 0);

    const auto other = Create::Create(1, 2, 3);
    const auto otherTypes = Create::Create(int64_t{1}, int64_t{2});
    // A different item count or different item types simply means unequal, even when the numbers
    // match as in (1, 2) held in 64 bits. Ordering such tuples throws instead, as checked below.
    EXPECT_FALSE(a.Equals(other));
    EXPECT_FALSE(a.Equals(otherTypes));
    try {
        a.CompareTo(&other);
        FAIL() << "expected ArgumentException";
    } catch (const ArgumentException& e) {
        EXPECT_STREQ(e.what(), "other");
    }
    EXPECT_THROW(a.CompareTo(&otherTypes), ArgumentException);
}

TEST(TupleTest, ComparerOverloadsApplyTheComparer) {
    // Looks at the last digit alone. The three methods agree with each other: values that are
    // Equals also share a hash and Compare as 0, for example 22 and 32.
    struct Loose {
        bool Equals(int32_t x, int32_t y) const { return x % 10 == y % 10; }
        int32_t GetHashCode(int32_t x) const { return x % 10; }
        int32_t Compare(int32_t x, int32_t y) const { return x % 10 - y % 10; }
    };
    const auto a = Create::Create(11, 22);
    const auto b = Create::Create(1, 32);
    EXPECT_TRUE(a.Equals(b, Loose{}));
    EXPECT_EQ(a.GetHashCode(Loose{}), 1 * 31 + 2);
    EXPECT_EQ(a.CompareTo(&b, Loose{}), 0);
    // Without the comparer the same pair is unequal, since 11 is not 1.
    EXPECT_FALSE(a.Equals(b));
}

TEST(ZipTest, PairsItemsWhileBothHaveThem) {
    const std::vector<std::string> abc{"a", "b", "c"};
    const std::vector<std::string> xy{"x", "y"};
    const std::vector<std::string> none;
    struct Case {
        const char* name;
        const std::vector<std::string>* first;
        const std::vector<std::string>* second;
        std::vector<std::string> pairs;
    };
    const Case cases[] = {
        {"first longer", &abc, &xy, {"0ax", "1by"}},
        {"first shorter", &xy, &abc, {"0xa", "1yb"}},
        {"first empty", &none, &abc, {}},
        {"second empty", &abc, &none, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto zip = EnumerableExtensions::Zip(*c.first, *c.second);
        for (int pass = 0; pass < 2; ++pass) {  // each pass is independent
            std::vector<std::string> pairs;
            // Index counts pairs from 0. Joining it with both values checks position and pairing
            // at once: "1by" is the second pair, made of b and y.
            for (const auto& entry : zip) pairs.push_back(std::to_string(entry.Index) + entry.Value1 + entry.Value2);
            EXPECT_EQ(pairs, c.pairs);
        }
    }
}

TEST(ZipTest, TheSecondIsNotAdvancedPastTheLastPair) {
    // An input that counts how far it was advanced.
    struct Counting {
        // Mutable because begin() is const and the iterators reach the counter through a pointer
        // to const.
        mutable int advanced = 0;
        struct It {
            const Counting* owner;
            int at;
            using value_type = int;
            using difference_type = std::ptrdiff_t;
            int operator*() const { return at; }
            It& operator++() {
                ++owner->advanced;
                ++at;
                return *this;
            }
            It operator++(int) {
                It before = *this;
                // Going through the prefix form means that a postfix step is counted as well.
                ++*this;
                return before;
            }
            bool operator==(const It& other) const { return at == other.at; }
        };
        It begin() const { return {this, 0}; }
        It end() const { return {this, 10}; }
    };
    const std::vector<int> one{7};
    const Counting counting;
    for (const auto& entry : EnumerableExtensions::Zip(one, counting)) EXPECT_EQ(entry.Value1, 7);
    // The single pair uses the second input at its starting position. Zip must then notice that
    // the first input has ended before it moves the second; advancing both first would leave 1
    // here.
    EXPECT_EQ(counting.advanced, 0);
}

TEST(ChainedEnumerableTest, JoinsSequencesAndSkipsAbsentOnes) {
    const std::vector<int> first{1, 2};
    const std::vector<int> empty;
    const std::vector<int> last{3};
    // The chain is given pointers, so a sequence can be absent. Null and empty entries contribute
    // nothing and must not end the walk early, or 3 would be lost.
    const ChainedEnumerable<std::vector<int>> chain{&first, nullptr, &empty, &last};
    std::vector<int> once;
    for (const int v : chain) once.push_back(v);
    EXPECT_THAT(once, ElementsAre(1, 2, 3));
    std::vector<int> again;
    for (const int v : chain) again.push_back(v);
    EXPECT_THAT(again, ElementsAre(1, 2, 3));

    const ChainedEnumerable<std::vector<int>> nothing{&empty, nullptr};
    // With nothing to yield, begin() already has to step past the empty and null entries to land
    // on end().
    EXPECT_TRUE(nothing.begin() == nothing.end());
    const ChainedEnumerable<std::vector<int>> none{};
    EXPECT_TRUE(none.begin() == none.end());
}

}  // namespace
