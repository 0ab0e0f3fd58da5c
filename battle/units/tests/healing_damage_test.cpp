// Healing damage in a battle of registry-built units: the heal by the target's kind, armour
// instead of a heal at full health, the splash around the healer, the healing mark, and the
// medic's search for the nearest ally that needs it.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "battle/units/components/unit_damage.h"
#include "battle/units/components/unit_life.h"
#include "battle/units/effects/visualizer_effect.h"
#include "battle/units/healing/heal_damage.h"
#include "battle/units/healing/healer_search.h"
#include "battle/units/healing/mechanic_limiter_effect.h"
#include "battle/units/tests/support/factory_fixture.h"

namespace Quarrystone::Drovn::Game {
namespace {

using namespace FactoryTesting;

// Builds a battle from five unit rules and checks what a healer's ApplyDamage does to life, armour
// and effects, and which ally the two searches return. HealBattle registers the rules, makes the
// units and remembers the damage each should take. Ready then runs one frame and deals that
// damage, and Heal adds a direct ApplyDamage from the healer, with no search or attack cycle in
// between. Tests that look at a search or at the mechanic limiter call Ready themselves.
constexpr int32_t kHealerId = 20;
constexpr int32_t kPatientId = 21;
constexpr int32_t kHealthyWallId = 22;
constexpr int32_t kVehicleId = 23;
constexpr int32_t kArmouredWallId = 24;

// A speed of 0 keeps units where a test puts them, so the distances still hold after frames have
// run.
RuleStats StandingStats(RuleStats stats) { return Moving(std::move(stats), 0); }

// The two flags are independent, so a unit can be a building and an ulmog at once. Maximum life is
// 1000000, so the default wound of 500000 leaves room for a heal to show in full.
RuleStats Patient(bool building, bool ulmog) {
    RuleStats stats = StandingStats(BaseStats(500, 1000000, building));
    stats["isUlmog"] = {ulmog ? 1 : 0};
    return stats;
}

struct HealBattle {
    // By default there is no splash and no armour share, so a test turns on just the part it looks
    // at.
    explicit HealBattle(int32_t splashRadius = 0, int32_t addArmorPercent = 0, int32_t healVsBuilding = 50000) {
        RuleStats healer = StandingStats(BaseStats(500, 1000000));
        healer["prioritySearchRadius"] = {3000};
        // Plain damage is 0 against each kind of target, so a change in life after ApplyDamage
        // comes from the heal values alone.
        healer["damage"] = {0};
        healer["damageVsBuilding"] = {0};
        healer["damageVsUlmog"] = {0};
        healer["splashRadius"] = {splashRadius};
        healer["healDamage"] = {80000};
        healer["healDamageVsBuilding"] = {healVsBuilding};
        healer["healDamageVsUlmog"] = {60000};
        healer["addArmorPercent"] = {addArmorPercent};
        battle.AddRule(kHealerId, Standing({.target = "HealNearestAlly", .damage = "Heal"}), healer);
        battle.AddRule(kPatientId, Standing(), Patient(false, false));
        battle.AddRule(kHealthyWallId, Standing(), Patient(true, false));
        battle.AddRule(kVehicleId, Standing(), Patient(false, true));
        battle.AddRule(kArmouredWallId, Standing(), Patient(true, true));
        // Stats are registered for player 0 here. A test that makes a unit for player 1 first adds
        // them with 1 as the second argument.
        for (int32_t id : {kHealerId, kPatientId, kHealthyWallId, kVehicleId, kArmouredWallId})
            battle.factory.AddUnitStat(id, 0, 0, 0);
    }

    // Hurt once it is in play (Ready).
    Unit& Make(int32_t unitId, Vector2Fixed position, int64_t damage = 500000, int32_t player = 0) {
        Unit& unit = battle.factory.CreateUnit(unitId, player, position);
        // A damage of 0 leaves the unit whole. Others wait in the list, since the damage is dealt
        // after the unit's first frame.
        if (damage > 0) wounds.push_back({&unit, damage});
        return unit;
    }
    // Everyone is in play and filed in the partition, and hurt.
    void Ready() {
        battle.Frames(1);
        for (auto [unit, damage] : wounds) unit->unitLife->TakeDamage(*unit, damage);
        // Emptied so that a second Ready hurts just the units made since the first.
        wounds.clear();
    }
    void Heal(Unit& healer, Unit& target) {
        Ready();
        healer.unitDamage->ApplyDamage(0, healer, &target);
    }

    // Units still to be hurt and by how much, filled by Make and emptied by Ready. The pointers do
    // not own the units.
    std::vector<std::pair<Unit*, int64_t>> wounds;

    FactoryTestBattle battle;
};

// Life starts at 500000 after the wound, so a heal of 80000 ends at 580000. The armoured wall
// could take 50000 as a building or 60000 as an ulmog, and takes 60000.
TEST(HealDamage, HealsByTheTargetsKind) {
    struct Case {
        int32_t unitId;
        int64_t healed;
    };
    // A building that is also an ulmog gets the larger of the two.
    for (const Case& c : {Case{kPatientId, 80000}, Case{kHealthyWallId, 50000}, Case{kVehicleId, 60000},
                          Case{kArmouredWallId, 60000}}) {
        HealBattle heal;
        Unit& healer = heal.Make(kHealerId, {0, -30000}, 0);
        Unit& target = heal.Make(c.unitId, {3000, -30000});
        heal.Heal(healer, target);
        EXPECT_EQ(target.unitLife->currentLife(), 500000 + c.healed) << c.unitId;
    }
}

TEST(HealDamage, TheHealersDamageDealtMultiplierDoesNotApply) {
    HealBattle heal;
    Unit& healer = heal.Make(kHealerId, {0, -30000}, 0);
    Unit& target = heal.Make(kPatientId, {3000, -30000});
    // If this multiplier counted, the heal would be more than the plain 80000 and life would end
    // above 580000.
    healer.AddDamageMultiplier(1000);
    heal.Heal(healer, target);
    EXPECT_EQ(target.unitLife->currentLife(), 580000);
}

TEST(HealDamage, ATargetAtFullHealthGainsItsShareAsArmourInstead) {
    // The share is in thousandths of the heal: 80000 * 500 / 1000 = 40000 armour.
    HealBattle heal(0, 500);
    Unit& healer = heal.Make(kHealerId, {0, -30000}, 0);
    Unit& whole = heal.Make(kPatientId, {3000, -30000}, 0);
    Unit& hurt = heal.Make(kPatientId, {-3000, -30000});
    heal.Heal(healer, whole);
    EXPECT_EQ(whole.unitLife->currentArmor(), 40000);
    EXPECT_EQ(whole.unitLife->currentLife(), 1000000);
    // The first Heal has already hurt this unit through Ready, so the damage is applied directly.
    // Below full health it gets the whole 80000 as life and no armour.
    healer.unitDamage->ApplyDamage(0, healer, &hurt);
    EXPECT_EQ(hurt.unitLife->currentArmor(), 0);
    EXPECT_EQ(hurt.unitLife->currentLife(), 580000);
}

TEST(HealDamage, WithoutAnArmourShareAFullTargetIsHealedAsUsual) {
    HealBattle heal;
    Unit& healer = heal.Make(kHealerId, {0, -30000}, 0);
    Unit& whole = heal.Make(kPatientId, {3000, -30000}, 0);
    heal.Heal(healer, whole);
    EXPECT_EQ(whole.unitLife->currentArmor(), 0);
    EXPECT_EQ(whole.unitLife->currentLife(), 1000000);
}

TEST(HealDamage, TheSplashIsCentredOnTheHealerAndHealsItToo) {
    // With a radius of 3000 around the healer, the neighbour at 2000 is reached. The unit 1500
    // from the target is not, since it stands 21500 from the healer; the target itself gets the
    // direct heal.
    HealBattle heal(3000);
    Unit& healer = heal.Make(kHealerId, {0, -30000});
    Unit& besideHealer = heal.Make(kPatientId, {2000, -30000});
    Unit& target = heal.Make(kPatientId, {20000, -30000});
    Unit& besideTarget = heal.Make(kPatientId, {21500, -30000});
    // Player 1 needs its own stats before the enemy can be made. That enemy stands about 1414 from
    // the healer, inside the splash, so its unchanged life is due to its side.
    heal.battle.factory.AddUnitStat(kPatientId, 1, 0, 0);
    Unit& enemy = heal.Make(kPatientId, {1000, -29000}, 500000, 1);
    heal.Heal(healer, target);
    EXPECT_EQ(target.unitLife->currentLife(), 580000);
    EXPECT_EQ(healer.unitLife->currentLife(), 580000);
    EXPECT_EQ(besideHealer.unitLife->currentLife(), 580000);
    EXPECT_EQ(besideTarget.unitLife->currentLife(), 500000);
    EXPECT_EQ(enemy.unitLife->currentLife(), 500000);
}

TEST(HealDamageEffect, OneMarkRenewedOnEveryHealAndNoneForASplashHealOfNothing) {
    // The last argument sets the heal for buildings to 0, which makes the wall a unit the splash
    // reaches but does not heal.
    HealBattle heal(3000, 0, 0);
    Unit& healer = heal.Make(kHealerId, {0, -30000});
    // Set at index 0, the same index that Heal passes to ApplyDamage; the damage component takes
    // ownership of the effect.
    healer.unitDamage->SetDamageEffect(0, std::make_unique<HealDamageEffect>(1000));
    Unit& wall = heal.Make(kHealthyWallId, {2500, -30000});
    Unit& target = heal.Make(kPatientId, {4000, -30000});
    heal.Heal(healer, target);
    VisualizerEffect* mark = target.GetVisualizerEffect(UnitEffectId::HealDamage);
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->millisecondsTillEffectExpires, 1000);
    EXPECT_NE(healer.GetVisualizerEffect(UnitEffectId::HealDamage), nullptr);
    // The wall in the splash is healed by 0: no mark.
    EXPECT_EQ(wall.GetVisualizerEffect(UnitEffectId::HealDamage), nullptr);

    // Ten frames of 50 ms take 500 off the 1000 ms mark. The next heal must set it back to 1000 on
    // the same object, so the count stays 1 and the pointer stays good.
    heal.battle.Frames(10);
    EXPECT_EQ(mark->millisecondsTillEffectExpires, 500);
    ASSERT_EQ(target.GetVisualizerEffect(UnitEffectId::HealDamage), mark);
    healer.unitDamage->ApplyDamage(0, healer, &target);
    EXPECT_EQ(target.GetUnitEffects<VisualizerEffect>().size(), 1u);
    EXPECT_EQ(mark->millisecondsTillEffectExpires, 1000);

    // The main target is marked even when healed by nothing.
    healer.unitDamage->ApplyDamage(0, healer, &wall);
    EXPECT_NE(wall.GetVisualizerEffect(UnitEffectId::HealDamage), nullptr);
}

// Each unit that must be passed over stands nearer than the hurt troop at 4000, so a missing
// filter would return the wrong unit. The first search runs without a valid patient and gives
// null.
TEST(MedicFindNearestAlly, TheNearestHurtTroopNoBuildingUlmogMedicOrEnemy) {
    HealBattle heal;
    // The medic filter goes by unit id, so a rule has to exist under exactly that id.
    heal.battle.AddRule(MedicFindNearestAlly::kMedicUnitId, Standing(), Patient(false, false));
    heal.battle.factory.AddUnitStat(MedicFindNearestAlly::kMedicUnitId, 0, 0, 0);
    heal.battle.factory.AddUnitStat(kPatientId, 1, 0, 0);
    Unit& healer = heal.Make(kHealerId, {0, -30000}, 0);
    heal.Make(kPatientId, {1000, -30000}, 0);                    // whole
    heal.Make(kHealthyWallId, {1200, -30000});                   // a building
    heal.Make(kVehicleId, {1400, -30000});                       // an ulmog
    heal.Make(MedicFindNearestAlly::kMedicUnitId, {1600, -30000});  // another medic
    heal.Make(kPatientId, {-1000, -30000}, 500000, 1);  // an enemy
    heal.Ready();
    EXPECT_EQ(healer.unitTarget->Find(healer, 0), nullptr);

    Unit& hurt = heal.Make(kPatientId, {4000, -30000});
    // Brings the new troop into the partition and hurts it; the earlier units take no second
    // wound.
    heal.Ready();
    EXPECT_EQ(healer.unitTarget->Find(healer, 0), &hurt);
}

TEST(MechanicFindNearestAlly, RepairsUlmogsButNotThoseWhoseLimiterIsFullOfOthers) {
    HealBattle heal;
    Unit& mechanic = heal.Make(kHealerId, {0, -30000}, 0);
    Unit& other = heal.Make(kHealerId, {0, -31000}, 0);
    // Replaces the search that the rule gave the healer, so the same unit now looks for ulmogs to
    // repair.
    mechanic.unitTarget = &heal.battle.units.Spawn<MechanicFindNearestAlly>();
    heal.Make(kPatientId, {800, -30000});  // a troop: not the mechanic's
    Unit& vehicle = heal.Make(kVehicleId, {2000, -30000});
    Unit& wall = heal.Make(kArmouredWallId, {4000, -30000});
    heal.Ready();
    EXPECT_EQ(mechanic.unitTarget->Find(mechanic, 0), &vehicle);

    // The limiter has a single slot. Once the other mechanic holds it, the nearer vehicle at 2000
    // is skipped and the wall at 4000 is chosen, which also shows that a building is accepted if
    // it is an ulmog.
    auto& limiter = heal.battle.units.Spawn<MechanicLimiterEffect>(1);
    vehicle.AddEffect(limiter);
    limiter.AddMechanic(other);
    EXPECT_TRUE(limiter.AtMaxCapacity());
    EXPECT_EQ(mechanic.unitTarget->Find(mechanic, 0), &wall);

    limiter.RemoveMechanic(other);
    // The slot is taken again, this time by the searching mechanic itself. A full limiter must not
    // drive away a mechanic it already counts.
    limiter.AddMechanic(mechanic);
    EXPECT_EQ(limiter.currentCount, 1);
    EXPECT_EQ(mechanic.unitTarget->Find(mechanic, 0), &vehicle);
}

TEST(MechanicLimiterEffect, FreesTheSlotsOfDeadMechanicsAndAllOnceTheUnitIsRepaired) {
    HealBattle heal;
    Unit& first = heal.Make(kHealerId, {0, -30000}, 0);
    Unit& second = heal.Make(kHealerId, {0, -31000}, 0);
    Unit& vehicle = heal.Make(kVehicleId, {2000, -30000});
    heal.Ready();
    auto& limiter = heal.battle.units.Spawn<MechanicLimiterEffect>(2);
    vehicle.AddEffect(limiter);
    limiter.AddMechanic(first);
    // Adding the same mechanic twice takes one slot, so the count below is 2, not 3.
    limiter.AddMechanic(first);
    limiter.AddMechanic(second);
    EXPECT_EQ(limiter.currentCount, 2);

    first.unitLife->TakeDamage(first, 100000000);
    // The dead mechanic's slot is checked after a frame, as the limiter needs one to notice the
    // death.
    heal.battle.Frames(1);
    EXPECT_FALSE(limiter.ContainsMechanic(first));
    EXPECT_EQ(limiter.currentCount, 1);

    // The second mechanic is still alive here, so the empty count comes from the repair. The
    // limiter stays on the unit, ready for use again.
    vehicle.unitLife->HealToMaxHealth(vehicle);
    heal.battle.Frames(1);
    EXPECT_EQ(limiter.currentCount, 0);
    EXPECT_EQ(vehicle.GetUnitEffect<MechanicLimiterEffect>(), &limiter);
}

TEST(HealerSearchStatModifier, ATeamChangeTurnsTheAllyWordToTheNewSide) {
    HealBattle heal;
    Unit& healer = heal.Make(kHealerId, {0, -30000}, 0);
    const HealerSearchStatModifier& search = HealerSearchOf(healer);
    EXPECT_EQ(search.allySearchFlags & ObjectFlags::TeamMask, ObjectFlags::Team1);
    EXPECT_EQ(search.targetSearchFlags & ObjectFlags::TeamMask, ObjectFlags::Team2);
    // Teams count from 0, so 1 means Team2. The reference taken above sees the change, and both
    // words swap sides together.
    healer.unitStatsModifier->targetSearchStat->SetTeam(1);
    EXPECT_EQ(search.allySearchFlags & ObjectFlags::TeamMask, ObjectFlags::Team2);
    EXPECT_EQ(search.targetSearchFlags & ObjectFlags::TeamMask, ObjectFlags::Team1);
    // A number beyond the two sides leaves the ally word without a team bit.
    healer.unitStatsModifier->targetSearchStat->SetTeam(2);
    EXPECT_EQ(search.allySearchFlags & ObjectFlags::TeamMask, 0);
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game
