#pragma once
// The window tests' fixture: an SDL2 engine in a small window with the software renderer (read
// back pixel for pixel), on the video driver named by SDL_VIDEODRIVER (scripts/test names x11 on
// its virtual display) and on SDL's dummy driver otherwise; sound on SDL's dummy audio driver
// unless SDL_AUDIODRIVER names one. The window, its input through SDL's event queue and its pixels
// are the screen tests' driver (ui/testing). And a small demonstration scene of our own that
// exercises the layer, laid out in a 320 × 240 window (points from the bottom-left corner, y up):
//
//   - a camera clearing to green, looking at a world sprite: a 2 × 2 quad at the origin with an
//     8 × 8 texture, its upper half yellow and its lower half cyan, 48 pixels square at the centre;
//   - an overlay canvas with a red button (x 10..110, y 10..70) that counts its clicks;
//   - a white text "DROVN" in the box x 10..210, y 180..230;
//   - a swatch (x 220..310, y 10..70) whose colour tweens linearly from black to blue over 0.2 s.

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "platform/backends/sdl2/sdl_engine.h"
#include "platform/image/texture.h"
#include "platform/ui/graphic.h"
#include "platform/ui/widgets.h"
#include "ui/testing/screen.h"

namespace Quarrystone::Platform::Testing {

using Drovn::Game::ScreenTesting::Near;
using Drovn::Game::ScreenTesting::PixelAt;
using Drovn::Game::ScreenTesting::Rgb;
using Drovn::Game::ScreenTesting::UseTestDrivers;

struct DemoScene {
    Ref<Button> button;
    Ref<Text> text;
    Ref<Image> swatch;
    int clicks = 0;
};

// Builds the scene into the engine's active scene and hands the sprite's texture to the window.
std::unique_ptr<DemoScene> BuildDemoScene(SdlEngine& window);

class WindowTest : public ::testing::Test {
protected:
    static constexpr int Width = 320;
    static constexpr int Height = 240;

    WindowTest();
    // A window of another size, seed or title than the fixture's own.
    explicit WindowTest(Drovn::Game::ScreenTesting::ScreenConfig config);

    // SDL's events of a mouse button going down or up, or of the mouse moving, at a point from
    // the bottom-left corner, as the window system would push them.
    void PushMouse(bool down, int x, int y) { screen.PushMouse(down, {x, y}); }
    void PushMouseMove(int x, int y) { screen.PushMouseMove({x, y}); }
    void PushWindowEvent(SDL_WindowEventID event) { screen.PushWindowEvent(event); }
    void Click(int x, int y) { screen.ClickAt({x, y}); }   // down, a frame, up, a frame
    // The next frame as it is drawn, read back from its screen capture (laid out as a screenshot):
    // what the frame itself put on the screen, where a screenshot draws the frame again.
    Texture DrawnFrame();

    Drovn::Game::ScreenTesting::Screen screen;
    SdlEngine* window;
};

}  // namespace Quarrystone::Platform::Testing
