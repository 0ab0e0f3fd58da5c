#pragma once
// The placing and painting the battle display's templates share.

#include <glm/vec2.hpp>

#include "platform/engine/game_object.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace Quarrystone::Drovn::Game::HudParts {

// The object's rect at one anchor point, with its pivot, size and position from the anchor.
inline Platform::RectTransform& Placed(Platform::GameObject& object, glm::vec2 anchor, glm::vec2 pivot,
                                       glm::vec2 position, glm::vec2 size) {
    Platform::RectTransform& rect = Platform::RectOf(object);
    rect.SetAnchors(anchor, anchor);
    rect.SetPivot(pivot);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    return rect;
}

// A plain image of one colour on the object; takesHits: whether pointer hits stop on it.
inline Platform::Image& Filled(Platform::GameObject& object, Platform::Color color, bool takesHits = true) {
    Platform::Image& image = object.Add<Platform::Image>();
    image.color = color;
    image.raycastTarget = takesHits;
    return image;
}

}  // namespace Quarrystone::Drovn::Game::HudParts
