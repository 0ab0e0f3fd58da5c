#include "platform/tween/tween.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "platform/engine/engine.h"

namespace Quarrystone::Platform {
namespace {

constexpr uint32_t kNone = std::numeric_limits<uint32_t>::max();
// A "before the start" position of a sequence's timeline, so that callbacks at 0 run.
constexpr double kBeforeStart = -1.0;
// Loops crossed in one advance beyond which the ones in between are skipped over (a long stall
// of a short looping tween costs no more than this).
constexpr int kMaxCyclesPerAdvance = 64;

enum class Kind : uint8_t { Value, Punch, Shake, Sequence };

struct Step {
    uint32_t node = kNone;   // kNone: a callback
    double at = 0;
    std::function<void()> callback;
};

// Times from callers: negative and not-a-number ones count as 0.
float NonNegative(float seconds) noexcept { return seconds > 0 ? seconds : 0.0f; }

uint64_t Mix(uint64_t x) noexcept {   // splitmix64's finaliser
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

float UnitNoise(uint64_t seed, uint64_t k, int axis) noexcept {   // in [-1, 1]
    const uint64_t h = Mix(seed ^ Mix(k * 4 + static_cast<uint64_t>(axis)));
    return static_cast<float>(h >> 40) / static_cast<float>(1ull << 23) - 1.0f;
}

}  // namespace

struct Tweens::Impl {
    struct Node {
        uint32_t generation = 1;
        bool live = false;
        Kind kind = Kind::Value;
        uint32_t parent = kNone;
        uint64_t birth = 0;

        float duration = 0;
        float delay = 0;
        int loops = 1;
        LoopType loopType = LoopType::Restart;
        bool unscaled = false;
        bool autoKill = true;
        bool playing = true;
        bool backwards = false;
        bool started = false;
        bool complete = false;
        bool relative = false;
        bool delayDone = false;
        bool inUpdate = false;
        double delayElapsed = 0;
        double position = 0;   // after the delay, over all loops

        Ease ease = kDefaultEase;
        bool useCurve = false;
        AnimationCurve curve;

        bool hasTarget = false;
        Ref<EngineObject> target;

        std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill, onRewind;

        detail::TweenAccessors accessors;
        glm::vec4 start{0.0f};
        glm::vec4 end{0.0f};     // as given; for relative tweens, the offset
        glm::vec4 change{0.0f};
        int vibrato = 10;
        float elasticity = 1;
        uint64_t seed = 0;

        std::vector<Step> steps;
        double lastAt = 0;
        double phys = kBeforeStart;   // a sequence: the last time of its timeline that was applied
    };

    explicit Impl(Engine& e) : engine(e) {}

    Engine& engine;
    std::vector<std::unique_ptr<Node>> nodes;   // stable while callbacks add more
    std::vector<uint32_t> free;   // used again last in, first out
    // The step lists of sequences let go of, cleared with their room kept, for the next sequences
    // (wherever these are made): a sequence made on every card played takes nothing from the heap.
    std::vector<std::vector<Step>> spareSteps;
    std::vector<uint32_t> dead;   // killed, cleared once no callback runs
    uint64_t serial = 0;
    int depth = 0;                // callbacks and advances in progress
    size_t liveCount = 0;

    struct FramePump final : IFramePump {
        Tweens* owner = nullptr;
        void Pump() override { owner->impl_->Advance(); }
    } pump;

    // A scope in which killed nodes keep their callbacks alive.
    struct Busy {
        explicit Busy(Impl& i) : impl(i) { ++impl.depth; }
        ~Busy() {
            if (--impl.depth == 0) impl.Reclaim();
        }
        Impl& impl;
    };

    Node* Get(uint32_t index, uint32_t generation) {
        if (index >= nodes.size()) return nullptr;
        Node& n = (*nodes[index]);
        return n.live && n.generation == generation ? &n : nullptr;
    }
    bool Alive(uint32_t index, uint32_t generation) const {
        return index < nodes.size() && (*nodes[index]).live && (*nodes[index]).generation == generation;
    }

    // The steps a sequence has room for from its start (more grow it, and a reused one keeps that).
    static constexpr size_t kSequenceStepRoom = 8;
    // The places and step lists made at the start: the tweens and sequences an interface and a
    // battle have live at once, so that their first ones take nothing from the heap; more are
    // made as needed. At most kMostSpareSteps step lists are kept.
    static constexpr size_t kWarmTweens = 64;
    static constexpr size_t kWarmSequences = 8;
    static constexpr size_t kMostSpareSteps = 64;

    void Warm() {
        nodes.reserve(2 * kWarmTweens);
        for (size_t i = 0; i < kWarmTweens; ++i) nodes.push_back(std::make_unique<Node>());
        // Taken lowest first, as places made one by one at the end would be.
        for (size_t i = kWarmTweens; i-- > 0;) free.push_back(static_cast<uint32_t>(i));
        for (std::vector<uint32_t>* list : {&free, &dead}) list->reserve(nodes.capacity());
        spareSteps.reserve(kMostSpareSteps);
        spareSteps.resize(kWarmSequences);
        for (std::vector<Step>& steps : spareSteps) steps.reserve(kSequenceStepRoom);
    }

    uint32_t New(Kind kind) {
        uint32_t index;
        if (!free.empty()) {
            index = free.back();
            free.pop_back();
        } else {
            index = static_cast<uint32_t>(nodes.size());
            nodes.push_back(std::make_unique<Node>());
            // Every node may be killed, or free, at once: the lists have room for all of them.
            for (std::vector<uint32_t>* list : {&free, &dead})
                if (list->capacity() < nodes.capacity()) list->reserve(nodes.capacity());
        }
        Node& n = (*nodes[index]);
        Renew(n);
        if (kind == Kind::Sequence) {
            if (!spareSteps.empty()) {
                n.steps = std::move(spareSteps.back());
                spareSteps.pop_back();
            } else {
                n.steps.reserve(kSequenceStepRoom);
            }
        }
        n.live = true;
        n.kind = kind;
        n.birth = serial;
        ++liveCount;
        return index;
    }

    // A node as new, its generation kept. (A curve is shared, not copied: setting one takes
    // nothing from the heap.)
    static void Renew(Node& n) {
        const uint32_t generation = n.generation;
        n = Node{};
        n.generation = generation;
    }

    void Reclaim() {
        for (uint32_t index : dead) {
            Node& n = *nodes[index];
            if (n.steps.capacity() > 0 && spareSteps.size() < kMostSpareSteps) {
                n.steps.clear();   // the steps' callbacks go now, their room stays
                spareSteps.push_back(std::move(n.steps));
            }
            Renew(n);
            free.push_back(index);
        }
        dead.clear();
    }

    void Kill(uint32_t index) {
        Node& n = (*nodes[index]);
        if (!n.live) return;
        Busy busy(*this);
        n.live = false;
        ++n.generation;
        --liveCount;
        dead.push_back(index);
        for (const Step& s : n.steps)
            if (s.node != kNone) Kill(s.node);
        if (n.onKill) n.onKill();
    }

    static double Full(const Node& n) {
        return n.loops < 0 ? std::numeric_limits<double>::infinity() : double(n.duration) * n.loops;
    }
    // What a sequence's timeline reserves for a step: its delay and its loops (one without end).
    static double Span(const Node& n) { return double(n.delay) + double(n.duration) * std::max(n.loops, 1); }

    float Eased(const Node& n, float t) const {
        if (n.useCurve) return n.curve.Evaluate(t);
        return Evaluate(n.ease, t);
    }

    glm::vec4 Read(const Node& n) const {
        return std::visit(
            [](const auto& pair) -> glm::vec4 {
                if (!pair.get) return glm::vec4(0.0f);
                using T = std::decay_t<decltype(pair.get())>;
                if constexpr (std::is_same_v<T, int>) return {float(pair.get()), 0, 0, 0};
                else return Widen(pair.get());
            },
            n.accessors);
    }

    void Write(const Node& n, const glm::vec4& v) const {
        std::visit(
            [&](const auto& pair) {
                if (!pair.set) return;
                using T = std::decay_t<decltype(pair.get())>;
                if constexpr (std::is_same_v<T, float>) pair.set(v.x);
                else if constexpr (std::is_same_v<T, int>) pair.set(static_cast<int>(std::nearbyint(v.x)));
                else if constexpr (std::is_same_v<T, glm::vec2>) pair.set(glm::vec2(v));
                else if constexpr (std::is_same_v<T, glm::vec3>) pair.set(glm::vec3(v));
                else pair.set(v);
            },
            n.accessors);
    }

    // Reads the start values and runs OnStart. False when that callback killed the node.
    // A tween whose target is gone is killed, as the next frame's tweening would kill it, before a
    // control moves it: moving would read its start through the getter into what the target owned.
    bool KilledForItsTarget(uint32_t index) {
        const Node& n = (*nodes[index]);
        if (!n.hasTarget || n.target) return false;
        Kill(index);
        return true;
    }

    bool Startup(uint32_t index) {
        Node& n = (*nodes[index]);
        if (n.started) return true;
        n.started = true;
        if (n.kind != Kind::Sequence) {
            n.start = Read(n);
            n.change = n.kind != Kind::Value ? glm::vec4(0.0f) : n.relative ? n.end : n.end - n.start;
        }
        if (n.onStart) {
            const uint32_t generation = n.generation;
            n.onStart();
            return Alive(index, generation);
        }
        return true;
    }

    // The value of a value, punch or shake tween at progress t of a loop, `increments` loops on.
    glm::vec4 ValueAt(const Node& n, float t, int increments) const {
        switch (n.kind) {
        case Kind::Value: return n.start + n.change * (float(increments) + Eased(n, t));
        case Kind::Punch: {
            // Half swings, alternating in direction, shrinking to nothing at the end.
            const float halves = float(std::max(n.vibrato, 1)) + 1;
            float s = std::sin(std::numbers::pi_v<float> * halves * t);
            if (s < 0) s *= std::clamp(n.elasticity, 0.0f, 1.0f);
            return n.start + n.end * (s * (1 - t));
        }
        case Kind::Shake: {
            const double points = std::max(1.0, std::round(double(std::max(n.vibrato, 1)) * n.duration));
            const double at = double(t) * points;
            const auto k = static_cast<uint64_t>(std::min(std::floor(at), points - 1));
            const float f = static_cast<float>(at - double(k));
            glm::vec4 offset(0.0f);
            for (int axis = 0; axis < 3; ++axis) {
                const float a = k == 0 ? 0.0f : UnitNoise(n.seed, k, axis);
                const float b = UnitNoise(n.seed, k + 1, axis);
                offset[axis] = (a + (b - a) * f) * n.end[axis];
            }
            return n.start + offset * (1 - t);
        }
        case Kind::Sequence: break;
        }
        return n.start;
    }

    struct Place {
        int64_t cycle;
        double local;   // within the cycle, 0..duration
    };
    // Where `position` falls; a step of a sequence plays one loop when its loops have no end.
    static Place PlaceOf(const Node& n, double position, bool nested) {
        const double d = n.duration;
        const int loops = nested ? std::max(n.loops, 1) : n.loops;
        if (!(d > 0)) return {std::max(loops, 1) - 1, 0.0};
        if (loops >= 0 && position >= d * loops) return {loops - 1, d};
        const double c = std::floor(position / d);
        return {static_cast<int64_t>(c), position - c * d};
    }
    // The time within a loop at which it is played: yoyo loops of odd number run backwards.
    static double Physical(const Node& n, int64_t cycle, double local) {
        return n.loopType == LoopType::Yoyo && (cycle & 1) ? n.duration - local : local;
    }

    // Applies loop `cycle` of a node at time `phys` of that loop. Sequences run the callbacks
    // passed since the last applied time when `callbacks`. False when the node was killed.
    bool Apply(uint32_t index, int64_t cycle, double phys, int increments, bool callbacks) {
        Node& n = (*nodes[index]);
        const uint32_t generation = n.generation;
        if (n.kind != Kind::Sequence) {
            if (n.hasTarget && !n.target) return true;   // a dead target is no longer written
            // A tween of no length stands at its start until reached, at its end from then on.
            const float t = n.duration > 0 ? static_cast<float>(phys / n.duration) : n.delayDone ? 1.0f : 0.0f;
            const int inc = increments + (n.loopType == LoopType::Incremental ? static_cast<int>(cycle) : 0);
            Write(n, ValueAt(n, t, inc));
        } else {
            const int inc = increments + (n.loopType == LoopType::Incremental ? static_cast<int>(cycle) : 0);
            if (!Sweep(index, phys, inc, callbacks)) return false;
        }
        Node* again = Get(index, generation);
        if (!again) return false;
        // OnUpdate does not run again inside itself (a tween it completes lands without it).
        if (callbacks && again->onUpdate && !again->inUpdate) {
            again->inUpdate = true;
            again->onUpdate();
            if (!Alive(index, generation)) return false;
            (*nodes[index]).inUpdate = false;
        }
        return true;
    }

    // Moves a sequence's timeline to `to`: every step goes to its own time there, in the order
    // added when moving forwards and the reverse order backwards; callbacks passed run.
    bool Sweep(uint32_t index, double to, int increments, bool callbacks) {
        const uint32_t generation = (*nodes[index]).generation;
        const double from = (*nodes[index]).phys;
        const bool forward = to >= from;
        (*nodes[index]).phys = to;
        const size_t count = (*nodes[index]).steps.size();
        for (size_t k = 0; k < count; ++k) {
            Node* seq = Get(index, generation);
            if (!seq) return false;
            const Step& step = seq->steps[forward ? k : count - 1 - k];
            if (step.node == kNone) {
                const bool passed = forward ? step.at > from && step.at <= to : step.at < from && step.at >= to;
                if (callbacks && passed && step.callback) {
                    Busy busy(*this);
                    step.callback();
                }
                continue;
            }
            const uint32_t childIndex = step.node;
            Node& child = (*nodes[childIndex]);
            if (!child.live) continue;
            // A step whose target is gone is as if killed: it neither starts (reading its start
            // through a getter into the freed object) nor runs its callbacks.
            if (child.hasTarget && !child.target) continue;
            const double inChild = to - step.at - child.delay;
            if (inChild < 0 && !child.started) continue;   // not reached yet
            const double childEnd = double(child.duration) * std::max(child.loops, 1);
            // The sequence's length is kept in single precision and may round below the sum of
            // a step's start, delay and length: at the sequence's end every step is at its end.
            const bool sequenceEnded = forward && to >= double(seq->duration);
            const double position = sequenceEnded ? childEnd : std::clamp(inChild, 0.0, childEnd);
            const bool reached = inChild >= 0;
            if (child.started && position == child.position && reached == child.delayDone) continue;
            child.delayDone = reached;
            if (!Startup(childIndex)) continue;
            if (!MoveTo(childIndex, position, increments, callbacks, /*nested=*/true)) continue;
        }
        return Alive(index, generation);
    }

    // Moves a started node to `position` (over all loops, after the delay), loop by loop, with
    // OnStepComplete at each loop's end; OnComplete when it reaches its end forwards.
    bool MoveTo(uint32_t index, double position, int increments, bool callbacks, bool nested) {
        Node& n = (*nodes[index]);
        const uint32_t generation = n.generation;
        const bool infinite = n.loops < 0 && !nested;
        const double endAt = nested ? double(n.duration) * std::max(n.loops, 1) : Full(n);
        const double target = std::clamp(position, 0.0, endAt);
        const double old = n.position;
        const Place from = PlaceOf(n, old, nested);
        const Place to = PlaceOf(n, target, nested);
        n.position = target;

        if (!(n.duration > 0)) {
            if (!Apply(index, to.cycle, 0, increments, callbacks)) return false;
        } else if (to.cycle == from.cycle) {
            if (!Apply(index, to.cycle, Physical(n, to.cycle, to.local), increments, callbacks)) return false;
        } else if (to.cycle > from.cycle) {
            int64_t cycle = from.cycle;
            if (to.cycle - cycle > kMaxCyclesPerAdvance) cycle = to.cycle - kMaxCyclesPerAdvance;
            for (; cycle < to.cycle; ++cycle) {
                Node& m = (*nodes[index]);
                if (!Apply(index, cycle, Physical(m, cycle, m.duration), increments, callbacks)) return false;
                if (callbacks && (*nodes[index]).onStepComplete) {
                    (*nodes[index]).onStepComplete();
                    if (!Alive(index, generation)) return false;
                }
                EnterCycle(index, cycle + 1, increments);
            }
            if (!Apply(index, to.cycle, Physical((*nodes[index]), to.cycle, to.local), increments, callbacks)) return false;
        } else {
            int64_t cycle = from.cycle;
            if (cycle - to.cycle > kMaxCyclesPerAdvance) cycle = to.cycle + kMaxCyclesPerAdvance;
            for (; cycle > to.cycle; --cycle) {
                if (!Apply(index, cycle, Physical((*nodes[index]), cycle, 0), increments, callbacks)) return false;
                EnterCycleBackwards(index, cycle - 1, increments);
            }
            if (!Apply(index, to.cycle, Physical((*nodes[index]), to.cycle, to.local), increments, callbacks)) return false;
        }
        Node* m = Get(index, generation);
        if (!m) return false;
        const bool atEnd = !infinite && m->delayDone && m->position >= endAt;
        if (atEnd && !m->complete && (target > old || !(m->duration > 0))) {
            m->complete = true;
            if (callbacks) {
                if (m->onStepComplete) {
                    m->onStepComplete();
                    if (!(m = Get(index, generation))) return false;
                }
                if (m->onComplete) {
                    m->onComplete();
                    if (!Alive(index, generation)) return false;
                }
            }
        } else if (!atEnd) {
            m->complete = false;
        }
        return true;
    }

    // A sequence starting loop `cycle` forwards: a restarting loop begins again from its start
    // (its steps go back to their start without callbacks); a yoyo loop turns round where it is.
    void EnterCycle(uint32_t index, int64_t cycle, int increments) {
        Node& n = (*nodes[index]);
        if (n.kind != Kind::Sequence || n.loopType == LoopType::Yoyo) return;
        const int inc = increments + (n.loopType == LoopType::Incremental ? static_cast<int>(cycle) : 0);
        Sweep(index, 0, inc, false);
        if (Node* m = &(*nodes[index]); m->live) m->phys = kBeforeStart;
    }
    void EnterCycleBackwards(uint32_t index, int64_t cycle, int increments) {
        Node& n = (*nodes[index]);
        if (n.kind != Kind::Sequence || n.loopType == LoopType::Yoyo) return;
        const int inc = increments + (n.loopType == LoopType::Incremental ? static_cast<int>(cycle) : 0);
        Sweep(index, n.duration, inc, false);
    }

    bool Reaches(uint32_t from, uint32_t to) const {   // `to` is `from` or inside it
        if (from == to) return true;
        for (const Step& s : (*nodes[from]).steps)
            if (s.node != kNone && Reaches(s.node, to)) return true;
        return false;
    }

    // One frame of a top-level node.
    void StepNode(uint32_t index, double dt) {
        Node& n = (*nodes[index]);
        const uint32_t generation = n.generation;
        if (n.backwards) {
            if (!n.started) return;
            const double to = std::max(0.0, n.position - dt);
            if (!MoveTo(index, to, 0, true, false)) return;
            Node* m = Get(index, generation);
            if (!m || m->position > 0) return;
            m->playing = false;
            if (m->onRewind) m->onRewind();
            return;
        }
        if (!n.delayDone) {
            n.delayElapsed += dt;
            if (n.delayElapsed < n.delay) return;
            dt = n.delayElapsed - n.delay;
            n.delayDone = true;
        }
        if (!Startup(index)) return;
        Node& m = (*nodes[index]);
        if (!MoveTo(index, m.position + dt, 0, true, false)) return;
        Finish(index, generation);
    }

    // After a move: a node at its end stops, and dies unless auto-kill is off.
    void Finish(uint32_t index, uint32_t generation) {
        Node* m = Get(index, generation);
        if (!m || !m->complete || m->backwards) return;
        m->playing = false;
        if (m->autoKill) Kill(index);
    }

    void Advance() {
        Busy busy(*this);
        ++serial;
        const float delta = engine.time().Delta();
        const float unscaled = engine.time().UnscaledDelta();
        const size_t count = nodes.size();
        for (size_t i = 0; i < count; ++i) {
            Node& n = (*nodes[i]);
            if (!n.live || n.parent != kNone || n.birth == serial) continue;
            if (n.hasTarget && !n.target) {
                Kill(static_cast<uint32_t>(i));
                continue;
            }
            if (!n.playing) continue;
            StepNode(static_cast<uint32_t>(i), n.unscaled ? unscaled : delta);
        }
    }
};

// ---- Tweens ----

Tweens& Tweens::Of(Engine& engine) {
    struct Slot {
        std::unique_ptr<Tweens> tweens;
    };
    Slot& slot = engine.Statics<Slot>();
    if (!slot.tweens) slot.tweens = std::make_unique<Tweens>(engine);
    return *slot.tweens;
}

Tweens::Tweens(Engine& engine) : impl_(std::make_unique<Impl>(engine)) {
    impl_->pump.owner = this;
    engine.AddPump(FramePhase::Tweens, impl_->pump);
    impl_->Warm();
}

Tweens::~Tweens() { impl_->engine.RemovePump(impl_->pump); }

Tween Tweens::MakeValue(detail::TweenAccessors accessors, glm::vec4 end, float duration) {
    const uint32_t index = impl_->New(Kind::Value);
    Impl::Node& n = (*impl_->nodes[index]);
    n.accessors = std::move(accessors);
    n.end = end;
    n.duration = NonNegative(duration);
    return Tween(this, index, n.generation);
}

Tween Tweens::ToInt(std::function<int()> get, std::function<void(int)> set, int end, float duration) {
    return MakeValue(detail::AccessorPair<int>{std::move(get), std::move(set)}, {float(end), 0, 0, 0}, duration);
}

Tween Tweens::Punch(std::function<glm::vec3()> get, std::function<void(glm::vec3)> set, glm::vec3 amount,
                    float duration, int vibrato, float elasticity) {
    Tween t = To<glm::vec3>(std::move(get), std::move(set), amount, duration);
    Impl::Node& n = (*impl_->nodes[t.index_]);
    n.kind = Kind::Punch;
    n.vibrato = vibrato;
    n.elasticity = elasticity;
    return t;
}

Tween Tweens::Shake(std::function<glm::vec3()> get, std::function<void(glm::vec3)> set, glm::vec3 strength,
                    float duration, int vibrato) {
    Tween t = To<glm::vec3>(std::move(get), std::move(set), strength, duration);
    Impl::Node& n = (*impl_->nodes[t.index_]);
    n.kind = Kind::Shake;
    n.vibrato = vibrato;
    n.seed = impl_->engine.random().Next();
    return t;
}

Sequence Tweens::NewSequence() {
    const uint32_t index = impl_->New(Kind::Sequence);
    return Sequence(this, index, (*impl_->nodes[index]).generation);
}

int Tweens::KillTarget(const EngineObject& target, bool complete) {
    int killed = 0;
    Impl::Busy busy(*impl_);
    const size_t count = impl_->nodes.size();
    for (size_t i = 0; i < count; ++i) {
        Impl::Node& n = (*impl_->nodes[i]);
        if (!n.live || n.parent != kNone || !n.hasTarget || n.target.get() != &target) continue;
        Tween(this, static_cast<uint32_t>(i), n.generation).Kill(complete);
        ++killed;
    }
    return killed;
}

void Tweens::KillAll() {
    Impl::Busy busy(*impl_);
    for (size_t i = 0; i < impl_->nodes.size(); ++i)
        if ((*impl_->nodes[i]).live && (*impl_->nodes[i]).parent == kNone) impl_->Kill(static_cast<uint32_t>(i));
}

size_t Tweens::ActiveCount() const noexcept { return impl_->liveCount; }

// ---- Tween ----

#define DROVN_TWEEN_NODE(fallback)                                                   \
    if (!owner_) return fallback;                                                    \
    Tweens::Impl& impl = *owner_->impl_;                                             \
    Tweens::Impl::Node* node = impl.Get(index_, generation_);                        \
    if (!node) return fallback

bool Tween::IsActive() const noexcept {
    DROVN_TWEEN_NODE(false);
    return true;
}
bool Tween::IsPlaying() const noexcept {
    DROVN_TWEEN_NODE(false);
    if (node->parent != kNone) return false;
    return node->playing && !node->complete;
}
bool Tween::IsComplete() const noexcept {
    DROVN_TWEEN_NODE(false);
    return node->complete;
}
bool Tween::IsBackwards() const noexcept {
    DROVN_TWEEN_NODE(false);
    return node->backwards;
}
float Tween::Duration(bool includeLoops) const noexcept {
    DROVN_TWEEN_NODE(0.0f);
    if (!includeLoops) return node->duration;
    return node->loops < 0 ? -1.0f : node->duration * static_cast<float>(node->loops);
}
float Tween::Delay() const noexcept {
    DROVN_TWEEN_NODE(0.0f);
    return node->delay;
}
float Tween::Elapsed(bool includeLoops) const noexcept {
    DROVN_TWEEN_NODE(0.0f);
    if (includeLoops) return static_cast<float>(node->position);
    return static_cast<float>(Tweens::Impl::PlaceOf(*node, node->position, node->parent != kNone).local);
}
int Tween::CompletedLoops() const noexcept {
    DROVN_TWEEN_NODE(0);
    if (!(node->duration > 0)) return node->complete ? std::max(node->loops, 1) : 0;
    if (node->complete) return node->loops;
    return static_cast<int>(node->position / node->duration);
}

// Settings are taken only before the node starts and only outside a sequence.
#define DROVN_TWEEN_SETTING()                                                        \
    DROVN_TWEEN_NODE(*this);                                                         \
    if (node->parent != kNone || node->started) return *this

Tween& Tween::SetEase(Ease ease) {
    DROVN_TWEEN_SETTING();
    node->ease = ease;
    node->useCurve = false;
    return *this;
}
Tween& Tween::SetEase(const AnimationCurve& curve) {
    DROVN_TWEEN_SETTING();
    node->curve = curve;   // shares the curve's keys
    node->useCurve = true;
    return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
    DROVN_TWEEN_SETTING();
    node->loops = loops < 0 ? -1 : std::max(loops, 1);
    node->loopType = type;
    return *this;
}
Tween& Tween::SetDelay(float seconds) {
    DROVN_TWEEN_SETTING();
    node->delay = NonNegative(seconds);
    return *this;
}
Tween& Tween::SetUnscaled(bool unscaled) {
    DROVN_TWEEN_NODE(*this);
    node->unscaled = unscaled;
    return *this;
}
Tween& Tween::SetAutoKill(bool autoKill) {
    DROVN_TWEEN_NODE(*this);
    node->autoKill = autoKill;
    return *this;
}
Tween& Tween::SetRelative(bool relative) {
    DROVN_TWEEN_SETTING();
    node->relative = relative;
    return *this;
}
Tween& Tween::SetTarget(const Ref<EngineObject>& target) {
    DROVN_TWEEN_NODE(*this);
    node->target = target;
    node->hasTarget = true;
    return *this;
}
Tween& Tween::OnStart(std::function<void()> callback) {
    DROVN_TWEEN_NODE(*this);
    node->onStart = std::move(callback);
    return *this;
}
Tween& Tween::OnUpdate(std::function<void()> callback) {
    DROVN_TWEEN_NODE(*this);
    node->onUpdate = std::move(callback);
    return *this;
}
Tween& Tween::OnStepComplete(std::function<void()> callback) {
    DROVN_TWEEN_NODE(*this);
    node->onStepComplete = std::move(callback);
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> callback) {
    DROVN_TWEEN_NODE(*this);
    node->onComplete = std::move(callback);
    return *this;
}
Tween& Tween::OnKill(std::function<void()> callback) {
    DROVN_TWEEN_NODE(*this);
    node->onKill = std::move(callback);
    return *this;
}
Tween& Tween::OnRewind(std::function<void()> callback) {
    DROVN_TWEEN_NODE(*this);
    node->onRewind = std::move(callback);
    return *this;
}

// Controls act on top-level nodes only: a sequence drives its own steps.
#define DROVN_TWEEN_CONTROL()                                                        \
    DROVN_TWEEN_NODE();                                                              \
    if (node->parent != kNone) return;                                               \
    Tweens::Impl::Busy busy(impl)

void Tween::Play() {
    DROVN_TWEEN_CONTROL();
    if (node->backwards ? node->started && node->position > 0 : !node->complete) node->playing = true;
}
void Tween::Pause() {
    DROVN_TWEEN_CONTROL();
    node->playing = false;
}
void Tween::PlayForward() {
    DROVN_TWEEN_CONTROL();
    node->backwards = false;
    if (!node->complete) node->playing = true;
}
void Tween::PlayBackwards() {
    DROVN_TWEEN_CONTROL();
    node->backwards = true;
    node->playing = node->started && node->position > 0;
}
void Tween::Rewind() {
    DROVN_TWEEN_CONTROL();
    node->delayDone = false;
    if (node->started) impl.MoveTo(index_, 0, 0, false, false);
    if (!(node = impl.Get(index_, generation_))) return;
    if (node->kind == Kind::Sequence) {
        // Before the start, so that steps of no length at 0 stand at their start again.
        if (node->started && !impl.Sweep(index_, kBeforeStart, 0, false)) return;
        if (!(node = impl.Get(index_, generation_))) return;
        node->phys = kBeforeStart;
    }
    node->delayElapsed = 0;
    node->complete = false;
    node->playing = false;
}
void Tween::Restart() {
    Rewind();
    DROVN_TWEEN_NODE();
    if (node->parent != kNone) return;
    node->backwards = false;
    node->playing = true;
}
void Tween::Goto(float seconds, bool andPlay) {
    DROVN_TWEEN_CONTROL();
    if (impl.KilledForItsTarget(index_)) return;
    if (!impl.Startup(index_)) return;
    node = impl.Get(index_, generation_);
    node->delayDone = true;
    const double full = Tweens::Impl::Full(*node);
    const double to = std::min(double(NonNegative(seconds)), full);
    if (!impl.MoveTo(index_, to, 0, false, false)) return;
    if (!(node = impl.Get(index_, generation_))) return;
    node->complete = node->loops >= 0 && to >= full;
    node->playing = andPlay && !(node->complete && !node->backwards);
}
void Tween::Complete() {
    DROVN_TWEEN_CONTROL();
    if (impl.KilledForItsTarget(index_)) return;
    if (node->loops < 0 || node->complete) return;
    if (!impl.Startup(index_)) return;
    node = impl.Get(index_, generation_);
    node->delayDone = true;
    const bool wasBackwards = node->backwards;
    node->backwards = false;
    if (!impl.MoveTo(index_, Tweens::Impl::Full(*node), 0, true, false)) return;
    if (!(node = impl.Get(index_, generation_))) return;
    node->backwards = wasBackwards;
    node->playing = false;
    if (node->autoKill) impl.Kill(index_);
}
void Tween::Kill(bool complete) {
    DROVN_TWEEN_CONTROL();
    if (complete) {
        Complete();
        if (!impl.Get(index_, generation_)) return;
    }
    impl.Kill(index_);
}

// ---- Sequence ----

Sequence& Sequence::Insert(float at, const Tween& step) {
    DROVN_TWEEN_NODE(*this);
    Tweens::Impl::Node* child = step.owner_ == owner_ ? impl.Get(step.index_, step.generation_) : nullptr;
    if (!child || node->started || node->parent != kNone || child->parent != kNone || child->started ||
        impl.Reaches(step.index_, index_)) {
        impl.engine.log().Warning("tweens: a step that is in use or started cannot join a sequence");
        return *this;
    }
    const double when = NonNegative(at);
    child->parent = index_;
    node->steps.push_back({step.index_, when, {}});
    node->lastAt = when;
    node->duration = std::max(node->duration, static_cast<float>(when + Tweens::Impl::Span(*child)));
    return *this;
}
Sequence& Sequence::Append(const Tween& step) {
    DROVN_TWEEN_NODE(*this);
    return Insert(node->duration, step);
}
Sequence& Sequence::Join(const Tween& step) {
    DROVN_TWEEN_NODE(*this);
    return Insert(static_cast<float>(node->lastAt), step);
}
Sequence& Sequence::AppendInterval(float seconds) {
    DROVN_TWEEN_NODE(*this);
    if (node->started) return *this;
    node->duration += NonNegative(seconds);
    return *this;
}
Sequence& Sequence::PrependInterval(float seconds) {
    DROVN_TWEEN_NODE(*this);
    if (node->started) return *this;
    const float d = NonNegative(seconds);
    for (Step& s : node->steps) s.at += d;
    node->lastAt += d;
    node->duration += d;
    return *this;
}
Sequence& Sequence::InsertCallback(float at, std::function<void()> callback) {
    DROVN_TWEEN_NODE(*this);
    if (node->started) return *this;
    const double when = NonNegative(at);
    node->steps.push_back({kNone, when, std::move(callback)});
    node->lastAt = when;
    node->duration = std::max(node->duration, static_cast<float>(when));
    return *this;
}
Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    DROVN_TWEEN_NODE(*this);
    return InsertCallback(node->duration, std::move(callback));
}
Sequence& Sequence::JoinCallback(std::function<void()> callback) {
    DROVN_TWEEN_NODE(*this);
    return InsertCallback(static_cast<float>(node->lastAt), std::move(callback));
}

}  // namespace Quarrystone::Platform
