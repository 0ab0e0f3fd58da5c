#pragma once
// The tutorial driver: the tutorial state (which tutorial runs and the one step counter across
// the four), the gate every tutorial event passes, the start and end of the tutorial battles, the
// skip path, and the overlays the step scripts show (label, hand pointer, darkened frame with its
// faux button, selection frame, arrows, highlights, blinking, timed calls). It lives on its own
// overlay canvas, drawn over the main menu and the battle display, from login to the restart.
//
// The four step scripts (first battle, first menu tour, second battle, second menu tour) are
// functions the template hands the driver; each switches on the counter, ignores every event its
// step does not wait for and moves the counter on itself.
//
// Timers run in game time (stopped while a battle script pauses the battle with time scale 0) or
// in real time, as each operation says; the pointer and label tweens always run in real time.
// Main thread only.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "app/player_model_coordinator.h"
#include "platform/engine/game_object.h"
#include "platform/engine/routine.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "presentation/tutorial.h"
#include "tutorial/ui_pointer.h"

namespace Quarrystone::Drovn::Game {

class PopupHandler;

class TutorialDriver final : public TutorialUI {
public:
    using TutorialUI::TriggerTutorialEvent;
    using PointerAction = UIPointer::UIPointerAction;
    // A tutorial's step script: the event and the screen point it came from.
    using StepScript = std::function<void(TutorialDriver&, TutorialAction action, glm::vec2 actionOrigin)>;

    // The texts the tutorial's keys show while the localization table has none of their own.
    static std::string LocalizedText(Platform::Engine& engine, std::string_view key);
    // The placeholder English alone (the key itself when there is none).
    static std::string LocalizedTextDefault(std::string_view key);

    // ----- state and events -----
    void TriggerTutorialEvent(Tutorial tutorial, TutorialAction action) override;
    void TriggerTutorialEvent(Tutorial tutorial, TutorialAction action, glm::vec2 actionOrigin) override;
    void RegisterPlayerModelCoordinator(PlayerModelCoordinator* coordinator) override;
    void RegisterGameplayUI(GameplayUI* gameplayUI, GameSimulationContext* context) override;
    void RegisterMainMenuUI(MainMenuUI* menu, PlayerModelCoordinator* coordinator) override;
    void Initialize() override;
    void CheckForTutorialFight() override;
    bool InBattleHandholdingMode() const override;
    void ResetFirstMatchState() override;
    void ResetSecondMatchState() override;
    void DisableTutorial() override;

    // ----- the skip path -----
    void SetSkipTutorialActive(bool isActive) override;
    void ShowLeaveConfirmation();
    void HideLeaveConfirmation();
    void OnLeaveConfirmPress();
    void ExitTutorial();
    // Re-enters the first menu tour's current step as on its entry (tutorial_first_tour.cpp).
    void InitializeFirstMetagame();
    // The completion event of the two SDKs, with the way it ended ("play" or "skip").
    void ReportTutorialCompletion(std::string_view method);

    // ----- overlays -----
    void CreatePointer(glm::vec2 targetWorldPosition, PointerAction action);
    void DestroyPointer();
    void SetLabel(std::string_view key, glm::vec2 screenPosition);
    void DisableLabel();
    // Screen pixels from the bottom left; the faux button covers the cut-out, or its own rectangle.
    void EnableDarkenedFrame(float leftBound, float rightBound, float bottomBound, float topBound);
    void EnableDarkenedFrame(float leftBound, float rightBound, float bottomBound, float topBound, glm::vec2 buttonAnchorMin,
                             glm::vec2 buttonAnchorMax);
    void DisableDarkenedFrame();
    void OnFauxButtonPress();
    void EnableSelectionFrame(float leftBound, float rightBound, float bottomBound, float topBound);
    void DisableSelectionFrame();
    void ShowTemporaryArrow(Platform::GameObject& trans, float delay, glm::vec2 offset = {0, 0});
    void SpawnTemporaryPointer(Platform::GameObject& trans, float delay, PointerAction action);
    void SpawnPointerDelayed(Platform::GameObject& trans, float delay);
    Platform::RoutineId SpawnPointerIfNotProgressed(glm::vec3 position, float delay, int32_t originatingAction);
    void SpawnPointerIfNotProgressed(Platform::GameObject& trans, glm::vec3 offset, float delay, int32_t originatingAction);
    void ShowHelperTooltipIfNotProgressed(int32_t originAction, float waitTime, glm::vec2 pointerPosition, std::string text,
                                          glm::vec2 textOffset);
    void HighlightUnit(int32_t unitIndex, float highlightDuration);
    void HighlightCard(int32_t cardIndex, float highlightDuration);
    void StopUnitHighlights() override;
    void StopCardHighlights() override;
    void BlinkEnemyUnits();
    void DoTimerBorderBlink();
    void ShowPlayfieldChanged();
    void InvokeInSeconds(float delay, std::function<void()> callback);
    void InvokeInSecondsRealtime(float delay, std::function<void()> callback);
    void InvokeInSecondsConditioinal(float delay, std::function<void()> callback, std::function<bool(int32_t)> condition);

    // ----- the contextual tips of the tutorial battles' free play (tutorial_tips.cpp) -----
    // Starts the tip routine, stopping a running one first; StopContextualPrompts stops it.
    void StartContextualPrompts();
    void StopContextualPrompts();
    bool ContextualPromptsRunning() const { return contextualPromptRoutine_.has_value(); }

    // ----- the battle interface and menu the scripts drive (null while none is registered) -----
    GameplayUI* RegisteredGameplayUI() const { return gameplayUI.get(); }
    MainMenuUI* RegisteredMainMenuUI() const { return mainMenuUI.get(); }
    PlayerModelCoordinator* RegisteredCoordinator() const { return pmc.get(); }
    // The registered battle's context while that battle still runs, else null.
    GameSimulationContext* BattleContext() const;
    // W and H: the overlay's screen in pixels.
    glm::vec2 OverlayPixels() const;

    // ----- state -----
    bool lockTutorialUpdates = false;
    bool initializationTrigger = false;
    bool fauxButtonTrigger = false;
    Tutorial previousPressTutorial = Tutorial::None;
    int32_t previousPressStep = 0;
    bool blinkEnemies = false;
    bool doTimerBorderBlink = false;
    Platform::Ref<UIPointer> pointer;
    // Set the first time the capture point tip is due; never cleared, so it shows once a driver.
    bool capturePointMessageSent = false;
    // The first battle's opening: one bounce per arrow and the objective text's slow zoom.
    Platform::Tween bounceProtectCastle, bounceProtectTowers, bounceDestroyTowers, bounceDestroyCastle, battleInfoZoom;
    // The second battle's opening: where the timer text hangs while it is lifted over the dark.
    Platform::Ref<Platform::GameObject> timerTextParent;

    // ----- the step scripts (set by the template) -----
    StepScript firstMatchScript, firstMetagameScript, secondMatchScript, secondMetagameScript;

    // ----- scene objects (bound by the template) -----
    Platform::Ref<Platform::Canvas> canvas;
    Platform::Ref<Platform::GameObject> exitButton;
    Platform::Ref<Platform::GameObject> leavePopup;
    Platform::Ref<PopupHandler> popupDisabler;
    Platform::Prefab pointerTemplate;
    Platform::Prefab arrowTemplate;
    Platform::Ref<Platform::Text> textLabel;
    Platform::Ref<Platform::RectTransform> labelBubble;   // the label's parent: moved, scaled, shown
    Platform::Ref<Platform::GameObject> darkenFrameContainer;
    Platform::Ref<Platform::RectTransform> darkenFrameLeft, darkenFrameRight, darkenFrameTop, darkenFrameBottom;
    Platform::Ref<Platform::RectTransform> fauxButton;
    Platform::Ref<Platform::GameObject> darkenBackground;
    Platform::Ref<Platform::CanvasGroup> selectionFrame;
    Platform::Ref<Platform::Image> timerBorder;
    Platform::Ref<Platform::RectTransform> castFireballPointer, swipeArrow, swipeUpArrow;
    // The first battle's objective panel: its text, the protect and destroy icons, and the arrows
    // at the castles and the towers.
    Platform::Ref<Platform::CanvasGroup> battleInfoContainer, battleInfoTextGroup, protectIcon, destroyIcon;
    Platform::Ref<Platform::Text> battleInfoText;
    Platform::Ref<Platform::RectTransform> playerCastleArrow, enemyCastleArrow, leftTowerArrow, rightTowerArrow;

    // Settings (the template's table).
    glm::vec2 hiddenSpawnBarPosition{0, -320};
    Platform::Color timerBlinkColor{1, 0, 0, 1};

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    void CheckState();
    bool StateIsValid(Tutorial tutorial, int32_t step) const;
    void SendRepair(Tutorial tutorial, int32_t step, bool restartWithoutReply);
    void Dispatch(Tutorial tutorial, TutorialAction action, glm::vec2 actionOrigin);
    void SetAnchors(const Platform::Ref<Platform::RectTransform>& rect, glm::vec2 min, glm::vec2 max);
    UIPointer* NewPointer(glm::vec3 worldPosition, PointerAction action);
    Platform::GameObject* NewArrow(glm::vec3 worldPosition, glm::vec2 offset);

    Platform::Routine TemporaryArrow(Platform::Ref<Platform::GameObject> arrow, float delay);
    Platform::Routine TemporaryPointer(Platform::Ref<Platform::GameObject> pointerObject, float delay);
    Platform::Routine PointerDelayed(Platform::Ref<Platform::GameObject> trans, float delay);
    Platform::Routine PointerIfNotProgressed(Platform::Ref<Platform::GameObject> trans, glm::vec3 position, float delay,
                                             int32_t originatingAction);
    Platform::Routine HelperTooltip(int32_t originAction, float waitTime, glm::vec2 pointerPosition, std::string text,
                                    glm::vec2 textOffset);
    Platform::Routine StopHighlightsAfter(float seconds, bool units);
    Platform::Routine BlinkEnemies();
    Platform::Routine TimerBorderBlink();
    Platform::Routine PlayfieldChanged();
    Platform::Routine InvokeAfter(float delay, bool realtime, std::function<void()> callback,
                                  std::function<bool(int32_t)> condition);
    Platform::Routine CheckForContextualPrompts();

    Platform::Ref<PlayerModelCoordinator> pmc;
    Platform::Ref<GameplayUI> gameplayUI;
    Platform::Ref<MainMenuUI> mainMenuUI;
    GameSimulationContext* context_ = nullptr;   // read only through BattleContext()
    Platform::Tween labelTween_, selectionTween_;
    std::optional<Platform::RoutineId> contextualPromptRoutine_;
};

}  // namespace Quarrystone::Drovn::Game
