// BoolModifier, StackableBoolModifier, ObjectFlagModifier and Vector2FixedModifier.

#include <gtest/gtest.h>

#include "battle/units/stats/stat_modifiers.h"
#include "lockstep/errors.h"

using namespace Quarrystone;
using namespace Quarrystone::Drovn::Game;
using Quarrystone::Lockstep::Math::Vector2Fixed;

namespace {

TEST(BoolModifier, SetAndReset) {
    BoolModifier modifier(true);
    EXPECT_TRUE(modifier);
    modifier.SetValue(false);
    EXPECT_FALSE(modifier);
    modifier.SetValue(true);  // setting the base value is allowed on a plain flag
    modifier.SetValue(false);
    modifier.ResetToBaseStat();
    EXPECT_TRUE(modifier);
}

TEST(StackableBoolModifier, LastsUntilTheLastHolderUnsetsIt) {
    StackableBoolModifier modifier(false);
    modifier.SetValue(true);
    modifier.SetValue(true);
    modifier.UnsetValue();
    EXPECT_TRUE(modifier);
    modifier.UnsetValue();
    EXPECT_FALSE(modifier);
}

TEST(StackableBoolModifier, SettingTheBaseValueFailsAndChangesNothing) {
    StackableBoolModifier modifier(false);
    EXPECT_THROW(modifier.SetValue(false), Exception);
    EXPECT_FALSE(modifier);
    // The failed call did not count: one set is undone by one unset.
    modifier.SetValue(true);
    modifier.UnsetValue();
    EXPECT_FALSE(modifier);
}

TEST(StackableBoolModifier, UnsetPastZeroFailsAndStaysDecremented) {
    StackableBoolModifier modifier(false);
    EXPECT_THROW(modifier.UnsetValue(), Exception);
    // The count is now -1: a set brings it back to 0 with the override on, and the next
    // unset goes below 0 again instead of resetting.
    modifier.SetValue(true);
    EXPECT_TRUE(modifier);
    EXPECT_THROW(modifier.UnsetValue(), Exception);
    EXPECT_TRUE(modifier);
}

TEST(StackableBoolModifier, WorksThroughTheBaseClass) {
    StackableBoolModifier stackable(true);
    BoolModifier& flag = stackable;
    flag.SetValue(false);
    EXPECT_FALSE(flag);
    EXPECT_THROW(flag.SetValue(true), Exception);
    stackable.UnsetValue();
    EXPECT_TRUE(flag);
}

TEST(ObjectFlagModifier, SetClearAndPartialReset) {
    ObjectFlagModifier modifier(0b0101);
    modifier.SetFlags(0b1010);
    modifier.ClearFlags(0b0001);
    EXPECT_EQ(static_cast<int32_t>(modifier), 0b1110);
    modifier.ResetFlagsToBase(0b0011);
    EXPECT_EQ(static_cast<int32_t>(modifier), 0b1101);
    modifier.ResetToBaseStat();
    EXPECT_EQ(static_cast<int32_t>(modifier), 0b0101);
    modifier.SetFlags(-1);
    modifier.ClearFlags(-1);
    EXPECT_EQ(static_cast<int32_t>(modifier), 0);
}

TEST(Vector2FixedModifier, SetReadAndReset) {
    Vector2FixedModifier modifier(Vector2Fixed(1500, -2500));
    EXPECT_EQ(static_cast<Vector2Fixed>(modifier), Vector2Fixed(1500, -2500));
    modifier.SetValue(Vector2Fixed(-7, 9));
    EXPECT_EQ(modifier.GetValueX(), -7);
    EXPECT_EQ(modifier.GetValueY(), 9);
    modifier.ResetToBaseStat();
    EXPECT_EQ(modifier.GetValueX(), 1500);
    EXPECT_EQ(modifier.GetValueY(), -2500);
}

}  // namespace
