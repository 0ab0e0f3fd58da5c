// Choosing a row for a rule's component name, and the name tables.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "battle/units/registry/component_registry.h"
#include "battle/units/registry/unit_builder.h"
#include "battle/units/stats/unit_stats.h"
#include "lockstep/errors.h"
#include "rules/battle_ruleset.h"

namespace Quarrystone::Drovn::Game {
namespace {

using ::testing::HasSubstr;
using SharedDataDefinitions::UnitRule;

// Checks how a component table turns an optional name into a row, and pins the name lists the unit
// builder offers. Select has three outcomes: the row of that name, the default's row when the name
// is missing or outside the catalogue, and NotSupportedException when the name it settles on is
// catalogued but has no row. The first tests use small tables made here, from explicit rows or
// from a row list that also holds names still waiting for a row. The last ones read the builder's
// static catalogues and its built-in tables, where a name's position matters as well as its
// spelling.
ComponentTable MoveTable() {
    // "Normal" (the default) and "Vehicle" have rows; "Infantry" is a known name without one.
    return ComponentTable(ComponentKind::Move, UnitBuilder::MoveComponents, "Normal",
                          {{"Normal", {}, {}}, {"Vehicle", {}, {}}});
}

// No value stands for a rule that names no component at all, which is a different input from an
// empty string although both end at the default.
struct SelectCase {
    std::optional<std::string> name;
    std::string expectedRow;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SelectCase. Without it a failing case is printed as raw bytes.
void PrintTo(const SelectCase& c, std::ostream* os) {
    *os << (c.name ? "name '" + *c.name + "'" : std::string("no name")) << " selects " << c.expectedRow;
}

class ComponentTableSelect : public ::testing::TestWithParam<SelectCase> {};

TEST_P(ComponentTableSelect, PicksTheNamedRowOrTheDefault) {
    const ComponentTable table = MoveTable();
    EXPECT_EQ(table.Select(GetParam().name).name, GetParam().expectedRow);
}

INSTANTIATE_TEST_SUITE_P(Names, ComponentTableSelect,
                         ::testing::Values(SelectCase{"Vehicle", "Vehicle"}, SelectCase{"Normal", "Normal"},
                                           // Missing, empty, unknown and differently cased names
                                           // are not in the catalogue: the default.
                                           SelectCase{std::nullopt, "Normal"}, SelectCase{"", "Normal"},
                                           SelectCase{"Hover", "Normal"}, SelectCase{"vehicle", "Normal"},
                                           SelectCase{"Vehicle ", "Normal"}));

// "Infantry" is in the Move catalogue but not among the two rows. Falling back to "Normal" here
// would quietly give the unit another movement than its rule asks for, so the table throws. The
// message has to carry the kind and the quoted name, which is what leads a reader back to the
// rule.
TEST(ComponentTable, AKnownNameWithoutARowIsNotBuiltAsTheDefault) {
    const ComponentTable table = MoveTable();
    try {
        table.Select(std::string("Infantry"));
        FAIL() << "expected NotSupportedException";
    } catch (const NotSupportedException& error) {
        EXPECT_THAT(error.what(), HasSubstr("Move"));
        EXPECT_THAT(error.what(), HasSubstr("\"Infantry\""));
    }
}

// A default that is catalogued but has no row is accepted at construction and fails only when it
// is chosen. Here "None" selects its own row, while no name and "Sideways" both resolve to
// "Normal" and throw.
TEST(ComponentTable, ADefaultWithoutARowFailsForEveryNameOutsideTheRows) {
    const ComponentTable table(ComponentKind::Face, UnitBuilder::FaceComponents, "Normal", {{"None", {}, {}}});
    EXPECT_EQ(table.Select(std::string("None")).name, "None");
    EXPECT_THROW(table.Select(std::nullopt), NotSupportedException);
    EXPECT_THROW(table.Select(std::string("Sideways")), NotSupportedException);
}

// Construction refuses a row whose name is not catalogued, two rows of one name, and a default
// outside the catalogue.
TEST(ComponentTable, RowsMustCarryACatalogueNameOnce) {
    EXPECT_THROW(ComponentTable(ComponentKind::Move, UnitBuilder::MoveComponents, "Normal", {{"Hover", {}, {}}}),
                 ArgumentException);
    EXPECT_THROW(ComponentTable(ComponentKind::Move, UnitBuilder::MoveComponents, "Normal",
                                {{"Normal", {}, {}}, {"Normal", {}, {}}}),
                 ArgumentException);
    // No rows are given, so the default's name is the one thing left to refuse.
    EXPECT_THROW(ComponentTable(ComponentKind::Move, UnitBuilder::MoveComponents, "Hover", {}), ArgumentException);

    ComponentTable table = MoveTable();
    // Rows added later meet the same catalogue check as those given to the constructor.
    EXPECT_THROW(table.SetRow({"Hover", {}, {}}), ArgumentException);
}

TEST(ComponentTable, SetRowReplacesTheRowOfItsNameOrAddsOne) {
    ComponentTable table = MoveTable();
    int built = 0;
    // The step counts its own calls, so a count of 1 below shows that Select returns the new row
    // and not the one MoveTable gave "Vehicle".
    table.SetRow({"Vehicle", [&built](UnitStats&, const UnitRule&, int32_t) { ++built; }, {}});
    table.SetRow({"Infantry", {}, {}});

    // Two rows at the start, one replaced and one added make 3; a second "Vehicle" row would make
    // 4.
    EXPECT_EQ(table.rows().size(), 3u);
    UnitStats stats;
    table.Select(std::string("Vehicle")).buildStats(stats, UnitRule{}, 0);
    EXPECT_EQ(built, 1);
    EXPECT_EQ(table.Select(std::string("Infantry")).name, "Infantry");
}

// A rows file's list: built rows, a row that builds nothing, and names waiting for classes.
constexpr ComponentRowDeclaration kProbeRows[] = {
    {"Walk", [](UnitStats& stats, const UnitRule&, int32_t milliMana) { stats.level = milliMana; }},
    NotYetBuilt("Hover"),
    {"Stand"},
    NotYetBuilt("Dig"),
};
// Waiting names keep their place in the catalogue: "Hover" is at 1 and "Dig" at 3 although neither
// gets a row. The assertion below checks this while compiling.
constexpr auto kProbeCatalogue = CatalogueOf(kProbeRows);
static_assert(kProbeCatalogue.size() == 4 && kProbeCatalogue[1] == "Hover" && kProbeCatalogue[3] == "Dig");

// Four declared names give four catalogue entries but two rows, so a row's index is not its
// catalogue position: "Stand" is row 1 and catalogue entry 2. The table refers to the catalogue
// array itself, as the equal data pointers show, so that array has to outlive the table.
TEST(ComponentTable, ARowListGivesTheCatalogueInItsOrderAndRowsOnlyForBuiltNames) {
    const ComponentTable table(ComponentKind::Move, ComponentRowList{kProbeCatalogue, kProbeRows}, "Walk");
    EXPECT_EQ(table.catalogue().data(), kProbeCatalogue.data());
    ASSERT_EQ(table.rows().size(), 2u);
    EXPECT_EQ(table.rows()[0].name, "Walk");
    EXPECT_EQ(table.rows()[1].name, "Stand");
    EXPECT_TRUE(table.HasRow("Stand"));
    EXPECT_FALSE(table.HasRow("Hover"));

    UnitStats stats;
    // No name selects "Walk", whose step copies its last argument into the level; the 9 shows that
    // the argument arrives.
    table.Select(std::nullopt).buildStats(stats, UnitRule{}, 9);
    EXPECT_EQ(stats.level, 9);
    // A null step is no step: the row exists and builds nothing.
    EXPECT_FALSE(table.Select(std::string("Stand")).buildStats);
    EXPECT_FALSE(table.Select(std::string("Stand")).buildUnit);
    // A waiting name is refused; an unlisted one takes the default.
    for (const char* waiting : {"Hover", "Dig"})
        EXPECT_THROW(table.Select(std::string(waiting)), NotSupportedException) << waiting;
    EXPECT_EQ(table.Select(std::string("Fly")).name, "Walk");
    // A waiting name can be given its row later, as tests and new kits do.
    ComponentTable extended = table;
    extended.SetRow({"Hover", {}, {}});
    EXPECT_EQ(extended.Select(std::string("Hover")).name, "Hover");
}

// The catalogues the rules are written against, index = position. Each comes from its rows
// file's list, so a row added in the wrong place, or a name dropped, shows here.
TEST(UnitBuilderNames, EveryCatalogueListsTheKindsNamesInTheirOrder) {
    using Names = std::vector<std::string_view>;
    // Order counts as much as spelling, because IndexOfComponent answers with these positions. A
    // new name in the middle of a list shifts every later one.
    const std::vector<std::pair<ComponentKind, Names>> expected = {
        {ComponentKind::Life, {"Normal", "Decay", "RegenerateWithDelay"}},
        {ComponentKind::Death, {"Normal", "TriggeredExplode"}},
        {ComponentKind::Target,
         {"Nearest", "PriorityBuilding", "MultiRanged", "FarthestPriorityTroop", "PriorityBuildingMin",
          "HealNearestAlly", "NearestMin", "PriorityFlying", "PriorityHealth", "OnlyUlmogOrBuilding",
          "PriorityUlmogOrBuilding", "PriorityUlmog", "PriorityUlmogMin", "MultiCone", "MultiRangedPriorityUlmog",
          "Prioritized"}},
        {ComponentKind::Move, {"Normal", "None", "Infantry", "Vehicle", "WheeledVehicle"}},
        {ComponentKind::Attack,
         {"Melee", "None", "MeleeAndRanged", "Projectile", "MultiRanged", "NonTrackingProjectile",
          "MinRangeProjectile", "MultiLine", "Continuous"}},
        {ComponentKind::Damage,
         {"Normal", "None", "ArcSplash", "SplashLine", "Multi", "Line", "ExtraSplash", "LineMulti", "Decay", "Heal",
          "MultiSourceLine", "Scaling"}},
        {ComponentKind::Face, {"Normal", "None"}},
        {ComponentKind::Spawn, {"None", "Normal", "Random", "Triggered"}},
        {ComponentKind::Special,
         {"None", "Sniper", "Mortar", "Flamethrower", "Tank", "Shotgunner", "Destructible", "CombatEngineer",
          "TroopTransport", "AmmoDrop", "HalfTrack", "Medic", "ArmorPiercing", "Commando", "TankDestroyer",
          "Howitzer", "Grenadier", "Radioman", "PillBox", "SuperHeavyTank", "FlameTank", "Mechanic",
          "MachineGunTank", "WatchTower", "WarHero", "ATGunner"}},
    };
    for (const auto& [kind, names] : expected) {
        // Copied into a vector so that the comparison is by text and a failure prints both lists.
        const auto catalogue = UnitBuilder::Catalogue(kind);
        EXPECT_EQ(Names(catalogue.begin(), catalogue.end()), names) << ComponentKindName(kind);
    }
    // The named tables are the same lists.
    EXPECT_EQ(UnitBuilder::LifeComponents.data(), UnitBuilder::Catalogue(ComponentKind::Life).data());
    // Compares addresses, not text: an equal copy of the list would fail here.
    EXPECT_EQ(UnitBuilder::SpecialComponents.data(), UnitBuilder::Catalogue(ComponentKind::Special).data());
    EXPECT_EQ(UnitBuilder::DamageComponents.size(), 12u);
}

// Zero has two meanings, the first entry or no such entry, so a caller cannot tell them apart from
// the result alone.
TEST(UnitBuilderNames, IndexOfComponentAnswersThePositionOrZero) {
    EXPECT_EQ(UnitBuilder::IndexOfComponent(UnitBuilder::SpawnComponents, "Triggered"), 3);
    EXPECT_EQ(UnitBuilder::IndexOfComponent(UnitBuilder::SpecialComponents, "ATGunner"), 25);
    EXPECT_EQ(UnitBuilder::IndexOfComponent(UnitBuilder::TargetComponents, "Prioritized"), 15);
    EXPECT_EQ(UnitBuilder::IndexOfComponent(UnitBuilder::LifeComponents, "Normal"), 0);
    // Absent: the same as the first entry.
    EXPECT_EQ(UnitBuilder::IndexOfComponent(UnitBuilder::LifeComponents, "Immortal"), 0);
    // The Special list starts with "None" and has no "Normal", so this 0 is the answer for an
    // absent name.
    EXPECT_EQ(UnitBuilder::IndexOfComponent(UnitBuilder::SpecialComponents, "Normal"), 0);
}

// The rule starts with no Components at all, so Select has to cope with the whole block missing,
// not just with a missing name inside it.
TEST(UnitBuilderNames, TheBuiltInRegistryStartsEveryKindAndSelectsItsDefaults) {
    const UnitBuilder builder;
    UnitRule rule;
    // A rule without component names, and one whose special kind is the unlisted "Normal".
    EXPECT_EQ(builder.Select(ComponentKind::Life, rule).name, "Normal");
    EXPECT_EQ(builder.Select(ComponentKind::Face, rule).name, "Normal");
    EXPECT_EQ(builder.Select(ComponentKind::Death, rule).name, "Normal");
    EXPECT_EQ(builder.Select(ComponentKind::Spawn, rule).name, "None");
    // The block has to exist before a name is written into it; going through an empty optional is
    // undefined behaviour.
    rule.Components.emplace();
    rule.Components->Special = "Normal";
    EXPECT_EQ(builder.Select(ComponentKind::Special, rule).name, "None");
    // Relies on the kinds being numbered from 0 without gaps. Each table has to sit at the index
    // of its own kind and share that kind's catalogue.
    for (int32_t kind = 0; kind < kComponentKindCount; ++kind) {
        const ComponentTable& table = builder.Table(static_cast<ComponentKind>(kind));
        EXPECT_EQ(table.kind(), static_cast<ComponentKind>(kind));
        EXPECT_EQ(table.catalogue().data(), UnitBuilder::Catalogue(table.kind()).data());
    }
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game
