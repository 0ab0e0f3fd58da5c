/*
 * Shows a long list through a small set of reused row objects. Initialize clears the content,
 * stores the count and callbacks, makes the rows, sizes the content and calls DisplayNeededItems;
 * scrolling reaches the same method through OnScroll. The index methods work from the content's
 * position, the viewport's height and the row height, and `lastKnownFirstItemIndex` decides
 * whether rows are placed again.
 */
#include "ui/toolkit/smart_list_scroller.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Quarrystone::Drovn::Game {

using Platform::RectTransform;

void SmartListScroller::VisitRefs(Platform::RefVisitor& visit) {
    visit(scrollRect);
    visit(leaderboardEntryUIs);
}

RectTransform* SmartListScroller::Content() const {
    Platform::ScrollRect* s = scrollRect.get();
    return s ? s->content.get() : nullptr;
}

RectTransform* SmartListScroller::Viewport() const {
    Platform::ScrollRect* s = scrollRect.get();
    if (!s) return nullptr;
    if (RectTransform* v = s->viewport.get()) return v;
    // With no viewport set, the scroll rect's own rectangle serves as one.
    return s->object().Find<RectTransform>();
}

int32_t SmartListScroller::VisibleNumberItemsRequired() const {
    if (!hasItems_) return 0;
    const RectTransform* view = Viewport();
    const auto viewHeight = static_cast<int32_t>(std::lround(view ? view->rect().height : 0.0f));
    // A row height below one unit counts as one: the division needs a divisor.
    const auto rowHeight = std::max<int32_t>(1, static_cast<int32_t>(std::lround(itemHeight)));
    // A viewport 900 high with rows of 90 and 2 extra entries needs 10 + 4 = 14 rows, or `count_`
    // if that is smaller.
    return std::min(viewHeight / rowHeight + 2 * extraLeaderboardUIEntryCount, count_);
}

int32_t SmartListScroller::FirstShownItemIndex() const {
    if (!hasItems_) return 0;
    const RectTransform* content = Content();
    const float y = content ? content->anchoredPosition().y : 0.0f;
    const float rowHeight = itemHeight > 0 ? itemHeight : 1.0f;
    // Truncated toward zero; a content pulled below its top counts as row 0, one past the list's
    // end shows nothing (held within the integers).
    const float rows = std::clamp(std::trunc(y / rowHeight), 0.0f, 1e9f);
    // With rows of 90, 2 extra entries and a scroll position of 450, row 5 is at the top and the
    // result is 5 - 1 = 4.
    return std::max(0, static_cast<int32_t>(rows) - extraLeaderboardUIEntryCount / 2);
}

int32_t SmartListScroller::LastShownItemIndex() const {
    if (!hasItems_) return 0;
    const int32_t last = std::min(FirstShownItemIndex() + VisibleNumberItemsRequired() - 1, count_ - 1);
    return std::min(count_ - 1, last + extraLeaderboardUIEntryCount / 2);
}

void SmartListScroller::Initialize(int32_t count, Fill fill, Made made) {
    // Clearing also resets the last first index to -1. Without that, DisplayNeededItems would
    // return early when the first index is the same as before, and the new rows would stay
    // unfilled.
    ClearContents();
    count_ = std::max(0, count);
    // Must come before the rows are made: VisibleNumberItemsRequired gives 0 until this is set.
    hasItems_ = true;
    fill_ = std::move(fill);
    made_ = std::move(made);
    SetupLeaderboardEntryUIs();
    if (RectTransform* content = Content()) {
        // The position is saved and put back, so that the resize cannot shift the list.
        const glm::vec2 at = content->anchoredPosition();
        content->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, CalculateContentHeight());
        content->SetAnchoredPosition(at);
    }
    DisplayNeededItems();
}

void SmartListScroller::ClearContents() {
    lastKnownFirstItemIndex = -1;
    if (RectTransform* content = Content()) {
        Platform::Transform& parent = content->object().transform();
        // Goes from the last child down, so the indices still to come stay valid even if a
        // destroyed child leaves at once.
        for (size_t i = parent.ChildCount(); i-- > 0;) engine().Destroy(parent.Child(i).object());
    }
    leaderboardEntryUIs.clear();
}

void SmartListScroller::SetupLeaderboardEntryUIs() {
    const auto needed = static_cast<size_t>(VisibleNumberItemsRequired());
    while (leaderboardEntryUIs.size() > needed) leaderboardEntryUIs.pop_back();
    RectTransform* content = Content();
    if (!content || !rowTemplate) return;
    while (leaderboardEntryUIs.size() < needed) {
        Platform::GameObject& row = engine().Instantiate(rowTemplate, &content->object().transform());
        row.transform().SetLocalScale(glm::vec3(1.0f));
        row.transform().SetLocalPosition(glm::vec3(0.0f));
        leaderboardEntryUIs.emplace_back(row);
        if (made_) made_(row);
    }
}

void SmartListScroller::OnScroll(glm::vec2 /*position*/) { DisplayNeededItems(); }

void SmartListScroller::DisplayNeededItems() {
    const int32_t first = FirstShownItemIndex();
    if (first == lastKnownFirstItemIndex) return;
    lastKnownFirstItemIndex = first;
    const int32_t last = LastShownItemIndex();
    const RectTransform* view = Viewport();
    const float width = view ? view->rect().width : 0.0f;
    size_t next = 0;
    // The index range can be longer than the row list (items 4 to 18 for 14 rows), so the loop
    // also ends when the rows run out.
    for (int32_t i = first; i <= last && next < leaderboardEntryUIs.size(); ++i) {
        Platform::GameObject* row = leaderboardEntryUIs[next++].get();
        if (!row) continue;
        if (fill_) fill_(*row, i);
        // With rows of 90, item 0 is centred at -45 and item 3 at -315.
        row->transform().SetLocalPosition({0.0f, -itemHeight / 2 - itemHeight * static_cast<float>(i), 0.0f});
        RectTransform& rect = Platform::RectOf(*row);
        const glm::vec2 at = rect.anchoredPosition();
        rect.SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, itemHeight);
        rect.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, width);
        rect.SetAnchoredPosition(at);
    }
}

}  // namespace Quarrystone::Drovn::Game
