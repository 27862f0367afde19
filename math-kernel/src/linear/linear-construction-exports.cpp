// The exported constructions and incidence tests of points, lines and planes.
#include "core/flat.h"
#include "core/scalar.h"
#include "kx3mk/mk-linear-objects.h"
#include "linear/linear-constructions.h"
#include "linear/linear-measures.h"

using mk::mk_cast;
using mk::mk_ccast;
using mk::Real;
using LS = mk::LinearSystems;
using Point1 = LS::Point1;
using Point2 = LS::Point2;
using Point3 = LS::Point3;
using Line2 = LS::Line2;
using Line3 = LS::Line3;
using Plane3 = LS::Plane3;
using Vector2 = mk::LinearAlgebra::Vector2;
using Vector3 = mk::LinearAlgebra::Vector3;

MK_EXPORT int MKGetPointSumOfPointAndVector2(const sMKPoint2* point, const sMKVector2* vector, sMKPoint2* out)
{
    return mk::flat::truth([&] {
        return LS::translatePoint(*mk_ccast<Point2>(point), *mk_ccast<Vector2>(vector), *mk_cast<Point2>(out),
                                  mk::Epsilon);
    });
}

MK_EXPORT int MKGetPointSumOfPointAndVector3(const sMKPoint3* point, const sMKVector3* vector, sMKPoint3* out)
{
    return mk::flat::truth([&] {
        return LS::translatePoint(*mk_ccast<Point3>(point), *mk_ccast<Vector3>(vector), *mk_cast<Point3>(out),
                                  mk::Epsilon);
    });
}

MK_EXPORT int MKGetMiddleOfTwoPoints2(const sMKPoint2* a, const sMKPoint2* b, sMKPoint2* out)
{
    return mk::flat::truth([&] {
        return LS::middlePoint(*mk_ccast<Point2>(a), *mk_ccast<Point2>(b), *mk_cast<Point2>(out), mk::Epsilon);
    });
}

MK_EXPORT int MKGetMiddleOfTwoPoints3(const sMKPoint3* a, const sMKPoint3* b, sMKPoint3* out)
{
    return mk::flat::truth([&] {
        return LS::middlePoint(*mk_ccast<Point3>(a), *mk_ccast<Point3>(b), *mk_cast<Point3>(out), mk::Epsilon);
    });
}

MK_EXPORT int MKGetPointAtInfinity2(const sMKLine2* line, sMKPoint2* out)
{
    return mk::flat::truth(
        [&] { return LS::pointAtInfinity(*mk_ccast<Line2>(line), *mk_cast<Point2>(out), mk::Epsilon); });
}

MK_EXPORT int MKGetPointAtInfinity3(const sMKLine3* line, sMKPoint3* out)
{
    return mk::flat::truth(
        [&] { return LS::pointAtInfinity(*mk_ccast<Line3>(line), *mk_cast<Point3>(out), mk::Epsilon); });
}

MK_EXPORT int MKGetPolarPointAtInfinity2(const sMKLine2* line, sMKPoint2* out)
{
    return mk::flat::truth(
        [&] { return LS::polarPointAtInfinity(*mk_ccast<Line2>(line), *mk_cast<Point2>(out), mk::Epsilon); });
}

MK_EXPORT int MKGetPolarPointAtInfinity3(const sMKPlane3* plane, sMKPoint3* out)
{
    return mk::flat::truth(
        [&] { return LS::polarPointAtInfinity(*mk_ccast<Plane3>(plane), *mk_cast<Point3>(out), mk::Epsilon); });
}

MK_EXPORT int MKGetPolarPointAtInfinityOnPlane3(const sMKPlane3* plane, const sMKLine3* line, sMKPoint3* out)
{
    return mk::flat::truth([&] {
        return LS::polarPointAtInfinity(*mk_ccast<Plane3>(plane), *mk_ccast<Line3>(line), *mk_cast<Point3>(out),
                                        mk::Epsilon);
    });
}

MK_EXPORT int MKGetPolarLineAtInfinity3(const sMKLine3* line, sMKLine3* out)
{
    return mk::flat::truth(
        [&] { return LS::polarLineAtInfinity(*mk_ccast<Line3>(line), *mk_cast<Line3>(out), mk::Epsilon); });
}

MK_EXPORT int MKGetPointOnLineFromPointAndArcLength3(const sMKLine3* line, const sMKPoint3* start,
                                                     const sMKReal* length, sMKPoint3* out)
{
    return mk::flat::truth([&] {
        return LS::getPointOnLineFromPointAndArcLength(*mk_ccast<Line3>(line), *mk_ccast<Point3>(start),
                                                       mk_ccast<Real>(length)->value, *mk_cast<Point3>(out),
                                                       mk::Epsilon);
    });
}

MK_EXPORT int MKGetLineByTwoPoints2(const sMKPoint2* a, const sMKPoint2* b, sMKLine2* out)
{
    return mk::flat::truth([&] {
        return LS::lineByTwoPoints(*mk_ccast<Point2>(a), *mk_ccast<Point2>(b), *mk_cast<Line2>(out), mk::Epsilon);
    });
}

MK_EXPORT int MKGetLineByTwoPoints3(const sMKPoint3* a, const sMKPoint3* b, sMKLine3* out)
{
    return mk::flat::truth([&] {
        return LS::lineByTwoPoints(*mk_ccast<Point3>(a), *mk_ccast<Point3>(b), *mk_cast<Line3>(out), mk::Epsilon);
    });
}

MK_EXPORT int MKGetLineByPointAndVector2(const sMKPoint2* point, const sMKVector2* vector, sMKLine2* out)
{
    return mk::flat::truth([&] {
        return LS::lineByPointAndVector(*mk_ccast<Point2>(point), *mk_ccast<Vector2>(vector), *mk_cast<Line2>(out),
                                        mk::Epsilon);
    });
}

MK_EXPORT int MKGetLineByPointAndVector3(const sMKPoint3* point, const sMKVector3* vector, sMKLine3* out)
{
    return mk::flat::truth([&] {
        return LS::lineByPointAndVector(*mk_ccast<Point3>(point), *mk_ccast<Vector3>(vector), *mk_cast<Line3>(out),
                                        mk::Epsilon);
    });
}

MK_EXPORT int MKGetLineByTwoPlanes3(const sMKPlane3* a, const sMKPlane3* b, sMKLine3* out)
{
    return mk::flat::truth([&] {
        return LS::lineByTwoPlanes(*mk_ccast<Plane3>(a), *mk_ccast<Plane3>(b), *mk_cast<Line3>(out), mk::Epsilon);
    });
}

MK_EXPORT int MKGetLineAtInfinity3(const sMKPlane3* plane, sMKLine3* out)
{
    return mk::flat::truth(
        [&] { return LS::lineAtInfinity(*mk_ccast<Plane3>(plane), *mk_cast<Line3>(out), mk::Epsilon); });
}

MK_EXPORT int MKGetPointByTwoLines2(const sMKLine2* a, const sMKLine2* b, sMKPoint2* out)
{
    return mk::flat::truth([&] {
        return LS::pointByTwoLines(*mk_ccast<Line2>(a), *mk_ccast<Line2>(b), *mk_cast<Point2>(out), mk::Epsilon);
    });
}

MK_EXPORT int MKGetPointByThreePlanes3(const sMKPlane3* a, const sMKPlane3* b, const sMKPlane3* c, sMKPoint3* out)
{
    return mk::flat::truth([&] {
        return LS::pointByThreePlanes(*mk_ccast<Plane3>(a), *mk_ccast<Plane3>(b), *mk_ccast<Plane3>(c),
                                      *mk_cast<Point3>(out), mk::Epsilon);
    });
}

MK_EXPORT int MKGetPointByLineAndPlane3(const sMKPlane3* plane, const sMKLine3* line, sMKPoint3* out)
{
    return mk::flat::truth([&] {
        return LS::pointByLineAndPlane(*mk_ccast<Line3>(line), *mk_ccast<Plane3>(plane), *mk_cast<Point3>(out),
                                       mk::Epsilon);
    });
}

// The output is cast only once the lines are known to meet: skew lines answer 0 whatever it is.
MK_EXPORT int MKGetPointByTwoCoplanarLines3(const sMKLine3* a, const sMKLine3* b, sMKPoint3* out)
{
    return mk::flat::truth([&] {
        const Line3& first = *mk_ccast<Line3>(a);
        const Line3& second = *mk_ccast<Line3>(b);
        return LS::areLinesCoplanar(first, second, mk::Epsilon) &&
            LS::pointByTwoCoplanarLines(first, second, *mk_cast<Point3>(out), mk::Epsilon);
    });
}

MK_EXPORT int MKGetPlaneByThreePoints3(const sMKPoint3* a, const sMKPoint3* b, const sMKPoint3* c, sMKPlane3* out)
{
    return mk::flat::truth([&] {
        return LS::planeByThreePoints(*mk_ccast<Point3>(a), *mk_ccast<Point3>(b), *mk_ccast<Point3>(c),
                                      *mk_cast<Plane3>(out), mk::Epsilon);
    });
}

MK_EXPORT int MKGetPlaneByLineAndPoint3(const sMKPoint3* point, const sMKLine3* line, sMKPlane3* out)
{
    return mk::flat::truth([&] {
        return LS::planeByLineAndPoint(*mk_ccast<Line3>(line), *mk_ccast<Point3>(point), *mk_cast<Plane3>(out),
                                       mk::Epsilon);
    });
}

MK_EXPORT int MKGetPlanePerpendicularToLineByPoint3(const sMKLine3* line, const sMKPoint3* point, sMKPlane3* out)
{
    return mk::flat::truth([&] {
        return LS::perpendicularPlane(*mk_ccast<Line3>(line), *mk_ccast<Point3>(point), *mk_cast<Plane3>(out),
                                      mk::Epsilon);
    });
}

MK_EXPORT int MKGetPlaneByTwoCoplanarLines3(const sMKLine3* a, const sMKLine3* b, sMKPlane3* out)
{
    return mk::flat::truth([&] {
        const Line3& first = *mk_ccast<Line3>(a);
        const Line3& second = *mk_ccast<Line3>(b);
        return LS::areLinesCoplanar(first, second, mk::Epsilon) &&
            LS::planeByTwoCoplanarLines(first, second, *mk_cast<Plane3>(out), mk::Epsilon);
    });
}

// The angle a-b-c, with its vertex at b, as the constructions that call this pass their points.
MK_EXPORT int MKGetBisectorPlaneByThreePoints3(const sMKPoint3* a, const sMKPoint3* b, const sMKPoint3* c,
                                               sMKPlane3* out)
{
    return mk::flat::truth([&] {
        return LS::planeBisectorByThreePoints(*mk_ccast<Point3>(a), *mk_ccast<Point3>(b), *mk_ccast<Point3>(c),
                                              *mk_cast<Plane3>(out), mk::Epsilon);
    });
}

MK_EXPORT int MKArePointsEqual1(const sMKPoint1* a, const sMKPoint1* b)
{
    return mk::flat::truth(
        [&] { return LS::arePointsEqual(*mk_ccast<Point1>(a), *mk_ccast<Point1>(b), mk::Epsilon); });
}

MK_EXPORT int MKArePointsEqual2(const sMKPoint2* a, const sMKPoint2* b)
{
    return mk::flat::truth(
        [&] { return LS::arePointsEqual(*mk_ccast<Point2>(a), *mk_ccast<Point2>(b), mk::Epsilon); });
}

MK_EXPORT int MKArePointsEqual3(const sMKPoint3* a, const sMKPoint3* b)
{
    return mk::flat::truth(
        [&] { return LS::arePointsEqual(*mk_ccast<Point3>(a), *mk_ccast<Point3>(b), mk::Epsilon); });
}

MK_EXPORT int MKAreLinesEqual2(const sMKLine2* a, const sMKLine2* b)
{
    return mk::flat::truth(
        [&] { return LS::areLinesEqual(*mk_ccast<Line2>(a), *mk_ccast<Line2>(b), mk::Epsilon); });
}

MK_EXPORT int MKAreLinesEqual3(const sMKLine3* a, const sMKLine3* b)
{
    return mk::flat::truth(
        [&] { return LS::areLinesEqual(*mk_ccast<Line3>(a), *mk_ccast<Line3>(b), mk::Epsilon); });
}

MK_EXPORT int MKArePlanesEqual3(const sMKPlane3* a, const sMKPlane3* b)
{
    return mk::flat::truth(
        [&] { return LS::arePlanesEqual(*mk_ccast<Plane3>(a), *mk_ccast<Plane3>(b), mk::Epsilon); });
}

MK_EXPORT int MKIsPointOnLine2(const sMKPoint2* point, const sMKLine2* line)
{
    return mk::flat::truth(
        [&] { return LS::isPointOnLine(*mk_ccast<Point2>(point), *mk_ccast<Line2>(line), mk::Epsilon); });
}

MK_EXPORT int MKIsPointOnLine3(const sMKPoint3* point, const sMKLine3* line)
{
    return mk::flat::truth(
        [&] { return LS::isPointOnLine(*mk_ccast<Point3>(point), *mk_ccast<Line3>(line), mk::Epsilon); });
}

MK_EXPORT int MKIsPointOnPlane3(const sMKPoint3* point, const sMKPlane3* plane)
{
    return mk::flat::truth(
        [&] { return LS::isPointOnPlane(*mk_ccast<Point3>(point), *mk_ccast<Plane3>(plane), mk::Epsilon); });
}

MK_EXPORT int MKIsLineOnPlane3(const sMKLine3* line, const sMKPlane3* plane)
{
    return mk::flat::truth(
        [&] { return LS::isLineOnPlane(*mk_ccast<Line3>(line), *mk_ccast<Plane3>(plane), mk::Epsilon); });
}

MK_EXPORT int MKAreLinesCoplanar3(const sMKLine3* a, const sMKLine3* b)
{
    return mk::flat::truth(
        [&] { return LS::areLinesCoplanar(*mk_ccast<Line3>(a), *mk_ccast<Line3>(b), mk::Epsilon); });
}
