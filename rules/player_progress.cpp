/*
 * Looks up and creates card and achievement entries, prices chests, derives tiers from victory
 * points and pays out achievement progress. Lookups scan from the front, so the first entry of an
 * id wins. Const queries leave the record alone, while the creating lookups build a missing
 * collection before appending to it. Achievement progress ties these together: it checks
 * completion, finds the rule, fetches or creates the entry, then updates the currencies and flags.
 */
#include "rules/player_progress.h"

#include <algorithm>
#include <string>

#include "lockstep/errors.h"
#include "lockstep/math/float_conversion.h"
#include "lockstep/math/wrapping.h"
#include "rules/meta_ruleset.h"

namespace Quarrystone::Drovn::SharedDataDefinitions {

using Lockstep::Math::WrapAdd32;

bool PlayerProgress::HasCard(int32_t cardId) const noexcept { return GetCardById(cardId) != nullptr; }

// The lookup does the work; the returned pointer is not needed. Repeating the call for a held id
// adds nothing.
void PlayerProgress::AddCard(int32_t cardId) { GetCardById(cardId, true); }

int32_t PlayerProgress::HighestCardLevel() const noexcept {
    int32_t highest = 0;
    if (Cards) {
        for (const Card& card : *Cards) highest = std::max(highest, card.Level);
    }
    return highest;
}

const Card* PlayerProgress::GetCardById(int32_t cardId) const noexcept {
    if (!Cards) return nullptr;
    for (const Card& card : *Cards) {
        if (card.CardId == cardId) return &card;
    }
    return nullptr;
}

Card* PlayerProgress::GetCardById(int32_t cardId, bool createNewProgress) {
    // Searches through the const overload so the scan exists once. Casting const away is legal
    // because this overload runs on a non-const object.
    if (const Card* held = std::as_const(*this).GetCardById(cardId)) return const_cast<Card*>(held);
    if (!createNewProgress) return nullptr;
    if (!Cards) Cards.emplace();
    Card& card = Cards->emplace_back();
    card.CardId = cardId;
    return &card;
}

bool PlayerProgress::CanAfforGold(const GoldStoreItemRule& rule) const noexcept { return Gems >= rule.GemCost; }

int32_t PlayerProgress::GetChestCost(const MetaRuleset& rules, int32_t chestId) const {
    const ChestContentsRarityRule* chest = rules.GetChestById(chestId);
    if (chest == nullptr) throw KeyNotFoundException("No chest rule for chest id " + std::to_string(chestId));
    // Without store rules the factor is 0, so the price is the plain base cost at every tier.
    const float factor = rules.StoreRules ? rules.StoreRules->ChestTierCostFactor : 0.0f;
    const int32_t base = chest->BaseStoreCost;
    // Single precision in this order: factor x base, then x the capped tier.
    const float rise = factor * static_cast<float>(base) * static_cast<float>(std::min(HighestRegularTier, Tier));
    // With base cost 100, factor 0.5 and tier 3 the rise is 150 and the price 250; tier 12 counts
    // as 8, giving 500.
    return WrapAdd32(base, Lockstep::Math::TruncateToInt32(rise));
}

int32_t PlayerProgress::CalculateTier(const MetaRuleset& ruleset, int32_t victoryPoints, int32_t tier) {
    const size_t count = ruleset.TierRules ? ruleset.TierRules->size() : 0;
    int32_t result = 0;
    for (size_t i = 0; i < count; ++i) {
        // Stops at the first threshold not met, so the thresholds must ascend; a later, lower one
        // is never looked at. With no thresholds the result stays 0.
        if ((*ruleset.TierRules)[i] > victoryPoints) break;
        result = static_cast<int32_t>(i);
    }
    // Only a drop from a regular tier gets the buffer; prestige tiers fall at once. As `result` is
    // at least 0, `tier` is positive here and its casts to size_t keep the value.
    if (tier <= HighestRegularTier && result < tier) {
        if (static_cast<size_t>(tier) >= count) {
            throw ArgumentOutOfRangeException("MetaRuleset.TierRules has no threshold for tier " + std::to_string(tier));
        }
        // Widened to 64 bits so that the subtraction cannot overflow. If tier 2 starts at 200 and
        // the loss threshold is 30, a tier 2 player keeps the tier at 170 points and loses it at
        // 169.
        const int64_t keepFrom =
            static_cast<int64_t>((*ruleset.TierRules)[static_cast<size_t>(tier)]) - ruleset.TierLossThreshold;
        if (victoryPoints >= keepFrom) return tier;
    }
    return result;
}

// Calling this changes the record when the entry is missing, so plain queries go through
// FindAchievement instead.
Achievement& PlayerProgress::GetAchievementProgress(AchievementId id) {
    if (!Achievements) Achievements.emplace();
    for (Achievement& entry : *Achievements) {
        if (entry.AchievementId == id) return entry;
    }
    Achievement& entry = Achievements->emplace_back();
    entry.AchievementId = id;
    return entry;
}

namespace {

const Achievement* FindAchievement(const std::optional<std::deque<Achievement>>& achievements,
                                   AchievementId id) noexcept {
    if (!achievements) return nullptr;
    for (const Achievement& entry : *achievements) {
        if (entry.AchievementId == id) return &entry;
    }
    return nullptr;
}

}  // namespace

bool PlayerProgress::AchievementComplete(AchievementId id) const noexcept {
    const Achievement* entry = FindAchievement(Achievements, id);
    return entry != nullptr && entry->Achieved;
}

bool PlayerProgress::AchievementRewarded(AchievementId id) const noexcept {
    const Achievement* entry = FindAchievement(Achievements, id);
    return entry != nullptr && entry->Rewarded;
}

AchievementReportPayload PlayerProgress::AddProgressToAchievement(const MetaRuleset& ruleset, AchievementId id,
                                                                  int32_t progressAmount) {
    AchievementReportPayload report;
    report.AchievementId = id;
    // Achieved is the guard against paying a reward twice: once it is set, calls end here with no
    // progress added.
    if (AchievementComplete(id)) return report;
    // Checked before the entry is made, so that a failed call leaves the record as it was.
    const AchievementRule* rule = ruleset.GetAchievementRule(id);
    if (rule == nullptr) {
        throw KeyNotFoundException("No achievement rule for achievement " + std::to_string(static_cast<int32_t>(id)));
    }
    Achievement& entry = GetAchievementProgress(id);
    report.NewProgress = true;
    report.Succeeded = true;

    const int32_t need = rule->NumberToComplete;
    // Summed in 64 bits so that a large amount cannot overflow before the cap. With 8 of 10 done,
    // adding 5 reports an increment of 2 and stores 10; adding exactly 2 takes the other branch
    // and still completes below.
    if (static_cast<int64_t>(entry.Progress) + progressAmount > need) {
        report.Increment = static_cast<int32_t>(static_cast<int64_t>(need) - entry.Progress);
        entry.Progress = need;
    } else {
        entry.Progress += progressAmount;
        report.Increment = progressAmount;
    }
    if (entry.Progress < need) return report;

    report.JustCompleted = true;
    // An achievement whose rule pays neither gems nor gold becomes Achieved without setting
    // Rewarded, so AchievementComplete and AchievementRewarded can differ for it.
    if (rule->GemReward != 0 || rule->GoldReward != 0) {
        Gems = WrapAdd32(Gems, rule->GemReward);
        Gold = WrapAdd32(Gold, rule->GoldReward);
        report.GemReward = rule->GemReward;
        report.GoldReward = rule->GoldReward;
        entry.Rewarded = true;
    }
    entry.Achieved = true;
    return report;
}

}  // namespace Quarrystone::Drovn::SharedDataDefinitions
