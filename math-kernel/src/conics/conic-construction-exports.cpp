// The exported constructions of conics through five points or tangent to five lines, and of
// circles. The output handle is cast first, then the inputs from the last to the first, so a
// bad handle answers -1 before anything is written; 1 when the input defines the conic, 0 when
// not (the output may then be partly written).
#include "conics/circle-constructions.h"
#include "conics/conic2.h"
#include "conics/conic3.h"
#include "conics/five-point-conics.h"
#include "core/flat.h"
#include "core/optional-handle.h"
#include "core/scalar.h"
#include "kinds.h"
#include "kx3mk/mk-conics.h"
#include "linear/line2.h"
#include "linear/line3.h"
#include "linear/plane3.h"
#include "linear/point.h"
#include "subsets/curve-subset.h"

using QS = mk::QuadraticSystems;

namespace {

// Every construction here is run at this one precision; callers have no parameter to choose
// another.
constexpr int p = mk::Epsilon;

// Shared by the two exports for five points in space. Handle is deduced from the braced list they
// pass, and a null support means that no plane is given.
template <class Handle>
int fivePointsInSpace(const Handle* const (&points)[5], const sMKPlane3* support, sMKConic3* out)
{
    // The casts belong inside the lambda: truth runs it and makes the int answer, so a cast moved
    // in front of this line would be made outside truth.
    return mk::flat::truth([&] {
        // This is a reference to the caller's object, not a temporary, so whatever the
        // construction writes before it gives up stays visible to the caller.
        auto& conic = mk::out(out);
        // Null is tested before the cast, so a missing plane goes on as a null pointer and is not
        // taken for a bad handle.
        const QS::Plane3* plane = support ? &mk::in(support) : nullptr;
        // The casts are separate statements because C++ leaves the order in which call arguments
        // are evaluated open. Written inside the call, they would no longer be sure to run from
        // the last input to the first.
        const auto& e = mk::in(points[4]);
        const auto& d = mk::in(points[3]);
        const auto& c = mk::in(points[2]);
        const auto& b = mk::in(points[1]);
        const auto& a = mk::in(points[0]);
        // The construction gets the points in the caller's order, a to e; only the casts run
        // backwards.
        return QS::conicByFiveCoplanarPoints(a, b, c, d, e, plane, conic, p);
    });
}

// The counterpart of fivePointsInSpace for lines, with the same rule that a null support means no
// plane.
int fiveLinesInSpace(const sMKLine3* const (&lines)[5], const sMKPlane3* support, sMKConic3* out)
{
    return mk::flat::truth([&] {
        auto& conic = mk::out(out);
        const QS::Plane3* plane = support ? &mk::in(support) : nullptr;
        const auto& e = mk::in(lines[4]);
        const auto& d = mk::in(lines[3]);
        const auto& c = mk::in(lines[2]);
        const auto& b = mk::in(lines[1]);
        const auto& a = mk::in(lines[0]);
        return QS::conicByFiveCoplanarLines(a, b, c, d, e, plane, conic, p);
    });
}

// Serves the circle through three points both with and without a support plane; the export that
// requires a plane must refuse a null one before it calls this.
int threePointsInSpace(const sMKPoint3* a, const sMKPoint3* b, const sMKPoint3* c, const sMKPlane3* support,
                       sMKConic3* out)
{
    return mk::flat::truth([&] {
        auto& conic = mk::out(out);
        const QS::Plane3* plane = support ? &mk::in(support) : nullptr;
        const auto& third = mk::in(c);
        const auto& second = mk::in(b);
        const auto& first = mk::in(a);
        return QS::circleByThreePoints(first, second, third, plane, conic, p);
    });
}

} // namespace

MK_EXPORT int MKGetConicByFivePoints2(const sMKPoint2* a, const sMKPoint2* b, const sMKPoint2* c, const sMKPoint2* d, const sMKPoint2* e, sMKConic2* out)
{
    return mk::flat::truth([&] {
        auto& conic = mk::out(out);
        const auto& p4 = mk::in(e);
        const auto& p3 = mk::in(d);
        const auto& p2 = mk::in(c);
        const auto& p1 = mk::in(b);
        const auto& p0 = mk::in(a);
        return QS::conicByFivePoints(p0, p1, p2, p3, p4, conic, p);
    });
}

// The lines are copied, so the output may be one of them.
MK_EXPORT int MKGetConicByFiveLines2(const sMKLine2* a, const sMKLine2* b, const sMKLine2* c, const sMKLine2* d, const sMKLine2* e, sMKConic2* out)
{
    return mk::flat::truth([&] {
        auto& conic = mk::out(out);
        const auto& l4 = mk::in(e);
        const auto& l3 = mk::in(d);
        const auto& l2 = mk::in(c);
        const auto& l1 = mk::in(b);
        const auto& l0 = mk::in(a);
        return QS::conicByFiveLines(l0, l1, l2, l3, l4, conic, p);
    });
}

MK_EXPORT int MKGetConicByFiveCoplanarPoints3(const sMKPoint3* a, const sMKPoint3* b, const sMKPoint3* c, const sMKPoint3* d, const sMKPoint3* e, sMKConic3* out)
{
    return fivePointsInSpace({a, b, c, d, e}, nullptr, out);
}

// The support plane is required here: a null one is a bad handle.
MK_EXPORT int MKGetConicByFiveCoplanarPointsSP3(const sMKPoint3* a, const sMKPoint3* b, const sMKPoint3* c, const sMKPoint3* d, const sMKPoint3* e, const sMKPlane3* support, sMKConic3* out)
{
    // The test has to stand here, because fivePointsInSpace accepts null as "no plane": without
    // it, a forgotten support would be answered like a call of the form without a plane. It also
    // comes before any cast, so a null support gives -1 whatever the other handles are.
    if (!support)
        return -1;
    return fivePointsInSpace({a, b, c, d, e}, support, out);
}

MK_EXPORT int MKGetConicByFiveCoplanarLines3(const sMKLine3* a, const sMKLine3* b, const sMKLine3* c, const sMKLine3* d, const sMKLine3* e, sMKConic3* out)
{
    return fiveLinesInSpace({a, b, c, d, e}, nullptr, out);
}

MK_EXPORT int MKGetConicByFiveCoplanarLinesSP3(const sMKLine3* a, const sMKLine3* b, const sMKLine3* c, const sMKLine3* d, const sMKLine3* e, const sMKPlane3* support, sMKConic3* out)
{
    // Needed for the same reason as in the points form: fiveLinesInSpace would go on without a
    // plane.
    if (!support)
        return -1;
    return fiveLinesInSpace({a, b, c, d, e}, support, out);
}

MK_EXPORT int MKGetCircleByThreePoints2(const sMKPoint2* a, const sMKPoint2* b, const sMKPoint2* c, sMKConic2* out)
{
    return mk::flat::truth([&] {
        auto& conic = mk::out(out);
        const auto& third = mk::in(c);
        const auto& second = mk::in(b);
        const auto& first = mk::in(a);
        return QS::circleByThreePoints(first, second, third, conic, p);
    });
}

// Centre and point have the same handle type, so the compiler does not notice when they are
// swapped; the centre comes first, here and in the construction.
MK_EXPORT int MKGetCircleByCenterAndPoint2(const sMKPoint2* centre, const sMKPoint2* point, sMKConic2* out)
{
    return mk::flat::truth([&] {
        auto& conic = mk::out(out);
        const auto& on = mk::in(point);
        const auto& at = mk::in(centre);
        return QS::circleByCenterAndPoint(at, on, conic, p);
    });
}

MK_EXPORT int MKGetCircleByThreePoints3(const sMKPoint3* a, const sMKPoint3* b, const sMKPoint3* c, sMKConic3* out)
{
    return threePointsInSpace(a, b, c, nullptr, out);
}

MK_EXPORT int MKGetCircleByThreePointsSP3(const sMKPoint3* a, const sMKPoint3* b, const sMKPoint3* c, const sMKPlane3* support, sMKConic3* out)
{
    // threePointsInSpace takes null as no plane, so the refusal must happen before the call.
    if (!support)
        return -1;
    return threePointsInSpace(a, b, c, support, out);
}

// The arc runs from a to b through c; a null support plane is no plane.
MK_EXPORT int MKGetCircleArcByThreePoints3(const sMKPoint3* a, const sMKPoint3* b, const sMKPoint3* c, const sMKPlane3* support, sMKConic3* out, sMKConicSubset3* arc)
{
    return mk::flat::truth([&] {
        // There are two outputs, and the same backward order holds for them: the arc, last in the
        // signature, is cast before the conic.
        auto& subset = mk::out(arc);
        auto& conic = mk::out(out);
        const QS::Plane3* plane = mk::inOrNull(support);
        const auto& through = mk::in(c);
        const auto& end = mk::in(b);
        const auto& start = mk::in(a);
        // The point passed through comes third although it lies between the other two on the arc:
        // for points met in the order P, Q, R, the caller passes a = P, b = R, c = Q.
        return QS::circleArcByThreePoints(start, end, through, plane, conic, subset, p);
    });
}

MK_EXPORT int MKGetCircleOnPlaneByCenterAndPoint3(const sMKPlane3* plane, const sMKPoint3* centre, const sMKPoint3* point, sMKConic3* out)
{
    return mk::flat::truth([&] {
        auto& conic = mk::out(out);
        const auto& on = mk::in(point);
        const auto& at = mk::in(centre);
        // The plane is required and gets no null test of its own; it is cast like the other
        // handles, and last because it is the first input.
        const auto& support = mk::in(plane);
        return QS::circleOnPlaneByCenterAndPoint(support, at, on, conic, p);
    });
}

MK_EXPORT int MKGetCircleOnPlaneByCenterAndRadius3(const sMKPlane3* plane, const sMKPoint3* centre, const sMKReal* radius, sMKConic3* out)
{
    return mk::flat::truth([&] {
        auto& conic = mk::out(out);
        // The radius comes as a handle too and is read out as a plain double. Its sign and size
        // are not looked at here, so a zero or negative value reaches the construction unchanged.
        const double r = mk::in(radius).value;
        const auto& at = mk::in(centre);
        const auto& support = mk::in(plane);
        return QS::circleOnPlaneByCenterAndRadius(support, at, r, conic, p);
    });
}

MK_EXPORT int MKGetCircleByAxisAndPoint3(const sMKLine3* axis, const sMKPoint3* point, sMKConic3* out)
{
    return mk::flat::truth([&] {
        auto& conic = mk::out(out);
        const auto& on = mk::in(point);
        // The axis is the first input and so the last one cast; when both it and the point are bad
        // handles, the point is met first.
        const auto& line = mk::in(axis);
        return QS::circleByAxisAndPoint(line, on, conic, p);
    });
}
