// One rendered frame of the shop page, headless, in the offline client's menu scene with the shop
// treated as online: six deals on a rotation an hour away, the countdown's second ticks among the
// frames, and three offer carousels (the shop's two and the menu's launch carousel) ticked each
// frame. allocs_per_frame counts the whole frame.

#include <benchmark/benchmark.h>

#include <vector>

#include "app/game_master.h"
#include "app/headless/headless_client_kit.h"
#include "app/player_model_coordinator.h"
#include "bench/alloc_counter.h"
#include "bench/offline_client.h"
#include "rules/client_time.h"
#include "ui/shop/page/shop_page_template.h"
#include "ui/shop/page/shop_screen.h"

using namespace Quarrystone;
using namespace Quarrystone::Drovn::Game;
namespace SDD = Quarrystone::Drovn::SharedDataDefinitions;

namespace {

// A carousel that only counts its ticks.
class CountingCarousel final : public SpecialOfferCarouselUI {
public:
    void UIUpdate() override { ++ticks; }
    int64_t ticks = 0;
};

struct ShopScene {
    ShopScene() : client(Kit(), "shop", {.frameSeconds = 1.0f / 60}) {
        if (!eng.StepUntil([&] { return ShopUI::instance(eng.engine()) != nullptr && client.master() && client.master()->pmc; }, 600)) return;
        shop = dynamic_cast<ShopScreen*>(ShopUI::instance(eng.engine()));
        GameMaster* master = client.master();
        MainMenuUI* menu = master->pmc->mainMenu.get();
        if (!shop || !menu) return;
        for (int i = 0; i < 3; ++i) carousels.push_back(&eng.engine().CreateObject("Carousel").Add<CountingCarousel>());
        shop->specialOfferCarouselA = *carousels[0];
        shop->specialOfferCarouselB = *carousels[1];
        menu->launchCarousel = *carousels[2];
        master->offlineMode = false;   // the shop reads the record as it would online
        SDD::StoreContents contents;
        contents.RotationCount = 1;
        contents.NextStoreRotation = Quarrystone::DateTime(Quarrystone::Drovn::ToDateTime(master->ClientTimeUTC()).Ticks() + 3600LL * 10000000, Quarrystone::DateTimeKind::Utc);
        SDD::DailyDeal deal;
        deal.DealType = SDD::DailyDealType::Dust;
        deal.PurchaseType = SDD::PurchaseType::Gold;
        deal.Price = 100;
        contents.DailyDeals = std::vector<SDD::DailyDeal>(6, deal);
        master->pmc->player->StoreContents = contents;
        shop->Initialize(master->pmc.get());
        eng.Step(120);
    }
    static ClientKit Kit() {
        ClientKit kit = ToolkitClientKit();
        kit.menuScreens.shop = ShopPageScreen();
        return kit;
    }

    ::Drovn::Bench::OfflineClient client;
    Platform::HeadlessEngine& eng = client.eng;
    ShopScreen* shop = nullptr;
    std::vector<CountingCarousel*> carousels;
};

void BM_ShopPageTickWithThreeCarousels(benchmark::State& state) {
    ShopScene scene;
    if (!scene.shop || scene.carousels.size() != 3) return state.SkipWithError("the menu did not stand");
    uint64_t allocations = 0;
    for (auto _ : state) {
        ::Drovn::Bench::AllocationScope scope;
        scene.eng.Step(1);
        allocations += scope.Count();
    }
    state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    state.counters["carousel_ticks_per_frame"] =
        benchmark::Counter(static_cast<double>(scene.carousels[2]->ticks), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ShopPageTickWithThreeCarousels);

}  // namespace

BENCHMARK_MAIN();
