#pragma once
// The rectangle of an interface element, laid out in its parent's rectangle.
//
// Anchors are fractions of the parent's rectangle (0 to 1 on each axis); the pivot is a fraction
// of the element's own rectangle. The element's size is the parent's size × (anchorMax −
// anchorMin) + sizeDelta, and its pivot sits at anchoredPosition from the anchor reference point
// (the point between the anchors, taken at the pivot's fractions). The object's Transform holds the
// resulting local position, so plain transform moves and world conversions work as for any object;
// the anchored position is read back from it. When an element's size or pivot changes, its
// children keep their anchored positions (their local positions follow), as they do when anchors
// change. An element whose parent has no RectTransform lays out in a zero rectangle at the parent's
// origin: its size is its sizeDelta.
//
// A root canvas's rectangle is set by the interface each frame (the screen's size in canvas units,
// centred on the screen); under an overlay or camera canvas world units are screen pixels.

#include <glm/vec3.hpp>

#include <array>
#include <optional>

#include "platform/engine/game_object.h"
#include "platform/engine/structure_version.h"
#include "platform/ui/ui_types.h"

namespace Quarrystone::Platform {

class Canvas;

class RectTransform : public Component {
public:
    // No per-frame hook: the frame's walks pass it by.
    using FrameHooks = FrameHooksOf<RectTransform, FrameHook::None>;
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left, Right, Top, Bottom };

    glm::vec2 anchorMin() const noexcept { return anchorMin_; }
    glm::vec2 anchorMax() const noexcept { return anchorMax_; }
    glm::vec2 pivot() const noexcept { return pivot_; }
    glm::vec2 sizeDelta() const noexcept { return sizeDelta_; }
    glm::vec2 anchoredPosition() const;
    glm::vec2 offsetMin() const;   // lower-left corner from the lower-left anchor
    glm::vec2 offsetMax() const;   // upper-right corner from the upper-right anchor

    void SetAnchorMin(glm::vec2 v);
    void SetAnchorMax(glm::vec2 v);
    void SetAnchors(glm::vec2 min, glm::vec2 max);
    void SetPivot(glm::vec2 v);
    void SetSizeDelta(glm::vec2 v);
    void SetAnchoredPosition(glm::vec2 v);
    void SetOffsetMin(glm::vec2 v);
    void SetOffsetMax(glm::vec2 v);
    // The size along one axis, whatever the anchors (sizeDelta absorbs the difference).
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors the element to one parent edge, `inset` from it, with the given size along that axis.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);
    // Stretches over the whole parent: anchors (0, 0) to (1, 1), no offsets.
    void Stretch();

    // The rectangle in the element's own space (its pivot at the origin).
    Rect rect() const;
    glm::vec2 size() const { return rect().size(); }
    // The parent's rectangle as laid out for this element (zero without a parent RectTransform).
    Rect parentRect() const;
    RectTransform* parentRectTransform() const;

    // Corners in world space: lower left, upper left, upper right, lower right.
    std::array<glm::vec3, 4> WorldCorners() const;
    // The canvas this element is drawn on (the nearest one above or on it), or null.
    Canvas* canvas() const;
    // A screen point in this element's own space (where the ray through it meets the element's
    // plane); nothing when the element faces away or lies on no canvas.
    std::optional<glm::vec2> ScreenToLocal(glm::vec2 screen) const;
    // The screen point of a point of the element's own space.
    glm::vec2 LocalToScreen(glm::vec2 local) const;
    // Whether a screen point lies inside this element's rectangle.
    bool ContainsScreenPoint(glm::vec2 screen) const;

private:
    friend class UiSystem;
    glm::vec2 AnchorReference() const;
    template <class Change>
    void Reshape(Change&& change);

    // The parent's rectangle and the canvas it is drawn on, kept while the objects' structure
    // stands.
    struct Found {
        RectTransform* parent = nullptr;
        Canvas* canvas = nullptr;
    };
    const Found& Links() const;
    StructureCached<Found> found_;
    glm::vec2 anchorMin_{0.5f};
    glm::vec2 anchorMax_{0.5f};
    glm::vec2 pivot_{0.5f};
    glm::vec2 sizeDelta_{100.0f};
};

// The element's RectTransform, added when it has none.
RectTransform& RectOf(GameObject& object);

}  // namespace Quarrystone::Platform
