/*
 * Binds the battle display to one battle at a time and keeps it current. InitializeGameUI takes
 * the forwarder, camera and context, prepares the display's parts and attaches the bridges to the
 * deck dealer's events; those events then drive the hand and the opponent's plays, while OnFrame
 * refreshes mana, towers and placement from the context. OnContextRemoved lets go of the context,
 * and ResetUI puts the controls back and hides the canvas. The context pointer is the state the
 * methods share: while it is null, Refresh does no battle work. Much of the work is passed on to
 * parts such as hand, units, mana and placement.
 */
#include "ui/battle/gameplay_hud.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <string>

#include "app/game_master.h"
#include "coordinators/game/local_game_coordinator.h"
#include "battle/simulation/card_factory.h"
#include "battle/simulation/command_forwarder.h"
#include "battle/units/unit.h"
#include "battle/simulation/deck_dealer.h"
#include "battle/simulation/game_simulation_context.h"
#include "battle/simulation/mana_manager.h"
#include "battle/simulation/rune_factory.h"
#include "coordinators/game/game_coordinator.h"
#include "coordinators/game/replay_game_coordinator.h"
#include "lockstep/simulation/lockstep_simulation.h"
#include "platform/render/camera.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/widgets.h"
#include "ui/battle/card_playable_zone.h"
#include "ui/battle/card_reticles.h"
#include "ui/battle/building_state_ui.h"
#include "ui/battle/card_ui.h"
#include "ui/battle/emote_staging.h"
#include "ui/battle/emote_ui.h"
#include "ui/battle/end_game_ui.h"
#include "ui/battle/opponent_card_ui.h"
#include "ui/battle/hand_cards.h"
#include "ui/battle/hud_flights.h"
#include "ui/battle/hud_support.h"
#include "ui/battle/mana_display.h"
#include "ui/battle/placement_zone.h"
#include "ui/battle/rune_hub.h"
#include "ui/battle/rune_activation_ui.h"
#include "ui/battle/spawn_unit_button.h"
#include "ui/toolkit/sprite_manager.h"

namespace Quarrystone::Drovn::Game {

namespace SDD = SharedDataDefinitions;
using Lockstep::Math::Vector2Fixed;

namespace {

// Scene references may be unset, so a missing object is passed over here and callers need no test
// of their own.
void HudShow(const Platform::Ref<Platform::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}
bool HudShown(const Platform::Ref<Platform::GameObject>& object) { return object && object->ActiveSelf(); }

}  // namespace

// The handlers subscribe once, to the bridges' own events. A later battle just attaches the
// bridges to its dealer, so subscriptions do not pile up and no event is handled twice.
void GameplayHud::OnCreate() {
    // The battle's events, bridged at each binding (InitializeGameUI), reach the display here.
    deckInitialized_.event().Subscribe([this] { DeckInitialized(); });
    cardEnteredHand_.event().Subscribe([this](int32_t p, int32_t card, int32_t index) { CardEnteredHand(p, card, index); });
    cardPlayed_.event().Subscribe([this](int32_t p, int32_t card, int32_t index) { CardPlayed(p, card, index); });
    unitPlayed_.event().Subscribe([this](int32_t p, int32_t card, int32_t index) { UnitPlayed(p, card, index); });
}

Platform::Routine GameplayHud::InitializeMenuUI(PlayerModelCoordinator*, Camera*) { co_await Platform::NextFrame(); }

void GameplayHud::InitializeGameUI(ICommandForwarder* forwarder, DrovnCameraControl* camera,
                                   GameSimulationContext* simContext) {
    // Shown first, so that the set-up reads the display laid out over the screen.
    ShowDisplay(true);
    commandForwarder = forwarder;
    gameCamera = camera ? Platform::Ref<DrovnCameraControl>(*camera) : Platform::Ref<DrovnCameraControl>();
    context = simContext;
    if (playfieldSurface) playfieldSurface->raycastTarget = true;
    // Without a forwarder the display takes the side of player 0, whereas AssociatedPlayerId
    // answers -1 in that case.
    playerId = forwarder ? forwarder->commandPlayerId() : 0;
    hand->DisplayedCardIndex = -1;
    GameCoordinator* coordinator = GameCoordinator::instance(engine());
    isReplay = coordinator && dynamic_cast<ReplayGameCoordinator*>(coordinator) != nullptr;

    TutorialUI* tutorial = TutorialUI::instance(engine());
    if (tutorial) tutorial->RegisterGameplayUI(this, context);
    // A tutorial that sets delayCardUI keeps the hand from being filled here. The DeckInitialized
    // handler does not look at that setting and fills it when the event arrives.
    if (!(tutorial && tutorial->delayCardUI)) hand->UpdateCardUI();
    units->InitializeSpawnButtons();
    mana->BindBattle();
    // The new copy has to exist before ResetEndGame, which hides whatever object endGameUI refers
    // to at that moment.
    endOfBattle->MakeEndScreen();
    ResetEndGame();
    RefreshInputIcons();

    if (context && context->battleServices.deckDealer) {
        DeckDealer& dealer = *context->battleServices.deckDealer;
        deckInitialized_.Attach(dealer.DeckInitialized);
        cardEnteredHand_.Attach(dealer.CardEnteredHand);
        cardPlayed_.Attach(dealer.CardPlayed);
        unitPlayed_.Attach(dealer.UnitPlayed);
    }
    // Stays null when the context, its ruleset or the match part is absent; the surrender button
    // below is then hidden. It points into the ruleset and is not a copy.
    const SDD::MatchRuleset* match =
        context && context->ruleset && context->ruleset->MatchRuleset ? &*context->ruleset->MatchRuleset : nullptr;

    // The opponent's header.
    if (context && (playerId == 0 || playerId == 1) && context->playerProfiles[1 - playerId]) {
        // With two players, 1 - playerId is the other one: 0 reads profile 1, and 1 reads profile
        // 0. The test above keeps the index inside the array.
        const SDD::PlayerProfile& opponent = *context->playerProfiles[1 - playerId];
        if (opponentNameLabel) opponentNameLabel->SetText(opponent.DisplayName.value_or(""));
        const std::string clan = opponent.ClanName.value_or("");
        if (opponentClanLabel) opponentClanLabel->SetText(clan);
        // Levels are counted from 0 in the profile and shown from 1, so a stored 4 reads as 5.
        if (opponentLevelLabel) opponentLevelLabel->SetText(std::to_string(opponent.Level + 1));
        HudShow(clanBackground, !clan.empty());
    }
    opponentPlays->PrepareOpponentPlays();
    PrepareCardArt();
    hand->PrepareHandTitles();
    if (coordinator) coordinator->gameUI = this;

    runes->BindBattle();
    if (buildingStateUI) buildingStateUI->SetCommandForwarder(context, commandForwarder);
    // CheckTowers reacts to a tower just while its flag is false. Left over from the battle
    // before, a true flag would swallow this battle's medal and zone update for that tower.
    frontEnemyTowerDown = backEnemyTowerDown = frontOwnTowerDown = backOwnTowerDown = false;
    emotes->InitializeEmotes();
    const bool tutorialRuns = TutorialUI::shared(engine()).activeTutorial != SDD::Tutorial::None;
    HudShow(surrenderButton, !tutorialRuns && match && match->IsSurrenderActive);
    if (battleClock) battleClock->BindBattle(context);
    HudShow(placement->dragCancelFrame, false);
    if (flights->castleDamageFrame) flights->castleDamageFrame->SetEnabled(false);
    // A zone kept from an earlier battle lists that battle's units.
    if (placement->playableZone) placement->playableZone->ForgetBattle();
    placement->EndDragSpellReticle();
    placement->HideCancelDrag();
    runes->FollowRuneFactory();
    runes->DisableKingdomBenefitsPastStart();
    emotes->FinishEmoteSetUp();
    if (AudioManager* audio = AudioManager::instance(engine())) audio->PlayNewMusic(audio->inGameMusic);
}

void GameplayHud::PrepareCardArt() {
    // Both decks' art (the hand's cards and the opponent's plays), made now rather than in the
    // frame that first shows one of their cards.
    SpriteManager* sprites = SpriteManager::instance(engine());
    // Profiles, their active deck and its two card lists may each be absent, and an absent one is
    // passed over. The inner loop goes over pointers to the two optional lists, so neither list is
    // copied.
    if (!sprites || !context) return;
    for (const auto& profile : context->playerProfiles)
        if (profile && profile->ActiveDeck)
            for (const auto* cards : {&profile->ActiveDeck->TroopCards, &profile->ActiveDeck->SpellCards})
                if (*cards)
                    for (const SDD::PublicCard& card : **cards) sprites->PrepareCardArt(card.CardId);
}

void GameplayHud::OnContextRemoved() {
    if (playfieldSurface) playfieldSurface->raycastTarget = false;
    if (!context) return;
    // The bridges hang on events that belong to the dealer. While it exists they are detached from
    // it; with no dealer there is no event to detach from, and Forget is called instead. This
    // reads the context, so it has to come before the pointer is cleared.
    const bool dealerLives = context->battleServices.deckDealer != nullptr;
    const auto release = [dealerLives](auto& bridge) { dealerLives ? bridge.Detach() : bridge.Forget(); };
    release(deckInitialized_);
    release(cardEnteredHand_);
    release(cardPlayed_);
    release(unitPlayed_);
    runes->ContextRemoved();
    // The time bar reads the context each frame: it must not outlive it.
    if (battleClock) battleClock->ContextRemoved();
    // Nor may the building strip, nor the emote buttons (still pressable on the end screen).
    if (buildingStateUI) buildingStateUI->SetCommandForwarder(nullptr, nullptr);
    emotes->ContextRemoved();
    // Cleared last, after the parts have let go. A second call then returns at the test above, and
    // the next Refresh switches inGameDisabler off.
    context = nullptr;
}

void GameplayHud::ResetUI() {
    HudShow(hand->fullscreenActivationUI, false);
    if (units->spawnButtonScroll)
        units->spawnButtonScroll->SetAnchoredPosition({units->spawnButtonScroll->anchoredPosition().x, 0.0f});
    RemoveGameGates();
    // Motion tweens are killed before the card is reset, since one still running could go on
    // moving the card afterwards. Unset slots are skipped.
    for (const auto& card : hand->cardDisplays) {
        if (!card) continue;
        card->KillAllMotionTweens();
        card->OnPlayAnimInterrupt();
        card->ResetUI();
    }
    hand->DisplayedCardIndex = -1;
    hand->WaitingForCardToBePlayed = false;
    if (opponentPlays->opponentSpawnDisplayUI)
        for (int32_t slot = 0; slot < 4; ++slot) opponentPlays->opponentSpawnDisplayUI->ClearActiveUIs(slot);
    ResetBattleControls();
    if (battleClock) HudShow(battleClock->timerDisplay, true);
    // Back on the menu: the whole display (its end screen, clock and frame rate with it) goes
    // until the next battle's set-up.
    ShowDisplay(false);
}

// Switches the canvas and leaves the object itself active. When the canvas already has the wanted
// state nothing happens, so the layout is rebuilt on the change from hidden to shown and not on
// repeated calls.
void GameplayHud::ShowDisplay(bool shown) {
    Platform::Canvas* canvas = object().Find<Platform::Canvas>();
    if (!canvas || canvas->Enabled() == shown) return;
    canvas->SetEnabled(shown);
    // Layouts run only under a drawn canvas: the display's are brought up to date at once.
    if (shown && mainRect) Platform::UiSystem::Of(engine()).ForceRebuildLayout(*mainRect);
}

void GameplayHud::RefreshInputIcons() {
    // The cast gives null for a missing coordinator as well as for one of another kind, and the
    // icon is hidden in both cases.
    const bool oneDevice = dynamic_cast<LocalGameCoordinator*>(GameCoordinator::instance(engine())) != nullptr;
    HudShow(inputIcon, oneDevice);
    if (!oneDevice || !inputIcon) return;
    if (auto* image = inputIcon->Find<Platform::Image>())
        image->sprite = XboxControllerCount() >= 2 ? controllerInputSprite : keyboardMouseInputSprite;
}

void GameplayHud::ResetBattleControls() {
    Platform::Engine& eng = engine();
    if (ReplayControlUI* replay = ReplayControlUI::instance(eng)) replay->ResetMenu();
    if (TrainerControlUI* trainer = TrainerControlUI::instance(eng)) trainer->ResetMenu();
    if (PlayerConnectNotificationUI* banner = PlayerConnectNotificationUI::instance(eng)) banner->ClearText();
}

void GameplayHud::EnableSurrenderButton() { SetSurrenderInteractable(true); }
void GameplayHud::DisableSurrenderButton() { SetSurrenderInteractable(false); }
// Sets two things that must agree: whether the button takes presses and how opaque it looks. Each
// is optional on the button's object, so one may change without the other being there.
void GameplayHud::SetSurrenderInteractable(bool interactable) {
    if (!surrenderButton) return;
    if (auto* button = surrenderButton->Find<Platform::Button>()) button->interactable = interactable;
    if (auto* group = surrenderButton->Find<Platform::CanvasGroup>()) group->alpha = interactable ? 1.0f : surrenderDisabledAlpha;
}
float GameplayHud::StartGameGates() { return battleClock ? battleClock->StartGameGates() : 0.0f; }
void GameplayHud::RemoveGameGates() {
    if (battleClock) battleClock->RemoveGameGates();
}

void GameplayHud::EndGame(GameSimulationContext* simContext, bool won, float gameLength,
                          const SDD::PlayerBattleRewardPayload* rewardPayload) {
    if (battleClock) battleClock->EndGame(simContext, won, gameLength, rewardPayload);
}

// Hiding the error panel also re-arms Refresh, which opens the panel just when it finds it
// inactive.
void GameplayHud::ResetEndGame() {
    HudShow(endOfBattle->endGameUI, false);
    HudShow(errorPanel, false);
}

void GameplayHud::StartTimerBlinking() {
    if (battleClock) battleClock->StartTimerBlinking();
}
void GameplayHud::EndTimerBlinking() {
    if (battleClock) battleClock->EndTimerBlinking();
}

void GameplayHud::ShowEmote(bool fromYou, int32_t emoteIndex) { emotes->ShowEmote(fromYou, emoteIndex); }

// ----- the refresh -----

void GameplayHud::UpdateManaUI() {
    mana->UpdateManaUI();
}

void GameplayHud::OnFrame() { Refresh(engine().time().UnscaledDelta()); }

// A running mean that starts over after 30 samples. With an average of 60 and qty going from 1 to
// 2, a sample of 30 gives 60 + (30 - 60) / 2 = 45. On the 31st sample qty returns to 1, and
// dividing by 1 makes that sample the whole average.
float GameplayHud::UpdateCumulativeMovingAverageFPS(float newFPS) {
    ++qty;
    if (qty > 30) qty = 1;
    currentAvgFPS += (newFPS - currentAvgFPS) / static_cast<float>(qty);
    return currentAvgFPS;
}

void GameplayHud::Refresh(float frameSeconds) {
    // The frame rate on real frame time: a frame of no length (a paused clock) is no sample.
    if (fpsText && fpsText->object().ActiveInHierarchy() && frameSeconds > 0.0f) {
        // Moves a tenth of the way towards the new frame time, which damps single slow frames:
        // from 0.020 s, a frame of 0.030 s gives 0.021 s. The test below keeps the division from
        // meeting 0.
        fpsDeltaTime += (frameSeconds - fpsDeltaTime) * 0.1f;
        if (fpsDeltaTime > 0.0f) {
            UpdateCumulativeMovingAverageFPS(1.0f / fpsDeltaTime);
            const int32_t shown = static_cast<int32_t>(std::floor(currentAvgFPS));
            // The label is touched when the whole part of the average changes, which spares
            // setting the same text every frame. The text itself is rounded: at 59.6 the whole
            // part is 59 and the label reads 60.
            if (shown != lastIntFps) {
                fpsText->SetText(std::to_string(static_cast<int32_t>(std::lround(currentAvgFPS))));
                lastIntFps = shown;
            }
        }
    }
    if (!context) {
        if (HudShown(inGameDisabler)) inGameDisabler->SetActive(false);
        return;
    }
    if (inGameDisabler && !inGameDisabler->ActiveSelf()) inGameDisabler->SetActive(true);
    auto* manager = context->simulationManager;
    // Just the frame that opens the panel stops here. Later frames find it active, skip this block
    // and go on with the refresh.
    if (manager && manager->badStateDetected() && errorPanel && !errorPanel->ActiveSelf()) {
        errorPanel->SetActive(true);
        if (errorText) errorText->SetText(manager->badStateMessage());
        return;
    }
    // Before the battle runs and after it ends, mana, towers and zones keep what was last shown.
    if (!context->score.gameRunning) return;
    mana->UpdateManaUI();
    mana->UpdateCardManaUI();
    mana->UpdateCooldownRadials();
    CheckTowers();
    // The zone is recomputed when a capture point changed for either player or the context reports
    // a change for this one. The preview below is updated on each frame that gets this far.
    if (context->playZones.capturePointChanged[0] || context->playZones.capturePointChanged[1] ||
        context->PlayZoneChanging(playerId))
        placement->UpdatePlayableZone();
    placement->UpdatePlayableZonePreview();
}

// Compares the four towers with their flags. The early return protects the array indexes, since
// enemy is 1 - playerId and a playerId of 2 would give -1.
void GameplayHud::CheckTowers() {
    if (playerId != 0 && playerId != 1) return;
    const int32_t enemy = 1 - playerId;
    auto& field = context->battlefield;
    // A tower the battlefield lacks is passed over.
    const auto down = [](Unit* tower) { return tower && !tower->Alive; };
    // The flag is tested first and set at once, so the medal is shown a single time although the
    // tower stays down in later frames. The fall of an enemy tower also updates the playable zone;
    // the fall of an own tower does not. The four tests are independent, so towers lost in the
    // same frame are each handled.
    if (!frontEnemyTowerDown && down(field.foreTowerUnits[enemy])) {
        frontEnemyTowerDown = true;
        flights->ShowMedalEffect(HudSupport::EnginePoint(field.foreTowerUnits[enemy]->Position), true);
        placement->UpdatePlayableZone();
    }
    if (!frontOwnTowerDown && down(field.foreTowerUnits[playerId])) {
        frontOwnTowerDown = true;
        flights->ShowMedalEffect(HudSupport::EnginePoint(field.foreTowerUnits[playerId]->Position), false);
    }
    if (!backEnemyTowerDown && down(field.backTowerUnits[enemy])) {
        backEnemyTowerDown = true;
        flights->ShowMedalEffect(HudSupport::EnginePoint(field.backTowerUnits[enemy]->Position), true);
        placement->UpdatePlayableZone();
    }
    if (!backOwnTowerDown && down(field.backTowerUnits[playerId])) {
        backOwnTowerDown = true;
        flights->ShowMedalEffect(HudSupport::EnginePoint(field.backTowerUnits[playerId]->Position), false);
    }
}

// ----- events of the battle -----

void GameplayHud::DeckInitialized() {
    units->InitializeSpawnButtons();
    hand->UpdateCardUI();
    for (const auto& card : hand->cardDisplays)
        if (card) card->SetBasePosition();
}

// The event comes for both players, and the opponent's draws are ignored. Note the order of
// arguments: LoadHandCard takes the hand index first and the card second.
void GameplayHud::CardEnteredHand(int32_t playerIndex, int32_t cardId, int32_t index) {
    if (playerIndex != playerId) return;
    hand->LoadHandCard(index, cardId);
}

// An opponent's card needs just its id, as it is shown among the opponent's plays. For an own card
// the hand slot at index is marked as playing and the fullscreen activation is hidden.
void GameplayHud::CardPlayed(int32_t playerIndex, int32_t cardId, int32_t index) {
    if (playerIndex != playerId) {
        opponentPlays->ShowOpponentCardPlayed(cardId);
        return;
    }
    hand->SetCardPlaying(index);
    HudShow(hand->fullscreenActivationUI, false);
}

void GameplayHud::UnitPlayed(int32_t playerIndex, int32_t cardId, int32_t index) {
    if (playerIndex == playerId) units->FlashUnitButton(cardId, true);
    else opponentPlays->ShowOpponentUnitPlayed(cardId, index, playerIndex);
}

void GameplayHud::PlaySound(const std::string& name) {
    if (AudioManager* audio = AudioManager::instance(engine())) audio->PlayUISound(name, 1.0f);
}

void GameplayHud::CastleDamaged(int32_t damagedPlayerId) { flights->CastleDamaged(damagedPlayerId); }

int32_t GameplayHud::AssociatedPlayerId() const { return commandForwarder ? commandForwarder->commandPlayerId() : -1; }

// The match is case-sensitive: a name counts if it contains XBOX in capitals. RefreshInputIcons
// shows the controller sprite from a count of 2, so with one such controller the keyboard and
// mouse sprite stays.
int32_t GameplayHud::XboxControllerCount() const {
    int32_t count = 0;
    for (const std::string& name : Platform::UiSystem::Of(engine()).input().JoystickNames())
        if (!name.empty() && name.find("XBOX") != std::string::npos) ++count;
    return count;
}

// Gives null, with a warning in the log, when the card is unknown and also when there is no
// context or ruleset, so callers have to test the result. The rule belongs to the ruleset and
// should not be kept beyond the battle.
const SDD::CardRule* GameplayHud::CardRuleOf(int32_t cardId) const {
    const SDD::CardRule* rule = context && context->ruleset ? context->ruleset->GetCardRule(cardId) : nullptr;
    if (!rule) engine().log().Warning("GameplayUI: the ruleset has no card " + std::to_string(cardId));
    return rule;
}

// Just sends the command; nothing on the display changes here, and without a forwarder the press
// has no effect.
void GameplayHud::ActivateSurrender() {
    if (commandForwarder) commandForwarder->PlayerActionSurrender();
}

}  // namespace Quarrystone::Drovn::Game
