#include "ui/menu/tests/support/menu_scene.h"

#include <gtest/gtest.h>

#include <atomic>

#include "presentation/headless/call_log.h"
#include "presentation/headless/clan_social.h"
#include "presentation/headless/collection.h"
#include "presentation/headless/main_menu.h"
#include "presentation/headless/shop.h"
#include "ui/toolkit/info_popup.h"
#include "ui/toolkit/popup_handler.h"

namespace Quarrystone::Drovn::Game::Testing {

namespace {

using Toolkit::Node;

template <class T>
Node Holding(std::string name) {
    return std::move(Node(std::move(name)).Stretch().With<T>());
}

std::filesystem::path FreshPrefsPath() {
    static std::atomic<int> made{0};
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = test ? std::string(test->test_suite_name()) + "." + test->name() : std::string("menu");
    for (char& c : name)
        if (c == '/') c = '_';
    const auto path = std::filesystem::path(::testing::TempDir()) /
                      ("menu_prefs_" + name + "_" + std::to_string(::getpid()) + "_" + std::to_string(made++));
    std::filesystem::remove(path);
    return path;
}

}  // namespace

MainMenuScreens StandInPages() {
    MainMenuScreens screens;
    screens.pages[0] = Toolkit::PrefabOf(Node("").With<HeadlessShopUI>());
    screens.pages[1] = Toolkit::PrefabOf(Node("").With<HeadlessDeckBuildingUI>().Bind(&MainMenuUI::deckBuilder));
    screens.pages[2] = Toolkit::PrefabOf(Node("").With<HeadlessBattleScreenUI>().Bind(&MainMenuUI::battleScreen));
    screens.pages[3] = Toolkit::PrefabOf(Node("").With<HeadlessClanUI>().Bind(&MainMenuUI::clanScreen).Children(
        Holding<HeadlessClanHubUI>("ClanHubUI").Bind(&ClanUI::clanHub),
        Holding<HeadlessBrowseClansUI>("BrowseClansUI").Bind(&ClanUI::clanBrowser)));
    screens.pages[4] = Toolkit::PrefabOf(Node("").With<HeadlessChallengesUI>().Bind(&MainMenuUI::challengeUI));
    screens.screens.push_back(Holding<HeadlessInfoPanelUI>("InfoPanelUI").Bind(&MainMenuUI::infoPanel));
    screens.screens.push_back(Holding<HeadlessCardReleasePopup>("CardReleasePopup"));
    return screens;
}

MenuScene::MenuScene(ScreenTesting::Screen& screen, MainMenuScreens screens)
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
    Platform::GameObject& made = eng.Instantiate(MainMenuTemplate(std::move(screens)));
    menu_ = *made.Find<MainMenu>();
    screen_.Step(1);
}

MenuScene::~MenuScene() {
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
    for (size_t i = 0; i < menu_->pageCanvases.size(); ++i)
        if (menu_->pageCanvases[i] && menu_->pageCanvases[i]->Enabled()) pages += (pages.empty() ? "" : " ") + std::to_string(i);
    return pages;
}

const std::vector<std::string>& MenuScene::Calls() const { return CallLog::Of(screen_.engine()).Lines(); }
void MenuScene::ClearCalls() { CallLog::Of(engine()).Clear(); }

}  // namespace Quarrystone::Drovn::Game::Testing
