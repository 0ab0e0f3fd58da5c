/*
 * Checks the rules a player record applies to itself, from names, cards and decks to experience,
 * victory points, seasons and clans, and the public profile built from it. Most tests take the
 * shared fixture's player and ruleset, change the few fields that matter, make one call and read
 * the record back. That player holds cards 70, 71, 77, 82 and 83 and a single deck, and many
 * expected numbers rest on this. The ruleset is handed to each call that needs it, and a refused
 * call is expected to leave the record as it was.
 */
#include "rules/player.h"

#include <gtest/gtest.h>

#include <string>

#include "lockstep/errors.h"
#include "rules/clan.h"
#include "rules/tests/support/player_fixture.h"

namespace Quarrystone::Drovn::SharedDataDefinitions {
namespace {

using Testing::PlayerRules;
using Testing::TestPlayer;

TEST(PlayerTest, ConstructorCreatesTheServerOwnedPartsOnly) {
    const Player player;
    EXPECT_TRUE(player.StoreContents && player.Inbox && player.StoreDealState && player.OfferState);
    EXPECT_TRUE(player.ChallengeState);
    ASSERT_TRUE(player.ChallengeHistory);
    EXPECT_TRUE(player.ChallengeHistory->ChallengeEntryCount && player.ChallengeHistory->ClaimedChallengeRewards);
    // These four stay unset in a new record, so a method that reads through them needs a filled
    // record first.
    EXPECT_FALSE(player.PlayerProgress || player.Stats || player.Decks || player.Season);
    EXPECT_EQ(player.NextFreeChest, DateTime());
}

TEST(PlayerTest, NamesAreCheckedInUtf16UnitsAndTrimmed) {
    // A name needs 3 to 16 units, and NewPlayer and You are refused in exactly this spelling. The
    // letter outside the basic plane is a pair of units, so with "a" it makes 3 and passes, while
    // after fifteen x it makes 17 and fails. That literal is split before "a" because a is a hex
    // digit and would otherwise be read as part of the escape.
    const std::pair<std::string, bool> cases[] = {
        {"abc", true},          {std::string(16, 'x'), true}, {"ab", false},       {std::string(17, 'x'), false},
        {"NewPlayer", false},   {"You", false},               {"you", true},       {"", false},
        {"\xC3\xA9\xC3\xA9\xC3\xA9", true},  // three two-byte letters: three units
        {"\xF0\x9F\x98\x80" "a", true},      // a letter outside the basic plane counts twice
        {std::string(15, 'x') + "\xF0\x9F\x98\x80", false},
    };
    for (const auto& [name, valid] : cases) EXPECT_EQ(Player::IsNameValid(name), valid) << name;

    Player player;
    // The old text shows that a success clears the error and does not just leave it alone.
    std::string error = "stale";
    EXPECT_TRUE(player.SetPlayerName("  Commander \t", error));
    EXPECT_EQ(player.DisplayName, "Commander");
    EXPECT_EQ(error, "");
    // Trimming comes before the check, so spaces cannot carry a refused name through. A refused
    // word gives the same error code as a wrong length, and the earlier name stays.
    EXPECT_FALSE(player.SetPlayerName("  You ", error));
    EXPECT_EQ(error, "NameLengthIssue");
    EXPECT_EQ(player.DisplayName, "Commander");

    // This name is never shown as it stands: the key YOU goes to the caller's lookup, and the text
    // it returns is shown.
    player.DisplayName = "NewPlayer";
    EXPECT_EQ(player.GetDisplayName([](std::string_view key) { return "<" + std::string(key) + ">"; }), "<YOU>");
}

TEST(PlayerTest, DisplayLevelsTiersAndDebugVictoryPoints) {
    Player player = TestPlayer();
    // Level and tier are stored from zero and shown from one. The capped form stops at 9, so
    // stored tier 12 shows as 13 or as 9.
    player.PlayerProgress->Level = 4;
    player.PlayerProgress->Tier = 12;
    EXPECT_EQ(player.DisplayLevel(), 5);
    EXPECT_EQ(player.DisplayTier(), 13);
    EXPECT_EQ(player.CappedDisplayTier(), 9);
    // The points do not simply rise with the tier: tier 1 gives 0, while tier 0 and the numbers 19
    // and -3 give 1.
    const std::pair<int32_t, int32_t> vps[] = {{0, 1}, {1, 0}, {2, 199}, {9, 999}, {18, 5000}, {19, 1}, {-3, 1}};
    for (const auto& [tier, points] : vps) EXPECT_EQ(Player::GetDebugVPsForTier(tier), points) << tier;
}

TEST(PlayerTest, UniversalCardsExistForFourRarities) {
    Player player = TestPlayer();
    // A rarity without a universal card answers -1 or null, which keeps it apart from a count of
    // 0. For the others even the count is not a plain read: it adds the missing card to the
    // player's cards with no copies.
    EXPECT_EQ(player.GetUniversalCardCount(Rarity::Ulmog), -1);
    EXPECT_EQ(player.GetUniversalCardProgress(Rarity::Ulmog), nullptr);
    EXPECT_EQ(player.GetUniversalCardCount(Rarity::Rare), 0);
    EXPECT_TRUE(player.HasCard(94));  // created on the way
    EXPECT_FALSE(player.HasCard(93));
    EXPECT_EQ(player.GetUniversalCardProgress(Rarity::Heroic)->CardId, 95);
}

TEST(PlayerTest, DecksSwitchOnlyToAnotherExistingDeck) {
    Player player = TestPlayer();
    player.Decks->push_back(player.Decks->front());
    // With two decks, 0 is the current one, -1 lies before the first and 2 past the last.
    // Switching to the deck already in use is refused like a bad index.
    for (int32_t index : {0, -1, 2}) {
        EXPECT_FALSE(player.SwitchDeck(index)) << index;
        EXPECT_EQ(player.CurrentDeck, 0);
    }
    EXPECT_TRUE(player.SwitchDeck(1));
    EXPECT_EQ(player.CurrentDeck, 1);
}

TEST(PlayerTest, CanCopyDeckNeedsFourAndEightDistinctPlayableHeldCards) {
    MetaRuleset rules = PlayerRules();
    rules.Cards->push_back(Testing::MetaCard(84, Rarity::Common, CardType::Spell));
    Player player = TestPlayer();
    // Held and playable: 70, 71, 77, 79, 82, 83, 84, 90. 91 is held but universal, 72 held
    // without a meta rule, 85 not held.
    for (int32_t id : {79, 84, 90, 91, 72}) player.PlayerProgress->AddCard(id);
    const std::vector<int32_t> troops = {82, 70, 71, 77};
    const std::vector<int32_t> spells = {90, 84, 83, 82, 79, 77, 71, 70};
    struct Case {
        const char* what;
        std::vector<int32_t> troops;
        std::vector<int32_t> spells;
        bool valid;
    };
    // Repeats are looked for within one list only: 82, 70, 71 and 77 stand in both lists of the
    // first case and pass. The repeated spell case has the right count of eight, so its second 90
    // is what refuses it.
    const Case cases[] = {
        {"any types, one id in both lists", troops, spells, true},
        {"three troops", {70, 71, 77}, spells, false},
        {"nine spells", troops, {90, 84, 83, 82, 79, 77, 71, 70, 70}, false},
        {"repeated troop", {70, 70, 71, 77}, spells, false},
        {"repeated spell", troops, {90, 84, 83, 82, 79, 77, 71, 90}, false},
        {"universal card", troops, {90, 84, 83, 82, 79, 77, 71, 91}, false},
        {"card without a rule", {72, 70, 71, 77}, spells, false},
        {"card not held", troops, {90, 84, 83, 82, 79, 77, 71, 85}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(player.CanCopyDeck(rules, c.troops, c.spells), c.valid) << c.what;

    // Bad cards and a deck index past the only deck must both be refused before anything is
    // written, or a half-copied deck would be left behind.
    const Deck before = player.Decks->front();
    EXPECT_FALSE(player.CopyDeck(rules, 0, {70, 70, 71, 77}, spells));
    EXPECT_FALSE(player.CopyDeck(rules, 1, troops, spells));
    EXPECT_EQ(player.Decks->front(), before);
}

TEST(PlayerTest, CopyDeckWritesTheGivenOrder) {
    MetaRuleset rules = PlayerRules();
    rules.Cards->push_back(Testing::MetaCard(84, Rarity::Common, CardType::Spell));
    rules.Cards->push_back(Testing::MetaCard(85, Rarity::Common, CardType::Spell));
    Player player = TestPlayer();
    for (int32_t id : {79, 84, 85, 90}) player.PlayerProgress->AddCard(id);
    // Neither list is in ascending order, so a copy that sorted its cards would fail here.
    const std::vector<int32_t> troops = {71, 70, 82, 77};
    const std::vector<int32_t> spells = {90, 85, 84, 83, 82, 79, 77, 70};
    ASSERT_TRUE(player.CopyDeck(rules, 0, troops, spells));
    EXPECT_EQ(player.Decks->front().TroopCards, troops);
    EXPECT_EQ(player.Decks->front().SpellCards, spells);
}

TEST(PlayerTest, AddAllMissingCardsGivesPlayableCardsAndDropsTheRest) {
    const MetaRuleset rules = PlayerRules();
    Player player = TestPlayer();
    // Both extra cards are held before the call and gone after it. Held cards keep their places
    // and the new 79 and 90 follow them. Each playable card gets 9999 copies on top of what it
    // has, so 70 goes from 5 to 10004.
    player.PlayerProgress->AddCard(91);
    player.PlayerProgress->AddCard(99);
    player.PlayerProgress->GetCardById(70, false)->Quantity = 5;
    player.AddAllMissingCards(rules);
    std::vector<int32_t> ids;
    for (const Card& card : *player.PlayerProgress->Cards) ids.push_back(card.CardId);
    EXPECT_EQ(ids, (std::vector<int32_t>{70, 71, 77, 82, 83, 79, 90}));
    EXPECT_EQ(player.GetCardById(70)->Quantity, 10004);
    EXPECT_EQ(player.GetCardById(79)->TotalReceived, 9999);
}

TEST(PlayerTest, LevelUpCardPaysGoldOrGemsAndReportsAchievements) {
    const MetaRuleset rules = PlayerRules();
    Player player = TestPlayer();
    // This reference points at a held card and is used again for the last step, so nothing in
    // between may add or remove cards, which could move the element.
    Card& card = *player.PlayerProgress->GetCardById(82, false);
    card.Quantity = 5;  // display level 1 -> 2 needs 2 copies and 100 gold

    // Short of gold and not allowed to use gems: nothing changes.
    player.PlayerProgress->Gold = 40;
    player.PlayerProgress->Gems = 100;
    const Player before = player;
    UpgradeCardPayload refused = player.LevelUpCard(rules, 82, false);
    EXPECT_FALSE(refused.Succeeded);
    EXPECT_TRUE(refused.achievementPayloads && refused.achievementPayloads->empty());
    EXPECT_EQ(player, before);
    // A refusal still carries a copy of the unchanged player and an empty, not absent, achievement
    // list, so a caller can read both without asking for success first.
    ASSERT_TRUE(refused.Player);
    EXPECT_EQ(*refused.Player, before);

    // With gems: the missing 60 gold cost 6 gems, all gold goes.
    UpgradeCardPayload paid = player.LevelUpCard(rules, 82, true);
    EXPECT_TRUE(paid.Succeeded);
    // The payload reports the gold really taken, not the price of 100. The upgrade also uses 2 of
    // the 5 copies, which leaves 3.
    EXPECT_EQ(paid.goldSpent, 40);
    EXPECT_EQ(paid.gemsSpent, 6);
    EXPECT_EQ(player.PlayerProgress->Gold, 0);
    EXPECT_EQ(player.PlayerProgress->Gems, 94);
    EXPECT_EQ(player.GetCardById(82)->Level, 1);
    EXPECT_EQ(player.GetCardById(82)->Quantity, 3);
    EXPECT_EQ(player.Season->CardsUpgraded, 1);
    EXPECT_EQ(player.PlayerProgress->Experience, 20);  // XPForUpgrade of level rule 2
    ASSERT_EQ(paid.achievementPayloads->size(), 3u);
    EXPECT_EQ((*paid.achievementPayloads)[0].AchievementId, AchievementId::UpgradeA);
    EXPECT_EQ((*paid.achievementPayloads)[2].AchievementId, AchievementId::UpgradeC);
    EXPECT_EQ(paid.Player->GetCardById(82)->Level, 1);

    // At display level 20 nothing happens.
    card.Level = Card::MaxLevel;
    card.Quantity = 1000;
    player.PlayerProgress->Gold = 100000;
    UpgradeCardPayload maxed = player.LevelUpCard(rules, 82, true);
    EXPECT_FALSE(maxed.Succeeded);
    EXPECT_TRUE(maxed.achievementPayloads->empty());
    EXPECT_EQ(player.PlayerProgress->Gold, 100000);
    EXPECT_FALSE(player.LevelUpCard(rules, 79, true).Succeeded);  // not held
}

TEST(PlayerTest, LevelUpCardReportsTheLevelAchievementOfTheLevelReached) {
    const MetaRuleset rules = PlayerRules();
    Player player = TestPlayer();
    player.PlayerProgress->Level = 2;
    // The upgrade brings 20 experience, so 590 becomes 610 and passes 600. Copies and gold match
    // the price exactly, which must be enough. The level achievement comes in front of the three
    // for the upgrade, which makes four.
    player.PlayerProgress->CumulativeExperience = 590;  // 10 short of level 3
    Card& card = *player.PlayerProgress->GetCardById(82, false);
    card.Quantity = 2;
    player.PlayerProgress->Gold = 100;
    UpgradeCardPayload payload = player.LevelUpCard(rules, 82, false);
    EXPECT_TRUE(payload.PlayerLeveledUp);
    EXPECT_EQ(player.PlayerProgress->Level, 3);
    ASSERT_EQ(payload.achievementPayloads->size(), 4u);
    EXPECT_EQ(payload.achievementPayloads->front().AchievementId, AchievementId::LevelA);
}

TEST(PlayerTest, AddExperienceTakesTheEntryLevelsRequirementForEveryLevel) {
    const MetaRuleset rules = PlayerRules();
    Player player = TestPlayer();
    // Thresholds 100, 300, 600: 650 crosses three, each taking the entry level's 100.
    EXPECT_TRUE(player.AddExperience(rules, 650));
    EXPECT_EQ(player.PlayerProgress->Level, 3);
    EXPECT_EQ(player.PlayerProgress->Experience, 650 - 300);
    EXPECT_EQ(player.PlayerProgress->CumulativeExperience, 650);
    EXPECT_EQ(player.PlayerProgress->AwardedKingdoms, (std::vector<KingdomId>{KingdomId::Ukraine}));
    // Exactly at a threshold counts as reaching it.
    EXPECT_TRUE(player.AddExperience(rules, 1000 - 650));
    EXPECT_EQ(player.PlayerProgress->Level, 4);

    // Level 19 is the last one. The call then adds nothing at all, not even to the running totals,
    // which is why the whole progress record is compared.
    player.PlayerProgress->Level = 19;
    const PlayerProgress before = *player.PlayerProgress;
    EXPECT_FALSE(player.AddExperience(rules, 500));
    EXPECT_EQ(*player.PlayerProgress, before);
}

TEST(PlayerTest, RemapExperienceMovesToTheCumulativeTable) {
    const MetaRuleset rules = PlayerRules();
    Player player = TestPlayer();
    // A nonzero CumulativeExperience marks a record already moved to the new table, so a repeated
    // call must not count its experience again.
    player.PlayerProgress->CumulativeExperience = 5;
    EXPECT_FALSE(player.RemapExperience(rules));
    EXPECT_EQ(player.PlayerProgress->CumulativeExperience, 5);

    // Old table: 50 a level. Level 6 with 200 spare: 500 in all, past thresholds 100 and 300.
    player.PlayerProgress->CumulativeExperience = 0;
    player.PlayerProgress->Level = 6;
    player.PlayerProgress->Experience = 200;
    EXPECT_TRUE(player.RemapExperience(rules));
    // The total is 6 * 50 + 200 = 500. It falls short of the third threshold, 600, so the level is
    // 2 and Experience is the part above 300, again 200.
    EXPECT_EQ(player.PlayerProgress->CumulativeExperience, 500);
    EXPECT_EQ(player.PlayerProgress->Level, 2);
    EXPECT_EQ(player.PlayerProgress->Experience, 200);

    // Exactly at a threshold does not count as reaching it here.
    player.PlayerProgress->CumulativeExperience = 0;
    player.PlayerProgress->Level = 0;
    player.PlayerProgress->Experience = 300;
    // The total of 300 equals the second threshold, so only the first, 100, is passed and 300 -
    // 100 = 200 is left.
    EXPECT_TRUE(player.RemapExperience(rules));
    EXPECT_EQ(player.PlayerProgress->Level, 1);
    EXPECT_EQ(player.PlayerProgress->Experience, 200);
}

TEST(PlayerTest, VictoryPointsMoveTierBattlefieldAndBests) {
    const MetaRuleset rules = PlayerRules();
    Player player = TestPlayer();
    player.PlayerProgress->VictoryPoints = 30;
    // Points stop at zero: 30 - 50 gives 0. The result speaks of the tier and not of the points,
    // which did change here.
    EXPECT_FALSE(player.AddVictoryPoints(rules, nullptr, -50));
    EXPECT_EQ(player.PlayerProgress->VictoryPoints, 0);
    EXPECT_EQ(player.CurrentKingdom, KingdomId::Poland);

    // One call has to keep the tier, both best tiers, the highest points and the kingdom in step,
    // across both the progress and the statistics records.
    EXPECT_TRUE(player.AddVictoryPoints(rules, nullptr, 250));
    EXPECT_EQ(player.PlayerProgress->Tier, 2);
    EXPECT_EQ(player.PlayerProgress->HighestTier, 2);
    EXPECT_TRUE(player.PlayerProgress->JustReachedTier);
    EXPECT_EQ(player.Stats->HighestVictoryPoints, 250);
    EXPECT_EQ(player.Stats->BestTier, 2);
    EXPECT_EQ(player.PlayerProgress->CurrentSeasonBestTier, 2);
    EXPECT_EQ(player.CurrentKingdom, KingdomId::Ukraine);
    EXPECT_EQ(player.PlayerProgress->AwardedKingdoms, (std::vector<KingdomId>{KingdomId::Poland, KingdomId::Ukraine}));
}

TEST(PlayerTest, SeasonRollsOverOncePerNewSeason) {
    MetaRuleset rules = PlayerRules();
    // A rollover is recognised by SeasonStatId differing from the ruleset's season. From 4 to 5
    // the 700 points and 33 runes are carried over, and the best tier of 6 moves to
    // LastSeasonBestTier before the current one is cleared. In the other order the 6 would be
    // lost.
    rules.SeasonRule.emplace().SeasonId = 5;
    Player player = TestPlayer();
    player.Stats->SeasonStatId = 4;
    player.Season->RunePoints = 33;
    player.PlayerProgress->VictoryPoints = 700;
    player.PlayerProgress->CurrentSeasonBestTier = 6;
    player.UpdateSeasonStats(rules, -1, true);
    EXPECT_EQ(player.Stats->SeasonStatId, 5);
    EXPECT_EQ(player.Stats->LastSeasonVP, 700);
    EXPECT_EQ(player.PlayerProgress->StartingRunes, 33);
    EXPECT_EQ(player.PlayerProgress->LastSeasonBestTier, 6);
    EXPECT_EQ(player.PlayerProgress->CurrentSeasonBestTier, 0);

    // The 1 is a marker: a second rollover for season 5 would overwrite it.
    player.Stats->LastSeasonVP = 1;
    player.UpdateSeasonStats(rules, -1, true);  // same season: nothing
    EXPECT_EQ(player.Stats->LastSeasonVP, 1);

    rules.SeasonRule->SeasonId = 9;  // a skipped season logs 0
    player.UpdateSeasonStats(rules, -1, false);
    EXPECT_EQ(player.Stats->LastSeasonVP, 0);
}

TEST(PlayerTest, CraftableCountsAndCardDiff) {
    const MetaRuleset rules = PlayerRules();
    Player player = TestPlayer();
    player.PlayerProgress->Level = 3;
    // Card 82 at level 0: entries 2 + 3 + 4 of the Common counts (2, 4, 6) less 5 held.
    player.PlayerProgress->GetCardById(82, false)->Quantity = 5;
    // 2 + 4 + 6 - 5 = 7. With no copies held the full 12 are wanted, and with 50 held the result
    // stops at 0 instead of going negative. A card that is merely not held is fine, but one
    // unknown to the ruleset throws.
    EXPECT_EQ(player.GetMaximumCraftableCardCount(rules, 82), 7);
    EXPECT_EQ(player.GetMaximumCraftableCardCount(rules, 79), 12);  // not held
    player.PlayerProgress->GetCardById(82, false)->Quantity = 50;
    EXPECT_EQ(player.GetMaximumCraftableCardCount(rules, 82), 0);
    EXPECT_THROW(player.GetMaximumCraftableCardCount(rules, 12345), KeyNotFoundException);

    Player newer = player;
    newer.PlayerProgress->GetCardById(70, false)->Quantity = 4;
    // The difference is newer less older, and cards with an unchanged quantity are left out. Card
    // 83 has no copies at first, so losing it does not show; once the older record holds 3, the
    // loss appears as -3.
    newer.PlayerProgress->Cards->pop_back();  // 83 no longer held
    const std::vector<Card> diff = player.GetCardDiff(newer);
    ASSERT_EQ(diff.size(), 1u);
    EXPECT_EQ(diff[0].CardId, 70);
    EXPECT_EQ(diff[0].Quantity, 4);
    player.PlayerProgress->GetCardById(83, false)->Quantity = 3;
    ASSERT_EQ(player.GetCardDiff(newer).size(), 2u);
    EXPECT_EQ(player.GetCardDiff(newer)[1].Quantity, -3);
}

TEST(PlayerTest, ClanInvitationsAndDonations) {
    const MetaRuleset rules = PlayerRules();
    Player player = TestPlayer();
    Clan clan;
    clan.Members->insert_or_assign("p-self", ClanRank::Veteran);
    clan.Members->insert_or_assign("p-other", ClanRank::Member);
    clan.InvitedPlayers->insert("p-invited");

    EXPECT_FALSE(player.CanInviteToClan("p-new", nullptr, rules));
    EXPECT_TRUE(player.CanInviteToClan("p-new", &clan, rules));
    EXPECT_FALSE(player.CanInviteToClan("p-other", &clan, rules));
    EXPECT_FALSE(player.CanInviteToClan("p-invited", &clan, rules));
    clan.Members->insert_or_assign("p-self", ClanRank::Member);
    EXPECT_FALSE(player.CanInviteToClan("p-new", &clan, rules));
    // The top rank is given so that only the three members can be the reason for the refusal.
    clan.Members->insert_or_assign("p-self", ClanRank::Leader);
    clan.Members->insert_or_assign("p-third", ClanRank::Member);
    EXPECT_FALSE(player.CanInviteToClan("p-new", &clan, rules));  // full at 3
    // The inviter is looked up among the members by PublicProfileID. There is room again after the
    // erase, so not belonging to the clan is what refuses this one.
    player.PublicProfileID = "p-stranger";
    clan.Members->erase("p-third");
    EXPECT_FALSE(player.CanInviteToClan("p-new", &clan, rules));

    // The limit is strict: 49 of the day's 50 gold still allows a donation, 50 does not.
    player.Stats->DonationGoldEarnedToday = 49;
    EXPECT_TRUE(player.CanDonateCard(rules, Rarity::Heroic));
    player.Stats->DonationGoldEarnedToday = 50;
    EXPECT_FALSE(player.CanDonateCard(rules, Rarity::Common));
}

TEST(PlayerTest, AdjustCardsForLevelAndStartingSets) {
    MetaRuleset rules = PlayerRules();
    rules.Cards->at(1).AvailableTier = 3;  // card 71 from tier 3
    Player player = TestPlayer();
    player.PlayerProgress->Level = 7;
    player.PlayerProgress->GetCardById(70, false)->Quantity = 9;
    // The held cards are brought in line with the ruleset: 71, now offered from tier 3 only, is
    // taken away, 70 gets the player's level 7 and loses its 9 copies, and 99 is added.
    player.AdjustCardsForLevel(rules);
    EXPECT_FALSE(player.HasCard(71));
    EXPECT_EQ(player.GetCardById(70)->Level, 7);
    EXPECT_EQ(player.GetCardById(70)->Quantity, 0);
    EXPECT_TRUE(player.HasCard(99));

    StartingDeckRules& hand = rules.StartingHand.emplace();
    hand.SpellCards = std::vector<int32_t>{82, 83};
    hand.TroopCards = std::vector<int32_t>{70};
    hand.Cards = std::vector<int32_t>{70, 82};
    const std::vector<Deck> decks = Player::StartingDeck(rules);
    ASSERT_EQ(decks.size(), 3u);
    EXPECT_EQ(decks[2].SpellCards, hand.SpellCards);
    // The starting cards come from the hand's Cards list and not from its decks, so 83 is in a
    // deck here without being given.
    const std::vector<Card> cards = Player::StartingCards(rules);
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_EQ(cards[1], (Card{82, 0, 0, 0}));
}

// The profile of a player's record.

TEST(PlayerProfileBuilderTest, CopiesIdentityProgressStatsAndDeck) {
    MetaRuleset rules = PlayerRules();
    Player player = TestPlayer();
    player.PlayerIDHash = "#ABCDEF12";
    player.ClanID = "c1";
    player.ClanName = "Clan";
    player.CurrentKingdom = KingdomId::France;
    player.ClanJoinDate = Testing::kPlayerNow;
    player.PlayerProgress->Level = 5;
    player.PlayerProgress->Tier = 3;
    player.PlayerProgress->AddCard(91);  // universal: not counted
    player.PlayerProgress->GetCardById(83, false)->Level = 4;
    player.Stats->Wins = 7;
    player.Stats->TotalDonated = 11;
    player.Stats->WeeklyDonated = 2;
    player.Info.emplace().CountryCode = "PL";

    const PlayerProfile profile = player.GetPlayerProfile(rules);
    EXPECT_EQ(profile.PlayerProfileID, "p-self");
    EXPECT_EQ(profile.DisplayName, "Tester");
    EXPECT_EQ(profile.CurrentKingdom, 3);
    EXPECT_EQ(profile.Level, 5);
    EXPECT_EQ(profile.Tier, 3);
    EXPECT_EQ(profile.Wins, 7);
    // Donations is the total and not the week's figure; the two differ here so that a mix-up
    // shows.
    EXPECT_EQ(profile.Donations, 11);
    EXPECT_EQ(profile.WeeklyDonations, 2);
    EXPECT_EQ(profile.CountryCode, "PL");
    EXPECT_EQ(profile.ClanJoinDate, Testing::kPlayerNow);
    EXPECT_EQ(profile.CardsFound, 5);
    // Spell 0 (an empty place) is not held and so left out, like any card not held.
    ASSERT_TRUE(profile.ActiveDeck && profile.ActiveDeck->SpellCards);
    // Each entry pairs a card id with the held card's level, so 83 shows 4. Left-out spells close
    // up the list, which may thus be shorter than the deck's.
    EXPECT_EQ(*profile.ActiveDeck->SpellCards, (std::vector<PublicCard>{{82, 0}, {83, 4}, {77, 0}}));
    EXPECT_EQ(*profile.ActiveDeck->TroopCards, (std::vector<PublicCard>{{70, 0}, {71, 0}, {70, 0}, {71, 0}}));
    // A player without a log gets seven zeros per counter in the profile, not an absent log.
    EXPECT_EQ(profile.WeeklyLog, SevenDayLog::Empty());
    EXPECT_EQ(profile.ClanIcon, 0);
    EXPECT_EQ(profile.ActiveDeck->RuneId, 0);

    player.SevenDayLog = SevenDayLog::Empty();
    player.SevenDayLog->Battles->at(0) = 3;
    EXPECT_EQ(PlayerProfile(rules, player).WeeklyLog, player.SevenDayLog);
}

TEST(PlayerProfileBuilderTest, ATroopCardNotHeldLeavesAnEmptySlotAndTheProfileIsFinished) {
    const MetaRuleset rules = PlayerRules();
    Player player = TestPlayer();
    // Troops keep their places: the missing 75 becomes {0, 0} in the second slot instead of
    // closing up as spells do. The figures checked after the deck show that the rest of the
    // profile is still filled in.
    player.Decks->front().TroopCards = std::vector<int32_t>{70, 75, 71, 70};  // 75 not held
    player.Stats->Wins = 9;
    player.Stats->BestTier = 4;
    const PlayerProfile profile(rules, player);
    EXPECT_EQ(*profile.ActiveDeck->TroopCards, (std::vector<PublicCard>{{70, 0}, {0, 0}, {71, 0}, {70, 0}}));
    EXPECT_EQ(profile.Wins, 9);
    EXPECT_EQ(profile.BestTier, 4);
    EXPECT_EQ(profile.CardsFound, 5);
    EXPECT_TRUE(profile.WeeklyLog.has_value());
}

// Each case breaks one thing in a fresh player: no statistics, a deck index past the only deck,
// and a fifth troop where the fixture's deck has four. All three throw instead of giving a partial
// profile.
TEST(PlayerProfileBuilderTest, ARecordWithoutItsPartsIsTheCallersError) {
    const MetaRuleset rules = PlayerRules();
    Player noStats = TestPlayer();
    noStats.Stats.reset();
    EXPECT_THROW(PlayerProfile(rules, noStats), ArgumentException);
    Player badDeck = TestPlayer();
    badDeck.CurrentDeck = 1;
    EXPECT_THROW(PlayerProfile(rules, badDeck), ArgumentException);
    Player fiveTroops = TestPlayer();
    fiveTroops.Decks->front().TroopCards->push_back(70);
    EXPECT_THROW(PlayerProfile(rules, fiveTroops), ArgumentException);
}

}  // namespace
}  // namespace Quarrystone::Drovn::SharedDataDefinitions
