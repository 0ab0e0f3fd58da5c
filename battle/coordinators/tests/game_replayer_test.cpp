// The replay checker on the bundled battle: where recorded turns land, the hash log, the ruleset
// check, the ways a run ends, and bot-versus-bot games that a replay reproduces frame by frame.

#include "battle/coordinators/game_replayer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/coordinators/replay_turns.h"
#include "battle/coordinators/tests/support/replay_fixtures.h"
#include "battle/simulation/card_factory.h"
#include "battle/simulation/deck_dealer.h"
#include "battle/simulation/game_simulation_manager.h"
#include "battle/simulation/mana_manager.h"
#include "battle/simulation/rune_factory.h"
#include "lockstep/errors.h"
#include "rules/rune_rules.h"

namespace Quarrystone::Drovn::Game {
namespace {

using SharedDataDefinitions::ActionType;
using SharedDataDefinitions::BattleCompletedReason;
using SharedDataDefinitions::BattleLog;
using SharedDataDefinitions::GameAction;
using SharedDataDefinitions::WinningPlayer;
using Testing::BundledRuleset;
using Testing::LogWithTurns;
using Testing::Surrender;
using Testing::TempDirectory;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Keeps every error the replayer reports.
struct Errors {
    // The handler captures this object's address, so the Errors object must stay alive and in
    // place as long as the handler can be called.
    GameReplayer::ErrorAction Action() {
        return [this](const std::string& message) { messages.push_back(message); };
    }
    std::vector<std::string> messages;
};

// Values copied out of a GameReplayer, so that a result can still be compared after the replayer
// that computed it is gone.
struct RunResult {
    int32_t lastSimulationFrame;
    NetworkMessage::CompletionInfo info;
    std::vector<uint64_t> hashes;
    std::vector<std::string> errors;
};

// Runs the log on a fresh replayer, with no hash log file asked for. The default ruleset is made
// by a BundledRuleset call for each run. The check on ReplayGame is not fatal: after a refused log
// the test is marked failed and the replayer's fields are still returned.
RunResult Replay(const BattleLog& log, std::shared_ptr<SharedDataDefinitions::BattleRuleset> rules = BundledRuleset()) {
    GameReplayer replayer;
    Errors errors;
    EXPECT_TRUE(replayer.ReplayGame(log, std::move(rules), false, errors.Action()));
    return {replayer.lastSimulationFrame, replayer.completionInfo, replayer.simulationFrameHashes(), errors.messages};
}

// Compares four fields of the result and nothing else. The frame count and the frame hashes are
// not part of it, so callers that need the same frames compare those separately.
bool SameOutcome(const NetworkMessage::CompletionInfo& a, const NetworkMessage::CompletionInfo& b) {
    return a.completedReason == b.completedReason && a.winner == b.winner &&
           a.playerDestructionPoints == b.playerDestructionPoints && a.playerUsedRune == b.playerUsedRune;
}

// A bot-versus-bot game on fixed seeds, recorded once for the tests that replay one.
struct BotGame {
    // The replayer's own log after the game, holding the turns the bots filled in; it can be given
    // to Replay as it is.
    BattleLog recorded;
    RunResult result;
};

// Starts from a log without turns, so that the actions come from the bots. `seed` and `guid` go
// into the log and describe the battle, while `botSeeds` go to the bots alone; two games are
// comparable only when all of them agree.
BotGame PlayBots(std::array<uint32_t, 2> botSeeds, uint32_t seed = 5, std::string guid = Testing::kTestGuid) {
    GameReplayer replayer;
    Errors errors;
    replayer.PlayBotVsBotGame(LogWithTurns({}, seed, std::move(guid)), BundledRuleset(), errors.Action(), botSeeds);
    return {replayer.log,
            {replayer.lastSimulationFrame, replayer.completionInfo, replayer.simulationFrameHashes(), errors.messages}};
}

// The game is played at the first call and kept for the rest of the process, so the tests may run
// in any order. It is shared and const: a test that wants to change the recording must copy it
// first.
const BotGame& RecordedBotGame() {
    static const BotGame game = PlayBots({21, 22});
    return game;
}

// ---- Ruleset version --------------------------------------------------------------------

TEST(GameReplayerTest, ALogForAnotherRulesetVersionIsNotRun) {
    // An absent version is printed as empty text, which is why the second message has a space
    // directly before its comma.
    struct Case {
        std::optional<std::string> logVersion;
        std::string message;
    };
    const Case cases[] = {
        {"battle-0", "Log file asked for battle ruleset version battle-0, but provided ruleset version is battle-1"},
        {std::nullopt, "Log file asked for battle ruleset version , but provided ruleset version is battle-1"},
    };
    for (const Case& c : cases) {
        TempDirectory directory;
        BattleLog log = LogWithTurns({{0, {Surrender(0)}}});
        log.rulesetId = c.logVersion;
        GameReplayer replayer;
        // The run below asks for a hash log, so the directory staying empty shows that the refusal
        // comes before any file is written.
        replayer.hashLogDirectory = directory.path();
        Errors errors;
        EXPECT_FALSE(replayer.ReplayGame(log, BundledRuleset(), true, errors.Action()));
        EXPECT_THAT(errors.messages, ElementsAre(c.message));
        // A last frame of -1 and a null context are what a replayer shows when no battle was set
        // up; a battle that ran has a last frame above 0.
        EXPECT_EQ(replayer.lastSimulationFrame, -1);
        EXPECT_EQ(replayer.gameSimulationContext, nullptr);
        EXPECT_THAT(directory.Files(), IsEmpty());
    }
}

TEST(GameReplayerTest, ABotGameTakesTheGivenRulesetVersionSilently) {
    GameReplayer replayer;
    Errors errors;
    BattleLog log = LogWithTurns({});
    log.rulesetId = "battle-0";
    // The same mismatch that makes ReplayGame return false is settled here by putting the given
    // ruleset's version into the replayer's log, which keeps the recording replayable with that
    // ruleset.
    replayer.PlayBotVsBotGame(log, BundledRuleset(), errors.Action(), std::array<uint32_t, 2>{1, 2});
    EXPECT_EQ(replayer.log.rulesetId, "battle-1");
    EXPECT_GT(replayer.lastSimulationFrame, 0);
    for (const std::string& message : errors.messages) EXPECT_THAT(message, ::testing::Not(HasSubstr("ruleset")));
}

// ---- Where recorded turns land ----------------------------------------------------------

// Each log's third entry surrenders; the battle then ends right after the turn that entry
// landed in. A log holding the surrender alone, numbered with that turn, must give the very
// same frames.
TEST(GameReplayerTest, EntriesNotAboveThePreviousTakeTheNextFreeTurn) {
    // `surrenderTurn` is the turn the third entry must land in, worked out by the placing rule of
    // ReplayTurnFeed.
    struct Case {
        std::array<int32_t, 3> numbers;
        int32_t surrenderTurn;
    };
    // For 5, 1, 1 the first entry lands in turn 5 after five empty turns; the counter is then at
    // 6, so the two entries numbered 1 take turns 6 and 7. For -3, -3, 2 the negative numbers lie
    // below the counter's start, so those entries take turns 0 and 1, and the third gets the turn
    // 2 it names.
    const Case cases[] = {
        {{0, 3, 3}, 4},
        {{0, 0, 0}, 2},  // a bot-versus-bot recording
        {{5, 1, 1}, 7},
        {{-3, -3, 2}, 2},
        {{1, 2, 3}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.numbers));
        const RunResult placed =
            Replay(LogWithTurns({{c.numbers[0], {}}, {c.numbers[1], {}}, {c.numbers[2], {Surrender(1)}}}));
        // With a single entry the feed fills every turn before `surrenderTurn` with an empty one.
        // The entries ahead of the surrender in the other log are empty too, so both battles see
        // the same commands in the same turns, and any difference in the hashes comes from the
        // placing.
        const RunResult alone = Replay(LogWithTurns({{c.surrenderTurn, {Surrender(1)}}}));
        EXPECT_EQ(placed.info.completedReason, BattleCompletedReason::GameComplete);
        // Player 1 surrenders, so player 0 wins. Together with the reason this makes sure that the
        // surrender was carried out and that the equal hashes below are not those of two battles
        // running to their time limit.
        EXPECT_EQ(placed.info.winner, WinningPlayer::Player0);
        EXPECT_EQ(placed.lastSimulationFrame, alone.lastSimulationFrame);
        EXPECT_EQ(placed.hashes, alone.hashes);
    }
    // The comparison tells turns apart: one turn later ends eight frames later.
    EXPECT_EQ(Replay(LogWithTurns({{3, {Surrender(1)}}})).lastSimulationFrame + 8,
              Replay(LogWithTurns({{4, {Surrender(1)}}})).lastSimulationFrame);
}

TEST(GameReplayerTest, AfterTheRecordedTurnsEmptyTurnsRunTheBattleToItsEnd) {
    TempDirectory directory;
    GameReplayer replayer;
    replayer.hashLogDirectory = directory.path();
    Errors errors;
    // The log's only entry is empty and takes turn 0; every later turn has to be supplied after
    // the feed is Done.
    ASSERT_TRUE(replayer.ReplayGame(LogWithTurns({{0, {}}}), BundledRuleset(), true, errors.Action()));

    // Nobody acts: the battle runs through its time limit and ends level.
    EXPECT_EQ(replayer.completionInfo.completedReason, BattleCompletedReason::GameComplete);
    EXPECT_EQ(replayer.completionInfo.winner, WinningPlayer::Draw);
    EXPECT_THAT(replayer.completionInfo.playerDestructionPoints, ElementsAre(0, 0));
    EXPECT_GE(replayer.lastSimulationFrame, 3600);
    EXPECT_THAT(errors.messages, IsEmpty());

    // One line per simulated frame, numbered from 0, the hash in unsigned decimal.
    const auto lines = Testing::ReadLines(directory.path() / HashLogFileName(Testing::kTestGuid));
    // Frames are counted from 1 and lines from 0: a battle ending at frame 3600 has 3600 lines,
    // the last one numbered 3599. The check is fatal because the loop below uses the line count to
    // index both lists.
    ASSERT_EQ(lines.size(), static_cast<size_t>(replayer.lastSimulationFrame));
    const auto& hashes = replayer.simulationFrameHashes();
    for (size_t i : {size_t{0}, size_t{1}, lines.size() - 1})
        EXPECT_EQ(lines[i], std::to_string(i) + ": " + std::to_string(hashes[i]));
}

// ---- The hash log file ------------------------------------------------------------------

TEST(GameReplayerTest, TheHashLogIsWrittenOnlyWhenAskedAndReplacesAnOlderOne) {
    TempDirectory directory;
    GameReplayer replayer;
    replayer.hashLogDirectory = directory.path();
    const BattleLog log = LogWithTurns({{1, {Surrender(0)}}});

    // The directory is set but no log is asked for, so setting `hashLogDirectory` alone must not
    // produce a file. The null error handler is accepted, as no error is reported in this run.
    ASSERT_TRUE(replayer.ReplayGame(log, BundledRuleset(), false, nullptr));
    EXPECT_THAT(directory.Files(), IsEmpty());

    // The older file is placed under the very name the next run will use, so that run has to deal
    // with an existing file.
    const auto path = directory.path() / HashLogFileName(Testing::kTestGuid);
    { std::ofstream(path) << "an older, much longer hash log that must not survive\n"; }
    ASSERT_TRUE(replayer.ReplayGame(log, BundledRuleset(), true, nullptr));
    EXPECT_THAT(directory.Files(), ElementsAre("ReplayHashLog_6f9619ff-8b86-d011-b42d-00c04fc964ff.txt"));
    // Comparing the whole content catches both ways of going wrong: text appended after the old
    // line, and an old tail left behind a shorter new text.
    EXPECT_EQ(Testing::ReadFile(path), HashLogText(replayer.simulationFrameHashes()));
    EXPECT_EQ(replayer.simulationFrameHashes().size(), static_cast<size_t>(replayer.lastSimulationFrame));
}

TEST(GameReplayerTest, TheHashLogIsNamedAfterTheParsedGuid) {
    // The name is built from the parsed value and not from the text. Braces and upper case
    // therefore give the same name as the plain form, and a GUID with path parts in front does not
    // parse, so its file still lands directly in the directory.
    struct Case {
        std::optional<std::string> guid;
        std::string file;
    };
    const std::string bad = "ReplayHashLog_badGUID_00000000-0000-0000-0000-000000000000.txt";
    const Case cases[] = {
        {"{6F9619FF-8B86-D011-B42D-00C04FC964FF}", "ReplayHashLog_6f9619ff-8b86-d011-b42d-00c04fc964ff.txt"},
        {"not a guid", bad},
        {"../../6f9619ff-8b86-d011-b42d-00c04fc964ff", bad},
        {std::nullopt, bad},
    };
    for (const Case& c : cases) {
        TempDirectory directory;
        BattleLog log = LogWithTurns({{0, {Surrender(0)}}});
        log.header->matchGUID = c.guid;
        GameReplayer replayer;
        replayer.hashLogDirectory = directory.path();
        ASSERT_TRUE(replayer.ReplayGame(log, BundledRuleset(), true, nullptr));
        EXPECT_THAT(directory.Files(), ElementsAre(c.file));
    }
}

TEST(GameReplayerTest, AHashLogThatCannotBeWrittenIsAnError) {
    TempDirectory directory;
    GameReplayer replayer;
    // This subdirectory is never created, so opening the file fails. The failure comes out as an
    // exception, unlike a wrong ruleset version, which is reported through the handler and a false
    // result.
    replayer.hashLogDirectory = directory.path() / "missing";
    EXPECT_THROW(replayer.ReplayGame(LogWithTurns({{0, {Surrender(0)}}}), BundledRuleset(), true, nullptr),
                 Quarrystone::Exception);
}

// ---- The match identity in the hash -----------------------------------------------------

TEST(GameReplayerTest, TheMatchBracketAndGuidAreInEveryFrameHash) {
    // Each of the two other logs differs from this one in a single header field, so that a field
    // left out of the hash would show up on its own.
    const BattleLog log = LogWithTurns({{2, {Surrender(0)}}});
    BattleLog otherGuid = log;
    otherGuid.header->matchGUID = "00000000-0000-0000-0000-000000000001";
    BattleLog otherBracket = log;
    otherBracket.header->matchBracket = "friendly";

    const RunResult base = Replay(log);
    for (const BattleLog& other : {otherGuid, otherBracket}) {
        const RunResult changed = Replay(other);
        // Fatal, because the loop below indexes both lists with the same frame number.
        ASSERT_EQ(changed.hashes.size(), base.hashes.size());
        // The identity may change the hashes only, never the course of the battle: the surrender
        // still ends it at the same frame.
        EXPECT_EQ(changed.lastSimulationFrame, base.lastSimulationFrame);
        // The hashes must differ from the first frame on. The inputs are fixed, so this comparison
        // gives the same answer in every run.
        for (size_t i = 0; i < base.hashes.size(); ++i) EXPECT_NE(changed.hashes[i], base.hashes[i]) << "frame " << i;
    }
}

// ---- How a run ends ---------------------------------------------------------------------

TEST(GameReplayerTest, AFailingFrameEndsTheRunWithBadState) {
    // A card that is in the deck and has a rule, but that no card implementation knows.
    auto rules = BundledRuleset();
    // The rule is copied by value before the list grows, so a reallocation by push_back cannot
    // leave `card` referring to a moved element.
    SharedDataDefinitions::CardRule card = *rules->GetCardRule(52);
    card.CardId = 9999;
    rules->Cards->push_back(card);
    rules->FillOutRuleStats();
    // The card has to be in the ruleset, in the deck and in a turn command, so that set-up
    // succeeds and the failure comes only when the card is played. The deck is changed on the next
    // line.
    BattleLog log = LogWithTurns({{12, {Testing::PlayCard(0, 9999, 0, -30000, 100)}}});
    (*log.header->players)[0].ActiveDeck->TroopCards->front().CardId = 9999;

    const RunResult result = Replay(log, rules);
    // A run that fails midway still counts as a run: ReplayGame returns true, which Replay checks,
    // and the failure shows only in the completion info and the messages.
    EXPECT_EQ(result.info.completedReason, BattleCompletedReason::BadState);
    EXPECT_EQ(result.info.winner, WinningPlayer::Draw);
    ASSERT_FALSE(result.errors.empty());
    EXPECT_THAT(result.errors.front(), ::testing::StartsWith("Bad State: "));
    EXPECT_EQ(result.errors.back(), "Replay detected bad state");
    // The run stops at the failing frame, just after the turn that carried the card.
    EXPECT_GT(result.lastSimulationFrame, 100);
    // Turns are eight frames apart, so a command of turn 12 takes effect 96 frames later than one
    // of turn 0. The two strict bounds accept frames 101 to 119.
    EXPECT_LT(result.lastSimulationFrame, 120);
}

TEST(GameReplayerTest, ARunPastItsRealTimeLimitEndsWithBadState) {
    GameReplayer replayer;
    // With a limit of zero the time is already used up when it is first checked, which makes the
    // outcome independent of the machine's speed: one frame is run, then the run ends.
    replayer.realTimeLimit = std::chrono::milliseconds(0);
    Errors errors;
    ASSERT_TRUE(replayer.ReplayGame(LogWithTurns({}), BundledRuleset(), false, errors.Action()));
    EXPECT_THAT(errors.messages, ElementsAre("Replay ran for 0 seconds"));
    EXPECT_EQ(replayer.completionInfo.completedReason, BattleCompletedReason::BadState);
    EXPECT_EQ(replayer.lastSimulationFrame, 1);
}

TEST(GameReplayerTest, TheRealTimeLimitMessageNamesTheConfiguredLimit) {
    EXPECT_EQ(GameReplayer().realTimeLimit, std::chrono::seconds(30));
    // Only exactly one second takes the singular. Fractions are written without trailing zeros, so
    // 1500 gives 1.5 and 250 gives 0.25, and zero takes the plural.
    const struct {
        int64_t milliseconds;
        const char* message;
    } cases[] = {
        {30000, "Replay ran for 30 seconds"},
        {1000, "Replay ran for 1 second"},
        {1500, "Replay ran for 1.5 seconds"},
        {250, "Replay ran for 0.25 seconds"},
        {1, "Replay ran for 0.001 seconds"},
        {0, "Replay ran for 0 seconds"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GameReplayer::RealTimeLimitMessage(std::chrono::milliseconds(c.milliseconds)), c.message);
    }
}

TEST(GameReplayerTest, ABattleThatCannotBeSetUpFailsBeforeAnyFrame) {
    // `spoil` puts one fault into a log that is otherwise valid, so each failure can be put down
    // to that fault.
    struct Case {
        const char* what;
        std::function<void(BattleLog&)> spoil;
    };
    const Case cases[] = {
        {"no header", [](BattleLog& log) { log.header.reset(); }},
        {"one profile", [](BattleLog& log) { log.header->players->pop_back(); }},
        {"a deck card without a rule",
         [](BattleLog& log) { (*log.header->players)[1].ActiveDeck->SpellCards->front().CardId = 4242; }},
        {"a short deck", [](BattleLog& log) { (*log.header->players)[0].ActiveDeck->TroopCards->pop_back(); }},
        {"no deck", [](BattleLog& log) { (*log.header->players)[0].ActiveDeck.reset(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new log for every case keeps the fault of one from reaching the next.
        BattleLog log = LogWithTurns({{0, {Surrender(0)}}});
        c.spoil(log);
        GameReplayer replayer;
        EXPECT_THROW(replayer.ReplayGame(log, BundledRuleset(), false, nullptr), Quarrystone::Exception);
        // After the exception the replayer must not show a half-built battle: no context, no
        // hashes, and the last frame still -1.
        EXPECT_EQ(replayer.gameSimulationContext, nullptr);
        EXPECT_THAT(replayer.simulationFrameHashes(), IsEmpty());
        EXPECT_EQ(replayer.lastSimulationFrame, -1);
    }
}

// ---- Repeatability ----------------------------------------------------------------------

TEST(GameReplayerTest, ReplayingALogTwiceGivesTheSameFramesAndResult) {
    const BattleLog& log = RecordedBotGame().recorded;
    GameReplayer replayer;
    ASSERT_TRUE(replayer.ReplayGame(log, BundledRuleset(), false, nullptr));
    // These are copies, because the second run on the same replayer replaces its hashes, its
    // completion info and its last frame.
    const std::vector<uint64_t> first = replayer.simulationFrameHashes();
    const auto firstInfo = replayer.completionInfo;
    const int32_t firstFrame = replayer.lastSimulationFrame;

    // A second run has to start from nothing. Hashes left over from the first would make the list
    // longer and fail the comparison below.
    ASSERT_TRUE(replayer.ReplayGame(log, BundledRuleset(), false, nullptr));  // the same replayer again
    EXPECT_EQ(replayer.simulationFrameHashes(), first);
    EXPECT_TRUE(SameOutcome(replayer.completionInfo, firstInfo));
    EXPECT_EQ(replayer.lastSimulationFrame, firstFrame);
}

// ---- Bot-versus-bot games ---------------------------------------------------------------

TEST(GameReplayerTest, BotGamesOnTheSameSeedsAreIdenticalAndTheirReplayReproducesThem) {
    const BotGame& first = RecordedBotGame();
    const BotGame second = PlayBots({21, 22});
    // Comparing the logs as well as the frames shows that the bots sent the same actions in the
    // same turns.
    EXPECT_EQ(second.recorded, first.recorded);
    EXPECT_EQ(second.result.hashes, first.result.hashes);
    EXPECT_EQ(second.result.lastSimulationFrame, first.result.lastSimulationFrame);
    EXPECT_TRUE(SameOutcome(second.result.info, first.result.info));

    // The recording holds what the bots did: replaying it computes the bots' own frames.
    const RunResult replayed = Replay(first.recorded);
    // The recorded entries are all numbered 0, so the feed gives them turns 0, 1, 2 and so on in
    // list order. That puts each command back into the turn the bots sent it in; dropping the
    // empty entries from a recording would shift all later ones.
    EXPECT_EQ(replayed.hashes, first.result.hashes);
    EXPECT_EQ(replayed.lastSimulationFrame, first.result.lastSimulationFrame);
    EXPECT_TRUE(SameOutcome(replayed.info, first.result.info));
}

TEST(GameReplayerTest, ABotRecordingNumbersEveryEntryZeroAndEachPlayersActionsTwoFourSix) {
    const BattleLog& recorded = RecordedBotGame().recorded;
    ASSERT_TRUE(recorded.lockstepFrameActions.has_value());
    ASSERT_FALSE(recorded.lockstepFrameActions->empty());
    // One counter per player, kept across entries: the ids go on counting from turn to turn and do
    // not start again with each command.
    std::array<int32_t, 2> lastId{0, 0};
    size_t actions = 0;
    for (const auto& entry : *recorded.lockstepFrameActions) {
        EXPECT_EQ(entry.lockstepFrameNumber, 0);
        ASSERT_TRUE(entry.frameActions.has_value());
        for (const GameAction& action : *entry.frameActions) {
            // Fatal, because the id is used as an index into `lastId` right below.
            ASSERT_TRUE(action.playerId == 0 || action.playerId == 1);
            EXPECT_EQ(action.actionId, lastId[static_cast<size_t>(action.playerId)] + 2);
            lastId[static_cast<size_t>(action.playerId)] = action.actionId;
            ++actions;
        }
    }
    // Without this the test would pass on a recording whose entries are all empty, having checked
    // no id at all.
    EXPECT_GT(actions, 0u);
    // The recording reads back as a log with its turns as listed, not as one in strict order.
    EXPECT_NO_THROW(SharedDataDefinitions::ReadBattleLog(recorded.ToString(), SharedDataDefinitions::BattleLogTurnOrder::AsListed));
}

TEST(GameReplayerTest, TheBotForwarderSendsTroopsCardsAndRunesEvenWhenTheBattleIsOverButNoSurrender) {
    GameReplayer replayer;
    // A surrender in turn 0 is a quick way to a finished battle whose context is still there to
    // send commands to.
    ASSERT_TRUE(replayer.ReplayGame(LogWithTurns({{0, {Surrender(0)}}}), BundledRuleset(), false, nullptr));
    // The context belongs to the replayer, so this reference, and the generator and forwarder
    // built on it, are usable only while `replayer` lives.
    GameSimulationContext& context = *replayer.gameSimulationContext;
    ASSERT_FALSE(context.score.gameRunning);

    BattleLog recording;
    GameReplayer::CommandGenerator generator(&recording, &context);
    GameReplayer::CommandForwarder forwarder(context, generator, 1);
    const int32_t frame = static_cast<int32_t>(context.lockstepSimulation->SimulationFrame());
    // The slots are read before anything is sent, so the expected numbers do not depend on what
    // playing a card does to the hand.
    const int32_t troop = context.battleServices.deckDealer->GetUnitInSlot(1, 2);
    const int32_t card = context.battleServices.deckDealer->GetCardInSlot(1, 1);

    forwarder.PlayerActionSpawnUnit(2);
    forwarder.PlayerActionPlayCard(1, {1500, 30000});
    forwarder.PlayerActionPlayRune();
    forwarder.PlayerActionSurrender();

    // Refers to the actions of the command still being filled. The generator puts a new command in
    // its place when this one is handed out, so `sent` is used only before that.
    const auto& sent = generator.currentCommand->gameActions;
    // Four calls, three actions: the surrender added nothing. The check is fatal because the loop
    // below indexes three elements.
    ASSERT_EQ(sent.size(), 3u);
    // A troop travels as a PlayCard action like a spell, told apart only by its card number, and
    // carries position 0, 0. The ids rise by two with each action sent: 2, 4, 6.
    struct Expected {
        ActionType type;
        int32_t number;
        int64_t x, y;
        int32_t id;
    };
    const Expected expected[] = {{ActionType::PlayCard, troop, 0, 0, 2},
                                 {ActionType::PlayCard, card, 1500, 30000, 4},
                                 {ActionType::PlayRune, 0, 0, 0, 6}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(sent[i].playerId, 1);
        EXPECT_EQ(sent[i].actionType, expected[i].type);
        EXPECT_EQ(sent[i].actionNumber, expected[i].number);
        EXPECT_EQ(sent[i].actionPositionX, expected[i].x);
        EXPECT_EQ(sent[i].actionPositionY, expected[i].y);
        EXPECT_EQ(sent[i].actionId, expected[i].id);
        // The actions are aimed at a frame ahead of the current one by the context's offset. The
        // simulation does not advance between the sends, so all three name the same frame.
        EXPECT_EQ(sent[i].targetSimulationFrame, frame + context.gameActionFrameOffset);
    }
    // The costs wait as pending mana; the rune's only when it has a rule.
    const auto* rune = context.battleServices.runeFactory->GetRuneRule(1);
    const int32_t pending = context.battleServices.cardFactory->GetCardManaCost(troop, 1) +
                            context.battleServices.cardFactory->GetCardManaCost(card, 1) +
                            (rune != nullptr ? rune->ManaCost : 0);
    EXPECT_FLOAT_EQ(context.battleServices.manaManager->GetPlayerSpentManaFloat(1), static_cast<float>(pending));
    // The other player's pending mana stays at zero: the costs are booked to the player the
    // forwarder was made for.
    EXPECT_FLOAT_EQ(context.battleServices.manaManager->GetPlayerSpentManaFloat(0), 0.0f);

    // Handing the command out records it under the loop's turn number and starts a new one.
    const auto command = generator.GetCommandForFrame();
    EXPECT_EQ(command->gameActions.size(), 3u);
    EXPECT_TRUE(generator.currentCommand->gameActions.empty());
    // A turn without actions still yields a command, not null, and is recorded as an entry of its
    // own, which is why the recording holds two entries below. Replays depend on that, since the
    // place in the list decides the turn.
    EXPECT_TRUE(generator.GetCommandForFrame()->gameActions.empty());
    ASSERT_TRUE(recording.lockstepFrameActions.has_value());
    ASSERT_EQ(recording.lockstepFrameActions->size(), 2u);
    EXPECT_EQ((*recording.lockstepFrameActions)[0].lockstepFrameNumber, context.lockstepSimulation->LockStepTurnID());
    EXPECT_EQ((*recording.lockstepFrameActions)[0].frameActions, command->gameActions);
    EXPECT_THAT(*(*recording.lockstepFrameActions)[1].frameActions, IsEmpty());

    // Without a log the generator records nothing.
    GameReplayer::CommandGenerator unrecorded;
    // This generator has neither a log nor a context, yet collecting actions and handing them out
    // must work the same.
    unrecorded.AddPlayerCommand(Surrender(0));
    EXPECT_EQ(unrecorded.GetCommandForFrame()->gameActions.size(), 1u);
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game
