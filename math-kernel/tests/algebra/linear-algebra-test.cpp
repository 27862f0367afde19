/*
 * Checks the C interface for vectors and matrices by creating handles, filling them, running one
 * operation and comparing the result exactly. Sums and products answer 1 on success, while copies,
 * coordinate access and matrix destruction answer 0; a null or wrong-kind handle gives -1. Each
 * test owns the handles it creates and destroys them at its end.
 */
#include <gtest/gtest.h>

#include "algebra/linear-algebra.h"
#include "kx3mk/kx3mk.h"

namespace {

// The caller owns the returned handle and must pass it to MKDestroyVector3.
sMKVector3* vector3(double x, double y, double z)
{
    sMKVector3* v = MKCreateVector3();
    const double xyz[3] = {x, y, z};
    MKSetVectorDoubleCoordinates3(xyz, v);
    return v;
}

void expectVector3(const sMKVector3* v, double x, double y, double z)
{
    double xyz[3] = {};
    // A failed ASSERT returns from this helper only, so the calling test carries on; it also
    // requires the helper to return void.
    ASSERT_EQ(MKGetVectorDoubleCoordinates3(v, xyz), 0);
    EXPECT_EQ(xyz[0], x);
    EXPECT_EQ(xyz[1], y);
    EXPECT_EQ(xyz[2], z);
}

double valueOf(const sMKReal* r)
{
    double value = 0;
    MKGetRealDoubleValue(r, &value);
    return value;
}

} // namespace

TEST(Vectors, SumsAndProducts)
{
    struct Case {
        double a[3], b[3], sum[3], cross[3], dot;
    };
    const Case cases[] = {
        {{1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0, 0, 1}, 0},
        {{0, 1, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, -1}, 0},
        {{1, 2, 3}, {4, 5, 6}, {5, 7, 9}, {-3, 6, -3}, 32},
        {{2, 2, 2}, {1, 1, 1}, {3, 3, 3}, {0, 0, 0}, 6},
    };
    for (const Case& c : cases) {
        sMKVector3* a = vector3(c.a[0], c.a[1], c.a[2]);
        sMKVector3* b = vector3(c.b[0], c.b[1], c.b[2]);
        sMKVector3* out = MKCreateVector3();
        sMKReal* dot = MKCreateReal();
        EXPECT_EQ(MKGetVectorSumOfTwoVectors3(a, b, out), 1);
        expectVector3(out, c.sum[0], c.sum[1], c.sum[2]);
        EXPECT_EQ(MKGetVectorCrossProductOfTwoVectors3(a, b, out), 1);
        expectVector3(out, c.cross[0], c.cross[1], c.cross[2]);
        EXPECT_EQ(MKGetDotProductOfTwoVectors3(a, b, dot), 1);
        EXPECT_EQ(valueOf(dot), c.dot);
        MKDestroyReal(dot);
        MKDestroyVector3(out);
        MKDestroyVector3(b);
        MKDestroyVector3(a);
    }
}

TEST(Vectors, TwoDimensional)
{
    sMKVector2* a = MKCreateVector2();
    sMKVector2* b = MKCreateVector2();
    sMKVector2* out = MKCreateVector2();
    const double av[2] = {1.5, -2}, bv[2] = {0.5, 4};
    MKSetVectorDoubleCoordinates2(av, a);
    MKSetVectorDoubleCoordinates2(bv, b);
    EXPECT_EQ(MKGetVectorSumOfTwoVectors2(a, b, out), 1);
    double xy[2] = {};
    MKGetVectorDoubleCoordinates2(out, xy);
    EXPECT_EQ(xy[0], 2.0);
    EXPECT_EQ(xy[1], 2.0);

    sMKReal* x = MKCreateReal();
    sMKReal* y = MKCreateReal();
    EXPECT_EQ(MKGetVectorCoordinates2(a, x, y), 0);
    EXPECT_EQ(valueOf(x), 1.5);
    EXPECT_EQ(valueOf(y), -2.0);
    // Passing y before x turns (1.5, -2) into (-2, 1.5), which differs from both a and the earlier
    // sum, so a call that wrote nothing would show.
    EXPECT_EQ(MKSetVectorCoordinates2(y, x, out), 0);
    MKGetVectorDoubleCoordinates2(out, xy);
    EXPECT_EQ(xy[0], -2.0);
    EXPECT_EQ(xy[1], 1.5);
    EXPECT_EQ(MKCopyVector2(a, out), 0);
    MKGetVectorDoubleCoordinates2(out, xy);
    EXPECT_EQ(xy[0], 1.5);
    EXPECT_EQ(MKGetVectorSumOfTwoVectors2(a, nullptr, out), -1);

    for (sMKReal* r : {x, y})
        MKDestroyReal(r);
    for (sMKVector2* v : {a, b, out})
        MKDestroyVector2(v);
}

TEST(Vectors, BadOperandsAnswerMinusOne)
{
    sMKVector3* a = vector3(1, 2, 3);
    sMKReal* real = MKCreateReal();
    // A live handle of another kind: the -1 answers below show that more than null is rejected.
    // The result handle is checked as well as the operands.
    auto* notVector = reinterpret_cast<sMKVector3*>(real);
    EXPECT_EQ(MKGetVectorSumOfTwoVectors3(a, notVector, a), -1);
    EXPECT_EQ(MKGetVectorCrossProductOfTwoVectors3(nullptr, a, a), -1);
    EXPECT_EQ(MKGetDotProductOfTwoVectors3(a, a, reinterpret_cast<sMKReal*>(a)), -1);
    EXPECT_EQ(MKCopyVector3(a, notVector), -1);
    EXPECT_EQ(MKDestroyVector3(notVector), -1);
    // The refused destroy above left this Real alive, so it still has to be released here.
    MKDestroyReal(real);
    MKDestroyVector3(a);
}

// Coordinates go through Real handles one at a time: a bad handle in the middle leaves the
// coordinates before it written.
TEST(Vectors, CoordinatesThroughRealsStopAtTheFirstBadHandle)
{
    sMKVector3* v = vector3(1, 2, 3);
    sMKReal* x = MKCreateReal();
    sMKReal* z = MKCreateReal();
    EXPECT_EQ(MKGetVectorCoordinates3(v, x, nullptr, z), -1);
    EXPECT_EQ(valueOf(x), 1.0);
    // The third coordinate is 3, so 0 shows that z was never reached.
    EXPECT_EQ(valueOf(z), 0.0);

    MKSetRealDoubleValue(7, x);
    MKSetRealDoubleValue(9, z);
    EXPECT_EQ(MKSetVectorCoordinates3(x, nullptr, z, v), -1);
    // Only the 7 arrived; the 9 after the null handle did not.
    expectVector3(v, 7, 2, 3);
    EXPECT_EQ(MKSetVectorCoordinates3(x, z, z, v), 0);
    expectVector3(v, 7, 9, 9);

    MKDestroyReal(x);
    MKDestroyReal(z);
    MKDestroyVector3(v);
}

TEST(Matrices, CopyAllElements)
{
    sMKMatrix3* a = MKCreateMatrix3();
    sMKMatrix3* b = MKCreateMatrix3();
    sMKMatrix2* m2 = MKCreateMatrix2();
    auto* values = mk::mk_cast<mk::LinearAlgebra::Matrix3>(a);
    for (int i = 0; i < 9; ++i)
        values->m[i] = i + 0.5;
    EXPECT_EQ(MKCopyMatrix3(a, b), 0);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(mk::mk_cast<mk::LinearAlgebra::Matrix3>(b)->m[i], i + 0.5);
    // Sizes must match on both sides: here the destination is the wrong size, in the next call the
    // source.
    EXPECT_EQ(MKCopyMatrix3(a, reinterpret_cast<sMKMatrix3*>(m2)), -1);
    EXPECT_EQ(MKCopyMatrix2(reinterpret_cast<sMKMatrix2*>(a), m2), -1);
    EXPECT_EQ(MKDestroyMatrix3(a), 0);
    EXPECT_EQ(MKDestroyMatrix3(b), 0);
    EXPECT_EQ(MKDestroyMatrix2(m2), 0);
}
