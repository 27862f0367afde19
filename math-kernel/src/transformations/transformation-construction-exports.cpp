// The exported constructions of transformations.
#include "transformations/transformation-constructions.h"

#include "core/flat.h"
#include "core/scalar.h"
#include "kx3mk/mk-transformations.h"

using mk::mk_cast;
using mk::mk_ccast;
using PT = mk::ProjectiveTransformations;
using Transfo2 = PT::ProjectiveTransformation2;
using Transfo3 = PT::ProjectiveTransformation3;
using Point2 = PT::Point2;
using Point3 = PT::Point3;

MK_EXPORT int MKGetTranslationByVector2(const sMKVector2* vector, sMKTransfo2* out)
{
    return mk::flat::truth(
        [&] { return PT::translationByVector(*mk_ccast<PT::Vector2>(vector), *mk_cast<Transfo2>(out), mk::Epsilon); });
}

MK_EXPORT int MKGetTranslationByVector3(const sMKVector3* vector, sMKTransfo3* out)
{
    return mk::flat::truth(
        [&] { return PT::translationByVector(*mk_ccast<PT::Vector3>(vector), *mk_cast<Transfo3>(out), mk::Epsilon); });
}

MK_EXPORT int MKGetTranslationByTwoPoints2(const sMKPoint2* from, const sMKPoint2* to, sMKTransfo2* out)
{
    return mk::flat::truth([&] {
        return PT::translationByTwoPoints(*mk_ccast<Point2>(from), *mk_ccast<Point2>(to), *mk_cast<Transfo2>(out),
                                          mk::Epsilon);
    });
}

MK_EXPORT int MKGetTranslationByTwoPoints3(const sMKPoint3* from, const sMKPoint3* to, sMKTransfo3* out)
{
    return mk::flat::truth([&] {
        return PT::translationByTwoPoints(*mk_ccast<Point3>(from), *mk_ccast<Point3>(to), *mk_cast<Transfo3>(out),
                                          mk::Epsilon);
    });
}

MK_EXPORT int MKGetDilationByCenterAndFactor2(const sMKPoint2* center, const sMKReal* factor, sMKTransfo2* out)
{
    return mk::flat::truth([&] {
        return PT::dilationByCenterAndFactor(*mk_ccast<Point2>(center), mk_ccast<mk::Real>(factor)->value,
                                             *mk_cast<Transfo2>(out), mk::Epsilon);
    });
}

MK_EXPORT int MKGetDilationByCenterAndFactor3(const sMKPoint3* center, const sMKReal* factor, sMKTransfo3* out)
{
    return mk::flat::truth([&] {
        return PT::dilationByCenterAndFactor(*mk_ccast<Point3>(center), mk_ccast<mk::Real>(factor)->value,
                                             *mk_cast<Transfo3>(out), mk::Epsilon);
    });
}

MK_EXPORT int MKGetPointReflectionByCenter3(const sMKPoint3* center, sMKTransfo3* out)
{
    return mk::flat::truth(
        [&] { return PT::pointReflectionByCenter(*mk_ccast<Point3>(center), *mk_cast<Transfo3>(out), mk::Epsilon); });
}

MK_EXPORT int MKGetPlaneReflectionByPlane3(const sMKPlane3* plane, sMKTransfo3* out)
{
    return mk::flat::truth(
        [&] { return PT::planeReflectionByPlane(*mk_ccast<PT::Plane3>(plane), *mk_cast<Transfo3>(out), mk::Epsilon); });
}

MK_EXPORT int MKGetLineReflectionByAxis3(const sMKLine3* axis, sMKTransfo3* out)
{
    return mk::flat::truth(
        [&] { return PT::lineReflectionByAxis(*mk_ccast<PT::Line3>(axis), *mk_cast<Transfo3>(out), mk::Epsilon); });
}

MK_EXPORT int MKGetRotationByAxisAndAngle3(const sMKLine3* axis, const sMKReal* angle, bool direct, sMKTransfo3* out)
{
    return mk::flat::truth([&] {
        const double degrees = mk_ccast<mk::Real>(angle)->value;
        return PT::rotationByAxisAndAngle(*mk_ccast<PT::Line3>(axis), direct ? degrees : -degrees,
                                          *mk_cast<Transfo3>(out), mk::Epsilon);
    });
}

MK_EXPORT int MKGetRotationByAxisAndPoints3(const sMKLine3* axis, const sMKPoint3* from, const sMKPoint3* to,
                                            sMKTransfo3* out)
{
    return mk::flat::truth([&] {
        return PT::rotationByAxisAndPoints(*mk_ccast<PT::Line3>(axis), *mk_ccast<Point3>(from), *mk_ccast<Point3>(to),
                                           *mk_cast<Transfo3>(out), mk::Epsilon);
    });
}

MK_EXPORT int MKGetSimilitudeByTwoTriangles3(const sMKPoint3* const* from, const sMKPoint3* const* to, sMKTransfo3* out)
{
    return mk::flat::truth([&] {
        const Point3* a[3];
        const Point3* b[3];
        for (int k = 0; k < 3; ++k) {
            a[k] = mk_ccast<Point3>(from[k]);
            b[k] = mk_ccast<Point3>(to[k]);
        }
        return PT::similitudeByTwoTriangles(a, b, *mk_cast<Transfo3>(out), mk::Epsilon);
    });
}

MK_EXPORT int MKGetTransfoByFourPoints2(sMKTransfo2* out, const sMKPoint2* p1, const sMKPoint2* p2, const sMKPoint2* p3,
                                        const sMKPoint2* p4)
{
    return mk::flat::truth([&] {
        Transfo2* t = mk_cast<Transfo2>(out);
        return PT::transfoByFourPoints(*mk_ccast<Point2>(p1), *mk_ccast<Point2>(p2), *mk_ccast<Point2>(p3),
                                       *mk_ccast<Point2>(p4), *t, mk::Epsilon);
    });
}
