#include "ui/menu/rune_selection_placeholder.h"

#include <utility>

#include "app/game_master.h"
#include "app/player_model_coordinator.h"
#include "platform/ui/canvas.h"
#include "presentation/main_menu.h"
#include "ui/toolkit/popup_handler.h"

namespace Quarrystone::Drovn::Game {

void RuneSelectionPlaceholder::Show(bool battlePending, std::function<void()> closeCallback) {
    pending_ = battlePending ? std::move(closeCallback) : nullptr;
    if (battleButtonIcon) battleButtonIcon->SetActive(true);
    if (battleButton) {
        battleButton->object().SetActive(battlePending);
        battleButton->interactable = true;
    }
    if (popupHandler) popupHandler->Show();
}

void RuneSelectionPlaceholder::OnBattlePress() {
    if (!pending_) return;
    std::function<void()> callback = std::move(pending_);
    pending_ = nullptr;
    if (battleButton) battleButton->interactable = false;
    if (popupHandler) popupHandler->Hide();
    callback();
}

void RuneSelectionPlaceholder::Close() {
    const bool battleWaited = static_cast<bool>(pending_);
    pending_ = nullptr;
    if (popupHandler) popupHandler->Hide();
    // A battle given up while the loading screen already shows closes it and gives the battle
    // page its button back.
    if (!battleWaited) return;
    LoadingUI* loading = LoadingUI::instance(engine());
    if (!loading || !loading->canvas || !loading->canvas->Enabled()) return;
    loading->CloseUI();
    GameMaster* master = GameMaster::instance(engine());
    MainMenuUI* menu = master && master->pmc ? master->pmc->mainMenu.get() : nullptr;
    if (menu && menu->battleScreen && menu->battleScreen->battleButtonIcon) menu->battleScreen->battleButtonIcon->SetActive(true);
}

}  // namespace Quarrystone::Drovn::Game
