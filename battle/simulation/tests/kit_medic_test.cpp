// The medic and mechanic kit in a real battle: the retreat point and its scatter, the
// front-line rule, whom each heals, the mechanics' limiter, and an offset too small to scatter.

#include <gtest/gtest.h>

#include "battle/simulation/tests/support/kit_battle.h"
#include "battle/units/components/unit_life.h"
#include "battle/units/healing/mechanic_limiter_effect.h"
#include "battle/units/kits/medic_attack.h"
#include "lockstep/math/random_system.h"
#include "lockstep/math/trig.h"

namespace Quarrystone::Drovn::Game::Testing {
namespace {

using Lockstep::Math::Trig;
using Lockstep::Math::Vector2Fixed;

// The bundled healers at level 0.
constexpr int64_t kRetreatX = -8000;
// The retreat point is written as player 1 sees it. Player 0 gets both signs flipped, which gives
// (8000, -30000).
constexpr int64_t kRetreatY = 30000;
// Used in two ways: in full as the distance kept behind the front troop, and halved, 2000, as the
// bound of the scatter distance.
constexpr int64_t kRetreatOffset = 4000;
constexpr int64_t kMedicHeal = 14000;
constexpr int64_t kMechanicHeal = 30000;

// Serves medics and mechanics alike, since both carry the same attack class.
MedicAttack& HealerOf(Unit& unit) { return dynamic_cast<MedicAttack&>(*unit.unitAttack); }

// Predicts the scatter by drawing from a second battle with the same seed. Lockstep play depends
// on the order of draws, so a swap of distance and angle, or one draw more, must show up here.
TEST(KitMedic, InitializationDrawsDistanceThenAngleForTheScatterAndKeepsTheDefaultPoint) {
    for (int32_t player : {0, 1}) {
        KitBattle drawn(nullptr, 5);
        Lockstep::Math::RandomSystem& random = *drawn.context.services.randomSystem;
        // Distance comes before angle, as in the kit; each draw moves the generator on, so the
        // other order would give different values.
        const int32_t distance = random.genrand_intToN(static_cast<int32_t>(kRetreatOffset) / 2);
        const int32_t angle = random.genrand_intToN(360);

        KitBattle battle(nullptr, 5);
        Unit& medic = battle.Spawn(player, kMedicUnitId, {0, player == 0 ? -40000 : 40000});
        const MedicAttack& attack = HealerOf(medic);
        EXPECT_EQ(attack.retreatPositionOffset,
                  Vector2Fixed(distance * Trig::Cos(angle) / 1000, distance * Trig::Sin(angle) / 1000));
        const int64_t s = player == 1 ? 1 : -1;
        // At initialization the scatter is stored but not yet added: the point is the plain
        // default, and the offset comes in when the point is recomputed.
        EXPECT_EQ(attack.retreatPosition, Vector2Fixed(s * kRetreatX, s * kRetreatY)) << "player " << player;
        EXPECT_EQ(attack.retreatStopDistance, 1000);
        // Both battles have drawn the same two numbers.
        EXPECT_EQ(battle.context.services.randomSystem->genrand_int32(), random.genrand_int32());
    }
}

struct FrontCase {
    const char* name;
    int32_t friendId;
    int64_t friendY;
    bool frontLine;
};

class KitMedicFrontLine : public testing::TestWithParam<FrontCase> {};

// A troop at y = -10000 moves the point to (0, -14000) plus the scatter; x is 0 although the troop
// stands at -3000. Without a valid front troop the default point is used, scattered too.
TEST_P(KitMedicFrontLine, ARecomputedPointFollowsTheFrontTroop) {
    const FrontCase& c = GetParam();
    KitBattle battle;
    Unit& medic = battle.Spawn(0, kMedicUnitId, {-3000, -45000});
    battle.Spawn(0, c.friendId, {-3000, c.friendY});
    MedicAttack& attack = HealerOf(medic);
    // Nobody needs healing: the first search finds nobody and recomputes the point.
    battle.Frames(3);
    const Vector2Fixed expected = c.frontLine ? Vector2Fixed(0, c.friendY - kRetreatOffset)
                                              : Vector2Fixed(-kRetreatX, -kRetreatY);
    EXPECT_EQ(attack.retreatPosition, expected + attack.retreatPositionOffset);
}

// The limit itself is outside the band: a troop exactly at y = -30000 does not count as the front.
INSTANTIATE_TEST_SUITE_P(Cases, KitMedicFrontLine,
                         testing::Values(FrontCase{"TroopInTheBand", kStillTroopId, -10000, true},
                                         FrontCase{"TroopOnTheBandLimit", kStillTroopId, -30000, false},
                                         FrontCase{"UlmogIsNoFrontForAMedic", kStillUlmogId, -10000, false},
                                         FrontCase{"BuildingIsNoFront", kStillBuildingId, -10000, false}),
                         [](const testing::TestParamInfo<FrontCase>& info) { return std::string(info.param.name); });

// A heal of 0 marks a patient this healer must leave alone; any other value is the amount of one
// heal.
struct PatientCase {
    const char* name;
    int32_t healerId;
    int32_t patientId;
    int64_t heal;
};

class KitMedicPatients : public testing::TestWithParam<PatientCase> {};

TEST_P(KitMedicPatients, HealsOnlyItsKindOfAlly) {
    const PatientCase& c = GetParam();
    KitBattle battle;
    Unit& healer = battle.Spawn(0, c.healerId, {-3000, -33000});
    Unit& patient = battle.Spawn(0, c.patientId, {-3000, -28000});
    battle.Frames(2);
    patient.unitLife->TakeDamage(patient, 200000);
    // Read after the hit, so the checks measure healing and don't depend on how much of the 200000
    // got through.
    const int64_t damaged = patient.unitLife->currentLife();
    battle.Frames(150);
    if (c.heal == 0) {
        EXPECT_EQ(patient.unitLife->currentLife(), damaged);
        EXPECT_EQ(HealerOf(healer).currentTarget(), nullptr);
    } else {
        EXPECT_EQ(HealerOf(healer).currentTarget(), &patient);
        EXPECT_GT(patient.unitLife->currentLife(), damaged);
        // Life must have risen by whole heals, for example 14000, 28000 or 42000 for a medic. This
        // holds while the patient is still short of full life.
        EXPECT_EQ((patient.unitLife->currentLife() - damaged) % c.heal, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KitMedicPatients,
    testing::Values(PatientCase{"MedicHealsATroop", kMedicUnitId, kStillTroopId, kMedicHeal},
                    PatientCase{"MedicLeavesAnUlmog", kMedicUnitId, kStillUlmogId, 0},
                    PatientCase{"MedicLeavesABuilding", kMedicUnitId, kStillBuildingId, 0},
                    PatientCase{"MedicLeavesAMedic", kMedicUnitId, kMedicUnitId, 0},
                    PatientCase{"MechanicRepairsAnUlmog", kMechanicUnitId, kStillUlmogId, kMechanicHeal},
                    PatientCase{"MechanicRepairsABuildingUlmog", kMechanicUnitId, kStillBuildingUlmogId, kMechanicHeal},
                    PatientCase{"MechanicLeavesATroop", kMechanicUnitId, kStillTroopId, 0}),
    [](const testing::TestParamInfo<PatientCase>& info) { return std::string(info.param.name); });

// Three mechanics compete for one damaged ulmog, and two get it. The count is checked against the
// mechanics' own targets, so the limiter and the attacks must agree.
TEST(KitMechanic, TheLimiterAdmitsTwoAndFreesTheirSlotsOnceRepaired) {
    KitBattle battle;
    Unit& ulmog = battle.Spawn(0, kStillUlmogId, {-3000, -28000});
    std::vector<Unit*> mechanics;
    for (int32_t i = 0; i < 3; ++i) mechanics.push_back(&battle.Spawn(0, kMechanicUnitId, {-4000 + 1000 * i, -33000}));
    battle.Frames(2);
    ulmog.unitLife->TakeDamage(ulmog, 200000);
    battle.Frames(4);
    const auto* limiter = ulmog.GetUnitEffect<MechanicLimiterEffect>();
    ASSERT_NE(limiter, nullptr);
    EXPECT_EQ(limiter->currentCount, 2);
    int32_t repairing = 0;
    for (Unit* mechanic : mechanics) repairing += HealerOf(*mechanic).currentTarget() == &ulmog ? 1 : 0;
    EXPECT_EQ(repairing, 2);
    battle.FramesUntil([&] { return ulmog.unitLife->currentLifeFraction() >= 1000; }, 600);
    // The limiter gets one more frame to notice the full life and let its mechanics go; the effect
    // itself stays on the ulmog with a count of 0.
    battle.Frames(1);
    EXPECT_EQ(limiter->currentCount, 0);
}

// Half of 1 is 0 in integer division, so the scatter distance would be drawn from an empty range.
// The exception already comes out of Spawn, because the draw is part of the medic's
// initialization.
TEST(KitMedic, ARetreatOffsetBelowTwoEndsTheBattleInItsBadState) {
    KitBattle battle([](SharedDataDefinitions::BattleRuleset& rules) {
        SetStat(RuleOf(rules, kMedicUnitId), "retreatPointOffset", 1);
    });
    EXPECT_THROW(battle.Spawn(0, kMedicUnitId, {-3000, -33000}), DivideByZeroException);
}

}  // namespace
}  // namespace Quarrystone::Drovn::Game::Testing
