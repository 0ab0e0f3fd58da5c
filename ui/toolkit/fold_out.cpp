/*
 * Drives a panel through Begin, Entering, Delaying and Exiting, with AnimationDone moving it on
 * when an animation ends. Open and Retract set the state before they start an animation, because
 * AnimationDone decides by the state alone what has ended. After an opening it starts WaitForDelay
 * on the owner, whose end leads back into Retract.
 */
#include "ui/toolkit/fold_out.h"

#include "platform/engine/engine.h"

namespace Quarrystone::Drovn::Game {

using namespace Quarrystone::Platform;

void FoldOut::UseSequence(Sequence sequence, bool rewindEnds) {
    KillSequence();
    sequence_ = sequence;
    sequence_.SetAutoKill(false).OnComplete([this] { AnimationDone(); });
    if (rewindEnds) sequence_.OnRewind([this] { AnimationDone(); });
    sequence_.Pause();
}

void FoldOut::KillSequence(bool complete) {
    sequence_.Kill(complete);
    sequence_ = Sequence();
}

bool FoldOut::WaitPending() const { return wait_ && owner_.engine().IsRoutineLive(wait_); }

void FoldOut::Toggle() {
    if (isOpen_) Retract();
    else Open();
}

void FoldOut::Open() {
    state_ = AnimState::Entering;
    if (playOpen) playOpen();
    else sequence_.PlayForward();
    isOpen_ = true;
}

void FoldOut::Retract() {
    if (state_ == AnimState::Delaying) StopWait();
    if (onRetract) onRetract();
    // Exiting must stand before Complete: cutting an opening short runs AnimationDone there, which
    // then goes to Begin; under Entering it would call onOpened and start a wait.
    state_ = AnimState::Exiting;
    if (playClose) {
        playClose();
    } else if (sequence_.IsActive()) {
        sequence_.Complete();   // an opening jumps to its end and completes there
        sequence_.PlayBackwards();
    }
    isOpen_ = false;
}

void FoldOut::AnimationDone() {
    switch (state_) {
    case AnimState::Exiting: state_ = AnimState::Begin; break;
    case AnimState::Entering:
        state_ = AnimState::Delaying;
        if (onOpened) onOpened();
        // The callback may have moved the panel on; and a routine runs only on an active object
        // (an inactive panel stays open until toggled or reset).
        if (state_ == AnimState::Delaying && owner_.object().ActiveInHierarchy())
            wait_ = owner_.StartRoutine(WaitForDelay());
        break;
    case AnimState::Begin:
    case AnimState::Delaying: break;
    }
}

void FoldOut::Reset() {
    if (sequence_.IsActive()) sequence_.Rewind();
    isOpen_ = false;
    state_ = AnimState::Begin;
    // Comes last so that a wait begun by a callback during the rewind is stopped too.
    StopWait();
}

void FoldOut::Destroyed() {
    StopWait();
    KillSequence();
}

Routine FoldOut::WaitForDelay() {
    if (waitInRealTime) co_await WaitRealSeconds(autoRetractDelay);
    else co_await WaitSeconds(autoRetractDelay);
    wait_ = {};
    if (state_ == AnimState::Delaying) {
        // With Exiting already set, Retract skips StopWait, so the routine does not stop itself
        // while it runs.
        state_ = AnimState::Exiting;
        Retract();
    }
}

void FoldOut::StopWait() {
    if (wait_) owner_.StopRoutine(wait_);
    wait_ = {};
}

}  // namespace Quarrystone::Drovn::Game
