#pragma once
// The artillery barrage (cards BombingRun and ArtilleryBarrage, and the base of white
// phosphorus): a fixed number of shells fired one after another, each landing
// durationUntilDamage after it was fired and hitting the units within damageRadius of where it
// lands. Ulmog-class units take the damage only; every other unit, buildings included, is also
// knocked away from the point the barrage was played at (not from the shell).
//
// Where the shells land is planned in the spell's first frame. With a run (runDistance of at
// least 1 and at least two shells) they walk along a line through the played point, tilted by
// up to maxAngleOffset degrees (a quarter turn more toward the opponent with runOnYAxis), each
// scattered by up to maxPosOffset; a run along X played at negative X starts near the middle
// of the field. Without a run every shell is scattered within spellRadius of the played point.
//
// Random draws, in this order, from the battle's generator only: the tilt (none when
// maxAngleOffset is below 1), then for each shell its scatter distance and its scatter angle.
// A scatter limit of 0 is a DivideByZeroException, which ends the battle in its bad state.
//
// A shell fires in the frame whose spell time reaches its start time and lands in a later
// frame, the first whose time reaches its damage time: it never fires and lands in one frame.
// The barrage leaves in the frame of its last landing, unless waitToRemove holds it.

#include <cstdint>
#include <memory>
#include <vector>

#include "battle/simulation/spells/spell.h"
#include "battle/simulation/spells/spell_card_stats.h"
#include "battle/simulation/spells/spell_targeting.h"
#include "battle/units/battle_memory.h"

namespace Quarrystone::Drovn::Game {

class ArtilleryBarrageCardStat : public RadiusSpellCardStat {
public:
    void Initialize(const SharedDataDefinitions::CardRule& rule, int32_t playerIndex, int32_t cardLevel) override;

    // Milli-health per shell by target class.
    int32_t damage = 0;
    int32_t ulmogDamage = 0;
    int32_t damageVsBuilding = 0;
    // Milli-units: one shell's blast.
    int32_t damageRadius = 0;
    // Milliseconds from a shell's firing to its impact.
    int32_t durationUntilDamage = 0;
    // Milliseconds between the firing of two shells.
    int32_t durationUntilNextShot = 0;
    int32_t numberOfShots = 0;
    int32_t knockbackDuration = 0;
    int32_t knockbackSpeed = 0;
    // Milli-units; below 1 there is no run.
    int32_t runDistance = 0;
    // Whole degrees.
    int32_t maxAngleOffset = 0;
    // Milli-units: the scatter of each shell of a run.
    int32_t maxPosOffset = 0;
    bool runOnYAxis = false;
};

inline constexpr auto kArtilleryBarrageCardStatKeys = StatKeys(
    StatKey::Required("damage", &ArtilleryBarrageCardStat::damage),
    StatKey::Required("damageVsUlmog", &ArtilleryBarrageCardStat::ulmogDamage),
    StatKey::Required("damageVsBuilding", &ArtilleryBarrageCardStat::damageVsBuilding),
    StatKey::Required("damageRadius", &ArtilleryBarrageCardStat::damageRadius),
    StatKey::Required("durationUntilDamage", &ArtilleryBarrageCardStat::durationUntilDamage),
    StatKey::Required("durationUntilNextShot", &ArtilleryBarrageCardStat::durationUntilNextShot),
    StatKey::Count("numberOfShots", &ArtilleryBarrageCardStat::numberOfShots),
    StatKey::Required("knockbackDuration", &ArtilleryBarrageCardStat::knockbackDuration),
    StatKey::Required("knockbackSpeed", &ArtilleryBarrageCardStat::knockbackSpeed),
    StatKey::Required("runDistance", &ArtilleryBarrageCardStat::runDistance),
    StatKey::Required("maxAngleOffset", &ArtilleryBarrageCardStat::maxAngleOffset),
    StatKey::Required("maxPosOffset", &ArtilleryBarrageCardStat::maxPosOffset),
    StatKey::Optional("runOnYAxis", &ArtilleryBarrageCardStat::runOnYAxis, false));

// The barrage whose shells leave burning ground behind (card WhitePhosphorus).
class WhitePhosphorousCardStat : public ArtilleryBarrageCardStat {
public:
    void Initialize(const SharedDataDefinitions::CardRule& rule, int32_t playerIndex, int32_t cardLevel) override;

    // Milliseconds a burn lasts on a unit.
    int64_t burnEffectDuration = 0;
    // Milliseconds between two burn ticks.
    int64_t burnTickDuration = 0;
    // Milli-health per tick by target class.
    int64_t burnDamagePerTick = 0;
    int64_t burnDamagePerTickVsUlmogs = 0;
    int64_t burnDamagePerTickVsBuildings = 0;
    bool burnCausesPanic = false;
    bool panicOnlyWhenFatal = false;
};

inline constexpr auto kWhitePhosphorousCardStatKeys = StatKeys(
    StatKey::Required("burnEffectDuration", &WhitePhosphorousCardStat::burnEffectDuration),
    StatKey::Required("burnTickDuration", &WhitePhosphorousCardStat::burnTickDuration),
    StatKey::Required("burnDamagePerTick", &WhitePhosphorousCardStat::burnDamagePerTick),
    StatKey::Required("burnDamagePerTickVsUlmogs", &WhitePhosphorousCardStat::burnDamagePerTickVsUlmogs),
    StatKey::Required("burnDamagePerTickVsBuildings", &WhitePhosphorousCardStat::burnDamagePerTickVsBuildings),
    StatKey::Required("burnCausesPanic", &WhitePhosphorousCardStat::burnCausesPanic),
    StatKey::Required("panicOnlyWhenFatal", &WhitePhosphorousCardStat::panicOnlyWhenFatal));

class ArtilleryBarrageCard : public Spell {
public:
    struct ArtilleryShot {
        bool hasBeenFired = false;
        bool hasDoneDamage = false;
        // Milliseconds of spell time.
        int64_t startTime = 0;
        int64_t damageTime = 0;
        Vector2Fixed position;
    };

    // ArgumentException unless the stats are an ArtilleryBarrageCardStat.
    void Initialize(GameSimulationContext& gameSimulationContext, int32_t playerIndex, Vector2Fixed position,
                    std::shared_ptr<const CardStat> cardStats) override;
    // Plans every shell. OverflowException for a negative number of shots.
    void CardStart() override;
    void SimulationUpdate(int64_t elapsedMilliseconds) override;

    // One shell's blast on the units of hits.
    void DamageUnitsInRadius(const SpellTargets& hits, int32_t damage, int32_t damageVsUlmog, int32_t damageVsBuilding,
                             const ArtilleryBarrageCardStat& stats);

    int32_t shotsRemaining = 0;
    RadiusSpellTargetingHandler targetingHandler;
    // Keeps the spell after its last landing (white phosphorus burns on).
    bool waitToRemove = false;
    // On the battle's memory once the spell is initialised.
    BattleList<ArtilleryShot> shots;

protected:
    const ArtilleryBarrageCardStat& BarrageStats() const { return *stats_; }

private:
    std::shared_ptr<const ArtilleryBarrageCardStat> stats_;
};

// White phosphorus: an artillery barrage whose every shell, from its landing until
// effectDuration later, sets alight (or keeps alight) each living unit within its damageRadius,
// once per frame. The spell leaves in the frame after the last shell's ground stops burning;
// one without shells is an IndexOutOfRangeException in its first frame.
class WhitePhosphorousCard final : public ArtilleryBarrageCard {
public:
    // ArgumentException unless the stats are a WhitePhosphorousCardStat.
    void Initialize(GameSimulationContext& gameSimulationContext, int32_t playerIndex, Vector2Fixed position,
                    std::shared_ptr<const CardStat> cardStats) override;
    void CardStart() override;
    void SimulationUpdate(int64_t elapsedMilliseconds) override;

    void IgniteUnitsInRadius(const SpellTargets& hits, const WhitePhosphorousCardStat& wpStats);

    // One per shell: where it landed and when its ground stops burning (spell time, ms).
    BattleList<Vector2Fixed> burningPositions;
    BattleList<int64_t> burningDamageEndTimes;

private:
    std::shared_ptr<const WhitePhosphorousCardStat> wpStats_;
};

}  // namespace Quarrystone::Drovn::Game
