#include <gtest/gtest.h>
TEST(ChestPopupPlaceholder, Builds) {}
