#pragma once
// What the tests of drovn-client's window share: the drivers they run on, a window run's options
// against the fake game server, and where an element lies on the screen.

#include <stdlib.h>

#include <glm/vec2.hpp>

#include <cstdint>
#include <filesystem>
#include <string_view>

#include "platform/ui/rect_transform.h"
#include "server/tests/support/fake_game_server.h"
#include "tools/drovn_client/client_tool.h"
#include "ui/menu/card_release_popup.h"
#include "ui/testing/screen.h"
#include "ui/testing/sdl_events.h"

namespace Quarrystone::Drovn::Tools::Testing {

// SDL's dummy video and audio drivers unless the run names others (scripts/test: x11 on a virtual
// display), and the software renderer, read back pixel for pixel.
inline void UseWindowDrivers() {
    Game::ScreenTesting::UseTestDrivers();
    setenv("SDL_RENDER_DRIVER", "software", 1);
}

// A run of the client in its window, online against the fake game server, keeping its data in
// `data`, on frames of 50 ms.
inline ClientOptions WindowOptions(const std::filesystem::path& data, const Game::Testing::FakeGameServer& server,
                                   uint64_t seed) {
    ClientOptions options;
    options.dataDir = data;
    options.seed = seed;
    options.window = true;
    options.windowFrameSeconds = 0.05f;
    options.server = server.ApiBase();
    options.store = server.FileStoreBase();
    return options;
}

// A run of the client in its window, offline (the demonstration player) with the fake game
// server's settings, keeping its data in `data`, on frames of 50 ms.
inline ClientOptions OfflineWindowOptions(const std::filesystem::path& data, const Game::Testing::FakeGameServer& server,
                                          uint64_t seed) {
    ClientOptions options;
    options.dataDir = data;
    options.seed = seed;
    options.offlineServer = server.Settings();
    options.window = true;
    options.windowFrameSeconds = 0.05f;
    return options;
}

// A click over two frames, as a person's: the move and the press at one frame, the release at
// the next (a frame hook calls Release first and does nothing else when it released).
class WindowClick {
public:
    void At(Platform::SdlEngine& window, glm::vec2 at) {
        at_ = at;
        Game::ScreenTesting::PushMouseMove(window, at);
        Game::ScreenTesting::PushMouse(window, true, at);
        pressed_ = true;
    }
    bool Release(Platform::SdlEngine& window) {
        if (!pressed_) return false;
        Game::ScreenTesting::PushMouse(window, false, at_);
        pressed_ = false;
        return true;
    }

private:
    glm::vec2 at_{};
    bool pressed_ = false;
};

// The middle of an element's rectangle, in window pixels from the bottom left.
inline glm::vec2 MiddleOf(Platform::GameObject& object) {
    const auto c = Platform::RectOf(object).WorldCorners();
    return {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
}

// The named object at or below `root`, active or not.
inline Platform::GameObject* FindNamed(Platform::GameObject& root, std::string_view name) {
    if (root.name() == name) return &root;
    Platform::Transform& t = root.transform();
    for (size_t i = 0; i < t.ChildCount(); ++i)
        if (Platform::GameObject* found = FindNamed(t.Child(i).object(), name)) return found;
    return nullptr;
}

// The new card's release popup a fresh menu may show first: while it is pending, every third frame
// a tap beside the card ends its arrival, then a click on its button closes it. True while it is
// pending: the caller's frame does nothing else.
inline bool ClosingCardRelease(Platform::SdlEngine& window, WindowClick& clicks, int frames) {
    auto* release = dynamic_cast<Game::CardReleaseScreen*>(Game::CardReleasePopup::instance(window.engine()));
    if (!release || !release->pendingNewCardReleasePopup) return false;
    if (frames % 3 != 0 || !release->button) return true;
    clicks.At(window, release->button->interactable ? MiddleOf(release->button->object()) : glm::vec2{8, 480});
    return true;
}

}  // namespace Quarrystone::Drovn::Tools::Testing
