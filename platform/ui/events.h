#pragma once
// Pointer events and the handlers that receive them.
//
// A component receives an event by implementing its handler interface. Each pointer (the mouse,
// or each finger) goes through: press → pointer-down to the first object at or above the hit that
// handles it (or, when none does, the pressed object is the first that handles clicks), and the
// drag handler above the hit is told it may be dragged; moves of at least the drag threshold
// (10 px from the press) → drag-begin, then drag on every move; release → pointer-up to the pressed
// object wherever the release lands, then click when the release is over the pressed object and
// no drag began, then drag-end. When the drag goes to another object than the press, the pressed
// object gets its pointer-up as the drag begins (and no click). Every component of the target
// object that handles the event receives it, in component order, when active and enabled.
//
// Hover: when the topmost object under a pointer changes, pointer-exit goes to each object it
// left (from the one it was over upwards, up to but not including the nearest object over both),
// then pointer-enter to each object it now lies over, from the new hit upwards to that same
// object. Hits are looked at when the pointer moves, presses or releases; a lifted finger exits
// everything it was over. An object destroyed while hovered gets no exit.

#include <glm/vec2.hpp>

#include <vector>

#include "platform/engine/game_object.h"

namespace Quarrystone::Platform {

struct PointerEventData {
    int pointerId = -1;              // -1 the mouse, else the finger
    glm::vec2 position{0.0f};        // screen pixels
    glm::vec2 delta{0.0f};           // since the last frame
    glm::vec2 pressPosition{0.0f};
    double clickTime = 0;            // unscaled time of the last click
    int clickCount = 0;
    bool dragging = false;
    bool eligibleForClick = false;
    bool useDragThreshold = true;    // a potential-drag handler may clear it
    Ref<GameObject> pointerEnter;    // the object hit this frame
    Ref<GameObject> pointerPress;    // the object that took the press
    Ref<GameObject> rawPointerPress; // the object hit at the press
    Ref<GameObject> pointerDrag;     // the object that takes the drag
    std::vector<Ref<GameObject>> hovered;   // the objects the pointer is over: the hit, then upwards

    bool IsPointerMoving() const noexcept { return delta.x != 0.0f || delta.y != 0.0f; }
};

class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& e) = 0;
};
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};
// Selection: a press selects the selectable it lands on and deselects the one before.
class ISelectHandler {
public:
    virtual ~ISelectHandler() = default;
    virtual void OnSelect() = 0;
};
class IDeselectHandler {
public:
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect() = 0;
};

}  // namespace Quarrystone::Platform
