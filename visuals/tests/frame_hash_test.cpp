// Presentation never feeds the simulation: a trainer battle against the bot, played once with the
// battle scene's visuals (factories, unit visuals, projectile visuals, camera rigs) and once
// with none, gives the same frame hash at every turn and the same end. Throughout the drawn battle
// every projectile visual is in exactly one of its factory's lists.

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "battle/simulation/game_simulation_context.h"
#include "visuals/battle_visuals.h"
#include "visuals/projectiles/projectile_visualizer_factory.h"
#include "visuals/tests/support/trainer_hash_run.h"
#include "visuals/units/unit_visualizer.h"
#include "coordinators/game/tests/support/local_battle_fixture.h"
#include "battle/simulation/tests/support/battle_setup_support.h"

namespace Quarrystone::Drovn::Game {
namespace {

struct Played : Testing::TrainerHashes {
    size_t visualsSeen = 0;                   // unit visuals alive at once, at most
    size_t shotsInFlight = 0;                 // projectile visuals handed out at once, at most
    size_t listingFaults = 0;                 // visuals listed other than once, or listed wrongly
};

// Each visual of the factory listed once: available exactly when inactive. The visuals in use.
size_t CheckListings(const ProjectileVisualizerFactory& factory, size_t& faults) {
    auto& f = const_cast<ProjectileVisualizerFactory&>(factory);
    std::set<const ProjectileVisualizer*> seen;
    size_t inUse = 0, entries = 0;
    for (int32_t player = 0; player < 2; ++player)
        for (const auto* pools : {f.AvailablePools(player), f.UnavailablePools(player)})
            for (const auto& [key, pool] : *pools)
                for (const auto& visual : pool) {
                    ++entries;
                    seen.insert(visual.get());
                    const bool used = pools == f.UnavailablePools(player);
                    inUse += used ? 1 : 0;
                    if (visual->object().ActiveSelf() != used || visual->playerIndex != player || visual->sourceUnitId != key)
                        ++faults;
                }
    if (entries != seen.size() || seen.size() != factory.transform().ChildCount()) ++faults;
    return inUse;
}

class TrainerRun final : public Testing::VisualsTrainerRun {
public:
    using VisualsTrainerRun::VisualsTrainerRun;

    const ProjectileVisualizerFactory* ProjectileFactory() {
        Platform::Scene& scene = engine().scenes().Active();
        for (size_t i = 0; i < scene.RootCount(); ++i)
            if (const auto* f = scene.Root(i).Find<ProjectileVisualizerFactory>()) return f;
        return nullptr;
    }

    Played Play() {
        Played played;
        // The player sends troops now and then, so that both sides have units on the field.
        if (!PlayTrainer(Testing::BundledProfiles()[0], played, [&] {
                size_t alive = 0;
                for (size_t i = 0; i < engine().scenes().Active().RootCount(); ++i)
                    if (engine().scenes().Active().Root(i).Find<UnitVisualizer>()) ++alive;
                played.visualsSeen = std::max(played.visualsSeen, alive);
                if (const auto* shots = ProjectileFactory())
                    played.shotsInFlight = std::max(played.shotsInFlight, CheckListings(*shots, played.listingFaults));
            }))
            return played;
        ExpectCleanEnd();
        return played;
    }
};

TEST(VisualsFrameHashTest, ABattleWithTheVisualsHashesAsOneWithout) {
    TrainerRun bare(false);
    const Played without = bare.Play();
    TrainerRun drawn(true);
    const Played with = drawn.Play();

    EXPECT_EQ(without.visualsSeen, 0u);
    EXPECT_GT(with.visualsSeen, 6u);   // the castles and towers and the troops of both sides
    EXPECT_GT(with.shotsInFlight, 0u);
    EXPECT_EQ(with.listingFaults, 0u);
    Testing::ExpectSameBattle(with, without);
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game
