/*
 * Builds a small scene with known colours and positions, and reads a drawn frame back as pixels,
 * so that tests can compare the two. The numbers in N feed both the world objects and the
 * interface tree, whose Bind calls name the DemoScene members that BuildRoot fills in. WindowTest
 * opens its window through the screen driver and keeps a plain pointer to it. A frame is read by
 * way of a temporary PNG: request the capture, step one frame, decode the file, reorder its bytes.
 */
#include "window_fixture.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <glm/vec3.hpp>
#include <iterator>
#include <string>
#include <vector>

#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/tween/tween.h"
#include "ui/toolkit/builder.h"
#include "ui/toolkit/member_tween.h"

namespace Quarrystone::Platform::Testing {

namespace {

using Drovn::Game::Toolkit::Node;
namespace Anchor = Drovn::Game::Toolkit::Anchor;

// The demonstration's numbers: window pixels from the bottom-left corner, colours, seconds.
constexpr struct {
    Color clear{0, 0.5f, 0, 1};
    float cameraDistance = 10;
    float orthographicSize = 5;   // 240 pixels show 10 units: 24 pixels a unit
    glm::vec2 buttonAt{10, 10}, buttonSize{100, 60};
    Color buttonColour{1, 0, 0, 1};
    glm::vec2 titleAt{10, 180}, titleSize{200, 50};
    float titleFontSize = 40;
    glm::vec2 swatchAt{220, 10}, swatchSize{90, 60};
    Color swatchFrom{0, 0, 0, 1}, swatchTo{0, 0, 1, 1};
    float swatchSeconds = 0.2f;
} N;

std::shared_ptr<Texture> SpriteTexture() {
    auto t = std::make_shared<Texture>();
    t->name = "demo-sprite";
    t->width = 8;
    t->height = 8;
    // Rows from the top: yellow above, cyan below.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const bool upper = y < 4;
            // Pixels are appended, so the loops must run row by row from the top. Row 3 is still
            // yellow (255, 255, 0), row 4 is the first cyan one (0, 255, 255).
            t->pixels.insert(t->pixels.end(), {uint8_t(upper ? 255 : 0), 255, uint8_t(upper ? 0 : 255), 255});
        }
    return t;
}

// The interface: elements placed by their lower-left corners in screen pixels (the canvas's own
// lower-left corner being the screen's).
Node DemoCanvas() {
    return Node("Canvas").Canvas().Children(
        Node("Button").Anchor(Anchor::BottomLeft).At(N.buttonAt).Size(N.buttonSize)
            .Image(N.buttonColour).Button().Bind(&DemoScene::button),
        Node("Title").Anchor(Anchor::BottomLeft).At(N.titleAt).Size(N.titleSize)
            .Text("DROVN").Hits(false).FontSize(N.titleFontSize).Align(TextAnchor::MiddleLeft).Bind(&DemoScene::text),
        Node("Swatch").Anchor(Anchor::BottomLeft).At(N.swatchAt).Size(N.swatchSize)
            .Image(N.swatchFrom).Hits(false).Bind(&DemoScene::swatch));
}

}  // namespace

// The click handler keeps a raw pointer to the returned scene, so the scene must be alive whenever
// the button is clicked.
std::unique_ptr<DemoScene> BuildDemoScene(SdlEngine& window) {
    Engine& engine = window.engine();

    // The world: a camera in front of the sprite, looking at it.
    GameObject& cameraObject = engine.CreateObject("Camera");
    cameraObject.transform().SetLocalPosition({0, 0, -N.cameraDistance});
    Camera& camera = cameraObject.Add<Camera>();
    camera.orthographic = true;
    camera.orthographicSize = N.orthographicSize;
    camera.clearColor = N.clear;
    camera.isMain = true;

    GameObject& sprite = engine.CreateObject("Sprite");
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "quad";
    // Two units a side at 24 pixels a unit: x 136..184 and y 96..144 in the 320 × 240 window.
    mesh->vertices = {{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}};
    mesh->uv = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    mesh->triangles = {0, 1, 2, 0, 2, 3};
    sprite.Add<MeshFilter>().mesh = mesh;
    auto material = std::make_shared<Material>("Sprites/Default");
    TexturePtr texture = SpriteTexture();
    material->SetMainTexture(texture);
    sprite.Add<MeshRenderer>().SetSharedMaterial(material);
    // The lambda holds its own reference to the texture, which therefore outlives this function;
    // other names get null.
    window.SetTextureSource([texture](std::string_view name) { return name == "demo-sprite" ? texture : nullptr; });

    // The scene goes on the heap before its address is captured, so returning the unique_ptr
    // leaves that address valid.
    auto scene = std::make_unique<DemoScene>(Drovn::Game::Toolkit::BuildRoot<DemoScene>(engine, DemoCanvas()));
    DemoScene* s = scene.get();
    scene->button->onClick.Subscribe([s] { ++s->clicks; });
    Drovn::Game::Toolkit::TweenMember(scene->swatch, &Image::color, N.swatchTo, N.swatchSeconds).SetEase(Ease::Linear);
    return scene;
}

WindowTest::WindowTest() : WindowTest({.width = Width, .height = Height, .title = "Drovn window test", .bootScene = "Demo"}) {}

// The window pointer comes from screen, so screen must stay declared before it in the class.
WindowTest::WindowTest(Drovn::Game::ScreenTesting::ScreenConfig config)
    : screen(Drovn::Game::ScreenTesting::Backend::Window, std::move(config)), window(screen.window()) {}

Texture WindowTest::DrawnFrame() {
    // The process id keeps test programs running at the same time from sharing a file.
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("drovn-drawn-frame-" + std::to_string(::getpid()) + ".png");
    EXPECT_TRUE(window->application().CaptureScreenshot(file, 1));
    window->Step(1);
    std::ifstream in(file, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::filesystem::remove(file);
    Texture2D png(1, 1);
    Texture shot;
    const glm::ivec2 size = window->PixelSize();
    // A missing file arrives here as zero bytes. The failure is recorded without ending the test,
    // and the caller gets a texture with no pixels filled in.
    if (!png.LoadImage(bytes) || png.Width() != size.x || png.Height() != size.y) {
        ADD_FAILURE() << "the capture cannot be read: " << bytes.size() << " bytes";
        return shot;
    }
    shot.width = size.x;
    shot.height = size.y;
    shot.pixels.resize(static_cast<size_t>(size.x) * static_cast<size_t>(size.y) * 4);
    for (size_t i = 0; i < shot.pixels.size(); i += 4) {
        const uint8_t* p = png.Pixels().data() + i;
        uint8_t* q = shot.pixels.data() + i;
        // The decoded bytes are blue, green, red, alpha: 0, 128, 255 becomes 255, 128, 0. Alpha is
        // forced opaque, and the rows keep their order.
        q[0] = p[2], q[1] = p[1], q[2] = p[0], q[3] = 255;
    }
    return shot;
}

}  // namespace Quarrystone::Platform::Testing
