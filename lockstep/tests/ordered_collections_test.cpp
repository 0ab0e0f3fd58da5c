/*
 * Pins down the order, error and walk rules of OrderedDictionary and OrderedSet, which keep their
 * items in insertion order. Tables of cases apply a change to a small dictionary and compare what
 * Collect copies out of its views with the expected order. Two kinds of walk are held apart: a key
 * enumerator survives changes to the dictionary, while pair and set iterators throw
 * InvalidOperationException on the next step once an entry has been added or removed. The last
 * three tests put the set through similar rules and through its use as a queue.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "lockstep/collections/ordered_dictionary.h"
#include "lockstep/collections/ordered_set.h"
#include "lockstep/errors.h"

using namespace Quarrystone;
using namespace Quarrystone::Lockstep::Collections;
using ::testing::ElementsAre;

namespace {

using Dictionary = OrderedDictionary<std::string, int>;

// decay_t strips the reference and const from what the iterator yields, so the vector holds copies
// that stay valid after the view or its dictionary changes.
template <class View>
std::vector<typename std::decay_t<decltype(*std::declval<View>().begin())>> Collect(const View& view) {
    std::vector<std::decay_t<decltype(*view.begin())>> items;
    for (const auto& item : view) items.push_back(item);
    return items;
}

TEST(OrderedDictionaryTest, OrderFollowsInsertionRemovalAndWrites) {
    struct Case {
        // The steps are captureless lambdas, which convert to plain function pointers; a lambda
        // that captures would not fit this field.
        const char* name;
        void (*steps)(Dictionary&);
        std::vector<std::string> keys;
    };
    const Case cases[] = {
        {"removed and added again goes to the end",
         [](Dictionary& d) {
             d.Add("a", 1);
             d.Add("b", 2);
             d.Add("c", 3);
             // Removal gives up the place for good: a, b, c becomes a, c, and the later Add puts b
             // behind c instead of back in the middle.
             EXPECT_TRUE(d.Remove("b"));
             d.Add("b", 4);
         },
         {"a", "c", "b"}},
        {"writing a present key keeps its place",
         [](Dictionary& d) {
             d.Add("a", 1);
             d.Add("b", 2);
             // Unlike Add, which throws on a present key, insert_or_assign overwrites the value
             // and leaves the order alone.
             d.insert_or_assign("a", 9);
             EXPECT_EQ(d.at("a"), 9);
         },
         {"a", "b"}},
        {"writing a new key appends it",
         [](Dictionary& d) {
             d.Add("a", 1);
             d.Add("b", 2);
             d.insert_or_assign("d", 4);
             EXPECT_EQ(d.Count(), 3);
         },
         {"a", "b", "d"}},
        {"clear empties",
         [](Dictionary& d) {
             d.Add("a", 1);
             d.Clear();
             d.Add("z", 1);
         },
         {"z"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Dictionary d;
        c.steps(d);
        EXPECT_EQ(Collect(d.Keys()), c.keys);
        // The keys view and the size are checked separately, so a removed entry that is skipped by
        // the walk but still counted would show up here.
        EXPECT_EQ(d.size(), c.keys.size());
        for (const std::string& key : c.keys) EXPECT_TRUE(d.ContainsKey(key));
    }
}

TEST(OrderedDictionaryTest, LookupsAndTheirErrors) {
    // The value does change: the second "a" overwrites 1 with 3, so the values read 3, 2 and not
    // 1, 2.
    Dictionary d{{"a", 1}, {"b", 2}, {"a", 3}};  // a key given twice keeps its first place
    EXPECT_THAT(Collect(d.Values()), ElementsAre(3, 2));

    EXPECT_THROW(d.Add("a", 7), ArgumentException);
    // The refused Add must leave the old value in place, so this reads 3 and not 7.
    EXPECT_EQ(d.at("a"), 3);
    EXPECT_THROW(d.at("zz"), KeyNotFoundException);

    int value = -1;
    EXPECT_TRUE(d.TryGetValue("b", value));
    EXPECT_EQ(value, 2);
    EXPECT_FALSE(d.TryGetValue("q", value));
    // A miss overwrites the out parameter with the default value: the 2 left by the previous
    // lookup becomes 0, so a caller can't keep a fallback in it.
    EXPECT_EQ(value, 0);

    // The pair collection looks at the key only.
    EXPECT_TRUE(d.Contains({"a", 12345}));
    // The stored value is 3, yet the pair with value 0 removes the entry, because the value in the
    // argument is ignored.
    EXPECT_TRUE(d.Remove(std::pair<std::string, int>{"a", 0}));
    EXPECT_FALSE(d.ContainsKey("a"));
    EXPECT_FALSE(d.Remove("a"));

    EXPECT_THROW(Dictionary(-1), ArgumentOutOfRangeException);
}

TEST(OrderedDictionaryTest, EmptyReferenceKeysAreRefused) {
    auto a = std::make_shared<int>(1);
    OrderedDictionary<std::shared_ptr<int>, int> d;
    d.Add(a, 1);
    // Add, ContainsKey and Remove each refuse an empty pointer as a key, and the count of 1 below
    // shows that the refused Add stored nothing.
    EXPECT_THROW(d.Add(nullptr, 2), ArgumentNullException);
    EXPECT_THROW(d.ContainsKey(std::shared_ptr<int>()), ArgumentNullException);
    EXPECT_THROW(d.Remove(std::shared_ptr<int>()), ArgumentNullException);
    EXPECT_EQ(d.Count(), 1);
}

TEST(OrderedDictionaryTest, ViewCopyToChecksTheDestination) {
    Dictionary d{{"a", 1}, {"b", 2}, {"c", 3}};
    std::array<std::string, 3> exact;
    d.Keys().CopyTo(exact, 0);
    EXPECT_THAT(exact, ElementsAre("a", "b", "c"));

    // The offset 1 is itself valid, but only two places follow it for three keys. The try block is
    // there to compare the message, which EXPECT_THROW can't do.
    try {
        d.Keys().CopyTo(exact, 1);
        FAIL() << "expected ArgumentException";
    } catch (const ArgumentException& e) {
        EXPECT_STREQ(e.what(), "array does not have enough space starting at arrayIndex");
    }
    // A negative offset is a different error from too little room: out of range, not a plain
    // argument error.
    EXPECT_THROW(d.Keys().CopyTo(exact, -1), ArgumentOutOfRangeException);

    std::array<std::string, 5> roomy{"x", "x", "x", "x", "x"};
    // The copy touches just the places from the offset on: three keys land in places 1 to 3, and
    // the "x" at either end survives.
    d.Keys().CopyTo(roomy, 1);
    EXPECT_THAT(roomy, ElementsAre("x", "a", "b", "c", "x"));

    std::array<int, 4> values{};
    d.Values().CopyTo(values, 1);
    EXPECT_THAT(values, ElementsAre(0, 1, 2, 3));

    std::array<std::pair<std::string, int>, 2> small;
    // Offset 0 lies inside the array but three pairs don't fit in two places; offset 3 lies beyond
    // its length of 2, which is reported as out of range instead.
    EXPECT_THROW(d.CopyTo(small, 0), ArgumentException);
    EXPECT_THROW(d.CopyTo(small, 3), ArgumentOutOfRangeException);
}

TEST(OrderedDictionaryTest, ViewContainsUsesTheStoredItemsEquality) {
    Dictionary d{{"a", 1}, {"b", 2}};
    EXPECT_TRUE(d.Keys().Contains("b"));
    EXPECT_FALSE(d.Keys().Contains("c"));
    EXPECT_TRUE(d.Values().Contains(2));
    EXPECT_FALSE(d.Values().Contains(3));

    OrderedDictionary<int, std::shared_ptr<int>> refs;
    // Empty references are refused as keys but allowed as values, so the values view has to be
    // able to search for one.
    refs.Add(1, nullptr);
    EXPECT_TRUE(refs.Values().Contains(nullptr));
    // Shared pointers compare by address, so a new pointer to 0 does not match the stored empty
    // one.
    EXPECT_FALSE(refs.Values().Contains(std::make_shared<int>(0)));
}

TEST(OrderedDictionaryTest, KeyEnumeratorStepsPastTheEndAndResets) {
    Dictionary d{{"a", 1}, {"b", 2}};
    // The enumerator starts before the first key, so MoveNext must succeed once before Current is
    // read.
    auto walk = d.Keys().GetEnumerator();
    ASSERT_TRUE(walk.MoveNext());
    EXPECT_EQ(walk.Current(), "a");
    ASSERT_TRUE(walk.MoveNext());
    EXPECT_EQ(walk.Current(), "b");
    EXPECT_FALSE(walk.MoveNext());
    EXPECT_FALSE(walk.MoveNext());
    // A pair appended after the walk ran out is reached by the next step.
    d.Add("c", 3);
    ASSERT_TRUE(walk.MoveNext());
    EXPECT_EQ(walk.Current(), "c");
    walk.Reset();
    ASSERT_TRUE(walk.MoveNext());
    EXPECT_EQ(walk.Current(), "a");
    // Reset has just put the walk back on "a", with "b" and "c" still to come, so the false below
    // comes from Dispose and not from running out.
    walk.Dispose();
    EXPECT_FALSE(walk.MoveNext());

    Dictionary empty;
    auto none = empty.Keys().GetEnumerator();
    EXPECT_FALSE(none.MoveNext());
}

// A view walk that goes on after removals reads no freed entry: removing another pair lets it
// go on, removing the pair it stands on (or clearing) ends it.
TEST(OrderedDictionaryTest, KeyWalksAfterRemovalAreDefined) {
    struct Case {
        const char* name;
        void (*change)(Dictionary&);
        std::vector<std::string> rest;  // what the walk yields after "b"
    };
    const Case cases[] = {
        {"the current pair removed", [](Dictionary& d) { d.Remove("b"); }, {}},
        {"the current pair removed and added again", [](Dictionary& d) {
             // The key comes back as a new entry at the end. The walk stood on the old entry, so
             // it ends and does not resume from the new one.
             d.Remove("b");
             d.Add("b", 5);
         }, {}},
        {"the next pair removed", [](Dictionary& d) { d.Remove("c"); }, {"d"}},
        {"an earlier pair removed", [](Dictionary& d) { d.Remove("a"); }, {"c", "d"}},
        {"a pair appended", [](Dictionary& d) { d.Add("e", 5); }, {"c", "d", "e"}},
        {"cleared", [](Dictionary& d) { d.Clear(); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Dictionary d{{"a", 1}, {"b", 2}, {"c", 3}, {"d", 4}};
        auto walk = d.Keys().GetEnumerator();
        // Two steps put the walk on "b", which leaves a pair before it and two behind it for the
        // cases to change.
        ASSERT_TRUE(walk.MoveNext());
        ASSERT_TRUE(walk.MoveNext());
        ASSERT_EQ(walk.Current(), "b");
        c.change(d);
        // Current keeps giving "b" even where the change removed that pair or cleared the
        // dictionary.
        EXPECT_EQ(walk.Current(), "b");  // still readable
        std::vector<std::string> rest;
        while (walk.MoveNext()) rest.push_back(walk.Current());
        EXPECT_EQ(rest, c.rest);
    }
}

TEST(OrderedDictionaryTest, RangeForOverKeysMayRemoveTheCurrentKey) {
    Dictionary d{{"a", 1}, {"b", 2}, {"c", 3}};
    std::vector<std::string> seen;
    // Just "a" is removed: the walk ends there, so "b" and "c" are never visited and the count
    // stays at 2.
    for (const std::string& key : d.Keys()) {
        seen.push_back(key);
        d.Remove(key);
    }
    // Removing the pair the walk stands on ends the walk.
    EXPECT_THAT(seen, ElementsAre("a"));
    EXPECT_EQ(d.Count(), 2);
}

TEST(OrderedDictionaryTest, PairWalkFailsAfterAChange) {
    struct Case {
        const char* name;
        void (*change)(Dictionary&);
        bool fails;
    };
    // What counts is whether the set of keys changed. Overwriting a value or failing to remove a
    // key leaves the iterator valid.
    const Case cases[] = {
        {"add", [](Dictionary& d) { d.Add("z", 0); }, true},
        {"remove", [](Dictionary& d) { d.Remove("c"); }, true},
        {"clear", [](Dictionary& d) { d.Clear(); }, true},
        {"value write", [](Dictionary& d) { d.insert_or_assign("c", 7); }, false},
        {"failed removal", [](Dictionary& d) { d.Remove("nope"); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Dictionary d{{"a", 1}, {"b", 2}, {"c", 3}};
        // The iterator stands on "a" while the remove case takes out "c", so a change to another
        // pair is enough to make the step throw.
        auto it = d.begin();
        c.change(d);
        if (c.fails) {
            EXPECT_THROW(++it, InvalidOperationException);
        } else {
            EXPECT_NO_THROW(++it);
            EXPECT_EQ(it->first, "b");
        }
    }
}

TEST(OrderedDictionaryTest, CopiesAreIndependentAndCompareByOrder) {
    Dictionary a{{"x", 1}, {"y", 2}};
    // b gets its own entries: writing 5 to its "x" must leave 1 in a.
    Dictionary b = a;
    b.insert_or_assign("x", 5);
    EXPECT_EQ(a.at("x"), 1);
    EXPECT_FALSE(a == b);
    EXPECT_TRUE(a == (Dictionary{{"x", 1}, {"y", 2}}));
    // Equality covers the order as well: the same two pairs the other way round are unequal.
    EXPECT_FALSE(a == (Dictionary{{"y", 2}, {"x", 1}}));

    Dictionary moved = std::move(b);
    EXPECT_EQ(moved.at("x"), 5);
    EXPECT_TRUE(moved.ContainsKey("y"));
    EXPECT_EQ(b.Count(), 0);  // NOLINT(bugprone-use-after-move): a moved-from dictionary is empty
    // The moved-from dictionary must also be usable again, with no trace of "x" or "y" in its
    // order.
    b.Add("fresh", 1);
    EXPECT_THAT(Collect(b.Keys()), ElementsAre("fresh"));
}

TEST(OrderedSetTest, QueueOperations) {
    OrderedSet<std::string> set;
    EXPECT_TRUE(set.Enqueue("x"));
    EXPECT_TRUE(set.Enqueue("y"));
    // A refused Enqueue keeps the first place, so "x" still leaves before "y".
    EXPECT_FALSE(set.Enqueue("x"));
    EXPECT_EQ(set.Count(), 2);
    EXPECT_EQ(set.Dequeue(), "x");
    EXPECT_EQ(set.Dequeue(), "y");
    EXPECT_THROW(set.Dequeue(), InvalidOperationException);
    EXPECT_EQ(set.Count(), 0);
}

TEST(OrderedSetTest, OrderRulesAndWalks) {
    OrderedSet<int> set{3, 1, 2, 1};
    // The second 1 is dropped and the first keeps its place, between 3 and 2.
    EXPECT_THAT(std::vector<int>(set.begin(), set.end()), ElementsAre(3, 1, 2));
    EXPECT_TRUE(set.Remove(3));
    EXPECT_FALSE(set.Remove(3));
    set.Add(3);
    EXPECT_THAT(std::vector<int>(set.begin(), set.end()), ElementsAre(1, 2, 3));
    EXPECT_TRUE(set.Contains(2));

    std::array<int, 4> out{};
    set.CopyTo(out, 1);
    EXPECT_THAT(out, ElementsAre(0, 1, 2, 3));
    // Offset 2 leaves two places for three items, so the copy is refused.
    EXPECT_THROW(set.CopyTo(out, 2), ArgumentException);

    auto it = set.begin();
    // Taking an item from the front counts as a change, so the iterator made before it fails on
    // its next step.
    set.Dequeue();
    EXPECT_THROW(++it, InvalidOperationException);

    auto again = set.begin();
    EXPECT_FALSE(set.Add(2));  // a refused addition changes nothing
    EXPECT_NO_THROW(++again);
}

TEST(OrderedSetTest, EmptyReferencesAreRefused) {
    OrderedSet<const int*> set;
    EXPECT_THROW(set.Add(nullptr), ArgumentNullException);
    EXPECT_THROW(set.Contains(nullptr), ArgumentNullException);
    EXPECT_EQ(set.Count(), 0);
}

}  // namespace
