// The placeholder unit shader's material rules in a real window: "_DamageColor" added over the
// mesh (through the texture's silhouette, so that the picture's clear parts stay clear) and
// "_DissolveAmount" as the mesh's opacity; and the reading of those properties on its own.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "platform/backends/sdl2/unit_material.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "support/window_fixture.h"

namespace Quarrystone::Platform::Testing {
namespace {

constexpr Rgb MaterialBackdrop{0, 0, 0};

TEST(UnitMaterialLook, ReadsTheTintTheFlashAndTheDissolveWithinRange) {
    EXPECT_EQ(UnitMaterialLookOf(nullptr).tint, glm::vec4(1.0f));
    Material m("Custom/Unit");
    m.SetColor({0.5f, 0.5f, 0.5f, 1.0f});
    m.SetColor(MaterialProperty::DamageColor, {0.6f, -1.0f, 3.0f, 1.0f});
    m.SetFloat(MaterialProperty::DissolveAmount, 0.25f);
    const UnitMaterialLook look = UnitMaterialLookOf(&m);
    EXPECT_EQ(look.tint, glm::vec4(0.5f, 0.5f, 0.5f, 0.25f));
    EXPECT_EQ(look.flash, glm::vec3(0.6f, 0.0f, 1.0f));
    EXPECT_TRUE(look.HasFlash());
    // Untextured: the flash added into the colour, clamped.
    EXPECT_EQ(UntexturedColor(look, glm::vec4(1.0f)), glm::vec4(1.0f, 0.5f, 1.0f, 0.25f));
    // A dissolve that is not a number leaves the mesh whole; black adds nothing.
    m.SetFloat(MaterialProperty::DissolveAmount, std::numeric_limits<float>::quiet_NaN());
    m.SetColor(MaterialProperty::DamageColor, {0, 0, 0, 1});
    EXPECT_FLOAT_EQ(UnitMaterialLookOf(&m).tint.a, 1.0f);
    EXPECT_FALSE(UnitMaterialLookOf(&m).HasFlash());
}

// An orthographic camera 10 units in front of the origin, 24 pixels a unit, the origin at the
// window's centre (160, 120), over a black clear colour.
class UnitMaterialDrawing : public WindowTest {
protected:
    UnitMaterialDrawing() {
        GameObject& o = window->engine().CreateObject("Camera");
        o.transform().SetLocalPosition({0, 0, -10});
        Camera& camera = o.Add<Camera>();
        camera.orthographic = true;
        camera.orthographicSize = 5;
        camera.clearColor = {0, 0, 0, 1};
        camera.isMain = true;
    }
    // A 4 × 4 quad (x 112..208) with the material.
    MeshRenderer& Quad(MaterialPtr material) {
        GameObject& o = window->engine().CreateObject("Unit");
        auto mesh = std::make_shared<Mesh>();
        mesh->vertices = {{-2, -2, 0}, {-2, 2, 0}, {2, 2, 0}, {2, -2, 0}};
        mesh->uv = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        mesh->triangles = {0, 1, 2, 0, 2, 3};
        o.Add<MeshFilter>().mesh = mesh;
        auto& renderer = o.Add<MeshRenderer>();
        renderer.SetSharedMaterial(std::move(material));
        return renderer;
    }
    Rgb At(int x, int y) { return PixelAt(window->Screenshot(), x, y); }
};

TEST_F(UnitMaterialDrawing, TheDamageColourIsAddedOverThePictureAndNotOverItsClearParts) {
    // Dark green on the left half, clear on the right.
    auto texture = std::make_shared<Texture>();
    texture->name = "half unit";
    texture->width = 8;
    texture->height = 2;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 8; ++x)
            texture->pixels.insert(texture->pixels.end(), {0, 100, 0, uint8_t(x < 4 ? 255 : 0)});
    auto material = std::make_shared<Material>("Custom/Unit");
    material->SetColor({1, 1, 1, 1});
    material->SetMainTexture(texture);
    material->SetColor(MaterialProperty::DamageColor, {0, 0, 0, 1});
    MeshRenderer& renderer = Quad(material);
    window->Step(1);
    EXPECT_TRUE(Near(At(130, 120), Rgb{0, 100, 0})) << At(130, 120);
    renderer.material()->SetColor(MaterialProperty::DamageColor, {0.8f, 0.0f, 0.4f, 1.0f});
    window->Step(1);
    EXPECT_TRUE(Near(At(130, 120), Rgb{204, 100, 102})) << At(130, 120);
    EXPECT_TRUE(Near(At(190, 120), MaterialBackdrop)) << At(190, 120);   // the clear half stays clear
    renderer.material()->SetColor(MaterialProperty::DamageColor, {0, 0, 0, 1});
    window->Step(1);
    EXPECT_TRUE(Near(At(130, 120), Rgb{0, 100, 0})) << At(130, 120);
}

TEST_F(UnitMaterialDrawing, TheDissolveAmountIsTheMeshsOpacityAndAFlashWithoutTextureIsAddedToItsColour) {
    auto material = std::make_shared<Material>("Custom/Dissolve");
    material->SetColor({0.0f, 0.0f, 1.0f, 1.0f});
    material->SetFloat(MaterialProperty::DissolveAmount, 1.0f);
    MeshRenderer& renderer = Quad(material);
    window->Step(1);
    EXPECT_TRUE(Near(At(160, 120), Rgb{0, 0, 255})) << At(160, 120);
    renderer.material()->SetFloat(MaterialProperty::DissolveAmount, 0.5f);
    window->Step(1);
    EXPECT_TRUE(Near(At(160, 120), Rgb{0, 0, 128})) << At(160, 120);
    renderer.material()->SetFloat(MaterialProperty::DissolveAmount, 0.0f);
    window->Step(1);
    EXPECT_TRUE(Near(At(160, 120), MaterialBackdrop)) << At(160, 120);
    renderer.material()->SetFloat(MaterialProperty::DissolveAmount, 1.0f);
    renderer.material()->SetColor(MaterialProperty::DamageColor, {1.0f, 0.0f, 0.0f, 1.0f});
    window->Step(1);
    EXPECT_TRUE(Near(At(160, 120), Rgb{255, 0, 255})) << At(160, 120);
}

}  // namespace
}  // namespace Quarrystone::Platform::Testing
