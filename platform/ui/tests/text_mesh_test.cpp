// A text's mesh and its modifiers: the quad over the text's block where its alignment puts it, a
// rebuild only when what the text shows changed (or it was asked for), modifiers in component
// order; the outline effect's shadow step; the chains of font assets with their fallbacks.

#include <gtest/gtest.h>

#include "platform/backends/headless/headless_engine.h"
#include "platform/ui/font_asset.h"
#include "platform/ui/graphic.h"
#include "platform/ui/mesh.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace Quarrystone::Platform {
namespace {

// Counts its calls and marks every vertex's uv2 with the call's number.
class Counter : public Component, public IMeshModifier {
public:
    int calls = 0;
    void ModifyMesh(std::vector<UiVertex>& triangles) override {
        ++calls;
        for (UiVertex& v : triangles) v.uv2 = {static_cast<float>(calls), 0};
    }
};

// Doubles the list: what a later modifier sees is what this one left.
class Doubler : public Component, public IMeshModifier {
public:
    void ModifyMesh(std::vector<UiVertex>& triangles) override {
        const size_t n = triangles.size();
        for (size_t i = 0; i < n; ++i) triangles.push_back(triangles[i]);
    }
};

class Shadows : public OutlineEffect {
public:
    void ModifyMesh(std::vector<UiVertex>&) override {}
};

class TextMesh : public ::testing::Test {
protected:
    TextMesh() {
        eng.scenes().Register(0, "Boot", [](Scene&) {});
        eng.Boot(0);
    }
    // A 200 × 100 text box with its lower-left corner at the origin of its own space.
    Text& MakeText(std::string_view s, TextAnchor anchor) {
        GameObject& o = eng.engine().CreateObject("Label");
        RectTransform& r = RectOf(o);
        r.SetPivot({0, 0});
        r.SetSizeDelta({200, 100});
        Text& t = o.Add<Text>();
        t.fontSize = 20;
        t.alignment = anchor;
        t.color = {1, 0.5f, 0, 1};
        t.SetText(s);
        return t;
    }
    HeadlessEngine eng;
    FixedTextMetrics metrics;
};

TEST_F(TextMesh, OneQuadOverTheBlockAtItsAlignment) {
    // Fixed metrics: a character of size 20 is 10 wide, a line 25 high; "ab" is 20 × 25.
    struct Case {
        TextAnchor anchor;
        float x0, y0;
    } cases[] = {
        {TextAnchor::UpperLeft, 0, 75},   {TextAnchor::MiddleCenter, 90, 37.5f},
        {TextAnchor::LowerRight, 180, 0}, {TextAnchor::UpperCenter, 90, 75},
    };
    for (const Case& c : cases) {
        Text& t = MakeText("ab", c.anchor);
        const std::vector<UiVertex>& m = t.Mesh(metrics);
        ASSERT_EQ(m.size(), 6u);
        const glm::vec2 ll{c.x0, c.y0}, ur{c.x0 + 20, c.y0 + 25};
        const glm::vec2 expected[6] = {ll, {ll.x, ur.y}, ur, ur, {ur.x, ll.y}, ll};
        const glm::vec2 uv[6] = {{0, 0}, {0, 1}, {1, 1}, {1, 1}, {1, 0}, {0, 0}};
        for (size_t i = 0; i < 6; ++i) {
            EXPECT_FLOAT_EQ(m[i].position.x, expected[i].x) << static_cast<int>(c.anchor) << " vertex " << i;
            EXPECT_FLOAT_EQ(m[i].position.y, expected[i].y) << static_cast<int>(c.anchor) << " vertex " << i;
            EXPECT_EQ(m[i].uv0, uv[i]);
            EXPECT_EQ(m[i].color, (Color32{255, 128, 0, 255}));
        }
    }
}

TEST_F(TextMesh, LinesBreakAtTheBoxWidthAndAtLineBreaks) {
    // At 10 a character in a box 200 wide: "aaaaaaaaaa" / "aaaaaaaaaa aa" / "b".
    Text& t = MakeText("aaaaaaaaaa aaaaaaaaaa aa\nb", TextAnchor::UpperLeft);
    const auto& m = t.Mesh(metrics);
    ASSERT_EQ(m.size(), 6u);
    EXPECT_FLOAT_EQ(m[2].position.x - m[0].position.x, 130.0f);   // the widest line
    EXPECT_FLOAT_EQ(m[2].position.y - m[0].position.y, 75.0f);    // three lines of 25
    EXPECT_TRUE(MakeText("", TextAnchor::UpperLeft).Mesh(metrics).empty());
}

TEST_F(TextMesh, ModifiersRunInOrderOnlyWhenTheTextIsRebuilt) {
    Text& t = MakeText("a", TextAnchor::UpperLeft);
    EXPECT_FALSE(t.HasMeshModifiers());
    Doubler& doubler = t.object().Add<Doubler>();
    Counter& counter = t.object().Add<Counter>();
    EXPECT_TRUE(t.HasMeshModifiers());
    EXPECT_EQ(t.Mesh(metrics).size(), 12u);
    EXPECT_EQ(counter.calls, 1);
    EXPECT_EQ(t.Mesh(metrics)[11].uv2.x, 1.0f);   // the counter ran after the doubler
    t.Mesh(metrics);
    EXPECT_EQ(counter.calls, 1);                    // steady: not rebuilt
    const auto changes = std::initializer_list<std::function<void()>>{
        [&] { t.SetText("b"); },
        [&] { t.fontSize = 30; },
        [&] { t.color = {0, 0, 0, 1}; },
        [&] { t.alignment = TextAnchor::LowerLeft; },
        [&] { RectOf(t.object()).SetSizeDelta({300, 100}); },
        [&] { t.SetVerticesDirty(); },
    };
    int expected = 1;
    for (const auto& change : changes) {
        change();
        t.Mesh(metrics);
        EXPECT_EQ(counter.calls, ++expected);
    }
    t.Mesh(metrics, 2.0f);   // drawn at another scale
    EXPECT_EQ(counter.calls, ++expected);
    (void)doubler;
}

TEST_F(TextMesh, EnablingOrDisablingAnEffectRebuildsItsGraphic) {
    Text& t = MakeText("a", TextAnchor::UpperLeft);
    Shadows& effect = t.object().Add<Shadows>();
    Counter& counter = t.object().Add<Counter>();
    t.Mesh(metrics);
    effect.SetEnabled(false);
    t.Mesh(metrics);
    effect.SetEnabled(true);
    t.Mesh(metrics);
    effect.SetEffectDistance({2, 2});
    t.Mesh(metrics);
    EXPECT_EQ(counter.calls, 4);
}

TEST_F(TextMesh, TheShadowStepMovesAndColoursTheRangeAndAppendsAFreshCopy) {
    Text& t = MakeText("a", TextAnchor::UpperLeft);
    Shadows& effect = t.object().Add<Shadows>();
    EXPECT_EQ(effect.effectDistance(), glm::vec2(1, -1));
    struct Case {
        bool useGraphicAlpha;
        uint8_t vertexAlpha, effectAlpha, expected;
    } cases[] = {{true, 255, 128, 128}, {true, 128, 128, 64}, {true, 0, 255, 0}, {true, 200, 200, 156}, {false, 128, 128, 128}};
    for (const Case& c : cases) {
        effect.SetUseGraphicAlpha(c.useGraphicAlpha);
        std::vector<UiVertex> v(3);
        for (size_t i = 0; i < 3; ++i) {
            v[i].position = {static_cast<float>(i), 10, 0};
            v[i].color = {255, 255, 255, c.vertexAlpha};
        }
        effect.ApplyShadow(v, {10, 20, 30, c.effectAlpha}, 1, 3, 0.5f, -2.0f);
        ASSERT_EQ(v.size(), 5u);
        EXPECT_EQ(v[0].position, glm::vec3(0, 10, 0));            // outside the range
        EXPECT_EQ(v[1].position, glm::vec3(1.5f, 8, 0));
        EXPECT_EQ(v[2].position, glm::vec3(2.5f, 8, 0));
        EXPECT_EQ(v[1].color, (Color32{10, 20, 30, c.expected}));
        EXPECT_EQ(v[3].position, glm::vec3(1, 10, 0));            // the fresh copies, unmoved
        EXPECT_EQ(v[4].color, (Color32{255, 255, 255, c.vertexAlpha}));
    }
    effect.SetEffectDistance({1000, -700});
    EXPECT_EQ(effect.effectDistance(), glm::vec2(600, -600));
}

TEST(FontAssetChains, FallbacksDepthFirstEachOnceAndBounded) {
    HeadlessEngine eng;
    FontAssets& assets = FontAssets::Of(eng.engine());
    auto a = std::make_shared<FontAsset>(FontAsset{.name = "A", .face = "FaceA"});
    auto b = std::make_shared<FontAsset>(FontAsset{.name = "B", .face = "FaceB"});
    auto c = std::make_shared<FontAsset>(FontAsset{.name = "C", .face = "FaceC"});
    a->fallbackFontAssetTable = {b, c};
    b->fallbackFontAssetTable = {c, a};   // a cycle back to A
    assets.Register(a);
    std::vector<const FontAsset*> chain;
    assets.Chain("A", chain);
    ASSERT_EQ(chain.size(), 3u);
    EXPECT_EQ(chain[0], a.get());
    EXPECT_EQ(chain[1], b.get());
    EXPECT_EQ(chain[2], c.get());
    b->fallbackFontAssetTable.pop_back();   // the cycle broken again (shared owners)
    assets.Chain("B", chain);   // not registered: a face name
    EXPECT_TRUE(chain.empty());
    assets.Chain("DejaVuSans", chain);
    EXPECT_TRUE(chain.empty());

    // A long line of fallbacks is cut at MaxFaces.
    auto head = std::make_shared<FontAsset>(FontAsset{.name = "Long"});
    FontAsset* last = head.get();
    std::vector<std::shared_ptr<FontAsset>> keep;
    for (int i = 0; i < 40; ++i) {
        keep.push_back(std::make_shared<FontAsset>());
        last->fallbackFontAssetTable.push_back(keep.back());
        last = keep.back().get();
    }
    assets.Register(head);
    assets.Chain("Long", chain);
    EXPECT_EQ(chain.size(), FontAssets::MaxFaces);

    // Registering a name again replaces the asset.
    auto a2 = std::make_shared<FontAsset>(FontAsset{.name = "A", .face = "Other"});
    assets.Register(a2);
    EXPECT_EQ(assets.Find("A"), a2);
}

}  // namespace
}  // namespace Quarrystone::Platform
