/*
 * Turns particle impacts and explosion hits into lasting decals, smoke, scenery deaths and debris
 * pushes. DecalSpawner picks impact points by chance and hands them to the manager found through
 * the shared instance slot, which drops points in the water and passes the others to the pool of
 * that decal type. A pool writes the decal into its ring of records and then copies the records
 * onto its live particles. The hit methods search by layer masks that the manager's OnCreate
 * fills, so they find nothing useful before it has run. Debris registers itself on activation and
 * is culled at each physics step.
 */
#include "visuals/destruction/destruction_manager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "visuals/destruction/destructible_object.h"
#include "visuals/destruction/physics_debris.h"
#include "visuals/waterline_manager.h"

namespace Quarrystone::Drovn::Game::Visuals {

// ---- DecalPool --------------------------------------------------------------------------------

void DecalPool::Prepare() {
    // The flag is set before the lookup, so an object without a particle system is searched once
    // only; maxDecals_ then stays 0, which the other methods take as "keep nothing".
    if (prepared_) return;
    prepared_ = true;
    Platform::ParticleSystem* ps = object().Find<Platform::ParticleSystem>();
    if (!ps) return;
    particleSystem_ = *ps;
    // A decal must not expire by age: DisplayParticles matches particles to records by index, and
    // a particle dying would shift that pairing.
    ps->startLifetime = std::numeric_limits<float>::infinity();
    maxDecals_ = ps->MaxParticles();
    particles_.resize(static_cast<size_t>(maxDecals_));
    data_.assign(static_cast<size_t>(maxDecals_), DecalData{});
}

void DecalPool::AddDecal(glm::vec3 position, float size) {
    Prepare();   // a decal may come before the pool's first frame
    if (maxDecals_ <= 0) return;
    SetParticleData(position, size);
    DisplayParticles();
}

// Writes the record only; nothing changes on screen until DisplayParticles runs.
void DecalPool::SetParticleData(glm::vec3 position, float size) {
    Prepare();
    if (maxDecals_ <= 0) return;
    // The wrap comes at the next write, so index_ may equal maxDecals_ between calls. With a
    // capacity of 3, decals fill records 0, 1 and 2, index_ rests at 3, and the fourth decal
    // overwrites record 0, the oldest.
    if (index_ >= maxDecals_) index_ = 0;
    DecalData& d = data_[static_cast<size_t>(index_)];
    // The caller's height is dropped: all decals of a pool lie in one plane.
    d.position = {position.x, positionY, position.z};
    d.rotation = static_cast<float>(engine().random().Range(0, 360));
    d.size = size;
    ++index_;
}

void DecalPool::DisplayParticles() {
    Platform::ParticleSystem* ps = particleSystem_.get();
    if (!ps || maxDecals_ <= 0) return;
    // A full system emits none: after the first call this only rewrites.
    ps->Emit(maxDecals_);
    // The system may hand back fewer particles than its capacity, so the copy and the write back
    // go by n.
    const int n = ps->GetParticles(particles_);
    for (int i = 0; i < n && i < maxDecals_; ++i) {
        Platform::ParticleSystem::Particle& p = particles_[static_cast<size_t>(i)];
        const DecalData& d = data_[static_cast<size_t>(i)];
        p.position = d.position;
        p.rotation = d.rotation;
        p.startSize = d.size;
    }
    ps->SetParticles(std::span<const Platform::ParticleSystem::Particle>(particles_.data(), static_cast<size_t>(n)));
}

// ---- DestructionManager -----------------------------------------------------------------------

void DestructionManager::OnCreate() {
    // A later manager replaces an earlier one in the slot, and instance() then returns the later
    // one.
    engine().Statics<Platform::InstanceSlot<DestructionManager>>().live = *this;
    Platform::PhysicsWorld& physics = Platform::PhysicsWorld::Of(engine());
    physics.NameToLayer("Destructible");
    physics.NameToLayer("PhysicsDebris");
    destructibleTriggerLayerMask = physics.GetMask({"Destructible"});
    physicsDebrisLayerMask = physics.GetMask({"PhysicsDebris"});
    physics.OnStep(*this, [this] { KeepDebris(); });
}

void DestructionManager::AddActivePhysicsDebris(PhysicsDebris& debris) { activeDebris.emplace_back(debris); }

// Water begins beyond a world z, not below a height, and a point exactly on the line still counts
// as land. Without a waterline manager no point is in water.
bool DestructionManager::InWater(glm::vec3 position) {
    const WaterlineManager* water = WaterlineManager::instance(engine());
    return water && water->destructionWaterline < position.z;
}

void DestructionManager::SpawnDecal(DecalType decalType, glm::vec3 position, float size) {
    if (InWater(position)) return;
    const auto type = static_cast<size_t>(decalType);
    // A negative enum value becomes a huge size_t in the cast, so this one comparison rejects both
    // ends of the range.
    if (type >= decalPools.size() || !decalPools[type]) return;
    decalPools[type]->AddDecal(position, size);
}

void DestructionManager::SpawnSmoke(glm::vec3 position) {
    if (InWater(position) || !persistentSmokeTemplate) return;
    Platform::GameObject& smoke = engine().Instantiate(persistentSmokeTemplate);
    smoke.transform().SetPosition(position + glm::vec3(0, 0.3f, 0));
    smoke.transform().SetRotation(glm::quat(1, 0, 0, 0));
    persistentSmoke.emplace_back(smoke);
    // A negative limit counts as 0. With a limit of 2 the third column retires the first; with 0
    // the new column is itself the oldest and is stopped at once.
    if (static_cast<int>(persistentSmoke.size()) <= std::max(maxPersistentSmokeCount, 0)) return;
    // The oldest column stops and goes once its particles have faded.
    const Platform::Ref<Platform::GameObject> oldest = persistentSmoke.front();
    // Removed before the null check, so a column destroyed elsewhere also gives up its place in
    // the list.
    persistentSmoke.erase(persistentSmoke.begin());
    if (!oldest) return;
    // Stays 0 for a column without a particle system, which is then destroyed with no delay.
    float duration = 0;
    if (auto* ps = oldest->FindInChildren<Platform::ParticleSystem>(true)) {
        ps->Stop();
        duration = ps->duration;
    }
    engine().Destroy(*oldest, duration);
}

void DestructionManager::KeepDebris() {
    // Runs backwards because erasing shifts the later entries down; those have been visited
    // already, so no piece is skipped.
    for (size_t i = activeDebris.size(); i-- > 0;) {
        PhysicsDebris* debris = activeDebris[i].get();
        if (!debris) continue;   // gone already: it stays listed
        const glm::vec3 p = debris->transform().Position();
        // The bounds are centred on the world origin, and their y limits z. With bounds (50, 30) a
        // piece at z = -31 goes, as does one that has fallen below a height of -3.
        if (std::abs(p.x) > physicsBounds.x || std::abs(p.z) > physicsBounds.y || p.y < -3) {
            activeDebris.erase(activeDebris.begin() + static_cast<std::ptrdiff_t>(i));
            engine().Destroy(debris->object());
        }
    }
}

void DestructionManager::HitSmallDestructibles(glm::vec3 hitPosition, glm::vec3 point0, glm::vec3 point1, float radius,
                                               float hitForce) {
    HitSmallDestructibles(Platform::PhysicsWorld::Of(engine()).OverlapCapsule(point0, point1, radius, destructibleTriggerLayerMask),
                          hitPosition, hitForce);
}

void DestructionManager::HitSmallDestructibles(glm::vec3 hitPosition, float radius, float hitForce) {
    HitSmallDestructibles(Platform::PhysicsWorld::Of(engine()).OverlapSphere(hitPosition, radius, destructibleTriggerLayerMask),
                          hitPosition, hitForce);
}

// Both shape queries end here. The destructible is looked for on the parent of the collider's
// object, so a trigger must sit on a direct child of it.
void DestructionManager::HitSmallDestructibles(const std::vector<Platform::Collider*>& hitColliders, glm::vec3 hitPosition,
                                               float hitForce) {
    // The objects first: showing one destruction may switch colliders of the list off.
    std::vector<Platform::Ref<DestructibleObject>> hit;
    for (Platform::Collider* collider : hitColliders) {
        Platform::GameObject* parent = collider ? collider->object().parent() : nullptr;
        if (auto* destructible = parent ? parent->Find<DestructibleObject>() : nullptr) hit.emplace_back(*destructible);
    }
    // The references are tested again at each turn, since one DisplayDeath may have destroyed an
    // object later in the list.
    for (const Platform::Ref<DestructibleObject>& destructible : hit)
        if (destructible) destructible->DisplayDeath(hitPosition, hitForce);
}

// Only pieces already activated are on the searched layer, so those still fixed to a building are
// not pushed. The component is sought on the collider's own object, unlike for small
// destructibles.
void DestructionManager::HitPhysicsDebris(glm::vec3 hitPosition, float radius, float hitForce) {
    for (Platform::Collider* collider : Platform::PhysicsWorld::Of(engine()).OverlapSphere(hitPosition, radius, physicsDebrisLayerMask)) {
        auto* debris = collider->object().Find<PhysicsDebris>();
        if (Platform::Rigidbody* body = debris ? debris->rigidBody() : nullptr)
            body->AddExplosionForce(hitForce, hitPosition, radius, 1.0f, Platform::ForceMode::Impulse);
    }
}

// ---- DecalSpawner -----------------------------------------------------------------------------

void DecalSpawner::OnCreate() {
    if (auto* ps = object().Find<Platform::ParticleSystem>()) {
        particleSys_ = *ps;
        collisionEvents_.reserve(16);
    }
}

void DecalSpawner::OnParticleCollision(Platform::GameObject& other) {
    Platform::ParticleSystem* ps = particleSys_.get();
    if (!ps) return;
    const int n = ps->GetCollisionEvents(other, collisionEvents_);
    for (int i = 0; i < n; ++i) {
        // From 0.99 up each hit leaves a decal without a draw. At 0.3, a draw of 0.25 leaves one
        // and a draw of 0.31 does not.
        const bool made = decalSpawnChance >= 0.99f || engine().random().Value() <= decalSpawnChance;
        if (made) SpawnDecal(collisionEvents_[static_cast<size_t>(i)].intersection);
    }
}

// Without a manager nothing is left. Decal and smoke are tested for water separately by the
// manager, so a point in the water gets neither.
void DecalSpawner::SpawnDecal(glm::vec3 position) {
    DestructionManager* manager = DestructionManager::instance(engine());
    if (!manager) return;
    const float size = engine().random().Range(decalMinSize, decalMaxSize);
    manager->SpawnDecal(decalType, position, size);
    if (addPersistentSmoke) manager->SpawnSmoke(position);
}

}  // namespace Quarrystone::Drovn::Game::Visuals
