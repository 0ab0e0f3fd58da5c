// The unit visualizer factory on the headless engine: copies of the templates placed at the
// unit's engine position and bound, the null answers (logged for ids the tables do not hold,
// quiet for an effect without a visual), and warm-up dummies.

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <string>
#include <vector>

#include "battle/view/unit_effect_visualizer.h"
#include "visuals/units/unit_visualizer_factory.h"
#include "platform/backends/headless/headless_engine.h"
#include "visuals/tests/support/loose_unit.h"

namespace Quarrystone::Drovn::Game {
namespace {

using Testing::LooseUnit;

// A visual that remembers what it was told.
class NotedVisualizer final : public Platform::Component, public NullUnitVisualizer, public IUnitEffectVisualizer {
public:
    // Init stores only the address, so a test can compare bound with the unit it passed in, and a
    // bound that is still null shows that Init was not called.
    void Init(Unit& unit) override { bound = &unit; }
    void RemoveEffect() override {}
    void UpdateEffect(Unit&, int64_t) override {}
    void TickEffect() override {}
    void SetEffectParameter(int64_t) override {}
    Unit* bound = nullptr;
};

// The prefab captures the name by value and so outlives the argument. Its placement and its turn
// of one radian differ from what the tests expect of a copy, so a factory that kept either would
// be noticed.
Platform::Prefab Noted(std::string name) {
    return [name](Platform::GameObject& root) {
        root.SetName(name);
        root.transform().SetLocalPosition({5, 5, 5});   // a template's own placement is not kept
        root.transform().SetLocalRotation(glm::angleAxis(1.0f, glm::vec3(0, 1, 0)));
        root.Add<NotedVisualizer>();
    };
}

class FactoryTest : public ::testing::Test {
protected:
    // The scene callback fills factory while Boot runs, so the template tables can be filled only
    // after Boot.
    FactoryTest() {
        eng.scenes().Register(0, "Battle", [this](Platform::Scene& scene) {
            factory = scene.CreateRoot("UnitVisualizerFactory").Add<UnitVisualizerFactory>();
        });
        eng.Boot(0);
        // The index is the unit id: 1 and 3 have templates, 0 and 2 are empty entries, and 4 is
        // the first id past the end.
        factory->unitVisualizers = {nullptr, Noted("Unit1"), nullptr, Noted("Unit3")};
        factory->unitEffectVisualizers[11] = Noted("Stun");
    }

    // Matching is by substring, so an id that begins another logged id is counted with it: "unit
    // id 1" is also found in "unit id 1000000". The ids used below do not collide this way.
    size_t Errors(std::string_view text) const {
        size_t n = 0;
        for (const auto& line : eng.logs().Lines())
            if (line.level == Platform::LogLevel::Error && line.text.find(text) != std::string::npos) ++n;
        return n;
    }

    Platform::HeadlessEngine eng;
    Platform::Ref<UnitVisualizerFactory> factory;
};

TEST_F(FactoryTest, AUnitsVisualIsACopyAtItsEnginePositionUnrotatedAndBound) {
    // Unit positions are in thousandths: x 1500 becomes 1.5, and the second coordinate, -2500,
    // becomes the engine's z of -2.5 with y left at 0.
    LooseUnit loose(1, {1500, -2500});
    IUnitVisualizer* visual = factory->CreateVisualizer(3, loose.unit, 1);
    ASSERT_NE(visual, nullptr);
    auto* noted = dynamic_cast<NotedVisualizer*>(visual);
    ASSERT_NE(noted, nullptr);
    EXPECT_EQ(noted->object().name(), "Unit3");
    EXPECT_EQ(noted->bound, &loose.unit);
    const glm::vec3 p = noted->transform().Position();
    EXPECT_FLOAT_EQ(p.x, 1.5f);
    EXPECT_FLOAT_EQ(p.y, 0.0f);
    EXPECT_FLOAT_EQ(p.z, -2.5f);
    const glm::quat r = noted->transform().Rotation();
    // An unrotated quaternion has w 1 and a zero vector part. The template's own turn of one
    // radian would give a w of about 0.88.
    EXPECT_FLOAT_EQ(r.w, 1.0f);
    EXPECT_FLOAT_EQ(glm::length(glm::vec3(r.x, r.y, r.z)), 0.0f);
}

TEST_F(FactoryTest, UnitIdsTheTableDoesNotHoldAreLoggedAndAnsweredWithNull) {
    struct Case {
        int32_t unitId;
    };
    // The cases are an id below the table, its two empty entries, the first id past its four
    // entries, and one far beyond.
    for (const Case c : {Case{-1}, Case{0}, Case{2}, Case{4}, Case{1000000}}) {
        LooseUnit loose;
        const std::string line = "no visualizer template for unit id " + std::to_string(c.unitId);
        EXPECT_EQ(factory->CreateVisualizer(c.unitId, loose.unit, 0), nullptr) << c.unitId;
        EXPECT_EQ(factory->CreateDummyVisualizer(c.unitId), nullptr) << c.unitId;
        // Each of the two calls logs once. The log is not cleared between cases, so the id in the
        // text keeps them apart.
        EXPECT_EQ(Errors(line), 2u) << line;
    }
}

TEST_F(FactoryTest, AnEffectsVisualNeedsTheUnitsVisualAndATemplate) {
    LooseUnit loose(0, {-400, 9000});
    // No unit visual yet: null, quietly.
    EXPECT_EQ(factory->CreateEffectVisualizer(11, loose.unit), nullptr);
    // The test stores the visual in the unit itself. The effect call above answered null while
    // this pointer was unset.
    loose.unit.unitVisualizer = factory->CreateVisualizer(1, loose.unit, 0);
    ASSERT_NE(loose.unit.unitVisualizer, nullptr);
    // An effect without a visual: null, quietly.
    EXPECT_EQ(factory->CreateEffectVisualizer(2, loose.unit), nullptr);
    // The whole log is counted here, not just the errors, so a warning for either quiet case would
    // fail too.
    EXPECT_EQ(eng.logs().Lines().size(), 0u);

    IUnitEffectVisualizer* effect = factory->CreateEffectVisualizer(11, loose.unit);
    ASSERT_NE(effect, nullptr);
    auto* noted = dynamic_cast<NotedVisualizer*>(effect);
    ASSERT_NE(noted, nullptr);
    EXPECT_EQ(noted->object().name(), "Stun");
    EXPECT_EQ(noted->bound, &loose.unit);
    EXPECT_FLOAT_EQ(noted->transform().Position().x, -0.4f);
    EXPECT_FLOAT_EQ(noted->transform().Position().z, 9.0f);

    // Effect ids beyond the table's 42: logged, null.
    for (int32_t id : {-1, 42, 99}) {
        EXPECT_EQ(factory->CreateEffectVisualizer(id, loose.unit), nullptr);
        EXPECT_EQ(Errors("no unit effect id " + std::to_string(id)), 1u) << id;
    }
}

TEST_F(FactoryTest, ADummyIsAnUnboundCopyAtTheOrigin) {
    Platform::GameObject* dummy = factory->CreateDummyVisualizer(1);
    ASSERT_NE(dummy, nullptr);
    EXPECT_EQ(dummy->name(), "Unit1");
    EXPECT_EQ(dummy->transform().Position(), glm::vec3(0.0f));
    ASSERT_NE(dummy->Find<NotedVisualizer>(), nullptr);
    // Unlike CreateVisualizer, the dummy path has no unit to pass to Init, so bound keeps its
    // initial null.
    EXPECT_EQ(dummy->Find<NotedVisualizer>()->bound, nullptr);
    // The relay coordinator reaches it through the seam.
    EXPECT_NE(dynamic_cast<IDummyUnitVisualizerFactory*>(factory.get()), nullptr);
}

TEST_F(FactoryTest, ATemplateWithoutAVisualizerLeavesNothingBehind) {
    // Entry 2 was empty in the fixture. Now it holds a template that builds an object with no
    // visualizer on it, which gives a different message from a missing template.
    factory->unitVisualizers[2] = [](Platform::GameObject& root) { root.SetName("Empty"); };
    LooseUnit loose;
    EXPECT_EQ(factory->CreateVisualizer(2, loose.unit, 0), nullptr);
    EXPECT_EQ(Errors("the template of unit id 2 makes no unit visualizer"), 1u);
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game
