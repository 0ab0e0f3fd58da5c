#include "platform/engine/routine.h"

#include "platform/engine/engine.h"

namespace Quarrystone::Platform {

using detail::WaitKind;
using detail::WaitState;

// Whether a routine waiting in `wait` goes on now. Timed and frame waits never end in the frame
// in which they began; condition waits are tested whenever asked.
bool WaitIsOver(Engine& engine, WaitState& wait) {
    const Time& time = engine.time();
    const bool laterFrame = time.FrameCount() > wait.frame;
    switch (wait.kind) {
        case WaitKind::None: return true;
        case WaitKind::NextFrame: return laterFrame;
        case WaitKind::ScaledSeconds: return laterFrame && time.Now() >= wait.until;
        case WaitKind::RealSeconds: return laterFrame && time.RealSinceStart() >= wait.until;
        case WaitKind::Until: return wait.predicate();
        case WaitKind::While: return !wait.predicate();
        case WaitKind::Operation: return wait.operation->Done() || wait.operation->Cancelled();
        case WaitKind::Routine: return !engine.IsRoutineLive(wait.child);
    }
    return true;
}

bool RoutineWait::await_suspend(Routine::Handle routine) {
    Routine::promise_type& promise = routine.promise();
    Engine& engine = *promise.engine;
    WaitState& wait = promise.wait;
    // Only the fields a wait uses move: the frame waits, the common case, touch no function.
    wait.kind = state_.kind;
    wait.until = state_.until;
    wait.child = state_.child;
    if (state_.predicate) wait.predicate = std::move(state_.predicate);
    if (state_.operation) wait.operation = std::move(state_.operation);
    wait.frame = engine.time().FrameCount();
    if (wait.kind == WaitKind::ScaledSeconds) wait.until += engine.time().Now();
    if (wait.kind == WaitKind::RealSeconds) wait.until += engine.time().RealSinceStart();
    switch (wait.kind) {
        case WaitKind::None:
        case WaitKind::Until:
        case WaitKind::While:
        case WaitKind::Operation:
        case WaitKind::Routine:
            if (WaitIsOver(engine, wait)) {
                wait.kind = WaitKind::None;
                wait.predicate = nullptr;
                wait.operation.reset();
                return false;
            }
            return true;
        default: return true;
    }
}

namespace {

WaitState Make(WaitKind kind) {
    WaitState state;
    state.kind = kind;
    return state;
}

}  // namespace

RoutineWait NextFrame() { return RoutineWait(Make(WaitKind::NextFrame)); }

RoutineWait WaitSeconds(float seconds) {
    WaitState state = Make(WaitKind::ScaledSeconds);
    state.until = static_cast<double>(seconds);
    return RoutineWait(std::move(state));
}

RoutineWait WaitRealSeconds(float seconds) {
    WaitState state = Make(WaitKind::RealSeconds);
    state.until = static_cast<double>(seconds);
    return RoutineWait(std::move(state));
}

RoutineWait WaitUntil(std::function<bool()> predicate) {
    if (!predicate) return RoutineWait(Make(WaitKind::None));
    WaitState state = Make(WaitKind::Until);
    state.predicate = std::move(predicate);
    return RoutineWait(std::move(state));
}

RoutineWait WaitWhile(std::function<bool()> predicate) {
    if (!predicate) return RoutineWait(Make(WaitKind::None));
    WaitState state = Make(WaitKind::While);
    state.predicate = std::move(predicate);
    return RoutineWait(std::move(state));
}

RoutineWait WaitFor(std::shared_ptr<const AsyncOperation> operation) {
    if (!operation) return RoutineWait(Make(WaitKind::None));
    WaitState state = Make(WaitKind::Operation);
    state.operation = std::move(operation);
    return RoutineWait(std::move(state));
}

RoutineWait WaitFor(RoutineId routine) {
    WaitState state = Make(WaitKind::Routine);
    state.child = routine;
    return RoutineWait(std::move(state));
}

}  // namespace Quarrystone::Platform
