/*
 * Builds the prefabs that attach the debug components to their roots, and lets a key switch the
 * panel's visible flag after its options were added at creation.
 */
#include "debugtools/debug_tools_template.h"

#include "debugtools/debug_hooks.h"
#include "debugtools/debug_panel_options.h"
#include "platform/debugpanel/debug_panel.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_system.h"

namespace Quarrystone::Drovn::Game {

void DebugPanelKey::OnCreate() { DebugPanelOptions::Current(engine()).ShowOn(Platform::DebugPanel::Of(engine())); }

void DebugPanelKey::OnFrame() {
    if (!Platform::UiSystem::Of(engine()).input().GetKeyDown(Key)) return;
    Platform::DebugPanel& panel = Platform::DebugPanel::Of(engine());
    panel.visible = !panel.visible;
}

Platform::Prefab DebugToolsTemplate(DebugToolSeams seams) {
    return [seams = std::move(seams)](Platform::GameObject& root) {
        // Setting the callback after Add is early enough, since ScreenShot reads it only in
        // ToggleCleanView.
        root.Add<ScreenShot>().setCapturePointVisualsDisabled = seams.setCapturePointVisualsDisabled;
        root.Add<DebugPanelKey>();
    };
}

Platform::Prefab WithUIHider(Platform::Prefab gameplayUI) {
    return [gameplayUI = std::move(gameplayUI)](Platform::GameObject& root) {
        if (gameplayUI) gameplayUI(root);
        // Runs after the wrapped template so that a canvas group made there is reused, and before
        // UIHider is added, because UIHider looks the group up only once, in OnCreate.
        if (!root.Find<Platform::CanvasGroup>()) root.Add<Platform::CanvasGroup>();
        root.Add<UIHider>();
    };
}

}  // namespace Quarrystone::Drovn::Game
