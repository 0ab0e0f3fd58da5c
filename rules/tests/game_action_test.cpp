/*
 * Pins the JSON text of a GameAction and the numbering that GameActionIdCounter hands out. Records
 * are written, compared with literal text and read back, so key order and number format are part
 * of what is checked. Failed reads are judged by the member path in the error, not by its message.
 */
#include "rules/game_action.h"

#include <gtest/gtest.h>

#include <limits>

#include "lockstep/errors.h"

namespace Quarrystone::Drovn::SharedDataDefinitions {
namespace {

TEST(GameActionTest, NewActionWritesAllSevenKeysInOrder) {
    EXPECT_EQ(Json::WriteJson(GameAction{}),
              R"({"playerId":0,"actionPositionX":0,"actionPositionY":0,"targetSimulationFrame":0,)"
              R"("actionId":0,"actionType":0,"actionNumber":0})");
}

TEST(GameActionTest, FullSixtyFourBitPositionsSurviveJson) {
    GameAction action;
    action.playerId = 1;
    // The extremes of int64_t need 63 bits and a sign, more than the 53-bit mantissa of a double
    // holds, so a detour through floating point would change the digits.
    action.actionPositionX = std::numeric_limits<int64_t>::min();
    action.actionPositionY = std::numeric_limits<int64_t>::max();
    action.targetSimulationFrame = 1234;
    action.actionId = 7;
    action.actionType = ActionType::Surrender;
    action.actionNumber = -3;

    const std::string text = Json::WriteJson(action);
    EXPECT_NE(text.find(R"("actionPositionX":-9223372036854775808,"actionPositionY":9223372036854775807)"),
              std::string::npos);
    const auto back = Json::ReadJson<GameAction>(text);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, action);
    EXPECT_EQ(Json::WriteJson(*back), text);
}

TEST(GameActionTest, ReadsTheActionTypeAsIntegerOrName) {
    EXPECT_EQ(Json::ReadJson<GameAction>(R"({"actionType":2})")->actionType, ActionType::PlayRune);
    EXPECT_EQ(Json::ReadJson<GameAction>(R"({"actionType":"SetBoostedCard"})")->actionType,
              ActionType::SetBoostedCard);
}

TEST(GameActionTest, RejectsValuesOfTheWrongKindNamingTheKey) {
    struct Case {
        const char* text;
        const char* path;
    };
    // 2147483648 is one more than the largest int32_t, so it is well-formed JSON that fails on its
    // range alone.
    const Case cases[] = {
        {R"({"playerId":"1"})", "GameAction.playerId"},
        {R"({"actionPositionX":1.5})", "GameAction.actionPositionX"},
        {R"({"targetSimulationFrame":2147483648})", "GameAction.targetSimulationFrame"},
        {R"({"actionType":null})", "GameAction.actionType"},
        {R"({"actionType":"Dance"})", "GameAction.actionType"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            Json::ReadJson<GameAction>(c.text);
            ADD_FAILURE() << "read did not fail";
        } catch (const Json::JsonReadError& error) {
            EXPECT_EQ(error.Path(), c.path);
        }
    }
}

// A counter starts at its player's index and steps by two, so index 0 gets even ids and index 1
// odd ones, and the sequences do not meet. Until the first Next(), Last() gives the index itself.
TEST(GameActionIdCounterTest, PlayersNumberTheirActionsApartByTwo) {
    GameActionIdCounter red(0);
    GameActionIdCounter blue(1);
    EXPECT_EQ(red.Last(), 0);
    EXPECT_EQ(blue.Last(), 1);
    for (int32_t expected : {2, 4, 6}) EXPECT_EQ(red.Next(), expected);
    for (int32_t expected : {3, 5, 7}) EXPECT_EQ(blue.Next(), expected);
    EXPECT_EQ(red.Last(), 6);
}

TEST(GameActionIdCounterTest, RejectsAnIndexThatIsNoPlayer) {
    // Starting at 2 would give 4, 6, 8, which are ids of player 0.
    EXPECT_THROW(GameActionIdCounter(2), ArgumentOutOfRangeException);
    EXPECT_THROW(GameActionIdCounter(-1), ArgumentOutOfRangeException);
}

}  // namespace
}  // namespace Quarrystone::Drovn::SharedDataDefinitions
