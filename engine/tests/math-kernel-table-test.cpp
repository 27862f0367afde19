#include "engine-fixture.h"

namespace de::test {
namespace {

using MathKernelTableTest = EngineTest;

TEST_F(MathKernelTableTest, EntriesReachTheKernel)
{
    const DEMathKernel* mk = DEGetMathKernelInstance();
    ASSERT_NE(mk, nullptr);
    EXPECT_EQ(mk->GetLibraryVersion(), 318);

    sMKReal* r = mk->CreateReal();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(mk->SetRealDoubleValue(2.5, r), 0);
    double value = 0;
    EXPECT_EQ(mk->GetRealDoubleValue(r, &value), 0);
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
    EXPECT_LT(mk->AreVectorsEqual3(a, nullptr), 0);
    EXPECT_LT(mk->AreVectorsEqual3(nullptr, a), 0);
    mk->DestroyVector3(a);
    mk->DestroyVector3(b);
}

} // namespace
} // namespace de::test
