// The vehicles drawn never feed the simulation: a trainer battle whose player sends tanks, the
// flame tank, the half-track and the super-heavy tank, played once with the battle scene's
// visuals and once with none, gives the same frame hash at every turn and the same end; the
// drawn one shows the vehicles through their own visuals, and a half-track unloading its troops
// hides its passengers (every soldier but the first two) from then on.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "battle/simulation/game_simulation_context.h"
#include "battle/simulation/tests/support/battle_setup_support.h"
#include "battle/units/spawning/deliver_units_effect.h"
#include "battle/units/unit.h"
#include "coordinators/game/tests/support/local_battle_fixture.h"
#include "visuals/battle_visuals.h"
#include "visuals/tests/support/trainer_hash_run.h"
#include "visuals/units/vehicles/vehicle_unit_visualizers.h"

namespace Quarrystone::Drovn::Game {
namespace {

struct VehiclePlayed : Testing::TrainerHashes {
    size_t tanksSeen = 0, flameTanksSeen = 0, halfTracksSeen = 0;
    size_t deliveryFrames = 0;     // frames of a half-track unloading
    size_t passengersShown = 0;    // passengers (meshes from index 2) enabled in those frames or after
    size_t driversHidden = 0;      // the first two meshes disabled while the half-track lives
};

class VehicleTrainerRun final : public Testing::VisualsTrainerRun {
public:
    using VisualsTrainerRun::VisualsTrainerRun;

    VehiclePlayed Play() {
        SharedDataDefinitions::PlayerProfile profile = Testing::BundledProfiles()[0];
        // The heavy tank, the flame tank, the half-track and the super-heavy tank.
        profile.ActiveDeck->TroopCards = std::vector<SharedDataDefinitions::PublicCard>{
            {.CardId = 98, .Level = 6}, {.CardId = 114, .Level = 6}, {.CardId = 88, .Level = 6}, {.CardId = 112, .Level = 6}};
        VehiclePlayed played;
        if (!PlayTrainer(profile, played, [&] {
                Platform::Scene& scene = engine().scenes().Active();
                for (size_t i = 0; i < scene.RootCount(); ++i) {
                    played.tanksSeen += scene.Root(i).Find<TankUnitVisualizer>() != nullptr;
                    played.flameTanksSeen += scene.Root(i).Find<FlameTankUnitVisualizer>() != nullptr;
                    const auto* track = scene.Root(i).Find<HalfTrackUnitVisualizer>();
                    played.halfTracksSeen += track != nullptr;
                    if (!track || !track->unit || !track->unit->Alive) continue;
                    const auto* delivery = track->unit->GetUnitEffect<DeliverUnitsEffect>();
                    if (!delivery || delivery->currentDeliveryStatus() == DeliverUnitsEffect::DeliveryStatus::Traveling) continue;
                    played.deliveryFrames += delivery->currentDeliveryStatus() == DeliverUnitsEffect::DeliveryStatus::InProgress;
                    for (size_t m = 0; m < track->soldierMeshes.size(); ++m) {
                        const bool shown = track->soldierMeshes[m] && track->soldierMeshes[m]->Enabled();
                        if (m >= 2) played.passengersShown += shown;
                        else played.driversHidden += !shown;
                    }
                }
            }))
            return played;
        // The bundled rules give every vehicle what its visual reads: no set-up error.
        for (const auto& line : eng.logs().Lines()) EXPECT_EQ(line.text.find("UnitVisualizer:"), std::string::npos) << line.text;
        ExpectCleanEnd();
        return played;
    }
};

TEST(VehicleFrameHashTest, ABattleOfVehiclesDrawnHashesAsOneWithout) {
    VehicleTrainerRun bare(false);
    const VehiclePlayed without = bare.Play();
    VehicleTrainerRun drawn(true);
    const VehiclePlayed with = drawn.Play();

    EXPECT_EQ(without.tanksSeen, 0u);
    EXPECT_GT(with.tanksSeen, 0u);
    EXPECT_GT(with.flameTanksSeen, 0u);
    EXPECT_GT(with.halfTracksSeen, 0u);
    // Unloading and afterwards, the half-tracks show only their first two soldiers.
    EXPECT_GT(with.deliveryFrames, 0u);
    EXPECT_EQ(with.passengersShown, 0u);
    EXPECT_EQ(with.driversHidden, 0u);
    Testing::ExpectSameBattle(with, without);
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game
