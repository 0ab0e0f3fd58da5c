#pragma once
// Tweens of a transform's placement. Each takes the transform's object as its target, so that
// destroying the object kills the tween before it writes to a transform that is gone.

#include <glm/vec3.hpp>

#include "platform/engine/game_object.h"
#include "platform/tween/tween.h"

namespace Quarrystone::Platform {

Tween TweenLocalPosition(Tweens& tweens, Transform& transform, glm::vec3 end, float duration);
Tween TweenPosition(Tweens& tweens, Transform& transform, glm::vec3 end, float duration);
Tween TweenLocalScale(Tweens& tweens, Transform& transform, glm::vec3 end, float duration);
Tween PunchLocalPosition(Tweens& tweens, Transform& transform, glm::vec3 amount, float duration, int vibrato = 10,
                         float elasticity = 1);
Tween PunchLocalScale(Tweens& tweens, Transform& transform, glm::vec3 amount, float duration, int vibrato = 10,
                      float elasticity = 1);
Tween ShakeLocalPosition(Tweens& tweens, Transform& transform, glm::vec3 strength, float duration, int vibrato = 10);

}  // namespace Quarrystone::Platform
