#pragma once
// The one way to set up a battle: a description in, a ready battle context out. The
// coordinators, the replay checker, the headless battles and the test battles all build
// their battles here, so that the order of the set-up (which is the order in which the
// services register with the loop, and so part of every frame hash) lives in one place.
//
//     BattleSetup setup;
//     setup.ruleset = ruleset;
//     setup.playerProfiles = {profile0, profile1};
//     setup.networkMessenger = &messenger;
//     setup.randomSeed = seed;
//     std::unique_ptr<GameSimulationContext> battle = SetUpBattle(std::move(setup));
//     battle->StartGame();
//
// Watchers of the battle join its loop as post-frame observers
// (lockstepSimulation->AddPostFrameObserver); nothing replaces the loop or the messenger once
// the battle exists.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "rules/player_profile.h"

namespace Quarrystone::Lockstep::Simulation {
class IHashContributor;
class ILog;
class INetworkMessenger;
}  // namespace Quarrystone::Lockstep::Simulation

namespace Quarrystone::Drovn::SharedDataDefinitions {
struct BattleRuleset;
}

namespace Quarrystone::Drovn::Game {

class GameSimulationContext;
class ICapturePointVisualsSwitch;
class IProjectileVisualizerFactory;
class ISpellVisualizerFactory;
class IUnitVisualizerFactory;

// What a battle is set up for.
enum class BattleScope {
    // A battle between two players: every service, then the battlefield.
    Battle,
    // Units alone, for tests and benchmarks of units: of the battle's services only those
    // that units stand on, in their places in the battle's order (the loop and its manager,
    // which sets the frame rate and is never started, the spatial partition, the avoidance
    // tuning, unit bounds, the generator, the unit tracker, the projectile factory, the target
    // search limiter and the generator's per-frame hash contribution). No mana, cards, deck,
    // actions, unit factory, battle clock or battlefield, and no ruleset is needed; whoever
    // steps the loop drives it frame by frame.
    Units,
};

// Which decks a battle is dealt from.
enum class BattleDecks {
    // Battle decks: each player's holds exactly 4 troop and 8 spell cards.
    Battle,
    // The tutorial's: its scripted opponent deals both players' hands itself once the battle is
    // set up, from decks that may still have empty spell places (which a profile leaves out). The
    // set-up's own deal needs the 4 troop cards and a hand of 3 spells, and takes up to 8.
    Tutorial,
};

struct BattleSetup {
    std::shared_ptr<SharedDataDefinitions::BattleRuleset> ruleset;
    // Card id of the card of the day.
    int32_t boostedCard = 0;
    // Index = player. The battle keeps copies of its own: what a rune changes there (card
    // levels) never reaches the records the caller handed in, however the battle ends.
    std::array<std::optional<SharedDataDefinitions::PlayerProfile>, 2> playerProfiles;

    // What the caller owns and must keep alive as long as the battle: the log, the messenger
    // and the visualizer factories (null where the battle has none).
    Lockstep::Simulation::ILog* log = nullptr;
    Lockstep::Simulation::INetworkMessenger* networkMessenger = nullptr;
    IUnitVisualizerFactory* unitVisualizerFactory = nullptr;
    IProjectileVisualizerFactory* projectileVisualizerFactory = nullptr;
    ISpellVisualizerFactory* spellVisualizerFactory = nullptr;
    ICapturePointVisualsSwitch* capturePointVisuals = nullptr;

    // 2 for a battle of two devices; 1 for a battle on one device.
    int32_t playerCount = 2;
    int32_t playerIndex = 0;
    uint32_t randomSeed = 0;
    std::function<void()> battleCompleted;
    std::function<void(int32_t, int32_t)> showPlayerEmote;

    // Folded into the frame hash once, after the services and before the battlefield: the
    // identity of the match, so that two battles compare only when they are the same match.
    Lockstep::Simulation::IHashContributor* matchHashContribution = nullptr;
    // Puts the battle's tracking timer in front of its loop and messenger before anything
    // else can keep either of them (a relay battle with its timing option on).
    bool trackTiming = false;
    // Spawn the castles, towers, fixed blockers and the battlefield's objects (a whole battle
    // only).
    bool createBattlefield = true;
    BattleScope scope = BattleScope::Battle;
    BattleDecks decks = BattleDecks::Battle;
};

// Builds the battle the description names: the services in their fixed order, the match
// hash contribution, then the battlefield. Fails with the error of the first step that
// cannot be carried out; nothing half-built is left behind.
std::unique_ptr<GameSimulationContext> SetUpBattle(BattleSetup setup);

}  // namespace Quarrystone::Drovn::Game
