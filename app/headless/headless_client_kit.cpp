#include "app/headless/headless_client_kit.h"

#include "app/player_model_coordinator.h"
#include "app/splash.h"
#include "presentation/headless/battle_interface.h"
#include "presentation/headless/battle_presentation.h"
#include "presentation/headless/headless_templates.h"
#include "presentation/headless/interface_toolkit.h"
#include "presentation/headless/main_menu.h"
#include "ui/toolkit/builder.h"
#include "ui/toolkit/info_popup.h"
#include "ui/toolkit/popup_handler.h"
#include "ui/toolkit/sprite_manager.h"

namespace Quarrystone::Drovn::Game {

namespace {

using Toolkit::Node;

// A root carrying one stand-in (the root keeps the name the scene gives it).
template <class T>
Platform::Prefab Single() {
    return Toolkit::PrefabOf(Node("").With<T>());
}

}  // namespace

ClientKit HeadlessClientKit() {
    ClientKit kit;
    kit.mainMenuUI = HeadlessClientMainMenuRoot();
    kit.menuScreens = HeadlessMenuScreens();
    kit.gameplayUI = HeadlessGameplayTemplate();
    kit.tutorialUI = HeadlessTutorialTemplate();
    // The panel starts inactive and is bound to LoginUI's disabler, the reference through which
    // the component reaches it.
    kit.loginUI = Toolkit::PrefabOf(
        Node("").With<HeadlessLoginUI>().Children(Node("Panel").Active(false).Bind(&LoginUI::disabler)));
    // The card face names are taken from the root's engine when the builder runs, since no engine
    // is at hand while the kit is put together.
    kit.spriteManager = [](Platform::GameObject& root) { BuildSpriteManager(root, {.cardNames = CardFaceNames(root.engine())}); };
    kit.loadingUI = Single<HeadlessLoadingUI>();
    kit.audioManager = Single<HeadlessAudioManager>();
    // Each builder captures side by value and so keeps its own 0 or 1; a reference would dangle
    // once the loop is over.
    for (int32_t side = 0; side < 2; ++side)
        kit.cameraControls[static_cast<size_t>(side)] = [side](Platform::GameObject& root) {
            root.Add<HeadlessDrovnCameraControl>().side = side;
        };
    kit.trainerControls = Single<HeadlessTrainerControlUI>();
    kit.replayControls = Single<HeadlessReplayControlUI>();
    kit.connectionBanner = Single<HeadlessPlayerConnectNotificationUI>();
    return kit;
}

ClientKit ToolkitClientKit() {
    ClientKit kit = HeadlessClientKit();
    kit.menuScreens.infoPopup = {};
    kit.infoPopup = InfoPopupTemplate();
    kit.backButtons = Single<BackButtonProcessor>();
    return kit;
}

Platform::Prefab HeadlessClientMainMenuTemplate(bool infoPopupStandIn) {
    return HeadlessClientMainMenuTemplate(HeadlessMenuScreens(infoPopupStandIn));
}

Platform::Prefab HeadlessClientMainMenuTemplate(MenuScreens screens) {
    return MainMenuTemplate(HeadlessClientMainMenuRoot(), std::move(screens));
}

Platform::Prefab HeadlessClientMainMenuRoot() {
    return Toolkit::PrefabOf(HeadlessMainMenuRoot().Configure<HeadlessMainMenuUI>([](HeadlessMainMenuUI& menu) {
        Platform::Engine& engine = menu.engine();
        menu.registerWithCoordinator = [](PlayerModelCoordinator* coordinator, MainMenuUI& self) {
            if (coordinator) coordinator->mainMenu = self;
        };
        // The engine is captured by reference and must outlive the menu. The splash is looked up
        // at each report, so progress is simply dropped when there is none.
        menu.reportProgress = [&engine](float fraction, std::string_view eventName) {
            if (SplashLoadingUI* splash = SplashLoadingUI::instance(engine)) splash->ShowInitialLoad(fraction, eventName);
        };
    }));
}

}  // namespace Quarrystone::Drovn::Game
