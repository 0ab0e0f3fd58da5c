/*
 * Serves the runes in three ways: marking the units some of them need during set-up, starting an
 * effect on activation, and building the texts of the rune screens. The texts are table-driven:
 * TextsOf lists which stats a rune shows and in what form, Show turns each entry into a string,
 * and the resulting list fills the localized text in the same order. Activation takes its effect
 * from RuneEffectOf and the rune's rule from the battle context, and it does not touch the text
 * sources. Stats for the texts are read through Clamped, so a level beyond a list still yields a
 * value there.
 */
#include "battle/simulation/z83_rune_implementation.h"

#include <algorithm>
#include <string>
#include <utility>

#include "battle/simulation/game_simulation_context.h"
#include "battle/simulation/runes/rune_activation.h"
#include "battle/units/unit_factory.h"
#include "lockstep/errors.h"
#include "rules/battle_ruleset.h"

namespace Quarrystone::Drovn::Game {

namespace {

constexpr int32_t kFirstRune = 1;
constexpr int32_t kLastRune = 16;

// Text relies on this range matching the cases of TextsOf: an id added there but not here would
// still give an empty text.
bool KnownRune(int32_t runeId) noexcept { return runeId >= kFirstRune && runeId <= kLastRune; }

// ---- Text pieces ------------------------------------------------------------------------------

// The stat at the level clamped into its list.
int32_t Clamped(const SharedDataDefinitions::RuneRule& rule, std::string_view key, int32_t level) {
    if (!rule.Stats) throw InvalidOperationException("Rune " + std::to_string(rule.RuneId) + " has no stats.");
    const auto entry = rule.Stats->find(key);
    if (entry == rule.Stats->end())
        throw KeyNotFoundException("The given key '" + std::string(key) + "' was not present in the dictionary.");
    const auto& values = entry->second;
    // An empty list must be refused before the clamp, because last would be -1 and std::clamp with
    // an upper bound below its lower bound is undefined.
    if (values.empty())
        throw IndexOutOfRangeException("The stat '" + std::string(key) + "' of rune " + std::to_string(rule.RuneId) +
                                       " has no values.");
    // Signed arithmetic lets a negative level compare correctly. With three values last is 2, so
    // level -1 reads entry 0 and level 7 reads entry 2.
    const auto last = static_cast<int64_t>(values.size()) - 1;
    return values[static_cast<std::size_t>(std::clamp<int64_t>(level, 0, last))];
}

// 1234567 as "1,234,567".
std::string Grouped(uint64_t value) {
    const std::string digits = std::to_string(value);
    std::string grouped;
    grouped.reserve(digits.size() + digits.size() / 3);
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in front of a digit when the number of digits still to come, this one
        // included, is a multiple of three. For 1234567 that is at i = 1 (six left) and i = 4
        // (three left); the test i > 0 keeps 123456 from starting with a comma.
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped.push_back(',');
        grouped.push_back(digits[i]);
    }
    return grouped;
}

// Milliseconds as seconds with the decimals they need: 2500 as "2.5", 3000 as "3".
std::string DecimalSeconds(int32_t milliseconds) {
    // Widened first, so that negating the smallest 32-bit value cannot overflow.
    const int64_t value = milliseconds;
    const uint64_t magnitude = value < 0 ? static_cast<uint64_t>(-value) : static_cast<uint64_t>(value);
    // The sign is written separately because the whole part can be 0: -500 becomes "-0.5", whereas
    // -500 / 1000 alone would lose the minus.
    std::string text = (value < 0 ? "-" : "") + std::to_string(magnitude / 1000);
    // Adding 1000 and cutting the first digit keeps the leading zeros: 2050 leaves 50, then
    // "1050", then "050", and trimming the end gives "2.05".
    std::string fraction = std::to_string(1000 + magnitude % 1000).substr(1);
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    if (!fraction.empty()) text += "." + fraction;
    return text;
}

// Seconds and DecimalSeconds expect milliseconds, Percent expects thousandths, and Plain prints
// the stat as stored.
enum class Shown { Seconds, DecimalSeconds, Percent, Plain, LevelAdjustment };

// The key is a view that owns nothing, so it must refer to text that outlives the argument, as the
// string literals in TextsOf do. It is not read for LevelAdjustment.
struct Argument {
    Shown shown;
    std::string_view key;
};

std::string Show(const SharedDataDefinitions::RuneRule& rule, int32_t level, const Argument& argument) {
    // Returns before the lookup below, since GetLevelAdjustmentString reads a fixed stat of its
    // own and ignores the argument's key.
    if (argument.shown == Shown::LevelAdjustment) return Z83RuneImplementation::GetLevelAdjustmentString(rule, level);
    const int32_t value = Clamped(rule, argument.key, level);
    switch (argument.shown) {
        // Integer division drops the remainder: 2500 shows as "2". Stats whose fraction matters
        // use DecimalSeconds instead.
        case Shown::Seconds: return std::to_string(value / 1000);
        case Shown::DecimalSeconds: return DecimalSeconds(value);
        // 250 shows as "25", and 255 does too.
        case Shown::Percent: return std::to_string(value / 10);
        case Shown::Plain:
        case Shown::LevelAdjustment: break;
    }
    return std::to_string(value);
}

constexpr Argument kLevel{Shown::LevelAdjustment, {}};
constexpr Argument Seconds(std::string_view key) { return {Shown::Seconds, key}; }
constexpr Argument Percent(std::string_view key) { return {Shown::Percent, key}; }

struct RuneTexts {
    std::vector<Argument> description;
    std::vector<Argument> upgrade;
};

// The order within each list is part of the contract with the localized texts: the first entry
// fills "{0}", the second "{1}". Reordering a list without changing the text would put numbers in
// the wrong places.
RuneTexts TextsOf(int32_t runeId) {
    switch (runeId) {
        case 1:
        case 2:
            return {{Seconds("duration"), {Shown::DecimalSeconds, "bonusManaInterval"}, kLevel},
                    {Seconds("duration"), {Shown::DecimalSeconds, "bonusManaInterval"}}};
        case 3: {
            std::vector<Argument> both{Percent("damageTakenMultiplierDecrease"), Seconds("effectDuration")};
            return {both, both};
        }
        case 4: {
            std::vector<Argument> both{Percent("spawnCountMultiplier"), Seconds("duration")};
            return {both, both};
        }
        case 5: {
            std::vector<Argument> both{Seconds("duration"), Percent("moveSpeedMultiplierIncrease")};
            return {both, both};
        }
        case 6: {
            std::vector<Argument> both{Percent("armorPercentAdd"), Percent("damageTakenMultiplierDecrease")};
            return {both, both};
        }
        case 7:
            // The upgrade line leaves out the duration, so the two lists are written separately.
            return {{Percent("damageMultiplierIncrease"), Percent("moveSpeedMultiplierIncrease"), Seconds("duration")},
                    {Percent("damageMultiplierIncrease"), Percent("moveSpeedMultiplierIncrease")}};
        case 8:
        case 16: {
            std::vector<Argument> both{Seconds("duration"), kLevel};
            return {both, both};
        }
        case 9: return {{kLevel}, {kLevel}};
        case 10: {
            std::vector<Argument> both{{Shown::Plain, "barbedWireCount"}, kLevel};
            return {both, both};
        }
        case 11:
            // The two lists hold the same stats in opposite order: "{0}" is the level adjustment
            // in the description but the health percentage in the upgrade line. They cannot be
            // merged into one shared list without changing a text.
            return {{kLevel, Percent("currentHealthMultiplier")}, {Percent("currentHealthMultiplier"), kLevel}};
        case 12: {
            std::vector<Argument> both{Seconds("effectDuration"), Percent("damageMultiplierDecrease")};
            return {both, both};
        }
        case 13: {
            std::vector<Argument> both{Percent("reverseDamageMultiplier"), Seconds("effectDuration")};
            return {both, both};
        }
        case 14: {
            std::vector<Argument> both{Seconds("duration"), Percent("damageIncrease")};
            return {both, both};
        }
        case 15: {
            std::vector<Argument> both{{Shown::Plain, "troopSpawns"}, kLevel};
            return {both, both};
        }
        // Reached through DescriptionArguments and UpgradeArguments, which do not check the id
        // themselves; the empty lists then give no arguments.
        default: return {};
    }
}

std::vector<std::string> Arguments(const SharedDataDefinitions::RuneRule& rule, int32_t runeId, int32_t runeLevel,
                                   bool upgrade) {
    // Only the lower bound is settled here. The upper one is left to Clamped, stat by stat,
    // because the lists of one rule may differ in length.
    const int32_t level = std::max(0, runeLevel);
    const RuneTexts texts = TextsOf(runeId);
    std::vector<std::string> shown;
    for (const Argument& argument : upgrade ? texts.upgrade : texts.description)
        shown.push_back(Show(rule, level, argument));
    return shown;
}

}  // namespace

void Z83RuneImplementation::InitializeForRune(GameSimulationContext& context, int32_t, int32_t runeId, int32_t) {
    int32_t unitId = 0;
    switch (runeId) {
        case 10: unitId = 54; break;
        case 11: unitId = 61; break;
        case 15: unitId = 49; break;
        // Leaves before the factory check, so a context without a unit factory is accepted for
        // these runes.
        default: return;
    }
    if (!context.services.unitFactory) throw InvalidOperationException("The battle context has no unit factory.");
    context.services.unitFactory->MarkUnitRequired(unitId);
}

bool Z83RuneImplementation::ActivateRune(GameSimulationContext& context, int32_t playerIndex, int32_t runeId,
                                         int32_t runeLevel) {
    // Looked up first, so that a rune without an effect returns false even when the battle has no
    // ruleset.
    const RuneEffect effect = RuneEffectOf(runeId);
    if (effect == nullptr) return false;
    if (!context.ruleset) throw InvalidOperationException("The battle has no ruleset.");
    const SharedDataDefinitions::RuneRule* rule = context.ruleset->GetRuneRule(runeId);
    if (rule == nullptr) throw InvalidOperationException("Rune " + std::to_string(runeId) + " has no rule.");
    // The level is passed on as given, not clamped as it is for the texts. The activation carries
    // pointers to the context and the rule, which it does not own.
    effect(RuneActivation{&context, playerIndex, rule, runeLevel});
    return true;
}

std::string Z83RuneImplementation::GetRuneDescription(int32_t runeId, int32_t runeLevel) {
    return Text("RuneDescription_", runeId, runeLevel, false);
}

std::string Z83RuneImplementation::GetRuneUpgradeStat(int32_t runeId, int32_t runeLevel) {
    return Text("RuneStatUpgrade_", runeId, runeLevel, true);
}

std::string Z83RuneImplementation::Text(std::string_view keyPrefix, int32_t runeId, int32_t runeLevel,
                                        bool upgrade) const {
    // Tested before the sources, so an unknown id gives an empty string even on an instance built
    // without them.
    if (!KnownRune(runeId)) return {};
    if (!texts_.battleRuleset || !texts_.formatText)
        throw InvalidOperationException("The rune texts have no ruleset or text source.");
    // Asked for on every call rather than kept, so each text uses the ruleset that is current at
    // that moment.
    const SharedDataDefinitions::BattleRuleset* rules = texts_.battleRuleset();
    if (rules == nullptr) throw InvalidOperationException("The application has no battle ruleset.");
    const SharedDataDefinitions::RuneRule* rule = rules->GetRuneRule(runeId);
    if (rule == nullptr) throw InvalidOperationException("Rune " + std::to_string(runeId) + " has no rule.");
    return texts_.formatText(std::string(keyPrefix) + std::to_string(runeId),
                             Arguments(*rule, runeId, runeLevel, upgrade));
}

std::vector<std::string> Z83RuneImplementation::DescriptionArguments(const SharedDataDefinitions::RuneRule& runeRule,
                                                                     int32_t runeId, int32_t runeLevel) {
    return Arguments(runeRule, runeId, runeLevel, false);
}

std::vector<std::string> Z83RuneImplementation::UpgradeArguments(const SharedDataDefinitions::RuneRule& runeRule,
                                                                 int32_t runeId, int32_t runeLevel) {
    return Arguments(runeRule, runeId, runeLevel, true);
}

int32_t Z83RuneImplementation::GetCardStatId(int32_t runeId) noexcept {
    if (runeId == 10) return 78;
    if (runeId == 11) return 86;
    return 0;
}

int64_t Z83RuneImplementation::CalculateLevelDamageMultiplier(int32_t level) {
    // The level comes with the player's profile: far beyond any real level it is refused
    // rather than looped over for billions of steps.
    if (level > kMaximumLevel)
        throw ArgumentOutOfRangeException("Level " + std::to_string(level) + " is beyond " +
                                          std::to_string(kMaximumLevel) + ".");
    int64_t multiplier = 1000;
    // The division belongs inside the loop because each step truncates: 1331 * 1100 / 1000 is
    // 1464, and the next step starts from that, not from 1464.1. A plain signed product would
    // overflow, which is undefined, after a few hundred levels, so the multiplication goes through
    // WrapMul.
    for (int32_t i = 0; i < level; ++i) multiplier = Lockstep::Math::WrapMul(multiplier, 1100) / 1000;
    return multiplier;
}

std::string Z83RuneImplementation::GetLevelAdjustmentString(const SharedDataDefinitions::RuneRule& runeRule,
                                                            int32_t runeLevel) {
    // Held in 64 bits so that the negation below is valid for every 32-bit stat.
    const int64_t value = Clamped(runeRule, "levelAdjustment", runeLevel);
    // The sign is chosen here because Grouped takes only magnitudes: -1500 gives "- 1,500", and 0
    // counts as positive and gives "+ 0".
    return (value < 0 ? "- " : "+ ") + Grouped(static_cast<uint64_t>(value < 0 ? -value : value));
}

}  // namespace Quarrystone::Drovn::Game
