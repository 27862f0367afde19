// The exported functions of the vector and matrix kinds.
#include "algebra/linear-algebra.h"
#include "core/flat.h"
#include "core/real-traits.h"
#include "core/scalar.h"
#include "kx3mk/mk-linear-algebra.h"

using mk::mk_cast;
using mk::mk_ccast;
using mk::Real;
using namespace mk::LinearAlgebra;

MK_EXPORT sMKVector2* MKCreateVector2(void)
{
    return mk::flat::create<sMKVector2, Vector2>();
}

MK_EXPORT sMKVector3* MKCreateVector3(void)
{
    return mk::flat::create<sMKVector3, Vector3>();
}

MK_EXPORT sMKMatrix2* MKCreateMatrix2(void)
{
    return mk::flat::create<sMKMatrix2, Matrix2>();
}

MK_EXPORT sMKMatrix3* MKCreateMatrix3(void)
{
    return mk::flat::create<sMKMatrix3, Matrix3>();
}

MK_EXPORT int MKCopyVector2(const sMKVector2* source, sMKVector2* destination)
{
    return mk::copyObject<Vector2>(source, destination);
}

MK_EXPORT int MKCopyVector3(const sMKVector3* source, sMKVector3* destination)
{
    return mk::copyObject<Vector3>(source, destination);
}

MK_EXPORT int MKCopyMatrix2(const sMKMatrix2* source, sMKMatrix2* destination)
{
    return mk::copyObject<Matrix2>(source, destination);
}

MK_EXPORT int MKCopyMatrix3(const sMKMatrix3* source, sMKMatrix3* destination)
{
    return mk::copyObject<Matrix3>(source, destination);
}

MK_EXPORT int MKDestroyVector2(sMKVector2* vector)
{
    return mk::destroyObject<Vector2>(vector);
}

MK_EXPORT int MKDestroyVector3(sMKVector3* vector)
{
    return mk::destroyObject<Vector3>(vector);
}

MK_EXPORT int MKDestroyMatrix2(sMKMatrix2* matrix)
{
    return mk::destroyObject<Matrix2>(matrix);
}

MK_EXPORT int MKDestroyMatrix3(sMKMatrix3* matrix)
{
    return mk::destroyObject<Matrix3>(matrix);
}

MK_EXPORT int MKGetVectorDoubleCoordinates2(const sMKVector2* vector, double* xy)
{
    return mk::flat::status([&] {
        const Vector2* v = mk_ccast<Vector2>(vector);
        xy[0] = v->x;
        xy[1] = v->y;
        return 0;
    });
}

MK_EXPORT int MKGetVectorDoubleCoordinates3(const sMKVector3* vector, double* xyz)
{
    return mk::flat::status([&] {
        const Vector3* v = mk_ccast<Vector3>(vector);
        xyz[0] = v->x;
        xyz[1] = v->y;
        xyz[2] = v->z;
        return 0;
    });
}

MK_EXPORT int MKSetVectorDoubleCoordinates2(const double* xy, sMKVector2* vector)
{
    return mk::flat::status([&] {
        Vector2* v = mk_cast<Vector2>(vector);
        v->x = xy[0];
        v->y = xy[1];
        return 0;
    });
}

MK_EXPORT int MKSetVectorDoubleCoordinates3(const double* xyz, sMKVector3* vector)
{
    return mk::flat::status([&] {
        Vector3* v = mk_cast<Vector3>(vector);
        v->x = xyz[0];
        v->y = xyz[1];
        v->z = xyz[2];
        return 0;
    });
}

// The Real handles are cast one at a time, as each coordinate is copied: a bad handle in the
// middle leaves the coordinates before it written.
MK_EXPORT int MKGetVectorCoordinates2(const sMKVector2* vector, sMKReal* x, sMKReal* y)
{
    return mk::flat::status([&] {
        const Vector2* v = mk_ccast<Vector2>(vector);
        mk_cast<Real>(x)->value = v->x;
        mk_cast<Real>(y)->value = v->y;
        return 0;
    });
}

MK_EXPORT int MKGetVectorCoordinates3(const sMKVector3* vector, sMKReal* x, sMKReal* y, sMKReal* z)
{
    return mk::flat::status([&] {
        const Vector3* v = mk_ccast<Vector3>(vector);
        mk_cast<Real>(x)->value = v->x;
        mk_cast<Real>(y)->value = v->y;
        mk_cast<Real>(z)->value = v->z;
        return 0;
    });
}

MK_EXPORT int MKSetVectorCoordinates2(const sMKReal* x, const sMKReal* y, sMKVector2* vector)
{
    return mk::flat::status([&] {
        Vector2* v = mk_cast<Vector2>(vector);
        v->x = mk_ccast<Real>(x)->value;
        v->y = mk_ccast<Real>(y)->value;
        return 0;
    });
}

MK_EXPORT int MKSetVectorCoordinates3(const sMKReal* x, const sMKReal* y, const sMKReal* z, sMKVector3* vector)
{
    return mk::flat::status([&] {
        Vector3* v = mk_cast<Vector3>(vector);
        v->x = mk_ccast<Real>(x)->value;
        v->y = mk_ccast<Real>(y)->value;
        v->z = mk_ccast<Real>(z)->value;
        return 0;
    });
}

MK_EXPORT int MKGetVectorSumOfTwoVectors2(const sMKVector2* a, const sMKVector2* b, sMKVector2* out)
{
    return mk::flat::truth([&] { return vectorSum(*mk_ccast<Vector2>(a), *mk_ccast<Vector2>(b), *mk_cast<Vector2>(out), mk::Epsilon); });
}

MK_EXPORT int MKGetVectorSumOfTwoVectors3(const sMKVector3* a, const sMKVector3* b, sMKVector3* out)
{
    return mk::flat::truth([&] { return vectorSum(*mk_ccast<Vector3>(a), *mk_ccast<Vector3>(b), *mk_cast<Vector3>(out), mk::Epsilon); });
}

MK_EXPORT int MKGetDotProductOfTwoVectors3(const sMKVector3* a, const sMKVector3* b, sMKReal* out)
{
    return mk::flat::truth([&] {
        return vectorDotProd(*mk_ccast<Vector3>(a), *mk_ccast<Vector3>(b), mk_cast<Real>(out)->value, mk::Epsilon);
    });
}

MK_EXPORT int MKGetVectorCrossProductOfTwoVectors3(const sMKVector3* a, const sMKVector3* b, sMKVector3* out)
{
    return mk::flat::truth([&] {
        return vectorCrossProd(*mk_ccast<Vector3>(a), *mk_ccast<Vector3>(b), *mk_cast<Vector3>(out), mk::Epsilon);
    });
}
