#pragma once
// Animations more than one screen plays.
//
// The chest drop-in (the shop's chest popup, the unlock screen's opening): the chest starts small,
// turned and high to one side, and drops onto its rest, centring, turning upright and growing.
// The fold-out panel (the battle display's rune and kingdom benefit panels): its description
// widens, fades in, then its text.

#include "platform/tween/tween.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "ui/toolkit/timeline.h"

namespace Quarrystone::Drovn::Game::Toolkit {

struct ChestDropIn {
    float startX = 40, drop = 100, turnDegrees = -25, seconds = 0.7f;
    Platform::Ease position = Platform::Ease::OutBack, rotation = Platform::Ease::OutBack,
                   scaleY = Platform::Ease::OutBack, scaleX = Platform::Ease::OutBack;
};
// Puts the chest at its start and joins its five steps to the timeline ("chest drops", "chest
// centres", "chest turns upright", "chest grows tall", "chest grows wide"), onto its rest at `restY`.
void JoinChestDropIn(Timeline& timeline, Platform::Tweens& tweens, Platform::RectTransform& chest, float restY,
                     const ChestDropIn& look);

struct FoldOutPanel {
    float openWidth = 440, openSeconds = 0, fadeSeconds = 0, fadeDelay = 0, textSeconds = 0.1f;
    Platform::Ease openEase = Platform::Ease::OutCubic;
};
// The panel's open sequence, for FoldOut::UseSequence: the container widened to `openWidth` (its
// height kept), with the group's fade-in after the delay, then the text's fade-in. Absent parts
// are left out.
Platform::Sequence FoldOutPanelSequence(Platform::Tweens& tweens, Platform::RectTransform* container,
                                        Platform::CanvasGroup* group, Platform::Graphic* text, const FoldOutPanel& look);

}  // namespace Quarrystone::Drovn::Game::Toolkit
