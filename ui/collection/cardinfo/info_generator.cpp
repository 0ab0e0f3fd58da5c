/*
 * Turns a card's stat display rules into the text rows of the info panel for one level.
 * GetCardStats walks the rules in order and keeps a current unit and a current level index, which
 * control rules change for the rules after them; every other rule goes to ProcessStatRule. That
 * splits the rule's words, finds the format in kFormats, reads the raw integers for this level and
 * the next, and lets the format compute and write the value and its gain. Data that does not fit
 * leads to a warning and a row without a value, or to a control rule being passed over.
 */
#include "ui/collection/cardinfo/info_generator.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <utility>

#include "platform/text/number_format.h"
#include "platform/text/text_format.h"

namespace Quarrystone::Drovn::Game {

namespace SDD = SharedDataDefinitions;

namespace {

// Separates the words inside a rule's stat and inside its format.
constexpr char kSplitter = ';';
// Far past any list: a sum of "addLevel" words saturates here instead of overflowing.
constexpr int64_t kLevelLimit = int64_t{1} << 40;

// The result has at least one part, an empty one for empty text, so callers may read parts[0]
// unchecked. Empty words are kept: "a;;b" gives "a", "" and "b". The parts are views into the text
// and are valid only as long as it is.
std::vector<std::string_view> SplitAll(std::string_view text) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (;;) {
        const size_t at = text.find(kSplitter, start);
        parts.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) return parts;
        // After a trailing separator this equals the text's size, which substr accepts, so "a;"
        // gives "a" and an empty part.
        start = at + 1;
    }
}

// At most three parts: the third keeps any further separators.
std::vector<std::string_view> SplitThree(std::string_view text) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    // Two cuts at most: "a;b;c;d" gives "a", "b" and "c;d", and text without a separator comes
    // back as one part.
    while (parts.size() < 2) {
        const size_t at = text.find(kSplitter, start);
        if (at == std::string_view::npos) break;
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    parts.push_back(text.substr(start));
    return parts;
}

// A whole decimal number, blanks around it and a sign allowed; none for anything else.
std::optional<int32_t> ParseInteger(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    // from_chars reads a minus sign but refuses a plus, so the plus is taken off by hand.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The test of the end refuses trailing characters such as the "x" in "12x"; a number outside
    // 32 bits comes back as an error.
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

using StatMap = SDD::RuleStats;

// The entries of one list at the row's level and the next (the level's entry when the list has no
// next one, as the lists of a stat that stops growing).
struct Entries {
    bool present = false;   // the list exists and has the level's entry
    int32_t current = 0, next = 0;
    // The list's full length. Since next repeats current at the end of a list, only this tells
    // whether a next level really exists.
    size_t length = 0;
};

Entries Read(const StatMap* stats, std::string_view name, int64_t level) {
    Entries e;
    // No stats, no such list and a level outside the list all give present = false, so the caller
    // has one case to handle.
    if (!stats) return e;
    const auto found = stats->find(std::string(name));
    if (found == stats->end()) return e;
    const std::vector<int32_t>& list = found->second;
    e.length = list.size();
    // The sign is tested before the cast, because a negative level would turn into a huge unsigned
    // index.
    if (level < 0 || static_cast<uint64_t>(level) >= list.size()) return e;
    e.present = true;
    e.current = list[static_cast<size_t>(level)];
    // For a list of three entries, level 1 takes entries 1 and 2, while level 2 takes entry 2 for
    // both.
    e.next = static_cast<uint64_t>(level) + 1 < list.size() ? list[static_cast<size_t>(level) + 1] : e.current;
    return e;
}

// A row's number at one level: a whole number or a single-precision one; none for a zero divisor.
struct Number {
    // Tells which of i and f holds the number. The other one must stay 0, because the comparison
    // below covers all three fields.
    bool whole = true;
    int64_t i = 0;
    float f = 0;
    friend bool operator==(const Number&, const Number&) = default;
};

std::optional<Number> Whole(int64_t v) { return Number{true, v, 0}; }
// Infinity and NaN count as no number, so they never reach the formatting.
std::optional<Number> Real(float v) {
    if (!std::isfinite(v)) return std::nullopt;
    return Number{false, 0, v};
}

// Raw stats and the game speed are integers in thousandths: 1500 means 1.5.
float Thousandths(int32_t v) { return static_cast<float>(v) / 1000.0f; }

struct Context {
    // Held by reference, so a Context must not outlive the call that made it.
    const InfoGenerator::Localize& localize;
    std::optional<int32_t> speed;   // G, none without match rules
};

// How the gain is written. Grouped and Plain read the integer field without looking at `whole`, so
// they fit only formats that compute a whole number; Decimal handles both kinds, and None writes
// nothing.
enum class Upgrade { None, Grouped, Plain, Decimal };

// One format: how a level's number is made and how it is written.
struct Format {
    std::string_view name;
    // The three flags tell ProcessStatRule which inputs have to exist. A compute function must
    // read only what its flags declare: an undeclared extra or health arrives as 0, and a missing
    // game speed does too, without a warning.
    bool extra = false;    // reads the extra stat's list
    bool health = false;   // reads "maxHealth"
    bool speed = false;    // reads the game speed
    Upgrade upgrade = Upgrade::Decimal;
    // Called once with the level's integers and once with the next level's: s is the stat, e the
    // extra stat, h the health and g the game speed. None means the row gets no value.
    std::optional<Number> (*compute)(int32_t s, int32_t e, int32_t h, int32_t g) = nullptr;
    std::string (*write)(const Number& n, const Context& c) = nullptr;
};

// Puts the number into the localized pattern for seconds. Callers may hand in more than digits:
// with a pattern like "{0}s", "+5/" becomes "+5/s".
std::string Seconds(const Context& c, const std::string& number) {
    try {
        return Platform::FormatText(c.localize("CountdownSeconds"), {number});
    } catch (const Platform::FormatError&) {
        // A pattern that cannot be filled costs only the unit; the number is still shown.
        return number;
    }
}

// Whole numbers keep their integer path, since a float cannot hold every integer above 2^24
// exactly.
std::string Pattern(const Number& n, std::string_view pattern) {
    return n.whole ? Platform::FormatNumber(n.i, pattern) : Platform::FormatNumber(n.f, pattern);
}

// The flags in each entry are extra, health and speed, in that order. For a raw value of 1500,
// "num" gives 1 because the integer division drops the rest, "float" gives 1.5 and "percent" gives
// 150%. Names must be unique, as the search takes the first match.
const Format kFormats[] = {
    {"num", false, false, false, Upgrade::Grouped, [](int32_t s, int32_t, int32_t, int32_t) { return Whole(s / 1000); },
     [](const Number& n, const Context&) { return Pattern(n, "N0"); }},
    {"unscalednum", false, false, false, Upgrade::Grouped, [](int32_t s, int32_t, int32_t, int32_t) { return Whole(s); },
     [](const Number& n, const Context&) { return Pattern(n, "N0"); }},
    {"float", false, false, false, Upgrade::Decimal, [](int32_t s, int32_t, int32_t, int32_t) { return Real(Thousandths(s)); },
     [](const Number& n, const Context&) { return Pattern(n, "#,##0.#"); }},
    {"percent", false, false, false, Upgrade::Decimal,
     [](int32_t s, int32_t, int32_t, int32_t) { return Real(Thousandths(s) * 100.0f); },
     [](const Number& n, const Context&) { return Pattern(n, "#,##0.##") + "%"; }},
    {"positivepercent", false, false, false, Upgrade::Decimal,
     [](int32_t s, int32_t, int32_t, int32_t) { return Real(Thousandths(s) * 100.0f); },
     [](const Number& n, const Context&) { return "+" + Pattern(n, "#,##0.##") + "%"; }},
    {"negativepercent", false, false, false, Upgrade::Decimal,
     [](int32_t s, int32_t, int32_t, int32_t) { return Real(Thousandths(s) * 100.0f); },
     [](const Number& n, const Context&) { return "-" + Pattern(n, "#,##0.##") + "%"; }},
    {"persecpercent", false, false, false, Upgrade::Decimal,
     [](int32_t s, int32_t, int32_t, int32_t) { return Real(Thousandths(s) * 100.0f); },
     [](const Number& n, const Context& c) { return Seconds(c, "+" + Pattern(n, "#,##0") + "%/"); }},
    {"percentextra", true, false, false, Upgrade::Plain,
     [](int32_t s, int32_t e, int32_t, int32_t) -> std::optional<Number> {
         if (e == 0) return std::nullopt;
         // Multiplied in 64 bits so that a large stat cannot overflow, then cut towards zero: 300
         // of 1200 gives 25, and 1 of 3 gives 33.
         return Whole(int64_t{s} * 100 / e);
     },
     [](const Number& n, const Context&) { return Pattern(n, "#,##0.##") + "%"; }},
    {"attackDuration", false, false, false, Upgrade::Decimal,
     [](int32_t s, int32_t, int32_t, int32_t) { return Real(Thousandths(s)); },
     [](const Number& n, const Context& c) { return Seconds(c, Pattern(n, "F1")); }},
    {"duration", false, false, true, Upgrade::Decimal,
     [](int32_t s, int32_t, int32_t, int32_t g) -> std::optional<Number> {
         if (g == 0) return std::nullopt;
         // A faster game shortens the time: 6000 at a speed of 1500 is 6 / 1.5 = 4 seconds.
         return Real(Thousandths(s) / Thousandths(g));
     },
     [](const Number& n, const Context& c) { return Seconds(c, Pattern(n, "#,##0.##")); }},
    {"regen", false, false, true, Upgrade::Decimal,
     [](int32_t s, int32_t, int32_t, int32_t g) { return Real(Thousandths(s) * Thousandths(g)); },
     [](const Number& n, const Context& c) { return Seconds(c, "+" + Pattern(n, "#,##0") + "/"); }},
    {"managain", false, false, true, Upgrade::Decimal,
     [](int32_t s, int32_t, int32_t, int32_t g) { return Real(Thousandths(s) * Thousandths(g)); },
     [](const Number& n, const Context& c) { return "+" + Seconds(c, Pattern(n, "#,##0.###") + "/"); }},
    {"numminusextra", true, false, false, Upgrade::Decimal,
     [](int32_t s, int32_t e, int32_t, int32_t) { return Real(Thousandths(s) - Thousandths(e)); },
     [](const Number& n, const Context&) { return Pattern(n, "#,##0.##"); }},
    {"numdivextra", true, false, false, Upgrade::Decimal,
     [](int32_t s, int32_t e, int32_t, int32_t) { return Real(Thousandths(s) * Thousandths(e)); },
     [](const Number& n, const Context&) { return Pattern(n, "#,##0.##"); }},
    {"durationdivextra", true, false, true, Upgrade::Decimal,
     [](int32_t s, int32_t e, int32_t, int32_t g) -> std::optional<Number> {
         if (e == 0 || g == 0) return std::nullopt;
         // With 6000, an extra of 2000 and a speed of 1500 this is 6 / 2 / 1.5 = 2.
         return Real(Thousandths(s) / Thousandths(e) / Thousandths(g));
     },
     [](const Number& n, const Context& c) { return Seconds(c, Pattern(n, "#,##0.##")); }},
    {"persecdivextra", true, false, true, Upgrade::Decimal,
     [](int32_t s, int32_t e, int32_t, int32_t g) -> std::optional<Number> {
         // Both divisors are tested as raw integers before any division; for the integer one
         // below, a zero would be undefined behaviour.
         if (e == 0 || g == 0) return std::nullopt;
         // In 64 bits: the lowest integer over -1 does not overflow.
         return Real(static_cast<float>(int64_t{s} / e) / Thousandths(g));
     },
     [](const Number& n, const Context& c) { return Seconds(c, Pattern(n, "#,##0.##") + "/"); }},
    {"persecmultiextra", true, false, true, Upgrade::Decimal,
     [](int32_t s, int32_t e, int32_t, int32_t g) -> std::optional<Number> {
         if (e == 0 || g == 0) return std::nullopt;
         // With 3000, an extra of 500 and a speed of 1500 this is 3 / (1.5 * 0.5) = 4.
         return Real(Thousandths(s) / (Thousandths(g) * Thousandths(e)));
     },
     [](const Number& n, const Context& c) { return Seconds(c, Pattern(n, "#,##0") + "/"); }},
    {"decay", false, true, false, Upgrade::Decimal,
     [](int32_t s, int32_t, int32_t h, int32_t) -> std::optional<Number> {
         if (s == 0) return std::nullopt;
         // Both values are raw, so the thousandths cancel out: a health of 2000 with a stat of 50
         // lasts 40 seconds.
         return Real(static_cast<float>(h) / static_cast<float>(s));
     },
     [](const Number& n, const Context& c) { return Seconds(c, Pattern(n, "#,##0")); }},
    {"movementSpeed", false, false, false, Upgrade::None, [](int32_t s, int32_t, int32_t, int32_t) { return Whole(s); },
     [](const Number& n, const Context& c) {
         // Each limit belongs to the faster word: 2399 is slow, 2400 already normal, 2900 fast and
         // 4300 very fast. The speed is compared raw, so the limits are in the same units as the
         // rules. A word has no difference to show, hence Upgrade::None.
         const char* word = n.i < 2400   ? "CardInfo_Move_Slow"
                            : n.i < 2900 ? "CardInfo_Move_Normal"
                            : n.i < 4300 ? "CardInfo_Move_Fast"
                                         : "CardInfo_Move_VeryFast";
         return c.localize(word);
     }},
};

// Writes next minus current. A drop carries its minus sign from the subtraction, and no plus is
// added to a rise.
std::string WriteUpgrade(Upgrade kind, const Number& current, const Number& next) {
    switch (kind) {
        case Upgrade::None: return {};
        case Upgrade::Grouped: return Platform::FormatNumber(next.i - current.i, "N0");
        case Upgrade::Plain: return std::to_string(next.i - current.i);
        case Upgrade::Decimal:
            // Testing `next` alone is enough, as both numbers come from the same compute function
            // and are of the same kind.
            return next.whole ? Platform::FormatNumber(next.i - current.i, "#,##0.##")
                              : Platform::FormatNumber(next.f - current.f, "#,##0.##");
    }
    // Reached only by a value outside the enum.
    return {};
}

void Warning(const InfoGenerator::Warn& warn, const std::string& text) {
    if (warn) warn(text);
}

// Adds exactly one row on every path, so a rule that cannot be worked out still shows its title,
// with an empty value.
void ProcessStatRule(StatDisplay& record, const Context& c, std::string_view stat, std::string_view format,
                     const SDD::CardRule& battleRule, const SDD::UnitRule* unitRule, int64_t level, const InfoGenerator::Warn& warn) {
    StatDisplayDetail row;
    std::string_view statName = stat;
    row.key = std::string(stat);
    row.title = c.localize(stat);
    if (stat.find(kSplitter) != std::string_view::npos) {
        // The words are the stat's list, the row's key and the title's text key.
        // "damage;burn;BurnTitle" reads the list "damage" under the key "burn"; with only two
        // words the second serves as key and title alike.
        const std::vector<std::string_view> parts = SplitThree(stat);
        statName = parts[0];
        row.key = std::string(parts[1]);
        row.title = c.localize(parts.size() == 3 ? parts[2] : parts[1]);
    }
    std::string_view formatName = format, extraName;
    bool unit = false, popup = false, noUpgrade = false;
    if (format.find(kSplitter) != std::string_view::npos) {
        const std::vector<std::string_view> parts = SplitAll(format);
        formatName = parts[0];
        // The options may come in any order, and a word that is none of them names the extra stat:
        // "percentextra;u;maxHealth" compares the unit's stat with its maxHealth. Of several such
        // words the last one counts.
        for (size_t i = 1; i < parts.size(); ++i) {
            if (parts[i] == "u") unit = true;
            else if (parts[i] == "button") row.displayPopupButton = true;
            else if (parts[i] == "popup") popup = true;
            else if (parts[i] == "noupgrade") noUpgrade = true;
            else extraName = parts[i];
        }
    }
    // Chosen before the first early return, because the failed rows go to the same list.
    auto& list = popup ? record.popupStats : record.stats;
    const auto* found = std::find_if(std::begin(kFormats), std::end(kFormats), [&](const Format& f) { return f.name == formatName; });
    if (found == std::end(kFormats)) {
        // A format of no arithmetic names the localized text the row shows.
        row.value = c.localize(formatName);
        list.push_back(std::move(row));
        return;
    }
    const Format& f = *found;
    const std::string what = "Stat row \"" + std::string(stat) + "\" (" + std::string(format) + ")";
    // A unit or card without stats gives null here and ends in the "no entry" warning below; only
    // a missing unit has a warning of its own.
    const StatMap* stats = unit ? (unitRule && unitRule->Stats ? &*unitRule->Stats : nullptr)
                              : (battleRule.Stats ? &*battleRule.Stats : nullptr);
    if (unit && !unitRule) {
        Warning(warn, what + " reads a unit, and there is none");
        list.push_back(std::move(row));
        return;
    }
    const Entries s = Read(stats, statName, level);
    // An input the format does not read counts as present with zeros, so the test below fails only
    // for inputs that matter.
    const Entries e = f.extra ? Read(stats, extraName, level) : Entries{true};
    const Entries h = f.health ? Read(stats, "maxHealth", level) : Entries{true};
    if (!s.present || !e.present || !h.present || (f.speed && !c.speed)) {
        Warning(warn, what + " has no entry for level index " + std::to_string(level));
        list.push_back(std::move(row));
        return;
    }
    // The 0 can only reach formats that do not read the speed; the others have returned above.
    const int32_t g = c.speed.value_or(0);
    const std::optional<Number> current = f.compute(s.current, e.current, h.current, g);
    if (!current) {
        Warning(warn, what + " divides by zero");
        list.push_back(std::move(row));
        return;
    }
    row.value = f.write(*current, c);
    // This can be none although the current value exists, for example when the next level's
    // divisor is 0; the row then simply has no gain.
    const std::optional<Number> next = f.compute(s.next, e.next, h.next, g);
    // A gain needs a real next entry in the stat's own list: with 10 entries, index 9 has none.
    // The computed numbers are compared, not the raw ones, so "num" going from 1200 to 1800 shows
    // no gain, since both give 1. The cast holds because Read has already refused a negative
    // level.
    if (f.upgrade != Upgrade::None && !noUpgrade && static_cast<uint64_t>(level) + 1 < s.length && next && *next != *current)
        row.upgrade = WriteUpgrade(f.upgrade, *current, *next);
    list.push_back(std::move(row));
}

}  // namespace

StatDisplay InfoGenerator::GetCardStats(const SDD::BattleRuleset& battleRuleset, const SDD::MetaCardRule& metaRule,
                                        const SDD::CardRule& battleRule, int32_t level, const Localize& localize, const Warn& warn) {
    StatDisplay record;
    // The unit the card spawns is the starting point for rows marked "u", until a switchUnit rule
    // replaces it.
    const SDD::UnitRule* unitRule = battleRuleset.GetUnitRule(battleRule.SpawnsUnit);
    if (!metaRule.Stats) return record;
    const Context c{localize, battleRuleset.MatchRuleset ? std::optional<int32_t>(battleRuleset.MatchRuleset->GameSpeedMultiplier)
                                                         : std::nullopt};
    // Kept in 64 bits, so adding a 32-bit step to a value within kLevelLimit cannot overflow
    // before the clamp.
    int64_t at = level;
    // The order of the rules matters: from level index 3, an addLevel of 2 makes the rows after it
    // read index 5, until another addLevel takes it back.
    for (const SDD::StatDisplayRule& rule : *metaRule.Stats) {
        // A rule without a stat or format is handled as one with empty text. The views point into
        // metaRule, which outlives the loop.
        const std::string_view stat = rule.Stat ? std::string_view(*rule.Stat) : std::string_view();
        const std::string_view format = rule.Format ? std::string_view(*rule.Format) : std::string_view();
        const bool control = stat == "switchUnit" || stat == "addLevel" || stat == "popupUnit";
        if (!control) {
            ProcessStatRule(record, c, stat, format, battleRule, unitRule, at, warn);
            continue;
        }
        const std::optional<int32_t> number = ParseInteger(format);
        if (!number) {
            Warning(warn, "The stat rule \"" + std::string(stat) + "\" of card " + std::to_string(metaRule.CardId) +
                              " has no whole number: \"" + std::string(format) + "\"");
            // Unit and level stay as they were, so the following rows are read as if this rule
            // were absent.
            continue;
        }
        // addLevel adds up over several rules and may leave the lists' range, which Read then
        // reports as no entry. For popupUnit the last rule wins.
        if (stat == "switchUnit") unitRule = battleRuleset.GetUnitRule(*number);
        else if (stat == "addLevel") at = std::clamp<int64_t>(at + *number, -kLevelLimit, kLevelLimit);
        else record.unitId = *number;
    }
    return record;
}

}  // namespace Quarrystone::Drovn::Game
