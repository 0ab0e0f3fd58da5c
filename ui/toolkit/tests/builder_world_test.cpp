// The builder's world-space nodes: a visual's tree with its poses, meshes, materials, particle
// systems, trails and lines, a step after the children, the bindings into a visual's arrays and part structs, and the faults named.

#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/backends/headless/headless_engine.h"
#include "ui/toolkit/builder.h"

namespace Quarrystone::Drovn::Game::Toolkit {
namespace {

using namespace Platform;

// A part struct held by value inside a component. Binding into it takes two member pointers, first
// to the struct and then to its field. A GameObject field receives the node itself, a
// ParticleSystem field the component on the node.
struct Parts {
    Ref<GameObject> turret;
    Ref<ParticleSystem> smoke;
};
// The component the bindings write to. Its fields take the three forms a binding can have: an
// array slot chosen by index, a field of a nested struct, and a vector that grows.
class Visual final : public Component {
public:
    // Two slots, so 0 and 1 are valid. FaultsNameTheNode binds slot 2 to get the error.
    std::array<Ref<MeshRenderer>, 2> flags;
    Parts parts;
    // Bound without an index: each Bind adds one entry, so the size tells how many nodes were
    // bound.
    std::vector<Ref<ParticleSystem>> effects;
};

class BuilderWorld : public ::testing::Test {
protected:
    // Must stay declared before engine, whose initializer calls host.engine(); members are
    // initialized in declaration order.
    HeadlessEngine host;
    Engine& engine = host.engine();
    void SetUp() override { host.Boot(0); }
};

TEST_F(BuilderWorld, AVisualIsBuiltAsDescribedAndEachCopyHasItsOwnMaterials) {
    // Made outside the prefab, so both builds use this one mesh, while the materials are made
    // inside it and differ from build to build.
    const MeshPtr pole = BoxMesh("pole", {0.2f, 3.0f, 0.2f}, 0.6f, 0.75f);
    // Runs once for each Instantiate, with the new root to build on.
    const auto prefab = [&](GameObject& root) {
        // A material shared by the nodes of one build, made anew for each.
        const MaterialPtr cloth = MakeMaterial(Unlit("cloth", {1, 0, 0, 1}, 2100));
        // The order of the children fixes their indices: Pole 0, FlagA 1, FlagB 2, Turret 3, Track
        // 4. The checks below fetch Child(0) and Child(4), so a node put in between shifts them.
        BuildOn(root, Node("Point").With<Visual>().Children(
                          Node("Pole").Place({{1, 0, 2}, Turn(90, {0, 1, 0}), {2, 2, 2}}).Mesh(pole, Unlit("pole", {0, 0, 1, 1})),
                          Node("FlagA").Position({0, 2, 0}).Mesh(pole, cloth).Bind(&Visual::flags, 0),
                          Node("FlagB").Scale({3, 1, 1}).Mesh(pole, cloth).CastShadows(true).Bind(&Visual::flags, 1),
                          Node("Turret").Bind(&Visual::parts, &Parts::turret).Children(
                              Node("Smoke").Particles(ParticleLook{}.Burst(10).Looping(false)).Bind(&Visual::parts, &Parts::smoke)
                                  .Bind(&Visual::effects)),
                          Node("Track").Trail({.time = 3, .startWidth = 0.2f, .endWidth = 0.2f, .material = Unlit("track", {0, 1, 0, 1}, 1600)})));
    };
    // Two builds of the same prefab, so that materials can be compared within one build and across
    // both.
    GameObject& a = engine.Instantiate(prefab);
    GameObject& b = engine.Instantiate(prefab);
    const Visual& visual = *a.Find<Visual>();

    const Transform& poleAt = a.transform().Child(0);
    EXPECT_EQ(poleAt.object().Find<RectTransform>(), nullptr);   // a world node has a plain transform
    EXPECT_EQ(poleAt.localPosition(), glm::vec3(1, 0, 2));
    // Place was given 90 degrees and glm::angle answers in radians, hence the conversion; the
    // tolerance absorbs the rounding of the quaternion's trigonometry.
    EXPECT_NEAR(glm::angle(poleAt.localRotation()), glm::radians(90.0f), 1e-5);
    EXPECT_EQ(poleAt.localScale(), glm::vec3(2));
    const auto& poleRenderer = *poleAt.object().Find<MeshRenderer>();
    EXPECT_EQ(poleAt.object().Find<MeshFilter>()->mesh, pole);
    EXPECT_EQ(poleRenderer.sharedMaterial()->name, "pole");
    EXPECT_EQ(poleRenderer.sharedMaterial()->shader(), "Unlit/Color");
    EXPECT_EQ(poleRenderer.sharedMaterial()->color(), glm::vec4(0, 0, 1, 1));
    // Pole never calls CastShadows, so this is what a mesh node gets by default. FlagB asks for
    // shadows and is checked below.
    EXPECT_FALSE(poleRenderer.castShadows);

    // An ASSERT, since the lines after it dereference both slots and a failed binding should end
    // the test here.
    ASSERT_TRUE(visual.flags[0] && visual.flags[1]);
    EXPECT_EQ(visual.flags[0]->sharedMaterial(), visual.flags[1]->sharedMaterial());   // shared within the build
    EXPECT_EQ(visual.flags[0]->sharedMaterial()->renderQueue, 2100);
    EXPECT_TRUE(visual.flags[1]->castShadows);
    EXPECT_NE(visual.flags[0]->sharedMaterial(), b.Find<Visual>()->flags[0]->sharedMaterial());   // not across builds
    // Pole's material is written inline in the prefab, not through MakeMaterial, and is still a
    // separate one for each build.
    EXPECT_NE(poleRenderer.sharedMaterial(), b.transform().Child(0).object().Find<MeshRenderer>()->sharedMaterial());

    ASSERT_TRUE(visual.parts.turret && visual.parts.smoke);
    EXPECT_EQ(visual.parts.turret->name(), "Turret");
    ASSERT_EQ(visual.effects.size(), 1u);
    // Smoke has two Binds, so one system must turn up both in the struct field and in the vector.
    EXPECT_EQ(visual.effects[0].get(), visual.parts.smoke.get());
    ASSERT_EQ(visual.parts.smoke->bursts.size(), 1u);
    EXPECT_EQ(visual.parts.smoke->bursts[0].count, 10);
    EXPECT_FALSE(visual.parts.smoke->loop);

    // Track is the fifth child. It has no binding, so it is reached by its index.
    const auto* trail = a.transform().Child(4).object().Find<TrailRenderer>();
    ASSERT_NE(trail, nullptr);
    EXPECT_EQ(trail->time, 3.0f);
    EXPECT_EQ(trail->startWidth, 0.2f);
    EXPECT_EQ(trail->sharedMaterial()->renderQueue, 1600);
}

// A component that reads its children when told: what it saw of them.
class Outline final : public Component {
public:
    std::vector<Ref<LineRenderer>> strokes;
    // Written by both configure steps: 100 plus the number of strokes before the children, the
    // plain number after them. The value left at the end shows which step ran last.
    size_t seen = 0;
};

TEST_F(BuilderWorld, ALineIsItsOwnMaterialsAndAStepAfterTheChildrenSeesThemBound) {
    // Four points on a circle of radius 2, a quarter turn apart. loop joins the last point to the
    // first, so the first isn't repeated and the count stays 4. Both nodes use this one look, yet
    // each line gets a material of its own.
    const LineLook ring{.points = RingPoints(2.0f, 4), .width = 0.3f, .loop = true, .material = Unlit("ring", {1, 0, 0, 1}, 2500)};
    GameObject& a = engine.Instantiate(PrefabOf(
        Node("").With<Outline>()
            .Configure<Outline>([](Outline& o) { o.seen = o.strokes.size() + 100; })   // before: none bound
            .Children(Node("A").Line(ring).Bind(&Outline::strokes), Node("B").Line(ring).Bind(&Outline::strokes))
            .ConfigureAfterChildren<Outline>([](Outline& o) { o.seen = o.strokes.size(); })));
    const Outline& outline = *a.Find<Outline>();
    // The first step writes 0 + 100, then the step after the children overwrites it with 2. Had
    // the first step run last, this would be 102; had the second run before the children were
    // bound, 0.
    EXPECT_EQ(outline.seen, 2u);
    ASSERT_EQ(outline.strokes.size(), 2u);
    LineRenderer& line = *outline.strokes[0];
    EXPECT_FALSE(line.useWorldSpace);
    EXPECT_TRUE(line.loop);
    // The look has a single width, which has to reach both ends of the line.
    EXPECT_EQ(line.startWidth, 0.3f);
    EXPECT_EQ(line.endWidth, 0.3f);
    EXPECT_FALSE(line.castShadows);
    ASSERT_EQ(line.PositionCount(), 4);
    EXPECT_NEAR(line.GetPosition(0).x, 2.0f, 1e-6);
    EXPECT_NEAR(line.GetPosition(1).z, 2.0f, 1e-6);   // a quarter turn on, toward +z
    EXPECT_NEAR(line.GetPosition(2).x, -2.0f, 1e-6);
    // Each line's material its own: colouring one leaves the other, and makes no copy.
    const MaterialPtr before = line.sharedMaterial();
    // The shared material was noted before this call, so the next check can tell whether
    // material() put a copy in its place.
    line.material()->SetColor({0, 1, 0, 1});
    EXPECT_EQ(line.sharedMaterial(), before);
    EXPECT_EQ(outline.strokes[1]->sharedMaterial()->color(), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(before->renderQueue, 2500);
}

// A look left at its defaults leaves a new system as the engine makes it; each setting lands.
TEST_F(BuilderWorld, AParticleLookSetsWhatItSaysAndNothingElse) {
    GameObject& o = engine.CreateObject("Systems");
    // The control: no look is ever applied to this system, so it keeps the engine's own defaults.
    auto& engineMade = o.AddChild("Engine").Add<ParticleSystem>();
    auto& lookMade = o.AddChild("Look").Add<ParticleSystem>();
    ParticleLook{}.ApplyTo(lookMade);
    // Exact float comparison is right here: an untouched field holds the very same default in both
    // systems. Bursts are compared by number only.
    const auto same = [](const ParticleSystem& x, const ParticleSystem& y) {
        return x.duration == y.duration && x.loop == y.loop && x.startLifetime == y.startLifetime &&
               x.startSpeed == y.startSpeed && x.startSize == y.startSize && x.startColor == y.startColor &&
               x.playOnAwake == y.playOnAwake && x.rateOverTime == y.rateOverTime && x.bursts.size() == y.bursts.size() &&
               x.renderMode == y.renderMode && x.moveParticles == y.moveParticles && x.gravityModifier == y.gravityModifier &&
               x.shape.shapeType == y.shape.shapeType && x.shape.radius == y.shape.radius;
    };
    EXPECT_TRUE(same(engineMade, lookMade));

    // The look is const, so a setter called on it yields a changed look and leaves this one as it
    // is. That lets the test derive a variant from it and still apply the original afterwards.
    const ParticleLook burst = ParticleLook{}.Seconds(0.5f).Size(0.3f).Speed(2).Rate(0).Burst(16).Looping(false).PlayOnAwake(false)
                                   .Color({1, 0, 0, 1}).Shape(ParticleSystem::ShapeType::Sphere).Radius(0.6f).Gravity(1);
    // Applied before the plain look so that the system holds other values first: no burst and a
    // lifetime of 2. The second ApplyTo then has to overwrite the 2 and bring the burst of 16
    // back.
    burst.NoBurst().Lifetime(2).ApplyTo(lookMade);
    EXPECT_TRUE(lookMade.bursts.empty());
    EXPECT_EQ(lookMade.startLifetime, 2.0f);
    burst.ApplyTo(lookMade);
    EXPECT_EQ(lookMade.duration, 0.5f);
    // Seconds(0.5f) sets the lifetime along with the duration. The 2 from the first look is gone,
    // so the value was really written and not merely left alone.
    EXPECT_EQ(lookMade.startLifetime, 0.5f);
    EXPECT_EQ(lookMade.startSize, 0.3f);
    EXPECT_EQ(lookMade.startSpeed, 2.0f);
    EXPECT_EQ(lookMade.rateOverTime, 0.0f);
    ASSERT_EQ(lookMade.bursts.size(), 1u);
    EXPECT_EQ(lookMade.bursts[0].count, 16);
    // Burst(16) names no time, and the burst comes at the start of the system.
    EXPECT_EQ(lookMade.bursts[0].time, 0.0f);
    EXPECT_FALSE(lookMade.loop);
    EXPECT_FALSE(lookMade.playOnAwake);
    EXPECT_EQ(lookMade.startColor, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(lookMade.shape.shapeType, ParticleSystem::ShapeType::Sphere);
    EXPECT_EQ(lookMade.shape.radius, 0.6f);
    EXPECT_EQ(lookMade.gravityModifier, 1.0f);
}

TEST_F(BuilderWorld, FaultsNameTheNode) {
    // message is the beginning of the expected text, not the whole of it.
    struct Case {
        Node node;
        const char* message;
    };
    // Slot 2 of 2 is one past the last valid index. The last case has no With<Visual>, so there is
    // no component to bind into, and its message is cut off before the rest of the text.
    const Case cases[] = {
        {Node("V").Children(Node("Plain").CastShadows(false)), "V/Plain: CastShadows on a node without a renderer"},
        {Node("V").Children(Node("Plain").SortingLayer("Effects")), "V/Plain: SortingLayer on a node without a renderer"},
        {Node("V").With<Visual>().Children(Node("Flag").Mesh(BoxMesh("b", {1, 1, 1}, 1, 1)).Bind(&Visual::flags, 2)),
         "V/Flag: bound to slot 2 of 2"},
        {Node("V").Children(Node("Turret").Bind(&Visual::parts, &Parts::turret)), "V/Turret: bound to a member of"},
    };
    for (const Case& c : cases) {
        try {
            // A new host for each case, so nodes left from a build that threw can't disturb the
            // next. The path in the message starts at the described root V, not at Host.
            Build(engine.CreateObject("Host"), c.node);
            // Reached only if Build did not throw. It records the failure and lets the loop go on
            // to the other cases.
            ADD_FAILURE() << c.message;
        } catch (const std::logic_error& e) {
            // rfind with position 0 can match only at the very start, so a result of 0 means that
            // the text begins with the message.
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
        }
    }
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game::Toolkit
