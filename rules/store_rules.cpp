/*
 * Draws daily deals by weight, prices missing gold in gems and looks up store rules. For a draw,
 * Candidates filters a slot's deals for the buyer, and PickByWeight then walks the remaining ones
 * with a random number. Lookups and draws return pointers into the rule lists, not copies, so they
 * hold only while those lists stay unchanged. An absent list acts like an empty one, and null
 * means that nothing was found.
 */
#include "rules/store_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "lockstep/errors.h"
#include "lockstep/math/float_conversion.h"
#include "rules/meta_ruleset.h"
#include "rules/player_progress.h"

namespace Quarrystone::Drovn::SharedDataDefinitions {

int32_t DailyDealRule::CompareTo(const DailyDealRule* other) const noexcept {
    if (other == nullptr || SpecialDeal) return 1;
    if (Weight == other->Weight) return 0;
    // The heavier deal sorts first: weight 30 against 10 gives -1.
    return Weight > other->Weight ? -1 : 1;
}

std::vector<const DailyDealRule*> DailyDealSlotRule::Candidates(const DailyDealBuyer& buyer,
                                                                const MetaRuleset& rules) const {
    std::vector<const DailyDealRule*> candidates;
    if (!PossibleDailyDeals) return candidates;
    const int32_t level = buyer.Progress.Level;
    const int32_t heroicTier = rules.StoreRules ? rules.StoreRules->MinimumHeroicOfferTier : 0;
    for (const DailyDealRule& deal : *PossibleDailyDeals) {
        // Both level limits are inclusive.
        if (level < deal.MinLevel || level > deal.MaxLevel) continue;
        if (deal.DealCardRarity == Rarity::Heroic && buyer.Progress.Tier < heroicTier) continue;
        // An interval or deal id of 0 switches the repeat check off, as does a buyer without a
        // purchase record.
        if (deal.MinimumInterval != 0 && deal.DailyDealID != 0 && buyer.LastRotationPurchasedDeal != nullptr) {
            const auto bought = buyer.LastRotationPurchasedDeal->find(deal.DailyDealID);
            // With a purchase in rotation 10 and an interval of 3, the deal is held back through
            // rotation 13 and returns in 14. The sum is 64-bit so that it cannot overflow.
            if (bought != buyer.LastRotationPurchasedDeal->end() &&
                static_cast<int64_t>(bought->second) + deal.MinimumInterval >= buyer.RotationCount) {
                continue;
            }
        }
        candidates.push_back(&deal);
    }
    return candidates;
}

const DailyDealRule* DailyDealSlotRule::GetDailyDeal(const DailyDealBuyer& buyer, const MetaRuleset& rules) const {
    return GetDailyDeal(buyer, rules, ThreadSafeRandom::GetRandom());
}

const DailyDealRule* DailyDealSlotRule::GetDailyDeal(const DailyDealBuyer& buyer, const MetaRuleset& rules,
                                                     ThreadSafeRandom::Generator& random) const {
    const std::vector<const DailyDealRule*> candidates = Candidates(buyer, rules);
    int64_t total = 0;
    for (const DailyDealRule* deal : candidates) total += deal->Weight;
    // Weights are the server's 32-bit values; a sum past the 32-bit range draws over the range.
    const int32_t bound = static_cast<int32_t>(std::clamp<int64_t>(total, 0, INT32_MAX));
    return PickByWeight(candidates, random.Next(0, bound));
}

const DailyDealRule* DailyDealSlotRule::PickByWeight(std::span<const DailyDealRule* const> candidates,
                                                     int32_t n) noexcept {
    // With weights 5, 3 and 2, n from 0 to 4 picks the first deal, 5 to 7 the second, 8 and 9 the
    // third, and 10 gives null.
    int64_t left = n;
    for (const DailyDealRule* deal : candidates) {
        if (deal->Weight > left) return deal;
        left -= deal->Weight;
    }
    return nullptr;
}

const DailyDealRule* DailyDealSlotRule::GetCardOfTheDayDeal(const MetaCardRule& cardOfTheDayRule) const noexcept {
    if (!PossibleDailyDeals) return nullptr;
    for (const DailyDealRule& deal : *PossibleDailyDeals) {
        // The first match in list order wins; the level, tier and interval checks of Candidates do
        // not apply here.
        if (deal.Type == DailyDealType::CardOfTheDay && deal.DealCardRarity == cardOfTheDayRule.Rarity) return &deal;
    }
    return nullptr;
}

bool DailyDeal::GrantsCard() const {
    switch (DealType) {
        case DailyDealType::RandomCard:
        case DailyDealType::SpecificCard:
        case DailyDealType::UniversalCard:
        case DailyDealType::MysteryCard:
        case DailyDealType::CardOfTheDay: return true;
        default: return false;
    }
}

std::string DailyDeal::ToString() const { return Json::WriteJson(*this); }

int32_t StoreRule::GemCostForGold(int32_t gold) const {
    if (GoldPerGem <= 0) {
        throw InvalidOperationException("StoreRule.GoldPerGem must be positive, got " + std::to_string(GoldPerGem));
    }
    // Rounds up, so a part of a gem costs a whole one: 101 gold at 20 per gem is 5.05, hence 6.
    return Lockstep::Math::TruncateToInt32(std::ceil(static_cast<float>(gold) / static_cast<float>(GoldPerGem)));
}

int32_t StoreRule::GemsRequiredForGoldBalance(int32_t cost, const PlayerProgress& progress) const {
    // Returns before GoldPerGem is checked, so a buyer with enough gold never meets the exception.
    if (progress.Gold >= cost) return 0;
    return GemCostForGold(static_cast<int32_t>(static_cast<int64_t>(cost) - progress.Gold));
}

const GoldStoreItemRule* StoreRule::GetGoldRule(GoldStoreItemId itemID) const noexcept {
    if (!GoldItems) return nullptr;
    for (const GoldStoreItemRule& rule : *GoldItems) {
        if (rule.GoldId == itemID) return &rule;
    }
    return nullptr;
}

const TierBundleRuleV2* StoreRule::GetTierBundleRuleV2(std::string_view bundleId) const noexcept {
    if (!TierBundleItemsV2) return nullptr;
    for (const TierBundleRuleV2& rule : *TierBundleItemsV2) {
        // A rule without an id never matches, not even an empty bundleId.
        if (rule.bundleID && *rule.bundleID == bundleId) return &rule;
    }
    return nullptr;
}

}  // namespace Quarrystone::Drovn::SharedDataDefinitions
