#pragma once
// A small pop-out menu: a toggle slides a container open and fades its contents in; some seconds
// after it has opened it retracts by itself, unless toggled closed first. One paused sequence on
// real time, so that the menu works while the game's time scale is 0: played forwards to open,
// backwards to close.

#include "platform/engine/game_object.h"
#include "platform/tween/ease.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "ui/toolkit/fold_out.h"

namespace Quarrystone::Drovn::Game {

class ExpandingMenuUI : public Platform::Component {
public:
    using AnimState = Game::AnimState;   // the nested name the battle display reads

    // Set in the scene: the rectangle that grows, the group whose alpha fades in.
    Platform::Ref<Platform::RectTransform> expandingContainer;
    Platform::Ref<Platform::CanvasGroup> fadeCanvasGroup;

    float openTime = 0.08125f;
    float openDistance = 500.0f;   // the container's width when open, in canvas units
    float fadeTime = 0.0415f;
    float fadeDelay = 0.75f;
    float autoRetractDelay = 5.0f;   // real seconds
    Platform::Ease openEase = Platform::Ease::Linear;

    // Opens the menu when it is closed, retracts it when it is open.
    void ToggleDisplay();
    void Retract();
    // Closed at once, with the container at its closed size.
    void Reset();

    AnimState retractState() const noexcept { return foldOut_.state(); }
    bool isOpen() const noexcept { return foldOut_.isOpen(); }
    void SetIsOpen(bool open) noexcept { foldOut_.SetOpen(open); }
    const Platform::Sequence& openSequence() noexcept { return foldOut_.sequence(); }

protected:
    void OnCreate() override;
    void OnDestroyed() override { foldOut_.Destroyed(); }

private:
    FoldOut foldOut_{*this};
};

}  // namespace Quarrystone::Drovn::Game
