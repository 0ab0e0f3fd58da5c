/*
 * Moves a test camera over a flat ground plane, either directly by dragging or by easing towards a
 * separate chase object. Each frame takes one of three paths: press, drag, or ease. Both moving
 * paths keep the camera and chase object in step, so changing one means checking the other.
 */
#include "debugtools/graphics_test/graphics_test_camera.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "platform/ui/input.h"
#include "platform/ui/ui_system.h"

namespace Quarrystone::Drovn::Game {

void GraphicsTestCamera::OnCreate() {
    Platform::Scene* scene = object().scene();
    Platform::GameObject& chase = scene ? scene->CreateRoot("Chase Target") : engine().CreateObject("Chase Target");
    // Starting at the camera's own position means there is nothing to ease towards until the
    // target moves.
    chase.transform().SetPosition(transform().Position());
    chaseObject = chase;
    groundPlane = Platform::Plane({0, 1, 0}, {0, groundPlaneHeight, 0});
}

// Writes hit only when it returns true; a missing camera or a ray that misses the plane leaves it
// untouched.
bool GraphicsTestCamera::GroundHit(glm::vec2 screen, glm::vec3& hit) const {
    const Platform::Camera* cam = theCamera.get();
    if (!cam) return false;
    const Platform::Ray ray = cam->ScreenPointToRay(screen);
    const std::optional<float> d = groundPlane.Raycast(ray);
    if (!d) return false;
    hit = ray.At(*d);
    return true;
}

void GraphicsTestCamera::OnFrame() {
    Platform::Camera* cam = theCamera.get();
    Platform::GameObject* chase = chaseObject.get();
    if (!cam || !chase) return;
    Platform::Input& input = Platform::UiSystem::Of(engine()).input();
    const glm::vec2 mouse = input.MousePosition();
    const bool inRect = cam->PixelRectContains(mouse);
    const bool touching = input.TouchCount() > 0;
    const Platform::Touch* touch = touching ? &input.GetTouch(0) : nullptr;
    const float dt = engine().time().Delta();
    Platform::Transform& t = transform();

    if ((input.GetMouseButtonDown(0) && inRect) || (touch && touch->phase == Platform::TouchPhase::Began)) {
        // A touch that has just begun takes precedence over the mouse position.
        const glm::vec2 at = touch && touch->phase == Platform::TouchPhase::Began ? touch->position : mouse;
        dragOriginScreen = at;
        glm::vec3 hit;
        if (GroundHit(at, hit)) dragOriginWorld = hit;
    } else if ((input.GetMouseButton(0) && inRect) || (touch && touch->phase == Platform::TouchPhase::Moved)) {
        const glm::vec2 at = touch && touch->phase == Platform::TouchPhase::Moved ? touch->position : mouse;
        glm::vec3 hit;
        if (GroundHit(at, hit)) {
            const glm::vec3 offset{0, 0, -(hit.z - dragOriginWorld.z)};
            // With the drag origin at z 10, a hit at 10.2 is within the threshold and does
            // nothing, while a hit at 12 gives an offset of -2. The offset is turned by the
            // camera's local rotation before it is added.
            if (glm::length(offset) > DragThreshold) {
                glm::vec3 p = t.localPosition() + t.localRotation() * offset;
                p.x = std::clamp(p.x, boundsXMin, boundsXMax);
                p.z = std::clamp(p.z, boundsZMin, boundsZMax);
                t.SetLocalPosition(p);
                // Brings the target along, or the easing path would pull the camera back once the
                // drag ends.
                chase->transform().SetPosition(t.Position());
            }
        }
    } else {
        // A held button gets here only with the mouse outside the camera's rectangle, as the
        // branch above takes the rest.
        if (input.GetMouseButton(0)) {
            const float elapsed = static_cast<float>(engine().time().Now()) - timeCameraStart;
            easeFactor = 1;
            if (elapsed < cameraSpeedUpDuration)
                easeFactor = cameraEaseMagnitude * (elapsed / cameraSpeedUpDuration * 0.5f + 0.5f);
            Platform::Transform& c = chase->transform();
            c.SetPosition(c.Position() + glm::vec3(0, 0, -1) * (scrollSpeed * dt * easeFactor));
        }
        // The clamp stops a long frame from overshooting: at lerpSpeed 4, a frame of 0.25 seconds
        // or more lands exactly on the target.
        t.SetPosition(glm::mix(t.Position(), chase->transform().Position(), std::clamp(lerpSpeed * dt, 0.0f, 1.0f)));
        Platform::Transform& c = chase->transform();
        glm::vec3 local = c.localPosition();
        local.x = std::clamp(local.x, boundsXMin, boundsXMax);
        local.z = std::clamp(local.z, boundsZMin, boundsZMax);
        c.SetLocalPosition(local);
    }
}

}  // namespace Quarrystone::Drovn::Game
