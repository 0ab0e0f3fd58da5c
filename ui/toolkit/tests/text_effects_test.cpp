// The eight-direction outline (its counts, its offsets in order, the shadows' colour, the fancy
// shader's uv1, a disabled outline, one list for every rebuild) and the gradient's texture.

#include <gtest/gtest.h>

#include "platform/ui/mesh.h"
#include "ui/toolkit/tests/support/toolkit_fixture.h"
#include "ui/toolkit/text_effects.h"

namespace Quarrystone::Drovn::Game {
namespace {

using namespace Quarrystone::Platform;
using Quarrystone::Drovn::ImprovedOutline;
using View::UserInterface::GradientTopDown;

// Gives every vertex a uv1 of (1, 1), as a fancy text's generator would.
class MarkUv1 : public Component, public IMeshModifier {
public:
    // Must run before the outline. Run after it, this would write (1, 1) over the shadows too, and
    // the cleared case could not be seen.
    void ModifyMesh(std::vector<UiVertex>& triangles) override {
        for (UiVertex& v : triangles) v.uv1 = {1, 1};
    }
};

class OutlineTest : public Testing::ToolkitTest {
protected:
    // One character of size 20 (10 × 25 under the fixed metrics), white, upper left in its box.
    Text& MakeText(bool markUv1 = false) {
        GameObject& o = Element("Label", {0, 0}, {200, 100});
        Text& t = o.Add<Text>();
        t.fontSize = 20;
        t.SetText("A");
        // Added here, before a test adds its ImprovedOutline to the same object, so the outline
        // copies vertices that are already marked.
        if (markUv1) o.Add<MarkUv1>();
        return t;
    }
    // Builds the mesh with the outline switched off, to give the positions, colours and uv0 that
    // the outlined mesh is compared with. The result is held by value, so later rebuilds do not
    // change it. An outline on the object is enabled on return, whatever its state was before.
    std::vector<UiVertex> BaseOf(Text& t) {
        t.SetVerticesDirty();
        ImprovedOutline* outline = t.object().Find<ImprovedOutline>();
        if (outline) outline->SetEnabled(false);
        std::vector<UiVertex> base = t.Mesh(metrics);
        if (outline) outline->SetEnabled(true);
        return base;
    }
    // Shared by every Mesh call of a test, so the plain and the outlined mesh are laid out with
    // the same character sizes.
    FixedTextMetrics metrics;
};

TEST_F(OutlineTest, OneCharacterEndsWithEightShadowsThenItself) {
    Text& t = MakeText();
    ImprovedOutline& outline = t.object().Add<ImprovedOutline>();
    outline.SetEffectColor({1, 0, 0, 1});
    const std::vector<UiVertex> base = BaseOf(t);
    ASSERT_EQ(base.size(), 6u);
    const std::vector<UiVertex>& m = t.Mesh(metrics);
    // Eight shadows of 6 vertices, then the text's own 6: 8 × 6 + 6 = 54.
    ASSERT_EQ(m.size(), 54u);
    // Distance (1, −1), f = 0.707 in single precision: the eight offsets in their order.
    const float f = 0.707f;
    // Diagonal steps are scaled by f and straight ones are not, so all eight shadows lie about one
    // unit away: 0.707 × √2 ≈ 1. The order matters, because the loop below matches each block of
    // six vertices to one offset.
    const glm::vec2 offsets[8] = {{-1 * f, 1 * f}, {-1 * f, -1 * f}, {1 * f, 1 * f}, {1 * f, -1 * f},
                                  {-1, 0},         {1, 0},           {0, 1},         {0, -1}};
    for (size_t k = 0; k < 8; ++k)
        for (size_t i = 0; i < 6; ++i) {
            // Shadow k fills vertices k × 6 to k × 6 + 5, in the order of the base mesh: k = 2, i
            // = 3 is vertex 15, compared with base[3].
            const UiVertex& v = m[k * 6 + i];
            EXPECT_FLOAT_EQ(v.position.x, base[i].position.x + offsets[k].x) << "step " << k + 1;
            EXPECT_FLOAT_EQ(v.position.y, base[i].position.y + offsets[k].y) << "step " << k + 1;
            EXPECT_EQ(v.color, (Color32{255, 0, 0, 255})) << "step " << k + 1;
            EXPECT_EQ(v.uv0, base[i].uv0);
        }
    for (size_t i = 0; i < 6; ++i) {   // the text's own, drawn last, unmoved and in its colour
        EXPECT_EQ(m[48 + i].position, base[i].position);
        EXPECT_EQ(m[48 + i].color, base[i].color);
    }
}

TEST_F(OutlineTest, TheShadowsAlphaFollowsTheText) {
    Text& t = MakeText();
    t.color = {1, 1, 1, 128.0f / 255.0f};
    ImprovedOutline& outline = t.object().Add<ImprovedOutline>();
    outline.SetEffectColor({0, 0, 0, 1});
    // The effect's alpha of 1 is scaled by the text's 128/255, which gives the byte 128.
    EXPECT_EQ(t.Mesh(metrics)[0].color, (Color32{0, 0, 0, 128}));
    outline.SetUseGraphicAlpha(false);
    // With the graphic's alpha ignored, the effect's own 1 gives 255. Nothing here marks the text
    // dirty, so the setting must reach the next Mesh call by itself.
    EXPECT_EQ(t.Mesh(metrics)[0].color, (Color32{0, 0, 0, 255}));
    // Vertex 48 is the first of the text's own, which keeps its alpha of 128 under either setting.
    EXPECT_EQ(t.Mesh(metrics)[48].color, (Color32{255, 255, 255, 128}));
}

TEST_F(OutlineTest, TheFancyShaderClearsUv1OnTheShadowsOnly) {
    struct Case {
        // Only the fancy shader's name clears uv1. Another material and an empty name both leave
        // the copied (1, 1) in place.
        std::string material;
        bool cleared;
    } cases[] = {{std::string(ImprovedOutline::FancyTextShader), true}, {"Text Effects/Plain Text", false}, {"", false}};
    for (const Case& c : cases) {
        Text& t = MakeText(true);
        t.material = c.material;
        t.object().Add<ImprovedOutline>();
        const auto& m = t.Mesh(metrics);
        ASSERT_EQ(m.size(), 54u);
        for (size_t i = 0; i < 48; ++i)
            EXPECT_EQ(m[i].uv1, c.cleared ? glm::vec2(0, 0) : glm::vec2(1, 1)) << c.material << " vertex " << i;
        for (size_t i = 48; i < 54; ++i) EXPECT_EQ(m[i].uv1, glm::vec2(1, 1)) << c.material;
    }
}

TEST_F(OutlineTest, ADisabledOutlineLeavesTheMeshUntouched) {
    Text& t = MakeText();
    ImprovedOutline& outline = t.object().Add<ImprovedOutline>();
    ASSERT_EQ(t.Mesh(metrics).size(), 54u);
    outline.SetEnabled(false);
    EXPECT_EQ(t.Mesh(metrics).size(), 6u);
    outline.SetEnabled(true);
    EXPECT_EQ(t.Mesh(metrics).size(), 54u);
    t.object().SetActive(false);   // on an inactive object it is not active either
    // Unlike the two SetEnabled calls above, deactivating is followed by an explicit dirty mark,
    // so the 6 comes from a new build.
    t.SetVerticesDirty();
    EXPECT_EQ(t.Mesh(metrics).size(), 6u);
}

TEST_F(OutlineTest, EveryRebuildReusesTheOneList) {
    Text& t = MakeText();
    ImprovedOutline& outline = t.object().Add<ImprovedOutline>();
    // The first build gives the list its storage, so the address taken next is that of a list
    // already holding 54 vertices.
    t.Mesh(metrics);
    const UiVertex* list = outline.Vertices().data();
    // Each text is one character, so each rebuild needs the same 54 vertices and the vector has no
    // reason to grow. A longer text could move the storage and change the address.
    for (const char* s : {"B", "C", "D"}) {
        t.SetText(s);
        ASSERT_EQ(t.Mesh(metrics).size(), 54u);
        EXPECT_EQ(outline.Vertices().data(), list);
    }
}

TEST_F(OutlineTest, AnEmptyTextHasNoOutline) {
    Text& t = MakeText();
    t.SetText("");
    t.object().Add<ImprovedOutline>();
    // No base vertices means nothing to copy: 8 × 0 + 0 = 0.
    EXPECT_TRUE(t.Mesh(metrics).empty());
}

TEST_F(OutlineTest, TheGradientIsABottomAndATopTexelReadBilinearly) {
    GameObject& o = eng.engine().Instantiate([](GameObject& root) {
        RectOf(root);
        RawImage& raw = root.Add<RawImage>();
        // This tint and the texture name below are set so that the test can see the gradient take
        // over: the colour must end up white, which leaves the gradient's own colours untinted.
        raw.color = {0.2f, 0.2f, 0.2f, 0.5f};
        raw.texture = "named";
        GradientTopDown& g = root.Add<GradientTopDown>();
        g.topColor = {1, 0, 0, 1};
        g.bottomColor = {0, 0, 1, 1};
    });
    const RawImage& raw = *o.Find<RawImage>();
    // The texture is already there when Instantiate returns; no frame is stepped first.
    const TexturePtr& texture = o.Find<GradientTopDown>()->texture();
    ASSERT_TRUE(texture);
    EXPECT_EQ(raw.runtimeTexture, texture);
    EXPECT_EQ(raw.color, Colors::White);
    EXPECT_EQ(texture->width, 1);
    EXPECT_EQ(texture->height, 2);
    EXPECT_EQ(texture->filter, Texture::Filter::Bilinear);
    EXPECT_EQ(texture->wrap, Texture::Wrap::Clamp);
    // Pixels read as red, green, blue, alpha from the highest byte down, so opaque red is FF 00 00
    // FF and opaque blue, in the row below, is 00 00 FF FF.
    EXPECT_EQ(texture->PixelAt(0, 0), 0xFF0000FFu);   // rows from the top: the top colour first
    EXPECT_EQ(texture->PixelAt(0, 1), 0x0000FFFFu);

    // With no RawImage beside it, the component makes no texture.
    GameObject& plain = eng.engine().Instantiate([](GameObject& root) { root.Add<GradientTopDown>(); });
    EXPECT_FALSE(plain.Find<GradientTopDown>()->texture());
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game
