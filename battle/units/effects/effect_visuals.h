#pragma once
// How an effect obtains its visual: from the battle's unit visualizer factory, reached through
// the unit's context. Null when the id is None, when the battle draws nothing, or when the
// factory has no visual for the unit or the id; every call on a missing visual is skipped.

#include "battle/base/game_constants.h"

namespace Quarrystone::Drovn::Game {

class IUnitEffectVisualizer;
class Unit;

IUnitEffectVisualizer* CreateEffectVisualizer(UnitEffectId effectIdentifier, Unit& unit);

}  // namespace Quarrystone::Drovn::Game
