#pragma once
// The interface toolkit as the server calls, the controller and the screens reach it: the
// components of ui/toolkit themselves (the limiter of server buttons, the information popup,
// popup handlers, the sprite manager), and the recording stand-in of the information popup that
// the tests of the server calls and the controller read.

#include <glm/vec4.hpp>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/engine.h"
#include "presentation/call_log.h"
#include "ui/toolkit/button_limiter.h"
#include "ui/toolkit/info_popup.h"
#include "ui/toolkit/popup_handler.h"
#include "ui/toolkit/sprite_manager.h"

namespace Quarrystone::Drovn::Game {

// A colour, red green blue alpha from 0 to 1.
using Color = glm::vec4;

// A picture the screens show (an avatar, a friend's picture); the toolkit draws it.
struct Sprite {
    std::string name;
    int width = 0;
    int height = 0;
};

// ----- headless stand-ins -----

// Keeps what it shows and records each call; a test presses its buttons.
class HeadlessInfoPopupUI final : public InfoPopupUI, public StandIn {
public:
    HeadlessInfoPopupUI() : StandIn("InfoPopupUI") {}
    void ShowInfo(std::string_view info, std::string_view title, bool noClose, Action primary,
                  std::optional<std::string> primaryText, Action secondary, std::optional<std::string> secondaryText,
                  Action tertiary, std::optional<std::string> tertiaryText) override;
    void Close() override;

    // Runs the button's action (the primary one also closes); false when the button is not shown.
    bool PressPrimary();
    bool PressSecondary();
    bool PressTertiary();

    bool shown = false;
    std::string info, title;
    bool noClose = false;

private:
    Action primary_, secondary_, tertiary_;
};

}  // namespace Quarrystone::Drovn::Game
