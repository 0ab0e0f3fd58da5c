// Drawing the battlefield's wear needs of the painter: a tinted screen texture, upright when its
// rectangle has a negative height in the pixel projection (and mirrored when positive), and
// particles drawn one quad each where they lie, lying flat and turned about the vertical.

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <limits>
#include <memory>
#include <vector>

#include "platform/render/camera.h"
#include "platform/render/particles.h"
#include "platform/render/render_world.h"
#include "support/window_fixture.h"

namespace Quarrystone::Platform::Testing {
namespace {

constexpr Rgb Yellow{255, 255, 0};
constexpr Rgb Cyan{0, 255, 255};

// 8 × 8: the upper half (the first rows) yellow, the lower half cyan.
TexturePtr TwoToneTexture() {
    auto t = std::make_shared<Texture>();
    t->name = "two tone";
    t->width = t->height = 8;
    t->pixels.resize(8 * 8 * 4);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            uint8_t* p = &t->pixels[static_cast<size_t>((y * 8 + x) * 4)];
            p[0] = y < 4 ? 255 : 0;
            p[1] = 255;
            p[2] = y < 4 ? 0 : 255;
            p[3] = 255;
        }
    return t;
}

// Draws its screen textures after the camera has rendered.
class ScreenTextures final : public Component {
public:
    TexturePtr texture;
    std::vector<std::pair<glm::vec4, glm::vec4>> rects;   // rectangle, tint
protected:
    void OnAfterRender() override {
        ImmediateDraw& gl = RenderWorld::Of(engine()).draw();
        gl.PushMatrix();
        gl.LoadPixelMatrix();
        for (const auto& [rect, tint] : rects) gl.DrawTexture(rect, texture, tint);
        gl.PopMatrix();
    }
};

using WearDrawing = WindowTest;

TEST_F(WearDrawing, AScreenTextureWithANegativeHeightIsDrawnUprightAndTinted) {
    BuildDemoScene(*window);
    auto& drawer = window->engine().CreateObject("Drawer").Add<ScreenTextures>();
    drawer.texture = TwoToneTexture();
    // x 20..60, y 200 down to 160: the texture's top row at the top.
    drawer.rects.push_back({{20, 200, 40, -40}, glm::vec4(1.0f)});
    // Positive height: mirrored, the top row at the bottom (y 100..140).
    drawer.rects.push_back({{20, 100, 40, 40}, glm::vec4(1.0f)});
    // Tinted red (the yellow half shows red, the cyan half black) at x 250..290, y 160..200.
    drawer.rects.push_back({{250, 200, 40, -40}, glm::vec4(1, 0, 0, 1)});
    window->Step(1);
    const Texture shot = window->Screenshot();
    EXPECT_TRUE(Near(PixelAt(shot, 40, 190), Yellow)) << PixelAt(shot, 40, 190);
    EXPECT_TRUE(Near(PixelAt(shot, 40, 170), Cyan)) << PixelAt(shot, 40, 170);
    EXPECT_TRUE(Near(PixelAt(shot, 40, 130), Cyan)) << PixelAt(shot, 40, 130);
    EXPECT_TRUE(Near(PixelAt(shot, 40, 110), Yellow)) << PixelAt(shot, 40, 110);
    EXPECT_TRUE(Near(PixelAt(shot, 270, 190), Rgb{255, 0, 0})) << PixelAt(shot, 270, 190);
    EXPECT_TRUE(Near(PixelAt(shot, 270, 170), Rgb{0, 0, 0})) << PixelAt(shot, 270, 170);
}

TEST_F(WearDrawing, HorizontalBillboardParticlesLieWhereTheyAreWrittenTurnedAndSized) {
    // A camera straight above the origin, looking down: 10 units of ground across 240 pixels.
    GameObject& eye = window->engine().CreateObject("Eye");
    eye.transform().SetPosition({0, 20, 0});
    eye.transform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)));
    Camera& camera = eye.Add<Camera>();
    camera.orthographic = true;
    camera.orthographicSize = 5;
    camera.isMain = true;
    camera.clearColor = {0, 0, 0, 1};
    auto& ps = window->engine().CreateObject("Decals").Add<ParticleSystem>();
    ps.playOnAwake = false;
    ps.emissionEnabled = false;
    ps.renderMode = ParticleSystem::RenderMode::HorizontalBillboard;
    ps.startLifetime = std::numeric_limits<float>::infinity();
    ps.startColor = {1, 0.5f, 0, 1};
    ps.SetMaxParticles(3);
    ps.Emit(3);
    std::vector<ParticleSystem::Particle> p(3);
    ASSERT_EQ(ps.GetParticles(p), 3);
    p[0].position = {-2, 0.25f, 0};   // a 2 × 2 square
    p[0].startSize = 2;
    p[1].position = {2, 0.25f, 0};    // a 2 × 2 square turned by 45°: a diamond
    p[1].startSize = 2;
    p[1].rotation = 45;
    p[2].position = {0, 0.25f, 3};    // never written: no size, nothing drawn
    p[2].startSize = 0;
    ps.SetParticles(p);
    window->Step(2);
    const Texture shot = window->Screenshot();
    const auto pixel = [&](glm::vec3 world) {
        const glm::vec3 s = camera.WorldToScreenPoint(world);
        return PixelAt(shot, static_cast<int>(s.x), static_cast<int>(s.y));
    };
    const Rgb orange{255, 128, 0}, black{0, 0, 0};
    EXPECT_TRUE(Near(pixel({-2, 0, 0}), orange)) << pixel({-2, 0, 0});
    EXPECT_TRUE(Near(pixel({-2.9f, 0, 0.9f}), orange)) << pixel({-2.9f, 0, 0.9f});   // the square's corner
    EXPECT_TRUE(Near(pixel({-3.3f, 0, 0}), black)) << pixel({-3.3f, 0, 0});
    // The diamond reaches √2 along the axes and not into the square's corners.
    EXPECT_TRUE(Near(pixel({2, 0, 0}), orange)) << pixel({2, 0, 0});
    EXPECT_TRUE(Near(pixel({3.3f, 0, 0}), orange)) << pixel({3.3f, 0, 0});
    EXPECT_TRUE(Near(pixel({2.85f, 0, 0.85f}), black)) << pixel({2.85f, 0, 0.85f});
    EXPECT_TRUE(Near(pixel({0, 0, 3}), black)) << pixel({0, 0, 3});
}

}  // namespace
}  // namespace Quarrystone::Platform::Testing
