#pragma once
// Tweens of one member of a component held by a Ref, over the engine's tweens:
//
//   Toolkit::TweenMember(swatch, &Image::color, Color{0, 0, 1, 1}, N.swatchSeconds).SetEase(Ease::Linear);
//   Toolkit::TweenMember(group, &CanvasGroup::alpha, 0.0f, 0.3f);
//   Toolkit::TweenMember(bar, &Image::fillAmount, &Image::SetFillAmount, 1.0f, 0.5f);   // a getter and a setter
//
// The component is the tween's target: destroying it (or its object) kills the tween before it
// writes again, and the tween never reads or writes through a dead Ref. A Ref that is already
// dead makes no tween (an inactive handle). The value is a float, a 2D, 3D or 4D vector (colours).

#include <type_traits>

#include "platform/engine/game_object.h"
#include "platform/tween/tween.h"

namespace Quarrystone::Drovn::Game::Toolkit {

template <class T, class B, class V>
    requires std::is_base_of_v<B, T> && Platform::TweenValue<V>
Platform::Tween TweenMember(const Platform::Ref<T>& target, V B::*member, std::type_identity_t<V> end, float duration) {
    T* live = target.get();
    if (!live) return {};
    return Platform::Tweens::Of(live->engine())
        .template To<V>([target, member] { return target ? static_cast<B&>(*target).*member : V{}; },
               [target, member](V v) {
                   if (target) static_cast<B&>(*target).*member = v;
               },
               end, duration)
        .SetTarget(*live);
}

template <class T, class G, class S, class V>
    requires std::is_base_of_v<G, T> && std::is_base_of_v<S, T> && Platform::TweenValue<V>
Platform::Tween TweenMember(const Platform::Ref<T>& target, V (G::*get)() const, void (S::*set)(V), std::type_identity_t<V> end,
                            float duration) {
    T* live = target.get();
    if (!live) return {};
    return Platform::Tweens::Of(live->engine())
        .template To<V>([target, get] { return target ? (static_cast<const G&>(*target).*get)() : V{}; },
               [target, set](V v) {
                   if (target) (static_cast<S&>(*target).*set)(v);
               },
               end, duration)
        .SetTarget(*live);
}

}  // namespace Quarrystone::Drovn::Game::Toolkit
