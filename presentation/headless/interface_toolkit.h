#pragma once
// The headless stand-in of the information popup, beside the toolkit's components (the others stand
// for themselves): it records its calls in the application's call log (presentation/headless/call_log.h),
// for the tests of the server calls and the controller.

#include <optional>
#include <string>
#include <string_view>

#include "presentation/headless/call_log.h"
#include "presentation/interface_toolkit.h"
#include "ui/toolkit/button_limiter.h"
#include "ui/toolkit/info_popup.h"
#include "ui/toolkit/popup_handler.h"
#include "ui/toolkit/sprite_manager.h"

namespace Quarrystone::Drovn::Game {

// Keeps what it shows; a test presses its buttons.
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
