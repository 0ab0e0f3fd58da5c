/*
 * Looks up the player, the rules, the clock, texts, colours and sounds for the rune widgets. The
 * plain accessors forward to DeckSupport, so rune and deck code read the same data. Season and
 * RuneLevels build on those accessors and go one level deeper, testing each pointer before they
 * follow it. No state is kept here between calls.
 */
#include "ui/collection/runes/rune_support.h"

#include <utility>

#include "app/game_master.h"
#include "app/player_model_coordinator.h"
#include "platform/text/localization.h"
#include "platform/text/text_format.h"
#include "presentation/battle_presentation.h"
#include "ui/collection/deck/deck_support.h"
#include "ui/toolkit/sprite_manager.h"

namespace Quarrystone::Drovn::Game::RuneSupport {

namespace SDD = SharedDataDefinitions;

PlayerModelCoordinator* Coordinator(Platform::Engine& engine) { return DeckSupport::Coordinator(engine); }

const SDD::Player* PlayerOf(Platform::Engine& engine) { return DeckSupport::PlayerOf(engine, nullptr); }

const SDD::MetaRuleset* MetaRules(Platform::Engine& engine) { return DeckSupport::MetaRules(engine); }

const SDD::BattleRuleset* BattleRules(Platform::Engine& engine) { return DeckSupport::BattleRules(engine); }

// The pointer leads into the meta rules themselves, not to a copy, so fetch it afresh instead of
// keeping it beyond their lifetime.
const SDD::SeasonRule* Season(Platform::Engine& engine) {
    const SDD::MetaRuleset* meta = MetaRules(engine);
    return meta && meta->SeasonRule ? &*meta->SeasonRule : nullptr;
}

DateTime Now(Platform::Engine& engine) { return DeckSupport::Now(engine); }

// A result of 0 can mean no battle rules, no MatchRuleset in them, or a configured 0, so check it
// before dividing by it.
int32_t RuneLevels(Platform::Engine& engine) {
    const SDD::BattleRuleset* battle = BattleRules(engine);
    return battle && battle->MatchRuleset ? battle->MatchRuleset->RuneLevels : 0;
}

namespace {

// The texts these screens show while the table has none of their own: placeholder English.
constexpr std::pair<std::string_view, std::string_view> RuneDefaults[] = {
    {"SeasonRunesTitle", "Season {0} Runes"},
    {"SeasonRuneCountdown", "Season ends: {0}"},
    {"Season", "Season {0}"},
    {"Delayed", "Delayed"},
    {"SeasonReset", "Season Reset"},
    {"OpsWarning", "The season ends in {0}. Spend your rune points before they reset!"},
    {"EarnedOpPoints", "Earned: {0}"},
    {"PurchasedOpPoints", "Purchased: {0}"},
    {"RuneRankLabel", "Rank {0}"},
    {"ClanRunes", "Clan"},
    {"UnlockRuneRank", "Unlock Rank {0}"},
    {"UnlockClanRank", "Unlock Clan Runes"},
    {"ReachRuneLevel", "Rank {1} runes at level {0}"},
    {"TierNumber", "Tier {0}"},
    {"Gold", "Gold"},
    {"Gems", "Gems"},
    {"Dust", "Dust"},
};

}  // namespace

// An empty table entry counts as missing. The placeholders come back unfilled: "TierNumber"
// without a table text yields "Tier {0}", which still has to go through Format.
std::string Localized(Platform::Engine& engine, std::string_view key) {
    const std::string& text = Platform::Localization::Of(engine).Get(key);
    if (!text.empty()) return text;
    for (const auto& [k, v] : RuneDefaults)
        if (k == key) return std::string(v);
    return DeckSupport::Localized(engine, key);
}

std::string Format(const std::string& format, const std::string& value) {
    try {
        return Platform::FormatText(format, {value});
    } catch (const Platform::FormatError&) {
        return value;
    }
}

// The format decides the order of the values: "Rank {1} runes at level {0}" with "5" and "2" gives
// "Rank 2 runes at level 5". If the format is broken, the result is "5 2", in argument order.
std::string Format(const std::string& format, const std::string& first, const std::string& second) {
    try {
        return Platform::FormatText(format, {first, second});
    } catch (const Platform::FormatError&) {
        return first + " " + second;
    }
}

std::string Count(int64_t value) { return Platform::FormatText("{0:N0}", {static_cast<long long>(value)}); }

// A rank of -1, or one equal to the number of colours, gets the fallback instead of reading
// outside the list.
Platform::Color RankColor(Platform::Engine& engine, int32_t rank, Platform::Color fallback) {
    const SpriteManager* sprites = SpriteManager::instance(engine);
    if (!sprites || rank < 0 || static_cast<size_t>(rank) >= sprites->runeRankColors.size()) return fallback;
    return sprites->runeRankColors[static_cast<size_t>(rank)];
}

// Nothing is clamped, so a factor above 1 can push a channel past 1. Red 0.8, green 0.4 and blue
// 0.2 times 0.5 become 0.4, 0.2 and 0.1.
Platform::Color ScaleValue(Platform::Color color, float factor) noexcept {
    // The value is the largest channel: scaling it with hue and saturation fixed scales every
    // colour channel alike.
    return {color.r * factor, color.g * factor, color.b * factor, color.a};
}

void PlaySound(Platform::Engine& engine, const std::string& name) {
    if (name.empty()) return;
    if (AudioManager* audio = AudioManager::instance(engine)) audio->PlayUISound(name, 1.0f);
}

}  // namespace Quarrystone::Drovn::Game::RuneSupport
