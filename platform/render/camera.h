#pragma once
// A camera: a component that looks along its object's local +z, with +y up and +x to the right.
// Screen points are in pixels from the screen's bottom-left corner; a screen point's z is the
// distance in front of the camera in world units.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <optional>

#include "platform/engine/game_object.h"

namespace Quarrystone::Platform {

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};   // unit length
    glm::vec3 At(float distance) const noexcept { return origin + direction * distance; }
};

// The plane of the points p with dot(normal, p) + distance = 0.
struct Plane {
    Plane(glm::vec3 inNormal, glm::vec3 inPoint) noexcept;
    // The distance along the ray to the plane; none when the ray runs parallel to it or the plane
    // lies behind the ray's origin.
    std::optional<float> Raycast(const Ray& ray) const noexcept;

    glm::vec3 normal;
    float distance;
};

// A camera's world-to-screen mapping taken at one moment: its place, turn, pixel rectangle and
// aspect read once, so that a painter projecting every vertex of a frame through a camera that
// does not move meanwhile walks the camera's transform hierarchy once, not per vertex. Gives
// exactly what Camera::WorldToScreenPoint gives at that moment.
class ScreenProjection {
public:
    glm::vec3 WorldToScreenPoint(glm::vec3 world) const noexcept;

private:
    friend class Camera;
    glm::vec3 position_{0.0f};
    glm::quat inverseRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec4 rect_{0.0f};
    float aspect_ = 1.0f;
    float orthographicSize_ = 5.0f;
    float tanHalf_ = 0.0f;
    bool orthographic_ = false;
};

class Camera final : public Component {
public:
    bool orthographic = false;
    float fieldOfView = 60.0f;        // vertical, degrees (perspective)
    float orthographicSize = 5.0f;    // half the view's height in world units (orthographic)
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    float depth = 0.0f;               // cameras draw from low depth to high
    bool isMain = false;
    glm::vec4 clearColor{0.19f, 0.3f, 0.47f, 1.0f};
    // The part of the screen it draws into, as fractions of the screen: x, y, width, height.
    glm::vec4 viewport{0.0f, 0.0f, 1.0f, 1.0f};
    // The layers it draws: bit n for the objects of layer n (GameObject::layer); all by default.
    uint32_t cullingMask = 0xFFFFFFFFu;
    bool DrawsLayer(int layer) const noexcept { return layer >= 0 && layer < 32 && (cullingMask >> layer & 1u) != 0; }

    // The viewport in pixels: x, y, width, height.
    glm::vec4 PixelRect() const;
    float PixelWidth() const { return PixelRect().z; }
    float PixelHeight() const { return PixelRect().w; }
    // Width over height of the projection: the pixel rectangle's, unless set. A set aspect
    // stretches the view to fill the rectangle (a picture seven times taller than wide shown in
    // a square corner); a value that is not positive and finite is refused with a warning.
    float Aspect() const;
    void SetAspect(float aspect);
    // Back to the pixel rectangle's aspect.
    void ResetAspect() noexcept { aspect_.reset(); }
    bool HasAspectOverride() const noexcept { return aspect_.has_value(); }
    bool PixelRectContains(glm::vec2 screenPoint) const;

    glm::vec3 WorldToScreenPoint(glm::vec3 world) const;
    // The mapping WorldToScreenPoint uses, as it stands now.
    ScreenProjection Projection() const;
    glm::vec3 ScreenToWorldPoint(glm::vec3 screen) const;
    // From the near plane through the screen point.
    Ray ScreenPointToRay(glm::vec2 screen) const;
    // Where the ray through the screen point meets the horizontal plane y = height.
    std::optional<glm::vec3> ScreenPointToGround(glm::vec2 screen, float height = 0.0f) const;

protected:
    int ExecutionOrder() const override { return ExecutionBand::Camera; }
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

private:
    friend class RenderWorld;
    glm::vec3 FromView(glm::vec3 view) const;
    std::optional<float> aspect_;
    uint64_t enabledOrder_ = 0;
    bool listed_ = false;
};

}  // namespace Quarrystone::Platform
