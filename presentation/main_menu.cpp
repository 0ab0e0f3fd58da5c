#include "presentation/main_menu.h"

namespace Quarrystone::Drovn::Game {

Platform::Routine LoadingUI::GameGatesClosing() {
    co_await Platform::WaitSeconds(1.5f);
    EndGameGatesClosing();
}

}  // namespace Quarrystone::Drovn::Game
