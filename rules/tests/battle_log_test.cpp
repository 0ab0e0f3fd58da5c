/*
 * Checks how battle logs travel between JSON text and records, and which logs the reader turns
 * away. RelayLogText builds one complete log from the two shared profiles, the round-trip test
 * expects the writer to give back exactly that text, and Broken makes single edits to it for the
 * rejection cases. Json::ReadJson checks types, while ReadBattleLog also applies rules about
 * turns, players and the header. The last two tests cover the replay display and battle token
 * payloads, which do not use the log text.
 */
#include "rules/battle_log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace Quarrystone::Drovn::SharedDataDefinitions {
namespace {

using ::testing::HasSubstr;

// Two profiles in the server's form: every key, in declared order.
const std::string kRedProfile =
    R"({"PlayerProfileID":"6f1c2a9e-0b7d-4c3e-9a55-2d8e1f0b7c41","DisplayName":"Anna","CurrentKingdom":3,)"
    R"("CurrentDeck":1,"Level":7,"Tier":4,"VictoryPoints":1520,)"
    R"("ActiveDeck":{"SpellCards":[{"CardId":101,"Level":3},{"CardId":102,"Level":0}],)"
    R"("TroopCards":[{"CardId":1,"Level":5}],"RuneId":2,"RuneLevel":1,"TroopsBoosted":false,"SpellsBoosted":true},)"
    R"("Wins":40,"Draws":2,"Losses":30,"WeeklyWins":5,"AlltimeBattles":80,"CardsFound":33,)"
    R"("HighestVictoryPoints":1600,"PlayerIDHash":"#6F1C2A9E","ClanID":"c-17","ClanName":"Wolves",)"
    R"("ClanIcon":4,"ClanBackground":2,"ClanBorder":1,"Donations":120,"TotalRuneContribution":50,)"
    R"("WeeklyDonations":12,"BestSeasonRank":9,"LastSeasonRank":15,"PrestigePoints":0,"BestTier":5,)"
    R"("LastClientVersion":"1.15.76","ProfileCreationTimestamp":"2023-01-02T03:04:05Z",)"
    R"("LastLogin":"2024-05-06T07:08:09.5Z","NextWeeklyStatReset":"2024-05-13T00:00:00Z",)"
    R"("NextClanChestReset":"2024-05-10T00:00:00Z","ClanJoinDate":"2023-06-07T08:09:10Z","CountryCode":"PL",)"
    R"("WeeklyLog":{"LastLog":"2024-05-06T00:00:00Z","Donations":[1,2,3,4,5,6,7],)"
    R"("ClanChestContributions":[0,0,0,0,0,0,0],"RuneDonations":[0,0,0,0,0,0,1],"Battles":[5,4,3,2,1,0,9]}})";
// The bare counterpart of kRedProfile: strings and nested records are null and counts are zero.
// Its dates carry no Z, unlike those above, and have to be written back that way, so the
// difference must survive a read and a write.
const std::string kBlueProfile =
    R"({"PlayerProfileID":"b0a1","DisplayName":"NewPlayer","CurrentKingdom":0,"CurrentDeck":0,"Level":0,)"
    R"("Tier":0,"VictoryPoints":0,"ActiveDeck":null,"Wins":0,"Draws":0,"Losses":0,"WeeklyWins":0,)"
    R"("AlltimeBattles":0,"CardsFound":0,"HighestVictoryPoints":0,"PlayerIDHash":null,"ClanID":null,)"
    R"("ClanName":null,"ClanIcon":0,"ClanBackground":0,"ClanBorder":0,"Donations":0,"TotalRuneContribution":0,)"
    R"("WeeklyDonations":0,"BestSeasonRank":0,"LastSeasonRank":0,"PrestigePoints":0,"BestTier":0,)"
    R"("LastClientVersion":null,"ProfileCreationTimestamp":"0001-01-01T00:00:00","LastLogin":"0001-01-01T00:00:00",)"
    R"("NextWeeklyStatReset":"0001-01-01T00:00:00","NextClanChestReset":"0001-01-01T00:00:00",)"
    R"("ClanJoinDate":"0001-01-01T00:00:00","CountryCode":null,"WeeklyLog":null})";

// A finished relay battle in which only turns 5 and 9 had actions.
std::string RelayLogText() {
    // The text has to match the writer's output byte for byte, so it has no spaces and keeps the
    // writer's key order. Two numbers test the width of their types: gameSeed is the largest
    // uint32_t, and lastSimulationFrame does not fit in 32 bits. Broken searches for fragments of
    // this text, so changing a turn number, action or player here also means changing the cases
    // that look for it.
    return R"({"logVersion":1,"header":{"headerVersion":0,"matchTime":"2024-05-06T20:15:30.25Z",)"
           R"("matchBracket":"friendly","matchGUID":"0d3c6e1a-7b2f-4f7d-8c1e-5a9b3d2e4f60","boostedCard":104,)"
           R"("players":[)" + kRedProfile + "," + kBlueProfile + R"(],"completionReason":0,"winningPlayer":2,)"
           R"("playerDestructionPoints":[1,3],"playerUsedRune":[true,false],"playerVictoryPointDelta":[-28,31]},)"
           R"("rulesetId":"battle-2024.05.1","gameSeed":4294967295,"lockstepFrameActions":[)"
           R"({"lockstepFrameNumber":5,"frameActions":[{"playerId":0,"actionPositionX":-12500,)"
           R"("actionPositionY":40000,"targetSimulationFrame":44,"actionId":2,"actionType":0,"actionNumber":101},)"
           R"({"playerId":1,"actionPositionX":0,"actionPositionY":0,"targetSimulationFrame":45,"actionId":3,)"
           R"("actionType":2,"actionNumber":0}]},)"
           R"({"lockstepFrameNumber":9,"frameActions":[{"playerId":1,"actionPositionX":0,"actionPositionY":0,)"
           R"("targetSimulationFrame":77,"actionId":5,"actionType":4,"actionNumber":0}]}],)"
           R"("lastSimulationFrame":9000000000,)"
           R"("playerConnectionEvents":[{"lockstepFrameNumber":6,"playerIndex":1,"disconnect":true},)"
           R"({"lockstepFrameNumber":8,"playerIndex":1,"disconnect":false}],)"
           R"("playerEmoteEvents":[{"lockstepFrameNumber":7,"playerIndex":0,"emoteIndex":3}]})";
}

TEST(BattleLogTest, NewRecordsWriteTheirVersionsAndEmptyMembers) {
    // A default record already carries logVersion 1, whereas lists and nested records that were
    // not set are written as null, not as [] or {}.
    EXPECT_EQ(BattleLog().ToString(),
              R"({"logVersion":1,"header":null,"rulesetId":null,"gameSeed":0,"lockstepFrameActions":null,)"
              R"("lastSimulationFrame":0,"playerConnectionEvents":null,"playerEmoteEvents":null})");
    EXPECT_EQ(BattleHeader().ToString(),
              R"({"headerVersion":0,"matchTime":"0001-01-01T00:00:00","matchBracket":null,"matchGUID":null,)"
              R"("boostedCard":0,"players":null,"completionReason":0,"winningPlayer":0,)"
              R"("playerDestructionPoints":null,"playerUsedRune":null,"playerVictoryPointDelta":null})");
}

TEST(BattleLogTest, AServerLogReadsAndWritesBackToTheSameText) {
    const std::string text = RelayLogText();
    const std::optional<BattleLog> log = ReadBattleLog(text);
    ASSERT_TRUE(log.has_value());
    EXPECT_EQ(log->ToString(), text);

    ASSERT_TRUE(log->header.has_value());
    // winningPlayer is not a player index: the 2 in the text stands for Player1.
    EXPECT_EQ(log->header->winningPlayer, WinningPlayer::Player1);
    EXPECT_EQ(log->header->players->at(0).DisplayName, "Anna");
    EXPECT_EQ(log->header->players->at(0).ActiveDeck->SpellCards->at(1).CardId, 102);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(log->header->playerUsedRune, (std::vector<bool>{true, false}));
    EXPECT_EQ(log->gameSeed, 4294967295u);
    EXPECT_EQ(log->lastSimulationFrame, 9'000'000'000);
    ASSERT_EQ(log->lockstepFrameActions->size(), 2u);
    EXPECT_EQ(log->lockstepFrameActions->at(0).lockstepFrameNumber, 5);
    EXPECT_EQ(log->lockstepFrameActions->at(1).frameActions->at(0).actionType, ActionType::Surrender);
}

TEST(BattleLogTest, ALogBuiltInCodeReadsBackToAnEqualRecord) {
    BattleLog log;
    log.rulesetId = "r7";
    log.gameSeed = 2147483648u;
    log.lastSimulationFrame = 1234;
    log.header.emplace();
    log.header->matchBracket = "trainer";
    log.header->matchGUID = "";
    log.header->players = std::vector<PlayerProfile>(2);
    log.header->players->at(1).DisplayName = "Bot";
    log.header->players->at(1).WeeklyLog = SevenDayLog::Empty();
    log.header->completionReason = BattleCompletedReason::BadState;
    log.lockstepFrameActions.emplace();
    // The turns rise but leave gaps, which the reader accepts because it asks for ascending order,
    // not consecutive numbers. Turn 3 gives player 1, target frame 3 * 8 + 2 = 26, action id 5 and
    // action number 103.
    for (int32_t turn : {0, 3, 4}) {
        GameAction action;
        action.playerId = turn % 2;
        // int64_t{1} widens the value before the shift, since shifting a 32-bit int by 40 is
        // undefined. Both positions are far outside 32 bits, so a reader that narrowed them would
        // break the equality check.
        action.actionPositionX = -(int64_t{1} << 40);
        action.actionPositionY = int64_t{1} << 50;
        action.targetSimulationFrame = turn * 8 + 2;
        action.actionId = turn + 2;
        action.actionType = ActionType::PlayCard;
        action.actionNumber = 100 + turn;
        log.lockstepFrameActions->push_back({turn, std::vector<GameAction>{action}});
    }
    // An empty action list is valid for a turn, whereas a null one is refused, as the malformed
    // cases show.
    log.lockstepFrameActions->push_back({5, std::vector<GameAction>{}});

    const std::string text = log.ToString();
    const auto back = ReadBattleLog(text);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, log);
    EXPECT_EQ(back->ToString(), text);
}

TEST(BattleLogTest, SeedsCoverTheWholeUnsignedRange) {
    for (uint32_t seed : {0u, 1u, 2147483647u, 2147483648u, 3000000000u, 4294967295u}) {
        BattleLog log;
        log.gameSeed = seed;
        const std::string text = log.ToString();
        // The trailing comma ends the number, so seed 1 cannot match the start of a longer one.
        EXPECT_THAT(text, HasSubstr("\"gameSeed\":" + std::to_string(seed) + ","));
        // ReadBattleLog would refuse this log for its null header, so the plain reader is used.
        EXPECT_EQ(Json::ReadJson<BattleLog>(text)->gameSeed, seed);
    }
    // One below the range, one above it, a fraction, and a number in quotes: none may be wrapped,
    // rounded or converted.
    for (const char* seed : {"-1", "4294967296", "1.5", "\"7\""}) {
        SCOPED_TRACE(seed);
        try {
            Json::ReadJson<BattleLog>(std::string(R"({"gameSeed":)") + seed + "}");
            ADD_FAILURE() << "read did not fail";
        } catch (const Json::JsonReadError& error) {
            EXPECT_EQ(error.Path(), "BattleLog.gameSeed");
        }
    }
}

// Having no log is an answer, not an error: the optional is empty and nothing is thrown. Text that
// breaks off partway throws instead.
TEST(BattleLogTest, EmptyTextAndNullGiveNoLog) {
    EXPECT_FALSE(ReadBattleLog("").has_value());
    EXPECT_FALSE(ReadBattleLog("null").has_value());
}

TEST(BattleLogTest, AbsentEventListsAndNoActionsAtAllAreAccepted) {
    // A header with two players is enough for ReadBattleLog. The version is absent too and keeps
    // its default of 1.
    std::string text = R"({"header":{"players":[)" + kRedProfile + "," + kBlueProfile + "]}}";
    const auto log = ReadBattleLog(text);
    ASSERT_TRUE(log.has_value());
    EXPECT_EQ(log->logVersion, 1);
    EXPECT_FALSE(log->lockstepFrameActions.has_value());
    EXPECT_FALSE(log->playerConnectionEvents.has_value());
    EXPECT_FALSE(log->playerEmoteEvents.has_value());
}

// Replaces the first occurrence of `from` in the relay log with `to`.
std::string Broken(const std::string& from, const std::string& to) {
    std::string text = RelayLogText();
    // Only the first match is replaced, so a pattern needs enough text to single out the place it
    // means.
    const size_t at = text.find(from);
    // A pattern that no longer occurs fails here, rather than handing an unbroken log to the
    // caller unnoticed. ASSERT_NE cannot be used because it needs a function returning void, and
    // this one returns a string.
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

TEST(BattleLogTest, AMalformedLogIsRejectedNamingWhatIsWrong) {
    struct Case {
        const char* name;
        std::string text;
        std::string path;
        std::string detail;
    };
    const std::string relay = RelayLogText();
    // Apart from the truncated text, each edit breaks one rule and leaves the rest readable. Where
    // a list or object is replaced, its old content moves under a spare key, "x" or "h", so the
    // JSON stays well formed and the error comes from the check under test. The turn cases rewrite
    // turn 9, which follows turn 5: 5 is a repeat and 4 is out of order. The "no such player"
    // pattern runs as far as target frame 77 because an earlier action of player 1 begins with the
    // same text.
    const Case cases[] = {
        {"truncated", relay.substr(0, relay.size() / 2), "BattleLog", ""},
        {"seed as text", Broken(R"("gameSeed":4294967295)", R"("gameSeed":"4294967295")"), "BattleLog.gameSeed",
         "a string"},
        {"turns as text", Broken(R"("lockstepFrameActions":[)", R"("lockstepFrameActions":"none","x":[)"),
         "BattleLog.lockstepFrameActions", "expected an array"},
        {"position as text", Broken(R"("actionPositionX":-12500)", R"("actionPositionX":"-12500")"),
         "BattleLog.lockstepFrameActions[0].frameActions[0].actionPositionX", "a string"},
        {"position with a fraction", Broken(R"("actionPositionX":-12500)", R"("actionPositionX":-12.5)"),
         "BattleLog.lockstepFrameActions[0].frameActions[0].actionPositionX", "integer"},
        {"turn listed twice", Broken(R"("lockstepFrameNumber":9)", R"("lockstepFrameNumber":5)"),
         "BattleLog.lockstepFrameActions[1].lockstepFrameNumber", "turn 5 is listed twice"},
        {"turns out of order", Broken(R"("lockstepFrameNumber":9)", R"("lockstepFrameNumber":4)"),
         "BattleLog.lockstepFrameActions[1].lockstepFrameNumber", "turn 4 comes after turn 5"},
        {"negative turn", Broken(R"("lockstepFrameNumber":5)", R"("lockstepFrameNumber":-1)"),
         "BattleLog.lockstepFrameActions[0].lockstepFrameNumber", "negative"},
        {"unknown action type", Broken(R"("actionType":2)", R"("actionType":9)"),
         "BattleLog.lockstepFrameActions[0].frameActions[1].actionType", "9 is not a member of ActionType"},
        {"unknown action type name", Broken(R"("actionType":2)", R"("actionType":"Cheat")"),
         "BattleLog.lockstepFrameActions[0].frameActions[1].actionType", "Cheat"},
        {"no such player", Broken(R"({"playerId":1,"actionPositionX":0,"actionPositionY":0,"targetSimulationFrame":77)",
                                  R"({"playerId":2,"actionPositionX":0,"actionPositionY":0,"targetSimulationFrame":77)"),
         "BattleLog.lockstepFrameActions[1].frameActions[0].playerId", "2 is not a player index"},
        {"turn without an action list", Broken(R"("lockstepFrameNumber":9,"frameActions":[)",
                                               R"("lockstepFrameNumber":9,"frameActions":null,"x":[)"),
         "BattleLog.lockstepFrameActions[1].frameActions", "null"},
        {"no header", Broken(R"("header":{)", R"("header":null,"h":{)"), "BattleLog.header", "header"},
        {"one player", Broken("," + kBlueProfile + "]", "]"), "BattleLog.header.players", "got 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            ReadBattleLog(c.text);
            ADD_FAILURE() << "read did not fail";
        } catch (const Json::JsonReadError& error) {
            EXPECT_EQ(error.Path(), c.path) << error.what();
            EXPECT_THAT(error.Detail(), HasSubstr(c.detail));
        }
    }
}

TEST(BattleLogTest, EventsInAnyOrderDoNotStopAReplay) {
    // Connection events now run 6, 2. The ascending rule holds for lockstepFrameActions, not for
    // this event list.
    const std::string text = Broken(R"({"lockstepFrameNumber":8,"playerIndex":1)", R"({"lockstepFrameNumber":2,"playerIndex":1)");
    EXPECT_NO_THROW(ReadBattleLog(text));
}

TEST(BattleLogTest, TheCheckersReadingAcceptsAnyTurnNumbersButKeepsTheOtherChecks) {
    for (const char* turn : {R"("lockstepFrameNumber":5)", R"("lockstepFrameNumber":-1)"}) {
        // The action turns become 5, 5 and then 5, -1; the default order refuses both, and
        // AsListed takes both.
        const std::string repeated = Broken(R"("lockstepFrameNumber":9)", turn);
        SCOPED_TRACE(turn);
        EXPECT_THROW(ReadBattleLog(repeated), Json::JsonReadError);
        EXPECT_NO_THROW(ReadBattleLog(repeated, BattleLogTurnOrder::AsListed));
    }
    const std::string stranger = Broken(R"("lockstepFrameNumber":9)", R"("lockstepFrameNumber":0)");
    // This pattern first matches the second action of turn 5, so player 7 appears there. AsListed
    // relaxes the turn numbers, but a player index outside the match is still an error.
    const std::string seven = Broken(R"({"playerId":1,"actionPositionX":0)", R"({"playerId":7,"actionPositionX":0)");
    EXPECT_NO_THROW(ReadBattleLog(stranger, BattleLogTurnOrder::AsListed));
    EXPECT_THROW(ReadBattleLog(seven, BattleLogTurnOrder::AsListed), Json::JsonReadError);
}

TEST(ReplayDisplayPayloadTest, WritesItsKeysInOrder) {
    ReplayDisplayPayload payload;
    payload.ShareMessage = "Look at \"this\"";
    payload.P1DisplayName = "Anna";
    payload.P2DisplayName = "Bo";
    payload.P2ClanName = "Wolves";
    payload.P2ClanIcon = 7;
    const std::string text = Json::WriteJson(payload);
    EXPECT_EQ(text,
              R"({"ShareMessage":"Look at \"this\"","P1DisplayName":"Anna","P1ClanName":null,"P2DisplayName":"Bo",)"
              R"("P2ClanName":"Wolves","P1ClanBackground":0,"P1ClanBorder":0,"P1ClanIcon":0,"P2ClanBackground":0,)"
              R"("P2ClanBorder":0,"P2ClanIcon":7})");
    EXPECT_EQ(Json::ReadJson<ReplayDisplayPayload>(text), payload);
}

TEST(BattleTokenPayloadTest, ReadsTheJoinReplyAndMakesTheRejoinReply) {
    const auto reply = Json::ReadJson<BattleTokenPayload>(
        R"({"battleToken":"10.0.0.1:14000:abc","increaseRangeRequestInterval":15,"isCancelable":true})");
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(reply->battleToken, "10.0.0.1:14000:abc");
    EXPECT_EQ(reply->increaseRangeRequestInterval, 15);
    EXPECT_TRUE(reply->isCancelable);

    // ForRejoin takes just the token and fills in the rest: an interval of 60 and not cancelable.
    const BattleTokenPayload rejoin = BattleTokenPayload::ForRejoin("relay:1:xyz");
    EXPECT_EQ(Json::WriteJson(rejoin),
              R"({"battleToken":"relay:1:xyz","increaseRangeRequestInterval":60,"isCancelable":false})");
}

}  // namespace
}  // namespace Quarrystone::Drovn::SharedDataDefinitions

