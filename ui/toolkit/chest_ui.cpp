#include "ui/toolkit/chest_ui.h"

namespace Quarrystone::Drovn::Game {

void ChestUI::CheckForChestOverride(const SpriteRules::ChestRule& rule, const SpriteRules& source) {
    const auto swap = [&](const std::optional<std::string>& url, const Platform::Ref<Platform::Image>& image) {
        if (!url || url->empty() || !image) return;
        if (std::optional<std::string> sprite = source.CachedImage(*url, ImageFolder)) image->sprite = *sprite;
    };
    swap(rule.openImageOverrideUrl, imageOpen);
    swap(rule.closeImageOverrideUrl, imageClosed);
}

}  // namespace Quarrystone::Drovn::Game
