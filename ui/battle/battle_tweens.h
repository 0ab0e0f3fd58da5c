#pragma once
// Tweens of single transform parts that the battle display's sequences use: the horizontal scale,
// the anchored x, the turn about the screen's normal. Each targets the transform it writes.

#include <glm/gtc/quaternion.hpp>

#include "platform/engine/game_object.h"
#include "platform/tween/tween.h"
#include "platform/ui/rect_transform.h"

namespace Quarrystone::Drovn::Game::BattleTweens {

// The transform is read only while its object lives: the tween dies with its target first.
inline Platform::Tween ScaleX(Platform::Tweens& tweens, Platform::Transform& transform, float end, float duration) {
    Platform::Transform* t = &transform;
    return tweens
        .To<float>([t] { return t->localScale().x; },
                   [t](float x) {
                       glm::vec3 s = t->localScale();
                       s.x = x;
                       t->SetLocalScale(s);
                   },
                   end, duration)
        .SetTarget(transform.object());
}

inline Platform::Tween AnchoredX(Platform::Tweens& tweens, Platform::RectTransform& rect, float end, float duration) {
    Platform::Ref<Platform::RectTransform> target(rect);
    return tweens
        .To<float>([target] { return target ? target->anchoredPosition().x : 0.0f; },
                   [target](float x) {
                       if (target) target->SetAnchoredPosition({x, target->anchoredPosition().y});
                   },
                   end, duration)
        .SetTarget(rect);
}

// Degrees about the z axis, from the turn the transform has when the tween starts.
inline Platform::Tween RotationZ(Platform::Tweens& tweens, Platform::Transform& transform, float endDegrees,
                                 float duration) {
    Platform::Transform* t = &transform;
    return tweens
        .To<float>([t] { return glm::degrees(glm::roll(t->localRotation())); },
                   [t](float degrees) { t->SetLocalRotation(glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1))); },
                   endDegrees, duration)
        .SetTarget(transform.object());
}

}  // namespace Quarrystone::Drovn::Game::BattleTweens
