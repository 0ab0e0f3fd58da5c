/*
 * Pins down the JSON form and small derived values of the login reward, device event, achievement
 * and device association records. Text goes in through Json::ReadJson, which yields an optional
 * record, and comes back through Json::WriteJson for comparison as a whole string, so key order,
 * nulls and defaults are all part of what is checked. The tests share no state and can run in any
 * order.
 */
#include "rules/achievements.h"

#include <gtest/gtest.h>

namespace Quarrystone::Drovn::SharedDataDefinitions {
namespace {

// Tomorrow is dayIndex + 1 held between 0 and count - 1: 2 of 5 gives 3, 4 stays 4 and -7 gives 0.
// The 2147483647 row needs the bound applied without first adding one in int32_t, which would
// overflow. A count of 0 has no entry to point at and gives nullopt.
TEST(LoginDayRewardTest, TomorrowIsTheNextEntryAndTheLastRepeats) {
    struct Case {
        size_t count;
        int32_t dayIndex;
        std::optional<size_t> tomorrow;
    };
    const Case cases[] = {
        {5, 0, 1}, {5, 2, 3}, {5, 3, 4}, {5, 4, 4}, {5, 10, 4}, {1, 0, 0},
        {5, -1, 0}, {5, -7, 0}, {0, 0, std::nullopt}, {5, 2147483647, 4},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TomorrowLoginRewardIndex(c.count, c.dayIndex), c.tomorrow) << c.count << " " << c.dayIndex;
    }
}

// A CardAward of 0 means no card even with a CardQuantity of 3, and a ChestAward of -1 means no
// chest. Both values are still written back unchanged.
TEST(LoginDayRewardTest, AnEntryWithoutCardOrChestAwardsCurrenciesOnly) {
    const auto reward = Json::ReadJson<LoginDayReward>(
        R"({"GoldAward":100,"GemAward":0,"DustAward":5,"RuneAward":1,"CardAward":0,"CardQuantity":3,"ChestAward":-1})");
    ASSERT_TRUE(reward.has_value());
    EXPECT_FALSE(reward->HasCardAward());
    EXPECT_FALSE(reward->HasChestAward());
    EXPECT_EQ(reward->GoldAward, 100);
    EXPECT_EQ(Json::WriteJson(*reward),
              R"({"GoldAward":100,"GemAward":0,"DustAward":5,"RuneAward":1,"CardAward":0,"CardQuantity":3,"ChestAward":-1})");
}

TEST(DeviceEventTest, AStartEventWithoutTimingOrDetailsWritesNulls) {
    DeviceEvent event;
    event.DeviceIDHash = "d9f3";
    event.RunNumber = 12;
    event.EventName = "CLIENT_START";
    event.Build = "1.15.76";
    EXPECT_EQ(Json::WriteJson(event), R"({"DeviceIDHash":"d9f3","Seconds":null,"RunNumber":12,)"
                                      R"("EventName":"CLIENT_START","Build":"1.15.76","UserData":null})");
}

TEST(DeviceEventTest, SecondsAndUserDataRoundTrip) {
    DeviceEvent event;
    // 2.75 is exact in binary, so the float prints and compares without rounding.
    event.Seconds = 2.75f;
    event.EventName = "CLIENT_GOT_PLAYER";
    event.UserData.emplace();
    event.UserData->Player = PlayerDetails{"p-1"};
    const std::string text = Json::WriteJson(event);
    EXPECT_EQ(text, R"({"DeviceIDHash":null,"Seconds":2.75,"RunNumber":0,"EventName":"CLIENT_GOT_PLAYER",)"
                    R"("Build":null,"UserData":{"Device":null,"Player":{"PublicProfileID":"p-1"}}})");
    EXPECT_EQ(Json::ReadJson<DeviceEvent>(text), event);
}

// A name is accepted on reading, but the number is what gets written: "TierB" comes back as 4.
TEST(AchievementTest, RecordsReadEnumerationsByValueOrName) {
    const auto rule = Json::ReadJson<AchievementRule>(
        R"({"Id":"TierB","GooglePlayID":"CgkI","GemReward":10,"GoldReward":0,"NumberToComplete":3,"SingleMatch":true})");
    ASSERT_TRUE(rule.has_value());
    EXPECT_EQ(rule->Id, AchievementId::TierB);
    EXPECT_EQ(Json::WriteJson(*rule),
              R"({"Id":4,"GooglePlayID":"CgkI","GameCenterID":null,"GooglePlayID_CN":null,"GameCenterID_CN":null,)"
              R"("GemReward":10,"GoldReward":0,"NumberToComplete":3,"SingleMatch":true})");

    const auto progress = Json::ReadJson<Achievement>(R"({"AchievementId":14,"Progress":2,"Achieved":false})");
    ASSERT_TRUE(progress.has_value());
    EXPECT_EQ(progress->AchievementId, AchievementId::LevelC);
    EXPECT_EQ(Json::WriteJson(*progress), R"({"AchievementId":14,"Progress":2,"Achieved":false,"Rewarded":false})");
}

TEST(AchievementReportPayloadTest, TheInheritedPlayerComesFirst) {
    // An empty object still gives a record, with each field at its default.
    const auto report = Json::ReadJson<AchievementReportPayload>("{}");
    ASSERT_TRUE(report.has_value());
    EXPECT_EQ(report->Player, nullptr);
    EXPECT_FALSE(report->Succeeded);
    EXPECT_FALSE(report->NewProgress);
    EXPECT_FALSE(report->JustCompleted);
    EXPECT_EQ(report->Increment, 0);
    EXPECT_EQ(Json::WriteJson(*report),
              R"({"Player":null,"Succeeded":false,"AchievementId":0,"JustCompleted":false,"GoldReward":0,)"
              R"("GemReward":0,"NewProgress":false,"Increment":0})");
}

TEST(DeviceAssociationTest, WritesItsThreeKeys) {
    EXPECT_EQ(Json::WriteJson(DeviceAssociation{"SM-G991B", "Android", "14"}),
              R"({"DeviceModel":"SM-G991B","PlatformName":"Android","OSVersion":"14"})");
}

}  // namespace
}  // namespace Quarrystone::Drovn::SharedDataDefinitions
