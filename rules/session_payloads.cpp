/*
 * Turns the fields of server replies into decisions: how a login ended, whether donations paid
 * out, which requests follow a ping, and what to do about the client's version. The methods only
 * read their own payload, so they can be called in any order and repeatedly.
 */
#include "rules/session_payloads.h"

namespace Quarrystone::Drovn::SharedDataDefinitions {

LoginOutcome LoginPayload::Outcome() const noexcept {
    if (LoginResult == AlreadyLoggedInResult) return LoginOutcome::AlreadyLoggedIn;
    if (LoginResult == BannedResult) {
        // A banDays of -1 marks a ban without end; any other value, 0 included, gives a temporary
        // one.
        return banDays == -1 ? LoginOutcome::BannedPermanently : LoginOutcome::BannedTemporarily;
    }
    return LoginOutcome::LoggedIn;
}

bool ProcessActionQueuePayload::HasDonationRewards() const noexcept {
    // A missing action list counts as no rewards.
    if (!ProcessedActions) return false;
    for (const ProcessedAction& action : *ProcessedActions) {
        if (action.donationXPReward != 0) return true;
    }
    return false;
}

std::vector<PingFollowUp> ServerPingPayload::FollowUps(bool inBattle) const {
    std::vector<PingFollowUp> requests;
    if (inBattle) return requests;
    // Table order is the order of the returned requests, whatever order the flags were set in:
    // CheckStoreContent and CheckFreeChests together give FreeChests, then StoreContents.
    const std::pair<bool, PingFollowUp> flags[] = {
        {CheckFreeChests, PingFollowUp::FreeChests},
        {CheckChampionChests, PingFollowUp::ChampionChests},
        {CheckStoreContent, PingFollowUp::StoreContents},
        {CheckActionQueue, PingFollowUp::ActionQueue},
        {CheckChallengeRules, PingFollowUp::ChallengeRules},
        {CheckChallenges, PingFollowUp::Challenges},
    };
    for (const auto& [set, request] : flags) {
        if (set) requests.push_back(request);
    }
    return requests;
}

VersionCheckAction VersionCheckPayload::Action(std::optional<std::string_view> declinedUpdateToVersion) const noexcept {
    switch (status) {
        case VersionCeckStatus::OKAY: return VersionCheckAction::Accept;
        case VersionCeckStatus::CAN_UPDATE:
            // Both versions must be present and equal, so declining one update doesn't silence the
            // offer of a different one.
            if (declinedUpdateToVersion && versionCanUpdateTo && *versionCanUpdateTo == *declinedUpdateToVersion) {
                return VersionCheckAction::Accept;
            }
            return VersionCheckAction::OfferUpdate;
        case VersionCeckStatus::MUST_UPDATE:
        case VersionCeckStatus::PASSCODE_FAIL: return VersionCheckAction::RequireUpdate;
        case VersionCeckStatus::VERSION_AHEAD: return VersionCheckAction::UseOtherApiBase;
        case VersionCeckStatus::ERROR_CONFIG_STRINGS:
        case VersionCeckStatus::ERROR_CLIENT_STRING: return VersionCheckAction::ShowServerError;
    }
    // Reached when the status number matches none of the cases above.
    return VersionCheckAction::UnknownStatus;
}

std::string VersionCheckPayload::ErrorText() const {
    // Passing no declined version is enough, since it only chooses between Accept and OfferUpdate
    // and can't affect UnknownStatus. Known statuses give an empty text.
    if (Action(std::nullopt) != VersionCheckAction::UnknownStatus) return {};
    return "Unknown version check status " + std::to_string(static_cast<int32_t>(status));
}

}  // namespace Quarrystone::Drovn::SharedDataDefinitions
