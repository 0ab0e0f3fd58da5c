#pragma once
// Creates the presentation of spells by card id; the battle context keeps it for the
// spells it runs.

namespace Quarrystone::Drovn::Game {

class ISpellVisualizerFactory {
public:
    virtual ~ISpellVisualizerFactory() = default;
};

}  // namespace Quarrystone::Drovn::Game
