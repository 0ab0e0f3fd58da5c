/*
 * Boots the client's offline menu for a test and hands out its main menu. WithMenuScene wraps the
 * test's kit entries in a function that the Screen calls with its engine before booting; it fills
 * the client services, builds the kit and registers the scenes. The fixture then steps frames
 * until the menu stands. The preferences and alerts are shared with that function, so they live as
 * long as the configuration holding it.
 */
#include "ui/testing/menu/menu_scene.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>

#include "app/client_scenes.h"
#include "app/game_master.h"
#include "app/headless/headless_client_kit.h"
#include "app/player_model_coordinator.h"
#include "platform/prefs/preferences.h"
#include "platform/services/native_alerts.h"

namespace Quarrystone::Drovn::Game::ScreenTesting {

namespace fs = std::filesystem;

namespace {

// The path is relative, so the working directory must contain data/rules; a file that does not
// open throws with its path.
std::string ReadRules(const char* name) {
    const fs::path path = fs::path("data") / "rules" / name;
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("the menu scene's rules are missing: " + path.string());
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

// What the client's controller needs of the device: the preferences in a folder of their own,
// the native alerts. Held by the screen's configuration, which outlives its engine.
struct MenuSceneServices {
    MenuSceneServices() {
        std::random_device entropy;
        // Two random numbers in the name keep tests running at the same time out of each other's
        // preferences.
        dir = fs::temp_directory_path() / ("drovn-menu-" + std::to_string(entropy()) + std::to_string(entropy()));
        fs::create_directories(dir);
    }
    ~MenuSceneServices() {
        // The preferences go first, so their file is no longer in use when the folder is removed.
        // The error code keeps a failed removal from throwing out of the destructor.
        prefs.reset();
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
    fs::path dir;
    std::unique_ptr<Platform::Preferences> prefs;
    Platform::NativeAlerts alerts;
};

ScreenConfig MenuSceneTest::WithMenuScene(std::function<void(ClientKit&)> entries, ScreenConfig config) {
    auto services = std::make_shared<MenuSceneServices>();
    config.scenes = [services, entries = std::move(entries)](Platform::Engine& engine) {
        services->prefs = std::make_unique<Platform::Preferences>(services->dir / "prefs.db", engine.log());
        ClientServices& client = GameMaster::Services(engine);
        // Clears every service before setting the two this scene provides.
        client = {};
        client.prefs = services->prefs.get();
        client.alerts = &services->alerts;
        ClientKit kit = ToolkitClientKit();
        if (entries) entries(kit);
        RegisterClientScenes(engine,
                             {.offline = true,
                              .playerId = 1,
                              .localMetaRulesJson = ReadRules("local_meta_rules.json"),
                              .localBattleRulesJson = ReadRules("battle_rules.json"),
                              .localChallengeRulesJson = ReadRules("local_challenges.json")},
                             std::move(kit));
    };
    return config;
}

MenuSceneTest::MenuSceneTest(std::function<void(ClientKit&)> entries, ScreenConfig config, Boot boot)
    : ScreenTest(WithMenuScene(std::move(entries), std::move(config))) {
    const auto stands = [this, boot] { return TryMenu() && (boot == Boot::Started || TryMenu()->constructed); };
    for (int frame = 0; frame < kMenuFrames && !stands(); ++frame) screen.Step(1, 0.05f);
    // A constructor cannot use a fatal assertion, so the failure is recorded and the test body
    // still runs; menu() then throws if there is no menu.
    if (!stands()) ADD_FAILURE() << "the main menu did not stand within " << kMenuFrames << " frames";
}

ScreenTemplate OpenedInfoPanelScreen() {
    return {[](Platform::GameObject& root) { root.Add<OpenedInfoPanel>(); }};
}

// Null until the game master, its coordinator and the menu all exist, so it can be polled from the
// first frame.
MainMenuUI* MenuSceneTest::TryMenu() {
    GameMaster* master = GameMaster::instance(screen.engine());
    return master && master->pmc ? master->pmc->mainMenu.get() : nullptr;
}

MainMenuUI& MenuSceneTest::menu() {
    MainMenuUI* m = TryMenu();
    if (!m) throw std::logic_error("the menu scene has no main menu");
    return *m;
}

}  // namespace Quarrystone::Drovn::Game::ScreenTesting
