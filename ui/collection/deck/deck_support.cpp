/*
 * Looks up what the card screens share through the GameMaster, afresh at each call, so no pointer
 * is cached here. A missing controller, rule set or player comes back as null, and callers have to
 * test for it. Time and texts fall back in steps instead, so they give a usable value before the
 * controller or the translations are there. A display name goes through the card-name table first
 * and the localization second.
 */
#include "ui/collection/deck/deck_support.h"

#include <utility>

#include "app/game_master.h"
#include "app/player_model_coordinator.h"
#include "platform/text/localization.h"
#include "rules/client_time.h"
#include "rules/names.h"

namespace Quarrystone::Drovn::Game::DeckSupport {

namespace SDD = SharedDataDefinitions;

// The result points into the controller's own member, so it must not be kept past a change of that
// rule set.
const SDD::MetaRuleset* MetaRules(Platform::Engine& engine) {
    GameMaster* master = GameMaster::instance(engine);
    return master && master->MetaRuleset ? &*master->MetaRuleset : nullptr;
}

const SDD::BattleRuleset* BattleRules(Platform::Engine& engine) {
    GameMaster* master = GameMaster::instance(engine);
    return master && master->BattleRuleset ? &*master->BattleRuleset : nullptr;
}

PlayerModelCoordinator* Coordinator(Platform::Engine& engine) {
    GameMaster* master = GameMaster::instance(engine);
    return master ? master->pmc.get() : nullptr;
}

SDD::Player* PlayerOf(Platform::Engine& engine, PlayerModelCoordinator* pmc) {
    if (!pmc) pmc = Coordinator(engine);
    return pmc ? pmc->player.get() : nullptr;
}

DateTime Now(Platform::Engine& engine) {
    // The override wins over the controller, and the controller over the device clock.
    if (const Platform::IClientClock* clock = Clock(engine).clock) return ClientTimeUTC(*clock);
    if (GameMaster* master = GameMaster::instance(engine)) return ToDateTime(master->ClientTimeUTC());
    return ToDateTime(engine.time().DeviceUtcNow());
}

namespace {

// The texts these screens show while the table has none of their own: placeholder English.
constexpr std::pair<std::string_view, std::string_view> Defaults[] = {
    {"LevelDisplay", "Level {0}"},       {"TierNumber", "Tier {0}"},         {"SortByMana", "By Mana"},
    {"SortByRarity", "By Rarity"},       {"SortByTier", "By Tier"},          {"UnlockCrafting", "Unlocks at level {0}"},
    {"ReleasedIn", "Released in"},       {"ComingSoon", "Coming Soon"},      {"CardReleasedIn", "Released in {0}"},
    {"New Card", "New Card"},            {"Not Yet Found", "Not Yet Found"},
};

}  // namespace

std::string Localized(Platform::Engine& engine, std::string_view key) {
    const std::string& text = Platform::Localization::Of(engine).Get(key);
    // An empty text counts as missing, so a key translated to nothing still shows the fallback.
    if (!text.empty()) return text;
    for (const auto& [k, v] : Defaults)
        if (k == key) return std::string(v);
    return std::string(key);
}

// The table entry is also the key: an entry "Abc" is looked up as "Abc_Name".
std::string CardDisplayName(Platform::Engine& engine, int32_t cardId) {
    const std::string_view name = CardName(engine, cardId);
    if (name.empty()) return {};
    const std::string& text = Platform::Localization::Of(engine).Get(std::string(name) + "_Name");
    return text.empty() ? std::string(name) : text;
}

std::string_view CardName(Platform::Engine& engine, int32_t cardId) {
    // The sign is tested before the cast, because -1 as size_t would be a huge index.
    if (cardId >= 0 && static_cast<size_t>(cardId) < SDD::Names::CardNames.size())
        return SDD::Names::CardNames[static_cast<size_t>(cardId)];
    engine.log().Warning("Card " + std::to_string(cardId) + " has no entry in the card-name table");
    return {};
}

const SDD::Deck* CurrentDeck(const SDD::Player* player) noexcept {
    // With three decks, 0 to 2 give a deck, while -1 and 3 give null.
    if (!player || !player->Decks || player->CurrentDeck < 0 ||
        static_cast<size_t>(player->CurrentDeck) >= player->Decks->size())
        return nullptr;
    return &(*player->Decks)[static_cast<size_t>(player->CurrentDeck)];
}

}  // namespace Quarrystone::Drovn::Game::DeckSupport
