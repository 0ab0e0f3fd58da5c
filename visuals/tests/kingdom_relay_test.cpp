// A relay battle's kingdom load on the clients' virtual clocks, against the loopback test relay
// and the fake game server: the scene loads in a second, the loading display stays full until 5 s
// after the load began, then the gates close for 1.5 s, and only then do the castles and towers
// exist (and bind to the kingdom scene's buildings).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/simulation/game_simulation_context.h"
#include "battle/units/unit.h"
#include "coordinators/game/tests/support/relay_battle_client.h"
#include "coordinators/live/tests/support/relay/test_relay.h"
#include "presentation/main_menu.h"
#include "server/tests/support/fake_game_server.h"
#include "visuals/kingdom/kingdom_asset_tracker.h"
#include "visuals/kingdom/kingdom_building_visualizers.h"
#include "visuals/kingdom/kingdom_loader.h"
#include "visuals/kingdom/kingdom_scenes.h"
#include "visuals/kingdom/kingdom_unit_visualizers.h"
#include "visuals/units/unit_visualizer_factory.h"

namespace Quarrystone::Drovn::Game::Visuals {
namespace {

using Testing::RelayBattleClient;
using Testing::TestRelay;
using State = BattleRelayGameCoordinator::CoordinatorState;

// The loading display: the fractions it showed and when its gates closed and opened, on the
// client's unscaled clock.
class GateClock final : public LoadingUI {
public:
    void ShowInitialLoad(float) override {}
    void DisplayMyLoadingScreen() override {}
    void DisplayOpponent(const std::vector<SharedDataDefinitions::PlayerProfile>&, int32_t) override {}
    void ShowLoadPercent(float loadPercent) override { shown.emplace_back(engine().time().UnscaledNow(), loadPercent); }
    void CloseUI() override {}
    Platform::Routine GameGatesClosing() override {
        closingAt = engine().time().UnscaledNow();
        return LoadingUI::GameGatesClosing();
    }
    void EndGameGatesClosing() override {
        endedAt = engine().time().UnscaledNow();
        LoadingUI::EndGameGatesClosing();
    }

    std::vector<std::pair<double, float>> shown;
    double closingAt = -1, endedAt = -1;

protected:
    void OnCreate() override { RegisterInstance<LoadingUI>(*this); }
};

class KingdomRelayLoad : public ::testing::Test {
protected:
    KingdomRelayLoad() : relay(Options()) { Testing::AnswerBattleCalls(server, {"alice", "bob"}); }
    static TestRelay::Options Options() {
        TestRelay::Options options;
        options.turnsAhead = 2;
        options.gameSeed = 4242;
        return options;
    }

    struct Client {
        std::unique_ptr<RelayBattleClient> client;
        Platform::Ref<GateClock> gates;
        Platform::Ref<KingdomLoader> loader;
        double loadStartedAt = -1;   // the first fraction shown
        double castlesAt = -1;       // the first frame with castles
    };

    Client& Add(const std::string& id, const std::string& token) {
        auto& made = clients.emplace_back();
        made.client = std::make_unique<RelayBattleClient>(server, id, token);
        Client* self = &made;
        made.client->addToScene = [self](Platform::Scene& scene, BattleRelayGameCoordinator& coordinator) {
            Platform::GameObject& units = scene.CreateRoot("UnitVisualizerFactory");
            WithKingdomUnitVisuals({})(units);
            coordinator.unitVisualizerFactory = units;
            Platform::GameObject& loaderObject = scene.CreateRoot("KingdomLoader");
            KingdomLoaderTemplate()(loaderObject);
            coordinator.kingdomLoader = self->loader = *loaderObject.Find<KingdomLoader>();
            self->gates = scene.CreateRoot("LoadingUI").Add<GateClock>();
        };
        Platform::Scenes& scenes = made.client->eng.scenes();
        const auto builder = KingdomSceneBuilder();
        for (int32_t kingdom = 0; kingdom < 9; ++kingdom) {
            scenes.Register(5 + kingdom, "Kingdom" + std::to_string(kingdom),
                            [builder, kingdom](Platform::Scene& scene) { builder(scene, kingdom); });
            scenes.SetLoadFrames(5 + kingdom, 20);   // a second at 50 ms a frame
        }
        return made;
    }

    bool Run(const std::function<bool()>& done, int maxRounds) {
        for (int round = 0; round < maxRounds; ++round) {
            for (Client& c : clients) {
                c.client->Step();
                const double now = c.client->eng.time().UnscaledNow();
                if (c.loadStartedAt < 0 && c.gates && !c.gates->shown.empty()) c.loadStartedAt = c.gates->shown.front().first;
                BattleRelayGameCoordinator* coordinator = c.client->coordinator.get();
                if (c.castlesAt < 0 && coordinator && coordinator->gameSimulationContext &&
                    coordinator->gameSimulationContext->battlefield.castleUnits[0])
                    c.castlesAt = now;
            }
            relay.Poll();
            Testing::Breathe();
            if (done()) return true;
        }
        return false;
    }

    Testing::FakeGameServer server;
    TestRelay relay;
    std::vector<Client> clients;
};

TEST_F(KingdomRelayLoad, TheDisplayIsHeldToFiveSecondsThenTheGatesCloseAndOnlyThenDoTheCastlesComeIn) {
    clients.reserve(2);
    Client& alice = Add("alice", "T0");
    Client& bob = Add("bob", "T1");
    alice.client->Enter(relay.Token("G"));
    bob.client->Enter(relay.Token("G"));
    ASSERT_TRUE(Run([&] { return alice.castlesAt >= 0 && bob.castlesAt >= 0; }, 2000))
        << "alice " << BattleRelayGameCoordinator::StateName(alice.client->state()) << ", bob "
        << BattleRelayGameCoordinator::StateName(bob.client->state());
    for (Client* c : {&alice, &bob}) {
        SCOPED_TRACE(c->client->player.PublicProfileID.value_or(""));
        ASSERT_GE(c->loadStartedAt, 0);
        const double start = c->loadStartedAt;
        // The load's second: 0.5 up to 0.75; then full until 5 s after the start.
        for (const auto& [at, fraction] : c->gates->shown) {
            if (at - start < 0.95) {
                EXPECT_GE(fraction, 0.5f) << at - start;
                EXPECT_LE(fraction, 0.75f) << at - start;
            } else if (at - start > 1.2) {
                EXPECT_FLOAT_EQ(fraction, 1.0f) << at - start;
            }
        }
        EXPECT_GE(c->gates->shown.back().first - start, 4.9);
        // The gates at 5 s, for 1.5 s; the castles in the frame they open.
        EXPECT_NEAR(c->gates->closingAt - start, 5.0, 0.06);
        EXPECT_NEAR(c->gates->endedAt - c->gates->closingAt, 1.5, 0.06);
        EXPECT_NEAR(c->castlesAt, c->gates->endedAt, 0.06);
        EXPECT_TRUE(c->loader->kingdomsLoaded);
        // Each castle bound to its building in the kingdom scene.
        auto* tracker = dynamic_cast<KingdomAssetTracker*>(c->client->coordinator->kingdomAssetTracker.get());
        ASSERT_NE(tracker, nullptr);
        for (int player = 0; player < 2; ++player) {
            Unit* castle = c->client->coordinator->gameSimulationContext->battlefield.castleUnits[static_cast<size_t>(player)];
            auto* visual = dynamic_cast<KingdomCastleUnitVisualizer*>(castle->unitVisualizer);
            ASSERT_NE(visual, nullptr);
            EXPECT_EQ(visual->visualizer.get(), tracker->castles[static_cast<size_t>(player)].get());
        }
    }
    // Both go on to battle.
    EXPECT_TRUE(Run([&] { return alice.client->state() == State::Battling && bob.client->state() == State::Battling; }, 400));
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game::Visuals
