#pragma once
// The headless stand-ins of presentation/battle_interface.h: each records its calls in the application's
// call log (presentation/headless/call_log.h), for the tests and the headless client.

#include "presentation/battle_interface.h"
#include "presentation/headless/call_log.h"

namespace Quarrystone::Drovn::Game {

class HeadlessVictoryRewardUI final : public VictoryRewardUI, public StandIn {
public:
    HeadlessVictoryRewardUI() : StandIn("VictoryRewardUI") {}
    void Initialize(const SharedDataDefinitions::Player& player) override { Record(engine(), "Initialize", player); }
    void ShowUI() override {
        Record(engine(), "ShowUI");
        object().SetActive(true);
        visible = true;
    }
    void HideUI() override {
        Record(engine(), "HideUI");
        object().SetActive(false);
        visible = false;
    }
    // Nothing to fly: the battle is left at once and the overlay hidden again.
    void AnimateEndGame(IEndGameUI& endGameUI, int32_t playerObjectivesComplete, int32_t chestId) override {
        Record(engine(), "AnimateEndGame", playerObjectivesComplete, chestId);
        object().SetActive(false);
        visible = false;
        endGameUI.ExitBattle();
    }
    // Nothing lands: the page's sequence ends at once.
    void AnimateRewards(BattleScreenUI& battleScreenUI) override;
};

// The menu routine ends after `menuFrames` frames. Its in-game object (when the template gives it
// one) holds the battlefield's click surface: on with a battle bound, off without one and at the
// end screen.
class HeadlessGameplayUI final : public GameplayUI, public StandIn {
public:
    HeadlessGameplayUI() : StandIn("GameplayUI") {}
    void InitializeGameUI(ICommandForwarder* commandForwarder, DrovnCameraControl* camera,
                          GameSimulationContext* gameSimulationContext) override;
    Platform::Routine InitializeMenuUI(PlayerModelCoordinator* coordinator, Camera* camera) override;
    void EnableSurrenderButton() override { Record(engine(), "EnableSurrenderButton"); }
    void DisableSurrenderButton() override { Record(engine(), "DisableSurrenderButton"); }
    void OnContextRemoved() override {
        Record(engine(), "OnContextRemoved");
        if (inGameDisabler) inGameDisabler->SetActive(false);
    }
    void ResetUI() override { Record(engine(), "ResetUI"); }
    float StartGameGates() override {
        Record(engine(), "StartGameGates");
        return gatesSeconds;
    }
    void RemoveGameGates() override { Record(engine(), "RemoveGameGates"); }
    void UpdateManaUI() override { Record(engine(), "UpdateManaUI"); }
    void ShowEmote(bool fromYou, int32_t emoteIndex) override { Record(engine(), "ShowEmote", fromYou, emoteIndex); }
    void EndGame(GameSimulationContext* gameSimulationContext, bool won, float gameLength,
                 const SharedDataDefinitions::PlayerBattleRewardPayload* rewardPayload) override;

    float gatesSeconds = 3.0f;   // the answer of StartGameGates
    int menuFrames = 0;
};

class HeadlessPlayerConnectNotificationUI final : public PlayerConnectNotificationUI, public StandIn {
public:
    HeadlessPlayerConnectNotificationUI() : StandIn("PlayerConnectNotificationUI") {}
    void OnOpponentDisconnect() override { Record(engine(), "OnOpponentDisconnect"); }
    void OnOpponentReconnect() override { Record(engine(), "OnOpponentReconnect"); }
    void ClearText() override { Record(engine(), "ClearText"); }
    void BattleStart() override { Record(engine(), "BattleStart"); }

protected:
    void OnCreate() override { RegisterInstance<PlayerConnectNotificationUI>(*this); }
};

class HeadlessReplayControlUI final : public ReplayControlUI, public StandIn {
public:
    HeadlessReplayControlUI() : StandIn("ReplayControlUI") {}
    void ActivateReplayControls() override { Record(engine(), "ActivateReplayControls"); }
    void DisableReplayControls() override {
        Record(engine(), "DisableReplayControls");
        engine().time().SetScale(1.0f);
    }
    void ResetMenu() override { Record(engine(), "ResetMenu"); }

protected:
    void OnCreate() override { RegisterInstance<ReplayControlUI>(*this); }
};

class HeadlessTrainerControlUI final : public TrainerControlUI, public StandIn {
public:
    HeadlessTrainerControlUI() : StandIn("TrainerControlUI") {}
    void ActivateTrainerControls() override { Record(engine(), "ActivateTrainerControls"); }
    void DisableTrainerControls() override { Record(engine(), "DisableTrainerControls"); }
    void ResetMenu() override { Record(engine(), "ResetMenu"); }

protected:
    void OnCreate() override { RegisterInstance<TrainerControlUI>(*this); }
};

}  // namespace Quarrystone::Drovn::Game
