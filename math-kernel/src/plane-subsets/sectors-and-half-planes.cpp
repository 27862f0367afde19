// Angular sectors and half-planes. A line of the plane is a linear form L on the weights Y of its
// spanning points; in face f (Y_f = 1, u = Y_f+1, v = Y_f+2) it is the chart line
// L_f+1·u + L_f+2·v + L_f = 0. One side of L in the affine plane is where L·Y has the sign of the
// weight L∞·Y, so each face keeps the triangles where the two forms agree.
#include <initializer_list>

#include "linear/line3.h"
#include "linear/plane3.h"
#include "linear/point.h"
#include "plane-subsets/plane-subsets.h"
#include "triangulation/triangulation.h"

namespace mk {

namespace {

using Processor = Triangulation::TriangulationProcessor;

template <class R>
bool chartLine(const R* L, int f, R const& margin, R (&ends)[4], int precision)
{
    return Triangulation::P2_AlgebraicLine2EndPoints(L[(f + 1) % 3], L[(f + 2) % 3], L[f], margin, ends[0], ends[1],
                                                     ends[2], ends[3], precision)
        == 1;
}

// Every face rebuilt as its full square, then cut to the side of each line where the line's form
// agrees with the weight. Nothing of a polygon the subset held stays: its kind and vertices would
// make the readers take the region for that polygon.
template <class R>
bool keepSides(const R* atInfinity, std::initializer_list<const R*> lines, MKSubplaneTypes kind,
               PolygonalSurfaceSubset& subset, int precision)
{
    if (subset.faceTriangulations.size() < 3)
        return false;
    subset.subsetKind = kind;
    subset.vertexRecordCount = 0;
    for (int f = 0; f < 3; ++f) {
        Processor* face = subset.faceTriangulations[static_cast<std::size_t>(f)].get();
        if (!face || face->initialize(R(-1), R(-1), R(1), R(1), precision) != 1)
            return false;
        for (const R* L : lines) {
            R weight[4], line[4];
            if (!chartLine(atInfinity, f, face->umax, weight, precision) || !chartLine(L, f, face->umax, line, precision)
                || face->processTwoQuads(weight[0], weight[1], weight[2], weight[3], line[0], line[1], line[2], line[3],
                                         Triangulation::kChannel1, nullptr, nullptr, precision)
                    != 1)
                return false;
        }
    }
    return true;
}

} // namespace

template <class R>
bool PlaneSubsetsT<R>::sectorByThreePoints(const Point3& apex, const Point3& b, const Point3& c, Plane3& out,
                                           PolygonalSurfaceSubset& subset, int precision)
{
    if (!LS::planeByThreePoints(apex, b, c, out, precision))
        return false;
    const R atInfinity[3] = {out.points[0][3], out.points[1][3], out.points[2][3]};
    for (R w : atInfinity)
        if (Traits::isZero(w, precision))
            return false;
    // Y1 = 0 is the line through the apex and c, Y2 = 0 the one through the apex and b.
    const R towardsB[3] = {R(0), R(1), R(0)};
    const R towardsC[3] = {R(0), R(0), R(1)};
    return keepSides(atInfinity, {towardsB, towardsC}, kMKSubplaneSector, subset, precision);
}

template <class R>
bool PlaneSubsetsT<R>::halfPlaneByLineAndPoint(const Line3& line, const Point3& point, Plane3& out,
                                               PolygonalSurfaceSubset& subset, int precision)
{
    if (!LS::planeByLineAndPoint(line, point, out, precision))
        return false;
    const R atInfinity[3] = {out.points[0][3], out.points[1][3], out.points[2][3]};
    if (Traits::isZero(atInfinity[0], precision)
        || (Traits::isZero(atInfinity[1], precision) && Traits::isZero(atInfinity[2], precision)))
        return false;
    // Y0 = 0 is the line itself, through P1 and P2.
    const R bound[3] = {R(1), R(0), R(0)};
    return keepSides(atInfinity, {bound}, kMKSubplaneHalfPlane, subset, precision);
}

template bool PlaneSubsetsT<double>::sectorByThreePoints(const Point3&, const Point3&, const Point3&, Plane3&,
                                                         PolygonalSurfaceSubset&, int);
template bool PlaneSubsetsT<double>::halfPlaneByLineAndPoint(const Line3&, const Point3&, Plane3&,
                                                             PolygonalSurfaceSubset&, int);

} // namespace mk
