// The clan information panel's rules as tables: the join table in its order, the members by
// victory points with equal points kept in the record's order, the seven-day log's shape (aged
// to the clock, a sum of 0 is no data), the weekly donations after the reset and the location key.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rules/shared_constants.h"
#include "ui/clan/info/clan_info.h"

namespace Quarrystone::Drovn::Game {
namespace {

namespace SDD = SharedDataDefinitions;

// The display name is read back from the stored id because the parameter has already been moved
// from. A fresh profile has no weekly log until a test assigns one.
SDD::PlayerProfile Profile(std::string id, int32_t points = 0) {
    SDD::PlayerProfile p;
    p.PlayerProfileID = std::move(id);
    p.DisplayName = *p.PlayerProfileID;
    p.VictoryPoints = points;
    return p;
}

// `members` sets how many profiles the record carries, with ids m0, m1 and so on. The clan's own
// rank list stays empty, so a Full answer in the join table can only come from counting profiles.
SDD::ClanInfoPayload Record(int members, SDD::ClanRecruitmentType recruitment, int32_t minimumTier = 0) {
    SDD::ClanInfoPayload record;
    record.clan = SDD::Clan{};
    record.clan->id = "clan-2";
    record.clan->Recruitment = recruitment;
    record.clan->MinimumTier = minimumTier;
    record.members = std::vector<SDD::PlayerProfile>{};
    for (int i = 0; i < members; ++i) record.members->push_back(Profile("m" + std::to_string(i)));
    return record;
}

// The level is the stored one, one below what the player sees. ClanID stays unset, and the default
// tier 5 passes the minimum tiers in the join table except 9.
SDD::Player Clanless(int32_t level, int32_t tier = 5) {
    SDD::Player player;
    player.PublicProfileID = "me";
    player.PlayerProgress = SDD::PlayerProgress{};
    player.PlayerProgress->Level = level;
    player.PlayerProgress->Tier = tier;
    return player;
}

TEST(ClanInfoRules, TheJoinTableDecidesInItsOrder) {
    using R = SDD::ClanRecruitmentType;
    // Level 3 and tier 5 would pass the player checks, so the clan id alone turns this case into
    // Leave.
    SDD::Player member = Clanless(3);
    member.ClanID = "clan-1";
    SDD::ClanInfoPayload invitedClosed = Record(3, R::Closed);
    invitedClosed.clan->InvitedPlayers->Add("me");
    SDD::ClanInfoPayload invitedPrivate = Record(3, R::Private);
    // The id has to match the PublicProfileID that Clanless sets. Without a match this case would
    // end in Apply, like the uninvited private one.
    invitedPrivate.clan->InvitedPlayers->Add("me");
    // Breaks three rules at once: 50 profiles, closed, and minimum tier 9 against the players' 5.
    // Whichever step comes back shows which check runs first.
    SDD::ClanInfoPayload fullClosedHighTier = Record(SDD::SharedConstants::MaxClanSize, R::Closed, 9);
    // Levels 1 and 2 sit on either side of the level limit. The low-tier player has level 3, so
    // only tier 0 against a minimum of 2 can refuse.
    const SDD::Player levelOne = Clanless(1), levelTwo = Clanless(2), lowTier = Clanless(3, 0);
    struct Case {
        const char* name;
        const SDD::Player* player;
        SDD::ClanInfoPayload record;
        JoinStep step;
    } cases[] = {
        {"a member leaves, whatever the clan", &member, fullClosedHighTier, JoinStep::Leave},
        {"no player model: nothing", nullptr, Record(3, R::Public), JoinStep::Nothing},
        {"exactly 50 profiles refuse before anything else", &levelOne, fullClosedHighTier, JoinStep::Full},
        {"49 profiles are not full", &levelTwo, Record(49, R::Public), JoinStep::JoinPublic},
        {"closed beats an invitation", &levelTwo, invitedClosed, JoinStep::Closed},
        {"a tier below the minimum", &lowTier, Record(3, R::Public, 2), JoinStep::Tier},
        {"level 1 (display 2) is too low", &levelOne, Record(3, R::Public), JoinStep::Level},
        {"an invitation joins a private clan at once", &levelTwo, invitedPrivate, JoinStep::JoinInvited},
        {"a public clan joins at once", &levelTwo, Record(3, R::Public), JoinStep::JoinPublic},
        {"a private clan asks to apply", &levelTwo, Record(3, R::Private), JoinStep::Apply},
    };
    for (const Case& c : cases) EXPECT_EQ(JoinDecision(c.player, c.record), c.step) << c.name;
}

TEST(ClanInfoRules, MembersGoByVictoryPointsAndEqualPointsKeepTheRecordsOrder) {
    SDD::ClanInfoPayload record = Record(0, SDD::ClanRecruitmentType::Public);
    // Two pairs of ties, interleaved: 30 gives b then d, 10 gives a then c, and e comes last with
    // 0. A sort that doesn't keep equal elements in order could swap either pair.
    for (auto [id, points] : std::vector<std::pair<const char*, int32_t>>{{"a", 10}, {"b", 30}, {"c", 10}, {"d", 30}, {"e", 0}})
        record.members->push_back(Profile(id, points));
    std::vector<std::string> order;
    for (const SDD::PlayerProfile* p : MembersByVictoryPoints(record)) order.push_back(*p->PlayerProfileID);
    EXPECT_EQ(order, (std::vector<std::string>{"b", "d", "a", "c", "e"}));
}

TEST(ClanInfoRules, TheLogIsAgedToTheClockAndASumOfZeroIsNoData) {
    // The clock stands at 15:00 while the log below is stamped at midnight, so the extra hours
    // must not count as another day.
    const DateTime today = DateTime::FromParts(2026, 12, 30, 15);
    SDD::PlayerProfile p = Profile("a");
    EXPECT_FALSE(MemberLogOf(p, MemberGraph::Battles, today).hasData) << "no log: seven zeros";
    p.WeeklyLog = SDD::SevenDayLog::Empty();
    p.WeeklyLog->LastLog = DateTime::FromParts(2026, 12, 28);   // two days ago
    // Index 0 is the day of LastLog. Two days of ageing put two zeros in front and push the last
    // two values out, giving 0, 0, 5, 1, 0, 0, 0.
    p.WeeklyLog->Battles = std::vector<int32_t>{5, 1, 0, 0, 0, 0, 0};
    // The 7 at index 6 would move to index 8, beyond the seven days, so the sum is 0 although the
    // stored list isn't empty.
    p.WeeklyLog->Donations = std::vector<int32_t>{0, 0, 0, 0, 0, 0, 7};   // a week old: aged out
    // A list with no entries at all, unlike seven zeros, must also come out as no data.
    p.WeeklyLog->RuneDonations = std::vector<int32_t>{};
    const MemberLogShape battles = MemberLogOf(p, MemberGraph::Battles, today);
    EXPECT_EQ(battles.days, (std::array<int32_t, 7>{0, 0, 5, 1, 0, 0, 0}));
    EXPECT_EQ(battles.max, 5);
    EXPECT_EQ(battles.total, 6);
    EXPECT_TRUE(battles.hasData);
    const MemberLogShape donations = MemberLogOf(p, MemberGraph::Donations, today);
    EXPECT_EQ(donations.total, 0);
    EXPECT_EQ(donations.max, 0);
    EXPECT_FALSE(donations.hasData);
    EXPECT_FALSE(MemberLogOf(p, MemberGraph::Runes, today).hasData);
    EXPECT_FALSE(MemberLogOf(p, MemberGraph::ClanChest, today).hasData);
}

TEST(ClanInfoRules, WeeklyDonationsShowZeroOncePastTheWeeklyReset) {
    SDD::PlayerProfile p = Profile("a");
    p.WeeklyDonations = 42;
    p.NextWeeklyStatReset = DateTime::FromParts(2026, 12, 31);
    EXPECT_EQ(ShownWeeklyDonations(p, DateTime::FromParts(2026, 12, 30)), 42);
    EXPECT_EQ(ShownWeeklyDonations(p, DateTime::FromParts(2026, 12, 31)), 42) << "not later than the reset";
    // The stored 42 is still in the profile; the zero comes from comparing the clock with the
    // reset, and equality still counts as before it.
    EXPECT_EQ(ShownWeeklyDonations(p, DateTime::FromParts(2026, 12, 31, 0, 0, 1)), 0);
}

TEST(ClanInfoRules, TheLocationKeyIsInternationalOrTypeAndCode) {
    SDD::Clan clan;
    clan.LocationType = SDD::ClanLocationType::International;
    // Filled in on purpose: the international key must ignore the code, while the country key
    // below uses this same value.
    clan.Location = "DE";
    EXPECT_EQ(ClanLocationKey(clan), "_International");
    clan.LocationType = SDD::ClanLocationType::Country;
    EXPECT_EQ(ClanLocationKey(clan), "Country_DE");
    clan.LocationType = SDD::ClanLocationType::Continent;
    clan.Location = "EU";
    EXPECT_EQ(ClanLocationKey(clan), "Continent_EU");
}

TEST(ClanInfoRules, AProfileMissingFromTheRankListCountsAsAMember) {
    SDD::Clan clan;
    clan.Members->Add("lead", SDD::ClanRank::Leader);
    bool found = true;
    EXPECT_EQ(RankIn(clan, std::string("lead"), &found), SDD::ClanRank::Leader);
    EXPECT_TRUE(found);
    // `found` is still true from the leader's lookup, so the false checked next must be written by
    // this call. The flag is what separates a stranger from a listed plain member, as both get the
    // rank Member.
    EXPECT_EQ(RankIn(clan, std::string("stranger"), &found), SDD::ClanRank::Member);
    EXPECT_FALSE(found);
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game
