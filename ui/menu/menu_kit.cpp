#include "ui/menu/menu_kit.h"

#include "ui/menu/main_menu_template.h"

namespace Quarrystone::Drovn::Game {

void PutMainMenu(ClientKit& kit) {
    kit.mainMenuUI = MainMenuRoot();
    kit.menuScreens.shop = {};
    kit.menuScreens.deckBuilding = {};
    kit.menuScreens.clan = {};
    kit.backButtons = {};
}

}  // namespace Quarrystone::Drovn::Game
