// Six battles in one drovn-client window, offline, one after another as a person plays them:
// entered from the battle page, played a few seconds, given up, left through the end screen. Back
// on the menu after each, what the finished battle left behind has been released: the engine's
// live components and routines and the heap stand where they stood after the first battle (which
// fills the caches of fixed size that every later battle reuses).
//
// The figures of each return to the menu (RSS, heap, components, routines) are printed,
// so that a run shows what grows when something does.

#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdint>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DROVN_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define DROVN_ASAN 1
#endif
#ifdef DROVN_ASAN
// The address sanitizer's count of the bytes the program holds (its allocator replaces malloc's).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

#include "battle/simulation/game_simulation_context.h"
#include "server/tests/support/fake_game_server.h"
#include "server/tests/support/test_files.h"
#include "tools/drovn_client/client_tool.h"
#include "tools/drovn_client/tests/support/window_client.h"
#include "ui/battle/end_game_ui.h"
#include "ui/battle/gameplay_hud.h"

namespace Quarrystone::Drovn::Tools {
namespace {

using Game::Testing::FakeGameServer;
using Game::Testing::TempFolder;

constexpr int kBattles = 6;
constexpr int64_t kGiveUpAtBattleFrame = 200;   // ten seconds of battle: troops out, spells cast

// What the process holds, back on the menu.
struct Held {
    double rssMiB = 0;
    double heapMiB = 0;
    size_t components = 0;
    size_t routines = 0;
};

double RssMiB() {
    std::ifstream statm("/proc/self/statm");
    uint64_t pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * 4096.0 / (1024.0 * 1024.0);
}

double HeapMiB() {
#ifdef DROVN_ASAN
    return static_cast<double>(__sanitizer_get_current_allocated_bytes()) / (1024.0 * 1024.0);
#else
    return static_cast<double>(mallinfo2().uordblks) / (1024.0 * 1024.0);
#endif
}

Held Measure(Testing::ClientFrame& f) {
    return {.rssMiB = RssMiB(),
            .heapMiB = HeapMiB(),
            .components = f.engine().LiveComponentCount(),
            .routines = f.engine().LiveRoutineCount()};
}

// The end screen's close button once its sequence has shown it whole, else null.
Platform::GameObject* CloseButton(Testing::ClientFrame& f) {
    Game::EndGameUI* screen = f.endScreen();
    if (!screen || !screen->closeButtonGroup || !screen->closeButtonGroup->object().ActiveInHierarchy() ||
        screen->closeButtonGroup->alpha < 1.0f)
        return nullptr;
    return &screen->closeButtonGroup->object();
}

TEST(BattlesInOneWindow, BackOnTheMenuAfterEachBattleWhatItLeftIsReleased) {
    Testing::UseWindowDrivers();
    FakeGameServer server;
    TempFolder data;
    Testing::ClientWindow client(Testing::OfflineWindowOptions(data.path(), server, 3));
    std::vector<Held> held;
    for (int battle = 0; battle < kBattles; ++battle) {
        auto byHand = std::make_shared<Testing::BattleByHand>();
        const std::string which = "battle " + std::to_string(battle + 1) + ": ";
        client.Then(which + "the battle page, then the battle under way",
                    {.until =
                         [byHand](Testing::ClientFrame& f) {
                             Game::GameSimulationContext* context = f.battle();
                             if (!context) byHand->Step(f);
                             return context && context->lockstepSimulation->SimulationFrame() >= kGiveUpAtBattleFrame;
                         },
                     .atMost = Testing::kBattleFrames},
                    [](Testing::ClientFrame& f) { f.hud()->ActivateSurrender(); })
            .When(which + "the end screen's close button", [](Testing::ClientFrame& f) { return CloseButton(f) != nullptr; },
                  [](Testing::ClientFrame& f) { f.Click(*CloseButton(f)); })
            .When(which + "the menu again, the battle gone",
                  [](Testing::ClientFrame& f) { return Testing::PageReadyForBattle(f) != nullptr; })
            // A few frames on the menu: what the scene change let go is gone.
            .Then(which + "a second on the menu", {.atLeast = 20},
                  [&held](Testing::ClientFrame& f) { held.push_back(Measure(f)); });
    }
    client.CloseWindow();
    const int code = client.Run();
    ASSERT_EQ(code, kClientExitRun) << client.err();
    ASSERT_TRUE(client.Finished()) << client.Report();
    ASSERT_EQ(held.size(), static_cast<size_t>(kBattles));
    for (size_t i = 0; i < held.size(); ++i)
        std::cout << "after battle " << i + 1 << ": RSS " << held[i].rssMiB << " MiB, heap " << held[i].heapMiB
                  << " MiB, components " << held[i].components << ", routines " << held[i].routines << '\n';
    const Held& first = held.front();
    const Held& last = held.back();
    EXPECT_EQ(last.components, first.components) << "components left behind by the battles";
    EXPECT_EQ(last.routines, first.routines) << "routines left running by the battles";
    // The heap may move by what the allocator keeps for reuse, not by a battle's worth each time.
    EXPECT_LT(last.heapMiB - first.heapMiB, 4.0) << "heap left behind by five battles";
}

}  // namespace
}  // namespace Quarrystone::Drovn::Tools
