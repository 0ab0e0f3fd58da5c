#pragma once
// Spells that, in their first frame, lay a timed effect on every unit of their circle and then
// only keep their visual for effectDuration (leaving in the frame whose time reaches it);
// units that enter the circle later get nothing. The effects count their own time.
//
// Charge (HasteCard): a spell haste raising attack and movement speed.
// LastStand (LastStandCard): death immunity, up to maxAbsorbedDamage of absorbed damage.

#include <cstdint>
#include <memory>

#include "battle/simulation/spells/spell.h"
#include "battle/simulation/spells/spell_card_stats.h"
#include "battle/simulation/spells/spell_targeting.h"

namespace Quarrystone::Drovn::Game {

class HasteCardStat : public RadiusSpellCardStat {
public:
    void Initialize(const SharedDataDefinitions::CardRule& rule, int32_t playerIndex, int32_t cardLevel) override;

    // Per mille, added while hasted.
    int32_t attackSpeedMultiplierIncrease = 0;
    int32_t moveSpeedMultiplierIncrease = 0;
};

inline constexpr auto kHasteCardStatKeys =
    StatKeys(StatKey::Required("attackSpeedMultiplierIncrease", &HasteCardStat::attackSpeedMultiplierIncrease),
             StatKey::Required("moveSpeedMultiplierIncrease", &HasteCardStat::moveSpeedMultiplierIncrease));

class LastStandCardStat : public RadiusSpellCardStat {
public:
    void Initialize(const SharedDataDefinitions::CardRule& rule, int32_t playerIndex, int32_t cardLevel) override;

    // Milli-health a protected unit can absorb while it cannot die.
    int64_t maxAbsorbedDamage = 0;
};

inline constexpr auto kLastStandCardStatKeys =
    StatKeys(StatKey::Required("maxAbsorbedDamage", &LastStandCardStat::maxAbsorbedDamage));

// The shared shape: the circle's units get the effect in the first frame.
class UnitEffectSpell : public Spell {
public:
    void SimulationUpdate(int64_t elapsedMilliseconds) override;

    RadiusSpellTargetingHandler targetingHandler;

protected:
    // Spell base, then the visual. ArgumentException unless the stats are a RadiusSpellCardStat.
    void InitializeRadius(GameSimulationContext& context, int32_t playerIndex, Vector2Fixed position,
                          std::shared_ptr<const CardStat> cardStats);
    const RadiusSpellCardStat& RadiusStats() const { return *radiusStats_; }

private:
    std::shared_ptr<const RadiusSpellCardStat> radiusStats_;
};

class HasteCard final : public UnitEffectSpell {
public:
    // ArgumentException unless the stats are a HasteCardStat.
    void Initialize(GameSimulationContext& gameSimulationContext, int32_t playerIndex, Vector2Fixed position,
                    std::shared_ptr<const CardStat> cardStats) override;
    void CardStart() override;

    void HasteUnitsInRadius(const SpellTargets& hits, const HasteCardStat& radiusStats);

private:
    std::shared_ptr<const HasteCardStat> stats_;
};

class LastStandCard final : public UnitEffectSpell {
public:
    // ArgumentException unless the stats are a LastStandCardStat.
    void Initialize(GameSimulationContext& gameSimulationContext, int32_t playerIndex, Vector2Fixed position,
                    std::shared_ptr<const CardStat> cardStats) override;
    void CardStart() override;

    void DeathImmuneUnitsInRadius(const SpellTargets& hits, const LastStandCardStat& radiusStats);

private:
    std::shared_ptr<const LastStandCardStat> stats_;
};

}  // namespace Quarrystone::Drovn::Game
