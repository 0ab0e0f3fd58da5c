/*
 * Turns the interface's screen size, its safe area and the edges of other rectangles into anchors,
 * size deltas, pivots and positions. The two safe-area components read the screen afresh on each
 * call and log the area they used. The negative-space fitter and the panel resizer ignore the safe
 * area: one measures its neighbours, the other the canvas on the topmost object. References that
 * are empty or dead make a step do nothing or fall back to stretching.
 */
#include "ui/toolkit/layout_fitters.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "platform/engine/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_system.h"

namespace Quarrystone::Drovn::Game {

using Platform::GameObject;
using Platform::Rect;
using Platform::RectTransform;

namespace {

// A float as the log writes numbers: the shortest text that reads back as the same float.
std::string Number(float value) {
    char buffer[32];
    // The shortest form of a float always fits in 32 characters, so the error code needs no check.
    // to_chars writes no terminator, hence the string is built up to result.ptr.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// "New safe area applied to {0}: x={1}, y={2}, w={3}, h={4} on full extents w={5}, h={6}"
void LogApplied(Platform::Engine& engine, const std::string& name, Rect r, glm::vec2 screen) {
    engine.log().Info("New safe area applied to " + name + ": x=" + Number(r.x) + ", y=" + Number(r.y) +
                      ", w=" + Number(r.width) + ", h=" + Number(r.height) + " on full extents w=" +
                      Number(screen.x) + ", h=" + Number(screen.y));
}

}  // namespace

Rect SimulatedNotch(glm::vec2 screen) {
    const SafeAreaFractions& f = NSA_iPhoneX[0];
    // On a 1125 by 2436 screen this gives about y 102 and height 2202, leaving 132 pixels above.
    return {f.x * screen.x, f.y * screen.y, f.width * screen.x, f.height * screen.y};
}

// ---- IphoneXCanvasFixer ----

void IphoneXCanvasFixer::OnCreate() {
    const glm::vec2 screen = Platform::UiSystem::Of(engine()).ScreenSize();
    // The height test also guards the division. 1125 / 2436 is about 0.46 and counts as tall; 1080
    // / 1920 is 0.5625 and does not.
    if (screen.y > 0 && screen.x / screen.y < TallScreenRatio) {
        if (auto* scaler = object().Find<Platform::CanvasScaler>()) {
            scaler->matchWidthOrHeight = widthOrHeight;
            engine().log().Info("Scaler: scaling");
        }
    }
    for (const auto& panel : panelsToShorten)
        if (RectTransform* p = panel.get()) ApplySafeArea(*p);
}

void IphoneXCanvasFixer::ApplySafeArea(RectTransform& panel) {
    const Platform::UiSystem& ui = Platform::UiSystem::Of(engine());
    const glm::vec2 screen = ui.ScreenSize();
    const Rect r = ui.SafeArea();
    // A screen without pixels has no fractions: the panel stays as it is.
    if (screen.x > 0 && screen.y > 0) {
        // With y 102 and height 2202 on 2436 pixels, the vertical anchors become about 0.042 and
        // 0.946.
        panel.SetAnchors({r.x / screen.x, r.y / screen.y}, {(r.x + r.width) / screen.x, (r.y + r.height) / screen.y});
    }
    // The name is that of the component's object, not the panel's, so several panels log the same
    // line.
    LogApplied(engine(), object().name(), r, screen);
}

// ---- AntiIphoneXCanvasFixer ----

void AntiIphoneXCanvasFixer::OnEnabled() {
    // A panel set beforehand wins; the fallback is stored, so later calls reuse it.
    if (!panel)
        if (RectTransform* own = object().Find<RectTransform>()) panel = Platform::Ref<RectTransform>(*own);
    ApplySafeArea();
}

void AntiIphoneXCanvasFixer::ApplySafeArea() {
    RectTransform* p = panel.get();
    if (!p) return;
    const Platform::UiSystem& ui = Platform::UiSystem::Of(engine());
    const Rect r = ui.SafeArea();
    p->SetAnchors({0, 0}, {1, 1});
    // Any earlier x offset is dropped. The size delta is untouched, so only a zero one matches the
    // parent's size.
    p->SetAnchoredPosition({0, r.y});
    LogApplied(engine(), object().name(), r, ui.ScreenSize());
}

// ---- UINegativeSpaceFitter ----

float UINegativeSpaceFitter::GetBound(const RectTransform& rect, LocalBoundary bound) {
    const glm::vec3 p = rect.transform().localPosition();
    const glm::vec2 size = rect.rect().size();
    const glm::vec2 pivot = rect.pivot();
    switch (bound) {
        // At x -100 with width 80 and pivot 0.5, the left edge is -140 and the right -60. Scale
        // and rotation are not counted.
        case LocalBoundary::Left: return p.x - size.x * pivot.x;
        case LocalBoundary::Right: return p.x + size.x * (1 - pivot.x);
        case LocalBoundary::Top: return p.y + size.y * (1 - pivot.y);
        case LocalBoundary::Bottom: return p.y - size.y * pivot.y;
    }
    return 0;
}

void UINegativeSpaceFitter::Fit() {
    RectTransform* own = object().Find<RectTransform>();
    if (!own) return;
    trans = Platform::Ref<RectTransform>(*own);
    RectTransform& t = *own;
    // With both anchors on one point the size delta is the size itself, which the widths and
    // heights below rely on.
    t.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});

    if (left && right) {
        const float a = GetBound(*left, LocalBoundary::Right);
        const float b = GetBound(*right, LocalBoundary::Left);
        // Edges -60 and 140 with 10 of padding on each side give width 220 and pivot 70 / 220, so
        // the element spans -70 to 150: positive padding reaches over the neighbours.
        const float width = std::fabs(b - a) + padding.left + padding.right;
        t.SetSizeDelta({width, t.sizeDelta().y});
        // The right padding in the numerator: the pivot sits that far right of the left
        // neighbour's edge. With no width there is no fraction: the pivot stays.
        if (width != 0) t.SetPivot({(std::fabs(a) + padding.right) / width, t.pivot().y});
        const glm::vec3 local = t.transform().localPosition();
        // The edges are measured from local x 0, so the pivot fraction lines up with them only
        // when the pivot sits there.
        t.transform().SetLocalPosition({0, local.y, local.z});
    } else {
        t.SetAnchors({0, t.anchorMin().y}, {1, t.anchorMin().y});
        t.SetSizeDelta({0, t.sizeDelta().y});
    }

    if (top && bottom) {
        const float c = GetBound(*top, LocalBoundary::Bottom);
        const float e = GetBound(*bottom, LocalBoundary::Top);
        const float height = std::fabs(e - c) + padding.top + padding.bottom;
        t.SetSizeDelta({t.sizeDelta().x, height});
        // Measured from the bottom edge: edges -200 and 300 without padding give height 500 and
        // pivot 0.4.
        if (height != 0) t.SetPivot({t.pivot().x, (std::fabs(e) + padding.bottom) / height});
        const glm::vec3 local = t.transform().localPosition();
        t.transform().SetLocalPosition({local.x, 0, local.z});
    } else {
        // Both anchor x values from the minimum, as the layout has always had it.
        t.SetAnchors({t.anchorMin().x, 0}, {t.anchorMin().x, 1});
        t.SetSizeDelta({t.sizeDelta().x, 0});
    }
}

// ---- UIPanelResizer ----

void UIPanelResizer::Resize() {
    RectTransform* own = object().Find<RectTransform>();
    if (!own) return;
    GameObject* topmost = &object();
    while (topmost->parent()) topmost = topmost->parent();
    // Only a canvas on the topmost object counts; one nested lower is ignored.
    const RectTransform* canvas = topmost->Find<Platform::Canvas>() ? topmost->Find<RectTransform>() : nullptr;
    if (!canvas) return;
    const glm::vec2 canvasSize = canvas->sizeDelta();
    // A 607 by 1200 canvas with the panel at y -50 gives 1200 - 50 - 68 - 100 = 982.
    const float height =
        canvasSize.y + own->anchoredPosition().y - ReservedHeight - canvasSize.x / footerButtonsAspectRatio;
    own->SetSizeDelta({own->sizeDelta().x, height});
}

}  // namespace Quarrystone::Drovn::Game
