#pragma once
// The development scenes that show the battle's own visuals: the kingdom graphics test over the
// battle's kingdom scenes, and the unit rows of the battle's unit models.

#include "platform/engine/engine.h"

namespace Quarrystone::Drovn::Tools {

// Scene 0 the kingdom graphics test; scenes 5 to 13 the battle's kingdom scenes.
void SetUpKingdomGraphicsScene(Platform::Engine& engine);
// Scene 0 the unit rows, of a few of the battle's unit models.
void SetUpUnitRowsScene(Platform::Engine& engine);

}  // namespace Quarrystone::Drovn::Tools
