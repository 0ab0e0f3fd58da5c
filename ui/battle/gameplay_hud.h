#pragma once
// The battle display: the heads-up display of one local side, bound to one battle at a time
// (InitializeGameUI). It reads the battle's context once per rendered frame, follows the deck
// dealer's events, and turns the player's taps and drags into commands through the side's
// command forwarder; nothing else flows back into the battle.
//
// The hub keeps the binding to the battle (context, forwarder, camera), the opponent's header,
// the frame rate, the bad-state panel and the input icon, and routes the coordinators' calls and
// the battle's events to its parts: components on the same object, each owning its references,
// numbers and subscriptions (the hand, the troop buttons, the mana, the placement visuals, the
// flights, the emotes, the rune and kingdom panels, the opponent's plays, the clock). A part
// reads the binding through its `hub`; the hub reaches each part without a check, since the
// template puts every part beside it.

#include <array>
#include <cstdint>
#include <string>

#include "platform/engine/ref.h"
#include "platform/ui/graphic.h"
#include "presentation/battle_interface.h"
#include "presentation/tutorial.h"
#include "rules/battle_ruleset.h"
#include "ui/battle/battle_clock.h"
#include "ui/toolkit/event_bridge.h"

namespace Quarrystone::Drovn::Game {

class BattleRunePanels;
class BuildingStateUI;
class EmoteStaging;
class EndOfBattle;
class HandCards;
class HudFlights;
class ManaDisplay;
class OpponentPlays;
class PlacementVisuals;
class UnitButtons;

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
    // Whether the display's canvas draws (and takes hits): from a battle's set-up until the
    // return to the menu; off from the start, so that nothing of it shows over the menu.
    void ShowDisplay(bool shown);

    // ----- the clock and the gates (battle_clock.*), the end screen and the bad-state panel -----
    // Hides the end screen and the bad-state panel.
    void ResetEndGame();
    void StartTimerBlinking();
    void EndTimerBlinking();

    // ----- the surrender, the input icon, the sounds, the frame rate, the refresh -----
    void ActivateSurrender();
    int32_t AssociatedPlayerId() const;
    // Attached controllers whose name contains "XBOX".
    int32_t XboxControllerCount() const;
    // The flights part flashes the frame for the local side's castle.
    void CastleDamaged(int32_t damagedPlayerId) override;
    // Plays a named interface sound at pitch 1 when the game has audio.
    void PlaySound(const std::string& name);
    // The running frame-rate average with one more sample.
    float UpdateCumulativeMovingAverageFPS(float newFPS);
    // The refresh of one rendered frame (also run by OnFrame).
    void Refresh(float frameSeconds);

    // A card's rule, or null for an id the ruleset lacks (with a warning).
    const SharedDataDefinitions::CardRule* CardRuleOf(int32_t cardId) const;


    // ----- the battle binding -----
    GameSimulationContext* context = nullptr;
    int32_t playerId = 0;
    ICommandForwarder* commandForwarder = nullptr;
    Platform::Ref<DrovnCameraControl> gameCamera;
    bool isReplay = false;

    // ----- state -----
    // (playfieldClickDown and playfieldClick are the seam's own members: the battle cameras read them.)
    // The towers seen destroyed (each one's medal flies once).
    bool frontEnemyTowerDown = false, backEnemyTowerDown = false, frontOwnTowerDown = false,
         backOwnTowerDown = false;
    // The frame-rate average.
    int32_t qty = 0;
    float fpsDeltaTime = 0.0f;
    float currentAvgFPS = 0.0f;
    int32_t lastIntFps = -1;

    // ----- the display's parts (on the same object; the template binds them) -----
    Platform::Ref<HandCards> hand;
    Platform::Ref<UnitButtons> units;
    Platform::Ref<ManaDisplay> mana;
    Platform::Ref<PlacementVisuals> placement;
    Platform::Ref<HudFlights> flights;
    Platform::Ref<EmoteStaging> emotes;
    Platform::Ref<BattleRunePanels> runes;
    Platform::Ref<OpponentPlays> opponentPlays;
    Platform::Ref<EndOfBattle> endOfBattle;

    // ----- the scene's references (the template sets them) -----
    Platform::Ref<Platform::RectTransform> mainRect;
    // (The in-battle object, inGameDisabler, is the seam's own member: the battle's visuals read it.)
    Platform::Ref<Platform::GameObject> errorPanel;
    Platform::Ref<Platform::Text> errorText;
    Platform::Ref<Platform::Text> fpsText;
    Platform::Ref<BattleClock> battleClock;
    Platform::Ref<Platform::GameObject> surrenderButton;
    // The surrender button's group alpha while it takes no press: a disabled button looks disabled.
    float surrenderDisabledAlpha = 0.4f;
    Platform::Ref<Platform::GameObject> inputIcon;   // an Image: which input plays a two-player game on one device
    std::string keyboardMouseInputSprite = "icons/keyboard_mouse";
    std::string controllerInputSprite = "icons/controller";
    Platform::Ref<Platform::Text> opponentNameLabel, opponentClanLabel, opponentLevelLabel;
    Platform::Ref<Platform::GameObject> clanBackground;

    // The battlefield's input surface: it takes hits only while a battle is bound, so that the
    // menu under the display takes the player's clicks between battles (its end-screen emote
    // buttons take theirs on their own).
    Platform::Ref<Platform::Image> playfieldSurface;
    // The building strip.
    Platform::Ref<BuildingStateUI> buildingStateUI;


protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    void SetSurrenderInteractable(bool interactable);
    void DeckInitialized();
    void CardEnteredHand(int32_t playerIndex, int32_t cardId, int32_t index);
    void CardPlayed(int32_t playerIndex, int32_t cardId, int32_t index);
    void UnitPlayed(int32_t playerIndex, int32_t cardId, int32_t index);
    void CheckTowers();
    // The set-up's making of both decks' card art, ahead of the frames that first show them.
    void PrepareCardArt();


    // The battle's events as the interface's own (bridged at the binding to the battle).
    Toolkit::EventBridge<> deckInitialized_;
    Toolkit::EventBridge<int32_t, int32_t, int32_t> cardEnteredHand_, cardPlayed_, unitPlayed_;
};

}  // namespace Quarrystone::Drovn::Game
