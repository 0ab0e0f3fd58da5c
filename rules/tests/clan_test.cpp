/*
 * Pins the clan rules to worked numbers and exact text: chest levels from shield totals, the
 * donation window, administrative messages, the weekly chest days of the seven day log and the
 * JSON of the clan records. The chest tests draw on two helpers, one giving a ruleset and one
 * giving a clan with shields and chest times, and pass both to the clan methods with a chosen
 * instant. Times are mostly tick offsets from a fixed UTC reset, while the clearing test reads the
 * real clock. The record tests compare whole strings, so key order, nulls and date forms are part
 * of what they hold.
 */
#include "rules/clan.h"

#include <gtest/gtest.h>

#include "rules/clan_message.h"
#include "rules/meta_ruleset.h"
#include "rules/player_stats.h"
#include "rules/tests/support/round_trip.h"

namespace Quarrystone::Drovn::SharedDataDefinitions {
namespace {

using Testing::ExpectStableText;
using Testing::RoundTrip;

// A Monday at midnight UTC, fixed so that the edges of the chest window can be written as exact
// tick offsets.
const DateTime kReset = DateTime::FromParts(2025, 3, 10, 0, 0, 0, 0, DateTimeKind::Utc);
const int64_t kDay = DateTime::TicksPerDay;

// The entries are the shields each level costs on its own, not running totals. Levels are
// therefore reached at 10, 10 + 20 = 30 and 30 + 30 = 60 shields.
ClanRuleset ChestRules() {
    ClanRuleset rules;
    rules.clanChestProgress = std::vector<int32_t>{10, 20, 30};
    return rules;
}

// Each value goes to its own member, m0, m1 and so on, so the clan's total has to be summed over
// the map. The keys differ, so no value overwrites another. The map is dereferenced without a
// check, which relies on a new clan holding an empty map and not null.
Clan ClanWithShields(std::initializer_list<int32_t> shields) {
    Clan clan;
    int member = 0;
    for (int32_t s : shields) clan.ClanChestProgress->insert_or_assign("m" + std::to_string(member++), s);
    clan.ChestNextResetTime = kReset;
    // The chest ends one day before the reset. That gap gives the readiness test a time when the
    // chest is closed but the period has not yet turned over.
    clan.ChestEndTime = kReset.AddTicks(-kDay);
    return clan;
}

TEST(ClanRulesetTest, ChestLevelsFromShields) {
    const ClanRuleset rules = ChestRules();
    struct Case {
        int32_t shields, level, progress, next;
    };
    // Levels count from 0, with -1 below the first threshold. With 29 shields, 10 are used by
    // level 0 and 19 count toward the 20 of the next level. At 60 the last level is reached, so
    // the next cost is -1, yet the surplus is still reported: 75 - 60 = 15.
    const Case cases[] = {{0, -1, 0, 10},  {9, -1, 9, 10},  {10, 0, 0, 20}, {29, 0, 19, 20},
                          {30, 1, 0, 30},  {59, 1, 29, 30}, {60, 2, 0, -1}, {75, 2, 15, -1}};
    for (const Case& c : cases) {
        EXPECT_EQ(rules.GetClanChestLevel(c.shields), c.level) << c.shields;
        // The display level is one higher, so it shows 0 when no level has been reached.
        EXPECT_EQ(rules.GetClanChestDisplayLevel(c.shields), c.level + 1) << c.shields;
        EXPECT_EQ(rules.GetCurrentLevelShieldProgress(c.shields), c.progress) << c.shields;
        EXPECT_EQ(rules.GetCurrentLevelShieldMax(c.shields), c.next) << c.shields;
    }
    EXPECT_EQ(rules.GetMaxShields(), 60);

    // Without a progress table no number of shields reaches a level, the maximum is 0 and there is
    // no next level, so the cost is -1 again.
    const ClanRuleset empty;
    for (const int32_t shields : {0, 5, 1000}) EXPECT_EQ(empty.GetClanChestLevel(shields), -1);
    EXPECT_EQ(empty.GetMaxShields(), 0);
    EXPECT_EQ(empty.GetCurrentLevelShieldMax(5), -1);
}

TEST(ClanTest, ANewClanAndAClanReadWithoutKeysHoldTheDefaults) {
    // The second clan comes from text that has only a name. Keys missing from the text must leave
    // the constructor's defaults alone, or the 30 days for demotion would turn into 0 on reading.
    for (const Clan& clan : {Clan{}, *Json::ReadJson<Clan>(R"({"Name":"Iron"})")}) {
        EXPECT_EQ(clan.InactiveDaysAutoKick, 0);
        EXPECT_EQ(clan.InactiveDaysAutoDemote, 30);
        // The containers can be null, so the ASSERT forms stop the test before a null one is
        // dereferenced.
        ASSERT_TRUE(clan.Members);
        EXPECT_TRUE(clan.Members->empty());
        ASSERT_TRUE(clan.Season);
        ASSERT_TRUE(clan.Season->Runes);
        EXPECT_TRUE(clan.Season->Runes->empty());
    }
    // Unset strings are written as null, but containers that start empty are written as {} or [].
    // The default dates carry no Z because their kind is unspecified.
    EXPECT_EQ(Json::WriteJson(Clan{}),
              R"({"id":null,"Version":0,"LocationType":0,"Location":null,"Name":null,"Description":null,"Icon":0,)"
              R"("Background":0,"Border":0,"MinimumTier":0,"Recruitment":0,"InactiveDaysAutoKick":0,)"
              R"("InactiveDaysAutoDemote":30,"Score":0,"CreationDate":"0001-01-01T00:00:00","Members":{},)"
              R"("ClanChestProgress":{},"MemberData":[],"InvitedPlayers":[],"MemberCount":0,)"
              R"("ChestNextResetTime":"0001-01-01T00:00:00","ChestEndTime":"0001-01-01T00:00:00","ClanTag":null,)"
              R"("RandomizationNumber":0,"Season":{"SeasonId":0,"Runes":[]}})");
    // MemberCount is written from the members and never read.
    const auto clan = Json::ReadJson<Clan>(R"({"Members":{"a":0,"b":"Veteran"},"MemberCount":9})");
    ASSERT_TRUE(clan);
    EXPECT_EQ(clan->MemberCount(), 2);
    // A rank can be read from its number, as for member a, or from its name, as here.
    EXPECT_EQ(clan->Members->at("b"), ClanRank::Veteran);
}

// Readiness depends on both the clock and the shields. While the chest is open it must be full, so
// 59 is not enough and 60 is. Once it has closed, reaching the first level is enough, so 9 fails
// and 10 passes.
TEST(ClanTest, ChestReadiness) {
    const ClanRuleset rules = ChestRules();
    // Two days before the reset is one day before the chest ends, so it is still open; half a day
    // before the reset is half a day after the end.
    const DateTime open = kReset.AddTicks(-2 * kDay);
    const DateTime closed = kReset.AddTicks(-kDay / 2);
    struct Case {
        int32_t shields;
        DateTime now;
        bool ready;
    };
    const Case cases[] = {{59, open, false}, {60, open, true}, {9, closed, false}, {10, closed, true}};
    for (const Case& c : cases) {
        EXPECT_EQ(ClanWithShields({c.shields}).IsClanChestReady(rules, c.now), c.ready) << c.shields;
    }
    // The members' shields are added before the level is looked up: 20 + 15 = 35 lies between 30
    // and 60, which is level 1. Either member alone would only give level 0.
    EXPECT_EQ(ClanWithShields({20, 15}).ClanChestLevel(rules), 1);
}

TEST(ClanTest, DonationsCountInsideTheHalfOpenWindow) {
    const ClanRuleset rules = ChestRules();
    const Clan clan = ClanWithShields({20});
    // The period start is measured back from the next reset, not from the chest's end time.
    const DateTime start = kReset.AddTicks(-Clan::ChestPeriodTicks);
    EXPECT_EQ(clan.CurrentChestPeriodStartTime(), start);
    const DateTime joined = start.AddTicks(-kDay);
    // The start belongs to the window, and a player who joined before it or exactly at it may
    // donate.
    EXPECT_TRUE(clan.CanDonateToClanChest(rules, start, joined));
    EXPECT_TRUE(clan.CanDonateToClanChest(rules, start, start));
    EXPECT_FALSE(clan.CanDonateToClanChest(rules, start.AddTicks(-1), joined));
    // The end does not belong to the window: a donation at the end time is refused, while one tick
    // earlier is accepted.
    EXPECT_FALSE(clan.CanDonateToClanChest(rules, clan.ChestEndTime, joined));
    EXPECT_TRUE(clan.CanDonateToClanChest(rules, clan.ChestEndTime.AddTicks(-1), joined));
    // Joining even one tick after the period began shuts the player out of this chest, although
    // the donation time itself is inside the window.
    EXPECT_FALSE(clan.CanDonateToClanChest(rules, start, start.AddTicks(1)));
    // A full chest takes no donations, even at a valid time from a valid member.
    EXPECT_FALSE(ClanWithShields({60}).CanDonateToClanChest(rules, start, joined));

    // The size is the smaller of the offer and the room left. With 20 of 60 filled the room is 40,
    // so 5 passes unchanged and 50 is cut to 40.
    EXPECT_EQ(clan.ClanChestDonationSize(5, rules), 5);
    EXPECT_EQ(clan.ClanChestDonationSize(50, rules), 40);
    EXPECT_EQ(ClanWithShields({60}).ClanChestDonationSize(5, rules), 0);
    // The room is not held at zero: 60 - 70 = -10 is returned as it is, so a caller cannot assume
    // the size is non-negative.
    EXPECT_EQ(ClanWithShields({70}).ClanChestDonationSize(5, rules), -10);
}

// A default reset time is tick 0, and going back one period from there would leave the calendar,
// where AddTicks throws. The start must be held at the earliest date instead.
TEST(ClanTest, AResetTimeNeverSetStartsThePeriodAtTheEarliestDate) {
    Clan clan;
    EXPECT_EQ(clan.CurrentChestPeriodStartTime(), DateTime());
    // This is the exact edge: one period back from here lands on tick 0 with nothing to hold.
    clan.ChestNextResetTime = DateTime(Clan::ChestPeriodTicks);
    EXPECT_EQ(clan.CurrentChestPeriodStartTime(), DateTime());
    clan.ChestEndTime = kReset;
    const ClanRuleset rules = ChestRules();
    // With the start at the earliest date, the join rule admits only a join date equal to it. A
    // real join date is later than that start, so the second call is refused although the chest is
    // open.
    EXPECT_TRUE(clan.CanDonateToClanChest(rules, kReset.AddTicks(-kDay), DateTime()));
    EXPECT_FALSE(clan.CanDonateToClanChest(rules, kReset.AddTicks(-kDay), kReset.AddTicks(-2 * kDay)));
}

TEST(ClanTest, AdministrativeMessagesNameOnlyWhatTheirKindUses) {
    const Clan clan;
    const ClanMessage kick = clan.GenerateKickPlayerMessage("p-7");
    EXPECT_EQ(kick.messageType, ClanMessageType::KickPlayer);
    EXPECT_EQ(kick.affectedPlayerId, "p-7");
    // Fields that a kind does not use must stay without a value, not be filled with a placeholder.
    EXPECT_FALSE(kick.InitiatingPlayer.has_value());
    EXPECT_FALSE(kick.ClanId.has_value());
    // These kinds share one field for the player they act on, so a table of message and expected
    // kind checks them together. The immunity flag is outside that shared part and is checked
    // after the loop.
    const std::pair<ClanMessage, ClanMessageType> affecting[] = {
        {clan.GeneratePromotePlayerMessage("p-7"), ClanMessageType::PromotePlayer},
        {clan.GenerateDemotePlayerMessage("p-7"), ClanMessageType::DemotePlayer},
        {clan.GenerateInvitePlayerMessage("p-7"), ClanMessageType::InvitePlayer},
        {clan.GenerateAutokickImmunityMessage("p-7", true), ClanMessageType::SetAutokickImmunity}};
    for (const auto& [message, type] : affecting) {
        EXPECT_EQ(message.messageType, type);
        EXPECT_EQ(message.affectedPlayerId, "p-7");
    }
    EXPECT_TRUE(clan.GenerateAutokickImmunityMessage("p-7", true).isAutokickImmune);

    // This message is built without a clan object and names its player in TargetPlayerId, not in
    // affectedPlayerId.
    const ClanMessage update = Clan::GeneratePlayerUpdateMessage("me");
    EXPECT_EQ(update.messageType, ClanMessageType::PlayerUpdated);
    EXPECT_EQ(update.TargetPlayerId, "me");
    EXPECT_EQ(Clan::GenerateClanUpdateMessage().messageType, ClanMessageType::ClanUpdated);
    // Builds the expected message with nothing but its kind set. Comparing whole messages against
    // it also catches a generator that fills in a field it should leave alone.
    auto bare = [](ClanMessageType type) {
        ClanMessage message;
        message.messageType = type;
        return message;
    };
    EXPECT_EQ(clan.GenerateLeaveClanMessage(), bare(ClanMessageType::LeaveClan));
    EXPECT_EQ(clan.GenerateUpdateScoreMessage(), bare(ClanMessageType::UpdateClanScore));
    const ClanMessage spend = clan.GenerateSpendRunePointsMessage(4, 150);
    EXPECT_EQ(spend.messageType, ClanMessageType::SpendRunePoints);
    EXPECT_EQ(spend.RuneId, 4);
    EXPECT_EQ(spend.RunePoints, 150);
}

// A reply is accepted only for the matching clan id and when it is not older than the given time.
// An equal time is accepted, one tick newer than the reply refuses it, and no time at all skips
// the age check. A reply without a clan never applies.
TEST(ClanInfoPayloadTest, AppliesOnlyToTheOwnClanAndNotBackwards) {
    ClanInfoPayload reply;
    // The clan is optional, so it has to be created before its id can be set.
    reply.clan.emplace();
    reply.clan->id = "c1";
    reply.timeCreated = kReset;
    EXPECT_TRUE(reply.AppliesTo("c1", std::nullopt));
    EXPECT_TRUE(reply.AppliesTo("c1", kReset));
    EXPECT_FALSE(reply.AppliesTo("c1", kReset.AddTicks(1)));
    EXPECT_FALSE(reply.AppliesTo("c2", std::nullopt));
    EXPECT_FALSE(ClanInfoPayload{}.AppliesTo("c1", std::nullopt));
}

TEST(ClanChestDaysTest, TheWeeklyWindow) {
    // 2025-03-07 is a Friday; index i is the day i days before it.
    const DateTime friday = DateTime::FromParts(2025, 3, 7, 18, 30, 0, 0, DateTimeKind::Utc);
    struct Case {
        int32_t resetDay, minutes;
        std::array<bool, 7> outside;  // Fri, Thu, Wed, Tue, Mon, Sun, Sat
    };
    // True marks a day outside the window, which opens on the reset day; here 5 is Friday and 1 is
    // Monday. 4320 minutes are three days, so Friday, Saturday and Sunday are inside. 1441 minutes
    // are one day and one minute, and that extra minute brings in Tuesday as well as Monday. 10080
    // minutes cover the week. A duration of 0 sets no limit, so no day is outside.
    const Case cases[] = {
        {5, 4320, {false, true, true, true, true, false, false}},
        {1, 1441, {true, true, true, false, false, true, true}},
        {5, 10080, {false, false, false, false, false, false, false}},
        {5, 0, {false, false, false, false, false, false, false}},
        {0, 0, {false, false, false, false, false, false, false}},
    };
    for (const Case& c : cases) {
        MetaRuleset rules;
        // The clan rules are an optional part of the meta rules and must be created before the
        // fields are set.
        rules.clanRuleset.emplace();
        rules.clanRuleset->ClanChestResetDayOfWeek = c.resetDay;
        rules.clanRuleset->ClanChestDurationMinutes = c.minutes;
        for (int32_t index = 0; index < 7; ++index) {
            EXPECT_EQ(SevenDayLog::DayNotClanChestValid(index, rules, friday), c.outside[static_cast<size_t>(index)])
                << c.resetDay << " " << c.minutes << " " << index;
        }
    }
}

TEST(ClanChestDaysTest, ClearingZeroesTheDaysOutsideTheWindow) {
    MetaRuleset rules;
    rules.clanRuleset.emplace();
    rules.clanRuleset->ClanChestResetDayOfWeek = 1;
    rules.clanRuleset->ClanChestDurationMinutes = 1441;
    // The clock is read once and the same instant is used throughout, so a run that crosses
    // midnight cannot mix two days. The weekday varies between runs, which is why the expected
    // values are computed and not listed.
    const DateTime now = DateTime::UtcNow();
    SevenDayLog log;
    // The log is aligned to the current day before it is filled, so that index 0 stands for the
    // day of now when the days are cleared.
    log.UpdateLogOffset(now);
    // A nonzero value in each slot makes a cleared day distinguishable from a kept one.
    log.ClanChestContributions = std::vector<int32_t>(7, 4);
    log.ClearBadClanChestDays(rules, now);
    for (int32_t index = 0; index < 7; ++index) {
        EXPECT_EQ((*log.ClanChestContributions)[static_cast<size_t>(index)],
                  SevenDayLog::DayNotClanChestValid(index, rules, now) ? 0 : 4)
            << index;
    }
}

TEST(ClanMessageTest, PersistentKinds) {
    // Going through the numbers and not the names also covers the kinds that must not persist.
    // Only 0 to 3 and 22 do, so a kind in this range that becomes persistent has to be added to
    // the condition.
    for (int32_t value = 0; value < 30; ++value) {
        const bool persistent = value <= 3 || value == 22;
        EXPECT_EQ(ClanMessage::IsPersistentMessage(static_cast<ClanMessageType>(value)), persistent) << value;
    }
    ClanMessage chat;
    // The overload for a whole message looks at its kind, which is 0 in a new message and
    // therefore persistent.
    EXPECT_TRUE(ClanMessage::IsPersistentMessage(chat));
}

TEST(ClanMessageTest, ANewMessageWritesAllItsKeys) {
    // Unset fields are written too, as null, 0 or false, so adding, removing or reordering a field
    // changes this text.
    EXPECT_EQ(ClanMessage{}.ToString(),
              R"({"id":null,"messageType":0,"ClanId":null,"InitiatingPlayer":null,"InitiatingPlayerRank":0,)"
              R"("Date":"0001-01-01T00:00:00","MessageHeader":null,"MessageText":null,"PlayerName":null,"ReplayID":null,)"
              R"("CardRequest":0,"TotalAllowed":0,"TotalDonated":0,"TargetPlayerId":null,"chatGUID":null,)"
              R"("sessionToken":null,"affectedPlayerId":null,"affectedPlayerName":null,"affectedPlayerRank":0,)"
              R"("targetClanMessageId":null,"newClanOptions":null,"isHistoricalMessage":false,"RuneId":0,)"
              R"("RunePoints":0,"RuneLevel":0,"isAutokickImmune":false})");
    const auto read = Json::ReadJson<ClanMessage>(R"({"messageType":13,"MessageHeader":"join"})");
    ASSERT_TRUE(read);
    // A missing key leaves the options without a value; they must not appear as a set of default
    // options.
    EXPECT_FALSE(read->newClanOptions.has_value());
    EXPECT_EQ(read->messageType, ClanMessageType::JoinFriendlyBattle);
}

TEST(ClanMessageTest, TheLogTextHidesTheSessionTokenAndTheWireTextKeepsIt) {
    const ClanMessage auth = ClanMessage::RequestAuthentication("c1", "p1", "chat-9", "s3cr3t-token");
    EXPECT_EQ(auth.messageType, ClanMessageType::RequestAuthentication);
    EXPECT_EQ(auth.id, "");
    const std::string wire = auth.ToString();
    EXPECT_NE(wire.find(R"("sessionToken":"s3cr3t-token")"), std::string::npos);
    // The wire text must read back as an equal message, token included, so the hiding has to stay
    // in ToLogString and out of the ordinary writer.
    EXPECT_EQ(Json::ReadJson<ClanMessage>(wire), auth);
    const std::string logged = auth.ToLogString();
    // The first check looks for the token anywhere in the log text, the second that its key is
    // still there with the placeholder as value.
    EXPECT_EQ(logged.find("s3cr3t-token"), std::string::npos);
    EXPECT_NE(logged.find(R"("sessionToken":"[redacted]")"), std::string::npos);
    ClanMessage chat;
    chat.MessageText = "hello";
    // Without a token there is nothing to replace: the null stays null and both texts are
    // identical.
    EXPECT_EQ(chat.ToLogString(), chat.ToString());
}

// Each text holds its record's keys in the order they are written, so reading and writing it again
// must give the same string. Larger records are assembled from the smaller texts, which tests the
// nesting as well.
TEST(ClanRecordsTest, RoundTrip) {
    const char* const memberData = R"({"PublicProfileId":"p1","DonationRequestId":null,)"
                                   R"("DonationExpireTime":"2025-03-01T10:00:00Z","AutokickImmune":true})";
    const char* const rune = R"({"RuneId":3,"RunePointsSpent":400,"Level":2,"Unlocked":true,"RuneContributions":{"p1":300,"p2":100}})";
    const char* const options = R"({"Name":"Iron","Description":"d","Icon":1,"Background":2,"Border":3,"MinimumTier":4,)"
                                R"("LocationType":2,"Location":"FR","Recruitment":1,"InactiveDaysAutoKick":14,"InactiveDaysAutoDemote":30})";
    const char* const friendly = R"({"ChallengeText":"duel?","InitiatorVictoryPoints":1200,"InitiatorTier":5})";
    // MemberCount must agree with the two entries in Members. It is computed again on writing, so
    // another number here would not survive the round trip.
    const std::string clan =
        R"({"id":"c1","Version":2,"LocationType":1,"Location":"EU","Name":"Iron","Description":"","Icon":4,"Background":1,)"
        R"("Border":0,"MinimumTier":2,"Recruitment":2,"InactiveDaysAutoKick":0,"InactiveDaysAutoDemote":30,"Score":5400,)"
        R"("CreationDate":"2024-01-01T00:00:00Z","Members":{"p1":0,"p2":3},"ClanChestProgress":{"p1":12},)"
        R"("MemberData":[)" + std::string(memberData) +
        R"(],"InvitedPlayers":["p9"],"MemberCount":2,"ChestNextResetTime":"2025-03-10T00:00:00Z",)"
        R"("ChestEndTime":"2025-03-09T00:00:00Z","ClanTag":"IRN","RandomizationNumber":77,"Season":{"SeasonId":7,"Runes":[)" +
        rune + "]}}";
    // The date has half a second, which must be written back as .5 without trailing zeros.
    const std::string message =
        R"({"id":"m1","messageType":17,"ClanId":"c1","InitiatingPlayer":"p1","InitiatingPlayerRank":1,)"
        R"("Date":"2025-03-01T09:08:07.5Z","MessageHeader":null,"MessageText":"","PlayerName":"Ann","ReplayID":null,)"
        R"("CardRequest":0,"TotalAllowed":0,"TotalDonated":0,"TargetPlayerId":null,"chatGUID":null,"sessionToken":null,)"
        R"("affectedPlayerId":null,"affectedPlayerName":null,"affectedPlayerRank":3,"targetClanMessageId":null,)"
        R"("newClanOptions":)" + std::string(options) +
        R"(,"isHistoricalMessage":true,"RuneId":0,"RunePoints":0,"RuneLevel":0,"isAutokickImmune":false})";
    EXPECT_EQ(RoundTrip<MemberData>(memberData), memberData);
    EXPECT_EQ(RoundTrip<ClanRuneStat>(rune), rune);
    EXPECT_EQ(RoundTrip<ClanOptions>(options), options);
    EXPECT_EQ(RoundTrip<FriendlyBattleMessagePayload>(friendly), friendly);
    EXPECT_EQ(RoundTrip<Clan>(clan), clan);
    EXPECT_EQ(RoundTrip<ClanMessage>(message), message);
    // ToString has to give the same text as the general JSON writer.
    EXPECT_EQ(Json::ReadJson<Clan>(clan)->ToString(), clan);
    EXPECT_EQ(Json::ReadJson<ClanOptions>(options)->ToString(), options);

    // The payloads embed the full clan and message texts, so a change to either record's keys
    // shows up here too.
    const std::string info = R"({"clan":)" + clan +
                             R"(,"members":[],"onlineMemberIds":["p1"],"onlineCount":1,"timeCreated":"2025-03-01T00:00:00Z"})";
    const std::string create = R"({"Player":null,"Clan":)" + clan + R"(,"Succeeded":true,"Error":null})";
    const std::string join = R"({"Player":null,"result":4,"Clan":null})";
    const std::string leave = R"({"Player":null,"Succeeded":false,"Error":"no"})";
    const std::string search = R"({"Clans":[)" + clan + "]}";
    const std::string donation = R"({"Player":null,"donatedCardCount":2,"donationGoldReward":20,"donationXPReward":4,)"
                                 R"("donationRequestID":"m1","donationMessage":)" + message + "}";
    const std::string chat = R"({"chatMessages":[)" + message + "]}";
    EXPECT_EQ(RoundTrip<ClanInfoPayload>(info), info);
    EXPECT_EQ(RoundTrip<CreateClanPayload>(create), create);
    EXPECT_EQ(RoundTrip<JoinClanPayload>(join), join);
    EXPECT_EQ(RoundTrip<LeaveClanPayload>(leave), leave);
    EXPECT_EQ(RoundTrip<SearchClanPayload>(search), search);
    EXPECT_EQ(RoundTrip<CardDonationPayload>(donation), donation);
    EXPECT_EQ(RoundTrip<ClanChatPayload>(chat), chat);
}

TEST(ClanRecordsTest, ClanRulesStartWithEighteenTiersOfZeros) {
    const ClanRuleset rules;
    EXPECT_EQ(rules.commonCardRequestLimitByTier, std::vector<int32_t>(18, 0));
    EXPECT_EQ(rules.donationLimitByTier, std::vector<int32_t>(18, 0));
    ExpectStableText(rules);
    // The by-tier arrays are replaced whole.
    const auto read = Json::ReadJson<ClanRuleset>(R"({"rareCardRequestLimitByTier":[1,2,3],"clanChestProgress":[10,20]})");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->rareCardRequestLimitByTier, (std::vector<int32_t>{1, 2, 3}));
    // An array whose key is missing keeps its eighteen zeros; only the arrays named in the text
    // are replaced.
    EXPECT_EQ(read->heroicCardRequestLimitByTier, std::vector<int32_t>(18, 0));
    ExpectStableText(*read);
    const std::string text = Json::WriteJson(*read);
    // Checking just the start and the end fixes the order of the first and last keys without
    // repeating the whole text.
    const std::string_view start = R"({"creationGoldCost":0,"maxMembers":0,"ClanChestDurationMinutes":0,)"
                                   R"("commonCardRequestLimitByTier":[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0],)";
    EXPECT_EQ(text.substr(0, start.size()), start);
    EXPECT_NE(text.find(R"("WeeklyHeroicDonations":false,"clanChestProgress":[10,20]})"), std::string::npos);
}

}  // namespace
}  // namespace Quarrystone::Drovn::SharedDataDefinitions
