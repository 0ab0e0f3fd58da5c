// The relay battle's status line and the banner's binding, on two headless clients against the
// loopback test relay and the fake game server.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "coordinators/game/tests/support/relay_battle_client.h"
#include "coordinators/live/tests/support/relay/test_relay.h"
#include "ui/battle/battle_notices_template.h"
#include "ui/battle/connection_notices.h"

namespace Quarrystone::Drovn::Game {
namespace {

using ConnState = BattleRelayConnector::ConnectionState;
using Testing::RelayBattleClient;
using Testing::TestRelay;

TEST(RelayStatusRowsTest, EachConnectorStateHasItsLineAndPanel) {
    // The panel is hidden in two states, Battling and BattleComplete; Disconnected brings it back.
    // A changed line or a changed panel rule in the display needs its row changed here.
    const struct {
        ConnState state;
        const char* text;
        bool panel;
    } rows[] = {
        {ConnState::StartingUp, "Starting Up", true},
        {ConnState::Connecting, "Connecting", true},
        {ConnState::WaitingForOpponent, "Waiting for Opponent", true},
        {ConnState::Setup, "Setting Up", true},
        {ConnState::ReadyForBattle, "Opponent is getting ready", true},
        {ConnState::Battling, "Battling", false},
        {ConnState::BattleComplete, "Battle Complete", false},
        {ConnState::Disconnected, "Disconnected", true},
    };
    for (const auto& r : rows) {
        EXPECT_STREQ(BattleRelayStatusDisplay::StatusText(r.state), r.text);
        EXPECT_EQ(BattleRelayStatusDisplay::PanelShown(r.state), r.panel) << r.text;
    }
}

// What one client's status display showed after one of its frames.
struct Shown {
    ConnState state;
    std::string text;
    bool panel = false, button = false;
};

// Run drives everything in one thread: a round steps the clients, records what their displays
// show, then polls the relay. Tests add clients, call Enter on them, and wait with Run for a
// condition.
class RelayStatusTest : public ::testing::Test {
protected:
    RelayStatusTest() : relay(Options()) { Testing::AnswerBattleCalls(server, {"alice", "bob"}); }
    // Static because the constructor calls it while the relay member is still being initialized.
    static TestRelay::Options Options() {
        TestRelay::Options options;
        options.turnsAhead = 2;
        options.gameSeed = 5;
        return options;
    }
    struct Client {
        std::unique_ptr<RelayBattleClient> client;
        // The scene's objects own the display and the banner; these pointers stay null until
        // addToScene has run.
        BattleRelayStatusDisplay* status = nullptr;
        ConnectionBanner* banner = nullptr;
        std::vector<Shown> frames;
    };
    Client& Add(const std::string& id, const std::string& token) {
        auto c = std::make_unique<Client>();
        c->client = std::make_unique<RelayBattleClient>(server, id, token);
        // The hook captures this plain pointer, taken before c is moved into the vector. The
        // Client itself stays at the same heap address, so the pointer and the returned reference
        // remain valid when another client is added.
        Client* raw = c.get();
        c->client->addToScene = [raw](Platform::Scene& scene, BattleRelayGameCoordinator&) {
            Platform::GameObject& status = scene.CreateRoot("RelayStatus");
            RelayStatusTemplate()(status);
            raw->status = status.Find<BattleRelayStatusDisplay>();
            Platform::GameObject& banner = scene.CreateRoot("ConnectionBanner");
            ConnectionBannerTemplate()(banner);
            raw->banner = banner.Find<ConnectionBanner>();
        };
        clients.push_back(std::move(c));
        return *clients.back();
    }
    void Record(Client& c) {
        const BattleRelayConnector* connector = (*c.client)->battleRelayConnector();
        // Steps before both the connector and the display exist leave no entry, so indexes into
        // frames count recorded frames, not rounds.
        if (!connector || !c.status) return;
        c.frames.push_back({connector->state(), c.status->connectionStatusValueText->text(),
                            c.status->disablerObject->ActiveSelf(), c.status->battleABotButton->ActiveSelf()});
    }
    // The condition is checked after a whole round, so at least one round runs even if it already
    // holds. False means that maxRounds passed without it.
    bool Run(const std::function<bool()>& done, int maxRounds = 4000) {
        for (int round = 0; round < maxRounds; ++round) {
            for (auto& c : clients) {
                c->client->Step();
                Record(*c);
            }
            relay.Poll();
            Testing::Breathe();
            if (done()) return true;
        }
        return false;
    }
    static bool In(const Client& c, ConnState state) {
        const BattleRelayConnector* connector = (*c.client)->battleRelayConnector();
        return connector && connector->state() == state;
    }

    // Members are destroyed in reverse order, so the clients go first, while the server and the
    // relay they use still exist.
    Testing::FakeGameServer server;
    TestRelay relay;
    std::vector<std::unique_ptr<Client>> clients;
};

TEST_F(RelayStatusTest, TheLineFollowsTheConnectorAndTheBotButtonComesAFrameAfterTheWait) {
    Client& alice = Add("alice", "T0");
    alice.client->Enter(relay.Token("G"));
    ASSERT_TRUE(Run([&] { return In(alice, ConnState::WaitingForOpponent); }));
    // The size test comes first because back() on an empty vector is undefined.
    ASSERT_TRUE(Run([&] { return alice.frames.size() > 2 && alice.frames.back().button; }, 5));

    // Every frame shows the row of the state the connector was in.
    for (const Shown& f : alice.frames) {
        SCOPED_TRACE(f.text);
        EXPECT_EQ(f.text, BattleRelayStatusDisplay::StatusText(f.state));
        EXPECT_EQ(f.panel, BattleRelayStatusDisplay::PanelShown(f.state));
    }
    // The panel at once, the button one frame later.
    size_t firstWait = 0;
    while (alice.frames[firstWait].state != ConnState::WaitingForOpponent) ++firstWait;
    // If the first waiting frame is number 3, frame 3 must lack the button and frame 4 must have
    // it.
    EXPECT_FALSE(alice.frames[firstWait].button);
    ASSERT_LT(firstWait + 1, alice.frames.size());
    EXPECT_TRUE(alice.frames[firstWait + 1].button);

    // A state that repeats changes nothing after its first frame.
    alice.status->connectionStatusValueText->SetText("changed by the test");
    // The condition is never true, so this just runs three rounds, and the false result is
    // expected. The text set by the test survives if the display writes on a state change and not
    // on every frame.
    Run([] { return false; }, 3);
    // Had the state changed meanwhile, the text check below would say nothing about repeated
    // states.
    ASSERT_TRUE(In(alice, ConnState::WaitingForOpponent));
    EXPECT_EQ(alice.status->connectionStatusValueText->text(), "changed by the test");

    // The opponent comes: the button goes before the next row, and the battle hides the panel.
    Client& bob = Add("bob", "T1");
    bob.client->Enter(relay.Token("G"));
    ASSERT_TRUE(Run([&] { return In(alice, ConnState::Battling) && In(bob, ConnState::Battling); }));
    for (Client* c : {&alice, &bob}) {
        for (const Shown& f : c->frames) {
            // Waiting frames are skipped because they may show the button or, on the first one,
            // not yet.
            if (f.state != ConnState::WaitingForOpponent) {
                EXPECT_FALSE(f.button) << f.text;
            }
        }
        // Run records before it checks its condition, so the last frame belongs to the round in
        // which both clients were battling.
        EXPECT_EQ(c->frames.back().text, "Battling");
        EXPECT_FALSE(c->frames.back().panel);
        // The banner kept the relay coordinator the battle was set up by.
        EXPECT_EQ(c->banner->coordinator.get(), c->client->coordinator.get());
    }
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game
