// Presentation never feeds the simulation, with mines and wire on the field: a trainer battle on
// its kingdom (with the battle ambience), in which the player lays landmines, anti-tank mines and
// barbed wire in front of his towers and the bot's troops walk into them, hashes the same at
// every turn as the same battle without any visuals. The drawn battle shows the mines and the
// wire with their own visualizers, the opponent's troops trigger some, and leaving the battle
// leaves none of them behind.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "battle/simulation/game_simulation_context.h"
#include "battle/simulation/tests/support/battle_setup_support.h"
#include "coordinators/game/tests/support/local_battle_fixture.h"
#include "visuals/ambience/sound_setup.h"
#include "visuals/battle_visuals.h"
#include "visuals/kingdom/kingdom_loader.h"
#include "visuals/kingdom/kingdom_scenes.h"
#include "visuals/units/mines/barbed_wire_unit_visualizer.h"
#include "visuals/units/mines/landmine_unit_visualizer.h"

namespace Quarrystone::Drovn::Game::Visuals {
namespace {

constexpr int MinefieldMenuScene = 40;
constexpr int32_t MinefieldLandmines = 67, MinefieldWire = 78, MinefieldAntiTankMines = 90;

struct MinefieldPlayed {
    std::map<int32_t, uint64_t> hashByTurn;
    SharedDataDefinitions::WinningPlayer winner{};
    std::set<const void*> mines, wires;
    size_t triggered = 0;
    bool ambience = false;
};

class MinefieldRun final : public Testing::LocalBattleTest {
public:
    explicit MinefieldRun(bool drawn) {
        if (!drawn) return;
        addVisuals = [](Platform::Scene& scene, GameCoordinator& coordinator, std::vector<Platform::Ref<DrovnCameraControl>>& rigs) {
            BattleVisuals visuals = AddBattleVisuals(scene, coordinator);
            rigs.assign(visuals.cameras.begin(), visuals.cameras.end());
            WithKingdomUnitVisuals({})(*coordinator.unitVisualizerFactory);
            Platform::GameObject& loaderObject = scene.CreateRoot("KingdomLoader");
            KingdomLoaderTemplate()(loaderObject);
            coordinator.kingdomLoader = *loaderObject.Find<KingdomLoader>();
        };
        const auto builder = KingdomSceneBuilder(host.rules.get());
        for (int32_t kingdom = 0; kingdom < 9; ++kingdom)
            eng.scenes().Register(5 + kingdom, "Kingdom" + std::to_string(kingdom),
                                  [builder, kingdom](Platform::Scene& scene) { builder(scene, kingdom); });
    }
    void TestBody() override {}

    // In every loaded scene and the persistent one.
    template <class T>
    std::vector<T*> All() {
        std::vector<T*> found;
        for (int s = 0; s <= engine().scenes().Count(); ++s) {
            Platform::Scene& scene = s < engine().scenes().Count() ? engine().scenes().At(s) : engine().scenes().Persistent();
            for (size_t i = 0; i < scene.RootCount(); ++i) {
                if (T* t = scene.Root(i).Find<T>()) found.push_back(t);
                else if (T* below = scene.Root(i).FindInChildren<T>(true)) found.push_back(below);
            }
        }
        return found;
    }

    // Leaves the battle and loads another scene in its place; the mines, wires and ambience
    // set-ups still anywhere.
    size_t LeaveForTheMenu() {
        trainer->LeaveBattle();
        eng.Step(100);
        eng.scenes().Register(MinefieldMenuScene, "Menu", [](Platform::Scene& scene) { scene.CreateRoot("Menu"); });
        eng.scenes().Load(MinefieldMenuScene, Platform::LoadMode::Single);
        eng.Step(5);
        EXPECT_EQ(engine().scenes().Count(), 1);
        return All<LandmineUnitVisualizer>().size() + All<BarbedWireUnitVisualizer>().size() + All<SoundSetup>().size();
    }

    MinefieldPlayed Play() {
        SharedDataDefinitions::PlayerProfile profile = Testing::BundledProfiles()[0];
        auto& spells = *profile.ActiveDeck->SpellCards;
        spells[0].CardId = MinefieldLandmines;
        spells[1].CardId = MinefieldWire;
        spells[2].CardId = MinefieldAntiTankMines;
        TrainerGameCoordinator::SetupTrainerFight(engine(), profile, 0);
        MinefieldPlayed played;
        if (!StartTrainer()) return played;
        TrainerGameCoordinator& coordinator = *trainer;
        GameSimulationContext& context = *coordinator.gameSimulationContext;
        int32_t lastSent = -100, sent = 0;
        RunToEnd(coordinator, 30000, [&](int64_t) {
            const int32_t turn = context.simulationManager->LockStepTurnID();
            played.hashByTurn[turn] = context.lockstepSimulation->frameHashValue();
            if (turn - lastSent >= 30) {
                // Troops and spells by turns; the spells in front of the player's own towers.
                if (sent % 2 == 0) coordinator.playerCommandForwarder->PlayerActionSpawnUnit(sent / 2 % 4);
                else coordinator.playerCommandForwarder->PlayerActionPlayCard(sent / 2 % 3, {(sent % 4 - 1) * 6000, -14000});
                ++sent;
                lastSent = turn;
            }
            for (LandmineUnitVisualizer* mine : All<LandmineUnitVisualizer>()) {
                if (played.mines.insert(mine).second) continue;
                if (mine->activated) ++played.triggered;
            }
            for (BarbedWireUnitVisualizer* wire : All<BarbedWireUnitVisualizer>()) played.wires.insert(wire);
            if (!All<SoundSetup>().empty()) played.ambience = true;
        });
        EXPECT_TRUE(context.score.gameComplete);
        EXPECT_FALSE(context.simulationManager->badStateDetected()) << context.simulationManager->badStateMessage();
        played.winner = context.score.winner;
        return played;
    }
};

TEST(MinefieldFrameHash, ABattleWithMinesAndWireDrawnHashesAsOneWithout) {
    MinefieldRun bare(false);
    const MinefieldPlayed without = bare.Play();
    MinefieldRun drawn(true);
    const MinefieldPlayed with = drawn.Play();

    EXPECT_TRUE(without.mines.empty());
    EXPECT_GT(with.mines.size(), 3u);
    EXPECT_GT(with.wires.size(), 3u);
    EXPECT_GT(with.triggered, 0u);
    EXPECT_TRUE(with.ambience);
    ASSERT_GT(without.hashByTurn.size(), 100u);
    EXPECT_EQ(with.winner, without.winner);
    EXPECT_EQ(with.hashByTurn, without.hashByTurn);

    // Leaving the battle for another scene: no mine, wire or ambience stays behind.
    EXPECT_EQ(drawn.LeaveForTheMenu(), 0u);
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game::Visuals
