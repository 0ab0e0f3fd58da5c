/*
 * Drives the action executor through the battle's frame loop and checks when an action runs, why
 * it is dropped, and what a drop or an exception leaves behind. Tests queue actions with
 * AddGameAction or through a ComboCommand and then step frames; the executor does its work at the
 * end of a frame. Emotes are the main probe, because the emote event lets the fixture write
 * player, number and frame into a journal, while the battle's log collects the warnings. Bad input
 * from a player must end in a warning and a battle that goes on, whereas a broken set-up must
 * throw. The delayed callbacks of ApplyActionAfterDuration are tested on the same loop.
 */
#include "battle/simulation/game_action_executor.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/simulation/deck_dealer.h"
#include "battle/simulation/game_simulation_context.h"
#include "battle/simulation/mana_manager.h"
#include "battle/simulation/tests/support/battle_context_fixture.h"
#include "battle/simulation/tests/support/game_action_executor_services.h"
#include "battle/simulation/turn_commands.h"
#include "battle/units/components/unit_life.h"
#include "battle/units/tests/support/inert_components.h"
#include "battle/units/unit.h"
#include "lockstep/errors.h"
#include "lockstep/simulation/lockstep_simulant.h"

namespace Quarrystone::Drovn::Game {
namespace {

using SharedDataDefinitions::ActionType;
using SharedDataDefinitions::GameAction;
using Testing::PlayServices;
using Testing::PlayServicesOptions;
using Testing::TestBattle;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The meaning of number depends on the type: a card for PlayCard, an emote for PlayEmote. The
// actionId is what a drop warning quotes and what ties a card or rune play to its booked mana.
GameAction GameActionExecutorAction(ActionType type, int32_t player, int32_t frame, int32_t number = 0, int32_t actionId = 0) {
    GameAction action;
    action.playerId = player;
    action.actionType = type;
    action.targetSimulationFrame = frame;
    action.actionNumber = number;
    action.actionId = actionId;
    return action;
}

// Writes what happens into a shared journal: its own updates, and the emotes shown.
class JournalSimulant final : public Lockstep::Simulation::ILockstepSimulant {
public:
    // Keeps references to both arguments, so the journal and the loop must outlive the simulant.
    JournalSimulant(std::vector<std::string>& journal, Lockstep::Simulation::ILockstepSimulation& loop)
        : journal_(journal), loop_(loop) {}
    void SimulationPreUpdate(int64_t) override {}
    // The frame is read from the loop and not from the argument, so that these entries carry the
    // same numbering as the emote entries.
    void SimulationUpdate(int64_t) override { journal_.push_back("update " + std::to_string(loop_.SimulationFrame())); }
    void SimulationPostUpdate(int64_t) override {}
    void CleanupReferences(const std::vector<ILockstepSimulant*>&) override {}
    void RemovedFromSimulation() override {}

private:
    std::vector<std::string>& journal_;
    Lockstep::Simulation::ILockstepSimulation& loop_;
};

// A castle's life that only records the damage it takes without resistance.
class RecordingLife final : public Testing::InertUnitLife {
public:
    // Stays at 1 whatever damage comes in, since a hit is recorded and not subtracted. A second
    // surrender therefore meets castles in the same state as the first.
    int64_t currentLife() const override { return 1; }
    void TakeUnresistableDamage(Unit& unit, int64_t damage) override { hits.push_back({&unit, damage}); }

    struct Hit {
        Unit* unit;
        int64_t damage;
        // Lets ElementsAre compare whole hits. Units compare by address, so a hit on the wrong
        // castle fails even when the damage matches.
        friend bool operator==(const Hit&, const Hit&) = default;
    };
    std::vector<Hit> hits;
};

// Shared set-up for the executor tests. The order of the members matters, as they are built from
// top to bottom: services takes the battle, and executor and mana then bind to objects held by the
// context's battleServices. A test that replaces one of those objects leaves the matching
// reference dangling.
class GameActionExecutorTest : public ::testing::Test {
protected:
    GameActionExecutorTest() {
        battle.context.OnShowPlayerEmote.Subscribe([this](int32_t player, int32_t emote) {
            journal.push_back("emote " + std::to_string(player) + " " + std::to_string(emote) + " at " +
                              std::to_string(battle.loop.SimulationFrame()));
        });
    }

    // Steps the loop directly, without turns or commands. The first step is frame 1, so on a fresh
    // battle an action for frame 1 is due within Frames(1).
    void Frames(int count) {
        for (int i = 0; i < count; ++i) battle.loop.SimulateOneFrame();
    }

    TestBattle battle{{.randomSeed = 12345}};
    // Hand of player 0: troops 1-4, spells 18 15 17; deck 11 16 14 12 13.
    // Hand of player 1: troops 5-8, spells 28 26 24; deck 25 22 23 21 27.
    PlayServices services{battle, PlayServicesOptions{.initializeMana = false}};
    GameActionExecutor& executor = *battle.context.battleServices.gameActionExecutor;
    ManaManager& mana = *battle.context.battleServices.manaManager;
    std::vector<std::string> journal;
};

TEST_F(GameActionExecutorTest, AnActionRunsAtTheEndOfItsFrameAfterTheSimulantsHaveUpdated) {
    JournalSimulant simulant(journal, battle.loop);
    battle.loop.AddSimulant(simulant);
    // Player 1, frame 2, emote 4. The entry has to fall between the updates of frames 2 and 3,
    // which fixes both the frame and the place within it.
    executor.AddGameAction(GameActionExecutorAction(ActionType::PlayEmote, 1, 2, 4));
    Frames(3);
    EXPECT_THAT(journal, ElementsAre("update 1", "update 2", "emote 1 4 at 2", "update 3"));
    EXPECT_THAT(executor.gameActionList, IsEmpty());
    EXPECT_THAT(battle.log.warnings, IsEmpty());
}

TEST_F(GameActionExecutorTest, ALateActionRunsAtTheNextFrameEndWithAWarning) {
    Frames(6);
    // Frame 5 is already over when the action arrives after frame 6. It runs at the end of frame
    // 7, the first one to end after it was added, and the warning names both frames.
    executor.AddGameAction(GameActionExecutorAction(ActionType::PlayEmote, 0, 5, 2));
    Frames(1);
    EXPECT_THAT(journal, ElementsAre("emote 0 2 at 7"));
    EXPECT_THAT(battle.log.warnings,
                ElementsAre("Game Action scheduled for simulation frame 5, but executed on simulation frame 7"));
}

TEST_F(GameActionExecutorTest, DueActionsRunInTheOrderAddedAndLaterOnesWait) {
    executor.AddGameAction(GameActionExecutorAction(ActionType::PlayEmote, 1, 1, 1));
    executor.AddGameAction(GameActionExecutorAction(ActionType::PlayEmote, 0, 3, 2));  // waits
    executor.AddGameAction(GameActionExecutorAction(ActionType::PlayEmote, 0, 1, 3));
    executor.AddGameAction(GameActionExecutorAction(ActionType::PlayEmote, 1, 0, 4));  // late
    executor.AddGameAction(GameActionExecutorAction(ActionType::PlayEmote, 0, 1, 5));
    Frames(1);
    // The order of adding decides, not the target frame: emote 4 was due at frame 0 but still
    // comes third. Emote 2 is passed over without holding up those added after it.
    EXPECT_THAT(journal, ElementsAre("emote 1 1 at 1", "emote 0 3 at 1", "emote 1 4 at 1", "emote 0 5 at 1"));
    ASSERT_EQ(executor.gameActionList.size(), 1u);
    EXPECT_EQ(executor.gameActionList[0].actionNumber, 2);
    Frames(2);
    EXPECT_THAT(journal.back(), "emote 0 2 at 3");
    EXPECT_THAT(executor.gameActionList, IsEmpty());
}

TEST_F(GameActionExecutorTest, ATurnsComboCommandHandsItsActionsOverInOrder) {
    ComboCommand command;
    command.gameActions = {GameActionExecutorAction(ActionType::PlayEmote, 0, 1, 6), GameActionExecutorAction(ActionType::PlayEmote, 1, 1, 7)};
    // Processing the command just fills the executor's list. The emotes appear once a frame has
    // ended.
    command.Process(battle.context);
    Frames(1);
    EXPECT_THAT(journal, ElementsAre("emote 0 6 at 1", "emote 1 7 at 1"));
}

TEST_F(GameActionExecutorTest, AnActionAddedWhileTheListIsWalkedRunsInTheSameFrameWhenDue) {
    battle.context.OnShowPlayerEmote.Subscribe([this](int32_t, int32_t emote) {
        // Adds to the list from inside the executor's own walk, so the walk has to cope with the
        // list growing, and perhaps moving in memory, under it. The test on emote 1 stops the
        // chain: the added emote 9 calls this handler again but queues nothing more.
        if (emote == 1) executor.AddGameAction(GameActionExecutorAction(ActionType::PlayEmote, 1, 1, 9));
    });
    executor.AddGameAction(GameActionExecutorAction(ActionType::PlayEmote, 0, 1, 1));
    Frames(1);
    EXPECT_THAT(journal, ElementsAre("emote 0 1 at 1", "emote 1 9 at 1"));
}

TEST_F(GameActionExecutorTest, CardAndRunePlaysReleaseTheBookedManaWhetherOrNotTheyRun) {
    // The arguments are player, amount and action id. Ids 2, 4, 3 and 5 match the four actions
    // below, two of which are dropped.
    mana.RecordPendingSpentMana(0, 3, 2);
    mana.RecordPendingSpentMana(0, 4, 4);
    mana.RecordPendingSpentMana(1, 5, 3);
    mana.RecordPendingSpentMana(1, 2, 5);
    executor.AddGameAction(GameActionExecutorAction(ActionType::PlayCard, 0, 1, 15, 2));   // a spell in the hand
    executor.AddGameAction(GameActionExecutorAction(ActionType::PlayCard, 0, 1, 11, 4));   // in the deck: dropped
    executor.AddGameAction(GameActionExecutorAction(ActionType::PlayRune, 1, 1, 0, 3));
    executor.AddGameAction(GameActionExecutorAction(ActionType::PlayCard, 1, 1, 999, 5));  // unknown card: dropped
    Frames(1);
    // A drop must release its booking as well. If it did not, player 0 would keep the 4 booked for
    // action 4 and player 1 the 2 booked for action 5.
    EXPECT_THAT(mana.playerPendingSpentMana, ElementsAre(0, 0));
    EXPECT_THAT(mana.playerPendingActions[0], IsEmpty());
    EXPECT_THAT(mana.playerPendingActions[1], IsEmpty());
    EXPECT_EQ(battle.log.warnings.size(), 2u);
}

// Adds a castle for each player with a life that records its hits, which a surrender needs in
// order to run.
class GameActionExecutorSurrenderTest : public GameActionExecutorTest {
protected:
    GameActionExecutorSurrenderTest() {
        auto& parameters = *battle.context.services.avoidanceAgentParameters;
        red = &battle.context.Spawn<Unit>(parameters, 1);
        blue = &battle.context.Spawn<Unit>(parameters, 2);
        red->unitLife = &redLife;
        blue->unitLife = &blueLife;
        // castleUnits is indexed by player id, so red belongs to player 0 and blue to player 1.
        battle.context.battlefield.castleUnits[0] = red;
        battle.context.battlefield.castleUnits[1] = blue;
    }

    RecordingLife redLife;
    RecordingLife blueLife;
    Unit* red = nullptr;
    Unit* blue = nullptr;
};

TEST_F(GameActionExecutorSurrenderTest, TheSurrenderingPlayersOwnCastleTakesTheLargestDamage) {
    // The largest int64_t value. A castle's life has the same type, so it cannot exceed this
    // damage.
    constexpr int64_t kLargest = 9223372036854775807;
    executor.AddGameAction(GameActionExecutorAction(ActionType::Surrender, 1, 1));
    Frames(1);
    EXPECT_TRUE(battle.context.score.HasSomeoneSurrendered);
    EXPECT_EQ(battle.context.score.surrenderedPlayerId, 1);
    EXPECT_THAT(blueLife.hits, ElementsAre(RecordingLife::Hit{blue, kLargest}));
    EXPECT_THAT(redLife.hits, IsEmpty());

    // Due at frame 2, because the loop has already simulated frame 1. The later surrender replaces
    // the recorded player and must leave blue with its single hit.
    executor.AddGameAction(GameActionExecutorAction(ActionType::Surrender, 0, 2));
    Frames(1);
    EXPECT_EQ(battle.context.score.surrenderedPlayerId, 0);
    EXPECT_THAT(redLife.hits, ElementsAre(RecordingLife::Hit{red, kLargest}));
    EXPECT_EQ(blueLife.hits.size(), 1u);
}

TEST_F(GameActionExecutorSurrenderTest, WithoutACastleTheSurrenderIsAFaultOfTheSetUp) {
    // Two gaps are tried in turn: first player 1 has no castle unit at all, then player 0's castle
    // has no life.
    battle.context.battlefield.castleUnits[1] = nullptr;
    executor.AddGameAction(GameActionExecutorAction(ActionType::Surrender, 1, 1));
    EXPECT_THROW(Frames(1), InvalidOperationException);
    red->unitLife = nullptr;
    // An action that throws stays on the list. Without this line player 1's surrender would throw
    // again and hide whether the missing life is noticed.
    executor.gameActionList.clear();
    executor.AddGameAction(GameActionExecutorAction(ActionType::Surrender, 0, 2));
    EXPECT_THROW(Frames(1), InvalidOperationException);
}

TEST_F(GameActionExecutorTest, ABoostedCardActionIsRemovedWithoutEffect) {
    executor.AddGameAction(GameActionExecutorAction(ActionType::SetBoostedCard, 0, 1, 15));
    // Taken before the frame, so that equal values afterwards show the action left no trace in the
    // frame hash. Unlike a dropped action, this one also leaves no warning.
    const uint64_t hash = battle.loop.frameHashValue();
    Frames(1);
    EXPECT_THAT(executor.gameActionList, IsEmpty());
    EXPECT_THAT(journal, IsEmpty());
    EXPECT_THAT(battle.log.warnings, IsEmpty());
    EXPECT_EQ(battle.loop.frameHashValue(), hash);
}

// One action that must be dropped, with the exact warning expected. The name becomes part of the
// test's name, so it must be unique and made of letters, digits or underscores.
struct BadActionCase {
    const char* name;
    GameAction action;
    const char* warning;
};

// GoogleTest finds this overload through the type's namespace and prints the name in place of the
// raw bytes of the struct.
void PrintTo(const BadActionCase& c, std::ostream* os) { *os << c.name; }

class GameActionExecutorBadActionTest : public GameActionExecutorTest,
                                        public ::testing::WithParamInterface<BadActionCase> {};

// Records the state before the frame, runs the bad action followed by a good one, and then
// compares everything the bad action could have touched. The good emote shares the frame, so its
// journal entry proves that the walk went on past the drop.
TEST_P(GameActionExecutorBadActionTest, IsDroppedWithAWarningAndChangesNothing) {
    const BadActionCase& c = GetParam();
    mana.currentPlayerMilliMana = {6000, 6000};
    const PlayerHand hands[] = {battle.context.battleServices.deckDealer->GetHand(0),
                                battle.context.battleServices.deckDealer->GetHand(1)};
    // Hashed from the same start value 0 before and after, so a difference can come only from the
    // dealer's own state.
    const uint64_t dealer = battle.context.battleServices.deckDealer->ContributeToHash(0);
    const uint64_t hash = battle.loop.frameHashValue();

    executor.AddGameAction(c.action);
    executor.AddGameAction(GameActionExecutorAction(ActionType::PlayEmote, 0, 1, 3));  // the battle goes on
    Frames(1);

    EXPECT_THAT(battle.log.warnings, ElementsAre(c.warning));
    EXPECT_THAT(journal, ElementsAre("emote 0 3 at 1"));
    EXPECT_THAT(executor.gameActionList, IsEmpty());
    EXPECT_THAT(battle.log.errors, IsEmpty());
    EXPECT_FALSE(battle.context.score.HasSomeoneSurrendered);
    // 2 is the value while nobody has surrendered; the real player ids are 0 and 1.
    EXPECT_EQ(battle.context.score.surrenderedPlayerId, 2);
    EXPECT_THAT(mana.currentPlayerMilliMana, ElementsAre(6000, 6000));
    EXPECT_EQ(battle.context.battleServices.deckDealer->GetHand(0), hands[0]);
    EXPECT_EQ(battle.context.battleServices.deckDealer->GetHand(1), hands[1]);
    EXPECT_EQ(battle.context.battleServices.deckDealer->ContributeToHash(0), dealer);
    EXPECT_EQ(battle.loop.frameHashValue(), hash);
    // The static check must refuse the same action when asked directly, without the executor's
    // list or a frame.
    EXPECT_EQ(GameActionExecutor::CheckAction(battle.context, c.action) == GameActionRejection::None, false);
}

// Player 0 holds card 15, so this play is in order except for its type. The drop can then be put
// down to the type alone.
GameAction WithType(int32_t type) {
    GameAction action = GameActionExecutorAction(ActionType::PlayCard, 0, 1, 15, 8);
    action.actionType = static_cast<ActionType>(type);
    return action;
}

// The values sit close to the limits: player ids 2 and -1 beside the valid 0 and 1, emotes 11 and
// -1 beside the range 0 to 10. Card 15 is in player 0's hand, which is why player 1 may not play
// it, and card 11 is still in player 0's deck. The player is checked before the rest, so player 2
// with card 15 is reported as an unknown player.
INSTANTIATE_TEST_SUITE_P(
    Cases, GameActionExecutorBadActionTest,
    ::testing::Values(
        BadActionCase{"CardOfPlayerTwo", GameActionExecutorAction(ActionType::PlayCard, 2, 1, 15, 6),
                      "Game Action 6 of player 2 for simulation frame 1 dropped: there is no such player."},
        BadActionCase{"CardOfPlayerMinusOne", GameActionExecutorAction(ActionType::PlayCard, -1, 1, 1, 7),
                      "Game Action 7 of player -1 for simulation frame 1 dropped: there is no such player."},
        BadActionCase{"SurrenderOfPlayerTwo", GameActionExecutorAction(ActionType::Surrender, 2, 1),
                      "Game Action 0 of player 2 for simulation frame 1 dropped: there is no such player."},
        BadActionCase{"RuneOfPlayerFive", GameActionExecutorAction(ActionType::PlayRune, 5, 1, 0, 9),
                      "Game Action 9 of player 5 for simulation frame 1 dropped: there is no such player."},
        BadActionCase{"EmoteOfPlayerThree", GameActionExecutorAction(ActionType::PlayEmote, 3, 1, 2),
                      "Game Action 0 of player 3 for simulation frame 1 dropped: there is no such player."},
        BadActionCase{"TypeFive", WithType(5),
                      "Game Action 8 of player 0 for simulation frame 1 dropped: action type 5 is unknown."},
        BadActionCase{"TypeMinusOne", WithType(-1),
                      "Game Action 8 of player 0 for simulation frame 1 dropped: action type -1 is unknown."},
        BadActionCase{"CardNotInTheRuleset", GameActionExecutorAction(ActionType::PlayCard, 0, 1, 999, 10),
                      "Game Action 10 of player 0 for simulation frame 1 dropped: card 999 is not in the ruleset."},
        BadActionCase{"CardInTheDeck", GameActionExecutorAction(ActionType::PlayCard, 0, 1, 11, 12),
                      "Game Action 12 of player 0 for simulation frame 1 dropped: card 11 is not in the player's hand."},
        BadActionCase{"TheOtherPlayersCard", GameActionExecutorAction(ActionType::PlayCard, 1, 1, 15, 13),
                      "Game Action 13 of player 1 for simulation frame 1 dropped: card 15 is not in the player's hand."},
        BadActionCase{"EmoteEleven", GameActionExecutorAction(ActionType::PlayEmote, 1, 1, 11),
                      "Game Action 0 of player 1 for simulation frame 1 dropped: emote 11 is not between 0 and 10."},
        BadActionCase{"EmoteMinusOne", GameActionExecutorAction(ActionType::PlayEmote, 0, 1, -1),
                      "Game Action 0 of player 0 for simulation frame 1 dropped: emote -1 is not between 0 and 10."}),
    [](const ::testing::TestParamInfo<BadActionCase>& info) { return info.param.name; });

TEST_F(GameActionExecutorTest, CardPlaysAreCheckedAgainstTheHandAsItStandsWhenTheyRun) {
    // Card 13 is in player 0's deck and card 5 in player 1's hand, so both are known but not
    // playable by player 0. Card 0 is not in the ruleset at all. Card 1 exists, yet for player 2
    // the answer is about the player.
    const struct {
        int32_t player;
        int32_t card;
        GameActionRejection expected;
    } cases[] = {
        {0, 1, GameActionRejection::None},          {0, 4, GameActionRejection::None},
        {0, 18, GameActionRejection::None},         {0, 17, GameActionRejection::None},
        {0, 13, GameActionRejection::CardNotInHand}, {0, 5, GameActionRejection::CardNotInHand},
        {1, 26, GameActionRejection::None},         {1, 0, GameActionRejection::UnknownCard},
        {2, 1, GameActionRejection::UnknownPlayer},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GameActionExecutor::CheckCardPlay(battle.context, c.player, c.card), c.expected)
            << c.player << " " << c.card;

    // Once the spell has been played, its slot holds the deck's front card.
    battle.context.battleServices.deckDealer->CardWasPlayed(0, 15);
    // The answers for 15 and 11 have changed places. A result worked out when an action was queued
    // could therefore be wrong by the time it runs, for instance for the second of two plays of
    // the same card.
    EXPECT_EQ(GameActionExecutor::CheckCardPlay(battle.context, 0, 15), GameActionRejection::CardNotInHand);
    EXPECT_EQ(GameActionExecutor::CheckCardPlay(battle.context, 0, 11), GameActionRejection::None);
}

TEST_F(GameActionExecutorTest, AMissingServiceIsAFaultOfTheSetUp) {
    // The play itself is in order, since card 15 starts in player 0's hand. Without a dealer the
    // hand cannot be looked up, and that must throw instead of being logged as a dropped action.
    battle.context.battleServices.deckDealer.reset();
    executor.AddGameAction(GameActionExecutorAction(ActionType::PlayCard, 0, 1, 15));
    EXPECT_THROW(Frames(1), InvalidOperationException);
}

TEST(GameActionExecutorSetUpTest, InitialiseRegistersTheExecutorAsAFrameHandler) {
    TestBattle battle;
    GameActionExecutor executor;
    // Stores the context and hooks the executor into the loop. No further call is made before the
    // frame is stepped, so the one emote counted below shows that the hook works.
    executor.Initialize(battle.context);
    EXPECT_EQ(executor.gameSimulationContext, &battle.context);
    int emotes = 0;
    battle.context.OnShowPlayerEmote.Subscribe([&](int32_t, int32_t) { ++emotes; });
    executor.AddGameAction(GameActionExecutorAction(ActionType::PlayEmote, 0, 1, 0));
    battle.loop.SimulateOneFrame();
    EXPECT_EQ(emotes, 1);

    // A context built on its own has no simulation loop to register with, so Initialize has to
    // throw.
    GameSimulationContext bare;
    GameActionExecutor other;
    EXPECT_THROW(other.Initialize(bare), InvalidOperationException);
}

// ---- ApplyActionAfterDuration -----------------------------------------------------------

class ApplyActionAfterDurationTest : public ::testing::Test {
protected:
    // The frame at whose end the callback ran, or 0.
    int64_t FiredAt(int32_t milliseconds, int frames = 6) {
        // 0 can mean "did not run" because the loop's first frame is 1.
        int64_t firedAt = 0;
        int calls = 0;
        ApplyActionAfterDuration::ScheduleAction(battle.context, milliseconds, [&] {
            firedAt = battle.loop.SimulationFrame();
            ++calls;
        });
        const int64_t start = battle.loop.SimulationFrame();
        for (int i = 0; i < frames; ++i) battle.loop.SimulateOneFrame();
        // At most one call, not exactly one, because the wait may be longer than the frames
        // stepped here.
        EXPECT_LE(calls, 1);
        // Made relative to the frame of scheduling, since several calls share one battle. The
        // second call in the test below starts after frame 6 and fires at frame 9, which gives 3.
        return firedAt == 0 ? 0 : firedAt - start;
    }

    TestBattle battle;
};

TEST_F(ApplyActionAfterDurationTest, CountsDownInWholeFrames) {
    // A frame takes 50 ms off the wait. 100 ms is used up after two frames, while 101 ms still has
    // 1 ms left then and needs a third. Zero and negative waits fire at the end of the first
    // frame, not at once.
    EXPECT_EQ(FiredAt(100), 2);
    EXPECT_EQ(FiredAt(101), 3);
    EXPECT_EQ(FiredAt(150), 3);
    EXPECT_EQ(FiredAt(50), 1);
    EXPECT_EQ(FiredAt(1), 1);
    EXPECT_EQ(FiredAt(0), 1);
    EXPECT_EQ(FiredAt(-200), 1);
    // 19 frames cover 950 ms, so the callback is still waiting. This case has to stay last: the
    // pending callback refers to locals of a FiredAt call that has returned, so no later frame may
    // reach it.
    EXPECT_EQ(FiredAt(1000, 19), 0);
}

TEST_F(ApplyActionAfterDurationTest, AHandlerScheduledDuringAFrameCountsFromTheNextFrameBegin) {
    int64_t firedAt = 0;
    bool scheduled = false;
    battle.OnEveryFrameEnd([&] {
        // The handler runs at every frame end, and the flag limits it to one scheduling. Without
        // it the callbacks would fire at frames 3, 4 and 5, and firedAt would end as 5.
        if (scheduled) return;
        scheduled = true;
        ApplyActionAfterDuration::ScheduleAction(battle.context, 100, [&] { firedAt = battle.loop.SimulationFrame(); });
    });
    for (int i = 0; i < 5; ++i) battle.loop.SimulateOneFrame();
    // Joined during frame 1's end (with 100 ms left), then frames 2 and 3.
    EXPECT_EQ(firedAt, 3);
}

TEST_F(ApplyActionAfterDurationTest, NeedsALoop) {
    GameSimulationContext bare;
    EXPECT_THROW(ApplyActionAfterDuration::ScheduleAction(bare, 100, [] {}), InvalidOperationException);
    // The loop has to be checked before anything is spawned, so that a failed call leaves no
    // object behind in the context.
    EXPECT_EQ(bare.SpawnedObjectCount(), 0u);
}

TEST_F(GameActionExecutorSurrenderTest, AnActionThatThrowsStaysListedWithWhatFollowsAndTheRunOnesLeave) {
    battle.context.battlefield.castleUnits[1] = nullptr;
    executor.AddGameAction(GameActionExecutorAction(ActionType::PlayEmote, 0, 5, 1));  // later: kept
    executor.AddGameAction(GameActionExecutorAction(ActionType::PlayEmote, 0, 1, 2));  // runs
    executor.AddGameAction(GameActionExecutorAction(ActionType::Surrender, 1, 1));     // throws
    executor.AddGameAction(GameActionExecutorAction(ActionType::PlayEmote, 0, 1, 3));  // not reached
    // The walk keeps the first action, runs the second and throws at the third. The list must be
    // tidied even on this way out, or the emote that has run would be shown again on the next
    // frame.
    EXPECT_THROW(Frames(1), InvalidOperationException);
    EXPECT_THAT(journal, ElementsAre("emote 0 2 at 1"));
    EXPECT_THAT(executor.gameActionList, ElementsAre(GameActionExecutorAction(ActionType::PlayEmote, 0, 5, 1),
                                                     GameActionExecutorAction(ActionType::Surrender, 1, 1),
                                                     GameActionExecutorAction(ActionType::PlayEmote, 0, 1, 3)));
}

// Mixes 100 later actions into 100000 due ones. The size also makes a removal that shifts the rest
// of the list for each action show up as a slow test.
TEST_F(GameActionExecutorTest, AFrameOfManyActionsRunsThemAllInOrderAndKeepsTheLaterOnesInOrder) {
    constexpr int32_t kActions = 100000;
    int32_t shown = 0;
    bool inOrder = true;
    battle.context.OnShowPlayerEmote.Subscribe([&](int32_t, int32_t emote) {
        // Emote numbers were handed out as i % 11 in the order of adding, so the nth one shown
        // must match its own position modulo 11. A swap of neighbours or a lost action breaks the
        // match.
        inOrder = inOrder && emote == shown % 11;
        ++shown;
    });
    for (int32_t i = 0; i < kActions; ++i) {
        executor.AddGameAction(GameActionExecutorAction(ActionType::PlayEmote, 0, 1, i % 11));
        // Each thousandth step adds one action for a frame from 2 to 101, with i as its id. The
        // survivors must then read 0, 1000, 2000 and so on up to 99000.
        if (i % 1000 == 0) executor.AddGameAction(GameActionExecutorAction(ActionType::PlayEmote, 1, 2 + i / 1000, 0, i));
    }
    Frames(1);
    EXPECT_EQ(shown, kActions);
    EXPECT_TRUE(inOrder);
    ASSERT_EQ(executor.gameActionList.size(), 100u);
    for (size_t i = 0; i < executor.gameActionList.size(); ++i)
        EXPECT_EQ(executor.gameActionList[i].actionId, static_cast<int32_t>(i * 1000));
}

TEST_F(GameActionExecutorTest, ATurnCommandHandsOnAtMostItsCapAndLogsWhyTheRestAreDropped) {
    ComboCommand command;
    for (int32_t i = 0; i < 1000; ++i) command.gameActions.push_back(GameActionExecutorAction(ActionType::PlayEmote, i % 2, 1, 1, i));
    command.Process(battle.context);
    ASSERT_EQ(executor.gameActionList.size(), ComboCommand::maximumGameActions);
    // Ids follow the position in the command, so 255 at the back shows that the first 256 were
    // kept and the last 1000 - 256 = 744 cut off.
    EXPECT_EQ(executor.gameActionList.back().actionId, static_cast<int32_t>(ComboCommand::maximumGameActions) - 1);
    EXPECT_THAT(battle.log.warnings, ElementsAre("Turn command carries 1000 game actions, more than the 256 a turn "
                                                 "may carry: the last 744 dropped."));

    battle.log.warnings.clear();
    // Exactly the cap must pass without a warning.
    command.gameActions.resize(ComboCommand::maximumGameActions);
    command.Process(battle.context);
    // The cap holds for one command, not for the executor's list. No frame is stepped in between,
    // so both batches are still there: 2 * 256 = 512.
    EXPECT_EQ(executor.gameActionList.size(), 2 * ComboCommand::maximumGameActions);
    EXPECT_THAT(battle.log.warnings, IsEmpty());
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game
