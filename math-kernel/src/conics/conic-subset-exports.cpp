// The exported functions over conic subsets: parameters tested and projected, circle-arc
// parameters converted, and the lengths, angles and areas of conics and their arcs. Every
// measure passes on its routine's answer.
#include "algebra/basic-linear-algebra.h"
#include "algebra/point-coordinates.h"
#include "conics/conic3.h"
#include "conics/point-on-circle-arc-rep.h"
#include "core/flat.h"
#include "core/scalar.h"
#include "curves/parameters.h"
#include "kinds.h"
#include "kx3mk/mk-conics.h"
#include "linear/point.h"
#include "processors/edge-interval-projection-processor.h"
#include "subsets/curve-subset.h"

using QS = mk::QuadraticSystems;

namespace {

// One precision serves every test and measure below, so a parameter that one function accepts is
// judged by the same tolerance in the next.
constexpr int p = mk::Epsilon;

} // namespace

// An edge is valid by the subset's topology, whatever the conic's kind.
MK_EXPORT int MKIsParameterInConicSubset3(const sMKConicParameter3* parameter, const sMKConic3* conic, const sMKConicSubset3* subset)
{
    return mk::flat::truth([&] {
        const auto& at = mk::in(parameter);
        mk::in(conic); // refused when it is no Conic3, though the subset alone decides
        return mk::contains(mk::in(subset), at.edge, at.t, p);
    });
}

// A parameter outside moves to the interval end nearest to its point in space; one whose point
// cannot be computed stays where it is, and the answer is 0.
MK_EXPORT int MKProjectParameterOnConicSubset3(sMKConicParameter3* parameter, const sMKConicSubset3* subset, const sMKConic3* conic)
{
    return mk::flat::truth([&] {
        auto& at = mk::out(parameter);
        const auto& s = mk::in(subset);
        const auto& curve = mk::in(conic);
        // A parameter already inside returns before any geometry is computed, so it keeps its
        // exact edge and t, and the answer is true even if its point could not be computed.
        if (mk::contains(s, at.edge, at.t, p))
            return true;
        // The processor is given the address of the caller's parameter, which is moved in place
        // during the visit; 4 is the number of homogeneous coordinates in the target.
        mk::EdgeIntervalProjectionProcessor nearest(&curve, &at, 4, p);
        // The target must be computed before the visit, while the parameter still holds the
        // caller's values. The normalisation runs only on a computed point, and if either step
        // fails active is false.
        nearest.active = curve.getPointOnCurve(at.edge, at.t, nearest.target, p)
            && mk::BasicLinearAlgebra::hnormalize(4, nearest.target, 1, p);
        // The visit is not guarded by active, so the processor itself has to leave the parameter
        // alone when the flag is false.
        mk::visitIntervals(s, nearest);
        return nearest.active;
    });
}

MK_EXPORT int MKGetParameterFromCircleArcPoint3(const sMKConic3* conic, const sMKConicSubset3* subset, const sMKPoint3* point, sMKCircleArcParameter3* out)
{
    return mk::flat::truth([&] {
        const auto& circle = mk::in(conic);
        const auto& s = mk::in(subset);
        const auto& from = mk::in(point);
        auto& arc = mk::out(out);
        double x[4];
        mk::loadPoint(from, x);
        int edge = 0;
        double t = 0.0;
        // The point is first located on the conic as edge and t, then converted to the arc's own
        // parameter. The order of the && matters: a point that is not located must not be
        // converted as edge 0, t = 0, the values set above.
        return circle.getPointParameter(x, edge, t, p)
            && QS::convertConicParameterToCircleArcParameter3(circle, s, edge, t, arc, p);
    });
}

MK_EXPORT int MKGetPointFromCircleArcParameter3(const sMKCircleArcParameter3* parameter, const sMKConic3* conic, const sMKConicSubset3* subset, const sMKPoint3* a, const sMKPoint3* b, const sMKPoint3* c, sMKPoint3* out)
{
    return mk::flat::truth([&] {
        const auto& arc = mk::in(parameter);
        const auto& circle = mk::in(conic);
        const auto& s = mk::in(subset);
        const auto& start = mk::in(a);
        const auto& through = mk::in(b);
        const auto& end = mk::in(c);
        // The output handle is cast while the arguments are evaluated, so a refused one stops the
        // call before the routine starts. The points go on in the order start, through, end.
        return QS::getPointOnCircleArc(arc, circle, s, start, through, end, mk::out(out), p);
    });
}

MK_EXPORT int MKGetAngleByCircleArc3(const sMKConic3* conic, const sMKConicSubset3* subset, bool degrees, sMKReal* out)
{
    return mk::flat::status([&] {
        const auto& circle = mk::in(conic);
        const auto& s = mk::in(subset);
        return QS::angleOfCircleArc(circle, s, degrees, mk::out(out).value, p);
    });
}

MK_EXPORT int MKGetThreePointsOnCircleConic3(const sMKConic3* conic, sMKPoint3* first, sMKPoint3* second, sMKPoint3* third)
{
    return mk::flat::status([&] {
        const auto& circle = mk::in(conic);
        auto& a = mk::out(first);
        auto& b = mk::out(second);
        // All three output handles are cast before the routine runs, so a bad third handle cannot
        // leave the first two points already written.
        return QS::threePointsOnCircle(circle, a, b, mk::out(third), p);
    });
}

MK_EXPORT int MKGetLengthOfConic3(const sMKConic3* conic, sMKReal* out)
{
    return mk::flat::status([&] {
        const auto& curve = mk::in(conic);
        // The integer answer matters as much as the value, which is why status wraps it and not
        // truth: the drawing of space conics reads 1 as a usable finite length, other non-negative
        // answers as an unbounded conic and negative ones as failure.
        return curve.getLength(mk::out(out).value, p);
    });
}

MK_EXPORT int MKGetLengthOfConicArc3(const sMKConic3* conic, const sMKConicSubset3* subset, sMKReal* out)
{
    return mk::flat::truth([&] {
        const auto& curve = mk::in(conic);
        const auto& s = mk::in(subset);
        // The routine takes the subset by pointer, but here it gets the address of an object that
        // has passed the cast. Its answer is plain yes or no, unlike that of the whole conic's
        // length.
        return QS::getLengthOfConicArc(curve, &s, mk::out(out).value, p);
    });
}

MK_EXPORT int MKGetPointOnConicFromPointAndArcLength3(const sMKConic3* conic, const sMKPoint3* start, const sMKReal* length, sMKPoint3* out)
{
    return mk::flat::truth([&] {
        const auto& curve = mk::in(conic);
        const auto& from = mk::in(start);
        const auto& distance = mk::in(length);
        // The length is passed on with its sign and size unchecked, so what a negative or overlong
        // distance means is decided by the routine alone.
        return QS::getPointOnConicFromPointAndArcLength(curve, from, distance.value, mk::out(out), p);
    });
}

MK_EXPORT int MKGetAreaOfConic3(const sMKConic3* conic, sMKReal* out)
{
    return mk::flat::status([&] {
        const auto& curve = mk::in(conic);
        return QS::areaOfConic(curve, mk::out(out).value, p);
    });
}
