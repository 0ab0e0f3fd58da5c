#pragma once
// One battle's simulation state and the owner of all its services. Every simulated object
// receives the context and reaches the random generator, the mana, the factories, the
// ruleset and the other objects through it. It keeps the destruction points, the tower
// counts and the players' play zones, starts and ends the battle, and answers the
// questions that cards, units and the battle interface ask about the battle.
//
// It is the battlefield context of its units (battlefield_context.h): the arena that owns
// every battle object, the units' services and the battlefield's objects live there. The
// context adds its own records: its services (`battleServices`, each owned), the score and
// towers (`score`) and the play zones (`playZones`). What the coordinator hands in (log,
// messenger, command queue, visualizer factories) belongs to the coordinator and must outlive
// the context.
//
// Destruction runs the arena backwards (last spawned first), then the services. A
// destructor of a battle object must not reach other battle objects.

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "battle/simulation/battle_setup.h"
#include "battle/simulation/debug_graph.h"
#include "battle/base/game_constants.h"
#include "battle/base/completion_info.h"
#include "battle/units/battlefield_context.h"
#include "lockstep/avoidance/avoidance_agent_parameters.h"
#include "lockstep/event.h"
#include "lockstep/math/random_system.h"
#include "lockstep/math/vector2_fixed.h"
#include "lockstep/simulation/hash_contributor.h"
#include "lockstep/simulation/simulation_context.h"
#include "rules/player_profile.h"
#include "rules/shared_enums.h"

namespace Quarrystone::Drovn::SharedDataDefinitions {
struct BattleRuleset;
struct MatchRuleset;
}  // namespace Quarrystone::Drovn::SharedDataDefinitions

namespace Quarrystone::Drovn::Game {

class CardFactory;
class DeckDealer;
class GameActionExecutor;
class GameTimeFrameHandler;
class IProjectileVisualizerFactory;
class ISpellVisualizerFactory;
class IUnitVisualizerFactory;
class KingdomBonusFrameHandler;
class ManaManager;
class NavigationBlocker;
class ProjectileFactory;
class RuneFactory;
class TargetSearchLimiter;
class Unit;
class UnitBounds;
class UnitFactory;
class UnitTracker;

class GameSimulationContext final : public BattlefieldContext, public Lockstep::Simulation::IHashContributor {
public:
    // Folds the position of the battle's random generator into every frame hash, so that
    // one extra draw on one device shows in that device's next turn hash.
    class FrameHashAddition final : public Lockstep::Simulation::IHashContributor {
    public:
        explicit FrameHashAddition(GameSimulationContext& context) : context(&context) {}

        // The generator's peek_state(), widened to 64 bits. Throws InvalidOperationException
        // while the context has no generator.
        uint64_t ContributeToHash(uint64_t hashValue) override;

        GameSimulationContext* context;
    };

    // Profile slots empty, destruction points {0, 0}, nobody surrendered.
    GameSimulationContext();
    ~GameSimulationContext() override;

    // ---- Set-up (battle_setup.cpp) -------------------------------------------------------
    // SetUpBattle (battle_setup.h) runs these steps in their one order: the log, visualizer
    // factories, ruleset, boosted card and both player profiles; InitializeSimulationContext;
    // the match's hash contribution; CreateCastlesAndTowers, then CreateDestructibles. The
    // caller sets commandQueue where it has one and calls StartGame when the battle starts.
    // The order in which the services are created is the order in which they register with
    // the loop, and so part of every frame hash.

    // Creates and initialises the battle's services in their fixed order: the loop, the
    // manager (two-player for playerCount 2, single-device otherwise, which accepts only 1),
    // the spatial partition, the avoidance parameters, mana, unit bounds, the generator seeded
    // with randomSeed, the deck dealer (which deals, drawing from the generator), the game
    // action executor, unit tracker, unit, projectile, card and rune factories, the target
    // search limiter and the battle clock; then folds the context and the dealt decks into the
    // frame hash, registers the generator's position as a per-frame hash contribution, has the
    // unit visuals loaded and puts the play zones on their start lines. The callbacks, when
    // given, are subscribed to OnBattleCompleted and OnShowPlayerEmote. With trackTiming the
    // tracking timer goes in front of the loop and the messenger first. Fails with the error of
    // the service that cannot be set up (no match rules, a deck that is not 4 troops and 8
    // spells, or 3 to 8 for the tutorial's decks, a card without a rule, ...). BattleScope::Units
    // creates only the units' share of these, in the same order (battle_setup.h).
    void InitializeSimulationContext(Lockstep::Simulation::INetworkMessenger* networkMessenger, int32_t playerCount,
                                     int32_t playerIndex, uint32_t randomSeed,
                                     std::function<void()> battleCompletedAction,
                                     std::function<void(int32_t, int32_t)> showPlayerEmoteAction,
                                     bool trackTiming = false, BattleScope scope = BattleScope::Battle);
    // Spawns both castles and towers at their fixed positions (red first, castle, back tower,
    // fore tower), mirrors the fore towers' attack origins across the centre line and places
    // the eight fixed navigation blockers. InvalidOperationException when a fore tower's attack
    // is not a multiple attack.
    void CreateCastlesAndTowers();
    // Spawns the battlefield's destructible objects and capture points from the kingdom rule of
    // the battlefield the two profiles choose, binds each to its object in the scene and keeps
    // the capture points sorted by Y (points on one Y in spawn order). InvalidOperationException
    // when the battlefield's rule has no destructible list.
    void CreateDestructibles();

    // ---- Battle events ------------------------------------------------------------------

    // The tower of playerIndex fell: the opponent gains a destruction point (at most 3),
    // playerIndex loses a tower and receives MatchRuleset.TowerDestroyedManaBoost[towers
    // left] whole mana. ArgumentOutOfRangeException unless playerIndex is 0 or 1;
    // IndexOutOfRangeException when the boost list has no entry for the towers left.
    void TowerDestroyed(int32_t playerIndex) override;
    // The castle of playerIndex fell: the opponent's destruction points become 3.
    void CastleDestroyed(int32_t playerIndex) override;
    // The battle clock gives a unit that joins the battle the speed of the current phase.
    void UnitSpawned(Unit& unit) override;
    // The radioman's bombing run, artillery barrage and strafing run (spells/air_support.cpp).
    // InvalidOperationException when the ruleset lacks one of their cards.
    IAirSupport& PrepareAirSupport(int32_t playerIndex, int32_t level, const RadiomanStat& radiomanStat) override;
    // Passed on to the mana manager; InvalidOperationException while the battle has none.
    void ManaTowerAdded(int32_t playerIndex) override;
    void ManaTowerRemoved(int32_t playerIndex) override;
    void AddMana(int32_t playerIndex, int32_t manaAmount) override;
    void AddManaBoost(int32_t playerIndex, Lockstep::Math::Vector2Fixed worldPosition) override;
    // gameRunning = true, then the manager's PlayersAreReady.
    void StartGame();
    // Names the winner (by destruction points for GameComplete, a draw for any other
    // reason), stores reason and winner, stops the battle, pauses the manager and raises
    // OnBattleCompleted.
    void EndGameSimulation(SharedDataDefinitions::BattleCompletedReason reason);
    // Raises OnShowPlayerEmote.
    void ShowPlayerEmote(int32_t playerIndex, int32_t emoteIndex);

    // ---- Queries ------------------------------------------------------------------------

    // cardId is the card of the day and the player's display level reaches
    // MatchRuleset.CardOfTheDayMinPlayerDisplayLevel. For the card of the day it needs the
    // player's profile: ArgumentOutOfRangeException for a player other than 0 and 1,
    // InvalidOperationException while the profile is missing.
    bool IsCardBoosted(int32_t playerIndex, int32_t cardId) const;
    // baseCardLevel, raised by MatchRuleset.CardOfTheDayLevelBoost when the card is boosted.
    int32_t GetCardBoostedLevel(int32_t playerIndex, int32_t cardId, int32_t baseCardLevel) const;

    CompletionInfo GetCompletionInfo() const;
    // SimulationFrame x 50 ms; zero without a loop.
    std::chrono::milliseconds GameTimeSpan() const;
    // Takes over the outcome and the tower counts of the battle that realContext runs.
    void CopyStateFromRealContext(const GameSimulationContext& realContext);
    // No kingdom bonus is active in a battle: nothing to create, both slots stay empty.
    void CreateKingdomBonusHandler(int32_t playerIndex);

    // ---- Play zones, spawn limits and capture points ------------------------------------
    // (game_simulation_context_play_zones.cpp) A player's zone is the line up to which it may
    // deploy: it starts at -45000 for player 0 and +45000 for player 1 and follows the
    // capture points the player holds. Operations indexed by a player other than 0 and 1
    // throw IndexOutOfRangeException unless said otherwise; a listed capture point without
    // its CapturePointEffect is an InvalidOperationException.

    // Count a watch tower's extension in or out; the caller then calls UpdateTargetPlayZone.
    void PlayZoneExtensionAdded(int32_t playerIndex) override;
    void PlayZoneExtensionRemoved(int32_t playerIndex) override;
    void SetPlayZoneBonusExtension(int64_t extension) override { playZones.playZoneBonusExtension = extension; }
    // Heads the player's zone for the held capture point farthest from its castle (the
    // start line when it holds none).
    void UpdateTargetPlayZone(int32_t playerIndex) override;
    // Once per frame: after the rules' delay each zone moves one step toward its target,
    // player 0 first.
    void UpdateCurrentPlayZones();
    // The farthest Y toward the enemy at which the player may deploy: the start line while
    // the zone rests there, otherwise 7000 (extended: 55000) beyond the zone, within
    // -65000..65000. With extendedZone the offset applies on the start line too.
    int64_t GetFieldSpawnMaxY(int32_t playerIndex, bool extendedZone = false) const override;
    // The same for the previous frame's zone, to draw it between frames.
    int64_t GetPreviousSpawnMaxY(int32_t playerIndex) const;
    bool PlayZoneChanging(int32_t playerIndex) const;
    // The zone is not on its target, which lies toward the enemy (toward the own castle);
    // false for a player other than 0 and 1.
    bool PlayZoneIncreasing(int32_t playerIndex) const;
    bool PlayZoneDecreasing(int32_t playerIndex) const;
    // Some capture point held by the player reaches within radius of position.
    bool IsCapturePointInRange(int32_t playerIndex, Lockstep::Math::Vector2Fixed position, int64_t radius) const;
    // The held capture point farthest toward the enemy, or null.
    Unit* GetFarthestCapturePoint(int32_t playerIndex) const;
    bool IsFarthestCapturePointInRange(int32_t playerIndex, Lockstep::Math::Vector2Fixed position,
                                       int64_t radius) const;
    // The player's fore or back tower reaches within radius of position.
    bool IsBunkerInRange(int32_t playerIndex, Lockstep::Math::Vector2Fixed position, int64_t radius) const;
    // The nearest capture point held by the other player, or null.
    Unit* GetNearestEnemyCapturePoint(const Unit& unit) const override;
    // The nearest neutral or own capture point with room for unit, or null.
    Unit* GetNearestFriendlyCapturePoint(const Unit& unit, bool canReplace) const;

    // The battle's mana manager; InvalidOperationException while there is none.
    ManaManager& Mana() const;

    // The context itself adds nothing to the frame hash.
    uint64_t ContributeToHash(uint64_t hashValue) override { return hashValue; }

    // ---- Services of the battle, in set-up order ----------------------------------------
    // (log, lockstepSimulation, commandQueue, simulationManager, networkMessenger and
    // spatialPartition come from the lockstep base; the units' services, the ruleset, the
    // profiles and the battlefield's objects from the battlefield context.)

    struct BattleServices {
        std::unique_ptr<ManaManager> manaManager;
        std::unique_ptr<DeckDealer> deckDealer;
        std::unique_ptr<GameActionExecutor> gameActionExecutor;
        std::unique_ptr<CardFactory> cardFactory;
        std::unique_ptr<RuneFactory> runeFactory;
        std::unique_ptr<GameTimeFrameHandler> gameTimeFrameHandler;
        std::unique_ptr<IDebugGraph> debugGraph;
        std::unique_ptr<FrameHashAddition> frameHashAddition;
    };
    BattleServices battleServices;

    // Index = player: the battlefield's bonus of each player (kingdom_bonuses.h). The set-up
    // leaves both empty.
    std::array<std::unique_ptr<KingdomBonusFrameHandler>, 2> kingdomBonusFrameHandlers;

    // Card id of the card of the day.
    int32_t boostedCard = 0;
    // The decks the dealer accepts (battle_setup.h); set before InitializeSimulationContext.
    BattleDecks decks = BattleDecks::Battle;
    // Frames between sending a game action and its execution.
    int64_t gameActionFrameOffset = 0;

    // ---- Score and towers ---------------------------------------------------------------

    // Where the battle stands: running or over and why, the winner, the destruction points,
    // the towers still standing and who gave up.
    struct Score {
        bool gameRunning = false;
        bool gameComplete = false;
        SharedDataDefinitions::BattleCompletedReason gameCompletedReason =
            SharedDataDefinitions::BattleCompletedReason::GameComplete;
        SharedDataDefinitions::WinningPlayer winner = SharedDataDefinitions::WinningPlayer::Draw;
        // Index = player, 0..3; 3 ends the battle.
        std::array<int32_t, 2> playerDestructionPoints{0, 0};
        // Towers still standing; index = player.
        std::array<int32_t, 2> towerCounts{0, 0};
        // 2 while nobody has surrendered.
        int32_t surrenderedPlayerId = 2;
        bool HasSomeoneSurrendered = false;
    };
    Score score;

    // ---- Play zones ---------------------------------------------------------------------

    // Index = player throughout.
    struct PlayZones {
        // Zone lines (Y): the previous frame's, the current and the target; all on the start
        // lines until capture points move them.
        std::array<int64_t, 2> prevPlayZones{-GameConstants::minimumPlayableZone, GameConstants::minimumPlayableZone};
        std::array<int64_t, 2> currentPlayZones{-GameConstants::minimumPlayableZone,
                                                GameConstants::minimumPlayableZone};
        std::array<int64_t, 2> targetPlayZones{-GameConstants::minimumPlayableZone, GameConstants::minimumPlayableZone};
        // Milliseconds waited before a zone starts to move.
        std::array<int64_t, 2> playZoneChangeDelays{0, 0};
        // Active zone extensions (watch towers).
        std::array<int64_t, 2> playZoneExtensions{0, 0};
        // How far a target zone moves toward the enemy while the player has an extension.
        int64_t playZoneBonusExtension = 0;
        // Ask the battle interface to redraw a player's play zone; it clears them.
        std::array<bool, 2> capturePointChanged{false, false};
    };
    PlayZones playZones;

    // Index = player: the structure a capture point card last built at the player's castle,
    // when no capture point of the player's was in reach; null until then.
    std::array<Unit*, 2> baseEnhancementUnits{nullptr, nullptr};

    // ---- Events -------------------------------------------------------------------------

    // Raised when the battle ends.
    Lockstep::Event<> OnBattleCompleted;
    // (player index, emote index).
    Lockstep::Event<int32_t, int32_t> OnShowPlayerEmote;
};

}  // namespace Quarrystone::Drovn::Game
