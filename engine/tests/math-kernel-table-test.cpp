/*
 * Calls the math kernel through the table of function pointers that DEGetMathKernelInstance
 * returns, and checks results that callers rely on. The first test sends a number through a kernel
 * object and back. The other two build vectors and line subsets and compare them in both argument
 * orders, so an equality that depends on order fails. Kernel objects are made and destroyed by
 * hand through the same table.
 */
#include "engine-fixture.h"

namespace de::test {
namespace {

using MathKernelTableTest = EngineTest;

TEST_F(MathKernelTableTest, EntriesReachTheKernel)
{
    const DEMathKernel* mk = DEGetMathKernelInstance();
    // ASSERT ends the test here, before a null table is dereferenced below.
    ASSERT_NE(mk, nullptr);
    EXPECT_EQ(mk->GetLibraryVersion(), 318);

    sMKReal* r = mk->CreateReal();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(mk->SetRealDoubleValue(2.5, r), 0);
    double value = 0;
    EXPECT_EQ(mk->GetRealDoubleValue(r, &value), 0);
    // 2.5 is exact in binary, so the comparison needs no tolerance.
    EXPECT_EQ(value, 2.5);
    EXPECT_EQ(mk->DestroyReal(r), 0);
}

TEST_F(MathKernelTableTest, VectorsAreEqualWhenEveryCoordinateIs)
{
    const DEMathKernel* mk = DEGetMathKernelInstance();
    ASSERT_NE(mk, nullptr);
    sMKVector3* a = mk->CreateVector3();
    sMKVector3* b = mk->CreateVector3();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    const double base[3] = {1.0, -2.5, 3.0};
    ASSERT_EQ(mk->SetVectorDoubleCoordinates3(base, a), 0);

    struct Case {
        double other[3];
        int equal;
    };
    // The rows bracket the tolerance near these values: a shift of 1e-13 still counts as equal,
    // one of 1e-11 does not.
    const Case cases[] = {
        {{1.0, -2.5, 3.0}, 1},
        {{1.0 + 1e-13, -2.5, 3.0}, 1},
        {{1.0, -2.5, 3.0 + 1e-11}, 0},
        {{1.0, 2.5, 3.0}, 0},
        {{0.0, 0.0, 0.0}, 0},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(mk->SetVectorDoubleCoordinates3(c.other, b), 0);
        EXPECT_EQ(mk->AreVectorsEqual3(a, b), c.equal) << c.other[0] << " " << c.other[2];
        EXPECT_EQ(mk->AreVectorsEqual3(b, a), c.equal);
    }
    // A null argument gives a negative result, distinct from the 0 that means unequal.
    EXPECT_LT(mk->AreVectorsEqual3(a, nullptr), 0);
    EXPECT_LT(mk->AreVectorsEqual3(nullptr, a), 0);
    mk->DestroyVector3(a);
    mk->DestroyVector3(b);
}

TEST_F(MathKernelTableTest, LineSubsetsAreEqualWhenTheyHoldTheSameStretch)
{
    const DEMathKernel* mk = DEGetMathKernelInstance();
    ASSERT_NE(mk, nullptr);
    auto point = [&](double x, double y, double z) {
        sMKPoint3* p = mk->CreatePoint3();
        // The fourth coordinate is the homogeneous weight; 1 leaves x, y and z as given.
        const double xyzw[4] = {x, y, z, 1};
        mk->SetPointDoubleCoordinates3(xyzw, p);
        return p;
    };
    sMKPoint3* a = point(0.5, 0, 0);
    sMKPoint3* b = point(3, 0, 0);
    sMKLine3* line = mk->CreateLine3();
    // A subset holds parameter intervals of its line, so every subset here is made on one line.
    sMKLineSubset3* ab = mk->CreateLineSubset3();
    ASSERT_EQ(mk->GetSegmentByTwoPoints3(a, b, line, ab), 2);
    sMKLineSubset3* ab2 = mk->CreateLineSubset3();
    ASSERT_EQ(mk->GetSegmentByTwoPoints3(a, b, line, ab2), 2);
    sMKLineSubset3* ray = mk->CreateLineSubset3();
    ASSERT_EQ(mk->GetRayByTwoPoints3(a, b, line, ray), 3);
    // These two stay as created, and the table expects them to equal each other but not the
    // segment, the ray or the clipped line.
    sMKLineSubset3* full = mk->CreateLineSubset3();
    sMKLineSubset3* full2 = mk->CreateLineSubset3();
    sMKTransfo3* cube = mk->CreateTransfo3();
    ASSERT_EQ(mk->SetTransfoToIdentity3(cube), 0);
    sMKLineSubset3* inCube = mk->CreateLineSubset3();
    ASSERT_EQ(mk->ClipLineSubset3(inCube, line, cube), 0);
    sMKLineSubset3* segmentInCube = mk->CreateLineSubset3();
    // The copy leaves ab whole for the comparisons. It runs from x = 0.5 to x = 3, and the clip
    // must change it, since the table expects segmentInCube to differ from ab.
    ASSERT_EQ(mk->CopyLineSubset3(ab, segmentInCube), 0);
    ASSERT_EQ(mk->ClipLineSubset3(segmentInCube, line, cube), 0);

    struct Case {
        sMKLineSubset3* x;
        sMKLineSubset3* y;
        int equal;
    };
    const Case cases[] = {
        {ab, ab2, 1}, {ab, ab, 1}, {full, full2, 1},
        {ab, ray, 0}, {ab, full, 0}, {ray, full, 0}, {inCube, full, 0}, {inCube, ab, 0}, {segmentInCube, ab, 0},
        {ab, nullptr, -1}, {nullptr, ab, -1},
    };
    for (const auto& t : cases) {
        // The pointer difference prints the index of the failing row.
        EXPECT_EQ(mk->AreLineSubsetsEqual3(t.x, t.y), t.equal) << &t - cases;
        EXPECT_EQ(mk->AreLineSubsetsEqual3(t.y, t.x), t.equal) << &t - cases;
    }

    for (auto* s : {ab, ab2, ray, full, full2, inCube, segmentInCube})
        mk->DestroyLineSubset3(s);
    mk->DestroyTransfo3(cube);
    mk->DestroyLine3(line);
    mk->DestroyPoint3(a);
    mk->DestroyPoint3(b);
}

} // namespace
} // namespace de::test
