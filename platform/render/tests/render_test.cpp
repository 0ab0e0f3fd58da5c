// Render state: camera conversions, materials, particles, lines and trails, level of detail, fog.

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/backends/headless/headless_engine.h"
#include "platform/render/camera.h"
#include "platform/render/lines.h"
#include "platform/render/noise.h"
#include "platform/render/material.h"
#include "platform/render/particles.h"
#include "platform/render/render_world.h"

namespace Quarrystone::Platform {
namespace {

// Drives cameras, materials, particles, trails and other render components through a headless
// engine and compares them with values worked out by hand. Most tests share a fixture with a 1000
// by 500 screen and steps of 0.1 s, and the expected pixels, counts and ages follow from those two
// settings. Some changes show at once, such as switching an object off, while destroying objects,
// ageing particles and laying trail points need a Step before the result is read. The noise test
// needs no engine, and the test of a huge emission rate builds its own. Screen positions are
// compared within the hundredth of a pixel set here.
constexpr float kPixel = 1e-2f;

// The tolerance holds for each axis by itself, not for the distance. A failure is reported at
// these lines, so callers that loop add a trace to tell which case failed.
void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class Rendering : public ::testing::Test {
protected:
    // A camera over the full screen gets aspect 2 and its centre at pixel (500, 250); the expected
    // screen points rest on this.
    Rendering() { RenderWorld::Of(eng.engine()).SetScreenSize({1000, 500}); }

    // An unturned camera looks along +z, and a positive pitch turns it downwards: 0 is level, 90
    // looks straight down.
    Camera& MakeCamera(glm::vec3 position, float pitchDegrees) {
        GameObject& o = eng.engine().CreateObject("camera");
        o.transform().SetPosition(position);
        o.transform().SetRotation(glm::angleAxis(glm::radians(pitchDegrees), glm::vec3(1, 0, 0)));
        return o.Add<Camera>();
    }

    // Step(n) advances n times 0.1 s, so a rate of 10 gives one particle a step.
    HeadlessEngine eng{{.frameSeconds = 0.1f}};
};

// A perspective camera 10 up and 10 back, looking down at 45°: vertical field 60°, aspect 2.
TEST_F(Rendering, PerspectiveConversionsAgainstHandComputedPoints) {
    Camera& cam = MakeCamera({0, 10, -10}, 45);
    const struct {
        glm::vec3 world;
        glm::vec3 screen;
    } points[] = {
        {{0, 0, 0}, {500, 250, 14.1421f}},      // straight ahead, 10√2 away
        {{2, 0, 0}, {561.237f, 250, 14.1421f}}, // 500 + 2 / (10√2 · tan 30° · 2) · 500
        {{0, 0, 5}, {500, 336.603f, 17.6777f}}, // 250 + (5/√2) / (25/√2 · tan 30°) · 250
    };
    for (const auto& p : points) {
        // Gives 0, 20 and 5 for the three points, so a failure names its point.
        SCOPED_TRACE(p.world.z + p.world.x * 10);
        // The third screen component is depth along the view direction, not distance to the point:
        // (0, 0, 5) is (0, -10, 15) from the camera, which gives 25/√2 = 17.6777.
        ExpectNear(cam.WorldToScreenPoint(p.world), p.screen, kPixel);
        // The way back needs that same depth, since a pixel alone only fixes a ray.
        ExpectNear(cam.ScreenToWorldPoint(p.screen), p.world, 1e-3f);
        const auto ground = cam.ScreenPointToGround({p.screen.x, p.screen.y});
        // Stops the test here, because the result is dereferenced next and would be empty on a
        // miss.
        ASSERT_TRUE(ground);
        ExpectNear(*ground, p.world, 1e-3f);
    }
    const Ray ray = cam.ScreenPointToRay({500, 250});
    ExpectNear(ray.direction, {0, -std::sqrt(0.5f), std::sqrt(0.5f)}, 1e-5f);
    // The ray starts 0.3 along its direction, not at the camera's own position.
    ExpectNear(ray.origin, glm::vec3(0, 10, -10) + ray.direction * 0.3f, 1e-4f);
    // A raised ground plane is met sooner.
    ExpectNear(*cam.ScreenPointToGround({500, 250}, 2.0f), {0, 2, -2}, 1e-3f);
}

TEST_F(Rendering, ARayAboveTheHorizonMissesTheGround) {
    Camera& level = MakeCamera({0, 10, 0}, 0);
    EXPECT_FALSE(level.ScreenPointToGround({500, 499}));   // upwards
    // The centre pixel of a level camera gives a ray that never changes height, so there is no
    // crossing to compute and the result has to be empty.
    EXPECT_FALSE(level.ScreenPointToGround({500, 250}));   // parallel to the ground
    const auto bottom = level.ScreenPointToGround({500, 0});
    ASSERT_TRUE(bottom);
    // The bottom edge lies half the 60° field below the horizon, so from 10 up the ray lands 10 /
    // tan 30° = 17.32 ahead.
    ExpectNear(*bottom, {0, 0, 10 / std::tan(glm::radians(30.0f))}, 1e-3f);
    // A plane behind the ray's origin is not met either.
    const Plane below(glm::vec3(0, 1, 0), glm::vec3(0, -1, 0));
    EXPECT_FALSE(below.Raycast({{0, 0, 0}, {0, 1, 0}}));
    EXPECT_NEAR(*below.Raycast({{0, 0, 0}, {0, -1, 0}}), 1.0f, 1e-6f);
}

TEST_F(Rendering, OrthographicTopDownAndPixelRects) {
    Camera& cam = MakeCamera({0, 20, 0}, 90);   // looking straight down, screen up is +z
    cam.orthographic = true;
    cam.orthographicSize = 5;
    // The orthographic size is half the visible height: 10 units over 500 pixels, or 50 pixels a
    // unit. So x is 500 + 5 · 50 = 750 and y is 250 + 2.5 · 50 = 375.
    ExpectNear(cam.WorldToScreenPoint({5, 0, 2.5f}), {750, 375, 20}, kPixel);
    // Height changes only the depth, 20 - 7 = 13; the pixel is the same as for a point on the
    // ground.
    ExpectNear(cam.WorldToScreenPoint({-10, 7, -5}), {0, 0, 13}, kPixel);
    ExpectNear(*cam.ScreenPointToGround({750, 375}), {5, 0, 2.5f}, 1e-3f);
    // Even at a corner the ray points straight down, as orthographic rays are parallel.
    ExpectNear(cam.ScreenPointToRay({0, 500}).direction, {0, -1, 0}, 1e-5f);

    // The right half of the screen: 500 × 500 pixels from x 500, aspect 1.
    cam.viewport = {0.5f, 0, 0.5f, 1};
    EXPECT_EQ(cam.PixelRect(), glm::vec4(500, 0, 500, 500));
    EXPECT_FLOAT_EQ(cam.Aspect(), 1.0f);
    // The rectangle takes in its left edge at 500 but not its top edge at 500, so viewports side
    // by side do not share a pixel.
    EXPECT_TRUE(cam.PixelRectContains({500, 0}));
    EXPECT_FALSE(cam.PixelRectContains({499, 10}));
    EXPECT_FALSE(cam.PixelRectContains({700, 500}));
    // With aspect 1 the view is 5 units to each side, so x 5 falls on the right edge of the
    // rectangle, given in pixels of the whole screen.
    ExpectNear(cam.WorldToScreenPoint({5, 0, 0}), {1000, 250, 20}, kPixel);
    // A viewport reaching past the screen is cut at its edge.
    cam.viewport = {0.75f, 0.5f, 1, 1};
    // From (750, 250) a full-size viewport would be 1000 by 500; only 250 by 250 of it is on the
    // screen.
    EXPECT_EQ(cam.PixelRect(), glm::vec4(750, 250, 250, 250));
}

TEST_F(Rendering, CamerasListByDepthAndTheMainOne) {
    RenderWorld& world = RenderWorld::Of(eng.engine());
    Camera& a = MakeCamera({}, 0);
    Camera& b = MakeCamera({}, 0);
    a.depth = 1;
    b.isMain = true;
    // The lower depth comes first, although the other camera was made earlier.
    EXPECT_EQ(world.Cameras(), (std::vector<Camera*>{&b, &a}));
    EXPECT_EQ(world.MainCamera(), &b);
    b.object().SetActive(false);
    EXPECT_EQ(world.Cameras(), (std::vector<Camera*>{&a}));
    // No step is needed for an inactive camera to drop out, and the remaining camera does not take
    // over as the main one.
    EXPECT_EQ(world.MainCamera(), nullptr);
    eng.engine().Destroy(a.object());
    eng.Step();
    EXPECT_TRUE(world.Cameras().empty());
}

// The drawn components a camera walks: listed while enabled on an active object, each once; their
// order is a walk of the scenes (parents first, children and components as they stand).
TEST_F(Rendering, DrawnComponentsListWhileEnabledInTheScenesOrder) {
    RenderWorld& world = RenderWorld::Of(eng.engine());
    // Sorts a copy of the list with DrawsBefore, so the checks do not depend on the order in which
    // Drawn itself keeps the components.
    const auto listed = [&] {
        std::vector<const Component*> out(world.Drawn().begin(), world.Drawn().end());
        std::sort(out.begin(), out.end(), [&](const Component* a, const Component* b) { return world.DrawsBefore(*a, *b); });
        return out;
    };
    GameObject& first = eng.engine().CreateObject("first");
    GameObject& second = eng.engine().CreateObject("second");
    auto& trail = second.Add<TrailRenderer>();
    GameObject& child = first.AddChild("child");
    auto& mesh = child.Add<MeshRenderer>();
    child.Add<SkinnedMeshRenderer>();   // nothing draws it: never listed
    auto& particles = child.Add<ParticleSystem>();
    auto& line = first.Add<LineRenderer>();
    GameObject& grandchild = child.AddChild("grandchild");
    auto& deep = grandchild.Add<MeshRenderer>();
    // The components were added in another order: the trail came first but sits on the second
    // root, and the line came after its child's mesh but belongs to the parent.
    EXPECT_EQ(listed(), (std::vector<const Component*>{&line, &mesh, &particles, &deep, &trail}));

    // Moving the second root to the front puts its trail first, while the disabled particles and
    // the inactive grandchild's mesh leave the list without a step.
    second.transform().SetSiblingIndex(0);
    particles.SetEnabled(false);
    grandchild.SetActive(false);
    EXPECT_EQ(listed(), (std::vector<const Component*>{&trail, &line, &mesh}));
    grandchild.SetActive(true);
    particles.SetEnabled(true);
    // Under the second root the grandchild's mesh now follows the trail, ahead of everything on
    // the first root.
    grandchild.transform().SetParent(&second.transform(), false);
    EXPECT_EQ(listed(), (std::vector<const Component*>{&trail, &deep, &line, &mesh, &particles}));

    // A copy is listed as its own; destroyed components leave at the flush.
    GameObject& copy = eng.engine().Instantiate([&](GameObject& root) { root.Add<LineRenderer>(); });
    // The five from before and the copy's line.
    EXPECT_EQ(world.Drawn().size(), 6u);
    eng.engine().Destroy(first);
    eng.engine().Destroy(copy);
    eng.Step();
    // Destroying the first root takes its line, mesh and particles with it; the grandchild's mesh
    // stays because it was moved to the other root before.
    EXPECT_EQ(listed(), (std::vector<const Component*>{&trail, &deep}));
}

TEST_F(Rendering, RenderersGetTheirOwnMaterialCopies) {
    auto shared = std::make_shared<Material>(
        "Unit", std::vector<Material::Property>{{0, "_TeamColor", glm::vec4(1, 0, 0, 1)}, {0, "_DissolveAmount", 0.0f}});
    auto& first = eng.engine().CreateObject("red").Add<MeshRenderer>();
    auto& second = eng.engine().CreateObject("blue").Add<MeshRenderer>();
    first.SetSharedMaterial(shared);
    second.SetSharedMaterial(shared);
    EXPECT_TRUE(shared->HasProperty(MaterialProperty::TeamColor));
    EXPECT_TRUE(shared->HasProperty(PropertyToId("_DissolveAmount")));
    EXPECT_FALSE(shared->HasProperty("_ScrollTimeOffset"));

    // Asking for the material gives this renderer a copy of the shared one, so the edits below
    // must not reach the other renderer.
    Material* own = second.material();
    ASSERT_NE(own, nullptr);
    own->SetColor(MaterialProperty::TeamColor, {0, 0, 1, 1});
    // A property can be reached by constant, by id or by its string name; what is set through one
    // is read back below through another.
    own->SetFloat(PropertyToId(MaterialProperty::DissolveAmount), 0.5f);
    EXPECT_EQ(second.material(), own);   // copied once only
    EXPECT_EQ(own->GetColor("_TeamColor"), glm::vec4(0, 0, 1, 1));
    EXPECT_EQ(own->GetFloat("_DissolveAmount"), 0.5f);
    EXPECT_EQ(shared->GetColor("_TeamColor"), glm::vec4(1, 0, 0, 1));
    // A renderer that never asked for its own material still holds the shared one.
    EXPECT_EQ(first.sharedMaterial(), shared);
    // Wrong kinds and missing properties read as zero; setting an undeclared one adds it.
    EXPECT_EQ(own->GetFloat("_TeamColor"), 0.0f);
    EXPECT_EQ(own->GetColor("_Nothing"), glm::vec4(0.0f));
    // Without a property name the colour goes to "_Color", which this material did not declare.
    own->SetColor({0.5f, 0.5f, 0.5f, 1});
    EXPECT_TRUE(own->HasProperty("_Color"));
    EXPECT_EQ(own->color(), glm::vec4(0.5f, 0.5f, 0.5f, 1));
    Material copy("Other");
    copy.CopyPropertiesFrom(*own);
    // Only the properties are copied; the shader stays that of the receiving material.
    EXPECT_EQ(copy.shader(), "Other");
    EXPECT_EQ(copy.GetFloat("_DissolveAmount"), 0.5f);
}

TEST_F(Rendering, ParticleSystemsEmitAgeAndStop) {
    GameObject& root = eng.engine().CreateObject("effect");
    auto& main = root.Add<ParticleSystem>();
    main.playOnAwake = false;
    main.rateOverTime = 10;
    // Between four and five steps long, so no death depends on rounding: a particle is alive at
    // age 0.4 and gone at 0.5.
    main.startLifetime = 0.45f;
    main.duration = 1;
    main.loop = false;
    main.bursts = {{0.5f, 5}};
    auto& child = root.AddChild("sparks").Add<ParticleSystem>();
    child.playOnAwake = false;
    child.rateOverTime = 20;
    child.startLifetime = 10;

    eng.Step(2);
    EXPECT_FALSE(main.IsPlaying());
    EXPECT_EQ(main.ParticleCount(), 0);
    // Neither system plays on awake, so the child can only have been started by this call on its
    // parent.
    main.Play();   // with its children
    EXPECT_TRUE(child.IsPlaying());
    eng.Step(3);   // 0.3 s: 3 of the rate
    EXPECT_EQ(main.ParticleCount(), 3);
    eng.Step(3);   // 0.6 s: the burst at 0.5 s; the first has died
    EXPECT_EQ(main.Emitted(), 6 + 5);
    // The rate's births at 0.1 to 0.6 s leave five after the first has died, and the five of the
    // burst are still young.
    EXPECT_EQ(main.ParticleCount(), 5 + 5);
    eng.Step(4);   // the cycle ends at 1 s: no more emission, particles live on
    EXPECT_TRUE(main.IsPlaying());
    EXPECT_FALSE(main.IsEmitting());
    // The last births, at about 1 s, are dead by 1.45 s; this reaches 1.6 s.
    eng.Step(6);
    EXPECT_FALSE(main.IsAlive());

    // 16 steps since Play at 20 a second: 1.6 · 20 = 32, with none dead because they live for 10
    // s.
    EXPECT_EQ(child.ParticleCount(), 32);
    child.Stop(false);   // stops emitting; the particles stay until they die
    eng.Step();
    EXPECT_EQ(child.ParticleCount(), 32);
    EXPECT_TRUE(child.IsAlive());
    child.Stop(false, ParticleSystem::StopBehavior::StopEmittingAndClear);
    EXPECT_EQ(child.ParticleCount(), 0);
    EXPECT_FALSE(child.IsAlive());

    child.SetMaxParticles(3);
    // A direct Emit works on a stopped system too, but is still cut at the maximum.
    child.Emit(10);
    EXPECT_EQ(child.ParticleCount(), 3);
    // Clearing the parent's system also clears the child's, as Play did for starting.
    root.Find<ParticleSystem>()->Clear();
    EXPECT_EQ(child.ParticleCount(), 0);
}

TEST_F(Rendering, PlayOnAwakeAndPausing) {
    auto& ps = eng.engine().CreateObject("smoke").Add<ParticleSystem>();
    ps.rateOverTime = 15;
    ps.startDelay = 0.15f;
    // Play on awake starts the system in a step, not when the component is added.
    EXPECT_FALSE(ps.IsPlaying());
    eng.Step(3);
    EXPECT_TRUE(ps.IsPlaying());   // 0.15 s of emission after the delay: 2.25 particles
    EXPECT_EQ(ps.ParticleCount(), 2);
    ps.Pause();
    eng.Step(5);
    EXPECT_EQ(ps.ParticleCount(), 2);
    EXPECT_TRUE(ps.IsPaused());
    ps.Play();
    // Another 0.2 s gives 3 more, 5.25 in total and so 5 whole ones. Play after a pause does not
    // wait for the start delay again; that would leave only 0.05 s of emission.
    eng.Step(2);   // the quarter owed from before counts
    EXPECT_EQ(ps.ParticleCount(), 5);
}

TEST_F(Rendering, LinesAndTrails) {
    GameObject& o = eng.engine().CreateObject("line");
    o.transform().SetPosition({10, 0, 0});
    auto& line = o.Add<LineRenderer>();
    line.SetPositionCount(2);
    line.SetPosition(1, {0, 1, 0});
    line.SetPosition(5, {9, 9, 9});   // out of range: ignored
    EXPECT_EQ(line.GetPosition(1), glm::vec3(0, 1, 0));
    EXPECT_EQ(line.GetPosition(-1), glm::vec3(0.0f));
    line.useWorldSpace = false;
    // Stored points are taken as local once world space is off, so the object's x of 10 is added
    // on reading.
    EXPECT_EQ(line.WorldPositions()[1], glm::vec3(10, 1, 0));
    line.SetPositionCount(1'000'000);
    // A count beyond the limit is clamped rather than refused.
    EXPECT_EQ(line.PositionCount(), 65'536);

    GameObject& mover = eng.engine().CreateObject("projectile");
    auto& trail = mover.Add<TrailRenderer>();
    // Lies between three and four steps, so a point is kept at age 0.3 and dropped at 0.4.
    trail.time = 0.35f;
    trail.minVertexDistance = 0.5f;
    // Each step lays one point, as the moves of 1 exceed the minimum distance of 0.5.
    for (int i = 0; i < 3; ++i) {
        mover.transform().SetPosition({0, 0, float(i)});
        eng.Step();
    }
    mover.transform().SetPosition({0, 0, 2.2f});   // too close to the last point
    // The move of 0.2 from z 2 adds no point, and the first point, aged 0.3, is still there: three
    // remain.
    eng.Step();
    EXPECT_EQ(trail.PositionCount(), 3);
    EXPECT_EQ(trail.GetPosition(0), glm::vec3(0, 0, 0));
    eng.Step();   // the first point is 0.4 s old now
    EXPECT_EQ(trail.PositionCount(), 2);
    EXPECT_EQ(trail.GetPosition(0), glm::vec3(0, 0, 1));
    // Points already laid go on ageing when emission is off: z 1 reaches 0.4 and goes, z 2 at 0.3
    // stays, and the jump to z 9 adds none.
    trail.emitting = false;
    mover.transform().SetPosition({0, 0, 9});
    eng.Step();
    EXPECT_EQ(trail.PositionCount(), 1);
    trail.Clear();
    EXPECT_EQ(trail.PositionCount(), 0);
}

TEST_F(Rendering, LevelOfDetailShowsOneDamageLevel) {
    GameObject& building = eng.engine().CreateObject("tower");
    auto& intact = building.AddChild("intact").Add<MeshRenderer>();
    auto& damaged = building.AddChild("damaged").Add<MeshRenderer>();
    auto& ruin = building.AddChild("ruin").Add<MeshRenderer>();
    auto& lod = building.Add<LodGroup>();
    // Each level pairs a threshold with its renderers, from the highest threshold down. The group
    // enables the renderers of the shown level and disables the others at once, without a step.
    lod.SetLevels({{0.6f, {intact}}, {0.3f, {damaged}}, {0.0f, {ruin}}});
    EXPECT_EQ(lod.ShownLevel(), 0);
    EXPECT_TRUE(intact.Enabled());
    EXPECT_FALSE(ruin.Enabled());
    lod.ForceLevel(2);
    EXPECT_EQ(lod.ShownLevel(), 2);
    EXPECT_FALSE(intact.Enabled());
    EXPECT_TRUE(ruin.Enabled());
    lod.ForceLevel(7);   // clamped to the last level
    EXPECT_EQ(lod.ForcedLevel(), 2);
    // A negative level lifts the forcing, and the group returns to level 0.
    lod.ForceLevel(-1);
    EXPECT_EQ(lod.ShownLevel(), 0);
    EXPECT_FLOAT_EQ(lod.Levels()[1].threshold, 0.3f);
    // The group's second level still lists this renderer after the step has destroyed it.
    eng.engine().Destroy(damaged.object());
    eng.Step();
    lod.ForceLevel(1);   // a level whose renderer is gone shows nothing, and does not fail
    EXPECT_FALSE(intact.Enabled());
}

TEST_F(Rendering, FogVisibilityByMode) {
    FogSettings fog;
    EXPECT_EQ(fog.Visibility(1000), 1.0f);   // off
    fog.enabled = true;
    fog.mode = FogMode::Linear;
    fog.startDistance = 10;
    fog.endDistance = 30;
    // Nearer than the start the linear formula would exceed 1 and past the end fall below 0; both
    // are clamped. At 20 it gives (30 - 20) / (30 - 10) = 0.5.
    EXPECT_EQ(fog.Visibility(5), 1.0f);
    EXPECT_NEAR(fog.Visibility(20), 0.5f, 1e-6f);
    EXPECT_EQ(fog.Visibility(40), 0.0f);
    fog.mode = FogMode::Exponential;
    fog.density = 0.1f;
    EXPECT_NEAR(fog.Visibility(10), std::exp(-1.0f), 1e-6f);
    fog.mode = FogMode::ExponentialSquared;
    // Distance times density is squared before the exponential: (20 · 0.1)² = 4.
    EXPECT_NEAR(fog.Visibility(20), std::exp(-4.0f), 1e-6f);
}

TEST_F(Rendering, ImmediateDrawingIsKeptUntilTheNextRender) {
    RenderWorld& world = RenderWorld::Of(eng.engine());
    ImmediateDraw& gl = world.draw();
    gl.Vertex({1, 1, 1});   // outside Begin: dropped
    gl.PushMatrix();
    // The projection belongs to the pushed state: the triangles record it, and after PopMatrix the
    // texture is back to the world projection.
    gl.LoadOrtho();
    gl.Begin(DrawCommand::Kind::Triangles);
    // The colour holds for the vertices that follow until it is changed, so the third vertex
    // carries it too.
    gl.Color({1, 0, 0, 1});
    gl.Vertex({0, 0, 0});
    gl.Vertex({1, 0, 0});
    gl.Vertex({0, 1, 0});
    gl.End();
    gl.PopMatrix();
    gl.DrawTexture({10, 10, 32, 32}, nullptr);
    // One command for the Begin and End pair and one for the texture, recorded even though it is
    // null. The early vertex made none.
    ASSERT_EQ(gl.Commands().size(), 2u);
    EXPECT_EQ(gl.Commands()[0].projection, DrawCommand::Projection::Orthographic);
    EXPECT_EQ(gl.Commands()[0].vertices.size(), 3u);
    EXPECT_EQ(gl.Commands()[0].vertices[2].color, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(gl.Commands()[1].projection, DrawCommand::Projection::World);
    // No camera exists in this test, yet the step still empties the list, so drawings do not pile
    // up.
    eng.Step();
    EXPECT_TRUE(gl.Commands().empty());
}

}  // namespace
}  // namespace Quarrystone::Platform

namespace Quarrystone::Platform {
namespace {

TEST(Noise, SmoothBoundedAndTheSameEveryTime) {
    float lowest = 1, highest = 0, steepest = 0;
    for (int i = 0; i < 200; ++i)
        for (int j = 0; j < 200; ++j) {
            // The uneven strides sample many places within the noise's cells, not only whole
            // coordinates, where the value would be flat at 0.5.
            const float x = i * 0.137f - 7, y = j * 0.291f + 3;
            const float n = PerlinNoise(x, y);
            lowest = std::min(lowest, n);
            highest = std::max(highest, n);
            // A shift of 0.001 may change the value by less than 0.005, which bounds the slope at
            // about 5 and would expose a jump between cells.
            steepest = std::max(steepest, std::abs(PerlinNoise(x + 0.001f, y) - n));
        }
    EXPECT_GE(lowest, 0.0f);
    EXPECT_LE(highest, 1.0f);
    EXPECT_LT(lowest, 0.25f);    // it does wander
    EXPECT_GT(highest, 0.75f);
    EXPECT_LT(steepest, 0.005f); // and smoothly
    // Gradient noise is zero at whole coordinates, which is the middle of the range from 0 to 1.
    EXPECT_EQ(PerlinNoise(3, -4), 0.5f);
    EXPECT_EQ(PerlinNoise(1.25f, 9.5f), PerlinNoise(1.25f, 9.5f));
    EXPECT_NE(PerlinNoise(1.25f, 9.5f), PerlinNoise(9.5f, 1.25f));
    // A coordinate far beyond the integer range still has to give a repeatable value.
    EXPECT_EQ(PerlinNoise(1e30f, 5.5f), PerlinNoise(1e30f, 5.5f));
    // NaN compares unequal even to itself, so this passes only if the function returns a real 0.5.
    EXPECT_EQ(PerlinNoise(NAN, 0), 0.5f);
}

}  // namespace
}  // namespace Quarrystone::Platform

namespace Quarrystone::Platform {
namespace {

TEST(Particles, AHugeRateFillsTheSystemAndNoMore) {
    HeadlessEngine eng{{.frameSeconds = 0.1f}};
    auto& ps = eng.engine().CreateObject("fire").Add<ParticleSystem>();
    // One step would owe about 1e29 particles, far more than an int can count, so the limit has to
    // apply before the number is used as a count.
    ps.rateOverTime = 1e30f;
    ps.SetMaxParticles(500);
    eng.Step(3);
    EXPECT_EQ(ps.ParticleCount(), 500);
    ps.Clear();
    ps.rateOverTime = 10;
    eng.Step(2);   // nothing owed from the flood
    // 0.2 s at 10 a second. Had the unborn particles of the flood been carried over, the system
    // would have filled to 500 again.
    EXPECT_EQ(ps.ParticleCount(), 2);
}

// A renderer's own copy taken of a source is the source's whole (shader, name, queue, properties),
// the source untouched; taken again (of another source) it is the same copy, now the other's.
TEST_F(Rendering, CopyingIntoTheOwnMaterialReusesTheCopyItHas) {
    auto red = std::make_shared<Material>(
        "Custom/Unit", std::vector<Material::Property>{{0, "_TeamColor", glm::vec4(1, 0, 0, 1)}, {0, "_Color", glm::vec4(1.0f)}});
    red->name = "Rifleman red";
    auto blue = std::make_shared<Material>(
        "Custom/Unit", std::vector<Material::Property>{{0, "_TeamColor", glm::vec4(0, 0, 1, 1)}, {0, "_Color", glm::vec4(1.0f)}});
    blue->name = "Rifleman blue";
    blue->renderQueue = 2100;
    auto& renderer = eng.engine().CreateObject("unit").Add<MeshRenderer>();
    // The renderer holds blue but copies from red, so the checks below show that the copy comes
    // from the argument and not from the material in place.
    renderer.SetSharedMaterial(blue);
    renderer.CopyIntoOwnMaterial(*red);
    Material* own = renderer.material();
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, red.get());
    // The own copy takes the place of the shared material and is not added beside it.
    EXPECT_EQ(renderer.sharedMaterials().size(), 1u);
    EXPECT_EQ(own->name, "Rifleman red");
    EXPECT_EQ(own->GetColor("_TeamColor"), glm::vec4(1, 0, 0, 1));
    // Dyed and dying, then the other side's: the same copy, holding the other side's whole.
    own->SetColor("_Color", {0.2f, 0.2f, 0.2f, 1});
    // The changed shader and the added property must both be gone after the next copy; merging
    // only the properties would leave them.
    own->SetShader("Custom/Unlit-Alpha");
    own->SetColor("_DamageColor", {1, 0, 0, 1});
    renderer.CopyIntoOwnMaterial(*blue);
    // The same object is refilled, so a pointer taken earlier from material() still refers to the
    // renderer's material.
    EXPECT_EQ(renderer.material(), own);
    EXPECT_EQ(own->shader(), "Custom/Unit");
    EXPECT_EQ(own->name, "Rifleman blue");
    EXPECT_EQ(own->renderQueue, 2100);
    EXPECT_EQ(own->color(), glm::vec4(1.0f));
    EXPECT_FALSE(own->HasProperty("_DamageColor"));
    EXPECT_EQ(own->GetColor("_TeamColor"), glm::vec4(0, 0, 1, 1));
    // The edits to the copy never reached the source it was taken from.
    EXPECT_EQ(red->GetColor("_Color"), glm::vec4(1.0f));
    EXPECT_EQ(red->shader(), "Custom/Unit");
    // Shared again, the next copy is a new one.
    renderer.SetSharedMaterial(red);
    renderer.CopyIntoOwnMaterial(*red);
    // The copy must be separate from the shared material even when the source is that very
    // material.
    EXPECT_NE(renderer.material(), red.get());
    EXPECT_EQ(renderer.material()->name, "Rifleman red");
}

}  // namespace
}  // namespace Quarrystone::Platform
