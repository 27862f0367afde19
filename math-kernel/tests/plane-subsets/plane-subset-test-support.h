// Builders and region probes shared by the tests of the polygon, regular polygon, sector and
// half-plane constructions and of the plane subset interface.
#pragma once

#include <memory>

#include <gtest/gtest.h>

#include "kernel-fixture.h"
#include "kx3mk/mk-surface-subsets.h"
#include "linear/linear-conversions.h"
#include "linear/linear-parameter-reps.h"
#include "linear/linear-test-support.h"
#include "plane-subsets/plane-subsets.h"
#include "subsets/polygonal-surface-subset.h"

namespace plane_subset_test {

using namespace linear_test;
using mk::PlaneSubsets;
using mk::PolygonalSurfaceSubset;

// A subset as the kernel creates it, destroyed with the test.
struct Subset {
    struct Destroy {
        void operator()(sMKPlaneSubset3* handle) const { MKDestroyPlaneSubset3(handle); }
    };
    Subset()
        : handle(MKCreatePlaneSubset3())
    {
    }
    explicit Subset(sMKPlaneSubset3* owned)
        : handle(owned)
    {
    }
    std::unique_ptr<sMKPlaneSubset3, Destroy> handle;
    PolygonalSurfaceSubset& operator*() const { return *mk::mk_cast<PolygonalSurfaceSubset>(handle.get()); }
    PolygonalSurfaceSubset* operator->() const { return &**this; }
};

// The plane parameter of a point of the plane.
inline mk::PointOnPlaneRep parameterOf(const Plane3& plane, double x, double y, double z)
{
    const double X[4] = {x, y, z, 1};
    double Y[3];
    mk::PointOnPlaneRep parameter;
    EXPECT_TRUE(LS::convertXToY(plane, X, Y, p));
    EXPECT_TRUE(LS::convertYToT(plane, Y, parameter.t, p));
    return parameter;
}

// Whether the region holds the point (x, y, z) of its plane.
inline bool holds(const Plane3& plane, const PolygonalSurfaceSubset& subset, double x, double y, double z)
{
    return PlaneSubsets::isParameterInside(parameterOf(plane, x, y, z), plane, subset, p);
}

inline int insideTriangles(const mk::Triangulation::TriangulationProcessor& face)
{
    auto count = [](mk::Triangle const*, void*) { return true; };
    return face.processTriangles(count, nullptr);
}

// The plane's point at (face, u, v), divided by its weight.
inline std::array<double, 3> pointAt(const Plane3& plane, int face, double u, double v)
{
    double x[4];
    EXPECT_TRUE(plane.getPointOnSurface(face, u, v, x, p));
    return {x[0] / x[3], x[1] / x[3], x[2] / x[3]};
}

class PlaneSubsetTest : public StartedKernel {};

} // namespace plane_subset_test
