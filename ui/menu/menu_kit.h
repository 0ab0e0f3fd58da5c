#pragma once
// The main menu in a client's kit: the menu's root in place of the stand-in's, its back key in
// place of the toolkit's processor (the menu reads the key itself), and the shop, deck and clan
// pages left plain panels until their screens land. The other slots keep what the kit has.

#include "app/client_kit.h"

namespace Quarrystone::Drovn::Game {

void PutMainMenu(ClientKit& kit);

}  // namespace Quarrystone::Drovn::Game
