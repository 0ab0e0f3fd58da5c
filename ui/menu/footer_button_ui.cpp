/*
 * Moves a footer button between its plain and selected looks and switches its gold look on and
 * off. Both selection entry points go through Animate, which kills the running sequence, resets
 * the button's own size and builds one timeline whose tweens run together. TakeOwnParts has to
 * come first, because the widths are computed from the layout width it records. The selected flag
 * links the two looks: leaving gold uses it to decide whether the highlight stays visible.
 */
#include "ui/menu/footer_button_ui.h"

#include "ui/toolkit/sprite_manager.h"
#include "ui/toolkit/member_tween.h"
#include "ui/toolkit/timeline.h"

namespace Quarrystone::Drovn::Game {

namespace {

using Platform::Tween;

void SetYScale(Platform::Transform& t, float y) {
    glm::vec3 s = t.localScale();
    s.y = y;
    t.SetLocalScale(s);
}

std::string SpriteOf(Platform::Engine& engine, bool gold) {
    const SpriteManager* sprites = SpriteManager::instance(engine);
    if (!sprites) return {};
    return gold ? sprites->goldFooterButton : sprites->selectionFooterButton;
}

}  // namespace

void MainMenuFooterButtonUI::TakeOwnParts() {
    // The width must be read once, before a tween changes it: read again at 120 after growing from
    // 100, it would make the next selected width 144.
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
    // Parent and child scales multiply: with S at 1.2 the children go to about 0.833, and 1.2 *
    // 0.833 brings them back to 1.
    const float inner = selectedLook ? 1.0f / S : 1.0f;
    Toolkit::Timeline timeline{tweens};
    Platform::Sequence sequence = timeline.sequence;
    const auto join = [&](Tween t) { timeline.Join(t.SetEase(buttonTweenEase), "part scales"); };
    if (pill) join(TweenScaleY(tweens, pill->transform(), inner, d));
    if (selectionHighlight) {
        join(TweenColor(tweens, *selectionHighlight, selectedLook ? Platform::Color{1, 1, 1, 1} : Platform::Color{1, 1, 1, 0}, d));
        join(TweenScaleY(tweens, selectionHighlight->transform(), inner, d));
    }
    join(TweenScaleY(tweens, self, selectedLook ? S : 1.0f, d));
    if (icon) join(TweenScaleY(tweens, icon->transform(), inner, d));
    if (name) join(TweenScaleY(tweens, name->transform(), selectedLook ? 1.0f / S : 0.0f, d));
    if (layout) {
        // Read after the reset above, so this is the starting width: 100 grows to 120, or 120
        // shrinks to 100.
        const float width = layout->preferredWidth;
        join(Toolkit::TweenMember(layout, &Platform::LayoutElement::preferredWidth, selectedLook ? width * S : width / S, d));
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
        // MakeGold showed the highlight whatever the selection, so visibility is restored from the
        // flag, which Animate sets when the animation starts, not when it ends.
        selectionHighlight->object().SetActive(selected);
    }
}

}  // namespace Quarrystone::Drovn::Game
