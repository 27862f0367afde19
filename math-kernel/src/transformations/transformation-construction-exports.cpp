// The exported constructions of transformations.
#include "transformations/transformation-constructions.h"

#include "core/flat.h"
#include "core/scalar.h"
#include "kinds.h"
#include "kx3mk/mk-transformations.h"

using PT = mk::ProjectiveTransformations;

// Has no undefined case: a zero vector simply gives the identity.
MK_EXPORT int MKGetTranslationByVector2(const sMKVector2* vector, sMKTransfo2* out)
{
    return mk::flat::truth([&] { return PT::translationByVector(mk::in(vector), mk::out(out), mk::Epsilon); });
}

MK_EXPORT int MKGetTranslationByVector3(const sMKVector3* vector, sMKTransfo3* out)
{
    return mk::flat::truth([&] { return PT::translationByVector(mk::in(vector), mk::out(out), mk::Epsilon); });
}

// The points may carry different weights. If either is at infinity the construction is refused,
// and out then holds the identity, not its former matrix.
MK_EXPORT int MKGetTranslationByTwoPoints2(const sMKPoint2* from, const sMKPoint2* to, sMKTransfo2* out)
{
    return mk::flat::truth([&] {
        return PT::translationByTwoPoints(mk::in(from), mk::in(to), mk::out(out), mk::Epsilon);
    });
}

MK_EXPORT int MKGetTranslationByTwoPoints3(const sMKPoint3* from, const sMKPoint3* to, sMKTransfo3* out)
{
    return mk::flat::truth([&] {
        return PT::translationByTwoPoints(mk::in(from), mk::in(to), mk::out(out), mk::Epsilon);
    });
}

// A zero factor or a centre at infinity is refused before the matrix is written, so out keeps its
// former value.
MK_EXPORT int MKGetDilationByCenterAndFactor2(const sMKPoint2* center, const sMKReal* factor, sMKTransfo2* out)
{
    return mk::flat::truth([&] {
        return PT::dilationByCenterAndFactor(mk::in(center), mk::in(factor).value, mk::out(out), mk::Epsilon);
    });
}

MK_EXPORT int MKGetDilationByCenterAndFactor3(const sMKPoint3* center, const sMKReal* factor, sMKTransfo3* out)
{
    return mk::flat::truth([&] {
        return PT::dilationByCenterAndFactor(mk::in(center), mk::in(factor).value, mk::out(out), mk::Epsilon);
    });
}

MK_EXPORT int MKGetPointReflectionByCenter3(const sMKPoint3* center, sMKTransfo3* out)
{
    return mk::flat::truth([&] { return PT::pointReflectionByCenter(mk::in(center), mk::out(out), mk::Epsilon); });
}

// Only the plane's normal part decides whether the reflection exists; the coefficients need not be
// normalised.
MK_EXPORT int MKGetPlaneReflectionByPlane3(const sMKPlane3* plane, sMKTransfo3* out)
{
    return mk::flat::truth([&] { return PT::planeReflectionByPlane(mk::in(plane), mk::out(out), mk::Epsilon); });
}

MK_EXPORT int MKGetLineReflectionByAxis3(const sMKLine3* axis, sMKTransfo3* out)
{
    return mk::flat::truth([&] { return PT::lineReflectionByAxis(mk::in(axis), mk::out(out), mk::Epsilon); });
}

// The angle is in degrees, and direct chooses the sense of the turn: with direct false, 90 builds
// the same matrix as −90 with direct true.
MK_EXPORT int MKGetRotationByAxisAndAngle3(const sMKLine3* axis, const sMKReal* angle, bool direct, sMKTransfo3* out)
{
    return mk::flat::truth([&] {
        const double degrees = mk::in(angle).value;
        return PT::rotationByAxisAndAngle(mk::in(axis), direct ? degrees : -degrees, mk::out(out), mk::Epsilon);
    });
}

// Only the directions of from and to across the axis count, so their distances from it and
// positions along it may differ. A point on the axis has no such direction, and the construction
// is refused.
MK_EXPORT int MKGetRotationByAxisAndPoints3(const sMKLine3* axis, const sMKPoint3* from, const sMKPoint3* to,
                                            sMKTransfo3* out)
{
    return mk::flat::truth([&] {
        return PT::rotationByAxisAndPoints(mk::in(axis), mk::in(from), mk::in(to), mk::out(out), mk::Epsilon);
    });
}

// Both arguments are arrays of three point handles, and the order matters: entries 0 and 1 fix the
// position, scale and first edge, entry 2 only the half-plane.
MK_EXPORT int MKGetSimilitudeByTwoTriangles3(const sMKPoint3* const* from, const sMKPoint3* const* to, sMKTransfo3* out)
{
    return mk::flat::truth([&] {
        // These hold the addresses of the callers' records, not copies, so all six points must
        // stay alive until the construction returns.
        const PT::Point3* a[3];
        const PT::Point3* b[3];
        for (int k = 0; k < 3; ++k) {
            a[k] = &mk::in(from[k]);
            b[k] = &mk::in(to[k]);
        }
        return PT::similitudeByTwoTriangles(a, b, mk::out(out), mk::Epsilon);
    });
}

// The destination comes first here, unlike in the other constructions. No three of the four points
// may lie on one line.
MK_EXPORT int MKGetTransfoByFourPoints2(sMKTransfo2* out, const sMKPoint2* p1, const sMKPoint2* p2, const sMKPoint2* p3,
                                        const sMKPoint2* p4)
{
    return mk::flat::truth([&] {
        auto& t = mk::out(out);
        return PT::transfoByFourPoints(mk::in(p1), mk::in(p2), mk::in(p3), mk::in(p4), t, mk::Epsilon);
    });
}
