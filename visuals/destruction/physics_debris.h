#pragma once
// Loose pieces of buildings and scenery: a piece is a fixed part until its damage level comes,
// then a falling rigid body on the layer "PhysicsDebris"; a generator makes a random number of
// pieces and blows them outward.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/engine/engine.h"
#include "platform/physics/physics.h"
#include "platform/render/particles.h"

namespace Quarrystone::Drovn::Game::Visuals {

class PhysicsDebris final : public Platform::Component {
public:
    glm::vec3 forcePositionOffset{0.0f};   // in the piece's own space: where the activation impulse acts
    int activationDamageLevel = -1;        // out of range: its owner gives it the last level
    Platform::Ref<Platform::ParticleSystem> particles;   // played when it comes loose

    bool activated() const noexcept { return activated_; }
    Platform::Rigidbody* rigidBody() const { return rigidBody_.get(); }

    // Once only: gravity on, nothing frozen, the layer "PhysicsDebris", listed by the
    // destruction manager.
    void Activate();
    glm::vec3 GetCenterOfMass() const;
    glm::vec3 GetActivationForcePosition() const;

protected:
    // Fixed: no gravity, every axis frozen, on the layer "Default".
    void OnCreate() override;

private:
    void SetLayer(int layer);
    bool activated_ = false;
    Platform::Ref<Platform::Rigidbody> rigidBody_;
};

class PhysicsDebrisGenerator final : public Platform::Component {
public:
    Platform::Prefab debrisTemplate;   // its root carries a PhysicsDebris
    float spawnRadius = 0;
    glm::vec3 explosionOrigin{0.0f};   // in the generator's own space
    float explosionForce = 0, explosionUpwardModifier = 0, explosionRadius = 0;
    int activationDamageLevel = -1;
    int activationMaxCount = -1;       // below 1: without limit
    glm::vec2 debrisCountRange{0.0f};  // min inclusive, max exclusive (whole numbers)
    glm::vec2 debrisScaleRange{1.0f, 1.0f};

    bool mustBeReset = false;          // fired: inert until cleared (its owner healed)
    int activationCount = 0;

    // A random count n from the range, then n + 1 pieces, each pushed from the explosion origin.
    void GenerateDebris();
};

}  // namespace Quarrystone::Drovn::Game::Visuals
