#pragma once
// The statistics of one card for one player at one level, built from the card's rule when the
// battle is set up (and again when a rune changes card levels). Every card kind derives its
// own record from CardStat; the record is shared, read only, by every spell played from it.
//
// Stat values come from the rule's per-level lists at index cardLevel: a required stat that is
// missing, or whose list is too short for the level, is an error that ends the battle in its
// bad state; an optional stat keeps its default when the rule does not name it.

#include <cstdint>

#include "battle/units/stats/stat_keys.h"
#include "rules/shared_enums.h"

namespace Quarrystone::Drovn::SharedDataDefinitions {
struct CardRule;
}

namespace Quarrystone::Drovn::Game {

class CardStat {
public:
    CardStat() = default;
    virtual ~CardStat() = default;

    // Keeps the player and the level and copies the rule's mana cost and bounds. Every derived
    // record calls its base's Initialize first, then reads its own stats.
    virtual void Initialize(const SharedDataDefinitions::CardRule& rule, int32_t playerIndex, int32_t cardLevel);

    // The owner, 0 or 1.
    int32_t playerIndex = 0;
    // The index into the rule's stat lists, card-of-the-day boost included.
    int32_t cardLevel = 0;
    // Whole mana.
    int32_t manaCost = 0;
    // Where the card may be placed.
    SharedDataDefinitions::CardBounds bounds = SharedDataDefinitions::CardBounds::Untargeted;
};

// A troop card whose unit is spawned on the field or dropped from the air.
class SpawnUnitCardStat : public CardStat {
public:
    // Reads "spawnInTerritory" and "noAvoidanceForMilliseconds" when the rule has them.
    void Initialize(const SharedDataDefinitions::CardRule& rule, int32_t playerIndex, int32_t cardLevel) override;

    // The rule's SpawnsUnit.
    int32_t unitId = 0;
    bool spawnInTerritory = false;
    // An air drop's descent in ms.
    int64_t noAvoidanceForMilliseconds = 0;
};

// A troop card whose units appear at the player's castle, spawnCount of them at the next
// points of one of the castle's spawn patterns.
class SpawnUnitAtCastleCardStat : public SpawnUnitCardStat {
public:
    // "spawnCount" and "spawnPattern" are required.
    void Initialize(const SharedDataDefinitions::CardRule& rule, int32_t playerIndex, int32_t cardLevel) override;

    int32_t spawnCount = 0;
    // Index into the castle's spawn patterns, 0..11.
    int32_t spawnPattern = 0;
};

// The unit id is the rule's SpawnsUnit, set by Initialize.
inline constexpr auto kSpawnUnitCardStatKeys = StatKeys(
    StatKey::Optional("spawnInTerritory", &SpawnUnitCardStat::spawnInTerritory, false),
    StatKey::Optional("noAvoidanceForMilliseconds", &SpawnUnitCardStat::noAvoidanceForMilliseconds, 0));

inline constexpr auto kSpawnUnitAtCastleCardStatKeys =
    StatKeys(StatKey::Count("spawnCount", &SpawnUnitAtCastleCardStat::spawnCount),
             StatKey::Required("spawnPattern", &SpawnUnitAtCastleCardStat::spawnPattern));

// The hook of a card's own play logic; no card has one, and nothing in the battle asks it.
class CardLogicBase {
public:
    virtual ~CardLogicBase() = default;
    virtual int32_t CardID() const { return 0; }
    virtual bool ReasonableToPlayNow() const { return false; }
};

}  // namespace Quarrystone::Drovn::Game
