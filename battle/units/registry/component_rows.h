#pragma once
// The registered rows of each kind, one function per kind, each defined in its own rows file
// (registry/<kind>_rows.cpp). A kind's rows file is the one place where its names are listed
// and tied to classes: its constant list of rows gives the kind's catalogue (the
// UnitBuilder::<Kind>Components table the rows file defines) and the rows the registry
// builds from.

#include "battle/units/registry/component_registry.h"

namespace Quarrystone::Drovn::Game {

ComponentRowList LifeRows() noexcept;
ComponentRowList TargetRows() noexcept;
ComponentRowList MoveRows() noexcept;
ComponentRowList AttackRows() noexcept;
ComponentRowList DamageRows() noexcept;
ComponentRowList FaceRows() noexcept;
ComponentRowList DeathRows() noexcept;
ComponentRowList SpawnRows() noexcept;
ComponentRowList SpecialRows() noexcept;

}  // namespace Quarrystone::Drovn::Game
