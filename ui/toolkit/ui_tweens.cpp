/*
 * Makes tweens that move one property of an interface component. Each function pairs a getter with
 * a setter, passes them to the tween engine with the end value and duration, and returns the tween
 * so that callers can go on to set an ease or make the end relative.
 */
#include "ui/toolkit/ui_tweens.h"

namespace Quarrystone::Drovn::Game {

using namespace Quarrystone::Platform;

// The accessors hold plain pointers: the tween's target check comes before every read and write,
// so they are used only while the component lives.

Tween TweenAnchoredPosition(Tweens& tweens, RectTransform& rect, glm::vec2 end, float duration) {
    RectTransform* r = &rect;
    return tweens
        .To<glm::vec2>([r] { return r->anchoredPosition(); }, [r](glm::vec2 p) { r->SetAnchoredPosition(p); }, end,
                       duration)
        .SetTarget(rect);
}

// The setter reads x at the moment of writing, so something else may move x meanwhile: if x has
// reached 15 by then, (15, y) is written and that movement is kept.
Tween TweenAnchoredY(Tweens& tweens, RectTransform& rect, float end, float duration) {
    RectTransform* r = &rect;
    return tweens
        .To<float>([r] { return r->anchoredPosition().y; },
                   [r](float y) { r->SetAnchoredPosition({r->anchoredPosition().x, y}); }, end, duration)
        .SetTarget(rect);
}

Tween TweenSizeDelta(Tweens& tweens, RectTransform& rect, glm::vec2 end, float duration) {
    RectTransform* r = &rect;
    return tweens.To<glm::vec2>([r] { return r->sizeDelta(); }, [r](glm::vec2 s) { r->SetSizeDelta(s); }, end, duration)
        .SetTarget(rect);
}

// Colour is interpolated as four floats, alpha included, so a TweenAlpha running on the same
// graphic would write the same channel.
Tween TweenColor(Tweens& tweens, Graphic& graphic, Color end, float duration) {
    Graphic* g = &graphic;
    return tweens.To<glm::vec4>([g] { return g->color; }, [g](glm::vec4 c) { g->SetColor(c); }, end, duration)
        .SetTarget(graphic);
}

Tween TweenAlpha(Tweens& tweens, Graphic& graphic, float end, float duration) {
    Graphic* g = &graphic;
    return tweens.To<float>([g] { return g->color.a; }, [g](float a) { g->SetAlpha(a); }, end, duration)
        .SetTarget(graphic);
}

Tween TweenAlpha(Tweens& tweens, CanvasGroup& group, float end, float duration) {
    CanvasGroup* g = &group;
    return tweens.To<float>([g] { return g->alpha; }, [g](float a) { g->SetAlpha(a); }, end, duration)
        .SetTarget(group);
}

}  // namespace Quarrystone::Drovn::Game
