#pragma once
// Clans: the server's record of one clan (badge, recruitment, members and ranks, the clan chest
// of the current week, clan runes, invitations), its editable settings, the clan economy of the
// meta ruleset (ClanRuleset) and the replies of the clan calls. The clan record also builds the
// administrative clan chat messages.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/api_payload.h"
#include "rules/json/date_time.h"
#include "rules/json/ordered_map.h"
#include "rules/json/ordered_set.h"
#include "rules/json/record.h"
#include "rules/player_profile.h"
#include "rules/shared_enums.h"

namespace Quarrystone::Drovn::SharedDataDefinitions {

struct ClanMessage;

// Per-member flags of a clan.
struct MemberData {
    std::optional<std::string> PublicProfileId;
    std::optional<std::string> DonationRequestId;
    DateTime DonationExpireTime;
    // Exempt from automatic removal.
    bool AutokickImmune = false;

    friend bool operator==(const MemberData&, const MemberData&) = default;

    static constexpr auto JsonSchema = Json::Record("MemberData",
        Json::Field("PublicProfileId", &MemberData::PublicProfileId),
        Json::Field("DonationRequestId", &MemberData::DonationRequestId),
        Json::Field("DonationExpireTime", &MemberData::DonationExpireTime),
        Json::Field("AutokickImmune", &MemberData::AutokickImmune));
};

// The clan's state of one clan rune.
struct ClanRuneStat {
    int32_t RuneId = 0;
    int32_t RunePointsSpent = 0;
    // 0-based.
    int32_t Level = 0;
    bool Unlocked = false;
    // Member public profile id to the rune points the member gave.
    std::optional<Json::OrderedMap<std::string, int32_t>> RuneContributions;

    friend bool operator==(const ClanRuneStat&, const ClanRuneStat&) = default;

    static constexpr auto JsonSchema = Json::Record("ClanRuneStat",
        Json::Field("RuneId", &ClanRuneStat::RuneId),
        Json::Field("RunePointsSpent", &ClanRuneStat::RunePointsSpent),
        Json::Field("Level", &ClanRuneStat::Level),
        Json::Field("Unlocked", &ClanRuneStat::Unlocked),
        Json::Field("RuneContributions", &ClanRuneStat::RuneContributions));
};

struct ClanSeasonStats {
    int32_t SeasonId = 0;
    std::optional<std::vector<ClanRuneStat>> Runes = std::vector<ClanRuneStat>{};

    friend bool operator==(const ClanSeasonStats&, const ClanSeasonStats&) = default;

    static constexpr auto JsonSchema = Json::Record("ClanSeasonStats",
        Json::Field("SeasonId", &ClanSeasonStats::SeasonId),
        Json::Field("Runes", &ClanSeasonStats::Runes));
};

// The clan's editable settings, sent in a ChangeClanOptions message.
struct ClanOptions {
    std::optional<std::string> Name;
    std::optional<std::string> Description;
    int32_t Icon = 0;
    int32_t Background = 0;
    int32_t Border = 0;
    // 0-based.
    int32_t MinimumTier = 0;
    ClanLocationType LocationType = ClanLocationType::International;
    std::optional<std::string> Location;
    ClanRecruitmentType Recruitment = ClanRecruitmentType::Public;
    int32_t InactiveDaysAutoKick = 0;
    int32_t InactiveDaysAutoDemote = 0;

    // The settings' compact JSON.
    std::string ToString() const;

    friend bool operator==(const ClanOptions&, const ClanOptions&) = default;

    static constexpr auto JsonSchema = Json::Record("ClanOptions",
        Json::Field("Name", &ClanOptions::Name),
        Json::Field("Description", &ClanOptions::Description),
        Json::Field("Icon", &ClanOptions::Icon),
        Json::Field("Background", &ClanOptions::Background),
        Json::Field("Border", &ClanOptions::Border),
        Json::Field("MinimumTier", &ClanOptions::MinimumTier),
        Json::Field("LocationType", &ClanOptions::LocationType),
        Json::Field("Location", &ClanOptions::Location),
        Json::Field("Recruitment", &ClanOptions::Recruitment),
        Json::Field("InactiveDaysAutoKick", &ClanOptions::InactiveDaysAutoKick),
        Json::Field("InactiveDaysAutoDemote", &ClanOptions::InactiveDaysAutoDemote));
};

// The clan economy of the meta ruleset. The by-tier arrays are indexed by the 0-based tier;
// days of the week count Sunday 0 to Saturday 6.
struct ClanRuleset {
    static constexpr size_t TierCount = 18;
    using ByTier = std::optional<std::vector<int32_t>>;
    static ByTier EmptyByTier() { return std::vector<int32_t>(TierCount, 0); }

    int32_t creationGoldCost = 0;
    int32_t maxMembers = 0;
    int32_t ClanChestDurationMinutes = 0;
    ByTier commonCardRequestLimitByTier = EmptyByTier();
    ByTier uncommonCardRequestLimitByTier = EmptyByTier();
    ByTier rareCardRequestLimitByTier = EmptyByTier();
    ByTier ulmogCardRequestLimitByTier = EmptyByTier();
    ByTier heroicCardRequestLimitByTier = EmptyByTier();
    int32_t commonCardDonationExperienceReward = 0;
    int32_t uncommonCardDonationExperienceReward = 0;
    int32_t rareCardDonationExperienceReward = 0;
    int32_t ulmogCardDonationExperienceReward = 0;
    int32_t heroicCardDonationExperienceReward = 0;
    int32_t commonCardDonationGoldReward = 0;
    int32_t uncommonCardDonationGoldReward = 0;
    int32_t rareCardDonationGoldReward = 0;
    int32_t ulmogCardDonationGoldReward = 0;
    int32_t heroicCardDonationGoldReward = 0;
    int32_t commonDonationHours = 0;
    int32_t uncommonDonationHours = 0;
    int32_t rareDonationHours = 0;
    int32_t ulmogDonationHours = 0;
    int32_t heroicDonationHours = 0;
    // Most gold a player may earn from donations per day.
    ByTier donationLimitByTier = EmptyByTier();
    // Hours after joining a clan before the player may ask for donations.
    int32_t ClanChangeDonationCooldown = 0;
    int32_t DonationTrackingResetDayOfWeek = 0;
    int32_t ClanChestResetDayOfWeek = 0;
    int32_t HeroicDonationDayOfWeek = 0;
    bool WeeklyHeroicDonations = false;
    // Shields each clan chest level adds to the one before.
    std::optional<std::vector<int32_t>> clanChestProgress;

    // The highest level whose threshold totalShields reaches: -1 below the first threshold.
    int32_t GetClanChestLevel(int32_t totalShields) const noexcept;
    // GetClanChestLevel + 1 (0 for no chest yet).
    int32_t GetClanChestDisplayLevel(int32_t totalShields) const noexcept;
    // The sum of every level's shields.
    int32_t GetMaxShields() const noexcept;
    // The shields collected past the reached level.
    int32_t GetCurrentLevelShieldProgress(int32_t totalShields) const noexcept;
    // The shields the next level needs; -1 at the top level.
    int32_t GetCurrentLevelShieldMax(int32_t totalShields) const noexcept;

    friend bool operator==(const ClanRuleset&, const ClanRuleset&) = default;

    static constexpr auto JsonSchema = Json::Record("ClanRuleset",
        Json::Field("creationGoldCost", &ClanRuleset::creationGoldCost),
        Json::Field("maxMembers", &ClanRuleset::maxMembers),
        Json::Field("ClanChestDurationMinutes", &ClanRuleset::ClanChestDurationMinutes),
        Json::ArrayField("commonCardRequestLimitByTier", &ClanRuleset::commonCardRequestLimitByTier),
        Json::ArrayField("uncommonCardRequestLimitByTier", &ClanRuleset::uncommonCardRequestLimitByTier),
        Json::ArrayField("rareCardRequestLimitByTier", &ClanRuleset::rareCardRequestLimitByTier),
        Json::ArrayField("ulmogCardRequestLimitByTier", &ClanRuleset::ulmogCardRequestLimitByTier),
        Json::ArrayField("heroicCardRequestLimitByTier", &ClanRuleset::heroicCardRequestLimitByTier),
        Json::Field("commonCardDonationExperienceReward", &ClanRuleset::commonCardDonationExperienceReward),
        Json::Field("uncommonCardDonationExperienceReward", &ClanRuleset::uncommonCardDonationExperienceReward),
        Json::Field("rareCardDonationExperienceReward", &ClanRuleset::rareCardDonationExperienceReward),
        Json::Field("ulmogCardDonationExperienceReward", &ClanRuleset::ulmogCardDonationExperienceReward),
        Json::Field("heroicCardDonationExperienceReward", &ClanRuleset::heroicCardDonationExperienceReward),
        Json::Field("commonCardDonationGoldReward", &ClanRuleset::commonCardDonationGoldReward),
        Json::Field("uncommonCardDonationGoldReward", &ClanRuleset::uncommonCardDonationGoldReward),
        Json::Field("rareCardDonationGoldReward", &ClanRuleset::rareCardDonationGoldReward),
        Json::Field("ulmogCardDonationGoldReward", &ClanRuleset::ulmogCardDonationGoldReward),
        Json::Field("heroicCardDonationGoldReward", &ClanRuleset::heroicCardDonationGoldReward),
        Json::Field("commonDonationHours", &ClanRuleset::commonDonationHours),
        Json::Field("uncommonDonationHours", &ClanRuleset::uncommonDonationHours),
        Json::Field("rareDonationHours", &ClanRuleset::rareDonationHours),
        Json::Field("ulmogDonationHours", &ClanRuleset::ulmogDonationHours),
        Json::Field("heroicDonationHours", &ClanRuleset::heroicDonationHours),
        Json::ArrayField("donationLimitByTier", &ClanRuleset::donationLimitByTier),
        Json::Field("ClanChangeDonationCooldown", &ClanRuleset::ClanChangeDonationCooldown),
        Json::Field("DonationTrackingResetDayOfWeek", &ClanRuleset::DonationTrackingResetDayOfWeek),
        Json::Field("ClanChestResetDayOfWeek", &ClanRuleset::ClanChestResetDayOfWeek),
        Json::Field("HeroicDonationDayOfWeek", &ClanRuleset::HeroicDonationDayOfWeek),
        Json::Field("WeeklyHeroicDonations", &ClanRuleset::WeeklyHeroicDonations),
        Json::ArrayField("clanChestProgress", &ClanRuleset::clanChestProgress));
};

struct Clan {
    // A clan chest period lasts a week and ends at ChestNextResetTime.
    static constexpr int64_t ChestPeriodTicks = 7 * DateTime::TicksPerDay;

    std::optional<std::string> id;
    int32_t Version = 0;
    ClanLocationType LocationType = ClanLocationType::International;
    std::optional<std::string> Location;
    std::optional<std::string> Name;
    std::optional<std::string> Description;
    int32_t Icon = 0;
    int32_t Background = 0;
    int32_t Border = 0;
    // 0-based lowest tier that may join.
    int32_t MinimumTier = 0;
    ClanRecruitmentType Recruitment = ClanRecruitmentType::Public;
    // 0 is off.
    int32_t InactiveDaysAutoKick = 0;
    int32_t InactiveDaysAutoDemote = 30;
    int32_t Score = 0;
    DateTime CreationDate;
    // Member public profile id to rank.
    std::optional<Json::OrderedMap<std::string, ClanRank>> Members = Json::OrderedMap<std::string, ClanRank>{};
    // Member public profile id to the shields given in the current period.
    std::optional<Json::OrderedMap<std::string, int32_t>> ClanChestProgress = Json::OrderedMap<std::string, int32_t>{};
    std::optional<std::vector<SharedDataDefinitions::MemberData>> MemberData =
        std::vector<SharedDataDefinitions::MemberData>{};
    std::optional<Json::OrderedSet<std::string>> InvitedPlayers = Json::OrderedSet<std::string>{};
    DateTime ChestNextResetTime;
    DateTime ChestEndTime;
    std::optional<std::string> ClanTag;
    int32_t RandomizationNumber = 0;
    std::optional<ClanSeasonStats> Season = ClanSeasonStats{};

    // Entries of Members; written, never read.
    int32_t MemberCount() const;
    // The sum of ClanChestProgress (wrapping at 32 bits).
    int32_t TotalShields() const noexcept;

    int32_t ClanChestLevel(const ClanRuleset& rules) const noexcept;
    // After ChestEndTime: from the first level on; before it: only with every level reached.
    bool IsClanChestReady(const ClanRuleset& rules, DateTime now) const noexcept;
    // ChestNextResetTime less a week, or the earliest date-time when that would be earlier.
    DateTime CurrentChestPeriodStartTime() const noexcept;
    // Whether a battle at battleTime adds shields: inside the current period before
    // ChestEndTime, by a member who joined before the period began, while levels remain.
    bool CanDonateToClanChest(const ClanRuleset& rules, DateTime battleTime, DateTime clanJoinTime) const noexcept;
    // The shields of a donation, capped at what the chest still misses.
    int32_t ClanChestDonationSize(int32_t shields, const ClanRuleset& rules) const noexcept;

    // The administrative chat messages; the chat server knows the sender, so no acting player
    // is written into them.
    static ClanMessage GeneratePlayerUpdateMessage(std::string_view playerPublicProfileId);
    static ClanMessage GenerateClanUpdateMessage();
    ClanMessage GenerateLeaveClanMessage() const;
    ClanMessage GenerateKickPlayerMessage(std::string_view kickeeID) const;
    ClanMessage GeneratePromotePlayerMessage(std::string_view promotedPublicProfileId) const;
    ClanMessage GenerateDemotePlayerMessage(std::string_view demotedPublicProfileId) const;
    ClanMessage GenerateInvitePlayerMessage(std::string_view invitedPublicProfileId) const;
    ClanMessage GenerateUpdateScoreMessage() const;
    ClanMessage GenerateSpendRunePointsMessage(int32_t runeId, int32_t points) const;
    ClanMessage GenerateAutokickImmunityMessage(std::string_view targetPublicProfileId, bool isImmune) const;

    // The record's compact JSON.
    std::string ToString() const;

    friend bool operator==(const Clan&, const Clan&) = default;

    static constexpr auto JsonSchema = Json::Record("Clan",
        Json::Field("id", &Clan::id),
        Json::Field("Version", &Clan::Version),
        Json::Field("LocationType", &Clan::LocationType),
        Json::Field("Location", &Clan::Location),
        Json::Field("Name", &Clan::Name),
        Json::Field("Description", &Clan::Description),
        Json::Field("Icon", &Clan::Icon),
        Json::Field("Background", &Clan::Background),
        Json::Field("Border", &Clan::Border),
        Json::Field("MinimumTier", &Clan::MinimumTier),
        Json::Field("Recruitment", &Clan::Recruitment),
        Json::Field("InactiveDaysAutoKick", &Clan::InactiveDaysAutoKick),
        Json::Field("InactiveDaysAutoDemote", &Clan::InactiveDaysAutoDemote),
        Json::Field("Score", &Clan::Score),
        Json::Field("CreationDate", &Clan::CreationDate),
        Json::Field("Members", &Clan::Members),
        Json::Field("ClanChestProgress", &Clan::ClanChestProgress),
        Json::Field("MemberData", &Clan::MemberData),
        Json::Field("InvitedPlayers", &Clan::InvitedPlayers),
        Json::ReadOnlyField("MemberCount", &Clan::MemberCount),
        Json::Field("ChestNextResetTime", &Clan::ChestNextResetTime),
        Json::Field("ChestEndTime", &Clan::ChestEndTime),
        Json::Field("ClanTag", &Clan::ClanTag),
        Json::Field("RandomizationNumber", &Clan::RandomizationNumber),
        Json::Field("Season", &Clan::Season));
};

// The reply to a clan information request; apply it only to the player's own clan and only
// when it is not older than the reply last applied.
struct ClanInfoPayload : APIPayload {
    std::optional<Clan> clan;
    std::optional<std::vector<PlayerProfile>> members;
    std::optional<std::vector<std::string>> onlineMemberIds;
    int32_t onlineCount = 0;
    DateTime timeCreated;

    // Whether this reply replaces the clan of a player in clan `playerClanId` whose last
    // applied reply was made at `lastApplied` (none when no reply was applied yet).
    bool AppliesTo(std::string_view playerClanId, std::optional<DateTime> lastApplied) const noexcept;

    friend bool operator==(const ClanInfoPayload&, const ClanInfoPayload&) = default;

    static constexpr auto JsonSchema = Json::Record("ClanInfoPayload", APIPayload::JsonSchema,
        Json::Field("clan", &ClanInfoPayload::clan),
        Json::Field("members", &ClanInfoPayload::members),
        Json::Field("onlineMemberIds", &ClanInfoPayload::onlineMemberIds),
        Json::Field("onlineCount", &ClanInfoPayload::onlineCount),
        Json::Field("timeCreated", &ClanInfoPayload::timeCreated));
};

struct CreateClanPayload : APIPlayerPayload {
    std::optional<SharedDataDefinitions::Clan> Clan;
    bool Succeeded = false;
    std::optional<std::string> Error;

    static constexpr auto JsonSchema = Json::Record("CreateClanPayload", APIPlayerPayload::JsonSchema,
        Json::Field("Clan", &CreateClanPayload::Clan),
        Json::Field("Succeeded", &CreateClanPayload::Succeeded),
        Json::Field("Error", &CreateClanPayload::Error));
};

struct JoinClanPayload : APIPlayerPayload {
    JoinClanRequestResult result = JoinClanRequestResult::Success;
    std::optional<SharedDataDefinitions::Clan> Clan;

    static constexpr auto JsonSchema = Json::Record("JoinClanPayload", APIPlayerPayload::JsonSchema,
        Json::Field("result", &JoinClanPayload::result),
        Json::Field("Clan", &JoinClanPayload::Clan));
};

struct LeaveClanPayload : APIPlayerPayload {
    bool Succeeded = false;
    std::optional<std::string> Error;

    static constexpr auto JsonSchema = Json::Record("LeaveClanPayload", APIPlayerPayload::JsonSchema,
        Json::Field("Succeeded", &LeaveClanPayload::Succeeded),
        Json::Field("Error", &LeaveClanPayload::Error));
};

struct SearchClanPayload : APIPayload {
    std::optional<std::vector<Clan>> Clans;

    friend bool operator==(const SearchClanPayload&, const SearchClanPayload&) = default;

    static constexpr auto JsonSchema = Json::Record("SearchClanPayload", APIPayload::JsonSchema,
        Json::Field("Clans", &SearchClanPayload::Clans));
};

}  // namespace Quarrystone::Drovn::SharedDataDefinitions
