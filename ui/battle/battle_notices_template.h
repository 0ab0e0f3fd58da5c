#pragma once
// The templates of the battle scenes' own roots beside the battle display: the opponent's
// connection banner, the relay battle's status line, the trainer's exit menu and the replay's
// controls, each on a canvas of its own over the display (1080 × 1920, placeholder art).

#include <glm/vec2.hpp>

#include "platform/engine/game_object.h"
#include "platform/ui/ui_types.h"

namespace Quarrystone::Drovn::Game {

struct BattleNoticesLayout {
    int sortingOrder = 20;   // over the battle display's canvas (10)
    glm::vec2 bannerAt{0, 420}, bannerSize{900, 90};
    float bannerFontSize = 44;
    Platform::Color bannerColor{1.0f, 0.85f, 0.3f, 1.0f};
    float fadeDelay = 3.0f;
    glm::vec2 statusSize{1000, 120};
    float statusFontSize = 52;
    glm::vec2 botButtonAt{0, -240}, botButtonSize{520, 140};
    float botFontSize = 44;
    Platform::Color panelColor{0.0f, 0.0f, 0.0f, 0.75f};
    // The expanding menus: top left, a square toggle and a row of buttons that slides out.
    float menuButtonSize = 120, menuMargin = 30, menuOpenWidth = 660, menuButtonSpacing = 20, menuCaptionFontSize = 40;
    Platform::Color menuColor{0.25f, 0.3f, 0.4f, 1.0f};
    Platform::Color pauseColor{0.9f, 0.75f, 0.2f, 1.0f}, normalColor{0.3f, 0.75f, 0.35f, 1.0f},
        fastColor{0.2f, 0.55f, 0.9f, 1.0f}, exitColor{0.85f, 0.25f, 0.2f, 1.0f}, switchColor{0.6f, 0.4f, 0.8f, 1.0f};
};

// Root "ConnectionBanner": a ConnectionBanner (the PlayerConnectNotificationUI).
Platform::Prefab ConnectionBannerTemplate(BattleNoticesLayout layout = {});
// Root "RelayStatus": a BattleRelayStatusDisplay with its panel and bot button.
Platform::Prefab RelayStatusTemplate(BattleNoticesLayout layout = {});
// Root "TrainerControls": TrainerControls (the TrainerControlUI) with its exit menu.
Platform::Prefab TrainerControlsTemplate(BattleNoticesLayout layout = {});
// Root "ReplayControls": ReplayControls (the ReplayControlUI) with its speed menu and side switch.
Platform::Prefab ReplayControlsTemplate(BattleNoticesLayout layout = {});

}  // namespace Quarrystone::Drovn::Game
