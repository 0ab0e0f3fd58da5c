#include "ui/menu/footer_button_ui.h"

#include "ui/toolkit/sprite_manager.h"
#include "ui/toolkit/ui_tweens.h"

namespace Quarrystone::Drovn::Game {

namespace {

using Platform::Tween;

void SetYScale(Platform::Transform& t, float y) {
    glm::vec3 s = t.localScale();
    s.y = y;
    t.SetLocalScale(s);
}

// The y scale of an object to `end`, its x and z as they stand each frame.
Tween TweenYScale(Platform::Tweens& tweens, Platform::GameObject& object, float end, float duration) {
    Platform::Ref<Platform::GameObject> target(object);
    return tweens
        .To<float>([target] { return target ? target->transform().localScale().y : 0.0f; },
                   [target](float y) {
                       if (target) SetYScale(target->transform(), y);
                   },
                   end, duration)
        .SetTarget(object);
}

Tween TweenPreferredSize(Platform::Tweens& tweens, Platform::LayoutElement& layout, glm::vec2 end, float duration) {
    Platform::Ref<Platform::LayoutElement> target(layout);
    return tweens
        .To<glm::vec2>([target] { return target ? glm::vec2(target->preferredWidth, target->preferredHeight) : glm::vec2(0); },
                       [target](glm::vec2 v) {
                           if (!target) return;
                           target->preferredWidth = v.x;
                           target->preferredHeight = v.y;
                       },
                       end, duration)
        .SetTarget(layout);
}

std::string SpriteOf(Platform::Engine& engine, bool gold) {
    const SpriteManager* sprites = SpriteManager::instance(engine);
    if (!sprites) return {};
    return gold ? sprites->goldFooterButton : sprites->selectionFooterButton;
}

}  // namespace

void MainMenuFooterButtonUI::TakeOwnParts() {
    if (partsTaken_) return;
    partsTaken_ = true;
    if (!bgImage)
        if (auto* own = object().Find<Platform::Image>()) bgImage = *own;
    if (!layout)
        if (auto* own = object().Find<Platform::LayoutElement>()) layout = *own;
    if (layout) initialPreferredWidth = layout->preferredWidth;
}

void MainMenuFooterButtonUI::Animate(bool selectedLook) {
    TakeOwnParts();
    unpopTweenSequence.Kill();
    const float S = buttonSelectedSize;
    Platform::Transform& self = object().transform();
    // The starting look is reset first, so that an animation cut short never drifts the size.
    SetYScale(self, selectedLook ? 1.0f : S);
    if (layout) layout->preferredWidth = selectedLook ? initialPreferredWidth : initialPreferredWidth * S;

    Platform::Tweens& tweens = Platform::Tweens::Of(engine());
    const float d = buttonTweenDuration;
    const float inner = selectedLook ? 1.0f / S : 1.0f;
    Platform::Sequence sequence = tweens.NewSequence();
    const auto join = [&](Tween t) { sequence.Join(t.SetEase(buttonTweenEase)); };
    if (pill) join(TweenYScale(tweens, *pill, inner, d));
    if (selectionHighlight) {
        join(TweenColor(tweens, *selectionHighlight, selectedLook ? Platform::Color{1, 1, 1, 1} : Platform::Color{1, 1, 1, 0}, d));
        join(TweenYScale(tweens, selectionHighlight->object(), inner, d));
    }
    join(TweenYScale(tweens, object(), selectedLook ? S : 1.0f, d));
    if (icon) join(TweenYScale(tweens, icon->object(), inner, d));
    if (name) join(TweenYScale(tweens, *name, selectedLook ? 1.0f / S : 0.0f, d));
    if (layout) {
        const glm::vec2 size{layout->preferredWidth, layout->preferredHeight};
        join(TweenPreferredSize(tweens, *layout, {selectedLook ? size.x * S : size.x / S, size.y}, d));
    }
    if (selectedLook && selectionHighlight) selectionHighlight->sprite = SpriteOf(engine(), false);
    sequence.SetTarget(object());
    unpopTweenSequence = sequence;
    selected = selectedLook;
}

void MainMenuFooterButtonUI::ActivateSelectionVisuals() { Animate(true); }
void MainMenuFooterButtonUI::DeactivateSelectionVisuals() { Animate(false); }

void MainMenuFooterButtonUI::MakeGold() {
    TakeOwnParts();
    if (bgImage) {
        const SpriteManager* sprites = SpriteManager::instance(engine());
        bgImage->material = !grayscaleMat.empty() ? grayscaleMat
                            : sprites        ? sprites->grayscaleMat
                                             : std::string(SpriteManager::GrayscaleMaterial);
    }
    if (selectionHighlight) {
        selectionHighlight->object().SetActive(true);
        selectionHighlight->sprite = SpriteOf(engine(), true);
    }
}

void MainMenuFooterButtonUI::MakeUnGold() {
    TakeOwnParts();
    if (bgImage) bgImage->material.clear();
    if (selectionHighlight) {
        selectionHighlight->sprite = SpriteOf(engine(), false);
        selectionHighlight->object().SetActive(selected);
    }
}

}  // namespace Quarrystone::Drovn::Game
