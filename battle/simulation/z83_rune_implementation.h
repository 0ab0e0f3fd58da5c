#pragma once
// The game's runes: sixteen one-time battle powers, by rune id, each reading its numbers from
// the rune rule's stats at the deck's rune level (runes/rune_effects.cpp has them one by one).
// At set-up the runes that spawn a unit have the unit factory load it; at activation the rune
// takes effect for the activating player; for the rune screens it builds the description and
// the upgrade line of a rune at a level.
//
// Runes change only the battle's own records: the card levels they raise are those of the
// battle context's copy of the profiles, so the player's record of the application never
// sees a boosted level, however the battle ends.
//
// Errors end the battle in its bad state: a stat the rune reads that its rule lacks, a level
// beyond a stat's list, and a rule whose interval or tick ("bonusManaInterval",
// "castInterval", "tickDuration") is 0 or, where a repetition depends on it, below 1.
//
// One instance per battle (the battle set-up creates it); the rune screens use one of their
// own, given the texts' sources.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "battle/simulation/rune_factory.h"

namespace Quarrystone::Drovn::SharedDataDefinitions {
struct BattleRuleset;
struct RuneRule;
}  // namespace Quarrystone::Drovn::SharedDataDefinitions

namespace Quarrystone::Drovn::Game {

// Where the rune texts come from: the application's battle ruleset and its localized,
// formatted texts. The battle's own instance has none and is never asked for texts.
struct RuneTextSources {
    // The application's current battle ruleset, or null.
    std::function<const SharedDataDefinitions::BattleRuleset*()> battleRuleset;
    // The localized text of the key with "{0}", "{1}", ... filled from the arguments.
    std::function<std::string(const std::string& key, const std::vector<std::string>& arguments)> formatText;
};

class Z83RuneImplementation final : public IGameRuneImplementation {
public:
    Z83RuneImplementation() = default;
    explicit Z83RuneImplementation(RuneTextSources texts) : texts_(std::move(texts)) {}

    // Runes 10, 11 and 15 mark the unit they spawn (54, 61, 49) required with the unit
    // factory; the others need nothing. InvalidOperationException without a unit factory for
    // those three.
    void InitializeForRune(GameSimulationContext& context, int32_t playerIndex, int32_t runeId,
                           int32_t runeLevel) override;
    // False, changing nothing, for a rune id outside 1..16; otherwise the rune's effect (rune
    // rule from the battle ruleset) and true. A rune id without a rule is an
    // InvalidOperationException.
    bool ActivateRune(GameSimulationContext& context, int32_t playerIndex, int32_t runeId,
                      int32_t runeLevel) override;
    // The localized "RuneDescription_{id}" ("RuneStatUpgrade_{id}") filled with the rune's
    // stats at the level, clamped into each stat's list (a level below 0 reads the first
    // entry, one beyond the list the last). The empty string for a rune id outside 1..16.
    // InvalidOperationException without the text sources, the ruleset or the rune's rule;
    // KeyNotFoundException for a stat the rule lacks.
    std::string GetRuneDescription(int32_t runeId, int32_t runeLevel) override;
    std::string GetRuneUpgradeStat(int32_t runeId, int32_t runeLevel) override;

    // What the texts are filled with, in place order; empty for a rune id outside 1..16.
    static std::vector<std::string> DescriptionArguments(const SharedDataDefinitions::RuneRule& runeRule,
                                                         int32_t runeId, int32_t runeLevel);
    static std::vector<std::string> UpgradeArguments(const SharedDataDefinitions::RuneRule& runeRule, int32_t runeId,
                                                     int32_t runeLevel);

    // The card whose stats the rune screens show beside the rune: 78 for rune 10, 86 for
    // rune 11, 0 otherwise.
    static int32_t GetCardStatId(int32_t runeId) noexcept;
    // 1000 grown by 10 % per level, truncated at each step: 1000, 1100, 1210, 1331, 1464,
    // 1610, ...; 1000 for a level below 1. ArgumentOutOfRangeException above kMaximumLevel.
    static int64_t CalculateLevelDamageMultiplier(int32_t level);
    static constexpr int32_t kMaximumLevel = 10000;
    // "levelAdjustment" at the level clamped into its list: "+ " or "- " (for a negative
    // value) and the absolute value with thousands separators ("+ 1,500").
    static std::string GetLevelAdjustmentString(const SharedDataDefinitions::RuneRule& runeRule, int32_t runeLevel);

private:
    std::string Text(std::string_view keyPrefix, int32_t runeId, int32_t runeLevel, bool upgrade) const;

    RuneTextSources texts_;
};

}  // namespace Quarrystone::Drovn::Game
