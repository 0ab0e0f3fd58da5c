// Golden run: two small armies walk at each other in a real lockstep loop, trade scripted
// blows (plain, knockback and unresistable), carry timed and permanent effects, arm a mine and
// die, for 240 frames. The frame hashes below were produced once by this code; every build
// (sanitized or optimised) must reproduce them bit for bit, and two runs must agree frame by
// frame. A change to them must be deliberate: run with DROVN_PRINT_GOLDEN=1 to print the list
// the current code produces.

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "battle/units/effects/death_immune_unit_effect.h"
#include "battle/units/effects/time_limited_effect.h"
#include "battle/units/tests/support/unit_test_battle.h"

using namespace Quarrystone;
using namespace Quarrystone::Drovn::Game;
using namespace Quarrystone::Drovn::Game::UnitTesting;
using Quarrystone::Lockstep::Math::Vector2Fixed;

namespace {

constexpr int kFrames = 240;

// A timed boost of the damage its unit deals, given back when it ends.
class Rage final : public TimeLimitedEffect {
public:
    explicit Rage(int64_t milliseconds) { millisecondsTillEffectExpires = milliseconds; }
    void EffectAdded(Unit& unit) override { unit.AddDamageMultiplier(400); }
    void EffectRemoved(Unit& unit) override { unit.SubtractDamageMultiplier(400); }
};

// A permanent armour that wears off a little every frame, and leaves once it is gone.
class WearingArmour final : public virtual IUnitEffect {
public:
    bool UpdateEffect(Unit& unit, int64_t) override {
        unit.unitLife->RemoveArmor(300);
        return unit.unitLife->currentArmor() > 0;
    }
    void EffectAdded(Unit& unit) override { unit.unitLife->AddArmor(12000); }
    void EffectRemoved(Unit&) override {}
};

class GoldenBattle {
public:
    // The set-up folds the generator's position into every frame hash.
    GoldenBattle() : battle(20260101) {
        battle.MakeCastle(0);
        battle.MakeCastle(1);
        for (int i = 0; i < 4; ++i) {
            const int64_t x = -6000 + 4000 * i;
            red.push_back(&battle.Make({.player = 0, .position = {x, -12000}, .maxHealth = 60000 + 5000 * i,
                                        .isUlmog = i == 3, .radius = 500 + 100 * i, .maxVelocity = 2500}));
            blue.push_back(&battle.Make({.player = 1, .position = {x + 700, 12000}, .maxHealth = 70000 - 4000 * i,
                                         .radius = 600, .maxVelocity = 2000 + 300 * i}));
        }
        mine = &battle.Make({.player = 0, .position = {1500, 0}, .death = DeathKind::Triggered,
                             .triggerTimerDuration = 60000, .triggerTickDuration = 150, .triggerCountdown = 400,
                             .triggerRadius = 3500});
        bomber = &battle.Make({.player = 1, .position = {-2000, 9000}, .maxHealth = 30000,
                               .maxVelocity = 1500, .death = DeathKind::Explosion, .explosionRadius = 3500});

        for (size_t i = 0; i < red.size(); ++i) {
            red[i]->unit.SetSeekOther(&blue[i]->unit, 800);
            blue[i]->unit.SetSeekOther(&red[(i + 1) % red.size()]->unit, 800);
            Strike(*red[i], blue[i]->unit, 7 + static_cast<int>(i), 6000, false);
            Strike(*blue[i], red[(i + 1) % red.size()]->unit, 9 - static_cast<int>(i), 5000, i % 2 == 0);
        }
        bomber->unit.SetSeekPoint({1500, 0}, 100);

        auto& rage = battle.Spawn<Rage>(3000);
        red[0]->unit.AddEffect(rage);
        blue[2]->unit.AddIntrinsicEffect(battle.Spawn<WearingArmour>());
        auto& lastStand = battle.Spawn<DeathImmuneUnitEffect>();
        lastStand.millisecondsTillEffectExpires = 6000;
        lastStand.maxAbsorbedDamage = 15000;
        blue[1]->unit.AddEffect(lastStand);

        // Every 50 frames the castles bleed, unresistably; at frame 150 the bomber goes off
        // among the red troops.
        battle.EveryFrame([this] {
            const int64_t frame = battle.loop.SimulationFrame();
            if (frame % 50 == 0) {
                for (Unit* castle :
                     {battle.context.battlefield.castleUnits[0], battle.context.battlefield.castleUnits[1]})
                    castle->unitLife->TakeUnresistableDamage(*castle, 25000);
            }
            if (frame == 150) bomber->life.TakeUnresistableDamage(bomber->unit, 40000);
        });
    }

    std::vector<uint64_t> Run() {
        std::vector<uint64_t> hashes;
        for (int i = 0; i < kFrames; ++i) {
            battle.Frames(1);
            hashes.push_back(battle.loop.frameHashValue());
        }
        return hashes;
    }

    UnitTestBattle battle;
    std::vector<TestUnit*> red;
    std::vector<TestUnit*> blue;
    TestUnit* mine = nullptr;
    TestUnit* bomber = nullptr;

private:
    // Every period frames of attacking, the unit hits its victim (through its damage-dealt
    // multiplier) once the two are close.
    void Strike(TestUnit& attacker, Unit& victim, int period, int64_t damage, bool knockback) {
        attacker.attack.onAttack = [&attacker, &victim, period, damage, knockback](Unit& unit) {
            if (attacker.attack.attacks % period != 0 || !victim.Alive) return;
            const Vector2Fixed offset = victim.Position - unit.Position;
            if (offset.Length() > 6000) return;
            victim.currentAttacker = &unit;
            if (knockback)
                victim.unitLife->TakeDamageAndKnockback(victim, unit.AdjustDamageDealt(damage), offset, 2000, 200);
            else
                victim.unitLife->TakeDamage(victim, unit.AdjustDamageDealt(damage));
        };
    }
};

// Every 20th frame's hash, then the last.
const std::vector<uint64_t> kGolden = {
    0x59804B18E2F9E1BBull,
    0x2DE13A0972A60BADull,
    0x889899922EB09C6Aull,
    0x1E272CCE6FB39581ull,
    0x9CC7E731B236D7CBull,
    0xEAC18C1312440EFAull,
    0x53A30718797E3D38ull,
    0x28201AA141D4F9E7ull,
    0x8B37938DC64778BFull,
    0x97809F8AC796CDC5ull,
    0x977D06A527B4BA45ull,
    0xA8F5FF724C2158C5ull,
    0xA8F5FF724C2158C5ull,
};

std::vector<uint64_t> Sampled(const std::vector<uint64_t>& hashes) {
    std::vector<uint64_t> sampled;
    for (size_t i = 19; i < hashes.size(); i += 20) sampled.push_back(hashes[i]);
    sampled.push_back(hashes.back());
    return sampled;
}

TEST(UnitBattleDeterminism, TwoRunsAgreeFrameByFrameAndMatchTheGoldenHashes) {
    GoldenBattle first;
    const std::vector<uint64_t> hashes = first.Run();
    GoldenBattle second;
    EXPECT_EQ(second.Run(), hashes);

    // The script does what it claims: deaths, an explosion and the mine's blast.
    int dead = 0;
    for (const auto* side : {&first.red, &first.blue})
        for (const TestUnit* t : *side) dead += t->unit.Alive ? 0 : 1;
    EXPECT_GE(dead, 2);
    EXPECT_FALSE(first.mine->unit.Alive);
    EXPECT_LT(first.battle.context.battlefield.castleUnits[0]->unitLife->currentLife(), 2000000);

    const std::vector<uint64_t> sampled = Sampled(hashes);
    if (std::getenv("DROVN_PRINT_GOLDEN") != nullptr) {
        for (uint64_t h : sampled) std::printf("    0x%016" PRIX64 "ull,\n", h);
    }
    EXPECT_EQ(sampled, kGolden);
}

}  // namespace
