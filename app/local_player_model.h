#pragma once
// Offline play: the player's record kept in the local preferences, one record per player
// number, and a player model coordinator that changes and saves the record itself instead of
// asking the server.

#include <cstdint>
#include <string>
#include <vector>

#include "app/player_model_coordinator.h"
#include "rules/meta_ruleset.h"
#include "rules/player.h"

namespace Quarrystone::Drovn::Game {

class IPlayerModelProvider {
public:
    virtual ~IPlayerModelProvider() = default;
    virtual SharedDataDefinitions::Player GetPlayerModel(int32_t playerId) = 0;
};

// Builds, loads and saves the demonstration record of a player number under
// "player_model_<n>" in the application's preferences, from the controller's meta rules.
class DemoPlayerModelProvider final : public Platform::Component, public IPlayerModelProvider {
public:
    static std::string PreferenceKey(int32_t playerId) { return "player_model_" + std::to_string(playerId); }

    // The stored record (a new one from the starting hand on the first call, or when the stored
    // text is not a player record), with every kingdom awarded, no discounts, no challenge
    // history and the season's runes at level 0.
    SharedDataDefinitions::Player GetPlayerModel(int32_t playerId) override;
    void SavePlayer(int32_t playerId, const SharedDataDefinitions::Player& player);
    // Three decks of the starting hand; the argument is not used.
    std::vector<SharedDataDefinitions::Deck> MockupDecks(const SharedDataDefinitions::Player* player) const;
    // One card (its id only) per id of the starting hand's cards, in order.
    std::vector<SharedDataDefinitions::Card> MockupCards() const;

private:
    const SharedDataDefinitions::MetaRuleset& Rules() const;
    SharedDataDefinitions::Player NewDemoPlayer() const;
};

class LocalPlayerModelCoordinator final : public PlayerModelCoordinator {
public:
    // The time a swap's menu refresh waits, in game time.
    static constexpr float SwapRefreshSeconds = 0.26f;

    void SetPlayerName(std::string_view newName) override;
    void SwapCardForCard(int32_t newCardId, int32_t cardIndex) override;
    void SwapTroop(int32_t troopCardId, int32_t troopIndex) override;
    // Offline there is no session to send the switch with: the record switches and is saved.
    void SwitchDeck(int32_t newDeckIndex) override;
    void LevelUpCard(int32_t cardId, bool useGems) override;
    void SetPlayerKingdom(int32_t kingdomId) override;
    void AddAllCards() override;

    // Set in the scene.
    int32_t playerId = 1;
    Platform::Ref<DemoPlayerModelProvider> playerModelProvider;

protected:
    void OnStart() override;

private:
    Platform::Routine StartUp();
    Platform::Routine RefreshAfterSwap();
    void Save();
    void RefreshMenu();
    SharedDataDefinitions::Deck* CurrentDeck();
    const SharedDataDefinitions::MetaRuleset* MetaRules() const;
};

}  // namespace Quarrystone::Drovn::Game
