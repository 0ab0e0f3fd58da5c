/*
 * Checks random identifiers and their text forms. Generated values are tested statistically:
 * enough are drawn, on one thread and on several, that a repeat or a fixed digit would show.
 * Parsing is tested with fixed texts that must all lead to one canonical form or be refused.
 * Ordering is then checked against the order in which the bytes are written.
 */
#include "rules/guid.h"

#include <gtest/gtest.h>

#include <compare>
#include <set>
#include <string_view>
#include <thread>
#include <vector>

#include "lockstep/errors.h"

namespace Quarrystone::Drovn {
namespace {

// xxxxxxxx-xxxx-4xxx-Vxxx-xxxxxxxxxxxx: lower-case digits, version 4, variant V one of 8, 9, a, b.
bool IsVersion4Text(const std::string& text) {
    // The length test comes first because the fixed positions 14 and 19 are indexed below without
    // a further check.
    if (text.size() != 36) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (c != '-') return false;
        } else if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    // Position 14 opens the third group and holds the version. Position 19 opens the fourth, where
    // the top two bits are 10, leaving 8, 9, a and b.
    return text[14] == '4' && std::string_view("89ab").find(text[19]) != std::string_view::npos;
}

TEST(GuidTest, NewGuidsAreRandomVersionFourInStandardText) {
    std::set<std::string> seen;
    for (int i = 0; i < 2000; ++i) {
        const Guid guid = Guid::NewGuid();
        const std::string text = guid.ToString();
        ASSERT_TRUE(IsVersion4Text(text)) << text;
        EXPECT_EQ(guid.Version(), 4);
        EXPECT_TRUE(seen.insert(text).second) << "repeated " << text;
    }
}

TEST(GuidTest, EveryRandomDigitVaries) {
    // A counter or a clock would leave most leading digits fixed; random digits take all values.
    std::vector<std::set<char>> digits(36);
    // With 16 equally likely values, the chance that 1000 draws miss a given one is (15/16)^1000,
    // about 10^-28, so the exact counts below do not make the test flaky.
    for (int i = 0; i < 1000; ++i) {
        const std::string text = Guid::NewGuid().ToString();
        for (size_t p = 0; p < text.size(); ++p) digits[p].insert(text[p]);
    }
    for (size_t p = 0; p < digits.size(); ++p) {
        if (p == 8 || p == 13 || p == 18 || p == 23) continue;  // hyphens
        if (p == 14) continue;                                  // the version digit
        const size_t expected = p == 19 ? 4 : 16;               // the variant digit is 8, 9, a or b
        EXPECT_EQ(digits[p].size(), expected) << "digit " << p;
    }
}

TEST(GuidTest, ThreadsDrawDistinctIdentifiers) {
    std::vector<std::vector<Guid>> drawn(4);
    std::vector<std::thread> threads;
    // The outer vector keeps its size while the threads run and each thread appends to its own
    // list, so the references stay valid and no lock is needed.
    for (auto& list : drawn) {
        threads.emplace_back([&list] {
            for (int i = 0; i < 500; ++i) list.push_back(Guid::NewGuid());
        });
    }
    for (auto& thread : threads) thread.join();
    std::set<Guid> all;
    for (const auto& list : drawn) all.insert(list.begin(), list.end());
    // Four lists of 500 make 2000; a value drawn twice would collapse in the set and lower the
    // count.
    EXPECT_EQ(all.size(), 2000u);
}

TEST(GuidTest, ParsesTheUsualTextForms) {
    const std::string canonical = "0d3c6e1a-7b2f-4f7d-8c1e-5a9b3d2e4f60";
    for (const char* text : {"0d3c6e1a-7b2f-4f7d-8c1e-5a9b3d2e4f60", "0D3C6E1A-7B2F-4F7D-8C1E-5A9B3D2E4F60",
                             "0d3c6e1a7b2f4f7d8c1e5a9b3d2e4f60", "{0d3c6e1a-7b2f-4f7d-8c1e-5a9b3d2e4f60}",
                             "(0d3c6e1a-7b2f-4f7d-8c1e-5a9b3d2e4f60)"}) {
        SCOPED_TRACE(text);
        const auto guid = Guid::TryParse(text);
        ASSERT_TRUE(guid.has_value());
        EXPECT_EQ(guid->ToString(), canonical);
        EXPECT_EQ(guid->ToCompactString(), "0d3c6e1a7b2f4f7d8c1e5a9b3d2e4f60");
        // Bytes follow the written order from the first pair of digits to the last, with no group
        // swapped for endianness.
        EXPECT_EQ(guid->Bytes()[0], 0x0d);
        EXPECT_EQ(guid->Bytes()[15], 0x60);
    }
}

TEST(GuidTest, RejectsWhatIsNoIdentifier) {
    // Several of these are 36 characters long, such as the one with a leading space and 35
    // characters after it, so a check of length alone would let them through.
    for (const char* text : {"", "0d3c6e1a-7b2f-4f7d-8c1e-5a9b3d2e4f6", "0d3c6e1a-7b2f-4f7d-8c1e-5a9b3d2e4f600",
                             "0d3c6e1a+7b2f-4f7d-8c1e-5a9b3d2e4f60", "0d3c6e1a-7b2f-4f7d-8c1e-5a9b3d2e4fg0",
                             " 0d3c6e1a-7b2f-4f7d-8c1e-5a9b3d2e4f6", "{0d3c6e1a-7b2f-4f7d-8c1e-5a9b3d2e4f60)",
                             "0d3c6e1a7b2f-4f7d-8c1e-5a9b3d2e4f60-"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(Guid::TryParse(text).has_value());
        EXPECT_THROW(Guid::Parse(text), FormatException);
    }
}

TEST(GuidTest, TheEmptyIdentifierIsAllZeros) {
    EXPECT_TRUE(Guid().IsEmpty());
    EXPECT_EQ(Guid().ToString(), "00000000-0000-0000-0000-000000000000");
    EXPECT_EQ(Guid::Parse("00000000-0000-0000-0000-000000000000"), Guid());
    EXPECT_FALSE(Guid::NewGuid().IsEmpty());
}

TEST(GuidTest, OrdersByItsBytesInWrittenOrder) {
    // The pair differs in its last two bytes, 00 ff against 01 00: comparing from the end would
    // put ff above 00 and reverse the result.
    const Guid low = Guid::Parse("00000000-0000-0000-0000-0000000000ff");
    const Guid middle = Guid::Parse("00000000-0000-0000-0000-000000000100");
    const Guid high = Guid::Parse("01000000-0000-0000-0000-000000000000");
    EXPECT_TRUE(low < middle);
    EXPECT_TRUE(middle < high);
    EXPECT_EQ(high <=> high, std::strong_ordering::equal);
    EXPECT_EQ(high <=> low, std::strong_ordering::greater);
    EXPECT_TRUE(Guid() < low);
}

}  // namespace
}  // namespace Quarrystone::Drovn
