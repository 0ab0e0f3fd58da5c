#pragma once
// What the card info panel and the card level-up screen read alike: their texts (the placeholder
// English of their keys while the localization has none), a format filled safely, a card's upgrade
// check that a bad rule cannot throw out of, and a unit's entry of the unit-name table.

#include <string>
#include <string_view>

#include "platform/engine/engine.h"
#include "rules/cards.h"
#include "rules/meta_ruleset.h"

namespace Quarrystone::Drovn::Game {

// The current language's text of the key, else these screens' placeholder English, else the deck
// page's, else the key.
std::string CardInfoText(Platform::Engine& engine, std::string_view key);
// The format with its {0} filled; a broken format shows the value alone.
std::string FormatOr(const std::string& format, const std::string& value);
// Card::CanUpgrade; false (not a throw) for rules without the card's level counts.
bool CanUpgrade(const SharedDataDefinitions::Card& card, const SharedDataDefinitions::MetaRuleset& rules) noexcept;
// The unit's entry of the unit-name table; empty for an id outside it.
std::string_view UnitName(int32_t unitId) noexcept;

}  // namespace Quarrystone::Drovn::Game
