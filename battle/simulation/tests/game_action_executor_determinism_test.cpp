// Untrusted actions in a running battle: every kind that cannot run is dropped the same
// way on every run, the battle goes on, and its turn hashes are those of the same battle
// without them, against values from an independent model
// (game_action_executor_golden_gen.py).

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/simulation/deck_dealer.h"
#include "battle/simulation/game_action_executor.h"
#include "battle/simulation/game_simulation_context.h"
#include "battle/simulation/tests/support/battle_context_fixture.h"
#include "battle/simulation/tests/support/game_action_executor_services.h"
#include "battle/simulation/turn_commands.h"

namespace Quarrystone::Drovn::Game {
namespace {

using SharedDataDefinitions::ActionType;
using SharedDataDefinitions::GameAction;
using Testing::PlayServices;
using Testing::TestBattle;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

constexpr int kExecutorTurns = 4;
constexpr int kFramesPerTurn = 8;

constexpr uint64_t kExecutorGolden[kExecutorTurns] = {
    0x3A3A22985C79F62Dull,
    0xA20FB4404DF6F63Dull,
    0x3E007F01E4D3008Dull,
    0xC4A472F4EBAA440Dull,
};

GameAction Action(ActionType type, int32_t player, int32_t frame, int32_t number = 0, int32_t actionId = 0) {
    GameAction action;
    action.playerId = player;
    action.actionType = type;
    action.targetSimulationFrame = frame;
    action.actionNumber = number;
    action.actionId = actionId;
    action.actionPositionX = 1234;
    action.actionPositionY = -5678;
    return action;
}

// One action of every kind that must be dropped, for a turn processed after frame
// `frame`: some on time, some late.
std::vector<GameAction> UntrustedActions(int32_t frame) {
    GameAction unknownType = Action(ActionType::PlayCard, 0, frame + 3, 1, 40);
    unknownType.actionType = static_cast<ActionType>(17);
    return {
        Action(ActionType::PlayCard, 2, frame + 1, 1, 30),
        Action(ActionType::PlayCard, -1, frame + 2, 15, 31),
        Action(ActionType::Surrender, 3, frame + 2),
        Action(ActionType::Surrender, -2147483647 - 1, frame - 4),  // late
        Action(ActionType::PlayRune, 9, frame + 1, 0, 32),
        Action(ActionType::PlayEmote, 2, frame + 1, 1),
        unknownType,
        Action(ActionType::PlayCard, 0, frame + 1, 999, 34),     // no such card
        Action(ActionType::PlayCard, 0, frame + 4, 11, 36),      // in player 0's deck
        Action(ActionType::PlayCard, 1, frame - 2, 2, 35),       // player 0's troop, late
        Action(ActionType::PlayCard, 1, frame + 1, 21, 37),      // in player 1's deck
        Action(ActionType::PlayEmote, 1, frame + 2, 11),
        Action(ActionType::PlayEmote, 0, frame + 5, -3),
    };
}

// Actions that run and change nothing the hash sees.
std::vector<GameAction> HarmlessActions(int32_t frame) {
    return {
        Action(ActionType::PlayEmote, 0, frame + 1, 0),
        Action(ActionType::SetBoostedCard, 1, frame + 2, 12),
        Action(ActionType::PlayEmote, 1, frame + 6, 10),
    };
}

struct BattleRun {
    std::vector<uint64_t> turnHashes;
    std::vector<std::string> warnings;
    std::vector<std::string> emotes;
    bool badState;
    int64_t frames;
};

BattleRun RunBattle(bool withUntrusted) {
    TestBattle battle({.randomSeed = 12345});
    PlayServices services(battle);
    GameSimulationContext& context = battle.context;
    context.lockstepSimulation->ApplyHashContribution(*context.battleServices.deckDealer);
    context.battleServices.frameHashAddition = std::make_unique<GameSimulationContext::FrameHashAddition>(context);
    context.lockstepSimulation->AddHashContributor(*context.battleServices.frameHashAddition);

    BattleRun run;
    context.OnShowPlayerEmote.Subscribe([&](int32_t player, int32_t emote) {
        run.emotes.push_back(std::to_string(player) + ":" + std::to_string(emote) + "@" +
                             std::to_string(context.lockstepSimulation->SimulationFrame()));
    });

    context.StartGame();
    for (int turn = 0; turn < kExecutorTurns; ++turn) {
        // Processed after frame 8 (turn + 1); its actions target the next turn's frames.
        const int32_t frame = kFramesPerTurn * (turn + 1);
        auto command = std::make_shared<ComboCommand>();
        for (const GameAction& action : HarmlessActions(frame)) command->gameActions.push_back(action);
        if (withUntrusted)
            for (const GameAction& action : UntrustedActions(frame)) command->gameActions.push_back(action);
        battle.manager.OtherPlayerSentCommand(command, 1, turn + 1);
    }
    for (int i = 0; i < 2 * kExecutorTurns; ++i) battle.manager.ProcessElapsedTime(200);

    for (const auto& confirmation : battle.messenger.confirmations) run.turnHashes.push_back(confirmation.simulationHashValue);
    run.warnings = battle.log.warnings;
    run.badState = battle.manager.badStateDetected();
    run.frames = context.lockstepSimulation->SimulationFrame();
    return run;
}

TEST(GameActionExecutorDeterminismTest, UntrustedActionsAreDroppedAlikeOnEveryRun) {
    const BattleRun first = RunBattle(true);
    const BattleRun second = RunBattle(true);

    EXPECT_FALSE(first.badState);
    EXPECT_EQ(first.frames, kExecutorTurns * kFramesPerTurn);
    ASSERT_EQ(first.turnHashes.size(), static_cast<std::size_t>(kExecutorTurns));
    EXPECT_EQ(first.turnHashes, second.turnHashes);
    EXPECT_EQ(first.warnings, second.warnings);
    EXPECT_EQ(first.emotes, second.emotes);

    // Thirteen drops a turn for the three turns whose actions came due, and the late ones
    // are reported as late too.
    int dropped = 0, late = 0;
    for (const std::string& warning : first.warnings) {
        if (warning.find(" dropped: ") != std::string::npos) ++dropped;
        if (warning.rfind("Game Action scheduled for simulation frame ", 0) == 0) ++late;
    }
    EXPECT_EQ(dropped, 13 * (kExecutorTurns - 1));
    EXPECT_EQ(late, 2 * (kExecutorTurns - 1));
}

TEST(GameActionExecutorDeterminismTest, DroppedActionsLeaveTheHashOfTheBattleWithoutThem) {
    const BattleRun untrusted = RunBattle(true);
    const BattleRun clean = RunBattle(false);
    EXPECT_THAT(clean.warnings, IsEmpty());
    EXPECT_EQ(untrusted.turnHashes, clean.turnHashes);
    EXPECT_EQ(untrusted.emotes, clean.emotes);
    EXPECT_THAT(clean.turnHashes, ElementsAreArray(kExecutorGolden));
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game
