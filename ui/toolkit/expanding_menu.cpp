/*
 * Builds the opening sequence once at creation and leaves toggling, retracting and resetting to
 * the fold-out that holds it.
 */
#include "ui/toolkit/expanding_menu.h"

#include "ui/toolkit/member_tween.h"

namespace Quarrystone::Drovn::Game {

using namespace Quarrystone::Platform;

void ExpandingMenuUI::OnCreate() {
    foldOut_.autoRetractDelay = autoRetractDelay;
    foldOut_.waitInRealTime = true;
    Tweens& tweens = Tweens::Of(engine());
    Sequence open = tweens.NewSequence();
    if (RectTransform* container = expandingContainer.get()) {
        // The height read here is kept, so only the width grows.
        const glm::vec2 closed = container->sizeDelta();
        open.Join(TweenSizeDelta(tweens, *container, {openDistance, closed.y}, openTime).SetEase(openEase).SetUnscaled());
        open.SetTarget(*container);
    }
    if (CanvasGroup* group = fadeCanvasGroup.get())
        open.Insert(fadeDelay, TweenAlpha(tweens, *group, 1.0f, fadeTime).SetUnscaled());
    open.SetUnscaled();
    foldOut_.UseSequence(open, /*rewindEnds=*/true);
}

void ExpandingMenuUI::ToggleDisplay() {
    // Copied again so that a delay changed since creation counts.
    foldOut_.autoRetractDelay = autoRetractDelay;
    foldOut_.Toggle();
}

void ExpandingMenuUI::Retract() { foldOut_.Retract(); }

void ExpandingMenuUI::Reset() { foldOut_.Reset(); }

}  // namespace Quarrystone::Drovn::Game
