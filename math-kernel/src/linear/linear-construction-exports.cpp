// The exported constructions and incidence tests of points, lines and planes.
#include "core/flat.h"
#include "core/scalar.h"
#include "kinds.h"
#include "kx3mk/mk-linear-objects.h"
#include "linear/linear-constructions.h"
#include "linear/linear-measures.h"

using LS = mk::LinearSystems;

// Carries C callers' flat structures into the double-precision constructions and turns their
// answers into an int. Each wrapper views its arguments through mk::in and mk::out, passes the
// shared tolerance mk::Epsilon, and runs its call inside mk::flat::truth. An answer of 0 does not
// promise an untouched output: the middle point is stored even when its normalization fails, while
// a perpendicular plane asked for at a point at infinity returns before writing.
MK_EXPORT int MKGetPointSumOfPointAndVector2(const sMKPoint2* point, const sMKVector2* vector, sMKPoint2* out)
{
    return mk::flat::truth([&] {
        return LS::translatePoint(mk::in(point), mk::in(vector), mk::out(out), mk::Epsilon);
    });
}

// The vector is scaled by the point's weight, which stays unchanged: (2, 0, 0, 2) moved by (1, 0,
// 0) gives (4, 0, 0, 2), that is x = 1 moved to x = 2.
MK_EXPORT int MKGetPointSumOfPointAndVector3(const sMKPoint3* point, const sMKVector3* vector, sMKPoint3* out)
{
    return mk::flat::truth([&] {
        return LS::translatePoint(mk::in(point), mk::in(vector), mk::out(out), mk::Epsilon);
    });
}

// Each point is multiplied by the other's weight, so no division is needed: (0, 0, 1) and (4, 0,
// 2) give (4, 0, 4) before normalization, the affine middle x = 1.
MK_EXPORT int MKGetMiddleOfTwoPoints2(const sMKPoint2* a, const sMKPoint2* b, sMKPoint2* out)
{
    return mk::flat::truth([&] { return LS::middlePoint(mk::in(a), mk::in(b), mk::out(out), mk::Epsilon); });
}

MK_EXPORT int MKGetMiddleOfTwoPoints3(const sMKPoint3* a, const sMKPoint3* b, sMKPoint3* out)
{
    return mk::flat::truth([&] { return LS::middlePoint(mk::in(a), mk::in(b), mk::out(out), mk::Epsilon); });
}

MK_EXPORT int MKGetPointAtInfinity2(const sMKLine2* line, sMKPoint2* out)
{
    return mk::flat::truth([&] { return LS::pointAtInfinity(mk::in(line), mk::out(out), mk::Epsilon); });
}

// The sign depends on the order of the spanning points: A at the origin and B at (1, 0, 0, 1) give
// d = (-1, 0, 0), which is negated to the direction (1, 0, 0, 0).
MK_EXPORT int MKGetPointAtInfinity3(const sMKLine3* line, sMKPoint3* out)
{
    return mk::flat::truth([&] { return LS::pointAtInfinity(mk::in(line), mk::out(out), mk::Epsilon); });
}

MK_EXPORT int MKGetPolarPointAtInfinity2(const sMKLine2* line, sMKPoint2* out)
{
    return mk::flat::truth([&] { return LS::polarPointAtInfinity(mk::in(line), mk::out(out), mk::Epsilon); });
}

MK_EXPORT int MKGetPolarPointAtInfinity3(const sMKPlane3* plane, sMKPoint3* out)
{
    return mk::flat::truth([&] { return LS::polarPointAtInfinity(mk::in(plane), mk::out(out), mk::Epsilon); });
}

// A line perpendicular to the plane has d parallel to the normal, so the cross product vanishes
// and there is no direction to return.
MK_EXPORT int MKGetPolarPointAtInfinityOnPlane3(const sMKPlane3* plane, const sMKLine3* line, sMKPoint3* out)
{
    return mk::flat::truth([&] {
        return LS::polarPointAtInfinity(mk::in(plane), mk::in(line), mk::out(out), mk::Epsilon);
    });
}

// The line's d becomes the moment of the result, whose own d is zero. A line already at infinity
// has no d to pass on and fails before the output is written.
MK_EXPORT int MKGetPolarLineAtInfinity3(const sMKLine3* line, sMKLine3* out)
{
    return mk::flat::truth([&] { return LS::polarLineAtInfinity(mk::in(line), mk::out(out), mk::Epsilon); });
}

// The start is first brought to weight 1 so that the length counts in affine units: (2, 0, 0, 2)
// moved by 3 along +x becomes (4, 0, 0, 1). A negative length moves from B towards A, and a start
// at infinity fails.
MK_EXPORT int MKGetPointOnLineFromPointAndArcLength3(const sMKLine3* line, const sMKPoint3* start,
                                                     const sMKReal* length, sMKPoint3* out)
{
    return mk::flat::truth([&] {
        return LS::getPointOnLineFromPointAndArcLength(mk::in(line), mk::in(start),
                                                       mk::in(length).value, mk::out(out), mk::Epsilon);
    });
}

// The points are stored before the coefficients are taken as their null vector, so two equal
// points answer 0 with the output's points already replaced.
MK_EXPORT int MKGetLineByTwoPoints2(const sMKPoint2* a, const sMKPoint2* b, sMKLine2* out)
{
    return mk::flat::truth([&] { return LS::lineByTwoPoints(mk::in(a), mk::in(b), mk::out(out), mk::Epsilon); });
}

MK_EXPORT int MKGetLineByTwoPoints3(const sMKPoint3* a, const sMKPoint3* b, sMKLine3* out)
{
    return mk::flat::truth([&] { return LS::lineByTwoPoints(mk::in(a), mk::in(b), mk::out(out), mk::Epsilon); });
}

// The second spanning point is the affine point plus the vector, so a point at infinity fails
// before anything is written. A zero vector repeats the point and leaves rank 1, which answers 0.
MK_EXPORT int MKGetLineByPointAndVector2(const sMKPoint2* point, const sMKVector2* vector, sMKLine2* out)
{
    return mk::flat::truth([&] {
        return LS::lineByPointAndVector(mk::in(point), mk::in(vector), mk::out(out), mk::Epsilon);
    });
}

// The vector itself becomes B, with weight 0, so the point is never divided by its weight, in
// contrast to the plane version.
MK_EXPORT int MKGetLineByPointAndVector3(const sMKPoint3* point, const sMKVector3* vector, sMKLine3* out)
{
    return mk::flat::truth([&] {
        return LS::lineByPointAndVector(mk::in(point), mk::in(vector), mk::out(out), mk::Epsilon);
    });
}

MK_EXPORT int MKGetLineByTwoPlanes3(const sMKPlane3* a, const sMKPlane3* b, sMKLine3* out)
{
    return mk::flat::truth([&] { return LS::lineByTwoPlanes(mk::in(a), mk::in(b), mk::out(out), mk::Epsilon); });
}

// Works from the plane's spanning points and its tToY matrix, so these must already be derived;
// filling in the coefficients alone is not enough.
MK_EXPORT int MKGetLineAtInfinity3(const sMKPlane3* plane, sMKLine3* out)
{
    return mk::flat::truth([&] { return LS::lineAtInfinity(mk::in(plane), mk::out(out), mk::Epsilon); });
}

MK_EXPORT int MKGetPointByTwoLines2(const sMKLine2* a, const sMKLine2* b, sMKPoint2* out)
{
    return mk::flat::truth([&] { return LS::pointByTwoLines(mk::in(a), mk::in(b), mk::out(out), mk::Epsilon); });
}

// Three planes that share a line have rank 2 and answer 0, yet the output is still overwritten
// with the vector that was computed.
MK_EXPORT int MKGetPointByThreePlanes3(const sMKPlane3* a, const sMKPlane3* b, const sMKPlane3* c, sMKPoint3* out)
{
    return mk::flat::truth([&] {
        return LS::pointByThreePlanes(mk::in(a), mk::in(b), mk::in(c), mk::out(out), mk::Epsilon);
    });
}

// The plane comes first here but the line comes first in the construction, so the arguments are
// swapped on the way.
MK_EXPORT int MKGetPointByLineAndPlane3(const sMKPlane3* plane, const sMKLine3* line, sMKPoint3* out)
{
    return mk::flat::truth([&] {
        return LS::pointByLineAndPlane(mk::in(line), mk::in(plane), mk::out(out), mk::Epsilon);
    });
}

// The output is cast only once the lines are known to meet: skew lines answer 0 whatever it is.
MK_EXPORT int MKGetPointByTwoCoplanarLines3(const sMKLine3* a, const sMKLine3* b, sMKPoint3* out)
{
    return mk::flat::truth([&] {
        const auto& first = mk::in(a);
        const auto& second = mk::in(b);
        // The test must come first, because the construction keeps the strongest of four candidate
        // meetings and would return a point for skew lines too. Equal lines pass the test but make
        // all four candidates zero, so they still answer 0.
        return LS::areLinesCoplanar(first, second, mk::Epsilon) &&
            LS::pointByTwoCoplanarLines(first, second, mk::out(out), mk::Epsilon);
    });
}

MK_EXPORT int MKGetPlaneByThreePoints3(const sMKPoint3* a, const sMKPoint3* b, const sMKPoint3* c, sMKPlane3* out)
{
    return mk::flat::truth([&] {
        return LS::planeByThreePoints(mk::in(a), mk::in(b), mk::in(c), mk::out(out), mk::Epsilon);
    });
}

// The point leads the spanning points, followed by the line's A and B; this order sets the
// orientation handed to the plane's update.
MK_EXPORT int MKGetPlaneByLineAndPoint3(const sMKPoint3* point, const sMKLine3* line, sMKPlane3* out)
{
    return mk::flat::truth([&] {
        return LS::planeByLineAndPoint(mk::in(line), mk::in(point), mk::out(out), mk::Epsilon);
    });
}

MK_EXPORT int MKGetPlanePerpendicularToLineByPoint3(const sMKLine3* line, const sMKPoint3* point, sMKPlane3* out)
{
    return mk::flat::truth([&] {
        return LS::perpendicularPlane(mk::in(line), mk::in(point), mk::out(out), mk::Epsilon);
    });
}

MK_EXPORT int MKGetPlaneByTwoCoplanarLines3(const sMKLine3* a, const sMKLine3* b, sMKPlane3* out)
{
    return mk::flat::truth([&] {
        const auto& first = mk::in(a);
        const auto& second = mk::in(b);
        // The construction joins the second line to one point of the first, so for skew lines it
        // would give a plane that misses the rest of the first line.
        return LS::areLinesCoplanar(first, second, mk::Epsilon) &&
            LS::planeByTwoCoplanarLines(first, second, mk::out(out), mk::Epsilon);
    });
}

// The angle a-b-c, with its vertex at b, as the constructions that call this pass their points.
MK_EXPORT int MKGetBisectorPlaneByThreePoints3(const sMKPoint3* a, const sMKPoint3* b, const sMKPoint3* c,
                                               sMKPlane3* out)
{
    // Unit steps make the distances from b irrelevant: a = (1, 0, 0), b at the origin and c = (0,
    // 2, 0) give a chord from (1, 0, 0) to (0, 1, 0), hence the plane x = y. If a and c lie in the
    // same direction from b, the chord has no length and the answer is 0.
    return mk::flat::truth([&] {
        return LS::planeBisectorByThreePoints(mk::in(a), mk::in(b), mk::in(c), mk::out(out), mk::Epsilon);
    });
}

MK_EXPORT int MKArePointsEqual1(const sMKPoint1* a, const sMKPoint1* b)
{
    return mk::flat::truth([&] { return LS::arePointsEqual(mk::in(a), mk::in(b), mk::Epsilon); });
}

MK_EXPORT int MKArePointsEqual2(const sMKPoint2* a, const sMKPoint2* b)
{
    return mk::flat::truth([&] { return LS::arePointsEqual(mk::in(a), mk::in(b), mk::Epsilon); });
}

MK_EXPORT int MKArePointsEqual3(const sMKPoint3* a, const sMKPoint3* b)
{
    return mk::flat::truth([&] { return LS::arePointsEqual(mk::in(a), mk::in(b), mk::Epsilon); });
}

MK_EXPORT int MKAreLinesEqual2(const sMKLine2* a, const sMKLine2* b)
{
    return mk::flat::truth([&] { return LS::areLinesEqual(mk::in(a), mk::in(b), mk::Epsilon); });
}

// Compares the Plücker coordinates up to scale, so lines spanned by different pairs of points can
// still be equal.
MK_EXPORT int MKAreLinesEqual3(const sMKLine3* a, const sMKLine3* b)
{
    return mk::flat::truth([&] { return LS::areLinesEqual(mk::in(a), mk::in(b), mk::Epsilon); });
}

MK_EXPORT int MKArePlanesEqual3(const sMKPlane3* a, const sMKPlane3* b)
{
    return mk::flat::truth([&] { return LS::arePlanesEqual(mk::in(a), mk::in(b), mk::Epsilon); });
}

MK_EXPORT int MKIsPointOnLine2(const sMKPoint2* point, const sMKLine2* line)
{
    return mk::flat::truth([&] { return LS::isPointOnLine(mk::in(point), mk::in(line), mk::Epsilon); });
}

MK_EXPORT int MKIsPointOnLine3(const sMKPoint3* point, const sMKLine3* line)
{
    return mk::flat::truth([&] { return LS::isPointOnLine(mk::in(point), mk::in(line), mk::Epsilon); });
}

MK_EXPORT int MKIsPointOnPlane3(const sMKPoint3* point, const sMKPlane3* plane)
{
    return mk::flat::truth([&] { return LS::isPointOnPlane(mk::in(point), mk::in(plane), mk::Epsilon); });
}

MK_EXPORT int MKIsLineOnPlane3(const sMKLine3* line, const sMKPlane3* plane)
{
    return mk::flat::truth([&] { return LS::isLineOnPlane(mk::in(line), mk::in(plane), mk::Epsilon); });
}

// The point and plane constructions for two lines apply this same test and tolerance, so a pair
// that gets 0 here gets 0 from them as well.
MK_EXPORT int MKAreLinesCoplanar3(const sMKLine3* a, const sMKLine3* b)
{
    return mk::flat::truth([&] { return LS::areLinesCoplanar(mk::in(a), mk::in(b), mk::Epsilon); });
}
