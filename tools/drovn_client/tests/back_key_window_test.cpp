// The back key (Escape) in the client's menu scene, built from the client's own kit, on both
// backends and worked by path as a player works it: every popup and panel the menu opens, opened
// through its buttons, closes with the back key, the topmost first, and leaves the menu as it was
// (the same page, nothing on the back stack, no page lock, no quit question); on the bare menu the
// key asks to quit and closes that question again. In the client's window, during a tutorial step
// it does nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "app/client_kit.h"
#include "platform/engine/scenes.h"
#include "platform/text/localization.h"
#include "platform/ui/input.h"
#include "server/tests/support/fake_game_server.h"
#include "server/tests/support/test_files.h"
#include "tools/drovn_client/client_tool.h"
#include "tools/drovn_client/tests/support/online_answers.h"
#include "tools/drovn_client/tests/support/second_tour_answers.h"
#include "tools/drovn_client/tests/support/window_client.h"
#include "tutorial/tutorial_driver.h"
#include "ui/menu/main_menu_ui.h"
#include "ui/testing/menu/menu_scene.h"
#include "ui/toolkit/info_popup.h"
#include "ui/toolkit/popup_handler.h"

namespace Quarrystone::Drovn::Tools::BackKeyWindow {
namespace {

using Game::BackButtonComponent;
using Game::InfoPopupUI;
using Game::MainMenu;
using Game::Testing::FakeGameServer;
using Game::Testing::TempFolder;
using Platform::KeyCode;
using Tutorial = SharedDataDefinitions::Tutorial;

// A popup or panel as a player reaches it: the page it is opened from, the buttons pressed in turn
// (paths; a path naming several nodes presses the first, a row's first card), the frames it then
// takes to stand, and what shows, from the bottom up (the node each layer activates): the back key
// closes them from the top.
struct Opening {
    const char* what;
    int page;
    std::vector<const char*> presses;
    std::vector<const char*> layers;
    int frames = 30;
};

constexpr int kDeck = 1, kBattle = 2, kChallenges = 4;
constexpr const char* kFooter[] = {"Footer/ShopButton", "Footer/DeckButton", "Footer/BattleButton", "Footer/ClanButton",
                                   "Footer/ChallengesButton"};
constexpr const char* kDropdown = "Openers/OptionsButton";

// Every popup and panel the offline menu opens (the demonstration player's: the runes are locked,
// the chest slots empty, the shop's deals need the server).
const std::vector<Opening>& Openings() {
    static const std::vector<Opening> openings{
        {"the own profile", kBattle, {"Openers/ProfileButton"}, {"PlayerProfileUI/Panel"}},
        {"the profile's deck copy choice", kBattle, {"Openers/ProfileButton", "Body/CopyDeck"},
         {"PlayerProfileUI/Panel", "PlayerProfileUI/Panel/DeckCopyPopup"}},
        {"the options dropdown", kBattle, {kDropdown}, {"OptionsDropdownUI/Panel"}},
        {"the options", kBattle, {kDropdown, "Dropdown/Options"}, {"OptionsUI/Panel"}},
        {"the options' device link", kBattle, {kDropdown, "Dropdown/Options", "OptionsUI/Panel/Page/DeviceLink"},
         {"OptionsUI/Panel", "OptionsUI/Panel/DeviceLinkPopup"}},
        // The credits cannot be left in their first three seconds.
        {"the credits over the options", kBattle, {kDropdown, "Dropdown/Options", "OptionsUI/Panel/Page/Credits"},
         {"OptionsUI/Panel", "EndCreditsCrawl/Panel"}, 70},
        {"the replays", kBattle, {kDropdown, "Dropdown/Replays"}, {"ReplayUI/Panel"}},
        {"the games service", kBattle, {kDropdown, "Dropdown/Achievements"}, {"GPGSUI/Panel"}},
        {"the news from the dropdown", kBattle, {kDropdown, "Dropdown/News"}, {"NewsUI/Panel"}},
        {"the leaderboards from the dropdown", kBattle, {kDropdown, "Dropdown/Leaderboards"}, {"LeaderboardUI/Panel"}},
        {"the news", kBattle, {"SubPlayerInfo/NewsButton"}, {"NewsUI/Panel"}},
        {"the leaderboards", kBattle, {"Foreground/Leaderboard"}, {"LeaderboardUI/Panel"}},
        {"the tier list", kBattle, {"SubPlayerInfo/TierButton"}, {"TierUI/Panel"}},
        {"the champion chest", kBattle, {"ChampionChest/Available"}, {"ChampionChestUI/Panel"}},
        {"the dust information", kDeck, {"Top/DustInfo"}, {"DeckBuildingUI/DustInfoPopup/Panel"}},
        {"the universal cards' information", kDeck, {"Top/UniversalInfo"}, {"DeckBuildingUI/UniversalInfoPopup/Panel"}},
        {"a universal card's information", kDeck, {"SpellPage/Universal/Universal0"}, {"DeckBuildingUI/UniversalInfoPopup/Panel"}},
        {"the crafting", kDeck, {"Top/Crafting"}, {"CraftingUI/Panel"}},
        {"a card's information", kDeck, {"SpellPage/Deck/Card"}, {"InfoPanelUI/Panel"}},
        {"the crafting over a card's information", kDeck, {"SpellPage/Deck/Card", "Buttons/Craft"},
         {"InfoPanelUI/Panel", "CraftingUI/Panel"}},
        {"a challenge's information", kChallenges, {"StandardSection/Content/Entry"}, {"ChallengeInfoPopup/Panel"}},
    };
    return openings;
}

class BackKey : public Game::ScreenTesting::MenuSceneTest {
protected:
    BackKey() : MenuSceneTest([](Game::ClientKit& kit) { kit = ClientKitWithVisuals({}); }, {.width = 540, .height = 960}) {
        Platform::Localization& text = Platform::Localization::Of(screen.engine());
        text.Set("en", "Close_Application_Title", "Quit?");
        Settle();
    }

    MainMenu& Menu() { return dynamic_cast<MainMenu&>(menu()); }
    InfoPopupUI& Question() { return *InfoPopupUI::instance(screen.engine()); }
    bool QuestionShown() { return Question().disabler->IsDisplayed(); }
    size_t Stacked() { return BackButtonComponent::BackStack(screen.engine()).size(); }
    bool Shown(const char* path) {
        Platform::GameObject* node = screen.TryFind(path);
        return node && node->ActiveInHierarchy();
    }
    // A moment for an opening or closing animation, at the client's frame length.
    void Settle() { screen.Step(30, 0.05f); }
    void Back() {
        screen.TapKey(KeyCode::Escape);
        Settle();
    }
    void ToPage(int page) {
        if (Menu().currentPage == page) return;
        screen.Click(kFooter[page]);
        Settle();
    }
};

TEST_P(BackKey, ClosesEveryPopupTheMenuOpensTopFirstAndLeavesTheMenuAsItWas) {
    for (const Opening& opening : Openings()) {
        SCOPED_TRACE(opening.what);
        ToPage(opening.page);
        ASSERT_EQ(Menu().currentPage, opening.page);
        ASSERT_EQ(Stacked(), 0u) << "the menu bare before";
        const std::vector<int32_t> locks = Menu().scrollLocks;
        for (const char* press : opening.presses) {
            const std::vector<Platform::GameObject*> named = screen.FindAll(press);
            ASSERT_FALSE(named.empty()) << press;
            screen.ClickAt(screen.ScreenRect(*named.front()).center());
            screen.Step(opening.frames, 0.05f);
        }
        for (const char* layer : opening.layers) ASSERT_TRUE(Shown(layer)) << layer << " opened";
        for (size_t top = opening.layers.size(); top-- > 0;) {
            Back();
            EXPECT_FALSE(Shown(opening.layers[top])) << opening.layers[top] << " closed by the back key";
            for (size_t below = 0; below < top; ++below)
                EXPECT_TRUE(Shown(opening.layers[below])) << opening.layers[below] << " stays under it";
        }
        EXPECT_FALSE(QuestionShown()) << "no quit question";
        EXPECT_EQ(Stacked(), 0u) << "nothing left open";
        EXPECT_EQ(Menu().scrollLocks, locks) << "no page lock left";
        EXPECT_EQ(Menu().currentPage, opening.page);
        if (QuestionShown()) Question().Close();
    }
}

// The popups a player cannot close: the menu's blocker while it waits for a reply, and the vote
// for tomorrow's card, left only by voting.
constexpr const char* kUnclosable[] = {"GenericBlocker", "CardOfDayVotingUI"};

void CollectPopups(Platform::GameObject& object, const std::string& path, std::vector<std::pair<std::string, Game::PopupHandler*>>& out) {
    const std::string at = path + "/" + object.name();
    if (auto* handler = object.Find<Game::PopupHandler>()) out.emplace_back(at, handler);
    for (size_t i = 0; i < object.transform().ChildCount(); ++i) CollectPopups(object.transform().Child(i).object(), at, out);
}

TEST_P(BackKey, EveryPopupOfTheMenuButTheUnclosableHasItsBackButton) {
    std::vector<std::pair<std::string, Game::PopupHandler*>> popups;
    Platform::Scenes& scenes = screen.engine().scenes();
    for (int i = 0; i < scenes.Count(); ++i)
        for (size_t r = 0; r < scenes.At(i).RootCount(); ++r) CollectPopups(scenes.At(i).Root(r), "", popups);
    EXPECT_GE(popups.size(), 30u) << "the client's menu with its popups";
    for (const auto& [path, handler] : popups) {
        const bool unclosable = std::find(std::begin(kUnclosable), std::end(kUnclosable), handler->object().name()) != std::end(kUnclosable);
        EXPECT_NE(static_cast<bool>(handler->backButtonHandler), unclosable) << path;
    }
}

TEST_P(BackKey, OnTheBareMenuAsksToQuitAndTheQuestionClosesWithIt) {
    Back();
    ASSERT_TRUE(QuestionShown());
    EXPECT_EQ(screen.ReadText("InfoPopupUI/Panel/Box/Title"), "Quit?");
    Back();
    EXPECT_FALSE(QuestionShown());
    EXPECT_EQ(Stacked(), 0u);
    EXPECT_FALSE(screen.engine().application().QuitRequested());
    // Asked again, it asks again.
    Back();
    EXPECT_TRUE(QuestionShown());
}

INSTANTIATE_TEST_SUITE_P(Backends, BackKey, Game::ScreenTesting::BothBackends, Game::ScreenTesting::BackendName);

// A player in the second menu tour, at its name step (step 64, the battle page darkened under the
// name panel): the back key does nothing, neither the quit question nor a step of the tour.
TEST(BackKeyTutorial, DuringATutorialStepDoesNothing) {
    Testing::UseWindowDrivers();
    FakeGameServer server;
    Testing::OnlineRules rules;
    Testing::AnswerAtTheNameStep(server, rules);

    TempFolder data;
    Testing::ClientWindow client(Testing::WindowOptions(data.path(), server, 9));
    client.options().frameLimit = 4000;
    const auto driverOf = [](Testing::ClientFrame& f) { return dynamic_cast<Game::TutorialDriver*>(Game::TutorialUI::instance(f.engine())); };
    const auto stepShown = [&](Testing::ClientFrame& f) {
        Game::TutorialDriver* driver = driverOf(f);
        return f.menu() && driver && driver->completedTutorialActions == 64 && driver->darkenFrameContainer->ActiveInHierarchy();
    };
    const auto questionShown = [](Testing::ClientFrame& f) {
        InfoPopupUI* popup = InfoPopupUI::instance(f.engine());
        return popup && popup->disabler->IsDisplayed();
    };
    size_t stacked = 0;
    bool asked = true, stepLeft = true, tutorialLeft = true, stackChanged = true;
    client.When("the name step darkened", [&](Testing::ClientFrame& f) { return stepShown(f) && f.frames() >= 10; },
                [&](Testing::ClientFrame& f) {
                    stacked = BackButtonComponent::BackStack(f.engine()).size();
                    f.Key(KeyCode::Escape);
                })
        .Then("a moment after the back key", {.atLeast = 20}, [&](Testing::ClientFrame& f) {
            asked = questionShown(f);
            stepLeft = !stepShown(f);
            tutorialLeft = Game::TutorialUI::shared(f.engine()).activeTutorial != Tutorial::TutorialSecondMetagame;
            stackChanged = BackButtonComponent::BackStack(f.engine()).size() != stacked;
            f.Quit();
        });
    ASSERT_EQ(client.Run(), kClientExitRun) << client.err();
    ASSERT_TRUE(client.Finished()) << client.Report();
    EXPECT_FALSE(asked) << "no quit question";
    EXPECT_FALSE(stepLeft) << "the step stays";
    EXPECT_FALSE(tutorialLeft);
    EXPECT_FALSE(stackChanged) << "no back action ran";
}

}  // namespace
}  // namespace Quarrystone::Drovn::Tools::BackKeyWindow
