#pragma once
// Horizontal and vertical layout groups and the layout elements that size their children.
//
// A group places its active children that do not ignore layout in a row (or column) inside its
// padding, `spacing` apart, aligned by childAlignment. Along the row each child gets its
// preferred size (between its minimum and preferred when the group is too small), plus a share of
// the surplus by its flexible size; with childControl off a child keeps its own size; with
// childForceExpand every child counts as flexible (at least 1). Across the row a child takes the
// inner size clamped between its minimum and (when flexible) the group's size or (else) its
// preferred size. A child's sizes come from its LayoutElement (an unset value is 0), or, when the
// child is itself a group, from what its own children ask. A group anchors each child to its
// top-left corner. Groups lay out after every frame's late hooks (nested groups inside out for the
// sizes, then outside in for the places), or at once through UiSystem::ForceRebuildLayout.

#include "platform/engine/game_object.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_types.h"

namespace Quarrystone::Platform {

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
};

class LayoutElement : public Component {
public:
    static constexpr float Unset = -1.0f;
    bool ignoreLayout = false;
    float minWidth = Unset, minHeight = Unset;
    float preferredWidth = Unset, preferredHeight = Unset;
    float flexibleWidth = Unset, flexibleHeight = Unset;
};

class HorizontalOrVerticalLayoutGroup : public Component {
public:
    Padding padding;
    float spacing = 0;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool childControlWidth = false, childControlHeight = false;
    bool childForceExpandWidth = true, childForceExpandHeight = true;

    // What this group asks of its parent along an axis (0 horizontal, 1 vertical), from the last
    // layout pass.
    float minSize(int axis) const noexcept { return totals_[axis].min; }
    float preferredSize(int axis) const noexcept { return totals_[axis].preferred; }
    float flexibleSize(int axis) const noexcept { return totals_[axis].flexible; }

    void CalculateAlong(int axis);
    void SetChildrenAlong(int axis);

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

private:
    struct Totals {
        float min = 0, preferred = 0, flexible = 0;
    };
    float StartOffset(int axis, float requiredSpaceWithoutPadding) const;
    float Alignment(int axis) const;

    bool vertical_;
    Totals totals_[2];
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

// Lays out every enabled group at and below `root` (active objects only).
void RunLayouts(GameObject& root);

}  // namespace Quarrystone::Platform
