// Polygons of every construction cut to the view box |x|, |y|, |z| ≤ 1 and drawn, checked on what
// the graphic device receives: every vertex within the box, the triangles covering exactly the
// polygon's part inside the box, the outline running along the polygon's sides and the box's
// faces only.
#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "core/real-traits.h"
#include "kx3mk/mk-graphic-device.h"
#include "kx3mk/mk-plane-subsets.h"
#include "plane-subsets/plane-subset-test-support.h"

using namespace plane_subset_test;

namespace {

using Vec = std::array<double, 3>;
using Polygon = std::vector<Vec>;

constexpr double kPi = 3.14159265358979323846;
constexpr double kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
// Geometry recomputed here agrees with the kernel's to about this much.
constexpr double kAgreement = 1e-9;

Vec minus(const Vec& a, const Vec& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
Vec cross(const Vec& a, const Vec& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
double dot(const Vec& a, const Vec& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
double length(const Vec& a) { return std::sqrt(dot(a, a)); }

double area(const Polygon& polygon)
{
    Vec sum{0, 0, 0};
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Vec c = cross(polygon[i], polygon[(i + 1) % polygon.size()]);
        for (int j = 0; j < 3; ++j)
            sum[j] += c[j];
    }
    return length(sum) / 2;
}

double perimeter(const Polygon& polygon)
{
    double sum = 0;
    for (std::size_t i = 0; i < polygon.size(); ++i)
        sum += length(minus(polygon[(i + 1) % polygon.size()], polygon[i]));
    return sum;
}

// The polygon cut by the six faces of the box, one half-space after the other.
Polygon clipToBox(Polygon polygon)
{
    for (int axis = 0; axis < 3; ++axis)
        for (const double side : {1.0, -1.0}) {
            Polygon kept;
            for (std::size_t i = 0; i < polygon.size(); ++i) {
                const Vec& a = polygon[i];
                const Vec& b = polygon[(i + 1) % polygon.size()];
                const double da = 1 - side * a[axis], db = 1 - side * b[axis];
                if (da >= 0)
                    kept.push_back(a);
                if ((da >= 0) != (db >= 0)) {
                    const double t = da / (da - db);
                    kept.push_back({a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1]), a[2] + t * (b[2] - a[2])});
                }
            }
            polygon = kept;
        }
    return polygon;
}

double distanceToSegment(const Vec& x, const Vec& a, const Vec& b)
{
    const Vec ab = minus(b, a);
    const double t = std::clamp(dot(minus(x, a), ab) / dot(ab, ab), 0.0, 1.0);
    return length(minus(x, {a[0] + t * ab[0], a[1] + t * ab[1], a[2] + t * ab[2]}));
}

// Newell's normal of a polygon and the axis it leans on most.
Vec normalOf(const Polygon& polygon)
{
    Vec n{0, 0, 0};
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Vec& a = polygon[i];
        const Vec& b = polygon[(i + 1) % polygon.size()];
        n[0] += (a[1] - b[1]) * (a[2] + b[2]);
        n[1] += (a[2] - b[2]) * (a[0] + b[0]);
        n[2] += (a[0] - b[0]) * (a[1] + b[1]);
    }
    return n;
}

int dominantAxis(const Vec& n)
{
    return static_cast<int>(std::max_element(n.begin(), n.end(), [](double a, double b) {
                                return std::fabs(a) < std::fabs(b);
                            }) - n.begin());
}

// Whether a point of the polygon's plane lies inside the simple polygon, seen along the axis the
// plane's normal leans on most.
bool insideSimple(const Polygon& polygon, const Vec& x)
{
    const int k = dominantAxis(normalOf(polygon)), i = (k + 1) % 3, j = (k + 2) % 3;
    bool inside = false;
    for (std::size_t m = 0; m < polygon.size(); ++m) {
        const Vec& a = polygon[m];
        const Vec& b = polygon[(m + 1) % polygon.size()];
        if ((a[j] > x[j]) != (b[j] > x[j]) && x[i] < a[i] + (x[j] - a[j]) * (b[i] - a[i]) / (b[j] - a[j]))
            inside = !inside;
    }
    return inside;
}

bool withinBox(const Vec& x)
{
    return std::all_of(x.begin(), x.end(), [](double c) { return std::fabs(c) <= 1; });
}

// A coordinate within the box by the kernel's tolerance rule, taken relative to the size of the
// coordinates that the point was computed from.
bool withinBoxAtPrecision(double c, double size)
{
    return std::fabs(c) - 1 <= 0 || mk::RealTraits<double>::isZero((std::fabs(c) - 1) / size, p);
}

double extentOf(const Polygon& polygon)
{
    double extent = 1;
    for (const Vec& x : polygon)
        for (double c : x)
            extent = std::max(extent, std::fabs(c));
    return extent;
}

// A polygon of the table: its corners in drawing order, and the simple polygons, with disjoint
// insides and no common side, whose union is the region the even-odd rule fills (the polygon
// itself unless it crosses itself). A regular polygon lies in z = 0 about its centre, its
// corners counter-clockwise from the first.
struct Case {
    const char* name;
    Polygon corners;
    std::vector<Polygon> pieces;
    MKRegularPolygonSymbol symbol = {0, 0};
    Vec centre = {0, 0, 0};
};

Case polygon(const char* name, Polygon corners)
{
    return {name, corners, {corners}};
}

Polygon regularCorners(MKRegularPolygonSymbol symbol, const Vec& centre, const Vec& first)
{
    const Vec r = minus(first, centre);
    const double radius = std::hypot(r[0], r[1]), start = std::atan2(r[1], r[0]);
    Polygon corners;
    for (int j = 0; j < symbol.p; ++j) {
        const double angle = start + 2 * kPi * j * symbol.q / symbol.p;
        corners.push_back({centre[0] + radius * std::cos(angle), centre[1] + radius * std::sin(angle), 0});
    }
    return corners;
}

Case regular(const char* name, MKRegularPolygonSymbol symbol, const Vec& centre, const Vec& first)
{
    const Polygon corners = regularCorners(symbol, centre, first);
    return {name, corners, {corners}, symbol, centre};
}

// A pentagram of radius 60 whose inner corner between its first two points lies at the origin:
// the box holds parts of two points, of the pentagon between them that the even-odd rule leaves
// out, and of the outside.
Case pentagramAboutTheOrigin()
{
    const double inner = 60 * std::cos(2 * kPi / 5) / std::cos(kPi / 5);
    const Vec centre{-inner * std::cos(kPi / 5), -inner * std::sin(kPi / 5), 0};
    const Vec first{centre[0] + 60, centre[1], 0};
    Case c = regular("pentagram", {5, 2}, centre, first);
    c.pieces.clear();
    const Polygon tips = regularCorners({5, 1}, centre, first);
    for (int k = 0; k < 5; ++k) {
        const double before = (2 * k - 1) * kPi / 5, after = (2 * k + 1) * kPi / 5;
        c.pieces.push_back({tips[static_cast<std::size_t>(k)],
                            {centre[0] + inner * std::cos(after), centre[1] + inner * std::sin(after), 0},
                            {centre[0] + inner * std::cos(before), centre[1] + inner * std::sin(before), 0}});
    }
    return c;
}

const std::vector<Case>& cases()
{
    static const std::vector<Case> table = {
        polygon("inside the box", {{-0.5, -0.5, 0}, {0.5, -0.5, 0}, {0.5, 0.5, 0}, {-0.5, 0.5, 0}}),
        polygon("a corner at x = 60", {{-0.5, -0.5, 0}, {60, -0.5, 0}, {60, 0.5, 0}, {-0.5, 0.5, 0}}),
        polygon("wholly outside", {{50, 50, 0}, {70, 50, 0}, {60, 70, 0}}),
        polygon("over a corner of the box", {{0.5, 0.5, 0}, {60, 0.5, 0}, {60, 60, 0}, {0.5, 60, 0}}),
        polygon("a triangle on a tilted plane", {{0, -0.5, -0.3}, {60, 0, 0}, {0, 0.5, 0.3}}),
        polygon("upright, a corner at x = 60",
                {{-0.5, 0.25, -0.5}, {60, 0.25, -0.5}, {60, 0.25, 0.5}, {-0.5, 0.25, 0.5}}),
        polygon("non-convex", {{-0.5, -0.5, 0}, {60, -0.5, 0}, {60, 0, 0}, {0, 0, 0}, {0, 60, 0}, {-0.5, 60, 0}}),
        // Seen from a centre tens of thousands of units away, the box's lines crowd together on
        // the charts of the plane's other faces, which hold nothing of the polygon.
        polygon("a hundred thousand units across", {{0, 0, 0}, {1e5, 0, 0}, {0, 1e5, 0}}),
        regular("regular hexagon", {6, 1}, {60.5, 0, 0}, {0.5, 0, 0}),
        pentagramAboutTheOrigin(),
    };
    return table;
}

// What a device receives, divided by the weights.
struct Received {
    std::vector<Vec> vertices;
    std::vector<std::array<Vec, 3>> triangles;
    std::vector<std::array<Vec, 2>> segments;

    static void process(void* context, const MKGraphicDeviceData* r)
    {
        auto* self = static_cast<Received*>(context);
        if (r->kind == 1) {
            self->type = r->type;
            self->open.clear();
        }
        if (r->kind != 3)
            return;
        const Vec x{r->point[0] / r->point[3], r->point[1] / r->point[3], r->point[2] / r->point[3]};
        self->vertices.push_back(x);
        self->open.push_back(x);
        if (self->type == 3 && self->open.size() == 3)
            self->triangles.push_back({self->open[0], self->open[1], self->open[2]});
        if (self->type == 2 && self->open.size() == 2)
            self->segments.push_back({self->open[0], self->open[1]});
        if (self->open.size() == static_cast<std::size_t>(self->type))
            self->open.clear();
    }

    int type = 0;
    std::vector<Vec> open;
};

class PolygonClipping : public PlaneSubsetTest {
protected:
    // Builds the case's polygon into plane and subset.
    void build(const Case& c, Plane3& plane, PolygonalSurfaceSubset& subset)
    {
        if (c.symbol.p != 0) {
            const Vec& first = c.corners[0];
            ASSERT_GT(PlaneSubsets::regularPolygonOnPlaneByCenterAndPoint(
                          &c.symbol, plane3(0, 0, 1, 0), point3(c.centre[0], c.centre[1], c.centre[2], 1),
                          point3(first[0], first[1], first[2], 1), plane, subset, p),
                      0);
            return;
        }
        std::vector<Point3> points;
        for (const Vec& x : c.corners)
            points.push_back(point3(x[0], x[1], x[2], 1));
        std::vector<Point3 const*> pointers;
        for (const Point3& x : points)
            pointers.push_back(&x);
        ASSERT_GT(PlaneSubsets::polygonByNPoints(static_cast<int>(pointers.size()), pointers.data(), plane, subset,
                                                 nullptr, p),
                  0);
    }
};

} // namespace

TEST_F(PolygonClipping, TheDeviceReceivesThePartInsideTheBox)
{
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        Plane3 plane;
        Subset region;
        build(c, plane, *region);
        Subset clipped;
        ASSERT_EQ(MKCopyPlaneSubset3(region.handle.get(), clipped.handle.get()), 0);
        plane.clipPolygonal(kIdentity, *clipped, p);
        Received received;
        MKGraphicDevice device{640, 480, 20.0, 2.0, 7, &Received::process, &received};
        ASSERT_EQ(MKDiscretizeGraphicPlane3(clipped.handle.get(), mk::toHandle<sMKPlane3>(&plane), &device), 0);

        const double size = extentOf(c.corners);
        for (const Vec& x : received.vertices)
            EXPECT_TRUE(std::all_of(x.begin(), x.end(), [size](double v) { return withinBoxAtPrecision(v, size); }))
                << "a vertex at (" << x[0] << ", " << x[1] << ", " << x[2] << ")";

        double expectedArea = 0, expectedOutline = 0;
        for (const Polygon& piece : c.pieces) {
            const Polygon inside = clipToBox(piece);
            expectedArea += area(inside);
            expectedOutline += perimeter(inside);
        }
        double drawnArea = 0, drawnOutline = 0;
        for (const auto& t : received.triangles)
            drawnArea += area({t[0], t[1], t[2]});
        EXPECT_NEAR(drawnArea, expectedArea, kAgreement);
        for (const auto& [a, b] : received.segments) {
            drawnOutline += length(minus(b, a));
            const Vec middle{(a[0] + b[0]) / 2, (a[1] + b[1]) / 2, (a[2] + b[2]) / 2};
            bool onASide = false;
            for (std::size_t i = 0; i < c.corners.size(); ++i)
                onASide = onASide || distanceToSegment(middle, c.corners[i], c.corners[(i + 1) % c.corners.size()])
                                         < kAgreement;
            const bool onTheBox = std::any_of(middle.begin(), middle.end(),
                                              [](double x) { return std::fabs(std::fabs(x) - 1) < kAgreement; });
            EXPECT_TRUE(onASide || onTheBox) << "an outline piece about (" << middle[0] << ", " << middle[1] << ", "
                                             << middle[2] << ")";
        }
        EXPECT_NEAR(drawnOutline, expectedOutline, kAgreement);

        // The clipped region holds the points of the polygon's plane that the box and the
        // polygon both hold, away from their borders.
        const Vec n = normalOf(c.corners);
        const int k = dominantAxis(n), i = (k + 1) % 3, j = (k + 2) % 3;
        for (double s = -1.23; s < 1.25; s += 0.1)
            for (double t = -1.27; t < 1.25; t += 0.1) {
                Vec x{};
                x[i] = s;
                x[j] = t;
                x[k] = (dot(n, c.corners[0]) - n[i] * s - n[j] * t) / n[k];
                bool nearABorder =
                    std::any_of(x.begin(), x.end(), [](double v) { return std::fabs(std::fabs(v) - 1) < 1e-6; });
                for (std::size_t m = 0; m < c.corners.size(); ++m)
                    nearABorder = nearABorder
                                  || distanceToSegment(x, c.corners[m], c.corners[(m + 1) % c.corners.size()]) < 1e-6;
                if (nearABorder)
                    continue;
                const bool expected =
                    withinBox(x) && std::any_of(c.pieces.begin(), c.pieces.end(),
                                                [&x](const Polygon& piece) { return insideSimple(piece, x); });
                EXPECT_EQ(holds(plane, *clipped, x[0], x[1], x[2]), expected)
                    << "(" << x[0] << ", " << x[1] << ", " << x[2] << ")";
            }
    }
}

// The box's slab along the axis that the plane's normal leans on most is left out of the cut: a
// polygon is cut to the box along the other two axes only, whatever lies beyond the box along the
// third.
TEST_F(PolygonClipping, TheSlabAlongTheNormalsLargestAxisIsNotCut)
{
    struct Uncut {
        Case polygon;
        double largestZ;
    };
    const auto steep = [](double x, double y) { return Vec{x, y, 0.9 * x + 0.9 * y}; };
    const Uncut cases[] = {
        {polygon("above the box", {{-0.5, -0.5, 5}, {60, -0.5, 5}, {60, 0.5, 5}, {-0.5, 0.5, 5}}), 5},
        {polygon("steep, through the box", {steep(-0.5, -0.5), steep(60, -0.5), steep(60, 60), steep(-0.5, 60)}), 1.8},
    };
    for (const Uncut& c : cases) {
        SCOPED_TRACE(c.polygon.name);
        Plane3 plane;
        Subset region;
        build(c.polygon, plane, *region);
        plane.clipPolygonal(kIdentity, *region, p);
        Received received;
        MKGraphicDevice device{640, 480, 20.0, 2.0, 7, &Received::process, &received};
        ASSERT_EQ(MKDiscretizeGraphicPlane3(region.handle.get(), mk::toHandle<sMKPlane3>(&plane), &device), 0);
        ASSERT_FALSE(received.vertices.empty());
        double largestZ = 0;
        for (const Vec& x : received.vertices) {
            EXPECT_TRUE(withinBoxAtPrecision(x[0], 60) && withinBoxAtPrecision(x[1], 60))
                << "a vertex at (" << x[0] << ", " << x[1] << ", " << x[2] << ")";
            largestZ = std::max(largestZ, std::fabs(x[2]));
        }
        EXPECT_NEAR(largestZ, c.largestZ, kAgreement);
    }
}

// Random polygons of 3 to 8 corners, crossing themselves or not, flat or tilted, from a box's size
// to a hundred thousand times it: nothing the device receives lies outside the box.
TEST_F(PolygonClipping, RandomPolygonsStayInTheBox)
{
    std::mt19937 random(87);
    std::uniform_real_distribution<double> unit(-1, 1);
    std::uniform_int_distribution<int> corners(3, 8);
    for (int k = 0; k < 1500; ++k) {
        const double scale = std::pow(10.0, (k % 6) * 1.0), a = unit(random) / 2, b = unit(random) / 2;
        Polygon polygon;
        for (int n = corners(random); n > 0; --n) {
            const double x = unit(random) * scale, y = unit(random) * scale;
            polygon.push_back({x, y, k % 2 == 1 ? a * x + b * y : 0});
        }
        SCOPED_TRACE(testing::Message() << "polygon " << k);
        Plane3 plane;
        Subset region;
        build({"", polygon, {polygon}}, plane, *region);
        plane.clipPolygonal(kIdentity, *region, p);
        Received received;
        MKGraphicDevice device{640, 480, 20.0, 2.0, 7, &Received::process, &received};
        ASSERT_EQ(MKDiscretizeGraphicPlane3(region.handle.get(), mk::toHandle<sMKPlane3>(&plane), &device), 0);
        const double size = extentOf(polygon);
        for (const Vec& x : received.vertices)
            ASSERT_TRUE(std::all_of(x.begin(), x.end(), [size](double v) { return withinBoxAtPrecision(v, size); }))
                << "a vertex at (" << x[0] << ", " << x[1] << ", " << x[2] << ")";
    }
}
