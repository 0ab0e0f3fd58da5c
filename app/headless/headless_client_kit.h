#pragma once
// The kit of the headless client (app/client_kit.h) built of the presentation's headless
// stand-ins, until the real screens and visuals replace each of them: the presentation's headless
// templates, with the main menu joined to the application (it writes itself into the
// coordinator's mainMenu and reports its progress to the splash loading display), and no
// visualizer factories (the battle runs without visuals).
//
// For the program and the tests of app/; no library of the client's own links it.

#include "app/client_kit.h"
#include "platform/engine/game_object.h"
#include "presentation/headless/headless_templates.h"

namespace Quarrystone::Drovn::Game {

ClientKit HeadlessClientKit();
// The same kit with the interface toolkit's own components where they exist: the information
// popup (drawn in placeholder art) and the back key in the menu scene; drovn-client's kit.
ClientKit ToolkitClientKit();

// The headless main menu template joined to the application, as the kit holds it (without the
// information popup's stand-in when the kit brings the toolkit's own).
Platform::Prefab HeadlessClientMainMenuTemplate(bool infoPopupStandIn = true, const MenuScreenTemplates& screens = {});

}  // namespace Quarrystone::Drovn::Game
