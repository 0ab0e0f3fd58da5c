#pragma once
// The battle page's strip of offer banners: one banner for each showable current offer of the
// home tracks, or the one placeholder banner when no offer is valid.
//
// - BattleScreenBannerAdapter: tells the page scroller how many banners there are, which of the
//   two banner templates each uses (an offer without a picture address, or with one that failed
//   before, has none and is left out) and fills them. It rebuilds the strip only when the new
//   items differ by picture address, so a redraw with the same offers (even reordered or
//   repriced) leaves the strip where it is. The picture addresses that failed are remembered for
//   the run (`badImageURLs`).
// - BattleScreenBannerUI: an offer's banner: its picture from the image cache's "banner_offers"
//   folder (the offer's picture address with "/images/" turned into "/banners/"), its price, its
//   countdown (checked once per second of real time) and its claim.
// - BattleScreenEmptyBannerUI: the placeholder: the store rules' home banner picture, or the
//   default one on the file store, from the folder "banner_empty".
//
// A page of the scroller holds both templates ("Offer" and "Empty"); the adapter shows the one
// its item uses.

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/routine.h"
#include "platform/ui/graphic.h"
#include "presentation/shop.h"
#include "rules/store_state.h"
#include "ui/toolkit/page_scroller.h"

namespace Quarrystone::Drovn::Game {

// One banner: an offer, or the placeholder (EmptyBanner) when none.
struct BannerItem {
    std::optional<SharedDataDefinitions::CurrentOffer> offer;
    friend bool operator==(const BannerItem&, const BannerItem&) = default;
};
inline BannerItem EmptyBanner() { return {}; }

class BattleScreenBannerUI final : public Platform::Component {
public:
    Platform::Ref<Platform::RawImage> image;
    Platform::Ref<Platform::GameObject> priceGroup;
    Platform::Ref<Platform::Text> priceText;
    Platform::Ref<Platform::GameObject> timeGroup;
    Platform::Ref<Platform::Text> timeText;
    Platform::Ref<Platform::GameObject> priceGoldGemGroup;
    Platform::Ref<Platform::Text> priceGoldGem;
    Platform::Ref<Platform::GameObject> gemImage, goldImage;
    std::optional<SharedDataDefinitions::CurrentOffer> offer;
    IOfferSource* offerSource = nullptr;
    double lastInvalidateCheck = 0;

    // The picture's address on the banner folder of the file store.
    static std::string BannerAddress(std::string_view imageUrl);

    void PopulateOffer(const SharedDataDefinitions::CurrentOffer& newOffer, IOfferSource* source);
    void UpdateTimer();
    void OnBannerOfferClicked();

protected:
    void OnEnabled() override;
    void OnFrame() override;

private:
    Platform::Routine SetSpecialOfferAsync(SharedDataDefinitions::CurrentOffer currentOffer);
    void SendClaim(bool spendGems);
    Platform::RoutineId loading_{};
    bool loadPending_ = false;   // populated while inactive: the picture loads once it is enabled
};

class BattleScreenEmptyBannerUI final : public Platform::Component {
public:
    // The default placeholder picture's path under the file store's base.
    static constexpr std::string_view HEADER_DEFAULT = "z83-offerset/global/production/images/header_default.png";
    // The store rules' home banner address, else the default one on the file store.
    static std::string Address(Platform::Engine& engine);

    Platform::Ref<Platform::RawImage> image;
    void PopulateBanner(const BannerItem& emptyBanner);

protected:
    void OnEnabled() override;

private:
    Platform::Routine LoadImageAsync(std::string address);
    Platform::RoutineId loading_{};
    bool loadPending_ = false;
};

class BattleScreenBannerAdapter final : public IPageAdapter {
public:
    // Class-wide: the picture addresses of offers whose banner picture failed; never emptied
    // during a run.
    struct Shared {
        std::vector<std::string> badImageURLs;
    };
    static Shared& shared(Platform::Engine& engine) { return engine.Statics<Shared>(); }
    static void AddBadImageURL(Platform::Engine& engine, const std::string& imageURL);
    // The offer exists and its picture address has not failed before.
    static bool ValidateOffer(Platform::Engine& engine, const SharedDataDefinitions::CurrentOffer* offer);

    static constexpr int32_t OFFER_TEMPLATE = 0, EMPTY_TEMPLATE = 1, NO_TEMPLATE = -1;

    BattleScreenBannerAdapter(Platform::Engine& engine, IOfferSource* offerSource) : engine_(engine), offerSource_(offerSource) {}

    // Replaces the items; the strip is rebuilt only when they differ by hasDiff.
    void SetItems(std::vector<BannerItem> items);
    bool hasDiff(const std::vector<BannerItem>& newItems) const;
    const std::vector<BannerItem>& Items() const noexcept { return items_; }
    void SetScroller(InfinitePageScroller* scroller) { scroller_ = scroller; }
    IOfferSource* offerSource() const noexcept { return offerSource_; }

    // The items, every one (0 before the first SetItems).
    int32_t GetItemCount() const { return static_cast<int32_t>(items_.size()); }
    // The template of the item at `position` of the items.
    int32_t GetItemTemplate(int32_t position) const;

    // ----- IPageAdapter: the banners with a template, as of the last rebuild -----
    int32_t ItemCount() const override { return static_cast<int32_t>(shown_.size()); }
    void Populate(Platform::GameObject& page, int32_t index) override;

private:
    void notifyDataChanged();
    Platform::Engine& engine_;
    IOfferSource* offerSource_;
    InfinitePageScroller* scroller_ = nullptr;
    bool set_ = false;
    std::vector<BannerItem> items_;
    std::vector<size_t> shown_;   // the positions of the items with a template
};

// A banner page: the offer banner and the placeholder banner, one of them shown.
Platform::Prefab BannerPageTemplate();

}  // namespace Quarrystone::Drovn::Game
