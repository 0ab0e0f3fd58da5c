#pragma once
// The controls of battles without a live opponent, and the replay list's entry:
//   - TrainerControls (the TrainerControlUI): the exit menu of a trainer battle; Escape held
//     opens a closed menu and leaves through an open one.
//   - ReplayControls (the ReplayControlUI): pause, normal and fast speed (time scale 0, 1, 3),
//     the switch of the watched side, and exit; Escape held exits.
//   - ReplayButtonUI: one stored battle of the replay list: the opponent, when, the outcome by
//     colour; pressing it plays the replay.
//   - Replay: a marker of the replay scene, without behaviour.
// Leaving fades to black through the battle transition when there is one and leaves 0.5 s of
// real time later (a paused replay can still be left); a leave already under way is asked for
// only once, however long Escape stays held.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/engine/routine.h"
#include "platform/ui/graphic.h"
#include "platform/ui/widgets.h"
#include "presentation/battle_interface.h"
#include "rules/battle_log.h"
#include "ui/toolkit/expanding_menu.h"

namespace Quarrystone::Drovn::Game {

class PlayerModelCoordinator;

class TrainerControls final : public TrainerControlUI {
public:
    static constexpr float LeaveDelaySeconds = 0.5f;

    // ----- set in the scene -----
    Platform::Ref<Platform::GameObject> uiDisabler;   // the controls
    Platform::Ref<ExpandingMenuUI> exitMenuExpander;
    Platform::Ref<Platform::Button> menuButton, exitButton;   // bound to the menu's toggle and ExitTrainer

    void ActivateTrainerControls() override;
    void DisableTrainerControls() override;
    void ResetMenu() override;
    // The exit button.
    void ExitTrainer();
    bool Leaving() const noexcept { return leaving_; }

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    Platform::Routine LeaveBattleAfterDelay(float delay);
    bool leaving_ = false;
};

class ReplayControls final : public ReplayControlUI {
public:
    static constexpr float LeaveDelaySeconds = 0.5f;
    static constexpr float FastScale = 3.0f;

    // ----- set in the scene -----
    Platform::Ref<Platform::GameObject> uiDisabler;          // the controls
    Platform::Ref<Platform::GameObject> changeViewpointUI;   // the switch-side button
    Platform::Ref<ExpandingMenuUI> expandingMenu;
    // Bound to OpenControls, PauseReplay, ReplayNormalSpeed, ReplayFastSpeed, ChangeViewpointPlayer
    // and ExitReplay.
    Platform::Ref<Platform::Button> menuButton, pauseButton, normalButton, fastButton, switchButton, exitButton;

    // The menu's autoRetractDelay as it was at creation.
    float defaultRetractDelay = 0.0f;

    void ActivateReplayControls() override;
    void DisableReplayControls() override;
    void ResetMenu() override;
    // The buttons.
    void OpenControls();
    void PauseReplay();
    void ReplayNormalSpeed();
    void ReplayFastSpeed();
    void ChangeViewpointPlayer();
    void ExitReplay();
    bool Leaving() const noexcept { return leaving_; }

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    void SetSpeed(float scale, bool pauseAudio);
    void LeaveAndReloadReplays();
    Platform::Routine LeaveBattleAfterDelay(float delay);
    bool leaving_ = false;
};

class ReplayButtonUI final : public Platform::Component {
public:
    // ----- set in the scene -----
    Platform::Ref<Platform::Text> opponentNameLabel, matchTimeLabel;
    Platform::Ref<Platform::Image> background, border;
    Platform::Color victoryColor{0.2f, 0.6f, 0.95f, 1}, lossColor{0.9f, 0.25f, 0.2f, 1}, drawColor{0.6f, 0.6f, 0.6f, 1};
    float backgroundAlpha = 0.5f;

    SharedDataDefinitions::BattleHeader header;
    // The local player's index in the header's players; -1 until initialized.
    int32_t playerHeaderIndex = -1;

    // The local player is the one the player model coordinator holds.
    void Initialize(const SharedDataDefinitions::BattleHeader& battleHeader, const PlayerModelCoordinator* pmc);
    void Initialize(const SharedDataDefinitions::BattleHeader& battleHeader, const std::optional<std::string>& localProfileId);
    // Plays the replay from the local player's side.
    void OnPress();

    // The header's match time in the invariant culture's short date and short time.
    static std::string MatchTimeText(const DateTime& time);
};

class Replay final : public Platform::Component {};

}  // namespace Quarrystone::Drovn::Game
