/*
 * Sizes and places the children of layout groups, and fits objects to their content, for the tree
 * under one root. RunLayouts gathers the active groups and fitters, then handles the whole
 * horizontal axis before the vertical one, because the height of wrapped text and of some grids
 * depends on the width. On each axis sizes are measured from the children up (CalculateAlong) and
 * then handed from the parents down (SetChildrenAlong). LayoutInputs records what a pass reads, so
 * that a pass which would change nothing is skipped.
 */
#include "platform/ui/layout.h"


#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <vector>

#include "platform/engine/structure_version.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_system.h"

namespace Quarrystone::Platform {
namespace {

// What a child asks along one axis. SizesOf keeps preferred at or above min; flexible is a weight
// for sharing spare room, not a length.
struct Sizes {
    float min = 0, preferred = 0, flexible = 0;
};

// A disabled component counts as absent.
template <class T>
T* EnabledOn(GameObject& o) {
    auto* c = o.Find<T>();
    return c && c->Enabled() ? c : nullptr;
}

// What a text asks along an axis: its measured size (across the width it has, for the height).
float TextPreferred(const LayoutGroup::LaidOut& child, int axis, bool& found) {
    found = false;
    if (const Text* text = child.text) {
        found = true;
        ITextMetrics& metrics = UiSystem::Of(text->engine()).textMetrics();
        // The height is measured across the width the child has now, so the widths must be set
        // before this is asked for axis 1.
        const float wrap = axis == 1 ? child.rect->size().x : 0.0f;
        return MeasureText(metrics, text->font, text->fontSize, false, text->text(), wrap > 0 ? wrap : 0.0f)[axis];
    }
    if (RichText* rich = child.richText) {
        found = true;
        // Shared by all calls to reuse its memory, so this may run on one thread only.
        static std::vector<RichTextPiece> pieces;
        LayoutRichText(*rich, UiSystem::Of(rich->engine()).textMetrics(), 1.0f, pieces);
        float extent = 0;
        // The extent is the furthest edge of any piece: pieces at x 0 and 40 with widths 40 and 25
        // give 65.
        for (const RichTextPiece& p : pieces) extent = std::max(extent, axis == 0 ? p.x + p.width : p.y + p.height);
        return extent;
    }
    return 0.0f;
}

// Rounds up: 7 items in threes take 3 lines. A divisor of 0 or less returns a itself instead of
// dividing.
int CeilDiv(int a, int b) { return b <= 0 ? a : a / b + (a % b > 0 ? 1 : 0); }

// Reads the totals of a nested group, so that group's CalculateAlong must have run for this axis
// first.
Sizes SizesOf(const LayoutGroup::LaidOut& child, int axis, bool controlSize, bool forceExpand) {
    Sizes s;
    if (!controlSize) {
        // A size the group does not control is taken as it stands, with no room to shrink or grow.
        s.min = s.preferred = child.rect->sizeDelta()[axis];
    } else {
        float min = 0, preferred = 0, flexible = 0;
        // A group on the child speaks for it; its text is measured only when it has no group.
        if (const LayoutGroup* g = child.group) {
            min = g->minSize(axis);
            preferred = g->preferredSize(axis);
            flexible = g->flexibleSize(axis);
        } else {
            bool text = false;
            const float measured = TextPreferred(child, axis, text);
            if (text) preferred = measured;
        }
        if (const LayoutElement* e = child.element) {
            const float eMin = axis == 0 ? e->minWidth : e->minHeight;
            const float ePreferred = axis == 0 ? e->preferredWidth : e->preferredHeight;
            const float eFlexible = axis == 0 ? e->flexibleWidth : e->flexibleHeight;
            // A negative value in the element means unset and leaves the measured one. With a
            // measured width of 80 and a minWidth of 100, min becomes 100 and preferred is raised
            // to 100 below.
            if (eMin >= 0) min = eMin;
            if (ePreferred >= 0) preferred = ePreferred;
            if (eFlexible >= 0) flexible = eFlexible;
        }
        s.min = min;
        s.preferred = std::max(min, preferred);
        s.flexible = flexible;
    }
    // Applies to uncontrolled children too: they get a share of the room, though not a new size.
    if (forceExpand) s.flexible = std::max(s.flexible, 1.0f);
    return s;
}

// Places a child along one axis from the parent's top-left corner.
void Place(RectTransform& child, int axis, float position, float size) {
    glm::vec2 min = child.anchorMin(), max = child.anchorMax();
    // Both anchors go to the left or top edge on this axis, so that sizeDelta is the size itself;
    // the other axis keeps its anchors.
    min[axis] = max[axis] = axis == 0 ? 0.0f : 1.0f;
    child.SetAnchors(min, max);
    glm::vec2 delta = child.sizeDelta();
    delta[axis] = size;
    child.SetSizeDelta(delta);
    glm::vec2 anchored = child.anchoredPosition();
    // Positions count down from the top while y points up, hence the minus. With position 10, size
    // 40 and pivot 0.5 the result is 30 on x and -30 on y.
    anchored[axis] = axis == 0 ? position + size * child.pivot()[axis] : -position - size * (1.0f - child.pivot()[axis]);
    child.SetAnchoredPosition(anchored);
}

// A fitter and what its object asks.
struct Fitted {
    // Null when the object has a group but no enabled fitter; Fit then does nothing.
    ContentSizeFitter* fitter = nullptr;
    LayoutGroup::LaidOut content;
};

// Groups, with the fitter on each (or none), and, apart, the fitters on objects without a group
// (a fitted group is fitted as its sizes are measured).
void Collect(GameObject& o, std::vector<LayoutGroup*>& out, std::vector<Fitted>& groupFitters, std::vector<Fitted>& fitters) {
    // An inactive object drops its whole subtree.
    if (!o.ActiveInHierarchy()) return;
    auto* group = EnabledOn<LayoutGroup>(o);
    auto* fitter = EnabledOn<ContentSizeFitter>(o);
    // What a group or a fitter lays out of its own object, resolved only where there is one (a
    // walk after the structure moved passes every object of the tree).
    if (group || fitter) {
        auto* rect = o.Find<RectTransform>();
        const Fitted fitted{fitter, rect ? LayoutGroup::Resolve(*rect) : LayoutGroup::LaidOut{}};
        if (group) {
            // The group is added before its children are walked, so parents stand ahead of their
            // descendants. RunLayouts relies on this order in both directions.
            out.push_back(group);
            // Every group gets an entry, an empty one if it has no rectangle, so that the same
            // index fits both lists.
            groupFitters.push_back(fitted.content.rect ? fitted : Fitted{});
        } else {
            fitters.push_back(fitted);
        }
    }
    Transform& t = o.transform();
    for (size_t i = 0; i < t.ChildCount(); ++i) Collect(t.Child(i).object(), out, groupFitters, fitters);
}

void Fit(const Fitted& fitted, int axis) {
    if (!fitted.fitter || !fitted.content.rect) return;
    const ContentSizeFitter& fitter = *fitted.fitter;
    const ContentSizeFitter::FitMode mode = axis == 0 ? fitter.horizontalFit : fitter.verticalFit;
    if (mode == ContentSizeFitter::FitMode::Unconstrained) return;
    // Asks as if the size were controlled, which gives the content's own wish and not the current
    // size. For a group, CalculateAlong must have run on this axis just before.
    const Sizes s = SizesOf(fitted.content, axis, true, false);
    fitted.content.rect->SetSizeWithCurrentAnchors(static_cast<RectTransform::Axis>(axis),
                                                   mode == ContentSizeFitter::FitMode::MinSize ? s.min : s.preferred);
}

void RecordRect(LayoutInputs& inputs, const Rect& r) {
    inputs.Number(r.x);
    inputs.Number(r.y);
    inputs.Number(r.width);
    inputs.Number(r.height);
}

void RecordVector(LayoutInputs& inputs, glm::vec2 v) {
    inputs.Number(v.x);
    inputs.Number(v.y);
}

// What sizing `fitted`'s content reads: its fit, the content, and the parent's rectangle its size
// is set in.
void RecordInputs(LayoutInputs& inputs, const Fitted& fitted) {
    if (!fitted.fitter || !fitted.content.rect) {
        // Zero marks no fitter; the 1 added below keeps a real one apart from it.
        inputs.Bits(0);
        return;
    }
    // Both modes share one word: a horizontal mode of value 2 and a vertical one of value 1 give 1
    // + 8 + 16 = 25.
    inputs.Bits(1 + static_cast<uint32_t>(fitted.fitter->horizontalFit) * 4 + static_cast<uint32_t>(fitted.fitter->verticalFit) * 16);
    LayoutGroup::RecordInputs(inputs, fitted.content);
    RecordRect(inputs, fitted.content.rect->parentRect());
}

}  // namespace

// Recorded by bit pattern, so 0.0 and -0.0 count as different.
void LayoutInputs::Number(float v) { Bits(std::bit_cast<uint32_t>(v)); }

void LayoutInputs::Pointer(const void* p) {
    const auto bits = reinterpret_cast<uintptr_t>(p);
    Bits(static_cast<uint32_t>(bits));
    // Widened to 64 bits before the shift, since shifting a 32-bit value by 32 is undefined.
    Bits(static_cast<uint32_t>(static_cast<uint64_t>(bits) >> 32));
}

// Compares with the text recorded in the same slot last time and overwrites it only if it differs,
// so unchanged texts are not copied again. Texts must therefore be recorded in the same order each
// time.
void LayoutInputs::Text(const std::string& text) {
    if (textAt_ < texts_.size()) {
        if (texts_[textAt_] != text) {
            same_ = false;
            texts_[textAt_] = text;
        }
    } else {
        same_ = false;
        texts_.push_back(text);
    }
    ++textAt_;
}

// Must cover what SizesOf and Place read of a child: a value read there but not recorded here
// could change without a new pass. A nested group is not recorded here, as it is in the list of
// groups and records itself.
void LayoutGroup::RecordInputs(LayoutInputs& inputs, const LaidOut& child) {
    const RectTransform& rect = *child.rect;
    RecordVector(inputs, rect.anchorMin());
    RecordVector(inputs, rect.anchorMax());
    RecordVector(inputs, rect.pivot());
    RecordVector(inputs, rect.sizeDelta());
    const glm::vec3 at = rect.transform().localPosition();
    inputs.Number(at.x);
    inputs.Number(at.y);
    if (const LayoutElement* e = child.element) {
        inputs.Bits(e->ignoreLayout ? 2 : 1);
        for (const float v : {e->minWidth, e->minHeight, e->preferredWidth, e->preferredHeight, e->flexibleWidth, e->flexibleHeight})
            inputs.Number(v);
    }
    if (const Text* text = child.text) {
        // The metrics object is recorded too, so that swapping it counts as a change even when the
        // text stays the same.
        inputs.Pointer(&UiSystem::Of(text->engine()).textMetrics());
        inputs.Text(text->font);
        inputs.Bits(static_cast<uint32_t>(text->fontSize));
        inputs.Text(text->text());
    }
    if (const RichText* rich = child.richText) {
        inputs.Pointer(&UiSystem::Of(rich->engine()).textMetrics());
        inputs.Text(rich->font);
        inputs.Number(rich->fontSize);
        inputs.Bits(static_cast<uint32_t>(rich->alignment) * 2 + (rich->richText ? 1 : 0));
        inputs.Text(rich->text());
    }
}

void LayoutGroup::RecordInputs(LayoutInputs& inputs) const {
    inputs.Number(padding.left);
    inputs.Number(padding.right);
    inputs.Number(padding.top);
    inputs.Number(padding.bottom);
    inputs.Bits(static_cast<uint32_t>(childAlignment));
    RecordOwnInputs(inputs);
    const Children& c = children();
    // StartOffset and SetChildrenAlong work from the group's own size, so a resize alone must
    // bring a new pass.
    if (c.own) RecordRect(inputs, c.own->rect());
    for (const LaidOut& child : c.laidOut) RecordInputs(inputs, child);
}

// A setting added to this group that affects its layout must be recorded here as well. Each switch
// has its own bit: controlled width with expanded height gives 1 + 8 = 9.
void HorizontalOrVerticalLayoutGroup::RecordOwnInputs(LayoutInputs& inputs) const {
    inputs.Number(spacing);
    inputs.Bits((childControlWidth ? 1 : 0) | (childControlHeight ? 2 : 0) | (childForceExpandWidth ? 4 : 0) |
                (childForceExpandHeight ? 8 : 0));
}

void GridLayoutGroup::RecordOwnInputs(LayoutInputs& inputs) const {
    inputs.Bits(static_cast<uint32_t>(startCorner) * 16 + static_cast<uint32_t>(startAxis) * 4 + static_cast<uint32_t>(constraint));
    RecordVector(inputs, cellSize);
    RecordVector(inputs, spacing);
    inputs.Bits(static_cast<uint32_t>(constraintCount));
}

// Disabled components are stored as null, so the code that uses the result need not ask again
// whether they are enabled.
LayoutGroup::LaidOut LayoutGroup::Resolve(RectTransform& rect) {
    GameObject& o = rect.object();
    return {&rect, EnabledOn<LayoutElement>(o), EnabledOn<LayoutGroup>(o), EnabledOn<Text>(o), EnabledOn<RichText>(o)};
}

const LayoutGroup::Children& LayoutGroup::children() const {
    return children_.Refill([this](Children& c) {
        c.own = object().Find<RectTransform>();
        // The list is refilled in place, so the old entries must go first. Children keep their
        // order in the transform, which is the order they are laid out in.
        c.laidOut.clear();
        Transform& t = object().transform();
        for (size_t i = 0; i < t.ChildCount(); ++i) {
            GameObject& child = t.Child(i).object();
            if (!child.ActiveInHierarchy()) continue;
            if (auto* rect = child.Find<RectTransform>()) c.laidOut.push_back(Resolve(*rect));
        }
    });
}

// Counts through the same visitor that places the children, so a grid's index i stays below this
// count.
int LayoutGroup::LaidOutCount() const {
    int n = 0;
    ForEachLaidOut([&](const LaidOut&) { ++n; });
    return n;
}

// Reads the alignment as a cell of a 3 by 3 table and returns 0, 0.5 or 1 from the left or top.
// Value 5 gives 1 across and 0.5 down.
float LayoutGroup::Alignment(int axis) const {
    const int a = static_cast<int>(childAlignment);
    return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

// Where content of the given size starts, from the left or top edge. In a width of 200 with
// padding 10 and 10, centred content of 100 leaves 80 over and starts at 10 + 40 = 50. Content
// that is too large makes the surplus negative, so when centred it sticks out at both ends.
float LayoutGroup::StartOffset(int axis, float requiredWithoutPadding) const {
    const float combined = axis == 0 ? padding.left + padding.right : padding.top + padding.bottom;
    const RectTransform* rect = ownRect();
    const float available = rect ? rect->size()[axis] : 0.0f;
    const float surplus = available - (requiredWithoutPadding + combined);
    return (axis == 0 ? padding.left : padding.top) + surplus * Alignment(axis);
}

void HorizontalOrVerticalLayoutGroup::CalculateAlong(int axis) {
    const float combined = axis == 0 ? padding.left + padding.right : padding.top + padding.bottom;
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    // True when this axis runs across the line of children: x for a vertical group, y for a
    // horizontal one. Across, the largest child decides; along, the children add up.
    const bool across = vertical_ != (axis == 1);
    Totals t{combined, combined, 0};
    bool any = false;
    ForEachLaidOut([&](const LaidOut& child) {
        any = true;
        const Sizes s = SizesOf(child, axis, control, expand);
        if (across) {
            t.min = std::max(s.min + combined, t.min);
            t.preferred = std::max(s.preferred + combined, t.preferred);
            t.flexible = std::max(s.flexible, t.flexible);
        } else {
            t.min += s.min + spacing;
            t.preferred += s.preferred + spacing;
            t.flexible += s.flexible;
        }
    });
    // The loop adds a gap after each child, the last one too, so one is taken back. With padding 5
    // and 5, spacing 10 and children of 30 and 50 this gives 10 + 40 + 60 - 10 = 100. Without
    // children there is no gap to take back.
    if (!across && any) {
        t.min -= spacing;
        t.preferred -= spacing;
    }
    t.preferred = std::max(t.min, t.preferred);
    totals_[axis] = t;
}

// Along the line this uses the totals of CalculateAlong, which must have run for the same axis.
void HorizontalOrVerticalLayoutGroup::SetChildrenAlong(int axis) {
    const RectTransform* rect = ownRect();
    if (!rect) return;
    const float size = rect->size()[axis];
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    const float alignment = Alignment(axis);
    const bool across = vertical_ != (axis == 1);
    const float combined = axis == 0 ? padding.left + padding.right : padding.top + padding.bottom;
    if (across) {
        const float inner = size - combined;
        ForEachLaidOut([&](const LaidOut& child) {
            const Sizes s = SizesOf(child, axis, control, expand);
            const float high = s.flexible > 0 ? size : s.preferred;
            // With 180 inside the padding, a child of min 50 and preferred 120 gets 120, or the
            // full 180 if it is flexible. The minimum is tested first, so it wins in a group that
            // is too small and the child sticks out.
            const float required = inner < s.min ? s.min : inner > high ? high : inner;
            const float start = StartOffset(axis, required);
            if (control) {
                Place(*child.rect, axis, start, required);
            } else {
                const float own = child.rect->sizeDelta()[axis];
                // The child keeps its size and is aligned within the room it would have had.
                Place(*child.rect, axis, start + (required - own) * alignment, own);
            }
        });
        return;
    }
    const Totals& t = totals_[axis];
    float position = axis == 0 ? padding.left : padding.top;
    float perFlexible = 0;
    const float surplus = size - t.preferred;
    if (surplus > 0) {
        // The totals include the padding and StartOffset adds it again, so it is taken off here.
        // Without flexible children the spare room moves the whole line; with them it is shared by
        // weight: 100 over for weights 1 and 3 adds 25 and 75.
        if (t.flexible == 0) position = StartOffset(axis, t.preferred - combined);
        else perFlexible = surplus / t.flexible;
    }
    float lerp = 0;
    // Between the two totals, children shrink in step: size 80 with min 60 and preferred 100 gives
    // 0.5, so each is halfway. Below the minimum the factor stays 0 and the line runs past the
    // end. The test avoids a division by zero.
    if (t.min != t.preferred) lerp = std::clamp((size - t.min) / (t.preferred - t.min), 0.0f, 1.0f);
    ForEachLaidOut([&](const LaidOut& child) {
        const Sizes s = SizesOf(child, axis, control, expand);
        float childSize = s.min + (s.preferred - s.min) * lerp;
        childSize += s.flexible * perFlexible;
        if (control) {
            Place(*child.rect, axis, position, childSize);
        } else {
            const float own = child.rect->sizeDelta()[axis];
            Place(*child.rect, axis, position + (childSize - own) * alignment, own);
        }
        // Moves on by the room given, not by the child's own size, so uncontrolled children keep
        // their shares as well.
        position += childSize + spacing;
    });
}

// ---- grid ----

void GridLayoutGroup::CalculateAlong(int axis) {
    const int n = LaidOutCount();
    const int count = std::max(constraintCount, 1);
    if (axis == 0) {
        int minColumns = 1, preferredColumns = 1;
        if (constraint == Constraint::FixedColumnCount) {
            minColumns = preferredColumns = count;
        } else if (constraint == Constraint::FixedRowCount) {
            minColumns = preferredColumns = CeilDiv(n, count);
        } else {
            // Prefers a grid near a square: 10 children ask for 4 columns. The minimum stays at
            // one column, so the grid can be narrowed.
            preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
        }
        const float combined = padding.left + padding.right;
        const auto width = [&](int columns) {
            // One gap fewer than columns: 3 cells of 50 with spacing 10 take 180 - 10 = 170.
            return combined + (cellSize.x + spacing.x) * static_cast<float>(columns) - spacing.x;
        };
        totals_[0] = {width(minColumns), std::max(width(minColumns), width(preferredColumns)), 0};
        return;
    }
    int rows = 1;
    if (constraint == Constraint::FixedColumnCount) {
        rows = CeilDiv(n, count);
    } else if (constraint == Constraint::FixedRowCount) {
        rows = count;
    } else {
        // The row count follows from the width the grid has now, which the pass for axis 0 has
        // settled.
        const RectTransform* rect = ownRect();
        const float width = rect ? rect->size().x : 0.0f;
        const float step = cellSize.x + spacing.x;
        // The last column needs no gap after it, so one spacing is added back: a width of 170 with
        // cells of 50 and spacing 10 gives 180 / 60 = 3 columns, not 2. The small extra keeps
        // rounding from losing a column that just fits. A step of 0 or less would divide badly, so
        // all children share one row.
        const int columns = step <= 0 ? std::max(n, 1)
                                      : std::max(1, static_cast<int>(std::floor((width - padding.left - padding.right + spacing.x + 0.001f) / step)));
        rows = CeilDiv(n, columns);
    }
    const float height = padding.top + padding.bottom + (cellSize.y + spacing.y) * static_cast<float>(rows) - spacing.y;
    totals_[1] = {height, height, 0};
}

void GridLayoutGroup::CellCounts(int n, int& columns, int& rows) const {
    const int count = std::max(constraintCount, 1);
    const RectTransform* rect = ownRect();
    const glm::vec2 size = rect ? rect->size() : glm::vec2(0.0f);
    const auto fit = [&](int axis) {
        const float step = cellSize[axis] + spacing[axis];
        const float inner = axis == 0 ? size.x - padding.left - padding.right : size.y - padding.top - padding.bottom;
        // Cells that take no room have no limit; the caller clamps the count to the children there
        // are.
        if (step <= 0) return INT_MAX;
        const float cells = std::floor((inner + spacing[axis] + 0.001f) / step);
        // Tested before the cast, because converting a float beyond the range of int is undefined.
        return cells >= static_cast<float>(INT_MAX) ? INT_MAX : std::max(1, static_cast<int>(cells));
    };
    if (constraint == Constraint::FixedColumnCount) {
        columns = count;
        rows = n > columns ? CeilDiv(n, columns) : 1;
    } else if (constraint == Constraint::FixedRowCount) {
        rows = count;
        columns = n > rows ? CeilDiv(n, rows) : 1;
    } else {
        columns = fit(0);
        rows = fit(1);
    }
}

void GridLayoutGroup::SetChildrenAlong(int axis) {
    const int n = LaidOutCount();
    if (n == 0) return;
    int columns = 1, rows = 1;
    CellCounts(n, columns, rows);
    // Children per line in the fill direction. With 3 columns filled row by row, child 5 gets x =
    // 5 % 3 = 2 and y = 5 / 3 = 1.
    const int perMain = std::max(1, startAxis == Axis::Horizontal ? columns : rows);
    int actualColumns, actualRows;
    if (startAxis == Axis::Horizontal) {
        // Only the cells in use count for alignment: 2 children where 5 columns fit are aligned as
        // a block 2 wide.
        actualColumns = std::clamp(columns, 1, n);
        actualRows = std::clamp(rows, 1, CeilDiv(n, perMain));
    } else {
        actualRows = std::clamp(rows, 1, n);
        actualColumns = std::clamp(columns, 1, CeilDiv(n, perMain));
    }
    const glm::vec2 required{static_cast<float>(actualColumns) * cellSize.x + static_cast<float>(actualColumns - 1) * spacing.x,
                             static_cast<float>(actualRows) * cellSize.y + static_cast<float>(actualRows - 1) * spacing.y};
    const glm::vec2 start{StartOffset(0, required.x), StartOffset(1, required.y)};
    const int corner = static_cast<int>(startCorner);
    // Odd corner values start at the right, values 2 and 3 at the bottom. The index is then
    // mirrored within the used cells: x 2 of 3 columns becomes 0.
    const bool fromRight = corner % 2 == 1, fromBottom = corner / 2 == 1;
    int i = 0;
    ForEachLaidOut([&](const LaidOut& child) {
        int x = startAxis == Axis::Horizontal ? i % perMain : i / perMain;
        int y = startAxis == Axis::Horizontal ? i / perMain : i % perMain;
        ++i;
        if (fromRight) x = actualColumns - 1 - x;
        if (fromBottom) y = actualRows - 1 - y;
        // The widths go first; the places wait for the heights, which the rows need.
        if (axis == 0) {
            glm::vec2 delta = child.rect->sizeDelta();
            delta.x = cellSize.x;
            child.rect->SetSizeDelta(delta);
            return;
        }
        // The pass for axis 1 places both axes, so the x set here is the final one.
        Place(*child.rect, 0, start.x + (cellSize.x + spacing.x) * static_cast<float>(x), cellSize.x);
        Place(*child.rect, 1, start.y + (cellSize.y + spacing.y) * static_cast<float>(y), cellSize.y);
    });
}

void RunLayouts(GameObject& root) {
    // The groups and fitters found under a root are kept with the engine's structure version they
    // were found at (main thread only): while no object or component came, went or was switched,
    // the walk is not made again, and a steady frame allocates nothing. A layout run from inside
    // one (a group's change hook) walks into lists of its own.
    struct Walk {
        const GameObject* root = nullptr;
        uint64_t version = 0;
        std::vector<LayoutGroup*> groups;
        std::vector<Fitted> groupFitters;   // one a group
        std::vector<Fitted> fitters;
        // What the last pass left, and whether that pass changed nothing it reads.
        LayoutInputs inputs;
        bool steady = false;
    };
    // The slots are reused in turn: a 17th root takes over the one filled first, and the root that
    // lost its slot is walked again at its next run.
    static constexpr size_t KeptWalks = 16;
    static std::vector<Walk> kept(KeptWalks);
    static size_t nextKept = 0;
    static bool running = false;
    std::vector<LayoutGroup*> own;
    std::vector<Fitted> ownGroupFitters, ownFitters;
    const uint64_t version = StructureVersion();
    Walk* walk = nullptr;
    // An inner run leaves walk null. It must not touch the kept lists, since the outer run may be
    // looping over them, and it never skips its pass.
    if (!running) {
        for (Walk& w : kept)
            if (w.root == &root) walk = &w;
        if (!walk) {
            walk = &kept[nextKept];
            nextKept = (nextKept + 1) % KeptWalks;
            walk->root = &root;
            walk->version = 0;   // none: counts start at 1
        }
    }
    std::vector<LayoutGroup*>& groups = walk ? walk->groups : own;
    std::vector<Fitted>& groupFitters = walk ? walk->groupFitters : ownGroupFitters;
    std::vector<Fitted>& fitters = walk ? walk->fitters : ownFitters;
    const bool outer = !running;
    running = true;
    // Resets the flag on every way out, early returns and exceptions included. Only the outermost
    // run does so, or a nested one would open the kept lists while they are in use.
    struct End {
        bool outer;
        ~End() {
            if (outer) running = false;
        }
    } end{outer};
    if (!walk || walk->version != version) {
        groups.clear();
        groupFitters.clear();
        fitters.clear();
        Collect(root, groups, groupFitters, fitters);
        if (walk) {
            walk->version = version;
            // The recorded inputs belong to the old lists, so they cannot vouch for the new ones.
            walk->steady = false;
        }
    }
    if (groups.empty() && fitters.empty()) return;
    // The pass is a function of what it reads: when that stands as the last pass left it, and that
    // pass left it as it found it, this one would change nothing.
    const auto record = [&](LayoutInputs& inputs) {
        inputs.Begin();
        for (size_t i = 0; i < groups.size(); ++i) {
            groups[i]->RecordInputs(inputs);
            RecordInputs(inputs, groupFitters[i]);
        }
        for (const Fitted& f : fitters) RecordInputs(inputs, f);
        return inputs.End();
    };
    // The recording must come first in this test: it also stores the state before the pass, which
    // the last line compares with. After a change, one pass moves things, the next finds nothing
    // to move and sets steady, and the one after that is skipped here.
    if (walk && record(walk->inputs) && walk->steady) return;
    for (int axis = 0; axis < 2; ++axis) {
        // Fitters without a group go first, so that the groups measure children already fitted.
        for (const Fitted& f : fitters) Fit(f, axis);
        // Backwards, so that nested groups have their totals before their parents ask for them.
        // Each group is fitted right after it is measured, as the fit reads those totals.
        for (size_t i = groups.size(); i-- > 0;) {
            groups[i]->CalculateAlong(axis);
            Fit(groupFitters[i], axis);
        }
        // Forwards, so that a nested group has its size from its parent before it divides that
        // size among its own children.
        for (LayoutGroup* g : groups) g->SetChildrenAlong(axis);
    }
    // If the structure moved during the pass, the lists may be out of date, so the pass is not
    // marked steady and the next run collects again.
    if (walk) walk->steady = StructureVersion() == version && record(walk->inputs);
}

}  // namespace Quarrystone::Platform
