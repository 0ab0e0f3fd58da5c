// FlagTest: a query's flag test as any callable, or as two masks tested inline when the
// callable offers them; both forms answer as the callable does.
#include "lockstep/spatial/flag_test.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "lockstep/avoidance/avoidance_agent.h"
#include "lockstep/avoidance/avoidance_agent_parameters.h"
#include "lockstep/unit/game_unit.h"

using Quarrystone::Lockstep::Simulation::FunctionRef;
using Quarrystone::Lockstep::SpatialSystem::FlagTest;

namespace {

// Shares a bit with each mask, read through a pointer as the battle's predicates do.
class TwoMaskTest {
public:
    explicit TwoMaskTest(const int32_t& word) : word_(&word) {}
    bool operator()(int32_t flags) const { return (flags & *word_ & 3) != 0 && (flags & *word_ & ~3) != 0; }
    Quarrystone::Lockstep::SpatialSystem::SpatialFlagMasks SpatialFlagMasks() const noexcept {
        return {*word_ & 3, *word_ & ~3};
    }

private:
    const int32_t* word_;
};

bool EvenFlags(int32_t flags) { return flags % 2 == 0; }

}  // namespace

TEST(SpatialFlagTest, EveryFormAnswersAsItsCallable) {
    for (const int32_t word : {0, 1, 2, 3, 4, 5, 0x26, 0x3D, -1}) {
        const TwoMaskTest masked(word);
        const FlagTest inlineForm(masked);
        int calls = 0;
        auto counting = [&](int32_t flags) {
            ++calls;
            return masked(flags);
        };
        const FlagTest called(counting);
        const FlagTest viaRef{FunctionRef<bool(int32_t)>(counting)};
        for (int32_t flags = -4; flags < 130; ++flags) {
            ASSERT_EQ(inlineForm(flags), masked(flags)) << word << " " << flags;
            ASSERT_EQ(called(flags), masked(flags));
            ASSERT_EQ(viaRef(flags), masked(flags));
        }
        // Callables without masks are called for every test.
        EXPECT_EQ(calls, 2 * 134);
    }
    const FlagTest function(EvenFlags);
    EXPECT_TRUE(function(4));
    EXPECT_FALSE(function(5));
}

// A unit's footprint and flag word are read directly, and follow every change of them.
TEST(SpatialFlagTest, AUnitsFootprintAndFlagWordAreReadAsTheyStand) {
    Quarrystone::Lockstep::Avoidance::AvoidanceAgentParameters parameters;
    Quarrystone::Lockstep::Unit::GameUnit unit(parameters);
    const Quarrystone::Lockstep::SpatialSystem::ISpatialObject& object = unit;
    const int32_t flags[] = {0, 5, 0x7FFFFFFF, -8};
    for (int i = 0; i < 4; ++i) {
        unit.gameUnitObjectFlags = flags[i];
        unit.Position = {i * 1000 - 1500, -i * 700};
        unit.RadiusFixed = 300 + i;
        EXPECT_EQ(object.spFlags(), flags[i]);
        EXPECT_EQ(object.spFlags(), object.objectFlags());
        EXPECT_EQ(object.spPositionDirect(), object.spPosition());
        EXPECT_EQ(object.spPositionDirect(), unit.Position);
        EXPECT_EQ(object.spRadiusDirect(), object.spRadius());
        EXPECT_EQ(object.spRadiusDirect(), 300 + i);
    }
}
