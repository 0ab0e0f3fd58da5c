#include "ui/menu/banner_carousel/banner_adapter.h"

#include <algorithm>
#include <utility>

#include "platform/text/localization.h"
#include "ui/toolkit/builder.h"

namespace Quarrystone::Drovn::Game {

namespace SDD = SharedDataDefinitions;

namespace {

// A banner's look: a picture (the offer's, a placeholder colour until images load) and its title.
constexpr struct {
    Platform::Color offer{0.55f, 0.3f, 0.6f, 1}, empty{0.3f, 0.3f, 0.38f, 1}, text{1, 1, 1, 1};
    Platform::Padding pictureInsets{8, 8, 8, 8};
    float titleSize = 44;
} B;

}  // namespace

bool BattleScreenBannerAdapter::ValidateOffer(Platform::Engine& engine, const SDD::CurrentOffer* offer) {
    if (!offer) return false;
    const std::vector<std::string>& failed = shared(engine).failedImages;
    return !offer->ImageURL || std::find(failed.begin(), failed.end(), *offer->ImageURL) == failed.end();
}

void BattleScreenBannerAdapter::SetItems(std::vector<BannerItem> items) {
    if (items == items_) return;
    items_ = std::move(items);
    if (scroller_) scroller_->NotifyDataSetChanged();
}

void BattleScreenBannerAdapter::Populate(Platform::GameObject& page, int32_t index) {
    auto* view = page.Find<BannerView>();
    if (!view || index < 0 || index >= ItemCount()) return;
    view->item = items_[static_cast<size_t>(index)];
    const Platform::Localization& table = Platform::Localization::Of(engine_);
    const std::optional<SDD::CurrentOffer>& offer = view->item.offer;
    if (view->picture) view->picture->SetColor(offer ? B.offer : B.empty);
    if (view->title) {
        // The offer's button text, else its name; the placeholder's own text.
        std::string text = offer ? offer->ButtonText.value_or(offer->Offer.value_or("")) : table.Get("EmptyBanner");
        view->title->SetText(text);
    }
}

Platform::Prefab BannerPageTemplate() {
    using Toolkit::Node;
    return Toolkit::PrefabOf(std::move(
        Node("").With<BannerView>().Children(
            Node("Picture").Stretch(B.pictureInsets).Image(B.empty).Hits(false).Bind(&BannerView::picture),
            Node("Title").Stretch().Text("").FontSize(B.titleSize).Color(B.text).Align(Platform::TextAnchor::MiddleCenter)
                .Hits(false).Bind(&BannerView::title))));
}

}  // namespace Quarrystone::Drovn::Game
