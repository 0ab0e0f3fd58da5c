#pragma once
// A scroll view: a content rectangle that the player drags inside a viewport.
//
// Dragging moves the content with the pointer along the enabled axes; on release it coasts with
// the drag's speed (inertia), slowing by decelerationRate per second. With Elastic movement the
// content may be pulled past its edges against a growing resistance and springs back in
// `elasticity` seconds; with Clamped it stops at its edges. Times are unscaled. The normalized
// position is 0 at the left (bottom) edge of the content and 1 at its right (top) edge. When the
// content moved in a frame — by a drag, its coast, a script or the normalized position —
// onValueChanged is raised with the normalized position in that frame's late hooks.

#include "platform/engine/event.h"
#include "platform/ui/events.h"
#include "platform/ui/rect_transform.h"

namespace Quarrystone::Platform {

class ScrollRect : public Component, public IInitializePotentialDragHandler, public IBeginDragHandler,
                   public IDragHandler, public IEndDragHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;   // none: the scroll view's own rectangle
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    Event<glm::vec2> onValueChanged;

    glm::vec2 velocity() const noexcept { return velocity_; }
    void SetVelocity(glm::vec2 v) noexcept { velocity_ = v; }
    void StopMovement() noexcept { velocity_ = {}; }
    bool IsDragging() const noexcept { return dragging_; }

    glm::vec2 normalizedPosition() const;
    float horizontalNormalizedPosition() const { return NormalizedAlong(0); }
    float verticalNormalizedPosition() const { return NormalizedAlong(1); }
    void SetNormalizedPosition(glm::vec2 p);
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedAlong(v, 0); }
    void SetVerticalNormalizedPosition(float v) { SetNormalizedAlong(v, 1); }

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;

protected:
    void OnLateFrame() override;
    void OnDisabled() override;
    void VisitRefs(RefVisitor& visit) override {
        visit(content);
        visit(viewport);
    }

private:
    struct Bounds {
        glm::vec2 min{0.0f}, max{0.0f};
        glm::vec2 size() const { return max - min; }
    };
    RectTransform* View() const;
    Bounds ViewBounds() const;
    Bounds ContentBounds() const;   // in the viewport's space, grown to the viewport where smaller
    glm::vec2 Offset(glm::vec2 delta) const;
    float NormalizedAlong(int axis) const;
    void SetNormalizedAlong(float value, int axis);
    void SetContentPosition(glm::vec2 anchored);

    glm::vec2 velocity_{0.0f};
    glm::vec2 pointerStart_{0.0f};
    glm::vec2 contentStart_{0.0f};
    glm::vec2 previousPosition_{0.0f};
    Bounds previousView_{}, previousContent_{};
    bool dragging_ = false;
    bool hasPrevious_ = false;
};

}  // namespace Quarrystone::Platform
