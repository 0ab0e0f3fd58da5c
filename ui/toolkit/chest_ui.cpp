/*
 * Drives a chest's two pictures: which one shows, whether the closed one is grey, and which
 * sprites they carry. The pictures are set from outside, and the grey and override paths check
 * each reference before using it.
 */
#include "ui/toolkit/chest_ui.h"

#include "ui/toolkit/screen_parts.h"
#include "ui/toolkit/sprite_manager.h"

namespace Quarrystone::Drovn::Game {

namespace {


}  // namespace

void ChestUI::ShowChestOpen() {
    Toolkit::Show(imageClosed, false);
    Toolkit::Show(imageOpen, true);
}

void ChestUI::ShowChestClosed() {
    Toolkit::Show(imageOpen, false);
    Toolkit::Show(imageClosed, true);
}

void ChestUI::SetGrayscale(bool setGray) {
    isGray_ = setGray;
    if (imageClosed) {
        const SpriteManager* sprites = SpriteManager::instance(engine());
        // An empty name takes the grey material off again. Without a sprite manager the platform's
        // own grey material is used.
        imageClosed->material = !setGray ? std::string() : sprites ? sprites->grayscaleMat : std::string(Platform::UiMaterials::Grayscale);
    }
    for (const Platform::Ref<Platform::GameObject>& part : disableWhenGray)
        if (part) part->SetActive(!setGray);
}

void ChestUI::CheckForChestOverride(const SpriteRules::ChestRule& rule, const SpriteRules& source) {
    const auto swap = [&](const std::optional<std::string>& url, const Platform::Ref<Platform::Image>& image) {
        if (!url || url->empty() || !image) return;
        // A picture missing from the cache leaves the current sprite in place.
        if (std::optional<std::string> sprite = source.CachedImage(*url, ImageFolder)) image->sprite = *sprite;
    };
    swap(rule.openImageOverrideUrl, imageOpen);
    swap(rule.closeImageOverrideUrl, imageClosed);
}

}  // namespace Quarrystone::Drovn::Game
