// Six battles in one drovn-client window, offline, one after another as a person plays them:
// entered from the battle page, played a few seconds, given up, left through the end screen. Back
// on the menu after each, what the finished battle left behind has been released: the engine's
// live components and routines and the heap stand where they stood after the first battle (which
// fills the caches of fixed size that every later battle reuses).
//
// The figures of each return to the menu (RSS, heap, components, routines) are printed,
// so that a run shows what grows when something does. What an optimised build holds is the
// benchmark's (bench/battles_memory_bench.cpp).

#include <gtest/gtest.h>

#include <iostream>
#include <vector>

#include "server/tests/support/fake_game_server.h"
#include "server/tests/support/test_files.h"
#include "tools/drovn_client/client_tool.h"
#include "tools/drovn_client/tests/support/battles_in_one_window.h"
#include "tools/drovn_client/tests/support/window_client.h"

namespace Quarrystone::Drovn::Tools {
namespace {

using Game::Testing::FakeGameServer;
using Game::Testing::TempFolder;
using Testing::Held;

constexpr int kBattles = 6;

TEST(BattlesInOneWindow, BackOnTheMenuAfterEachBattleWhatItLeftIsReleased) {
    Testing::UseWindowDrivers();
    FakeGameServer server;
    TempFolder data;
    Testing::ClientWindow client(Testing::OfflineWindowOptions(data.path(), server, 3));
    std::vector<Held> held;
    Testing::PlayBattlesInOneWindow(client, kBattles, held);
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
