#pragma once
// What the rune screen and its tiles read alike: the player's coordinator, the rules, the clock
// (the collection screens' clock, which a test may replace), texts with their placeholder English,
// formats filled safely, and the rank colours.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/engine/engine.h"
#include "platform/ui/ui_types.h"
#include "rules/battle_ruleset.h"
#include "rules/json/date_time.h"
#include "rules/meta_ruleset.h"
#include "rules/player.h"

namespace Quarrystone::Drovn::Game {

class PlayerModelCoordinator;

namespace RuneSupport {

PlayerModelCoordinator* Coordinator(Platform::Engine& engine);
const SharedDataDefinitions::Player* PlayerOf(Platform::Engine& engine);
const SharedDataDefinitions::MetaRuleset* MetaRules(Platform::Engine& engine);
const SharedDataDefinitions::BattleRuleset* BattleRules(Platform::Engine& engine);
// The season's rules, null when the meta rules have none.
const SharedDataDefinitions::SeasonRule* Season(Platform::Engine& engine);
DateTime Now(Platform::Engine& engine);
// MatchRuleset.RuneLevels of the battle rules (0 without them).
int32_t RuneLevels(Platform::Engine& engine);

// The current language's text of the key; while the table has none, these screens' placeholder
// English, else the key.
std::string Localized(Platform::Engine& engine, std::string_view key);
// The format with its {0} (and {1}) filled; a broken format shows the values alone.
std::string Format(const std::string& format, const std::string& value);
std::string Format(const std::string& format, const std::string& first, const std::string& second);
// A count with group separators and no decimals ("N0").
std::string Count(int64_t value);

// The rank's colour of the sprite registry (entry `rank` of runeRankColors), or `fallback` when
// the registry has none for it.
Platform::Color RankColor(Platform::Engine& engine, int32_t rank, Platform::Color fallback);
// The colour's brightness (its value in the hue-saturation-value model) times `factor`, its hue,
// saturation and opacity kept.
Platform::Color ScaleValue(Platform::Color color, float factor) noexcept;

// Sounds on the interface channel at pitch 1 (nothing without the audio manager or a name).
void PlaySound(Platform::Engine& engine, const std::string& name);

}  // namespace RuneSupport
}  // namespace Quarrystone::Drovn::Game
