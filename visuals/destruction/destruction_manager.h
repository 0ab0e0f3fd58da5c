#pragma once
// The battlefield's visible wear: ground decals (scorch marks and craters, drawn as the particles
// of one pool per decal type), lingering smoke columns, the loose debris and the two hits that
// destroy small scenery and push debris away from an explosion. One manager per battle scene.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/instance.h"
#include "platform/physics/physics.h"
#include "platform/render/particles.h"

namespace Quarrystone::Drovn::Game::Visuals {

class PhysicsDebris;

enum class DecalType { ScorchMark = 0, Crater = 1 };

struct DecalData {
    glm::vec3 position{0.0f};
    float rotation = 0;   // degrees
    float size = 0;       // the particle's start size: a record never written shows nothing
};

// The decals of one type: the particles of the particle system on its own object, which never
// die, written as a ring of the system's capacity; every decal added rewrites them all.
class DecalPool final : public Platform::Component {
public:
    float positionY = 0.25f;   // the height every decal of the pool lies at

    // SetParticleData, then DisplayParticles. A pool without a particle system, or of capacity
    // 0, keeps nothing.
    void AddDecal(glm::vec3 position, float size);
    void SetParticleData(glm::vec3 position, float size);
    void DisplayParticles();

    int maxDecals() const noexcept { return maxDecals_; }
    int particleDecalDataIndex() const noexcept { return index_; }
    const std::vector<DecalData>& particleData() const noexcept { return data_; }

protected:
    void OnStart() override { Prepare(); }

private:
    void Prepare();
    bool prepared_ = false;
    Platform::Ref<Platform::ParticleSystem> particleSystem_;
    int maxDecals_ = 0;
    int index_ = 0;
    std::vector<DecalData> data_;
    std::vector<Platform::ParticleSystem::Particle> particles_;
};

class DestructionManager final : public Platform::Component {
public:
    // The scene's manager (the most recently created), or null.
    static DestructionManager* instance(Platform::Engine& engine) {
        return engine.Statics<Platform::InstanceSlot<DestructionManager>>().live.get();
    }

    // ----- scene data -----
    std::vector<Platform::Ref<DecalPool>> decalPools;   // by DecalType
    Platform::Prefab persistentSmokeTemplate;           // a particle effect
    int maxPersistentSmokeCount = 0;
    glm::vec2 physicsBounds{0.0f};                      // half extents (x, z) where loose debris may stay

    // ----- state -----
    std::vector<Platform::Ref<Platform::GameObject>> persistentSmoke;   // oldest first
    std::vector<Platform::Ref<PhysicsDebris>> activeDebris;
    Platform::LayerMask destructibleTriggerLayerMask = 0, physicsDebrisLayerMask = 0;

    void AddActivePhysicsDebris(PhysicsDebris& debris);
    // Nothing beyond the destruction water line; a type without a pool keeps nothing.
    void SpawnDecal(DecalType decalType, glm::vec3 position, float size);
    void SpawnSmoke(glm::vec3 position);
    // Shows the destruction of the small destructibles whose triggers touch the capsule from
    // point0 to point1 of that radius, or the sphere about hitPosition.
    void HitSmallDestructibles(glm::vec3 hitPosition, glm::vec3 point0, glm::vec3 point1, float radius, float hitForce);
    void HitSmallDestructibles(glm::vec3 hitPosition, float radius, float hitForce);
    void HitSmallDestructibles(const std::vector<Platform::Collider*>& hitColliders, glm::vec3 hitPosition, float hitForce);
    // Pushes the loose debris in the sphere away from hitPosition.
    void HitPhysicsDebris(glm::vec3 hitPosition, float radius, float hitForce);

protected:
    void OnCreate() override;

private:
    bool InWater(glm::vec3 position);
    void KeepDebris();   // at each physics step
};

// On an explosion or impact effect: leaves decals (and smoke) where it explodes or where its
// particles hit the ground.
class DecalSpawner final : public Platform::Component, public Platform::IParticleCollisionHandler {
public:
    DecalType decalType = DecalType::ScorchMark;
    float decalMinSize = 0, decalMaxSize = 0;
    float decalSpawnChance = 1;   // per particle hit
    bool addPersistentSmoke = false;

    void SpawnDecal(glm::vec3 position);
    void SpawnDecal() { SpawnDecal(transform().Position()); }
    void OnParticleCollision(Platform::GameObject& other) override;

protected:
    void OnCreate() override;

private:
    Platform::Ref<Platform::ParticleSystem> particleSys_;
    std::vector<Platform::ParticleSystem::CollisionEvent> collisionEvents_;
};

}  // namespace Quarrystone::Drovn::Game::Visuals
