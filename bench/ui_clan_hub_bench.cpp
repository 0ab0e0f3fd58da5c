// The clan hub's list on the headless backend. BM_ClanHistoryBurst: 750 chat messages marked
// historical (each measured, collected at the front) and the heartbeat that builds the list from
// them; the time per message is the burst's over 750. BM_ClanLiveIntoFullList: one live chat
// message (measured, shown at once, scrolled to and animated in) into a list that already holds
// the argument's number of entries; a flat time per message across the sizes shows that neither
// the duplicate checks nor the id look-ups walk the lists.

#include <benchmark/benchmark.h>

#include <string>

#include "app/game_master.h"
#include "app/player_model_coordinator.h"
#include "platform/backends/headless/headless_engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "ui/clan/hub/clan_hub.h"
#include "ui/clan/hub/clan_hub_template.h"

using namespace Quarrystone;
using namespace Quarrystone::Drovn::Game;
namespace SDD = Quarrystone::Drovn::SharedDataDefinitions;

namespace {

struct Hub {
    Hub() {
        eng.scenes().Register(0, "Menu", [](Platform::Scene&) {});
        eng.Boot(0);
        Platform::UiSystem::Of(engine()).SetScreen({1080, 1920});
        Platform::GameObject& root = engine().CreateObject("GameMaster");
        auto& coordinator = root.Add<PlayerModelCoordinator>();
        root.Add<GameMaster>(coordinator, true);
        coordinator.player = std::make_unique<SDD::Player>();
        coordinator.player->PublicProfileID = "pp-1";
        Platform::GameObject& canvas = engine().CreateObject("Canvas");
        Platform::RectOf(canvas);
        canvas.Add<Platform::Canvas>();
        hub = engine().Instantiate(ClanHubTemplate(), &canvas.transform()).Find<ClanHub>();
        eng.Step(2);
    }
    Platform::Engine& engine() { return eng.engine(); }
    SDD::ClanMessage Chat(bool historical) {
        SDD::ClanMessage m;
        m.id = "m-" + std::to_string(next++);
        m.InitiatingPlayer = next % 3 == 0 ? "pp-1" : "pp-2";
        m.PlayerName = "Bo";
        m.MessageText = "a line of chat of a usual length, some words more";
        m.isHistoricalMessage = historical;
        return m;
    }
    void Fill(int count) {
        hub->SetReadyForMessages(false);
        hub->ClearOldMessages();
        for (int i = 0; i < count; ++i) hub->ClanMessageReceived(Chat(true));
        hub->SetReadyForMessages(true);
    }

    Platform::HeadlessEngine eng{{.frameSeconds = 1.0f / 60}};
    ClanHub* hub = nullptr;
    int64_t next = 0;
};

void BM_ClanHistoryBurst(benchmark::State& state) {
    Hub h;
    for (auto _ : state) h.Fill(750);
    state.SetItemsProcessed(state.iterations() * 750);
}
BENCHMARK(BM_ClanHistoryBurst)->Unit(benchmark::kMillisecond);

void BM_ClanLiveIntoFullList(benchmark::State& state) {
    Hub h;
    h.Fill(static_cast<int>(state.range(0)));
    for (auto _ : state) h.hub->ClanMessageReceived(h.Chat(false));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ClanLiveIntoFullList)->Arg(100)->Arg(750)->Arg(3000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
