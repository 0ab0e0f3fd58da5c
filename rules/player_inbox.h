#pragma once
// The messages the server keeps for one player: clan join requests and invitations, clan
// messages, customer service messages with their awards, kick notifications, prestige awards
// and daily login bonuses; with the rules by which entries are added, replaced and expired, so
// that the inbox behaves the same wherever it changes.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/chest_rules.h"
#include "rules/json/date_time.h"
#include "rules/json/record.h"
#include "rules/shared_enums.h"

namespace Quarrystone::Drovn::SharedDataDefinitions {

struct MetaRuleset;

struct PlayerInboxEntry {
    InboxEntryType EntryType = InboxEntryType::JoinClanRequest;
    DateTime Created;
    // A random GUID in its 36-character text form; the server collects or dismisses by it.
    std::optional<std::string> id;
    std::optional<std::string> UserHeading;
    std::optional<std::string> UserText;
    // The requester, the inviting player or the sender.
    std::optional<std::string> PlayerPublicProfileID;
    // That player's name; for a kick notification the player who kicked.
    std::optional<std::string> PlayerName;
    std::optional<std::string> ClanID;
    // For a kick notification the clan left.
    std::optional<std::string> ClanName;
    int32_t ExperienceAward = 0;
    int32_t GoldAward = 0;
    int32_t GemAward = 0;
    int32_t DustAward = 0;
    int32_t RuneAward = 0;
    std::optional<std::vector<int32_t>> ChestAwards = std::vector<int32_t>{};
    // The tier of each chest of ChestAwards, same index.
    std::optional<std::vector<int32_t>> ChestAwardTiers = std::vector<int32_t>{};
    std::optional<std::vector<int32_t>> CardAwards = std::vector<int32_t>{};
    // The copies of each card of CardAwards, same index.
    std::optional<std::vector<int32_t>> CardAwardQuantities = std::vector<int32_t>{};
    // The day number of a daily login bonus.
    int32_t DayAward = 0;

    friend bool operator==(const PlayerInboxEntry&, const PlayerInboxEntry&) = default;

    static constexpr auto JsonSchema = Json::Record("PlayerInboxEntry",
        Json::Field("EntryType", &PlayerInboxEntry::EntryType),
        Json::Field("Created", &PlayerInboxEntry::Created),
        Json::Field("id", &PlayerInboxEntry::id),
        Json::Field("UserHeading", &PlayerInboxEntry::UserHeading),
        Json::Field("UserText", &PlayerInboxEntry::UserText),
        Json::Field("PlayerPublicProfileID", &PlayerInboxEntry::PlayerPublicProfileID),
        Json::Field("PlayerName", &PlayerInboxEntry::PlayerName),
        Json::Field("ClanID", &PlayerInboxEntry::ClanID),
        Json::Field("ClanName", &PlayerInboxEntry::ClanName),
        Json::Field("ExperienceAward", &PlayerInboxEntry::ExperienceAward),
        Json::Field("GoldAward", &PlayerInboxEntry::GoldAward),
        Json::Field("GemAward", &PlayerInboxEntry::GemAward),
        Json::Field("DustAward", &PlayerInboxEntry::DustAward),
        Json::Field("RuneAward", &PlayerInboxEntry::RuneAward),
        Json::ArrayField("ChestAwards", &PlayerInboxEntry::ChestAwards),
        Json::ArrayField("ChestAwardTiers", &PlayerInboxEntry::ChestAwardTiers),
        Json::ArrayField("CardAwards", &PlayerInboxEntry::CardAwards),
        Json::ArrayField("CardAwardQuantities", &PlayerInboxEntry::CardAwardQuantities),
        Json::Field("DayAward", &PlayerInboxEntry::DayAward));
};

struct PlayerInbox {
    // An addition that leaves more entries than this cleans the inbox up; the limit is soft.
    static constexpr int32_t InboxEntryLimit = 10;
    // Expiring entries go once older than this.
    static constexpr int32_t DaysToKeepInboxMessages = 7;

    // Oldest addition first.
    std::optional<std::vector<PlayerInboxEntry>> entries = std::vector<PlayerInboxEntry>{};

    // Each addition makes an entry created at `messageTime` with a new id, appends it, and when
    // more than InboxEntryLimit entries are then held runs RemoveOldEntries(now).

    // Replaces an earlier join request of the same requester.
    void AddRequestJoinClan(DateTime messageTime, std::string playerName, std::string requesterPublicProfileID,
                            DateTime now);
    // Replaces an earlier invitation into the same clan.
    void AddClanInvite(DateTime messageTime, std::string clanName, std::string clanID, std::string playerName,
                       std::string requesterPublicProfileID, DateTime now);
    // Replaces an earlier clan message of the same clan.
    void AddClanMessage(DateTime messageTime, std::string clanName, std::string clanID, std::string playerName,
                        std::string playerId, std::string messageHeader, std::string messageBody, DateTime now);
    // Keeps the two latest direct messages of the same clan and sender besides the new one.
    void AddClanMessageDirect(DateTime messageTime, std::string clanName, std::string clanID, std::string playerName,
                              std::string playerId, std::string messageHeader, std::string messageBody, DateTime now);
    void AddKickedNotification(DateTime messageTime, std::string kickedByName, std::string clanName, DateTime now);
    // `chestandcards` is the JSON text of a ChestAndCardAwards record; empty text or the JSON
    // null gives no chests and no cards. Throws Json::JsonReadError for text that is not such a
    // record, before the inbox changes. Returns the new entry.
    PlayerInboxEntry& AddCustomerServiceMessage(DateTime messageTime, std::string messageHeader,
                                                std::string messageBody, int32_t experienceAward, int32_t goldAward,
                                                int32_t gemAward, std::string_view chestandcards, int32_t dustAward,
                                                int32_t runeAward, DateTime now);
    // As above for the awards; `rules` is not consulted.
    void AddDailyLoginBonusMessage(const MetaRuleset& rules, DateTime messageTime, int32_t goldAward,
                                   int32_t gemAward, std::string_view chestandcards, int32_t dustAward,
                                   int32_t runeAward, int32_t dayAward, DateTime now);
    // One chest: the rules' "Prestige" chest at `prestigeTierLevel`.
    void AddPrestigeAwardMesage(const MetaRuleset& rules, DateTime messageTime, int32_t prestigeTierLevel,
                                DateTime now);

    // The first entry of that id, or none.
    const PlayerInboxEntry* GetEntry(std::string_view messageID) const noexcept;
    void RemoveByID(std::string_view messageID);
    // Removes join requests, clan messages and direct clan messages; invitations and kick
    // notifications stay.
    void ClearInboxWhenLeavingClan();
    // The first login bonus created on the calendar date of `now` (date parts as stored).
    const PlayerInboxEntry* GetLoginEntryToday(DateTime now) const noexcept;
    // Whether a prestige award was created at or after `date` less one day.
    bool HasPrestigeEntriesNearDate(DateTime date) const noexcept;
    // Removes the expiring entries created before `now` less DaysToKeepInboxMessages days
    // (customer service messages, prestige awards and login bonuses never expire), then, from
    // the front, join requests and invitations while more than InboxEntryLimit entries remain.
    void RemoveOldEntries(DateTime now);

    friend bool operator==(const PlayerInbox&, const PlayerInbox&) = default;

    static constexpr auto JsonSchema = Json::Record("PlayerInbox", Json::Field("entries", &PlayerInbox::entries));

private:
    using EntryTest = std::function<bool(const PlayerInboxEntry&)>;

    std::vector<PlayerInboxEntry>& Entries();
    PlayerInboxEntry& Append(PlayerInboxEntry entry, DateTime now);
    void RemoveEntries(const EntryTest& matches);
    void RemoveExcessEntries(const EntryTest& matches, int32_t entriesToKeep);
};

// The reply of collecting or dismissing an inbox message.
struct RemoveInboxMessagePayload : GenericRewardPayload {
    bool Succeeded = false;
    std::optional<std::string> ErrorMessage;

    static constexpr auto JsonSchema = Json::Record("RemoveInboxMessagePayload", GenericRewardPayload::JsonSchema,
        Json::Field("Succeeded", &RemoveInboxMessagePayload::Succeeded),
        Json::Field("ErrorMessage", &RemoveInboxMessagePayload::ErrorMessage));
};

}  // namespace Quarrystone::Drovn::SharedDataDefinitions
