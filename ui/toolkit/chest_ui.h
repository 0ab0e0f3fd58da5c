#pragma once
// The chest widget as the sprite manager keeps its templates: its open and closed pictures and the
// swap of either for a downloaded picture that the chest's rule names. The chest screens build on it.

#include "platform/engine/engine.h"
#include "platform/ui/graphic.h"
#include "ui/toolkit/sprite_rules.h"

namespace Quarrystone::Drovn::Game {

class ChestUI : public Platform::Component {
public:
    static constexpr std::string_view ImageFolder = "chests";

    Platform::Ref<Platform::Image> imageOpen, imageClosed;

    // When the rule names an open or closed override picture and the image cache holds it, that
    // picture replaces the matching one; otherwise the widget stays as it is.
    void CheckForChestOverride(const SpriteRules::ChestRule& rule, const SpriteRules& source);
};

// The marker on the root of a card-of-the-day frame.
class CardOfTheDayBorder : public Platform::Component {};

}  // namespace Quarrystone::Drovn::Game
