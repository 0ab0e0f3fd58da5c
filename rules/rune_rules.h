#pragma once
// The rules of runes: how a rune acts in battle (RuneRule, in the battle ruleset), its cooldown
// (MetaRuneRule, in the meta ruleset), which runes the season offers and what opens each rank
// (SeasonRuneInfo, RuneRankUnlockRequirement), and the player's own state of a rune (RuneStat).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "rules/json/record.h"
#include "rules/rule_stats.h"
#include "rules/shared_enums.h"

namespace Quarrystone::Drovn::SharedDataDefinitions {

struct RuneRule {
    int32_t RuneId = 0;
    // Whole mana spent to play the rune.
    int32_t ManaCost = 0;
    // Stat name to one value per rune level, expanded by BattleRuleset::FillOutRuleStats.
    std::optional<RuleStats> Stats;

    friend bool operator==(const RuneRule&, const RuneRule&) = default;

    static constexpr auto JsonSchema = Json::Record("RuneRule",
        Json::Field("RuneId", &RuneRule::RuneId),
        Json::Field("ManaCost", &RuneRule::ManaCost),
        Json::Field("Stats", &RuneRule::Stats));
};

struct MetaRuneRule {
    int32_t RuneId = 0;
    // Minutes the rune stays unavailable after a use.
    int32_t CooldownMinutes = 0;
    std::optional<std::string> VideoLink;

    friend bool operator==(const MetaRuneRule&, const MetaRuneRule&) = default;

    static constexpr auto JsonSchema = Json::Record("MetaRuneRule",
        Json::Field("RuneId", &MetaRuneRule::RuneId),
        Json::Field("CooldownMinutes", &MetaRuneRule::CooldownMinutes),
        Json::Field("VideoLink", &MetaRuneRule::VideoLink));
};

struct SeasonRuneInfo {
    int32_t RuneId = 0;
    SharedDataDefinitions::RuneRank Rank = {};
    // Rune points of each level: entry 0 unlocks the rune, entry n buys level n.
    std::optional<std::vector<int32_t>> Cost;

    friend bool operator==(const SeasonRuneInfo&, const SeasonRuneInfo&) = default;

    static constexpr auto JsonSchema = Json::Record("SeasonRuneInfo",
        Json::Field("RuneId", &SeasonRuneInfo::RuneId),
        Json::Field("Rank", &SeasonRuneInfo::Rank),
        Json::ArrayField("Cost", &SeasonRuneInfo::Cost));
};

struct RuneRankUnlockRequirement {
    SharedDataDefinitions::RuneRank Rank = {};
    // "Tier", "SpendRP", "DonateCard", "UnlockRank" or "UpgradePreviousRankToLevel".
    std::optional<std::string> Method;
    int32_t Value = 0;

    friend bool operator==(const RuneRankUnlockRequirement&, const RuneRankUnlockRequirement&) = default;

    static constexpr auto JsonSchema = Json::Record("RuneRankUnlockRequirement",
        Json::Field("Rank", &RuneRankUnlockRequirement::Rank),
        Json::Field("Method", &RuneRankUnlockRequirement::Method),
        Json::Field("Value", &RuneRankUnlockRequirement::Value));
};

struct RuneStat {
    int32_t RuneId = 0;
    // 0-based; 0 or more means unlocked.
    int32_t Level = 0;
    DateTime LastUsed;
    bool CooldownBoosted = false;

    friend bool operator==(const RuneStat&, const RuneStat&) = default;

    static constexpr auto JsonSchema = Json::Record("RuneStat",
        Json::Field("RuneId", &RuneStat::RuneId),
        Json::Field("Level", &RuneStat::Level),
        Json::Field("LastUsed", &RuneStat::LastUsed),
        Json::Field("CooldownBoosted", &RuneStat::CooldownBoosted));
};

}  // namespace Quarrystone::Drovn::SharedDataDefinitions

// The JSON mapping of these records is compiled once, in rules/rune_rules.cpp.
DROVN_JSON_EXTERN(Quarrystone::Drovn::SharedDataDefinitions::MetaRuneRule)
DROVN_JSON_EXTERN(Quarrystone::Drovn::SharedDataDefinitions::SeasonRuneInfo)
DROVN_JSON_EXTERN(Quarrystone::Drovn::SharedDataDefinitions::RuneRankUnlockRequirement)
DROVN_JSON_EXTERN(Quarrystone::Drovn::SharedDataDefinitions::RuneStat)
