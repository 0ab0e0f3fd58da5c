/*
 * Pins how Matrix stores, shares and serialises a two-dimensional grid. A grid is built from a
 * Vector2Int size, filled through its index operator and flattened by Elements, so comparing
 * contents also checks the iteration order. The text tests send grids through ToSerialForm and
 * MatrixFromSerialForm, which reports unusable text as an empty optional in some cases and by
 * throwing in others. Each test builds its own grids and shares no state with the rest.
 */
#include "lockstep/collections/matrix.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "lockstep/errors.h"

using namespace Quarrystone;
using namespace Quarrystone::Lockstep::Collections;
using Quarrystone::Lockstep::Math::Vector2Fixed;
using Quarrystone::Lockstep::Math::Vector2Int;
using ::testing::ElementsAre;

namespace {

template <class T>
std::vector<T> Elements(const Matrix<T>& m) {
    std::vector<T> out;
    for (const T& e : m) out.push_back(e);
    return out;
}

TEST(MatrixTest, SizeAndIndexTests) {
    // A zero on one axis is a valid size: there are no elements, but the 3 on the other axis is
    // kept and the text still has its size line.
    Matrix<int32_t> empty(Vector2Int(0, 3));
    EXPECT_EQ(empty.Length(), Vector2Int(0, 3));
    EXPECT_TRUE(Elements(empty).empty());
    EXPECT_EQ(empty.ToSerialForm(), "(0, 3)\n");

    try {
        Matrix<int32_t> negative(Vector2Int(-1, 2));
        // FAIL returns from the test instead of throwing, so the catch below cannot swallow it.
        FAIL() << "expected ArgumentException";
    } catch (const ArgumentException& e) {
        EXPECT_STREQ(e.what(), "size must be positive (in both X and Y values)");
    }

    Matrix<int32_t> m(Vector2Int(3, 2));
    struct Case {
        Vector2Int index;
        bool inside;
    };
    // Each axis has to be checked by itself. In row order (3, 0) would work out as 3 + 0 * 3 = 3,
    // which is the cell of (0, 1), so a check on the flat position alone would accept it.
    for (const Case c : {Case{{2, 1}, true}, Case{{0, 0}, true}, Case{{3, 0}, false}, Case{{0, 2}, false},
                         Case{{-1, 0}, false}}) {
        SCOPED_TRACE(c.index.ToString());
        EXPECT_EQ(m.Contains(c.index), c.inside);
    }
    try {
        (void)m[Vector2Int(3, 0)];
        FAIL() << "expected IndexOutOfRangeException";
    } catch (const IndexOutOfRangeException& e) {
        EXPECT_STREQ(e.what(), "index (3, 0) must be positive and less than (3, 2)");
    }
    EXPECT_THROW(m[Vector2Int(0, -1)] = 5, IndexOutOfRangeException);
    // All six cells still hold their default, so the refused write changed nothing.
    EXPECT_THAT(Elements(m), ElementsAre(0, 0, 0, 0, 0, 0));
}

TEST(MatrixTest, RowOrderSharingAndClone) {
    Matrix<Vector2Int> points(Vector2Int(2, 2));
    // Every cell stores its own index, so the flattened list shows the storage order directly: x
    // runs fastest, then y.
    for (const Vector2Int p : points.Length()) points[p] = p;
    EXPECT_THAT(Elements(points), ElementsAre(Vector2Int(0, 0), Vector2Int(1, 0), Vector2Int(0, 1), Vector2Int(1, 1)));

    Matrix<int32_t> a(Vector2Int(2, 2));
    Matrix<int32_t> shared = a;
    // Copying a Matrix gives a second handle on the same cells, while Clone copies them. The clone
    // has to be taken before the write below, or it would hold 7 as well.
    Matrix<int32_t> clone = a.Clone();
    a[Vector2Int(1, 0)] = 7;
    EXPECT_EQ(shared[Vector2Int(1, 0)], 7);
    EXPECT_EQ(clone[Vector2Int(1, 0)], 0);
}

TEST(MatrixTest, TextFormWritesAndReadsBack) {
    Matrix<int32_t> m(Vector2Int(2, 2));
    m[Vector2Int(0, 0)] = 1;
    m[Vector2Int(1, 0)] = 2;
    m[Vector2Int(0, 1)] = 3;
    m[Vector2Int(1, 1)] = -4;
    const std::string text = m.ToSerialForm();
    EXPECT_EQ(text, "(2, 2)\n1\n2\n3\n-4\n");
    const auto back = Matrix<int32_t>::MatrixFromSerialForm(text);
    // An ASSERT, because dereferencing an empty optional on the next line would be undefined.
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(Elements(*back), Elements(m));

    Matrix<bool> flags(Vector2Int(3, 1));
    flags[Vector2Int(1, 0)] = true;
    EXPECT_EQ(flags.ToSerialForm(), "(3, 1)\nFalse\nTrue\nFalse\n");
    EXPECT_THAT(Elements(*Matrix<bool>::MatrixFromSerialForm(flags.ToSerialForm())), ElementsAre(false, true, false));

    Matrix<Vector2Fixed> fixed(Vector2Int(1, 2));
    fixed[Vector2Int(0, 1)] = Vector2Fixed(-1500, 20);
    const auto fixedBack = Matrix<Vector2Fixed>::MatrixFromSerialForm(fixed.ToSerialForm());
    ASSERT_TRUE(fixedBack.has_value());
    EXPECT_EQ((*fixedBack)[Vector2Int(0, 1)], Vector2Fixed(-1500, 20));

    Matrix<Vector2Int> ints(Vector2Int(1, 1));
    ints[Vector2Int(0, 0)] = Vector2Int(3, -9);
    EXPECT_EQ((*Matrix<Vector2Int>::MatrixFromSerialForm(ints.ToSerialForm()))[Vector2Int(0, 0)], Vector2Int(3, -9));
}

TEST(MatrixTest, ReadingToleratesAndRefuses) {
    struct Case {
        const char* name;
        const char* text;
        bool read;
        // Compared only when read is true.
        std::vector<int32_t> elements;
    };
    // The size line sets how many element lines are needed: (2, 1) needs two, so one is refused,
    // while a second that does not parse leaves 0. In the carriage return case "\r\n" must count
    // as one line end; as two it would add an empty first element. The huge size would mean
    // 10000000000 elements, so it must be refused for lack of lines.
    const Case cases[] = {
        {"unparsable element keeps its default", "(2, 1)\n7\nx", true, {7, 0}},
        {"text ends early", "(2, 1)\n7", false, {}},
        {"header without brackets", "2, 1\n7\n8\n", false, {}},
        {"no text", "", false, {}},
        {"carriage returns end lines", "(2, 1)\r\n 5 \r+6", true, {5, 6}},
        {"lines after the last element are not read", "(1, 1)\n1\nrubbish", true, {1}},
        {"a size line alone cannot ask for a huge grid", "(100000, 100000)\n1\n", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto m = Matrix<int32_t>::MatrixFromSerialForm(c.text);
        ASSERT_EQ(m.has_value(), c.read);
        if (m) {
            EXPECT_EQ(Elements(*m), c.elements);
        }
    }
    // A readable size line with a negative size throws instead of returning an empty optional.
    EXPECT_THROW(Matrix<int32_t>::MatrixFromSerialForm("(-1, 1)\n"), ArgumentException);
}

TEST(MatrixTest, OtherElementTypesAreWrittenButNotRead) {
    using Ref = std::shared_ptr<Vector2Int>;
    // With no elements to parse, the element type does not matter. For (1, 1) the missing line is
    // noticed first and gives an empty optional; only when a line is present does the unsupported
    // type throw.
    const auto empty = Matrix<Ref>::MatrixFromSerialForm("(0, 0)\n");
    ASSERT_TRUE(empty.has_value());
    EXPECT_EQ(empty->Length(), Vector2Int(0, 0));
    EXPECT_FALSE(Matrix<Ref>::MatrixFromSerialForm("(1, 1)\n").has_value());
    try {
        Matrix<Ref>::MatrixFromSerialForm("(1, 1)\nanything");
        FAIL() << "expected ArgumentException";
    } catch (const ArgumentException& e) {
        EXPECT_STREQ(e.what(), "Matrix cannot deseralize type yet");
    }

    Matrix<Ref> refs(Vector2Int(2, 1));
    refs[Vector2Int(1, 0)] = std::make_shared<Vector2Int>(1, 2);
    // The null pointer at (0, 0) is written as an empty line, which keeps one line per element.
    EXPECT_EQ(refs.ToSerialForm(), "(2, 1)\n\n(1, 2)\n");
    // A clone shares the referenced objects.
    EXPECT_EQ(refs.Clone()[Vector2Int(1, 0)], refs[Vector2Int(1, 0)]);
}

}  // namespace
