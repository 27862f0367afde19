// The convex hull of points as a net.
#include <vector>

#include "core/flat.h"
#include "kinds.h"
#include "kx3mk/mk-nets.h"
#include "polyhedra/convex-hull.h"

// Collects the points as kernel pointers and leaves the hull and its result code to computeNet;
// the four-point call takes the same path.
MK_EXPORT int MKGetConvexHullByNPoints3(int n, const sMKPoint3* const* points, sMKNet3* net)
{
    return mk::flat::status([&] {
        auto& out = mk::out(net);
        // Emptied before points is checked, so a refused call leaves no earlier hull behind.
        out.clear();
        if (n >= 1 && !points)
            return -1;
        std::vector<const mk::LinearSystems::Point3*> corners;
        for (int i = 0; i < n; ++i)
            corners.push_back(&mk::in(points[i]));
        return mk::Polyhedron::ConvexHullProcessor::computeNet(n, corners.data(), out, mk::Epsilon);
    });
}

MK_EXPORT int MKGetTetrahedronByFourPoints3(const sMKPoint3* a, const sMKPoint3* b, const sMKPoint3* c, const sMKPoint3* d, sMKNet3* net)
{
    if (!a || !b || !c || !d || !net)
        return -1;
    const sMKPoint3* const corners[4] = {a, b, c, d};
    // For four corners in one plane computeNet answers 1 with a flat net, not 2, and 0 when all
    // lie on one line.
    return MKGetConvexHullByNPoints3(4, corners, net);
}
