// The battle display's mana and zone refresh of one rendered frame, on the bundled battle with a
// zone card staged: the crystals and count, the hand's affordability, the cost radials, the zone
// highlight and the play-zone preview. In a frame where nothing changed nothing is written and
// nothing allocates (allocs_per_frame); the second benchmark changes the mana every frame.

#include <benchmark/benchmark.h>

#include "battle/simulation/command_forwarder.h"
#include "battle/simulation/game_simulation_context.h"
#include "battle/simulation/mana_manager.h"
#include "battle/simulation/tests/support/battle_setup_support.h"
#include "bench/alloc_counter.h"
#include "rules/battle_ruleset.h"
#include "platform/backends/headless/headless_engine.h"
#include "ui/battle/card_playable_zone.h"
#include "ui/battle/card_ui.h"
#include "ui/battle/gameplay_hud.h"
#include "ui/battle/hand_cards.h"
#include "ui/battle/placement_zone.h"
#include "ui/battle/mana_display.h"
#include "ui/battle/gameplay_template.h"

using namespace Quarrystone;
using namespace Quarrystone::Drovn::Game;

namespace {

class PlayerZeroForwarder final : public ICommandForwarder {
public:
    int32_t commandPlayerId() const override { return 0; }
    int32_t GetNextActionId() override { return 0; }
    void PlayerActionSpawnUnit(int32_t) override {}
    void PlayerActionPlayCard(int32_t, Lockstep::Math::Vector2Fixed) override {}
    void PlayerActionPlayRune() override {}
    void PlayerActionSurrender() override {}
};

struct Display {
    Display() {
        battle.context.StartGame();
        hud = eng.engine().Instantiate(GameplayTemplate()).Find<GameplayHud>();
        hud->InitializeGameUI(&forwarder, nullptr, &battle.context);
        eng.Step(2);
        battle.context.ruleset->GetCardRule(hud->hand->cardDisplays[0]->cardId)->Bounds =
            Quarrystone::Drovn::SharedDataDefinitions::CardBounds::GroundLimited;
        hud->hand->DisplayCard(0);
        eng.Step(2);
    }
    void Frame() {
        hud->UpdateManaUI();
        hud->mana->UpdateCardManaUI();
        hud->mana->UpdateCooldownRadials();
        hud->placement->UpdatePlayableZone();
        hud->placement->UpdatePlayableZonePreview();
    }

    Platform::HeadlessEngine eng;
    Testing::BuiltBattle battle;
    PlayerZeroForwarder forwarder;
    GameplayHud* hud = nullptr;
};

// The staged card's zone and the preview exist, or the frame measures nothing.
bool Staged(const Display& display, benchmark::State& state) {
    if (display.hud->hand->DisplayedCardIndex == 0 && display.hud->placement->playableZoneObject && display.hud->placement->playableZonePreview)
        return true;
    state.SkipWithError("no zone card staged");
    return false;
}

void BM_ManaAndZoneRefreshNothingChanged(benchmark::State& state) {
    Display display;
    if (!Staged(display, state)) return;
    display.battle.context.battleServices.manaManager->currentPlayerMilliMana[0] = 6400;
    display.Frame();
    display.Frame();
    uint64_t allocations = 0;
    for (auto _ : state) {
        ::Drovn::Bench::AllocationScope scope;
        display.Frame();
        allocations += scope.Count();
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ManaAndZoneRefreshNothingChanged);

void BM_ManaAndZoneRefreshManaRising(benchmark::State& state) {
    Display display;
    if (!Staged(display, state)) return;
    int64_t& milli = display.battle.context.battleServices.manaManager->currentPlayerMilliMana[0];
    for (auto _ : state) {
        milli = (milli + 37) % 10001;
        display.Frame();
    }
}
BENCHMARK(BM_ManaAndZoneRefreshManaRising);

}  // namespace

BENCHMARK_MAIN();
