/*
 * Builds tweens that read and write a transform through a getter and a setter, then ties each to
 * the transform's object. Nothing is read here: the start value is taken when the tween first
 * starts, after its delay. Each write replaces the whole vector, so of two tweens running on the
 * same property the last written wins.
 */
#include "platform/tween/transform_tweens.h"

namespace Quarrystone::Platform {
namespace {
// The transform is read only while its object lives: the target check comes first. The accessors
// hold a plain pointer, small enough for the tween to keep without the heap.
struct TransformLocalPosition {
    Transform* t;
    glm::vec3 operator()() const { return t->localPosition(); }
    void operator()(glm::vec3 p) const { t->SetLocalPosition(p); }
};
struct TransformLocalScale {
    Transform* t;
    glm::vec3 operator()() const { return t->localScale(); }
    void operator()(glm::vec3 s) const { t->SetLocalScale(s); }
};
// Both halves are the same type: the call without arguments reads, the one with a vector writes.
auto LocalPositionOf(Transform& t) { return std::pair{TransformLocalPosition{&t}, TransformLocalPosition{&t}}; }
auto LocalScaleOf(Transform& t) { return std::pair{TransformLocalScale{&t}, TransformLocalScale{&t}}; }
}  // namespace

// `end` is absolute unless SetRelative is called before the start: from x = 2, an end of 5 stops
// at 5, or at 7 when relative.
Tween TweenLocalPosition(Tweens& tweens, Transform& transform, glm::vec3 end, float duration) {
    auto [get, set] = LocalPositionOf(transform);
    return tweens.To<glm::vec3>(get, set, end, duration).SetTarget(transform.object());
}

Tween TweenPosition(Tweens& tweens, Transform& transform, glm::vec3 end, float duration) {
    Transform* t = &transform;
    return tweens.To<glm::vec3>([t] { return t->Position(); }, [t](glm::vec3 p) { t->SetPosition(p); }, end, duration)
        .SetTarget(transform.object());
}

Tween TweenLocalScale(Tweens& tweens, Transform& transform, glm::vec3 end, float duration) {
    auto [get, set] = LocalScaleOf(transform);
    return tweens.To<glm::vec3>(get, set, end, duration).SetTarget(transform.object());
}

// Vibrato 10 gives 11 half swings whatever the duration; elasticity 0 flattens those against
// `amount`.
Tween PunchLocalPosition(Tweens& tweens, Transform& transform, glm::vec3 amount, float duration, int vibrato,
                         float elasticity) {
    auto [get, set] = LocalPositionOf(transform);
    return tweens.Punch(get, set, amount, duration, vibrato, elasticity).SetTarget(transform.object());
}

Tween PunchLocalScale(Tweens& tweens, Transform& transform, glm::vec3 amount, float duration, int vibrato,
                      float elasticity) {
    auto [get, set] = LocalScaleOf(transform);
    return tweens.Punch(get, set, amount, duration, vibrato, elasticity).SetTarget(transform.object());
}

// Here vibrato counts per second: 10 over 0.5 s gives 5 noise points, fading back to the start.
Tween ShakeLocalPosition(Tweens& tweens, Transform& transform, glm::vec3 strength, float duration, int vibrato) {
    auto [get, set] = LocalPositionOf(transform);
    return tweens.Shake(get, set, strength, duration, vibrato).SetTarget(transform.object());
}

}  // namespace Quarrystone::Platform
