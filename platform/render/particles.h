#pragma once
// Particle systems as state: playing, emitting and the count of live particles follow the
// emission settings on game time; nothing is drawn here. Play, Stop and Clear act on the
// systems below by default, as a particle effect made of several systems expects.

#include <glm/vec4.hpp>

#include <vector>

#include "platform/engine/game_object.h"

namespace Quarrystone::Platform {

class ParticleSystem final : public Component {
public:
    struct Burst {
        float time = 0;
        int count = 0;
    };
    enum class StopBehavior { StopEmitting, StopEmittingAndClear };

    // Main settings.
    float duration = 5.0f;        // of one cycle
    bool loop = true;
    float startDelay = 0.0f;
    float startLifetime = 5.0f;
    float startSpeed = 5.0f;
    float startSize = 1.0f;
    glm::vec4 startColor{1.0f};
    float simulationSpeed = 1.0f;
    bool useUnscaledTime = false;
    bool playOnAwake = true;      // plays on its first frame unless played before
    // Emission.
    bool emissionEnabled = true;
    float rateOverTime = 10.0f;   // particles per second
    std::vector<Burst> bursts;

    void SetMaxParticles(int count);   // at most 100,000
    int MaxParticles() const noexcept { return maxParticles_; }

    void Play(bool withChildren = true);
    void Pause(bool withChildren = true);
    void Stop(bool withChildren = true, StopBehavior behavior = StopBehavior::StopEmitting);
    void Clear(bool withChildren = true);
    // Emits `count` particles at once (as far as the maximum allows), playing or not.
    void Emit(int count);
    // Fast-forwards by `seconds` of game time, from a fresh start (particles cleared, the cycle at
    // its beginning, the start delay ahead) with `restart` or from where it is without, and then
    // holds the system paused there: Play goes on from that point. A system not playing starts
    // afresh either way.
    void Simulate(float seconds, bool withChildren = true, bool restart = true);

    // The emission's rate-over-time multiplier. The rate here is one constant, so the multiplier
    // is that constant: setting it sets the particles per second.
    float RateOverTimeMultiplier() const noexcept { return rateOverTime; }
    void SetRateOverTimeMultiplier(float multiplier) noexcept { rateOverTime = multiplier; }

    bool IsPlaying() const noexcept { return playing_; }
    bool IsPaused() const noexcept { return paused_; }
    bool IsEmitting() const noexcept { return playing_ && !stopping_ && !paused_; }
    // Playing or holding live particles.
    bool IsAlive() const noexcept { return playing_ || !ages_.empty(); }
    int ParticleCount() const noexcept { return static_cast<int>(ages_.size()); }
    // Time within the current cycle.
    float Time() const noexcept { return time_; }
    int Emitted() const noexcept { return emitted_; }   // since the last Play

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;

private:
    template <class F>
    void ForTree(bool withChildren, F&& f);
    void Advance(float dt);
    void Restart();
    void Spawn(int count);

    std::vector<float> ages_;   // remaining lifetimes
    int maxParticles_ = 1000;
    float time_ = 0;
    float delayLeft_ = 0;
    double owed_ = 0;           // fractional particles carried between frames
    size_t nextBurst_ = 0;
    int emitted_ = 0;
    bool playing_ = false;
    bool paused_ = false;
    bool stopping_ = false;     // stopped emitting, particles still live
};

}  // namespace Quarrystone::Platform
