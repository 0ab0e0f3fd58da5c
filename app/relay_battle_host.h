#pragma once
// The relay battles' side of the controller: what the relay game coordinator and the battle
// entry and result requests reach of it, and the controller's relay entries.

#include "platform/engine/engine.h"

namespace Quarrystone::Drovn::Game {

// Installs (live) or withdraws the controller's host of the relay coordinator and the battle
// requests; the live controller calls it at its creation and end.
void RegisterRelayBattleHost(Platform::Engine& engine, bool live);

// The relay entries of the controller: the join request, the relay token handed to the relay
// coordinator, and the relay coordinator's state.
void WireRelayBattleEntries(Platform::Engine& engine);

}  // namespace Quarrystone::Drovn::Game
