// The effects' drawing rules in a real window: a trail tinted by its material's "_Color", a line's
// width multiplier, and a mesh whose texture scrolls along u by its material's "_Offset" (repeating
// past the texture's edge); and the cutting of scrolled triangles on its own.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/backends/sdl2/uv_scroll.h"
#include "platform/render/camera.h"
#include "platform/render/lines.h"
#include "platform/render/material.h"
#include "support/window_fixture.h"

namespace Quarrystone::Platform::Testing {
namespace {

constexpr Rgb Black{0, 0, 0};
constexpr Rgb Red{255, 0, 0};
constexpr Rgb Blue{0, 0, 255};

// An orthographic camera 10 units in front of the origin, looking along +z: 24 pixels a unit, the
// origin at the window's centre (160, 120).
class EffectDrawing : public WindowTest {
protected:
    EffectDrawing() {
        GameObject& o = window->engine().CreateObject("Camera");
        o.transform().SetLocalPosition({0, 0, -10});
        Camera& camera = o.Add<Camera>();
        camera.orthographic = true;
        camera.orthographicSize = 5;
        camera.clearColor = {0, 0, 0, 1};
        camera.isMain = true;
    }
    Rgb At(int x, int y) { return PixelAt(window->Screenshot(), x, y); }
    static MaterialPtr Tinted(glm::vec4 colour) {
        auto m = std::make_shared<Material>("Effects/Unlit");
        m->SetColor(colour);
        return m;
    }
};

TEST_F(EffectDrawing, ATrailIsTintedByItsMaterialsColour) {
    GameObject& o = window->engine().CreateObject("Streak");
    auto& trail = o.Add<TrailRenderer>();
    trail.minVertexDistance = 0;
    trail.SetSharedMaterial(Tinted({1, 0, 0, 1}));
    for (float x : {-3.0f, -1.0f, 1.0f, 3.0f}) {
        o.transform().SetPosition({x, 0, 0});
        window->Step(1);
    }
    window->Step(1);
    EXPECT_TRUE(Near(At(160, 120), Red)) << At(160, 120);
    trail.material()->SetColor({0, 0, 1, 1});
    window->Step(1);
    EXPECT_TRUE(Near(At(160, 120), Blue)) << At(160, 120);
    trail.material()->SetColor({0, 0, 1, 0});   // faded out: nothing shows
    window->Step(1);
    EXPECT_TRUE(Near(At(160, 120), Black)) << At(160, 120);
    EXPECT_TRUE(Near(At(160, 150), Black)) << At(160, 150);
}

TEST_F(EffectDrawing, ALinesWidthMultiplierScalesItsWidth) {
    GameObject& o = window->engine().CreateObject("Line");
    auto& line = o.Add<LineRenderer>();
    line.SetPositions({{-4, 0, 0}, {4, 0, 0}});
    line.startWidth = line.endWidth = 0.5f;   // 12 pixels
    line.SetSharedMaterial(Tinted({1, 0, 0, 1}));
    window->Step(1);
    EXPECT_TRUE(Near(At(160, 124), Red)) << At(160, 124);
    EXPECT_TRUE(Near(At(160, 129), Black)) << At(160, 129);
    line.widthMultiplier = 2;   // 24 pixels
    window->Step(1);
    EXPECT_TRUE(Near(At(160, 129), Red)) << At(160, 129);
    EXPECT_TRUE(Near(At(160, 134), Black)) << At(160, 134);
}

// A 4 × 4 quad (96 pixels, x 112..208) with a texture red on its left half and blue on its right.
TEST_F(EffectDrawing, AMeshsTextureScrollsByItsMaterialsOffset) {
    auto texture = std::make_shared<Texture>();
    texture->name = "halves";
    texture->width = 8;
    texture->height = 2;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 8; ++x) texture->pixels.insert(texture->pixels.end(), {uint8_t(x < 4 ? 255 : 0), 0, uint8_t(x < 4 ? 0 : 255), 255});
    GameObject& o = window->engine().CreateObject("Scroll");
    auto mesh = std::make_shared<Mesh>();
    mesh->vertices = {{-2, -2, 0}, {-2, 2, 0}, {2, 2, 0}, {2, -2, 0}};
    mesh->uv = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    mesh->triangles = {0, 1, 2, 0, 2, 3};
    o.Add<MeshFilter>().mesh = mesh;
    auto material = std::make_shared<Material>("Effects/Scroll");
    material->SetMainTexture(texture);
    material->SetFloat(MaterialProperty::Offset, 0.0f);
    auto& renderer = o.Add<MeshRenderer>();
    renderer.SetSharedMaterial(material);

    const struct {
        float offset;
        Rgb at10, at40, at60, at90;   // at these hundredths of the quad's width
    } cases[] = {
        {0.0f, Red, Red, Blue, Blue},
        {0.5f, Blue, Blue, Red, Red},
        {0.25f, Red, Blue, Blue, Red},   // u + 0.25: 0.35, 0.65, 0.85, 1.15 → 0.15
        {1.0f, Red, Red, Blue, Blue},    // a whole turn
        {-0.25f, Blue, Red, Red, Blue},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offset);
        renderer.material()->SetFloat(MaterialProperty::Offset, c.offset);
        window->Step(1);
        const Texture shot = window->Screenshot();
        const auto x = [](int hundredths) { return 112 + 96 * hundredths / 100; };
        EXPECT_TRUE(Near(PixelAt(shot, x(10), 120), c.at10)) << PixelAt(shot, x(10), 120);
        EXPECT_TRUE(Near(PixelAt(shot, x(40), 120), c.at40)) << PixelAt(shot, x(40), 120);
        EXPECT_TRUE(Near(PixelAt(shot, x(60), 140), c.at60)) << PixelAt(shot, x(60), 140);
        EXPECT_TRUE(Near(PixelAt(shot, x(90), 100), c.at90)) << PixelAt(shot, x(90), 100);
        EXPECT_TRUE(Near(PixelAt(shot, 220, 120), Black)) << PixelAt(shot, 220, 120);   // beside it
    }
}

float Area(const std::vector<SDL_Vertex>& v, const std::vector<int>& idx) {
    float area = 0;
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        const SDL_FPoint a = v[size_t(idx[i])].position, b = v[size_t(idx[i + 1])].position, c = v[size_t(idx[i + 2])].position;
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
    }
    return area;
}

// The pieces cover the triangles exactly and sample inside 0..1; a texture point keeps its place:
// where u + offset was w + k, the piece samples w.
TEST(UvScroll, PiecesCoverTheTrianglesAndSampleInsideTheTexture) {
    const std::vector<SDL_Vertex> quad = {{{0, 0}, {255, 255, 255, 255}, {0, 0}},
                                          {{0, 10}, {255, 255, 255, 255}, {0, 1}},
                                          {{100, 10}, {255, 255, 255, 255}, {1, 1}},
                                          {{100, 0}, {255, 255, 255, 255}, {1, 0}}};
    const std::vector<int> triangles = {0, 1, 2, 0, 2, 3};
    for (const float offset : {0.0f, 0.25f, 0.5f, 0.999f, 3.75f, -0.4f, NAN}) {
        SCOPED_TRACE(offset);
        std::vector<SDL_Vertex> v;
        std::vector<int> idx;
        ScrollTrianglesAlongU(quad, triangles, offset, v, idx);
        EXPECT_NEAR(Area(v, idx), 1000, 1e-2);
        const float shift = std::isfinite(offset) ? offset : 0.0f;
        for (const SDL_Vertex& p : v) {
            ASSERT_GE(p.tex_coord.x, 0.0f);
            ASSERT_LE(p.tex_coord.x, 1.0f);
            // The screen x of a point is 100 u: its sample is the fraction of u + offset.
            const float u = p.position.x / 100 + shift;
            const float expected = u - std::floor(u);
            const float got = p.tex_coord.x;
            EXPECT_TRUE(std::fabs(got - expected) < 1e-4f || std::fabs(got - 1) < 1e-4f || got < 1e-4f) << got << " vs " << expected;
        }
        // Cut once for a shifted quad, not at all for none.
        EXPECT_EQ(idx.size() > triangles.size(), shift != 0 && shift != std::floor(shift));
    }
    // An index out of range is left out.
    std::vector<SDL_Vertex> v;
    std::vector<int> idx;
    ScrollTrianglesAlongU(quad, {0, 1, 9}, 0.5f, v, idx);
    EXPECT_TRUE(idx.empty());
}

}  // namespace
}  // namespace Quarrystone::Platform::Testing
