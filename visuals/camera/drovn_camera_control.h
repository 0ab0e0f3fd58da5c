#pragma once
// The battle camera of one end of the field on the engine: a control on a camera rig that slides
// along the field's long axis (engine z). The player drags the battlefield (with a glide after the
// release) or turns the mouse wheel; the battle interface scrolls it and brings placed cards into
// view; the tutorial moves it with timed tweens; visuals shake it.
//
// The rig does not follow input directly: an invisible chase object is the target. Drags and the
// glide move the rig and take the chase object along; the wheel, edge scrolling, tweens and card
// placement move the chase object, and the rig eases toward it once per rendered frame. Scrolling
// runs on real time (a paused game still scrolls), the shake on game time.
//
// Pointer input is mouse button 0 or the first touch, taken only while the bound battle
// interface's click surface holds the pointer (playfieldClickDown for a press, playfieldClick for
// a hold) and the pointer lies inside the camera's pixel rectangle.

#include <glm/vec3.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/render/camera.h"
#include "presentation/battle_presentation.h"
#include "rules/battle_ruleset.h"

namespace Quarrystone::Drovn::Game {

class EngineDrovnCameraControl final : public DrovnCameraControl {
public:
    void AssignPlayerIndex(int32_t playerIndex) override;
    // Stops every routine of this control (a running shake, a pending placement report) and
    // starts a new shake at full strength.
    void PlayShake(float duration, float speed, float magnitude) override;
    void RegisterGameplayUI(GameplayUI* ui) override;
    void SetScrollingState(bool enabled) override { scrollingDisabled = !enabled; }
    void ScrollUp() override { Scroll(+1.0f); }
    void ScrollDown() override { Scroll(-1.0f); }
    void MoveToPlayerCastle(float duration, std::function<void()> onDone) override;
    void MoveToOpponentCastle(float duration, std::function<void()> onDone) override;
    void MoveToPlayerTowers(float duration, std::function<void()> onDone) override;
    void MoveToOpponentTowers(float duration, std::function<void()> onDone) override;
    void MoveToCenter(float duration, std::function<void()> onDone) override;
    // Puts the chase object zViewOffset short of the point (x 0, its height kept); with a
    // callback, reports as soon as the rig is within 1 unit of the chase object (checked now and
    // then once per rendered frame).
    void SetChaseObjectPosition(glm::vec3 position, int32_t cardId, const SharedDataDefinitions::CardRule* rule,
                                PositionCallback positionCallback) override;

    // ----- set in the scene -----
    Platform::Ref<Platform::GameObject> cameraTransform;   // the camera's object, a child of the rig
    bool isMain = true;              // the view of player 0, looking toward +z
    bool usePlayer1Controls = true;  // decides which camera ScrollUp and ScrollDown move
    float boundsXMin = 0, boundsXMax = 0, boundsZMin = 0, boundsZMax = 0;
    float groundPlaneHeight = 0;

    // ----- tuning and state -----
    float dragSpeed = 2;          // world units per unit of the wheel
    glm::vec3 dragOriginWorld{0.0f};
    float scrollSpeed = 15;       // units per second of ScrollUp and ScrollDown
    float lerpSpeed = 4;          // the rig's follow rate, per second
    Platform::Ref<Platform::GameObject> chaseObject;
    std::optional<Platform::Plane> groundPlane;
    std::vector<float> previousDragVelocities;   // newest first
    int dragVelocityAccuracy = 3;
    float dragDeceleration = 200;  // units per second squared
    float velocityClamp = 6000;    // units per second
    bool applyVelocityOnRelease = false;
    float zVelocity = 0;
    float previousZValue = 0;
    bool scrollingDisabled = false;
    glm::vec3 originalCameraLocalPosition{0.0f};
    float zViewOffset = 14;

protected:
    int ExecutionOrder() const override { return Platform::ExecutionBand::Camera; }
    void OnStart() override;
    void OnFrame() override;
    // A shake cut short by deactivation leaves the camera at rest.
    void OnDisabled() override;
    void OnDestroyed() override;

private:
    enum class Pointer { Press, Hold, Idle };
    Pointer Classify() const;
    void Press();
    void Hold();
    void Idle();
    void ClampRig();
    void Scroll(float direction);
    void MoveChaseTo(float z, float duration, std::function<void()> onDone);
    Platform::Routine Shake(float duration, float speed, float magnitude);
    Platform::Routine ReportPlacement(glm::vec3 position, int32_t cardId,
                                      std::optional<SharedDataDefinitions::CardRule> rule, PositionCallback callback);

    bool started_ = false;
};

// The rig of one battle camera: the root with its control and the child "Camera" with the camera,
// pitched down toward a point zViewOffset ahead of the rig; the main one looking toward +z, the
// other looking back. Scene data of our own, for a battlefield whose castles stand at z ±70.
struct CameraRigLook {
    // Where a rig starts, at the depths the MoveTo operations use: the field's centre (the main
    // rig at z -20, the other at 22), or its own castle (boundsZMin + 4, the other's boundsZMax - 4),
    // from where a player sees the own castle, the back tower and the whole opening play zone
    // above the hand.
    enum class Start { Centre, OwnCastle };
    Start start = Start::Centre;
    float height = 24;          // of the camera above the rig
    float back = 3;             // behind the rig
    float pitch = 55;           // degrees down
    float fieldOfView = 60;
    glm::vec4 clearColor{0.08f, 0.1f, 0.12f, 1.0f};
    // The main camera's box (the other's is its mirror along z).
    float boundsX = 10, boundsZMin = -80, boundsZMax = 50;
    // The health bars drawn after the camera renders: per bar type (warrior, heavy, tower,
    // castle) the width and height as fractions of the screen and the plate's border; the fill
    // colours of side 0 (red) and of the other side (blue).
    glm::vec3 healthBarWarrior{0.04f, 0.008f, 0.002f}, healthBarUlmog{0.06f, 0.01f, 0.002f},
        healthBarTower{0.08f, 0.012f, 0.002f}, healthBarCastle{0.12f, 0.014f, 0.002f};
    glm::vec4 healthBarSide0{0.9f, 0.2f, 0.2f, 1.0f}, healthBarSide1{0.25f, 0.55f, 1.0f, 1.0f};
};
// The rig: its control on the root, the camera (with the health bars) on the child "Camera".
Platform::Prefab DrovnCameraRig(bool isMain, const CameraRigLook& look = {});

}  // namespace Quarrystone::Drovn::Game
