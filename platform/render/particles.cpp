/*
 * Runs the playback of particle systems: control calls set the playing, paused and stopping flags,
 * and each frame's step ages particles, moves them and then emits new ones. Ages and the remaining
 * particle data sit in two parallel arrays that must grow, shrink and clear together. Control
 * calls that take a withChildren flag go through one tree walk, which applies the same action to
 * this system and those below it. Births from rate, bursts and direct calls meet in Spawn, which
 * enforces the maximum.
 */
#include "platform/render/particles.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/random.h"

namespace Quarrystone::Platform {
namespace {
constexpr int kParticleLimit = 100'000;

// A uniformly random unit vector.
glm::vec3 RandomDirection(Random& random) {
    // Equal bands of height on a sphere have equal area, so a uniform z with a uniform angle
    // favours no direction.
    const float z = random.Range(-1.0f, 1.0f);
    const float a = random.Range(0.0f, 6.2831853f);
    const float r = std::sqrt(std::max(0.0f, 1 - z * z));
    return {r * std::cos(a), r * std::sin(a), z};
}
}  // namespace

ParticleSystem::ParticleSystem() : DrawnComponent(DrawnKind::Particles) {
    ages_.reserve(static_cast<size_t>(maxParticles_));
    data_.reserve(static_cast<size_t>(maxParticles_));
}

// Lowering the maximum drops the particles at the end of the arrays at once; raising it reserves
// the room now rather than during emission.
void ParticleSystem::SetMaxParticles(int count) {
    maxParticles_ = std::clamp(count, 0, kParticleLimit);
    if (static_cast<int>(ages_.size()) > maxParticles_) {
        ages_.resize(static_cast<size_t>(maxParticles_));
        data_.resize(static_cast<size_t>(maxParticles_));
    }
    ages_.reserve(static_cast<size_t>(maxParticles_));
    data_.reserve(static_cast<size_t>(maxParticles_));
}

template <class F>
void ParticleSystem::ForTree(bool withChildren, F&& f) {
    // This system comes first, with or without children. The walk below starts at its own object
    // again to find sibling components, hence the ps != this test there, without which f would run
    // twice on it.
    f(*this);
    if (!withChildren) return;
    // Every system on this object and below it, depth first, walked in place: playing or stopping
    // an effect (a pooled shot's, every shot) takes nothing from the heap.
    const auto visit = [this, &f](const auto& self, Transform& t) -> void {
        GameObject& o = t.object();
        for (size_t i = 0; i < o.ComponentCount(); ++i)
            if (auto* ps = dynamic_cast<ParticleSystem*>(&o.ComponentAt(i)); ps && ps != this) f(*ps);
        for (size_t i = 0; i < t.ChildCount(); ++i) self(self, t.Child(i));
    };
    visit(visit, transform());
}

void ParticleSystem::Play(bool withChildren) {
    ForTree(withChildren, [](ParticleSystem& ps) {
        // A paused system resumes where it was and one still emitting is left alone. A system that
        // is stopping starts a new cycle, and its live particles stay.
        if (ps.paused_) {
            ps.paused_ = false;
            return;
        }
        if (ps.playing_ && !ps.stopping_) return;
        ps.Restart();
    });
}

// Resets the emission clock only. Live particles and the paused flag are left to the caller.
void ParticleSystem::Restart() {
    playing_ = true;
    stopping_ = false;
    time_ = 0;
    delayLeft_ = std::max(startDelay, 0.0f);
    owed_ = 0;
    nextBurst_ = 0;
    emitted_ = 0;
    ages_.reserve(static_cast<size_t>(maxParticles_));
    data_.reserve(static_cast<size_t>(maxParticles_));
}

void ParticleSystem::Simulate(float seconds, bool withChildren, bool restart) {
    ForTree(withChildren, [seconds, restart](ParticleSystem& ps) {
        if (restart) {
            ps.ages_.clear();
            ps.data_.clear();
        }
        if (restart || !ps.playing_) ps.Restart();
        // Advance does nothing while paused, so the flag is lifted for the step and set again
        // afterwards. The whole time goes in as a single step; a time that isn't finite is
        // skipped, but the system still ends up paused.
        ps.paused_ = false;
        if (std::isfinite(seconds)) ps.Advance(seconds);
        ps.paused_ = true;
    });
}

void ParticleSystem::Reset(bool withChildren) {
    ForTree(withChildren, [](ParticleSystem& ps) {
        ps.ages_.clear();
        ps.data_.clear();
        ps.hits_.clear();
        ps.time_ = 0;
        ps.delayLeft_ = 0;
        ps.owed_ = 0;
        ps.nextBurst_ = 0;
        ps.emitted_ = 0;
        ps.playing_ = false;
        ps.paused_ = false;
        ps.stopping_ = false;
    });
}

void ParticleSystem::Pause(bool withChildren) {
    ForTree(withChildren, [](ParticleSystem& ps) {
        if (ps.playing_) ps.paused_ = true;
    });
}

void ParticleSystem::Stop(bool withChildren, StopBehavior behavior) {
    ForTree(withChildren, [behavior](ParticleSystem& ps) {
        ps.paused_ = false;
        if (behavior == StopBehavior::StopEmittingAndClear) {
            ps.ages_.clear();
            ps.data_.clear();
            ps.playing_ = false;
            ps.stopping_ = false;
            return;
        }
        // Live particles play out: the system counts as playing until Advance sees the last one
        // die. With none alive, it ends right here.
        if (ps.playing_) ps.stopping_ = true;
        if (ps.ages_.empty()) {
            ps.playing_ = false;
            ps.stopping_ = false;
        }
    });
}

// Playback goes on untouched, so a playing system keeps emitting into the emptied arrays.
void ParticleSystem::Clear(bool withChildren) {
    ForTree(withChildren, [](ParticleSystem& ps) {
        ps.ages_.clear();
        ps.data_.clear();
    });
}

void ParticleSystem::Emit(int count) { Spawn(count); }

void ParticleSystem::Spawn(int count) {
    const int room = maxParticles_ - static_cast<int>(ages_.size());
    // With a maximum of 1000 and 990 alive, a request for 25 makes 10. A negative count makes
    // none.
    const int n = std::clamp(count, 0, std::max(room, 0));
    const glm::vec3 at = transform().Position();
    for (int i = 0; i < n; ++i) {
        ages_.push_back(startLifetime);
        Particle p;
        p.position = shape.shapeType == ShapeType::Point ? at : ShapeBirthPlace();
        p.startSize = startSize;
        p.startColor = startColor;
        p.startLifetime = startLifetime;
        if (moveParticles) p.velocity = RandomDirection(engine().random()) * startSpeed;
        data_.push_back(p);
    }
    emitted_ += n;
}

void ParticleSystem::OnCreate() {
    ages_.reserve(static_cast<size_t>(maxParticles_));
    data_.reserve(static_cast<size_t>(maxParticles_));
}

void ParticleSystem::OnStart() {
    // Children are left out here; each system's own start looks at its own playOnAwake.
    if (playOnAwake && !playing_) Play(false);
}

void ParticleSystem::OnFrame() {
    const Platform::Time& t = engine().time();
    Advance((useUnscaledTime ? t.UnscaledDelta() : t.Delta()) * std::max(simulationSpeed, 0.0f));
    // Handlers are called only after the step, when the loops over the particles are finished.
    TellCollisions();
}

// The order is ageing, movement, then emission, so particles born in this step first age and move
// in the next. Ageing and movement also go on when the system isn't playing, which lets emitted
// particles live out their time. The negated test turns away a NaN dt as well.
void ParticleSystem::Advance(float dt) {
    if (paused_ || !(dt > 0)) return;
    // Age and drop the particles that die.
    for (size_t i = 0; i < ages_.size();) {
        ages_[i] -= dt;
        if (ages_[i] <= 0) RemoveParticle(i);
        else ++i;
    }
    Move(dt);
    if (!playing_) return;
    if (stopping_) {
        if (ages_.empty()) {
            playing_ = false;
            stopping_ = false;
        }
        return;
    }
    if (delayLeft_ > 0) {
        delayLeft_ -= dt;
        if (delayLeft_ > 0) return;
        // Only the time past the delay emits: with 0.05 left and a step of 0.2, emission gets
        // 0.15.
        dt = -delayLeft_;
        delayLeft_ = 0;
    }
    // The lower bound keeps a duration of zero from giving cycles of no length, which would use up
    // no time.
    const float cycle = std::max(duration, 0.0001f);
    float left = dt;
    // Cycle by cycle, so that each cycle's bursts fire once (a long frame of a short cycle is
    // cut at a few cycles).
    for (int guard = 0; left > 0 && guard < 16; ++guard) {
        // A step ends at the cycle's end at the latest: at 4.9 of 5 with 0.3 left, it takes 0.1
        // and leaves 0.2 for the next cycle.
        const float step = std::min(left, cycle - time_);
        if (emissionEnabled) {
            // Fractions add up over frames: at 10 per second and steps of 0.016, each adds 0.16,
            // so the seventh reaches 1.12, emits one and keeps 0.12.
            owed_ += double(rateOverTime > 0 ? rateOverTime : 0.0f) * step;
            // More than the system can hold is dropped, not carried over.
            double whole = std::floor(owed_);
            if (whole > maxParticles_) {
                whole = maxParticles_;
                owed_ = 0;
            } else {
                owed_ -= whole;
            }
            Spawn(static_cast<int>(whole));
            const auto earlier = [](const Burst& a, const Burst& b) { return a.time < b.time; };
            // The burst list is public and may change at any time, while nextBurst_ relies on time
            // order. The check spares the sort when the order already holds.
            if (!std::is_sorted(bursts.begin(), bursts.end(), earlier)) std::sort(bursts.begin(), bursts.end(), earlier);
            while (nextBurst_ < bursts.size() && bursts[nextBurst_].time <= time_ + step) Spawn(bursts[nextBurst_++].count);
        }
        time_ += step;
        left -= step;
        if (time_ >= cycle) {
            if (!loop) {
                time_ = cycle;
                // A finished one-shot system takes the same way out as Stop: it remains playing
                // until its last particle dies.
                stopping_ = true;
                if (ages_.empty()) {
                    playing_ = false;
                    stopping_ = false;
                }
                return;
            }
            time_ = 0;
            nextBurst_ = 0;
        }
    }
}

}  // namespace Quarrystone::Platform
