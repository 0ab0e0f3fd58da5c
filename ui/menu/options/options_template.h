#pragma once
// The options popup's description and its slot in the menu's kit: the page with the two volume
// sliders, the two setting toggles, the language toggles, the buttons of the device link, the
// social network, support, privacy and terms; the device link panel with its four views.

#include <string>
#include <vector>

#include "presentation/main_menu.h"
#include "ui/toolkit/builder.h"

namespace Quarrystone::Drovn::Game {

// The language codes of the popup's toggles, in their order (the rules' texts' languages).
const std::vector<std::string>& OptionsLanguages();

Toolkit::Node OptionsDescription();
ScreenTemplate OptionsScreenTemplate();

}  // namespace Quarrystone::Drovn::Game
