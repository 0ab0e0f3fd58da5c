// The shortcut casts of the hot paths answer what dynamic_cast answers, and a unit's movement
// visualizer follows its visualizer.

#include "battle/units/fast_cast.h"

#include <gtest/gtest.h>

#include "battle/units/unit.h"
#include "battle/view/unit_visualizer.h"
#include "lockstep/avoidance/avoidance_agent_parameters.h"

namespace Quarrystone::Drovn::Game {
namespace {

// Compares FastCast with dynamic_cast over a small class family, then uses it to get from two of a
// unit's interfaces back to the unit. The last test swaps a unit's visualizer and asks for its
// movement visualizer after each change, so the answer must follow the current pointer.
struct FastCastBase {
    virtual ~FastCastBase() = default;
};
struct FastCastOther {
    virtual ~FastCastOther() = default;
    int padding = 0;
};
// A second base first, so that the Base part does not sit at the object's address.
struct Exact : FastCastOther, FastCastBase {};
// Casting one of these to Exact must succeed although its dynamic type is not Exact, so comparing
// exact types alone would not be enough.
struct FastCastDerived : Exact {};
struct Unrelated : FastCastBase {};

TEST(FastCast, AnswersWhatDynamicCastAnswers) {
    Exact exact;
    FastCastDerived derived;
    Unrelated unrelated;
    // The objects cover an exact match, a class derived from it, a failed cast and a null pointer,
    // for which dynamic_cast gives null.
    for (FastCastBase* object : {static_cast<FastCastBase*>(&exact), static_cast<FastCastBase*>(&derived), static_cast<FastCastBase*>(&unrelated),
                         static_cast<FastCastBase*>(nullptr)}) {
        EXPECT_EQ(FastCast<Exact>(object), dynamic_cast<Exact*>(object));
        EXPECT_EQ(FastCast<FastCastDerived>(object), dynamic_cast<FastCastDerived*>(object));
        EXPECT_EQ(FastCast<const Exact>(static_cast<const FastCastBase*>(object)), dynamic_cast<const Exact*>(object));
    }
    // These two name the expected address outright. The base part lies at an offset inside the
    // object, so a cast that kept the address unchanged would fail here.
    EXPECT_EQ(FastCast<Exact>(static_cast<FastCastBase*>(&exact)), &exact);
    EXPECT_EQ(FastCast<Exact>(static_cast<FastCastBase*>(&derived)), static_cast<Exact*>(&derived));
}

TEST(FastCast, FindsAUnitBehindItsSpatialObjectAndSimulant) {
    Lockstep::Avoidance::AvoidanceAgentParameters parameters;
    Unit unit(parameters, 1);
    Lockstep::SpatialSystem::ISpatialObject* object = &unit;
    Lockstep::Simulation::ILockstepSimulant* simulant = &unit;
    EXPECT_EQ(FastCast<Unit>(object), &unit);
    EXPECT_EQ(FastCast<Unit>(simulant), &unit);
}

class Visual : public NullUnitVisualizer {};

// Adds the movement interface as a second base, so a pointer to it differs from the visualizer
// pointer and has to be found by a cast.
class MovingVisual final : public Visual, public IUnitMovementVisualizer {
public:
    void AnimateIdle() override {}
    void AnimateRun() override {}
    void ApplyVisualizerKnockback(Lockstep::Math::Vector2Fixed, int32_t, int32_t) override {}
};

TEST(UnitMovementVisualizer, FollowsTheVisualizerItIsAskedFor) {
    Lockstep::Avoidance::AvoidanceAgentParameters parameters;
    Unit unit(parameters, 1);
    EXPECT_EQ(unit.MovementVisualizer(), nullptr);
    MovingVisual moving;
    unit.unitVisualizer = &moving;
    EXPECT_EQ(unit.MovementVisualizer(), static_cast<IUnitMovementVisualizer*>(&moving));
    Visual still;
    unit.unitVisualizer = &still;
    EXPECT_EQ(unit.MovementVisualizer(), nullptr);
    // Back to the first visualizer after a null answer: neither the earlier hit nor the miss may
    // stick.
    unit.unitVisualizer = &moving;
    EXPECT_EQ(unit.MovementVisualizer(), static_cast<IUnitMovementVisualizer*>(&moving));
    // Death drops the visualizer.
    unit.unitVisualizer = nullptr;
    // The visualizers are declared after the unit and destroyed before it, so the pointer is
    // cleared by then.
    EXPECT_EQ(unit.MovementVisualizer(), nullptr);
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game
