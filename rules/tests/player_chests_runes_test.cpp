/*
 * Checks a player's chest slots, free and champion chests, and season runes. Tests start from
 * PlayerRules and TestPlayer, the rune tests through RuneFixture, and pass the time in by hand.
 * State builds up inside a test: a result depends on the timers, counts and levels left by the
 * calls before it, so the order of steps matters. The time limits are exact and differ in kind: a
 * slot or a rune is ready at its time, a free chest only after it.
 */
#include <gtest/gtest.h>

#include "lockstep/errors.h"
#include "rules/player.h"
#include "rules/tests/support/player_fixture.h"

namespace Quarrystone::Drovn::SharedDataDefinitions {
namespace {

using Testing::kPlayerNow;
using Testing::PlayerRules;
using Testing::TestPlayer;

DateTime Minutes(DateTime from, double minutes) {
    return from.AddTicks(static_cast<int64_t>(minutes * DateTime::TicksPerMinute));
}

ChestSlot Idle(int32_t chestId) { return ChestSlot{chestId, 0, false, DateTime()}; }

TEST(PlayerChestsTest, StartUnlockChestOneAtATimeAndNeverRestarted) {
    const MetaRuleset rules = PlayerRules();
    Player player = TestPlayer();
    auto& slots = *player.PlayerProgress->CurrentChests;
    slots[1] = Idle(11);
    slots[2] = Idle(11);
    // The player has four slots, 0 to 3. The reference slots leads into the player, so the two
    // writes above are seen here.
    EXPECT_EQ(player.EmptyChestSlots(), 2);

    EXPECT_FALSE(player.StartUnlockChest(0, rules, kPlayerNow));  // empty slot
    ASSERT_TRUE(player.StartUnlockChest(1, rules, kPlayerNow));
    EXPECT_TRUE(slots[1]->IsUnlocking);
    EXPECT_EQ(slots[1]->OpenTargetTime, kPlayerNow.AddTicks(3600 * DateTime::TicksPerSecond));

    // Another chest waits while slot 1 is still unlocking.
    EXPECT_FALSE(player.StartUnlockChest(2, rules, Minutes(kPlayerNow, 30)));
    EXPECT_FALSE(slots[2]->IsUnlocking);

    // Starting slot 1 again later keeps its timer.
    EXPECT_FALSE(player.StartUnlockChest(1, rules, Minutes(kPlayerNow, 30)));
    EXPECT_EQ(slots[1]->OpenTargetTime, kPlayerNow.AddTicks(3600 * DateTime::TicksPerSecond));

    // Once slot 1 is unlocked, slot 2 may start.
    EXPECT_TRUE(player.StartUnlockChest(2, rules, Minutes(kPlayerNow, 60)));
    EXPECT_THROW(player.StartUnlockChest(4, rules, kPlayerNow), ArgumentOutOfRangeException);
    slots[3] = Idle(77);
    // Slot 2 started at minute 60 and is due at 120, so at 200 no running chest gets in the way
    // and the call reaches the missing rule for chest 77.
    EXPECT_THROW(player.StartUnlockChest(3, rules, Minutes(kPlayerNow, 200)), KeyNotFoundException);
}

TEST(PlayerChestsTest, ChestSlotPricesThroughThePlayersSlots) {
    const MetaRuleset rules = PlayerRules();
    // Idle 3600 s: 3601 s to open, never unlocked, 60 gems at 60 s a gem; unlocking with 90 s
    // left 1 gem, with 151 s left 3.
    const ChestSlot idle = Idle(11);
    EXPECT_EQ(idle.TimeToOpen(rules, kPlayerNow), TimeSpanTicks(3601 * DateTime::TicksPerSecond));
    EXPECT_FALSE(idle.IsUnlocked(rules, kPlayerNow));
    EXPECT_EQ(idle.GemsToOpen(rules, kPlayerNow), 60);
    // 30 s is half a gem's worth and still costs 1. 90 s is 1.5 gems and costs 1, while 151 s is
    // about 2.5 and costs 3, so neither cutting off nor rounding up gives all three.
    const std::pair<int32_t, int32_t> left[] = {{90, 1}, {30, 1}, {151, 3}};
    for (const auto& [seconds, gems] : left) {
        const ChestSlot slot{11, 0, true, kPlayerNow.AddTicks(seconds * DateTime::TicksPerSecond)};
        EXPECT_EQ(slot.GemsToOpen(rules, kPlayerNow), gems) << seconds;
    }
}

TEST(PlayerChestsTest, FreeChestTimer) {
    const MetaRuleset rules = PlayerRules();  // 240 minutes
    Player player = TestPlayer();
    // True although no chest is due: no timer runs yet, and processing would start one.
    EXPECT_TRUE(player.CheckFreeChests(rules, kPlayerNow));
    EXPECT_TRUE(player.ProcessFreeChests(rules, kPlayerNow));  // starts the timer only
    EXPECT_EQ(player.FreeChestCount, 0);
    EXPECT_EQ(player.NextFreeChest, Minutes(kPlayerNow, 240));
    EXPECT_FALSE(player.CheckFreeChests(rules, Minutes(kPlayerNow, 240)));
    EXPECT_FALSE(player.ProcessFreeChests(rules, Minutes(kPlayerNow, 240)));

    // 1.5 intervals after the start: one chest, the next half an interval from now.
    const DateTime later = Minutes(kPlayerNow, 360);
    EXPECT_TRUE(player.ProcessFreeChests(rules, later));
    EXPECT_EQ(player.FreeChestCount, 1);
    // The new target is the old one plus an interval, 240 + 240 = 480, and not 360 + 240, so a
    // late call costs the player no waiting time.
    EXPECT_EQ(player.NextFreeChest, Minutes(later, 120));

    // With one ready the second comes without moving the timer; at two nothing more.
    const DateTime ready = Minutes(later, 121);
    EXPECT_TRUE(player.ProcessFreeChests(rules, ready));
    EXPECT_EQ(player.FreeChestCount, 2);
    EXPECT_EQ(player.NextFreeChest, Minutes(later, 120));
    EXPECT_FALSE(player.CheckFreeChests(rules, ready));
    EXPECT_FALSE(player.ProcessFreeChests(rules, Minutes(ready, 1000)));

    // 2.5 intervals after the start, with none ready: two at once.
    Player fresh = TestPlayer();
    fresh.NextFreeChest = Minutes(kPlayerNow, 240);
    EXPECT_TRUE(fresh.ProcessFreeChests(rules, Minutes(kPlayerNow, 600)));
    // The targets at 240 and 480 have both passed by minute 600. The count fills to two and
    // NextFreeChest stays where it was.
    EXPECT_EQ(fresh.FreeChestCount, 2);
    EXPECT_EQ(fresh.NextFreeChest, Minutes(kPlayerNow, 240));
}

TEST(PlayerChestsTest, ChampionChestReadiesThenBumpsUpToTheSteps) {
    const MetaRuleset rules = PlayerRules();  // 60 minutes, two upgrade steps, "Champion1" is 20
    Player player = TestPlayer();
    player.NextChampionChest = kPlayerNow;
    player.UpgradeChampionChest(rules, Minutes(kPlayerNow, 20));
    EXPECT_EQ(player.ChampionChestCount, 1);
    EXPECT_EQ(player.NextChampionChest, Minutes(kPlayerNow, 60));
    EXPECT_EQ(player.CurrentChampionChestRarity(rules), 20);

    // With a chest ready and the next one not due, a call raises the rarity by one step and sets
    // the points to 0. Two calls take 20 to 22; the third finds no step left and must leave the
    // points alone.
    player.ChampionChestPoints = 7;
    player.UpgradeChampionChest(rules, kPlayerNow);
    player.UpgradeChampionChest(rules, kPlayerNow);
    EXPECT_EQ(player.ChampionChestRarityBump, 2);
    EXPECT_EQ(player.ChampionChestPoints, 0);
    EXPECT_EQ(player.CurrentChampionChestRarity(rules), 22);
    player.ChampionChestPoints = 5;
    player.UpgradeChampionChest(rules, kPlayerNow);  // at the last step: nothing changes
    EXPECT_EQ(player.ChampionChestRarityBump, 2);
    EXPECT_EQ(player.ChampionChestPoints, 5);

    Player late = TestPlayer();
    late.NextChampionChest = kPlayerNow;
    late.UpgradeChampionChest(rules, Minutes(kPlayerNow, 61));
    // The targets at minutes 0 and 60 have both passed at 61, so one call readies two chests.
    EXPECT_EQ(late.ChampionChestCount, 2);
}

// Runes: rune 1 of rank one costs 10, 20, 30; rune 2 of rank two 5, 5; rune 3 is a clan rune.
struct RuneFixture {
    MetaRuleset rules = PlayerRules();
    BattleRuleset battle;
    Player player = TestPlayer();
    // The same record goes into RuneRules, so calls that are handed a rule and calls that look it
    // up by rune id agree on the 90 minutes.
    MetaRuneRule cooldown{1, 90, std::nullopt};

    RuneFixture() {
        SeasonRule& season = rules.SeasonRule.emplace();
        // Each list holds the price of every level in turn. Stored levels start at 0, with -1 for
        // a locked rune: for rune 1, going from -1 to 0 costs 10, from 0 to 1 costs 20 and from 1
        // to 2 costs 30.
        season.RuneInfo = std::vector<SeasonRuneInfo>{{1, RuneRank::RankOne, std::vector<int32_t>{10, 20, 30}},
                                                      {2, RuneRank::RankTwo, std::vector<int32_t>{5, 5}},
                                                      {3, RuneRank::Clan, std::vector<int32_t>{1}}};
        // All known requirements of a rank must be met. "Something" is a kind the check doesn't
        // know; RankThree opens in spite of its 99, so unknown kinds are passed over.
        season.RuneRankUnlocks = std::vector<RuneRankUnlockRequirement>{
            {RuneRank::RankTwo, std::string("UpgradePreviousRankToLevel"), 2},
            {RuneRank::RankTwo, std::string("Tier"), 3},
            {RuneRank::RankThree, std::string("SpendRP"), 100},
            {RuneRank::RankThree, std::string("DonateCard"), 2},
            {RuneRank::RankThree, std::string("UnlockRank"), 2},
            {RuneRank::RankThree, std::string("Something"), 99}};
        rules.RuneRules = std::vector<MetaRuneRule>{cooldown};
        battle.MatchRuleset.emplace().RuneLevels = 3;
    }
};

TEST(PlayerRunesTest, RankUnlockRequirements) {
    RuneFixture f;
    EXPECT_TRUE(f.player.IsRuneRankUnlocked(f.rules, RuneRank::RankOne));  // no requirements
    EXPECT_FALSE(f.player.IsRuneRankUnlocked(f.rules, RuneRank::Clan));    // no clan
    f.player.ClanID = "";
    EXPECT_FALSE(f.player.IsRuneRankUnlocked(f.rules, RuneRank::Clan));
    f.player.ClanID = "c1";
    EXPECT_TRUE(f.player.IsRuneRankUnlocked(f.rules, RuneRank::Clan));

    EXPECT_FALSE(f.player.IsRuneRankUnlocked(f.rules, RuneRank::RankTwo));
    // Stored level 1 is displayed level 2, which is what the requirement counts. Set back to 0
    // below, it shows as 1 and the rank locks again: unlocking is worked out afresh, not
    // remembered.
    f.player.Season->Runes->push_back(RuneStat{1, 1, DateTime(), false});
    f.player.PlayerProgress->HighestTier = 2;  // displayed tier 3
    EXPECT_TRUE(f.player.IsRuneRankUnlocked(f.rules, RuneRank::RankTwo));
    f.player.Season->Runes->front().Level = 0;
    EXPECT_FALSE(f.player.IsRuneRankUnlocked(f.rules, RuneRank::RankTwo));

    f.player.Season->RunePointsSpent = 100;
    f.player.Season->CardsDonated = 2;
    EXPECT_FALSE(f.player.IsRuneRankUnlocked(f.rules, RuneRank::RankThree));  // rune 2 locked
    f.player.Season->Runes->push_back(RuneStat{2, 0, DateTime(), false});
    EXPECT_TRUE(f.player.IsRuneRankUnlocked(f.rules, RuneRank::RankThree));
    f.player.Season->CardsDonated = 1;
    EXPECT_FALSE(f.player.IsRuneRankUnlocked(f.rules, RuneRank::RankThree));
}

TEST(PlayerRunesTest, UpgradeRuneSpendsSeasonPointsFirst) {
    RuneFixture f;
    f.player.Season->RunePoints = 4;
    f.player.PlayerProgress->PermanentRunePoints = 10;
    EXPECT_EQ(f.player.GetRuneLevel(1), -1);
    EXPECT_EQ(f.player.GetRuneDisplayLevel(1), 0);
    EXPECT_TRUE(f.player.IsRuneUpgradeable(f.rules, f.battle, 1));

    // The price of 10 takes the 4 season points first and then 6 of the 10 permanent ones, leaving
    // 4. RunePointsSpent counts the full 10, whichever store they came from.
    UpgradeRunePayload first = f.player.UpgradeRune(f.rules, f.battle, 1);
    EXPECT_TRUE(first.Succeeded);
    EXPECT_EQ(first.runePointsSpent, 10);
    EXPECT_EQ(f.player.Season->RunePoints, 0);
    EXPECT_EQ(f.player.PlayerProgress->PermanentRunePoints, 4);
    EXPECT_EQ(f.player.Season->RunePointsSpent, 10);
    EXPECT_TRUE(f.player.IsRuneUnlocked(1));
    EXPECT_EQ(f.player.GetRuneLevel(1), 0);
    ASSERT_TRUE(first.Player);
    EXPECT_EQ(first.Player->GetRuneLevel(1), 0);

    // 20 for the next level: 4 is not enough.
    const Player before = f.player;
    EXPECT_FALSE(f.player.IsRuneUpgradeable(f.rules, f.battle, 1));
    EXPECT_FALSE(f.player.UpgradeRune(f.rules, f.battle, 1).Succeeded);
    EXPECT_EQ(f.player, before);

    f.player.Season->RunePoints = 100;
    EXPECT_TRUE(f.player.UpgradeRune(f.rules, f.battle, 1).Succeeded);
    EXPECT_TRUE(f.player.UpgradeRune(f.rules, f.battle, 1).Succeeded);
    EXPECT_EQ(f.player.GetRuneLevel(1), 2);
    EXPECT_FALSE(f.player.IsRuneUpgradeable(f.rules, f.battle, 1));  // RuneLevels 3 reached

    // Rank two is locked until the tier is reached; clan runes are never bought.
    EXPECT_TRUE(f.player.IsRuneUpgradeable(f.rules, f.battle, 2));
    // IsRuneUpgradeable doesn't look at the rank lock, while UpgradeRune does, so a true answer
    // from the first is no promise that the second succeeds.
    EXPECT_FALSE(f.player.UpgradeRune(f.rules, f.battle, 2).Succeeded);
    // With a clan the Clan rank is unlocked, so the refusals below come from the kind of rune and
    // not from missing membership.
    f.player.ClanID = "c1";
    EXPECT_FALSE(f.player.IsRuneUpgradeable(f.rules, f.battle, 3));
    EXPECT_FALSE(f.player.UpgradeRune(f.rules, f.battle, 3).Succeeded);
}

// Rank one holds just rune 1, whose three prices make stored level 2 the last. Once the rank is
// listed in RankCompleteAwardCollected the award is no longer available, which stops a second
// collection.
TEST(PlayerRunesTest, RankAwardWhenEveryRuneOfTheRankIsAtItsLastLevel) {
    RuneFixture f;
    EXPECT_FALSE(f.player.IsRuneRankAwardAvailable(f.rules, RuneRank::RankOne));
    f.player.Season->Runes->push_back(RuneStat{1, 2, DateTime(), false});
    EXPECT_TRUE(f.player.IsRuneRankAwardAvailable(f.rules, RuneRank::RankOne));
    f.player.Season->RankCompleteAwardCollected->push_back(RuneRank::RankOne);
    EXPECT_FALSE(f.player.IsRuneRankAwardAvailable(f.rules, RuneRank::RankOne));
}

TEST(PlayerRunesTest, CooldownsAndTheirBoost) {
    RuneFixture f;  // 90 minutes, 25 % off when boosted, 10 minutes a gem
    EXPECT_EQ(f.player.GetRuneCooldownRemaining(f.rules, f.cooldown, 1, kPlayerNow).count(), 0);
    EXPECT_EQ(f.player.GetGemCostToBoostRuneCooldown(f.rules, 1, kPlayerNow), -1);  // no record

    f.player.Season->Runes->push_back(RuneStat{1, 0, kPlayerNow, false});
    // Minutes left are divided by 10 and rounded up: after 29, the 61 left give 7; after 30, 60
    // give 6; half a minute gives 1. A finished cooldown costs 0, while -1 means that boosting
    // isn't possible.
    const std::pair<double, int32_t> costs[] = {{29, 7}, {30, 6}, {89.5, 1}, {90, 0}, {200, 0}};
    for (const auto& [elapsed, gems] : costs) {
        EXPECT_EQ(f.player.GetGemCostToBoostRuneCooldown(f.rules, 1, Minutes(kPlayerNow, elapsed)), gems) << elapsed;
    }
    EXPECT_FALSE(f.player.IsRuneReady(f.rules, f.cooldown, 1, Minutes(kPlayerNow, 89)));
    EXPECT_TRUE(f.player.IsRuneReady(f.rules, f.cooldown, 1, Minutes(kPlayerNow, 90)));

    // 61 minutes left: 7 gems.
    f.player.PlayerProgress->Gems = 6;
    const DateTime now = Minutes(kPlayerNow, 29);
    EXPECT_FALSE(f.player.BoostRuneCooldown(f.rules, 1, now).Succeeded);
    f.player.PlayerProgress->Gems = 10;
    BoostRuneCooldownPayload boost = f.player.BoostRuneCooldown(f.rules, 1, now);
    EXPECT_TRUE(boost.Succeeded);
    EXPECT_EQ(boost.gemsSpent, 7);
    EXPECT_EQ(f.player.PlayerProgress->Gems, 3);
    // Boosted: 90 minutes less 25 % is 67 (67.5 truncated).
    EXPECT_EQ(f.player.GetRuneCooldownRemaining(f.rules, f.cooldown, 1, now),
              TimeSpanTicks((67 - 29) * DateTime::TicksPerMinute));
    // 38 minutes remain, but a cooldown can be boosted once, so the cost is -1 and a second try
    // fails.
    EXPECT_EQ(f.player.GetGemCostToBoostRuneCooldown(f.rules, 1, now), -1);
    EXPECT_FALSE(f.player.BoostRuneCooldown(f.rules, 1, now).Succeeded);

    // Locked runes and rules without minutes per gem cannot be boosted.
    f.player.Season->Runes->push_back(RuneStat{2, -1, kPlayerNow, false});
    EXPECT_EQ(f.player.GetGemCostToBoostRuneCooldown(f.rules, 2, now), -1);
    // Clears the boost so that the -1 below comes from the zero minutes per gem and not from the
    // earlier boost.
    f.player.Season->Runes->front().CooldownBoosted = false;
    f.rules.RuneCooldownMinutesPerGem = 0;
    EXPECT_EQ(f.player.GetGemCostToBoostRuneCooldown(f.rules, 1, now), -1);
}

}  // namespace
}  // namespace Quarrystone::Drovn::SharedDataDefinitions
