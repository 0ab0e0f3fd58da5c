#pragma once
// The clan hub's list records: every entry carries the clan message it shows. The template index
// says which row shows it (0 the player's own chat text, 1 another member's, 2 clan activity,
// 3 card request, 4 shared replay, 5 friendly battle challenge, 6 rune upgrade).

#include <cstdint>
#include <optional>
#include <utility>

#include "rules/clan.h"
#include "rules/clan_message.h"
#include "ui/toolkit/virtual_list_scroller.h"

namespace Quarrystone::Drovn::Game {

namespace ClanRow {
inline constexpr int32_t OwnChat = 0;
inline constexpr int32_t MemberChat = 1;
inline constexpr int32_t Activity = 2;
inline constexpr int32_t DonationRequest = 3;
inline constexpr int32_t Replay = 4;
inline constexpr int32_t FriendlyBattle = 5;
inline constexpr int32_t RuneUpgrade = 6;
inline constexpr int32_t Count = 7;
}  // namespace ClanRow

class ClanEntryData : public VirtualEntryData {
public:
    ClanEntryData(SharedDataDefinitions::ClanMessage message, int32_t templateIndex, float height)
        : Message(std::move(message)) {
        UiPrefabIndex = templateIndex;
        EntryHeight = height;
    }
    SharedDataDefinitions::ClanMessage Message;
};

class ChatMessageEntryData final : public ClanEntryData {
    using ClanEntryData::ClanEntryData;
};
class ClanActivityEntryData final : public ClanEntryData {
    using ClanEntryData::ClanEntryData;
};
// A card request: the player's clan record when the entry was made, and whether its row is to
// animate the received count up from `previousDonationCount` (an update that arrived on screen).
class DonationRequestEntryData final : public ClanEntryData {
public:
    using ClanEntryData::ClanEntryData;
    std::optional<SharedDataDefinitions::Clan> Clan;
    bool AnimateIncrease = false;
    int32_t previousDonationCount = 0;
};
class ReplayMessageEntryData final : public ClanEntryData {
    using ClanEntryData::ClanEntryData;
};
class FriendlyBattleEntryData final : public ClanEntryData {
    using ClanEntryData::ClanEntryData;
};
class RuneUpgradeEntryData final : public ClanEntryData {
    using ClanEntryData::ClanEntryData;
};

}  // namespace Quarrystone::Drovn::Game
