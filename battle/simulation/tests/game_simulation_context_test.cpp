/*
 * Checks how the battle context keeps score, ends a battle, boosts a card, feeds the frame hash
 * and owns the objects it spawns. Most cases build a TestBattle, write the starting values
 * straight into the context's public score and services, make one call and read the same fields
 * back. Cases on a bare GameSimulationContext show which calls work without services and which
 * throw. The parameterised suites keep inputs and expected results side by side in small case
 * structs. The last part follows object lifetime, from Spawn through removal from the loop to the
 * end of the context.
 */
#include "battle/simulation/game_simulation_context.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "battle/simulation/mana_manager.h"
#include "battle/simulation/rune_factory.h"
#include "battle/simulation/tests/support/battle_context_fixture.h"
#include "lockstep/errors.h"
#include "lockstep/math/fnv_incremental_hash.h"

namespace Quarrystone::Drovn::Game {
namespace {

using SharedDataDefinitions::BattleCompletedReason;
using SharedDataDefinitions::WinningPlayer;
using Testing::TestBattle;
using ::testing::ElementsAre;

// The value 2 lies outside the player indices 0 and 1, so it can stand for nobody. GameTimeSpan is
// called here on a context that was given no loop, and must answer zero rather than fail.
TEST(GameSimulationContextTest, ANewContextHasNobodySurrenderedAndNoPoints) {
    GameSimulationContext context;
    EXPECT_EQ(context.score.surrenderedPlayerId, 2);
    EXPECT_FALSE(context.score.HasSomeoneSurrendered);
    EXPECT_THAT(context.score.playerDestructionPoints, ElementsAre(0, 0));
    EXPECT_TRUE(context.battlefield.navigationBlockers.empty());
    EXPECT_TRUE(context.battlefield.destructibleObjects.empty());
    EXPECT_TRUE(context.battlefield.capturePoints.empty());
    EXPECT_FALSE(context.score.gameRunning);
    EXPECT_FALSE(context.score.gameComplete);
    EXPECT_EQ(context.GameTimeSpan(), std::chrono::milliseconds::zero());
    // The context itself adds nothing to the hash.
    EXPECT_EQ(context.ContributeToHash(0x1234u), 0x1234u);
}

// ---- Towers and castles -----------------------------------------------------------------

struct TowerCase {
    // Index of the player who loses the tower; the point goes to the other one.
    int32_t fallenPlayer;
    std::array<int32_t, 2> pointsBefore;
    // Counted before the call. The boost depends on the count after it, so 2 here means one tower
    // left.
    int32_t towersBefore;
    std::array<int32_t, 2> pointsAfter;
    int32_t towersAfter;
    int64_t milliManaAfter;  // of the fallen tower's player, who started with 1000
};

// GoogleTest finds this overload through the namespace of its argument and uses it to describe a
// failing case, so it has to stay in the same namespace as TowerCase.
void PrintTo(const TowerCase& c, std::ostream* os) {
    *os << "player " << c.fallenPlayer << " loses a tower, " << c.towersBefore << " standing before";
}

class TowerDestroyedTest : public ::testing::TestWithParam<TowerCase> {};

// Trace of the first case: player 1 falls from 2 towers to 1, so the boost is entry 1 of {3, 2},
// which is 2 mana. 1000 + 2 * 1000 gives 3000 milli-mana, and player 0 goes from 0 points to 1.
TEST_P(TowerDestroyedTest, TheOpponentScoresAndTheLoserGetsTheBoostForTheTowersLeft) {
    const TowerCase& c = GetParam();
    TestBattle battle;  // boosts {3, 2}
    auto& context = battle.context;
    context.score.playerDestructionPoints = c.pointsBefore;
    // The player who is not hit keeps 2 towers in each case, so the check after the call can tell
    // that the other count was left alone.
    context.score.towerCounts[0] = c.fallenPlayer == 0 ? c.towersBefore : 2;
    context.score.towerCounts[1] = c.fallenPlayer == 1 ? c.towersBefore : 2;
    // Both start with the same mana, so a boost paid to the wrong player shows up in both mana
    // checks.
    context.battleServices.manaManager->currentPlayerMilliMana = {1000, 1000};

    context.TowerDestroyed(c.fallenPlayer);

    EXPECT_EQ(context.score.playerDestructionPoints, c.pointsAfter);
    EXPECT_EQ(c.fallenPlayer == 0 ? context.score.towerCounts[0] : context.score.towerCounts[1], c.towersAfter);
    EXPECT_EQ(c.fallenPlayer == 0 ? context.score.towerCounts[1] : context.score.towerCounts[0], 2);
    const auto fallen = static_cast<std::size_t>(c.fallenPlayer);
    EXPECT_EQ(context.battleServices.manaManager->currentPlayerMilliMana[fallen], c.milliManaAfter);
    // 1 - fallen turns 0 into 1 and 1 into 0. The opponent is paid in points and must get no mana.
    EXPECT_EQ(context.battleServices.manaManager->currentPlayerMilliMana[1 - fallen], 1000);
}

// The cases cover both players and both tower counts. In the last one the opponent already has 3
// points, so the score stays while the tower count still drops to 0 and the boost is still paid:
// 1000 + 3000 = 4000.
INSTANTIATE_TEST_SUITE_P(Towers, TowerDestroyedTest,
                         ::testing::Values(
                             // Player 1 with both towers standing loses one: boost[1] = 2 mana.
                             TowerCase{1, {0, 0}, 2, {1, 0}, 1, 3000},
                             // ... its last one: boost[0] = 3 mana.
                             TowerCase{1, {1, 0}, 1, {2, 0}, 0, 4000},
                             TowerCase{0, {0, 2}, 2, {0, 3}, 1, 3000},
                             // Points never exceed 3.
                             TowerCase{0, {0, 3}, 1, {0, 3}, 0, 4000}));

// One tower is left, so the boost is 2 mana: 9500 + 2000 would be 11500, and the result is held at
// 10000.
TEST(GameSimulationContextTest, TheTowerBoostIsCappedLikeAnyMana) {
    TestBattle battle;
    battle.context.score.towerCounts[0] = 2;
    battle.context.battleServices.manaManager->currentPlayerMilliMana = {9500, 0};
    battle.context.TowerDestroyed(0);
    EXPECT_EQ(battle.context.battleServices.manaManager->currentPlayerMilliMana[0], 10000);
}

// Each check isolates one precondition: a player index of 0 or 1, a boost entry for the towers
// left, and the rules that a bare context lacks.
TEST(GameSimulationContextTest, AFallenTowerNeedsAPlayerAndABoostForTheTowersLeft) {
    TestBattle battle;
    EXPECT_THROW(battle.context.TowerDestroyed(2), ArgumentOutOfRangeException);
    EXPECT_THROW(battle.context.TowerDestroyed(-1), ArgumentOutOfRangeException);

    // One less than 0 is -1, and the boost list has entries 0 and 1, so the lookup throws instead
    // of reading outside the list.
    battle.context.score.towerCounts[1] = 0;  // a third tower cannot fall
    EXPECT_THROW(battle.context.TowerDestroyed(1), IndexOutOfRangeException);

    GameSimulationContext withoutRules;
    // The player and the tower count are valid here, so the exception comes from what the context
    // has not been given.
    withoutRules.score.towerCounts[0] = 2;
    EXPECT_THROW(withoutRules.TowerDestroyed(0), InvalidOperationException);
}

// The score ends at 3 whatever it was before: player 0 goes from 1 to 3, not to 4, and player 1
// from 2 to 3. A bare context is enough, as a castle pays no mana boost.
TEST(GameSimulationContextTest, AFallenCastleGivesTheOpponentThreePoints) {
    GameSimulationContext context;
    context.score.playerDestructionPoints = {1, 2};
    context.CastleDestroyed(1);
    EXPECT_THAT(context.score.playerDestructionPoints, ElementsAre(3, 2));
    context.CastleDestroyed(0);
    EXPECT_THAT(context.score.playerDestructionPoints, ElementsAre(3, 3));
    EXPECT_THROW(context.CastleDestroyed(5), ArgumentOutOfRangeException);
}

// ---- The end of the battle --------------------------------------------------------------

struct GameSimulationContextEndCase {
    BattleCompletedReason reason;
    std::array<int32_t, 2> points;
    // Only GameComplete compares the points; the other two reasons listed below give a draw at any
    // of their scores.
    WinningPlayer winner;
};

// Enum names come as an optional value, so a reason without a name is printed as a question mark
// instead of failing inside the printer.
void PrintTo(const GameSimulationContextEndCase& c, std::ostream* os) {
    *os << Json::EnumName(c.reason).value_or("?") << ", points " << c.points[0] << ":" << c.points[1];
}

class EndGameSimulationTest : public ::testing::TestWithParam<GameSimulationContextEndCase> {};

TEST_P(EndGameSimulationTest, TheWinnerFollowsTheReasonAndThePoints) {
    const GameSimulationContextEndCase& c = GetParam();
    TestBattle battle;
    // Counted rather than flagged, so a second notification for the same battle would fail the
    // check at the end.
    int completions = 0;
    // The checks inside the listener fix the order of steps: the score must be marked complete and
    // the manager paused before the event is raised. A listener that reads the outcome relies on
    // this.
    battle.context.OnBattleCompleted.Subscribe([&] {
        ++completions;
        // Listeners already see the finished battle.
        EXPECT_TRUE(battle.context.score.gameComplete);
        EXPECT_TRUE(battle.manager.paused());
    });
    // Starting first puts the manager into its running state, so the pause seen later is caused by
    // ending the battle.
    battle.context.StartGame();
    battle.context.score.playerDestructionPoints = c.points;

    battle.context.EndGameSimulation(c.reason);

    EXPECT_EQ(battle.context.score.winner, c.winner);
    EXPECT_EQ(battle.context.score.gameCompletedReason, c.reason);
    EXPECT_FALSE(battle.context.score.gameRunning);
    EXPECT_TRUE(battle.context.score.gameComplete);
    EXPECT_TRUE(battle.manager.paused());
    // Ending a battle is a regular change of state, so it must leave the manager paused and not in
    // its bad state.
    EXPECT_FALSE(battle.manager.badStateDetected());
    EXPECT_EQ(completions, 1);
}

// Equal points draw and the higher score wins, even at 0:1. A lost connection at 3:0 and a bad
// state at 0:3 are still draws, which shows that the reason is looked at before the points.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, EndGameSimulationTest,
    ::testing::Values(GameSimulationContextEndCase{BattleCompletedReason::GameComplete, {2, 2}, WinningPlayer::Draw},
                      GameSimulationContextEndCase{BattleCompletedReason::GameComplete, {3, 1}, WinningPlayer::Player0},
                      GameSimulationContextEndCase{BattleCompletedReason::GameComplete, {0, 1}, WinningPlayer::Player1},
                      GameSimulationContextEndCase{BattleCompletedReason::LostConnection, {3, 0}, WinningPlayer::Draw},
                      GameSimulationContextEndCase{BattleCompletedReason::BadState, {0, 3}, WinningPlayer::Draw}));

// One call has to change both sides, the score's flag and the manager's state.
TEST(GameSimulationContextTest, StartGameRunsTheBattleAndStartsTheManager) {
    TestBattle battle;
    battle.context.StartGame();
    EXPECT_TRUE(battle.context.score.gameRunning);
    EXPECT_EQ(battle.manager.state(), GameSimulationManager::SimulationState::Running);
}

TEST(GameSimulationContextTest, EmotesReachEveryListenerAndNeedNone) {
    TestBattle battle;
    battle.context.ShowPlayerEmote(0, 4);  // nobody listens: nothing happens

    std::vector<std::pair<int32_t, int32_t>> shown;
    // The emote sent before this subscription is not replayed, so the list holds just the later
    // one. Player 1 and emote 7 differ, so swapped arguments would show.
    battle.context.OnShowPlayerEmote.Subscribe([&](int32_t player, int32_t emote) { shown.emplace_back(player, emote); });
    battle.context.ShowPlayerEmote(1, 7);
    EXPECT_THAT(shown, ElementsAre(std::pair<int32_t, int32_t>{1, 7}));
}

TEST(GameSimulationContextTest, CompletionInfoReportsTheOutcomeAndTheRunesPlayed) {
    TestBattle battle;
    // The rune flags are read from this service, so it has to be in place before the info is
    // requested. The two flags differ to reveal a mix-up of the players.
    battle.context.battleServices.runeFactory = std::make_unique<RuneFactory>();
    battle.context.battleServices.runeFactory->runePlayed = {false, true};
    battle.context.StartGame();
    battle.context.score.playerDestructionPoints = {1, 3};
    battle.context.EndGameSimulation(BattleCompletedReason::GameComplete);

    // Read after the battle has ended, because winner and reason are settled by EndGameSimulation.
    const CompletionInfo info = battle.context.GetCompletionInfo();
    EXPECT_EQ(info.completedReason, BattleCompletedReason::GameComplete);
    EXPECT_EQ(info.winner, WinningPlayer::Player1);
    EXPECT_THAT(info.playerDestructionPoints, ElementsAre(1, 3));
    EXPECT_THAT(info.playerUsedRune, ElementsAre(false, true));
}

// The loop is stepped directly, without the manager, so the time follows from the frame count
// alone: 3 * 50 = 150 ms.
TEST(GameSimulationContextTest, GameTimeSpanIsFiftyMillisecondsPerFrame) {
    TestBattle battle;
    for (int i = 0; i < 3; ++i) battle.loop.SimulateOneFrame();
    EXPECT_EQ(battle.context.GameTimeSpan(), std::chrono::milliseconds(150));
}

TEST(GameSimulationContextTest, CopyStateTakesTheOutcomeAndTheTowerCounts) {
    GameSimulationContext real;
    real.score.winner = WinningPlayer::Player1;
    real.score.gameCompletedReason = BattleCompletedReason::LostConnection;
    real.score.gameComplete = true;
    real.score.gameRunning = false;
    real.score.towerCounts[1] = 1;
    // The two counts differ from each other, so copying one player's count into both places would
    // be noticed.
    real.score.towerCounts[0] = 0;
    // Set to something other than zero so that the last check can prove the points are not copied.
    real.score.playerDestructionPoints = {0, 3};

    GameSimulationContext copy;
    // Starts opposite to the source, so the false seen afterwards must come from the copy.
    copy.score.gameRunning = true;
    copy.CopyStateFromRealContext(real);
    EXPECT_EQ(copy.score.winner, WinningPlayer::Player1);
    EXPECT_EQ(copy.score.gameCompletedReason, BattleCompletedReason::LostConnection);
    EXPECT_TRUE(copy.score.gameComplete);
    EXPECT_FALSE(copy.score.gameRunning);
    EXPECT_EQ(copy.score.towerCounts[1], 1);
    EXPECT_EQ(copy.score.towerCounts[0], 0);
    // Only those: the points stay the copy's own.
    EXPECT_THAT(copy.score.playerDestructionPoints, ElementsAre(0, 0));
}

// ---- The card of the day ----------------------------------------------------------------

struct BoostCase {
    int32_t cardId;
    int32_t storedLevel;  // the profile's 0-based level; shown as level + 1
    bool boosted;
    // A boosted card gets 4 + 2 = 6; one that is not boosted keeps 4.
    int32_t cardLevel;  // from a base level of 4
};

void PrintTo(const BoostCase& c, std::ostream* os) {
    *os << "card " << c.cardId << ", stored level " << c.storedLevel;
}

class CardBoostTest : public ::testing::TestWithParam<BoostCase> {};

TEST_P(CardBoostTest, TheCardOfTheDayIsBoostedFromTheMinimumDisplayLevel) {
    const BoostCase& c = GetParam();
    TestBattle battle;  // card-of-the-day minimum display level 3, boost 2
    battle.context.boostedCard = 17;
    // Only player 1 gets a profile. A lookup under index 0 would throw for card 17 instead of
    // quietly giving the expected answer.
    battle.context.playerProfiles[1] = SharedDataDefinitions::PlayerProfile{};
    battle.context.playerProfiles[1]->Level = c.storedLevel;

    EXPECT_EQ(battle.context.IsCardBoosted(1, c.cardId), c.boosted);
    EXPECT_EQ(battle.context.GetCardBoostedLevel(1, c.cardId, 4), c.cardLevel);
}

// The minimum is inclusive: stored level 2 shows as 3 and is boosted, stored level 1 shows as 2
// and is not. The boost does not grow with the level, as stored level 19 also gives 6.
INSTANTIATE_TEST_SUITE_P(Boosts, CardBoostTest,
                         ::testing::Values(BoostCase{17, 2, true, 6},    // display level 3
                                           BoostCase{17, 1, false, 4},   // display level 2
                                           BoostCase{18, 19, false, 4},  // another card
                                           BoostCase{17, 19, true, 6}));

// The card is compared before the profile is needed: card 5 is answered with false although no
// profile exists, while card 17 needs one and throws.
TEST(GameSimulationContextTest, OnlyTheCardOfTheDayNeedsTheProfile) {
    TestBattle battle;
    battle.context.boostedCard = 17;
    EXPECT_FALSE(battle.context.IsCardBoosted(0, 5));
    EXPECT_THROW(battle.context.IsCardBoosted(0, 17), InvalidOperationException);
    EXPECT_THROW(battle.context.IsCardBoosted(2, 17), ArgumentOutOfRangeException);
}

// ---- The frame hash addition ------------------------------------------------------------

TEST(GameSimulationContextTest, FrameHashAdditionFoldsTheGeneratorPositionAsEightBytes) {
    TestBattle battle({.randomSeed = 77});
    // The addition refers to the context and reads the generator at each call, so the draws made
    // further down change its result.
    GameSimulationContext::FrameHashAddition addition(battle.context);
    using Lockstep::Math::FNVIncrementalHash;

    // Seeded and not yet drawn from: position 624.
    EXPECT_EQ(addition.ContributeToHash(FNVIncrementalHash::initialBasis),
              FNVIncrementalHash::CalculateIncrementalHash(int64_t{624}, FNVIncrementalHash::initialBasis));
    // The Mersenne Twister refills its 624 words on the first draw and starts again from the
    // front, so two draws move the position from 624 to 2, not to 626.
    battle.context.services.randomSystem->genrand_int32();
    battle.context.services.randomSystem->genrand_int32();
    // A different starting hash shows that the incoming value is folded in and not replaced.
    EXPECT_EQ(addition.ContributeToHash(5), FNVIncrementalHash::CalculateIncrementalHash(int64_t{2}, 5));

    GameSimulationContext withoutGenerator;
    GameSimulationContext::FrameHashAddition orphan(withoutGenerator);
    EXPECT_THROW(orphan.ContributeToHash(0), InvalidOperationException);
}

// A generator that has drifted apart between two machines must show in the hash at once, even if
// the drawn number was never used.
TEST(GameSimulationContextTest, OneExtraDrawChangesTheNextFrameHash) {
    TestBattle a;
    TestBattle b;
    for (TestBattle* battle : {&a, &b}) {
        // The context owns the addition and the loop is handed a reference, so the object has to
        // stay in place while frames run.
        battle->context.battleServices.frameHashAddition =
            std::make_unique<GameSimulationContext::FrameHashAddition>(battle->context);
        battle->loop.AddHashContributor(*battle->context.battleServices.frameHashAddition);
        battle->loop.SimulateOneFrame();
    }
    // Both battles must agree up to here, otherwise the difference found later would not prove
    // that the extra draw caused it.
    ASSERT_EQ(a.loop.frameHashValue(), b.loop.frameHashValue());
    b.context.services.randomSystem->genrand_int32();
    a.loop.SimulateOneFrame();
    b.loop.SimulateOneFrame();
    EXPECT_NE(a.loop.frameHashValue(), b.loop.frameHashValue());
}

// ---- Ownership --------------------------------------------------------------------------

class Tracked {
public:
    // The list is held by reference, so it must outlive the object, whose destructor writes to it.
    Tracked(std::vector<std::string>& destroyed, std::string name)
        : destroyed_(destroyed), name_(std::move(name)) {}
    ~Tracked() { destroyed_.push_back(name_); }
    const std::string& name() const { return name_; }

private:
    std::vector<std::string>& destroyed_;
    std::string name_;
};

TEST(GameSimulationContextTest, SpawnedObjectsLiveUntilTheContextEndsAndGoLastFirst) {
    // Declared outside the inner block, because the destructors run at the block's closing brace
    // and still need the list.
    std::vector<std::string> destroyed;
    {
        GameSimulationContext context;
        // Spawn passes its arguments on to the constructor and returns a reference to an object
        // the context keeps, so the caller must not delete it.
        Tracked& first = context.Spawn<Tracked>(destroyed, "first");
        Tracked& second = context.Spawn<Tracked>(destroyed, "second");
        context.Spawn<Tracked>(destroyed, "third");
        EXPECT_EQ(context.SpawnedObjectCount(), 3u);
        EXPECT_EQ(first.name(), "first");
        EXPECT_EQ(second.name(), "second");
        EXPECT_TRUE(destroyed.empty());
    }
    // Reverse order, as with local variables, lets an object still use those spawned before it
    // while it is being destroyed.
    EXPECT_THAT(destroyed, ElementsAre("third", "second", "first"));
}

// Objects of every size and alignment, far more than one block holds, each whole and apart
// from the others: every byte written stays as written, and they still go last first. A
// constructor that throws leaves no entry, and the objects before and after it intact.
struct alignas(64) WideAligned {
    std::array<uint8_t, 64> bytes{};
};
struct Large {
    std::array<uint8_t, 100000> bytes{};  // more than a first block
};
// No object ever comes into being here, so there must be nothing to count and nothing to destroy.
struct Throws {
    Throws() { throw std::runtime_error("no"); }
};

TEST(GameSimulationContextTest, SpawnedObjectsOfAnySizeKeepTheirAlignmentAndTheirBytes) {
    std::vector<std::string> destroyed;
    {
        GameSimulationContext context;
        // Remembers where an object lies and what was written there. The raw addresses are used
        // again after all the spawning, so the context must not move objects when it needs more
        // room.
        struct Span {
            uint8_t* bytes;
            std::size_t size;
            uint8_t value;
        };
        std::vector<Span> spans;
        for (int i = 0; i < 3000; ++i) {
            // Overwrites the whole object with the low byte of i, so objects spawned one after
            // another carry different values and a stray write can be recognised.
            auto fill = [&](auto& object, std::size_t alignment) {
                auto* bytes = reinterpret_cast<uint8_t*>(&object);
                EXPECT_EQ(reinterpret_cast<std::uintptr_t>(bytes) % alignment, 0u) << i;
                std::fill(bytes, bytes + sizeof object, static_cast<uint8_t>(i));
                spans.push_back({bytes, sizeof object, static_cast<uint8_t>(i)});
            };
            // The order forces padding: a 3-byte array is followed by an int64_t, and later by a
            // type that needs a 64-byte boundary.
            switch (i % 4) {
                case 0: fill(context.Spawn<WideAligned>(), 64); break;
                case 1: fill(context.Spawn<std::array<uint8_t, 3>>(), 1); break;
                case 2: fill(context.Spawn<int64_t>(), alignof(int64_t)); break;
                // 500 is a multiple of 4, so i % 500 == 3 falls into this branch each time: 3,
                // 503, up to 2503, six large objects in all. The other values of i that get here
                // spawn nothing.
                default: if (i % 500 == 3) fill(context.Spawn<Large>(), alignof(Large)); break;
            }
        }
        EXPECT_THROW(context.Spawn<Throws>(), std::runtime_error);
        // Taken after the failed spawn, so the next check shows that one further object adds
        // exactly one entry.
        const std::size_t count = context.SpawnedObjectCount();
        context.Spawn<Tracked>(destroyed, "after");
        EXPECT_EQ(context.SpawnedObjectCount(), count + 1);
        // No two objects overlap, and each holds what was written into it.
        std::vector<Span> sorted = spans;
        // Sorted by address, it is enough to compare neighbours: if each object ends at or before
        // the start of the next, no two of them overlap.
        std::sort(sorted.begin(), sorted.end(), [](const Span& a, const Span& b) { return a.bytes < b.bytes; });
        for (std::size_t k = 1; k < sorted.size(); ++k)
            ASSERT_LE(sorted[k - 1].bytes + sorted[k - 1].size, sorted[k].bytes);
        // Checked after the last spawn, so damage done to an early object by a later one is found
        // too.
        for (const Span& span : spans)
            ASSERT_TRUE(std::all_of(span.bytes, span.bytes + span.size, [&](uint8_t b) { return b == span.value; }));
    }
    EXPECT_THAT(destroyed, ElementsAre("after"));
}

// A simulant that leaves the loop after its first frame, as a dead unit does.
class ShortLived final : public Lockstep::Simulation::ILockstepSimulant {
public:
    explicit ShortLived(Lockstep::Simulation::ILockstepSimulation& loop) : loop_(loop) {}
    void SimulationPreUpdate(int64_t) override {}
    // Removes itself while the loop is in the middle of a frame. If the removal failed, the
    // counter would go on rising with each frame.
    void SimulationUpdate(int64_t) override {
        ++updates;
        loop_.RemoveSimulant(*this);
    }
    void SimulationPostUpdate(int64_t) override {}
    void CleanupReferences(const std::vector<ILockstepSimulant*>&) override {}
    void RemovedFromSimulation() override { removed = true; }

    int updates = 0;
    bool removed = false;

private:
    Lockstep::Simulation::ILockstepSimulation& loop_;
};

TEST(GameSimulationContextTest, AnObjectRemovedFromTheSimulationStaysUsable) {
    TestBattle battle;
    // The context owns the unit and the loop merely refers to it. Leaving the loop therefore ends
    // its updates but not its life, and the pointer kept below stays valid until the context goes.
    ShortLived& unit = battle.context.Spawn<ShortLived>(battle.loop);
    ShortLived* target = &unit;  // a reference another object keeps
    battle.loop.AddSimulant(unit);
    for (int i = 0; i < 3; ++i) battle.loop.SimulateOneFrame();

    EXPECT_TRUE(target->removed);
    // Three frames ran, but the unit took part in the first one alone.
    EXPECT_EQ(target->updates, 1);
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game
