/*
 * Checks the queries that read a net: counting and fetching corners, edges and faces, finding the
 * nearest element, and picking along a ray. The tests build a cube or the unit box and look its
 * faces up by coordinates, so they do not depend on the order in which a builder numbers them. A
 * pick takes its limits from the ray record and writes the distance and depth of the hit back into
 * it, so a test that needs known limits builds a new ray.
 */
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kx3mk/mk-curve-subsets.h"
#include "kx3mk/mk-linear-objects.h"
#include "kx3mk/mk-plane-subsets.h"
#include "kx3mk/mk-sublines.h"
#include "kx3mk/mk-surface-subsets.h"
#include "nets/net-test-support.h"
#include "polyhedra/polyhedron-test-support.h"

using namespace polyhedron_test;

namespace {

class NetQueries : public StartedKernel {};

// A starting depth beyond every hit in these tests, so the first one found always beats it.
constexpr double kFar = 1e30;

void referenceCube(NetHandle& net)
{
    const MKReferencePolyhedronSymbol cube{2};
    ASSERT_EQ(MKGetReferencePolyhedron3(&cube, net.get()), 4);
}

// The box [0, 1]³.
void unitBox(NetHandle& net)
{
    const Point3 a = point3(0, 0, 0), b = point3(1, 1, 1);
    ASSERT_EQ(MKGetXYZBoxByTwoPoints3(handle(a), handle(b), net.get()), 3);
}

// The index of the face whose corners all have coordinate k equal to value.
int faceAt(const Net& net, int k, double value)
{
    // For the unit box, k = 2 with value 1 finds the top and k = 0 with value 0 the side at x = 0.
    for (const auto& f : net.faces) {
        bool on = true;
        for (const Corner& c : cornersOf(*f))
            on = on && std::fabs(c[static_cast<std::size_t>(k)] - value) < kTolerance;
        if (on)
            return f->index;
    }
    // Callers use the result as an index, so they must ask for a plane that does hold a face.
    return -1;
}

// A ray through the point from far along the direction d, with the picking tolerance and depth.
struct Ray {
    Ray(Corner through, Corner d, double distance, double depth)
    {
        // d points from the surface towards the viewer and may have any length except 0. The
        // direction is its unit reverse and the origin lies 10 away, so the given point is met at
        // depth 10. For example, (0.3, 0.4, 1) with d = (0, 0, 1) starts at (0.3, 0.4, 11) and
        // looks down.
        const double length = std::hypot(d[0], d[1], d[2]);
        for (int k = 0; k < 3; ++k) {
            direction[k] = -d[k] / length;
            origin[k] = through[static_cast<std::size_t>(k)] + 10 * d[k] / length;
        }
        // The record points at this object's own arrays. Changing direction later therefore turns
        // the ray, and a copied Ray would still refer to the arrays of the first.
        ray = {origin, direction, distance, depth};
    }
    double origin[3];
    double direction[3];
    sMKPickingRay ray;
};

} // namespace

TEST_F(NetQueries, UniqueVerticesFollowTheGluing)
{
    NetHandle net;
    referenceCube(net);
    // A count of 0 with no array asks for the number alone. The 24 corners of six squares merge
    // into 8 through the glued edges.
    EXPECT_EQ(MKGetNetUniqueVertices(net.get(), 0, nullptr), 8);

    // Three of them are written; the answer is still the count of all.
    std::vector<sMKPoint3*> points = {MKCreatePoint3(), MKCreatePoint3(), MKCreatePoint3()};
    EXPECT_EQ(MKGetNetUniqueVertices(net.get(), 3, points.data()), 8);
    for (sMKPoint3* q : points) {
        const Point3& written = mk::in(q);
        const double corner[4] = {written.x, written.y, written.z, written.w};
        bool isCorner = false;
        // The inner loop stops at the edge count, so only the polygon's corners are compared and
        // no vertex stored after them.
        for (const auto& f : net->faces)
            for (std::size_t i = 0; i < f->edges.size(); ++i)
                isCorner = isCorner || distance(corner, f->vertices[i].position) < kTolerance;
        EXPECT_TRUE(isCorner);
    }
    // The count and the array have to agree: a count without an array is refused, and so is an
    // array with a count of 0. One null entry is enough to refuse the whole call.
    const std::vector<std::pair<const char*, std::function<int()>>> refused = {
        {"points missing", [&] { return MKGetNetUniqueVertices(net.get(), 2, nullptr); }},
        {"points for none", [&] { return MKGetNetUniqueVertices(net.get(), 0, points.data()); }},
        {"a negative count", [&] { return MKGetNetUniqueVertices(net.get(), -1, points.data()); }},
        {"a null point", [&] {
             sMKPoint3* withNull[2] = {points[0], nullptr};
             return MKGetNetUniqueVertices(net.get(), 2, withNull);
         }},
        {"no net", [&] { return MKGetNetUniqueVertices(nullptr, 0, nullptr); }},
    };
    for (const auto& [name, call] : refused) {
        SCOPED_TRACE(name);
        EXPECT_EQ(call(), -1);
    }
    // Freed only now, because the refused calls above still pass these points.
    for (sMKPoint3* q : points)
        MKDestroyPoint3(q);

    // Opened flat, with its closing edges unglued, the cube's net has 14 corners.
    ContextHandle context;
    // The context has to be worked out from the folded net before it can be applied to it. Face -1
    // is the reference face, which stays fixed, and opening 1 is fully flat.
    ASSERT_EQ(MKGetNetFoldingContextFromFace3(net.get(), -1, 1, context.get()), 1);
    ASSERT_EQ(MKOperateNetFoldingContext3(context.get(), net.get()), 6);
    // Six squares have 24 corners, and each of the five remaining hinges merges two pairs, so 24 -
    // 10 = 14 are left.
    EXPECT_EQ(MKGetNetUniqueVertices(net.get(), 0, nullptr), 14);
    // A mark left behind could make a later walk over the net pass over that face.
    for (const auto& f : net->faces)
        EXPECT_FALSE(f->visited);
}

TEST_F(NetQueries, VerticesEdgesAndFaces)
{
    NetHandle net;
    referenceCube(net);
    sMKPoint3* point = MKCreatePoint3();
    sMKPoint3* end = MKCreatePoint3();
    ASSERT_EQ(MKGetNetVertex3(net.get(), -1, 2, point), 1);
    const Point3& v = mk::in(point);
    // The four homogeneous coordinates come back scaled to unit length, so they need not match the
    // stored numbers; they are compared as points below.
    EXPECT_NEAR(v.x * v.x + v.y * v.y + v.z * v.z + v.w * v.w, 1, kTolerance);
    const double* corner = net->faces[0]->vertices[2].position;
    const double scaled[4] = {v.x, v.y, v.z, v.w};
    EXPECT_LT(distance(scaled, corner), kTolerance);

    ASSERT_EQ(MKGetNetEdgeVertices3(net.get(), 1, 3, point, end), 1);
    const Edge& e = *net->faces[1]->edges[3];
    // Edge ends, unlike the single vertex above, come back with their stored coordinates, so exact
    // equality holds.
    EXPECT_EQ(mk::in(point).x, e.start().position[0]);
    EXPECT_EQ(mk::in(end).y, e.end().position[1]);

    sMKLine3* line = MKCreateLine3();
    sMKLineSubset3* segment = MKCreateLineSubset3();
    EXPECT_EQ(MKGetNetEdge3(net.get(), 1, 3, line, segment), 1);

    sMKPlane3* plane = MKCreatePlane3();
    sMKPlaneSubset3* polygon = MKCreatePlaneSubset3();
    int kind = -1;
    MKRegularPolygonSymbol symbol{9, 9};
    EXPECT_EQ(MKGetNetFace3(net.get(), 4, plane, polygon, &kind, &symbol), 1);
    EXPECT_GE(kind, kMKSubplaneConvexPolygon);
    EXPECT_EQ(symbol.p, 4);

    // An index outside the net answers 0, as does a face asked for without a place for its kind.
    // The -1 answers further down are for a null net or a null line.
    const std::vector<std::pair<const char*, std::function<int()>>> missing = {
        {"vertex of no face", [&] { return MKGetNetVertex3(net.get(), 6, 0, point); }},
        {"vertex out of range", [&] { return MKGetNetVertex3(net.get(), 0, 5, point); }},
        {"edge out of range", [&] { return MKGetNetEdgeVertices3(net.get(), 0, 4, point, end); }},
        {"segment out of range", [&] { return MKGetNetEdge3(net.get(), 0, -2, line, segment); }},
        {"face out of range", [&] { return MKGetNetFace3(net.get(), 6, plane, polygon, &kind, nullptr); }},
        {"face without a kind", [&] { return MKGetNetFace3(net.get(), 0, plane, polygon, nullptr, nullptr); }},
    };
    for (const auto& [name, call] : missing) {
        SCOPED_TRACE(name);
        EXPECT_EQ(call(), 0);
    }
    EXPECT_EQ(MKGetNetVertex3(nullptr, 0, 0, point), -1);
    EXPECT_EQ(MKGetNetEdge3(net.get(), 0, 0, nullptr, segment), -1);
    MKDestroyPoint3(point);
    MKDestroyPoint3(end);
    MKDestroyLine3(line);
    MKDestroyLineSubset3(segment);
    MKDestroyPlane3(plane);
    MKDestroyPlaneSubset3(polygon);
}

TEST_F(NetQueries, NearestVertexAndEdge)
{
    NetHandle net;
    unitBox(net);
    // With w = 2 this is the point (1.01, 0.98, 0.02), close to the corner (1, 1, 0) but not on
    // it.
    const Point3 near = point3(2.02, 1.96, 0.04, 2);
    sMKNetElement element{-1, -1};
    ASSERT_EQ(MKGetNearestNetVertex3(net.get(), handle(near), &element), 1);
    EXPECT_LT(distance3(point(net->face(element.face)->vertices[static_cast<std::size_t>(element.element)].position),
                        {1, 1, 0}),
              kTolerance);
    // Of the faces around the corner, the first is kept.
    EXPECT_EQ(element.face, std::min({faceAt(*net, 0, 1), faceAt(*net, 1, 1), faceAt(*net, 2, 0)}));

    // The segment passes close to the edge where y = 1 and z = 1, with its middle at (0.5, 1,
    // 1.05). Swapping its ends must not change which edge is named, nor from which face.
    const Point3 a = point3(0.1, 1.05, 1), b = point3(0.9, 0.95, 1.1);
    sMKNetElement forward{-1, -1}, backward{-1, -1};
    ASSERT_EQ(MKGetNearestNetEdge3(net.get(), handle(a), handle(b), &forward), 1);
    ASSERT_EQ(MKGetNearestNetEdge3(net.get(), handle(b), handle(a), &backward), 1);
    EXPECT_EQ(forward.face, backward.face);
    EXPECT_EQ(forward.element, backward.element);
    const Edge& edge = *net->face(forward.face)->edges[static_cast<std::size_t>(forward.element)];
    EXPECT_NEAR(point(edge.start().position)[1], 1, kTolerance);
    EXPECT_NEAR(point(edge.end().position)[2], 1, kTolerance);

    NetHandle empty;
    // The planted 5 must survive: when nothing is found, a nearest query leaves the element alone,
    // while a pick resets it to -1.
    element = {5, 5};
    EXPECT_EQ(MKGetNearestNetVertex3(empty.get(), handle(a), &element), 0);
    EXPECT_EQ(element.face, 5);
    EXPECT_EQ(MKGetNearestNetVertex3(net.get(), handle(a), nullptr), -1);
}

TEST_F(NetQueries, PickingVerticesEdgesAndFaces)
{
    NetHandle net;
    unitBox(net);
    const int top = faceAt(*net, 2, 1), bottom = faceAt(*net, 2, 0), back = faceAt(*net, 1, 1);

    // A corner shared by three faces is named through the lowest of them.
    Ray corner({1, 1, 1}, {0.3, 0.2, 1}, 0.3, kFar);
    sMKNetElement element{7, 7};
    // The second argument chooses what is picked: 1 a vertex, 2 an edge, 3 the nearest face, 4 the
    // farthest.
    ASSERT_EQ(MKPickNetElement3(net.get(), 1, &corner.ray, &element), 1);
    const int lowest = std::min({faceAt(*net, 0, 1), back, top});
    EXPECT_EQ(element.face, lowest);
    EXPECT_LT(distance3(point(net->face(lowest)->vertices[static_cast<std::size_t>(element.element)].position), {1, 1, 1}),
              kTolerance);

    // A glued edge is picked once, from the face met first.
    Ray edge({0.5, 1, 1}, {0, 0.3, 1}, 0.3, kFar);
    ASSERT_EQ(MKPickNetElement3(net.get(), 2, &edge.ray, &element), 1);
    EXPECT_EQ(element.face, std::min(top, back));
    // The ray passes through the edge itself, so the distance drops from the tolerance 0.3 to 0,
    // and the depth from the starting limit to 10.
    EXPECT_NEAR(edge.ray.distance, 0, kTolerance);
    EXPECT_NEAR(edge.ray.depth, 10, 1e-9);

    // The nearest and the farthest face along a ray.
    Ray nearest({0.3, 0.4, 1}, {0, 0, 1}, 0.3, kFar);
    ASSERT_EQ(MKPickNetElement3(net.get(), 3, &nearest.ray, &element), 1);
    EXPECT_EQ(element.face, top);
    EXPECT_EQ(element.element, -1);
    EXPECT_NEAR(nearest.ray.depth, 10, 1e-9);
    // The farthest search starts from depth 0, because a hit has to lie deeper than the record
    // says. From z = 11 the top is at depth 10 and the bottom at 11, so the bottom wins.
    Ray farthest({0.3, 0.4, 1}, {0, 0, 1}, 0.3, 0);
    ASSERT_EQ(MKPickNetElement3(net.get(), 4, &farthest.ray, &element), 1);
    EXPECT_EQ(element.face, bottom);
    EXPECT_NEAR(farthest.ray.depth, 11, 1e-9);

    // A ray pointing away from the solid, or one of an unknown kind, picks nothing.
    Ray away({0.3, 0.4, 1}, {0, 0, 1}, 0.3, kFar);
    for (double& d : away.direction)
        d = -d;
    EXPECT_EQ(MKPickNetElement3(net.get(), 3, &away.ray, &element), 0);
    // The element still named the bottom from the pick before; a miss clears both fields.
    EXPECT_EQ(element.face, -1);
    EXPECT_EQ(element.element, -1);
    EXPECT_EQ(MKPickNetElement3(net.get(), 9, &nearest.ray, &element), 0);
    EXPECT_EQ(MKPickNetElement3(net.get(), 1, nullptr, &element), -1);
}

// On one face, the first edge under the hit is taken at any distance.
TEST_F(NetQueries, PickingOnOneFace)
{
    NetHandle net;
    unitBox(net);
    const int top = faceAt(*net, 2, 1);
    Ray ray({0.5, 0.3, 1}, {0, 0, 1}, 0.01, kFar);
    // The face is input here and names where to look. The 3 is only a leftover that the pick
    // replaces.
    sMKNetElement element{top, 3};
    ASSERT_EQ(MKPickNetFaceElement3(net.get(), 2, &ray.ray, &element), 1);
    EXPECT_EQ(element.face, top);
    const Edge& picked = *net->faces[static_cast<std::size_t>(top)]->edges[static_cast<std::size_t>(element.element)];
    // This rules out the edge at y = 1, the only one with both ends there; each of the other three
    // has an end at y = 0.
    EXPECT_NEAR(std::min(point(picked.start().position)[1], point(picked.end().position)[1]), 0, kTolerance);

    // -1 names the reference face, the bottom, and the element then names it by index.
    Ray below({0.9, 0.98, 0}, {0, 0, -1}, 0.3, kFar);
    element = {-1, 5};
    ASSERT_EQ(MKPickNetFaceElement3(net.get(), 2, &below.ray, &element), 1);
    EXPECT_EQ(element.face, net->referenceFace);
    EXPECT_GE(element.element, 0);
    element = {-1, 5};
    // On a single face there is no face to choose, so kind 3 finds nothing and clears the element.
    EXPECT_EQ(MKPickNetFaceElement3(net.get(), 3, &below.ray, &element), 0);
    EXPECT_EQ(element.element, -1);
    element = {6, 5};
    EXPECT_EQ(MKPickNetFaceElement3(net.get(), 1, &below.ray, &element), 0);
}

// A child face's hinge is the edge by which it hangs on its parent; on the reference face, the
// glued edge farthest from the hit.
TEST_F(NetQueries, PickingHinges)
{
    NetHandle net;
    unitBox(net);
    ContextHandle context;
    // The context serves here as the record of which face hangs on which. It is not applied to the
    // net, so the box is still folded when the ray meets it.
    ASSERT_EQ(MKGetNetFoldingContextFromFace3(net.get(), -1, 1, context.get()), 1);
    const int side = faceAt(*net, 0, 1);
    Ray ray({1, 0.6, 0.3}, {1, 0.1, 0.2}, 0.3, kFar);
    sMKNetFoldingEdge hinge{};
    ASSERT_EQ(MKPickNetFoldingEdge3(net.get(), &ray.ray, &hinge), 1);
    EXPECT_EQ(hinge.face, side);
    bool found = false;
    for (const auto& link : context->links)
        if (link.childFace == side) {
            found = true;
            EXPECT_EQ(hinge.edge, link.childEdge);
            EXPECT_EQ(hinge.parentFace, link.parentFace);
            EXPECT_EQ(hinge.parentEdge, link.parentEdge);
        }
    // Without this the test would pass unnoticed if no link named the side as a child.
    EXPECT_TRUE(found);
    const Edge& picked = *net->faces[static_cast<std::size_t>(side)]->edges[static_cast<std::size_t>(hinge.edge)];
    EXPECT_EQ(hinge.angle, picked.angle);
    EXPECT_EQ(hinge.foldedAngle, picked.foldedAngle);
    EXPECT_GE(hinge.along, 0);
    EXPECT_LE(hinge.along, 1);

    // Near the bottom's edge at y = 0, the farthest glued edge is the one at y = 1.
    Ray bottom({0.5, 0.1, 0}, {0, 0, -1}, 0.3, kFar);
    ASSERT_EQ(MKPickNetFoldingEdge3(net.get(), &bottom.ray, &hinge), 1);
    EXPECT_EQ(hinge.face, net->referenceFace);
    // The hit at (0.5, 0.1) lies 0.1 from the edge y = 0, 0.5 from the two at x = 0 and x = 1, and
    // 0.9 from y = 1.
    EXPECT_NEAR(hinge.distance, 0.9, 1e-9);
    EXPECT_NEAR(point(hinge.start)[1], 1, kTolerance);
    EXPECT_NEAR(point(hinge.end)[1], 1, kTolerance);

    NetHandle empty;
    // Any valid-looking index will do; it shows that a miss writes -1 over an old answer.
    hinge.face = 3;
    EXPECT_EQ(MKPickNetFoldingEdge3(empty.get(), &bottom.ray, &hinge), 0);
    EXPECT_EQ(hinge.face, -1);
}
