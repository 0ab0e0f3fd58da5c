#include "app/headless_client_templates.h"

#include "app/player_model_coordinator.h"
#include "app/splash.h"
#include "presentation/headless_templates.h"
#include "presentation/main_menu.h"

namespace Quarrystone::Drovn::Game {

Platform::Prefab HeadlessClientMainMenuTemplate() {
    return [](Platform::GameObject& root) {
        HeadlessMainMenuTemplate()(root);
        auto* menu = root.Find<HeadlessMainMenuUI>();
        if (!menu) return;
        Platform::Engine& engine = root.engine();
        menu->registerWithCoordinator = [](PlayerModelCoordinator* coordinator, MainMenuUI& self) {
            if (coordinator) coordinator->mainMenu = self;
        };
        menu->reportProgress = [&engine](float fraction, std::string_view eventName) {
            if (SplashLoadingUI* splash = SplashLoadingUI::instance(engine)) splash->ShowInitialLoad(fraction, eventName);
        };
    };
}

}  // namespace Quarrystone::Drovn::Game
