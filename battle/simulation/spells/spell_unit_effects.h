#pragma once
// The timed unit effects that several spells lay on the units they find: fear, burning and
// haste. Each spell decides which units qualify; these apply or refresh the effect on one.

#include <cstdint>
#include <optional>

namespace Quarrystone::Drovn::Game {

class GameSimulationContext;
class Unit;

// A living troop that is neither a building nor ulmog-class is frightened for duration ms: an
// existing fear is lengthened to duration when shorter (never shortened), otherwise a new fear
// is added. Every other unit is left alone.
void FrightenUnit(GameSimulationContext& context, Unit& unit, int64_t duration);

struct BurnSpec {
    // Milliseconds the burn lasts.
    int64_t effectDuration = 0;
    // Milliseconds between ticks (a new burn only).
    int64_t tickDuration = 0;
    // Milli-health per tick.
    int64_t damagePerTick = 0;
    bool canCausePanic = false;
    bool panicOnlyWhenFatal = false;
    // An existing burn takes over canCausePanic and panicOnlyWhenFatal too.
    bool refreshPanic = false;
};

// The burn damage per tick of the unit's class: a building's value for a building (none when it
// is 0 or less), then an ulmog's value for an ulmog-class unit, buildings included (none when
// it is 0 or less); none when the unit is not to burn. Throws InvalidOperationException for a
// unit without a life record.
std::optional<int64_t> BurnDamageForUnitClass(const Unit& unit, int64_t damagePerTick, int64_t vsUlmogs, int64_t vsBuildings);

// Sets the unit alight: an existing burn is raised to the spec's time and damage per tick
// where they are lower (never lowered), otherwise a new burn is added.
void IgniteUnit(GameSimulationContext& context, Unit& unit, const BurnSpec& burn);

// Adds a spell haste for duration ms, as an intrinsic effect.
void HasteUnit(GameSimulationContext& context, Unit& unit, int64_t duration, int32_t attackSpeedMultiplierIncrease,
               int32_t moveSpeedMultiplierIncrease);

}  // namespace Quarrystone::Drovn::Game

namespace Quarrystone::Drovn::Game {

// Takes the unit's fear away, if it has one.
void RemoveFear(Unit& unit);

}  // namespace Quarrystone::Drovn::Game
