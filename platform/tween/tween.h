#pragma once
// Tweens and sequences.
//
// A tween animates a value from where it stands when the tween starts to an end value over a
// duration, through a getter and a setter; a sequence plays tweens, intervals and callbacks on one
// timeline. Each engine has one `Tweens`, advanced in the engine's tween phase (after the scenes,
// before OnLateFrame) by the frame's game time, or its real time for unscaled tweens.
//
//   Tweens& tweens = Tweens::Of(engine);
//   Tween fade = tweens.To([&] { return img.alpha; }, [&](float a) { img.alpha = a; }, 0.0f, 0.3f)
//                    .SetEase(Ease::OutCubic).SetTarget(img);
//   Sequence s = tweens.NewSequence();
//   s.Append(a).Join(b).AppendInterval(1).AppendCallback([] { ... });
//
// Timing rules:
// - A tween plays from its creation; it is first advanced in the next tween phase (one made during
//   a tween phase, by a callback, in the phase after). Start values are read when it starts: after
//   its delay, or when a sequence reaches it. Relative tweens add their end value to that start.
// - The delay comes once, before the first loop. Loops: a count (-1 without end), restarting,
//   back and forth (yoyo), or incremental (each loop goes on from where the last one ended).
// - Completing (reaching the end of the last loop) calls OnComplete and, unless auto-kill is off,
//   kills the tween: its handle then reads inactive. Killing stops it where it stands; with
//   `complete` it first jumps to the end and runs its completion.
// - A tween with a target is killed, without completing, once the target has been destroyed.
// - A sequence's timeline: Append starts a step when everything added so far has ended; Join
//   starts it with the step added just before it; Insert at a time from the sequence's start;
//   AppendInterval and PrependInterval add rests at the end and the head. Set a step's delay and
//   loops before adding it (a step without end plays one loop). Steps are added before the
//   sequence starts; steps in a sequence are driven by it and ignore controls of their own.
// - Going to a time (Goto, Rewind) writes the values of that time and runs no callback; playing
//   and Complete run every callback passed, forwards or backwards.
// Main thread only. Handles must not be used after the engine is gone.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <variant>

#include "platform/engine/ref.h"
#include "platform/tween/ease.h"

namespace Quarrystone::Platform {

class Engine;
class Tweens;

enum class LoopType { Restart, Yoyo, Incremental };

// A handle to a tween or a sequence. A default handle, or one whose tween was killed, is inactive;
// every operation on it does nothing.
class Tween {
public:
    Tween() = default;

    bool IsActive() const noexcept;
    // Active, not paused, not complete.
    bool IsPlaying() const noexcept;
    bool IsComplete() const noexcept;
    bool IsBackwards() const noexcept;
    // One loop's length without the delay; with loops, all loops (-1 for loops without end).
    float Duration(bool includeLoops = false) const noexcept;
    // The rest before the first loop (SetDelay).
    float Delay() const noexcept;
    // Time played after the delay: within the current loop, or over all loops.
    float Elapsed(bool includeLoops = false) const noexcept;
    int CompletedLoops() const noexcept;

    // Settings; made before the tween starts (a sequence's steps, before they are added).
    Tween& SetEase(Ease ease);
    Tween& SetEase(const AnimationCurve& curve);
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& SetDelay(float seconds);
    Tween& SetUnscaled(bool unscaled = true);   // real time, unaffected by the time scale
    Tween& SetAutoKill(bool autoKill);
    Tween& SetRelative(bool relative = true);    // the end value is added to the start value
    Tween& SetTarget(const Ref<EngineObject>& target);
    template <class T>
        requires std::is_base_of_v<EngineObject, T>
    Tween& SetTarget(T& target) { return SetTarget(Ref<EngineObject>(static_cast<EngineObject&>(target))); }

    Tween& OnStart(std::function<void()> callback);         // when it starts, once
    Tween& OnUpdate(std::function<void()> callback);        // after each change of its values
    Tween& OnStepComplete(std::function<void()> callback);  // at the end of each loop
    Tween& OnComplete(std::function<void()> callback);      // at the end of the last loop
    Tween& OnKill(std::function<void()> callback);          // when killed, however
    // When playing backwards brings it back to its start (a jump there by Goto or Rewind runs
    // no callback, as every jump).
    Tween& OnRewind(std::function<void()> callback);

    void Play();            // resumes in its direction
    void Pause();
    void PlayForward();
    void PlayBackwards();   // towards the start, where it pauses
    void Restart();         // from the start, delay included
    void Rewind();          // to the start, delay included, paused
    // Jumps to `seconds` after the delay (over all loops); paused unless andPlay.
    void Goto(float seconds, bool andPlay = false);
    // Jumps to the end and runs the completion (nothing for loops without end).
    void Complete();
    void Kill(bool complete = false);

    friend bool operator==(const Tween& a, const Tween& b) noexcept {
        return a.owner_ == b.owner_ && a.index_ == b.index_ && a.generation_ == b.generation_;
    }

protected:
    friend class Tweens;
    friend class Sequence;
    Tween(Tweens* owner, uint32_t index, uint32_t generation) noexcept
        : owner_(owner), index_(index), generation_(generation) {}

    Tweens* owner_ = nullptr;
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

class Sequence : public Tween {
public:
    Sequence() = default;

    Sequence& Append(const Tween& step);
    Sequence& Join(const Tween& step);
    Sequence& Insert(float at, const Tween& step);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& JoinCallback(std::function<void()> callback);
    Sequence& InsertCallback(float at, std::function<void()> callback);

private:
    friend class Tweens;
    using Tween::Tween;
};

namespace detail {
template <class T>
struct AccessorPair {
    std::function<T()> get;
    std::function<void(T)> set;
};
using TweenAccessors = std::variant<AccessorPair<float>, AccessorPair<glm::vec2>, AccessorPair<glm::vec3>,
                                    AccessorPair<glm::vec4>, AccessorPair<int>>;
}  // namespace detail

template <class T>
concept TweenValue = std::same_as<T, float> || std::same_as<T, glm::vec2> || std::same_as<T, glm::vec3> ||
                     std::same_as<T, glm::vec4>;

class Tweens {
public:
    // The engine's tweens, made at first use.
    static Tweens& Of(Engine& engine);

    explicit Tweens(Engine& engine);
    ~Tweens();
    Tweens(const Tweens&) = delete;
    Tweens& operator=(const Tweens&) = delete;

    // A value (float, 2D, 3D vector or colour) to `end` over `duration` seconds.
    template <TweenValue T>
    Tween To(std::type_identity_t<std::function<T()>> get, std::type_identity_t<std::function<void(T)>> set,
             T end, float duration) {
        return MakeValue(detail::AccessorPair<T>{std::move(get), std::move(set)}, Widen(end), duration);
    }
    // An integer, rounded to the nearest (halves to even) at every step.
    Tween ToInt(std::function<int()> get, std::function<void(int)> set, int end, float duration);
    // Swings the value by `amount` and back, `vibrato` times, ending where it started; elasticity
    // 0..1 is how far each swing goes back past the start.
    Tween Punch(std::function<glm::vec3()> get, std::function<void(glm::vec3)> set, glm::vec3 amount,
                float duration, int vibrato = 10, float elasticity = 1);
    // Shakes the value by up to `strength` in random directions, `vibrato` times a second, fading
    // out and ending where it started. The directions come from the engine's random generator.
    Tween Shake(std::function<glm::vec3()> get, std::function<void(glm::vec3)> set, glm::vec3 strength,
                float duration, int vibrato = 10);
    Sequence NewSequence();

    // Kills every top-level tween and sequence whose target is `target`; how many.
    int KillTarget(const EngineObject& target, bool complete = false);
    void KillAll();
    // Live tweens and sequences, steps of sequences included.
    size_t ActiveCount() const noexcept;

private:
    friend class Tween;
    friend class Sequence;
    struct Impl;

    static glm::vec4 Widen(float v) noexcept { return {v, 0, 0, 0}; }
    static glm::vec4 Widen(glm::vec2 v) noexcept { return {v, 0, 0}; }
    static glm::vec4 Widen(glm::vec3 v) noexcept { return {v, 0}; }
    static glm::vec4 Widen(glm::vec4 v) noexcept { return v; }
    Tween MakeValue(detail::TweenAccessors accessors, glm::vec4 end, float duration);

    std::unique_ptr<Impl> impl_;
};

}  // namespace Quarrystone::Platform
