// The exported functions of the vector and matrix kinds.
#include "algebra/linear-algebra.h"
#include "core/flat.h"
#include "core/real-traits.h"
#include "core/scalar.h"
#include "kinds.h"
#include "kx3mk/mk-linear-algebra.h"

using namespace mk::LinearAlgebra;

// Creation, copying and destruction need no code per kind: the handle type in the signature picks
// the instance of the shared flat template.
MK_EXPORT sMKVector2* MKCreateVector2(void) { return mk::flat::create<sMKVector2>(); }
MK_EXPORT sMKVector3* MKCreateVector3(void) { return mk::flat::create<sMKVector3>(); }
MK_EXPORT sMKMatrix2* MKCreateMatrix2(void) { return mk::flat::create<sMKMatrix2>(); }
MK_EXPORT sMKMatrix3* MKCreateMatrix3(void) { return mk::flat::create<sMKMatrix3>(); }

MK_EXPORT int MKCopyVector2(const sMKVector2* source, sMKVector2* destination) { return mk::flat::copy(source, destination); }
MK_EXPORT int MKCopyVector3(const sMKVector3* source, sMKVector3* destination) { return mk::flat::copy(source, destination); }
MK_EXPORT int MKCopyMatrix2(const sMKMatrix2* source, sMKMatrix2* destination) { return mk::flat::copy(source, destination); }
MK_EXPORT int MKCopyMatrix3(const sMKMatrix3* source, sMKMatrix3* destination) { return mk::flat::copy(source, destination); }

MK_EXPORT int MKDestroyVector2(sMKVector2* vector) { return mk::flat::destroy(vector); }
MK_EXPORT int MKDestroyVector3(sMKVector3* vector) { return mk::flat::destroy(vector); }
MK_EXPORT int MKDestroyMatrix2(sMKMatrix2* matrix) { return mk::flat::destroy(matrix); }
MK_EXPORT int MKDestroyMatrix3(sMKMatrix3* matrix) { return mk::flat::destroy(matrix); }

// xy must have room for two doubles; it is a plain array, not a handle, and is written without a
// check of its own.
MK_EXPORT int MKGetVectorDoubleCoordinates2(const sMKVector2* vector, double* xy)
{
    return mk::flat::status([&] {
        // The handle is cast before the array is touched, so a bad one leaves xy as it was.
        const auto& v = mk::in(vector);
        xy[0] = v.x;
        xy[1] = v.y;
        return 0;
    });
}

MK_EXPORT int MKGetVectorDoubleCoordinates3(const sMKVector3* vector, double* xyz)
{
    return mk::flat::status([&] {
        const auto& v = mk::in(vector);
        xyz[0] = v.x;
        xyz[1] = v.y;
        xyz[2] = v.z;
        return 0;
    });
}

// The coordinates are overwritten in place, and 0 reports success.
MK_EXPORT int MKSetVectorDoubleCoordinates2(const double* xy, sMKVector2* vector)
{
    return mk::flat::status([&] {
        auto& v = mk::out(vector);
        v.x = xy[0];
        v.y = xy[1];
        return 0;
    });
}

MK_EXPORT int MKSetVectorDoubleCoordinates3(const double* xyz, sMKVector3* vector)
{
    return mk::flat::status([&] {
        auto& v = mk::out(vector);
        v.x = xyz[0];
        v.y = xyz[1];
        v.z = xyz[2];
        return 0;
    });
}

// The Real handles are cast one at a time, as each coordinate is copied: a bad handle in the
// middle leaves the coordinates before it written.
MK_EXPORT int MKGetVectorCoordinates2(const sMKVector2* vector, sMKReal* x, sMKReal* y)
{
    return mk::flat::status([&] {
        const auto& v = mk::in(vector);
        // Only the value field of the Real is replaced. If x and y are the same handle it ends up
        // holding v.y, because y is written last.
        mk::out(x).value = v.x;
        mk::out(y).value = v.y;
        return 0;
    });
}

MK_EXPORT int MKGetVectorCoordinates3(const sMKVector3* vector, sMKReal* x, sMKReal* y, sMKReal* z)
{
    return mk::flat::status([&] {
        const auto& v = mk::in(vector);
        mk::out(x).value = v.x;
        mk::out(y).value = v.y;
        mk::out(z).value = v.z;
        return 0;
    });
}

MK_EXPORT int MKSetVectorCoordinates2(const sMKReal* x, const sMKReal* y, sMKVector2* vector)
{
    return mk::flat::status([&] {
        // The destination is cast first, so a bad vector handle stops the call before a coordinate
        // is read. A bad y comes too late for that: with (1, 2) stored and x = 5, the vector is
        // left as (5, 2).
        auto& v = mk::out(vector);
        v.x = mk::in(x).value;
        v.y = mk::in(y).value;
        return 0;
    });
}

MK_EXPORT int MKSetVectorCoordinates3(const sMKReal* x, const sMKReal* y, const sMKReal* z, sMKVector3* vector)
{
    return mk::flat::status([&] {
        auto& v = mk::out(vector);
        // The same partial effect applies here: a bad z leaves the new x and y beside the old z.
        v.x = mk::in(x).value;
        v.y = mk::in(y).value;
        v.z = mk::in(z).value;
        return 0;
    });
}

MK_EXPORT int MKGetVectorSumOfTwoVectors2(const sMKVector2* a, const sMKVector2* b, sMKVector2* out)
{
    // C++ does not fix the order in which the three handles are cast, but all the casts finish
    // before vectorSum starts, so a bad handle leaves out unwritten. Nothing here compares the
    // handles, so keeping out distinct from the operands is up to the caller.
    return mk::flat::truth([&] { return vectorSum(mk::in(a), mk::in(b), mk::out(out), mk::Epsilon); });
}

MK_EXPORT int MKGetVectorSumOfTwoVectors3(const sMKVector3* a, const sMKVector3* b, sMKVector3* out)
{
    return mk::flat::truth([&] { return vectorSum(mk::in(a), mk::in(b), mk::out(out), mk::Epsilon); });
}

MK_EXPORT int MKGetDotProductOfTwoVectors3(const sMKVector3* a, const sMKVector3* b, sMKReal* out)
{
    // The sum is built directly in the Real's value. The truth result tells that the product was
    // computed, not that it is nonzero: perpendicular vectors store 0 and the lambda still returns
    // true.
    return mk::flat::truth([&] { return vectorDotProd(mk::in(a), mk::in(b), mk::out(out).value, mk::Epsilon); });
}

MK_EXPORT int MKGetVectorCrossProductOfTwoVectors3(const sMKVector3* a, const sMKVector3* b, sMKVector3* out)
{
    // Operand order matters, since swapping a and b negates the result. Parallel vectors give no
    // failure, just a zero vector.
    return mk::flat::truth([&] { return vectorCrossProd(mk::in(a), mk::in(b), mk::out(out), mk::Epsilon); });
}
