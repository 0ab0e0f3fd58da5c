#pragma once
// A death that leaves something behind: the dying unit's spawn record's unit rises where it
// fell, facing as it faced, for the dying unit's current owner; then the ordinary death runs.

#include "battle/units/death/death_handler.h"

namespace Quarrystone::Drovn::Game {

class ZombieSpawnDeathHandler final : public DeathHandler {
public:
    // InvalidOperationException when the unit has no spawn record with spawned stats, or its
    // battle no unit factory.
    void HandleDeath(Unit& unit) override;
};

}  // namespace Quarrystone::Drovn::Game
