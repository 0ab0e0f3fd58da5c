/*
 * Maps points between world space, a camera's view space and screen pixels, and keeps enabled
 * cameras in the RenderWorld's list. World to screen runs through a ScreenProjection snapshot; the
 * way back runs through ScreenToWorldPoint, on which the ray and ground queries are built. Both
 * directions take their rectangle and aspect from PixelRect and Aspect and use mirrored formulas,
 * so a change to one needs its inverse in the other.
 */
#include "platform/render/camera.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/render/render_world.h"

namespace Quarrystone::Platform {

// distance reads the member normal, already unit length because it is declared, and so
// initialized, first.
Plane::Plane(glm::vec3 inNormal, glm::vec3 inPoint) noexcept
    : normal(glm::normalize(inNormal)), distance(-glm::dot(normal, inPoint)) {}

std::optional<float> Plane::Raycast(const Ray& ray) const noexcept {
    const float along = glm::dot(ray.direction, normal);
    if (std::abs(along) < 1e-12f) return std::nullopt;
    // Solves dot(normal, origin + t * direction) + distance = 0 for t. For the plane y = 3 and a
    // ray straight down from y = 10, along is -1 and t is -(10 - 3) / -1 = 7.
    const float enter = -(glm::dot(ray.origin, normal) + distance) / along;
    if (enter < 0) return std::nullopt;
    return enter;
}

glm::vec4 Camera::PixelRect() const {
    const glm::vec2 screen(RenderWorld::Of(engine()).ScreenSize());
    glm::vec4 v = glm::clamp(viewport, glm::vec4(0.0f), glm::vec4(1.0f));
    // The size is cut to what the clamped corner leaves: x = 0.75 with width 0.5 keeps 0.25.
    v.z = std::min(v.z, 1.0f - v.x);
    v.w = std::min(v.w, 1.0f - v.y);
    return {v.x * screen.x, v.y * screen.y, v.z * screen.x, v.w * screen.y};
}

void Camera::SetAspect(float aspect) {
    if (!(aspect > 0) || !std::isfinite(aspect)) {
        engine().log().Warning("A camera's aspect must be positive; " + std::to_string(aspect) + " is refused");
        return;
    }
    aspect_ = aspect;
}

float Camera::Aspect() const {
    if (aspect_) return *aspect_;
    const glm::vec4 r = PixelRect();
    return r.w > 0 ? r.z / r.w : 1.0f;
}

bool Camera::PixelRectContains(glm::vec2 p) const {
    const glm::vec4 r = PixelRect();
    // The right and top edges are outside, so viewports side by side do not both claim a point on
    // their border.
    return p.x >= r.x && p.y >= r.y && p.x < r.x + r.z && p.y < r.y + r.w;
}

glm::vec3 Camera::FromView(glm::vec3 view) const {
    const Transform& t = transform();
    return t.Position() + t.Rotation() * view;
}

ScreenProjection Camera::Projection() const {
    const Transform& t = transform();
    ScreenProjection p;
    p.position_ = t.Position();
    p.inverseRotation_ = glm::inverse(t.Rotation());
    p.rect_ = PixelRect();
    p.aspect_ = Aspect();
    p.orthographic_ = orthographic;
    p.orthographicSize_ = orthographicSize;
    p.tanHalf_ = std::tan(glm::radians(fieldOfView) / 2);
    return p;
}

glm::vec3 ScreenProjection::WorldToScreenPoint(glm::vec3 world) const noexcept {
    const glm::vec3 v = inverseRotation_ * (world - position_);
    const glm::vec4& r = rect_;
    glm::vec2 ndc;
    if (orthographic_) {
        ndc = {v.x / (orthographicSize_ * aspect_), v.y / orthographicSize_};
    } else {
        // A point in the camera's plane has no screen point; it lands far off screen, as the
        // projection's limit on its side.
        const float z = std::abs(v.z) < 1e-12f ? 1e-12f : v.z;
        ndc = {v.x / (z * tanHalf_ * aspect_), v.y / (z * tanHalf_)};
    }
    // In perspective, v.x = 5 at z = 10 with tanHalf_ 1 and aspect 2 gives ndc.x 0.25, pixel 500
    // of an 800-wide rectangle starting at 0. Behind the camera z is negative and flips both axes,
    // so callers must check the returned z first.
    return {r.x + (ndc.x + 1) / 2 * r.z, r.y + (ndc.y + 1) / 2 * r.w, v.z};
}

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 world) const { return Projection().WorldToScreenPoint(world); }

glm::vec3 Camera::ScreenToWorldPoint(glm::vec3 screen) const {
    const glm::vec4 r = PixelRect();
    const float aspect = Aspect();
    // A rectangle without width or height maps to its centre (0.5 * 2 - 1 = 0) instead of dividing
    // by zero.
    const glm::vec2 ndc((r.z > 0 ? (screen.x - r.x) / r.z : 0.5f) * 2 - 1,
                        (r.w > 0 ? (screen.y - r.y) / r.w : 0.5f) * 2 - 1);
    glm::vec3 v;
    if (orthographic) {
        v = {ndc.x * orthographicSize * aspect, ndc.y * orthographicSize, screen.z};
    } else {
        const float tanHalf = std::tan(glm::radians(fieldOfView) / 2);
        v = {ndc.x * screen.z * tanHalf * aspect, ndc.y * screen.z * tanHalf, screen.z};
    }
    return FromView(v);
}

Ray Camera::ScreenPointToRay(glm::vec2 screen) const {
    const glm::vec3 nearPoint = ScreenToWorldPoint({screen, nearClip});
    if (orthographic) return {nearPoint, transform().Rotation() * glm::vec3(0, 0, 1)};
    // Perspective needs nearClip above 0: at 0 the near point is the camera's own position and
    // there is no direction to normalize.
    return {nearPoint, glm::normalize(nearPoint - transform().Position())};
}

std::optional<glm::vec3> Camera::ScreenPointToGround(glm::vec2 screen, float height) const {
    const Ray ray = ScreenPointToRay(screen);
    const Plane ground(glm::vec3(0, 1, 0), glm::vec3(0, height, 0));
    if (auto enter = ground.Raycast(ray)) return ray.At(*enter);
    return std::nullopt;
}

void Camera::OnEnabled() {
    RenderWorld& world = RenderWorld::Of(engine());
    enabledOrder_ = ++world.enabledCount_;
    // The list holds bare pointers; listed_ keeps a camera from entering twice and makes a second
    // removal, as from OnDestroyed, do nothing.
    if (!listed_) world.cameras_.push_back(this);
    listed_ = true;
}

void Camera::OnDisabled() {
    if (!listed_) return;
    auto& list = RenderWorld::Of(engine()).cameras_;
    std::erase(list, this);
    listed_ = false;
}

void Camera::OnDestroyed() { OnDisabled(); }

}  // namespace Quarrystone::Platform
