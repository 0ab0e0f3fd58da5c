#pragma once
// Creates the presentation of spells by card id; the battle context keeps it for the
// spells it runs.
//
// Presentation is optional: a factory that draws nothing answers null, and the spell then
// skips every call on the missing visual. What the factory answers stays its own.

#include <cstdint>

namespace Quarrystone::Drovn::Game {

class ISpellVisualizer;
class Spell;

class ISpellVisualizerFactory {
public:
    virtual ~ISpellVisualizerFactory() = default;

    // The presentation of spell, played from the card cardId, or null.
    virtual ISpellVisualizer* CreateVisualizer(int32_t /*cardId*/, Spell& /*spell*/) { return nullptr; }
    // The battle being set up holds the card in a deck: a factory may make its presentation ready
    // now, sparing the casts their building. Called once per deck that holds the card.
    virtual void PrepareVisualizer(int32_t /*cardId*/) {}
};

}  // namespace Quarrystone::Drovn::Game
