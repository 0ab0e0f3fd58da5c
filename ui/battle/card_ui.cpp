/*
 * Runs one card of the hand: its face, its movement between rest, staged and played heights, and
 * the taps and drags on it. Movement goes through a single tween; MoveTo kills the previous one
 * first, and killing it during a play takes the interruption path that puts the card back. A drag
 * is claimed in OnBeginDrag by storing this card in the shared currentDragObject, and the later
 * drag handlers act only for the card stored there. Releasing it ends in the hand's
 * PlayfieldClicked or its CancelActivationUI, while the placement display draws the reticle along
 * the way.
 */
#include "ui/battle/card_ui.h"

#include <glm/geometric.hpp>

#include "battle/simulation/card_factory.h"
#include "battle/simulation/game_simulation_context.h"
#include "battle/simulation/mana_manager.h"
#include "coordinators/game/game_coordinator.h"
#include "coordinators/game/replay_game_coordinator.h"
#include "platform/ui/ui_system.h"
#include "presentation/tutorial.h"
#include "ui/battle/emote_staging.h"
#include "ui/battle/gameplay_hud.h"
#include "ui/battle/hand_cards.h"
#include "ui/battle/placement_zone.h"
#include "ui/battle/hud_support.h"
#include "ui/toolkit/sprite_manager.h"
#include "ui/toolkit/member_tween.h"

namespace Quarrystone::Drovn::Game {

namespace SDD = SharedDataDefinitions;

// ----- looks -----

void CardUI::LoadCardUI(int32_t card, const SDD::CardRule* rule, GameSimulationContext* gameContext, int32_t player) {
    // No context yet means the first load, which slides the card in; later loads just change its
    // face. The test has to come before context is assigned below.
    if (!context) StartCardDrawingAnimation();
    playerId = player;
    cardId = card;
    cardRule = rule;
    context = gameContext;
    // During the play animation the card flying off keeps its old face, although the ids above
    // already name the new card. The end of the animation asks the hand to update the cards.
    if (!isPlaying) {
        // The face names the card beside its cost.
        if (SpriteManager* sprites = SpriteManager::instance(engine()))
            sprites->SetCardArt(card, cardArt.get(), context && context->IsCardBoosted(playerId, card));
        if (manaCostText) manaCostText->SetText(std::to_string(GetManaCost()));
        if (titleText) {
            // The title from the table made at the set-up (a card of another deck looks it up),
            // written only when it changes.
            const std::string* kept = rule && gameUI ? gameUI->hand->HandCardTitle(card) : nullptr;
            // Looked up only when the hand keeps no title for this card; without a rule the title
            // is empty.
            const std::string title = kept || !rule ? std::string() : HudSupport::CardTitle(engine(), card);
            // A view of either the kept string or the local one, both of which outlive the SetText
            // below.
            const std::string_view shown = kept ? std::string_view(*kept) : std::string_view(title);
            if (titleText->text() != shown) titleText->SetText(shown);
        }
        SetTitleVisible(false);
    }
    if (cardEffectIcon) {
        const int32_t pads = gameUI ? gameUI->XboxControllerCount() : 0;
        // Player 1 needs one pad and player 0 needs two: with a single pad connected, just player
        // 1's cards show the icon.
        cardEffectIcon->SetActive((playerId == 1 && pads >= 1) || (playerId == 0 && pads >= 2));
    }
    // A loaded card starts dark and without glow until a later call marks it playable.
    SetIsPlayableVisuals(false);
}

void CardUI::SetBasePosition() { SetY(Height() * defaultHeightMutliplier); }

void CardUI::SetIsPlayableVisuals(bool cardIsPlayable) {
    // Remembered even for a hidden card, which stays dark here; StartCardUnhideAnim reads it to
    // decide whether to brighten the card.
    isPlayable = cardIsPlayable;
    if (manaGlow) manaGlow->SetActive(cardIsPlayable);
    if (!cardIsPlayable) StartCardDarkenAnim();
    else if (!isHidden) StartCardUndarkenAnim();
}

void CardUI::SetPortraitCooldownRadial(float percentTimeLeft) {
    if (percentTimeLeft == lastCooldownValue) return;
    lastCooldownValue = percentTimeLeft;
    if (portraitCooldown) portraitCooldown->SetFillAmount(percentTimeLeft);
}

int32_t CardUI::GetManaCost() const {
    // Falls back to the rule's plain cost when there is no factory to ask or the card id is 0, and
    // to 0 without a rule. The factory's answer depends on the player as well as the card.
    if (!context || !context->battleServices.cardFactory || cardId == 0) return cardRule ? cardRule->ManaCost : 0;
    return context->battleServices.cardFactory->GetCardManaCost(cardId, playerId);
}

bool CardUI::HaveManaForCard() const {
    if (!context || !context->battleServices.manaManager) return false;
    const ManaManager& mana = *context->battleServices.manaManager;
    // Mana already spent is taken off first: 5.4 held with 2 spent leaves 3.4, enough for a cost
    // of 3 but not of 4.
    return mana.GetPlayerManaFloat(playerId) - mana.GetPlayerSpentManaFloat(playerId) >=
           static_cast<float>(GetManaCost());
}

bool CardUI::CardSpawnsUnit() const { return cardRule && cardRule->SpawnsUnit != 0; }
bool CardUI::CardPlayableZoneRestricted() const {
    return cardRule && HudSupport::ZoneRestricted(cardRule->Bounds);
}
bool CardUI::CardRestrictedToCapturePoints() const { return cardRule && cardRule->Bounds == SDD::CardBounds::CapturePoint; }
bool CardUI::CardRestrictedToFarthestCapturePoint() const {
    return cardRule && cardRule->Bounds == SDD::CardBounds::FarthestCapturePoint;
}
bool CardUI::CardRestrictedToBunkers() const { return cardRule && cardRule->Bounds == SDD::CardBounds::Bunker; }
bool CardUI::CardZoneIsWholeField() const { return cardRule && cardRule->Bounds == SDD::CardBounds::Everywhere; }
bool CardUI::CardAnimInProgress() const { return motion_.IsPlaying(); }

// ----- animations -----

float CardUI::Height() const { return uiTrans ? uiTrans->sizeDelta().y : 0.0f; }

void CardUI::SetY(float y) {
    if (uiTrans) uiTrans->SetAnchoredPosition({uiTrans->anchoredPosition().x, y});
}

void CardUI::SetTitleVisible(bool visible) {
    // Hides the title through its alpha, so the text and its object stay in place.
    if (titleText) titleText->SetColor(visible ? Platform::Colors::White : Platform::Color{1, 1, 1, 0});
}

// Starts the card's one motion, ending any earlier one. Without a transform there is nothing to
// move, and done is called at once so that the steps chained to it still happen.
void CardUI::MoveTo(float y, float duration, bool unscaled, std::function<void()> done) {
    KillAllMotionTweens();
    if (!uiTrans) {
        if (done) done();
        return;
    }
    motion_ = TweenAnchoredY(Platform::Tweens::Of(engine()), *uiTrans, y, duration)
                  .SetEase(Platform::Ease::OutCubic)
                  .SetUnscaled(unscaled)
                  .SetTarget(*this);
    if (done) motion_.OnComplete(std::move(done));
}

void CardUI::KillAllMotionTweens() {
    if (motion_.IsActive()) {
        // Read before the kill and acted on after it, so that whatever the interruption handler
        // starts is not caught by this kill.
        const bool wasPlaying = isPlaying;
        motion_.Kill();
        if (wasPlaying) OnPlayAnimInterrupt();
    }
}

void CardUI::StartCardDrawingAnimation() {
    KillAllMotionTweens();
    if (uiCanvG) uiCanvG->SetAlpha(1.0f);
    if (borderCanvasGroup) borderCanvasGroup->SetAlpha(1.0f);
    SetTitleVisible(false);
    // Jumps to the starting height and slides from there. The old tween was killed above, as it
    // would go on writing the height.
    SetY(Height() * startingHeightMultiplier);
    isStaged = false;
    // On unscaled time, so a card is drawn at the same pace when the game's time is slowed or
    // stopped.
    MoveTo(Height() * defaultHeightMutliplier, drawdiscardAnimDuration, true);
    if (gameUI) gameUI->PlaySound(gameUI->hand->drawCardSfx);
}

void CardUI::StartCardStagingAnimation() {
    SetTitleVisible(true);
    const float offset = gameUI ? gameUI->emotes->unitButtonTweenHeight : 0.0f;
    MoveTo(Height() * stagingHeightMultipler + offset, stageunstageAnimDuration);
    // The emote panel goes back to its place under the staged card.
    if (gameUI) gameUI->emotes->moveEmoteContainerToOriginalPosition(0.5f);
    isStaged = true;
    if (gameUI) gameUI->PlaySound(gameUI->hand->stageCardSfx);
}

void CardUI::StartCardUnstagingAnimation() {
    SetTitleVisible(false);
    MoveTo(Height() * defaultHeightMutliplier, stageunstageAnimDuration);
    isStaged = false;
    if (gameUI) gameUI->PlaySound(gameUI->hand->unstageCardSfx);
}

void CardUI::StartCardDiscardingAnimation() {
    // Sinks to the resting height first; the completion then runs the draw animation, which brings
    // the card in again from its starting height.
    MoveTo(Height() * defaultHeightMutliplier, drawdiscardAnimDuration, false, [this] { StartCardDrawingAnimation(); });
    isStaged = false;
    if (gameUI) gameUI->PlaySound(gameUI->hand->discardCardSfx);
}

void CardUI::StartCardPlayingAnimation() {
    // Must come before isPlaying is raised. Otherwise the kill inside MoveTo would find the old
    // tween with the flag up and treat this play as interrupted before it began.
    KillAllMotionTweens();
    isPlaying = true;
    const float offset = gameUI ? gameUI->emotes->unitButtonTweenHeight : 0.0f;
    const float top = Height() * playingHeightMultipler + offset;
    if (borderCanvasGroup) borderCanvasGroup->SetAlpha(0.0f);
    MoveTo(top, playAnimDuration, false, [this] {
        // Lowered first: LoadCardUI refuses to redraw the face while it is up, and the draw
        // animation below would take its own kill of the motion for an interrupted play.
        isPlaying = false;
        SetY(Height() * defaultHeightMutliplier);
        if (borderCanvasGroup) borderCanvasGroup->SetAlpha(1.0f);
        if (gameUI) gameUI->hand->UpdateCardUI();
        StartCardDrawingAnimation();
    });
    isPlaying = true;
    isStaged = false;
    if (gameUI) gameUI->PlaySound(gameUI->hand->playCardSfx);
}

void CardUI::StartCardHideAnim() {
    StartCardDarkenAnim();
    MoveTo(Height() * defaultHeightMutliplier, hidingAnimDuration);
    isHidden = true;
    isStaged = false;
    SetTitleVisible(false);
}

void CardUI::StartCardUnhideAnim() {
    if (isPlaying) return;   // the play animation owns the card's motion
    // A card that cannot be played comes back into place but stays dark.
    if (isPlayable) StartCardUndarkenAnim();
    MoveTo(Height() * defaultHeightMutliplier, hidingAnimDuration);
    isHidden = false;
    isStaged = false;
    SetTitleVisible(false);
}

void CardUI::StartCardDarkenAnim() {
    if (darken_.IsActive()) darken_.Kill();
    if (!cardArt) return;
    // The material changes at once while the colour takes hidingAnimDuration to darken. The factor
    // applies to red, green and blue, and the alpha stays that of artColor.
    cardArt->material = "Grayscale";
    darken_ = TweenColorOf(*this, &CardUI::cardArt, glm::vec4(glm::vec3(artColor) * hidingDarkenPercent, artColor.a),
                           hidingAnimDuration);
}

void CardUI::StartCardUndarkenAnim() {
    if (darken_.IsActive()) darken_.Kill();
    if (!cardArt) return;
    cardArt->material.clear();
    darken_ = TweenColorOf(*this, &CardUI::cardArt, artColor, hidingAnimDuration);
}

// Undoes what the play animation did to the card, its height and its hidden border, without
// waiting for the completion. The flag goes down before the hand updates, so that the face can be
// redrawn.
void CardUI::OnPlayAnimInterrupt() {
    SetY(Height() * defaultHeightMutliplier);
    if (uiCanvG) uiCanvG->SetAlpha(1.0f);
    if (borderCanvasGroup) borderCanvasGroup->SetAlpha(1.0f);
    if (!isPlaying) return;
    isPlaying = false;
    if (gameUI) gameUI->hand->UpdateCardUI();
}

void CardUI::ResetUI() {
    isHidden = false;
    isStaged = false;
    if (cardArt) {
        cardArt->SetColor(artColor);
        cardArt->material.clear();
    }
    SetTitleVisible(false);
    if (borderCanvasGroup) borderCanvasGroup->SetAlpha(1.0f);
}

// ----- taps and drags -----

bool CardUI::InReplay() const {
    GameCoordinator* coordinator = GameCoordinator::instance(engine());
    // A replay is recognised by the coordinator's type; the pointer and drag handlers then ignore
    // input.
    return coordinator && dynamic_cast<ReplayGameCoordinator*>(coordinator) != nullptr;
}

bool CardUI::HandHolding() const {
    TutorialUI* tutorial = TutorialUI::instance(engine());
    return tutorial && tutorial->InBattleHandholdingMode();
}

void CardUI::OnCardPressUp(bool hotkeyActivated) {
    if (!interactable || isPlaying || !gameUI) return;
    // True while a card is being dragged, this one or another.
    const bool dragLive = static_cast<bool>(shared(engine()).currentDragObject);
    if (!isStaged) {
        // Pressing a hidden card first cancels the current activation, then puts this card
        // forward. During a drag the cancel is left out.
        if (isHidden && !dragLive) gameUI->hand->CancelActivationUI();
        TryPlayCard(hotkeyActivated);
    } else if (!dragLive) {
        // A second tap on a staged card takes it back.
        gameUI->hand->CancelActivationUI();
    }
}

void CardUI::TryPlayCard(bool) {
    if (!gameUI) return;
    // Nothing is played yet: the hand displays the card and waits for a place on the field.
    gameUI->hand->DisplayCard(cardIndex);
    gameUI->hand->WaitingForCardToBePlayed = true;
}

void CardUI::OnPointerUp(Platform::PointerEventData&) {
    if (InReplay()) return;
    OnCardPressUp(false);
}

void CardUI::OnBeginDrag(Platform::PointerEventData& e) {
    if (InReplay() || playLock || !interactable) return;
    if (borderCanvasGroup) borderCanvasGroup->SetAlpha(0.2f);
    // Claimed before OnCardPressUp, which reads it: with a drag live, a card that was already
    // staged stays staged instead of being cancelled.
    shared(engine()).currentDragObject = *this;
    OnCardPressUp(false);
    dragStartTime = static_cast<float>(engine().time().UnscaledNow());
    // The point used for the field lies above the finger by DragRaise, so that the finger does not
    // cover it.
    dragStartPos = e.position + glm::vec2(0.0f, DragRaise);
    lastPos = dragStartPos;
    passedDragThreshold = false;
    if (gameUI && gameUI->placement->dragCancelFrame && !HandHolding()) gameUI->placement->dragCancelFrame->SetActive(true);
}

void CardUI::OnDrag(Platform::PointerEventData& e) {
    if (shared(engine()).currentDragObject.get() != this || InReplay() || playLock) return;
    // Worked out afresh on each drag event and kept between events, so OnFrame goes on scrolling
    // while the finger rests near an edge.
    draggingUp = draggingDown = dragCancel = false;
    lastPos = e.position + glm::vec2(0.0f, DragRaise);
    // Stays set for the rest of the drag, even if the finger returns to its start.
    if (glm::distance(dragStartPos, lastPos) > DragThreshold) passedDragThreshold = true;
    const float height = Platform::UiSystem::Of(engine()).ScreenSize().y;
    // Measured from the finger itself, not the raised point. On a screen 1000 high, above 900
    // scrolls up and below 100 scrolls down; a height of zero counts as the middle, so neither
    // happens.
    const float fraction = height > 0.0f ? e.position.y / height : 0.5f;
    if (fraction > 0.9f) draggingUp = true;
    if (fraction < 0.1f) draggingDown = true;
    if (fraction < CancelFraction && !HandHolding()) dragCancel = true;
    if (gameUI) gameUI->placement->ShowDragSpellReticle(lastPos, cardId, cardRule);
}

void CardUI::OnFrame() {
    if (shared(engine()).currentDragObject.get() != this || HandHolding() || !gameUI) return;
    auto& cameras = DrovnCameraControl::drovnCameras(engine());
    if (draggingUp || draggingDown) {
        for (auto& camera : cameras) {
            if (!camera) continue;
            if (draggingUp) camera->ScrollUp();
            else camera->ScrollDown();
        }
        // The cameras have scrolled under a finger that may not have moved, so the field point
        // below it has to be found again.
        gameUI->placement->ShowDragSpellReticle(lastPos, cardId, cardRule);
    }
    // Comes after the scrolling, which may just have shown the reticle again; near the cancel area
    // it must end up hidden.
    if (dragCancel) {
        gameUI->placement->EndDragSpellReticle();
        gameUI->placement->ShowCancelDrag();
    } else {
        gameUI->placement->HideCancelDrag();
    }
}

void CardUI::OnEndDrag(Platform::PointerEventData&) {
    if (shared(engine()).currentDragObject.get() != this || InReplay() || playLock) return;
    if (gameUI && gameUI->placement->dragCancelFrame) gameUI->placement->dragCancelFrame->SetActive(false);
    // A short touch that stayed within the threshold counts as a tap and not as a drop on the
    // field.
    if (static_cast<float>(engine().time().UnscaledNow()) - dragStartTime < FlickSeconds && !passedDragThreshold)
        dragCancel = true;
    if (borderCanvasGroup) borderCanvasGroup->SetAlpha(1.0f);
    // Released before the hand is told, so that code reached from there finds no drag in progress.
    shared(engine()).currentDragObject = {};
    if (gameUI) {
        gameUI->placement->EndDragSpellReticle();
        // While the tutorial leads the player by the hand, a release goes to the field even where
        // it would otherwise cancel.
        if (!dragCancel || HandHolding()) gameUI->hand->PlayfieldClicked(lastPos);
        else gameUI->hand->CancelActivationUI();
        gameUI->placement->HideCancelDrag();
    }
    dragCancel = false;
}

void CardUI::OnEnabled() {
    draggingUp = draggingDown = dragCancel = false;
    // Clears the shared drag whichever card holds it, so enabling a card ends a drag in progress.
    shared(engine()).currentDragObject = {};
}

void CardUI::OnAppFocus(bool focused) {
    // Losing focus may mean that no end of the drag arrives, so it is wound up here as a cancel.
    // The first card to get the call clears the shared drag, and the others then skip this block.
    if (!focused && shared(engine()).currentDragObject) {
        shared(engine()).currentDragObject = {};
        if (gameUI) {
            gameUI->placement->EndDragSpellReticle();
            gameUI->hand->CancelActivationUI();
            gameUI->placement->HideCancelDrag();
            if (gameUI->placement->dragCancelFrame) gameUI->placement->dragCancelFrame->SetActive(false);
        }
        draggingUp = draggingDown = dragCancel = false;
    }
    // Runs on gaining focus as well as losing it, and brings back the border that OnBeginDrag had
    // dimmed to 0.2.
    if (borderCanvasGroup) borderCanvasGroup->SetAlpha(1.0f);
}

}  // namespace Quarrystone::Drovn::Game
