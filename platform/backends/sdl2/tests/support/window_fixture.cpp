#include "window_fixture.h"

#include <cstdlib>
#include <ostream>

#include <glm/vec3.hpp>

#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace Quarrystone::Platform::Testing {

std::ostream& operator<<(std::ostream& os, const Rgb& c) {
    return os << "rgb(" << c.r << ", " << c.g << ", " << c.b << ")";
}

Rgb PixelAt(const Texture& shot, int x, int y) {
    const uint32_t p = shot.PixelAt(x, shot.height - 1 - y);
    return {static_cast<int>(p >> 24), static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF)};
}

bool Near(Rgb a, Rgb b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

void UseTestDrivers() {
    // A window on the desktop only when asked for by name (scripts/test asks for x11 on its
    // virtual display); a developer's test run opens none.
    if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (!std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
}

namespace {

// An element under `parent` by its lower-left corner and size in screen pixels (the canvas's
// own lower-left corner being the screen's).
GameObject& Element(GameObject& parent, std::string name, glm::vec2 min, glm::vec2 size) {
    GameObject& o = parent.AddChild(std::move(name));
    RectTransform& r = RectOf(o);
    r.SetAnchors({0, 0}, {0, 0});
    r.SetPivot({0, 0});
    r.SetSizeDelta(size);
    r.SetAnchoredPosition(min);
    return o;
}

std::shared_ptr<Texture> SpriteTexture() {
    auto t = std::make_shared<Texture>();
    t->name = "demo-sprite";
    t->width = 8;
    t->height = 8;
    // Rows from the top: yellow above, cyan below.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const bool upper = y < 4;
            t->pixels.insert(t->pixels.end(), {uint8_t(upper ? 255 : 0), 255, uint8_t(upper ? 0 : 255), 255});
        }
    return t;
}

}  // namespace

std::unique_ptr<DemoScene> BuildDemoScene(SdlEngine& window) {
    Engine& engine = window.engine();
    auto scene = std::make_unique<DemoScene>();
    DemoScene* s = scene.get();

    // The world: a camera 10 units in front of the sprite, looking at it.
    GameObject& cameraObject = engine.CreateObject("Camera");
    cameraObject.transform().SetLocalPosition({0, 0, -10});
    Camera& camera = cameraObject.Add<Camera>();
    camera.orthographic = true;
    camera.orthographicSize = 5;   // 240 pixels show 10 units: 24 pixels a unit
    camera.clearColor = {0, 0.5f, 0, 1};
    camera.isMain = true;

    GameObject& sprite = engine.CreateObject("Sprite");
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "quad";
    mesh->vertices = {{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}};
    mesh->uv = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    mesh->triangles = {0, 1, 2, 0, 2, 3};
    sprite.Add<MeshFilter>().mesh = mesh;
    auto material = std::make_shared<Material>("Sprites/Default");
    TexturePtr texture = SpriteTexture();
    material->SetMainTexture(texture);
    sprite.Add<MeshRenderer>().SetSharedMaterial(material);
    window.SetTextureSource([texture](std::string_view name) { return name == "demo-sprite" ? texture : nullptr; });

    // The interface.
    GameObject& canvasObject = engine.CreateObject("Canvas");
    RectOf(canvasObject);
    canvasObject.Add<Canvas>();
    canvasObject.Add<GraphicRaycaster>();

    GameObject& buttonObject = Element(canvasObject, "Button", {10, 10}, {100, 60});
    Image& face = buttonObject.Add<Image>();
    face.color = {1, 0, 0, 1};
    Button& button = buttonObject.Add<Button>();
    button.targetGraphic = Ref<Graphic>(face);
    button.onClick.Subscribe([s] { ++s->clicks; });
    s->button = Ref<Button>(button);

    GameObject& textObject = Element(canvasObject, "Title", {10, 180}, {200, 50});
    Text& text = textObject.Add<Text>();
    text.raycastTarget = false;
    text.fontSize = 40;
    text.alignment = TextAnchor::MiddleLeft;
    text.SetText("DROVN");
    s->text = Ref<Text>(text);

    GameObject& swatchObject = Element(canvasObject, "Swatch", {220, 10}, {90, 60});
    Image& swatch = swatchObject.Add<Image>();
    swatch.color = {0, 0, 0, 1};
    swatch.raycastTarget = false;
    s->swatch = Ref<Image>(swatch);
    Ref<Image> target(swatch);
    Tweens::Of(engine)
        .To<glm::vec4>([target] { return target ? target->color : glm::vec4(0.0f); },
                       [target](glm::vec4 c) {
                           if (target) target->color = c;
                       },
                       glm::vec4(0, 0, 1, 1), 0.2f)
        .SetEase(Ease::Linear)
        .SetTarget(swatch);
    return scene;
}

WindowTest::WindowTest() {
    UseTestDrivers();
    window = std::make_unique<SdlEngine>(SdlConfig{.title = "Drovn window test", .width = Width, .height = Height,
                                                   .softwareRenderer = true, .audio = true, .seed = 1,
                                                   .echoLog = false});
    window->scenes().Register(0, "Demo", [](Scene&) {});
    window->Boot(0);
}

void WindowTest::PushMouse(bool down, int x, int y) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = window->WindowId();
    e.button.which = 0;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = window->PixelSize().y - y;
    SDL_PushEvent(&e);
}

void WindowTest::PushMouseMove(int x, int y) {
    // On a real display the system's pointer goes there too, so that the motion the window
    // system reports of it (when a window moves or resizes under it) agrees with the pushed one.
    SDL_WarpMouseInWindow(SDL_GetWindowFromID(window->WindowId()), x, window->PixelSize().y - y);
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = window->WindowId();
    e.motion.which = 0;
    e.motion.x = x;
    e.motion.y = window->PixelSize().y - y;
    SDL_PushEvent(&e);
}

void WindowTest::PushWindowEvent(SDL_WindowEventID event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = static_cast<Uint8>(event);
    e.window.windowID = window->WindowId();
    SDL_PushEvent(&e);
}

void WindowTest::Click(int x, int y) {
    PushMouseMove(x, y);
    PushMouse(true, x, y);
    window->Step(1);
    PushMouse(false, x, y);
    window->Step(1);
}

}  // namespace Quarrystone::Platform::Testing
