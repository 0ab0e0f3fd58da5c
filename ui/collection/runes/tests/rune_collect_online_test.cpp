// A rank award collected against the fake game server (the real HTTP client on 127.0.0.1), in the
// client's menu scene on both backends: the collect button of a complete rank asks the server, and
// the reply's record, installed through the player model, redraws the open screen: the button and
// its glow go, the collected mark shows.

#include "ui/collection/runes/tests/rune_scene.h"

#include <nlohmann/json.hpp>

#include "rules/json/record.h"
#include "server/tests/support/fake_game_server.h"
#include "server/web_api_request.h"

namespace Quarrystone::Drovn::Game::ScreenTesting {
namespace {

using Testing::Answer;
using Testing::FakeGameServer;

class RuneCollect : public RuneScreen {
protected:
    RuneCollect() {
        Platform::Engine& eng = screen.engine();
        EXPECT_TRUE(WebAPIRequest::ConfigureServer(eng, server.Settings()));
        WebAPIRequest::SetUpHttpClient(eng);
        // Online: offline the client sends nothing.
        if (GameMaster* master = GameMaster::instance(eng)) master->offlineMode = false;
        pmc().sessionToken = "tok";
    }
    FakeGameServer server;
};

TEST_P(RuneCollect, ACompleteRanksCollectButtonAsksTheServerAndTheReplyRedrawsTheScreen) {
    season().RuneRankCompleteAwards = std::vector<SDD::Award>{
        SDD::Award{}, SDD::Award{std::vector<SDD::AwardPart>{{SDD::AwardType::Dust, 0, 40}}}, SDD::Award{}, SDD::Award{}};
    for (const SDD::SeasonRuneInfo& e : *season().RuneInfo)
        if (e.Rank == SDD::RuneRank::RankOne) Give(e.RuneId, static_cast<int32_t>(e.Cost->size()) - 1);
    SDD::Player collected = player();
    collected.Season->RankCompleteAwardCollected = std::vector<SDD::RuneRank>{SDD::RuneRank::RankOne};
    server.Standing("player/tok/collectrunerankaward/1",
                    Answer::Json({{"Player", nlohmann::json::parse(Json::WriteJson(collected))}}));
    Open();
    const std::string award = Column("RankOne") + "/Award";
    ASSERT_TRUE(Shown(award + "/Collect"));
    EXPECT_FALSE(Shown(award + "/Collected"));
    screen.Click(award + "/Collect");
    for (int i = 0; i < 400 && Shown(award + "/Collect"); ++i) screen.Step(1, 0.05f);
    EXPECT_EQ(server.RequestsTo("player/tok/collectrunerankaward/1").size(), 1u);
    EXPECT_FALSE(Shown(award + "/Collect"));
    EXPECT_FALSE(Shown(award + "/Glow"));
    EXPECT_TRUE(Shown(award + "/Collected"));
    EXPECT_EQ(screen.ReadText(award + "/Amount"), RuneSupport::Count(40));
}

INSTANTIATE_TEST_SUITE_P(Backends, RuneCollect, ScreenTesting::BothBackends, ScreenTesting::BackendName);

}  // namespace
}  // namespace Quarrystone::Drovn::Game::ScreenTesting
