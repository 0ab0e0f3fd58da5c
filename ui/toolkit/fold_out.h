#pragma once
// The states of a panel that folds out on a tap and folds back by itself: the expanding menu, and
// the battle display's rune and kingdom benefit panels and the opponent's unit cards.
//
//   Begin ──toggle──► Entering ──open animation ends──► Delaying ──wait ends or toggle──► Exiting
//     ▲                   │ toggle (the opening jumps to its end first)                      │
//     └──────────── close animation ends (or Reset from any state) ◄──────────────────────────┘
//
// The owner component supplies the animation: most panels hand over one paused sequence kept
// after completion (UseSequence), played forwards to open and backwards to close; a panel with
// animations of its own sets `playOpen` and `playClose` instead and calls AnimationDone when one
// ends. The wait for the automatic retract is a routine on the owner, on real or game time.
// Main thread only; the owner keeps the machine as a member and calls Destroyed from its
// OnDestroyed.

#include <functional>

#include "platform/engine/game_object.h"
#include "platform/engine/routine.h"
#include "platform/tween/tween.h"

namespace Quarrystone::Drovn::Game {

enum class AnimState : int { Begin = 0, Entering = 1, Delaying = 2, Exiting = 3 };

class FoldOut {
public:
    explicit FoldOut(Platform::Component& owner) noexcept : owner_(owner) {}
    FoldOut(const FoldOut&) = delete;
    FoldOut& operator=(const FoldOut&) = delete;

    // Seconds the open panel waits before it retracts by itself, and on which clock.
    float autoRetractDelay = 5.0f;
    bool waitInRealTime = true;

    // Run when the panel has opened (Entering → Delaying), before the wait starts; and at the
    // start of every retract, after the wait has been stopped.
    std::function<void()> onOpened;
    std::function<void()> onRetract;
    // The animations of a panel without a sequence.
    std::function<void()> playOpen;
    std::function<void()> playClose;

    // Takes the panel's open sequence (a previous one is killed): it is paused and kept after
    // completion; its completion ends the opening and, with `rewindEnds`, its return to the start
    // when played back ends the closing. Closing jumps it to its end, which runs its completion
    // when it had not completed, and plays it backwards.
    void UseSequence(Platform::Sequence sequence, bool rewindEnds);
    Platform::Sequence& sequence() noexcept { return sequence_; }
    // Kills the sequence (jumping it to its end first with `complete`) and forgets it.
    void KillSequence(bool complete = false);

    AnimState state() const noexcept { return state_; }
    bool isOpen() const noexcept { return isOpen_; }
    void SetOpen(bool open) noexcept { isOpen_ = open; }
    // The wait for the automatic retract is running.
    bool WaitPending() const;

    // Opens a closed panel, retracts an open (or opening) one.
    void Toggle();
    void Open();
    void Retract();
    // The open or the close animation has ended.
    void AnimationDone();
    // Closed at once: the sequence back at its start without playing, no wait.
    void Reset();
    // From the owner's OnDestroyed: the sequence dies with it.
    void Destroyed();

private:
    Platform::Routine WaitForDelay();
    void StopWait();

    Platform::Component& owner_;
    Platform::Sequence sequence_;
    Platform::RoutineId wait_;
    AnimState state_ = AnimState::Begin;
    bool isOpen_ = false;
};

}  // namespace Quarrystone::Drovn::Game
