// The exported incidence functions of conics: points on conics, polars and poles, and where
// lines, planes and other conics meet them. Every negative code of an intersection is -1.
#include <type_traits>

#include "conics/conic2.h"
#include "conics/conic3.h"
#include "core/flat.h"
#include "kinds.h"
#include "kx3mk/mk-conics.h"
#include "linear/line2.h"
#include "linear/line3.h"
#include "linear/plane3.h"
#include "linear/point.h"

using QS = mk::QuadraticSystems;

namespace {

// The incidence tests and the intersections share this one precision, so both judge what counts as
// zero by the same rule.
constexpr int p = mk::Epsilon;

// The intersections' own failure codes are kernel-internal.
int pointCount(int count)
{
    // A line in space can fail with -88 or -888, and both leave here as -1. The counts 0, 1 and 2
    // pass unchanged.
    return count < 0 ? -1 : count;
}

template <class InHandle, class ConicHandle, class PointHandle>
int intersection(const InHandle* with, const ConicHandle* conic, PointHandle* first, PointHandle* second)
{
    // The line and plane solvers store a point only once its count is settled: with 1 they write
    // first alone, with 0 or a failure neither. A caller must read the result before the points.
    return mk::flat::status([&] {
        const auto& object = mk::in(with);
        const auto& curve = mk::in(conic);
        auto& a = mk::out(first);
        auto& b = mk::out(second);
        // The choice is made at compile time because a plain if would have to compile both solver
        // calls for each handle type. Whether the plane or the space solver runs for a line
        // follows from the types of object and curve.
        if constexpr (std::is_same_v<InHandle, sMKPlane3>)
            return pointCount(QS::getPointsByPlaneAndConic(object, curve, a, b, p));
        else
            return pointCount(QS::getPointsByLineAndConic(object, curve, a, b, p));
    });
}

} // namespace

MK_EXPORT int MKIsPointOnConic2(const sMKPoint2* point, const sMKConic2* conic)
{
    return mk::flat::truth([&] { return QS::isPointOnConic(mk::in(point), mk::in(conic), p); });
}

MK_EXPORT int MKIsPointOnConic3(const sMKPoint3* point, const sMKConic3* conic)
{
    return mk::flat::truth([&] { return QS::isPointOnConic(mk::in(point), mk::in(conic), p); });
}

MK_EXPORT int MKGetPolarLineByPointAndConic2(const sMKPoint2* point, const sMKConic2* conic, sMKLine2* out)
{
    return mk::flat::truth([&] {
        return QS::polarLineByPointAndConic(mk::in(point), mk::in(conic), mk::out(out), p);
    });
}

MK_EXPORT int MKGetPolarPointByLineAndConic2(const sMKLine2* line, const sMKConic2* conic, sMKPoint2* out)
{
    return mk::flat::truth([&] {
        return QS::polarPointByLineAndConic(mk::in(line), mk::in(conic), mk::out(out), p);
    });
}

MK_EXPORT int MKGetPolarLineByPointAndConic3(const sMKPoint3* point, const sMKConic3* conic, sMKLine3* out)
{
    return mk::flat::truth([&] {
        return QS::polarLineByPointAndConic(mk::in(point), mk::in(conic), mk::out(out), p);
    });
}

MK_EXPORT int MKGetPolarPointByLineAndConic3(const sMKLine3* line, const sMKConic3* conic, sMKPoint3* out)
{
    return mk::flat::truth([&] {
        return QS::polarPointByLineAndConic(mk::in(line), mk::in(conic), mk::out(out), p);
    });
}

// Only a proper conic is solved in the plane; other kinds give -1. Points on edge 0 of the line
// come first: the root (2, 1) is edge 0 at 0.5, and (1, -4) is edge 1 at 0.25, so the former
// becomes first.
MK_EXPORT int MKGetPointsByLineAndConic2(const sMKLine2* line, const sMKConic2* conic, sMKPoint2* first, sMKPoint2* second)
{
    return intersection(line, conic, first, second);
}

// Unlike in the plane, line pairs and double lines are solved too, one line at a time. Two points
// are ordered by their parameter on the line.
MK_EXPORT int MKGetPointsByLineAndConic3(const sMKLine3* line, const sMKConic3* conic, sMKPoint3* first, sMKPoint3* second)
{
    return intersection(line, conic, first, second);
}

// The answer 0 also covers a plane equal to the conic's own, where the whole curve lies in it, and
// a parallel one.
MK_EXPORT int MKGetPointsByPlaneAndConic3(const sMKPlane3* plane, const sMKConic3* conic, sMKPoint3* first, sMKPoint3* second)
{
    return intersection(plane, conic, first, second);
}

MK_EXPORT int MKGetPointsByTwoCoplanarCircles3(const sMKConic3* a, const sMKConic3* b, sMKPoint3* first, sMKPoint3* second)
{
    // This cannot go through intersection, whose type test would send a conic to the line solver.
    return mk::flat::status([&] {
        const auto& one = mk::in(a);
        const auto& other = mk::in(b);
        auto& x = mk::out(first);
        auto& y = mk::out(second);
        return pointCount(QS::getPointsByTwoCoplanarCircles(one, other, x, y, p));
    });
}
