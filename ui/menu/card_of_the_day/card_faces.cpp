/*
 * Fills whichever parts of a card tile are set, drawing on the sprite manager, the meta ruleset,
 * the localization table and the player's cards. The parts are handled separately, so a missing
 * source for one does not stop the rest.
 */
#include "ui/menu/card_of_the_day/card_faces.h"

#include "app/game_master.h"
#include "app/player_model_coordinator.h"
#include "platform/text/localization.h"
#include "rules/names.h"
#include "ui/toolkit/sprite_manager.h"

namespace Quarrystone::Drovn::Game {

namespace SDD = SharedDataDefinitions;

void ShowCardFace(Platform::Engine& engine, const CardFace& face, int32_t cardId, int32_t boost, bool isCardOfTheDay) {
    const GameMaster* master = GameMaster::instance(engine);
    const PlayerModelCoordinator* pmc = master ? master->pmc.get() : nullptr;
    const SDD::Player* player = pmc ? pmc->player.get() : nullptr;
    const Platform::Localization& table = Platform::Localization::Of(engine);
    SpriteManager* sprites = SpriteManager::instance(engine);
    if (sprites && face.art) sprites->SetCardArt(cardId, face.art.get(), isCardOfTheDay);
    if (face.border && sprites && master && master->MetaRuleset) {
        // A rarity past the colour list leaves the border as it is.
        if (const SDD::MetaCardRule* rule = master->MetaRuleset->GetCardRule(cardId)) {
            // A negative rarity turns into a huge number in this cast, so the single comparison
            // below rejects both ends.
            const auto rarity = static_cast<size_t>(rule->Rarity);
            if (rarity < sprites->cardRarityColor.size()) face.border->SetColor(sprites->cardRarityColor[rarity]);
        }
    }
    if (face.name) {
        // A table without the card's title shows the card's own name.
        const bool named = cardId >= 0 && static_cast<size_t>(cardId) < SDD::Names::CardNames.size();
        // An id outside the name list gives an empty string, and the tile's name is then set
        // blank.
        const std::string own = named ? std::string(SDD::Names::CardNames[static_cast<size_t>(cardId)]) : std::string();
        const std::string& title = named ? table.Get(own + "_Name") : own;
        face.name->SetText(title.empty() ? own : title);
    }
    if (face.level) {
        const SDD::Card* owned = player ? player->GetCardById(cardId) : nullptr;
        // Stored levels count from 0 and shown ones from 1: a stored level 3 with a boost of 2
        // shows 6, and a card not owned shows 1 without a boost.
        const int32_t shown = (owned ? owned->Level : 0) + boost + 1;
        try {
            face.level->SetText(table.Format("LevelDisplay", {shown}));
        } catch (const std::exception&) {
            // If formatting throws, the bare number still appears.
            face.level->SetText(std::to_string(shown));
        }
    }
}

}  // namespace Quarrystone::Drovn::Game
