#pragma once
// The battle interface as the coordinators, the controller and the factory reach it: the
// gameplay interface (root of its template), the opponent's connection banner, the replay and
// trainer controls and the victory reward screen (stand-ins: presentation/headless/).

#include <cstdint>

#include "platform/engine/engine.h"
#include "platform/engine/instance.h"
#include "presentation/battle_presentation.h"
#include "rules/battle_ruleset.h"
#include "rules/player.h"
#include "rules/session_payloads.h"

namespace Quarrystone::Drovn::Game {

class ICommandForwarder;
class GameSimulationContext;
class PlayerModelCoordinator;

// ----- interfaces -----

// What the factory starts on the roots of the battle interface and of the main menu.
class IGameUI {
public:
    virtual ~IGameUI() = default;
    // Binds the interface to a battle.
    virtual void InitializeGameUI(ICommandForwarder* commandForwarder, DrovnCameraControl* camera,
                                  GameSimulationContext* gameSimulationContext) = 0;
    // Builds the interface over many frames; the caller starts the routine on this component
    // and waits for it.
    virtual Platform::Routine InitializeMenuUI(PlayerModelCoordinator* coordinator, Camera* camera) = 0;
};

// The end-of-battle screen as the victory reward animation reaches it.
class IEndGameUI {
public:
    virtual ~IEndGameUI() = default;
    // Leaves the battle (the animation calls it once it has finished).
    virtual void ExitBattle() = 0;
};

// The kingdom benefit panel as the menu's battle page reaches it (the battle display holds the
// own and the opponent's): the benefit of a kingdom (battlefield) with its description.
class KingdomBenefitDisplay : public Platform::Component {
public:
    // `startGameDuration` is the start phase in whole seconds; `opponents`: the other side's panel.
    virtual void Initialize(SharedDataDefinitions::KingdomId kingdomId, const SharedDataDefinitions::BattleRuleset& rules,
                            int32_t startGameDuration, bool opponents) = 0;
};

class BattleScreenUI;   // presentation/main_menu.h

// The reward overlay that carries a battle's result from the end screen onto the battle page.
class VictoryRewardUI : public Platform::Component {
public:
    // The snapshot of the record before a battle: the first empty chest slot, the champion
    // chest, victory points, gold and rune points.
    virtual void Initialize(const SharedDataDefinitions::Player& player) = 0;
    // Shows the overlay.
    virtual void ShowUI() = 0;
    virtual void HideUI() = 0;
    // Flies the won shields and chest from the end screen into the menu, then leaves the battle
    // through endGameUI.ExitBattle().
    virtual void AnimateEndGame(IEndGameUI& endGameUI, int32_t playerObjectivesComplete, int32_t chestId) = 0;
    // Flies the shields, rune points and chest onto the battle page and counts its victory
    // points and gold up; the page calls it when it is set up while the overlay is visible.
    virtual void AnimateRewards(BattleScreenUI& battleScreenUI) = 0;

    // The overlay is shown.
    bool visible = false;
    // The snapshot: the first empty chest slot (-1 when none), the champion chest, the victory
    // points and gold, and the rune points (season and permanent), which rise as icons land.
    int32_t openChestSlot = -1;
    int32_t ChampionChestCount = 0;
    int32_t ChampionChestRarityBump = 0;
    int32_t ChampionChestPoints = 0;
    int32_t prevVictoryPoints = 0;
    int32_t prevGoldAmount = 0;
    int32_t runePoints = 0;
    // The coming result is one of a clan friendly battle.
    bool inFriendlyBattle = false;
    // The outcome the end screen was opened with.
    bool victory = false;
    bool defeat = false;
};

class GameplayUI : public Platform::Component, public IGameUI {
public:
    virtual void EnableSurrenderButton() = 0;
    virtual void DisableSurrenderButton() = 0;
    // Detaches the interface from the battle's context.
    virtual void OnContextRemoved() = 0;
    // Back to the state before a battle: activation panel hidden, spawn bar in place, gates
    // removed, card displays reset.
    virtual void ResetUI() = 0;
    // Starts the battle-start gates with their countdown; their length in seconds.
    virtual float StartGameGates() = 0;
    virtual void RemoveGameGates() = 0;
    virtual void UpdateManaUI() = 0;
    // An emote bubble on the own (fromYou) or the opponent's side.
    virtual void ShowEmote(bool fromYou, int32_t emoteIndex) = 0;
    // The end-of-battle screen; gameLength in seconds of battle time; rewardPayload may be absent.
    virtual void EndGame(GameSimulationContext* gameSimulationContext, bool won, float gameLength,
                         const SharedDataDefinitions::PlayerBattleRewardPayload* rewardPayload) = 0;
    // A castle has taken damage (from its visual); the display flashes for its own side only.
    virtual void CastleDamaged(int32_t /*damagedPlayerId*/) {}

    Platform::Ref<VictoryRewardUI> victoryRewardUI;   // written by the menu

    // The battlefield's click surface keeps these: a pointer went down on the battlefield and has
    // neither started dragging nor been released (playfieldClickDown); a pointer went down on it
    // and has not been released (playfieldClick).
    bool playfieldClickDown = false;
    bool playfieldClick = false;
    // The object holding the in-battle interface: active while a battle is bound and its end
    // screen is not shown.
    Platform::Ref<Platform::GameObject> inGameDisabler;
};

// The opponent-left and opponent-returned banner; may be absent. The first copy made keeps the
// class-wide instance.
class PlayerConnectNotificationUI : public Platform::Component {
public:
    static PlayerConnectNotificationUI* instance(Platform::Engine& engine) {
        return InstanceOf<PlayerConnectNotificationUI>(engine);
    }
    // "OpponentDisconnected", until cleared or replaced.
    virtual void OnOpponentDisconnect() = 0;
    // "OpponentReconnected", cleared after the banner's delay.
    virtual void OnOpponentReconnect() = 0;
    virtual void ClearText() = 0;
    // The relay coordinator's battle is set up (the coordinator subscribes the two texts to its
    // opponent events for the banner).
    virtual void BattleStart() = 0;
};

// The controls of a replay: speed, the watched side and exit. The last copy made keeps the
// class-wide instance.
class ReplayControlUI : public Platform::Component {
public:
    static ReplayControlUI* instance(Platform::Engine& engine) { return InstanceOf<ReplayControlUI>(engine); }
    virtual void ActivateReplayControls() = 0;
    // Also sets the engine's time scale back to 1.
    virtual void DisableReplayControls() = 0;
    // Closes the controls' menu at once (the battle display's reset between battles).
    virtual void ResetMenu() = 0;
};

// The exit menu of a trainer battle. The last copy made keeps the class-wide instance.
class TrainerControlUI : public Platform::Component {
public:
    static TrainerControlUI* instance(Platform::Engine& engine) { return InstanceOf<TrainerControlUI>(engine); }
    virtual void ActivateTrainerControls() = 0;
    virtual void DisableTrainerControls() = 0;
    // Closes the exit menu at once (the battle display's reset between battles).
    virtual void ResetMenu() = 0;
};

}  // namespace Quarrystone::Drovn::Game
