#include "app/headless/headless_client_kit.h"

#include "app/player_model_coordinator.h"
#include "app/splash.h"
#include "presentation/headless/battle_interface.h"
#include "presentation/headless/battle_presentation.h"
#include "presentation/headless/headless_templates.h"
#include "presentation/headless/interface_toolkit.h"
#include "presentation/headless/main_menu.h"
#include "ui/toolkit/info_popup.h"
#include "ui/toolkit/popup_handler.h"
#include "ui/toolkit/sprite_manager.h"

namespace Quarrystone::Drovn::Game {

namespace {

template <class T>
Platform::Prefab Single() {
    return [](Platform::GameObject& root) { root.Add<T>(); };
}

}  // namespace

ClientKit HeadlessClientKit() {
    ClientKit kit;
    kit.mainMenuUI = HeadlessClientMainMenuTemplate();
    kit.gameplayUI = HeadlessGameplayTemplate();
    kit.tutorialUI = HeadlessTutorialTemplate();
    kit.loginUI = [](Platform::GameObject& root) {
        Platform::GameObject& panel = root.AddChild("Panel");
        panel.SetActive(false);
        root.Add<HeadlessLoginUI>().disabler = panel;
    };
    kit.spriteManager = [](Platform::GameObject& root) { BuildSpriteManager(root); };
    kit.loadingUI = Single<HeadlessLoadingUI>();
    kit.cameraControl = Single<HeadlessDrovnCameraControl>();
    kit.trainerControls = Single<HeadlessTrainerControlUI>();
    kit.replayControls = Single<HeadlessReplayControlUI>();
    kit.connectionBanner = Single<HeadlessPlayerConnectNotificationUI>();
    return kit;
}

ClientKit ToolkitClientKit() {
    ClientKit kit = HeadlessClientKit();
    kit.mainMenuUI = HeadlessClientMainMenuTemplate(false);
    kit.infoPopup = InfoPopupTemplate();
    kit.backButtons = Single<BackButtonProcessor>();
    return kit;
}

Platform::Prefab HeadlessClientMainMenuTemplate(bool infoPopupStandIn) {
    return [infoPopupStandIn](Platform::GameObject& root) {
        HeadlessMainMenuTemplate(infoPopupStandIn)(root);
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
