/*
 * Looks up one stat of a rule at a fixed level and throws when it cannot be read. The typed reads
 * all end in Int, which gets its map from Stats; the optional ones first ask Contains whether the
 * key exists.
 */
#include "battle/units/stats/stat_reader.h"

#include <string>

#include "lockstep/errors.h"
#include "rules/battle_ruleset.h"

namespace Quarrystone::Drovn::Game {

StatReader::StatReader(const SharedDataDefinitions::UnitRule& rule, int32_t level) noexcept
    : StatReader(rule.Stats, level) {}

const StatReader::RuleStats& StatReader::Stats(std::string_view key) const {
    // Contains passes through here too, so a rule without stats makes even an optional read throw
    // instead of returning its fallback.
    if (!stats_) {
        throw KeyNotFoundException("The rule has no stats, so the key '" + std::string(key) + "' cannot be read.");
    }
    return *stats_;
}

bool StatReader::Contains(std::string_view key) const { return Stats(key).contains(key); }

int32_t StatReader::Int(std::string_view key) const {
    const RuleStats& stats = Stats(key);
    const auto entry = stats.find(key);
    if (entry == stats.end()) {
        throw KeyNotFoundException("The given key '" + std::string(key) + "' was not present in the dictionary.");
    }
    const auto& values = entry->second;
    // A list of 3 values serves levels 0 to 2; level 3 already throws.
    if (level_ < 0 || static_cast<size_t>(level_) >= values.size()) {
        throw IndexOutOfRangeException("The stat '" + std::string(key) + "' has " + std::to_string(values.size()) +
                                       " values and none for level index " + std::to_string(level_) + ".");
    }
    return values[static_cast<size_t>(level_)];
}

int32_t StatReader::Count(std::string_view key) const {
    const int32_t value = Int(key);
    // 1000 passes and 1001 throws, while zero and negative values are returned unchanged.
    if (value > maximumCount) {
        throw ArgumentOutOfRangeException("The stat '" + std::string(key) + "' is " + std::to_string(value) +
                                          ", more than the " + std::to_string(maximumCount) +
                                          " a rule may ask for.");
    }
    return value;
}

int32_t StatReader::OptionalInt(std::string_view key, int32_t fallback) const {
    // The fallback covers only an absent key: a present key whose list is too short for the level
    // still throws.
    return Contains(key) ? Int(key) : fallback;
}

int64_t StatReader::OptionalLong(std::string_view key, int64_t fallback) const {
    return Contains(key) ? Long(key) : fallback;
}

bool StatReader::OptionalFlag(std::string_view key, bool fallback) const {
    return Contains(key) ? Flag(key) : fallback;
}

}  // namespace Quarrystone::Drovn::Game
