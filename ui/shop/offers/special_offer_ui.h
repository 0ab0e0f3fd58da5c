#pragma once
// The special offers: a panel shows the current offer of one offer track (its picture from the
// image cache's "offers" folder, a purchase button priced in gems or gold or marked free, an
// optional link button, a countdown) and claims it; a carousel holds a fixed row of panels as
// pages, opens and closes the row with its animations, shows a blip per visible panel, turns the
// page by a drag or by itself after the store rules' rest time and closes when it finds itself in
// a bad state.
// The shop holds two carousels and the main menu the launch carousel (track "launch").
//
// - SpecialOfferUI: one panel; the offer source of its claims.
// - SpecialOfferCarousel: the carousel (SpecialOfferCarouselUI of presentation/shop.h).
// - OfferValues: what a panel derives from an offer record (pure, for the tables of tests).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/routine.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas.h"
#include "platform/ui/events.h"
#include "platform/ui/graphic.h"
#include "platform/ui/layout.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/widgets.h"
#include "presentation/shop.h"
#include "rules/json/date_time.h"
#include "rules/store_state.h"
#include "ui/toolkit/timeline.h"

namespace Quarrystone::Platform {
class Localization;
class Logger;
}  // namespace Quarrystone::Platform

namespace Quarrystone::Drovn::Game {

class SpecialOfferCarousel;

// ----- derived values -----
namespace OfferValues {

// The earlier of DropAfter and End, each only when present; the last representable instant when
// neither is.
DateTime DropTime(const SharedDataDefinitions::CurrentOffer& offer);
// The countdown's end by TimerMode: Off none, End End, Maximum DropAfter, Minimum KeepUntil. A
// mode outside the four reads as Off, with an error on `log` (when given).
std::optional<DateTime> TimerEnd(const SharedDataDefinitions::CurrentOffer& offer, Platform::Logger* log);
// Free: the localized "Free"; Gem and Coin: the price as a plain integer; anything else none.
std::string PurchaseButtonText(const SharedDataDefinitions::CurrentOffer& offer, const Platform::Localization& texts);
// A link with a "." leaves the application; any other non-empty link is a menu location.
inline bool IsOutsideLink(std::string_view link) { return link.find('.') != std::string_view::npos; }

}  // namespace OfferValues

class SpecialOfferUI final : public Platform::Component, public IOfferSource {
public:
    // ----- set in the template -----
    std::string trackId;
    Platform::Ref<SpecialOfferCarousel> carousel;
    Platform::Ref<Platform::GameObject> specialOfferEndsContainer, specialOfferButton, specialOfferLinkButton;
    Platform::Ref<Platform::RichText> specialOfferEndsLabel, specialOfferButtonLabel, specialOfferLinkButtonLabel;
    Platform::Ref<Platform::LayoutElement> specialOfferImageLayout;
    Platform::Ref<Platform::RawImage> specialOfferImage;   // "Whitefill" (the placeholder) until a picture loads
    Platform::Ref<Platform::RectTransform> specialOfferImageShine;
    Platform::Ref<Platform::GameObject> specialOfferGoldIcon, specialOfferGemIcon;

    // ----- what the carousel tweens (Init derives them) -----
    Platform::Ref<Platform::RectTransform> soImageRect, soTimerRect, soButtonRect, soLinkButtonRect;
    Platform::Ref<Platform::CanvasGroup> soTimerCanvas, soImageCanvas, soImageShineCanvas, soButtonCanvas, soLinkButtonCanvas;

    std::string buttonLink;
    std::optional<std::string> LastOffer;
    bool ImageLoadPending = false;
    // The countdown's end of the panel's set-up (none: no countdown).
    std::optional<DateTime> timerEnd;

    // The name every placeholder picture holds.
    static constexpr std::string_view kPlaceholderTexture = "Whitefill";

    void Init();
    void UpdateSpecialOffer();
    void UIUpdate();
    bool ImageLoadFailed();
    void OnShopRefresh();
    void DisableIfNotShowable();
    void EnableSpecialOffer(std::string imageUrl, std::string buttonText, std::string linkButtonText, std::string link,
                            std::optional<DateTime> offerEnds, SharedDataDefinitions::OfferPurchaseType purchaseType, int32_t cost);
    void OnSpecialOfferButtonPress();
    void OnLinkPress();
    // The track's current offer with a non-empty id, or none.
    const SharedDataDefinitions::CurrentOffer* CurrentOffer();
    // The picture is missing: no picture, or the placeholder.
    bool PictureMissing() const;

    // ----- IOfferSource -----
    void SetPendingPurchase(bool pending) override;
    void SetRewardAnimating(bool animating) override;
    void FinishSpecialOfferRewardAnimation() override;

private:
    Platform::Routine SetUp(std::string imageUrl, std::string buttonText, std::string linkButtonText, std::string link,
                            std::optional<DateTime> offerEnds, SharedDataDefinitions::OfferPurchaseType purchaseType, int32_t cost);
    void SendClaim(bool spendGems);
    void WriteCountdown(DateTime end);
    void Hide();
    Platform::Ref<Platform::Component> routineOwner_;   // the main menu, or the panel itself
    Platform::RoutineId setUp_{};
};

// A player turns the row by hand too: a sideways drag turns it as the page scroller's drags turn
// theirs (the turn is a move, so the rest before the next turn by itself starts again). A drag
// more up or down than sideways goes on to the scroll area the carousel sits in.
class SpecialOfferCarousel final : public SpecialOfferCarouselUI,
                                   public Platform::IBeginDragHandler,
                                   public Platform::IDragHandler,
                                   public Platform::IEndDragHandler {
public:
    // ----- set in the template -----
    Platform::Ref<Platform::CanvasGroup> specialOfferBannerCanvas;
    std::vector<Platform::Ref<SpecialOfferUI>> specialOfferContainers;   // page order
    Platform::Ref<Platform::GameObject> blipContainer;
    std::vector<Platform::Ref<Platform::GameObject>> blips;   // each with its current-page mark as first child
    bool lockMainMenuScroll = false;
    Platform::Ref<Platform::RectTransform> soContainerRect;
    Platform::Ref<Platform::LayoutElement> soContainerLayout;
    // The looping row: the active panels laid side by side on it, `pageWidth` apart.
    Platform::Ref<Platform::RectTransform> content;
    float pageWidth = 1000;
    float turnSeconds = 0.4f;
    float moveDelay = 5;
    float dragFraction = 0.2f;

    bool specialOfferPurchasePending = false, specialOfferRewardAnimating = false, specialOfferUpdatePending = false,
         specialOfferHiding = false;
    bool badScrollLastFrame = false;
    int32_t currentPage = 0;
    double lastMove = 0;   // unscaled seconds of the last page move (or lay-out)
    // The steps of the last open and close, for tests.
    std::vector<Toolkit::TimelineStep> openSteps, closeSteps;

    // ----- SpecialOfferCarouselUI -----
    void ShowSpecialOffer() override;
    void UpdateSpecialOffers() override;
    void OnShopRefresh() override;
    void UIUpdate() override;

    void HideSpecialOffer();
    void DisableSpecialOffer();
    void UpdateScrollSize();
    bool SpecialOfferImageNotLoaded();
    bool SpecialOfferEndingSoon();
    void CheckForBadState();
    void FinishSpecialOfferRewardAnimation(SpecialOfferUI* rewardSource);
    // Whether the track of the first panel has been opened once this run; marking adds it once.
    bool ShownOnce();
    void MarkShownOnce();
    bool IsLaunch() const;
    SpecialOfferUI* currentDisplayedOffer() const;

    // ----- the looping row -----
    // Lays the active panels out as pages and keeps the current page in range.
    void Init();
    int32_t PageCount() const;
    // The current page taken modulo the count (0 without pages).
    int32_t ShownPage() const;
    void ScrollToNextPage(int32_t pages);
    bool IsMoving() const { return turn_.IsActive(); }

    void OnBeginDrag(Platform::PointerEventData& e) override;
    void OnDrag(Platform::PointerEventData& e) override;
    void OnEndDrag(Platform::PointerEventData& e) override;

protected:
    void OnCreate() override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    void LockMenu(bool locked);
    bool Busy() const;
    Platform::Sequence open_, close_;
    Platform::Tween turn_;
    Platform::Ref<Platform::ScrollRect> passedOn_;   // the outer scroll area of an upright drag
};

}  // namespace Quarrystone::Drovn::Game
