/*
 * Connects the mock interface to a running battle and turns clicks and keys into player commands.
 * MockBattleBinder waits for a trainer battle and calls InitializeGameUI, which stores the
 * battle's pointers, fills the slots and attaches to the dealer's events. From then on those
 * events refresh the hand, while OnFrame polls the score, the mana and the keyboard. The context
 * belongs to the coordinator and can vanish between frames, so BattleAlive has to be asked before
 * the stored pointer is followed. Once the battle is gone OnFrame clears the pointers, which lets
 * the binder connect the next one.
 */
#include "debugtools/mock_gameplay_ui.h"

#include <algorithm>
#include <exception>
#include <string>

#include "battle/simulation/card_factory.h"
#include "battle/simulation/command_forwarder.h"
#include "battle/simulation/deck_dealer.h"
#include "battle/simulation/game_simulation_context.h"
#include "battle/simulation/mana_manager.h"
#include "battle/units/unit_bounds.h"
#include "coordinators/game/game_coordinator.h"
#include "coordinators/game/trainer_game_coordinator.h"
#include "platform/render/camera.h"
#include "platform/ui/ui_system.h"

namespace Quarrystone::Drovn::Game {
namespace {

namespace SDD = SharedDataDefinitions;

constexpr Platform::Color kMockSelected{0.0f, 1.0f, 0.0f, 1.0f};

// True on the frame the key is let go, so holding a key down does not repeat its action.
bool MockKeyReleased(Platform::Engine& engine, Platform::KeyCode key) {
    return Platform::UiSystem::Of(engine).input().GetKeyUp(key);
}

}  // namespace

// The handlers are subscribed once, to the bridges; InitializeGameUI later attaches the bridges to
// the dealer of the current battle.
void MockGameplayUI::OnCreate() {
    cardEnteredHand_.event().Subscribe([this](int32_t player, int32_t card, int32_t index) { CardEnteredHand(player, card, index); });
    cardPlayed_.event().Subscribe([this](int32_t a, int32_t b, int32_t c) { CardPlayed(a, b, c); });
    unitPlayed_.event().Subscribe([this](int32_t a, int32_t b, int32_t c) { UnitPlayed(a, b, c); });
}

// May be called again for another battle. The old dealer is let go first, while
// gameSimulationContext and the owner still describe the old battle, because BattleAlive compares
// exactly those. Without a forwarder or a context it stops after storing the arguments.
void MockGameplayUI::InitializeGameUI(ICommandForwarder* forwarder, DrovnCameraControl* cam, GameSimulationContext* context) {
    // From the battle bound before (a dropped battle took its dealer along).
    LetGoOfDealer(gameSimulationContext && BattleAlive());
    commandForwarder = forwarder;
    gameCamera = cam;
    gameSimulationContext = context;
    if (!forwarder || !context) return;
    // Set before the slots are filled: both the dealer's slots and the mana costs are looked up
    // for this player.
    pIndex = forwarder->commandPlayerId();
    DeckDealer& dealer = *context->battleServices.deckDealer;
    // The dealer's events only tell of later changes, so the present units and cards are read once
    // here.
    for (size_t i = 0; i < unitImages.size(); ++i) ShowCard(unitImages[i], dealer.GetUnitInSlot(pIndex, static_cast<int32_t>(i)));
    for (size_t i = 0; i < cardImages.size(); ++i) ShowCard(cardImages[i], dealer.GetCardInSlot(pIndex, static_cast<int32_t>(i)));
    // The owner is recorded only if the coordinator holds this very context. For a context from
    // elsewhere there is nothing to watch, and BattleAlive then reports true.
    owner_ = {};
    ownedByCoordinator_ = false;
    // Shown mana is never below 0, so -1 differs from every real value and forces the first text
    // update.
    shownMana_ = -1;
    if (GameCoordinator* coordinator = GameCoordinator::instance(engine())) {
        coordinator->gameUI = this;
        if (coordinator->gameSimulationContext.get() == context) {
            owner_ = *coordinator;
            ownedByCoordinator_ = true;
        }
    }
    cardEnteredHand_.Attach(dealer.CardEnteredHand);
    cardPlayed_.Attach(dealer.CardPlayed);
    unitPlayed_.Attach(dealer.UnitPlayed);
}

Platform::Routine MockGameplayUI::InitializeMenuUI(PlayerModelCoordinator*, Camera*) { co_await Platform::NextFrame(); }

// A living dealer is unsubscribed from; one that went with its battle must not be touched, so the
// bridges merely forget it.
void MockGameplayUI::LetGoOfDealer(bool dealerLives) {
    for (auto* bridge : {&cardEnteredHand_, &cardPlayed_, &unitPlayed_}) dealerLives ? bridge->Detach() : bridge->Forget();
}

// Card ids index cardSprites. With three sprites, id 2 shows the last one, while -1 or 3 logs a
// warning and leaves the image without a sprite.
void MockGameplayUI::ShowCard(const Platform::Ref<Platform::Image>& image, int32_t cardId) {
    if (!image) return;
    if (cardId < 0 || static_cast<size_t>(cardId) >= cardSprites.size()) {
        engine().log().Warning("The mock battle interface has no sprite for card " + std::to_string(cardId));
        image->sprite.clear();
    } else {
        image->sprite = cardSprites[static_cast<size_t>(cardId)];
    }
    if (Platform::Text* cost = image->object().FindInChildren<Platform::Text>(); cost && gameSimulationContext)
        cost->SetText(std::to_string(gameSimulationContext->battleServices.cardFactory->GetCardManaCost(cardId, pIndex)));
}

// The card selection is dropped first, so a later click on the field does not play a card chosen
// before the troop.
void MockGameplayUI::UnitClicked(int32_t unitIndex) {
    UnSelectCurrentCard();
    if (commandForwarder) commandForwarder->PlayerActionSpawnUnit(unitIndex);
}

void MockGameplayUI::CardClicked(int32_t cardIndex) {
    // Remembered before the deselection resets it to -1. With card 1 selected, clicking 1 again
    // only deselects it, while clicking 2 moves the selection to 2.
    const int32_t deselected = currentSelectedCard;
    UnSelectCurrentCard();
    if (cardIndex != deselected) SelectCard(cardIndex);
}

// Does not restore the colour of an earlier selection; CardClicked deselects that one beforehand.
void MockGameplayUI::SelectCard(int32_t cardIndex) {
    if (cardIndex < 0 || cardIndex >= static_cast<int32_t>(cardButtons.size())) return;
    currentSelectedCard = cardIndex;
    if (const auto& button = cardButtons[static_cast<size_t>(cardIndex)]; button && button->targetGraphic)
        button->targetGraphic->color = kMockSelected;
}

void MockGameplayUI::UnSelectCurrentCard() {
    if (currentSelectedCard >= 0 && currentSelectedCard < static_cast<int32_t>(cardButtons.size()))
        if (const auto& button = cardButtons[static_cast<size_t>(currentSelectedCard)]; button && button->targetGraphic)
            button->targetGraphic->color = cardColor;
    currentSelectedCard = -1;
}

// Plays the selected card where the pointer's ray meets the ground plane at height 0. A click that
// misses the ground or falls outside the unit bounds sends nothing and keeps the card selected for
// another try.
void MockGameplayUI::PlayfieldClicked() {
    if (currentSelectedCard < 0 || !gameSimulationContext || !commandForwarder || !gameCamera) return;
    Platform::Camera* view = gameCamera->theCamera.get();
    if (!view) view = gameCamera->object().FindInChildren<Platform::Camera>();
    if (!view) return;
    const Platform::Ray ray = view->ScreenPointToRay(Platform::UiSystem::Of(engine()).input().MousePosition());
    const Platform::Plane groundPlane({0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 0.0f});
    const std::optional<float> along = groundPlane.Raycast(ray);
    if (!along) return;
    const glm::vec3 hit = ray.At(*along);
    // The simulation takes whole thousandths, with world z as the second coordinate. The cast cuts
    // towards zero: 2.5 becomes 2500, and -0.0015 becomes -1.
    const Lockstep::Math::Vector2Fixed position{static_cast<int64_t>(hit.x * 1000.0f), static_cast<int64_t>(hit.z * 1000.0f)};
    if (!gameSimulationContext->services.unitBounds->PositionInBounds(position)) return;
    commandForwarder->PlayerActionPlayCard(currentSelectedCard, position);
    UnSelectCurrentCard();
}

void MockGameplayUI::CardEnteredHand(int32_t playerIndex, int32_t cardId, int32_t index) {
    // The dealer reports both players' cards, so those of the opponent are ignored here.
    if (playerIndex != pIndex || index < 0 || index >= static_cast<int32_t>(cardImages.size())) return;
    ShowCard(cardImages[static_cast<size_t>(index)], cardId);
}

// The battle pointers are not cleared here; the next OnFrame notices that the coordinator has
// dropped the context.
void MockGameplayUI::RestartGameClick() {
    if (GameCoordinator* coordinator = GameCoordinator::instance(engine())) coordinator->LeaveBattle();
    if (errorPanel) errorPanel->SetActive(false);
}

void MockGameplayUI::ShowPanel(const std::string& text) {
    if (errorText) errorText->SetText(text);
    if (errorPanel) errorPanel->SetActive(true);
}

// Only compares addresses and never follows gameSimulationContext, which may already point to a
// destroyed battle.
bool MockGameplayUI::BattleAlive() const {
    return !ownedByCoordinator_ || (owner_ && owner_->gameSimulationContext.get() == gameSimulationContext);
}

void MockGameplayUI::OnFrame() {
    GameSimulationContext* context = gameSimulationContext;
    if (!context) return;
    // The battle's coordinator drops its context when the battle is left: the interface lets go
    // (the deck dealer went with it).
    if (!BattleAlive()) {
        LetGoOfDealer(false);
        gameSimulationContext = nullptr;
        commandForwarder = nullptr;
        return;
    }
    // Keeps the panel from being set again each frame. While it is up, the frame goes on to the
    // mana and the keys.
    const bool panelShown = errorPanel && errorPanel->ActiveSelf();
    // Checked before the result, so a bad simulation state is reported ahead of a finished game.
    if (context->simulationManager && context->simulationManager->badStateDetected() && !panelShown) {
        ShowPanel(context->simulationManager->badStateMessage());
        return;
    }
    if (context->score.gameComplete && !panelShown) {
        const SDD::WinningPlayer winner = context->score.winner;
        const bool won = (winner == SDD::WinningPlayer::Player0 && pIndex == 0) || (winner == SDD::WinningPlayer::Player1 && pIndex == 1);
        ShowPanel(std::string("Game Over!!\nYou ") + (winner == SDD::WinningPlayer::Draw ? "Drew!" : won ? "Won!" : "Lost!"));
        return;
    }
    ManaManager& mana = *context->battleServices.manaManager;
    // Spent mana is taken off and the result held at 0: 7 with 3 spent shows 4, and 3 with 5 spent
    // shows 0.
    const int64_t shown = std::max<int64_t>(mana.playerMana[pIndex] - mana.playerSpentMana[pIndex], 0);
    if (manaText && shown != shownMana_) {
        manaText->SetText(std::to_string(shown));
        shownMana_ = shown;
    }
    if (manaSlider) manaSlider->SetValue(mana.GetPlayerManaFloat(pIndex) - mana.GetPlayerSpentManaFloat(pIndex));

    Platform::Engine& eng = engine();
    // Goes straight to the dealer, not through the command forwarder as the troop and card actions
    // do.
    if (MockKeyReleased(eng, Platform::KeyCode::D)) {
        // A deck with no card to deal keeps the hand as it is.
        try {
            DeckDealer& dealer = *context->battleServices.deckDealer;
            dealer.CardWasPlayed(pIndex, dealer.GetCardInSlot(pIndex, 0));
        } catch (const std::exception& error) {
            eng.log().Warning(std::string("The mock battle interface cannot cycle the hand: ") + error.what());
        }
    }
    // The position in each key list is the slot index, so Q is troop 0 and the 1 key is hand card
    // 0. Keys call the click handlers, so pressing a card's number twice deselects it.
    constexpr Platform::KeyCode troops[] = {Platform::KeyCode::Q, Platform::KeyCode::W, Platform::KeyCode::E, Platform::KeyCode::R};
    for (int32_t i = 0; i < 4; ++i)
        if (MockKeyReleased(eng, troops[i])) UnitClicked(i);
    constexpr Platform::KeyCode hand[] = {Platform::KeyCode::Alpha1, Platform::KeyCode::Alpha2, Platform::KeyCode::Alpha3};
    for (int32_t i = 0; i < 3; ++i)
        if (MockKeyReleased(eng, hand[i])) CardClicked(i);
}

void MockGameplayUI::OnDestroyed() {
    // Another interface may have registered since, so the coordinator's pointer is cleared only if
    // it still names this one.
    if (GameCoordinator* coordinator = GameCoordinator::instance(engine()); coordinator && coordinator->gameUI == this)
        coordinator->gameUI = nullptr;
    if (gameSimulationContext && BattleAlive()) LetGoOfDealer(true);
}

void MockGameplayUI::VisitRefs(Platform::RefVisitor& visit) {
    for (auto& r : cardButtons) visit(r);
    for (auto& r : cardImages) visit(r);
    for (auto& r : unitImages) visit(r);
    visit(manaText);
    visit(manaSlider);
    visit(errorPanel);
    visit(errorText);
    visit(owner_);
}

// Tries again each frame until the interface has a context, and does nothing while it keeps one.
// Binding waits for a trainer coordinator with a context, a forwarder and a running game.
void MockBattleBinder::OnFrame() {
    MockGameplayUI* mock = object().Find<MockGameplayUI>();
    if (!mock || mock->gameSimulationContext) return;
    auto* trainer = dynamic_cast<TrainerGameCoordinator*>(GameCoordinator::instance(engine()));
    if (!trainer || !trainer->gameSimulationContext || !trainer->playerCommandForwarder) return;
    if (!trainer->gameSimulationContext->score.gameRunning) return;
    // The last active camera control in the list wins. If none is active the interface is still
    // bound, but PlayfieldClicked returns early without a camera.
    DrovnCameraControl* camera = nullptr;
    for (const auto& control : trainer->sceneCameraControls)
        if (control && control->object().ActiveInHierarchy()) camera = control.get();
    mock->InitializeGameUI(trainer->playerCommandForwarder, camera, trainer->gameSimulationContext.get());
}

}  // namespace Quarrystone::Drovn::Game
