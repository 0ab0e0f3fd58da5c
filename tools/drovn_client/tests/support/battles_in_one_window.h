#pragma once
// Battles one after another in one drovn-client window, offline, as a person plays them: entered
// from the battle page, played ten seconds, given up, left through the end screen; back on the
// menu after each, what the process holds is measured. The window test of what a battle leaves
// behind and the benchmark of the memory held across battles (bench/battles_memory_bench.cpp)
// share it.

#include <malloc.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DROVN_BATTLES_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define DROVN_BATTLES_ASAN 1
#endif
#ifdef DROVN_BATTLES_ASAN
// The address sanitizer's count of the bytes the program holds (its allocator replaces malloc's).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

#include "battle/simulation/game_simulation_context.h"
#include "tools/drovn_client/tests/support/window_client.h"
#include "ui/battle/end_game_ui.h"
#include "ui/battle/gameplay_hud.h"

namespace Quarrystone::Drovn::Tools::Testing {

inline constexpr int64_t kGiveUpAtBattleFrame = 200;   // ten seconds of battle: troops out, spells cast

// What the process holds, back on the menu.
struct Held {
    double rssMiB = 0;
    double heapMiB = 0;
    // What malloc has taken from the system (its arenas and mapped blocks), in use or free.
    double reservedMiB = 0;
    size_t components = 0;
    size_t routines = 0;
};

inline double RssMiB() {
    std::ifstream statm("/proc/self/statm");
    uint64_t pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * 4096.0 / (1024.0 * 1024.0);
}

// The bytes the program holds on the heap: the sanitizer's count under it, else malloc's.
inline double HeapMiB() {
#ifdef DROVN_BATTLES_ASAN
    return static_cast<double>(__sanitizer_get_current_allocated_bytes()) / (1024.0 * 1024.0);
#else
    return static_cast<double>(mallinfo2().uordblks) / (1024.0 * 1024.0);
#endif
}

inline double ReservedMiB() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.arena + info.hblkhd) / (1024.0 * 1024.0);
}

inline Held Measure(ClientFrame& f) {
    return {.rssMiB = RssMiB(),
            .heapMiB = HeapMiB(),
            .reservedMiB = ReservedMiB(),
            .components = f.engine().LiveComponentCount(),
            .routines = f.engine().LiveRoutineCount()};
}

// The end screen's close button once its sequence has shown it whole, else null.
inline Platform::GameObject* EndScreenCloseButton(ClientFrame& f) {
    Game::EndGameUI* screen = f.endScreen();
    if (!screen || !screen->closeButtonGroup || !screen->closeButtonGroup->object().ActiveInHierarchy() ||
        screen->closeButtonGroup->alpha < 1.0f)
        return nullptr;
    return &screen->closeButtonGroup->object();
}

// The steps of `battles` battles, each measured into `held` a second after the menu is back;
// then the window is closed.
inline void PlayBattlesInOneWindow(ClientWindow& client, int battles, std::vector<Held>& held) {
    for (int battle = 0; battle < battles; ++battle) {
        auto byHand = std::make_shared<BattleByHand>();
        const std::string which = "battle " + std::to_string(battle + 1) + ": ";
        client.Then(which + "the battle page, then the battle under way",
                    {.until =
                         [byHand](ClientFrame& f) {
                             Game::GameSimulationContext* context = f.battle();
                             if (!context) byHand->Step(f);
                             return context && context->lockstepSimulation->SimulationFrame() >= kGiveUpAtBattleFrame;
                         },
                     .atMost = kBattleFrames},
                    [](ClientFrame& f) { f.hud()->ActivateSurrender(); })
            .When(which + "the end screen's close button", [](ClientFrame& f) { return EndScreenCloseButton(f) != nullptr; },
                  [](ClientFrame& f) { f.Click(*EndScreenCloseButton(f)); })
            .When(which + "the menu again, the battle gone", [](ClientFrame& f) { return PageReadyForBattle(f) != nullptr; })
            // A few frames on the menu: what the scene change let go is gone.
            .Then(which + "a second on the menu", {.atLeast = 20}, [&held](ClientFrame& f) { held.push_back(Measure(f)); });
    }
    client.CloseWindow();
}

}  // namespace Quarrystone::Drovn::Tools::Testing
