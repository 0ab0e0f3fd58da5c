/*
 * Checks the battle clock frame by frame: the late speed-up of units, the end of the battle at the
 * limit, in overtime or on points, and the moving play zones. ClockBattle puts a
 * GameTimeFrameHandler into a test battle's context and notes the frame in which OnBattleCompleted
 * fires. A test sets scores, zones or troops, lets RunUntilEndOr drive the loop, then reads clock,
 * score and stats. A frame is 50 ms, so one second is 20 frames and 180 s are 3600.
 */
#include "battle/simulation/game_time_frame_handler.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "battle/simulation/game_simulation_context.h"
#include "battle/simulation/tests/capture_point_test_battle.h"
#include "battle/units/attacks/attack_stat.h"
#include "battle/units/facing/facing_stat.h"
#include "battle/units/movement/movement_stat.h"
#include "lockstep/errors.h"
#include "rules/battle_ruleset.h"

namespace Quarrystone::Drovn::Game {
namespace {

using CaptureTesting::AttackKind;
using CaptureTesting::CaptureBattle;
using CaptureTesting::RecordingUnitVisual;
using CaptureTesting::TroopParts;
using SharedDataDefinitions::BattleCompletedReason;
using SharedDataDefinitions::WinningPlayer;
using ::testing::Each;
using ::testing::ElementsAreArray;

// The test battle's rules: 180 s, 60 s of overtime, the end game from 120 s, up to +500.
class ClockBattle : public CaptureBattle {
public:
    // The clock reads the rules here, so a rule changed after construction comes too late for it.
    // The subscription captures this, so the object has to stay where it was built.
    explicit ClockBattle(bool start = true) {
        auto& ctx = context();
        ctx.battleServices.gameTimeFrameHandler = std::make_unique<GameTimeFrameHandler>();
        clock = ctx.battleServices.gameTimeFrameHandler.get();
        clock->Initialize(ctx);
        if (start) ctx.score.gameRunning = true;
        ctx.OnBattleCompleted.Subscribe([this] { endFrames.push_back(battle.loop.SimulationFrame()); });
    }

    // Runs frames until the battle ends or the frame count reaches lastFrame.
    void RunUntilEndOr(int64_t lastFrame) {
        while (endFrames.empty() && battle.loop.SimulationFrame() < lastFrame) battle.loop.SimulateOneFrame();
    }
    // Runs step at the beginning of the given frame, before the clock's frame end.
    void AtFrameBegin(int64_t frame, std::function<void()> step) {
        // The first callback is left empty and the work goes into the second, so that step runs
        // before the clock judges the frame. step is captured by value because the caller's
        // function object may be gone when the frame comes.
        auto& hook = context().Spawn<Testing::FrameStep>(std::function<void()>{}, [this, frame, step] {
            if (battle.loop.SimulationFrame() == frame) step();
        });
        battle.loop.AddFrameHandler(hook);
    }

    GameTimeFrameHandler* clock = nullptr;
    std::vector<int64_t> endFrames;
};

// ---- Schedule ---------------------------------------------------------------------------

TEST(GameTimeScheduleTest, SixtyTicksOfEightFromFrame2420ToTheTimeLimit) {
    ClockBattle battle;
    EXPECT_EQ(battle.clock->targetEndGameSpeedChangeSimulationFrame, 2420);
    EXPECT_EQ(battle.clock->speedIncreasePerTick, 8);  // 500 / 60, truncated
    EXPECT_EQ(battle.clock->durationDecreasePerTick, 8);

    std::vector<int64_t> tickFrames;
    int32_t seen = 0;
    battle.battle.OnEveryFrameEnd([&] {
        if (battle.clock->currentSpeedIncrease != seen) {
            tickFrames.push_back(battle.battle.loop.SimulationFrame());
            seen = battle.clock->currentSpeedIncrease;
        }
    });
    // The score stays 0:0, so the battle goes into overtime instead of ending at 3600. Running on
    // to 4000 thereby shows as well that no tick follows the limit.
    battle.RunUntilEndOr(4000);

    std::vector<int64_t> expected;
    for (int64_t frame = 2420; frame <= 3600; frame += 20) expected.push_back(frame);
    EXPECT_THAT(tickFrames, ElementsAreArray(expected));
    // 60 ticks of 8 make 480, not the rule's 500: the 20 lost in the truncation are not made up at
    // the last tick.
    EXPECT_EQ(battle.clock->currentSpeedIncrease, 480);
    EXPECT_EQ(battle.clock->currentDurationDecrease, 480);
}

TEST(GameTimeScheduleTest, EveryUnitInPlaySpeedsUpAtEveryTick) {
    ClockBattle battle;
    TroopParts& troop = battle.MakeTroop({.player = 0, .position = {0, -30000}, .speed = 2000});
    TroopParts& tower = battle.MakeTroop({.player = 1, .position = {-9000, 20000}, .speed = 0, .infantry = false,
                                          .attack = AttackKind::Multiple, .numberOfAttacks = 2, .turns = false,
                                          .isTower = true});
    battle.RunUntilEndOr(3700);

    const auto& attack = static_cast<SingleAttackStatModifier&>(*troop.unit.unitStatsModifier->attackStat);
    // 1000 ms and 500 ms at +480: x 1000 / 1480.
    EXPECT_EQ(static_cast<int32_t>(attack.attackDuration), 675);
    // Durations shrink by division while speeds grow by multiplication: 500 x 1000 / 1480 is
    // 337.8, cut to 337, and the movement speed below becomes 2000 x 1.48 = 2960.
    EXPECT_EQ(static_cast<int32_t>(attack.durationUntilDamage), 337);
    EXPECT_EQ(static_cast<int32_t>(attack.firstAttackDelayDuration), 0) << "not touched";
    EXPECT_EQ(static_cast<int32_t>(troop.unit.unitStatsModifier->facingStat->turnSpeed), 133200);  // 90000 x 1.48
    EXPECT_EQ(static_cast<int32_t>(troop.unit.unitStatsModifier->movementStat->movementSpeed), 2960);

    const auto& towerAttack = static_cast<MultipleAttackStatModifier&>(*tower.unit.unitStatsModifier->attackStat);
    ASSERT_EQ(towerAttack.attackDurations.size(), 2u);
    for (const auto& duration : towerAttack.attackDurations) EXPECT_EQ(static_cast<int32_t>(duration), 675);
    for (const auto& duration : towerAttack.durationsUntilDamage) EXPECT_EQ(static_cast<int32_t>(duration), 337);
    EXPECT_EQ(static_cast<int32_t>(towerAttack.attackDuration), 675);

    // Nothing yet when it joined, then the sixty ticks.
    const auto& visual = static_cast<RecordingUnitVisual&>(*troop.unit.unitVisualizer);
    ASSERT_EQ(visual.attackSpeedChanges.size(), 61u);
    EXPECT_EQ(visual.attackSpeedChanges.front(), 0);
    // The visual is told the increase of each tick, not the running total.
    EXPECT_THAT(std::vector<int64_t>(visual.attackSpeedChanges.begin() + 1, visual.attackSpeedChanges.end()), Each(8));
}

TEST(GameTimeScheduleTest, AUnitSpawnedLaterStartsWithTheTicksSoFar) {
    ClockBattle battle;
    battle.RunUntilEndOr(2000);
    // Every unit takes the speed-up so far while it is initialised.
    TroopParts& early = battle.MakeTroop({.player = 0, .position = {0, -30000}, .speed = 0});
    EXPECT_EQ(static_cast<int32_t>(early.unit.unitStatsModifier->facingStat->turnSpeed), 90000);

    battle.RunUntilEndOr(2460);  // three ticks: 2420, 2440, 2460
    TroopParts& late = battle.MakeTroop({.player = 0, .position = {0, -30000}, .speed = 0});
    // The late unit gets the 24 of three ticks in one go. That it matches the early one shows that
    // the increases add up on the base value: compounding 1.008 three times would give about
    // 92177.
    EXPECT_EQ(static_cast<int32_t>(late.unit.unitStatsModifier->facingStat->turnSpeed), 92160);  // x 1.024
    EXPECT_EQ(late.unit.unitStatsModifier->facingStat->turnSpeed,
              early.unit.unitStatsModifier->facingStat->turnSpeed);
    const auto& visual = static_cast<RecordingUnitVisual&>(*late.unit.unitVisualizer);
    EXPECT_THAT(visual.attackSpeedChanges, ElementsAreArray({int64_t{24}}));
}

TEST(GameTimeScheduleTest, ATimeLimitWithoutRoomForATickIsRefused) {
    CaptureBattle battle;
    auto& match = *battle.context().ruleset->MatchRuleset;
    // The 500 ms left before the limit hold no whole one-second tick, so the increase would be
    // divided by zero ticks. A plain CaptureBattle is used because ClockBattle would initialise
    // its clock before this change.
    match.EndGameStartTime = 179500;
    GameTimeFrameHandler clock;
    EXPECT_THROW(clock.Initialize(battle.context()), DivideByZeroException);
}

// ---- End of the battle ------------------------------------------------------------------

struct GameTimeFrameHandlerEndCase {
    std::array<int32_t, 2> points;
    int64_t endFrame;
    WinningPlayer winner;
};

// GoogleTest finds this by argument-dependent lookup and prints a failing case with it, instead of
// showing raw bytes.
void PrintTo(const GameTimeFrameHandlerEndCase& c, std::ostream* os) {
    *os << "points " << c.points[0] << ":" << c.points[1];
}

class GameTimeEndTest : public ::testing::TestWithParam<GameTimeFrameHandlerEndCase> {};

TEST_P(GameTimeEndTest, RegularTimeEndsAtTheLimitOvertimeOnlyOnATie) {
    ClockBattle battle;
    battle.context().score.playerDestructionPoints = GetParam().points;
    battle.RunUntilEndOr(6000);
    EXPECT_THAT(battle.endFrames, ElementsAreArray({GetParam().endFrame}));
    EXPECT_EQ(battle.context().score.winner, GetParam().winner);
    EXPECT_TRUE(battle.context().score.gameComplete);
    EXPECT_EQ(battle.context().score.gameCompletedReason, BattleCompletedReason::GameComplete);
}

// A lead of one or two points waits for the limit at frame 3600. A tie adds 60 s, which is 1200
// frames, and is a draw at 4800. Three points end the battle at the first frame end.
INSTANTIATE_TEST_SUITE_P(Scores, GameTimeEndTest,
                         ::testing::Values(GameTimeFrameHandlerEndCase{{1, 0}, 3600, WinningPlayer::Player0},
                                           GameTimeFrameHandlerEndCase{{0, 2}, 3600, WinningPlayer::Player1},
                                           GameTimeFrameHandlerEndCase{{1, 1}, 4800, WinningPlayer::Draw},
                                           GameTimeFrameHandlerEndCase{{0, 0}, 4800, WinningPlayer::Draw},
                                           GameTimeFrameHandlerEndCase{{3, 0}, 1, WinningPlayer::Player0}));

TEST(GameTimeEndTest, APointScoredInOvertimeEndsTheBattleInThatFrame) {
    ClockBattle battle;
    battle.context().score.playerDestructionPoints = {1, 1};
    // The tie carries the battle past 3600. The point is there before frame 4000 ends, so the lead
    // counts in that frame and not in 4001.
    battle.AtFrameBegin(4000, [&] { battle.context().score.playerDestructionPoints[1] = 2; });
    battle.RunUntilEndOr(6000);
    EXPECT_THAT(battle.endFrames, ElementsAreArray({int64_t{4000}}));
    EXPECT_EQ(battle.context().score.winner, WinningPlayer::Player1);
}

TEST(GameTimeEndTest, ACastleFallingEndsTheBattleBeforeTheZonesMove) {
    ClockBattle battle;
    auto& context = battle.context();
    context.playZones.targetPlayZones[0] = 65000;  // player 0's zone is still moving in frame 100
    battle.AtFrameBegin(100, [&] {
        // Frame 100 has begun but only 99 have ended, 10 of them spent on the delay, so the zone
        // has made 89 moves and stands at 44000, short of its target.
        EXPECT_EQ(context.playZones.currentPlayZones[0], -45000 + 1000 * (99 - 10));  // after a 10-frame delay
        context.CastleDestroyed(0);
    });
    battle.RunUntilEndOr(200);
    EXPECT_THAT(battle.endFrames, ElementsAreArray({int64_t{100}}));
    EXPECT_EQ(context.score.winner, WinningPlayer::Player1);
    EXPECT_EQ(context.playZones.currentPlayZones[0], -45000 + 1000 * 89) << "the zone did not move in frame 100";
    EXPECT_FALSE(context.score.gameRunning);
}

TEST(GameTimeEndTest, TheZonesMoveOnlyWhileTheBattleRuns) {
    ClockBattle battle(/*start=*/false);
    auto& context = battle.context();
    context.playZones.targetPlayZones[1] = 40000;
    battle.RunUntilEndOr(30);
    EXPECT_EQ(context.playZones.currentPlayZones[1], 45000);
    context.score.gameRunning = true;
    // Frames 31 to 45 are just enough for the delay and the five moves from 45000 to 40000.
    battle.RunUntilEndOr(45);  // 10 frames of delay, then 1000 per frame
    EXPECT_EQ(context.playZones.currentPlayZones[1], 40000);
}

TEST(GameTimeEndTest, TheTutorialLiftsTheTimeLimitTheSpeedUpAndTheZoneMovement) {
    ClockBattle battle;
    auto& context = battle.context();
    battle.clock->OverrideGameTimeLimitForTutorial();
    TroopParts& troop = battle.MakeTroop({.player = 0, .position = {0, -30000}, .speed = 0});
    context.score.playerDestructionPoints = {1, 0};
    context.playZones.targetPlayZones[0] = -30000;

    // At 1:0 the battle would otherwise end at frame 3600; the run also passes 4800, where
    // overtime would be over.
    battle.RunUntilEndOr(6000);
    EXPECT_TRUE(battle.endFrames.empty());
    EXPECT_TRUE(context.score.gameRunning);
    EXPECT_EQ(battle.clock->currentSpeedIncrease, 0);
    EXPECT_EQ(static_cast<int32_t>(troop.unit.unitStatsModifier->facingStat->turnSpeed), 90000);
    EXPECT_EQ(context.playZones.currentPlayZones[0], -45000);

    // Set between frames, after 6000 has ended, so the clock first sees it at the end of 6001.
    context.score.playerDestructionPoints = {3, 0};  // only destruction points end it
    battle.RunUntilEndOr(6100);
    EXPECT_THAT(battle.endFrames, ElementsAreArray({int64_t{6001}}));
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game
