/*
 * Advances simple rigid bodies in fixed steps and answers overlap queries on sphere and capsule
 * colliders. An engine holds one world, built at the first call of Of; its pump adds the frame's
 * time to a debt and pays it off in whole steps. Colliders and bodies enter the world's lists of
 * raw pointers when enabled and leave them when disabled or destroyed, so the lists own nothing.
 * Queries and ground contact both rest on the colliders' DistanceToSegment and LowestY.
 */
#include "platform/physics/physics.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <memory>

namespace Quarrystone::Platform {
namespace {

// One bit of the 32-bit LayerMask for each layer.
constexpr int kLayers = 32;

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// The squared distance between the segments p1..q1 and p2..q2 (closest points of two segments).
float SegmentSegmentDistanceSquared(glm::vec3 p1, glm::vec3 q1, glm::vec3 p2, glm::vec3 q2) {
    const glm::vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
    constexpr float eps = 1e-12f;
    float s = 0, t = 0;
    // a and e are squared lengths; one near zero means the segment is a point, and dividing by it
    // must be avoided. Sphere queries and sphere colliders take these paths.
    if (a <= eps && e <= eps) return glm::dot(r, r);
    if (a <= eps) {
        t = Clamp01(f / e);
    } else {
        const float c = glm::dot(d1, r);
        if (e <= eps) {
            s = Clamp01(-c / a);
        } else {
            const float b = glm::dot(d1, d2);
            const float denom = a * e - b * b;
            // Parallel segments have a denom near 0; s then starts at 0 and t follows from it.
            s = denom > eps ? Clamp01((b * f - c * e) / denom) : 0.0f;
            t = (b * s + f) / e;
            // When t leaves 0..1 it is pinned to that end and s worked out again for it. For
            // (0,0,0)..(2,0,0) and (1,1,0)..(1,3,0), s is 0.5 and t is -0.5; t becomes 0, s stays
            // 0.5, and the squared distance is 1.
            if (t < 0) {
                t = 0;
                s = Clamp01(-c / a);
            } else if (t > 1) {
                t = 1;
                s = Clamp01((b - c) / a);
            }
        }
    }
    const glm::vec3 c1 = p1 + d1 * s, c2 = p2 + d2 * t;
    return glm::dot(c1 - c2, c1 - c2);
}

}  // namespace

// ---- world ----

PhysicsWorld& PhysicsWorld::Of(Engine& engine) {
    struct Slot {
        std::unique_ptr<PhysicsWorld> world;
    };
    Slot& slot = engine.Statics<Slot>();
    if (!slot.world) slot.world = std::make_unique<PhysicsWorld>(engine);
    return *slot.world;
}

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine), layers_(kLayers) {
    layers_[0] = "Default";
    pump_.owner = this;
    engine_.AddPump(FramePhase::FixedStep, pump_);
}

// The pump is a member of this object, so it must leave the engine first; the engine has to
// outlive the world.
PhysicsWorld::~PhysicsWorld() { engine_.RemovePump(pump_); }

int PhysicsWorld::NameToLayer(std::string_view name) {
    // An empty string marks a free layer, so it can't be a name.
    if (name.empty()) return -1;
    for (int i = 0; i < kLayers; ++i)
        if (layers_[static_cast<size_t>(i)] == name) return i;
    // Starts only after the whole table was searched, so that a name never gets two layers.
    for (int i = 1; i < kLayers; ++i)
        if (layers_[static_cast<size_t>(i)].empty()) {
            layers_[static_cast<size_t>(i)] = std::string(name);
            return i;
        }
    return -1;
}

LayerMask PhysicsWorld::GetMask(std::initializer_list<std::string_view> names) const {
    LayerMask mask = 0;
    for (std::string_view n : names)
        for (int i = 0; i < kLayers; ++i)
            if (!n.empty() && layers_[static_cast<size_t>(i)] == n) mask |= 1u << i;
    return mask;
}

std::string_view PhysicsWorld::LayerToName(int layer) const {
    return layer >= 0 && layer < kLayers ? std::string_view(layers_[static_cast<size_t>(layer)]) : std::string_view();
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(glm::vec3 center, float radius, LayerMask mask,
                                                   bool includeTriggers) const {
    return OverlapCapsule(center, center, radius, mask, includeTriggers);
}

std::vector<Collider*> PhysicsWorld::OverlapCapsule(glm::vec3 a, glm::vec3 b, float radius, LayerMask mask,
                                                    bool includeTriggers) const {
    std::vector<Collider*> hits;
    for (Collider* c : colliders_) {
        if (!c || !c->IsActiveAndEnabled() || (c->isTrigger && !includeTriggers)) continue;
        // The range check comes before the shift, which is undefined for 32 or more.
        if (c->layer < 0 || c->layer >= kLayers || !(mask & (1u << c->layer))) continue;
        if (c->DistanceToSegment(a, b) <= std::max(radius, 0.0f)) hits.push_back(c);
    }
    return hits;
}

void PhysicsWorld::OnStep(Component& owner, std::function<void()> step) {
    listeners_.push_back({Ref<Component>(owner), std::move(step)});
}

void PhysicsWorld::FramePump::Pump() {
    PhysicsWorld& w = *owner;
    // Also stops a zero step from being divided by below.
    if (!(w.fixedStep > 0)) return;
    w.owed_ += w.engine_.time().Delta();
    int steps = static_cast<int>(std::floor(w.owed_ / w.fixedStep));
    // At 0.5 s a frame and 0.02 s a step, 25 steps are due, 16 run and the whole debt is dropped,
    // so a slow frame doesn't burden the next.
    if (steps > w.maxStepsPerFrame) {
        steps = w.maxStepsPerFrame;
        w.owed_ = 0;
    } else {
        // The remainder carries over: frames of 0.031 s run one step and keep 0.011 s, then run
        // two on 0.042 s.
        w.owed_ -= steps * double(w.fixedStep);
    }
    for (int i = 0; i < steps; ++i) w.Step();
}

void PhysicsWorld::Step() {
    ++steps_;
    // The count is fixed here, so a listener added during the step first runs in the next one.
    const size_t listeners = listeners_.size();
    for (size_t i = 0; i < listeners; ++i) {
        Component* owner = listeners_[i].owner.get();
        if (!owner || !owner->IsActiveAndEnabled()) continue;
        const auto step = listeners_[i].step;   // the listener may add others
        step();
    }
    // Listeners of a merely disabled owner stay and resume once it is enabled.
    std::erase_if(listeners_, [](const Listener& l) { return !l.owner; });
    const size_t bodies = bodies_.size();
    for (size_t i = 0; i < bodies; ++i)
        if (Rigidbody* b = bodies_[i]; b && b->IsActiveAndEnabled()) Integrate(*b, fixedStep);
    std::erase(bodies_, nullptr);
}

void PhysicsWorld::Integrate(Rigidbody& body, float dt) {
    if (body.isKinematic) {
        // Forces gathered before the body became kinematic must not burst out when it is freed
        // again.
        body.force_ = body.torque_ = glm::vec3(0.0f);
        return;
    }
    const float mass = std::max(body.mass, 1e-6f);
    body.velocity += (body.force_ / mass + (body.useGravity ? gravity : glm::vec3(0.0f))) * dt;
    body.angularVelocity += body.torque_ / body.Inertia() * dt;
    body.force_ = body.torque_ = glm::vec3(0.0f);
    // The floor at 0 matters for strong drag: 60 at 0.02 s would give a factor of -0.2 and turn
    // the body round.
    body.velocity *= std::max(0.0f, 1.0f - body.drag * dt);
    body.angularVelocity *= std::max(0.0f, 1.0f - body.angularDrag * dt);
    // Bits 1, 2, 4 freeze movement and 8, 16, 32 rotation along world x, y, z. This comes after
    // forces and drag but before the move, so a frozen axis gains nothing from them.
    for (int axis = 0; axis < 3; ++axis) {
        if (body.constraints & (1 << axis)) body.velocity[axis] = 0;
        if (body.constraints & (8 << axis)) body.angularVelocity[axis] = 0;
    }
    Transform& t = body.transform();
    t.SetPosition(t.Position() + body.velocity * dt);
    const float spin = glm::length(body.angularVelocity);
    if (spin > 0) t.SetRotation(glm::normalize(glm::angleAxis(spin * dt, body.angularVelocity / spin) * t.Rotation()));

    body.grounded_ = false;
    if (!groundHeight || !body.detectCollisions) return;
    // The centre of mass counts as a point of the body, so one without colliders still lands.
    // Colliders on child objects and triggers count too.
    float lowest = body.WorldCenterOfMass().y;
    for (Collider* c : colliders_)
        if (c && c->IsActiveAndEnabled() && c->attachedRigidbody() == &body) lowest = std::min(lowest, c->LowestY());
    // Exact contact isn't grounded, but a resting body sinks about 0.004 under default gravity in
    // each step and is lifted back below.
    if (lowest >= *groundHeight) return;
    glm::vec3 p = t.Position();
    p.y += *groundHeight - lowest;
    t.SetPosition(p);
    if (body.velocity.y < 0) body.velocity.y = 0;
    // Applied per step, not per second: 0.1 keeps 0.9 of the speed each step, so a shorter
    // fixedStep stops bodies sooner.
    const float keep = 1.0f - Clamp01(groundFriction);
    body.velocity.x *= keep;
    body.velocity.z *= keep;
    body.angularVelocity *= keep;
    body.grounded_ = true;
}

// ---- colliders ----

Rigidbody* Collider::attachedRigidbody() const { return object().FindInParents<Rigidbody>(); }

glm::vec3 Collider::WorldCenter() const { return glm::vec3(transform().LocalToWorld() * glm::vec4(center, 1.0f)); }

float Collider::WorldScale() const {
    const glm::vec3 s = glm::abs(transform().LossyScale());
    // The largest factor keeps a sphere round under uneven scale: (1, 3, 2) makes radius 0.5 into
    // 1.5.
    return std::max({s.x, s.y, s.z});
}

void Collider::OnEnabled() {
    auto& list = PhysicsWorld::Of(engine()).colliders_;
    if (!listed_) list.push_back(this);
    listed_ = true;
}

void Collider::OnDisabled() {
    // Destruction calls this too, so a second call must do nothing.
    if (!listed_) return;
    std::erase(PhysicsWorld::Of(engine()).colliders_, this);
    listed_ = false;
}

float SphereCollider::DistanceToSegment(glm::vec3 a, glm::vec3 b) const {
    const glm::vec3 c = WorldCenter();
    // Negative when the segment runs inside the sphere.
    return std::sqrt(SegmentSegmentDistanceSquared(c, c, a, b)) - radius * WorldScale();
}

float SphereCollider::LowestY() const { return WorldCenter().y - radius * WorldScale(); }

void CapsuleCollider::Segment(glm::vec3& a, glm::vec3& b) const {
    // Height 4 and radius 0.5 put the cap centres 1.5 from the middle; a height below twice the
    // radius leaves a sphere.
    const float half = std::max(height / 2 - radius, 0.0f);
    glm::vec3 axis(0.0f);
    axis[std::clamp(direction, 0, 2)] = half;
    const glm::mat4 m = transform().LocalToWorld();
    a = glm::vec3(m * glm::vec4(center - axis, 1.0f));
    b = glm::vec3(m * glm::vec4(center + axis, 1.0f));
}

float CapsuleCollider::DistanceToSegment(glm::vec3 p, glm::vec3 q) const {
    glm::vec3 a, b;
    Segment(a, b);
    return std::sqrt(SegmentSegmentDistanceSquared(a, b, p, q)) - WorldRadius();
}

float CapsuleCollider::LowestY() const {
    glm::vec3 a, b;
    Segment(a, b);
    return std::min(a.y, b.y) - WorldRadius();
}

// ---- bodies ----

glm::vec3 Rigidbody::WorldCenterOfMass() const {
    return transform().Position() + transform().Rotation() * centerOfMass;
}

// 2/5 · mass · 0.5² = 0.1 · mass; the floor on mass keeps it above zero for the divisions.
float Rigidbody::Inertia() const { return std::max(mass, 1e-6f) * 0.1f; }   // a solid ball of radius 0.5

void Rigidbody::AddForce(glm::vec3 force, ForceMode mode) {
    if (isKinematic) return;
    const float m = std::max(mass, 1e-6f);
    switch (mode) {
    case ForceMode::Force: force_ += force; break;
    // Multiplied by the mass because Integrate divides by it. Force and Acceleration wait for the
    // next step, while the other two modes change the velocity at once.
    case ForceMode::Acceleration: force_ += force * m; break;
    case ForceMode::Impulse: velocity += force / m; break;
    case ForceMode::VelocityChange: velocity += force; break;
    }
}

void Rigidbody::AddTorque(glm::vec3 torque, ForceMode mode) {
    if (isKinematic) return;
    switch (mode) {
    case ForceMode::Force: torque_ += torque; break;
    case ForceMode::Acceleration: torque_ += torque * Inertia(); break;
    case ForceMode::Impulse: angularVelocity += torque / Inertia(); break;
    case ForceMode::VelocityChange: angularVelocity += torque; break;
    }
}

void Rigidbody::AddForceAtPosition(glm::vec3 force, glm::vec3 position, ForceMode mode) {
    AddForce(force, mode);
    AddTorque(glm::cross(position - WorldCenterOfMass(), force), mode);
}

void Rigidbody::AddExplosionForce(float force, glm::vec3 position, float radius, float upwardsModifier, ForceMode mode) {
    const glm::vec3 com = WorldCenterOfMass();
    const float distance = glm::distance(com, position);
    if (radius > 0 && distance > radius) return;
    // Fades with the true distance, while the direction below uses the lowered centre. A radius of
    // 0 or less means no limit and no fading.
    const float falloff = radius > 0 ? 1.0f - distance / radius : 1.0f;
    glm::vec3 direction = com - (position - glm::vec3(0, upwardsModifier, 0));
    const float length = glm::length(direction);
    direction = length > 1e-6f ? direction / length : glm::vec3(0, 1, 0);
    AddForce(direction * (force * falloff), mode);
}

void Rigidbody::OnEnabled() {
    auto& list = PhysicsWorld::Of(engine()).bodies_;
    if (!listed_) list.push_back(this);
    listed_ = true;
}

void Rigidbody::OnDisabled() {
    if (!listed_) return;
    // Nulled, not erased: a step may be walking the list.
    for (Rigidbody*& b : PhysicsWorld::Of(engine()).bodies_)
        if (b == this) b = nullptr;
    // The empty slot goes at the end of the next step; enabling again adds a new entry at the
    // back.
    listed_ = false;
}

}  // namespace Quarrystone::Platform
