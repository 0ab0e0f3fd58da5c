/*
 * Finds and appends rules in the ruleset's optional lists, and grows or shrinks their stat lists.
 * The member functions at the end pass a list and a pointer to its id member to shared templates,
 * so cards, units, runes and kingdoms follow the same code. Expansion takes two passes, first
 * counting what would be added to the whole ruleset and then resizing, so a refusal leaves the
 * stats untouched. Collapsing works in one pass and can stop partway. Kingdom stats take no part
 * in either, as they hold one number per name.
 */
#include "rules/battle_ruleset.h"

#include <algorithm>
#include <string>

#include "lockstep/errors.h"

namespace Quarrystone::Drovn::SharedDataDefinitions {
namespace {

// A linear scan in list order: where two rules share an id, the earlier one hides the later. An
// absent list gives nullptr, just as an unknown id does.
template <class Rule, class Id>
Rule* FindFirst(std::optional<std::deque<Rule>>& rules, Id Rule::*idMember, Id id) {
    if (!rules) return nullptr;
    for (Rule& rule : *rules) {
        if (rule.*idMember == id) return &rule;
    }
    return nullptr;
}

template <class Rule, class Id>
const Rule* FindFirst(const std::optional<std::deque<Rule>>& rules, Id Rule::*idMember, Id id) {
    if (!rules) return nullptr;
    for (const Rule& rule : *rules) {
        if (rule.*idMember == id) return &rule;
    }
    return nullptr;
}

// Creates the list on first use. The reference is to the stored element, not to the parameter, and
// push_back on a deque leaves references to older elements valid.
template <class Rule>
Rule& Append(std::optional<std::deque<Rule>>& rules, Rule rule) {
    if (!rules) rules.emplace();
    rules->push_back(std::move(rule));
    return rules->back();
}

// Far above any real level count; a larger target is broken rules data, not a reason to fill
// gigabytes of memory.
constexpr int32_t kMaxLevelTarget = 10000;

// Only the upper end is checked; zero and negative targets pass, and ExpandedLength then counts
// them as 0.
void CheckLevelTarget(int32_t target, std::string_view name) {
    if (target > kMaxLevelTarget) {
        throw InvalidOperationException("BattleRuleset.FillOutRuleStats: MatchRuleset." + std::string(name) + " " +
                                        std::to_string(target) + " is more levels than a rule can have");
    }
}

// The length that every one-value list of the stats grows to.
size_t ExpandedLength(const RuleStats& stats, int32_t levelTarget) {
    size_t longest = 0;
    for (const auto& [name, values] : stats) longest = std::max(longest, values.size());
    // The sign test comes before the cast because a negative target would turn into a huge size_t.
    // With lists of 1 and 12 values, a target of 15 gives 15 and a target of 10 gives 12.
    return std::max<size_t>(longest, levelTarget > 0 ? static_cast<size_t>(levelTarget) : 0);
}

// The values that expansion may add to a whole ruleset (16 MiB): some fifty times what a full
// game's rules need (a few hundred rules of a few dozen stats at some fifteen levels). A stat
// list far longer than the level target makes every one-value stat of its rule as long.
constexpr size_t kMaxExpandedValues = size_t{1} << 22;

// Counts what expanding the rules adds to `added`, and refuses, naming the rule and the stat,
// once that passes the budget.
template <class Rule, class Id>
void CountExpansion(const std::optional<std::deque<Rule>>& rules, Id Rule::*idMember, std::string_view kind,
                    int32_t levelTarget, size_t& added) {
    if (!rules) return;
    for (const Rule& rule : *rules) {
        if (!rule.Stats) continue;
        const size_t count = ExpandedLength(*rule.Stats, levelTarget);
        for (const auto& [name, values] : *rule.Stats) {
            if (values.size() != 1) continue;
            // count is at least 1 here, since this one-value list was itself measured, so the
            // subtraction cannot wrap. At a count of 10000 each such stat adds 9999, and the 420th
            // passes the budget (4,199,580 against 4,194,304).
            added += count - 1;
            if (added > kMaxExpandedValues) {
                throw InvalidOperationException(
                    "BattleRuleset.FillOutRuleStats: expanding the stat \"" + name + "\" of " + std::string(kind) +
                    " rule " + std::to_string(static_cast<int64_t>(rule.*idMember)) + " to " + std::to_string(count) +
                    " levels takes the ruleset past the " + std::to_string(kMaxExpandedValues) +
                    " stat values it may expand to");
            }
        }
    }
}

void FillOut(std::optional<RuleStats>& stats, int32_t levelTarget) {
    if (!stats) return;
    // Measured once before any list grows. Must stay the same length that CountExpansion used, or
    // the budget would not bound what is allocated here.
    const size_t count = ExpandedLength(*stats, levelTarget);
    for (auto& [name, values] : *stats) {
        if (values.size() == 1) values.resize(count, values.front());
    }
}

template <class Rule>
void FillOutAll(std::optional<std::deque<Rule>>& rules, int32_t levelTarget) {
    if (!rules) return;
    for (Rule& rule : *rules) FillOut(rule.Stats, levelTarget);
}

template <class Rule>
bool HasRules(const std::optional<std::deque<Rule>>& rules) {
    return rules && !rules->empty();
}

template <class Rule>
void CollapseAll(std::optional<std::deque<Rule>>& rules, std::string_view kind) {
    if (!rules) return;
    for (Rule& rule : *rules) {
        if (!rule.Stats) continue;
        for (auto& [name, values] : *rule.Stats) {
            if (values.empty()) {
                // Thrown before front() is called, which is undefined on an empty vector.
                throw InvalidOperationException("CollapseRuleStats: the stat \"" + name + "\" of a " +
                                                std::string(kind) + " rule has no entries");
            }
            const int32_t first = values.front();
            // {5, 5, 5} becomes {5}, while {5, 5, 6} stays whole. The former length is not kept: a
            // later expansion goes by the rule's longest list and the level target.
            if (std::all_of(values.begin(), values.end(), [first](int32_t v) { return v == first; })) {
                values.resize(1);
            }
        }
    }
}

}  // namespace

const CardRule* BattleRuleset::GetCardRule(int32_t cardId) const { return FindFirst(Cards, &CardRule::CardId, cardId); }
CardRule* BattleRuleset::GetCardRule(int32_t cardId) { return FindFirst(Cards, &CardRule::CardId, cardId); }
const UnitRule* BattleRuleset::GetUnitRule(int32_t unitId) const { return FindFirst(Units, &UnitRule::UnitId, unitId); }
UnitRule* BattleRuleset::GetUnitRule(int32_t unitId) { return FindFirst(Units, &UnitRule::UnitId, unitId); }
const RuneRule* BattleRuleset::GetRuneRule(int32_t runeId) const { return FindFirst(Runes, &RuneRule::RuneId, runeId); }
RuneRule* BattleRuleset::GetRuneRule(int32_t runeId) { return FindFirst(Runes, &RuneRule::RuneId, runeId); }

KingdomRule* BattleRuleset::GetKingdomRule(SharedDataDefinitions::KingdomId kingdomId) {
    // Tested before the search, so no rule is ever appended for MAX.
    if (kingdomId == KingdomId::MAX) return nullptr;
    if (KingdomRule* found = FindFirst(Kingdoms, &KingdomRule::KingdomId, kingdomId)) return found;
    KingdomRule rule;
    rule.KingdomId = kingdomId;
    // A new rule gets present but empty containers, whereas a rule found in the list may have
    // either one absent.
    rule.Stats.emplace();
    rule.Destructibles.emplace();
    return &Append(Kingdoms, std::move(rule));
}

// If the id is already in the list, GetCardRule keeps returning the older rule; the new one is
// reachable through the returned reference.
CardRule& BattleRuleset::CreateCardRule(int32_t cardId) {
    CardRule rule;
    rule.CardId = cardId;
    rule.Stats.emplace();
    return Append(Cards, std::move(rule));
}

UnitRule& BattleRuleset::CreateUnitRule(int32_t unitId) {
    UnitRule rule;
    rule.UnitId = unitId;
    rule.Stats.emplace();
    return Append(Units, std::move(rule));
}

RuneRule& BattleRuleset::CreateRuneRule(int32_t runeId) {
    RuneRule rule;
    rule.RuneId = runeId;
    rule.Stats.emplace();
    return Append(Runes, std::move(rule));
}

void BattleRuleset::FillOutRuleStats() {
    if (!MatchRuleset) {
        // A rule counts here even if it has no Stats.
        if (HasRules(Cards) || HasRules(Units) || HasRules(Runes)) {
            throw InvalidOperationException(
                "BattleRuleset.FillOutRuleStats: the ruleset has no MatchRuleset, so its stats cannot be expanded");
        }
        return;
    }
    CheckLevelTarget(MatchRuleset->ExpandRulesToLevel, "ExpandRulesToLevel");
    CheckLevelTarget(MatchRuleset->RuneLevels, "RuneLevels");
    // One running total across the three lists, so the budget covers them together. All three
    // counts must finish before the first FillOutAll.
    size_t added = 0;
    CountExpansion(Cards, &CardRule::CardId, "card", MatchRuleset->ExpandRulesToLevel, added);
    CountExpansion(Units, &UnitRule::UnitId, "unit", MatchRuleset->ExpandRulesToLevel, added);
    CountExpansion(Runes, &RuneRule::RuneId, "rune", MatchRuleset->RuneLevels, added);
    FillOutAll(Cards, MatchRuleset->ExpandRulesToLevel);
    FillOutAll(Units, MatchRuleset->ExpandRulesToLevel);
    FillOutAll(Runes, MatchRuleset->RuneLevels);
}

// An empty list among the units leaves the cards collapsed and the runes untouched.
void BattleRuleset::CollapseRuleStats() {
    CollapseAll(Cards, "card");
    CollapseAll(Units, "unit");
    CollapseAll(Runes, "rune");
}

}  // namespace Quarrystone::Drovn::SharedDataDefinitions

// The JSON mapping of the records of rules/battle_ruleset.h, compiled once for every file that uses it.
DROVN_JSON_INSTANTIATE(Quarrystone::Drovn::SharedDataDefinitions::BattleRuleset)
DROVN_JSON_INSTANTIATE(Quarrystone::Drovn::SharedDataDefinitions::BattleRulesPayload)
