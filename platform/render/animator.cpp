/*
 * Runs two kinds of animation on the engine's frame delta: a state machine driven by parameters,
 * and named clips blended by weight. For the state machine, the setters only write slots_; Advance
 * reads them once a frame, may take a transition through Enter, and then moves the clip times and
 * raises the events passed. The controller is shared and const, so the values that belong to one
 * animator live in slots_. For the clips, Play, CrossFade and Stop set flags, weights and fades_,
 * and OnFrame moves the times first and the fades after them.
 */
#include "platform/render/animator.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/engine.h"

namespace Quarrystone::Platform {
namespace {
// Loops of a looping clip whose events one frame raises at most (a stalled frame of a short clip).
constexpr int64_t kMaxEventLoops = 8;
}  // namespace

// The first state wins when names repeat; CrossFade turns the -1 into a warning.
int AnimatorController::StateIndex(std::string_view name) const noexcept {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    slots_.clear();
    state_ = -1;
    fromState_ = -1;
    if (!controller_) return;
    for (const AnimatorParameter& p : controller_->parameters)
        slots_.push_back({StringToHash(p.name), p.type, p.defaultFloat, p.defaultInt, p.defaultBool});
    // With state_ at -1 this enters the default state at once; an animator that is not enabled is
    // left with no state, and Advance does nothing until one is entered.
    if (IsActiveAndEnabled()) OnEnabled();
}

void Animator::Rewind() noexcept {
    // slots_ was filled in the order of the controller's parameters, so index i means the same
    // parameter in both and the values can be overwritten in place.
    if (controller_)
        for (size_t i = 0; i < slots_.size() && i < controller_->parameters.size(); ++i) {
            const AnimatorParameter& p = controller_->parameters[i];
            slots_[i].f = p.defaultFloat;
            slots_[i].i = p.defaultInt;
            slots_[i].b = p.defaultBool;
        }
    state_ = -1;
    time_ = 0;
    fromState_ = -1;
    fromTime_ = 0;
    fade_ = 0;
    faded_ = 0;
    entered_ = false;
}

const std::vector<AnimatorParameter>& Animator::parameters() const {
    // Gives callers a reference that stays valid when there is no controller.
    static const std::vector<AnimatorParameter> none;
    return controller_ ? controller_->parameters : none;
}

bool Animator::HasParameter(std::string_view name) const noexcept {
    const int32_t id = StringToHash(name);
    return std::any_of(slots_.begin(), slots_.end(), [id](const Slot& s) { return s.id == id; });
}

// Ids are unique by intent of the search: it stops at the first slot with the id, so a parameter
// of another type ends in the same warning and null as an unknown one.
const Animator::Slot* Animator::Find(int32_t id, AnimatorParameterType type, const char* what) const {
    for (const Slot& s : slots_)
        if (s.id == id) {
            if (s.type == type) return &s;
            break;
        }
    engine().log().Warning(std::string("Animator on ") + object().name() + ": no " + what + " parameter of id " +
                           std::to_string(id));
    return nullptr;
}

Animator::Slot* Animator::Find(int32_t id, AnimatorParameterType type, const char* what) {
    return const_cast<Slot*>(static_cast<const Animator*>(this)->Find(id, type, what));
}

void Animator::SetFloat(int32_t id, float v) {
    if (Slot* s = Find(id, AnimatorParameterType::Float, "float")) s->f = v;
}
float Animator::GetFloat(int32_t id) const {
    const Slot* s = Find(id, AnimatorParameterType::Float, "float");
    return s ? s->f : 0.0f;
}
void Animator::SetInteger(int32_t id, int v) {
    if (Slot* s = Find(id, AnimatorParameterType::Int, "integer")) s->i = v;
}
int Animator::GetInteger(int32_t id) const {
    const Slot* s = Find(id, AnimatorParameterType::Int, "integer");
    return s ? s->i : 0;
}
void Animator::SetBool(int32_t id, bool v) {
    if (Slot* s = Find(id, AnimatorParameterType::Bool, "bool")) s->b = v;
}
bool Animator::GetBool(int32_t id) const {
    const Slot* s = Find(id, AnimatorParameterType::Bool, "bool");
    return s && s->b;
}
// A trigger uses the same field as a bool and stays set across frames until a transition that
// tests it is taken, or until it is reset.
void Animator::SetTrigger(int32_t id) {
    if (Slot* s = Find(id, AnimatorParameterType::Trigger, "trigger")) s->b = true;
}
void Animator::ResetTrigger(int32_t id) {
    if (Slot* s = Find(id, AnimatorParameterType::Trigger, "trigger")) s->b = false;
}
bool Animator::IsTriggerSet(std::string_view name) const {
    const Slot* s = Find(StringToHash(name), AnimatorParameterType::Trigger, "trigger");
    return s && s->b;
}

// A fade of 0 makes Enter drop any cross-fade still running.
void Animator::Play(std::string_view state, float normalizedTime) { CrossFade(state, 0, normalizedTime); }

void Animator::CrossFade(std::string_view state, float seconds, float normalizedTime) {
    const int index = controller_ ? controller_->StateIndex(state) : -1;
    if (index < 0) {
        engine().log().Warning(std::string("Animator on ") + object().name() + ": no state \"" + std::string(state) + "\"");
        return;
    }
    Enter(index, normalizedTime, seconds);
}

// The state being left keeps its own clock in fromTime_ so that it can go on moving while it
// fades. Only one source is held: entering during a fade replaces the older one. The start time is
// turned into seconds, so 0.5 of a 2 second clip gives time_ = 1.0. The caller must pass a valid
// state index.
void Animator::Enter(int state, float normalizedTime, float fade) {
    if (fade > 0 && state_ >= 0) {
        fromState_ = state_;
        fromTime_ = time_;
        fade_ = fade;
        faded_ = 0;
    } else {
        fromState_ = -1;
    }
    state_ = state;
    time_ = double(normalizedTime) * controller_->states[static_cast<size_t>(state)].length;
    entered_ = true;
}

// Multiplies the state's speed by its speed parameter: 1.5 with a parameter of 2 gives 3, and a
// parameter of 0 holds the clip still. A name with no float slot leaves the state's speed as it
// is, without a warning.
float Animator::StateSpeed(int state) const {
    const AnimatorStateDef& def = controller_->states[static_cast<size_t>(state)];
    float s = def.speed;
    if (!def.speedParameter.empty()) {
        const int32_t id = StringToHash(def.speedParameter);
        for (const Slot& slot : slots_)
            if (slot.id == id && slot.type == AnimatorParameterType::Float) s *= slot.f;
    }
    return s;
}

AnimatorStateInfo Animator::Info(int state, double time) const {
    if (!controller_ || state < 0) return {};
    const AnimatorStateDef& def = controller_->states[static_cast<size_t>(state)];
    AnimatorStateInfo info;
    info.nameHash = StringToHash(def.name);
    info.name = def.name;
    info.length = def.length;
    // The time is not wrapped, so 5 seconds into a 2 second clip reads 2.5. A clip of no length
    // reads 0 and so never reaches an exit time above 0.
    info.normalizedTime = def.length > 0 ? static_cast<float>(time / def.length) : 0.0f;
    info.speed = StateSpeed(state);
    return info;
}

AnimatorStateInfo Animator::CurrentState() const { return Info(state_, time_); }
AnimatorStateInfo Animator::PreviousState() const { return Info(fromState_, fromTime_); }

// Only tests, changing no trigger, because a transition that fails must leave its triggers for
// later ones. All conditions must hold; with none, the exit time alone decides. A target out of
// range is refused here, since Enter indexes the states without a check.
bool Animator::Holds(const AnimatorTransition& t) {
    if (t.to < 0 || static_cast<size_t>(t.to) >= controller_->states.size()) return false;
    if (t.from == AnimatorTransition::kAnyState && t.to == state_ && !t.canTransitionToSelf) return false;
    if (t.hasExitTime && CurrentState().normalizedTime < t.exitTime) return false;
    for (const AnimatorCondition& c : t.conditions) {
        const int32_t id = StringToHash(c.parameter);
        const Slot* slot = nullptr;
        for (const Slot& s : slots_)
            if (s.id == id) slot = &s;
        // A condition on an unknown parameter fails in every mode, IfNot included.
        if (!slot) return false;
        // Every type is compared as a float, with bools and triggers as 1 or 0, so one switch
        // serves them all.
        const float value = slot->type == AnimatorParameterType::Float ? slot->f
                            : slot->type == AnimatorParameterType::Int ? static_cast<float>(slot->i)
                                                                       : (slot->b ? 1.0f : 0.0f);
        bool ok = false;
        switch (c.mode) {
        case AnimatorCondition::Mode::If: ok = value != 0; break;
        case AnimatorCondition::Mode::IfNot: ok = value == 0; break;
        case AnimatorCondition::Mode::Greater: ok = value > c.threshold; break;
        case AnimatorCondition::Mode::Less: ok = value < c.threshold; break;
        case AnimatorCondition::Mode::Equals: ok = value == c.threshold; break;
        case AnimatorCondition::Mode::NotEqual: ok = value != c.threshold; break;
        }
        if (!ok) return false;
    }
    return true;
}

// Called just for the transition taken. It clears the triggers named in its conditions whatever
// their mode; plain bools keep their value.
void Animator::Consume(const AnimatorTransition& t) {
    for (const AnimatorCondition& c : t.conditions) {
        const int32_t id = StringToHash(c.parameter);
        for (Slot& s : slots_)
            if (s.id == id && s.type == AnimatorParameterType::Trigger) s.b = false;
    }
}

void Animator::OnEnabled() {
    // The test on state_ lets an animator that is enabled again go on from where it was. The empty
    // check must come first, as clamp needs a valid range; a default of 7 among 3 states becomes
    // 2.
    if (controller_ && state_ < 0 && !controller_->states.empty())
        Enter(std::clamp(controller_->defaultState, 0, static_cast<int>(controller_->states.size()) - 1), 0, 0);
}

void Animator::OnFrame() { Advance(engine().time().Delta() * speed); }

void Animator::Advance(float dt) {
    const std::shared_ptr<const AnimatorController> keep = controller_;   // a handler may swap it
    if (!keep || state_ < 0) return;
    // One transition a frame: from any state first, then from the current one.
    if (!IsInTransition()) {
        // Reached only when no fade is running, so a trigger set during a fade waits for a frame
        // after the fade has ended.
        const AnimatorTransition* taken = nullptr;
        // Within a pass the order of the list is the priority: the first transition that holds is
        // taken.
        for (int pass = 0; pass < 2 && !taken; ++pass)
            for (const AnimatorTransition& t : keep->transitions) {
                const bool fromHere = pass == 0 ? t.from == AnimatorTransition::kAnyState : t.from == state_;
                if (fromHere && Holds(t)) {
                    taken = &t;
                    break;
                }
            }
        if (taken) {
            Consume(*taken);
            Enter(taken->to, 0, taken->duration);
        }
    }
    // The outgoing state moves at its own speed but raises no events. The fade itself counts dt,
    // which includes the animator's speed but no state's: at speed 2, a fade of 0.5 lasts 0.25
    // seconds of game time.
    if (fromState_ >= 0) {
        fromTime_ += double(dt) * StateSpeed(fromState_);
        faded_ += dt;
        if (faded_ >= fade_) fromState_ = -1;
    }
    const int state = state_;
    const AnimatorStateDef& def = keep->states[static_cast<size_t>(state)];
    // Events at the clip's start run on entering the state.
    const double before = entered_ ? time_ - 1e-9 : time_;
    entered_ = false;
    time_ += double(dt) * StateSpeed(state);
    const double after = time_;
    // A clip that stands still or runs backwards raises nothing. On the entering frame the small
    // step back in before makes this pass even when dt is 0.
    if (def.events.empty() || !(after > before)) return;
    const double length = def.length;
    for (const AnimationEvent& e : def.events) {
        int64_t times = 0;
        if (def.loop && length > 0) {
            // Counts how often the event's time falls after before and up to after, over all
            // loops. With length 2, an event at 0.5, before 1.9 and after 4.6, this is floor(2.05)
            // - floor(0.7) = 2, for the passes at 2.5 and 4.5.
            times = static_cast<int64_t>(std::floor((after - e.time) / length)) -
                    static_cast<int64_t>(std::floor((before - e.time) / length));
            times = std::min(times, kMaxEventLoops);
        } else {
            // The same half-open range as for loops, so an event exactly on a frame's end is not
            // raised again by the next frame.
            times = before < e.time && e.time <= after ? 1 : 0;
        }
        for (int64_t k = 0; k < times; ++k) {
            events.Raise(e);
            if (state_ != state || controller_ != keep) return;   // the handler moved it on
            CallEventMethods(e);
            if (state_ != state || controller_ != keep) return;   // the method moved it on
        }
    }
}

// The call stands to the left of the || so that every receiver is asked, even after one has
// answered. unanswered_ outlives a change of controller and a rewind, so a name is not warned
// about again then.
void Animator::CallEventMethods(const AnimationEvent& e) {
    // A method may add or remove components: the count is read at each step.
    bool answered = false;
    for (size_t i = 0; i < object().ComponentCount(); ++i)
        if (auto* receiver = dynamic_cast<AnimationEventReceiver*>(&object().ComponentAt(i)))
            answered = receiver->CallAnimationEventMethod(e.functionName, e) || answered;
    if (answered || events.HasSubscribers() || std::find(unanswered_.begin(), unanswered_.end(), e.functionName) != unanswered_.end()) return;
    unanswered_.push_back(e.functionName);
    engine().log().Warning(std::string("Animator on ") + object().name() + ": the animation event \"" + e.functionName +
                           "\" has no receiver");
}

// ---- clip animation ----

void ClipAnimation::AddClip(std::string name, float length, int layer, Wrap wrap) {
    State s;
    s.name = std::move(name);
    // A negative length becomes 0, which OnFrame treats as a clip without an end.
    s.length = std::max(length, 0.0f);
    s.layer = layer;
    s.wrap = wrap;
    // Clips are only ever appended, so the indices held in fades_ stay valid, but growing the
    // vector can invalidate pointers obtained from operator[].
    states_.push_back(std::move(s));
}

ClipAnimation::State* ClipAnimation::operator[](std::string_view name) {
    for (State& s : states_)
        if (s.name == name) return &s;
    return nullptr;
}

// The clip's own time is left alone: one already playing goes on without a jump. Other layers are
// not touched.
bool ClipAnimation::Play(std::string_view name) {
    State* target = (*this)[name];
    if (!target) return false;
    const size_t index = static_cast<size_t>(target - states_.data());
    for (size_t i = 0; i < states_.size(); ++i)
        if (i != index && states_[i].layer == target->layer) {
            states_[i].enabled = false;
            states_[i].weight = 0;
            states_[i].time = 0;
        }
    // A fade left on this layer would overwrite the weights set here on the next frame.
    std::erase_if(fades_, [&](const Fade& f) { return states_[f.state].layer == target->layer; });
    target->enabled = true;
    target->weight = 1;
    return true;
}

bool ClipAnimation::CrossFade(std::string_view name, float seconds) {
    // Written this way round so that NaN goes to Play as well; OnFrame divides by the fade's
    // seconds.
    if (!(seconds > 0)) return Play(name);
    State* target = (*this)[name];
    if (!target) return false;
    const size_t index = static_cast<size_t>(target - states_.data());
    // Old fades go before new ones are added, so a clip never has two. The new ones start from the
    // present weights: a clip caught at 0.4 fades from 0.4, with no jump.
    std::erase_if(fades_, [&](const Fade& f) { return states_[f.state].layer == target->layer; });
    for (size_t i = 0; i < states_.size(); ++i) {
        State& s = states_[i];
        if (s.layer != target->layer) continue;
        if (i == index) {
            s.enabled = true;
            fades_.push_back({i, s.weight, 1.0f, seconds, 0});
        } else if (s.enabled) {
            fades_.push_back({i, s.weight, 0.0f, seconds, 0});
        }
    }
    return true;
}

void ClipAnimation::Stop() {
    for (State& s : states_) {
        s.enabled = false;
        s.weight = 0;
        s.time = 0;
    }
    fades_.clear();
}

void ClipAnimation::Stop(std::string_view name) {
    State* s = (*this)[name];
    if (!s) return;
    const size_t index = static_cast<size_t>(s - states_.data());
    // Without this, a fade still running would raise the weight of the stopped clip again. The
    // layer's other fades carry on.
    std::erase_if(fades_, [&](const Fade& f) { return f.state == index; });
    s->enabled = false;
    s->weight = 0;
    s->time = 0;
}

bool ClipAnimation::IsPlaying(std::string_view name) const {
    for (const State& s : states_)
        if (s.name == name) return s.enabled;
    return false;
}

bool ClipAnimation::IsPlaying() const {
    return std::any_of(states_.begin(), states_.end(), [](const State& s) { return s.enabled; });
}

void ClipAnimation::OnFrame() {
    const float dt = engine().time().Delta();
    for (State& s : states_) {
        if (!s.enabled) continue;
        s.time += dt * s.speed;
        // With no length there is nothing to wrap, end or clamp at, so the time just grows.
        if (!(s.length > 0)) continue;
        switch (s.wrap) {
        case Wrap::Loop:
            s.time = std::fmod(s.time, s.length);
            // fmod keeps the sign of the time, so a clip running backwards needs this: with length
            // 2, -0.5 becomes 1.5.
            if (s.time < 0) s.time += s.length;
            break;
        case Wrap::Once:
            // Running backwards past the start ends the clip too.
            if (s.time >= s.length || s.time < 0) {
                s.enabled = false;
                s.weight = 0;
                s.time = 0;
            }
            break;
        case Wrap::ClampForever: s.time = std::clamp(s.time, 0.0f, s.length); break;
        }
    }
    for (size_t i = 0; i < fades_.size();) {
        Fade& f = fades_[i];
        State& s = states_[f.state];
        f.elapsed += dt;
        // Capped at 1 so that a long frame cannot overshoot the target. From 0.4 to 0 over 0.5
        // seconds, an elapsed 0.125 gives k = 0.25 and a weight of 0.3.
        const float k = std::min(f.elapsed / f.seconds, 1.0f);
        s.weight = f.from + (f.to - f.from) * k;
        if (k >= 1) {
            // An exact comparison works because CrossFade stores only the literals 0 and 1 as
            // targets. A clip faded out is disabled and rewound here.
            if (f.to == 0) {
                s.enabled = false;
                s.time = 0;
            }
            // The last fade takes the place of the finished one, so i stays put and that fade is
            // still handled this frame.
            fades_[i] = fades_.back();
            fades_.pop_back();
        } else {
            ++i;
        }
    }
}

}  // namespace Quarrystone::Platform
