#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "polyhedra/convex-hull.h"
#include "polyhedra/polyhedron-test-support.h"

using namespace polyhedron_test;

namespace {

class DcelTranslation : public StartedKernel {};

using HullProcessor = mk::Polyhedron::ConvexHullProcessor;
using DcelEdge = mk::Polyhedron::DCEL_Edge;

// The hull of the points, built and kept as records.
bool build(HullProcessor& hull, const std::vector<Point3>& points)
{
    for (const Point3& q : points) {
        const double x[3] = {q.x / q.w, q.y / q.w, q.z / q.w};
        if (!hull.addPoint(x))
            return false;
    }
    int next = 0;
    return hull.prepareTopologyTriangle(next, p) == 1 && hull.insertRemaining(next, p) == 1;
}

// The first thing in which the two nets differ, empty when they hold the same.
std::string difference(const Net& a, const Net& b)
{
    if (a.faceCount() != b.faceCount())
        return "face count";
    for (int i = 0; i < a.faceCount(); ++i) {
        const Face& f = *a.faces[static_cast<std::size_t>(i)];
        const Face& g = *b.faces[static_cast<std::size_t>(i)];
        const std::string at = "face " + std::to_string(i) + ": ";
        if (f.shapeText != g.shapeText || f.vertices.size() != g.vertices.size() ||
            f.edges.size() != g.edges.size() || f.triangles.size() != g.triangles.size())
            return at + "shape";
        for (std::size_t j = 0; j < f.vertices.size(); ++j)
            for (int k = 0; k < 4; ++k)
                if (f.vertices[j].position[k] != g.vertices[j].position[k])
                    return at + "vertex " + std::to_string(j);
        for (std::size_t j = 0; j < f.edges.size(); ++j) {
            const Edge& e = *f.edges[j];
            const Edge& t = *g.edges[j];
            if (!e.twin != !t.twin || (e.twin && (e.twin->face->index != t.twin->face->index ||
                                                   e.twin->index != t.twin->index)))
                return at + "twin of edge " + std::to_string(j);
            if (e.angle != t.angle || e.foldedAngle != t.foldedAngle)
                return at + "angle of edge " + std::to_string(j);
        }
    }
    return "";
}

} // namespace

// The edges' marks are the hull's scratch; whatever they hold when the hull is translated, even
// numbers that name places in the faces' walks, the net is the same.
TEST_F(DcelTranslation, EdgeMarksLeftByTheHullDoNotChangeTheNet)
{
    for (bool onSphere : {true, false}) {
        SCOPED_TRACE(onSphere ? "sphere" : "ball");
        HullProcessor hull;
        ASSERT_TRUE(build(hull, randomPoints(7, 80, onSphere)));
        Net clean;
        ASSERT_EQ(hull.translateToNet(&clean, p), 1);
        ASSERT_TRUE(clean.isClosed());

        const std::vector<std::pair<const char*, std::function<int(int)>>> marks = {
            {"zero", [](int) { return 0; }},
            {"counting up", [](int i) { return i; }},
            {"counting in pairs", [](int i) { return 2 * i + 1; }},
            {"negative", [](int i) { return -1 - i; }},
            {"beyond every walk", [](int) { return 1 << 30; }},
        };
        for (const auto& [name, mark] : marks) {
            SCOPED_TRACE(name);
            int i = 0;
            for (DcelEdge* e = hull.edges; e; e = e->next)
                e->mark = mark(i++);
            Net again;
            ASSERT_EQ(hull.translateToNet(&again, p), 1);
            EXPECT_EQ(difference(clean, again), "");
        }
    }
}

// A face missing from the list leaves its neighbours' edges with nothing to be glued to: the
// translation fails instead of handing over an open net as a hull.
TEST_F(DcelTranslation, AFaceMissingFromTheListFailsTheTranslation)
{
    HullProcessor hull;
    ASSERT_TRUE(build(hull, randomPoints(3, 20, true)));
    hull.faces = hull.faces->next;
    hull.faces->previous = nullptr;
    Net net;
    EXPECT_LT(hull.translateToNet(&net, p), 0);
}
