/*
 * Checks the functions that resize, copy and clear an array of kernel points held as a count and a
 * pointer. Both are passed by reference and change together: an empty array is a count of 0 with a
 * null pointer, and each test starts from that state. The array owns its points, so a test has to
 * shrink it to nothing or clear it before it ends.
 */
#include "geometry3-fixture.h"

#include "helpers/vertex-array-utils.h"

namespace g3::test {
namespace {

using VertexArrayTest = EngineTest;

// The sanitizer's leak check sees every end point that is dropped without being destroyed.
TEST_F(VertexArrayTest, ResizingKeepsTheFirstPointsAndMakesOrDestroysTheRest)
{
    int count = 0;
    sMKPoint3** vertices = nullptr;
    ASSERT_TRUE(resizeVertexArray(count, vertices, 3));
    ASSERT_EQ(count, 3);
    ASSERT_NE(vertices, nullptr);
    sMKPoint3* first = vertices[0];
    sMKPoint3* second = vertices[1];
    for (int i = 0; i < 3; ++i)
        EXPECT_NE(vertices[i], nullptr);

    ASSERT_TRUE(resizeVertexArray(count, vertices, 2));
    EXPECT_EQ(count, 2);
    EXPECT_EQ(vertices[0], first);
    EXPECT_EQ(vertices[1], second);
    // Asking for the current size leaves even the array itself in place.
    sMKPoint3** same = vertices;
    ASSERT_TRUE(resizeVertexArray(count, vertices, 2));
    EXPECT_EQ(vertices, same);

    ASSERT_TRUE(resizeVertexArray(count, vertices, 4));
    EXPECT_EQ(vertices[0], first);
    EXPECT_NE(vertices[3], nullptr);

    ASSERT_TRUE(resizeVertexArray(count, vertices, 0));
    EXPECT_EQ(count, 0);
    EXPECT_EQ(vertices, nullptr);
    // A negative size is taken as zero.
    ASSERT_TRUE(resizeVertexArray(count, vertices, -2));
    EXPECT_EQ(count, 0);
}

TEST_F(VertexArrayTest, CopyingTakesTheOtherCountAndValues)
{
    int otherCount = 0;
    sMKPoint3** other = nullptr;
    ASSERT_TRUE(resizeVertexArray(otherCount, other, 2));
    const double a[4] = {1, 2, 3, 1};
    // Weight 0 makes this a point at infinity, which has to survive copying too.
    const double b[4] = {0, 0, 1, 0};
    mk->SetPointDoubleCoordinates3(a, other[0]);
    mk->SetPointDoubleCoordinates3(b, other[1]);

    int count = 0;
    sMKPoint3** vertices = nullptr;
    // Starting with five points makes the copy shrink the target to two.
    ASSERT_TRUE(resizeVertexArray(count, vertices, 5));
    ASSERT_TRUE(copyVertexArray(count, vertices, otherCount, other));
    ASSERT_EQ(count, 2);
    for (int i = 0; i < 2; ++i) {
        // The copies are separate points with equal values, so each array can be cleared without
        // touching the other.
        EXPECT_NE(vertices[i], other[i]);
        EXPECT_EQ(mk->ArePointsEqual3(vertices[i], other[i]), 1);
    }
    ASSERT_TRUE(clearVertexArray(count, vertices));
    EXPECT_EQ(vertices, nullptr);
    ASSERT_TRUE(clearVertexArray(otherCount, other));
}

TEST(VertexArrayWithoutKernel, ChangesNothing)
{
    int count = 0;
    sMKPoint3** vertices = nullptr;
    // The call must fail before it touches the count or the pointer, since no points can be made.
    EXPECT_FALSE(resizeVertexArray(count, vertices, 2));
    EXPECT_EQ(count, 0);
    EXPECT_EQ(vertices, nullptr);
}

} // namespace
} // namespace g3::test
