/*
 * Drives one offer panel, from looking up its track's offer to claiming it. UpdateSpecialOffer
 * checks the offer and starts SetUp, a routine that fills texts and prices, waits for the picture,
 * then shows the panel and asks the carousel to open or marks it as waiting. UIUpdate keeps the
 * countdown and closes the carousel when it runs out. The offer is looked up anew in each step,
 * since player data can change between them. Purchase and reward states live in flags on the
 * carousel, which its panels share.
 */
#include "ui/shop/offers/special_offer_ui.h"

#include <memory>
#include <utility>

#include "app/game_master.h"
#include "app/offer_button.h"
#include "app/player_model_coordinator.h"
#include "platform/text/localization.h"
#include "presentation/main_menu.h"
#include "presentation/tutorial.h"
#include "rules/client_time.h"
#include "server/session_requests.h"
#include "server/store_requests.h"
#include "server/web_api_request.h"
#include "ui/shop/price_colour.h"
#include "ui/toolkit/picture_texture.h"
#include "ui/toolkit/screen_parts.h"
#include "ui/toolkit/ui_string_utils.h"

namespace Quarrystone::Drovn::Game {

namespace SDD = SharedDataDefinitions;
using SDD::OfferPurchaseType;
using SDD::OfferTimerMode;

namespace {

constexpr std::string_view kOfferFolder = WebAPIRequest::OFFERS_FOLDER;

GameMaster* OfferMaster(Platform::Engine& engine) { return GameMaster::instance(engine); }

// Null until the master and its coordinator are there, so callers test it or treat it as an empty
// balance.
SDD::Player* OfferPlayer(Platform::Engine& engine) {
    GameMaster* master = OfferMaster(engine);
    return master && master->pmc ? master->pmc->player.get() : nullptr;
}

MainMenuUI* OfferMenu(Platform::Engine& engine) {
    GameMaster* master = OfferMaster(engine);
    return master && master->pmc ? master->pmc->mainMenu.get() : nullptr;
}

DateTime OfferNow(Platform::Engine& engine) {
    GameMaster* master = OfferMaster(engine);
    // Without a master this is the default time value, not the device clock.
    return ToDateTime(master ? master->ClientTimeUTC() : Platform::UtcTime{});
}


// The balance a price is paid from: gems for Gem, gold for Coin.
int32_t OfferBalance(const SDD::Player* player, OfferPurchaseType type) {
    // A missing player counts as a balance of 0. Types other than Gem read the gold, so callers
    // ask only for Gem and Coin prices.
    if (!player || !player->PlayerProgress) return 0;
    return type == OfferPurchaseType::Gem ? player->PlayerProgress->Gems : player->PlayerProgress->Gold;
}

// Starts the picture fetch of `url` in the offers' folder as a routine of `owner`, into `out`.
// A plain function, so that no routine frame holds the capturing callback.
Platform::RoutineId OfferFetchPicture(Platform::Component& owner, const std::string& url,
                                      const std::shared_ptr<std::optional<Platform::Texture2D>>& out) {
    // The result is written through a shared pointer, so the callback has somewhere to write even
    // if the waiting routine is gone by then.
    return owner.StartRoutine(WebAPIRequest::FetchCachedPicture(owner.engine(), url, url, std::string(kOfferFolder),
                                                                [out](std::optional<Platform::Texture2D> p) { *out = std::move(p); }));
}

}  // namespace

// ----- derived values -----

DateTime OfferValues::DropTime(const SDD::CurrentOffer& offer) {
    // Takes the earlier of DropAfter and End: 18:00 and 17:00 give 17:00. With neither set the
    // result is the largest date, so comparisons treat the offer as not running out.
    std::optional<DateTime> drop = offer.DropAfter;
    if (offer.End && (!drop || offer.End->Ticks() < drop->Ticks())) drop = offer.End;
    return drop ? *drop : DateTime(DateTime::MaxTicks, DateTimeKind::Utc);
}

// The mode picks which date is counted down to. The result is also empty when that date is not
// set, and SetUp then hides the countdown.
std::optional<DateTime> OfferValues::TimerEnd(const SDD::CurrentOffer& offer, Platform::Logger* log) {
    switch (offer.TimerMode) {
        case OfferTimerMode::Off: return std::nullopt;
        case OfferTimerMode::End: return offer.End;
        case OfferTimerMode::Maximum: return offer.DropAfter;
        case OfferTimerMode::Minimum: return offer.KeepUntil;
    }
    // Reached for a number that matches none of the modes above. The logger is optional.
    if (log)
        log->Error("Offer " + offer.Offer.value_or("") + " has an unknown timer mode " +
                   std::to_string(static_cast<int32_t>(offer.TimerMode)) + "; it shows no countdown");
    return std::nullopt;
}

// Gem and coin offers show the bare amount, since an icon names the currency. Other types give an
// empty text, which makes SetUp hide the purchase button.
std::string OfferValues::PurchaseButtonText(const SDD::CurrentOffer& offer, const Platform::Localization& texts) {
    switch (offer.Type) {
        case OfferPurchaseType::Free: return Toolkit::TextOrKey(texts, "Free");
        case OfferPurchaseType::Gem:
        case OfferPurchaseType::Coin: return std::to_string(offer.quantity);
        default: return {};
    }
}

// ----- the panel -----

void SpecialOfferUI::Init() {
    // Collects the rects and groups that the carousel's timelines scale and fade. A part that is
    // not found leaves its reference empty, and the timelines skip it.
    if (Platform::GameObject* ends = specialOfferEndsContainer.get()) {
        if (auto* rect = ends->Find<Platform::RectTransform>()) soTimerRect = *rect;
        if (auto* group = ends->Find<Platform::CanvasGroup>()) soTimerCanvas = *group;
    }
    if (Platform::LayoutElement* layout = specialOfferImageLayout.get()) {
        if (auto* rect = layout->object().Find<Platform::RectTransform>()) soImageRect = *rect;
        if (auto* group = layout->object().Find<Platform::CanvasGroup>()) soImageCanvas = *group;
    }
    if (Platform::RectTransform* shine = specialOfferImageShine.get())
        if (auto* group = shine->object().Find<Platform::CanvasGroup>()) soImageShineCanvas = *group;
    // The rect comes from the button's parent and the group from the button, so the place node is
    // scaled while the button is faded.
    const auto buttonParts = [](const Platform::Ref<Platform::GameObject>& button, Platform::Ref<Platform::RectTransform>& rect,
                                Platform::Ref<Platform::CanvasGroup>& group) {
        Platform::GameObject* b = button.get();
        if (!b) return;
        if (Platform::Transform* parent = b->transform().parent())
            if (auto* r = parent->object().Find<Platform::RectTransform>()) rect = *r;
        if (auto* g = b->Find<Platform::CanvasGroup>()) group = *g;
    };
    buttonParts(specialOfferButton, soButtonRect, soButtonCanvas);
    buttonParts(specialOfferLinkButton, soLinkButtonRect, soLinkButtonCanvas);
}

// Returns null unless the offer has a non-empty id, which is why callers may read *offer->Offer
// without a test. The pointer leads into the player's data, so look it up again after a wait and
// do not keep it.
const SDD::CurrentOffer* SpecialOfferUI::CurrentOffer() {
    SDD::Player* player = OfferPlayer(engine());
    if (!player || !player->OfferState) return nullptr;
    const SDD::CurrentOffer* offer = player->OfferState->GetCurrentOffer(trackId);
    return offer && offer->Offer && !offer->Offer->empty() ? offer : nullptr;
}

// The placeholder counts as missing: it is recognised by its name within the texture's name.
bool SpecialOfferUI::PictureMissing() const {
    const Platform::RawImage* image = specialOfferImage.get();
    if (!image || !image->runtimeTexture) return true;
    return image->runtimeTexture->name.find(kPlaceholderTexture) != std::string::npos;
}

void SpecialOfferUI::Hide() {
    if (object().ActiveSelf()) object().SetActive(false);
}

void SpecialOfferUI::UpdateSpecialOffer() {
    Platform::Engine& app = engine();
    SpecialOfferCarousel* owner = carousel.get();
    if (!owner) return;
    ShopUI* shop = ShopUI::instance(app);
    // While the shop is not visible or the carousel is closing, the update is put off. UIUpdate or
    // the close callback picks the flag up later.
    if (!shop || !shop->object().ActiveInHierarchy() || owner->specialOfferHiding) {
        owner->specialOfferUpdatePending = true;
        return;
    }
    // An offer that is being bought or rewarded stays as it is, and nothing is queued here.
    // FinishSpecialOfferRewardAnimation starts the next update itself.
    if (owner->specialOfferPurchasePending || owner->specialOfferRewardAnimating) return;
    // Once an update gets this far, UIUpdate may send another request for new offers.
    CheckNewOffersRequest::OfferInRoute(app) = false;
    const SDD::CurrentOffer* offer = CurrentOffer();
    if (!offer) {
        // Without an offer a visible panel closes the whole carousel, and clearing LastOffer lets
        // the same offer be set up again if it returns.
        if (object().ActiveInHierarchy()) {
            owner->DisableSpecialOffer();
            LastOffer.reset();
        }
        return;
    }
    const DateTime drop = OfferValues::DropTime(*offer);
    // Leaves out offers in their last minute: with a drop at 12:00:00, nothing is set up after
    // 11:59:00.
    if (OfferNow(app).Ticks() > drop.Ticks() - DateTime::TicksPerMinute) {
        app.log().Warning("Not showing offer " + *offer->Offer);
        app.log().Warning("DropAfter " + (offer->DropAfter ? offer->DropAfter->ToIsoString() : std::string()));
        if (offer->End) app.log().Warning("End.Vale " + offer->End->ToIsoString());
        return;
    }
    // The same offer is not set up twice, so repeated updates do not restart its routine.
    if (LastOffer == offer->Offer && owner->object().ActiveSelf()) return;
    const Platform::Localization& texts = Platform::Localization::Of(app);
    const std::optional<DateTime> end = OfferValues::TimerEnd(*offer, &app.log());
    // Stays empty when the offer has no button text, and SetUp hides the link button for an empty
    // label.
    OfferButton link;
    if (offer->ButtonText && !offer->ButtonText->empty())
        link = ParseOfferButtonText(*offer->ButtonText, [&texts](std::string_view key) { return texts.Get(key); });
    EnableSpecialOffer(offer->ImageURL.value_or(""), OfferValues::PurchaseButtonText(*offer, texts), link.label, link.link, end,
                       offer->Type, offer->quantity);
    // Recorded when the set-up starts, not when it ends, so updates that arrive during the
    // download are turned away above.
    LastOffer = offer->Offer;
}

void SpecialOfferUI::EnableSpecialOffer(std::string imageUrl, std::string buttonText, std::string linkButtonText, std::string link,
                                        std::optional<DateTime> offerEnds, OfferPurchaseType purchaseType, int32_t cost) {
    Platform::Engine& app = engine();
    GameMaster* master = OfferMaster(app);
    if (!master || !master->pmc || !master->pmc->player) return;
    // The set-up runs on the main menu's object so that it goes on while the panel is hidden.
    if (Platform::Component* owner = routineOwner_.get(); owner && setUp_) owner->StopRoutine(setUp_);
    MainMenuUI* menu = OfferMenu(app);
    // An inactive menu cannot be the owner here, so the panel runs the routine itself in that
    // case.
    Platform::Component& owner = menu && menu->object().ActiveInHierarchy() ? static_cast<Platform::Component&>(*menu)
                                                                              : static_cast<Platform::Component&>(*this);
    routineOwner_ = owner;
    setUp_ = owner.StartRoutine(SetUp(std::move(imageUrl), std::move(buttonText), std::move(linkButtonText),
                                                    std::move(link), offerEnds, purchaseType, cost));
}

void SpecialOfferUI::WriteCountdown(DateTime end) {
    Platform::Engine& app = engine();
    if (!specialOfferEndsLabel) return;
    const Platform::Localization& texts = Platform::Localization::Of(app);
    // A tick difference, worked out anew at each call, so the text follows the client time and
    // does not drift.
    const Platform::UtcTicks left(end.Ticks() - OfferNow(app).Ticks());
    specialOfferEndsLabel->SetText(Toolkit::TextOrKey(texts, "OfferEnds") + " <color=#F2DC8BFF>" +
                                   UIStringUtils::TimeStringForSeconds(texts, left, true, true) + "</color>");
}

// The strings are taken by value because the routine goes on after its caller has returned. Since
// the panel may be destroyed during a wait, self is tested after each co_await before members are
// touched.
Platform::Routine SpecialOfferUI::SetUp(std::string imageUrl, std::string buttonText, std::string linkButtonText, std::string link,
                                        std::optional<DateTime> offerEnds, OfferPurchaseType purchaseType, int32_t cost) {
    Platform::Ref<SpecialOfferUI> self(*this);
    Platform::Engine& app = engine();
    // While this is set, CheckForBadState and DisableIfNotShowable do not hold the missing picture
    // against the panel.
    ImageLoadPending = true;
    {
        SpecialOfferCarousel* owner = carousel.get();
        const bool busy = owner && (owner->specialOfferPurchasePending || owner->specialOfferRewardAnimating);
        if (busy) co_await Platform::NextFrame();
        if (!self) co_return;
        // Read again after the wait, as the carousel may have gone in the meantime.
        owner = carousel.get();
        const bool animating = owner && ((owner->soContainerLayout && owner->soContainerLayout->Enabled()) ||
                                         owner->specialOfferRewardAnimating);
        if (animating) co_await Platform::NextFrame();
        if (!self) co_return;
    }
    // An empty text stands for no button. The same rule holds for the link button below.
    Toolkit::Show(specialOfferButton, !buttonText.empty());
    if (specialOfferButtonLabel) specialOfferButtonLabel->SetText(buttonText);
    Toolkit::Show(specialOfferLinkButton, !linkButtonText.empty());
    if (specialOfferLinkButtonLabel) specialOfferLinkButtonLabel->SetText(linkButtonText);
    Toolkit::Show(specialOfferEndsContainer, offerEnds.has_value());
    buttonLink = link;
    // Kept for UIUpdate, which refreshes the countdown, and for DisableIfNotShowable. Without a
    // value the offer has no countdown to run out.
    timerEnd = offerEnds;
    if (offerEnds) WriteCountdown(*offerEnds);
    {
        const SDD::Player* player = OfferPlayer(app);
        const bool gem = purchaseType == OfferPurchaseType::Gem, coin = purchaseType == OfferPurchaseType::Coin;
        Toolkit::Show(specialOfferGemIcon, gem);
        Toolkit::Show(specialOfferGoldIcon, coin);
        // Offers not priced in gems or coins count as affordable. A balance equal to the price is
        // enough: 500 pays for 500, 499 does not.
        const bool canAfford = !(gem || coin) || OfferBalance(player, purchaseType) >= cost;
        if (specialOfferButtonLabel) specialOfferButtonLabel->color = ShopPriceColour(app, canAfford);
    }
    // The picture: the cached copy, else downloaded (verified TLS and the size cap of the HTTP
    // client, decoded under the picture loader's pixel cap) and kept under its cache file name;
    // bytes that are no picture are not kept.
    auto picture = std::make_shared<std::optional<Platform::Texture2D>>();
    // The fetch runs on the same component as this routine, so it too goes on while the panel is
    // hidden.
    Platform::Component& fetcher = routineOwner_ ? *routineOwner_ : static_cast<Platform::Component&>(*this);
    const Platform::RoutineId fetch = OfferFetchPicture(fetcher, imageUrl, picture);
    co_await Platform::WaitFor(fetch);
    if (!self) co_return;
    ImageLoadPending = false;
    SpecialOfferCarousel* owner = carousel.get();
    // Without a picture the panel is not shown. Resizing the row closes the gap it would leave.
    if (!*picture) {
        Hide();
        if (owner) owner->UpdateScrollSize();
        app.log().Error("Special offer image failed to load texture: " + imageUrl);
        co_return;
    }
    if (Platform::RawImage* image = specialOfferImage.get()) {
        image->runtimeTexture = Toolkit::PictureTexture(**picture, imageUrl);
        image->color = Platform::Colors::White;
    }
    // Keeps the picture's proportions at the panel's width: a rect 1000 wide and a picture of 800
    // by 200 give a height of 250. The width test prevents a division by zero.
    if (Platform::LayoutElement* layout = specialOfferImageLayout.get(); layout && soImageRect && (*picture)->Width() > 0)
        layout->preferredHeight =
            soImageRect->rect().width * static_cast<float>((*picture)->Height()) / static_cast<float>((*picture)->Width());
    // The offer may have run out or changed during the download, so the earlier lookup no longer
    // counts.
    const SDD::CurrentOffer* offer = CurrentOffer();
    if (!offer) {
        Hide();
        if (owner) owner->UpdateScrollSize();
        app.log().Error("Current offer went missing: " + trackId);
        co_return;
    }
    MainMenuUI* menu = OfferMenu(app);
    // Page 0 is the shop. An offer of this mode takes the player there from another page, and
    // GoStoreLastOffer keeps the same offer from doing so twice in a row.
    if (offer->Promo == SDD::PromoMode::GoStore && menu && menu->currentPage != 0) {
        std::string& last = ShopUI::shared(app).GoStoreLastOffer;
        if (last != *offer->Offer) {
            SDD::Player* player = OfferPlayer(app);
            const bool launchHasOffer = player && player->OfferState && [&] {
                const SDD::CurrentOffer* launch = player->OfferState->GetCurrentOffer("launch");
                return launch && launch->Offer && !launch->Offer->empty();
            }();
            if (launchHasOffer) {
                // The launch offer goes first. The scroll is left as a request, which the launch
                // carousel carries out when it has closed, and the offer is not recorded as
                // handled.
                menu->SetShopScrollPending(true);
            } else {
                last = *offer->Offer;
                menu->ScrollToShopPage(false);
            }
        }
    } else if (offer->Promo == SDD::PromoMode::Tab && menu) {
        menu->SetHasSpecialOffer(true, trackId);
    }
    // Comes after the picture is in place, so the panel does not appear with the placeholder.
    if (!object().ActiveSelf()) object().SetActive(true);
    if (!owner) co_return;
    // A page change still under way does not count as being on the shop.
    const bool onShop = menu && menu->currentPage == 0 && !menu->ChangingPages();
    // Three outcomes: on the shop an idle, closed carousel opens now; the launch carousel may open
    // on other pages too if the menu agrees, once per run; otherwise the opening is marked as
    // waiting.
    if (onShop && !owner->specialOfferHiding && !owner->specialOfferAnimating && !owner->specialOfferShowing) {
        owner->ShowSpecialOffer();
    } else if (owner->IsLaunch() && !owner->ShownOnce() && menu && menu->LaunchOfferCanShow()) {
        owner->ShowSpecialOffer();
    } else {
        if (!owner->specialOfferShowing && !owner->specialOfferAnimating) owner->showSpecialOfferPending = true;
        // If the carousel is already open, this is what makes room for the new panel.
        owner->UpdateScrollSize();
    }
}

// Only a panel active in the hierarchy can fail, so panels in a closed container do not block
// ShowSpecialOffer. A true result also writes a log line.
bool SpecialOfferUI::ImageLoadFailed() {
    if (!object().ActiveInHierarchy()) return false;
    if (!CurrentOffer() || !PictureMissing()) return false;
    engine().log().Info("Offer " + trackId + " image not available. Canceling carousel activation");
    return true;
}

void SpecialOfferUI::OnShopRefresh() {
    Platform::Engine& app = engine();
    const SDD::CurrentOffer* offer = CurrentOffer();
    if (!offer || !specialOfferButtonLabel) return;
    // Repeats the price colouring of SetUp with the present balance. Text and icons stay as they
    // were.
    const bool priced = offer->Type == OfferPurchaseType::Gem || offer->Type == OfferPurchaseType::Coin;
    const bool canAfford = !priced || OfferBalance(OfferPlayer(app), offer->Type) >= offer->quantity;
    specialOfferButtonLabel->color = ShopPriceColour(app, canAfford);
}

void SpecialOfferUI::DisableIfNotShowable() {
    // An offer without a countdown has time left. At exactly 0 ticks the time counts as used up.
    const bool timeLeft = !timerEnd || timerEnd->Ticks() - OfferNow(engine()).Ticks() > 0;
    // Stays if there is an offer with time left, unless the panel is visible without a picture and
    // none is loading.
    if (CurrentOffer() && !(object().ActiveInHierarchy() && PictureMissing() && !ImageLoadPending) && timeLeft) return;
    // Noted before hiding, so the row is laid out again only if the panel really went away.
    const bool wasShown = object().ActiveSelf();
    Hide();
    if (wasShown)
        if (SpecialOfferCarousel* owner = carousel.get()) owner->UpdateScrollSize();
}

void SpecialOfferUI::UIUpdate() {
    Platform::Engine& app = engine();
    SpecialOfferCarousel* owner = carousel.get();
    if (!owner) return;
    if (owner->specialOfferUpdatePending) {
        // Cleared before the call, because UpdateSpecialOffer sets it again when the shop still
        // cannot show offers.
        owner->specialOfferUpdatePending = false;
        UpdateSpecialOffer();
        return;
    }
    if (!owner->specialOfferContainer || !owner->specialOfferContainer->ActiveInHierarchy() || owner->specialOfferHiding) return;
    // A panel that lost its offer or picture hides alone, and the others move up.
    if (!CurrentOffer() || ImageLoadFailed()) {
        const bool wasShown = object().ActiveSelf();
        Hide();
        if (wasShown) owner->UpdateScrollSize();
        return;
    }
    if (!timerEnd) return;
    const int64_t remaining = timerEnd->Ticks() - OfferNow(app).Ticks();
    if (remaining >= 0) {
        WriteCountdown(*timerEnd);
    } else if (object().ActiveInHierarchy()) {
        // When the countdown runs out the whole carousel closes, and the player's offers are asked
        // for again unless OfferInRoute is already set.
        owner->DisableSpecialOffer();
        LastOffer.reset();
        if (!CheckNewOffersRequest::OfferInRoute(app)) std::make_shared<CheckNewOffersRequest>(app)->Send();
    }
}

void SpecialOfferUI::OnSpecialOfferButtonPress() {
    GameMaster* master = OfferMaster(engine());
    const SDD::CurrentOffer* offer = CurrentOffer();
    if (!master || !offer) return;
    // The claim callback may run after the panel is gone, so it holds a reference and tests it.
    Platform::Ref<SpecialOfferUI> self(*this);
    ClaimOffer(*master, *offer, [self](bool spendGems) {
        if (SpecialOfferUI* panel = self.get()) panel->SendClaim(spendGems);
    });
}

void SpecialOfferUI::SendClaim(bool spendGems) {
    GameMaster* master = OfferMaster(engine());
    // Looked up again, since the offer may have changed between the press and this call.
    const SDD::CurrentOffer* offer = CurrentOffer();
    if (!master || !offer) return;
    // The offer's own track takes precedence over the panel's. If nothing was sent, the carousel
    // is not marked as waiting for a purchase.
    if (!SendOfferClaim(*master, *offer, offer->Track.value_or(trackId), this, spendGems)) return;
    if (SpecialOfferCarousel* owner = carousel.get()) owner->specialOfferPurchasePending = true;
}

void SpecialOfferUI::OnLinkPress() {
    Platform::Engine& app = engine();
    SpecialOfferCarousel* owner = carousel.get();
    GameMaster* master = OfferMaster(app);
    // A button without a link works as a close button.
    if (buttonLink.empty() || !master) {
        if (owner) owner->DisableSpecialOffer();
        return;
    }
    // A web address goes through the platform opener's scheme check; anything else only through
    // the menu's fixed navigation names.
    if (PressOfferLink(*master, buttonLink, trackId) == OfferPress::Dismissed && owner) owner->DisableSpecialOffer();
}

void SpecialOfferUI::SetPendingPurchase(bool pending) {
    // Ends or starts the purchase wait that SendClaim sets. While it is on, updates and page turns
    // are held back.
    if (SpecialOfferCarousel* owner = carousel.get()) owner->specialOfferPurchasePending = pending;
}

void SpecialOfferUI::SetRewardAnimating(bool animating) {
    if (SpecialOfferCarousel* owner = carousel.get()) owner->specialOfferRewardAnimating = animating;
}

void SpecialOfferUI::FinishSpecialOfferRewardAnimation() {
    // Passes itself so that the carousel clears this panel's LastOffer and no other's.
    if (SpecialOfferCarousel* owner = carousel.get()) owner->FinishSpecialOfferRewardAnimation(this);
}

}  // namespace Quarrystone::Drovn::Game
