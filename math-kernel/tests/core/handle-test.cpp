/*
 * Checks how the exported functions treat opaque handles. A handle is cast back to the object's
 * class at run time, a wrong class or null raises std::bad_cast, and the barrier in mk::flat turns
 * exceptions into -1 for the caller.
 */
#include <new>
#include <stdexcept>

#include <gtest/gtest.h>

#include "core/flat.h"
#include "curves/parameters.h"
#include "kx3mk/kx3mk.h"

namespace {

// Going through void* lets a test pass a handle of the wrong kind, which the compiler would
// otherwise reject.
template <class Handle>
Handle* as(void* handle)
{
    return static_cast<Handle*>(handle);
}

} // namespace

TEST(KernelHandles, DestroyChecksTheHandle)
{
    EXPECT_EQ(MKDestroyReal(nullptr), -1);
    EXPECT_EQ(MKDestroyReal(MKCreateReal()), 0);
    sMKVector2* vector = MKCreateVector2();
    // The refused call must leave the vector alive, since the next line destroys it properly and
    // expects 0.
    EXPECT_EQ(MKDestroyReal(as<sMKReal>(vector)), -1);
    EXPECT_EQ(MKDestroyVector2(vector), 0);
}

TEST(KernelHandles, CopyIntoAnotherKindIsRefusedAndChangesNothing)
{
    sMKReal* real = MKCreateReal();
    ASSERT_EQ(MKSetRealDoubleValue(7.5, real), 0);
    sMKVector2* vector = MKCreateVector2();
    const double xy[2] = {1.0, 2.0};
    ASSERT_EQ(MKSetVectorDoubleCoordinates2(xy, vector), 0);

    EXPECT_EQ(MKCopyReal(real, as<sMKReal>(vector)), -1);
    double after[2] = {};
    ASSERT_EQ(MKGetVectorDoubleCoordinates2(vector, after), 0);
    EXPECT_EQ(after[0], 1.0);
    EXPECT_EQ(after[1], 2.0);
    EXPECT_EQ(MKCopyReal(nullptr, real), -1);
    EXPECT_EQ(MKCopyReal(real, nullptr), -1);

    MKDestroyReal(real);
    MKDestroyVector2(vector);
}

TEST(KernelHandles, KindsOfOneClassPassEachOthersCasts)
{
    // Line and conic parameter handles both wrap a CurveParameter, and the cast looks at the
    // object's class, not at the handle type. The objects are released by the destroy calls at the
    // end, so they must not be deleted here as well.
    auto* line = new mk::CurveParameter();
    line->edge = 1;
    line->t = 0.25;
    auto* conic = new mk::CurveParameter();
    auto* lineHandle = mk::toHandle<sMKLineParameter2>(line);
    auto* conicHandle = mk::toHandle<sMKConicParameter2>(conic);

    EXPECT_EQ(MKCopyLineParameter2(lineHandle, as<sMKLineParameter2>(conicHandle)), 0);
    EXPECT_EQ(conic->edge, 1);
    EXPECT_EQ(conic->t, 0.25);
    EXPECT_EQ(MKCopyConicParameter3(as<sMKConicParameter3>(conicHandle), as<sMKConicParameter3>(lineHandle)), 0);

    // A SurfaceParameter is a different class, so it is refused both as the target of a copy and
    // by the wrong destroy function.
    auto* surface = mk::toHandle<sMKQuadricParameter3>(new mk::SurfaceParameter());
    EXPECT_EQ(MKCopyLineParameter2(lineHandle, as<sMKLineParameter2>(surface)), -1);
    EXPECT_EQ(MKDestroyConicParameter2(as<sMKConicParameter2>(surface)), -1);
    EXPECT_EQ(MKDestroyQuadricParameter3(surface), 0);
    EXPECT_EQ(MKDestroyConicParameter2(conicHandle), 0);
    EXPECT_EQ(MKDestroyLineParameter2(lineHandle), 0);
}

TEST(KernelHandles, CastNeverAnswersNull)
{
    sMKReal* real = MKCreateReal();
    // Callers may use the result without a null check, because failure leaves by exception.
    EXPECT_THROW(mk::mk_cast<mk::CurveParameter>(real), std::bad_cast);
    EXPECT_THROW(mk::mk_ccast<mk::CurveParameter>(nullptr), std::bad_cast);
    MKDestroyReal(real);
}

TEST(KernelHandles, BarrierTurnsEveryExceptionIntoTheFailureCode)
{
    EXPECT_EQ(mk::flat::status([]() -> int { throw std::runtime_error("any"); }), -1);
    EXPECT_EQ(mk::flat::status([]() -> int { throw std::bad_alloc(); }), -1);
    // An int is not a std::exception, so a handler for that class alone would let it escape. The
    // -1 also stays distinct from the 0 of a false answer.
    EXPECT_EQ(mk::flat::truth([]() -> bool { throw 42; }), -1);
    EXPECT_EQ(mk::flat::truth([] { return false; }), 0);
    EXPECT_EQ(mk::flat::status([] { return 0; }), 0);
}
