/*
 * Sets a flag on the main menu when a drag begins and clears it when the drag ends, looking the
 * menu up anew each time.
 */
#include "app/main_menu_horizontal_scroll_lock.h"

#include "app/game_master.h"
#include "app/player_model_coordinator.h"
#include "presentation/main_menu.h"

namespace Quarrystone::Drovn::Game {

// A missing controller, coordinator or menu gives null, and the drag handlers then do nothing.
MainMenuUI* MainMenuHorizontalScrollLock::Menu() const {
    GameMaster* master = GameMaster::instance(engine());
    PlayerModelCoordinator* coordinator = master ? master->pmc.get() : nullptr;
    return coordinator ? coordinator->mainMenu.get() : nullptr;
}

void MainMenuHorizontalScrollLock::OnBeginDrag(Platform::PointerEventData&) {
    if (MainMenuUI* menu = Menu(); menu && CanLock) menu->mainMenuHorizontalLocked = true;
}

void MainMenuHorizontalScrollLock::OnEndDrag(Platform::PointerEventData&) {
    if (MainMenuUI* menu = Menu(); menu && CanLock) menu->mainMenuHorizontalLocked = false;
}

}  // namespace Quarrystone::Drovn::Game
