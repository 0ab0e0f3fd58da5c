// How a unit holds, updates and drops its effects: the timed countdown, the three lists and
// their walks (removals step back, appends are seen in the same pass), who may add what when,
// and a dead unit's effects, which are undone once and only once.

#include <gtest/gtest.h>

#include <vector>

#include "battle/base/game_constants.h"
#include "battle/units/effects/time_limited_effect.h"
#include "battle/units/effects/visualizer_effect.h"
#include "battle/units/tests/support/unit_test_battle.h"
#include "lockstep/errors.h"

using namespace Quarrystone;
using namespace Quarrystone::Drovn::Game;
using namespace Quarrystone::Drovn::Game::UnitTesting;

namespace {

std::vector<IUnitEffect*> Listed(const BattleList<IUnitEffect*>& effects) { return {effects.begin(), effects.end()}; }

// A timed effect that counts its calls.
class EffectListsTimed : public TimeLimitedEffect {
public:
    explicit EffectListsTimed(int64_t milliseconds) { millisecondsTillEffectExpires = milliseconds; }
    bool UpdateEffect(Unit& unit, int64_t elapsed) override {
        ++updates;
        return TimeLimitedEffect::UpdateEffect(unit, elapsed);
    }
    void EffectAdded(Unit&) override { ++added; }
    void EffectRemoved(Unit&) override { ++removed; }

    int32_t updates = 0;
    int32_t added = 0;
    int32_t removed = 0;
};

class SpecialTimed final : public EffectListsTimed {
public:
    using EffectListsTimed::EffectListsTimed;
};

TEST(TimeLimitedEffect, ExpiresAtTheUpdateThatUsesUpItsTime) {
    struct Case {
        int64_t milliseconds;
        int32_t updates;
    };
    for (const Case c : {Case{1000, 20}, Case{1001, 21}, Case{999, 20}, Case{50, 1}, Case{0, 1}, Case{-300, 1}}) {
        UnitTestBattle battle;
        TestUnit& t = battle.Make({});
        auto& effect = battle.Spawn<EffectListsTimed>(c.milliseconds);
        t.unit.AddEffect(effect);
        EXPECT_EQ(effect.added, 1);
        battle.Frames(c.updates - 1);
        EXPECT_EQ(effect.removed, 0) << c.milliseconds;
        EXPECT_EQ(t.unit.GetUnitEffects().size(), 1u) << c.milliseconds;
        battle.Frames(1);
        EXPECT_EQ(effect.updates, c.updates) << c.milliseconds;
        EXPECT_EQ(effect.removed, 1) << c.milliseconds;
        EXPECT_TRUE(t.unit.GetUnitEffects().empty()) << c.milliseconds;
        battle.Frames(3);
        EXPECT_EQ(effect.updates, c.updates) << c.milliseconds;
    }
}

TEST(TimeLimitedEffect, UntilRemovedOutlastsABattleAndWrapsNowhere) {
    UnitTestBattle battle;
    TestUnit& t = battle.Make({});
    auto& effect = battle.Spawn<EffectListsTimed>(TimeLimitedEffect::UntilRemoved);
    t.unit.AddEffect(effect);
    battle.Frames(200);
    EXPECT_EQ(effect.millisecondsTillEffectExpires, TimeLimitedEffect::UntilRemoved - 200 * 50);
    t.unit.RemoveEffect(effect);
    EXPECT_EQ(effect.removed, 1);
}

TEST(UnitEffects, AddEffectNeedsAUnitInPlayAndAlive) {
    UnitTestBattle battle;
    TestUnit& walking = battle.Make({.walkIn = true});
    auto& dropped = battle.Spawn<CountingEffect>();
    walking.unit.AddEffect(dropped);
    EXPECT_EQ(dropped.added, 0);
    EXPECT_TRUE(walking.unit.GetUnitEffects().empty());

    TestUnit& delayed = battle.Make({.enterPlayfieldMilliseconds = 500});
    delayed.unit.SetEnteringPlayDelay();
    ASSERT_FALSE(delayed.unit.Alive);
    delayed.unit.AddEffect(dropped);
    EXPECT_EQ(dropped.added, 0);

    // An intrinsic effect is attached at once and waits for the unit to come alive.
    auto& intrinsic = battle.Spawn<CountingEffect>();
    delayed.unit.AddIntrinsicEffect(intrinsic);
    EXPECT_EQ(intrinsic.added, 1);
    battle.Frames(9);  // 450 ms of the delay
    EXPECT_EQ(intrinsic.updates, 0);
    battle.Frames(1);  // the delay ends in this frame's update, before the unit effects run
    EXPECT_TRUE(delayed.unit.Alive);
    EXPECT_EQ(intrinsic.updates, 1);
}

TEST(UnitEffects, RemovalStepsBackAndAppendsAreSeenInTheSamePass) {
    UnitTestBattle battle;
    TestUnit& t = battle.Make({});
    auto& first = battle.Spawn<CountingEffect>();
    auto& second = battle.Spawn<CountingEffect>();
    auto& third = battle.Spawn<CountingEffect>();
    auto& appended = battle.Spawn<CountingEffect>();
    first.stopAfter = 1;  // leaves at its first update: second must still be updated
    second.onUpdate = [&](Unit& unit) {
        if (second.updates == 1) unit.AddIntrinsicEffect(appended);
    };
    for (auto* effect : {&first, &second, &third}) t.unit.AddEffect(*effect);

    battle.Frames(1);
    EXPECT_EQ(first.updates, 1);
    EXPECT_EQ(first.removed, 1);
    EXPECT_EQ(second.updates, 1);
    EXPECT_EQ(third.updates, 1);
    EXPECT_EQ(appended.updates, 1);
    EXPECT_EQ(Listed(t.unit.GetUnitEffects()), (std::vector<IUnitEffect*>{&second, &third, &appended}));
}

TEST(UnitEffects, AnEffectThatRemovesAnEarlierOneMakesTheWalkSkipTheNext) {
    // The walk reads its list by index as it stands: taking out an effect already updated this
    // frame moves the rest down by one, so the effect right after the remover waits a frame.
    UnitTestBattle battle;
    TestUnit& t = battle.Make({});
    auto& early = battle.Spawn<CountingEffect>();
    auto& remover = battle.Spawn<CountingEffect>();
    auto& skipped = battle.Spawn<CountingEffect>();
    remover.onUpdate = [&](Unit& unit) {
        if (remover.updates == 1) unit.RemoveEffect(early);
    };
    for (auto* effect : {&early, &remover, &skipped}) t.unit.AddEffect(*effect);
    battle.Frames(1);
    EXPECT_EQ(early.removed, 1);
    EXPECT_EQ(skipped.updates, 0);
    battle.Frames(1);
    EXPECT_EQ(skipped.updates, 1);
    EXPECT_EQ(remover.updates, 2);
}

TEST(UnitEffects, AnEffectThatKillsItsUnitIsUndoneOnce) {
    UnitTestBattle battle;
    TestUnit& t = battle.Make({.maxHealth = 1000});
    auto& before = battle.Spawn<CountingEffect>();
    auto& killer = battle.Spawn<CountingEffect>();
    auto& after = battle.Spawn<EffectListsTimed>(50);  // expires in the frame of the death
    killer.stopAfter = 1;
    killer.onUpdate = [&](Unit& unit) { t.life.TakeUnresistableDamage(unit, 5000); };
    for (IUnitEffect* effect : std::vector<IUnitEffect*>{&before, &killer, &after}) t.unit.AddEffect(*effect);

    battle.Frames(1);
    EXPECT_FALSE(t.unit.Alive);
    EXPECT_EQ(before.removed, 1);
    EXPECT_EQ(killer.removed, 1);
    // Updated after the death in the same pass, expired, and not undone a second time.
    EXPECT_EQ(after.updates, 1);
    EXPECT_EQ(after.removed, 1);
    // The others stay listed on the dead unit.
    EXPECT_EQ(Listed(t.unit.GetUnitEffects()), (std::vector<IUnitEffect*>{&before}));
}

TEST(UnitEffects, EffectsOfADeadUnitAreNotUndoneAgainWhenRemovedLater) {
    UnitTestBattle battle;
    TestUnit& t = battle.Make({.maxHealth = 1000});
    auto& granted = battle.Spawn<CountingEffect>();
    auto& other = battle.Spawn<CountingEffect>();
    t.unit.AddEffect(granted);
    t.unit.AddEffect(other);
    t.life.TakeDamage(t.unit, 1000);
    ASSERT_FALSE(t.unit.Alive);
    EXPECT_EQ(granted.removed, 1);

    // An aura letting go of the dead unit, or a batch removal: taken off, not undone again.
    t.unit.RemoveEffect(granted);
    t.unit.RemoveEffects({&other, &granted});
    EXPECT_EQ(granted.removed, 1);
    EXPECT_EQ(other.removed, 1);
    EXPECT_TRUE(t.unit.GetUnitEffects().empty());

    // Nothing of a dead unit is updated in later frames.
    battle.Frames(2);
    EXPECT_EQ(granted.updates, 0);

    // An effect attached after the death is undone by its own removal.
    auto& late = battle.Spawn<CountingEffect>();
    t.unit.AddIntrinsicEffect(late);
    t.unit.RemoveEffect(late);
    EXPECT_EQ(late.removed, 1);
}

TEST(UnitEffects, AnUnsummonedUnitsEffectsAreUndoneOnce) {
    UnitTestBattle battle;
    TestUnit& t = battle.Make({});
    auto& effect = battle.Spawn<CountingEffect>();
    t.unit.AddEffect(effect);
    t.unit.HandleUnsummon();
    t.unit.RemoveEffect(effect);
    EXPECT_EQ(effect.removed, 1);
    EXPECT_EQ(t.visualizer->Count("HandleUnspawn"), 1);
    EXPECT_EQ(t.unit.unitVisualizer, nullptr);
    EXPECT_EQ(battle.context.services.unitTracker->activePlayerUnitCount[0], 0);
}

TEST(UnitEffects, RemovingWhatIsNotAttachedCallsNothing) {
    UnitTestBattle battle;
    TestUnit& t = battle.Make({});
    auto& stranger = battle.Spawn<CountingEffect>();
    t.unit.RemoveEffect(stranger);
    t.unit.RemoveEnterPlayEffect(stranger);
    t.unit.RemoveAlwaysUpdateEffect(stranger);
    EXPECT_EQ(stranger.removed, 0);
}

TEST(UnitEffects, AlwaysUpdateEffectsRunWhileTheUnitIsNotAliveAndAreDroppedWhenItEntersPlay) {
    UnitTestBattle battle;
    TestUnit& t = battle.Make({.enterPlayfieldMilliseconds = 200});
    t.unit.SetEnteringPlayDelay();
    auto& descent = battle.Spawn<CountingEffect>();
    auto& shortOne = battle.Spawn<CountingEffect>();
    shortOne.stopAfter = 2;
    t.unit.AddAlwaysUpdateEffect(descent);
    t.unit.AddAlwaysUpdateEffect(shortOne);
    battle.Frames(3);
    EXPECT_EQ(descent.updates, 3);
    EXPECT_EQ(shortOne.removed, 1);  // told, though the unit is not alive
    battle.Frames(1);                // the delay ends: the list is emptied without a word
    EXPECT_TRUE(t.unit.Alive);
    EXPECT_TRUE(t.unit.GetAlwaysUpdateEffects().empty());
    EXPECT_EQ(descent.removed, 0);
    EXPECT_EQ(descent.updates, 3);
}

TEST(UnitEffects, EnterPlayEffectsPauseTheEnteringPlayCountdown) {
    UnitTestBattle battle;
    TestUnit& t = battle.Make({.enterPlayfieldMilliseconds = 100});
    t.unit.SetEnteringPlayDelay();
    auto& holding = battle.Spawn<CountingEffect>();
    holding.stopAfter = 5;
    t.unit.AddEnterPlayEffect(holding);
    battle.Frames(5);
    EXPECT_EQ(holding.removed, 1);
    EXPECT_EQ(t.unit.enteringPlayMillisecondsRemaining, 100);
    EXPECT_FALSE(t.unit.Alive);
    battle.Frames(2);
    EXPECT_TRUE(t.unit.Alive);
}

TEST(UnitEffects, LookupsByClassFindSubclassesInListOrder) {
    UnitTestBattle battle;
    TestUnit& t = battle.Make({});
    auto& special = battle.Spawn<SpecialTimed>(1000);
    auto& plain = battle.Spawn<EffectListsTimed>(1000);
    auto& healing = battle.Spawn<VisualizerEffect>(UnitEffectId::HealDamage, 1000);
    auto& corrupt = battle.Spawn<VisualizerEffect>(UnitEffectId::CorruptDamage, 1000);
    for (IUnitEffect* effect : std::vector<IUnitEffect*>{&special, &plain, &healing, &corrupt})
        t.unit.AddEffect(*effect);
    auto& parachute = battle.Spawn<EffectListsTimed>(1000);
    t.unit.AddAlwaysUpdateEffect(parachute);

    EXPECT_EQ(t.unit.GetUnitEffect<EffectListsTimed>(), &special);
    EXPECT_EQ(t.unit.GetUnitEffect<SpecialTimed>(), &special);
    EXPECT_EQ(t.unit.GetUnitEffects<EffectListsTimed>(), (std::vector<EffectListsTimed*>{&special, &plain}));
    EXPECT_EQ(t.unit.GetUnitEffects<TimeLimitedEffect>().size(), 4u);
    EXPECT_EQ(t.unit.GetVisualizerEffect(UnitEffectId::CorruptDamage), &corrupt);
    EXPECT_EQ(t.unit.GetVisualizerEffect(UnitEffectId::Burning), nullptr);
    EXPECT_EQ(t.unit.GetAlwaysUpdateEffect<EffectListsTimed>(), &parachute);
    EXPECT_EQ(t.unit.GetAlwaysUpdateEffect<SpecialTimed>(), nullptr);
}

TEST(VisualizerEffect, ShowsWhileAttachedAndOnlyWhereSomethingIsDrawn) {
    UnitTestBattle battle;
    TestUnit& t = battle.Make({});
    auto& shown = battle.Spawn<VisualizerEffect>(UnitEffectId::HealDamage, 100);
    t.unit.AddEffect(shown);
    ASSERT_NE(shown.visualizer, nullptr);
    const auto& visual = *battle.visualizers.effects.back();
    EXPECT_EQ(visual.effectIdentifier, static_cast<int32_t>(UnitEffectId::HealDamage));
    battle.Frames(2);
    EXPECT_EQ(visual.calls, (std::vector<std::string>{"Init", "RemoveEffect"}));

    auto& none = battle.Spawn<VisualizerEffect>(UnitEffectId::None, 100);
    t.unit.AddEffect(none);
    EXPECT_EQ(none.visualizer, nullptr);

    battle.visualizers.drawing = false;
    TestUnit& undrawn = battle.Make({});
    auto& hidden = battle.Spawn<VisualizerEffect>(UnitEffectId::HealDamage, 100);
    undrawn.unit.AddEffect(hidden);
    EXPECT_EQ(hidden.visualizer, nullptr);
    battle.Frames(2);  // removal with no visual to tell
    EXPECT_TRUE(undrawn.unit.GetUnitEffects().empty());
}

}  // namespace
