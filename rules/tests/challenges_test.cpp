/*
 * Checks challenge and season records: the defaults of a new rule, language fallback, prize
 * totals, the end of a run, lookups by id and the JSON form. Small inputs are built in code or
 * read from JSON literals, then passed to the record's own methods. The round-trip cases read a
 * literal and write it again, expecting the same text, so key order and the difference between a
 * null and an empty list are both fixed. Longer texts are assembled from shorter ones, which makes
 * a nested record prove itself again inside its parent.
 */
#include "rules/challenges.h"

#include <gtest/gtest.h>

#include "rules/seasons.h"
#include "rules/tests/support/round_trip.h"

namespace Quarrystone::Drovn::SharedDataDefinitions {
namespace {

using Testing::ExpectStableText;
using Testing::RoundTrip;

TEST(ChallengeRuleTest, ANewRuleHoldsTheDefaults) {
    const ChallengeRule rule;
    EXPECT_EQ(rule.Id, "CHALLENGE_1");
    EXPECT_EQ(rule.MaxLosses, 3);
    EXPECT_EQ(rule.MaxWins, 12);
    // The latest possible time serves as the open end. Its seven decimals come from ticks of 100
    // nanoseconds, while the start defaults to the earliest time, so a new rule has no real limit
    // on either side.
    EXPECT_EQ(rule.EndDate.ToIsoString(), "9999-12-31T23:59:59.9999999");
    EXPECT_EQ(rule.StartDate, DateTime());
    ASSERT_TRUE(rule.DisplayName);
    ASSERT_EQ(rule.DisplayName->size(), 12u);
    // The texts keep the order they were added in, not alphabetical order: "de" is one of the
    // twelve languages, yet "en" comes first.
    EXPECT_EQ(rule.DisplayName->begin()->first, "en");
    EXPECT_EQ(rule.GetDisplayName("en"), "Challenge Name");
    // Korean and the other languages without a text of their own answer with the English one.
    EXPECT_EQ(rule.GetSubtitle("ko"), "Subtitle");
    EXPECT_EQ(rule.GetDescription("zh-tw"), "Description");
    // The default chest starts with five weights of zero, so the list can be indexed without
    // filling it first.
    EXPECT_EQ(rule.ChestContents->RarityConstant, std::vector<float>(5, 0.0f));
    ExpectStableText(rule);
}

TEST(ChallengeRuleTest, TextsFallBackToEnglish) {
    const auto rule = Json::ReadJson<ChallengeRule>(R"({"DisplayName":{"fr":"Défi"},"SubTitle":{"ko":""}})");
    ASSERT_TRUE(rule);
    // The document's entries join the constructor's twelve languages.
    EXPECT_EQ(rule->DisplayName->size(), 12u);
    // Language codes match in any letter case. Both "de", which is among the twelve, and the
    // unknown "xx" end up at the English name.
    const std::pair<const char*, const char*> cases[] = {
        {"fr", "Défi"}, {"FR", "Défi"}, {"Fr", "Défi"}, {"de", "Challenge Name"}, {"xx", "Challenge Name"}};
    for (const auto& [code, text] : cases) EXPECT_EQ(rule->GetDisplayName(code), text) << code;
    // Having an entry in the map is not enough to stop the fallback: "ko" was in the document and
    // English is still returned.
    EXPECT_EQ(rule->GetSubtitle("ko"), "Subtitle");

    ChallengeRule bare;
    bare.DisplayName = LocalizedTexts{{"de", std::string("Herausforderung")}};
    // With neither French nor English present there is nothing to fall back to, so the result is
    // an empty text and not an error.
    EXPECT_EQ(bare.GetDisplayName("fr"), "");
    // Filling out adds the languages that are missing and must not touch those present, so the
    // German text keeps both its wording and its first place.
    bare.FillOutLanguages();
    EXPECT_EQ(bare.DisplayName->size(), 12u);  // "de" was there; eleven were added
    EXPECT_EQ(bare.DisplayName->begin()->second, "Herausforderung");
    EXPECT_EQ(bare.GetDisplayName("de"), "Herausforderung");
}

// The full win count, 12 by default, acts as the chest tier without the cap at 8: gold is 100 + 50
// x 12 = 700 and cards are 4 + 2 x 12 = 28. A capped tier would give 500 and 20. The five fixed
// cards are left out of the card total, and the large upper gold bound is ignored.
TEST(ChallengeRuleTest, PrizesAtFullWinsUseTheLeastGold) {
    ChallengeRule rule;
    rule.ChestContents->GoldMinBase = 100;
    rule.ChestContents->GoldMinPerTier = 50;
    rule.ChestContents->GoldMaxBase = 9999;
    rule.ChestContents->CardCountBase = 4;
    rule.ChestContents->CardCountPerTier = 2;
    rule.ChestContents->FixedCardAwards = std::vector<BonusCardAward>{{70, 100, 5}};
    EXPECT_EQ(rule.MaxGoldAward(), 700);
    EXPECT_EQ(rule.MaxCardsAward(), 28);
}

TEST(ChallengeStateTest, RunsEndAtTheirLimits) {
    ChallengeRule rule;
    struct Case {
        int32_t maxLosses, wins, losses;
        bool over;
    };
    // A limit of 0 losses means no loss limit, so 50 losses do not end the run. Reaching the 12
    // wins ends it even then, and 11 wins with 2 of 3 losses is still open.
    const Case cases[] = {{3, 0, 2, false}, {3, 0, 3, true}, {0, 0, 50, false}, {0, 12, 0, true}, {3, 11, 2, false}};
    for (const Case& c : cases) {
        rule.MaxLosses = c.maxLosses;
        const ChallengeState state{std::string("CHALLENGE_1"), c.wins, c.losses, false};
        EXPECT_EQ(state.IsRunOver(rule), c.over) << c.maxLosses << " " << c.wins << " " << c.losses;
    }
}

// Two challenges share one id on purpose: the search returns the first in list order, the one with
// 5 wins. Ids are compared with letter case, unlike language codes.
TEST(ChallengeLookupTest, IdsMatchExactly) {
    const auto rules = Json::ReadJson<ChallengesRuleset>(
        R"({"MinPlayerLevel":2,"Challenges":[{"Id":"CHALLENGE_BASIC","MaxWins":5},{"Id":"CHALLENGE_BASIC","MaxWins":9}]})");
    ASSERT_TRUE(rules);
    ASSERT_NE(rules->FindChallenge("CHALLENGE_BASIC"), nullptr);
    EXPECT_EQ(rules->FindChallenge("CHALLENGE_BASIC")->MaxWins, 5);
    EXPECT_EQ(rules->FindChallenge("challenge_basic"), nullptr);

    const CurrentChallengesPayload offline = CurrentChallengesPayload::FromLocalRules(*rules);
    // The payload built from local rules carries a fixed placeholder hash and a minimum level of
    // 0, whatever level the ruleset names; only the challenges come across.
    EXPECT_EQ(offline.challengeRulesHash, "temp");
    EXPECT_EQ(offline.minPlayerLevel, 0);
    ASSERT_NE(offline.FindChallenge("CHALLENGE_BASIC"), nullptr);
    EXPECT_EQ(offline.FindChallenge("Challenge_Basic"), nullptr);
}

// A claim is stored as one string joining id and win count, so each win count is claimed
// separately: holding 4 and 5 says nothing about 3. The strings must match exactly, including
// letter case, because stored histories are searched for the built key.
TEST(ChallengeHistoryTest, ClaimedRewardsAreKeptAsIdArrowWins) {
    EXPECT_EQ(ChallengeHistory::ClaimedRewardKey("CHALLENGE_1", 3), "CHALLENGE_1-->3");
    ChallengeHistory history;
    // The list of claims has not been set at this point, which must read as nothing claimed.
    EXPECT_FALSE(history.IsRewardClaimed("CHALLENGE_BASIC", 5));
    history.ClaimedChallengeRewards = std::vector<std::string>{"CHALLENGE_BASIC-->4", "CHALLENGE_BASIC-->5"};
    EXPECT_TRUE(history.IsRewardClaimed("CHALLENGE_BASIC", 5));
    EXPECT_FALSE(history.IsRewardClaimed("CHALLENGE_BASIC", 3));
    EXPECT_FALSE(history.IsRewardClaimed("challenge_basic", 5));
}

TEST(ChallengeRecordsTest, RoundTrip) {
    const char* const reward = R"({"WinsRequired":3,"GoldAward":0,"GemAward":10,"DustAward":0,)"
                               R"("ChestAwards":[{"ChestId":5,"ChestTier":0,"UsePlayerTier":true}],"CardAward":{"70":2,"112":1}})";
    const char* const state = R"({"id":"CHALLENGE_1","Wins":4,"Losses":1,"Complete":false})";
    const char* const history = R"({"ClaimedChallengeRewards":["CHALLENGE_1-->3"],"ChallengeEntryCount":{"CHALLENGE_1":2}})";
    // Null and empty lists have to survive as they are: the troop array here stays null, and the
    // offer further down has an empty card list next to null ones.
    const char* const deck = R"({"Kingdom":3,"Deck":{"SpellCards":[1,2],"TroopCards":null}})";
    const char* const join = R"({"Player":null,"Succeeded":false,"EntryFee":50,"ErrorMessage":"NotEnoughGems"})";
    const char* const leave = R"({"Player":null,"Succeeded":true,"ErrorMessage":null})";
    const char* const offer = R"({"Player":null,"GoldAwarded":1,"GemsAwarded":0,"DustAwarded":0,"RunesAwarded":0,)"
                              R"("ChestPayloads":null,"CardPayloads":[],"AchievementPayloads":null})";
    EXPECT_EQ(RoundTrip<OneTimeChallengeRewardRule>(reward), reward);
    EXPECT_EQ(RoundTrip<ChallengeState>(state), state);
    EXPECT_EQ(RoundTrip<ChallengeHistory>(history), history);
    EXPECT_EQ(RoundTrip<ChallengeDeck>(deck), deck);
    EXPECT_EQ(RoundTrip<JoinChallengePayload>(join), join);
    EXPECT_EQ(RoundTrip<LeaveChallengePayload>(leave), leave);
    EXPECT_EQ(RoundTrip<ChallengeOneTimeOfferPayload>(offer), offer);

    ChallengeRule rule;
    rule.Id = "CHALLENGE_DRAFT";
    rule.StartDate = DateTime::FromParts(2025, 1, 2, 3, 4, 5, 0, DateTimeKind::Utc);
    // A new rule already holds an empty reward list, so a reward can be added without creating the
    // list first.
    rule.OneTimeRewards->push_back(*Json::ReadJson<OneTimeChallengeRewardRule>(reward));
    rule.allowRune = true;
    ExpectStableText(rule);
    const std::string text = Json::WriteJson(rule);
    const std::string_view start = R"({"Id":"CHALLENGE_DRAFT","GemEntryFee":0,"FirstEntryFree":false,)"
                                   R"("StartDate":"2025-01-02T03:04:05Z","EndDate":"9999-12-31T23:59:59.9999999",)"
                                   R"("DisplayUpcomingStart":"9999-12-31T23:59:59.9999999","DisplayName":{"en":"Challenge Name","es":"",)";
    // Comparing the beginning fixes the key order and both date forms, with Z for the UTC start
    // and none for the default end. The equality check after it covers the remaining fields.
    EXPECT_EQ(text.substr(0, start.size()), start);
    EXPECT_EQ(Json::ReadJson<ChallengeRule>(text), rule);

    ChallengesRuleset local;
    local.Challenges = std::vector<ChallengeRule>{rule};
    EXPECT_EQ(local.ToString(), Json::WriteJson(local));
    ExpectStableText(local);
    CurrentChallengesPayload current = CurrentChallengesPayload::FromLocalRules(local);
    ExpectStableText(current);
    EXPECT_EQ(Json::WriteJson(CurrentChallengesPayload{}),
              R"({"challengeRulesHash":null,"minPlayerLevel":0,"Challenges":null})");
}

TEST(SeasonRecordsTest, RoundTripAndDefaults) {
    const char* const newCard = R"({"CardId":112,"UnlockTier":4,"NowTier":-1})";
    const char* const stats = R"({"SeasonId":7,"RunePoints":120,"RunePointsBought":0,)"
                              R"("Runes":[{"RuneId":2,"Level":1,"LastUsed":"2025-02-01T10:00:00Z","CooldownBoosted":false}],)"
                              R"("RunePointsSpent":300,"CardsUpgraded":4,"CardsDonated":9,"RankCompleteAwardCollected":[0,2]})";
    const char* const bracket = R"({"StartingVP":1000,"BucketSize":50,"MatchingRange":200})";
    // The new-card text is spliced into the season, so both must agree on one form of that record.
    const std::string season =
        R"({"SeasonId":7,"StartingRunePointsByTier":[0,10],"RuneRankUnlocks":[{"Rank":1,"Method":"Tier","Value":3}],)"
        R"("RuneInfo":[{"RuneId":2,"Rank":1,"Cost":[0,100,200]}],"RuneRankCompleteAwards":[{"Parts":[{"Type":4,"AwardId":21,"AwardCount":1}]}],)"
        R"("PrestigeCards":[112,113,114],"PrestigeBonusCardCountsByRarity":[5,4,3,1,2],)"
        R"("PrestigeBonusCardChanceMaxByRarity":[50,40,30,20,10],"PrestigeBonusCardChanceDecreaseByRarity":[5,5,5,5,5],)"
        R"("NewKingdomIds":[8],"NewCards":[)" + std::string(newCard) +
        R"(],"ActiveSeasonEndDate":"2025-04-01T00:00:00Z","PreviousSeasonEndDate":"2025-01-01T00:00:00Z",)"
        R"("SeasonVideoLink":null,"BlogLink":""})";
    EXPECT_EQ(RoundTrip<SeasonNewCardRule>(newCard), newCard);
    EXPECT_EQ(RoundTrip<SeasonStats>(stats), stats);
    EXPECT_EQ(RoundTrip<BracketSegment>(bracket), bracket);
    EXPECT_EQ(RoundTrip<SeasonRule>(season), season);
    // This record writes no keys, and an unknown key in the input is dropped without failing the
    // read.
    EXPECT_EQ(RoundTrip<VictoryPointRewardRuleset>(R"({"x":1})"), "{}");

    const auto bare = Json::ReadJson<SeasonRule>(R"({"SeasonId":3})");
    ASSERT_TRUE(bare);
    // Season rules and season progress differ when keys are absent: lists missing from a rule stay
    // null, while those of the player's progress start out empty and are written as [].
    EXPECT_FALSE(bare->NewCards.has_value());
    EXPECT_FALSE(bare->NewKingdomIds.has_value());
    const auto progress = Json::ReadJson<SeasonStats>(R"({"SeasonId":3})");
    ASSERT_TRUE(progress);
    ASSERT_TRUE(progress->Runes.has_value());
    EXPECT_TRUE(progress->Runes->empty());
    EXPECT_EQ(Json::WriteJson(*progress), R"({"SeasonId":3,"RunePoints":0,"RunePointsBought":0,"Runes":[],)"
                                          R"("RunePointsSpent":0,"CardsUpgraded":0,"CardsDonated":0,"RankCompleteAwardCollected":[]})");
}

}  // namespace
}  // namespace Quarrystone::Drovn::SharedDataDefinitions
