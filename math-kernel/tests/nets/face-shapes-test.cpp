/*
 * Shapes faces as regular polygons, stars, triangles, rectangles, convex and general polygons,
 * then checks the vertices, triangles, shape text and edge ring each builder leaves. The helpers
 * reduce a face to something comparable: index triples, a signed area, or the name of the first
 * badly linked edge. Refused input is tried on a face that already holds a rectangle, so a builder
 * that writes before it validates is caught. Two outcomes differ from a plain refusal: a corner
 * that is not finite throws, and a general polygon with no area keeps its corners although the
 * build returns false.
 */
#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "nets/net-test-support.h"

using namespace net_test;

namespace {

class FaceShapes : public StartedKernel {};

std::vector<std::array<int, 3>> trianglesOf(const Face& f)
{
    std::vector<std::array<int, 3>> out;
    for (const auto& t : f.triangles)
        out.push_back({t.vertices[0], t.vertices[1], t.vertices[2]});
    return out;
}

// Half the cross product of the two sides leaving the first corner, so counter-clockwise triangles
// come out positive. For (0,0), (3,0), (3,4) it is (3*4 - 0*3)/2 = 6.
double signedArea(const Face& f, const Nets::Triangle& t)
{
    const double* a = f.vertices[static_cast<std::size_t>(t.vertices[0])].uv;
    const double* b = f.vertices[static_cast<std::size_t>(t.vertices[1])].uv;
    const double* c = f.vertices[static_cast<std::size_t>(t.vertices[2])].uv;
    return ((b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0])) / 2;
}

// Signs are kept in the sum, so a triangle wound against the others lowers the total instead of
// hiding in it.
double area(const Face& f)
{
    double sum = 0;
    for (const auto& t : f.triangles)
        sum += signedArea(f, t);
    return sum;
}

// The ring and indices every builder leaves, and no twin.
std::string ringFault(const Face& f)
{
    const std::size_t n = f.edges.size();
    // Edge i must start at vertex i, and its neighbours wrap round. Adding n before subtracting 1
    // keeps the unsigned index from going below zero: with n = 4, edge 0 has edge 3 as its
    // previous.
    for (std::size_t i = 0; i < n; ++i) {
        const Edge& e = *f.edges[i];
        if (e.face != &f || e.vertex != static_cast<int>(i) || e.index != static_cast<int>(i) || e.twin ||
            e.next != f.edges[(i + 1) % n] || e.previous != f.edges[(i + n - 1) % n])
            return "edge " + std::to_string(i);
    }
    // An empty string means no fault, and a face without edges gives it too. Returning text lets a
    // failed EXPECT_EQ print which edge broke.
    return "";
}

// A face that some earlier shape left behind, to see that a refusal changes nothing.
struct Shaped {
    Face face;
    // EXPECT rather than ASSERT, because a fatal assertion returns from the function with a value,
    // which a constructor cannot do.
    Shaped()
    {
        EXPECT_TRUE(face.setToRectangle(2, 3, p));
        face.mapping.translation[0] = 7;
        face.tag = 4;
    }
    // The three sizes are tested first, so vertices[2] is read only when it exists. Its second
    // coordinate is the rectangle's height, 3.
    bool unchanged() const
    {
        return face.vertices.size() == 4 && face.edges.size() == 4 && face.triangles.size() == 2 &&
            face.shapeText == L"B(2,3)" && face.symbol.p == 0 && face.vertices[2].uv[1] == 3;
    }
};

} // namespace

TEST_F(FaceShapes, Square)
{
    Face f;
    // A side of 2 gives the circumradius 2 / (2 sin 45°) = √2, which is where corner 0 lies on the
    // first axis. The centre is appended after the corners as vertex 4, and the triangles fan out
    // from it.
    ASSERT_TRUE(f.setToRegularPolygon(4, 1, 2, p));
    ASSERT_EQ(f.vertices.size(), 5u);
    EXPECT_EQ(f.edges.size(), 4u);
    EXPECT_EQ(trianglesOf(f), (std::vector<std::array<int, 3>>{{4, 0, 1}, {4, 1, 2}, {4, 2, 3}, {4, 3, 0}}));
    EXPECT_EQ(f.vertices[4].uv[0], 0);
    EXPECT_EQ(f.vertices[4].uv[1], 0);
    EXPECT_TRUE(f.vertices[4].auxiliary);
    EXPECT_FALSE(f.vertices[0].auxiliary);
    EXPECT_DOUBLE_EQ(f.vertices[0].uv[0], std::sqrt(2.0));
    EXPECT_EQ(f.vertices[0].uv[1], 0);
    // Corner 1 lies at 90°, whose cosine is not exactly zero in floating point, hence a tolerance
    // here and exact equality for corner 0.
    EXPECT_NEAR(f.vertices[1].uv[0], 0, kTolerance);
    EXPECT_NEAR(f.vertices[1].uv[1], std::sqrt(2.0), kTolerance);
    EXPECT_EQ(f.symbol.p, 4);
    EXPECT_EQ(f.symbol.q, 1);
    EXPECT_EQ(f.shapeText, L"R(4,2)");
    EXPECT_EQ(ringFault(f), "");
    EXPECT_NEAR(area(f), 4, kTolerance);
}

TEST_F(FaceShapes, Pentagram)
{
    Face f;
    // A star has no centre vertex: the five corners come first, then the five points where its
    // sides cross. Each triangle is one spike, a corner with the crossings on either side of it;
    // corner 0 at 0° takes crossing 5 at 36° and crossing 7 at 324°.
    ASSERT_TRUE(f.setToRegularPolygon(5, 2, 1, p));
    ASSERT_EQ(f.vertices.size(), 10u);
    EXPECT_EQ(f.edges.size(), 5u);
    ASSERT_EQ(f.triangles.size(), 5u);
    EXPECT_EQ(trianglesOf(f)[0], (std::array<int, 3>{0, 5, 7}));
    EXPECT_EQ(f.shapeText, L"S(5,2,1)");
    EXPECT_EQ(ringFault(f), "");
    // A side spans 144° seen from the centre, so half of it is outer * sin 72° = 1/2.
    const double outer = 1 / (2 * std::sin(72 * kPi / 180));
    // The side passes the centre at distance outer * cos 72°, and each crossing lies 36° away from
    // that nearest point, hence the division by cos 36°.
    const double inner = outer * std::cos(72 * kPi / 180) / std::cos(36 * kPi / 180);
    // Corners are stored in the order the sides are drawn, 144° apart: 0, 144, 288, then 432 - 360
    // = 72, then 216. Each crossing is 36° beyond the corner of the same index.
    const double corners[] = {0, 144, 288, 72, 216}, crossings[] = {36, 180, 324, 108, 252};
    for (int i = 0; i < 5; ++i) {
        const auto& c = f.vertices[static_cast<std::size_t>(i)];
        const auto& x = f.vertices[static_cast<std::size_t>(5 + i)];
        EXPECT_NEAR(c.uv[0], outer * std::cos(corners[i] * kPi / 180), kTolerance) << i;
        EXPECT_NEAR(c.uv[1], outer * std::sin(corners[i] * kPi / 180), kTolerance) << i;
        EXPECT_NEAR(x.uv[0], inner * std::cos(crossings[i] * kPi / 180), kTolerance) << i;
        EXPECT_NEAR(x.uv[1], inner * std::sin(crossings[i] * kPi / 180), kTolerance) << i;
        EXPECT_FALSE(x.auxiliary);
        // Every side has length 1, and every spike is counter-clockwise.
        const auto& next = f.vertices[static_cast<std::size_t>((i + 1) % 5)];
        EXPECT_NEAR(std::hypot(next.uv[0] - c.uv[0], next.uv[1] - c.uv[1]), 1, kTolerance) << i;
        EXPECT_GT(signedArea(f, f.triangles[static_cast<std::size_t>(i)]), 0) << i;
    }
}

TEST_F(FaceShapes, RegularPolygonsRefused)
{
    // symbolSet marks the case where the builder returns false yet still records the requested
    // symbol. The step 2000000000 doubles to 4000000000, more than a 32-bit int can hold.
    const struct {
        const char* name;
        int p, q;
        double side;
        bool symbolSet;
    } cases[] = {
        {"hexagram {6/3}", 6, 3, 1, false},  {"{7/3}, a step not built", 7, 3, 1, true},
        {"two sides", 2, 1, 1, false},       {"step 0", 5, 0, 1, false},
        {"zero side", 4, 1, 0, false},       {"side zero at the precision", 4, 1, 1e-13, false},
        {"negative side", 4, 1, -1, false},  {"beyond the largest polygon", 1001, 1, 1, false},
        {"step that overflows 2q", 5, 2000000000, 1, false},
        {"infinite side", 4, 1, std::numeric_limits<double>::infinity(), false},
        {"infinite side of a star", 5, 2, std::numeric_limits<double>::infinity(), false},
    };
    for (const auto& c : cases) {
        Shaped s;
        EXPECT_FALSE(s.face.setToRegularPolygon(c.p, c.q, c.side, p)) << c.name;
        if (c.symbolSet) {
            EXPECT_EQ(s.face.symbol.p, c.p) << c.name;
            EXPECT_EQ(s.face.symbol.q, c.q) << c.name;
            // Put back to the rectangle's value, so that unchanged() can judge the rest of the
            // face.
            s.face.symbol = {0, 0};
        }
        EXPECT_TRUE(s.unchanged()) << c.name;
    }
    // The largest size accepted, against 1001 refused above: 1000 corners and one centre make 1001
    // vertices.
    Face largest;
    EXPECT_TRUE(largest.setToRegularPolygon(1000, 1, 1, p));
    EXPECT_EQ(largest.vertices.size(), 1001u);
}

TEST_F(FaceShapes, TrianglesAndRectangles)
{
    Face t;
    // The sides are laid in argument order: 3 along the first axis from the origin, 4 up from
    // (3,0), and 5 back to the start.
    ASSERT_TRUE(t.setToTriangle(3, 4, 5, p));
    const double corners[3][2] = {{0, 0}, {3, 0}, {3, 4}};
    ASSERT_EQ(t.vertices.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(t.vertices[i].uv[0], corners[i][0], kTolerance) << i;
        EXPECT_NEAR(t.vertices[i].uv[1], corners[i][1], kTolerance) << i;
    }
    EXPECT_EQ(trianglesOf(t), (std::vector<std::array<int, 3>>{{0, 1, 2}}));
    EXPECT_EQ(t.shapeText, L"T(3,4,5)");
    EXPECT_EQ(ringFault(t), "");
    EXPECT_NEAR(area(t), 6, kTolerance);

    Face b;
    ASSERT_TRUE(b.setToRectangle(2, 1, p));
    const double box[4][2] = {{0, 0}, {2, 0}, {2, 1}, {0, 1}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(b.vertices[i].uv[0], box[i][0]);
        EXPECT_EQ(b.vertices[i].uv[1], box[i][1]);
    }
    EXPECT_EQ(trianglesOf(b), (std::vector<std::array<int, 3>>{{0, 1, 2}, {0, 2, 3}}));
    EXPECT_EQ(b.shapeText, L"B(2,1)");
    EXPECT_EQ(ringFault(b), "");
    // The second triangle, (0,0), (2,1), (0,1), has signed area (2*1 - 1*0)/2 = 1.
    EXPECT_GT(signedArea(b, b.triangles[1]), 0);
}

TEST_F(FaceShapes, TrianglesAndRectanglesRefused)
{
    // Each case holds a whole call, since the two builders take different arguments. In the flat
    // triangle 1 + 1 equals 2, so equality is refused as well as excess; 1e200 squared would be
    // 1e400, past the range of a double.
    const struct {
        const char* name;
        std::function<bool(Face&)> build;
    } cases[] = {
        {"flat triangle", [](Face& f) { return f.setToTriangle(1, 1, 2, p); }},
        {"side longer than the two others", [](Face& f) { return f.setToTriangle(1, 3, 1, p); }},
        {"zero side", [](Face& f) { return f.setToTriangle(0, 1, 1, p); }},
        {"negative side", [](Face& f) { return f.setToTriangle(1, -1, 1, p); }},
        {"sides whose squares overflow", [](Face& f) { return f.setToTriangle(1e200, 1e200, 1e200, p); }},
        {"zero width", [](Face& f) { return f.setToRectangle(0, 1, p); }},
        {"negative height", [](Face& f) { return f.setToRectangle(1, -1, p); }},
        {"height zero at the precision", [](Face& f) { return f.setToRectangle(1, 1e-13, p); }},
        {"infinite width", [](Face& f) { return f.setToRectangle(std::numeric_limits<double>::infinity(), 1, p); }},
        {"infinite side", [](Face& f) { return f.setToTriangle(1, std::numeric_limits<double>::infinity(), 1, p); }},
    };
    for (const auto& c : cases) {
        Shaped s;
        EXPECT_FALSE(c.build(s.face)) << c.name;
        EXPECT_TRUE(s.unchanged()) << c.name;
    }
}

TEST_F(FaceShapes, ConvexPolygons)
{
    const double square[] = {0, 0, 2, 0, 2, 2, 0, 2};
    Face four;
    // Corners are passed as a flat run of coordinate pairs, with the count in corners, not in
    // doubles. Four corners are split from corner 0 and no vertex is added.
    ASSERT_TRUE(four.setToConvexPolygon(4, square, p));
    EXPECT_EQ(four.vertices.size(), 4u);
    EXPECT_EQ(trianglesOf(four), (std::vector<std::array<int, 3>>{{0, 1, 2}, {0, 2, 3}}));
    // The corners are the shape's text, so that the face can be read back.
    EXPECT_EQ(four.shapeText, L"C(4,0,0,2,0,2,2,0,2)");

    const double pentagon[] = {0, 0, 2, 0, 3, 1, 1, 3, -1, 1};
    Face five;
    ASSERT_TRUE(five.setToConvexPolygon(5, pentagon, p));
    ASSERT_EQ(five.vertices.size(), 6u);
    EXPECT_TRUE(five.vertices[5].auxiliary);
    // The added vertex is the mean of the corners: (0+2+3+1-1)/5 = 1 and (0+0+1+3+1)/5 = 1. The
    // centre of gravity of the area would be higher, at about 1.19.
    EXPECT_DOUBLE_EQ(five.vertices[5].uv[0], 1);
    EXPECT_DOUBLE_EQ(five.vertices[5].uv[1], 1);
    EXPECT_EQ(trianglesOf(five),
              (std::vector<std::array<int, 3>>{{5, 0, 1}, {5, 1, 2}, {5, 2, 3}, {5, 3, 4}, {5, 4, 0}}));
    EXPECT_EQ(ringFault(five), "");
    EXPECT_NEAR(area(five), 7, kTolerance);

    // Fewer than three corners, or a null array, is refused by both builders. The std::function
    // wrappers give the lambdas one common type, which a braced list in a range-for needs.
    for (auto build : {std::function<bool(Face&)>([&](Face& f) { return f.setToConvexPolygon(2, square, p); }),
                       std::function<bool(Face&)>([&](Face& f) { return f.setToConvexPolygon(4, nullptr, p); }),
                       std::function<bool(Face&)>([&](Face& f) { return f.setToGeneralPolygon(2, square, p); }),
                       std::function<bool(Face&)>([&](Face& f) { return f.setToGeneralPolygon(5, nullptr, p); })}) {
        Shaped s;
        EXPECT_FALSE(build(s.face));
        EXPECT_TRUE(s.unchanged());
    }
}

// A polygon's text is made from its corners only when read: a copy made before then, and a face
// shaped again before then, read the text of their own corners; a corner with no text is refused
// when the face is shaped, not when it is written.
TEST_F(FaceShapes, PolygonTextsReadAsTheirCornersWereGiven)
{
    const double square[] = {0, 0, 2, 0, 2, 2, 0, 2};
    const double bent[] = {0, 0, 4, 0, 4, 4, 2, 1, 0, 4};
    Net net;
    addFace(net, [&](Face& f) { return f.setToConvexPolygon(4, square, p); });
    addFace(net, [&](Face& f) { return f.setToGeneralPolygon(5, bent, p); });
    // Shaped twice with no read of the text in between, so the text must follow the second shape,
    // and its letter change from P to C.
    Face& again = addFace(net, [&](Face& f) { return f.setToGeneralPolygon(5, bent, p); });
    ASSERT_TRUE(again.setToConvexPolygon(4, square, p));
    const Net copy(net);
    // The copy is read first, before reading the originals could have made any text for it to
    // share.
    for (const Net* n : {&copy, static_cast<const Net*>(&net)}) {
        EXPECT_EQ(n->faces[0]->shapeText, L"C(4,0,0,2,0,2,2,0,2)");
        EXPECT_EQ(n->faces[1]->shapeText, L"P(5,0,0,4,0,4,4,2,1,0,4)");
        EXPECT_EQ(n->faces[2]->shapeText, L"C(4,0,0,2,0,2,2,0,2)");
    }

    // An infinite corner throws, whereas an infinite side given to the other builders makes them
    // return false.
    const double open[] = {0, 0, 2, 0, std::numeric_limits<double>::infinity(), 2};
    Face f;
    EXPECT_THROW(f.setToConvexPolygon(3, open, p), std::domain_error);
}

TEST_F(FaceShapes, GeneralPolygons)
{
    const double triangle[] = {0, 0, 4, 0, 0, 3};
    Face general, convex;
    // Given three corners, the general builder yields the same triangles and vertex count as the
    // convex one, with no extra vertices.
    ASSERT_TRUE(general.setToGeneralPolygon(3, triangle, p));
    ASSERT_TRUE(convex.setToConvexPolygon(3, triangle, p));
    EXPECT_EQ(trianglesOf(general), trianglesOf(convex));
    EXPECT_EQ(general.vertices.size(), convex.vertices.size());

    // An L of area 3, not convex: the triangles cover it exactly, each with corners of its own.
    const double ell[] = {0, 0, 2, 0, 2, 1, 1, 1, 1, 2, 0, 2};
    Face f;
    ASSERT_TRUE(f.setToGeneralPolygon(6, ell, p));
    EXPECT_EQ(f.edges.size(), 6u);
    EXPECT_EQ(ringFault(f), "");
    EXPECT_EQ(f.symbol.p, 0);
    // Without this, the loop over the triangles would pass on a face that has none.
    ASSERT_FALSE(f.triangles.empty());
    EXPECT_EQ(f.vertices.size(), 6 + 3 * f.triangles.size());
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_FALSE(f.vertices[i].auxiliary);
        EXPECT_EQ(f.vertices[i].uv[0], ell[2 * i]);
    }
    for (std::size_t t = 0; t < f.triangles.size(); ++t)
        for (int j = 0; j < 3; ++j) {
            const int v = f.triangles[t].vertices[j];
            // Triangle t owns three consecutive vertices after the six corners: triangle 1 uses 9,
            // 10 and 11.
            EXPECT_EQ(v, static_cast<int>(6 + 3 * t) + j);
            EXPECT_TRUE(f.vertices[static_cast<std::size_t>(v)].auxiliary);
        }
    // The L is a 2 by 2 square less a 1 by 1 corner. The absolute value accepts either winding,
    // but mixed windings would cancel and miss 3.
    EXPECT_NEAR(std::fabs(area(f)), 3, 1e-9);
}

TEST_F(FaceShapes, GeneralPolygonThatCannotBeBuiltKeepsItsCornersOnly)
{
    const double collinear[] = {0, 0, 1, 0, 2, 0, 3, 0};
    Face f;
    // All four corners lie on one line, so there is no area to fill. Unlike a refusal for too few
    // corners or a null array, this failure replaces the face's corners and edges, and the ring
    // stays whole.
    EXPECT_FALSE(f.setToGeneralPolygon(4, collinear, p));
    EXPECT_EQ(f.vertices.size(), 4u);
    EXPECT_EQ(f.edges.size(), 4u);
    // True although four vertices are present, so isEmpty() does not go by the corners.
    EXPECT_TRUE(f.isEmpty());
    EXPECT_EQ(ringFault(f), "");
}
