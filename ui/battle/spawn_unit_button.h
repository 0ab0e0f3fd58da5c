#pragma once
// One of the four troop buttons under the hand: a press deploys the troop of its slot when the
// player can afford it, and otherwise shows the low-mana warning.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/ref.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"
#include "ui/toolkit/motion_behaviours.h"

namespace Quarrystone::Drovn::Game {

class GameplayHud;
class GameSimulationContext;
class ICommandForwarder;

class SpawnUnitButton final : public Platform::Component {
public:
    void Initialize(int32_t unit, ICommandForwarder* forwarder, int32_t slot, GameSimulationContext* simcontext,
                    GameplayHud* parentUI);
    void SetPortraitCooldownRadial(float percentTimeLeft);
    void SpawnOnButtonPress();
    void SpawnSuccess();
    void SpawnFailed();
    void SetButtonInteractability(bool interactable);
    int32_t XboxControllerCount() const;
    // The tutorial's pulse of the highlight frame: its alpha from 0 to 0.5 and back over 0.5 s,
    // in-cubic, on real time, until stopped (then 0).
    void StartTutorialHighlight();
    void StopTutorialHighlight();

    Platform::Ref<Platform::Button> myButton;
    Platform::Ref<Platform::Text> manaCostText, levelText;
    Platform::Ref<Platform::Image> portrait;
    Platform::Ref<Platform::Image> portraitCooldown;
    Platform::Ref<Platform::GameObject> portraitDarken;
    Platform::Ref<Platform::GameObject> manaGlow;
    Platform::Ref<Platform::GameObject> controllerImage;
    std::string playedSfx = "UnitPlayed", failedSfx = "UnitFailed";
    // The landing flashes, and the tutorial's frame.
    Platform::Ref<UIFlasher> successFlash, failFlash;
    Platform::Ref<Platform::CanvasGroup> tutorialHighlight;
    Platform::Tween highlightPulse;
    // The punch of the radial's parent when the troop becomes affordable.
    float manaPopTweenSize = 0.15f, manaPopTweenDuration = 0.15f;

    int32_t unitId = 0;
    int32_t slotIndex = -1;
    int32_t manaCost = 0;
    bool cooldownReady = true;
    float lastFillAmount = -1.0f;
    GameSimulationContext* context = nullptr;
    ICommandForwarder* commandForwarder = nullptr;
    Platform::Ref<GameplayHud> gameplayUI;
};

// The battlefield's input layer: tells a tap (placed at the pointer) from a drag (the camera
// scrolls).
class PlayfieldClickUI final : public Platform::Component,
                               public Platform::IPointerDownHandler,
                               public Platform::IPointerUpHandler,
                               public Platform::IDragHandler {
public:
    void OnPointerDown(Platform::PointerEventData& e) override;
    void OnDrag(Platform::PointerEventData& e) override;
    void OnPointerUp(Platform::PointerEventData& e) override;

    Platform::Ref<GameplayHud> gameplayUI;
    // The largest travel in pixels between press and release that is still a tap.
    float maxDisplacement = 0.025f;
    glm::vec2 startClickPos{0.0f};
};

// Closes the staged card when the player presses on it.
class CancelActivationHandler final : public Platform::Component, public Platform::IPointerDownHandler {
public:
    void OnPointerDown(Platform::PointerEventData& e) override;
    Platform::Ref<GameplayHud> gameUI;
};

// The battle display's row of troop buttons: each bound to its slot's unit at the set-up, flashed
// when its unit lands or fails to, and the keys that spawn a slot's unit. It lives on the
// display's root beside the hub (GameplayHud), whose binding to the battle it reads.
class UnitButtons final : public Platform::Component {
public:
    void InitializeSpawnButtons();
    // The last button of that unit, or -1.
    int32_t GetUnitUIIndex(int32_t unitId) const;
    void FlashUnitButton(int32_t unitId, bool spawnSucceeded);
    void SpawnUnitKey(int32_t slotIndex);

    Platform::Ref<GameplayHud> hub;

    std::vector<Platform::Ref<SpawnUnitButton>> spawnButtons;
    Platform::Ref<Platform::RectTransform> spawnButtonScroll;
    std::string unitSpawnSuccessSfx = "UnitSpawnSuccess", unitSpawnFailedSfx = "UnitSpawnFailed";
};

}  // namespace Quarrystone::Drovn::Game
