// The battlefield's wear on the headless engine: the decal ring and its particles, the water line,
// the smoke cap, damage levels by threshold, debris generators armed again by healing, the small
// destructibles' hits, the push of loose debris and the debris leaving the field.

#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <vector>

#include "platform/backends/headless/headless_engine.h"
#include "platform/physics/physics.h"
#include "platform/render/material.h"
#include "platform/render/particles.h"
#include "visuals/destruction/destructible_object.h"
#include "visuals/destruction/destruction_manager.h"
#include "visuals/destruction/physics_debris.h"
#include "visuals/waterline_manager.h"

namespace Quarrystone::Drovn::Game::Visuals {
namespace {

using Platform::GameObject;
using Platform::ParticleSystem;

// A particle effect of one system: `seconds` long, no emission of its own.
Platform::Prefab EffectTemplate(const char* name, float seconds = 1.0f) {
    // The lambda copies the `name` pointer, not its text, so the string has to outlive the
    // template. The callers here pass literals. With a rate of 0 no particles appear by
    // themselves, and the tests look only at whether the effect exists, whether it emits and how
    // long it lasts.
    return [name, seconds](GameObject& root) {
        root.SetName(name);
        auto& ps = root.Add<ParticleSystem>();
        ps.duration = seconds;
        ps.rateOverTime = 0;
    };
}

// A loose piece: a small sphere with a rigid body.
Platform::Prefab DebrisTemplate() {
    return [](GameObject& root) {
        root.SetName("Piece");
        root.Add<Platform::SphereCollider>().radius = 0.1f;
        root.Add<Platform::Rigidbody>();
        root.Add<PhysicsDebris>();
    };
}

// Fixture with a manager and two decal pools of three slots each, built anew for each test. The
// helpers make destructibles and count debris. Tests drive the manager directly and step the
// engine only where something needs a frame to start, fall, fade or be removed.
class Destruction : public ::testing::Test {
protected:
    Destruction() {
        // Clears the world's ground height, so a piece placed below zero, as in the test of debris
        // leaving the field, is not held up by a floor.
        Platform::PhysicsWorld::Of(engine()).groundHeight.reset();
        GameObject& root = engine().CreateObject("DestructionManager");
        manager = &root.Add<DestructionManager>();
        manager->physicsBounds = {10, 80};
        // The order matters: `decalPools` is indexed by decal type, scorch marks at 0 and craters
        // at 1. Swapping the names here would not move the types, since the tests reach the pools
        // by index.
        for (const char* name : {"ScorchMarks", "Craters"}) {
            GameObject& pool = root.AddChild(name);
            auto& ps = pool.Add<ParticleSystem>();
            ps.playOnAwake = false;
            ps.emissionEnabled = false;
            ps.renderMode = ParticleSystem::RenderMode::HorizontalBillboard;
            // Three is the ring's size, read back as `maxDecals()`. It is set before the
            // `DecalPool` joins the object, and is small enough for five decals to wrap round.
            ps.SetMaxParticles(3);
            manager->decalPools.emplace_back(pool.Add<DecalPool>());
        }
    }
    Platform::Engine& engine() { return eng.engine(); }

    // A destructible with a level-of-detail group of these thresholds.
    DestructibleObject& Destructible(std::vector<float> thresholds, glm::vec3 at = {0, 0, 0}) {
        // No thresholds means no level-of-detail group at all. The group is added ahead of the
        // `DestructibleObject`. Callers attach colliders, generators or planks to the result first
        // and then step one frame, so that the start-up work finds those children.
        GameObject& o = engine().CreateObject("Rock");
        o.transform().SetPosition(at);
        if (!thresholds.empty()) {
            std::vector<Platform::LodGroup::Level> levels;
            for (float t : thresholds) levels.push_back({t, {}});
            o.Add<Platform::LodGroup>().SetLevels(levels);
        }
        return o.Add<DestructibleObject>();
    }
    int ChildPieces(GameObject& o) {
        int n = 0;
        // Counts direct children only, and only those carrying a `PhysicsDebris`, so effects or
        // triggers parented to the same object don't distort the number.
        for (size_t i = 0; i < o.transform().ChildCount(); ++i) n += o.transform().Child(i).object().Find<PhysicsDebris>() != nullptr;
        return n;
    }

    // One step is 0.02 s, so the frame counts in the tests convert as 50 frames to a second.
    Platform::HeadlessEngine eng{{.frameSeconds = 0.02f}};
    // Not owned: the engine's object holds the component, and the pointer dangles once that object
    // is destroyed.
    DestructionManager* manager = nullptr;
};

TEST_F(Destruction, APoolOfThreeAfterFiveDecalsHoldsTheLastTwoAndTheThird) {
    // The size doubles as the decal's number. Decals 1, 2 and 3 fill slots 0, 1 and 2; then 4
    // overwrites slot 0 and 5 overwrites slot 1, leaving sizes 4, 5, 3.
    for (int i = 1; i <= 5; ++i)
        manager->SpawnDecal(DecalType::Crater, {static_cast<float>(i), 7, -static_cast<float>(i)}, static_cast<float>(i));
    const DecalPool& pool = *manager->decalPools[1];
    ASSERT_EQ(pool.maxDecals(), 3);
    ASSERT_EQ(pool.particleData().size(), 3u);
    EXPECT_EQ(pool.particleData()[0].size, 4.0f);
    EXPECT_EQ(pool.particleData()[1].size, 5.0f);
    EXPECT_EQ(pool.particleData()[2].size, 3.0f);
    EXPECT_EQ(pool.particleData()[0].position, glm::vec3(4, 0.25f, -4));   // at the pool's height
    // The index is the slot the next decal will take: after five decals in three slots that is 2,
    // the oldest one left.
    EXPECT_EQ(pool.particleDecalDataIndex(), 2);
    // The particles are the decals, and never die.
    eng.Step(200);
    const ParticleSystem& ps = *pool.object().Find<ParticleSystem>();
    // One entry more than the pool can hold, so the returned 3 is the number of live particles and
    // not the length of the buffer.
    std::vector<ParticleSystem::Particle> read(4);
    ASSERT_EQ(ps.GetParticles(read), 3);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(read[i].position, pool.particleData()[i].position);
        EXPECT_EQ(read[i].startSize, pool.particleData()[i].size);
        EXPECT_EQ(read[i].rotation, pool.particleData()[i].rotation);
        EXPECT_EQ(read[i].rotation, static_cast<float>(static_cast<int>(read[i].rotation)));   // whole degrees
        EXPECT_GE(read[i].rotation, 0.0f);
        EXPECT_LT(read[i].rotation, 360.0f);
    }
    // The other type's pool is untouched.
    EXPECT_EQ(manager->decalPools[0]->object().Find<ParticleSystem>()->ParticleCount(), 0);
}

TEST_F(Destruction, ADecalTypeWithoutAPoolOrAPoolOfNoCapacityKeepsNothing) {
    // Only index 0 is left, so the crater's index 1 lies past the end of the list. Clearing the
    // list below does the same to index 0. Neither call has an expectation of its own: getting
    // past them is the check.
    manager->decalPools.resize(1);   // no crater pool
    manager->SpawnDecal(DecalType::Crater, {0, 0, 0}, 1);
    manager->decalPools.clear();
    manager->SpawnDecal(DecalType::ScorchMark, {0, 0, 0}, 1);
    GameObject& empty = engine().CreateObject("EmptyPool");
    auto& ps = empty.Add<ParticleSystem>();
    // A ring without slots has nowhere to write, so adding to it has to stop before a slot is
    // chosen.
    ps.SetMaxParticles(0);
    auto& pool = empty.Add<DecalPool>();
    manager->decalPools = {pool};
    manager->SpawnDecal(DecalType::ScorchMark, {0, 0, 0}, 1);
    EXPECT_EQ(pool.maxDecals(), 0);
    EXPECT_TRUE(pool.particleData().empty());
    EXPECT_EQ(ps.ParticleCount(), 0);
    // Nor does a pool without a particle system.
    auto& bare = engine().CreateObject("BarePool").Add<DecalPool>();
    bare.AddDecal({0, 0, 0}, 1);
    EXPECT_TRUE(bare.particleData().empty());
}

TEST_F(Destruction, NoDecalOrSmokeBeyondTheDestructionWaterLine) {
    // The line is compared with the z coordinate: 10.5 lies beyond it and is refused, 10 lies on
    // it and is accepted. No frame is stepped before the first spawn, so the line has to count at
    // once.
    engine().CreateObject("Water").Add<WaterlineManager>().destructionWaterline = 10;
    manager->persistentSmokeTemplate = EffectTemplate("Smoke");
    // Well above the single column expected, so the cap can't be what keeps the list empty.
    manager->maxPersistentSmokeCount = 5;
    manager->SpawnDecal(DecalType::ScorchMark, {0, 0, 10.5f}, 1);
    manager->SpawnSmoke({0, 0, 10.5f});
    EXPECT_EQ(manager->decalPools[0]->particleDecalDataIndex(), 0);
    EXPECT_TRUE(manager->persistentSmoke.empty());
    manager->SpawnDecal(DecalType::ScorchMark, {0, 0, 10}, 1);   // on the line: still dry
    manager->SpawnSmoke({0, 0, 10});
    EXPECT_EQ(manager->decalPools[0]->particleDecalDataIndex(), 1);
    EXPECT_EQ(manager->persistentSmoke.size(), 1u);
}

TEST_F(Destruction, TheThirdSmokeColumnStopsAndLaterRemovesTheFirst) {
    manager->persistentSmokeTemplate = EffectTemplate("Smoke", 1.0f);
    manager->maxPersistentSmokeCount = 2;
    manager->SpawnSmoke({1, 0, 1});
    eng.Step(1);
    // Held apart from the manager's list, this reference still follows the column after it is
    // dropped from there, and turns false when the object is destroyed.
    const Platform::Ref<GameObject> first = manager->persistentSmoke.front();
    EXPECT_EQ(first->transform().Position(), glm::vec3(1, 0.3f, 1));
    EXPECT_TRUE(first->Find<ParticleSystem>()->IsEmitting());
    manager->SpawnSmoke({2, 0, 2});
    // The cap is two, so this third column pushes out the oldest. The list shrinks at once, but
    // the object stays and merely stops emitting, which lets its smoke fade.
    manager->SpawnSmoke({3, 0, 3});
    ASSERT_EQ(manager->persistentSmoke.size(), 2u);
    EXPECT_NE(manager->persistentSmoke.front().get(), first.get());
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->Find<ParticleSystem>()->IsEmitting());
    eng.Step(40);   // 0.8 s: fading still
    EXPECT_TRUE(first);
    // 55 frames since it was stopped make 1.1 s, past the effect's length of 1 s.
    eng.Step(15);
    EXPECT_FALSE(first);
    // Without a template nothing is made.
    manager->persistentSmokeTemplate = nullptr;
    manager->SpawnSmoke({0, 0, 0});
    EXPECT_EQ(manager->persistentSmoke.size(), 2u);
}

TEST_F(Destruction, DamageLevelsFollowTheFallingThresholds) {
    const std::vector<Platform::LodGroup::Level> levels = {{0.75f, {}}, {0.5f, {}}, {0.25f, {}}, {0.1f, {}}};
    // The level is the first whose threshold the health still reaches: 0.6 misses 0.75 but reaches
    // 0.5, giving level 1. Health under the last threshold, such as 0.0 against 0.1, stays at the
    // last level, 3, and does not run past the list.
    for (auto [health, level] : std::vector<std::pair<float, int>>{{1.0f, 0}, {0.8f, 0}, {0.75f, 0}, {0.6f, 1}, {0.3f, 2},
                                                                    {0.25f, 2}, {0.2f, 3}, {0.0f, 3}}) {
        SCOPED_TRACE(health);
        EXPECT_EQ(DestructibleObject::LevelOf(levels, health), level);
    }
    // A threshold itself still counts as the level above it; shown on the group, with the
    // colliders of the levels.
    DestructibleObject& rock = Destructible({0.75f, 0.5f, 0.25f, 0.1f});
    GameObject& part = rock.object().AddChild("Wall");
    auto& wall = part.Add<Platform::SphereCollider>();
    // The collider takes part up to and including level 1, so it is on at levels 0 and 1 and off
    // at 2 and 3.
    part.Add<LODCollider>().maxLod = 1;
    eng.Step(1);
    // The order goes down, back up and down again, so the collider must also be switched on again
    // by healing.
    for (auto [health, level, wallOn] : std::vector<std::tuple<float, int, bool>>{{0.6f, 1, true}, {0.3f, 2, false},
                                                                                   {0.8f, 0, true}, {0.0f, 3, false}}) {
        rock.DisplayDamage(health);
        EXPECT_EQ(rock.currentDamageLevel, level);
        EXPECT_EQ(rock.lodGroup->ShownLevel(), level);
        EXPECT_EQ(wall.Enabled(), wallOn);
    }
}

TEST_F(Destruction, HealingArmsTheGeneratorsAgainWithinTheirLimit) {
    DestructibleObject& rock = Destructible({0.75f, 0.5f, 0.25f, 0.1f});
    // Indexed by damage level: levels 0 and 1 have an empty entry, and level 3 lies past the end
    // of the list, which also means no effect.
    rock.damageEffectTemplates = {nullptr, nullptr, EffectTemplate("Burning", 0.5f)};
    GameObject& g = rock.object().AddChild("Generator");
    auto& generator = g.Add<PhysicsDebrisGenerator>();
    generator.debrisTemplate = DebrisTemplate();
    generator.activationDamageLevel = 2;
    generator.activationMaxCount = 2;
    generator.debrisCountRange = {1, 1};   // n = 1: two pieces
    eng.Step(1);
    rock.DisplayDamage(0.6f);   // level 1: below the generator's
    EXPECT_EQ(generator.activationCount, 0);
    rock.DisplayDamage(0.3f);   // level 2
    EXPECT_EQ(generator.activationCount, 1);
    // Firing sets this flag, and it blocks further firing until the health is back at a level
    // below `activationDamageLevel`. Without it, each later call at level 2 or worse would drop
    // more debris.
    EXPECT_TRUE(generator.mustBeReset);
    EXPECT_EQ(ChildPieces(g), 2);
    ASSERT_TRUE(rock.damageEffect);
    const Platform::Ref<GameObject> firstEffect = rock.damageEffect;
    rock.DisplayDamage(0.0f);   // level 3: fired already, and still unarmed
    EXPECT_EQ(generator.activationCount, 1);
    EXPECT_FALSE(rock.damageEffect);   // the level's effect stopped; level 3 has none
    rock.DisplayDamage(0.6f);   // healed to level 1: armed again
    EXPECT_FALSE(generator.mustBeReset);
    rock.DisplayDamage(0.3f);
    EXPECT_EQ(generator.activationCount, 2);
    EXPECT_EQ(ChildPieces(g), 4);
    ASSERT_TRUE(rock.damageEffect);
    EXPECT_NE(rock.damageEffect.get(), firstEffect.get());
    rock.DisplayDamage(0.6f);
    // Healing has armed the generator again, so here it is the maximum count alone that holds it
    // back.
    rock.DisplayDamage(0.3f);   // the limit of two
    EXPECT_EQ(generator.activationCount, 2);
    EXPECT_EQ(ChildPieces(g), 4);
}

TEST_F(Destruction, AGeneratorsCountRangeGivesOneMorePieceThanItDraws) {
    GameObject& g = engine().CreateObject("Generator");
    auto& generator = g.Add<PhysicsDebrisGenerator>();
    generator.debrisTemplate = DebrisTemplate();
    // The upper end is left out of the draw: 2, 3 or 4 comes up, and one more piece than that is
    // made, hence 3 to 5. Sixty rounds make it very unlikely that one of the three counts is
    // missed.
    generator.debrisCountRange = {2, 5};
    generator.spawnRadius = 1;
    // Deliberately smaller than the spawn radius, to show that the generator raises it to 1 and
    // stores the new value in the field.
    generator.explosionRadius = 0.5f;
    generator.explosionForce = 10;
    std::set<int> counts;
    for (int i = 0; i < 60; ++i) {
        const int before = ChildPieces(g);
        // No destructible heals this generator, so the test arms it by hand before each round.
        generator.mustBeReset = false;
        generator.GenerateDebris();
        counts.insert(ChildPieces(g) - before);
    }
    EXPECT_EQ(counts, (std::set<int>{3, 4, 5}));
    EXPECT_EQ(generator.explosionRadius, 1.0f);   // at least the spawn radius, kept
    EXPECT_EQ(generator.activationCount, 60);     // no limit below 1
    // Every piece is loose and listed; none without a template or while unarmed.
    for (size_t i = 0; i < g.transform().ChildCount(); ++i) EXPECT_TRUE(g.transform().Child(i).object().Find<PhysicsDebris>()->activated());
    // No frame has been stepped, so no piece has had the chance to leave the field and the list
    // matches the children one for one.
    EXPECT_EQ(manager->activeDebris.size(), g.transform().ChildCount());
    // The last round left the generator unarmed, so this call is refused and the count stays at
    // 60.
    generator.GenerateDebris();
    EXPECT_EQ(generator.activationCount, 60);
}

TEST_F(Destruction, ASmallDestructibleHitByATanksCapsuleIsDestroyedOnceItsDebrisPushedAway) {
    DestructibleObject& fence = Destructible({0.5f, 0.1f}, {4, 0, 20});
    fence.isSmallDestructible = true;
    fence.radius = 800;
    // Differs from the 6 given with the hits below, so the expected push shows that the force of
    // the call is the one used.
    fence.defaultHitForce = 1;
    fence.destructionEffectTemplate = EffectTemplate("Splinters", 0.5f);
    GameObject& plank = fence.object().AddChild("Plank");
    // With the fence at (4, 0, 20) this puts the plank at (5, 0.5, 20) in the world.
    plank.transform().SetLocalPosition({1, 0.5f, 0});
    auto& body = plank.Add<Platform::Rigidbody>();
    body.mass = 2;
    auto& piece = plank.Add<PhysicsDebris>();
    eng.Step(1);
    ASSERT_TRUE(fence.triggerCollider);
    EXPECT_EQ(fence.triggerCollider->transform().Position(), glm::vec3(4, 0.4f, 20));
    EXPECT_EQ(fence.triggerCollider->object().parent(), &fence.object());
    // For a small destructible this number runs the other way from the shown level: 1 while it
    // stands, 0 once destroyed, when the group shows level 1. The 0 is also what tells a second
    // hit that nothing is left to do.
    EXPECT_EQ(fence.currentDamageLevel, 1);
    EXPECT_FALSE(body.useGravity);   // fixed until it comes loose
    EXPECT_EQ(body.constraints, Platform::Rigidbody::FreezeAll);
    // A capsule passing beside it misses; one touching the trigger destroys it.
    manager->HitSmallDestructibles({0, 0, 20}, {0, 0.5f, 18}, {0, 0.5f, 22}, 1.0f, 6);
    EXPECT_EQ(fence.currentDamageLevel, 1);
    manager->HitSmallDestructibles({3, 0, 20}, {3, 0.5f, 18}, {3, 0.5f, 22}, 1.0f, 6);
    EXPECT_EQ(fence.currentDamageLevel, 0);
    EXPECT_EQ(fence.lodGroup->ShownLevel(), 1);
    EXPECT_TRUE(piece.activated());
    EXPECT_TRUE(body.useGravity);
    // Pushed from the hit point (3, 0, 20) toward its centre (5, 0.5, 20) with the hit force.
    const glm::vec3 expected = glm::normalize(glm::vec3(2, 0.5f, 0)) * 6.0f / 2.0f;
    EXPECT_NEAR(body.velocity.x, expected.x, 1e-4f);
    EXPECT_NEAR(body.velocity.y, expected.y, 1e-4f);
    ASSERT_EQ(manager->activeDebris.size(), 1u);
    // Taken after the destruction effect was added, so a second effect would show up as one more
    // child.
    const size_t children = fence.object().transform().ChildCount();
    // A second hit does nothing.
    manager->HitSmallDestructibles({3, 0, 20}, 2.0f, 6);
    EXPECT_EQ(fence.object().transform().ChildCount(), children);   // no second destruction effect
    EXPECT_NEAR(body.velocity.x, expected.x, 1e-4f);
    EXPECT_EQ(manager->activeDebris.size(), 1u);
}

TEST_F(Destruction, LooseDebrisIsPushedByExplosionsAndGoesOnceItLeavesTheField) {
    GameObject& a = engine().Instantiate(DebrisTemplate());
    GameObject& fixed = engine().Instantiate(DebrisTemplate());
    fixed.transform().SetPosition({0.5f, 0, 0});
    auto& loose = *a.Find<PhysicsDebris>();
    loose.Activate();
    loose.Activate();   // once only
    ASSERT_EQ(manager->activeDebris.size(), 1u);
    // Both pieces lie within the radius of 3, at distances 1 and 1.5, so the second one is spared
    // for being fixed and not for being too far away.
    manager->HitPhysicsDebris({-1, 0, 0}, 3, 5);
    EXPECT_GT(loose.rigidBody()->velocity.x, 0.0f);
    EXPECT_EQ(fixed.Find<Platform::Rigidbody>()->velocity, glm::vec3(0.0f));   // not loose: not on the layer
    // Past the bounds (|x| > 10): gone at the next physics step, and unlisted.
    const Platform::Ref<GameObject> gone = a;
    a.transform().SetPosition({10.5f, 1, 0});
    // Stops the piece, so that its position alone decides. Its height of 1 also keeps the lower
    // limit out of the question.
    loose.rigidBody()->velocity = glm::vec3(0.0f);
    eng.Step(1);
    EXPECT_FALSE(gone);
    EXPECT_TRUE(manager->activeDebris.empty());
    // Below −3 likewise; a piece destroyed otherwise stays listed and is skipped.
    GameObject& b = engine().Instantiate(DebrisTemplate());
    GameObject& c = engine().Instantiate(DebrisTemplate());
    b.Find<PhysicsDebris>()->Activate();
    c.Find<PhysicsDebris>()->Activate();
    b.transform().SetPosition({0, -3.5f, 0});
    // Leaves an empty reference in the list, which the sweep has to pass over while it removes the
    // sunken piece. The one entry left afterwards is this empty one.
    engine().Destroy(c);
    eng.Step(1);
    ASSERT_EQ(manager->activeDebris.size(), 1u);
    EXPECT_FALSE(manager->activeDebris[0]);
}

TEST_F(Destruction, ADecalSpawnerLeavesDecalsWhereItsParticlesHitTheGround) {
    GameObject& ground = engine().CreateObject("Ground");
    GameObject& blast = engine().CreateObject("Blast");
    blast.transform().SetPosition({2, 1, -3});
    auto& ps = blast.Add<ParticleSystem>();
    // Only the explicit `Emit` calls below make particles, so the number of impacts is known.
    ps.playOnAwake = false;
    ps.moveParticles = true;
    // Without a starting speed the particles fall straight down, which is why the decals are
    // expected at the blast's own x and z.
    ps.startSpeed = 0;
    ps.gravityModifier = 1;
    // Longer than the fall, so the particles are still alive when they reach the ground.
    ps.startLifetime = 5;
    ps.collisionEnabled = true;
    ps.collisionPlanes = {ground};
    auto& spawner = blast.Add<DecalSpawner>();
    spawner.decalType = DecalType::Crater;
    spawner.decalMinSize = 1.5f;
    spawner.decalMaxSize = 2.5f;
    spawner.addPersistentSmoke = true;
    manager->persistentSmokeTemplate = EffectTemplate("Smoke");
    manager->maxPersistentSmokeCount = 4;
    ps.Emit(2);
    // 40 frames are 0.8 s, while a fall of one metre takes about 0.45 s under ordinary gravity.
    eng.Step(40);   // they fall a metre and hit
    const DecalPool& craters = *manager->decalPools[1];
    ASSERT_EQ(craters.particleDecalDataIndex(), 2);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_NEAR(craters.particleData()[i].position.x, 2, 1e-4f);
        EXPECT_NEAR(craters.particleData()[i].position.z, -3, 1e-4f);
        EXPECT_GE(craters.particleData()[i].size, 1.5f);
        EXPECT_LE(craters.particleData()[i].size, 2.5f);
    }
    // One column for each impact, and below the cap of 4, so none has been pushed out.
    EXPECT_EQ(manager->persistentSmoke.size(), 2u);
    // A chance of nothing makes nothing; without a manager nothing either.
    spawner.decalSpawnChance = 0.0f;
    spawner.addPersistentSmoke = false;
    ps.Emit(3);
    eng.Step(40);
    EXPECT_EQ(craters.particleDecalDataIndex(), 2);
    // From here on `manager` and `craters` refer to destroyed objects and must not be used. The
    // spawner sits on the blast, so it outlives them and can still be called.
    engine().Destroy(manager->object());
    eng.Step(1);
    spawner.SpawnDecal();   // no manager: nothing, no crash
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game::Visuals
