/*
 * Supplies the small lookups and checks that the card info panel and the level-up screen share. A
 * text passes through a chain of sources until one has it, and the other helpers turn a bad
 * format, a throwing rule check or an out-of-range id into a plain result. Nothing here keeps
 * state between calls.
 */
#include "ui/collection/cardinfo/card_info_support.h"

#include <utility>

#include "platform/text/localization.h"
#include "platform/text/text_format.h"
#include "rules/names.h"
#include "ui/collection/deck/deck_support.h"

namespace Quarrystone::Drovn::Game {

namespace SDD = SharedDataDefinitions;

namespace {

constexpr std::pair<std::string_view, std::string_view> kCardInfoDefaults[] = {
    {"CountdownSeconds", "{0}s"},
    {"UpgradeExperienceAmount", "+{0} XP"},
    {"CantCraft", "Crafting unlocks at level {0}"},
    {"Rarity_0", "Common"},
    {"Rarity_1", "Uncommon"},
    {"Rarity_2", "Rare"},
    {"Rarity_3", "Heroic"},
    {"Rarity_4", "Ulmog"},
    {"CardType_Troop", "Troop"},
    {"CardType_Spell", "Spell"},
    {"CardInfo_Move_Slow", "Slow"},
    {"CardInfo_Move_Normal", "Normal"},
    {"CardInfo_Move_Fast", "Fast"},
    {"CardInfo_Move_VeryFast", "Very fast"},
    {"MaxedOut", "Max"},
    {"CardInfo_Health", "Hit points"},
    {"CardInfo_Damage", "Damage"},
    {"CardInfo_AttackSpeed", "Attack speed"},
    {"CardInfo_Speed", "Speed"},
    {"CardInfo_Count", "Count"},
    {"CardInfo_BuildingDamage", "Building damage"},
    {"CardInfo_Range", "Range"},
    {"CardInfo_Size", "Size"},
    {"CardInfo_Radius", "Radius"},
};

}  // namespace

// An empty localized text counts as missing, so a key that is present but blank falls through to
// the table too.
std::string CardInfoText(Platform::Engine& engine, std::string_view key) {
    const std::string& text = Platform::Localization::Of(engine).Get(key);
    if (!text.empty()) return text;
    for (const auto& [k, v] : kCardInfoDefaults)
        if (k == key) return std::string(v);
    return DeckSupport::Localized(engine, key);
}

// The format "+{0} XP" with "50" gives "+50 XP". Only FormatError is caught here.
std::string FormatOr(const std::string& format, const std::string& value) {
    try {
        return Platform::FormatText(format, {value});
    } catch (const Platform::FormatError&) {
        return value;
    }
}

bool CanUpgrade(const SDD::Card& card, const SDD::MetaRuleset& rules) noexcept {
    try {
        return card.CanUpgrade(rules);
    } catch (const std::exception&) {
        return false;
    }
}

std::string_view UnitName(int32_t unitId) noexcept {
    // The sign is tested before the cast to size_t, so the cast only sees ids from 0 up. The view
    // points into the name table and copies nothing.
    if (unitId < 0 || static_cast<size_t>(unitId) >= SDD::Names::UnitNames.size()) return {};
    return SDD::Names::UnitNames[static_cast<size_t>(unitId)];
}

}  // namespace Quarrystone::Drovn::Game
