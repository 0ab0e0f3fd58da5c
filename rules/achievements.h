#pragma once
// Achievements (the rule of each, the player's progress and the report of one progress step),
// the awards of an unbroken run of daily logins, and the device records: the start-up device
// event and the devices tied to an account. The device hardware and attribution records are in
// rules/identity.h, which this header includes.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "rules/api_payload.h"
#include "rules/identity.h"
#include "rules/json/record.h"
#include "rules/shared_enums.h"

namespace Quarrystone::Drovn::SharedDataDefinitions {

// One achievement of the meta ruleset.
struct AchievementRule {
    AchievementId Id = AchievementId::WinA;
    // The achievement's id in the phone platform's games service; progress is reported under it.
    std::optional<std::string> GooglePlayID;
    std::optional<std::string> GameCenterID;
    std::optional<std::string> GooglePlayID_CN;
    std::optional<std::string> GameCenterID_CN;
    int32_t GemReward = 0;
    int32_t GoldReward = 0;
    int32_t NumberToComplete = 0;
    bool SingleMatch = false;

    friend bool operator==(const AchievementRule&, const AchievementRule&) = default;

    static constexpr auto JsonSchema = Json::Record("AchievementRule",
        Json::Field("Id", &AchievementRule::Id),
        Json::Field("GooglePlayID", &AchievementRule::GooglePlayID),
        Json::Field("GameCenterID", &AchievementRule::GameCenterID),
        Json::Field("GooglePlayID_CN", &AchievementRule::GooglePlayID_CN),
        Json::Field("GameCenterID_CN", &AchievementRule::GameCenterID_CN),
        Json::Field("GemReward", &AchievementRule::GemReward),
        Json::Field("GoldReward", &AchievementRule::GoldReward),
        Json::Field("NumberToComplete", &AchievementRule::NumberToComplete),
        Json::Field("SingleMatch", &AchievementRule::SingleMatch));
};

// The player's progress toward one achievement.
struct Achievement {
    SharedDataDefinitions::AchievementId AchievementId = AchievementId::WinA;
    // Never above the rule's NumberToComplete.
    int32_t Progress = 0;
    // Complete; no further progress is added.
    bool Achieved = false;
    // Its gem and gold reward has been granted.
    bool Rewarded = false;

    friend bool operator==(const Achievement&, const Achievement&) = default;

    static constexpr auto JsonSchema = Json::Record("Achievement",
        Json::Field("AchievementId", &Achievement::AchievementId),
        Json::Field("Progress", &Achievement::Progress),
        Json::Field("Achieved", &Achievement::Achieved),
        Json::Field("Rewarded", &Achievement::Rewarded));
};

// The outcome of one progress step; reports with NewProgress set are passed on to the
// platform's games service.
struct AchievementReportPayload : APIPlayerPayload {
    bool Succeeded = false;
    SharedDataDefinitions::AchievementId AchievementId = AchievementId::WinA;
    bool JustCompleted = false;
    int32_t GoldReward = 0;
    int32_t GemReward = 0;
    bool NewProgress = false;
    // Progress added by this step, capped at what was missing.
    int32_t Increment = 0;

    static constexpr auto JsonSchema = Json::Record("AchievementReportPayload", APIPlayerPayload::JsonSchema,
        Json::Field("Succeeded", &AchievementReportPayload::Succeeded),
        Json::Field("AchievementId", &AchievementReportPayload::AchievementId),
        Json::Field("JustCompleted", &AchievementReportPayload::JustCompleted),
        Json::Field("GoldReward", &AchievementReportPayload::GoldReward),
        Json::Field("GemReward", &AchievementReportPayload::GemReward),
        Json::Field("NewProgress", &AchievementReportPayload::NewProgress),
        Json::Field("Increment", &AchievementReportPayload::Increment));
};

// The award of one day of an unbroken run of daily logins.
struct LoginDayReward {
    // Each currency is shown when at least 1.
    int32_t GoldAward = 0;
    int32_t GemAward = 0;
    int32_t DustAward = 0;
    int32_t RuneAward = 0;
    // Card and chest ids; 0 or less for none.
    int32_t CardAward = 0;
    int32_t CardQuantity = 0;
    int32_t ChestAward = 0;

    bool HasCardAward() const noexcept { return CardAward > 0; }
    bool HasChestAward() const noexcept { return ChestAward > 0; }

    friend bool operator==(const LoginDayReward&, const LoginDayReward&) = default;

    static constexpr auto JsonSchema = Json::Record("LoginDayReward",
        Json::Field("GoldAward", &LoginDayReward::GoldAward),
        Json::Field("GemAward", &LoginDayReward::GemAward),
        Json::Field("DustAward", &LoginDayReward::DustAward),
        Json::Field("RuneAward", &LoginDayReward::RuneAward),
        Json::Field("CardAward", &LoginDayReward::CardAward),
        Json::Field("CardQuantity", &LoginDayReward::CardQuantity),
        Json::Field("ChestAward", &LoginDayReward::ChestAward));
};

// The entry of a list of `rewardCount` login-day rewards that shows as tomorrow's award on the
// day of index `dayIndex`: the next entry, the last one repeating for every later day. Nothing
// when the list is empty; a negative day index (before the run began) gives the first entry.
std::optional<size_t> TomorrowLoginRewardIndex(size_t rewardCount, int32_t dayIndex) noexcept;

// One start-up milestone of the client on this device, sent at most once per run.
struct DeviceEvent {
    // The device identifier that the client also logs in with.
    std::optional<std::string> DeviceIDHash;
    // Seconds of real time since the application started; null when this run's timing is invalid.
    std::optional<float> Seconds;
    // The application's launch count on this device.
    int32_t RunNumber = 0;
    // "CLIENT_START", "CLIENT_GOT_PLAYER" or "CLIENT_INTERACTIBLE".
    std::optional<std::string> EventName;
    // The client version.
    std::optional<std::string> Build;
    std::optional<SharedDataDefinitions::UserData> UserData;

    friend bool operator==(const DeviceEvent&, const DeviceEvent&) = default;

    static constexpr auto JsonSchema = Json::Record("DeviceEvent",
        Json::Field("DeviceIDHash", &DeviceEvent::DeviceIDHash),
        Json::Field("Seconds", &DeviceEvent::Seconds),
        Json::Field("RunNumber", &DeviceEvent::RunNumber),
        Json::Field("EventName", &DeviceEvent::EventName),
        Json::Field("Build", &DeviceEvent::Build),
        Json::Field("UserData", &DeviceEvent::UserData));
};

// One device tied to the account (the player record keys them by the device's hash).
struct DeviceAssociation {
    std::optional<std::string> DeviceModel;
    std::optional<std::string> PlatformName;
    std::optional<std::string> OSVersion;

    friend bool operator==(const DeviceAssociation&, const DeviceAssociation&) = default;

    static constexpr auto JsonSchema = Json::Record("DeviceAssociation",
        Json::Field("DeviceModel", &DeviceAssociation::DeviceModel),
        Json::Field("PlatformName", &DeviceAssociation::PlatformName),
        Json::Field("OSVersion", &DeviceAssociation::OSVersion));
};

inline std::optional<size_t> TomorrowLoginRewardIndex(size_t rewardCount, int32_t dayIndex) noexcept {
    if (rewardCount == 0) return std::nullopt;
    const size_t next = dayIndex < 0 ? 0 : static_cast<size_t>(dayIndex) + 1;
    return next < rewardCount ? next : rewardCount - 1;
}

}  // namespace Quarrystone::Drovn::SharedDataDefinitions

// The JSON mapping of these records is compiled once, in rules/achievements.cpp.
DROVN_JSON_EXTERN(Quarrystone::Drovn::SharedDataDefinitions::AchievementRule)
DROVN_JSON_EXTERN(Quarrystone::Drovn::SharedDataDefinitions::Achievement)
DROVN_JSON_EXTERN(Quarrystone::Drovn::SharedDataDefinitions::AchievementReportPayload)
DROVN_JSON_EXTERN(Quarrystone::Drovn::SharedDataDefinitions::LoginDayReward)
DROVN_JSON_EXTERN(Quarrystone::Drovn::SharedDataDefinitions::DeviceEvent)
DROVN_JSON_EXTERN(Quarrystone::Drovn::SharedDataDefinitions::DeviceAssociation)
