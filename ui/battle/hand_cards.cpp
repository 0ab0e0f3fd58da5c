// The battle display's hand (see hand_cards.h): a hand card staged, the tap or drag that plays it,
// the staged card closed again. Every play leaves through the hub's command forwarder.

#include "ui/battle/hand_cards.h"

#include <glm/geometric.hpp>

#include <string>

#include "app/game_master.h"
#include "battle/simulation/card_factory.h"
#include "battle/simulation/command_forwarder.h"
#include "battle/simulation/deck_dealer.h"
#include "battle/simulation/game_simulation_context.h"
#include "platform/render/camera.h"
#include "platform/ui/ui_system.h"
#include "ui/battle/card_playable_zone.h"
#include "ui/battle/card_ui.h"
#include "ui/battle/emote_staging.h"
#include "ui/battle/gameplay_hud.h"
#include "ui/battle/hud_support.h"
#include "ui/battle/mana_display.h"
#include "ui/battle/placement_zone.h"

namespace Quarrystone::Drovn::Game {

namespace SDD = SharedDataDefinitions;
using HudSupport::Show;
using HudSupport::Shown;
using Lockstep::Math::Vector2Fixed;

namespace {

// The local deck of a side, or null.
const SDD::PublicDeck* HandDeckOf(const GameSimulationContext* context, int32_t side) {
    // The side is checked before it is used as an index, and an empty profile also yields null.
    if (!context || (side != 0 && side != 1) || !context->playerProfiles[static_cast<size_t>(side)]) return nullptr;
    const auto& profile = *context->playerProfiles[static_cast<size_t>(side)];
    return profile.ActiveDeck ? &*profile.ActiveDeck : nullptr;
}

}  // namespace

// Fills one hand display with a card and its rule. A slot outside the hand, or one without a
// display, is logged and skipped.
void HandCards::LoadHandCard(int32_t slot, int32_t cardId) {
    GameSimulationContext* const context = hub->context;
    const int32_t playerId = hub->playerId;
    if (slot < 0 || slot >= static_cast<int32_t>(cardDisplays.size()) || !cardDisplays[slot]) {
        engine().log().Warning("GameplayUI: hand slot " + std::to_string(slot) + " is out of range");
        return;
    }
    cardDisplays[slot]->LoadCardUI(cardId, hub->CardRuleOf(cardId), context, playerId);
}

void HandCards::UpdateCardUI() {
    GameSimulationContext* const context = hub->context;
    const int32_t playerId = hub->playerId;
    if (!context || !context->battleServices.deckDealer) return;
    for (int32_t slot = 0; slot < 3; ++slot) {
        const int32_t card = context->battleServices.deckDealer->GetCardInSlot(playerId, slot);
        // The dealer's 0 means no card in the slot, whose display then keeps what it had.
        if (card != 0) LoadHandCard(slot, card);
    }
}


// Stages a hand card: shows the activation layer, records the index that PlayfieldClicked and
// CancelActivationUI work from, animates the hand and marks where the card may go. It sends no
// command; the play follows from a later tap.
void HandCards::DisplayCard(int32_t cardIndex) {
    GameSimulationContext* const context = hub->context;
    const int32_t playerId = hub->playerId;
    if (!context || !context->battleServices.cardFactory) return;
    if (cardIndex < 0 || cardIndex >= 3 || !cardDisplays[cardIndex]) {
        engine().log().Warning("GameplayUI: no hand card " + std::to_string(cardIndex) + " to stage");
        return;
    }
    TutorialUI* tutorial = TutorialUI::instance(engine());
    const bool firstMatch = TutorialUI::shared(engine()).activeTutorial == SDD::Tutorial::TutorialFirstMatch;
    // Exactly one of the two texts can show. With fewer than two controllers it is the fullscreen
    // one, and only if a tutorial UI exists and the first-match tutorial is not the active one.
    if (hub->XboxControllerCount() >= 2) {
        Show(fullscreenCardActivationText, false);
        Show(fullCardActivateText, true);
    } else {
        Show(fullCardActivateText, false);
        Show(fullscreenCardActivationText, !(firstMatch || !tutorial));
    }
    Show(fullscreenActivationUI, true);
    DisplayedCardIndex = cardIndex;
    SetCardStaging(cardIndex);
    CardUI& card = *cardDisplays[cardIndex];
    if (card.cardId == 82) TriggerTutorial(SDD::Tutorial::TutorialFirstMatch, TutorialAction::StageFireball);
    if (card.cardId == 83) TriggerTutorial(SDD::Tutorial::TutorialSecondMatch, TutorialAction::StageArtilleryBarrage);
    const bool ext = context->battleServices.cardFactory->CardUsesExtendedPlayZone(card.cardId, playerId);
    // An extended zone leads here even for a card without a restriction of its own. The zone is
    // updated and shown first, then the highlight is picked by the first matching restriction,
    // with the plain zone as the fallback.
    if (ext || card.CardPlayableZoneRestricted()) {
        hub->placement->UpdatePlayableZone(true, ext);
        Show(hub->placement->playableZoneObject, true);
        if (hub->placement->playableZone) {
            const bool manaReady = hub->mana->displayedCardManaReady;
            if (card.CardRestrictedToCapturePoints())
                hub->placement->playableZone->HighlightOwnedCapturePoints(playerId, *context, manaReady);
            else if (card.CardRestrictedToFarthestCapturePoint())
                hub->placement->playableZone->HighlightFarthestOwnedCapturePoint(playerId, *context, manaReady);
            else if (card.CardRestrictedToBunkers())
                hub->placement->playableZone->HighlightBunkers(playerId, *context, manaReady);
            else
                hub->placement->playableZone->TurnOnZoneRestriction();
        }
    } else if (card.CardZoneIsWholeField()) {
        hub->placement->UpdatePlayableZone(false, false);
        Show(hub->placement->playableZoneObject, true);
        if (hub->placement->playableZone) hub->placement->playableZone->TurnOnWholeMap(hub->placement->dragVisualizerManaReady);
    }
}

// Turns a tap into a play: checks the mana, projects the point onto the ground, restricts it to
// the card's bounds and sends the command. Each early return before the command leaves
// DisplayedCardIndex as it was, so the card can be tried again.
void HandCards::PlayfieldClicked(std::optional<glm::vec2> screenPosition) {
    GameSimulationContext* const context = hub->context;
    const int32_t playerId = hub->playerId;
    if (!context || !context->score.gameRunning) return;
    // An open emote grid is closed without ending the tap, so a staged card is still played by it.
    // The index -1 unstages no card and only brings the hidden ones back.
    if (Shown(hub->emotes->emoteButtonGrid)) {
        hub->emotes->RaiseUnitButtonContainer();
        SetCardUnstaging(-1);
        hub->emotes->UnstageEmoteUI();
    }
    // Here -1 means that nothing is staged.
    if (DisplayedCardIndex < 0 || DisplayedCardIndex >= 3 || !cardDisplays[DisplayedCardIndex]) return;
    CardUI& card = *cardDisplays[DisplayedCardIndex];
    if (!card.HaveManaForCard()) {
        hub->mana->ShowLowManaWarning(card.GetManaCost());
        return;
    }
    const glm::vec2 point = screenPosition ? *screenPosition : Platform::UiSystem::Of(engine()).input().MousePosition();
    // The ray through the point onto the ground (y = 0).
    Platform::Camera* view = nullptr;
    if (hub->gameCamera) {
        // The camera control's own reference comes first, then a camera among its children.
        view = hub->gameCamera->theCamera.get();
        if (!view) view = hub->gameCamera->object().FindInChildren<Platform::Camera>();
    }
    if (!view) return;
    const Platform::Ray ray = view->ScreenPointToRay(point);
    const Platform::Plane groundPlane({0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 0.0f});
    const std::optional<float> along = groundPlane.Raycast(ray);
    // A ray that misses the ground gives no point, so nothing is played.
    if (!along) return;
    const int32_t cardId = card.cardId;
    // Reported only once mana and ground point are settled, so a tap that fails on either does not
    // advance the tutorial.
    if (cardId == 82) TriggerTutorial(SDD::Tutorial::TutorialFirstMatch, TutorialAction::PlayFirebomb);
    if (cardId == 83) TriggerTutorial(SDD::Tutorial::TutorialSecondMatch, TutorialAction::PlayArtilleryBarrage);

    const glm::vec3 hit = ray.At(*along);
    // The simulation counts in thousandths, with the world's z as its second axis. The cast drops
    // the rest: 1.2345 becomes 1234.
    const Vector2Fixed requested{static_cast<int64_t>(hit.x * 1000.0f), static_cast<int64_t>(hit.z * 1000.0f)};
    CardFactory& factory = *context->battleServices.cardFactory;
    // The command carries this restricted point, while the side check below uses the tapped one.
    const Vector2Fixed pos = factory.RestrictCardToPlayableBounds(cardId, playerId, requested);
    const SDD::CardRule* rule = card.cardRule;
    const SDD::CardBounds bounds = rule ? rule->Bounds : SDD::CardBounds::Untargeted;
    // Cards without a zone need no placement checks. The index is cleared only after the command
    // has used it.
    if (!HudSupport::ZoneRestricted(bounds)) {
        hub->commandForwarder->PlayerActionPlayCard(DisplayedCardIndex, pos);
        WaitingForCardToBePlayed = false;
        DisplayedCardIndex = -1;
        hub->placement->ShowSpellReticle(hit, cardId, rule);
        hub->mana->HideLowManaWarning();
        return;
    }
    const bool ext = factory.CardUsesExtendedPlayZone(cardId, playerId);
    const glm::vec3 marker = hit + glm::vec3(0.0f, 0.5f, 0.0f);
    // Side 0 may play up to its limit and side 1 down to its own. With a limit of 2000, thus 2.0,
    // side 0 is outside at z = 2.5 and side 1 at z = 1.5; a point on the limit is inside for both.
    bool outside = playerId == 0 ? static_cast<float>(context->GetFieldSpawnMaxY(0, ext)) / 1000.0f < marker.z
                                 : marker.z < static_cast<float>(context->GetFieldSpawnMaxY(1, ext)) / 1000.0f;
    bool hideArrows = false;
    bool warn = false;
    // A capture-point card must also land near such a point, even on the player's own side of the
    // field.
    if (bounds == SDD::CardBounds::CapturePoint && !context->IsCapturePointInRange(playerId, pos, 1000)) {
        outside = true;
        hideArrows = true;
    }
    // For a bunker card the distance to a bunker decides alone and the side check is ignored. A
    // card for the farthest capture point gets no warning, even when the tap is outside.
    if (bounds == SDD::CardBounds::Bunker) {
        if (!context->IsBunkerInRange(playerId, pos, 1000)) {
            hideArrows = true;
            warn = true;
        }
    } else if (outside && bounds != SDD::CardBounds::FarthestCapturePoint) {
        warn = true;
    }
    bool play = true;
    if (warn) {
        hub->placement->ShowWarning(marker, hideArrows, HudSupport::EnginePoint(pos), hub->placement->SpellWarningRadius(cardId));
        GameMaster* master = GameMaster::instance(engine());
        // A warned play goes through only if the game master exists and allows it; otherwise the
        // warning is all that happens.
        if (!(master && master->isRedZoneTacticsAllowed)) play = false;
    }
    if (play) {
        Show(hub->placement->playableZoneObject, false);
        hub->commandForwarder->PlayerActionPlayCard(DisplayedCardIndex, pos);
        WaitingForCardToBePlayed = false;
    }
    // A warned tap or a unit's card hands the point to the side's camera, and the reticle is shown
    // when the camera calls back. The hand may be gone by then, hence the checked reference.
    if (warn || (rule && rule->SpawnsUnit != 0)) {
        const auto& cameras = DrovnCameraControl::drovnCameras(engine());
        Platform::Ref<HandCards> self(*this);
        if ((playerId == 0 || playerId == 1) && cameras[playerId])
            cameras[playerId]->SetChaseObjectPosition(
                HudSupport::EnginePoint(pos), cardId, rule, [self](glm::vec3 at, int32_t id, const SDD::CardRule* arrived) {
                    if (self) self->hub->placement->ShowSpellReticle(at, id, arrived);
                });
        // After a warning the index stays, so the next tap still finds the card.
        if (!warn) DisplayedCardIndex = -1;
    } else {
        hub->placement->ShowSpellReticle(hit, cardId, rule);
        DisplayedCardIndex = -1;
    }
    hub->mana->HideLowManaWarning();
}

// Without a tutorial UI the event is dropped.
void HandCards::TriggerTutorial(SDD::Tutorial tutorial, TutorialAction action) {
    if (TutorialUI* ui = TutorialUI::instance(engine())) ui->TriggerTutorialEvent(tutorial, action);
}

// Closes the staged card without playing it. The layer is hidden even when nothing is staged; the
// remaining steps need a valid index, which is therefore reset last.
void HandCards::CancelActivationUI() {
    GameSimulationContext* const context = hub->context;
    const int32_t playerId = hub->playerId;
    DisableActivationUI();
    if (DisplayedCardIndex < 0) return;
    if (context && context->battleServices.deckDealer) {
        // Finds the display by the card dealt to the slot. If none shows that card, the index
        // stays -1 and the hand is only unhidden.
        const int32_t dealt = context->battleServices.deckDealer->GetCardInSlot(playerId, DisplayedCardIndex);
        int32_t index = -1;
        if (CardUI* card = GetCardUIFromCard(dealt)) index = card->cardIndex;
        SetCardUnstaging(index);
    }
    hub->emotes->RaiseUnitButtonContainer();
    hub->emotes->UnstageEmoteUI();
    DisplayedCardIndex = -1;
    WaitingForCardToBePlayed = false;
}

void HandCards::DisableActivationUI() {
    Show(fullscreenActivationUI, false);
    // The routine is started only while the object is active in the hierarchy; otherwise
    // pauseSpawn is left alone.
    if (object().ActiveInHierarchy()) StartRoutine(PauseSpawnForAFrame());
}

// Holds pauseSpawn from the call until the routine resumes in the next frame.
Platform::Routine HandCards::PauseSpawnForAFrame() {
    pauseSpawn = true;
    co_await Platform::NextFrame();
    pauseSpawn = false;
}

// Raises one card and hides the others: for index 1, slots 0 and 2 hide.
void HandCards::SetCardStaging(int32_t index) {
    for (int32_t i = 0; i < 3; ++i) {
        if (!cardDisplays[i]) continue;
        if (i == index) cardDisplays[i]->StartCardStagingAnimation();
        else cardDisplays[i]->StartCardHideAnim();
    }
    Show(hub->emotes->emoteButtonGrid, false);
}

// Accepts an index outside the hand, such as -1, and then skips the unstaging animation. The
// unhide animation runs for each display either way, the unstaged one included.
void HandCards::SetCardUnstaging(int32_t index) {
    Show(hub->placement->playableZoneObject, false);
    if (index >= 0 && index < 3 && cardDisplays[index]) cardDisplays[index]->StartCardUnstagingAnimation();
    for (const auto& card : cardDisplays)
        if (card) card->StartCardUnhideAnim();
    Show(hub->emotes->emoteButtonGrid, false);
}

// Plays the card's leaving animation, brings the others back and restores the unit buttons and
// emotes. DisplayedCardIndex is not touched here.
void HandCards::SetCardPlaying(int32_t index) {
    for (int32_t i = 0; i < 3; ++i) {
        if (!cardDisplays[i]) continue;
        if (i == index) cardDisplays[i]->StartCardPlayingAnimation();
        else cardDisplays[i]->StartCardUnhideAnim();
    }
    Show(hub->emotes->emoteButtonGrid, false);
    hub->emotes->RaiseUnitButtonContainer();
    hub->emotes->UnstageEmoteUI();
}

// If two displays show the same card, the later slot wins, as the loop does not stop at the first
// match. Null means that no display shows it.
CardUI* HandCards::GetCardUIFromCard(int32_t cardId) const {
    CardUI* found = nullptr;
    for (const auto& card : cardDisplays)
        if (card && card->cardId == cardId) found = card.get();
    return found;
}

// Clears the id on each matching display, so GetCardUIFromCard no longer finds the card. Nothing
// else of the display changes here.
void HandCards::UnloadCardUI(int32_t cardId) {
    for (const auto& card : cardDisplays)
        if (card && card->cardId == cardId) card->cardId = 0;
}

void HandCards::OnPlayfieldClickDown() { buttonPressStartTime = static_cast<float>(engine().time().Now()); }

// A press counts as a tap only if released within the timeout: with 0.3, a press at 10.0 released
// at 10.2 plays, one released at 10.5 does not. The start time then drops to the lowest float, so
// a release without a new press is far past the timeout.
void HandCards::OnPlayfieldClickUp() {
    if (static_cast<float>(engine().time().Now()) - buttonPressStartTime <= buttonPressTimeout) PlayfieldClicked();
    buttonPressStartTime = std::numeric_limits<float>::lowest();
}

// The pointer leads into the stored list, so it must not be kept across PrepareHandTitles, which
// clears and refills that list.
const std::string* HandCards::HandCardTitle(int32_t cardId) const {
    for (const auto& [id, title] : handCardTitles_)
        if (id == cardId) return &title;
    return nullptr;
}

// Collects the titles of the local deck's troop and spell cards for HandCardTitle. The old list
// goes first, so a side without a deck ends up with none.
void HandCards::PrepareHandTitles() {
    const GameSimulationContext* const context = hub->context;
    handCardTitles_.clear();
    const SDD::PublicDeck* deck = HandDeckOf(context, hub->playerId);
    if (!deck) return;
    for (const auto* cards : {&deck->TroopCards, &deck->SpellCards}) {
        if (!*cards) continue;
        for (const SDD::PublicCard& card : **cards) {
            // A card already listed is skipped, so each id has one entry.
            if (HandCardTitle(card.CardId)) continue;
            const SDD::CardRule* rule = context && context->ruleset ? context->ruleset->GetCardRule(card.CardId) : nullptr;
            // The entry is filed under the deck's id, but its title is looked up by the rule's id
            // where a rule exists.
            handCardTitles_.emplace_back(card.CardId, HudSupport::CardTitle(engine(), rule ? rule->CardId : card.CardId));
        }
    }
}

}  // namespace Quarrystone::Drovn::Game
