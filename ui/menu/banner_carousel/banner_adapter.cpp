/*
 * Fills the pages of a scrolling strip with offer or placeholder banners, loads their pictures and
 * sends an offer's claim. SetItems decides whether the strip changes, notifyDataChanged lists the
 * positions that get a page, and the scroller reads them through ItemCount and Populate. Populate
 * switches on one half of a page and hands it its item; that banner blanks its picture and starts
 * a routine that waits for the fetch, then fills itself in. Failed offer addresses go into a list
 * shared through the engine, which the choice of template consults at the next rebuild.
 */
#include "ui/menu/banner_carousel/banner_adapter.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "app/game_master.h"
#include "app/offer_button.h"
#include "app/player_model_coordinator.h"
#include "platform/image/texture.h"
#include "platform/text/localization.h"
#include "rules/client_time.h"
#include "server/web_api_request.h"
#include "ui/toolkit/builder.h"
#include "ui/toolkit/picture_texture.h"
#include "ui/toolkit/screen_parts.h"
#include "ui/toolkit/ui_string_utils.h"

namespace Quarrystone::Drovn::Game {

namespace SDD = SharedDataDefinitions;

namespace {

// A banner's look: its picture over the band, the price at the bottom right, the countdown at the
// bottom left.
constexpr struct {
    // The transparent `clear` hides a picture until its load ends; the load routines then set the
    // tint to white.
    Platform::Color clear{1, 1, 1, 0}, text{1, 1, 1, 1}, group{0, 0, 0, 0.55f}, gem{0.4f, 0.9f, 0.55f, 1}, gold{0.95f, 0.8f, 0.3f, 1};
    Platform::Padding pictureInsets{8, 8, 8, 8};
    glm::vec2 priceSize{180, 56}, priceAt{-100, 36}, timeSize{220, 48}, timeAt{120, 32}, iconSize{40, 40}, iconAt{-60, 0},
        priceTextAt{20, 0}, priceTextSize{120, 56};
    float font = 34;
    double checkSeconds = 1;   // of real time between countdown checks
} kBanner;

GameMaster* BannerMaster(Platform::Engine& engine) { return GameMaster::instance(engine); }

// Offline the client reaches no server, the file store included: a banner shows only a picture
// the cache already holds.
bool BannerOffline(Platform::Engine& engine) {
    // With no game master the answer is false, so the fetch takes the online path.
    const GameMaster* master = BannerMaster(engine);
    return master && master->offlineMode;
}


// What a picture fetch hands back to the routine that waits for it.
struct BannerFetch {
    // Stays empty until a picture arrives, so an empty value after the wait means the load failed.
    std::optional<Platform::Texture2D> picture;
};

// The picture of `address` by the image cache's rules in `folder`, into `out`, as a routine of
// `owner` (it ends with the banner).
Platform::RoutineId BannerFetchPicture(Platform::Component& owner, const std::string& address, std::string_view folder,
                                       const std::shared_ptr<BannerFetch>& out) {
    // The offline branch finishes before it returns: `out` is already filled or left empty, and
    // the default id tells the caller there is no routine to wait for. Old records are cleared
    // before the lookup, so a picture dropped by that clearing is not shown.
    if (BannerOffline(owner.engine())) {
        WebAPIRequest::ClearOldImageRecords(owner.engine(), folder);
        out->picture = WebAPIRequest::LoadImageFromCache(owner.engine(), address, folder);
        return {};
    }
    // The callback holds its own share of `out`, so the result has somewhere to go even if the
    // routine waiting for it was stopped in the meantime.
    return owner.StartRoutine(WebAPIRequest::FetchCachedPicture(owner.engine(), address, address, std::string(folder),
                                                                [out](std::optional<Platform::Texture2D> p) { out->picture = std::move(p); }));
}

// Picks the date the countdown runs to. Any other mode gives no date, and UpdateTimer then neither
// writes a time nor hides the banner. The modes listed here must match those that show the time
// group at the end of SetSpecialOfferAsync.
std::optional<DateTime> BannerTimerEnd(const SDD::CurrentOffer& offer) {
    switch (offer.TimerMode) {
        case SDD::OfferTimerMode::Minimum: return offer.KeepUntil;
        case SDD::OfferTimerMode::Maximum: return offer.DropAfter;
        case SDD::OfferTimerMode::End: return offer.End;
        default: return std::nullopt;
    }
}

}  // namespace

// ----- the adapter -----

void BattleScreenBannerAdapter::AddBadImageURL(Platform::Engine& engine, const std::string& imageURL) {
    // Holds the offer's picture address as the offer states it, not the rewritten banner address,
    // because ValidateOffer compares against the offer's own field. Adding an address twice keeps
    // one entry.
    std::vector<std::string>& bad = shared(engine).badImageURLs;
    if (std::find(bad.begin(), bad.end(), imageURL) == bad.end()) bad.push_back(imageURL);
}

bool BattleScreenBannerAdapter::ValidateOffer(Platform::Engine& engine, const SDD::CurrentOffer* offer) {
    if (!offer) return false;
    const std::vector<std::string>& bad = shared(engine).badImageURLs;
    // An offer without a picture address passes here; GetItemTemplate turns it away by its own
    // test.
    return !offer->ImageURL || std::find(bad.begin(), bad.end(), *offer->ImageURL) == bad.end();
}

int32_t BattleScreenBannerAdapter::GetItemTemplate(int32_t position) const {
    // A position out of range answers with the placeholder's template, not with NO_TEMPLATE, and
    // so does an item without an offer.
    if (position < 0 || position >= GetItemCount()) return EMPTY_TEMPLATE;
    const std::optional<SDD::CurrentOffer>& offer = items_[static_cast<size_t>(position)].offer;
    if (!offer) return EMPTY_TEMPLATE;
    if (!offer->ImageURL || offer->ImageURL->empty() || !ValidateOffer(engine_, &*offer)) return NO_TEMPLATE;
    return OFFER_TEMPLATE;
}

bool BattleScreenBannerAdapter::hasDiff(const std::vector<BannerItem>& newItems) const {
    // `set_` makes the first SetItems count as a change even when its list is empty, as the empty
    // starting list would otherwise compare equal.
    if (!set_ || newItems.size() != items_.size()) return true;
    // Only the picture address is compared, and position plays no part: old items with pictures A,
    // B against new ones B, A give no difference, while B, C does because C has no match.
    const auto hasDiffOffer = [&](const SDD::CurrentOffer& offer) {
        return std::none_of(items_.begin(), items_.end(),
                            [&](const BannerItem& old) { return old.offer && old.offer->ImageURL == offer.ImageURL; });
    };
    const bool oldHasPlaceholder = std::any_of(items_.begin(), items_.end(), [](const BannerItem& i) { return !i.offer; });
    for (const BannerItem& item : newItems) {
        // A placeholder matches any old placeholder, since it carries no data to compare.
        if (item.offer ? hasDiffOffer(*item.offer) : !oldHasPlaceholder) return true;
    }
    return false;
}

void BattleScreenBannerAdapter::SetItems(std::vector<BannerItem> items) {
    // Must run before the move below, because hasDiff compares the new list with the one still in
    // `items_`.
    const bool differs = hasDiff(items);
    items_ = std::move(items);
    set_ = true;
    // The items are replaced either way. Without a rebuild, a banner already on a page keeps the
    // copy of the offer it was given until its page is populated again.
    if (differs) notifyDataChanged();
}

void BattleScreenBannerAdapter::notifyDataChanged() {
    // The positions are rebuilt before the scroller is told, since it reads the strip through
    // them. With three items of which the second has no template, `shown_` becomes 0, 2: ItemCount
    // gives 2 and Populate(1) fills the page from item 2.
    shown_.clear();
    for (int32_t i = 0; i < GetItemCount(); ++i)
        if (GetItemTemplate(i) != NO_TEMPLATE) shown_.push_back(static_cast<size_t>(i));
    if (scroller_) scroller_->NotifyDataSetChanged();
}

void BattleScreenBannerAdapter::Populate(Platform::GameObject& page, int32_t index) {
    if (index < 0 || index >= ItemCount()) return;
    const size_t position = shown_[static_cast<size_t>(index)];
    if (position >= items_.size()) return;
    const BannerItem& item = items_[position];
    // Both halves start inactive in BannerPageTemplate and the unused one is switched off below,
    // so the search has to find inactive components too.
    auto* banner = page.FindInChildren<BattleScreenBannerUI>(true);
    auto* placeholder = page.FindInChildren<BattleScreenEmptyBannerUI>(true);
    // Activation comes before PopulateOffer so that an offer already expired can switch its banner
    // off again and have the last word. If enabling starts a load still pending for the page's
    // former offer, PopulateOffer stops it.
    if (banner) banner->object().SetActive(item.offer.has_value());
    if (placeholder) placeholder->object().SetActive(!item.offer);
    if (item.offer) {
        if (banner) banner->PopulateOffer(*item.offer, offerSource_);
    } else if (placeholder) {
        placeholder->PopulateBanner(item);
    }
}

// ----- the offer banner -----

std::string BattleScreenBannerUI::BannerAddress(std::string_view imageUrl) {
    // Replaces each match from left to right: "a/images/b.png" becomes "a/banners/b.png". An
    // address without a match is returned unchanged.
    static constexpr std::string_view from = "/images/", to = "/banners/";
    std::string address;
    size_t start = 0;
    for (size_t at = imageUrl.find(from); at != std::string_view::npos; at = imageUrl.find(from, start)) {
        address.append(imageUrl.substr(start, at - start)).append(to);
        // The search goes on after the whole match, closing slash included, so "/images/images/x"
        // becomes "/banners/images/x": the second "images" no longer has a leading slash to match.
        start = at + from.size();
    }
    address.append(imageUrl.substr(start));
    return address;
}

void BattleScreenBannerUI::PopulateOffer(const SDD::CurrentOffer& newOffer, IOfferSource* source) {
    offer = newOffer;
    offerSource = source;
    // Runs before the load is started: an expired offer deactivates the object here, so the check
    // at the end fails and no picture is fetched for it.
    UpdateTimer();
    // A page can be filled again for another offer, so the former picture is hidden until the new
    // one is there.
    if (Platform::RawImage* picture = image.get()) picture->color = kBanner.clear;
    // Without this a slower load for the former offer could finish later and overwrite the new
    // picture and price.
    if (loading_) StopRoutine(loading_);
    loadPending_ = true;
    // An object that is already active gets no enabling hook, so the hook is called by hand; an
    // inactive one keeps `loadPending_` set until it is enabled.
    if (IsActiveAndEnabled()) OnEnabled();
}

void BattleScreenBannerUI::OnEnabled() {
    if (!loadPending_ || !offer) return;
    // Cleared before the routine starts, so that being switched off and on again, by the routine
    // itself included, does not start a second load.
    loadPending_ = false;
    loading_ = StartRoutine(SetSpecialOfferAsync(*offer));
}

// Takes the offer by value: the routine is suspended during the fetch, and `offer` may be replaced
// meanwhile.
Platform::Routine BattleScreenBannerUI::SetSpecialOfferAsync(SDD::CurrentOffer currentOffer) {
    Platform::Engine& app = engine();
    const std::string address = BannerAddress(currentOffer.ImageURL.value_or(""));
    // A picture that failed before is not tried again this run.
    if (!BattleScreenBannerAdapter::ValidateOffer(app, &currentOffer)) {
        object().SetActive(false);
        co_return;
    }
    auto fetched = std::make_shared<BannerFetch>();
    co_await Platform::WaitFor(BannerFetchPicture(*this, address, WebAPIRequest::OFFERS_BANNER_FOLDER, fetched));
    // The banner is visible exactly when its picture was obtained; the comparison avoids a
    // needless switch.
    if (object().ActiveSelf() != fetched->picture.has_value()) object().SetActive(fetched->picture.has_value());
    if (!fetched->picture) {
        BattleScreenBannerAdapter::AddBadImageURL(app, currentOffer.ImageURL.value_or(""));
        app.log().Error("Banner image failed to load: " + address);
        co_return;
    }
    if (Platform::RawImage* picture = image.get()) {
        picture->runtimeTexture = Toolkit::PictureTexture(*fetched->picture, address);
        picture->color = Platform::Colors::White;
    }
    const Platform::Localization& texts = Platform::Localization::Of(app);
    switch (currentOffer.Type) {
        case SDD::OfferPurchaseType::Free:
            Toolkit::Show(priceGoldGemGroup, false);
            Toolkit::Show(priceGroup, true);
            // An empty localized text falls back to the English word, so the price box is not left
            // blank.
            if (priceText) priceText->SetText(texts.Get("Free").empty() ? "Free" : texts.Get("Free"));
            break;
        case SDD::OfferPurchaseType::Gem:
        // Gems and coins share one group and one amount text; exactly one of the two icons is
        // shown.
        case SDD::OfferPurchaseType::Coin: {
            const bool gem = currentOffer.Type == SDD::OfferPurchaseType::Gem;
            Toolkit::Show(priceGoldGemGroup, true);
            Toolkit::Show(priceGroup, false);
            Toolkit::Show(gemImage, gem);
            Toolkit::Show(goldImage, !gem);
            if (priceGoldGem) priceGoldGem->SetText(std::to_string(currentOffer.quantity));
            break;
        }
        default: break;
    }
    const SDD::OfferTimerMode mode = currentOffer.TimerMode;
    Toolkit::Show(timeGroup, mode == SDD::OfferTimerMode::End || mode == SDD::OfferTimerMode::Maximum || mode == SDD::OfferTimerMode::Minimum);
}

void BattleScreenBannerUI::OnFrame() {
    const double now = engine().time().UnscaledNow();
    // Uses unscaled time, so slowing or pausing the game's clock does not hold up the countdown.
    // The check runs once strictly more than `checkSeconds` has passed.
    if (now - lastInvalidateCheck <= kBanner.checkSeconds) return;
    UpdateTimer();
    lastInvalidateCheck = now;
}

void BattleScreenBannerUI::UpdateTimer() {
    if (!offer) {
        object().SetActive(false);
        return;
    }
    const std::optional<DateTime> end = BannerTimerEnd(*offer);
    if (!end) return;
    GameMaster* master = BannerMaster(engine());
    const int64_t remaining = end->Ticks() - ToDateTime(master ? master->ClientTimeUTC() : Platform::UtcTime{}).Ticks();
    // Zero remaining still counts as running; the banner is hidden from the first negative value
    // on. This method never switches a banner on, so a hidden one returns only when something else
    // activates it.
    if (remaining >= 0) {
        if (timeText)
            timeText->SetText(UIStringUtils::TimeStringForSecondsShort(Platform::Localization::Of(engine()), Platform::UtcTicks(remaining),
                                                                       true, true));
    } else {
        object().SetActive(false);
    }
}

void BattleScreenBannerUI::OnBannerOfferClicked() {
    GameMaster* master = BannerMaster(engine());
    if (!master || !master->pmc || !master->pmc->player || !offer) return;
    // The answer to the claim may come after the banner is gone, so the callback holds a reference
    // it can test and drops the answer when it is null.
    Platform::Ref<BattleScreenBannerUI> self(*this);
    ClaimOffer(*master, *offer, [self](bool spendGems) {
        if (BattleScreenBannerUI* banner = self.get()) banner->SendClaim(spendGems);
    });
}

void BattleScreenBannerUI::SendClaim(bool spendGems) {
    GameMaster* master = BannerMaster(engine());
    // Tested again because time may have passed since the press; the claim is sent for the offer
    // the banner holds now.
    if (!master || !offer) return;
    // A claim that was not sent leaves the pending mark unset, so the strip is not held back
    // waiting for a reply.
    if (!SendOfferClaim(*master, *offer, offer->Track.value_or(""), offerSource, spendGems)) return;
    // The battle screen's banner claim is pending: the strip is not rebuilt until its reply.
    if (offerSource) offerSource->SetPendingPurchase(true);
}

// ----- the placeholder banner -----

std::string BattleScreenEmptyBannerUI::Address(Platform::Engine& engine) {
    GameMaster* master = BannerMaster(engine);
    // Each level of the rules may be absent, and an empty address counts as absent too.
    if (master && master->MetaRuleset && master->MetaRuleset->StoreRules && master->MetaRuleset->StoreRules->homeBannerURL &&
        !master->MetaRuleset->StoreRules->homeBannerURL->empty())
        return *master->MetaRuleset->StoreRules->homeBannerURL;
    return WebAPIRequest::Settings(engine).fileStoreBase + std::string(HEADER_DEFAULT);
}

// The item is ignored because a placeholder has no data of its own. The steps follow
// PopulateOffer: hide the old picture, stop the old load, then load now or on enabling.
void BattleScreenEmptyBannerUI::PopulateBanner(const BannerItem& /*emptyBanner*/) {
    if (Platform::RawImage* picture = image.get()) picture->color = kBanner.clear;
    if (loading_) StopRoutine(loading_);
    loadPending_ = true;
    if (IsActiveAndEnabled()) OnEnabled();
}

void BattleScreenEmptyBannerUI::OnEnabled() {
    if (!loadPending_) return;
    loadPending_ = false;
    // The address is worked out when the load starts, so a load delayed by an inactive page uses
    // the rules in force at that moment.
    loading_ = StartRoutine(LoadImageAsync(Address(engine())));
}

Platform::Routine BattleScreenEmptyBannerUI::LoadImageAsync(std::string address) {
    auto fetched = std::make_shared<BannerFetch>();
    co_await Platform::WaitFor(BannerFetchPicture(*this, address, WebAPIRequest::EMPTY_BANNER_FOLDER, fetched));
    if (object().ActiveSelf() != fetched->picture.has_value()) object().SetActive(fetched->picture.has_value());
    // Unlike an offer's picture, a failed placeholder address is not remembered, so the next
    // PopulateBanner tries it again.
    if (!fetched->picture) co_return;
    if (Platform::RawImage* picture = image.get()) {
        picture->color = Platform::Colors::White;
        picture->runtimeTexture = Toolkit::PictureTexture(*fetched->picture, address);
    }
}

Platform::Prefab BannerPageTemplate() {
    using Toolkit::Node;
    namespace Anchor = Toolkit::Anchor;
    const auto& k = kBanner;
    const auto label = [&](const char* name) {
        // Labels take no hits, so a press on a price or time text reaches the button of the whole
        // offer banner.
        return Node(name).Stretch().Text("").FontSize(k.font).Color(k.text).Align(Platform::TextAnchor::MiddleCenter).Hits(false);
    };
    // Both halves and the price and time groups start inactive: Populate picks the half, and
    // SetSpecialOfferAsync shows the groups once the picture is in.
    return Toolkit::PrefabOf(Node("").Children(
        Node("Offer").Stretch().With<BattleScreenBannerUI>().Image(k.clear).Button()
            .OnClick(&BattleScreenBannerUI::OnBannerOfferClicked).Active(false)
            .Children(Node("Picture").Stretch(k.pictureInsets).RawImage("", k.clear).Hits(false)
                                    .Bind(&BattleScreenBannerUI::image),
                                Node("Price").Anchor(Anchor::BottomRight).At(k.priceAt).Size(k.priceSize).Image(k.group)
                                    .Hits(false).Active(false).Bind(&BattleScreenBannerUI::priceGroup)
                                    .Children(std::move(label("Text").Bind(&BattleScreenBannerUI::priceText))),
                                Node("CurrencyPrice").Anchor(Anchor::BottomRight).At(k.priceAt).Size(k.priceSize)
                                    .Image(k.group).Hits(false).Active(false).Bind(&BattleScreenBannerUI::priceGoldGemGroup)
                                    .Children(Node("Gem").Anchor(Anchor::Center).At(k.iconAt).Size(k.iconSize)
                                                            .Image(k.gem).Hits(false).Bind(&BattleScreenBannerUI::gemImage),
                                                        Node("Gold").Anchor(Anchor::Center).At(k.iconAt).Size(k.iconSize)
                                                            .Image(k.gold).Hits(false).Bind(&BattleScreenBannerUI::goldImage),
                                                        std::move(label("Text").Anchor(Anchor::Center).At(k.priceTextAt)
                                                                      .Size(k.priceTextSize).Bind(&BattleScreenBannerUI::priceGoldGem))),
                                Node("Time").Anchor(Anchor::BottomLeft).At(k.timeAt).Size(k.timeSize).Image(k.group)
                                    .Hits(false).Active(false).Bind(&BattleScreenBannerUI::timeGroup)
                                    .Children(std::move(label("Text").Bind(&BattleScreenBannerUI::timeText)))),
        Node("Empty").Stretch().With<BattleScreenEmptyBannerUI>().Active(false)
            .Children(Node("Picture").Stretch(k.pictureInsets).RawImage("", k.clear).Hits(false)
                                    .Bind(&BattleScreenEmptyBannerUI::image))));
}

}  // namespace Quarrystone::Drovn::Game
