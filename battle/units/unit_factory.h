#pragma once
// Creates the battle's units from their rules: castles, towers, destructibles and the
// troops that cards, runes, spells and spawning units deploy. It is the only way a unit comes
// into being. One per battle, created and owned by the battle context.
//
// Stats. Per player the factory keeps the generated records (UnitStats) of every unit id the
// player can field: the castle, the towers and the destructible object from Initialize, the
// deck's units as the card implementation adds them. A record is shared by every unit made
// from it and never changes; adding stats for an id again replaces the record for later
// units only. Records of spawned units (what a unit, spell or rune spawns) are generated on
// request and not kept in the lists.
//
// Creation. CreateUnit numbers the unit (1 for the first of the battle, counted across both
// players), has the component registry (unitBuilder) build its modifiers, components and
// intrinsic effects in the fixed kind order, initialises it (it joins the simulation at the
// next frame) and raises OnUnitSpawned.
//
// Placement (spawn_placement.cpp). A requested position is limited to the area the player may
// use (its territory, its extended zone, or the field), moved off the side towers and, for a
// unit with a size played by id, away from buildings and obstacles; a field spawn is nudged
// 1 milli-unit along +X per unit already standing on exactly that point. Castle spawns walk
// the castle's spawn patterns in order instead, without restriction, nudge or entering-play
// delay.
//
// Errors: a unit id the player has no stats for is an InvalidOperationException "Player {0}
// does not have stats for unit Id: {1}"; a unit id without a rule, a rule whose components the
// registry cannot build and a rule whose spawned units spawn it again are rule errors that end
// the battle in its bad state.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "battle/units/registry/unit_builder.h"
#include "lockstep/event.h"
#include "lockstep/math/vector2_fixed.h"

namespace Quarrystone::Drovn::SharedDataDefinitions {
struct DestructibleRule;
struct UnitRule;
}  // namespace Quarrystone::Drovn::SharedDataDefinitions

namespace Quarrystone::Drovn::Game {

class BattlefieldContext;
class Unit;
struct UnitStats;

class UnitFactory {
public:
    using Vector2Fixed = Lockstep::Math::Vector2Fixed;
    using UnitStatsPtr = std::shared_ptr<UnitStats>;

    UnitFactory();
    UnitFactory(const UnitFactory&) = delete;
    UnitFactory& operator=(const UnitFactory&) = delete;
    ~UnitFactory();

    // ---- Stats --------------------------------------------------------------------------

    // Keeps the context, marks the castle, tower and destructible ids required, starts new
    // stat lists and spawn-pattern counters for both players and adds, for player 0 and then
    // player 1, the destructible object (level 0), the castle and the tower (at the player's
    // profile level), all worth 0 milli-mana. Needs the match rules and both profiles
    // (InvalidOperationException otherwise). Unit numbers go on where they were.
    void Initialize(BattlefieldContext& gameSimulationContext);
    void MarkUnitRequired(int32_t unitId);
    // Asks the unit visualizer factory, if any, to load every required id, in the order the
    // ids were first marked.
    void LoadRequiredUnits();
    // Generates the record of unitId for the player at level, replaces any earlier record of
    // the id in the player's list, and generates the record of what it spawns.
    void AddUnitStat(int32_t unitId, int32_t playerIndex, int32_t level, int32_t milliManaPerUnit);
    // Fills unitStats from the rule of its id, through the registry's stat builders.
    void GenerateUnitStats(UnitStats& unitStats, int32_t milliManaValue);
    // A record generated like AddUnitStat's, not kept in the player's list.
    UnitStatsPtr GetUnitStatForSpawn(int32_t unitId, int32_t playerIndex, int32_t unitLevel, int32_t milliManaPerUnit);
    // The player's first record of the id; InvalidOperationException "Player {0} does not
    // have stats for unit Id: {1}" when there is none.
    const UnitStatsPtr& GetUnitStats(int32_t unitIdentifier, int32_t playerIndex) const;
    const UnitStatsPtr& GetUnitStatForTutorial(int32_t unitId, int32_t playerIndex) const;
    int64_t GetUnitStatRadius(int32_t playerIndex, int32_t unitIdentifier) const;

    // ---- Creation -----------------------------------------------------------------------

    // 180000 (facing -Y) for player 1, 0 for anyone else.
    static int64_t DefaultRotation(int32_t playerIndex) noexcept;

    Unit& CreateUnit(const UnitStatsPtr& unitStats, int32_t playerIndex, Vector2Fixed position, int64_t rotation);
    Unit& CreateUnit(int32_t unitIdentifier, int32_t playerIndex, Vector2Fixed position);
    Unit& CreateUnit(const UnitStatsPtr& unitStats, int32_t playerIndex, Vector2Fixed position);

    // Field spawns: restricted, nudged, created with the entering-play delay.
    // By id: the player's territory, moved away from obstacles by the unit's radius.
    Unit& SpawnUnitOnField(int32_t playerIndex, int32_t unitIdentifier, Vector2Fixed spawnPosition);
    // By record: the player's extended zone.
    Unit& SpawnUnitOnField(int32_t playerIndex, const UnitStatsPtr& unitStats, Vector2Fixed spawnPosition);
    Unit& SpawnUnitOnField(int32_t playerIndex, const UnitStatsPtr& unitStats, Vector2Fixed spawnPosition,
                           int64_t spawnRotation);
    Unit& SpawnUnitOnFullField(int32_t playerIndex, int32_t unitIdentifier, Vector2Fixed spawnPosition);
    // The whole field, whoever's territory.
    Unit& SpawnUnitNoTerritory(int32_t playerIndex, const UnitStatsPtr& unitStats, Vector2Fixed spawnPosition,
                               int64_t spawnRotation);
    // Exactly at the position, not nudged; with the entering-play delay.
    Unit& SpawnUnitOnFieldUnrestricted(int32_t playerIndex, int32_t unitIdentifier, Vector2Fixed spawnPosition);
    Unit& SpawnUnitOnFieldUnrestricted(int32_t playerIndex, const UnitStatsPtr& unitStats, Vector2Fixed spawnPosition);
    // Air drops: a field spawn (the player's extended zone, nudged, with the entering-play
    // delay) that floats down for descentDuration ms before it plays (ParachuteDescendEffect).
    // Note that the end of the entering-play delay drops the unit's always-update effects:
    // a descent is only seen to its landing by units whose delay is 0 or longer than it.
    Unit& AirDropUnitOnField(int32_t playerIndex, int32_t unitIdentifier, Vector2Fixed spawnPosition,
                             int64_t descentDuration);
    Unit& AirDropUnitOnField(int32_t playerIndex, const UnitStatsPtr& unitStats, Vector2Fixed spawnPosition,
                             int64_t spawnRotation, int64_t descentDuration);
    // unitsToSpawn units at the next points of the castle's spawn pattern; no delay.
    void SpawnUnitsAtCastle(int32_t playerIndex, const UnitStatsPtr& unitStats, int32_t unitsToSpawn,
                            int32_t spawnPattern);
    // As SpawnUnitsAtCastle; a troop transport among them sets out for seekPoint.
    void SpawnUnitsAtCastleWithSeekPoint(int32_t playerIndex, const UnitStatsPtr& unitStats, int32_t unitsToSpawn,
                                         int32_t spawnPattern, Vector2Fixed seekPoint);

    // A destructible obstacle of the battlefield, or a capture point: the match rules'
    // destructible object, owned by player 1 at Y >= 0 and by player 0 below, with the rule's
    // radius, its navigation blocker and its health. A capture point's health comes from the
    // unit rule's "capturePointMaxHealth" at the higher of the two players' tiers.
    // InvalidOperationException for a capture point that blocks nothing or whose unit has no
    // destructible record.
    Unit& SpawnDestructible(const SharedDataDefinitions::DestructibleRule& rule);

    // ---- Placement (spawn_placement.cpp) ------------------------------------------------

    // X within the match rules' FieldSpawnMaximumX of the centre line, Y within the player's
    // current zone (and the field), then off the towers and away from obstacles.
    Vector2Fixed RestrictSpawnPosition(int32_t playerIndex, Vector2Fixed spawnPosition, int64_t spawnRadius) const;
    // As above with the player's extended zone and no obstacle step.
    Vector2Fixed RestrictSpawnPositionFullField(int32_t playerIndex, Vector2Fixed spawnPosition) const;
    // Y anywhere within -65000..65000; off the towers.
    Vector2Fixed RestrictSpawnPositionNoTerritory(int32_t playerIndex, Vector2Fixed spawnPosition) const;
    // A position in a side tower's band of Y goes to that tower's inner edge along X (the
    // first tower that matches only, whether standing or destroyed); then, for a spawnRadius
    // of 1 or more, steps of one radius toward the field centre while buildings, obstacles
    // and blockers on the ground cover the spot, ending at (0, 0) after |P| / spawnRadius
    // steps. The player index is not used. InvalidOperationException while the battle lacks
    // a side tower.
    Vector2Fixed MovePositionOutOfTowers(int32_t playerIndex, Vector2Fixed spawnPosition, int64_t spawnRadius) const;
    // The next point of the pattern around the player's castle (mirrored for player 1); the
    // pattern's counter moves on and wraps. IndexOutOfRangeException for a player other
    // than 0 and 1 or a pattern outside 0..11.
    Vector2Fixed GetNextUnitSpawnPosition(int32_t playerIndex, int32_t spawnPattern);
    // +1 X for every active unit of the simulation, in its order, that stands exactly on the
    // candidate as moved so far.
    Vector2Fixed NudgeSpawnPosition(Vector2Fixed candidate) const;

    // ---- State --------------------------------------------------------------------------

    // Numbers handed out so far; the next unit gets one more.
    int32_t nextUnitIndexNumber = 0;
    BattlefieldContext* gameSimulationContext = nullptr;
    // Index = player.
    std::array<std::vector<UnitStatsPtr>, 2> playerUnitStats;
    // Per player, the next offset index of each spawn pattern; empty until Initialize.
    std::vector<std::array<int32_t, 12>> currentSpawnCycleIndexes;
    // Unit ids whose presentation must be loaded before the battle, in the order first marked.
    std::vector<int32_t> requiredUnitVisualizers;
    // Raised for every unit the factory creates, once it is initialised.
    Lockstep::Event<Unit&> OnUnitSpawned;
    // Assembles the units; a battle may register extra rows in it before the first unit.
    UnitBuilder unitBuilder;

private:
    // Takes the last unit id off the generation chain when the generation it guards ends,
    // however it ends.
    class ChainLink {
    public:
        explicit ChainLink(std::vector<int32_t>& chain) noexcept : chain_(&chain) {}
        ChainLink(const ChainLink&) = delete;
        ChainLink& operator=(const ChainLink&) = delete;
        ~ChainLink() { chain_->pop_back(); }

    private:
        std::vector<int32_t>* chain_;
    };

    BattlefieldContext& Context() const;
    const SharedDataDefinitions::UnitRule& RuleOf(int32_t unitId) const;
    std::vector<UnitStatsPtr>& StatsList(int32_t playerIndex);
    const std::vector<UnitStatsPtr>& StatsList(int32_t playerIndex) const;
    // A new record of the id with its spawned unit's record, the chain guarded against cycles.
    // Puts unitId on the chain; InvalidOperationException when it is there already.
    ChainLink EnterChain(int32_t unitId);
    UnitStatsPtr GenerateRecord(int32_t unitId, int32_t playerIndex, int32_t level, int32_t milliManaPerUnit);
    // An empty record set whose records live in the battle's memory.
    UnitStatsPtr NewRecordSet(int32_t unitId, int32_t playerIndex, int32_t level) const;
    void GenerateSpawnedUnitStats(UnitStats& unitStats);
    Unit& Delayed(Unit& unit);
    // Raises maxHealth by the multiplier that takes its base to value, then heals to it.
    static void SetMaximumHealth(Unit& unit, int64_t value);
    // One point of the field spawns' restriction: X clamp and Y limits for the player.
    Vector2Fixed ClampToZone(int32_t playerIndex, Vector2Fixed position, int64_t maxY) const;

    // The unit ids whose records are being generated, outermost first.
    std::vector<int32_t> generationChain_;
};

}  // namespace Quarrystone::Drovn::Game
