/*
 * Builds chat records from a type number alone, with no clock or random input, so two calls with
 * the same number give equal records to compare. The list runs through the types from 0, so a
 * record's index is its type number.
 */
#pragma once
// Clan chat messages for tests: one record of every ClanMessageType, each with every field set
// (texts with characters beyond ASCII, the options object on the options message), in type
// order.

#include <cstdint>
#include <string>
#include <vector>

#include "rules/clan_message.h"

namespace Quarrystone::Drovn::Game::Testing {

inline SharedDataDefinitions::ClanMessage FilledClanMessage(int32_t type) {
    using namespace SharedDataDefinitions;
    const std::string n = std::to_string(type);
    ClanMessage m;
    m.id = "msg-" + n;
    m.messageType = static_cast<ClanMessageType>(type);
    m.ClanId = "clan-1";
    m.InitiatingPlayer = "player-" + n;
    m.InitiatingPlayerRank = static_cast<ClanRank>(type % 4);
    m.Date = DateTime::FromParts(2026, 3, 1 + type, 10, 20, 30, 1234567, DateTimeKind::Utc);
    m.MessageHeader = "Header \"" + n + "\"";
    // The literal is split after \x9F because a hex escape takes in every hex digit that follows,
    // and the "e" would become part of it.
    m.MessageText = "Gr\xC3\xBC\xC3\x9F" "e \xE2\x80\x94 \xE6\x88\xA6\n\ttab\\";
    m.PlayerName = "Nam\xC3\xA9";
    m.ReplayID = "replay-" + n;
    m.CardRequest = 1000 + type;
    m.TotalAllowed = 40;
    m.TotalDonated = type;
    m.TargetPlayerId = "target-" + n;
    m.chatGUID = "chat-1";
    // Types other than RequestAuthentication carry an empty token here, not an unset one.
    m.sessionToken = type == static_cast<int32_t>(ClanMessageType::RequestAuthentication) ? "s3ss10n" : "";
    m.affectedPlayerId = "affected-" + n;
    m.affectedPlayerName = "Affected";
    m.affectedPlayerRank = ClanRank::Member;
    m.targetClanMessageId = "msg-0";
    if (m.messageType == ClanMessageType::ChangeClanOptions) {
        ClanOptions o;
        o.Name = "Iron";
        o.Description = "d";
        o.Icon = 1;
        o.Background = 2;
        o.Border = 3;
        o.MinimumTier = 4;
        o.LocationType = ClanLocationType::Country;
        o.Location = "FR";
        o.Recruitment = ClanRecruitmentType::Closed;
        o.InactiveDaysAutoKick = 14;
        o.InactiveDaysAutoDemote = 30;
        m.newClanOptions = o;
    }
    m.isHistoricalMessage = type % 2 == 1;
    m.RuneId = 3;
    // The smallest int32_t, written as a subtraction because 2147483648 does not fit in an int.
    m.RunePoints = -2147483647 - 1;
    m.RuneLevel = 2147483647;
    m.isAutokickImmune = true;
    return m;
}

inline std::vector<SharedDataDefinitions::ClanMessage> OneClanMessageOfEachType() {
    std::vector<SharedDataDefinitions::ClanMessage> all;
    // The bound is written by hand: a type numbered above 23 is left out until it is raised.
    for (int32_t type = 0; type <= 23; ++type) all.push_back(FilledClanMessage(type));
    return all;
}

}  // namespace Quarrystone::Drovn::Game::Testing
