#pragma once
// The chest widget as the sprite manager keeps its templates: its open and closed pictures and the
// swap of either for a downloaded picture that the chest's rule names. The chest screens build on it.

#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/ui/graphic.h"
#include "ui/toolkit/sprite_rules.h"

namespace Quarrystone::Drovn::Game {

class ChestUI : public Platform::Component {
public:
    static constexpr std::string_view ImageFolder = "chests";

    Platform::Ref<Platform::Image> imageOpen, imageClosed;
    // Hidden while the chest is grey (a count, a glow).
    std::vector<Platform::Ref<Platform::GameObject>> disableWhenGray;

    // One picture shows, the other hides.
    void ShowChestOpen();
    void ShowChestClosed();
    // The closed picture, and its sprite (the slot's countdown mask copies it).
    Platform::Image* GetImage() const { return imageClosed.get(); }
    std::string GetImageSprite() const { return imageClosed ? imageClosed->sprite : std::string(); }
    // Only the closed picture turns grey (the grey material); `disableWhenGray` hides meanwhile.
    void SetGrayscale(bool setGray);
    bool isGray() const noexcept { return isGray_; }

    // When the rule names an open or closed override picture and the image cache holds it, that
    // picture replaces the matching one; otherwise the widget stays as it is.
    void CheckForChestOverride(const SpriteRules::ChestRule& rule, const SpriteRules& source);

private:
    bool isGray_ = false;
};

// The marker on the root of a card-of-the-day frame.
class CardOfTheDayBorder : public Platform::Component {};

}  // namespace Quarrystone::Drovn::Game
