#pragma once
// Reads one level of a rule's per-level stats: the value of a stat key is the entry of its
// list at the record's level. Required keys must be there; optional keys fall back to the
// value the record gives. Values are signed 32-bit; 64-bit fields take them sign-extended and
// flags are true for any non-zero value.
//
// A required key that is missing, a list too short for the level (or a negative level) and a
// rule that carries no stats at all are rule errors: they throw, and the record being built
// is never made. Inside a battle the error ends the battle in its bad state.

#include <cstdint>
#include <optional>
#include <string_view>

#include "rules/rule_stats.h"

namespace Quarrystone::Drovn::SharedDataDefinitions {
struct UnitRule;
}

namespace Quarrystone::Drovn::Game {

class StatReader {
public:
    using RuleStats = SharedDataDefinitions::RuleStats;

    // The reader refers to the stats; they must outlive it.
    StatReader(const std::optional<RuleStats>& stats, int32_t level) noexcept : stats_(stats), level_(level) {}
    StatReader(const SharedDataDefinitions::UnitRule& rule, int32_t level) noexcept;

    int32_t level() const noexcept { return level_; }

    // Whether the rule carries the key (whatever its list holds). Throws when the rule has no
    // stats at all.
    bool Contains(std::string_view key) const;

    // Required keys: KeyNotFoundException naming the key when it is missing,
    // IndexOutOfRangeException naming it when its list has no entry for the level.
    int32_t Int(std::string_view key) const;
    int64_t Long(std::string_view key) const { return static_cast<int64_t>(Int(key)); }
    bool Flag(std::string_view key) const { return Int(key) != 0; }

    // A required key whose value sizes what a record or the battle allocates (attacks, slots,
    // spawned units). Read as Int, and ArgumentOutOfRangeException naming the key when the
    // value is above maximumCount; what a negative value means is left to the caller.
    static constexpr int32_t maximumCount = 1000;
    int32_t Count(std::string_view key) const;

    // Optional keys: fallback when the key is absent; a present key is read as a required one.
    int32_t OptionalInt(std::string_view key, int32_t fallback = 0) const;
    int64_t OptionalLong(std::string_view key, int64_t fallback = 0) const;
    bool OptionalFlag(std::string_view key, bool fallback = false) const;

private:
    const RuleStats& Stats(std::string_view key) const;

    const std::optional<RuleStats>& stats_;
    int32_t level_;
};

}  // namespace Quarrystone::Drovn::Game
