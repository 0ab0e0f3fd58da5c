#include "platform/engine/routine.h"

#include "platform/engine/engine.h"

#include <array>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define DROVN_ROUTINE_POOL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DROVN_ROUTINE_POOL_ASAN 1
#endif
#endif
#ifdef DROVN_ROUTINE_POOL_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace Quarrystone::Platform {

namespace {

// Routine frames by size class (a multiple of the grain); larger frames go straight to the heap.
// Each class keeps a bounded number of frames. Kept frames are poisoned under the address
// sanitizer, so that a use after a routine ended is still caught.
constexpr std::size_t kRoutineFrameGrain = 64;
constexpr std::size_t kRoutineFrameClasses = 32;   // frames up to 2 KiB
constexpr std::size_t kRoutineFramesKept = 64;     // per class

void RoutineFramePoison(void* frame, std::size_t bytes, bool poison) noexcept {
#ifdef DROVN_ROUTINE_POOL_ASAN
    if (poison) ASAN_POISON_MEMORY_REGION(frame, bytes);
    else ASAN_UNPOISON_MEMORY_REGION(frame, bytes);
#else
    (void)frame, (void)bytes, (void)poison;
#endif
}

struct RoutineFramePool {
    // Every class's list has its room from the thread's first routine: a frame kept when its
    // routine ends, or taken again, takes nothing from the heap.
    RoutineFramePool() {
        for (std::vector<void*>& frames : kept) frames.reserve(kRoutineFramesKept);
    }
    std::array<std::vector<void*>, kRoutineFrameClasses> kept;
    ~RoutineFramePool();
};

// Set once the thread's pool is gone (a routine ended during the thread's exit frees its frame).
thread_local bool routineFramePoolGone = false;
thread_local RoutineFramePool routineFramePool;

RoutineFramePool::~RoutineFramePool() {
    routineFramePoolGone = true;
    for (std::size_t c = 0; c < kept.size(); ++c)
        for (void* frame : kept[c]) {
            RoutineFramePoison(frame, (c + 1) * kRoutineFrameGrain, false);
            ::operator delete(frame);
        }
}

// The class of a frame size (0 for the first), or kRoutineFrameClasses when it is too large.
std::size_t RoutineFrameClass(std::size_t size) noexcept {
    const std::size_t c = size == 0 ? 0 : (size - 1) / kRoutineFrameGrain;
    return c < kRoutineFrameClasses ? c : kRoutineFrameClasses;
}

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    const std::size_t c = RoutineFrameClass(size);
    if (c == kRoutineFrameClasses || routineFramePoolGone) return ::operator new(size);
    std::vector<void*>& kept = routineFramePool.kept[c];
    if (kept.empty()) return ::operator new((c + 1) * kRoutineFrameGrain);
    void* frame = kept.back();
    kept.pop_back();
    RoutineFramePoison(frame, (c + 1) * kRoutineFrameGrain, false);
    return frame;
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    const std::size_t c = RoutineFrameClass(size);
    if (c == kRoutineFrameClasses || routineFramePoolGone) {
        ::operator delete(frame);
        return;
    }
    std::vector<void*>& kept = routineFramePool.kept[c];
    if (kept.size() >= kRoutineFramesKept) {
        ::operator delete(frame);
        return;
    }
    if (kept.capacity() == 0) {   // once: then no growth
        try {
            kept.reserve(kRoutineFramesKept);
        } catch (const std::bad_alloc&) {
            ::operator delete(frame);
            return;
        }
    }
    kept.push_back(frame);
    RoutineFramePoison(frame, (c + 1) * kRoutineFrameGrain, true);
}

using detail::WaitKind;
using detail::WaitState;

// Whether a routine waiting in `wait` goes on now. Timed and frame waits never end in the frame
// in which they began; condition waits are tested whenever asked.
bool WaitIsOver(Engine& engine, WaitState& wait) {
    const Time& time = engine.time();
    const bool laterFrame = time.FrameCount() > wait.frame;
    switch (wait.kind) {
        case WaitKind::None: return true;
        case WaitKind::NextFrame:
        case WaitKind::NextFrameAtOnce: return laterFrame;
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
    if (wait.kind == WaitKind::NextFrameAtOnce) engine.application().WantNextFrameAtOnce();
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

RoutineWait NextFrameAtOnce() { return RoutineWait(Make(WaitKind::NextFrameAtOnce)); }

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
