/*
 * Turns a card rule into the numbers an area spell works with, and judges for a given unit whether
 * it may be hit and how hard. Each Initialize runs its base class first and then reads its own
 * keys at the card's level; the flag word and the rectangle's search radius are derived from the
 * rule along the way. Later queries match that stored word against an object's flags and look at
 * the unit's life record for its class.
 */
#include "battle/simulation/spells/spell_card_stats.h"

#include <algorithm>

#include "battle/base/game_constants.h"
#include "battle/units/components/unit_life.h"
#include "battle/units/life/life_stat.h"
#include "battle/units/stats/stat_reader.h"
#include "battle/units/stats/unit_stats_modifier.h"
#include "battle/units/unit.h"
#include "lockstep/errors.h"
#include "lockstep/math/int_extensions.h"
#include "lockstep/math/wrapping.h"
#include "rules/battle_ruleset.h"

namespace Quarrystone::Drovn::Game {

using Lockstep::Math::WrapAdd32;
using Lockstep::Math::WrapMul32;

namespace {

// Throws instead of assuming a class, since a unit without this record cannot be told apart as
// building, ulmog or troop.
const LifeStatModifier& SpellStatsLifeOf(const Unit& unit) {
    if (!unit.unitStatsModifier || !unit.unitStatsModifier->lifeStat)
        throw InvalidOperationException("Unit " + std::to_string(unit.GetUnitNumber()) + " has no life record.");
    return *unit.unitStatsModifier->lifeStat;
}

// The team bits, the ground bit and the air and wisp bits that circles and rectangles share.
int32_t SearchFlags(const StatReader& stats, int32_t playerIndex) {
    int32_t flags = ObjectFlags::None;
    // Only players 0 and 1 map to a team; any other index gives 0 for both sides and so adds no
    // team bit. For player 1 with only canTargetEnemies set, Team1 is added.
    const int32_t ownTeam = playerIndex == 0 ? ObjectFlags::Team1 : playerIndex == 1 ? ObjectFlags::Team2 : 0;
    const int32_t otherTeam = playerIndex == 0 ? ObjectFlags::Team2 : playerIndex == 1 ? ObjectFlags::Team1 : 0;
    if (stats.Flag("canTargetAllies")) flags |= ownTeam;
    if (stats.Flag("canTargetEnemies")) flags |= otherTeam;
    flags |= ObjectFlags::OnGround;
    if (stats.Flag("affectsFlyingUnits")) flags |= ObjectFlags::InAir;
    if (stats.OptionalFlag("affectsWispUnits")) flags |= ObjectFlags::WispPhase;
    return flags;
}

// Whether the card's class rules let the unit through (spell immunity included).
bool ClassAllowed(const Unit& unit, bool canTargetBuildings, bool canTargetTroops, bool canTargetUlmogs) {
    const LifeStatModifier& life = SpellStatsLifeOf(unit);
    const bool building = life.isBuilding;
    if (!canTargetBuildings && building) return false;
    if (!canTargetUlmogs && life.isUlmog) return false;
    // Each rule can only refuse, so a building that is also ulmog-class needs both permissions. An
    // ulmog that is not a building counts as a troop as well: with canTargetUlmogs true and
    // canTargetTroops false it is still turned away here.
    if (!canTargetTroops && !building) return false;
    return !life.isSpellImmune;
}

}  // namespace

void RadiusSpellCardStat::Initialize(const SharedDataDefinitions::CardRule& rule, int32_t player, int32_t level) {
    CardStat::Initialize(rule, player, level);
    const StatReader stats(rule.Stats, level);
    spellId = rule.CardId;
    ReadStats(*this, stats, kRadiusSpellCardStatKeys);
    targetSearchFlags = SearchFlags(stats, player);
    // Must follow the assignment above, which replaces the whole word and would wipe the foxhole
    // bit.
    if (stats.OptionalFlag("affectsFoxholeUnits", true)) targetSearchFlags |= ObjectFlags::Foxhole;
}

bool RadiusSpellCardStat::FlagValidityCheck(int32_t objectFlags) const {
    if (canTargetSpawningUnits) return true;
    return GameConstants::DoesTargetObjectMatchSearchFlags(objectFlags, targetSearchFlags);
}

bool RadiusSpellCardStat::IsTargetUnitValid(const Unit& targetUnit) const {
    if (!targetUnit.Alive) {
        // A unit still entering play is not alive yet but has its life.
        if (!canTargetSpawningUnits) return false;
        if (targetUnit.unitLife == nullptr)
            throw InvalidOperationException("Unit " + std::to_string(targetUnit.GetUnitNumber()) + " has no life.");
        // Alive is false for a dead unit as well as for one still entering play; the remaining
        // life tells the two apart.
        if (targetUnit.unitLife->currentLife() == 0) return false;
    }
    return ClassAllowed(targetUnit, canTargetBuildings, canTargetTroops, canTargetUlmogs);
}

void RectSpellCardStat::Initialize(const SharedDataDefinitions::CardRule& rule, int32_t player, int32_t level) {
    CardStat::Initialize(rule, player, level);
    const StatReader stats(rule.Stats, level);
    spellId = rule.CardId;
    ReadStats(*this, stats, kRectSpellCardStatKeys);
    // Needs width and height from ReadStats. The squared half diagonal is (width² + height²) / 4,
    // and dividing by 4000 also takes out one factor of 1000 for the fixed-point root. Sides of
    // 6000 and 8000 give 9000 + 16000 = 25000, which stands for a half diagonal of 5000.
    const int32_t halfDiagonalSquared =
        WrapAdd32(WrapMul32(width, width) / 4000, WrapMul32(height, height) / 4000);
    shapeRadius = static_cast<int32_t>(Lockstep::Math::IntExtensions::ISqrtFixed(halfDiagonalSquared));
    targetSearchFlags = SearchFlags(stats, player);
}

bool RectSpellCardStat::FlagValidityCheck(int32_t objectFlags) const {
    return GameConstants::DoesTargetObjectMatchSearchFlags(objectFlags, targetSearchFlags);
}

bool RectSpellCardStat::IsTargetUnitValid(const Unit& targetUnit) const {
    return ClassAllowed(targetUnit, canTargetBuildings, canTargetTroops, canTargetUlmogs);
}

void SpawnUnitRadiusCardStat::Initialize(const SharedDataDefinitions::CardRule& rule, int32_t player, int32_t level) {
    RadiusSpellCardStat::Initialize(rule, player, level);
    unitId = rule.SpawnsUnit;
    ReadStats(*this, StatReader(rule.Stats, level), kSpawnUnitRadiusCardStatKeys);
}

void BombCardStat::Initialize(const SharedDataDefinitions::CardRule& rule, int32_t player, int32_t level) {
    RadiusSpellCardStat::Initialize(rule, player, level);
    ReadStats(*this, StatReader(rule.Stats, level), kBombCardStatKeys);
}

int64_t DamageForUnitClass(const Unit& unit, int32_t damage, int32_t ulmogDamage, int32_t buildingDamage) {
    const LifeStatModifier& life = SpellStatsLifeOf(unit);
    if (life.isBuilding) {
        // With an ulmog value of 50 and a building value of 80 the unit takes 80; with 120 and 80
        // it takes 120. BurnDamageForUnitClass settles the same overlap differently, by letting
        // the ulmog value replace the building one.
        if (life.isUlmog) return std::max(ulmogDamage, buildingDamage);
        return buildingDamage;
    }
    if (life.isUlmog) return ulmogDamage;
    return damage;
}

}  // namespace Quarrystone::Drovn::Game
