// The battle's set-up: the services of the context in their fixed order, then the castles,
// towers, fixed blockers and battlefield objects. Every device builds the same battle from the
// same ruleset, profiles and seed, and the order here decides the order of the frame handlers
// and hash contributors, so it is part of every frame hash.

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "battle/simulation/battle_setup.h"
#include "battle/simulation/card_factory.h"
#include "battle/simulation/deck_dealer.h"
#include "battle/simulation/game_action_executor.h"
#include "battle/base/game_constants.h"
#include "battle/simulation/game_simulation_context.h"
#include "battle/simulation/game_simulation_manager.h"
#include "battle/simulation/game_tracking_timer.h"
#include "battle/simulation/game_time_frame_handler.h"
#include "battle/simulation/kingdom_bonus_frame_handler.h"
#include "battle/simulation/mana_manager.h"
#include "battle/units/navigation_blocker.h"
#include "battle/simulation/rune_factory.h"
#include "battle/simulation/side_by_side_simulation_manager.h"
#include "battle/simulation/z83_card_implementation.h"
#include "battle/simulation/z83_rune_implementation.h"
#include "battle/units/attacks/attack_stat.h"
#include "battle/units/projectile_factory.h"
#include "battle/units/stats/unit_stats_modifier.h"
#include "battle/units/target_search_limiter.h"
#include "battle/units/unit.h"
#include "battle/units/unit_bounds.h"
#include "battle/units/unit_factory.h"
#include "battle/units/unit_tracker.h"
#include "battle/view/unit_visualizer.h"
#include "battle/view/spell_visualizer_factory.h"
#include "lockstep/errors.h"
#include "lockstep/math/wrapping.h"
#include "lockstep/simulation/lockstep_simulation.h"
#include "lockstep/spatial/spatial_partition.h"
#include "rules/battle_ruleset.h"

namespace Quarrystone::Drovn::Game {

using Lockstep::Math::Vector2Fixed;
using Lockstep::Simulation::SimulationManagerParameters;

namespace {

constexpr int32_t kTwoPlayers = 2;

// Parameters for a battle of two devices. The frames per turn come from the relay's own constant,
// and the lockstep turn length and rate stay 0, unlike in the single-device set.
SimulationManagerParameters TwoPlayerParameters() {
    SimulationManagerParameters parameters;
    parameters.LockstepTurnLength = 0;
    parameters.GameFrameTurnLength = GameConstants::GameFrameTurnLength;
    parameters.GameFramesPerLockstepTurn = GameConstants::RelayGameFramesPerLockstepTurn;
    parameters.LockstepsPerSecond = 0;
    parameters.GameFramesPerSecond = GameConstants::GameFramesPerSecond;
    parameters.adjustFrameRate = false;
    return parameters;
}

// Parameters for a battle on one device. Here the lockstep turn length and rate are filled in too,
// so a change to turn timing has to be weighed in both functions.
SimulationManagerParameters SingleDeviceParameters() {
    SimulationManagerParameters parameters;
    parameters.LockstepTurnLength = GameConstants::LockstepTurnLength;
    parameters.GameFrameTurnLength = GameConstants::GameFrameTurnLength;
    parameters.GameFramesPerLockstepTurn = GameConstants::GameFramesPerLockstepTurn;
    parameters.LockstepsPerSecond = GameConstants::LockstepsPerSecond;
    parameters.GameFramesPerSecond = GameConstants::GameFramesPerSecond;
    parameters.adjustFrameRate = false;
    return parameters;
}

// A fore tower stands on the other side of the centre line from its back tower: its attack
// origins are mirrored across it.
void MirrorAttackOrigins(Unit& foreTower) {
    // A missing stats modifier and an attack of another kind both come out as null, and so end in
    // the same error.
    auto* attack = foreTower.unitStatsModifier
                       ? dynamic_cast<MultipleAttackStatModifier*>(foreTower.unitStatsModifier->attackStat.get())
                       : nullptr;
    if (attack == nullptr)
        throw InvalidOperationException("The fore tower's attack is not a multiple attack.");
    // Changes the offsets in place, flipping X and leaving Y: (300, 50) becomes (-300, 50). A
    // second call on the same tower would undo the first.
    for (Vector2FixedModifier& offset : attack->attackPositionOffsets)
        offset.SetValue(Vector2Fixed(Lockstep::Math::WrapNeg(offset.GetValueX()), offset.GetValueY()));
}

}  // namespace

// Fills the context before initializing it, because the services created in
// InitializeSimulationContext are handed that context. The setup is partly moved from on the way:
// from then on the ruleset and profiles have to be read from the context, not from the setup.
std::unique_ptr<GameSimulationContext> SetUpBattle(BattleSetup setup) {
    // Owned from the start, so an exception in a later step destroys the partly built context
    // while it unwinds.
    auto battle = std::make_unique<GameSimulationContext>();
    GameSimulationContext& context = *battle;
    context.log = setup.log;
    context.services.unitVisualizerFactory = setup.unitVisualizerFactory;
    context.services.projectileVisualizerFactory = setup.projectileVisualizerFactory;
    context.services.spellVisualizerFactory = setup.spellVisualizerFactory;
    context.services.capturePointVisuals = setup.capturePointVisuals;
    context.ruleset = std::move(setup.ruleset);
    context.boostedCard = setup.boostedCard;
    context.decks = setup.decks;
    context.playerProfiles = std::move(setup.playerProfiles);

    context.InitializeSimulationContext(setup.networkMessenger, setup.playerCount, setup.playerIndex, setup.randomSeed,
                                        std::move(setup.battleCompleted), std::move(setup.showPlayerEmote),
                                        setup.trackTiming, setup.scope);
    if (setup.matchHashContribution != nullptr)
        context.lockstepSimulation->ApplyHashContribution(*setup.matchHashContribution);
    // createBattlefield is true by default, so the scope is tested as well: a battle of units has
    // no unit factory, and CreateCastlesAndTowers would throw.
    if (setup.createBattlefield && setup.scope == BattleScope::Battle) {
        context.CreateCastlesAndTowers();
        context.CreateDestructibles();
    }
    // The decks are known: the presentation readies its spells' visuals before the first cast.
    if (ISpellVisualizerFactory* spells = context.services.spellVisualizerFactory)
        for (const auto& profile : context.playerProfiles)
            if (profile && profile->ActiveDeck && profile->ActiveDeck->SpellCards)
                for (const SharedDataDefinitions::PublicCard& card : *profile->ActiveDeck->SpellCards)
                    spells->PrepareVisualizer(card.CardId);
    return battle;
}

// Creates the services one after another, each handed the context as it stands at that moment. A
// service can therefore rely only on what was set up above it. Inserting, moving or dropping a
// step changes the order of registration and with it the frame hashes, which must agree between
// devices.
void GameSimulationContext::InitializeSimulationContext(Lockstep::Simulation::INetworkMessenger* messenger,
                                                        int32_t playerCount, int32_t playerIndex, uint32_t randomSeed,
                                                        std::function<void()> battleCompletedAction,
                                                        std::function<void(int32_t, int32_t)> showPlayerEmoteAction,
                                                        bool trackTiming, BattleScope scope) {
    // A battle of units alone skips the services that only the whole battle has; those it
    // keeps are created in their places in the one order below.
    const bool wholeBattle = scope == BattleScope::Battle;
    // A debug graph that was set beforehand is kept; otherwise the null one fills the place, so
    // that the pointer is set from here on.
    if (!battleServices.debugGraph) battleServices.debugGraph = std::make_unique<NullDebugGraph>();
    OnShowPlayerEmote.Subscribe(std::move(showPlayerEmoteAction));
    OnBattleCompleted.Subscribe(std::move(battleCompletedAction));

    // The loop has to exist first: the spatial partition is initialized with it, and the hash
    // contributions further down go to it.
    lockstepSimulation = &Spawn<Lockstep::Simulation::LockstepSimulation>();
    networkMessenger = messenger;
    // Before any service can keep the loop or the messenger.
    if (trackTiming) GameTrackingTimer::Install(*this);
    // Turns the lead time of a player's command from a duration into a number of frames. Match
    // rules are consulted for a whole battle only, since a battle of units has to work without a
    // ruleset.
    if (wholeBattle)
        gameActionFrameOffset =
            Lockstep::Math::Div32(Match().ClientCommandFutureTarget, GameConstants::GameFrameTurnLength);

    // Exactly 2 selects the two-device manager. Any other count, 1 included, takes the other
    // branch, which passes the count on unchanged.
    if (playerCount == kTwoPlayers) {
        auto& manager = Spawn<GameSimulationManager>();
        simulationManager = &manager;
        manager.InitializeSimulationManager(TwoPlayerParameters(), *this, kTwoPlayers, playerIndex);
    } else {
        auto& manager = Spawn<SideBySideSimulationManager>();
        simulationManager = &manager;
        manager.InitializeSimulationManager(SingleDeviceParameters(), *this, playerCount, playerIndex);
    }

    auto& partition = Spawn<Lockstep::SpatialSystem::SpatialPartition>();
    partition.InitializePartition(GameConstants::gridParameters(), *lockstepSimulation);
    spatialPartition = &partition;

    // The defaults of the parameters are the battle's avoidance tuning.
    services.avoidanceAgentParameters = std::make_unique<Lockstep::Avoidance::AvoidanceAgentParameters>();

    if (wholeBattle) {
        battleServices.manaManager = std::make_unique<ManaManager>();
        battleServices.manaManager->Initialize(*this);
    }
    services.unitBounds = std::make_unique<UnitBounds>();
    services.unitBounds->Initialize(*this);
    // Seeded ahead of the deck dealer and the factories, so that whatever they draw while being
    // set up comes from the battle's seed. Seeding later would let that part of the set-up differ
    // from the seed's sequence.
    services.randomSystem = std::make_unique<Lockstep::Math::RandomSystem>();
    services.randomSystem->init_genrand(randomSeed);
    if (wholeBattle) {
        battleServices.deckDealer = std::make_unique<DeckDealer>();
        battleServices.deckDealer->Initialize(*this);
        battleServices.gameActionExecutor = std::make_unique<GameActionExecutor>();
        battleServices.gameActionExecutor->Initialize(*this);
    }
    services.unitTracker = std::make_unique<UnitTracker>();
    services.unitTracker->Initialize(*this);
    if (wholeBattle) {
        services.unitFactory = std::make_unique<UnitFactory>();
        services.unitFactory->Initialize(*this);
    }
    services.projectileFactory = std::make_unique<ProjectileFactory>();
    services.projectileFactory->Initialize(*this);
    if (wholeBattle) {
        battleServices.cardFactory = std::make_unique<CardFactory>();
        battleServices.cardFactory->Initialize(*this, std::make_unique<Z83CardImplementation>());
        battleServices.runeFactory = std::make_unique<RuneFactory>();
        battleServices.runeFactory->Initialize(*this, std::make_unique<Z83RuneImplementation>());
    }
    services.targetSearchLimiter = std::make_unique<TargetSearchLimiter>();
    services.targetSearchLimiter->Initialize(*this);
    if (wholeBattle) {
        battleServices.gameTimeFrameHandler = std::make_unique<GameTimeFrameHandler>();
        battleServices.gameTimeFrameHandler->Initialize(*this);

        // These two are folded in once, at this point, so the deck dealer has to be initialized
        // before them. The frame hash addition below is registered instead, and contributes frame
        // by frame.
        lockstepSimulation->ApplyHashContribution(*this);
        lockstepSimulation->ApplyHashContribution(*battleServices.deckDealer);
    }

    // Made in both scopes, so a battle of units also has the generator in its frame hash.
    battleServices.frameHashAddition = std::make_unique<FrameHashAddition>(*this);
    lockstepSimulation->AddHashContributor(*battleServices.frameHashAddition);

    // No battlefield gives a bonus in a battle: both players' slots stay empty.
    kingdomBonusFrameHandlers = {};

    // Comes after the card and rune factories are in place. The scope test also guards the
    // pointer, which is null in a battle of units.
    if (wholeBattle) services.unitFactory->LoadRequiredUnits();

    // The lines mirror each other, player 0's on the negative side: a minimum of 1000 gives -1000
    // and 1000. Previous, current and target zones start out equal, so no change of zone is under
    // way when the battle begins.
    const std::array<int64_t, 2> startLines{-GameConstants::minimumPlayableZone, GameConstants::minimumPlayableZone};
    playZones.prevPlayZones = startLines;
    playZones.currentPlayZones = startLines;
    playZones.targetPlayZones = startLines;
    playZones.playZoneChangeDelays = {0, 0};
    playZones.playZoneExtensions = {0, 0};
}

// Spawns player 0's castle, back tower and fore tower, then player 1's in the same sequence, then
// the blockers in table order. The battlefield keeps plain pointers to the units, indexed by
// player. Reordering the spawns changes the order in which units enter the battle, which has to be
// the same on both devices.
void GameSimulationContext::CreateCastlesAndTowers() {
    if (!services.unitFactory) throw InvalidOperationException("The battle context has no unit factory.");
    UnitFactory& factory = *services.unitFactory;
    const int32_t castle = Match().CastleUnit;
    const int32_t tower = Match().TowerUnit;

    battlefield.castleUnits[0] = &factory.SpawnUnitOnFieldUnrestricted(0, castle, GameConstants::redCastlePosition);
    battlefield.backTowerUnits[0] =
        &factory.SpawnUnitOnFieldUnrestricted(0, tower, GameConstants::redBackTowerPosition);
    battlefield.foreTowerUnits[0] =
        &factory.SpawnUnitOnFieldUnrestricted(0, tower, GameConstants::redFrontTowerPosition);
    // Taken from a constant, not counted from the spawns, so placing more or fewer towers here
    // means changing the constant too.
    score.towerCounts[0] = GameConstants::towerCount;
    battlefield.castleUnits[1] = &factory.SpawnUnitOnFieldUnrestricted(1, castle, GameConstants::blueCastlePosition);
    battlefield.backTowerUnits[1] =
        &factory.SpawnUnitOnFieldUnrestricted(1, tower, GameConstants::blueBackTowerPosition);
    battlefield.foreTowerUnits[1] =
        &factory.SpawnUnitOnFieldUnrestricted(1, tower, GameConstants::blueFrontTowerPosition);
    score.towerCounts[1] = GameConstants::towerCount;

    // Has to follow the spawns, since it edits the attack stats that the spawned tower carries.
    MirrorAttackOrigins(*battlefield.foreTowerUnits[0]);
    MirrorAttackOrigins(*battlefield.foreTowerUnits[1]);

    for (const NavigationBlockerDetail& detail : GameConstants::navigationBlockerDetails) {
        auto& blocker = Spawn<NavigationBlocker>();
        blocker.Initialize(*this, detail.position, detail.radius);
        battlefield.navigationBlockers.push_back(&blocker);
    }
}

// Spawns the objects of the battlefield that the two profiles lead to. The checks come first
// because both profiles and the ruleset are dereferenced right after them. A battlefield without a
// list is an error, while an empty list simply spawns nothing.
void GameSimulationContext::CreateDestructibles() {
    if (!services.unitFactory) throw InvalidOperationException("The battle context has no unit factory.");
    if (!ruleset) throw InvalidOperationException("The battle has no ruleset.");
    if (!playerProfiles[0] || !playerProfiles[1]) throw InvalidOperationException("The battle lacks a player profile.");

    const auto kingdom = SharedDataDefinitions::KingdomLogic::GetKingdomForProfilePair(*playerProfiles[0], *playerProfiles[1]);
    const SharedDataDefinitions::KingdomRule* rule = ruleset->GetKingdomRule(kingdom);
    if (rule == nullptr || !rule->Destructibles)
        throw InvalidOperationException("Battlefield " + std::to_string(static_cast<int32_t>(kingdom)) +
                                        " has no destructible list.");

    // A copy: spawning must not depend on the rule list staying where it is.
    const std::vector<SharedDataDefinitions::DestructibleRule> destructibles = *rule->Destructibles;
    for (const auto& destructible : destructibles) {
        Unit& unit = services.unitFactory->SpawnDestructible(destructible);
        // A capture point ends up in two lists, this one and the list of destructible objects
        // below. Only this one is sorted afterwards; the other keeps the order of the rules.
        if (unit.isCapturePoint) battlefield.capturePoints.push_back(&unit);
        // A unit without a visualizer, as in a battle with no presentation, skips this step and is
        // otherwise set up alike.
        if (unit.unitVisualizer != nullptr) unit.unitVisualizer->EstablishExistingVisualizerConnection(destructible.objectId);
        battlefield.destructibleObjects.push_back(&unit);
    }

    // Orders the points by Y, and ties keep the order of the rules: A at 4000, B at -2000 and C at
    // -2000 become B, C, A. An unstable sort could place B and C differently from one library to
    // another, and the battles would no longer match.
    std::stable_sort(battlefield.capturePoints.begin(), battlefield.capturePoints.end(),
                     [](const Unit* a, const Unit* b) { return a->Position.Y < b->Position.Y; });
}

}  // namespace Quarrystone::Drovn::Game
