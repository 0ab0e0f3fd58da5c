/*
 * Works out what an interface element takes from the objects above it: its root canvas, sort
 * position, scale and group state. The canvas questions share one cached lookup of the nearest
 * canvas above, and the sorting walks hop along those caches from canvas to canvas. Scale, render
 * mode and camera are read from the root, so a nested canvas's own values do not count here.
 */
#include "platform/ui/canvas.h"

#include <cmath>

#include "platform/ui/ui_system.h"

namespace Quarrystone::Platform {

void Canvas::SetWorldCamera(Component* camera) {
    // A component that is no IUiCamera is logged and then treated as null, which clears the camera
    // set before.
    if (camera && !dynamic_cast<IUiCamera*>(camera)) {
        engine().log().Warning("Canvas of " + object().name() + ": the camera given draws nothing for the interface");
        camera = nullptr;
    }
    camera_ = camera ? Ref<Component>(*camera) : Ref<Component>();
}

IUiCamera* Canvas::worldCamera() const { return dynamic_cast<IUiCamera*>(camera_.get()); }

const Canvas::Above& Canvas::CanvasesAbove() const {
    return above_.Get([this] {
        Above above;
        // The search starts at the parent, so a canvas never finds itself. Asking the nearest
        // canvas for its root recurses upwards and fills the caches on the way.
        for (GameObject* o = object().parent(); o && !above.nearest; o = o->parent()) above.nearest = o->Find<Canvas>();
        above.root = above.nearest ? &above.nearest->rootCanvas() : this;
        return above;
    });
}

bool Canvas::IsRoot() const { return !CanvasesAbove().nearest; }

const Canvas& Canvas::rootCanvas() const { return *CanvasesAbove().root; }

Canvas& Canvas::rootCanvas() { return const_cast<Canvas&>(std::as_const(*this).rootCanvas()); }

// Under a root of order 0, a plain canvas inside a panel canvas that overrides to 5 sorts at 5:
// the walk stops at the first override, or at the root.
int Canvas::EffectiveSortingOrder() const {
    const Canvas& root = rootCanvas();
    if (&root == this || overrideSorting) return sortingOrder;
    // The nearest canvas above that sets its own order.
    for (const Canvas* c = CanvasesAbove().nearest; c; c = c->CanvasesAbove().nearest)
        if (c->overrideSorting || c == &root) return c->sortingOrder;
    return root.sortingOrder;
}

int SortingLayers::Rank(std::string_view name) noexcept {
    if (name == Effects) return 1;
    if (name == EffectsForeGround) return 2;
    return 0;
}

int Canvas::EffectiveSortingLayer() const {
    const Canvas& root = rootCanvas();
    if (&root == this || overrideSorting) return SortingLayers::Rank(sortingLayerName);
    for (const Canvas* c = CanvasesAbove().nearest; c; c = c->CanvasesAbove().nearest)
        if (c->overrideSorting || c == &root) return SortingLayers::Rank(c->sortingLayerName);
    return SortingLayers::Rank(root.sortingLayerName);
}

float Canvas::scaleFactor() const { return rootCanvas().scaleFactor_; }

glm::vec2 Canvas::WorldToScreen(glm::vec3 world) const {
    const Canvas& root = rootCanvas();
    if (root.renderMode == RenderMode::WorldSpace) {
        // Without a camera the result is (0, 0), which a caller cannot tell from a real point
        // there.
        const IUiCamera* camera = root.worldCamera();
        return camera ? camera->WorldToScreenPoint(world) : glm::vec2(0.0f);
    }
    return {world.x, world.y};
}

void Canvas::OnEnabled() { UiSystem::Of(engine()).Register(*this); }
void Canvas::OnDisabled() { UiSystem::Of(engine()).Unregister(*this); }

float CanvasScaler::ScaleFor(glm::vec2 screen) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor;
    // The negated test also catches NaN; the logarithms below need positive ratios.
    if (!(referenceResolution.x > 0 && referenceResolution.y > 0 && screen.x > 0 && screen.y > 0)) return 1.0f;
    // Blending logarithms lets doubling and halving cancel: 1600x300 against 800x600 at match 0.5
    // gives w = 1, h = -1 and scale 1, where averaging 2 and 0.5 would give 1.25.
    const float w = std::log2(screen.x / referenceResolution.x);
    const float h = std::log2(screen.y / referenceResolution.y);
    const float match = matchWidthOrHeight < 0 ? 0.0f : matchWidthOrHeight > 1 ? 1.0f : matchWidthOrHeight;
    return std::pow(2.0f, w + (h - w) * match);
}

GroupState GroupStateOf(const GameObject& object) {
    GroupState state;
    for (const GameObject* o = &object; o; o = o->parent()) {
        // Checked only after the object's last component, so groups beside one that ignores its
        // parents still count, whatever their order.
        bool stop = false;
        for (size_t i = 0; i < o->ComponentCount(); ++i) {
            const auto* g = dynamic_cast<const CanvasGroup*>(&o->ComponentAt(i));
            if (!g || !g->Enabled()) continue;
            state.alpha *= g->alpha;
            state.interactable = state.interactable && g->interactable;
            state.blocksRaycasts = state.blocksRaycasts && g->blocksRaycasts;
            stop |= g->ignoreParentGroups;
        }
        if (stop) break;
    }
    return state;
}

}  // namespace Quarrystone::Platform
