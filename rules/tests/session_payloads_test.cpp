/*
 * Checks the replies a session receives: that their JSON reads into records and is written back
 * unchanged, that each record draws the right decision from its fields, and that log text hides
 * secrets. Round trips compare whole strings, so key order, nulls and number forms count as much
 * as values. Decisions are run as tables over records built by hand or read from JSON. Masking is
 * tried both on a full login reply and on bare JSON strings.
 */
#include "rules/session_payloads.h"

#include <gtest/gtest.h>

#include "rules/player.h"
#include "rules/record_log.h"
#include "rules/tests/support/login_reply.h"
#include "rules/tests/support/round_trip.h"

namespace Quarrystone::Drovn::SharedDataDefinitions {
namespace {

using Testing::kLoginReply;
using Testing::RoundTrip;

TEST(LoginReplyTest, TheWholePlayerRecordRoundTrips) {
    // The text must come back whole, but this alone would not notice a key stored in the wrong
    // member and written from there again. A sample of members is therefore read below as well.
    EXPECT_EQ(RoundTrip<LoginPayload>(kLoginReply), kLoginReply);

    const std::optional<LoginPayload> login = Json::ReadJson<LoginPayload>(kLoginReply);
    ASSERT_TRUE(login && login->Player);
    const Player& player = *login->Player;
    EXPECT_EQ(player.DisplayName, "Commander");
    EXPECT_EQ(player.CurrentKingdom, KingdomId::Egypt);
    EXPECT_EQ(player.PlayerProgress->CurrentChests->size(), 4u);
    // An empty chest slot stays in the list as an entry without a value, so the chests after it
    // keep their places.
    EXPECT_FALSE((*player.PlayerProgress->CurrentChests)[1].has_value());
    // All seven fraction digits have to survive; cutting the time to milliseconds would lose the
    // last four.
    EXPECT_EQ(player.Stats->LastLogin.FractionTicks(), 1234567);
    EXPECT_EQ(player.Info->AttributionData->TrackerToken, "abc123");
    EXPECT_EQ(player.Inbox->entries->front().CardAwardQuantities, std::vector<int32_t>{2});
    EXPECT_EQ(player.Season->Runes->front().RuneId, 2);
    EXPECT_EQ(player.PendingDraftRewards->front().CardRewardChoices->size(), 2u);
    EXPECT_EQ(player.ToString(), Json::WriteJson(player));
    EXPECT_EQ(Json::ReadJson<Player>(player.ToString()), player);

    EXPECT_EQ(login->Outcome(), LoginOutcome::LoggedIn);
    EXPECT_TRUE(login->HasBattleToRejoin());
    EXPECT_EQ(login->playerClan->MemberCount(), 1);
}

TEST(LoginReplyTest, LogTextMasksEverySecretAndKeepsTheRest) {
    const std::optional<LoginPayload> login = Json::ReadJson<LoginPayload>(kLoginReply);
    ASSERT_TRUE(login);
    const std::string text = RecordLogText(*login);
    // The values are searched for in the whole text and not under their keys, so one repeated
    // elsewhere in the record would be caught too.
    for (std::string_view secret : {"s3ss10n-7f1e2d3c4b5a69788796a5b4c3d2e1f0", "relay-0a1b2c3d4e5f", "fcm:APA91b"}) {
        EXPECT_EQ(text.find(secret), std::string::npos) << secret;
    }
    EXPECT_NE(text.find(R"("sessionToken":"[redacted]")"), std::string::npos);
    EXPECT_NE(text.find(R"("activeBattleToken":"[redacted]")"), std::string::npos);
    EXPECT_NE(text.find(R"("GcmRegistrationID":"[redacted]")"), std::string::npos);
    EXPECT_NE(text.find(R"("iOSPushToken":null)"), std::string::npos);  // nothing to hide
    // Everything else reads back as it was.
    const std::optional<LoginPayload> shown = Json::ReadJson<LoginPayload>(text);
    ASSERT_TRUE(shown && shown->Player);
    EXPECT_EQ(shown->Player->PlayerProgress, login->Player->PlayerProgress);
    EXPECT_EQ(shown->playerClan, login->playerClan);
    EXPECT_EQ(shown->LoginResult, "Success");
}

// A value is masked when its key is secret, whatever the letter case, and a number or a whole
// object is replaced by one string. Null stays null, so a log still shows that nothing was set.
TEST(RecordLogTextTest, MasksSecretValuesOfAnyKindAtAnyDepthInOnePass) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {R"({"sessionToken":"a\"b\\","x":1})", R"({"sessionToken":"[redacted]","x":1})"},
        {R"({"a":{"battleToken":"t","b":["sessionToken",{"SESSIONTOKEN":"u"}]}})",
         R"({"a":{"battleToken":"[redacted]","b":["sessionToken",{"SESSIONTOKEN":"[redacted]"}]}})"},
        {R"({"chatGUID":{"k":[1,{"z":"}"}]},"n":null})", R"({"chatGUID":"[redacted]","n":null})"},
        {R"({"passcode":1234,"loginKey":null})", R"({"passcode":"[redacted]","loginKey":null})"},
        {R"({"note":"sessionToken:\"x\""})", R"({"note":"sessionToken:\"x\""})"},
        {R"([])", R"([])"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(RedactSecrets(in), out) << in;
    EXPECT_TRUE(IsSecretKey("currentBattleToken"));
    EXPECT_FALSE(IsSecretKey("PlayerIDHash"));
}

TEST(SessionPayloadsTest, LoginOutcomes) {
    // Ban days matter only with the result Banned, where -1 means for good and 3 means for a time.
    // A result text that is not known counts as logged in, and so does an absent one.
    const std::tuple<const char*, int32_t, LoginOutcome> cases[] = {
        {"AlreadyLoggedIn", 0, LoginOutcome::AlreadyLoggedIn},
        {"Banned", -1, LoginOutcome::BannedPermanently},
        {"Banned", 3, LoginOutcome::BannedTemporarily},
        {"Whatever", 0, LoginOutcome::LoggedIn},
    };
    for (const auto& [result, days, outcome] : cases) {
        LoginPayload login;
        login.LoginResult = result;
        login.banDays = days;
        EXPECT_EQ(login.Outcome(), outcome) << result << days;
    }
    LoginPayload empty;
    EXPECT_EQ(empty.Outcome(), LoginOutcome::LoggedIn);
    EXPECT_FALSE(empty.HasBattleToRejoin());
    // An empty token means the same as an absent one: there is no battle to go back to.
    empty.activeBattleToken = "";
    EXPECT_FALSE(empty.HasBattleToRejoin());
}

TEST(SessionPayloadsTest, PingFollowUpsInSendingOrderAndNoneInBattle) {
    const auto ping = Json::ReadJson<ServerPingPayload>(
        R"({"ServerDateTime":"2025-06-01T12:00:00Z","CheckStoreContent":true,"CheckFreeChests":true,"CheckChampionChests":true,)"
        R"("CheckActionQueue":true,"CheckChallenges":true,"CheckChallengeRules":true})");
    ASSERT_TRUE(ping);
    // The order is fixed by FollowUps and not by the reply: free chests come before the store
    // although the store flag stands first, and the challenge rules come before the challenges.
    EXPECT_EQ(ping->FollowUps(false),
              (std::vector<PingFollowUp>{PingFollowUp::FreeChests, PingFollowUp::ChampionChests, PingFollowUp::StoreContents,
                                         PingFollowUp::ActionQueue, PingFollowUp::ChallengeRules, PingFollowUp::Challenges}));
    // During a battle the list is empty even with all six flags set.
    EXPECT_TRUE(ping->FollowUps(true).empty());
    ServerPingPayload some;
    some.CheckChallenges = true;
    some.CheckFreeChests = true;
    EXPECT_EQ(some.FollowUps(false), (std::vector<PingFollowUp>{PingFollowUp::FreeChests, PingFollowUp::Challenges}));
}

TEST(SessionPayloadsTest, VersionCheckVerdicts) {
    struct Case {
        int32_t status;
        const char* canUpdateTo;
        std::optional<std::string_view> declined;
        VersionCheckAction action;
    };
    // Declining silences one version only: after turning down 1.15.90 the player is still offered
    // 1.16.0, and only a refusal of 1.16.0 itself is accepted. Statuses 7 and -1 stand for numbers
    // outside the known range.
    const Case cases[] = {
        {0, nullptr, std::nullopt, VersionCheckAction::Accept},
        {1, "1.16.0", std::nullopt, VersionCheckAction::OfferUpdate},
        {1, "1.16.0", "1.15.90", VersionCheckAction::OfferUpdate},
        {1, "1.16.0", "1.16.0", VersionCheckAction::Accept},
        {2, nullptr, std::nullopt, VersionCheckAction::RequireUpdate},
        {3, nullptr, std::nullopt, VersionCheckAction::UseOtherApiBase},
        {4, nullptr, std::nullopt, VersionCheckAction::RequireUpdate},
        {5, nullptr, std::nullopt, VersionCheckAction::ShowServerError},
        {6, nullptr, std::nullopt, VersionCheckAction::ShowServerError},
        {7, nullptr, std::nullopt, VersionCheckAction::UnknownStatus},
        {-1, nullptr, std::nullopt, VersionCheckAction::UnknownStatus},
    };
    for (const Case& c : cases) {
        VersionCheckPayload reply;
        // The cast lets a number without an enumerator through, which the unknown cases need.
        reply.status = static_cast<VersionCeckStatus>(c.status);
        if (c.canUpdateTo) reply.versionCanUpdateTo = c.canUpdateTo;
        EXPECT_EQ(reply.Action(c.declined), c.action) << c.status;
        // Both sides are truth values: the text must be empty for each known status, the server
        // errors included, and filled for an unknown one.
        EXPECT_EQ(reply.ErrorText().empty(), c.action != VersionCheckAction::UnknownStatus) << c.status;
    }
    VersionCheckPayload unknown;
    unknown.status = static_cast<VersionCeckStatus>(7);
    EXPECT_EQ(unknown.ErrorText(), "Unknown version check status 7");

    // The status reads from its value or its name; the URL stays text.
    const auto ahead = Json::ReadJson<VersionCheckPayload>(
        R"({"status":"VERSION_AHEAD","updateURL":"http://elsewhere.example/api/","versionCanUpdateTo":null})");
    ASSERT_TRUE(ahead);
    EXPECT_EQ(ahead->status, VersionCeckStatus::VERSION_AHEAD);
    EXPECT_EQ(ahead->updateURL, "http://elsewhere.example/api/");
    // A status read by name is written back as its number, so this reply does not return to its
    // first text.
    EXPECT_EQ(Json::WriteJson(*ahead), R"({"status":3,"updateURL":"http://elsewhere.example/api/","versionCanUpdateTo":null})");
}

TEST(SessionPayloadsTest, SmallDecisions) {
    ProcessActionQueuePayload queue;
    EXPECT_FALSE(queue.HasDonationRewards());
    // The second number of an action decides: 10 and 5 in first place do not count as rewards,
    // while a single action with 3 in second place is enough.
    queue.ProcessedActions = std::vector<ProcessedAction>{{10, 0, "a"}, {5, 0, "b"}};
    EXPECT_FALSE(queue.HasDonationRewards());
    queue.ProcessedActions->push_back({0, 3, "c"});
    EXPECT_TRUE(queue.HasDonationRewards());

    AssociateSocialIDPayload social;
    // From 10 on the flag is set and the number starts again from zero, so 12 gives 2 and 10 gives
    // 0. Below that the tier is shown as it is.
    const std::pair<int32_t, ShownTier> tiers[] = {{12, {true, 2}}, {9, {false, 9}}, {10, {true, 0}}, {1, {false, 1}}};
    for (const auto& [tier, shown] : tiers) {
        social.OtherPlayerTier = tier;
        EXPECT_EQ(social.OtherPlayerShownTier(), shown) << tier;
    }
}

TEST(SessionPayloadsTest, RoundTrips) {
    const std::string chest = R"({"Rarity":11,"Tier":2,"IsUnlocking":false,"OpenTargetTime":"0001-01-01T00:00:00"})";
    const std::string rewards = R"({"Player":null,"GoldAwarded":5,"GemsAwarded":0,"DustAwarded":0,"RunesAwarded":0,)"
                                R"("ChestPayloads":null,"CardPayloads":null,"AchievementPayloads":null})";
    // Texts and checks are matched by position, so a text added in the middle moves the index of
    // each one after it. The absent Player is written as null and not dropped, and the last text
    // keeps its short fraction .5 without added zeros.
    const std::string texts[] = {
        R"({"Player":null,"ProcessedActions":[{"donationGoldReward":10,"donationXPReward":2,"donationRequestID":"r"}]})",
        R"({"Player":null,"Chest":)" + chest + R"(,"VictoryPoints":10,"TierChanged":true,"GoldAward":10,"achievementPayloads":[],)"
            R"("DestructionPoints":3,"RunePoints":2,"ChallengeRewards":)" + rewards + R"(,"ChallengeCompleted":false,"PlayerWon":true})",
        R"({"Player":null,"Succeeded":false,"errorCode":"NameTaken"})",
        R"({"Player":null,"NewTutorialAvailable":true})",
        R"({"Player":null,"Succeeded":true,"GemsAmount":60})",
        R"({"Player":null,"ReturnCode":"AlreadyAssociated","OtherPlayerName":"Other","OtherPlayerLevel":7,"OtherPlayerTier":12})",
        R"({"UseChinaRoute":false})",
        R"({"Player":null,"Succeeded":true,"runePointsSpent":20})",
        R"({"Player":null,"Succeeded":true,"gemsSpent":7})",
        R"({"friendsInfo":[{"socialID":"f1","source":2}]})",
        R"({"socialInfo":[{"socialID":"f1","source":0,"gameName":"G","publicProfileId":"p"}]})",
        R"({"Type":"Gold","Diffs":{"before":"1","after":"2"}})",
        R"({"ServerDateTime":"2025-06-01T12:00:00.5Z","CheckStoreContent":false,"CheckFreeChests":true,"CheckChampionChests":false,)"
            R"("CheckActionQueue":false,"CheckChallenges":false,"CheckChallengeRules":false})",
    };
    EXPECT_EQ(RoundTrip<ProcessActionQueuePayload>(texts[0]), texts[0]);
    // This one also covers nesting, with a chest and a rewards record inside the payload.
    EXPECT_EQ(RoundTrip<PlayerBattleRewardPayload>(texts[1]), texts[1]);
    EXPECT_EQ(RoundTrip<SetNamePayload>(texts[2]), texts[2]);
    EXPECT_EQ(RoundTrip<TutorialUpdatePayload>(texts[3]), texts[3]);
    EXPECT_EQ(RoundTrip<TutorialGemsPayload>(texts[4]), texts[4]);
    EXPECT_EQ(RoundTrip<AssociateSocialIDPayload>(texts[5]), texts[5]);
    EXPECT_EQ(RoundTrip<UseChinaRoutePayload>(texts[6]), texts[6]);
    EXPECT_EQ(RoundTrip<UpgradeRunePayload>(texts[7]), texts[7]);
    EXPECT_EQ(RoundTrip<BoostRuneCooldownPayload>(texts[8]), texts[8]);
    EXPECT_EQ(RoundTrip<FriendInfoRequestData>(texts[9]), texts[9]);
    EXPECT_EQ(RoundTrip<DrovnSocialDataPayload>(texts[10]), texts[10]);
    EXPECT_EQ(RoundTrip<ResourceDeltas>(texts[11]), texts[11]);
    EXPECT_EQ(RoundTrip<ServerPingPayload>(texts[12]), texts[12]);
}

}  // namespace
}  // namespace Quarrystone::Drovn::SharedDataDefinitions
