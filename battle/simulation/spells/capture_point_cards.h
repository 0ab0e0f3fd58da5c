#pragma once
// Cards that act on a capture point their player holds: Fortify heals and armours it;
// RadioTower and WatchTower build a structure beside it. In its first frame the spell looks
// for the player's capture points whose edge lies within spellRadius of the played point and
// takes the last of them in the battle's list (the greatest Y among them), not the nearest.
// Without one the fortify card does nothing (its mana stays spent) and the building cards
// build at the player's castle instead. A capture point, and each player's castle, holds at
// most one such structure: a new one destroys the one before. The spell leaves in the frame
// whose time reaches effectDuration.

#include <cstdint>
#include <memory>

#include "battle/simulation/spells/spell.h"
#include "battle/simulation/spells/spell_card_stats.h"

namespace Quarrystone::Drovn::Game {

class CapturePointEffect;
class Unit;

class FortifyCapturePointCardStat : public RadiusSpellCardStat {
public:
    void Initialize(const SharedDataDefinitions::CardRule& rule, int32_t playerIndex, int32_t cardLevel) override;

    int32_t armorPercentAdd = 0;
    // Per mille of the capture point's maximum health.
    int32_t healMultiplier = 0;
};

inline constexpr auto kFortifyCapturePointCardStatKeys =
    StatKeys(StatKey::Required("armorPercentAdd", &FortifyCapturePointCardStat::armorPercentAdd),
             StatKey::Required("healMultiplier", &FortifyCapturePointCardStat::healMultiplier));

class EnhanceCapturePointCard : public Spell {
public:
    // ArgumentException unless the stats are a RadiusSpellCardStat.
    void Initialize(GameSimulationContext& gameSimulationContext, int32_t playerIndex, Vector2Fixed position,
                    std::shared_ptr<const CardStat> cardStats) override;
    void CardStart() override;
    void SimulationUpdate(int64_t elapsedMilliseconds) override;

    virtual void EnhanceCapturePoint(Unit& /*capturePointUnit*/) {}
    virtual void EnhanceBaseInstead() {}
    // The point is the spell owner's.
    virtual bool CapturePointIsValid(const CapturePointEffect& capturePoint) const;

protected:
    const RadiusSpellCardStat& RadiusStats() const { return *radiusStats_; }

private:
    std::shared_ptr<const RadiusSpellCardStat> radiusStats_;
};

class FortifyCapturePointCard final : public EnhanceCapturePointCard {
public:
    // ArgumentException unless the stats are a FortifyCapturePointCardStat.
    void Initialize(GameSimulationContext& gameSimulationContext, int32_t playerIndex, Vector2Fixed position,
                    std::shared_ptr<const CardStat> cardStats) override;
    // Heals healMultiplier per mille of the point's maximum health and adds the armour.
    void EnhanceCapturePoint(Unit& capturePointUnit) override;

    std::shared_ptr<const FortifyCapturePointCardStat> fortifyCardStats;
};

class SpawnOnCapturePointCard final : public EnhanceCapturePointCard {
public:
    // ArgumentException unless the stats are a SpawnUnitRadiusCardStat.
    void Initialize(GameSimulationContext& gameSimulationContext, int32_t playerIndex, Vector2Fixed position,
                    std::shared_ptr<const CardStat> cardStats) override;
    // Beside the point along X: its +X side at Y 0 or below, its -X side above.
    void EnhanceCapturePoint(Unit& capturePointUnit) override;
    // At the player's castle enhancement position.
    void EnhanceBaseInstead() override;

private:
    // Destroys a structure that still stands.
    static void Replace(Unit* previous);
    std::shared_ptr<const SpawnUnitRadiusCardStat> spawnStats_;
};

}  // namespace Quarrystone::Drovn::Game
