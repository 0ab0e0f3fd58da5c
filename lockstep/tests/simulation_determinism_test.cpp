// A fixed script of simulants run through the lockstep loop and the spatial partition;
// the frame hash after every frame must match the golden list in every build.
//
// The walkers file themselves in pre-update, look for the nearest enemy and count the
// objects around them in update, steer and move in post-update, and fold their state
// into the hash. The script exercises the loop's timing rules: a walker added during
// frame begin (joins that frame), one added during an update (joins the next frame), a
// removal during pre-update, a removal during frame end (carried out at the end of the
// next frame's update phase), and a frame handler that removes itself during frame
// begin, so that the partition registered after it misses that frame's clearing and
// serves the previous frame's entries alongside the new ones.
//
// The golden hashes were computed independently by simulation_determinism_model.py.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "lockstep/math/fnv_incremental_hash.h"
#include "lockstep/math/vector2_fixed.h"
#include "lockstep/math/wrapping.h"
#include "lockstep/simulation/lockstep_simulation.h"
#include "lockstep/spatial/spatial_partition.h"

using namespace Quarrystone::Lockstep;
using Math::FNVIncrementalHash;
using Math::Vector2Fixed;
using Simulation::IHashContributor;
using Simulation::ILockstepFrameHandler;
using Simulation::ILockstepSimulant;
using Simulation::LockstepSimulation;
using SpatialSystem::ISpatialObject;
using SpatialSystem::OverlapCircle;
using SpatialSystem::SpatialPartition;

namespace {

struct World;

class Walker final : public ILockstepSimulant, public IHashContributor, public ISpatialObject {
public:
    Walker(World& world, int32_t id, int32_t team, Vector2Fixed position, Vector2Fixed velocity, int64_t radius)
        : world_(world), id_(id), team_(team), position_(position), velocity_(velocity), radius_(radius) {}

    void SimulationPreUpdate(int64_t) override;
    void SimulationUpdate(int64_t) override;
    void SimulationPostUpdate(int64_t ms) override;
    void CleanupReferences(const std::vector<ILockstepSimulant*>& others) override {
        for (std::size_t i = 0; i < others.size(); ++i)
            if (others[i] == target_) target_ = nullptr;
    }
    void RemovedFromSimulation() override { alive_ = false; }

    uint64_t ContributeToHash(uint64_t h) override {
        h = FNVIncrementalHash::CalculateIncrementalHash(id_, h);
        h = FNVIncrementalHash::CalculateIncrementalHash(position_.X, h);
        h = FNVIncrementalHash::CalculateIncrementalHash(position_.Y, h);
        h = FNVIncrementalHash::CalculateIncrementalHash(velocity_.X, h);
        h = FNVIncrementalHash::CalculateIncrementalHash(velocity_.Y, h);
        h = FNVIncrementalHash::CalculateIncrementalHash(target_ != nullptr ? target_->id_ : -1, h);
        h = FNVIncrementalHash::CalculateIncrementalHash(overlapCount_, h);
        return FNVIncrementalHash::CalculateIncrementalHash(alive_, h);
    }

    int64_t spRadius() const override { return radius_; }
    Vector2Fixed spPosition() const override { return position_; }
    Avoidance::AvoidanceAgent* spAvoidanceAgent() override { return nullptr; }
    int32_t objectFlags() const override { return team_; }

    int32_t id() const { return id_; }

private:
    World& world_;
    int32_t id_;
    int32_t team_;  // 1 or 2, also the object flags
    Vector2Fixed position_;
    Vector2Fixed velocity_;
    int64_t radius_;
    Walker* target_ = nullptr;
    int32_t overlapCount_ = 0;
    bool alive_ = true;
};

// Adds walker 7 when frame 3 begins and removes itself when frame 12 begins.
class Spawner final : public ILockstepFrameHandler {
public:
    explicit Spawner(World& world) : world_(world) {}
    void FrameBegin() override;
    void FrameEnd() override;

private:
    World& world_;
};

struct World {
    World() : spawner(*this) {
        loop.SetSimulationFramesPerSecond(20);
        loop.AddFrameHandler(spawner);  // before the partition, see Spawner
        partition.InitializePartition({2000, 10, 80, 10000, 80000, 1000, 4000, true}, loop);
        Make(1, 1, {-8000, -20000}, {1000, 20000}, 500);
        Make(2, 2, {6000, -12000}, {-3000, 4000}, 800);
        Make(3, 1, {0, 0}, {0, -5000}, 1500);
        Make(4, 2, {2000, 3000}, {-20000, 0}, 300);
        Make(5, 1, {-3000, 15000}, {4000, -30000}, 4500);
        Make(6, 2, {9000, -1000}, {0, 0}, 1000);
    }

    Walker& Make(int32_t id, int32_t team, Vector2Fixed position, Vector2Fixed velocity, int64_t radius) {
        walkers.push_back(std::make_unique<Walker>(*this, id, team, position, velocity, radius));
        Walker& w = *walkers.back();
        loop.AddSimulant(w);
        loop.AddHashContributor(w);
        return w;
    }

    // As the simulated units do: the simulant leaves at the end of the update phase,
    // the hash contributor at once.
    void Remove(int32_t id) {
        for (auto& w : walkers)
            if (w->id() == id) {
                loop.RemoveSimulant(*w);
                loop.RemoveHashContributor(*w);
            }
    }

    LockstepSimulation loop;
    SpatialPartition partition;
    Spawner spawner;
    std::vector<std::unique_ptr<Walker>> walkers;
};

void Spawner::FrameBegin() {
    if (world_.loop.SimulationFrame() == 3) world_.Make(7, 2, {-9000, 9000}, {10000, -10000}, 200);
    if (world_.loop.SimulationFrame() == 12) world_.loop.RemoveFrameHandler(*this);
}

void Spawner::FrameEnd() {
    if (world_.loop.SimulationFrame() == 10) world_.Remove(7);
}

void Walker::SimulationPreUpdate(int64_t) {
    if (id_ == 2 && world_.loop.SimulationFrame() == 7) world_.Remove(3);
    world_.partition.AddObject(*this);
}

void Walker::SimulationUpdate(int64_t) {
    const int32_t enemy = team_ == 1 ? 2 : 1;
    ISpatialObject* nearest =
        world_.partition.GetNearestObjectInRadius(position_, 30000, [enemy](int32_t f) { return (f & enemy) != 0; });
    target_ = static_cast<Walker*>(nearest);

    const OverlapCircle around(position_, 3000);
    overlapCount_ = 0;
    for (ISpatialObject* o : world_.partition.ListOverlappedObjects(around, [](int32_t f) { return f != 0; })) {
        (void)o;
        ++overlapCount_;
    }

    if (id_ == 1 && world_.loop.SimulationFrame() == 5) world_.Make(8, 1, {1000, -1000}, {7000, 7000}, 0);
}

void Walker::SimulationPostUpdate(int64_t ms) {
    if (target_ != nullptr) {
        const Vector2Fixed d = target_->position_ - position_;
        velocity_.X = Math::WrapAdd(velocity_.X, d.X > 0 ? 500 : (d.X < 0 ? -500 : 0));
        velocity_.Y = Math::WrapAdd(velocity_.Y, d.Y > 0 ? 500 : (d.Y < 0 ? -500 : 0));
    }
    position_.X = Math::WrapAdd(position_.X, Math::WrapMul(velocity_.X, ms) / 1000);
    position_.Y = Math::WrapAdd(position_.Y, Math::WrapMul(velocity_.Y, ms) / 1000);
}

std::vector<uint64_t> RunScript(int frames) {
    World world;
    std::vector<uint64_t> hashes;
    for (int i = 0; i < frames; ++i) {
        world.loop.SimulateOneFrame();
        hashes.push_back(world.loop.frameHashValue());
    }
    return hashes;
}

const std::vector<uint64_t> kGolden = {
    0x3285B06CE47027C5ull,
    0x8611D7BE47C8CC77ull,
    0x7FF4AA1940B5A694ull,
    0x1F6E67598B5FD03Cull,
    0x2BCAB7DA48AEDD4Dull,
    0xEEB05633CA525B3Dull,
    0x6BCEE0275BEF9CFEull,
    0x8E5001F57AD078C0ull,
    0xEF4BE4E10BA71967ull,
    0x6337E8E488CBF6F9ull,
    0x543E20FA17B399D4ull,
    0x50707AE385BD331Aull,
    0x85862984655A4E13ull,
    0x933916E9E8DE9559ull,
    0xAC6AC969DE221A42ull,
    0xB1CA307C639F9A92ull,
    0xDD304E4DAD67B471ull,
    0x70C23617357F5358ull,
    0xFBCCCAAF9E33D232ull,
    0x6F3AF547AAE33FAEull,
};

TEST(SimulationDeterminism, ScriptedFramesMatchTheGoldenHashes) {
    const std::vector<uint64_t> hashes = RunScript(20);
    EXPECT_EQ(hashes, kGolden);
}

TEST(SimulationDeterminism, TwoRunsOfTheSameScriptAgree) { EXPECT_EQ(RunScript(20), RunScript(20)); }

}  // namespace
