#pragma once
// The headless interface trees as the client uses them: the presentation's headless templates
// with the main menu joined to the application (it writes itself into the coordinator's
// mainMenu and reports its progress to the splash loading display).

#include "platform/engine/game_object.h"

namespace Quarrystone::Drovn::Game {

Platform::Prefab HeadlessClientMainMenuTemplate();

}  // namespace Quarrystone::Drovn::Game
