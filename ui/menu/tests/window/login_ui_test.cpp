// The name entry: in the offline menu scene on both backends, names typed into the field and
// submitted with the button (in the window through SDL's text input and a click), the length
// check in UTF-16 units, line breaks and spaces, the error's life, the pre-fill and the first
// instance; online against the fake game server, the rename refused and then accepted.

#include <gtest/gtest.h>

#include "app/tests/support/logged_in_client.h"
#include "platform/prefs/preferences.h"
#include "platform/text/localization.h"
#include "presentation/headless/call_log.h"
#include "presentation/headless/tutorial.h"
#include "ui/menu/login_ui.h"
#include "ui/testing/menu/menu_scene.h"

namespace Quarrystone::Drovn::Game::ScreenTesting {
namespace {

namespace SDD = SharedDataDefinitions;

// Puts the real name entry into the offline menu scene and enters names as a player does: focus
// the field, type, press the button. The outcome is read from the panel's visibility, the error
// label and the player's DisplayName, which offline changes as soon as a name is accepted. The
// online test at the end works without this fixture: it logs a client in against a fake server and
// calls the screen's methods directly. There each result arrives only after a reply, so it runs
// the client until a condition holds.
class NameEntry : public MenuSceneTest {
protected:
    NameEntry()
        : MenuSceneTest(
              [](ClientKit& kit) {
                  kit.loginUI = LoginScreenTemplate();
                  // Empties the menu's own login entry, so the screen set on the line above is the
                  // one the tests find.
                  kit.menuScreens.login = {};
              },
              {.width = 360, .height = 640}) {
        Platform::Localization& table = Platform::Localization::Of(screen.engine());
        // Gives the length error a known text in the current language. An empty Error label means
        // no error in these tests, so the refusal needs a text that is not empty.
        table.Set(table.Language(), "NameLengthIssue", "Three to sixteen letters");
    }

    LoginScreen& login() {
        // The instance may be a LoginUI of another type, for which the cast gives null. Throwing
        // then fails the test with a clear message instead of going on with a null pointer.
        auto* l = dynamic_cast<LoginScreen*>(LoginUI::instance(screen.engine()));
        if (!l) throw std::logic_error("no name entry of the kit");
        return *l;
    }
    PlayerModelCoordinator& pmc() { return *GameMaster::instance(screen.engine())->pmc; }
    std::string L(std::string_view key) { return Platform::Localization::Of(screen.engine()).Get(key); }
    bool Shown() { return screen.Find("LoginUI/Panel").ActiveSelf(); }
    // Needs the panel shown. The field is emptied first because typing adds to the text already
    // there, and the click on it gives it the focus that Type relies on.
    void Enter(std::string_view name) {
        login().usernameField->SetText("");
        screen.Click("LoginUI/Panel/Box/UsernameInputField");
        screen.Type(name);
        screen.Click("LoginUI/Panel/Box/Login");
    }
};

TEST_P(NameEntry, NamesOfThreeToSixteenUnitsAreTakenOthersRefused) {
    struct Case {
        std::string name;
        std::string typed;
        bool taken;
    };
    // Both limits are tested from either side. The emoji takes four bytes in UTF-8 but two UTF-16
    // units, so "A" with it makes 1 + 2 = 3 and passes, while fifteen letters with it make 17 and
    // fail.
    const std::vector<Case> cases = {
        {"2 units", "Bo", false},
        {"3 units", "Bob", true},
        {"16 units", "Abcdefghijklmnop", true},
        {"17 units", "Abcdefghijklmnopq", false},
        {"an emoji counts 2: 3 units", "A\xF0\x9F\x98\x80", true},
        {"an emoji counts 2: 17 units", "Abcdefghijklmno\xF0\x9F\x98\x80", false},
        {"spaces count and are sent", " B b ", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Read anew for each case, because accepted names change it: after "Abcdefghijklmnop" the
        // refused seventeen-letter name must leave exactly that one in place.
        const std::optional<std::string> before = pmc().player->DisplayName;
        // An accepted name hides the panel, so each case opens it again.
        login().Show();
        ASSERT_TRUE(Shown());
        Enter(c.typed);
        EXPECT_EQ(screen.ReadText("LoginUI/Panel/Box/NameLabel"), c.typed) << "the label shows the typed name";
        if (c.taken) {
            EXPECT_FALSE(Shown());
            EXPECT_EQ(pmc().player->DisplayName, c.typed);
            EXPECT_EQ(screen.ReadText("LoginUI/Panel/Box/Error"), "");
        } else {
            EXPECT_TRUE(Shown());
            EXPECT_EQ(pmc().player->DisplayName, before) << "nothing is sent";
            EXPECT_EQ(screen.ReadText("LoginUI/Panel/Box/Error"), L("NameLengthIssue"));
        }
    }
}

TEST_P(NameEntry, PastedLineBreaksGoFromFieldAndLabelBeforeTheCheck) {
    login().Show();
    // Five units with the breaks, two without them: refused.
    login().usernameField->SetText("B\r\no\n");
    EXPECT_EQ(screen.ReadText("LoginUI/Panel/Box/UsernameInputField"), "Bo");
    EXPECT_EQ(screen.ReadText("LoginUI/Panel/Box/NameLabel"), "Bo");
    screen.Click("LoginUI/Panel/Box/Login");
    EXPECT_EQ(screen.ReadText("LoginUI/Panel/Box/Error"), L("NameLengthIssue"));
    // An edit clears the error; the label empties with the field.
    screen.Click("LoginUI/Panel/Box/UsernameInputField");
    // Goes on from the "Bo" still in the field, giving "Bob"; clicking the field did not clear it.
    screen.Type("b");
    EXPECT_EQ(screen.ReadText("LoginUI/Panel/Box/Error"), "");
    EXPECT_EQ(screen.ReadText("LoginUI/Panel/Box/NameLabel"), "Bob");
    login().usernameField->SetText("");
    // The label is checked one frame after the field was emptied from code, and by then needsclear
    // must be down too.
    screen.Step();
    EXPECT_EQ(screen.ReadText("LoginUI/Panel/Box/NameLabel"), "");
    EXPECT_FALSE(login().needsclear);
}

TEST_P(NameEntry, AnAcceptedNameTellsTheTutorialScreenWhenThereIsOneAndHides) {
    // Reads the log afresh on each call, so the same lambda serves before and after the tutorial
    // screen exists.
    const auto events = [&] { return CallLog::Of(screen.engine()).LinesStartingWith("TutorialUI.TriggerTutorialEvent"); };
    ASSERT_EQ(TutorialUI::instance(screen.engine()), nullptr) << "the offline menu scene runs without one";
    login().Show();
    Enter("Rook");
    EXPECT_FALSE(Shown());
    EXPECT_TRUE(events().empty());

    // Adding the component provides the tutorial instance that the next accepted name is reported
    // to. The log held no such event so far, so front() is the first one this name caused.
    screen.engine().CreateObject("TutorialUI").Add<HeadlessTutorialUI>();
    login().Show();
    Enter("Rooky");
    EXPECT_FALSE(Shown());
    ASSERT_FALSE(events().empty());
    // The second metagame tutorial (4), its PlayerLogin (28).
    EXPECT_EQ(events().front(), "TutorialUI.TriggerTutorialEvent(4, 28)");
}

TEST_P(NameEntry, TheFirstScreenStaysTheInstanceAndASecondIsFilledFromThePreference) {
    // Has to be set before the second screen is created, which takes its text from the preference
    // as it starts up.
    GameMaster::Services(screen.engine()).prefs->SetString("Username", "Zed");
    Platform::GameObject& second = screen.engine().Instantiate(LoginScreenTemplate());
    second.SetName("SecondLogin");
    screen.Step();
    // Starting a second screen must not replace the instance; login() and the rest of the client
    // go on reaching the first.
    EXPECT_EQ(LoginUI::instance(screen.engine()), &login());
    EXPECT_EQ(screen.ReadText("SecondLogin/Panel/Box/UsernameInputField"), "Zed");
    EXPECT_EQ(screen.ReadText("SecondLogin/Panel/Box/NameLabel"), "Zed");
}

INSTANTIATE_TEST_SUITE_P(Backends, NameEntry, BothBackends, BackendName);

}  // namespace
}  // namespace Quarrystone::Drovn::Game::ScreenTesting

namespace Quarrystone::Drovn::Game::Testing {
namespace {

// A new player online: the start-up waits at the name entry; the server refuses a name with its
// reason and takes the next one as typed, and the start-up goes on to the menu.
TEST(NameEntryOnline, TheServerRefusesWithItsReasonThenTakesTheNameAsTyped) {
    FakeGameServer server;
    ScriptLogin(server, {{"Player", {{"DisplayName", "NewPlayer"}}}});
    LoggedInClient client(server);
    // Set before LogIn, since the start-up stops at this screen.
    client.loginUI = LoginScreenTemplate();
    ASSERT_TRUE(client.LogIn());
    auto* login = dynamic_cast<LoginScreen*>(LoginUI::instance(client.engine()));
    ASSERT_NE(login, nullptr);
    // The disabler being active is the sign that the name entry is open and the start-up is
    // waiting.
    ASSERT_TRUE(client.RunUntil([&] { return login->disabler->ActiveSelf(); }));
    Platform::Localization& table = Platform::Localization::Of(client.engine());
    table.Set(table.Language(), "NameTaken", "Taken already");

    const std::string path = "player/session-1/setnamev2";
    // The answer stays in force for this path until the next Standing call replaces it.
    server.Standing(path, Answer::Json({{"Succeeded", false}, {"errorCode", "NameTaken"}}));
    // The trailing space is deliberate: it must reach the server and come back untrimmed.
    login->usernameField->SetText("Bob ");
    login->OnLoginButtonClick();
    // Waits for the request and the error text together, as the text can change only once the
    // reply has been handled.
    ASSERT_TRUE(client.RunUntil([&] { return !server.RequestsTo(path).empty() && login->errorText->text() == "Taken already"; }));
    EXPECT_TRUE(login->disabler->ActiveSelf());
    EXPECT_EQ(login->usernameField->text(), "Bob ") << "the field keeps the text";
    EXPECT_EQ(server.RequestsTo(path).back().fields, (std::vector<std::pair<std::string, std::string>>{{"newName", "Bob "}}));

    server.Standing(path, Answer::Json({{"Succeeded", true}, {"Player", {{"DisplayName", "Bob "}}}}));
    // Sends again without retyping, which works because the refusal left the text in the field.
    login->OnLoginButtonClick();
    ASSERT_TRUE(client.RunUntil([&] { return !login->disabler->ActiveSelf(); }));
    EXPECT_EQ(client.pmc()->player->DisplayName, "Bob ");
    // One request for each press: the refusal did not trigger a retry of its own.
    EXPECT_EQ(server.RequestsTo(path).size(), 2u);
    ASSERT_TRUE(client.RunUntil([&] { return static_cast<bool>(client.pmc()->mainMenu); })) << "the start-up goes on";
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game::Testing
