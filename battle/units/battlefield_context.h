#pragma once
// What units see of their battle: the lockstep loop and spatial partition (from the base), the
// arena that owns every battle object, the services that units, projectiles and effects use
// (`services`), the ruleset and profiles, and the battlefield's fixed objects (`battlefield`).
// The battle context (GameSimulationContext) is the one implementation; it adds the score, the
// play zones, mana, cards and the battle's start and end, and answers the few questions that
// units ask of them through the hooks below.
//
// Ownership. The arena owns every object the battle creates that is not one of the services,
// and keeps it until the context ends: an object that leaves the simulation stays
// allocated, so the many references that the battle keeps to dead units (targets, attackers,
// aura lists) stay valid. Pointers between battle objects never own. The visualizer factories
// belong to whoever set up the battle and must outlive it.
//
// Players: index 0 is red, castle at Y = -70000; index 1 is blue, castle at Y = +70000.

#include <array>
#include <cstddef>
#include <cstdint>
#include <new>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "battle/units/battle_memory.h"
#include "lockstep/avoidance/avoidance_agent_parameters.h"
#include "lockstep/math/random_system.h"
#include "lockstep/math/vector2_fixed.h"
#include "lockstep/simulation/simulation_context.h"
#include "rules/player_profile.h"

namespace Quarrystone::Drovn::SharedDataDefinitions {
struct BattleRuleset;
struct MatchRuleset;
}  // namespace Quarrystone::Drovn::SharedDataDefinitions

namespace Quarrystone::Drovn::Game {

class IAirSupport;
class ICapturePointVisualsSwitch;
class IProjectileVisualizerFactory;
class RadiomanStat;
class ISpellVisualizerFactory;
class IUnitVisualizerFactory;
class NavigationBlocker;
class ProjectileFactory;
class TargetSearchLimiter;
class Unit;
class UnitBounds;
class UnitFactory;
class UnitTracker;

class BattlefieldContext : public Lockstep::Simulation::SimulationContext {
    // Declared first, so that it outlives all that is held in it: the services' records and
    // the battle objects.
    BattleMemory memory_;

public:
    BattlefieldContext();
    BattlefieldContext(const BattlefieldContext&) = delete;
    BattlefieldContext& operator=(const BattlefieldContext&) = delete;
    // Destroys the battle objects (last spawned first), then the services.
    ~BattlefieldContext() override;

    // ---- Ownership ----------------------------------------------------------------------

    // Creates a T owned by the context until the context ends and returns it. Use it for
    // every object of the battle that is not a service of its own field: the lockstep loop,
    // its manager and partition, units, spells, projectiles, blockers, wrappers.
    // The objects' memory comes from the battle's memory and is given back only when the
    // context ends (under the address sanitizer every object has a heap allocation of its own,
    // so that overruns are caught).
    template <class T, class... A>
    T& Spawn(A&&... args) {
        ArenaEntry& entry = NextArenaEntry();
#if DROVN_BATTLE_MEMORY_FROM_BLOCKS
        T* object = ::new (memory_.TakeForGood(sizeof(T), alignof(T))) T(std::forward<A>(args)...);
        entry = {object, &DestroyAs<T>};
#else
        T* object = new T(std::forward<A>(args)...);
        entry = {object, &DeleteAs<T>};
#endif
        ++arenaChunk_->count;
        ++spawnedObjects_;
        return *object;
    }
    // Objects spawned so far.
    std::size_t SpawnedObjectCount() const noexcept { return spawnedObjects_; }
    // The memory of what the battle objects own (see battle_memory.h).
    BattleMemory* memory() noexcept { return &memory_; }
    // A shared object in the battle's memory, for records that only battle objects hold.
    template <class T, class... A>
    std::shared_ptr<T> MakeShared(A&&... args) {
        return MakeBattleShared<T>(&memory_, std::forward<A>(args)...);
    }

    // ---- What units ask of the battle ---------------------------------------------------

    // The tower of playerIndex fell: the score, the tower count and the mana boost follow.
    virtual void TowerDestroyed(int32_t playerIndex) = 0;
    // The castle of playerIndex fell.
    virtual void CastleDestroyed(int32_t playerIndex) = 0;
    // A capture point changed hands: the player's target play zone follows.
    virtual void UpdateTargetPlayZone(int32_t playerIndex) = 0;
    // A watch tower of playerIndex starts (stops) pushing the player's play zone forward; the
    // caller then calls UpdateTargetPlayZone. Extensions count: the zone stays pushed while
    // the player has at least one.
    virtual void PlayZoneExtensionAdded(int32_t playerIndex) = 0;
    virtual void PlayZoneExtensionRemoved(int32_t playerIndex) = 0;
    // How far an extended zone lies beyond its line: one value for the whole battle, set
    // anew by every watch tower built.
    virtual void SetPlayZoneBonusExtension(int64_t extension) = 0;
    // The farthest Y toward the enemy at which the player may deploy.
    virtual int64_t GetFieldSpawnMaxY(int32_t playerIndex, bool extendedZone = false) const = 0;
    // The nearest capture point held by the other player, or null.
    virtual Unit* GetNearestEnemyCapturePoint(const Unit& unit) const = 0;
    // A unit joined the battle: it takes on the speed of the battle's current phase.
    virtual void UnitSpawned(Unit& unit) = 0;
    // The air-support spells of a radioman of playerIndex at level, their records read from the
    // ruleset's cards with the radioman's numbers; owned by the battle. A battle without spells
    // cannot: NotSupportedException.
    virtual IAirSupport& PrepareAirSupport(int32_t playerIndex, int32_t level, const RadiomanStat& radiomanStat);
    // The battle's mana: a mana tower of playerIndex starts or stops counting for it; the
    // player gains manaAmount whole mana; a mana gain to show at a battlefield position.
    // Players other than 0 and 1 have no mana.
    virtual void ManaTowerAdded(int32_t playerIndex) = 0;
    virtual void ManaTowerRemoved(int32_t playerIndex) = 0;
    virtual void AddMana(int32_t playerIndex, int32_t manaAmount) = 0;
    virtual void AddManaBoost(int32_t playerIndex, Lockstep::Math::Vector2Fixed worldPosition) = 0;

    // ---- Queries ------------------------------------------------------------------------

    // The ruleset's match tuning. InvalidOperationException when the battle has no ruleset
    // or the ruleset no match tuning.
    const SharedDataDefinitions::MatchRuleset& Match() const;
    // A copy of the blockers tracked so far, in the order they were tracked.
    std::vector<NavigationBlocker*> NavigationBlockers() const { return battlefield.navigationBlockers; }
    void TrackNavigationBlocker(NavigationBlocker& navigationBlocker) {
        battlefield.navigationBlockers.push_back(&navigationBlocker);
    }

    // ---- Services of the units, in set-up order -----------------------------------------

    struct UnitServices {
        std::unique_ptr<Lockstep::Avoidance::AvoidanceAgentParameters> avoidanceAgentParameters;
        std::unique_ptr<UnitBounds> unitBounds;
        // The battle's only random generator.
        std::unique_ptr<Lockstep::Math::RandomSystem> randomSystem;
        std::unique_ptr<UnitTracker> unitTracker;
        std::unique_ptr<UnitFactory> unitFactory;
        std::unique_ptr<ProjectileFactory> projectileFactory;
        std::unique_ptr<TargetSearchLimiter> targetSearchLimiter;
        // Owned by whoever set up the battle; null where the battle is not drawn.
        IUnitVisualizerFactory* unitVisualizerFactory = nullptr;
        IProjectileVisualizerFactory* projectileVisualizerFactory = nullptr;
        ISpellVisualizerFactory* spellVisualizerFactory = nullptr;
        // The capture points' visuals, for the tutorial's scripted opponent; null where no scene
        // draws them.
        ICapturePointVisualsSwitch* capturePointVisuals = nullptr;
    };
    UnitServices services;

    // ---- What the battle is played with -------------------------------------------------

    // Shared with whoever supplied it; the battle keeps it alive while it runs.
    std::shared_ptr<SharedDataDefinitions::BattleRuleset> ruleset;
    // Index = player; empty until the coordinator sets them.
    std::array<std::optional<SharedDataDefinitions::PlayerProfile>, 2> playerProfiles;

    // ---- The battlefield's objects ------------------------------------------------------

    struct Battlefield {
        // Index = player; null until the castles and towers are spawned.
        std::array<Unit*, 2> castleUnits{nullptr, nullptr};
        std::array<Unit*, 2> foreTowerUnits{nullptr, nullptr};
        std::array<Unit*, 2> backTowerUnits{nullptr, nullptr};
        // The battlefield's destructible units in spawn order.
        std::vector<Unit*> destructibleObjects;
        // The capture points among them, by ascending Y.
        std::vector<Unit*> capturePoints;
        // The fixed blockers and those tracked since, in the order they were tracked.
        std::vector<NavigationBlocker*> navigationBlockers;
    };
    Battlefield battlefield;

    // ---- Spare lists --------------------------------------------------------------------

    // Lent through BorrowedList to calls that need a list of their own for the length of the
    // call (see battle_memory.h), so that a frame's lists reuse what earlier frames grew.
    std::vector<Unit*> spareUnits;

protected:
    // Destroys the battle objects, last spawned first: a wrapper goes before what it wraps,
    // a unit before the loop. The context calls it before its own services go.
    void DestroyBattleObjects() noexcept;

private:
    struct ArenaEntry {
        void* object;
        void (*destroy)(void*);
    };
    // The entries live in chunks of the battle's memory, newest chunk first, so that
    // spawning takes nothing from the heap but the memory's blocks.
    struct ArenaChunk {
        static constexpr std::size_t kEntries = 254;
        ArenaChunk* older;
        std::size_t count;
        ArenaEntry entries[kEntries];
    };
    // The place of the next entry; counted once its object is made.
    ArenaEntry& NextArenaEntry();

    template <class T>
    static void DeleteAs(void* object) {
        std::default_delete<T>()(static_cast<T*>(object));
    }
    template <class T>
    static void DestroyAs(void* object) {
        static_cast<T*>(object)->~T();
    }

    ArenaChunk* arenaChunk_ = nullptr;
    std::size_t spawnedObjects_ = 0;
};

}  // namespace Quarrystone::Drovn::Game
