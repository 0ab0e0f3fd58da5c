#pragma once
// The one way to tween a part of a component: TweenMember for a member (or a getter and setter)
// of a component held by a Ref, and its kin below for the parts that are not one member (a
// rectangle's anchored x or y, a colour's alpha, a transform's position, scale or turn), with the
// punches and shakes that swing a part and bring it back; TweenMemberOf and its kin for what a
// component tweens of its own (a number it keeps, a counter it shows, the parts it holds), and
// TweenProgress for a motion of the caller's own. Sequences of them are laid out by
// Toolkit::Timeline (ui/toolkit/timeline.h).
//
//   Toolkit::TweenMember(swatch, &Image::color, Color{0, 0, 1, 1}, N.swatchSeconds).SetEase(Ease::Linear);
//   Toolkit::TweenMember(group, &CanvasGroup::alpha, 0.0f, 0.3f);
//   Toolkit::TweenMember(bar, &Image::fillAmount, &Image::SetFillAmount, 1.0f, 0.5f);   // a getter and a setter
//   TweenAnchoredY(tweens, rect, N.raisedY, N.raiseSeconds);
//   PunchLocalScale(tweens, badge.transform(), glm::vec3(N.punch), N.punchSeconds);
//   Toolkit::TweenMemberOf(*this, &Screen::shownGold, &Screen::SetShownGold, gold, N.countSeconds);   // a counter
//
// The component is the tween's target: destroying it (or its object) kills the tween before it
// writes again, and the tween never reads or writes through a dead Ref. A Ref that is already
// dead makes no tween (an inactive handle). The value is a float, a 2D, 3D or 4D vector (colours);
// a component's own member may also be an integer.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>

#include <cmath>
#include <concepts>
#include <functional>
#include <type_traits>

#include "platform/audio/audio.h"
#include "platform/engine/game_object.h"
#include "platform/text/number_format.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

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

// ----- the kin: parts that are not one member -----
// Each takes the component it writes to (or, for a transform, its object) as its target, so the
// engine kills the tween once that is destroyed; the accessors reach it through a Ref of their own
// at each step, so that a caller may give the tween another target (the screen that owns it) and
// stay safe. They hold that Ref only (the part is a type, not a function object held): small
// enough to be kept inside the tween, so that starting one takes nothing from the heap.

namespace detail {
// Whether a getter and a setter are kept inside the tween's function objects, off the heap.
template <class Get, class Set>
constexpr bool kFitInTheTween = sizeof(Get) <= 2 * sizeof(void*) && std::is_trivially_copyable_v<Get> &&
                                sizeof(Set) <= 2 * sizeof(void*) && std::is_trivially_copyable_v<Set>;

// Part: a type with `static V Get(C&)` and `static void Set(C&, V)`; C the target.
template <class Part, class V, class C>
Platform::Tween TweenPart(Platform::Tweens& tweens, C& target, V end, float duration) {
    const Platform::Ref<C> alive(target);
    auto get = [alive] {
        C* c = alive.get();
        return c ? Part::Get(*c) : V{};
    };
    auto set = [alive](V v) {
        if (C* c = alive.get()) Part::Set(*c, v);
    };
    static_assert(kFitInTheTween<decltype(get), decltype(set)>, "the accessors must fit inside the tween's function objects");
    return tweens.To<V>(get, set, end, duration).SetTarget(target);
}

// The same accessors for a punch or a shake of a 3D part: `swing` is the engine's Punch or Shake
// with its own numbers bound.
template <class Part, class C, class Swing>
Platform::Tween SwingPart(C& target, Swing swing) {
    const Platform::Ref<C> alive(target);
    auto get = [alive] {
        C* c = alive.get();
        return c ? Part::Get(*c) : glm::vec3{};
    };
    auto set = [alive](glm::vec3 v) {
        if (C* c = alive.get()) Part::Set(*c, v);
    };
    static_assert(kFitInTheTween<decltype(get), decltype(set)>, "the accessors must fit inside the tween's function objects");
    return swing(get, set).SetTarget(target);
}

struct AnchoredPositionPart {
    static glm::vec2 Get(Platform::RectTransform& r) { return r.anchoredPosition(); }
    static void Set(Platform::RectTransform& r, glm::vec2 p) { r.SetAnchoredPosition(p); }
};
struct AnchoredXPart {
    static float Get(Platform::RectTransform& r) { return r.anchoredPosition().x; }
    static void Set(Platform::RectTransform& r, float x) { r.SetAnchoredPosition({x, r.anchoredPosition().y}); }
};
struct AnchoredYPart {
    static float Get(Platform::RectTransform& r) { return r.anchoredPosition().y; }
    static void Set(Platform::RectTransform& r, float y) { r.SetAnchoredPosition({r.anchoredPosition().x, y}); }
};
// The anchored position as a 3D value (z 0), for a shake; the rounded form lands on whole units.
struct AnchoredPosition3Part {
    static glm::vec3 Get(Platform::RectTransform& r) { return glm::vec3(r.anchoredPosition(), 0); }
    static void Set(Platform::RectTransform& r, glm::vec3 p) { r.SetAnchoredPosition({p.x, p.y}); }
};
struct RoundedAnchoredPosition3Part {
    static glm::vec3 Get(Platform::RectTransform& r) { return glm::vec3(r.anchoredPosition(), 0); }
    static void Set(Platform::RectTransform& r, glm::vec3 p) { r.SetAnchoredPosition({std::round(p.x), std::round(p.y)}); }
};
struct SizeDeltaPart {
    static glm::vec2 Get(Platform::RectTransform& r) { return r.sizeDelta(); }
    static void Set(Platform::RectTransform& r, glm::vec2 s) { r.SetSizeDelta(s); }
};
struct GraphicColorPart {
    static glm::vec4 Get(Platform::Graphic& g) { return g.color; }
    static void Set(Platform::Graphic& g, glm::vec4 c) { g.SetColor(c); }
};
struct GraphicAlphaPart {
    static float Get(Platform::Graphic& g) { return g.color.a; }
    static void Set(Platform::Graphic& g, float a) { g.SetAlpha(a); }
};
struct GroupAlphaPart {
    static float Get(Platform::CanvasGroup& g) { return g.alpha; }
    static void Set(Platform::CanvasGroup& g, float a) { g.SetAlpha(a); }
};
// The transform's parts, its object the target.
struct RotationZ3Part {   // the turn about z as a 3D value (x and y 0), for a shake
    static glm::vec3 Get(Platform::GameObject& o) { return {0, 0, glm::degrees(glm::roll(o.transform().localRotation()))}; }
    static void Set(Platform::GameObject& o, glm::vec3 v) {
        o.transform().SetLocalRotation(glm::angleAxis(glm::radians(v.z), glm::vec3(0, 0, 1)));
    }
};
template <int Axis>
struct ScaleAxisPart {
    static float Get(Platform::GameObject& o) { return o.transform().localScale()[Axis]; }
    static void Set(Platform::GameObject& o, float v) {
        glm::vec3 s = o.transform().localScale();
        s[Axis] = v;
        o.transform().SetLocalScale(s);
    }
};
template <int Axis>
struct PositionAxisPart {
    static float Get(Platform::GameObject& o) { return o.transform().Position()[Axis]; }
    static void Set(Platform::GameObject& o, float v) {
        glm::vec3 p = o.transform().Position();
        p[Axis] = v;
        o.transform().SetPosition(p);
    }
};
struct PositionPart {
    static glm::vec3 Get(Platform::GameObject& o) { return o.transform().Position(); }
    static void Set(Platform::GameObject& o, glm::vec3 p) { o.transform().SetPosition(p); }
};
struct LocalPositionPart {
    static glm::vec3 Get(Platform::GameObject& o) { return o.transform().localPosition(); }
    static void Set(Platform::GameObject& o, glm::vec3 p) { o.transform().SetLocalPosition(p); }
};
struct LocalScalePart {
    static glm::vec3 Get(Platform::GameObject& o) { return o.transform().localScale(); }
    static void Set(Platform::GameObject& o, glm::vec3 s) { o.transform().SetLocalScale(s); }
};
struct RotationZPart {
    static float Get(Platform::GameObject& o) { return glm::degrees(glm::roll(o.transform().localRotation())); }
    static void Set(Platform::GameObject& o, float degrees) {
        o.transform().SetLocalRotation(glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1)));
    }
};
}  // namespace detail

inline Platform::Tween TweenAnchoredPosition(Platform::Tweens& tweens, Platform::RectTransform& rect, glm::vec2 end,
                                             float duration) {
    return detail::TweenPart<detail::AnchoredPositionPart>(tweens, rect, end, duration);
}
// One coordinate of the anchored position; the other is left as it stands each frame.
inline Platform::Tween TweenAnchoredX(Platform::Tweens& tweens, Platform::RectTransform& rect, float end, float duration) {
    return detail::TweenPart<detail::AnchoredXPart>(tweens, rect, end, duration);
}
inline Platform::Tween TweenAnchoredY(Platform::Tweens& tweens, Platform::RectTransform& rect, float end, float duration) {
    return detail::TweenPart<detail::AnchoredYPart>(tweens, rect, end, duration);
}
inline Platform::Tween TweenSizeDelta(Platform::Tweens& tweens, Platform::RectTransform& rect, glm::vec2 end, float duration) {
    return detail::TweenPart<detail::SizeDeltaPart>(tweens, rect, end, duration);
}
inline Platform::Tween TweenColor(Platform::Tweens& tweens, Platform::Graphic& graphic, Platform::Color end, float duration) {
    return detail::TweenPart<detail::GraphicColorPart>(tweens, graphic, glm::vec4(end), duration);
}
// The colour's alpha, its other channels kept. The stored alpha is written as the tween computes
// it, also past 1 (what is drawn saturates at 1).
inline Platform::Tween TweenAlpha(Platform::Tweens& tweens, Platform::Graphic& graphic, float end, float duration) {
    return detail::TweenPart<detail::GraphicAlphaPart>(tweens, graphic, end, duration);
}
inline Platform::Tween TweenAlpha(Platform::Tweens& tweens, Platform::CanvasGroup& group, float end, float duration) {
    return detail::TweenPart<detail::GroupAlphaPart>(tweens, group, end, duration);
}
// One axis of the local scale; the others are left as they stand each frame.
inline Platform::Tween TweenScaleX(Platform::Tweens& tweens, Platform::Transform& transform, float end, float duration) {
    return detail::TweenPart<detail::ScaleAxisPart<0>>(tweens, transform.object(), end, duration);
}
inline Platform::Tween TweenScaleY(Platform::Tweens& tweens, Platform::Transform& transform, float end, float duration) {
    return detail::TweenPart<detail::ScaleAxisPart<1>>(tweens, transform.object(), end, duration);
}
// One axis of the world position (0 x, 1 y, 2 z); the others are left as they stand each frame.
inline Platform::Tween TweenPositionAlong(Platform::Tweens& tweens, Platform::Transform& transform, int axis, float end,
                                          float duration) {
    Platform::GameObject& o = transform.object();
    if (axis == 0) return detail::TweenPart<detail::PositionAxisPart<0>>(tweens, o, end, duration);
    if (axis == 1) return detail::TweenPart<detail::PositionAxisPart<1>>(tweens, o, end, duration);
    return detail::TweenPart<detail::PositionAxisPart<2>>(tweens, o, end, duration);
}
// The transform's world position, its local position and its local scale.
inline Platform::Tween TweenPosition(Platform::Tweens& tweens, Platform::Transform& transform, glm::vec3 end, float duration) {
    return detail::TweenPart<detail::PositionPart>(tweens, transform.object(), end, duration);
}
inline Platform::Tween TweenLocalPosition(Platform::Tweens& tweens, Platform::Transform& transform, glm::vec3 end,
                                          float duration) {
    return detail::TweenPart<detail::LocalPositionPart>(tweens, transform.object(), end, duration);
}
inline Platform::Tween TweenLocalScale(Platform::Tweens& tweens, Platform::Transform& transform, glm::vec3 end,
                                       float duration) {
    return detail::TweenPart<detail::LocalScalePart>(tweens, transform.object(), end, duration);
}
// A punch swings the local position or scale by `amount` and back, ending where it began; a shake
// moves the local position by up to `strength` in random directions (see Platform::Tweens).
inline Platform::Tween PunchLocalPosition(Platform::Tweens& tweens, Platform::Transform& transform, glm::vec3 amount,
                                          float duration, int vibrato = 10, float elasticity = 1) {
    return detail::SwingPart<detail::LocalPositionPart>(transform.object(), [&](auto get, auto set) {
        return tweens.Punch(get, set, amount, duration, vibrato, elasticity);
    });
}
inline Platform::Tween PunchLocalScale(Platform::Tweens& tweens, Platform::Transform& transform, glm::vec3 amount,
                                       float duration, int vibrato = 10, float elasticity = 1) {
    return detail::SwingPart<detail::LocalScalePart>(transform.object(), [&](auto get, auto set) {
        return tweens.Punch(get, set, amount, duration, vibrato, elasticity);
    });
}
inline Platform::Tween ShakeLocalPosition(Platform::Tweens& tweens, Platform::Transform& transform, glm::vec3 strength,
                                          float duration, int vibrato = 10) {
    return detail::SwingPart<detail::LocalPositionPart>(transform.object(), [&](auto get, auto set) {
        return tweens.Shake(get, set, strength, duration, vibrato);
    });
}
// The anchored position shaken in its plane (the strength's z is best 0); with `wholeUnits` each
// step lands on whole units.
inline Platform::Tween ShakeAnchoredPosition(Platform::Tweens& tweens, Platform::RectTransform& rect, glm::vec3 strength,
                                             float duration, int vibrato = 10, bool wholeUnits = false) {
    const auto shake = [&](auto get, auto set) { return tweens.Shake(get, set, strength, duration, vibrato); };
    return wholeUnits ? detail::SwingPart<detail::RoundedAnchoredPosition3Part>(rect, shake)
                      : detail::SwingPart<detail::AnchoredPosition3Part>(rect, shake);
}
// The turn about the z axis shaken by up to `degrees`.
inline Platform::Tween ShakeRotationZ(Platform::Tweens& tweens, Platform::Transform& transform, float degrees, float duration,
                                      int vibrato = 10) {
    return detail::SwingPart<detail::RotationZ3Part>(transform.object(), [&](auto get, auto set) {
        return tweens.Shake(get, set, {0, 0, degrees}, duration, vibrato);
    });
}
// Degrees about the z axis, from the turn the transform has when the tween starts.
inline Platform::Tween TweenRotationZ(Platform::Tweens& tweens, Platform::Transform& transform, float endDegrees,
                                      float duration) {
    return detail::TweenPart<detail::RotationZPart>(tweens, transform.object(), endDegrees, duration);
}

// ----- what a component tweens of its own: its members, and the parts it holds -----
// The owner (the component itself, or one that holds the part by a Ref member) is the tween's
// target: destroying it kills the tween, and a part is reached through the owner's Ref at each
// step, so that a part destroyed before its owner is no longer read or written. The accessors hold
// only the owner's address and the member's: small enough to be kept inside the tween, so that
// making one takes nothing from the heap. The owner stays the target (give the tween no other):
// the engine never lets the accessors reach it once it is destroyed.

// A value an owner's member may hold: a tween value, or an integer, rounded to the nearest (halves
// to even) at every step.
template <class V>
concept MemberValue = Platform::TweenValue<V> || std::same_as<V, int>;

namespace detail {
template <class V, class Get, class Set>
Platform::Tween ValueTween(Platform::Tweens& tweens, Get get, Set set, V end, float duration) {
    if constexpr (std::is_same_v<V, int>) return tweens.ToInt(std::move(get), std::move(set), end, duration);
    else return tweens.To<V>(std::move(get), std::move(set), end, duration);
}

// Part: a type with `static V Get(C&)` and `static void Set(C&, V)`.
template <class Part, class V, class Owner, class C>
Platform::Tween TweenOwnedPart(Owner& owner, Platform::Ref<C> Owner::*part, V end, float duration) {
    Owner* o = &owner;
    auto get = [o, part] {
        C* c = (o->*part).get();
        return c ? Part::Get(*c) : V{};
    };
    auto set = [o, part](V v) {
        if (C* c = (o->*part).get()) Part::Set(*c, v);
    };
    static_assert(kFitInTheTween<decltype(get), decltype(set)>, "the accessors must fit inside the tween's function objects");
    return Platform::Tweens::Of(owner.engine()).template To<V>(get, set, end, duration).SetTarget(owner);
}

struct VolumePart {
    static float Get(Platform::AudioSource& a) { return a.volume; }
    static void Set(Platform::AudioSource& a, float v) { a.volume = v; }
};
}  // namespace detail

// A member of the owner itself:
//   TweenMemberOf(*this, &AudioManager::sfxVolume, quiet, h).SetEase(curve);
template <class Owner, class B, MemberValue V>
    requires std::is_base_of_v<B, Owner> && std::is_base_of_v<Platform::Component, Owner>
Platform::Tween TweenMemberOf(Owner& owner, V B::*member, std::type_identity_t<V> end, float duration) {
    B* o = &owner;
    auto get = [o, member] { return o->*member; };
    auto set = [o, member](V v) { o->*member = v; };
    static_assert(detail::kFitInTheTween<decltype(get), decltype(set)>, "the accessors must fit inside the tween's function objects");
    return detail::ValueTween<V>(Platform::Tweens::Of(owner.engine()), get, set, end, duration).SetTarget(owner);
}
// The member read when the tween starts, each step written through the owner's setter (which
// stores it and shows it): a counter counting on the screen. The setter's address is too big for
// the tween's own room: this one takes one function object from the heap.
//   TweenMemberOf(*this, &CraftingScreen::currentDustQty, &CraftingScreen::SetDustSpent, left, d);
template <class Owner, class B, class S, MemberValue V>
    requires std::is_base_of_v<B, Owner> && std::is_base_of_v<S, Owner> && std::is_base_of_v<Platform::Component, Owner>
Platform::Tween TweenMemberOf(Owner& owner, V B::*member, void (S::*setter)(V), std::type_identity_t<V> end, float duration) {
    Owner* o = &owner;
    return detail::ValueTween<V>(
               Platform::Tweens::Of(owner.engine()), [o, member] { return static_cast<B&>(*o).*member; },
               [o, setter](V v) { (static_cast<S&>(*o).*setter)(v); }, end, duration)
        .SetTarget(owner);
}

// A whole number counted from `from` to `end` on the text that `owner` holds in `label`, written
// with its thousands grouped ("N0") at each step; the count is kept by the tween alone.
//   TweenCountOf(*this, &BattlePage::victoryPointAmtLabel, before, after, N.countSeconds);
template <class Owner, class B, class T>
    requires std::is_base_of_v<Platform::Text, T> && std::is_base_of_v<B, Owner> && std::is_base_of_v<Platform::Component, Owner>
Platform::Tween TweenCountOf(Owner& owner, Platform::Ref<T> B::*label, int from, int end, float duration) {
    B* o = &owner;
    auto get = [from] { return from; };
    auto set = [o, label](int v) {
        if (T* text = (o->*label).get()) text->SetText(Platform::FormatNumber(v, "N0"));
    };
    static_assert(detail::kFitInTheTween<decltype(get), decltype(set)>, "the accessors must fit inside the tween's function objects");
    return Platform::Tweens::Of(owner.engine()).ToInt(get, set, end, duration).SetTarget(owner);
}

// The colour of the graphic that `owner` holds in `graphic`, the owner the tween's target:
//   darken_ = TweenColorOf(*this, &CardUI::cardArt, dimmed, hidingAnimDuration);
template <class Owner, class G>
    requires std::is_base_of_v<Platform::Graphic, G> && std::is_base_of_v<Platform::Component, Owner>
Platform::Tween TweenColorOf(Owner& owner, Platform::Ref<G> Owner::*graphic, Platform::Color end, float duration) {
    return detail::TweenOwnedPart<detail::GraphicColorPart, glm::vec4>(owner, graphic, glm::vec4(end), duration);
}
// The volume of the audio source that `owner` holds in `source`, the owner the tween's target.
template <class Owner>
    requires std::is_base_of_v<Platform::Component, Owner>
Platform::Tween TweenVolumeOf(Owner& owner, Platform::Ref<Platform::AudioSource> Owner::*source, float end, float duration) {
    return detail::TweenOwnedPart<detail::VolumePart, float>(owner, source, end, duration);
}

// ----- a motion of the caller's own -----
// A progress from 0 to 1 over `duration`, handed to `step` at each change (eased), for a motion no
// part names: two pages sliding by one value, a time label counting between two times. It has no
// target: give it the component whose parts `step` reaches.
inline Platform::Tween TweenProgress(Platform::Tweens& tweens, float duration, std::function<void(float)> step) {
    return tweens.To<float>([] { return 0.0f; }, std::move(step), 1.0f, duration);
}

}  // namespace Quarrystone::Drovn::Game::Toolkit

namespace Quarrystone::Drovn::Game {
// The kin by their plain names, as the screens call them.
using Toolkit::PunchLocalPosition;
using Toolkit::PunchLocalScale;
using Toolkit::ShakeAnchoredPosition;
using Toolkit::ShakeLocalPosition;
using Toolkit::ShakeRotationZ;
using Toolkit::TweenAlpha;
using Toolkit::TweenAnchoredPosition;
using Toolkit::TweenAnchoredX;
using Toolkit::TweenAnchoredY;
using Toolkit::TweenColor;
using Toolkit::TweenColorOf;
using Toolkit::TweenCountOf;
using Toolkit::TweenLocalPosition;
using Toolkit::TweenLocalScale;
using Toolkit::TweenMemberOf;
using Toolkit::TweenPosition;
using Toolkit::TweenPositionAlong;
using Toolkit::TweenProgress;
using Toolkit::TweenRotationZ;
using Toolkit::TweenScaleX;
using Toolkit::TweenScaleY;
using Toolkit::TweenSizeDelta;
using Toolkit::TweenVolumeOf;
}  // namespace Quarrystone::Drovn::Game
