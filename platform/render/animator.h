#pragma once
// Animation as state, on game time.
//
// `Animator` runs a state machine: its controller names the parameters (floats, integers, bools
// and triggers), the states (a clip length, a speed, looping or not, events at clip times) and
// the transitions between them (conditions on the parameters, an optional exit time, a
// cross-fade). Each frame it takes the first transition whose conditions hold (those from any
// state first), consuming the triggers it tested; then it moves the states on and raises the
// events passed, calling the method of the event's name.
//
// `ClipAnimation` plays named clips directly, on layers, with cross-fades between the clips of
// a layer.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/event.h"
#include "platform/engine/game_object.h"
#include "platform/render/render_world.h"

namespace Quarrystone::Platform {

struct AnimationEvent {
    float time = 0;                 // seconds into the clip
    std::string functionName;
    float floatParameter = 0;
    int intParameter = 0;
    std::string stringParameter;
};

// A component that answers animation events by name: an event of an animator on its object calls
// the receiver's method of the event's functionName (every receiver of the object that has one, in
// component order). An event that neither a receiver of the object nor a subscriber of the
// animator's `events` hears is warned about once per name.
class AnimationEventReceiver {
public:
    virtual ~AnimationEventReceiver() = default;
    // Runs the method called `method` with the event; false when the receiver has none of that name.
    virtual bool CallAnimationEventMethod(std::string_view method, const AnimationEvent& event) = 0;
};

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

struct AnimatorCondition {
    enum class Mode { If, IfNot, Greater, Less, Equals, NotEqual };
    std::string parameter;
    Mode mode = Mode::If;
    float threshold = 0;
};

struct AnimatorStateDef {
    std::string name;
    float length = 1.0f;   // of its clip, seconds
    float speed = 1.0f;
    bool loop = true;
    // A float parameter that multiplies the speed ("AttackSpeed"); empty for none.
    std::string speedParameter;
    std::vector<AnimationEvent> events;
};

struct AnimatorTransition {
    static constexpr int kAnyState = -1;
    int from = kAnyState;          // a state's index, or any state
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;         // normalized time of the source state
    float duration = 0.25f;        // of the cross-fade, seconds
    bool canTransitionToSelf = false;   // from any state
};

struct AnimatorController {
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorStateDef> states;
    std::vector<AnimatorTransition> transitions;
    int defaultState = 0;

    int StateIndex(std::string_view name) const noexcept;
};

struct AnimatorStateInfo {
    int32_t nameHash = 0;
    std::string_view name;
    float normalizedTime = 0;   // whole loops plus the fraction of the current one
    float length = 0;
    float speed = 0;
    bool IsName(std::string_view n) const noexcept { return name == n; }
};

class Animator final : public Component {
public:
    static constexpr int32_t StringToHash(std::string_view name) noexcept { return PropertyToId(name); }

    void SetController(std::shared_ptr<const AnimatorController> controller);
    // Back to where SetController left it, its controller kept: every parameter at its default,
    // no state entered (the default one is entered when it is next enabled), no fade, nothing
    // taken from the heap. For an animator kept for reuse, rewound while it is not enabled.
    void Rewind() noexcept;
    const AnimatorController* controller() const noexcept { return controller_.get(); }
    const std::vector<AnimatorParameter>& parameters() const;
    bool HasParameter(std::string_view name) const noexcept;

    float speed = 1.0f;

    // Unknown names and names of another type warn and do nothing (reads give the zero).
    void SetFloat(std::string_view name, float v) { SetFloat(StringToHash(name), v); }
    void SetFloat(int32_t id, float v);
    float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
    float GetFloat(int32_t id) const;
    void SetInteger(std::string_view name, int v) { SetInteger(StringToHash(name), v); }
    void SetInteger(int32_t id, int v);
    int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }
    int GetInteger(int32_t id) const;
    void SetBool(std::string_view name, bool v) { SetBool(StringToHash(name), v); }
    void SetBool(int32_t id, bool v);
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
    bool GetBool(int32_t id) const;
    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
    void SetTrigger(int32_t id);
    void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
    void ResetTrigger(int32_t id);
    bool IsTriggerSet(std::string_view name) const;

    // Jumps to a state at a normalized time (no cross-fade).
    void Play(std::string_view state, float normalizedTime = 0);
    // Fades to a state over `seconds`.
    void CrossFade(std::string_view state, float seconds, float normalizedTime = 0);

    AnimatorStateInfo CurrentState() const;
    bool IsInTransition() const noexcept { return fromState_ >= 0; }
    // The state being faded out while in a transition.
    AnimatorStateInfo PreviousState() const;

    // Every event of the current state, as its clip passes the event's time; after the
    // subscribers, the receivers of the animator's object get their method called by name.
    Event<const AnimationEvent&> events;

protected:
    void OnEnabled() override;
    void OnFrame() override;

private:
    struct Slot {
        int32_t id;
        AnimatorParameterType type;
        float f;
        int i;
        bool b;
    };
    Slot* Find(int32_t id, AnimatorParameterType type, const char* what);
    const Slot* Find(int32_t id, AnimatorParameterType type, const char* what) const;
    bool Holds(const AnimatorTransition& t);
    void Consume(const AnimatorTransition& t);
    void Enter(int state, float normalizedTime, float fade);
    float StateSpeed(int state) const;
    AnimatorStateInfo Info(int state, double time) const;
    void Advance(float dt);
    // Calls the method of the event's name on the object's receivers; warns once for a name nobody hears.
    void CallEventMethods(const AnimationEvent& e);

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<Slot> slots_;
    int state_ = -1;
    double time_ = 0;       // seconds into the current state's clip (unwrapped)
    int fromState_ = -1;
    double fromTime_ = 0;
    float fade_ = 0;
    float faded_ = 0;
    bool entered_ = false;
    std::vector<std::string> unanswered_;   // event names warned about
};

class ClipAnimation final : public Component {
public:
    enum class Wrap { Loop, Once, ClampForever };
    struct State {
        std::string name;
        float length = 1.0f;
        float speed = 1.0f;
        float time = 0;
        float weight = 0;
        int layer = 0;
        Wrap wrap = Wrap::Loop;
        bool enabled = false;
        float NormalizedTime() const noexcept { return length > 0 ? time / length : 0; }
        void SetNormalizedTime(float t) noexcept { time = t * length; }
    };

    void AddClip(std::string name, float length, int layer = 0, Wrap wrap = Wrap::Loop);
    // Null for a clip it does not have.
    State* operator[](std::string_view name);
    const std::vector<State>& States() const noexcept { return states_; }

    // Plays the clip at full weight and stops the others of its layer; false for an unknown clip.
    bool Play(std::string_view name);
    // Fades the clip in and the others of its layer out over `seconds`.
    bool CrossFade(std::string_view name, float seconds = 0.3f);
    void Stop();
    void Stop(std::string_view name);
    bool IsPlaying(std::string_view name) const;
    bool IsPlaying() const;

protected:
    void OnFrame() override;

private:
    struct Fade {
        size_t state;
        float from, to, seconds, elapsed;
    };
    std::vector<State> states_;
    std::vector<Fade> fades_;
};

}  // namespace Quarrystone::Platform
