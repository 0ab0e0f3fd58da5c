#pragma once
// A bare battle interface for development: the local player's four troops and three hand cards
// with their costs, the mana as a number and a slider, and a panel with the result (or the
// simulation's bad-state message) at the end. Played from the keyboard (on release: Q W E R spawn
// the troops, 1 2 3 select a hand card, D cycles the first hand card without a game action) and
// the mouse (a hand button selects, a click on the field plays the selected card there).
//
// D changes the deck dealer outside the command stream: only a local development battle may see
// it, never a battle against a peer. The client builds the interface into development builds only
// (drovn-client --mock-battle), over the trainer battle, where MockBattleBinder binds it once the
// battle is running.

#include <cstdint>
#include <string>
#include <vector>

#include "coordinators/game/game_coordinator.h"
#include "platform/engine/engine.h"
#include "platform/ui/graphic.h"
#include "platform/ui/widgets.h"
#include "presentation/battle_interface.h"
#include "ui/toolkit/event_bridge.h"

namespace Quarrystone::Drovn::Game {

class DeckDealer;

class MockGameplayUI final : public Platform::Component, public IGameUI {
public:
    // ----- set in the scene -----
    std::vector<Platform::Ref<Platform::Button>> cardButtons;   // one per hand slot
    std::vector<Platform::Ref<Platform::Image>> cardImages;     // one per hand slot
    std::vector<Platform::Ref<Platform::Image>> unitImages;     // one per troop slot
    Platform::Ref<Platform::Text> manaText;
    Platform::Ref<Platform::Slider> manaSlider;
    Platform::Ref<Platform::GameObject> errorPanel;
    Platform::Ref<Platform::Text> errorText;
    std::vector<std::string> cardSprites;   // sprite names by card id
    Platform::Color cardColor = Platform::Colors::White;

    // ----- the battle -----
    int32_t pIndex = 0;
    DrovnCameraControl* gameCamera = nullptr;
    GameSimulationContext* gameSimulationContext = nullptr;
    ICommandForwarder* commandForwarder = nullptr;
    int32_t currentSelectedCard = -1;

    void InitializeGameUI(ICommandForwarder* forwarder, DrovnCameraControl* cam, GameSimulationContext* context) override;
    Platform::Routine InitializeMenuUI(PlayerModelCoordinator* coordinator, Camera* camera) override;

    void UnitClicked(int32_t unitIndex);
    void CardClicked(int32_t cardIndex);
    void SelectCard(int32_t cardIndex);
    void UnSelectCurrentCard();
    // The pointer's position on the screen, through the camera onto the ground.
    void PlayfieldClicked();
    void CardEnteredHand(int32_t playerIndex, int32_t cardId, int32_t index);
    void CardPlayed(int32_t, int32_t, int32_t) {}
    void UnitPlayed(int32_t, int32_t, int32_t) {}
    void RestartGameClick();

protected:
    void OnCreate() override;
    void OnFrame() override;
    void OnDestroyed() override;
    void VisitRefs(Platform::RefVisitor& visit) override;

private:
    void ShowCard(const Platform::Ref<Platform::Image>& image, int32_t cardId);
    void ShowPanel(const std::string& text);
    // Lets go of the bound battle's dealer: unsubscribes while it lives, else only forgets it.
    void LetGoOfDealer(bool dealerLives);
    // Whether the battle the interface is bound to is still there: its coordinator's (when it was
    // bound in a coordinator's scene) until the coordinator drops it.
    bool BattleAlive() const;
    // The dealer's events, bridged at each binding, reach the interface through its own events.
    Toolkit::EventBridge<int32_t, int32_t, int32_t> cardEnteredHand_, cardPlayed_, unitPlayed_;
    Platform::Ref<GameCoordinator> owner_;   // the coordinator of the bound battle, if any
    bool ownedByCoordinator_ = false;
    int64_t shownMana_ = -1;                 // the mana text's number (written when it changes)
};

// Binds the MockGameplayUI on its object to the trainer battle of the scene once that battle is
// running (its gates are down): the local side's forwarder, the local camera and the context.
class MockBattleBinder final : public Platform::Component {
protected:
    void OnFrame() override;
};

// The mock's template, root "MockGameplayUI": a canvas over the battle, the field's click surface,
// the hand and troop buttons along the bottom, the mana text and slider, the result panel with its
// restart button; `cardSprites` names the sprites by card id.
Platform::Prefab MockGameplayTemplate(std::vector<std::string> cardSprites);
// Sprite names for card ids 0 to count - 1 ("MockCard<id>"): drawn as placeholders.
std::vector<std::string> MockCardSprites(int32_t count);

}  // namespace Quarrystone::Drovn::Game
