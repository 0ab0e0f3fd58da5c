/*
 * Builds tweens and puts them on a Timeline. Both functions take their durations and distances
 * from a look struct. The chest function writes the start pose first and joins its tweens to the
 * caller's timeline, while the panel function makes a timeline of its own and hands back its
 * sequence.
 */
#include "ui/toolkit/screen_animations.h"

#include <glm/gtc/quaternion.hpp>

#include "ui/toolkit/member_tween.h"

namespace Quarrystone::Drovn::Game::Toolkit {

void JoinChestDropIn(Timeline& t, Platform::Tweens& tweens, Platform::RectTransform& rect, float restY, const ChestDropIn& look) {
    Platform::Transform& chest = rect.transform();
    // The start pose takes effect in this call, not when the timeline plays. With the default look
    // and restY 0 the chest stands at (40, 100), scaled to zero.
    chest.SetLocalScale(glm::vec3(0.0f));
    chest.SetLocalRotation(glm::angleAxis(glm::radians(look.turnDegrees), glm::vec3(0, 0, 1)));
    rect.SetAnchoredPosition({look.startX, restY + look.drop});
    const float s = look.seconds;
    // One tween per axis, so that drop and centring can have different eases.
    t.Join(TweenAnchoredY(tweens, rect, restY, s).SetEase(look.position), "chest drops");
    t.Join(TweenAnchoredX(tweens, rect, 0, s).SetEase(Platform::Ease::OutCubic), "chest centres");
    t.Join(TweenRotationZ(tweens, chest, 0, s).SetEase(look.rotation), "chest turns upright");
    t.Join(TweenScaleY(tweens, chest, 1, s).SetEase(look.scaleY), "chest grows tall");
    t.Join(TweenScaleX(tweens, chest, 1, s).SetEase(look.scaleX), "chest grows wide");
}

Platform::Sequence FoldOutPanelSequence(Platform::Tweens& tweens, Platform::RectTransform* container,
                                        Platform::CanvasGroup* group, Platform::Graphic* text, const FoldOutPanel& look) {
    Timeline t{tweens};
    if (container) {
        // The height is read as the sequence is built, and the tween's target keeps it.
        const glm::vec2 closed = container->sizeDelta();
        t.Append(TweenSizeDelta(tweens, *container, {look.openWidth, closed.y}, look.openSeconds).SetEase(look.openEase), "panel widens");
    }
    if (group) t.Join(TweenAlpha(tweens, *group, 1.0f, look.fadeSeconds).SetDelay(look.fadeDelay), "panel fades in");
    if (text) t.Append(TweenAlpha(tweens, *text, 1.0f, look.textSeconds), "text fades in");
    return t.sequence;
}

}  // namespace Quarrystone::Drovn::Game::Toolkit
