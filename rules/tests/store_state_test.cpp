/*
 * Exercises the store records in two ways: small rules on offers and store contents (lookup,
 * clearing, countdown, affordability, prices), and JSON round trips of the saved records and shop
 * replies. RoundTrip reads a literal into a record and writes it again, so each literal must match
 * the writer character for character, including key order, nulls, number forms and date suffixes.
 * A field added to, renamed in or moved within one of these records means changing its literal
 * here too.
 */
#include "rules/store_state.h"

#include <gtest/gtest.h>

#include "rules/player.h"
#include "rules/tests/support/round_trip.h"

namespace Quarrystone::Drovn::SharedDataDefinitions {
namespace {

using Testing::RoundTrip;

// Fixed noon UTC, so that the countdown cases give the same result whenever the tests run.
const DateTime kStoreNow = DateTime::FromParts(2025, 6, 1, 12, 0, 0, 0, DateTimeKind::Utc);

// An unknown track gives nullptr and leaves the map as it was, so asking for an offer can't create
// an empty entry that would later be saved.
TEST(OfferStateTest, GetCurrentOfferLooksUpWithoutAdding) {
    OfferState state;
    EXPECT_EQ(state.GetCurrentOffer("t1"), nullptr);
    EXPECT_TRUE(state.CurrentOffers->empty());
    state.CurrentOffers->insert_or_assign("t1", CurrentOffer{});
    ASSERT_NE(state.GetCurrentOffer("t1"), nullptr);

    // With the map itself absent, the lookup still answers nullptr but puts an empty map in place.
    // GetCurrentOffer can therefore change the state, from no map to an empty one.
    state.CurrentOffers.reset();
    EXPECT_EQ(state.GetCurrentOffer("t1"), nullptr);
    ASSERT_TRUE(state.CurrentOffers.has_value());
    EXPECT_TRUE(state.CurrentOffers->empty());
    EXPECT_EQ(OfferState::OfferTracks, 3);
}

// Each field gets a value first, so that a field Clear misses shows up as a difference from the
// expected offer.
TEST(CurrentOfferTest, ClearKeepsPromoAndMarksTheTypeNone) {
    CurrentOffer offer;
    offer.Offer = "o";
    offer.Track = "t";
    offer.End = kStoreNow;
    offer.KeepUntil = kStoreNow;
    offer.DropAfter = kStoreNow;
    offer.StartRun = kStoreNow;
    offer.ImageURL = "https://img";
    offer.Promo = PromoMode::GoStore;
    offer.TimerMode = OfferTimerMode::End;
    offer.Type = OfferPurchaseType::Gem;
    offer.quantity = 40;
    offer.Clear();
    // Starts from a default offer and changes just the two exceptions: Promo survives the
    // clearing, and Type becomes NONE instead of keeping Gem.
    CurrentOffer expected;
    expected.Promo = PromoMode::GoStore;
    expected.Type = OfferPurchaseType::NONE;
    EXPECT_EQ(offer, expected);
    // NONE has to reach the text as the number 4; a type written by name or left out would fail
    // here.
    EXPECT_EQ(Json::WriteJson(offer).find(R"("Type":4)") != std::string::npos, true);
}

// End counts to End, Maximum to DropAfter and Minimum to KeepUntil. There is no target when the
// timer is off, when the date the mode needs is absent, or when the mode is a number outside the
// enumeration, such as 9.
TEST(CurrentOfferTest, CountdownFollowsTheTimerMode) {
    // Three distinct dates, at 13:00, 14:00 and 15:00, so that a mode reading the wrong field
    // gives a visibly wrong target.
    const DateTime end = kStoreNow.AddTicks(DateTime::TicksPerHour);
    const DateTime drop = kStoreNow.AddTicks(2 * DateTime::TicksPerHour);
    const DateTime keep = kStoreNow.AddTicks(3 * DateTime::TicksPerHour);
    struct Case {
        OfferTimerMode mode;
        bool hasDropAfter;
        std::optional<DateTime> target;
    };
    const Case cases[] = {{OfferTimerMode::Off, true, std::nullopt},
                          {OfferTimerMode::End, true, end},
                          {OfferTimerMode::Maximum, true, drop},
                          {OfferTimerMode::Maximum, false, std::nullopt},
                          {OfferTimerMode::Minimum, true, keep},
                          {static_cast<OfferTimerMode>(9), true, std::nullopt}};
    for (const Case& c : cases) {
        CurrentOffer offer;
        offer.TimerMode = c.mode;
        offer.End = end;
        offer.KeepUntil = keep;
        // Left unset for the second Maximum case, which must then have no target and not fall back
        // to End or KeepUntil.
        if (c.hasDropAfter) offer.DropAfter = drop;
        EXPECT_EQ(offer.CountdownTarget(), c.target) << static_cast<int>(c.mode);
        // At 15:00 each target has been reached, so an offer has expired exactly when it has one.
        // In the Minimum case the target is 15:00 itself, which shows that the moment of the
        // target already counts as expired.
        EXPECT_EQ(offer.HasExpired(keep), c.target.has_value());
        EXPECT_FALSE(offer.HasExpired(kStoreNow));
    }
}

// With a price of 40, Gem looks at the gems and Coin at the gold, and having exactly 40 is enough.
// A large balance of the other currency doesn't help: 39 gems with 1000 gold still fails. Free
// passes with nothing, while IAP and NONE fail whatever the balances.
TEST(CurrentOfferTest, Affordability) {
    // Each row holds the type, the gems, the gold and the expected answer.
    const std::tuple<OfferPurchaseType, int32_t, int32_t, bool> cases[] = {
        {OfferPurchaseType::Gem, 40, 0, true},   {OfferPurchaseType::Gem, 39, 1000, false},
        {OfferPurchaseType::Coin, 0, 40, true},  {OfferPurchaseType::Coin, 1000, 39, false},
        {OfferPurchaseType::Free, 0, 0, true},   {OfferPurchaseType::IAP, 1000, 1000, false},
        {OfferPurchaseType::NONE, 1000, 1000, false}};
    for (const auto& [type, gems, gold, affordable] : cases) {
        CurrentOffer offer;
        offer.Type = type;
        offer.quantity = 40;
        EXPECT_EQ(offer.IsAffordable(gems, gold), affordable) << static_cast<int>(type) << " " << gems << " " << gold;
    }
}

TEST(StoreContentsTest, DiscountsAndGemFreeStores) {
    // The first argument is the reduced price and the second the percentage still paid: 40 is 80
    // percent of 50.
    EXPECT_FLOAT_EQ(StoreContents::RegularPrice(40, 80), 50.0f);
    StoreContents store;
    EXPECT_FALSE(store.IsGemFree());
    // Default contents are not gem free; a Morvesk of 1 is what turns the answer.
    store.Morvesk = 1;
    EXPECT_TRUE(store.IsGemFree());
}

TEST(StoreRecordsTest, RoundTrips) {
    // Enumeration fields such as PurchaseType are written as numbers, and an absent SKU as null
    // instead of being dropped.
    const std::string deal = R"({"PurchaseType":1,"DealType":1,"CardId":7,"Quantity":2,"DisplayUnlockLevel":0,"Price":40,)"
                             R"("SKU":null,"ChestId":0,"ChestPrestigeTier":0,"Purchased":false,"Locked":false,"DailyDealID":3,"GrantsCard":true})";
    // Embeds the deal text, so the nested record is checked inside its parent as well.
    const std::string contents = R"({"DailyDeals":[)" + deal + R"(],"ChestTypesBought":[11],"NextStoreRotation":"2025-06-02T00:00:00Z",)"
                                 R"("RotationCount":12,"tierBundleOffer":"Tier3","isNewOffer":true,"ChestDiscounts":{"Gold":80},)"
                                 R"("GoldDiscounts":{"GoldStoreItem1":0},"Morvesk":0})";
    const std::string dealState = R"({"CanRefreshDeals":true,"LastTimePlayerRefreshedDeals":"2025-06-01T08:00:00Z",)"
                                  R"("NumberOfDealRefreshesLeftToday":2,"GemCostToRefreshDeals":10,"TierToUnlockFeature":3})";
    // As map keys, rarities are written by name ("Common", "Heroic"), unlike enumeration values,
    // and integer keys become quoted numbers such as "3".
    const std::string history = R"({"HistoricalStoreDay":4,"ShownCards":{"Common":[1,2],"Heroic":[9]},"LastRotationPurchasedDeal":{"3":11}})";
    // Mixes a null date with set ones, so both forms of the optional dates are covered.
    const std::string offer = R"({"Offer":"o1","Track":"t1","End":"2025-06-03T00:00:00Z","ImageURL":"https://cdn/x.png",)"
                              R"("ButtonText":"#Buy#shop","Promo":1,"TimerMode":2,"Type":2,"quantity":40,"StartRun":"2025-06-01T00:00:00Z",)"
                              R"("KeepUntil":null,"DropAfter":"2025-06-04T00:00:00Z","Rules":"r","Debug":null})";
    // LastBought holds the earliest date and has no trailing Z, while the UTC dates beside it have
    // one. Reading has to keep that difference, or the text written back would change.
    const std::string offerHistory = R"({"Offer":"o1","Seen":3,"Bought":1,"FirstSeen":"2025-05-01T00:00:00Z","LastSeen":"2025-06-01T00:00:00Z",)"
                                     R"("LastBought":"0001-01-01T00:00:00","SeenSameDay":1,"BoughtSameDay":0,"BoughtSameRun":0,"SeenSameSession":1,"BoughtSameSession":0})";
    // PreviousOffers stays an empty object, distinct from null, while the other two members carry
    // the offer and history texts from above.
    const std::string offers = R"({"CurrentOffers":{"t1":)" + offer + R"(},"PreviousOffers":{},"OfferHistory":[)" + offerHistory + "]}";
    const std::string cardOfTheDay = R"({"CardOfTheDay":7,"CardsToVoteForTomorrow":[1,2,3],"TimeStamp":"2025-06-01T00:00:00Z"})";
    EXPECT_EQ(RoundTrip<StoreContents>(contents), contents);
    EXPECT_EQ(RoundTrip<PlayerStoreDealState>(dealState), dealState);
    EXPECT_EQ(RoundTrip<PlayerStoreHistory>(history), history);
    EXPECT_EQ(RoundTrip<CurrentOffer>(offer), offer);
    EXPECT_EQ(RoundTrip<OfferHistory>(offerHistory), offerHistory);
    EXPECT_EQ(RoundTrip<OfferState>(offers), offers);
    EXPECT_EQ(RoundTrip<CardOfTheDayPayload>(cardOfTheDay), cardOfTheDay);

    // Enumeration keys read from their decimal values too; a missing vote list keeps three zeros.
    EXPECT_EQ(Json::ReadJson<PlayerStoreHistory>(R"({"ShownCards":{"3":[9]}})")->ShownCards->begin()->first,
              Rarity::Heroic);
    EXPECT_EQ(Json::ReadJson<CardOfTheDayPayload>(R"({"CardOfTheDay":1})")->CardsToVoteForTomorrow,
              (std::vector<int32_t>{0, 0, 0}));
}

// Key casing is part of the format and differs between replies: the daily deal writes "gemsSpent"
// where the offer writes "GemsSpent". Making them uniform would break these texts.
TEST(StoreRecordsTest, ShopRepliesRoundTrip) {
    const std::string contents = R"({"Player":null,"NewStoreContent":false})";
    const std::string refresh = R"({"Player":null,"Succeeded":true,"GoldAward":5})";
    const std::string card = R"({"Player":null,"Succeeded":true,"PurchasedCard":7,"NewCardCount":3,"NewStoreContent":false,)"
                             R"("gemsSpent":0,"goldSpent":100,"goldValue":100,"quantity":2})";
    // A run of keys without braces, shared by the daily deal and offer replies, where it follows
    // "Player" in both.
    const std::string rewards = R"("GoldAwarded":0,"GemsAwarded":0,"DustAwarded":0,"RunesAwarded":0,"ChestPayloads":null,"CardPayloads":null,"AchievementPayloads":null)";
    const std::string deal = R"({"Player":null,)" + rewards + R"(,"Succeeded":false,"NewStoreContent":false,"gemsSpent":0,"goldSpent":0,"ErrorMessage":"Sold"})";
    const std::string gold = R"({"Player":null,"Succeeded":true,"GoldAmount":1000,"NewStoreContent":false,"gemsSpent":100})";
    const std::string offer = R"({"Player":null,)" + rewards + R"(,"Succeeded":true,"ErrorMessage":null,"GemsSpent":40,"GoldSpent":0})";
    // The empty achievement list must come back as [] and not as null, which is what the reward
    // lists above hold.
    const std::string upgrade = R"({"Player":null,"PlayerLeveledUp":true,"Succeeded":true,"gemsSpent":0,"goldSpent":100,"achievementPayloads":[]})";
    EXPECT_EQ(RoundTrip<StoreContentsPayload>(contents), contents);
    EXPECT_EQ(RoundTrip<RefreshDealsPayload>(refresh), refresh);
    EXPECT_EQ(RoundTrip<PurchaseCardPayload>(card), card);
    EXPECT_EQ(RoundTrip<PurchaseDailyDealPayload>(deal), deal);
    EXPECT_EQ(RoundTrip<PurchaseGoldPayload>(gold), gold);
    EXPECT_EQ(RoundTrip<PurchaseOfferPayload>(offer), offer);
    EXPECT_EQ(RoundTrip<UpgradeCardPayload>(upgrade), upgrade);
}

}  // namespace
}  // namespace Quarrystone::Drovn::SharedDataDefinitions
