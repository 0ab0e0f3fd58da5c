#pragma once
// The attack visuals of a unit: its visualizer seen as an IUnitAttackVisualizer, told when an
// attack starts, hits and is broken off. Each call is skipped when the unit has no visualizer
// or its visualizer does not offer attack visuals; the target is passed as its own
// visualizer, null when it has none. These calls only tell the presentation: they read
// nothing the simulation computes with and change nothing.

#include <cstdint>

namespace Quarrystone::Drovn::Game {

class IUnitAttackVisualizer;
class Unit;

namespace AttackVisuals {

// unit's visualizer as an attack visualizer, or null.
IUnitAttackVisualizer* Of(const Unit& unit);

void Started(const Unit& unit, int32_t attackIndex, const Unit* target);
void HitTarget(const Unit& unit, int32_t attackIndex, const Unit* target);
void Interrupted(const Unit& unit, int32_t attackIndex);

}  // namespace AttackVisuals

}  // namespace Quarrystone::Drovn::Game
