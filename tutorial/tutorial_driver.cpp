/*
 * Runs the tutorials: it prepares the screen for the active one and passes each event to that
 * tutorial's step script. Progress is a pair, the active tutorial in the engine's shared state and
 * the step count here, loaded from the player's record. Registering a battle HUD or the main menu
 * leads to Initialize; later events enter through TriggerTutorialEvent, which checks the pair
 * against the rules before Dispatch calls the script. If the pair is invalid, the server is asked
 * for a repair instead. Skipping takes the same repair path, with no tutorial as the target.
 */
#include "tutorial/tutorial_driver.h"

#include <memory>
#include <utility>

#include "app/game_master.h"
#include "app/player_model_coordinator.h"
#include "app/social_manager.h"
#include "coordinators/game/game_coordinator.h"
#include "platform/text/localization.h"
#include "platform/ui/input.h"
#include "platform/ui/ui_system.h"
#include "presentation/battle_presentation.h"
#include "presentation/main_menu.h"
#include "rules/client_time.h"
#include "rules/tutorial_provider.h"
#include "server/account_requests.h"
#include "ui/battle/card_ui.h"
#include "ui/battle/gameplay_hud.h"
#include "ui/battle/hand_cards.h"
#include "ui/battle/spawn_unit_button.h"
#include "ui/toolkit/popup_handler.h"
#include "visuals/capture/capture_point_visuals.h"

namespace Quarrystone::Drovn::Game {

namespace SDD = SharedDataDefinitions;
using Tutorial = SDD::Tutorial;

namespace {

// The tutorial battles' step ranges: the scripted part ends where "MatchComplete" is awaited.
constexpr int32_t DriverFirstMatchStart = 0;
constexpr int32_t DriverFirstMatchScriptedUntil = 9;
// One step count runs across the tutorials, so the second battle starts at 35 and not at 0.
constexpr int32_t DriverSecondMatchStart = 35;
constexpr int32_t DriverSecondMatchScriptedUntil = 41;

// The completion events the two SDKs receive (the social SDK's parameters by its own names).
constexpr std::string_view DriverAttributionEvent = "tutorial_completion";
constexpr std::string_view DriverSocialEvent = "completed_tutorial";
// Carries how the tutorial ended, for example "skip".
constexpr std::string_view DriverSocialContentId = "content_id";
constexpr std::string_view DriverSocialSuccess = "success";

// Placeholder English of the tutorial's keys.
constexpr std::pair<std::string_view, std::string_view> DriverTexts[] = {
    {"WelcomeToDrovn", "Welcome, commander!"},
    {"DefendBase", "Defend your base"},
    {"DefendBunkers", "Defend your bunkers"},
    {"DestroyBunkers", "Destroy the enemy bunkers"},
    {"DestroyBase", "Destroy the enemy base"},
    {"RecruitRiflemen", "Tap to recruit riflemen"},
    {"RecruitMoreRiflemen", "Recruit more riflemen"},
    {"RecruitRocketLaunchers", "Tap to recruit rocket launchers"},
    {"RecruitMoreRocketLaunchers", "Recruit more rocket launchers"},
    {"CastTactics", "Drag a tactic onto the field"},
    {"ObjectiveRepairTip", "Damaged objectives repair over time"},
    {"DrovnEnemyBase", "Now destroy the enemy base!"},
    {"GameTimer", "Win before the timer runs out"},
    {"DontBeDiscouraged", "Don't be discouraged: try again!"},
    {"CapturePointTipOne", "Units capture the points they reach"},
    {"CapturePointTipTwo", "Captured points move your deploy line forward"},
    {"DrovnCaptureTip", "Capture points to deploy farther ahead"},
    {"DrovnUnitTip", "Send units to push forward"},
    {"ProtectDrovnUnitTip", "Protect your units"},
    {"FirebombUpgradable", "Your firebomb can be upgraded"},
    {"RiflemenUpgradable", "Your riflemen can be upgraded"},
    {"ViewWarriors", "Have a look at your troops"},
    {"TryNewTactic", "Try your new tactic"},
    {"OpenNowWithGems", "Open it now with gems"},
    {"GetGems", "Get some gems"},
    {"FirstOneOnUs", "The first one is on us"},
    {"NewTactic", "A new tactic!"},
    {"AddToHand", "Add it to your hand"},
    {"BattleRealOpponent", "Now battle a real opponent!"},
    {"SkipTutorial", "Skip"},
    {"LeaveTutorialTitle", "Skip the tutorial?"},
    {"LeaveTutorialText", "You can always learn by playing."},
    {"LeaveTutorialYes", "Skip"},
    {"LeaveTutorialNo", "Stay"},
};

// Callers treat the result as possibly null and then either do nothing or fall back.
GameMaster* DriverMaster(Platform::Engine& engine) { return GameMaster::instance(engine); }

}  // namespace

// Tries the game master, then the localization table, then the built-in English. An empty text
// counts as missing, so a key without a translation falls through to the next source.
std::string TutorialDriver::LocalizedText(Platform::Engine& engine, std::string_view key) {
    if (GameMaster* master = DriverMaster(engine)) {
        std::string text = master->LocalizedText(key);
        if (!text.empty()) return text;
    }
    const std::string& table = Platform::Localization::Of(engine).Get(key);
    if (!table.empty()) return table;
    return LocalizedTextDefault(key);
}

// Linear search through DriverTexts. "GameTimer" gives "Win before the timer runs out"; a key that
// is not in the table comes back unchanged, so a missing text shows as its key and not as a blank
// label.
std::string TutorialDriver::LocalizedTextDefault(std::string_view key) {
    for (const auto& [k, english] : DriverTexts)
        if (k == key) return std::string(english);
    return std::string(key);
}

// The instance is registered under TutorialUI, not under TutorialDriver.
void TutorialDriver::OnCreate() { RegisterInstance<TutorialUI>(*this); }

// ---------------------------------------------------------------------------------------------
// State and events

void TutorialDriver::RegisterPlayerModelCoordinator(PlayerModelCoordinator* coordinator) {
    // Passing null clears the reference but keeps the tutorial and step count as they were.
    pmc = coordinator ? Platform::Ref<PlayerModelCoordinator>(*coordinator) : Platform::Ref<PlayerModelCoordinator>();
    if (!coordinator || !coordinator->player) return;
    // Step and tutorial are taken over together: a step count has meaning only for its own
    // tutorial, and StateIsValid checks them as a pair.
    completedTutorialActions = coordinator->player->completedTutorialActions;
    shared(engine()).activeTutorial = coordinator->player->currentActiveTutorial;
}

// Asks the rules whether this tutorial and step fit the player's record at the current client
// time. It changes nothing itself; callers answer false by sending a repair.
bool TutorialDriver::StateIsValid(Tutorial tutorial, int32_t step) const {
    GameMaster* master = DriverMaster(engine());
    PlayerModelCoordinator* coordinator = pmc.get();
    // Without the rules or the record there is nothing to check against.
    if (!master || !master->MetaRuleset || !coordinator || !coordinator->player) return true;
    return SDD::Z83TutorialProvider().TutorialStateIsValid(*master->MetaRuleset, *coordinator->player, tutorial, step,
                                                           ToDateTime(master->ClientTimeUTC()));
}

// Asks the server to set the player's tutorial state to the given tutorial and step. Without a
// connection it only logs a warning, and then restartWithoutReply has no effect either.
void TutorialDriver::SendRepair(Tutorial tutorial, int32_t step, bool restartWithoutReply) {
    if (!WebAPIRequest::Services(engine()).http) {
        engine().log().Warning("The tutorial's repair cannot be sent: no server connection");
        return;
    }
    auto repair = std::make_shared<FixTutorialWebRequest>(engine());
    // When true, the application restarts even if the request fails; ExitTutorial relies on this.
    // It is set before Send so that the request already carries it.
    repair->restartWithoutReply = restartWithoutReply;
    repair->Send(tutorial, step);
}

// For events without a place on screen; the script receives (0, 0) as the origin.
void TutorialDriver::TriggerTutorialEvent(Tutorial tutorial, TutorialAction action) {
    TriggerTutorialEvent(tutorial, action, glm::vec2(0, 0));
}

void TutorialDriver::TriggerTutorialEvent(Tutorial tutorial, TutorialAction action, glm::vec2 actionOrigin) {
    // Events of a tutorial other than the active one are dropped silently, for example one from
    // the first battle while the second is active.
    if (tutorial != shared(engine()).activeTutorial || lockTutorialUpdates) return;
    if (pmc && !StateIsValid(tutorial, completedTutorialActions)) {
        // Locked before the repair is sent: further events stop at the test above, so they neither
        // advance a script from an invalid state nor send a second repair.
        lockTutorialUpdates = true;
        SendRepair(tutorial, completedTutorialActions, false);
        return;
    }
    Dispatch(tutorial, action, actionOrigin);
}

// Picks the script by tutorial and runs it synchronously, so its changes are in place when the
// trigger call returns. The two metagame scripts run only while a main menu is registered.
void TutorialDriver::Dispatch(Tutorial tutorial, TutorialAction action, glm::vec2 actionOrigin) {
    const StepScript* script = nullptr;
    switch (tutorial) {
        case Tutorial::TutorialFirstMatch: script = &firstMatchScript; break;
        case Tutorial::TutorialSecondMatch: script = &secondMatchScript; break;
        case Tutorial::TutorialFirstMetagame:
            if (mainMenuUI) script = &firstMetagameScript;
            break;
        case Tutorial::TutorialSecondMetagame:
            if (mainMenuUI) script = &secondMetagameScript;
            break;
        case Tutorial::None: break;
    }
    // The pointer is null when no case chose a script; the second test skips a script that was
    // never set.
    if (script && *script) (*script)(*this, action, actionOrigin);
}

// Starts the battle of the active tutorial, index 0 for the first and 1 for the second. In any
// other tutorial, or in none, it does nothing.
void TutorialDriver::CheckForTutorialFight() {
    const Tutorial active = shared(engine()).activeTutorial;
    int32_t index = -1;
    if (active == Tutorial::TutorialFirstMatch) index = 0;
    if (active == Tutorial::TutorialSecondMatch) index = 1;
    if (index < 0) return;
    if (!StateIsValid(active, 0)) {
        SendRepair(active, 0, false);
        return;
    }
    if (GameMaster* master = DriverMaster(engine())) master->PlayTutorial(index);
}

void TutorialDriver::RegisterGameplayUI(GameplayUI* ui, GameSimulationContext* simContext) {
    gameplayUI = ui ? Platform::Ref<GameplayUI>(*ui) : Platform::Ref<GameplayUI>();
    // Kept as a plain pointer without ownership. Read it through BattleContext, which returns it
    // only while it is still the running battle's context.
    context_ = simContext;
    const Tutorial active = shared(engine()).activeTutorial;
    if (ui && (active == Tutorial::TutorialFirstMatch || active == Tutorial::TutorialSecondMatch)) {
        const auto* hud = dynamic_cast<const GameplayHud*>(ui);
        // A UI that is not a GameplayHud counts as player 0.
        const int32_t player = hud ? hud->playerId : 0;
        auto& cameras = DrovnCameraControl::drovnCameras(engine());
        // The id is used as an index, so it is checked first: with two cameras, ids 0 and 1 pass,
        // while -1 and 2 leave scrolling untouched.
        if (player >= 0 && player < static_cast<int32_t>(cameras.size()) && cameras[static_cast<size_t>(player)])
            cameras[static_cast<size_t>(player)]->SetScrollingState(false);
    }
    Initialize();
}

// The menu is stored before Initialize, because the metagame cases there do nothing without it.
void TutorialDriver::RegisterMainMenuUI(MainMenuUI* menu, PlayerModelCoordinator*) {
    mainMenuUI = menu ? Platform::Ref<MainMenuUI>(*menu) : Platform::Ref<MainMenuUI>();
    Initialize();
}

GameSimulationContext* TutorialDriver::BattleContext() const {
    GameCoordinator* coordinator = GameCoordinator::instance(engine());
    GameSimulationContext* live = coordinator ? coordinator->gameSimulationContext.get() : nullptr;
    // The stored pointer is only compared, never followed, so a context left over from an ended
    // battle yields null.
    return live && live == context_ ? live : nullptr;
}

// Sets up the interface for the active tutorial. It runs on each registration of a battle UI or
// menu, so its steps have to bear repetition.
void TutorialDriver::Initialize() {
    const Tutorial active = shared(engine()).activeTutorial;
    // If no parent canvas is found, the previous one is kept.
    if (Platform::Canvas* found = object().FindInParents<Platform::Canvas>()) canvas = *found;
    auto show = [](const Platform::Ref<Platform::GameObject>& object, bool shown) {
        if (object) object->SetActive(shown);
    };
    switch (active) {
        case Tutorial::TutorialFirstMatch: {
            // The first battle holds back the timer and the cards; the second sets both flags to
            // false and shows them from the start.
            delayTimerUI = delayCardUI = true;
            initializationTrigger = true;
            SetSkipTutorialActive(true);
            auto* hud = dynamic_cast<GameplayHud*>(gameplayUI.get());
            // The flags and the skip button are already set here; only the hiding below needs the
            // HUD.
            if (!hud) break;
            // Every spawn button starts locked, so the player cannot deploy before the script asks
            // for it.
            for (const Platform::Ref<SpawnUnitButton>& button : hud->units->spawnButtons)
                if (button) button->SetButtonInteractability(false);
            // The bar is moved to its hidden position and stays active, unlike the cards below,
            // which are deactivated.
            if (hud->units->spawnButtonScroll) hud->units->spawnButtonScroll->SetAnchoredPosition(hiddenSpawnBarPosition);
            for (const Platform::Ref<CardUI>& card : hud->hand->cardDisplays)
                if (card) card->object().SetActive(false);
            break;
        }
        case Tutorial::TutorialSecondMatch:
            delayTimerUI = delayCardUI = false;
            initializationTrigger = true;
            SetSkipTutorialActive(true);
            break;
        case Tutorial::TutorialFirstMetagame:
            if (!mainMenuUI) break;
            // Set before the event, because the script runs inside the trigger call. The None
            // action marks the start, not something the player did.
            initializationTrigger = true;
            TriggerTutorialEvent(Tutorial::TutorialFirstMetagame, TutorialAction::None);
            show(clickBlock, true);
            SetSkipTutorialActive(true);
            break;
        case Tutorial::TutorialSecondMetagame:
            if (!mainMenuUI) break;
            // Here the click block goes up before the script runs, so the script has the last word
            // on it; in the first metagame it is shown after the script.
            show(clickBlock, true);
            SetSkipTutorialActive(true);
            initializationTrigger = true;
            TriggerTutorialEvent(Tutorial::TutorialSecondMetagame, TutorialAction::None);
            break;
        case Tutorial::None:
            show(leavePopup, false);
            break;
    }
}

// True while the script still leads the player by the hand. The limits are exclusive: the first
// battle gives true at step 8 and false at 9, the second true at 40 and false at 41.
bool TutorialDriver::InBattleHandholdingMode() const {
    const Tutorial active = shared(engine()).activeTutorial;
    return (active == Tutorial::TutorialFirstMatch && completedTutorialActions < DriverFirstMatchScriptedUntil) ||
           (active == Tutorial::TutorialSecondMatch && completedTutorialActions < DriverSecondMatchScriptedUntil);
}

void TutorialDriver::ResetFirstMatchState() {
    // A battle lost during its free play ends before its "MatchComplete" could stop the tips.
    StopContextualPrompts();
    // The tutorial is set along with the step, so the reset works whichever tutorial was active
    // before.
    shared(engine()).activeTutorial = Tutorial::TutorialFirstMatch;
    completedTutorialActions = DriverFirstMatchStart;
}

void TutorialDriver::ResetSecondMatchState() {
    StopContextualPrompts();
    shared(engine()).activeTutorial = Tutorial::TutorialSecondMatch;
    // Back to 35, since lower steps do not belong to this battle.
    completedTutorialActions = DriverSecondMatchStart;
}

// Clears only what is on screen. The active tutorial and the step count stay, so later events
// still reach the script.
void TutorialDriver::DisableTutorial() {
    DestroyPointer();
    DisableDarkenedFrame();
    DisableSelectionFrame();
    DisableLabel();
    if (clickBlock) clickBlock->SetActive(false);
    SetSkipTutorialActive(false);
}

// ---------------------------------------------------------------------------------------------
// The skip path

void TutorialDriver::SetSkipTutorialActive(bool isActive) {
    GameMaster* master = DriverMaster(engine());
    if (!master || !master->MetaRuleset) return;
    // The button needs all three: the caller's wish, an active tutorial and the rules' switch.
    // Without loaded rules, both objects keep their current state.
    const bool shown = isActive && shared(engine()).activeTutorial != Tutorial::None &&
                       master->MetaRuleset->ShowSkipTutorialButton;
    if (exitButton) exitButton->SetActive(shown);
    // This only makes the popup object active along with the button; opening and closing the
    // confirmation goes through popupDisabler.
    if (leavePopup) leavePopup->SetActive(shown);
}

void TutorialDriver::ShowLeaveConfirmation() {
    GameMaster* master = DriverMaster(engine());
    // The rules' switch is tested again here, so the confirmation stays closed when skipping is
    // turned off, whoever calls this.
    if (!master || !master->MetaRuleset || !master->MetaRuleset->ShowSkipTutorialButton) return;
    if (popupDisabler) popupDisabler->Show();
}

void TutorialDriver::HideLeaveConfirmation() {
    if (popupDisabler) popupDisabler->Hide();
}

void TutorialDriver::OnLeaveConfirmPress() {
    HideLeaveConfirmation();
    ExitTutorial();
}

// Reports the end of the tutorial to both SDKs, with method telling how it came about. Each is
// optional and handled on its own, so a missing one does not hold back the other.
void TutorialDriver::ReportTutorialCompletion(std::string_view method) {
    Platform::Engine& eng = engine();
    if (Platform::IAttribution* attribution = GameMaster::Services(eng).attribution)
        attribution->TrackEvent(DriverAttributionEvent, {{"method", std::string(method)}});
    Platform::ISocialSdk* social = SocialServices::Of(eng).social;
    // The social SDK must also have finished its initialization before it is given an event.
    if (social && social->IsInitialized())
        social->LogAppEvent(DriverSocialEvent, {{std::string(DriverSocialContentId), std::string(method)},
                                                {std::string(DriverSocialSuccess), "1"}});
}

void TutorialDriver::ExitTutorial() {
    Platform::Engine& eng = engine();
    // Without an active tutorial there is nothing to skip, so neither an event nor a repair is
    // sent.
    if (shared(eng).activeTutorial == Tutorial::None) return;
    ReportTutorialCompletion("skip");
    // False means not disabled: the capture point effects are turned back on in case the tutorial
    // had switched them off.
    CapturePointEffectVisualizer::SetVisualizersDisabled(eng, false);
    // The repair's reply restarts the application, and so does its failure: a restart before the
    // reply would drop the queued repair and, with it, the skip.
    SendRepair(Tutorial::None, 0, true);
}

// ---------------------------------------------------------------------------------------------
// The back key in battle

void TutorialDriver::OnFrame() {
    GameMaster* master = DriverMaster(engine());
    PlayerModelCoordinator* coordinator = master ? master->pmc.get() : nullptr;
    MainMenuUI* menu = coordinator ? coordinator->mainMenu.get() : nullptr;
    if (!menu || menu->object().ActiveInHierarchy()) return;
    if (Platform::UiSystem::Of(engine()).input().GetKeyDown(Platform::KeyCode::Escape))
        BackButtonComponent::ActivateBackButton(engine());
}

}  // namespace Quarrystone::Drovn::Game
