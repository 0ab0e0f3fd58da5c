/*
 * Builds the authentication request, sorts message kinds into those kept in history and the rest,
 * and writes messages as JSON, either in full for sending or with the session token masked for
 * logs.
 */
#include "rules/clan_message.h"

namespace Quarrystone::Drovn::SharedDataDefinitions {

bool ClanMessage::IsPersistentMessage(ClanMessageType type) noexcept {
    switch (type) {
        case ClanMessageType::Chat:
        case ClanMessageType::ShareReplay:
        case ClanMessageType::DonationRequest:
        case ClanMessageType::SystemNotification:
        case ClanMessageType::RuneUpgraded: return true;
        // Kinds not listed, including later additions to the enum, count as not persistent.
        default: return false;
    }
}

ClanMessage ClanMessage::RequestAuthentication(std::string clanId, std::string publicProfileId,
                                               std::string chatGuid, std::string sessionToken) {
    ClanMessage message;
    message.id = std::string();
    message.messageType = ClanMessageType::RequestAuthentication;
    message.ClanId = std::move(clanId);
    message.InitiatingPlayer = std::move(publicProfileId);
    message.chatGUID = std::move(chatGuid);
    message.sessionToken = std::move(sessionToken);
    return message;
}

std::string ClanMessage::ToString() const { return Json::WriteJson(*this); }

std::string ClanMessage::ToLogString() const {
    if (!sessionToken || sessionToken->empty()) return ToString();
    // Masks a copy, so the message itself keeps the token that ToString has to send.
    ClanMessage shown = *this;
    shown.sessionToken = std::string(RedactedToken);
    return Json::WriteJson(shown);
}

}  // namespace Quarrystone::Drovn::SharedDataDefinitions
