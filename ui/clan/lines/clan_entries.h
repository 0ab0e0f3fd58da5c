#pragma once
// The clan hub's list records: every entry carries the clan message it shows. The template index
// says which row shows it (0 the player's own chat text, 1 another member's, 2 clan activity,
// 3 card request, 4 shared replay, 5 friendly battle challenge, 6 rune upgrade).

#include <cstdint>
#include <utility>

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
class DonationRequestEntryData final : public ClanEntryData {
    using ClanEntryData::ClanEntryData;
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
