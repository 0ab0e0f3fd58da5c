/*
 * Runs a looping row of offer panels: it packs the active ones side by side, turns them by timer
 * or drag, and plays the timelines that open and close their container. A panel calls
 * ShowSpecialOffer once its picture is in, while UIUpdate turns pages and closes the carousel when
 * a picture is missing or nothing is in view. The flags read by Busy are shared with the panels
 * and hold turning back during a purchase, reward or animation. The close callback clears
 * specialOfferHiding before it starts a waiting opening or update, because both are put off while
 * that flag is set.
 */
#include <algorithm>
#include <cmath>
#include <utility>

#include "app/game_master.h"
#include "app/player_model_coordinator.h"
#include "presentation/main_menu.h"
#include "presentation/tutorial.h"
#include "rules/client_time.h"
#include "ui/shop/offers/special_offer_ui.h"
#include "ui/toolkit/member_tween.h"
#include "ui/toolkit/page_scroller.h"
#include "ui/toolkit/timeline.h"

namespace Quarrystone::Drovn::Game {

namespace SDD = SharedDataDefinitions;
using Platform::Ease;

namespace {

// The open and close animations: when each part starts and how long it takes.
constexpr struct {
    // Times are in seconds from the start of the timeline. The buttons finish last when opening:
    // they start at 0.4 and grow for 0.4, so they end at 0.8, after the shine at 0.65.
    float containerGrow = 0.5f;
    float bannerAt = 0.15f, bannerFade = 0.25f;
    float timerAt = 0.3f, timerFade = 0.2f, timerScale = 0.3f;
    float imageAt = 0.3f, imageFade = 0.3f, imageScale = 0.3f;
    float buttonsAt = 0.4f, buttonsFade = 0.2f, buttonsScale = 0.4f;
    float shineAt = 0.6f, shineFade = 0.05f;
    float startScale = 0.5f;
    float closeFade = 0.2f, closeShine = 0.1f, closeHeight = 0.4f, closedHeight = 1;
    // The comparison is strict on both sides, so with pages 1000 wide the neighbour at exactly
    // 1000 does not count as in view.
    float viewReach = 1000;   // a panel nearer the view than this is in view
    // The same id is passed when locking and when releasing, so the release matches this
    // carousel's own lock.
    int32_t menuLockId = -120;
} kCarousel;

GameMaster* CarouselMaster(Platform::Engine& engine) { return GameMaster::instance(engine); }

// Null until the master, its coordinator and the menu all exist, so callers must test the result.
MainMenuUI* CarouselMenu(Platform::Engine& engine) {
    GameMaster* master = CarouselMaster(engine);
    return master && master->pmc ? master->pmc->mainMenu.get() : nullptr;
}

bool CarouselTutorialActive(Platform::Engine& engine) { return TutorialUI::shared(engine).activeTutorial != SDD::Tutorial::None; }

}  // namespace

void SpecialOfferCarousel::OnCreate() {
    // Without a bound container the carousel's own object is the one that gets switched on and
    // off.
    if (!specialOfferContainer) specialOfferContainer = object();
    for (const auto& panel : specialOfferContainers)
        if (SpecialOfferUI* p = panel.get()) {
            // The back reference must be set here, because a panel's UpdateSpecialOffer and
            // UIUpdate return at once when they have no carousel.
            p->carousel = *this;
            p->Init();
        }
    // Starts the turn wait from now, so that the first page gets its full time.
    lastMove = engine().time().UnscaledNow();
    // The shown-once list lasts for the run: a menu made again knows its carousel was opened.
    shownOnce = ShownOnce();
}

void SpecialOfferCarousel::OnEnabled() { LockMenu(true); }
void SpecialOfferCarousel::OnDisabled() { LockMenu(false); }

// Does nothing unless lockMainMenuScroll is set. Enabling and disabling call it in pairs, so the
// lock lasts as long as the component is enabled.
void SpecialOfferCarousel::LockMenu(bool locked) {
    if (!lockMainMenuScroll) return;
    if (MainMenuUI* menu = CarouselMenu(engine())) menu->SetScrollLock(locked, kCarousel.menuLockId);
}

// The first panel in the list, whether or not it is active. Its trackId decides IsLaunch and is
// the key in the shown-once list, and its parts are the ones animated on opening and closing.
SpecialOfferUI* SpecialOfferCarousel::currentDisplayedOffer() const {
    return specialOfferContainers.empty() ? nullptr : specialOfferContainers.front().get();
}

bool SpecialOfferCarousel::IsLaunch() const {
    const SpecialOfferUI* first = currentDisplayedOffer();
    return first && first->trackId == "launch";
}

// Reads the list shared through the engine, not the shownOnce field, so another carousel with the
// same first track counts as well. False when there is no first panel.
bool SpecialOfferCarousel::ShownOnce() {
    const SpecialOfferUI* first = currentDisplayedOffer();
    if (!first) return false;
    const std::vector<std::string>& ids = shared(engine()).shownOnceIds;
    return std::find(ids.begin(), ids.end(), first->trackId) != ids.end();
}

void SpecialOfferCarousel::MarkShownOnce() {
    const SpecialOfferUI* first = currentDisplayedOffer();
    if (!first) return;
    std::vector<std::string>& ids = shared(engine()).shownOnceIds;
    // The search keeps a track from being added twice when the carousel opens again.
    if (std::find(ids.begin(), ids.end(), first->trackId) == ids.end()) ids.push_back(first->trackId);
    shownOnce = true;
}

// While one of these flags is set, drags and the timer do not turn the row and CheckForBadState
// does not judge it. Being open (specialOfferShowing) is not among them, since an open, idle
// carousel is the one that turns.
bool SpecialOfferCarousel::Busy() const {
    return specialOfferPurchasePending || specialOfferRewardAnimating || specialOfferHiding || specialOfferUpdatePending ||
           showSpecialOfferPending || specialOfferAnimating;
}

// ----- the looping row -----

void SpecialOfferCarousel::Init() {
    // Counts active panels only, so hidden ones leave no hole: with panels 0 and 2 active and a
    // width of 1000, they land at x 0 and 1000.
    int32_t index = 0;
    for (const auto& panel : specialOfferContainers) {
        SpecialOfferUI* p = panel.get();
        if (!p || !p->object().ActiveSelf()) continue;
        if (auto* rect = p->object().Find<Platform::RectTransform>()) rect->SetAnchoredPosition({index * pageWidth, 0});
        ++index;
    }
    // A running turn has to stop before the row is placed, or its tween would go on overwriting
    // the position set below.
    turn_.Kill();
    // The row moves left by the shown page's offset: page 1 with a width of 1000 puts it at -1000,
    // which brings the panel at 1000 to 0.
    if (Platform::RectTransform* row = content.get()) row->SetAnchoredPosition({-ShownPage() * pageWidth, 0});
    lastMove = engine().time().UnscaledNow();
}

int32_t SpecialOfferCarousel::PageCount() const {
    // Tests the panel's own active flag, not the hierarchy, so pages are counted even while the
    // container is closed.
    int32_t count = 0;
    for (const auto& panel : specialOfferContainers)
        if (panel && panel->object().ActiveSelf()) ++count;
    return count;
}

int32_t SpecialOfferCarousel::ShownPage() const {
    const int32_t count = PageCount();
    if (count == 0) return 0;
    // currentPage is never wrapped where it is stored, so it can run past either end. The
    // remainder keeps its sign in C++: with 3 pages, 4 gives 1, and -1 gives -1, which the next
    // line lifts to 2.
    const int32_t page = currentPage % count;
    return page < 0 ? page + count : page;
}

// Moves by a signed number of pages and slides the row to the wrapped result. From the last of 3
// pages, one step forward slides the row from -2000 back to 0.
void SpecialOfferCarousel::ScrollToNextPage(int32_t pages) {
    if (PageCount() == 0) return;
    currentPage += pages;
    // Set here and again when the slide ends, so the wait for the next automatic turn counts from
    // the moment the page came to rest.
    lastMove = engine().time().UnscaledNow();
    Platform::RectTransform* row = content.get();
    if (!row) return;
    turn_.Kill();
    // The tween can outlast the carousel, so its callback holds a reference that it tests before
    // use.
    Platform::Ref<SpecialOfferCarousel> self(*this);
    turn_ = Toolkit::TweenAnchoredX(Platform::Tweens::Of(engine()), *row, -ShownPage() * pageWidth, turnSeconds)
                .SetEase(Ease::OutCubic)
                .OnComplete([self] {
                    if (SpecialOfferCarousel* c = self.get()) c->lastMove = c->engine().time().UnscaledNow();
                });
}

// ----- turning by hand -----

void SpecialOfferCarousel::OnBeginDrag(Platform::PointerEventData& e) {
    // Decides once, at the start of a drag, who gets it. A mostly vertical drag goes to the scroll
    // view around the carousel, and passedOn_ remembers that for the drag and end calls. Clearing
    // it first drops what an earlier drag left behind.
    passedOn_ = {};
    const glm::vec2 moved = e.position - e.pressPosition;
    // A tie stays with the carousel: a move of (40, 40) is its own, while (30, 50) is passed on.
    if (std::abs(moved.y) <= std::abs(moved.x)) return;
    // The search starts at the parent, so a scroll view on the carousel's own object is not
    // picked.
    const Platform::GameObject* parent = object().parent();
    if (Platform::ScrollRect* outer = parent ? parent->FindInParents<Platform::ScrollRect>() : nullptr) {
        passedOn_ = *outer;
        // The outer view did not receive this gesture from its beginning, so both calls are made
        // here in the order a drag brings them.
        outer->OnInitializePotentialDrag(e);
        outer->OnBeginDrag(e);
    }
}

void SpecialOfferCarousel::OnDrag(Platform::PointerEventData& e) {
    if (Platform::ScrollRect* outer = passedOn_.get()) outer->OnDrag(e);
}

void SpecialOfferCarousel::OnEndDrag(Platform::PointerEventData& e) {
    if (Platform::ScrollRect* outer = passedOn_.get()) {
        // Cleared before forwarding, and followed by a return, so a drag that scrolled the outer
        // view cannot turn a page too.
        passedOn_ = {};
        outer->OnEndDrag(e);
        return;
    }
    const Platform::RectTransform* band = soContainerRect ? soContainerRect.get() : object().Find<Platform::RectTransform>();
    // A lone page has nowhere to turn, and a second turn waits until the running one has come to
    // rest.
    if (!band || Busy() || PageCount() < 2 || IsMoving()) return;
    // The direction is used as a page offset. Zero means the drag does not count as a turn, and
    // the row stays where it is.
    if (const int32_t direction = PageDragDirection(e, *band, dragFraction)) ScrollToNextPage(direction);
}

// ----- opening and closing -----

void SpecialOfferCarousel::UpdateScrollSize() {
    // Panels call this after they hide or appear. Init closes the gaps first, then the row takes
    // the height of its tallest active panel, or 0 when none is active.
    Init();
    float tallest = 0;
    for (const auto& panel : specialOfferContainers)
        if (panel && panel->object().ActiveSelf())
            if (auto* rect = panel->object().Find<Platform::RectTransform>()) tallest = std::max(tallest, rect->rect().height);
    if (Platform::GameObject* row = content ? &content->object() : nullptr)
        if (auto* layout = row->Find<Platform::LayoutElement>()) layout->minHeight = layout->preferredHeight = tallest;
}

bool SpecialOfferCarousel::SpecialOfferImageNotLoaded() {
    // The loop does not stop at the first failure, because ImageLoadFailed also writes a log line
    // for each panel concerned.
    bool failed = false;
    for (const auto& panel : specialOfferContainers)
        if (panel && panel->ImageLoadFailed()) failed = true;
    return failed;
}

void SpecialOfferCarousel::ShowSpecialOffer() {
    // Refuses while closing, for a launch carousel already opened in this run, and when an active
    // panel has no picture. The close callback calls this again if showSpecialOfferPending is
    // still set.
    if (specialOfferHiding || (IsLaunch() && ShownOnce()) || SpecialOfferImageNotLoaded()) return;
    showSpecialOfferPending = false;
    specialOfferAnimating = true;
    if (specialOfferContainer && !specialOfferContainer->ActiveSelf()) specialOfferContainer->SetActive(true);
    UpdateScrollSize();
    close_.Kill();
    specialOfferHiding = false;
    open_.Kill();
    Platform::Tweens& tweens = Platform::Tweens::Of(engine());
    openSteps.clear();
    Toolkit::Timeline t{tweens, &openSteps};
    const auto& k = kCarousel;
    const SpecialOfferUI* first = currentDisplayedOffer();
    if (Platform::LayoutElement* layout = soContainerLayout.get()) {
        // The layout element is enabled only while the height is being animated. It grows from 0
        // to the height the container's rect has now, and OutBack overshoots a little before
        // settling.
        layout->SetEnabled(true);
        layout->preferredHeight = 0;
        const float height = soContainerRect ? soContainerRect->rect().height : 0;
        t.At(0, Toolkit::TweenMember(soContainerLayout, &Platform::LayoutElement::preferredHeight, height, k.containerGrow)
                    .SetEase(Ease::OutBack), "container grows");
    }
    if (Platform::CanvasGroup* banner = specialOfferBannerCanvas.get()) {
        banner->alpha = 0;
        t.At(k.bannerAt, Toolkit::TweenMember(specialOfferBannerCanvas, &Platform::CanvasGroup::alpha, 1.0f, k.bannerFade), "banner fades in");
    }
    // Hides and shrinks the part at once, though its tweens start later. Otherwise the button, due
    // at 0.4 seconds, would stand there at full size until then. A missing group or rect just
    // drops that half of the effect.
    const auto popIn = [&](const Platform::Ref<Platform::CanvasGroup>& group, const Platform::Ref<Platform::RectTransform>& rect, float at,
                           float fade, float scale, const std::string& what) {
        if (Platform::CanvasGroup* g = group.get()) {
            g->alpha = 0;
            t.At(at, Toolkit::TweenMember(group, &Platform::CanvasGroup::alpha, 1.0f, fade), what + " fades in");
        }
        if (Platform::RectTransform* r = rect.get()) {
            r->transform().SetLocalScale(glm::vec3(k.startScale));
            t.At(at, Toolkit::TweenLocalScale(tweens, r->transform(), glm::vec3(1.0f), scale).SetEase(Ease::OutBack), what + " grows");
        }
    };
    if (first) {
        // A countdown that SetUp left hidden gets no steps.
        if (first->specialOfferEndsContainer && first->specialOfferEndsContainer->ActiveSelf())
            popIn(first->soTimerCanvas, first->soTimerRect, k.timerAt, k.timerFade, k.timerScale, "countdown");
        popIn(first->soImageCanvas, first->soImageRect, k.imageAt, k.imageFade, k.imageScale, "picture");
        popIn(first->soButtonCanvas, first->soButtonRect, k.buttonsAt, k.buttonsFade, k.buttonsScale, "purchase button");
        popIn(first->soLinkButtonCanvas, first->soLinkButtonRect, k.buttonsAt, k.buttonsFade, k.buttonsScale, "link button");
        if (Platform::CanvasGroup* shine = first->soImageShineCanvas.get()) {
            shine->alpha = 0;
            t.At(k.shineAt, Toolkit::TweenMember(first->soImageShineCanvas, &Platform::CanvasGroup::alpha, 1.0f, k.shineFade), "shine shows");
        }
    }
    Platform::Ref<SpecialOfferCarousel> self(*this);
    t.Callback([self] {
        SpecialOfferCarousel* c = self.get();
        if (!c) return;
        // Handing the height back lets the container follow its content again, for example when a
        // panel is hidden later.
        if (Platform::LayoutElement* layout = c->soContainerLayout.get()) layout->SetEnabled(false);
        c->Init();
        // Must be tested before MarkShownOnce below, which would make this branch unreachable.
        if (!c->ShownOnce()) {
            // A first opening turns to the first further panel that sends the player to the shop.
            for (size_t i = 1; i < c->specialOfferContainers.size(); ++i) {
                SpecialOfferUI* panel = c->specialOfferContainers[i].get();
                if (!panel || !panel->object().ActiveInHierarchy()) continue;
                const SDD::CurrentOffer* offer = panel->CurrentOffer();
                if (offer && offer->Promo == SDD::PromoMode::GoStore) {
                    c->ScrollToNextPage(static_cast<int32_t>(i));
                    break;
                }
            }
        }
        c->MarkShownOnce();
        // With this flag down Busy can turn false, and from then on the timer and drags may turn
        // the row.
        c->specialOfferAnimating = false;
        c->specialOfferShowing = true;
        MainMenuUI* menu = CarouselMenu(c->engine());
        ShopUI* shop = ShopUI::instance(c->engine());
        if (!menu || !shop) return;
        // The menu's scroll requests wait until the container has stopped growing. One is carried
        // out at most, with gems before gold, chests and deals.
        if (menu->scrollToGems) shop->ScrollToGemsSlow();
        else if (menu->ScrollToGemsSlowRequested()) shop->ScrollToGemsSlow();
        else if (menu->scrollToGold) shop->ScrollToGold();
        else if (menu->scrollToChests) shop->ScrollToChests();
        else if (menu->scrollToDeals) shop->ScrollToDealsDelayed();
    }, "opened");
    t.sequence.SetTarget(*this);
    open_ = t.sequence;
}

// Plays the closing timeline. Raising specialOfferHiding first makes ShowSpecialOffer refuse and
// panel updates queue until the callback below has run.
void SpecialOfferCarousel::HideSpecialOffer() {
    if (specialOfferContainer && !specialOfferContainer->ActiveSelf()) specialOfferContainer->SetActive(true);
    specialOfferHiding = true;
    if (Platform::LayoutElement* layout = soContainerLayout.get()) layout->SetEnabled(true);
    // Opening and closing drive the same alphas, scales and height, so neither timeline may run
    // beside the other.
    open_.Kill();
    close_.Kill();
    Platform::Tweens& tweens = Platform::Tweens::Of(engine());
    closeSteps.clear();
    Toolkit::Timeline t{tweens, &closeSteps};
    const auto& k = kCarousel;
    const SpecialOfferUI* first = currentDisplayedOffer();
    // Closing steps have no stagger: they all start at 0 and differ in length alone.
    const auto fade = [&](const Platform::Ref<Platform::CanvasGroup>& group, float seconds, const std::string& what) {
        if (group) t.At(0, Toolkit::TweenMember(group, &Platform::CanvasGroup::alpha, 0.0f, seconds), what + " fades out");
    };
    const auto shrink = [&](const Platform::Ref<Platform::RectTransform>& rect, Ease ease, const std::string& what) {
        if (Platform::RectTransform* r = rect.get())
            t.At(0, Toolkit::TweenLocalScale(tweens, r->transform(), glm::vec3(k.startScale), k.closeFade).SetEase(ease), what + " shrinks");
    };
    if (first) {
        fade(first->soImageCanvas, k.closeFade, "picture");
        shrink(first->soImageRect, Ease::InQuad, "picture");
    }
    fade(specialOfferBannerCanvas, k.closeFade, "banner");
    if (first) {
        if (first->specialOfferEndsContainer && first->specialOfferEndsContainer->ActiveSelf())
            fade(first->soTimerCanvas, k.closeFade, "countdown");
        fade(first->soButtonCanvas, k.closeFade, "purchase button");
        shrink(first->soButtonRect, Ease::InBack, "purchase button");
        fade(first->soLinkButtonCanvas, k.closeFade, "link button");
        shrink(first->soLinkButtonRect, Ease::InBack, "link button");
        fade(first->soImageShineCanvas, k.closeShine, "shine");
    }
    if (soContainerLayout)
        t.At(0, Toolkit::TweenMember(soContainerLayout, &Platform::LayoutElement::preferredHeight, k.closedHeight, k.closeHeight)
                    .SetEase(Ease::InCubic), "container shrinks");
    // The fades end at 0.2 seconds. This keeps the end at 0.4 or later even when there is no
    // layout element to add the height tween.
    t.end = std::max(t.end, k.closeHeight);
    Platform::Ref<SpecialOfferCarousel> self(*this);
    t.Callback([self] {
        SpecialOfferCarousel* c = self.get();
        if (!c) return;
        c->specialOfferShowing = false;
        // Must be cleared before the calls at the end of this callback: ShowSpecialOffer would
        // return, and the panels would only queue their update again.
        c->specialOfferHiding = false;
        if (Platform::LayoutElement* layout = c->soContainerLayout.get()) layout->SetEnabled(false);
        if (c->specialOfferContainer) c->specialOfferContainer->SetActive(false);
        // By now the container is inactive, so panels inside it are judged by their offer and
        // their countdown, not by a missing picture.
        for (const auto& panel : c->specialOfferContainers)
            if (panel) panel->DisableIfNotShowable();
        // A panel's SetUp sets this request when a shop offer has to wait for the launch offer.
        // Closing the launch carousel is what releases it.
        if (c->IsLaunch())
            if (MainMenuUI* menu = CarouselMenu(c->engine()); menu && menu->ShopScrollPending()) menu->ScrollToShopPage(false);
        if (c->showSpecialOfferPending) c->ShowSpecialOffer();
        if (c->specialOfferUpdatePending) c->UpdateSpecialOffers();
    }, "closed");
    t.sequence.SetTarget(*this);
    close_ = t.sequence;
}

// Does nothing when already closed or closing, so several panels may ask for it in the same pass
// without restarting the animation.
void SpecialOfferCarousel::DisableSpecialOffer() {
    if (object().ActiveInHierarchy() && specialOfferContainer && specialOfferContainer->ActiveSelf() && !specialOfferHiding)
        HideSpecialOffer();
}

// ----- the shop's calls -----

void SpecialOfferCarousel::UpdateSpecialOffers() {
    Platform::Engine& app = engine();
    const bool containerActive = specialOfferContainer && specialOfferContainer->ActiveInHierarchy();
    // A set-up that already waits for the carousel to open is left alone, and no offer is brought
    // up during a tutorial.
    if ((showSpecialOfferPending && !containerActive) || CarouselTutorialActive(app)) return;
    for (const auto& panel : specialOfferContainers)
        if (panel) panel->UpdateSpecialOffer();
}

void SpecialOfferCarousel::OnShopRefresh() {
    if (CarouselTutorialActive(engine())) return;
    for (const auto& panel : specialOfferContainers)
        if (panel) panel->OnShopRefresh();
}

void SpecialOfferCarousel::UIUpdate() {
    // The panels go first because they may hide themselves, and the page count, the dots and the
    // turn below must see the result.
    Platform::Engine& app = engine();
    for (const auto& panel : specialOfferContainers)
        if (panel) panel->UIUpdate();
    const int32_t pages = PageCount();
    if (Platform::GameObject* dots = blipContainer.get(); dots && dots->ActiveSelf() != (pages > 1)) dots->SetActive(pages > 1);
    const int32_t shown = ShownPage();
    // With 3 pages and 4 blips the last blip is hidden. A blip's first child is the mark, lit on
    // the shown page. States are written only when they change.
    for (size_t i = 0; i < blips.size(); ++i) {
        Platform::GameObject* blip = blips[i].get();
        if (!blip) continue;
        const bool used = static_cast<int32_t>(i) < pages;
        if (blip->ActiveSelf() != used) blip->SetActive(used);
        if (pages > 0 && blip->transform().ChildCount() > 0) {
            Platform::GameObject& mark = blip->transform().Child(0).object();
            const bool current = static_cast<int32_t>(i) == shown;
            if (mark.ActiveSelf() != current) mark.SetActive(current);
        }
    }
    if (!object().ActiveInHierarchy() || Busy()) {
        CheckForBadState();
        return;
    }
    // Seconds a page rests before the next turn. Without loaded rules it is 0, and the next turn
    // follows as soon as the row is at rest.
    const float turnTime = [&] {
        GameMaster* master = CarouselMaster(app);
        return master && master->MetaRuleset && master->MetaRuleset->StoreRules ? master->MetaRuleset->StoreRules->OfferCarouselTurnTime
                                                                                : 0.0f;
    }();
    if (pages > 1 && !IsMoving() && app.time().UnscaledNow() > lastMove + turnTime && !SpecialOfferEndingSoon()) ScrollToNextPage(1);
    CheckForBadState();
}

// Keeps the timer from turning the row once an active offer is within moveDelay seconds of its
// drop time, or past it.
bool SpecialOfferCarousel::SpecialOfferEndingSoon() {
    GameMaster* master = CarouselMaster(engine());
    const int64_t now = ToDateTime(master ? master->ClientTimeUTC() : Platform::UtcTime{}).Ticks();
    const int64_t hold = static_cast<int64_t>(moveDelay * DateTime::TicksPerSecond);
    for (const auto& panel : specialOfferContainers) {
        SpecialOfferUI* p = panel.get();
        if (!p || !p->object().ActiveInHierarchy()) continue;
        const SDD::CurrentOffer* offer = p->CurrentOffer();
        if (!offer) continue;
        // Rounding down moves the limit earlier: a drop at 12:00:10.7 with a delay of 3 seconds
        // gives 12:00:07.7, cut to 12:00:07. An offer without an end has the largest date and does
        // not trigger this.
        int64_t start = OfferValues::DropTime(*offer).Ticks() - hold;
        start -= start % DateTime::TicksPerSecond;   // whole seconds
        if (start < now) return true;
    }
    return false;
}

// Closes the carousel in two cases: a visible panel has an offer but no picture, or no active
// panel has been near the view on two checks in a row.
void SpecialOfferCarousel::CheckForBadState() {
    if (!object().ActiveInHierarchy() || Busy() || !content) return;
    bool hidOne = false;
    for (const auto& panel : specialOfferContainers) {
        SpecialOfferUI* p = panel.get();
        // A picture that is still loading is no failure yet, so that panel is passed over.
        if (!p || p->ImageLoadPending || !p->PictureMissing()) continue;
        if (p->object().ActiveInHierarchy() && p->CurrentOffer()) {
            p->object().SetActive(false);
            hidOne = true;
        }
    }
    bool inView = false;
    const float rowX = content->anchoredPosition().x;
    for (const auto& panel : specialOfferContainers) {
        SpecialOfferUI* p = panel.get();
        if (!p || !p->object().ActiveSelf()) continue;
        if (auto* rect = p->object().Find<Platform::RectTransform>()) {
            // The panel's place in the row plus the row's own shift gives its distance from the
            // view: 2000 with the row at -2000 is 0, in view.
            const float x = rect->anchoredPosition().x + rowX;
            if (x > -kCarousel.viewReach && x < kCarousel.viewReach) inView = true;
        }
    }
    // A single check with nothing in view is tolerated. badScrollLastFrame carries that finding to
    // the next check, which closes the carousel if it repeats.
    if (hidOne || (!inView && badScrollLastFrame)) DisableSpecialOffer();
    badScrollLastFrame = !inView;
}

void SpecialOfferCarousel::FinishSpecialOfferRewardAnimation(SpecialOfferUI* rewardSource) {
    if (!specialOfferRewardAnimating) return;
    // Cleared first, because the panels ignore an update while a reward is animating.
    specialOfferRewardAnimating = false;
    DisableSpecialOffer();
    // Forgetting the last offer lets the source panel be set up again even if its offer id is
    // unchanged. When the close has begun, the update below is queued and runs after it.
    if (rewardSource) rewardSource->LastOffer.reset();
    UpdateSpecialOffers();
}

}  // namespace Quarrystone::Drovn::Game
