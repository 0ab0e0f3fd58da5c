#include "ui/collection/deck/deck_support.h"

#include "app/game_master.h"
#include "app/player_model_coordinator.h"
#include "platform/text/localization.h"
#include "rules/client_time.h"
#include "rules/names.h"

namespace Quarrystone::Drovn::Game::DeckSupport {

namespace SDD = SharedDataDefinitions;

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
    if (const Platform::IClientClock* clock = Clock(engine).clock) return ClientTimeUTC(*clock);
    if (GameMaster* master = GameMaster::instance(engine)) return ToDateTime(master->ClientTimeUTC());
    return ToDateTime(engine.time().DeviceUtcNow());
}

std::string Localized(Platform::Engine& engine, std::string_view key) {
    const std::string& text = Platform::Localization::Of(engine).Get(key);
    return text.empty() ? std::string(key) : text;
}

std::string_view CardName(Platform::Engine& engine, int32_t cardId) {
    if (cardId >= 0 && static_cast<size_t>(cardId) < SDD::Names::CardNames.size())
        return SDD::Names::CardNames[static_cast<size_t>(cardId)];
    engine.log().Warning("Card " + std::to_string(cardId) + " has no entry in the card-name table");
    return {};
}

std::string CardNameKey(Platform::Engine& engine, int32_t cardId) {
    const std::string_view name = CardName(engine, cardId);
    return name.empty() ? std::string() : std::string(name) + "_Name";
}

const SDD::Deck* CurrentDeck(const SDD::Player* player) noexcept {
    if (!player || !player->Decks || player->CurrentDeck < 0 ||
        static_cast<size_t>(player->CurrentDeck) >= player->Decks->size())
        return nullptr;
    return &(*player->Decks)[static_cast<size_t>(player->CurrentDeck)];
}

}  // namespace Quarrystone::Drovn::Game::DeckSupport
