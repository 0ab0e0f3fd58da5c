// The point queries visit only occupied boxes; they must still find what a walk through
// every box of the search pattern finds, in the same order and with the same ties. The
// reference here steps through the pattern box by box through the public inspection API.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <ostream>
#include <random>
#include <vector>

#include "lockstep/avoidance/avoidance_agent.h"
#include "lockstep/avoidance/avoidance_agent_parameters.h"
#include "lockstep/simulation/lockstep_simulation.h"
#include "lockstep/spatial/spatial_partition.h"

using namespace Quarrystone;
using namespace Quarrystone::Lockstep::SpatialSystem;
using Quarrystone::Lockstep::Avoidance::AvoidanceAgent;
using Quarrystone::Lockstep::Avoidance::AvoidanceAgentParameters;
using Quarrystone::Lockstep::Math::Vector2Fixed;
using Quarrystone::Lockstep::Math::Vector2Int;
using Quarrystone::Lockstep::Simulation::LockstepSimulation;

namespace {

constexpr int32_t kRed = 1;
constexpr int32_t kBlue = 2;
constexpr int32_t kWalkPriority = 16;

AvoidanceAgentParameters& WalkSharedAgentParameters() {
    static AvoidanceAgentParameters parameters;
    return parameters;
}

class WalkBody : public ISpatialObject {
public:
    WalkBody(Vector2Fixed position, int64_t radius, int32_t flags)
        : position(position), radius(radius), flags(flags), agent(WalkSharedAgentParameters()) {}
    int64_t spRadius() const override { return radius; }
    Vector2Fixed spPosition() const override { return position; }
    AvoidanceAgent* spAvoidanceAgent() override { return &agent; }
    int32_t objectFlags() const override { return flags; }
    bool spFlagsFixed() const noexcept override { return fixedFlags; }

    Vector2Fixed position;
    int64_t radius;
    int32_t flags;
    // Like a blocker: the partition may read the word once, when the body is filed.
    bool fixedFlags = false;
    AvoidanceAgent agent;
};

// A body that names its members, as a unit does: the partition may read its words through them.
class DirectWalkBody : public ISpatialObject {
public:
    DirectWalkBody(Vector2Fixed position, int64_t radius, int32_t flags)
        : ISpatialObject(DirectWords{&this->position, &this->radius, &this->flags}),
          position(position),
          radius(radius),
          flags(flags),
          agent(WalkSharedAgentParameters()) {}
    int64_t spRadius() const final { return radius; }
    Vector2Fixed spPosition() const final { return position; }
    AvoidanceAgent* spAvoidanceAgent() final { return &agent; }
    int32_t objectFlags() const final { return flags; }

    Vector2Fixed position;
    int64_t radius;
    int32_t flags;
    AvoidanceAgent agent;
};

// A blocker's word: no team bit.
constexpr int32_t kScenery = 64;

using FlagTest = std::function<bool(int32_t)>;
using ObjectTest = std::function<bool(ISpatialObject&)>;
using Visit = std::function<void(ISpatialObject&, int64_t, bool)>;

// Big objects in filing order, then every entry of the pattern in turn: the stop test
// before each entry, empty boxes skipped only when asked, the box flag word before the
// box's objects.
void ReferenceWalk(const SpatialPartition& partition, Vector2Fixed point, const FlagTest& flags,
                   const ObjectTest& valid, bool skipEmptyBoxes, const std::function<bool(int64_t)>& stop,
                   const Visit& visit) {
    auto distance = [&](ISpatialObject& o) {
        return SpatialPartition::GetDnDStyleDistance(point - o.spPosition()) - o.spRadius();
    };
    // By index, sizes read anew: objects filed by a predicate are met in their turn.
    for (std::size_t i = 0; i < partition.bigUnits().size(); ++i) {
        ISpatialObject& o = *partition.bigUnits()[i];
        if (flags(o.objectFlags()) && valid(o)) visit(o, distance(o), true);
    }
    const SpatialPartitionParameters& p = partition.parameters();
    Vector2Int start = partition.CoordToBox(point);
    start.X = std::clamp(start.X, 0, p.boxesPerRow - 1);
    start.Y = std::clamp(start.Y, 0, p.boxesPerColumn - 1);
    for (const SearchBoxOffset& entry : partition.patternByInitialRow(start.X).offsetSequence) {
        if (stop(entry.closestDistance)) return;
        const Vector2Int box{start.X + entry.relativeCoordinates.X, start.Y + entry.relativeCoordinates.Y};
        if (!partition.BoxIndexValid(box)) continue;
        if (skipEmptyBoxes && partition.BoxContents(box).empty()) continue;
        if (!flags(partition.BoxFlags(box))) continue;
        for (std::size_t i = 0; i < partition.BoxContents(box).size(); ++i) {
            ISpatialObject& o = *partition.BoxContents(box)[i];
            if (flags(o.objectFlags()) && valid(o)) visit(o, distance(o), false);
        }
    }
}

ISpatialObject* ReferenceNearest(const SpatialPartition& partition, Vector2Fixed point, int64_t radius,
                                 const FlagTest& flags, const ObjectTest& valid, int64_t minimumDistance) {
    ISpatialObject* best = nullptr;
    int64_t bestDistance = radius;
    ReferenceWalk(
        partition, point, flags, valid, true, [&](int64_t c) { return c > bestDistance; },
        [&](ISpatialObject& o, int64_t d, bool) {
            if (minimumDistance < d && d < bestDistance) {
                best = &o;
                bestDistance = d;
            }
        });
    return best;
}

ISpatialObject* ReferenceNearestPriority(const SpatialPartition& partition, Vector2Fixed point, int64_t radius,
                                         const FlagTest& flags, const ObjectTest& valid, int64_t priorityRadius,
                                         const ObjectTest& isPriority, int64_t minimumDistance) {
    ISpatialObject* best = nullptr;
    int64_t bestDistance = radius;
    bool found = false;
    ReferenceWalk(
        partition, point, flags, valid, false,
        [&](int64_t c) { return found ? c > bestDistance : c > priorityRadius; },
        [&](ISpatialObject& o, int64_t d, bool inBigScan) {
            if (found) {
                if (isPriority(o) && minimumDistance < d && d < bestDistance) {
                    best = &o;
                    bestDistance = d;
                }
                return;
            }
            if (d <= minimumDistance) return;
            if (isPriority(o) && (!inBigScan || d <= priorityRadius)) {
                best = &o;
                bestDistance = d;
                found = d <= priorityRadius;
                return;
            }
            if (d < bestDistance) {
                best = &o;
                bestDistance = d;
            }
        });
    return best;
}

ISpatialObject* ReferencePriorityValue(const SpatialPartition& partition, Vector2Fixed point, int64_t radius,
                                       const FlagTest& flags, const ObjectTest& valid, int64_t priorityRadius,
                                       const std::function<int64_t(ISpatialObject&)>& value,
                                       int64_t minimumDistance) {
    ISpatialObject* best = nullptr;
    int64_t bestDistance = radius;
    int64_t bestValue = 0;
    ReferenceWalk(
        partition, point, flags, valid, false, [&](int64_t c) { return best != nullptr && c > priorityRadius; },
        [&](ISpatialObject& o, int64_t d, bool) {
            if (d <= minimumDistance) return;
            const bool closer = d < bestDistance;
            if (d > priorityRadius) {
                if (closer) {
                    best = &o;
                    bestDistance = d;
                    bestValue = 0;
                }
                return;
            }
            const int64_t v = value(o);
            if (v > bestValue || (v == bestValue && closer)) {
                best = &o;
                bestDistance = d;
                bestValue = v;
            }
        });
    return best;
}

ISpatialObject* ReferenceFarthest(const SpatialPartition& partition, Vector2Fixed point, int64_t radius,
                                  const FlagTest& flags, const ObjectTest& valid, int64_t priorityRadius,
                                  const ObjectTest& isPriority) {
    ISpatialObject* best = nullptr;
    int64_t bestDistance = 0;
    bool found = false;
    ReferenceWalk(
        partition, point, flags, valid, false, [&](int64_t c) { return c > radius; },
        [&](ISpatialObject& o, int64_t d, bool) {
            if (found) {
                if (isPriority(o) && bestDistance < d && d < radius) {
                    best = &o;
                    bestDistance = d;
                }
                return;
            }
            if (isPriority(o) && d <= priorityRadius) {
                best = &o;
                bestDistance = d;
                found = true;
                return;
            }
            if (bestDistance < d && d < radius) {
                best = &o;
                bestDistance = d;
            }
        });
    return best;
}

struct GridCase {
    const char* name;
    SpatialPartitionParameters parameters;
    int64_t halfWidth;   // bodies are scattered a little beyond the grid on every side
    int64_t halfHeight;
};

void PrintTo(const GridCase& grid, std::ostream* os) { *os << grid.name; }

class SpatialWalkOrderTest : public ::testing::TestWithParam<GridCase> {
protected:
    SpatialWalkOrderTest() {
        loop.SetSimulationFramesPerSecond(20);
        partition.InitializePartition(GetParam().parameters, loop);
    }

    // A crowd with clumps (many bodies sharing a box and a distance) and a few big and
    // huge objects; positions on a coarse lattice so that distance ties are common.
    void FileCrowd(std::mt19937& random, int count) {
        std::uniform_int_distribution<int64_t> x(-GetParam().halfWidth / 500, GetParam().halfWidth / 500);
        std::uniform_int_distribution<int64_t> y(-GetParam().halfHeight / 500, GetParam().halfHeight / 500);
        std::uniform_int_distribution<int> kind(0, 19);
        for (int i = 0; i < count; ++i) {
            const int k = kind(random);
            const int64_t radius = k == 0 ? 5000 : k == 1 ? 2000 : k < 6 ? 1000 : 300;
            int32_t flags = (k % 2 == 0) ? kRed : kBlue;
            if (k % 3 == 0) flags |= kWalkPriority;
            bodies.push_back(std::make_unique<WalkBody>(Vector2Fixed{x(random) * 500, y(random) * 500}, radius, flags));
            // Half the big bodies of 2000 keep their word fixed, some of them a word no
            // team test matches, as the battle's blockers do.
            if (k == 1 && i % 2 == 0) {
                bodies.back()->fixedFlags = true;
                if (i % 4 == 0) bodies.back()->flags = kScenery;
            }
            partition.AddObject(*bodies.back());
        }
    }

    LockstepSimulation loop;
    SpatialPartition partition;
    std::vector<std::unique_ptr<WalkBody>> bodies;
};

TEST_P(SpatialWalkOrderTest, EveryPointQueryAgreesWithTheBoxByBoxWalk) {
    std::mt19937 random(20240611);
    const FlagTest matchers[] = {[](int32_t f) { return (f & kBlue) != 0; },
                                 [](int32_t f) { return (f & (kRed | kBlue)) != 0; },
                                 [](int32_t f) { return (f & (kScenery | kRed)) != 0; },
                                 // True for an empty box's flag word 0 as well.
                                 [](int32_t f) { return (f & kRed) == 0; }};
    const ObjectTest valid = [](ISpatialObject& o) { return o.spRadius() != 2000; };
    const ObjectTest isPriority = [](ISpatialObject& o) { return (o.objectFlags() & kWalkPriority) != 0; };
    const auto value = [](ISpatialObject& o) -> int64_t { return o.spRadius() / 300 - 2; };
    const int64_t radii[] = {0, 1500, 6000, 25000, SpatialPartition::kNoRadiusLimit};
    const int64_t minimums[] = {SpatialPartition::kNoMinimumDistance, -200, 3000};

    std::uniform_int_distribution<int64_t> px(-GetParam().halfWidth, GetParam().halfWidth);
    std::uniform_int_distribution<int64_t> py(-GetParam().halfHeight, GetParam().halfHeight);
    int found = 0;
    for (int population : {0, 1, 12, 60, 400}) {
        partition.ClearObjects();
        bodies.clear();
        FileCrowd(random, population);
        for (int q = 0; q < 40; ++q) {
            const Vector2Fixed point{px(random), py(random)};
            for (const FlagTest& flags : matchers) {
                for (int64_t radius : radii) {
                    const int64_t priorityRadius = radius == SpatialPartition::kNoRadiusLimit ? 9000 : radius / 2;
                    for (int64_t minimum : minimums) {
                        ISpatialObject* nearest =
                            partition.GetNearestObjectInRadius(point, radius, flags, valid, minimum);
                        ASSERT_EQ(nearest, ReferenceNearest(partition, point, radius, flags, valid, minimum));
                        ASSERT_EQ(partition.GetNearestObjectInRadiusPriority(point, radius, flags, valid,
                                                                             priorityRadius, isPriority, minimum),
                                  ReferenceNearestPriority(partition, point, radius, flags, valid, priorityRadius,
                                                           isPriority, minimum));
                        ASSERT_EQ(partition.GetPriorityValueObjectInRadius(point, radius, flags, valid,
                                                                           priorityRadius, value, minimum),
                                  ReferencePriorityValue(partition, point, radius, flags, valid, priorityRadius,
                                                         value, minimum));
                        if (nearest != nullptr) ++found;
                    }
                    ASSERT_EQ(partition.GetFarthestObjectInRadiusPriority(point, radius, flags, valid,
                                                                          priorityRadius, isPriority),
                              ReferenceFarthest(partition, point, radius, flags, valid, priorityRadius, isPriority));
                }
            }
        }
    }
    EXPECT_GT(found, 1000);  // the comparison is not only between empty answers
}

// The grouping by flag word keeps its groups from crowd to crowd: one with more distinct words
// than the grid starts with, then one with fewer, then more again, each answers as the plain walk.
TEST_P(SpatialWalkOrderTest, CrowdsWithMoreThenFewerDistinctWordsAnswerAsTheBoxByBoxWalk) {
    std::mt19937 random(20261231);
    std::uniform_int_distribution<int64_t> x(-GetParam().halfWidth, GetParam().halfWidth);
    std::uniform_int_distribution<int64_t> y(-GetParam().halfHeight, GetParam().halfHeight);
    const ObjectTest valid = [](ISpatialObject&) { return true; };
    int found = 0;
    for (int words : {20, 3, 13, 1, 22}) {
        partition.ClearObjects();
        bodies.clear();
        for (int i = 0; i < 3 * words; ++i) {
            // Word i % words: a bit of its own plus kRed or kBlue, so no two words are alike.
            const int32_t flags = (1 << (8 + i % words)) | (i % 2 == 0 ? kRed : kBlue);
            bodies.push_back(std::make_unique<WalkBody>(Vector2Fixed{x(random), y(random)}, 300, flags));
            partition.AddObject(*bodies.back());
        }
        for (int q = 0; q < 20; ++q) {
            const Vector2Fixed point{x(random), y(random)};
            for (int bit = 0; bit < 31 - 8; ++bit) {
                const int32_t mask = 1 << (8 + bit);
                const FlagTest flags = [mask](int32_t f) { return (f & mask) != 0; };
                ISpatialObject* nearest = partition.GetNearestObjectInRadius(
                    point, SpatialPartition::kNoRadiusLimit, flags, valid, SpatialPartition::kNoMinimumDistance);
                ASSERT_EQ(nearest, ReferenceNearest(partition, point, SpatialPartition::kNoRadiusLimit, flags, valid,
                                                    SpatialPartition::kNoMinimumDistance))
                    << words << " words, bit " << bit;
                if (nearest != nullptr) ++found;
            }
        }
    }
    EXPECT_GT(found, 300);
}

// Neighbours of every body: big objects with the word they have now, then the nine boxes.
// The crowd's fixed words are kBlue and kScenery: some flag pairs let one of them qualify,
// others none (only the live words can), and one lets kBlue pass the target test but not the
// required one.
TEST_P(SpatialWalkOrderTest, NeighboursAgreeWithTheLiveFlagWords) {
    struct FlagPair {
        int32_t target;
        int32_t required;
    };
    const FlagPair pairs[] = {{kRed | kScenery, kRed | kBlue | kScenery},
                              {kRed, kRed | kBlue},
                              {kBlue, kRed},
                              {kBlue | kScenery, kBlue | kScenery | kWalkPriority},
                              {kWalkPriority, kRed | kBlue}};
    std::mt19937 random(7);
    FileCrowd(random, 120);
    using List = std::vector<std::pair<int64_t, AvoidanceAgent*>>;
    std::size_t gathered = 0;
    for (const FlagPair pair : pairs) {
        SCOPED_TRACE(testing::Message() << "target " << pair.target << " required " << pair.required);
        for (const auto& body : bodies) {
            List got;
            partition.AccquireNeighbors(*body, got, 4000, pair.target, false, pair.required);
            List expected;
            auto take = [&](ISpatialObject& other) {
                if (&other == body.get()) return;
                const int32_t f = other.objectFlags();
                if ((f & pair.required) == 0 || (f & pair.target) == 0) return;
                const int64_t g = SpatialPartition::GetSquareDistanceBetweenObjects(*body, other);
                if (g <= 4000) expected.emplace_back(g, other.spAvoidanceAgent());
            };
            for (ISpatialObject* big : partition.bigUnits()) take(*big);
            const Vector2Int c = partition.CoordToBox(body->spPosition());
            const Vector2Int around[9] = {{0, 0}, {-1, 0}, {1, 0}, {0, 1}, {-1, 1}, {1, 1}, {0, -1}, {-1, -1}, {1, -1}};
            for (const Vector2Int d : around) {
                const Vector2Int box{c.X + d.X, c.Y + d.Y};
                if (!partition.BoxIndexValid(box) || (partition.BoxFlags(box) & pair.target) == 0) continue;
                for (ISpatialObject* other : partition.BoxContents(box)) take(*other);
            }
            ASSERT_EQ(got, expected);
            gathered += got.size();
        }
    }
    EXPECT_GT(gathered, 100u);
}

// While the big objects are walked, the object test files more of them: a big body with a
// fixed word that the flag test matches (when none of the frame's fixed words did), and one
// with a live word; both are met after the body being tested, as the walk by index meets them.
TEST_P(SpatialWalkOrderTest, BigObjectsFiledDuringTheBigObjectWalkAreMetInTheirTurn) {
    WalkBody scenery({0, 0}, 5000, kScenery);
    scenery.fixedFlags = true;
    WalkBody first({9000, 0}, 5000, kBlue);
    WalkBody second({-9000, 0}, 5000, kBlue);
    WalkBody lateFixed({0, 9000}, 5000, kBlue);
    lateFixed.fixedFlags = true;
    WalkBody lateLive({0, -9000}, 5000, kBlue);
    WalkBody small({0, 2000}, 300, kBlue);
    auto fileStart = [&] {
        partition.ClearObjects();
        for (WalkBody* b : {&scenery, &first, &second, &small}) partition.AddObject(*b);
    };
    auto blue = [](int32_t f) { return (f & kBlue) != 0; };
    auto runWith = [&](auto walk) {
        std::vector<ISpatialObject*> met;
        bool filed = false;
        fileStart();
        walk([&](ISpatialObject& o) {
            met.push_back(&o);
            if (!filed) {
                filed = true;
                partition.AddObject(lateFixed);
                partition.AddObject(lateLive);
            }
            return false;
        });
        return met;
    };
    // The same test as two masks, tested inline by the walk rather than called.
    struct MaskedBlue {
        bool operator()(int32_t f) const noexcept { return (f & kBlue) != 0; }
        Quarrystone::Lockstep::SpatialSystem::SpatialFlagMasks SpatialFlagMasks() const noexcept {
            return {kBlue, kBlue};
        }
    };
    const auto met = runWith([&](auto valid) {
        EXPECT_EQ(partition.GetNearestObjectInRadius({0, 0}, SpatialPartition::kNoRadiusLimit, blue, valid), nullptr);
    });
    const auto metMasked = runWith([&](auto valid) {
        EXPECT_EQ(partition.GetNearestObjectInRadius({0, 0}, SpatialPartition::kNoRadiusLimit, MaskedBlue{}, valid),
                  nullptr);
    });
    const auto expected = runWith([&](auto valid) {
        ReferenceWalk(partition, {0, 0}, blue, valid, true, [](int64_t) { return false; },
                      [](ISpatialObject&, int64_t, bool) {});
    });
    EXPECT_EQ(met, expected);
    EXPECT_EQ(metMasked, expected);
    EXPECT_EQ(met, (std::vector<ISpatialObject*>{&first, &second, &lateFixed, &lateLive, &small}));
}

// Big bodies that name their members and bodies that answer through their accessors, filed
// together; then, as units do after the frame's gatherings, the big ones move and some change
// their flag words before the searches. Every search finds what the walk over the bodies as they
// stand now finds, through the inline two-mask test and through a called one alike.
TEST_P(SpatialWalkOrderTest, SearchesReadEveryBigObjectsWordsAsTheyStandAtTheSearch) {
    struct TeamTest {
        int32_t team;
        bool operator()(int32_t f) const noexcept { return (f & team) != 0 && (f & (team | kWalkPriority)) != 0; }
        Quarrystone::Lockstep::SpatialSystem::SpatialFlagMasks SpatialFlagMasks() const noexcept {
            return {team, team | kWalkPriority};
        }
    };
    // Mixed, and all naming their members (the scan that reads the records alone).
    for (const bool mixed : {true, false}) {
        SCOPED_TRACE(mixed ? "mixed" : "all named");
        partition.ClearObjects();
        std::mt19937 random(20261229);
        std::uniform_int_distribution<int64_t> px(-GetParam().halfWidth, GetParam().halfWidth);
        std::uniform_int_distribution<int64_t> py(-GetParam().halfHeight, GetParam().halfHeight);
        std::uniform_int_distribution<int> kind(0, 9);
        std::vector<std::unique_ptr<DirectWalkBody>> direct;
        std::vector<std::unique_ptr<WalkBody>> plain;
        for (int i = 0; i < 160; ++i) {
            const int k = kind(random);
            const int64_t radius = k < 5 ? 1000 + 500 * k : 300;
            const int32_t flags = i % 2 == 0 ? kRed : kBlue;
            const Vector2Fixed at{px(random) / 500 * 500, py(random) / 500 * 500};
            if (!mixed || i % 3 != 0) {
                direct.push_back(std::make_unique<DirectWalkBody>(at, radius, flags));
                partition.AddObject(*direct.back());
            } else {
                plain.push_back(std::make_unique<WalkBody>(at, radius, flags));
                partition.AddObject(*plain.back());
            }
        }
        ASSERT_GT(partition.bigUnits().size(), 40u);
        ASSERT_EQ(plain.empty(), !mixed);
        // A search before anything moves reads the bodies' words once; what moves afterwards must
        // still be read as it stands.
        partition.GetNearestObjectInRadius({0, 0}, SpatialPartition::kNoRadiusLimit, TeamTest{kRed});
        for (auto& body : direct) {
            if (body->radius <= 1000) continue;
            body->position = Vector2Fixed{px(random) / 500 * 500, py(random) / 500 * 500};
            if (kind(random) < 3) body->flags ^= kRed | kBlue;
        }
        for (auto& body : plain) {
            if (body->radius <= 1000) continue;
            body->position = Vector2Fixed{px(random) / 500 * 500, py(random) / 500 * 500};
            if (kind(random) < 3) body->flags ^= kRed | kBlue;
        }
        const ObjectTest valid = [](ISpatialObject& o) { return o.spRadius() != 2000; };
        int found = 0;
        for (int q = 0; q < 200; ++q) {
            const Vector2Fixed point{px(random), py(random)};
            for (const int32_t team : {kRed, kBlue}) {
                const TeamTest masked{team};
                const FlagTest called = [team](int32_t f) { return (f & team) != 0; };
                for (const int64_t radius : {int64_t{3000}, int64_t{20000}, SpatialPartition::kNoRadiusLimit}) {
                    ISpatialObject* expected = ReferenceNearest(partition, point, radius, called, valid,
                                                                SpatialPartition::kNoMinimumDistance);
                    ASSERT_EQ(partition.GetNearestObjectInRadius(point, radius, masked, valid), expected);
                    ASSERT_EQ(partition.GetNearestObjectInRadius(point, radius, called, valid), expected);
                    ASSERT_EQ(partition.GetNearestObjectInRadius(point, radius, masked, -500),
                              ReferenceNearest(partition, point, radius, called, SpatialPartition::allObjectsAreValid,
                                               -500));
                    found += expected != nullptr;
                }
            }
        }
        EXPECT_GT(found, 600);
    }
}

// Blockers' fixed words tested by two masks that differ: a word that shares a bit with only one of
// them qualifies no blocker, and one that shares a bit with both qualifies every blocker filed
// with it, as the called test of the same two masks finds.
TEST_P(SpatialWalkOrderTest, TheMasksTestTheFixedWordsAsTheCalledTestDoes) {
    struct Masked {
        int32_t first;
        int32_t second;
        bool operator()(int32_t f) const noexcept { return (f & first) != 0 && (f & second) != 0; }
        Quarrystone::Lockstep::SpatialSystem::SpatialFlagMasks SpatialFlagMasks() const noexcept {
            return {first, second};
        }
    };
    std::vector<std::unique_ptr<WalkBody>> fixed;
    const int32_t words[] = {kScenery, kBlue | kScenery, kRed | kWalkPriority, kBlue};
    for (int i = 0; i < 8; ++i) {
        fixed.push_back(std::make_unique<WalkBody>(Vector2Fixed{i * 1500 - 6000, (i % 3) * 2000}, 2000, words[i % 4]));
        fixed.back()->fixedFlags = true;
        partition.AddObject(*fixed.back());
    }
    std::vector<std::unique_ptr<DirectWalkBody>> live;
    for (int i = 0; i < 6; ++i) {
        live.push_back(std::make_unique<DirectWalkBody>(Vector2Fixed{i * 2500 - 7000, 5000}, i % 2 == 0 ? 1500 : 300,
                                                        i % 3 == 0 ? kRed : kBlue | kWalkPriority));
        partition.AddObject(*live.back());
    }
    const Masked tests[] = {{kBlue, kScenery}, {kScenery, kBlue},         {kRed, kScenery},
                            {kScenery, kScenery}, {kBlue | kRed, kWalkPriority}, {kRed, kWalkPriority},
                            {kWalkPriority, kBlue}};
    int found = 0;
    for (const Masked& test : tests) {
        const FlagTest called = [test](int32_t f) { return (f & test.first) != 0 && (f & test.second) != 0; };
        for (const Vector2Fixed point : {Vector2Fixed{0, 0}, Vector2Fixed{-6000, 2000}, Vector2Fixed{5000, 5000}})
            for (const int64_t radius : {int64_t{500}, int64_t{4000}, SpatialPartition::kNoRadiusLimit}) {
                ISpatialObject* expected = ReferenceNearest(partition, point, radius, called,
                                                            SpatialPartition::allObjectsAreValid,
                                                            SpatialPartition::kNoMinimumDistance);
                ASSERT_EQ(partition.GetNearestObjectInRadius(point, radius, test), expected)
                    << "masks " << test.first << ", " << test.second;
                found += expected != nullptr;
            }
    }
    EXPECT_GT(found, 30);
}

TEST_P(SpatialWalkOrderTest, ObjectsFiledByAPredicateDuringTheWalkAreSeenWhereTheWalkReachesThem) {
    // Two bodies near the start and one far away; the object test, on meeting the first
    // near body, files a body nearer than the far one in a box the walk has not reached.
    WalkBody nearA({0, 0}, 300, kBlue);
    WalkBody nearB({0, 900}, 300, kBlue);
    WalkBody far({0, 30000}, 300, kBlue);
    WalkBody late({0, 20000}, 300, kBlue);
    WalkBody lateBeside({0, 600}, 300, kBlue);  // in the box being read: met in its turn
    for (WalkBody* b : {&nearA, &nearB, &far}) partition.AddObject(*b);

    std::vector<ISpatialObject*> met;
    bool filed = false;
    auto valid = [&](ISpatialObject& o) {
        met.push_back(&o);
        if (!filed) {
            filed = true;
            partition.AddObject(late);
            partition.AddObject(lateBeside);
        }
        return false;  // keep walking to the end
    };
    auto blue = [](int32_t f) { return (f & kBlue) != 0; };
    EXPECT_EQ(partition.GetNearestObjectInRadius({0, 0}, SpatialPartition::kNoRadiusLimit, blue, valid), nullptr);

    filed = false;
    partition.ClearObjects();
    for (WalkBody* b : {&nearA, &nearB, &far}) partition.AddObject(*b);
    std::vector<ISpatialObject*> metByReference;
    ReferenceWalk(
        partition, {0, 0}, blue,
        [&](ISpatialObject& o) {
            metByReference.push_back(&o);
            if (!filed) {
                filed = true;
                partition.AddObject(late);
                partition.AddObject(lateBeside);
            }
            return false;
        },
        true, [](int64_t) { return false; }, [](ISpatialObject&, int64_t, bool) {});
    EXPECT_EQ(met, metByReference);
    EXPECT_NE(std::find(met.begin(), met.end(), &late), met.end());
}

TEST_P(SpatialWalkOrderTest, ClearingDuringTheWalkEndsItsCandidates) {
    WalkBody a({0, 0}, 300, kBlue);
    WalkBody b({0, 9000}, 300, kBlue);
    partition.AddObject(a);
    partition.AddObject(b);
    std::vector<ISpatialObject*> met;
    auto valid = [&](ISpatialObject& o) {
        met.push_back(&o);
        partition.ClearObjects();
        return false;
    };
    partition.GetNearestObjectInRadius({0, 0}, SpatialPartition::kNoRadiusLimit,
                                       [](int32_t f) { return (f & kBlue) != 0; }, valid);
    EXPECT_EQ(met, (std::vector<ISpatialObject*>{&a}));
    // Clearing touched only the boxes in use, and left every box empty.
    for (int32_t x = 0; x < partition.parameters().boxesPerRow; ++x)
        for (int32_t y = 0; y < partition.parameters().boxesPerColumn; ++y) {
            ASSERT_TRUE(partition.BoxContents({x, y}).empty());
            ASSERT_EQ(partition.BoxFlags({x, y}), 0);
        }
}

// The nearest search passes over a big object it can prove no nearer than its best so far without
// measuring it. Table: a best at distance -5000 (a body of radius 5000 on the point), then a
// second body at every offset of a range, with the radius that puts it one nearer, level or one
// farther; and offsets and radii at and beyond where the proof holds (2^40, 2^50), negative ones,
// and points off the body's axis. Only the body one nearer may win; level goes to the first.
TEST(SpatialWalkOrderFarBound, ABigObjectNearerByOneIsNeverPassedOver) {
    LockstepSimulation loop;
    loop.SetSimulationFramesPerSecond(20);
    SpatialPartition partition;
    partition.InitializePartition({2000, 10, 80, 10000, 80000, 1000, 4000, true}, loop);
    struct TeamTest {
        bool operator()(int32_t f) const noexcept { return (f & kBlue) != 0; }
        Quarrystone::Lockstep::SpatialSystem::SpatialFlagMasks SpatialFlagMasks() const noexcept {
            return {kBlue, kBlue};
        }
    };
    // Enough live big objects of the other team for the search to bound its scan.
    std::vector<std::unique_ptr<DirectWalkBody>> others;
    for (int i = 0; i < 40; ++i) others.push_back(std::make_unique<DirectWalkBody>(Vector2Fixed{i * 3000, 50000}, 1500, kRed));
    struct Case {
        Vector2Fixed point;
        Vector2Fixed offset;  // of the second body from the point
        int64_t extraRadius;  // added to the radius that puts it level
        int64_t radius = 0;   // else this radius
    };
    std::vector<Case> cases;
    for (int64_t hi = 0; hi <= 3000; hi += 1)
        for (const int64_t lo : {int64_t{0}, hi / 3, hi})
            for (const int64_t extra : {int64_t{-1}, int64_t{0}, int64_t{1}}) cases.push_back({{0, 0}, {hi, lo}, extra});
    const int64_t wide[] = {(int64_t{1} << 40) - 1, int64_t{1} << 40, (int64_t{1} << 40) + 1, int64_t{1} << 45,
                            (int64_t{1} << 50) - 2000, int64_t{1} << 52};
    for (const int64_t hi : wide)
        for (const int64_t extra : {int64_t{-1}, int64_t{0}, int64_t{1}, -(int64_t{1} << 51), int64_t{1} << 50}) {
            cases.push_back({{0, 0}, {hi, 0}, extra});
            cases.push_back({{0, 0}, {-hi, hi / 7}, extra});
        }
    // Far enough for the octagonal length to wrap to a nearer distance than the best's.
    const Vector2Fixed wrapping[] = {{1087609157802800188, 362536385934266729},
                                     {84901674587128350, 28300558195709450},
                                     {267855067301902816, 267855067301902816},
                                     {4573061871194423279, 4573061871194423279}};
    for (const Vector2Fixed offset : wrapping) cases.push_back({{0, 0}, offset, 0, 1001});
    // A component whose absolute value wraps to itself (the most negative one).
    for (const int64_t y : {int64_t{0}, int64_t{4000}, int64_t{1} << 39})
        for (const int64_t radius : {int64_t{1001}, int64_t{6000}, int64_t{1} << 45}) {
            cases.push_back({{0, 0}, {std::numeric_limits<int64_t>::min(), y}, 0, radius});
            cases.push_back({{0, 0}, {y, std::numeric_limits<int64_t>::min()}, 0, radius});
        }
    for (int64_t k = -40; k <= 40; ++k)
        for (const int64_t extra : {int64_t{-1}, int64_t{0}, int64_t{1}})
            cases.push_back({{700 * k, -13 * k}, {-k * 977, k * 331}, extra});
    int nearerWon = 0;
    for (const Case& c : cases) {
        partition.ClearObjects();
        for (auto& other : others) partition.AddObject(*other);
        DirectWalkBody first(c.point, 5000, kBlue);
        const int64_t level = SpatialPartition::GetDnDStyleDistance(c.offset) + 5000;
        const int64_t radius = c.radius != 0 ? c.radius : Quarrystone::Lockstep::Math::WrapAdd(level, c.extraRadius);
        DirectWalkBody second(c.point + c.offset, radius, kBlue);
        if (radius <= 1000) continue;  // not a big object
        partition.AddObject(first);
        partition.AddObject(second);
        const int64_t firstDistance = -5000;
        const int64_t secondDistance = Quarrystone::Lockstep::Math::WrapSub(
            SpatialPartition::GetDnDStyleDistance(c.point - second.position), radius);
        ISpatialObject* expected = secondDistance < firstDistance ? static_cast<ISpatialObject*>(&second) : &first;
        SCOPED_TRACE(testing::Message() << "offset " << c.offset.X << ", " << c.offset.Y << " radius " << radius
                                        << " point " << c.point.X << ", " << c.point.Y);
        ASSERT_EQ(partition.GetNearestObjectInRadius(c.point, SpatialPartition::kNoRadiusLimit, TeamTest{}), expected);
        ASSERT_EQ(partition.GetNearestObjectInRadius(c.point, SpatialPartition::kNoRadiusLimit, TeamTest{}),
                  ReferenceNearest(partition, c.point, SpatialPartition::kNoRadiusLimit,
                                   [](int32_t f) { return (f & kBlue) != 0; }, SpatialPartition::allObjectsAreValid,
                                   SpatialPartition::kNoMinimumDistance));
        nearerWon += expected == &second;
    }
    EXPECT_GT(nearerWon, 3000);
}

// A grid of more offsets than the table of closest distances by signed offset holds reads the
// table by absolute offsets instead: the same answers (a tall grid, its crowd and queries near
// the middle so that the box-by-box walks stay short).
TEST(SpatialWalkOrderLargeGrid, QueriesAgreeWithTheBoxByBoxWalkWithoutTheSignedTable) {
    LockstepSimulation loop;
    loop.SetSimulationFramesPerSecond(20);
    SpatialPartition partition;
    partition.InitializePartition({1000, 9, 2048, 4500, 1024000, 1000, 4000, true}, loop);
    std::mt19937 random(20261229);
    std::uniform_int_distribution<int64_t> x(-10, 10);
    std::uniform_int_distribution<int64_t> y(-40, 40);
    std::uniform_int_distribution<int> kind(0, 19);
    std::vector<std::unique_ptr<WalkBody>> bodies;
    for (int i = 0; i < 300; ++i) {
        const int k = kind(random);
        const int64_t radius = k == 0 ? 5000 : k < 4 ? 1000 : 300;
        bodies.push_back(std::make_unique<WalkBody>(Vector2Fixed{x(random) * 500, y(random) * 500}, radius,
                                                    k % 2 == 0 ? kRed : kBlue | kWalkPriority));
        partition.AddObject(*bodies.back());
    }
    const FlagTest matchers[] = {[](int32_t f) { return (f & kBlue) != 0; },
                                 [](int32_t f) { return (f & (kRed | kBlue)) != 0; }};
    const ObjectTest valid = [](ISpatialObject& o) { return o.spRadius() != 1000; };
    const ObjectTest isPriority = [](ISpatialObject& o) { return (o.objectFlags() & kWalkPriority) != 0; };
    int found = 0;
    for (int q = 0; q < 100; ++q) {
        const Vector2Fixed point{x(random) * 450, y(random) * 450};
        for (const FlagTest& flags : matchers)
            for (const int64_t radius : {int64_t{0}, int64_t{1500}, int64_t{6000}, int64_t{25000}})
                for (const int64_t minimum : {SpatialPartition::kNoMinimumDistance, int64_t{3000}}) {
                    ISpatialObject* nearest = partition.GetNearestObjectInRadius(point, radius, flags, valid, minimum);
                    ASSERT_EQ(nearest, ReferenceNearest(partition, point, radius, flags, valid, minimum));
                    ASSERT_EQ(partition.GetNearestObjectInRadiusPriority(point, radius, flags, valid, radius / 2,
                                                                         isPriority, minimum),
                              ReferenceNearestPriority(partition, point, radius, flags, valid, radius / 2, isPriority,
                                                       minimum));
                    found += nearest != nullptr;
                }
    }
    EXPECT_GT(found, 200);
}

INSTANTIATE_TEST_SUITE_P(
    Grids, SpatialWalkOrderTest,
    ::testing::Values(GridCase{"Battle", {2000, 10, 80, 10000, 80000, 1000, 4000, true}, 12000, 82000},
                      // Too many offsets for the occupied-box marks: walked box by box.
                      GridCase{"Wide", {1000, 60, 40, 30000, 20000, 1000, 4000, true}, 32000, 22000},
                      GridCase{"OneBox", {5000, 1, 1, 2500, 2500, 1000, 4000, true}, 4000, 4000}),
    [](const ::testing::TestParamInfo<GridCase>& info) { return info.param.name; });

}  // namespace
