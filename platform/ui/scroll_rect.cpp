/*
 * Moves a content rectangle inside a viewport: with the pointer while dragging, by spring or coast
 * afterwards, or straight to a normalized position. The arithmetic rests on two boxes in the
 * viewport's space, ViewBounds and ContentBounds, and Offset turns them into the shift that brings
 * an overpulled edge back. OnBeginDrag stores the starting points, OnDrag places the content from
 * them, and OnLateFrame tracks the speed, moves released content and compares with the last
 * frame's values to raise onValueChanged.
 */
#include "platform/ui/scroll_rect.h"

#include <glm/mat4x4.hpp>

#include <cmath>
#include <limits>

#include "platform/engine/engine.h"

namespace Quarrystone::Platform {
namespace {

// The visible part of a pull past the edge; it approaches viewSize but never reaches it. A pull of
// 100 in a view of 200 gives (1 - 1 / 1.275) × 200, about 43. An empty view gives 0 instead of
// dividing by zero.
float RubberDelta(float overStretching, float viewSize) {
    if (!(viewSize > 0)) return 0;
    const float sign = overStretching < 0 ? -1.0f : 1.0f;
    return (1 - (1 / ((std::fabs(overStretching) * 0.55f / viewSize) + 1))) * viewSize * sign;
}

// A critically damped spring toward `target`.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    // The step went past the target, so it lands there and the speed is dropped; otherwise the
    // spring would swing back.
    if ((target - current > 0.0f) == (out > target)) {
        out = target;
        velocity = 0;
    }
    return out;
}

// The tolerance grows with the values, but is at least 1e-6 for those below 1.
bool Near(float a, float b) { return std::fabs(a - b) <= 1e-6f * std::max({1.0f, std::fabs(a), std::fabs(b)}); }

}  // namespace

RectTransform* ScrollRect::View() const {
    if (RectTransform* v = viewport.get()) return v;
    return object().Find<RectTransform>();
}

ScrollRect::Bounds ScrollRect::ViewBounds() const {
    const RectTransform* view = View();
    if (!view) return {};
    const Rect r = view->rect();
    return {r.min(), r.max()};
}

ScrollRect::Bounds ScrollRect::ContentBounds() const {
    const RectTransform* c = content.get();
    const RectTransform* view = View();
    if (!c || !view) return {};
    const glm::mat4 toView = glm::inverse(view->transform().LocalToWorld());
    // Starts inside out, so that the first corner replaces both ends.
    Bounds b{glm::vec2(std::numeric_limits<float>::max()), glm::vec2(std::numeric_limits<float>::lowest())};
    for (const glm::vec3& corner : c->WorldCorners()) {
        const glm::vec3 p(toView * glm::vec4(corner, 1.0f));
        b.min = glm::min(b.min, glm::vec2(p));
        b.max = glm::max(b.max, glm::vec2(p));
    }
    // Content smaller than the viewport counts as the viewport's size, placed by its pivot.
    const Bounds v = ViewBounds();
    glm::vec2 size = b.size();
    glm::vec2 center = (b.min + b.max) * 0.5f;
    for (int axis = 0; axis < 2; ++axis) {
        const float excess = v.size()[axis] - size[axis];
        if (excess > 0) {
            // Grows the box away from the pivot: content 60 wide in a view of 100 with pivot 0
            // moves its centre by +20, so its left edge stays where it was.
            center[axis] -= excess * (c->pivot()[axis] - 0.5f);
            size[axis] = v.size()[axis];
        }
    }
    return {center - size * 0.5f, center + size * 0.5f};
}

// The shift that brings the content back over the view after a move by delta; zero on an axis that
// is disabled or has no gap. View 0..100 and content 10..210 give -10. ContentBounds is at least
// as large as the view, so an axis has a gap at one end at most.
glm::vec2 ScrollRect::Offset(glm::vec2 delta) const {
    glm::vec2 offset{0.0f};
    if (movementType == MovementType::Unrestricted) return offset;
    const Bounds v = ViewBounds();
    Bounds c = ContentBounds();
    for (int axis = 0; axis < 2; ++axis) {
        if (!(axis == 0 ? horizontal : vertical)) continue;
        c.min[axis] += delta[axis];
        c.max[axis] += delta[axis];
        const float maxOffset = v.max[axis] - c.max[axis];
        const float minOffset = v.min[axis] - c.min[axis];
        if (minOffset < -0.001f) offset[axis] = minOffset;
        else if (maxOffset > 0.001f) offset[axis] = maxOffset;
    }
    return offset;
}

float ScrollRect::NormalizedAlong(int axis) const {
    const Bounds v = ViewBounds();
    const Bounds c = ContentBounds();
    const float hidden = c.size()[axis] - v.size()[axis];
    // Nothing to scroll: the answer is only 0 or 1, and the division by hidden is avoided.
    if (hidden <= 0 || Near(c.size()[axis], v.size()[axis])) return v.min[axis] > c.min[axis] ? 1.0f : 0.0f;
    return (v.min[axis] - c.min[axis]) / hidden;
}

glm::vec2 ScrollRect::normalizedPosition() const { return {NormalizedAlong(0), NormalizedAlong(1)}; }

void ScrollRect::SetNormalizedPosition(glm::vec2 p) {
    SetNormalizedAlong(p.x, 0);
    SetNormalizedAlong(p.y, 1);
}

// Works backwards from the content's wanted lower edge: view 0..100, content 400 long and value
// 0.5 put it at -150. The horizontal and vertical flags are not consulted here. Moves of 0.01 or
// less are skipped and leave the speed alone.
void ScrollRect::SetNormalizedAlong(float value, int axis) {
    RectTransform* c = content.get();
    if (!c) return;
    const Bounds v = ViewBounds();
    const Bounds b = ContentBounds();
    const float hidden = b.size()[axis] - v.size()[axis];
    const float contentMin = v.min[axis] - value * hidden;
    glm::vec3 local = c->transform().localPosition();
    const float next = local[axis] + contentMin - b.min[axis];
    if (std::fabs(local[axis] - next) > 0.01f) {
        local[axis] = next;
        c->transform().SetLocalPosition(local);
        velocity_[axis] = 0;
    }
}

void ScrollRect::SetContentPosition(glm::vec2 anchored) {
    RectTransform* c = content.get();
    if (!c) return;
    const glm::vec2 now = c->anchoredPosition();
    if (!horizontal) anchored.x = now.x;
    if (!vertical) anchored.y = now.y;
    if (anchored != now) c->SetAnchoredPosition(anchored);
}

// Ends a coast at once; content past its edge still springs back, as OnLateFrame also acts on the
// offset.
void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { velocity_ = {}; }

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    const RectTransform* view = View();
    if (!IsActiveAndEnabled() || !content || !view) return;
    const auto local = view->ScreenToLocal(e.position);
    if (!local) return;
    pointerStart_ = *local;
    contentStart_ = content->anchoredPosition();
    // Set only once both starting points are known; until then OnDrag ignores the pointer.
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    const RectTransform* view = View();
    if (!dragging_ || !IsActiveAndEnabled() || !content || !view) return;
    const auto local = view->ScreenToLocal(e.position);
    if (!local) return;
    // Measured from the drag's start rather than the last event, so travel lost at an edge is not
    // lost for good.
    glm::vec2 position = contentStart_ + (*local - pointerStart_);
    const glm::vec2 offset = Offset(position - content->anchoredPosition());
    // Back to the edge first; Elastic then gives up part of the pull again.
    position += offset;
    if (movementType == MovementType::Elastic) {
        const Bounds v = ViewBounds();
        for (int axis = 0; axis < 2; ++axis)
            if (offset[axis] != 0) position[axis] -= RubberDelta(offset[axis], v.size()[axis]);
    }
    SetContentPosition(position);
}

// velocity_ is kept, as the coast starts from it.
void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::OnDisabled() {
    dragging_ = false;
    velocity_ = {};
}

void ScrollRect::OnLateFrame() {
    RectTransform* c = content.get();
    if (!c) return;
    const float dt = engine().time().UnscaledDelta();
    glm::vec2 offset = Offset({0, 0});
    // Without elapsed time nothing moves and the speed's division by dt is skipped, but changes
    // are still reported.
    if (dt > 0.0f) {
        if (!dragging_ && (offset != glm::vec2(0.0f) || velocity_ != glm::vec2(0.0f))) {
            glm::vec2 position = c->anchoredPosition();
            for (int axis = 0; axis < 2; ++axis) {
                if (movementType == MovementType::Elastic && offset[axis] != 0) {
                    float speed = velocity_[axis];
                    position[axis] = SmoothDamp(position[axis], position[axis] + offset[axis], speed, elasticity, dt);
                    if (std::fabs(speed) < 1) speed = 0;
                    velocity_[axis] = speed;
                } else if (inertia) {
                    // Raising the rate to dt makes the slowing independent of the frame rate: at
                    // 0.135, a speed of 1000 is 135 after one second.
                    velocity_[axis] *= std::pow(decelerationRate, dt);
                    if (std::fabs(velocity_[axis]) < 1) velocity_[axis] = 0;
                    position[axis] += velocity_[axis] * dt;
                } else {
                    velocity_[axis] = 0;
                }
            }
            if (movementType == MovementType::Clamped) position += Offset(position - c->anchoredPosition());
            SetContentPosition(position);
        }
        if (dragging_ && inertia && hasPrevious_) {
            const glm::vec2 now = (c->anchoredPosition() - previousPosition_) / dt;
            // Blends toward the latest speed, by a sixth at 60 frames a second and fully from 0.1
            // s on, so one uneven frame does not decide the coast.
            velocity_ += (now - velocity_) * std::min(1.0f, dt * 10);
        }
    }
    const Bounds view = ViewBounds(), bounds = ContentBounds();
    const glm::vec2 position = c->anchoredPosition();
    const bool changed = position != previousPosition_ || view.min != previousView_.min || view.max != previousView_.max ||
                         bounds.min != previousContent_.min || bounds.max != previousContent_.max;
    // The first pass only stores values to compare with.
    if (changed && hasPrevious_) onValueChanged.Raise(normalizedPosition());
    previousPosition_ = position;
    previousView_ = view;
    previousContent_ = bounds;
    hasPrevious_ = true;
}

}  // namespace Quarrystone::Platform
