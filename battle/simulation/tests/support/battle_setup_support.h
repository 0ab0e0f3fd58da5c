#pragma once
// A whole battle built the way a coordinator builds one: the bundled battle ruleset
// (data/rules/battle_rules.json) and player profiles (data/profiles/), a seed, the set-up and
// the battlefield objects, with recording fakes for the log, the messenger and the visuals.
//
//     BuiltBattle battle({.seed = 7});
//     battle.context.StartGame();
//     battle.RunTurns(3);
//     battle.messenger.confirmations;   // the turn hashes

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/simulation/battle_setup.h"
#include "battle/simulation/game_simulation_context.h"
#include "battle/simulation/tests/support/battle_context_fixture.h"
#include "battle/view/unit_visualizer.h"
#include "battle/view/unit_visualizer_factory.h"
#include "rules/battle_ruleset.h"
#include "rules/player_profile.h"

namespace Quarrystone::Drovn::Game::Testing {

// The bundled data, read whole (rule stats expanded).
std::shared_ptr<SharedDataDefinitions::BattleRuleset> BundledRuleset();
std::array<SharedDataDefinitions::PlayerProfile, 2> BundledProfiles();

// Keeps the scene object ids that destructibles bind to.
class ConnectingUnitVisualizer final : public NullUnitVisualizer {
public:
    void EstablishExistingVisualizerConnection(int32_t objectId) override { connections.push_back(objectId); }

    int32_t unitIdentifier = 0;
    std::vector<int32_t> connections;
};

// Gives every unit a ConnectingUnitVisualizer and keeps the unit ids it was asked to load.
// The visualizers are made ahead, so that a unit deployed in mid-battle takes nothing from the
// heap for its visualizer (the benchmarks count the battle's own allocations).
class ConnectingUnitVisualizerFactory final : public IUnitVisualizerFactory {
public:
    ConnectingUnitVisualizerFactory() : visualizers(kMadeAhead) {}

    IUnitVisualizer* CreateVisualizer(int32_t unitIdentifier, Unit&, int32_t) override;
    void LoadUnitResources(int32_t unitIdentifier) override { loaded.push_back(unitIdentifier); }

    static constexpr std::size_t kMadeAhead = 256;
    // The first handedOut belong to units; the rest wait, without connections.
    std::deque<ConnectingUnitVisualizer> visualizers;
    std::size_t handedOut = 0;
    std::vector<int32_t> loaded;
};

struct BuiltBattleOptions {
    uint32_t seed = 1;
    int32_t playerCount = 2;
    // Changes to the bundled data before the set-up runs.
    std::function<void(SharedDataDefinitions::BattleRuleset&)> editRuleset{};
    std::function<void(std::array<SharedDataDefinitions::PlayerProfile, 2>&)> editProfiles{};
    // Run CreateCastlesAndTowers and CreateDestructibles after the set-up.
    bool createBattlefield = true;
};

class BuiltBattle {
public:
    explicit BuiltBattle(BuiltBattleOptions options = {});
    BuiltBattle(const BuiltBattle&) = delete;
    BuiltBattle& operator=(const BuiltBattle&) = delete;

    // Queues `count` empty turns and runs them (8 frames each).
    void RunTurns(int32_t count);
    std::vector<uint64_t> TurnHashes() const;

    RecordingLog log;
    RecordingNetworkMessenger messenger;
    ConnectingUnitVisualizerFactory unitVisualizerFactory;
    NullProjectileVisualizerFactory projectileVisualizerFactory;
    NullSpellVisualizerFactory spellVisualizerFactory;
    int32_t battlesCompleted = 0;
    std::vector<std::pair<int32_t, int32_t>> emotesShown;

private:
    std::unique_ptr<GameSimulationContext> built_;

public:
    // Built by SetUpBattle.
    GameSimulationContext& context;

private:
    int32_t turnsQueued_ = 0;
};

}  // namespace Quarrystone::Drovn::Game::Testing
