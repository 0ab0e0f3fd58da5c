#pragma once
// The recycling list of rows of one fixed height (a leaderboard of thousands of players): only a
// viewport's worth of row objects exists, plus `extraLeaderboardUIEntryCount` spares. As the
// content scrolls, the row objects are re-placed and refilled with the items they now show, and
// only when the first shown index changes: scrolling within one row's height touches nothing.
//
// The scroller works in a scroll view whose content hangs from the top of its viewport (anchors
// and pivot at its top edge); its anchored vertical position is how far it has scrolled. Rows are
// children of the content, row i centred at (0, −H/2 − H × i) from the content's pivot, as wide as
// the viewport. The screen says what an item is: `fill` fills a row object with item i, `made`
// sets up a row object when it is made (the screen it reports to, say).
//
//   Node("Board").ScrollArea(false, true).With<SmartListScroller>().Bind(&SmartListScroller::scrollRect)
//       .Configure<SmartListScroller>([](SmartListScroller& s) { s.rowTemplate = PrefabOf(Row()); s.itemHeight = 90; })
//       .On(&Platform::ScrollRect::onValueChanged, &SmartListScroller::OnScroll)
//       .Children(Node("Viewport").Stretch().Part(Role::Viewport).Mask().Children(
//           Node("Content").Anchors({0, 1}, {1, 1}).Pivot({0.5f, 1}).Size({0, 0}).Part(Role::Content)))
//   list.Initialize(rows.size(), [&rows](GameObject& row, int32_t i) { row.Find<Row>()->Show(rows[i]); });

#include <cstdint>
#include <functional>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/engine/engine.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"

namespace Quarrystone::Drovn::Game {

class SmartListScroller : public Platform::Component {
public:
    using Fill = std::function<void(Platform::GameObject& row, int32_t index)>;
    using Made = std::function<void(Platform::GameObject& row)>;

    // Set in the scene.
    Platform::Prefab rowTemplate;
    int32_t extraLeaderboardUIEntryCount = 0;   // e: spare rows, e div 2 of them above the first visible
    float itemHeight = 1;                       // H, the rows' height
    Platform::Ref<Platform::ScrollRect> scrollRect;

    // The row objects the list owns, in list order.
    std::vector<Platform::Ref<Platform::GameObject>> leaderboardEntryUIs;
    // The first index of the last placement; -1 when nothing is placed.
    int32_t lastKnownFirstItemIndex = -1;

    // Shows `count` items: every row object made anew (`made` on each), the content H × count high
    // at the scroll position it has, the shown items filled.
    void Initialize(int32_t count, Fill fill, Made made = {});
    // Destroys every child of the content and forgets the row objects; the items stay.
    void ClearContents();
    // The scroll view's change of position: re-places the rows when the first index changed.
    void OnScroll(glm::vec2 position);

    // Each 0 while no items are set.
    int32_t FirstShownItemIndex() const;
    int32_t LastShownItemIndex() const;
    int32_t VisibleNumberItemsRequired() const;
    int32_t ItemCount() const noexcept { return count_; }

    // The steps of Initialize.
    void SetupLeaderboardEntryUIs();
    float CalculateContentHeight() const { return itemHeight * static_cast<float>(count_); }
    void DisplayNeededItems();

protected:
    void VisitRefs(Platform::RefVisitor& visit) override;

private:
    Platform::RectTransform* Content() const;
    Platform::RectTransform* Viewport() const;

    bool hasItems_ = false;
    int32_t count_ = 0;
    Fill fill_;
    Made made_;
};

}  // namespace Quarrystone::Drovn::Game
