#pragma once
// What the clan's headless tests share (the hub's and the card requests'): a logged-in client of
// the fake game server whose menu has the real clan page, a clan member on the fake chat server's
// connection, and the clan messages the chat server received.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "app/game_master.h"
#include "app/headless/headless_client_kit.h"
#include "app/tests/support/logged_in_client.h"
#include "coordinators/live/tests/support/fake_chat_server.h"
#include "presentation/headless/headless_templates.h"
#include "ui/clan/hub/clan_hub.h"
#include "ui/clan/page/clan_page_template.h"

namespace Quarrystone::Drovn::Game::Testing {

// The messages of a type the chat server received, in order.
inline std::vector<SharedDataDefinitions::ClanMessage> ChatMessagesOf(FakeChatServer& chat,
                                                                      SharedDataDefinitions::ClanMessageType type) {
    std::vector<SharedDataDefinitions::ClanMessage> found;
    for (const auto& r : chat.FramesOfType(type))
        if (r.message) found.push_back(*r.message);
    return found;
}

class ClanOnlineTest : public ::testing::Test {
protected:
    // The login's record of the player (a member of "clan-1" as "pp-1").
    explicit ClanOnlineTest(const nlohmann::json& player) {
        chat.sessionToken = "session-1";
        ScriptLogin(server, {{"Player", player}});
        server.Standing("clans/getclanchattoken/session-1", Answer::Text(chat.Token()));
        MenuScreens screens = HeadlessMenuScreens();
        screens.clan = ClanPageScreen();
        client.mainMenuUI = HeadlessClientMainMenuTemplate(std::move(screens));
    }

    ::testing::AssertionResult Run(const std::function<bool()>& done) {
        return client.RunUntil([&] {
            chat.Pump();
            return done();
        });
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            client.eng.Step();
            chat.Pump();
        }
    }
    PlayerModelCoordinator& pmc() { return *client.pmc(); }
    ClanHub& hub() { return dynamic_cast<ClanHub&>(*pmc().mainMenu->clanScreen->clanHub); }
    std::vector<SharedDataDefinitions::ClanMessage> Sent(SharedDataDefinitions::ClanMessageType type) {
        return ChatMessagesOf(chat, type);
    }

    FakeGameServer server;
    FakeChatServer chat;
    LoggedInClient client{server};
};

}  // namespace Quarrystone::Drovn::Game::Testing
