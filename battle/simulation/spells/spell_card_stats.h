#pragma once
// The statistics shared by area spells: which units a spell may touch (team and layer bits of
// the object flags, then the unit's class, life and spell immunity) and the size of its circle
// or rectangle; and two small records built on the circle, for spells that place a unit and
// for bomb-like spells.
//
// The flag word of a spell: the player's own team bit when the spell can target allies, the
// other team's bit when it can target enemies, always the ground layer, the air layer when it
// affects flying units, the wisp layer when it affects wisps and, for circles only, the foxhole
// layer unless the rule says it does not reach into foxholes.

#include <cstdint>

#include "battle/simulation/card_stat.h"
#include "battle/units/stats/stat_keys.h"

namespace Quarrystone::Drovn::Game {

class Unit;
class StatReader;

// What a targeting handler asks of a spell's stats about each object it meets.
class ISpellTargetFilter {
public:
    virtual ~ISpellTargetFilter() = default;
    // The object's flag word may be targeted.
    virtual bool FlagValidityCheck(int32_t objectFlags) const = 0;
    // The unit may be targeted.
    virtual bool UnitValidityCheck(const Unit& targetUnit) const = 0;
};

// A spell acting on a circle.
class RadiusSpellCardStat : public CardStat, public ISpellTargetFilter {
public:
    void Initialize(const SharedDataDefinitions::CardRule& rule, int32_t playerIndex, int32_t cardLevel) override;

    // Living units only (units still entering play too, when canTargetSpawningUnits), of the
    // classes the card allows, not spell immune. Throws InvalidOperationException for a unit
    // without life.
    virtual bool IsTargetUnitValid(const Unit& targetUnit) const;

    // With canTargetSpawningUnits every object passes, whatever its team and layer, and the
    // unit check alone decides.
    bool FlagValidityCheck(int32_t objectFlags) const override;
    bool UnitValidityCheck(const Unit& targetUnit) const override { return IsTargetUnitValid(targetUnit); }

    // The card id; also the key of the spell's visual.
    int32_t spellId = 0;
    // Milliseconds.
    int32_t effectDuration = 0;
    // Milli-units.
    int32_t spellRadius = 0;
    // Only units whose centre lies inside the circle count.
    bool requireUnitCenter = false;
    // Never set: the rule's "affectsFlyingUnits" only adds the air bit to the flag word.
    bool affectsFlyingUnits = false;
    bool canTargetBuildings = false;
    bool canTargetTroops = false;
    bool canTargetUlmogs = false;
    bool canTargetSpawningUnits = false;
    int32_t targetSearchFlags = 0;
    // For display only.
    int32_t effectDisplayDuration = 0;
};

// A spell acting on an axis-aligned rectangle of width (X) by height (Y). It never reaches
// into foxholes and never touches units still entering play.
class RectSpellCardStat : public CardStat, public ISpellTargetFilter {
public:
    // The rectangle's sides are squared in 32 bits; each must stay below 46341.
    void Initialize(const SharedDataDefinitions::CardRule& rule, int32_t playerIndex, int32_t cardLevel) override;

    // Units of the classes the card allows, not spell immune; alive or not.
    virtual bool IsTargetUnitValid(const Unit& targetUnit) const;

    bool FlagValidityCheck(int32_t objectFlags) const override;
    bool UnitValidityCheck(const Unit& targetUnit) const override { return IsTargetUnitValid(targetUnit); }

    int32_t spellId = 0;
    int32_t effectDuration = 0;
    bool affectsFlyingUnits = false;
    bool canTargetBuildings = false;
    bool canTargetTroops = false;
    bool canTargetUlmogs = false;
    int32_t height = 0;
    int32_t width = 0;
    // Half the diagonal: bounds the partition's search.
    int32_t shapeRadius = 0;
    int32_t targetSearchFlags = 0;
};

// A spell that places a unit inside its circle (radio tower, bunker rockets, watch tower).
class SpawnUnitRadiusCardStat : public RadiusSpellCardStat {
public:
    void Initialize(const SharedDataDefinitions::CardRule& rule, int32_t playerIndex, int32_t cardLevel) override;

    // The rule's SpawnsUnit.
    int32_t unitId = 0;
    bool spawnInTerritory = false;
    int64_t noAvoidanceForMilliseconds = 0;
};

// A bomb-like spell: one blow with knock-back after a delay.
class BombCardStat : public RadiusSpellCardStat {
public:
    void Initialize(const SharedDataDefinitions::CardRule& rule, int32_t playerIndex, int32_t cardLevel) override;

    int32_t damage = 0;
    int32_t ulmogDamage = 0;
    int32_t damageVsBuilding = 0;
    // Milliseconds from the start of the spell to the impact.
    int32_t impactDelay = 0;
    // Milliseconds.
    int32_t knockbackDuration = 0;
    int32_t knockbackSpeed = 0;
};

// The damage of one hit by the unit's class: a building that is also ulmog-class takes the
// larger of the ulmog and building values, another building the building value, an
// ulmog-class unit the ulmog value, anything else the ordinary one. Throws
// InvalidOperationException for a unit without a life record.
int64_t DamageForUnitClass(const Unit& unit, int32_t damage, int32_t ulmogDamage, int32_t buildingDamage);

// The spell id is the rule's CardId and the flag word comes from "canTargetAllies",
// "canTargetEnemies", "affectsFlyingUnits" and the optional "affectsWispUnits" and
// "affectsFoxholeUnits", read after these keys.
inline constexpr auto kRadiusSpellCardStatKeys = StatKeys(
    StatKey::Required("effectDuration", &RadiusSpellCardStat::effectDuration),
    StatKey::Required("spellRadius", &RadiusSpellCardStat::spellRadius),
    StatKey::Optional("requireUnitCenter", &RadiusSpellCardStat::requireUnitCenter, false),
    StatKey::Required("canTargetBuildings", &RadiusSpellCardStat::canTargetBuildings),
    StatKey::Required("canTargetTroops", &RadiusSpellCardStat::canTargetTroops),
    StatKey::Required("canTargetUlmogs", &RadiusSpellCardStat::canTargetUlmogs),
    StatKey::Optional("canTargetSpawningUnits", &RadiusSpellCardStat::canTargetSpawningUnits, false),
    StatKey::Optional("effectDisplayDuration", &RadiusSpellCardStat::effectDisplayDuration, 0));

// The shape radius and the flag word follow from these keys.
inline constexpr auto kRectSpellCardStatKeys =
    StatKeys(StatKey::Required("rectHeight", &RectSpellCardStat::height),
             StatKey::Required("rectWidth", &RectSpellCardStat::width),
             StatKey::Required("effectDuration", &RectSpellCardStat::effectDuration),
             StatKey::Required("canTargetBuildings", &RectSpellCardStat::canTargetBuildings),
             StatKey::Required("canTargetTroops", &RectSpellCardStat::canTargetTroops),
             StatKey::Required("canTargetUlmogs", &RectSpellCardStat::canTargetUlmogs));

// The unit id is the rule's SpawnsUnit.
inline constexpr auto kSpawnUnitRadiusCardStatKeys = StatKeys(
    StatKey::Optional("spawnInTerritory", &SpawnUnitRadiusCardStat::spawnInTerritory, false),
    StatKey::Optional("noAvoidanceForMilliseconds", &SpawnUnitRadiusCardStat::noAvoidanceForMilliseconds, 0));

inline constexpr auto kBombCardStatKeys =
    StatKeys(StatKey::Required("damage", &BombCardStat::damage),
             StatKey::Required("damageVsUlmog", &BombCardStat::ulmogDamage),
             StatKey::Required("damageVsBuilding", &BombCardStat::damageVsBuilding),
             StatKey::Required("impactDelay", &BombCardStat::impactDelay),
             StatKey::Required("knockbackDuration", &BombCardStat::knockbackDuration),
             StatKey::Required("knockbackSpeed", &BombCardStat::knockbackSpeed));

}  // namespace Quarrystone::Drovn::Game
