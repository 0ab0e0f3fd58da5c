/*
 * Moves one player's camera rig along the battlefield. Each frame the pointer is sorted into
 * press, hold or idle: a press stores the grabbed ground point, a hold moves the rig directly and
 * records its speed, and idle turns that speed into a glide or eases the rig toward a separate
 * chase target. Scrolling, the castle and tower moves and card placement shift the target, and the
 * idle step brings the rig after it. The shake works on the camera's local position instead, so it
 * does not disturb the rig's path. The target exists from OnStart on, and the operations that move
 * it check for it first. The last function builds the rig for either end of the field.
 */
#include "visuals/camera/drovn_camera_control.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "platform/render/noise.h"
#include "platform/tween/tween.h"
#include "platform/ui/ui_system.h"
#include "presentation/battle_interface.h"
#include "presentation/tutorial.h"
#include "ui/toolkit/builder.h"
#include "ui/toolkit/member_tween.h"
#include "visuals/health/camera_health_bars.h"
#include "visuals/kingdom/kingdom_scenes.h"

namespace Quarrystone::Drovn::Game {

namespace {

constexpr float DragThreshold = 0.25f;          // world units a hold frame must move the ground point
constexpr float PlacementReach = 1.0f;          // how near the rig must come to report a placement
constexpr float TutorialZone = 10.0f;           // from the own end of the box

}  // namespace

// ----- first activation and the per-frame step -----

void EngineDrovnCameraControl::OnStart() {
    // Tells OnDisabled that the camera's rest position below has been saved.
    started_ = true;
    // The rest position around which Shake wobbles and to which it returns.
    if (cameraTransform) originalCameraLocalPosition = cameraTransform->transform().localPosition();
    Platform::GameObject& chase =
        engine().CreateObject("Camera For Player " + std::to_string(isMain ? 0 : 1) + " Chase Target");
    // Starting at the rig's own position leaves the first idle frames no distance to close.
    chase.transform().SetPosition(Component::transform().Position());
    chaseObject = chase;
    // The level plane that Press and Hold cast the pointer's ray on to find a ground point.
    groundPlane.emplace(glm::vec3(0.0f, 1.0f, 0.0f), glm::vec3(0.0f, groundPlaneHeight, 0.0f));
    drovnCameras(engine())[isMain ? 0 : 1] = Platform::Ref<DrovnCameraControl>(*this);
    // At least one slot is kept, and a negative setting cannot turn into a huge size in the cast.
    previousDragVelocities.assign(static_cast<size_t>(std::max(dragVelocityAccuracy, 1)), 0.0f);
}

// Without a gameplay UI the camera's object is off and no input is handled. The camera is switched
// and not the rig, because the rig's own frame step has to run on to switch it back.
void EngineDrovnCameraControl::OnFrame() {
    Platform::GameObject* cameraObject = theCamera ? &theCamera->object() : nullptr;
    if (!gameplayUI) {
        if (cameraObject && cameraObject->ActiveSelf()) cameraObject->SetActive(false);
        return;
    }
    if (cameraObject && !cameraObject->ActiveSelf()) cameraObject->SetActive(true);
    if (!chaseObject) return;
    switch (Classify()) {
        case Pointer::Press: Press(); break;
        case Pointer::Hold: Hold(); break;
        case Pointer::Idle: Idle(); break;
    }
}

// Decides what the pointer means to this camera in the current frame. The press or hold must lie
// inside the camera's pixel rectangle and be passed by the gameplay UI, and of several fingers
// just the first counts.
EngineDrovnCameraControl::Pointer EngineDrovnCameraControl::Classify() const {
    if (scrollingDisabled || !theCamera || !gameplayUI) return Pointer::Idle;
    const Platform::Input& input = Platform::UiSystem::Of(engine()).input();
    const GameplayUI& ui = *gameplayUI;
    const Platform::Camera& camera = *theCamera;
    const bool mouseInside = camera.PixelRectContains(input.MousePosition());
    const Platform::Touch* touch = input.TouchCount() > 0 ? &input.GetTouch(0) : nullptr;
    const bool touchInside = touch && camera.PixelRectContains(touch->position);

    // Press is tested before hold because a mouse button also counts as held in the frame it goes
    // down. The other order would start a drag from the origin of an earlier one.
    if ((input.GetMouseButtonDown(0) && ui.playfieldClickDown && mouseInside) ||
        (touch && touch->phase == Platform::TouchPhase::Began && ui.playfieldClickDown && touchInside))
        return Pointer::Press;
    if ((input.GetMouseButton(0) && ui.playfieldClick && mouseInside) ||
        (touch && touch->phase == Platform::TouchPhase::Moved && ui.playfieldClick && touchInside))
        return Pointer::Hold;
    return Pointer::Idle;
}

void EngineDrovnCameraControl::Press() {
    const Platform::Input& input = Platform::UiSystem::Of(engine()).input();
    // The mouse position is taken when its button went down in this frame or no finger is there;
    // otherwise the first finger gives the point.
    const glm::vec2 point = input.GetMouseButtonDown(0) || input.TouchCount() == 0 ? input.MousePosition()
                                                                                   : input.GetTouch(0).position;
    const Platform::Ray ray = theCamera->ScreenPointToRay(point);
    if (groundPlane)
        if (const std::optional<float> distance = groundPlane->Raycast(ray)) dragOriginWorld = ray.At(*distance);
    // Grabbing the field stops a glide that is still running.
    zVelocity = 0;
}

void EngineDrovnCameraControl::Hold() {
    const Platform::Input& input = Platform::UiSystem::Of(engine()).input();
    const glm::vec2 point = input.GetMouseButton(0) || input.TouchCount() == 0 ? input.MousePosition()
                                                                               : input.GetTouch(0).position;
    const Platform::Ray ray = theCamera->ScreenPointToRay(point);
    const std::optional<float> distance = groundPlane ? groundPlane->Raycast(ray) : std::nullopt;
    // A ray that misses the ground, such as one above the horizon, neither moves the rig nor adds
    // a speed sample.
    if (!distance) return;
    const glm::vec3 hit = ray.At(*distance);
    // The drag moves along z only; moving by the difference keeps the grabbed ground point under
    // the pointer, so the drag's origin stays as it is for the whole drag.
    const float delta = dragOriginWorld.z - hit.z;
    // Shifts the samples one slot back, starting at the end so that none is overwritten before it
    // is copied: a, b, c becomes a, a, b, and slot 0 then takes the new one.
    for (size_t k = previousDragVelocities.size(); k-- > 1;) previousDragVelocities[k] = previousDragVelocities[k - 1];
    float velocity = 0.0f;
    // Small differences are not lost, as the origin stays put. With the origin at z 10, a hit at
    // 9.8 gives 0.2 and no move; a hit at 9.7 in the next frame gives 0.3 and moves the rig by the
    // whole 0.3.
    if (std::abs(delta) > DragThreshold) {
        Platform::Transform& rig = Component::transform();
        rig.SetPosition(rig.Position() + glm::vec3(0.0f, 0.0f, delta));
        ClampRig();
        // The target goes along with the rig, or the next idle frame would pull the rig back to
        // where the drag began.
        chaseObject->transform().SetPosition(rig.Position());
        // Unscaled time keeps the speed tied to the hand when the game's time scale changes. A
        // move of 1 unit in 0.02 seconds counts as 50 units per second, before the limit.
        velocity = std::clamp(delta / engine().time().UnscaledDelta(), -velocityClamp, velocityClamp);
    }
    // A frame without enough movement records 0, so holding the pointer still before letting go
    // weakens the glide.
    if (!previousDragVelocities.empty()) previousDragVelocities[0] = velocity;
    applyVelocityOnRelease = true;
}

void EngineDrovnCameraControl::Idle() {
    const float frameTime = engine().time().UnscaledDelta();
    Platform::Transform& rig = Component::transform();
    Platform::Transform& chase = chaseObject->transform();

    // Runs once, in the first idle frame after a drag. The release speed is the mean of the
    // samples: 0, 20 and 40 give 20. Clearing them keeps this drag out of the next one's mean.
    if (applyVelocityOnRelease) {
        float sum = 0.0f;
        for (float v : previousDragVelocities) sum += v;
        zVelocity = previousDragVelocities.empty() ? 0.0f : sum / static_cast<float>(previousDragVelocities.size());
        applyVelocityOnRelease = false;
        std::fill(previousDragVelocities.begin(), previousDragVelocities.end(), 0.0f);
    }

    if (zVelocity != 0.0f) {
        // The glide: it slows without passing 0 and stops at once at either end of the box.
        rig.SetPosition(rig.Position() + glm::vec3(0.0f, 0.0f, zVelocity * frameTime));
        const float slowing = dragDeceleration * frameTime;
        zVelocity = zVelocity > 0.0f ? std::max(zVelocity - slowing, 0.0f) : std::min(zVelocity + slowing, 0.0f);
        ClampRig();
        chase.SetPosition(rig.Position());
        const float z = rig.Position().z;
        // The exact comparison relies on ClampRig having written the bound itself into the
        // position.
        if (z == boundsZMax || z == boundsZMin) zVelocity = 0.0f;
        // While the rig glides, the wheel and the easing below are left out; the target has
        // already been set to the rig's position.
        return;
    }

    const Platform::Input& input = Platform::UiSystem::Of(engine()).input();
    const float wheel = input.MouseScrollDelta().y;
    // The wheel moves the target and leaves the rig to ease after it. The sign is turned for the
    // other end's camera, which faces the opposite way along z.
    if (wheel != 0.0f && theCamera && theCamera->PixelRectContains(input.MousePosition()) && !scrollingDisabled)
        chase.SetPosition(chase.Position() + glm::vec3(0.0f, 0.0f, (isMain ? wheel : -wheel) * dragSpeed));

    // The share of the remaining distance covered in this frame. With a lerpSpeed of 5, a frame of
    // 0.1 seconds covers half of it; the cap at 1 stops a very long frame from overshooting the
    // target.
    const float follow = std::min(lerpSpeed * frameTime, 1.0f);
    rig.SetPosition(rig.Position() + (chase.Position() - rig.Position()) * follow);

    // Scroll, the wheel and card placement set the target without looking at the bounds, so it is
    // brought back into the box here.
    glm::vec3 local = chase.localPosition();
    local.x = std::clamp(local.x, boundsXMin, boundsXMax);
    local.z = std::clamp(local.z, boundsZMin, boundsZMax);
    chase.SetLocalPosition(local);

    const float z = rig.Position().z;
    // The tutorial is consulted in frames where the rig's z has changed, so a resting camera does
    // not repeat the event.
    if (z != previousZValue) {
        previousZValue = z;
        if (TutorialUI* tutorial = TutorialUI::instance(engine())) {
            // The own end is the low bound for the main camera and the high one for the other.
            // With a low bound of -60, the main camera counts as near from z -50 downward.
            const bool nearOwnEnd = isMain ? z - TutorialZone <= boundsZMin : z + TutorialZone >= boundsZMax;
            if (nearOwnEnd)
                tutorial->TriggerTutorialEvent(SharedDataDefinitions::Tutorial::TutorialFirstMatch,
                                               TutorialAction::ScrollToBase);
        }
    }
}

// Limits x and z and leaves the height as it is. Hold and the glide call it after moving the rig
// and before copying its position to the target.
void EngineDrovnCameraControl::ClampRig() {
    Platform::Transform& rig = Component::transform();
    glm::vec3 p = rig.Position();
    p.x = std::clamp(p.x, boundsXMin, boundsXMax);
    p.z = std::clamp(p.z, boundsZMin, boundsZMax);
    rig.SetPosition(p);
}

// Drops any offset a shake has left on the camera. Before OnStart no rest position is known, hence
// the check of started_.
void EngineDrovnCameraControl::OnDisabled() {
    if (started_ && cameraTransform) cameraTransform->transform().SetLocalPosition(originalCameraLocalPosition);
}

// The target was created through the engine in OnStart, and this control is responsible for
// removing it.
void EngineDrovnCameraControl::OnDestroyed() {
    if (chaseObject) engine().Destroy(*chaseObject);
}

// ----- the operations -----

void EngineDrovnCameraControl::AssignPlayerIndex(int32_t playerIndex) {
    // Index 0 leaves the main rig active and index 1 the other; with a different index both rigs
    // are switched off.
    object().SetActive(isMain ? playerIndex == 0 : playerIndex == 1);
}

void EngineDrovnCameraControl::RegisterGameplayUI(GameplayUI* ui) {
    // Null clears the reference, and the next frame step then turns the camera off.
    gameplayUI = ui ? Platform::Ref<GameplayUI>(*ui) : Platform::Ref<GameplayUI>();
}

// A positive direction moves the target toward the opponent's end, which is +z for the main camera
// and -z for the other. If usePlayer1Controls does not match isMain, nothing moves.
void EngineDrovnCameraControl::Scroll(float direction) {
    if (!chaseObject) return;
    float sign = 0.0f;
    if (usePlayer1Controls && isMain) sign = 1.0f;
    else if (!usePlayer1Controls && !isMain) sign = -1.0f;
    if (sign == 0.0f) return;
    Platform::Transform& chase = chaseObject->transform();
    chase.SetPosition(chase.Position() +
                      glm::vec3(0.0f, 0.0f, sign * direction * scrollSpeed * engine().time().UnscaledDelta()));
}

void EngineDrovnCameraControl::MoveToPlayerCastle(float duration, std::function<void()> onDone) {
    // Stops 4 units inside the own end of the box, the same inset as kRig.ownCastleInset uses for
    // the starting pose.
    MoveChaseTo(isMain ? boundsZMin + 4 : boundsZMax - 4, duration, std::move(onDone));
}

void EngineDrovnCameraControl::MoveToOpponentCastle(float duration, std::function<void()> onDone) {
    MoveChaseTo(isMain ? boundsZMax : boundsZMin, duration, std::move(onDone));
}

void EngineDrovnCameraControl::MoveToPlayerTowers(float duration, std::function<void()> onDone) {
    // The towers lie 18 units above the low bound and 22 below the high one. With a box from -60
    // to 40 the main camera's own towers are at -42 and the opponent's at 18; the other camera,
    // with the mirrored box from -40 to 60, goes to 38 and -22.
    MoveChaseTo(isMain ? boundsZMin + 18 : boundsZMax - 22, duration, std::move(onDone));
}

void EngineDrovnCameraControl::MoveToOpponentTowers(float duration, std::function<void()> onDone) {
    MoveChaseTo(isMain ? boundsZMax - 22 : boundsZMin + 18, duration, std::move(onDone));
}

void EngineDrovnCameraControl::MoveToCenter(float duration, std::function<void()> onDone) {
    // These are the centre values of kRig as well; change both together, or a rig that starts at
    // the centre will not return to its opening position.
    MoveChaseTo(isMain ? -20.0f : 22.0f, duration, std::move(onDone));
}

// Tweens the target's z and keeps its x and y. As the rig eases after the target, onDone tells
// that the target has arrived, and the rig may still be on its way.
void EngineDrovnCameraControl::MoveChaseTo(float z, float duration, std::function<void()> onDone) {
    if (!chaseObject) {
        // Not active yet: nothing to move, but the caller's sequence goes on.
        if (onDone) onDone();
        return;
    }
    Platform::Transform& chase = chaseObject->transform();
    const glm::vec3 from = chase.localPosition();
    Platform::Tween tween = Toolkit::TweenLocalPosition(Platform::Tweens::Of(engine()), chase, {from.x, from.y, z}, duration);
    if (onDone) tween.OnComplete(std::move(onDone));
}

// Sets the target at once, on the field's middle line and zViewOffset back toward the camera's own
// side, so that the position lies ahead in the view. With an offset of 10 and a position at z 5,
// the main camera's target goes to -5 and the other's to 15. A callback, if given, is called once
// the rig has come near.
void EngineDrovnCameraControl::SetChaseObjectPosition(glm::vec3 position, int32_t cardId,
                                                      const SharedDataDefinitions::CardRule* rule,
                                                      PositionCallback positionCallback) {
    if (!chaseObject) return;
    Platform::Transform& chase = chaseObject->transform();
    const float z = isMain ? position.z - zViewOffset : position.z + zViewOffset;
    chase.SetPosition({0.0f, chase.Position().y, z});
    if (!positionCallback) return;
    // The rule is copied because the routine may run for many frames, after the caller's pointer
    // has ceased to be valid.
    std::optional<SharedDataDefinitions::CardRule> kept;
    if (rule) kept = *rule;
    StartRoutine(ReportPlacement(position, cardId, std::move(kept), std::move(positionCallback)));
}

// Checks the distance between rig and target once per frame and calls back a single time. The
// arguments are taken by value to live as long as the routine. The rule pointer passed to the
// callback leads into the routine's own copy, so the callback must not keep it. If the target is
// gone, the routine ends without a call.
Platform::Routine EngineDrovnCameraControl::ReportPlacement(glm::vec3 position, int32_t cardId,
                                                            std::optional<SharedDataDefinitions::CardRule> rule,
                                                            PositionCallback callback) {
    while (chaseObject) {
        if (glm::distance(chaseObject->transform().Position(), Component::transform().Position()) <= PlacementReach) {
            callback(position, cardId, rule ? &*rule : nullptr);
            co_return;
        }
        co_await Platform::NextFrame();
    }
}

void EngineDrovnCameraControl::PlayShake(float duration, float speed, float magnitude) {
    // A shake still in progress is ended first, since two of them would both write the camera's
    // local position.
    StopAllRoutines();
    StartRoutine(Shake(duration, speed, magnitude));
}

Platform::Routine EngineDrovnCameraControl::Shake(float duration, float speed, float magnitude) {
    float progress = 0.0f;
    // A random place in the noise gives each shake a different path.
    const float randomStart = engine().random().Range(-1000.0f, 1000.0f);
    while (true) {
        if (!cameraTransform) co_return;
        Platform::Transform& camera = cameraTransform->transform();
        // Tested before the division below, so a duration of 0 ends here and does not divide by
        // zero.
        if (progress >= duration) {
            camera.SetLocalPosition(originalCameraLocalPosition);
            co_return;
        }
        progress += engine().time().Delta();
        const float t = progress / duration;
        // Full strength for the first half, fading to nothing over the second.
        const float fade = std::clamp(2.0f * t - 1.0f, 0.0f, 1.0f);
        // A higher speed runs through more of the noise in the same duration, which makes the
        // wobble quicker.
        const float s = randomStart + t * speed;
        // Stretches noise between 0 and 1 to the range -1 to 1. Each axis reads the noise along a
        // different line, so the three do not move in step.
        const glm::vec3 wobble(2.0f * Platform::PerlinNoise(0.0f, s) - 1.0f, 2.0f * Platform::PerlinNoise(s, 0.0f) - 1.0f,
                               2.0f * Platform::PerlinNoise(s, s) - 1.0f);
        // The offset is added to the rest position and not to the current one, so it cannot pile
        // up from frame to frame. At three quarters of the duration t is 0.75, fade 0.5, and the
        // wobble has half its magnitude.
        camera.SetLocalPosition(originalCameraLocalPosition + wobble * ((1.0f - fade) * magnitude));
        co_await Platform::NextFrame();
    }
}

// ----- the rig -----

namespace {
// Where each end's rig stands along the field (the other end's turned to face the first): at the
// centre pose, or `ownCastleInset` inside its own end of the bounds.
constexpr struct {
    float mainZ = -20.0f, otherZ = 22.0f, ownCastleInset = 4.0f;
} kRig;
}  // namespace

// The look describes the main end, and the other end is its mirror image. With boundsZMin at -60,
// the own castle pose is z -56 for the main rig and 56 for the other.
Platform::Prefab DrovnCameraRig(bool isMain, const CameraRigLook& look) {
    // The centre pose, or the own castle in view (the client's battles open on it).
    const float ownCastle = isMain ? look.boundsZMin + kRig.ownCastleInset : -look.boundsZMin - kRig.ownCastleInset;
    const float centre = isMain ? kRig.mainZ : kRig.otherZ;
    using Toolkit::Node;
    // The other rig is turned half round about the vertical axis. Its camera child turns with it,
    // so the same height, back and pitch values serve both ends.
    const glm::quat facing = isMain ? glm::quat(1, 0, 0, 0) : glm::angleAxis(std::numbers::pi_v<float>, glm::vec3(0, 1, 0));
    return Toolkit::PrefabOf(Node("")
        .Position({0.0f, 0.0f, look.start == CameraRigLook::Start::OwnCastle ? ownCastle : centre})
        .Rotation(facing)
        .With<EngineDrovnCameraControl>()
        .Configure<EngineDrovnCameraControl>([isMain, look](EngineDrovnCameraControl& control) {
            control.isMain = isMain;
            // Matches isMain, which is the condition for Scroll to move either rig.
            control.usePlayer1Controls = isMain;
            control.boundsXMin = -look.boundsX;
            control.boundsXMax = look.boundsX;
            // The mirrored box swaps the two ends and their signs: a look from -60 to 40 becomes
            // -40 to 60 for the other rig, which keeps the low bound below the high one as the
            // clamps require.
            control.boundsZMin = isMain ? look.boundsZMin : -look.boundsZMax;
            control.boundsZMax = isMain ? look.boundsZMax : -look.boundsZMin;
        })
        .Children(Node("Camera")
                      .Position({0.0f, look.height, -look.back})
                      .Rotation(Toolkit::Turn(look.pitch, {1, 0, 0}))
                      .With<Platform::Camera>()
                      .Configure<Platform::Camera>([look](Platform::Camera& camera) {
                          camera.fieldOfView = look.fieldOfView;
                          camera.clearColor = look.clearColor;
                          camera.isMain = true;   // only one of the two is on in a battle
                          camera.cullingMask = ~Visuals::MinimapLayerMask;   // the minimap's corner cameras draw those
                      })
                      .With<Visuals::CameraHealthBars>()
                      .Configure<Visuals::CameraHealthBars>([look](Visuals::CameraHealthBars& bars) {
                          bars.hbSizeWarrior = look.healthBarWarrior;
                          bars.hbSizeUlmog = look.healthBarUlmog;
                          bars.hbSizeTower = look.healthBarTower;
                          bars.hbSizeCastle = look.healthBarCastle;
                          bars.color0 = look.healthBarSide0;
                          bars.color1 = look.healthBarSide1;
                      })
                      .Bind(&EngineDrovnCameraControl::theCamera)
                      .Bind(&EngineDrovnCameraControl::cameraTransform)));
}

}  // namespace Quarrystone::Drovn::Game
