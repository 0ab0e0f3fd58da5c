/*
 * Generates stat records from ruleset rules and turns them into units of the running battle.
 * Generation is recursive: a finished record can call for the record of the unit it spawns, and a
 * shared chain of ids stops loops. Spawns share one path: find or take a record, settle the
 * position, run the four-argument CreateUnit and, except at the castle, apply the entering-play
 * delay. Air drops and destructibles build on those spawns and adjust the unit afterwards.
 * Initialize must come first, because the context, the starting records and the pattern counters
 * are set up there.
 */
#include "battle/units/unit_factory.h"

#include <algorithm>
#include <string>

#include "battle/units/capture_points/capture_point_effect.h"
#include "battle/units/battlefield_context.h"
#include "battle/units/navigation_blocker.h"
#include "battle/units/components/unit_life.h"
#include "battle/units/effects/parachute_descend_effect.h"
#include "battle/units/life/life_stat.h"
#include "battle/units/spawning/deliver_units_effect.h"
#include "battle/units/stats/spatial_stat.h"
#include "battle/units/stats/spawn_unit_stat.h"
#include "battle/units/stats/special_stats.h"
#include "battle/units/stats/stat_reader.h"
#include "battle/units/stats/unit_stats.h"
#include "battle/units/stats/unit_stats_modifier.h"
#include "battle/units/unit.h"
#include "battle/view/unit_visualizer_factory.h"
#include "lockstep/errors.h"
#include "lockstep/math/wrapping.h"
#include "rules/battle_ruleset.h"

namespace Quarrystone::Drovn::Game {

using Lockstep::Math::Div;
using Lockstep::Math::WrapAdd32;
using Lockstep::Math::WrapMul;
using Lockstep::Math::WrapSub;
using SharedDataDefinitions::DestructibleRule;
using SharedDataDefinitions::UnitRule;

namespace {

constexpr int64_t kPlayer1Rotation = 180000;

// playerIndex must already be a valid index into playerProfiles; only an empty entry is turned
// into an exception here.
const SharedDataDefinitions::PlayerProfile& ProfileOf(const BattlefieldContext& context, int32_t playerIndex) {
    const auto& profile = context.playerProfiles[static_cast<std::size_t>(playerIndex)];
    if (!profile) throw InvalidOperationException("Player " + std::to_string(playerIndex) + " has no profile.");
    return *profile;
}


}  // namespace

UnitFactory::UnitFactory() = default;
UnitFactory::~UnitFactory() = default;

BattlefieldContext& UnitFactory::Context() const {
    if (gameSimulationContext == nullptr) throw InvalidOperationException("The unit factory has not been initialised.");
    return *gameSimulationContext;
}

// A context without a ruleset is reported in the same way as an unknown unit id. The reference
// points into the ruleset's own rule, so callers read it and do not keep a copy.
const UnitRule& UnitFactory::RuleOf(int32_t unitId) const {
    const BattlefieldContext& context = Context();
    const UnitRule* rule = context.ruleset ? context.ruleset->GetUnitRule(unitId) : nullptr;
    if (rule == nullptr)
        throw InvalidOperationException("The battle ruleset has no rule for unit Id: " + std::to_string(unitId));
    return *rule;
}

std::vector<UnitFactory::UnitStatsPtr>& UnitFactory::StatsList(int32_t playerIndex) {
    // The sign is checked before the cast below, where -1 would become a huge index.
    if (playerIndex < 0 || playerIndex >= static_cast<int32_t>(playerUnitStats.size()))
        throw IndexOutOfRangeException("No unit stats are kept for player " + std::to_string(playerIndex) + ".");
    return playerUnitStats[static_cast<std::size_t>(playerIndex)];
}

const std::vector<UnitFactory::UnitStatsPtr>& UnitFactory::StatsList(int32_t playerIndex) const {
    // The const_cast changes nothing: the other overload only checks the range and picks the list.
    // Sharing it keeps the range check in one place.
    return const_cast<UnitFactory*>(this)->StatsList(playerIndex);
}

// ---- Stats ------------------------------------------------------------------------------

void UnitFactory::Initialize(BattlefieldContext& context) {
    // The context is stored before anything else because AddUnitStat reaches it through Context()
    // when it allocates a record and looks up the rule.
    gameSimulationContext = &context;
    const SharedDataDefinitions::MatchRuleset& match = context.Match();
    MarkUnitRequired(match.CastleUnit);
    MarkUnitRequired(match.TowerUnit);
    MarkUnitRequired(match.DestructibleObject);

    currentSpawnCycleIndexes.clear();
    for (int32_t player = 0; player < 2; ++player) {
        playerUnitStats[static_cast<std::size_t>(player)].clear();
        // The empty braces append an array of twelve counters, all zero, so each pattern starts at
        // its first point.
        currentSpawnCycleIndexes.push_back({});
        const int32_t level = ProfileOf(context, player).Level;
        AddUnitStat(match.DestructibleObject, player, 0, 0);
        AddUnitStat(match.CastleUnit, player, level, 0);
        AddUnitStat(match.TowerUnit, player, level, 0);
    }
}

void UnitFactory::MarkUnitRequired(int32_t unitId) {
    // Ids stay unique and in order of first marking: marking 7, 9 and 7 again leaves 7, 9.
    if (std::find(requiredUnitVisualizers.begin(), requiredUnitVisualizers.end(), unitId) ==
        requiredUnitVisualizers.end())
        requiredUnitVisualizers.push_back(unitId);
}

void UnitFactory::LoadRequiredUnits() {
    IUnitVisualizerFactory* visualizers = Context().services.unitVisualizerFactory;
    if (visualizers == nullptr) return;
    // Each call walks the whole list again. An id marked later, for instance by GenerateUnitStats,
    // is requested only by a further call.
    for (int32_t unitId : requiredUnitVisualizers) visualizers->LoadUnitResources(unitId);
}

UnitFactory::UnitStatsPtr UnitFactory::NewRecordSet(int32_t unitId, int32_t playerIndex, int32_t level) const {
    BattleMemory* memory = Context().memory();
    auto unitStats = MakeBattleShared<UnitStats>(memory, unitId, playerIndex, level);
    // The set carries the memory pointer before it is returned, so it is in place when
    // GenerateUnitStats fills the records.
    unitStats->memory = memory;
    return unitStats;
}

void UnitFactory::AddUnitStat(int32_t unitId, int32_t playerIndex, int32_t level, int32_t milliManaPerUnit) {
    // Looking up the list first rejects a bad player index before any record is generated.
    std::vector<UnitStatsPtr>& list = StatsList(playerIndex);
    auto unitStats = NewRecordSet(unitId, playerIndex, level);
    // The link lives until the function returns, so unitId is still on the chain while the spawned
    // unit's record is generated at the end.
    const ChainLink link = EnterChain(unitId);
    GenerateUnitStats(*unitStats, milliManaPerUnit);
    // The old record goes only after the new one has been filled, so a missing rule leaves the
    // list as it was. Erasing drops just the list's share; any other holder of the shared pointer
    // keeps the old record alive.
    std::erase_if(list, [unitId](const UnitStatsPtr& existing) { return existing->unitId == unitId; });
    list.push_back(unitStats);
    // The list already holds this same object, so the spawned record set here is visible through
    // the list as well.
    GenerateSpawnedUnitStats(*unitStats);
}

void UnitFactory::GenerateUnitStats(UnitStats& unitStats, int32_t milliManaValue) {
    const UnitRule& rule = RuleOf(unitStats.unitId);
    // A SpawnsUnit of 0 means nothing is spawned. Records of spawned units are filled through this
    // method too, so the units further down a spawn chain are marked as the recursion reaches
    // them.
    if (rule.SpawnsUnit != 0) MarkUnitRequired(rule.SpawnsUnit);
    unitBuilder.CreateUnitStats(unitStats, rule, milliManaValue);
}

UnitFactory::UnitStatsPtr UnitFactory::GetUnitStatForSpawn(int32_t unitId, int32_t playerIndex, int32_t unitLevel,
                                                           int32_t milliManaPerUnit) {
    return GenerateRecord(unitId, playerIndex, unitLevel, milliManaPerUnit);
}

// The caller must keep the result in a named variable, since a discarded link would take the id
// off the chain again at once. If unit 5 spawns 8 and 8 spawns 5, the third entry throws with the
// chain "5 -> 8 -> 5".
UnitFactory::ChainLink UnitFactory::EnterChain(int32_t unitId) {
    // A unit whose spawned units spawn it again would be generated without end.
    if (std::find(generationChain_.begin(), generationChain_.end(), unitId) != generationChain_.end()) {
        std::string chain;
        for (int32_t id : generationChain_) chain += std::to_string(id) + " -> ";
        throw InvalidOperationException("Unit Id " + std::to_string(unitId) +
                                        " spawns itself through its spawned units: " + chain + std::to_string(unitId));
    }
    generationChain_.push_back(unitId);
    // ChainLink cannot be copied; it is built directly in the caller's variable, so its destructor
    // pops the id exactly once.
    return ChainLink(generationChain_);
}

// Calls itself indirectly through GenerateSpawnedUnitStats, one level per spawned unit, and ends
// at a record without a spawnStat. Each level removes its id on return, so the same unit can be
// generated again later without counting as a loop.
UnitFactory::UnitStatsPtr UnitFactory::GenerateRecord(int32_t unitId, int32_t playerIndex, int32_t level,
                                                      int32_t milliManaPerUnit) {
    const ChainLink link = EnterChain(unitId);
    auto unitStats = NewRecordSet(unitId, playerIndex, level);
    GenerateUnitStats(*unitStats, milliManaPerUnit);
    GenerateSpawnedUnitStats(*unitStats);
    return unitStats;
}

void UnitFactory::GenerateSpawnedUnitStats(UnitStats& unitStats) {
    if (!unitStats.spawnStat) return;
    SpawnUnitStat& spawn = *unitStats.spawnStat;
    // The spawned record belongs to the parent's player but takes its level and mana value from
    // the spawn record, not from the parent.
    spawn.spawnedUnitStats = GenerateRecord(spawn.spawnUnitId, unitStats.playerIndex, spawn.spawnedUnitLevel,
                                            spawn.spawnMilliManaPerUnit);
}

// The result refers to an element of the player's list. AddUnitStat and Initialize change that
// list, so copy the pointer if it has to outlast such a call.
const UnitFactory::UnitStatsPtr& UnitFactory::GetUnitStats(int32_t unitIdentifier, int32_t playerIndex) const {
    for (const UnitStatsPtr& unitStats : StatsList(playerIndex))
        if (unitStats->unitId == unitIdentifier) return unitStats;
    throw InvalidOperationException("Player " + std::to_string(playerIndex) +
                                    " does not have stats for unit Id: " + std::to_string(unitIdentifier));
}

const UnitFactory::UnitStatsPtr& UnitFactory::GetUnitStatForTutorial(int32_t unitId, int32_t playerIndex) const {
    return GetUnitStats(unitId, playerIndex);
}

int64_t UnitFactory::GetUnitStatRadius(int32_t playerIndex, int32_t unitIdentifier) const {
    return RecordAs<SpatialStat>(GetUnitStats(unitIdentifier, playerIndex)->spatialStat, "spatial record").unitRadius;
}

// ---- Creation ---------------------------------------------------------------------------

int64_t UnitFactory::DefaultRotation(int32_t playerIndex) noexcept { return playerIndex == 1 ? kPlayer1Rotation : 0; }

Unit& UnitFactory::CreateUnit(const UnitStatsPtr& unitStats, int32_t playerIndex, Vector2Fixed position,
                              int64_t rotation) {
    if (!unitStats) throw ArgumentNullException("A unit needs its stat records.");
    BattlefieldContext& context = Context();
    const UnitRule& rule = RuleOf(unitStats->unitId);
    if (!context.services.avoidanceAgentParameters)
        throw InvalidOperationException("The battle has no avoidance parameters for its units.");

    // The number is taken only after the checks above, so a request they reject uses none up. The
    // addition wraps at the 32-bit limit instead of overflowing.
    nextUnitIndexNumber = WrapAdd32(nextUnitIndexNumber, 1);
    Unit& unit =
        context.Spawn<Unit>(*context.services.avoidanceAgentParameters, nextUnitIndexNumber, context.memory());
    unit.gameSimulationContext = &context;
    unit.Position = position;
    unit.Rotation = rotation;
    // Last and current values start out equal, so comparing them shows no movement or turn for a
    // new unit.
    unit.lastSimulationPosition = position;
    unit.lastSimulationRotation = rotation;

    unit.unitStatsModifier = MakeBattleOwned<UnitStatsModifier>(context.memory(), unitStats);
    // The owner comes from the argument, not from the record, whose own playerIndex names the
    // player it was generated for.
    unit.unitStatsModifier->playerIndex = playerIndex;

    // Components have to exist before Initialize runs on the unit.
    unitBuilder.CreateUnitComponents(unit, rule, *unitStats);
    unit.Initialize();
    // Handlers run inside CreateUnit, before anything the callers do next: the entering-play
    // delay, the parachute effect and a destructible's flag, radius and blocker are all applied
    // after this event.
    OnUnitSpawned.Invoke(unit);
    return unit;
}

Unit& UnitFactory::CreateUnit(int32_t unitIdentifier, int32_t playerIndex, Vector2Fixed position) {
    return CreateUnit(GetUnitStats(unitIdentifier, playerIndex), playerIndex, position, DefaultRotation(playerIndex));
}

Unit& UnitFactory::CreateUnit(const UnitStatsPtr& unitStats, int32_t playerIndex, Vector2Fixed position) {
    return CreateUnit(unitStats, playerIndex, position, DefaultRotation(playerIndex));
}

Unit& UnitFactory::Delayed(Unit& unit) {
    unit.SetEnteringPlayDelay();
    return unit;
}

Unit& UnitFactory::SpawnUnitOnField(int32_t playerIndex, int32_t unitIdentifier, Vector2Fixed spawnPosition) {
    const UnitStatsPtr& unitStats = GetUnitStats(unitIdentifier, playerIndex);
    const int64_t radius = RecordAs<SpatialStat>(unitStats->spatialStat, "spatial record").unitRadius;
    // The nudge must follow the restriction, which can bring different requests to one point. With
    // an X limit of 9000, requests at 9500 and 9900 on open ground both come to 9000, and the
    // second is nudged to 9001. Nudging first would compare the wrong point with the standing
    // units.
    const Vector2Fixed position = NudgeSpawnPosition(RestrictSpawnPosition(playerIndex, spawnPosition, radius));
    return Delayed(CreateUnit(unitStats, playerIndex, position));
}

Unit& UnitFactory::SpawnUnitOnField(int32_t playerIndex, const UnitStatsPtr& unitStats, Vector2Fixed spawnPosition) {
    return SpawnUnitOnField(playerIndex, unitStats, spawnPosition, DefaultRotation(playerIndex));
}

Unit& UnitFactory::SpawnUnitOnField(int32_t playerIndex, const UnitStatsPtr& unitStats, Vector2Fixed spawnPosition,
                                    int64_t spawnRotation) {
    // No radius is passed here, unlike the overload by id, so buildings and obstacles do not move
    // the unit.
    const Vector2Fixed position = NudgeSpawnPosition(RestrictSpawnPositionFullField(playerIndex, spawnPosition));
    return Delayed(CreateUnit(unitStats, playerIndex, position, spawnRotation));
}

// The counterpart by id of the SpawnUnitOnField overloads that take a record: same extended zone
// and nudge, with the record looked up in the player's list.
Unit& UnitFactory::SpawnUnitOnFullField(int32_t playerIndex, int32_t unitIdentifier, Vector2Fixed spawnPosition) {
    const UnitStatsPtr& unitStats = GetUnitStats(unitIdentifier, playerIndex);
    const Vector2Fixed position = NudgeSpawnPosition(RestrictSpawnPositionFullField(playerIndex, spawnPosition));
    return Delayed(CreateUnit(unitStats, playerIndex, position));
}

Unit& UnitFactory::SpawnUnitNoTerritory(int32_t playerIndex, const UnitStatsPtr& unitStats, Vector2Fixed spawnPosition,
                                        int64_t spawnRotation) {
    const Vector2Fixed position = NudgeSpawnPosition(RestrictSpawnPositionNoTerritory(playerIndex, spawnPosition));
    return Delayed(CreateUnit(unitStats, playerIndex, position, spawnRotation));
}

Unit& UnitFactory::SpawnUnitOnFieldUnrestricted(int32_t playerIndex, int32_t unitIdentifier,
                                                Vector2Fixed spawnPosition) {
    return Delayed(CreateUnit(GetUnitStats(unitIdentifier, playerIndex), playerIndex, spawnPosition));
}

Unit& UnitFactory::SpawnUnitOnFieldUnrestricted(int32_t playerIndex, const UnitStatsPtr& unitStats,
                                                Vector2Fixed spawnPosition) {
    return Delayed(CreateUnit(unitStats, playerIndex, spawnPosition));
}

void UnitFactory::SpawnUnitsAtCastle(int32_t playerIndex, const UnitStatsPtr& unitStats, int32_t unitsToSpawn,
                                     int32_t spawnPattern) {
    // Each pass moves the pattern's counter on by one, so a later call continues where this one
    // stopped. A count of zero or less creates nothing and leaves the counter alone.
    for (int32_t i = 0; i < unitsToSpawn; ++i)
        CreateUnit(unitStats, playerIndex, GetNextUnitSpawnPosition(playerIndex, spawnPattern));
}

void UnitFactory::SpawnUnitsAtCastleWithSeekPoint(int32_t playerIndex, const UnitStatsPtr& unitStats,
                                                  int32_t unitsToSpawn, int32_t spawnPattern,
                                                  Vector2Fixed seekPoint) {
    for (int32_t i = 0; i < unitsToSpawn; ++i) {
        Unit& unit = CreateUnit(unitStats, playerIndex, GetNextUnitSpawnPosition(playerIndex, spawnPattern));
        // A unit without a DeliverUnitsEffect is left as an ordinary castle spawn, and seekPoint
        // has no bearing on it.
        if (auto* delivery = unit.GetUnitEffect<DeliverUnitsEffect>()) delivery->StartTravel(unit, seekPoint);
    }
}

Unit& UnitFactory::AirDropUnitOnField(int32_t playerIndex, int32_t unitIdentifier, Vector2Fixed spawnPosition,
                                      int64_t descentDuration) {
    // Going through the overload that takes a record gives this drop the extended zone, whereas
    // SpawnUnitOnField by id uses the player's territory.
    return AirDropUnitOnField(playerIndex, GetUnitStats(unitIdentifier, playerIndex), spawnPosition,
                              DefaultRotation(playerIndex), descentDuration);
}

Unit& UnitFactory::AirDropUnitOnField(int32_t playerIndex, const UnitStatsPtr& unitStats, Vector2Fixed spawnPosition,
                                      int64_t spawnRotation, int64_t descentDuration) {
    Unit& unit = SpawnUnitOnField(playerIndex, unitStats, spawnPosition, spawnRotation);
    // The effect is added to a unit that is already initialised and has its entering-play delay
    // set.
    unit.AddAlwaysUpdateEffect(Context().Spawn<ParachuteDescendEffect>(descentDuration));
    return unit;
}

// ---- Destructibles ----------------------------------------------------------------------

void UnitFactory::SetMaximumHealth(Unit& unit, int64_t value) {
    if (!ModifierOf(unit).lifeStat) throw InvalidOperationException("The destructible has no life stats.");
    LifeStatModifier& life = *ModifierOf(unit).lifeStat;
    const int64_t base = life.maxHealth.BaseStat();
    // The multiplier is the change from the base in thousandths of it: base 2000 and value 5000
    // give (5000 - 2000) * 1000 / 2000 = 1500. The result is a whole number, so base 3000 and
    // value 4000 give 333 and the maximum lands slightly off the target. Every call adds another
    // multiplier, so call this once per unit.
    life.maxHealth.AddMutiplier(Div(WrapMul(WrapSub(value, base), 1000), base));
    if (unit.unitLife == nullptr) throw InvalidOperationException("The destructible has no life component.");
    // Healing follows the raise, so the unit starts at its new maximum instead of the health it
    // was created with.
    unit.unitLife->HealToMaxHealth(unit);
}

Unit& UnitFactory::SpawnDestructible(const DestructibleRule& rule) {
    BattlefieldContext& context = Context();
    const Vector2Fixed position{rule.positionX, rule.positionY};
    const int32_t owner = rule.positionY >= 0 ? 1 : 0;
    const int32_t destructibleId = context.Match().DestructibleObject;

    // The unrestricted spawn keeps the unit exactly on the rule's position, where the blocker
    // below is placed too; a nudge would part the two. The owner's list must hold the
    // destructible's record, which Initialize adds for both players.
    Unit& unit = SpawnUnitOnFieldUnrestricted(owner, destructibleId, position);
    // UnitBounds::FrameEnd skips units with this flag, so scenery placed outside the field stays
    // there.
    unit.isDestructibleObject = true;
    unit.RadiusFixed = rule.radius;

    // Stays null for a rule that does not block units; the capture point branch relies on that to
    // reject such a rule.
    NavigationBlocker* blocker = nullptr;
    if (rule.blockUnits) {
        blocker = &context.Spawn<NavigationBlocker>();
        blocker->Initialize(context, position, rule.radius);
        unit.navigationBlocker = blocker;
        // The rule states whether blocking outlasts death and the unit states whether the blocker
        // goes, hence the negation.
        unit.destroyNavBlockerOnDeath = !rule.blockUnitsAfterDeath;
        context.TrackNavigationBlocker(*blocker);
    }

    // A maxHealth of 1000 or less keeps the record's own maximum; 1001 is the first value applied.
    // Capture points are left to the branch below, so no unit gets two multipliers.
    if (rule.maxHealth > 1000 && !rule.isCapturePoint) SetMaximumHealth(unit, rule.maxHealth);

    if (rule.isCapturePoint) {
        // Occupants walk up to a point that stands on the field's obstacles, and its slots and
        // bonus come from the destructible record: without either the point cannot work.
        const UnitStats& unitStats = *ModifierOf(unit).unitStats;
        // The cast gives null both for an empty ulmogStat and for a record of another type, and
        // both are rejected below.
        const auto* destructible = dynamic_cast<const DestructibleStat*>(unitStats.ulmogStat.get());
        if (blocker == nullptr)
            throw InvalidOperationException("A capture point at (" + std::to_string(rule.positionX) + ", " +
                                            std::to_string(rule.positionY) + ") must block units.");
        if (destructible == nullptr)
            throw InvalidOperationException("Unit Id " + std::to_string(destructibleId) +
                                            " has no destructible record for a capture point.");

        unit.isCapturePoint = true;
        // Taking the higher tier makes the health independent of which player owns the point:
        // tiers 3 and 5 give 5 on either side.
        const int32_t tier = std::max(ProfileOf(context, 0).Tier, ProfileOf(context, 1).Tier);
        SetMaximumHealth(unit, StatReader(RuleOf(destructibleId), tier).Long("capturePointMaxHealth"));

        auto& effect = context.Spawn<CapturePointEffect>();
        // The limits and bonuses are filled in before the effect is attached to the unit.
        effect.maxOccupants = destructible->capturePointMaxOccupants;
        effect.damageTakenMultiplierDecreaseMin = destructible->capturePointDefenseMin;
        effect.damageTakenMultiplierDecreaseMax = destructible->capturePointDefenseMax;
        effect.rangeIncreaseMultplier = destructible->rangeIncreaseMultiplier;
        unit.AddAlwaysUpdateEffect(effect);
        // blocker cannot be null here, because the check above has already thrown for a capture
        // point without one.
        blocker->isCapturePoint = true;
    }
    return unit;
}

}  // namespace Quarrystone::Drovn::Game
