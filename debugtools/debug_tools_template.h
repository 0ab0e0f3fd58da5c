#pragma once
// The debug tools as the program's kit holds them (development builds only).
//
//   kit.debugTools = DebugToolsTemplate({.setCapturePointVisualsDisabled = ...});   // root "DebugTools"
//   kit.gameplayUI = WithUIHider(std::move(kit.gameplayUI));                         // U hides the battle interface
//
// The root "DebugTools" lives from the first menu scene to the end of the run and carries the
// screenshot and clean-view keys (ScreenShot) and the debug panel's key (DebugPanelKey), which
// puts the debug options (DebugPanelOptions) on the panel.

#include <functional>

#include "platform/engine/engine.h"
#include "platform/ui/input.h"

namespace Quarrystone::Drovn::Game {

// F1 shows and hides the debug options panel; when created it puts the debug options on it.
class DebugPanelKey final : public Platform::Component {
public:
    static constexpr Platform::KeyCode Key = Platform::KeyCode::F1;

protected:
    void OnCreate() override;
    void OnFrame() override;
};

struct DebugToolSeams {
    // The capture points' effect visuals off (true) or on again, for the clean view.
    std::function<void(Platform::Engine&, bool disabled)> setCapturePointVisualsDisabled;
};

Platform::Prefab DebugToolsTemplate(DebugToolSeams seams = {});

// The battle interface's template with a UIHider on its root, and a canvas group there for it
// when the template makes none.
Platform::Prefab WithUIHider(Platform::Prefab gameplayUI);

}  // namespace Quarrystone::Drovn::Game
