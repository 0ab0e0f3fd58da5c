#pragma once
// The battle display: the heads-up display of one local side, bound to one battle at a time
// (InitializeGameUI). It reads the battle's context once per rendered frame, follows the deck
// dealer's and rune factory's events, and turns the player's taps and drags into commands
// through the side's command forwarder; nothing else flows back into the battle.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <functional>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/ref.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "presentation/battle_interface.h"
#include "presentation/tutorial.h"
#include "rules/battle_ruleset.h"
#include "ui/battle/battle_clock.h"
#include "ui/toolkit/event_bridge.h"

namespace Quarrystone::Drovn::Game {

class CardDragReticle;
class CardPlayableZone;
class CardPlayableZonePreview;
class BuildingStateUI;
class CardUI;
class Emote;
class EmoteButton;
class OpponentCardUI;
class OpponentSpawnDisplayUI;
class KingdomBenefitUI;
class RuneActivationUI;
class SpawnUnitButton;

class GameplayHud final : public GameplayUI {
public:
    // ----- IGameUI -----
    void InitializeGameUI(ICommandForwarder* commandForwarder, DrovnCameraControl* camera,
                          GameSimulationContext* simContext) override;
    Platform::Routine InitializeMenuUI(PlayerModelCoordinator* coordinator, Camera* camera) override;

    // ----- the coordinators' and the controller's operations -----
    void EnableSurrenderButton() override;
    void DisableSurrenderButton() override;
    void OnContextRemoved() override;
    void ResetUI() override;
    // The replay's and the trainer's menus closed, the opponent's connection notice cleared.
    void ResetBattleControls();
    // The input icon: shown only in a two-player game on one device, with the controller's sprite
    // when two or more "XBOX" controllers are attached, else the keyboard's.
    void RefreshInputIcons();
    float StartGameGates() override;
    void RemoveGameGates() override;
    void UpdateManaUI() override;
    void ShowEmote(bool fromYou, int32_t emoteIndex) override;
    void EndGame(GameSimulationContext* gameSimulationContext, bool won, float gameLength,
                 const SharedDataDefinitions::PlayerBattleRewardPayload* rewardPayload) override;
    // The end-of-battle screen is up (EndGame showed it, the next battle's set-up hides it).
    bool EndGameShown() const;
    // Whether the display's canvas draws (and takes hits): from a battle's set-up until the
    // return to the menu; off from the start, so that nothing of it shows over the menu.
    void ShowDisplay(bool shown);

    // ----- the clock, the gates and the end of the battle (battle_clock.*, end_game_ui.*) -----
    // Leaves the battle (the end screen's exit).
    void RestartGameClick();
    // Hides the end screen and the bad-state panel.
    void ResetEndGame();
    void StartTimerBlinking();
    void EndTimerBlinking();

    // ----- placement and play commands -----
    void DisplayCard(int32_t cardIndex);
    // At the screen point given, or at the pointer's position.
    void PlayfieldClicked(std::optional<glm::vec2> screenPosition = std::nullopt);
    void CancelActivationUI();
    void DisableActivationUI();
    void SetCardStaging(int32_t index);
    void SetCardUnstaging(int32_t index);
    void SetCardPlaying(int32_t index);
    CardUI* GetCardUIFromCard(int32_t cardId) const;
    void UnloadCardUI(int32_t cardId);
    void OnPlayfieldClickDown();
    void OnPlayfieldClickUp();
    void SpawnUnitKey(int32_t slotIndex);
    void PlayRune();
    void ActivateSurrender();

    // ----- the hub -----
    void UpdateCardUI();
    void InitializeSpawnButtons();
    int32_t GetUnitUIIndex(int32_t unitId) const;
    void FlashUnitButton(int32_t unitId, bool spawnSucceeded);
    bool RuneAvailable(bool isPlayerRune) const;
    bool RuneActive(bool isPlayerRune) const;
    int32_t AssociatedPlayerId() const;
    // Attached controllers whose name contains "XBOX".
    int32_t XboxControllerCount() const;
    void UpdateCardManaUI();
    void UpdateCooldownRadials();
    void ShowLowManaWarning(int32_t requiredMana);
    void HideLowManaWarning();
    void ShowManaFull();
    void HideManaFull();
    void StartManaPopTween();
    // Slots 1 to 10; only a changed fill is written.
    void SetManaCrystalFill(int32_t manaSlot, float fillAmount);

    // ----- the placement zone and reticles (placement_zone.cpp) -----
    // With a card staged: the zone for it, its reticle's warning included.
    void UpdatePlayableZone();
    void UpdatePlayableZone(bool showReticle, bool useExtendedPlayZone);
    void UpdatePlayableZonePreview();
    void ShowDragSpellReticle(glm::vec2 screenPosition, int32_t cardId, const SharedDataDefinitions::CardRule* rule);
    void UpdateDragReticleWarning();
    void DestroyDragReticleWarning();
    void EndDragSpellReticle();
    // The landing reticle at a battlefield point; gone after a second.
    void ShowSpellReticle(glm::vec3 position, int32_t cardId, const SharedDataDefinitions::CardRule* rule);
    void ShowCancelDrag();
    void HideCancelDrag();
    // The reticle's radius in engine units: the card's "spellRadius" (else half its "rectWidth")
    // at the level of the local deck's card, else the spell visual's, else 2.
    float ReticleRadius(int32_t cardId, const SharedDataDefinitions::CardRule* rule) const;

    // ----- the flights and the castle flash (hud_flights.cpp) -----
    void ShowMedalEffect(glm::vec3 worldPosition, bool isBlue);
    void ShowManaBoostEffect(glm::vec3 worldPosition, const Platform::Ref<Platform::RectTransform>& boostTarget);
    // After secondsDelay of game time the object becomes its parent's last child (drawn on top).
    Platform::Routine BringObjectToTop(Platform::Ref<Platform::GameObject> target, float secondsDelay);
    void CastleDamaged(int32_t damagedPlayerId) override;
    // Plays a named interface sound at pitch 1 when the game has audio.
    void PlaySound(const std::string& name);
    // The running frame-rate average with one more sample.
    float UpdateCumulativeMovingAverageFPS(float newFPS);
    // The refresh of one rendered frame (also run by OnFrame).
    void Refresh(float frameSeconds);

    // ----- the rune buttons and the kingdom benefit panels (rune_hub.cpp) -----
    // A kingdom benefit panel with that player's current kingdom; the opponent's when pId is not
    // the local side. The battle's set-up does not call it.
    void InitializeKingdomBenefitUI(int32_t pId, KingdomBenefitUI& benefitUI);
    // The set-up's share: both rune buttons shown or gone, bound to their decks' runes.
    void SetUpRuneDisplays();
    // Once per rendered frame: the local button's radial of the mana its rune still misses.
    void UpdateRuneCooldownRadial();
    // The set-up's share: past the start phase (a rejoined battle) both panels go at once.
    void DisableKingdomBenefitsPastStart();

    // A card's rule, or null for an id the ruleset lacks (with a warning).
    const SharedDataDefinitions::CardRule* CardRuleOf(int32_t cardId) const;
    // The reticle radius of a card by id (ReticleRadius with the ruleset's rule).
    float SpellWarningRadius(int32_t cardId) const;

    // ----- emotes: the picker, the bubbles, the panel's moves (emote_staging.cpp) -----
    void HorizontallyAlignEmotes(bool fromYou);
    void TryRemoveEmote(Emote* emote, bool fromYou);
    void OnEmoteSelectionPress();
    void OnEmoteMutePress();
    void StageEmoteUI();
    void UnstageEmoteUI();
    void moveEmoteContainerUp();
    void moveEmoteContainerToOriginalPosition(float animationDuration);
    void LowerEmoteUI(bool lowerForDragging);
    void MoveEmoteContainerToEndgame();
    void MoveEmoteContainerToGameplayZone();
    void TweenLoadEmotesButtonDown(std::function<void()> callback);
    void TweenLoadEmotesButtonUp(std::function<void()> callback);
    void RaiseUnitButtonContainer();
    void LowerUnitButtonContainer(bool lowerForDragging);
    // Whether the emote panel sits on the end screen.
    bool EmotesOnEndScreen() const;

    // ----- the opponent's plays (opponent_card_ui.cpp) -----
    void ShowOpponentCardPlayed(int32_t cardId);
    void ShowOpponentUnitPlayed(int32_t cardId, int32_t index, int32_t playerIndex);
    // The spell cards kept for the opponent's plays, made at the battle's set-up: enough for a
    // hand of three spells played at once and one more bought by the mana of a card's 3 s.
    static constexpr size_t opponentCardsKept = 4;
    // The opponent's level line for a shown level ("LevelDisplay"), from the table made at the
    // set-up; null past its end.
    const std::string* OpponentLevelLine(int32_t shownLevel) const;
    // The title of an opponent's spell (its localized name), made at the set-up; null for a card
    // not in the opponent's deck.
    const std::string* OpponentSpellTitle(int32_t cardId) const;
    // The title of a card of the player's own deck, made at the set-up; null for another card.
    const std::string* HandCardTitle(int32_t cardId) const;

    // ----- the battle binding -----
    GameSimulationContext* context = nullptr;
    int32_t playerId = 0;
    ICommandForwarder* commandForwarder = nullptr;
    Platform::Ref<DrovnCameraControl> gameCamera;
    bool isReplay = false;

    // ----- state -----
    int32_t DisplayedCardIndex = -1;
    bool WaitingForCardToBePlayed = false;
    bool pauseSpawn = false;
    // (playfieldClickDown and playfieldClick are the seam's own members: the battle cameras read them.)
    bool playfieldClickUp = false;
    float buttonPressTimeout = 0.2f;
    float buttonPressStartTime = std::numeric_limits<float>::lowest();
    bool frontEnemyTowerDown = false, backEnemyTowerDown = false, frontOwnTowerDown = false,
         backOwnTowerDown = false;
    bool playingPlayerRuneTimeout = false, playingOpponentRuneTimeout = false;
    bool playingPlayerKBenefitTimeout = false, playingOpponentKBenefitTimeout = false;
    int64_t lastRuneFramePlayer = std::numeric_limits<int64_t>::max();
    int64_t lastRuneFrameOpponent = std::numeric_limits<int64_t>::max();
    int32_t kingdomBenefitDuration = 0;
    int32_t pRuneId = 0, oRuneId = 0;
    int32_t lastmana = 0;
    bool displayedCardManaReady = false;
    bool dragVisualizerManaReady = false;
    std::vector<float> lastManaCrystalFill;
    // The frame-rate average.
    int32_t qty = 0;
    float fpsDeltaTime = 0.0f;
    float currentAvgFPS = 0.0f;
    int32_t lastIntFps = -1;
    float unitButtonTweenHeight = -100.0f;

    // ----- the scene's references (the template sets them) -----
    std::array<Platform::Ref<CardUI>, 3> cardDisplays;
    std::vector<Platform::Ref<SpawnUnitButton>> spawnButtons;
    Platform::Ref<Platform::RectTransform> mainRect;
    Platform::Ref<Platform::RectTransform> spawnButtonScroll;
    Platform::Ref<Platform::GameObject> fullscreenActivationUI;
    Platform::Ref<Platform::GameObject> fullscreenCardActivationText;
    Platform::Ref<Platform::GameObject> fullCardActivateText;
    // (The in-battle object, inGameDisabler, is the seam's own member: the battle's visuals read it.)
    Platform::Ref<Platform::GameObject> errorPanel;
    Platform::Ref<Platform::Text> errorText;
    Platform::Ref<Platform::Text> fpsText;
    Platform::Ref<Platform::Text> currentManaText;
    Platform::Ref<Platform::GameObject> playableZoneObject;
    Platform::Ref<Platform::GameObject> emoteButtonGrid;
    Platform::Ref<Platform::GameObject> dragCancelFrame;
    Platform::Ref<Platform::GameObject> cancelDragSprite;
    Platform::Ref<BattleClock> battleClock;
    Platform::Ref<RuneActivationUI> playerRune, opponentRune;
    Platform::Ref<KingdomBenefitUI> playerKingdomBenefit, opponentKingdomBenefit;
    // The end screen: its template, and the object of the copy made for the battle (it carries an
    // EndGameUI).
    Platform::Prefab endGameUITemplate;
    Platform::Ref<Platform::GameObject> endGameUI;
    Platform::Ref<Platform::GameObject> surrenderButton;
    // The surrender button's group alpha while it takes no press: a disabled button looks disabled.
    float surrenderDisabledAlpha = 0.4f;
    Platform::Ref<Platform::GameObject> inputIcon;   // an Image: which input plays a two-player game on one device
    std::string keyboardMouseInputSprite = "icons/keyboard_mouse";
    std::string controllerInputSprite = "icons/controller";
    Platform::Ref<Platform::Text> opponentNameLabel, opponentClanLabel, opponentLevelLabel;
    Platform::Ref<Platform::GameObject> clanBackground;
    // The out-of-zone warning: the last one made, and where it was made, its scale and its
    // facing (for the tests; the 3-D warning is the battle visuals' to draw).
    Platform::Ref<Platform::GameObject> warning;
    float warningRadius = 0.0f;

    // ----- the mana display -----
    std::array<Platform::Ref<Platform::GameObject>, 10> filledManaSlots;
    std::array<Platform::Ref<Platform::Image>, 10> manaCrystalFill;
    Platform::Ref<Platform::GameObject> manaFullCrystal, manaFullBar, manaSpeedBoost;
    Platform::Ref<Platform::RectTransform> manaFullShine1, manaTotalContainer, lowManaBorderRect;
    Platform::Ref<Platform::CanvasGroup> lowManaWarning, lowManaBorderGroup;
    glm::vec2 manaFullShineStartPos{0.0f};
    Platform::Tween manaFullShine1Tween, manaPopTween, lowManaWarningFadeIn, lowManaWarningFadeOut,
        lowManaBorderTween;
    float manaPopTweenSize = -100.0f;   // the template sets the real punch
    float manaPopTweenDuration = 0.25f;
    // The simulation frame whose pending mana boosts have flown (they stay listed until the next
    // frame begins; -1: none yet).
    int64_t manaBoostsFlownFrame = -1;

    // ----- the placement zone and reticles: templates and what was made from them -----
    Platform::Prefab spellPlayableZone, playableZonePreviewTemplate, redSpellDrag, blueSpellDrag, spellWarning,
        redSpellWindup, blueSpellWindup;
    Platform::Ref<CardPlayableZone> playableZone;
    Platform::Ref<CardPlayableZonePreview> playableZonePreview;
    Platform::Ref<CardDragReticle> dragReticle;
    Platform::Ref<Platform::GameObject> go;   // the last landing reticle

    // ----- the flights and the castle flash -----
    Platform::Prefab manaBoostSmall, medalBlueEffect, medalRedEffect;
    Platform::Ref<Platform::RectTransform> blueMedalTarget, redMedalTarget;
    Platform::Ref<Platform::Image> castleDamageFrame;
    // The battlefield's input surface: it takes hits only while a battle is bound, so that the
    // menu under the display takes the player's clicks between battles (its end-screen emote
    // buttons take theirs on their own).
    Platform::Ref<Platform::Image> playfieldSurface;
    float castleDamageTweenDuration = 0.2f;
    float castleDamageTweenAlpha = 0.5f;
    Platform::Tween castleDamageTween;
    bool scheduleTweenRestart = false;

    // ----- emotes -----
    Platform::Prefab emoteTemplate, emoteButtonTemplate;
    std::vector<Platform::Ref<EmoteButton>> emoteButtons;
    Platform::Ref<Platform::CanvasGroup> emoteButtonCanvas;
    Platform::Ref<Platform::RectTransform> enemyEmoteOrigin, selfEmoteOrigin, emoteButtonContainer,
        gameplayEmoteContainer, endgameEmoteContainer, emoteContainerParent, loadEmotesButton;
    Platform::Ref<Platform::Image> muteForeground, muteCircle, muteLine;
    Platform::Color muteInactiveColor{1, 1, 1, 1}, muteActiveColor{0.9f, 0.2f, 0.15f, 1};
    float resetEmotePosInSeconds = 2.0f;
    double lastSelfEmoteTime = -1e9, lastEnemyEmoteTime = -1e9;
    int32_t selfEmoteSpawnPosIndex = 0, enemyEmoteSpawnPosIndex = 0;
    static constexpr int32_t emotePositionCount = 7;
    float emoteContainerParentBaseY = 0.0f;
    std::vector<Platform::Ref<Emote>> selfActiveEmotes, opponentActiveEmotes;
    int32_t maxActiveEmotes = 4;
    float loadEmotesTweenDuration = 0.35f;
    Platform::Ease loadEmotesTweenEase = Platform::Ease::Linear;
    float laodEmotesButtonYOffset = 32.0f;
    Platform::Tween loadEmotesButtonTween, emoteTween, emoteFadeTween, unitButtonTween;
    float unitButtonTweenHeightDragMult = -0.8f;
    float unitButtonTweenDuration = 0.25f;
    Platform::Ease unitButtonTweenEase = Platform::Ease::OutCubic;
    bool muteEmotes = false;
    // An emote index outside the set was reported in this battle (once per battle).
    bool emoteIndexWarned = false;

    // ----- the opponent's plays and the building strip -----
    Platform::Prefab opponentCardTemplate;
    Platform::Ref<Platform::RectTransform> opponentCardContainer;
    Platform::Ref<OpponentSpawnDisplayUI> opponentSpawnDisplayUI;
    Platform::Ref<BuildingStateUI> buildingStateUI;

    std::string playCardSfx = "PlayCard", stageCardSfx = "StageCard", unstageCardSfx = "UnstageCard",
                discardCardSfx = "DiscardCard", drawCardSfx = "DrawCard", unitSpawnSuccessSfx = "UnitSpawnSuccess",
                unitSpawnFailedSfx = "UnitSpawnFailed";

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    void SetSurrenderInteractable(bool interactable);
    void DeckInitialized();
    void CardEnteredHand(int32_t playerIndex, int32_t cardId, int32_t index);
    void CardPlayed(int32_t playerIndex, int32_t cardId, int32_t index);
    void UnitPlayed(int32_t playerIndex, int32_t cardId, int32_t index);
    void RuneActivated(int32_t id, int64_t endDisplayFrame);
    void CheckTowers();
    void ShowWarning(glm::vec3 marker, bool hideArrows, glm::vec3 target, float radius);
    void TriggerTutorial(SharedDataDefinitions::Tutorial tutorial, TutorialAction action);
    Platform::Routine PauseSpawnForAFrame();
    // The set-up's emote steps (the buttons made once, the panel back in the battle, unmuted).
    void InitializeEmotes();
    // Its last steps: the panel back in the battle, the load button up, unmuted, hidden in replays.
    void FinishEmoteSetUp();
    // The lowered place of the load button on the end screen.
    float LoadEmotesButtonLoweredY() const;
    void LoadHandCard(int32_t slot, int32_t cardId);
    // The set-up's share of the opponent's plays: the kept spell cards, the level lines, the titles.
    void PrepareOpponentPlays();
    // The set-up's making of both decks' card art, ahead of the frames that first show them.
    void PrepareCardArt();
    // The set-up's looking up of the titles of the player's own cards, which the hand shows.
    void PrepareHandTitles();

    std::vector<Platform::Ref<OpponentCardUI>> opponentCards_;
    std::vector<std::string> opponentLevelLines_;
    std::vector<std::pair<int32_t, std::string>> opponentSpellTitles_;
    std::vector<std::pair<int32_t, std::string>> handCardTitles_;

    // The battle's events as the interface's own (bridged at the binding to the battle).
    Toolkit::EventBridge<> deckInitialized_;
    Toolkit::EventBridge<int32_t, int32_t, int32_t> cardEnteredHand_, cardPlayed_, unitPlayed_;
    Toolkit::EventBridge<int32_t, int64_t> runeActivated_;
};

}  // namespace Quarrystone::Drovn::Game
