/*
 * Answers lookups on the loaded meta rules, counts the cards a player can find, prices level-ups,
 * fills the prestige chests and works out a card's upgrade progress. Most lookups scan a list in
 * order, so where an id occurs twice the first rule wins, and the sorted indexes for longer walks
 * keep that same rule. The pointers handed out refer into the ruleset's own lists and last only
 * while those lists are not changed. A missing rule gives null, 0 or false in the plain lookups,
 * but throws where a result can't be formed without it.
 */
#include "rules/meta_ruleset.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "lockstep/errors.h"
#include "lockstep/math/wrapping.h"
#include "rules/player_progress.h"
#include "rules/shared_constants.h"

namespace Quarrystone::Drovn::SharedDataDefinitions {
namespace {

// An absent list behaves like an empty one. The key is passed to match as an argument, so the
// callers' lambdas need no captures.
template <class Rule, class Key, class Match>
const Rule* FirstOf(const std::optional<std::vector<Rule>>& rules, const Key& key, Match match) noexcept {
    if (!rules) return nullptr;
    for (const Rule& rule : *rules) {
        if (match(rule, key)) return &rule;
    }
    return nullptr;
}

bool IsTroopOrSpell(CardType type) noexcept { return type == CardType::Troop || type == CardType::Spell; }

// Sorted ids with the first element of each, so that a walk over a long list stays n log n.
template <class T, class Id>
std::vector<std::pair<int32_t, const T*>> FirstById(const std::deque<T>* items, Id id) {
    std::vector<std::pair<int32_t, const T*>> index;
    if (items != nullptr) {
        index.reserve(items->size());
        for (const T& item : *items) index.emplace_back(id(item), &item);
    }
    // The sort must be stable: equal ids keep their list order, so the binary search in Lookup
    // lands on the first one listed. Ids 5, 3, 5 become 3, 5, 5, with the earlier 5 in front.
    std::stable_sort(index.begin(), index.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return index;
}

// Needs an index sorted by id. lower_bound stops at the first entry not below the id, so the
// equality test is what tells a hit from the next larger id.
template <class T>
const T* Lookup(const std::vector<std::pair<int32_t, const T*>>& index, int32_t id) noexcept {
    const auto it = std::lower_bound(index.begin(), index.end(), id,
                                     [](const auto& entry, int32_t key) { return entry.first < key; });
    return it != index.end() && it->first == id ? it->second : nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Lookups

const MetaCardRule* MetaRuleset::GetCardRule(int32_t cardId) const noexcept {
    return FirstOf(Cards, cardId, [](const MetaCardRule& r, int32_t id) { return r.CardId == id; });
}

const MetaRuneRule* MetaRuleset::GetRuneRule(int32_t runeId) const noexcept {
    return FirstOf(RuneRules, runeId, [](const MetaRuneRule& r, int32_t id) { return r.RuneId == id; });
}

const AchievementRule* MetaRuleset::GetAchievementRule(AchievementId id) const noexcept {
    return FirstOf(AchievementRules, id, [](const AchievementRule& r, AchievementId key) { return r.Id == key; });
}

const ChestContentsRarityRule* MetaRuleset::GetChestById(int32_t id) const noexcept {
    return ChestRewardRuleset ? ChestRewardRuleset->GetChestById(id) : nullptr;
}

int32_t MetaRuleset::GetChestIDByName(std::string_view name) const noexcept {
    if (!ChestRewardRuleset || !ChestRewardRuleset->ChestRewardsV2) return 0;
    for (const ChestContentsRarityRule& chest : *ChestRewardRuleset->ChestRewardsV2) {
        if (chest.ChestName && Json::EqualsIgnoreCase(*chest.ChestName, name)) return chest.ChestId;
    }
    return 0;
}

int32_t MetaRuleset::GetCardIDByShortId(std::string_view shortId) const noexcept {
    // A rule without a ShortId never matches, not even an empty key.
    const MetaCardRule* rule = FirstOf(Cards, shortId, [](const MetaCardRule& r, std::string_view key) {
        return r.ShortId && Json::EqualsIgnoreCase(*r.ShortId, key);
    });
    return rule != nullptr ? rule->CardId : 0;
}

bool MetaRuleset::IsCardPlayable(int32_t cardId) const noexcept {
    const MetaCardRule* rule = GetCardRule(cardId);
    return rule != nullptr && IsTroopOrSpell(rule->CardType);
}

// The release moment itself already counts as released, which agrees with GetUpcomingCards, where
// only later dates are upcoming.
bool MetaRuleset::DoesCardDropInChest(int32_t cardId, DateTime currentUtcDateTime) const noexcept {
    const MetaCardRule* rule = GetCardRule(cardId);
    if (rule == nullptr || !IsTroopOrSpell(rule->CardType) || rule->CardInPreview) return false;
    return currentUtcDateTime >= rule->ReleaseDate;
}

int32_t MetaRuleset::CardsOfRarityAvailableByTier(int32_t tier, Rarity rarity, const PlayerProgress* progress,
                                                  bool considerLockedCards, bool limitLockedCardCount,
                                                  DateTime now) const {
    if (!Cards) return 0;
    // Built once per call, so each rule below costs a binary search instead of a scan of the
    // player's cards. Without a player the index is empty and no card counts as owned.
    const auto held = FirstById(progress != nullptr && progress->Cards ? &*progress->Cards : nullptr,
                                [](const Card& card) { return card.CardId; });
    // The type test reads the first rule of the card's id, as a lookup by id would.
    std::vector<std::pair<int32_t, const MetaCardRule*>> firstRule;
    firstRule.reserve(Cards->size());
    for (const MetaCardRule& rule : *Cards) firstRule.emplace_back(rule.CardId, &rule);
    std::stable_sort(firstRule.begin(), firstRule.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    int32_t count = 0;
    // A working copy, because counting a locked card can switch it off for the rest of the walk.
    bool consider = considerLockedCards;
    for (const MetaCardRule& rule : *Cards) {
        const bool owned = Lookup(held, rule.CardId) != nullptr;
        if (rule.Rarity != rarity || rule.AvailableTier > tier) continue;
        // Only the type comes from the first rule of the id; rarity, tier, preview and release
        // date come from the rule at hand.
        const MetaCardRule* first = Lookup(firstRule, rule.CardId);
        if (first == nullptr || !IsTroopOrSpell(first->CardType)) continue;
        // Tested only once a rule has passed the rarity, tier and type filters, so a ruleset with
        // no such rule returns 0 even without a player.
        if (!consider) {
            if (progress == nullptr) {
                throw ArgumentNullException("CardsOfRarityAvailableByTier needs a player to count held cards only");
            }
            if (!owned) continue;
        }
        // Preview excludes a card even when it is owned, whereas the coming-soon test below is
        // waived for owned cards.
        if (rule.CardInPreview) continue;
        if (owned || !SharedConstants::CardComingSoon(rule.CardId, rule, now)) {
            ++count;
            // After the first locked card only owned ones count. With matching cards locked,
            // owned, locked in that order, the first two count and the result is 2.
            if (limitLockedCardCount && !owned) consider = false;
        }
    }
    return count;
}

int32_t MetaRuleset::GetNextCardUpgradeCost(int32_t /*cardId*/, int32_t nextCardLevel) const {
    // Must come before the cast to size_t, which would turn a negative level into a huge index and
    // return -1 instead of throwing.
    if (nextCardLevel < 0) {
        throw ArgumentOutOfRangeException("nextCardLevel must not be negative, got " + std::to_string(nextCardLevel));
    }
    const size_t count = CardLevelsRule ? CardLevelsRule->size() : 0;
    // With 13 entries, level 12 has the last price and level 13 gives -1.
    if (static_cast<size_t>(nextCardLevel) >= count) return -1;
    return (*CardLevelsRule)[static_cast<size_t>(nextCardLevel)].UpgradeGoldCost;
}

// The reference points into a vector, so the next rule appended may move the storage and leave it
// dangling, along with pointers from GetCardRule. If the id already exists, GetCardRule keeps
// returning the older rule.
MetaCardRule& MetaRuleset::CreateCardRule(int32_t cardId) {
    if (!Cards) Cards.emplace();
    MetaCardRule& rule = Cards->emplace_back();
    rule.CardId = cardId;
    return rule;
}

MetaRuneRule& MetaRuleset::CreateRuneRule(int32_t runeId) {
    if (!RuneRules) RuneRules.emplace();
    MetaRuneRule& rule = RuneRules->emplace_back();
    rule.RuneId = runeId;
    return rule;
}

void MetaRuleset::AutoFillPrestigeChests() {
    constexpr std::array<int32_t, 9> kChests = {29, 28, 27, 26, 25, 24, 23, 22, 21};
    // Throws on every call, so the code after a failed check can dereference without testing
    // again.
    auto fail = [](const std::string& what) {
        throw InvalidOperationException("AutoFillPrestigeChests: " + what);
    };
    if (!SeasonRule || !SeasonRule->PrestigeCards || SeasonRule->PrestigeCards->size() < 3) {
        fail("the season names fewer than three prestige cards");
    }
    std::array<const MetaCardRule*, 3> cards{};
    for (size_t i = 0; i < cards.size(); ++i) {
        cards[i] = GetCardRule((*SeasonRule->PrestigeCards)[i]);
        if (cards[i] == nullptr) fail("prestige card " + std::to_string((*SeasonRule->PrestigeCards)[i]) + " has no meta rule");
    }
    auto byRarity = [&](const std::optional<std::vector<int32_t>>& list, const char* name, Rarity rarity) {
        const auto index = static_cast<size_t>(rarity);
        if (!list || index >= list->size()) fail(std::string("SeasonRule.") + name + " has no entry for rarity " + std::to_string(index));
        return (*list)[index];
    };
    std::array<int32_t, 3> maxima{}, decreases{}, counts{};
    for (size_t i = 0; i < cards.size(); ++i) {
        maxima[i] = byRarity(SeasonRule->PrestigeBonusCardChanceMaxByRarity, "PrestigeBonusCardChanceMaxByRarity", cards[i]->Rarity);
        decreases[i] = byRarity(SeasonRule->PrestigeBonusCardChanceDecreaseByRarity, "PrestigeBonusCardChanceDecreaseByRarity", cards[i]->Rarity);
        counts[i] = byRarity(SeasonRule->PrestigeBonusCardCountsByRarity, "PrestigeBonusCardCountsByRarity", cards[i]->Rarity);
    }
    // All nine chests are resolved before the first is written, so a missing one can't leave some
    // of them filled.
    std::array<ChestContentsRarityRule*, 9> chests{};
    for (size_t i = 0; i < kChests.size(); ++i) {
        chests[i] = ChestRewardRuleset ? ChestRewardRuleset->GetChestById(kChests[i]) : nullptr;
        if (chests[i] == nullptr) fail("chest " + std::to_string(kChests[i]) + " has no rule");
    }

    // Each card's chance carries over from chest to chest within a group of three. With maxima 30,
    // 20, 10 and decreases 10, 10, 5, chests 29 to 27 award the first card at 30, 20, 10 and the
    // second at 20 each time. Chests 26 and 25 award the second at 20 and 10, and chest 24 has
    // only the third, at 5. Chests 23 and 22 award the third at 10 and 5, and chest 21 gets an
    // empty list.
    std::array<int32_t, 3> chance{};
    for (size_t position = 0; position < chests.size(); ++position) {
        if (position == 0) chance = maxima;
        if (position == 3) chance = {0, maxima[1], maxima[2]};
        if (position == 6) chance = {0, 0, maxima[2]};
        // Replaces any awards the chest already had, so running this again with the same season
        // gives the same lists.
        auto& awards = chests[position]->BonusCardAwards.emplace();
        auto award = [&](size_t card) {
            awards.push_back(BonusCardAward{cards[card]->CardId, chance[card], counts[card]});
        };
        if (chance[0] >= 1) {
            award(0);
            chance[0] = Lockstep::Math::WrapSub32(chance[0], decreases[0]);
        }
        if (chance[1] >= 1) {
            award(1);
            // Reads the first card's chance after its decrease above, so the order of these blocks
            // matters. The second card starts falling in the very chest where the first lands
            // exactly on 0; the third follows the second in the same way.
            if (chance[0] == 0) chance[1] = Lockstep::Math::WrapSub32(chance[1], decreases[1]);
        }
        if (chance[2] >= 1) {
            award(2);
            if (chance[1] == 0) chance[2] = Lockstep::Math::WrapSub32(chance[2], decreases[2]);
        }
    }
}

std::string MetaRuleset::ToString() const { return Json::WriteJson(*this); }

std::string ServerRuleset::ToString() const { return Json::WriteJsonIndented(*this); }

std::string ServerStatTranslation::NameFor(std::string_view languageCode) const {
    if (!StatNames) return std::string();
    // An entry found with an empty name is returned as it is; "en" is tried only when the language
    // has no entry.
    if (auto it = StatNames->find(languageCode); it != StatNames->end()) return it->second;
    if (auto it = StatNames->find(std::string_view("en")); it != StatNames->end()) return it->second;
    return std::string();
}

// ---------------------------------------------------------------------------------------------
// The operations of a card on the meta ruleset (declared with the player's collection)

namespace {

int32_t LevelCount(const MetaRuleset& rules, const MetaCardRule& rule, int32_t level) {
    if (!rules.CardLevelCounts) throw KeyNotFoundException("MetaRuleset.CardLevelCounts is missing");
    const std::vector<int32_t>& counts = rules.CardLevelCounts->at(rule.Rarity);
    // Level 0 reads entry 2, the level-up to display level 2, so Level runs one below the display
    // level. The sum is taken in 64 bits so that a level near the int32_t maximum can't overflow
    // before the range check.
    const int64_t index = static_cast<int64_t>(level) + 2;
    if (index < 0 || index >= static_cast<int64_t>(counts.size())) {
        throw ArgumentOutOfRangeException("CardLevelCounts has no entry " + std::to_string(index) + " for card " +
                                          std::to_string(rule.CardId));
    }
    return counts[static_cast<size_t>(index)];
}

// For callers that can't go on without the rule; those with a fallback call GetCardRule and test
// for null.
const MetaCardRule& RuleOf(const MetaRuleset& rules, int32_t cardId) {
    const MetaCardRule* rule = rules.GetCardRule(cardId);
    if (rule == nullptr) throw KeyNotFoundException("No meta card rule for card " + std::to_string(cardId));
    return *rule;
}

}  // namespace

bool Card::CanUpgrade(const MetaRuleset& rules) const {
    // A maxed card returns before the lookups, so it needs neither a rule nor a count entry. Below
    // the maximum a missing rule throws here, while the two progress bar methods fall back to a
    // full bar and an empty text.
    if (Level >= MaxLevel) return false;
    return Quantity >= LevelCount(rules, RuleOf(rules, CardId), Level);
}

float Card::ProgressBarValue(const MetaRuleset& rules, int32_t count) const {
    if (Level >= MaxLevel) return 1.0f;
    const MetaCardRule* rule = rules.GetCardRule(CardId);
    if (rule == nullptr) return 1.0f;
    // Not capped at 1: 15 copies where 10 are needed give 1.5.
    return static_cast<float>(count) / static_cast<float>(LevelCount(rules, *rule, Level));
}

std::string Card::ProgressBarDisplayText(const MetaRuleset& rules, int32_t count,
                                         const std::function<std::string(std::string_view)>& localize) const {
    if (Level >= MaxLevel) return localize("MaxedOut") + " (" + std::to_string(count) + ")";
    const MetaCardRule* rule = rules.GetCardRule(CardId);
    if (rule == nullptr) return std::string();
    return std::to_string(count) + "/" + std::to_string(LevelCount(rules, *rule, Level));
}

std::vector<int32_t> Card::GetUpcomingCards(const MetaRuleset& ruleset, DateTime utcTime, CardType cardType) {
    std::vector<const MetaCardRule*> sorted;
    if (ruleset.Cards) {
        sorted.reserve(ruleset.Cards->size());
        for (const MetaCardRule& rule : *ruleset.Cards) sorted.push_back(&rule);
    }
    // Sorts pointers, leaving the ruleset's own order untouched. Being stable, it keeps cards with
    // the same release date in ruleset order.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const MetaCardRule* a, const MetaCardRule* b) { return a->ReleaseDate < b->ReleaseDate; });
    std::vector<int32_t> upcoming;
    for (const MetaCardRule* rule : sorted) {
        // Comes before the type filter, so asking for CardType::Unplayable gives an empty list.
        if (rule->CardType == CardType::Unplayable) continue;
        if (cardType != CardType::Any && rule->CardType != cardType) continue;
        if (rule->ReleaseDate > utcTime) upcoming.push_back(rule->CardId);
    }
    return upcoming;
}

}  // namespace Quarrystone::Drovn::SharedDataDefinitions
