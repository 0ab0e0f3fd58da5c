#pragma once
// What the deck page, its two card tabs and the card tile read alike: the two rule sets and the
// player of the application controller, the client clock (a test may put a clock of its own in
// its place), localized texts and a card's entry of the card-name table.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/client_clock.h"
#include "platform/engine/engine.h"
#include "rules/battle_ruleset.h"
#include "rules/json/date_time.h"
#include "rules/meta_ruleset.h"
#include "rules/player.h"

namespace Quarrystone::Drovn::Game {

class PlayerModelCoordinator;

namespace DeckSupport {

// Class-wide: the clock the collection screens read instead of the controller's (null: the
// controller's). Tests set it; nothing else does.
struct ClockOverride {
    const Platform::IClientClock* clock = nullptr;
};
inline ClockOverride& Clock(Platform::Engine& engine) { return engine.Statics<ClockOverride>(); }

const SharedDataDefinitions::MetaRuleset* MetaRules(Platform::Engine& engine);
const SharedDataDefinitions::BattleRuleset* BattleRules(Platform::Engine& engine);
// The controller's coordinator, null without one.
PlayerModelCoordinator* Coordinator(Platform::Engine& engine);
// The coordinator's player record (the coordinator given, else the controller's); null when none.
SharedDataDefinitions::Player* PlayerOf(Platform::Engine& engine, PlayerModelCoordinator* pmc);
// Now on the client clock, as the records' UTC time.
DateTime Now(Platform::Engine& engine);
// The current language's text of the key; while the table has none, the screens' placeholder
// English for it, else the key itself.
std::string Localized(Platform::Engine& engine, std::string_view key);
// The card's entry of the card-name table; for an id outside the table the empty name and a
// warning, never a read past the table.
std::string_view CardName(Platform::Engine& engine, int32_t cardId);
// A card's localized name (its table entry while the localization has none; empty for an id
// outside the table).
std::string CardDisplayName(Platform::Engine& engine, int32_t cardId);
// The current deck of the record, null when the record has none at its CurrentDeck.
const SharedDataDefinitions::Deck* CurrentDeck(const SharedDataDefinitions::Player* player) noexcept;

}  // namespace DeckSupport
}  // namespace Quarrystone::Drovn::Game
