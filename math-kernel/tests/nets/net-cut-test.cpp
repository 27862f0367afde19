#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kx3mk/mk-core.h"
#include "linear/linear-test-support.h"
#include "nets/net-cut.h"
#include "nets/net-test-support.h"
#include "polyhedra/polyhedron-test-support.h"

using namespace polyhedron_test;

namespace {

class NetCut : public StartedKernel {};

// The cube of edge 2 centred at the origin.
void cube(NetHandle& net)
{
    const Point3 a = point3(-1, -1, -1), b = point3(1, 1, 1);
    ASSERT_EQ(MKGetXYZBoxByTwoPoints3(handle(a), handle(b), net.get()), 3);
}

int cut(NetHandle& net, const linear_test::Plane3& plane, const Point3& kept)
{
    return MKIntersectNetWithHalfSpace3(net.get(), mk::toHandle<sMKPlane3>(const_cast<linear_test::Plane3*>(&plane)),
                                        handle(kept));
}

double volumeOf(NetHandle& net)
{
    sMKReal* real = MKCreateReal();
    double value = -1;
    EXPECT_EQ(MKGetVolumeOfPolynet3(net.get(), 0, real), 1);
    MKGetRealDoubleValue(real, &value);
    MKDestroyReal(real);
    return value;
}

// A cut net is a net like any other again, with its faces in polygon order, and is closed.
void expectClosedCut(const Net& net)
{
    EXPECT_EQ(brokenRule(net), "");
    EXPECT_TRUE(net.isClosed());
    EXPECT_EQ(apartPairs(net), 0);
}

// The net's text read back is the net: the same faces with the same corners in the same order,
// glued at the same edges, with the same shapes. A reader that takes the text as it
// stands sees the cut, not the solid before it.
void expectReadsBackTheSame(const NetHandle& net)
{
    const std::wstring text = textOf(net.get());
    NetHandle back;
    ASSERT_EQ(MKParseNet3(back.get(), text.c_str(), nullptr), 0) << text.substr(0, 200);
    ASSERT_EQ(back->faceCount(), net->faceCount());
    for (std::size_t f = 0; f < net->faces.size(); ++f) {
        const Face& was = *net->faces[f];
        const Face& is = *back->faces[f];
        ASSERT_EQ(is.edges.size(), was.edges.size()) << "face " << f;
        EXPECT_EQ(is.shapeText, was.shapeText) << "face " << f;
        for (std::size_t k = 0; k < was.edges.size(); ++k) {
            const Edge& a = *was.edges[k];
            const Edge& b = *is.edges[k];
            EXPECT_LT(distance(a.start().position, b.start().position), 1e-9) << "face " << f << " edge " << k;
            ASSERT_EQ(a.twin == nullptr, b.twin == nullptr) << "face " << f << " edge " << k;
            if (a.twin) {
                EXPECT_EQ(b.twin->face->index, a.twin->face->index) << "face " << f << " edge " << k;
                EXPECT_EQ(b.twin->index, a.twin->index) << "face " << f << " edge " << k;
            }
        }
    }
}

// How often a piece of text occurs in the net's text.
int occurrences(const NetHandle& net, const std::wstring& piece)
{
    const std::wstring text = textOf(net.get());
    int found = 0;
    for (std::size_t at = text.find(piece); at != std::wstring::npos; at = text.find(piece, at + 1))
        ++found;
    return found;
}

} // namespace

TEST_F(NetCut, CubeCutThroughItsMiddle)
{
    NetHandle net;
    cube(net);
    ASSERT_EQ(cut(net, linear_test::plane3(0, 0, 1, 0), point3(0, 0, 5)), 1);
    ASSERT_EQ(net->faceCount(), 6);
    expectClosedCut(*net);
    EXPECT_EQ(net->referenceFace, 5);
    const Face& cap = *net->faces[5];
    EXPECT_EQ(cap.edges.size(), 4u);
    EXPECT_EQ(cap.vertices.size(), 5u);
    EXPECT_TRUE(cap.vertices[4].auxiliary);
    for (const Corner& c : cornersOf(cap))
        EXPECT_NEAR(c[2], 0, kTolerance);
    for (const auto& f : net->faces)
        for (const auto& v : f->vertices)
            EXPECT_GE(point(v.position)[2], -kTolerance);
    EXPECT_EQ(net->volume, -1);
    EXPECT_NEAR(volumeOf(net), 4, kTolerance);
    // The four sides cut to half height and the cap write their new corners; only the untouched
    // top keeps a shape of the whole cube.
    NetHandle whole;
    cube(whole);
    std::set<std::wstring> before;
    for (const auto& f : whole->faces)
        before.insert(f->shapeText);
    int kept = 0;
    for (const auto& f : net->faces)
        kept += before.count(f->shapeText) ? 1 : 0;
    EXPECT_EQ(kept, 1);
    EXPECT_EQ(occurrences(net, L"F(C(4,"), 6);
    expectReadsBackTheSame(net);

    // The plane through the top face, keeping the inside: the top goes and the cap takes its
    // place.
    cube(net);
    ASSERT_EQ(cut(net, linear_test::plane3(0, 0, 1, -1), point3(0, 0, 0)), 1);
    EXPECT_EQ(net->faceCount(), 6);
    expectClosedCut(*net);
    EXPECT_NEAR(volumeOf(net), 8, kTolerance);
    expectReadsBackTheSame(net);
}

// Cuts that change faces in each way the passes can: through edges, through corners only (a
// chord and no new corner), off a corner (a triangular cap), across to a hexagon.
TEST_F(NetCut, CutFacesWriteTheirNewCornersAndReadBack)
{
    const struct {
        const char* name;
        linear_test::Plane3 plane;
        Point3 kept;
        int faces;
        int capCorners;
        double volume;
    } cases[] = {
        {"through two opposite edges", linear_test::plane3(1, 0, -1, 0), point3(1, 0, -1), 5, 4, 4},
        {"off a corner", linear_test::plane3(1, 1, 1, -2), point3(1, 1, 1), 4, 3, 1.0 / 6},
        {"across to a hexagon", linear_test::plane3(1, 1, 1, 0), point3(1, 1, 1), 7, 6, 4},
        {"slanted through four edges", linear_test::plane3(0.2, 0.3, 1, -0.1), point3(0, 0, 5), 6, 4, 3.6},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        NetHandle net;
        cube(net);
        ASSERT_EQ(cut(net, k.plane, k.kept), 1);
        expectClosedCut(*net);
        EXPECT_EQ(net->faceCount(), k.faces);
        ASSERT_GE(net->referenceFace, 0);
        EXPECT_EQ(net->faces[static_cast<std::size_t>(net->referenceFace)]->edges.size(),
                  static_cast<std::size_t>(k.capCorners));
        EXPECT_NEAR(volumeOf(net), k.volume, kTolerance);
        EXPECT_EQ(occurrences(net, L"F(G"), 0);
        expectReadsBackTheSame(net);
    }
}

TEST_F(NetCut, PlanesThatMissTheSolid)
{
    NetHandle net, original;
    cube(net);
    cube(original);
    net->volume = 8;
    ASSERT_EQ(cut(net, linear_test::plane3(0, 0, 1, -3), point3(0, 0, 0)), 1);
    EXPECT_EQ(net->faceCount(), 6);
    EXPECT_EQ(net->referenceFace, original->referenceFace);
    EXPECT_EQ(textOf(net.get()), textOf(original.get()));
    // Nothing is cut, but the stored volume is no longer trusted.
    EXPECT_EQ(net->volume, -1);

    // Everything on the far side: nothing is left.
    ASSERT_EQ(cut(net, linear_test::plane3(0, 0, 1, -3), point3(0, 0, 5)), 0);
    EXPECT_EQ(net->faceCount(), 0);
}

TEST_F(NetCut, RefusesWithoutChangingTheNet)
{
    NetHandle net, flat;
    cube(net);
    const std::wstring before = textOf(net.get());
    const auto plane = linear_test::plane3(0, 0, 1, 0);
    const struct {
        const char* name;
        Point3 kept;
    } refusals[] = {{"a point on the plane", point3(3, 4, 0)}, {"a point at infinity", point3(0, 0, 1, 0)}};
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(cut(net, plane, r.kept), 0);
        EXPECT_EQ(textOf(net.get()), before);
    }
    // An open net: a flat net of two faces side by side.
    twoSquares(*flat);
    const std::wstring open = textOf(flat.get());
    EXPECT_EQ(cut(flat, linear_test::plane3(1, 0, 0, -0.5), point3(0, 0, 0)), 0);
    EXPECT_EQ(textOf(flat.get()), open);
    EXPECT_EQ(MKIntersectNetWithHalfSpace3(net.get(), nullptr, handle(point3(0, 0, 1))), -1);
}

// Two halves cut by one plane from either side add up to the whole, and each is closed and on
// its side; over random convex solids and planes.
TEST_F(NetCut, HalvesOfRandomSolidsAddUp)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<double> coordinate(-0.6, 0.6);
    int cutInTwo = 0;
    for (unsigned seed = 1; seed <= 25; ++seed) {
        SCOPED_TRACE(seed);
        const Points points(randomPoints(seed, 12 + static_cast<int>(seed % 20), seed % 3 == 0));
        NetHandle whole;
        ASSERT_EQ(MKGetConvexHullByNPoints3(points.size(), points.data(), whole.get()), 4);
        const double total = volumeOf(whole);
        const double n[3] = {coordinate(random), coordinate(random), coordinate(random) + 0.01};
        const auto plane = linear_test::plane3(n[0], n[1], n[2], coordinate(random) * 0.5);
        // A point off the plane on each side, along its normal.
        const double d = plane.coefficients[3] / (n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        double halves = 0;
        int kept = 0;
        for (double side : {-1.0, 1.0}) {
            NetHandle half;
            ASSERT_EQ(MKCopyNet3(whole.get(), half.get()), 0);
            const Point3 inside = point3((side - d) * n[0], (side - d) * n[1], (side - d) * n[2]);
            const int result = cut(half, plane, inside);
            ASSERT_GE(result, 0);
            if (result == 0) {
                EXPECT_EQ(half->faceCount(), 0);
                continue;
            }
            ++kept;
            expectClosedCut(*half);
            const double sign = plane.coefficients[0] * inside.x + plane.coefficients[1] * inside.y +
                plane.coefficients[2] * inside.z + plane.coefficients[3] > 0 ? 1 : -1;
            for (const auto& f : half->faces)
                for (const Corner& c : cornersOf(*f))
                    EXPECT_GE(sign * (plane.coefficients[0] * c[0] + plane.coefficients[1] * c[1] +
                                      plane.coefficients[2] * c[2] + plane.coefficients[3]),
                              -1e-9);
            halves += volumeOf(half);
            expectReadsBackTheSame(half);
        }
        EXPECT_NEAR(halves, total, 1e-9);
        cutInTwo += kept == 2 ? 1 : 0;
    }
    EXPECT_GT(cutInTwo, 15);
}

TEST_F(NetCut, SplitEntriesOrderAndFaceOnThePlane)
{
    using Info = Nets::SplitVertexInfo;
    Edge edges[2];
    Edge* low = std::less<Edge*>()(&edges[0], &edges[1]) ? &edges[0] : &edges[1];
    Edge* high = low == &edges[0] ? &edges[1] : &edges[0];
    std::set<Info> entries{{2.0, low}, {1.0, high}, {1.0, low}, {1.0, low}};
    std::vector<std::pair<double, Edge*>> order;
    for (const Info& e : entries)
        order.emplace_back(e.value, e.edge);
    EXPECT_EQ(order, (std::vector<std::pair<double, Edge*>>{{1.0, low}, {1.0, high}, {2.0, low}}));

    Face none;
    EXPECT_TRUE(none.isOnSplitPlane());
}
