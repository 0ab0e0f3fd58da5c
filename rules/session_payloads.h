#pragma once
// Replies of the server's calls around the session (login, version check, ping), the battle
// result, the player's name, the action queue, the tutorial, social account linking, the server
// route and the two rune requests, with the small decisions the client takes on them; and a few
// request and reply shapes that the client neither builds nor reads.
//
// LoginPayload carries the session token and the relay token of a running battle: log replies
// only through RecordLogText (rules/record_log.h), which masks them.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/achievements.h"
#include "rules/api_payload.h"
#include "rules/cards.h"
#include "rules/chest_rules.h"
#include "rules/clan.h"
#include "rules/json/date_time.h"
#include "rules/json/ordered_map.h"
#include "rules/json/record.h"
#include "rules/shared_enums.h"

namespace Quarrystone::Drovn::SharedDataDefinitions {

// One card donation of the player that the server has settled.
struct ProcessedAction {
    int32_t donationGoldReward = 0;
    int32_t donationXPReward = 0;
    // The donation request answered; its entry plays the reward animation.
    std::optional<std::string> donationRequestID;

    friend bool operator==(const ProcessedAction&, const ProcessedAction&) = default;

    static constexpr auto JsonSchema = Json::Record("ProcessedAction",
        Json::Field("donationGoldReward", &ProcessedAction::donationGoldReward),
        Json::Field("donationXPReward", &ProcessedAction::donationXPReward),
        Json::Field("donationRequestID", &ProcessedAction::donationRequestID));
};

// What a login reply asks of the client.
enum class LoginOutcome {
    // A normal login: the meta rules are asked for next.
    LoggedIn,
    // The account is logged in on another device: an alert whose button restarts.
    AlreadyLoggedIn,
    // Ban alerts whose button quits; the temporary one names banDays.
    BannedPermanently,
    BannedTemporarily,
};

struct LoginPayload : APIPlayerPayload {
    static constexpr std::string_view AlreadyLoggedInResult = "AlreadyLoggedIn";
    static constexpr std::string_view BannedResult = "Banned";

    // A secret: the token of every later call.
    std::optional<std::string> sessionToken;
    // A secret: the relay token of a battle still running, rejoined when not empty.
    std::optional<std::string> activeBattleToken;
    std::optional<std::string> LoginResult;
    // -1 for a permanent ban.
    int32_t banDays = 0;
    std::optional<std::string> currentEmoteSet;
    std::optional<Clan> playerClan;
    std::optional<std::vector<ProcessedAction>> processedActions;

    LoginOutcome Outcome() const noexcept;
    bool HasBattleToRejoin() const noexcept { return activeBattleToken && !activeBattleToken->empty(); }

    static constexpr auto JsonSchema = Json::Record("LoginPayload", APIPlayerPayload::JsonSchema,
        Json::Field("sessionToken", &LoginPayload::sessionToken),
        Json::Field("activeBattleToken", &LoginPayload::activeBattleToken),
        Json::Field("LoginResult", &LoginPayload::LoginResult),
        Json::Field("banDays", &LoginPayload::banDays),
        Json::Field("currentEmoteSet", &LoginPayload::currentEmoteSet),
        Json::Field("playerClan", &LoginPayload::playerClan),
        Json::Field("processedActions", &LoginPayload::processedActions));
};

struct ProcessActionQueuePayload : APIPlayerPayload {
    std::optional<std::vector<ProcessedAction>> ProcessedActions;

    // Whether any settled donation earned experience; only then are the rewards animated.
    bool HasDonationRewards() const noexcept;

    static constexpr auto JsonSchema = Json::Record("ProcessActionQueuePayload", APIPlayerPayload::JsonSchema,
        Json::Field("ProcessedActions", &ProcessActionQueuePayload::ProcessedActions));
};

// The requests that a ping reply asks for, in the order they are sent.
enum class PingFollowUp { FreeChests, ChampionChests, StoreContents, ActionQueue, ChallengeRules, Challenges };

struct ServerPingPayload : APIPayload {
    DateTime ServerDateTime;
    bool CheckStoreContent = false;
    bool CheckFreeChests = false;
    bool CheckChampionChests = false;
    bool CheckActionQueue = false;
    bool CheckChallenges = false;
    bool CheckChallengeRules = false;

    // One request per set flag, in sending order; none during a battle, which only keeps the time.
    std::vector<PingFollowUp> FollowUps(bool inBattle) const;

    friend bool operator==(const ServerPingPayload&, const ServerPingPayload&) = default;

    static constexpr auto JsonSchema = Json::Record("ServerPingPayload", APIPayload::JsonSchema,
        Json::Field("ServerDateTime", &ServerPingPayload::ServerDateTime),
        Json::Field("CheckStoreContent", &ServerPingPayload::CheckStoreContent),
        Json::Field("CheckFreeChests", &ServerPingPayload::CheckFreeChests),
        Json::Field("CheckChampionChests", &ServerPingPayload::CheckChampionChests),
        Json::Field("CheckActionQueue", &ServerPingPayload::CheckActionQueue),
        Json::Field("CheckChallenges", &ServerPingPayload::CheckChallenges),
        Json::Field("CheckChallengeRules", &ServerPingPayload::CheckChallengeRules));
};

// What the application controller does with a version check reply.
enum class VersionCheckAction {
    Accept,
    // A two-button alert offering versionCanUpdateTo.
    OfferUpdate,
    RequireUpdate,
    // Check again against the API base of updateURL; the server paths accept it only when it is
    // an https link on the configured allow-list.
    UseOtherApiBase,
    ShowServerError,
    // A status this client does not know: an error to show (ErrorText), not a silent stop.
    UnknownStatus,
};

struct VersionCheckPayload : APIPayload {
    VersionCeckStatus status = VersionCeckStatus::OKAY;
    // The store link of an update; for VERSION_AHEAD the API base to use instead. Kept as text:
    // it is outside input and is checked where the server paths change.
    std::optional<std::string> updateURL;
    std::optional<std::string> versionCanUpdateTo;

    // `declinedUpdateToVersion` is the preference "DeclinedUpdateToVersion" (none when unset):
    // an optional update to that very version is accepted without asking.
    VersionCheckAction Action(std::optional<std::string_view> declinedUpdateToVersion) const noexcept;
    // For an unknown status, the text to show; empty otherwise.
    std::string ErrorText() const;

    friend bool operator==(const VersionCheckPayload&, const VersionCheckPayload&) = default;

    static constexpr auto JsonSchema = Json::Record("VersionCheckPayload", APIPayload::JsonSchema,
        Json::Field("status", &VersionCheckPayload::status),
        Json::Field("updateURL", &VersionCheckPayload::updateURL),
        Json::Field("versionCanUpdateTo", &VersionCheckPayload::versionCanUpdateTo));
};

// The result of one battle for one player.
struct PlayerBattleRewardPayload : APIPlayerPayload {
    std::optional<ChestSlot> Chest;
    int32_t VictoryPoints = 0;
    bool TierChanged = false;
    int32_t GoldAward = 0;
    std::optional<std::vector<AchievementReportPayload>> achievementPayloads;
    // 0 to 3.
    int32_t DestructionPoints = 0;
    int32_t RunePoints = 0;
    std::optional<GenericRewardPayload> ChallengeRewards;
    bool ChallengeCompleted = false;
    bool PlayerWon = false;

    static constexpr auto JsonSchema = Json::Record("PlayerBattleRewardPayload", APIPlayerPayload::JsonSchema,
        Json::Field("Chest", &PlayerBattleRewardPayload::Chest),
        Json::Field("VictoryPoints", &PlayerBattleRewardPayload::VictoryPoints),
        Json::Field("TierChanged", &PlayerBattleRewardPayload::TierChanged),
        Json::Field("GoldAward", &PlayerBattleRewardPayload::GoldAward),
        Json::Field("achievementPayloads", &PlayerBattleRewardPayload::achievementPayloads),
        Json::Field("DestructionPoints", &PlayerBattleRewardPayload::DestructionPoints),
        Json::Field("RunePoints", &PlayerBattleRewardPayload::RunePoints),
        Json::Field("ChallengeRewards", &PlayerBattleRewardPayload::ChallengeRewards),
        Json::Field("ChallengeCompleted", &PlayerBattleRewardPayload::ChallengeCompleted),
        Json::Field("PlayerWon", &PlayerBattleRewardPayload::PlayerWon));
};

struct SetNamePayload : APIPlayerPayload {
    bool Succeeded = false;
    // A localization key shown when the name was refused.
    std::optional<std::string> errorCode;

    static constexpr auto JsonSchema = Json::Record("SetNamePayload", APIPlayerPayload::JsonSchema,
        Json::Field("Succeeded", &SetNamePayload::Succeeded),
        Json::Field("errorCode", &SetNamePayload::errorCode));
};

struct TutorialUpdatePayload : APIPlayerPayload {
    bool NewTutorialAvailable = false;

    static constexpr auto JsonSchema = Json::Record("TutorialUpdatePayload", APIPlayerPayload::JsonSchema,
        Json::Field("NewTutorialAvailable", &TutorialUpdatePayload::NewTutorialAvailable));
};

struct TutorialGemsPayload : APIPlayerPayload {
    bool Succeeded = false;
    int32_t GemsAmount = 0;

    static constexpr auto JsonSchema = Json::Record("TutorialGemsPayload", APIPlayerPayload::JsonSchema,
        Json::Field("Succeeded", &TutorialGemsPayload::Succeeded),
        Json::Field("GemsAmount", &TutorialGemsPayload::GemsAmount));
};

// A tier as shown: regular tiers 1-based, prestige tiers counted from the tenth.
struct ShownTier {
    bool Prestige = false;
    int32_t Tier = 0;

    friend bool operator==(const ShownTier&, const ShownTier&) = default;
};

struct AssociateSocialIDPayload : APIPlayerPayload {
    // The social account belongs to another player, who may be chosen instead.
    static constexpr std::string_view AlreadyAssociated = "AlreadyAssociated";
    // Linking is refused; the social id is no longer offered on this device.
    static constexpr std::string_view CrossLinkNotAllowed = "CrossLinkNotAllowed";

    std::optional<std::string> ReturnCode;
    std::optional<std::string> OtherPlayerName;
    // 1-based.
    int32_t OtherPlayerLevel = 0;
    // 1-based; above 9 a prestige tier.
    int32_t OtherPlayerTier = 0;

    ShownTier OtherPlayerShownTier() const noexcept {
        return OtherPlayerTier > 9 ? ShownTier{true, OtherPlayerTier - 10} : ShownTier{false, OtherPlayerTier};
    }

    static constexpr auto JsonSchema = Json::Record("AssociateSocialIDPayload", APIPlayerPayload::JsonSchema,
        Json::Field("ReturnCode", &AssociateSocialIDPayload::ReturnCode),
        Json::Field("OtherPlayerName", &AssociateSocialIDPayload::OtherPlayerName),
        Json::Field("OtherPlayerLevel", &AssociateSocialIDPayload::OtherPlayerLevel),
        Json::Field("OtherPlayerTier", &AssociateSocialIDPayload::OtherPlayerTier));
};

struct UseChinaRoutePayload : APIPayload {
    bool UseChinaRoute = false;

    friend bool operator==(const UseChinaRoutePayload&, const UseChinaRoutePayload&) = default;

    static constexpr auto JsonSchema = Json::Record("UseChinaRoutePayload", APIPayload::JsonSchema,
        Json::Field("UseChinaRoute", &UseChinaRoutePayload::UseChinaRoute));
};

struct UpgradeRunePayload : APIPlayerPayload {
    bool Succeeded = false;
    int32_t runePointsSpent = 0;

    static constexpr auto JsonSchema = Json::Record("UpgradeRunePayload", APIPlayerPayload::JsonSchema,
        Json::Field("Succeeded", &UpgradeRunePayload::Succeeded),
        Json::Field("runePointsSpent", &UpgradeRunePayload::runePointsSpent));
};

struct BoostRuneCooldownPayload : APIPlayerPayload {
    bool Succeeded = false;
    int32_t gemsSpent = 0;

    static constexpr auto JsonSchema = Json::Record("BoostRuneCooldownPayload", APIPlayerPayload::JsonSchema,
        Json::Field("Succeeded", &BoostRuneCooldownPayload::Succeeded),
        Json::Field("gemsSpent", &BoostRuneCooldownPayload::gemsSpent));
};

// Shapes of the namespace that the client neither builds nor reads.

struct InfoFriendForRequest {
    std::optional<std::string> socialID;
    SocialSource source = SocialSource::Facebook;

    friend bool operator==(const InfoFriendForRequest&, const InfoFriendForRequest&) = default;

    static constexpr auto JsonSchema = Json::Record("InfoFriendForRequest",
        Json::Field("socialID", &InfoFriendForRequest::socialID),
        Json::Field("source", &InfoFriendForRequest::source));
};

struct FriendInfoRequestData : APIPayload {
    std::optional<std::vector<InfoFriendForRequest>> friendsInfo;

    friend bool operator==(const FriendInfoRequestData&, const FriendInfoRequestData&) = default;

    static constexpr auto JsonSchema = Json::Record("FriendInfoRequestData", APIPayload::JsonSchema,
        Json::Field("friendsInfo", &FriendInfoRequestData::friendsInfo));
};

struct DrovnSocialInfo {
    std::optional<std::string> socialID;
    SocialSource source = SocialSource::Facebook;
    std::optional<std::string> gameName;
    std::optional<std::string> publicProfileId;

    friend bool operator==(const DrovnSocialInfo&, const DrovnSocialInfo&) = default;

    static constexpr auto JsonSchema = Json::Record("DrovnSocialInfo",
        Json::Field("socialID", &DrovnSocialInfo::socialID),
        Json::Field("source", &DrovnSocialInfo::source),
        Json::Field("gameName", &DrovnSocialInfo::gameName),
        Json::Field("publicProfileId", &DrovnSocialInfo::publicProfileId));
};

struct DrovnSocialDataPayload : APIPayload {
    std::optional<std::vector<DrovnSocialInfo>> socialInfo;

    friend bool operator==(const DrovnSocialDataPayload&, const DrovnSocialDataPayload&) = default;

    static constexpr auto JsonSchema = Json::Record("DrovnSocialDataPayload", APIPayload::JsonSchema,
        Json::Field("socialInfo", &DrovnSocialDataPayload::socialInfo));
};

struct ResourceDeltas {
    std::optional<std::string> Type;
    std::optional<Json::OrderedMap<std::string, std::string>> Diffs;

    friend bool operator==(const ResourceDeltas&, const ResourceDeltas&) = default;

    static constexpr auto JsonSchema = Json::Record("ResourceDeltas",
        Json::Field("Type", &ResourceDeltas::Type),
        Json::Field("Diffs", &ResourceDeltas::Diffs));
};

}  // namespace Quarrystone::Drovn::SharedDataDefinitions
