/*
 * Holds pieces of debris still until they are activated, then lets them fall, and creates whole
 * bursts of them. GenerateDebris places each new piece, activates it and only then applies the
 * blast, because activation is what unfreezes the body. Activation also moves the colliders to the
 * debris layer and lists the piece with the destruction manager, which removes it once it leaves
 * the bounds.
 */
#include "visuals/destruction/physics_debris.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

#include "visuals/destruction/destruction_manager.h"

namespace Quarrystone::Drovn::Game::Visuals {

namespace {

// A uniformly random point inside the unit sphere.
glm::vec3 InsideUnitSphere(Platform::Random& random) {
    // Draws from the enclosing cube and rejects the corners, which keeps the density even. About
    // 52% of draws are accepted, so 64 misses in a row are next to impossible; the centre is the
    // fallback that bounds the loop.
    for (int tries = 0; tries < 64; ++tries) {
        const glm::vec3 p{random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f)};
        if (glm::dot(p, p) <= 1.0f) return p;
    }
    return glm::vec3(0.0f);
}

// A uniformly random rotation.
glm::quat RandomRotation(Platform::Random& random) {
    // The squares of a and b add up to 1, so the four parts already form a unit quaternion;
    // normalizing only removes rounding error. The angles span a full turn.
    const float u1 = random.Value(), u2 = random.Range(0.0f, 6.2831853f), u3 = random.Range(0.0f, 6.2831853f);
    const float a = std::sqrt(1 - u1), b = std::sqrt(u1);
    return glm::normalize(glm::quat(b * std::cos(u3), a * std::sin(u2), a * std::cos(u2), b * std::sin(u3)));
}

}  // namespace

void PhysicsDebris::OnCreate() {
    if (auto* body = object().Find<Platform::Rigidbody>()) {
        rigidBody_ = *body;
        // The frozen axes hold the piece, not a kinematic body, so Activate need only lift the
        // constraints and turn gravity on.
        body->isKinematic = false;
        body->useGravity = false;
        body->constraints = Platform::Rigidbody::FreezeAll;
    }
    SetLayer(0);
}

void PhysicsDebris::SetLayer(int layer) {
    if (layer < 0) return;
    // Reaches the colliders of any shape on this object, but not those on its children.
    for (size_t i = 0; i < object().ComponentCount(); ++i)
        if (auto* collider = dynamic_cast<Platform::Collider*>(&object().ComponentAt(i))) collider->layer = layer;
}

void PhysicsDebris::Activate() {
    // A second call would list the piece with the manager twice.
    if (activated_) return;
    activated_ = true;
    if (Platform::Rigidbody* body = rigidBody_.get()) {
        body->useGravity = true;
        body->constraints = 0;
    }
    SetLayer(Platform::PhysicsWorld::Of(engine()).NameToLayer("PhysicsDebris"));
    if (DestructionManager* manager = DestructionManager::instance(engine())) manager->AddActivePhysicsDebris(*this);
    if (particles) particles->Play();
}

// Without a body this is simply the piece's position.
glm::vec3 PhysicsDebris::GetCenterOfMass() const {
    const glm::vec3 local = rigidBody_ ? rigidBody_->centerOfMass : glm::vec3(0.0f);
    return transform().Position() + transform().Rotation() * local;
}

glm::vec3 PhysicsDebris::GetActivationForcePosition() const {
    return glm::vec3(transform().LocalToWorld() * glm::vec4(forcePositionOffset, 1.0f));
}

void PhysicsDebrisGenerator::GenerateDebris() {
    if (!debrisTemplate) return;
    // A maximum of 2 lets two bursts through and refuses the third, even after mustBeReset is
    // cleared.
    if (activationMaxCount >= 1 && activationCount >= activationMaxCount) return;
    if (mustBeReset) return;
    mustBeReset = true;
    ++activationCount;
    Platform::Random& random = engine().random();
    // A range of (2, 5) draws n from 2 to 4, and the loop below, which includes n, makes 3 to 5
    // pieces.
    const int n = random.Range(static_cast<int32_t>(debrisCountRange.x), static_cast<int32_t>(debrisCountRange.y));
    // Widens the blast to at least the spawn radius; the wider value stays in the field.
    explosionRadius = std::max(spawnRadius, explosionRadius);
    const glm::vec3 origin = glm::vec3(transform().LocalToWorld() * glm::vec4(explosionOrigin, 1.0f));
    for (int i = 0; i <= n; ++i) {
        const glm::vec3 p = InsideUnitSphere(random) * spawnRadius;
        Platform::GameObject& piece = engine().Instantiate(debrisTemplate);
        Platform::Transform& t = piece.transform();
        // The sphere point is flattened: its y serves as z, so pieces start in a disc at the
        // generator's own height.
        t.SetPosition(transform().Position() + glm::vec3(p.x, 0, p.y));
        t.SetRotation(RandomRotation(random));
        t.SetLocalScale(t.localScale() * random.Range(debrisScaleRange.x, debrisScaleRange.y));
        t.SetParent(&transform(), true);
        auto* debris = piece.Find<PhysicsDebris>();
        if (!debris) continue;
        debris->Activate();
        if (Platform::Rigidbody* body = debris->rigidBody())
            body->AddExplosionForce(explosionForce, origin, explosionRadius, explosionUpwardModifier, Platform::ForceMode::Impulse);
    }
}

}  // namespace Quarrystone::Drovn::Game::Visuals
