#pragma once
// The friendly battle challenge row's description (template 5 of the clan hub's list) and its
// fixed height; its numbers in one table beside it.

#include "platform/engine/game_object.h"
#include "ui/toolkit/builder.h"

namespace Quarrystone::Drovn::Game {

Toolkit::Node FriendlyBattleRowDescription();
Platform::Prefab FriendlyBattleRowTemplate();
float FriendlyBattleRowHeight();

}  // namespace Quarrystone::Drovn::Game
