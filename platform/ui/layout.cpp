#include "platform/ui/layout.h"

#include <algorithm>
#include <vector>

namespace Quarrystone::Platform {
namespace {

struct Sizes {
    float min = 0, preferred = 0, flexible = 0;
};

HorizontalOrVerticalLayoutGroup* GroupOf(GameObject& o) {
    auto* g = o.Find<HorizontalOrVerticalLayoutGroup>();
    return g && g->Enabled() ? g : nullptr;
}

const LayoutElement* ElementOf(GameObject& o) {
    const auto* e = o.Find<LayoutElement>();
    return e && e->Enabled() ? e : nullptr;
}

// The children a group lays out.
std::vector<RectTransform*> LaidOut(GameObject& group) {
    std::vector<RectTransform*> out;
    Transform& t = group.transform();
    for (size_t i = 0; i < t.ChildCount(); ++i) {
        GameObject& child = t.Child(i).object();
        if (!child.ActiveInHierarchy()) continue;
        auto* rect = child.Find<RectTransform>();
        if (!rect) continue;
        if (const LayoutElement* e = ElementOf(child); e && e->ignoreLayout) continue;
        out.push_back(rect);
    }
    return out;
}

Sizes SizesOf(RectTransform& child, int axis, bool controlSize, bool forceExpand) {
    Sizes s;
    if (!controlSize) {
        s.min = s.preferred = child.sizeDelta()[axis];
    } else {
        GameObject& o = child.object();
        float min = 0, preferred = 0, flexible = 0;
        if (const auto* g = GroupOf(o)) {
            min = g->minSize(axis);
            preferred = g->preferredSize(axis);
            flexible = g->flexibleSize(axis);
        }
        if (const LayoutElement* e = ElementOf(o)) {
            const float eMin = axis == 0 ? e->minWidth : e->minHeight;
            const float ePreferred = axis == 0 ? e->preferredWidth : e->preferredHeight;
            const float eFlexible = axis == 0 ? e->flexibleWidth : e->flexibleHeight;
            if (eMin >= 0) min = eMin;
            if (ePreferred >= 0) preferred = ePreferred;
            if (eFlexible >= 0) flexible = eFlexible;
        }
        s.min = min;
        s.preferred = std::max(min, preferred);
        s.flexible = flexible;
    }
    if (forceExpand) s.flexible = std::max(s.flexible, 1.0f);
    return s;
}

// Places a child along one axis from the parent's top-left corner.
void Place(RectTransform& child, int axis, float position, float size) {
    glm::vec2 min = child.anchorMin(), max = child.anchorMax();
    min[axis] = max[axis] = axis == 0 ? 0.0f : 1.0f;
    child.SetAnchors(min, max);
    glm::vec2 delta = child.sizeDelta();
    delta[axis] = size;
    child.SetSizeDelta(delta);
    glm::vec2 anchored = child.anchoredPosition();
    anchored[axis] = axis == 0 ? position + size * child.pivot()[axis] : -position - size * (1.0f - child.pivot()[axis]);
    child.SetAnchoredPosition(anchored);
}

void Collect(GameObject& o, std::vector<HorizontalOrVerticalLayoutGroup*>& out) {
    if (!o.ActiveInHierarchy()) return;
    if (auto* g = GroupOf(o)) out.push_back(g);
    Transform& t = o.transform();
    for (size_t i = 0; i < t.ChildCount(); ++i) Collect(t.Child(i).object(), out);
}

}  // namespace

float HorizontalOrVerticalLayoutGroup::Alignment(int axis) const {
    const int a = static_cast<int>(childAlignment);
    return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

float HorizontalOrVerticalLayoutGroup::StartOffset(int axis, float requiredWithoutPadding) const {
    const float combined = axis == 0 ? padding.left + padding.right : padding.top + padding.bottom;
    const auto* rect = object().Find<RectTransform>();
    const float available = rect ? rect->size()[axis] : 0.0f;
    const float surplus = available - (requiredWithoutPadding + combined);
    return (axis == 0 ? padding.left : padding.top) + surplus * Alignment(axis);
}

void HorizontalOrVerticalLayoutGroup::CalculateAlong(int axis) {
    const float combined = axis == 0 ? padding.left + padding.right : padding.top + padding.bottom;
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    const bool across = vertical_ != (axis == 1);
    Totals t{combined, combined, 0};
    const auto children = LaidOut(object());
    for (RectTransform* child : children) {
        const Sizes s = SizesOf(*child, axis, control, expand);
        if (across) {
            t.min = std::max(s.min + combined, t.min);
            t.preferred = std::max(s.preferred + combined, t.preferred);
            t.flexible = std::max(s.flexible, t.flexible);
        } else {
            t.min += s.min + spacing;
            t.preferred += s.preferred + spacing;
            t.flexible += s.flexible;
        }
    }
    if (!across && !children.empty()) {
        t.min -= spacing;
        t.preferred -= spacing;
    }
    t.preferred = std::max(t.min, t.preferred);
    totals_[axis] = t;
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlong(int axis) {
    const auto* rect = object().Find<RectTransform>();
    if (!rect) return;
    const float size = rect->size()[axis];
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    const float alignment = Alignment(axis);
    const bool across = vertical_ != (axis == 1);
    const float combined = axis == 0 ? padding.left + padding.right : padding.top + padding.bottom;
    const auto children = LaidOut(object());
    if (across) {
        const float inner = size - combined;
        for (RectTransform* child : children) {
            const Sizes s = SizesOf(*child, axis, control, expand);
            const float high = s.flexible > 0 ? size : s.preferred;
            const float required = inner < s.min ? s.min : inner > high ? high : inner;
            const float start = StartOffset(axis, required);
            if (control) {
                Place(*child, axis, start, required);
            } else {
                const float own = child->sizeDelta()[axis];
                Place(*child, axis, start + (required - own) * alignment, own);
            }
        }
        return;
    }
    const Totals& t = totals_[axis];
    float position = axis == 0 ? padding.left : padding.top;
    float perFlexible = 0;
    const float surplus = size - t.preferred;
    if (surplus > 0) {
        if (t.flexible == 0) position = StartOffset(axis, t.preferred - combined);
        else perFlexible = surplus / t.flexible;
    }
    float lerp = 0;
    if (t.min != t.preferred) lerp = std::clamp((size - t.min) / (t.preferred - t.min), 0.0f, 1.0f);
    for (RectTransform* child : children) {
        const Sizes s = SizesOf(*child, axis, control, expand);
        float childSize = s.min + (s.preferred - s.min) * lerp;
        childSize += s.flexible * perFlexible;
        if (control) {
            Place(*child, axis, position, childSize);
        } else {
            const float own = child->sizeDelta()[axis];
            Place(*child, axis, position + (childSize - own) * alignment, own);
        }
        position += childSize + spacing;
    }
}

void RunLayouts(GameObject& root) {
    std::vector<HorizontalOrVerticalLayoutGroup*> groups;
    Collect(root, groups);
    if (groups.empty()) return;
    for (int axis = 0; axis < 2; ++axis) {
        for (size_t i = groups.size(); i-- > 0;) groups[i]->CalculateAlong(axis);
        for (HorizontalOrVerticalLayoutGroup* g : groups) g->SetChildrenAlong(axis);
    }
}

}  // namespace Quarrystone::Platform
