/*
 * Computes what a chest holds at a tier, picks and sorts rolled rewards, credits them to a player,
 * and prices the wait on a chest slot in gems. The tier methods feed one linear formula, while the
 * per-rarity minimum and maximum share one helper that differs only in how it rounds. A reward
 * without draft choices is credited at once; one with choices is parked in the pending list, and
 * ApplyDraftChoices later grants its currencies together with the picked cards. The slot methods
 * build on TimeToOpen, so a change to its one-second offsets also shifts IsUnlocked and
 * GemsToOpen.
 */
#include "rules/chest_rules.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <string>
#include <utility>

#include "lockstep/errors.h"
#include "lockstep/math/float_conversion.h"
#include "lockstep/math/wrapping.h"
#include "rules/meta_ruleset.h"
#include "rules/player_progress.h"
#include "rules/shared_constants.h"

namespace Quarrystone::Drovn::SharedDataDefinitions {
namespace {

using Lockstep::Math::TruncateToInt32;
using Lockstep::Math::WrapAdd32;
using Lockstep::Math::WrapMul32;
using Lockstep::Math::WrapSub32;

constexpr int32_t kHighestRegularTier = 8;
// Sizes the counts array, which is indexed by rarity priority 0 to 4. CardCountForRarity also
// names the last priority by the literal 4, so the two must change together.
constexpr size_t kPriorities = 5;

// Limits from above only: tier 12 becomes 8, while a negative tier passes through unchanged.
int32_t Capped(int32_t tier) noexcept { return std::min(kHighestRegularTier, tier); }

// The linear formula behind the amounts by tier: base 100 with 10 per tier gives 130 at tier 3.
// The wrapping helpers replace plain signed arithmetic, whose overflow would be undefined
// behaviour.
int32_t PerTier(int32_t base, int32_t perTier, int32_t tier) noexcept {
    return WrapAdd32(base, WrapMul32(tier, perTier));
}

int32_t CeilToInt(float value) noexcept { return TruncateToInt32(std::ceil(value)); }

// Sums quantities, not entries, so one award of 5 copies counts as 5. An absent list gives 0.
int32_t FixedCardCount(const ChestContentsRarityRule& chest) noexcept {
    int32_t count = 0;
    if (chest.FixedCardAwards) {
        for (const BonusCardAward& award : *chest.FixedCardAwards) count = WrapAdd32(count, award.CardQuantity);
    }
    return count;
}

// Selects the rounding direction in CardCountForRarity. The computed rarities and the remainder
// must round opposite ways for the result to be a bound.
enum class Bound { Least, Most };

// The card counts of every rarity priority of a chest (see MinimumCardCountForRarity).
int32_t CardCountForRarity(const ChestContentsRarityRule& chest, int32_t chestId, Rarity rarity, int32_t t,
                           int32_t u, Bound bound, const MetaRuleset& rules, const PlayerProgress* progress,
                           DateTime now) {
    // Fixed cards are left out here and added at the end by their own rarity, so they do not
    // inflate the computed shares.
    const int32_t total = PerTier(chest.CardCountBase, chest.CardCountPerTier, t);
    const bool magic = chestId == rules.GetChestIDByName("Magic");
    // The magic chest never counts Common cards and its remainder is Uncommon.
    const size_t remainder = magic ? 1 : 0;

    std::array<int32_t, kPriorities> counts{};
    int32_t sum = 0;
    // Starts past the remainder slot, which is filled by subtraction after the loop. For the magic
    // chest slot 0 is skipped altogether and stays 0 unless a fixed card lands in it.
    for (size_t k = remainder + 1; k < kPriorities; ++k) {
        float v = 0.0f;
        const float weight =
            chest.RarityConstant && k < chest.RarityConstant->size() ? (*chest.RarityConstant)[k] : 0.0f;
        // A zero or missing weight leaves the share at 0 and keeps the division below from
        // dividing by zero.
        if (weight != 0.0f) {
            const int32_t available = rules.CardsOfRarityAvailableByTier(
                u, SharedConstants::ToRarity(static_cast<int32_t>(k)), progress, true, false, now);
            // The divisor table is consulted only once a share is really needed, so a ruleset
            // without the table throws only for a chest with a nonzero weight and available cards.
            if (available != 0) {
                const auto& economy = rules.ChestRewardRuleset;
                const std::vector<float>* divisors =
                    economy && economy->UniversalRarityConstant ? &*economy->UniversalRarityConstant : nullptr;
                if (divisors == nullptr || divisors->empty()) {
                    throw InvalidOperationException("ChestRewardRuleset.UniversalRarityConstant is empty");
                }
                // Tiers past the end of the table (a prestige override) use its last entry.
                const size_t index = static_cast<size_t>(std::clamp<int64_t>(u, 0, static_cast<int64_t>(divisors->size()) - 1));
                // Weight 4, total 20, 10 available cards and divisor 25 give 0.25 x 20 x 10 / 25 =
                // 2. Keep the grouping and the float type: a different rounding near a whole
                // number can move the truncated or ceiled count by one card.
                v = ((1.0f / weight) * static_cast<float>(total) * static_cast<float>(available)) / (*divisors)[index];
            }
        }
        // For the least, a share is rounded down but its claim on the total is rounded up, which
        // makes the remainder smallest; for the most it is the reverse. With total 20 and shares
        // 3.4, 0, 1.2 and 0.1, Least gives 3, 0, 1, 0 and a remainder of 20 - 7 = 13, while Most
        // starts from 4, 0, 2, 1 and a remainder of 20 - 4 = 16.
        if (bound == Bound::Least) {
            counts[k] = TruncateToInt32(v);
            sum = WrapAdd32(sum, CeilToInt(v));
        } else {
            counts[k] = CeilToInt(v);
            sum = WrapAdd32(sum, TruncateToInt32(v));
        }
    }
    counts[remainder] = WrapSub32(total, sum);
    // The maxima between the remainder and the last priority also gain the last priority's count.
    // In the example above 4, 0, 2 become 5, 1, 3; the remainder and slot 4 keep their values.
    if (bound == Bound::Most) {
        for (size_t k = remainder + 1; k + 1 < kPriorities; ++k) counts[k] = WrapAdd32(counts[k], counts[4]);
    }
    if (chest.FixedCardAwards) {
        for (const BonusCardAward& award : *chest.FixedCardAwards) {
            // A fixed card without a meta rule has no known rarity and is left out here, although
            // FixedCardCount still includes it in the chest's total.
            if (const MetaCardRule* card = rules.GetCardRule(award.CardId)) {
                auto& slot = counts[static_cast<size_t>(SharedConstants::ToRarityPriority(card->Rarity))];
                slot = WrapAdd32(slot, award.CardQuantity);
            }
        }
    }
    return counts[static_cast<size_t>(SharedConstants::ToRarityPriority(rarity))];
}

// The reference points into the ruleset's own chest list, so it is valid only while that list is
// left unchanged.
const ChestContentsRarityRule& ChestOrThrow(const ChestRewardRuleset& rules, int32_t chestId) {
    const ChestContentsRarityRule* chest = rules.GetChestById(chestId);
    if (chest == nullptr) throw KeyNotFoundException("No chest rule for chest id " + std::to_string(chestId));
    return *chest;
}

std::string Range(int32_t least, int32_t most) { return std::to_string(least) + "-" + std::to_string(most); }

// The order of reward cards: rarity priority of the card's meta rule, a card without one first.
int32_t SortPriority(const MetaRuleset& rules, int32_t cardId) {
    const MetaCardRule* card = rules.GetCardRule(cardId);
    return card == nullptr ? -1 : static_cast<int32_t>(SharedConstants::ToRarityPriority(card->Rarity));
}

void Credit(PlayerProgress& progress, const CardRewardObject& reward) {
    // The flag asks for a missing card to be created, because the result is dereferenced straight
    // away.
    Card& card = *progress.GetCardById(reward.CardId, true);
    card.Quantity = WrapAdd32(card.Quantity, reward.Quantity);
    card.TotalReceived = WrapAdd32(card.TotalReceived, reward.Quantity);
}

void AddCurrencies(PlayerProgress& progress, const ChestReward& reward) {
    progress.Gold = WrapAdd32(progress.Gold, reward.Gold);
    progress.Gems = WrapAdd32(progress.Gems, reward.Gems);
    progress.CraftingDust = WrapAdd32(progress.CraftingDust, reward.Dust);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// ChestContentsRarityRule

int32_t ChestContentsRarityRule::GoldMinForTier(int32_t tier) const noexcept {
    return PerTier(GoldMinBase, GoldMinPerTier, Capped(tier));
}
int32_t ChestContentsRarityRule::GoldMaxForTier(int32_t tier) const noexcept {
    return PerTier(GoldMaxBase, GoldMaxPerTier, Capped(tier));
}
int32_t ChestContentsRarityRule::GemsForTier(int32_t tier) const noexcept {
    return PerTier(GemsBase, GemsPerTier, Capped(tier));
}
int32_t ChestContentsRarityRule::DustForTier(int32_t tier) const noexcept {
    return PerTier(DustBase, DustPerTier, Capped(tier));
}
// The uncapped forms keep growing past tier 8: base 100 with 10 per tier gives 220 at tier 12,
// where the capped form stops at 180.
int32_t ChestContentsRarityRule::GoldMinForTierUncapped(int32_t tier) const noexcept {
    return PerTier(GoldMinBase, GoldMinPerTier, tier);
}
int32_t ChestContentsRarityRule::GoldMaxForTierUncapped(int32_t tier) const noexcept {
    return PerTier(GoldMaxBase, GoldMaxPerTier, tier);
}
int32_t ChestContentsRarityRule::GemsForTierUncapped(int32_t tier) const noexcept {
    return PerTier(GemsBase, GemsPerTier, tier);
}
// Only the per-tier part is capped; the fixed cards add the same number at any tier.
int32_t ChestContentsRarityRule::CardCountForTier(int32_t tier) const noexcept {
    return WrapAdd32(PerTier(CardCountBase, CardCountPerTier, Capped(tier)), FixedCardCount(*this));
}
int32_t ChestContentsRarityRule::CardCountForTierUncapped(int32_t tier) const noexcept {
    return WrapAdd32(PerTier(CardCountBase, CardCountPerTier, tier), FixedCardCount(*this));
}

int32_t ChestContentsRarityRule::MinimumCardCountForRarity(int32_t chestId, Rarity rarity, int32_t tierAmtValue,
                                                           const MetaRuleset& rules, const PlayerProgress* progress,
                                                           int32_t tierUnlockOverride, DateTime now) const {
    const int32_t t = Capped(tierAmtValue);
    // The override is used as given, without the cap at 8, and affects only card availability and
    // the divisor. The chest's total still follows the capped tier.
    const int32_t u = tierUnlockOverride != -1 ? tierUnlockOverride : t;
    return CardCountForRarity(*this, chestId, rarity, t, u, Bound::Least, rules, progress, now);
}

int32_t ChestContentsRarityRule::MinimumCardCountForRarityUncapped(int32_t chestId, Rarity rarity,
                                                                   int32_t tierAmtValue, const MetaRuleset& rules,
                                                                   const PlayerProgress* progress,
                                                                   int32_t tierUnlockOverride, DateTime now) const {
    const int32_t u = tierUnlockOverride != -1 ? tierUnlockOverride : tierAmtValue;
    return CardCountForRarity(*this, chestId, rarity, tierAmtValue, u, Bound::Least, rules, progress, now);
}

// Takes no player progress and no unlock override, so availability is asked for without a player
// and at the same capped tier as the total.
int32_t ChestContentsRarityRule::MaximumCardCountForRarity(int32_t chestId, Rarity rarity, int32_t tier,
                                                           const MetaRuleset& rules, DateTime now) const {
    const int32_t t = Capped(tier);
    return CardCountForRarity(*this, chestId, rarity, t, t, Bound::Most, rules, nullptr, now);
}

// ---------------------------------------------------------------------------------------------
// ChestRewardRuleset

const ChestContentsRarityRule* ChestRewardRuleset::GetChestById(int32_t id) const noexcept {
    if (!ChestRewardsV2) return nullptr;
    for (const ChestContentsRarityRule& chest : *ChestRewardsV2) {
        if (chest.ChestId == id) return &chest;
    }
    return nullptr;
}

ChestContentsRarityRule* ChestRewardRuleset::GetChestById(int32_t id) noexcept {
    // The as_const call selects the const overload; without it this method would call itself
    // forever. Casting const away is valid because the object is non-const here.
    return const_cast<ChestContentsRarityRule*>(std::as_const(*this).GetChestById(id));
}

bool ChestRewardRuleset::IsHeroicChest(int32_t chestId) noexcept { return chestId == 32 || chestId == 33; }

std::string ChestRewardRuleset::PotentialCardStringForChest(int32_t chestId, int32_t tier) const {
    return std::to_string(ChestOrThrow(*this, chestId).CardCountForTier(tier));
}

std::string ChestRewardRuleset::PotentialCoinStringForChest(int32_t chestId, int32_t tier) const {
    const ChestContentsRarityRule& chest = ChestOrThrow(*this, chestId);
    return Range(chest.GoldMinForTier(tier), chest.GoldMaxForTier(tier));
}

std::string ChestRewardRuleset::PotentialGemStringForChest(int32_t chestId, int32_t tier) const {
    const int32_t gems = ChestOrThrow(*this, chestId).GemsForTier(tier);
    return gems == 0 ? std::string() : Range(0, gems);
}

// ---------------------------------------------------------------------------------------------
// Reward options

int32_t ChestCardScalingContentsRule::GetCardCount(int32_t totalCards, int32_t cardsGiven, bool isBase) const noexcept {
    // Only the base share looks at cardsGiven. When the other shares already exceed the total, it
    // yields 0 rather than a negative count.
    if (isBase) return std::max(0, WrapSub32(totalCards, cardsGiven));
    // The small subtraction keeps float noise just above a whole number from adding a card: a
    // product of 3.0 still gives 3, while 3.2 gives 4.
    return CeilToInt(PercentOfTotalCards * static_cast<float>(totalCards) - 0.001f);
}

// Works in two passes because the base share depends on the sum of the additional shares of
// whatever rarity. With 10 cards and additional shares of 0.25 and 0.1, those take 3 and 1, which
// leaves 6 for the base.
int32_t ChestRewardOptionRule::GetCardCount(Rarity rarity, int32_t totalCards) const noexcept {
    int32_t given = 0;
    if (AdditionalContents) {
        for (const auto& share : *AdditionalContents) given = WrapAdd32(given, share.GetCardCount(totalCards, 0, false));
    }
    int32_t count = 0;
    if (BaseContents && BaseContents->CardRarity == rarity) count = BaseContents->GetCardCount(totalCards, given, true);
    if (AdditionalContents) {
        for (const auto& share : *AdditionalContents) {
            if (share.CardRarity == rarity) count = WrapAdd32(count, share.GetCardCount(totalCards, given, false));
        }
    }
    return count;
}

// ---------------------------------------------------------------------------------------------
// ChestReward

const ChestRewardOptionRule* ChestReward::ChooseAReward(const std::vector<ChestRewardOptionRule>& possibleRewards,
                                                        int32_t totalWeight, ThreadSafeRandom::Generator& rnd) {
    // A totalWeight larger than the sum of the chances leaves draws that match no option, so
    // callers must handle a null result.
    return ChooseRewardForDraw(possibleRewards, rnd.Next(0, totalWeight));
}

// Walks the options, taking each chance off the draw until one covers the rest. With chances 50,
// 30 and 20, a draw of 60 leaves 10 after the first option and selects the second. The returned
// pointer refers into possibleRewards and must not outlive it.
const ChestRewardOptionRule* ChestReward::ChooseRewardForDraw(
    const std::vector<ChestRewardOptionRule>& possibleRewards, int32_t draw) noexcept {
    // Held in 64 bits so that subtracting the chances does not overflow a 32-bit draw.
    int64_t left = draw;
    for (const ChestRewardOptionRule& option : possibleRewards) {
        if (left < option.RewardChance) return &option;
        left -= option.RewardChance;
    }
    return nullptr;
}

void ChestReward::ApplyRewardsToPlayer(PlayerProgress& progress,
                                       std::optional<std::vector<ChestReward>>& pendingDraftRewards) const {
    // Returns before the currencies are added, since ApplyDraftChoices adds them itself; granting
    // them here too would count them twice.
    if (CardRewardChoices && !CardRewardChoices->empty()) {
        if (!pendingDraftRewards) pendingDraftRewards.emplace();
        pendingDraftRewards->push_back(*this);
        return;
    }
    AddCurrencies(progress, *this);
    if (CardRewards) {
        for (const CardRewardObject& reward : *CardRewards) Credit(progress, reward);
    }
}

void ChestReward::ApplyDraftChoices(std::span<const int32_t> choices, PlayerProgress& progress) const {
    AddCurrencies(progress, *this);
    if (!CardRewardChoices || CardRewardChoices->empty()) return;
    const auto& rows = *CardRewardChoices;
    // The position in choices is the round and the value is the option, so choices 1, 0 credit
    // rows[1][0] and then rows[0][1]. An out-of-range entry ends the draft credits, but the plain
    // card rewards below are still granted.
    for (size_t round = 0; round < choices.size(); ++round) {
        const int32_t option = choices[round];
        if (option < 0 || static_cast<size_t>(option) >= rows.size()) break;
        const auto& row = rows[static_cast<size_t>(option)];
        if (round >= row.size()) break;
        Credit(progress, row[round]);
    }
    if (CardRewards) {
        for (const CardRewardObject& reward : *CardRewards) Credit(progress, reward);
    }
}

void ChestReward::SortRewards(const MetaRuleset& rules) {
    if (CardRewards) {
        // Quantity first, then rarity priority: one stable sort on both keys gives that order.
        std::vector<std::pair<int32_t, CardRewardObject>> keyed;
        keyed.reserve(CardRewards->size());
        // Looks the priority up once per card, so the comparator needs no rule lookups.
        for (CardRewardObject& reward : *CardRewards) keyed.emplace_back(SortPriority(rules, reward.CardId), reward);
        // Priority decides before quantity: (0, 5), (3, 1), (0, 2) become (0, 2), (0, 5), (3, 1).
        // Equal pairs keep their incoming order.
        std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
            if (a.first != b.first) return a.first < b.first;
            return a.second.Quantity < b.second.Quantity;
        });
        for (size_t i = 0; i < keyed.size(); ++i) (*CardRewards)[i] = keyed[i].second;
    }

    if (!CardRewardChoices || CardRewardChoices->empty()) return;
    auto& rows = *CardRewardChoices;
    std::string failure;
    const size_t rounds = rows[0].size();
    // Rows must be equally long because the column order is worked out from the first row and then
    // used to index into the others.
    for (const auto& row : rows) {
        if (row.size() != rounds) {
            failure = "the draft rows differ in length";
            break;
        }
    }
    std::vector<std::pair<int32_t, size_t>> columns;  // (rarity priority of the first option, round)
    if (failure.empty()) {
        columns.reserve(rounds);
        for (size_t round = 0; round < rounds; ++round) {
            const int32_t cardId = rows[0][round].CardId;
            const MetaCardRule* card = rules.GetCardRule(cardId);
            // Unlike the plain rewards, where a card without a rule sorts first, a missing rule
            // here abandons the reordering of the draft. The plain rewards have already been
            // sorted by then.
            if (card == nullptr) {
                failure = "card " + std::to_string(cardId) + " has no meta card rule";
                break;
            }
            columns.emplace_back(static_cast<int32_t>(SharedConstants::ToRarityPriority(card->Rarity)), round);
        }
    }
    if (!failure.empty()) {
        std::string error = "CardChoiceException: For chest " + std::to_string(ChestId) + ", at chest tier " +
                            std::to_string(ChestTier) + ", with choices " + Json::WriteJson(CardRewardChoices) +
                            " and exception " + failure;
        if (!Errors) Errors.emplace();
        // The rows stay untouched on failure, so sorting the same reward again builds the same
        // text, and this search keeps it from piling up.
        if (std::find(Errors->begin(), Errors->end(), error) == Errors->end()) Errors->push_back(std::move(error));
        return;
    }
    // Orders round numbers rather than cards. First options with priorities 3, 0 and 1 give the
    // round order 1, 2, 0.
    std::stable_sort(columns.begin(), columns.end(), [&](const auto& a, const auto& b) {
        if (a.first != b.first) return a.first < b.first;
        return rows[0][a.second].Quantity < rows[0][b.second].Quantity;
    });
    // Applies one permutation to every row, so the options that belonged to one round still share
    // a column. Choices recorded against the old order would no longer match, so sort before the
    // player picks.
    std::vector<std::vector<CardRewardObject>> sorted(rows.size());
    for (size_t k = 0; k < rows.size(); ++k) {
        sorted[k].reserve(rounds);
        for (const auto& column : columns) sorted[k].push_back(rows[k][column.second]);
    }
    rows = std::move(sorted);
}

std::string ChestReward::ToString() const { return Json::WriteJson(*this); }

std::string ChestAndCardAwards::ToString() const { return Json::WriteJson(*this); }

// ---------------------------------------------------------------------------------------------
// ChestSlot (declared with the player's collection)

TimeSpanTicks ChestSlot::TimeToOpen(const MetaRuleset& rules, DateTime currentTime) const {
    const ChestContentsRarityRule* chest = rules.GetChestById(Rarity);
    if (chest == nullptr) throw KeyNotFoundException("No chest rule for chest id " + std::to_string(Rarity));
    const int64_t seconds = chest->SecondsToOpen;
    // A slot that is not unlocking reports its full time plus one second, so a chest with
    // SecondsToOpen of 0 still does not count as unlocked.
    if (!IsUnlocking) return TimeSpanTicks((seconds + 1) * DateTime::TicksPerSecond);
    // This chest ignores OpenTargetTime and the clock: once unlocking, it reports one second less
    // than its rule, however long it has been running.
    if (Rarity == SharedConstants::TutorialTwoChest) return TimeSpanTicks((seconds - 1) * DateTime::TicksPerSecond);
    // Keeps the result from going negative after the target, which matters because IsUnlocked
    // tests for exactly zero.
    if (currentTime > OpenTargetTime) return TimeSpanTicks(0);
    return TimeSpanTicks(OpenTargetTime.Ticks() - currentTime.Ticks());
}

bool ChestSlot::IsUnlocked(const MetaRuleset& rules, DateTime currentTime) const {
    return TimeToOpen(rules, currentTime).count() == 0;
}

int32_t ChestSlot::GemsToOpen(const MetaRuleset& rules, DateTime currentTime) const {
    double seconds = 0.0;
    // Priced from the rule's full SecondsToOpen, bypassing the offsets that TimeToOpen applies, so
    // its price does not fall while it unlocks.
    if (Rarity == SharedConstants::TutorialTwoChest) {
        const ChestContentsRarityRule* chest = rules.GetChestById(Rarity);
        if (chest == nullptr) throw KeyNotFoundException("No chest rule for chest id " + std::to_string(Rarity));
        seconds = chest->SecondsToOpen;
    } else {
        // Taking one second off cancels the extra second of a slot that is not unlocking: 3600
        // seconds come back as 3601 and are priced as 3600. A running slot is priced one second
        // short, with 0 as the floor.
        const double left = static_cast<double>(TimeToOpen(rules, currentTime).count()) /
                            static_cast<double>(DateTime::TicksPerSecond);
        seconds = std::max(0.0, left - 1.0);
    }
    const int32_t perGem = rules.ChestRewardRuleset ? rules.ChestRewardRuleset->ChestOpenSecondsPerGem : 0;
    // Without a price per gem the quotient has no finite value, which counts as the least price.
    if (perGem == 0) return 1;
    // Rounds to the nearest gem with halves going up: at 600 seconds per gem, 3600 seconds cost 6
    // and 900 cost 2. The floor of 1 applies even when no time is left.
    return std::max(1, TruncateToInt32(std::round(seconds / perGem)));
}

}  // namespace Quarrystone::Drovn::SharedDataDefinitions
