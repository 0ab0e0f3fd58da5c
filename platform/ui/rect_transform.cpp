/*
 * Computes an element's rectangle from its anchors, pivot and size delta, and converts points
 * between the screen and the element's own plane. No rectangle is stored: each is worked out from
 * the parent's on every call, up the chain of parents. What is stored is the transform's local
 * position, from which the anchored position is derived. Any change of anchors, pivot or size
 * therefore goes through Reshape, which rewrites the local positions at and below the element so
 * that their anchored positions stay the same.
 */
#include "platform/ui/rect_transform.h"

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/mat4x4.hpp>

#include <cmath>
#include <vector>

#include "platform/ui/canvas.h"

namespace Quarrystone::Platform {
namespace {

glm::vec2 Lerp(glm::vec2 a, glm::vec2 b, glm::vec2 t) { return a + (b - a) * t; }

// Walks through objects that have no rectangle as well, so rectangles further down are still
// collected.
void Descendants(GameObject& object, std::vector<RectTransform*>& out) {
    Transform& t = object.transform();
    for (size_t i = 0; i < t.ChildCount(); ++i) {
        GameObject& child = t.Child(i).object();
        if (auto* r = child.Find<RectTransform>()) out.push_back(r);
        Descendants(child, out);
    }
}

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

RectTransform& RectOf(GameObject& object) {
    if (auto* r = object.Find<RectTransform>()) return *r;
    return object.Add<RectTransform>();
}

const RectTransform::Found& RectTransform::Links() const {
    return found_.Get([this] {
        Found found;
        // Only the immediate parent object counts: a plain object in between cuts the element off
        // from rectangles higher up.
        if (GameObject* parent = object().parent()) found.parent = parent->Find<RectTransform>();
        // Starts at the object itself, so a canvas on it is found first; disabled canvases are
        // passed over for one further up.
        for (GameObject* o = &object(); o && !found.canvas; o = o->parent())
            if (auto* c = o->Find<Canvas>(); c && c->Enabled()) found.canvas = c;
        return found;
    });
}

RectTransform* RectTransform::parentRectTransform() const { return Links().parent; }

Rect RectTransform::parentRect() const {
    if (const RectTransform* p = parentRectTransform()) return p->rect();
    return {};
}

// In the element's own space, where the pivot is the origin. In a parent 400 wide, anchors 0 to 1
// with a size delta of -20 give a width of 380, and pivot 0.5 puts x at -190.
Rect RectTransform::rect() const {
    const Rect parent = parentRect();
    const glm::vec2 size = parent.size() * (anchorMax_ - anchorMin_) + sizeDelta_;
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

// The point in the parent's space where the anchored position is zero: the pivot's fraction of the
// way between the anchors. With a parent spanning -200 to 200, anchors 0.25 and 0.75 and pivot 0
// give -200 + 0.25 * 400 = -100.
glm::vec2 RectTransform::AnchorReference() const {
    const Rect parent = parentRect();
    return parent.min() + Lerp(anchorMin_, anchorMax_, pivot_) * parent.size();
}

glm::vec2 RectTransform::anchoredPosition() const {
    const glm::vec3 local = transform().localPosition();
    return glm::vec2(local.x, local.y) - AnchorReference();
}

void RectTransform::SetAnchoredPosition(glm::vec2 v) {
    const glm::vec2 local = AnchorReference() + v;
    const glm::vec3 old = transform().localPosition();
    transform().SetLocalPosition({local.x, local.y, old.z});
}

template <class Change>
void RectTransform::Reshape(Change&& change) {
    // Kept between calls (a change never reshapes again within), so that an element resized every
    // frame by a tween allocates nothing.
    thread_local std::vector<RectTransform*> below;
    thread_local std::vector<glm::vec2> kept;
    below.clear();
    kept.clear();
    Descendants(object(), below);
    for (RectTransform* r : below) kept.push_back(r->anchoredPosition());
    const glm::vec2 own = anchoredPosition();
    change();
    SetAnchoredPosition(own);
    for (size_t i = 0; i < below.size(); ++i) below[i]->SetAnchoredPosition(kept[i]);
}

void RectTransform::SetAnchorMin(glm::vec2 v) { SetAnchors(v, anchorMax_); }
void RectTransform::SetAnchorMax(glm::vec2 v) { SetAnchors(anchorMin_, v); }
void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
    // An equal value returns early and spares the walk over all descendants; the setters for pivot
    // and size delta do the same.
    if (min == anchorMin_ && max == anchorMax_) return;
    Reshape([&] {
        anchorMin_ = min;
        anchorMax_ = max;
    });
}
void RectTransform::SetPivot(glm::vec2 v) {
    if (v == pivot_) return;
    Reshape([&] { pivot_ = v; });
}
// The anchored position stays, so the element grows around its pivot: from 100 to 140 wide with
// pivot 0.25, it gains 10 on the left and 30 on the right.
void RectTransform::SetSizeDelta(glm::vec2 v) {
    if (v == sizeDelta_) return;
    Reshape([&] { sizeDelta_ = v; });
}

// Measured from the lower anchor to the lower left corner; offsetMax is measured from the upper
// anchor to the upper right corner.
glm::vec2 RectTransform::offsetMin() const { return anchoredPosition() - sizeDelta_ * pivot_; }
glm::vec2 RectTransform::offsetMax() const { return anchoredPosition() + sizeDelta_ * (glm::vec2(1.0f) - pivot_); }

// Moves the lower left corner and leaves offsetMax alone. With pivot 0.5, size delta 100 and
// position 0, setting -30 instead of -50 makes the size delta 80 and the position 10, so the upper
// offset is still 10 + 40 = 50.
void RectTransform::SetOffsetMin(glm::vec2 v) {
    const glm::vec2 offset = v - offsetMin();
    const glm::vec2 position = anchoredPosition();
    SetSizeDelta(sizeDelta_ - offset);
    SetAnchoredPosition(position + offset * (glm::vec2(1.0f) - pivot_));
}

void RectTransform::SetOffsetMax(glm::vec2 v) {
    const glm::vec2 offset = v - offsetMax();
    const glm::vec2 position = anchoredPosition();
    SetSizeDelta(sizeDelta_ + offset);
    // The position takes the pivot's share of the growth, which holds offsetMin where it was.
    SetAnchoredPosition(position + offset * pivot_);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int a = static_cast<int>(axis);
    glm::vec2 delta = sizeDelta_;
    // The formula of rect() solved for the size delta: for 250 in a parent 400 wide with anchors 0
    // and 0.5, it is 250 - 200 = 50. Between spread anchors the size still follows later changes
    // of the parent.
    delta[a] = size - parentRect().size()[a] * (anchorMax_[a] - anchorMin_[a]);
    SetSizeDelta(delta);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    const int axis = edge == Edge::Top || edge == Edge::Bottom ? 1 : 0;
    const bool end = edge == Edge::Top || edge == Edge::Right;
    const float anchor = end ? 1.0f : 0.0f;
    glm::vec2 min = anchorMin_, max = anchorMax_;
    // With both anchors on the same edge the parent's size drops out, so the size delta below is
    // the size itself.
    min[axis] = anchor;
    max[axis] = anchor;
    SetAnchors(min, max);
    glm::vec2 delta = sizeDelta_;
    delta[axis] = size;
    SetSizeDelta(delta);
    glm::vec2 position = anchoredPosition();
    // Places the pivot so that the near side lies `inset` inside the edge. From the top, inset 10,
    // size 40 and pivot 0.5 give -10 - 20 = -30, and the upper side is at -10.
    position[axis] = end ? -inset - size * (1.0f - pivot_[axis]) : inset + size * pivot_[axis];
    SetAnchoredPosition(position);
}

void RectTransform::Stretch() {
    SetAnchors({0, 0}, {1, 1});
    SetSizeDelta({0, 0});
    SetAnchoredPosition({0, 0});
}

std::array<glm::vec3, 4> RectTransform::WorldCorners() const {
    const Rect r = rect();
    const glm::mat4 m = transform().LocalToWorld();
    auto at = [&](float x, float y) { return glm::vec3(m * glm::vec4(x, y, 0.0f, 1.0f)); };
    // Lower left, upper left, upper right, lower right.
    return {at(r.x, r.y), at(r.x, r.y + r.height), at(r.x + r.width, r.y + r.height), at(r.x + r.width, r.y)};
}

Canvas* RectTransform::canvas() const { return Links().canvas; }

std::optional<glm::vec2> RectTransform::ScreenToLocal(glm::vec2 screen) const {
    const Canvas* c = canvas();
    if (!c) return std::nullopt;
    const Canvas& root = c->rootCanvas();
    // Unless the root canvas is in world space, screen coordinates serve as world x and y, and the
    // ray runs straight along z.
    glm::vec3 origin{screen.x, screen.y, -1.0f}, direction{0.0f, 0.0f, 1.0f};
    if (root.renderMode == RenderMode::WorldSpace) {
        const IUiCamera* camera = root.worldCamera();
        if (!camera) return std::nullopt;
        camera->ScreenPointToRay(screen, origin, direction);
    }
    const glm::mat4 m = transform().LocalToWorld();
    const glm::vec3 point(m * glm::vec4(0, 0, 0, 1));
    const glm::vec3 normal = glm::cross(glm::vec3(m[0]), glm::vec3(m[1]));
    const float facing = glm::dot(normal, direction);
    // Near zero when the ray runs along the element's plane or a zero scale leaves no normal; the
    // negated test also stops NaN.
    if (!(std::fabs(facing) > 1e-12f)) return std::nullopt;
    // The normal's length cancels out, so it need not be normalised. t may be negative: for a ray
    // starting at z -1, an element at z -5 is met at t = -4.
    const float t = glm::dot(point - origin, normal) / facing;
    const glm::vec3 hit = origin + direction * t;
    const glm::vec3 local(glm::inverse(m) * glm::vec4(hit, 1.0f));
    // A matrix that has no inverse, such as one with zero scale along z, can give infinities or
    // NaN here.
    if (!Finite(local)) return std::nullopt;
    return glm::vec2(local.x, local.y);
}

glm::vec2 RectTransform::LocalToScreen(glm::vec2 local) const {
    const glm::vec3 world(transform().LocalToWorld() * glm::vec4(local, 0.0f, 1.0f));
    const Canvas* c = canvas();
    // Without a canvas, world x and y are returned as they are, whereas ScreenToLocal gives no
    // point and ContainsScreenPoint is false.
    return c ? c->WorldToScreen(world) : glm::vec2(world.x, world.y);
}

bool RectTransform::ContainsScreenPoint(glm::vec2 screen) const {
    const auto local = ScreenToLocal(screen);
    return local && rect().Contains(*local);
}

}  // namespace Quarrystone::Platform
