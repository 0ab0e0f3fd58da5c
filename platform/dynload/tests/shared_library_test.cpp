/*
 * Opens the C math library and a soname that does not exist, and checks for both the loaded state,
 * what Bind leaves in the caller's pointer and the text that Error gives.
 */
#include "platform/dynload/shared_library.h"

#include <gtest/gtest.h>

namespace Quarrystone::Platform {
namespace {

using Cosine = double(double);

TEST(SharedLibrary, BindsTheFunctionsOfAnInstalledLibrary) {
    SharedLibrary math("libm.so.6");
    ASSERT_TRUE(math.Loaded()) << math.Error();
    Cosine* cosine = nullptr;
    ASSERT_TRUE(math.Bind(cosine, "cos"));
    EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
    EXPECT_EQ(math.Error(), "");
}

TEST(SharedLibrary, AMissingLibraryOrFunctionIsNamedInTheError) {
    SharedLibrary missing("libdrovn-no-such-library.so.0");
    EXPECT_FALSE(missing.Loaded());
    EXPECT_NE(missing.Error().find("libdrovn-no-such-library.so.0"), std::string::npos) << missing.Error();
    // Starts from a made-up non-null value, so the null check below proves that a failed Bind
    // overwrites the pointer.
    Cosine* cosine = reinterpret_cast<Cosine*>(1);
    EXPECT_FALSE(missing.Bind(cosine, "cos"));
    EXPECT_EQ(cosine, nullptr);

    // Every missing function is named, and what was found stays bound.
    SharedLibrary math("libm.so.6");
    Cosine* found = nullptr;
    Cosine* absent = nullptr;
    Cosine* absentToo = nullptr;
    EXPECT_FALSE(math.Bind(absent, "drovn_no_such_function"));
    EXPECT_TRUE(math.Bind(found, "cos"));
    EXPECT_FALSE(math.Bind(absentToo, "drovn_nor_this"));
    EXPECT_EQ(absent, nullptr);
    EXPECT_NE(found, nullptr);
    // The messages add up in the order of the failed calls, joined by "; ", and the successful
    // Bind between them neither adds nor clears anything.
    EXPECT_EQ(math.Error(), "libm.so.6 has no drovn_no_such_function; libm.so.6 has no drovn_nor_this");
}

}  // namespace
}  // namespace Quarrystone::Platform
