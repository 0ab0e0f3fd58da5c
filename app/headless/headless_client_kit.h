#pragma once
// The kit of the headless client (app/client_kit.h) built of the presentation's headless
// stand-ins: the presentation's headless templates, with the main menu joined to the application (it writes itself into the
// coordinator's mainMenu and reports its progress to the splash loading display), and no
// visualizer factories (the battle runs without visuals).
//
// For the program and the tests of app/; no library of the client's own links it.

#include "app/client_kit.h"
#include "platform/engine/game_object.h"

namespace Quarrystone::Drovn::Game {

ClientKit HeadlessClientKit();
// The same kit with the interface toolkit's own components where they exist: the information
// popup (drawn in placeholder art) and the back key in the menu scene; drovn-client's kit.
ClientKit ToolkitClientKit();

// The headless main menu's root joined to the application, as the kit holds it (the screens are
// the kit's menuScreens); and the menu assembled with every screen's stand-in (without the
// information popup's when the kit brings the toolkit's own).
Platform::Prefab HeadlessClientMainMenuRoot();
Platform::Prefab HeadlessClientMainMenuTemplate(bool infoPopupStandIn = true);
Platform::Prefab HeadlessClientMainMenuTemplate(MenuScreens screens);

}  // namespace Quarrystone::Drovn::Game
