#pragma once
// An endless row of pages shown one at a time: an adapter says how many items there are and fills
// a page with an item; the scroller steps one page to either side, wrapping past the ends, sliding
// the shown page out and the next one in over `stepSeconds`. It keeps whether it is moving and
// the unscaled time of its last move (its creation and every change of the items count as moves).
//
// Two pages are made from `pageTemplate` as children of the scroller's rectangle, one shown and
// one waiting beside it; a step fills the waiting one, so stepping makes nothing new.
//
// A player turns it by hand too: a drag that ends more than `dragFraction` of the scroller's width
// to one side, and more sideways than up or down, steps one page the way the finger went (to the
// left brings the next page in from the right). A drag takes no click from a page under it.

#include <cstdint>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/tween/tween.h"
#include "platform/ui/events.h"
#include "platform/ui/rect_transform.h"

namespace Quarrystone::Drovn::Game {

class IPageAdapter {
public:
    virtual ~IPageAdapter() = default;
    virtual int32_t ItemCount() const = 0;
    // Fills a page (a copy of the scroller's template) with the item at `index`.
    virtual void Populate(Platform::GameObject& page, int32_t index) = 0;
};

// The page a drag turns to, by the rule above: 1 (the next) for a drag that ended more than
// `fraction` of `band`'s width on the screen to the left, -1 to the right, 0 for any other drag.
// Other page rows that take drags turn by it too.
int32_t PageDragDirection(const Platform::PointerEventData& e, const Platform::RectTransform& band, float fraction);

class InfinitePageScroller final : public Platform::Component,
                                   public Platform::IBeginDragHandler,
                                   public Platform::IDragHandler,
                                   public Platform::IEndDragHandler {
public:
    // The adapter lives outside the scroller; none shows nothing.
    void SetAdapter(IPageAdapter* adapter);
    // The items changed: the shown page is refilled (the first item when the shown one is gone).
    void NotifyDataSetChanged();
    // One page to the right (+1) or the left (-1), wrapping; nothing with fewer than two items or
    // while a step runs.
    void Step(int32_t direction);

    int32_t ItemCount() const { return adapter_ ? adapter_->ItemCount() : 0; }
    int32_t CurrentIndex() const noexcept { return current_; }
    bool IsMoving() const noexcept { return moving_; }
    double LastMoveTime() const noexcept { return lastMove_; }
    Platform::GameObject* ShownPage() const { return pages_[shown_].get(); }

    Platform::Prefab pageTemplate;
    float stepSeconds = 0.4f;
    float dragFraction = 0.2f;

    void OnBeginDrag(Platform::PointerEventData&) override {}
    void OnDrag(Platform::PointerEventData&) override {}
    void OnEndDrag(Platform::PointerEventData& e) override;

protected:
    void OnCreate() override;

private:
    void Place(int32_t page, float x);
    float Width() const;

    IPageAdapter* adapter_ = nullptr;
    Platform::Ref<Platform::GameObject> pages_[2];
    int32_t shown_ = 0;
    int32_t current_ = 0;
    bool moving_ = false;
    double lastMove_ = 0;
    Platform::Sequence step_;
};

}  // namespace Quarrystone::Drovn::Game
