/*
 * Switches the in-game object with the battle's state, lets the menu routine count frames, and
 * ends the reward animation by handing control straight back to the battle screen.
 */
#include "presentation/headless/battle_interface.h"

#include "presentation/main_menu.h"

namespace Quarrystone::Drovn::Game {

void HeadlessGameplayUI::InitializeGameUI(ICommandForwarder* commandForwarder, DrovnCameraControl* camera,
                                          GameSimulationContext* gameSimulationContext) {
    Record(engine(), "InitializeGameUI", ObjectText(commandForwarder, "ICommandForwarder"),
           ObjectText(camera, "DrovnCameraControl"),
           ObjectText(gameSimulationContext, "GameSimulationContext"));
    // The context alone decides: a null one turns the object off even when a forwarder and a
    // camera are given.
    if (inGameDisabler) inGameDisabler->SetActive(gameSimulationContext != nullptr);
}

Platform::Routine HeadlessGameplayUI::InitializeMenuUI(PlayerModelCoordinator* coordinator, Camera* camera) {
    Record(engine(), "InitializeMenuUI", ObjectText(coordinator, "PlayerModelCoordinator"),
           ObjectText(camera, "Camera"));
    // With menuFrames at 0 the loop is skipped and the routine ends without awaiting a frame.
    for (int i = 0; i < menuFrames; ++i) co_await Platform::NextFrame();
}

void HeadlessVictoryRewardUI::AnimateRewards(BattleScreenUI& battleScreenUI) {
    Record(engine(), "AnimateRewards");
    // Hidden before the page is told, so whatever EndVictoryRewardSequence runs already finds the
    // overlay inactive and `visible` false.
    HideUI();
    battleScreenUI.EndVictoryRewardSequence();
}

void HeadlessGameplayUI::EndGame(GameSimulationContext* gameSimulationContext, bool won, float gameLength,
                                 const SharedDataDefinitions::PlayerBattleRewardPayload* rewardPayload) {
    Record(engine(), "EndGame", ObjectText(gameSimulationContext, "GameSimulationContext"), won,
           gameLength, rewardPayload);
    if (inGameDisabler) inGameDisabler->SetActive(false);
}

}  // namespace Quarrystone::Drovn::Game
