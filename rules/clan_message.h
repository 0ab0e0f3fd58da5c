#pragma once
// The one record of the clan chat: every message exchanged over the clan chat connection is a
// ClanMessage in JSON, one per frame; messageType says which of the 24 kinds it is and each kind
// uses a few of the fields. Also the payloads that travel with clan messages: the friendly
// battle challenge, the card donation reply and the chat history reply.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "rules/api_payload.h"
#include "rules/clan.h"
#include "rules/json/date_time.h"
#include "rules/json/record.h"
#include "rules/shared_enums.h"

namespace Quarrystone::Drovn::SharedDataDefinitions {

struct ClanMessage {
    // Given by the chat server; two messages with the same id are the same message.
    std::optional<std::string> id;
    ClanMessageType messageType = ClanMessageType::Chat;
    std::optional<std::string> ClanId;
    // Public profile id of the player who sent or caused the message.
    std::optional<std::string> InitiatingPlayer;
    ClanRank InitiatingPlayerRank = ClanRank::Leader;
    DateTime Date;
    std::optional<std::string> MessageHeader;
    std::optional<std::string> MessageText;
    std::optional<std::string> PlayerName;
    std::optional<std::string> ReplayID;
    int32_t CardRequest = 0;
    int32_t TotalAllowed = 0;
    int32_t TotalDonated = 0;
    std::optional<std::string> TargetPlayerId;
    // The clan chat id in the authentication request; the battle token in friendly battles.
    std::optional<std::string> chatGUID;
    // The player's session token, in the authentication request only. A secret: the log text
    // of a message never shows it.
    std::optional<std::string> sessionToken;
    std::optional<std::string> affectedPlayerId;
    std::optional<std::string> affectedPlayerName;
    ClanRank affectedPlayerRank = ClanRank::Leader;
    std::optional<std::string> targetClanMessageId;
    std::optional<ClanOptions> newClanOptions;
    bool isHistoricalMessage = false;
    int32_t RuneId = 0;
    int32_t RunePoints = 0;
    // 0-based.
    int32_t RuneLevel = 0;
    bool isAutokickImmune = false;

    // What stands in the log text in place of a session token.
    static constexpr std::string_view RedactedToken = "[redacted]";

    // Chat, ShareReplay, DonationRequest, SystemNotification and RuneUpgraded: the kinds that
    // the chat connection keeps in its history.
    static bool IsPersistentMessage(ClanMessageType type) noexcept;
    static bool IsPersistentMessage(const ClanMessage& message) noexcept {
        return IsPersistentMessage(message.messageType);
    }

    // The authentication request that opens a chat connection.
    static ClanMessage RequestAuthentication(std::string clanId, std::string publicProfileId, std::string chatGuid,
                                             std::string sessionToken);

    // The message's compact JSON: the text that the chat connection frames and sends.
    std::string ToString() const;
    // The same text with a session token replaced by "[redacted]", for logs.
    std::string ToLogString() const;

    friend bool operator==(const ClanMessage&, const ClanMessage&) = default;

    static constexpr auto JsonSchema = Json::Record("ClanMessage",
        Json::Field("id", &ClanMessage::id),
        Json::Field("messageType", &ClanMessage::messageType),
        Json::Field("ClanId", &ClanMessage::ClanId),
        Json::Field("InitiatingPlayer", &ClanMessage::InitiatingPlayer),
        Json::Field("InitiatingPlayerRank", &ClanMessage::InitiatingPlayerRank),
        Json::Field("Date", &ClanMessage::Date),
        Json::Field("MessageHeader", &ClanMessage::MessageHeader),
        Json::Field("MessageText", &ClanMessage::MessageText),
        Json::Field("PlayerName", &ClanMessage::PlayerName),
        Json::Field("ReplayID", &ClanMessage::ReplayID),
        Json::Field("CardRequest", &ClanMessage::CardRequest),
        Json::Field("TotalAllowed", &ClanMessage::TotalAllowed),
        Json::Field("TotalDonated", &ClanMessage::TotalDonated),
        Json::Field("TargetPlayerId", &ClanMessage::TargetPlayerId),
        Json::Field("chatGUID", &ClanMessage::chatGUID),
        Json::Field("sessionToken", &ClanMessage::sessionToken),
        Json::Field("affectedPlayerId", &ClanMessage::affectedPlayerId),
        Json::Field("affectedPlayerName", &ClanMessage::affectedPlayerName),
        Json::Field("affectedPlayerRank", &ClanMessage::affectedPlayerRank),
        Json::Field("targetClanMessageId", &ClanMessage::targetClanMessageId),
        Json::Field("newClanOptions", &ClanMessage::newClanOptions),
        Json::Field("isHistoricalMessage", &ClanMessage::isHistoricalMessage),
        Json::Field("RuneId", &ClanMessage::RuneId),
        Json::Field("RunePoints", &ClanMessage::RunePoints),
        Json::Field("RuneLevel", &ClanMessage::RuneLevel),
        Json::Field("isAutokickImmune", &ClanMessage::isAutokickImmune));
};

// The MessageText of a friendly battle "create" message, as compact JSON.
struct FriendlyBattleMessagePayload {
    std::optional<std::string> ChallengeText;
    int32_t InitiatorVictoryPoints = 0;
    // 0-based.
    int32_t InitiatorTier = 0;

    friend bool operator==(const FriendlyBattleMessagePayload&, const FriendlyBattleMessagePayload&) = default;

    static constexpr auto JsonSchema = Json::Record("FriendlyBattleMessagePayload",
        Json::Field("ChallengeText", &FriendlyBattleMessagePayload::ChallengeText),
        Json::Field("InitiatorVictoryPoints", &FriendlyBattleMessagePayload::InitiatorVictoryPoints),
        Json::Field("InitiatorTier", &FriendlyBattleMessagePayload::InitiatorTier));
};

// The reply to a card donation: the donor's rewards and the updated request message.
struct CardDonationPayload : APIPlayerPayload {
    int32_t donatedCardCount = 0;
    int32_t donationGoldReward = 0;
    int32_t donationXPReward = 0;
    std::optional<std::string> donationRequestID;
    std::optional<ClanMessage> donationMessage;

    static constexpr auto JsonSchema = Json::Record("CardDonationPayload", APIPlayerPayload::JsonSchema,
        Json::Field("donatedCardCount", &CardDonationPayload::donatedCardCount),
        Json::Field("donationGoldReward", &CardDonationPayload::donationGoldReward),
        Json::Field("donationXPReward", &CardDonationPayload::donationXPReward),
        Json::Field("donationRequestID", &CardDonationPayload::donationRequestID),
        Json::Field("donationMessage", &CardDonationPayload::donationMessage));
};

struct ClanChatPayload : APIPayload {
    std::optional<std::vector<ClanMessage>> chatMessages;

    friend bool operator==(const ClanChatPayload&, const ClanChatPayload&) = default;

    static constexpr auto JsonSchema = Json::Record("ClanChatPayload", APIPayload::JsonSchema,
        Json::Field("chatMessages", &ClanChatPayload::chatMessages));
};

}  // namespace Quarrystone::Drovn::SharedDataDefinitions
