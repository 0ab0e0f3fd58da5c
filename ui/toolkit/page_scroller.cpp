/*
 * Slides between two reusable pages, with shown_ naming the page on view and current_ the item in
 * it. A finished drag is turned into a direction and passed to Step, which fills the hidden page,
 * places it beside the shown one and tweens both. The two indices change only in the callback at
 * the end of the tween, and moving_ refuses further steps until then.
 */
#include "ui/toolkit/page_scroller.h"

#include <cmath>

#include "ui/toolkit/member_tween.h"

namespace Quarrystone::Drovn::Game {

void InfinitePageScroller::OnCreate() {
    lastMove_ = engine().time().UnscaledNow();
    for (int page = 0; page < 2; ++page) {
        Platform::GameObject& made = object().AddChild(page == 0 ? "Page0" : "Page1");
        Platform::RectTransform& rect = Platform::RectOf(made);
        // Stretched anchors with zero offsets make the page fill the scroller at whatever size it
        // has.
        rect.SetAnchors({0, 0}, {1, 1});
        rect.SetOffsetMin({0, 0});
        rect.SetOffsetMax({0, 0});
        if (pageTemplate) pageTemplate(made);
        made.SetActive(false);
        pages_[page] = made;
    }
}

float InfinitePageScroller::Width() const {
    const auto* rect = object().Find<Platform::RectTransform>();
    return rect ? rect->rect().width : 0.0f;
}

// Shifting both offsets by the same x moves the page without changing its width.
void InfinitePageScroller::Place(int32_t page, float x) {
    if (!pages_[page]) return;
    Platform::RectTransform& rect = Platform::RectOf(*pages_[page]);
    rect.SetOffsetMin({x, 0});
    rect.SetOffsetMax({x, 0});
}

// The pointer is kept without ownership and called again on later steps, so the adapter must
// outlive that use or be replaced with null first.
void InfinitePageScroller::SetAdapter(IPageAdapter* adapter) {
    adapter_ = adapter;
    NotifyDataSetChanged();
}

void InfinitePageScroller::NotifyDataSetChanged() {
    // A step cut short has not yet swapped shown_, so the page that was sliding out is still the
    // shown one: it goes back to 0 and the incoming one is hidden.
    step_.Kill();
    moving_ = false;
    lastMove_ = engine().time().UnscaledNow();
    const int32_t count = ItemCount();
    if (current_ >= count) current_ = 0;
    if (pages_[1 - shown_]) pages_[1 - shown_]->SetActive(false);
    Platform::GameObject* page = pages_[shown_].get();
    if (!page) return;
    page->SetActive(count > 0);
    Place(shown_, 0);
    // A positive count implies an adapter, because ItemCount is 0 without one.
    if (count > 0) adapter_->Populate(*page, current_);
}

int32_t PageDragDirection(const Platform::PointerEventData& e, const Platform::RectTransform& band, float fraction) {
    const glm::vec2 moved = e.position - e.pressPosition;
    // The width on the screen: the rectangle's corners are screen pixels on an overlay canvas.
    const auto corners = band.WorldCorners();
    const float width = std::abs(corners[2].x - corners[0].x);
    // With a width of 1000 and a fraction of 0.2, a move of (-250, 40) gives 1, while (-200, 0)
    // and (-250, 300) give 0: both limits must be exceeded.
    if (std::abs(moved.x) <= fraction * width || std::abs(moved.x) <= std::abs(moved.y)) return 0;
    return moved.x < 0 ? 1 : -1;
}

void InfinitePageScroller::OnEndDrag(Platform::PointerEventData& e) {
    if (const auto* rect = object().Find<Platform::RectTransform>()) Step(PageDragDirection(e, *rect, dragFraction));
}

void InfinitePageScroller::Step(int32_t direction) {
    const int32_t count = ItemCount();
    if (count < 2 || moving_ || direction == 0 || !pages_[0] || !pages_[1]) return;
    const int32_t sign = direction > 0 ? 1 : -1;
    // The remainder keeps the sign in C++, so count is added before the second one: from item 0 of
    // 5 a step left gives -1, then 4.
    const int32_t next = ((current_ + sign) % count + count) % count;
    const int32_t incoming = 1 - shown_;
    adapter_->Populate(*pages_[incoming], next);
    pages_[incoming]->SetActive(true);
    const float width = Width();
    Place(incoming, static_cast<float>(sign) * width);
    moving_ = true;
    Platform::Tweens& tweens = Platform::Tweens::Of(engine());
    const int32_t outgoing = shown_;
    // The tween may outlast the scroller, so its callbacks hold a reference they can test instead
    // of a bare `this`.
    Platform::Ref<InfinitePageScroller> self(*this);
    // One value from 0 to 1 moves both pages.
    step_ = tweens.NewSequence();
    step_.Append(TweenProgress(tweens, stepSeconds,
                               [self, outgoing, incoming, sign, width](float t) {
                                   if (!self) return;
                                   // The pages stay exactly one width apart: at width 1000,
                                   // direction 1 and t = 0.25 they stand at -250 and 750.
                                   self->Place(outgoing, -static_cast<float>(sign) * width * t);
                                   self->Place(incoming, static_cast<float>(sign) * width * (1 - t));
                               })
                     .SetEase(Platform::Ease::OutCubic));
    step_.AppendCallback([self, outgoing, incoming, next] {
        if (!self) return;
        if (self->pages_[outgoing]) self->pages_[outgoing]->SetActive(false);
        self->Place(incoming, 0);
        self->shown_ = incoming;
        self->current_ = next;
        self->moving_ = false;
        self->lastMove_ = self->engine().time().UnscaledNow();
    });
}

}  // namespace Quarrystone::Drovn::Game
