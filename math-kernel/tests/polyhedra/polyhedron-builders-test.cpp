/*
 * Builds prisms, pyramids and axis-parallel boxes through the kernel's calls and checks the result
 * code, the faces and their order, the reference face and the stored volume of the nets. Base
 * points and a vector or apex go through thin wrappers into a net, and a shared check then looks
 * at that net's rules, closure and gluing. A net is often refilled by a later call, so its checks
 * have to stand between the build they belong to and the next one. Two tests also drive the
 * builder class directly, where the polyhedron can be asked for its own soundness code.
 */
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kx3mk/mk-core.h"
#include "kx3mk/mk-linear-algebra.h"
#include "polyhedra/polyhedron-builders.h"
#include "polyhedra/polyhedron-test-support.h"

using namespace polyhedron_test;

namespace {

class PolyhedronBuilders : public StartedKernel {};

using Builder = mk::Polyhedron::PolyhedronProcessor;
using Vector3 = mk::LinearAlgebra::Vector3;

Vector3 vector3(double x, double y, double z)
{
    Vector3 v;
    v.x = x;
    v.y = y;
    v.z = z;
    return v;
}

// A temporary vector may be passed, since it lives until the end of the full expression that holds
// the kernel call; the handle must not be kept beyond that.
const sMKVector3* handle(const Vector3& v) { return mk::toHandle<sMKVector3>(const_cast<Vector3*>(&v)); }

// Hands back the kernel's code unchanged. The tests expect 4 for a solid on a convex base, 5 for
// one on a non-convex base, 1 for a flat result and -1 for a failure.
int prism(const Points& base, const Vector3& v, bool convex, NetHandle& net)
{
    return MKGetPrismByPolygonAndVector3Ex(base.size(), base.data(), handle(v), convex, net.get());
}

// The codes are those of the prism, except that a triangular base is expected to give 2 instead of
// 4.
int pyramid(const Points& base, const Point3& apex, bool convex, NetHandle& net)
{
    return MKGetPyramidByPolygonAndPoint3(base.size(), base.data(), net_test::handle(apex), convex, net.get());
}

// The face's corners are these, in this order up to where the ring starts.
::testing::AssertionResult sameRing(const Face& f, std::vector<Corner> expected)
{
    // Tries each corner of the face as the start of the ring and compares with wrap-around:
    // corners b, c, a match the expected a, b, c at start 2. The direction counts, so the reversed
    // ring a, c, b of a triangle does not match.
    const std::vector<Corner> corners = cornersOf(f);
    if (corners.size() != expected.size())
        return ::testing::AssertionFailure() << corners.size() << " corners";
    for (std::size_t start = 0; start < corners.size(); ++start) {
        bool same = true;
        for (std::size_t i = 0; i < corners.size() && same; ++i)
            same = distance3(corners[(start + i) % corners.size()], expected[i]) < kTolerance;
        if (same)
            return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "another ring";
}

// The same corners in any order.
::testing::AssertionResult sameCorners(const Face& f, std::vector<Corner> expected)
{
    // Only the expected corners are looked up, not the face's. With equal counts this still pairs
    // them one to one, provided the expected corners lie well apart; a corner listed twice would
    // let a wrong one go unnoticed.
    std::vector<Corner> corners = cornersOf(f);
    if (corners.size() != expected.size())
        return ::testing::AssertionFailure() << corners.size() << " corners";
    for (const Corner& e : expected)
        if (std::none_of(corners.begin(), corners.end(), [&](const Corner& c) { return distance3(c, e) < kTolerance; }))
            return ::testing::AssertionFailure() << "no corner at " << e[0] << " " << e[1] << " " << e[2];
    return ::testing::AssertionSuccess();
}

// The checks do not stop the test, so one run reports a broken rule, an open edge and glued edges
// that lie apart together.
void expectSolid(const Net& net)
{
    EXPECT_EQ(brokenRule(net), "");
    EXPECT_TRUE(net.isClosed());
    EXPECT_EQ(apartPairs(net), 0);
}

// Asks the kernel to work out the volume from the net, as a second opinion on the volume stored in
// it. The real number is created and destroyed here, and the two calls report success differently,
// one with 1 and the other with 0.
double computedVolume(NetHandle& net)
{
    sMKReal* volume = MKCreateReal();
    // A start value that no solid here can have shows up in the caller's comparison if the kernel
    // writes nothing.
    double value = -7;
    EXPECT_EQ(MKGetVolumeOfPolynet3(net.get(), 1, volume), 1);
    EXPECT_EQ(MKGetRealDoubleValue(volume, &value), 0);
    MKDestroyReal(volume);
    return value;
}

} // namespace

// The sides from P(n−2)P(n−1) down to P1P2, the top, the base, then the sides over P(n−1)P0 and
// P0P1.
TEST_F(PolyhedronBuilders, PrismFacesComeInTheirOrder)
{
    const Points square{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    NetHandle net;
    ASSERT_EQ(prism(square, vector3(0, 0, 2), true, net), 4);
    ASSERT_EQ(net->faceCount(), 6);
    expectSolid(*net);
    // With n = 4 the order gives the side over P2P3 as face 0, the side over P1P2 as face 1, the
    // top as 2, the base as 3, and the sides over P3P0 and P0P1 as 4 and 5.
    const std::vector<std::vector<Corner>> faces = {
        {{1, 1, 0}, {0, 1, 0}, {1, 1, 2}, {0, 1, 2}}, {{1, 0, 0}, {1, 1, 0}, {1, 0, 2}, {1, 1, 2}},
        {{0, 0, 2}, {1, 0, 2}, {1, 1, 2}, {0, 1, 2}}, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}},
        {{0, 1, 0}, {0, 0, 0}, {0, 1, 2}, {0, 0, 2}}, {{0, 0, 0}, {1, 0, 0}, {0, 0, 2}, {1, 0, 2}},
    };
    for (std::size_t i = 0; i < faces.size(); ++i)
        EXPECT_TRUE(sameCorners(*net->faces[i], faces[i])) << "face " << i;
    // The base comes after the n - 2 descending sides and the top, so for four corners its index
    // is 2 + 1 = 3.
    EXPECT_EQ(net->referenceFace, 3);
    EXPECT_NEAR(net->volume, 2, kTolerance);

    const Points triangle{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    // The same net is filled again: 5 faces, three sides and two caps, show that the six of the
    // square prism are gone.
    ASSERT_EQ(prism(triangle, vector3(0, 0, 1), true, net), 4);
    EXPECT_EQ(net->faceCount(), 5);
    expectSolid(*net);
    // The call without the convex flag must give the same code for a convex base.
    EXPECT_EQ(MKGetPrismByPolygonAndVector3(triangle.size(), triangle.data(), handle(vector3(0, 0, 1)), net.get()), 4);

    // A zero vector gives the base polygon's two sides, with a stored volume of 0.
    ASSERT_EQ(prism(triangle, vector3(0, 0, 0), true, net), 1);
    EXPECT_EQ(net->faceCount(), 2);
    EXPECT_EQ(net->volume, 0);
    EXPECT_EQ(brokenRule(*net), "");
    EXPECT_TRUE(net->isClosed());
}

// The triangles from P(n−2)P(n−1) down to P1P2, the base, then those over P(n−1)P0 and P0P1.
TEST_F(PolyhedronBuilders, PyramidFacesComeInTheirOrder)
{
    const Points square{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    const Point3 apex = point3(0.5, 0.5, 3);
    NetHandle net;
    ASSERT_EQ(pyramid(square, apex, true, net), 4);
    ASSERT_EQ(net->faceCount(), 5);
    expectSolid(*net);
    const Corner top{0.5, 0.5, 3};
    // Two triangles, over P2P3 and P1P2, come before the base at index 2. There is no top face to
    // count, so the base stands one place earlier than in the prism.
    const std::vector<std::vector<Corner>> faces = {
        {{1, 1, 0}, {0, 1, 0}, top}, {{1, 0, 0}, {1, 1, 0}, top}, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}},
        {{0, 1, 0}, {0, 0, 0}, top}, {{0, 0, 0}, {1, 0, 0}, top},
    };
    for (std::size_t i = 0; i < faces.size(); ++i)
        EXPECT_TRUE(sameCorners(*net->faces[i], faces[i])) << "face " << i;
    EXPECT_EQ(net->referenceFace, 2);
    // Base area 1 times height 3, divided by 3.
    EXPECT_NEAR(net->volume, 1, kTolerance);

    const Points triangle{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    // A triangular base has a code of its own, 2, and gives three sides and the base.
    ASSERT_EQ(pyramid(triangle, point3(0, 0, 1), true, net), 2);
    EXPECT_EQ(net->faceCount(), 4);
    expectSolid(*net);
    // An apex on a corner of the base gives the base's two sides.
    ASSERT_EQ(pyramid(square, point3(2, 2, 0, 2), true, net), 1);
    // The apex (2, 2, 0, 2) has w = 2 and so stands for (1, 1, 0), the base's third corner. The
    // match has to be found on the divided coordinates, not on the raw ones.
    EXPECT_EQ(net->faceCount(), 2);
    EXPECT_EQ(net->volume, 0);
}

// Each call gets exactly one bad argument, so that its -1 can be laid to that argument alone.
// Besides the code, the test requires that a failed build leaves the net it was given empty.
TEST_F(PolyhedronBuilders, PrismAndPyramidAnswerEveryFailureWithMinusOne)
{
    const Points square{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    const Points line{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    const Points two{{0, 0, 0}, {1, 0, 0}};
    // A point with w = 0 lies at infinity. The first base point and a later one are tried
    // separately, so a check made on only one of them would not pass.
    Points farFirst = square;
    farFirst.values[0].w = 0;
    Points farMiddle = square;
    farMiddle.values[1].w = 0;
    Points withNull = square;
    withNull.handles[2] = nullptr;
    const Vector3 up = vector3(0, 0, 1);
    const Point3 apex = point3(0, 0, 1);
    const Point3 apexAtInfinity = point3(0, 0, 1, 0);
    NetHandle net;
    const std::vector<std::pair<const char*, std::function<int()>>> calls = {
        {"prism over a line", [&] { return prism(line, up, true, net); }},
        {"prism over two points", [&] { return prism(two, up, true, net); }},
        {"prism from a point at infinity", [&] { return prism(farFirst, up, true, net); }},
        {"prism through a point at infinity", [&] { return prism(farMiddle, up, true, net); }},
        {"prism over a null point", [&] { return prism(withNull, up, true, net); }},
        {"prism without a vector",
         [&] { return MKGetPrismByPolygonAndVector3Ex(4, square.data(), nullptr, true, net.get()); }},
        {"prism without points", [&] { return MKGetPrismByPolygonAndVector3Ex(4, nullptr, handle(up), true, net.get()); }},
        {"prism into no net",
         [&] { return MKGetPrismByPolygonAndVector3Ex(4, square.data(), handle(up), true, nullptr); }},
        {"pyramid over a line", [&] { return pyramid(line, apex, true, net); }},
        {"pyramid to an apex at infinity", [&] { return pyramid(square, apexAtInfinity, true, net); }},
        {"pyramid through a point at infinity", [&] { return pyramid(farMiddle, apex, true, net); }},
        {"pyramid without an apex",
         [&] { return MKGetPyramidByPolygonAndPoint3(4, square.data(), nullptr, true, net.get()); }},
    };
    for (const auto& [name, call] : calls) {
        SCOPED_TRACE(name);
        // The net is given a good prism before every call, so an empty net afterwards must be the
        // work of the failing call and not a leftover from the previous case.
        ASSERT_EQ(prism(square, up, true, net), 4);
        EXPECT_EQ(call(), -1);
        // A call that gets a null net cannot empty this one, which still holds its prism. The case
        // is recognised by its name, so any new case of this sort needs "no net" in its name too.
        if (std::string(name).find("no net") == std::string::npos) {
            EXPECT_EQ(net->faceCount(), 0);
        }
    }
}

// Face 0 runs P2 + v, P3 + v, P3, P2 over the base A, A + dx, A + dx + dy, A + dy: other parts of
// the system address the box's corners by that order.
TEST_F(PolyhedronBuilders, BoxFacesAndReferenceFace)
{
    // The second box swaps the corners of the first, and the third has a corner with w = 2, (2, 4,
    // 16, 2), which stands for (1, 2, 8).
    const struct {
        Point3 a, b;
    } boxes[] = {{point3(1, 2, 3), point3(4, 6, 8)}, {point3(4, 6, 8), point3(1, 2, 3)}, {point3(2, 4, 16, 2), point3(-1, 0, 1)}};
    for (const auto& box : boxes) {
        NetHandle net;
        ASSERT_EQ(MKGetXYZBoxByTwoPoints3(net_test::handle(box.a), net_test::handle(box.b), net.get()), 3);
        ASSERT_EQ(net->faceCount(), 6);
        expectSolid(*net);
        const Corner A{box.a.x / box.a.w, box.a.y / box.a.w, box.a.z / box.a.w};
        const Corner B{box.b.x / box.b.w, box.b.y / box.b.w, box.b.z / box.b.w};
        // For A = (1, 2, 3) and B = (4, 6, 8) the ring is (4, 6, 8), (1, 6, 8), (1, 6, 3), (4, 6,
        // 3), the side in the plane y = 6. The corners are not sorted first: swapping A and B
        // moves face 0 to the plane y = 2.
        EXPECT_TRUE(sameRing(*net->faces[0], {{B[0], B[1], B[2]}, {A[0], B[1], B[2]}, {A[0], B[1], A[2]}, {B[0], B[1], A[2]}}));
        // The reference face lies at the lower z whichever corner is given first, so with the
        // swapped corners it lies in the plane of B, at z = 3.
        const Face* reference = net->face(net->referenceFace);
        ASSERT_NE(reference, nullptr);
        for (const Corner& c : cornersOf(*reference))
            EXPECT_NEAR(c[2], std::fmin(A[2], B[2]), kTolerance);
        // Unlike a prism, a box keeps -1 as its stored volume.
        EXPECT_EQ(net->volume, -1);
    }

    // One equal coordinate leaves a rectangle, returned as two faces with code 1. Two or three
    // equal ones leave a line or a point, which fails with -1, while a corner at infinity answers
    // 0 and also gives no faces.
    const struct {
        const char* name;
        Point3 a, b;
        int kind;
        int faces;
    } cases[] = {
        {"equal in z", point3(0, 0, 1), point3(1, 2, 1), 1, 2},
        {"equal in x", point3(3, 0, 1), point3(3, 2, 5), 1, 2},
        {"equal in x and y", point3(3, 2, 1), point3(3, 2, 5), -1, 0},
        {"equal", point3(3, 2, 1), point3(3, 2, 1), -1, 0},
        {"a corner at infinity", point3(3, 2, 1), point3(1, 0, 0, 0), 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NetHandle net;
        EXPECT_EQ(MKGetXYZBoxByTwoPoints3(net_test::handle(c.a), net_test::handle(c.b), net.get()), c.kind);
        EXPECT_EQ(net->faceCount(), c.faces);
    }
    NetHandle net;
    const Point3 a = point3(0, 0, 0);
    EXPECT_EQ(MKGetXYZBoxByTwoPoints3(net_test::handle(a), nullptr, net.get()), -1);
}

// An L-shaped base keeps its shape in both caps, whichever of its corners comes first.
TEST_F(PolyhedronBuilders, NonConvexCapsKeepTheirShape)
{
    const std::vector<Corner> L = {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {1, 2, 0}, {0, 2, 0}};
    // Each of the six corners takes a turn as P0, among them the reflex one at (1, 1, 0), where a
    // cap cut into triangles from its first corner is most easily spoilt.
    for (std::size_t start = 0; start < L.size(); ++start) {
        SCOPED_TRACE(start);
        std::vector<Point3> base;
        for (std::size_t i = 0; i < L.size(); ++i) {
            const Corner& c = L[(start + i) % L.size()];
            base.push_back(point3(c[0], c[1], c[2]));
        }
        const Points points(base);
        NetHandle net;
        ASSERT_EQ(prism(points, vector3(0, 0, 2), false, net), 5);
        expectSolid(*net);
        // The L covers 2 + 1 = 3 units of area, which times the height 2 gives 6. The stored
        // volume and the one worked out from the faces must agree on it.
        EXPECT_NEAR(net->volume, 6, kTolerance);
        EXPECT_NEAR(computedVolume(net), 6, kTolerance);
        for (const auto& f : net->faces)
            if (f->edges.size() == 6) {
                // Only the caps have six edges, as the sides have four. The height is taken from
                // the face itself, so the same comparison serves the base at z = 0 and the top at
                // z = 2.
                std::vector<Corner> cap = L;
                const double z = cornersOf(*f)[0][2];
                for (Corner& c : cap)
                    c[2] = z;
                EXPECT_TRUE(sameCorners(*f, cap));
            }

        ASSERT_EQ(pyramid(points, point3(0.5, 0.5, 3), false, net), 5);
        expectSolid(*net);
        // Area 3 times height 3, divided by 3.
        EXPECT_NEAR(net->volume, 3, kTolerance);
        EXPECT_NEAR(computedVolume(net), 3, kTolerance);

        // Every face's normal points the same way, out of the solid.
        const Vector3 up = vector3(0, 0, 2);
        const Point3 apex = point3(0.5, 0.5, 3);
        Builder builder;
        // The builder answers 1 for success, not the kind of solid that the kernel's call returns.
        // It is used again for the pyramid without being cleared in between.
        ASSERT_EQ(builder.createPrism(6, points.points(), &up, false, p), 1);
        EXPECT_EQ(builder.checkSoundness(p), 0);
        ASSERT_EQ(builder.createPyramid(6, points.points(), &apex, false, p), 1);
        EXPECT_EQ(builder.checkSoundness(p), 0);
    }
}

// A base turning clockwise seen from the vector's tip gives normals pointing in; the net is
// closed and glued all the same.
TEST_F(PolyhedronBuilders, AClockwiseBaseGivesAClosedNet)
{
    const Points clockwise{{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};
    NetHandle net;
    ASSERT_EQ(prism(clockwise, vector3(0, 0, 1), true, net), 4);
    expectSolid(*net);
    // The volume stays positive although the base turns the other way; a signed sum over such
    // faces would give -1.
    EXPECT_NEAR(net->volume, 1, kTolerance);
    EXPECT_NEAR(computedVolume(net), 1, kTolerance);
}

// The builders' polyhedra keep their own rules.
TEST_F(PolyhedronBuilders, TheDcelIsSound)
{
    const Points hexagon{{2, 0, 0}, {1, 1.7, 0}, {-1, 1.7, 0}, {-2, 0, 0}, {-1, -1.7, 0}, {1, -1.7, 0}};
    const Points L{{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {1, 2, 0}, {0, 2, 0}};
    // The vector leans away from the base's normal and points up, while the apex lies below the
    // base, so solids on both sides of the base plane are covered.
    const Vector3 slanted = vector3(0.3, -0.2, 1.5);
    const Point3 apex = point3(0.1, 0.2, -2);
    const Point3 corners[2] = {point3(1, 2, 3), point3(-1, 5, 4)};
    Point3 const* box[2] = {&corners[0], &corners[1]};
    const std::vector<std::pair<const char*, std::function<int(Builder&)>>> builds = {
        {"flat", [&](Builder& b) { return b.createFlatPolyhedron(6, hexagon.points(), true, p); }},
        {"prism", [&](Builder& b) { return b.createPrism(6, hexagon.points(), &slanted, true, p); }},
        {"L prism", [&](Builder& b) { return b.createPrism(6, L.points(), &slanted, false, p); }},
        {"pyramid", [&](Builder& b) { return b.createPyramid(6, hexagon.points(), &apex, true, p); }},
        {"L pyramid", [&](Builder& b) { return b.createPyramid(6, L.points(), &apex, false, p); }},
        {"box", [&](Builder& b) { return b.createXYZBox(box, p); }},
    };
    for (const auto& [name, build] : builds) {
        SCOPED_TRACE(name);
        // A new builder for each shape keeps one build's records out of the next one's check.
        Builder builder;
        ASSERT_EQ(build(builder), 1);
        const int code = builder.checkSoundness(p);
        EXPECT_EQ(code, 0) << Builder::soundnessRule(code);
    }
    Builder builder;
    EXPECT_EQ(builder.createXYZBox(box, p), 1);
    // These corners differ only in z, so the box shrinks to a line. The builder has just held a
    // good box, so finding it empty shows that the failed build discards the old polyhedron.
    const Point3 same[2] = {point3(1, 2, 3), point3(1, 2, 4)};
    Point3 const* line[2] = {&same[0], &same[1]};
    EXPECT_EQ(builder.createXYZBox(line, p), -100);
    EXPECT_TRUE(builder.isEmpty());
}
