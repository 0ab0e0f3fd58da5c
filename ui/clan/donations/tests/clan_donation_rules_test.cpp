// The card requests' shared rules as tables: the by-tier look-ups past the ends of the server's
// arrays, the request limit by rarity, the day of the week, the own-copies markup, the clan change
// time kept in the preferences (absent, three days ahead, unreadable, another clan shown), the
// request button's wait and the donate button's five states in their order.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "platform/log/logger.h"
#include "platform/prefs/preferences.h"
#include "platform/text/date_format.h"
#include "ui/clan/donations/donation_rules.h"

namespace Quarrystone::Drovn::Game {
namespace {

namespace SDD = SharedDataDefinitions;
using std::chrono::hours;
using std::chrono::minutes;

TEST(DonationRules, TierEntriesReadTheLastPastTheEndAndZeroFromNothing) {
    const struct {
        SDD::ClanRuleset::ByTier array;
        int32_t tier;
        int32_t entry;
    } cases[] = {
        {std::vector<int32_t>{10, 20, 40}, 0, 10},  {std::vector<int32_t>{10, 20, 40}, 2, 40},
        {std::vector<int32_t>{10, 20, 40}, 3, 40},  {std::vector<int32_t>{10, 20, 40}, 17, 40},
        {std::vector<int32_t>{10, 20, 40}, -1, 10}, {std::vector<int32_t>{}, 2, 0},
        {std::nullopt, 2, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(DonationTierEntry(c.array, c.tier), c.entry) << c.tier;
}

TEST(DonationRules, EachRarityHasItsOwnLimitArray) {
    SDD::ClanRuleset rules;
    rules.commonCardRequestLimitByTier = std::vector<int32_t>{1, 2, 3, 40};
    rules.uncommonCardRequestLimitByTier = std::vector<int32_t>{1, 2, 3, 30};
    rules.rareCardRequestLimitByTier = std::vector<int32_t>{1, 2, 3, 4};
    rules.ulmogCardRequestLimitByTier = std::vector<int32_t>{1, 2, 3, 8};
    rules.heroicCardRequestLimitByTier = std::vector<int32_t>{};
    EXPECT_EQ(CardRequestLimit(rules, SDD::Rarity::Common, 3), 40);
    EXPECT_EQ(CardRequestLimit(rules, SDD::Rarity::Uncommon, 3), 30);
    EXPECT_EQ(CardRequestLimit(rules, SDD::Rarity::Rare, 3), 4);
    EXPECT_EQ(CardRequestLimit(rules, SDD::Rarity::Ulmog, 3), 8);
    EXPECT_EQ(CardRequestLimit(rules, SDD::Rarity::Heroic, 3), 0);
    EXPECT_EQ(CardRequestLimit(rules, SDD::Rarity::MAX, 3), 0);
}

TEST(DonationRules, DaysOfTheWeekCountFromSunday) {
    // 2026-01-01 was a Thursday; 2026-01-04 a Sunday.
    const Platform::UtcTime thursday = *Platform::ParseUniversalSortable("2026-01-01 13:00:00Z");
    EXPECT_EQ(UtcDayOfWeek(thursday), 4);
    EXPECT_EQ(UtcDayOfWeek(thursday + hours(24 * 3)), 0);
    EXPECT_EQ(UtcDayOfWeek(thursday + hours(24 * 2) + hours(10)), 6);
    EXPECT_EQ(UtcDayOfWeek(*Platform::ParseUniversalSortable("1969-12-31 23:59:59Z")), 3);
}

TEST(DonationRules, TheHeldCountIsMarkedUpToItsFirstSlash) {
    EXPECT_EQ(OwnCopiesMarkup("12/40"), "<color=#FFB7FCFF><size=28>12</size ></color >/40");
    EXPECT_EQ(OwnCopiesMarkup("3/4/5"), "<color=#FFB7FCFF><size=28>3</size ></color >/4/5");
    // A maxed-out card has no "/": the markup closes before anything is coloured.
    EXPECT_EQ(OwnCopiesMarkup("Max (7)"), "<color=#FFB7FCFF><size=28></size ></color >Max (7)");
}

class DonationPrefs : public ::testing::Test {
protected:
    DonationPrefs() {
        std::random_device entropy;
        dir = std::filesystem::temp_directory_path() / ("drovn-donation-prefs-" + std::to_string(entropy()) + std::to_string(entropy()));
        std::filesystem::create_directories(dir);
        prefs = std::make_unique<Platform::Preferences>(dir / "prefs", log);
    }
    ~DonationPrefs() override {
        prefs.reset();
        std::filesystem::remove_all(dir);
    }
    std::string Stored() { return prefs->GetString("LatestClanJoinTime2", "absent"); }

    Platform::Logger log;
    std::filesystem::path dir;
    std::unique_ptr<Platform::Preferences> prefs;
    const Platform::UtcTime now = *Platform::ParseUniversalSortable("2026-03-05 14:07:09Z");
};

TEST_F(DonationPrefs, TheClanChangeTimeIsReadAndRepairedByOneRule) {
    // Absent: the minimum date, nothing written.
    EXPECT_EQ(ReadClanChangeTime(prefs.get(), now), Platform::MinDate());
    EXPECT_EQ(Stored(), "absent");
    const struct {
        std::string stored;
        std::string read;   // as written back, or as it stood
    } cases[] = {
        {"2026-03-04 10:00:00Z", "2026-03-04 10:00:00Z"},     // the past stands
        {"2026-03-06 14:07:08Z", "2026-03-06 14:07:08Z"},     // less than a day ahead stands
        {"2026-03-06 14:07:09Z", "2026-03-04 14:07:09Z"},     // a day ahead: now less a day
        {"2026-03-08 14:07:09Z", "2026-03-04 14:07:09Z"},     // three days ahead
        {"garbage", "2026-03-04 14:07:09Z"},
        {"2026-03-05T14:07:09Z", "2026-03-04 14:07:09Z"},     // not the "u" form
        {"2026-02-30 10:00:00Z", "2026-03-04 14:07:09Z"},     // no such day
    };
    for (const auto& c : cases) {
        prefs->SetString("LatestClanJoinTime2", c.stored);
        EXPECT_EQ(Platform::FormatDate(ReadClanChangeTime(prefs.get(), now), "u"), c.read) << c.stored;
        EXPECT_EQ(Stored(), c.read) << c.stored;
    }
}

TEST_F(DonationPrefs, AnotherClanShownRestartsTheWaitTheSameClanDoesNot) {
    // The first showing on this device: no wait.
    EXPECT_EQ(NoteDisplayedClan(prefs.get(), "pp-1", "clan-1", now), Platform::MinDate());
    EXPECT_EQ(prefs->GetString("PreviousDisplayedClanId:pp-1"), "clan-1");
    EXPECT_EQ(NoteDisplayedClan(prefs.get(), "pp-1", "clan-1", now + hours(1)), Platform::MinDate());
    // Another clan: the wait counts from now.
    EXPECT_EQ(NoteDisplayedClan(prefs.get(), "pp-1", "clan-2", now + hours(2)), now + hours(2));
    EXPECT_EQ(prefs->GetString("PreviousDisplayedClanId:pp-1"), "clan-2");
    EXPECT_EQ(NoteDisplayedClan(prefs.get(), "pp-1", "clan-2", now + hours(3)), now + hours(2));
    // Another player on the device keeps a record of their own.
    EXPECT_EQ(NoteDisplayedClan(prefs.get(), "pp-9", "clan-1", now + hours(4)), now + hours(2));
}

TEST(DonationRules, TheRequestWaitIsTheLargerOfTheTwo) {
    const Platform::UtcTime now = *Platform::ParseUniversalSortable("2026-03-05 14:00:00Z");
    EXPECT_EQ(DonationRequestWait(now + minutes(10), Platform::MinDate(), 24, now), minutes(10));
    EXPECT_EQ(DonationRequestWait(now - minutes(10), now - hours(2), 24, now), hours(22));
    EXPECT_EQ(DonationRequestWait(now + hours(30), now - hours(2), 24, now), hours(30));
    EXPECT_LE(DonationRequestWait(now - minutes(1), now - hours(25), 24, now), Platform::UtcTicks::zero());
}

TEST(DonationRules, TheFirstRuleThatAppliesNamesTheButtonsState) {
    const Platform::UtcTime now = *Platform::ParseUniversalSortable("2026-03-05 14:00:00Z");
    const DonationButtonFacts open{.totalAllowed = 40, .clanChangeTime = Platform::MinDate(), .cooldownHours = 24, .now = now,
                                   .goldEarnedToday = 0, .dailyLimit = 100, .ownsCard = true, .quantity = 3};
    using S = DonationButtonState;
    const auto with = [&](auto change) {
        DonationButtonFacts f = open;
        change(f);
        return DonationButtonStateFor(f);
    };
    EXPECT_EQ(DonationButtonStateFor(open), S::CanDonate);
    EXPECT_EQ(with([](auto& f) { f.totalAllowed = 0; }), S::DonationExpired);
    // Completed wins over everything after it.
    EXPECT_EQ(with([&](auto& f) { f.totalAllowed = 0, f.clanChangeTime = now, f.quantity = 0; }), S::DonationExpired);
    EXPECT_EQ(with([&](auto& f) { f.clanChangeTime = now - hours(2); }), S::RecentlyMovedClans);
    EXPECT_EQ(with([&](auto& f) { f.clanChangeTime = now - hours(24); }), S::CanDonate);
    EXPECT_EQ(with([&](auto& f) { f.clanChangeTime = now - hours(2), f.goldEarnedToday = 100; }), S::RecentlyMovedClans);
    EXPECT_EQ(with([](auto& f) { f.goldEarnedToday = 100; }), S::DailyDonationCapHit);
    EXPECT_EQ(with([](auto& f) { f.goldEarnedToday = 99; }), S::CanDonate);
    EXPECT_EQ(with([](auto& f) { f.dailyLimit = 0; }), S::DailyDonationCapHit);
    EXPECT_EQ(with([](auto& f) { f.quantity = 0; }), S::NoCardsToDonate);
    EXPECT_EQ(with([](auto& f) { f.ownsCard = false, f.quantity = 0; }), S::NoCardsToDonate);
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game
