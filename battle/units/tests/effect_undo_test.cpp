// Every effect gives back exactly what it changed: a unit's numbers after an effect was added
// and ran out, after it was added and the unit died, and after two of one kind overlapped and
// both ran out, equal its numbers before.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "battle/units/attacks/attack_stat.h"
#include "battle/units/components/unit_attack.h"
#include "battle/units/components/unit_movement.h"
#include "battle/units/damage/damage_stat.h"
#include "battle/units/effects/control_effects.h"
#include "battle/units/effects/death_immune_unit_effect.h"
#include "battle/units/effects/life_effects.h"
#include "battle/units/effects/stat_effects.h"
#include "battle/units/life/life_handler.h"
#include "battle/units/movement/movement_stat.h"
#include "battle/units/stats/unit_stats_modifier.h"
#include "battle/units/tests/support/effect_battle.h"

using namespace Quarrystone;
using namespace Quarrystone::Drovn::Game;
using namespace Quarrystone::Drovn::Game::EffectTesting;

namespace {

// Runs one list of effect makers through three scenarios and compares a snapshot of the unit taken
// before with one taken after. EffectUndoKinds supplies the makers, Subject a fresh battle with
// one troop, and NumbersOf the snapshot, which is compared as a whole. A new kind of effect needs
// only an entry in the list to go through all three tests, but a stat missing from Numbers goes
// unchecked for all of them.
constexpr int32_t kEffectUndoTroop = 900;

// What an effect may change, as the unit shows it.
struct Numbers {
    int64_t damageDealtMultiplier;
    int32_t movementSpeed;
    int32_t attackDuration;
    int32_t durationUntilDamage;
    int32_t attackRange;
    int64_t damage;
    int64_t damageVsBuilding;
    int64_t damageVsUlmog;
    int64_t damageTakenMultiplier;
    bool damageImmune;
    bool deathImmune;
    int32_t reversingDamageMultiplier;
    // Compared by address, as is facing: an effect that swaps the component has to put back the
    // same object, and an equal copy would count as a change.
    const IUnitAttack* attack;
    const IUnitFacing* facing;
    bool immobilized;
    bool spellImmune;
    // The defaulted comparison covers every field, so one added to the struct is checked without
    // further work. It still has to be added to NumbersOf and PrintTo by hand.
    friend bool operator==(const Numbers&, const Numbers&) = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Numbers; otherwise a failed comparison is printed in a generic form. The two immunities are
// printed side by side: "immune 10" means immune to damage but not to death.
void PrintTo(const Numbers& n, std::ostream* os) {
    *os << "{dealt " << n.damageDealtMultiplier << ", speed " << n.movementSpeed << ", attack " << n.attackDuration
        << "/" << n.durationUntilDamage << ", range " << n.attackRange << ", damage " << n.damage << "/"
        << n.damageVsBuilding << "/" << n.damageVsUlmog << ", taken " << n.damageTakenMultiplier << ", immune "
        << n.damageImmune << n.deathImmune << ", reverse " << n.reversingDamageMultiplier << ", attack "
        << n.attack << ", facing " << n.facing << ", immobilized " << n.immobilized << ", spell immune "
        << n.spellImmune << "}";
}

// The values are listed in the field order of Numbers. Several neighbours share a type, so
// swapping two of them would still compile and would put the wrong label on a printed difference.
Numbers NumbersOf(const Unit& unit) {
    const UnitStatsModifier& stats = *unit.unitStatsModifier;
    const auto& attack = dynamic_cast<const SingleAttackStatModifier&>(*stats.attackStat);
    const auto& life = dynamic_cast<const LifeHandler&>(*unit.unitLife);
    return {unit.currentDamageDealtMultiplier,
            stats.movementStat->movementSpeed,
            attack.attackDuration,
            attack.durationUntilDamage,
            attack.attackRange,
            stats.damageStat->damage,
            stats.damageStat->damageVsBuilding,
            stats.damageStat->damageVsUlmog,
            life.currentDamageMultiplier(),
            life.isDamageImmune(),
            life.isDeathImmune(),
            life.currentReversingDamageMultiplier(),
            unit.unitAttack,
            unit.unitFacing,
            unit.unitMovement->DesiredMovementState() == MovementState::Immobilized,
            static_cast<bool>(stats.lifeStat->isSpellImmune)};
}

// Makes one effect of a kind, timed to run out within timeMs (or, for armour, once its pool
// has decayed), ready to be added.
using Maker = std::function<IUnitEffect&(EffectBattle&, int64_t timeMs)>;

// Serves the classes that are made without arguments and get their time through the field; the
// stuns, fear and confusion take it in their constructor instead.
template <class T>
T& EffectUndoTimed(EffectBattle& battle, int64_t timeMs) {
    T& effect = battle.Make<T>();
    effect.millisecondsTillEffectExpires = timeMs;
    return effect;
}

// A maker of a timed effect of class T with its numbers set by set.
template <class T, class Set>
Maker TimedWith(Set set) {
    // The setter is captured by copy because the maker is called long after TimedWith has
    // returned. The return type must be spelled out: a deduced one would drop the reference and
    // yield a copy of the effect instead of the one the battle made.
    return [set](EffectBattle& battle, int64_t timeMs) -> IUnitEffect& {
        T& effect = EffectUndoTimed<T>(battle, timeMs);
        set(effect);
        return effect;
    };
}

// The name only labels failures. The maker builds a new effect on each call, which the overlap
// test relies on when it calls one maker twice.
struct EffectUndoKind {
    std::string name;
    Maker make;
    // Armour is one pool of the life that outlasts its effects; it is not among the numbers.
    bool changesNumbers = true;
};

std::vector<EffectUndoKind> EffectUndoKinds() {
    return {
        {"Stun", [](EffectBattle& b, int64_t t) -> IUnitEffect& { return b.Make<StunEffect>(t); }},
        {"SpellStun", [](EffectBattle& b, int64_t t) -> IUnitEffect& { return b.Make<SpellStunEffect>(t); }},
        {"ShotgunStun", [](EffectBattle& b, int64_t t) -> IUnitEffect& { return b.Make<ShotgunStunEffect>(t); }},
        {"Fear", [](EffectBattle& b, int64_t t) -> IUnitEffect& { return b.Make<FearEffect>(t); }},
        {"Confusion", [](EffectBattle& b, int64_t t) -> IUnitEffect& { return b.Make<ConfusionUnitEffect>(t); }},
        {"Berserk", TimedWith<BerserkUnitEffect>([](auto& e) {
             e.damageMultiplierIncrease = 300;
             // A factor of 1.333 seldom divides evenly, so an undo that scaled the rounded result
             // back would show: a duration of 1000 would become 750 and return as 999.
             e.attackSpeedMultiplierIncrease = 333;
             e.moveSpeedMultiplierIncrease = 170;
         })},
        {"Haste", TimedWith<HasteSpellEffect>([](auto& e) {
             e.attackSpeedMultiplierIncrease = 210;
             e.moveSpeedMultiplierIncrease = 130;
         })},
        {"HasteFromAura", TimedWith<HasteFromAuraEffect>([](auto& e) { e.attackSpeedMultiplierIncrease = 77; })},
        {"Slow", TimedWith<SlowMovementEffect>([](auto& e) { e.moveSpeedMultiplierDecrease = 333; })},
        {"Winter", TimedWith<RussianWinterUnitEffect>([](auto& e) { e.moveSpeedMultiplierDecrease = 450; })},
        {"DamageIncreaseAll", TimedWith<DamageIncreaseEffect>([](auto& e) {
             e.damageMultiplierIncrease = 250;
             e.damageTakenMultiplierDecrease = 150;
             e.rangeIncreaseMultiplier = 333;
         })},
        {"DamageIncreaseUlmog", TimedWith<DamageIncreaseFromAuraEffect>([](auto& e) {
             e.damageMultiplierType = 2;
             e.damageMultiplierIncrease = 333;
             e.damageTakenMultiplierDecrease = 70;
         })},
        {"Protection", TimedWith<ProtectionUnitEffect>([](auto& e) { e.damageTakenMultiplierDecrease = 333; })},
        {"ReverseDamage", TimedWith<ReverseDamageEffect>([](auto& e) { e.reverseDamageMultiplier = 500; })},
        {"DeathImmune", [](EffectBattle& b, int64_t t) -> IUnitEffect& { return EffectUndoTimed<DeathImmuneUnitEffect>(b, t); }},
        {"IncreaseDamageTaken", TimedWith<IncreaseDamageTakenEffect>([](auto& e) {
             // A tick takes three frames, so in 400 ms the increase grows at once, at 150 ms and
             // at 300 ms. The undo must return 3 x 70 = 210, not one step.
             e.tickDuration = 150;
             e.damageIncreasePerTick = 70;
             e.maxDamageIncrease = 1300;
         })},
        // Its panic is a confusion of its own, which runs out with it.
        {"BurningPanic", TimedWith<BurningUnitEffect>([](auto& e) {
             e.tickDuration = 100;
             e.damagePerTick = 10;
             // The panic is what makes this kind change the numbers, so it has to set in within
             // the three frames the death test waits.
             e.canCausePanic = true;
         })},
        {"DamageOverTime", TimedWith<DamageOverTimeUnitEffect>([](auto& e) {
             // A tick is shorter than a 50 ms frame: 400 ms hold 13 ticks but only 8 frames, so
             // some frames have to cover more than one.
             e.tickDuration = 30;
             e.damagePerTick = 10;
             e.unitEffectId = UnitEffectId::Burning;
         }),
         false},
        {"RegenerationWithVisual", TimedWith<RegenerationWithVisualEffect>([](auto& e) {
             e.millihealthPerSecond = 1000;
             e.unitEffectId = UnitEffectId::Healing;
         }),
         false},
        {"Armor",
         [](EffectBattle& b, int64_t t) -> IUnitEffect& {
             auto& e = b.Make<ArmorEffect>();
             // Armour gets no expiry time; its length comes from the pool. 400 ms become 80
             // points, gone in 4 frames at 20 a frame, and 5000 ms become 1000 points, which
             // outlast the death test's wait.
             e.armorAdd = t / 5;
             return e;
         },
         false},
    };
}

// The battle must be declared before the troop, because members are initialised in that order and
// the troop is spawned from the battle. The constructor body runs after both, so the decay rates
// are in place before the first frame.
struct Subject {
    EffectBattle battle{{Troop({.unitId = kEffectUndoTroop})}};
    Unit& troop = battle.Spawn(0, kEffectUndoTroop, {0, -10000});
    Subject() {
        // Armour decays by at least 20 a frame (the bundled minimum of 10 a second takes nothing
        // from a frame).
        battle.context.ruleset->MatchRuleset->ArmorDecayPerSecond = 1000;
        // 400 a second over 20 frames is 20 a frame. The proportional rate takes over above 400
        // points: a pool of 1000 loses 1000 / 20 = 50 in its first frame.
        battle.context.ruleset->MatchRuleset->MinArmorDecayPerSecond = 400;
        battle.Frames(1);
    }
};

// Effect visuals shown and not removed.
int32_t VisualsLeft(EffectBattle& battle) {
    int32_t left = 0;
    for (const auto& visual : battle.units.visualizers.effects)
        if (visual->calls.back() != "RemoveEffect") ++left;
    return left;
}

// Enough frames for an effect of timeMs, and armour of timeMs / 5 points, to be gone.
int32_t FramesFor(int64_t timeMs) { return static_cast<int32_t>(timeMs / 50) * 10 + 2; }

// A new Subject for each kind means that a kind which fails to undo itself cannot spoil the
// starting numbers of the next.
TEST(EffectUndo, AnEffectThatRunsOutGivesBackWhatItChanged) {
    for (const EffectUndoKind& kind : EffectUndoKinds()) {
        Subject s;
        const Numbers before = NumbersOf(s.troop);
        s.troop.AddIntrinsicEffect(kind.make(s.battle, 400));
        // 400 / 50 x 10 + 2 = 82 frames, about ten times the 8 the effect itself needs.
        s.battle.Frames(FramesFor(400));
        // Also catches effects started by the one under test, such as the confusion that burning
        // causes.
        EXPECT_TRUE(s.troop.GetUnitEffects().empty()) << kind.name;
        EXPECT_EQ(VisualsLeft(s.battle), 0) << kind.name;
        EXPECT_EQ(NumbersOf(s.troop), before) << kind.name;
    }
}

TEST(EffectUndo, AUnitThatDiesUnderAnEffectHasItGivenBack) {
    for (const EffectUndoKind& kind : EffectUndoKinds()) {
        Subject s;
        const Numbers before = NumbersOf(s.troop);
        // 5000 ms are 100 frames, so the effect is still attached when the unit dies and expiry
        // cannot do the undoing.
        s.troop.AddIntrinsicEffect(kind.make(s.battle, 5000));
        s.battle.Frames(3);
        if (kind.changesNumbers) {
            // Without this check a kind that never took hold would pass, since its numbers would
            // be equal before and after.
            EXPECT_NE(NumbersOf(s.troop), before) << kind.name << " changes nothing to check";
        }
        // Ordinary damage would not do: berserk makes the unit immune to it, reverse damage heals
        // from it and death immunity stops it at 1 life. The amount is far beyond the life of the
        // troop.
        s.troop.unitLife->TakeUnresistableDamage(s.troop, 10000000);
        // Ends the whole test, not just this kind, because the checks below mean nothing on a
        // living unit.
        ASSERT_FALSE(s.troop.Alive) << kind.name;
        // Read before another frame runs, so the numbers have to be given back as part of the
        // death itself.
        EXPECT_EQ(NumbersOf(s.troop), before) << kind.name;
        EXPECT_EQ(VisualsLeft(s.battle), 0) << kind.name;
        // Later frames must not tick the effect again or give it back a second time, which would
        // push the numbers past their start.
        s.battle.Frames(5);
        EXPECT_EQ(NumbersOf(s.troop), before) << kind.name;
    }
}

TEST(EffectUndo, TwoOverlappingEffectsOfOneKindGiveBackBoth) {
    for (const EffectUndoKind& kind : EffectUndoKinds()) {
        Subject s;
        const Numbers before = NumbersOf(s.troop);
        s.troop.AddIntrinsicEffect(kind.make(s.battle, 300));
        // Two frames are 100 ms of the first effect's 300, so the second is added while the first
        // is attached. For armour, 60 points less 2 x 20 leave 20 in the pool.
        s.battle.Frames(2);
        s.troop.AddIntrinsicEffect(kind.make(s.battle, 600));
        s.battle.Frames(FramesFor(300) - 2);  // the first is gone, the second still on
        s.battle.Frames(FramesFor(600));
        // If the second effect had saved the already changed values as its starting point, or the
        // first had reset the unit to neutral on ending, the sum here would be off.
        EXPECT_EQ(NumbersOf(s.troop), before) << kind.name;
    }
}

}  // namespace
