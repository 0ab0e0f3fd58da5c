/*
 * Pins the JSON form of the API payloads, the rune records and the shared enumerations. Records
 * are read from text, written again and compared with the exact string, so member names, member
 * order and nulls all count as part of the format. Enumerations are checked through their member
 * tables, which must map names to values and back without duplicates. Further tests cover the
 * looser rules for reading: other letter case, unknown keys, absent members, and enum values given
 * either as names or as numbers.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "rules/api_payload.h"
#include "rules/rune_rules.h"
#include "rules/shared_enums.h"

namespace Quarrystone::Drovn::SharedDataDefinitions {
namespace {

template <class T>
std::string SharedRoundTrip(std::string_view text) {
    // Text that cannot be read is reported here and yields an empty string, so the caller's
    // comparison fails too. ASSERT_TRUE could not be used, because it returns without a value.
    auto value = Json::ReadJson<T>(text);
    EXPECT_TRUE(value.has_value()) << text;
    return value ? Json::WriteJson(*value) : std::string();
}

TEST(ApiPayloads, EmptyReplyLeavesPlayerNull) {
    auto reply = Json::ReadJson<APIPlayerPayload>("{}");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->Player, nullptr);
    // A null player is still written as a member. An empty object, as in the next text, creates a
    // player instead, so the two cases stay distinct.
    EXPECT_EQ(Json::WriteJson(*reply), R"({"Player":null})");
    auto withPlayer = Json::ReadJson<APIPlayerPayload>(R"({"Player":{}})");
    ASSERT_TRUE(withPlayer);
    EXPECT_NE(withPlayer->Player, nullptr);
    EXPECT_EQ(Json::WriteJson(APIPayload{}), "{}");
}

TEST(ApiPayloads, GenericResultReadsKeysOfOtherLetterCase) {
    // Reading ignores letter case and skips the unknown Extra key. Writing uses the declared
    // spelling and drops whatever was skipped, so the output differs from the input.
    auto reply = Json::ReadJson<GenericResultPayload>(R"({"succeeded":true,"errormessage":"busy","Extra":1})");
    ASSERT_TRUE(reply);
    EXPECT_TRUE(reply->Succeeded);
    EXPECT_EQ(reply->ErrorMessage, "busy");
    EXPECT_EQ(Json::WriteJson(*reply), R"({"Succeeded":true,"ErrorMessage":"busy"})");
    // A null message must come back as null and not turn into an empty string.
    EXPECT_EQ(SharedRoundTrip<GenericResultPayload>(R"({"Succeeded":false,"ErrorMessage":null})"),
              R"({"Succeeded":false,"ErrorMessage":null})");
}

TEST(RuneRecords, RoundTrip) {
    // Each text is already in the form the writer produces: declared member order, no spaces, and
    // a fraction of a second without trailing zeros, as in 59.5Z. Any other spelling might still
    // be read but would fail the comparison.
    const char* const texts[] = {
        R"({"RuneId":3,"ManaCost":2,"Stats":{"displayDuration":[5000],"levelAdjustment":[1,2]}})",
        R"({"RuneId":3,"ManaCost":0,"Stats":null})",
        R"({"RuneId":1,"CooldownMinutes":240,"VideoLink":"https://example.invalid/v"})",
        R"({"RuneId":2,"Rank":0,"Cost":[100,200,300,400]})",
        R"({"RuneId":2,"Rank":3,"Cost":null})",
        R"({"Rank":1,"Method":"SpendRP","Value":100})",
        R"({"RuneId":4,"Level":-1,"LastUsed":"2024-01-31T23:59:59.5Z","CooldownBoosted":true})",
    };
    EXPECT_EQ(SharedRoundTrip<RuneRule>(texts[0]), texts[0]);
    EXPECT_EQ(SharedRoundTrip<RuneRule>(texts[1]), texts[1]);
    EXPECT_EQ(SharedRoundTrip<MetaRuneRule>(texts[2]), texts[2]);
    EXPECT_EQ(SharedRoundTrip<SeasonRuneInfo>(texts[3]), texts[3]);
    EXPECT_EQ(SharedRoundTrip<SeasonRuneInfo>(texts[4]), texts[4]);
    EXPECT_EQ(SharedRoundTrip<RuneRankUnlockRequirement>(texts[5]), texts[5]);
    EXPECT_EQ(SharedRoundTrip<RuneStat>(texts[6]), texts[6]);
}

TEST(RuneRecords, NewRecordsWriteTheirDefaults) {
    // An unset time is written without the Z suffix, unlike the UTC time in the round trip above.
    // Lists and links that were not set appear as null and are not left out.
    EXPECT_EQ(Json::WriteJson(RuneStat{}), R"({"RuneId":0,"Level":0,"LastUsed":"0001-01-01T00:00:00","CooldownBoosted":false})");
    EXPECT_EQ(Json::WriteJson(SeasonRuneInfo{}), R"({"RuneId":0,"Rank":0,"Cost":null})");
    EXPECT_EQ(Json::WriteJson(MetaRuneRule{}), R"({"RuneId":0,"CooldownMinutes":0,"VideoLink":null})");
    auto stat = Json::ReadJson<RuneStat>(R"({"Level":-1,"LastUsed":"2024-01-31T23:59:59"})");
    ASSERT_TRUE(stat);
    EXPECT_EQ(stat->Level, -1);
    // A time without the UTC suffix is the same instant.
    EXPECT_EQ(stat->LastUsed, DateTime::FromParts(2024, 1, 31, 23, 59, 59, 0, DateTimeKind::Utc));
    // The round trip above carries this rank as a number; here the member name is accepted for the
    // same field.
    auto rank = Json::ReadJson<RuneRankUnlockRequirement>(R"({"Rank":"RankTwo"})");
    ASSERT_TRUE(rank);
    EXPECT_EQ(rank->Rank, RuneRank::RankTwo);
}

// ----------------------------------------------------------------------------------------------
// Enumerations

template <class E>
void ExpectTable(size_t count, std::string_view lastName, int32_t lastValue) {
    const auto table = Json::TableOf<E>();
    // Asserting the count first keeps back() from being called on an empty table, since the
    // expected counts are above zero. A failure leaves only this helper, so the calling test goes
    // on to the next enumeration.
    ASSERT_EQ(table.members.size(), count) << table.name;
    EXPECT_EQ(table.members.back().name, lastName) << table.name;
    EXPECT_EQ(static_cast<int32_t>(table.members.back().value), lastValue) << table.name;
    std::set<std::string_view> names;
    std::set<int32_t> values;
    for (const auto& member : table.members) {
        names.insert(member.name);
        values.insert(static_cast<int32_t>(member.value));
        // Name to value and value to name must agree for each entry. If two members shared a
        // value, at least one of them would come back under the wrong name.
        EXPECT_EQ(Json::ParseEnum<E>(member.name), member.value) << member.name;
        EXPECT_EQ(Json::EnumName(member.value), member.name) << member.name;
    }
    EXPECT_EQ(names.size(), count) << table.name;
    EXPECT_EQ(values.size(), count) << table.name;
}

TEST(SharedEnums, EveryEnumerationHasItsMembers) {
    // The last value is two below the count, not one, because None takes -1. In the other
    // enumerations listed here the last value is the count minus one, as with 6 members ending at
    // 5. Appending a member changes all three arguments.
    ExpectTable<KingdomId>(11, "MAX", 9);
    ExpectTable<Rarity>(6, "MAX", 5);
    ExpectTable<RarityPriority>(6, "MAX", 5);
    ExpectTable<CardType>(5, "Unplayable", 4);
    ExpectTable<CardStyle>(13, "BuffBunker", 12);
    ExpectTable<CardBounds>(9, "FarthestCapturePoint", 8);
    ExpectTable<WavePattern>(12, "DragonsTeeth", 11);
    ExpectTable<ActionType>(5, "Surrender", 4);
    ExpectTable<BattleCompletedReason>(3, "BadState", 2);
    ExpectTable<WinningPlayer>(3, "Player1", 2);
    ExpectTable<EmoteEmotion>(11, "Angry", 10);
    ExpectTable<EmoteEvent>(5, "DestroyedEnemyTower", 4);
    ExpectTable<RuneRank>(4, "RankThree", 3);
    ExpectTable<Tutorial>(5, "TutorialSecondMetagame", 4);
    ExpectTable<InboxEntryType>(8, "DailyLoginBonus", 7);
    ExpectTable<AwardType>(8, "RunePoints", 7);
    ExpectTable<AchievementId>(15, "LevelC", 14);
    ExpectTable<DailyDealType>(10, "Runes", 9);
    ExpectTable<PurchaseType>(5, "AdFree", 4);
    ExpectTable<CraftingType>(3, "Salvage", 2);
    ExpectTable<GemId>(6, "Package6", 5);
    ExpectTable<GoldStoreItemId>(4, "GoldStoreItem3", 3);
    ExpectTable<TierBundleID>(10, "Tier9", 9);
    ExpectTable<OfferPurchaseType>(5, "NONE", 4);
    ExpectTable<OfferTimerMode>(4, "Minimum", 3);
    ExpectTable<PromoMode>(4, "PopUp", 3);
    ExpectTable<VersionCeckStatus>(7, "ERROR_CLIENT_STRING", 6);
    ExpectTable<LeaderboardFilter>(3, "Country", 2);
    ExpectTable<LeaderboardView>(4, "LastSeason", 3);
    ExpectTable<SocialSource>(3, "GooglePlay", 2);
    ExpectTable<ClanMessageType>(24, "SetAutokickImmunity", 23);
    ExpectTable<ClanRank>(4, "Member", 3);
    ExpectTable<ClanRecruitmentType>(4, "MAX", 3);
    ExpectTable<ClanRecruitmentSearch>(5, "MAX", 4);
    ExpectTable<ClanSearchSortOrder>(5, "MAX", 4);
    ExpectTable<ClanLocationType>(4, "All", 3);
    ExpectTable<JoinClanRequestResult>(5, "NotMinimumTier", 4);
    ExpectTable<ClanActivityMessageType>(5, "Demote", 4);
}

TEST(SharedEnums, SameNamesDifferentValues) {
    // Casting between these two types gives a wrong rarity without any error: Rarity::Rare is 2,
    // and priority 2 is Ulmog. Conversions have to go through ToRarityPriority and ToRarity.
    EXPECT_EQ(static_cast<int32_t>(Rarity::Ulmog), 4);
    EXPECT_EQ(static_cast<int32_t>(RarityPriority::Ulmog), 2);
    EXPECT_EQ(static_cast<int32_t>(Rarity::Rare), 2);
    EXPECT_EQ(static_cast<int32_t>(RarityPriority::Rare), 3);
    EXPECT_EQ(static_cast<int32_t>(Rarity::Heroic), 3);
    EXPECT_EQ(static_cast<int32_t>(RarityPriority::Heroic), 4);
    EXPECT_EQ(Json::TableOf<OfferPurchaseType>().name, "CurrentOffer.OfferPurchaseType");
}

TEST(SharedEnums, KingdomNoneTravelsAsMinusOne) {
    // As a value, an enum is written as its number, while both the number and the name can be
    // read.
    EXPECT_EQ(Json::WriteJson(KingdomId::None), "-1");
    EXPECT_EQ(Json::ReadJson<KingdomId>("-1"), KingdomId::None);
    EXPECT_EQ(Json::ReadJson<KingdomId>(R"("None")"), KingdomId::None);
}

TEST(SharedEnums, RarityKeysTravelAsNames) {
    // The map keeps insertion order, so Uncommon is written before Common although its value is
    // higher. As map keys, enums are written by name, unlike enum values.
    Json::OrderedMap<Rarity, int32_t> counts{{Rarity::Uncommon, 4}, {Rarity::Common, 9}, {Rarity::Ulmog, 1}};
    EXPECT_EQ(Json::WriteJson(counts), R"({"Uncommon":4,"Common":9,"Ulmog":1})");
    // Keys may also be numbers in quotes: "0" becomes Common and "4" becomes Ulmog, which gives
    // the same map as the names.
    auto back = Json::ReadJson<Json::OrderedMap<Rarity, int32_t>>(R"({"Uncommon":4,"0":9,"4":1})");
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, counts);
}

}  // namespace
}  // namespace Quarrystone::Drovn::SharedDataDefinitions
