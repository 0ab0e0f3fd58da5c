#pragma once
// The items of the battle page's banner carousel and their adapter for the page scroller: each
// banner one current offer of the player's offer state, or the one placeholder banner when no
// offer is valid. The adapter replaces its items only when they differ, so a redraw that finds
// the same offers leaves the carousel where it is.

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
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

// What a banner page shows; the page template's root carries it.
class BannerView final : public Platform::Component {
public:
    Platform::Ref<Platform::Image> picture;
    Platform::Ref<Platform::Text> title;
    BannerItem item;
};

class BattleScreenBannerAdapter final : public IPageAdapter {
public:
    // Class-wide: the image addresses that failed to load; their offers are not shown.
    struct Shared {
        std::vector<std::string> failedImages;
    };
    static Shared& shared(Platform::Engine& engine) { return engine.Statics<Shared>(); }
    // The offer exists and its image has not failed to load before.
    static bool ValidateOffer(Platform::Engine& engine, const SharedDataDefinitions::CurrentOffer* offer);

    BattleScreenBannerAdapter(Platform::Engine& engine, IOfferSource* offerSource) : engine_(engine), offerSource_(offerSource) {}

    // Replaces the items and tells the scroller, only when they differ from the current ones.
    void SetItems(std::vector<BannerItem> items);
    const std::vector<BannerItem>& Items() const noexcept { return items_; }
    void SetScroller(InfinitePageScroller* scroller) { scroller_ = scroller; }
    IOfferSource* offerSource() const noexcept { return offerSource_; }

    int32_t ItemCount() const override { return static_cast<int32_t>(items_.size()); }
    void Populate(Platform::GameObject& page, int32_t index) override;

private:
    Platform::Engine& engine_;
    IOfferSource* offerSource_;
    InfinitePageScroller* scroller_ = nullptr;
    std::vector<BannerItem> items_;
};

// A banner page: its picture and its title, a BannerView at its root.
Platform::Prefab BannerPageTemplate();

}  // namespace Quarrystone::Drovn::Game
