#pragma once
// The main menu built from its template on a screen's engine, as the client's menu scene holds it:
// an offline controller with its player model (a player record of level 3, no tutorial), the
// preferences in a file of the test's own and the information popup (the menu reads the back key
// itself); the menu's screens in its kit slots are the recording stand-ins unless the test gives
// its own. Ready() runs the construction to its end and the 3 s before swipes count.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/game_master.h"
#include "app/player_model_coordinator.h"
#include "platform/prefs/preferences.h"
#include "ui/menu/main_menu_template.h"
#include "ui/menu/main_menu_ui.h"
#include "ui/testing/screen.h"

namespace Quarrystone::Drovn::Game::Testing {

// The stand-in of every screen of the menu but the information popup (the toolkit's own is in
// the scene) and the loading screen (a test brings its own).
MenuScreens StandInScreens();

class MenuScene {
public:
    // The screen is 540 × 960 (half the template's canvas).
    static constexpr int Width = 540, Height = 960;
    static ScreenTesting::ScreenConfig Config() {
        return {.width = Width, .height = Height, .audio = false, .steppedClock = true};
    }

    explicit MenuScene(ScreenTesting::Screen& screen, MenuScreens screens = StandInScreens());
    ~MenuScene();
    MenuScene(const MenuScene&) = delete;
    MenuScene& operator=(const MenuScene&) = delete;

    Platform::Engine& engine() { return screen_.engine(); }
    MainMenu& menu() { return *menu_; }
    PlayerModelCoordinator& pmc() { return *pmc_; }
    GameMaster& master() { return *GameMaster::instance(engine()); }
    Platform::Preferences& prefs() { return *prefs_; }
    SharedDataDefinitions::Player& player() { return *pmc_->player; }

    // The construction to its end, then past the 3 s before swipes count; the call log cleared.
    void Ready();
    // The view's normalised x.
    float ScrollX() const { return menu_->scroll->horizontalNormalizedPosition(); }
    // The pages whose canvases are enabled, as their indices ("2", "0 1 2 3 4").
    std::string EnabledPages() const;
    // The recorded calls since the last Ready or Clear.
    const std::vector<std::string>& Calls() const;
    void ClearCalls();

private:
    ScreenTesting::Screen& screen_;
    std::filesystem::path prefsPath_;
    std::unique_ptr<Platform::Preferences> prefs_;
    Platform::Ref<PlayerModelCoordinator> pmc_;
    Platform::Ref<MainMenu> menu_;
};

}  // namespace Quarrystone::Drovn::Game::Testing
