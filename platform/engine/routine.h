#pragma once
// Routines: C++20 coroutines that wait and resume across rendered frames.
//
//   Routine Fader::Fade(Ref<Image> image) {
//       co_await WaitRealSeconds(0.3f);
//       if (image) image->SetAlpha(0);
//   }
//   ...
//   StartRoutine(Fade(image));
//
// A routine belongs to the component it was started on. Its body runs at once up to its first
// wait; later resumes come in the engine's routine phase, in start order. It ends, running
// nothing more, when it returns, when it is stopped, when its owner's object goes inactive or
// when its owner is destroyed. Disabling only the component leaves it running.
//
// Rules for bodies: hold Refs, not raw pointers, to other objects across a co_await (the owner's
// own `this` is safe: the routine never outlives it); never write a routine as a capturing
// lambda (the captures die with the lambda, before the body resumes). A body that throws ends
// there; the engine logs the error with its owner's name.

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace Quarrystone::Platform {

class Engine;

// Something a routine can wait for (a scene load, for instance). It is over when done or
// cancelled.
class AsyncOperation {
public:
    virtual ~AsyncOperation() = default;
    virtual bool Done() const = 0;
    virtual bool Cancelled() const { return false; }
};

// Names one started routine. A default-constructed id names none; an id stays unique after its
// routine ended.
struct RoutineId {
    uint32_t index = 0;
    uint32_t generation = 0;

    explicit operator bool() const noexcept { return generation != 0; }
    friend bool operator==(const RoutineId&, const RoutineId&) = default;
};

namespace detail {

enum class WaitKind : uint8_t { None, NextFrame, NextFrameAtOnce, ScaledSeconds, RealSeconds, Until, While, Operation, Routine };

struct WaitState {
    WaitKind kind = WaitKind::None;
    int64_t frame = 0;    // the frame in which the wait began: it never ends in that frame
    double until = 0;     // game or real seconds, for the timed waits
    std::function<bool()> predicate;
    std::shared_ptr<const AsyncOperation> operation;
    RoutineId child;
};

}  // namespace detail

class Routine {
public:
    struct promise_type {
        Engine* engine = nullptr;   // set when the routine is started
        detail::WaitState wait;
        std::exception_ptr error;

        Routine get_return_object() noexcept { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }

        // Frames come from a pool of the frames of ended routines (by size, per thread): a
        // routine started on an event (a camera's shake, a flash's reset) takes nothing from the
        // heap once one of its size has ended.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    // Hands the coroutine to its new owner (the engine).
    Handle Release() noexcept { return std::exchange(handle_, {}); }

private:
    explicit Routine(Handle handle) noexcept : handle_(handle) {}
    Handle handle_;
};

// What a routine co_awaits. Made only by the wait functions below.
class RoutineWait {
public:
    bool await_ready() const noexcept { return false; }
    // Begins the wait; returns false (going on at once) when its condition already holds.
    bool await_suspend(Routine::Handle routine);
    void await_resume() const noexcept {}

private:
    friend RoutineWait NextFrame();
    friend RoutineWait NextFrameAtOnce();
    friend RoutineWait WaitSeconds(float);
    friend RoutineWait WaitRealSeconds(float);
    friend RoutineWait WaitUntil(std::function<bool()>);
    friend RoutineWait WaitWhile(std::function<bool()>);
    friend RoutineWait WaitFor(std::shared_ptr<const AsyncOperation>);
    friend RoutineWait WaitFor(RoutineId);
    explicit RoutineWait(detail::WaitState state) : state_(std::move(state)) {}
    detail::WaitState state_;
};

// Resumes in the next frame's routine phase.
RoutineWait NextFrame();
// The same, for a step of loading that has its next step ready and waits for nothing but the
// frame: it asks for that frame at once (Application::WantNextFrameAtOnce), so that a window runs
// it without waiting for the frame rate's beat. The frames themselves are those NextFrame gives.
RoutineWait NextFrameAtOnce();
// Resumes once this many game seconds (scaled: it stalls at time scale 0) have passed; a wait of
// 0 s still yields one frame.
RoutineWait WaitSeconds(float seconds);
// The same in real seconds, regardless of the time scale.
RoutineWait WaitRealSeconds(float seconds);
// Goes on at once when the predicate holds, otherwise tests it once per frame.
RoutineWait WaitUntil(std::function<bool()> predicate);
// Goes on at once when the predicate is false, otherwise tests it once per frame.
RoutineWait WaitWhile(std::function<bool()> predicate);
// Until the operation is done or cancelled (a null operation does not wait).
RoutineWait WaitFor(std::shared_ptr<const AsyncOperation> operation);
// Until the routine ends or is stopped (an id of no live routine does not wait).
RoutineWait WaitFor(RoutineId routine);

}  // namespace Quarrystone::Platform
