#pragma once
// Particle systems as state: playing, emitting and the count of live particles follow the
// emission settings on game time; nothing is drawn here. Play, Stop and Clear act on the
// systems below by default, as a particle effect made of several systems expects.
//
// Each particle also has a place, a velocity, a rotation, a size and a colour: it is born at the
// system's world position with the start values, may move (moveParticles, gravityModifier) and
// hit horizontal planes (collisionEnabled), and may be read and written one by one
// (GetParticles, SetParticles). The render mode says how a backend draws them: the whole system
// as one cloud at its position (the default), or one quad per particle.

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <span>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/render/kept_vector.h"
#include "platform/render/render_world.h"

namespace Quarrystone::Platform {

class Renderer;

class ParticleSystem final : public DrawnComponent {
public:
    // Its buffers get the room of its maximum as it is built (and a copy that of its original), so
    // that a system built or copied at set-up and first played later takes nothing from the heap.
    ParticleSystem();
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

    // Drawing.
    enum class RenderMode {
        Cloud,                 // one soft square of the start size and colour at the system's position
        Billboard,             // a square facing the camera per particle, turned by its rotation
        HorizontalBillboard,   // a square lying flat per particle, turned about the vertical
    };
    RenderMode renderMode = RenderMode::Cloud;
    // Movement: when on, a particle leaves its birth place at startSpeed in a uniformly random
    // direction (the engine's random source) and falls by gravityModifier × 9.81 per second².
    bool moveParticles = false;
    float gravityModifier = 0.0f;
    // Collision with the horizontal planes y = each listed object's world height (the ground; the
    // first eight active ones): a
    // particle that crosses one going down hits it there, loses collisionLifetimeLoss of its
    // start lifetime (1: it dies) and bounces back with collisionBounce of its vertical speed.
    // After each step the components on this object that are IParticleCollisionHandlers hear of
    // each plane hit, and read the step's hits on it through GetCollisionEvents.
    bool collisionEnabled = false;
    std::vector<Ref<GameObject>> collisionPlanes;
    float collisionLifetimeLoss = 1.0f;
    float collisionBounce = 0.0f;

    // Where particles are born. A point: the system's world position. A sphere: uniformly within
    // `radius` of it (scaled by nothing). A mesh or skinned mesh renderer: within the bounds of
    // that renderer's mesh, placed as its object is (at the system's position while the renderer
    // or its mesh is missing).
    // A box: uniformly within the unit cube centred on the system, stretched by `scale` and
    // turned with the system. A sphere's radius is stretched by `scale` along each axis too (an
    // ellipsoid, not turned); points and meshes ignore it.
    enum class ShapeType { Point, Sphere, MeshRenderer, SkinnedMeshRenderer, Box };
    struct Shape {
        ShapeType shapeType = ShapeType::Point;
        float radius = 1.0f;
        glm::vec3 scale{1.0f};
        Ref<Renderer> meshRenderer;          // for MeshRenderer
        Ref<Renderer> skinnedMeshRenderer;   // for SkinnedMeshRenderer
    };
    Shape shape;
    // A birth place of the current shape, in the world (drawn from the engine's random source).
    glm::vec3 ShapeBirthPlace();

    struct Particle {
        glm::vec3 position{0.0f};   // in the world
        glm::vec3 velocity{0.0f};
        float rotation = 0.0f;      // degrees
        float startSize = 1.0f;
        glm::vec4 startColor{1.0f};
        float remainingLifetime = 0.0f;   // a particle written with none left dies
        float startLifetime = 0.0f;
    };
    struct CollisionEvent {
        glm::vec3 intersection{0.0f};
        glm::vec3 normal{0.0f, 1.0f, 0.0f};
        glm::vec3 velocity{0.0f};   // at the hit, before the bounce
    };

    // Copies the live particles into `out` (as many as fit); how many were copied.
    int GetParticles(std::span<Particle> out) const;
    // The live particles become these (as many as the maximum allows; those without remaining
    // lifetime are dropped).
    void SetParticles(std::span<const Particle> particles);
    // The last step's hits on the plane of `plane` into `out` (replacing its contents); how many.
    int GetCollisionEvents(const GameObject& plane, std::vector<CollisionEvent>& out) const;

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
    // Back to how a new system stands before its first play: stopped, without particles or hits,
    // its cycle, start delay, emission count and bursts at their beginning. Its settings stay, and
    // so does the room of its buffers: a system kept for reuse takes nothing from the heap.
    void Reset(bool withChildren = true);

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
    void VisitRefs(RefVisitor& visit) override;

private:
    template <class F>
    void ForTree(bool withChildren, F&& f);
    void Advance(float dt);
    void Restart();
    void Spawn(int count);
    // Movement and collisions of one step (particle_motion.cpp).
    void Move(float dt);
    void RemoveParticle(size_t index);
    void TellCollisions();

    KeptVector<float> ages_;   // remaining lifetimes
    KeptVector<Particle> data_;   // the rest of each particle, beside its age (its lifetime unused)
    struct Hit {
        GameObject* plane;
        CollisionEvent event;
    };
    KeptVector<Hit> hits_;        // of the last step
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

// A component beside a particle system that hears of its particles' hits (see collisionEnabled).
class IParticleCollisionHandler {
public:
    virtual ~IParticleCollisionHandler() = default;
    virtual void OnParticleCollision(GameObject& plane) = 0;
};

}  // namespace Quarrystone::Platform
