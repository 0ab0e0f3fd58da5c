/*
 * Builds the main menu scene on a screen's engine for one test and takes it down again. The
 * constructor hands the preferences to the services before it creates the GameMaster, gives the
 * coordinator a player record, then makes the popup and the menu from its template and steps one
 * frame. Ready() runs the menu's initialisation routine, steps on until the start delay is over
 * and clears the call log, so Calls() holds what a test caused itself.
 */
#include "ui/menu/tests/support/menu_scene.h"

#include <gtest/gtest.h>

#include <atomic>

#include "presentation/headless/call_log.h"
#include "presentation/headless/headless_templates.h"
#include "ui/toolkit/info_popup.h"
#include "ui/toolkit/popup_handler.h"

namespace Quarrystone::Drovn::Game::Testing {

namespace {

// The process id and the counter keep parallel runs, and several scenes within one test, on files
// of their own.
std::filesystem::path FreshPrefsPath() {
    static std::atomic<int> made{0};
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = test ? std::string(test->test_suite_name()) + "." + test->name() : std::string("menu");
    // Parameterised test names contain slashes, which a path would take for folders:
    // "Backends/Suite.Case/0" becomes "Backends_Suite.Case_0".
    for (char& c : name)
        if (c == '/') c = '_';
    const auto path = std::filesystem::path(::testing::TempDir()) /
                      ("menu_prefs_" + name + "_" + std::to_string(::getpid()) + "_" + std::to_string(made++));
    std::filesystem::remove(path);
    return path;
}

}  // namespace

MenuScreens StandInScreens() {
    MenuScreens screens = HeadlessMenuScreens(false);
    screens.loading = {};
    return screens;
}

MenuScene::MenuScene(ScreenTesting::Screen& screen, MenuScreens screens)
    : screen_(screen), prefsPath_(FreshPrefsPath()) {
    Platform::Engine& eng = engine();
    prefs_ = std::make_unique<Platform::Preferences>(prefsPath_, eng.log());
    GameMaster::Services(eng) = {};
    GameMaster::Services(eng).prefs = prefs_.get();
    Platform::GameObject& root = eng.CreateObject("GameMaster");
    auto& coordinator = root.Add<PlayerModelCoordinator>();
    root.Add<GameMaster>(coordinator, true);
    pmc_ = coordinator;
    coordinator.player = std::make_unique<SharedDataDefinitions::Player>();
    coordinator.player->PlayerProgress.emplace().Level = 2;
    BuildInfoPopup(eng.CreateObject("InfoPopupUI"));
    Platform::GameObject& made = eng.Instantiate(MainMenuTemplate(MainMenuRoot(), std::move(screens)));
    menu_ = *made.Find<MainMenu>();
    screen_.Step(1);
}

MenuScene::~MenuScene() {
    // The services hold a plain pointer to the preferences, so it is dropped before they are
    // freed. The file goes last, and a failed removal is ignored because a destructor must not
    // throw.
    GameMaster::Services(engine()) = {};
    prefs_.reset();
    std::error_code ignored;
    std::filesystem::remove(prefsPath_, ignored);
}

void MenuScene::Ready() {
    menu_->StartRoutine(menu_->InitializeMenuUI(pmc_.get(), nullptr));
    screen_.Step(20);
    // Past the start delay, on the real clock the swipes read.
    const double readyAt = menu_->startTime + menu_->startDelay;
    while (engine().time().UnscaledNow() < readyAt) screen_.Step(1, 0.25f);
    ClearCalls();
}

std::string MenuScene::EnabledPages() const {
    std::string pages;
    // Empty slots are skipped but still counted, so the indices stay the pages' own; no enabled
    // page gives an empty string.
    for (size_t i = 0; i < menu_->pageCanvases.size(); ++i)
        if (menu_->pageCanvases[i] && menu_->pageCanvases[i]->Enabled()) pages += (pages.empty() ? "" : " ") + std::to_string(i);
    return pages;
}

const std::vector<std::string>& MenuScene::Calls() const { return CallLog::Of(screen_.engine()).Lines(); }
void MenuScene::ClearCalls() { CallLog::Of(engine()).Clear(); }

}  // namespace Quarrystone::Drovn::Game::Testing
