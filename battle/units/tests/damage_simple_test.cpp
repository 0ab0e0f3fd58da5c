// Damage by target kind, through the attacker's and the target's multipliers to the
// milli-point, and the circular splash of the simple damage family.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "battle/units/damage/damage_stat.h"
#include "battle/units/damage/simple_damage.h"
#include "battle/units/life/life_stat.h"
#include "battle/units/stats/unit_stats_modifier.h"
#include "battle/units/tests/support/attack_fixture.h"
#include "lockstep/errors.h"

using namespace Quarrystone;
using namespace Quarrystone::Drovn::Game;
using namespace Quarrystone::Drovn::Game::AttackTesting;

namespace {

// Checks how much a hit takes, by target kind and through the multipliers on both sides, and then
// whom it reaches when it splashes or is forwarded to one of several parts. The first tests use
// one attacker and one target in a battle of their own; the splash tests share the Crowd fixture,
// which adds a target and an effect log. Control runs from ApplyDamage through the calculated
// amount to the target's life, and then to the damage effect and the kill credit. The constant is
// a default fighter's starting life, against which the damage is measured.
constexpr int64_t kDamageSimpleHealth = 1000000;

// Returns a new spec by value on each call, so a case can chain Building, Ulmog or Flying without
// touching another case.
FighterSpec DamageSimpleTroop() { return FighterSpec().Enemy().At(0, 1000); }

// Gives access to the live damage stat of an assembled unit, so a change made through it counts
// from the next calculation on.
DamageStatModifier& DamageStats(Fighter& fighter) { return *fighter.unit.unitStatsModifier->damageStat; }

TEST(DamageByKind, EachKindTakesItsValue) {
    struct Case {
        const char* kind;
        FighterSpec target;
        RuleStats damage;
        int64_t taken;
    };
    const RuleStats standard{{"damage", {1000}}, {"damageVsBuilding", {3000}}, {"damageVsUlmog", {2000}}};
    // Raises the ulmog value above the building value. With the standard set a building ulmog
    // takes 3000 out of 3000 and 2000, and with this one 5000 out of 3000 and 5000, so the larger
    // wins whichever kind it belongs to.
    const RuleStats strongUlmog{{"damage", {1000}}, {"damageVsBuilding", {3000}}, {"damageVsUlmog", {5000}}};
    const Case cases[] = {
        {"troop", DamageSimpleTroop(), standard, 1000},
        {"building", DamageSimpleTroop().Building(), standard, 3000},
        {"ulmog", DamageSimpleTroop().Ulmog(), standard, 2000},
        {"building ulmog", DamageSimpleTroop().Building().Ulmog(), standard, 3000},
        {"building ulmog, ulmog value larger", DamageSimpleTroop().Building().Ulmog(), strongUlmog, 5000},
        {"flying troop", DamageSimpleTroop().Flying(), standard, 1000},
    };
    for (const Case& c : cases) {
        // Each case gets its own battle, so that no unit or damage from the case before can count.
        AttackBattle battle;
        auto& damage = battle.Spawn<SimpleDamage>();
        Fighter& attacker = battle.Make(FighterSpec().Stats(c.damage), battle.Spawn<IdleAttack>(), damage);
        Fighter& target = battle.Make(c.target);
        battle.Frames(1);
        // Calculating changes no life, so the real hit below must take exactly this amount from a
        // full life.
        EXPECT_EQ(SimpleDamage::CalculateDamageByTargetTypeWithModifier(attacker.unit, target.unit), c.taken) << c.kind;
        damage.ApplyDamage(0, attacker.unit, &target.unit);
        EXPECT_EQ(kDamageSimpleHealth - target.life.currentLife(), c.taken) << c.kind;
    }
}

TEST(DamageByKind, TheTargetKindIsReadFromItsCurrentLifeFlags) {
    AttackBattle battle;
    Fighter& attacker = battle.Make(FighterSpec());
    Fighter& target = battle.Make(DamageSimpleTroop());
    // The unit was made as a troop; the flag is switched on the finished unit. The building value
    // applies at once, and the reset brings back the troop value, so the kind is not remembered
    // from assembly.
    target.unit.unitStatsModifier->lifeStat->isBuilding.SetValue(true);
    EXPECT_EQ(SimpleDamage::CalculateDamageByTargetTypeWithModifier(attacker.unit, target.unit), 3000);
    target.unit.unitStatsModifier->lifeStat->isBuilding.ResetToBaseStat();
    EXPECT_EQ(SimpleDamage::CalculateDamageByTargetTypeWithModifier(attacker.unit, target.unit), 1000);
}

// What the target's life shows after one hit, for an attacker and a target changed as the
// case says. Health 1 000 000 throughout unless the case lowers it first.
TEST(DamageByKind, DealtTakenAndHealedToTheMilliPoint) {
    struct Case {
        const char* name;
        int64_t damage;
        // Runs on the finished units just before the hit. It can change the attacker's stats, the
        // target's life or both.
        std::function<void(Fighter& attacker, Fighter& target)> prepare;
        // The life left and not the damage taken, because some cases heal and others stop at a
        // limit.
        int64_t lifeAfter;
    };
    // Factors are in thousandths and each step truncates. 999 * 1250 / 1000 = 1248.75 becomes
    // 1248, and 7 * 1500 / 1000 = 10.5 becomes 10. A stat multiplier of -2000 would leave -1 times
    // the damage and is floored at 0. Subtracting 1500 from the dealt multiplier leaves -0.5,
    // which deals nothing and does not heal.
    const Case cases[] = {
        {"plain", 1000, [](Fighter&, Fighter&) {}, kDamageSimpleHealth - 1000},
        {"dealt x1.25", 1000, [](Fighter& a, Fighter&) { a.unit.AddDamageMultiplier(250); }, kDamageSimpleHealth - 1250},
        {"dealt x1.25 truncates", 999, [](Fighter& a, Fighter&) { a.unit.AddDamageMultiplier(250); },
         kDamageSimpleHealth - 1248},
        {"dealt x1.5 of 7", 7, [](Fighter& a, Fighter&) { a.unit.AddDamageMultiplier(500); }, kDamageSimpleHealth - 10},
        {"damage stat +25%", 999, [](Fighter& a, Fighter&) { DamageStats(a).damage.AddMutiplier(250); },
         kDamageSimpleHealth - 1248},
        {"damage stat +25% and dealt x1.25", 999,
         [](Fighter& a, Fighter&) {
             // The stat's own bonus comes first and is truncated before the dealt multiplier sees
             // it: 999 becomes 1248, then 1560. Multiplying 999 by 1.5625 in one step would give
             // 1560.9, so the steps stay visible as two factors.
             DamageStats(a).damage.AddMutiplier(250);
             a.unit.AddDamageMultiplier(250);
         },
         kDamageSimpleHealth - 1560},  // 1248 x 1.25 = 1560
        {"damage stat floored at 0", 1000, [](Fighter& a, Fighter&) { DamageStats(a).damage.AddMutiplier(-2000); },
         kDamageSimpleHealth},
        {"negative dealt multiplier deals nothing", 1000,
         [](Fighter& a, Fighter&) { a.unit.SubtractDamageMultiplier(1500); }, kDamageSimpleHealth},
        {"taken halved", 1001, [](Fighter&, Fighter& t) { t.life.AddDamageDivisor(500); }, kDamageSimpleHealth - 500},
        {"taken +20% then halved", 1000,
         [](Fighter&, Fighter& t) {
             // The two factors multiply and do not add up: 1000 * 1.2 * 0.5 = 600, where summing
             // +20% and -50% would leave 700.
             t.life.AddDamageDivisor(500);
             t.life.AddDamageMutiplier(200);
         },
         kDamageSimpleHealth - 600},
        {"dealt x1.25, taken -30%", 999,
         [](Fighter& a, Fighter& t) {
             // The attacker's side is finished and truncated to 1248 before the target's reduction
             // of 30% is taken from it.
             a.unit.AddDamageMultiplier(250);
             t.life.AddDamageDivisor(300);
         },
         kDamageSimpleHealth - 873},  // 1248 x 700 / 1000 = 873.6
        {"armour soaks first", 1000, [](Fighter&, Fighter& t) { t.life.AddArmor(300); }, kDamageSimpleHealth - 700},
        {"armour soaks all", 1000, [](Fighter&, Fighter& t) { t.life.AddArmor(5000); }, kDamageSimpleHealth},
        {"reversed damage heals", 1000,
         [](Fighter&, Fighter& t) {
             // Makes room below the maximum first, since healing a unit at full life would show
             // nothing. A reverse multiplier of 500 then turns half of the 1000 damage into
             // healing.
             t.life.TakeUnresistableDamage(t.unit, 10000);
             t.life.IncreaseReverseDamageMultiplier(500);
         },
         kDamageSimpleHealth - 10000 + 500},
        {"reversed damage of x1.25 heals to the cap", 1000,
         [](Fighter& a, Fighter& t) {
             a.unit.AddDamageMultiplier(250);
             // Only 300 is missing while the reversed hit is worth 1000 * 1.25 = 1250, so the life
             // stops at its maximum.
             t.life.TakeUnresistableDamage(t.unit, 300);
             t.life.IncreaseReverseDamageMultiplier(1000);
         },
         kDamageSimpleHealth},
        {"death immunity holds one point", 1000,
         [](Fighter&, Fighter& t) {
             // Leaves 400, less than the 1000 about to arrive, so the hit would be fatal. Immunity
             // is set after this loss and holds the life at 1.
             t.life.TakeUnresistableDamage(t.unit, kDamageSimpleHealth - 400);
             t.life.SetDeathImmune();
         },
         1},
    };
    for (const Case& c : cases) {
        AttackBattle battle;
        auto& damage = battle.Spawn<SimpleDamage>();
        Fighter& attacker = battle.Make(FighterSpec().Stat("damage", static_cast<int32_t>(c.damage)),
                                        battle.Spawn<IdleAttack>(), damage);
        Fighter& target = battle.Make(DamageSimpleTroop());
        battle.Frames(1);
        // Applied after the frame and right before the hit, so the changes act on units that are
        // already in the battle.
        c.prepare(attacker, target);
        damage.ApplyDamage(0, attacker.unit, &target.unit);
        EXPECT_EQ(target.life.currentLife(), c.lifeAfter) << c.name;
        // Holds for the immunity case too, where the life is down to 1.
        EXPECT_TRUE(target.unit.Alive) << c.name;
    }
}

// A battle with an attacker at the origin, a target of radius 500 at (0, 5000) and a log for
// recorded effects. Tests add bystanders around the target and then run one frame before dealing
// damage.
struct Crowd {
    AttackBattle battle;
    EffectLog log;
    // Null when the component built by make is not a SimpleDamage. Such a test has to keep its own
    // pointer to the component.
    SimpleDamage* damage = nullptr;
    IdleAttack* attack = nullptr;
    Fighter* attacker = nullptr;
    Fighter* target = nullptr;

    // Without make the component is a plain SimpleDamage. The one radius is used for the main, the
    // secondary and the extra splash, so 0 turns off all three. The amounts differ from part to
    // part (1000, 400 and 70 against a troop), so the damage taken tells which part acted.
    explicit Crowd(int32_t splashRadius, const std::function<IUnitDamage&(AttackBattle&)>& make = {}) {
        attack = &battle.Spawn<IdleAttack>();
        IUnitDamage& component = make ? make(battle) : battle.Spawn<SimpleDamage>();
        damage = dynamic_cast<SimpleDamage*>(&component);
        attacker = &battle.Make(FighterSpec()
                                    .Damage(DamageRecord::ExtraSplash)
                                    .Stats({{"splashRadius", {splashRadius}},
                                            {"secondaryDamage", {400}},
                                            {"secondaryDamageVsBuilding", {600}},
                                            {"secondaryDamageVsUlmog", {500}},
                                            {"secondarySplashRadius", {splashRadius}},
                                            {"extraSplashDamage", {70}},
                                            {"extraSplashDamageVsBuilding", {90}},
                                            {"extraSplashDamageVsUlmog", {80}},
                                            {"extraSplashRadius", {splashRadius}}}),
                                *attack, component);
        target = &battle.Make(FighterSpec().Enemy().At(0, 5000).Radius(500));
    }
    Fighter& Add(const FighterSpec& spec) { return battle.Make(spec); }
};

TEST(SimpleDamageSplash, WithoutSplashOnlyTheTargetIsHitAndItsEffectStillActs) {
    Crowd crowd(0);
    crowd.damage->SetDamageEffect(0, std::make_unique<RecordingDamageEffect>(crowd.log, "first"));
    // SimpleDamage has a single effect slot and disregards the index, so index 3 replaces what
    // index 0 had set.
    crowd.damage->SetDamageEffect(3, std::make_unique<RecordingDamageEffect>(crowd.log, "second"));  // replaces
    // Only 100 from the target's centre, and still untouched, because a radius of 0 means no
    // splash at all.
    Fighter& beside = crowd.Add(FighterSpec().Enemy().At(0, 5100));
    crowd.battle.Frames(1);
    crowd.damage->ApplyDamage(0, crowd.attacker->unit, &crowd.target->unit);
    EXPECT_EQ(kDamageSimpleHealth - crowd.target->life.currentLife(), 1000);
    EXPECT_EQ(beside.life.currentLife(), kDamageSimpleHealth);
    ASSERT_EQ(crowd.log.entries.size(), 1u);
    EXPECT_STREQ(crowd.log.entries[0].effect, "second");
    EXPECT_EQ(crowd.log.entries[0].toUnit, &crowd.target->unit);
    EXPECT_EQ(crowd.log.entries[0].lifeAfterHit, kDamageSimpleHealth - 1000);  // after the damage
    EXPECT_EQ(crowd.target->unit.currentAttacker, nullptr);
}

TEST(SimpleDamageSplash, SplashHitsEveryOtherEnemyByItsKindAndNeverTheTargetTwice) {
    Crowd crowd(2000);
    crowd.damage->SetDamageEffect(0, std::make_unique<RecordingDamageEffect>(crowd.log, "hit"));
    Fighter& troop = crowd.Add(FighterSpec().Enemy().At(1500, 5000));
    // About 1118 from the target's centre, well inside the splash. It takes the building value,
    // since the amount is worked out for each unit hit and not once for the target.
    Fighter& building = crowd.Add(FighterSpec().Enemy().At(-1000, 5500).Building().Radius(800));
    Fighter& bird = crowd.Add(FighterSpec().Enemy().At(0, 6000).Flying());  // splash reaches the air
    // Its centre is 2600 away, but the radius of 700 brings its edge to 1900. The far unit has no
    // such radius to help it at 3000.
    Fighter& edge = crowd.Add(FighterSpec().Enemy().At(0, 7600).Radius(700));  // edge within 2000
    Fighter& far = crowd.Add(FighterSpec().Enemy().At(0, 8000));
    // Nearer to the target than any of the enemies hit, so only its side can spare it.
    Fighter& friendly = crowd.Add(FighterSpec().At(500, 5000));
    crowd.battle.Frames(1);
    crowd.damage->ApplyDamage(0, crowd.attacker->unit, &crowd.target->unit);

    EXPECT_EQ(kDamageSimpleHealth - crowd.target->life.currentLife(), 1000);
    EXPECT_EQ(kDamageSimpleHealth - troop.life.currentLife(), 1000);
    EXPECT_EQ(kDamageSimpleHealth - building.life.currentLife(), 3000);
    EXPECT_EQ(kDamageSimpleHealth - bird.life.currentLife(), 1000);
    EXPECT_EQ(kDamageSimpleHealth - edge.life.currentLife(), 1000);
    EXPECT_EQ(far.life.currentLife(), kDamageSimpleHealth);
    EXPECT_EQ(friendly.life.currentLife(), kDamageSimpleHealth);
    EXPECT_EQ(crowd.attacker->life.currentLife(), kDamageSimpleHealth);
    EXPECT_EQ(crowd.log.CountOn(crowd.target->unit), 1);
    // The target, the troop, the building, the bird and the edge unit, one entry for each.
    EXPECT_EQ(crowd.log.entries.size(), 5u);
    EXPECT_EQ(crowd.log.entries[0].toUnit, &crowd.target->unit);  // the target first
}

TEST(SimpleDamageSplash, TheKillerIsCreditedAndForgotten) {
    Crowd crowd(2000);
    // 800 health against a splash of 1000, so this bystander dies while the target, at full
    // health, survives both hits.
    Fighter& weak = crowd.Add(FighterSpec().Enemy().At(1000, 5000).Health(800));
    crowd.battle.Frames(1);
    crowd.damage->ApplyDamage(0, crowd.attacker->unit, &crowd.target->unit);
    EXPECT_FALSE(weak.unit.Alive);
    // The credit goes to the attacker's attack, even though the victim was hit by the splash and
    // was never the named target.
    EXPECT_EQ(crowd.attack->killed, (std::vector<Unit*>{&weak.unit}));
    // The reference to the attacker is cleared on a unit that died as well as on one that
    // survived.
    EXPECT_EQ(weak.unit.currentAttacker, nullptr);
    // A dead unit ignores later damage; the kill is not credited twice.
    crowd.damage->ApplyDamage(0, crowd.attacker->unit, &crowd.target->unit);
    EXPECT_EQ(crowd.attack->killed.size(), 1u);
}

TEST(SimpleDamageSplash, MultipleDamageForwardsEachIndexToItsPart) {
    SimpleDamage* simple = nullptr;
    SecondaryDamage* secondary = nullptr;
    ExtraSplashDamage* extra = nullptr;
    MultipleDamage* multiple = nullptr;
    // The lambda runs inside Crowd's constructor, so the four pointers are set once this statement
    // is done. The order of the vector fixes the indices: 0 simple, 1 secondary, 2 extra. The
    // return type must be spelled out, because a deduced one would drop the reference.
    Crowd crowd(2000, [&](AttackBattle& battle) -> IUnitDamage& {
        simple = &battle.Spawn<SimpleDamage>();
        secondary = &battle.Spawn<SecondaryDamage>();
        extra = &battle.Spawn<ExtraSplashDamage>();
        multiple = &battle.Spawn<MultipleDamage>(std::vector<IUnitDamage*>{simple, secondary, extra});
        return *multiple;
    });
    Fighter& near = crowd.Add(FighterSpec().Enemy().At(1000, 5000));
    Fighter& nearBuilding = crowd.Add(FighterSpec().Enemy().At(-1000, 5000).Building());
    multiple->SetDamageEffect(1, std::make_unique<RecordingDamageEffect>(crowd.log, "secondary"));
    // The effect went to part 1 alone; part 0 still has none.
    EXPECT_EQ(simple->damageEffect(), nullptr);
    EXPECT_NE(secondary->damageEffect(), nullptr);
    crowd.battle.Frames(1);

    Unit& attacker = crowd.attacker->unit;
    multiple->ApplyDamage(1, attacker, &crowd.target->unit);
    EXPECT_EQ(kDamageSimpleHealth - crowd.target->life.currentLife(), 400);
    EXPECT_EQ(kDamageSimpleHealth - near.life.currentLife(), 400);
    EXPECT_EQ(kDamageSimpleHealth - nearBuilding.life.currentLife(), 600);
    // Three units were hit: the target, the troop and the building. Later parts must not add to
    // this count, since they carry no effect.
    EXPECT_EQ(crowd.log.entries.size(), 3u);

    // The extra splash spares the target itself.
    multiple->ApplyDamage(2, attacker, &crowd.target->unit);
    EXPECT_EQ(kDamageSimpleHealth - crowd.target->life.currentLife(), 400);
    // The 400 from the secondary part plus 70. The building goes from 600 to 690 in the same way,
    // with the building value of 90.
    EXPECT_EQ(kDamageSimpleHealth - near.life.currentLife(), 470);
    EXPECT_EQ(kDamageSimpleHealth - nearBuilding.life.currentLife(), 690);

    multiple->ApplyDamage(0, attacker, &crowd.target->unit);
    // The 400 from before plus the full 1000 of the simple part.
    EXPECT_EQ(kDamageSimpleHealth - crowd.target->life.currentLife(), 1400);
    EXPECT_EQ(crowd.log.entries.size(), 3u);  // part 0 has no effect

    // The valid indices are 0 to 2. One past the end and a negative index both throw, and setting
    // an effect is checked in the same way as dealing damage.
    EXPECT_THROW(multiple->ApplyDamage(3, attacker, &crowd.target->unit), IndexOutOfRangeException);
    EXPECT_THROW(multiple->ApplyDamage(-1, attacker, &crowd.target->unit), IndexOutOfRangeException);
    EXPECT_THROW(multiple->SetDamageEffect(3, nullptr), IndexOutOfRangeException);
}

TEST(SimpleDamageSplash, SplashOnlyDamageCentresOnTheAttackerAndSparesNoEnemy) {
    // The written return type keeps this a reference to the spawned component; a deduced one would
    // try to return a copy.
    Crowd crowd(1500, [](AttackBattle& battle) -> IUnitDamage& { return battle.Spawn<SplashOnlyDamage>(); });
    // Inside the 1500 around the attacker. The fixture's own target at 5000 is outside it, which
    // shows that the circle is not drawn around a target.
    Fighter& close = crowd.Add(FighterSpec().Enemy().At(0, 1000));
    Fighter& friendly = crowd.Add(FighterSpec().At(0, 500));
    crowd.battle.Frames(1);
    crowd.damage->ApplyDamage(0, crowd.attacker->unit, &close.unit);
    // It is the named target and also stands in the circle, yet it takes 1000 only, as there is no
    // separate direct hit.
    EXPECT_EQ(kDamageSimpleHealth - close.life.currentLife(), 1000);  // the target, once
    EXPECT_EQ(crowd.target->life.currentLife(), kDamageSimpleHealth);  // far from the attacker
    EXPECT_EQ(friendly.life.currentLife(), kDamageSimpleHealth);
    EXPECT_EQ(crowd.attacker->life.currentLife(), kDamageSimpleHealth);
    // No target needed.
    crowd.damage->ApplyDamage(0, crowd.attacker->unit, nullptr);
    EXPECT_EQ(kDamageSimpleHealth - close.life.currentLife(), 2000);
}

TEST(SimpleDamageSplash, WronglyAssembledDamageFailsLoudly) {
    AttackBattle battle;
    auto& secondary = battle.Spawn<SecondaryDamage>();
    auto& simple = battle.Spawn<SimpleDamage>();
    Fighter& attacker = battle.Make(FighterSpec(), battle.Spawn<IdleAttack>(), secondary);  // a plain damage stat
    Fighter& target = battle.Make(DamageSimpleTroop());
    battle.Frames(1);
    // The attacker's damage stat has no secondary values for this component to read, so it throws
    // and does not deal 0.
    EXPECT_THROW(secondary.ApplyDamage(0, attacker.unit, &target.unit), InvalidOperationException);
    // SimpleDamage needs its target, while SplashOnlyDamage accepts null because its circle lies
    // around the attacker.
    EXPECT_THROW(simple.ApplyDamage(0, attacker.unit, nullptr), ArgumentNullException);
    Fighter& unarmed = battle.Make(FighterSpec().Damage(DamageRecord::None));
    // The component takes the attacker with each call and reads the damage from that unit, so the
    // same object fails for an attacker that has no damage stat.
    EXPECT_THROW(simple.ApplyDamage(0, unarmed.unit, &target.unit), InvalidOperationException);
    // The three failed calls left no partial damage behind.
    EXPECT_EQ(target.life.currentLife(), kDamageSimpleHealth);
    // Nothing to do without an extra-splash radius, target or not.
    ExtraSplashDamage extra;
    Fighter& splashless = battle.Make(FighterSpec().Damage(DamageRecord::ExtraSplash).Stats(
        {{"secondaryDamage", {1}}, {"secondaryDamageVsBuilding", {1}}, {"secondaryDamageVsUlmog", {1}},
         {"secondarySplashRadius", {0}}, {"extraSplashDamage", {1}}, {"extraSplashDamageVsBuilding", {1}},
         {"extraSplashDamageVsUlmog", {1}}, {"extraSplashRadius", {0}}}));
    // A radius of 0 ends the call before the target is looked at, which is why null is accepted
    // here.
    EXPECT_NO_THROW(extra.ApplyDamage(0, splashless.unit, nullptr));
}

}  // namespace
