/*
 * Computes clan chest progress, builds the clan's administrative chat messages and clears chest
 * contributions logged on days outside the chest window. A clan sums its members' shields and
 * hands the total to the ruleset, which turns it into a level, so no level is stored. Levels are
 * 0-based with -1 for none reached, and a missing progress list counts as empty. The message
 * builders only fill in a record; sending it is left to the caller.
 */
#include "rules/clan.h"

#include <algorithm>
#include <cmath>

#include "lockstep/math/float_conversion.h"
#include "lockstep/math/wrapping.h"
#include "rules/clan_message.h"
#include "rules/meta_ruleset.h"
#include "rules/player_stats.h"

namespace Quarrystone::Drovn::SharedDataDefinitions {
namespace {

ClanMessage MessageOf(ClanMessageType type) {
    ClanMessage message;
    message.messageType = type;
    return message;
}

ClanMessage AffectingMessage(ClanMessageType type, std::string_view affectedPlayerId) {
    ClanMessage message = MessageOf(type);
    message.affectedPlayerId = std::string(affectedPlayerId);
    return message;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// ClanRuleset

int32_t ClanRuleset::GetClanChestLevel(int32_t totalShields) const noexcept {
    // The list holds increments, so the thresholds are running sums: steps 10, 20, 30 give
    // thresholds 10, 30, 60, and a total of 35 stops at k = 2 and returns 1. An absent or empty
    // list returns -1.
    const size_t count = clanChestProgress ? clanChestProgress->size() : 0;
    // Summed in 64 bits so that large steps cannot wrap round to a threshold that is too low.
    int64_t threshold = 0;
    for (size_t k = 0; k < count; ++k) {
        threshold += (*clanChestProgress)[k];
        if (totalShields < threshold) return static_cast<int32_t>(k) - 1;
    }
    return static_cast<int32_t>(count) - 1;
}

int32_t ClanRuleset::GetClanChestDisplayLevel(int32_t totalShields) const noexcept {
    return GetClanChestLevel(totalShields) + 1;
}

int32_t ClanRuleset::GetMaxShields() const noexcept {
    int32_t sum = 0;
    if (clanChestProgress) {
        for (int32_t shields : *clanChestProgress) sum = Lockstep::Math::WrapAdd32(sum, shields);
    }
    return sum;
}

int32_t ClanRuleset::GetCurrentLevelShieldProgress(int32_t totalShields) const noexcept {
    const int32_t level = GetClanChestLevel(totalShields);
    const int32_t count = clanChestProgress ? static_cast<int32_t>(clanChestProgress->size()) : 0;
    if (level >= count) return -1;
    // An absent list also ends here, since its level is -1, so the loop below may dereference the
    // list.
    if (level == -1) return totalShields;
    // With steps 10, 20, 30 and a total of 35 the level is 1, reached becomes 30 and the result is
    // 5.
    int32_t reached = 0;
    for (int32_t k = 0; k <= level; ++k) {
        reached = Lockstep::Math::WrapAdd32(reached, (*clanChestProgress)[static_cast<size_t>(k)]);
    }
    return Lockstep::Math::WrapSub32(totalShields, reached);
}

int32_t ClanRuleset::GetCurrentLevelShieldMax(int32_t totalShields) const noexcept {
    const int32_t level = GetClanChestLevel(totalShields);
    const int32_t count = clanChestProgress ? static_cast<int32_t>(clanChestProgress->size()) : 0;
    // The same total of 35 gives 30, the step at index 2. Level -1 reads the first step; an absent
    // list fails the test because -1 is not below -1.
    if (level < count - 1) return (*clanChestProgress)[static_cast<size_t>(level + 1)];
    return -1;
}

// ---------------------------------------------------------------------------------------------
// Clan

int32_t Clan::MemberCount() const { return Members ? static_cast<int32_t>(Members->size()) : 0; }

int32_t Clan::TotalShields() const noexcept {
    int32_t total = 0;
    if (ClanChestProgress) {
        for (const auto& [member, shields] : *ClanChestProgress) total = Lockstep::Math::WrapAdd32(total, shields);
    }
    return total;
}

int32_t Clan::ClanChestLevel(const ClanRuleset& rules) const noexcept {
    return rules.GetClanChestLevel(TotalShields());
}

bool Clan::IsClanChestReady(const ClanRuleset& rules, DateTime now) const noexcept {
    const int32_t total = TotalShields();
    if (now > ChestEndTime) return rules.GetClanChestLevel(total) != -1;
    return total >= rules.GetMaxShields();
}

DateTime Clan::CurrentChestPeriodStartTime() const noexcept {
    if (ChestNextResetTime.Ticks() <= ChestPeriodTicks) return DateTime();
    return DateTime(ChestNextResetTime.Ticks() - ChestPeriodTicks, ChestNextResetTime.Kind());
}

bool Clan::CanDonateToClanChest(const ClanRuleset& rules, DateTime battleTime, DateTime clanJoinTime) const noexcept {
    // The period start is taken guarded, so that a clan whose reset time was never set answers
    // instead of failing on a date before the first one.
    const DateTime periodStart = CurrentChestPeriodStartTime();
    // The period includes its start and excludes ChestEndTime. Joining exactly at the start still
    // counts; a later joiner has to wait for a later period.
    return battleTime < ChestEndTime && battleTime >= periodStart && clanJoinTime <= periodStart &&
           TotalShields() < rules.GetMaxShields();
}

int32_t Clan::ClanChestDonationSize(int32_t shields, const ClanRuleset& rules) const noexcept {
    // With a maximum of 60 and a total of 55, a donation of 10 becomes 5. CanDonateToClanChest
    // tests whether there is room left; this method does not.
    return std::min(shields, Lockstep::Math::WrapSub32(rules.GetMaxShields(), TotalShields()));
}

ClanMessage Clan::GeneratePlayerUpdateMessage(std::string_view playerPublicProfileId) {
    ClanMessage message = MessageOf(ClanMessageType::PlayerUpdated);
    // This kind names the player in TargetPlayerId, unlike the messages made by AffectingMessage,
    // which use affectedPlayerId.
    message.TargetPlayerId = std::string(playerPublicProfileId);
    return message;
}

ClanMessage Clan::GenerateClanUpdateMessage() { return MessageOf(ClanMessageType::ClanUpdated); }

ClanMessage Clan::GenerateLeaveClanMessage() const { return MessageOf(ClanMessageType::LeaveClan); }

ClanMessage Clan::GenerateKickPlayerMessage(std::string_view kickeeID) const {
    return AffectingMessage(ClanMessageType::KickPlayer, kickeeID);
}

ClanMessage Clan::GeneratePromotePlayerMessage(std::string_view promotedPublicProfileId) const {
    return AffectingMessage(ClanMessageType::PromotePlayer, promotedPublicProfileId);
}

ClanMessage Clan::GenerateDemotePlayerMessage(std::string_view demotedPublicProfileId) const {
    return AffectingMessage(ClanMessageType::DemotePlayer, demotedPublicProfileId);
}

ClanMessage Clan::GenerateInvitePlayerMessage(std::string_view invitedPublicProfileId) const {
    return AffectingMessage(ClanMessageType::InvitePlayer, invitedPublicProfileId);
}

ClanMessage Clan::GenerateUpdateScoreMessage() const { return MessageOf(ClanMessageType::UpdateClanScore); }

ClanMessage Clan::GenerateSpendRunePointsMessage(int32_t runeId, int32_t points) const {
    ClanMessage message = MessageOf(ClanMessageType::SpendRunePoints);
    message.RuneId = runeId;
    message.RunePoints = points;
    return message;
}

ClanMessage Clan::GenerateAutokickImmunityMessage(std::string_view targetPublicProfileId, bool isImmune) const {
    ClanMessage message = AffectingMessage(ClanMessageType::SetAutokickImmunity, targetPublicProfileId);
    message.isAutokickImmune = isImmune;
    return message;
}

std::string Clan::ToString() const { return Json::WriteJson(*this); }

std::string ClanOptions::ToString() const { return Json::WriteJson(*this); }

bool ClanInfoPayload::AppliesTo(std::string_view playerClanId, std::optional<DateTime> lastApplied) const noexcept {
    if (!clan || !clan->id || *clan->id != playerClanId) return false;
    // A reply made at the same time as the last one is applied again; only an older one is
    // dropped.
    return !lastApplied || timeCreated >= *lastApplied;
}

// ---------------------------------------------------------------------------------------------
// The clan chest days of a member's seven-day log

bool SevenDayLog::DayNotClanChestValid(int32_t index, const MetaRuleset& rules, DateTime now) {
    const ClanRuleset defaults;
    const ClanRuleset& clanRules = rules.clanRuleset ? *rules.clanRuleset : defaults;
    // Day 0 (0001-01-01) was a Monday; weekdays count Sunday 0 to Saturday 6.
    const int64_t dayNumber = now.Ticks() / DateTime::TicksPerDay - index;
    // Adding 7 keeps the result in 0 to 6 even when index reaches back before day 0: day number -3
    // gives 5, a Friday.
    const int64_t day = ((dayNumber + 1) % 7 + 7) % 7;
    const int64_t start = clanRules.ClanChestResetDayOfWeek;
    // A started day counts as a whole one: 1500 minutes make 2 days.
    const int64_t length =
        Lockstep::Math::TruncateToInt32(std::ceil(static_cast<float>(clanRules.ClanChestDurationMinutes) / 1440.0f));
    // The remainder keeps the sign of the dividend: -1 when the window is empty from Sunday.
    const int64_t end =
        Lockstep::Math::TruncateToInt64(std::fmod(static_cast<double>(length + start - 1), 7.0));
    if (start <= end) return day < start || day > end;
    // Here the window runs past Saturday: start 5 and length 3 end on day 0, so days 1 to 4 are
    // outside. An empty window also lands here, with no day between end and start, so no day is
    // reported.
    return end < day && day < start;
}

void SevenDayLog::ClearBadClanChestDays(const MetaRuleset& rules, DateTime now) {
    UpdateLogOffset(DateTime::UtcNow());
    for (int32_t index = 0; index < LOG_DAYS; ++index) {
        // The index counts days back from now; days inside the window keep their contributions.
        if (DayNotClanChestValid(index, rules, now)) (*ClanChestContributions)[static_cast<size_t>(index)] = 0;
    }
}

}  // namespace Quarrystone::Drovn::SharedDataDefinitions
