/*
 * Runs the arena behind Spawn: a chain of entry chunks, newest first, that records how to destroy
 * each battle object, and walks back through it at the end. It also supplies the checked access to
 * the match ruleset and the default refusal of air support.
 */
#include "battle/units/battlefield_context.h"

#include <algorithm>
#include <cstdint>

#include "battle/units/projectile_factory.h"
#include "battle/units/target_search_limiter.h"
#include "battle/units/unit_bounds.h"
#include "battle/units/unit_factory.h"
#include "battle/units/unit_tracker.h"
#include "lockstep/errors.h"
#include "rules/battle_ruleset.h"

namespace Quarrystone::Drovn::Game {

BattlefieldContext::BattlefieldContext() { spareUnits.reserve(64); }

BattlefieldContext::~BattlefieldContext() { DestroyBattleObjects(); }

// Can be called more than once: the chain is cut at the end, so the call from the base destructor
// finds nothing left if a derived context has already made it.
void BattlefieldContext::DestroyBattleObjects() noexcept {
    for (ArenaChunk* chunk = arenaChunk_; chunk != nullptr; chunk = chunk->older)
        while (chunk->count > 0) {
            // The count drops before the destructor runs, so the entry is no longer listed while
            // its object goes.
            const ArenaEntry& entry = chunk->entries[--chunk->count];
            entry.destroy(entry.object);
        }
    arenaChunk_ = nullptr;
    spawnedObjects_ = 0;
}

BattlefieldContext::ArenaEntry& BattlefieldContext::NextArenaEntry() {
    if (arenaChunk_ == nullptr || arenaChunk_->count == ArenaChunk::kEntries) {
        // The entries are left uninitialized; those at or above count must not be read.
        auto* chunk = ::new (memory_.TakeForGood(sizeof(ArenaChunk), alignof(ArenaChunk))) ArenaChunk;
        chunk->older = arenaChunk_;
        chunk->count = 0;
        arenaChunk_ = chunk;
    }
    // Spawn raises the count after construction, so an object whose constructor throws leaves no
    // entry to destroy.
    return arenaChunk_->entries[arenaChunk_->count];
}

const SharedDataDefinitions::MatchRuleset& BattlefieldContext::Match() const {
    if (!ruleset || !ruleset->MatchRuleset) throw InvalidOperationException("The battle has no match ruleset.");
    return *ruleset->MatchRuleset;
}

IAirSupport& BattlefieldContext::PrepareAirSupport(int32_t /*playerIndex*/, int32_t /*level*/,
                                                  const RadiomanStat& /*radiomanStat*/) {
    throw NotSupportedException("This battle cannot call air support.");
}

}  // namespace Quarrystone::Drovn::Game
