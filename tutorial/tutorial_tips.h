#pragma once
// The contextual tips of the tutorial battles' free play: every 6 s of game time one look over
// the battle's units decides the one tip the player needs most (the capture point, drovn units,
// their protection, or a swipe towards the player's units when none is on screen).

#include <cstdint>
#include <functional>

#include <glm/vec3.hpp>

#include "rules/shared_enums.h"

namespace Quarrystone::Platform {
class Camera;
}

namespace Quarrystone::Drovn::Game {

class GameSimulationContext;
class Unit;

// What one look over the battle found.
struct ContextualPromptScan {
    bool hasDrovnUnits = false;        // one of the player's drovn units (ids 50, 52) is on the field
    bool hasDrovnProtection = false;   // one of the player's other units is
    int32_t playerUnitsOnScreen = 0;   // the player's units within the screen's height
    bool unitsBelow = false;           // one of them is below the screen's bottom
    bool showCaptureMessage = false;   // the capture point tip is due
};

// The tip a scan asks for: the first case that applies.
enum class ContextualPrompt { CaptureTip, DrovnUnitTip, ProtectDrovnUnitTip, None, SwipeUp, SwipeDown };
ContextualPrompt ChoosePrompt(const ContextualPromptScan& scan);

// One look over every simulant of the battle. `camera` is the local player's view (null: none),
// `viewPosition` the unit's drawn position. The capture point tip is looked for only in the
// second battle while `capturePointMessageSent` is clear, which the look then sets.
ContextualPromptScan ScanForContextualPrompts(GameSimulationContext& context, const Platform::Camera* camera,
                                              const std::function<glm::vec3(const Unit&)>& viewPosition,
                                              SharedDataDefinitions::Tutorial activeTutorial, bool& capturePointMessageSent);

}  // namespace Quarrystone::Drovn::Game
