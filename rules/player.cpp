/*
 * Applies the game's rules to a player's record: names, cards and decks, experience and tiers,
 * seasons, chests, runes, and the public profile built from the record. The rule sets and the
 * current time are passed in, and changes are made in place on the record's progress, statistics
 * and season parts. The card and rune purchases check first, then charge, then raise the level,
 * and return a payload holding a copy of the player as it stands afterwards, also when refused.
 * Stored levels and tiers start at 0, and several methods add 1 to reach the displayed number.
 */
#include "rules/player.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <utility>

#include "lockstep/errors.h"
#include "lockstep/math/wrapping.h"
#include "rules/battle_ruleset.h"
#include "rules/clan.h"
#include "rules/meta_ruleset.h"
#include "rules/shared_constants.h"

namespace Quarrystone::Drovn::SharedDataDefinitions {

using Lockstep::Math::WrapAdd32;
using Lockstep::Math::WrapSub32;

namespace {

// One cap serves two things: card levels set in AdjustCardsForLevel and the player's own level in
// AddExperience and RemapExperience. Changing it moves both.
constexpr int32_t kHighestStoredLevel = Card::MaxLevel;

// The length of UTF-8 text in UTF-16 units: code points above U+FFFF take two.
size_t Utf16Length(std::string_view text) noexcept {
    size_t units = 0;
    // The bytes are read as unsigned char because a signed char would be negative for bytes above
    // 0x7F, and the comparison with 0xF0 would then fail. An "a" (1 byte), an accented letter (2
    // bytes) and an emoji (4 bytes) give 1 + 1 + 2 = 4 units from 7 bytes.
    for (unsigned char c : text) {
        if ((c & 0xC0) == 0x80) continue;  // a continuation byte
        units += c >= 0xF0 ? 2 : 1;
    }
    return units;
}

// A fixed ASCII set that does not depend on the locale. It also takes plain char values, which may
// be negative in UTF-8 text and must not be passed to std::isspace unconverted.
bool IsSpace(char c) noexcept { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// The result is a view into the caller's text, so it must not outlive that text. Text made up of
// spaces alone comes back empty.
std::string_view Trim(std::string_view text) noexcept {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    return text;
}

// A missing list and a list that is too short end in the same exception, with `what` naming the
// rule table in the message. A negative number cast to size_t becomes huge and fails the same
// test. The reference returned points into the list, so the rules must outlive it.
template <class List>
const auto& At(const std::optional<List>& list, size_t index, std::string_view what) {
    if (!list || index >= list->size()) {
        throw ArgumentOutOfRangeException(std::string(what) + " has no entry " + std::to_string(index));
    }
    return (*list)[index];
}

const ChestRewardRuleset& ChestRules(const MetaRuleset& rules) {
    if (!rules.ChestRewardRuleset) throw InvalidOperationException("The meta rules hold no chest reward rules");
    return *rules.ChestRewardRuleset;
}

// The minutes are widened to 64 bits before the multiplication; a 32-bit product could overflow.
int64_t MinutesToTicks(int32_t minutes) noexcept { return int64_t{minutes} * DateTime::TicksPerMinute; }

// Entry n of the returned list is the number of copies needed to reach displayed level n, which is
// stored level n - 1. LevelUpCard and GetMaximumCraftableCardCount both index it that way.
const std::vector<int32_t>& LevelCounts(const MetaRuleset& rules, Rarity rarity) {
    if (rules.CardLevelCounts) {
        auto it = rules.CardLevelCounts->find(rarity);
        if (it != rules.CardLevelCounts->end()) return it->second;
    }
    throw KeyNotFoundException("MetaRuleset.CardLevelCounts has no counts for rarity " +
                               std::to_string(static_cast<int32_t>(rarity)));
}

const MetaCardRule& MetaCardRuleOf(const MetaRuleset& rules, int32_t cardId) {
    const MetaCardRule* rule = rules.GetCardRule(cardId);
    if (rule == nullptr) throw KeyNotFoundException("No meta card rule for card id " + std::to_string(cardId));
    return *rule;
}

// A rarity without a universal card gives no id, which GetUniversalCardProgress turns into a null
// pointer and GetUniversalCardCount into -1.
std::optional<int32_t> UniversalCardId(Rarity rarity) noexcept {
    switch (rarity) {
        case Rarity::Common: return Player::UniversalCommonCard;
        case Rarity::Uncommon: return Player::UniversalUncommonCard;
        case Rarity::Rare: return Player::UniversalRareCard;
        case Rarity::Heroic: return Player::UniversalHeroicCard;
        default: return std::nullopt;
    }
}

// Returns the first entry for the rune as a pointer into the rules, or null when the season rule,
// its rune list or the entry is absent.
const SeasonRuneInfo* FindRuneInfo(const MetaRuleset& rules, int32_t runeId) noexcept {
    if (!rules.SeasonRule || !rules.SeasonRule->RuneInfo) return nullptr;
    for (const SeasonRuneInfo& info : *rules.SeasonRule->RuneInfo) {
        if (info.RuneId == runeId) return &info;
    }
    return nullptr;
}

// Whether a list of chosen card ids is fit for a deck: `count` ids, no repeats, every card
// playable and held.
bool ChoicesFit(const MetaRuleset& rules, const Player& player, const std::vector<int32_t>& choices, size_t count) {
    if (choices.size() != count) return false;
    // The check sorts a copy so that repeats become neighbours, while the caller's order stays as
    // it was for CopyDeck to store. With {7, 3, 7, 9} the copy is {3, 7, 7, 9}, and the third id
    // equals the second, so the choice is refused.
    std::vector<int32_t> sorted = choices;
    std::sort(sorted.begin(), sorted.end());
    for (size_t i = 0; i < sorted.size(); ++i) {
        if (!rules.IsCardPlayable(sorted[i]) || !player.HasCard(sorted[i])) return false;
        if (i > 0 && sorted[i] == sorted[i - 1]) return false;
    }
    return true;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Parts the rules need

const SharedDataDefinitions::PlayerProgress& Player::Progress() const {
    // Throws instead of creating the part, so callers can use the reference without a null test.
    // Inside Player the name PlayerProgress means the field, which is why the type is written with
    // its namespace.
    if (!PlayerProgress) throw InvalidOperationException("The player record has no PlayerProgress");
    return *PlayerProgress;
}
SharedDataDefinitions::PlayerProgress& Player::Progress() {
    // Reuses the const version so that the check exists once. Casting const away is valid here
    // because this overload is called on a non-const player.
    return const_cast<SharedDataDefinitions::PlayerProgress&>(std::as_const(*this).Progress());
}
const PlayerStats& Player::StatsRecord() const {
    if (!Stats) throw InvalidOperationException("The player record has no Stats");
    return *Stats;
}
PlayerStats& Player::StatsRecord() { return const_cast<PlayerStats&>(std::as_const(*this).StatsRecord()); }

std::string Player::ToString() const { return Json::WriteJson(*this); }

// ---------------------------------------------------------------------------------------------
// Identity and name

bool Player::IsNameValid(std::string_view name) noexcept {
    const size_t length = Utf16Length(name);
    if (length < static_cast<size_t>(MinNameLength) || length > static_cast<size_t>(MaxNameLength)) return false;
    // The placeholder name is reserved because GetDisplayName shows it as the localized "YOU"; a
    // player who took it would lose their own name on screen. Both comparisons are case-sensitive.
    return name != NewPlayerName && name != "You";
}

bool Player::SetPlayerName(std::string_view newName, std::string& errorText) {
    // Trimming comes before the length check, so padding cannot make a short name long enough, and
    // the trimmed text is what gets stored. A refused name leaves DisplayName unchanged, and
    // reserved names give the same length message as names of the wrong length.
    const std::string_view name = Trim(newName);
    if (!IsNameValid(name)) {
        errorText = std::string(NameLengthIssue);
        return false;
    }
    DisplayName = std::string(name);
    errorText.clear();
    return true;
}

std::optional<std::string> Player::GetDisplayName(const std::function<std::string(std::string_view)>& localize) const {
    // The localizer is called only for the placeholder name; otherwise the stored name is returned
    // as it is.
    if (DisplayName == NewPlayerName) return localize("YOU");
    return DisplayName;
}

int32_t Player::CappedDisplayTier() const {
    // The cap is applied to the stored tier before 1 is added, so tiers above the highest regular
    // one all display as that one's number.
    return std::min(Progress().Tier, SharedDataDefinitions::PlayerProgress::HighestRegularTier) + 1;
}

// ---------------------------------------------------------------------------------------------
// Cards and decks

Card* Player::GetCardById(int32_t cardId, bool createNewProgress) { return Progress().GetCardById(cardId, createNewProgress); }

// Unlike the overload with createNewProgress, this lookup changes nothing and gives null, not an
// exception, when the player has no progress part.
const Card* Player::GetCardById(int32_t cardId) const noexcept {
    return PlayerProgress ? PlayerProgress->GetCardById(cardId) : nullptr;
}

// Holding a card means having an entry for it, whatever its Quantity. Cards from StartingCards
// have no spare copies and still count as held.
bool Player::HasCard(int32_t cardId) const noexcept { return GetCardById(cardId) != nullptr; }

int32_t Player::GetUniversalCardCount(Rarity rarity) {
    // The lookup asks for the entry to be created when it is absent, so even reading the count can
    // add a card to the record. That is why these two methods are not const.
    Card* card = GetUniversalCardProgress(rarity);
    return card ? card->Quantity : -1;
}

Card* Player::GetUniversalCardProgress(Rarity rarity) {
    const std::optional<int32_t> cardId = UniversalCardId(rarity);
    return cardId ? GetCardById(*cardId, true) : nullptr;
}

std::vector<Card> Player::GetCardDiff(const Player& newPlayer) const {
    std::vector<Card> diff;
    if (!PlayerProgress || !PlayerProgress->Cards) return diff;
    for (const Card& card : *PlayerProgress->Cards) {
        // This record's cards drive the comparison, and a card missing from newPlayer counts as
        // quantity 0. Going from 10 copies to 7 gives an entry of -3, and losing all 10 gives -10.
        // Equal quantities give no entry, and the level is not compared.
        const Card* now = newPlayer.GetCardById(card.CardId);
        const int32_t quantity = now ? now->Quantity : 0;
        if (quantity == card.Quantity) continue;
        Card& change = diff.emplace_back();
        change.CardId = card.CardId;
        change.Quantity = WrapSub32(quantity, card.Quantity);
    }
    return diff;
}

int32_t Player::GetMaximumCraftableCardCount(const MetaRuleset& rules, int32_t cardId) const {
    const std::vector<int32_t>& counts = LevelCounts(rules, MetaCardRuleOf(rules, cardId).Rarity);
    const Card* card = GetCardById(cardId);
    const int32_t level = card ? card->Level : 0;
    const int32_t quantity = card ? card->Quantity : 0;
    // Sums the copies for the stored levels from the card's next one up to the player's level,
    // then takes off the copies held. For a card at level 1 with 5 copies and a player at level 3,
    // i runs over 2 and 3 and reads counts[3] and counts[4]; with 10 and 20 there, the result is
    // 30 - 5 = 25. A card not held starts at level 0 with no copies, and levels past the end of
    // the table add nothing.
    int64_t needed = 0;
    for (int64_t i = int64_t{level} + 1; i <= Progress().Level; ++i) {
        const size_t index = static_cast<size_t>(i + 1);
        if (index < counts.size()) needed += counts[index];
    }
    const int64_t result = needed - quantity;
    return result < 1 ? 0 : static_cast<int32_t>(std::min<int64_t>(result, std::numeric_limits<int32_t>::max()));
}

bool Player::SwitchDeck(int32_t newDeckIndex) {
    const int64_t count = Decks ? static_cast<int64_t>(Decks->size()) : 0;
    // With no decks count is 0, so any index is refused. Choosing the current deck also returns
    // false, which makes true mean that CurrentDeck really changed.
    if (newDeckIndex < 0 || newDeckIndex > count - 1 || newDeckIndex == CurrentDeck) return false;
    CurrentDeck = newDeckIndex;
    return true;
}

bool Player::CanCopyDeck(const MetaRuleset& metaRules, const std::vector<int32_t>& troopChoices,
                         const std::vector<int32_t>& spellChoices) const {
    // A deck to copy needs exactly 4 troop ids and 8 spell ids, with no repeats inside each list.
    return ChoicesFit(metaRules, *this, troopChoices, 4) && ChoicesFit(metaRules, *this, spellChoices, 8);
}

bool Player::CopyDeck(const MetaRuleset& metaRules, int32_t copyDeckIndex, const std::vector<int32_t>& troopChoices,
                      const std::vector<int32_t>& spellChoices) {
    if (!Decks || copyDeckIndex < 0 || static_cast<size_t>(copyDeckIndex) >= Decks->size()) return false;
    // Both lists are checked before either is written, so a refused copy leaves the target deck as
    // it was. A successful copy does not make that deck the current one.
    if (!CanCopyDeck(metaRules, troopChoices, spellChoices)) return false;
    Deck& deck = (*Decks)[static_cast<size_t>(copyDeckIndex)];
    deck.SpellCards = spellChoices;
    deck.TroopCards = troopChoices;
    return true;
}

void Player::AddAllMissingCards(const MetaRuleset& metaRules) {
    SharedDataDefinitions::PlayerProgress& progress = Progress();
    if (metaRules.Cards) {
        for (const MetaCardRule& rule : *metaRules.Cards) {
            if (!metaRules.IsCardPlayable(rule.CardId)) continue;
            // Creates the entry when it is missing, and raises cards already held as well. The
            // reference is fetched again for each rule because adding further cards may move where
            // entries are found.
            Card& card = *progress.GetCardById(rule.CardId, true);
            card.Quantity = WrapAdd32(card.Quantity, 9999);
            card.TotalReceived = WrapAdd32(card.TotalReceived, 9999);
        }
    }
    if (!progress.Cards) return;
    std::deque<Card>& cards = *progress.Cards;
    // Walks from the back because erasing shifts the later cards down, which would make a forward
    // walk skip the card after each erased one. Testing `i-- > 0` also ends the loop properly for
    // an empty list, where i is unsigned 0. Erasing invalidates Card pointers obtained earlier.
    for (size_t i = cards.size(); i-- > 0;) {
        if (!metaRules.IsCardPlayable(cards[i].CardId)) cards.erase(cards.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

UpgradeCardPayload Player::LevelUpCard(const MetaRuleset& ruleset, int32_t cardId, bool useGems) {
    UpgradeCardPayload payload;
    // The list is created at once, so a refused upgrade returns an empty list and not a missing
    // one.
    payload.achievementPayloads.emplace();
    // Each return goes through this lambda, which copies the player at that moment; it must
    // therefore run after the last change. The explicit move is needed because payload is captured
    // by reference and owns its Player through a unique_ptr, which cannot be copied.
    auto finish = [&]() -> UpgradeCardPayload {
        payload.Player = std::make_unique<Player>(*this);
        return std::move(payload);
    };

    Card* card = GetCardById(cardId, false);
    if (card == nullptr) return finish();
    const int32_t display = card->Level + 1;
    if (display >= SharedConstants::MaxCardLevel) return finish();

    // The tables are indexed by the displayed level being reached. A card stored at level 2
    // displays as 3, so next is 4, and entry 4 gives the copies, the cost and the experience of
    // this upgrade.
    const size_t next = static_cast<size_t>(display) + 1;
    const MetaCardRule& rule = MetaCardRuleOf(ruleset, cardId);
    const CardLevelRule& levelRule = At(ruleset.CardLevelsRule, next, "MetaRuleset.CardLevelsRule");
    const std::vector<int32_t>& counts = LevelCounts(ruleset, rule.Rarity);
    // The rule lookups all come before the payment, so a table that is too short throws while
    // gold, gems and copies are still untouched.
    if (next >= counts.size()) {
        throw ArgumentOutOfRangeException("MetaRuleset.CardLevelCounts has no entry " + std::to_string(next));
    }
    const int32_t copiesNeeded = counts[next];
    const int32_t cost = ruleset.GetNextCardUpgradeCost(cardId, static_cast<int32_t>(next));
    if (card->Quantity < copiesNeeded) return finish();

    SharedDataDefinitions::PlayerProgress& progress = Progress();
    // Gold alone pays when it covers the cost. Otherwise the upgrade goes on only if the caller
    // allowed gems and the store rules are present.
    if (progress.Gold >= cost) {
        progress.Gold -= cost;
        payload.goldSpent = cost;
    } else {
        if (!useGems || !ruleset.StoreRules) return finish();
        // The gem price must be asked for while progress still holds its gold, since the store
        // rules receive the progress to work it out.
        const int32_t gems = ruleset.StoreRules->GemsRequiredForGoldBalance(cost, progress);
        if (progress.Gems < gems) return finish();
        payload.gemsSpent = gems;
        // The gold left is recorded as spent before it is set to 0 below; in the other order the
        // payload would report 0 gold.
        payload.goldSpent = progress.Gold;
        progress.Gems -= gems;
        progress.Gold = 0;
    }
    payload.Succeeded = true;

    card->Quantity = WrapSub32(card->Quantity, copiesNeeded);
    card->Level += 1;
    // A record without a season gets one here so that the upgrade can be counted.
    if (!Season) Season.emplace();
    Season->CardsUpgraded = WrapAdd32(Season->CardsUpgraded, 1);

    payload.PlayerLeveledUp = AddExperience(ruleset, levelRule.XPForUpgrade);
    if (payload.PlayerLeveledUp) {
        // Read after AddExperience, so this is the level just reached, and the three level
        // achievements are tied to levels 3, 6 and 9.
        const int32_t level = progress.Level;
        const std::optional<AchievementId> levelAchievement =
            level == 3 ? std::optional(AchievementId::LevelA)
            : level == 6 ? std::optional(AchievementId::LevelB)
            : level == 9 ? std::optional(AchievementId::LevelC)
                         : std::nullopt;
        if (levelAchievement) {
            payload.achievementPayloads->push_back(progress.AddProgressToAchievement(ruleset, *levelAchievement, 1));
        }
    }
    // Each successful upgrade moves these three achievements on by 1, so the payload carries three
    // entries, or four when a level achievement came first.
    for (AchievementId id : {AchievementId::UpgradeA, AchievementId::UpgradeB, AchievementId::UpgradeC}) {
        payload.achievementPayloads->push_back(progress.AddProgressToAchievement(ruleset, id, 1));
    }
    return finish();
}

void Player::AdjustCardsForLevel(const MetaRuleset& rules) {
    if (!rules.Cards) return;
    SharedDataDefinitions::PlayerProgress& progress = Progress();
    for (const MetaCardRule& rule : *rules.Cards) {
        // A card whose AvailableTier lies above the player's tier is removed, so with
        // AvailableTier 5 a player at tier 4 loses it and one at tier 5 keeps or gains it.
        if (progress.Tier < rule.AvailableTier) {
            if (!progress.Cards) continue;
            auto it = std::find_if(progress.Cards->begin(), progress.Cards->end(),
                                   [&](const Card& card) { return card.CardId == rule.CardId; });
            if (it != progress.Cards->end()) progress.Cards->erase(it);
        } else {
            Card& card = *progress.GetCardById(rule.CardId, true);
            // Held cards are overwritten too: the level follows the player's level up to the cap,
            // even if that lowers it, and the spare copies go to 0. TotalReceived is left alone.
            card.Level = std::min(progress.Level, kHighestStoredLevel);
            card.Quantity = 0;
        }
    }
}

std::vector<Deck> Player::StartingDeck(const MetaRuleset& rules) {
    // The player starts with three decks holding the same cards. Without a starting hand there are
    // still three, with no cards set.
    std::vector<Deck> decks(3);
    if (rules.StartingHand) {
        for (Deck& deck : decks) {
            deck.SpellCards = rules.StartingHand->SpellCards;
            deck.TroopCards = rules.StartingHand->TroopCards;
        }
    }
    return decks;
}

std::vector<Card> Player::StartingCards(const MetaRuleset& rules) {
    std::vector<Card> cards;
    if (!rules.StartingHand || !rules.StartingHand->Cards) return cards;
    // Level 0 is the first stored level, displayed as 1, so a starting card is held and usable but
    // has no spare copies.
    for (int32_t cardId : *rules.StartingHand->Cards) cards.push_back(Card{cardId, 0, 0, 0});
    return cards;
}

bool Player::CanDonateCard(const MetaRuleset& rules, Rarity /*cardRarity*/) const {
    const ClanRuleset clanRules = rules.clanRuleset.value_or(ClanRuleset{});
    const int32_t tier = Progress().Tier;
    if (tier < 0) throw ArgumentOutOfRangeException("The player's tier is negative");
    const int32_t limit = At(clanRules.donationLimitByTier, static_cast<size_t>(tier), "ClanRuleset.donationLimitByTier");
    // The comparison is strict: with a limit of 100, a player who earned 99 today may donate and
    // one at 100 may not. The limit comes from the list entry for the player's stored tier, and a
    // tier past its end throws.
    return StatsRecord().DonationGoldEarnedToday < limit;
}

bool Player::CanInviteToClan(std::string_view inviteeID, const Clan* clan, const MetaRuleset& rules) const {
    if (clan == nullptr || !clan->Members || !PublicProfileID) return false;
    // The inviter must be listed in this clan; the rank found here decides the last test of the
    // method.
    const auto self = clan->Members->find(*PublicProfileID);
    if (self == clan->Members->end()) return false;
    // Without clan rules the limit is 0, and the member count test then refuses the invitation.
    const int32_t maxMembers = rules.clanRuleset ? rules.clanRuleset->maxMembers : 0;
    if (clan->MemberCount() >= maxMembers) return false;
    const std::string invitee(inviteeID);
    if (clan->Members->contains(invitee)) return false;
    if (clan->InvitedPlayers && clan->InvitedPlayers->contains(invitee)) return false;
    // Ranks are compared by their enum numbers: only a rank numbered below Member may invite.
    return static_cast<int32_t>(self->second) < static_cast<int32_t>(ClanRank::Member);
}

// ---------------------------------------------------------------------------------------------
// Experience, victory points and season

bool Player::AddExperience(const MetaRuleset& ruleset, int32_t experience) {
    SharedDataDefinitions::PlayerProgress& progress = Progress();
    // A player at the cap gains no experience at all, not even in the cumulative total.
    if (progress.Level >= kHighestStoredLevel) return false;
    if (progress.Level < 0) throw ArgumentOutOfRangeException("The player's level is negative");
    // The rule lookup stands before the additions, so a missing entry throws with both experience
    // counters unchanged.
    const int32_t step = At(ruleset.ProgressionRules, static_cast<size_t>(progress.Level), "MetaRuleset.ProgressionRules");
    progress.Experience = WrapAdd32(progress.Experience, experience);
    progress.CumulativeExperience = WrapAdd32(progress.CumulativeExperience, experience);

    const int32_t entryLevel = progress.Level;
    const size_t thresholds = ruleset.CumulativeProgressionRules ? ruleset.CumulativeProgressionRules->size() : 0;
    // The entry at the current level is the total experience needed to leave it. With thresholds
    // {100, 300}, a player at level 0 with 90 who gains 20 has 110, rises to level 1 and stops
    // because 110 is below 300; with a step of 100, Experience becomes 10. Without the threshold
    // list experience is still added but no level is gained.
    while (static_cast<size_t>(progress.Level) < thresholds &&
           progress.CumulativeExperience >= (*ruleset.CumulativeProgressionRules)[static_cast<size_t>(progress.Level)] &&
           progress.Level <= kHighestStoredLevel - 1) {
        progress.Level += 1;
        progress.Experience = WrapSub32(progress.Experience, step);
        const KingdomId award = At(ruleset.KingdomAwards, static_cast<size_t>(progress.Level), "MetaRuleset.KingdomAwards");
        if (award == KingdomId::None) continue;
        if (!progress.AwardedKingdoms) progress.AwardedKingdoms.emplace();
        // Kingdoms are also awarded by AddVictoryPoints, so the list is searched first to keep a
        // kingdom from appearing twice.
        if (std::find(progress.AwardedKingdoms->begin(), progress.AwardedKingdoms->end(), award) ==
            progress.AwardedKingdoms->end()) {
            progress.AwardedKingdoms->push_back(award);
        }
    }
    return progress.Level != entryLevel;
}

bool Player::RemapExperience(const MetaRuleset& rules) {
    SharedDataDefinitions::PlayerProgress& progress = Progress();
    // A positive total means the record already uses cumulative experience, so it is left alone.
    if (progress.CumulativeExperience > 0) return false;
    int32_t cumulative = progress.CumulativeExperience;
    // Rebuilds the total from the old per-level steps plus the experience inside the current
    // level. With old steps {50, 100}, level 2 and 30 experience, the total is 50 + 100 + 30 =
    // 180.
    for (int32_t i = 0; i < progress.Level; ++i) {
        cumulative = WrapAdd32(cumulative, At(rules.OldProgressionRules, static_cast<size_t>(i), "MetaRuleset.OldProgressionRules"));
    }
    cumulative = WrapAdd32(cumulative, progress.Experience);

    int32_t level = 0;
    if (rules.CumulativeProgressionRules) {
        // Counts the thresholds that lie below the total, which relies on the list being in rising
        // order. With {100, 300} and a total of 180 the level becomes 1.
        for (int32_t threshold : *rules.CumulativeProgressionRules) {
            if (threshold >= cumulative) break;
            ++level;
        }
    }
    if (level > kHighestStoredLevel) level -= 1;
    progress.CumulativeExperience = cumulative;
    progress.Level = level;
    // Experience is stored relative to the threshold that opened the level: 180 - 100 = 80 in the
    // example. Level 0 has no such threshold, so its base is 0.
    const int32_t base =
        level == 0 ? 0 : At(rules.CumulativeProgressionRules, static_cast<size_t>(level - 1), "MetaRuleset.CumulativeProgressionRules");
    progress.Experience = WrapSub32(cumulative, base);
    return true;
}

bool Player::AddVictoryPoints(const MetaRuleset& ruleset, const ServerRuleset* /*sRules*/, int32_t points) {
    SharedDataDefinitions::PlayerProgress& progress = Progress();
    PlayerStats& stats = StatsRecord();
    // The sum is taken in 64 bits and then held between 0 and the largest int32, so a loss of 50
    // from 30 points ends at 0.
    const int64_t sum = int64_t{progress.VictoryPoints} + points;
    const int32_t victoryPoints = static_cast<int32_t>(std::clamp<int64_t>(sum, 0, std::numeric_limits<int32_t>::max()));
    const int32_t oldTier = progress.Tier;
    const int32_t tier = SharedDataDefinitions::PlayerProgress::CalculateTier(ruleset, victoryPoints, oldTier);

    progress.VictoryPoints = victoryPoints;
    progress.Tier = tier;
    // The flag is raised only for a tier above the highest so far; regaining a tier lost earlier
    // does not raise it. Nothing here clears it.
    if (progress.HighestTier < tier) {
        progress.HighestTier = tier;
        progress.JustReachedTier = true;
    }
    stats.HighestVictoryPoints = std::max(stats.HighestVictoryPoints, victoryPoints);
    progress.CurrentSeasonBestTier = std::max(progress.CurrentSeasonBestTier, tier);
    stats.BestTier = std::max(stats.BestTier, tier);

    const KingdomId kingdom = KingdomLogic::GetKingdomForTier(tier);
    if (!progress.AwardedKingdoms) progress.AwardedKingdoms.emplace();
    if (std::find(progress.AwardedKingdoms->begin(), progress.AwardedKingdoms->end(), kingdom) ==
        progress.AwardedKingdoms->end()) {
        progress.AwardedKingdoms->push_back(kingdom);
    }
    // The current kingdom follows the tier both up and down, while AwardedKingdoms only grows.
    // Likewise the result is true for a fall in tier as well as a rise.
    CurrentKingdom = kingdom;
    return tier != oldTier;
}

void Player::UpdateSeasonStats(const MetaRuleset& rules, int32_t loggedLastSeasonVP, bool clearSeasonResetValues) {
    PlayerStats& stats = StatsRecord();
    SharedDataDefinitions::PlayerProgress& progress = Progress();
    const int32_t seasonId = rules.SeasonRule ? rules.SeasonRule->SeasonId : 0;
    // The stored season id makes the change-over happen once: a second call for the same season
    // returns here and does not overwrite the saved values.
    if (stats.SeasonStatId == seasonId) return;

    progress.StartingRunes = Season ? Season->RunePoints : 0;
    // The best tier is saved as last season's before the block below may set it to 0; the order
    // must stay.
    progress.LastSeasonBestTier = progress.CurrentSeasonBestTier;
    if (clearSeasonResetValues) {
        progress.CurrentSeasonBestTier = 0;
        progress.SeasonResetTier = 0;
        progress.SeasonResetVP = 0;
    }
    // -1 asks for the value to be taken from the record. The current points count only if the
    // record was last updated in the season just before, or never: from season 4 to 5 they are
    // kept, from 3 to 5 last season's value is 0.
    if (loggedLastSeasonVP == -1) {
        const bool consecutive = stats.SeasonStatId == 0 || int64_t{seasonId} == int64_t{stats.SeasonStatId} + 1;
        loggedLastSeasonVP = consecutive ? progress.VictoryPoints : 0;
    }
    stats.LastSeasonVP = loggedLastSeasonVP;
    stats.SeasonStatId = seasonId;
}

int32_t Player::GetExpForLevel(const MetaRuleset& rules, int32_t level) const {
    if (level < 0) throw ArgumentOutOfRangeException("level must not be negative");
    return WrapSub32(At(rules.ProgressionRules, static_cast<size_t>(level), "MetaRuleset.ProgressionRules"), 20);
}

int32_t Player::GetDebugVPsForTier(int32_t tier) noexcept {
    static constexpr int32_t kVictoryPoints[] = {0,    199,  299,  399,  499,  599,  699,  799,  999,
                                                 1099, 1199, 1499, 1999, 2499, 2999, 3999, 4999, 5000};
    // Tiers count from 1 here, unlike the stored tier. Tier 1 gives 0, tier 9 gives 999 and tier
    // 18 gives 5000; a tier outside 1 to 18 gives 1.
    if (tier < 1 || tier > 18) return 1;
    return kVictoryPoints[tier - 1];
}

// ---------------------------------------------------------------------------------------------
// Chests

int32_t Player::EmptyChestSlots() const noexcept {
    // A slot is empty when its optional holds no chest. A record without a slot list reports 0
    // empty slots.
    if (!PlayerProgress || !PlayerProgress->CurrentChests) return 0;
    return static_cast<int32_t>(std::count_if(PlayerProgress->CurrentChests->begin(), PlayerProgress->CurrentChests->end(),
                                              [](const std::optional<ChestSlot>& slot) { return !slot.has_value(); }));
}

bool Player::StartUnlockChest(int32_t chestSlot, const MetaRuleset& rules, DateTime now) {
    auto& slots = Progress().CurrentChests;
    // A slot number outside the list throws, while an empty slot merely returns false below.
    if (!slots || chestSlot < 0 || static_cast<size_t>(chestSlot) >= slots->size()) {
        throw ArgumentOutOfRangeException("No chest slot " + std::to_string(chestSlot));
    }
    std::optional<ChestSlot>& chosen = (*slots)[static_cast<size_t>(chestSlot)];
    if (!chosen) return false;
    // A chest already unlocking keeps its timer.
    if (chosen->IsUnlocking) return false;
    for (size_t i = 0; i < slots->size(); ++i) {
        const std::optional<ChestSlot>& other = (*slots)[i];
        if (i == static_cast<size_t>(chestSlot) || !other || !other->IsUnlocking) continue;
        // One chest unlocks at a time. Another chest blocks this one while its timer still runs,
        // but not once its time is up, even if it has not been opened yet.
        if (!other->IsUnlocked(rules, now)) return false;
    }
    const ChestContentsRarityRule* chest = rules.GetChestById(chosen->Rarity);
    if (chest == nullptr) throw KeyNotFoundException("No chest rule for chest id " + std::to_string(chosen->Rarity));
    // The finish time is stored, not the duration. A chest of 7200 seconds started at 10:00 gets
    // 12:00. The chest rule is looked up before this line, so an unknown id throws without
    // touching the slot.
    chosen->OpenTargetTime = now.AddTicks(int64_t{chest->SecondsToOpen} * DateTime::TicksPerSecond);
    chosen->IsUnlocking = true;
    return true;
}

bool Player::CheckFreeChests(const MetaRuleset& /*ruleset*/, DateTime now) const noexcept {
    if (FreeChestCount == MaxFreeChests) return false;
    // The default time means that the free chest timer was never started; ProcessFreeChests then
    // has work to do, so the answer is true.
    if (NextFreeChest == DateTime()) return true;
    return now > NextFreeChest;
}

bool Player::ProcessFreeChests(const MetaRuleset& ruleset, DateTime now) {
    const int64_t interval = MinutesToTicks(ChestRules(ruleset).FreeChestMinutes);
    // The first call only starts the timer. It returns true because the record changed, although
    // no chest was added.
    if (NextFreeChest == DateTime()) {
        NextFreeChest = now.AddTicks(interval);
        return true;
    }
    if (FreeChestCount == MaxFreeChests) return false;
    if (!(now > NextFreeChest)) return false;
    const int32_t before = FreeChestCount;
    FreeChestCount += 1;
    // With a chest already waiting, the new one is added and the timer is left as it is.
    if (before != 0) return true;
    const int64_t elapsed = now.Ticks() - NextFreeChest.Ticks();
    if (elapsed > interval) {
        FreeChestCount += 1;
        return true;
    }
    // Taking off the time already overdue keeps the schedule tied to the old due time. With an
    // interval of 240 minutes and a chest processed 60 minutes late, the next is due in 180
    // minutes.
    NextFreeChest = now.AddTicks(interval - elapsed);
    return true;
}

int32_t Player::CurrentChampionChestRarity(const MetaRuleset& rules) const noexcept {
    // The bump is added to the id of the first champion chest, so the better chests must have the
    // ids that follow it. If "Champion1" has id 20, a bump of 2 gives chest 22.
    return WrapAdd32(rules.GetChestIDByName("Champion1"), ChampionChestRarityBump);
}

void Player::UpgradeChampionChest(const MetaRuleset& rules, DateTime now) {
    const ChestRewardRuleset& chestRules = ChestRules(rules);
    if (ChampionChestCount < 1) {
        const int64_t interval = MinutesToTicks(chestRules.ChampionChestMinutes);
        ChampionChestCount += 1;
        const int64_t elapsed = now.Ticks() - NextChampionChest.Ticks();
        if (elapsed > interval) {
            ChampionChestCount += 1;
            return;
        }
        // Same reckoning as for free chests: the next due time lies one interval after the old
        // one, not after now.
        NextChampionChest = now.AddTicks(interval - elapsed);
        return;
    }
    const size_t steps = chestRules.ChampionUpgradePointsRequired ? chestRules.ChampionUpgradePointsRequired->size() : 0;
    // With a chest already waiting, the call improves it instead. The bump can rise to the number
    // of upgrade steps, so with three steps it ends at 3, and further calls change neither the
    // bump nor the points.
    if (int64_t{ChampionChestRarityBump} < static_cast<int64_t>(steps)) {
        ChampionChestRarityBump += 1;
        ChampionChestPoints = 0;
    }
}

// ---------------------------------------------------------------------------------------------
// Runes

const RuneStat* Player::FindRune(int32_t runeId) const noexcept {
    // The pointer returned leads into Season->Runes, and adding a rune, as UpgradeRune does, can
    // make it invalid.
    if (!Season || !Season->Runes) return nullptr;
    for (const RuneStat& rune : *Season->Runes) {
        if (rune.RuneId == runeId) return &rune;
    }
    return nullptr;
}
RuneStat* Player::FindRune(int32_t runeId) noexcept { return const_cast<RuneStat*>(std::as_const(*this).FindRune(runeId)); }

bool Player::IsRuneUnlocked(int32_t runeId) const noexcept {
    const RuneStat* rune = FindRune(runeId);
    // Rune levels start at 0, so an entry with a negative level does not count as unlocked.
    return rune != nullptr && rune->Level >= 0;
}

int32_t Player::GetRuneLevel(int32_t runeId) const noexcept {
    const RuneStat* rune = FindRune(runeId);
    return rune ? rune->Level : -1;
}

bool Player::RankRequirementsHold(const MetaRuleset& metaRules, RuneRank runeRank) const {
    if (!metaRules.SeasonRule || !metaRules.SeasonRule->RuneRankUnlocks) return true;
    const SeasonRule& season = *metaRules.SeasonRule;
    // Tests a condition on the season's runes and stops at the first that fails. A missing or
    // empty rune list passes.
    const auto runesWhere = [&](auto&& test) {
        if (!season.RuneInfo) return true;
        for (const SeasonRuneInfo& info : *season.RuneInfo) {
            if (!test(info)) return false;
        }
        return true;
    };
    for (const RuneRankUnlockRequirement& requirement : *season.RuneRankUnlocks) {
        if (requirement.Rank != runeRank || !requirement.Method) continue;
        const std::string& method = *requirement.Method;
        const int64_t value = requirement.Value;
        // A requirement holds unless a known method below says otherwise, so an unknown method
        // name blocks nothing. All requirements listed for the rank must hold.
        bool holds = true;
        if (method == "Tier") {
            // The value is a displayed tier: a stored HighestTier of 4 meets a requirement of 5.
            // The highest tier counts, so falling back does not lock the rank again.
            holds = int64_t{Progress().HighestTier} + 1 >= value;
        } else if (method == "SpendRP") {
            holds = (Season ? Season->RunePointsSpent : 0) >= value;
        } else if (method == "DonateCard") {
            holds = (Season ? Season->CardsDonated : 0) >= value;
        } else if (method == "UnlockRank") {
            // Here the value is a rank number. Runes of other ranks pass at once, so the test asks
            // that all runes of that rank are unlocked.
            holds = runesWhere([&](const SeasonRuneInfo& info) {
                return static_cast<int64_t>(info.Rank) != value || IsRuneUnlocked(info.RuneId);
            });
        } else if (method == "UpgradePreviousRankToLevel") {
            // Looks at the runes one rank below the one asked for. The value is a displayed level,
            // so 3 needs a stored level of at least 2.
            holds = runesWhere([&](const SeasonRuneInfo& info) {
                if (static_cast<int64_t>(info.Rank) + 1 != static_cast<int64_t>(runeRank)) return true;
                return IsRuneUnlocked(info.RuneId) && int64_t{GetRuneLevel(info.RuneId)} >= value - 1;
            });
        }
        if (!holds) return false;
    }
    return true;
}

bool Player::IsRuneRankUnlocked(const MetaRuleset& metaRules, RuneRank runeRank) const {
    // The clan rank needs membership of a clan before its listed requirements are looked at.
    if (runeRank == RuneRank::Clan && (!ClanID || ClanID->empty())) return false;
    return RankRequirementsHold(metaRules, runeRank);
}

bool Player::IsRuneRankAwardAvailable(const MetaRuleset& ruleset, RuneRank runeRank) const {
    if (Season && Season->RankCompleteAwardCollected &&
        std::find(Season->RankCompleteAwardCollected->begin(), Season->RankCompleteAwardCollected->end(), runeRank) !=
            Season->RankCompleteAwardCollected->end()) {
        return false;
    }
    if (!ruleset.SeasonRule || !ruleset.SeasonRule->RuneInfo) return true;
    for (const SeasonRuneInfo& info : *ruleset.SeasonRule->RuneInfo) {
        if (info.Rank != runeRank) continue;
        const size_t levels = info.Cost ? info.Cost->size() : 0;
        // A rune is complete when its stored level is that of its last cost entry: with five
        // costs, level 4. One incomplete rune of the rank withholds the award.
        if (int64_t{GetRuneLevel(info.RuneId)} + 1 != static_cast<int64_t>(levels)) return false;
    }
    return true;
}

std::optional<int32_t> Player::NextRunePrice(const MetaRuleset& ruleset, const BattleRuleset& battleRules,
                                             int32_t runeId) const {
    const RuneStat* rune = FindRune(runeId);
    // The index of the next level is also the index of its price. A rune not held yet has next 0,
    // so unlocking it costs the first entry.
    const int64_t next = rune ? int64_t{rune->Level} + 1 : 0;
    const int32_t runeLevels = battleRules.MatchRuleset ? battleRules.MatchRuleset->RuneLevels : 0;
    // The number of levels comes from the battle rules, and without match rules it is 0, so
    // nothing has a price. Clan runes have none either.
    if (next >= runeLevels) return std::nullopt;
    const SeasonRuneInfo* info = FindRuneInfo(ruleset, runeId);
    if (info == nullptr || info->Rank == RuneRank::Clan) return std::nullopt;
    if (next < 0) throw ArgumentOutOfRangeException("The rune's level is below -1");
    return At(info->Cost, static_cast<size_t>(next), "SeasonRuneInfo.Cost");
}

bool Player::IsRuneUpgradeable(const MetaRuleset& ruleset, const BattleRuleset& battleRules, int32_t runeId) const {
    const std::optional<int32_t> price = NextRunePrice(ruleset, battleRules, runeId);
    if (!price) return false;
    // Permanent and season points are added in 64 bits, since UpgradeRune may draw on both.
    return int64_t{Progress().PermanentRunePoints} + (Season ? Season->RunePoints : 0) >= *price;
}

UpgradeRunePayload Player::UpgradeRune(const MetaRuleset& ruleset, const BattleRuleset& battleRules, int32_t runeId) {
    UpgradeRunePayload payload;
    auto finish = [&]() -> UpgradeRunePayload {
        payload.Player = std::make_unique<Player>(*this);
        return std::move(payload);
    };
    if (!IsRuneUpgradeable(ruleset, battleRules, runeId)) return finish();
    // The pointer can be used without a test because IsRuneUpgradeable has just returned true,
    // which needs a price and hence an entry for the rune.
    const SeasonRuneInfo& info = *FindRuneInfo(ruleset, runeId);
    if (!IsRuneRankUnlocked(ruleset, info.Rank)) return finish();
    const int32_t price = *NextRunePrice(ruleset, battleRules, runeId);

    if (!Season) Season.emplace();
    SharedDataDefinitions::PlayerProgress& progress = Progress();
    Season->RunePoints = WrapSub32(Season->RunePoints, price);
    // Season points are spent first and a negative rest is taken from the permanent points. With
    // 30 season points, 100 permanent and a price of 50, the season falls to -20, the permanent
    // points to 80, and the season is then set to 0.
    if (Season->RunePoints < 0) {
        progress.PermanentRunePoints = WrapAdd32(progress.PermanentRunePoints, Season->RunePoints);
        Season->RunePoints = 0;
    }
    payload.runePointsSpent = price;
    Season->RunePointsSpent = WrapAdd32(Season->RunePointsSpent, price);
    // Looked up after the season was created. A held rune goes up by one level, and a new one
    // enters at level 0, which counts as unlocked.
    if (RuneStat* rune = FindRune(runeId)) {
        rune->Level += 1;
    } else {
        if (!Season->Runes) Season->Runes.emplace();
        RuneStat& added = Season->Runes->emplace_back();
        added.RuneId = runeId;
        added.Level = 0;
    }
    payload.Succeeded = true;
    return finish();
}

TimeSpanTicks Player::GetRuneCooldownRemaining(const MetaRuleset& ruleset, const MetaRuneRule& runeRule,
                                                    int32_t runeId, DateTime now) const {
    const RuneStat* rune = FindRune(runeId);
    // A rune not held has no cooldown to wait for, so a result of 0 alone does not mean it can be
    // used; IsRuneReady also checks that it is unlocked.
    if (rune == nullptr) return TimeSpanTicks(0);
    int64_t minutes = runeRule.CooldownMinutes;
    // The multiplication comes before the division so that whole-number division loses little: 60
    // minutes reduced by 25 percent give 60 * 75 / 100 = 45.
    if (rune->CooldownBoosted) minutes = minutes * (100 - int64_t{ruleset.RuneCooldownPercentageReduced}) / 100;
    const int64_t cooldown = minutes * DateTime::TicksPerMinute;
    const int64_t elapsed = now.Ticks() - rune->LastUsed.Ticks();
    if (elapsed >= cooldown) return TimeSpanTicks(0);
    return TimeSpanTicks(cooldown - elapsed);
}

bool Player::IsRuneReady(const MetaRuleset& ruleset, const MetaRuneRule& runeRule, int32_t runeId, DateTime now) const {
    return IsRuneUnlocked(runeId) && GetRuneCooldownRemaining(ruleset, runeRule, runeId, now).count() <= 0;
}

int32_t Player::GetGemCostToBoostRuneCooldown(const MetaRuleset& ruleset, int32_t runeId, DateTime now) const {
    const RuneStat* rune = FindRune(runeId);
    // -1 means that no boost is on offer, and a rune can be boosted only while CooldownBoosted is
    // not set. It differs from 0, the price when no cooldown remains.
    if (rune == nullptr || rune->CooldownBoosted || rune->Level < 0) return -1;
    const MetaRuneRule* rule = ruleset.GetRuneRule(runeId);
    // Rules that name no rune rule or sell no minutes for a gem offer no boost.
    if (rule == nullptr || ruleset.RuneCooldownMinutesPerGem <= 0) return -1;
    const int64_t remaining = GetRuneCooldownRemaining(ruleset, *rule, runeId, now).count();
    const int64_t perGem = int64_t{ruleset.RuneCooldownMinutesPerGem} * DateTime::TicksPerMinute;
    // Adding perGem - 1 rounds up, so part of a gem's worth costs a whole gem: 61 minutes left at
    // 10 minutes per gem cost 7.
    const int64_t gems = (remaining + perGem - 1) / perGem;
    return static_cast<int32_t>(std::min<int64_t>(gems, std::numeric_limits<int32_t>::max()));
}

BoostRuneCooldownPayload Player::BoostRuneCooldown(const MetaRuleset& ruleset, int32_t runeId, DateTime now) {
    BoostRuneCooldownPayload payload;
    const int32_t cost = GetGemCostToBoostRuneCooldown(ruleset, runeId, now);
    // A cost of -1 must be ruled out first; it would pass the gem test and then add a gem. A cost
    // of 0 or more also proves that FindRune below finds an entry.
    if (cost >= 0 && Progress().Gems >= cost) {
        Progress().Gems -= cost;
        payload.gemsSpent = cost;
        FindRune(runeId)->CooldownBoosted = true;
        payload.Succeeded = true;
    }
    payload.Player = std::make_unique<Player>(*this);
    return payload;
}

// ---------------------------------------------------------------------------------------------
// The profile of a player's record

PlayerProfile::PlayerProfile(const MetaRuleset& metaRules, const Player& player) {
    // The parts and the deck index are checked before any field is filled, so the references below
    // need no further tests.
    if (!player.PlayerProgress || !player.Stats || !player.Decks) {
        throw ArgumentException("A profile needs the player's progress, statistics and decks");
    }
    if (player.CurrentDeck < 0 || static_cast<size_t>(player.CurrentDeck) >= player.Decks->size()) {
        throw ArgumentException("The player's CurrentDeck " + std::to_string(player.CurrentDeck) + " names no deck");
    }
    const SharedDataDefinitions::PlayerProgress& progress = *player.PlayerProgress;
    const PlayerStats& stats = *player.Stats;
    const Deck& deck = (*player.Decks)[static_cast<size_t>(player.CurrentDeck)];
    constexpr size_t kTroopSlots = SharedConstants::TroopHandSize;
    // Troop cards are written by position into a list of fixed length, so a longer deck would
    // write past its end.
    if (deck.TroopCards && deck.TroopCards->size() > kTroopSlots) {
        throw ArgumentException("The player's active deck lists more than four troop cards");
    }

    DisplayName = player.DisplayName;
    CurrentKingdom = static_cast<int32_t>(player.CurrentKingdom);
    CurrentDeck = player.CurrentDeck;
    PlayerProfileID = player.PublicProfileID;
    PlayerIDHash = player.PlayerIDHash;
    ClanID = player.ClanID;
    ClanName = player.ClanName;

    Level = progress.Level;
    Tier = progress.Tier;
    VictoryPoints = progress.VictoryPoints;
    BestSeasonRank = progress.BestSeasonRank;
    LastSeasonRank = progress.LastSeasonRank;
    PrestigePoints = progress.PrestigePoints;

    Donations = stats.TotalDonated;
    TotalRuneContribution = stats.TotalRuneContribution;
    LastLogin = stats.LastLogin;

    PublicDeck& active = ActiveDeck.emplace();
    // The troop slots exist from the start so that each card keeps its place in the deck.
    active.TroopCards = std::vector<PublicCard>(kTroopSlots);
    std::vector<PublicCard>& spells = active.SpellCards.emplace();
    if (deck.SpellCards) {
        for (int32_t cardId : *deck.SpellCards) {
            // Spells are handled differently: one the player does not hold is left out and the
            // rest close up, so positions may differ from the deck.
            if (const Card* held = player.GetCardById(cardId)) spells.push_back(PublicCard{cardId, held->Level});
        }
    }
    // A troop card the player does not hold leaves its slot empty (card 0) and the rest of the
    // profile is filled all the same.
    if (deck.TroopCards) {
        for (size_t j = 0; j < deck.TroopCards->size(); ++j) {
            const int32_t cardId = (*deck.TroopCards)[j];
            if (const Card* held = player.GetCardById(cardId)) (*active.TroopCards)[j] = PublicCard{cardId, held->Level};
        }
    }

    Wins = stats.Wins;
    Draws = stats.Draws;
    Losses = stats.Losses;
    WeeklyWins = stats.WeeklyWins;
    AlltimeBattles = stats.AlltimeBattles;
    NextWeeklyStatReset = stats.NextWeeklyStatReset;

    ClanJoinDate = player.ClanJoinDate;
    if (player.Info) CountryCode = player.Info->CountryCode;

    int32_t found = 0;
    if (progress.Cards) {
        for (const Card& card : *progress.Cards) {
            // Entries for cards the rules do not count as playable are left out of the total
            // shown.
            if (metaRules.IsCardPlayable(card.CardId)) ++found;
        }
    }
    CardsFound = found;

    HighestVictoryPoints = stats.HighestVictoryPoints;
    LastClientVersion = stats.LastClientVersion;
    WeeklyDonations = stats.WeeklyDonated;
    BestTier = stats.BestTier;

    WeeklyLog = player.SevenDayLog ? *player.SevenDayLog : SevenDayLog::Empty();
}

}  // namespace Quarrystone::Drovn::SharedDataDefinitions
