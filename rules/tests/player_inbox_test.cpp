/*
 * Drives an inbox through its Add methods and checks the stored entries, their order and the
 * entries that a later add pushes out. Adding also tidies the list: an add can replace earlier
 * entries of the same source, drop expired ones and trim requests. The tests therefore either
 * build the list through the Add calls or write straight into it when they need a state that
 * tidying would not leave alone. Time is passed in from one fixed moment, so ages are exact. The
 * last test covers the JSON form of the inbox and of the removal reply.
 */
#include "rules/player_inbox.h"

#include <gtest/gtest.h>

#include "rules/guid.h"
#include "rules/json/record.h"
#include "rules/player.h"
#include "rules/tests/support/player_fixture.h"
#include "rules/tests/support/round_trip.h"

namespace Quarrystone::Drovn::SharedDataDefinitions {
namespace {

using Testing::kPlayerNow;

// The product is formed in double and then cut to whole ticks, so fractions of an hour work; a
// negative argument would give a later time.
DateTime HoursAgo(double hours) { return kPlayerNow.AddTicks(-static_cast<int64_t>(hours * DateTime::TicksPerHour)); }

// Reduces the inbox to its entry types in list order, so one comparison checks both which entries
// survived and where they stand. The list must be present, because it is dereferenced unchecked.
std::vector<InboxEntryType> Types(const PlayerInbox& inbox) {
    std::vector<InboxEntryType> types;
    for (const PlayerInboxEntry& entry : *inbox.entries) types.push_back(entry.EntryType);
    return types;
}

TEST(PlayerInboxTest, EntriesGetNewIdsAndTheirFixedTexts) {
    const MetaRuleset rules = Testing::PlayerRules();
    PlayerInbox inbox;
    inbox.AddKickedNotification(kPlayerNow, "Boss", "Old Clan", kPlayerNow);
    // The award text spells its key CardAwardQuantites, while the entry's own field is
    // CardAwardQuantities. Both spellings belong to the data format, so changing the one in this
    // text would stop the quantities 5 and 1 from being read.
    inbox.AddDailyLoginBonusMessage(rules, kPlayerNow, 10, 2, R"({"ChestAwards":[11],"ChestAwardTiers":[3],"CardAwards":[70,82],"CardAwardQuantites":[5,1]})", 4, 1, 3, kPlayerNow);
    inbox.AddPrestigeAwardMesage(rules, kPlayerNow, 2, kPlayerNow);
    ASSERT_EQ(inbox.entries->size(), 3u);
    // This and the two references below point into the list itself. They hold only while nothing
    // is added or removed, which is why the removal comes last.
    const PlayerInboxEntry& kick = (*inbox.entries)[0];
    EXPECT_EQ(kick.UserHeading, "KickNotification");
    EXPECT_EQ(kick.PlayerName, "Boss");
    EXPECT_EQ(kick.ClanName, "Old Clan");
    ASSERT_TRUE(kick.id);
    // A GUID in hyphenated form has 32 hex digits and 4 hyphens, 36 characters in all.
    EXPECT_EQ(kick.id->size(), 36u);
    EXPECT_TRUE(Guid::TryParse(*kick.id));
    EXPECT_NE(kick.id, (*inbox.entries)[1].id);

    const PlayerInboxEntry& bonus = (*inbox.entries)[1];
    EXPECT_EQ(bonus.UserHeading, "LoginBonusHeader");
    EXPECT_EQ(bonus.UserText, "LoginBonusBody");
    EXPECT_EQ(bonus.CardAwards, (std::vector<int32_t>{70, 82}));
    EXPECT_EQ(bonus.CardAwardQuantities, (std::vector<int32_t>{5, 1}));
    EXPECT_EQ(bonus.ChestAwardTiers, (std::vector<int32_t>{3}));
    EXPECT_EQ(bonus.DayAward, 3);
    EXPECT_EQ(bonus.DustAward, 4);

    const PlayerInboxEntry& prestige = (*inbox.entries)[2];
    // The 2 given to the call comes back as the chest tier, while the chest id 30 is not among the
    // numbers passed.
    EXPECT_EQ(prestige.ChestAwards, (std::vector<int32_t>{30}));
    EXPECT_EQ(prestige.ChestAwardTiers, (std::vector<int32_t>{2}));

    // Compares addresses: the lookup hands out the stored entry, not a copy.
    EXPECT_EQ(inbox.GetEntry(*kick.id), &kick);
    // The id is copied first because the removal destroys or overwrites the entry that kick refers
    // to, and the id is needed again afterwards.
    const std::string id = *kick.id;
    inbox.RemoveByID(id);
    EXPECT_EQ(inbox.GetEntry(id), nullptr);
    EXPECT_EQ(inbox.entries->size(), 2u);
}

TEST(PlayerInboxTest, AMissingOrNullAwardTextReadsAsNoAwards) {
    PlayerInbox inbox;
    // Three ways of giving no chests: no text, a JSON null, and a record with a null list and the
    // other lists left out.
    for (std::string_view text : {"", "null", R"({"ChestAwards":null,"CardAwards":[70]})"}) {
        // The reference is used only within this pass, since the next add may move the entries.
        PlayerInboxEntry& entry =
            inbox.AddCustomerServiceMessage(kPlayerNow, "Sorry", "Gift", 1, 2, 3, text, 4, 5, kPlayerNow);
        EXPECT_EQ(entry.EntryType, InboxEntryType::CustomerServiceMessage);
        EXPECT_EQ(entry.ChestAwards, std::vector<int32_t>{}) << text;
        EXPECT_EQ(entry.ChestAwardTiers, std::vector<int32_t>{}) << text;
        // The list must be present and empty; an absent one fails here, so readers of the entry
        // can loop over it without a check.
        EXPECT_TRUE(entry.CardAwardQuantities && entry.CardAwardQuantities->empty()) << text;
        EXPECT_EQ(entry.RuneAward, 5);
    }
    EXPECT_EQ((*inbox.entries)[2].CardAwards, std::vector<int32_t>{70});
    // Text that is not an award record fails before the inbox changes.
    EXPECT_THROW(inbox.AddCustomerServiceMessage(kPlayerNow, "h", "b", 0, 0, 0, R"({"CardAwards":"x"})", 0, 0, kPlayerNow),
                 Json::JsonReadError);
    // The count is still the three entries from the loop, so the failed call added nothing.
    EXPECT_EQ(inbox.entries->size(), 3u);
}

TEST(PlayerInboxTest, RepliesReplaceEarlierOnesOfTheSameSource) {
    PlayerInbox inbox;
    inbox.AddRequestJoinClan(HoursAgo(2), "Ann", "p-ann", kPlayerNow);
    inbox.AddRequestJoinClan(HoursAgo(1), "Bob", "p-bob", kPlayerNow);
    // The second request from p-ann removes her first and is appended, so the order becomes Bob,
    // Ann instead of keeping her old place.
    inbox.AddRequestJoinClan(kPlayerNow, "Ann", "p-ann", kPlayerNow);
    ASSERT_EQ(inbox.entries->size(), 2u);
    EXPECT_EQ((*inbox.entries)[0].PlayerPublicProfileID, "p-bob");
    EXPECT_EQ((*inbox.entries)[1].Created, kPlayerNow);

    // Invitations and clan messages match on the clan, not on the sender: Dan's invitation
    // replaces Cat's because both come from c-red, and b2 replaces b1 in the same way.
    inbox.AddClanInvite(kPlayerNow, "Red", "c-red", "Cat", "p-cat", kPlayerNow);
    inbox.AddClanInvite(kPlayerNow, "Red", "c-red", "Dan", "p-dan", kPlayerNow);
    inbox.AddClanMessage(kPlayerNow, "Red", "c-red", "Cat", "p-cat", "h1", "b1", kPlayerNow);
    inbox.AddClanMessage(kPlayerNow, "Red", "c-red", "Dan", "p-dan", "h2", "b2", kPlayerNow);
    EXPECT_EQ(Types(inbox), (std::vector<InboxEntryType>{InboxEntryType::JoinClanRequest, InboxEntryType::JoinClanRequest,
                                                         InboxEntryType::ClanInvite, InboxEntryType::ClanMessage}));
    EXPECT_EQ((*inbox.entries)[2].PlayerName, "Dan");
    EXPECT_EQ((*inbox.entries)[3].UserText, "b2");

    // Direct messages: the two latest of one clan and sender stay beside the new one.
    PlayerInbox direct;
    // Messages 1 to 3 fit. Adding 4 keeps the two latest, 2 and 3, and drops 1. The times are
    // equal, so position in the list decides which is latest.
    for (const char* body : {"1", "2", "3", "4"}) {
        direct.AddClanMessageDirect(kPlayerNow, "Red", "c-red", "Cat", "p-cat", "h", body, kPlayerNow);
    }
    // Dan shares the clan but not the sender, so his message pushes out none of Cat's and the
    // total is four.
    direct.AddClanMessageDirect(kPlayerNow, "Red", "c-red", "Dan", "p-dan", "h", "other", kPlayerNow);
    ASSERT_EQ(direct.entries->size(), 4u);
    EXPECT_EQ((*direct.entries)[0].UserText, "2");
    EXPECT_EQ((*direct.entries)[2].UserText, "4");
}

TEST(PlayerInboxTest, CleanUpExpiresOldEntriesThenTrimsRequestsFromTheFront) {
    PlayerInbox inbox;
    // Ten fresh entries that never expire: an eleventh stays too (the limit is soft).
    for (int i = 0; i < 5; ++i) inbox.AddCustomerServiceMessage(kPlayerNow, "h", "b", 0, 0, 0, "", 0, 0, kPlayerNow);
    for (int i = 0; i < 5; ++i) {
        inbox.AddDailyLoginBonusMessage(Testing::PlayerRules(), kPlayerNow, 0, 0, "", 0, 0, i, kPlayerNow);
    }
    inbox.AddCustomerServiceMessage(kPlayerNow, "h", "b", 0, 0, 0, "", 0, 0, kPlayerNow);
    EXPECT_EQ(inbox.entries->size(), 11u);

    // Old requests go first, then fresh requests and invitations from the front until ten remain.
    PlayerInbox mixed;
    mixed.entries->clear();
    // Writes to the list directly, so no clean-up runs while the mix is built and the expired
    // entries are still there when the real add is made.
    auto add = [&](InboxEntryType type, DateTime created) {
        PlayerInboxEntry entry;
        entry.EntryType = type;
        entry.Created = created;
        mixed.entries->push_back(entry);
    };
    add(InboxEntryType::JoinClanRequest, HoursAgo(24 * 8));   // expired
    add(InboxEntryType::KickNotification, HoursAgo(24 * 8));  // expired
    add(InboxEntryType::PrestigeAward, HoursAgo(24 * 30));    // never expires
    add(InboxEntryType::ClanInvite, kPlayerNow);
    add(InboxEntryType::ClanMessage, kPlayerNow);
    add(InboxEntryType::JoinClanRequest, kPlayerNow);
    // Nine days is older than the eight at which the request and the kick notice expire, yet these
    // stay: the age limit depends on the type.
    for (int i = 0; i < 6; ++i) add(InboxEntryType::CustomerServiceMessage, HoursAgo(24 * 9));
    // 12 entries; adding a join request makes 13: two expire, then one request goes from the front.
    mixed.AddRequestJoinClan(kPlayerNow, "Eve", "p-eve", kPlayerNow);
    // After the expiry 11 entries remain, one over ten. The ClanInvite is the first removable one
    // and goes; the clan message and the newer requests stay.
    std::vector<InboxEntryType> expected = {InboxEntryType::PrestigeAward, InboxEntryType::ClanMessage,
                                            InboxEntryType::JoinClanRequest};
    for (int i = 0; i < 6; ++i) expected.push_back(InboxEntryType::CustomerServiceMessage);
    expected.push_back(InboxEntryType::JoinClanRequest);
    EXPECT_EQ(Types(mixed), expected);
    EXPECT_EQ(mixed.entries->back().PlayerName, "Eve");
}

TEST(PlayerInboxTest, Queries) {
    PlayerInbox inbox;
    inbox.entries->clear();
    auto add = [&](InboxEntryType type, DateTime created) {
        PlayerInboxEntry& entry = inbox.entries->emplace_back();
        entry.EntryType = type;
        entry.Created = created;
    };
    // Half an hour before midnight UTC. It is the calendar day that counts, so this bonus is not
    // today's, while the one at 00:00 below is.
    const DateTime lateYesterday = DateTime::FromParts(2025, 5, 31, 23, 30, 0, 0, DateTimeKind::Utc);
    add(InboxEntryType::DailyLoginBonus, lateYesterday);
    EXPECT_EQ(inbox.GetLoginEntryToday(kPlayerNow), nullptr);
    add(InboxEntryType::DailyLoginBonus, DateTime::FromParts(2025, 6, 1, 0, 0, 0, 0, DateTimeKind::Utc));
    EXPECT_EQ(inbox.GetLoginEntryToday(kPlayerNow), &(*inbox.entries)[1]);

    EXPECT_FALSE(inbox.HasPrestigeEntriesNearDate(kPlayerNow));
    add(InboxEntryType::PrestigeAward, HoursAgo(25));
    EXPECT_FALSE(inbox.HasPrestigeEntriesNearDate(kPlayerNow));
    // With 25 hours too far and 23 near enough, the two entries bracket the edge of the window.
    add(InboxEntryType::PrestigeAward, HoursAgo(23));
    EXPECT_TRUE(inbox.HasPrestigeEntriesNearDate(kPlayerNow));
    // Seen from 48 hours ago, the two awards lie 23 and 25 hours later.
    EXPECT_TRUE(inbox.HasPrestigeEntriesNearDate(HoursAgo(48)));  // created after the date

    add(InboxEntryType::ClanInvite, kPlayerNow);
    inbox.entries->back().ClanID = "c-other";
    add(InboxEntryType::JoinClanRequest, kPlayerNow);
    add(InboxEntryType::ClanMessage, kPlayerNow);
    add(InboxEntryType::ClanMessageDirect, kPlayerNow);
    add(InboxEntryType::KickNotification, kPlayerNow);
    // Nine entries become six: the join request, the clan message and the direct message go. The
    // invitation and the kick notice stay, behind the two bonuses and two awards.
    inbox.ClearInboxWhenLeavingClan();
    EXPECT_EQ(inbox.entries->size(), 6u);
    EXPECT_EQ((*inbox.entries)[4].EntryType, InboxEntryType::ClanInvite);
    EXPECT_EQ((*inbox.entries)[5].EntryType, InboxEntryType::KickNotification);
}

TEST(PlayerInboxTest, RoundTripsAndItsReply) {
    PlayerInbox inbox;
    inbox.AddCustomerServiceMessage(kPlayerNow, "Hello", "World", 1, 2, 3,
                                    R"({"ChestAwards":[11],"ChestAwardTiers":[1],"CardAwards":[],"CardAwardQuantites":[]})",
                                    4, 5, kPlayerNow);
    Testing::ExpectStableText(inbox);
    const std::string text = Json::WriteJson(inbox);
    // An empty list is written as [] and under the entry's own spelling of the key, not that of
    // the award text.
    EXPECT_NE(text.find(R"("CardAwardQuantities":[])"), std::string::npos);
    EXPECT_EQ(Json::ReadJson<PlayerInbox>(text), inbox);

    // The amount and the player are read even though Succeeded is false, and a player record with
    // a single field is enough.
    const auto reply = Json::ReadJson<RemoveInboxMessagePayload>(
        R"({"Player":{"DisplayName":"X"},"GoldAwarded":5,"Succeeded":false,"ErrorMessage":"Gone"})");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->ErrorMessage, "Gone");
    EXPECT_EQ(reply->GoldAwarded, 5);
    ASSERT_TRUE(reply->Player);
    EXPECT_EQ(reply->Player->DisplayName, "X");
}

}  // namespace
}  // namespace Quarrystone::Drovn::SharedDataDefinitions
