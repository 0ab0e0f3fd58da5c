#pragma once
// Tweens of interface elements: a rectangle's anchored position and size, a graphic's colour and
// alpha, a group's alpha. Each takes the component it writes to as its target, so that the engine
// kills the tween once the element is destroyed and it never writes to a component that is gone.

#include <glm/vec2.hpp>

#include "platform/tween/tween.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace Quarrystone::Drovn::Game {

Platform::Tween TweenAnchoredPosition(Platform::Tweens& tweens, Platform::RectTransform& rect, glm::vec2 end,
                                      float duration);
// The vertical anchored position alone; the horizontal one is left as it stands each frame.
Platform::Tween TweenAnchoredY(Platform::Tweens& tweens, Platform::RectTransform& rect, float end, float duration);
Platform::Tween TweenSizeDelta(Platform::Tweens& tweens, Platform::RectTransform& rect, glm::vec2 end,
                               float duration);
Platform::Tween TweenColor(Platform::Tweens& tweens, Platform::Graphic& graphic, Platform::Color end, float duration);
// The colour's alpha, its other channels kept. The stored alpha is written as the tween computes
// it, also past 1 (what is drawn saturates at 1).
Platform::Tween TweenAlpha(Platform::Tweens& tweens, Platform::Graphic& graphic, float end, float duration);
Platform::Tween TweenAlpha(Platform::Tweens& tweens, Platform::CanvasGroup& group, float end, float duration);

}  // namespace Quarrystone::Drovn::Game
