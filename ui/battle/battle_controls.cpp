/*
 * Runs the trainer's exit menu, the replay's controls and the entries of the replay list. Both
 * controls components start hidden in OnCreate; their Activate call shows them and clears
 * leaving_, and OnFrame acts on Escape only while uiDisabler is active in the hierarchy. Button
 * and key share one guarded exit method, which fades if there is a transition and ends in
 * LeaveRunningBattle. An entry settles the local player's index in Initialize and hands it on in
 * OnPress.
 */
#include "ui/battle/battle_controls.h"

#include <cstdio>

#include "app/game_master.h"
#include "app/player_model_coordinator.h"
#include "coordinators/game/game_coordinator.h"
#include "coordinators/game/replay_game_coordinator.h"
#include "platform/engine/instance.h"
#include "platform/ui/input.h"
#include "platform/ui/ui_system.h"
#include "presentation/battle_presentation.h"
#include "presentation/main_menu.h"
#include "ui/toolkit/screen_parts.h"

namespace Quarrystone::Drovn::Game {

namespace {

namespace SDD = SharedDataDefinitions;
using AnimState = ExpandingMenuUI::AnimState;

bool EscapeHeld(Platform::Engine& engine) {
    return Platform::UiSystem::Of(engine).input().GetKey(Platform::KeyCode::Escape);
}

void LeaveRunningBattle(Platform::Engine& engine) {
    if (GameCoordinator* coordinator = GameCoordinator::instance(engine)) coordinator->LeaveBattle();
}


}  // namespace


// ----- the trainer's exit menu -----

namespace {

template <class C>
void BindClick(const Platform::Ref<Platform::Button>& button, C& controls, void (C::*operation)()) {
    if (!button) return;
    // The handler holds a Ref and tests it at each click, so a click after the controls are gone
    // does nothing.
    button->onClick.Subscribe([self = Platform::Ref<C>(controls), operation] {
        if (self) (self.get()->*operation)();
    });
}

}  // namespace

void TrainerControls::OnCreate() {
    ClaimInstance<TrainerControlUI>(*this);
    Toolkit::Show(uiDisabler, false);
    if (menuButton && exitMenuExpander)
        menuButton->onClick.Subscribe([menu = exitMenuExpander] {
            if (menu) menu->ToggleDisplay();
        });
    BindClick(exitButton, *this, &TrainerControls::ExitTrainer);
}

void TrainerControls::ActivateTrainerControls() {
    leaving_ = false;
    Toolkit::Show(uiDisabler, true);
}

void TrainerControls::DisableTrainerControls() { Toolkit::Show(uiDisabler, false); }

void TrainerControls::ResetMenu() {
    if (exitMenuExpander) exitMenuExpander->Reset();
}

// Button and Escape both end here, and leaving_ lets only the first call through, so one fade and
// one routine are started. Without a transition the battle is left at once.
void TrainerControls::ExitTrainer() {
    if (leaving_) return;
    leaving_ = true;
    if (BattleTransitionUI* transition = BattleTransitionUI::instance(engine())) {
        transition->FadeToBlack();
        StartRoutine(LeaveBattleAfterDelay(LeaveDelaySeconds));
        return;
    }
    LeaveRunningBattle(engine());
}

Platform::Routine TrainerControls::LeaveBattleAfterDelay(float delay) {
    co_await Platform::WaitRealSeconds(delay);
    LeaveRunningBattle(engine());
}

// One long press can do both steps: in Begin it toggles the menu, the frames while it opens do
// nothing, and once the state is Delaying the same held key exits.
void TrainerControls::OnFrame() {
    if (!uiDisabler || !uiDisabler->ActiveInHierarchy() || !EscapeHeld(engine()) || !exitMenuExpander) return;
    switch (exitMenuExpander->retractState()) {
        case AnimState::Delaying: ExitTrainer(); break;
        case AnimState::Begin: exitMenuExpander->ToggleDisplay(); break;
        default: break;   // opening or closing: left alone
    }
}

// ----- the replay's controls -----

void ReplayControls::OnCreate() {
    ClaimInstance<ReplayControlUI>(*this);
    Toolkit::Show(uiDisabler, false);
    Toolkit::Show(changeViewpointUI, false);
    // Read before a speed button can be pressed, since SetSpeed writes this value back to the
    // menu.
    if (expandingMenu) defaultRetractDelay = expandingMenu->autoRetractDelay;
    BindClick(menuButton, *this, &ReplayControls::OpenControls);
    BindClick(pauseButton, *this, &ReplayControls::PauseReplay);
    BindClick(normalButton, *this, &ReplayControls::ReplayNormalSpeed);
    BindClick(fastButton, *this, &ReplayControls::ReplayFastSpeed);
    BindClick(switchButton, *this, &ReplayControls::ChangeViewpointPlayer);
    BindClick(exitButton, *this, &ReplayControls::ExitReplay);
}

void ReplayControls::ActivateReplayControls() {
    leaving_ = false;
    Toolkit::Show(uiDisabler, true);
    Toolkit::Show(changeViewpointUI, true);
}

void ReplayControls::DisableReplayControls() {
    // The scale belongs to the engine, not to this component: a replay stopped at 0 or running at
    // 3 would otherwise pass its speed on to what follows.
    engine().time().SetScale(1.0f);
    Toolkit::Show(uiDisabler, false);
    Toolkit::Show(changeViewpointUI, false);
}

void ReplayControls::ResetMenu() {
    if (expandingMenu) expandingMenu->Reset();
}

void ReplayControls::OpenControls() {
    if (expandingMenu) expandingMenu->ToggleDisplay();
}

void ReplayControls::SetSpeed(float scale, bool pauseAudio) {
    engine().time().SetScale(scale);
    if (expandingMenu) expandingMenu->autoRetractDelay = defaultRetractDelay;
    if (AudioManager* audio = AudioManager::instance(engine())) audio->PauseAudio(pauseAudio);
}

void ReplayControls::PauseReplay() { SetSpeed(0.0f, true); }
void ReplayControls::ReplayNormalSpeed() { SetSpeed(1.0f, false); }
void ReplayControls::ReplayFastSpeed() { SetSpeed(FastScale, false); }

void ReplayControls::ChangeViewpointPlayer() {
    // Only a replay has another side to watch.
    if (auto* replay = dynamic_cast<ReplayGameCoordinator*>(GameCoordinator::instance(engine())))
        replay->ChangeViewpointPlayer();
}

void ReplayControls::ExitReplay() {
    if (leaving_) return;
    leaving_ = true;
    if (BattleTransitionUI* transition = BattleTransitionUI::instance(engine())) {
        // Comes before the fade so that a paused replay's time and audio run again while the
        // screen darkens.
        ReplayNormalSpeed();
        transition->FadeToBlack();
        StartRoutine(LeaveBattleAfterDelay(LeaveDelaySeconds));
        return;
    }
    LeaveAndReloadReplays();
}

// Leaves first, then has the main menu's popup load its headers again. Host, menu, battle screen
// and popup are each tested, so a gap in the chain skips just the reload.
void ReplayControls::LeaveAndReloadReplays() {
    Platform::Engine& eng = engine();
    LeaveRunningBattle(eng);
    IGameCoordinatorHost* host = GameCoordinator::Host(eng);
    MainMenuUI* menu = host ? host->MainMenu() : nullptr;
    if (menu && menu->battleScreen && menu->battleScreen->replayPopup) menu->battleScreen->replayPopup->LoadReplayHeaders();
}

Platform::Routine ReplayControls::LeaveBattleAfterDelay(float delay) {
    co_await Platform::WaitRealSeconds(delay);
    LeaveAndReloadReplays();
}

// Unlike the trainer's, this ignores the menu's state: Escape exits even with the menu closed. The
// guard in ExitReplay absorbs the later frames of the same press.
void ReplayControls::OnFrame() {
    if (uiDisabler && uiDisabler->ActiveInHierarchy() && EscapeHeld(engine())) ExitReplay();
}

// ----- an entry of the replay list -----

std::string ReplayButtonUI::MatchTimeText(const DateTime& time) {
    char text[32];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d", time.Month(), time.Day(), time.Year(), time.Hour(),
                  time.Minute());
    return text;
}

void ReplayButtonUI::Initialize(const SDD::BattleHeader& battleHeader, const PlayerModelCoordinator* pmc) {
    const SDD::Player* local = pmc ? pmc->player.get() : nullptr;
    // Without a coordinator, a player or a public id the other overload gets nullopt and settles
    // on index 1.
    Initialize(battleHeader, local ? local->PublicProfileID : std::nullopt);
}

void ReplayButtonUI::Initialize(const SDD::BattleHeader& battleHeader, const std::optional<std::string>& localProfileId) {
    header = battleHeader;
    const std::vector<SDD::PlayerProfile>* players = header.players ? &*header.players : nullptr;
    const bool firstIsLocal = players && !players->empty() && localProfileId && (*players)[0].PlayerProfileID &&
                              *(*players)[0].PlayerProfileID == *localProfileId;
    // Only the first player's id is compared; every other case, a missing list or id included,
    // yields 1. When the ids match, the index is 0 and the opponent is 1 - 0 = 1.
    playerHeaderIndex = firstIsLocal ? 0 : 1;
    const size_t opponent = static_cast<size_t>(1 - playerHeaderIndex);
    std::string name;
    // The bound check matters for a short list: if it holds the local player alone, opponent is 1,
    // size is 1, and no name follows the "vs ".
    if (players && opponent < players->size() && (*players)[opponent].DisplayName) name = *(*players)[opponent].DisplayName;
    if (opponentNameLabel) opponentNameLabel->SetText("vs " + name);
    if (matchTimeLabel) matchTimeLabel->SetText(MatchTimeText(header.matchTime));

    // Stays empty for a winner value outside the three cases, and the images then keep their
    // colours. If Player1 won, index 1 gets victoryColor and index 0 lossColor.
    std::optional<Platform::Color> outcome;
    switch (header.winningPlayer) {
        case SDD::WinningPlayer::Draw: outcome = drawColor; break;
        case SDD::WinningPlayer::Player0: outcome = playerHeaderIndex == 0 ? victoryColor : lossColor; break;
        case SDD::WinningPlayer::Player1: outcome = playerHeaderIndex == 1 ? victoryColor : lossColor; break;
        default: break;
    }
    if (!outcome) return;
    if (background) {
        Platform::Color faded = *outcome;
        faded.a = backgroundAlpha;
        background->color = faded;
    }
    if (border) border->color = *outcome;
}

void ReplayButtonUI::OnPress() {
    if (GameMaster* master = GameMaster::instance(engine()))
        master->PlayReplay(header.matchGUID.value_or(std::string()), playerHeaderIndex);
}

}  // namespace Quarrystone::Drovn::Game
