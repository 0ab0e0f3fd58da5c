// The battle page's options dropdown and the small menu widgets in the menu scene, on both
// backends: the options button opens the dropdown, each entry closes it and opens its screen, the
// badges follow the news and support flags, the version label; the games service popup's look;
// the account chooser's labels and choice; the credits from the options popup, closed only after
// their first 3 s. Against the fake game server: the games service popup made before the social
// manager, and backing out of the chooser moving the social account to this character.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/game_master.h"
#include "app/player_model_coordinator.h"
#include "app/social_manager.h"
#include "app/tests/support/logged_in_client.h"
#include "platform/text/localization.h"
#include "presentation/headless/call_log.h"
#include "ui/menu/battle_screen_template.h"
#include "ui/menu/battle_screen_ui.h"
#include "ui/menu/dropdown/menu_widgets.h"
#include "ui/menu/dropdown/menu_widgets_template.h"
#include "ui/menu/options/options_screen.h"
#include "ui/menu/options/options_template.h"
#include "ui/menu/replays/replay_template.h"
#include "ui/menu/replays/replay_ui.h"
#include "ui/testing/menu/menu_scene.h"

namespace Quarrystone::Drovn::Game::ScreenTesting {
namespace {

namespace SDD = SharedDataDefinitions;

// Built from node names in the templates, so renaming Panel or Dropdown there breaks the clicks
// and text lookups that use this path.
const std::string kDropdown = "OptionsDropdownUI/Panel/Dropdown";

// Gives the tests a menu scene with the real templates of the screens under test. Screens are
// reached through their interface's instance and cast to the concrete class, because the tests
// read its public widget members.
class MenuWidgets : public MenuSceneTest {
protected:
    // The window is exactly half the 1080 x 1920 reference canvas, so the layout keeps its
    // proportions. The clock is stepped, so the tests decide how much time passes and do not
    // depend on the speed of the machine.
    MenuWidgets()
        : MenuSceneTest(
              [](ClientKit& kit) {
                  kit.menuScreens.battleScreen = {BattlePageTemplate()};
                  kit.menuScreens.replays = ReplayScreenTemplate();
                  kit.menuScreens.options = OptionsScreenTemplate();
                  kit.menuScreens.optionsDropdown = OptionsDropdownScreenTemplate();
                  kit.menuScreens.gamesService = GamesServiceScreenTemplate();
                  kit.menuScreens.associateDevice = AssociateDeviceScreenTemplate();
                  kit.menuScreens.credits = EndCreditsScreenTemplate();
              },
              {.width = 540, .height = 960, .audio = false, .steppedClock = true}) {
        // Holds the texts that the assertions compare. The last key is the chooser's prefix
        // ChooseCharacter followed by the platform string GP.
        Platform::Localization& table = Platform::Localization::Of(screen.engine());
        table.Set("en", "Connected", "Connected");
        table.Set("en", "Disconnected", "Disconnected");
        table.Set("en", "TierNumber", "Tier {0}");
        table.Set("en", "PrestigeTier_1", "Prestige 1");
        table.Set("en", "PrestigeTier_0", "Prestige 0");
        table.Set("en", "ChooseCharacterGP", "Choose for GP");
    }
    // The cast result is dereferenced unchecked: a scene without the real template would crash
    // here and not fail an assertion.
    OptionsDropdownScreen& dropdown() { return *dynamic_cast<OptionsDropdownScreen*>(OptionsDropdownUI::instance(screen.engine())); }
    BattlePage& page() { return *dynamic_cast<BattlePage*>(menu().battleScreen.get()); }
    std::vector<std::string> Calls(std::string_view prefix) { return CallLog::Of(screen.engine()).LinesStartingWith(prefix); }
    // Lets 1.5 s pass before the click and 1 s after it. The second wait is longer than the 0.35 s
    // opening, so callers find the dropdown at its full size.
    void OpenDropdown() {
        screen.Step(30, 0.05f);
        screen.Click("Openers/OptionsButton");
        screen.Step(20, 0.05f);
    }
};

// Runs all five entries in one scene, which also shows that the dropdown can be opened again after
// each kind of entry.
TEST_P(MenuWidgets, TheOptionsButtonOpensTheDropdownAndEachEntryClosesItBeforeItsScreenOpens) {
    struct Case {
        const char* entry;
        // A function and not a value, since it is asked twice per case: before the click, when it
        // must be false, and after it.
        std::function<bool()> opened;
    };
    // The first three entries are checked by whether the popup is displayed. News and leaderboards
    // are checked by the call log, where a line with the given prefix shows that the screen was
    // asked to open.
    const std::vector<Case> cases = {
        {"Options", [&] { return dynamic_cast<OptionsScreen*>(OptionsUI::instance(screen.engine()))->disabler->IsDisplayed(); }},
        {"Replays", [&] { return dynamic_cast<ReplayScreen*>(menu().battleScreen->replayPopup.get())->disabler->IsDisplayed(); }},
        {"Achievements", [&] { return dynamic_cast<GPGSScreen*>(GPGSUI::instance(screen.engine()))->disabler->IsDisplayed(); }},
        {"News", [&] { return !Calls("NewsUI.Show").empty(); }},
        {"Leaderboards", [&] { return !Calls("LeaderboardUI.Show").empty(); }},
    };
    for (const Case& c : cases) {
        page().ResetUI();   // the page's reset closes what an entry opened
        // The games service popup is closed separately, so that the Achievements case starts from
        // a hidden popup.
        if (GPGSUI* service = GPGSUI::instance(screen.engine())) service->Hide();
        // Cleared before the first check, or a Show line logged earlier would make a case look
        // opened before its entry is clicked.
        CallLog::Of(screen.engine()).Clear();
        EXPECT_FALSE(c.opened()) << c.entry;
        OpenDropdown();
        ASSERT_TRUE(dropdown().disabler->IsDisplayed()) << c.entry;
        EXPECT_EQ(dropdown().dropdownContainer->transform().localScale(), glm::vec3(1)) << "the opening has ended";
        screen.Click(kDropdown + "/" + c.entry);
        screen.Step(5, 0.05f);
        EXPECT_FALSE(dropdown().disabler->IsDisplayed()) << c.entry;
        EXPECT_TRUE(c.opened()) << c.entry;
    }
    // A tap beside it closes it.
    page().ResetUI();
    OpenDropdown();
    // The dropdown covers 35 to 455 units right of the centre, which is about 287 to 497 pixels in
    // this 540 wide window. A tap at x = 20 is well to its left and lands on the transparent
    // panel.
    screen.ClickAt({20, 20});
    EXPECT_FALSE(dropdown().disabler->IsDisplayed());
}

// The news badge stands for unseen news or messages, the support badge for support alone, and the
// badge on the options button for either of them.
TEST_P(MenuWidgets, TheBadgesFollowUnseenNewsOrMessagesAndUnreadSupport) {
    struct Case {
        bool news, messages, support;
        bool newsBadge, supportBadge, optionsBadge;
    };
    NewsUI& news = *NewsUI::instance(screen.engine());
    // The support case comes last: nothing in this loop sets the support flag back to false, so a
    // case after it would start with the flag still set.
    for (const Case& c : std::vector<Case>{{false, false, false, false, false, false},
                                           {true, false, false, true, false, true},
                                           {false, true, false, true, false, true},
                                           {false, false, true, false, true, true}}) {
        news.hasNews = c.news;
        news.hasMessages = c.messages;
        if (c.support) page().SetSupportNotifiction(true);
        else page().SetNewsNotification();
        // Names the failing case by its three inputs; 010 means messages only.
        const std::string which = std::to_string(c.news) + std::to_string(c.messages) + std::to_string(c.support);
        EXPECT_EQ(dropdown().newsNotif->ActiveSelf(), c.newsBadge) << which;
        EXPECT_EQ(dropdown().supportNotif->ActiveSelf(), c.supportBadge) << which;
        EXPECT_EQ(page().optionsNotif->ActiveSelf(), c.optionsBadge) << which;
    }
}

TEST_P(MenuWidgets, TheVersionLabelAndTheGamesServicesLook) {
    // Set before the first opening, because the label reads the version once, when it starts.
    GameMaster::instance(screen.engine())->GameVersion = "1.15.76";
    OpenDropdown();
    EXPECT_EQ(screen.ReadText(kDropdown + "/Version"), "v1.15.76");
    auto& service = *dynamic_cast<GPGSScreen*>(GPGSUI::instance(screen.engine()));
    // The state is set directly, so both looks can be checked without signing in. Going from true
    // to false also shows that each part changes back.
    for (bool connected : {true, false}) {
        service.SetGPGConnectionState(connected);
        EXPECT_EQ(screen.ReadText("GPGSUI/Panel/Window/SignIn/Label"), connected ? "Connected" : "Disconnected");
        EXPECT_EQ(service.GPGSAchievementsButton->interactable, connected);
        EXPECT_EQ(service.gpButtonSprite->color, connected ? service.gpSignedInColor : service.gpSignedOutColor);
        EXPECT_EQ(service.gpAchievementsButtonSprite->color, connected ? service.gpAchSignedInColor : service.gpAchSignedOutColor);
    }
}

TEST_P(MenuWidgets, TheAccountChooserLabelsBothCharactersAndShowsConfirmOnlyAfterAChoice) {
    SDD::Player& player = *GameMaster::instance(screen.engine())->pmc->player;
    player.DisplayName = "Here";
    // This player's tier counts from 0, unlike the payload's, so 10 here must read the same as 11
    // in the cases below.
    player.PlayerProgress->Tier = 10;
    auto& chooser = *dynamic_cast<AssociateDeviceScreen*>(AssociateDeviceUI::instance(screen.engine()));
    struct Case {
        int32_t otherTier;
        const char* shown;
    };
    // The payload's tier is lowered by one before it is named: 4 becomes 3 and reads Tier 4, 9
    // becomes 8 and reads Tier 9, 10 becomes 9 and reads Prestige 0. The cases at 9 and 10 stand
    // on either side of the change from tiers to prestige.
    for (const Case& c : std::vector<Case>{{4, "Tier 4"}, {9, "Tier 9"}, {10, "Prestige 0"}, {11, "Prestige 1"}}) {
        SDD::AssociateSocialIDPayload payload;
        payload.OtherPlayerName = "There";
        payload.OtherPlayerLevel = 7;
        payload.OtherPlayerTier = c.otherTier;
        chooser.Show(payload, SDD::SocialSource::GooglePlay);
        screen.Step(2);
        const std::string window = "AssociateDeviceUI/Panel/Window";
        EXPECT_EQ(screen.ReadText(window + "/OtherCharacter/Tier"), c.shown) << c.otherTier;
        EXPECT_EQ(screen.ReadText(window + "/OtherCharacter/Level"), "7");
        EXPECT_EQ(screen.ReadText(window + "/ThisCharacter/Tier"), "Prestige 1") << "tier 10 of this character";
        EXPECT_EQ(screen.ReadText(window + "/ThisCharacter/Name"), "Here");
        EXPECT_EQ(screen.ReadText(window + "/Description"), "Choose for GP");
        // From the second case on this also checks the reset, since the case before it left the
        // confirm button active.
        EXPECT_FALSE(chooser.ConfirmButton->ActiveSelf());
        screen.Click(window + "/OtherCharacter/Select");
        EXPECT_EQ(chooser.currentChoice, 1);
        EXPECT_TRUE(chooser.ConfirmButton->ActiveSelf());
        EXPECT_FALSE(chooser.ChooseText->ActiveSelf());
        EXPECT_TRUE(chooser.Arrow[1]->object().ActiveSelf());
        EXPECT_FALSE(chooser.SelectButton[1]->ActiveSelf());
        EXPECT_EQ(chooser.CharBackground[0]->color, chooser.BGColors[0]);
        EXPECT_EQ(chooser.CharBackground[1]->color, chooser.BGColors[1]);
        // Changing the selection must take the arrow away from the other side, not just add one to
        // this side.
        screen.Click(window + "/ThisCharacter/Select");
        EXPECT_EQ(chooser.currentChoice, 0);
        EXPECT_FALSE(chooser.Arrow[1]->object().ActiveSelf());
        // Closes without confirming, so no request about the account is sent from this test.
        chooser.Close();
    }
}

// Time is counted from the Enable call in the test, which restarts both the position and the
// waiting time. The first tap comes after 2 s and is ignored; 1.5 s more make 3.5 s, past the
// limit of 3, and the same tap closes the credits.
TEST_P(MenuWidgets, TheCreditsFromTheOptionsPopupScrollUpAndCloseOnlyAfterThreeSeconds) {
    OpenDropdown();
    screen.Click(kDropdown + "/Options");
    screen.Step(20, 0.05f);
    screen.Click("OptionsUI/Panel/Page/Credits");
    auto& credits = *dynamic_cast<EndCreditsScreen*>(menu().creditsUI.get());
    ASSERT_TRUE(credits.disabler->IsDisplayed());
    credits.Enable();   // the start again, read before a frame moves it
    const float start = credits.t->transform().localPosition().y;
    EXPECT_EQ(start, 0);
    screen.Step(20, 0.1f);   // 2 s
    EXPECT_GT(credits.t->transform().localPosition().y, start) << "they scroll up";
    screen.Click("EndCreditsCrawl/Panel");
    EXPECT_TRUE(credits.disabler->IsDisplayed()) << "not within their first 3 s";
    screen.Step(15, 0.1f);
    screen.Click("EndCreditsCrawl/Panel");
    EXPECT_FALSE(credits.disabler->IsDisplayed());
}

// Each TEST_P above runs once for every backend in BothBackends, with the backend's name in the
// test's name.
INSTANTIATE_TEST_SUITE_P(Backends, MenuWidgets, BothBackends, BackendName);

}  // namespace
}  // namespace Quarrystone::Drovn::Game::ScreenTesting

namespace Quarrystone::Drovn::Game::Testing {
namespace {

// Uses a logged in client and a fake server in place of the menu scene, because it needs the
// moment before SocialManager exists and the requests that the chooser causes.
TEST(MenuWidgetsOnline, TheGamesServiceLookWaitsForTheSocialManagerAndBackingOutMovesTheAccountHere) {
    FakeGameServer server;
    ScriptLogin(server);
    LoggedInClient client(server);
    ASSERT_TRUE(client.LogIn());
    Platform::Localization::Of(client.engine()).Set("en", "Disconnected", "Disconnected");
    // The first half means nothing if the manager is already there, so the test stops here in that
    // case.
    ASSERT_EQ(SocialManager::instance(client.engine()), nullptr);
    Platform::GameObject& service = client.engine().Instantiate(GamesServiceScreenTemplate().make);
    auto& popup = *service.Find<GPGSScreen>();
    // Gives the waiting routine time to run. The label must still be empty afterwards, which shows
    // that the routine does not guess a state.
    client.RunFor(std::chrono::milliseconds(30));
    EXPECT_EQ(popup.gpButtonText->text(), "") << "no look before the social manager";
    client.engine().Instantiate([](Platform::GameObject& root) { root.Add<SocialManager>(); });
    // The routine notices the new manager on a later frame, so the test runs until the text
    // appears. Nobody has signed in, hence the disconnected look.
    ASSERT_TRUE(client.RunUntil([&] { return popup.gpButtonText->text() == "Disconnected"; }));
    EXPECT_FALSE(popup.GPGSAchievementsButton->interactable);

    Platform::GameObject& chooserRoot = client.engine().Instantiate(AssociateDeviceScreenTemplate().make);
    auto& chooser = *chooserRoot.Find<AssociateDeviceScreen>();
    Platform::ClaimInstance<AssociateDeviceUI>(chooser);
    client.eng.Step();
    EXPECT_FALSE(chooser.disabler->IsDisplayed()) << "hidden when made";
    SharedDataDefinitions::AssociateSocialIDPayload payload;
    payload.OtherPlayerTier = 3;
    chooser.Show(payload, SharedDataDefinitions::SocialSource::GooglePlay);
    // The other character is selected first on purpose: only then does the next call show that
    // backing out overrides a selection.
    chooser.OtherCharButtonClick();
    chooser.BackButton();
    EXPECT_EQ(chooser.currentChoice, 0);
    EXPECT_FALSE(chooser.disabler->IsDisplayed());
    // The path ends in GP, the platform string that Show derived from GooglePlay. The request goes
    // out over time, so the test waits for it.
    ASSERT_TRUE(client.RunUntil([&] { return !server.RequestsTo("player/session-1/movesocialidtoplayer/GP").empty(); }));
    // Checked after the move request has arrived, so that a link request sent in its place or
    // before it would have been seen.
    EXPECT_TRUE(server.RequestsTo("player/session-1/linksocialidtodevice/GP").empty());
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game::Testing
