#pragma once
// Minimal physics, as far as visual debris and scenery need it.
//
// Rigid bodies fall under gravity, slow by drag, take forces, impulses at a point and explosion
// pushes, and come to rest on an optional horizontal ground plane; they do not collide with one
// another. Sphere and capsule colliders on layers answer overlap queries by layer mask (triggers
// included). The world steps in fixed steps of 0.02 s of game time before the frame's OnFrame
// hooks (in the engine's fixed-step phase, after the net pumps), at most `maxStepsPerFrame` a frame;
// step listeners run first in each step, then the bodies move.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/engine.h"

namespace Quarrystone::Platform {

class Collider;
class Rigidbody;

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// Layers 0..31 by name; "Default" is layer 0.
using LayerMask = uint32_t;
inline constexpr LayerMask kAllLayers = 0xFFFFFFFFu;

class PhysicsWorld {
public:
    static PhysicsWorld& Of(Engine& engine);
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    float fixedStep = 0.02f;
    int maxStepsPerFrame = 16;   // a frame longer than that many steps loses the rest
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    // The ground plane y = height, or none. Bodies resting on it lose `groundFriction` of their
    // sliding and spinning speed per step.
    std::optional<float> groundHeight = 0.0f;
    float groundFriction = 0.1f;

    // The layer of a name, giving the next free layer to a new name; -1 when all 32 are taken.
    int NameToLayer(std::string_view name);
    // The mask of the named layers (unknown names add nothing).
    LayerMask GetMask(std::initializer_list<std::string_view> names) const;
    std::string_view LayerToName(int layer) const;

    // Enabled colliders on active objects that touch the shape, in the order they were enabled.
    std::vector<Collider*> OverlapSphere(glm::vec3 center, float radius, LayerMask mask = kAllLayers,
                                         bool includeTriggers = true) const;
    std::vector<Collider*> OverlapCapsule(glm::vec3 point0, glm::vec3 point1, float radius,
                                          LayerMask mask = kAllLayers, bool includeTriggers = true) const;

    // Runs `step` at each fixed step while `owner` is active and enabled; dropped with the owner.
    void OnStep(Component& owner, std::function<void()> step);

    int64_t StepCount() const noexcept { return steps_; }
    // One fixed step now (tests, tools).
    void Step();

private:
    friend class Collider;
    friend class Rigidbody;
    struct FramePump final : IFramePump {
        PhysicsWorld* owner = nullptr;
        void Pump() override;
    };
    struct Listener {
        Ref<Component> owner;
        std::function<void()> step;
    };
    void Integrate(Rigidbody& body, float dt);

    Engine& engine_;
    std::vector<std::string> layers_;
    std::vector<Collider*> colliders_;
    std::vector<Rigidbody*> bodies_;
    std::vector<Listener> listeners_;
    double owed_ = 0;
    int64_t steps_ = 0;
    FramePump pump_;
};

class Collider : public Component {
public:
    int layer = 0;
    bool isTrigger = false;
    glm::vec3 center{0.0f};   // in the object's own space

    // The attached body: on this object or above it.
    Rigidbody* attachedRigidbody() const;

    // The nearest distance from the collider's surface to the segment a..b (0 when they touch).
    virtual float DistanceToSegment(glm::vec3 a, glm::vec3 b) const = 0;
    // The lowest point of the collider in the world.
    virtual float LowestY() const = 0;
    glm::vec3 WorldCenter() const;

protected:
    float WorldScale() const;   // the largest of the object's world scale factors
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override { OnDisabled(); }

private:
    bool listed_ = false;
};

class SphereCollider final : public Collider {
public:
    float radius = 0.5f;
    float DistanceToSegment(glm::vec3 a, glm::vec3 b) const override;
    float LowestY() const override;
};

class CapsuleCollider final : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;   // end to end, caps included
    int direction = 1;     // the axis it lies along: 0 x, 1 y, 2 z
    // The centres of its two caps, in the world.
    void Segment(glm::vec3& a, glm::vec3& b) const;
    float WorldRadius() const { return radius * WorldScale(); }
    float DistanceToSegment(glm::vec3 a, glm::vec3 b) const override;
    float LowestY() const override;
};

// A collider shaped like its object's mesh, kept as its enabled flag only: nothing here collides
// with it (a tool turns it on while it works on the mesh).
class MeshCollider final : public Component {};

class Rigidbody final : public Component {
public:
    enum Constraint : uint8_t {
        FreezePositionX = 1, FreezePositionY = 2, FreezePositionZ = 4,
        FreezeRotationX = 8, FreezeRotationY = 16, FreezeRotationZ = 32,
        FreezePosition = 7, FreezeRotation = 56, FreezeAll = 63,
    };

    float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;   // moved only by its transform; forces do nothing
    // Off: the body's colliders meet nothing, the ground included (it falls through).
    bool detectCollisions = true;
    uint8_t constraints = 0;
    glm::vec3 velocity{0.0f};
    glm::vec3 angularVelocity{0.0f};   // radians per second
    glm::vec3 centerOfMass{0.0f};      // in the object's own space

    glm::vec3 WorldCenterOfMass() const;
    bool IsGrounded() const noexcept { return grounded_; }

    void AddForce(glm::vec3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(glm::vec3 torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(glm::vec3 force, glm::vec3 position, ForceMode mode = ForceMode::Force);
    // A push away from `position` (lowered by `upwardsModifier`, so that it lifts), fading to
    // nothing at `radius`; nothing for a body farther away.
    void AddExplosionForce(float force, glm::vec3 position, float radius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Force);

protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override { OnDisabled(); }

private:
    friend class PhysicsWorld;
    float Inertia() const;
    glm::vec3 force_{0.0f};    // accumulated until the next step
    glm::vec3 torque_{0.0f};
    bool grounded_ = false;
    bool listed_ = false;
};

}  // namespace Quarrystone::Platform
