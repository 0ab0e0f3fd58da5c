// The player model coordinator's operations on the player's record: each sends the matching
// request; the reply installs the record the server returns.

#include "app/game_master.h"
#include "app/player_model_coordinator.h"
#include "server/account_requests.h"
#include "server/card_requests.h"

namespace Quarrystone::Drovn::Game {

namespace SDD = SharedDataDefinitions;

// The current record keeps its old name until the reply reaches PlayerNameUpdated.
void PlayerModelCoordinator::SetPlayerName(std::string_view newName) {
    std::make_shared<SetPlayerNameWebRequest>(engine())->Send(newName);
}

void PlayerModelCoordinator::SwapCardForCard(int32_t newCardId, int32_t cardIndex) {
    if (!player) return;
    // The swap applies to the deck that is current at the moment of sending; the local deck is not
    // changed here.
    std::make_shared<SwapCardWebRequest>(engine())->Send(player->CurrentDeck, SDD::CardType::Spell, newCardId, cardIndex);
    // Stays set until RefreshRemotePlayer installs a record.
    SwapCardOutstanding = true;
}

void PlayerModelCoordinator::SwapTroop(int32_t troopCardId, int32_t troopIndex) {
    if (!player) return;
    std::make_shared<SwapCardWebRequest>(engine())->Send(player->CurrentDeck, SDD::CardType::Troop, troopCardId, troopIndex);
    SwapCardOutstanding = true;
}

void PlayerModelCoordinator::SwitchDeck(int32_t newDeckIndex) {
    // CurrentDeck keeps its value until the returned record is installed; the refresh then sees
    // the difference and animates the deck change.
    std::make_shared<SwitchDeckWebRequest>(engine())->Send(newDeckIndex);
}

void PlayerModelCoordinator::LevelUpCard(int32_t cardId, bool useGems) {
    std::make_shared<LevelUpCardWebRequest>(engine())->Send(cardId, useGems);
}

void PlayerModelCoordinator::SetPlayerKingdom(int32_t kingdomId) {
    std::make_shared<SetKingdomWebRequest>(engine())->Send(kingdomId);
}

// Leaves prevPlayer alone, so no clan, tier or deck change is worked out from a rename. The new
// name also ends the wait in StartUIFactory, which polls the player's DisplayName.
void PlayerModelCoordinator::PlayerNameUpdated(std::unique_ptr<SDD::Player> p, std::string newName) {
    if (!p) return;
    // The accepted record is taken as it is, not through the record refresh.
    p->DisplayName = std::move(newName);
    player = std::move(p);
    if (LoginUI* login = LoginUI::instance(engine())) login->PlayerNameAccepted();
    if (mainMenu) mainMenu->RefreshUIs();
}

void PlayerModelCoordinator::PlayAppropriateTrainer() {
    if (!player) return;
    GameMaster* master = GameMaster::instance(engine());
    // A record without progress plays the trainer of tier 0.
    if (master) master->PlayTrainer(player->PlayerProgress ? player->PlayerProgress->Tier : 0);
}

}  // namespace Quarrystone::Drovn::Game
