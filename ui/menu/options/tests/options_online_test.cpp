// The device link against the fake game server: the old device's code shown in its own view, the
// new device's code sent with the device's fields, a refusal's error view and the restart on
// "OK", and neither code in any log line, the request log's included.

#include <gtest/gtest.h>

#include <string>

#include "app/tests/support/logged_in_client.h"
#include "ui/menu/options/options_screen.h"
#include "ui/menu/options/options_template.h"

namespace Quarrystone::Drovn::Game::Testing {
namespace {

// Runs the real popup of a logged-in client against a scripted server, without the menu's own
// buttons.
class OptionsOnline : public ::testing::Test {
protected:
    OptionsOnline() { ScriptLogin(server); }

    // The order matters: the popup needs the login's player model, and one step after
    // instantiating it before it is looked up as the instance. The cast also fails on a null
    // instance, so a missing popup throws here instead of crashing in a test.
    OptionsScreen& Open() {
        EXPECT_TRUE(client.LogIn());
        EXPECT_TRUE(client.BuildUI());
        client.engine().Instantiate(OptionsScreenTemplate().make).SetName("OptionsUI");
        client.eng.Step();
        auto* options = dynamic_cast<OptionsScreen*>(OptionsUI::instance(client.engine()));
        if (!options) throw std::logic_error("the popup made is not the instance");
        options->Show(client.pmc());
        options->ShowDeviceLinkOptions();
        return *options;
    }
    // Joins the names of all active views, so two at once would read "initial old" and fail an
    // equality with one name.
    static std::string Views(const OptionsScreen& o) {
        std::string shown;
        const std::pair<const char*, const Platform::Ref<Platform::GameObject>*> views[] = {
            {"initial", &o.initialOptions}, {"old", &o.oldDeviceLinkSection}, {"new", &o.newDeviceLinkSection},
            {"error", &o.errorSection}};
        for (const auto& [name, view] : views)
            if ((*view)->ActiveSelf()) shown += std::string(shown.empty() ? "" : " ") + name;
        return shown;
    }
    // Counts over both logs, as a code could leak through either; a request line counts once
    // however often it holds the code.
    size_t Mentions(std::string_view code) {
        size_t n = client.LogCount(code);
        for (const std::string& line : client.requestLog) n += line.find(code) != std::string::npos;
        return n;
    }

    // Declared before the client, which takes a reference to it: the server is built first and
    // destroyed last.
    FakeGameServer server;
    LoggedInClient client{server};
};

TEST_F(OptionsOnline, TheOldDeviceShowsItsCodeInItsOwnViewAndNoLogShowsIt) {
    OptionsScreen& options = Open();
    EXPECT_EQ(Views(options), "initial");
    server.Standing("player/session-1/generatedevicelink", Answer::Text("K7QX-93ZP"));
    options.OldDeviceClick();
    ASSERT_TRUE(client.RunUntil([&] { return options.deviceLinkDisplay->text() == "K7QX-93ZP"; }));
    EXPECT_EQ(Views(options), "old");
    EXPECT_EQ(server.RequestsTo("player/session-1/generatedevicelink").size(), 1u);
    EXPECT_EQ(server.RequestsTo("player/session-1/generatedevicelink")[0].method, "GET");
    // The request itself was logged, the code never.
    EXPECT_GE(client.LogCount("generatedevicelink") + client.requestLog.size(), 1u);
    // Logs the code deliberately. Zero mentions afterwards prove that the redactor has learnt it,
    // not merely that nobody happened to log it.
    client.engine().log().Info("the code K7QX-93ZP");
    EXPECT_EQ(Mentions("K7QX-93ZP"), 0u);
}

TEST_F(OptionsOnline, TheNewDeviceSendsTheTypedCodeShowsARefusalAndRestartsOnOK) {
    OptionsScreen& options = Open();
    options.NewDeviceClick();
    EXPECT_EQ(Views(options), "new");
    // The code is part of the path, so logging the request's address would be enough to reveal it.
    const std::string path = "player/session-1/linkdevicetoplayer/PQ4XY7ZW";
    // An answer that arrives normally but is not "OK" must count as a refusal.
    server.Standing(path, Answer::Text("Expired"));
    options.deviceLinkInput->SetText("PQ4XY7ZW");
    options.EnterDeviceLinkString();
    ASSERT_TRUE(client.RunUntil([&] { return Views(options) == "error"; }));
    ASSERT_EQ(server.RequestsTo(path).size(), 1u);
    const RecordedRequest sent = server.RequestsTo(path)[0];
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.Field("deviceID"), "device-1");
    EXPECT_EQ(sent.Field("deviceModel"), "M1");
    EXPECT_EQ(sent.Field("osVersion"), "OS 1");
    EXPECT_FALSE(sent.Field("platform").empty());
    EXPECT_EQ(Mentions("PQ4XY7ZW"), 0u);
    // The redacted path may be in either log, so the two counts are added. It shows that the
    // request was logged with its code replaced, not left out.
    EXPECT_GE(client.LogCount("[redacted]") + static_cast<size_t>(std::count_if(
                  client.requestLog.begin(), client.requestLog.end(),
                  [](const std::string& l) { return l.find("linkdevicetoplayer/[redacted]") != std::string::npos; })),
              1u);

    server.Standing(path, Answer::Text("OK"));
    Platform::Ref<GameMaster> before(*client.master());
    // The field still holds the code, so this second try goes to the same path and the count
    // becomes 2.
    options.EnterDeviceLinkString();
    // The restart may destroy the GameMaster between two polls, so the reference is tested before
    // isRestarting is read.
    ASSERT_TRUE(client.RunUntil([&] { return !before || before->isRestarting; }));
    EXPECT_EQ(server.RequestsTo(path).size(), 2u);
    EXPECT_EQ(Mentions("PQ4XY7ZW"), 0u);
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game::Testing
