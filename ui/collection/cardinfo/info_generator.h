#pragma once
// A card's stat rows from its display rules: the meta rule lists the stats to show (each a stat
// name with an optional display key and title key, and a format with flags) and the control words
// "switchUnit", "addLevel" and "popupUnit"; the battle rules hold the numbers, one per level. The
// rows are plain records for the screens that show them.
//
// The rules are server data. A rule that names a missing list or unit, an index past a list, a
// zero divisor, or a control word that is no integer gives an empty value (or is skipped, for a
// control word) and a warning; the other rows are drawn as usual.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/battle_ruleset.h"
#include "rules/meta_ruleset.h"

namespace Quarrystone::Drovn::Game {

struct StatDisplayDetail {
    std::string key;     // the display key (the row's icon)
    std::string title;   // the localized title
    std::string value;   // at the level asked for
    std::string upgrade;   // the gain at the next level, empty when none
    bool displayPopupButton = false;

    friend bool operator==(const StatDisplayDetail&, const StatDisplayDetail&) = default;
};

struct StatDisplay {
    std::vector<StatDisplayDetail> stats;
    int32_t unitId = 0;   // the unit of the warrior stats popup
    std::vector<StatDisplayDetail> popupStats;
};

class InfoGenerator {
public:
    // A key's text in the current language.
    using Localize = std::function<std::string(std::string_view)>;
    // Called with a bad rule's description (may be empty).
    using Warn = std::function<void(const std::string&)>;

    // The rows of the card at the 0-based level `level`.
    static StatDisplay GetCardStats(const SharedDataDefinitions::BattleRuleset& battleRuleset,
                                    const SharedDataDefinitions::MetaCardRule& metaRule,
                                    const SharedDataDefinitions::CardRule& battleRule, int32_t level, const Localize& localize,
                                    const Warn& warn = {});
};

}  // namespace Quarrystone::Drovn::Game
