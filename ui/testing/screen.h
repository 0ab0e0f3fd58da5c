#pragma once
// One way to test a screen: the same driver runs it headless or in an SDL2 window and works it as
// a player would. Nodes are found by path, clicked, dragged, typed into and read; in the window
// the pixels drawn at a node's rectangle are read back.
//
//   class ShopScreen : public ScreenTesting::ScreenTest {};      // a test per backend
//   TEST_P(ShopScreen, BuyingCallsTheShop) {
//       Toolkit::Build(screen.canvas(), ShopTemplate());
//       screen.Click("Shop/Buy");
//       EXPECT_EQ(screen.ReadText("Shop/Buy/Price"), "120");
//       if (screen.HasPixels()) EXPECT_TRUE(Near(screen.PixelIn("Shop/Buy"), {51, 153, 51}));
//   }
//   INSTANTIATE_TEST_SUITE_P(Backends, ShopScreen, ScreenTesting::BothBackends, ScreenTesting::BackendName);
//
// Input goes the way the backend's own input goes: in the window, clicks, drags and typing are
// pushed into SDL's event queue as the window system would (points from the bottom-left corner,
// y up, turned into SDL's top-left ones); headless, they are the headless input's script. Either
// way they arrive in the next frame's event phase and take the same frames: a click is a press
// frame and a release frame, a drag a press frame, one frame per step of the move and a release
// frame, typing one frame.
//
// A path is names joined by "/": the last names the node, each one before it the node's parent,
// and so on; the first may be any object of the loaded scenes (a leading "/" makes it a root).
// "Shop/Buy" is a Buy whose parent is a Shop. A path that names no node, or more than one, fails
// (std::runtime_error naming the path and how many it names).
//
// The window tests' pattern stays: SDL's dummy video driver in the ordinary run, the driver that
// SDL_VIDEODRIVER names otherwise (scripts/test: x11 on a virtual display); the software renderer,
// read back pixel for pixel; tests that open windows carry the label "window".

#include <gtest/gtest.h>

#include <glm/vec2.hpp>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/render/texture.h"
#include "platform/ui/input.h"
#include "platform/ui/ui_types.h"

namespace Quarrystone::Platform {
class HeadlessEngine;
class HeadlessInput;
class SdlEngine;
}  // namespace Quarrystone::Platform

namespace Quarrystone::Drovn::Game::ScreenTesting {

enum class Backend { Headless, Window };

// Pixel colours, each channel 0 to 255.
struct Rgb {
    int r, g, b;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};
std::ostream& operator<<(std::ostream& os, const Rgb& c);
// Each channel within `tolerance`.
bool Near(Rgb a, Rgb b, int tolerance = 8);
// The pixel of a screenshot at a point from its bottom-left corner.
Rgb PixelAt(const Platform::Texture& shot, int x, int y);

// Selects the window tests' drivers (see above); call before the first window opens.
void UseTestDrivers();

struct ScreenConfig {
    int width = 320;
    int height = 240;
    uint64_t seed = 1;
    std::string title = "Drovn screen test";
    bool audio = true;                    // the window's mixer (on SDL's dummy audio driver in tests)
    std::string bootScene = "Screen";     // scene 0, empty, booted at once
    // Registers the screen's own scenes instead (scene 0 booted at once): a client's scenes, say.
    std::function<void(Platform::Engine&)> scenes{};
    Platform::Rect safeArea{};            // the screen's safe area in pixels (empty: the whole screen)
    bool steppedClock = false;            // the window's real clock moves with its frames (SdlConfig)
    std::filesystem::path dataPath{};     // the application's data folder (empty: none)
};

class Screen {
public:
    explicit Screen(Backend backend, ScreenConfig config = {});
    ~Screen();
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    Backend backend() const noexcept { return backend_; }
    bool HasPixels() const noexcept { return backend_ == Backend::Window; }
    Platform::Engine& engine() noexcept;
    // The backend's own engine (null on the other backend), for what only it offers.
    Platform::HeadlessEngine* headless() noexcept { return headless_.get(); }
    Platform::SdlEngine* window() noexcept { return window_.get(); }
    // The headless input's script, for a test of exact input frames (headless only).
    Platform::HeadlessInput& script();
    glm::ivec2 Size() const noexcept;

    // `frames` frames of `seconds` each (1/60 s when negative).
    void Step(int frames = 1, float seconds = -1.0f);
    // An overlay canvas that takes pointer hits, as a root of the active scene, made at first use.
    Platform::GameObject& canvas();

    // Nodes.
    Platform::GameObject& Find(std::string_view path);
    Platform::GameObject* TryFind(std::string_view path);
    // Every node the path names, in hierarchy order.
    std::vector<Platform::GameObject*> FindAll(std::string_view path);
    // A node's rectangle on the screen in pixels, from the bottom-left corner (the box around its
    // corners); its centre, and a point at fractions of it.
    Platform::Rect ScreenRect(Platform::GameObject& node);
    Platform::Rect ScreenRect(std::string_view path) { return ScreenRect(Find(path)); }
    glm::vec2 PointIn(std::string_view path, glm::vec2 fraction = {0.5f, 0.5f});
    // The text a node shows: a Text's, a RichText's without its markup, an input field's.
    std::string ReadText(std::string_view path);

    // Input. Each runs its frames before it returns.
    void Click(std::string_view path) { ClickAt(PointIn(path)); }
    void ClickAt(glm::vec2 point);
    void Press(glm::vec2 point);                     // one frame
    void MoveTo(glm::vec2 point, int frames = 1);    // with the button held, in even steps
    void Release();                                  // one frame, where the pointer is
    void Drag(std::string_view path, glm::vec2 by, int frames = 4);
    void DragAt(glm::vec2 from, glm::vec2 to, int frames = 4);
    // A finger (by number) down, moving in even steps, and up where it is; a frame each step.
    void TouchDown(int finger, glm::vec2 point);
    void TouchMoveTo(int finger, glm::vec2 point, int frames = 1);
    void TouchUp(int finger);
    // The wheel turned by steps (y up), where the pointer is; one frame.
    void Scroll(glm::vec2 steps);
    void Type(std::string_view text);                // to the selected field, in one frame
    // A key pressed and released between two frames (a tap of a phone's back key), then one frame.
    // The window takes the keys that type a character, Escape, F1 to F12 and the keypad's + - Enter.
    void TapKey(Platform::KeyCode key);
    // A key goes down in one frame and up in the next (the same keys).
    void PressKey(Platform::KeyCode key);
    glm::vec2 PointerPosition() const noexcept { return pointer_; }

    // Pixels: the window only (they fail headless, which draws nothing).
    Platform::Texture Screenshot();
    Rgb Pixel(glm::ivec2 point);
    Rgb PixelIn(std::string_view path, glm::vec2 fraction = {0.5f, 0.5f});
    // How many pixels of a node's rectangle (edges in) hold to the predicate.
    int CountPixels(std::string_view path, const std::function<bool(Rgb)>& predicate);

    // SDL's events, as the window system would send them (the window only): a mouse button or
    // motion at a point from the bottom-left corner, a window event by SDL's number.
    void PushMouse(bool down, glm::vec2 point);
    void PushMouseMove(glm::vec2 point, bool held = false);
    void PushWindowEvent(int sdlWindowEvent);
    void PushText(std::string_view text);
    void PushKey(bool down, Platform::KeyCode key);

private:
    void RequireWindow(const char* what) const;
    Backend backend_;
    ScreenConfig config_;
    std::unique_ptr<Platform::HeadlessEngine> headless_;
    std::unique_ptr<Platform::HeadlessInput> input_;
    std::unique_ptr<Platform::SdlEngine> window_;
    Platform::Ref<Platform::GameObject> canvas_;
    glm::vec2 pointer_{0.0f};
    std::map<int, glm::vec2> fingers_;
    bool held_ = false;
};

// Nodes by path (as a Screen finds them) in the loaded scenes of any engine: for the tests of a
// program that owns its window.
std::vector<Platform::GameObject*> FindAllByPath(Platform::Engine& engine, std::string_view path);
Platform::GameObject* TryFindByPath(Platform::Engine& engine, std::string_view path);
Platform::GameObject& FindByPath(Platform::Engine& engine, std::string_view path);

// A test run on each backend, its screen made before the test's body.
class ScreenTest : public ::testing::TestWithParam<Backend> {
protected:
    explicit ScreenTest(ScreenConfig config = {}) : screen(GetParam(), std::move(config)) {}
    Screen screen;
};
inline const auto BothBackends = ::testing::Values(Backend::Headless, Backend::Window);
std::string BackendName(const ::testing::TestParamInfo<Backend>& info);

}  // namespace Quarrystone::Drovn::Game::ScreenTesting
