// The SDL2 backend in a real window: what the demonstration scene draws, pixel by pixel; clicks,
// focus and minimising arriving through SDL's event queue; the alert panel; the debug panel.

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/debugpanel/debug_panel.h"
#include "platform/image/texture.h"
#include "platform/render/camera.h"
#include "platform/render/render_world.h"
#include "platform/services/native_alerts.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_system.h"
#include "support/window_fixture.h"
#include "ui/toolkit/builder.h"

namespace Quarrystone::Platform::Testing {
namespace {

using Drovn::Game::Toolkit::BuildRoot;
using Drovn::Game::Toolkit::Node;
namespace Anchor = Drovn::Game::Toolkit::Anchor;

constexpr Rgb WindowGreen{0, 128, 0};
constexpr Rgb WindowRed{255, 0, 0};
constexpr Rgb WindowYellow{255, 255, 0};
constexpr Rgb WindowCyan{0, 255, 255};
constexpr Rgb WindowBlue{0, 0, 255};
constexpr Rgb WindowBlack{0, 0, 0};
constexpr Rgb WindowWhite{255, 255, 255};

class DemoWindow : public WindowTest {
protected:
    DemoWindow() : scene(BuildDemoScene(*window)) {}
    std::unique_ptr<DemoScene> scene;
};

TEST_F(DemoWindow, ScreenshotShowsTheWorldTheCanvasAndTheFinishedTween) {
    window->Step(30);   // half a second: the 0.2 s tween has ended
    const Texture shot = window->Screenshot();
    ASSERT_EQ(shot.width, Width);
    ASSERT_EQ(shot.height, Height);
    EXPECT_EQ(window->RendererName(), "software");

    struct Probe {
        const char* what;
        int x, y;
        Rgb expected;
    };
    const Probe probes[] = {
        {"camera's clear colour, upper right", 300, 150, WindowGreen},
        {"camera's clear colour, lower middle", 160, 5, WindowGreen},
        {"sprite, upper texel row", 160, 132, WindowYellow},
        {"sprite, lower texel row", 160, 108, WindowCyan},
        {"just outside the sprite's right edge", 186, 120, WindowGreen},
        {"button's face", 60, 40, WindowRed},
        {"button's face, corner", 12, 12, WindowRed},
        {"just outside the button", 112, 40, WindowGreen},
        {"swatch, after its tween", 265, 40, WindowBlue},
    };
    for (const Probe& p : probes) EXPECT_TRUE(Near(PixelAt(shot, p.x, p.y), p.expected)) << p.what << ": " << PixelAt(shot, p.x, p.y);
}

TEST_F(DemoWindow, AFrameDrawsOnlyWhenWhatItDrawsChangedOrTheWindowLostIt) {
    window->Step(30);   // the tween has ended: nothing moves
    uint64_t drawn = window->FramesDrawn();
    const auto drawsOnce = [&](const char* what) {
        window->Step(4);
        EXPECT_EQ(window->FramesDrawn(), drawn + 1) << what;
        drawn = window->FramesDrawn();
    };
    window->Step(10);
    EXPECT_EQ(window->FramesDrawn(), drawn) << "nothing changed: nothing drawn";
    scene->swatch->color = {1, 0, 0, 1};
    drawsOnce("a colour changed");
    scene->text->SetText("OTHER");
    drawsOnce("a text changed");
    scene->button->transform().SetLocalPosition(scene->button->transform().localPosition() + glm::vec3(3, 0, 0));
    drawsOnce("an element moved");
    scene->swatch->object().SetActive(false);
    drawsOnce("an element was hidden");
    PushWindowEvent(SDL_WINDOWEVENT_EXPOSED);
    drawsOnce("the window was exposed");
    Camera* camera = RenderWorld::Of(window->engine()).MainCamera();
    ASSERT_NE(camera, nullptr);
    camera->clearColor = {0, 0, 1, 1};
    drawsOnce("the world changed");
    DebugPanel::Of(window->engine()).visible = true;
    window->Step(3);
    EXPECT_EQ(window->FramesDrawn(), drawn + 3) << "the debug panel shows: every frame draws";
    DebugPanel::Of(window->engine()).visible = false;
    window->Step(3);
    EXPECT_EQ(window->FramesDrawn(), drawn + 4) << "the panel hidden: one frame draws without it";
    // What the frames drew is what the state draws.
    EXPECT_TRUE(Near(PixelAt(window->Screenshot(), 300, 150), WindowBlue));
}

TEST_F(DemoWindow, AScreenCaptureIsAPngOfTheFrameAtItsSuperSize) {
    window->Step(30);
    const Texture shot = window->Screenshot();
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("drovn-capture-" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(window->application().CaptureScreenshot(file, 2));
    window->Step(1);
    std::ifstream in(file, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::filesystem::remove(file);
    Texture2D png(1, 1);
    ASSERT_TRUE(png.LoadImage(bytes)) << bytes.size() << " bytes in " << file;
    ASSERT_EQ(png.Width(), 2 * Width);
    ASSERT_EQ(png.Height(), 2 * Height);
    // The picture's rows run from the top, the screenshot's points from the bottom; every pixel
    // of the frame is a 2 × 2 square of the file.
    const auto pixel = [&](int x, int y, int dx, int dy) {
        const size_t at = (static_cast<size_t>(2 * (Height - 1 - y) + dy) * static_cast<size_t>(png.Width()) +
                           static_cast<size_t>(2 * x + dx)) * 4;
        return Rgb{png.Pixels()[at + 2], png.Pixels()[at + 1], png.Pixels()[at]};
    };
    for (glm::ivec2 p : {glm::ivec2(60, 40), glm::ivec2(160, 132), glm::ivec2(160, 108), glm::ivec2(300, 150)})
        for (int d = 0; d < 4; ++d)
            EXPECT_TRUE(Near(pixel(p.x, p.y, d % 2, d / 2), PixelAt(shot, p.x, p.y)))
                << p.x << ", " << p.y << " (" << d << "): " << pixel(p.x, p.y, d % 2, d / 2) << " against " << PixelAt(shot, p.x, p.y);
}

TEST_F(DemoWindow, ATurnedSpriteIsDrawnTurned) {
    // Turned 45 degrees about the view's axis the square stands on a corner: its corners reach
    // 34 pixels up, down and to the sides, and the square's own corners are empty.
    GameObject* sprite = nullptr;
    for (size_t i = 0; i < window->scenes().Active().RootCount(); ++i)
        if (window->scenes().Active().Root(i).name() == "Sprite") sprite = &window->scenes().Active().Root(i);
    ASSERT_NE(sprite, nullptr);
    sprite->transform().SetLocalRotation(glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 0, 1)));
    window->Step(1);
    const Texture shot = window->Screenshot();
    EXPECT_TRUE(Near(PixelAt(shot, 160, 150), WindowYellow)) << PixelAt(shot, 160, 150);
    EXPECT_TRUE(Near(PixelAt(shot, 160, 90), WindowCyan)) << PixelAt(shot, 160, 90);
    for (glm::ivec2 p : {glm::ivec2(181, 141), glm::ivec2(139, 141), glm::ivec2(181, 99), glm::ivec2(139, 99)})
        EXPECT_TRUE(Near(PixelAt(shot, p.x, p.y), WindowGreen)) << p.x << ", " << p.y << ": " << PixelAt(shot, p.x, p.y);
}

TEST_F(DemoWindow, TheTweenIsDrawnWhereItStands) {
    // Frames of 0.05 s: the tween, made before the first frame, moves 0.05 s in each frame's
    // tween phase, so after two frames it stands at 0.1 of 0.2 s.
    window->Step(2, 0.05f);
    const Rgb half = PixelAt(window->Screenshot(), 265, 40);
    EXPECT_TRUE(Near(half, {0, 0, 128}, 4)) << half;
    window->Step(2, 0.05f);
    EXPECT_TRUE(Near(PixelAt(window->Screenshot(), 265, 40), WindowBlue)) << PixelAt(window->Screenshot(), 265, 40);
}

TEST_F(DemoWindow, TheTextIsDrawnInsideItsBoxInItsColour) {
    window->Step(1);
    const Texture shot = window->Screenshot();
    int white = 0, other = 0;
    for (int y = 180; y < 230; ++y)
        for (int x = 10; x < 210; ++x) {
            const Rgb c = PixelAt(shot, x, y);
            if (Near(c, {255, 255, 255}, 24)) ++white;
            // Anything else is the green or its blend with the white at a glyph's edge.
            const bool blend = std::abs(c.r - c.b) <= 2 && c.g >= 126 && c.g + 2 >= c.r;
            other += !blend;
        }
    // "DROVN" at 40 pixels covers a good part of its box, in white, smoothed into the green.
    EXPECT_GT(white, 300);
    EXPECT_EQ(other, 0);
    // Nothing of it spills below the box or beyond the text's end.
    for (int x = 10; x < 310; ++x) EXPECT_TRUE(Near(PixelAt(shot, x, 175), WindowGreen)) << "x " << x;
    for (int y = 180; y < 230; ++y) EXPECT_TRUE(Near(PixelAt(shot, 212, y), WindowGreen)) << "y " << y;

    // In another colour the same pixels are covered, the glyphs' cores in that colour.
    scene->text->color = {1, 1, 0, 1};
    window->Step(1);
    const Texture yellow = window->Screenshot();
    int moved = 0, yellowCores = 0;
    for (int y = 180; y < 230; ++y)
        for (int x = 10; x < 210; ++x) {
            moved += Near(PixelAt(shot, x, y), WindowGreen, 0) != Near(PixelAt(yellow, x, y), WindowGreen, 0);
            yellowCores += Near(PixelAt(shot, x, y), {255, 255, 255}, 0) && Near(PixelAt(yellow, x, y), WindowYellow, 0);
        }
    EXPECT_EQ(moved, 0);
    EXPECT_GT(yellowCores, 300);
}

TEST_F(DemoWindow, AClickThroughSdlsEventQueueReachesTheButton) {
    window->Step(1);
    Click(60, 40);
    EXPECT_EQ(scene->clicks, 1);
    // The pointer is the mouse, at the point from the bottom-left corner.
    const Input& input = UiSystem::Of(window->engine()).input();
    EXPECT_EQ(input.MousePosition(), glm::vec2(60, 40));

    struct Miss {
        const char* what;
        int x, y;
    };
    for (const Miss& m : {Miss{"right of the button", 120, 40}, Miss{"above it", 60, 80}, Miss{"on the swatch", 265, 40},
                          Miss{"where it would be with y down", 60, Height - 40}}) {
        Click(m.x, m.y);
        EXPECT_EQ(scene->clicks, 1) << m.what;
    }
    // Pressed on the button, released off it: no click.
    PushMouse(true, 60, 40);
    window->Step(1);
    PushMouseMove(200, 150);
    PushMouse(false, 200, 150);
    window->Step(1);
    EXPECT_EQ(scene->clicks, 1);
    Click(100, 65);
    EXPECT_EQ(scene->clicks, 2);
}

TEST_F(DemoWindow, AFingerIsATouchAndDrivesTheMouse) {
    window->Step(1);
    const auto finger = [&](Uint32 type, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = 5150;
        e.tfinger.x = x / Width;
        e.tfinger.y = 1.0f - y / Height;   // SDL's fingers are normalised from the top
        e.tfinger.windowID = window->WindowId();
        SDL_PushEvent(&e);
    };
    const Input& input = UiSystem::Of(window->engine()).input();
    finger(SDL_FINGERDOWN, 60, 40);
    window->Step(1);
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).fingerId, 0);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_NEAR(input.GetTouch(0).position.x, 60, 0.01);
    EXPECT_NEAR(input.GetTouch(0).position.y, 40, 0.01);
    EXPECT_TRUE(input.GetMouseButton(0));
    finger(SDL_FINGERUP, 60, 40);
    window->Step(1);
    EXPECT_EQ(scene->clicks, 1);
    window->Step(1);
    EXPECT_EQ(input.TouchCount(), 0);
}

TEST_F(DemoWindow, WithoutMultiTouchOnlyTheFirstFingerCounts) {
    window->Step(1);
    const auto finger = [&](Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        e.tfinger.x = x / Width;
        e.tfinger.y = 1.0f - y / Height;
        SDL_PushEvent(&e);
    };
    const Input& input = UiSystem::Of(window->engine()).input();
    finger(SDL_FINGERDOWN, 1, 200, 150);
    finger(SDL_FINGERDOWN, 2, 60, 40);
    window->Step(1);
    EXPECT_EQ(input.TouchCount(), 2);
    finger(SDL_FINGERUP, 1, 200, 150);
    finger(SDL_FINGERUP, 2, 60, 40);
    window->Step(2);
    ASSERT_EQ(input.TouchCount(), 0);
    EXPECT_EQ(scene->clicks, 1);   // the second finger pressed the button

    window->application().SetMultiTouch(false);
    finger(SDL_FINGERDOWN, 1, 200, 150);
    finger(SDL_FINGERDOWN, 2, 60, 40);   // on the button: never seen
    window->Step(1);
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).position, glm::vec2(200, 150));
    finger(SDL_FINGERMOTION, 2, 61, 40);
    finger(SDL_FINGERUP, 2, 61, 40);
    window->Step(1);
    EXPECT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(scene->clicks, 1);
    // Once the first is up, a new first finger counts.
    finger(SDL_FINGERUP, 1, 200, 150);
    window->Step(1);
    finger(SDL_FINGERDOWN, 3, 60, 40);
    window->Step(1);
    finger(SDL_FINGERUP, 3, 60, 40);
    window->Step(1);
    EXPECT_EQ(scene->clicks, 2);
}

TEST_F(DemoWindow, AResizedWindowResizesTheScreenAndKeepsTheBottomLeftOrigin) {
    SDL_SetWindowSize(SDL_GetWindowFromID(window->WindowId()), 400, 300);
    window->Step(2);
    EXPECT_EQ(window->PixelSize(), glm::ivec2(400, 300));
    EXPECT_EQ(UiSystem::Of(window->engine()).ScreenSize(), glm::vec2(400, 300));
    const Texture shot = window->Screenshot();
    ASSERT_EQ(shot.height, 300);
    // The button is anchored at the lower left: the same pixels from the bottom; the sprite stays
    // at the centre (now 200, 150), 30 pixels a unit.
    EXPECT_TRUE(Near(PixelAt(shot, 60, 40), WindowRed)) << PixelAt(shot, 60, 40);
    EXPECT_TRUE(Near(PixelAt(shot, 200, 165), WindowYellow)) << PixelAt(shot, 200, 165);
    EXPECT_TRUE(Near(PixelAt(shot, 200, 135), WindowCyan)) << PixelAt(shot, 200, 135);
    EXPECT_TRUE(Near(PixelAt(shot, 200, 185), WindowGreen)) << PixelAt(shot, 200, 185);
    Click(60, 40);
    EXPECT_EQ(scene->clicks, 1);
}

TEST_F(DemoWindow, ImagesAreDrawnFromTheirSpritesWithThePlaceholderArtBehind) {
    // The demonstration's own source answers for its sprite; the placeholder art for the rest.
    Image& face = *scene->button->object().Find<Image>();
    face.color = {1, 1, 1, 1};
    face.sprite = "demo-sprite";
    window->Step(1);
    Texture shot = window->Screenshot();
    EXPECT_TRUE(Near(PixelAt(shot, 60, 60), WindowYellow)) << PixelAt(shot, 60, 60);
    EXPECT_TRUE(Near(PixelAt(shot, 60, 20), WindowCyan)) << PixelAt(shot, 60, 20);
    // Tinted by the image's colour.
    face.color = {1, 0, 0, 1};
    window->Step(1);
    EXPECT_TRUE(Near(PixelAt(window->Screenshot(), 60, 60), WindowRed)) << PixelAt(window->Screenshot(), 60, 60);

    face.color = {1, 1, 1, 1};
    face.sprite = "icons/sword";
    window->Step(1);
    shot = window->Screenshot();
    int kinds = 0;
    Rgb last{-1, -1, -1};
    for (int x = 12; x < 108; x += 4)
        if (const Rgb c = PixelAt(shot, x, 40); !(c == last)) ++kinds, last = c;
    EXPECT_GT(kinds, 2) << "a placeholder icon, not a plain rectangle";
    // A name nobody knows: a plain rectangle of the colour.
    face.sprite = "nobody/knows";
    window->Step(1);
    EXPECT_TRUE(Near(PixelAt(window->Screenshot(), 60, 40), {255, 255, 255})) << PixelAt(window->Screenshot(), 60, 40);
}

TEST_F(WindowTest, FilledImagesShowTheirShareOfTheirRectangle) {
    struct Refs {
        Ref<Image> image;
    };
    const Refs refs = BuildRoot<Refs>(
        window->engine(), Node("Canvas").Canvas().Children(Node("Fill").Anchor(Anchor::BottomLeft).At({50, 50}).Size({100, 100})
                                                              .Image().Fill(Image::FillMethod::Radial360, 0, 1).Bind(&Refs::image)));
    Image& image = *refs.image;

    using M = Image::FillMethod;
    struct Case {
        const char* what;
        M method;
        int origin;
        bool clockwise;
        float amount;
        std::vector<glm::vec2> filled, empty;   // in the element's unit square, y up
    };
    const glm::vec2 ll{0.25f, 0.25f}, lr{0.75f, 0.25f}, ul{0.25f, 0.75f}, ur{0.75f, 0.75f};
    const Case cases[] = {
        {"horizontal from the left", M::Horizontal, 0, true, 0.3f, {{0.1f, 0.5f}, {0.28f, 0.9f}}, {{0.32f, 0.5f}, {0.9f, 0.1f}}},
        {"horizontal from the right", M::Horizontal, 1, true, 0.3f, {{0.9f, 0.5f}, {0.72f, 0.1f}}, {{0.68f, 0.5f}, {0.1f, 0.5f}}},
        {"vertical from the bottom", M::Vertical, 0, true, 0.6f, {{0.5f, 0.1f}, {0.5f, 0.58f}}, {{0.5f, 0.62f}, {0.1f, 0.9f}}},
        {"vertical from the top", M::Vertical, 1, true, 0.6f, {{0.5f, 0.9f}, {0.5f, 0.42f}}, {{0.5f, 0.38f}}},
        {"a quarter clockwise from the bottom", M::Radial360, 0, true, 0.25f, {ll}, {lr, ul, ur}},
        {"a quarter counter-clockwise from the bottom", M::Radial360, 0, false, 0.25f, {lr}, {ll, ul, ur}},
        {"half clockwise from the bottom", M::Radial360, 0, true, 0.5f, {ll, ul}, {lr, ur}},
        {"a quarter clockwise from the right", M::Radial360, 1, true, 0.25f, {lr}, {ll, ul, ur}},
        {"three quarters clockwise from the top", M::Radial360, 2, true, 0.75f, {ur, lr, ll}, {ul}},
        {"all of it", M::Radial360, 3, false, 1.0f, {ll, lr, ul, ur}, {}},
        {"none of it", M::Radial360, 0, true, 0.0f, {}, {ll, lr, ul, ur}},
        {"half a quadrant about the lower-left corner", M::Radial90, 0, true, 0.5f, {{0.2f, 0.6f}, {0.1f, 0.9f}}, {{0.6f, 0.2f}, {0.9f, 0.1f}}},
        {"half a half-turn about the bottom's middle", M::Radial180, 0, true, 0.5f, {{0.25f, 0.5f}, {0.1f, 0.1f}}, {{0.75f, 0.5f}, {0.9f, 0.1f}}},
    };
    for (const Case& c : cases) {
        image.fillMethod = c.method;
        image.fillOrigin = c.origin;
        image.fillClockwise = c.clockwise;
        image.SetFillAmount(c.amount);
        window->Step(1);
        const Texture shot = window->Screenshot();
        const auto at = [&](glm::vec2 u) { return PixelAt(shot, 50 + static_cast<int>(u.x * 100), 50 + static_cast<int>(u.y * 100)); };
        for (glm::vec2 u : c.filled) EXPECT_TRUE(Near(at(u), {255, 255, 255})) << c.what << " at " << u.x << ", " << u.y;
        for (glm::vec2 u : c.empty) EXPECT_TRUE(Near(at(u), WindowBlack)) << c.what << " at " << u.x << ", " << u.y;
    }
}

TEST_F(WindowTest, RichTextRunsAreDrawnInTheirColoursAndTheirLinksTakeHits) {
    struct Refs {
        Ref<RectTransform> rect;
        Ref<RichText> text;
    };
    const Refs refs = BuildRoot<Refs>(
        window->engine(),
        Node("Canvas").Canvas().Children(
            Node("Rules").Anchor(Anchor::BottomLeft).Pivot(Anchor::Center).At({160, 125}).Size({300, 50})   // x 10..310, y 100..150
                .RichText("Read the <color=#FF0000><link=\"rules\">rules</link></color> now").FontSize(30)
                .Bind(&Refs::rect).Bind(&Refs::text)));
    RectTransform& r = *refs.rect;
    RichText& text = *refs.text;
    window->Step(1);

    ASSERT_EQ(text.Links().size(), 1u);
    ASSERT_EQ(text.Links()[0].boxes.size(), 1u);
    const Rect box = text.Links()[0].boxes[0];
    // In the element's own space (pivot at its centre): on the upper line, after "Read the ".
    EXPECT_GT(box.x, -150 + 60);
    EXPECT_LT(box.x + box.width, 150);
    EXPECT_NEAR(box.y + box.height, 25, 0.5);
    const glm::vec2 middle = r.LocalToScreen(box.center());
    EXPECT_EQ(text.FindIntersectingLink(middle), 0);
    EXPECT_EQ(text.FindIntersectingLink({15, 140}), -1);   // on "Read"
    EXPECT_EQ(text.FindIntersectingLink({middle.x, 105}), -1);   // below the line

    // The link's run is red, the rest white: red pixels only inside the link's box.
    const Texture shot = window->Screenshot();
    int redInside = 0, redOutside = 0, white = 0;
    for (int y = 100; y < 150; ++y)
        for (int x = 10; x < 310; ++x) {
            const Rgb c = PixelAt(shot, x, y);
            const bool red = c.r > 200 && c.g < 40 && c.b < 40;
            white += Near(c, {255, 255, 255}, 24);
            const auto local = r.ScreenToLocal({x + 0.5f, y + 0.5f});
            if (red) (local && box.Contains(*local) ? redInside : redOutside) += 1;
        }
    EXPECT_GT(redInside, 50);
    EXPECT_EQ(redOutside, 0);
    EXPECT_GT(white, 100);
}

// Draws after the camera has rendered while `on`: a magenta square in pixels and a white
// triangle in the world.
class AfterRenderProbe : public Component {
public:
    bool on = true;

protected:
    void OnAfterRender() override {
        if (!on) return;
        ImmediateDraw& draw = RenderWorld::Of(engine()).draw();
        draw.PushMatrix();
        draw.LoadPixelMatrix();
        draw.Begin(DrawCommand::Kind::Quads);
        draw.Color({1, 0, 1, 1});
        for (glm::vec3 p : {glm::vec3(250, 150, 0), glm::vec3(250, 200, 0), glm::vec3(300, 200, 0), glm::vec3(300, 150, 0)})
            draw.Vertex(p);
        draw.End();
        draw.PopMatrix();
        draw.Begin(DrawCommand::Kind::Triangles);
        draw.Color({1, 1, 1, 1});
        for (glm::vec3 p : {glm::vec3(3, -1, 0), glm::vec3(3, 1, 0), glm::vec3(5, -1, 0)}) draw.Vertex(p);
        draw.End();
    }
};

TEST_F(DemoWindow, DrawingAfterRenderShowsForItsFrameOnly) {
    AfterRenderProbe& probe = window->engine().CreateObject("Painter").Add<AfterRenderProbe>();
    window->Step(1);
    Texture shot = window->Screenshot();
    EXPECT_TRUE(Near(PixelAt(shot, 275, 175), {255, 0, 255})) << PixelAt(shot, 275, 175);
    // The world triangle through the camera, 24 pixels a unit about the centre: its corners at
    // (232, 96), (232, 144) and (280, 96).
    EXPECT_TRUE(Near(PixelAt(shot, 238, 102), {255, 255, 255})) << PixelAt(shot, 238, 102);
    EXPECT_TRUE(Near(PixelAt(shot, 270, 135), WindowGreen)) << PixelAt(shot, 270, 135);
    EXPECT_TRUE(Near(PixelAt(shot, 228, 100), WindowGreen)) << PixelAt(shot, 228, 100);
    probe.on = false;
    window->Step(1);
    shot = window->Screenshot();
    EXPECT_TRUE(Near(PixelAt(shot, 275, 175), WindowGreen)) << PixelAt(shot, 275, 175);
}

// Writes the application events it receives.
class LifecycleProbe : public Component {
public:
    explicit LifecycleProbe(std::vector<std::string>& trace) : trace_(&trace) {}

protected:
    void OnAppFocus(bool focused) override { trace_->push_back(focused ? "focus" : "no focus"); }
    void OnAppPause(bool paused) override { trace_->push_back(paused ? "pause" : "resume"); }

private:
    std::vector<std::string>* trace_;
};

TEST_F(WindowTest, FocusAndMinimisingBecomeFocusAndPauseEvents) {
    std::vector<std::string> trace;
    window->engine().CreateObject("Probe").Add<LifecycleProbe>(trace);
    // On a real display the window system tells of focus as the window appears: let it settle
    // with the window focused.
    window->Step(3);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    window->Step(1);
    ASSERT_TRUE(window->application().HasFocus());
    trace.clear();
    // Focused, a window system's repeated focus tells the application nothing new.
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    window->Step(1);
    EXPECT_TRUE(trace.empty());

    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    EXPECT_TRUE(trace.empty());   // nothing before the next frame's event phase
    window->Step(1);
    EXPECT_EQ(trace, (std::vector<std::string>{"no focus", "pause"}));
    EXPECT_FALSE(window->application().HasFocus());
    EXPECT_TRUE(window->application().IsPaused());

    // A second minimise while minimised, and a restore without one, add nothing.
    PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    window->Step(1);
    EXPECT_EQ(trace, (std::vector<std::string>{"no focus", "pause", "resume", "focus"}));
    EXPECT_TRUE(window->application().HasFocus());
    EXPECT_FALSE(window->application().IsPaused());
}

TEST_F(WindowTest, ClosingTheWindowQuitsOnce) {
    int quits = 0;
    struct QuitProbe : Component {
        int* quits = nullptr;
        void OnAppQuit() override { ++*quits; }
    };
    window->engine().CreateObject("Probe").Add<QuitProbe>().quits = &quits;
    window->Step(1);
    PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(window->RunFrame());
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(window->application().HasQuit());
    EXPECT_FALSE(window->RunFrame());
}

// Notes each frame's real length; sleeps through one frame when asked.
class FrameProbe : public Component {
public:
    std::vector<float> deltas;
    int slowFrame = -1;

protected:
    void OnFrame() override {
        deltas.push_back(engine().time().UnscaledDelta());
        if (static_cast<int>(deltas.size()) == slowFrame) SDL_Delay(300);
    }
};

TEST_F(WindowTest, RunFramePacesToTheTargetFrameRateAndNeverHurries) {
    FrameProbe& probe = window->engine().CreateObject("Probe").Add<FrameProbe>();
    probe.slowFrame = 4;
    window->application().SetTargetFrameRate(10);
    for (int i = 0; i < 8; ++i) window->RunFrame();
    ASSERT_EQ(probe.deltas.size(), 8u);
    // The first frame counts from the window's opening; from the second on the frames keep the
    // beat: on average a period apart, none much shorter (a late wake-up shortens the next wait
    // by its lateness) ...
    for (size_t i = 1; i < probe.deltas.size(); ++i) {
        if (i != 4) {
            EXPECT_GE(probe.deltas[i], 0.08f) << "frame " << i + 1;
        }
    }
    EXPECT_GE((probe.deltas[1] + probe.deltas[2] + probe.deltas[3]) / 3, 0.095f);
    // ... the slow frame shows its whole length, and the frames after it are not made shorter to
    // catch up.
    EXPECT_GE(probe.deltas[4], 0.3f);
    EXPECT_LT(probe.deltas[5], 0.2f);
    // Without a target rate nothing waits.
    window->application().SetTargetFrameRate(-1);
    probe.slowFrame = -1;
    probe.deltas.clear();
    for (int i = 0; i < 3; ++i) window->RunFrame();
    for (size_t i = 1; i < probe.deltas.size(); ++i) EXPECT_LT(probe.deltas[i], 0.09f);
}

// A step of loading: while it has steps left, each frame runs one and asks for the next frame
// at once, as a screen built a step a frame does.
class StepsProbe : public Component {
public:
    int stepsLeft = 0;
    std::vector<float> deltas;

protected:
    void OnStart() override { StartRoutine(Steps()); }
    void OnFrame() override { deltas.push_back(engine().time().UnscaledDelta()); }

private:
    Routine Steps() {
        while (stepsLeft > 0) {
            --stepsLeft;
            co_await NextFrameAtOnce();
        }
    }
};

TEST_F(WindowTest, AFrameAskedForAtOnceRunsWithoutWaitingAndTheFramesAfterKeepTheRate) {
    window->application().SetTargetFrameRate(4);
    StepsProbe& probe = window->engine().CreateObject("Probe").Add<StepsProbe>();
    probe.stepsLeft = 6;
    for (int i = 0; i < 11; ++i) window->RunFrame();
    ASSERT_EQ(probe.deltas.size(), 11u);
    EXPECT_EQ(probe.stepsLeft, 0);
    // Frames 2 to 7 follow a frame that asked: together far below the 1.5 s that six periods of
    // the rate take.
    float asked = 0;
    for (size_t i = 1; i <= 6; ++i) asked += probe.deltas[i];
    EXPECT_LT(asked, 0.75f);
    // From the 8th on nothing asks: each waits out its period again (a late wake-up shortens the
    // next wait by its lateness, never by more than the beat's few milliseconds).
    for (size_t i = 7; i < probe.deltas.size(); ++i) EXPECT_GE(probe.deltas[i], 0.24f) << "frame " << i + 1;
    // A frame forgets the request of the one before it.
    EXPECT_FALSE(window->application().NextFrameAtOnce());
}

// Steps of loading that each change what the screen shows (the swatch's colour) and ask for the
// next frame at once.
class ColourSteps : public Component {
public:
    ColourSteps(Image& swatch, std::vector<Color> colours) : swatch_(swatch), colours_(std::move(colours)) {}
    size_t stepsRun = 0;

protected:
    void OnStart() override { StartRoutine(Steps()); }

private:
    Routine Steps() {
        for (const Color& colour : colours_) {
            if (swatch_) swatch_->color = colour;
            ++stepsRun;
            co_await NextFrameAtOnce();
        }
    }
    Ref<Image> swatch_;
    std::vector<Color> colours_;
};

TEST_F(DemoWindow, FramesAskedForAtOnceWithinAFramePeriodOfThePresentAreNotDrawnAndTheFrameAfterThemIs) {
    window->Step(30);   // the swatch's tween has ended, and the last frame was presented just now
    // A period of a second: far longer than the steps' frames take, however slow the machine.
    window->application().SetTargetFrameRate(1);
    const std::vector<Color> colours = {{1, 0, 0, 1}, {1, 1, 0, 1}, {0, 1, 1, 1}, {1, 0, 1, 1}, {1, 1, 1, 1}};
    ColourSteps& steps = window->engine().CreateObject("Steps").Add<ColourSteps>(*scene->swatch, colours);
    const uint64_t drawn = window->FramesDrawn();
    for (size_t i = 0; i < colours.size(); ++i) window->RunFrame();
    ASSERT_EQ(steps.stepsRun, colours.size());
    EXPECT_TRUE(window->application().NextFrameAtOnce());
    EXPECT_EQ(window->FramesDrawn(), drawn) << "each step's frame asked for the next at once: none drawn";
    // The routine ends in the next frame: nothing asks, and the frame draws the last step's
    // colour (read back from its capture).
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("drovn-at-once-" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(window->application().CaptureScreenshot(file, 1));
    window->RunFrame();
    EXPECT_FALSE(window->application().NextFrameAtOnce());
    EXPECT_EQ(window->FramesDrawn(), drawn + 1);
    std::ifstream in(file, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::filesystem::remove(file);
    Texture2D png(1, 1);
    ASSERT_TRUE(png.LoadImage(bytes)) << bytes.size() << " bytes in " << file;
    // The swatch (x 220..310, y 10..70 from the bottom) in the file's rows from the top.
    const size_t at = (static_cast<size_t>(Height - 1 - 40) * static_cast<size_t>(png.Width()) + 265) * 4;
    const Rgb swatch{png.Pixels()[at + 2], png.Pixels()[at + 1], png.Pixels()[at]};
    EXPECT_TRUE(Near(swatch, WindowWhite)) << swatch;
}

class AlertWindow : public DemoWindow {
protected:
    AlertWindow() {
        window->SetAlerts(&alerts);
        alerts.clicked().Subscribe([this](const std::string& text) { clicked.push_back(text); });
    }
    NativeAlerts alerts;
    std::vector<std::string> clicked;
};

TEST_F(AlertWindow, TheAlertIsDrawnOverEverythingAndTakesTheClicks) {
    alerts.Show("Connection lost", "The battle server does not answer.", "Try Again", "Quit");
    window->Step(1);
    const Texture shot = window->Screenshot();
    // The panel is light and centred; around it the scene is dimmed to half.
    EXPECT_TRUE(Near(PixelAt(shot, 30, 120), {242, 242, 242}, 1)) << PixelAt(shot, 30, 120);
    EXPECT_TRUE(Near(PixelAt(shot, 290, 120), {242, 242, 242}, 1)) << PixelAt(shot, 290, 120);
    EXPECT_TRUE(Near(PixelAt(shot, 5, 5), {0, 64, 0}, 1)) << PixelAt(shot, 5, 5);
    EXPECT_TRUE(Near(PixelAt(shot, 60, 20), {128, 0, 0}, 1)) << PixelAt(shot, 60, 20);
    EXPECT_TRUE(Near(PixelAt(shot, 160, 235), {0, 64, 0}, 1)) << PixelAt(shot, 160, 235);

    // Find the two buttons: the panel's blue boxes, left and right of the centre.
    int y = -1, left = -1, right = -1;
    for (int yy = 0; yy < Height && y < 0; ++yy)
        for (int x = 0; x < Width; ++x)
            if (Near(PixelAt(shot, x, yy), {51, 115, 217}, 3)) {
                y = yy + 3;
                break;
            }
    ASSERT_GE(y, 0) << "no alert button drawn";
    for (int x = 0; x < Width; ++x)
        if (Near(PixelAt(shot, x, y), {51, 115, 217}, 3)) {
            if (left < 0) left = x + 3;
            right = x - 3;
        }
    ASSERT_LT(left, Width / 2);
    ASSERT_GT(right, Width / 2);

    // The dimmed scene takes no click, not even the button under the dimming.
    Click(12, 12);
    EXPECT_TRUE(clicked.empty());
    EXPECT_EQ(scene->clicks, 0);
    Click(right, y);
    EXPECT_EQ(clicked, std::vector<std::string>{"Quit"});
    EXPECT_FALSE(alerts.Current());
    // Closed, the scene takes clicks again.
    Click(12, 12);
    EXPECT_EQ(scene->clicks, 1);

    alerts.Show("Update", "A new version is ready.", "OK");
    window->Step(1);
    Click(Width / 2, y);
    EXPECT_EQ(clicked, (std::vector<std::string>{"Quit", "OK"}));
}

TEST_F(DemoWindow, TheDebugPanelDrawsOverTheSceneAndKeepsItsClicks) {
    DebugPanel& panel = DebugPanel::Of(window->engine());
    bool grid = false;
    panel.AddToggle("Show grid", [&] { return grid; }, [&](bool on) { grid = on; });
    panel.AddText("Player ID", [] { return std::string("#P2Q8"); });
    window->Step(1);
    const Texture hidden = window->Screenshot();

    panel.visible = true;
    window->Step(2);
    const Texture shown = window->Screenshot();
    // ImGui's window sits at the upper left (from 10, 10 down): its pixels differ from the scene's.
    int changed = 0;
    for (int y = Height - 60; y < Height - 15; ++y)
        for (int x = 15; x < 100; ++x) changed += !(PixelAt(shown, x, y) == PixelAt(hidden, x, y));
    EXPECT_GT(changed, 1000);
    // The rest of the scene is unchanged.
    EXPECT_EQ(PixelAt(shown, 60, 40), PixelAt(hidden, 60, 40));

    // A click on the panel does not reach the game below it; hidden, the same click goes through.
    struct Refs {
        Ref<Button> cover;
    };
    const Refs refs = BuildRoot<Refs>(
        window->engine(), Node("Under").Canvas(RenderMode::ScreenSpaceOverlay, 5).Children(
                              Node("Cover").Anchor(Anchor::BottomLeft).At({10, Height - 80}).Size({120, 60})
                                  .Image({1, 1, 1, 0.01f}).Button().Bind(&Refs::cover)));
    int covered = 0;
    refs.cover->onClick.Subscribe([&] { ++covered; });
    window->Step(1);
    PushMouseMove(40, Height - 40);
    window->Step(2);
    Click(40, Height - 40);
    EXPECT_EQ(covered, 0);
    panel.visible = false;
    window->Step(1);
    Click(40, Height - 40);
    EXPECT_EQ(covered, 1);
}

TEST_F(DemoWindow, TheGreyMaterialDrawsASpriteAndAColourInShadesOfGrey) {
    Image& face = *scene->button->object().Find<Image>();
    face.color = {1, 1, 1, 1};
    face.sprite = "demo-sprite";
    face.material = std::string(UiMaterials::Grayscale);
    Image& swatch = *scene->swatch;
    swatch.material = face.material;
    window->Step(30);   // the swatch's tween has ended: blue
    const Texture shot = window->Screenshot();
    // Luminance 0.299 r + 0.587 g + 0.114 b: yellow 226, cyan 179, blue 29.
    EXPECT_TRUE(Near(PixelAt(shot, 60, 60), {226, 226, 226}, 2)) << PixelAt(shot, 60, 60);
    EXPECT_TRUE(Near(PixelAt(shot, 60, 20), {179, 179, 179}, 2)) << PixelAt(shot, 60, 20);
    EXPECT_TRUE(Near(PixelAt(shot, 265, 40), {29, 29, 29}, 2)) << PixelAt(shot, 265, 40);
    // The same sprite elsewhere keeps its colours.
    face.material.clear();
    window->Step(1);
    EXPECT_TRUE(Near(PixelAt(window->Screenshot(), 60, 60), WindowYellow)) << PixelAt(window->Screenshot(), 60, 60);
}

}  // namespace
}  // namespace Quarrystone::Platform::Testing
