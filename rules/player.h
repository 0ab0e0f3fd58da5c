#pragma once
// The client's copy of everything the server keeps about the local player: identity, clan,
// progress, statistics, decks, shop, offers, inbox, chest timers, tutorial stage, season and
// runes. Most replies carry the whole record (APIPlayerPayload::Player), which replaces the
// client's copy; the operations below are the rules evaluated on one player. Their changes last
// until the next reply.
//
// Operations that depend on the time take it as `now` (a UTC instant; in the client the server
// clock). A refusal is a result (false, -1, a payload left unsucceeded) and changes nothing;
// indexes outside the rules' tables are errors of the rules data and throw.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/achievements.h"
#include "rules/cards.h"
#include "rules/challenges.h"
#include "rules/chest_rules.h"
#include "rules/identity.h"
#include "rules/json/date_time.h"
#include "rules/json/ordered_map.h"
#include "rules/json/record.h"
#include "rules/player_inbox.h"
#include "rules/player_profile.h"
#include "rules/player_progress.h"
#include "rules/player_stats.h"
#include "rules/seasons.h"
#include "rules/session_payloads.h"
#include "rules/shared_enums.h"
#include "rules/store_state.h"

namespace Quarrystone::Drovn::SharedDataDefinitions {

struct BattleRuleset;
struct Clan;
struct MetaRuleset;
struct ServerRuleset;

struct Player {
    // The name of a player who has not chosen one.
    static constexpr std::string_view NewPlayerName = "NewPlayer";
    // The error text of every refused name.
    static constexpr std::string_view NameLengthIssue = "NameLengthIssue";
    static constexpr int32_t MinNameLength = 3;
    static constexpr int32_t MaxNameLength = 16;
    // The universal card of each rarity (Ulmog has none).
    static constexpr int32_t UniversalCommonCard = 91;
    static constexpr int32_t UniversalUncommonCard = 92;
    static constexpr int32_t UniversalRareCard = 94;
    static constexpr int32_t UniversalHeroicCard = 95;
    // Free chests stop being made ready at this count.
    static constexpr int32_t MaxFreeChests = 2;

    std::optional<std::string> id;
    std::optional<std::string> PublicProfileID;
    // Null or empty outside a clan.
    std::optional<std::string> ClanID;
    std::optional<std::string> ClanName;
    std::optional<std::vector<std::string>> AssociatedDeviceHashes;
    std::optional<Json::OrderedMap<std::string, DeviceAssociation>> AssociatedDevices;
    std::optional<std::string> DisplayName;
    std::optional<SharedDataDefinitions::PlayerProgress> PlayerProgress;
    std::optional<PlayerStats> Stats;
    std::optional<PlayerInformation> Info;
    std::optional<PlayerStoreDealState> StoreDealState = PlayerStoreDealState{};
    std::optional<PlayerStoreHistory> StoreHistory;
    std::optional<SharedDataDefinitions::OfferState> OfferState = SharedDataDefinitions::OfferState{};
    std::optional<PlayerIdentities> Identities;
    KingdomId CurrentKingdom = KingdomId::Poland;
    // Index into Decks of the active deck.
    int32_t CurrentDeck = 0;
    std::optional<std::vector<Deck>> Decks;
    std::optional<SharedDataDefinitions::StoreContents> StoreContents = SharedDataDefinitions::StoreContents{};
    std::optional<SharedDataDefinitions::StoreContents> PreviousStoreContents;
    // The default date: the free-chest timer has not started.
    DateTime NextFreeChest;
    int32_t FreeChestCount = 0;
    DateTime NextChampionChest;
    int32_t ChampionChestCount = 0;
    // Chest ids of the next champion chest above "Champion1".
    int32_t ChampionChestRarityBump = 0;
    int32_t ChampionChestPoints = 0;
    Tutorial currentActiveTutorial = Tutorial::None;
    int32_t completedTutorialActions = 0;
    DateTime banStartDate;
    int32_t banDays = 0;
    std::optional<std::string> PlayerIDHash;
    std::optional<PlayerInbox> Inbox = PlayerInbox{};
    DateTime NextDonationRequestTime;
    DateTime LastActionQueueCheckTime;
    DateTime LastClanChestOpenPeriod;
    DateTime ClanJoinDate;
    std::optional<SharedDataDefinitions::ChallengeState> ChallengeState = SharedDataDefinitions::ChallengeState{};
    std::optional<SharedDataDefinitions::ChallengeHistory> ChallengeHistory = EmptyChallengeHistory();
    // Chest rewards whose card choices are still open.
    std::optional<std::vector<ChestReward>> PendingDraftRewards;
    // Push notification tokens of the player's devices: secrets, masked in logs.
    std::optional<std::string> iOSPushToken;
    std::optional<std::string> GcmRegistrationID;
    std::optional<SeasonStats> Season;
    std::optional<SharedDataDefinitions::SevenDayLog> SevenDayLog;

    // Identity and name -----------------------------------------------------------------------

    // Between 3 and 16 UTF-16 units, and neither "NewPlayer" nor "You" (exact comparison).
    static bool IsNameValid(std::string_view name) noexcept;
    // Trims white space from both ends; a valid name becomes DisplayName (true, empty error
    // text), otherwise false with "NameLengthIssue".
    bool SetPlayerName(std::string_view newName, std::string& errorText);
    // DisplayName, or the localized "YOU" while the name is "NewPlayer".
    std::optional<std::string> GetDisplayName(const std::function<std::string(std::string_view)>& localize) const;
    void SetKingdom(KingdomId kingdomID) noexcept { CurrentKingdom = kingdomID; }
    PlayerProfile GetPlayerProfile(const MetaRuleset& metaRules) const { return PlayerProfile(metaRules, *this); }
    // Levels and tiers are stored 0-based and shown 1-based; the tier pictures stop at 9.
    int32_t DisplayLevel() const { return Progress().Level + 1; }
    int32_t DisplayTier() const { return Progress().Tier + 1; }
    int32_t CappedDisplayTier() const;

    // Cards and decks --------------------------------------------------------------------------

    // The player's card of that id; when missing, a new empty one with createNewProgress, else
    // none.
    Card* GetCardById(int32_t cardId, bool createNewProgress);
    const Card* GetCardById(int32_t cardId) const noexcept;
    bool HasCard(int32_t cardId) const noexcept;
    // Copies of the rarity's universal card (its record created when missing); -1 outside
    // Common to Heroic.
    int32_t GetUniversalCardCount(Rarity rarity);
    // The rarity's universal card (created when missing); none outside Common to Heroic.
    Card* GetUniversalCardProgress(Rarity rarity);
    // One record per card of this player whose Quantity differs in newPlayer: the card id and
    // the new quantity less the old, in this player's order. A card that newPlayer no longer
    // holds counts as 0 copies there.
    std::vector<Card> GetCardDiff(const Player& newPlayer) const;
    // The copies the card still needs to reach the player's own level; 0 when none. Throws
    // KeyNotFoundException for a card without a meta rule or a rarity without level counts.
    int32_t GetMaximumCraftableCardCount(const MetaRuleset& rules, int32_t cardId) const;
    bool SwitchDeck(int32_t newDeckIndex);
    // Four troop and eight spell ids, each list without repeats, every card playable and held.
    bool CanCopyDeck(const MetaRuleset& metaRules, const std::vector<int32_t>& troopChoices,
                     const std::vector<int32_t>& spellChoices) const;
    bool CopyDeck(const MetaRuleset& metaRules, int32_t copyDeckIndex, const std::vector<int32_t>& troopChoices,
                  const std::vector<int32_t>& spellChoices);
    // Gives 9999 more copies of every playable card, then drops every card that is not playable.
    void AddAllMissingCards(const MetaRuleset& metaRules);
    // Upgrades one card, paying gold, or with useGems the missing gold in gems; the payload
    // carries a copy of the record as it stands afterwards.
    UpgradeCardPayload LevelUpCard(const MetaRuleset& ruleset, int32_t cardId, bool useGems);
    // Sets the collection to the player's tier and level: cards above the tier go, the others
    // are held at the player's level with no spare copies.
    void AdjustCardsForLevel(const MetaRuleset& rules);
    // Three decks of the rules' starting hand.
    static std::vector<Deck> StartingDeck(const MetaRuleset& rules);
    // One card per id of the starting hand's Cards, level 0, no copies.
    static std::vector<Card> StartingCards(const MetaRuleset& rules);
    // Whether today's donation gold is below the limit of the player's tier; the rarity does not
    // matter.
    bool CanDonateCard(const MetaRuleset& rules, Rarity cardRarity) const;
    // A leader, moderator or veteran of a clan that has room may invite a player who is neither
    // a member nor invited.
    bool CanInviteToClan(std::string_view inviteeID, const Clan* clan, const MetaRuleset& rules) const;

    // Experience, victory points and season -------------------------------------------------------

    // Adds experience and raises the level (at most to 19); returns whether it changed. Every
    // level gained in one call takes the requirement of the level held on entry.
    bool AddExperience(const MetaRuleset& ruleset, int32_t experience);
    // Moves a record from the old experience table to the cumulative one; false when it has
    // cumulative experience already.
    bool RemapExperience(const MetaRuleset& rules);
    // Adds (or removes) victory points, not below 0, and recomputes the tier and battlefield;
    // returns whether the tier changed. sRules is not consulted.
    bool AddVictoryPoints(const MetaRuleset& ruleset, const ServerRuleset* sRules, int32_t points);
    // Rolls the season statistics over when the rules name another season. A loggedLastSeasonVP
    // of -1 takes the current victory points when the seasons follow each other.
    void UpdateSeasonStats(const MetaRuleset& rules, int32_t loggedLastSeasonVP, bool clearSeasonResetValues);
    int32_t GetExpForLevel(const MetaRuleset& rules, int32_t level) const;
    // A fixed victory-point value per tier 1 to 18; 1 for any other tier.
    static int32_t GetDebugVPsForTier(int32_t tier) noexcept;

    // Chests ------------------------------------------------------------------------------------

    // Empty (null) chest slots.
    int32_t EmptyChestSlots() const noexcept;
    // Starts unlocking the chest in a slot: false for an empty slot or while another chest is
    // still unlocking, and for a chest that is already unlocking, which keeps its timer.
    // Throws ArgumentOutOfRangeException for a slot outside the slots and KeyNotFoundException
    // for a chest without a rule.
    bool StartUnlockChest(int32_t chestSlot, const MetaRuleset& rules, DateTime now);
    // Whether a free chest can be made ready now.
    bool CheckFreeChests(const MetaRuleset& ruleset, DateTime now) const noexcept;
    // Advances the free-chest timer; returns whether anything changed.
    bool ProcessFreeChests(const MetaRuleset& ruleset, DateTime now);
    // Chest id of the next champion chest.
    int32_t CurrentChampionChestRarity(const MetaRuleset& rules) const noexcept;
    // Makes a champion chest ready, or with one ready bumps its rarity one step.
    void UpgradeChampionChest(const MetaRuleset& rules, DateTime now);

    // Runes -------------------------------------------------------------------------------------

    bool IsRuneUnlocked(int32_t runeId) const noexcept;
    // Level of the rune's record, -1 without one.
    int32_t GetRuneLevel(int32_t runeId) const noexcept;
    int32_t GetRuneDisplayLevel(int32_t runeId) const noexcept { return GetRuneLevel(runeId) + 1; }
    // Every unlock requirement of the rank holds; the clan rank needs a clan as well.
    bool IsRuneRankUnlocked(const MetaRuleset& metaRules, RuneRank runeRank) const;
    // The rank's award is not yet collected and every rune of the rank is at its last level.
    bool IsRuneRankAwardAvailable(const MetaRuleset& ruleset, RuneRank runeRank) const;
    // The next level exists, the rune is not a clan rune, and the rune points pay for it.
    bool IsRuneUpgradeable(const MetaRuleset& ruleset, const BattleRuleset& battleRules, int32_t runeId) const;
    // Buys the next level when IsRuneUpgradeable holds and the rune's rank is unlocked; season
    // rune points are spent before permanent ones.
    UpgradeRunePayload UpgradeRune(const MetaRuleset& ruleset, const BattleRuleset& battleRules, int32_t runeId);
    // Time left of the rune's cooldown; zero when none is left or the rune has no record.
    TimeSpanTicks GetRuneCooldownRemaining(const MetaRuleset& ruleset, const MetaRuneRule& runeRule,
                                                int32_t runeId, DateTime now) const;
    bool IsRuneReady(const MetaRuleset& ruleset, const MetaRuneRule& runeRule, int32_t runeId, DateTime now) const;
    // Gems that end the cooldown now (rounded up, 0 when none is left), or -1 when the rune
    // cannot be boosted: no record, already boosted, locked, without a meta rule, or rules that
    // sell no minutes per gem.
    int32_t GetGemCostToBoostRuneCooldown(const MetaRuleset& ruleset, int32_t runeId, DateTime now) const;
    BoostRuneCooldownPayload BoostRuneCooldown(const MetaRuleset& ruleset, int32_t runeId, DateTime now);

    // The record's compact JSON. Logs print records through RecordLogText, which masks secrets.
    std::string ToString() const;

    friend bool operator==(const Player&, const Player&) = default;

    static constexpr auto JsonSchema = Json::Record("Player",
        Json::Field("id", &Player::id),
        Json::Field("PublicProfileID", &Player::PublicProfileID),
        Json::Field("ClanID", &Player::ClanID),
        Json::Field("ClanName", &Player::ClanName),
        Json::Field("AssociatedDeviceHashes", &Player::AssociatedDeviceHashes),
        Json::Field("AssociatedDevices", &Player::AssociatedDevices),
        Json::Field("DisplayName", &Player::DisplayName),
        Json::Field("PlayerProgress", &Player::PlayerProgress),
        Json::Field("Stats", &Player::Stats),
        Json::Field("Info", &Player::Info),
        Json::Field("StoreDealState", &Player::StoreDealState),
        Json::Field("StoreHistory", &Player::StoreHistory),
        Json::Field("OfferState", &Player::OfferState),
        Json::Field("Identities", &Player::Identities),
        Json::Field("CurrentKingdom", &Player::CurrentKingdom),
        Json::Field("CurrentDeck", &Player::CurrentDeck),
        Json::Field("Decks", &Player::Decks),
        Json::Field("StoreContents", &Player::StoreContents),
        Json::Field("PreviousStoreContents", &Player::PreviousStoreContents),
        Json::Field("NextFreeChest", &Player::NextFreeChest),
        Json::Field("FreeChestCount", &Player::FreeChestCount),
        Json::Field("NextChampionChest", &Player::NextChampionChest),
        Json::Field("ChampionChestCount", &Player::ChampionChestCount),
        Json::Field("ChampionChestRarityBump", &Player::ChampionChestRarityBump),
        Json::Field("ChampionChestPoints", &Player::ChampionChestPoints),
        Json::Field("currentActiveTutorial", &Player::currentActiveTutorial),
        Json::Field("completedTutorialActions", &Player::completedTutorialActions),
        Json::Field("banStartDate", &Player::banStartDate),
        Json::Field("banDays", &Player::banDays),
        Json::Field("PlayerIDHash", &Player::PlayerIDHash),
        Json::Field("Inbox", &Player::Inbox),
        Json::Field("NextDonationRequestTime", &Player::NextDonationRequestTime),
        Json::Field("LastActionQueueCheckTime", &Player::LastActionQueueCheckTime),
        Json::Field("LastClanChestOpenPeriod", &Player::LastClanChestOpenPeriod),
        Json::Field("ClanJoinDate", &Player::ClanJoinDate),
        Json::Field("ChallengeState", &Player::ChallengeState),
        Json::Field("ChallengeHistory", &Player::ChallengeHistory),
        Json::Field("PendingDraftRewards", &Player::PendingDraftRewards),
        Json::Field("iOSPushToken", &Player::iOSPushToken),
        Json::Field("GcmRegistrationID", &Player::GcmRegistrationID),
        Json::Field("Season", &Player::Season),
        Json::Field("SevenDayLog", &Player::SevenDayLog));

private:
    static SharedDataDefinitions::ChallengeHistory EmptyChallengeHistory() {
        SharedDataDefinitions::ChallengeHistory history;
        history.ChallengeEntryCount.emplace();
        history.ClaimedChallengeRewards.emplace();
        return history;
    }

    // The parts that the rules need; a record without them is an error of the caller and throws
    // InvalidOperationException.
    const SharedDataDefinitions::PlayerProgress& Progress() const;
    SharedDataDefinitions::PlayerProgress& Progress();
    const PlayerStats& StatsRecord() const;
    PlayerStats& StatsRecord();
    const RuneStat* FindRune(int32_t runeId) const noexcept;
    RuneStat* FindRune(int32_t runeId) noexcept;
    // Whether every requirement of the rank in the season rule holds (the clan condition aside).
    bool RankRequirementsHold(const MetaRuleset& metaRules, RuneRank runeRank) const;
    // The price of the rune's next level, or none when it cannot be bought.
    std::optional<int32_t> NextRunePrice(const MetaRuleset& ruleset, const BattleRuleset& battleRules,
                                         int32_t runeId) const;
};

}  // namespace Quarrystone::Drovn::SharedDataDefinitions
