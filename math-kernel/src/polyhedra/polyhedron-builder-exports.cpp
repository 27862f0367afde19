// Prisms, pyramids and boxes as nets. The prism and the pyramid answer every failure of their
// builder as -1, the undefined cases included.
#include <vector>

#include "core/flat.h"
#include "kinds.h"
#include "kx3mk/mk-nets.h"
#include "polyhedra/polyhedron-builders.h"

namespace {

using Point3 = mk::LinearSystems::Point3;

// Holds the addresses of what mk::in refers to, not copies, so the result is for use within the
// call only. With n of 0 or less it is empty and points is never read.
std::vector<const Point3*> cornersOf(int n, const sMKPoint3* const* points)
{
    std::vector<const Point3*> corners;
    for (int i = 0; i < n; ++i)
        corners.push_back(&mk::in(points[i]));
    return corners;
}

} // namespace

MK_EXPORT int MKGetPrismByPolygonAndVector3Ex(int n, const sMKPoint3* const* points, const sMKVector3* vector, bool convex, sMKNet3* net)
{
    return mk::flat::status([&] {
        // Cleared ahead of the argument checks, so a rejected call does not leave an earlier
        // result in the net.
        auto& out = mk::out(net);
        out.clear();
        if ((n > 0 && !points) || !vector)
            return -1;
        // A null points gets here only with n of 0 or less; createPrism then stops at n < 3 before
        // reading a corner, and prismNet answers -1.
        const auto corners = cornersOf(n, points);
        const auto& v = mk::in(vector);
        return mk::Polyhedron::PolyhedronProcessor::prismNet(n, corners.data(), v, convex, out, mk::Epsilon);
    });
}

MK_EXPORT int MKGetPrismByPolygonAndVector3(int n, const sMKPoint3* const* points, const sMKVector3* vector, sMKNet3* net)
{
    // Passing true makes formNormals skip its area test, so a base with a reflex corner must go
    // through the Ex form with convex false.
    return MKGetPrismByPolygonAndVector3Ex(n, points, vector, true, net);
}

MK_EXPORT int MKGetPyramidByPolygonAndPoint3(int n, const sMKPoint3* const* points, const sMKPoint3* apex, bool convex, sMKNet3* net)
{
    return mk::flat::status([&] {
        auto& out = mk::out(net);
        out.clear();
        if ((n > 0 && !points) || !apex)
            return -1;
        const auto corners = cornersOf(n, points);
        const auto& top = mk::in(apex);
        // Three corners give kTetrahedron whatever convex says; an apex equal to a base corner
        // gives the flat polygon, kFlat.
        return mk::Polyhedron::PolyhedronProcessor::pyramidNet(n, corners.data(), top, convex, out, mk::Epsilon);
    });
}

MK_EXPORT int MKGetXYZBoxByTwoPoints3(const sMKPoint3* a, const sMKPoint3* b, sMKNet3* net)
{
    return mk::flat::status([&] {
        auto& out = mk::out(net);
        out.clear();
        const auto& from = mk::in(a);
        const auto& to = mk::in(b);
        // Corners (0,0,0) and (2,3,0) differ in two coordinates and give a flat rectangle;
        // differing in one or none gives -1, a corner at infinity 0.
        return mk::Polyhedron::PolyhedronProcessor::boxNet(from, to, out, mk::Epsilon);
    });
}
