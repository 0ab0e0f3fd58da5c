#pragma once
// A virtual list in a scroll view, for the scroller's tests (headless and in the window):
//
//   ScrollView   the scroll rect (vertical only), `viewSize` at `viewAt` from its parent's centre
//     Viewport   stretched over it, its pivot at its top, clipping, taking pointer hits
//       Content  hanging from the viewport's top (anchors along the top edge, pivot at the top)
//
// The row templates make a LabelRow (a VirtualListEntry that counts its bindings and paints its
// image with its entry's colour) at their root, anchored along the content's top edge with the
// template's pivot. Entries are LabelEntry records with a number, a height and a template.

#include <memory>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "ui/toolkit/virtual_list_scroller.h"

namespace Quarrystone::Drovn::Game::Testing {

struct LabelEntry : VirtualEntryData {
    LabelEntry(int label_, float height, int32_t templateIndex = 0, bool on = true) : label(label_) {
        EntryHeight = height;
        UiPrefabIndex = templateIndex;
        enabled = on;
    }
    int label;
};

// A colour of its own for each label below 256: red and green carry the label in steps of 16.
inline Platform::Color LabelColour(int label) {
    const auto step = [](int v) { return (static_cast<float>(v % 16) * 16 + 8) / 255.0f; };
    return {step(label), step(label / 16), 200.0f / 255.0f, 1.0f};
}

class LabelRow : public VirtualListEntry {
public:
    int binds = 0;
    int label() const { return data ? static_cast<const LabelEntry&>(*data).label : -1; }
    void SetupItemData(std::shared_ptr<VirtualEntryData> record) override {
        ++binds;
        VirtualListEntry::SetupItemData(std::move(record));
        if (auto* image = object().Find<Platform::Image>()) image->color = LabelColour(label());
    }
};

inline Platform::Prefab LabelRowTemplate(glm::vec2 pivot = {0.5f, 1.0f}, const char* name = "Row") {
    return [pivot, name](Platform::GameObject& root) {
        root.SetName(name);
        Platform::RectTransform& r = Platform::RectOf(root);
        r.SetAnchors({0, 1}, {1, 1});
        r.SetPivot(pivot);
        r.SetSizeDelta({0, 10});
        root.Add<Platform::Image>();
        root.Add<LabelRow>();
    };
}

struct ListSettings {
    glm::vec2 viewSize{400, 300};
    glm::vec2 viewAt{0, 0};
    float spacing = 0;
    float topPadding = 0, bottomPadding = 0, leftPadding = 0, rightPadding = 0;
    int32_t buffer = 1;
    bool forceChildExpand = false;
    std::vector<Platform::Prefab> templates{LabelRowTemplate()};
    Platform::ScrollRect::MovementType movement = Platform::ScrollRect::MovementType::Clamped;
    bool inertia = false;
};

struct ListView {
    Platform::Ref<VirtualListScroller> scroller;
    Platform::Ref<Platform::ScrollRect> scrollRect;
    Platform::Ref<Platform::RectTransform> viewport;
    Platform::Ref<Platform::RectTransform> content;
};

inline ListView BuildList(Platform::Engine& engine, Platform::GameObject& parent, const ListSettings& s) {
    ListView v;
    engine.Instantiate(
        [&](Platform::GameObject& root) {
            root.SetName("ScrollView");
            Platform::RectTransform& rect = Platform::RectOf(root);
            rect.SetSizeDelta(s.viewSize);
            rect.SetAnchoredPosition(s.viewAt);
            Platform::GameObject& viewport = root.AddChild("Viewport");
            Platform::RectTransform& view = Platform::RectOf(viewport);
            view.Stretch();
            view.SetPivot({0, 1});
            viewport.Add<Platform::Image>().color = {0.1f, 0.1f, 0.1f, 1};
            viewport.Add<Platform::RectMask>();
            Platform::GameObject& content = viewport.AddChild("Content");
            Platform::RectTransform& c = Platform::RectOf(content);
            c.SetAnchors({0, 1}, {1, 1});
            c.SetPivot({0, 1});
            c.SetSizeDelta({0, 0});
            c.SetAnchoredPosition({0, 0});
            auto& scroll = root.Add<Platform::ScrollRect>();
            scroll.content = c;
            scroll.viewport = view;
            scroll.horizontal = false;
            scroll.movementType = s.movement;
            scroll.inertia = s.inertia;
            auto& list = root.Add<VirtualListScroller>();
            list.entryPrefabs = s.templates;
            list.scrollRect = scroll;
            list.entrySpacing = s.spacing;
            list.topPadding = s.topPadding;
            list.bottomPadding = s.bottomPadding;
            list.leftPadding = s.leftPadding;
            list.rightPadding = s.rightPadding;
            list.shownEntriesBuffer = s.buffer;
            list.forceChildExpand = s.forceChildExpand;
            v = {list, scroll, view, c};
        },
        &parent.transform());
    return v;
}

// Entries of the given heights, numbered from 0, on template 0.
inline std::shared_ptr<VirtualListScroller::EntryList> Entries(const std::vector<float>& heights) {
    auto list = std::make_shared<VirtualListScroller::EntryList>();
    for (size_t i = 0; i < heights.size(); ++i) list->push_back(std::make_shared<LabelEntry>(static_cast<int>(i), heights[i]));
    return list;
}

}  // namespace Quarrystone::Drovn::Game::Testing
