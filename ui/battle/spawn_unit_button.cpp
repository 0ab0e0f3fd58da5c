/*
 * Runs the troop buttons under the hand and tells taps from drags on the battlefield. UnitButtons
 * binds each button to its slot's unit, and the button then keeps its look from the card's cost,
 * the mana and the cooldown fraction it is fed. A press leaves as a slot number through the
 * command forwarder, and the button stays dark until FlashUnitButton reports how the spawn went.
 * The playfield handlers share the hud's click flags, which a press sets and a release clears.
 */
#include "ui/battle/spawn_unit_button.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <limits>

#include "battle/simulation/card_factory.h"
#include "battle/simulation/command_forwarder.h"
#include "battle/simulation/deck_dealer.h"
#include "battle/units/unit.h"
#include "battle/simulation/game_simulation_context.h"
#include "battle/simulation/mana_manager.h"
#include "platform/ui/ui_system.h"
#include "presentation/tutorial.h"
#include "ui/battle/gameplay_hud.h"
#include "ui/battle/hand_cards.h"
#include "ui/battle/mana_display.h"
#include "ui/toolkit/member_tween.h"
#include "ui/toolkit/sprite_manager.h"

namespace Quarrystone::Drovn::Game {

namespace SDD = SharedDataDefinitions;

void SpawnUnitButton::Initialize(int32_t unit, ICommandForwarder* forwarder, int32_t slot,
                                 GameSimulationContext* simcontext, GameplayHud* parentUI) {
    gameplayUI = parentUI ? Platform::Ref<GameplayHud>(*parentUI) : Platform::Ref<GameplayHud>();
    context = simcontext;
    commandForwarder = forwarder;
    unitId = unit;
    slotIndex = slot;
    // Without a hud the button belongs to player 0; the cost, the boost and the mana below are all
    // looked up for this player.
    const int32_t player = parentUI ? parentUI->playerId : 0;
    manaCost = context && context->battleServices.cardFactory
                   ? context->battleServices.cardFactory->GetCardManaCost(unitId, player)
                   : 0;
    if (manaCostText) manaCostText->SetText(std::to_string(manaCost));
    // The troop's face, naming it beside its cost.
    if (SpriteManager* sprites = SpriteManager::instance(engine()))
        sprites->SetCardArt(unitId, portrait.get(), context && context->IsCardBoosted(player, unitId));
    if (context && context->battleServices.manaManager) {
        const ManaManager& mana = *context->battleServices.manaManager;
        // What counts is the mana left after spending, fraction included: 5.5 held with 2 spent
        // leaves 3.5, so a card of cost 4 starts grey.
        const bool affordable =
            mana.GetPlayerManaFloat(player) - mana.GetPlayerSpentManaFloat(player) >= static_cast<float>(manaCost);
        if (portrait) portrait->material = affordable ? std::string() : std::string("Grayscale");
    }
    if (controllerImage) {
        const int32_t pads = XboxControllerCount();
        const int32_t commander = forwarder ? forwarder->commandPlayerId() : 0;
        // Commander 1 needs one pad for the picture to show, commander 0 needs two. With a single
        // pad connected, only commander 1's buttons show it.
        controllerImage->SetActive((commander == 0 && pads > 1) || (commander == 1 && pads > 0));
    }
    if (portraitDarken) portraitDarken->SetActive(false);
    for (UIFlasher* flash : {successFlash.get(), failFlash.get()})
        if (flash) flash->Reset();
}

void SpawnUnitButton::SetPortraitCooldownRadial(float percentTimeLeft) {
    const bool was = cooldownReady;
    // Ready means a fraction of 0, give or take about a millionth, so rounding in the caller's
    // division cannot hold the button back.
    cooldownReady = std::fabs(percentTimeLeft) <= std::numeric_limits<float>::epsilon() * 8.0f;
    // The looks change only when readiness flips. Going from 0.4 to 0 gives one punch, the colours
    // and the glow; further calls with 0 do nothing, so the punch does not restart on each update.
    if (was && !cooldownReady) {
        if (portrait) portrait->material = "Grayscale";
        if (manaGlow) manaGlow->SetActive(false);
    } else if (!was && cooldownReady) {
        if (portraitCooldown)
            if (Platform::Transform* parent = portraitCooldown->transform().parent())
                Toolkit::PunchLocalScale(Platform::Tweens::Of(engine()), *parent, glm::vec3(manaPopTweenSize),
                                          manaPopTweenDuration, 10, 1.0f)
                    .SetTarget(parent->object());
        if (portrait) portrait->material.clear();
        if (manaGlow) manaGlow->SetActive(true);
    }
    // The starting value of -1 lies outside the fractions fed in, so the first call sets the fill
    // even when it is 0.
    if (percentTimeLeft != lastFillAmount) {
        lastFillAmount = percentTimeLeft;
        if (portraitCooldown) portraitCooldown->SetFillAmount(percentTimeLeft);
    }
}

void SpawnUnitButton::SpawnOnButtonPress() {
    // The press trusts the readiness last set by SetPortraitCooldownRadial and does not compare
    // mana itself.
    if (cooldownReady) {
        if (TutorialUI* tutorial = TutorialUI::instance(engine())) {
            using T = SDD::Tutorial;
            // Slot 2 has no tutorial event. Slots 0 and 3 raise theirs for both matches, slot 1
            // for the first match only.
            switch (slotIndex) {
                case 0:
                    tutorial->TriggerTutorialEvent(T::TutorialFirstMatch, TutorialAction::UnitOne);
                    tutorial->TriggerTutorialEvent(T::TutorialSecondMatch, TutorialAction::UnitOne);
                    break;
                case 1: tutorial->TriggerTutorialEvent(T::TutorialFirstMatch, TutorialAction::UnitTwo); break;
                case 3:
                    tutorial->TriggerTutorialEvent(T::TutorialFirstMatch, TutorialAction::UnitFour);
                    tutorial->TriggerTutorialEvent(T::TutorialSecondMatch, TutorialAction::UnitFour);
                    break;
                default: break;
            }
        }
        if (gameplayUI) gameplayUI->mana->HideLowManaWarning();
        // The slot is sent, not the unit. A button that was never initialized still has slot -1
        // and sends nothing.
        if (commandForwarder && slotIndex >= 0) commandForwarder->PlayerActionSpawnUnit(slotIndex);
        // Stays on until SpawnSuccess or SpawnFailed lifts it, so each command needs one of the
        // two as its answer.
        if (portraitDarken) portraitDarken->SetActive(true);
        if (gameplayUI) gameplayUI->PlaySound(playedSfx);
    } else {
        if (gameplayUI) {
            gameplayUI->mana->ShowLowManaWarning(manaCost);
            gameplayUI->PlaySound(failedSfx);
        }
    }
}

void SpawnUnitButton::SpawnSuccess() {
    if (successFlash) successFlash->Flash();
    if (portraitDarken) portraitDarken->SetActive(false);
}
void SpawnUnitButton::SpawnFailed() {
    if (failFlash) failFlash->Flash();
    if (portraitDarken) portraitDarken->SetActive(false);
}

void SpawnUnitButton::StartTutorialHighlight() {
    // Ends a pulse that is still running, since two endless tweens would otherwise both write the
    // same alpha.
    highlightPulse.Kill();
    Platform::CanvasGroup* group = tutorialHighlight.get();
    if (!group) return;
    group->SetAlpha(0.0f);
    highlightPulse = Toolkit::TweenMember(tutorialHighlight, &Platform::CanvasGroup::alpha, 0.5f, 0.5f)
                         .SetEase(Platform::Ease::InCubic)
                         .SetLoops(-1, Platform::LoopType::Yoyo)
                         .SetUnscaled();
}

void SpawnUnitButton::StopTutorialHighlight() {
    highlightPulse.Kill();
    if (tutorialHighlight) tutorialHighlight->SetAlpha(0.0f);
}

void SpawnUnitButton::SetButtonInteractability(bool interactable) {
    if (myButton) myButton->interactable = interactable;
}

int32_t SpawnUnitButton::XboxControllerCount() const {
    int32_t count = 0;
    // Counts the names that contain XBOX in capitals; the search is case-sensitive.
    for (const std::string& name : Platform::UiSystem::Of(engine()).input().JoystickNames())
        if (!name.empty() && name.find("XBOX") != std::string::npos) ++count;
    return count;
}

// ----- the playfield -----

void PlayfieldClickUI::OnPointerDown(Platform::PointerEventData& e) {
    startClickPos = e.position;
    if (!gameplayUI) return;
    gameplayUI->playfieldClickDown = true;
    gameplayUI->playfieldClick = true;
}

void PlayfieldClickUI::OnDrag(Platform::PointerEventData& e) {
    startClickPos = e.pressPosition;
    if (!gameplayUI) return;
    gameplayUI->playfieldClickDown = false;
    gameplayUI->playfieldClick = true;
}

void PlayfieldClickUI::OnPointerUp(Platform::PointerEventData& e) {
    // The distance has to be taken before the start point is zeroed, and the hand is called while
    // the hud's click flags still stand.
    if (gameplayUI && glm::distance(startClickPos, e.position) <= maxDisplacement) gameplayUI->hand->PlayfieldClicked();
    startClickPos = {0.0f, 0.0f};
    if (!gameplayUI) return;
    gameplayUI->playfieldClickDown = false;
    gameplayUI->playfieldClick = false;
}

void CancelActivationHandler::OnPointerDown(Platform::PointerEventData&) {
    if (gameUI) gameUI->hand->CancelActivationUI();
}

// ----- the row of troop buttons, the hub's part -----

void UnitButtons::InitializeSpawnButtons() {
    GameSimulationContext* const context = hub->context;
    const int32_t playerId = hub->playerId;
    if (!context || !context->battleServices.deckDealer) return;
    for (size_t i = 0; i < spawnButtons.size(); ++i) {
        if (!spawnButtons[i]) continue;
        // The index in the row is the slot, so an empty entry is skipped without shifting the
        // buttons after it.
        const int32_t slot = static_cast<int32_t>(i);
        spawnButtons[i]->Initialize(context->battleServices.deckDealer->GetUnitInSlot(playerId, slot), hub->commandForwarder,
                                    slot, context, hub.get());
    }
}

int32_t UnitButtons::GetUnitUIIndex(int32_t unitId) const {
    int32_t found = -1;
    // There is no early exit, so the last match wins: with the same unit in slots 0 and 2 the
    // result is 2.
    for (size_t i = 0; i < spawnButtons.size(); ++i)
        if (spawnButtons[i] && spawnButtons[i]->unitId == unitId) found = static_cast<int32_t>(i);
    return found;
}

void UnitButtons::FlashUnitButton(int32_t unitId, bool spawnSucceeded) {
    const int32_t index = GetUnitUIIndex(unitId);
    // A unit without a button in the row gets neither flash nor sound.
    if (index < 0) return;
    if (spawnSucceeded) {
        spawnButtons[index]->SpawnSuccess();
        hub->PlaySound(unitSpawnSuccessSfx);
    } else {
        spawnButtons[index]->SpawnFailed();
        hub->PlaySound(unitSpawnFailedSfx);
    }
}

void UnitButtons::SpawnUnitKey(int32_t slotIndex) {
    // A key goes straight to the forwarder while the battle runs, past the button's readiness
    // check, darkening, sound and tutorial events.
    if (hub->context && hub->context->score.gameRunning && hub->commandForwarder)
        hub->commandForwarder->PlayerActionSpawnUnit(slotIndex);
}

}  // namespace Quarrystone::Drovn::Game
