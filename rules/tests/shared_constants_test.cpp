/*
 * Checks the rarity conversions, clan score steps and release check of SharedConstants, the index
 * layout of the Names tables, and the ranges and thread use of ThreadSafeRandom. The tests share
 * no fixture and can run in any order. Exact values are pinned at the edges of each table or
 * range, where an inserted entry or a shifted bound shows first. The random draws are not
 * predictable, so those tests check bounds and totals instead of single results.
 */
#include "rules/shared_constants.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

#include "lockstep/errors.h"
#include "rules/names.h"
#include "rules/thread_safe_random.h"

namespace Quarrystone::Drovn::SharedDataDefinitions {
namespace {

TEST(SharedConstants, RarityAndPriorityAreInverse) {
    const std::pair<Rarity, RarityPriority> pairs[] = {
        {Rarity::Common, RarityPriority::Common}, {Rarity::Uncommon, RarityPriority::Uncommon},
        {Rarity::Rare, RarityPriority::Rare},     {Rarity::Heroic, RarityPriority::Heroic},
        {Rarity::Ulmog, RarityPriority::Ulmog},
    };
    for (const auto& [rarity, priority] : pairs) {
        EXPECT_EQ(SharedConstants::ToRarityPriority(rarity), priority);
        EXPECT_EQ(SharedConstants::ToRarity(priority), rarity);
        EXPECT_EQ(SharedConstants::ToRarity(SharedConstants::ToRarityPriority(rarity)), rarity);
    }
    // A plain number is read as a priority, not as a Rarity: 2 gives Ulmog, although Rarity::Rare
    // is the member whose own value is 2.
    EXPECT_EQ(SharedConstants::ToRarity(2), Rarity::Ulmog);
    // Valid priorities run from 0 to 4, so 5 and -1 are the nearest values outside each end.
    EXPECT_THROW(SharedConstants::ToRarity(5), NotImplementedException);
    EXPECT_THROW(SharedConstants::ToRarity(-1), NotImplementedException);
    EXPECT_THROW(SharedConstants::ToRarityPriority(Rarity::MAX), NotImplementedException);
}

TEST(SharedConstants, ClanScoreStepsEndWithNoUpperLimit) {
    const auto& steps = SharedConstants::clanScoreSearchThresholds;
    EXPECT_EQ(steps[0], 0);
    EXPECT_EQ(steps[1], 500);
    // Index times 500 gives the step here: 40 * 500 = 20000. The slot after it holds the int32_t
    // maximum, so no score can lie above the last step.
    EXPECT_EQ(steps[40], 20000);
    EXPECT_EQ(steps[41], 2147483647);
}

// Holds just the one field that CardComingSoon needs from a rule, so the function has to accept
// other types than the real card rule.
struct FakeMetaCardRule {
    DateTime ReleaseDate;
};

TEST(SharedConstants, CardComingSoonUntilTheReleaseMoment) {
    const DateTime release = DateTime::FromParts(2024, 5, 1, 12, 0, 0, 0, DateTimeKind::Utc);
    const FakeMetaCardRule rule{release};
    EXPECT_TRUE(SharedConstants::CardComingSoon(1, rule, release.AddTicks(-1)));
    EXPECT_FALSE(SharedConstants::CardComingSoon(1, rule, release));
    // Changing the kind leaves the ticks alone, and the comparison must not shift an Unspecified
    // time.
    EXPECT_FALSE(SharedConstants::CardComingSoon(1, rule, release.WithKind(DateTimeKind::Unspecified)));
}

TEST(Names, Tables) {
    EXPECT_EQ(Names::CardNames.size(), 124u);
    EXPECT_EQ(Names::CardNames[0], "None");
    EXPECT_EQ(Names::CardNames[1], "Card1");
    EXPECT_EQ(Names::CardNames[52], "Sniper");
    // An entry with no name of its own is called "Card" plus its index, so inserting a name in the
    // middle would break these checks.
    EXPECT_EQ(Names::CardNames[53], "Card53");
    EXPECT_EQ(Names::CardNames[67], "Landmines");
    EXPECT_EQ(Names::CardNames[69], "Card69");
    EXPECT_EQ(Names::CardNames[70], "Rifleman");
    EXPECT_EQ(Names::CardNames[123], "ATGunner");
    EXPECT_EQ(Names::UnitNames.size(), 86u);
    EXPECT_EQ(Names::UnitNames[48], "Landmine");
    EXPECT_EQ(Names::UnitNames[58], "DestructibleObject");
    EXPECT_EQ(Names::UnitNames[85], "ATGunner");
    EXPECT_EQ(Names::RuneNames.size(), 23u);
    EXPECT_EQ(Names::RuneNames[0], "None");
    EXPECT_EQ(Names::RuneNames[22], "Rune22");
    // A set drops duplicates, so an equal size proves that no name occurs twice.
    EXPECT_EQ(std::set<std::string_view>(Names::CardNames.begin(), Names::CardNames.end()).size(), 124u);
    EXPECT_EQ(std::set<std::string_view>(Names::UnitNames.begin(), Names::UnitNames.end()).size(), 86u);
}

TEST(ThreadSafeRandom, DrawsStayInTheHalfOpenRange) {
    auto& random = ThreadSafeRandom::GetRandom();
    EXPECT_EQ(&random, &ThreadSafeRandom::GetRandom());
    std::set<int32_t> seen;
    for (int i = 0; i < 2000; ++i) {
        const int32_t value = random.Next(-3, 4);
        ASSERT_GE(value, -3);
        ASSERT_LT(value, 4);
        seen.insert(value);
    }
    // The range -3 to 3 has seven values. With 2000 draws, missing one of them is practically
    // impossible.
    EXPECT_EQ(seen.size(), 7u);
    // Equal bounds are accepted and return that bound; a minimum above the maximum throws.
    EXPECT_EQ(random.Next(5, 5), 5);
    // The width of this range is 4294967295, which does not fit in int32_t.
    EXPECT_GE(random.Next(INT32_MIN, INT32_MAX), INT32_MIN);
    EXPECT_THROW(random.Next(5, 4), ArgumentOutOfRangeException);
    EXPECT_THROW(random.Next(-1), ArgumentOutOfRangeException);
}

TEST(ThreadSafeRandom, DrawsFromManyThreads) {
    std::vector<std::thread> threads;
    std::vector<int64_t> sums(8, 0);
    for (size_t t = 0; t < sums.size(); ++t) {
        // Each thread adds to its own element and the vector is not resized, so the sums need no
        // lock. The index is captured by value because the loop goes on changing it.
        threads.emplace_back([&sums, t] {
            for (int i = 0; i < 5000; ++i) sums[t] += ThreadSafeRandom::GetRandom().Next(100);
        });
    }
    for (auto& thread : threads) thread.join();
    for (int64_t sum : sums) {
        // The expected sum is about 247500, far from both limits of 150000 and 350000, so chance
        // alone will not fail this.
        EXPECT_GT(sum, 5000 * 30);  // the mean of 0..99 is 49.5
        EXPECT_LT(sum, 5000 * 70);
    }
}

}  // namespace
}  // namespace Quarrystone::Drovn::SharedDataDefinitions
