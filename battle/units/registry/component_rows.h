#pragma once
// The registered rows of each kind, one function per kind, each defined in its own rows file
// (registry/<kind>_rows.cpp). A kind's rows file is the one place where its names are tied to
// classes: a new component joins the registry by a row appended there.

#include <vector>

#include "battle/units/registry/component_registry.h"

namespace Quarrystone::Drovn::Game {

std::vector<ComponentRow> LifeRows();
std::vector<ComponentRow> TargetRows();
std::vector<ComponentRow> MoveRows();
std::vector<ComponentRow> AttackRows();
std::vector<ComponentRow> DamageRows();
std::vector<ComponentRow> FaceRows();
std::vector<ComponentRow> DeathRows();
std::vector<ComponentRow> SpawnRows();
std::vector<ComponentRow> SpecialRows();

}  // namespace Quarrystone::Drovn::Game
