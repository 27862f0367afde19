/*
 * Checks the transfo3 class as a holder of a 4 × 4 matrix: what is set is stored scaled to unit
 * norm, refused input answers -1, and neither setting a matrix nor rendering makes the object
 * defined or visible.
 */
#include "geometry3-fixture.h"

namespace g3::test {
namespace {

using Transfo3Test = ModuleTest;

TEST_F(Transfo3Test, TheMatrixIsReadBackScaledToUnitNorm)
{
    sDEObject* t = DECreateObject(id::transfo3, document, nullptr);
    // The factors 5 * i and i % 5 pick out the diagonal. The norm of five times the identity is
    // √(4 × 25) = 10, so each diagonal entry comes back as 5 / 10 = 0.5.
    double five[16] = {};
    for (int i = 0; i < 4; ++i)
        five[5 * i] = 5;
    EXPECT_EQ(DEProcessMessage(t, id::set_transfo3_double_value, five), 0);
    double read[16] = {};
    EXPECT_EQ(DEProcessMessage(t, id::get_transfo3_double_value, read), 0);
    for (int i = 0; i < 16; ++i)
        EXPECT_DOUBLE_EQ(read[i], i % 5 == 0 ? 0.5 : 0) << i;
    sMKTransfo3* handle = nullptr;
    EXPECT_EQ(DEProcessMessage(t, de::id::get_kernel_handle, &handle), 0);
    EXPECT_NE(handle, nullptr);

    // Setting the matrix does not define the value: nothing is written until something does.
    EXPECT_EQ(DECheckObjectStateBits(t, DE_STATE_DEFINED, DE_STATE_DEFINED), 0);
    sDETreeRep* parent = DECreateTreeRep(id::transfo3, nullptr);
    EXPECT_EQ(DEProcessMessage(t, de::id::serialize_elements, parent), 1);
    EXPECT_EQ(parent->child, nullptr);
    DEDestroyTreeRep(parent);
}

TEST_F(Transfo3Test, AZeroMatrixAndMissingDataAreRefused)
{
    sDEObject* t = DECreateObject(id::transfo3, document, nullptr);
    // A zero matrix has no norm to divide by, so it is refused with -1 and reported on the
    // console.
    const double zero[16] = {};
    EXPECT_EQ(DEProcessMessage(t, id::set_transfo3_double_value, const_cast<double*>(zero)), -1);
    EXPECT_EQ(DEProcessMessage(t, id::set_transfo3_double_value, nullptr), -1);
    EXPECT_EQ(DEProcessMessage(t, id::get_transfo3_double_value, nullptr), -1);
    EXPECT_TRUE(console.reported(L"src/transfo3", L"value != 0"));
}

TEST_F(Transfo3Test, ATransformationIsNotDrawn)
{
    sDEObject* t = DECreateObject(id::transfo3, document, nullptr);
    EXPECT_EQ(DEIsA(t, de::id::geometric_object), 0);
    RecordingDevice device(7);
    EXPECT_EQ(DEProcessMessage(t, de::id::render, &device.device), 0);
    EXPECT_EQ(DEProcessMessage(t, de::id::get_pick_rank, nullptr), 0);
    EXPECT_TRUE(device.records.empty());
}

} // namespace
} // namespace g3::test
