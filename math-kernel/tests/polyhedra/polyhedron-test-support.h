// Shapes of solids read back from their nets: the corners of a face in ring order, whether a
// point lies within a net's convex solid, and random point sets.
#pragma once

#include <array>
#include <cmath>
#include <random>
#include <vector>

#include "nets/net-test-support.h"

namespace polyhedron_test {

using namespace net_test;

using Corner = std::array<double, 3>;

// The corners of the face in ring order, as affine points.
inline std::vector<Corner> cornersOf(const Face& f)
{
    std::vector<Corner> out;
    const Edge* e = f.edges.empty() ? nullptr : f.edges[0];
    for (std::size_t i = 0; e && i < f.edges.size(); ++i, e = e->next)
        out.push_back(point(e->start().position));
    return out;
}

inline double distance3(const Corner& a, const Corner& b) { return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]); }

// The largest distance of a point outside the solid bounded by the net's face planes, each
// oriented by the centroid of all corners (0 when the point is inside or on the boundary).
inline double outside(const Net& net, const Corner& p)
{
    Corner centre{0, 0, 0};
    int count = 0;
    for (const auto& f : net.faces)
        for (const Corner& c : cornersOf(*f)) {
            for (int k = 0; k < 3; ++k)
                centre[k] += c[k];
            ++count;
        }
    for (double& x : centre)
        x /= count;
    double worst = 0;
    for (const auto& f : net.faces) {
        const double* n = f->mapping.rotation[2];
        const Corner o = point(f->vertices[0].position);
        auto height = [&](const Corner& q) { return n[0] * (q[0] - o[0]) + n[1] * (q[1] - o[1]) + n[2] * (q[2] - o[2]); };
        const double inward = height(centre) < 0 ? 1 : -1;
        worst = std::fmax(worst, inward * height(p));
    }
    return worst;
}

inline std::vector<Point3> randomPoints(unsigned seed, int n, bool onSphere)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> coordinate(-1, 1);
    std::vector<Point3> out;
    while (static_cast<int>(out.size()) < n) {
        double x = coordinate(random), y = coordinate(random), z = coordinate(random);
        const double r = std::sqrt(x * x + y * y + z * z);
        if (onSphere) {
            if (r < 1e-3)
                continue;
            x /= r;
            y /= r;
            z /= r;
        }
        out.push_back(point3(x, y, z));
    }
    return out;
}

} // namespace polyhedron_test
