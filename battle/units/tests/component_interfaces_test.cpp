// The unit component interfaces can be implemented in full and driven through their pointers,
// and an effect that combines a behaviour base with marks stays one IUnitEffect. The unit itself
// is only declared here, so nothing below needs one.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <type_traits>
#include <vector>

#include "battle/units/components/find_target.h"
#include "battle/units/components/unit_attack.h"
#include "battle/units/components/unit_damage.h"
#include "battle/units/components/unit_death.h"
#include "battle/units/components/unit_effect.h"
#include "battle/units/components/unit_facing.h"
#include "battle/units/components/unit_life.h"
#include "battle/units/components/unit_movement.h"

using namespace Quarrystone::Drovn::Game;
namespace Game = Quarrystone::Drovn::Game;
using Quarrystone::Lockstep::Math::Vector2Fixed;
using Quarrystone::Lockstep::Unit::SeekBehaviors;
using ::testing::Return;

namespace {

// These checks run at compile time, so a broken interface stops the build before any test starts.
// Each interface must keep at least one pure virtual method, and its destructor must be virtual
// because components are deleted through base pointers: OneEffectDamage below holds its effect as
// an IDamageEffect. The mocks then show that the interfaces can be implemented, and the tests call
// them through base references.
static_assert(std::is_abstract_v<IUnitLife> && std::has_virtual_destructor_v<IUnitLife>);
static_assert(std::is_abstract_v<IUnitDeath> && std::has_virtual_destructor_v<IUnitDeath>);
static_assert(std::is_abstract_v<IFindTarget> && std::has_virtual_destructor_v<IFindTarget>);
static_assert(std::is_abstract_v<IUnitMovement> && std::has_virtual_destructor_v<IUnitMovement>);
static_assert(std::is_abstract_v<IUnitAttack> && std::has_virtual_destructor_v<IUnitAttack>);
static_assert(std::is_abstract_v<IUnitDamage> && std::has_virtual_destructor_v<IUnitDamage>);
static_assert(std::is_abstract_v<IDamageEffect> && std::has_virtual_destructor_v<IDamageEffect>);
static_assert(std::is_abstract_v<IUnitFacing> && std::has_virtual_destructor_v<IUnitFacing>);
static_assert(std::is_abstract_v<IUnitEffect> && std::has_virtual_destructor_v<IUnitEffect>);
// Pins the enumerators' numbers, so a renumbering, such as one caused by reordering the list,
// fails here at build time.
static_assert(static_cast<int>(MovementState::Immobilized) == 3);
static_assert(static_cast<int>(AttackPhase::FinishingAttack) == 4);

// Every mocked method carries override, so a changed name, parameter type or constness in the
// interface becomes a compile error here instead of a separate, unrelated method. Unit appears
// only as a reference or pointer, which is why its declaration is enough.
class MockMovement : public IUnitMovement {
public:
    // The enum needs the Game:: qualifier because inside this class the plain name MovementState
    // means the method. The namespace alias near the top of the file exists to allow it.
    MOCK_METHOD(Game::MovementState, MovementState, (), (const, override));
    MOCK_METHOD(Game::MovementState, DesiredMovementState, (), (const, override));
    MOCK_METHOD(bool, unitSelfControlled, (), (const, override));
    MOCK_METHOD(bool, unitMoving, (), (const, override));
    MOCK_METHOD(bool, overrideDeceleration, (), (const, override));
    MOCK_METHOD(void, SetOverrideDeceleration, (bool), (override));
    MOCK_METHOD(bool, forceFaceTarget, (), (const, override));
    MOCK_METHOD(void, SetForceFaceTarget, (bool), (override));
    MOCK_METHOD(bool, forceFaceSeekPoint, (), (const, override));
    MOCK_METHOD(void, SetForceFaceSeekPoint, (bool), (override));
    MOCK_METHOD(bool, forceFaceVelocity, (), (const, override));
    MOCK_METHOD(void, SetForceFaceVelocity, (bool), (override));
    MOCK_METHOD(bool, forceNoFacing, (), (const, override));
    MOCK_METHOD(void, SetForceNoFacing, (bool), (override));
    MOCK_METHOD(void, Initialize, (Unit&), (override));
    MOCK_METHOD(void, ApplyDesiredMovement, (Unit&), (override));
    MOCK_METHOD(void, PreMove, (Unit&, int64_t), (override));
    MOCK_METHOD(void, Move, (Unit&, int64_t), (override));
    MOCK_METHOD(bool, ApproachTarget, (Unit&, Unit*), (override));
    MOCK_METHOD(bool, ApproachPosition, (Unit&, Vector2Fixed), (override));
    MOCK_METHOD(bool, Stop, (Unit&), (override));
    MOCK_METHOD(void, ForceMovement, (Unit&, int64_t, Vector2Fixed), (override));
    MOCK_METHOD(void, SetCurrentSpeed, (Unit&, int32_t), (override));
    MOCK_METHOD(void, SetImmobilized, (Unit&), (override));
    MOCK_METHOD(void, CancelImmobilized, (Unit&), (override));
};

// A call with no scripted result returns gMock's default for the type, for example null for
// currentTarget and false for retreating.
class MockAttack : public IUnitAttack {
public:
    MOCK_METHOD(AttackPhase, currentAttackPhase, (), (const, override));
    MOCK_METHOD(Unit*, currentTarget, (), (const, override));
    MOCK_METHOD(bool, retreating, (), (const, override));
    MOCK_METHOD(void, SetRetreating, (bool), (override));
    MOCK_METHOD(void, Initialize, (Unit&), (override));
    MOCK_METHOD(void, TargetFound, (Unit&, int32_t, Unit*), (override));
    MOCK_METHOD(void, OptionalTargetFound, (Unit&, int32_t, Unit*), (override));
    MOCK_METHOD(void, Attack, (Unit&, int64_t), (override));
    MOCK_METHOD(void, InterruptAttacks, (Unit&), (override));
    MOCK_METHOD(void, KilledEnemy, (Unit&, Unit&), (override));
    MOCK_METHOD(void, UnitDied, (Unit&, Unit&), (override));
    MOCK_METHOD(void, HandleHealthChange, (Unit&), (override));
    MOCK_METHOD(void, OnAttackSuspended, (Unit&), (override));
    MOCK_METHOD(void, OnAttackResumed, (Unit&), (override));
};

// Amounts are int64_t, while the reverse multiplier calls and the last two knockback arguments are
// int32_t. The widths must match the interface exactly or override rejects them.
class MockLife : public IUnitLife {
public:
    MOCK_METHOD(int64_t, currentLife, (), (const, override));
    MOCK_METHOD(int64_t, currentLifeFraction, (), (const, override));
    MOCK_METHOD(int64_t, currentArmor, (), (const, override));
    MOCK_METHOD(int64_t, currentArmorFraction, (), (const, override));
    MOCK_METHOD(int64_t, currentDamageMultiplier, (), (const, override));
    MOCK_METHOD(void, Initialize, (Unit&), (override));
    MOCK_METHOD(void, TakeDamage, (Unit&, int64_t), (override));
    MOCK_METHOD(void, TakeUnresistableDamage, (Unit&, int64_t), (override));
    MOCK_METHOD(void, TakeDamageAndKnockback, (Unit&, int64_t, Vector2Fixed, int32_t, int32_t), (override));
    MOCK_METHOD(void, HealDamage, (Unit&, int64_t), (override));
    MOCK_METHOD(void, HealDamagePercent, (Unit&, int64_t, int64_t), (override));
    MOCK_METHOD(void, HealToMaxHealth, (Unit&), (override));
    MOCK_METHOD(void, AddDamageMutiplier, (int64_t), (override));
    MOCK_METHOD(void, SubtractDamageMultiplier, (int64_t), (override));
    MOCK_METHOD(void, AddDamageDivisor, (int64_t), (override));
    MOCK_METHOD(void, SubtractDamageDivisor, (int64_t), (override));
    MOCK_METHOD(void, SetDamageImmune, (), (override));
    MOCK_METHOD(void, RemoveDamageImmune, (), (override));
    MOCK_METHOD(void, IncreaseReverseDamageMultiplier, (int32_t), (override));
    MOCK_METHOD(void, DecreaseReverseDamageMultiplier, (int32_t), (override));
    MOCK_METHOD(void, SetDeathImmune, (), (override));
    MOCK_METHOD(void, RemoveDeathImmune, (), (override));
    MOCK_METHOD(void, AddArmor, (int64_t), (override));
    MOCK_METHOD(void, AddArmorPercent, (int64_t), (override));
    MOCK_METHOD(void, RemoveArmor, (int64_t), (override));
};

class MockFacing : public IUnitFacing {
public:
    MOCK_METHOD(void, Initialize, (Unit&), (override));
    // The point is passed by const reference here, whereas the movement methods take theirs by
    // value; each has to follow its own interface.
    MOCK_METHOD(void, DoFacing, (Unit&, int64_t, SeekBehaviors, const Vector2Fixed&), (override));
};

class MockFinder : public IFindTarget {
public:
    MOCK_METHOD(void, Initialize, (Unit&), (override));
    MOCK_METHOD(Unit*, Find, (Unit&, int32_t), (override));
};

class MockDeath : public IUnitDeath {
public:
    MOCK_METHOD(void, HandleDeath, (Unit&), (override));
};

// Reports its own destruction by raising a counter that lives in the test, so a release can still
// be seen once the object is gone. The counter is held by reference and must outlive the effect.
class CountingDamageEffect : public IDamageEffect {
public:
    explicit CountingDamageEffect(int& released) : released_(released) {}
    ~CountingDamageEffect() override { ++released_; }
    void ApplyDamageEffect(Unit&, Unit&) override {}

private:
    int& released_;
};

// A single component that keeps one effect whatever the index and replaces it on a later call.
class OneEffectDamage : public IUnitDamage {
public:
    void Initialize(Unit&) override {}
    // Ownership arrives by value, so the caller gives the effect up. The index is ignored: a
    // second call replaces the effect even when it names another index.
    void SetDamageEffect(int32_t, BattleOwned<IDamageEffect> damageEffect) override {
        // Move assignment destroys the effect held until now, within this call.
        damageEffect_ = std::move(damageEffect);
    }
    void ApplyDamage(int32_t, Unit& unit, Unit* toUnit) override {
        // Both checks are needed: the target is dereferenced to form a reference, and no effect is
        // held before the first SetDamageEffect.
        if (toUnit != nullptr && damageEffect_) damageEffect_->ApplyDamageEffect(unit, *toUnit);
    }

private:
    BattleOwned<IDamageEffect> damageEffect_;
};

// Every mock overrides every operation, so none of them is abstract.
static_assert(!std::is_abstract_v<MockMovement> && !std::is_abstract_v<MockAttack> && !std::is_abstract_v<MockLife> &&
              !std::is_abstract_v<MockFacing> && !std::is_abstract_v<MockFinder> && !std::is_abstract_v<MockDeath>);

// Expectations must be set before the calls they describe. Each one here means exactly one call,
// and a missing call is reported when the mock is destroyed at the end of the test.
TEST(ComponentInterfaces, AComponentIsDrivenThroughItsInterface) {
    MockMovement movement;
    MockAttack attack;
    MockLife life;
    EXPECT_CALL(movement, MovementState()).WillOnce(Return(MovementState::Immobilized));
    // The argument is matched too, so passing false would fail the test.
    EXPECT_CALL(movement, SetForceNoFacing(true));
    EXPECT_CALL(attack, currentTarget()).WillOnce(Return(nullptr));
    EXPECT_CALL(attack, SetRetreating(true));
    EXPECT_CALL(life, AddDamageDivisor(500));
    EXPECT_CALL(life, currentDamageMultiplier()).WillOnce(Return(500));

    // From here on the static types are the interfaces, so each call compiles only if the
    // interface itself offers the method, and reaches the mock by virtual dispatch.
    IUnitMovement& m = movement;
    IUnitAttack& a = attack;
    IUnitLife& l = life;
    EXPECT_EQ(m.MovementState(), MovementState::Immobilized);
    m.SetForceNoFacing(true);
    EXPECT_EQ(a.currentTarget(), nullptr);
    a.SetRetreating(true);
    l.AddDamageDivisor(500);
    // The 500 is the scripted return value; the mock does not derive it from the divisor added
    // just before.
    EXPECT_EQ(l.currentDamageMultiplier(), 500);
}

// The counters are declared outside the inner block so that they can be read after the component
// is destroyed. They go from 0 and 0, to 1 and 0 on replacement, to 1 and 1 at the end of the
// block.
TEST(ComponentInterfaces, DamageComponentOwnsItsEffectAndReleasesAReplacedOne) {
    int first = 0;
    int second = 0;
    {
        OneEffectDamage damage;
        IUnitDamage& component = damage;
        // The plain unique_ptr to the derived effect converts to the owner of the base that the
        // interface takes.
        component.SetDamageEffect(0, std::make_unique<CountingDamageEffect>(first));
        EXPECT_EQ(first, 0);
        component.SetDamageEffect(0, std::make_unique<CountingDamageEffect>(second));
        EXPECT_EQ(first, 1);  // released when replaced
        EXPECT_EQ(second, 0);
    }
    EXPECT_EQ(second, 1);  // released with the component
}

// A timed base that implements the effect interface, as the effects framework does.
class TimedEffect : public virtual IUnitEffect {
public:
    void EffectAdded(Unit&) override {}
    void EffectRemoved(Unit&) override {}
    bool UpdateEffect(Unit&, int64_t elapsedMilliseconds) override {
        // With 100 left, an update of 60 leaves 40 and returns true; another 60 leaves -20 and
        // returns false. Reaching exactly 0 also counts as expired.
        millisecondsTillEffectExpires -= elapsedMilliseconds;
        return millisecondsTillEffectExpires > 0;
    }
    // Starting at 0 means that an effect whose time was never set expires at its first update.
    int64_t millisecondsTillEffectExpires = 0;
};

// A timed effect that is both a spell effect and a healing dampener.
class MarkedEffect : public TimedEffect, public IUnitSpellEffect, public IUnitHealDampenEffect {
public:
    // UpdateEffect is not overridden here: the version in TimedEffect serves calls made through
    // the marks as well, because they share one virtual IUnitEffect base.
    void EffectAdded(Unit&) override {}
    void EffectRemoved(Unit&) override {}
    int64_t GetPercentHealingReduced() const override { return 300; }
};

// The conversion exists only while the base is unambiguous. If one mark inherited IUnitEffect
// without virtual, there would be two such bases and this would be false.
static_assert(std::is_convertible_v<MarkedEffect*, IUnitEffect*>, "one IUnitEffect subobject, not three");

TEST(ComponentInterfaces, AnEffectWithMarksIsOneUnitEffect) {
    MarkedEffect effect;
    std::vector<IUnitEffect*> unitEffects = {&effect};
    // Only the base type is known from here on, so the marks have to be found at run time.
    IUnitEffect* held = unitEffects.front();

    // Looking an effect up by the interface it implements, as the life component does.
    auto* dampener = dynamic_cast<IUnitHealDampenEffect*>(held);
    // An ASSERT, because the next line dereferences the pointer and must not run on null.
    ASSERT_NE(dampener, nullptr);
    EXPECT_EQ(dampener->GetPercentHealingReduced(), 300);
    EXPECT_NE(dynamic_cast<IUnitSpellEffect*>(held), nullptr);
    // Going down from a virtual base requires dynamic_cast; static_cast does not compile there.
    EXPECT_EQ(dynamic_cast<MarkedEffect*>(held), &effect);
    // Climbing back up from the mark, and on the next line from the timed base, must reach the
    // same address, which proves at run time that the base is shared.
    EXPECT_EQ(static_cast<IUnitEffect*>(dampener), held);
    EXPECT_EQ(static_cast<IUnitEffect*>(static_cast<TimedEffect*>(&effect)), held);

    TimedEffect plain;
    // The lookup must also be able to fail: an effect without the mark yields null, which is how a
    // caller tells the two apart.
    EXPECT_EQ(dynamic_cast<IUnitSpellEffect*>(static_cast<IUnitEffect*>(&plain)), nullptr);
}

}  // namespace
