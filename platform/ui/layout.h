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
// child is itself a group, from what its own children ask, or, when it shows a text (Text,
// RichText), from the text's size as UiSystem::textMetrics measures it (its height at its
// width). A group anchors each child to its top-left corner.
//
// A grid places its children in cells of cellSize, spacing apart, filling rows (startAxis
// Horizontal) or columns from startCorner: as many per row as fit its width (Flexible), or a
// fixed count of columns or rows (constraintCount). The block of cells is aligned inside the
// padding by childAlignment. It asks its parent for the width of its columns (Flexible: at least
// one, preferably about the square root of the count) and the height of its rows.
//
// Groups lay out after every frame's late hooks (nested groups inside out for the
// sizes, then outside in for the places), or at once through UiSystem::ForceRebuildLayout. A
// frame's pass under a root is left out when everything it reads stands as the last pass left it
// and that pass changed nothing (so running it again would change nothing either).

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/structure_version.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_types.h"

namespace Quarrystone::Platform {

class Text;
class RichText;

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
};

class LayoutElement : public Component {
public:
    // No per-frame hook: the frame's walks pass it by.
    using FrameHooks = FrameHooksOf<LayoutElement, FrameHook::None>;
    static constexpr float Unset = -1.0f;
    bool ignoreLayout = false;
    float minWidth = Unset, minHeight = Unset;
    float preferredWidth = Unset, preferredHeight = Unset;
    float flexibleWidth = Unset, flexibleHeight = Unset;
};

// What a layout pass reads, in the order it was recorded, kept from one recording to the next:
// each value is compared with the one kept at its place and then kept (bit for bit, so that a
// value that compares the same gives the same sums). Nothing is allocated once the record has
// reached its size, as long as its texts change little.
class LayoutInputs {
public:
    void Begin() noexcept {
        at_ = textAt_ = 0;
        same_ = true;
    }
    void Bits(uint32_t v) {
        if (at_ < numbers_.size()) {
            same_ = same_ && numbers_[at_] == v;
            numbers_[at_] = v;
        } else {
            same_ = false;
            numbers_.push_back(v);
        }
        ++at_;
    }
    void Number(float v);
    void Pointer(const void* p);
    void Text(const std::string& text);
    // Whether every value recorded since Begin was the one kept at its place (and as many).
    bool End() {
        same_ = same_ && at_ == numbers_.size() && textAt_ == texts_.size();
        numbers_.resize(at_);
        texts_.resize(textAt_);
        return same_;
    }

private:
    std::vector<uint32_t> numbers_;
    std::vector<std::string> texts_;
    size_t at_ = 0, textAt_ = 0;
    bool same_ = true;
};

// What every layout group has: its padding, its alignment and what it asks of its parent.
class LayoutGroup : public Component {
public:
    Padding padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // What this group asks of its parent along an axis (0 horizontal, 1 vertical), from the last
    // layout pass.
    float minSize(int axis) const noexcept { return totals_[axis].min; }
    float preferredSize(int axis) const noexcept { return totals_[axis].preferred; }
    float flexibleSize(int axis) const noexcept { return totals_[axis].flexible; }

    // The sizes it asks along an axis (children's first), then its children's places along it.
    virtual void CalculateAlong(int axis) = 0;
    virtual void SetChildrenAlong(int axis) = 0;

    // A child it may lay out (active, with a rectangle) and what sizes it: its enabled element,
    // group and text, each the first of its kind on the child.
    struct LaidOut {
        RectTransform* rect = nullptr;
        const LayoutElement* element = nullptr;
        const LayoutGroup* group = nullptr;
        const Text* text = nullptr;
        RichText* richText = nullptr;
    };
    static LaidOut Resolve(RectTransform& rect);
    // Records what the group's pass reads: its own numbers, its rectangle and each child's
    // rectangle, element and text.
    void RecordInputs(LayoutInputs& inputs) const;
    static void RecordInputs(LayoutInputs& inputs, const LaidOut& child);

protected:
    // Its own numbers (those of its kind), as RecordInputs records them.
    virtual void RecordOwnInputs(LayoutInputs& inputs) const = 0;
    LayoutGroup() = default;
    struct Totals {
        float min = 0, preferred = 0, flexible = 0;
    };
    // Its own rectangle and its children's, kept while the objects' structure stands (a steady
    // frame looks up no component).
    struct Children {
        RectTransform* own = nullptr;
        std::vector<LaidOut> laidOut;
    };
    const Children& children() const;
    RectTransform* ownRect() const { return children().own; }
    // Calls `visit` with each child laid out now (not ignoring layout), in order.
    // (By place, and each child read before its visit: a visit that changes the structure
    // leaves the list it walks whole.)
    template <class Visit>
    void ForEachLaidOut(Visit&& visit) const {
        for (size_t i = 0; i < children().laidOut.size(); ++i) {
            const LaidOut child = children().laidOut[i];
            if (!child.element || !child.element->ignoreLayout) visit(child);
        }
    }
    int LaidOutCount() const;
    float StartOffset(int axis, float requiredSpaceWithoutPadding) const;
    float Alignment(int axis) const;

    Totals totals_[2];

private:
    StructureCached<Children> children_;
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childControlWidth = false, childControlHeight = false;
    bool childForceExpandWidth = true, childForceExpandHeight = true;

    void CalculateAlong(int axis) override;
    void SetChildrenAlong(int axis) override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}
    void RecordOwnInputs(LayoutInputs& inputs) const override;

private:
    bool vertical_;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    glm::vec2 cellSize{100.0f, 100.0f};
    glm::vec2 spacing{0.0f, 0.0f};
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;   // columns or rows, at least 1

    void CalculateAlong(int axis) override;
    void SetChildrenAlong(int axis) override;

protected:
    void RecordOwnInputs(LayoutInputs& inputs) const override;

private:
    // Columns and rows of cells for `count` children in the group's present rectangle.
    void CellCounts(int count, int& columns, int& rows) const;
};

// Sizes its own rectangle, along each axis it fits, to what its content asks: its layout group's
// totals, else its text's measured size (a LayoutElement on it overrides either). The group's own
// sizes are measured first, so a list grows with its rows; a fitted rectangle inside a group that
// controls its children's sizes is the group's to size.
class ContentSizeFitter : public Component {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;
};

// Lays out every enabled group and content-size fitter at and below `root` (active objects only).
void RunLayouts(GameObject& root);

}  // namespace Quarrystone::Platform
