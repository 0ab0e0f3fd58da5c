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
#include "ui/battle/emote_ui.h"
#include "ui/battle/opponent_card_ui.h"
#include "ui/battle/hud_support.h"
#include "ui/battle/rune_activation_ui.h"
#include "ui/battle/spawn_unit_button.h"
#include "ui/toolkit/placed_copy.h"
#include "ui/toolkit/sprite_manager.h"

namespace Quarrystone::Drovn::Game {

namespace SDD = SharedDataDefinitions;
using Lockstep::Math::Vector2Fixed;

namespace {

void HudShow(const Platform::Ref<Platform::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}
bool HudShown(const Platform::Ref<Platform::GameObject>& object) { return object && object->ActiveSelf(); }

glm::vec3 EnginePoint(Vector2Fixed v) {
    return {static_cast<float>(v.X) / 1000.0f, 0.0f, static_cast<float>(v.Y) / 1000.0f};
}

}  // namespace

void GameplayHud::OnCreate() {
    // The battle's events, bridged at each binding (InitializeGameUI), reach the display here.
    deckInitialized_.event().Subscribe([this] { DeckInitialized(); });
    cardEnteredHand_.event().Subscribe([this](int32_t p, int32_t card, int32_t index) { CardEnteredHand(p, card, index); });
    cardPlayed_.event().Subscribe([this](int32_t p, int32_t card, int32_t index) { CardPlayed(p, card, index); });
    unitPlayed_.event().Subscribe([this](int32_t p, int32_t card, int32_t index) { UnitPlayed(p, card, index); });
    runeActivated_.event().Subscribe([this](int32_t id, int64_t endFrame) { RuneActivated(id, endFrame); });
}

Platform::Routine GameplayHud::InitializeMenuUI(PlayerModelCoordinator*, Camera*) { co_await Platform::NextFrame(); }

void GameplayHud::InitializeGameUI(ICommandForwarder* forwarder, DrovnCameraControl* camera,
                                   GameSimulationContext* simContext) {
    // Shown first, so that the set-up reads the display laid out over the screen.
    ShowDisplay(true);
    commandForwarder = forwarder;
    lastManaCrystalFill.assign(10, -1.0f);
    gameCamera = camera ? Platform::Ref<DrovnCameraControl>(*camera) : Platform::Ref<DrovnCameraControl>();
    playingPlayerKBenefitTimeout = playingOpponentKBenefitTimeout = false;
    playingPlayerRuneTimeout = playingOpponentRuneTimeout = false;
    context = simContext;
    if (playfieldSurface) playfieldSurface->raycastTarget = true;
    playerId = forwarder ? forwarder->commandPlayerId() : 0;
    DisplayedCardIndex = -1;
    GameCoordinator* coordinator = GameCoordinator::instance(engine());
    isReplay = coordinator && dynamic_cast<ReplayGameCoordinator*>(coordinator) != nullptr;

    TutorialUI* tutorial = TutorialUI::instance(engine());
    if (tutorial) tutorial->RegisterGameplayUI(this, context);
    if (!(tutorial && tutorial->delayCardUI)) UpdateCardUI();
    InitializeSpawnButtons();
    lastRuneFramePlayer = lastRuneFrameOpponent = std::numeric_limits<int64_t>::max();
    if (manaFullShine1) manaFullShineStartPos = manaFullShine1->anchoredPosition();
    HideManaFull();
    HideLowManaWarning();
    // A new end screen for each battle, under the root at its place among the layers.
    if (endGameUI) engine().Destroy(endGameUI);
    endGameUI = {};
    if (endGameUITemplate && mainRect) {
        // Made in place: its elements anchored to the root's edges (the close button at the
        // bottom, the rows below the middle) land where the template puts them.
        Platform::GameObject& screen = Toolkit::InstantiateUnder(engine(), endGameUITemplate, mainRect->transform());
        screen.transform().SetLocalScale({1, 1, 1});
        screen.transform().SetSiblingIndex(2);
        endGameUI = screen;
    }
    ResetEndGame();
    RefreshInputIcons();

    if (context && context->battleServices.deckDealer) {
        DeckDealer& dealer = *context->battleServices.deckDealer;
        deckInitialized_.Attach(dealer.DeckInitialized);
        cardEnteredHand_.Attach(dealer.CardEnteredHand);
        cardPlayed_.Attach(dealer.CardPlayed);
        unitPlayed_.Attach(dealer.UnitPlayed);
    }
    const SDD::MatchRuleset* match =
        context && context->ruleset && context->ruleset->MatchRuleset ? &*context->ruleset->MatchRuleset : nullptr;
    kingdomBenefitDuration = match ? match->StartGameEndTime / 1000 : 0;

    // The opponent's header.
    if (context && (playerId == 0 || playerId == 1) && context->playerProfiles[1 - playerId]) {
        const SDD::PlayerProfile& opponent = *context->playerProfiles[1 - playerId];
        if (opponentNameLabel) opponentNameLabel->SetText(opponent.DisplayName.value_or(""));
        const std::string clan = opponent.ClanName.value_or("");
        if (opponentClanLabel) opponentClanLabel->SetText(clan);
        if (opponentLevelLabel) opponentLevelLabel->SetText(std::to_string(opponent.Level + 1));
        HudShow(clanBackground, !clan.empty());
    }
    PrepareOpponentPlays();
    PrepareCardArt();
    PrepareHandTitles();
    if (coordinator) coordinator->gameUI = this;

    const auto deckRune = [&](int32_t side) {
        if (!context || side < 0 || side > 1 || !context->playerProfiles[side] ||
            !context->playerProfiles[side]->ActiveDeck)
            return 0;
        return context->playerProfiles[side]->ActiveDeck->RuneId;
    };
    pRuneId = deckRune(playerId);
    oRuneId = deckRune(1 - playerId);
    SetUpRuneDisplays();
    if (buildingStateUI) buildingStateUI->SetCommandForwarder(context, commandForwarder);
    frontEnemyTowerDown = backEnemyTowerDown = frontOwnTowerDown = backOwnTowerDown = false;
    InitializeEmotes();
    const bool tutorialRuns = TutorialUI::shared(engine()).activeTutorial != SDD::Tutorial::None;
    HudShow(surrenderButton, !tutorialRuns && match && match->IsSurrenderActive);
    if (battleClock) battleClock->BindBattle(context);
    HudShow(dragCancelFrame, false);
    if (castleDamageFrame) castleDamageFrame->SetEnabled(false);
    // A zone kept from an earlier battle lists that battle's units.
    if (playableZone) playableZone->ForgetBattle();
    EndDragSpellReticle();
    HideCancelDrag();
    if (context && context->battleServices.runeFactory) {
        runeActivated_.Attach(context->battleServices.runeFactory->RuneActivated);
    }
    DisableKingdomBenefitsPastStart();
    FinishEmoteSetUp();
    if (AudioManager* audio = AudioManager::instance(engine())) audio->PlayNewMusic(audio->inGameMusic);
}

void GameplayHud::PrepareCardArt() {
    // Both decks' art (the hand's cards and the opponent's plays), made now rather than in the
    // frame that first shows one of their cards.
    SpriteManager* sprites = SpriteManager::instance(engine());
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
    const bool dealerLives = context->battleServices.deckDealer != nullptr;
    const auto release = [dealerLives](auto& bridge) { dealerLives ? bridge.Detach() : bridge.Forget(); };
    release(deckInitialized_);
    release(cardEnteredHand_);
    release(cardPlayed_);
    release(unitPlayed_);
    // The rune factory goes with the context; its subscription with it.
    runeActivated_.Forget();
    // The time bar reads the context each frame: it must not outlive it.
    if (battleClock) battleClock->ContextRemoved();
    // Nor may the building strip, nor the emote buttons (still pressable on the end screen).
    if (buildingStateUI) buildingStateUI->SetCommandForwarder(nullptr, nullptr);
    for (const auto& button : emoteButtons)
        if (button) button->context = nullptr;
    context = nullptr;
}

void GameplayHud::ResetUI() {
    HudShow(fullscreenActivationUI, false);
    if (spawnButtonScroll) spawnButtonScroll->SetAnchoredPosition({spawnButtonScroll->anchoredPosition().x, 0.0f});
    RemoveGameGates();
    for (const auto& card : cardDisplays) {
        if (!card) continue;
        card->KillAllMotionTweens();
        card->OnPlayAnimInterrupt();
        card->ResetUI();
    }
    DisplayedCardIndex = -1;
    WaitingForCardToBePlayed = false;
    if (opponentSpawnDisplayUI)
        for (int32_t slot = 0; slot < 4; ++slot) opponentSpawnDisplayUI->ClearActiveUIs(slot);
    ResetBattleControls();
    if (battleClock) HudShow(battleClock->timerDisplay, true);
    // Back on the menu: the whole display (its end screen, clock and frame rate with it) goes
    // until the next battle's set-up.
    ShowDisplay(false);
}

void GameplayHud::ShowDisplay(bool shown) {
    Platform::Canvas* canvas = object().Find<Platform::Canvas>();
    if (!canvas || canvas->Enabled() == shown) return;
    canvas->SetEnabled(shown);
    // Layouts run only under a drawn canvas: the display's are brought up to date at once.
    if (shown && mainRect) Platform::UiSystem::Of(engine()).ForceRebuildLayout(*mainRect);
}

void GameplayHud::RefreshInputIcons() {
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

bool GameplayHud::EndGameShown() const { return HudShown(endGameUI); }

void GameplayHud::RestartGameClick() {
    ResetEndGame();
    if (GameCoordinator* coordinator = GameCoordinator::instance(engine())) coordinator->LeaveBattle();
}

void GameplayHud::ResetEndGame() {
    HudShow(endGameUI, false);
    HudShow(errorPanel, false);
}

void GameplayHud::StartTimerBlinking() {
    if (battleClock) battleClock->StartTimerBlinking();
}
void GameplayHud::EndTimerBlinking() {
    if (battleClock) battleClock->EndTimerBlinking();
}

// ----- the refresh -----

void GameplayHud::OnFrame() { Refresh(engine().time().UnscaledDelta()); }

float GameplayHud::UpdateCumulativeMovingAverageFPS(float newFPS) {
    ++qty;
    if (qty > 30) qty = 1;
    currentAvgFPS += (newFPS - currentAvgFPS) / static_cast<float>(qty);
    return currentAvgFPS;
}

void GameplayHud::Refresh(float frameSeconds) {
    // The frame rate on real frame time: a frame of no length (a paused clock) is no sample.
    if (fpsText && fpsText->object().ActiveInHierarchy() && frameSeconds > 0.0f) {
        fpsDeltaTime += (frameSeconds - fpsDeltaTime) * 0.1f;
        if (fpsDeltaTime > 0.0f) {
            UpdateCumulativeMovingAverageFPS(1.0f / fpsDeltaTime);
            const int32_t shown = static_cast<int32_t>(std::floor(currentAvgFPS));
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
    if (manager && manager->badStateDetected() && errorPanel && !errorPanel->ActiveSelf()) {
        errorPanel->SetActive(true);
        if (errorText) errorText->SetText(manager->badStateMessage());
        return;
    }
    if (!context->score.gameRunning) return;
    UpdateManaUI();
    UpdateCardManaUI();
    UpdateCooldownRadials();
    CheckTowers();
    if (context->playZones.capturePointChanged[0] || context->playZones.capturePointChanged[1] ||
        context->PlayZoneChanging(playerId))
        UpdatePlayableZone();
    UpdatePlayableZonePreview();
}

void GameplayHud::CheckTowers() {
    if (playerId != 0 && playerId != 1) return;
    const int32_t enemy = 1 - playerId;
    auto& field = context->battlefield;
    // A tower the battlefield lacks is passed over.
    const auto down = [](Unit* tower) { return tower && !tower->Alive; };
    if (!frontEnemyTowerDown && down(field.foreTowerUnits[enemy])) {
        frontEnemyTowerDown = true;
        ShowMedalEffect(EnginePoint(field.foreTowerUnits[enemy]->Position), true);
        UpdatePlayableZone();
    }
    if (!frontOwnTowerDown && down(field.foreTowerUnits[playerId])) {
        frontOwnTowerDown = true;
        ShowMedalEffect(EnginePoint(field.foreTowerUnits[playerId]->Position), false);
    }
    if (!backEnemyTowerDown && down(field.backTowerUnits[enemy])) {
        backEnemyTowerDown = true;
        ShowMedalEffect(EnginePoint(field.backTowerUnits[enemy]->Position), true);
        UpdatePlayableZone();
    }
    if (!backOwnTowerDown && down(field.backTowerUnits[playerId])) {
        backOwnTowerDown = true;
        ShowMedalEffect(EnginePoint(field.backTowerUnits[playerId]->Position), false);
    }
}

// ----- events of the battle -----

void GameplayHud::DeckInitialized() {
    InitializeSpawnButtons();
    UpdateCardUI();
    for (const auto& card : cardDisplays)
        if (card) card->SetBasePosition();
}

void GameplayHud::CardEnteredHand(int32_t playerIndex, int32_t cardId, int32_t index) {
    if (playerIndex != playerId) return;
    LoadHandCard(index, cardId);
}

void GameplayHud::CardPlayed(int32_t playerIndex, int32_t cardId, int32_t index) {
    if (playerIndex != playerId) {
        ShowOpponentCardPlayed(cardId);
        return;
    }
    SetCardPlaying(index);
    HudShow(fullscreenActivationUI, false);
}

void GameplayHud::UnitPlayed(int32_t playerIndex, int32_t cardId, int32_t index) {
    if (playerIndex == playerId) FlashUnitButton(cardId, true);
    else ShowOpponentUnitPlayed(cardId, index, playerIndex);
}

void GameplayHud::RuneActivated(int32_t id, int64_t endDisplayFrame) {
    if (id == playerId) {
        playingPlayerRuneTimeout = false;
        if (playerRune) playerRune->SetActivated(true);
        lastRuneFramePlayer = endDisplayFrame;
    } else {
        playingOpponentRuneTimeout = false;
        if (opponentRune) opponentRune->SetActivated(true);
        lastRuneFrameOpponent = endDisplayFrame;
    }
}

void GameplayHud::LoadHandCard(int32_t slot, int32_t cardId) {
    if (slot < 0 || slot >= static_cast<int32_t>(cardDisplays.size()) || !cardDisplays[slot]) {
        engine().log().Warning("GameplayUI: hand slot " + std::to_string(slot) + " is out of range");
        return;
    }
    cardDisplays[slot]->LoadCardUI(cardId, CardRuleOf(cardId), context, playerId);
}

void GameplayHud::UpdateCardUI() {
    if (!context || !context->battleServices.deckDealer) return;
    for (int32_t slot = 0; slot < 3; ++slot) {
        const int32_t card = context->battleServices.deckDealer->GetCardInSlot(playerId, slot);
        if (card != 0) LoadHandCard(slot, card);
    }
}

void GameplayHud::InitializeSpawnButtons() {
    if (!context || !context->battleServices.deckDealer) return;
    for (size_t i = 0; i < spawnButtons.size(); ++i) {
        if (!spawnButtons[i]) continue;
        const int32_t slot = static_cast<int32_t>(i);
        spawnButtons[i]->Initialize(context->battleServices.deckDealer->GetUnitInSlot(playerId, slot), commandForwarder,
                                    slot, context, this);
    }
}

int32_t GameplayHud::GetUnitUIIndex(int32_t unitId) const {
    int32_t found = -1;
    for (size_t i = 0; i < spawnButtons.size(); ++i)
        if (spawnButtons[i] && spawnButtons[i]->unitId == unitId) found = static_cast<int32_t>(i);
    return found;
}

void GameplayHud::FlashUnitButton(int32_t unitId, bool spawnSucceeded) {
    const int32_t index = GetUnitUIIndex(unitId);
    if (index < 0) return;
    if (spawnSucceeded) {
        spawnButtons[index]->SpawnSuccess();
        PlaySound(unitSpawnSuccessSfx);
    } else {
        spawnButtons[index]->SpawnFailed();
        PlaySound(unitSpawnFailedSfx);
    }
}

void GameplayHud::PlaySound(const std::string& name) {
    if (AudioManager* audio = AudioManager::instance(engine())) audio->PlayUISound(name, 1.0f);
}

bool GameplayHud::RuneAvailable(bool isPlayerRune) const {
    if (!context || !context->ruleset || !context->battleServices.runeFactory) return false;
    const int32_t side = isPlayerRune ? playerId : 1 - playerId;
    if (side < 0 || side > 1) return false;
    const int32_t runeId = isPlayerRune ? pRuneId : oRuneId;
    const SDD::RuneRule* rule = context->ruleset->GetRuneRule(runeId);
    if (!rule || !context->ruleset->MatchRuleset || !context->lockstepSimulation) return false;
    const SDD::MatchRuleset& match = *context->ruleset->MatchRuleset;
    const int32_t fps = context->lockstepSimulation->SimulationFramesPerSecond();
    if (fps <= 0) return false;
    const float t = static_cast<float>(context->lockstepSimulation->SimulationFrame()) / static_cast<float>(fps);
    return static_cast<float>(match.StartRunePlayableTime / 1000) <= t &&
           t <= static_cast<float>(match.EndRunePlayableTime / 1000) &&
           !context->battleServices.runeFactory->runePlayed[side];
}

bool GameplayHud::RuneActive(bool isPlayerRune) const {
    if (!context || !context->battleServices.runeFactory) return false;
    const int32_t side = isPlayerRune ? playerId : 1 - playerId;
    if (side < 0 || side > 1) return false;
    return context->battleServices.runeFactory->runeActivationMsRemaining[side] > 0;
}

int32_t GameplayHud::AssociatedPlayerId() const { return commandForwarder ? commandForwarder->commandPlayerId() : -1; }

int32_t GameplayHud::XboxControllerCount() const {
    int32_t count = 0;
    for (const std::string& name : Platform::UiSystem::Of(engine()).input().JoystickNames())
        if (!name.empty() && name.find("XBOX") != std::string::npos) ++count;
    return count;
}

const SDD::CardRule* GameplayHud::CardRuleOf(int32_t cardId) const {
    const SDD::CardRule* rule = context && context->ruleset ? context->ruleset->GetCardRule(cardId) : nullptr;
    if (!rule) engine().log().Warning("GameplayUI: the ruleset has no card " + std::to_string(cardId));
    return rule;
}

// ----- placement -----

void GameplayHud::DisplayCard(int32_t cardIndex) {
    if (!context || !context->battleServices.cardFactory) return;
    if (cardIndex < 0 || cardIndex >= 3 || !cardDisplays[cardIndex]) {
        engine().log().Warning("GameplayUI: no hand card " + std::to_string(cardIndex) + " to stage");
        return;
    }
    TutorialUI* tutorial = TutorialUI::instance(engine());
    const bool firstMatch = TutorialUI::shared(engine()).activeTutorial == SDD::Tutorial::TutorialFirstMatch;
    if (XboxControllerCount() >= 2) {
        HudShow(fullscreenCardActivationText, false);
        HudShow(fullCardActivateText, true);
    } else {
        HudShow(fullCardActivateText, false);
        HudShow(fullscreenCardActivationText, !(firstMatch || !tutorial));
    }
    HudShow(fullscreenActivationUI, true);
    DisplayedCardIndex = cardIndex;
    SetCardStaging(cardIndex);
    CardUI& card = *cardDisplays[cardIndex];
    if (card.cardId == 82) TriggerTutorial(SDD::Tutorial::TutorialFirstMatch, TutorialAction::StageFireball);
    if (card.cardId == 83) TriggerTutorial(SDD::Tutorial::TutorialSecondMatch, TutorialAction::StageArtilleryBarrage);
    const bool ext = context->battleServices.cardFactory->CardUsesExtendedPlayZone(card.cardId, playerId);
    if (ext || card.CardPlayableZoneRestricted()) {
        UpdatePlayableZone(true, ext);
        HudShow(playableZoneObject, true);
        if (playableZone) {
            if (card.CardRestrictedToCapturePoints())
                playableZone->HighlightOwnedCapturePoints(playerId, *context, displayedCardManaReady);
            else if (card.CardRestrictedToFarthestCapturePoint())
                playableZone->HighlightFarthestOwnedCapturePoint(playerId, *context, displayedCardManaReady);
            else if (card.CardRestrictedToBunkers())
                playableZone->HighlightBunkers(playerId, *context, displayedCardManaReady);
            else
                playableZone->TurnOnZoneRestriction();
        }
    } else if (card.CardZoneIsWholeField()) {
        UpdatePlayableZone(false, false);
        HudShow(playableZoneObject, true);
        if (playableZone) playableZone->TurnOnWholeMap(dragVisualizerManaReady);
    }
}

void GameplayHud::PlayfieldClicked(std::optional<glm::vec2> screenPosition) {
    if (!context || !context->score.gameRunning) return;
    if (HudShown(emoteButtonGrid)) {
        RaiseUnitButtonContainer();
        SetCardUnstaging(-1);
        UnstageEmoteUI();
    }
    if (DisplayedCardIndex < 0 || DisplayedCardIndex >= 3 || !cardDisplays[DisplayedCardIndex]) return;
    CardUI& card = *cardDisplays[DisplayedCardIndex];
    if (!card.HaveManaForCard()) {
        ShowLowManaWarning(card.GetManaCost());
        return;
    }
    const glm::vec2 point = screenPosition ? *screenPosition : Platform::UiSystem::Of(engine()).input().MousePosition();
    // The ray through the point onto the ground (y = 0).
    Platform::Camera* view = nullptr;
    if (gameCamera) {
        view = gameCamera->theCamera.get();
        if (!view) view = gameCamera->object().FindInChildren<Platform::Camera>();
    }
    if (!view) return;
    const Platform::Ray ray = view->ScreenPointToRay(point);
    const Platform::Plane groundPlane({0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 0.0f});
    const std::optional<float> along = groundPlane.Raycast(ray);
    if (!along) return;
    const int32_t cardId = card.cardId;
    if (cardId == 82) TriggerTutorial(SDD::Tutorial::TutorialFirstMatch, TutorialAction::PlayFirebomb);
    if (cardId == 83) TriggerTutorial(SDD::Tutorial::TutorialSecondMatch, TutorialAction::PlayArtilleryBarrage);

    const glm::vec3 hit = ray.At(*along);
    const Vector2Fixed requested{static_cast<int64_t>(hit.x * 1000.0f), static_cast<int64_t>(hit.z * 1000.0f)};
    CardFactory& factory = *context->battleServices.cardFactory;
    const Vector2Fixed pos = factory.RestrictCardToPlayableBounds(cardId, playerId, requested);
    const SDD::CardRule* rule = card.cardRule;
    const SDD::CardBounds bounds = rule ? rule->Bounds : SDD::CardBounds::Untargeted;
    if (!HudSupport::ZoneRestricted(bounds)) {
        commandForwarder->PlayerActionPlayCard(DisplayedCardIndex, pos);
        WaitingForCardToBePlayed = false;
        DisplayedCardIndex = -1;
        ShowSpellReticle(hit, cardId, rule);
        HideLowManaWarning();
        return;
    }
    const bool ext = factory.CardUsesExtendedPlayZone(cardId, playerId);
    const glm::vec3 marker = hit + glm::vec3(0.0f, 0.5f, 0.0f);
    bool outside = playerId == 0 ? static_cast<float>(context->GetFieldSpawnMaxY(0, ext)) / 1000.0f < marker.z
                                 : marker.z < static_cast<float>(context->GetFieldSpawnMaxY(1, ext)) / 1000.0f;
    bool hideArrows = false;
    bool warn = false;
    if (bounds == SDD::CardBounds::CapturePoint && !context->IsCapturePointInRange(playerId, pos, 1000)) {
        outside = true;
        hideArrows = true;
    }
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
        ShowWarning(marker, hideArrows, EnginePoint(pos), SpellWarningRadius(cardId));
        GameMaster* master = GameMaster::instance(engine());
        if (!(master && master->isRedZoneTacticsAllowed)) play = false;
    }
    if (play) {
        HudShow(playableZoneObject, false);
        commandForwarder->PlayerActionPlayCard(DisplayedCardIndex, pos);
        WaitingForCardToBePlayed = false;
    }
    if (warn || (rule && rule->SpawnsUnit != 0)) {
        const auto& cameras = DrovnCameraControl::drovnCameras(engine());
        Platform::Ref<GameplayHud> self(*this);
        if ((playerId == 0 || playerId == 1) && cameras[playerId])
            cameras[playerId]->SetChaseObjectPosition(
                EnginePoint(pos), cardId, rule, [self](glm::vec3 at, int32_t id, const SDD::CardRule* arrived) {
                    if (self) self->ShowSpellReticle(at, id, arrived);
                });
        if (!warn) DisplayedCardIndex = -1;
    } else {
        ShowSpellReticle(hit, cardId, rule);
        DisplayedCardIndex = -1;
    }
    HideLowManaWarning();
}

void GameplayHud::ShowWarning(glm::vec3 marker, bool hideArrows, glm::vec3 target, float radius) {
    if (warning) engine().Destroy(warning);
    Platform::GameObject& made =
        spellWarning ? engine().Instantiate(spellWarning, nullptr, true) : engine().CreateObject("SpellWarning");
    made.transform().SetPosition(marker);
    made.transform().SetLocalScale(glm::vec3(radius));
    if (!hideArrows && glm::distance(marker, target) > 0.1f) {
        const glm::vec3 look{target.x - marker.x, 0.0f, target.z - marker.z};
        if (glm::length(look) > 0.0f) made.transform().SetRotation(glm::quatLookAtLH(glm::normalize(look), {0, 1, 0}));
    }
    if (hideArrows)
        if (CardDragWarning* arrows = made.FindInChildren<CardDragWarning>(true)) arrows->HideArrows();
    warning = made;
    warningRadius = radius;
    engine().Destroy(made, 1.0f);
}

void GameplayHud::TriggerTutorial(SDD::Tutorial tutorial, TutorialAction action) {
    if (TutorialUI* ui = TutorialUI::instance(engine())) ui->TriggerTutorialEvent(tutorial, action);
}

void GameplayHud::CancelActivationUI() {
    DisableActivationUI();
    if (DisplayedCardIndex < 0) return;
    if (context && context->battleServices.deckDealer) {
        const int32_t dealt = context->battleServices.deckDealer->GetCardInSlot(playerId, DisplayedCardIndex);
        int32_t index = -1;
        if (CardUI* card = GetCardUIFromCard(dealt)) index = card->cardIndex;
        SetCardUnstaging(index);
    }
    RaiseUnitButtonContainer();
    UnstageEmoteUI();
    DisplayedCardIndex = -1;
    WaitingForCardToBePlayed = false;
}

void GameplayHud::DisableActivationUI() {
    HudShow(fullscreenActivationUI, false);
    if (object().ActiveInHierarchy()) StartRoutine(PauseSpawnForAFrame());
}

Platform::Routine GameplayHud::PauseSpawnForAFrame() {
    pauseSpawn = true;
    co_await Platform::NextFrame();
    pauseSpawn = false;
}

void GameplayHud::SetCardStaging(int32_t index) {
    for (int32_t i = 0; i < 3; ++i) {
        if (!cardDisplays[i]) continue;
        if (i == index) cardDisplays[i]->StartCardStagingAnimation();
        else cardDisplays[i]->StartCardHideAnim();
    }
    HudShow(emoteButtonGrid, false);
}

void GameplayHud::SetCardUnstaging(int32_t index) {
    HudShow(playableZoneObject, false);
    if (index >= 0 && index < 3 && cardDisplays[index]) cardDisplays[index]->StartCardUnstagingAnimation();
    for (const auto& card : cardDisplays)
        if (card) card->StartCardUnhideAnim();
    HudShow(emoteButtonGrid, false);
}

void GameplayHud::SetCardPlaying(int32_t index) {
    for (int32_t i = 0; i < 3; ++i) {
        if (!cardDisplays[i]) continue;
        if (i == index) cardDisplays[i]->StartCardPlayingAnimation();
        else cardDisplays[i]->StartCardUnhideAnim();
    }
    HudShow(emoteButtonGrid, false);
    RaiseUnitButtonContainer();
    UnstageEmoteUI();
}

CardUI* GameplayHud::GetCardUIFromCard(int32_t cardId) const {
    CardUI* found = nullptr;
    for (const auto& card : cardDisplays)
        if (card && card->cardId == cardId) found = card.get();
    return found;
}

void GameplayHud::UnloadCardUI(int32_t cardId) {
    for (const auto& card : cardDisplays)
        if (card && card->cardId == cardId) card->cardId = 0;
}

void GameplayHud::OnPlayfieldClickDown() { buttonPressStartTime = static_cast<float>(engine().time().Now()); }

void GameplayHud::OnPlayfieldClickUp() {
    if (static_cast<float>(engine().time().Now()) - buttonPressStartTime <= buttonPressTimeout) PlayfieldClicked();
    buttonPressStartTime = std::numeric_limits<float>::lowest();
}

void GameplayHud::SpawnUnitKey(int32_t slotIndex) {
    if (context && context->score.gameRunning && commandForwarder) commandForwarder->PlayerActionSpawnUnit(slotIndex);
}

void GameplayHud::PlayRune() {
    if (!context || !context->ruleset || !commandForwarder || !context->battleServices.manaManager) return;
    const SDD::RuneRule* rule = context->ruleset->GetRuneRule(pRuneId);
    if (!rule) return;
    const float mana = context->battleServices.manaManager->GetPlayerManaFloat(playerId);
    if (RuneAvailable(true) && mana >= static_cast<float>(rule->ManaCost)) commandForwarder->PlayerActionPlayRune();
    else if (mana < static_cast<float>(rule->ManaCost)) ShowLowManaWarning(rule->ManaCost);
}

void GameplayHud::ActivateSurrender() {
    if (commandForwarder) commandForwarder->PlayerActionSurrender();
}

}  // namespace Quarrystone::Drovn::Game
