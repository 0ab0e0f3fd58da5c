/*
 * Tests the parts that turn a recorded battle log back into a running replay. ReplayTurnFeed lays
 * the logged actions out as one command per turn, and ReplayPlayback hands out connection and
 * emote events and tells when the last recorded frame is passed. The remaining tests cover the
 * hash log's file name and text and the folding of the match identity into a hash. LogWithTurns
 * and Layout reduce the feed tests to lists of small numbers.
 */
#include "battle/coordinators/replay_turns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lockstep/math/fnv_incremental_hash.h"

using namespace Quarrystone::Drovn::Game;
using namespace Quarrystone::Drovn::SharedDataDefinitions;
using Quarrystone::Lockstep::Math::FNVIncrementalHash;

namespace {

// Numbers the entries 1, 2, 3 in list order, whatever their turns, so a layout shows which entry
// ended up where.
BattleLog LogWithTurns(std::initializer_list<int32_t> turns) {
    BattleLog log;
    // Makes the list exist even when no turns are given, which differs from a log that has no list
    // at all.
    log.lockstepFrameActions.emplace();
    int32_t card = 1;
    for (int32_t turn : turns) {
        LockstepFrameActions entry;
        entry.lockstepFrameNumber = turn;
        GameAction action;
        action.actionNumber = card++;
        entry.frameActions = std::vector<GameAction>{action};
        log.lockstepFrameActions->push_back(entry);
    }
    return log;
}

// The card of each turn's single action, 0 for an empty turn, until the feed runs dry.
std::vector<int32_t> Layout(const BattleLog& log) {
    ReplayTurnFeed feed(log);
    std::vector<int32_t> cards;
    while (!feed.Done()) {
        const auto command = feed.Next();
        // 0 can mark an empty turn because the numbering starts at 1.
        cards.push_back(command->gameActions.empty() ? 0 : command->gameActions[0].actionNumber);
    }
    return cards;
}

}  // namespace

TEST(ReplayTurnFeed, PlacesEntriesByTurnAndPushesRepeatsToTheNextFreeTurn) {
    struct Case {
        std::initializer_list<int32_t> turns;
        std::vector<int32_t> layout;
    };
    // In {5, 1} the first entry takes turn 5; the second asks for turn 1, already behind it, and
    // goes to turn 6. In {-4, 0} the negative turn lands on 0 and pushes the next entry to 1.
    const Case cases[] = {
        {{0, 3, 3}, {1, 0, 0, 2, 3}},
        {{0, 0, 0}, {1, 2, 3}},  // what a bot-versus-bot recording looks like
        {{2}, {0, 0, 1}},
        {{5, 1}, {0, 0, 0, 0, 0, 1, 2}},
        {{-4, 0}, {1, 2}},
        {{}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(Layout(LogWithTurns(c.turns)), c.layout);
}

TEST(ReplayTurnFeed, KeepsHandingOutEmptyTurnsAndCostsNothingForFarTurns) {
    // The largest int32_t: a feed that built every turn up front would need billions of entries.
    // The log is a temporary, gone after this line, so the feed must not depend on it.
    ReplayTurnFeed feed(LogWithTurns({2147483647}));
    for (int i = 0; i < 1000; ++i) EXPECT_TRUE(feed.Next()->gameActions.empty());
    // Still not done after 1000 empty turns, since the far entry is waiting.
    EXPECT_FALSE(feed.Done());

    // Without a list the feed is done from the start, yet Next still returns an empty command and
    // not null.
    BattleLog noTurns;
    ReplayTurnFeed empty(noTurns);
    EXPECT_TRUE(empty.Done());
    EXPECT_TRUE(empty.Next()->gameActions.empty());
}

// The events of the turns a battle has reached, however many turns one call covers (a fast replay
// runs several per rendered frame): each turn's connection events, then its emotes, in list order;
// one listed after a later turn's never comes, and holds back the rest of its list.
TEST(ReplayPlayback, HandsOutTheEventsOfEveryTurnReachedInTurnAndListOrder) {
    BattleLog log;
    // The event of turn 2 stands after that of turn 3, so it is never handed out, and the one of
    // turn 6 behind it stays back too.
    log.playerConnectionEvents = std::vector<PlayerConnectionEvent>{{1, 1, true}, {3, 1, false}, {2, 0, true}, {6, 0, true}};
    log.playerEmoteEvents = std::vector<PlayerEmoteEvent>{{1, 0, 4}, {3, 1, 5}, {3, 0, 6}, {7, 1, 7}};
    ReplayPlayback playback(log);
    std::vector<std::string> seen;
    const auto through = [&](int32_t turn) {
        playback.HandEventsThrough(
            turn,
            [&](const PlayerConnectionEvent& e) {
                seen.push_back("connection " + std::to_string(e.lockstepFrameNumber) + (e.disconnect ? " off" : " on"));
                return true;
            },
            [&](const PlayerEmoteEvent& e) {
                seen.push_back("emote " + std::to_string(e.emoteIndex));
                return true;
            });
    };
    through(0);
    EXPECT_TRUE(seen.empty());
    // One call covers turns 1 to 5. Turn 1's emote comes before turn 3's connection event, so the
    // two lists are merged turn by turn and not handed out one after the other.
    through(5);
    EXPECT_EQ(seen, (std::vector<std::string>{"connection 1 off", "emote 4", "connection 3 on", "emote 5", "emote 6"}));
    seen.clear();
    // A repeated turn hands out nothing again, and turn 9 then brings only the emote of turn 7.
    through(5);
    through(9);
    EXPECT_EQ(seen, (std::vector<std::string>{"emote 7"}));
}

TEST(ReplayPlayback, ALogWithoutALastFrameEndsOnlyAsItsBattleDoes) {
    BattleLog log;
    EXPECT_FALSE(ReplayPlayback(log).PastLastFrame(1));
    // The last frame itself still belongs to the replay: 1200 is not past it, 1201 is.
    log.lastSimulationFrame = 1200;
    EXPECT_FALSE(ReplayPlayback(log).PastLastFrame(1200));
    EXPECT_TRUE(ReplayPlayback(log).PastLastFrame(1201));
}

TEST(ReplayHashLog, FileNameUsesTheHyphenatedLowerCaseGuid) {
    // Braces, upper case and missing hyphens all lead to the same name, so one match has one file
    // however its GUID was written.
    EXPECT_EQ(HashLogFileName("{6F9619FF-8B86-D011-B42D-00C04FC964FF}"),
              "ReplayHashLog_6f9619ff-8b86-d011-b42d-00c04fc964ff.txt");
    EXPECT_EQ(HashLogFileName("6f9619ff8b86d011b42d00c04fc964ff"),
              "ReplayHashLog_6f9619ff-8b86-d011-b42d-00c04fc964ff.txt");
    // Text that is no GUID and an absent GUID share one fixed name, so a hash log can still be
    // written.
    for (const std::optional<std::string>& bad : {std::optional<std::string>("not a guid"),
                                                  std::optional<std::string>(""), std::optional<std::string>()})
        EXPECT_EQ(HashLogFileName(bad), "ReplayHashLog_badGUID_00000000-0000-0000-0000-000000000000.txt");
}

TEST(ReplayHashLog, OneNumberedLinePerFrameWithUnsignedHashes) {
    EXPECT_EQ(HashLogText({}), "");
    // The first value is above the largest signed 64-bit number, so printing it as signed would
    // give a minus sign. Frames count from 0.
    EXPECT_EQ(HashLogText({14695981039346656037ull, 0, 1}), "0: 14695981039346656037\n1: 0\n2: 1\n");
}

TEST(ReplayHashLog, MatchIdentityFoldsBracketThenGuidBytes) {
    const uint64_t basis = FNVIncrementalHash::initialBasis;
    uint64_t expected = basis;
    // Builds the expected value byte by byte over the two texts joined, with no separator or
    // length between them.
    for (char c : std::string("trainerab")) expected = FNVIncrementalHash::CalculateIncrementalHash(static_cast<uint8_t>(c), expected);
    EXPECT_EQ(FoldMatchIdentity("trainer", "ab", basis), expected);
    EXPECT_NE(FoldMatchIdentity("ab", "trainer", basis), expected);
    // Absent parts add nothing, so the basis comes back unchanged.
    EXPECT_EQ(FoldMatchIdentity(std::nullopt, std::nullopt, basis), basis);
}
