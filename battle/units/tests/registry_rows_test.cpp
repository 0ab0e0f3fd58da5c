// The registered rows of the target, movement, attack and damage kinds: which record, modifier and
// component each name builds. The units are assembled without being initialised, so no
// component meets the others it would work with.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "battle/units/capture_points/capture_point_unit_effect.h"
#include "battle/units/attacks/attack_stat.h"
#include "battle/units/attacks/continuous_attack.h"
#include "battle/units/attacks/melee_and_ranged_attack.h"
#include "battle/units/attacks/melee_attack.h"
#include "battle/units/attacks/multiple_attack.h"
#include "battle/units/attacks/no_attack.h"
#include "battle/units/attacks/projectile_attack.h"
#include "battle/units/damage/damage_stat.h"
#include "battle/units/damage/shaped_damage.h"
#include "battle/units/damage/simple_damage.h"
#include "battle/units/life/infantry_life_handler.h"
#include "battle/units/movement/movement_stat.h"
#include "battle/units/movement/movement_variants.h"
#include "battle/units/movement/walk_movement.h"
#include "battle/units/registry/unit_builder.h"
#include "battle/units/stats/unit_stats.h"
#include "battle/units/stats/unit_stats_modifier.h"
#include "battle/units/targeting/target_finders.h"
#include "battle/units/targeting/target_search_stat.h"
#include "battle/units/tests/support/factory_fixture.h"
#include "battle/units/unit.h"

namespace Quarrystone::Drovn::Game {
namespace {

using FactoryTesting::BaseStats;
using FactoryTesting::FactoryTestBattle;
using FactoryTesting::RuleStats;
using FactoryTesting::UnitComponents;
using FactoryTesting::UnitRule;

// Every key the records of these kinds read.
RuleStats EveryKey() {
    // One set of values serves every case, so a row finds its keys whichever record it builds. A
    // new record that reads another key needs that key added to the list below.
    RuleStats stats = BaseStats(500, 1000);
    for (const char* key :
         {"avoidancePriority", "movementSpeed", "stopMovementDuration", "accelerationRate", "decelerationRate",
          "decelerationDistance", "overrideDecelDistance", "minimumMoveSpeed", "repositioningDuration",
          "stuckCheckInterval", "stuckCheckDistance", "damage", "damageVsBuilding", "damageVsUlmog", "splashRadius",
          "secondaryDamage", "secondaryDamageVsBuilding", "secondaryDamageVsUlmog", "secondarySplashRadius",
          "extraSplashDamage", "extraSplashDamageVsBuilding", "extraSplashDamageVsUlmog", "extraSplashRadius",
          "lineLength", "lineWidth", "arcSplashMillidegrees", "maxDamage", "maxDamageVsUlmog", "maxDamageVsBuilding",
          "damageMultiplierPerTick", "minimumSearchRadius", "prioritySearchRadius", "turnSpeed", "attackRange",
          "attackDuration", "durationUntilDamage", "attackBreakRange", "secondaryAttackSpeed",
          "secondaryDurationUntilDamage", "secondaryAttackRange"})
        stats[key] = {1000};
    // A count, so it gets a small value of its own instead of the loop's 1000.
    stats["numberOfAttacks"] = {2};
    return stats;
}

// A unit assembled from a rule naming `name` for `kind`, by the built-in registry.
class Assembled {
public:
    // Puts the name into the slot of the kind under test and leaves the other slots unset, apart
    // from Face, so the registry's defaults fill them. The unit is then put together by hand in
    // three steps: the records from the rule, the modifier over those records, and the components
    // from the unit, the rule and the records. Nothing is initialised afterwards.
    Assembled(ComponentKind kind, const std::string& name) {
        UnitComponents components;
        // The same for every case, so a difference between two cases comes from the kind under
        // test.
        components.Face = "None";
        switch (kind) {
            case ComponentKind::Target:
                components.Target = name;
                break;
            case ComponentKind::Move:
                components.Move = name;
                break;
            case ComponentKind::Damage:
                components.Damage = name;
                break;
            case ComponentKind::Attack:
                components.Attack = name;
                break;
            default:
                break;
        }
        // The rule is registered under id 50, the id the stats are created with next.
        rule = &battle.AddRule(50, components, EveryKey());
        stats = std::make_shared<UnitStats>(50, 0, 0);
        // Fills the records. This has to come before the modifier is made over the same stats and
        // before the components are built from them.
        builder.CreateUnitStats(*stats, *rule, 0);
        unit = &battle.context.Spawn<Unit>(*battle.context.services.avoidanceAgentParameters, 1);
        // Set by hand because no factory is involved, and before the components are created; the
        // infantry test expects its effect to hold this same context.
        unit->gameSimulationContext = &battle.context;
        unit->unitStatsModifier = std::make_unique<UnitStatsModifier>(stats);
        builder.CreateUnitComponents(*unit, *rule, *stats);
    }

    // Declared first and so destroyed last: the rule and unit pointers below refer to objects
    // obtained from this battle, and this class deletes neither.
    FactoryTestBattle battle;
    UnitBuilder builder;
    UnitRule* rule = nullptr;
    std::shared_ptr<UnitStats> stats;
    Unit* unit = nullptr;
};

// Asks for exactly T. A dynamic_cast would also accept a class derived from T, and a row that
// builds the wrong variant could then pass. The null test comes first because typeid of a
// dereferenced null pointer throws std::bad_typeid, which would hide the plain failure.
template <class T, class P>
bool Is(const P* object) {
    return object != nullptr && typeid(*object) == typeid(T);
}

// The expected types differ from case to case but the test parameter must be one type, so each
// type is hidden behind a plain function pointer that answers yes or no.
struct RowCase {
    std::string name;
    bool (*record)(const UnitStats&);
    bool (*modifier)(const UnitStatsModifier&);
    bool (*component)(const Unit&);
};

// The function pointers say nothing useful in a failure message, so the name stands for the case.
void PrintTo(const RowCase& c, std::ostream* os) { *os << c.name; }

// The types come in as template arguments, so the lambdas capture nothing and can convert to the
// function pointers of RowCase.
template <class Stat, class Modifier, class Finder>
RowCase TargetCase(std::string name) {
    return {std::move(name), [](const UnitStats& s) { return Is<Stat>(s.targetSearchStat.get()); },
            [](const UnitStatsModifier& m) { return Is<Modifier>(m.targetSearchStat.get()); },
            [](const Unit& u) { return Is<Finder>(u.unitTarget); }};
}

class TargetRows : public ::testing::TestWithParam<RowCase> {};

// Checks the three results of one row separately, so a failure tells whether the record, the
// modifier or the finder is wrong. Several names share a record and modifier and differ in the
// finder alone.
TEST_P(TargetRows, BuildTheirRecordModifierAndFinder) {
    Assembled assembled(ComponentKind::Target, GetParam().name);
    EXPECT_TRUE(GetParam().record(*assembled.stats));
    EXPECT_TRUE(GetParam().modifier(*assembled.unit->unitStatsModifier));
    EXPECT_TRUE(GetParam().component(*assembled.unit));
}

using Plain = TargetSearchStat;
using PlainM = TargetSearchStatModifier;
using Prio = PriorityTargetSearchStat;
using PrioM = PriorityTargetSearchStatModifier;
using PrioMin = PriorityMinimumSearchStat;
using PrioMinM = PriorityMinimumSearchStatModifier;

// "Sideways" is not a catalogued target name, so it has to build exactly what "Nearest" builds.
// The case name also becomes the test's name, which limits it to letters, digits and underscores
// and forbids using one twice.
INSTANTIATE_TEST_SUITE_P(
    Names, TargetRows,
    ::testing::Values(TargetCase<Plain, PlainM, FindNearestEnemy>("Nearest"),
                      TargetCase<Plain, PlainM, FindNearestEnemy>("Sideways"),
                      TargetCase<Prio, PrioM, FindNearestEnemyPrioritizeBuilding>("PriorityBuilding"),
                      TargetCase<Plain, PlainM, MultipleRangedAttacksFindNearestEnemy>("MultiRanged"),
                      TargetCase<Prio, PrioM, FindFarthestEnemyPrioritizeTroops>("FarthestPriorityTroop"),
                      TargetCase<PrioMin, PrioMinM, FindNearestEnemyPrioritizeBuildingMin>("PriorityBuildingMin"),
                      TargetCase<MinRangeSearchStat, MinRangeSearchStatModifier, FindNearestEnemyMin>("NearestMin"),
                      TargetCase<Prio, PrioM, FindNearestEnemyPrioritizeFlying>("PriorityFlying"),
                      // The same finder as "PriorityBuilding".
                      TargetCase<Prio, PrioM, FindNearestEnemyPrioritizeBuilding>("PriorityHealth"),
                      TargetCase<Plain, PlainM, FindNearestEnemyOnlyUlmogOrBuilding>("OnlyUlmogOrBuilding"),
                      TargetCase<Prio, PrioM, FindNearestEnemyPrioritizeUlmogAndBuilding>("PriorityUlmogOrBuilding"),
                      TargetCase<Prio, PrioM, FindNearestEnemyPrioritizeUlmog>("PriorityUlmog"),
                      TargetCase<PrioMin, PrioMinM, FindNearestEnemyPrioritizeUlmogMin>("PriorityUlmogMin"),
                      TargetCase<MultiConeSearchStat, MultiConeSearchStatModifier,
                                 MultipleConeAttacksFindNearestEnemy>("MultiCone"),
                      TargetCase<Prio, PrioM, MultipleRangedAttacksPrioritizeUlmog>("MultiRangedPriorityUlmog"),
                      TargetCase<PrioMin, PrioMinM, FindNearestEnemyPriority>("Prioritized")),
    [](const ::testing::TestParamInfo<RowCase>& info) { return info.param.name; });

// There is no record or modifier check here because every movement name shares the same two types.
// The wheeled flag is read only for cases that build a VehicleMovement.
struct MoveCase {
    std::string name;
    bool (*component)(const Unit&);
    bool wheeled;
};

void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

class MoveRows : public ::testing::TestWithParam<MoveCase> {};

// The record and modifier are compared with fixed types; only the component depends on the name.
TEST_P(MoveRows, EveryNameHasTheMovementRecordAndItsComponent) {
    Assembled assembled(ComponentKind::Move, GetParam().name);
    EXPECT_TRUE(Is<MovementStat>(assembled.stats->movementStat.get()));
    EXPECT_TRUE(Is<MovementStatModifier>(assembled.unit->unitStatsModifier->movementStat.get()));
    EXPECT_TRUE(GetParam().component(*assembled.unit));
    // "Vehicle" and "WheeledVehicle" build the same class, so this flag is all that separates
    // them. For the walking and motionless cases the cast gives null and the flag is not looked
    // at.
    if (auto* vehicle = dynamic_cast<VehicleMovement*>(assembled.unit->unitMovement)) {
        EXPECT_EQ(vehicle->wheeledVehicle, GetParam().wheeled);
    }
}

// "Hover" is not catalogued and takes the default, a WalkMovement. "Infantry" has its own test
// further down, because it also changes the unit's life handler and effects.
INSTANTIATE_TEST_SUITE_P(
    Names, MoveRows,
    ::testing::Values(MoveCase{"Normal", [](const Unit& u) { return Is<WalkMovement>(u.unitMovement); }, false},
                      MoveCase{"Hover", [](const Unit& u) { return Is<WalkMovement>(u.unitMovement); }, false},
                      MoveCase{"None", [](const Unit& u) { return Is<NoMovement>(u.unitMovement); }, false},
                      MoveCase{"Vehicle", [](const Unit& u) { return Is<VehicleMovement>(u.unitMovement); }, false},
                      MoveCase{"WheeledVehicle", [](const Unit& u) { return Is<VehicleMovement>(u.unitMovement); },
                               true}),
    [](const ::testing::TestParamInfo<MoveCase>& info) { return info.param.name; });

// Holds pointers because std::type_info cannot be copied. The objects that typeid refers to last
// until the program ends, so the pointers stay valid.
struct RegistryRowsDamageCase {
    std::string name;
    bool (*record)(const UnitStats&);
    bool (*modifier)(const UnitStatsModifier&);
    // The component, or the parts of a combined one in order.
    std::vector<const std::type_info*> parts;
};

void PrintTo(const RegistryRowsDamageCase& c, std::ostream* os) { *os << c.name; }

// The parts are passed as a list and not as a template argument, since a combined damage has two
// or three of them and their order is checked.
template <class Stat, class Modifier>
RegistryRowsDamageCase DamageOf(std::string name, std::vector<const std::type_info*> parts) {
    return {std::move(name), [](const UnitStats& s) { return Is<Stat>(s.damageStat.get()); },
            [](const UnitStatsModifier& m) { return Is<Modifier>(m.damageStat.get()); }, std::move(parts)};
}

class DamageRows : public ::testing::TestWithParam<RegistryRowsDamageCase> {};

// Brings single and combined damage to one form, a list of exact types, so that one comparison
// serves both. "Normal" gives a list of one, "ExtraSplash" a list of three.
TEST_P(DamageRows, BuildTheirRecordModifierAndComponentParts) {
    Assembled assembled(ComponentKind::Damage, GetParam().name);
    EXPECT_TRUE(GetParam().record(*assembled.stats));
    EXPECT_TRUE(GetParam().modifier(*assembled.unit->unitStatsModifier));
    std::vector<const std::type_info*> built;
    // A combined damage is opened up and its parts are listed; the wrapper itself does not appear
    // in the expected types.
    if (auto* combined = dynamic_cast<MultipleDamage*>(assembled.unit->unitDamage)) {
        // The dereference matters: typeid of the pointer would give the interface pointer type for
        // every part.
        for (IUnitDamage* part : combined->parts()) built.push_back(&typeid(*part));
    } else {
        built.push_back(&typeid(*assembled.unit->unitDamage));
    }
    // Has to stop the test, because the loop below runs over the built parts and uses the same
    // index in the expected ones. With three built and two expected it would read past the end.
    ASSERT_EQ(built.size(), GetParam().parts.size());
    for (std::size_t i = 0; i < built.size(); ++i)
        EXPECT_EQ(*built[i], *GetParam().parts[i]) << "part " << i << " is " << built[i]->name();
}

// "Laser" is not catalogued and has to match "Normal". "MultiSourceLine" has the same record and
// modifier as "Line", so only its component tells the two apart.
INSTANTIATE_TEST_SUITE_P(
    Names, DamageRows,
    ::testing::Values(
        DamageOf<DamageStat, DamageStatModifier>("Normal", {&typeid(SimpleDamage)}),
        DamageOf<DamageStat, DamageStatModifier>("Laser", {&typeid(SimpleDamage)}),
        DamageOf<ArcSplashDamageStat, ArcSplashDamageStatModifier>("ArcSplash", {&typeid(ArcSplashDamage)}),
        DamageOf<SplashLineDamageStat, SplashLineDamageStatModifier>("SplashLine", {&typeid(SplashLineDamage)}),
        DamageOf<MultiDamageStat, MultiDamageStatModifier>("Multi", {&typeid(SimpleDamage), &typeid(SecondaryDamage)}),
        DamageOf<LineDamageStat, LineDamageStatModifier>("Line", {&typeid(LineDamage)}),
        DamageOf<ExtraSplashDamageStat, ExtraSplashDamageStatModifier>(
            "ExtraSplash", {&typeid(SimpleDamage), &typeid(SecondaryDamage), &typeid(ExtraSplashDamage)}),
        DamageOf<LineMultiDamageStat, LineMultiDamageStatModifier>("LineMulti",
                                                                   {&typeid(LineDamage), &typeid(SecondaryDamage)}),
        DamageOf<LineDamageStat, LineDamageStatModifier>("MultiSourceLine", {&typeid(MultiSourceLineDamage)}),
        DamageOf<ScalingDamageStat, ScalingDamageStatModifier>("Scaling", {&typeid(ScalingDamage)})),
    [](const ::testing::TestParamInfo<RegistryRowsDamageCase>& info) { return info.param.name; });

// Built like TargetCase, but looking at the attack slots of the stats, the modifier and the unit.
template <class Stat, class Modifier, class Attack>
RowCase AttackCase(std::string name) {
    return {std::move(name), [](const UnitStats& s) { return Is<Stat>(s.attackStat.get()); },
            [](const UnitStatsModifier& m) { return Is<Modifier>(m.attackStat.get()); },
            [](const Unit& u) { return Is<Attack>(u.unitAttack); }};
}

class AttackRows : public ::testing::TestWithParam<RowCase> {};

// The component check carries most of the weight: "Melee", "Projectile", "NonTrackingProjectile"
// and "MinRangeProjectile" all share the single-attack record and modifier.
TEST_P(AttackRows, BuildTheirRecordModifierAndAttack) {
    Assembled assembled(ComponentKind::Attack, GetParam().name);
    EXPECT_TRUE(GetParam().record(*assembled.stats));
    EXPECT_TRUE(GetParam().modifier(*assembled.unit->unitStatsModifier));
    EXPECT_TRUE(GetParam().component(*assembled.unit));
}

using Single = SingleAttackStat;
using SingleM = SingleAttackStatModifier;
using Multiple = MultipleAttackStat;
using MultipleM = MultipleAttackStatModifier;

// "Bite" is not catalogued, so it has to come out as "Melee", the default of this kind.
INSTANTIATE_TEST_SUITE_P(
    Names, AttackRows,
    ::testing::Values(AttackCase<Single, SingleM, MeleeAttack>("Melee"),
                      AttackCase<Single, SingleM, MeleeAttack>("Bite"),
                      AttackCase<Multiple, MultipleM, MeleeAndRangedAttack>("MeleeAndRanged"),
                      AttackCase<Single, SingleM, ProjectileAttack>("Projectile"),
                      AttackCase<Multiple, MultipleM, MultipleRangedAttacks>("MultiRanged"),
                      AttackCase<Single, SingleM, NonTrackingProjectileAttack>("NonTrackingProjectile"),
                      AttackCase<Single, SingleM, MinRangeProjectileAttack>("MinRangeProjectile"),
                      AttackCase<Multiple, MultipleM, MultipleLineAttacks>("MultiLine"),
                      AttackCase<ContinuousAttackStat, ContinuousAttackStatModifier, ContinuousAttack>("Continuous")),
    [](const ::testing::TestParamInfo<RowCase>& info) { return info.param.name; });

// The record and modifier slots are null, but the unit still gets an attack object, a NoAttack.
// Code that reads the attack record therefore has to allow for null even when the unit has an
// attack component. This is a plain test that shares only the suite's name; the parameterised ones
// run under the prefix "Names/".
TEST(AttackRows, NoneLeavesTheAttackSlotsEmpty) {
    Assembled assembled(ComponentKind::Attack, "None");
    EXPECT_EQ(assembled.stats->attackStat, nullptr);
    EXPECT_EQ(assembled.unit->unitStatsModifier->attackStat, nullptr);
    EXPECT_TRUE(Is<NoAttack>(assembled.unit->unitAttack));
}

// One movement name reaches into three places: the movement, the life handler and an effect on the
// unit. The life handler is the exact type expected although the rule names no life component, so
// the movement row's choice has to win over the life row's, whichever default that one picks.
TEST(MoveRows, InfantryTakesUpCapturePointsWithItsOwnLife) {
    Assembled assembled(ComponentKind::Move, "Infantry");
    Unit& unit = *assembled.unit;
    auto* movement = dynamic_cast<InfantryWalkMovement*>(unit.unitMovement);
    // The pointer is used again below, so the test cannot go on without it.
    ASSERT_NE(movement, nullptr);
    // The life row's handler is replaced.
    EXPECT_TRUE(Is<InfantryLifeHandler>(unit.unitLife));
    auto* duty = unit.GetUnitEffect<CapturePointUnitEffect>();
    ASSERT_NE(duty, nullptr);
    // The cast turns the movement into the interface the effect stores. With several base classes
    // the interface part may lie at another address than the whole object, so the two have to be
    // compared as the same type.
    EXPECT_EQ(duty->capturePointMovement, static_cast<ICapturePointMovement*>(movement));
    // The context the constructor gave the unit before its components were built.
    EXPECT_EQ(duty->context, &assembled.battle.context);
}

// As with attacks, the stats and the modifier hold null while the unit holds a real object, a
// NoDamage. "None" is a catalogued name with a row of its own, unlike "Laser", which ends up as
// SimpleDamage.
TEST(DamageRows, NoneLeavesTheDamageSlotsEmpty) {
    Assembled assembled(ComponentKind::Damage, "None");
    EXPECT_EQ(assembled.stats->damageStat, nullptr);
    EXPECT_EQ(assembled.unit->unitStatsModifier->damageStat, nullptr);
    EXPECT_TRUE(Is<NoDamage>(assembled.unit->unitDamage));
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game
