/*
 * Builds the entries of a player's inbox, one method per kind of message, and keeps the list from
 * growing without bound. An adding method first drops the earlier entries that the new one
 * replaces, where its kind has such a rule, then fills a fresh entry and hands it to Append, which
 * puts it at the end. List order is therefore the order of arrival, and the trimming relies on
 * that. Once an append takes the list over its limit, a clean-up runs by age and then by count.
 * The lookups return pointers into the same list, so any later change to the list can invalidate
 * them.
 */
#include "rules/player_inbox.h"

#include <utility>

#include "rules/guid.h"
#include "rules/meta_ruleset.h"

namespace Quarrystone::Drovn::SharedDataDefinitions {

namespace {

// The only kinds that the count limit may push out of the list.
bool IsClanRequestOrInvite(const PlayerInboxEntry& entry) {
    return entry.EntryType == InboxEntryType::JoinClanRequest || entry.EntryType == InboxEntryType::ClanInvite;
}

// Exempts these kinds from the age limit only; the count limit passes over them because it picks
// nothing but clan requests and invites.
bool NeverExpires(const PlayerInboxEntry& entry) {
    return entry.EntryType == InboxEntryType::CustomerServiceMessage ||
           entry.EntryType == InboxEntryType::PrestigeAward || entry.EntryType == InboxEntryType::DailyLoginBonus;
}

// The chests and cards of an award text; a missing text, the JSON null or a null array inside
// count as no awards, so that the entry always holds four arrays.
ChestAndCardAwards ReadAwards(std::string_view chestandcards) {
    ChestAndCardAwards awards = Json::ReadJson<ChestAndCardAwards>(chestandcards).value_or(ChestAndCardAwards{});
    // A text that sets only ChestAwards to [3] gives that list and three empty ones.
    for (auto* list : {&awards.ChestAwards, &awards.ChestAwardTiers, &awards.CardAwards, &awards.CardAwardQuantites}) {
        if (!*list) list->emplace();
    }
    return awards;
}

void SetAwards(PlayerInboxEntry& entry, ChestAndCardAwards awards) {
    entry.ChestAwards = std::move(awards.ChestAwards);
    entry.ChestAwardTiers = std::move(awards.ChestAwardTiers);
    entry.CardAwards = std::move(awards.CardAwards);
    entry.CardAwardQuantities = std::move(awards.CardAwardQuantites);
}

// Created comes from the caller's messageTime, not from the clock, and later decides expiry and
// the login and prestige lookups. The fresh id is what Append uses to find the entry again after a
// clean-up.
PlayerInboxEntry NewEntry(InboxEntryType type, DateTime messageTime) {
    PlayerInboxEntry entry;
    entry.EntryType = type;
    entry.Created = messageTime;
    entry.id = Guid::NewGuid().ToString();
    return entry;
}

PlayerInboxEntry ClanMessageEntry(InboxEntryType type, DateTime messageTime, std::string clanName,
                                  std::string clanID, std::string playerName, std::string playerId,
                                  std::string messageHeader, std::string messageBody) {
    PlayerInboxEntry entry = NewEntry(type, messageTime);
    entry.ClanName = std::move(clanName);
    entry.ClanID = std::move(clanID);
    entry.PlayerPublicProfileID = std::move(playerId);
    entry.PlayerName = std::move(playerName);
    entry.UserHeading = std::move(messageHeader);
    entry.UserText = std::move(messageBody);
    return entry;
}

// Removes the entries for which `remove(entry, index)` holds, asking in list order and keeping
// the order of the others.
template <class Test>
void RemoveInOrder(std::vector<PlayerInboxEntry>& list, Test remove) {
    // `kept` is the next slot to fill and never passes `i`, so the test always sees an entry that
    // has not been moved from. With five entries and 1 and 3 removed, entry 2 moves to slot 1,
    // entry 4 to slot 2, and the list shrinks to 3.
    size_t kept = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        if (remove(list[i], i)) continue;
        // Skips the move while nothing has been removed yet, which would otherwise move an entry
        // onto itself.
        if (kept != i) list[kept] = std::move(list[i]);
        ++kept;
    }
    list.resize(kept);
}

}  // namespace

// Creates the list when it is null, so even a removal that matches nothing turns a null list into
// an empty one. The const lookups read `entries` directly and treat null as empty.
std::vector<PlayerInboxEntry>& PlayerInbox::Entries() {
    if (!entries) entries.emplace();
    return *entries;
}

// The returned reference holds only until the list changes again.
PlayerInboxEntry& PlayerInbox::Append(PlayerInboxEntry entry, DateTime now) {
    std::vector<PlayerInboxEntry>& list = Entries();
    list.push_back(std::move(entry));
    if (list.size() <= static_cast<size_t>(InboxEntryLimit)) return list.back();
    // The clean-up never removes the new entry's kind when it never expires, but it may remove
    // entries before it; find the new entry again by its id.
    const std::string id = *list.back().id;
    RemoveOldEntries(now);
    for (PlayerInboxEntry& held : Entries()) {
        if (held.id == id) return held;
    }
    return Entries().back();
}

void PlayerInbox::RemoveEntries(const EntryTest& matches) {
    RemoveInOrder(Entries(), [&](const PlayerInboxEntry& e, size_t) { return matches(e); });
}

// Keeps the matching entries nearest the end, the latest to arrive. With matches at 0, 2, 5 and 7
// and two to keep, 7 and 5 stay while 2 and 0 go.
void PlayerInbox::RemoveExcessEntries(const EntryTest& matches, int32_t entriesToKeep) {
    std::vector<PlayerInboxEntry>& list = Entries();
    // Choosing runs from back to front but removal from front to back, so the choice is recorded
    // by index first and nothing moves until it is complete.
    std::vector<bool> remove(list.size(), false);
    int32_t kept = 0;
    for (size_t i = list.size(); i-- > 0;) {
        if (!matches(list[i])) continue;
        if (kept < entriesToKeep) {
            ++kept;
        } else {
            remove[i] = true;
        }
    }
    RemoveInOrder(list, [&](const PlayerInboxEntry&, size_t i) { return remove[i]; });
}

void PlayerInbox::AddRequestJoinClan(DateTime messageTime, std::string playerName,
                                     std::string requesterPublicProfileID, DateTime now) {
    // One request per requester: a repeated one replaces the earlier and goes to the end. This
    // must run before requesterPublicProfileID is moved into the new entry, because the test reads
    // it by reference.
    RemoveEntries([&](const PlayerInboxEntry& e) {
        return e.EntryType == InboxEntryType::JoinClanRequest && e.PlayerPublicProfileID == requesterPublicProfileID;
    });
    PlayerInboxEntry entry = NewEntry(InboxEntryType::JoinClanRequest, messageTime);
    entry.PlayerName = std::move(playerName);
    entry.PlayerPublicProfileID = std::move(requesterPublicProfileID);
    Append(std::move(entry), now);
}

void PlayerInbox::AddClanInvite(DateTime messageTime, std::string clanName, std::string clanID,
                                std::string playerName, std::string requesterPublicProfileID, DateTime now) {
    // One invite per clan, whoever sent it; a second member's invite replaces the first.
    RemoveEntries([&](const PlayerInboxEntry& e) {
        return e.EntryType == InboxEntryType::ClanInvite && e.ClanID == clanID;
    });
    PlayerInboxEntry entry = NewEntry(InboxEntryType::ClanInvite, messageTime);
    entry.ClanName = std::move(clanName);
    entry.ClanID = std::move(clanID);
    entry.PlayerPublicProfileID = std::move(requesterPublicProfileID);
    entry.PlayerName = std::move(playerName);
    Append(std::move(entry), now);
}

void PlayerInbox::AddClanMessage(DateTime messageTime, std::string clanName, std::string clanID,
                                 std::string playerName, std::string playerId, std::string messageHeader,
                                 std::string messageBody, DateTime now) {
    // Only the latest message of each clan is held, even when the senders differ.
    RemoveEntries([&](const PlayerInboxEntry& e) {
        return e.EntryType == InboxEntryType::ClanMessage && e.ClanID == clanID;
    });
    Append(ClanMessageEntry(InboxEntryType::ClanMessage, messageTime, std::move(clanName), std::move(clanID),
                            std::move(playerName), std::move(playerId), std::move(messageHeader),
                            std::move(messageBody)),
           now);
}

void PlayerInbox::AddClanMessageDirect(DateTime messageTime, std::string clanName, std::string clanID,
                                       std::string playerName, std::string playerId, std::string messageHeader,
                                       std::string messageBody, DateTime now) {
    // Leaves two earlier messages of this sender in this clan, so that with the one appended next
    // there are at most three.
    RemoveExcessEntries(
        [&](const PlayerInboxEntry& e) {
            return e.EntryType == InboxEntryType::ClanMessageDirect && e.ClanID == clanID &&
                   e.PlayerPublicProfileID == playerId;
        },
        2);
    Append(ClanMessageEntry(InboxEntryType::ClanMessageDirect, messageTime, std::move(clanName), std::move(clanID),
                            std::move(playerName), std::move(playerId), std::move(messageHeader),
                            std::move(messageBody)),
           now);
}

// Earlier notices are not replaced; they pile up until they expire or are removed by id.
void PlayerInbox::AddKickedNotification(DateTime messageTime, std::string kickedByName, std::string clanName,
                                        DateTime now) {
    PlayerInboxEntry entry = NewEntry(InboxEntryType::KickNotification, messageTime);
    entry.UserHeading = "KickNotification";
    entry.ClanName = std::move(clanName);
    entry.PlayerName = std::move(kickedByName);
    Append(std::move(entry), now);
}

// Of the removals here only RemoveByID takes such an entry, since it neither expires nor counts as
// a clan request or invite. The entry is returned so that the caller can still change it in place.
PlayerInboxEntry& PlayerInbox::AddCustomerServiceMessage(DateTime messageTime, std::string messageHeader,
                                                         std::string messageBody, int32_t experienceAward,
                                                         int32_t goldAward, int32_t gemAward,
                                                         std::string_view chestandcards, int32_t dustAward,
                                                         int32_t runeAward, DateTime now) {
    ChestAndCardAwards awards = ReadAwards(chestandcards);
    PlayerInboxEntry entry = NewEntry(InboxEntryType::CustomerServiceMessage, messageTime);
    entry.UserHeading = std::move(messageHeader);
    entry.UserText = std::move(messageBody);
    entry.ExperienceAward = experienceAward;
    entry.GoldAward = goldAward;
    entry.GemAward = gemAward;
    entry.DustAward = dustAward;
    entry.RuneAward = runeAward;
    SetAwards(entry, std::move(awards));
    return Append(std::move(entry), now);
}

void PlayerInbox::AddDailyLoginBonusMessage(const MetaRuleset& /*rules*/, DateTime messageTime, int32_t goldAward,
                                            int32_t gemAward, std::string_view chestandcards, int32_t dustAward,
                                            int32_t runeAward, int32_t dayAward, DateTime now) {
    ChestAndCardAwards awards = ReadAwards(chestandcards);
    PlayerInboxEntry entry = NewEntry(InboxEntryType::DailyLoginBonus, messageTime);
    // Heading and text are fixed strings here; what varies is the awards and the day.
    entry.UserHeading = "LoginBonusHeader";
    entry.UserText = "LoginBonusBody";
    entry.GoldAward = goldAward;
    entry.GemAward = gemAward;
    entry.DustAward = dustAward;
    entry.RuneAward = runeAward;
    SetAwards(entry, std::move(awards));
    entry.DayAward = dayAward;
    Append(std::move(entry), now);
}

void PlayerInbox::AddPrestigeAwardMesage(const MetaRuleset& rules, DateTime messageTime, int32_t prestigeTierLevel,
                                         DateTime now) {
    PlayerInboxEntry entry = NewEntry(InboxEntryType::PrestigeAward, messageTime);
    // The chest and its tier go into parallel arrays of one element each, so both must be set
    // together.
    entry.ChestAwards = std::vector<int32_t>{rules.GetChestIDByName("Prestige")};
    entry.ChestAwardTiers = std::vector<int32_t>{prestigeTierLevel};
    Append(std::move(entry), now);
}

const PlayerInboxEntry* PlayerInbox::GetEntry(std::string_view messageID) const noexcept {
    if (!entries) return nullptr;
    for (const PlayerInboxEntry& entry : *entries) {
        if (entry.id && *entry.id == messageID) return &entry;
    }
    return nullptr;
}

void PlayerInbox::RemoveByID(std::string_view messageID) {
    RemoveEntries([&](const PlayerInboxEntry& e) { return e.id && *e.id == messageID; });
}

// Invites and kick notices stay, as they do not depend on membership of the clan being left.
void PlayerInbox::ClearInboxWhenLeavingClan() {
    RemoveEntries([](const PlayerInboxEntry& e) {
        return e.EntryType == InboxEntryType::JoinClanRequest || e.EntryType == InboxEntryType::ClanMessage ||
               e.EntryType == InboxEntryType::ClanMessageDirect;
    });
}

const PlayerInboxEntry* PlayerInbox::GetLoginEntryToday(DateTime now) const noexcept {
    if (!entries) return nullptr;
    // Whole-day division gives a calendar day number, not a 24-hour window: a bonus created at
    // 23:59 is no longer today's at 00:01.
    const int64_t today = now.Ticks() / DateTime::TicksPerDay;
    for (const PlayerInboxEntry& entry : *entries) {
        if (entry.EntryType == InboxEntryType::DailyLoginBonus && entry.Created.Ticks() / DateTime::TicksPerDay == today) {
            return &entry;
        }
    }
    return nullptr;
}

bool PlayerInbox::HasPrestigeEntriesNearDate(DateTime date) const noexcept {
    if (!entries) return false;
    // Only a lower bound: for noon on the 10th, an entry from noon on the 9th or any later time
    // counts.
    const int64_t from = date.Ticks() - DateTime::TicksPerDay;
    for (const PlayerInboxEntry& entry : *entries) {
        if (entry.EntryType == InboxEntryType::PrestigeAward && entry.Created.Ticks() >= from) return true;
    }
    return false;
}

// Append calls this only above the limit, so in a shorter list entries past their age can remain.
void PlayerInbox::RemoveOldEntries(DateTime now) {
    const int64_t cutoff = now.Ticks() - int64_t{DaysToKeepInboxMessages} * DateTime::TicksPerDay;
    // Expiry goes first, so that clan requests and invites are given up only for the excess that
    // age did not clear. An entry created exactly at the cutoff stays.
    RemoveEntries([&](const PlayerInboxEntry& e) { return e.Created.Ticks() < cutoff && !NeverExpires(e); });

    std::vector<PlayerInboxEntry>& list = Entries();
    // Counts down inside the test, which works because RemoveInOrder asks once per entry from the
    // front; the earliest requests and invites go first. At three over the limit with only two of
    // them held, both go and the list stays one over.
    size_t remaining = list.size();
    RemoveInOrder(list, [&](const PlayerInboxEntry& e, size_t) {
        if (remaining <= static_cast<size_t>(InboxEntryLimit) || !IsClanRequestOrInvite(e)) return false;
        --remaining;
        return true;
    });
}

}  // namespace Quarrystone::Drovn::SharedDataDefinitions
