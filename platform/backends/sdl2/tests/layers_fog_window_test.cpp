// The battlefield's needs of the painter: the global fog blending far meshes toward its colour,
// cameras drawing only the layers of their culling masks (a corner camera that alone sees its
// own objects), and a camera's set aspect stretching its view over its rectangle.

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <memory>
#include <string>

#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/render_world.h"
#include "support/window_fixture.h"

namespace Quarrystone::Platform::Testing {
namespace {

// A flat quad of one colour lying in the ground plane, centred on (x, 0, z), size × size.
GameObject& GroundQuad(Engine& engine, std::string name, glm::vec3 centre, float size, glm::vec4 color, int layer = 0) {
    GameObject& o = engine.CreateObject(std::move(name));
    o.transform().SetPosition(centre);
    o.SetLayer(layer);
    auto mesh = std::make_shared<Mesh>();
    const float h = size / 2;
    mesh->vertices = {{-h, 0, -h}, {-h, 0, h}, {h, 0, h}, {h, 0, -h}};
    mesh->colors.assign(4, color);
    mesh->triangles = {0, 1, 2, 0, 2, 3};
    o.Add<MeshFilter>().mesh = mesh;
    o.Add<MeshRenderer>();
    return o;
}

// Straight above (x, height, z), looking down, orthographic with half a view `half` units tall.
Camera& TopCamera(Engine& engine, std::string name, glm::vec3 at, float half) {
    GameObject& eye = engine.CreateObject(std::move(name));
    eye.transform().SetPosition(at);
    eye.transform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)));
    Camera& camera = eye.Add<Camera>();
    camera.orthographic = true;
    camera.orthographicSize = half;
    camera.clearColor = {0, 0, 0, 1};
    return camera;
}

glm::ivec2 Pixel(const Camera& camera, glm::vec3 world) {
    const glm::vec3 s = camera.WorldToScreenPoint(world);
    return {static_cast<int>(s.x), static_cast<int>(s.y)};
}

using LayersAndFog = WindowTest;

TEST_F(LayersAndFog, LinearFogTurnsFarGroundToTheFogColourAndLeavesNearGroundAlone) {
    Engine& engine = window->engine();
    // A camera low over the field, looking along +z and down a little.
    GameObject& eye = engine.CreateObject("Eye");
    eye.transform().SetPosition({0, 4, -10});
    eye.transform().SetRotation(glm::angleAxis(glm::radians(10.0f), glm::vec3(1, 0, 0)));
    Camera& camera = eye.Add<Camera>();
    camera.isMain = true;
    camera.clearColor = {0, 0, 0, 1};
    camera.farClip = 500;
    const glm::vec4 green{0, 1, 0, 1};
    // Ground strips from near to far (a mesh reaching behind the camera would be left out).
    for (int i = 0; i < 40; ++i)
        GroundQuad(engine, "Strip" + std::to_string(i), {0, 0, -6.0f + 4.0f * static_cast<float>(i)}, 4.0f, green);
    FogSettings& fog = RenderWorld::Of(engine).fog();
    fog.enabled = true;
    fog.mode = FogMode::Linear;
    fog.color = {1, 1, 1, 1};
    fog.startDistance = 10;
    fog.endDistance = 60;
    window->Step(1);
    const Texture shot = window->Screenshot();
    const glm::ivec2 nearPoint = Pixel(camera, {0, 0, -4}), farPoint = Pixel(camera, {0, 0, 140});
    const glm::ivec2 middle = Pixel(camera, {0, 0, 25});   // about 35 units away: half fog
    EXPECT_TRUE(Near(PixelAt(shot, nearPoint.x, nearPoint.y), Rgb{0, 255, 0})) << PixelAt(shot, nearPoint.x, nearPoint.y);
    EXPECT_TRUE(Near(PixelAt(shot, farPoint.x, farPoint.y), Rgb{255, 255, 255})) << PixelAt(shot, farPoint.x, farPoint.y);
    const Rgb between = PixelAt(shot, middle.x, middle.y);
    EXPECT_GT(between.r, 60) << between;
    EXPECT_LT(between.r, 200) << between;
    EXPECT_EQ(between.g, 255) << between;

    // Fog off: the far ground is green again.
    fog.enabled = false;
    window->Step(1);
    const Texture clear = window->Screenshot();
    EXPECT_TRUE(Near(PixelAt(clear, farPoint.x, farPoint.y), Rgb{0, 255, 0})) << PixelAt(clear, farPoint.x, farPoint.y);
}

TEST_F(LayersAndFog, ACornerCameraAloneDrawsItsLayerAndItsSetAspectStretchesTheView) {
    Engine& engine = window->engine();
    constexpr int MinimapLayer = 9;
    // The main camera sees everything but the minimap's layer: 10 units of ground across 240 pixels.
    Camera& main = TopCamera(engine, "Main", {0, 20, 0}, 5);
    main.isMain = true;
    main.cullingMask = ~(1u << MinimapLayer);
    GroundQuad(engine, "Field", {0, 0, 0}, 40, {0, 0.5f, 0, 1});
    // The minimap's block, far off the main view, on its own layer.
    GroundQuad(engine, "Block", {100, 0, 0}, 2, {1, 0, 0, 1}, MinimapLayer);
    // A block of the minimap's layer inside the main view: the main camera must not draw it.
    GroundQuad(engine, "Hidden", {0, 0, 0}, 2, {1, 0, 0, 1}, MinimapLayer);
    // The corner camera: the right-hand 40 × 120 pixels, drawing the minimap's layer only; its
    // view 7 units tall and 1 unit wide.
    Camera& corner = TopCamera(engine, "Corner", {100, 20, 0}, 3.5f);
    corner.depth = 1;
    corner.viewport = {280.0f / Width, 0, 40.0f / Width, 120.0f / Height};
    corner.cullingMask = 1u << MinimapLayer;
    corner.SetAspect(1.0f / 7.0f);
    ASSERT_TRUE(corner.HasAspectOverride());
    EXPECT_FLOAT_EQ(corner.Aspect(), 1.0f / 7.0f);
    window->Step(1);
    const Texture shot = window->Screenshot();
    // The main view: field green at its centre, where the hidden block lies.
    EXPECT_TRUE(Near(PixelAt(shot, 160, 120), Rgb{0, 128, 0})) << PixelAt(shot, 160, 120);
    // The corner: the 2-unit block fills the whole width (1 unit wide view) and 2/7 of the
    // height around the middle (60 ± 17 pixels).
    EXPECT_TRUE(Near(PixelAt(shot, 282, 60), Rgb{255, 0, 0})) << PixelAt(shot, 282, 60);
    EXPECT_TRUE(Near(PixelAt(shot, 318, 72), Rgb{255, 0, 0})) << PixelAt(shot, 318, 72);
    // Only the first camera clears: elsewhere in the corner the main view shows through.
    EXPECT_TRUE(Near(PixelAt(shot, 300, 90), Rgb{0, 128, 0})) << PixelAt(shot, 300, 90);
    EXPECT_TRUE(Near(PixelAt(shot, 300, 30), Rgb{0, 128, 0})) << PixelAt(shot, 300, 30);
    // Above the corner, the main view goes on.
    EXPECT_TRUE(Near(PixelAt(shot, 300, 200), Rgb{0, 128, 0})) << PixelAt(shot, 300, 200);

    // Back to the rectangle's aspect (1/3): the block is 2 of 3 units wide, the corner's edges
    // show the main view.
    corner.ResetAspect();
    EXPECT_FLOAT_EQ(corner.Aspect(), 40.0f / 120.0f);
    window->Step(1);
    const Texture reset = window->Screenshot();
    EXPECT_TRUE(Near(PixelAt(reset, 300, 60), Rgb{255, 0, 0})) << PixelAt(reset, 300, 60);
    const glm::ivec2 pastTheBlock = Pixel(corner, {101.1f, 0, 0});
    EXPECT_GT(pastTheBlock.x, 316);
    EXPECT_LT(pastTheBlock.x, 320);
    EXPECT_TRUE(Near(PixelAt(reset, pastTheBlock.x, 60), Rgb{0, 128, 0})) << PixelAt(reset, pastTheBlock.x, 60);
}

}  // namespace
}  // namespace Quarrystone::Platform::Testing
